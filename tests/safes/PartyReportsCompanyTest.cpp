// The counter-party reports over the fixture company's year: rows and footers against the
// totals worked out by hand from its documents (fixture/CompanyTotals.h).

#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "VoucherWinTest.h"
#include "appcore/AppBaseHelper.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/CompanyDb.h"
#include "fixture/CompanyTotals.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include "safes/forms/FrmPartyReps.h"
#include "support/TestDbEngine.h"

namespace safestest {
namespace {

using companyfx::dayOf;

class PartyReportsCompanyTest : public VoucherWinTest
{
protected:
    testdb::Recipe DbRecipe() const override { return companyfx::companyRecipe(); }
    void SetUp() override
    {
        VoucherWinTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterPartyRepForms();
    }
    static void SetPeriod(TSaf_FrmRepPartyBase *F, int From, int To)
    {
        F->ChkFrom->setChecked(From > 0);
        F->Period->EdtFrom->SetDate(From);
        F->ChkTo->setChecked(To > 0);
        F->Period->EdtTo->SetDate(To);
    }
    // The amounts of the shown rows (the columns From..To joined by "|").
    static QStringList Amounts(TSaf_FrmRepPartyBase *F, int From, int To)
    {
        QStringList rows;
        TAbstractRecordSet *d = F->GetData();
        for (int r = 0; d && r < d->RowCount(); ++r) {
            QStringList cells;
            for (int c = From; c <= To; ++c)
                cells << F->Grid1->CellText(c, r + F->Grid1->FixedRows());
            rows << cells.join('|');
        }
        return rows;
    }
};

// Customer 101 in safe 1 over months 7 to 12. Before them: the monthly receipts 100 * (1 + ...
// + 6) = 2100 and the cheque of month 2, 300: 2400 received. In them: the receipts 700 to
// 1200 (5700) on day 5 and the cheque of month 7, 450, on day 20: 6150. The day's cash
// vouchers name the cash customer, not 101. Received in all 8550, nothing paid.
TEST_F(PartyReportsCompanyTest, CustomerMovementsInSafeOneOverTheSecondHalf)
{
    auto *f = Open<TSaf_FrmRepPartyTrans>();
    f->CmbSafes->setCurrentIndex(f->CmbSafes->findData(int(companyfx::Safe1)));
    f->CmbPartyType->setCurrentIndex(f->CmbPartyType->findData(int(companyfx::KindCustomer)));
    f->PartyTypeChange();
    f->EdtOwnerCode->setFocus();
    QTest::keyClicks(f->EdtOwnerCode, QStringLiteral("C101"));
    QTest::keyClick(f->EdtOwnerCode, Qt::Key_Return);
    ASSERT_EQ(f->OtherSideId, qint64(companyfx::CustAll));
    SetPeriod(f, dayOf(7, 1), companyfx::YearEnd);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Amounts(f, 5, 8),
              (QStringList{"0.00|2400.00|0.00|2400.00", "0.00|700.00|0.00|3100.00", "0.00|450.00|0.00|3550.00",
                           "0.00|800.00|0.00|4350.00", "0.00|900.00|0.00|5250.00", "0.00|1000.00|0.00|6250.00",
                           "0.00|1100.00|0.00|7350.00", "0.00|1200.00|0.00|8550.00"}));
    EXPECT_EQ(f->FooterTexts(), (QStringList{"Total", "0.00", "8550.00", "0.00", "8550.00"}));
    EXPECT_EQ(MoneyFmt(Money::fromString(QString::number(companyfx::CustAllReceived, 'f', 2))),
              f->FooterTexts().value(4));

    // Payments only: none, the opening row alone.
    f->CmbSafesOperation->setCurrentIndex(2);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Amounts(f, 5, 8), QStringList{"0.00|0.00|0.00|0.00"});
}

// Expense client 5: 40 paid from safe 1 on day 10 of every month, no opening balance. Over
// months 7 to 12 the statement opens with the six payments before them (240) and ends at
// 12 * 40 = 480 owed; the totals give the same as opening, movement and balance.
TEST_F(PartyReportsCompanyTest, ExpenseClientStatementAndTotalsOverTheSecondHalf)
{
    auto *st = Open<TSaf_FrmRepPartyStatement>();
    st->CmbSafeParty->setCurrentIndex(st->CmbSafeParty->findData(int(companyfx::Client)));
    SetPeriod(st, dayOf(7, 1), companyfx::YearEnd);
    st->BtnDisplayReport->click();
    QStringList expected{"240.00|0.00|240.00|0.00"};
    for (int m = 7; m <= 12; ++m)
        expected << QStringLiteral("40.00|0.00|%1.00|0.00").arg(240 + 40 * (m - 6));
    EXPECT_EQ(Amounts(st, 6, 9), expected);
    EXPECT_EQ(st->FooterTexts(), (QStringList{"Total", "480.00", "0.00", "480.00", "0.00"}));
    EXPECT_EQ(QString::number(companyfx::ClientPaid, 'f', 2), st->FooterTexts().value(3));

    auto *tot = Open<TSaf_FrmRepPartyTot>();
    SetPeriod(tot, dayOf(7, 1), companyfx::YearEnd);
    tot->ChkNoZero->setChecked(true);
    tot->BtnDisplayReport->click();
    ASSERT_TRUE(tot->GetData());
    EXPECT_EQ(Amounts(tot, 0, 7), QStringList{"E5|Electricity|240.00|0.00|240.00|0.00|480.00|0.00"});
    EXPECT_EQ(tot->FooterTexts(), (QStringList{"Total", "240.00", "0.00", "240.00", "0.00", "480.00", "0.00"}));
}

} // namespace
} // namespace safestest
