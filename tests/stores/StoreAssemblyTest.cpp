// Assembly and disassembly documents: the materials and the product price of a compound
// item made several times, one save writing both inner documents and the row, short
// materials refusing the whole save, a stored assembly kept as it is and deleted with both
// inner documents, and the disassembly's maximum.

#include <gtest/gtest.h>

#include "TransfersTestDb.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDocDetails.h"

namespace {

using namespace storetest;

class StoreAssemblyTest : public TransfersTest
{
protected:
    void SetUp() override
    {
        TransfersTest::SetUp();
        if (HasFatalFailure())
            return;
        // Components a (2 per item, bought at 3), b (1, bought at 5) and c (0.5, bought at
        // 4) of the compound item P.
        A = Item(QStringLiteral("A"));
        B = Item(QStringLiteral("B"));
        C = Item(QStringLiteral("C"));
        P = Item(QStringLiteral("P"));
        for (const auto &[id, pprice, cost] : {std::tuple{A, 3.0, 2.0}, {B, 5.0, 5.0}, {C, 4.0, 4.0}})
            ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_it_units SET PPrice=%1, Cost=%2 WHERE ItemId=%3")
                               .arg(pprice)
                               .arg(cost)
                               .arg(id)),
                      1);
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_it_comp (ItemId, CompId, UnitId, UnitQty, Qty) VALUES "
                                      "(%1, %2, 1, 2, 0), (%1, %3, 1, 1, 0), (%1, %4, 1, 0.5, 0)")
                           .arg(P)
                           .arg(A)
                           .arg(B)
                           .arg(C)),
                  3);
    }

    std::unique_ptr<TTestAssemblyModule> Assembly(int Type)
    {
        auto m = MakeModule<TTestAssemblyModule>(qint16(Type), Engine.get());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        EXPECT_TRUE(m->Doc()->New());
        return m;
    }
    // Materials lines as "code qty@price".
    static QString Lines(TStoreDoc *D)
    {
        QStringList l;
        for (int i = 0; i < D->Items()->Count(); ++i) {
            TStoreDetItem *x = D->Items()->Items(i);
            l << QStringLiteral("%1 %2@%3").arg(x->ItemCode(), x->UnitQty().toString()).arg(x->UnitPrice());
        }
        return l.join(QLatin1Char(','));
    }

    quint32 A = 0, B = 0, C = 0, P = 0;
};

TEST_F(StoreAssemblyTest, FiveCompoundItemsAreMadeInOneSave)
{
    ASSERT_GT(SaveDoc(TypeReceipt, {{A, 10, 3}, {B, 5, 5}, {C, 3, 4}}), 0);
    // b's cost has risen above its purchase price since.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_it_units SET Cost=6 WHERE ItemId=%1").arg(B)), 1);
    auto m = Assembly(210);
    TAssemblyData *d = m->Doc()->AssemblyData();
    d->SetMaterialsStore(1);
    d->SetProductsStore(2);
    d->SetProductId(P);
    // One item: the components' quantities; b is priced at its cost, which is higher.
    EXPECT_EQ(Lines(d->MaterialsDoc()), QStringLiteral("A 2@3,B 1@6,C 0.5@4"));
    EXPECT_EQ(d->UnitCost(), M(14));
    EXPECT_EQ(d->MaxProductQty(), 5);

    d->SetProductQty(5);
    EXPECT_EQ(Lines(d->MaterialsDoc()), QStringLiteral("A 10@3,B 5@6,C 2.5@4"));
    EXPECT_EQ(Lines(d->ProductsDoc()), QStringLiteral("P 5@14"));
    // The product keeps what one cost to make as its purchase price, not P's own.
    EXPECT_EQ(d->Product()->PPrice(), M(14));
    // The same quantity again, or 0, changes nothing.
    d->SetProductQty(0);
    EXPECT_EQ(d->ProductQty(), 5);

    ASSERT_TRUE(m->Doc()->Save()) << m->Notified.value(0);
    const qint64 id = m->Doc()->DocId();
    const QString code = m->Doc()->Data()->DocCode();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(MaterialsStoreId, ' ', ProductsStoreId) FROM docs_stores_assembly "
                                    "WHERE DocId=%1")
                         .arg(id)),
              QStringLiteral("1 2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(d.DocTypeId, ':', d.DocNotes ORDER BY d.DocTypeId) FROM docs AS "
                                    "d INNER JOIN docs_stores_assembly AS a ON d.DocId IN (a.MaterialsDocId, "
                                    "a.ProductsDocId) WHERE a.DocId=%1")
                         .arg(id)),
              QStringLiteral("212:%1,213:%1").arg(code));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(dd.PPrice AS DECIMAL(19,4)) FROM doc_det AS dd INNER JOIN "
                                    "docs_stores_assembly AS a ON dd.DocId=a.ProductsDocId WHERE a.DocId=%1")
                         .arg(id)),
              QStringLiteral("14.0000"));
    EXPECT_EQ(Stock(A, 1).section(QLatin1Char(' '), 1, 1), QStringLiteral("0"));
    EXPECT_EQ(Stock(C, 1).section(QLatin1Char(' '), 1, 1), QStringLiteral("0.5"));
    EXPECT_EQ(Stock(P, 2).section(QLatin1Char(' '), 1, 1), QStringLiteral("5"));

    // Stored, it changes no more; deleted, both inner documents go and the stock is back.
    EXPECT_FALSE(m->Doc()->Updatable());
    d->SetProductQty(2);
    EXPECT_EQ(d->ProductQty(), 5);
    auto again = Assembly(210);
    ASSERT_TRUE(again->DocLoad(id));
    EXPECT_EQ(Lines(again->Doc()->AssemblyData()->MaterialsDoc()), QStringLiteral("A 10@3,B 5@6,C 2.5@4"));
    EXPECT_EQ(again->Doc()->AssemblyData()->ProductQty(), 5);
    ASSERT_TRUE(again->Doc()->Delete()) << again->Notified.value(0);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("Deleted=1")), 3);
    EXPECT_EQ(Stock(A, 1).section(QLatin1Char(' '), 1, 1), QStringLiteral("10"));
    EXPECT_EQ(Stock(P, 2).section(QLatin1Char(' '), 1, 1), QStringLiteral("0"));
}

// The money of an assembly is worked out on decimal values and rounded once: the cost of one
// compound item is the sum of its components' price x quantity, each to four decimals (the
// binary products of 1.015 x 0.25 and 4.3215 x 0.3 lie a hair off their half); made several
// times, the product takes the materials document's value (its lines' values, as saved)
// spread over the quantity, to the price digits; made once again, its price is that cost.
// The saved documents and the product's stock cost hold the same.
TEST_F(StoreAssemblyTest, TheProductTakesTheMaterialsValueRoundedOnce)
{
    Set(QStringLiteral("PriceCurrencyDigits"), QStringLiteral("4"));
    struct Comp {
        const char *PPrice, *Qty;
    };
    struct Case {
        std::vector<Comp> Comps;
        int Qty;
        // the cost of one; the materials as "qty@price=value"; the product's price
        const char *UnitCost, *Materials, *Price;
    };
    const Case cases[] = {
        // 0.76125 is a line of 0.7612: 0.7612 / 3 (it was the binary 0.76125 / 3, 0.2538)
        {{{"1.015", "0.25"}}, 3, "0.2538", "0.75@1.015=0.7612", "0.2537"},
        {{{"1.015", "0.25"}, {"2.3345", "1.5"}}, 3, "3.7556", "0.75@1.015=0.7612,4.5@2.3345=10.5052", "3.7555"},
        {{{"4.3215", "0.3"}}, 2, "1.2964", "0.6@4.3215=2.5929", "1.2964"},
        {{{"0.1", "1"}, {"0.07", "1"}}, 3, "0.17", "3@0.1=0.3,3@0.07=0.21", "0.17"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString code = QStringLiteral("K%1").arg(++n);
        SCOPED_TRACE(code.toStdString());
        // The compound item and its components, as the items window saves them.
        auto item = NewItem();
        item->SetCode(code);
        item->SetNameA(QStringLiteral("طقم ") + code);
        item->SetItemNature(inProduct);
        item->Units()->Items(0)->SetPrices(0, M(40));
        std::vector<std::tuple<quint32, double, double>> stock;
        int k = 0;
        for (const Comp &x : c.Comps) {
            const QString comp = QStringLiteral("%1C%2").arg(code).arg(++k);
            stock.emplace_back(SaveItem(comp, QStringLiteral("مكون"), QString::fromLatin1(x.PPrice).toDouble(), 50),
                               100, 0.01);
            TItemComp *added = item->Components()->AddItem(comp);
            ASSERT_NE(added, nullptr);
            added->SetUnitQty(Money::fromString(QString::fromLatin1(x.Qty)));
        }
        ASSERT_TRUE(item->Save()) << item->ErrCode;
        // Bought below their purchase prices: the components are priced at those.
        ASSERT_GT(SaveDoc(TypeReceipt, stock), 0);

        auto m = Assembly(210);
        TAssemblyData *d = m->Doc()->AssemblyData();
        d->SetMaterialsStore(1);
        d->SetProductsStore(2);
        d->SetProductId(item->ItemId());
        EXPECT_EQ(d->UnitCost().toString(), QString::fromLatin1(c.UnitCost));
        d->SetProductQty(c.Qty);
        QStringList materials;
        for (int i = 0; i < d->MaterialsDoc()->Items()->Count(); ++i) {
            TStoreDetItem *l = d->MaterialsDoc()->Items()->Items(i);
            materials << QStringLiteral("%1@%2=%3").arg(l->UnitQty().toString()).arg(l->UnitPrice()).arg(
                l->QtyValue().toString());
        }
        EXPECT_EQ(materials.join(QLatin1Char(',')), QString::fromLatin1(c.Materials));
        EXPECT_EQ(QString::number(d->Product()->UnitPrice(), 'g', 15), QString::fromLatin1(c.Price));
        d->SetProductQty(1);
        EXPECT_EQ(QString::number(d->Product()->UnitPrice(), 'g', 15), QString::fromLatin1(c.UnitCost));
        d->SetProductQty(c.Qty);

        ASSERT_TRUE(m->Doc()->Save()) << m->Notified.value(0);
        const QString products = Scalar(
            QStringLiteral("SELECT ProductsDocId FROM docs_stores_assembly WHERE DocId=%1").arg(m->Doc()->DocId()));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(UnitPrice AS DOUBLE) FROM doc_det WHERE DocId=%1").arg(products)),
                  QString::fromLatin1(c.Price));
        EXPECT_EQ(Stock(item->ItemId(), 2),
                  QStringLiteral("%1 %1 %2").arg(c.Qty).arg(QString::fromLatin1(c.Price).toDouble(), 0, 'f', 4));
    }
}

// A compound item's purchase price is its components' costs times their quantities, each
// cost taken at the decimal value it reads as: an average of thirds or sevenths bought on
// large quantities stays whole (eight decimals of it would leave 99,999.9999 and
// 90,000.0003), a typed cost keeps its half.
TEST_F(StoreAssemblyTest, ACompoundItemCostsItsComponentsCostsAsTheyRead)
{
    Set(QStringLiteral("PriceCurrencyDigits"), QStringLiteral("4"));
    struct Case {
        std::vector<std::tuple<double, double>> Bought;
        const char *Qty, *PPrice;
    };
    const Case cases[] = {
        {{{10000, 3}, {20000, 3.5}}, "30000", "100000.0000"},
        {{{30000, 1}, {40000, 1.5}}, "70000", "90000.0000"},
        {{{4, 1.015}}, "0.25", "0.2538"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString code = QStringLiteral("K%1").arg(++n);
        SCOPED_TRACE(code.toStdString());
        const quint32 comp = SaveItem(code + QStringLiteral("C"), QStringLiteral("مكون"), 1, 50);
        for (const auto &[qty, price] : c.Bought)
            ASSERT_GT(SaveDoc(TypeReceipt, {{comp, qty, price}}), 0);
        auto item = NewItem();
        item->SetCode(code);
        item->SetNameA(QStringLiteral("طقم ") + code);
        item->SetItemNature(inProduct);
        item->Units()->Items(0)->SetPrices(0, M(40));
        TItemComp *added = item->Components()->AddItem(code + QStringLiteral("C"));
        ASSERT_NE(added, nullptr);
        added->SetUnitQty(Money::fromString(QString::fromLatin1(c.Qty)));
        ASSERT_TRUE(item->Save()) << item->ErrCode;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT PPrice FROM stor_it_units WHERE ItemId=%1").arg(item->ItemId())),
                  QString::fromLatin1(c.PPrice));
    }
}

TEST_F(StoreAssemblyTest, ShortMaterialsWriteNothing)
{
    ASSERT_GT(SaveDoc(TypeReceipt, {{A, 10, 3}, {B, 4, 5}, {C, 3, 4}}), 0);
    auto m = Assembly(210);
    TAssemblyData *d = m->Doc()->AssemblyData();
    d->SetMaterialsStore(1);
    d->SetProductsStore(1);
    d->SetProductId(P);
    EXPECT_EQ(d->MaxProductQty(), 4);
    d->SetProductQty(5);
    EXPECT_FALSE(m->Doc()->Save());
    EXPECT_TRUE(m->Notified.contains(2005)) << m->Notified.value(0);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId IN (210, 212, 213)")), 0);
    EXPECT_EQ(Count(QStringLiteral("docs_stores_assembly")), 0);
    EXPECT_EQ(Stock(B, 1).section(QLatin1Char(' '), 1, 1), QStringLiteral("4"));
    // Made possible, the same document saves with new inner documents.
    d->SetProductQty(4);
    ASSERT_TRUE(m->Doc()->Save()) << m->Notified.value(0);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId IN (210, 212, 213)")), 3);
    EXPECT_EQ(Stock(P, 1).section(QLatin1Char(' '), 1, 1), QStringLiteral("4"));
}

TEST_F(StoreAssemblyTest, ADisassemblyTakesTheCompoundItemApart)
{
    ASSERT_GT(SaveDoc(TypeReceipt, {{P, 3, 14}}), 0);
    auto m = Assembly(211);
    TAssemblyData *d = m->Doc()->AssemblyData();
    d->SetMaterialsStore(2);
    d->SetProductsStore(1);
    EXPECT_EQ(d->MaxProductQty(), 0);
    d->SetProductId(P);
    EXPECT_EQ(d->MaxProductQty(), 3);
    d->SetProductQty(2);
    ASSERT_TRUE(m->Doc()->Save()) << m->Notified.value(0);
    EXPECT_EQ(Stock(P, 1).section(QLatin1Char(' '), 1, 1), QStringLiteral("1"));
    EXPECT_EQ(Stock(A, 2).section(QLatin1Char(' '), 1, 1), QStringLiteral("4"));
    EXPECT_EQ(Stock(C, 2).section(QLatin1Char(' '), 1, 1), QStringLiteral("1"));
}

} // namespace
