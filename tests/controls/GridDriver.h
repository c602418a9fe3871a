#pragma once

// Drives a grid as a user does: keys go to the widget that has the focus (the cell editor
// once one is open, else the grid), and every key is followed by the events it causes.

#include <QApplication>
#include <QTest>

#include "GuiFixture.h"
#include "controls/grid/VInplaceEdit.h"
#include "controls/grid/VStringGrid.h"

namespace guitest {

struct GridDriver
{
    TVStringGrid *Grid = nullptr;

    QWidget *Target() const { return QApplication::focusWidget() ? QApplication::focusWidget() : Grid; }
    void Type(const QString &Text) const
    {
        for (QChar c : Text) {
            typeText(Target(), QString(c));
            QCoreApplication::processEvents();
        }
    }
    void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) const
    {
        QTest::keyClick(Target(), K, M);
        QCoreApplication::processEvents();
    }
    void GoTo(int Col, int Row) const
    {
        Grid->setFocus();
        Grid->FocusCell(Col, Row, true);
        QCoreApplication::processEvents();
    }
    // A right click on a cell as the mouse gives it: through the window, so that the
    // context menu event follows the press as it does on screen.
    void RightClick(int Col, int Row) const
    {
        QWidget *top = Grid->window();
        const QPoint at = Grid->viewport()->mapTo(top, Grid->CellRect(Col, Row).center());
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, at);
        QCoreApplication::processEvents();
    }
    bool EditorOpen() const
    {
        QWidget *e = Grid->InplaceEdit() ? Grid->InplaceEdit()->Editor() : nullptr;
        return e && e->isVisible();
    }
};

} // namespace guitest
