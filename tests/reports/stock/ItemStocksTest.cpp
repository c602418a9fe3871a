// The stocks of items by store on the fixture company: one item in every store with a total
// that keeps its decimals, the variant the line grid opens with the last sale price, and the
// chosen items with a column per store, rebuilt at every display.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "StockRepTest.h"
#include "appcore/AppBaseHelper.h"
#include "controls/grid/VGridColumns.h"
#include "fixture/CompanyTotals.h"
#include "reports/stock/ItemStocksForms.h"
#include "reports/stock/StockListForms.h"
#include "stores/StoreConsts.h"

namespace {

using namespace companyfx;
using namespace stockreptest;

using ItemStocksTest = StockRepTest;

TEST_F(ItemStocksTest, AnItemInEveryStoreWithItsDecimalTotal)
{
    auto *f = Open<TStore_FrmRepItemStocks>();
    // Nothing is fetched before an item is chosen.
    EXPECT_EQ(StatementsDuring([&] { f->BtnDisplayReport->click(); }), 0);
    QTest::keyClicks(f->EdtItemCode, QStringLiteral("I203"));
    QTest::keyClick(f->EdtItemCode, Qt::Key_Return);
    ASSERT_EQ(f->ItemId, quint32(ItemWeighed));
    f->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(f->Grid1), (QList<QStringList>{{"M1", "Main store", "2.75", "Kg", ""},
                                                      {"M2", "Second store", "1.5", "Kg", ""}}));
    EXPECT_FALSE(f->Grid1->Columns()->Items(4)->Visible());
    // 2.75 and 1.5 kg are 4.250 kg, not 4.
    EXPECT_EQ(f->FooterTexts().value(1), QStringLiteral("4.250"));
}

TEST_F(ItemStocksTest, TheLineGridOpensTheVariantWithTheLastSalePrice)
{
    ASSERT_TRUE(DoShowItemStocks);
    DoShowItemStocks(ItemTen, QStringLiteral("I201"), QStringLiteral("Item 201"));
    TStore_FrmRepItemStocksX *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *x = qobject_cast<TStore_FrmRepItemStocksX *>(w))
            f = x;
    ASSERT_NE(f, nullptr);
    Forms.emplace_back(f);
    EXPECT_TRUE(f->PanTop->isHidden());
    EXPECT_TRUE(f->Grid1->Columns()->Items(4)->Visible());
    EXPECT_EQ(f->EdtItemCode->text(), QStringLiteral("I201"));
    ASSERT_GE(f->Grid1->RowCount() - 1, 1);
    const QStringList row = GridRows(f->Grid1).value(0);
    EXPECT_EQ(row.value(0), QStringLiteral("M1"));
    // Sold at 10.00 from store 1.
    EXPECT_EQ(row.value(4), MoneyFmtPrice(10));
}

TEST_F(ItemStocksTest, ChosenItemsGetAColumnPerStoreRebuiltAtEachDisplay)
{
    auto *f = Open<TStore_FrmRepItemsStocks>();
    AnswerItemSearch(QStringLiteral("I203"));
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->Grid1->ColCount(), 5);
    EXPECT_EQ(f->Grid1->Columns()->Items(3)->Caption(), QStringLiteral("Main store"));
    EXPECT_EQ(f->Grid1->Columns()->Items(4)->Caption(), QStringLiteral("Second store"));
    EXPECT_EQ(GridRows(f->Grid1), (QList<QStringList>{{"I203", "Weighed rice", "", "2.75", "1.5"}}));

    // Another item held in one store only: its columns alone.
    AnswerItemSearch(QStringLiteral("I204"));
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->Grid1->ColCount(), 4);
    EXPECT_EQ(f->Grid1->Columns()->Items(3)->Caption(), QStringLiteral("Main store"));
    EXPECT_EQ(GridRows(f->Grid1), (QList<QStringList>{{"I204", "Batch medicine", "", "14"}}));

    // A cancelled search leaves the rows as they are.
    AnswerItemSearch(QString());
    f->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(f->Grid1), (QList<QStringList>{{"I204", "Batch medicine", "", "14"}}));
}

} // namespace

namespace {

// The printed reports carry their totals under their columns: the stock of an item with its
// decimals, and the movement totals of a store.
TEST_F(ItemStocksTest, ThePrintedTotalsAreTheFootersTotals)
{
    auto *f = Open<TStore_FrmRepItemStocks>();
    QTest::keyClicks(f->EdtItemCode, QStringLiteral("I203"));
    QTest::keyClick(f->EdtItemCode, Qt::Key_Return);
    f->BtnDisplayReport->click();
    const QString stocks = PrintedText(f);
    for (const char *part : {"I203", "Weighed rice", "Main store", "Second store", "2.75", "4.250", "Total"})
        EXPECT_TRUE(stocks.contains(QString::fromUtf8(part))) << part << "\n" << stocks.toStdString();

    auto *t = Open<TStore_FrmItemsTrans>();
    t->CmbStores->setCurrentIndex(t->CmbStores->findData(int(Store1)));
    SetPeriod(t->Period, StockDayI1, StockDayI2);
    AnswerItemSearch(QStringLiteral("I20"));
    t->BtnDisplayReport->click();
    const QString totals = PrintedText(t);
    for (const char *part : {"Main store", "56.75", "29.75", "Batch medicine"})
        EXPECT_TRUE(totals.contains(QString::fromUtf8(part))) << part << "\n" << totals.toStdString();
}

} // namespace
