/*
 * Runs the builders and the table view against a MySQL server, to check that text reaches the
 * table unchanged and is not carried out as SQL. Each test starts with a table h of two rows,
 * writes or searches, and reads the outcome back with queries on the same engine. The path under
 * test changes from refused numbers in the table view, through awkward text in the builders,
 * SFormat and the table view, to conditions added by EmbedSearch.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/EngineMySql.h"
#include "support/TestDbEngine.h"

namespace {

class SqlValues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = testdb::connectEngine(QStringLiteral("values"), &dbName);
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE h (id INT PRIMARY KEY, txt MEDIUMTEXT, "
                                                        "n DECIMAL(20,4)) DEFAULT CHARSET=utf8mb4")),
                  0);
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO h VALUES (1,'one',1),(2,'two',2)")), 2);
    }
    // The hook is global and may hold a lambda with this fixture's pointer; left in place, it
    // would reach a destroyed fixture from a later test.
    void TearDown() override { DbEscapeString = nullptr; }

    QString text(const QString &sql) { return db->GetValue(sql).toString(); }
    std::unique_ptr<TAbstractTable> open()
    {
        auto t = std::make_unique<TAbstractTable>();
        // The table gets a raw pointer while the fixture owns the engine, so keep the returned
        // table local to the test body: it then goes before db.
        t->SetDbEngine(db.get());
        t->SetDatabaseName(dbName);
        t->SetTableName(QStringLiteral("h"));
        t->SetActivateOption(taMoveFirst);
        t->SetActive(true);
        return t;
    }

    std::unique_ptr<TEngineMySql> db;
    QString dbName;
};

QStringList hostileValues()
{
    // A trailing backslash could swallow the closing quote, 65536 characters are one more than
    // TEXT holds (hence MEDIUMTEXT), and $Id is also a name in the template used below.
    return {QStringLiteral("it's \"q\" `b`"), QStringLiteral("back\\slash\\"), QStringLiteral("100% _x_"),
            QStringLiteral("nul") + QChar(0) + QStringLiteral("byte"), QStringLiteral("/* -- # x"),
            QStringLiteral("'); DROP TABLE h; --"), QStringLiteral("\\'; DELETE FROM h; #"),
            QString(65536, QLatin1Char('z')), QStringLiteral("نص عربي"), QStringLiteral("😀 emoji"),
            QStringLiteral("$Id $ID"), QStringLiteral(" blanks ")};
}

} // namespace

TEST_F(SqlValues, TextForANumberColumnIsRefusedAndChangesNothing)
{
    auto t = open();
    QString reported;
    t->OnError = [&](QObject *, int, const QString &Msg, bool &) { reported = Msg; };
    t->SetFieldValue(2, QStringLiteral("9 WHERE 1=1; DROP TABLE h; --"));
    EXPECT_FALSE(t->Update());
    EXPECT_TRUE(reported.contains(QLatin1String("is not a number"))) << reported.toStdString();
    // Both rows keep their values, so neither the 1=1 condition nor the DROP was carried out.
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY id) FROM h")), QStringLiteral("1.0000,2.0000"));
    // Numbers typed as text, also in Arabic-Indic digits, are numbers.
    t->SetFieldValue(2, QStringLiteral("١٢٫٥"));
    EXPECT_TRUE(t->Update());
    EXPECT_EQ(text(QStringLiteral("SELECT n FROM h WHERE id=1")), QStringLiteral("12.5000"));
    // A new row with a refused number is not written either.
    ASSERT_TRUE(t->Append());
    t->SetFieldValue(0, 3);
    t->SetFieldValue(2, QStringLiteral("1) ; DELETE FROM h ; --"));
    // The valid id in the same row does not help: one refused field holds back the whole row.
    EXPECT_FALSE(t->Update());
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM h")), QStringLiteral("2"));
    EXPECT_EQ(t->Find(2, QStringLiteral("1 OR 1=1")), -1);
}

TEST_F(SqlValues, HostileTextIsStoredByteExactThroughEveryBuilder)
{
    for (bool bound : {false, true}) {
        DbEscapeString = bound ? std::function<QString(const QString &)>(
                                     [this](const QString &s) { return db->EscapeString(s); })
                               : nullptr;
        // Separate id ranges keep the two rounds, and the table view's rows from 300, clear of
        // each other's primary keys.
        int id = bound ? 200 : 100;
        for (const QString &v : hostileValues()) {
            const QString what = QString::number(bound) + QLatin1Char('/') + v.left(20);
            // The same text also goes to n as a bare item; it must still make a single statement
            // that adds one row.
            ASSERT_EQ(db->ExecuteSimpleQuery(MakeInsertSql("h", "id,txt,n", "0,1,0", {id, v, v})), 1) << what.toStdString();
            EXPECT_EQ(text(QStringLiteral("SELECT txt FROM h WHERE id=%1").arg(id)), v) << what.toStdString();
            // The doubled value differs from the stored one, so the read that follows cannot pass
            // on the insert's text.
            ASSERT_EQ(db->ExecuteSimpleQuery(MakeUpdateSql("h", "txt", "1", QStringLiteral("id=%1").arg(id), {v + v})), 1);
            EXPECT_EQ(text(QStringLiteral("SELECT txt FROM h WHERE id=%1").arg(id)), v + v) << what.toStdString();
            // SFormat fills the template once: a value holding a later name stays as it is.
            const QString sql = SFormat(QStringLiteral("UPDATE h SET txt='$V' WHERE id=$Id"), QStringLiteral("$V,$Id"),
                                        {db->EscapeString(v), id});
            ASSERT_EQ(db->ExecuteSimpleQuery(sql), 1) << what.toStdString();
            // SFormat drops outer blanks, so the text with blanks around it comes back trimmed
            // here, unlike through the builders.
            EXPECT_EQ(text(QStringLiteral("SELECT txt FROM h WHERE id=%1").arg(id)), v.trimmed()) << what.toStdString();
            ++id;
        }
    }
    // The table view writes them too.
    auto t = open();
    int id = 300;
    for (const QString &v : hostileValues()) {
        ASSERT_TRUE(t->Append());
        t->SetFieldValue(0, id);
        t->SetFieldValue(1, v);
        ASSERT_TRUE(t->Update()) << v.left(20).toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT txt FROM h WHERE id=%1").arg(id)), v);
        ++id;
    }
    // Two starting rows and three rounds of 12 values make 38; a DELETE or DROP that got through
    // would show here.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM h")), QString::number(2 + 3 * hostileValues().size()));
}

TEST_F(SqlValues, SearchConditionsLetOnlyTheAllowedRowsThrough)
{
    // In all four rows n equals id, so n>2 lets just 3 and 4 through.
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO h VALUES (3,'x WHERE y',3),(4,'four',4)")), 2);
    auto ids = [&](const QString &sql) {
        return text(QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY id) FROM (") + EmbedSearch(sql, QStringLiteral("n>2"))
                    + QStringLiteral(") AS q"));
    };
    // The old condition needs brackets: with AND n>2 simply added behind it, AND would bind to
    // id=4 alone and row 1 would pass.
    EXPECT_EQ(ids(QStringLiteral("SELECT id FROM h WHERE id=1 OR id=4")), QStringLiteral("4"));
    // A WHERE inside a quoted text or, as in the next query, inside a subquery is not the place
    // for the condition.
    EXPECT_EQ(ids(QStringLiteral("SELECT id, 'WHERE' AS w FROM h")), QStringLiteral("3,4"));
    EXPECT_EQ(ids(QStringLiteral("SELECT id FROM h WHERE id IN (SELECT id FROM h WHERE txt<>'x') OR id=1")),
              QStringLiteral("3,4"));
    // Without a WHERE one has to be added, and before ORDER BY, not at the end.
    EXPECT_EQ(ids(QStringLiteral("SELECT id FROM h ORDER BY id LIMIT 10")), QStringLiteral("3,4"));
}
