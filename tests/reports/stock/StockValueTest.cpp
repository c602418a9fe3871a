// The value of the stock on the fixture company: a store's stock by every valuation method,
// repriced without a statement when the method changes, the stock as it stood at the end of a
// past day, the stores of a branch, and the values printed and exported.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../controls/GuiFixture.h"
#include "StockReportWinTest.h"
#include "StockRepTest.h"
#include "appcore/AppBaseHelper.h"
#include "controls/DateEdit.h"
#include "fixture/CompanyTotals.h"
#include "fixture/StockRows.h"
#include "foundation/Money.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/Gregorian.h"
#include "reportengine/FileRenderer.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/StockValueForms.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreModule.h"
#include "support/XlsxText.h"

namespace {

using namespace companyfx;

// The methods by id (the names of main type 10).
enum { AvgCost = 1, SalePrice = 2, PurchPrice = 7 };

class StockValueTest : public stockreptest::StockReportWinTest
{
protected:
    void SetUp() override
    {
        StockReportWinTest::SetUp();
        if (!HasFatalFailure())
            RegisterItemSearchForms();
    }
    // Statements the work engine runs while Work runs.
    int StatementsDuring(const std::function<void()> &Work)
    {
        int n = 0;
        auto old = Engine->OnExecuteQuery;
        Engine->OnExecuteQuery = [&n](QObject *, bool &) { ++n; };
        Work();
        Engine->OnExecuteQuery = old;
        return n;
    }
    static void Choose(QComboBox *C, int Id) { C->setCurrentIndex(C->findData(Id)); }
    // Displays the items whose code begins with Code.
    static void Display(TStockValueWindow *F, const QString &Code)
    {
        stockreptest::AnswerItemSearch(Code);
        F->BtnDisplayReport->click();
    }
    // A receipt of tea into store 1 dated Day: Qty pieces at Price each.
    void ReceiveTea(int Day, const char *Qty, double Price) { Receive(ItemTea, 1, Day, Qty, Price); }
    // A receipt of an item into store 1 dated Day: Qty of the unit at Price each.
    void Receive(quint32 Item, int Unit, int Day, const char *Qty, double Price)
    {
        auto m = MakeQuietStoreModule(201, *Engine);
        m->UseStore(int(Store1));
        TStoreDoc *d = m->Doc();
        ASSERT_TRUE(d && d->New());
        d->Data()->SetDocDate(Day);
        TStoreDetItem *line = d->Items()->Add(Item);
        ASSERT_NE(line, nullptr);
        line->SetUnitId(Unit);
        line->SetUnitQty(Money::fromString(QString::fromLatin1(Qty)));
        line->SetUnitPrice(Price);
        ASSERT_TRUE(d->Save());
    }
};

QString price(double P) { return MoneyFmtPrice(P); }

// Item 201 (14 pieces sold without a receipt, no cost, sold at 10.00), tea (13 pieces in store
// 1, bought at 2.00 a piece, sold at 3.00), weighed rice (2.75 kg, bought at 8.00, sold at
// 10.00) and the batch medicine (14, bought at 5.00, sold at 9.00) priced by method; another
// method reprices rows and total at once, with no statement.
TEST_F(StockValueTest, AnotherMethodRepricesTheRowsAndTotalWithoutAStatement)
{
    auto *f = Open<TStore_FrmRepStorItemsVal>();
    EXPECT_EQ(repfilt::ComboId(f->CmbStores), int(Store1));
    EXPECT_EQ(f->CmbMethod->count(), 8);
    EXPECT_EQ(repfilt::ComboId(f->CmbMethod), int(AvgCost));
    EXPECT_EQ(f->dpToDate->GetMyDate(), TodayDayNumber());
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));
    Display(f, QStringLiteral("I20"));
    EXPECT_EQ(GridRows(f, 7), (QStringList{"I201|Item 201||-14|Piece|" + price(0) + "|0.00",
                                           "I202|Tea|T-1|13|Piece|" + price(2) + "|26.00",
                                           "I203|Weighed rice||2.75|Kg|" + price(8) + "|22.00",
                                           "I204|Batch medicine||14|Piece|" + price(5) + "|70.00"}));
    EXPECT_EQ(f->FooterText(1), QStringLiteral("118.00"));

    const struct {
        int Method;
        QString Tea, Total;
    } cases[] = {
        {SalePrice, price(3) + "|39.00", "52.50"}, // -140 + 39 + 27.50 + 126
        {PurchPrice, price(2) + "|26.00", "-22.00"}, // -140 + 26 + 22 + 70
        {AvgCost, price(2) + "|26.00", "118.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Method);
        EXPECT_EQ(StatementsDuring([&] { Choose(f->CmbMethod, c.Method); }), 0);
        EXPECT_EQ(f->Grid1->CellText(5, 2) + "|" + f->Grid1->CellText(6, 2), c.Tea);
        EXPECT_EQ(f->FooterText(1), c.Total);
    }
    // A language change keeps the store and the method chosen, and the rows.
    Choose(f->CmbMethod, SalePrice);
    UseLanguage(loArabic);
    f->SetLang(loArabic);
    EXPECT_EQ(f->CmbStores->currentText(), QStringLiteral("المستودع الرئيسي"));
    EXPECT_EQ(f->CmbMethod->currentText(), QStringLiteral("سعر البيع"));
    EXPECT_EQ(f->FooterText(1), QStringLiteral("52.50"));
    // A cancelled item search shows nothing new and asks nothing.
    stockreptest::AnswerItemSearch(QString());
    EXPECT_EQ(StatementsDuring([&] { f->BtnDisplayReport->click(); }), 0);
    EXPECT_EQ(Rows(f), 4);
}

// Left on today the stock is as it is now, a receipt of today included; yesterday and other
// past days value the stock as it stood at their end, at that day's average cost.
TEST_F(StockValueTest, APastDayValuesTheStockOfThatDay)
{
    const int today = TodayDayNumber();
    ReceiveTea(today, "10", 3.2);
    auto *f = Open<TStore_FrmRepStorItemsVal>();
    const struct {
        int Day;
        QString Row, Total;
    } cases[] = {
        // (13 x 2.00 + 10 x 3.20) / 23 = 2.5217; 23 x 2.5217 = 57.9991
        {today, "I202|Tea|T-1|23|Piece|" + price(2.5217) + "|58.00", "58.00"},
        {today - 1, "I202|Tea|T-1|13|Piece|" + price(2) + "|26.00", "26.00"},
        // Before the issues: both receipts, the late-entered one at its date.
        {StockDayI1 - 1, "I202|Tea|T-1|36|Piece|" + price(2) + "|72.00", "72.00"},
        {StockDayR1 - 1, QString(), "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Day - today);
        f->dpToDate->SetMyDate(c.Day);
        Display(f, QStringLiteral("I202"));
        EXPECT_EQ(GridRows(f, 7), c.Row.isEmpty() ? QStringList() : QStringList{c.Row});
        EXPECT_EQ(f->FooterText(1), c.Total);
    }
}

// The sum lets the user interface work between rows: a method changed meanwhile starts it
// over (the total is the new method's, not a mix) and a display asked meanwhile is ignored.
TEST_F(StockValueTest, AMethodChangeWhileSummingStartsTheSumOver)
{
    auto *f = Open<TStore_FrmRepStorItemsVal>();
    Display(f, QStringLiteral("I20"));
    ASSERT_EQ(Rows(f), 4);
    Choose(f->CmbMethod, PurchPrice);
    int statements = -1;
    bool fired = false;
    // Runs inside the sum of the next method change.
    QTimer::singleShot(0, f, [&] {
        fired = true;
        statements = StatementsDuring([&] {
            f->BtnDisplayReport->click();
            Choose(f->CmbMethod, SalePrice);
        });
    });
    // Item 201 first, at an average cost of 0: summed on with the sale prices of the other
    // rows it would give 192.50.
    Choose(f->CmbMethod, AvgCost);
    ASSERT_TRUE(fired);
    EXPECT_EQ(statements, 0);
    EXPECT_EQ(repfilt::ComboId(f->CmbMethod), int(SalePrice));
    EXPECT_EQ(f->FooterText(1), QStringLiteral("52.50"));
    EXPECT_EQ(f->ItemsTotal(), Money::fromString(QStringLiteral("52.5")));
}

// A row's value is shown to the cent and the total is the sum of the rows as shown: two
// rows that each round up by a few tenths of a cent (a little tea and rice received at
// their purchase prices) make no cent in the total that no row shows, by any method.
TEST_F(StockValueTest, TheTotalIsTheSumOfTheRowsShown)
{
    Receive(ItemTea, 1, TodayDayNumber(), "0.003", 2);
    Receive(ItemWeighed, 3, TodayDayNumber(), "0.001", 8);
    auto *f = Open<TStore_FrmRepStorItemsVal>();
    Display(f, QStringLiteral("I20"));
    ASSERT_EQ(Rows(f), 4);
    // 13.003 x 2.00 = 26.006 and 2.751 x 8.00 = 22.008: -140 + 26.01 + 22.01 + 70, not the
    // -21.986 of the unrounded values.
    Choose(f->CmbMethod, PurchPrice);
    EXPECT_EQ(f->Grid1->CellText(6, 2), QStringLiteral("26.01"));
    EXPECT_EQ(f->Grid1->CellText(6, 3), QStringLiteral("22.01"));
    EXPECT_EQ(f->FooterText(1), QStringLiteral("-21.98"));
    for (int method = 1; method <= f->CmbMethod->count(); ++method) {
        SCOPED_TRACE(method);
        Choose(f->CmbMethod, method);
        Money shown;
        for (int r = 1; r <= Rows(f); ++r)
            shown += Money::fromString(f->Grid1->CellText(6, r));
        EXPECT_EQ(MoneyFmt(shown), f->FooterText(1));
        EXPECT_EQ(shown, f->ItemsTotal());
    }
}

// A double click opens the movement of the row's item in the store over its whole history.
TEST_F(StockValueTest, ADoubleClickOpensTheItemsMovementInTheStore)
{
    struct Call {
        quint32 Item;
        int Store, Fd, Td;
    };
    std::vector<Call> calls;
    ScopedHook<std::function<void(quint32, const QString &, const QString &, int, int, int)>> hook;
    hook.Install(DoShowItemTrans, [&calls](quint32 Item, const QString &, const QString &, int Store, int Fd,
                                           int Td) { calls.push_back({Item, Store, Fd, Td}); });
    auto *f = Open<TStore_FrmRepStorItemsVal>();
    f->dpToDate->SetMyDate(StockDayT1);
    Display(f, QStringLiteral("I202"));
    DoubleClickRow(f, 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Item, quint32(ItemTea));
    EXPECT_EQ(calls[0].Store, int(Store1));
    EXPECT_EQ(calls[0].Fd, 0);
    EXPECT_EQ(calls[0].Td, 0);
}

// A user bound to a branch values that branch only. All branches: tea in both stores
// (13 + 6), at their weighted average cost; branch 3 holds none; the barcode replaces the
// code where the item has one.
TEST_F(StockValueTest, TheStoresOfABranch)
{
    auto *bound = Open<TStore_FrmRepBranchItemsVal>();
    ASSERT_EQ(bound->CmbBranches->count(), 1);
    EXPECT_EQ(repfilt::ComboId(bound->CmbBranches), int(Branch1));
    bound->close();

    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TStore_FrmRepBranchItemsVal>();
    ASSERT_GT(f->CmbBranches->count(), 1);
    EXPECT_EQ(f->CmbBranches->itemText(0), QStringLiteral("All"));
    EXPECT_EQ(f->CmbBranches->currentIndex(), 0);
    Display(f, QStringLiteral("I202"));
    EXPECT_EQ(GridRows(f, 7), (QStringList{"I202|Tea|T-1|19|Piece|" + price(2) + "|38.00"}));
    Choose(f->CmbMethod, SalePrice);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("57.00"));

    Choose(f->CmbBranches, int(Branch3));
    Display(f, QStringLiteral("I202"));
    EXPECT_EQ(Rows(f), 0);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));

    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_items_barcode (ItemId, UnitId, UnitIdx, Barcode) SELECT ItemId, "
                                  "UnitId, Idx, '6281000000017' FROM stor_it_units WHERE ItemId=%1 AND UnitNo=1")
                       .arg(ItemTea)),
              1);
    Choose(f->CmbBranches, int(Branch1));
    f->ChkUseBarcode->setChecked(true);
    Display(f, QStringLiteral("I202"));
    EXPECT_EQ(GridRows(f, 2), (QStringList{"6281000000017|Tea"}));
}

// The printed report and the exported workbook in English and Arabic: store (or branch),
// method, rows and total.
TEST_F(StockValueTest, PrintedAndExportedInBothLanguages)
{
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(int(lang));
        UseLanguage(lang);
        const bool ar = lang == loArabic;
        auto *f = Open<TStore_FrmRepStorItemsVal>();
        Display(f, QStringLiteral("I202"));
        Choose(f->CmbMethod, SalePrice);
        ASSERT_EQ(Rows(f), 1);
        const QString pdf = Flat(PdfText(f));
        for (const QString &w : {Flat(ar ? QStringLiteral("المستودع الرئيسي") : QStringLiteral("Main store")),
                                 Flat(ar ? QStringLiteral("سعر البيع") : QStringLiteral("Sale price")),
                                 Flat(ar ? QStringLiteral("شاي") : QStringLiteral("Tea")), QStringLiteral("39.00")})
            EXPECT_TRUE(pdf.contains(w)) << w.toStdString() << "\n" << pdf.toStdString();

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("values.xlsx"));
        auto xlsx = report::CreateRender_ExcelN();
        xlsx->SetFileName(file);
        f->PrintReport(xlsx);
        ASSERT_TRUE(xlsx->LastError().isEmpty()) << xlsx->LastError().toStdString();
        const QString all = testxlsx::Texts(file).join(QLatin1Char('|'));
        for (const QString &w : {ar ? QStringLiteral("شاي") : QStringLiteral("Tea"), QStringLiteral("I202"),
                                 QStringLiteral("13"), QStringLiteral("39.00")})
            EXPECT_TRUE(all.contains(w)) << w.toStdString() << "\n" << all.toStdString();
        f->close();
    }
}

// Without a store or a branch the user is told so and nothing is asked; Arabic typed into
// the lists picks nothing; with the server stopped the window shows no rows and a zero total.
TEST_F(StockValueTest, NoPlaceArabicTypedAndTheServerStopped)
{
    UseLanguage(loArabic);
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TStore_FrmRepStorItemsVal>();
    auto *b = Open<TStore_FrmRepBranchItemsVal>();
    EXPECT_EQ(f->LblMethod->text(), QStringLiteral("طريقة التقييم :"));
    EXPECT_EQ(b->CmbBranches->itemText(0), QStringLiteral("الكل"));
    for (QComboBox *c : {f->CmbStores, f->CmbMethod, b->CmbBranches}) {
        c->setCurrentIndex(-1);
        c->setFocus();
        guitest::typeText(c, QStringLiteral("مستودع' \\%"));
    }
    EXPECT_EQ(StatementsDuring([&] { f->BtnDisplayReport->click(); }), 0);
    EXPECT_EQ(StatementsDuring([&] { b->BtnDisplayReport->click(); }), 0);
    EXPECT_EQ(Shown, (QStringList{QStringLiteral("Select Store"), QStringLiteral("Select branch")}));

    Choose(f->CmbStores, int(Store1));
    Display(f, QStringLiteral("I202"));
    ASSERT_EQ(Rows(f), 1);
    // No method chosen: the first one's prices.
    EXPECT_EQ(f->Grid1->CellText(6, 1), QStringLiteral("26.00"));
    // The display again (the item search would find nothing without a server).
    ServerDown();
    f->DisplayReport();
    EXPECT_LE(Rows(f), 0);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));
    ServerBack();
}

TEST_F(StockValueTest, EachMenuEntryOpensItsWindow)
{
    ExpectMenuEntriesOpen({QStringLiteral("TStore_FrmRepStorItemsVal"), QStringLiteral("TStore_FrmRepBranchItemsVal"),
                           QStringLiteral("TStore_FrmRepTransfares")});
}

} // namespace
