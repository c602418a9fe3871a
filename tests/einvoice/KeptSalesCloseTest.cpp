// The sales a suspended unit kept, and a sale whose e-invoice waits to be sent, at a year
// close: the close window names those of the closed period before anything is made and asks
// (No closes nothing), the close carries only the kept sales of the new period, and the new
// period's timed pass gives those their e-invoices and says nothing of the ones that stayed.
// A list of kept sales that an older close carried whole is read once: a sale the database
// does not hold is told once in the program's log and left. Across the close the unit keeps
// one chain whichever period signs, and the new period names the closed period's sales the
// authority has not accepted. A sale dated after today is refused at the till, a sale kept by
// a suspended unit is told there, and the close of a year still running says that sales wait
// for the new period.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

#include "TillEinvoiceFixture.h"

#include "accounts/forms/FrmEndInterval.h"
#include "appcore/AppConsts.h"
#include "appcore/mainwin/MainNotices.h"
#include "documents/DocBasicData.h"
#include "documents/yearclose/YearCloser.h"
#include "einvoice/ZatcaRefusals.h"
#include "einvoice/forms/ZatcaRepForms.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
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
    // The period as a close finds it: its first and last days, without a ledger.
    void Period(int Start, int End)
    {
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('StartDate','%1'), "
                                      "('EndDate','%2'), ('Closed','0') ON DUPLICATE KEY UPDATE "
                                      "SettingValue=VALUES(SettingValue)")
                           .arg(QString::number(Start), QString::number(End))),
                  0);
        Set(QStringLiteral("HasAccounts"), QStringLiteral("0"));
        Set(QStringLiteral("LinkedWithAccount"), QStringLiteral("0"));
        RegisterStoresCloser();
        RegisterSalesClosers();
    }
    // The close window taken to its last page, the new database named; the close is asked
    // for with its last Next.
    TJoin_FrmEndInterval *CloseWindow()
    {
        auto *f = MakeForm<TJoin_FrmEndInterval>();
        f->show();
        f->btnNextClick();
        f->ChkOutRange->setChecked(true);
        f->btnNextClick();
        f->EdtNewDb->setText(New);
        f->btnNextClick();
        f->btnNextClick();
        EXPECT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgProgress)) << Shown.join(QLatin1Char('|')).toStdString();
        return f;
    }
    QString ClosedSetting() { return Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='Closed'")); }
    // The counter and previous hash of every invoice the authority was sent, by its UUID.
    QMap<QString, QPair<QString, QString>> SentChain()
    {
        QMap<QString, QPair<QString, QString>> sent;
        for (const TestHttpRequest &r : Server.Requests()) {
            if (!r.Target.endsWith("/invoices/reporting/single") && !r.Target.endsWith("/invoices/clearance/single"))
                continue;
            const QString xml = QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(
                TJsonDoc::parse(r.Body.toStdString(), nullptr, false).value("invoice", ""))));
            sent.insert(SentUuid(r),
                        {firstElementText(xml.mid(xml.indexOf(QStringLiteral("<cbc:ID>ICV</cbc:ID>"))),
                                          QStringLiteral("cbc:UUID")),
                         firstElementText(xml.mid(xml.indexOf(QStringLiteral("<cbc:ID>PIH</cbc:ID>"))),
                                          QStringLiteral("cbc:EmbeddedDocumentBinaryObject"))});
        }
        return sent;
    }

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
    // The period ended yesterday: the sale kept today is of the next period.
    const int end = TodayDayNumber() - 1;
    ASSERT_EQ(Exec(QStringLiteral("UPDATE docs SET DocDate=%1 WHERE DocId IN (%2, %3)")
                       .arg(QString::number(end), QString::number(waiting), QString::number(kept))),
              2);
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
    // Only the kept sale of the new period comes along, and leaves the closed period (which
    // would give it a second e-invoice); the closed period keeps its own.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(DocId) FROM `%1`.zatca_egs_kept").arg(Target())),
              QString::number(keptAfter));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(DocId) FROM zatca_egs_kept")), QString::number(kept));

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

// A sale refused, a sale kept by the suspended unit and one kept for the next period, then a
// close: the close names the refused sale too; the new period's notice and its Documents not
// Sent name the closed period's sales and say where they are sent from; the new period makes
// the sale it carried and the closed period, its unit working again, the sale it kept. One
// chain: no two invoices the authority receives carry one counter or one previous hash, the
// closed period's sale taking the counter after the new period's.
TEST_F(KeptSalesClose, OneChainWhicheverPeriodSignsAndTheClosedPeriodsSalesFollowed)
{
    Item(QStringLiteral("6281000003001"), 20, 15);
    const int unit = NewUnit(true);
    RegisterZatcaRefusalNotice();
    auto *pos = OpenPos();
    const QString reason = QStringLiteral("HTTP 400: BR-KSA-25: The invoice must have a valid issue time");
    Answer([](const TestHttpRequest &) {
        return jsonAnswer(400, {{"reportingStatus", "NOT_REPORTED"},
                                {"validationResults",
                                 {{"status", "ERROR"},
                                  {"errorMessages",
                                   {{{"code", "BR-KSA-25"}, {"message", "The invoice must have a valid issue time"}}}}}}});
    });
    const qint64 refused = Sell(pos, QStringLiteral("6281000003001"));
    WaitSender();
    Answer(nullptr);
    ASSERT_EQ(Stored(refused, QStringLiteral("State")), QStringLiteral("2"));
    Settings(unit, [](TFrmZatcaEgsSettings *F) { F->chkPaused->click(); });
    Back(pos);
    const qint64 kept = Sell(pos, QStringLiteral("6281000003001"));
    const qint64 keptAfter = Sell(pos, QStringLiteral("6281000003001"));
    pos->close();
    // The period ended yesterday: the sale kept today is of the next period.
    const int end = TodayDayNumber() - 1;
    ASSERT_EQ(Exec(QStringLiteral("UPDATE docs SET DocDate=%1 WHERE DocId IN (%2, %3)")
                       .arg(QString::number(end), QString::number(refused), QString::number(kept))),
              2);
    ASSERT_NO_FATAL_FAILURE(Period(end - 30, end));
    const QString date = DateToStr(end);
    QString closedName = Engine->CurrentDb();
    if (closedName.startsWith(AppConsts::DbId, Qt::CaseInsensitive))
        closedName = closedName.mid(AppConsts::DbId.size());

    // The close's question names the refused sale and says what becomes of them all.
    const struct
    {
        TLangOption Lang;
        TMsgBoxButton Answer;
        const char *Refused, *Words;
    } closes[] = {
        {loArabic, msbNo, "%1 (%2): رفضت هيئة الزكاة والضريبة والجمارك فاتورته الإلكترونية",
         "تبقى في الفترة المقفلة، التي تواصل إنشاء فواتيرها الإلكترونية وإرسالها في سلسلة وحدة الفوترة الإلكترونية "
         "الواحدة (تكمل الفترة الجديدة العداد نفسه)"},
        {loLatin, msbYes, "%1 (%2): the tax authority refused its e-invoice",
         "They stay in the closed period, which goes on making and sending their e-invoices in the e-invoicing "
         "unit's one chain (the new period continues the same counter)"},
    };
    for (const auto &c : closes) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        QPointer<TJoin_FrmEndInterval> f(CloseWindow());
        Shown.clear();
        SaleWinTest::Answer = c.Answer;
        f->btnNextClick();
        ASSERT_FALSE(Shown.isEmpty());
        EXPECT_TRUE(Shown.first().contains(QString::fromUtf8(c.Refused).arg(Code(refused), date)))
            << Shown.first().toStdString();
        EXPECT_TRUE(Shown.first().contains(QString::fromUtf8(c.Words))) << Shown.first().toStdString();
        if (c.Answer == msbNo)
            f->close();
    }
    UseLanguage(loLatin);
    SaleWinTest::Answer = msbNo;
    ASSERT_EQ(ClosedSetting(), QStringLiteral("1"));

    // Logged in to the new period: the program's connection works there.
    const QString closedDb = Engine->CurrentDb();
    const QString refusedCode = Code(refused), keptCode = Code(kept), keptAfterCode = Code(keptAfter);
    ASSERT_TRUE(Engine->OpenDatabase(Target()));
    Helper->SetDbEngine(Engine.get());
    {
        FreeEGS_Machine();
        // The new period's notice names the closed period's sales without an accepted
        // e-invoice, in the owner's language, and opens Documents not Sent.
        const struct
        {
            TLangOption Lang;
            const char *Notice;
        } notices[] = {
            {loArabic, "تحوي الفترة المقفلة \"%1\" عدد %2 من المبيعات بلا فاتورة إلكترونية قبلتها هيئة الزكاة والضريبة "
                       "والجمارك (محفوظة أو بانتظار الإرسال أو مرفوضة): %3. تُنشأ فواتيرها الإلكترونية وتُرسل من تلك "
                       "الفترة: سجّل الدخول إليها، وألغِ \"تعليق العمل\" في إعدادات وحدتها إن كان محددا، ثم أرسلها من "
                       "نافذة المستندات غير المرسلة فيها."},
            {loLatin, "The closed period \"%1\" holds %2 sales without an e-invoice the tax authority accepted (kept, "
                      "waiting or refused): %3. Their e-invoices are made and sent from that period: log in to it, "
                      "clear \"Suspend work\" in its unit's settings where it is ticked, and send them from its "
                      "Documents not Sent."},
        };
        const auto notice = [] {
            TellZatcaRefusals();
            for (const TMainNotice &n : MainNotices().Notices())
                if (n.Key == QLatin1String("ZatcaClosedPeriod"))
                    return n.Text;
            return QString();
        };
        for (const auto &c : notices) {
            SCOPED_TRACE(int(c.Lang));
            UseLanguage(c.Lang);
            EXPECT_EQ(notice(), QString::fromUtf8(c.Notice).arg(closedName, QStringLiteral("2"),
                                                                refusedCode + QStringLiteral(", ") + keptCode));
        }
        UseLanguage(loLatin);

        // Its Documents not Sent lists them first, the refusal with its reasons; sending one
        // says where it is sent from.
        std::unique_ptr<TFrm_ZatcaNotSentDocs> w(MakeForm<TFrm_ZatcaNotSentDocs>());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1200, 420);
        w->show();
        QTest::mouseClick(w->BtnDisplayReport, Qt::LeftButton);
        QStringList rows;
        for (int r = 1; w->GetData() && r <= int(w->GetData()->RowCount()); ++r)
            rows << w->Grid1->CellText(1, r) + QLatin1Char('|') + w->Grid1->CellText(5, r) + QLatin1Char('|') +
                        w->Grid1->CellText(6, r);
        EXPECT_EQ(rows, QStringList({refusedCode + QStringLiteral("|Refused (closed period)|") + reason,
                                     keptCode + QStringLiteral("|Kept while the unit was suspended (closed period)|"),
                                     keptAfterCode + QStringLiteral("|Kept while the unit was suspended|")}));
        const QString from = QStringLiteral("This sale belongs to the closed period \"%1\": its e-invoice is made and "
                                            "sent there")
                                 .arg(closedName);
        w->Grid1->FocusCell(1, 1, true);
        Shown.clear();
        const int before = int(Server.Requests().size());
        QTest::mouseClick(w->BtnSendNow, Qt::LeftButton);
        EXPECT_EQ(int(Server.Requests().size()), before);
        ASSERT_EQ(Shown.size(), 1);
        EXPECT_TRUE(Shown.first().contains(from)) << Shown.first().toStdString();
        EXPECT_TRUE(w->EdtResponse->toPlainText().contains(from));
        guitest::saveScreenshot(w.get(), QStringLiteral("not-sent-closed-period-en"));
        w.reset();
        // The same in Arabic: the closed period's rows and where they are sent from.
        UseLanguage(loArabic);
        w.reset(MakeForm<TFrm_ZatcaNotSentDocs>());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1200, 420);
        w->show();
        QTest::mouseClick(w->BtnDisplayReport, Qt::LeftButton);
        ASSERT_TRUE(w->GetData());
        ASSERT_EQ(w->GetData()->RowCount(), 3);
        EXPECT_EQ(w->Grid1->CellText(5, 1), QString::fromUtf8("مرفوضة (الفترة المقفلة)"));
        EXPECT_EQ(w->Grid1->CellText(5, 3), QString::fromUtf8("محفوظة أثناء تعليق الوحدة"));
        w->Grid1->FocusCell(1, 2, true);
        w->RowChanged();
        EXPECT_TRUE(w->EdtResponse->toPlainText().startsWith(keptCode));
        EXPECT_TRUE(w->EdtResponse->toPlainText().endsWith(
                      QString::fromUtf8("هذا البيع من الفترة المقفلة \"%1\": تُنشأ فاتورته الإلكترونية وتُرسل هناك، في "
                                        "سلسلة الوحدة الواحدة. سجّل الدخول إلى تلك الفترة، وألغِ \"تعليق العمل\" في "
                                        "إعدادات وحدتها إن كان محددا، ثم أرسله من نافذة المستندات غير المرسلة فيها.")
                          .arg(closedName)))
            << w->EdtResponse->toPlainText().toStdString();
        guitest::saveScreenshot(w.get(), QStringLiteral("not-sent-closed-period-ar"));
        w.reset();
        UseLanguage(loLatin);
        // Looked at, the refusal is no longer told; the kept sale is, until it is sent.
        EXPECT_EQ(notice(), QString::fromUtf8(notices[1].Notice).arg(closedName, QStringLiteral("1"), keptCode));

        // The unit working again in the new period: its timed pass makes the sale it carried.
        Settings(unit, [](TFrmZatcaEgsSettings *F) { F->chkPaused->click(); });
        TZatcaSendTimer timer;
        ASSERT_TRUE(timer.Pass());
        WaitSender();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(DocId, ':', State) FROM `%1`.doc_tax_invoices").arg(Target())),
                  QString::number(keptAfter) + QStringLiteral(":1"));
        FreeEGS_Machine();
    }
    ASSERT_TRUE(Engine->OpenDatabase(closedDb));
    Helper->SetDbEngine(Engine.get());
    // The closed period, its unit working again: its timed pass makes the sale it kept.
    Settings(unit, [](TFrmZatcaEgsSettings *F) { F->chkPaused->click(); });
    {
        TZatcaSendTimer timer;
        ASSERT_TRUE(timer.Pass());
        WaitSender();
    }
    EXPECT_EQ(Stored(kept, QStringLiteral("State")), QStringLiteral("1"));
    EXPECT_EQ(Stored(keptAfter, QStringLiteral("State")), QString());

    const QMap<QString, QPair<QString, QString>> sent = SentChain();
    ASSERT_EQ(sent.size(), 3) << sent.keys().join(QLatin1Char(' ')).toStdString();
    QSet<QString> counters, previous;
    for (const auto &p : sent) {
        counters.insert(p.first);
        previous.insert(p.second);
    }
    EXPECT_EQ(counters.size(), 3);
    EXPECT_EQ(previous.size(), 3);
    EXPECT_EQ(sent.value(Guid(refused)).first, QStringLiteral("1"));
    EXPECT_EQ(sent.value(Guid(keptAfter)).first, QStringLiteral("2"));
    EXPECT_EQ(sent.value(Guid(kept)).first, QStringLiteral("3"));
    EXPECT_EQ(sent.value(Guid(kept)).second,
              Scalar(QStringLiteral("SELECT InvHash FROM `%1`.doc_tax_invoices WHERE DocId=%2")
                         .arg(Target(), QString::number(keptAfter))));
    FreeEGS_Machine();
    MainNotices().Withdraw(QStringLiteral("ZatcaClosedPeriod"));
    MainNotices().Withdraw(QStringLiteral("ZatcaRefused"));
}

// A period that begins after today (a year closed before its end): the till dates its sale
// on that first day and refuses it in words, with the unit working and with the unit
// suspended (whose kept sale would be made ahead of its date too); nothing reaches the
// authority.
TEST_F(KeptSalesClose, ASaleDatedAfterTodayIsRefusedAtTheTillInWords)
{
    Item(QStringLiteral("6281000003001"), 20, 15);
    const int unit = NewUnit(true);
    const int today = TodayDayNumber(), start = today + 14;
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('StartDate','%1'), "
                                  "('EndDate','%2'), ('OldDb','%3') ON DUPLICATE KEY UPDATE "
                                  "SettingValue=VALUES(SettingValue)")
                       .arg(QString::number(start), QString::number(start + 364), Engine->CurrentDb() + QStringLiteral("_old"))),
              0);
    Helper->GetSettings();
    // The documents' day as the program reckons it: the open period's first day at the earliest.
    ScopedHook<std::function<int()>> periodStart(FWorkPeriodStart, PeriodStartAfterClose);
    ASSERT_EQ(WorkDayNumber(), start);
    const struct
    {
        TLangOption Lang;
        bool Suspended;
        const char *Words;
    } cases[] = {
        {loLatin, false,
         "The sale is not saved: it is dated %1, after today (%2), and the tax authority refuses an e-invoice dated "
         "after the day it is made. Date it today; where this period begins after today (a year closed before its "
         "end), sales with e-invoices are made from its first day on."},
        {loArabic, true,
         "لم يُحفظ البيع: تاريخه %1، بعد اليوم (%2)، وترفض هيئة الزكاة والضريبة والجمارك فاتورة إلكترونية مؤرخة بعد "
         "يوم إنشائها. أرّخه باليوم؛ وحيث تبدأ هذه الفترة بعد اليوم (سنة أُقفلت قبل نهايتها) تُنشأ المبيعات بفواتيرها "
         "الإلكترونية ابتداء من أول يوم فيها."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        // Suspended in the owner's window (it says "Saved" in English), sold in the case's language.
        if (c.Suspended) {
            UseLanguage(loLatin);
            Settings(unit, [](TFrmZatcaEgsSettings *F) { F->chkPaused->click(); });
        }
        UseLanguage(c.Lang);
        auto *pos = OpenPos();
        const int requests = int(Server.Requests().size());
        Shown.clear();
        Scan(pos, QStringLiteral("6281000003001"));
        Press(pos, Qt::Key_F5);
        WaitSender();
        const QStringList told = Shown;
        // Left unsaved.
        SaleWinTest::Answer = msbNo;
        pos->close();
        SaleWinTest::Answer = msbYes;
        EXPECT_EQ(TillSales(), 0);
        EXPECT_EQ(Count(QStringLiteral("zatca_egs_kept"), QStringLiteral("1")), 0);
        EXPECT_EQ(int(Server.Requests().size()), requests);
        const QString words = QString::fromUtf8(c.Words).arg(DateToStr(start), DateToStr(today));
        EXPECT_TRUE(told.join(QLatin1Char('\n')).contains(words)) << told.join(QLatin1Char('\n')).toStdString();
    }
    UseLanguage(loLatin);
}

// A sale the suspended unit keeps is told at the till, with its number, in the cashier's
// language: the cashier knows that its e-invoice waits.
TEST_F(KeptSalesClose, ASaleKeptByASuspendedUnitIsToldAtTheTill)
{
    Item(QStringLiteral("6281000003001"), 20, 15);
    const int unit = NewUnit(true);
    Settings(unit, [](TFrmZatcaEgsSettings *F) { F->chkPaused->click(); });
    const struct
    {
        TLangOption Lang;
        const char *Words;
    } cases[] = {
        {loLatin, "Sale %1 is saved without its e-invoice: the e-invoicing unit is suspended (\"Suspend work\" in its "
                  "settings); the e-invoice is made and sent once that is cleared."},
        {loArabic, "حُفظ البيع %1 بلا فاتورته الإلكترونية: وحدة الفوترة الإلكترونية معلّقة (\"تعليق العمل\" في "
                   "إعداداتها)؛ تُنشأ الفاتورة الإلكترونية وتُرسل بعد إلغاء التعليق."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *pos = OpenPos();
        const qint64 kept = Sell(pos, QStringLiteral("6281000003001"));
        QCoreApplication::processEvents();
        EXPECT_EQ(pos->GlobalStatusBar1()->currentMessage(), QString::fromUtf8(c.Words).arg(Code(kept)));
        guitest::saveScreenshot(pos, c.Lang == loArabic ? QStringLiteral("till-kept-ar") : QStringLiteral("till-kept-en"));
        pos->close();
    }
    EXPECT_EQ(Count(QStringLiteral("zatca_egs_kept"), QStringLiteral("1")), 2);
    UseLanguage(loLatin);
}

// The close of a period that ends after today, with e-invoicing on: before anything is made
// it says that no sale can be saved until the new period begins, in the owner's language,
// No its default; No closes nothing.
TEST_F(KeptSalesClose, TheCloseOfAYearStillRunningSaysSalesWaitForTheNewPeriod)
{
    NewUnit(true);
    const int today = TodayDayNumber(), end = today + 13;
    ASSERT_NO_FATAL_FAILURE(Period(today - 350, end));
    const struct
    {
        TLangOption Lang;
        const char *Words;
    } cases[] = {
        {loLatin, "E-invoicing is on, and the new period begins on %1, after today. Until that day no sale can be "
                  "saved with its e-invoice: the tills and the sales windows refuse every sale (the tax authority "
                  "refuses an e-invoice dated after the day it is made), and the closed period saves nothing.\nYes: "
                  "close the period now all the same.\nNo: close it later, on %2 or after."},
        {loArabic, "الفوترة الإلكترونية مفعّلة، وتبدأ الفترة الجديدة في %1، بعد اليوم. حتى ذلك اليوم لا يمكن حفظ أي "
                   "بيع بفاتورته الإلكترونية: ترفض نقاط البيع ونوافذ المبيعات كل بيع (ترفض هيئة الزكاة والضريبة "
                   "والجمارك فاتورة إلكترونية مؤرخة بعد يوم إنشائها)، ولا تحفظ الفترة المقفلة شيئا.\nنعم: أقفل الفترة "
                   "الآن مع ذلك.\nلا: أقفلها لاحقا، في %2 أو بعده."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        const QString words = QString::fromUtf8(c.Words).arg(DateToStr(end + 1), DateToStr(end));
        // Yes to every other question (the end still ahead among them), No to this one.
        TMsgBoxDefButton asked = msdButton1;
        int times = 0;
        ScopedHook<TMsgBox> answers;
        answers.Install(MsgBoxHookSlot(), [&](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                              TMsgBoxDefButton Def, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            if (Msg != words)
                return msbYes;
            asked = Def;
            ++times;
            return msbNo;
        });
        QPointer<TJoin_FrmEndInterval> f(CloseWindow());
        f->btnNextClick();
        EXPECT_EQ(times, 1) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(asked, msdButton2);
        EXPECT_EQ(ClosedSetting(), QStringLiteral("0"));
        EXPECT_TRUE(Scalar(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(Target())).isEmpty());
        f->close();
    }
    UseLanguage(loLatin);
}
