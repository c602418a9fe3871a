#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>
#include <vector>

#include "foundation/db/AbstractQuery.h"
#include "support/TestDbEngine.h"

namespace {

// Records every notification a data source receives.
class TRecordingSource : public TAbstractDataSource
{
public:
    std::vector<std::pair<TDataSetNotify, qint64>> Seen;
    void DoNotifyControls(TDataSetNotify Operation, qint64 Row) override { Seen.emplace_back(Operation, Row); }
};

struct TableFixture
{
    std::unique_ptr<TEngineMySql> engine;
    QString db;
    QStringList logged; // UPDATE / INSERT / DELETE statements the engine ran

    explicit TableFixture(const QString &stem)
    {
        engine = testdb::connectEngine(stem, &db);
        engine->SetLogCommands(true);
        engine->OnLogNotify = [this](QObject *, TSqlCommands, const QString &Sql) { logged << Sql; };
    }
    void exec(const QString &sql) { ASSERT_GE(engine->ExecuteSimpleQuery(sql), 0) << sql.toStdString(); }
    QString value(const QString &sql) { return VariantToText(engine->GetValue(sql)); }
    std::unique_ptr<TAbstractTable> open(const QString &table, const QString &sort = QString(),
                                         TTableActivate option = taMoveFirst)
    {
        auto t = std::make_unique<TAbstractTable>();
        t->SetDbEngine(engine.get());
        t->SetDatabaseName(db);
        t->SetTableName(table);
        t->SetSort(sort);
        t->SetActivateOption(option);
        t->SetActive(true);
        return t;
    }
};

} // namespace

TEST(AbstractTable, UpdateWritesOnlyTheChangedColumn)
{
    TableFixture f(QStringLiteral("tbl40"));
    QStringList cols{QStringLiteral("id INT PRIMARY KEY")};
    QStringList vals{QStringLiteral("1")};
    for (int i = 1; i < 40; ++i) {
        cols << QStringLiteral("c%1 VARCHAR(20)").arg(i);
        vals << QStringLiteral("'v%1'").arg(i);
    }
    f.exec(QStringLiteral("CREATE TABLE wide (%1)").arg(cols.join(',')));
    f.exec(QStringLiteral("INSERT INTO wide VALUES (%1)").arg(vals.join(',')));
    auto t = f.open(QStringLiteral("wide"));
    ASSERT_TRUE(t->Active());
    ASSERT_EQ(t->FieldsCount(), 40);
    ASSERT_EQ(t->RecordNo(), 0);

    // The same text is no change and writes nothing.
    t->SetFieldValue(7, QStringLiteral("v7"));
    EXPECT_FALSE(t->Update());

    t->SetFieldValue(35, QStringLiteral("new35"));
    f.logged.clear();
    ASSERT_TRUE(t->Update());
    ASSERT_EQ(f.logged.size(), 1);
    const QString sql = f.logged.first();
    EXPECT_TRUE(sql.startsWith(QLatin1String("UPDATE wide SET c35='new35' WHERE id=1"))) << sql.toStdString();
    for (int i = 1; i < 40; ++i) {
        if (i == 35)
            continue;
        EXPECT_FALSE(sql.contains(QStringLiteral("c%1=").arg(i))) << i;
    }
    EXPECT_EQ(f.value(QStringLiteral("SELECT c35 FROM wide")), QStringLiteral("new35"));
    EXPECT_EQ(t->GetFieldValue(35).toString(), QStringLiteral("new35"));
}

TEST(AbstractTable, OnActivateFindsTheRowBuffersReady)
{
    // A handler of OnActivate may read and set fields at once: the per-column buffers of a
    // (re)opened table with more columns than before are sized by then.
    TableFixture f(QStringLiteral("tblact"));
    f.exec(QStringLiteral("CREATE TABLE narrow (id INT PRIMARY KEY)"));
    f.exec(QStringLiteral("CREATE TABLE broad (id INT PRIMARY KEY, a VARCHAR(10), b VARCHAR(10), c VARCHAR(10))"));
    f.exec(QStringLiteral("INSERT INTO broad VALUES (1,'x','y','z')"));
    auto t = f.open(QStringLiteral("narrow"), QString(), taDoNothing);
    ASSERT_TRUE(t->Active());
    QString seen;
    t->OnActivate = [&seen](QObject *Sender) {
        auto *tbl = static_cast<TAbstractTable *>(Sender);
        seen = tbl->GetFieldValue(3).toString();
        tbl->SetFieldValue(3, QStringLiteral("set"));
    };
    t->SetActive(false);
    t->SetTableName(QStringLiteral("broad"));
    t->SetActive(true);
    ASSERT_TRUE(t->Active());
    ASSERT_EQ(t->FieldsCount(), 4);
    EXPECT_EQ(seen, QString()); // no current record yet
    EXPECT_TRUE(t->IsFieldChanged(3));
    EXPECT_EQ(t->GetFieldValue(3).toString(), QStringLiteral("set"));
}

TEST(AbstractTable, NullIsWrittenAsSqlNullAndEqualValuesSaveFine)
{
    TableFixture f(QStringLiteral("tblnull"));
    f.exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, txt VARCHAR(20), d DATE, b BLOB, price DECIMAL(10,2))"));
    f.exec(QStringLiteral("INSERT INTO t VALUES (1, 'abc', '2024-01-02', 'xy', 1.50)"));
    auto t = f.open(QStringLiteral("t"));
    int errors = 0;
    t->OnError = [&](QObject *, int, const QString &, bool &) { ++errors; };
    t->SetFieldValue(1, QVariant());
    t->SetFieldValue(2, QVariant());
    t->SetFieldValue(3, QVariant());
    ASSERT_TRUE(t->Update());
    EXPECT_EQ(f.value(QStringLiteral("SELECT CONCAT(ISNULL(txt), ISNULL(d), ISNULL(b)) FROM t")), QStringLiteral("111"));

    // "1.5" differs from the loaded "1.50" as text only: a number column holds the same
    // value, so nothing changed and nothing is sent (an edit showing other decimals than
    // the column keeps is no change to ask about).
    t->SetFieldValue(4, QStringLiteral("1.5"));
    EXPECT_FALSE(t->IsFieldChanged(4));
    EXPECT_FALSE(t->DataModified());
    EXPECT_EQ(errors, 0);
    // A text column compares its text: "0.5" is not "0.50" there.
    t->SetFieldValue(1, QStringLiteral("0.50"));
    ASSERT_TRUE(t->Update());
    t->SetFieldValue(1, QStringLiteral("0.5"));
    EXPECT_TRUE(t->IsFieldChanged(1));
    t->Undo();

    // A row that is gone is a failure that reaches OnError; the edit stays to be
    // corrected or saved again.
    f.exec(QStringLiteral("DELETE FROM t"));
    t->SetFieldValue(4, QStringLiteral("2"));
    EXPECT_FALSE(t->Update());
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(t->DataModified());
    EXPECT_EQ(t->GetFieldValue(4).toString(), QStringLiteral("2"));
}

TEST(AbstractTable, DeleteMovesToTheNeighbouringRow)
{
    struct Case
    {
        int rows;
        qint64 deleteAt;
        qint64 expectRecord;
        int expectId;
    };
    // Deleting the first of three moves to the new last row, the second to the first; the
    // last remaining row becomes current even when its number did not change.
    const Case cases[] = {{3, 0, 1, 3}, {3, 1, 0, 1}, {2, 0, 0, 2}};
    for (const Case &c : cases) {
        TableFixture f(QStringLiteral("tbldel"));
        f.exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, n VARCHAR(5))"));
        for (int i = 1; i <= c.rows; ++i)
            f.exec(QStringLiteral("INSERT INTO t VALUES (%1, 'r%1')").arg(i));
        auto t = f.open(QStringLiteral("t"), QStringLiteral("id"));
        ASSERT_TRUE(t->MoveTo(c.deleteAt) || c.deleteAt == 0);
        int moved = 0;
        t->RecordMoved = [&](QObject *) { ++moved; };
        ASSERT_TRUE(t->Delete());
        EXPECT_EQ(t->RowCount(), c.rows - 1);
        EXPECT_EQ(t->RecordNo(), c.expectRecord) << c.rows << "/" << c.deleteAt;
        EXPECT_EQ(t->GetFieldValue(0).toInt(), c.expectId);
        EXPECT_EQ(moved, 1);
    }
}

TEST(AbstractTable, AKeyFieldOutsideTheColumnsWritesNothing)
{
    TableFixture f(QStringLiteral("tblkey"));
    f.exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, n VARCHAR(5))"));
    f.exec(QStringLiteral("INSERT INTO t VALUES (1, 'a')"));
    auto t = f.open(QStringLiteral("t"));
    ASSERT_EQ(t->RecordNo(), 0);
    t->SetKeyField(7);
    t->SetFieldValue(1, QStringLiteral("b"));
    f.logged.clear();
    EXPECT_FALSE(t->Update());
    EXPECT_FALSE(t->Delete());
    EXPECT_TRUE(f.logged.isEmpty());
    EXPECT_EQ(f.value(QStringLiteral("SELECT CONCAT(COUNT(*), MAX(n)) FROM t")), QStringLiteral("1a"));
}

TEST(AbstractTable, AppendCancelledKeepsTheRecordAndSavedAppendMovesToTheNewRow)
{
    TableFixture f(QStringLiteral("tblapp"));
    f.exec(QStringLiteral("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, n VARCHAR(10) DEFAULT 'dflt')"));
    f.exec(QStringLiteral("INSERT INTO t (n) VALUES ('a'), ('b')"));
    auto t = f.open(QStringLiteral("t"));
    t->SetFieldsFlags(QStringLiteral("1,0"));
    ASSERT_TRUE(t->Next());

    bool allow = false;
    t->OnAppend = [&](QObject *, bool &Cancel) { Cancel = !allow; };
    EXPECT_FALSE(t->Append());
    EXPECT_EQ(t->RecordNo(), 1);
    EXPECT_EQ(t->TableState(), tsNormal);
    EXPECT_EQ(t->GetFieldValue(1).toString(), QStringLiteral("b"));

    allow = true;
    ASSERT_TRUE(t->Append());
    EXPECT_EQ(t->TableState(), tsAddNew);
    EXPECT_EQ(t->GetFieldValue(1).toString(), QStringLiteral("dflt"));
    t->SetFieldValue(1, QStringLiteral("c"));
    ASSERT_TRUE(t->Update());
    EXPECT_EQ(t->TableState(), tsNormal);
    EXPECT_EQ(t->RowCount(), 3);
    EXPECT_EQ(t->RecordNo(), 2);
    EXPECT_EQ(t->GetFieldValue(0).toInt(), 3); // the saved row, with the key the server gave
    EXPECT_EQ(t->GetFieldValue(1).toString(), QStringLiteral("c"));
}

// A new row comes back with its insert, as the server keeps it (its default and its key), in
// one statement; a refused one leaves the server's error for the window to name; a view with
// a filter reads its new row by its key.
TEST(AbstractTable, AppendedRowComesBackWithItsInsertAndARefusedOneKeepsTheServersError)
{
    TableFixture f(QStringLiteral("tblret"));
    f.exec(QStringLiteral("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, code INT NOT NULL UNIQUE, "
                          "n VARCHAR(10) NOT NULL DEFAULT 'dflt')"));
    f.exec(QStringLiteral("INSERT INTO t (code, n) VALUES (1, 'a')"));
    // Statements sent, the one that asks included.
    const auto questions = [&f] {
        return VarToInt64(f.engine->GetValue(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"), 1), 0);
    };
    int code = 1;
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered);
        auto t = f.open(QStringLiteral("t"));
        if (filtered) {
            t->SetFilter(QStringLiteral("code > 0"));
            t->Refresh();
        }
        t->SetFieldsFlags(QStringLiteral("1,0,0"));
        // The second row of the view shows what the first one's save left behind.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(t->Append());
            t->SetFieldValue(1, ++code);
            const qint64 before = questions();
            ASSERT_TRUE(t->Update());
            if (i == 1) {
                EXPECT_EQ(questions() - before - 1, filtered ? 2 : 1);
            }
            EXPECT_EQ(t->GetFieldValue(2).toString(), QStringLiteral("dflt"));
            EXPECT_EQ(t->GetFieldValue(0).toString(), f.value(QStringLiteral("SELECT id FROM t WHERE code=%1").arg(code)));
        }
        ASSERT_TRUE(t->Append());
        t->SetFieldValue(1, 1);
        EXPECT_FALSE(t->Update());
        EXPECT_EQ(f.engine->ErrorNo(), 1062);
        t->Undo();
    }
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("5"));
}

// A customer-like master row edited through a table view: a text longer than its column
// is refused with the field and its limit, before anything is written; one at the limit
// (characters, not UTF-16 units or bytes) is saved as typed.
TEST(AbstractTable, TextsLongerThanTheirColumnAreRefusedNotCut)
{
    TableFixture f(QStringLiteral("tbllen"));
    f.exec(QStringLiteral("CREATE TABLE cust (CustId INT AUTO_INCREMENT PRIMARY KEY, CustCode VARCHAR(10), CustNameA "
                          "VARCHAR(20), Phone CHAR(8), Notes TINYTEXT) DEFAULT CHARSET=utf8mb4"));
    f.exec(QStringLiteral("INSERT INTO cust (CustCode, CustNameA) VALUES ('C1', 'عميل')"));
    auto t = f.open(QStringLiteral("cust"));
    QStringList errors;
    t->OnError = [&](QObject *, int, const QString &Msg, bool &) { errors << Msg; };
    const QString ar = QStringLiteral("عميل");
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    struct Case
    {
        const char *name;
        int field;
        QString text;
        QString error; // empty: saved as typed
    };
    const Case cases[] = {
        {"code one over", 1, QStringLiteral("C123456789X"), QStringLiteral("The field CustCode takes at most 10 characters")},
        {"Arabic name one over", 2, ar.repeated(5) + QStringLiteral("x"),
         QStringLiteral("The field CustNameA takes at most 20 characters")},
        {"phone over a CHAR", 3, QStringLiteral("055123456"), QStringLiteral("The field Phone takes at most 8 characters")},
        {"TINYTEXT counts bytes", 4, ar.repeated(32), QStringLiteral("The field Notes takes at most 127 characters")},
        {"Arabic name at the limit", 2, ar.repeated(5), QString()},
        {"characters outside the basic plane count once", 1, emoji.repeated(10), QString()},
    };
    for (bool append : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (append ? " (new row)" : " (stored row)"));
            errors.clear();
            // A stored row: the first one, current all along.
            if (append) {
                ASSERT_TRUE(t->Append());
            }
            t->SetFieldValue(c.field, c.text);
            const bool saved = t->Update();
            EXPECT_EQ(saved, c.error.isEmpty());
            EXPECT_EQ(errors.value(0), c.error);
            if (saved) {
                EXPECT_EQ(f.value(QStringLiteral("SELECT %1 FROM cust WHERE CustId=%2")
                                      .arg(t->GetFieldName(c.field), t->GetFieldValue(0).toString())),
                          c.text);
            } else {
                t->Undo();
            }
        }
    }
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM cust")), QStringLiteral("3"));
    EXPECT_EQ(f.value(QStringLiteral("SELECT MAX(CHAR_LENGTH(CustCode)) FROM cust")), QStringLiteral("10"));
}

TEST(AbstractTable, FindGivesThePositionInSortOrder)
{
    TableFixture f(QStringLiteral("tblfind"));
    f.exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, n VARCHAR(5), grp INT)"));
    f.exec(QStringLiteral("INSERT INTO t VALUES (1,'d',1),(2,'b',1),(3,'a',1),(4,'c',1),(5,'e',2)"));
    auto t = f.open(QStringLiteral("t"), QStringLiteral("n"));
    t->SetFilter(QStringLiteral("grp=1"));
    t->Refresh();
    // In the order a, b, c, d the third row is c (id 4).
    EXPECT_EQ(f.engine->TableFindCond(t.get(), QStringLiteral("n='c'")), 2);
    EXPECT_EQ(t->Find(1, QStringLiteral("c")), 2);
    EXPECT_EQ(t->FindKey(1), 3);
    EXPECT_EQ(t->Find(1, QStringLiteral("e")), -1); // filtered out
    ASSERT_TRUE(t->MoveTo(t->FindKey(4)));
    EXPECT_EQ(t->GetFieldValue(1).toString(), QStringLiteral("c"));

    auto unsorted = f.open(QStringLiteral("t"));
    EXPECT_EQ(unsorted->FindKey(5), 4); // binary search by key without a sort
}

TEST(AbstractQuery, DataSourcesFollowTheQuery)
{
    TableFixture f(QStringLiteral("qds"));
    f.exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, n VARCHAR(5))"));
    f.exec(QStringLiteral("INSERT INTO t VALUES (1,'a'),(2,'b')"));

    TRecordingSource src;
    src.SetEnabled(true);
    EXPECT_FALSE(src.Enabled()); // no query: stays disabled, tells nothing
    EXPECT_TRUE(src.Seen.empty());

    TAbstractQuery q;
    q.SetDbEngine(f.engine.get());
    q.SetTableName(QStringLiteral("t"));
    EXPECT_EQ(q.SQL(), QStringLiteral("SELECT * FROM t"));
    q.SetActive(true);
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(q.GetFieldValue(1).toString(), QStringLiteral("a"));

    TRecordingSource other;
    other.SetRecordSet(&q);
    other.SetEnabled(true);
    ASSERT_TRUE(other.Enabled());
    other.Seen.clear();
    TAbstractQuery q2;
    q2.SetDbEngine(f.engine.get());
    q2.SetSql(QStringLiteral("SELECT 1"));
    q2.SetActive(true);
    other.SetRecordSet(&q2); // leaving one active query for another re-enables it
    EXPECT_TRUE(other.Enabled());
    ASSERT_EQ(other.Seen.size(), 2u);
    EXPECT_EQ(other.Seen[0].first, dsDeActivate);
    EXPECT_EQ(other.Seen[1].first, dsActivate);

    src.SetRecordSet(&q);
    src.SetEnabled(true);
    ASSERT_TRUE(q.Last());
    EXPECT_EQ(src.Seen.back(), std::make_pair(dsMoved, qint64(1)));
    EXPECT_TRUE(q.Eof());

    // The engine going away deactivates the query and tells its sources.
    f.engine->SetConnected(false);
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(src.Seen.back().first, dsDeActivate);
}

namespace {
// The values of the columns Cols of the view's rows in its order ("|" between them, "/"
// between rows), read without moving the table. Rows of equal sort values may come in any
// order from the server, so views are compared by these.
QString viewKeys(TAbstractTable &t, const std::vector<int> &Cols)
{
    QStringList rows;
    for (qint64 r = 0; r < t.RowCount(); ++r) {
        QStringList cells;
        for (int c : Cols)
            cells << VariantToText(t.RowFieldValue(r, c));
        rows << cells.join('|');
    }
    return rows.join('/');
}

QString serverKeys(TableFixture &f, const QString &sql)
{
    QStringList rows;
    auto rs = f.engine->CreateRecordSet(f.db, sql);
    for (qint64 r = 0; rs && r < rs->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs->FieldsCount(); ++c)
            cells << VariantToText(rs->GetValue(r, c));
        rows << cells.join('|');
    }
    return rows.join('/');
}

// Rows the server has sent on the connection so far.
qint64 rowsSent(TableFixture &f)
{
    return VarToInt64(f.engine->GetValue(QStringLiteral("SHOW SESSION STATUS LIKE 'Rows_sent'"), 1), 0);
}
} // namespace

TEST(AbstractTable, SavedRowsLandAtTheirSortedPlaceWithoutReadingTheViewAgain)
{
    TableFixture f(QStringLiteral("tblsort"));
    f.exec(QStringLiteral("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(30), price DECIMAL(10,2), "
                          "grp INT)"));
    QStringList rows;
    const QStringList names{"beta", "Alpha", "gamma", "دال", "epsilon", "Zeta", "باء", "delta", "alpha2", "Eta"};
    for (int i = 0; i < 200; ++i)
        rows << QStringLiteral("('%1 %2', %3, %4)").arg(names[i % names.size()]).arg(i).arg((i * 37) % 101 - 50).arg(i % 2);
    f.exec(QStringLiteral("INSERT INTO t (name, price, grp) VALUES ") + rows.join(','));

    struct Case
    {
        const char *sort;
        std::vector<int> cols; // the sort columns
        const char *filter;
        const char *name;
        const char *price;
    };
    // Text without regard to case, Arabic after Latin, numbers as numbers (negative ones,
    // more digits), descending orders, two keys, a filter.
    const Case cases[] = {
        {"name", {1}, "", "delta 5x", "1"},
        {"name", {1}, "", "ALPHA 0", "2"},
        {"name", {1}, "", "جيم", "3"},
        {"price", {2}, "", "new", "-7.5"},
        {"price DESC, name", {2, 1}, "", "mid", "12.00"},
        {"price DESC, name", {2, 1}, "", "big", "1000"},
        {"grp, name DESC", {3, 1}, "grp=1", "gamma 3", "0"},
    };
    const QString columns[] = {"id", "name", "price", "grp"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sort);
        SCOPED_TRACE(c.name);
        auto t = f.open(QStringLiteral("t"), QString::fromUtf8(c.sort));
        t->SetFilter(QString::fromUtf8(c.filter));
        t->Refresh();
        t->SetFieldsFlags(QStringLiteral("1,0,0,0"));
        ASSERT_TRUE(t->Append());
        t->SetFieldValue(1, QString::fromUtf8(c.name));
        t->SetFieldValue(2, QString::fromUtf8(c.price));
        t->SetFieldValue(3, 1);
        const qint64 before = rowsSent(f);
        ASSERT_TRUE(t->Update());
        EXPECT_LE(rowsSent(f) - before, 3) << "the view's rows were read again";
        // The new row is current, at the place the server's own order gives it.
        QStringList select;
        for (int col : c.cols)
            select << columns[col];
        const QString sql = QStringLiteral("SELECT %1 FROM t%2 ORDER BY %3")
                                .arg(select.join(','), *c.filter ? QStringLiteral(" WHERE ") + c.filter : QString(),
                                     QString::fromUtf8(c.sort));
        EXPECT_EQ(viewKeys(*t, c.cols), serverKeys(f, sql));
        EXPECT_EQ(t->GetFieldValue(1).toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(VariantToText(t->RowFieldValue(t->RecordNo(), 1)), QString::fromUtf8(c.name));
        // A find in sort order gives the position of the row (or of one equal to it).
        const qint64 found = t->FindKey(t->GetFieldValue(0).toInt());
        ASSERT_GE(found, 0);
        for (int col : c.cols)
            EXPECT_EQ(VariantToText(t->RowFieldValue(found, col)), VariantToText(t->RowFieldValue(t->RecordNo(), col)));
    }
}

TEST(AbstractTable, UpdatedRowsMoveToTheirSortedPlaceAndStayCurrent)
{
    TableFixture f(QStringLiteral("tblupd"));
    f.exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(30), memo VARCHAR(30))"));
    f.exec(QStringLiteral("INSERT INTO t VALUES (1,'a','x'),(2,'b','x'),(3,'c','x'),(4,'c','x'),(5,'d','x'),"
                          "(6,'e','x')"));
    auto t = f.open(QStringLiteral("t"), QStringLiteral("name"));
    struct Case
    {
        int id;
        int col;
        const char *value;
        const char *names; // the names in the view's order afterwards
    };
    const Case cases[] = {
        {3, 2, "y", "a|b|c|c|d|e"},  // not a sort column: stays among its equals
        {2, 1, "z", "a|c|c|d|e|z"},  // to the end
        {6, 1, "A", "a|A|c|c|d|z"},  // upper case sorts with the lower
        {5, 1, "c", "a|A|c|c|c|z"},  // equal to its neighbours
        {1, 1, "cc", "A|c|c|c|cc|z"},
        {2, 1, "B", "A|B|c|c|c|cc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const qint64 at = t->FindKey(c.id);
        ASSERT_GE(at, 0);
        t->MoveTo(at);
        ASSERT_EQ(t->GetFieldValue(0).toInt(), c.id);
        t->SetFieldValue(c.col, QString::fromUtf8(c.value));
        const qint64 before = rowsSent(f);
        ASSERT_TRUE(t->Update());
        EXPECT_LE(rowsSent(f) - before, 3);
        EXPECT_EQ(viewKeys(*t, {1}), QString::fromLatin1(c.names).replace('|', '/'));
        EXPECT_EQ(t->GetFieldValue(0).toInt(), c.id); // the saved record stays current
        EXPECT_EQ(t->GetFieldValue(c.col).toString(), QString::fromUtf8(c.value));
        EXPECT_EQ(VariantToText(t->RowFieldValue(t->RecordNo(), 0)), QString::number(c.id));
    }
    // A full read gives the same view.
    t->Refresh();
    EXPECT_EQ(viewKeys(*t, {1}), QStringLiteral("A/B/c/c/c/cc"));
}

TEST(AbstractQuery, ZeroDatesReadBlankAndOnGetValueSeesEveryCell)
{
    TableFixture f(QStringLiteral("qzd"));
    f.exec(QStringLiteral("SET SESSION sql_mode = ''"));
    f.exec(QStringLiteral("CREATE TABLE z (id INT PRIMARY KEY, d DATE, n VARCHAR(5))"));
    f.exec(QStringLiteral("INSERT INTO z VALUES (1, '0000-00-00', 'a'), (2, '2024-05-01', NULL), (3, NULL, 'c')"));
    TAbstractQuery q;
    q.SetDbEngine(f.engine.get());
    q.SetSql(QStringLiteral("SELECT id, d, n FROM z ORDER BY id"));
    q.SetActive(true);
    ASSERT_TRUE(q.Active());
    std::vector<QStringList> rows;
    if (q.First()) {
        do {
            QStringList row;
            for (int c = 0; c < q.FieldsCount(); ++c) {
                const QVariant v = q.GetFieldValue(c);
                row << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
            }
            rows.push_back(row);
        } while (q.Next());
    }
    const std::vector<QStringList> want = {{QStringLiteral("1"), QString(), QStringLiteral("a")},
                                           {QStringLiteral("2"), QStringLiteral("2024-05-01"), QStringLiteral("<null>")},
                                           {QStringLiteral("3"), QStringLiteral("<null>"), QStringLiteral("c")}};
    EXPECT_EQ(rows, want);

    // A handler may change any value read, dates and NULLs among them.
    std::vector<int> seen;
    q.OnGetValue = [&seen](QObject *, int Index, QVariant &Value) {
        seen.push_back(Index);
        if (!Value.isValid() || Value.toString().isEmpty())
            Value = QStringLiteral("-");
    };
    ASSERT_TRUE(q.First());
    EXPECT_EQ(q.GetFieldValue(1).toString(), QStringLiteral("-"));
    EXPECT_EQ(q.GetFieldValue(2).toString(), QStringLiteral("a"));
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.GetFieldValue(2).toString(), QStringLiteral("-"));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
}
