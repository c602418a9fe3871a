/*
 * Checks how the column widths of a combo box set the width of its drop-down, and which cell texts
 * it asks for when an item is painted. makeCombo gives a shown box whose OnGetColText notes every
 * pair of item and column in `asked`; a test clears that list, paints with drawItem and reads from
 * it which columns were drawn. Painting goes by a width table that a drop-down or ReCalcDropDown
 * works out, so a changed column shows only after one of these.
 */
#include "GuiFixture.h"

#include "controls/MultiColComboBox.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

using namespace guitest;

namespace {

// The boxes have no parent and are deleted by the base TearDown. That comes before the fixture
// itself goes, which matters because their callback holds `this`.
class MultiColComboBoxTest : public GuiTest
{
protected:
    // The customer picker of a document line: code and name.
    TMultiColComboBoxFull *makeCombo(std::initializer_list<int> widths, int boxWidth)
    {
        auto *combo = new TMultiColComboBoxFull;
        combo->setObjectName(QStringLiteral("CmbCustomer"));
        for (int w : widths)
            combo->Columns().Add().SetWidth(w);
        combo->addItems({QStringLiteral("1001"), QStringLiteral("1002")});
        combo->OnGetColText = [this](int index, int col) {
            asked.push_back({index, col});
            return QStringLiteral("%1/%2").arg(index).arg(col);
        };
        combo->resize(boxWidth, combo->sizeHint().height());
        combo->show();
        return combo;
    }
    // Draws item 0 as the list would.
    static void drawItem(TCustomMultiColCombo *combo)
    {
        QImage img(400, 20, QImage::Format_ARGB32);
        QPainter p(&img);
        QStyleOptionViewItem opt;
        opt.rect = QRect(0, 0, 400, 20);
        opt.palette = combo->palette();
        combo->DrawItem(&p, opt, 0);
    }
    std::vector<std::pair<int, int>> asked;
};

} // namespace

TEST_F(MultiColComboBoxTest, DropDownIsAsWideAsTheColumnsButNeverNarrowerThanTheBox)
{
    auto *combo = makeCombo({80, 180}, 150);
    combo->showPopup();
    // 80 + 180 = 260, more than the 150 of the box.
    EXPECT_EQ(combo->DropHandle()->width(), 260);
    EXPECT_EQ(combo->ColWidths(), (QVector<int>{80, 180}));
    saveScreenshot(combo->DropHandle(), QStringLiteral("combo-two-columns"));
    combo->hidePopup();

    auto *narrow = makeCombo({40, 50}, 150);
    narrow->showPopup();
    // 40 + 50 = 90 would be narrower than the box, so its 150 counts.
    EXPECT_EQ(narrow->DropHandle()->width(), 150);
    narrow->hidePopup();
}

TEST_F(MultiColComboBoxTest, ColumnsComeFromTheCollection)
{
    auto *combo = makeCombo({80, 0, 100}, 150);
    EXPECT_EQ(combo->ColCount(), 3);
    // Opening the list fills the width table. It may also paint items, so `asked` is emptied
    // before the measured drawing.
    combo->showPopup();
    combo->hidePopup();
    asked.clear();
    drawItem(combo);
    // A zero-width column shows nothing.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}}));

    // A column added after the widths were computed is not drawn (nor read beyond the
    // width table) until the next drop-down.
    combo->Columns().Add().SetWidth(50);
    asked.clear();
    drawItem(combo);
    EXPECT_EQ(asked.size(), 2u);
    combo->ReCalcDropDown();
    asked.clear();
    drawItem(combo);
    // Columns 0, 2 and the new 3; column 1 still has no width.
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(MultiColComboBoxTest, OneColumnShowsTheItemTextWithoutAskingTheEvent)
{
    TCustomMultiColCombo combo;
    combo.addItem(QStringLiteral("Cash"));
    int calls = 0;
    combo.OnGetColText = [&](int, int) {
        ++calls;
        return QString();
    };
    EXPECT_EQ(combo.GetColText(0, 0), QStringLiteral("Cash"));
    drawItem(&combo);
    // With a single column the text comes from the item, both when asked for directly and when
    // painted.
    EXPECT_EQ(calls, 0);

    combo.SetColCount(2);
    combo.OnGetColWidth = [](int col) { return col == 0 ? -5 : 120; };
    combo.GetColsWidthData();
    EXPECT_EQ(combo.ColWidths(), (QVector<int>{0, 120})) << "a negative width counts as 0";
}
