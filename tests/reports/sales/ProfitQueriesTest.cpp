// The statements of the profit and price-list reports on the fixture company, with
// documents of their own far after the company's year (day 47000 on), so that the rows of
// every case are exactly the ones it wrote; and the start-up step of the sales reports'
// indexes.

#include <QStringList>
#include <gtest/gtest.h>

#include "ProfitRows.h"
#include "fixture/CompanyDb.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reports/sales/SalesRepIndexes.h"
#include "trade/SalesRepSql.h"

namespace {

using namespace companyfx;
using profitfx::Day;

class ProfitQueries : public CompanyDbTest
{
protected:
    void Doc(qint64 DocId, int TypeId, int Branch, int DocDate, double Net, double Vat, double Cost, int Effect,
             int CustId = CustAll, int PayType = 1, int Deleted = 0)
    {
        ASSERT_TRUE(profitfx::Doc(*Engine, DocId, TypeId, Branch, DocDate, Net, Vat, Cost, Effect, CustId, PayType, Deleted));
    }
    // Every row of a statement, its cells as texts joined by "|".
    QStringList Rows(const QString &Sql)
    {
        QStringList out;
        auto rs = Engine->CreateRecordSet(QString(), Sql);
        EXPECT_TRUE(rs) << qPrintable(Sql);
        if (!rs)
            return out;
        for (qint64 r = 0; r < rs->RowCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < rs->FieldsCount(); ++f) {
                const QVariant v = rs->GetValue(r, f);
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(ProfitQueries, SalesProfitGivesNetCostProfitAndRatiosPerDocumentInOrder)
{
    Doc(900001, 301, Branch1, Day + 2, 1000, 150, 750, -1);           // net 1000, cost 750
    Doc(900002, 305, Branch1, Day + 1, 100, 15, 80, 1, CustAll, 2);   // a return: net -100, cost -80
    Doc(900003, 301, Branch1, Day + 3, 0, 0, 40, -1);                 // net 0: sold at a loss
    Doc(900004, 309, Branch1, Day + 3, 500, 0, 0, 0);                 // a quotation: not a sale
    Doc(900005, 301, Branch1, Day + 3, 500, 0, 100, -1, CustAll, 1, 1); // deleted
    Doc(900006, 301, Branch3, Day + 3, 200, 30, 100, -1, CustBranch3, 3);
    Doc(900007, 301, Branch1, Day + 20, 230, 30, 100, -1);            // after the period

    const QStringList rows = Rows(SalesEngine::GetRepSalesProfitSql(Day, Day + 10, Branch1, 0, 0));
    ASSERT_EQ(rows.size(), 3);
    // Code, date, type, customer code and name, pay type, net, cost, profit, P/S, P/C, type id, id.
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("P900002|47001|")));
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|2|-100.0000|-80.0000|-20.0000|20.0|25.0|305|900002"))) << qPrintable(rows[0]);
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|1|1000.0000|750.0000|250.0000|25.0|33.3|301|900001"))) << qPrintable(rows[1]);
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral("|0.0000|40.0000|-40.0000|0.0|-100.0|301|900003"))) << qPrintable(rows[2]);
    // The customer's code and name come from the customers' file.
    const QString cust = Scalar(QStringLiteral("SELECT CONCAT(CustCode, '|', CustNameL) FROM sal_customers WHERE CustId=%1")
                                    .arg(CustAll));
    EXPECT_TRUE(rows[1].contains(QLatin1Char('|') + cust + QLatin1Char('|'))) << qPrintable(rows[1]);

    struct Case
    {
        int Branch, Pay;
        int Cust;
        QStringList Ids;
    } cases[] = {
        {0, 0, 0, {QStringLiteral("900002"), QStringLiteral("900001"), QStringLiteral("900003"), QStringLiteral("900006")}},
        {Branch3, 0, 0, {QStringLiteral("900006")}},
        {0, 2, 0, {QStringLiteral("900002")}},
        {0, 0, CustBranch3, {QStringLiteral("900006")}},
    };
    for (const Case &c : cases) {
        QStringList ids;
        for (const QString &r : Rows(SalesEngine::GetRepSalesProfitCustSql(Day, Day + 10, c.Branch, c.Pay, c.Cust)))
            ids << r.section(QLatin1Char('|'), -1);
        EXPECT_EQ(ids, c.Ids) << c.Branch << " " << c.Pay << " " << c.Cust;
    }
}

TEST_F(ProfitQueries, ItemReviewListsTheItemsLinesOfTheStoreWithProfitOnlyForSales)
{
    // A purchase of 10 at 6.00 (cost 6.00), a sale of 4 at 10.00 with 1 bonus and 2.00
    // discount at cost 6.00, a sale in another store and a line of another item.
    Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, DocIntegrationResult, "
                        "DocCustomData) VALUES (910001, 401, 4, 'B1', %1, 1, '', ''), (910002, 301, 3, 'S1', %2, 1, '', ''), "
                        "(910003, 301, 3, 'S2', %2, 1, '', '')")
             .arg(QString::number(Day), QString::number(Day + 1)));
    Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId) VALUES "
                        "(77, 'M77', 'مخزن 77', 'Store 77', 1)"));
    Exec(QStringLiteral("INSERT INTO doc_det (DetId, DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, BonusQty, Effect, "
                        "IsDirty, UnitPrice, Discount, UnitCost) VALUES "
                        "(990001, 910001, 1, %1, 1, 1, 10, 0, 1, 0, 6, 0, 6), "
                        "(990002, 910002, 1, %1, 1, 1, 4, 1, -1, 0, 10, 2, 6), "
                        "(990003, 910003, 77, %1, 1, 1, 1, 0, -1, 0, 10, 0, 6)")
             .arg(ItemTen));
    Exec(QStringLiteral("INSERT INTO doc_det_qty (DetId, StoreId, ItemId, DocDate, DocId, Qty, Stock, InQty, AvgCost) VALUES "
                        "(990001, 1, %1, %2, 910001, 10, 10, 10, 6)")
             .arg(QString::number(ItemTen), QString::number(Day)));

    const QStringList rows = Rows(SalesEngine::GetItemRevAvgProfitSql(Day, Day + 10, ItemTen, 1));
    ASSERT_EQ(rows.size(), 2);
    const QStringList buy = rows[0].split(QLatin1Char('|')), sale = rows[1].split(QLatin1Char('|'));
    ASSERT_EQ(buy.size(), 16);
    // Date, type, code, "is sales" (empty), unit, unit qty, bonus, total qty, price, discount,
    // value, unit cost, stock cost, profit, type id, id.
    EXPECT_EQ(buy.mid(2, 2), (QStringList{QStringLiteral("B1"), QString()}));
    EXPECT_EQ(buy[13], QStringLiteral("NULL")) << "a purchase has no profit";
    EXPECT_EQ(buy[12].toDouble(), 6.0);
    EXPECT_EQ(buy.mid(14), (QStringList{QStringLiteral("401"), QStringLiteral("910001")}));
    EXPECT_EQ(sale[3], QString());
    EXPECT_EQ(sale[7].toDouble(), 5.0);
    EXPECT_EQ(sale[10].toDouble(), 38.0);
    // 38 - 6 x 5 = 8.
    EXPECT_EQ(sale[13].toDouble(), 8.0);
    EXPECT_EQ(sale[12], QStringLiteral("NULL")) << "a line not costed yet has no stock cost";
    EXPECT_EQ(sale[15], QStringLiteral("910002"));
    // Another store, or a period without the lines: nothing of them.
    EXPECT_EQ(Rows(SalesEngine::GetItemRevAvgProfitSql(Day, Day + 10, ItemTen, 77)).size(), 1);
    EXPECT_TRUE(Rows(SalesEngine::GetItemRevAvgProfitSql(Day + 5, Day + 10, ItemTen, 1)).isEmpty());
}

TEST_F(ProfitQueries, PriceListGivesTheListsPriceOfTheUnitForTheChosenItems)
{
    Exec(QStringLiteral("UPDATE stor_it_units SET Price1=10, Price2=9.5, Price5=8.25 WHERE ItemId=%1").arg(ItemTen));
    Exec(QStringLiteral("INSERT INTO stor_items_props (ItemId, Model) VALUES (%1, 'M-10')").arg(ItemTen));
    const QString items = QStringLiteral("SELECT $Fields FROM stor_items AS si WHERE si.ItemCode = 'I201'");
    struct Case
    {
        int List, Unit;
        QStringList Rows;
    } cases[] = {
        {1, 1, {QStringLiteral("I201|Item 201|M-10|10.0000")}},
        {2, 1, {QStringLiteral("I201|Item 201|M-10|9.5000")}},
        {5, 1, {QStringLiteral("I201|Item 201|M-10|8.2500")}},
        {9, 1, {QStringLiteral("I201|Item 201|M-10|10.0000")}},
        {1, 2, {}}, // the item has no second unit
    };
    for (const Case &c : cases)
        EXPECT_EQ(Rows(SalesEngine::GetRepPListSql(c.List, c.Unit, items)), c.Rows) << c.List << " " << c.Unit;
}

TEST_F(ProfitQueries, IndexStepAddsTheMissingIndexesAndTheProfitStatementReadsThem)
{
    Exec(QStringLiteral("ALTER TABLE docs DROP INDEX IX_docs_main_branch_date"));
    Exec(QStringLiteral("ALTER TABLE docs_sales DROP INDEX IX_docs_sales_doc"));
    auto has = [this](const char *Table, const char *Key) {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                     "AND TABLE_NAME = '%1' AND INDEX_NAME = '%2'")
                          .arg(QLatin1String(Table), QLatin1String(Key)))
               != QStringLiteral("0");
    };
    ASSERT_FALSE(has("docs", "IX_docs_main_branch_date"));
    TDbObject db(Engine.get());
    // Twice: the second run finds them there and changes nothing.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(UpgradeSalesRepIndexes(&db)) << run;
        EXPECT_TRUE(has("docs", "IX_docs_main_branch_date"));
        EXPECT_TRUE(has("docs_sales", "IX_docs_sales_doc"));
    }
    // A year of one branch: the documents by main type, branch and date, their headers by
    // document.
    for (int k = 0; k < 40; ++k)
        Doc(920000 + k, 301, k % 2 ? Branch1 : Branch3, Day + k, 100, 0, 50, -1);
    Exec(QStringLiteral("ANALYZE TABLE docs, docs_sales"));
    QStringList keys;
    auto plan = Engine->CreateRecordSet(
        QString(), QStringLiteral("EXPLAIN ") + SalesEngine::GetRepSalesProfitSql(Day, Day + 10, Branch1, 0, 0));
    ASSERT_TRUE(plan);
    for (qint64 r = 0; r < plan->RowCount(); ++r)
        keys << plan->GetValue(r, 2).toString() + QLatin1Char(':') + plan->GetValue(r, 5).toString();
    EXPECT_TRUE(keys.contains(QStringLiteral("d:IX_docs_main_branch_date"))) << qPrintable(keys.join(QLatin1Char(' ')));
    EXPECT_TRUE(keys.contains(QStringLiteral("ds:IX_docs_sales_doc"))) << qPrintable(keys.join(QLatin1Char(' ')));
}

} // namespace
