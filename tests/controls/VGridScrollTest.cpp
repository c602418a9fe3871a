// Scrolling and mouse sizing of the virtual grid.

#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include "VGridFixture.h"

namespace {

// One fixed row is at index 0, so the view starts with TopRow() at 1 and the expected rows below
// count from there.
TEST_F(VGridTest, ScrollBarsMoveTheViewByWholeCells)
{
    grid->SetRowCount(1000);
    showGrid();
    QScrollBar *bar = grid->verticalScrollBar();
    // The range is 0 to 127 although the grid has 1000 rows: a bar value is a scaled position, not
    // a row index, so the scrolled distance is checked through TopRow().
    ASSERT_EQ(bar->maximum(), 127);
    // Taken from the shown grid because the count depends on its size. With 10 visible rows a page
    // step goes from row 1 to 11 and the single step after it to 12.
    const int fullRows = grid->VisibleRowCount();

    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(grid->TopRow(), 1 + fullRows);
    // One bar unit covers about eight rows, so a single row hardly moves the thumb. A top row
    // worked out again from the rounded bar value would land elsewhere.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid->TopRow(), 2 + fullRows) << "the bar must not pull the view back";

    // The end of the bar means the last page, not the last row at the top. With 10 visible rows
    // TopRow() is 990, and 990 + 10 - 1 = 999.
    bar->setSliderPosition(127);
    const int last = grid->TopRow();
    EXPECT_EQ(last + grid->VisibleRowCount() - 1, 999) << "the thumb at the end shows the last row";
    EXPECT_EQ(bar->value(), 127);
    // Qt still emits actionTriggered when the value is at its maximum, so the grid itself has to
    // stop at the last page.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid->TopRow(), last) << "no scrolling past the end";

    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(grid->TopRow(), grid->FixedRows());
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(VGridTest, WheelMovesTheCurrentRow)
{
    grid->SetRowCount(3);
    int clicks = 0;
    // Counts OnClick, which a wheel step raises when it changes the current row.
    grid->OnClick = [&](QObject *) { ++clicks; };
    showGrid();
    auto wheel = [&](int delta) {
        const QPointF at = grid->CellRect(2, 1).center();
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack and the row can be checked straight after.
        QWheelEvent e(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &e);
    };
    wheel(-120);
    EXPECT_EQ(grid->CurrentRow(), 2);
    wheel(-120);
    EXPECT_EQ(grid->CurrentRow(), 2) << "not past the last row";
    // Two notches from row 2 would reach row 0, which is fixed, so the move stops at row 1.
    wheel(240);
    EXPECT_EQ(grid->CurrentRow(), 1) << "not into the fixed rows";
    // Three wheel events but two changes, 1 to 2 and 2 to 1; the one held at the last row raises
    // no click.
    EXPECT_EQ(clicks, 2);
}

TEST_F(VGridTest, OneColumnGridScrollsSidewaysByPixels)
{
    grid->SetColCount(1);
    grid->SetFixedCols(0);
    // With a single column there is no next column to step to, so a column this wide can be seen
    // to its end only by pixel scrolling.
    grid->Columns()->Items(0)->SetWidth(2000);
    showGrid();
    QScrollBar *bar = grid->horizontalScrollBar();
    // Measured before the step; scrolling right lowers the cell's left edge, so the difference
    // below is positive.
    const int left = grid->CellRect(0, 2).left();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid->LeftCol(), 0);
    const int moved = left - grid->CellRect(0, 2).left();
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, 20) << "one character width, not a whole column";

    grid->SetColCount(3);
    grid->Columns()->Items(0)->SetWidth(300);
    for (int c = 1; c < 3; ++c)
        grid->Columns()->Items(c)->SetWidth(300);
    // With several columns the same action moves by a whole column again, from 0 to 1.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid->LeftCol(), 1);
}

TEST_F(VGridTest, MouseSizingOfAColumn)
{
    grid->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoColSizing});
    std::vector<std::pair<int, int>> widths;
    grid->OnColWidthChanged = [&](QObject *, int ACol, int NewWidth) { widths.push_back({ACol, NewWidth}); };
    showGrid();
    QWidget *vp = grid->viewport();
    auto drag = [&](int dx) {
        // The header is measured again for each drag, since an earlier drag may have moved its
        // edge. QRect::right() is the last pixel inside, so one more lands just past the cell.
        const QRect head = grid->CellRect(1, 0);
        const QPoint from(head.right() + 1, head.center().y());
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QTest::mouseMove(vp, from + QPoint(dx, 0));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, from + QPoint(dx, 0));
    };
    // The column starts 64 wide, and 64 + 30 = 94.
    drag(30);
    EXPECT_EQ(grid->ColWidths(1), 94);
    // 94 - 93 = 1, the largest width that is still refused; the handler is not called for it
    // either.
    drag(-93);
    EXPECT_EQ(grid->ColWidths(1), 94) << "a width of one pixel or less is not applied";
    EXPECT_EQ(widths, (std::vector<std::pair<int, int>>{{1, 94}}));

    grid->Columns()->Items(1)->SetCanResize(false);
    drag(10);
    EXPECT_EQ(grid->ColWidths(1), 94);
}

} // namespace

namespace {

TEST_F(VGridTest, DraggingHeadersMovesColumnsAndRows)
{
    grid->SetRowCount(6);
    grid->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoColMoving, vgoRowMoving});
    std::vector<std::pair<int, int>> moves;
    grid->OnColMoved = [&](QObject *, int From, int To) { moves.push_back({From, To}); };
    // Row moves are recorded negated so that one list keeps both kinds apart and in order: {-4,
    // -2} is row 4 moved to 2.
    grid->OnRowMoved = [&](QObject *, int From, int To) { moves.push_back({-From, -To}); };
    showGrid();
    QWidget *vp = grid->viewport();
    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    };
    // Compared by pointer later: the column object itself has to end up at index 3.
    TVGridColumn *moved = grid->Columns()->Items(1);
    drag(grid->CellRect(1, 0).center(), grid->CellRect(3, 0).center());
    EXPECT_EQ(grid->Columns()->Items(3), moved);
    drag(grid->CellRect(0, 4).center(), grid->CellRect(0, 2).center());
    grid->Columns()->Items(2)->SetCanMove(false);
    // The column at index 2 may not move, so this drag adds nothing to the list and must still
    // leave the grid in its normal state.
    drag(grid->CellRect(2, 0).center(), grid->CellRect(4, 0).center());
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{1, 3}, {-4, -2}}));
    EXPECT_EQ(grid->GridState(), vgsNormal);
}

} // namespace

namespace {

// What the window shows now, as the screen has it (the scrolled pixels, not a repaint).
QImage onScreen(QWidget *window, QWidget *part)
{
    // Pending paint events have to be handled first, or the grab would show the window before the
    // scroll.
    QCoreApplication::processEvents();
    const QImage all = window->screen()->grabWindow(window->winId()).toImage();
    // The grab covers the whole window, so the part's rectangle is mapped to window coordinates
    // and cut out.
    return all.copy(QRect(part->mapTo(window, QPoint(0, 0)), part->size()));
}

TEST_F(VGridTest, ScrolledPixelsMatchAFullRepaint)
{
    grid->SetColCount(10);
    grid->SetRowCount(200);
    // Each cell has its own text, so a strip left at the wrong place differs from the repaint.
    grid->OnGetCellText = [](QObject *, int ACol, int ARow, QString &Text) {
        Text = QStringLiteral("%1:%2").arg(ACol).arg(ARow);
    };
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        grid->SetBiDiMode(dir);
        showGrid();
        for (QScrollBar *bar : {grid->verticalScrollBar(), grid->horizontalScrollBar()}) {
            // A short step, a full page and a step back cover small, large and reversed shifts.
            for (auto action : {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderPageStepAdd,
                                QAbstractSlider::SliderSingleStepSub}) {
                bar->triggerAction(action);
                // Grabbed before repaint(), which draws at once; in the other order both images
                // would show the repaint.
                const QImage scrolled = onScreen(window, grid->viewport());
                grid->viewport()->repaint();
                const QImage repainted = onScreen(window, grid->viewport());
                EXPECT_TRUE(scrolled == repainted)
                    << "direction " << int(dir) << ", " << (bar == grid->verticalScrollBar() ? "rows" : "columns")
                    << ", action " << int(action);
            }
        }
    }
}

} // namespace
