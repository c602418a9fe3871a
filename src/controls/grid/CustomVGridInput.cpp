// The current cell, the selection, the keyboard, the mouse and the in-place editor.

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QInputMethod>
#include <QPushButton>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>
#include <algorithm>

#include "controls/grid/CustomVGrid.h"
#include "controls/grid/VInplaceEdit.h"


namespace {
// Milliseconds between ticks of FScrollTimer while a selection or a moved column or row is held
// with the mouse. A tick moves at most one line per axis, so a held drag runs at about 16 lines a
// second.
constexpr int TimerInterval = 60;
}

// ---------------------------------------------------------------------------------------
// The current cell and the selection

void TCustomVGrid::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    // The move comes first, because it may put the old editor away; UpdateEdit then places the
    // editor on whatever cell is current. A refused move does not stop the sequence: Click() still
    // runs, with the old cell current.
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    UpdateEdit();
    Click();
}

void TCustomVGrid::Click()
{
    if (OnClick)
        OnClick(this);
}

// Asked by SelectCell before the current row changes, with the old and the new row. Returning
// false in a descendant keeps the current cell where it is.
bool TCustomVGrid::InternalRowChange(int, int)
{
    return true;
}

bool TCustomVGrid::InternalColChange(int, int)
{
    return true;
}

// Asks in turn the row hook, the column hook and OnSelectCell, and stops at the first refusal. The
// hooks are asked only about an axis that really changes, while OnSelectCell hears of each move
// that gets this far. canSelect starts true, so a handler that leaves it alone allows the move.
bool TCustomVGrid::SelectCell(int ACol, int ARow)
{
    if (ARow != FCurrent.Row && !InternalRowChange(FCurrent.Row, ARow))
        return false;
    if (ACol != FCurrent.Col && !InternalColChange(FCurrent.Col, ACol))
        return false;
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

// OldSel has to be read before the caller changes FCurrent or FAnchor. Both rectangles are
// repainted, the old one to lose the selected look and the new one to gain it.
void TCustomVGrid::SelectionMoved(const TGridRect &OldSel)
{
    const TGridRect now = GetSelection();
    if (now == OldSel)
        return;
    InvalidateRect(OldSel);
    InvalidateRect(now);
}

// The central way to change the current cell. It asks SelectCell, sets FCurrent and perhaps
// FAnchor, puts the editor away, scrolls if Show is set, requests the repaints and raises the
// change events last. With MoveAnchor false and range selection on, the anchor stays and the
// selection stretches to the new cell.
void TCustomVGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    if (FOptions.contains(vgoRowSelect))
        ACol = FFixedCols; // whole rows: the current column never changes
    // Asking for the cell that is already current ends here: nobody is asked, no event is raised,
    // and the anchor and the editor stay as they are.
    if (ACol == FCurrent.Col && ARow == FCurrent.Row)
        return;
    // Checked before SelectCell, so the hooks and OnSelectCell are never asked about a cell that
    // does not exist. Header cells are within this range and pass.
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= FRowCount)
        throw EInvalidGridOperation("Grid index out of range");
    if (!SelectCell(ACol, ARow))
        return;
    const TGridRect oldSel = GetSelection();
    const TGridCoord old = FCurrent;
    FCurrent = {ACol, ARow};
    // HideEditor also clears FEditorMode, so the new cell gets no editor until ShowEditor is
    // called. With vgoAlwaysShowEditor the mode stays on and the next UpdateEdit brings the editor
    // to the new cell.
    if (!FOptions.contains(vgoAlwaysShowEditor))
        HideEditor();
    // Without range selection the anchor follows the current cell whatever the caller asked. In
    // whole-row mode the two sit at opposite ends of the row: with 5 columns and 1 fixed,
    // FCurrent.Col is 1 and FAnchor.Col is 4, so the selection covers columns 1 to 4.
    if (MoveAnchor || !FOptions.contains(vgoRangeSelect)) {
        FAnchor = FCurrent;
        if (FOptions.contains(vgoRowSelect))
            FAnchor.Col = ColCount() - 1;
    }
    if (FOptions.contains(vgoRowSelect))
        FCurrent.Col = FFixedCols;
    if (Show)
        ClampInView(FCurrent);
    SelectionMoved(oldSel);
    InvalidateCell(old.Col, old.Row);
    InvalidateCell(FCurrent.Col, FCurrent.Row);
    // Raised last, when the current cell, the anchor and the scroll position are all set, so a
    // handler reads the new state. A move along one axis raises only that axis's event.
    if (old.Row != FCurrent.Row && OnRowChange)
        OnRowChange(this, old.Row, FCurrent.Row);
    if (old.Col != FCurrent.Col && OnColChange)
        OnColChange(this, old.Col, FCurrent.Col);
}

// Stretches the selection to NewAnchor while the current cell stays, without asking SelectCell. A
// grid that allows editing, or has no range selection, moves the current cell there instead, with
// the checks and events that brings.
void TCustomVGrid::MoveAnchor(const TGridCoord &NewAnchor)
{
    if (FOptions.contains(vgoRangeSelect) && !FOptions.contains(vgoEditing)) {
        const TGridRect oldSel = GetSelection();
        FAnchor = NewAnchor;
        if (FOptions.contains(vgoRowSelect))
            FAnchor.Col = ColCount() - 1;
        // The cell asked for is brought into view, not FAnchor: in whole-row mode FAnchor has just
        // been set to the last column, and following it would scroll the grid sideways.
        ClampInView(NewAnchor);
        SelectionMoved(oldSel);
    } else {
        MoveCurrent(NewAnchor.Col, NewAnchor.Row, true, true);
    }
}

// ---------------------------------------------------------------------------------------
// The editor

bool TCustomVGrid::HasFocusInside() const
{
    // The window's own focus widget counts as well as the application's. While another window is
    // active, the grid that will get the keyboard back is therefore still treated as focused.
    auto inside = [this](const QWidget *w) { return w && (w == this || isAncestorOf(w)); };
    return inside(QApplication::focusWidget()) || (window() && inside(window()->focusWidget()));
}

// Every condition for an editor on the current cell: editing allowed, no whole-row mode, editor
// mode on, the grid visible, the focus inside unless editors are always shown, and a column that
// is enabled, visible and has an editor. UpdateEdit shows nothing unless all of them hold.
bool TCustomVGrid::CanEditShow()
{
    if (!FOptions.contains(vgoEditing) || FOptions.contains(vgoRowSelect) || !FEditorMode || !isVisible())
        return false;
    if (!FOptions.contains(vgoAlwaysShowEditor) && !HasFocusInside())
        return false;
    const TVGridColumn *col = FColumns->Items(FCurrent.Col);
    return col && col->Enabled() && col->Visible() && col->Editor();
}

void TCustomVGrid::SetEditorMode(bool Value)
{
    if (Value)
        ShowEditor();
    else
        HideEditor();
}

void TCustomVGrid::ShowEditor()
{
    // The flag goes first because CanEditShow reads it. It stays set even when no editor can show
    // now, so a later UpdateEdit opens one as soon as the other conditions hold.
    FEditorMode = true;
    UpdateEdit();
}

// Ends editor mode as well as hiding the control. HideEdit alone leaves FEditorMode as it is, so
// the next UpdateEdit may show the editor again.
void TCustomVGrid::HideEditor()
{
    FEditorMode = false;
    HideEdit();
}

void TCustomVGrid::HideEdit()
{
    // With -1 here no cell matches, so the next UpdateEdit loads the contents anew, even for the
    // same cell.
    FInplaceCol = -1;
    FInplaceRow = -1;
    if (FInplaceEdit)
        FInplaceEdit->HideEditor();
}

// Brings the editor to the current cell, or does nothing when CanEditShow refuses; it does not
// hide an editor that is already showing. FInplaceCol and FInplaceRow name the cell whose contents
// were last loaded.
void TCustomVGrid::UpdateEdit()
{
    if (!FInplaceEdit || !CanEditShow())
        return;
    // Contents are loaded only when the cell changed. For the same cell only the position is
    // renewed below, so a scroll or a new column width does not load over what is being typed.
    if (FCurrent.Col != FInplaceCol || FCurrent.Row != FInplaceRow) {
        // Done before the fields below take the new cell, so while the old editor is put away they
        // still name the cell it was opened on, unless InvalidateEditor has cleared them.
        if (QWidget *shown = FInplaceEdit->Editor(); shown && shown->isVisible())
            FInplaceEdit->HideEditor();
        FInplaceCol = FCurrent.Col;
        FInplaceRow = FCurrent.Row;
        FInplaceEdit->UpdateContents();
    }
    FInplaceEdit->Move(CellRect(FCurrent.Col, FCurrent.Row));
}

void TCustomVGrid::ShowEditorChar(QChar Ch)
{
    ShowEditor();
    // A character typed where no editor can show is dropped: it has nowhere to go.
    if (FInplaceEdit && FInplaceEdit->Editor() && FInplaceEdit->Editor()->isVisible())
        FInplaceEdit->PostChar(Ch);
}

// Forgets which cell was loaded and updates at once, which forces UpdateEdit to read the contents
// again although the cell is the same. Editor mode is left as it was.
void TCustomVGrid::InvalidateEditor()
{
    FInplaceCol = -1;
    FInplaceRow = -1;
    UpdateEdit();
}

// The base grid does nothing with the editor's keys, and the key goes back to the caller
// unchanged. A descendant that wants one overrides these three.
void TCustomVGrid::EditorKeyDown(QWidget *, quint16 &, Qt::KeyboardModifiers) {}

void TCustomVGrid::EditorKeyUp(QWidget *, quint16 &, Qt::KeyboardModifiers) {}

void TCustomVGrid::EditorKeyPress(QWidget *, QChar &) {}

// With no cell values of its own, the base grid has nothing to move either way. A descendant that
// holds data overrides this together with GetDataFromEditor.
void TCustomVGrid::PutDataToEditor(QWidget *, int, int) {}

void TCustomVGrid::GetDataFromEditor(QWidget *, int, int) {}

// The bounds are passed by reference; leaving them alone accepts the rectangle the caller worked
// out.
void TCustomVGrid::SetEditorBounds(QWidget *, int &, int &, int &, int &) {}

// ---------------------------------------------------------------------------------------
// Keyboard

bool TCustomVGrid::CanGridAcceptKey(quint16, Qt::KeyboardModifiers)
{
    return true;
}

// Turns a key into a wanted top-left cell and a wanted current cell, then limits both to the grid
// and applies them. Key is set to 0 only when CanGridAcceptKey refuses it; for the navigation keys
// it acts on, keyPressEvent does the claiming itself.
void TCustomVGrid::KeyDown(quint16 &Key, Qt::KeyboardModifiers Shift)
{
    if (!CanGridAcceptKey(Key, Shift))
        Key = 0;
    if (Key == 0)
        return;
    const bool rtl = UseRightToLeftAlignment();
    const bool rowSelect = FOptions.contains(vgoRowSelect);
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    quint16 key = Key;
    // Column numbers grow in reading direction, so in a right-to-left grid the left arrow has to
    // lead to the higher column. The swap is made on a copy; the caller's Key keeps its value.
    if (rtl) {
        if (key == VK::Left)
            key = VK::Right;
        else if (key == VK::Right)
            key = VK::Left;
    }
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    // One less than the number of fully visible rows, so a page keeps one row in common with the
    // last. With TopRow 10 and row 19 the last full one, the step is 9 and row 19 becomes the top.
    // The minimum of 1 keeps the page keys moving when only one row fits.
    const int pageHeight = std::max(1, DI.Vert.LastFullVisibleCell - FTopLeft.Row);
    TGridCoord newTopLeft = FTopLeft;
    TGridCoord newCurrent = FCurrent;
    bool needsInvalidating = false;
    bool shifted = Shift.testFlag(Qt::ShiftModifier);

    if (ctrl) {
        switch (key) {
        // Ctrl with Up or Down scrolls the view by a row and leaves the current cell where it is,
        // even if it goes out of sight.
        case VK::Up: --newTopLeft.Row; break;
        case VK::Down: ++newTopLeft.Row; break;
        case VK::Left:
            newCurrent.Col = FColumns->GetPrevPage(FCurrent.Col);
            newTopLeft.Col = FColumns->GetPrevPage(FTopLeft.Col);
            break;
        case VK::Right:
            newCurrent.Col = FColumns->GetNextPage(FCurrent.Col);
            newTopLeft.Col = FColumns->GetNextPage(FTopLeft.Col);
            break;
        case VK::Prior: newCurrent.Row = FTopLeft.Row; break;
        case VK::Next: newCurrent.Row = DI.Vert.LastFullVisibleCell; break;
        case VK::Home:
            newCurrent.Col = FColumns->GetFirstVisibleCol();
            newCurrent.Row = FFixedRows;
            needsInvalidating = rtl;
            break;
        case VK::End:
            newCurrent.Col = FColumns->GetLastVisibleCol();
            newCurrent.Row = FRowCount - 1;
            needsInvalidating = rtl;
            break;
        default: break;
        }
    } else {
        switch (key) {
        case VK::Up: --newCurrent.Row; break;
        case VK::Down: ++newCurrent.Row; break;
        case VK::Left:
            // In whole-row mode MoveCurrent pins the column, so the side arrows step through the
            // rows instead.
            if (rowSelect)
                --newCurrent.Row;
            else
                newCurrent.Col = FColumns->GetPrevVisibleCol(FCurrent.Col);
            break;
        case VK::Right:
            if (rowSelect)
                ++newCurrent.Row;
            else
                newCurrent.Col = FColumns->GetNextVisibleCol(FCurrent.Col);
            break;
        case VK::Next:
            // The view and the current cell move by the same amount, so the current row keeps its
            // place on screen until one of them reaches an end and is limited below.
            newCurrent.Row += pageHeight;
            newTopLeft.Row += pageHeight;
            break;
        case VK::Prior:
            newCurrent.Row -= pageHeight;
            newTopLeft.Row -= pageHeight;
            break;
        case VK::Home:
            if (rowSelect)
                newCurrent.Row = FFixedRows;
            else
                newCurrent.Col = FColumns->GetFirstVisibleCol();
            break;
        case VK::End:
            if (rowSelect)
                newCurrent.Row = FRowCount - 1;
            else
                newCurrent.Col = FColumns->GetPrevTabCol(ColCount());
            break;
        case VK::Tab:
            if (!Shift.testFlag(Qt::AltModifier)) {
                if (!shifted) {
                    newCurrent.Col = FColumns->GetNextTabCol(FCurrent.Col);
                    // A next stop to the left of the current column means the search wrapped
                    // round, so the row advances. From the last row it goes back to the first data
                    // row: with 10 rows and 1 fixed, row 9 leads to 10 and then to 1.
                    if (newCurrent.Col < FCurrent.Col) {
                        ++newCurrent.Row;
                        if (newCurrent.Row >= FRowCount)
                            newCurrent.Row = FFixedRows;
                    }
                } else {
                    newCurrent.Col = FColumns->GetPrevTabCol(FCurrent.Col);
                    if (newCurrent.Col > FCurrent.Col) {
                        --newCurrent.Row;
                        if (newCurrent.Row < FFixedRows)
                            newCurrent.Row = FRowCount - 1;
                    }
                    // Shift only chose the direction here. Left set, it would make FocusCell below
                    // keep the anchor and stretch a selection across the cells.
                    shifted = false;
                }
                // Called before anything has moved; SelectCell can still refuse the move to the
                // cell announced here.
                if (OntTabChangeLoc)
                    OntTabChangeLoc(this, FCurrent.Col, FCurrent.Row, newCurrent.Col, newCurrent.Row);
            }
            break;
        case VkF2: SetEditorMode(true); break;
        default: break;
        }
    }

    // The furthest scroll position that is still useful, the one that shows the last cell. The
    // inner std::max is needed because std::clamp requires an upper bound that is not below the
    // lower one.
    const TGridCoord maxTopLeft = CalcMaxTopLeft({ColCount() - 1, FRowCount - 1}, DI);
    newTopLeft.Col = std::clamp(newTopLeft.Col, FFixedCols, std::max(FFixedCols, maxTopLeft.Col));
    newTopLeft.Row = std::clamp(newTopLeft.Row, FFixedRows, std::max(FFixedRows, maxTopLeft.Row));
    // Scrolling comes before the cell moves, so after a page key MoveCurrent usually finds the new
    // cell in view and need not scroll again.
    if (!(newTopLeft == FTopLeft))
        MoveTopLeft(newTopLeft.Col, newTopLeft.Row);
    newCurrent.Col = std::clamp(newCurrent.Col, FFixedCols, std::max(FFixedCols, ColCount() - 1));
    newCurrent.Row = std::clamp(newCurrent.Row, FFixedRows, std::max(FFixedRows, FRowCount - 1));
    if (!(newCurrent == FCurrent))
        FocusCell(newCurrent.Col, newCurrent.Row, !shifted);
    if (needsInvalidating)
        InvalidateGrid();
}

void TCustomVGrid::KeyUp(quint16 &, Qt::KeyboardModifiers) {}

// Enter switches editor mode on and off, unless editors are always shown. Key is nulled to tell
// keyPressEvent that the character was used.
void TCustomVGrid::KeyPress(QChar &Key)
{
    if (!FOptions.contains(vgoAlwaysShowEditor) && Key == QChar(u'\r')) {
        if (FEditorMode)
            HideEditor();
        else
            ShowEditor();
        Key = QChar();
    }
}

bool TCustomVGrid::event(QEvent *e)
{
    // With tab stepping, Tab moves between cells instead of to the next control.
    if (e->type() == QEvent::KeyPress && FOptions.contains(vgoTabs)) {
        // QWidget::event would use Tab to move the focus before the key handler saw it, so the key
        // is handed over here. Tab with Ctrl or Alt keeps its usual handling.
        auto *ke = static_cast<QKeyEvent *>(e);
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) &&
            !(ke->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

bool TCustomVGrid::viewportEvent(QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // Accepting a ShortcutOverride tells Qt to deliver the key as an ordinary key press rather
    // than run a shortcut with it.
    case QEvent::ShortcutOverride:
        // Keys that reach the viewport come from an editor control on it; the editor
        // protocol has handled them already and the grid must not act on them again.
        e->accept();
        return true;
    case QEvent::Paint:
        // Raised before the area is drawn, so code that runs during the painting already reads the
        // new count.
        ++FViewSerial;
        return QAbstractScrollArea::viewportEvent(e);
    default:
        return QAbstractScrollArea::viewportEvent(e);
    }
}

// True only in a QDialog with a default button that could be pressed now; a hidden or disabled one
// does not count. The buttons are searched at each call, so changes in the dialog are seen at
// once.
bool TCustomVGrid::DialogTakesEnter() const
{
    if (!qobject_cast<const QDialog *>(window()))
        return false;
    const auto buttons = window()->findChildren<QPushButton *>();
    for (const QPushButton *b : buttons)
        if (b->isDefault() && b->isVisible() && b->isEnabled())
            return true;
    return false;
}

// One press goes through two stages: its virtual-key code to KeyDown, then its text to the editor
// or to KeyPress. If neither claims it, the event is ignored and Qt offers it to the parent
// widget.
void TCustomVGrid::keyPressEvent(QKeyEvent *e)
{
    Qt::KeyboardModifiers shift = e->modifiers() & ~Qt::KeypadModifier;
    // Qt reports Shift+Tab as a key of its own, so Shift is set here for KeyDown to step
    // backwards.
    if (e->key() == Qt::Key_Backtab)
        shift |= Qt::ShiftModifier;
    quint16 key = QtKeyToVK(e->key(), e->modifiers());
    if (key == VK::Return && !FOptions.contains(vgoEditing) && DialogTakesEnter()) {
        // A grid that does not claim Enter leaves it to the dialog's default button.
        e->ignore();
        return;
    }
    bool claimed = false;
    if (key != 0) {
        // These keys count as used even when the grid could not move, so an arrow at the last row
        // does not go on to the parent. Tab and Enter are claimed only with the options that give
        // them a meaning here.
        switch (key) {
        case VK::Up:
        case VK::Down:
        case VK::Left:
        case VK::Right:
        case VK::Prior:
        case VK::Next:
        case VK::Home:
        case VK::End:
        case VkF2: claimed = true; break;
        case VK::Tab: claimed = FOptions.contains(vgoTabs); break;
        case VK::Return: claimed = FOptions.contains(vgoEditing); break;
        default: break;
        }
        KeyDown(key, shift);
        // A zeroed key was handled by an override or refused by CanGridAcceptKey. Either way it
        // stops at the grid, though its text still goes through the stage below.
        if (key == 0)
            claimed = true;
    }
    const QString text = e->text();
    if (!text.isEmpty() && !text.at(0).isNull()) {
        QChar ch = text.at(0);
        FLastChar = ch;
        // Backspace and characters from the space (0x20) up open the editor and are sent to it:
        // "a" (0x61) starts typing in the cell, while Enter (0x0D) goes to KeyPress and toggles
        // the editor.
        if (FOptions.contains(vgoEditing) && (ch == QChar(u'\b') || ch.unicode() >= 0x20)) {
            ShowEditorChar(ch);
            claimed = true;
        } else {
            KeyPress(ch);
            if (ch.isNull())
                claimed = true;
        }
    }
    if (claimed)
        e->accept();
    else
        e->ignore();
}

void TCustomVGrid::keyReleaseEvent(QKeyEvent *e)
{
    Qt::KeyboardModifiers shift = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_Backtab)
        shift |= Qt::ShiftModifier;
    quint16 key = QtKeyToVK(e->key(), e->modifiers());
    if (key != 0)
        KeyUp(key, shift);
    if (key == 0)
        e->accept();
    else
        e->ignore();
}

// ---------------------------------------------------------------------------------------
// Mouse

TVGridState TCustomVGrid::CalcSizingState(int X, int Y, int &Index, int &SizingPos, int &SizingOfs,
                                          const TGridDrawInfo &DI)
{
    // An Index of -1 with vgsNormal means no line is near the mouse, and SizingPos and SizingOfs
    // are then not set. Otherwise Index is the cell that ends at the line, SizingPos the line's
    // position and SizingOfs the distance from the mouse to it.
    Index = -1;
    TVGridState state = vgsNormal;
    if (!FOptions.contains(vgoColSizing) && !FOptions.contains(vgoRowSizing))
        return state;
    auto axisState = [&](const TGridAxisDrawInfo &ax, int pos, TVGridState newState) {
        const int lw = ax.EffectiveLineWidth;
        const int range = lw >= 7 ? lw : 7;
        const int back = lw >= 7 ? 0 : (7 - lw) / 2;
        int line = ax.FixedBoundary;
        for (int i = ax.FirstGridCell; i < ax.GridCellCount; ++i) {
            line += ax.GetExtent(i);
            if (line > ax.GridBoundary)
                break;
            if (pos >= line - back && pos < line - back + range) {
                state = newState;
                SizingPos = line;
                SizingOfs = line - pos;
                Index = i;
                return;
            }
            line += lw;
        }
        // When the cells reach the very edge of the view, the last cell's border may lie beyond
        // it. The last few pixels then stand in for that border, and the cell after the last fully
        // visible one is sized.
        if (ax.GridBoundary == ax.GridExtent && pos >= ax.GridExtent - back && pos <= ax.GridExtent) {
            state = newState;
            SizingPos = ax.GridExtent;
            SizingOfs = ax.GridExtent - pos;
            Index = ax.LastFullVisibleCell + 1;
        }
    };
    // Cell positions are logical, counted in reading direction, so the physical X is converted
    // first. Y is the same in both directions.
    const int x = LogicalX(X);
    if (FOptions.contains(vgoColSizing) && Y < DI.Vert.FixedBoundary && x >= DI.Horz.FixedBoundary)
        axisState(DI.Horz, x, vgsColSizing);
    else if (FOptions.contains(vgoRowSizing) && x < DI.Horz.FixedBoundary && Y >= DI.Vert.FixedBoundary)
        axisState(DI.Vert, Y, vgsRowSizing);
    if (state == vgsColSizing) {
        // The edge case above can name a cell one past the last, so the index is limited before
        // the column is looked up.
        Index = std::min(Index, ColCount() - 1);
        const TVGridColumn *c = FColumns->Items(Index);
        if (!c || !c->CanResize())
            state = vgsNormal;
    } else if (state == vgsRowSizing) {
        Index = std::min(Index, FRowCount - 1);
    }
    return state;
}

// This and the five drag hooks after it agree to any drag in the base grid. Origin and destination
// are references, so an override can redirect a drag as well as refuse it.
bool TCustomVGrid::BeginColumnDrag(int &, int &, const QPoint &)
{
    return true;
}

bool TCustomVGrid::CheckColumnDrag(int &, int &, const QPoint &)
{
    return true;
}

bool TCustomVGrid::EndColumnDrag(int &, int &, const QPoint &)
{
    return true;
}

bool TCustomVGrid::BeginRowDrag(int &, int &, const QPoint &)
{
    return true;
}

bool TCustomVGrid::CheckRowDrag(int &, int &, const QPoint &)
{
    return true;
}

bool TCustomVGrid::EndRowDrag(int &, int &, const QPoint &)
{
    return true;
}

// A left press settles the open cell and the focus first, then tries in this order: a sizing line,
// a header to drag, a data cell. The chosen FGridState decides what the move, release and timer
// handlers do until the button is let go.
void TCustomVGrid::mousePressEvent(QMouseEvent *e)
{
    const QPoint pt = e->position().toPoint();
    FHitTest = pt;
    FLastMouse = pt;
    if (e->button() == Qt::LeftButton) {
        // A click elsewhere leaves the cell being edited: its typed value is taken first, and
        // a refused one keeps the editor open.
        if (!TakeTypedValue()) {
            e->accept();
            return;
        }
        HideEdit();
        if (focusPolicy() != Qt::NoFocus && !hasFocus())
            setFocus(Qt::MouseFocusReason);
        // If the focus did not arrive, for instance because a focus handler moved it on, the press
        // is only reported and starts no drag or selection.
        if (!HasFocusInside()) {
            if (OnMouseDown)
                OnMouseDown(this, e->button(), e->modifiers(), pt.x(), pt.y());
            return;
        }
        TGridDrawInfo DI;
        CalcDrawInfo(DI);
        int index, pos, ofs;
        const TVGridState sizing = CalcSizingState(pt.x(), pt.y(), index, pos, ofs, DI);
        if (sizing != vgsNormal) {
            // The old rectangle is read before FGridState changes, since the indicator depends on
            // the state; UpdateIndicator needs it to clear the old place as well as draw the new
            // one.
            const QRect old = IndicatorRect();
            FGridState = sizing;
            FSizingIndex = index;
            FSizingPos = pos;
            FSizingOfs = ofs;
            UpdateIndicator(old);
        } else {
            const TGridCoord cell = MouseCoord(pt.x(), pt.y());
            if (cell.Col >= 0 && (cell.Row < FFixedRows || cell.Col < FFixedCols)) {
                if (FOptions.contains(vgoColMoving) && cell.Row < FFixedRows && cell.Col >= FFixedCols &&
                    FColumns->Items(cell.Col)->CanMove()) {
                    FMoveIndex = cell.Col;
                    FMovePos = cell.Col;
                    // The hook may change both positions or refuse. The state and the timer are
                    // set only after it agrees, so a refused drag leaves nothing to undo.
                    if (BeginColumnDrag(FMoveIndex, FMovePos, pt)) {
                        const QRect old = IndicatorRect();
                        FGridState = vgsColMoving;
                        FScrollTimer.start(TimerInterval, this);
                        UpdateIndicator(old);
                    }
                } else if (FOptions.contains(vgoRowMoving) && cell.Col < FFixedCols && cell.Row >= FFixedRows) {
                    FMoveIndex = cell.Row;
                    FMovePos = cell.Row;
                    if (BeginRowDrag(FMoveIndex, FMovePos, pt)) {
                        const QRect old = IndicatorRect();
                        FGridState = vgsRowMoving;
                        FScrollTimer.start(TimerInterval, this);
                        UpdateIndicator(old);
                    }
                }
            } else if (cell.Col >= 0) {
                // With editing on, there is no selection by dragging. A press on another cell
                // makes it current, and a press on the cell that is already current opens its
                // editor.
                if (FOptions.contains(vgoEditing)) {
                    const int col = FOptions.contains(vgoRowSelect) ? FFixedCols : cell.Col;
                    if (col == FCurrent.Col && cell.Row == FCurrent.Row)
                        ShowEditor();
                    else
                        MoveCurrent(cell.Col, cell.Row, true, true);
                    Click();
                } else {
                    // The timer runs from the press on, so that a mouse held still outside the
                    // cells keeps the selection growing. Shift stretches the existing selection
                    // instead of starting a new one.
                    FGridState = vgsSelecting;
                    FScrollTimer.start(TimerInterval, this);
                    if (e->modifiers().testFlag(Qt::ShiftModifier))
                        MoveAnchor(cell);
                    else
                        MoveCurrent(cell.Col, cell.Row, true, true);
                }
            }
        }
    }
    if (OnMouseDown)
        OnMouseDown(this, e->button(), e->modifiers(), pt.x(), pt.y());
}

// Qt sends this in place of the second press, so the open cell and the focus are settled here too,
// and OnMouseDown is still called. No selection or drag starts. The release that follows calls
// UpdateEdit, which shows the editor again if editor mode is on.
void TCustomVGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QPoint pt = e->position().toPoint();
    FHitTest = pt;
    if (e->button() == Qt::LeftButton) {
        // As a single click: the typed value first (a refused one keeps the editor open).
        if (!TakeTypedValue()) {
            e->accept();
            return;
        }
        HideEdit();
        if (focusPolicy() != Qt::NoFocus && !hasFocus())
            setFocus(Qt::MouseFocusReason);
        if (OnDblClick)
            OnDblClick(this);
    }
    if (OnMouseDown)
        OnMouseDown(this, e->button(), e->modifiers(), pt.x(), pt.y());
}

void TCustomVGrid::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint pt = e->position().toPoint();
    FHitTest = pt;
    FLastMouse = pt;
    switch (FGridState) {
    case vgsColSizing:
    case vgsRowSizing: {
        const QRect old = IndicatorRect();
        // Adding the offset from the press keeps the line from jumping to the mouse. Pressed at 98
        // for a line at 100, the offset is 2, and moving to 148 puts the line at 150. The cell
        // itself is resized only on release.
        FSizingPos = (FGridState == vgsColSizing ? LogicalX(pt.x()) : pt.y()) + FSizingOfs;
        UpdateIndicator(old);
        break;
    }
    case vgsColMoving:
    case vgsRowMoving: {
        const TGridCoord cell = MouseCoord(pt.x(), pt.y());
        int target = FGridState == vgsColMoving ? cell.Col : cell.Row;
        const int fixed = FGridState == vgsColMoving ? FFixedCols : FFixedRows;
        // Header cells are no valid target, and neither is a negative result; FMovePos then keeps
        // the last place that was accepted.
        if (target >= fixed && target != FMovePos) {
            // The hook gets the local target by reference, so it may change it; FMovePos takes the
            // value only when the hook agrees.
            const bool ok = FGridState == vgsColMoving ? CheckColumnDrag(FMoveIndex, target, pt)
                                                         : CheckRowDrag(FMoveIndex, target, pt);
            if (ok) {
                const QRect old = IndicatorRect();
                FMovePos = target;
                UpdateIndicator(old);
            }
        }
        break;
    }
    case vgsSelecting: {
        const TGridCoord cell = MouseCoord(pt.x(), pt.y());
        if (cell.Col >= FFixedCols && cell.Row >= FFixedRows && !(cell == FAnchor))
            MoveAnchor(cell);
        break;
    }
    default: {
        TGridDrawInfo DI;
        CalcDrawInfo(DI);
        int index, pos, ofs;
        switch (CalcSizingState(pt.x(), pt.y(), index, pos, ofs, DI)) {
        case vgsColSizing: viewport()->setCursor(Qt::SplitHCursor); break;
        case vgsRowSizing: viewport()->setCursor(Qt::SplitVCursor); break;
        default: viewport()->unsetCursor(); break;
        }
        break;
    }
    }
    if (OnMouseMove)
        OnMouseMove(this, e->modifiers(), pt.x(), pt.y());
}

void TCustomVGrid::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint pt = e->position().toPoint();
    FHitTest = pt;
    FLastMouse = pt;
    switch (FGridState) {
    case vgsSelecting: {
        const TGridCoord cell = MouseCoord(pt.x(), pt.y());
        // The button may come up on a cell that no move event reported, so the selection is
        // stretched once more before it ends.
        if (cell.Col >= FFixedCols && cell.Row >= FFixedRows && !(cell == FAnchor))
            MoveAnchor(cell);
        FScrollTimer.stop();
        FGridState = vgsNormal;
        UpdateEdit();
        Click();
        break;
    }
    case vgsColSizing:
    case vgsRowSizing: {
        const QRect old = IndicatorRect();
        // The state is kept in a local because the indicator must be cleared with FGridState
        // already normal, while the code below still needs to know which axis was sized.
        const TVGridState state = FGridState;
        FGridState = vgsNormal;
        UpdateIndicator(old);
        TGridDrawInfo DI;
        CalcDrawInfo(DI);
        const TGridAxisDrawInfo &ax = state == vgsColSizing ? DI.Horz : DI.Vert;
        // Adds up the cells before the sized one to find where it starts. With the headers ending
        // at 40, column 2 first and 64 wide, and 1-pixel lines, column 3 starts at 105; a line
        // dropped at 185 makes it 80 wide.
        int start = ax.FixedBoundary;
        for (int i = ax.FirstGridCell; i < FSizingIndex; ++i)
            start += ax.GetExtent(i) + ax.EffectiveLineWidth;
        const int newSize = FSizingPos - start;
        // A line dropped at or before the start of its cell changes nothing, so a drag cannot give
        // a cell a zero or negative size.
        if (newSize > 1) {
            if (state == vgsColSizing)
                SetColWidths(FSizingIndex, newSize);
            else
                SetRowHeights(FSizingIndex, newSize);
        }
        break;
    }
    case vgsColMoving:
    case vgsRowMoving: {
        const QRect old = IndicatorRect();
        const TVGridState state = FGridState;
        FScrollTimer.stop();
        FGridState = vgsNormal;
        UpdateIndicator(old);
        if (state == vgsColMoving) {
            // The hook is asked first because it may change both positions; the range checks then
            // apply to what it left. Dropping a column on its own place moves nothing.
            if (EndColumnDrag(FMoveIndex, FMovePos, pt) && FMovePos != FMoveIndex &&
                FColumns->IsValidCol(FMoveIndex) && FColumns->IsValidCol(FMovePos) &&
                FColumns->Items(FMoveIndex)->CanMove())
                MoveColumn(FMoveIndex, FMovePos);
        } else {
            if (EndRowDrag(FMoveIndex, FMovePos, pt) && FMovePos != FMoveIndex && FMovePos >= 0 &&
                FMovePos < FRowCount)
                MoveRow(FMoveIndex, FMovePos);
        }
        break;
    }
    // After a press that started no drag, this puts the editor hidden by the press back on the
    // current cell, if editor mode is on.
    default: UpdateEdit(); break;
    }
    if (OnMouseUp)
        OnMouseUp(this, e->button(), e->modifiers(), pt.x(), pt.y());
}

// Moves the anchor one cell towards each side the mouse is beyond, stopping at the headers and at
// the last cell. MoveAnchor brings the new cell into view, and that is what scrolls the grid.
void TCustomVGrid::TimedScroll(bool Left, bool Right, bool Up, bool Down)
{
    TGridCoord anchor = FAnchor;
    if (Left && anchor.Col > FFixedCols)
        --anchor.Col;
    if (Right && anchor.Col < ColCount() - 1)
        ++anchor.Col;
    if (Up && anchor.Row > FFixedRows)
        --anchor.Row;
    if (Down && anchor.Row < FRowCount - 1)
        ++anchor.Row;
    if (!(anchor == FAnchor))
        MoveAnchor(anchor);
}

void TCustomVGrid::timerEvent(QTimerEvent *e)
{
    if (e->timerId() != FScrollTimer.timerId()) {
        QAbstractScrollArea::timerEvent(e);
        return;
    }
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    // A mouse at rest sends no events, so the last position seen is used. Space beyond the last
    // cell counts as outside too, since the comparison is with the end of the cells.
    const int x = LogicalX(FLastMouse.x());
    const int y = FLastMouse.y();
    const bool left = x < DI.Horz.FixedBoundary;
    const bool right = x >= DI.Horz.GridBoundary;
    const bool up = y < DI.Vert.FixedBoundary;
    const bool down = y >= DI.Vert.GridBoundary;
    switch (FGridState) {
    case vgsSelecting: TimedScroll(left, right, up, down); break;
    case vgsColMoving:
    case vgsRowMoving: {
        const TGridCoord maxTopLeft = CalcMaxTopLeft({ColCount() - 1, FRowCount - 1}, DI);
        TGridCoord tl = FTopLeft;
        if (FGridState == vgsColMoving) {
            if (left && tl.Col > FFixedCols)
                --tl.Col;
            else if (right && tl.Col < maxTopLeft.Col)
                ++tl.Col;
        } else {
            if (up && tl.Row > FFixedRows)
                --tl.Row;
            else if (down && tl.Row < maxTopLeft.Row)
                ++tl.Row;
        }
        if (!(tl == FTopLeft)) {
            MoveTopLeft(tl.Col, tl.Row);
            // After the scroll another cell lies under the resting mouse, so the target is looked
            // up and checked again. The full repaint below also covers the indicator at its old
            // and new places.
            const TGridCoord cell = MouseCoord(FLastMouse.x(), FLastMouse.y());
            int target = FGridState == vgsColMoving ? cell.Col : cell.Row;
            const int fixed = FGridState == vgsColMoving ? FFixedCols : FFixedRows;
            if (target >= fixed) {
                const bool ok = FGridState == vgsColMoving ? CheckColumnDrag(FMoveIndex, target, FLastMouse)
                                                             : CheckRowDrag(FMoveIndex, target, FLastMouse);
                if (ok)
                    FMovePos = target;
            }
            InvalidateGrid();
        }
        break;
    }
    // The drag has ended or was never one that scrolls, so the timer is no longer needed.
    default: FScrollTimer.stop(); break;
    }
}

// Drops a sizing or move without applying it, so sizes and order stay as they were. A selection
// keeps what it had reached. focusOutEvent calls this because the release may never come to the
// grid.
void TCustomVGrid::CancelMode()
{
    FScrollTimer.stop();
    if (FGridState != vgsNormal) {
        const QRect old = IndicatorRect();
        FGridState = vgsNormal;
        UpdateIndicator(old);
    }
}

void TCustomVGrid::wheelEvent(QWheelEvent *e)
{
    // Small steps add up until a full notch of 120 is reached: three events of -40 move down one
    // row, and -300 moves two and keeps -60 for later. The wheel moves the current row, not just
    // the view.
    FWheelDelta += e->angleDelta().y();
    while (FWheelDelta <= -120) {
        FWheelDelta += 120;
        // The notch is taken off even at the last row, so turning on against the end stores
        // nothing that would delay the way back.
        if (FCurrent.Row < FRowCount - 1)
            SetRow(FCurrent.Row + 1);
    }
    while (FWheelDelta >= 120) {
        FWheelDelta -= 120;
        if (FCurrent.Row > FFixedRows)
            SetRow(FCurrent.Row - 1);
    }
    e->accept();
}

// ---------------------------------------------------------------------------------------
// Focus

bool TCustomVGrid::FrameShowsFocus()
{
    // Asked of the style once for its look of this frame: the same frame drawn with and
    // without the focus.
    if (FFocusFrameStyle != style() || FFocusFrameKind != frameStyle()) {
        // The answer is kept until the style or the frame kind changes, so the drawing below is
        // not repeated at each focus change.
        FFocusFrameStyle = style();
        FFocusFrameKind = frameStyle();
        QStyleOptionFrame opt;
        initStyleOption(&opt);
        opt.rect = QRect(0, 0, 24, 24);
        QImage images[2];
        for (int i = 0; i < 2; ++i) {
            images[i] = QImage(opt.rect.size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels; without the fill, the two images could differ
            // where the style draws nothing.
            images[i].fill(Qt::transparent);
            if (i == 1)
                opt.state |= QStyle::State_HasFocus;
            else
                opt.state &= ~QStyle::State_HasFocus;
            QPainter p(&images[i]);
            style()->drawControl(QStyle::CE_ShapedFrame, &opt, &p, this);
        }
        FFrameShowsFocus = images[0] != images[1];
    }
    return FFrameShowsFocus;
}

void TCustomVGrid::UpdateFocusLook()
{
    // What shows the focus: the current cell, the selection (and its focus rectangle) and,
    // in styles that mark it, the frame. Qt's own handling would repaint the whole control
    // with its scroll bars and what lies behind it, at every move between the grid and its
    // cell editor.
    InvalidateRect(GetSelection());
    InvalidateCell(FCurrent.Col, FCurrent.Row);
    if (!FrameShowsFocus())
        return;
    // What is left after taking away the viewport and the scroll bars is the frame. The bars'
    // parents are used because QAbstractScrollArea puts each bar in a container, whose geometry is
    // in the grid's coordinates. The grid itself is skipped, as its geometry is in its parent's.
    QRegion frame(rect());
    for (const QWidget *w : {static_cast<QWidget *>(viewport()), horizontalScrollBar()->parentWidget(),
                             verticalScrollBar()->parentWidget()})
        if (w && w != this && w->isVisible())
            frame -= w->geometry();
    if (!frame.isEmpty())
        update(frame);
}

void TCustomVGrid::focusInEvent(QFocusEvent *)
{
    UpdateFocusLook();
}

void TCustomVGrid::focusOutEvent(QFocusEvent *e)
{
    // QWidget's own handler is not called here, so the on-screen keyboard it would hide is hidden
    // directly.
    if (qApp->autoSipEnabled() && testAttribute(Qt::WA_InputMethodEnabled))
        QGuiApplication::inputMethod()->hide();
    CancelMode();
    QWidget *now = QApplication::focusWidget();
    QWidget *editor = FInplaceEdit ? FInplaceEdit->Editor() : nullptr;
    // The editor stays if the focus went to it or into it, or if a popup or another window took
    // the focus for a while. HideEdit leaves FEditorMode on, so the editor can come back with the
    // next UpdateEdit.
    if (editor && !(now && (now == editor || editor->isAncestorOf(now))) && e->reason() != Qt::PopupFocusReason &&
        e->reason() != Qt::ActiveWindowFocusReason)
        HideEdit();
    UpdateFocusLook();
}

void TCustomVGrid::FocusChanged(QWidget *old, QWidget *now)
{
    // Only a move from inside the grid to a widget outside it matters. Moves between the grid and
    // its editor end here, and so does a null target, as when the whole application loses the
    // focus.
    auto inside = [this](const QWidget *w) { return w && (w == this || isAncestorOf(w)); };
    if (!inside(old) || !now || inside(now))
        return;
    // A window of its own (a drop-down list, a message box about the cell's value) is not
    // leaving the grid: the editor stays, and the focus comes back to it when that closes.
    if (now->window() && now->window() != window())
        return;
    if (FOptions.contains(vgoAlwaysShowEditor))
        return;
    // Another window of the work area is the same: the cell waits there as it was left.
    QWidget *form = FormPart(this);
    if (FormPart(now) != form)
        return;
    if (now->isAncestorOf(this)) {
        // What lies around the grid took the focus: a click on a toolbar button that takes
        // none gives it to the window's frame. The cell stays open and the keyboard goes
        // back where it was (a frame of the work area gives it back itself), so that the
        // window's keys work on and the button acts on the open cell.
        QMetaObject::invokeMethod(
            this,
            [this, back = QPointer<QWidget>(old)] {
                // Runs after the focus change is over, so everything is checked again: the old
                // widget may be gone or hidden, and the focus may have moved on. It is given back
                // only if it still rests on something that contains the grid.
                QWidget *f = QApplication::focusWidget();
                if (back && back->isVisible() && isVisible() && f && f != back && f->isAncestorOf(this))
                    back->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
        return;
    }
    // Another control of the window: what was typed is kept as Enter keeps it; a refused
    // value keeps the cell open with its message and the keyboard in it.
    if (!CommitTypedValue())
        return;
    // Editor mode ends too, so coming back to the grid does not reopen the cell by itself.
    HideEditor();
}

// Climbs from W itself to the first window or MDI subwindow. Two widgets belong to the same form
// when this gives the same result for both; a null W gives null.
QWidget *TCustomVGrid::FormPart(QWidget *W)
{
    for (QWidget *p = W; p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<QMdiSubWindow *>(p))
            return p;
    return nullptr;
}

bool TCustomVGrid::CommitTypedValue()
{
    // A descendant's override does the taking and reports a refusal. On refusal the editor gets
    // the keyboard back if it is visible, and false is returned either way, so the caller must not
    // go on with its save or close.
    if (TakeTypedValue())
        return true;
    QWidget *e = FInplaceEdit ? FInplaceEdit->Editor() : nullptr;
    if (e && e->isVisible() && isVisible())
        e->setFocus(Qt::OtherFocusReason);
    return false;
}
