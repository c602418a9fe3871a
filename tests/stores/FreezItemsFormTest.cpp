// The frozen items window: freezing by code, selecting rows by the menu and by double
// click, unfreezing exactly the selected rows.

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "ItemMasterTestDb.h"
#include "controls/grid/VStringGrid.h"
#include "stores/StoreEngine.h"
#include "stores/forms/FreezItemsForm.h"

using namespace storetest;

namespace {

class FreezItemsFormTest : public ItemMasterTest
{
protected:
    QStringList Frozen()
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(ItemCode ORDER BY ItemCode) FROM stor_items WHERE DontUse=1"))
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    QAction *Menu(TStore_FrmFreezItems *F, const char *Name)
    {
        return F->PopupMenu1->findChild<QAction *>(QLatin1String(Name));
    }
};

TEST_F(FreezItemsFormTest, ExactlyTheSelectedRowsAreUnfrozen)
{
    for (const char *c : {"1", "2", "3", "4"})
        StoreEngine::ItemFreez(SaveItem(QLatin1String(c), QStringLiteral("صنف ") + QLatin1String(c)));
    SaveItem(QStringLiteral("5"), QStringLiteral("صنف خامس"));
    auto *f = Open<TStore_FrmFreezItems>();
    f->SetPremissions(31);
    ASSERT_EQ(f->Grid1->RowCount(), 5) << "four frozen items under the captions";
    EXPECT_EQ(f->Grid1->CellText(1, 1), QStringLiteral("1"));
    EXPECT_EQ(f->Grid1->CellText(0, 4), QStringLiteral("4")) << "rows are numbered";

    // Freezing one more by its code.
    f->EdtCode->setFocus();
    guitest::typeText(f->EdtCode, QStringLiteral("5"));
    QTest::keyClick(f->EdtCode, Qt::Key_Return);
    EXPECT_EQ(f->CmbName->currentText(), QStringLiteral("صنف خامس"));
    f->BtnFreez->click();
    ASSERT_EQ(f->Grid1->RowCount(), 6);

    // All, then rows 2 and 4 taken out again by double click: 1, 3 and 5 remain selected.
    Menu(f, "MnuSelectAll")->trigger();
    f->ToggleRow(2);
    f->ToggleRow(4);
    EXPECT_TRUE(f->Grid1->IsRowSelected(1));
    EXPECT_FALSE(f->Grid1->IsRowSelected(2));
    f->BtnUnFreez->click();
    EXPECT_EQ(Frozen(), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_EQ(f->Grid1->RowCount(), 3) << "the list is read again";

    // Inverting nothing selected selects everything; none selected unfreezes nothing.
    Menu(f, "MnuSelectNone")->trigger();
    f->BtnUnFreez->click();
    EXPECT_EQ(Frozen().size(), 2);
    Menu(f, "MnuInvert")->trigger();
    f->BtnUnFreez->click();
    EXPECT_TRUE(Frozen().isEmpty());
    EXPECT_EQ(f->Grid1->RowCount(), 2) << "an empty list: the captions and one empty row";
    f->BtnUnFreez->click();
}

} // namespace
