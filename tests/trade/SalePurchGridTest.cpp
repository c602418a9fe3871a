// The sale and purchase line grid: its columns, the sale editors writing into the lines,
// and the price hint with the salesman's prices and the cost the user may see.

#include <QLabel>
#include <gtest/gtest.h>

#include "../controls/GridDriver.h"
#include "../controls/GuiFixture.h"
#include "TradeTestDb.h"
#include "appcore/MultiHintManager.h"
#include "controls/grid/VStringGrid.h"
#include "stores/docs/StoreDocDetails.h"
#include "documents/SalesCacheLists.h"
#include "trade/PurchSalesData.h"
#include "trade/TradeSql.h"
#include "trade/forms/SalePurchGrid.h"

using namespace tradetest;

namespace {

class SalePurchGridTest : public TradeDbTest
{
protected:
    void SetUp() override
    {
        TradeDbTest::SetUp();
        guitest::ensureControlsRegistered();
        // A salesman of price lists 2 to 4 with a discount of 10 %.
        Man = Worker(QStringLiteral("901"), 2, 1);
        Exec(QStringLiteral("UPDATE glob_workers SET PListId=2, PListIdMin=4, DiscountPerc=10 WHERE WorkerId=%1").arg(Man));
        ItemId = Item(QStringLiteral("P1"), 10, 15);
        Exec(QStringLiteral("UPDATE stor_it_units SET Price2=20, Price3=30, Price4=40, Price5=50, PPrice=8, Cost=9 "
                            "WHERE ItemId=%1")
                 .arg(ItemId));
        Exec(QStringLiteral("UPDATE stor_items SET ItemGroups=2 WHERE ItemId=%1").arg(ItemId));
    }
    void TearDown() override
    {
        Manager.reset();
        delete Grid;
        FreeFrmHint();
        TradeDbTest::TearDown();
    }

    // A module of the type with its grid, every sale column shown.
    TTestSaleModule *Open(int Type)
    {
        TTestSaleModule *m = Module(Type);
        Grid = new TVStringGrid();
        Grid->resize(1400, 300);
        Grid->show();
        Manager = TItemsGridManager::Make<TSalePurchGridManager>(m, Grid);
        Manager->SetDisplayFields(SalesDisplayFlds);
        Manager->SetEditFields(SalesEditFlds);
        return m;
    }
    QPoint CellCenter(int Field, int Row) const
    {
        return Grid->CellRect(Manager->FieldIndexToGridCol(Field), Row).center();
    }

    quint32 Man = 0, ItemId = 0;
    TVStringGrid *Grid = nullptr;
    std::unique_ptr<TSalePurchGridManager> Manager;
};

TEST_F(SalePurchGridTest, ColumnsOfSaleDocuments)
{
    Open(TypeSaleDisc);
    // The manual cost is a purchase column; a sale grid neither shows nor edits it.
    EXPECT_FALSE(Manager->CanUseCol(spfManualCost));
    EXPECT_FALSE(Manager->CanEditCol(spfManualCost));
    EXPECT_EQ(Manager->FieldIndexToGridCol(spfManualCost), -1);
    EXPECT_GE(Manager->FieldIndexToGridCol(sgfPrice), 1);
    // The sale editors answer the sale fields; the others stay the store grid's.
    TSalePurchGridEditors eds(Modules.back()->Doc());
    for (int f : {7, 16, 17, 18, 22, 28, 29, 37, 38, 45, 48, 2, 4})
        EXPECT_TRUE(bool(eds.GetEditorClass(f))) << f;
}

TEST_F(SalePurchGridTest, SaleCellsWriteIntoTheLine)
{
    TTestSaleModule *m = Open(TypeSaleDisc);
    TSalePurchDetItem *l = Line(m->Doc(), ItemId, 2, 10);
    ASSERT_TRUE(l);
    Manager->UpdateRowCount();
    const guitest::GridDriver d{Grid};
    const int row = Grid->FixedRows();
    const int disc = Manager->FieldIndexToGridCol(spfDisc1);
    ASSERT_GE(disc, 1);
    // A discount above the line's worth (2 x 10) is refused and the cell stays open.
    d.GoTo(disc, row);
    d.Type(QStringLiteral("25"));
    d.Key(Qt::Key_Return);
    EXPECT_EQ(l->DirDisc1(), Money());
    EXPECT_TRUE(d.EditorOpen());
    d.Key(Qt::Key_Escape);
    d.GoTo(disc, row);
    d.Type(QStringLiteral("5"));
    d.Key(Qt::Key_Return);
    EXPECT_EQ(l->DirDisc1(), M("5"));
    EXPECT_EQ(l->NetValue(), M("15"));
}

TEST_F(SalePurchGridTest, PriceHintShowsTheSalesmansPricesAndTheCostToThoseWhoMaySeeIt)
{
    TTestSaleModule *m = Open(TypeSale);
    TSalePurchDoc *doc = m->Doc();
    doc->SalesData()->SetDocMan(Man);
    doc->ClearDocMan();
    ASSERT_TRUE(doc->DocMan());
    ASSERT_EQ(doc->DocMan()->PListId(), 2);
    TSalePurchDetItem *l = Line(doc, ItemId, 2, 10);
    ASSERT_TRUE(l);
    Manager->UpdateRowCount();
    const int row = Grid->FixedRows();

    // Off: nothing.
    Manager->OnGridMouseMove(Qt::NoModifier, CellCenter(sgfPrice, row).x(), CellCenter(sgfPrice, row).y());
    EXPECT_EQ(Manager->HintDet(), nullptr);
    Manager->SetShowPriceHint(true);
    // Over the quantity, or over the price of the empty row: nothing.
    Manager->OnGridMouseMove(Qt::NoModifier, CellCenter(sgfQty, row).x(), CellCenter(sgfQty, row).y());
    EXPECT_EQ(Manager->HintDet(), nullptr);
    Manager->OnGridMouseMove(Qt::NoModifier, CellCenter(sgfPrice, row + 1).x(), CellCenter(sgfPrice, row + 1).y());
    EXPECT_EQ(Manager->HintDet(), nullptr);
    // Over the price of the line: the line.
    Manager->OnGridMouseMove(Qt::NoModifier, CellCenter(sgfPrice, row).x(), CellCenter(sgfPrice, row).y());
    ASSERT_EQ(Manager->HintDet(), l);
    THintInfo info;
    info.HintPos = QPoint(10, 10);
    ASSERT_TRUE(Manager->GetGridHintData(Grid->viewport(), info));
    EXPECT_TRUE(info.HintStr.isEmpty());

    TFrmHint *h = FrmHint();
    // Lists 2 to 4 with 15 % VAT, and the same less 10 %; 1 and 5 show 0.
    const double with[5] = {0, 23, 34.5, 46, 0};
    const double less[5] = {0, 20.7, 31.05, 41.4, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(h->LblSPriceValue[i]->text(), FDocHelper->MoneyFmtPrice(with[i])) << i;
        EXPECT_EQ(h->LblSPriceValueX[i]->text(), FDocHelper->MoneyFmtPrice(less[i])) << i;
    }
    EXPECT_EQ(h->LblItemCodeValue->text(), "P1");
    EXPECT_TRUE(h->lblDiscPrcentValue->text().startsWith(QStringLiteral("10")));
    // The item is in group 2; a user of group 1 sees no cost.
    EXPECT_FALSE(h->PanCost->isVisibleTo(h->Panel()));
    TMyHintWindow *w = HintWindow();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::ToolTip);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->findChild<QLabel *>(QStringLiteral("LblSPriceValue2")));
    EXPECT_FALSE(w->findChild<QLabel *>(QStringLiteral("LblCostValue")));
    EXPECT_EQ(w->size(), h->Panel()->size() + QSize(6, 2));

    // A user of the item's group sees the purchase price and the cost, with VAT too.
    h->FUserItemGroups.SetValue(2);
    h->DisplayDetItem(l);
    EXPECT_TRUE(h->PanCost->isVisibleTo(h->Panel()));
    EXPECT_EQ(h->LblPPriceValue->text(), FDocHelper->MoneyFmt(FDocHelper->Decimals(), M("8")));
    EXPECT_EQ(h->LblCostValueVat->text(), FDocHelper->MoneyFmt(FDocHelper->Decimals(), M("10.35")));
    // Everyone sees it with "InvItemCostNoPrem".
    h->FUserItemGroups.SetValue(1);
    Set(QStringLiteral("InvItemCostNoPrem"), QStringLiteral("1"));
    h->DisplayDetItem(l);
    EXPECT_TRUE(h->PanCost->isVisibleTo(h->Panel()));

    // Screenshots of the hint in both languages.
    for (TLangOption lang : {loLatin, loArabic}) {
        guitest::LayoutDirectionScope dir(lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        // Cached names are kept in the working language.
        WorkLang = lang;
        Helper->SetLang(lang);
        if (TCacheList *l = TradeCachedList(ckPriceLists))
            l->Load();
        h->SetLang(lang);
        h->setLayoutDirection(lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        w->ActivateHintData(QPoint(10, 10), l);
        guitest::saveScreenshot(w, lang == loArabic ? QStringLiteral("price-hint-ar") : QStringLiteral("price-hint-en"));
    }

    Manager->SetShowPriceHint(false);
    EXPECT_FALSE(w->isVisible());
}

} // namespace
