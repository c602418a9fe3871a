// The safe and bank account reports on the shared fixture company: the statements' rows and
// footers against the company's hand totals, and the vouchers of the posted day once each.

#include <QSet>
#include <gtest/gtest.h>

#include <vector>

#include "SafeRepTest.h"
#include "appcore/AppBaseHelper.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/CompanyDb.h"
#include "fixture/CompanyWinTest.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include "safes/forms/FrmSafeReps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

using namespace companyfx;

// Runs the safe and bank account statements on the shared company and compares them with its
// constants. Show drives a window through its own controls: safe, then period, then the display
// button; only after that do GetData, FooterTexts and Grid1 hold the rows to check. Expected
// amounts pass through Fmt so that they compare as footer text.
class SafeRepCompanyTest : public CompanyWinTest
{
protected:
    void SetUp() override
    {
        CompanyWinTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested for here.
        if (HasFatalFailure())
            return;
        RegisterSafeRepForms();
    }
    // Shows the statement of a safe over a period (0: not limited).
    static void Show(TSafeRepWindow *F, int Safe, int From, int To)
    {
        F->CmbSafes->setCurrentIndex(F->CmbSafes->findData(Safe));
        // findData answers -1 for a safe the list does not offer, which would leave the combo with
        // nothing selected.
        ASSERT_GE(F->CmbSafes->currentIndex(), 0) << Safe;
        safereptest::SetPeriod(F, From, To);
        F->BtnDisplayReport->click();
        ASSERT_TRUE(F->GetData());
    }
    static QString Fmt(double Value) { return MoneyFmt(Money::fromDouble(Value)); }
};

TEST_F(SafeRepCompanyTest, TheStatementsMatchTheHandTotals)
{
    auto *f = Open<TSaf_FrmRepSafeStatement>();
    const struct {
        const char *What;
        // Rows includes the opening row, hence Safe1Rows + 1; -1 leaves the count unchecked.
        int Safe, From, To, Rows;
        double Debit, Credit, Balance;
    } cases[] = {
        {"safe 1, the whole year", Safe1, 0, 0, Safe1Rows + 1, Safe1In, Safe1Out, Safe1Balance},
        {"safe 1, months 7 to 12", Safe1, dayOf(7, 0), YearEnd, -1, Safe1InMonths7To12, Safe1OutMonths7To12,
         Safe1Balance},
        {"safe 2", Safe2, 0, 0, 3, Safe2Balance, 0, Safe2Balance},
        {"safe 9 of branch 3", Safe9, 0, 0, 25, Safe9In, Safe9Out, Safe9Balance},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Show(f, c.Safe, c.From, c.To);
        if (c.Rows >= 0) {
            EXPECT_EQ(f->GetData()->RowCount(), c.Rows);
        }
        // The fourth text is the closing balance, so months 7 to 12 end on the same Safe1Balance
        // as the whole year. The fifth is the credit balance, zero here.
        EXPECT_EQ(f->FooterTexts(), (QStringList{"Total", Fmt(c.Debit), Fmt(c.Credit), Fmt(c.Balance), Fmt(0)}));
    }
    // The balance before months 7 to 12 opens that statement.
    Show(f, Safe1, dayOf(7, 0), YearEnd);
    // CellText takes the column first: column 2 of the first row under the header.
    EXPECT_EQ(f->Grid1->CellText(2, 1), QStringLiteral("Previous balance"));
    EXPECT_EQ(f->Grid1->CellText(7, 1), Fmt(Safe1BalanceMonth6));

    auto *b = Open<TSaf_FrmRepBankAccStatement>();
    Show(b, Bank7, 0, 0);
    EXPECT_EQ(b->FooterTexts(), (QStringList{"Total", Fmt(Bank7In), Fmt(Bank7Out), Fmt(Bank7Balance), Fmt(0)}));
}

TEST_F(SafeRepCompanyTest, ThePostedDaysVouchersAppearOnceEach)
{
    // Read straight from docs, so the expected ids do not depend on the report's own SQL.
    const QSet<qint64> expected = [&] {
        QSet<qint64> ids;
        if (auto rs = Engine->CreateRecordSet(
                QString(), QStringLiteral("SELECT DocId FROM docs WHERE MainType=5 AND IsSystem=1 AND DocDate=%1")
                               .arg(SaleDay)))
            for (qint64 r = 0; r < rs->RowCount(); ++r)
                ids.insert(rs->GetValue(r, 0).toLongLong());
        return ids;
    }();
    ASSERT_EQ(expected.size(), DayVouchers);
    // A list, because a set would hide a voucher shown twice.
    QList<qint64> shown;
    Money cash, cards;
    for (int safe : {int(Safe1), int(Safe2)}) {
        auto *f = Open<TSaf_FrmRepSafeStatement>();
        Show(f, safe, SaleDay, SaleDay);
        TAbstractRecordSet *d = f->GetData();
        const int last = d->FieldsCount() - 1;
        // Row 0 is the opening balance, which has no voucher.
        for (qint64 r = 1; r < d->RowCount(); ++r)
            if (expected.contains(d->GetValue(r, last).toLongLong()))
                shown << d->GetValue(r, last).toLongLong();
        (safe == int(Safe1) ? cash : cards) = Money::fromString(f->FooterTexts().value(1));
    }
    EXPECT_EQ(shown.size(), DayVouchers);
    EXPECT_EQ(QSet<qint64>(shown.begin(), shown.end()), expected);
    // The debit footers cover every row of the day, so another receipt in either safe would also
    // fail here.
    EXPECT_EQ(cash, Money::fromDouble(DayCash));
    EXPECT_EQ(cards, Money::fromDouble(DayCards));

    // The detailed statement of the day numbers each of safe 1's once.
    auto *s2 = Open<TSaf_FrmRepSafeStatement2>();
    Show(s2, Safe1, SaleDay, SaleDay);
    // Unlike the statement above, this one has no opening row: both rows are vouchers.
    EXPECT_EQ(s2->GetData()->RowCount(), 2);
    EXPECT_EQ(s2->FooterTexts().value(1), Fmt(DayCash));
}

} // namespace
