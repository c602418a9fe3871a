// Assembly and disassembly documents: the materials and the product price of a compound
// item made several times, one save writing both inner documents and the row, short
// materials refusing the whole save, a stored assembly kept as it is and deleted with both
// inner documents, and the disassembly's maximum.

#include <gtest/gtest.h>

#include "TransfersTestDb.h"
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
