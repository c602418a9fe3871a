// The items errors wizard on a real server: a line whose unit left its item is listed on the
// units page and fixed by taking the item's input unit.

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ItemMasterTestDb.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/grid/VStringGrid.h"
#include "stores/StoreItem.h"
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

// An item kept at average whose method became first in first out after it was issued: its
// issue took from no incoming line, so the store-methods page lists it. Putting it back at
// average runs in one transaction: when the second statement fails the method stays as it
// was, the server's reason is shown and the line stays listed; then it succeeds.
TEST_F(CheckItemsErrorsTest, TheStoreMethodGoesBackToAverageWholeOrNotAtAll)
{
    const quint32 item = Item(QStringLiteral("M1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{item, 10, 5}}), 0);
    ASSERT_GT(SaveDoc(TypeIssue, {{item, 4, 0}}), 0);
    auto it = NewItem();
    ASSERT_TRUE(it->Load(item));
    it->SetStoreMethod(iwFifo);
    ASSERT_TRUE(it->Save()) << it->ErrCode;

    RegisterCheckItemsErrorsForm();
    auto *f = dynamic_cast<TStore_FrmCheckItemsErros *>(OpenFormClass(QStringLiteral("TStore_FrmCheckItemsErros"), nullptr));
    ASSERT_NE(f, nullptr);
    Keep(f);
    EXPECT_EQ(f->FormId(), 262);
    QTest::mouseClick(f->BtnNext, Qt::LeftButton);
    ASSERT_EQ(f->Page(), 1);
    ASSERT_EQ(f->RowCount(1), 1);
    EXPECT_EQ(f->Grid(1)->CellText(3, 1), QStringLiteral("M1"));
    f->Grid(1)->SetRow(1);
    f->RdoMethodAvg->setChecked(true);

    // The lines cannot be marked: the method change before them is rolled back.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER doc_det_locked BEFORE UPDATE ON doc_det FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'lines locked by the test'")),
              0);
    Shown.clear();
    QTest::mouseClick(f->BtnFix, Qt::LeftButton);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT StoreMethod FROM stor_items WHERE ItemId=%1").arg(item)), QStringLiteral("2"));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("lines locked by the test"))) << Shown[0].toStdString();
    EXPECT_EQ(f->RowCount(1), 1);

    ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER doc_det_locked")), 0);
    Shown.clear();
    QTest::mouseClick(f->BtnFix, Qt::LeftButton);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT StoreMethod FROM stor_items WHERE ItemId=%1").arg(item)), QStringLiteral("1"));
    EXPECT_EQ(f->RowCount(1), 0) << "the page is read again";
    EXPECT_EQ(Stock(item).section(QLatin1Char(' '), 1, 1), QStringLiteral("6"));
}

} // namespace
