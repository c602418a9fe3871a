// The dialogs of an invoice's additions, deductions and payments, opened the way the
// invoice opens them (its module, on the working copy of the list) and driven with key and
// mouse events.

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "TradeTestDb.h"
#include "controls/AppMessage.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VStringGrid.h"
#include "documents/MoneyLists.h"
#include "documents/PaymentData.h"
#include "documents/SalesCacheLists.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/EngineMySql.h"
#include "trade/SalePurchDocList.h"
#include "trade/TradeSql.h"
#include "trade/tools/SideListForms.h"

using namespace tradetest;

namespace {

// The paper data dialog of the tests: answers at once with a cheque number and counts how
// often it was asked.
class TFakePaperDlg : public TDlgPaymentEditForm
{
public:
    int exec() override
    {
        ++Shown;
        FResult = true;
        return 1;
    }
    void SetPmData(const TPaymentData &) override {}
    void GetPmData(TPaymentData &Payment) override { Payment.SetTransactionNo(QStringLiteral("CHQ-7")); }
    static inline int Shown = 0;
};

class SideListFormsTest : public TradeDbTest
{
protected:
    void SetUp() override
    {
        TradeDbTest::SetUp();
        guitest::ensureControlsRegistered();
        Payments.Install(SalePurchHooks::DoShowDialogPayments, nullptr);
        Adds.Install(SalePurchHooks::DoShowDialogAdditions, nullptr);
        Cuts.Install(SalePurchHooks::DoShowDialogDeductions, nullptr);
        RegisterSideListForms();
        FreePaymentDataEdit();
        TFakePaperDlg::Shown = 0;
        Paper.Install(FDlgPaymentEditFormClass, [] { return new TFakePaperDlg(); });
    }
    void TearDown() override
    {
        FreePaymentDataEdit();
        TradeDbTest::TearDown();
    }
    // A sale whose items come to Total (no VAT).
    TTestSaleModule *Sale(double Total)
    {
        TTestSaleModule *m = Module(TypeSale);
        Line(m->Doc(), Item(QStringLiteral("S%1").arg(++FItems), Total), 1, Total);
        return m;
    }

    ScopedHook<std::function<bool(TDocPayments *, Money)>> Payments;
    ScopedHook<std::function<bool(TDocAdditions *, Money, Money)>> Adds;
    ScopedHook<std::function<bool(TDocDeductions *, Money, Money)>> Cuts;
    ScopedHook<std::function<TDlgPaymentEditForm *()>> Paper;
    int FItems = 0;
};

// Types a value into the grid's editor over a row's value cell and presses Enter.
void typeValue(TVStringGrid *Grid, int Col, int Row, TMyFloatEdit *Editor, const QString &Text)
{
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Grid->CellRect(Col, Row).center());
    ASSERT_EQ(Grid->CurrentRow(), Row);
    ASSERT_TRUE(Editor->isVisible());
    Editor->setFocus();
    Editor->selectAll();
    QTest::keyClick(Editor, Qt::Key_Delete);
    guitest::typeText(Editor, Text);
    QTest::keyClick(Editor, Qt::Key_Return);
    // A paper question is asked once the grid is done with its editor.
    QCoreApplication::processEvents();
}

// The window the modal action was given, as the dialog the test expects; another window
// (an unexpected message) is closed so that the test fails instead of waiting.
template <class T> T *expectModal(QWidget *W)
{
    auto *f = dynamic_cast<T *>(W);
    if (!f) {
        ADD_FAILURE() << "another window is modal: " << W->metaObject()->className();
        W->close();
    }
    return f;
}

void functionKey(QWidget *Form, int Key, bool Released)
{
    AppMessageEvent e(AppMsg::FunctionKey, Key, Released ? qint64(1) << 31 : 0);
    QCoreApplication::sendEvent(Form, &e);
}

TEST_F(SideListFormsTest, PaymentsRefuseMoreThanTheNetWhenTheSettingSaysSo)
{
    Set(QStringLiteral("SalesNoPaymentMore"), QStringLiteral("1"));
    TTestSaleModule *m = Sale(100);
    TPurchSalesData *h = m->Doc()->SalesData();
    guitest::ScriptedMsgBox box;
    bool seen = false;
    guitest::onNextModal([&](QWidget *w) {
        auto *f = expectModal<TJoin_FrmDocPayments>(w);
        if (!f)
            return;
        seen = true;
        EXPECT_EQ(f->FormId(), 3023);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Invoice payment"));
        EXPECT_EQ(f->EdTotal->text(), QStringLiteral("100.00"));
        EXPECT_EQ(f->EdtCredit->text(), QStringLiteral("100.00"));
        EXPECT_EQ(f->Grid1->CellText(TJoin_FrmDocPayments::ColPayment, 1), QStringLiteral("Cash"));
        for (int c : {TJoin_FrmDocPayments::ColCurrency, TJoin_FrmDocPayments::ColRate, TJoin_FrmDocPayments::ColLocal})
            EXPECT_FALSE(f->Grid1->Columns()->Items(c)->Visible()) << c;
        EXPECT_FALSE(f->lblMsg->isVisible());

        // 101 of 100 in cash (typed in Arabic digits): no paper details, and OK is refused.
        typeValue(f->Grid1, TJoin_FrmDocPayments::ColValue, 1, f->EdtValue, QStringLiteral("١٠١"));
        EXPECT_EQ(f->EdtPaied->text(), QStringLiteral("101.00"));
        EXPECT_EQ(f->EdtCredit->text(), QStringLiteral("-1.00"));
        EXPECT_EQ(TFakePaperDlg::Shown, 0);
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        ASSERT_EQ(box.calls.size(), 1u);
        EXPECT_EQ(box.calls[0].Msg, QStringLiteral("Paying more than the invoice value is not allowed"));
        EXPECT_TRUE(f->isVisible());

        // Exactly the net is accepted.
        typeValue(f->Grid1, TJoin_FrmDocPayments::ColValue, 1, f->EdtValue, QStringLiteral("100"));
        EXPECT_EQ(f->EdtCredit->text(), QStringLiteral("0.00"));
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        EXPECT_EQ(box.calls.size(), 1u);
    });
    EXPECT_TRUE(m->ShowEditDlgPayments());
    EXPECT_TRUE(seen);
    EXPECT_EQ(h->Paid(), M("100"));
    EXPECT_EQ(h->PaidCash(), M("100"));
}

TEST_F(SideListFormsTest, PaymentsAskPaperDetailsOfNonCashLinesAndPayAllByKey)
{
    TTestSaleModule *m = Sale(250);
    TPurchSalesData *h = m->Doc()->SalesData();
    guitest::onNextModal([&](QWidget *w) {
        auto *f = expectModal<TJoin_FrmDocPayments>(w);
        if (!f)
            return;
        const int value = TJoin_FrmDocPayments::ColValue, explain = TJoin_FrmDocPayments::ColExplain;
        // A cheque amount asks for its paper; its explanation shows the paper's number.
        typeValue(f->Grid1, value, 2, f->EdtValue, QStringLiteral("50"));
        EXPECT_EQ(TFakePaperDlg::Shown, 1);
        EXPECT_TRUE(f->Grid1->CellText(explain, 2).startsWith(QStringLiteral("CHQ-7"))) << f->Grid1->CellText(explain, 2).toStdString();
        // The explanation of the cheque opens its paper again, the cash line's none; the
        // current cell stays in the value column.
        for (int row : {1, 2}) {
            QTest::mouseClick(f->Grid1->viewport(), Qt::LeftButton, {}, f->Grid1->CellRect(explain, row).center());
            QCoreApplication::processEvents();
            EXPECT_EQ(f->Grid1->CurrentCol(), value);
        }
        EXPECT_EQ(TFakePaperDlg::Shown, 2);

        // Without the setting more than the net is accepted: a negative remainder.
        typeValue(f->Grid1, value, 1, f->EdtValue, QStringLiteral("300"));
        EXPECT_EQ(f->EdtPaied->text(), QStringLiteral("350.00"));
        EXPECT_EQ(f->EdtCredit->text(), QStringLiteral("-100.00"));

        // F5 acts when released, not while held: all in cash.
        functionKey(f, VK::F5, false);
        EXPECT_EQ(f->EdtPaied->text(), QStringLiteral("350.00"));
        functionKey(f, VK::F5 + 1, false);
        EXPECT_EQ(f->EdtPaied->text(), QStringLiteral("350.00"));
        functionKey(f, VK::F5, true);
        EXPECT_EQ(f->EdtPaied->text(), QStringLiteral("250.00"));
        EXPECT_EQ(f->EdtCredit->text(), QStringLiteral("0.00"));
        EXPECT_EQ(f->Grid1->CellText(value, 1), QStringLiteral("250.00"));
        EXPECT_EQ(f->Grid1->CellText(value, 2), QStringLiteral("0.00"));
        // F6 and its button: all by network card.
        QTest::mouseClick(f->BtnNet, Qt::LeftButton);
        EXPECT_EQ(f->Grid1->CellText(value, 1), QStringLiteral("0.00"));
        EXPECT_EQ(f->Grid1->CellText(value, 4), QStringLiteral("250.00"));
        EXPECT_EQ(f->EdtCredit->text(), QStringLiteral("0.00"));
        // F5 pressed on the value editor reaches the window through the key listener.
        ASSERT_TRUE(f->EdtValue->isVisible());
        QTest::keyClick(f->EdtValue, Qt::Key_F5);
        QCoreApplication::sendPostedEvents(f, AppMessageEvent::eventType());
        EXPECT_EQ(f->Grid1->CellText(value, 1), QStringLiteral("250.00"));
        EXPECT_EQ(f->Grid1->CellText(value, 4), QStringLiteral("0.00"));
        QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(m->ShowEditDlgPayments());
    // Cancelled: the invoice's payments are as they were.
    EXPECT_EQ(h->Paid(), Money());
    for (int i = 0; i < h->Payments()->Count(); ++i)
        EXPECT_EQ(h->Payments()->Items(i)->Value(), Money()) << i;
}

TEST_F(SideListFormsTest, AdditionsShowTheNewTotalAtOnceAndCancelLeavesTheInvoice)
{
    Helper->SetLang(loArabic);
    ScopedHook<TLangOption> arabic(WorkLang, loArabic);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_inv_adds (AddId, AddCode, AddNameA, AddNameL, ValueFlag) VALUES "
                                  "(1, 'A1', 'شحن', 'Freight', 0), (2, 'A2', 'تأمين', 'Insurance', 1)")),
              2);
    TTestSaleModule *m = Sale(200);
    TSalePurchDoc *d = m->Doc();
    TPurchSalesData *h = d->SalesData();
    ASSERT_TRUE(d->Save());
    ASSERT_FALSE(h->GetModified());

    auto edit = [&](bool Accept) {
        guitest::onNextModal([&, Accept](QWidget *w) {
            auto *f = expectModal<TJoin_FrmDocAdds>(w);
            if (!f)
                return;
            EXPECT_EQ(f->FormId(), 3010);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("إضافات الفاتورة"));
            EXPECT_EQ(f->EdtInvTotal->text(), QStringLiteral("200.000"));
            EXPECT_EQ(f->EdtTotal->text(), QStringLiteral("0.00"));
            const int value = TJoin_FrmDocAddsCuts::ColValue, calc = TJoin_FrmDocAddsCuts::ColCalc;
            EXPECT_EQ(f->Grid1->CellText(TJoin_FrmDocAddsCuts::ColCode, 1), QStringLiteral("A1"));
            EXPECT_EQ(f->Grid1->CellText(TJoin_FrmDocAddsCuts::ColName, 1), QStringLiteral("شحن"));
            EXPECT_EQ(f->Grid1->CellText(TJoin_FrmDocAddsCuts::ColType, 2), QStringLiteral("نسبة من الإجمالي"));
            // A fixed amount and a percentage of the total; the list total follows each.
            f->Grid1->setLayoutDirection(Qt::LeftToRight);
            typeValue(f->Grid1, value, 1, f->EdtValue, QStringLiteral("١٢٫٥"));
            EXPECT_EQ(f->EdtTotal->text(), QStringLiteral("12.50"));
            typeValue(f->Grid1, value, 2, f->EdtValue, QStringLiteral("5"));
            EXPECT_EQ(f->Grid1->CellText(value, 2), QStringLiteral("5.00"));
            EXPECT_EQ(f->Grid1->CellText(calc, 2), QStringLiteral("10.00"));
            EXPECT_EQ(f->EdtTotal->text(), QStringLiteral("22.50"));
            QTest::mouseClick(Accept ? f->BtnOk : f->BtnCancel, Qt::LeftButton);
        });
    };
    edit(false);
    EXPECT_FALSE(m->ShowEditDlgAdditions());
    EXPECT_EQ(h->TotalAdds(), Money());
    EXPECT_EQ(h->DocAdds()->Sum(), Money());
    EXPECT_FALSE(h->GetModified()) << "a cancelled dialog leaves the invoice as it was";
    // The dialog itself changed the lines it was given.
    EXPECT_EQ(h->DocAdds()->EditList()->Sum(), M("22.5"));

    edit(true);
    EXPECT_TRUE(m->ShowEditDlgAdditions());
    EXPECT_EQ(h->TotalAdds(), M("22.5"));
    EXPECT_TRUE(h->GetModified());
}

TEST_F(SideListFormsTest, DeductionsUseTheSameDialogAndAnEmptyListShowsOneRow)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_inv_cuts (CutId, CutCode, CutNameA, CutNameL, ValueFlag) VALUES "
                                  "(1, 'C1', 'خصم', 'Discount', 2)")),
              1);
    TTestSaleModule *m = Sale(80);
    TPurchSalesData *h = m->Doc()->SalesData();
    guitest::onNextModal([&](QWidget *w) {
        auto *f = expectModal<TJoin_FrmDocAdds>(w);
        if (!f)
            return;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Invoice deductions"));
        EXPECT_EQ(f->Grid1->CellText(TJoin_FrmDocAddsCuts::ColType, 1), QStringLiteral("Percent of the net"));
        typeValue(f->Grid1, TJoin_FrmDocAddsCuts::ColValue, 1, f->EdtValue, QStringLiteral("10"));
        EXPECT_EQ(f->EdtTotal->text(), QStringLiteral("8.00"));
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    });
    EXPECT_TRUE(m->ShowEditDlgDeductions());
    EXPECT_EQ(h->OtherDeductions(), M("8"));

    TDocDeductions empty(h);
    guitest::onNextModal([&](QWidget *w) {
        auto *f = expectModal<TJoin_FrmDocAdds>(w);
        if (!f)
            return;
        EXPECT_EQ(f->Grid1->RowCount(), 2);
        EXPECT_EQ(f->Grid1->CellText(TJoin_FrmDocAddsCuts::ColCode, 1), QString());
        EXPECT_FALSE(f->EdtValue->isVisible());
        EXPECT_EQ(f->EdtTotal->text(), QStringLiteral("0.00"));
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    });
    EXPECT_TRUE(ShowDialogDeductions(&empty, M("80"), M("72")));
}

// With the server gone the payment methods have no names, but the dialog still takes the
// amounts, asks for paper details and closes.
TEST_F(SideListFormsTest, PaymentsWorkWithoutTheServer)
{
    TEngineMySql dead;
    dead.SetServerName(QStringLiteral("127.0.0.1"));
    dead.SetPort(1);
    TDocHelper deadHelper(&dead);
    ScopedHook<TDocHelper *> helper(FDocHelper, &deadHelper);
    CacheManager().Reset();
    RegisterDocCacheLists();
    RegisterMoneyLists();
    // Registering the lists put the program's paper dialog back.
    Paper.Install(FDlgPaymentEditFormClass, [] { return new TFakePaperDlg(); });
    guitest::ScriptedMsgBox box;
    TDocPayments list(nullptr);
    list.SetCacheList(TradeCachedList(ckPayments, true));
    list.FindItemById(pmtCash, true);
    list.FindItemById(pmtCheck, true);
    guitest::onNextModal([&](QWidget *w) {
        auto *f = expectModal<TJoin_FrmDocPayments>(w);
        if (!f)
            return;
        EXPECT_EQ(f->Grid1->CellText(TJoin_FrmDocPayments::ColPayment, 1), QString());
        typeValue(f->Grid1, TJoin_FrmDocPayments::ColValue, 2, f->EdtValue, QStringLiteral("٤٠"));
        EXPECT_EQ(TFakePaperDlg::Shown, 1);
        EXPECT_EQ(f->EdtCredit->text(), QStringLiteral("20.00"));
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    });
    EXPECT_TRUE(ShowPaymentsDialog(&list, M("60")));
    EXPECT_EQ(list.Items(1)->Value(), M("40"));
    for (auto &c : box.calls)
        ADD_FAILURE() << c.Msg.toStdString();
}

// The payments dialog in both languages, kept for the documentation.
TEST_F(SideListFormsTest, PaymentsScreenshots)
{
    // The methods' Arabic names as a new company gets them.
    ASSERT_GE(Exec(QStringLiteral("UPDATE saf_pay_methods SET PmNameA=ELT(PmId, 'نقدي', 'شيك', 'تحويل بنكي', 'بطاقة') "
                                  "WHERE PmId BETWEEN 1 AND 4")),
              0);
    for (TLangOption lang : {loLatin, loArabic}) {
        Helper->SetLang(lang);
        ScopedHook<TLangOption> work(WorkLang, lang);
        guitest::LayoutDirectionScope dir(lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        TTestSaleModule *m = Sale(250);
        // Cached lists keep the names of the language they were read in.
        TradeCachedList(ckPayments)->Load();
        guitest::onNextModal([&](QWidget *w) {
            auto *f = expectModal<TJoin_FrmDocPayments>(w);
            if (!f)
                return;
            f->PayAllCash();
            EXPECT_EQ(f->Grid1->CellText(TJoin_FrmDocPayments::ColPayment, 1),
                      lang == loArabic ? QStringLiteral("نقدي") : QStringLiteral("Cash"));
            const QString path = guitest::saveScreenshot(
                f, lang == loArabic ? QStringLiteral("payments-dialog-ar") : QStringLiteral("payments-dialog-en"));
            EXPECT_FALSE(QImage(path).isNull());
            QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
        });
        m->ShowEditDlgPayments();
    }
}

} // namespace
