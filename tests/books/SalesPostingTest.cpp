// A posted sale or purchase posts what the document says: the party its amount due, VAT its
// VAT, the sales (purchases) account the rest.

#include "BooksCompany.h"
#include "BooksDocs.h"
#include "support/PrintQString.h"

#include "documents/posting/LinkErr.h"
#include "trade/PostDataSale.h"

namespace books {
namespace {

class SalesPostingTest : public BooksTest
{
};

// The credit sale of the issue: 4 notebooks at 25.00 (15 %) and 15 loaves at 2.50 (0 %):
// 137.50 net, 15.00 VAT, 152.50 due; then a return of a notebook and ten loaves: 50.00 net,
// 3.75 VAT, 53.75.
TEST_F(SalesPostingTest, TheCustomerTakesTheAmountDue)
{
    TBooksDocs docs(*Engine, *Env);
    TTradeSaved sale, ret;
    ASSERT_TRUE(docs.Trade({.Type = 301, .Party = CustA, .Man = Salesman1,
                            .Lines = {{ItemNotebook, "4", "25"}, {ItemBread, "15", "2.5"}}},
                           &sale));
    ASSERT_TRUE(docs.Trade({.Type = 305, .Party = CustA, .Man = Salesman1,
                            .Lines = {{ItemNotebook, "1", "25"}, {ItemBread, "10", "2.5"}}},
                           &ret));
    // As saved: DocNet is the lines' net, CustomerDue the amount due.
    EXPECT_EQ(QStringList({sale.Net, sale.Vat, sale.Due}), QStringList({"137.5", "15", "152.5"}));
    EXPECT_EQ(QStringList({ret.Net, ret.Vat, ret.Due}), QStringList({"50", "3.75", "53.75"}));
    ASSERT_TRUE(docs.ApproveDay(Branch1, Salesman1, Day1, SafeMain));

    // The documents the wizard lists show the amounts due.
    TPostDataSale list;
    list.CheckFilterValue(0, 1);
    list.CheckFilterValue(1, int(Salesman1));
    ASSERT_TRUE(list.LoadReport());
    ASSERT_EQ(list.RepList().Count(), 2);
    EXPECT_EQ(list.RepList().Items(0)->MoneyValue, M("152.5"));
    EXPECT_EQ(list.RepList().Items(1)->MoneyValue, M("53.75"));

    ASSERT_TRUE(PostSales(Salesman1));
    EXPECT_EQ(EntryOf(sale.DocId), Entry({Dr(AccCustA, "152.5"), Cr(AccVat, "15"), Cr(AccSales, "137.5")}))
        << toString(EntryOf(sale.DocId));
    EXPECT_EQ(EntryOf(ret.DocId), Entry({Cr(AccCustA, "53.75"), Dr(AccVat, "3.75"), Dr(AccSalesReturns, "50")}))
        << toString(EntryOf(ret.DocId));
    EXPECT_TRUE(UnbalancedEntries().isEmpty()) << UnbalancedEntries().join(' ').toStdString();
}

// A purchase of 2 chairs at 140.00 (15 %) on credit: 280.00 + 42.00 VAT = 322.00 due to the
// supplier; the return of one: 140.00 + 21.00 = 161.00.
TEST_F(SalesPostingTest, TheSupplierTakesTheAmountDue)
{
    TBooksDocs docs(*Engine, *Env);
    TTradeSaved buy, back;
    ASSERT_TRUE(docs.Trade({.Type = 401, .Party = SuppA, .Man = PurchaseMan, .Lines = {{ItemChair, "2", "140"}}}, &buy));
    ASSERT_TRUE(docs.Trade({.Type = 402, .Party = SuppA, .Man = PurchaseMan, .Lines = {{ItemChair, "1", "140"}}}, &back));
    EXPECT_EQ(QStringList({buy.Net, buy.Vat, buy.Due}), QStringList({"280", "42", "322"}));
    ASSERT_TRUE(docs.ApprovePurchases(Branch1, PurchaseMan, Day1, SafeMain));

    TPostDataPurch list;
    ASSERT_TRUE(list.LoadReport());
    ASSERT_EQ(list.RepList().Count(), 2);
    EXPECT_EQ(list.RepList().Items(0)->MoneyValue, M("322"));
    EXPECT_EQ(list.RepList().Items(1)->MoneyValue, M("161"));

    TPostDataPurch purchases;
    ASSERT_TRUE(PostAll(purchases));
    EXPECT_EQ(EntryOf(buy.DocId), Entry({Cr(AccSuppA, "322"), Dr(AccVat, "42"), Dr(AccPurchases, "280")}));
    EXPECT_EQ(EntryOf(back.DocId),
              Entry({Dr(AccSuppA, "161"), Cr(AccVat, "21"), Cr(AccPurchReturns, "140")}));
}

} // namespace
} // namespace books
