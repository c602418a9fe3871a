// The balances of all customers, of the customers of a sales region and of all suppliers on
// the fixture company, worked by hand: the balance before the period, the movement and the
// closing balance on their sides; the cash customer and zero balances left out on request;
// the branch filter offered only where customers are shared by the branches; a double click
// opening the party's statement for the same period; printed and exported in both languages.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "controls/ComboValues.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocHelper.h"
#include "fixture/ReportWinTest.h"
#include "reportengine/FileRenderer.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/ReportAreas.h"
#include "reports/parties/FrmRepCustStatement.h"
#include "reports/parties/FrmRepCustsTotals.h"
#include "reports/parties/FrmRepSuppStatment.h"
#include "support/PdfText.h"
#include "support/XlsxText.h"

namespace {

using namespace companyfx;

// Columns: code, previous debit, previous credit, movement debit, movement credit, balance
// debit, balance credit (credit minus debit, as the statements).
// The year: customer 101 owes S1 272 (paid at once), S2 345, S4 155 = 772 debit and pays
// S1's 272, the receipts 7800, the cheques 750 and returns R1 115 = 8937 credit: 8165
// credit. Customer 102: S3 210 paid at once, receipts 50 x 78 = 3900: 210 debit, 4110
// credit, 3900 credit. The cash customer (1): the posted day's three invoices, 100
// due and 100 paid: no balance.
const QString TotCash = QStringLiteral("1|0.00|0.00|100.00|100.00|0.00|0.00");
const QString TotC101Year = QStringLiteral("C101|0.00|0.00|772.00|8937.00|0.00|8165.00");
const QString TotC102Year = QStringLiteral("C102|0.00|0.00|210.00|4110.00|0.00|3900.00");
// Months 4..7: 101 as its statement (900 before, 500 debit, 2765 credit, 3165);
// 102: receipts of months 1..3 50 + 100 + 150 = 300 before; 200 + 250 + 300 + 350 = 1100
// and S3 210 paid at once: 210 debit, 1310 credit, 1400 credit.
const QString TotC101Months4To7 = QStringLiteral("C101|0.00|900.00|500.00|2765.00|0.00|3165.00");
const QString TotC102Months4To7 = QStringLiteral("C102|0.00|300.00|210.00|1310.00|0.00|1400.00");

class PartyTotalsTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerReportEngine();
        registerPartyReports();
    }
    // Code and the six amounts of each row.
    static QStringList Balances(TRepGridWindow *F)
    {
        QStringList rows;
        for (const QString &r : Cells(F, 0, 7)) {
            QStringList c = r.split(QLatin1Char('|'));
            c.removeAt(1);
            rows << c.join(QLatin1Char('|'));
        }
        return rows;
    }
    template <class T>
    T *Totals(int From, int To, bool NoCash = true, bool NoZero = false)
    {
        auto *f = Open<T>();
        f->chkNoCashCust->setChecked(NoCash);
        f->ChkNoZero->setChecked(NoZero);
        SetPeriod(f, From, To);
        f->BtnDisplayReport->click();
        return f;
    }
    template <class T>
    static T *TopLevel()
    {
        T *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w))
                found = t;
        return found;
    }
};

// The balances worked by hand over the year and over months 4..7; the cash customer shows
// only when asked for, and drops again with the zero balances; the footer totals the columns.
TEST_F(PartyTotalsTest, CustomersBalancesWorkedByHand)
{
    const struct {
        int From, To;
        bool NoCash, NoZero;
        QStringList Rows;
        QStringList Footer;
    } cases[] = {
        {0, 0, true, false, {TotC101Year, TotC102Year}, {"0.00", "0.00", "982.00", "13047.00", "0.00", "12065.00"}},
        {0, 0, false, false, {TotCash, TotC101Year, TotC102Year}, {"0.00", "0.00", "1082.00", "13147.00", "0.00", "12065.00"}},
        {0, 0, false, true, {TotC101Year, TotC102Year}, {"0.00", "0.00", "982.00", "13047.00", "0.00", "12065.00"}},
        {dayOf(4, 1), dayOf(7, 29), true, false, {TotC101Months4To7, TotC102Months4To7},
         {"0.00", "1200.00", "710.00", "4075.00", "0.00", "4565.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.From << " " << c.NoCash << " " << c.NoZero);
        auto *f = Totals<TSale_FrmRepCustsTransTot>(c.From, c.To, c.NoCash, c.NoZero);
        EXPECT_EQ(f->FormId(), 3068u);
        EXPECT_EQ(Balances(f), c.Rows);
        EXPECT_EQ(f->FooterTexts().mid(1), c.Footer);
        EXPECT_EQ(f->RepReadTextField(5007), c.Footer.last());
        f->close();
    }
}

// Without "FreeBranchCustomer" outside manager mode there is no branch to choose and no
// branch condition; with it, a branch's totals hold its documents only, of its customers and
// of those of every branch (101 bought S2 in branch 3 and paid nothing there), without the
// branch's own cash customer when asked.
TEST_F(PartyTotalsTest, TheBranchFilterWhereCustomersAreShared)
{
    ASSERT_TRUE(FDocHelper->SetAppSettings(QStringLiteral("FreeBranchCustomer"), QStringLiteral("0")));
    auto *f = Totals<TSale_FrmRepCustsTransTot>(0, 0);
    EXPECT_FALSE(f->PanFltrBranch->isVisibleTo(f));
    EXPECT_EQ(Balances(f), (QStringList{TotC101Year, TotC102Year}));
    EXPECT_EQ(f->RepReadTextField(10), QString());

    // A user of every branch.
    ASSERT_TRUE(FDocHelper->SetAppSettings(QStringLiteral("FreeBranchCustomer"), QStringLiteral("1")));
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *g = Open<TSale_FrmRepCustsTransTot>();
    EXPECT_TRUE(g->PanFltrBranch->isVisibleTo(g));
    EXPECT_EQ(g->CmbBranches->itemData(0).toInt(), 0);
    SetComboValue(g->CmbBranches, Branch3);
    // The salesmen follow the branch: "All", then salesman 22 of branch 3.
    ASSERT_EQ(g->CmbSalesman->count(), 2);
    EXPECT_EQ(g->CmbSalesman->itemData(1).toInt(), int(Salesman3));
    SetPeriod(g, 0, 0);
    g->BtnDisplayReport->click();
    // Branch 3 names customer 102 its cash customer (its first own customer), left out; the
    // company's cash customer has nothing in branch 3.
    const QString zero1 = QStringLiteral("1|0.00|0.00|0.00|0.00|0.00|0.00");
    const QString c101 = QStringLiteral("C101|0.00|0.00|345.00|0.00|345.00|0.00");
    EXPECT_EQ(Balances(g), (QStringList{zero1, c101}));
    g->chkNoCashCust->setChecked(false);
    g->BtnDisplayReport->click();
    EXPECT_EQ(Balances(g), (QStringList{zero1, c101, TotC102Year}));
    EXPECT_TRUE(g->RepReadTextField(10).endsWith(g->CmbBranches->currentText()));
    // No customer has salesman 22.
    g->CmbSalesman->setCurrentIndex(1);
    g->BtnDisplayReport->click();
    EXPECT_EQ(Rows(g), 0);
    EXPECT_EQ(g->FooterTexts().mid(1), QStringList(6, QStringLiteral("0.00")));
}

// A double click opens the customer's statement for the same period, whose closing balance
// is the row's; the suppliers' window opens the supplier's statement.
TEST_F(PartyTotalsTest, DoubleClickOpensTheStatementOfThePeriod)
{
    // A user of every branch: the supplier's statement offers "All" and takes it.
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Totals<TSale_FrmRepCustsTransTot>(dayOf(4, 1), dayOf(7, 29));
    DoubleClickRow(f, 0);
    auto *st = TopLevel<TSale_FrmRepCustStatment>();
    ASSERT_NE(st, nullptr);
    Forms.emplace_back(st);
    EXPECT_EQ(st->CustId, CustAll);
    EXPECT_EQ(st->Fd, dayOf(4, 1));
    EXPECT_EQ(st->Td, dayOf(7, 29));
    EXPECT_EQ(st->FooterText(2), QStringLiteral("3165.00"));

    auto *s = Totals<TPurch_FrmRepSuppsTransTot>(0, 0);
    ASSERT_EQ(Rows(s), 2);
    DoubleClickRow(s, 1);
    auto *sst = TopLevel<TPurch_FrmRepSuppStatment>();
    ASSERT_NE(sst, nullptr);
    Forms.emplace_back(sst);
    EXPECT_EQ(sst->CustId, Supplier);
    EXPECT_EQ(sst->FooterText(2), QStringLiteral("522.00"));
}

// The suppliers' balances cover every supplier type under the hidden "All"; for a user of
// every branch the supplier statement's year: 1005 - 63 - 12 x 25 - 120 = 522 credit (debit
// 828, credit 1350); a supplier of a type of its own with an opening balance of 50 only; the
// cash supplier drops with the zero balances. A user bound to branch 1 gets that branch's:
// P1, PR1 and the cheque from bank 7: 183 debit, 1005 credit, 822.
TEST_F(PartyTotalsTest, SuppliersOfEveryType)
{
    ASSERT_GE(Exec("INSERT INTO sal_custs_types (CustTypeId, CustTypeCode, CustTypeNameA, CustTypeNameL, CustMainType) "
                   "VALUES (3, '3', 'موردو الخارج', 'Foreign suppliers', 2)"), 0);
    ASSERT_GE(Exec("INSERT INTO sal_customers (CustId, CustCode, CustNameA, CustNameL, CustTypeId, CustMainType, "
                   "IsCustomer, IsSupplier, PrevFund) VALUES (104, 'S104', 'مورد خارجي', 'Foreign', 3, 2, 0, 1, 50)"), 0);
    auto *b = Totals<TPurch_FrmRepSuppsTransTot>(0, 0, true, true);
    EXPECT_EQ(Balances(b), (QStringList{"S103|0.00|0.00|183.00|1005.00|0.00|822.00", "S104|0.00|50.00|0.00|0.00|0.00|50.00"}));
    EXPECT_TRUE(b->RepReadTextField(10).endsWith(b->CmbBranches->currentText()));
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Totals<TPurch_FrmRepSuppsTransTot>(0, 0);
    EXPECT_EQ(f->FormId(), 468u);
    EXPECT_EQ(f->RepReadTextField(10), QString());
    EXPECT_EQ(f->RepReadTextField(1000), QStringLiteral("Supplier"));
    for (QWidget *w : {f->PanFltrBranch, f->PanFltrSalesman, f->PanFltrType})
        EXPECT_FALSE(w->isVisibleTo(f)) << w->objectName().toStdString();
    EXPECT_EQ(f->CmbTypes->currentIndex(), 0);
    EXPECT_EQ(f->CmbTypes->count(), 3);
    const QString s103 = QStringLiteral("S103|0.00|0.00|828.00|1350.00|0.00|522.00");
    const QString s104 = QStringLiteral("S104|0.00|50.00|0.00|0.00|0.00|50.00");
    EXPECT_EQ(Balances(f), (QStringList{"2|0.00|0.00|0.00|0.00|0.00|0.00", s103, s104}));
    f->ChkNoZero->setChecked(true);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Balances(f), (QStringList{s103, s104}));
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"0.00", "50.00", "828.00", "1350.00", "0.00", "572.00"}));
}

// The customers of a region: suppliers are no customers of it; no cash-customer filter.
TEST_F(PartyTotalsTest, CustomersOfARegion)
{
    ASSERT_GE(Exec("INSERT INTO sale_sal_regions (SalRegionId, SalRegionCode, SalRegionNameA, SalRegionNameL) VALUES "
                   "(2, '2', 'الشمال', 'North')"), 0);
    ASSERT_GE(Exec("UPDATE sal_customers SET RgnId = 2 WHERE CustId = 102"), 0);
    auto *f = Open<TSale_FrmRepCustsTotRegions>();
    EXPECT_EQ(f->FormId(), 3168u);
    EXPECT_FALSE(f->chkNoCashCust->isVisibleTo(f));
    ASSERT_EQ(f->CmbTypes->count(), 2);
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Balances(f), (QStringList{TotCash, TotC101Year}));
    f->CmbTypes->setCurrentIndex(1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Balances(f), (QStringList{TotC102Year}));
}

// Printed, the totals show the filter lines, the group captions and the totals in the
// window's language; exported to a workbook, the rows and totals are there.
TEST_F(PartyTotalsTest, PrintedAndExportedInBothLanguages)
{
    const struct {
        TLangOption Lang;
        QStringList Texts;
    } cases[] = {
        {loLatin, {"Customer", "Previous balance", "Transaction", "Balance", "Customer of all", "8165.00", "12065.00",
                   "Type : All"}},
        {loArabic, {"العميل", "الرصيد السابق", "الحركة", "الرصيد", "عميل عام", "8165.00", "12065.00", "الكل"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *f = Totals<TSale_FrmRepCustsTransTot>(0, 0);
        ASSERT_EQ(Rows(f), 2);
        const QString text = PdfText(f);
        ASSERT_FALSE(text.isEmpty());
        for (const QString &t : c.Texts)
            EXPECT_TRUE(text.contains(t) || Flat(text).contains(Flat(t))) << t.toStdString() << "\n"
                                                                           << text.toStdString();
        for (const char *word : {"Dept", "Fund", "Explain"})
            EXPECT_FALSE(text.contains(QLatin1String(word))) << word << " is no English caption";
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("totals.xlsx"));
        auto xlsx = report::CreateRender_ExcelN();
        xlsx->SetFileName(file);
        f->PrintReport(xlsx);
        ASSERT_TRUE(xlsx->LastError().isEmpty()) << xlsx->LastError().toStdString();
        const QStringList cells = testxlsx::Texts(file);
        const QString all = cells.join(QLatin1Char('|'));
        for (const QString &t : {QStringLiteral("C101"), QStringLiteral("C102"), QStringLiteral("8165.00"),
                                 QStringLiteral("3900.00")})
            EXPECT_TRUE(all.contains(t)) << t.toStdString() << "\n" << all.toStdString();
        f->close();
    }
}

// Switching the language keeps the chosen branch, salesman and type, now named in the new
// language, and the report of the last display.
TEST_F(PartyTotalsTest, LanguageSwitchKeepsTheChosenEntries)
{
    ASSERT_TRUE(FDocHelper->SetAppSettings(QStringLiteral("FreeBranchCustomer"), QStringLiteral("1")));
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmRepCustsTransTot>();
    SetComboValue(f->CmbBranches, Branch3);
    const int branch = f->CmbBranches->currentIndex();
    f->CmbSalesman->setCurrentIndex(1);
    f->CmbTypes->setCurrentIndex(1);
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    UseLanguage(loArabic);
    f->SetLang(loArabic);
    EXPECT_EQ(f->CmbBranches->currentIndex(), branch);
    EXPECT_EQ(f->CmbSalesman->currentIndex(), 1);
    EXPECT_EQ(f->CmbTypes->currentIndex(), 1);
    EXPECT_EQ(f->CmbTypes->itemText(0), QStringLiteral("الكل"));
    EXPECT_EQ(f->CmbTypes->itemText(1), QStringLiteral("عملاء عامون"));
    EXPECT_EQ(f->RepReadTextField(1001), QStringLiteral("الرصيد السابق"));
}

// Each menu entry opens its window; with the server out of reach a display shows nothing and
// zero totals, and works again once it is back.
TEST_F(PartyTotalsTest, MenuEntriesAndAStoppedServer)
{
    ExpectMenuEntriesOpen({"TSale_FrmRepCustsTransTot", "TSale_FrmRepCustsTotRegions", "TPurch_FrmRepSuppsTransTot"});
    auto *f = Totals<TSale_FrmRepCustsTransTot>(0, 0);
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    EXPECT_EQ(f->FooterText(6), QStringLiteral("0.00"));
    ServerBack();
}

} // namespace
