// The purchase transactions, the sales totals per customer and per branch, the price
// quotations, the purchase orders and the deleted sales documents on the fixture company:
// their rows against the company's hand list, the kinds and filters, the drawing of a
// return, the party chosen by code (and a code that names no party), the documents opened
// from a row, and every menu entry of these reports opening its window.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/ComboValues.h"
#include "controls/MsgBox.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/ReportWinTest.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"
#include "reports/ReportAreas.h"
#include "reports/common/RepFilters.h"
#include "reports/sales/FrmRepOrders.h"
#include "reports/sales/FrmRepPurchsTrans.h"
#include "reports/sales/FrmRepSalesTotal.h"
#include "reports/sales/FrmRepSalesTrans.h"

namespace {

using namespace companyfx;

class SalesPurchReportsTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (!HasFatalFailure())
            registerSalesReports();
    }
    static void Display(TRepGridWindow *F)
    {
        SetPeriod(F, 0, 0);
        F->BtnDisplayReport->click();
    }
};

// Purchases P1 (credit, 900 + VAT 105) and P2 (branch 3, cash, 300 + 45), the return PR1
// below zero (60 + 3); the order PO1 is no transaction. Columns 6 to 14: total, disc., adds,
// net, VAT, due, paid, more adds, all adds. A return is red, underlined from column 6.
TEST_F(SalesPurchReportsTest, PurchaseTransactionsAndTheirKinds)
{
    MultiBranch = true;
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TPurch_FrmRepPurchsTrans>();
    EXPECT_EQ(f->FormId(), 452u);
    EXPECT_EQ(f->CmbBranches->currentIndex(), -1);
    Display(f);
    const QString p1 = "900.00|0.00|0.00|900.00|105.00|1005.00|0.00|0.00|0.00";
    const QString pr1 = "-60.00|0.00|0.00|-60.00|-3.00|-63.00|0.00|0.00|0.00";
    const QString p2 = "300.00|0.00|0.00|300.00|45.00|345.00|345.00|0.00|0.00";
    EXPECT_EQ(Cells(f, 6, 14), (QStringList{p1, pr1, p2}));
    EXPECT_EQ(f->FooterText(1), QStringLiteral("1140.00"));
    EXPECT_EQ(f->FooterText(6), QStringLiteral("1287.00"));
    EXPECT_EQ(f->RepReadTextField(5011), QStringLiteral("1287.00"));
    // Kind "Purchase Returns": the rows of effect -1 only, in red, underlined from column 6.
    f->CmbType->setCurrentIndex(2);
    f->BtnDisplayReport->click();
    EXPECT_TRUE(f->GetSql().contains(QLatin1String("ds.Effect=-1")));
    EXPECT_EQ(Cells(f, 6, 14), QStringList{pr1});
    EXPECT_TRUE(f->IsNegativeRow(0));
    for (int col : {2, 6, 14}) {
        QString text;
        TDrawCellAttribute attr;
        bool cancel = false;
        f->Grid1->OnDrawCell(f->Grid1, col, 1, TVGridDrawState(), text, &attr, cancel);
        EXPECT_EQ(attr.FontColor, QColor(255, 0, 0)) << col;
        EXPECT_EQ(attr.Font.underline(), col >= 6) << col;
    }
    EXPECT_EQ(f->RepReadTextField(14), QStringLiteral("Type : Purchase Returns"));
    DoubleClickRow(f, 0);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, int(TypePurchReturn));
    // Kind "Purchase" and branch 3: P2.
    f->CmbType->setCurrentIndex(1);
    SetComboValue(f->CmbBranches, Branch3);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 6, 14), QStringList{p2});
    EXPECT_EQ(f->RepReadTextField(10), QStringLiteral("Branch : Branch 3"));
    MultiBranch = false;
    Env->Helper()->WorkUser().UserBranch = Branch1;
    // A branch's user: the branch is fixed to the user's.
    auto *u = Open<TPurch_FrmRepPurchsTrans>();
    EXPECT_TRUE(u->PanBranch->isHidden());
    EXPECT_EQ(u->CmbBranches->count(), 1);
    Display(u);
    EXPECT_EQ(Cells(u, 6, 14), (QStringList{p1, pr1}));
}

// Sales totals per customer and payment type (returns taken off), for the user's branch
// and, in the branches variant, any branch starting with the first; payment type 0 would
// read "all". Branch 1: customer 1 cash 100 (the day's), customer 101 cash 240 (S1) and on
// credit 140 - 100 = 40 (S4, R1). Per branch: branch 1 cash 340, credit 40; branch 3 cash
// 200 (S3), credit 300 (S2).
TEST_F(SalesPurchReportsTest, SalesTotalsPerCustomerAndPerBranch)
{
    auto *f = Open<TSale_FrmRepSalesTotal>();
    EXPECT_EQ(f->CmbBranches->count(), 1);
    Display(f);
    QStringList rows = Cells(f, 2, 6);
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"Cash|100.00|0.00|0.00|100.00", "Cash|240.00|0.00|24.00|240.00",
                                 "Credit|40.00|0.00|14.00|40.00"}));
    EXPECT_EQ(f->FooterTexts(), (QStringList{"Total", "380.00", "0.00", "38.00", "380.00"}));
    EXPECT_EQ(f->RepReadTextField(5003), QStringLiteral("380.00"));
    EXPECT_EQ(f->RepReadTextField(11), QStringLiteral("Branch : Main branch"));
    f->CmbPayment->setCurrentIndex(2);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 2, 6), QStringList{"Credit|40.00|0.00|14.00|40.00"});
    EXPECT_EQ(f->RepReadTextField(12), QStringLiteral("Payment : Credit"));

    auto *b = Open<TSale_FrmRepSalesTotalB>();
    EXPECT_EQ(b->FormId(), 3055u);
    EXPECT_TRUE(b->CmbBranches->isEnabled());
    EXPECT_GE(b->CmbBranches->count(), 2);
    EXPECT_EQ(b->CmbBranches->currentIndex(), 0);
    SetComboValue(b->CmbBranches, Branch3);
    Display(b);
    rows = Cells(b, 2, 6);
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"Cash|200.00|0.00|20.00|200.00", "Credit|300.00|0.00|20.00|300.00"}));

    auto *c = Open<TSale_FrmRepSalesBranches>();
    EXPECT_EQ(c->FormId(), 3056u);
    Display(c);
    EXPECT_FALSE(c->GetSql().contains(QLatin1String("(d.BranchId=")));
    EXPECT_EQ(Cells(c, 0, 6), (QStringList{"1|Main branch|Cash|340.00|0.00|24.00|340.00",
                                           "1|Main branch|Credit|40.00|0.00|14.00|40.00",
                                           "3|Branch 3|Cash|200.00|0.00|20.00|200.00",
                                           "3|Branch 3|Credit|300.00|0.00|20.00|300.00"}));
    EXPECT_EQ(c->FooterText(1), QStringLiteral("880.00"));
    EXPECT_EQ(c->RepReadTextField(11), QStringLiteral("Payment : All payment methods"));
}

// Quotations Q1 (branch 1: 80 + VAT 4) and Q2 (branch 3: 100 + 15): a branch's user gets its
// branch's; the customer chosen by code; a code of no customer says so, clears the customer
// and shows every customer again.
TEST_F(SalesPurchReportsTest, QuotationsByCustomerAndAnUnknownCode)
{
    auto *f = Open<TSale_FrmRepSaleOrders>();
    EXPECT_EQ(f->FormId(), 3154u);
    Display(f);
    EXPECT_EQ(Cells(f, 6, 8), QStringList{"80.00|4.00|84.00"});
    EXPECT_EQ(f->FooterTexts(), (QStringList{"Total", "80.00", "4.00", "84.00"}));
    DoubleClickRow(f, 0);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, TypeQuotation);
    EXPECT_TRUE(Asked[0].Params.isEmpty());

    const QString code = Scalar(QStringLiteral("SELECT CustCode FROM sal_customers WHERE CustId=%1").arg(int(CustAll)));
    f->EdtCustCode->setFocus();
    f->EdtCustCode->setText(code);
    QTest::keyClick(f->EdtCustCode, Qt::Key_Return);
    EXPECT_EQ(f->CustId, qint64(CustAll));
    EXPECT_FALSE(f->CmbCustName->currentText().isEmpty());
    f->BtnDisplayReport->click();
    EXPECT_TRUE(f->GetSql().contains(QStringLiteral("(ds.CustId=%1)").arg(int(CustAll))));
    EXPECT_EQ(Cells(f, 6, 8), QStringList{"80.00|4.00|84.00"});

    f->EdtCustCode->setText(QStringLiteral("ZZ'9"));
    QTest::keyClick(f->EdtCustCode, Qt::Key_Return);
    EXPECT_TRUE(Shown.contains(QStringLiteral("Not found : ZZ'9"))) << Shown.join('\n').toStdString();
    EXPECT_EQ(f->CustId, 0);
    EXPECT_TRUE(f->CmbCustName->currentText().isEmpty());
    f->BtnDisplayReport->click();
    EXPECT_FALSE(f->GetSql().contains(QLatin1String("(ds.CustId=")));
    EXPECT_EQ(Rows(f), 1);
}

// The purchase order PO1 (240 + VAT 36) opens with "S" and its store.
TEST_F(SalesPurchReportsTest, PurchaseOrdersOpenWithTheirStore)
{
    auto *f = Open<TPurch_FrmRepPurchaseOrders>();
    EXPECT_EQ(f->FormId(), 440u);
    Display(f);
    EXPECT_EQ(Cells(f, 6, 8), QStringList{"240.00|36.00|276.00"});
    DoubleClickRow(f, 0);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, TypePurchOrder);
    const QString store = Scalar(QStringLiteral("SELECT StoreId FROM docs WHERE DocTypeId=%1").arg(TypePurchOrder));
    EXPECT_EQ(Asked[0].Params, (QVariantList{QStringLiteral("S"), store.toInt()}));
}

// The deleted sales documents of the user's branch and a cashier; a user bound to no branch
// has no branch and the report does not run.
TEST_F(SalesPurchReportsTest, DeletedDocumentsOfABranchAndACashier)
{
    ASSERT_EQ(Exec(QStringLiteral("UPDATE docs SET Deleted=1 WHERE DocTypeId=%1").arg(TypeSaleReturn)), 1);
    auto *f = Open<TSale_FrmRepDelDocs>();
    EXPECT_EQ(f->FormId(), 3093u);
    EXPECT_FALSE(f->CmbBranches->isEnabled());
    EXPECT_EQ(repfilt::ComboId(f->CmbBranches), int(Branch1));
    ASSERT_GE(f->CmbMen->findData(int(Cashier)), 0);
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_FALSE(f->GetData() && f->GetData()->RowCount() > 0) << "no cashier chosen";
    SetComboValue(f->CmbMen, Cashier);
    f->BtnDisplayReport->click();
    ASSERT_EQ(Rows(f), 1);
    EXPECT_EQ(f->Grid1->CellText(3, 1), QStringLiteral("115.00"));
    EXPECT_EQ(f->Grid1->CellText(0, 1), DateToStr(ReturnDay1, 0));
    DoubleClickRow(f, 0);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, TypeSaleReturn);
    EXPECT_EQ(Asked[0].Params.value(0), QVariant(QStringLiteral("S")));

    Env->Helper()->WorkUser().UserBranch = 0;
    auto *m = Open<TSale_FrmRepDelDocs>();
    EXPECT_EQ(m->CmbBranches->currentIndex(), -1);
    SetPeriod(m, 0, 0);
    m->BtnDisplayReport->click();
    EXPECT_EQ(m->GetData(), nullptr);
}

// Each menu entry of these reports opens its window, whose stored row names its class.
TEST_F(SalesPurchReportsTest, EachMenuEntryOpensItsWindow)
{
    const QStringList mine{"TSale_FrmRepSalesTrans",  "TSale_FrmRepSalesTransB",   "TPurch_FrmRepPurchsTrans",
                           "TSale_FrmRepSalesTotal",  "TSale_FrmRepSalesTotalB",   "TSale_FrmRepSalesBranches",
                           "TSale_FrmRepSaleOrders",  "TPurch_FrmRepPurchaseOrders", "TSale_FrmRepDelDocs"};
    QStringList seen;
    for (const QString &line : QString::fromUtf8(MainMenuDesign).split(QLatin1Char('\n'))) {
        const QString cls = line.section(QLatin1Char('|'), 3, 3);
        if (!mine.contains(cls))
            continue;
        seen << cls;
        SCOPED_TRACE(cls.toStdString());
        QWidget *w = Env->Helper()->ShowFormX(cls, nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        auto *f = dynamic_cast<TRepGridWindow *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(FormClassNameOf(w), cls);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=%1").arg(f->FormId())), cls);
        EXPECT_FALSE(f->windowTitle().isEmpty());
        w->close();
    }
    seen.sort();
    QStringList all = mine;
    all.sort();
    EXPECT_EQ(seen, all);
}

} // namespace

namespace {

// A language change keeps the chosen branch, payment and flag entries by their index and
// names them in the new language; the payment column follows after the next display.
TEST_F(SalesPurchReportsTest, ALanguageChangeKeepsTheChosenEntries)
{
    MultiBranch = true;
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmRepSalesTransB>();
    SetComboValue(f->CmbBranches, Branch3);
    f->CmbPayment->setCurrentIndex(1);
    SetComboValue(f->CmbFlags, Flag2);
    const int branch = f->CmbBranches->currentIndex(), flag = f->CmbFlags->currentIndex();
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    ASSERT_EQ(Rows(f), 1);
    EXPECT_EQ(f->Grid1->CellText(5, 1), QStringLiteral("Cash"));
    UseLanguage(loArabic);
    f->SetLang(loArabic);
    EXPECT_EQ(f->CmbBranches->currentIndex(), branch);
    EXPECT_EQ(f->CmbPayment->currentIndex(), 1);
    EXPECT_EQ(f->CmbFlags->currentIndex(), flag);
    EXPECT_EQ(f->CmbPayment->currentText(), QStringLiteral("نقدي"));
    EXPECT_EQ(f->CmbBranches->currentText(), QStringLiteral("فرع 3"));
    EXPECT_EQ(f->LblBranch->text(), QStringLiteral("الفرع :"));
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Grid1->CellText(5, 1), QStringLiteral("نقدي"));
    UseLanguage(loLatin);
}

// Arabic typed as a party code names no party: the message repeats it and the filter is
// cleared; with the server stopped the purchase transactions show no rows and zero totals.
TEST_F(SalesPurchReportsTest, ArabicCodeAndAStoppedServer)
{
    auto *q = Open<TSale_FrmRepSaleOrders>();
    q->EdtCustCode->setFocus();
    guitest::typeText(q->EdtCustCode, QStringLiteral("عميل'؛"));
    QTest::keyClick(q->EdtCustCode, Qt::Key_Return);
    EXPECT_TRUE(Shown.contains(QStringLiteral("Not found : عميل'؛"))) << Shown.join('\n').toStdString();
    EXPECT_EQ(q->CustId, 0);

    auto *f = Open<TPurch_FrmRepPurchsTrans>();
    SetPeriod(f, 0, 0);
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_TRUE(Rows(f) <= 0);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));
    ServerBack();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 2);
}

} // namespace
