/*
 * Runs the year close against real databases and checks the copied tables, the settings, the order
 * of the steps and the errors reported. SetUp builds the old year's database and only picks a name
 * for the new one, which the close fills and TearDown drops. The trace modules are known to the
 * closer only by class, so they report through the global gTrace, which must point at a live
 * TTrace while EndYear runs them. Dates are kept as day numbers throughout.
 */
#include <QDate>
#include <gtest/gtest.h>

#include "documents/yearclose/YearCloser.h"
#include "foundation/db/AbstractRecordSet.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

namespace {

// Counts days from 30 December 1899, so 1 January 1900 is 2 and 31 December 2024 is 45657.
int DayNo(int y, int m, int d) { return int(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

// Puts the process-wide list of closing steps back as the test found it.
struct SavedCloserClasses
{
    // The copy is taken when the object is made and put back by the destructor, so the list is
    // also restored when a failed assertion leaves the test early.
    TCloserModuleClassList Saved = CloserModuleClasses();
    ~SavedCloserClasses() { CloserModuleClasses() = Saved; }
};

// A module step that records what the run did with it.
struct TTrace
{
    QStringList Calls;
    TAbstractDbEngine *WorkEngineSeen = nullptr;
    // The traced modules have the numbers 2 and 1, so 0 lets every one of them succeed.
    int FailAt = 0; // module number whose execution fails
};
TTrace *gTrace = nullptr;

// The number is a template argument, so each module number gets a class of its own that can be
// registered.
template <int Number>
class TTraceModule : public TCloserModule
{
public:
    using TCloserModule::TCloserModule;
    int CalcDocCount() override { return 1; }
    void FillTablesFullCopy() override
    {
        // The backslash makes the underscore literal in a LIKE pattern, so st_pairs matches but a
        // name such as stock does not. Only the stores module asks for these tables; without it
        // their rows are not carried over.
        if (Number == CloserModules::Stores)
            LoadTableList(QStringLiteral("st\\_%"), false);
    }
    bool CloseJobExecute() override
    {
        // The call is noted before the result is decided, so a module that fails still appears in
        // the trace.
        gTrace->Calls << QStringLiteral("exec%1").arg(Number);
        // Remembers which connection was the global one during the run, to be compared with the
        // closer's own afterwards.
        gTrace->WorkEngineSeen = WorkDbEngine;
        return gTrace->FailAt != Number;
    }
    bool CloseJobFinalize() override
    {
        gTrace->Calls << QStringLiteral("final%1").arg(Number);
        // The module marks itself as started up as its last act, which the test sees as
        // StartedUp02 turning from 0 to 1 for the stores.
        return YearCloser()->SetModuleStartedUp(Number);
    }
    QString ModuleName() const override { return QStringLiteral("Trace %1").arg(Number); }
    int ModuleNumber() const override { return Number; }
};

class YearCloserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping leaves E null, which TearDown has to allow for.
        if (!testdb::available())
            GTEST_SKIP() << "no test database server";
        E = testdb::connectEngine(QStringLiteral("yc"), &Old);
        New = testdb::uniqueName(QStringLiteral("ycnew"));
        // The end date and the three documents are placed around this day: 7 lies ten days before
        // it, 8 exactly on it and 9 five days after it, so only 9 belongs to the new year.
        const int end = DayNo(2024, 12, 31);
        // The rows of st_pairs run (0,A), (0,B), (0,C), (1,A) and so on, three to each A. With
        // pages of 500 the first ends at seq 499, which is (166,B), so the next must go on with
        // (166,C). A copy that went by column A alone would lose or repeat a row there.
        const QString script = QStringLiteral(
            "CREATE TABLE admn_settings(SettingName VARCHAR(64) PRIMARY KEY, SettingValue TEXT);"
            "INSERT INTO admn_settings VALUES('EndDate','%1'),('Closed','0'),('StartedUp02','0');"
            "CREATE TABLE docs(DocId INT PRIMARY KEY, DocDate INT, DocTypeId INT, DocCode INT, Deleted TINYINT DEFAULT 0,"
            " Posted TINYINT DEFAULT 1, MainType INT DEFAULT 2, IsSystem TINYINT DEFAULT 0);"
            "INSERT INTO docs(DocId, DocDate, DocTypeId, DocCode) VALUES(7,%2,202,1),(8,%3,202,2),(9,%4,300,1);"
            "CREATE TABLE glob_big(Id INT PRIMARY KEY, Grp INT, Txt VARCHAR(20));"
            "CREATE TABLE glob_empty(Id INT PRIMARY KEY);"
            "CREATE TABLE zatca_egs_data(Id INT PRIMARY KEY, Egs TEXT);"
            "INSERT INTO zatca_egs_data VALUES(1,'unit');"
            "CREATE TABLE st_pairs(A INT, B VARCHAR(4), PRIMARY KEY(A, B));"
            "INSERT INTO st_pairs SELECT seq DIV 3, CHAR(65 + seq MOD 3) FROM seq_0_to_1199")
                             .arg(QString::number(end), QString::number(end - 10), QString::number(end),
                                  QString::number(end + 5));
        ASSERT_GE(E->ExecuteScript(script), 0) << E->LastErrorMsg().toStdString();
        // Rows inserted out of key order, so that a copy relying on the server's order
        // would show it.
        ASSERT_GE(E->ExecuteSimpleQuery(QStringLiteral(
                      "INSERT INTO glob_big SELECT (seq * 37) MOD 1001 + 1, seq MOD 7, CONCAT('r', seq) FROM seq_0_to_1000")),
                  0);
        E->ExecuteSimpleQuery(QStringLiteral("OPTIMIZE TABLE glob_big"));
    }
    void TearDown() override
    {
        // E is null after a skipped SetUp. IF EXISTS covers the tests whose close is refused
        // before there is a new database.
        if (E)
            E->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(New));
    }
    QString Val(const QString &Sql) { return E->GetValue(Sql).toString(); }
    QString Setting(const QString &Db, const QString &Name)
    {
        return Val(QStringLiteral("SELECT SettingValue FROM `%1`.admn_settings WHERE SettingName='%2'").arg(Db, Name));
    }

    std::unique_ptr<TEngineMySql> E;
    QString Old, New;
};

TEST_F(YearCloserTest, CopiesTablesInKeyPagesAndWritesTheNewPeriod)
{
    TYearCloser c(E.get());
    ASSERT_TRUE(c.Connected());
    QStringList errors;
    c.OnNotifyError = [&](const QString &t) { errors << t; };
    QList<qint64> pages;
    // Keeps only the reports for glob_big from the stage that copies data, and only once rows are
    // done. Each number is the running total after a page, not the size of that page.
    c.OnJobProgress = [&](TJobProgress *p) {
        if (p->Level() == plSubModule && p->Msg() == QStringLiteral("glob_big") && p->Done() > 0
            && c.JobsState(plMain).Msg() == QStringLiteral("Copying tables data"))
            pages << p->Done();
    };
    ASSERT_TRUE(c.EndYear(Old, New, 0)) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();

    // 1,001 rows in pages of 500, 500 and 1, every row once and unchanged.
    EXPECT_EQ(pages, (QList<qint64>{500, 1000, 1001}));
    // The ids were made as (seq * 37) MOD 1001 + 1, giving 1, 38, 75 and so on. As 37 and 1001
    // share no factor, the ids 1 to 1001 each occur once, so this count also means that none is
    // missing.
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM `%1`.glob_big").arg(New)), QStringLiteral("1001"));
    // The join uses every column, so a row with any value altered on the way would drop out of the
    // count.
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM `%1`.glob_big n JOIN `%2`.glob_big o USING(Id, Grp, Txt)").arg(New, Old)),
              QStringLiteral("1001"));
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM `%1`.glob_empty").arg(New)), QStringLiteral("0"));
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM `%1`.zatca_egs_data").arg(New)), QStringLiteral("1"));
    // Tables that are not there are not asked for.
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='%1' AND "
                                 "TABLE_NAME IN ('doc_tax_invoices','doc_tax_rep_result')")
                      .arg(New)),
              QStringLiteral("0"));
    // A table whose rows no step carries is there all the same, empty; the close's own list
    // of the documents kept is not.
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM `%1`.st_pairs").arg(New)), QStringLiteral("0"));
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='%1' AND "
                                 "TABLE_NAME='ey_docs'")
                      .arg(New)),
              QStringLiteral("0"));
    // Only the documents after the end date, under their own ids.
    EXPECT_EQ(Val(QStringLiteral("SELECT GROUP_CONCAT(DocId ORDER BY DocId) FROM `%1`.docs").arg(New)), QStringLiteral("9"));

    // The old year is shut and the new one open, although its settings started from a database
    // that holds the same name.
    EXPECT_EQ(Setting(Old, QStringLiteral("Closed")), QStringLiteral("1"));
    EXPECT_EQ(Setting(New, QStringLiteral("Closed")), QStringLiteral("0"));
    EXPECT_EQ(Setting(New, QStringLiteral("OldDb")), Old);
    // The new period starts the day after the old end date and lasts a full year, 45658 to 46022
    // as day numbers. The old settings had no StartDate or OldDb, so the close must add these and
    // not just update them.
    EXPECT_EQ(Setting(New, QStringLiteral("StartDate")), QString::number(DayNo(2025, 1, 1)));
    EXPECT_EQ(Setting(New, QStringLiteral("EndDate")), QString::number(DayNo(2025, 12, 31)));
    EXPECT_EQ(Setting(Old, QStringLiteral("CloseState")), QStringLiteral("0=5\r\n9=5\r\n"));
}

TEST_F(YearCloserTest, RunsStepsInFixedOrderOnItsOwnConnectionAndFailsOnAFailingModule)
{
    SavedCloserClasses saved;
    // Registered the other way round from the order they must run in.
    RegisterCloserModule<TTraceModule<CloserModules::Accounts>>(CloserModules::Accounts);
    RegisterCloserModule<TTraceModule<CloserModules::Stores>>(CloserModules::Stores);
    // The close switches the global engine while it runs, so the earlier one is kept to check that
    // it comes back.
    TAbstractDbEngine *before = WorkDbEngine;

    struct Case
    {
        int FailAt;
        bool Result;
        QStringList Calls;
        QString OldClosed;
    };
    // All modules execute first and only then are they finalized, with stores (2) ahead of
    // accounts (1) in both rounds. When the stores fail, the accounts still execute, but nothing
    // is finalized and the old year stays open.
    const Case cases[] = {
        {0, true, {"exec2", "exec1", "final2", "final1"}, "1"},
        {CloserModules::Stores, false, {"exec2", "exec1"}, "0"},
        {CloserModules::Accounts, false, {"exec2", "exec1"}, "0"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.FailAt);
        // The successful first case leaves the old year closed, so the flag is reset before each
        // run. The target name stays the same, so the later runs close into a database that an
        // earlier one has already filled.
        ASSERT_GE(E->ExecuteSimpleQuery(QStringLiteral("UPDATE `%1`.admn_settings SET SettingValue='0' WHERE SettingName='Closed'").arg(Old)), 0);
        TTrace trace;
        trace.FailAt = k.FailAt;
        // The trace lives only for this round of the loop, so the pointer is set just before the
        // run and cleared right after it.
        gTrace = &trace;
        TYearCloser c(E.get());
        QStringList errors;
        c.OnNotifyError = [&](const QString &t) { errors << t; };
        EXPECT_EQ(c.EndYear(Old, New, 0), k.Result);
        gTrace = nullptr;
        EXPECT_EQ(trace.Calls, k.Calls);
        EXPECT_EQ(trace.WorkEngineSeen, c.CloserEngine());
        // The earlier engine must be back after a failed run as well as after a good one.
        EXPECT_EQ(WorkDbEngine, before);
        EXPECT_EQ(Setting(Old, QStringLiteral("Closed")), k.OldClosed);
        // Errors and result must agree: a good run reports nothing, a failed one at least one
        // message.
        EXPECT_EQ(errors.isEmpty(), k.Result) << errors.join(QLatin1Char('|')).toStdString();
        // A two-column key pages as well as a single one.
        EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(DISTINCT A, B) FROM `%1`.st_pairs").arg(New)), QStringLiteral("1200"));
        // Finalizing happens only in a run that succeeds, so the flag is checked for that case
        // alone.
        if (k.Result) {
            EXPECT_EQ(Setting(New, QStringLiteral("StartedUp02")), QStringLiteral("1"));
        }
    }
}

TEST_F(YearCloserTest, RefusesTheWorkingDatabaseAsTarget)
{
    TYearCloser c(E.get());
    QStringList errors;
    c.OnNotifyError = [&](const QString &t) { errors << t; };
    // The second target is the old database in capitals, so the comparison of names must ignore
    // case. The third holds a backtick, which would end a quoted name inside a statement.
    for (const QString &target : {Old, Old.toUpper(), QStringLiteral("x`; DROP DATABASE y"), QString()}) {
        errors.clear();
        EXPECT_FALSE(c.EndYear(Old, target, 0)) << target.toStdString();
        // The list is cleared for each target, so this asks for exactly one message per refusal.
        EXPECT_EQ(errors.size(), 1);
    }
    // After all the refusals the old database still has its rows and is still open.
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM `%1`.glob_big").arg(Old)), QStringLiteral("1001"));
    EXPECT_EQ(Setting(Old, QStringLiteral("Closed")), QStringLiteral("0"));
}

TEST_F(YearCloserTest, ChecksBeforeTheCloseCountDocumentsOfThePeriod)
{
    // The first date, 1 June 2024, lies within the period and the second, 31 December 2023, on the
    // day before it. Documents 7, 8 and 9 from SetUp are posted by default, so they never count as
    // waiting to be posted.
    ASSERT_GE(E->ExecuteScript(QStringLiteral(
                  "CREATE TABLE admn_doc_types(DocTypeId INT PRIMARY KEY, DocTypeNameA VARCHAR(20), DocTypeNameL VARCHAR(20));"
                  "INSERT INTO admn_doc_types VALUES(201,'g','h'),(202,'a','b'),(300,'c','d'),(101,'e','f'),(500,'i','j'),"
                  "(301,'k','l'),(205,'m','n');"
                  "CREATE TABLE docs_acc_entry(DocId INT PRIMARY KEY, EntryTypeId INT);"
                  "INSERT INTO docs(DocId, DocDate, DocTypeId, DocCode, Posted, MainType) VALUES(20,%1,101,5,0,1),(21,%1,301,5,0,3);"
                  "INSERT INTO docs_acc_entry VALUES(20,2);"
                  // An entry the program made (by posting a document): no entry of the user's to post.
                  "INSERT INTO docs(DocId, DocDate, DocTypeId, DocCode, Posted, MainType, IsSystem) VALUES(22,%1,101,6,0,1,1);"
                  // The period's opening documents, as a year close makes them: the opening entry
                  // (entry type 1, no system document), opening stock and a safe's opening
                  // balance; never posted, nothing to post.
                  "INSERT INTO docs(DocId, DocDate, DocTypeId, DocCode, Posted, MainType) VALUES(23,%2,101,1,0,1),"
                  "(24,%2,202,1,0,2),(25,%2,500,1,0,5);"
                  "INSERT INTO docs_acc_entry VALUES(23,1);"
                  // Stores documents (a receipt, a transfer out) move stock, not the ledger: no
                  // posting takes them, so the close neither counts nor marks them.
                  "INSERT INTO docs(DocId, DocDate, DocTypeId, DocCode, Posted, MainType) VALUES(26,%1,201,6,0,2),"
                  "(27,%1,205,1,0,2)")
                                   .arg(QString::number(DayNo(2024, 6, 1)), QString::number(DayNo(2023, 12, 31)))),
              0);
    TYearCloser c(E.get());
    c.EndYear(Old, Old, 0); // refused, but names the databases for the checks
    // This is document 9, five days after the end date. The opening documents dated before the
    // period are not counted, and no entry of main type 1 lies after its end.
    EXPECT_EQ(c.CountOutOfRangeDocuments(), 1);
    EXPECT_EQ(c.CountOutOfRangeDocumentsAcc(), 0);
    // Only document 21 waits here: 24 and 25 are opening documents, and 26 and 27 are stores
    // documents. Among the entries it is only 20, as 22 is a system document and 23 the opening
    // entry.
    EXPECT_EQ(c.CountNotPostedDocuments(), 1);
    EXPECT_EQ(c.CountNotPostedDocumentsAcc(), 1);
    EXPECT_TRUE(c.FakePostDocumentsAcc());
    EXPECT_EQ(c.CountNotPostedDocumentsAcc(), 0);
    // The three values belong to documents 20, 22 and 23. Only the user's own entry has been
    // marked.
    EXPECT_EQ(Val(QStringLiteral("SELECT GROUP_CONCAT(Posted ORDER BY DocId) FROM `%1`.docs WHERE MainType=1").arg(Old)),
              QStringLiteral("1,0,0"));
    // Marking the entries must leave the other documents alone, so 21 is still waiting.
    EXPECT_EQ(c.CountNotPostedDocuments(), 1);
    // Ignore marks the user's document posted, not the opening documents.
    EXPECT_TRUE(c.FakePostDocuments());
    EXPECT_EQ(c.CountNotPostedDocuments(), 0);
    // Starts after document 20, which was marked by the earlier call. Of the rest only 21 has
    // changed to 1.
    EXPECT_EQ(Val(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(DocId, ':', Posted) ORDER BY DocId) FROM `%1`.docs WHERE "
                                 "DocId>20").arg(Old)),
              QStringLiteral("21:1,22:0,23:0,24:0,25:0,26:0,27:0"));
}

} // namespace
