// The cost-centre statement on the shared fixture company: the rows and the footer of the
// project's two sites against the company's hand totals.

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

#include "accounts/AccCacheLists.h"
#include "accounts/RegisterAccounts.h"
#include "accounts/reports/FrmRepCost.h"
#include "appcore/AppBaseHelper.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/CompanyTotals.h"
#include "fixture/CompanyWinTest.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/forms/RepFormParts.h"

namespace {

using namespace companyfx;

// Opens the cost-centre statement on the shared company and compares what its grid, footer and
// heading show with totals worked out beforehand. SetUp builds the company through the base
// fixture and then registers the accounts module. The test opens one statement window and runs
// both sites through it, so the second case also shows that rows of the first do not linger.
// Amounts are compared as formatted text, with Fmt giving the expected side.
class CostCompanyTest : public CompanyWinTest
{
protected:
    void SetUp() override
    {
        CompanyWinTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure is tested
        // here before going on.
        if (HasFatalFailure())
            return;
        registerAccounts();
    }
    static QString Fmt(double Value) { return MoneyFmt(Money::fromDouble(Value)); }
};

TEST_F(CostCompanyTest, TheStatementOfEachSiteMatchesTheHandTotals)
{
    // A row: running balance (debit side), the movement's debit and credit, the day.
    struct Row
    {
        // Each balance is the one above plus debit minus credit: for site A 800 - 100 = 700, then
        // 700 + 150 = 850.
        double Balance, Debit, Credit;
        int Day;
    };
    const struct {
        const char *What;
        quint32 Centre;
        const char *Name;
        std::vector<Row> Rows;
        double Balance, Debit, Credit;
    } cases[] = {
        {"site A",
         CostSiteA,
         "Site A",
         {{SiteAOpening, 0, 0, CostFrom}, {800, 300, 0, EntryDay2}, {700, 0, 100, EntryDay4}, {850, 150, 0, EntryDay5}},
         SiteABalance,
         SiteADebit,
         SiteACredit},
        {"site B, its last entry after the period",
         CostSiteB,
         "Site B",
         {{SiteBOpening, 0, 0, CostFrom}, {200, 200, 0, EntryDay3}, {300, 100, 0, EntryDay5}},
         SiteBBalance,
         SiteBDebit,
         SiteBCredit},
    };
    auto *f = Open<TAcc_FrmRepCostStatement>();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        f->Period->EdtFrom->SetMyDate(CostFrom);
        f->Period->EdtTo->SetMyDate(CostTo);
        TCacheListCostCenters *centres = CostCentersList();
        ASSERT_NE(centres, nullptr);
        f->TreeItemChanged(static_cast<TCustomAccount *>(centres->ByIds(c.Centre)));
        f->BtnDisplayReport->click();
        ASSERT_NE(f->GetData(), nullptr);
        // The opening balance counts as a row of its own, dated at the start of the period, so
        // site A has four rows for three movements.
        ASSERT_EQ(f->GetData()->RowCount(), qint64(c.Rows.size()));
        for (size_t r = 0; r < c.Rows.size(); ++r) {
            SCOPED_TRACE(r);
            // Grid rows include the fixed heading rows, while the expected rows count from zero.
            const int row = int(r) + f->DetailsGrid->FixedRows();
            EXPECT_EQ(f->DetailsGrid->CellText(0, row), Fmt(c.Rows[r].Balance));
            // The credit side of the balance, zero because neither site's balance turns to credit.
            EXPECT_EQ(f->DetailsGrid->CellText(1, row), Fmt(0));
            EXPECT_EQ(f->DetailsGrid->CellText(2, row), Fmt(c.Rows[r].Debit));
            EXPECT_EQ(f->DetailsGrid->CellText(3, row), Fmt(c.Rows[r].Credit));
            EXPECT_EQ(f->DetailsGrid->CellText(6, row), DateToStr(c.Rows[r].Day));
        }
        EXPECT_EQ(f->FooterTexts(), (QStringList{Fmt(c.Balance), Fmt(0), Fmt(c.Debit), Fmt(c.Credit), QStringLiteral("Total")}));
        EXPECT_TRUE(f->RepReadTextField(10).endsWith(QString::fromLatin1(c.Name)));
    }
}

} // namespace
