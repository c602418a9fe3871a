// The customer reports on the fixture company: the account statement of customer 101 (its
// monthly receipts, cheques, sales and return) with its running balance worked by hand, the
// cash sales left out, the statement grouped by personal code, a branch filter over a
// customer of every branch, the opening by another window; the statement with the opening
// balance and the customer's payments; the debt ageing of customers with invoices aged 10,
// 45 and 100 days; the printed statement with its ageing in both languages.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QGlyphRun>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTest>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/ComboValues.h"
#include "controls/MsgBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocHelper.h"
#include "fixture/ReportWinTest.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/Gregorian.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/FileRenderer.h"
#include "reportengine/PrintFonts.h"
#include "reportengine/ReportFields.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/ReportAreas.h"
#include "reports/parties/FrmRepCustStatement.h"
#include "reports/sales/SalesRepIndexes.h"
#include "support/PdfText.h"
#include "support/XlsxText.h"
#include "trade/Customer.h"

namespace {

using namespace companyfx;

// Customer 101 from dayOf(4, 1) to dayOf(7, 29), worked by hand. Before the period: the
// receipts of months 1..3 (100 + 200 + 300) and the cheque of dayOf(2, 20) (300) = 900
// credit; S1 (cash, 272.00 due and paid) nets to nothing. Then: receipt 400 -> 1300, S2
// 345 on credit -> 955, receipts 500 -> 1455, 600 -> 2055, 700 -> 2755, S4 155 -> 2600,
// the cheque CH-202 450 -> 3050 and the return R1 115 -> 3165 (both of dayOf(7, 20),
// the cheque saved first). Movement: debit 345 + 155 = 500, credit 400 + 500 + 600 +
// 700 + 450 + 115 = 2765; 900 + 2765 - 500 = 3165.
const QStringList Months4To7 = {
    "0.00|900.00|0.00|0.00",       "0.00|1300.00|0.00|400.00",  "0.00|955.00|345.00|0.00",
    "0.00|1455.00|0.00|500.00",    "0.00|2055.00|0.00|600.00",  "0.00|2755.00|0.00|700.00",
    "0.00|2600.00|155.00|0.00",    "0.00|3050.00|0.00|450.00",  "0.00|3165.00|0.00|115.00"};
// The whole year: debit 272 + 345 + 155 = 772.00; credit the receipts 7800 + 750, S1's
// payment 272 and R1 115 = 8937.00; closing 8165.00 credit. Rows: opening, 12 receipts,
// 2 cheques, S1, S2, S4, R1.
constexpr int YearRows = 19;

class CustStatementTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerReportEngine();
        registerPartyReports();
        Opens.Install(OpenDocumentFunc2, [this](int Type, const QVariantList &Params, qint64 Id) {
            Asked.push_back({Type, Params, Id});
            return true;
        });
        Messages.Install(MsgBoxHookSlot(), [this](const QString &Text, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                  TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Text;
            return msbOk;
        });
    }
    void TearDown() override
    {
        Messages.Reset();
        Opens.Reset();
        ReportWinTest::TearDown();
    }
    static QStringList Cells(TRepGridWindow *F, int From, int To)
    {
        QStringList rows;
        for (qint64 r = 0; F->GetData() && r < F->GetData()->RowCount(); ++r) {
            QStringList cells;
            for (int c = From; c <= To; ++c)
                cells << F->Grid1->CellText(c, int(r) + 1);
            rows << cells.join('|');
        }
        return rows;
    }
    // The document id (the last field) of every row.
    static QList<qint64> DocIds(TRepGridWindow *F)
    {
        QList<qint64> ids;
        TAbstractRecordSet *d = F->GetData();
        for (qint64 r = 0; d && r < d->RowCount(); ++r)
            ids << d->GetValue(r, d->FieldsCount() - 1).toLongLong();
        return ids;
    }
    void Choose(TCustRepWindow *F, const QString &Code)
    {
        F->EdtCustCode->setFocus();
        F->EdtCustCode->setText(Code);
        QTest::keyClick(F->EdtCustCode, Qt::Key_Return);
    }
    // Slices 0-30, 31-60 and 61-120 days, and customer 110 (branch 1, salesman 22 of
    // branch 3) with invoices of 100, 200 and 400 on credit aged 10, 45 and 100 days and a
    // receipt of 150: it owes 550, laid on the latest invoices: 100, 200 and 250.
    void AgedInvoices()
    {
        ASSERT_GE(Exec("INSERT INTO sal_debt_life (sliceId, SliceNameA, SliceNameL, MinPeriod, MaxPeriod) VALUES "
                       "(1, 'حتى 30', 'to 30', 0, 30), (2, '31 - 60', '31 - 60', 31, 60), "
                       "(3, '61 - 120', '61 - 120', 61, 120)"), 0);
        ASSERT_GE(Exec("INSERT INTO sal_customers (CustId, CustCode, CustNameA, CustNameL, CustTypeId, CustMainType, "
                       "BranchId, IsCustomer, SalesmanId) VALUES (110, 'C110', 'عميل متأخر', 'Late payer', 1, 1, 1, "
                       "1, 22)"), 0);
        const int today = TodayDayNumber();
        const struct { int DocId, Age; const char *Amount; } invoices[] = {
            {900001, 10, "100"}, {900002, 45, "200"}, {900003, 100, "400"}};
        for (const auto &i : invoices) {
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, "
                                          "DocEffect, DocIntegrationResult, DocCustomData) VALUES (%1, 301, 3, 'A%1', "
                                          "%2, 1, -1, '', '')").arg(QString::number(i.DocId), QString::number(today - i.Age))),
                      0);
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_sales (DocId, DocTotal, DocNet, CustomerDue, Paied, Effect, "
                                          "CustId, PayType) VALUES (%1, %2, %2, %2, 0, -1, 110, 2)")
                               .arg(QString::number(i.DocId), QString::fromLatin1(i.Amount))),
                      0);
        }
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, "
                                      "DocEffect, DocIntegrationResult, DocCustomData) VALUES (900004, 81, 8, 'R4', %1, "
                                      "1, 1, '', '')").arg(today - 5)), 0);
        ASSERT_GE(Exec("INSERT INTO docs_safes (DocId, SafeId, OtherSideType, OtherSideId, Effect, ValueL, IsSales) "
                       "VALUES (900004, 1, 1, 110, 1, 150, 0)"), 0);
    }

    struct Ask {
        int Type;
        QVariantList Params;
        qint64 Id;
    };
    std::vector<Ask> Asked;
    QStringList Shown;
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> Opens;
    ScopedHook<TMsgBox> Messages;
};

TEST_F(CustStatementTest, RunningBalancesFooterAndClosingSide)
{
    auto *f = Open<TSale_FrmRepCustStatment>();
    EXPECT_EQ(f->FormId(), 3066u);
    // Without a customer nothing is shown.
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), -1);
    Choose(f, "C101");
    ASSERT_EQ(f->CustId, qint64(CustAll));
    SetPeriod(f, dayOf(4, 1), dayOf(7, 29));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 0, 3), Months4To7);
    // The opening row: "previous balance" in the note, no type, the period's first day.
    EXPECT_EQ(f->Grid1->CellText(4, 1), QStringLiteral("Previous balance"));
    EXPECT_EQ(f->Grid1->CellText(6, 1), QString());
    // Footer: the last row's balance, then the movement of the period.
    EXPECT_EQ(f->BalanceCell(0), QStringLiteral("0.00"));
    EXPECT_EQ(f->BalanceCell(1), QStringLiteral("3165.00"));
    EXPECT_EQ(f->BalanceCell(2), QStringLiteral("500.00"));
    EXPECT_EQ(f->BalanceCell(3), QStringLiteral("2765.00"));
    EXPECT_EQ(f->RepReadTextField(5003), QStringLiteral("2765.00"));
    EXPECT_EQ(f->RepReadTextField(12), QStringLiteral("3165.00"));
    EXPECT_EQ(f->RepReadTextField(10), QStringLiteral("Customer : C101 - Customer of all"));
    // A row's document opens with "S" and its store (a voucher: its safe).
    DoubleClickRow(f, 2);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, 301);
    EXPECT_EQ(Asked[0].Params.value(0).toString(), QStringLiteral("S"));

    // The whole year closes where the customer's balance stands.
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), YearRows);
    EXPECT_EQ(f->BalanceCell(1), QStringLiteral("8165.00"));
    EXPECT_EQ(f->BalanceCell(2), QStringLiteral("772.00"));
    EXPECT_EQ(f->BalanceCell(3), QStringLiteral("8937.00"));
    // Cash sales left out: S1, the only document of payment type 1, goes.
    const qint64 s1 = Scalar("SELECT d.DocId FROM docs d JOIN docs_sales ds ON ds.DocId = d.DocId "
                             "WHERE ds.CustId = 101 AND ds.PayType = 1").toLongLong();
    ASSERT_GT(s1, 0);
    EXPECT_TRUE(DocIds(f).contains(s1));
    f->ChkShowCashSales->setChecked(false);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), YearRows - 1);
    EXPECT_FALSE(DocIds(f).contains(s1));
    EXPECT_EQ(f->BalanceCell(1), QStringLiteral("8165.00"));
}

// A zero balance prints no side; an unknown code says so and empties the report.
TEST_F(CustStatementTest, EqualBalanceCellsPrintNothingAndAnUnknownCodeEmpties)
{
    auto *f = Open<TSale_FrmRepCustStatment>();
    // The cash customer: the day's three paid invoices, each its own payment (the day's
    // vouchers are not counted again).
    Choose(f, Scalar("SELECT CustCode FROM sal_customers WHERE CustId = 1"));
    ASSERT_EQ(f->CustId, 1);
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 4);
    EXPECT_EQ(f->BalanceCell(0), QStringLiteral("0.00"));
    EXPECT_EQ(f->BalanceCell(1), QStringLiteral("0.00"));
    EXPECT_EQ(f->BalanceCell(2), QStringLiteral("100.00"));
    EXPECT_EQ(f->BalanceCell(3), QStringLiteral("100.00"));
    EXPECT_EQ(f->RepReadTextField(12), QString());
    Choose(f, QStringLiteral("NOPE"));
    EXPECT_TRUE(Shown.contains(QStringLiteral("Not found : NOPE")));
    EXPECT_EQ(f->CustId, 0);
    EXPECT_LE(Rows(f), 0);
}

// Grouped by personal code: 0 is the customer alone, 7 gathers 101 and 102 (102's receipts
// 50 x 78 = 3900 and its cash sale S3, which nets to nothing).
TEST_F(CustStatementTest, GroupedByPersonalCode)
{
    auto *f = Open<TSale_FrmRepCustStatment>();
    Choose(f, "C101");
    f->chkGrouped->setChecked(true);
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), YearRows);
    ASSERT_GE(Exec("UPDATE sal_customers SET PersonalCode = 7 WHERE CustId IN (101, 102)"), 0);
    auto *g = Open<TSale_FrmRepCustStatment>();
    Choose(g, "C101");
    g->chkGrouped->setChecked(true);
    SetPeriod(g, 0, 0);
    g->BtnDisplayReport->click();
    EXPECT_EQ(Rows(g), YearRows + 12 + 1);
    EXPECT_EQ(g->BalanceCell(1), QStringLiteral("12065.00"));
    g->chkGrouped->setChecked(false);
    g->BtnDisplayReport->click();
    EXPECT_EQ(Rows(g), YearRows);
}

// Customers shared by the branches: the branch panel shows; customer 101 (of every branch)
// has its documents under each branch: branch 1 S1, S4, R1 and the safe 1 vouchers, branch 3
// S2 alone.
TEST_F(CustStatementTest, ABranchZeroCustomerUnderEveryBranch)
{
    ASSERT_TRUE(FDocHelper->SetAppSettings(QStringLiteral("FreeBranchCustomer"), QStringLiteral("1")));
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmRepCustStatment>();
    EXPECT_FALSE(f->PanCondBranch->isHidden());
    Choose(f, "C101");
    SetPeriod(f, 0, 0);
    SetComboValue(f->CmbBranches, Branch3);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 2);
    EXPECT_EQ(f->BalanceCell(0), QStringLiteral("345.00"));
    SetComboValue(f->CmbBranches, Branch1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), YearRows - 1);
    Env->Helper()->WorkUser().UserBranch = Branch1;
    ASSERT_TRUE(FDocHelper->SetAppSettings(QStringLiteral("FreeBranchCustomer"), QStringLiteral("0")));
    auto *u = Open<TSale_FrmRepCustStatment>();
    EXPECT_TRUE(u->PanCondBranch->isHidden());
}

// Another window opens the statement with the customer id alone: code and name looked up,
// the first end unticked, the last ticked, shown at once.
TEST_F(CustStatementTest, OpenedByAnotherWindow)
{
    ASSERT_TRUE(FuncShowCustStatment);
    FuncShowCustStatment(CustAll, QString(), QString(), 0, dayOf(7, 29));
    TSale_FrmRepCustStatment *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<TSale_FrmRepCustStatment *>(w))
            f = t;
    ASSERT_NE(f, nullptr);
    Forms.emplace_back(f);
    EXPECT_EQ(f->EdtCustCode->text(), QStringLiteral("C101"));
    EXPECT_EQ(f->CmbCustName->currentText(), QStringLiteral("Customer of all"));
    EXPECT_FALSE(f->ChkFrom->isChecked());
    EXPECT_EQ(f->dpFromDate->GetMyDate(), TodayDayNumber());
    EXPECT_TRUE(f->ChkTo->isChecked());
    EXPECT_EQ(f->Td, dayOf(7, 29));
    EXPECT_EQ(f->BalanceCell(1), QStringLiteral("3165.00"));
}

// The statement with its balances: the opening balance from the rows, or, without rows, by
// its own statement (a value a statement before left on the connection is not read).
TEST_F(CustStatementTest, StatementWithOpeningBalance)
{
    auto *f = Open<TSale_FrmRepCustStatment2>();
    EXPECT_EQ(f->FormId(), 3094u);
    Choose(f, "C101");
    SetPeriod(f, dayOf(4, 1), dayOf(7, 29));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 8);
    EXPECT_EQ(f->Opening, Money::fromString("900"));
    EXPECT_EQ(f->Net, Money::fromString("2265"));
    EXPECT_EQ(f->Fund, Money::fromString("3165"));
    EXPECT_EQ(f->FooterText(1), QStringLiteral("500.00"));
    EXPECT_EQ(f->FooterText(2), QStringLiteral("2765.00"));
    EXPECT_EQ(f->RepReadTextField(5003), QStringLiteral("500.00"));
    EXPECT_TRUE(f->RepReadTextField(18).startsWith(QStringLiteral("Credit : ")));
    // A period without movement (the days after dayOf(12, 5)'s receipt up to dayOf(12, 9)):
    // the balance before it, whatever the connection holds.
    ASSERT_GE(Exec("SET @p = 12345"), 0);
    SetPeriod(f, dayOf(12, 6), dayOf(12, 9));
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    EXPECT_EQ(f->Opening, Money::fromString("8165"));
    EXPECT_EQ(f->Fund, Money::fromString("8165"));
    EXPECT_EQ(f->LblPrev->text(), QStringLiteral("8165.00 Credit"));
    // A customer who owes: 102 less its receipts is nothing; the cash customer neither.
    // Customer 110 of the aged invoices owes 550.
    AgedInvoices();
    Choose(f, "C110");
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Fund, Money::fromString("-550"));
    EXPECT_TRUE(f->RepReadTextField(18).startsWith(QStringLiteral("Debit : ")));
}

// The payments of customer 101 are the fixture's receipts; the cash customer's are the day's
// vouchers, once.
TEST_F(CustStatementTest, CustomerPayments)
{
    // A user of no branch finds the customers of every branch.
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmRepCustPayments>();
    Env->Helper()->WorkUser().UserBranch = Branch1;
    EXPECT_EQ(f->FormId(), 3099u);
    const struct { const char *Code; int Rows; const char *Total; } cases[] = {
        {"C101", 14, "8550.00"}, {"C102", 12, "3900.00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Code);
        Choose(f, QString::fromLatin1(c.Code));
        SetPeriod(f, 0, 0);
        f->BtnDisplayReport->click();
        EXPECT_EQ(Rows(f), c.Rows);
        EXPECT_EQ(f->FooterText(1), QString::fromLatin1(c.Total));
        EXPECT_EQ(f->RepReadTextField(12), QString::fromLatin1(c.Total));
    }
    Choose(f, Scalar("SELECT CustCode FROM sal_customers WHERE CustId = 1"));
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Fund, Money::fromString("100"));
}

// The ageing: three slices give twelve columns with "other"; the aged invoices land in their
// slices; a salesman chosen reaches customers of other branches; a customer of every branch
// is among each branch's.
TEST_F(CustStatementTest, DebtAgeing)
{
    {
        auto *none = Open<TSale_FrmRepDebtLife>();
        EXPECT_EQ(none->Grid1->ColCount(), 8);
    }
    AgedInvoices();
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmRepDebtLife>();
    Env->Helper()->WorkUser().UserBranch = Branch1;
    EXPECT_EQ(f->FormId(), 3088u);
    ASSERT_EQ(f->Grid1->ColCount(), 12);
    EXPECT_EQ(f->Grid1->ColsCaptions().value(11), QStringLiteral("Other"));
    SetComboValue(f->CmbBranches, Branch1);
    f->CmbBranchesClick();
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    const QStringList rows = Cells(f, 0, 11);
    const QString late = "C110|Late payer|Salesman of 3|0.00|700.00|150.00|550.00|0.00|100.00|200.00|250.00|0.00";
    EXPECT_TRUE(rows.contains(late)) << rows.join('\n').toStdString();
    EXPECT_TRUE(Cells(f, 0, 0).contains(QStringLiteral("C101")));
    // Branch 3: its customer 102 and the customer of every branch, not 110.
    SetComboValue(f->CmbBranches, Branch3);
    f->CmbBranchesClick();
    f->BtnDisplayReport->click();
    QStringList codes = Cells(f, 0, 0);
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"1", "C101", "C102"}));
    // Salesman 22 of branch 3: customer 110 of branch 1.
    SetComboValue(f->CmbMen, 22);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 0, 0), QStringList{"C110"});
    EXPECT_EQ(f->RepReadTextField(11), QStringLiteral("Salesman : Salesman of 3"));
}

// With the ageing printed: the statement's second tab, its one row, and the printed statement
// with the customer line, the group captions, the closing balance and the ageing in the
// window's language.
TEST_F(CustStatementTest, AgeingTabAndPrintedStatementInBothLanguages)
{
    AgedInvoices();
    ASSERT_TRUE(FDocHelper->SetAppSettings(QStringLiteral("CustPrintDbtLife"), QStringLiteral("1")));
    const struct {
        TLangOption Lang;
        QStringList Texts;
    } cases[] = {
        {loLatin, {"Customer : C110 - Late payer", "Balance", "Transactions", "Document", "550.00", "Previous year",
                   "61 - 120", "Other", "250.00"}},
        {loArabic, {"عميل متأخر", "الرصيد", "الحركة", "المستند", "550.00", "سنة سابقة", "أخرى", "250.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *f = Open<TSale_FrmRepCustStatment>();
        ASSERT_NE(f->pgc1, nullptr);
        EXPECT_EQ(f->pgc1->count(), 2);
        ASSERT_NE(f->GrdLife, nullptr);
        EXPECT_EQ(f->GrdLife->ColCount(), 9);
        Choose(f, "C110");
        SetPeriod(f, 0, 0);
        f->BtnDisplayReport->click();
        EXPECT_EQ(f->DebtLifeData, (QStringList{"0.00", "700.00", "150.00", "550.00", "0.00", "100.00", "200.00",
                                                "250.00", "0.00"}));
        EXPECT_EQ(f->BalanceCell(0), QStringLiteral("550.00"));
        const QString text = testpdf::PrintedText([&](const auto &pdf) { f->PrintReport(pdf); });
        ASSERT_FALSE(text.isEmpty());
        for (const QString &t : c.Texts)
            EXPECT_TRUE(text.contains(t) || Flat(text).contains(Flat(t))) << t.toStdString() << "\n"
                                                                           << text.toStdString();
    }
}

// The group captions stand on screen right above their runs of columns, each as wide as its
// run (on the statement's first tab too when the ageing is shown), in the window's language
// after a switch; the payments print theirs.
TEST_F(CustStatementTest, GroupCaptionsOverTheirColumns)
{
    using Groups = QList<QPair<int, int>>;
    auto check = [](TRepGridWindow *F, TCustomVStringGrid *Header, const Groups &Runs, const QStringList &Captions) {
        ASSERT_NE(Header, nullptr);
        EXPECT_TRUE(Header->isVisibleTo(F));
        EXPECT_EQ(Header->parentWidget(), F->Grid1->parentWidget());
        EXPECT_LE(Header->geometry().bottom(), F->Grid1->geometry().top());
        EXPECT_LE(F->Grid1->geometry().top() - Header->geometry().bottom(), 12);
        ASSERT_EQ(Header->ColCount(), Runs.size());
        for (int i = 0; i < Runs.size(); ++i) {
            EXPECT_EQ(Header->CellText(i, 0), Captions[i]) << i;
            EXPECT_EQ(Header->Columns()->Items(i)->Width(), F->SumOfGridColWidths(Runs[i].first, Runs[i].second))
                << i;
        }
    };
    const Groups statement = {{0, 1}, {2, 3}, {4, 4}, {5, 7}};
    auto *s = Open<TSale_FrmRepCustStatment>();
    auto *s2 = Open<TSale_FrmRepCustStatment2>();
    auto *p = Open<TSale_FrmRepCustPayments>();
    QApplication::processEvents();
    check(s, s->HeaderGrid, statement, {"Balance", "Transactions", "Description", "Document"});
    // The statement's money columns: debit and credit of the balance and of the movement.
    QStringList money;
    for (int c = 0; c < 4; ++c)
        money << s->Grid1->Columns()->Items(c)->Caption();
    EXPECT_EQ(money, QStringList({"Debit", "Credit", "Debit", "Credit"}));
    check(s2, s2->HeaderGrid, {{0, 2}, {3, 4}, {5, 5}}, {"Document", "Movement", "Description"});
    check(p, p->HeaderGrid, {{0, 2}, {3, 3}, {4, 4}}, {"Document", "Movement", "Description"});

    UseLanguage(loArabic);
    for (TRepGridWindow *f : std::initializer_list<TRepGridWindow *>{s, s2, p})
        f->SetLang(loArabic);
    check(s, s->HeaderGrid, statement, {"الرصيد", "الحركة", "البيان", "المستند"});
    check(p, p->HeaderGrid, {{0, 2}, {3, 3}, {4, 4}}, {"بيانات المستند", "الحركة", "البيان"});
    Choose(p, "C101");
    SetPeriod(p, 0, 0);
    p->BtnDisplayReport->click();
    const QString text = testpdf::PrintedText([&](const auto &pdf) { p->PrintReport(pdf); });
    for (const QString &t : {QStringLiteral("بيانات المستند"), QStringLiteral("البيان")})
        EXPECT_TRUE(text.contains(t) || Flat(text).contains(Flat(t))) << t.toStdString() << "\n" << text.toStdString();

    // With the ageing shown the captions move onto the statement's tab with the grid.
    UseLanguage(loLatin);
    ASSERT_TRUE(FDocHelper->SetAppSettings(QStringLiteral("CustPrintDbtLife"), QStringLiteral("1")));
    auto *a = Open<TSale_FrmRepCustStatment>();
    ASSERT_NE(a->PanRep, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(a->HeaderGrid->parentWidget(), a->PanRep);
    check(a, a->HeaderGrid, statement, {"Balance", "Transactions", "Description", "Document"});
}

// The printed statement's page header in both languages: the company's lines, the title and
// the date each stand in a box as high as their line in the face that prints them (an Arabic
// line is taller than a Latin one), inside the header's frame and section; the English
// statement's columns run left to right, the Arabic one's right to left.
TEST_F(CustStatementTest, TheHeaderTextsFitTheirBoxesAndTheColumnsRunTheLanguagesWay)
{
    // The company's name, activity and address in each language.
    ScopedHook<std::function<QString(bool, int, TLangOption)>> company(
        report::FCompanyRepFldData, [](bool Branch, int Position, TLangOption Lang) {
            const bool ar = Lang == loArabic;
            if (Branch)
                return QString();
            switch (Position) {
            case 1: return ar ? QStringLiteral("شركة النخيل للتجارة") : QStringLiteral("Al Nakheel Trading");
            case 7: return ar ? QStringLiteral("تجارة المواد الغذائية") : QStringLiteral("Foodstuff trading");
            case 2: return ar ? QStringLiteral("جدة - شارع الملك فهد") : QStringLiteral("Jeddah - King Fahd Road");
            default: return QString();
            }
        });
    for (TLangOption lang : {loArabic, loLatin}) {
        SCOPED_TRACE(int(lang));
        UseLanguage(lang);
        auto *f = Open<TSale_FrmRepCustStatment>();
        Choose(f, "C101");
        SetPeriod(f, dayOf(4, 1), dayOf(7, 29));
        f->BtnDisplayReport->click();
        const QString text = testpdf::PrintedText([&](const auto &pdf) { f->PrintReport(pdf); });
        ASSERT_FALSE(text.isEmpty());
        if (const QByteArray look = qgetenv("DUKANOR_LOOK_DIR"); !look.isEmpty()) {
            auto pdf = report::CreateRender_Pdf(false, nullptr);
            pdf->SetFileName(QString::fromLocal8Bit(look) + (lang == loArabic ? "/statement-ar.pdf" : "/statement-en.pdf"));
            f->PrintReport(pdf);
        }
        report::TVR_Section *header = f->GetRep()->GetReport()->Page()->GetHeader();
        ASSERT_NE(header, nullptr);
        double frameBottom = 0;
        QStringList seen;
        for (int i = 0; i < header->GetCount(); ++i)
            if (header->GetFields(i)->GetFieldType() == report::vrftRect)
                frameBottom = std::max(frameBottom, header->GetFields(i)->GetTop() + header->GetFields(i)->GetHeight());
        ASSERT_GT(frameBottom, 0);
        for (int i = 0; i < header->GetCount(); ++i) {
            auto *t = dynamic_cast<report::TVR_FCustomText *>(header->GetFields(i).get());
            if (!t || !QList<int>{1601, 1602, 1607, 10001, 10003}.contains(t->GetFieldCode()))
                continue;
            const QString shown = t->GetFormatedText();
            if (shown.isEmpty())
                continue;
            seen << shown;
            const report::TVR_Font font = t->GetFont();
            // Its letters drawn at the top of the box, as the header sets them, in the face
            // that prints: their ink from the box's top down.
            QFont face = report::PrintFont(font.Name);
            face.setPixelSize(int(std::lround(font.Size * 100)));
            face.setBold(font.Style & 1);
            QTextLayout layout(shown, face);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setNumColumns(int(shown.size()));
            line.setPosition(QPointF(0, 0));
            layout.endLayout();
            QRectF ink;
            for (const QGlyphRun &run : layout.glyphRuns())
                ink |= run.boundingRect();
            const double mm = 25.4 / 72 / 100;
            // (A text of Latin letters and digits keeps its box as it always was.)
            const bool arabic = std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
            if (arabic) {
                EXPECT_GE(ink.top() * mm, -0.01) << t->GetFieldCode() << " " << shown.toStdString();
                EXPECT_LE(ink.bottom() * mm, t->GetHeight() + 0.01) << t->GetFieldCode() << " " << shown.toStdString();
            }
            EXPECT_LE(t->GetTop() + t->GetHeight(), frameBottom + 0.01) << t->GetFieldCode();
            EXPECT_LE(t->GetTop() + t->GetHeight(), header->GetHeight() + 0.01) << t->GetFieldCode();
        }
        EXPECT_EQ(seen.size(), 5) << seen.join(QLatin1Char('|')).toStdString();
        // The first money column (the balance's debit) leads in the language's reading order.
        const auto *grid = f->Grid1;
        const int first = grid->Columns()->Items(0)->Position(), last = grid->Columns()->Items(7)->Position();
        EXPECT_LT(first, last);
        EXPECT_EQ(grid->layoutDirection(), lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        f->close();
    }
}

// The statement in a workbook holds what the printed statement shows, in its order: the title,
// the customer and the period, the group captions and the column captions, the rows, the
// totals and the closing balance. Its amounts and dates are numbers a sum in the workbook
// adds, each shown in the text the statement shows; the codes and the descriptions stay texts.
TEST_F(CustStatementTest, TheWorkbookHoldsAmountsAndDatesAsNumbers)
{
    auto *f = Open<TSale_FrmRepCustStatment>();
    Choose(f, "C101");
    SetPeriod(f, dayOf(4, 1), dayOf(7, 29));
    f->BtnDisplayReport->click();
    ASSERT_EQ(Rows(f), Months4To7.size());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("statement.xlsx"));
    auto xlsx = report::CreateRender_ExcelN();
    xlsx->SetFileName(file);
    f->PrintReport(xlsx);
    ASSERT_TRUE(xlsx->LastError().isEmpty()) << xlsx->LastError().toStdString();
    QHash<QString, testxlsx::TCell> cells;
    for (const testxlsx::TCell &c : testxlsx::Cells(file))
        cells.insert(c.Ref, c);
    ASSERT_FALSE(cells.isEmpty());
    // The date as a workbook shows a day number in a format of days, months and years.
    const auto shownDate = [](const QString &Format, int Day) {
        const QDate d = DayNumberToQDate(Day);
        QString text = Format;
        text.replace(QLatin1String("yyyy"), QString::number(d.year()))
            .replace(QLatin1String("yy"), QString::number(d.year() % 100).rightJustified(2, u'0'))
            .replace(QLatin1String("mm"), QString::number(d.month()).rightJustified(2, u'0'))
            .replace(QLatin1String("dd"), QString::number(d.day()).rightJustified(2, u'0'))
            .remove(QLatin1Char('\\'));
        return text;
    };
    const auto text = [&cells](const char *Ref) { return cells.value(QLatin1String(Ref)).Value; };
    EXPECT_EQ(text("A1"), QStringLiteral("Customer Statement"));
    EXPECT_EQ(text("A2"), QStringLiteral("Customer : C101 - Customer of all"));
    EXPECT_EQ(text("A3"), f->GetDateInfo(dayOf(4, 1), dayOf(7, 29)));
    // The group captions over their first columns, then a caption over every column but the
    // description's; the columns run as printed, left to right.
    const QStringList groups{"A4=Balance", "C4=Transactions", "E4=Description", "F4=Document"};
    const QStringList captions{"A5=Debit", "B5=Credit", "C5=Debit", "D5=Credit", "F5=Code", "G5=Type", "H5=Date"};
    for (const QString &c : groups + captions)
        EXPECT_EQ(cells.value(c.section(u'=', 0, 0)).Value, c.section(u'=', 1)) << c.toStdString();
    EXPECT_FALSE(cells.contains(QStringLiteral("B4")) || cells.contains(QStringLiteral("E5")));
    for (int r = 0; r < Months4To7.size(); ++r) {
        SCOPED_TRACE(r);
        const QString row = QString::number(r + 6);
        for (int c = 0; c < 4; ++c) {
            const testxlsx::TCell cell = cells.value(QLatin1Char(char('A' + c)) + row);
            EXPECT_EQ(cell.Kind, QStringLiteral("n")) << c;
            EXPECT_EQ(cell.Value, f->Grid1->CellText(c, r + 1)) << c;
            EXPECT_EQ(cell.Format, QStringLiteral("0.00")) << c;
        }
        const testxlsx::TCell date = cells.value(QStringLiteral("H") + row);
        EXPECT_EQ(date.Kind, QStringLiteral("n"));
        bool isDay = false;
        const int day = date.Value.toInt(&isDay);
        ASSERT_TRUE(isDay) << date.Value.toStdString();
        EXPECT_GE(day, dayOf(4, 1));
        EXPECT_EQ(shownDate(date.Format, day), f->Grid1->CellText(7, r + 1)) << date.Format.toStdString();
        if (r > 0) {
            EXPECT_EQ(cells.value(QStringLiteral("F") + row).Kind, QStringLiteral("s")) << "a code stays a text";
            EXPECT_EQ(cells.value(QStringLiteral("F") + row).Value, f->Grid1->CellText(5, r + 1));
        }
    }
    EXPECT_EQ(text("E6"), QStringLiteral("Previous balance"));
    // The totals under their columns, numbers as the footer shows them, then the closing
    // balance the statement prints under them.
    const QString totals = QString::number(Months4To7.size() + 6);
    for (int c = 0; c < 4; ++c) {
        const testxlsx::TCell cell = cells.value(QLatin1Char(char('A' + c)) + totals);
        EXPECT_EQ(cell.Kind, QStringLiteral("n")) << c;
        EXPECT_EQ(cell.Value, f->BalanceCell(c)) << c;
    }
    EXPECT_EQ(f->BalanceCell(1), QStringLiteral("3165.00"));
    EXPECT_EQ(f->BalanceCell(3), QStringLiteral("2765.00"));
    EXPECT_EQ(cells.value(QStringLiteral("A") + QString::number(Months4To7.size() + 7)).Value, QStringLiteral("3165.00"));
}

// A switch of language while the statement is open names its customer in the new language (in
// its field, in the printed header, and when its code is typed again) and its rows' document
// types, without "Display" pressed again.
TEST_F(CustStatementTest, ALanguageSwitchNamesTheCustomerAndTheDocumentsAnew)
{
    auto *f = Open<TSale_FrmRepCustStatment>();
    Choose(f, "C101");
    SetPeriod(f, dayOf(4, 1), dayOf(7, 29));
    f->BtnDisplayReport->click();
    ASSERT_EQ(Rows(f), Months4To7.size());
    EXPECT_EQ(f->Grid1->CellText(6, 2), QStringLiteral("Receipt voucher"));
    const struct {
        TLangOption Lang;
        const char *Name, *Receipt, *Invoice;
    } cases[] = {{loArabic, "عميل عام", "سند قبض", "فاتورة مبيعات"}, {loLatin, "Customer of all", "Receipt voucher", "Sales invoice"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        f->SetLang(c.Lang);
        const QString name = QString::fromUtf8(c.Name);
        EXPECT_EQ(f->CmbCustName->currentText(), name);
        EXPECT_EQ(f->RepReadTextField(2), name);
        EXPECT_EQ(f->Grid1->CellText(6, 2), QString::fromUtf8(c.Receipt));
        EXPECT_EQ(f->Grid1->CellText(6, 3), QString::fromUtf8(c.Invoice));
        EXPECT_EQ(Rows(f), Months4To7.size());
        const QString text = testpdf::PrintedText([&](const auto &pdf) { f->PrintReport(pdf); });
        EXPECT_TRUE(text.contains(name) || Flat(text).contains(Flat(name))) << text.toStdString();
        Choose(f, "C101");
        EXPECT_EQ(f->CmbCustName->currentText(), name);
    }
}

// The windows with the server out of reach: a display shows nothing and nothing breaks;
// Arabic typed as a code names no customer.
TEST_F(CustStatementTest, ServerStoppedAndArabicTyped)
{
    auto *f = Open<TSale_FrmRepCustStatment>();
    Choose(f, QStringLiteral("عميل'؛"));
    EXPECT_EQ(f->CustId, 0);
    Choose(f, "C101");
    auto *d = Open<TSale_FrmRepDebtLife>();
    ServerDown();
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    SetComboValue(d->CmbBranches, Branch1);
    d->BtnDisplayReport->click();
    EXPECT_LE(Rows(d), 0);
    ServerBack();
}

// An older database gets the index of a customer's documents from the start-up step.
TEST_F(CustStatementTest, TheCustomersDocumentsIndexReachesAnOlderDatabase)
{
    const QString has = QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                       "AND TABLE_NAME = 'docs_sales' AND INDEX_NAME = 'IX_docs_sales_cust_doc'");
    EXPECT_NE(Scalar(has), QStringLiteral("0"));
    ASSERT_GE(Exec("ALTER TABLE docs_sales DROP INDEX IX_docs_sales_cust_doc"), 0);
    EXPECT_EQ(Scalar(has), QStringLiteral("0"));
    TDbObject db(Engine.get());
    ASSERT_TRUE(UpgradeSalesRepIndexes(&db));
    EXPECT_EQ(Scalar(has), QStringLiteral("2"));
}

// Each menu entry of these reports opens its window, whose stored row names its class.
TEST_F(CustStatementTest, EachMenuEntryOpensItsWindow)
{
    const QStringList mine{"TSale_FrmRepCustStatment", "TSale_FrmRepCustStatment2", "TSale_FrmRepDebtLife"};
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
        EXPECT_EQ(Scalar(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=%1").arg(f->FormId())), cls);
        w->close();
    }
    seen.sort();
    QStringList all = mine;
    all.sort();
    EXPECT_EQ(seen, all);
}

} // namespace
