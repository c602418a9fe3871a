// The line collection of a store document: lines copied from another document.

#include <gtest/gtest.h>

#include "StoreDocsTestDb.h"
#include "foundation/ScopedHook.h"

namespace {

using namespace storetest;

TEST_F(StoreDocsTest, CopiedLinesFollowTheLinesTheDocumentHas)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    const quint32 c = Item(QStringLiteral("C1"));
    TTestStoreModule *src = nullptr;
    ASSERT_NE(SaveDoc(TypeReceipt, {{a, 4, 5}, {b, 6, 7}}, &src), 0);
    TStoreDocDetails *from = src->Doc()->Items();

    // A typed line stays; every source line is copied after it, as a new line that knows
    // its source line and quantity.
    auto m = Module(TypeIssueNeg);
    TStoreDocDetails *lines = m->Doc()->Items();
    ASSERT_NE(lines->Add(c), nullptr);
    ASSERT_TRUE(m->Doc()->LoadFromDoc(src->Doc(), false));
    ASSERT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->Items(0)->ItemIdValue(), c);
    for (int i = 0; i < 2; ++i) {
        TStoreDetItem *copy = lines->Items(i + 1);
        EXPECT_EQ(copy->ItemIdValue(), from->Items(i)->ItemIdValue());
        EXPECT_EQ(copy->DetId(), 0u);
        EXPECT_EQ(copy->SrcDetId(), from->Items(i)->DetId());
        EXPECT_EQ(copy->SourceQty(), from->Items(i)->UnitQty());
    }
    EXPECT_TRUE(lines->GetModified());

    // With the user's ticks only the ticked source lines come.
    ScopedHook<StoreHooks::TPopupStoreDocFunc> ticks(StoreHooks::DoPopupStoreDocFunc,
                                                     [](TModule *, int, std::vector<bool> &Selection) {
                                                         Selection = {false, true};
                                                         return true;
                                                     });
    auto picked = Module(TypeIssueNeg);
    ASSERT_TRUE(picked->Doc()->LoadFromDoc(src->Doc(), false));
    ASSERT_EQ(picked->Doc()->Items()->Count(), 1);
    EXPECT_EQ(picked->Doc()->Items()->Items(0)->ItemIdValue(), b);
    ASSERT_TRUE(picked->Doc()->Save());
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DocId=%1 AND SrcDetId=%2")
                                                   .arg(picked->Doc()->DocId())
                                                   .arg(from->Items(1)->DetId())),
              1);
}

TEST_F(StoreDocsTest, RepeatedItemsMergeIntoTheFirstLinesUnit)
{
    Set(QStringLiteral("ChkRepeatedItemsMethod"), QStringLiteral("1"));
    const quint32 a = Item(QStringLiteral("A1"), 12);
    // Lines in pieces, dozens, pieces; merged without asking, by action.
    const struct
    {
        const char *Action;
        int Lines;
        double FirstQty;
    } cases[] = {
        {"1", 1, 2 + 12 + 3}, // every line, the dozen counted in pieces
        {"2", 2, 2 + 3},      // only lines of the same unit
    };
    for (const auto &c : cases) {
        Set(QStringLiteral("ChkRepeatedItemsAction"), QString::fromLatin1(c.Action));
        auto m = Module(TypeReceipt);
        for (const auto &[unit, qty] : std::vector<std::pair<int, double>>{{1, 2}, {2, 1}, {1, 3}}) {
            TStoreDetItem *l = m->Doc()->Items()->Add(a);
            ASSERT_NE(l, nullptr);
            l->SetUnitId(unit);
            l->SetUnitQty(Money::fromDouble(qty));
        }
        ASSERT_TRUE(m->Doc()->Save()) << c.Action;
        EXPECT_TRUE(m->Confirms.isEmpty()) << "no question with an action";
        ASSERT_EQ(m->Doc()->Items()->Count(), c.Lines) << c.Action;
        EXPECT_EQ(m->Doc()->Items()->Items(0)->UnitQty(), Money::fromDouble(c.FirstQty)) << c.Action;
        EXPECT_EQ(m->Doc()->Items()->Items(0)->UnitId(), 1) << c.Action;
    }
    EXPECT_EQ(Stock(a).section(QLatin1Char(' '), 1, 1), QStringLiteral("34")) << "17 + 17 pieces";
}

TEST_F(StoreDocsTest, SavesThatAddTheirLinesAgreeWithAFullRebuild)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    // New documents only: each save adds its lines to the stored stock and cost.
    qint64 last = 0;
    for (const auto &[type, lines] : std::vector<std::pair<int, std::vector<std::tuple<quint32, double, double>>>>{
             {TypeReceipt, {{a, 10, 5}, {b, 3, 2}}},
             {TypeIssueNeg, {{a, 4, 0}}},
             {TypeReceipt, {{a, 6, 8}, {a, 2, 9}}},
             {TypeIssueNeg, {{a, 16, 0}, {b, 1, 0}}},
             {TypeReceipt, {{a, 5, 3}}},
         }) {
        last = SaveDoc(type, lines);
        ASSERT_GT(last, 0);
    }
    auto state = [&] {
        return Stock(a) + QLatin1Char('|') + Stock(b) + QLatin1Char('|')
               + Scalar(QStringLiteral("SELECT GROUP_CONCAT(CAST(UnitCost AS DECIMAL(19,4)), '/', IsDirty ORDER BY DetId) "
                                       "FROM doc_det"));
    };
    const QString added = state();
    EXPECT_TRUE(added.startsWith(QStringLiteral("23 3 3.0000|"))) << added.toStdString();
    // Worked out again from every item's first line.
    TDbObject db(Engine.get());
    for (const quint32 item : {a, b})
        ASSERT_GE(db.ExecuteQuery(QStringLiteral("CALL StockCostItem(1, %1, 0, 0, 1);").arg(item)), 0);
    EXPECT_EQ(state(), added);
}

TEST_F(StoreDocsTest, ASaveOfAnItemWithLinesWaitingForCostingIsWorkedOutFromThem)
{
    // What waits: a quick-saved receipt, a line whose last rebuild failed, a removed line
    // not yet taken out by the rebuilder. The next save of the item counts them in.
    struct Case
    {
        const char *what;
        std::function<void(quint32)> leave;
        const char *stock; // Qty Stock PPrice afterwards
    };
    const std::vector<Case> cases = {
        {"quick save",
         [this](quint32 a) {
             Set(QStringLiteral("SlowStockQuickSave"), QStringLiteral("1"));
             ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 8}}), 0);
             Set(QStringLiteral("SlowStockQuickSave"), QStringLiteral("0"));
         },
         "30 30 6.0000"},
        {"failed rebuild",
         [this](quint32 a) {
             ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 8}}), 0);
             // The stored stock lost that receipt; its line says so.
             Exec(QStringLiteral("UPDATE doc_det SET IsDirty=2 WHERE ItemId=%1 AND UnitPrice=8").arg(a));
             Exec(QStringLiteral("UPDATE stor_store_items SET Qty=10, Stock=10, PPrice=5 WHERE ItemId=%1").arg(a));
         },
         "30 30 6.0000"},
        {"removed line",
         [this](quint32 a) {
             TTestStoreModule *m = nullptr;
             ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 8}, {a, 4, 1}}, &m), 0);
             // The line leaves with a quick save: the stock keeps it until a rebuild.
             Set(QStringLiteral("SlowStockQuickSave"), QStringLiteral("1"));
             m->Doc()->Items()->Remove(m->Doc()->Items()->Items(1));
             ASSERT_TRUE(m->Doc()->Save());
             Set(QStringLiteral("SlowStockQuickSave"), QStringLiteral("0"));
         },
         "30 30 6.0000"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const quint32 a = Item(QStringLiteral("W%1").arg(++n));
        ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 5}}), 0);
        c.leave(a);
        ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 5}}), 0);
        EXPECT_EQ(Stock(a), QString::fromLatin1(c.stock));
        EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("ItemId=%1 AND Effect<>0 AND IsDirty<>0").arg(a)), 0);
    }
}

} // namespace
