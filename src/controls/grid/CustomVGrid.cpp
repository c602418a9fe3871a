/*
 * Keeps the layout, scrolling and resizing of a grid widget whose view moves by whole cells.
 * FTopLeft names the first scrolled cell; CalcDrawInfo turns it, the cell sizes and the viewport
 * size into axis boundaries that hit testing, cell rectangles, repainting and the scroll bars work
 * from. Geometry is computed left to right and mirrored only at the edges by Physical and
 * LogicalX. Setters change state first, then call UpdateScrollRange, which may pull FTopLeft back,
 * and then ask for a repaint. Create must follow construction for overridden sizes and columns to
 * take effect.
 */
#include "controls/grid/CustomVGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <algorithm>

#include "controls/grid/VInplaceEdit.h"

namespace {

// Thumb positions of the scroll bars run from 0 to this value, whatever the row count.
constexpr int ScrollRange = 127;

// Actions of our own, beside QAbstractSlider's, for a released or a tracked thumb.
constexpr int ThumbPosition = 1000;
// Both values need to stay clear of the QAbstractSlider action numbers, because ModifyScrollBar
// handles the two kinds in one switch.
constexpr int ThumbTrack = 1001;

// Multiplies in 64 bits before dividing, so a large row count times ScrollRange does not overflow,
// and drops the fraction: 3 * 127 / 10 gives 38. A zero divisor yields 0 instead of a division
// error.
int mulDiv64(qint64 a, qint64 b, qint64 c)
{
    return c == 0 ? 0 : int(a * b / c);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Creation

TCustomVGrid::TCustomVGrid(QWidget *parent) : QAbstractScrollArea(parent)
{
    FColor = palette().color(QPalette::Active, QPalette::Base);
    FFixedColor = palette().color(QPalette::Active, QPalette::Button);
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the viewport before an opaque paint event, so painting has to cover every
    // pixel of the area asked for.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // Without tracking, Qt delivers mouse moves only while a button is held.
    viewport()->setMouseTracking(true);
    // Only this class's own steps can run here; Create() asks the overrides.
    int colCount = 0;
    int rowCount = 0;
    int fixedCols = 0;
    int fixedRows = 0;
    TCustomVGrid::GetInialSize(colCount, rowCount, fixedCols, fixedRows);
    SetupCells(TCustomVGrid::CreatColumns(), colCount, rowCount, fixedCols, fixedRows);
    SetBorderStyle(bsSingle);
    // The signal belongs to the application object, so a QApplication must exist before a grid is
    // constructed.
    connect(qApp, &QApplication::focusChanged, this, &TCustomVGrid::FocusChanged);
}

// Replaces the provisional cells of the constructor with those the overrides of GetInialSize and
// CreatColumns ask for. FCreated makes a second call do nothing, so columns set up after the first
// call are not thrown away.
void TCustomVGrid::Create()
{
    if (FCreated)
        return;
    FCreated = true;
    int colCount = 0;
    int rowCount = 0;
    int fixedCols = 0;
    int fixedRows = 0;
    GetInialSize(colCount, rowCount, fixedCols, fixedRows);
    SetupCells(CreatColumns(), colCount, rowCount, fixedCols, fixedRows);
    UpdateView();
}

// Takes ownership of AColumns and destroys the previous column list. The counts must be in place
// before Initialize, which puts the current cell right after the fixed ones, and FColCount is read
// back from the list so that the two agree from the start.
void TCustomVGrid::SetupCells(TVGridColumns *AColumns, int AColCount, int ARowCount, int AFixedCols, int AFixedRows)
{
    FColumns.reset(AColumns);
    FRowCount = ARowCount;
    FFixedCols = AFixedCols;
    FFixedRows = AFixedRows;
    for (int i = 0; i < AColCount; ++i)
        FColumns->InternalAdd();
    FColCount = FColumns->Count();
    Initialize();
    initScrollBars();
}

// Tearing down a widget can move the keyboard focus, while QObject would drop the connection only
// in its own, later destructor. Disconnecting first keeps FocusChanged from running on a partly
// destroyed grid.
TCustomVGrid::~TCustomVGrid()
{
    disconnect(qApp, &QApplication::focusChanged, this, &TCustomVGrid::FocusChanged);
    FScrollTimer.stop();
}

// Gives the starting size: five columns and five rows, the first of each fixed, which leaves a
// four by four block of scrolling cells.
void TCustomVGrid::GetInialSize(int &AColCount, int &ARowCount, int &AFixedCols, int &AFixedRows)
{
    AColCount = 5;
    ARowCount = 5;
    AFixedCols = 1;
    AFixedRows = 1;
}

// The caller owns the returned list; SetupCells puts it into FColumns.
TVGridColumns *TCustomVGrid::CreatColumns()
{
    return new TVGridColumns(this);
}

// Sends the view, the current cell and the anchor to the first cell that is not fixed, so a scroll
// position or selection made earlier is lost. With vgoRowSelect the anchor goes to the last column
// instead, which makes GetSelection span the whole row: with 1 fixed column out of 5 it covers
// columns 1 to 4.
void TCustomVGrid::Initialize()
{
    FTopLeft = {FFixedCols, FFixedRows};
    FCurrent = FTopLeft;
    FAnchor = FCurrent;
    if (FOptions.contains(vgoRowSelect))
        FAnchor.Col = ColCount() - 1;
}

void TCustomVGrid::initScrollBars()
{
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar *bar = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
        bar->setRange(0, 0);
        bar->setSingleStep(1);
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, o](int action) { scrollBarAction(o, action); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, o] { scrollBarReleased(o); });
    }
    ApplyScrollBarPolicy();
}

// A direction that FScrollBars leaves out is switched off entirely. The others are shown as
// needed, which means that a range of 0 to 0 set by UpdateScrollRange hides the bar.
void TCustomVGrid::ApplyScrollBarPolicy()
{
    const bool h = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    const bool v = FScrollBars == ssVertical || FScrollBars == ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// ---------------------------------------------------------------------------------------
// Properties

void TCustomVGrid::SetBorderStyle(TBorderStyle Value)
{
    FBorderStyle = Value;
    if (Value == bsSingle)
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    else
        setFrameStyle(QFrame::NoFrame);
}

// A null Value leaves the present columns untouched.
void TCustomVGrid::SetColumns(const TVGridColumns *Value)
{
    if (Value)
        FColumns->Assign(*Value);
}

// May be asked before the column list exists, and then reports 0.
int TCustomVGrid::GetColCount() const
{
    return FColumns ? FColumns->Count() : 0;
}

int TCustomVGrid::GetColWidths(int Index) const
{
    const TVGridColumn *c = FColumns->Items(Index);
    if (!c)
        return FDefaultColWidth;
    // A hidden column reports the negative line width, so that adding the line that follows a
    // column cancels it out: -1 + 1 = 0 pixels. Code that looks for visible columns therefore
    // tests for an extent above 0.
    if (!c->Visible())
        return -FGridLineWidth;
    return c->Width();
}

void TCustomVGrid::SetColWidths(int Index, int Value)
{
    TVGridColumn *c = FColumns->Items(Index);
    if (c && c->Width() != Value)
        c->SetWidth(Value);
}

// A negative value from the list means that the row has no height of its own and follows
// FDefaultRowHeight. The cast is needed because the list's lookup is not a const method.
int TCustomVGrid::GetRowHeights(int Index) const
{
    int value;
    const_cast<TIntegerKeyList &>(FRowHeights).GetItemIndex(Index, value);
    return value < 0 ? FDefaultRowHeight : value;
}

// A height equal to the default is passed on as -1, so the row follows the default height instead
// of holding a copy of it.
void TCustomVGrid::SetRowHeights(int Index, int Value)
{
    FRowHeights.SetValues(Index, Value == FDefaultRowHeight ? -1 : Value);
    if (FRowHeights.Changed())
        RowHeightChanged(Index);
}

void TCustomVGrid::RowHeightChanged(int ARow)
{
    UpdateScrollRange();
    InvalidateGrid();
    if (OnRowHeightChanged) {
        int stored;
        FRowHeights.GetItemIndex(ARow, stored);
        // The handler receives the raw value from the list, which is negative for a row that
        // follows the default height; GetRowHeights gives the height in effect.
        OnRowHeightChanged(this, ARow, stored);
    }
}

// Drops every height set for a single row, so afterwards all rows have the new default. The
// handler is told once, with row -1 standing for all rows.
void TCustomVGrid::SetDefaultRowHeight(int Value)
{
    if (Value == FDefaultRowHeight)
        return;
    FDefaultRowHeight = Value;
    FRowHeights.Clear();
    UpdateScrollRange();
    InvalidateGrid();
    if (OnRowHeightChanged)
        OnRowHeightChanged(this, -1, FDefaultRowHeight);
}

// A negative ACol refreshes the layout but raises no event, since there is no single column to
// report.
void TCustomVGrid::ColWidthChanged(int ACol)
{
    UpdateScrollRange();
    InvalidateGrid();
    if (ACol >= 0 && OnColWidthChanged)
        OnColWidthChanged(this, ACol, FColumns->Items(ACol)->Width());
}

void TCustomVGrid::ColumnShowed(int /*ACol*/)
{
    UpdateScrollRange();
    InvalidateEditor();
    InvalidateGrid();
}

// Brings FColCount back in line with the list after the columns changed by themselves. At least
// one column has to stay unfixed: with 3 fixed columns and only 2 left, the fixed count becomes 1.
// The cells are clamped before the scroll range is worked out, because that calculation starts at
// FTopLeft.
void TCustomVGrid::ColumnsChanged()
{
    FColCount = FColumns->Count();
    if (FColCount > 0 && FFixedCols >= FColCount)
        FFixedCols = FColCount - 1;
    ClampCurrentToSize();
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomVGrid::ColumnDeleted(int ACol)
{
    InvalidateGrid();
    if (OnColDeleted)
        OnColDeleted(this, ACol);
}

void TCustomVGrid::SetColor(const QColor &Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    InvalidateGrid();
}

void TCustomVGrid::SetFixedColor(const QColor &Value)
{
    if (FFixedColor == Value)
        return;
    FFixedColor = Value;
    InvalidateGrid();
}

void TCustomVGrid::SetGridLineWidth(int Value)
{
    if (FGridLineWidth == Value)
        return;
    // A negative width counts as no line at all.
    FGridLineWidth = std::max(0, Value);
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomVGrid::SetOptions(TVGridOptions Value)
{
    if (FOptions == Value)
        return;
    // Selecting whole rows and an editor that is always open exclude each other, and row selection
    // wins.
    if (Value.contains(vgoRowSelect))
        Value = Exclude(Value, vgoAlwaysShowEditor);
    FOptions = Value;
    if (!FEditorMode) {
        if (FOptions.contains(vgoAlwaysShowEditor))
            ShowEditor();
        else
            HideEditor();
    }
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomVGrid::SetScrollBars(TScrollStyle Value)
{
    if (FScrollBars == Value)
        return;
    FScrollBars = Value;
    ApplyScrollBarPolicy();
    UpdateScrollRange();
}

// The early return needs the direction to be set explicitly on this widget as well. A grid that
// merely inherited the same direction still goes on to setLayoutDirection, which pins it, so it no
// longer follows its parent.
void TCustomVGrid::SetBiDiMode(Qt::LayoutDirection Value)
{
    if (Value == layoutDirection() && testAttribute(Qt::WA_SetLayoutDirection))
        return;
    setLayoutDirection(Value);
}

void TCustomVGrid::changeEvent(QEvent *e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::LayoutDirectionChange) {
        FColumns->ParentBiDiModeChanged();
        for (int i = 0; i < FColumns->Count(); ++i)
            if (QMenu *m = FColumns->Items(i)->PopupMenu())
                m->setLayoutDirection(layoutDirection());
        UpdateScrollPos();
        InvalidateEditor();
        InvalidateGrid();
    } else if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange) {
        InvalidateGrid();
    }
}

void TCustomVGrid::SetLeftCol(int Value)
{
    if (FTopLeft.Col != Value)
        MoveTopLeft(Value, FTopLeft.Row);
}

void TCustomVGrid::SetTopRow(int Value)
{
    if (FTopLeft.Row != Value)
        MoveTopLeft(FTopLeft.Col, Value);
}

void TCustomVGrid::SetCol(int Value)
{
    if (FCurrent.Col != Value)
        FocusCell(Value, FCurrent.Row, true);
}

void TCustomVGrid::SetRow(int Value)
{
    if (FCurrent.Row != Value)
        FocusCell(FCurrent.Col, Value, true);
}

// Orders the current cell and the anchor into a rectangle, as either can lie on any side of the
// other. A current cell at column 2, row 5 and an anchor at column 4, row 3 give columns 2 to 4
// and rows 3 to 5.
TGridRect TCustomVGrid::GetSelection() const
{
    TGridRect r;
    r.Left = std::min(FCurrent.Col, FAnchor.Col);
    r.Right = std::max(FCurrent.Col, FAnchor.Col);
    r.Top = std::min(FCurrent.Row, FAnchor.Row);
    r.Bottom = std::max(FCurrent.Row, FAnchor.Row);
    return r;
}

// Counts from the left scrolled column, so fixed columns are left out while hidden ones in between
// are included. In a right-to-left grid a column cut off at the edge counts too, see
// CalcDrawInfoXY.
int TCustomVGrid::GetVisibleColCount() const
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    return DI.Horz.LastFullVisibleCell - LeftCol() + 1;
}

int TCustomVGrid::GetVisibleRowCount() const
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    return DI.Vert.LastFullVisibleCell - TopRow() + 1;
}

// ---------------------------------------------------------------------------------------
// Counts

void TCustomVGrid::SetColCount(int Value)
{
    if (Value < 1)
        Value = 1;
    if (Value == FColumns->Count()) {
        FColCount = Value;
        return;
    }
    // Asked before the columns are touched, so a refusal leaves both the list and the count as
    // they were.
    if (!CanChangeSize(Value, FRowCount))
        return;
    // The fixed count must stay below the column count, so that there is always a cell for
    // FTopLeft and FCurrent to name.
    if (FFixedCols >= Value)
        FFixedCols = Value - 1;
    while (FColumns->Count() > Value)
        FColumns->InternalDelete(FColumns->Count() - 1);
    while (FColumns->Count() < Value)
        FColumns->InternalAdd();
    ChangeSize(Value, FRowCount);
    if (FOptions.contains(vgoRowSelect)) {
        FAnchor.Col = ColCount() - 1;
        InvalidateGrid();
    }
}

// A grid keeps at least one row: asking for 0 gives one row and, since the fixed count must be
// lower, no fixed rows.
void TCustomVGrid::SetRowCount(int Value)
{
    if (Value == FRowCount)
        return;
    if (Value < 1)
        Value = 1;
    if (FFixedRows >= Value)
        FFixedRows = Value - 1;
    ChangeSize(ColCount(), Value);
}

bool TCustomVGrid::CanChangeSize(int, int)
{
    return true;
}

void TCustomVGrid::ClampCurrentToSize()
{
    // The current cell and the anchor must always name a cell of the grid, even when a
    // window refuses the move that would have brought them back inside.
    const int lastCol = std::max(0, ColCount() - 1);
    const int lastRow = std::max(0, FRowCount - 1);
    FCurrent.Col = std::clamp(FCurrent.Col, 0, lastCol);
    FCurrent.Row = std::clamp(FCurrent.Row, 0, lastRow);
    FAnchor.Col = std::clamp(FAnchor.Col, 0, lastCol);
    FAnchor.Row = std::clamp(FAnchor.Row, 0, lastRow);
    // std::clamp requires its lower bound not to exceed the upper one. Taking the minimum guards
    // against a fixed count that still exceeds a shrunken grid: with one column left and one fixed
    // column, both bounds become 0.
    FTopLeft.Col = std::clamp(FTopLeft.Col, std::min(FFixedCols, lastCol), lastCol);
    FTopLeft.Row = std::clamp(FTopLeft.Row, std::min(FFixedRows, lastRow), lastRow);
    // An editor position outside the grid is forgotten; -1 stands for no cell.
    if (FInplaceCol > lastCol || FInplaceRow > lastRow) {
        FInplaceCol = -1;
        FInplaceRow = -1;
    }
}

// Sets both counts, brings the cells back inside, reports the change and then trims the row
// heights and columns. If a step throws, the two counts are put back, the view is settled again
// and the exception goes on to the caller. FSizeChanging is true for the whole run and is cleared
// on both ways out.
void TCustomVGrid::ChangeSize(int NewColCount, int NewRowCount)
{
    if (!CanChangeSize(NewColCount, NewRowCount))
        return;
    const int oldColCount = FColCount;
    const int oldRowCount = FRowCount;
    TGridDrawInfo oldInfo;
    // Must be measured before the counts change, since settle compares the old boundary with the
    // new one to find what to repaint.
    CalcDrawInfo(oldInfo);
    const TGridCoord oldTopLeft = FTopLeft;

    // Shared by the normal path and the one that restores the counts; it reads the fields at the
    // time of the call and so works with whichever counts are then set.
    auto settle = [&] {
        // Bring the current cell inside with the normal move (the anchor along).
        TGridCoord target{std::min(FCurrent.Col, FColCount - 1), std::min(FCurrent.Row, FRowCount - 1)};
        target.Col = std::max(target.Col, 0);
        target.Row = std::max(target.Row, 0);
        if (!(target == FCurrent))
            MoveCurrent(target.Col, target.Row, true, true);
        // Repeated after each move because MoveCurrent and MoveAnchor may not leave the cells
        // where they were asked to go.
        ClampCurrentToSize();
        if (!(FAnchor == FCurrent))
            MoveAnchor(FCurrent);
        ClampCurrentToSize();
        // Repaint what changed.
        TGridDrawInfo newInfo;
        CalcDrawInfo(newInfo);
        if (VirtualView || !(FTopLeft == oldTopLeft)) {
            InvalidateGrid();
        } else {
            const int w = viewport()->width();
            const int h = viewport()->height();
            // Cells before the smaller of the two boundaries look the same in both sizes, so the
            // repaint starts there. If full columns ended at pixel 84 and now end at 63,
            // everything from 63 to the right edge is repainted.
            const int x0 = std::min(oldInfo.Horz.FullVisBoundary, newInfo.Horz.FullVisBoundary);
            const int y0 = std::min(oldInfo.Vert.FullVisBoundary, newInfo.Vert.FullVisBoundary);
            if (NewColCount != oldColCount)
                InvalidateViewRect(QRect(x0, 0, w - x0, h));
            if (NewRowCount != oldRowCount)
                InvalidateViewRect(QRect(0, y0, w, h - y0));
        }
        UpdateScrollRange();
    };

    FSizeChanging = true;
    try {
        FColCount = NewColCount;
        FRowCount = NewRowCount;
        if (FFixedCols > FColCount)
            FFixedCols = FColCount - 1;
        if (FFixedRows > FRowCount)
            FFixedRows = FRowCount - 1;
        ClampCurrentToSize();
        settle();
        SizeChanged(oldColCount, oldRowCount);
        if (FRowCount != oldRowCount) {
            // Row heights of rows that no longer exist go.
            while (FRowHeights.Count() > 0 && FRowHeights.Items(FRowHeights.Count() - 1).Key > FRowCount - 1)
                FRowHeights.Delete(FRowHeights.Count() - 1);
        }
        // These loops find nothing to do when the call came from SetColCount, which has matched
        // the list already.
        if (FColCount != oldColCount) {
            while (FColumns->Count() > FColCount)
                FColumns->InternalDelete(FColumns->Count() - 1);
            while (FColumns->Count() < FColCount)
                FColumns->InternalAdd();
        }
        SetVertPageSize();
    } catch (...) {
        FColCount = oldColCount;
        FRowCount = oldRowCount;
        ClampCurrentToSize();
        // A second failure while restoring is swallowed, so that the first exception is the one
        // rethrown below.
        try {
            settle();
        } catch (...) {
        }
        InvalidateGrid();
        FSizeChanging = false;
        throw;
    }
    FSizeChanging = false;
}

void TCustomVGrid::SizeChanged(int OldColCount, int OldRowCount)
{
    if (OnSizeChanged)
        OnSizeChanged(this, OldColCount, OldRowCount);
}

// Shared by the fixed rows and columns; Field is the member to change. Value may run from 0 to
// Count - 1, so with 5 columns at most 4 can be fixed. The checks come before the assignment, so a
// throw leaves the grid unchanged. Initialize then resets the current cell, the anchor and the
// scroll position, because the old ones could lie in the newly fixed area.
void TCustomVGrid::SetFixedCount(int &Field, int Value, int Count, const char *TooManyMessage)
{
    if (Field == Value)
        return;
    if (Value < 0)
        throw EInvalidGridOperation("Grid index out of range");
    if (Value >= Count)
        throw EInvalidGridOperation(TooManyMessage);
    Field = Value;
    Initialize();
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomVGrid::SetFixedCols(int Value)
{
    SetFixedCount(FFixedCols, Value, ColCount(), "Fixed column count must be less than column count");
}

void TCustomVGrid::SetFixedRows(int Value)
{
    SetFixedCount(FFixedRows, Value, FRowCount, "Fixed row count must be less than row count");
}

// ---------------------------------------------------------------------------------------
// Rows, columns and the selected rows

// Where a cell index goes when the row or column FromIndex moves to ToIndex.
void TCustomVGrid::MoveAdjust(int &Pos, int FromIndex, int ToIndex)
{
    if (Pos == FromIndex)
        Pos = ToIndex;
    else if (FromIndex < ToIndex && Pos > FromIndex && Pos <= ToIndex)
        --Pos;
    else if (ToIndex < FromIndex && Pos >= ToIndex && Pos < FromIndex)
        ++Pos;
}

void TCustomVGrid::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex || !FColumns->IsValidCol(FromIndex) || !FColumns->IsValidCol(ToIndex))
        return;
    auto adjust = [&](int &pos) { MoveAdjust(pos, FromIndex, ToIndex); };
    adjust(FCurrent.Col);
    adjust(FAnchor.Col);
    if (FInplaceCol >= 0)
        adjust(FInplaceCol);
    // Reordering columns only shuffles pixels within the span between the two indexes, so that
    // span is repainted and not the whole grid. The scrolled and the fixed rows need separate
    // calls, as rows scrolled out of view may lie between them. Without fixed rows the second
    // rectangle is upside down, and InvalidateRect ignores it.
    InvalidateRect({std::min(FromIndex, ToIndex), TopRow(), std::max(FromIndex, ToIndex), FRowCount - 1});
    InvalidateRect({std::min(FromIndex, ToIndex), 0, std::max(FromIndex, ToIndex), FFixedRows - 1});
    FColumns->Move(FromIndex, ToIndex);
    if (OnColMoved)
        OnColMoved(this, FromIndex, ToIndex);
    InvalidateEditor();
}

void TCustomVGrid::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex)
        return;
    FRowHeights.MoveItem(FromIndex, ToIndex);
    auto adjust = [&](int &pos) { MoveAdjust(pos, FromIndex, ToIndex); };
    adjust(FCurrent.Row);
    adjust(FAnchor.Row);
    if (FInplaceRow >= 0)
        adjust(FInplaceRow);
    if (OnRowMoved)
        OnRowMoved(this, FromIndex, ToIndex);
    UpdateScrollRange();
    InvalidateEditor();
    InvalidateGrid();
}

// Moves the row to the end first, so that MoveRow shifts the heights, the current cell and the
// anchor of the rows behind it, and then cuts off the last row. Deleting row 3 of 10 makes rows 4
// to 9 into 3 to 8.
void TCustomVGrid::DeleteRow(int ARow)
{
    MoveRow(ARow, FRowCount - 1);
    SetRowCount(FRowCount - 1);
    if (OnRowDeleted)
        OnRowDeleted(this, ARow);
}

bool TCustomVGrid::IsRowSelected(int ARow) const
{
    return const_cast<TIntegerKeyList &>(FSelectedRows).Values(ARow) > 0;
}

// The sign of the stored value carries the state: above 0 is selected, as IsRowSelected tests, so
// negating it switches the row over.
void TCustomVGrid::TogalRowSelection(int ARow)
{
    FSelectedRows.SetValues(ARow, -FSelectedRows.Values(ARow));
    InvalidateRow(ARow);
}

// Inverts each row on its own, so a mixed selection stays mixed. Fixed rows are left out, here as
// in SellectAllRows.
void TCustomVGrid::TogalAllRowSelection()
{
    for (int r = FFixedRows; r < FRowCount; ++r)
        FSelectedRows.SetValues(r, -FSelectedRows.Values(r));
    InvalidateGrid();
}

void TCustomVGrid::SellectAllRows()
{
    for (int r = FFixedRows; r < FRowCount; ++r)
        FSelectedRows.SetValues(r, 1);
    InvalidateGrid();
}

void TCustomVGrid::ClearSelectedRows()
{
    FSelectedRows.Clear();
    InvalidateGrid();
}

// ---------------------------------------------------------------------------------------
// Geometry

void TCustomVGrid::CalcDrawInfo(TGridDrawInfo &DrawInfo) const
{
    CalcDrawInfoXY(DrawInfo, viewport()->width(), viewport()->height());
}

// Measures both axes for a given size, starting from FTopLeft. It adds up cells until one passes
// the edge; the line after the last cell may fall outside, hence the added line width. With an
// extent of 100, a line of 1, a fixed boundary at 21 and cells advancing 21 each, the sums are 42,
// 63, 84 and 105. The fourth exceeds 101, so three cells are fully visible and FullVisBoundary is
// 84.
void TCustomVGrid::CalcDrawInfoXY(TGridDrawInfo &DrawInfo, int UseWidth, int UseHeight) const
{
    auto calcAxis = [](TGridAxisDrawInfo &ax, bool partialCounts) {
        ax.GridBoundary = ax.FixedBoundary;
        ax.FullVisBoundary = ax.FixedBoundary;
        // Even if not one cell fits, the first scrolled cell is reported as the last visible, so a
        // page or a visible count computed from it is never below 1.
        ax.LastFullVisibleCell = ax.FirstGridCell;
        for (int i = ax.FirstGridCell; i < ax.GridCellCount; ++i) {
            ax.GridBoundary += ax.Advance(i);
            if (ax.GridBoundary > ax.GridExtent + ax.EffectiveLineWidth) {
                ax.GridBoundary = ax.GridExtent;
                // Used for right-to-left columns only: the column cut off at the edge then counts
                // as visible, although FullVisBoundary still ends before it.
                if (partialCounts)
                    ax.LastFullVisibleCell = i;
                break;
            }
            ax.LastFullVisibleCell = i;
            ax.FullVisBoundary = ax.GridBoundary;
        }
    };

    TGridAxisDrawInfo &h = DrawInfo.Horz;
    h.EffectiveLineWidth =
        (FOptions.contains(vgoFixedVertLine) || FOptions.contains(vgoVertLine)) ? FGridLineWidth : 0;
    h.GetExtent = [this](int i) { return GetColWidths(i); };
    h.FixedCellCount = FFixedCols;
    h.FirstGridCell = FTopLeft.Col;
    h.GridCellCount = ColCount();
    h.GridExtent = UseWidth;
    h.FixedBoundary = 0;
    for (int i = 0; i < FFixedCols; ++i)
        h.FixedBoundary += h.Advance(i);
    // Must follow the sum of the fixed cells, because the scrolled cells start at FixedBoundary.
    calcAxis(h, UseRightToLeftAlignment());

    TGridAxisDrawInfo &v = DrawInfo.Vert;
    v.EffectiveLineWidth =
        (FOptions.contains(vgoFixedHorzLine) || FOptions.contains(vgoHorzLine)) ? FGridLineWidth : 0;
    v.GetExtent = [this](int i) { return GetRowHeights(i); };
    v.FixedCellCount = FFixedRows;
    v.FirstGridCell = FTopLeft.Row;
    v.GridCellCount = FRowCount;
    v.GridExtent = UseHeight;
    v.FixedBoundary = 0;
    for (int i = 0; i < FFixedRows; ++i)
        v.FixedBoundary += v.Advance(i);
    calcAxis(v, false);
}

// Finds the smallest top left cell that still shows Coord completely, by walking back from it
// while the cells fit beside the fixed ones. With an extent of 100, a line of 1, a fixed boundary
// at 21 and cells of 20, starting at 9 leaves 80, 59, 38 and then 17, which is below 21; the
// result is 7, and cells 7 to 9 are shown. A cell too large to fit is itself the answer.
TGridCoord TCustomVGrid::CalcMaxTopLeft(const TGridCoord &Coord, const TGridDrawInfo &DrawInfo) const
{
    auto calcMaxCell = [](const TGridAxisDrawInfo &ax, int start) {
        int result = start;
        int line = ax.GridExtent + ax.EffectiveLineWidth;
        for (int i = start; i >= ax.FixedCellCount; --i) {
            const int extent = ax.GetExtent(i);
            // Hidden columns use no room and must not become the top left cell.
            if (extent > 0) {
                line -= extent + ax.EffectiveLineWidth;
                if (line < ax.FixedBoundary) {
                    // When the start is hidden and the first visible cell before it is too large
                    // to fit, that visible cell is taken, so the view does not begin at a hidden
                    // one.
                    if (result == start && ax.GetExtent(start) <= 0)
                        result = i;
                    break;
                }
                result = i;
            }
        }
        return result;
    };
    return {calcMaxCell(DrawInfo.Horz, Coord.Col), calcMaxCell(DrawInfo.Vert, Coord.Row)};
}

// Mirrors a left-to-right rectangle for a right-to-left grid. In a viewport 200 wide, x 10 with
// width 30 becomes x 160. Null rectangles pass unchanged, so an empty result of BoxRect does not
// turn into a position.
QRect TCustomVGrid::Physical(const QRect &logical) const
{
    if (!UseRightToLeftAlignment() || logical.isNull())
        return logical;
    const int w = viewport()->width();
    return QRect(w - (logical.x() + logical.width()), logical.y(), logical.width(), logical.height());
}

// Mirrors a single pixel, hence the extra -1: with a width of 200, pixel 160 becomes 39, the last
// pixel of a logical span from 10 to 39.
int TCustomVGrid::LogicalX(int physicalX) const
{
    return UseRightToLeftAlignment() ? viewport()->width() - 1 - physicalX : physicalX;
}

// Adds up the cells before the given one to find its start. It returns -1 for a cell scrolled out
// before the first shown one and for one that starts at or past the far edge, so callers must test
// for a negative result before using it.
int TCustomVGrid::LinePos(const TGridAxisDrawInfo &ax, int line)
{
    if (line < ax.FixedCellCount) {
        int pos = 0;
        for (int i = 0; i < line; ++i)
            pos += ax.Advance(i);
        return pos >= ax.GridExtent ? -1 : pos;
    }
    if (line < ax.FirstGridCell)
        return -1;
    int pos = ax.FixedBoundary;
    for (int i = ax.FirstGridCell; i < line; ++i) {
        pos += ax.Advance(i);
        if (pos >= ax.GridExtent)
            return -1;
    }
    return pos >= ax.GridExtent ? -1 : pos;
}

// The logical span of cells Min..Max of an axis that lies on screen.
static bool calcAxisSpan(const TGridAxisDrawInfo &ax, int min, int max, bool includeLine, int &from, int &to)
{
    // A span that starts in the scrolled-out part is cut to begin at the first shown cell, or is
    // dropped if it ends there too.
    if (min >= ax.FixedCellCount && min < ax.FirstGridCell) {
        if (max < ax.FirstGridCell)
            return false;
        min = ax.FirstGridCell;
    }
    // The cell after the last full one may still be partly on screen. With 10 cells, the last full
    // one being 7 and a max of 20, cell 8 is tried and given up again if it starts beyond the
    // edge.
    if (max > ax.LastFullVisibleCell) {
        max = ax.LastFullVisibleCell;
        if (max < ax.GridCellCount - 1)
            ++max;
        if (TCustomVGrid::LinePos(ax, max) < 0)
            --max;
    }
    if (max < min)
        return false;
    from = TCustomVGrid::LinePos(ax, min);
    if (from < 0)
        return false;
    const int maxStart = TCustomVGrid::LinePos(ax, max);
    to = maxStart < 0 ? from + ax.GetExtent(min) : maxStart + ax.GetExtent(max);
    if (to > ax.GridExtent)
        to = ax.GridExtent;
    if (includeLine)
        to += ax.EffectiveLineWidth;
    return to > from;
}

// Gives the physical rectangle of a block of cells without the line after it, cut to what is on
// screen. A block that is reversed or wholly out of view gives a null rectangle.
QRect TCustomVGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const
{
    if (ALeft > ARight || ATop > ABottom)
        return QRect();
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    int l, r, t, b;
    if (!calcAxisSpan(DI.Horz, ALeft, ARight, false, l, r) || !calcAxisSpan(DI.Vert, ATop, ABottom, false, t, b))
        return QRect();
    // FColOffset is the pixel scroll of a grid with one column; UpdateScrollRange sets it to 0 for
    // other column counts. Fixed columns do not move with it.
    if (ALeft >= FFixedCols) {
        l -= FColOffset;
        r -= FColOffset;
    }
    return Physical(QRect(l, t, r - l, b - t));
}

QRect TCustomVGrid::CellRect(int ACol, int ARow) const
{
    return BoxRect(ACol, ARow, ACol, ARow);
}

// The inverse of CellRect: mirrors X back, then walks the fixed cells or the scrolled cells until
// the position is passed. Being outside on one axis makes both results -1, so callers need to test
// only one of them.
TGridCoord TCustomVGrid::MouseCoord(int X, int Y) const
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    auto calc = [](const TGridAxisDrawInfo &ax, int n) {
        if (n < 0)
            return -1;
        if (n < ax.FixedBoundary) {
            int line = 0;
            for (int i = 0; i < ax.FixedCellCount; ++i) {
                line += ax.Advance(i);
                if (n < line)
                    return i;
            }
            return -1;
        }
        int line = ax.FixedBoundary;
        for (int i = ax.FirstGridCell; i < ax.GridCellCount; ++i) {
            line += ax.Advance(i);
            if (n < line)
                return i;
            if (line > ax.GridExtent)
                break;
        }
        return -1;
    };
    int x = LogicalX(X);
    // Undoes the shift that BoxRect applies, and likewise only beyond the fixed columns.
    if (x >= DI.Horz.FixedBoundary)
        x += FColOffset;
    TGridCoord c{calc(DI.Horz, x), calc(DI.Vert, Y)};
    if (c.Col < 0 || c.Row < 0)
        c = {-1, -1};
    return c;
}

void TCustomVGrid::MouseToCell(int X, int Y, int &ACol, int &ARow) const
{
    const TGridCoord c = MouseCoord(X, Y);
    ACol = c.Col;
    ARow = c.Row;
}

// ---------------------------------------------------------------------------------------
// Repainting

void TCustomVGrid::InvalidateViewRect(const QRect &logical)
{
    if (!logical.isEmpty())
        UpdateView(Physical(logical));
}

// Same span as BoxRect, but with the grid line after the block, which has to be repainted together
// with its cells. Blocks that are off screen or reversed cost no repaint.
void TCustomVGrid::InvalidateRect(const TGridRect &ARect)
{
    if (ARect.Left > ARect.Right || ARect.Top > ARect.Bottom)
        return;
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    int l, r, t, b;
    if (!calcAxisSpan(DI.Horz, ARect.Left, ARect.Right, true, l, r) ||
        !calcAxisSpan(DI.Vert, ARect.Top, ARect.Bottom, true, t, b))
        return;
    if (ARect.Left >= FFixedCols) {
        l -= FColOffset;
        r -= FColOffset;
    }
    InvalidateViewRect(QRect(l, t, r - l, b - t));
}

void TCustomVGrid::InvalidateCell(int ACol, int ARow)
{
    InvalidateRect({ACol, ARow, ACol, ARow});
}

void TCustomVGrid::InvalidateCol(int ACol)
{
    InvalidateRect({ACol, 0, ACol, FRowCount - 1});
}

void TCustomVGrid::InvalidateRow(int ARow)
{
    InvalidateRect({0, ARow, ColCount() - 1, ARow});
}

void TCustomVGrid::InvalidateGrid()
{
    UpdateView();
}

// FViewSerial rises with each repaint request here and in the other UpdateView, and with each
// scroll in ScrollViewport, so an unchanged number means that the view was not touched through
// these methods.
void TCustomVGrid::UpdateView(const QRegion &Area)
{
    ++FViewSerial;
    viewport()->update(Area);
    // An opaque editor covering the area hides it from the viewport's repaint: the cells
    // behind the editor show at its rounded corners, so it is repainted too.
    QWidget *e = FInplaceEdit ? FInplaceEdit->Editor() : nullptr;
    if (e && e->isVisible() && e->testAttribute(Qt::WA_OpaquePaintEvent) && Area.intersects(e->geometry()))
        e->update();
}

void TCustomVGrid::UpdateView()
{
    ++FViewSerial;
    viewport()->update();
}

// ---------------------------------------------------------------------------------------
// Scrolling

void TCustomVGrid::MoveTopLeft(int ALeft, int ATop)
{
    if (ALeft == FTopLeft.Col && ATop == FTopLeft.Row)
        return;
    const TGridCoord old = FTopLeft;
    FTopLeft = {ALeft, ATop};
    TopLeftMoved(old);
}

// Runs after FTopLeft has changed. It moves the existing pixels by the distance between the old
// and new cell and lets only the uncovered strip be painted. Once a move is as large as the
// scrolled area nothing could be reused, so the whole grid is repainted, as it is in any grid
// state but vgsNormal.
void TCustomVGrid::TopLeftMoved(const TGridCoord &OldTopLeft)
{
    UpdateScrollPos();
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    auto distance = [](const TGridAxisDrawInfo &ax, int from, int to) {
        qint64 d = 0;
        const int lo = std::min(from, to);
        const int hi = std::max(from, to);
        for (int i = lo; i < hi; ++i) {
            d += ax.Advance(i);
            // Beyond the viewport size the exact distance no longer matters, so a jump over a huge
            // number of rows stops adding early.
            if (d > ax.GridExtent)
                break;
        }
        return from < to ? d : -d;
    };
    const qint64 dx = distance(DI.Horz, OldTopLeft.Col, FTopLeft.Col);
    const qint64 dy = distance(DI.Vert, OldTopLeft.Row, FTopLeft.Row);
    const int scrolledWidth = DI.Horz.GridExtent - DI.Horz.FixedBoundary;
    const int scrolledHeight = DI.Vert.GridExtent - DI.Vert.FixedBoundary;
    if (FGridState != vgsNormal || std::abs(dx) >= scrolledWidth || std::abs(dy) >= scrolledHeight) {
        InvalidateGrid();
    } else {
        const int w = viewport()->width();
        const int h = viewport()->height();
        if (dx != 0) {
            // The fixed rows move sideways with the data.
            const QRect area = Physical(QRect(DI.Horz.FixedBoundary, 0, w - DI.Horz.FixedBoundary, h));
            // Moving to a later column shifts the pixels left, or right in a right-to-left grid,
            // where the columns run the other way.
            ScrollViewport(UseRightToLeftAlignment() ? int(dx) : int(-dx), 0, area);
        }
        if (dy != 0) {
            // The fixed columns move up and down with the data.
            const QRect area(0, DI.Vert.FixedBoundary, w, h - DI.Vert.FixedBoundary);
            ScrollViewport(0, int(-dy), area);
        }
    }
    if (FOptions.contains(vgoRowSelect))
        InvalidateRect(GetSelection());
    TopLeftChanged();
}

// Scrolls the pixels of Area, taking care of places whose pixels are not yet painted, as recorded
// by ControlLeft. Scrolling those would copy stale content to a new place.
void TCustomVGrid::ScrollViewport(int Dx, int Dy, const QRect &Area)
{
    QRect moved = Area;
    // The pixels that are still inside Area after the move, at their old place. For y 20 to 119
    // and Dy = -21 the target is 20 to 98, so the source is 41 to 119; an unpainted spot outside
    // it is not copied and does no harm.
    const QRect source = (Area & Area.translated(Dx, Dy)).translated(-Dx, -Dy);
    const QRect hole = FUnpaintedArea.boundingRect() & source;
    if (!hole.isEmpty()) {
        // An editor left a cell of the area in this same round of events (Enter on the last
        // row shown, then the scroll to the new row): move the larger band of the area beside
        // it and repaint the other, rather than the whole area. Every pixel the band would
        // have received lies in it or in the strip the move leaves uncovered.
        if (Dy != 0) {
            const QRect above(Area.left(), Area.top(), Area.width(), hole.top() - Area.top());
            const QRect below(Area.left(), hole.bottom() + 1, Area.width(), Area.bottom() - hole.bottom());
            moved = above.height() >= below.height() ? above : below;
        } else {
            const QRect left(Area.left(), Area.top(), hole.left() - Area.left(), Area.height());
            const QRect right(hole.right() + 1, Area.top(), Area.right() - hole.right(), Area.height());
            moved = left.width() >= right.width() ? left : right;
        }
        UpdateView(QRegion(Area) - QRegion(moved));
    }
    if (!moved.isEmpty()) {
        ++FViewSerial;
        viewport()->scroll(Dx, Dy, moved);
    }
}

// Records viewport pixels that an editor uncovered and that the grid has yet to paint;
// ScrollViewport avoids copying them.
void TCustomVGrid::ControlLeft(const QRect &Rect)
{
    if (!Rect.isEmpty())
        FUnpaintedArea += Rect;
}

// An open editor follows its cell to the new place, but only if it still belongs to the current
// cell and to that column's editor. In any other case it is hidden, as it would otherwise float
// over a foreign cell.
void TCustomVGrid::TopLeftChanged()
{
    if (FEditorMode && FInplaceEdit && FInplaceEdit->Editor()) {
        const TVGridColumn *col = FColumns->Items(FCurrent.Col);
        if (col && col->Editor() == FInplaceEdit->Editor() && FInplaceCol == FCurrent.Col &&
            FInplaceRow == FCurrent.Row)
            FInplaceEdit->UpdateLoc(CellRect(FCurrent.Col, FCurrent.Row));
        else
            FInplaceEdit->HideEditor();
    }
    if (OnTopLeftChange)
        OnTopLeftChange(this, FTopLeft.Col, FTopLeft.Row);
}

// Scrolls as little as needed to show Coord. A cell before the view becomes the first one; a cell
// after it becomes the last full one, through CalcMaxTopLeft. With rows 1 to 3 shown, asking for
// row 5 makes row 3 the top one when three equal rows fit. Fixed cells are always in view and
// cause no scroll.
void TCustomVGrid::ClampInView(const TGridCoord &Coord)
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const bool colOut = Coord.Col >= FFixedCols &&
                        (Coord.Col > DI.Horz.LastFullVisibleCell || Coord.Col < FTopLeft.Col);
    const bool rowOut = Coord.Row >= FFixedRows &&
                        (Coord.Row > DI.Vert.LastFullVisibleCell || Coord.Row < FTopLeft.Row);
    if (!colOut && !rowOut)
        return;
    const TGridCoord old = FTopLeft;
    const TGridCoord maxTopLeft = CalcMaxTopLeft(Coord, DI);
    if (colOut)
        FTopLeft.Col = Coord.Col < FTopLeft.Col ? Coord.Col : maxTopLeft.Col;
    if (rowOut)
        FTopLeft.Row = Coord.Row < FTopLeft.Row ? Coord.Row : maxTopLeft.Row;
    if (!(old == FTopLeft))
        TopLeftMoved(old);
}

// Starts with all rows at the default height and corrects only the rows in FRowHeights, so the
// cost does not grow with the row count. For 100 rows of 20 with a line of 1 that is 2100; one row
// of 50 adds 30. The sum is 64 bits wide because many rows can exceed an int.
qint64 TCustomVGrid::TotalRowsHeight(const TGridAxisDrawInfo &Vert) const
{
    qint64 total = qint64(FRowCount) * std::max(0, FDefaultRowHeight + Vert.EffectiveLineWidth);
    for (int i = 0; i < FRowHeights.Count(); ++i) {
        const auto &item = FRowHeights.Items(i);
        if (item.Key >= 0 && item.Key < FRowCount)
            total += item.Val - FDefaultRowHeight;
    }
    return total;
}

// Sizes the thumbs of both bars as the visible share of the scrolling cells, in units of
// ScrollRange. With 400 of 2000 pixels shown, 127 * 400 / 2000 is 25.4, rounded to 25, plus 1
// gives 26. The horizontal bar of a one-column grid is left alone, as UpdateScrollRange sets its
// page in pixels.
void TCustomVGrid::SetVertPageSize()
{
    if (FScrollBars == ssNone)
        return;
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const qint64 denom = TotalRowsHeight(DI.Vert) - DI.Vert.FixedBoundary;
    const qint64 num = DI.Vert.FullVisBoundary - DI.Vert.FixedBoundary;
    verticalScrollBar()->setPageStep(denom > 0 ? int(qRound64(double(ScrollRange) * num / denom)) + 1 : 1);
    if (ColCount() != 1) {
        qint64 width = 0;
        for (int i = 0; i < ColCount(); ++i)
            width += DI.Horz.Advance(i);
        const qint64 hd = width - DI.Horz.FixedBoundary;
        const qint64 hn = DI.Horz.FullVisBoundary - DI.Horz.FixedBoundary;
        horizontalScrollBar()->setPageStep(hd > 0 ? int(qRound64(double(ScrollRange) * hn / hd)) + 1 : 1);
    }
}

// Maps the top left cell to a thumb position between 0 and ScrollRange. With the first scrolled
// row 1, the last possible top row 11 and row 6 on top, it is 5 * 127 / 10 = 63. If everything
// fits, the position is 0. Setting a value does not emit actionTriggered, so this does not come
// back through scrollBarAction.
void TCustomVGrid::UpdateScrollPos()
{
    if (FScrollBars == ssNone)
        return;
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const TGridCoord maxTopLeft = CalcMaxTopLeft({ColCount() - 1, FRowCount - 1}, DI);
    int hp;
    if (ColCount() == 1)
        hp = FColOffset;
    else if (maxTopLeft.Col > FFixedCols)
        hp = std::clamp(mulDiv64(FTopLeft.Col - FFixedCols, ScrollRange, maxTopLeft.Col - FFixedCols), 0,
                        ScrollRange);
    else
        hp = 0;
    const int vp = maxTopLeft.Row > FFixedRows
                       ? std::clamp(mulDiv64(FTopLeft.Row - FFixedRows, ScrollRange, maxTopLeft.Row - FFixedRows), 0,
                                    ScrollRange)
                       : 0;
    // A right-to-left horizontal bar is drawn mirrored by the style already, so the
    // position needs no reversal here.
    if (horizontalScrollBar()->value() != hp)
        horizontalScrollBar()->setValue(hp);
    if (verticalScrollBar()->value() != vp)
        verticalScrollBar()->setValue(vp);
}

// Refits both bars and the top left cell after a change of sizes, counts or viewport. It does
// nothing while the grid is hidden; showEvent catches up. FUpdatingRange blocks the nested call
// that comes when a bar appears or vanishes and resizes the viewport.
void TCustomVGrid::UpdateScrollRange()
{
    if (FUpdatingRange || FScrollBars == ssNone || !isVisible())
        return;
    FUpdatingRange = true;
    QScrollBar *hbar = horizontalScrollBar();
    QScrollBar *vbar = verticalScrollBar();
    const bool useH = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    const bool useV = FScrollBars == ssVertical || FScrollBars == ssBoth;
    // A bar that appears takes room from the viewport, which can make the other bar necessary as
    // well. The loop measures again until the size stays the same, with three passes as the limit
    // against two bars that keep toggling each other.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize before = viewport()->size();
        TGridDrawInfo DI;
        CalcDrawInfo(DI);
        const TGridCoord maxTopLeft = CalcMaxTopLeft({ColCount() - 1, FRowCount - 1}, DI);
        if (useH) {
            if (ColCount() == 1) {
                // A single column could never scroll by whole cells, so its bar runs in pixels: a
                // column 500 wide in a viewport of 300 gives a range of 0 to 200.
                hbar->setRange(0, std::max(0, GetColWidths(0) - viewport()->width()));
                hbar->setSingleStep(std::max(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char('0'))));
                hbar->setPageStep(std::max(1, viewport()->width()));
            } else {
                hbar->setRange(0, maxTopLeft.Col > FFixedCols ? ScrollRange : 0);
                hbar->setSingleStep(1);
            }
        }
        if (useV)
            vbar->setRange(0, maxTopLeft.Row > FFixedRows ? ScrollRange : 0);
        if (viewport()->size() == before)
            break;
    }
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const TGridCoord maxTopLeft = CalcMaxTopLeft({ColCount() - 1, FRowCount - 1}, DI);
    const TGridCoord old = FTopLeft;
    // After the grid shrank or the window grew, the view is pulled back so that no needless blank
    // space follows the last cell, but never into the fixed cells.
    if (FTopLeft.Col > maxTopLeft.Col)
        FTopLeft.Col = std::max(maxTopLeft.Col, FFixedCols);
    if (FTopLeft.Row > maxTopLeft.Row)
        FTopLeft.Row = std::max(maxTopLeft.Row, FFixedRows);
    if (ColCount() == 1) {
        const int maxOffset = std::max(0, GetColWidths(0) - viewport()->width());
        if (FColOffset > maxOffset) {
            FColOffset = maxOffset;
            InvalidateGrid();
        }
    } else if (FColOffset != 0) {
        FColOffset = 0;
        InvalidateGrid();
    }
    // Cleared before the calls below, since TopLeftMoved can raise events whose handlers may
    // change sizes and need this method again.
    FUpdatingRange = false;
    UpdateScrollPos();
    if (!(old == FTopLeft))
        TopLeftMoved(old);
    SetVertPageSize();
}

void TCustomVGrid::scrollContentsBy(int, int)
{
    // The grid moves its view itself (whole cells); see ModifyScrollBar.
}

// Qt emits actionTriggered after moving the slider position but before changing the value. That
// leaves time to move the view by cells and then to set the position to the value that
// UpdateScrollPos chose.
void TCustomVGrid::scrollBarAction(Qt::Orientation orientation, int action)
{
    if (FUpdatingRange)
        return;
    QScrollBar *bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    if (action == QAbstractSlider::SliderMove) {
        // While the thumb is held without tracking, the method leaves the slider position alone,
        // because scrollBarReleased reads it to learn where the thumb was dropped.
        if (bar->isSliderDown()) {
            if (!FOptions.contains(vgoThumbTracking))
                return; // the view follows when the thumb is released
            ModifyScrollBar(orientation, ThumbTrack, bar->sliderPosition());
        } else {
            ModifyScrollBar(orientation, ThumbPosition, bar->sliderPosition());
        }
    } else if (action != QAbstractSlider::SliderNoAction) {
        ModifyScrollBar(orientation, action, bar->sliderPosition());
    }
    // The bar shows where the view went, not where the action alone would have put it.
    bar->setSliderPosition(bar->value());
}

void TCustomVGrid::scrollBarReleased(Qt::Orientation orientation)
{
    QScrollBar *bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    ModifyScrollBar(orientation, ThumbPosition, bar->sliderPosition());
}

// Translates a bar action into a new top left cell. Steps and pages count cells from the present
// one, while thumb positions are scaled from 0..ScrollRange to the allowed cells: with cells 1 to
// 11, thumb 64 gives 1 + 64 * 10 / 127 = 6.
void TCustomVGrid::ModifyScrollBar(Qt::Orientation orientation, int action, int thumbPos)
{
    if (isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus && !HasFocusInside())
        setFocus(Qt::OtherFocusReason);
    if (orientation == Qt::Horizontal && ColCount() == 1) {
        ModifyPixelScrollBar(action, thumbPos);
        return;
    }
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const TGridCoord maxTopLeft = CalcMaxTopLeft({ColCount() - 1, FRowCount - 1}, DI);
    const bool horz = orientation == Qt::Horizontal;
    const TGridAxisDrawInfo &ax = horz ? DI.Horz : DI.Vert;
    const int minValue = horz ? FFixedCols : FFixedRows;
    // Kept at or above minValue, as the std::clamp below needs when all cells fit.
    const int maxValue = std::max(minValue, horz ? maxTopLeft.Col : maxTopLeft.Row);
    const int old = horz ? FTopLeft.Col : FTopLeft.Row;
    int value = old;
    int step = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: step = -1; break;
    case QAbstractSlider::SliderSingleStepAdd: step = 1; break;
    // Counts back how many cells before the present first one fill the scrolling area, as their
    // sizes can differ from those now shown. At least one cell is moved, even if it is larger than
    // the area.
    case QAbstractSlider::SliderPageStepSub: {
        int n = 0;
        int room = ax.GridExtent - ax.FixedBoundary;
        for (int i = old - 1; i >= ax.FixedCellCount; --i) {
            room -= ax.Advance(i);
            if (room < 0)
                break;
            ++n;
        }
        step = -std::max(1, n);
        break;
    }
    case QAbstractSlider::SliderPageStepAdd:
        // The first cell not fully shown becomes the new first one: with cells 3 to 7 in view the
        // step is 5 and the view starts at 8.
        step = std::max(1, ax.LastFullVisibleCell - ax.FirstGridCell + 1);
        break;
    case ThumbPosition:
    case ThumbTrack:
        value = minValue + mulDiv64(thumbPos, maxValue - minValue, ScrollRange);
        break;
    case QAbstractSlider::SliderToMinimum: value = minValue; break;
    case QAbstractSlider::SliderToMaximum: value = maxValue; break;
    default: break;
    }
    if (step != 0) {
        value = old + step;
        // Hidden columns take no room: step over them.
        const int unit = step > 0 ? 1 : -1;
        // From column 3 with column 4 hidden, a single step lands on 5. The walk stops at the
        // limits, so it ends even if all the remaining columns are hidden.
        while (value > minValue && value < maxValue && ax.GetExtent(value) <= 0)
            value += unit;
    } else if (value != old) {
        const int unit = value > old ? 1 : -1;
        while (value > minValue && value < maxValue && ax.GetExtent(value) <= 0)
            value += unit;
    }
    value = std::clamp(value, minValue, maxValue);
    if (horz)
        MoveTopLeft(value, FTopLeft.Row);
    else
        MoveTopLeft(FTopLeft.Col, value);
    // Needed even if the view did not move: a thumb dropped between two cells then goes back to
    // the position of the cell shown.
    UpdateScrollPos();
}

// The horizontal scroll of a one-column grid, in pixels through FColOffset. A step is the width of
// the digit 0 and a page is the viewport width, both limited to the part of the column that does
// not fit.
void TCustomVGrid::ModifyPixelScrollBar(int action, int thumbPos)
{
    const int clientWidth = viewport()->width();
    const int maxOffset = std::max(0, GetColWidths(0) - clientWidth);
    const int line = std::max(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')));
    int value = FColOffset;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: value -= line; break;
    case QAbstractSlider::SliderSingleStepAdd: value += line; break;
    case QAbstractSlider::SliderPageStepSub: value -= clientWidth; break;
    case QAbstractSlider::SliderPageStepAdd: value += clientWidth; break;
    case ThumbPosition:
    case ThumbTrack: value = thumbPos; break;
    case QAbstractSlider::SliderToMinimum: value = 0; break;
    case QAbstractSlider::SliderToMaximum: value = maxOffset; break;
    default: break;
    }
    value = std::clamp(value, 0, maxOffset);
    if (value != FColOffset) {
        // A growing offset gives a negative distance, which moves the content to the left; a
        // right-to-left grid turns the sign round.
        const int dx = FColOffset - value;
        FColOffset = value;
        TGridDrawInfo DI;
        CalcDrawInfo(DI);
        const QRect area(0, DI.Vert.FixedBoundary, clientWidth, viewport()->height() - DI.Vert.FixedBoundary);
        ScrollViewport(UseRightToLeftAlignment() ? -dx : dx, 0, area);
        // The fixed rows lie outside the scrolled area, so their band is painted anew instead of
        // moved.
        InvalidateViewRect(QRect(0, 0, clientWidth, DI.Vert.FixedBoundary));
    }
    if (horizontalScrollBar()->value() != FColOffset)
        horizontalScrollBar()->setValue(FColOffset);
}

void TCustomVGrid::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollRange();
    if (OnResize)
        OnResize(this);
}

// UpdateScrollRange returns early while the grid is hidden, so changes made before showing take
// effect on the bars here.
void TCustomVGrid::showEvent(QShowEvent *e)
{
    QAbstractScrollArea::showEvent(e);
    UpdateScrollRange();
}

// ---------------------------------------------------------------------------------------
// Scaling

void TCustomVGrid::ChangeScale(int Multiplier, int Divisor)
{
    if (Multiplier == Divisor || Divisor == 0)
        return;
    auto scale = [&](int v) { return int(qRound64(double(v) * Multiplier / Divisor)); };
    // The heights are copied first, because the list is cleared and refilled below. The default
    // height is scaled before that, as SetRowHeights compares each height with it.
    std::vector<TIntegerKeyListItem> heights;
    for (int i = 0; i < FRowHeights.Count(); ++i)
        heights.push_back(FRowHeights.Items(i));
    FDefaultRowHeight = scale(FDefaultRowHeight);
    FDefaultColWidth = scale(FDefaultColWidth);
    FRowHeights.Clear();
    for (const auto &h : heights)
        SetRowHeights(h.Key, scale(h.Val));
    for (int i = 0; i < FColumns->Count(); ++i) {
        TVGridColumn *c = FColumns->Items(i);
        c->FWidth = scale(c->FWidth);
        ScaleFonts(c->Attributes(), Multiplier, Divisor);
    }
    ChangeGridFont(font());
    UpdateScrollRange();
    InvalidateGrid();
}

// A QFont is sized either in points or in pixels, and the unit not in use reports -1, so only the
// one in use is scaled. Points may be fractional, 9 * 3 / 2 = 13.5, while pixels are rounded, 13 *
// 3 / 2 = 19.5 to 20.
void TCustomVGrid::ScaleFonts(TVGCellAttributes &Attributes, int Multiplier, int Divisor)
{
    for (TVGCellAttribute *attr :
         {&Attributes.Fixed(), &Attributes.Normal(), &Attributes.Active(), &Attributes.Selected()}) {
        QFont f = attr->Font();
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * Multiplier / Divisor);
        else if (f.pixelSize() > 0)
            f.setPixelSize(int(qRound64(double(f.pixelSize()) * Multiplier / Divisor)));
        attr->SetFont(f);
    }
}

// Replaces the font in all four attribute sets of each column, so fonts chosen for single columns
// are overwritten.
void TCustomVGrid::ChangeGridFont(const QFont &AFont)
{
    for (int i = 0; i < FColumns->Count(); ++i) {
        TVGCellAttributes &a = FColumns->Items(i)->Attributes();
        for (TVGCellAttribute *attr : {&a.Fixed(), &a.Normal(), &a.Active(), &a.Selected()})
            attr->SetFont(AFont);
    }
}
