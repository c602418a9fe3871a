// Costing of stock lines by store method and by date, and the stock rebuilder: issues cost
// by the layers their method consumes, a document dated before later lines costs those
// again, decimal quantities add up the same on every path, removed lines are consumed,
// an item whose rebuild fails waits for review while the others are rebuilt, and a
// rebuild next to saves of the same item leaves what a rebuild alone leaves.

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <atomic>
#include <latch>
#include <thread>

#include "StoreDocsTestDb.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "foundation/DbObject.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/StockRebuilder.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDocDetails.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"

namespace {

using namespace storetest;

class StockCostingTest : public StoreDocsTest
{
protected:
    void SetUp() override
    {
        StoreDocsTest::SetUp();
        if (HasFatalFailure())
            return;
        ReadNamedScripts();
        Db = std::make_unique<TDbObject>(Engine.get());
    }
    void TearDown() override
    {
        Db.reset();
        StoreDocsTest::TearDown();
    }

    // A document of Type dated Day days after today, one line per (item, quantity, price);
    // Line, when given, sets more of each line.
    qint64 SaveDated(int Type, int Day, const std::vector<std::tuple<quint32, double, double>> &Lines,
                     const std::function<void(TStoreDetItem *, size_t)> &Line = {})
    {
        auto m = Module(Type);
        TStoreDoc *d = m->Doc();
        d->Data()->SetDocDate(d->Data()->DocDate() + Day);
        for (size_t i = 0; i < Lines.size(); ++i) {
            const auto &[item, qty, price] = Lines[i];
            TStoreDetItem *l = d->Items()->Add(item);
            EXPECT_NE(l, nullptr);
            if (!l)
                return 0;
            l->SetUnitQty(Money::fromDouble(qty));
            l->SetUnitPrice(price);
            if (Line)
                Line(l, i);
        }
        const qint64 id = d->Save() ? d->DocId() : 0;
        EXPECT_TRUE(m->Notified.isEmpty()) << m->Notified.first();
        Modules.push_back(std::move(m));
        return id;
    }
    void Method(quint32 ItemId, int M)
    {
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET StoreMethod=%1 WHERE ItemId=%2").arg(M).arg(ItemId)), 0);
        ASSERT_EQ(Scalar(QStringLiteral("SELECT StoreMethod FROM stor_items WHERE ItemId=%1").arg(ItemId)),
                  QString::number(M));
    }
    // The cost of each line of the document per base unit, in line order.
    QString Cost(qint64 DocId)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CAST(UnitCost / UnitFactor AS DECIMAL(19,4)) ORDER BY DetId) "
                                     "FROM doc_det WHERE DocId=%1")
                          .arg(DocId));
    }
    // The layers left of the item: the document of each and what is left of it.
    QString Layers(quint32 ItemId)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(dd.DocId, ':', CAST(s.Qty AS DOUBLE)) ORDER BY s.DetId) "
                                     "FROM stor_store_items_det AS s INNER JOIN doc_det AS dd ON dd.DetId = s.DetId "
                                     "WHERE s.ItemId=%1")
                          .arg(ItemId));
    }
    // Whether the last save on the test connection added the item to its stock at once.
    QString SavedAtOnce(quint32 ItemId)
    {
        return Scalar(QStringLiteral("SELECT Fast FROM tmp_avg_summary WHERE ItemId=%1").arg(ItemId));
    }
    quint32 FirstLine(qint64 DocId)
    {
        return Scalar(QStringLiteral("SELECT MIN(DetId) FROM doc_det WHERE DocId=%1").arg(DocId)).toUInt();
    }

    std::unique_ptr<TDbObject> Db;
};

TEST_F(StockCostingTest, AnIssueCostsTheLayersItsMethodConsumes)
{
    // Receipts 10 @ 5 and 10 @ 7, then an issue of 12.
    struct Case
    {
        int method;
        const char *issue, *stock; // the issue's cost; Qty Stock PPrice afterwards
        int layerOf;               // 0 none, 1 or 2 the receipt whose 8 are left
    };
    const Case cases[] = {
        {iwAvg, "6.0000", "20 8 6.0000", 0},
        {iwFifo, "5.3333", "20 8 7.0000", 2},
        {iwLifo, "6.6667", "20 8 5.0000", 1},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        const quint32 a = Item(QStringLiteral("M%1").arg(++n));
        Method(a, c.method);
        const qint64 r1 = SaveDated(TypeReceipt, 0, {{a, 10, 5}});
        const qint64 r2 = SaveDated(TypeReceipt, 1, {{a, 10, 7}});
        const qint64 issue = SaveDated(TypeIssue, 2, {{a, 12, 0}});
        ASSERT_GT(r1 * r2 * issue, 0);
        EXPECT_EQ(Cost(issue), QString::fromLatin1(c.issue));
        EXPECT_EQ(Stock(a), QString::fromLatin1(c.stock));
        EXPECT_EQ(Layers(a), c.layerOf == 0 ? QString() : QStringLiteral("%1:8").arg(c.layerOf == 1 ? r1 : r2));
        // A rebuild from the first line comes to the same.
        ASSERT_TRUE(RebuildItemStock(*Db, a, 1, true));
        EXPECT_EQ(Cost(issue), QString::fromLatin1(c.issue));
        EXPECT_EQ(Stock(a), QString::fromLatin1(c.stock));
    }
}

TEST_F(StockCostingTest, AnExpiryOrBatchIssueConsumesOnlyItsOwnLayer)
{
    // Expiry dates well after the documents.
    const int later = Module(TypeReceipt)->Doc()->Data()->DocDate() + 400;
    struct Case
    {
        int method;
        std::function<void(TStoreDetItem *, int)> mark; // gives a line expiry date or batch k
    };
    const Case cases[] = {
        {iwExpire, [later](TStoreDetItem *l, int k) { l->SetExpireDate(later + k); }},
        {iwBatchNo, [](TStoreDetItem *l, int k) { l->SetBatchNo(QStringLiteral("دفعة-%1").arg(k)); }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        const quint32 a = Item(QStringLiteral("E%1").arg(++n));
        Method(a, c.method);
        // 10 @ 5 of the first, 10 @ 7 of the second, then 4 of the second go out.
        const qint64 r = SaveDated(TypeReceipt, 0, {{a, 10, 5}, {a, 10, 7}}, [&](TStoreDetItem *l, size_t i) {
            c.mark(l, int(i) + 1);
        });
        ASSERT_GT(r, 0);
        const qint64 issue = SaveDated(TypeIssue, 1, {{a, 4, 0}}, [&](TStoreDetItem *l, size_t) { c.mark(l, 2); });
        ASSERT_GT(issue, 0);
        EXPECT_EQ(Cost(issue), QStringLiteral("7.0000"));
        EXPECT_EQ(Layers(a), QStringLiteral("%1:10,%1:6").arg(r));
    }
}

// An issue that may take the stock below zero takes more than the layers hold: what went out
// beyond them stays in the detail stock as a negative row of the issue, so that its rows add
// up to the item's stock; the next receipt covers it first. The same after a rebuild.
TEST_F(StockCostingTest, WhatWentOutBeyondTheLayersStaysInTheDetailStock)
{
    const int later = Module(TypeReceipt)->Doc()->Data()->DocDate() + 400;
    const auto expiry = [later](TStoreDetItem *l, size_t) { l->SetExpireDate(later); };
    int n = 0;
    for (const int method : {int(iwFifo), int(iwLifo), int(iwExpire)}) {
        SCOPED_TRACE(method);
        const quint32 a = Item(QStringLiteral("N%1").arg(++n));
        Method(a, method);
        const qint64 r1 = SaveDated(TypeReceipt, 0, {{a, 10, 5}}, expiry);
        const qint64 issue = SaveDated(TypeIssueNeg, 1, {{a, 13, 0}}, expiry);
        ASSERT_GT(r1 * issue, 0);
        const QString sums =
            QStringLiteral("SELECT CONCAT(CAST(s.Stock AS DOUBLE), '|', CAST(IFNULL(SUM(d.Qty), 0) AS DOUBLE)) FROM "
                           "stor_store_items AS s LEFT JOIN stor_store_items_det AS d ON d.StoreId=s.StoreId AND "
                           "d.ItemId=s.ItemId WHERE s.StoreId=1 AND s.ItemId=%1 GROUP BY s.Stock")
                .arg(a);
        EXPECT_EQ(Scalar(sums), QStringLiteral("-3|-3"));
        EXPECT_EQ(Layers(a), QStringLiteral("%1:-3").arg(issue));
        const qint64 r2 = SaveDated(TypeReceipt, 2, {{a, 5, 6}}, expiry);
        ASSERT_GT(r2, 0);
        EXPECT_EQ(Scalar(sums), QStringLiteral("2|2"));
        EXPECT_EQ(Layers(a), QStringLiteral("%1:2").arg(r2));
        ASSERT_TRUE(RebuildItemStock(*Db, a, 1, true));
        EXPECT_EQ(Scalar(sums), QStringLiteral("2|2"));
    }
}

// A company of an older version kept no row for what went out beyond the layers. Its first
// start rebuilds the items whose rows differ from their lines, those alone, and leaves the
// rows a rebuild makes; the next start changes nothing, also without the step's mark.
TEST_F(StockCostingTest, TheStartBringsAnOlderCompanysDetailRowsToARebuildsOnce)
{
    const int later = Module(TypeReceipt)->Doc()->Data()->DocDate() + 400;
    const auto expiry = [later](TStoreDetItem *l, size_t) { l->SetExpireDate(later); };
    std::vector<quint32> items;
    int n = 0;
    for (const int method : {int(iwFifo), int(iwLifo), int(iwExpire), int(iwFifo)}) {
        const quint32 a = Item(QStringLiteral("U%1").arg(++n));
        Method(a, method);
        items.push_back(a);
        ASSERT_GT(SaveDated(TypeReceipt, 0, {{a, 10, 5}}, expiry), 0);
        // The last item never went below what it took in: its rows were right already.
        ASSERT_GT(SaveDated(n == 4 ? TypeIssue : TypeIssueNeg, 1, {{a, n == 4 ? 4.0 : 13.0, 0}}, expiry), 0);
    }
    const QString rows = QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', StoreMethod, StoreId, ItemId, DetId, "
                                        "CAST(Qty AS DOUBLE), Expire, BatchNo) ORDER BY ItemId, DetId) FROM "
                                        "stor_store_items_det");
    const QString costs = QStringLiteral("SELECT CONCAT((SELECT GROUP_CONCAT(DetId, ':', UnitCost, ':', IsDirty ORDER BY "
                                         "DetId) FROM doc_det), '|', (SELECT GROUP_CONCAT(ItemId, ':', Stock, ':', PPrice "
                                         "ORDER BY ItemId) FROM stor_store_items))");
    const QString built = Scalar(rows), costed = Scalar(costs);
    // The older version's rows: the negative ones were never written.
    ASSERT_EQ(Exec(QStringLiteral("DELETE FROM stor_store_items_det WHERE Qty < 0")), 3);

    bool finished = false;
    ASSERT_TRUE(UpgradeSteps::Run(QStringLiteral("TStoreModule.UpgradeStockDetails"), &finished));
    EXPECT_TRUE(finished);
    EXPECT_EQ(Scalar(rows), built);
    EXPECT_EQ(Scalar(costs), costed);
    for (const quint32 a : items)
        ASSERT_TRUE(RebuildItemStock(*Db, a, 1, false));
    EXPECT_EQ(Scalar(rows), built) << "what a rebuild makes";

    // Which items the step rebuilds: the three without their negative row, not the fourth.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_settings WHERE SettingName='StockDetailsByBatch'")), 1);
    ASSERT_EQ(Exec(QStringLiteral("DELETE FROM stor_store_items_det WHERE Qty < 0")), 3);
    EXPECT_EQ(UpgradeStockDetails(*Db), 3);
    EXPECT_EQ(Scalar(rows), built);
    // The next start reads its mark; without the mark it finds nothing that differs.
    EXPECT_EQ(UpgradeStockDetails(*Db), 0);
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_settings WHERE SettingName='StockDetailsByBatch'")), 1);
    EXPECT_EQ(UpgradeStockDetails(*Db), 0);
    EXPECT_EQ(Scalar(rows), built);
    EXPECT_EQ(Scalar(costs), costed);
}

TEST_F(StockCostingTest, AChangedReceiptPriceCostsTheIssueAgainAndSalesLinesOnlyWhenAsked)
{
    const quint32 a = Item(QStringLiteral("S1"));
    const qint64 r1 = SaveDated(TypeReceipt, 0, {{a, 10, 5}});
    const qint64 r2 = SaveDated(TypeReceipt, 1, {{a, 10, 7}});
    const qint64 issue = SaveDated(TypeIssue, 2, {{a, 12, 0}});
    ASSERT_GT(r1 * r2 * issue, 0);
    // A sale of 2, as the sales documents write it, costed by a rebuild.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO docs (DocTypeId, MainType, DocDate, StoreId, DocEffect, "
                                  "DocIntegrationResult, DocCustomData) SELECT 301, 3, DocDate + 1, 1, -1, '', '' FROM "
                                  "docs WHERE DocId=%1")
                       .arg(issue)),
              1);
    const qint64 sale = Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitQty, UnitFactor, Effect, IsDirty) "
                                  "VALUES (%1, 1, %2, 2, 1, -1, 1)")
                       .arg(sale)
                       .arg(a)),
              1);
    ASSERT_TRUE(RebuildItemStock(*Db, a, 1, true));
    EXPECT_EQ(Cost(sale), QStringLiteral("6.0000"));

    // The second receipt's price was 9: the issue and the stock follow, the sale only when
    // sales are costed again too.
    for (const bool sales : {false, true}) {
        SCOPED_TRACE(sales);
        ASSERT_EQ(Exec(QStringLiteral("UPDATE doc_det SET UnitPrice=9, IsDirty=1 WHERE DocId=%1").arg(r2)), 1);
        ASSERT_TRUE(DoRebuildItemStock(*Db, StoreNamedSql(QStringLiteral("RebuildItemStock")), a, 1, FirstLine(r2),
                                       sales, -1));
        EXPECT_EQ(Cost(issue), QStringLiteral("7.0000"));
        EXPECT_EQ(Stock(a), QStringLiteral("20 6 7.0000"));
        EXPECT_EQ(Cost(sale), sales ? QStringLiteral("7.0000") : QStringLiteral("6.0000"));
        EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("IsDirty<>0")), 0);
    }
    // The item's cost: the stores' average by their stock, in every unit.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(Cost AS DECIMAL(19,4)) FROM stor_it_units WHERE ItemId=%1").arg(a)),
              QStringLiteral("7.0000"));
}

TEST_F(StockCostingTest, AWeighedItemAddsUpTheSameOnEveryPath)
{
    const quint32 a = Item(QStringLiteral("W1"));
    ASSERT_GT(SaveDated(TypeReceipt, 0, {{a, 2.345, 3}}), 0);
    ASSERT_GT(SaveDated(TypeReceipt, 1, {{a, 1.250, 4}}), 0);
    ASSERT_GT(SaveDated(TypeIssue, 2, {{a, 0.700, 0}}), 0);
    EXPECT_EQ(SavedAtOnce(a), QStringLiteral("1"));
    const QString saved = Stock(a);
    EXPECT_TRUE(saved.startsWith(QStringLiteral("3.595 2.895 "))) << saved.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Stock FROM stor_store_items WHERE ItemId=%1").arg(a)), QStringLiteral("2.895"));
    ASSERT_TRUE(RebuildItemStock(*Db, a, 1, true));
    EXPECT_EQ(Stock(a), saved);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Stock FROM doc_det_qty WHERE ItemId=%1 ORDER BY DocDate DESC LIMIT 1").arg(a)),
              QStringLiteral("2.895"));
}

// A save that adds its lines at once leaves the running state, stock and costs that costing
// the items again from their first line leaves: items with one line in a document and items
// with several, into stock and out of it, into an empty stock and into one below zero. The
// first save's connection cuts a list at four characters: the document's line keys, read as
// one list, are read again with room for all of them (a cut list would leave lines out or
// name another document's line).
TEST_F(StockCostingTest, LinesAddedAtOnceLeaveWhatCostingAgainLeaves)
{
    const quint32 a = Item(QStringLiteral("A1")), b = Item(QStringLiteral("A2")), c = Item(QStringLiteral("A3")),
                  e = Item(QStringLiteral("A4"));
    ASSERT_GE(Exec(QStringLiteral("SET SESSION group_concat_max_len = 4")), 0);
    ASSERT_GT(SaveDated(TypeReceipt, 0, {{a, 7, 3.1}, {b, 2, 4.7}, {b, 5, 5.3}}), 0);
    ASSERT_GT(SaveDated(TypeReceipt, 1, {{a, 3, 3.7}, {b, 1.5, 6.1}, {e, 2.5, 1.9}}), 0);
    ASSERT_GT(SaveDated(TypeIssue, 2, {{b, 2.25, 0}, {a, 4, 0}, {b, 1, 0}}), 0);
    EXPECT_EQ(SavedAtOnce(a), QStringLiteral("1"));
    EXPECT_EQ(SavedAtOnce(b), QStringLiteral("1"));
    // Each item on one line: an item out of an empty stock, then into its stock below zero
    // beside items with stock.
    ASSERT_GT(SaveDated(TypeIssueNeg, 3, {{c, 2.5, 0}, {e, 0.75, 0}}), 0);
    ASSERT_GT(SaveDated(TypeReceipt, 4, {{c, 6, 2.35}, {a, 1.25, 4.15}, {e, 3, 2.05}}), 0);
    EXPECT_EQ(SavedAtOnce(c), QStringLiteral("1"));
    EXPECT_EQ(SavedAtOnce(e), QStringLiteral("1"));
    // Every figure in full (a double as the shortest text that reads back as the same
    // double), the lists whole.
    ASSERT_GE(Exec(QStringLiteral("SET SESSION group_concat_max_len = 1048576")), 0);
    auto state = [&](quint32 Item) {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', q.Qty, q.Stock, q.InQty, q.AvgCost, "
                                     "dd.UnitCost) ORDER BY q.DocDate, q.DocId, q.DetId) FROM doc_det_qty AS q "
                                     "INNER JOIN doc_det AS dd ON dd.DetId = q.DetId WHERE q.ItemId=%1")
                          .arg(Item))
               + QLatin1Char('|')
               + Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', StoreId, Qty, Stock, PPrice) ORDER BY StoreId) "
                                       "FROM stor_store_items WHERE ItemId=%1")
                            .arg(Item))
               + QLatin1Char('|')
               + Scalar(QStringLiteral("SELECT GROUP_CONCAT(Cost ORDER BY UnitNo) FROM stor_it_units WHERE ItemId=%1")
                            .arg(Item));
    };
    const std::vector<quint32> items{a, b, c, e};
    std::vector<QString> saved;
    for (quint32 item : items)
        saved.push_back(state(item));
    EXPECT_EQ(Count(QStringLiteral("doc_det_qty"),
                    QStringLiteral("ItemId IN (%1, %2, %3, %4)")
                        .arg(QString::number(a), QString::number(b), QString::number(c), QString::number(e))),
              14);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(RebuildItemStock(*Db, items[i], 1, true));
        EXPECT_EQ(state(items[i]), saved[i]);
    }
}

TEST_F(StockCostingTest, AReceiptDatedBeforeAnIssueCostsItAgainAsIfEnteredInDateOrder)
{
    // 10 @ 5 (day 1), 10 @ 7 (day 3), an issue of 12 (day 4), then 10 @ 8 dated day 2.
    const quint32 late = Item(QStringLiteral("D1"));
    ASSERT_GT(SaveDated(TypeReceipt, 1, {{late, 10, 5}}), 0);
    ASSERT_GT(SaveDated(TypeReceipt, 3, {{late, 10, 7}}), 0);
    const qint64 issue = SaveDated(TypeIssue, 4, {{late, 12, 0}});
    ASSERT_GT(issue, 0);
    EXPECT_EQ(Cost(issue), QStringLiteral("6.0000"));
    ASSERT_GT(SaveDated(TypeReceipt, 2, {{late, 10, 8}}), 0);
    EXPECT_EQ(SavedAtOnce(late), QStringLiteral("0"));
    EXPECT_EQ(Cost(issue), QStringLiteral("6.6667"));
    EXPECT_EQ(Stock(late), QStringLiteral("30 18 6.6667"));

    // The same documents entered in date order.
    const quint32 inOrder = Item(QStringLiteral("D2"));
    ASSERT_GT(SaveDated(TypeReceipt, 1, {{inOrder, 10, 5}}), 0);
    ASSERT_GT(SaveDated(TypeReceipt, 2, {{inOrder, 10, 8}}), 0);
    ASSERT_GT(SaveDated(TypeReceipt, 3, {{inOrder, 10, 7}}), 0);
    const qint64 issue2 = SaveDated(TypeIssue, 4, {{inOrder, 12, 0}});
    EXPECT_EQ(SavedAtOnce(inOrder), QStringLiteral("1"));
    EXPECT_EQ(Cost(issue2), Cost(issue));
    EXPECT_EQ(Stock(inOrder), Stock(late));
}

TEST_F(StockCostingTest, RemovedLinesAndDeletedDocumentsAreConsumedAndTheNextSaveIsAddedAtOnce)
{
    const quint32 a = Item(QStringLiteral("R1"));
    ASSERT_GT(SaveDated(TypeReceipt, 0, {{a, 10, 5}}), 0);
    // A removed line of a quick save waits for the rebuilder; so do the lines of a document
    // deleted by the statements alone (a delete costs at once in this version).
    const qint64 gone = SaveDated(TypeReceipt, 0, {{a, 3, 9}});
    ASSERT_GT(gone, 0);
    Set(QStringLiteral("SlowStockQuickSave"), QStringLiteral("1"));
    TTestStoreModule *m = nullptr;
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 4, 6}, {a, 2, 6}}, &m), 0);
    ASSERT_TRUE(m->Doc()->Items()->Remove(1));
    ASSERT_TRUE(m->Doc()->Save());
    Set(QStringLiteral("SlowStockQuickSave"), QStringLiteral("0"));
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO doc_det_deleted (%1) SELECT %1 FROM doc_det WHERE DocId=%2")
                       .arg(TStoreDocDetails::DocDetColumns())
                       .arg(gone)),
              1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE doc_det SET Effect=0 WHERE DocId=%1").arg(gone)), 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE doc_det_deleted SET IsDirty=1 WHERE DocId=%1").arg(gone)), 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs SET Deleted=1 WHERE DocId=%1").arg(gone)), 1);
    EXPECT_EQ(Count(QStringLiteral("doc_det_deleted"), QStringLiteral("IsDirty=1")), 2);

    ASSERT_TRUE(RebuildDirtyStoreStock(*Db, 1));
    EXPECT_EQ(Count(QStringLiteral("doc_det_deleted"), QStringLiteral("IsDirty<>0")), 0);
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("IsDirty<>0")), 0);
    EXPECT_EQ(Stock(a), QStringLiteral("14 14 5.2857"));
    // Nothing waits: the next save is added to the stock at once.
    ASSERT_GT(SaveDated(TypeIssue, 1, {{a, 4, 0}}), 0);
    EXPECT_EQ(SavedAtOnce(a), QStringLiteral("1"));
    EXPECT_EQ(Stock(a), QStringLiteral("14 10 5.2857"));
}

TEST_F(StockCostingTest, AnItemWhoseRebuildFailsWaitsForReviewWhileTheOthersAreRebuilt)
{
    const quint32 a = Item(QStringLiteral("F1"));
    const quint32 b = Item(QStringLiteral("F2"));
    const quint32 c = Item(QStringLiteral("F3"));
    Set(QStringLiteral("SlowStockQuickSave"), QStringLiteral("1"));
    ASSERT_GT(SaveDated(TypeReceipt, 0, {{a, 5, 2}, {b, 6, 3}, {c, 7, 4}}), 0);
    Set(QStringLiteral("SlowStockQuickSave"), QStringLiteral("0"));
    const QString before = Stock(b);
    // The stock row of b refuses every change.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER stock_refused BEFORE UPDATE ON stor_store_items FOR EACH ROW "
                                  "BEGIN IF NEW.ItemId = %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END")
                       .arg(b)),
              0);
    auto dropTrigger = qScopeGuard([this] { Exec(QStringLiteral("DROP TRIGGER IF EXISTS stock_refused")); });

    QStringList said;
    const TRebuildProgress progress = [&](int, int, bool &, const QString &Msg) { said << Msg; };
    EXPECT_FALSE(RebuildDirtyStoreStock(*Db, 1, progress));
    EXPECT_EQ(said.last(), QStringLiteral("Processed 3 items, 1 failed (marked for review)"));
    EXPECT_TRUE(said.contains(QStringLiteral("Item %1 failed, marked for review").arg(b)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(IsDirty ORDER BY ItemId) FROM doc_det")),
              QStringLiteral("0,2,0"));
    EXPECT_EQ(Stock(b), before);
    EXPECT_EQ(Stock(a), QStringLiteral("5 5 2.0000"));
    EXPECT_EQ(Stock(c), QStringLiteral("7 7 4.0000"));

    // A second run leaves it alone; one started from inside a run does nothing and says so.
    said.clear();
    bool nested = true;
    const TRebuildProgress inner = [&](int, int, bool &, const QString &Msg) {
        said << Msg;
        if (nested) {
            nested = false;
            EXPECT_FALSE(RebuildDirtyStoreStock(*Db, 1, inner));
        }
    };
    EXPECT_TRUE(RebuildDirtyStoreStock(*Db, 1, inner));
    EXPECT_EQ(said, (QStringList{QStringLiteral("Processed 0 items, 0 failed (marked for review)"),
                                 QStringLiteral("A stock rebuild is running already; nothing was done")}));

    // Once the fault is gone the items window rebuilds it, in a transaction of its own.
    ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER stock_refused")), 0);
    dropTrigger.dismiss();
    TRebuildItemList list(Db.get());
    list.StoreId = 1;
    ASSERT_EQ(list.Load(), Count(QStringLiteral("stor_items")));
    list.SetSelected(list.IndexOfId(b), true);
    EXPECT_EQ(list.RebuildStock(), 1);
    EXPECT_TRUE(list.SelectedItem(0)->IsDirty);
    EXPECT_EQ(Stock(b), QStringLiteral("6 6 3.0000"));
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("IsDirty<>0")), 0);
}

// The units' cost after a save that adds its lines at once: the average of the stores that
// hold the item, by their stock; with none holding it, the document's new average of it (the
// highest when the document has the item in two stores). Both where each item of the
// document is in one store and where one is in two.
TEST_F(StockCostingTest, TheUnitsCostIsTheStoresAverageOrElseTheNewAverage)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL) VALUES "
                                  "(2, 'M2', 'المستودع الثاني', 'Second store')")),
              1);
    const auto store2 = [](TStoreDetItem *l, size_t) { l->SetStoreId(2); };
    const auto lineStore2 = [](size_t Line) {
        return [Line](TStoreDetItem *l, size_t i) {
            if (i == Line)
                l->SetStoreId(2);
        };
    };
    auto unitCost = [&](quint32 Item) {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CAST(Cost / UnitFactor AS DECIMAL(19,4)) ORDER BY UnitNo) "
                                     "FROM stor_it_units WHERE ItemId=%1")
                          .arg(Item));
    };
    const quint32 a = Item(QStringLiteral("U1")), b = Item(QStringLiteral("U2")), c = Item(QStringLiteral("U3"));
    // a: 10 @ 5 in store 1, then 30 @ 9 in store 2 (each item of the document in one store):
    // each store's stock at its own average, the unit at theirs by stock.
    ASSERT_GT(SaveDated(TypeReceipt, 0, {{a, 10, 5}}), 0);
    ASSERT_GT(SaveDated(TypeReceipt, 1, {{a, 30, 9}, {b, 4, 2}}, lineStore2(0)), 0);
    EXPECT_EQ(Stock(a, 1), QStringLiteral("10 10 5.0000"));
    EXPECT_EQ(Stock(a, 2), QStringLiteral("30 30 9.0000"));
    EXPECT_EQ(unitCost(a).section(QLatin1Char(','), 0, 0), QStringLiteral("8.0000"));
    EXPECT_EQ(unitCost(b).section(QLatin1Char(','), 0, 0), QStringLiteral("2.0000"));
    // Both stores emptied by one issue (a in two stores), each line at its store's average:
    // no store holds it, the higher of the two averages.
    const qint64 both = SaveDated(TypeIssue, 2, {{a, 10, 0}, {a, 30, 0}}, lineStore2(1));
    ASSERT_GT(both, 0);
    EXPECT_EQ(Cost(both), QStringLiteral("5.0000,9.0000"));
    EXPECT_EQ(Stock(a, 1), QStringLiteral("10 0 5.0000"));
    EXPECT_EQ(Stock(a, 2), QStringLiteral("30 0 9.0000"));
    EXPECT_EQ(unitCost(a).section(QLatin1Char(','), 0, 0), QStringLiteral("9.0000"));
    // c emptied in its one store: its own new average.
    ASSERT_GT(SaveDated(TypeReceipt, 3, {{c, 5, 4}}, store2), 0);
    ASSERT_GT(SaveDated(TypeIssue, 4, {{c, 5, 0}}, store2), 0);
    EXPECT_EQ(Stock(c, 2), QStringLiteral("5 0 4.0000"));
    EXPECT_EQ(unitCost(c).section(QLatin1Char(','), 0, 0), QStringLiteral("4.0000"));
    // Every unit in its factor.
    const QStringList units = unitCost(a).split(QLatin1Char(','));
    for (const QString &u : units)
        EXPECT_EQ(u, QStringLiteral("9.0000"));
}

TEST_F(StockCostingTest, AnItemWhoseLinesWereFixedIsRebuiltInEveryStoreWhereTheyWait)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL) VALUES "
                                  "(2, 'M2', 'المستودع الثاني', 'Second store')")),
              1);
    const quint32 a = Item(QStringLiteral("X1"));
    Method(a, iwFifo);
    const auto inStore2 = [](TStoreDetItem *l, size_t) { l->SetStoreId(2); };
    ASSERT_GT(SaveDated(TypeReceipt, 0, {{a, 10, 5}}), 0);
    ASSERT_GT(SaveDated(TypeReceipt, 1, {{a, 10, 7}}), 0);
    const qint64 issue1 = SaveDated(TypeIssue, 2, {{a, 12, 0}});
    ASSERT_GT(SaveDated(TypeReceipt, 0, {{a, 10, 6}}, inStore2), 0);
    ASSERT_GT(SaveDated(TypeReceipt, 1, {{a, 10, 8}}, inStore2), 0);
    const qint64 issue2 = SaveDated(TypeIssue, 2, {{a, 15, 0}}, inStore2);
    ASSERT_GT(issue1 * issue2, 0);
    EXPECT_EQ(Cost(issue1), QStringLiteral("5.3333"));
    EXPECT_EQ(Cost(issue2), QStringLiteral("6.6667"));

    // The item is put on the moving average and every line of it waits, as a fix of its
    // store method leaves it; a store whose rebuild fails keeps its marks.
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET StoreMethod=1 WHERE ItemId=%1").arg(a)), 1);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE doc_det SET IsDirty=1 WHERE ItemId=%1").arg(a)), 6);
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER stock_refused BEFORE UPDATE ON stor_store_items FOR EACH ROW "
                                  "BEGIN IF NEW.StoreId = 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; "
                                  "END IF; END")),
              0);
    auto dropTrigger = qScopeGuard([this] { Exec(QStringLiteral("DROP TRIGGER IF EXISTS stock_refused")); });
    EXPECT_FALSE(RebuildWaitingItemStock(*Db, a));
    EXPECT_EQ(Cost(issue1), QStringLiteral("6.0000"));
    EXPECT_EQ(Stock(a), QStringLiteral("20 8 6.0000"));
    EXPECT_EQ(Cost(issue2), QStringLiteral("6.6667"));
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("IsDirty=1 AND StoreId=2")), 3);
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("IsDirty<>0 AND StoreId=1")), 0);

    ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER stock_refused")), 0);
    dropTrigger.dismiss();
    EXPECT_TRUE(RebuildWaitingItemStock(*Db, a));
    EXPECT_EQ(Cost(issue2), QStringLiteral("7.0000"));
    EXPECT_EQ(Stock(a, 2), QStringLiteral("20 5 7.0000"));
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("IsDirty<>0")), 0);
    EXPECT_EQ(Layers(a), QString());
    // Nothing waits: nothing to do.
    EXPECT_TRUE(RebuildWaitingItemStock(*Db, a));
}

TEST_F(StockCostingTest, AStoreIsMarkedByItemPositionAndAnEmptyOneReportsTwoZeros)
{
    QStringList said;
    const TRebuildProgress progress = [&](int, int, bool &, const QString &Msg) { said << Msg; };
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL) VALUES "
                                  "(2, 'M2', 'مستودع ٢', 'Second')")),
              1);
    RebuildStoreStock(*Db, 2, 0, 0, progress);
    EXPECT_EQ(said, QStringList{QStringLiteral("Processed 0 items, 0 failed (marked for review)")});

    // Five items with one line each; positions 3 and 4 (from 1) are marked, nothing else.
    std::vector<quint32> items;
    for (int i = 1; i <= 5; ++i)
        items.push_back(Item(QStringLiteral("P%1").arg(i)));
    std::vector<std::tuple<quint32, double, double>> lines;
    for (quint32 item : items)
        lines.emplace_back(item, 1, 1);
    ASSERT_GT(SaveDated(TypeReceipt, 0, lines), 0);
    EXPECT_EQ(MarkStoreAsDirty(*Db, 1, 2, 2), 2);
    QStringList dirty;
    for (quint32 item : items)
        dirty << Scalar(QStringLiteral("SELECT IsDirty FROM doc_det WHERE ItemId=%1").arg(item));
    EXPECT_EQ(dirty.join(QLatin1Char(',')), QStringLiteral("0,0,1,1,0"));
    said.clear();
    RebuildStoreStock(*Db, 1, 2, 2, progress);
    EXPECT_EQ(said.last(), QStringLiteral("Processed 2 items, 0 failed (marked for review)"));
    EXPECT_EQ(DefMaxItems, 100);
}

TEST_F(StockCostingTest, TheRebuildScriptKeepsTheBlocksOfTheItemsMethod)
{
    const quint32 a = Item(QStringLiteral("B1"));
    Method(a, iwLifo);
    ASSERT_GE(Exec(QStringLiteral("CREATE TEMPORARY TABLE kept (What VARCHAR(40))")), 0);
    const QString script = QStringLiteral(
        "/*<SM_AVG=True>*/ INSERT INTO kept VALUES ('avg $ItemId'); /*</SM_AVG=True>*/\n"
        "/*<SM_AVG=False>*/ INSERT INTO kept VALUES ('other $StoreMethod $MinDirtyDetId'); /*</SM_AVG=False>*/\n"
        "/*<UPDATE_SALES=True>*/ INSERT INTO kept VALUES ('sales $StoreId'); /*</UPDATE_SALES=True>*/\n");
    struct Case
    {
        int method;
        bool sales;
        QString kept;
    };
    const Case cases[] = {
        {iwAvg, false, QStringLiteral("avg %1").arg(a)},
        {iwFifo, true, QStringLiteral("other 2 7,sales 1")},
        {0, false, QStringLiteral("other 3 7")}, // the item's own
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        Exec(QStringLiteral("DELETE FROM kept"));
        ASSERT_TRUE(DoRebuildItemStock(*Db, script, a, 1, 7, c.sales, c.method));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(What ORDER BY What) FROM kept")), c.kept);
    }
}

TEST_F(StockCostingTest, AnItemRebuiltWhileFourWorkstationsSaveIssuesEndsAsARebuildAlone)
{
    constexpr int Workers = 4;
    const quint32 a = Item(QStringLiteral("C1"));
    ASSERT_GT(SaveDated(TypeReceipt, 0, {{a, 50, 5}}), 0);
    ASSERT_GT(SaveDated(TypeReceipt, 0, {{a, 50, 7}}), 0);

    std::vector<std::unique_ptr<TEngineMySql>> engines;
    std::vector<std::unique_ptr<TTestStoreModule>> modules;
    for (int i = 0; i <= Workers; ++i) {
        auto e = Workstation();
        ASSERT_NE(e, nullptr);
        if (i < Workers) {
            auto m = Module(TypeIssue, e.get());
            TStoreDetItem *l = m->Doc()->Items()->Add(a);
            ASSERT_NE(l, nullptr);
            l->SetUnitQty(Money::fromDouble(3 + i));
            modules.push_back(std::move(m));
        }
        engines.push_back(std::move(e));
    }
    std::latch start(Workers + 1);
    std::atomic<int> saved{0};
    std::atomic<bool> rebuilt{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < Workers; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            try {
                if (modules[size_t(i)]->Doc()->Save())
                    ++saved;
            } catch (...) {
            }
        });
    threads.emplace_back([&] {
        TDbObject db(engines.back().get());
        start.arrive_and_wait();
        TTransactionGuard trans(db.GetDbEngine());
        rebuilt = RebuildItemStock(db, a, 1, true) && trans.Commit();
    });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(saved.load(), Workers);
    EXPECT_TRUE(rebuilt.load());
    const QString together = Stock(a);
    EXPECT_TRUE(together.startsWith(QStringLiteral("100 82 "))) << together.toStdString();
    ASSERT_TRUE(RebuildItemStock(*Db, a, 1, true));
    EXPECT_EQ(Stock(a), together);
    modules.clear();
    engines.clear();
}

// Two workstations adding new items to a store where a later document already stands: each
// looks whether a line of its items stands after its document, and that look must not hold
// the end of the costing order where the other's new items go. One workstation is held
// inside its save right after its running state went in (before COMMIT); the other then
// saves a new item of its own and goes through at once, instead of waiting for the first
// (and, when both looked before either wrote, one of them refused as a deadlock).
TEST_F(StockCostingTest, NewItemsOfTwoWorkstationsAfterALaterDocumentDoNotWaitForEachOther)
{
    const quint32 later = Item(QStringLiteral("L1"));
    ASSERT_GT(SaveDated(TypeReceipt, 5, {{later, 1, 2}}), 0);
    const quint32 a = Item(QStringLiteral("L2")), b = Item(QStringLiteral("L3"));
    // The first workstation's save stops after its running state row, until the test lets it go.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER hold_costing AFTER INSERT ON doc_det_qty FOR EACH ROW "
                                  "BEGIN IF @hold_costing = 1 THEN SET @held = GET_LOCK('hold_costing', 60); END IF; END")),
              0);
    const auto dropTrigger = qScopeGuard([this] { Exec(QStringLiteral("DROP TRIGGER IF EXISTS hold_costing")); });
    ASSERT_EQ(Scalar(QStringLiteral("SELECT GET_LOCK('hold_costing', 0)")), QStringLiteral("1"));

    auto first = Workstation(), second = Workstation();
    ASSERT_TRUE(first && second);
    TDbObject firstDb(first.get()), secondDb(second.get());
    const QString firstId = firstDb.GetValue(QStringLiteral("SELECT CONNECTION_ID()")).toString();
    ASSERT_GE(firstDb.ExecuteSimpleQuery(QStringLiteral("SET @hold_costing = 1")), 0);
    // Waiting for a lock the first one holds fails the second save at once instead.
    ASSERT_GE(secondDb.ExecuteSimpleQuery(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1")), 0);
    auto firstModule = Module(TypeReceipt, first.get()), secondModule = Module(TypeOpening, second.get());
    for (auto [m, item] : {std::pair{firstModule.get(), a}, std::pair{secondModule.get(), b}}) {
        TStoreDetItem *l = m->Doc()->Items()->Add(item);
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(Money::fromDouble(4));
        l->SetUnitPrice(3);
    }
    std::atomic<bool> firstDone{false}, firstSaved{false};
    std::thread firstSave([&] {
        firstSaved = firstModule->Doc()->Save();
        firstDone = true;
    });
    const auto letFirstGo = [&] {
        Scalar(QStringLiteral("SELECT RELEASE_LOCK('hold_costing')"));
        if (firstSave.joinable())
            firstSave.join();
    };
    const auto letGoAtEnd = qScopeGuard(letFirstGo);
    // Until the first save stands in its trigger, its lines and running state written.
    while (!firstDone
           && Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=%1 AND "
                                    "STATE='User lock'")
                         .arg(firstId))
                  != QStringLiteral("1"))
        std::this_thread::yield();
    ASSERT_FALSE(firstDone.load());

    TStoreDoc *d = secondModule->Doc();
    EXPECT_TRUE(d->Save()) << second->LastErrorNo() << ' ' << second->LastErrorMsg().toStdString();
    letFirstGo();
    EXPECT_TRUE(firstSaved.load());
    EXPECT_EQ(Stock(a), QStringLiteral("4 4 3.0000"));
    EXPECT_EQ(Stock(b), QStringLiteral("4 4 3.0000"));
}

TEST_F(StockCostingTest, AnOlderDatabaseGetsDecimalStockAndItsLinesWaitForCosting)
{
    const quint32 a = Item(QStringLiteral("U1"));
    const qint64 late = SaveDated(TypeReceipt, 2, {{a, 2, 3}});
    const qint64 early = SaveDated(TypeReceipt, 1, {{a, 1, 3}});
    ASSERT_GT(late * early, 0);
    // As an older version left it: whole and floating stock, no running state.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE stor_store_items MODIFY Qty INT NOT NULL DEFAULT 0, MODIFY Stock DOUBLE "
                                  "NOT NULL DEFAULT 0, MODIFY Blocked DOUBLE NOT NULL DEFAULT 0")),
              0);
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE stor_store_items_det MODIFY BatchNo VARCHAR(15) NOT NULL DEFAULT ''")), 0);
    ASSERT_GE(Exec(QStringLiteral("DROP TABLE doc_det_qty")), 0);
    ASSERT_GE(Exec(QStringLiteral("UPDATE doc_det SET IsDirty=0")), 0);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_store_items SET Blocked=0.25 WHERE ItemId=%1").arg(a)), 1);

    ASSERT_TRUE(TStoreModule::UpgradeDocDetVatSlice(Db.get()));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ' ', COLUMN_TYPE) ORDER BY COLUMN_NAME) FROM "
                                    "information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME="
                                    "'stor_store_items' AND COLUMN_NAME IN ('Qty', 'Stock', 'Blocked')")),
              QStringLiteral("Blocked decimal(19,3),Qty decimal(19,3),Stock decimal(19,3)"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(Qty, ' ', Stock, ' ', Blocked) FROM stor_store_items WHERE "
                                    "ItemId=%1")
                         .arg(a)),
              QStringLiteral("3.000 3.000 0.250"));
    // The first line in date order waits, so that the next costing fills the running state.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(DocId, ':', IsDirty ORDER BY DocId) FROM doc_det WHERE "
                                    "ItemId=%1")
                         .arg(a)),
              QStringLiteral("%1:0,%2:1").arg(late).arg(early));
    ASSERT_GT(SaveDated(TypeReceipt, 3, {{a, 1, 3}}), 0);
    EXPECT_EQ(SavedAtOnce(a), QStringLiteral("0"));
    EXPECT_EQ(Count(QStringLiteral("doc_det_qty"), QStringLiteral("ItemId=%1").arg(a)), 3);
    // Run again, nothing changes.
    ASSERT_TRUE(TStoreModule::UpgradeDocDetVatSlice(Db.get()));
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("IsDirty<>0")), 0);
}

} // namespace
