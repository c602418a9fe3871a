// Inventory counts on the server: one open count per store, the snapshot, the sheets and
// their lines, the finish with its expected quantities and variances, adjustments that
// make a count read-only, the line import of counts, and the start-up step on an older
// database.

#include <gtest/gtest.h>

#include "StoreDocsTestDb.h"
#include "documents/BaseModule.h"
#include "foundation/ScopedHook.h"
#include "stores/StoreItem.h"
#include "stores/docs/InventoryDoc.h"
#include "stores/docs/StoreDocImport.h"
#include "support/TestEnv.h"

namespace {

using namespace storetest;

class TTestInventoryModule : public TInventoryModule
{
public:
    using TInventoryModule::TInventoryModule;
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &) override
    {
        Handled = true;
        Notified << MsgCode;
    }
    QList<int> Notified;
};

class TTestSheetModule : public TInventoryModuleSubDoc
{
public:
    using TInventoryModuleSubDoc::TInventoryModuleSubDoc;
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &) override
    {
        Handled = true;
        Notified << MsgCode;
    }
    TConfirmResult DoConfirmUser(bool &Handled, void *, int, bool, const QVariantList &) override
    {
        Handled = true;
        return crYes;
    }
    QList<int> Notified;
};

class InventoryDocsTest : public StoreDocsTest
{
protected:
    QStringList SchemaFiles() const override
    {
        return StoreDocsTest::SchemaFiles() << QStringLiteral("sql/schema/06_stores_inventory.sql")
                                            << QStringLiteral("sql/seed/06_stores_inventory.sql");
    }
    void SetUp() override
    {
        StoreDocsTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterInventoryDocs();
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId) "
                                      "VALUES (2, 'M2', 'مستودع الفرع', 'Branch store', 1)")),
                  1);
    }
    void TearDown() override
    {
        Sheets.clear();
        Counts.clear();
        StoreDocsTest::TearDown();
    }

    // A count module working in the store, with a new count (the store open for one).
    TTestInventoryModule *NewCount(int StoreId = 1)
    {
        auto m = MakeModule<TTestInventoryModule>(qint16(DocTypeInventory), Engine.get());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(StoreId);
        m->Doc()->New();
        Counts.push_back(std::move(m));
        return Counts.back().get();
    }
    // A saved count of the store; its id.
    qint64 SavedCount(int StoreId = 1)
    {
        TTestInventoryModule *m = NewCount(StoreId);
        EXPECT_TRUE(m->Doc()->Save()) << m->Notified.size();
        return m->Doc()->DocId();
    }
    // A sheet module over the count, with a new sheet.
    TTestSheetModule *Sheet(TInventoryStoreDoc *CountDoc)
    {
        auto m = MakeModule<TTestSheetModule>(qint16(DocTypeSubInventory), Engine.get());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->SetWorkDoc(CountDoc);
        EXPECT_TRUE(m->Doc()->New());
        Sheets.push_back(std::move(m));
        return Sheets.back().get();
    }
    // Saves a sheet of the count with the counted quantities per item; its id.
    qint64 SaveSheet(TInventoryStoreDoc *CountDoc, const std::vector<std::pair<quint32, double>> &Lines)
    {
        TTestSheetModule *m = Sheet(CountDoc);
        for (const auto &[item, qty] : Lines) {
            TStoreDetItem *l = m->Doc()->Items()->Add(item);
            EXPECT_NE(l, nullptr);
            if (l)
                l->SetUnitQty(M(qty));
        }
        EXPECT_TRUE(m->Doc()->Save()) << QString::number(m->Notified.value(0)).toStdString();
        return m->Doc()->DocId();
    }
    // "Expected Variance" of the item in the count's result, or empty.
    QString Result(qint64 CountId, quint32 ItemId)
    {
        return Scalar(QStringLiteral("SELECT CONCAT(CAST(Expected AS DOUBLE), ' ', CAST(`Variance` AS DOUBLE)) FROM "
                                     "doc_inventory_final WHERE DocId=%1 AND ItemId=%2")
                          .arg(CountId)
                          .arg(ItemId));
    }
    QString Qty(const QString &Table, qint64 CountId, quint32 ItemId)
    {
        return Scalar(QStringLiteral("SELECT CAST(Qty AS DOUBLE) FROM %1 WHERE DocId=%2 AND ItemId=%3")
                          .arg(Table)
                          .arg(CountId)
                          .arg(ItemId));
    }

    std::vector<std::unique_ptr<TTestSheetModule>> Sheets;
    std::vector<std::unique_ptr<TTestInventoryModule>> Counts;
};

TEST_F(InventoryDocsTest, AnOpenCountBlocksASecondCountOfItsStoreUntilItIsFinishedOrDeleted)
{
    const quint32 a = Item(QStringLiteral("A1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 1}}), 0);
    TTestInventoryModule *first = NewCount();
    TTestInventoryModule *early = NewCount(); // a second workstation, before the first saved
    ASSERT_TRUE(first->Doc()->Save());
    const qint64 id = first->Doc()->DocId();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(StillActive, ' ', WorkStoreId, ' ', InventoryStage) FROM "
                                    "doc_inventory WHERE DocId=%1")
                         .arg(id)),
              QStringLiteral("1 1 0"));
    EXPECT_FALSE(first->CanAddNewInventory(1));
    EXPECT_TRUE(first->CanAddNewInventory(2));

    // The early count reaches its save only now: refused, nothing written.
    EXPECT_FALSE(early->Doc()->Save());
    EXPECT_TRUE(early->Notified.contains(seInventOpenCount));
    EXPECT_EQ(Count(QStringLiteral("doc_inventory")), 1);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=206")), 1);

    // A new count of the store is refused; of the other store it is made.
    auto blocked = MakeModule<TTestInventoryModule>(qint16(DocTypeInventory), Engine.get());
    blocked->SetPremissions(31);
    blocked->UseStore(1);
    EXPECT_FALSE(blocked->Doc()->New());
    EXPECT_TRUE(NewCount(2)->Doc()->Save());

    // A second save keeps the count open.
    first->Doc()->Data()->SetDocNotes(QStringLiteral("جرد نهاية الشهر"));
    ASSERT_TRUE(first->Doc()->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT StillActive FROM doc_inventory WHERE DocId=%1").arg(id)), QStringLiteral("1"));
    EXPECT_FALSE(first->CanAddNewInventory(1));

    // Deleting it frees the store (and takes its snapshot).
    ASSERT_TRUE(first->Doc()->Delete());
    EXPECT_TRUE(first->CanAddNewInventory(1));
    EXPECT_EQ(Count(QStringLiteral("doc_inventory_before"), QStringLiteral("DocId=%1").arg(id)), 0);
}

TEST_F(InventoryDocsTest, TheSnapshotHoldsTheStockOfOlderLiveDocumentsOfItsStore)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"), 6);
    const quint32 c = Item(QStringLiteral("C1"));
    const quint32 idle = Item(QStringLiteral("Z1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 1}, {c, 4, 1}}), 0);
    TTestStoreModule *kept = nullptr;
    ASSERT_GT(SaveDoc(TypeReceipt, {{b, 5, 1}}, &kept), 0);
    ASSERT_TRUE(kept->Doc()->Delete()); // a deleted receipt counts nothing
    ASSERT_GT(SaveDoc(TypeIssue, {{a, 3, 0}}), 0);
    // Two boxes of six of B, in the other store: not this count's.
    auto other = Module(TypeReceipt);
    other->UseStore(2);
    TStoreDetItem *l = other->Doc()->Items()->Add(b);
    ASSERT_NE(l, nullptr);
    l->SetUnitId(2);
    l->SetUnitQty(M(2));
    ASSERT_TRUE(other->Doc()->Save());

    const qint64 count = SavedCount();
    ASSERT_GT(SaveDoc(TypeReceipt, {{c, 7, 1}}), 0); // later: not in the snapshot

    EXPECT_EQ(Qty(QStringLiteral("doc_inventory_before"), count, a), QStringLiteral("7"));
    EXPECT_EQ(Qty(QStringLiteral("doc_inventory_before"), count, c), QStringLiteral("4"));
    EXPECT_EQ(Qty(QStringLiteral("doc_inventory_before"), count, idle), QString()) << "no movement, no row";
    EXPECT_EQ(Count(QStringLiteral("doc_inventory_before"), QStringLiteral("DocId=%1 AND Qty<>0").arg(count)), 2);
    const qint64 count2 = SavedCount(2);
    EXPECT_EQ(Qty(QStringLiteral("doc_inventory_before"), count2, b), QStringLiteral("12"));
}

TEST_F(InventoryDocsTest, SheetLinesStartFromTheStockTakeAnItemOnceAndCountZeroButNotLess)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 9, 1}}), 0);
    TTestInventoryModule *cm = NewCount();
    ASSERT_TRUE(cm->Doc()->Save());
    TTestSheetModule *s = Sheet(cm->Doc());
    TStoreDocDetails *lines = s->Doc()->Items();
    EXPECT_EQ(s->Doc()->Data()->OtherDocId(), cm->Doc()->DocId());

    TStoreDetItem *first = lines->Add(QStringLiteral("A1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->UnitQty(), M(9)) << "the book stock as the starting count";
    EXPECT_EQ(lines->Add(QStringLiteral("A1")), nullptr);
    EXPECT_TRUE(s->Notified.contains(seDuplicateItem));
    EXPECT_EQ(lines->Count(), 1);

    // A line of nothing counted is kept; a negative one refuses the save.
    TStoreDetItem *second = lines->Add(QStringLiteral("B1"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->UnitQty(), M(0));
    second->SetUnitQty(M(-1));
    EXPECT_FALSE(s->Doc()->Save());
    EXPECT_EQ(s->Doc()->DocId(), 0);
    second->SetUnitQty(M(0));
    // Repeated lines that still reach the save (added by id) are merged without asking.
    TStoreDetItem *again = lines->Add(a);
    ASSERT_NE(again, nullptr);
    again->SetUnitQty(M(2));
    first->SetUnitQty(M(5));
    ASSERT_TRUE(s->Doc()->Save()) << s->Notified.size();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ItemId, ':', CAST(UnitQty AS DOUBLE), ':', Effect) "
                                    "ORDER BY ItemId) FROM doc_det WHERE DocId=%1")
                         .arg(s->Doc()->DocId())),
              QStringLiteral("%1:7:0,%2:0:0").arg(a).arg(b));
    EXPECT_EQ(Stock(a), QStringLiteral("9 9 1.0000")) << "a sheet moves no stock";
    // A saved sheet is not changed any more.
    EXPECT_FALSE(s->Doc()->Updatable());
}

TEST_F(InventoryDocsTest, FinishingWorksOutExpectedAndVarianceOnceAndFreesTheStore)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    const quint32 c = Item(QStringLiteral("C1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 1}}), 0);
    TTestStoreModule *older = nullptr;
    ASSERT_GT(SaveDoc(TypeReceipt, {{b, 5, 1}}, &older), 0);
    TTestInventoryModule *cm = NewCount();
    ASSERT_TRUE(cm->Doc()->Save());
    const qint64 count = cm->Doc()->DocId();

    // During the count: a sale of 2 of A, the older receipt of B raised from 5 to 6.
    ASSERT_GT(SaveDoc(TypeIssue, {{a, 2, 0}}), 0);
    older->Doc()->Items()->Items(0)->SetUnitQty(M(6));
    ASSERT_TRUE(older->Doc()->Save());
    // Sheets: A counted 3 and 4; B 6; C (never in stock) 2; a deleted sheet counts nothing.
    ASSERT_GT(SaveSheet(cm->Doc(), {{a, 3}, {b, 6}}), 0);
    ASSERT_GT(SaveSheet(cm->Doc(), {{a, 4}, {c, 2}}), 0);
    ASSERT_GT(SaveSheet(cm->Doc(), {{a, 50}}), 0);
    ASSERT_TRUE(Sheets.back()->Doc()->Delete());

    ASSERT_TRUE(cm->Doc()->FinishInventory()) << cm->Notified.size();
    EXPECT_EQ(Qty(QStringLiteral("doc_inventory_actual"), count, a), QStringLiteral("7"));
    EXPECT_EQ(Qty(QStringLiteral("doc_inventory_during"), count, a), QStringLiteral("-2"));
    EXPECT_EQ(Qty(QStringLiteral("doc_inventory_modified"), count, b), QStringLiteral("1"));
    EXPECT_EQ(Result(count, a), QStringLiteral("8 1"));
    EXPECT_EQ(Result(count, b), QStringLiteral("6 0"));
    EXPECT_EQ(Result(count, c), QStringLiteral("0 -2")) << "counted, never booked";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(StillActive, ' ', InventoryStage) FROM doc_inventory WHERE DocId=%1")
                         .arg(count)),
              QStringLiteral("0 2"));
    EXPECT_TRUE(cm->CanAddNewInventory(1));

    // A second finish, also of the count loaded again, is refused and changes nothing.
    const QString before = Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), '/', SUM(Expected), '/', SUM(`Variance`)) "
                                                 "FROM doc_inventory_final WHERE DocId=%1")
                                      .arg(count));
    cm->Notified.clear();
    EXPECT_FALSE(cm->Doc()->FinishInventory());
    ASSERT_TRUE(cm->Doc()->Load(count));
    EXPECT_EQ(cm->Doc()->InventoryData()->InventoryStage(), isDone);
    EXPECT_FALSE(cm->Doc()->FinishInventory());
    EXPECT_EQ(cm->Notified, (QList<int>{seInventAlreadyFinished, seInventAlreadyFinished}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), '/', SUM(Expected), '/', SUM(`Variance`)) FROM "
                                    "doc_inventory_final WHERE DocId=%1")
                         .arg(count)),
              before);
    EXPECT_EQ(Count(QStringLiteral("doc_inventory_actual"), QStringLiteral("DocId=%1").arg(count)), 3);
}

// A count's shortage goes out of the stock as the stock costing takes it, and its adjustment
// line says so to the full: of an item bought 2 at 5.00 and then 3 at 7.00 and counted 2,
// first in first out takes 2 x 5 + 1 x 7 (5.666667 a piece), last in first out 3 x 7, the
// moving average 3 x 6.20. Each line's price is the cost the stock then gave it, and the
// stock is worth what its documents add up to.
TEST_F(InventoryDocsTest, AShortageGoesOutAtTheCostTheStockGivesIt)
{
    const struct
    {
        const char *Code;
        TWarehousing Method;
        const char *Cost, *Left;
    } cases[] = {{"F1", iwFifo, "5.666667", "14.0000"}, {"L1", iwLifo, "7.000000", "10.0000"},
                 {"A1", iwAvg, "6.200000", "12.4000"}};
    std::vector<quint32> items;
    for (const auto &c : cases) {
        const quint32 id = Item(QLatin1String(c.Code));
        auto it = NewItem();
        ASSERT_TRUE(it->Load(id));
        it->SetStoreMethod(c.Method);
        ASSERT_TRUE(it->Save()) << it->ErrCode;
        ASSERT_GT(SaveDoc(TypeReceipt, {{id, 2, 5}}), 0);
        ASSERT_GT(SaveDoc(TypeReceipt, {{id, 3, 7}}), 0);
        items.push_back(id);
    }
    TTestInventoryModule *cm = NewCount();
    ASSERT_TRUE(cm->Doc()->Save());
    ASSERT_GT(SaveSheet(cm->Doc(), {{items[0], 2}, {items[1], 2}, {items[2], 2}}), 0);
    ASSERT_TRUE(cm->Doc()->FinishInventory()) << cm->Notified.size();
    ASSERT_GT(cm->MakeDocFixInventory(-1, true), 0) << cm->Notified.value(0);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(cases[i].Code);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ROUND(dd.UnitPrice, 6), ' ', ROUND(dd.UnitCost / dd.UnitFactor, 6)) "
                                        "FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId WHERE d.DocTypeId=%1 "
                                        "AND dd.ItemId=%2")
                             .arg(DocTypeInventoryOut)
                             .arg(items[i])),
                  QStringLiteral("%1 %1").arg(QLatin1String(cases[i].Cost)));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ROUND(SUM(dd.Effect * dd.UnitPrice * dd.UnitQty), 4), ' ', (SELECT "
                                        "ROUND(Stock * PPrice, 4) FROM stor_store_items WHERE StoreId=1 AND ItemId=%1)) "
                                        "FROM doc_det AS dd WHERE dd.StoreId=1 AND dd.ItemId=%1 AND dd.Effect<>0")
                             .arg(items[i])),
                  QStringLiteral("%1 %1").arg(QLatin1String(cases[i].Left)));
    }
}

TEST_F(InventoryDocsTest, ACountWithoutAListedSheetIsNotFinished)
{
    const quint32 a = Item(QStringLiteral("A1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 1}}), 0);
    TTestInventoryModule *cm = NewCount();
    EXPECT_FALSE(cm->Doc()->FinishInventory()) << "unsaved";
    ASSERT_TRUE(cm->Doc()->Save());
    EXPECT_FALSE(cm->Doc()->FinishInventory()) << "no sheet";
    // A sheet without lines is not saved; a sheet saved and deleted is not listed.
    TTestSheetModule *empty = Sheet(cm->Doc());
    EXPECT_FALSE(empty->Doc()->Save());
    EXPECT_EQ(empty->Doc()->DocId(), 0);
    ASSERT_GT(SaveSheet(cm->Doc(), {{a, 4}}), 0);
    ASSERT_TRUE(Sheets.back()->Doc()->Delete());
    EXPECT_FALSE(cm->Doc()->FinishInventory());
    EXPECT_EQ(cm->Notified, (QList<int>{seInventNoActualStock, seInventNoActualStock, seInventNoActualStock}));
    EXPECT_EQ(Count(QStringLiteral("doc_inventory_actual")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT StillActive FROM doc_inventory")), QStringLiteral("1"));
}

TEST_F(InventoryDocsTest, AnAdjustmentOfEitherKindMakesTheCountReadOnly)
{
    // 10 of A in store 1, 5 in store 2: store 1 is counted 12 (a surplus of 2), store 2
    // counted 3 (a shortage of 2).
    const quint32 a = Item(QStringLiteral("A1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 1}}), 0);
    auto other = Module(TypeReceipt);
    other->UseStore(2);
    TStoreDetItem *l = other->Doc()->Items()->Add(a);
    ASSERT_NE(l, nullptr);
    l->SetUnitQty(M(5));
    ASSERT_TRUE(other->Doc()->Save());
    for (const int type : {DocTypeInventoryAdd, DocTypeInventoryOut}) {
        SCOPED_TRACE(type);
        const int kind = type == DocTypeInventoryAdd ? 1 : -1;
        TTestInventoryModule *cm = NewCount(kind == 1 ? 1 : 2);
        ASSERT_TRUE(cm->Doc()->Save());
        const qint64 count = cm->Doc()->DocId();
        // A count not finished is not settled yet.
        EXPECT_FALSE(cm->CanMakeDocFixInventory(kind));
        EXPECT_EQ(cm->Notified, QList<int>{seInventNotFinished});
        ASSERT_GT(SaveSheet(cm->Doc(), {{a, kind == 1 ? 12 : 3}}), 0);
        ASSERT_TRUE(cm->Doc()->FinishInventory());
        // Finished, it can still change until it is settled.
        EXPECT_TRUE(cm->Doc()->Updatable());
        const qint64 adjustment = cm->MakeDocFixInventory(kind, true);
        ASSERT_GT(adjustment, 0) << cm->Notified.value(1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(DocTypeId, ' ', OtherDocId) FROM docs WHERE DocId=%1").arg(adjustment)),
                  QStringLiteral("%1 %2").arg(type).arg(count));
        ASSERT_TRUE(cm->Doc()->Load(count));
        EXPECT_TRUE(cm->Doc()->InventoryAdjusted());
        EXPECT_FALSE(cm->Doc()->Updatable());
        EXPECT_TRUE(cm->Doc()->InventoryData()->CantModify());
        EXPECT_FALSE(cm->Doc()->InventoryData()->Save()) << "its data refuses to be saved";
        cm->Notified.clear();
        EXPECT_FALSE(cm->CanMakeDocFixInventory(kind));
        EXPECT_EQ(cm->Notified, QList<int>{seDocAlreadyAdjusted});
        EXPECT_FALSE(cm->MakeDocFixInventory(kind, true));
        EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("OtherDocId=%1 AND DocTypeId=%2").arg(count).arg(type)), 1);
        // Nor does it take another sheet: it was finished before it was settled.
        TTestSheetModule *s = Sheet(cm->Doc());
        ASSERT_NE(s->Doc()->Items()->Add(a), nullptr);
        EXPECT_FALSE(s->Doc()->Save());
        EXPECT_EQ(s->Notified, QList<int>{seInventAlreadyFinished});
    }
}

TEST_F(InventoryDocsTest, ImportedRowsAddToTheirItemsLineAndUnknownCodesAreListed)
{
    const quint32 a = Item(QStringLiteral("A1"));
    Item(QStringLiteral("B1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 1}}), 0);
    TTestInventoryModule *cm = NewCount();
    ASSERT_TRUE(cm->Doc()->Save());
    TTestSheetModule *s = Sheet(cm->Doc());
    TStoreInventoryDetImport importer;
    importer.SetItems(s->Doc()->Items());
    struct Row
    {
        const char *Code;
        float Qty;
        double Price;
    };
    for (const Row &r : {Row{"A1", 3, 2}, Row{"ZZ", 1, 1}, Row{"A1", 2, 4}, Row{"B1", 0, -1}}) {
        TImportFieldsData row;
        row.Code = QString::fromLatin1(r.Code);
        row.Qty = r.Qty;
        row.Price = r.Price;
        bool more = false;
        importer.Callback(row, more);
        EXPECT_TRUE(more);
    }
    TStoreDocDetails *lines = s->Doc()->Items();
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Items(0)->UnitQty(), M(5)) << "the imported count, not the book stock";
    EXPECT_EQ(lines->Items(0)->ActualQty(), M(5));
    EXPECT_DOUBLE_EQ(lines->Items(0)->GetUnitPrice(), (2.0 * 4 + 3 * 2) / 5);
    EXPECT_EQ(lines->Items(1)->UnitQty(), M(0));
    EXPECT_EQ(importer.Errors(), QStringList{QStringLiteral("Error at line 0002 : Can not find item : ZZ ")});
}

// The price of imported counts is the average of the lots on their decimal values, rounded
// once to the price digits, half to even: a count file's quantity 0.1 is a single-precision
// number a hair above 0.1, which pulled a half up (0.1 at 1.005 gave 1.01 at two digits).
// The saved sheet holds the same price.
TEST_F(InventoryDocsTest, ImportedPricesAverageOnDecimalValues)
{
    struct Lot {
        float Qty;
        double Price;
    };
    struct Case {
        int Digits;
        std::vector<Lot> Lots;
        const char *Price;
    };
    const Case cases[] = {
        {4, {{0.1f, 1.0002}, {0.1f, 1.0003}}, "1.0002"},
        {4, {{0.3f, 19.99}, {0.1f, 2.675}}, "15.6612"},
        {4, {{0.7f, 2.675}, {0.7f, 1.0001}}, "1.8376"},
        {2, {{0.1f, 1.005}}, "1"},
        {2, {{0.125f, 2.675}, {0.125f, 2.675}}, "2.68"},
        {4, {{1, 1}, {2, 1.0001}}, "1.0001"},
    };
    TTestInventoryModule *cm = NewCount();
    ASSERT_TRUE(cm->Doc()->Save());
    int n = 0;
    for (const Case &c : cases) {
        const QString code = QStringLiteral("AV%1").arg(++n);
        SCOPED_TRACE(code.toStdString());
        const quint32 item = Item(code);
        Set(QStringLiteral("PriceCurrencyDigits"), QString::number(c.Digits));
        TTestSheetModule *s = Sheet(cm->Doc());
        TStoreInventoryDetImport importer;
        importer.SetItems(s->Doc()->Items());
        for (const Lot &l : c.Lots) {
            TImportFieldsData row;
            row.Code = code;
            row.Qty = l.Qty;
            row.Price = l.Price;
            bool more = false;
            importer.Callback(row, more);
        }
        ASSERT_EQ(s->Doc()->Items()->Count(), 1);
        EXPECT_EQ(QString::number(s->Doc()->Items()->Items(0)->GetUnitPrice(), 'g', 15), QString::fromLatin1(c.Price));
        ASSERT_TRUE(s->Doc()->Save()) << s->Notified.value(0);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(UnitPrice AS DOUBLE) FROM doc_det WHERE DocId=%1 AND ItemId=%2")
                             .arg(s->Doc()->DocId())
                             .arg(item)),
                  QString::fromLatin1(c.Price));
    }
}

TEST_F(InventoryDocsTest, TheSheetImportUsesTheCountImporterAndAddsWhatTheDataLeftOutOnRequest)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    Item(QStringLiteral("C1")); // no stock: not added
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 1}, {b, 4, 1}}), 0);
    TTestInventoryModule *cm = NewCount();
    ASSERT_TRUE(cm->Doc()->Save());
    TTestSheetModule *s = Sheet(cm->Doc());
    // The import window delivers one row and the user asks for the items left out.
    ScopedHook<TItemsImportDlgFunc> window;
    window.Install(StoreHooks::DoItemsImportDlg2, [](bool, const TImportRowCallback &Callback) {
        TImportFieldsData row;
        row.Code = QStringLiteral("A1");
        row.Qty = 3;
        bool more = false;
        Callback(row, more);
        return 1;
    });
    EXPECT_TRUE(s->ImportDocItems());
    TStoreDocDetails *lines = s->Doc()->Items();
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Items(0)->ItemIdValue(), a);
    EXPECT_EQ(lines->Items(0)->UnitQty(), M(3));
    EXPECT_EQ(lines->Items(1)->ItemIdValue(), b);
    EXPECT_EQ(lines->Items(1)->UnitQty(), M(4)) << "an item left out keeps its book stock";
    EXPECT_EQ(lines->Items(1)->ActualQty(), M(0));
}

TEST_F(InventoryDocsTest, TheStartUpStepBringsAnOlderCountTableToTheSheetsAndCanRunAgain)
{
    ReadNamedScripts();
    const quint32 a = Item(QStringLiteral("A1"));
    // An older database: the count table without store, stage and flags, no work tables;
    // one count of store 2 that kept its lines itself, one of a store that is gone.
    for (const char *t : {"doc_inventory_actual", "doc_inventory_before", "doc_inventory_during",
                          "doc_inventory_modified", "doc_inventory_final", "doc_inventory"})
        ASSERT_GE(Exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t))), 0);
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_doc_types WHERE DocTypeId=226")), 0);
    // The result by batch of a version that kept no book stock per batch.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE doc_inventory_batches DROP COLUMN Book")), 0);
    ASSERT_GE(Exec(QStringLiteral("CREATE TABLE doc_inventory (Idx INT UNSIGNED NOT NULL AUTO_INCREMENT, DocId BIGINT "
                                  "UNSIGNED NOT NULL DEFAULT 0, ExcessC INT NOT NULL DEFAULT 0, ExcessV DECIMAL(19,4) NOT "
                                  "NULL DEFAULT 0, ShortageC INT NOT NULL DEFAULT 0, ShortageV DECIMAL(19,4) NOT NULL "
                                  "DEFAULT 0, DifferenceC INT NOT NULL DEFAULT 0, DifferenceV DECIMAL(19,4) NOT NULL "
                                  "DEFAULT 0, StillActive INT NOT NULL DEFAULT 0, PRIMARY KEY (Idx)) ENGINE=InnoDB")),
              0);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, StoreId, DocGUID, "
                                  "DocIntegrationResult, DocCustomData) VALUES (500, 206, 2, 'C-1', 2, 'g500', '', ''), "
                                  "(501, 206, 2, 'C-2', 77, 'g501', '', '')")),
              2);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, Effect) "
                                  "VALUES (500, 2, %1, 1, 1, 4, 0), (500, 2, %1, 1, 1, 3, 0)")
                       .arg(a)),
              2);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO doc_inventory (DocId, StillActive) VALUES (500, 1), (501, 0)")), 2);

    TDbObject db(Engine.get());
    EXPECT_FALSE(TInventoryModule::UpgradeInventoryTable(&db)) << "the gone store keeps the key out";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(DocId, ':', WorkStoreId, ':', InventoryStage, ':', "
                                    "StatusFlags) ORDER BY DocId) FROM doc_inventory")),
              QStringLiteral("500:2:0:0,501:77:0:0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocTypeNameL FROM admn_doc_types WHERE DocTypeId=226")),
              QStringLiteral("Sub Invintory"));
    for (const char *t : {"doc_inventory_actual", "doc_inventory_before", "doc_inventory_during",
                          "doc_inventory_modified", "doc_inventory_final"})
        EXPECT_EQ(Count(QStringLiteral("information_schema.TABLES"),
                        QStringLiteral("TABLE_SCHEMA=DATABASE() AND TABLE_NAME='%1' AND TABLE_COLLATION LIKE 'utf8mb4%%'")
                            .arg(QLatin1String(t))),
                  1)
            << t;
    EXPECT_EQ(Count(QStringLiteral("information_schema.COLUMNS"),
                    QStringLiteral("TABLE_SCHEMA=DATABASE() AND TABLE_NAME='doc_inventory_batches' AND COLUMN_NAME='Book'")),
              1);
    // The old count's lines are on its new sheet.
    const QString sheet = Scalar(QStringLiteral("SELECT DocId FROM docs WHERE DocTypeId=226 AND OtherDocId=500"));
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DocId=%1").arg(sheet)), 2);
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DocId=500")), 0);
    EXPECT_NE(Scalar(QStringLiteral("SELECT DocGUID FROM docs WHERE DocId=%1").arg(sheet)), QStringLiteral("g500"));

    // The store comes back: the next start adds the key, and makes no second sheet.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode) VALUES (77, 'M77')")), 1);
    EXPECT_TRUE(TInventoryModule::UpgradeInventoryTable(&db));
    EXPECT_EQ(Count(QStringLiteral("information_schema.REFERENTIAL_CONSTRAINTS"),
                    QStringLiteral("CONSTRAINT_SCHEMA=DATABASE() AND TABLE_NAME='doc_inventory' AND "
                                   "REFERENCED_TABLE_NAME='stor_stores'")),
              1);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=226")), 1);
    EXPECT_TRUE(TInventoryModule::UpgradeInventoryTable(&db));
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=226")), 1);
}

} // namespace
