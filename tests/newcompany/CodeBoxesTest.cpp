// A code typed into a code box is the code kept, however the box is left: a purchase's
// supplier and a credit invoice's customer typed and left with Tab (or saved straight away)
// are the saved document's party; a code nothing has is refused in words that name the
// field and stays in the box, and the document keeps its party; a journal entry's account
// code left with Tab stays on its line; an item code typed into a report's filter and left
// with Tab or Enter is the report's item. On the demo company, in both languages.

#include <QDate>
#include <QRegularExpression>

#include "DemoDayTest.h"
#include "accounts/AccDoc.h"
#include "accounts/AccDocReader.h"
#include "accounts/EntryGridManager.h"
#include "accounts/forms/FrmEntry.h"
#include "reports/stock/ItemTransForm.h"

namespace codeboxes {

using namespace demoday;

class CodeBoxesTest : public DemoDayTest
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

} // namespace codeboxes

using codeboxes::CodeBoxesTest;

// A purchase: the supplier's code 1 typed over the cash supplier's and left with Tab is Al
// Waha, which the saved purchase holds. A credit invoice: 999 left with Tab is refused, the
// box keeps it with the focus and the invoice its customer; a save with 999 still there is
// refused the same way and saves nothing; 1001 typed and saved at once (Ctrl+S, the box
// never left) is Al Nakheel, which the saved invoice holds; 1001 left with Shift+Tab is
// taken as well.
TEST_P(CodeBoxesTest, APartyCodeLeftWithoutEnterIsTheSavedParty)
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

// A journal entry: the cash account's code typed into a line's code cell and left with Tab
// is the line's account, with its name beside it.
TEST_P(CodeBoxesTest, AnAccountCodeLeftWithTabStaysOnTheEntryLine)
{
    auto *f = dynamic_cast<TAcc_FrmEntry *>(ClickMenu(QStringLiteral("MnuAccEntry")));
    ASSERT_NE(f, nullptr);
    ExpectShown("the journal entry window");
    const QString code = AccountCode("Cash safe");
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
TEST_P(CodeBoxesTest, AnItemCodeTypedIntoAReportFilterIsTheReportsItem)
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

INSTANTIATE_TEST_SUITE_P(Languages, CodeBoxesTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
