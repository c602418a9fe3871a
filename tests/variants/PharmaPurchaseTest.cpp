// The pharmacy's purchase lines: priced from the consumer price and a discount, the items
// total at consumer prices, medicine lines starting with batch and serial "0", a stored
// purchase read back as it was saved with its unit cost at the price paid, and the value of
// a line typed with and without VAT in prices.

#include <gtest/gtest.h>

#include "TradeTestDb.h"
#include "appcore/StartUp.h"
#include "documents/Module.h"
#include "foundation/ScopedHook.h"
#include "stores/StoreConsts.h"
#include "variants/pharma/PharmaPurchaseDoc.h"

namespace {

using namespace tradetest;

using TQuietPharmaPurchModule = TQuietModule<TPharmaPurchaseModule>;

class PharmaPurchaseTest : public TradeDbTest
{
protected:
    void SetUp() override
    {
        TradeDbTest::SetUp();
        Pharma.Install(FAppUsePharma, true);
    }
    void TearDown() override
    {
        Purchases.clear();
        Pharma.Reset();
        TradeDbTest::TearDown();
    }
    TQuietPharmaPurchModule *Purch()
    {
        auto m = MakeModule<TQuietPharmaPurchModule>(qint16(TypePurchase), Engine.get());
        m->SetPremissions(31);
        m->UseStore(1);
        EXPECT_TRUE(m->Doc() && m->Doc()->New());
        Purchases.push_back(std::move(m));
        return Purchases.back().get();
    }
    TPharmaPurchaseDoc *Doc(TQuietPharmaPurchModule *M) { return dynamic_cast<TPharmaPurchaseDoc *>(M->Doc()); }
    // A medicine sold to the public at Consumer and bought at Purchase.
    quint32 Medicine(const QString &Code, double Consumer, double Purchase = 70, int Nature = 13)
    {
        const quint32 id = Item(Code, Consumer, 0, Nature);
        EXPECT_EQ(Exec(QStringLiteral("UPDATE stor_it_units SET PPrice=%1 WHERE ItemId=%2")
                           .arg(QString::number(Purchase), QString::number(id))),
                  1);
        return id;
    }
    TPharmaPurchDetItem *Add(TPharmaPurchaseDoc *D, quint32 ItemId)
    {
        auto *l = dynamic_cast<TPharmaPurchDetItem *>(D->Items()->Add(ItemId));
        EXPECT_NE(l, nullptr);
        return l;
    }

    ScopedHook<bool> Pharma;
    std::vector<std::unique_ptr<TQuietPharmaPurchModule>> Purchases;
};

TEST_F(PharmaPurchaseTest, ALineIsPricedFromTheConsumerPriceAndTheDiscount)
{
    struct Case
    {
        const char *Name;
        const char *Percent; // entered first when set
        const char *Amount;  // entered after the quantity when set
        const char *Qty;
        double Unit;
        const char *Value, *Disc, *DiscP, *Consumer;
    };
    const Case cases[] = {
        {"twenty percent of three", "20", nullptr, "3", 80, "240", "60", "20", "300"},
        {"forty off four", nullptr, "40", "4", 90, "360", "40", "10", "400"},
        {"an odd percent", "12.5", nullptr, "2", 87.5, "175", "25", "12.5", "200"},
    };
    const quint32 med = Medicine(QStringLiteral("M1"), 100);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TPharmaPurchaseDoc *d = Doc(Purch());
        ASSERT_NE(d, nullptr);
        TPharmaPurchDetItem *l = Add(d, med);
        ASSERT_NE(l, nullptr);
        // The item gives the consumer price (its sale price 1) and the purchase price.
        EXPECT_EQ(l->ConsumerPrice(), M("100"));
        EXPECT_DOUBLE_EQ(l->UnitPrice(), 70);
        if (c.Percent)
            l->SetDirDisc1P(M(c.Percent));
        l->SetUnitQty(M(c.Qty));
        if (c.Amount)
            l->SetDirDisc1(M(c.Amount));
        EXPECT_DOUBLE_EQ(l->UnitPrice(), c.Unit);
        EXPECT_EQ(l->QtyValue(), M(c.Value));
        EXPECT_EQ(l->NetValue(), M(c.Value));
        EXPECT_EQ(l->DirDisc1(), M(c.Disc));
        EXPECT_EQ(l->DirDisc1P(), M(c.DiscP));
        EXPECT_EQ(l->NetB4VAT(), M(c.Value));
        // The items total at consumer prices less the lines' discounts is what is paid.
        EXPECT_EQ(d->SalesData()->ItemsTotal(), M(c.Consumer));
        EXPECT_EQ(d->Items()->DirctDiscount(), M(c.Disc));
    }
}

TEST_F(PharmaPurchaseTest, ConsumerPriceFallsBackToTheUnitsSalePrice)
{
    TPharmaPurchaseDoc *d = Doc(Purch());
    TPharmaPurchDetItem *l = Add(d, Medicine(QStringLiteral("M2"), 50));
    ASSERT_NE(l, nullptr);
    // Emptied, it is read again from the unit.
    l->SetConsumerPrice(Money());
    EXPECT_EQ(l->ConsumerPrice(), M("50"));
    // Neither has one: no percentage to read back (and no division by zero).
    TPharmaPurchDetItem *free = Add(d, Medicine(QStringLiteral("M3"), 0));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->ConsumerPrice(), Money());
    EXPECT_EQ(free->DirDisc1P(), Money());
    free->SetUnitQty(M("2"));
    EXPECT_EQ(free->ConsumerValue(), Money());
    // A typed consumer price is the line's, whatever the unit says.
    l->SetConsumerPrice(M("60"));
    l->SetUnitQty(M("1"));
    l->SetDirDisc1P(M("50"));
    EXPECT_DOUBLE_EQ(l->UnitPrice(), 30);
}

TEST_F(PharmaPurchaseTest, MedicineLinesStartWithBatchAndSerialZero)
{
    TPharmaPurchaseDoc *d = Doc(Purch());
    TPharmaPurchDetItem *med = Add(d, Medicine(QStringLiteral("M4"), 10));
    TPharmaPurchDetItem *other = Add(d, Medicine(QStringLiteral("P1"), 10, 7, 1));
    ASSERT_TRUE(med && other);
    EXPECT_EQ(med->BatchNo(), QStringLiteral("0"));
    EXPECT_EQ(med->MedicineSN(), QStringLiteral("0"));
    EXPECT_EQ(other->BatchNo(), QString());
    EXPECT_EQ(other->MedicineSN(), QString());
    // The consumer price and the medicine serial columns are always there to type into.
    EXPECT_TRUE(d->CanUseField(16));
    EXPECT_TRUE(d->CanEditField(16));
    EXPECT_TRUE(d->CanUseField(45));
    EXPECT_FALSE(d->DiscountOnTotal());
}

TEST_F(PharmaPurchaseTest, AStoredPurchaseReadsBackAndCostsWhatWasPaid)
{
    TQuietPharmaPurchModule *m = Purch();
    TPharmaPurchaseDoc *d = Doc(m);
    d->SalesData()->SetCustId(2);
    const quint32 med = Medicine(QStringLiteral("M5"), 100);
    TPharmaPurchDetItem *l = Add(d, med);
    l->SetDirDisc1P(M("20"));
    l->SetUnitQty(M("3"));
    l->SetExpireDate(47000);
    ASSERT_TRUE(d->Save()) << m->Notified.value(0) << " " << m->Texts.join(QLatin1Char('|')).toStdString();
    const qint64 id = d->DocId();
    // The discount is already out of the unit price: nothing more comes off it, and the
    // stock is costed at the price paid, 80, not 60.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(UnitPrice+0, '|', SPrice+0, '|', Discount+0, '|', UnitCost+0) "
                                    "FROM doc_det WHERE DocId=%1")
                         .arg(id)),
              QStringLiteral("80|100.0000|0.0000|80"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PPrice+0 FROM stor_store_items WHERE ItemId=%1").arg(med)),
              QStringLiteral("80"));
    // The header keeps the discount: items at consumer prices, less 60.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(DocTotal+0, '|', DocDiscount+0, '|', DocNet+0) FROM docs_sales WHERE DocId=%1")
                         .arg(id)),
              QStringLiteral("300.0000|60.0000|240.0000"));

    TQuietPharmaPurchModule *again = Purch();
    TPharmaPurchaseDoc *r = Doc(again);
    ASSERT_TRUE(r->Load(id));
    ASSERT_EQ(r->Items()->Count(), 1);
    auto *rl = dynamic_cast<TPharmaPurchDetItem *>(r->Items()->Items(0));
    ASSERT_NE(rl, nullptr);
    EXPECT_EQ(rl->ConsumerPrice(), M("100"));
    EXPECT_DOUBLE_EQ(rl->UnitPrice(), 80);
    EXPECT_EQ(rl->DirDisc1(), M("60"));
    EXPECT_EQ(rl->DirDisc1P(), M("20"));
    EXPECT_EQ(r->SalesData()->ItemsTotal(), M("300"));
    EXPECT_FALSE(r->Items()->GetModified());
}

TEST_F(PharmaPurchaseTest, ATypedValueSetsThePriceWithAndWithoutVatInPrices)
{
    // Prices without VAT: the value over the quantity.
    {
        TPharmaPurchaseDoc *d = Doc(Purch());
        TPharmaPurchDetItem *l = Add(d, Medicine(QStringLiteral("V1"), 100));
        l->SetUnitQty(M("3"));
        l->SetItemValue(M("240"));
        EXPECT_DOUBLE_EQ(l->UnitPrice(), 80);
        EXPECT_EQ(l->DirDisc1(), M("60"));
        l->SetQtyValue(M("210"));
        EXPECT_DOUBLE_EQ(l->UnitPrice(), 70);
    }
    // Prices with VAT: a line of 15 % gives its VAT out of the value; a line without VAT takes
    // the value as it is (it used to hand the value back and forth without end).
    Set(QStringLiteral("VatInPurchPrice"), QStringLiteral("1"));
    TPharmaPurchaseDoc *d = Doc(Purch());
    ASSERT_TRUE(d->VatInPrice());
    TPharmaPurchDetItem *vat = Add(d, Item(QStringLiteral("V2"), 100, 15, 13));
    ASSERT_NE(vat, nullptr);
    vat->SetUnitQty(M("3"));
    vat->SetItemValue(M("276"));
    EXPECT_DOUBLE_EQ(vat->UnitPrice(), 80);
    EXPECT_DOUBLE_EQ(vat->UnitPriceVAT(), 92);
    EXPECT_EQ(vat->StoredVatValue(), M("36"));
    // Without a quantity nothing is divided.
    TPharmaPurchDetItem *empty = Add(d, Medicine(QStringLiteral("V4"), 100));
    empty->SetUnitQty(Money());
    empty->SetItemValueAfterVat(M("50"));
    EXPECT_DOUBLE_EQ(empty->UnitPrice(), 70);
    // A company without VAT whose purchase prices are said to include it.
    Set(QStringLiteral("UseVat"), QStringLiteral("0"));
    TPharmaPurchaseDoc *noVat = Doc(Purch());
    ASSERT_TRUE(noVat->VatInPrice());
    TPharmaPurchDetItem *none = Add(noVat, Medicine(QStringLiteral("V3"), 100));
    ASSERT_NE(none, nullptr);
    none->SetUnitQty(M("2"));
    none->SetItemValue(M("150"));
    EXPECT_DOUBLE_EQ(none->UnitPrice(), 75);
}

} // namespace
