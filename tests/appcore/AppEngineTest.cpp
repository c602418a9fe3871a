// The application engine: new ids and codes, statements in other databases, string lists,
// the date condition of documents, the local command log and messages to open windows.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QWidget>
#include <gtest/gtest.h>

#include "AppcoreTestDb.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"
#include "appcore/AppBaseEngine.h"
#include "controls/AppMessage.h"
#include "foundation/db/AbstractQuery.h"

using apptest::AppDbTest;

namespace {

// Adds one small table, t_ids, to the recipe instead of creating it in each case. Every case
// therefore starts with it empty, and ids stored by one case cannot shift the series that another
// case checks.
class EngineDb : public AppDbTest
{
protected:
    QStringList RecipeSql() const override
    {
        return AppDbTest::RecipeSql() << QStringLiteral("CREATE TABLE t_ids (Id BIGINT NOT NULL PRIMARY KEY, Name "
                                                        "VARCHAR(20))");
    }
};

// A 32-bit id is (1000 + branch) * 1000000 + serial, so branch 12 with serial 41 is 1012000041.
// The rows on either side are traps: 1013000090 is larger but belongs to branch 13, and 1011999999
// is the last id of branch 11. A plain maximum over the column would pick the wrong one.
TEST_F(EngineDb, NewAutoIncContinuesTheBranchSeries)
{
    // Branch 12's largest serial is 41; other branches' ids do not count.
    Exec(QStringLiteral("INSERT INTO t_ids VALUES (1012000007,'a'),(1012000041,'b'),(1013000090,'c'),(1011999999,'d')"));
    EXPECT_EQ(AppEngine->NewAutoInc(12, QStringLiteral("t_ids"), QStringLiteral("Id")), 1012000042);
    // Empty series: the first id of the branch.
    EXPECT_EQ(AppEngine->NewAutoInc(5, QStringLiteral("t_ids"), QStringLiteral("Id")), 1005000001);
    // The 64-bit form keeps the same 1000 + branch prefix but leaves fifteen digits for the serial
    // instead of six.
    EXPECT_EQ(AppEngine->NewAutoInc64(5, QStringLiteral("t_ids"), QStringLiteral("Id")), 1005000000000000001LL);
}

// No row is inserted here, so the largest stored Id cannot tell the second engine that a number is
// taken. The numbers handed out must be remembered where both connections can see them.
TEST_F(EngineDb, NewIdsAreNotHandedOutTwice)
{
    // A second workstation on its own connection asks before the first has saved its row.
    auto other = testdb::serverEngine();
    other->Connect();
    ASSERT_TRUE(other->Connected());
    other->OpenDatabase(DbName);
    // Declared after the connection it uses, so it is destroyed first, while that connection still
    // exists.
    TAppEngine second(other.get());

    const qint64 a = AppEngine->NewAutoInc(7, QStringLiteral("t_ids"), QStringLiteral("Id"));
    const qint64 b = second.NewAutoInc(7, QStringLiteral("t_ids"), QStringLiteral("Id"));
    EXPECT_EQ(a, 1007000001);
    EXPECT_EQ(b, 1007000002);
    // Codes as well.
    const qint64 c = MakeNewId(QStringLiteral("t_ids"), QStringLiteral("Id"), 3, 7);
    qint64 d = 0;
    {
        // The swap lasts for this block only; the checks and the teardown see the fixture's engine
        // again.
        ScopedHook<TAppEngine *> program(AppEngine, &second); // MakeNewId works on the program's engine
        d = MakeNewId(QStringLiteral("t_ids"), QStringLiteral("Id"), 3, 7);
    }
    // A code of width 7 is (100 + branch) * 10000000 + serial, so branch 3 starts at 1030000001.
    EXPECT_EQ(c, 1030000001);
    EXPECT_EQ(d, 1030000002);
}

// When a series is used up the answer is 0, not the next number. After 1012999999 would come
// 1013000000, which lies in the range of branch 13.
TEST_F(EngineDb, AFullSerialRangeIsRefused)
{
    Exec(QStringLiteral("INSERT INTO t_ids VALUES (1012999999,'last')"));
    EXPECT_EQ(AppEngine->NewAutoInc(12, QStringLiteral("t_ids"), QStringLiteral("Id")), 0);
    EXPECT_EQ(AppEngine->NewAutoInc(1000, QStringLiteral("t_ids"), QStringLiteral("Id")), 0); // branch too wide
    // With width 2 the codes of branch 3 run from 10301 to 10399; one more would be 10400, in the
    // range of branch 4.
    Exec(QStringLiteral("INSERT INTO t_ids VALUES (10399,'x')"));
    EXPECT_EQ(MakeNewId(QStringLiteral("t_ids"), QStringLiteral("Id"), 3, 2), 0);
    // Names that are not plain identifiers never reach a statement.
    EXPECT_EQ(AppEngine->NewAutoInc(1, QStringLiteral("t_ids;DROP TABLE t_ids"), QStringLiteral("Id")), 0);
    // Only the two rows inserted above are counted: the table still exists and the refused calls
    // added nothing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM t_ids")), QStringLiteral("2"));
}

TEST_F(EngineDb, MakeNewIdCodes)
{
    EXPECT_EQ(MakeNewId(QStringLiteral("t_ids"), QStringLiteral("Id"), 3, 7), 1030000001);
    // The first code is stored as a row, so both the table and the numbers already handed out lead
    // to serial 2.
    Exec(QStringLiteral("INSERT INTO t_ids VALUES (1030000001,'a')"));
    EXPECT_EQ(GetNewId(QStringLiteral("t_ids"), QStringLiteral("Id"), 3), 1030000002);
    // Branch 0 (every branch) has its own series; a negative branch gives 0 without a
    // statement.
    EXPECT_EQ(MakeNewId(QStringLiteral("t_ids"), QStringLiteral("Id"), 0, 7), 1000000001);
    // The table named in the next call does not exist, so running a statement on it would leave an
    // error number behind. Comparing with the number from before shows that the negative branch is
    // turned away earlier.
    const int before = Engine->LastErrorNo();
    EXPECT_EQ(MakeNewId(QStringLiteral("no_such_table"), QStringLiteral("Id"), -1, 7), 0);
    EXPECT_EQ(Engine->LastErrorNo(), before);
}

// A bound of 0 means no bound on that side, and with both at 0 there is no condition at all. The
// alias may be given with or without its dot; "d" and "d." both lead to d.DocDate.
TEST(MakeDocDateCond, Bounds)
{
    EXPECT_EQ(TAppEngine::MakeDocDateCond(45000, 0, QStringLiteral("d"), false), QStringLiteral(" AND (d.DocDate >= 45000) "));
    EXPECT_EQ(TAppEngine::MakeDocDateCond(0, 0, QStringLiteral("d."), false), QString());
    EXPECT_EQ(TAppEngine::MakeDocDateCond(0, 45010, QStringLiteral("d."), false),
              QStringLiteral(" AND (d.DocDate <= 45010) "));
    // Sorting by length first puts numeric codes in their natural order: "9" comes before "10",
    // which a plain text sort would reverse.
    EXPECT_EQ(TAppEngine::GetItemSort(QStringLiteral("i")), QStringLiteral("LENGTH(i.ItemCode), i.ItemCode"));
    EXPECT_EQ(TAppEngine::GetCustSort(QString()), QStringLiteral("LENGTH(CustCode), CustCode"));
}

TEST_F(EngineDb, StringListsFromTables)
{
    Exec(QStringLiteral("CREATE TABLE t_names (Id INT PRIMARY KEY, Code VARCHAR(5), NameA VARCHAR(20), NameL VARCHAR(20))"));
    // The ids, codes and names run in different orders, so a list that came back in id order would
    // be noticed: Beta has id 1 but Alpha must be first.
    Exec(QStringLiteral("INSERT INTO t_names VALUES (1,'B','ب','Beta'),(2,'A','أ','Alpha'),(3,'C','ج','Gamma')"));
    TSimpleStringList l;
    // Sort 1 without a code field sorts by the name in the current language.
    EXPECT_EQ(AppEngine->LoadStringList(l, QStringLiteral("t_names"), QStringLiteral("Id"), QString(),
                                        QStringLiteral("Name$LangChar"), QString(), 1),
              3);
    EXPECT_EQ(l.Strings(0), QStringLiteral("Alpha"));
    // The id travels with its text through the sort: Alpha is the row with Id 2.
    EXPECT_EQ(l.GetData(0), 2);
    AppEngine->SetShowListCode(true);
    AppEngine->LoadStringList(l, QStringLiteral("t_names"), QStringLiteral("Id"), QStringLiteral("Code"),
                              QStringLiteral("Name$LangChar"), QStringLiteral("Id>1"), 2);
    // Id>1 leaves Alpha and Gamma. The list held three entries before, so a count of 2 also shows
    // that loading replaces the old content and does not append to it.
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Strings(0), QStringLiteral("A - Alpha"));
    AppEngine->SetShowListCode(false);
    // 64-bit ids are kept whole.
    EXPECT_EQ(AppEngine->LoadStringList64(l, QStringLiteral("SELECT 1005000000000000001, 'wide'")), 1);
    // This value needs more than 32 bits, and it is also beyond what a double holds exactly, so a
    // detour through either type would lose the final 1.
    EXPECT_EQ(l.GetData64(0), 1005000000000000001LL);
    // A failing statement leaves the list empty.
    EXPECT_EQ(AppEngine->LoadStringList(l, QStringLiteral("SELECT nope FROM t_names")), 0);
    // The list still held the 'wide' entry before the failing call, so it has to be emptied even
    // when nothing can be loaded.
    EXPECT_EQ(l.Count(), 0);
}

// A statement can be sent to another database, but the connection must be back on the working one
// afterwards. CurrentDb is checked after each kind of call, because later statements with
// unqualified table names depend on it.
TEST_F(EngineDb, StatementsInAnotherDatabaseKeepTheWorkingOne)
{
    const QString other = DbName + QStringLiteral("_b");
    Exec(QStringLiteral("CREATE DATABASE %1").arg(other));
    EXPECT_GE(AppEngine->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE x (a INT)"), other), 0);
    EXPECT_EQ(Engine->CurrentDb(), DbName);
    EXPECT_EQ(AppEngine->ExecuteScript(QStringLiteral("INSERT INTO x VALUES (1); INSERT INTO x VALUES (2)"), other), 2);
    EXPECT_EQ(Engine->CurrentDb(), DbName);
    // EvaluateSql joins the values of all rows without a separator, so the rows 1 and 2 give "12".
    // The table is qualified here because the working database is current again.
    EXPECT_EQ(AppEngine->EvaluateSql(QStringLiteral("SELECT a FROM %1.x ORDER BY a").arg(other)), QStringLiteral("12"));
    // This database is not part of the recipe, so the case has to remove it itself.
    Exec(QStringLiteral("DROP DATABASE %1").arg(other));
}

// A command logged outside a transaction counts at once. Inside one it is stored with InWait=1
// until the transaction ends: a rollback removes it, a commit clears the mark.
TEST_F(EngineDb, LocalCommandLog)
{
    AppEngine->LogSqlCommand(scInsert, QStringLiteral("INSERT INTO a VALUES ('x')"));
    AppEngine->LogSqlCommand(scBeginTrans, QString());
    AppEngine->LogSqlCommand(scUpdate, QStringLiteral("UPDATE a SET b=1"));
    // Only the UPDATE is waiting; the INSERT was logged before the transaction began.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_local_commands WHERE InWait=1")), QStringLiteral("1"));
    AppEngine->LogSqlCommand(scRollBack, QString());
    AppEngine->LogSqlCommand(scBeginTrans, QString());
    AppEngine->LogSqlCommand(scDelete, QStringLiteral("DELETE FROM a"));
    AppEngine->LogSqlCommand(scCommit, QString());
    // The UPDATE had id 2 and went with the rollback. Its number is not used again, so the DELETE
    // has id 3.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY CmdSeq) FROM admn_local_commands")),
              QStringLiteral("1,3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SqlCommand FROM admn_local_commands WHERE id=1")),
              QStringLiteral("INSERT INTO a VALUES ('x')"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_local_commands WHERE InWait=1")), QStringLiteral("0"));
}

class EngineMsgCatcher : public QWidget
{
public:
    QList<int> Got;

protected:
    bool event(QEvent *e) override
    {
        // The type is checked before the cast, since every event of the widget passes through
        // here. The event then goes on to QWidget as usual.
        if (e->type() == AppMessageEvent::eventType())
            Got << static_cast<AppMessageEvent *>(e)->msg();
        return QWidget::event(e);
    }
};

TEST(SendAppMsg, PostsToOpenWindowsExceptMessageZero)
{
    EngineMsgCatcher w;
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    // Has no owner of its own here: the work area takes it over below, and it is freed together
    // with the main window.
    auto *child = new EngineMsgCatcher;
    area->addSubWindow(child);
    TAppBaseEngine::SendAppMsg(0, 1, 2);
    TAppBaseEngine::SendAppMsg(2025, 0, 0);
    // SendAppMsg posts its messages instead of delivering them directly, so the lists stay empty
    // until the queue is worked off.
    QCoreApplication::sendPostedEvents();
    // Comparing the whole list shows both that message 0 was dropped and that 2025 arrived exactly
    // once.
    EXPECT_EQ(w.Got, QList<int>{2025});
    EXPECT_EQ(child->Got, QList<int>{2025}); // windows inside the main window too
}

} // namespace

namespace {

TEST_F(EngineDb, QueriesAndTablesOnTheWorkingDatabase)
{
    Exec(QStringLiteral("CREATE TABLE glob_flags (FlagId INT AUTO_INCREMENT PRIMARY KEY, FlagCode VARCHAR(10), "
                        "FlagNameA VARCHAR(30), FlagNameL VARCHAR(30))"));
    Exec(QStringLiteral("INSERT INTO glob_flags (FlagCode, FlagNameA, FlagNameL) VALUES ('2','ب','B'),('1','أ','A')"));
    TAbstractQuery q;
    // Condition and sort field are passed apart from the SELECT. Sorting by FlagCode brings '1' to
    // the front although it was inserted second, hence the "A" below.
    ASSERT_TRUE(AppEngine->OpenQuery(&q, QStringLiteral("SELECT FlagCode, FlagNameL FROM glob_flags"),
                                     QStringLiteral("FlagId>0"), QStringLiteral("FlagCode")));
    EXPECT_EQ(q.RowCount(), 2);
    EXPECT_EQ(q.FieldValue(1).toString(), QStringLiteral("A"));
    EXPECT_FALSE(AppEngine->OpenQuery(nullptr, QStringLiteral("SELECT 1")));

    TAbstractTable t;
    ASSERT_TRUE(AppEngine->OpenTable_Flags(&t));
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_TRUE(t.IsFieldReadOnly(0));

    // Without a connection nothing is touched.
    Engine->DisConnect();
    // A fresh query object, so that its inactive state cannot be left over from the successful
    // opening above.
    TAbstractQuery q2;
    EXPECT_FALSE(AppEngine->OpenQuery(&q2, QStringLiteral("SELECT 1")));
    EXPECT_FALSE(q2.Active());
}

} // namespace

namespace {

// An engine whose escaping is recognisable.
class MarkingEngine : public TAbstractDbEngine
{
public:
    explicit MarkingEngine(QString Mark) : FMark(std::move(Mark)) {}
    // Puts the mark in front of the text, so a result such as "2:x" tells which engine did the
    // escaping.
    QString EscapeString(const QString &Value) override { return FMark + Value; }

private:
    QString FMark;
};

// EscapeSqlText is a free function that follows the engine bound last. When that one ends, the
// previous engine must take over again, or escaping would go through an object that is gone.
TEST(EscapingHooks, ASecondEngineGivesThemBackWhenItEnds)
{
    auto first = std::make_unique<MarkingEngine>(QStringLiteral("1:"));
    TAppEngine program(first.get());
    EXPECT_EQ(EscapeSqlText(QStringLiteral("x")), QStringLiteral("1:x"));
    {
        auto other = std::make_unique<MarkingEngine>(QStringLiteral("2:"));
        auto second = std::make_unique<TAppEngine>(other.get());
        EXPECT_EQ(EscapeSqlText(QStringLiteral("x")), QStringLiteral("2:x"));
        // The application engine goes before the database engine it points to.
        second.reset();
        other.reset();
        EXPECT_EQ(EscapeSqlText(QStringLiteral("x")), QStringLiteral("1:x"));
    }
    // The program's engine unbound: escaping falls back to the built-in MySQL rules.
    program.SetDbEngine(nullptr);
    EXPECT_EQ(EscapeSqlText(QStringLiteral("a'b")), QStringLiteral("a\\'b"));
    EXPECT_FALSE(DbEscapeString);
}

TEST(NamedSqlLibrary, ScriptsWithAndWithoutRemarks)
{
    TAppEngine e;
    EXPECT_THROW(e.SetQueryDll(QStringLiteral("/no/such/Dukanor.dll")), std::runtime_error);
    // An engine without a library answers with empty text, while a library file that cannot be
    // loaded throws.
    EXPECT_TRUE(e.GetSql(QStringLiteral("Help_Check")).isEmpty()); // no library: every script is empty
    ASSERT_NO_THROW(e.SetQueryDll(testenv::sqlLibraryFile()));
    // The script is found although the name is written in small letters; it is asked for as
    // Help_Check below.
    EXPECT_TRUE(e.FindResource(QStringLiteral("help_check"), QStringLiteral("query")));
    // The raw text still has its leading "--" remarks. GetSql removes them, so its result begins
    // directly with the statement.
    const QString raw = e.GetRawSql(QStringLiteral("Help_Check"));
    const QString sql = e.GetSql(QStringLiteral("Help_Check"));
    EXPECT_TRUE(raw.startsWith(QStringLiteral("--")));
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT")));
    EXPECT_FALSE(sql.contains(QStringLiteral("--")));
    EXPECT_TRUE(e.GetSql(QStringLiteral("NoSuchScript")).isEmpty());
}

} // namespace
