// The best-selling items and the items a store did not sell, over the items the item search
// gives: the ranking by quantity, net sales and profit cut at the count, the footer's totals
// and the profit over the net (empty without sales), the branch filter, the item movement a
// double click opens, a cancelled or missing search, the store that must be chosen, a one-day
// period, the menu entries, Arabic typed into the filters and a stopped server. The profit of
// the picked items and of a category's items: the rows and footer worked by hand (the ratios
// under their captions: profit over cost, then over the net), sales or returns only, the
// items window waiting for a branch where the category window reports every branch.

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/ComboValues.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/ReportWinTest.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/ValueHelpers.h"
#include "reports/ReportAreas.h"
#include "reports/salesmen/ItemRankForms.h"
#include "reports/salesmen/ItemsProfitForms.h"
#include "stores/ItemSearch.h"
#include "stores/StoreConsts.h"
#include "stores/forms/ItemSearchForms.h"

namespace {

using namespace companyfx;

// Far after the company's year: a case's own documents only.
constexpr int RankDay = 47000;

class ItemRankReportsTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerSalesmanReports();
        Errors.Install(ExitMsgError, [this](const QString &Msg) { Said << Msg; });
        Search.Install(FDoSearchForItemCond, [this](QWidget *, TStoreItemSearchParams *P) {
            ++Searches;
            *P->SearchSql = Cond;
            return !Cond.isEmpty();
        });
        Trans.Install(DoShowItemTrans, [this](quint32 Item, const QString &, const QString &, int Store, int A, int B) {
            Moves.push_back({int(Item), Store, A, B});
        });
    }
    void TearDown() override
    {
        Trans.Reset();
        Search.Reset();
        Errors.Reset();
        Env->Helper()->WorkUser().UserBranch = Branch1;
        ServerBack();
        ReportWinTest::TearDown();
    }

    void Exec(const QString &Sql) { ASSERT_GE(Engine->ExecuteSimpleQuery(Sql), 0) << Sql.toStdString(); }

    struct Line
    {
        int Item;
        double Qty, Price, Cost;
    };
    // A sales invoice (Effect -1) or return (1) of branch Branch, store 1, with its lines.
    void OwnSale(qint64 DocId, int Branch, int Day, int Effect, const std::vector<Line> &Lines)
    {
        Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, Deleted, "
                            "DocIntegrationResult, DocCustomData) VALUES (%1, %2, 3, 'K%1', %3, %4, 0, '', '')")
                 .arg(QString::number(DocId), QString::number(Effect < 0 ? 301 : 305), QString::number(Day),
                      QString::number(Branch)));
        Exec(QStringLiteral("INSERT INTO docs_sales (DocId, DocTotal, DocNet, DocCost, CustomerDue, Effect, CustId, "
                            "ManId, PayType) VALUES (%1, 0, 0, 0, 0, %2, 101, 21, 1)")
                 .arg(QString::number(DocId), QString::number(Effect)));
        for (const Line &l : Lines)
            Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, Effect, "
                                "UnitPrice, UnitCost) VALUES (%1, 1, %2, 1, 1, %3, %4, %5, %6)")
                     .arg(QString::number(DocId), QString::number(l.Item), QString::number(l.Qty),
                          QString::number(Effect), QString::number(l.Price), QString::number(l.Cost)));
    }
    // Twelve items "T901".."T912" sold on RankDay in branch 1:
    //   T901 10 x 1 (cost 0.5): net 10, profit 5; T902 2 x 100 (cost 90): net 200, profit 20;
    //   T903 5 x 20 (cost 5): net 100, profit 75; T904..T912 1 x 1 at cost 1: net 1, profit 0.
    void TwelveItems()
    {
        Exec(QStringLiteral("INSERT INTO stor_items (ItemId, ItemCode, ItemNameA, ItemNameL) SELECT 9900 + seq, "
                            "CONCAT('T', 900 + seq), CONCAT('صنف ', seq), CONCAT('Item ', seq) FROM seq_1_to_12"));
        std::vector<Line> lines{{9901, 10, 1, 0.5}, {9902, 2, 100, 90}, {9903, 5, 20, 5}};
        for (int i = 4; i <= 12; ++i)
            lines.push_back({9900 + i, 1, 1, 1});
        OwnSale(991001, Branch1, RankDay, -1, lines);
        Cond = QStringLiteral("SELECT $Fields FROM stor_items AS si WHERE si.ItemCode LIKE 'T9%'");
    }
    TSale_FrmRepItemTopSales *Top(int Order, int Count, int From = RankDay, int To = RankDay)
    {
        auto *f = Open<TSale_FrmRepItemTopSales>();
        f->CmbOrderType->setCurrentIndex(Order);
        f->EdtCount->setValue(Count);
        SetPeriod(f, From, To);
        f->BtnDisplayReport->click();
        return f;
    }

    struct Move
    {
        int Item, Store, From, To;
    };
    QString Cond;
    int Searches = 0;
    QStringList Said;
    std::vector<Move> Moves;
    ScopedHook<std::function<void(const QString &)>> Errors;
    ScopedHook<std::function<bool(QWidget *, TStoreItemSearchParams *)>> Search;
    ScopedHook<std::function<void(quint32, const QString &, const QString &, int, int, int)>> Trans;
};

TEST_F(ItemRankReportsTest, EachRankingCutAtTheCount)
{
    TwelveItems();
    struct Case
    {
        int Order;
        QStringList First3;
    } cases[] = {{0, {"T901|10", "T903|5", "T902|2"}},
                 {1, {"T902|200.00", "T903|100.00", "T901|10.00"}},
                 {2, {"T903|75.00", "T902|20.00", "T901|5.00"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Order);
        auto *f = Top(c.Order, 10);
        ASSERT_EQ(Rows(f), 10);
        const int col = c.Order == 0 ? 3 : c.Order + 4;
        QStringList first;
        for (const QString &r : Cells(f, 0, col).mid(0, 3))
            first << r.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + r.section(QLatin1Char('|'), -1);
        EXPECT_EQ(first, c.First3);
    }
    // The first three by profit: net 310, profit 100, 100 x 100 / 310 = 32.26 of the net.
    auto *f = Top(2, 3);
    EXPECT_EQ(Cells(f, 0, 7), (QStringList{"T903|Item 3||5||100.00|75.00|75.00", "T902|Item 2||2||200.00|20.00|10.00",
                                           "T901|Item 1||10||10.00|5.00|50.00"}));
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"310.00", "100.00", "32.26"}));
    EXPECT_EQ(f->RepReadTextField(5005), QStringLiteral("310.00"));
    EXPECT_EQ(f->RepReadTextField(5007), QStringLiteral("32.26"));
}

TEST_F(ItemRankReportsTest, NoNetLeavesTheRatioEmptyAndReturnsCountAgainst)
{
    TwelveItems();
    auto *f = Top(0, 10, RankDay + 1, RankDay + 1);
    EXPECT_EQ(Rows(f), 0);
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"0.00", "0.00", ""}));
    // Two of T903 come back: it sold 3 for 60 at a profit of 45.
    OwnSale(991002, Branch1, RankDay, 1, {{9903, 2, 20, 5}});
    f->EdtCount->setValue(1);
    f->CmbOrderType->setCurrentIndex(2);
    SetPeriod(f, RankDay, RankDay);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 0, 6), QStringList{"T903|Item 3||3||60.00|45.00"});
}

// The company's year in branch 3: S2 (3 x I211 @ 100) and S3 (5 x I212 @ 40); the quotation
// Q2 has no effect; branch 1's sales are left out.
TEST_F(ItemRankReportsTest, OneBranchOfSeveral)
{
    MultiBranch = true;
    Env->Helper()->WorkUser().UserBranch = 0;
    Cond = QStringLiteral("SELECT $Fields FROM stor_items AS si WHERE si.ItemId IN (201, 211, 212)");
    auto *f = Open<TSale_FrmRepItemTopSales>();
    EXPECT_FALSE(f->CmbBranches->isHidden());
    EXPECT_EQ(f->CmbOrderType->itemText(1), f->Grid1->Columns()->Items(5)->Caption());
    SetComboValue(f->CmbBranches, Branch3);
    SetPeriod(f, dayOf(1, 1), dayOf(12, 31));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 0, 0), (QStringList{"I212", "I211"}));
    EXPECT_EQ(f->FooterText(1), QStringLiteral("500.00"));
    // A double click opens the item's movement for the period, without a store.
    f->Grid1->SetRow(f->Grid1->FixedRows() + 1);
    f->Grid1DblClick();
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves[0].Item, int(ItemVat15));
    EXPECT_EQ(Moves[0].Store, 0);
    EXPECT_EQ(Moves[0].From, f->Fd);
    EXPECT_EQ(Moves[0].To, f->Td);
    EXPECT_GT(f->Td, f->Fd);
}

TEST_F(ItemRankReportsTest, ACancelledOrMissingSearchShowsNothing)
{
    TwelveItems();
    auto *f = Top(0, 10);
    ASSERT_EQ(Rows(f), 10);
    Cond.clear();
    f->EdtCount->setValue(2);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 10);
    Search.Install(FDoSearchForItemCond, nullptr);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Said, QStringList{QStringLiteral("No FDoSearchForItems")});
    EXPECT_EQ(Rows(f), 10);
    // Without a branch of several the ranking takes the branch's place.
    EXPECT_TRUE(f->CmbBranches->isHidden());
    EXPECT_FALSE(f->CmbOrderType->isHidden());
}

// Store 1 over the company's items 201, 211, 212: all sold from it in the year; on the day of
// S1 (I211, I212) only item 201 was not.
TEST_F(ItemRankReportsTest, ItemsAStoreDidNotSell)
{
    Cond = QStringLiteral("SELECT $Fields FROM stor_items AS si WHERE si.ItemId IN (201, 211, 212, 202)");
    auto *f = Open<TSale_FrmRepItemsNoSales>();
    ASSERT_GT(f->CmbStores->count(), 0);
    EXPECT_EQ(f->CmbStores->currentIndex(), 0);
    SetComboValue(f->CmbStores, Store1);
    SetPeriod(f, SaleDay1, SaleDay1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Fd, SaleDay1);
    EXPECT_EQ(f->Td, SaleDay1);
    EXPECT_EQ(Cells(f, 0, 0), (QStringList{"I201", "I202"}));
    SetPeriod(f, dayOf(1, 1), dayOf(12, 31));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 0, 0), QStringList{"I202"});
    // The period's ends in the wrong order are exchanged.
    SetPeriod(f, dayOf(12, 31), dayOf(1, 1));
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Fd, dayOf(1, 1));
    EXPECT_EQ(Cells(f, 0, 0), QStringList{"I202"});
    // No store: said, and no search asked.
    const int asked = Searches;
    f->CmbStores->setCurrentIndex(-1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Shown.size() + Said.size(), 1) << Shown.join('\n').toStdString();
    EXPECT_EQ(Searches, asked);
}

TEST_F(ItemRankReportsTest, MenuArabicAndAStoppedServer)
{
    const QStringList classes{QStringLiteral("TSale_FrmRepItemTopSales"), QStringLiteral("TSale_FrmRepItemsNoSales")};
    QStringList seen;
    for (const QString &line : QString::fromUtf8(MainMenuDesign).split(QLatin1Char('\n'))) {
        const QString cls = line.section(QLatin1Char('|'), 3, 3);
        if (classes.contains(cls))
            seen << cls;
    }
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), classes.size());
    for (const QString &cls : seen) {
        QWidget *w = Env->Helper()->ShowFormX(cls, nullptr);
        ASSERT_NE(w, nullptr) << cls.toStdString();
        Forms.emplace_back(w);
        auto *f = dynamic_cast<TRepGridWindow *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(FormClassNameOf(w), cls);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=%1").arg(f->FormId())), cls);
        EXPECT_FALSE(f->windowTitle().isEmpty());
    }

    TwelveItems();
    UseLanguage(loArabic);
    MultiBranch = true;
    auto *f = Open<TSale_FrmRepItemTopSales>();
    EXPECT_EQ(f->CmbOrderType->itemText(2), QStringLiteral("الربح"));
    // The window's own caption over the shared one of the item windows.
    EXPECT_EQ(f->Grid1->Columns()->Items(0)->Caption(), QStringLiteral("رقم الصنف"));
    for (QComboBox *c : {f->CmbBranches, f->CmbOrderType}) {
        c->setFocus();
        guitest::typeText(c, QStringLiteral("فرع' \\%"));
    }
    f->EdtCount->setFocus();
    guitest::typeText(f->EdtCount, QStringLiteral("عدد"));
    SetPeriod(f, RankDay, RankDay);
    f->BtnDisplayReport->click();
    EXPECT_GE(Rows(f), -1);

    SetComboValue(f->CmbBranches, Branch1);
    f->CmbOrderType->setCurrentIndex(0);
    f->EdtCount->setValue(3);
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));
    ServerBack();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 3);
    EXPECT_EQ(f->CellText(1, 0), QStringLiteral("صنف 1"));

    auto *n = Open<TSale_FrmRepItemsNoSales>();
    n->CmbStores->setFocus();
    guitest::typeText(n->CmbStores, QStringLiteral("مخزن' \\%"));
    n->BtnDisplayReport->click();
    ServerDown();
    SetComboValue(n->CmbStores, Store1);
    n->BtnDisplayReport->click();
    EXPECT_LE(Rows(n), 0);
    ServerBack();
    UseLanguage(loLatin);
}

// T901..T903 on RankDay in branch 1, and two of T903 returned:
//   T901 10 x 1, cost 0.5: net 10, cost 5, profit 5, P/C 100.0, P/S 50.0
//   T902 2 x 100, cost 90: net 200, cost 180, profit 20, P/C 11.1, P/S 10.0
//   T903 5 - 2 = 3 x 20, cost 5: net 60, cost 15, profit 45, P/C 300.0, P/S 75.0
//   total net 270, cost 200, profit 70: P/C 35.0, P/S 25.9
// Sales only: T903 5 (net 100, cost 25): 310 / 210 / 100: 47.6, 32.3. Returns only: T903 -2
// (net -40, cost -10): profit -30, P/C 300.0, P/S 75.0.
TEST_F(ItemRankReportsTest, ProfitsOfThePickedItemsAsWorkedByHand)
{
    TwelveItems();
    OwnSale(991003, Branch1, RankDay, 1, {{9903, 2, 20, 5}});
    Cond = QStringLiteral("SELECT $Fields FROM stor_items AS si WHERE si.ItemId IN (9901, 9902, 9903)");
    auto *f = Open<TSale_FrmRepItemsProfits>();
    EXPECT_TRUE(f->CmbBranches->isHidden());
    EXPECT_EQ(f->BranchId, int(Branch1));
    SetPeriod(f, RankDay, RankDay);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 0, 10), (QStringList{"T901|Item 1||0.50|1.00|10|10.00|5.00|5.00|100.0|50.0",
                                            "T902|Item 2||90.00|100.00|2|200.00|180.00|20.00|11.1|10.0",
                                            "T903|Item 3||5.00|20.00|3|60.00|15.00|45.00|300.0|75.0"}));
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"270.00", "200.00", "70.0", "35.0", "25.9"}));
    EXPECT_EQ(f->RepReadTextField(5008), QStringLiteral("70.0"));
    struct Case
    {
        int Kind;
        QStringList Footer;
    } cases[] = {{1, {"310.00", "210.00", "100.0", "47.6", "32.3"}}, {2, {"-40.00", "-10.00", "-30.0", "300.0", "75.0"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Kind);
        f->CmbInvType->setCurrentIndex(c.Kind);
        f->BtnDisplayReport->click();
        EXPECT_EQ(f->FooterTexts().mid(1), c.Footer);
    }
    EXPECT_EQ(Cells(f, 0, 8), QStringList{"T903|Item 3||5.00|20.00|-2|-40.00|-10.00|-30.00"});
    // No sales in the period: nothing, and 0.0 three times.
    SetPeriod(f, RankDay + 1, RankDay + 1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 0);
    EXPECT_EQ(f->FooterTexts().mid(3), (QStringList{"0.0", "0.0", "0.0"}));
    // A cancelled search shows nothing new.
    const int rows = Rows(f);
    Cond.clear();
    SetPeriod(f, RankDay, RankDay);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), rows);
}

TEST_F(ItemRankReportsTest, TheItemsProfitWaitsForABranchTheCategoryDoesNot)
{
    TwelveItems();
    OwnSale(991004, Branch3, RankDay, -1, {{9904, 3, 10, 4}});
    MultiBranch = true;
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmRepItemsProfits>();
    EXPECT_EQ(f->BranchId, 0);
    EXPECT_EQ(f->CmbBranches->currentData().toInt(), 0);
    SetPeriod(f, RankDay, RankDay);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Searches, 0);
    EXPECT_EQ(Rows(f), -1);
    SetComboValue(f->CmbBranches, Branch3);
    EXPECT_EQ(f->BranchId, int(Branch3));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 0, 0), QStringList{"T904"});
    // A double click opens the item's movement for the period, without a store.
    f->Grid1->SetRow(f->Grid1->FixedRows());
    f->Grid1DblClick();
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves[0].Item, 9904);
    EXPECT_EQ(Moves[0].Store, 0);
    EXPECT_EQ(Moves[0].From, RankDay);

    // Every item is of category 1: both branches' sales of the day.
    auto *c = Open<TSale_FrmRepCatItemsProfits>();
    ASSERT_GT(c->CmbCats->count(), 0);
    SetComboValue(c->CmbCats, 1);
    SetPeriod(c, RankDay, RankDay);
    c->BtnDisplayReport->click();
    EXPECT_EQ(c->BranchId, 0);
    EXPECT_EQ(Rows(c), 12);
    EXPECT_EQ(c->FooterText(1), QStringLiteral("349.00"));
    EXPECT_EQ(Searches, 1);
    EXPECT_EQ(c->RepReadTextField(12), QStringLiteral("Category : ") + c->CmbCats->currentText());
}

TEST_F(ItemRankReportsTest, ProfitMenuArabicAndAStoppedServer)
{
    for (const QString &cls : {QStringLiteral("TSale_FrmRepItemsProfits"), QStringLiteral("TSale_FrmRepCatItemsProfits")}) {
        bool inMenu = false;
        for (const QString &line : QString::fromUtf8(MainMenuDesign).split(QLatin1Char('\n')))
            inMenu = inMenu || line.section(QLatin1Char('|'), 3, 3) == cls;
        EXPECT_TRUE(inMenu) << cls.toStdString();
        QWidget *w = Env->Helper()->ShowFormX(cls, nullptr);
        ASSERT_NE(w, nullptr) << cls.toStdString();
        Forms.emplace_back(w);
        auto *f = dynamic_cast<TRepGridWindow *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=%1").arg(f->FormId())), cls);
        EXPECT_FALSE(f->windowTitle().isEmpty());
    }

    TwelveItems();
    UseLanguage(loArabic);
    MultiBranch = true;
    auto *f = Open<TSale_FrmRepCatItemsProfits>();
    EXPECT_EQ(f->Grid1->Columns()->Items(9)->Caption(), QStringLiteral("ن/تكلفة"));
    for (QComboBox *c : {f->CmbBranches, f->CmbInvType, f->CmbCats}) {
        c->setFocus();
        guitest::typeText(c, QStringLiteral("مجموعة' \\%"));
    }
    SetPeriod(f, RankDay, RankDay);
    f->BtnDisplayReport->click();
    EXPECT_GE(Rows(f), -1);
    SetComboValue(f->CmbCats, 1);
    f->CmbInvType->setCurrentIndex(0);
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    ServerBack();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 12);
    EXPECT_EQ(f->CellText(1, 0), QStringLiteral("صنف 1"));
    UseLanguage(loLatin);
}

} // namespace
