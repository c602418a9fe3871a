// One customer's and one supplier's transactions on the fixture company, worked by hand,
// with the kinds of transaction and the monitoring centre (cleared by the Delete key); the
// suppliers' cards; the purchases and returns per supplier with their counts and values by
// branch, payment type and monitoring centre; printed in both languages; Arabic typed and the
// server stopped.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/ComboValues.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/ReportWinTest.h"
#include "foundation/DbObject.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/ReportAreas.h"
#include "reports/common/RepFilters.h"
#include "reports/parties/FrmRepPartyTrans.h"
#include "reports/parties/FrmRepSuppLists.h"

namespace {

using namespace companyfx;

// Customer 101, months 4..7 (its statement without the opening row): receipt 400, S2 345 on
// credit, receipts 500, 600, 700, S4 155 on credit, the cheque CH-202 450 and the return
// R1 115 (same day, the cheque saved first). Debit 500, credit 2765. Columns debit|credit.
const QStringList TransMonths4To7 = {"0.00|400.00", "345.00|0.00",  "0.00|500.00", "0.00|600.00",
                                    "0.00|700.00", "155.00|0.00",  "0.00|450.00", "0.00|115.00"};

class PartyTransTest : public ReportWinTest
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
    void Choose(TCustRepWindow *F, const QString &Code)
    {
        F->EdtCustCode->setFocus();
        F->EdtCustCode->setText(Code);
        QTest::keyClick(F->EdtCustCode, Qt::Key_Return);
    }
    template <class T>
    T *Trans(const QString &Code, int From, int To)
    {
        auto *f = Open<T>();
        Choose(f, Code);
        SetPeriod(f, From, To);
        f->BtnDisplayReport->click();
        return f;
    }
};

// The customer's transactions of a period by kind: all, its invoices, its returns, its
// vouchers; the footer totals debit and credit; a document row opens its document.
TEST_F(PartyTransTest, CustomerTransactionsByKind)
{
    auto *f = Trans<TSale_FrmRepCustTrans>("C101", dayOf(4, 1), dayOf(7, 29));
    EXPECT_EQ(f->FormId(), 3121u);
    EXPECT_EQ(Cells(f, 3, 4), TransMonths4To7);
    EXPECT_EQ(f->CellText(0, 1), DateToStr(SaleDay2, 0));
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"500.00", "2765.00"}));
    EXPECT_EQ(f->RepReadTextField(5003), QStringLiteral("500.00"));
    EXPECT_EQ(f->RepReadTextField(5004), QStringLiteral("2765.00"));
    ASSERT_EQ(f->CmbTransType->count(), 4);
    const struct {
        int Kind;
        QStringList Footer;
        int Rows;
    } kinds[] = {{1, {"500.00", "0.00"}, 2}, {2, {"0.00", "115.00"}, 1}, {3, {"0.00", "2650.00"}, 5}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.Kind);
        SetComboValue(f->CmbTransType, k.Kind);
        f->BtnDisplayReport->click();
        EXPECT_EQ(Rows(f), k.Rows);
        EXPECT_EQ(f->FooterTexts().mid(1), k.Footer);
    }
    // S2 opens with "S" and its store.
    SetComboValue(f->CmbTransType, 1);
    f->BtnDisplayReport->click();
    DoubleClickRow(f, 0);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, TypeSale);
    EXPECT_EQ(Asked[0].Params, (QVariantList{QStringLiteral("S"), int(Store3)}));
}

// The monitoring centre keeps the documents of the centre (S1 of the year); the Delete key in
// its list clears it, and the next display has every transaction again.
TEST_F(PartyTransTest, MonitoringCentreClearedByDelete)
{
    auto *f = Trans<TSale_FrmRepCustTrans>("C101", 0, 0);
    EXPECT_EQ(Rows(f), 18);
    SetComboValue(f->cmbFlags, Flag1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 3, 4), (QStringList{"272.00|272.00"}));
    f->cmbFlags->setFocus();
    QTest::keyClick(f->cmbFlags, Qt::Key_Delete);
    EXPECT_EQ(f->cmbFlags->currentIndex(), -1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 18);
}

// A supplier's year: P1 1005 credit, PR1 63, twelve payments of 25 and the cheque 120 debit,
// the cash purchase P2 345 on both sides: debit 828, credit 1350 (its statement's movement);
// its invoices are the purchases P1 and P2.
TEST_F(PartyTransTest, SupplierTransactions)
{
    auto *f = Trans<TPurch_FrmRepSuppTrans>("S103", 0, 0);
    EXPECT_EQ(f->FormId(), 494u);
    EXPECT_EQ(f->CustId, Supplier);
    EXPECT_EQ(Rows(f), 16);
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"828.00", "1350.00"}));
    SetComboValue(f->CmbTransType, 1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"345.00", "1350.00"}));
    // A customer's code names no supplier.
    auto *g = Trans<TPurch_FrmRepSuppTrans>("C101", 0, 0);
    EXPECT_EQ(g->CustId, 0);
    EXPECT_LE(Rows(g), 0);
}

// The suppliers' cards list the suppliers only, without a period.
TEST_F(PartyTransTest, SuppliersCards)
{
    auto *f = Open<TPurch_FrmRepSupps>();
    EXPECT_FALSE(f->ChkFrom->isVisibleTo(f));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 0, 2), (QStringList{"2|Cash supplier|", "S103|Supplier|0553334444"}));
    EXPECT_EQ(f->FooterGrid, nullptr);
}

// The purchases per supplier: the year (P1 and P2, the return PR1; the order counts
// nowhere), branch 1, the cash payment type, monitoring centre 1; counts total as whole
// numbers; outside manager mode the branch is the user's and not asked for.
TEST_F(PartyTransTest, PurchasesPerSupplier)
{
    MultiBranch = true;
    auto *f = Open<TPurch_FrmRepSuppPurchs>();
    EXPECT_TRUE(f->PanBranch->isVisibleTo(f));
    SetPeriod(f, 0, 0);
    const struct {
        int Branch, PayIndex, Flag;
        QString Row;
    } cases[] = {
        {0, 0, 0, "S103|2|1350.00|1|63.00|1287.00"},
        {int(Branch1), 0, 0, "S103|1|1005.00|1|63.00|942.00"},
        {0, 1, 0, "S103|1|345.00|0|0.00|345.00"},
        {0, 0, int(Flag1), "S103|1|1005.00|0|0.00|1005.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Row.toStdString());
        if (c.Branch)
            SetComboValue(f->CmbBranches, c.Branch);
        else
            f->CmbBranches->setCurrentIndex(-1);
        f->CmbPayment->setCurrentIndex(c.PayIndex);
        if (c.Flag)
            SetComboValue(f->CmbFlags, c.Flag);
        else
            f->CmbFlags->setCurrentIndex(-1);
        f->BtnDisplayReport->click();
        QStringList rows;
        for (QString r : Cells(f, 0, 6))
            rows << r.remove(QStringLiteral("|Supplier"));
        EXPECT_EQ(rows, QStringList{c.Row});
        const QStringList cells = c.Row.split(QLatin1Char('|')).mid(1);
        EXPECT_EQ(f->FooterTexts().mid(1), cells);
        EXPECT_EQ(f->RepReadTextField(5002), cells[0]);
    }
    // Printed: the filter lines and the totals, the counts as whole numbers.
    f->CmbBranches->setCurrentIndex(-1);
    f->CmbPayment->setCurrentIndex(2);
    f->CmbFlags->setCurrentIndex(-1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"1", "1005.00", "1", "63.00", "942.00"}));
    const QString text = PdfText(f);
    for (const QString &t : {QStringLiteral("Payment : ") + f->CmbPayment->currentText(), QStringLiteral("Supplier"),
                             QStringLiteral("1005.00"), QStringLiteral("942.00")})
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
    MultiBranch = false;
    auto *g = Open<TPurch_FrmRepSuppPurchs>();
    EXPECT_FALSE(g->PanBranch->isVisibleTo(g));
    EXPECT_GT(g->BId + repfilt::ComboId(g->CmbBranches), 0);
}

// Printed, the transactions show the party line, the group captions and the totals in the
// window's language.
TEST_F(PartyTransTest, PrintedInBothLanguages)
{
    const struct {
        TLangOption Lang;
        QStringList Texts;
    } cases[] = {
        {loLatin, {"Customer : C101 - Customer of all", "Document", "Transaction", "Description", "500.00", "2765.00"}},
        {loArabic, {"العميل", "C101", "عميل عام", "بيانات المستند", "الحركة", "البيان", "500.00", "2765.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *f = Trans<TSale_FrmRepCustTrans>("C101", dayOf(4, 1), dayOf(7, 29));
        ASSERT_EQ(Rows(f), 8);
        const QString text = PdfText(f);
        ASSERT_FALSE(text.isEmpty());
        for (const QString &t : c.Texts)
            EXPECT_TRUE(text.contains(t) || Flat(text).contains(Flat(t))) << t.toStdString() << "\n"
                                                                           << text.toStdString();
        f->close();
    }
}

// Switching the language keeps the chosen kind, monitoring centre, payment type and branch,
// named in the new language.
TEST_F(PartyTransTest, LanguageSwitchKeepsTheChosenEntries)
{
    auto *f = Trans<TSale_FrmRepCustTrans>("C101", 0, 0);
    SetComboValue(f->CmbTransType, 2);
    SetComboValue(f->cmbFlags, Flag2);
    const int flag = f->cmbFlags->currentIndex();
    MultiBranch = true;
    auto *p = Open<TPurch_FrmRepSuppPurchs>();
    SetComboValue(p->CmbBranches, Branch3);
    const int branch = p->CmbBranches->currentIndex();
    p->CmbPayment->setCurrentIndex(2);
    p->CmbFlags->setCurrentIndex(1);
    UseLanguage(loArabic);
    f->SetLang(loArabic);
    p->SetLang(loArabic);
    EXPECT_EQ(f->CmbTransType->currentText(), QStringLiteral("المرتجعات"));
    EXPECT_EQ(f->cmbFlags->currentIndex(), flag);
    EXPECT_EQ(f->RepReadTextField(1000), QStringLiteral("بيانات المستند"));
    EXPECT_EQ(p->CmbBranches->currentIndex(), branch);
    EXPECT_EQ(p->CmbPayment->currentIndex(), 2);
    EXPECT_EQ(p->CmbFlags->currentIndex(), 1);
    EXPECT_EQ(p->CmbPayment->itemText(0), QStringLiteral("كل طرق الدفع"));
}

// Each menu entry opens its window; Arabic typed as a code (with a quote) names no party and
// shows nothing; with the server out of reach a display shows nothing.
TEST_F(PartyTransTest, MenuArabicAndAStoppedServer)
{
    ExpectMenuEntriesOpen({"TSale_FrmRepCustTrans", "TPurch_FrmRepSuppTrans", "TPurch_FrmRepSupps",
                           "TPurch_FrmRepSuppPurchs"});
    auto *f = Trans<TSale_FrmRepCustTrans>(QStringLiteral("عميل'؛"), 0, 0);
    EXPECT_EQ(f->CustId, 0);
    EXPECT_LE(Rows(f), 0);
    Choose(f, "C101");
    auto *p = Open<TPurch_FrmRepSuppPurchs>();
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    p->BtnDisplayReport->click();
    EXPECT_LE(Rows(p), 0);
    ServerBack();
}

} // namespace
