#include "PosScan.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QString>
#include <QWidget>
#include <algorithm>

#include "BenchSupport.h"
#include "controls/grid/VStringGrid.h"

namespace bench {

double Percentile(std::vector<double> V, double P)
{
    if (V.empty())
        return 0;
    std::sort(V.begin(), V.end());
    return V[std::min(V.size() - 1, size_t(P * double(V.size() - 1) + 0.5))];
}

QByteArray PosScanCode(int Line)
{
    return CatalogueBarcode(quint32(100 + Line * 997 % 19000), Line % 2 == 0 ? 1 : 2);
}

namespace {

// Sees whether the grid paints the rows of a new line by itself (the paint the user waits for).
class RowPaintWatch : public QObject
{
public:
    explicit RowPaintWatch(QRect Rows) : FRows(Rows) {}
    bool Painted = false;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && static_cast<QPaintEvent *>(e)->region().intersects(FRows))
            Painted = true;
        return false;
    }

private:
    QRect FRows;
};

} // namespace

bool ScanIntoGrid(TVStringGrid *Grid, int Col, int Row, const QByteArray &Code)
{
    Grid->setFocus();
    Grid->FocusCell(Col, Row, true);
    for (char c : Code) {
        QWidget *w = QApplication::focusWidget() ? QApplication::focusWidget() : Grid;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QLatin1Char(c)));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QLatin1Char(c)));
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }
    QWidget *w = QApplication::focusWidget() ? QApplication::focusWidget() : Grid;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    const QRect cell = Grid->CellRect(Col, Row);
    RowPaintWatch watch(QRect(0, cell.top(), Grid->viewport()->width(), cell.height()));
    Grid->viewport()->installEventFilter(&watch);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : w, &release);
    QApplication::processEvents();
    Grid->viewport()->removeEventFilter(&watch);
    // The line must be on the screen before the scan counts as done: painted now when the
    // event loop has not painted its row.
    if (!watch.Painted)
        Grid->repaint();
    return watch.Painted;
}

} // namespace bench
