// The sales a suspended unit kept, and a sale whose e-invoice waits to be sent, at a year
// close: the close window names those of the closed period before anything is made and asks
// (No closes nothing), the close carries only the kept sales of the new period, and the new
// period's timed pass gives those their e-invoices and says nothing of the ones that stayed.
// A list of kept sales that an older close carried whole is read once: a sale the database
// does not hold is told once in the program's log and left.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <gtest/gtest.h>

#include "TillEinvoiceFixture.h"

#include "accounts/forms/FrmEndInterval.h"
#include "appcore/AppConsts.h"
#include "documents/yearclose/YearCloser.h"
#include "foundation/dates/DateUtils.h"
#include "stores/yearclose/StoresCloser.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "trade/yearclose/SalesCloser.h"

using namespace tradetest;
using namespace einv_test;

namespace {

class KeptSalesClose : public TillEinvoice
{
protected:
    void SetUp() override
    {
        TillEinvoice::SetUp();
        if (HasFatalFailure())
            return;
        New = testdb::uniqueName(QStringLiteral("keptnew"));
        // The log is read back: a file of this case's own.
        QFile::remove(LogFile());
        Config.Set(QStringLiteral("UseLogFile"), QStringLiteral("1"));
    }
    void TearDown() override
    {
        FreeEGS_Machine();
        CloserModuleClasses() = SavedClosers;
        if (Engine)
            Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(AppConsts::DbId + New));
        TillEinvoice::TearDown();
    }
    static QString LogFile() { return QDir(ProgramDataDir()).filePath(ProgramBaseName() + QStringLiteral(".log")); }
    // The lines of the program's log that speak of kept sales left.
    static QStringList KeptLeftLines()
    {
        QFile f(LogFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
            if (l.contains(QLatin1String("not in this database")))
                lines << l;
        return lines;
    }
    QString Target() const { return AppConsts::DbId + New; }

    TCloserModuleClassList SavedClosers = CloserModuleClasses();
    QString New;
};

} // namespace

TEST_F(KeptSalesClose, TheCloseNamesTheSalesNotSentAndCarriesOnlyTheKeptSalesOfTheNewPeriod)
{
    Item(QStringLiteral("6281000003001"), 20, 15);
    const int unit = NewUnit(true);
    auto *pos = OpenPos();
    // The authority does not answer: the first sale's e-invoice waits to be sent.
    Answer([](const TestHttpRequest &) { return jsonAnswer(503, TJsonDoc::object()); });
    const qint64 waiting = Sell(pos, QStringLiteral("6281000003001"));
    WaitSender();
    StopZatcaBackgroundSender();
    Answer(nullptr);
    // Suspended: two sales kept, the second of them dated in the next period.
    Settings(unit, [](TFrmZatcaEgsSettings *F) { F->chkPaused->click(); });
    Back(pos);
    const qint64 kept = Sell(pos, QStringLiteral("6281000003001"));
    const qint64 keptAfter = Sell(pos, QStringLiteral("6281000003001"));
    pos->close();
    ASSERT_EQ(Count(QStringLiteral("zatca_egs_kept"), QStringLiteral("1")), 2);
    const int end = Scalar(QStringLiteral("SELECT DocDate FROM docs WHERE DocId=%1").arg(kept)).toInt();
    ASSERT_GT(end, 0);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE docs SET DocDate=%1 WHERE DocId=%2")
                       .arg(QString::number(end + 1), QString::number(keptAfter))),
              1);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('StartDate','%1'), "
                                  "('EndDate','%2'), ('Closed','0') ON DUPLICATE KEY UPDATE "
                                  "SettingValue=VALUES(SettingValue)")
                       .arg(QString::number(end - 30), QString::number(end))),
              0);
    Set(QStringLiteral("HasAccounts"), QStringLiteral("0"));
    Set(QStringLiteral("LinkedWithAccount"), QStringLiteral("0"));
    RegisterStoresCloser();
    RegisterSalesClosers();

    // The question in the owner's language, each sale of the period named with what it lacks;
    // No closes nothing, Yes closes.
    const struct
    {
        TLangOption Lang;
        TMsgBoxButton Answer;
        const char *Waiting, *Kept;
    } cases[] = {
        {loArabic, msbNo, "%1 (%2): فاتورته الإلكترونية بانتظار الإرسال إلى هيئة الزكاة والضريبة والجمارك",
         "%1 (%2): حُفظ أثناء تعليق وحدة الفوترة الإلكترونية، ولم تُنشأ فاتورته الإلكترونية بعد"},
        {loLatin, msbYes, "%1 (%2): its e-invoice waits to be sent to the tax authority",
         "%1 (%2): kept while the e-invoicing unit was suspended, its e-invoice not made yet"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
        f->show();
        ASSERT_EQ(f->Flow(), (std::vector<quint8>{0, 1, 6, 7, 8}));
        f->btnNextClick();
        f->ChkOutRange->setChecked(true);
        f->btnNextClick();
        f->EdtNewDb->setText(New);
        f->btnNextClick();
        f->btnNextClick();
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgProgress)) << Shown.join(QLatin1Char('|')).toStdString();
        Shown.clear();
        SaleWinTest::Answer = c.Answer;
        f->btnNextClick();
        ASSERT_FALSE(Shown.isEmpty());
        const QString asked = Shown.first();
        const QString date = DateToStr(end);
        EXPECT_TRUE(asked.contains(QString::fromUtf8(c.Waiting).arg(Code(waiting), date))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QString::fromUtf8(c.Kept).arg(Code(kept), date))) << asked.toStdString();
        EXPECT_FALSE(asked.contains(Code(keptAfter) + QStringLiteral(" ("))) << asked.toStdString();
        if (c.Answer == msbNo) {
            EXPECT_EQ(Shown.size(), 1);
            EXPECT_TRUE(Scalar(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(Target())).isEmpty());
            EXPECT_EQ(Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='Closed'")),
                      QStringLiteral("0"));
            f->close();
            continue;
        }
        // The question, then the close told done.
        EXPECT_EQ(Shown.size(), 2) << Shown.join(QLatin1Char('|')).toStdString();
    }
    UseLanguage(loLatin);
    SaleWinTest::Answer = msbNo;
    ASSERT_EQ(Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='Closed'")),
              QStringLiteral("1"));
    // Only the kept sale of the new period comes along; the closed period keeps its own.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(DocId) FROM `%1`.zatca_egs_kept").arg(Target())),
              QString::number(keptAfter));
    EXPECT_EQ(Count(QStringLiteral("zatca_egs_kept"), QStringLiteral("1")), 2);

    // The new period, its unit working again: its timed pass gives the carried sale its
    // e-invoice, which goes, and says nothing of the sales that stayed behind.
    auto next = testdb::serverEngine();
    next->Connect();
    ASSERT_TRUE(next->OpenDatabase(Target()));
    ScopedHook<TAbstractDbEngine *> work(WorkDbEngine, next.get());
    FreeEGS_Machine();
    Settings(unit, [](TFrmZatcaEgsSettings *F) { F->chkPaused->click(); });
    TZatcaSendTimer timer;
    const int requests = int(Server.Requests().size());
    ASSERT_TRUE(timer.Pass());
    WaitSender();
    EXPECT_FALSE(timer.Pass());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(DocId, ':', State) FROM `%1`.doc_tax_invoices").arg(Target())),
              QString::number(keptAfter) + QStringLiteral(":1"));
    EXPECT_EQ(int(Server.Requests().size()), requests + 1);
    EXPECT_EQ(timer.KeptUnreadable(), 0);
    EXPECT_TRUE(KeptLeftLines().isEmpty()) << KeptLeftLines().join(QLatin1Char('\n')).toStdString();
    FreeEGS_Machine();
}

// A period closed by an older version holds the kept sales of the closed one too: the timed
// pass makes the e-invoice of the sale it holds, leaves the one it does not, and says so once
// in the program's log, not at every pass.
TEST_F(KeptSalesClose, AKeptSaleTheDatabaseDoesNotHoldIsToldOnceAndLeft)
{
    Item(QStringLiteral("6281000003001"), 20, 15);
    const int unit = NewUnit(true);
    Settings(unit, [](TFrmZatcaEgsSettings *F) { F->chkPaused->click(); });
    auto *pos = OpenPos();
    const qint64 kept = Sell(pos, QStringLiteral("6281000003001"));
    pos->close();
    const qint64 gone = kept + 1000;
    ASSERT_GE(Engine->ExecuteScript(QStringLiteral("SET FOREIGN_KEY_CHECKS=0; INSERT INTO zatca_egs_kept (DocId, EgsId) "
                                                   "VALUES (%1, %2); SET FOREIGN_KEY_CHECKS=1")
                                        .arg(QString::number(gone), QString::number(unit))),
              0);
    Settings(unit, [](TFrmZatcaEgsSettings *F) { F->chkPaused->click(); });
    TZatcaSendTimer timer;
    ASSERT_TRUE(timer.Pass());
    WaitSender();
    EXPECT_FALSE(timer.Pass());
    EXPECT_FALSE(timer.Pass());
    EXPECT_EQ(Stored(kept, QStringLiteral("State")), QStringLiteral("1"));
    EXPECT_EQ(timer.KeptUnreadable(), 1);
    const QStringList told = KeptLeftLines();
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("(documents %1)").arg(gone))) << told[0].toStdString();
    // Left as it was: the row is not the program's to drop.
    EXPECT_EQ(Count(QStringLiteral("zatca_egs_kept"), QStringLiteral("DocId=%1").arg(gone)), 1);
}
