// The supplier statement on the fixture company: supplier 103's purchases, return and
// payments with the running balance worked by hand, the brought-forward row, the cash
// purchase left out, the closing balance's side, the window opened by another window with
// the supplier id alone, a document opened from a row, the branch list of a one-branch user,
// the printed statement in both languages, Arabic typed and the server stopped.

#include <QPushButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocHelper.h"
#include "fixture/ReportWinTest.h"
#include "foundation/dates/Gregorian.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/ReportAreas.h"
#include "reports/parties/FrmRepSuppStatment.h"
#include "support/PdfText.h"
#include "trade/PurchaseDoc.h"

namespace {

using namespace companyfx;

// Supplier 103 from dayOf(5, 1) to dayOf(7, 29), worked by hand (credit minus debit: what we
// owe). Before the period: P1 1005 on credit less the payments of days 15 of months 1..4
// (4 x 25) = 905 credit. Then the return PR1 63 -> 842, the payment of dayOf(5, 15) -> 817,
// of dayOf(6, 15) -> 792, the cash purchase P2 345 on both sides -> 792, the payment of
// dayOf(7, 15) -> 767. Movement: debit 63 + 3 x 25 + 345 = 483, credit 345.
// Columns: balance debit, balance credit, debit, credit.
const QStringList Months5To7 = {"0.00|905.00|0.00|0.00",   "0.00|842.00|63.00|0.00", "0.00|817.00|25.00|0.00",
                                "0.00|792.00|25.00|0.00",  "0.00|792.00|345.00|345.00",
                                "0.00|767.00|25.00|0.00"};

class SuppStatementTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerReportEngine();
        registerPartyReports();
        // "All" offered above the user's branch: the hand figures are the whole company's.
        ASSERT_TRUE(FDocHelper->SetAppSettings(QStringLiteral("AllowSuppAllBranchesSt"), QStringLiteral("1")));
    }
    void Choose(TPurch_FrmRepSuppStatment *F, const QString &Code)
    {
        F->EdtCustCode->setFocus();
        F->EdtCustCode->setText(Code);
        QTest::keyClick(F->EdtCustCode, Qt::Key_Return);
        F->CmbBranches->setCurrentIndex(0);
    }
    TPurch_FrmRepSuppStatment *Statement(int From, int To)
    {
        auto *f = Open<TPurch_FrmRepSuppStatment>();
        Choose(f, "S103");
        SetPeriod(f, From, To);
        f->BtnDisplayReport->click();
        return f;
    }
};

// The statement of a period: the brought-forward row (its explanation the "previous
// balance" text, its type empty), the running balance, the footer's closing balance and
// movement; unticking the cash purchases drops P2.
TEST_F(SuppStatementTest, RunningBalanceOfAPeriod)
{
    auto *f = Statement(dayOf(5, 1), dayOf(7, 29));
    EXPECT_EQ(f->FormId(), 466u);
    EXPECT_EQ(f->CustId, Supplier);
    EXPECT_EQ(Cells(f, 0, 3), Months5To7);
    EXPECT_EQ(f->CellText(4, 0), QStringLiteral("Previous balance"));
    EXPECT_EQ(f->CellText(6, 0), QString());
    EXPECT_EQ(f->CellText(7, 0), QString());
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"0.00", "767.00", "483.00", "345.00"}));
    EXPECT_EQ(f->RepReadTextField(12), QStringLiteral("767.00"));
    EXPECT_EQ(f->RepReadTextField(5001), QStringLiteral("767.00"));
    EXPECT_EQ(f->RepReadTextField(5002), QStringLiteral("483.00"));
    f->ChkShowCashSales->setChecked(false);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 5);
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"0.00", "767.00", "138.00", "0.00"}));
}

// The closing balance and printed field 12 over periods worked by hand: the whole year
// (1005 - 63 - 12 x 25 - 120 = 522 credit, debit 828, credit 1350); a period without
// movement shows the brought-forward row alone; a period before anything shows zero on both
// sides and an empty field 12; a payment before the purchase leaves the balance on the
// debit side.
TEST_F(SuppStatementTest, ClosingBalanceAndItsSide)
{
    const struct {
        int From, To, Rows;
        QStringList Footer;
        QString Field12;
    } cases[] = {
        {0, 0, 17, {"0.00", "522.00", "828.00", "1350.00"}, "522.00"},
        {dayOf(12, 16), dayOf(12, 29), 1, {"0.00", "522.00", "0.00", "0.00"}, "522.00"},
        {dayOf(1, 1), dayOf(1, 10), 1, {"0.00", "0.00", "0.00", "0.00"}, ""},
        {dayOf(1, 1), dayOf(1, 20), 2, {"25.00", "0.00", "25.00", "0.00"}, "25.00"},
    };
    auto *f = Open<TPurch_FrmRepSuppStatment>();
    Choose(f, "S103");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.From);
        SetPeriod(f, c.From, c.To);
        f->BtnDisplayReport->click();
        EXPECT_EQ(Rows(f), c.Rows);
        EXPECT_EQ(f->FooterTexts().mid(1), c.Footer);
        EXPECT_EQ(f->RepReadTextField(12), c.Field12);
    }
    // Branch 1 alone: P1, PR1 and the cheque paid from bank 7 (1005 - 63 - 120 = 822).
    f->CmbBranches->setCurrentIndex(1);
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"0.00", "822.00", "183.00", "1005.00"}));
}

// Another window opens the statement with the supplier id alone: code and name looked up,
// the first end unticked, the last ticked, shown at once; a document row opens its document
// with "S" and the supplier, the brought-forward row opens nothing.
TEST_F(SuppStatementTest, OpenedByAnotherWindowAndDocumentsOpened)
{
    ASSERT_TRUE(PurchHooks::FuncShowSupplierStatment);
    PurchHooks::FuncShowSupplierStatment(Supplier, QString(), QString(), 0, dayOf(7, 29));
    TPurch_FrmRepSuppStatment *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<TPurch_FrmRepSuppStatment *>(w))
            f = t;
    ASSERT_NE(f, nullptr);
    Forms.emplace_back(f);
    EXPECT_EQ(f->EdtCustCode->text(), QStringLiteral("S103"));
    EXPECT_EQ(f->CmbCustName->currentText(), QStringLiteral("Supplier"));
    EXPECT_FALSE(f->ChkFrom->isChecked());
    EXPECT_EQ(f->dpFromDate->GetMyDate(), TodayDayNumber());
    EXPECT_TRUE(f->ChkTo->isChecked());
    EXPECT_EQ(f->Td, dayOf(7, 29));
    // The user's branch (1) is chosen: P1 and PR1 up to dayOf(7, 29), 1005 - 63 = 942.
    EXPECT_EQ(f->FooterText(2), QStringLiteral("942.00"));
    // Rows: brought forward (opens nothing), P1, PR1.
    DoubleClickRow(f, 0);
    EXPECT_TRUE(Asked.empty());
    DoubleClickRow(f, 1);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Params, (QVariantList{QStringLiteral("S"), int(Supplier)}));
    EXPECT_EQ(Asked[0].Type, 401);
}

// Without a supplier the display does nothing; a one-branch user gets "All" over its branch
// with "AllowSuppAllBranchesSt", else the branch list disabled on its branch.
TEST_F(SuppStatementTest, NoSupplierAndTheBranchList)
{
    Env->Helper()->WorkUser().UserBranch = Branch1;
    auto *f = Open<TPurch_FrmRepSuppStatment>();
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), -1);
    ASSERT_EQ(f->CmbBranches->count(), 2);
    EXPECT_TRUE(f->CmbBranches->isEnabled());
    EXPECT_EQ(f->CmbBranches->currentIndex(), 1);
    EXPECT_EQ(f->CmbBranches->itemData(0).toInt(), 0);
    ASSERT_TRUE(FDocHelper->SetAppSettings(QStringLiteral("AllowSuppAllBranchesSt"), QStringLiteral("0")));
    auto *g = Open<TPurch_FrmRepSuppStatment>();
    ASSERT_EQ(g->CmbBranches->count(), 1);
    EXPECT_FALSE(g->CmbBranches->isEnabled());
    EXPECT_EQ(g->CmbBranches->itemData(0).toInt(), int(Branch1));
}

// The printed statement shows the supplier line, the group captions and the closing balance
// in the window's language.
TEST_F(SuppStatementTest, PrintedStatementInBothLanguages)
{
    const struct {
        TLangOption Lang;
        QStringList Texts;
    } cases[] = {
        {loLatin, {"Supplier : S103 - Supplier", "Balance", "Transactions", "Document", "767.00", "Previous balance"}},
        {loArabic, {"المورد", "S103", "مورد", "الرصيد", "الحركة", "المستند", "767.00", "رصيد سابق"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *f = Statement(dayOf(5, 1), dayOf(7, 29));
        ASSERT_EQ(Rows(f), 6);
        const QString text = testpdf::PrintedText([&](const auto &pdf) { f->PrintReport(pdf); });
        ASSERT_FALSE(text.isEmpty());
        for (const QString &t : c.Texts)
            EXPECT_TRUE(text.contains(t) || Flat(text).contains(Flat(t))) << t.toStdString() << "\n"
                                                                           << text.toStdString();
        for (const char *word : {"Dept", "Fund", "Explain"})
            EXPECT_FALSE(text.contains(QLatin1String(word))) << word << " is no English caption";
    }
}

// Arabic typed as a code (with a quote) names no supplier; with the server out of reach a
// display shows nothing and nothing breaks.
TEST_F(SuppStatementTest, ServerStoppedAndArabicTyped)
{
    auto *f = Open<TPurch_FrmRepSuppStatment>();
    Choose(f, QStringLiteral("مورد'؛"));
    EXPECT_EQ(f->CustId, 0);
    Choose(f, "S103");
    ASSERT_EQ(f->CustId, Supplier);
    ServerDown();
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    ServerBack();
}

// The menu entry opens the window, whose stored row names its class.
TEST_F(SuppStatementTest, MenuEntryOpensTheWindow)
{
    ExpectMenuEntriesOpen({"TPurch_FrmRepSuppStatment"});
}

} // namespace
