// Stock valued at a sale price list counts an item whose list its owner left blank at what a
// sale on that list charges, the sale price: in the final accounts, the stock value report
// and the year close alike. On the demo company, its stock linked to the ledger at the second
// price: a new item given a sale price of 12 only (its list 2 blank) and the demo's coffee
// (its list 2 at 9), 5 and 3 of them bought from Al Waha; the stock is worth 5 x 12 + 3 x 9 =
// 87.00 (the blank list counted at 0 gave 27.00).

#include "DemoDayClosing.h"

#include "accounts/forms/FrmEndInterval.h"
#include "admin/company/NewCompanySetUp.h"
#include "appcore/AppConsts.h"
#include "reports/accounts/FrmRepFinal.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/StockValueForms.h"
#include "support/TestDb.h"
#include "support/YearClosers.h"

#include <QCheckBox>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace stockatlists {

using namespace demoday;

class StockAtPriceListsTest : public DemoDayClosingTest
{
protected:
    // Accounts > Final Accounts opened from the menu: the value its stages show beside the
    // account of Nature (the first tab that shows it); empty when none shows it.
    QString FinalAccountsValueOf(int Nature)
    {
        const QString name = Scalar(QStringLiteral("SELECT AccountNameL FROM acc_dalil WHERE Nature=%1").arg(Nature));
        auto *f = dynamic_cast<TAcc_FrmRepFinal *>(ClickMenu(QStringLiteral("MnuFinalRep")));
        EXPECT_NE(f, nullptr);
        QString value;
        for (int tab = 0; f && tab < f->TabControl1->count() && value.isEmpty(); ++tab) {
            f->TabControl1->setCurrentIndex(tab);
            Settle();
            for (QTreeWidget *tree : {f->R_Tree, f->L_Tree})
                for (QTreeWidgetItemIterator it(tree); *it; ++it)
                    if ((*it)->text(1) == name)
                        value = (*it)->text(0);
        }
        ExpectShown("the final accounts");
        CloseChildren();
        return value;
    }
};

TEST_P(StockAtPriceListsTest, ABlankListIsWorthTheSalePriceInTheAccountsTheReportAndTheClose)
{
    SaveOptions({{QStringLiteral("StockLinkAcc"), QStringLiteral("1")}, {QStringLiteral("StockLinkType"), QStringLiteral("3")}});
    ASSERT_GT(MakeItem(QStringLiteral("1005"), QStringLiteral("زعتر 100 جم"), QStringLiteral("Thyme 100 g"),
                       QStringLiteral("6281000010059"), 7, 12),
              0);
    ASSERT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ROUND(u.Price1), '/', ROUND(u.Price2)) FROM stor_it_units AS u INNER "
                                    "JOIN stor_items AS i ON i.ItemId=u.ItemId WHERE i.ItemCode='1005'")),
              QStringLiteral("12/0"))
        << "the new item's list 2 is left blank";
    ASSERT_NO_FATAL_FAILURE(BuyFromAlWaha({{"1005", "5"}, {"1001", "3"}}));

    // The stock value report of the main store by the second price: the new item at its sale
    // price, the coffee at its list 2.
    {
        auto *f = dynamic_cast<TStore_FrmRepStorItemsVal *>(ClickMenu(QStringLiteral("MnuRepStoreFund")));
        ASSERT_NE(f, nullptr);
        f->CmbStores->setCurrentIndex(f->CmbStores->findData(1));
        f->CmbMethod->setCurrentIndex(f->CmbMethod->findData(3));
        ASSERT_EQ(repfilt::ComboId(f->CmbMethod), 3);
        AnswerItemSearch(QStringLiteral("100"));
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ExpectShown("the stock value report");
        QStringList rows;
        for (int r = f->Grid1->FixedRows(); r < f->Grid1->RowCount(); ++r)
            if (!f->Grid1->CellText(0, r).isEmpty())
                rows << QStringList{f->Grid1->CellText(0, r), f->Grid1->CellText(3, r), f->Grid1->CellText(5, r),
                                    f->Grid1->CellText(6, r)}
                            .join(QLatin1Char('|'));
        EXPECT_EQ(rows, (QStringList{QStringLiteral("1001|3|") + MoneyFmtPrice(9) + QStringLiteral("|27.00"),
                                     QStringLiteral("1005|5|") + MoneyFmtPrice(12) + QStringLiteral("|60.00")}));
        EXPECT_EQ(f->FooterText(1), QStringLiteral("87.00"));
        CloseChildren();
    }

    // The final accounts: the goods at the end of the period.
    EXPECT_EQ(FinalAccountsValueOf(-30), QStringLiteral("87.00"));

    // The close: the new period's goods at the start open with that value (a debit), its goods
    // at the end at the same.
    ApproveTheDay(false, {"MnuPurchasesRevew"});
    PostEverything();
    ASSERT_NO_FATAL_FAILURE(CloseTheYear(QStringLiteral("listvalue")));
    const auto fund = [this](int Nature) {
        return Scalar(QStringLiteral("SELECT CAST(PrevFund AS DECIMAL(19,2)) FROM `%1`.acc_dalil WHERE Nature=%2")
                          .arg(NewPeriod, QString::number(Nature)));
    };
    EXPECT_EQ(fund(-20), QStringLiteral("-87.00"));
    EXPECT_EQ(fund(-30), QStringLiteral("87.00"));
}

INSTANTIATE_TEST_SUITE_P(English, StockAtPriceListsTest, ::testing::Values(loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &) { return std::string("English"); });

} // namespace stockatlists
