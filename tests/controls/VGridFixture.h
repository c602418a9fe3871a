#pragma once

// Shared set-up of the virtual grid tests: a grid in a shown, active window.

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "GuiFixture.h"
#include "controls/grid/VStringGrid.h"

class VGridTest : public guitest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = new QWidget;
        window->resize(420, 300);
        grid = new TVStringGrid(window);
        grid->setGeometry(0, 0, 420, 300);
    }

    void showGrid()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        grid->setFocus();
        QCoreApplication::processEvents();
    }

    // What the grid's client area shows now.
    QImage render() { return grid->viewport()->grab().toImage(); }

    // The rows whose height differs from the default, with their heights.
    std::map<int, int> heights() const
    {
        std::map<int, int> m;
        for (int r = 0; r < grid->RowCount(); ++r)
            if (grid->RowHeights(r) != grid->DefaultRowHeight())
                m[r] = grid->RowHeights(r);
        return m;
    }

    QWidget *window = nullptr;
    TVStringGrid *grid = nullptr;
};
