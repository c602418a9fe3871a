// What is typed is what is kept, and the books agree to the cent. A code typed into a code box
// is the code kept, however the box is left: a purchase's supplier and a credit invoice's
// customer typed and left with Tab (or saved straight away) are the saved document's party; a
// code nothing has is refused in words that name the field and stays in the box, and the
// document keeps its party; a journal entry's account code left with Tab stays on its line;
// an item code typed into a report's filter and left with Tab or Enter is the report's item.
// A credit return made against its invoice from the return window's own Source invoice takes
// the invoice's customer and lines without a question and saves for part of a line. The VAT
// totals after sales whose lines carry nets of four decimals (prices that include VAT) agree
// with the documents and the ledger to the cent; the printed invoice shows its unit prices at
// the money's decimals. On the demo company, in both languages.

#include <QDate>
#include <QRegularExpression>

#include "DemoDayTest.h"
#include "accounts/AccDoc.h"
#include "accounts/AccDocReader.h"
#include "accounts/EntryGridManager.h"
#include "accounts/forms/FrmEntry.h"
#include "reports/sales/FrmRepVat.h"
#include "reports/stock/ItemTransForm.h"

namespace keptcodes {

using namespace demoday;

class KeptCodesTest : public DemoDayStartedTest
{
protected:
    QString SupplierId()
    {
        return Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustCode='1' AND CustMainType=2"));
    }
    // The code typed over what the box shows, then Key (Tab, Shift+Tab) to leave it.
    void TypeAndLeave(QLineEdit *Box, const QString &Code, Qt::Key K = Qt::Key_Tab)
    {
        Box->setFocus();
        Box->selectAll();
        Type(Box, Code);
        Key(Box, K);
    }
    // The one message shown since the last look is the refusal of a code nothing has: the
    // seeded text with the field's name and the code put in.
    void ExpectCodeRefused(const QString &Field, const QString &Code)
    {
        const QString text = MsgText(QStringLiteral("CodeNotFound"));
        ASSERT_FALSE(text.isEmpty());
        ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
        QString field = Field;
        field.remove(QLatin1Char('&'));
        EXPECT_EQ(Shown.first(), QString(text).replace(QStringLiteral("%1"), field.remove(QLatin1Char(':')).trimmed())
                                     .replace(QStringLiteral("%2"), Code));
        All << Shown;
        Shown.clear();
    }
    static void TypeDueDate(TDateEdit *Due)
    {
        Due->setFocus();
        Key(Due, Qt::Key_Home);
        Type(Due, QDate::currentDate().addDays(10).toString(QStringLiteral("ddMMyyyy")));
    }
    QString StoredParty(qint64 DocId)
    {
        return Scalar(QStringLiteral("SELECT CustId FROM docs_sales WHERE DocId=%1").arg(DocId));
    }
};

} // namespace keptcodes

using keptcodes::KeptCodesTest;

// A purchase: the supplier's code 1 typed over the cash supplier's and left with Tab is Al
// Waha, which the saved purchase holds. A credit invoice: 999 left with Tab is refused, the
// box keeps it with the focus and the invoice its customer; a save with 999 still there is
// refused the same way and saves nothing; 1001 typed and saved at once (Ctrl+S, the box
// never left) is Al Nakheel, which the saved invoice holds; 1001 left with Shift+Tab is
// taken as well.
TEST_P(KeptCodesTest, APartyCodeLeftWithoutEnterIsTheSavedParty)
{
    {
        auto *f = dynamic_cast<TPurch_DocFormBase *>(ClickMenu(QStringLiteral("MnuPurchInv")));
        ASSERT_NE(f, nullptr);
        ExpectShown("the purchase window");
        ASSERT_NE(f->Sd()->CustId(), SupplierId().toUInt()) << "the purchase starts on the cash supplier";
        TypeAndLeave(f->EdtOwnerCode, QStringLiteral("1"));
        ExpectShown("the supplier left with Tab");
        EXPECT_EQ(f->Sd()->CustId(), SupplierId().toUInt());
        EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("1"));
        EXPECT_EQ(f->EdtOwnerName->currentText(),
                  GetParam() == loArabic ? QStringLiteral("شركة الواحة للتوزيع") : QStringLiteral("Al Waha Distribution"));
        EXPECT_FALSE(f->EdtOwnerCode->hasFocus()) << "Tab went on";
        TItemsGridManager *g = f->GridManager();
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("1002"));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("2"));
        ExpectShown("the purchase's line");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ExpectShown("the purchase saved", {QStringLiteral("MsgSaved")});
        const qint64 id = f->GetPurchDoc()->DocId();
        ASSERT_GT(id, 0);
        EXPECT_EQ(StoredParty(id), SupplierId());
        CloseChildren();
    }
    {
        auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
        ASSERT_NE(f, nullptr);
        ExpectShown("the credit invoice window");
        const quint32 cash = f->Sd()->CustId();
        ASSERT_NE(cash, CustomerId().toUInt());
        TItemsGridManager *g = f->GridManager();
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("1002"));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("1"));
        ExpectShown("the invoice's line");
        TypeDueDate(f->EdtPayDate);

        TypeAndLeave(f->EdtOwnerCode, QStringLiteral("999"));
        ExpectCodeRefused(f->lblCustName->text(), QStringLiteral("999"));
        EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("999")) << "what was typed stays";
        EXPECT_TRUE(f->EdtOwnerCode->hasFocus());
        EXPECT_EQ(f->Sd()->CustId(), cash) << "the invoice keeps its customer";
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ExpectCodeRefused(f->lblCustName->text(), QStringLiteral("999"));
        EXPECT_EQ(f->SaleDoc()->DocId(), 0) << "a refused code saves nothing";

        f->EdtOwnerCode->selectAll();
        Type(f->EdtOwnerCode, QStringLiteral("1001"));
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ExpectShown("the invoice saved", {QStringLiteral("MsgSaved")});
        const qint64 id = f->SaleDoc()->DocId();
        ASSERT_GT(id, 0);
        EXPECT_EQ(StoredParty(id), CustomerId());
        EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("1001"));
        CloseChildren();
    }
    {
        auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
        ASSERT_NE(f, nullptr);
        TypeAndLeave(f->EdtOwnerCode, QStringLiteral("1001"), Qt::Key_Backtab);
        ExpectShown("the customer left with Shift+Tab");
        EXPECT_EQ(f->Sd()->CustId(), CustomerId().toUInt());
        CloseChildren();
    }
}

// A journal entry: an expense account's code typed into a line's code cell and left with Tab
// is the line's account, with its name beside it (a safe's account is refused in a hand entry).
TEST_P(KeptCodesTest, AnAccountCodeLeftWithTabStaysOnTheEntryLine)
{
    auto *f = dynamic_cast<TAcc_FrmEntry *>(ClickMenu(QStringLiteral("MnuAccEntry")));
    ASSERT_NE(f, nullptr);
    ExpectShown("the journal entry window");
    const QString code = AccountCode("General expenses");
    ASSERT_FALSE(code.isEmpty());
    const int col = f->GridManager()->FieldIndexToGridCol(egfAccCode);
    ASSERT_GE(col, 0);
    const guitest::GridDriver d{f->Grid1};
    d.GoTo(col, 1);
    d.Type(code);
    d.Key(Qt::Key_Tab);
    Settle();
    ExpectShown("the account left with Tab");
    ASSERT_GE(f->AccDoc()->Items()->Count(), 1);
    EXPECT_EQ(QString::number(f->AccDoc()->Items()->Items(0)->AccId()),
              Scalar(QStringLiteral("SELECT AccountId FROM acc_dalil WHERE AccountCode='%1'").arg(code)));
    EXPECT_EQ(f->Grid1->CellText(col, 1), code);
    EXPECT_EQ(f->Grid1->CellText(f->GridManager()->FieldIndexToGridCol(egfAccName), 1),
              Scalar(QStringLiteral("SELECT AccountName%1 FROM acc_dalil WHERE AccountCode='%2'")
                         .arg(GetParam() == loArabic ? QStringLiteral("A") : QStringLiteral("L"), code)));
    CloseChildren();
}

// The item movement report: the coffee's code 1001 typed and left with Tab is the report's
// item, and so is the code confirmed with Enter (which looks it up rather than showing the
// report without an item); an unknown code is refused in words.
TEST_P(KeptCodesTest, AnItemCodeTypedIntoAReportFilterIsTheReportsItem)
{
    const quint32 coffee = Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='1001'")).toUInt();
    for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(leave == Qt::Key_Tab ? "Tab" : "Enter");
        auto *f = dynamic_cast<TStore_FrmItemTrans *>(ClickMenu(QStringLiteral("MnuRepItemTrans")));
        ASSERT_NE(f, nullptr);
        ExpectShown("the item movement window");
        TypeAndLeave(f->EdtItemCode, QStringLiteral("1001"), leave);
        ExpectShown("the item's code");
        EXPECT_EQ(f->ItemId, coffee);
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ExpectShown("the report shown");
        TypeAndLeave(f->EdtItemCode, QStringLiteral("99999"), leave);
        ExpectCodeRefused(f->LblItem->text(), QStringLiteral("99999"));
        EXPECT_EQ(f->EdtItemCode->text(), QStringLiteral("99999"));
        CloseChildren();
    }
}

// A credit invoice of three dates to Al Nakheel; a credit return begun on the cash customer
// with Al Nakheel typed in, then Source invoice: the invoice picked by its number, OK in the
// line picker with no line ticked takes its line, the return holds Al Nakheel and the line at
// its three; 1 typed over the three saves a return of one date against the invoice.
TEST_P(KeptCodesTest, AReturnIsMadeAgainstItsInvoiceForPartOfALine)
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
    const bool picked = PickSourceInvoice(r, 303, number, {});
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
TEST_P(KeptCodesTest, TheVatTotalsAgreeWithTheDocumentsAndTheLedger)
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

INSTANTIATE_TEST_SUITE_P(Languages, KeptCodesTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
