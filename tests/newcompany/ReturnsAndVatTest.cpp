// A credit return made against its invoice from the return window's own Source invoice: the
// invoice's customer and lines come without a question, and a return of part of a line
// saves; the VAT totals after a day of sales whose lines carry nets of four decimals (prices
// that include VAT) agree with the documents and the ledger to the cent; the printed invoice
// shows its unit prices at the money's decimals. On the demo company, in both languages.

#include <QDate>

#include "DemoDayTest.h"
#include "documents/tools/OtherDocForm.h"
#include "reports/sales/FrmRepVat.h"
#include "trade/tools/DocPopupForm.h"

namespace returnsvat {

using namespace demoday;

class ReturnsAndVatTest : public DemoDayTest
{
protected:
    void SetUp() override
    {
        DemoDayTest::SetUp();
        if (HasFatalFailure())
            return;
        StartProgram();
        ExpectShown("log-in");
    }
};

} // namespace returnsvat

using returnsvat::ReturnsAndVatTest;

// A credit invoice of three dates to Al Nakheel; a credit return begun on the cash customer
// with Al Nakheel typed in, then Source invoice: the invoice picked by its number, OK in the
// line picker with no line ticked takes its line, the return holds Al Nakheel and the line at
// its three; 1 typed over the three saves a return of one date against the invoice.
TEST_P(ReturnsAndVatTest, AReturnIsMadeAgainstItsInvoiceForPartOfALine)
{
    ASSERT_NO_FATAL_FAILURE(BuyFromAlWaha({{"1002", "10"}}));
    const std::unique_ptr<TSaleModule> sale = SaveCreditInvoice({{"1002", "3", nullptr, nullptr}});
    const qint64 invoice = sale->Doc() ? sale->Doc()->DocId() : 0;
    ASSERT_GT(invoice, 0);
    const QString number = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(invoice));

    auto *r = dynamic_cast<TSale_DocFormBaseReturn *>(ClickMenu(QStringLiteral("MnuSalesInvRetDept")));
    ASSERT_NE(r, nullptr);
    ExpectShown("the return window");
    ASSERT_TRUE(r->btnLoadSrcInvoice->isVisible());
    if (r->PanCustomer->isEnabled()) {
        // A customer typed first leaves the return changed before its source comes.
        r->EdtOwnerCode->setFocus();
        r->EdtOwnerCode->selectAll();
        Type(r->EdtOwnerCode, QStringLiteral("1001"));
        Key(r->EdtOwnerCode, Qt::Key_Return);
        ExpectShown("the customer");
    }
    bool picked = false;
    guitest::onNextModal([&](QWidget *m) {
        auto *o = dynamic_cast<TJoin_FrmOtherDocOption *>(m);
        ASSERT_NE(o, nullptr);
        const int type = o->CmbDocType->findData(303);
        ASSERT_GE(type, 0) << "the credit invoices are offered";
        Choose(o->CmbDocType, type);
        o->CmbDocCode->setFocus();
        guitest::typeText(o->CmbDocCode->lineEdit(), number);
        ASSERT_EQ(o->CmbDocCode->count(), 1);
        o->CmbDocCode->setCurrentIndex(0);
        QTest::keyClick(o->CmbDocCode->lineEdit(), Qt::Key_Return);
        guitest::onNextModal([&](QWidget *m) {
            auto *p = dynamic_cast<TStore_FrmDocPopup *>(m);
            ASSERT_NE(p, nullptr);
            picked = true;
            QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        });
        QTest::mouseClick(o->BtnOk, Qt::LeftButton);
    });
    QTest::mouseClick(r->btnLoadSrcInvoice, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(picked) << "the invoice's lines were not offered";
    ExpectShown("the invoice taken");
    EXPECT_EQ(r->SaleDoc()->Data()->OtherDocId(), invoice);
    EXPECT_EQ(r->Sd()->CustId(), CustomerId().toUInt());
    EXPECT_EQ(r->EdtOwnerCode->text(), QStringLiteral("1001"));
    ASSERT_EQ(r->SaleDoc()->Items()->Count(), 1);
    EXPECT_EQ(r->SaleDoc()->Items()->Items(0)->UnitQty(), Money::fromString(QStringLiteral("3")));

    Main()->activateWindow();
    Settle();
    TItemsGridManager *g = r->GridManager();
    Cell(r->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("1"));
    ExpectShown("one of the three");
    Key(r, Qt::Key_S, Qt::ControlModifier);
    ExpectShown("the return saved", {QStringLiteral("MsgSaved")});
    const qint64 ret = r->SaleDoc()->DocId();
    ASSERT_GT(ret, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', d.OtherDocId, s.CustId, ROUND(dd.UnitQty, 3)) FROM docs d JOIN "
                                    "docs_sales s ON s.DocId=d.DocId JOIN doc_det dd ON dd.DocId=d.DocId WHERE d.DocId=%1")
                         .arg(ret)),
              QStringLiteral("%1|%2|1.000").arg(invoice).arg(CustomerId()));
    CloseChildren();
}

// Six credit invoices of a bottle of water at its price of 2.00 with VAT in the price (after
// stock bought from Al Waha): each line's net is 1.7391
// (VAT 0.2609), each invoice's own net 1.74 (VAT 0.26). The VAT totals' sales base is the
// invoices' nets, 10.44 (the lines' unrounded nets add up to 10.43), their VAT 1.56; so does
// the ledger's sales account once the day is posted. The printed invoice shows the unit price
// before VAT as 1.74.
TEST_P(ReturnsAndVatTest, TheVatTotalsAgreeWithTheDocumentsAndTheLedger)
{
    ASSERT_NO_FATAL_FAILURE(BuyFromAlWaha({{"1003", "20"}}));
    SaveOptions({{QStringLiteral("SalesVatInPrice"), QStringLiteral("1")}});
    QStringList ids;
    for (int i = 0; i < 6; ++i) {
        const std::unique_ptr<TSaleModule> m = SaveCreditInvoice({{"1003", "1", nullptr, nullptr}});
        ASSERT_TRUE(m->Doc() && m->Doc()->DocId() > 0);
        ids << QString::number(m->Doc()->DocId());
        if (i == 0) {
            const QString printed = PrintedLayout(*m, "vat-in-price-invoice");
            ASSERT_FALSE(printed.isEmpty());
            EXPECT_TRUE(Holds(printed, QStringLiteral("1.74"))) << printed.toStdString();
            EXPECT_FALSE(printed.contains(QStringLiteral("1.739"))) << printed.toStdString();
            ExpectShown("the invoice printed");
        }
    }
    SaveOptions({{QStringLiteral("SalesVatInPrice"), QStringLiteral("0")}});
    const QString in = ids.join(QLatin1Char(','));
    ASSERT_EQ(Scalar(QStringLiteral("SELECT ROUND(SUM(UnitQty * UnitPrice - Discount), 2) FROM doc_det WHERE DocId IN (%1)")
                         .arg(in)),
              QStringLiteral("10.43"))
        << "the lines' unrounded nets add up to a cent less";
    const QString net = Scalar(QStringLiteral("SELECT ROUND(SUM(CustomerDue - VatValue), 2) FROM docs_sales WHERE DocId IN (%1)")
                                   .arg(in));
    EXPECT_EQ(net, QStringLiteral("10.44"));

    ApproveTheDay(false, {"MnuSalesRevew"});
    PostEverything();
    const QString sales = AccountCode("Sales");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(SUM(e.ValueL), 2) FROM acc_entry_det e JOIN acc_dalil a ON "
                                    "a.AccountId=e.AccountId WHERE a.AccountCode='%1'")
                         .arg(sales)),
              net);

    auto *f = dynamic_cast<TPurch_FrmRepTotalVAT *>(ClickMenu(QStringLiteral("MnuRepTotalVat")));
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
    Settle();
    ExpectShown("the VAT totals");
    ASSERT_NE(f->GetData(), nullptr);
    const QString salesWord = GetParam() == loArabic ? QStringLiteral("مبيعات") : QStringLiteral("Sales");
    QStringList rows;
    for (int r = 0; r < int(f->GetData()->RowCount()); ++r)
        if (f->CellText(1, r) == salesWord)
            rows << QStringList{f->CellText(0, r), f->CellText(2, r), f->CellText(3, r), f->CellText(4, r),
                                f->CellText(5, r)}
                        .join(QLatin1Char('|'));
    EXPECT_EQ(rows, QStringList{QStringLiteral("15.00|10.44|0.00|10.44|1.56")});
    CloseChildren();
}

INSTANTIATE_TEST_SUITE_P(Languages, ReturnsAndVatTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
