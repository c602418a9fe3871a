// The sales lines of the picked items and the customers of one item on the fixture company's
// trade (items I211 and I212):
//   S1  dayOf(2, 10)  branch 1, customer 101, cash:   2 x I211 @ 100 = 200, 1 x I212 @ 40 = 40
//   S2  dayOf(4, 10)  branch 3, customer 101, credit: 3 x I211 @ 100 = 300
//   S3  dayOf(7, 8)   branch 3, customer 102, cash:   5 x I212 @ 40 = 200
//   S4  dayOf(7, 14)  branch 1, customer 101, credit: 1 x I211 @ 100 = 100
//   R1  dayOf(7, 20)  branch 1, customer 101, credit: the return of 1 x I211 @ 100 = -100
// (the quotations move nothing): together 740; branch 1 240, on credit 300, branch 3 in cash
// 200. Customer 101 took 2 + 3 + 1 - 1 = 5 of I211 (500), 2 in cash and 3 on credit.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "SalesmenWinTest.h"
#include "appcore/AppBaseHelper.h"
#include "controls/ComboValues.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/salesmen/ItemMoveForms.h"
#include "reports/salesmen/ItemSalesForms.h"
#include "stores/ItemSearch.h"
#include "stores/forms/ItemSearchForms.h"

namespace {

using namespace companyfx;

class ItemSalesReportsTest : public SalesmenWinTest
{
protected:
    void SetUp() override
    {
        SalesmenWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerReportEngine();
        RegisterItemSearchForms();
        Search.Install(FDoSearchForItemCond, [this](QWidget *, TStoreItemSearchParams *P) {
            ++Searches;
            *P->SearchSql = Cond;
            return !Cond.isEmpty();
        });
    }
    void TearDown() override
    {
        Search.Reset();
        Env->Helper()->WorkUser().UserBranch = Branch1;
        ServerBack();
        UseLanguage(loLatin);
        SalesmenWinTest::TearDown();
    }
    TSale_FrmRepItemSalesTrans *Lines(int Branch, int Pay)
    {
        auto *f = Open<TSale_FrmRepItemSalesTrans>();
        SetComboValue(f->CmbBranches, Branch);
        f->CmbPayment->setCurrentIndex(Pay);
        SetPeriod(f, dayOf(1, 1), YearEnd);
        f->BtnDisplayReport->click();
        return f;
    }
    static void Pick(QLineEdit *Edit, const QString &Code)
    {
        Edit->setFocus();
        Edit->setText(Code);
        QTest::keyClick(Edit, Qt::Key_Return);
    }

    QString Cond = QStringLiteral("SELECT si.ItemId FROM stor_items AS si WHERE si.ItemId IN (211, 212)");
    int Searches = 0;
    ScopedHook<std::function<bool(QWidget *, TStoreItemSearchParams *)>> Search;
};

TEST_F(ItemSalesReportsTest, EverySalesLineOfThePickedItems)
{
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Lines(0, 0);
    ASSERT_EQ(Rows(f), 6);
    // Prices in the price format, amounts as money.
    const QString p100 = MoneyFmtPrice(100), p40 = MoneyFmtPrice(40);
    EXPECT_EQ(Cells(f, 3, 11), (QStringList{"I211|Pen||Piece|2|" + p100 + "|200.00|0.00|200.00",
                                            "I212|Notebook||Piece|1|" + p40 + "|40.00|0.00|40.00",
                                            "I211|Pen||Piece|3|" + p100 + "|300.00|0.00|300.00",
                                            "I212|Notebook||Piece|5|" + p40 + "|200.00|0.00|200.00",
                                            "I211|Pen||Piece|1|" + p100 + "|100.00|0.00|100.00",
                                            "I211|Pen||Piece|-1|" + p100 + "|-100.00|0.00|-100.00"}));
    EXPECT_EQ(f->CellText(0, 5), DateToStr(ReturnDay1, 0));
    EXPECT_EQ(f->CellText(1, 5), QStringLiteral("Sales return"));
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"740.00", "0.00", "740.00"}));
    EXPECT_EQ(f->RepReadTextField(5011), QStringLiteral("740.00"));
    EXPECT_EQ(f->RepReadTextField(5008), QString());
    // The branch, the payment type and both.
    struct Case
    {
        int Branch, Pay;
        QString Net;
        int Rows;
    } cases[] = {{int(Branch1), 0, "240.00", 4}, {0, 2, "300.00", 3}, {int(Branch3), 1, "200.00", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Net.toStdString());
        auto *g = Lines(c.Branch, c.Pay);
        EXPECT_EQ(Rows(g), c.Rows);
        EXPECT_EQ(g->FooterText(3), c.Net);
    }
    // A row opens its document.
    DoubleClickRow(f, 5);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, int(TypeSaleReturn));
    EXPECT_EQ(Asked[0].Id, Scalar(QStringLiteral("SELECT DocId FROM docs WHERE DocTypeId=305")).toLongLong());
    // A cancelled search leaves the rows shown.
    Cond.clear();
    f->CmbPayment->setCurrentIndex(1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 6);
    EXPECT_EQ(f->PayId, 0);
}

TEST_F(ItemSalesReportsTest, TheBranchesOfTheUserAndTheirPrintedLine)
{
    // A user of every branch starts at "All branches"; one bound to a branch has it alone.
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmRepItemSalesTrans>();
    ASSERT_GT(f->CmbBranches->count(), 2);
    EXPECT_EQ(f->CmbBranches->currentData().toInt(), 0);
    EXPECT_EQ(f->CmbPayment->currentIndex(), 0);
    Env->Helper()->WorkUser().UserBranch = Branch3;
    auto *g = Open<TSale_FrmRepItemSalesTrans>();
    ASSERT_EQ(g->CmbBranches->count(), 1);
    EXPECT_EQ(g->CmbBranches->currentData().toInt(), int(Branch3));
    SetPeriod(g, dayOf(1, 1), YearEnd);
    g->BtnDisplayReport->click();
    EXPECT_EQ(Cells(g, 3, 3), (QStringList{"I211", "I212"}));

    // Printed: the group captions over the columns, the branch and the period, the total.
    const QString pdf = PdfText(g);
    for (const QString &s : {QStringLiteral("The document"), QStringLiteral("Sales"), QStringLiteral("Notebook"),
                             QStringLiteral("Branch : ") + g->CmbBranches->currentText(), QStringLiteral("500.00")})
        EXPECT_TRUE(pdf.contains(s)) << s.toStdString() << "\n" << pdf.toStdString();
    UseLanguage(loArabic);
    auto *a = Open<TSale_FrmRepItemSalesTrans>();
    SetPeriod(a, dayOf(1, 1), YearEnd);
    a->BtnDisplayReport->click();
    const QString ar = Flat(PdfText(a));
    for (const QString &s : {QStringLiteral("المستند"), QStringLiteral("المبيعات"), QStringLiteral("دفتر"),
                             QStringLiteral("الفرع:")})
        EXPECT_TRUE(ar.contains(Flat(s))) << s.toStdString() << "\n" << ar.toStdString();
}

// Scrolling sideways stops at the first column of the document, item or sales group, and the
// group captions follow.
TEST_F(ItemSalesReportsTest, SidewaysScrollingStopsAtAGroup)
{
    auto *f = Lines(0, 0);
    const struct
    {
        int Left, Col, Group;
    } cases[] = {{4, 3, 1}, {5, 3, 1}, {7, 6, 2}, {11, 6, 2}, {2, 0, 0}, {3, 3, 1}, {1, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Left);
        f->Grid1->SetLeftCol(c.Left);
        EXPECT_EQ(f->Grid1->LeftCol(), c.Col);
        EXPECT_EQ(f->HeaderGrid->LeftCol(), c.Group);
    }
    // The caption cells are as wide as their groups.
    EXPECT_EQ(f->HeaderGrid->Columns()->Items(1)->Width(), f->SumOfGridColWidths(3, 5));
}

TEST_F(ItemSalesReportsTest, TheCustomersOfAnItem)
{
    auto *f = Open<TSale_FrmRepItemCusts>();
    SetPeriod(f, dayOf(1, 1), YearEnd);
    // No item: nothing is asked of the server.
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), -1);
    Pick(f->EdtItemCode, QStringLiteral("I211"));
    ASSERT_EQ(f->ItemId, quint32(ItemVat15));
    EXPECT_EQ(f->ItemCode, QStringLiteral("I211"));
    EXPECT_EQ(f->CmbItemName->currentText(), QStringLiteral("Pen"));
    f->BtnDisplayReport->click();
    const QString cust = Scalar(QStringLiteral("SELECT CONCAT(CustCode, '|', CustNameL) FROM sal_customers WHERE CustId=101"));
    EXPECT_EQ(Cells(f, 0, 7), QStringList{cust + "|5|Piece|" + MoneyFmtPrice(100) + "|500.00|0.00|500.00"});
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"5", "", "", "500.00", "0.00", "500.00"}));
    EXPECT_EQ(f->RepReadTextField(5005), QStringLiteral("500.00"));
    EXPECT_EQ(f->RepReadTextField(5002), QString());
    EXPECT_EQ(f->RepReadTextField(11), QStringLiteral("Item : I211  Pen"));
    // Cash only, then on credit (the return counts against).
    struct Case
    {
        int Pay;
        QString Qty, Net;
    } cases[] = {{1, "2", "200.00"}, {2, "3", "300.00"}};
    for (const Case &c : cases) {
        f->CmbPayment->setCurrentIndex(c.Pay);
        f->BtnDisplayReport->click();
        EXPECT_EQ(f->FooterText(1), c.Qty);
        EXPECT_EQ(f->FooterText(6), c.Net);
    }
    // I212: both customers, 1 + 5.
    f->CmbPayment->setCurrentIndex(0);
    Pick(f->EdtItemCode, QStringLiteral("I212"));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 2, 2), (QStringList{"1", "5"}));
    EXPECT_EQ(f->FooterText(1), QStringLiteral("6"));
    const QString pdf = PdfText(f);
    for (const QString &s : {QStringLiteral("Item : I212"), QStringLiteral("Notebook"), QStringLiteral("Customer of 3"),
                             QStringLiteral("240.00"), QStringLiteral("Total")})
        EXPECT_TRUE(pdf.contains(s)) << s.toStdString() << "\n" << pdf.toStdString();
}

// The find key in the item code opens the item search; a language change refills the lists in
// the new language and keeps what was chosen.
TEST_F(ItemSalesReportsTest, FindKeyAndALanguageChangeKeepingTheChoices)
{
    int finds = 0;
    ScopedHook<std::function<bool(QWidget *, TStoreItemSearchParams *)>> find;
    find.Install(FDoSearchForItems2, [&finds](QWidget *, TStoreItemSearchParams *) {
        ++finds;
        return false;
    });
    auto *c = Open<TSale_FrmRepItemCusts>();
    c->EdtItemCode->setFocus();
    c->DoFindBasic();
    EXPECT_EQ(finds, 1);
    c->CmbPayment->setCurrentIndex(1);

    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmRepItemSalesTrans>();
    SetComboValue(f->CmbBranches, Branch3);
    f->CmbPayment->setCurrentIndex(2);
    auto *t = Open<TSale_FrmRepItemTransTot>();
    SetComboValue(t->CmbStores, Store2);
    UseLanguage(loArabic);
    for (TRepGridWindow *w : std::initializer_list<TRepGridWindow *>{c, f, t})
        w->SetLang(loArabic);
    EXPECT_EQ(c->CmbPayment->currentText(), QStringLiteral("نقدي"));
    EXPECT_EQ(f->CmbBranches->itemText(0), QStringLiteral("كل الفروع"));
    EXPECT_EQ(f->CmbBranches->currentData().toInt(), int(Branch3));
    EXPECT_EQ(f->CmbPayment->currentIndex(), 2);
    EXPECT_EQ(f->HeaderGrid->Columns()->Items(0)->Caption(), QStringLiteral("المستند"));
    EXPECT_EQ(t->CmbStores->currentData().toInt(), int(Store2));
    EXPECT_EQ(t->HeaderGrid->Columns()->Items(1)->Caption(), QStringLiteral("سابق"));
}

TEST_F(ItemSalesReportsTest, MenuArabicAndAStoppedServer)
{
    ExpectMenuEntriesOpen({QStringLiteral("TSale_FrmRepItemSalesTrans"), QStringLiteral("TSale_FrmRepItemCusts")});

    UseLanguage(loArabic);
    auto *f = Open<TSale_FrmRepItemSalesTrans>();
    EXPECT_EQ(f->HeaderGrid->Columns()->Items(2)->Caption(), QStringLiteral("المبيعات"));
    for (QComboBox *c : {f->CmbBranches, f->CmbPayment}) {
        c->setFocus();
        guitest::typeText(c, QStringLiteral("فرع' \\%"));
    }
    SetPeriod(f, dayOf(1, 1), YearEnd);
    f->BtnDisplayReport->click();
    EXPECT_GE(Rows(f), 0);
    auto *c = Open<TSale_FrmRepItemCusts>();
    Pick(c->EdtItemCode, QStringLiteral("صنف'؛"));
    c->CmbItemName->setFocus();
    guitest::typeText(c->CmbItemName, QStringLiteral("قلم' \\%"));
    EXPECT_EQ(c->ItemId, 0u);
    c->BtnDisplayReport->click();
    EXPECT_EQ(Rows(c), -1);

    Pick(c->EdtItemCode, QStringLiteral("I211"));
    ASSERT_EQ(c->ItemId, quint32(ItemVat15));
    EXPECT_EQ(c->CmbItemName->currentText(), QStringLiteral("قلم"));
    SetPeriod(c, dayOf(1, 1), YearEnd);
    f->CmbBranches->setCurrentIndex(0);
    f->CmbPayment->setCurrentIndex(0);
    ServerDown();
    f->BtnDisplayReport->click();
    c->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    EXPECT_LE(Rows(c), 0);
    EXPECT_EQ(f->FooterText(3), QStringLiteral("0.00"));
    ServerBack();
    f->BtnDisplayReport->click();
    c->BtnDisplayReport->click();
    EXPECT_GT(Rows(f), 0);
    EXPECT_EQ(Rows(c), 1);
    // Printed in Arabic: the item line with the item's Arabic name.
    const QString ar = Flat(PdfText(c));
    for (const QString &s : {QStringLiteral("الصنف"), QStringLiteral("I211"), QStringLiteral("قلم"), QStringLiteral("500.00")})
        EXPECT_TRUE(ar.contains(Flat(s))) << s.toStdString() << "\n" << ar.toStdString();
}

} // namespace
