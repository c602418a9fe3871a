// The profit and price-list windows on the fixture company: the sales profit's rows, footer
// totals and ratios (net 1,000 and cost 750 give 25.0 and 33.3; a net or cost of 0 gives
// 0.0), a loss drawn white on red, the document opened by a double click, the branches
// variant and the customer variant (nothing until a customer is chosen, its own customer
// only, the optional customer filter and the customer columns hidden); the item review's
// questions for a store and then an item, its rows and the document it opens; the price
// list over the items the item search gives; the menu entries, Arabic typed into every
// filter and a stopped server.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "ProfitRows.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/ComboValues.h"
#include "controls/MultiColComboBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/ReportWinTest.h"
#include "foundation/ScopedHook.h"
#include "foundation/ValueHelpers.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportBase.h"
#include "reports/ReportAreas.h"
#include "reports/common/RepFilters.h"
#include "reports/sales/FrmRepProfit.h"
#include "stores/ItemSearch.h"
#include "stores/forms/ItemSearchForms.h"
#include "trade/PartySearch.h"

namespace {

using namespace companyfx;
using profitfx::Day;

// Common ground for the window tests. SetUp replaces the hook that opens documents and the one
// that shows error messages, so a double click or a refused report leaves an entry in Asked or
// Said for the test to compare, and no document window or message box gets in the way.
class ProfitReportTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // asked for here; going on would install hooks over a fixture that isn't ready.
        ReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerSalesReports();
        // The hook answers true, as if the document had been opened, and keeps the type,
        // parameters and id exactly as the window passed them.
        Opens.Install(OpenDocumentFunc2, [this](int Type, const QVariantList &Params, qint64 Id) {
            Asked.push_back({Type, Params, Id});
            return true;
        });
        Errors.Install(ExitMsgError, [this](const QString &Msg) { Said << Msg; });
    }
    void TearDown() override
    {
        // Both hooks hold this test object, so they come off before the base takes the fixture
        // down. MultiBranch is shared by the whole program and is put back here, not at the end of
        // the test that sets it, because a failed ASSERT leaves that test early.
        Errors.Reset();
        Opens.Reset();
        MultiBranch = false;
        ReportWinTest::TearDown();
    }
    // The assertion returns from this helper only: after a failed insert the test goes on, already
    // marked as failed. The defaults give a document of CustAll with pay type 1.
    void Doc(qint64 DocId, int TypeId, int Branch, int DocDate, double Net, double Vat, double Cost, int Effect,
             int CustId = CustAll, int PayType = 1)
    {
        ASSERT_TRUE(profitfx::Doc(*Engine, DocId, TypeId, Branch, DocDate, Net, Vat, Cost, Effect, CustId, PayType));
    }
    // Opens the window, sets the period and presses the display button once. A filter changed
    // afterwards has no effect on the rows until the test clicks the button again.
    template <class T>
    T *Show(int From, int To)
    {
        auto *f = Open<T>();
        SetPeriod(f, From, To);
        f->BtnDisplayReport->click();
        return f;
    }
    // Gives -1 while the window has no data set at all, so "never ran" can be told from "ran and
    // found nothing", which is 0.
    static int Rows(TRepGridWindow *F) { return F->GetData() ? int(F->GetData()->RowCount()) : -1; }

    struct Ask
    {
        int Type;
        QVariantList Params;
        qint64 Id;
    };
    std::vector<Ask> Asked;
    QStringList Said;
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> Opens;
    ScopedHook<std::function<void(const QString &)>> Errors;
};

TEST_F(ProfitReportTest, FooterTotalsAndRatiosOfTheShownDocuments)
{
    // Each period holds its documents only: net 1,000 / cost 750; net 0 (a loss of 40);
    // cost 0; nothing at all.
    Doc(930001, 301, Branch1, Day, 1000, 150, 750, -1);
    // The documents lie ten days apart and each case asks for a single day, so a footer never
    // mixes two of them. Day + 30 has no document.
    Doc(930002, 301, Branch1, Day + 10, 0, 0, 40, -1);
    Doc(930003, 301, Branch1, Day + 20, 100, 15, 0, -1);
    struct Case
    {
        int From;
        QStringList Footer;
    } cases[] = {
        {Day, {"1000.00", "750.00", "250.00", "25.0", "33.3"}},
        {Day + 10, {"0.00", "40.00", "-40.00", "0.0", "-100.0"}},
        {Day + 20, {"100.00", "0.00", "100.00", "100.0", "0.0"}},
        {Day + 30, {"0.00", "0.00", "0.00", "0.0", "0.0"}},
    };
    // One window serves all the cases, so the footer must be worked out afresh on each click; the
    // last, empty period has to bring it back to zeros after the 100.00 of the case before.
    auto *f = Open<TSale_FrmRepSalesProfit>();
    for (const Case &c : cases) {
        SetPeriod(f, c.From, c.From);
        f->BtnDisplayReport->click();
        // The first footer cell is skipped, which leaves net, cost, profit, P/S and P/C. For the
        // loss, -40 / 40 gives -100.0 while P/S has a net of 0 to divide by and shows 0.0; with
        // cost 0 it is the other way round, 100 / 100 = 100.0 and P/C 0.0.
        EXPECT_EQ(f->FooterTexts().mid(1), c.Footer) << c.From;
        EXPECT_EQ(f->NetRatioText(), c.Footer[3]);
    }
    // The ratio is worked on the four-decimal amounts.
    EXPECT_EQ(TSale_FrmRepSalesProfit::RatioText(Money::fromString(QStringLiteral("1")),
                                                 Money::fromString(QStringLiteral("3"))),
              QStringLiteral("33.3"));
}

TEST_F(ProfitReportTest, ALossIsRedAndADoubleClickOpensTheDocument)
{
    Doc(931001, 301, Branch1, Day, 1000, 150, 750, -1);
    // Net 100 less cost 140 is a loss of 40. Being a day later, it comes second in the grid, so
    // row 1 must be the negative one and row 0 must not.
    Doc(931002, 301, Branch1, Day + 1, 100, 0, 140, -1);
    auto *f = Show<TSale_FrmRepSalesProfit>(Day, Day + 5);
    ASSERT_EQ(Rows(f), 2);
    const QStringList rows = GridRows(f, 11);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("P931001|"))) << qPrintable(rows[0]);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|Cash|1000.00|750.00|250.00|25.0|33.3"))) << qPrintable(rows[0]);
    EXPECT_FALSE(f->IsNegativeRow(0));
    EXPECT_TRUE(f->IsNegativeRow(1));
    // The second row is clicked, not the first, so a window that always opened the top document
    // would fail. The parameters stay empty here, while the item review passes the store and item
    // along.
    DoubleClickRow(f, 1);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, 301);
    EXPECT_EQ(Asked[0].Id, 931002);
    EXPECT_TRUE(Asked[0].Params.isEmpty());
}

TEST_F(ProfitReportTest, BranchesPaymentAndTheOptionalCustomer)
{
    Doc(932001, 301, Branch1, Day, 100, 0, 50, -1, CustAll, 1);
    Doc(932002, 301, Branch3, Day, 200, 0, 50, -1, CustBranch3, 2);
    // Outside manager mode the base window offers no branch and shows the user's.
    auto *f = Show<TSale_FrmRepSalesProfit>(Day, Day);
    EXPECT_TRUE(f->PanCondBranch->isHidden());
    EXPECT_EQ(Rows(f), 1);
    EXPECT_EQ(f->RepReadTextField(10), repfilt::LabelValue(f->LblBranch, f->CmbBranches));

    // Set before the branches variant is opened, whose branch panel must then be visible. TearDown
    // sets it back to false.
    MultiBranch = true;
    auto *b = Open<TSale_FrmRepSalesProfitB>();
    EXPECT_FALSE(b->PanCondBranch->isHidden());
    // The "all branches" entry with id 0 and at least the two branches used above; the fixture may
    // hold more, hence no exact count.
    ASSERT_GE(b->CmbBranches->count(), 3);
    EXPECT_EQ(repfilt::ComboId(b->CmbBranches), 0);
    SetPeriod(b, Day, Day);
    b->BtnDisplayReport->click();
    EXPECT_EQ(Rows(b), 2);
    // Entry 2 of the combo stands for pay type 2, which only document 932002 has, so the net total
    // becomes 200.00. Entry 0 lifts the filter again.
    b->CmbPayment->setCurrentIndex(2);
    b->BtnDisplayReport->click();
    ASSERT_EQ(Rows(b), 1);
    EXPECT_EQ(b->FooterText(1), QStringLiteral("200.00"));
    // The payment filter must go first: the document of CustAll has pay type 1, so together with
    // pay type 2 the customer would give no rows.
    b->CmbPayment->setCurrentIndex(0);
    ASSERT_TRUE(b->CustGui()->FindByCode(Scalar(QStringLiteral("SELECT CustCode FROM sal_customers WHERE CustId=%1").arg(CustAll))));
    EXPECT_EQ(b->CustId, quint32(CustAll));
    b->BtnDisplayReport->click();
    EXPECT_EQ(Rows(b), 1);
    // Clearing must reset the id as well as the visible code. An id left behind would still narrow
    // the next run to one row.
    b->BtnCustClear->click();
    EXPECT_EQ(b->CustId, 0u);
    EXPECT_TRUE(b->EdtCustCode->text().isEmpty());
    b->BtnDisplayReport->click();
    EXPECT_EQ(Rows(b), 2);
    // A language switch keeps "all branches" on top and chosen.
    b->CmbBranches->setCurrentIndex(0);
    UseLanguage(loArabic);
    b->SetLang(loArabic);
    EXPECT_EQ(repfilt::ComboId(b->CmbBranches), 0);
    EXPECT_EQ(b->CmbBranches->currentIndex(), 0);
}

TEST_F(ProfitReportTest, TheCustomerWindowWaitsForItsCustomerAndShowsOnlyTheirInvoices)
{
    Doc(933001, 301, Branch1, Day, 100, 0, 50, -1, CustBranch3);
    Doc(933002, 301, Branch1, Day, 200, 0, 50, -1, CustAll);
    auto *f = Show<TSale_FrmRepSalesProfitCust>(Day, Day);
    EXPECT_TRUE(f->PanCondCustomer->isHidden());
    EXPECT_FALSE(f->PanCustData->isHidden());
    // Columns 3 and 4, counted from 0, are the customer's code and name, which would be the same
    // on every row of this window.
    EXPECT_FALSE(f->Grid1->Columns()->Items(3)->Visible());
    EXPECT_FALSE(f->Grid1->Columns()->Items(4)->Visible());
    EXPECT_EQ(Rows(f), -1) << "nothing before a customer is chosen";
    const QString code = Scalar(QStringLiteral("SELECT CustCode FROM sal_customers WHERE CustId=%1").arg(CustAll));
    ASSERT_TRUE(f->Cust.Gui->FindByCode(code));
    EXPECT_EQ(f->Cust.CustId, quint32(CustAll));
    // The base's optional customer does not reach the statement.
    f->CustId = CustBranch3;
    // The base's field now names the customer whose invoice is 100, while the window's own choice
    // has the one of 200. A total of 200.00 shows which of the two was used.
    f->BtnDisplayReport->click();
    ASSERT_EQ(Rows(f), 1);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("200.00"));
    EXPECT_TRUE(f->RepReadTextField(12).contains(code)) << qPrintable(f->RepReadTextField(12));
}

TEST_F(ProfitReportTest, ItemReviewAsksForTheStoreThenTheItem)
{
    Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, DocIntegrationResult, "
                        "DocCustomData) VALUES (934001, 401, 4, 'B1', %1, 1, '', ''), (934002, 301, 3, 'S1', %2, 1, '', '')")
             .arg(QString::number(Day), QString::number(Day + 1)));
    // The purchase is worth 10 x 6 = 60.00. The sale is worth 4 x 10 = 40.00 at a cost of 4 x 6 =
    // 24, so its profit is 16.00. No doc_det_qty row is written, so the sale's stock cost stays
    // empty.
    Exec(QStringLiteral("INSERT INTO doc_det (DetId, DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, BonusQty, Effect, "
                        "IsDirty, UnitPrice, Discount, UnitCost) VALUES (994001, 934001, 1, %1, 1, 1, 10, 0, 1, 0, 6, 0, 6), "
                        "(994002, 934002, 1, %1, 1, 1, 4, 0, -1, 0, 10, 0, 6)")
             .arg(ItemTen));
    auto *f = Open<TSale_FrmRevItemProfit>();
    SetPeriod(f, Day, Day + 5);
    // The first click has no store and the second has a store but no item. Each must stop at its
    // first missing answer, which gives exactly two messages in this order and no data set.
    f->CmbStores->setCurrentIndex(-1);
    f->BtnDisplayReport->click();
    f->CmbStores->setCurrentIndex(0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Said, (QStringList{repfilt::GenText(QStringLiteral("SelectStore"), "", ""),
                                 repfilt::GenText(QStringLiteral("SelectItem"), "", "")}));
    EXPECT_EQ(Rows(f), -1);
    ASSERT_TRUE(f->ItemGui()->FindByCode(QStringLiteral("I201")));
    EXPECT_EQ(f->ItemId, quint32(ItemTen));
    EXPECT_EQ(f->ItemCode, QStringLiteral("I201"));
    // The lines were written for store 1, so it is chosen by its id and not by its place in the
    // list.
    SetComboValue(f->CmbStores, 1);
    f->BtnDisplayReport->click();
    ASSERT_EQ(Rows(f), 2);
    const QStringList rows = GridRows(f, 14);
    // The purchase has no profit (an empty cell, not 0.00); "is sales" is always empty.
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|60.00|6.00||"))) << qPrintable(rows[0]);
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), 3, 3), QString());
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|40.00|6.00||16.00"))) << qPrintable(rows[1]);
    EXPECT_TRUE(f->RepReadTextField(12).contains(QStringLiteral("I201")));
    EXPECT_EQ(f->RepReadTextField(1001), f->HeaderGrid->Columns()->Items(1)->Caption());
    // Printed: the store and item lines and the group captions over the columns.
    registerReportEngine();
    const QString printed = PdfText(f);
    for (const QString &w : {QStringLiteral("Store"), QStringLiteral("I201"), QStringLiteral("Document"),
                             QStringLiteral("Stock"), QStringLiteral("16.00")})
        EXPECT_TRUE(printed.contains(w)) << w.toStdString() << "\n" << printed.toStdString();
    DoubleClickRow(f, 1);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Id, 934002);
    // The item review passes more than the id: the "SI" mark, the store and the item of the
    // clicked row.
    EXPECT_EQ(Asked[0].Params, (QVariantList{QStringLiteral("SI"), 1, quint32(ItemTen)}));
}

TEST_F(ProfitReportTest, PriceListOfThePickedItems)
{
    Exec(QStringLiteral("UPDATE stor_it_units SET Price1=12.5 WHERE ItemId=%1").arg(ItemTen));
    QString cond = QStringLiteral("SELECT $Fields FROM stor_items AS si WHERE si.ItemCode = 'I201'");
    // The hook stands in for the item search window. It holds cond by reference, so emptying the
    // string later turns the same hook into a cancelled search that returns false.
    ScopedHook<std::function<bool(QWidget *, TStoreItemSearchParams *)>> search(
        FDoSearchForItemCond, [&cond](QWidget *, TStoreItemSearchParams *P) {
            *P->SearchSql = cond;
            return !cond.isEmpty();
        });
    auto *f = Open<TSale_FrmRepPList>();
    EXPECT_TRUE(f->CmbPriceList->isHidden());
    EXPECT_EQ(f->EdtUnitNo->value(), 1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(f, 4), (QStringList{QStringLiteral("I201|Item 201||12.50")}));
    EXPECT_EQ(f->RepReadTextField(10001),
              Scalar(QStringLiteral("SELECT PListNameL FROM sal_price_lists ORDER BY PListId LIMIT 1")));
    // A cancelled search shows nothing new.
    cond.clear();
    // The price changes behind the window's back: if the cancelled search still ran the statement,
    // the grid would show 99.00 instead of the old 12.50.
    Exec(QStringLiteral("UPDATE stor_it_units SET Price1=99 WHERE ItemId=%1").arg(ItemTen));
    f->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(f, 4), (QStringList{QStringLiteral("I201|Item 201||12.50")}));
    // Without the item search the user is told.
    search.Install(FDoSearchForItemCond, nullptr);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Said, QStringList{QStringLiteral("No FDoSearchForItems")});
}

// Printed in each language: the branch and period lines, the captions, the totals (the
// ratio columns get none) on the engine's own upright page.
TEST_F(ProfitReportTest, ThePrintedReport)
{
    registerReportEngine();
    Doc(936001, 301, Branch1, Day, 1000, 150, 750, -1);
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(int(lang));
        UseLanguage(lang);
        auto *f = Show<TSale_FrmRepSalesProfit>(Day, Day);
        ASSERT_EQ(Rows(f), 1);
        const QString printed = PdfText(f);
        ASSERT_FALSE(printed.isEmpty());
        // The words are put into NFKC form before the search, which folds Arabic presentation
        // forms, the shaped letters a PDF may hold, into the plain ones.
        const QStringList wanted = lang == loArabic ? QStringList{"الفرع", "الربح", "1000.00", "250.00"}
                                                    : QStringList{"Branch", "Profit", "P/S %", "Total", "1000.00",
                                                                  "750.00", "250.00"};
        // (The Arabic period line is printed with direction marks around its dates.)
        for (const QString &w : wanted + (lang == loLatin ? QStringList{f->GetDateInfo(f->Fd, f->Td)} : QStringList()))
            EXPECT_TRUE(printed.contains(w.normalized(QString::NormalizationForm_KC)))
                << w.toStdString() << "\n" << printed.toStdString();
        // Field 5008 gives the total of column 8, the profit. Column 9 is the P/S ratio, and
        // adding up percentages would mean nothing.
        EXPECT_EQ(f->RepReadTextField(5008), QStringLiteral("250.00"));
        EXPECT_FALSE(f->IsColHaveTotal(9));
        // The engine's own page: A4 upright.
        report::TVReportBase *rep = f->GetReport1();
        ASSERT_NE(rep, nullptr);
        EXPECT_EQ(rep->GetOrientation(), report::vrpoPortrait);
    }
}

TEST_F(ProfitReportTest, EachMenuEntryOpensItsWindow)
{
    const QStringList classes{QStringLiteral("TSale_FrmRepSalesProfit"), QStringLiteral("TSale_FrmRepSalesProfitCust"),
                              QStringLiteral("TSale_FrmRevItemProfit"), QStringLiteral("TSale_FrmRepPList")};
    QStringList seen;
    for (const QString &line : QString::fromUtf8(MainMenuDesign).split(QLatin1Char('\n'))) {
        const QString cls = line.section(QLatin1Char('|'), 3, 3);
        if (classes.contains(cls))
            seen << cls;
    }
    // A class may stand in more than one menu line. With repeats removed, the equal sizes prove
    // that each of the four classes was found.
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), classes.size());
    // The branches variant has no menu entry but opens by its name too.
    for (const QString &cls : seen + QStringList{QStringLiteral("TSale_FrmRepSalesProfitB")}) {
        QWidget *w = Env->Helper()->ShowFormX(cls, nullptr);
        ASSERT_NE(w, nullptr) << cls.toStdString();
        Forms.emplace_back(w);
        auto *f = dynamic_cast<TRepGridWindow *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(FormClassNameOf(w), cls);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=%1").arg(f->FormId())), cls);
        EXPECT_FALSE(f->windowTitle().isEmpty());
    }
}

TEST_F(ProfitReportTest, ArabicInEveryFilterAndAStoppedServer)
{
    Doc(935001, 301, Branch1, Day, 1000, 150, 750, -1);
    UseLanguage(loArabic);
    // The quote, backslash and percent sign mean something in SQL strings and LIKE patterns, so
    // the filters must cope with them as ordinary typed text.
    const QString typed = QStringLiteral("عميل' \\%");
    auto *f = Open<TSale_FrmRepSalesProfit>();
    SetPeriod(f, Day, Day);
    f->CmbPayment->setFocus();
    guitest::typeText(f->CmbPayment, QStringLiteral("نقدي"));
    EXPECT_EQ(f->CmbPayment->currentIndex(), 1);
    f->CmbBranches->setFocus();
    guitest::typeText(f->CmbBranches, QStringLiteral("الفرع"));
    for (QWidget *w : std::initializer_list<QWidget *>{f->EdtCustCode, f->CmbCustName}) {
        w->setFocus();
        guitest::typeText(w, typed);
    }
    QTest::keyClick(f->EdtCustCode, Qt::Key_Return);
    // No customer has the typed code, so Return leaves the id at 0 and the report below still
    // shows its one row.
    EXPECT_EQ(f->CustId, 0u);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 1);
    EXPECT_EQ(f->FooterText(4), QStringLiteral("25.0"));

    auto *c = Open<TSale_FrmRepSalesProfitCust>();
    c->Cust.EdtCustCode->setFocus();
    guitest::typeText(c->Cust.EdtCustCode, typed);
    QTest::keyClick(c->Cust.EdtCustCode, Qt::Key_Return);
    EXPECT_EQ(c->Cust.CustId, 0u);
    auto *r = Open<TSale_FrmRevItemProfit>();
    for (QWidget *w : std::initializer_list<QWidget *>{r->EdtItemCode, r->CmbItemName, r->CmbStores}) {
        w->setFocus();
        guitest::typeText(w, typed);
    }
    QTest::keyClick(r->EdtItemCode, Qt::Key_Return);
    EXPECT_EQ(r->ItemId, 0u);

    // The window still holds the row of the last run. With the server gone the click must empty
    // the grid and zero the footer, and after ServerBack the same window must work again without
    // being reopened.
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_TRUE(!f->GetData() || f->GetData()->RowCount() == 0);
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"0.00", "0.00", "0.00", "0.0", "0.0"}));
    ServerBack();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 1);
    EXPECT_EQ(f->FooterText(5), QStringLiteral("33.3"));
}

} // namespace
