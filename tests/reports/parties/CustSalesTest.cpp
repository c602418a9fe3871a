// What the customers buy on the fixture company, worked by hand: one customer's invoices by
// kind and payment (a row of additions below zero drawn red), the sales per customer of a
// branch and of every branch (a double click opens the statement), the customers' cards of a
// branch; printed in both languages, Arabic typed and the server stopped.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/ComboValues.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/ReportWinTest.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/ReportAreas.h"
#include "reports/common/RepFilters.h"
#include "reports/parties/FrmRepCustSales.h"
#include "reports/parties/FrmRepCustStatement.h"

namespace {

using namespace companyfx;

// Customer 101's invoices of the year: code is left out; type id, adds, net, VAT, required,
// paid (a return below zero).
const QString RowS1 = "301|24.00|240.00|32.00|272.00|272.00";
const QString RowS2 = "301|20.00|300.00|45.00|345.00|0.00";
const QString RowS4 = "301|14.00|140.00|15.00|155.00|0.00";
const QString RowR1 = "305|0.00|-100.00|-15.00|-115.00|0.00";

class CustSalesTest : public ReportWinTest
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
    static void Choose(TCustRepWindow *F, const QString &Code)
    {
        F->EdtCustCode->setFocus();
        F->EdtCustCode->setText(Code);
        QTest::keyClick(F->EdtCustCode, Qt::Key_Return);
    }
    // The type id and the amounts of each invoice row.
    static QStringList Invoices(TRepGridWindow *F)
    {
        QStringList rows;
        TAbstractRecordSet *d = F->GetData();
        for (qint64 r = 0; d && r < d->RowCount(); ++r) {
            QStringList cells{d->GetValue(r, d->FieldsCount() - 2).toString()};
            for (int c : {6, 7, 8, 9, 10})
                cells << F->Grid1->CellText(c, int(r) + F->Grid1->FixedRows());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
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

// The invoices of customer 101 over the year by kind and payment type, the footer totals,
// the printed filter line; no customer still asks, and gets nothing.
TEST_F(CustSalesTest, OneCustomersInvoicesByKindAndPayment)
{
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmRepCustSalesTrans>();
    EXPECT_EQ(f->FormId(), 3163u);
    EXPECT_FALSE(f->PanCondBranch->isVisibleTo(f));
    EXPECT_EQ(f->CmbInvType->count(), 3);
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 0);
    EXPECT_EQ(f->CustId, 0);

    Choose(f, "C101");
    ASSERT_EQ(f->CustId, CustAll);
    const struct {
        int PayIndex, Kind;
        QStringList Rows;
        QString Req;
    } cases[] = {
        {0, 0, {RowS1, RowS2, RowS4, RowR1}, "657.00"},
        {0, 1, {RowS1, RowS2, RowS4}, "772.00"},
        {0, 2, {RowR1}, "-115.00"},
        {1, 0, {RowS1}, "272.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Req.toStdString());
        f->CmbPayment->setCurrentIndex(c.PayIndex);
        f->CmbInvType->setCurrentIndex(c.Kind);
        f->BtnDisplayReport->click();
        EXPECT_EQ(Invoices(f), c.Rows);
        // Footer cell i under column i + 3: the required amount is column 9.
        EXPECT_EQ(f->FooterText(6), c.Req);
        EXPECT_EQ(f->RepReadTextField(5009), c.Req);
        for (int code : {5000, 5003, 5014, 5999})
            EXPECT_EQ(f->RepReadTextField(code), QString()) << code;
    }
    // The payment column names the payment type; the printed lines name the customer and the
    // filters in use.
    EXPECT_EQ(f->CellText(3, 0), f->CmbPayment->itemText(1));
    EXPECT_EQ(f->RepReadTextField(10), QStringLiteral("C101 Customer of all"));
    EXPECT_EQ(f->RepReadTextField(12),
              QStringLiteral(" // ") + f->CmbPayment->itemText(1));
    f->CmbPayment->setCurrentIndex(0);
    f->CmbInvType->setCurrentIndex(0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->RepReadTextField(12), QString());
}

// A row whose additions are below zero is red and underlined from column 6; the other rows
// are drawn as they are, whatever their total; a double click opens the document alone.
TEST_F(CustSalesTest, NegativeAdditionsAreRedAndADoubleClickOpensTheDocument)
{
    const QString r1 = Scalar(QStringLiteral("SELECT DocId FROM docs WHERE DocTypeId=%1").arg(int(TypeSaleReturn)));
    // The return carries additions: shown below zero, as the return's amounts are.
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs_sales SET DocTotalAdditions = 5 WHERE DocId = %1").arg(r1)), 0);
    // Outside manager mode the user's branch (1): S1, S4 and R1.
    MultiBranch = false;
    auto *f = Open<TSale_FrmRepCustSalesTrans>();
    Choose(f, "C101");
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    ASSERT_EQ(Invoices(f), (QStringList{RowS1, RowS4, "305|-5.00|-100.00|-15.00|-115.00|0.00"}));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(f->IsNegativeRow(row), row == 2) << row;
    for (int col : {0, 5, 6, 13}) {
        QString text;
        TDrawCellAttribute attr;
        bool cancel = false;
        f->Grid1->OnDrawCell(f->Grid1, col, 3, TVGridDrawState(), text, &attr, cancel);
        EXPECT_EQ(attr.FontColor, QColor(255, 0, 0)) << col;
        EXPECT_EQ(attr.Font.underline(), col >= 6) << col;
        TDrawCellAttribute plain;
        f->Grid1->OnDrawCell(f->Grid1, col, 1, TVGridDrawState(), text, &plain, cancel);
        EXPECT_NE(plain.FontColor, QColor(255, 0, 0)) << col;
        EXPECT_FALSE(plain.Font.underline()) << col;
    }
    DoubleClickRow(f, 2);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, int(TypeSaleReturn));
    EXPECT_EQ(QString::number(Asked[0].Id), r1);
    EXPECT_TRUE(Asked[0].Params.isEmpty());
}

// The sales per customer of the year: every branch (the B window's first entry), branch 1,
// branch 3 and the credit payment type; counts total as whole numbers.
TEST_F(CustSalesTest, SalesPerCustomerOfABranchAndOfEvery)
{
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *b = Open<TSale_FrmRepCustSalesB>();
    EXPECT_EQ(b->FormId(), 3064u);
    EXPECT_EQ(b->CmbBranches->currentIndex(), 0);
    EXPECT_EQ(repfilt::ComboId(b->CmbBranches), 0);
    auto *f = Open<TSale_FrmRepCustSales>();
    EXPECT_EQ(f->FormId(), 3063u);
    EXPECT_EQ(f->CmbBranches->findData(0), -1);
    EXPECT_EQ(repfilt::ComboId(f->CmbBranches), int(Branch1));
    const struct {
        TSale_FrmRepCustSales *F;
        int Branch, PayIndex;
        QStringList Rows, Footer;
    } cases[] = {
        {b, 0, 0, {"1|3|100.00|0|0.00|100.00", "C101|3|772.00|1|115.00|657.00", "C102|1|210.00|0|0.00|210.00"},
         {"7", "1082.00", "1", "115.00", "967.00"}},
        {f, int(Branch1), 0, {"1|3|100.00|0|0.00|100.00", "C101|2|427.00|1|115.00|312.00"},
         {"5", "527.00", "1", "115.00", "412.00"}},
        {f, int(Branch3), 0, {"C101|1|345.00|0|0.00|345.00", "C102|1|210.00|0|0.00|210.00"},
         {"2", "555.00", "0", "0.00", "555.00"}},
        {b, 0, 2, {"C101|2|500.00|1|115.00|385.00"}, {"2", "500.00", "1", "115.00", "385.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Rows.join(' ').toStdString());
        SetComboValue(c.F->CmbBranches, c.Branch);
        c.F->CmbPayment->setCurrentIndex(c.PayIndex);
        SetPeriod(c.F, 0, 0);
        c.F->BtnDisplayReport->click();
        QStringList rows;
        for (const QString &r : Cells(c.F, 0, 6)) {
            QStringList cells = r.split(QLatin1Char('|'));
            cells.removeAt(1); // the name
            rows << cells.join(QLatin1Char('|'));
        }
        EXPECT_EQ(rows, c.Rows);
        EXPECT_EQ(c.F->FooterTexts().mid(1), c.Footer);
        EXPECT_EQ(c.F->RepReadTextField(5002), c.Footer[0]);
        EXPECT_EQ(c.F->RepReadTextField(5006), c.Footer[4]);
        EXPECT_EQ(c.F->BId, c.Branch);
    }
    EXPECT_TRUE(f->RepReadTextField(11).endsWith(f->CmbBranches->currentText()));
    EXPECT_TRUE(f->RepReadTextField(12).endsWith(f->CmbPayment->currentText()));

    // A user bound to branch 3 gets that branch alone, in both windows.
    Env->Helper()->WorkUser().UserBranch = Branch3;
    for (TSale_FrmRepCustSales *w :
         std::initializer_list<TSale_FrmRepCustSales *>{Open<TSale_FrmRepCustSales>(), Open<TSale_FrmRepCustSalesB>()}) {
        EXPECT_EQ(w->CmbBranches->count(), 1);
        EXPECT_EQ(repfilt::ComboId(w->CmbBranches), int(Branch3));
    }
}

// A double click on a customer opens the customer's statement for the window's period.
TEST_F(CustSalesTest, DoubleClickOpensTheStatementOfThePeriod)
{
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmRepCustSalesB>();
    SetPeriod(f, dayOf(4, 1), dayOf(7, 29));
    f->BtnDisplayReport->click();
    ASSERT_EQ(GridRows(f, 1), (QStringList{"1", "C101", "C102"}));
    DoubleClickRow(f, 1);
    auto *st = TopLevel<TSale_FrmRepCustStatment>();
    ASSERT_NE(st, nullptr);
    Forms.emplace_back(st);
    EXPECT_EQ(st->CustId, CustAll);
    EXPECT_EQ(st->Fd, dayOf(4, 1));
    EXPECT_EQ(st->Td, dayOf(7, 29));
    EXPECT_EQ(st->EdtCustCode->text(), QStringLiteral("C101"));
}

// The customers' cards: a branch lists its own customers and those of every branch; a user
// bound to a branch gets it alone.
TEST_F(CustSalesTest, CustomersCardsOfABranch)
{
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmRepCusts>();
    EXPECT_EQ(f->FormId(), 3050u);
    EXPECT_FALSE(f->ChkFrom->isVisibleTo(f));
    const struct {
        int Branch;
        QStringList Codes;
    } cases[] = {
        {0, {"1", "C101", "C102"}},
        {int(Branch1), {"1", "C101"}},
        {int(Branch3), {"1", "C101", "C102"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Branch);
        if (c.Branch)
            SetComboValue(f->CmbBranches, c.Branch);
        else
            f->CmbBranches->setCurrentIndex(-1);
        f->BtnDisplayReport->click();
        EXPECT_EQ(GridRows(f, 1), c.Codes);
    }
    SetComboValue(f->CmbBranches, int(Branch1));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 1, 2).value(1), QStringLiteral("Customer of all|0551112222"));
    Env->Helper()->WorkUser().UserBranch = Branch3;
    auto *g = Open<TSale_FrmRepCusts>();
    ASSERT_EQ(g->CmbBranches->count(), 1);
    g->BtnDisplayReport->click();
    EXPECT_EQ(g->BranchId, int(Branch3));
}

// Printed, the windows show their filter lines, captions and totals in the window's language;
// a language change keeps the chosen payment and branch.
TEST_F(CustSalesTest, PrintedInBothLanguages)
{
    Env->Helper()->WorkUser().UserBranch = 0;
    const struct {
        TLangOption Lang;
        QStringList Trans, Sales;
    } cases[] = {
        {loLatin, {"C101 Customer of all", "Adds", "Req", "657.00", "Total"}, {"Customer name", "967.00", "1082.00"}},
        {loArabic, {"C101", "عميل عام", "الإضافات", "المطلوب", "657.00"}, {"اسم العميل", "967.00", "1082.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *t = Open<TSale_FrmRepCustSalesTrans>();
        Choose(t, "C101");
        SetPeriod(t, 0, 0);
        t->BtnDisplayReport->click();
        auto *s = Open<TSale_FrmRepCustSalesB>();
        SetPeriod(s, 0, 0);
        s->BtnDisplayReport->click();
        for (const auto &[f, texts] : {std::pair<TRepGridWindow *, QStringList>{t, c.Trans}, {s, c.Sales}}) {
            const QString text = PdfText(f);
            ASSERT_FALSE(text.isEmpty());
            for (const QString &x : texts)
                EXPECT_TRUE(text.contains(x) || Flat(text).contains(Flat(x))) << x.toStdString() << "\n"
                                                                              << text.toStdString();
        }
        t->close();
        s->close();
    }
    UseLanguage(loLatin);
    auto *f = Open<TSale_FrmRepCustSales>();
    SetComboValue(f->CmbBranches, int(Branch3));
    f->CmbPayment->setCurrentIndex(2);
    const QString pay = f->CmbPayment->currentText();
    UseLanguage(loArabic);
    f->SetLang(loArabic);
    EXPECT_EQ(repfilt::ComboId(f->CmbBranches), int(Branch3));
    EXPECT_EQ(f->CmbPayment->currentIndex(), 2);
    EXPECT_NE(f->CmbPayment->currentText(), pay);
}

// Each menu entry opens its window; Arabic typed as a code names no customer and shows
// nothing; with the server out of reach a display shows nothing.
TEST_F(CustSalesTest, MenuArabicAndAStoppedServer)
{
    ExpectMenuEntriesOpen({"TSale_FrmRepCustSalesTrans", "TSale_FrmRepCustSales", "TSale_FrmRepCusts"});
    auto *t = Open<TSale_FrmRepCustSalesTrans>();
    Choose(t, QStringLiteral("عميل'؛"));
    EXPECT_EQ(t->CustId, 0);
    EXPECT_LE(Rows(t), 0);
    Choose(t, "C101");
    auto *s = Open<TSale_FrmRepCustSales>();
    auto *l = Open<TSale_FrmRepCusts>();
    ServerDown();
    for (TRepGridWindow *f : std::initializer_list<TRepGridWindow *>{t, s, l}) {
        f->BtnDisplayReport->click();
        EXPECT_LE(Rows(f), 0);
    }
    ServerBack();
}

} // namespace
