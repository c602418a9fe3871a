// The items errors wizard on a real server: a line whose unit left its item is listed on the
// units page and fixed by taking the item's input unit.

#include <QPushButton>
#include <QRadioButton>

#include "ItemMasterTestDb.h"
#include "controls/grid/VStringGrid.h"
#include "stores/forms/CheckItemsErrorsForm.h"

using namespace storetest;

namespace {

class CheckItemsErrorsTest : public ItemMasterTest
{
};

TEST_F(CheckItemsErrorsTest, ALineWhoseUnitLeftItsItemIsListedAndFixed)
{
    const quint32 item = Item(QStringLiteral("U1"), 12);
    ASSERT_GT(SaveDoc(TypeReceipt, {{item, 2, 5}}), 0);
    const QString det = Scalar(QStringLiteral("SELECT DetId FROM doc_det WHERE ItemId=%1").arg(item));
    ASSERT_EQ(Exec(QStringLiteral("UPDATE doc_det SET UnitId=2, UnitFactor=12, IsDirty=0 WHERE DetId=%1").arg(det)), 1);
    ASSERT_EQ(Exec(QStringLiteral("DELETE FROM stor_it_units WHERE ItemId=%1 AND UnitId=2").arg(item)), 1);

    auto *f = Open<TStore_FrmCheckItemsErros>();
    EXPECT_EQ(f->Page(), 0);
    EXPECT_FALSE(f->BtnFix->isVisible()) << "no fix on the introduction";
    EXPECT_FALSE(f->BtnBack->isEnabled());
    f->BtnNext->click();
    EXPECT_EQ(f->Page(), 1);
    EXPECT_EQ(f->RowCount(1), 0);
    f->BtnFix->click(); // an empty page: nothing happens
    f->BtnNext->click();
    ASSERT_EQ(f->Page(), 2);
    EXPECT_TRUE(f->BtnBack->isEnabled());
    ASSERT_EQ(f->RowCount(2), 1);
    EXPECT_EQ(f->Grid(2)->CellText(3, 1), QStringLiteral("U1"));

    // Without a chosen row the fix waits; with it the line takes the input unit.
    f->Grid(2)->SetRow(1);
    f->RdoUnitIn->setChecked(true);
    f->BtnFix->click();
    EXPECT_EQ(f->RowCount(2), 0) << "the page is read again";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(UnitId, ' ', UnitFactor, ' ', IsDirty) FROM doc_det WHERE DetId=%1").arg(det)),
              QStringLiteral("1 1 1"));

    f->BtnNext->click();
    EXPECT_EQ(f->Page(), 3);
    f->BtnNext->click();
    EXPECT_EQ(f->Page(), 4);
    EXPECT_EQ(f->RowCount(4), 0);
    EXPECT_FALSE(f->BtnNext->isEnabled());
}

// A factor changed on the item after the line was written: the factors page lists the line
// and its one fix gives every line its unit's factor again.
TEST_F(CheckItemsErrorsTest, LinesTakeTheirUnitsFactorAgain)
{
    const quint32 item = Item(QStringLiteral("F1"), 6);
    ASSERT_GT(SaveDoc(TypeReceipt, {{item, 1, 5}}), 0);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE doc_det SET UnitId=2, UnitFactor=6 WHERE ItemId=%1").arg(item)), 1);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_it_units SET UnitFactor=10 WHERE ItemId=%1 AND UnitId=2").arg(item)), 1);
    auto *f = Open<TStore_FrmCheckItemsErros>();
    for (int i = 0; i < 3; ++i)
        f->BtnNext->click();
    ASSERT_EQ(f->Page(), 3);
    ASSERT_EQ(f->RowCount(3), 1);
    f->Grid(3)->SetRow(1);
    f->BtnFix->click();
    EXPECT_EQ(f->RowCount(3), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UnitFactor FROM doc_det WHERE ItemId=%1").arg(item)), QStringLiteral("10"));
}

} // namespace
