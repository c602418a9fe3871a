// The sales and purchases of chosen items on the fixture company: the items the filter
// gives, worked by hand (returns against them), the quantity total in the money format, the
// filter cancelled, no filter installed, the item's transactions opened from a row, and the
// menu entries opening their windows.

#include <QPushButton>
#include <QComboBox>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "fixture/ReportWinTest.h"
#include "foundation/ScopedHook.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/ReportAreas.h"
#include "reports/parties/FrmRepItemSales.h"
#include "stores/ItemSearch.h"
#include "stores/StoreConsts.h"

namespace {

using namespace companyfx;

class ItemSalesTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerReportEngine();
        registerPartyReports();
        Search.Install(FDoSearchForItemCond, [this](QWidget *, TStoreItemSearchParams *P) {
            *P->SearchSql = Cond;
            return !Cond.isEmpty();
        });
    }
    void TearDown() override
    {
        Search.Reset();
        ReportWinTest::TearDown();
    }
    ScopedHook<decltype(FDoSearchForItemCond)> Search;
    QString Cond = QStringLiteral("SELECT $Fields FROM stor_items AS si WHERE si.ItemId IN (211, 212)");
};

// Sales of I211 and I212 over the year, every branch: I211 2 (S1) + 3 (S2) + 1 (S4) - 1 (R1)
// = 5 at 100, VAT 15 % 75; I212 1 (S1) + 5 (S3) = 6 at 40, VAT 5 % 12 (before the additions
// spread over the lines, which bear VAT too: the VAT columns are not checked here).
// Purchases: I211 10 + 5 = 15 at 60 (900); I212 10 - 2 = 8 at 30 (240).
TEST_F(ItemSalesTest, ItemsOfTheFilterWorkedByHand)
{
    MultiBranch = true;
    auto *f = Open<TSale_FrmRepItemSales>();
    EXPECT_EQ(f->FormId(), 3061u);
    f->CmbBranches->insertItem(0, QStringLiteral("all"), 0);
    f->CmbBranches->setCurrentIndex(0);
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 0, 0), (QStringList{"I211", "I212"}));
    EXPECT_EQ(Cells(f, 3, 3), (QStringList{"5", "6"}));
    EXPECT_EQ(Cells(f, 6, 8), (QStringList{"500.00|0.00|500.00", "240.00|0.00|240.00"}));
    EXPECT_EQ(f->FooterText(1), QStringLiteral("11.00"));
    EXPECT_EQ(f->FooterText(4), QStringLiteral("740.00"));
    EXPECT_EQ(f->RepReadTextField(5003), QStringLiteral("11.00"));
    EXPECT_EQ(f->RepReadTextField(5005), QString());
    // The item's transactions for the window's period.
    QList<quint32> shown;
    ScopedHook<decltype(DoShowItemTrans)> trans(DoShowItemTrans, [&](quint32 Id, const QString &, const QString &,
                                                                     int, int, int) { shown << Id; });
    DoubleClickRow(f, 1);
    EXPECT_EQ(shown, QList<quint32>{quint32(ItemVat5)});
    // The filter cancelled: the report stays as it was, also when a language change fetches
    // its rows again (they were fetched with an empty item condition).
    Cond.clear();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 2);
    UseLanguage(loArabic);
    f->SetLang(loArabic);
    EXPECT_EQ(Cells(f, 0, 0), (QStringList{"I211", "I212"}));
    UseLanguage(loLatin);
    f->SetLang(loLatin);

    Cond = QStringLiteral("SELECT $Fields FROM stor_items AS si WHERE si.ItemId IN (211, 212)");
    auto *p = Open<TPurch_FrmRepItemPurchs>();
    EXPECT_EQ(p->FormId(), 461u);
    EXPECT_TRUE(p->CmbMan->isHidden());
    p->CmbBranches->insertItem(0, QStringLiteral("all"), 0);
    p->CmbBranches->setCurrentIndex(0);
    SetPeriod(p, 0, 0);
    p->BtnDisplayReport->click();
    EXPECT_EQ(Cells(p, 3, 3), (QStringList{"15", "8"}));
    EXPECT_EQ(p->FooterText(4), QStringLiteral("1140.00"));
}

// The VAT of each item is its lines' (the additions are charged to an account, outside the
// invoice): I211 30 + 45 + 15 - 15 = 75.00; I212 2 + 10 = 12.00 (together the sales VAT less
// the return's, 102 - 15).
// Printed in both languages with the period, the branch line and the totals; a language change
// keeps the branch and the payment chosen.
TEST_F(ItemSalesTest, VatPrintedAndALanguageSwitch)
{
    MultiBranch = true;
    const struct {
        TLangOption Lang;
        QStringList Texts;
    } cases[] = {
        {loLatin, {"Item name", "Pen", "Notebook", "740.00", "87.00", "Branch"}},
        {loArabic, {"اسم الصنف", "قلم", "دفتر", "740.00", "87.00", "الفرع"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *f = Open<TSale_FrmRepItemSales>();
        f->CmbBranches->insertItem(0, QStringLiteral("all"), 0);
        f->CmbBranches->setCurrentIndex(0);
        SetPeriod(f, 0, 0);
        f->BtnDisplayReport->click();
        EXPECT_EQ(Cells(f, 9, 9), (QStringList{"75.00", "12.00"}));
        EXPECT_EQ(f->RepReadTextField(5009), QStringLiteral("87.00"));
        const QString text = PdfText(f);
        ASSERT_FALSE(text.isEmpty());
        for (const QString &t : c.Texts)
            EXPECT_TRUE(text.contains(t) || Flat(text).contains(Flat(t))) << t.toStdString() << "\n"
                                                                           << text.toStdString();
        f->close();
    }
    UseLanguage(loLatin);
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmRepItemSales>();
    ASSERT_GE(f->CmbBranches->count(), 2);
    f->CmbBranches->setCurrentIndex(1);
    f->CmbPayment->setCurrentIndex(2);
    const QString pay = f->CmbPayment->currentText();
    UseLanguage(loArabic);
    f->SetLang(loArabic);
    EXPECT_EQ(f->CmbBranches->currentIndex(), 1);
    EXPECT_EQ(f->CmbPayment->currentIndex(), 2);
    EXPECT_NE(f->CmbPayment->currentText(), pay);
}

// Without an item filter installed the display says so; Arabic in the item condition's text
// is matched as text; with the server stopped nothing is shown.
TEST_F(ItemSalesTest, NoFilterArabicAndServerStopped)
{
    auto *f = Open<TSale_FrmRepItemSales>();
    Search.Install(FDoSearchForItemCond, nullptr);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Shown, QStringList{QStringLiteral("No FDoSearchForItems")});
    EXPECT_EQ(Rows(f), -1);
    Search.Install(FDoSearchForItemCond, [](QWidget *, TStoreItemSearchParams *P) {
        *P->SearchSql = QStringLiteral("SELECT $Fields FROM stor_items AS si WHERE si.ItemNameA LIKE '%قلم\\'%'");
        return true;
    });
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 0);
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    ServerBack();
}

// Each menu entry of these reports opens its window, whose stored row names its class.
TEST_F(ItemSalesTest, EachMenuEntryOpensItsWindow)
{
    ExpectMenuEntriesOpen({"TSale_FrmRepItemSales", "TPurch_FrmRepItemPurchs"});
}

} // namespace
