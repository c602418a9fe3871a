// The sales header: totals, the VAT category an invoice is saved with, its checks, its row
// and the four side lists (deductions, additions, taxes, payments) saved with it.

#include <gtest/gtest.h>

#include "TradeTestDb.h"
#include "trade/PurchSalesData.h"
#include "trade/TradeConsts.h"

namespace {

using namespace tradetest;

class SalesHeaderTest : public TradeDbTest
{
protected:
    // The stock of an item in store 1 ("" without a row).
    QString Stock(quint32 ItemId)
    {
        return Scalar(QStringLiteral("SELECT Stock FROM stor_store_items WHERE StoreId=1 AND ItemId=%1").arg(ItemId));
    }
    int FItem = 0;
};

// A mixed invoice (each line its own VAT) is saved as the category its lines share: the
// standard one at their percent when it is positive, the zero-rated one (5) when it is 0;
// lines of two percents keep it mixed, with the largest as the actual percent.
TEST_F(SalesHeaderTest, AMixedInvoiceIsSavedAsTheCategoryItsLinesShare)
{
    struct Case {
        double Vat1, Vat2;
        const char *Saved; // VatSlicId|VatSlicPercent|ActualVatPercent|VatValue
    };
    const Case cases[] = {{15, 15, "3|15.0000|15.00|3.0000"},
                          {0, 0, "5|0.0000|0.00|0.0000"},
                          {15, 5, "2|-2.0000|15.00|2.0000"}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Saved);
        ++n;
        TSalePurchDoc *d = Module(TypeSale)->Doc();
        TPurchSalesData *h = d->SalesData();
        ASSERT_EQ(h->VatId(), VatIdMixed) << "an invoice not fixed to one category starts mixed";
        Line(d, Item(QStringLiteral("X%1").arg(n), 10, c.Vat1), 1, 10);
        Line(d, Item(QStringLiteral("Y%1").arg(n), 10, c.Vat2), 1, 10);
        ASSERT_TRUE(d->Save());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', VatSlicId, VatSlicPercent, ActualVatPercent, VatValue) "
                                        "FROM docs_sales WHERE DocId=%1")
                             .arg(d->DocId())),
                  QString::fromLatin1(c.Saved));
    }
}

// A change of a line's VAT percent alone leaves the items value as it was: the document's
// VAT is computed again all the same.
TEST_F(SalesHeaderTest, ALineWhoseVatAloneChangesChangesTheDocumentsVat)
{
    TSalePurchDoc *d = Module(TypeSale)->Doc();
    TPurchSalesData *h = d->SalesData();
    TSalePurchDetItem *l = Line(d, Item(QStringLiteral("V"), 100, 15), 1, 100);
    EXPECT_EQ(h->DocVAT(), M("15"));
    l->SetVatPercent(M("5"));
    EXPECT_EQ(h->ItemsTotal(), M("100"));
    EXPECT_EQ(h->DocVAT(), M("5"));
    EXPECT_EQ(h->GetDocNet(), M("105"));
}

// The discount on the total: a percent up to 100 is taken, above it ignored; without a total
// the discount is refused by the check.
TEST_F(SalesHeaderTest, DiscountPercentAndTheDiscountCheck)
{
    TSalePurchDoc *d = Module(TypeSale)->Doc();
    TPurchSalesData *h = d->SalesData();
    EXPECT_FALSE(h->ValidateDiscount()) << "an items total of 0";
    Line(d, Item(QStringLiteral("D")), 2, 50);
    h->ApplyDiscountPercent(M("10"));
    EXPECT_EQ(h->ItemsDiscount(), M("10"));
    EXPECT_TRUE(h->ValidateDiscount());
    h->ApplyDiscountPercent(M("100.01"));
    EXPECT_EQ(h->ItemsDiscount(), M("10"));
    h->ApplyDiscountPercent(M("100"));
    EXPECT_EQ(h->ItemsDiscount(), M("100"));
    EXPECT_FALSE(h->ValidateDiscount()) << "the whole total";
    h->SetItemsDiscount(M("25"));
    EXPECT_EQ(h->DiscountPercent(), M("25"));
}

// A line without a price: refused when it has a consumer price, or when the document has
// no value at all; among priced lines it needs the user's yes.
TEST_F(SalesHeaderTest, ZeroPriceLinesAreRefusedOrConfirmed)
{
    struct Case {
        const char *Name;
        double OtherPrice; // a priced line beside it (0: none)
        double SPrice;
        TConfirmResult Answer;
        bool Valid;
        int Notified, Confirmed;
    };
    const Case cases[] = {{"consumer price", 0, 5, crYes, false, spDocNoPrice, 0},
                          {"nothing priced", 0, 0, crYes, false, spDocNoPrice2, 0},
                          {"confirmed", 10, 0, crYes, true, 0, spDocNoPrice2},
                          {"refused", 10, 0, crNo, false, 0, spDocNoPrice2}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TTestSaleModule *m = Module(TypeSale);
        m->Answer = c.Answer;
        TSalePurchDoc *d = m->Doc();
        ++n;
        if (c.OtherPrice > 0)
            Line(d, Item(QStringLiteral("P%1").arg(n), c.OtherPrice), 1, c.OtherPrice);
        TSalePurchDetItem *l = Line(d, Item(QStringLiteral("Z%1").arg(n), 0), 1, 0);
        l->SetConsumerPrice(Money::fromDouble(c.SPrice));
        EXPECT_EQ(d->SalesData()->ValidateItemsZeroPrice(), c.Valid);
        EXPECT_EQ(m->Notified.value(0), c.Notified);
        EXPECT_EQ(m->Confirms.value(0), c.Confirmed);
    }
}

// A stored document reads back as it was saved: party, man, totals, VAT and payments. The
// 30 handed over pays the cash part (20; the card pays its 8.50): 10 back.
TEST_F(SalesHeaderTest, ASavedHeaderLoadsAsItWasSaved)
{
    const quint32 cust = Party(QStringLiteral("C1"), 1, 1);
    const quint32 man = Worker(QStringLiteral("S7"), 2, 1);
    TSalePurchDoc *d = Module(TypeSale)->Doc();
    TPurchSalesData *h = d->SalesData();
    h->SetCustId(cust);
    h->SetDocMan(man);
    Line(d, Item(QStringLiteral("L"), 10, 15), 3, 10);
    h->SetItemsDiscount(M("5"));
    h->DoSimplePayment2(M("20"), M("8.5"));
    h->SetCashRecived(M("30"));
    ASSERT_EQ(h->GetDocNet(), M("28.75"));
    ASSERT_TRUE(d->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', DocTotal, DocDiscount, DocNet, VatValue, Paied, PayType, "
                                    "CustomerDue, CashReturned, CustName) FROM docs_sales WHERE DocId=%1")
                         .arg(d->DocId())),
              QStringLiteral("30.0000|5.0000|25.0000|3.7500|28.5000|3|28.7500|10.0000|Party C1"));

    TSalePurchDoc *e = Module(TypeSale)->Doc();
    ASSERT_TRUE(e->Load(d->DocId()));
    TPurchSalesData *g = e->SalesData();
    EXPECT_EQ(g->CustId(), cust);
    EXPECT_EQ(g->GetCustCode(), QStringLiteral("C1"));
    EXPECT_EQ(g->ManId(), man);
    EXPECT_EQ(g->ItemsTotal(), M("30"));
    EXPECT_EQ(g->ItemsDiscount(), M("5"));
    EXPECT_EQ(g->DocVAT(), M("3.75"));
    EXPECT_EQ(g->PaidCash(), M("20"));
    EXPECT_EQ(g->PaidNet(), M("8.5"));
    EXPECT_EQ(g->DebtValue(), M("0.25"));
    EXPECT_EQ(g->PaymentName(), QStringLiteral("---"));
    EXPECT_FALSE(g->GetModified());
}

// Cash paid beyond what is left after the other payments is change: the cash is cut to the
// rest, what was handed over keeps the whole and the change is the difference; card paid
// beyond the net stays as it is (it is no cash to hand back). The net is 28.75.
TEST_F(SalesHeaderTest, CashBeyondTheDueIsChange)
{
    const struct {
        const char *Cash, *Card, *Recived;
        bool Cut;
        const char *CashAfter, *Change;
    } cases[] = {
        {"20", "8.75", "0", false, "20", "0"},       // exactly due
        {"20", "8", "0", false, "20", "0"},          // short: left owing
        {"30", "0", "0", true, "28.75", "1.25"},     // cash typed as handed over
        {"30", "0", "50", true, "28.75", "21.25"},   // more handed over than typed
        {"20", "10", "0", true, "18.75", "1.25"},    // split, the cash over
        {"5", "30", "0", true, "0", "5"},            // the card covers it all
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Cash) + " + " + c.Card);
        TSalePurchDoc *d = Module(TypeSale)->Doc();
        TPurchSalesData *h = d->SalesData();
        Line(d, Item(QStringLiteral("CH%1").arg(++FItem), 10, 15), 3, 10);
        h->SetItemsDiscount(M("5"));
        ASSERT_EQ(h->GetDocNet(), M("28.75"));
        h->DoSimplePayment2(M(c.Cash), M(c.Card));
        h->SetCashRecived(M(c.Recived));
        EXPECT_EQ(h->CashBeyondDueAsChange(), c.Cut);
        EXPECT_EQ(h->PaidCash(), M(c.CashAfter));
        EXPECT_EQ(h->PaidNet(), M(c.Card));
        EXPECT_EQ(h->CashReturned(), M(c.Change));
    }
}

// A deduction of 5 % of the items total is 10 on 200 and 15 once the total is 300; the lines
// carry their shares of it.
TEST_F(SalesHeaderTest, APercentDeductionFollowsTheItemsTotal)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_inv_cuts (CutId, CutCode, CutNameA, CutNameL, ValueFlag, DefValue) "
                                  "VALUES (1, '1', 'خصم تعاقد', 'Contract discount', 1, 5)")),
              1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET MoreData='cuts=1' WHERE DocTypeId=%1").arg(TypeSale)), 1);
    TSalePurchDoc *d = Module(TypeSale)->Doc();
    TPurchSalesData *h = d->SalesData();
    ASSERT_EQ(d->TypeData()->Cuts(), std::vector<quint32>{1});
    const quint32 item = Item(QStringLiteral("C"), 100);
    TSalePurchDetItem *a = Line(d, item, 2, 100);
    EXPECT_EQ(h->OtherDeductions(), M("10"));
    TSalePurchDetItem *b = Line(d, item, 1, 100);
    EXPECT_EQ(h->OtherDeductions(), M("15"));
    EXPECT_EQ(h->NetAfterDeductions(), M("285"));
    EXPECT_EQ(a->ItemCuts(), M("10"));
    EXPECT_EQ(b->ItemCuts(), M("5"));
    EXPECT_EQ(h->Deductions(0), M("15"));
    EXPECT_EQ(h->DeductionName(0), QStringLiteral("Contract discount"));
    ASSERT_TRUE(d->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', CutId, ItemValue, ValueFlag, ValuePerc) FROM docs_sales_cuts "
                                    "WHERE DocId=%1")
                         .arg(d->DocId())),
              QStringLiteral("1|15.0000|1|5.0000"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT OtherDiscounts FROM docs_sales WHERE DocId=%1").arg(d->DocId())),
              QStringLiteral("15.0000"));
}

// A percent of the total is money: 7.5 % of 32.94 is a deduction of 2.47, not 2.4705, so
// that the amount due is to the cent as the invoice prints it.
TEST_F(SalesHeaderTest, APercentDeductionIsTakenToTheCent)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_inv_cuts (CutId, CutCode, CutNameA, CutNameL, ValueFlag, DefValue) "
                                  "VALUES (1, '1', 'خصم تعاقد', 'Contract discount', 1, 7.5)")),
              1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET MoreData='cuts=1' WHERE DocTypeId=%1").arg(TypeSale)), 1);
    TSalePurchDoc *d = Module(TypeSale)->Doc();
    TPurchSalesData *h = d->SalesData();
    Line(d, Item(QStringLiteral("C"), 32.94), 1, 32.94);
    EXPECT_EQ(h->OtherDeductions(), M("2.47"));
    EXPECT_EQ(h->NetAfterDeductions(), M("30.47"));
}

// Payments: a method that is none of the four named ones counts as other; a saved entry
// set to 0 loses its row; a list saved as a copy inserts every entry anew.
TEST_F(SalesHeaderTest, PaymentRowsFollowTheirValues)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO saf_pay_methods (PmId, PmCode, PmNameA, PmNameL, UsageOptions) VALUES "
                                  "(6, '6', 'قسيمة', 'Voucher', 1)")),
              1);
    TSalePurchDoc *d = Module(TypeSale)->Doc();
    TPurchSalesData *h = d->SalesData();
    Line(d, Item(QStringLiteral("P"), 20), 1, 20);
    h->Payments()->SetValueById(1, M("10"));
    h->Payments()->SetValueById(6, M("5"));
    EXPECT_EQ(h->PaidCash(), M("10"));
    EXPECT_EQ(h->PaidOther(), M("5"));
    EXPECT_EQ(h->Paid(), M("15"));
    EXPECT_EQ(h->PayTypeId(), 3);
    ASSERT_TRUE(d->Save());
    const QString doc = QString::number(d->DocId());
    EXPECT_EQ(Count(QStringLiteral("docs_sales_payments"), QStringLiteral("DocId=") + doc), 2);

    h->Payments()->SetValueById(6, Money());
    ASSERT_TRUE(d->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(PmId, ':', ValueL)) FROM docs_sales_payments WHERE "
                                    "DocId=") + doc),
              QStringLiteral("1:10.0000"));
    EXPECT_FALSE(h->Payments()->Modified());
    EXPECT_EQ(h->Payments()->FindItemById(6, false)->DbId(), 0);

    // Saved as a copy under another document: the entries with a value get new rows.
    const qint64 oldIdx = h->Payments()->FindItemById(1, false)->DbId();
    h->Payments()->ForceModified();
    ASSERT_TRUE(h->Payments()->Save(d->DocId() + 1000));
    EXPECT_EQ(Count(QStringLiteral("docs_sales_payments"), QStringLiteral("DocId=%1").arg(d->DocId() + 1000)), 1);
    EXPECT_NE(h->Payments()->FindItemById(1, false)->DbId(), oldIdx);
    EXPECT_EQ(Count(QStringLiteral("docs_sales_payments"), QStringLiteral("DocId=") + doc), 1);
}

// A failing insert of the payments rolls the whole save back: no header, no lines, no side
// rows, the stock as it was; saved again once the table takes rows, the document is written
// exactly once.
TEST_F(SalesHeaderTest, AFailingPaymentsInsertRollsTheDocumentBackWhole)
{
    const quint32 item = Item(QStringLiteral("R"), 10);
    const QString stockBefore = Stock(item);
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER t_refuse_payment BEFORE INSERT ON docs_sales_payments FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'")),
              0);
    TSalePurchDoc *d = Module(TypeSale)->Doc();
    TPurchSalesData *h = d->SalesData();
    Line(d, item, 4, 10);
    h->SimplePaymentCash();
    EXPECT_FALSE(d->Save());
    for (const char *t : {"docs", "doc_det", "docs_sales", "docs_sales_payments", "docs_sales_taxes"})
        EXPECT_EQ(Count(QString::fromLatin1(t)), 0) << t;
    EXPECT_EQ(Stock(item), stockBefore);
    EXPECT_EQ(h->Idx(), 0u);

    ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER t_refuse_payment")), 0);
    ASSERT_TRUE(d->Save());
    EXPECT_EQ(Count(QStringLiteral("docs_sales")), 1);
    EXPECT_EQ(Count(QStringLiteral("docs_sales_payments")), 1);
    EXPECT_EQ(Count(QStringLiteral("doc_det")), 1);
    EXPECT_EQ(Stock(item).toDouble(), -4.0);
}

// The working copy of a list is taken back only when the user accepts it.
TEST_F(SalesHeaderTest, AnEditedCopyOfAListIsTakenOnlyWhenAccepted)
{
    TTestSaleModule *m = Module(TypeSale);
    TPurchSalesData *h = m->Doc()->SalesData();
    Line(m->Doc(), Item(QStringLiteral("E"), 40), 1, 40);
    ScopedHook<std::function<bool(TDocPayments *, Money)>> dlg;
    Money shownNet;
    bool accept = false;
    dlg.Install(SalePurchHooks::DoShowDialogPayments, [&](TDocPayments *Copy, Money Net) {
        shownNet = Net;
        Copy->SetValueById(1, M("40"));
        return accept;
    });
    EXPECT_FALSE(m->ShowEditDlgPayments());
    EXPECT_EQ(shownNet, M("40"));
    EXPECT_EQ(h->Paid(), Money());
    accept = true;
    EXPECT_TRUE(m->ShowEditDlgPayments());
    EXPECT_EQ(h->Paid(), M("40"));
    EXPECT_TRUE(h->IsPaidDoc());
    EXPECT_EQ(h->PaymentName(), QStringLiteral("Cash"));
}

} // namespace
