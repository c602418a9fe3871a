#pragma once

#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <memory>

#include "controls/grid/CustomVGrid.h"
#include "controls/grid/VGridRowSpans.h"

class QPainter;
class TGridTextCache;

// What the grid is about to draw in one cell. OnDrawCell may change any field, or paint
// the cell itself through Canvas and cancel the grid's own drawing. Rect is the cell in
// client coordinates. FontColor is the colour of Font.
struct TDrawCellAttribute
{
    int PaddingRight = 0;
    int PaddingLeft = 0;
    int PaddingBottom = 0;
    int PaddingTop = 0;
    QColor Color;
    QFont Font;
    QColor FontColor;
    bool TextWrap = false;
    TVColumnAlignment Alignment = vcaLeftJustify;
    TVColumnVAlignment VAlignment = vcvaMiddle;
    QRect Rect;
    QPainter *Canvas = nullptr;
};
using PDrawCellAttribute = TDrawCellAttribute *;

using TGetCellTextEvent = std::function<void(QObject *Sender, int ACol, int ARow, QString &Text)>;
using TDrawCellEventEX = std::function<void(QObject *Sender, int ACol, int ARow, TVGridDrawState State,
                                            QString &Text, PDrawCellAttribute CellAttribute, bool &CancelDraw)>;
using TAfterDrawCellEvent = std::function<void(QObject *Sender, int ACol, int ARow, QPainter *ACanvas,
                                               const QRect &Rect, TVGridDrawState State)>;
using TOnDrawControlImage = std::function<void(QObject *Sender, TVCellControlType ControlType, int ControlState,
                                               bool Enabled, QPixmap &Bitmap)>;
using TShowEditorEvent = std::function<void(QObject *Sender, int ACol, int ARow, bool &CanShow)>;
using TResizeEditorEvent =
    std::function<void(QObject *Sender, int ACol, int ARow, int &L, int &T, int &W, int &H)>;
using TOnValidateEditor = std::function<void(QObject *Sender, QWidget *Editor, int ACol, int ARow, bool &Done)>;
using THideEditorEvent = std::function<void(QObject *Sender, QWidget *Editor)>;

// The virtual grid as windows use it: cell text through OnGetCellText (asked only for
// the cells being painted, by column Position), cell drawing events, the editor protocol
// with any widget as a column's editor, row bands, captions from a string list, a context
// menu per column, and painting aids for check boxes and pictures.
class TCustomVStringGrid : public TCustomVGrid
{
    Q_OBJECT

public:
    enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

    explicit TCustomVStringGrid(QWidget *parent = nullptr);
    ~TCustomVStringGrid() override;

    // Cell text.
    virtual void GetText(int ACol, int ARow, QString &Text);
    QString CellText(int ACol, int ARow);

    TVGridRowSpans *RowSpans() const { return FRowSpans.get(); }
    bool RowSpansActive() const { return FRowSpansActive; }
    void SetRowSpansActive(bool Value);
    const QStringList &ColsCaptions() const { return FColsCaptions; }
    // Line i becomes the caption of column i, for every line that has a column.
    void SetColsCaptions(const QStringList &Value);
    bool AutoRowSize() const { return FAutoRowSize; }
    void SetAutoRowSize(bool Value) { FAutoRowSize = Value; }

    void SetRowCount(int Value) override;
    void DeleteRow(int ARow) override;
    void KeyDown(quint16 &Key, Qt::KeyboardModifiers Shift) override;
    void KeyUp(quint16 &Key, Qt::KeyboardModifiers Shift) override;
    void KeyPress(QChar &Key) override;

    // The editor protocol.
    virtual void DoHideEditor(QWidget *Editor, bool UpdateData);
    virtual void DoShowEditor(int ACol, int ARow);
    bool DoValidateEditor(QWidget *Editor);
    // Whether leaving a cell by Tab, Shift+Tab, Up, Down or a click on another cell takes what
    // was typed into its editor, validated as Enter takes it (off: only Enter takes it).
    void SetKeepTypedOnLeave(bool Value) { FKeepTypedOnLeave = Value; }
    bool KeepsTypedOnLeave() const override { return FKeepTypedOnLeave; }
    bool TakeTypedValue() override;

    // The context menu for a client point ((-1, -1) for the keyboard: the current column).
    void DoContextPopup(const QPoint &MousePos, bool &Handled);
    QMenu *GetPopupMenu() const { return MenueToUse; }

    // Painting aids for OnDrawCell handlers (only while the grid paints).
    void DrawCheck(const QRect &Rect, TCheckBoxState AState, bool AEnabled, bool Flat = false);
    void DrawBitmap(const QRect &Rect, const QPixmap &Bitmap);
    QPixmap GetControlImage(TVCellControlType ControlType, int ControlState, bool Enabled);
    void Canvas_DrawText(const QString &Text, const QRect &Box, const TDrawCellAttribute &Attr,
                         Qt::LayoutDirection ReadingOrder);

    void ChangeScale(int Multiplier, int Divisor) override;
    void ChangeGridFont(const QFont &AFont) override;

    // Events.
    TDrawCellEventEX OnDrawCell;
    TGetCellDataEvent OnPutDataToEditor;
    TSetCellDataEvent OnGetDataFromEditor;
    TKeyEvent OnEditorKeyDown;
    TKeyEvent OnEditorKeyUp;
    TKeyPressEvent OnEditorKeyPress;
    TGetCellTextEvent OnGetCellText;
    TKeyEvent OnKeyUp;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TShowEditorEvent OnShowEditor;
    THideEditorEvent OnHideEditor;
    TResizeEditorEvent OnResizeEditor;
    TOnValidateEditor OnValidateEditor;
    TAfterDrawCellEvent AfterDrawCell;
    TOnDrawControlImage OnDrawControlImage;
    TNotifyEvent OnGridDistroy;

    // The record filled for each drawn cell.
    TDrawCellAttribute CellAttribute;
    // The menu chosen for the pending context popup.
    QPointer<QMenu> MenueToUse;

protected:
    void DrawCell(int ACol, int ARow, const QRect &ARect, TVGridDrawState AState) override;
    bool CanEditShow() override;
    void EditorKeyDown(QWidget *Sender, quint16 &Key, Qt::KeyboardModifiers Shift) override;
    void EditorKeyUp(QWidget *Sender, quint16 &Key, Qt::KeyboardModifiers Shift) override;
    void EditorKeyPress(QWidget *Sender, QChar &Key) override;
    void PutDataToEditor(QWidget *Editor, int ACol, int ARow) override;
    void GetDataFromEditor(QWidget *Editor, int ACol, int ARow) override;
    void SetEditorBounds(QWidget *Editor, int &L, int &T, int &W, int &H) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    // Makes the row under a right click (client point) the current row, keeping the column;
    // false when the row could not be entered.
    bool MoveToClickedRow(const QPoint &MousePos);
    std::unique_ptr<TVGridRowSpans> FRowSpans;
    bool FRowSpansActive = false;
    bool FAutoRowSize = false;
    bool FKeepTypedOnLeave = false;
    QStringList FColsCaptions;
    // The font last given to the painter while drawing texts, and what tells its laid-out
    // texts apart in the cache (the painter's font and its resolution).
    QFont FCanvasFont;
    QPainter *FCanvasFontPainter = nullptr;
    QString FCanvasFontKey;
    // The painter's font and resolution FCanvasFontKey was made for: making it again (the
    // font written out as text) cost more than drawing a cell at every repaint.
    QFont FCanvasKeyFont;
    int FCanvasKeyDpi = -1;
    // Single-line cell texts laid out once and drawn again at every repaint (see
    // Canvas_DrawText).
    std::unique_ptr<TGridTextCache> FTextCache;
};

// The grid placed on windows.
class TVStringGrid : public TCustomVStringGrid
{
    Q_OBJECT

public:
    using TCustomVStringGrid::TCustomVStringGrid;
};
