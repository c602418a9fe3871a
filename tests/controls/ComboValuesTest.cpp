/*
 * Checks the helpers that read and set a combo box by the id kept with each entry, and those that
 * focus and centre widgets. Ids go in as item data and come back as 64-bit numbers, with 0 and an
 * empty name when nothing is chosen.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "GuiFixture.h"
#include "controls/ComboValues.h"

TEST(ComboValues, IdsOfEntries)
{
    QComboBox cb;
    cb.addItem("01 - Cash", 5);
    // 9000000000 does not fit in 32 bits, so an id narrowed on the way would fail below.
    cb.addItem("Bank", qint64(9000000000LL));
    cb.setCurrentIndex(-1);
    EXPECT_EQ(GetComboValue(&cb), 0);
    EXPECT_EQ(GetComboName(&cb, false), "");
    SetComboValue(&cb, 9000000000LL);
    EXPECT_EQ(cb.currentIndex(), 1);
    EXPECT_EQ(GetComboValue(&cb), 9000000000LL);
    SetComboValue(&cb, 5);
    // With true the leading "01 - " is dropped from the name; with false the entry's text comes
    // whole.
    EXPECT_EQ(GetComboName(&cb, true), "Cash");
    EXPECT_EQ(GetComboName(&cb, qint64(5), false), "01 - Cash");
    EXPECT_EQ(GetComboName(&cb, qint64(6), false), "");
    SetComboValue(&cb, 7); // no entry carries it
    EXPECT_EQ(cb.currentIndex(), -1);
    SetComboValue(nullptr, 5);
    EXPECT_EQ(GetComboValue(nullptr), 0);
}

TEST(ComboValues, FocusReachesHiddenTabPagesAndCentring)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tabs = new QTabWidget;
    layout->addWidget(tabs);
    auto *page1 = new QWidget;
    auto *page2 = new QWidget;
    auto *edit1 = new QLineEdit(page1);
    auto *edit2 = new QLineEdit(page2);
    tabs->addTab(page1, "one");
    tabs->addTab(page2, "two");
    window.show();
    window.activateWindow();
    // edit2 is on the page not shown, so its tab must be brought forward before it can take the
    // focus.
    EXPECT_TRUE(TryFocusControl(edit2));
    EXPECT_EQ(tabs->currentWidget(), page2);
    EXPECT_TRUE(edit2->isVisible());
    EXPECT_FALSE(edit1->isVisible());
    edit1->setEnabled(false);
    EXPECT_FALSE(TryFocusControl(edit1));
    edit1->setEnabled(true);
    edit1->hide();
    EXPECT_FALSE(TryFocusControl(edit1));
    EXPECT_FALSE(TryFocusControl(nullptr));

    QWidget parent;
    parent.resize(101, 51);
    auto *child = new QWidget(&parent);
    child->resize(20, 10);
    DoCenterControl(child);
    // (101 - 20) / 2 and (51 - 10) / 2 give 40 and 20, the halves dropped.
    EXPECT_EQ(child->pos(), QPoint(40, 20));
}
