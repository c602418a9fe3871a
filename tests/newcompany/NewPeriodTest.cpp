// A company of one's own past its first day, from the demo the program was first run on:
// - the period's close proposes the capital as its closing account, in the demo and in a
//   company made through New Database;
// - the log-in proposes the company last logged in to, not the demo the first run wrote
//   into the workstation's local settings, also in the file the next start reads and after
//   the demo's set-up runs again (scripts/run asks for it at every start);
// - a year closed through the period-end window opens a new period whose database holds
//   everything the closed one does (tables, views, routines, triggers): its first log-in
//   says nothing; a safe that took cash and card money at the till opens the new period
//   with both apart, as Safes Balances showed them, also after the new period is closed
//   again.

#include "OwnCompany.h"

#include "DemoCompany.h"
#include "accounts/forms/FrmEndInterval.h"
#include "foundation/config/LocalConfig.h"
#include "safes/forms/FrmSafeReps.h"
#include "support/TestDb.h"
#include "support/YearClosers.h"

#include <QCheckBox>
#include <QSet>
#include "support/TestEnv.h"

namespace newperiod {

using namespace owncompany;

class NewPeriodTest : public LogOffTest
{
protected:
    void TearDown() override
    {
        StopProgram();
        for (const QString &db : Periods)
            Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(db));
        if (AppLocalConfig && !ConfigFile.isEmpty())
            AppLocalConfig->SetWorkFile(QString());
        LogOffTest::TearDown();
    }

    QString Bare(const QString &Db) const { return Db.mid(AppConsts::DbId.size()); }

    // The workstation's local settings kept in their file, as the program keeps them: what
    // the program writes into them reaches the file the next start reads.
    void SettingsInAFile()
    {
        ConfigFile = Dir.filePath(QStringLiteral("dukanor.txt"));
        AppLocalConfig->SetWorkFile(ConfigFile);
        ASSERT_TRUE(AppLocalConfig->Save());
    }
    // The last company as the next start of the program reads it from the file.
    QString LastDbInTheFile() const
    {
        TLocalConfig next;
        EXPECT_TRUE(next.LoadFromFile(ConfigFile));
        return next.LastDb();
    }

    // File > Log Off: the log-in window shows the company it proposes (returned) and logs in
    // to Company (the one proposed when empty) as the demo user, in the test's language.
    QString LogOffInto(const QString &Company = QString())
    {
        Proposed.clear();
        LogInWindow = [this, Company](TAppBaseHelper *) {
            auto *f = MakeForm<TFrm_LogIn>();
            f->show();
            Settle();
            Proposed = f->CmDbs->currentText();
            QRadioButton *lang = GetParam() == loArabic ? f->RadArabic : f->RadEnglish;
            if (!lang->isChecked())
                QTest::mouseClick(lang, Qt::LeftButton, {}, QPoint(4, lang->height() / 2));
            if (!Company.isEmpty()) {
                const int i = f->CmDbs->findText(Company, Qt::MatchFixedString);
                EXPECT_GE(i, 0) << Company.toStdString() << " is not offered";
                f->CmDbs->setCurrentIndex(i);
            }
            f->Edt_Name->setFocus();
            guitest::typeText(f->Edt_Name, newco::DemoUser);
            f->Edt_Password->setFocus();
            guitest::typeText(f->Edt_Password, newco::DemoPassword);
            QTest::keyClick(f->Edt_Password, Qt::Key_Return);
            Settle();
            const bool in = f->MyResult == 1;
            delete f;
            return in;
        };
        ClickMenu(QStringLiteral("MnuLogOff"));
        // The test's own connection follows the program into the company logged in to.
        DbName = AppConsts::DbId + AppBaseHelper->GetWorkDbName();
        EXPECT_TRUE(Engine->OpenDatabase(DbName));
        return Proposed;
    }

    // Safes Balances of the cash safe: each payment method's row as "method balance", and the
    // total under them; with Method, only that method's balance (its total).
    QStringList SafeBalances(QString &Total, int Method = 0)
    {
        auto *f = dynamic_cast<TSaf_FrmRepSafesBalance *>(ClickMenu(QStringLiteral("MnuRepSafesBalance")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return {};
        const int safe = f->CmbSafes->findData(1);
        EXPECT_GE(safe, 0);
        Choose(f->CmbSafes, safe);
        if (Method) {
            const int at = f->CmbPayment->findData(Method);
            EXPECT_GE(at, 0) << Method;
            Choose(f->CmbPayment, at);
        }
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ExpectShown("the safes' balances");
        ExpectNoKeysIn(f);
        QStringList rows;
        for (int r = 1; r < f->Grid1->RowCount(); ++r)
            if (!f->Grid1->CellText(1, r).isEmpty())
                rows << f->Grid1->CellText(1, r) + QLatin1Char(' ') + f->Grid1->CellText(2, r);
        Total = f->TotalText();
        CloseChildren();
        return rows;
    }

    // Every table with its columns, view, routine and trigger of a database, one line each.
    QSet<QString> SchemaOf(const QString &Db)
    {
        QSet<QString> lines;
        const QString sql = QStringLiteral(
            "SELECT CONCAT('column ', TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE) FROM information_schema.COLUMNS "
            "WHERE TABLE_SCHEMA='%1' AND TABLE_NAME<>'ey_docs' UNION ALL SELECT CONCAT('table ', TABLE_NAME, ' ', "
            "TABLE_TYPE) FROM information_schema.TABLES WHERE TABLE_SCHEMA='%1' AND TABLE_NAME<>'ey_docs' UNION ALL "
            "SELECT CONCAT(ROUTINE_TYPE, ' ', ROUTINE_NAME) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA='%1' "
            "UNION ALL SELECT CONCAT('trigger ', TRIGGER_NAME, ' ', EVENT_OBJECT_TABLE) FROM information_schema.TRIGGERS "
            "WHERE TRIGGER_SCHEMA='%1'")
                                .arg(Db);
        auto rs = Engine->CreateRecordSet(Db, sql);
        EXPECT_TRUE(rs) << Engine->ErrorMsg().toStdString();
        for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
            lines.insert(rs->GetFieldValue(0).toString());
        return lines;
    }
    // What the closed database holds that the new period lacks, and the other way round.
    void ExpectTheSameSchema(const QString &Closed, const QString &NewPeriod)
    {
        QSet<QString> closed = SchemaOf(Closed), period = SchemaOf(NewPeriod);
        EXPECT_GT(closed.size(), 100);
        // But one: the closed period reads its e-invoicing units' chains from the new
        // period's table, which both advance.
        EXPECT_TRUE(closed.remove(QStringLiteral("table zatca_egs_chain VIEW")));
        EXPECT_TRUE(period.remove(QStringLiteral("table zatca_egs_chain BASE TABLE")));
        QStringList missing = (closed - period).values(), extra = (period - closed).values();
        missing.sort();
        extra.sort();
        EXPECT_TRUE(missing.isEmpty()) << "the new period lacks: " << missing.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(extra.isEmpty()) << "only the new period has: " << extra.join(QStringLiteral(", ")).toStdString();
    }

    // Accounts > Period End: the year closed into a new database (Period), the capital the
    // closing account; the one message says where the new period is.
    void CloseTheYear(QString &Period)
    {
        const QString fresh = testdb::uniqueName(QStringLiteral("period")).toLower();
        Periods << AppConsts::DbId + fresh;
        QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
        f->show();
        for (int step = 0; step < 10 && f && f->CurrentPage() != TJoin_FrmEndInterval::pgCloseAcc; ++step)
            f->btnNextClick();
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgCloseAcc)) << Shown.join(QLatin1Char('|')).toStdString();
        f->EdtAccCode->setFocus();
        f->EdtAccCode->selectAll();
        Type(f->EdtAccCode, newcompany::AccountCode(newcompany::AccCapital));
        Key(f->EdtAccCode, Qt::Key_Return);
        ASSERT_NE(f->CloseAccId(), 0u);
        // The owner has looked at the final reports.
        f->ChkFinalRep->setChecked(true);
        f->btnNextClick();
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgNewDb)) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(testdb::ToTheLastPage(f, fresh));
        // A year whose end is still ahead of today is closed once the owner says so (answered
        // yes); a run after its end is asked nothing.
        const QString ahead = GetParam() == loArabic ? QStringLiteral("وهو تاريخ لم يأت بعد")
                                                     : QStringLiteral("which is still ahead");
        CheckShown("the period-end window's pages", {}, Named({}, {ahead}));
        f->btnNextClick();
        Settle();
        ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(Shown[0].contains(fresh)) << Shown[0].toStdString();
        Shown.clear();
        if (f)
            f->close();
        Settle();
        Period = Periods.last();
    }

    // Accounts > Period End walked to its closing account's page (an end still ahead agreed
    // to): the capital is proposed, its code and name shown, without a word.
    void ExpectTheCapitalProposed(const char *Company)
    {
        SCOPED_TRACE(Company);
        Shown.clear();
        QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
        f->show();
        for (int step = 0; step < 10 && f && f->CurrentPage() != TJoin_FrmEndInterval::pgCloseAcc; ++step)
            f->btnNextClick();
        ASSERT_TRUE(f);
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgCloseAcc)) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f->CloseAccId(), quint32(newcompany::AccountId(newcompany::AccCapital)));
        EXPECT_EQ(f->EdtAccCode->text(), newcompany::AccountCode(newcompany::AccCapital));
        EXPECT_EQ(f->EdtAccName->text(), GetParam() == loArabic ? QStringLiteral("رأس المال")
                                                                : QLatin1String(newcompany::AccCapital));
        const QString ahead = GetParam() == loArabic ? QStringLiteral("وهو تاريخ لم يأت بعد")
                                                     : QStringLiteral("which is still ahead");
        CheckShown("the period-end window's pages", {}, Named({}, {ahead}));
        guitest::saveScreenshot(f, QStringLiteral("period-end-capital-")
                                       + (GetParam() == loArabic ? QStringLiteral("ar") : QStringLiteral("en")));
        f->close();
        Settle();
    }

    // The cash safe's day at the till: 138.00 of goods paid 50.00 by card and 88.00 in cash,
    // the cashier's day approved and posted.
    void ADayAtTheTill()
    {
        ASSERT_NO_FATAL_FAILURE(SaffronStockedAndOpened());
        qint64 sale = 0;
        ASSERT_NO_FATAL_FAILURE(SaffronSoldByCardAndCash(sale));
        ApproveTheDay(false, {"MnuSalesRevewCashier"});
        PostEverything();
    }

    QTemporaryDir Dir;
    QString ConfigFile;
    QString Proposed; // the company the last log-in window proposed
    QStringList Periods; // the databases the closes made, dropped after the test
};

// The demo was the first company (its set-up wrote it into the local settings as the last
// one). After a log-in to a company of one's own, File > Log Off proposes that company, and
// so does the next start: the file holds it, also after the demo's set-up ran again. Logged
// off into the demo, the demo is proposed; back in one's own company, that one again.
TEST_P(NewPeriodTest, TheLogInProposesTheCompanyLastLoggedInTo)
{
    StartProgram();
    const QString demo = DbName;
    ASSERT_NO_FATAL_FAILURE(SettingsInAFile());
    ASSERT_EQ(LastDbInTheFile(), demo);
    ASSERT_NO_FATAL_FAILURE(MakeOwnCompany());
    DbName = demo;
    ASSERT_TRUE(Engine->OpenDatabase(demo));
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(LogOffIntoOwn());

    EXPECT_EQ(LogOffInto(), Bare(Own)) << "the log-in after one's own company";
    EXPECT_EQ(AppBaseHelper->GetWorkDbName(), Bare(Own));
    ExpectShown("the log-in to one's own company");
    EXPECT_EQ(LastDbInTheFile(), Own) << "the next start";

    // Into the demo and back.
    EXPECT_EQ(LogOffInto(Bare(demo)), Bare(Own));
    ASSERT_EQ(AppBaseHelper->GetWorkDbName(), Bare(demo));
    EXPECT_EQ(LogOffInto(), Bare(demo)) << "the log-in after the demo";
    EXPECT_EQ(LogOffInto(Bare(Own)), Bare(demo));
    EXPECT_EQ(LogOffInto(), Bare(Own));
    ExpectShown("the log-ins into the demo and back");
    EXPECT_EQ(LastDbInTheFile(), Own);

    // scripts/run asks for the demo before every start: the demo is there, the company last
    // used stays the one the next start proposes.
    StopProgram();
    QString db, pw, message;
    EXPECT_EQ(MakeDemoDatabase({testdb::host(), testdb::port(), testdb::user(), testdb::password()}, Bare(demo), db, pw,
                               message),
              ddExists)
        << message.toStdString();
    EXPECT_EQ(LastDbInTheFile(), Own) << "the next start after the demo's set-up ran again";
}

// The period's close proposes the capital as its closing account in the demo `--create-demo`
// makes and in a company made through Tools > Databases > New Database, as both come.
TEST_P(NewPeriodTest, TheCloseProposesTheCapitalInTheDemoAndInANewDatabaseCompany)
{
    StartProgram();
    const QString demo = DbName;
    ASSERT_NO_FATAL_FAILURE(ExpectTheCapitalProposed("the demo"));
    ASSERT_NO_FATAL_FAILURE(MakeOwnCompany());
    DbName = demo;
    ASSERT_TRUE(Engine->OpenDatabase(demo));
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(LogOffIntoOwn());
    ExpectTheCapitalProposed("a company made through New Database");
}

// A cash safe that took 88.00 in cash and 50.00 by card at the till. The year closed through
// the period-end window: the new period's database holds every table, view, routine and
// trigger the closed one holds, and its first log-in (the log-in window proposes it) says
// nothing. Its Safes Balances shows the cash and the card apart, as the closed period's did,
// the cash the cashier counts alone 88.00; the ledger's cash account holds the 138.00. The
// new period closed again opens the next one just so.
TEST_P(NewPeriodTest, AClosedYearOpensAWholePeriodWithTheSafesCardMoneyApart)
{
    StartProgram();
    const QString demo = DbName;
    ASSERT_NO_FATAL_FAILURE(MakeOwnCompany());
    DbName = demo;
    ASSERT_TRUE(Engine->OpenDatabase(demo));
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(LogOffIntoOwn());
    ASSERT_NO_FATAL_FAILURE(ADayAtTheTill());

    const bool ar = GetParam() == loArabic;
    const QStringList split = {(ar ? QStringLiteral("نقدي") : QStringLiteral("Cash")) + QStringLiteral(" 88.00"),
                               (ar ? QStringLiteral("بطاقة") : QStringLiteral("Card")) + QStringLiteral(" 50.00")};
    QString total;
    ASSERT_EQ(SafeBalances(total), split) << "the closed period";
    EXPECT_EQ(total, QStringLiteral("138.00"));

    QString closed = DbName;
    for (int close = 1; close <= 2; ++close) {
        SCOPED_TRACE(close == 1 ? "the first close" : "the new period closed again");
        QString period;
        ASSERT_NO_FATAL_FAILURE(CloseTheYear(period));
        ExpectTheSameSchema(closed, period);

        // Its first log-in: proposed, and nothing said.
        EXPECT_EQ(LogOffInto(), Bare(period));
        ASSERT_EQ(AppBaseHelper->GetWorkDbName(), Bare(period));
        ExpectShown("the first log-in to the new period");

        EXPECT_EQ(SafeBalances(total), split);
        EXPECT_EQ(total, QStringLiteral("138.00"));
        EXPECT_EQ(SafeBalances(total, 1).size(), 1);
        EXPECT_EQ(total, QStringLiteral("88.00")) << "the cash the cashier counts";
        auto *tb = ShowTrialBalance();
        ASSERT_NE(tb, nullptr);
        const QString cash = newcompany::AccountCode(newcompany::AccCash);
        QString cashRow;
        for (const QString &row : TrialBalanceMoved(tb))
            if (row.startsWith(cash + QLatin1Char(' ')))
                cashRow = row;
        EXPECT_TRUE(cashRow.endsWith(QStringLiteral("/138.00/0.00"))) << cashRow.toStdString();
        CloseChildren();
        closed = period;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, NewPeriodTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
DUKANOR_EACH_CASE_IN_OWN_PROCESS(NewPeriodTest);

} // namespace newperiod
