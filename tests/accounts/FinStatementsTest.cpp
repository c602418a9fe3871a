// Financial statement definitions: which items a sum of items takes, saving and loading a
// statement's items in one transaction, the rows of deleted items, and the report's SQL
// with its repeated block run against the ledger.

#include <gtest/gtest.h>

#include "AccountsTestDb.h"
#include "accounts/FinStatements.h"
#include "accounts/FinalAccounts.h"
#include "foundation/ScopedHook.h"
#include "foundation/SqlLexer.h"
#include "foundation/db/AbstractRecordSet.h"

namespace acctest {
namespace {

// An item of the list being built: position = index + 1.
void AddItem(TFinanStatementItems &List, quint8 Type, quint8 FirstChild = 0, std::vector<quint32> Accounts = {},
             quint8 Location = 2, qint8 Sign = 1)
{
    auto it = NewFinanStatementItem(0);
    // The position is read before the push, so the first item gets 1. It is cast to quint8, so a
    // list may hold at most 255 items.
    it->ItemIdx = quint8(List.size() + 1);
    it->ItemNames.SetAL(loLatin, QStringLiteral("Item %1").arg(it->ItemIdx));
    it->ItemNames.SetAL(loArabic, QStringLiteral("بند %1").arg(it->ItemIdx));
    it->ItemType = Type;
    it->FirstChildItemIdx = FirstChild;
    it->ItemLocation = Location;
    it->ValueSgn = Sign;
    // Negative on purpose: the load test reads it back as -250, which shows that the sign is kept.
    it->DemoValue = -250;
    *it->AccList = std::move(Accounts);
    List.push_back(std::move(it));
}

// For a sum of items: the list indexes it sums (as the editor rebuilds them).
void LinkSums(TFinanStatementItems &List)
{
    // Run this once the list is complete, because SummedItems works on the list as it stands. It
    // returns indexes from 0, while FirstChildItemIdx counts positions from 1. Clearing first lets
    // the links be built again without doubled entries.
    for (int i = 0; i < int(List.size()); ++i)
        if (List[i]->ItemType == 2) {
            List[i]->AccList->clear();
            for (int k : SummedItems(List, i))
                List[i]->AccList->push_back(quint32(k));
        }
}

// A sum runs from its first position to the item just before it, and a sub-total inside that range
// stands in for the items it covers. In the fourth case item 5 sums from 3 and so covers 3 and 4;
// item 6 sums from 1 and takes 1, 2 and 5. Taking 3 and 4 as well would count them twice.
TEST(FinStatementSums, ASumTakesSubTotalsInsteadOfTheItemsTheyCover)
{
    struct Case
    {
        std::vector<std::pair<int, int>> Items; // type, first summed position
        // Counts from 0, unlike the positions in Items and Text: index 3 is the item at position
        // 4.
        int Index;
        const char *Text;
    };
    const Case cases[] = {
        {{{1, 0}, {1, 0}, {1, 0}, {2, 1}}, 3, "1+2+3"},
        {{{1, 0}, {1, 0}, {2, 1}, {1, 0}, {2, 1}}, 4, "3+4"},
        {{{1, 0}, {1, 0}, {1, 0}, {2, 2}}, 3, "2+3"},
        {{{1, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 3}, {2, 1}}, 5, "1+2+5"},
        {{{1, 0}, {1, 0}}, 1, ""},
    };
    for (const Case &c : cases) {
        // LinkSums is not called here, so the text has to come from the types and first positions,
        // not from a filled AccList. The last case asks for an item that is no sum and gets an
        // empty text.
        TFinanStatementItems list;
        for (auto [type, first] : c.Items)
            AddItem(list, quint8(type), quint8(first));
        EXPECT_EQ(SummedItemsText(list, c.Index), QString::fromLatin1(c.Text)) << c.Text;
    }
}

TEST(FinStatementSums, TheRepeatedBlockIsWrittenOnceMoreThanThereAreSums)
{
    const QString script = QStringLiteral("A;\n-- STR==\nB;\n-- ENR==\nC");
    // The number passed is the total of copies, not of extra ones. Both markers are cut out but
    // the line breaks around them stay, which leaves the empty lines.
    EXPECT_EQ(ExpandStatementRepeat(script, 3), QStringLiteral("A;\n\nB;\n\n\r\nB;\n\n\r\nB;\n\nC"));
    EXPECT_EQ(ExpandStatementRepeat(script, 1), QStringLiteral("A;\n\nB;\n\nC"));
    // A start marker without its end marker repeats nothing: the script comes back unchanged, even
    // for a count of 3.
    EXPECT_EQ(ExpandStatementRepeat(QStringLiteral("A; -- STR== B;"), 3), QStringLiteral("A; -- STR== B;"));
}

// Fixture with two statements and four accounts. Income builds the item list most cases save under
// statement 1, and Line posts the ledger values the report adds up.
class FinStatementsTest : public AccountsDbTest
{
protected:
    void SetUp() override
    {
        AccountsDbTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the inserts below would run on a database that was not set up.
        if (HasFatalFailure())
            return;
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_statements (StatementId, StatementCode, StatementNameA, "
                                      "StatementNameL) VALUES (1, 'S1', 'قائمة الدخل', 'Income'), (2, 'S2', 'ب', 'B')")),
                  2);
        Sales = AddRow(QStringLiteral("41"), QStringLiteral("0401"), 2, 0, 0, QStringLiteral("Sales"));
        Costs = AddRow(QStringLiteral("31"), QStringLiteral("0301"), 2, 1, 0, QStringLiteral("Costs"));
        // Its order code 030101 begins with 0301, which puts it below Costs. The report case
        // relies on this: it posts to Rent and expects the value in the item that names Costs.
        Rent = AddRow(QStringLiteral("311"), QStringLiteral("030101"), 2, 0, 0, QStringLiteral("Rent"));
        Other = AddRow(QStringLiteral("42"), QStringLiteral("0402"), 2, 0, 0, QStringLiteral("Other"));
    }
    // Income: 1 sales, 2 costs (a folder, sign changed), 3 = 1+2, 4 other, 5 = 3+4.
    void Income(TFinanStatementItems &List)
    {
        AddItem(List, 1, 0, {Sales}, 1);
        // The sign changes the figure shown, not what a sum takes: -300 is shown as 300, yet item
        // 3 is 1000 - 300 = 700.
        AddItem(List, 1, 0, {Costs}, 1, -1);
        AddItem(List, 2, 1);
        // Sales is also in item 1, so its 1000 reaches item 5 twice, through 3 and through 4. The
        // accounts are given as Other, Sales, while the load test expects them back as Sales,
        // Other.
        AddItem(List, 1, 0, {Other, Sales}, 1);
        // Sums from position 1, but item 3 already covers 1 and 2, so only 3 and 4 are linked.
        AddItem(List, 2, 1);
        LinkSums(List);
    }
    void Line(quint32 AccountId, const char *Value)
    {
        // Raised before use, so the first document is 11 and each line has a DocId of its own.
        ++FDoc;
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocDate) VALUES (%1, 101, 1, 46030)")
                           .arg(FDoc)),
                  1);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_entry_det (EntryId, AccountId, ValueL, DocId) VALUES (1, %1, %2, %3)")
                           .arg(QString::number(AccountId), QString::fromLatin1(Value), QString::number(FDoc))),
                  1);
    }
    QString Count(const char *Table)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(Table)));
    }
    quint32 Sales = 0, Costs = 0, Rent = 0, Other = 0;
    int FDoc = 10;
};

TEST_F(FinStatementsTest, ItemsSavedTogetherComeBackWithTheirAccounts)
{
    TFinanStatementItems list;
    Income(list);
    TFinStatements fs(Engine.get());
    ASSERT_TRUE(fs.SaveStatementDetails(1, list));
    for (const auto &it : list)
        EXPECT_GT(it->ItemId, 0u);
    // In a link row ItemId is the sum and SubItemId an item it takes. Item 3 gives 1,2 and item 5
    // gives 3,4; had item 5 also linked the items under its sub-total, 1 and 2 would appear twice.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(s.ItemIdx ORDER BY s.ItemIdx, t.ItemIdx) FROM acc_statement_sub "
                                    "AS u JOIN acc_statement AS s ON s.ItemId=u.SubItemId JOIN acc_statement AS t ON "
                                    "t.ItemId=u.ItemId")),
              QStringLiteral("1,2,3,4"));

    TFinanStatementItems back;
    back.push_back(NewFinanStatementItem(99)); // emptied first
    ASSERT_EQ(fs.LoadStatementDetails(1, back), 5);
    EXPECT_EQ(back[1]->ItemNames.A(), QStringLiteral("بند 2"));
    EXPECT_EQ(back[1]->ValueSgn, -1);
    EXPECT_EQ(back[1]->DemoValue, -250);
    EXPECT_EQ(back[1]->ItemLocation, 1);
    EXPECT_EQ(*back[3]->AccList, (std::vector<quint32>{Sales, Other}));
    EXPECT_EQ(back[4]->ItemType, 2);
    EXPECT_EQ(back[4]->FirstChildItemIdx, 1);
    EXPECT_TRUE(back[4]->AccList->empty()); // the editor rebuilds the summed items
    EXPECT_EQ(SummedItemsText(back, 4), QStringLiteral("3+4"));

    TSimpleStringList names;
    EXPECT_EQ(fs.LoadList_FinancialStatements(names), 2);
    EXPECT_EQ(names.Strings(0), QStringLiteral("Income"));
    // The number stored beside each name is the StatementId.
    EXPECT_EQ(names.GetData(0), 1);
}

TEST_F(FinStatementsTest, AFailingInsertSavesNothingAndDeletedItemsTakeTheirRowsWithThem)
{
    TFinanStatementItems list;
    Income(list);
    TFinStatements fs(Engine.get());
    ASSERT_TRUE(fs.SaveStatementDetails(1, list));
    // Items 1 and 2 have one account each and item 4 has two, which makes four rows. The four link
    // rows are two for each sum.
    ASSERT_EQ(Count("acc_statement_items"), QStringLiteral("4"));
    ASSERT_EQ(Count("acc_statement_sub"), QStringLiteral("4"));

    // Saved again with two items: the rows of the three removed items are gone too.
    TFinanStatementItems two;
    AddItem(two, 1, 0, {Rent});
    AddItem(two, 2, 1);
    LinkSums(two);
    ASSERT_TRUE(fs.SaveStatementDetails(1, two));
    EXPECT_EQ(Count("acc_statement"), QStringLiteral("2"));
    EXPECT_EQ(Count("acc_statement_items"), QStringLiteral("1"));
    EXPECT_EQ(Count("acc_statement_sub"), QStringLiteral("1"));

    // The account rows of the last item cannot be written: the whole statement stays as it was.
    ASSERT_GE(Exec(QStringLiteral("RENAME TABLE acc_statement_items TO acc_statement_items_away")), 0);
    // Five items against the two stored ones, so a save that was only partly undone would show in
    // the names read below.
    TFinanStatementItems again;
    Income(again);
    EXPECT_FALSE(fs.SaveStatementDetails(1, again));
    // A failed save must leave no ids in the list, since the rows they would name do not exist.
    for (const auto &it : again)
        EXPECT_EQ(it->ItemId, 0u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ItemNameL ORDER BY ItemIdx) FROM acc_statement")),
              QStringLiteral("Item 1,Item 2"));
    ASSERT_GE(Exec(QStringLiteral("RENAME TABLE acc_statement_items_away TO acc_statement_items")), 0);

    // Deleting the statement deletes its items.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM acc_statements WHERE StatementId=1")), 1);
    EXPECT_EQ(Count("acc_statement"), QStringLiteral("0"));
    EXPECT_EQ(Count("acc_statement_sub"), QStringLiteral("0"));
}

TEST_F(FinStatementsTest, ReportSqlSumsAccountsThenItemsWithTheStockBroughtIn)
{
    TFinanStatementItems list;
    Income(list);
    TFinStatements fs(Engine.get());
    ASSERT_TRUE(fs.SaveStatementDetails(1, list));
    Line(Sales, "1000");
    Line(Rent, "-300");
    Line(Other, "50");
    // With the link off the stores give no stock value, so building the SQL has to ask through the
    // hook below.
    SetSetting(QStringLiteral("StockLinkAcc"), QStringLiteral("0"));
    int asked = 0;
    ScopedHook<std::function<bool(const QString &, const QString &, QString &)>> ask(
        FAskStockValue, [&](const QString &, const QString &, QString &) {
            ++asked;
            return true;
        });
    const QString sql = fs.GetSqlStatementDetails(1);
    EXPECT_EQ(asked, 1);
    // Two sums of items: three passes.
    EXPECT_EQ(sql.count(QStringLiteral("INSERT INTO fs_sums")), 3);
    EXPECT_FALSE(sql.contains(QLatin1String("$StatementId")));
    EXPECT_TRUE(sql.contains(QLatin1String("ItemNameL")));

    const QStringList parts = SqlStatements(sql, true, false);
    ASSERT_GT(parts.size(), 1);
    // The last statement is the query that returns the rows. Those before it prepare its data, so
    // they run first, in order and on the same engine.
    for (int i = 0; i + 1 < parts.size(); ++i)
        ASSERT_GE(Engine->ExecuteSimpleQuery(parts[i]), 0) << parts[i].toStdString();
    TDbObject db(Engine.get());
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(parts.last());
    ASSERT_TRUE(rs);
    QStringList rows;
    // Field 0 is the position. The account items, saved with location 1, have their value in field
    // 2, and the sums, with location 2, in field 3; the other field is empty. Item 5 is 700 + 1050
    // = 1750.
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        rows << QStringLiteral("%1:%2/%3").arg(rs->GetFieldValue(0).toString(), rs->GetFieldValue(2).toString(),
                                               rs->GetFieldValue(3).toString());
    // 1 sales 1000; 2 costs -300 shown as 300; 3 = 700; 4 other and sales 1050; 5 = 3 + 4.
    EXPECT_EQ(rows.join(QLatin1Char(' ')),
              QStringLiteral("1:1000.0000/ 2:300.0000/ 3:/700.0000 4:1050.0000/ 5:/1750.0000"));
}

TEST_F(FinStatementsTest, StartUpStepAddsTheTablesTextsAndIndexToAnExistingDatabase)
{
    // These statements change the schema and report no affected rows, so success is 0 or more
    // rather than 1.
    ASSERT_GE(Exec(QStringLiteral("DROP TABLE acc_statement_sub, acc_statement_items, acc_statement")), 0);
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE acc_entry_det DROP INDEX IX_acc_entry_det_acc_entry")), 0);
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_forms WHERE FormId IN (115, 116)")), 0);
    TDbObject db(Engine.get());
    // Twice: a step that ran can run again.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(UpgradeStatementTables(&db)) << db.ErrorMsg().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() AND "
                                    "TABLE_NAME IN ('acc_statement', 'acc_statement_items', 'acc_statement_sub')")),
              QStringLiteral("3"));
    // Ordered by place in the index, because an index on EntryId, AccountId would hold the same
    // columns but not serve a search by account alone.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                                    "information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE() AND "
                                    "TABLE_NAME='acc_entry_det' AND INDEX_NAME='IX_acc_entry_det_acc_entry'")),
              QStringLiteral("AccountId,EntryId"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=115")),
              QStringLiteral("TAcc_FrmFinancialStatements"));
}

// A company made before new companies started with the chart's frame has an empty chart: the
// step gives it the frame, once; a chart that holds accounts is left as it is.
TEST_F(FinStatementsTest, StartUpStepGivesOnlyAnEmptyChartItsFrame)
{
    TDbObject db(Engine.get());
    const QString chart = QStringLiteral("SELECT GROUP_CONCAT(CONCAT(AccountCode, ':', OrderCode, ':', Nature, ':', "
                                         "SubCount) ORDER BY OrderCode SEPARATOR ' ') FROM acc_dalil");
    const QString own = Scalar(chart);
    // These are the four accounts added by SetUp, sorted by order code. The step must leave them
    // exactly so.
    ASSERT_EQ(own, QStringLiteral("31:0301:0:1 311:030101:0:0 41:0401:0:0 42:0402:0:0"));
    ASSERT_TRUE(UpgradeStatementTables(&db)) << db.ErrorMsg().toStdString();
    EXPECT_EQ(Scalar(chart), own);

    ASSERT_GE(Exec(QStringLiteral("DELETE FROM acc_dalil")), 0);
    // Each entry is code, order code, nature and number of direct children. The order code writes
    // each level with two digits: 3101 is 030101, under 31 (0301), whose count is therefore 1.
    const QString frame = QStringLiteral("1:01:-1:2 11:0101:-1:1 1101:010101:-10:0 12:0102:-1:0 2:02:-1:2 21:0201:-1:0 "
                                         "22:0202:-1:0 3:03:-1:2 31:0301:-1:1 3101:030101:-20:0 32:0302:-1:1 "
                                         "3201:030201:-30:0 4:04:-1:2 41:0401:-1:0 42:0402:-1:0");
    // The second run finds the chart filled by the first and must add nothing; otherwise accounts
    // would appear twice in the text.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(UpgradeStatementTables(&db)) << db.ErrorMsg().toStdString();
        EXPECT_EQ(Scalar(chart), frame) << "run " << i + 1;
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(AccountNameA, '|', AccountNameL) FROM acc_dalil WHERE "
                                    "AccountCode='1101'")),
              QStringLiteral("بضاعة بالمخازن|Goods in stock"));
}

} // namespace
} // namespace acctest
