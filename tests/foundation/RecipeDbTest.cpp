#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "foundation/db/AbstractRecordSet.h"
#include "support/PrintQString.h"
#include "support/TestDbEngine.h"

// The databases the fixtures take from a recipe: made once per process, every later case
// gets the database back as the recipe left it.
namespace {

// Runs the statements one by one; false at the first that fails.
bool RunAll(TAbstractDbEngine &E, const QStringList &Statements)
{
    for (const QString &s : Statements)
        if (E.ExecuteSimpleQuery(s) < 0)
            return false;
    return true;
}

// Two tables with a foreign key, a generated column, Arabic text and an AUTO_INCREMENT
// counter the recipe moved past its last row (3 was deleted: the next id is 4).
bool MakeTables(TEngineMySql &E, bool WithTrigger)
{
    QStringList sql{
        QStringLiteral("CREATE TABLE seeded (Id INT AUTO_INCREMENT PRIMARY KEY, Name VARCHAR(20) NOT NULL, "
                       "Twice INT AS (Id * 2) VIRTUAL)"),
        QStringLiteral("CREATE TABLE lines_t (Id INT AUTO_INCREMENT PRIMARY KEY, SeedId INT NOT NULL, "
                       "FOREIGN KEY (SeedId) REFERENCES seeded (Id))"),
        QStringLiteral("INSERT INTO seeded (Name) VALUES ('أحمر'), ('blue'), ('green')"),
        QStringLiteral("DELETE FROM seeded WHERE Id = 3")};
    // A trigger would change the rows while they are put back.
    if (WithTrigger)
        sql << QStringLiteral("CREATE TRIGGER upper_name BEFORE INSERT ON seeded FOR EACH ROW "
                              "SET NEW.Name = UPPER(NEW.Name)");
    return RunAll(E, sql);
}

testdb::Recipe MakeRecipe(bool WithTrigger = false)
{
    testdb::Recipe r(QStringLiteral("recipe"), {});
    r.MakeKey = WithTrigger ? QStringLiteral("tables-trigger") : QStringLiteral("tables");
    r.Make = [WithTrigger](TEngineMySql &E, const QString &) { return MakeTables(E, WithTrigger); };
    return r;
}

QString Rows(TAbstractDbEngine &E, const QString &Sql)
{
    QStringList out;
    auto rs = E.CreateRecordSet(QString(), Sql);
    if (!rs)
        return QStringLiteral("(query failed)");
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        QStringList row;
        for (int f = 0; f < rs->FieldsCount(); ++f)
            row << rs->GetValue(r, f).toString();
        out << row.join(QLatin1Char(':'));
    }
    return out.join(QLatin1Char(','));
}

QString Seeded(TAbstractDbEngine &E) { return Rows(E, QStringLiteral("SELECT Id, Name, Twice FROM seeded ORDER BY Id")); }

// What a case does to the rows: adds, changes and deletes, also in the table that was empty.
void Disturb(TEngineMySql &E)
{
    ASSERT_TRUE(RunAll(E, {QStringLiteral("INSERT INTO seeded (Name) VALUES ('new')"),
                        QStringLiteral("UPDATE seeded SET Name = 'changed' WHERE Id = 1"),
                        QStringLiteral("INSERT INTO lines_t (SeedId) VALUES (1), (4)"),
                        QStringLiteral("DELETE FROM lines_t WHERE SeedId = 4"),
                        QStringLiteral("DELETE FROM seeded WHERE Id IN (2, 4)")}));
    ASSERT_EQ(Seeded(E), QStringLiteral("1:changed:2"));
}

TEST(RecipeDatabase, TheNextCaseGetsTheRowsAndCountersTheRecipeLeft)
{
    QString first;
    {
        auto e = testdb::connectRecipeDb(MakeRecipe(), &first);
        ASSERT_TRUE(e);
        EXPECT_EQ(Seeded(*e), QStringLiteral("1:أحمر:2,2:blue:4"));
        Disturb(*e);
        // Session state stays with the connection of the case.
        ASSERT_GE(e->ExecuteSimpleQuery(QStringLiteral("SET @left_behind = 1")), 0);
    }
    QString second;
    auto e = testdb::connectRecipeDb(MakeRecipe(), &second);
    ASSERT_TRUE(e);
    EXPECT_EQ(second, first) << "the database is kept, not made again";
    EXPECT_EQ(Seeded(*e), QStringLiteral("1:أحمر:2,2:blue:4"));
    EXPECT_EQ(Rows(*e, QStringLiteral("SELECT COUNT(*) FROM lines_t")), QStringLiteral("0"));
    EXPECT_EQ(Rows(*e, QStringLiteral("SELECT IFNULL(@left_behind, 'none')")), QStringLiteral("none"));
    // The counters are where the recipe left them, not where the case before moved them.
    ASSERT_TRUE(RunAll(*e, {QStringLiteral("INSERT INTO seeded (Name) VALUES ('next')"),
                         QStringLiteral("INSERT INTO lines_t (SeedId) VALUES (2)")}));
    EXPECT_EQ(Rows(*e, QStringLiteral("SELECT MAX(Id) FROM seeded")), QStringLiteral("4"));
    EXPECT_EQ(Rows(*e, QStringLiteral("SELECT MAX(Id) FROM lines_t")), QStringLiteral("1"));
}

// What a process leaves goes back to the server's pool: the next process of the recipe
// takes that database instead of running the recipe again, with the recipe's rows and
// counters back, whatever the last case of the other one did to them.
TEST(RecipeDatabase, ADatabaseGivenBackIsTakenByTheNextProcessAsTheRecipeLeftIt)
{
    static int made = 0;
    testdb::Recipe r(QStringLiteral("pooled"), {});
    // (a key of this process's own: a server kept from an earlier run holds databases of it)
    r.MakeKey = QStringLiteral("pooled-tables-%1").arg(QCoreApplication::applicationPid());
    r.Make = [](TEngineMySql &E, const QString &) {
        ++made;
        return MakeTables(E, false);
    };
    QString first;
    {
        auto e = testdb::connectRecipeDb(r, &first);
        ASSERT_TRUE(e);
        Disturb(*e);
    }
    ASSERT_EQ(made, 1);
    testdb::giveBackRecipeDatabases();
    QString second;
    auto e = testdb::connectRecipeDb(r, &second);
    ASSERT_TRUE(e);
    EXPECT_EQ(made, 1) << "taken from the pool, not made again";
    EXPECT_EQ(Seeded(*e), QStringLiteral("1:أحمر:2,2:blue:4"));
    EXPECT_EQ(Rows(*e, QStringLiteral("SELECT COUNT(*) FROM lines_t")), QStringLiteral("0"));
    ASSERT_TRUE(RunAll(*e, {QStringLiteral("INSERT INTO seeded (Name) VALUES ('next')")}));
    EXPECT_EQ(Rows(*e, QStringLiteral("SELECT MAX(Id) FROM seeded")), QStringLiteral("4"));
    // Counters set back are no change of shape: the cases after are not made again either.
    e = testdb::connectRecipeDb(r);
    ASSERT_TRUE(e);
    Disturb(*e);
    e = testdb::connectRecipeDb(r);
    ASSERT_TRUE(e);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Seeded(*e), QStringLiteral("1:أحمر:2,2:blue:4"));
    // While a process works in it, no other process can take it.
    auto admin = testdb::serverEngine();
    admin->Connect();
    EXPECT_EQ(admin->GetValue(QStringLiteral("SELECT Owner <> '' FROM zz_testpool.kept WHERE Name='%1'").arg(second)).toInt(),
              1);
}

TEST(RecipeDatabase, ACaseThatChangedTheShapeLeavesItToBeMadeAgain)
{
    struct Case
    {
        const char *Change;
        const char *Probe; // counts what the change made; 0 once the database is made again
    };
    const Case cases[] = {
        {"ALTER TABLE seeded ADD COLUMN Extra INT",
         "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME = 'Extra'"},
        {"ALTER TABLE seeded MODIFY Name VARCHAR(10) NOT NULL",
         "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME = 'Name' "
         "AND CHARACTER_MAXIMUM_LENGTH = 10"},
        {"CREATE TABLE more_t (Id INT)",
         "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'more_t'"},
        {"DROP TABLE lines_t",
         "SELECT 1 - COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = "
         "'lines_t'"},
        {"ALTER TABLE seeded ALTER COLUMN Name SET DEFAULT 'x'",
         "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME = 'Name' "
         "AND COLUMN_DEFAULT = '\\'x\\''"},
        {"ALTER TABLE lines_t ADD CONSTRAINT lines_again FOREIGN KEY (SeedId) REFERENCES seeded (Id)",
         "SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE() AND "
         "CONSTRAINT_NAME = 'lines_again'"},
        {"CREATE INDEX by_name ON seeded (Name)",
         "SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND INDEX_NAME = "
         "'by_name'"},
        {"ALTER TABLE seeded ADD CONSTRAINT seeded_c CHECK (Name <> 'x')",
         "SELECT COUNT(*) FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE()"},
        {"CREATE VIEW seeded_v AS SELECT Id FROM seeded",
         "SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE()"},
        {"CREATE PROCEDURE seeded_p() SELECT 1",
         "SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()"},
        {"CREATE TRIGGER seeded_t BEFORE UPDATE ON seeded FOR EACH ROW SET NEW.Name = NEW.Name",
         "SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Change);
        {
            auto e = testdb::connectRecipeDb(MakeRecipe());
            ASSERT_TRUE(e);
            ASSERT_GE(e->ExecuteSimpleQuery(QString::fromUtf8(c.Change)), 0);
            ASSERT_EQ(Rows(*e, QString::fromUtf8(c.Probe)), QStringLiteral("1"));
            if (Rows(*e, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                        "DATABASE() AND TABLE_NAME = 'lines_t'"))
                == QStringLiteral("1"))
                Disturb(*e);
        }
        auto e = testdb::connectRecipeDb(MakeRecipe());
        ASSERT_TRUE(e);
        EXPECT_EQ(Rows(*e, QString::fromUtf8(c.Probe)), QStringLiteral("0"));
        EXPECT_EQ(Seeded(*e), QStringLiteral("1:أحمر:2,2:blue:4"));
    }
}

TEST(RecipeDatabase, ARecipeWithTriggersIsMadeAgainSoTheyNeverFireOnItsOwnRows)
{
    {
        // The recipe made its rows before its trigger.
        auto e = testdb::connectRecipeDb(MakeRecipe(true));
        ASSERT_TRUE(e);
        EXPECT_EQ(Seeded(*e), QStringLiteral("1:أحمر:2,2:blue:4"));
        Disturb(*e);
    }
    auto e = testdb::connectRecipeDb(MakeRecipe(true));
    ASSERT_TRUE(e);
    // Rows put back through INSERT would have met the trigger ("BLUE").
    EXPECT_EQ(Seeded(*e), QStringLiteral("1:أحمر:2,2:blue:4"));
    EXPECT_EQ(Rows(*e, QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = "
                                      "DATABASE()")),
              QStringLiteral("1"));
}

// A shared recipe is made once into a template on the server and copied: each copy has the
// template's rows, counters, foreign keys, generated column, view, routine and trigger, and its
// trigger did not fire on the copied rows. The trigger makes the database be made again for the
// next case: from the template, not by running the recipe again.
TEST(RecipeDatabase, ASharedRecipeIsMadeOnceAndCopied)
{
    static int made = 0;
    testdb::Recipe r(QStringLiteral("shared"), {});
    r.MakeKey = QStringLiteral("shared-tables-%1").arg(QCoreApplication::applicationPid());
    r.Shared = true;
    r.Make = [](TEngineMySql &E, const QString &) {
        ++made;
        return MakeTables(E, true)
               && RunAll(E, {QStringLiteral("CREATE VIEW seeded_v AS SELECT Id, Name FROM seeded"),
                             QStringLiteral("CREATE PROCEDURE seeded_p() SELECT COUNT(*) FROM seeded")});
    };
    const QString shape = QStringLiteral(
        "SELECT CONCAT_WS('/', (SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE "
        "CONSTRAINT_SCHEMA = DATABASE()), (SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = "
        "DATABASE()), (SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()), (SELECT "
        "COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()), (SELECT COUNT(*) FROM "
        "information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'))");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        auto e = testdb::connectRecipeDb(r);
        ASSERT_TRUE(e);
        EXPECT_EQ(Seeded(*e), QStringLiteral("1:أحمر:2,2:blue:4"));
        EXPECT_EQ(Rows(*e, shape), QStringLiteral("1/1/1/1/2"));
        EXPECT_EQ(Rows(*e, QStringLiteral("SELECT COUNT(*) FROM seeded_v")), QStringLiteral("2"));
        ASSERT_TRUE(RunAll(*e, {QStringLiteral("INSERT INTO seeded (Name) VALUES ('next')")}));
        EXPECT_EQ(Rows(*e, QStringLiteral("SELECT Id, Name FROM seeded WHERE Id > 2")), QStringLiteral("4:NEXT"));
        // The foreign key holds in the copy.
        EXPECT_LT(e->ExecuteSimpleQuery(QStringLiteral("INSERT INTO lines_t (SeedId) VALUES (99)")), 0);
    }
    EXPECT_EQ(made, 1);
}

} // namespace
