/*
 * Exercises record sets against a real MySQL test engine, and the in-memory set, row index and
 * cell text decoding on their own. The fixture fills a small table, and its tests query it through
 * the engine, then check rows, cells, field descriptions, sums and ownership. A query result
 * starts on its first row, and cell reads without a row argument use the current row, so many
 * tests move first. The plain tests need no server and compare the code with a simple reference,
 * such as a flat vector or QString::fromUtf8.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/db/AbstractQuery.h"
#include "foundation/db/MemoryRecordSet.h"
#include "foundation/db/RecordSetMySql.h"
#include "foundation/db/RowIndex.h"
#include "foundation/Errors.h"
#include "foundation/Money.h"
#include "support/TestDbEngine.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and the
// three rows below. Row 0 has all cells filled, row 1 is NULL apart from id and amount, and row 2
// mixes a negative amount, NULLs and empty texts.
class ServerRecordSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = testdb::connectEngine(QStringLiteral("rset"));
        // CREATE TABLE has no IF NOT EXISTS, so the database behind the engine must not hold a
        // table r yet. ASSERT stops the set-up here, as nothing later can work without the table.
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral(
                      "CREATE TABLE r (id INT PRIMARY KEY, big BIGINT, amount DECIMAL(12,4), name VARCHAR(30), "
                      "d DATE, dt DATETIME, tm TIME, pic BLOB, memo TEXT, fl DOUBLE)")),
                  0);
        // ExecuteSimpleQuery gives the number of rows affected: 3 for this insert, and 0 for the
        // CREATE TABLE before it.
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral(
                      "INSERT INTO r VALUES (1, 9000000000, 10.5, 'a', '2024-01-31', '2024-01-31 10:00:00', '10:00:00', "
                      "0x00FF10, 'm', 1.25), (2, NULL, 2.25, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                      "(3, 5, -1, 'c', NULL, NULL, NULL, '', '', 0)")),
                  3);
    }
    // Freed with the fixture, after a test's local sets are gone; MemoryCopyKeepsTypesAndValues
    // frees it earlier on purpose.
    std::unique_ptr<TEngineMySql> db;
};

// Stands in for a query that holds a set: it notes when it was told of the disconnect and then
// gives up its set.
struct Owner : IRecordSetOwner
{
    // Not owned; both owners in the disconnect test point to one vector, so the ids in it show who
    // was told first.
    std::vector<int> *order;
    int id;
    std::unique_ptr<TAbstractRecordSet> set;
    void EngineDisconnected() override
    {
        order->push_back(id);
        // The set leaves the engine's list during the engine's own round of calls, so that round
        // has to cope with the list shrinking under it.
        set.reset(); // a query frees its set when the engine goes
    }
};

} // namespace

TEST_F(ServerRecordSet, CellsAreTextAndNullIsInvalid)
{
    auto rs = db->CreateRecordSet(QString(), QStringLiteral("SELECT * FROM r ORDER BY id"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RowCount(), 3);
    EXPECT_EQ(rs->FieldsCount(), 10);
    EXPECT_EQ(rs->RecordNo(), 0);
    // A BIGINT arrives as its text, not as a number, so the variant compared with must hold a
    // string.
    EXPECT_EQ(rs->GetFieldValue(1), QVariant(QStringLiteral("9000000000")));
    // DECIMAL(12,4) has four decimals, so the inserted 10.5 comes back as 10.5000.
    EXPECT_EQ(rs->GetFieldValue(2).toString(), QStringLiteral("10.5000"));
    // The blob starts with a zero byte, so the length 3 is given explicitly; without it QByteArray
    // would stop at once and be empty.
    EXPECT_EQ(rs->GetFieldValue(7).toByteArray(), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(rs->GetRawDataLength(7), 3);
    QBuffer raw;
    raw.open(QIODevice::WriteOnly);
    EXPECT_TRUE(rs->GetRawData(7, &raw));
    EXPECT_EQ(raw.data(), QByteArray("\x00\xff\x10", 3));

    // Row 1 is id 2, where column 2 (amount 2.25) is the one cell after the id that is not NULL,
    // hence the skip in the loop.
    ASSERT_TRUE(rs->MoveTo(1));
    for (int c = 1; c < 10; ++c) {
        if (c != 2) {
            EXPECT_FALSE(rs->GetFieldValue(c).isValid()) << c;
        }
    }
    // GetValue with a row number moves the set to that row and leaves it there, as the RecordNo
    // check after it shows.
    EXPECT_EQ(rs->GetValue(2, 3).toString(), QStringLiteral("c"));
    EXPECT_EQ(rs->RecordNo(), 2);
    // Rows are 0 to 2 and columns 0 to 9, so row 3 and column 10 are each one past the end: they
    // give an invalid variant, the same answer as NULL. MoveTo reports a bad row by returning
    // false.
    EXPECT_FALSE(rs->GetValue(3, 0).isValid());
    EXPECT_FALSE(rs->GetFieldValue(10).isValid());
    EXPECT_FALSE(rs->MoveTo(-1));
    QVariant last;
    // Both forms read the last row, id 3: one gives the cell as a variant, the other as a double,
    // here -1 from the amount.
    rs->LastColValue(3, last);
    EXPECT_EQ(last.toString(), QStringLiteral("c"));
    EXPECT_EQ(rs->LastColValue(2), -1.0);
}

// The number readers that skip the variant give what the variant's text gives, or step
// aside for it: one column a text, each row read both ways.
TEST_F(ServerRecordSet, NumbersReadFromTheBytesEqualTheVariantsNumbers)
{
    // The list mixes plain numbers with leading zeros, signs, blanks, exponents, missing digits,
    // too many digits and words, so that both the fast path and the step aside are met.
    const QStringList texts = {
        QStringLiteral("0"), QStringLiteral("42"), QStringLiteral("-42"), QStringLiteral("007"),
        QStringLiteral("-0"), QStringLiteral("123456789012345678"), QStringLiteral("1234567890123456789"),
        QStringLiteral("99999999999999999999"), QStringLiteral("12.5"), QStringLiteral("12.5000"),
        QStringLiteral("-0.0001"), QStringLiteral("12.34567"), QStringLiteral("12."), QStringLiteral(".5"),
        QStringLiteral("12345678901234.9999"), QStringLiteral("123456789012345.1"), QStringLiteral("1e3"),
        QStringLiteral("1.25e-2"), QStringLiteral("+5"), QStringLiteral(" 5"), QStringLiteral("5 "),
        QStringLiteral("-"), QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("1e400"),
        QStringLiteral("0.1"), QStringLiteral("2.675"), QStringLiteral("inf")};
    // Each text is quoted in the SQL, so the server returns its characters as they are; unquoted,
    // 007 would come back as 7.
    QStringList selects;
    for (const QString &t : texts)
        selects << QStringLiteral("SELECT '%1'").arg(t);
    // A NULL reads as empty text below, which does not parse, so a fast reader that accepted it
    // would fail the ok check.
    selects << QStringLiteral("SELECT NULL");
    // The union has no ORDER BY and needs none, since each row is checked against the text read
    // from that same row.
    auto rs = db->CreateRecordSet(QString(), selects.join(QStringLiteral(" UNION ALL ")));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RowCount(), texts.size() + 1);
    int fastInts = 0, fastAmounts = 0, fastDoubles = 0;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        ASSERT_TRUE(rs->MoveTo(r));
        const QString text = rs->GetFieldValue(0).toString();
        SCOPED_TRACE(text.toStdString());
        // No text in the list has the value -7, so finding it unchanged proves that a reader
        // returning false wrote nothing to its output.
        qint64 i = -7;
        if (rs->RawInt(0, i)) {
            ++fastInts;
            bool ok = false;
            EXPECT_EQ(i, text.toLongLong(&ok));
            EXPECT_TRUE(ok);
        } else {
            EXPECT_EQ(i, -7);
        }
        qint64 a = -7;
        if (rs->RawAmount(0, a)) {
            ++fastAmounts;
            bool ok = false;
            // Amounts are compared as the raw integers inside Money, so no floating-point rounding
            // can hide a difference.
            EXPECT_EQ(a, Money::fromString(text, &ok).raw());
            EXPECT_TRUE(ok);
        } else {
            EXPECT_EQ(a, -7);
        }
        double d = -7;
        if (rs->RawDouble(0, d)) {
            ++fastDoubles;
            bool ok = false;
            EXPECT_EQ(d, text.toDouble(&ok));
            EXPECT_TRUE(ok);
        } else {
            EXPECT_EQ(d, -7);
        }
    }
    // Plain numbers are read fast; the odd texts above go to the variant.
    EXPECT_EQ(fastInts, 6);
    EXPECT_EQ(fastAmounts, 12);
    EXPECT_EQ(fastDoubles, 20);
    // A set without bytes (made in memory) always steps aside.
    TMemoryRecordSet mem;
    mem.SetFieldsCount(1);
    mem.SetRowCount(1);
    mem.SetValue(0, 0, QStringLiteral("5"));
    ASSERT_TRUE(mem.MoveTo(0));
    qint64 i = 0;
    // The cell holds 5, which would parse well; the refusal comes from the kind of set, not from
    // the value.
    EXPECT_FALSE(mem.RawInt(0, i));
}

TEST_F(ServerRecordSet, ColumnDescriptionsFollowTheServerTypes)
{
    auto rs = db->CreateRecordSet(QString(), QStringLiteral("SELECT * FROM r"));
    ASSERT_TRUE(rs);
    // Listed in the column order of the table. Numbers get a bare %S and texts and dates a quoted
    // one, but the BIGINT is quoted too. TEXT counts as a string while BLOB is binary with the
    // format *.
    const struct
    {
        TMyFieldType type;
        const char *format;
    } expected[] = {{ftInteger, "%S"}, {ftInt64, "'%S'"},   {ftNumeric, "%S"},   {ftString, "'%S'"}, {ftDate, "'%S'"},
                    {ftDateTime, "'%S'"}, {ftTime, "'%S'"}, {ftBinary, "*"}, {ftString, "'%S'"}, {ftNumeric, "%S"}};
    for (int c = 0; c < 10; ++c) {
        const TFieldInfo fi = db->GetFieldData(rs.get(), c);
        EXPECT_EQ(fi.fType, expected[c].type) << c;
        EXPECT_EQ(fi.fFormat, QString::fromLatin1(expected[c].format)) << c;
    }
    EXPECT_EQ(db->GetFieldData(rs.get(), 3).fName, QStringLiteral("name"));
    // The longest name in the result has one character, so the length follows the data and not the
    // declared VARCHAR(30).
    EXPECT_EQ(db->GetFieldData(rs.get(), 3).fMaxLen, 1);
    // A column past the end gives a field description with an empty name.
    EXPECT_EQ(db->GetFieldData(rs.get(), 99).fName, QString());
    // id, big, amount and fl are numeric; dates, texts and blobs are not.
    EXPECT_EQ(rs->GetNumericFields(), 1 + 2 + 4 + 512);
}

TEST_F(ServerRecordSet, NumericFlagsCoverOnlyTheFirst63Columns)
{
    QString cols;
    // Builds "0 AS c0,1 AS c1" and so on up to c69, every column a number; the comma is left out
    // before the first.
    for (int i = 0; i < 70; ++i)
        cols += QStringLiteral("%1%2 AS c%2").arg(i ? QStringLiteral(",") : QString()).arg(i);
    auto rs = db->CreateRecordSet(QString(), QStringLiteral("SELECT ") + cols);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->FieldsCount(), 70);
    // Seventy numeric columns give the full mask and nothing more, so the columns after the 63rd
    // cannot be told from it. Code that needs them has to ask in another way.
    EXPECT_EQ(rs->GetNumericFields(), TFlagsArray::AllFlags);
}

TEST_F(ServerRecordSet, SumsOfColumns)
{
    auto rs = db->CreateRecordSet(QString(), QStringLiteral("SELECT id, amount, name FROM r"));
    ASSERT_TRUE(rs);
    // The amounts are 10.5 + 2.25 - 1 = 11.75. Column 2 is text and sums to 0.
    EXPECT_DOUBLE_EQ(rs->SumCol(1), 11.75);
    EXPECT_EQ(rs->SumCol(2), 0);
    std::vector<double> sums;
    // Flags of 0 mean every numeric column: the ids give 1 + 2 + 3 = 6, and the text column still
    // has its place in the result, as 0.
    ASSERT_TRUE(rs->SumCols(sums, 0));
    EXPECT_EQ(sums, (std::vector<double>{6, 11.75, 0}));
    // The flag value 2 is bit 1, so only amount is summed; id is numeric but not asked for and
    // gives 0, where it gave 6 before.
    ASSERT_TRUE(db->SumRecordSetCols(rs.get(), sums, 2));
    EXPECT_EQ(sums, (std::vector<double>{0, 11.75, 0}));

    // Statements whose last "select" is not the outer one (a sub-query in the list, a
    // union) and exact decimals: the rows held are summed, the current row stays.
    struct Case
    {
        // The expected sums are compared exactly. The sub-query counts 1, 2 and 3 rows, so 6. The
        // amounts 0.1, 0.2 and -0.3 must give exactly 0, while adding them as doubles leaves about
        // 5.6e-17. The last case adds 0.0001 to ...12.3456 for ...12.3457, and 0.001 + 0.002 for
        // 0.003.
        const char *Sql;
        std::vector<double> Sums;
    } cases[] = {
        {"SELECT id, amount, (SELECT COUNT(*) FROM r AS x WHERE x.id <= r.id) AS n FROM r", {6, 11.75, 6}},
        {"SELECT 0.1 AS a UNION ALL SELECT 0.2 UNION ALL SELECT -0.3", {0}},
        {"SELECT CAST('123456789012.3456' AS DECIMAL(19,4)) AS a, 1e-3 AS b UNION ALL SELECT 0.0001, 2e-3",
         {123456789012.3457, 0.003}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sql);
        auto set = db->CreateRecordSet(QString(), QString::fromLatin1(c.Sql));
        ASSERT_TRUE(set);
        // Stands on a row other than the first, so a sum that walked the rows without coming back
        // would show in RecordNo below.
        ASSERT_TRUE(set->MoveTo(1));
        // The vector is reused from case to case, so SumCols must resize and refill it: it goes
        // from three sums to one and then to two.
        ASSERT_TRUE(set->SumCols(sums, 0)) << db->ErrorMsg().toStdString();
        EXPECT_EQ(sums, c.Sums);
        EXPECT_EQ(set->RecordNo(), 1);
    }
}

TEST_F(ServerRecordSet, ForwardOnlySetsReadEachRowOnce)
{
    // The third argument of CreateRecordSet asks for forward-only reading, which must behave alike
    // with multi-statements on and off.
    for (bool multi : {true, false}) {
        db->SetMltiStatements(multi);
        auto rs = db->CreateRecordSet(QString(), QStringLiteral("SELECT id FROM r ORDER BY id"), true);
        ASSERT_TRUE(rs);
        QStringList ids;
        for (qint64 r = 0; r < rs->RowCount(); ++r) {
            // Moves only when the set is not on row r already, as each row can be reached just
            // once; the first row needs no move.
            if (rs->RecordNo() != r && !rs->MoveTo(r))
                break;
            ids << rs->GetFieldValue(0).toString();
        }
        EXPECT_EQ(ids, (QStringList{"1", "2", "3"})) << multi;
        // The row count still holds after the walk has used up the rows.
        EXPECT_EQ(rs->RowCount(), 3);
        // The set stands on row 2 here, and a forward-only set does not go back to row 0, so the
        // cell is invalid.
        EXPECT_FALSE(rs->GetValue(0, 0).isValid()); // no way back
    }
}

TEST_F(ServerRecordSet, FailedQueryReportsAndGivesNoSet)
{
    int reported = 0;
    // Counts the reports; each failing call must report exactly once.
    db->OnError = [&](QObject *, int, const QString &, bool &) { ++reported; };
    EXPECT_FALSE(db->CreateRecordSet(QString(), QStringLiteral("SELECT nope FROM r")));
    // The first statement succeeds and the second fails; the call still has to give no set and one
    // report.
    EXPECT_FALSE(db->CreateRecordSet(QString(), QStringLiteral("SELECT 1; SELECT nope FROM r")));
    EXPECT_EQ(reported, 2);
    // Made after the count was checked, so this failure is tested only for giving no set.
    EXPECT_FALSE(db->CreateMemRecordSet(QString(), QStringLiteral("SELECT nope")));
    // A statement without a result gives an empty set, not a crash.
    auto rs = db->CreateRecordSet(QString(), QStringLiteral("DO 1"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->FieldsCount(), 0);
    EXPECT_EQ(rs->RowCount(), 0);
}

TEST_F(ServerRecordSet, DisconnectTellsOwnersNewestFirstAndSetsLeaveTheList)
{
    // Declared before the owners, so it outlives them and their pointers to it stay valid.
    std::vector<int> order;
    Owner a, b;
    a.order = b.order = &order;
    a.id = 1;
    b.id = 2;
    a.set = db->CreateRecordSet(QString(), QStringLiteral("SELECT 1"));
    b.set = db->CreateRecordSet(QString(), QStringLiteral("SELECT 2"));
    a.set->SetOwner(&a);
    b.set->SetOwner(&b);
    {
        // The loose set has no owner. It is counted while it lives and leaves the engine's list
        // when the block ends, taking the count from 3 to 2.
        auto loose = db->CreateRecordSet(QString(), QStringLiteral("SELECT 3"));
        EXPECT_EQ(db->RecordSetCount(), 3);
    }
    EXPECT_EQ(db->RecordSetCount(), 2);
    int changes = 0;
    db->StateChange = [&](QObject *) { ++changes; };
    // Calls EngineDisconnected on the owner of the newer set (id 2), then on the older one (id 1).
    // Each frees its set, so the list is empty afterwards, and StateChange comes once for the
    // whole disconnect.
    db->DisConnect();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_EQ(db->RecordSetCount(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(db->Connected());
}

TEST_F(ServerRecordSet, MemoryCopyKeepsTypesAndValues)
{
    auto mem = db->CreateMemRecordSet(QString(), QStringLiteral("SELECT id, big, amount, name, pic FROM r ORDER BY id"));
    ASSERT_TRUE(mem);
    EXPECT_EQ(mem->RowCount(), 3);
    // A memory copy starts before its first row, while a set straight from the server starts on
    // row 0; read cells by row number or move first.
    EXPECT_EQ(mem->RecordNo(), -1);
    EXPECT_EQ(mem->GetFieldType(0), ftInteger);
    // The copy turns INT into an integer and DECIMAL into a double, but keeps BIGINT as text.
    EXPECT_EQ(mem->GetValue(0, 0), QVariant(1));
    EXPECT_EQ(mem->GetValue(0, 1), QVariant(QStringLiteral("9000000000")));
    EXPECT_EQ(mem->GetValue(1, 1), QVariant(QStringLiteral("0"))); // NULL number becomes 0
    EXPECT_EQ(mem->GetValue(0, 2), QVariant(10.5));
    EXPECT_EQ(mem->GetValue(1, 3), QVariant(QString())); // NULL text becomes empty
    EXPECT_EQ(mem->GetBinaryValue(0, 4), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(db->RecordSetCount(), 1); // only the copy; the server set is gone
    db.reset();                         // a copy may outlive its engine
    // The engine clears the copy's pointer to it when it dies, so the copy is not left with a
    // dangling one. The rows are its own and still sum to 10.5 + 2.25 - 1 = 11.75.
    EXPECT_EQ(mem->DbEngine(), nullptr);
    EXPECT_EQ(mem->SumCol(2), 11.75);
}

TEST(MemoryRecordSet, ShapeChanges)
{
    TMemoryRecordSet m;
    m.SetFieldsCount(3);
    m.SetRowCount(2);
    m.SetFieldType(0, ftInteger);
    m.SetFieldType(2, ftNumeric);
    m.SetIntegerValue(0, 0, 1);
    m.SetIntegerValue(1, 0, 2);
    m.SetStringValue(1, 1, QStringLiteral("b"));
    m.InsertRow(5); // beyond the end: appended
    EXPECT_EQ(m.RowCount(), 3);
    // A new row in an integer column reads 0, not an invalid value.
    EXPECT_EQ(m.GetValue(2, 0), QVariant(0));
    EXPECT_EQ(m.GetValue(1, 0), QVariant(2));
    // Inserting at the front pushes all rows down by one, so the row with 1 is now at index 1.
    m.InsertRow(0);
    EXPECT_EQ(m.GetValue(1, 0), QVariant(1));
    // The types move along with their columns: ftNumeric was on column 2 and is on column 1 once
    // the middle column is gone.
    m.DeleteCol(1);
    EXPECT_EQ(m.FieldsCount(), 2);
    EXPECT_EQ(m.GetFieldType(0), ftInteger);
    EXPECT_EQ(m.GetFieldType(1), ftNumeric);
    // Removes the empty row put in front, leaving three rows with 1 first again.
    m.DeleteRow(0);
    EXPECT_EQ(m.RowCount(), 3);
    EXPECT_EQ(m.GetValue(0, 0), QVariant(1));
    // Column 5 and row 9 do not exist; reading them gives an invalid variant.
    EXPECT_FALSE(m.GetValue(0, 5).isValid());
    EXPECT_FALSE(m.GetValue(9, 0).isValid());
    // Drops the rows but keeps the columns.
    m.ClearRows();
    EXPECT_EQ(m.RowCount(), 0);
    EXPECT_EQ(m.FieldsCount(), 2);
    // Position 3 is beyond the end of an empty set, so the row is appended as the only one.
    m.InsertRow(3);
    EXPECT_EQ(m.RowCount(), 1);
}

TEST(MemoryRecordSet, SetValueFlagsOnlyRealChanges)
{
    TMemoryRecordSet m;
    m.SetFieldsCount(3);
    m.SetRowCount(1);
    m.SetFieldType(0, ftInteger);
    m.SetFieldType(2, ftInt64);
    // A fresh integer cell already reads 0 and a fresh text cell is already empty, so neither
    // write counts as a change.
    m.SetValue(0, 0, QVariant(0));
    m.SetValue(0, 1, QVariant(QString()));
    EXPECT_FALSE(m.GetChanged(0));
    // The text is converted to the column's type before it is stored, so the cell reads back as
    // the integer 7.
    m.SetValue(0, 0, QVariant(QStringLiteral("7")));
    EXPECT_TRUE(m.GetChanged(0));
    EXPECT_EQ(m.GetValue(0, 0), QVariant(7));
    // The flag stays set until it is cleared here, so the next check can tell that writing an
    // equal 7 does not raise it again.
    m.SetChanged(0, false);
    m.SetValue(0, 0, QVariant(7));
    EXPECT_FALSE(m.GetChanged(0));
    // Text that is no number throws in an integer column, and the conversion fails before the cell
    // is touched, so it keeps 7.
    EXPECT_THROW(m.SetValue(0, 0, QVariant(QStringLiteral("x"))), EConvertError);
    EXPECT_EQ(m.GetValue(0, 0), QVariant(7));
    m.SetValue(0, 0, QVariant()); // NULL into an integer cell
    EXPECT_EQ(m.GetValue(0, 0), QVariant(0));
    // An Int64 column is more lenient than an integer one: bad text becomes 0 without a throw, and
    // the cell reads back as text.
    m.SetValue(0, 2, QVariant(QStringLiteral("abc")));
    EXPECT_EQ(m.GetValue(0, 2), QVariant(QStringLiteral("0")));
    // 2 to the power 40 does not fit in 32 bits, so any narrowing on the way would show.
    m.SetValue(0, 2, QVariant(qint64(1) << 40));
    EXPECT_EQ(m.GetInt64Value(0, 2), qint64(1) << 40);
}

TEST(MemoryRecordSet, SumsNeedANumericOrFlaggedColumn)
{
    TMemoryRecordSet m;
    m.SetFieldsCount(2);
    m.SetRowCount(2);
    std::vector<double> sums;
    // With no numeric column and no flags there is nothing to sum: the call returns false, yet
    // still sizes the vector to the two columns and fills it with zeros.
    EXPECT_FALSE(m.SumCols(sums, 0));
    EXPECT_EQ(sums, (std::vector<double>{0, 0}));
    m.SetFieldType(1, ftNumeric);
    m.SetFloatValue(0, 1, 1.5);
    m.SetFloatValue(1, 1, 2.0);
    // Only column 1 is numeric, so the mask is bit 1, which is 2. Column 0 keeps a sum of 0 while
    // column 1 gives 1.5 + 2.0 = 3.5.
    EXPECT_EQ(m.GetNumericFields(), 2);
    ASSERT_TRUE(m.SumCols(sums, 0));
    EXPECT_EQ(sums, (std::vector<double>{0, 3.5}));
    EXPECT_EQ(m.SumCol(1), 3.5);
    EXPECT_EQ(m.SumCol(0), 0);
}

TEST(RecordSetHelpers, TempTableInjection)
{
    // Positions count from 1, which leaves 0 free to mean that there is no select. The inner
    // select is at index 15, hence 16; the search ignores case.
    EXPECT_EQ(LastSelectPos(QStringLiteral("SELECT a FROM (select b) x")), 16);
    EXPECT_EQ(LastSelectPos(QStringLiteral("UPDATE")), 0);
    // The clause goes in before the last SELECT with a space on each side, which makes two spaces
    // after the semicolon, and the trailing blank of the statement is dropped.
    EXPECT_EQ(InjectTempTable(QStringLiteral("SET @a=1; SELECT 1 "), QStringLiteral("CREATE TEMPORARY TABLE x")),
              QStringLiteral("SET @a=1;  CREATE TEMPORARY TABLE x SELECT 1"));
}

namespace {
// Row r of the moves table: id r+1, a text that names the row (NULL every seventh row) and
// a decimal.
QString movesCell(int row, int col)
{
    // The expected text of a cell, used both to fill the table and to check it. Rows 6, 13, 20 and
    // so on give an empty string for NULL. The decimal is spelled as a DECIMAL(8,4) column returns
    // it, such as 1.2500 for row 0.
    switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return (row + 1) % 7 == 0 ? QString() : QStringLiteral("صف %1 row").arg(row + 1);
    default: return QStringLiteral("%1.2500").arg(row + 1);
    }
}
} // namespace

TEST_F(ServerRecordSet, MovesInAnyOrderGiveTheCellsOfTheirRow)
{
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE mv (id INT PRIMARY KEY, t VARCHAR(30), x DECIMAL(8,4))")),
              0);
    QStringList rows;
    // A NULL must go into the SQL without quotes, or the table would hold the text NULL; the other
    // texts are quoted.
    for (int r = 0; r < 60; ++r)
        rows << QStringLiteral("(%1,%2,%3)")
                    .arg(movesCell(r, 0), movesCell(r, 1).isEmpty() ? QStringLiteral("NULL") : "'" + movesCell(r, 1) + "'",
                         movesCell(r, 2));
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO mv VALUES ") + rows.join(',')), 60);

    // Forward, backward, jumps both ways, the same row twice, the ends and beyond them.
    const qint64 moves[] = {0, 1, 2, 3, 59, 58, 57, 30, 31, 31, 5, 0, 59, 10, 11, 12, 9, 8, 40, 60, -1, 20, 21};
    auto rs = db->CreateRecordSet(QString(), QStringLiteral("SELECT id, t, x FROM mv ORDER BY id"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RowCount(), 60);
    // The row the set should be on. It changes only after a move inside the range, so after the
    // moves to 60 and -1 it is still 40, and the cells of row 40 are expected both times.
    qint64 at = rs->RecordNo();
    for (qint64 m : moves) {
        const bool inside = m >= 0 && m < 60;
        EXPECT_EQ(rs->MoveTo(m), inside) << m;
        if (inside)
            at = m;
        EXPECT_EQ(rs->RecordNo(), at);
        for (int c = 0; c < 3; ++c) {
            const QString want = movesCell(int(at), c);
            const QVariant got = rs->GetFieldValue(c);
            EXPECT_EQ(got.isValid(), !want.isEmpty()) << at << "/" << c;
            EXPECT_EQ(got.toString(), want) << at << "/" << c;
            // The raw length counts UTF-8 bytes, not characters, and the Arabic word in the text
            // makes the two differ. A NULL has length 0.
            EXPECT_EQ(rs->GetRawDataLength(c), want.toUtf8().size()) << at << "/" << c;
        }
    }

    // The same through a query's navigation.
    TAbstractQuery q;
    q.SetDbEngine(db.get());
    q.SetSql(QStringLiteral("SELECT id, t, x FROM mv ORDER BY id"));
    q.SetActive(true);
    // One navigation call with its expected answer and the row the query must be on afterwards;
    // arg matters only for "by" and "to".
    struct Step
    {
        const char *move;
        qint64 arg;
        bool ok;
        qint64 row;
    };
    // Relative moves start from the row reached before: row 1 by 20 is 21, then by -15 is 6. Next
    // on the last row and prev on the first one return false and stay where they are.
    const Step steps[] = {{"first", 0, true, 0},  {"next", 0, true, 1},    {"next", 0, true, 2},
                          {"prev", 0, true, 1},   {"by", 20, true, 21},    {"by", -15, true, 6},
                          {"last", 0, true, 59},  {"next", 0, false, 59},  {"to", 13, true, 13},
                          {"prev", 0, true, 12},  {"first", 0, true, 0},   {"prev", 0, false, 0}};
    for (const Step &s : steps) {
        // Wrapped in a QByteArray so that == compares the characters; on two char pointers it
        // would compare addresses.
        const QByteArray what(s.move);
        bool ok = false;
        if (what == "first")
            ok = q.First();
        else if (what == "next")
            ok = q.Next();
        else if (what == "prev")
            ok = q.Previous();
        else if (what == "last")
            ok = q.Last();
        else if (what == "by")
            ok = q.MoveBy(s.arg);
        else
            ok = q.MoveTo(s.arg);
        EXPECT_EQ(ok, s.ok) << s.move << s.arg;
        EXPECT_EQ(q.RecordNo(), s.row) << s.move << s.arg;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(q.GetFieldValue(c).toString(), movesCell(int(s.row), c)) << s.move << s.arg << "/" << c;
    }
    // Reads row 44 by number while the query stands on row 0, where the last step left it.
    EXPECT_EQ(q.RowFieldValue(44, 1).toString(), movesCell(44, 1));

    // A memory copy reads every row in order, numbers as numbers and NULL text as empty.
    auto mem = db->CreateMemRecordSet(QString(), QStringLiteral("SELECT id, t, x FROM mv ORDER BY id"));
    ASSERT_TRUE(mem);
    ASSERT_EQ(mem->RowCount(), 60);
    for (int r = 0; r < 60; ++r) {
        EXPECT_EQ(mem->GetValue(r, 0), QVariant(r + 1));
        EXPECT_EQ(mem->GetValue(r, 1), QVariant(movesCell(r, 1)));
        // Halves and quarters are exact in a double, so r + 1.25 can be compared for equality.
        EXPECT_EQ(mem->GetValue(r, 2), QVariant(r + 1.25));
    }
}

TEST_F(ServerRecordSet, RowsPutIntoTheSetStandAtTheirPlace)
{
    auto rs = db->CreateRecordSet(QString(), QStringLiteral("SELECT id, name, pic FROM r ORDER BY id"));
    // A single row with the same number of columns as rs, to be copied into it; the Arabic name
    // and the zero byte check that cells are copied by length.
    auto one = db->CreateRecordSet(QString(), QStringLiteral("SELECT 7, 'سبعة', x'0001'"));
    ASSERT_TRUE(rs && one);
    // Lists the ids in row order. Its GetValue calls move the current row, so a test has to call
    // MoveTo again before it reads cells without a row number.
    auto ids = [&] {
        QStringList l;
        for (qint64 i = 0; i < rs->RowCount(); ++i)
            l << VariantToText(rs->GetValue(i, 0));
        return l.join(',');
    };
    ASSERT_TRUE(rs->MoveTo(2));
    // The row goes in at index 1, so the current row with id 3 moves from index 2 to 3.
    ASSERT_TRUE(rs->InsertRowFrom(1, one.get()));
    EXPECT_EQ(rs->RecordNo(), 3); // the current row kept its cells and moved down
    EXPECT_EQ(rs->GetFieldValue(1).toString(), QStringLiteral("c"));
    EXPECT_EQ(ids(), QStringLiteral("1,7,2,3"));
    ASSERT_TRUE(rs->MoveTo(1));
    EXPECT_EQ(rs->GetFieldValue(1).toString(), QStringLiteral("سبعة"));
    EXPECT_EQ(rs->GetFieldValue(2).toByteArray(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(rs->GetRawDataLength(1), QStringLiteral("سبعة").toUtf8().size());

    // The target index is the place after the move: taking 7 out of 1,7,2,3 leaves 1,2,3, and
    // index 3 is then the end.
    ASSERT_TRUE(rs->MoveRow(1, 3));
    EXPECT_EQ(ids(), QStringLiteral("1,2,3,7"));
    ASSERT_TRUE(rs->MoveTo(1));
    EXPECT_FALSE(rs->GetFieldValue(1).isValid()); // row 2 still has its NULL
    auto other = db->CreateRecordSet(QString(), QStringLiteral("SELECT 2, NULL, NULL"));
    // Replaces the cells in place: the row count and order stay, and the new NULL in the last
    // column is read.
    ASSERT_TRUE(rs->ReplaceRowFrom(1, other.get()));
    EXPECT_FALSE(rs->GetFieldValue(2).isValid());
    // An index equal to the row count is allowed and appends. The source row is used a second
    // time, so inserting must not take it away from its set.
    EXPECT_TRUE(rs->InsertRowFrom(rs->RowCount(), one.get())); // appended
    EXPECT_EQ(ids(), QStringLiteral("1,2,3,7,7"));
    // Index 9 lies past the end of five rows and is refused, unlike TMemoryRecordSet::InsertRow,
    // which appends in that case.
    EXPECT_FALSE(rs->InsertRowFrom(9, one.get()));
    auto narrow = db->CreateRecordSet(QString(), QStringLiteral("SELECT 1"));
    EXPECT_FALSE(rs->InsertRowFrom(0, narrow.get())); // other columns
    // Both refused inserts left the set as it was.
    EXPECT_EQ(rs->RowCount(), 5);
}

// The rows' order (flat while rows are only appended, then in blocks) reads as one flat list
// whatever was put in, taken out or moved, across the blocks' splits and at both ends, in a
// walk and in jumps.
TEST(RowIndex, ReadsAsAFlatListThroughInsertsMovesAndErases)
{
    // The index and a plain vector get the same changes, and the vector is the reference for the
    // right order. All values put in are distinct and even, so a misplaced row shows.
    TRowIndex index;
    std::vector<quintptr> flat;
    quintptr next = 2;
    for (int i = 0; i < 9000; ++i, next += 2) {
        index.push_back(next);
        flat.push_back(next);
    }
    // A fixed seed gives the same sequence in each run, so a failure can be repeated.
    quint32 seed = 12345;
    auto rnd = [&](size_t n) {
        // Unsigned arithmetic wraps by definition, which this generator relies on. The lowest 8
        // bits are dropped, as the low bits of such a generator repeat after a short cycle.
        seed = seed * 1103515245u + 12345u;
        return size_t(seed >> 8) % n;
    };
    // Compares sizes, then all rows in a walk, then 200 random jumps, then the last row. It needs
    // at least one row, as rnd divides by the size; each round adds 5000 rows and takes out 4000,
    // so the lists never run empty here.
    auto same = [&] {
        if (index.size() != flat.size())
            return false;
        for (size_t i = 0; i < flat.size(); ++i)
            if (index[i] != flat[i])
                return false;
        for (int k = 0; k < 200; ++k) {
            const size_t i = rnd(flat.size());
            if (index[i] != flat[i])
                return false;
        }
        return index.back() == flat.back();
    };
    ASSERT_TRUE(same()) << "appended only";
    for (int round = 0; round < 6; ++round) {
        // Many rows into one place make its block split again and again.
        for (int i = 0; i < 5000; ++i, next += 2) {
            // Each third insert goes to a random place, the end included, hence the + 1. The
            // others pile up at the front in odd rounds and in the middle in even ones.
            const size_t at = i % 3 == 0 ? rnd(flat.size() + 1) : (round % 2 ? 0 : flat.size() / 2);
            index.insert(at, next);
            flat.insert(flat.begin() + std::ptrdiff_t(at), next);
        }
        ASSERT_TRUE(same()) << "after the inserts of round " << round;
        for (int i = 0; i < 3000; ++i) {
            // Odd steps move to a random place and even steps to the last one.
            const size_t from = rnd(flat.size()), to = i % 2 ? rnd(flat.size()) : flat.size() - 1;
            index.move(from, to);
            // Shows what move means: take the row out first, then put it in at an index of the
            // shortened list, so size - 1 makes it the last row.
            const quintptr v = flat[from];
            flat.erase(flat.begin() + std::ptrdiff_t(from));
            flat.insert(flat.begin() + std::ptrdiff_t(to), v);
        }
        ASSERT_TRUE(same()) << "after the moves of round " << round;
        for (int i = 0; i < 4000 && !flat.empty(); ++i) {
            // Each fourth erase takes the first row, so the front block shrinks faster than the
            // rest.
            const size_t at = i % 4 == 0 ? 0 : rnd(flat.size());
            index.erase(at);
            flat.erase(flat.begin() + std::ptrdiff_t(at));
        }
        ASSERT_TRUE(same()) << "after the erases of round " << round;
        // Checks that a row can be written through operator[]. An odd 1 cannot be mistaken for an
        // inserted value, and the next round's comparisons would miss it if the write were lost.
        index[5] = 1;
        flat[5] = 1;
    }
    // Empties the index from the middle, so the last blocks disappear as well.
    while (!flat.empty()) {
        index.erase(flat.size() / 2);
        flat.erase(flat.begin() + std::ptrdiff_t(flat.size() / 2));
    }
    EXPECT_TRUE(index.empty());
    // An index that has been emptied must take rows again.
    index.insert(0, 7);
    EXPECT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0], quintptr(7));
}

// Text cells are widened straight from their bytes while these are ASCII and decoded as
// UTF-8 whole otherwise: either way the text is what QString::fromUtf8 gives.
TEST(CellText, ReadsAsFromUtf8WhereverTheFirstNonAsciiByteIs)
{
    // Lengths are passed explicitly where a zero byte is inside, since the text does not end
    // there; the 11 also takes in the literal's closing zero.
    const QByteArray cases[] = {
        QByteArray(""),
        QByteArray("7"),
        QByteArray("2024-01-31"),
        QByteArray("C0123456789ABCDEF long code of many words"),
        QByteArray("\xd8\xb5\xd9\x86\xd9\x81 12"),      // at the start
        QByteArray("Item \xd8\xb5\xd9\x86\xd9\x81 12"), // in the middle
        QByteArray("abcdefg\xd8\xb5"),                // the last byte of the first eight
        QByteArray("abcdefgh\xd8\xb5"),               // the first byte after them
        QByteArray("code 12345678 \xd8\xb5"),         // at the end, past two words
        QByteArray("\xf0\x9f\x98\x80"),               // a 4-byte character (two UTF-16 units)
        QByteArray("x\xf0\x9f\x98\x80y"),
        QByteArray("\xef\xbb\xbf" "abc"),              // a byte order mark at the start
        QByteArray("ab\xef\xbb\xbf"),                 // and after text
        QByteArray("bad \xff byte"),
        QByteArray("cut \xd8"),
        QByteArray("nul\0inside", 11),
        QByteArray("\x7f\x01"),
    };
    for (const QByteArray &b : cases) {
        const QString got = Utf8CellText(b.constData(), b.size());
        const QString want = QString::fromUtf8(b);
        EXPECT_EQ(got, want) << b.toHex().constData();
        EXPECT_EQ(got.size(), want.size()) << b.toHex().constData();
        // A null and an empty QString compare equal, so this difference needs a check of its own.
        EXPECT_EQ(got.isNull(), want.isNull()) << b.toHex().constData();
    }
    // Every length up to three words, ASCII only and with one other byte at each place.
    for (int len = 1; len <= 24; ++len) {
        QByteArray ascii;
        // The bytes stay in the printable range 0x20 to 0x7E, and all 24 differ, so a swapped or
        // skipped character shows. For example i = 13 gives 0x20 + 91, and i = 14 wraps to 0x20 +
        // 3.
        for (int i = 0; i < len; ++i)
            ascii += char(0x20 + (i * 7) % 95);
        EXPECT_EQ(Utf8CellText(ascii.constData(), len), QString::fromLatin1(ascii)) << len;
        for (int at = 0; at < len; ++at) {
            QByteArray b = ascii;
            // 0xC3 starts a two-byte character, but an ASCII byte or the end follows it, so the
            // text is malformed and must be repaired just as fromUtf8 does it.
            b[at] = char(0xC3);
            EXPECT_EQ(Utf8CellText(b.constData(), len), QString::fromUtf8(b)) << len << " " << at;
        }
    }
}

// The decoder of a row's text cells takes plain UTF-8 only, and gives what fromUtf8 does;
// anything else is left to fromUtf8 (never a different text).
TEST(CellText, DecodesPlainUtf8AsFromUtf8AndLeavesTheRest)
{
    const QByteArray plain[] = {
        QByteArray("ascii"),
        QByteArray("\xd8\xb5\xd9\x86\xd9\x81"),    // two-byte characters
        QByteArray("\xe2\x82\xac 5"),                // three bytes
        QByteArray("x\xf0\x9f\x98\x80y"),             // four bytes: two UTF-16 units
        QByteArray("\xf4\x8f\xbf\xbd"),               // the last plane, U+10FFFD
        QByteArray("\xed\x9f\xbf\xee\x80\x80"),       // either side of the surrogates
        QByteArray("ab\xef\xbb\xbf"),                 // a byte order mark after text
        QByteArray("\xc2\x80\xdf\xbf\xe0\xa0\x80"),   // the smallest of each length
    };
    // Not all of these are malformed: a leading byte order mark and the noncharacters are
    // well-formed UTF-8, but the decoder still hands them over.
    const QByteArray other[] = {
        QByteArray("\xef\xbb\xbf" "abc"), // a byte order mark at the start
        QByteArray("\xc0\x80"),           // overlong
        QByteArray("\xe0\x9f\xbf"),
        QByteArray("\xf0\x8f\xbf\xbf"),
        QByteArray("\xed\xa0\x80"),       // a surrogate
        QByteArray("\xf4\x90\x80\x80"),   // past U+10FFFF
        QByteArray("\xef\xbf\xbe"),       // noncharacters
        QByteArray("\xef\xb7\x90"),
        QByteArray("\xf0\x9f\xbf\xbf"),
        QByteArray("cut \xd8"),           // cut short
        QByteArray("cut \xe2\x82"),
        QByteArray("\x80 lone"),           // a continuation byte alone
        QByteArray("\xd8x"),
        QByteArray("\xff"),
        QByteArray("\xf8\x88\x80\x80\x80"),
    };
    for (const QByteArray &b : plain) {
        // One unit per byte is enough room: characters of one to three bytes take one UTF-16 unit
        // and those of four bytes take two.
        std::vector<char16_t> out(size_t(b.size()) + 1);
        // Returns the number of UTF-16 units written, or -1 when the text is left to fromUtf8. The
        // six bytes of the x, emoji, y case give 4.
        const qsizetype n = Utf8CellDecode(out.data(), b.constData(), b.size());
        ASSERT_GE(n, 0) << b.toHex().constData();
        EXPECT_EQ(QString::fromUtf16(out.data(), n), QString::fromUtf8(b)) << b.toHex().constData();
    }
    for (const QByteArray &b : other) {
        std::vector<char16_t> out(size_t(b.size()) + 1);
        EXPECT_EQ(Utf8CellDecode(out.data(), b.constData(), b.size()), -1) << b.toHex().constData();
        // Such cells read through fromUtf8 whole.
        EXPECT_EQ(Utf8CellText(b.constData(), b.size()), QString::fromUtf8(b)) << b.toHex().constData();
    }
}

TEST_F(ServerRecordSet, EmptyTextIsNotNullAndUnicodeCellsReadWhole)
{
    // Puts empty text, NULL, ASCII, mixed text, a four-byte character and empty binary side by
    // side in one row.
    auto rs = db->CreateRecordSet(QString(), QStringLiteral("SELECT '', NULL, 'C-1001', 'صنف 7', 'Item صنف', "
                                                            "'x\U0001F600', CAST('' AS BINARY)"));
    ASSERT_TRUE(rs);
    const QVariant empty = rs->GetFieldValue(0);
    // Empty text is a valid variant holding a non-null string, whereas NULL is an invalid variant;
    // callers tell the two apart by this.
    ASSERT_EQ(empty.typeId(), QMetaType::QString);
    EXPECT_TRUE(empty.toString().isEmpty());
    EXPECT_FALSE(empty.toString().isNull());
    EXPECT_FALSE(rs->GetFieldValue(1).isValid());
    EXPECT_EQ(rs->GetFieldValue(2), QVariant(QStringLiteral("C-1001")));
    EXPECT_EQ(rs->GetFieldValue(3), QVariant(QStringLiteral("صنف 7")));
    EXPECT_EQ(rs->GetFieldValue(4), QVariant(QStringLiteral("Item صنف")));
    EXPECT_EQ(rs->GetFieldValue(5), QVariant(QString::fromUtf8("x\xf0\x9f\x98\x80")));
    // Even without any bytes, a binary column gives a QByteArray and not a string.
    EXPECT_EQ(rs->GetFieldValue(6).typeId(), QMetaType::QByteArray);
}

// Short text cells of a row are read into one shared block: every cell must still read as
// QString::fromUtf8 of its bytes, wherever its first non-ASCII byte is and however long.
TEST_F(ServerRecordSet, TextCellsReadAsFromUtf8OfTheirBytes)
{
    // The two long texts have 300 and 230 characters, so they fit VARCHAR(400), and are there to
    // go beyond short cells.
    std::vector<QByteArray> texts = {
        QByteArray("7"),
        QByteArray("2024-01-31"),
        QByteArray("\xd8\xb5\xd9\x86\xd9\x81 12"),
        QByteArray("Item \xd8\xb5\xd9\x86\xd9\x81 12"),
        QByteArray("code 12345678 \xd8\xb5"),
        QByteArray("x\xf0\x9f\x98\x80y"),
        QByteArray("\xef\xbb\xbf" "abc"),
        QByteArray("ab\xef\xbb\xbf"),
        QByteArray("nul\0inside", 10),
        QByteArray(300, 'x'),
        QByteArray(200, 'x') + QByteArray("\xd8\xb5").repeated(30),
    };
    // Every length up to three words, with one two-byte character at each place.
    for (int len = 1; len <= 24; ++len)
        for (int at = 0; at < len; ++at)
            texts.push_back(QByteArray(at, 'a') + QByteArray("\xc3\xa9") + QByteArray(len - at - 1, 'b'));
    // There are 11 listed texts plus 1 + 2 + ... + 24 = 300 generated ones, so 311 rows.
    QString values;
    // The text goes in as hex with a _utf8mb4 mark, so zero bytes and quotes need no escaping and
    // the server stores exactly these bytes.
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each row also carries short ASCII and non-ASCII neighbours in the same block.
        values += QStringLiteral("%1(%2, _utf8mb4 x'%3', 'n%2', 'ص%2')")
                      .arg(i ? QStringLiteral(",") : QString(), QString::number(i),
                           QString::fromLatin1(texts[i].toHex()));
    }
    // utf8mb4 is needed for the four-byte character, which MySQL's three-byte utf8 cannot store.
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE u (id INT PRIMARY KEY, t VARCHAR(400), "
                                                    "n VARCHAR(10), a VARCHAR(10)) CHARACTER SET utf8mb4")),
              0);
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO u VALUES ") + values), int(texts.size()));
    auto rs = db->CreateRecordSet(QString(), QStringLiteral("SELECT id, t, n, a FROM u ORDER BY id"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RowCount(), qint64(texts.size()));
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        ASSERT_TRUE(rs->MoveTo(r));
        const QByteArray &b = texts[size_t(r)];
        const QVariant t = rs->GetFieldValue(1);
        ASSERT_EQ(t.typeId(), QMetaType::QString) << r;
        EXPECT_EQ(t.toString(), QString::fromUtf8(b)) << b.toHex().constData();
        EXPECT_EQ(t.toString().size(), QString::fromUtf8(b).size()) << b.toHex().constData();
        // The neighbours carry the row number, so a cell cut at the wrong place in the block, or
        // taken from another row, shows.
        EXPECT_EQ(rs->GetFieldValue(2).toString(), QStringLiteral("n%1").arg(r));
        EXPECT_EQ(rs->GetFieldValue(3).toString(), QStringLiteral("ص%1").arg(r));
        EXPECT_EQ(rs->GetFieldValue(1), t) << "read twice";
    }
}

// The cells of a row share one block of text, yet each stays its own string: kept after
// the set moves on, changed, or left alone to grow in place.
TEST_F(ServerRecordSet, TextCellsOfARowStayApartWhenKeptOrChanged)
{
    // The first row has a NULL and an empty cell next to the texts, the second has five short
    // texts.
    auto rs = db->CreateRecordSet(QString(), QStringLiteral("SELECT 'abc', 'defgh', 'صنف', NULL, '' UNION ALL "
                                                            "SELECT 'x', 'yy', 'zz', 'w', 'v'"));
    ASSERT_TRUE(rs);
    std::vector<QVariant> first;
    for (int c = 0; c < 5; ++c)
        first.push_back(rs->GetFieldValue(c));
    // Shares its characters with first[0] until append makes it copy them, so the three checks
    // below must still find the old texts.
    QString a = first[0].toString();
    a.append(QStringLiteral("!!")); // shared with the set and the other cells: copied first
    EXPECT_EQ(a, QStringLiteral("abc!!"));
    EXPECT_EQ(first[0].toString(), QStringLiteral("abc"));
    EXPECT_EQ(first[1].toString(), QStringLiteral("defgh"));
    EXPECT_EQ(rs->GetFieldValue(0).toString(), QStringLiteral("abc"));

    // Loading the next row must not reuse the first row's block while the variants in first still
    // refer to it.
    ASSERT_TRUE(rs->MoveTo(1));
    std::vector<QVariant> second;
    for (int c = 0; c < 5; ++c)
        second.push_back(rs->GetFieldValue(c));
    // The last string left of the first row's block owns it and may grow over the rest.
    QString kept = first[1].toString();
    // Drops the other strings of that block, which leaves kept to be changed without other
    // holders.
    first.clear();
    kept.append(QStringLiteral("-ijklmnopqrstuvwxyz-ijklmnopqrstuvwxyz"));
    // Growing at the front as well as at the end tries both directions in which the string could
    // run into a neighbour.
    kept.prepend(QStringLiteral(">"));
    EXPECT_EQ(kept, QStringLiteral(">defgh-ijklmnopqrstuvwxyz-ijklmnopqrstuvwxyz"));
    // Shrinking may move the text to new memory, and it must come through unchanged.
    kept.squeeze();
    EXPECT_EQ(kept, QStringLiteral(">defgh-ijklmnopqrstuvwxyz-ijklmnopqrstuvwxyz"));
    const QStringList want = {QStringLiteral("x"), QStringLiteral("yy"), QStringLiteral("zz"), QStringLiteral("w"),
                              QStringLiteral("v")};
    // The second row's strings must not have been overwritten by the growth of kept.
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(second[size_t(c)].toString(), want[c]) << c;
    // Going back reads the first row again, and it must show the server's texts, not the changes
    // made to the kept strings.
    ASSERT_TRUE(rs->MoveTo(0));
    EXPECT_EQ(rs->GetFieldValue(1).toString(), QStringLiteral("defgh"));
    EXPECT_EQ(rs->GetFieldValue(2).toString(), QStringLiteral("صنف"));
    EXPECT_FALSE(rs->GetFieldValue(3).isValid());
    EXPECT_TRUE(rs->GetFieldValue(4).toString().isEmpty());
    // Building a QString from the bare pointer reads up to the first zero, so the cell needs its
    // own terminator inside the shared block; without one it would run on into the next cell.
    EXPECT_EQ(QString(rs->GetFieldValue(0).toString().constData()), QStringLiteral("abc")); // NUL-terminated
}
