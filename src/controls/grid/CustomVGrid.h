#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QPointer>
#include <QRegion>
#include <memory>

#include "controls/grid/GridTypes.h"
#include "controls/grid/IntegerKeyList.h"
#include "controls/grid/VGridColumns.h"

class QMenu;
class QPainter;
class TVInplaceEdit;

// The system's grid control. It keeps no cell values: it knows how many rows and columns
// there are, the columns with their looks and editors, individual row heights and the
// selected rows, and asks for everything else while it paints (see TCustomVStringGrid).
// Cell coordinates are (column index, row); rows and columns before FixedRows/FixedCols
// are headers that never scroll.
class TCustomVGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum TBorderStyle { bsNone, bsSingle };
    enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

    using TNotifyEvent = std::function<void(QObject *Sender)>;
    using TKeyEvent = std::function<void(QObject *Sender, quint16 &Key, Qt::KeyboardModifiers Shift)>;
    using TKeyPressEvent = std::function<void(QObject *Sender, QChar &Key)>;
    using TMouseEvent =
        std::function<void(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
    using TMouseMoveEvent = std::function<void(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

    // A grid made with the constructor alone has the base sizes and columns. A descendant
    // that overrides GetInialSize or CreatColumns is made in two steps, so that the
    // overrides count (a constructor cannot reach them): construct, then Create(), or
    // both at once with Make<T>(...).
    explicit TCustomVGrid(QWidget *parent = nullptr);
    ~TCustomVGrid() override;
    // The second step: the sizes and columns from the (overridden) GetInialSize and
    // CreatColumns. Runs once; later calls do nothing.
    void Create();
    template <class T, class... Args>
    static T *Make(Args &&...args)
    {
        T *grid = new T(std::forward<Args>(args)...);
        grid->Create();
        return grid;
    }

    // Counts the viewport's paints and the repaints asked of it: the same count means the
    // viewport's pixels are what they were (an edit on it keeps what it drew of them).
    quint64 ViewSerial() const { return FViewSerial; }
    // The viewport repainted (Area, or the whole of it) and the count raised.
    void UpdateView(const QRegion &Area);
    void UpdateView();

    // Properties.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TVGridColumns *Columns() const { return FColumns.get(); }
    virtual void SetColumns(const TVGridColumns *Value);
    int ColWidths(int Index) const { return GetColWidths(Index); }
    int GetColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int RowHeights(int Index) const { return GetRowHeights(Index); }
    int GetRowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    int ColCount() const { return GetColCount(); }
    int GetColCount() const;
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    virtual void SetRowCount(int Value);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value) { FDefaultColWidth = Value; }
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor &Value);
    QColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(const QColor &Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    TVGridOptions Options() const { return FOptions; }
    void SetOptions(TVGridOptions Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    // The reading direction; the grid follows its window's direction unless set here.
    Qt::LayoutDirection BiDiMode() const { return layoutDirection(); }
    void SetBiDiMode(Qt::LayoutDirection Value);
    int LeftCol() const { return FTopLeft.Col; }
    void SetLeftCol(int Value);
    int TopRow() const { return FTopLeft.Row; }
    void SetTopRow(int Value);
    int CurrentCol() const { return FCurrent.Col; }
    void SetCol(int Value);
    int CurrentRow() const { return FCurrent.Row; }
    void SetRow(int Value);
    // The rectangle between the current cell and the anchor.
    TGridRect Selection() const { return GetSelection(); }
    TGridRect GetSelection() const;
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }
    int VisibleColCount() const { return GetVisibleColCount(); }
    int GetVisibleColCount() const;
    int VisibleRowCount() const { return GetVisibleRowCount(); }
    int GetVisibleRowCount() const;
    QPoint HitTest() const { return FHitTest; }
    QChar LastChar() const { return FLastChar; }
    TIntegerKeyList &SelectedRows() { return FSelectedRows; }
    const TIntegerKeyList &SelectedRows() const { return FSelectedRows; }
    QMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu *Value) { FPopupMenu = Value; }
    TVGridState GridState() const { return FGridState; }
    TVInplaceEdit *InplaceEdit() const { return FInplaceEdit; }

    // Cells on screen.
    QRect CellRect(int ACol, int ARow) const;
    QRect BoxRect(int ALeft, int ATop, int ARight, int ABottom) const;
    TGridCoord MouseCoord(int X, int Y) const;
    void MouseToCell(int X, int Y, int &ACol, int &ARow) const;
    void InvalidateCell(int ACol, int ARow);
    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateRect(const TGridRect &ARect);
    void InvalidateGrid();

    // Columns, rows and the selected-row list.
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);
    virtual void DeleteRow(int ARow);
    bool IsRowSelected(int ARow) const;
    void TogalRowSelection(int ARow);
    void TogalAllRowSelection();
    void SellectAllRows();
    void ClearSelectedRows();
    int SelectedRowsCount() const { return FSelectedRows.Count(); }

    // The current cell, the selection and the editor.
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    void MoveAnchor(const TGridCoord &NewAnchor);
    void UpdateEdit();
    void HideEdit();
    virtual void HideEditor();
    virtual void ShowEditor();
    virtual void ShowEditorChar(QChar Ch);
    virtual void InvalidateEditor();
    // Leaving the current cell while its editor holds a typed value: true when the cell may be
    // left (the value taken, or nothing to take); false when the value was refused and the
    // editor stays open. Here nothing is taken (the string grid takes it when asked to).
    virtual bool TakeTypedValue() { return true; }
    virtual bool KeepsTypedOnLeave() const { return false; }
    // Before a window works on or leaves what the grid shows (a save, a print, a close): the
    // open cell's typed value taken as Enter takes it. False when the cell refused it (it has
    // said why): the editor stays open with what was typed, and has the keyboard.
    bool CommitTypedValue();

    // Geometry of the current client size.
    void CalcDrawInfo(TGridDrawInfo &DrawInfo) const;
    void CalcDrawInfoXY(TGridDrawInfo &DrawInfo, int UseWidth, int UseHeight) const;
    TGridCoord CalcMaxTopLeft(const TGridCoord &Coord, const TGridDrawInfo &DrawInfo) const;
    // The logical start of cell Line on an axis, or -1 when the cell is not on screen.
    static int LinePos(const TGridAxisDrawInfo &ax, int line);
    bool UseRightToLeftAlignment() const { return layoutDirection() == Qt::RightToLeft; }

    // Scales sizes and fonts when the window is scaled by Multiplier / Divisor.
    virtual void ChangeScale(int Multiplier, int Divisor);
    virtual void ChangeGridFont(const QFont &AFont);

    // Keyboard handling of the grid; the key is a virtual-key code, 0 once handled.
    virtual void KeyDown(quint16 &Key, Qt::KeyboardModifiers Shift);
    virtual void KeyUp(quint16 &Key, Qt::KeyboardModifiers Shift);
    virtual void KeyPress(QChar &Key);
    void Click();

    // While the grid paints: the painter of its client area.
    QPainter *Canvas() const { return FCanvas; }

    // Events.
    TSelectCellEvent OnSelectCell;
    TMoveNotifyEvent OnRowChange;
    TMoveNotifyEvent OnColChange;
    TGetCellDataEvent OnTopLeftChange;
    TSizeChangedEvent OnSizeChanged;
    TColSizeEvent OnColWidthChanged;
    TRowSizeEvent OnRowHeightChanged;
    TMoveNotifyEvent OnColMoved;
    TMoveNotifyEvent OnRowMoved;
    TDeleteNotifyEvent OnColDeleted;
    TDeleteNotifyEvent OnRowDeleted;
    TLocChangeEvent OntTabChangeLoc;
    TOnPerformTab OnPerformTab;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    // After the grid's size changed.
    TNotifyEvent OnResize;

    // Options added while a form is designed; kept for windows that read it.
    TVGridOptions DesignOptionsBoost{vgoRowSizing, vgoColSizing};
    // When set, every size change repaints the whole grid.
    bool VirtualView = false;

protected:
    friend class TVGridColumn;
    friend class TVGridColumns;
    friend class TVInplaceEdit;

    // Hooks for descendants.
    virtual bool CanChangeSize(int NewColCount, int NewRowCount);
    virtual bool InternalRowChange(int FromIndex, int ToIndex);
    virtual bool InternalColChange(int FromIndex, int ToIndex);
    virtual TVGridColumns *CreatColumns();
    virtual TVGridState CalcSizingState(int X, int Y, int &Index, int &SizingPos, int &SizingOfs,
                                        const TGridDrawInfo &FixedInfo);
    virtual void EditorKeyDown(QWidget *Sender, quint16 &Key, Qt::KeyboardModifiers Shift);
    virtual void EditorKeyUp(QWidget *Sender, quint16 &Key, Qt::KeyboardModifiers Shift);
    virtual void EditorKeyPress(QWidget *Sender, QChar &Key);
    virtual bool SelectCell(int ACol, int ARow);
    virtual void GetInialSize(int &AColCount, int &ARowCount, int &AFixedCols, int &AFixedRows);
    virtual bool CanEditShow();
    virtual void DrawCell(int ACol, int ARow, const QRect &ARect, TVGridDrawState AState);
    virtual bool CanGridAcceptKey(quint16 Key, Qt::KeyboardModifiers Shift);
    virtual void PutDataToEditor(QWidget *Editor, int ACol, int ARow);
    virtual void GetDataFromEditor(QWidget *Editor, int ACol, int ARow);
    virtual void SetEditorBounds(QWidget *Editor, int &L, int &T, int &W, int &H);
    virtual void SizeChanged(int OldColCount, int OldRowCount);
    virtual void TopLeftChanged();
    virtual void TimedScroll(bool Left, bool Right, bool Up, bool Down);
    virtual bool BeginColumnDrag(int &Origin, int &Destination, const QPoint &MousePt);
    virtual bool CheckColumnDrag(int &Origin, int &Destination, const QPoint &MousePt);
    virtual bool EndColumnDrag(int &Origin, int &Destination, const QPoint &MousePt);
    virtual bool BeginRowDrag(int &Origin, int &Destination, const QPoint &MousePt);
    virtual bool CheckRowDrag(int &Origin, int &Destination, const QPoint &MousePt);
    virtual bool EndRowDrag(int &Origin, int &Destination, const QPoint &MousePt);

    static void MoveAdjust(int &Pos, int FromIndex, int ToIndex);
    static void ScaleFonts(TVGCellAttributes &Attributes, int Multiplier, int Divisor);
    void SetFixedCount(int &Field, int Value, int Count, const char *TooManyMessage);
    void MoveTopLeft(int ALeft, int ATop);
    void TopLeftMoved(const TGridCoord &OldTopLeft);
    void ClampInView(const TGridCoord &Coord);
    void UpdateScrollRange();
    void UpdateScrollPos();
    void ChangeSize(int NewColCount, int NewRowCount);
    void Initialize();
    void ColWidthChanged(int ACol);
    void RowHeightChanged(int ARow);
    void ColumnShowed(int ACol);
    void ColumnsChanged();
    void ColumnDeleted(int ACol);
    void CancelMode();

    // Qt.
    bool event(QEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void changeEvent(QEvent *e) override;
    void timerEvent(QTimerEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;

    // Fields.
    TGridCoord FAnchor;
    TBorderStyle FBorderStyle = bsSingle;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FFixedCols = 0;
    int FFixedRows = 0;
    QColor FFixedColor;
    int FGridLineWidth = 1;
    TVGridOptions FOptions{vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoRangeSelect};
    TVInplaceEdit *FInplaceEdit = nullptr;
    TScrollStyle FScrollBars = ssBoth;
    TGridCoord FTopLeft;
    int FSizingIndex = 0;
    int FSizingPos = 0;
    int FSizingOfs = 0;
    int FMoveIndex = 0;
    int FMovePos = 0;
    QPoint FHitTest;
    int FInplaceCol = -1;
    int FInplaceRow = -1;
    int FColOffset = 0;
    bool FDefaultDrawing = true;
    bool FEditorMode = false;
    TIntegerKeyList FRowHeights;
    QChar FLastChar;
    std::unique_ptr<TVGridColumns> FColumns;
    TGridCoord FCurrent;
    int FColCount = 0;
    int FRowCount = 0;
    TVGridState FGridState = vgsNormal;
    bool FSaveCellExtents = true;
    TIntegerKeyList FSelectedRows;
    QColor FColor;
    QPointer<QMenu> FPopupMenu;

private:
    quint64 FViewSerial = 0;
    // Columns, sizes and the initial cell of a new grid.
    void SetupCells(TVGridColumns *AColumns, int AColCount, int ARowCount, int AFixedCols, int AFixedRows);
    bool FCreated = false;
    void initScrollBars();
    void scrollBarAction(Qt::Orientation orientation, int action);
    void scrollBarReleased(Qt::Orientation orientation);
    void ModifyScrollBar(Qt::Orientation orientation, int action, int thumbPos);
    void ModifyPixelScrollBar(int action, int thumbPos);
    void SetVertPageSize();
    void ApplyScrollBarPolicy();
    void SelectionMoved(const TGridRect &OldSel);
    // Moves the pixels of Area (physical viewport coordinates) by Dx or Dy and repaints what
    // that leaves uncovered (see FUnpaintedArea).
    void ScrollViewport(int Dx, int Dy, const QRect &Area);
    // A control on the viewport is hidden or moved away from Rect: the window's buffer has no
    // valid pixels there until the next paint.
    void ControlLeft(const QRect &Rect);
    void InvalidateViewRect(const QRect &logical);
    QRect Physical(const QRect &logical) const;
    int LogicalX(int physicalX) const;
    qint64 TotalRowsHeight(const TGridAxisDrawInfo &Vert) const;
    void ClampCurrentToSize();
    void UpdateIndicator(const QRect &oldRect);
    QRect IndicatorRect() const;
    void DrawCells(QPainter &p, const QRegion &clip, const TGridDrawInfo &DI, int ACol, int ARow, int StartX,
                   int StartY, int StopX, int StopY, const QColor &AColor, TVGridDrawState IncludeDrawState);
    // Draws the lines of an area that reach into Bounds (the painted region's bounding rect).
    void DrawLines(QPainter &p, const QRect &Bounds, const TGridDrawInfo &DI, bool DoHorz, bool DoVert, int Col,
                   int Row, int Left, int Top, int Right, int Bottom, const QColor &OnColor,
                   const QColor &OffColor);
    void FocusChanged(QWidget *old, QWidget *now);
    // The window, or the window of the work area, that W is part of.
    static QWidget *FormPart(QWidget *W);
    // Repaints what differs between a focused grid and one without the focus.
    void UpdateFocusLook();
    // Whether the style draws this grid's frame otherwise when it has the focus.
    bool FrameShowsFocus();
    const QStyle *FFocusFrameStyle = nullptr;
    int FFocusFrameKind = 0;
    bool FFrameShowsFocus = true;
    bool HasFocusInside() const;
    bool DialogTakesEnter() const;

    QPainter *FCanvas = nullptr;
    // Where controls on the viewport (the editor) were hidden or moved from since the viewport
    // last painted. Qt moves no pixels of a scrolled area whose source holds such a part (it
    // repaints the whole area instead), so a scroll moves the part beside it and repaints
    // the rest.
    QRegion FUnpaintedArea;
    QBasicTimer FScrollTimer;
    bool FUpdatingRange = false;
    int FWheelDelta = 0;
    QPoint FLastMouse;
    bool FSizeChanging = false;
};
