// Purchase documents: the unit cost of a purchase line, the default price from the
// supplier's last price, and the purchase prices a saved purchase gives its items' units
// (the last line of an item wins; returns and orders change nothing; a failing update rolls
// the purchase back).

#include <gtest/gtest.h>

#include "TradeTestDb.h"
#include "foundation/ScopedHook.h"
#include "trade/PurchaseDoc.h"
#include "trade/PurchaseModule.h"
#include "trade/TradeSql.h"

namespace {

using namespace tradetest;

using TRecPurchModule = TQuietModule<TPurchaseModule>;

class PurchaseDocTest : public TradeDbTest
{
protected:
    void SetUp() override
    {
        TradeDbTest::SetUp();
        // A return (may go out of stock), an order (no stock effect) and an invoice from an
        // order, beside the invoice 401 of the fixture.
        ASSERT_GT(Exec(QStringLiteral(
                      "INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                      "StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter) VALUES "
                      "(402, '402', 'مرتجع مشتريات', 'Purchase return', 4, -1, -1, '#####', 4, 393222, 0), "
                      "(403, '403', 'أمر شراء', 'Purchase order', 4, 0, 0, '#####', 0, 393222, 0)")),
                  0);
    }
    void TearDown() override
    {
        Purchases.clear();
        TradeDbTest::TearDown();
    }
    TRecPurchModule *Purch(int Type)
    {
        auto m = MakeModule<TRecPurchModule>(qint16(Type), Engine.get());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(1);
        EXPECT_TRUE(m->Doc() && m->Doc()->New());
        Purchases.push_back(std::move(m));
        return Purchases.back().get();
    }
    TPurchDetItem *PLine(TPurchaseDoc *Doc, quint32 ItemId, double Qty, double Price)
    {
        return dynamic_cast<TPurchDetItem *>(Line(Doc, ItemId, Qty, Price));
    }
    // An item sold by the piece (factor 1) and by the dozen (factor 12), with its prices.
    quint32 TwoUnitItem(const QString &Code)
    {
        const quint32 id = Item(Code, 4);
        EXPECT_EQ(Exec(QStringLiteral("UPDATE stor_it_units SET Cost=3.5, Price1=9 WHERE ItemId=%1").arg(id)), 1);
        EXPECT_EQ(Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag, "
                                      "PPrice, Cost, Price1) VALUES (%1, 2, 2, 12, 7, 48, 42, 100)")
                           .arg(id)),
                  1);
        return id;
    }
    // The purchase and first sale prices of the item's units, "PPrice/Price1" in factor order
    // (their costs are the costing procedures').
    QString Units(quint32 ItemId)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ROUND(PPrice, 2), '/', ROUND(Price1, 2)) ORDER BY "
                                     "UnitFactor) FROM stor_it_units WHERE ItemId=%1")
                          .arg(ItemId));
    }
    std::vector<std::unique_ptr<TRecPurchModule>> Purchases;
};

// A purchase document carries its own purchase man and starts from the general supplier.
TEST_F(PurchaseDocTest, ANewPurchaseHasTheGeneralSupplierAndItsPurchaseMan)
{
    TRecPurchModule *m = Purch(TypePurchase);
    TPurchaseDoc *d = m->Doc();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->SalesData()->CustId(), 2u);
    ASSERT_TRUE(d->CurrentMan());
    EXPECT_EQ(d->CurrentMan()->GetId(), 3u);
    EXPECT_EQ(d->CurrentMan()->WorkerType(), 3u);
    EXPECT_EQ(d->SalesData()->ManId(), 3u);
    EXPECT_FALSE(d->DocOptions().ShowMan);
    EXPECT_EQ(m->ModuleMainType(), 4);
    EXPECT_EQ(m->UseMan(999), nullptr);
    ASSERT_TRUE(d->PurchaseCost());
    EXPECT_EQ(d->PurchaseCost()->GetComponentId(), 41);
}

// Bonus pieces lower the unit cost; with the manual cost column a typed cost wins whatever
// the discounts; without quantity the cost is the price; the cost spreads the line's value
// as it is stored.
TEST_F(PurchaseDocTest, TheUnitCostOfAPurchaseLine)
{
    struct Case {
        const char *Name;
        bool ManualColumn;
        double Qty, Price, Bonus, Discount, Manual, Cost;
    };
    const Case cases[] = {
        {"10 at 5.00 with 2 bonus", false, 10, 5, 2, 0, 0, 50.0 / 12},
        {"typed 6.00 with the column", true, 10, 5, 2, 3, 6, 6},
        {"typed 6.00 without the column", false, 10, 5, 0, 0, 6, 5},
        {"a discount of 3.00", false, 10, 5, 0, 3, 0, 4.7},
        {"no quantity", false, 0, 5, 0, 0, 0, 5},
        // The line's value 0.125 x 0.17 = 0.02125 is 0.0212 to four decimals (half to even),
        // not the 0.0213 of the binary product just above the half.
        {"0.125 at 0.17", false, 0.125, 0.17, 0, 0, 0, 0.1696},
    };
    const quint32 item = Item(QStringLiteral("C1"), 4);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TRecPurchModule *m = Purch(TypePurchase);
        TPurchaseDoc *d = m->Doc();
        d->TypeData()->GetGridOptions().SetData(29, c.ManualColumn);
        TPurchDetItem *l = PLine(d, item, c.Qty, c.Price);
        ASSERT_TRUE(l);
        l->SetBonusQty(Money::fromDouble(c.Bonus));
        if (c.Discount > 0)
            l->SetDirDisc1(Money::fromDouble(c.Discount));
        l->SetUnitManualCost(c.Manual);
        EXPECT_EQ(l->CanEditCost(), c.ManualColumn);
        EXPECT_NEAR(l->GetUnitCost(), c.Cost, 1e-9);
    }
}

// With "PurchaseUseSuppPrice" a new line takes the supplier's last price per piece in the
// line's unit; an item never bought from the supplier takes the unit's purchase price.
TEST_F(PurchaseDocTest, TheSuppliersLastPriceIsTheDefault)
{
    Set(QStringLiteral("PurchaseUseSuppPrice"), QStringLiteral("1"));
    const quint32 bought = TwoUnitItem(QStringLiteral("S1"));
    const quint32 fresh = Item(QStringLiteral("S2"), 7);
    TRecPurchModule *m = Purch(TypePurchase);
    TPurchaseDoc *d = m->Doc();
    ASSERT_TRUE(PLine(d, bought, 1, 5.5));
    ASSERT_TRUE(d->Save()) << m->Texts.join(QLatin1Char(';')).toStdString();
    ASSERT_TRUE(d->New());
    auto *l = dynamic_cast<TPurchDetItem *>(d->Items()->Add(bought));
    ASSERT_TRUE(l);
    l->SetUnitId(2);
    l->GetDefUnitPrice();
    EXPECT_NEAR(l->GetUnitPrice(), 66.0, 1e-9);
    auto *f = dynamic_cast<TPurchDetItem *>(d->Items()->Add(fresh));
    ASSERT_TRUE(f);
    f->GetDefUnitPrice();
    EXPECT_NEAR(f->GetUnitPrice(), 7.0, 1e-9);
}

// "PurchaseModifyPrices": a saved invoice gives each unit of its items the price per piece
// of the item's last line times the unit's factor, and nothing else; a return, an order and
// an unchanged invoice saved again change nothing.
TEST_F(PurchaseDocTest, ASavedInvoiceSetsThePurchasePricesOfItsItems)
{
    Set(QStringLiteral("PurchaseModifyPrices"), QStringLiteral("1"));
    const quint32 item = TwoUnitItem(QStringLiteral("P1"));
    const QString before = Units(item);
    EXPECT_EQ(before, QStringLiteral("4.00/9.00,48.00/100.00"));

    for (int type : {402, 403}) {
        SCOPED_TRACE(type);
        TPurchaseDoc *d = Purch(type)->Doc();
        ASSERT_TRUE(PLine(d, item, 1, 7));
        ASSERT_TRUE(d->Save());
        EXPECT_EQ(Units(item), before);
    }

    TRecPurchModule *m = Purch(TypePurchase);
    TPurchaseDoc *d = m->Doc();
    ASSERT_TRUE(PLine(d, item, 2, 5));
    TPurchDetItem *dozen = PLine(d, item, 1, 66);
    ASSERT_TRUE(dozen);
    dozen->SetUnitId(2);
    dozen->SetItemPrice(66);
    ASSERT_TRUE(d->Save()) << m->Texts.join(QLatin1Char(';')).toStdString();
    // 66.00 a dozen is 5.50 a piece; the sale prices stay.
    EXPECT_EQ(Units(item), QStringLiteral("5.50/9.00,66.00/100.00"));

    // Saved again with its lines unchanged (only its notes): the update does not run.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_it_units SET PPrice=1 WHERE ItemId=%1").arg(item)), 2);
    ASSERT_TRUE(d->Load(d->DocId()));
    EXPECT_FALSE(d->PurchaseCost()->ItemsModified());
    d->Data()->SetDocNotes(QStringLiteral("ملاحظة"));
    ASSERT_TRUE(d->Save()) << m->Texts.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(Units(item), QStringLiteral("1.00/9.00,1.00/100.00"));
}

// "PurchaseModifySalePrices": the named script sets the sale prices from the chosen base
// field; when it fails, the purchase is not saved and no price changed.
TEST_F(PurchaseDocTest, SalePricesFollowAndAFailingUpdateRollsThePurchaseBack)
{
    Set(QStringLiteral("PurchaseModifySalePrices"), QStringLiteral("1"));
    Set(QStringLiteral("PurchaseModifySPriceIdx"), QStringLiteral("2"));
    const quint32 item = TwoUnitItem(QStringLiteral("M1"));
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_items SET ProfitPercent='[25,0,0,0,0]' WHERE ItemId=%1").arg(item)), 1);

    TRecPurchModule *m = Purch(TypePurchase);
    TPurchaseDoc *d = m->Doc();
    ASSERT_TRUE(PLine(d, item, 3, 8));
    ASSERT_TRUE(d->Save()) << m->Texts.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(Units(item), QStringLiteral("8.00/10.00,96.00/120.00"));

    // A script that fails: the second purchase and its prices are gone.
    const auto reader = FTradeSqlReader;
    ScopedHook<std::function<QString(const QString &)>> broken;
    broken.Install(FTradeSqlReader, [reader](const QString &Name) {
        return Name == QLatin1String("PurchModifySalePrices") ? QStringLiteral("UPDATE no_such_table SET x=1")
                                                              : reader(Name);
    });
    const int docs = Count(QStringLiteral("docs"));
    ASSERT_TRUE(d->New());
    ASSERT_TRUE(PLine(d, item, 1, 9));
    EXPECT_FALSE(d->Save());
    EXPECT_EQ(Count(QStringLiteral("docs")), docs);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(SUM(PPrice), 2) FROM stor_it_units WHERE ItemId=%1").arg(item)),
              QStringLiteral("104.00"));
}

} // namespace
