// Sale and purchase documents: what a line computes, how a document-level amount is spread
// over the lines, and how the header's totals and VAT follow the lines.

#include <gtest/gtest.h>

#include "TradeTestDb.h"
#include "trade/PurchSalesData.h"

namespace {

using namespace tradetest;

class SalePurchDocTest : public TradeDbTest
{
};

// A discount of 10 on the total of three lines of 10 each: 3.33, 3.33 and 3.34, the last
// real line taking what rounding left, also when a note line comes after it.
TEST_F(SalePurchDocTest, DiscountOnTheTotalIsSpreadAndTheLastRealLineTakesTheRemainder)
{
    for (const bool memoLast : {false, true}) {
        SCOPED_TRACE(memoLast ? "note line last" : "no note line");
        TSalePurchDoc *d = Module(TypeSale)->Doc();
        ASSERT_TRUE(d->GetDiscountOnTotal());
        const quint32 item = Item(memoLast ? QStringLiteral("A1") : QStringLiteral("A0"));
        TSalePurchDetItem *l[3] = {Line(d, item, 1, 10), Line(d, item, 1, 10), Line(d, item, 1, 10)};
        if (memoLast)
            MemoLine(d, QStringLiteral("ملاحظة"));
        TPurchSalesData *h = d->SalesData();
        EXPECT_EQ(h->ItemsTotal(), M("30"));
        h->SetItemsDiscount(M("10"));
        EXPECT_EQ(l[0]->DirDisc1(), M("3.33"));
        EXPECT_EQ(l[1]->DirDisc1(), M("3.33"));
        EXPECT_EQ(l[2]->DirDisc1(), M("3.34"));
        EXPECT_EQ(h->ItemsDiscount(), M("10"));
        EXPECT_EQ(h->ItemsNet(), M("20"));
        EXPECT_EQ(h->GetDocNet(), M("20"));
        // A line typed afterwards takes its share too; the discount stays whole.
        Line(d, item, 1, 10);
        EXPECT_EQ(h->ItemsTotal(), M("40"));
        EXPECT_EQ(d->Items()->GetDirctDiscount1(), M("10"));
    }
}

// A document discounts on its total when its grid shows none of the four line discount
// columns; its lines then show their value before discount.
TEST_F(SalePurchDocTest, TheDiscountIsOnTheTotalWhenTheGridShowsNoLineDiscount)
{
    // Grid bits: 3 discount 1, 8 discount 1 percent, 11 discount 2, 24 discount 2 percent.
    const std::pair<int, bool> cases[] = {{0, true}, {3, false}, {8, false}, {11, false}, {24, false}};
    for (const auto &[bit, onTotal] : cases) {
        SCOPED_TRACE(bit);
        const int type = 330 + bit;
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                      "MainType, StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions) VALUES "
                                      "(%1, '%1', 'نوع', 'Type', 3, -1, -1, '#####', 4, %2)")
                           .arg(type)
                           .arg(393222 | (bit ? (1 << bit) : 0))),
                  1);
        TSalePurchDoc *d = Module(type)->Doc();
        EXPECT_EQ(d->GetDiscountOnTotal(), onTotal);
        TSalePurchDetItem *l = Line(d, Item(QStringLiteral("G%1").arg(bit)), 2, 10);
        l->SetDirDisc2(M("3"));
        EXPECT_EQ(l->NetDisplayValue(), onTotal ? M("20") : M("17"));
    }
}

// The spread of other amounts: nothing goes to a line of a total that is not positive.
TEST_F(SalePurchDocTest, AnAmountSpreadOverAZeroTotalGivesEveryLineNothing)
{
    TSalePurchDoc *d = Module(TypeSale)->Doc();
    const quint32 item = Item(QStringLiteral("B"));
    TSalePurchDetItem *a = Line(d, item, 1, 10);
    TSalePurchDetItem *b = Line(d, item, 3, 10);
    TSalePurchDocDetails *lines = d->Items();
    lines->SetItemsCuts(M("8"), M("40"));
    EXPECT_EQ(a->ItemCuts(), M("2"));
    EXPECT_EQ(b->ItemCuts(), M("6"));
    lines->SetItemsCuts(M("8"), Money());
    lines->SetDirctDiscount1(M("8"), Money());
    EXPECT_EQ(a->ItemCuts(), Money());
    EXPECT_EQ(b->ItemCuts(), Money());
    EXPECT_EQ(a->DirDisc1(), Money());
    EXPECT_EQ(b->DirDisc1(), Money());
}

// 115 typed as the value after VAT at 15 % where prices include VAT: 100 before VAT and a
// VAT of 15 on the line and on the document.
TEST_F(SalePurchDocTest, AValueTypedWithVatIsSplitIntoValueAndVat)
{
    Set(QStringLiteral("SalesVatInPrice"), QStringLiteral("1"));
    TSalePurchDoc *d = Module(TypeSale)->Doc();
    ASSERT_TRUE(d->GetVatInPrice());
    TSalePurchDetItem *l = Line(d, Item(QStringLiteral("V"), 50, 15), 1, 50);
    ASSERT_EQ(l->VatPercent(), M("15"));
    l->SetItemValueAfterVat(M("115"));
    EXPECT_DOUBLE_EQ(l->UnitPrice(), 100.0);
    EXPECT_EQ(l->ValueBeforeVat(), M("100"));
    EXPECT_EQ(l->StoredVatValue(), M("15"));
    EXPECT_EQ(l->ValueAfterVat(), M("115"));
    EXPECT_EQ(d->SalesData()->DocVAT(), M("15"));
    EXPECT_EQ(d->SalesData()->GetDocNet(), M("115"));
}

// Where prices include VAT, a value typed on a line without VAT is its value; with the first
// discount column shown, the discount takes the difference and the price stays.
TEST_F(SalePurchDocTest, AValueTypedOnALineWithoutVatOrWithADiscountColumn)
{
    Set(QStringLiteral("SalesVatInPrice"), QStringLiteral("1"));
    TSalePurchDoc *d = Module(TypeSale)->Doc();
    TSalePurchDetItem *l = Line(d, Item(QStringLiteral("N"), 20, 0), 2, 20);
    l->SetItemValue(M("50"));
    EXPECT_DOUBLE_EQ(l->UnitPrice(), 25.0);
    EXPECT_EQ(l->StoredVatValue(), Money());

    Set(QStringLiteral("SalesVatInPrice"), QStringLiteral("0"));
    TSalePurchDoc *e = Module(TypeSaleDisc)->Doc();
    TSalePurchDetItem *k = Line(e, Item(QStringLiteral("K"), 20, 0), 2, 20);
    k->SetItemValue(M("35"));
    EXPECT_DOUBLE_EQ(k->UnitPrice(), 20.0);
    EXPECT_EQ(k->DirDisc1(), M("5"));
    EXPECT_EQ(e->SalesData()->ItemsDiscount(), M("5"));
    EXPECT_EQ(e->SalesData()->GetDocNet(), M("35"));
}

// A value typed on a line without a quantity has nothing to divide by: the line stays.
TEST_F(SalePurchDocTest, AValueTypedOnALineWithoutQuantityChangesNothing)
{
    for (const int type : {int(TypeSale), int(TypeSaleDisc)}) {
        SCOPED_TRACE(type);
        TSalePurchDoc *d = Module(type)->Doc();
        TSalePurchDetItem *l = Line(d, Item(QStringLiteral("Q%1").arg(type)), 0, 10);
        l->SetItemValue(M("50"));
        l->SetItemValueAfterVat(M("50"));
        EXPECT_DOUBLE_EQ(l->UnitPrice(), 10.0);
        EXPECT_EQ(l->DirDisc1(), Money());
    }
}

} // namespace
