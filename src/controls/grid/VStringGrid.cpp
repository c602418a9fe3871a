#include "controls/grid/VStringGrid.h"

#include <QContextMenuEvent>
#include <algorithm>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

#include "controls/grid/VInplaceEdit.h"

// Laying a text out (its script runs, the glyphs of its font and their places) costs several
// times what drawing the glyphs does, and a grid repaints the same few texts over and over:
// every row on screen again when one line changes. Single-line texts are laid out here once
// per text, font and direction, exactly as the painter's drawText lays them out, and drawn
// from the kept layout.
class TGridTextCache
{
public:
    struct TEntry
    {
        QTextLayout Layout;
        qreal Width = 0;   // the widest natural width (as drawText measures for its bounds)
        qreal Height = 0;  // the height of the line
        qreal Advance = 0; // where the line ends (drawText's right and centre alignment)
    };

    const TEntry &Get(const QString &Text, const QFont &Font, Qt::LayoutDirection Direction, const QString &FontKey)
    {
        QString key;
        key.reserve(Text.size() + FontKey.size() + 2);
        key += Text;
        key += QChar(0);
        key += QChar(u'0' + int(Direction));
        key += FontKey;
        if (auto it = FEntries.constFind(key); it != FEntries.constEnd())
            return *it.value();
        // A bounded cache: screens of cells repeat their texts, so a full one is simply dropped.
        if (FEntries.size() >= MaxEntries)
            FEntries.clear();
        auto e = std::make_shared<TEntry>();
        e->Layout.setText(Text);
        e->Layout.setFont(Font);
        QTextOption option;
        option.setTextDirection(Direction);
        option.setAlignment(Qt::AlignLeft);
        e->Layout.setTextOption(option);
        e->Layout.setCacheEnabled(true);
        e->Layout.beginLayout();
        QTextLine line = e->Layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(0x01000000);
            line.setPosition(QPointF(0., 0.));
            // Unrounded, as drawText centres the line (height() is rounded up).
            e->Height = line.ascent() + line.descent();
            e->Width = line.naturalTextWidth();
            e->Advance = line.horizontalAdvance();
        }
        e->Layout.endLayout();
        return *FEntries.insert(key, std::move(e)).value();
    }

    // Whether drawText would lay Text out as one plain line (no breaks, tabs or length
    // variants to handle, no spaces at either end whose width depends on the direction).
    static bool Plain(const QString &Text)
    {
        if (Text.isEmpty() || Text.front().isSpace() || Text.back().isSpace())
            return false;
        for (QChar c : Text)
            if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c) || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator)
                return false;
        return true;
    }

private:
    static constexpr qsizetype MaxEntries = 2048;
    QHash<QString, std::shared_ptr<TEntry>> FEntries;
};


TCustomVStringGrid::TCustomVStringGrid(QWidget *parent) : TCustomVGrid(parent)
{
    FInplaceEdit = new TVInplaceEdit(this, Columns());
    FRowSpans = std::make_unique<TVGridRowSpans>(this);
    FTextCache = std::make_unique<TGridTextCache>();
    CellAttribute.Font = font();
}

TCustomVStringGrid::~TCustomVStringGrid()
{
    if (OnGridDistroy)
        OnGridDistroy(this);
    FRowSpans.reset();
    TVInplaceEdit *host = FInplaceEdit;
    FInplaceEdit = nullptr;
    delete host;
}

// ---------------------------------------------------------------------------------------
// Text, captions, rows

void TCustomVStringGrid::GetText(int ACol, int ARow, QString &Text)
{
    if (OnGetCellText)
        OnGetCellText(this, ACol, ARow, Text);
}

QString TCustomVStringGrid::CellText(int ACol, int ARow)
{
    QString text;
    GetText(ACol, ARow, text);
    return text;
}

void TCustomVStringGrid::SetRowSpansActive(bool Value)
{
    if (FRowSpansActive == Value)
        return;
    FRowSpansActive = Value;
    InvalidateGrid();
}

void TCustomVStringGrid::SetColsCaptions(const QStringList &Value)
{
    FColsCaptions = Value;
    const int n = std::min<int>(int(FColsCaptions.size()), ColCount());
    for (int i = 0; i < n; ++i)
        Columns()->Items(i)->SetCaption(FColsCaptions.at(i));
}

void TCustomVStringGrid::SetRowCount(int Value)
{
    TCustomVGrid::SetRowCount(Value);
    FSelectedRows.Clear();
    InvalidateGrid();
}

void TCustomVStringGrid::DeleteRow(int ARow)
{
    // The other rows keep their selection, renumbered past the deleted one.
    std::vector<int> kept;
    for (int i = 0; i < FSelectedRows.Count(); ++i) {
        const int key = FSelectedRows.Items(i).Key;
        if (key != ARow)
            kept.push_back(key > ARow ? key - 1 : key);
    }
    TCustomVGrid::DeleteRow(ARow);
    FSelectedRows.Clear();
    for (int key : kept)
        if (key < RowCount())
            FSelectedRows.SetValues(key, 1);
    InvalidateGrid();
}

// ---------------------------------------------------------------------------------------
// Keys

void TCustomVStringGrid::KeyDown(quint16 &Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    TCustomVGrid::KeyDown(Key, Shift);
}

void TCustomVStringGrid::KeyUp(quint16 &Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
    TCustomVGrid::KeyUp(Key, Shift);
}

void TCustomVStringGrid::KeyPress(QChar &Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
    if (!Key.isNull())
        TCustomVGrid::KeyPress(Key);
}

// ---------------------------------------------------------------------------------------
// The editor protocol

bool TCustomVStringGrid::CanEditShow()
{
    if (!TCustomVGrid::CanEditShow())
        return false;
    bool canShow = true;
    if (OnShowEditor)
        OnShowEditor(this, Columns()->Items(CurrentCol())->Position(), CurrentRow(), canShow);
    return canShow;
}

void TCustomVStringGrid::PutDataToEditor(QWidget *Editor, int ACol, int ARow)
{
    if (OnPutDataToEditor && Columns()->IsValidCol(ACol))
        OnPutDataToEditor(Editor, Columns()->Items(ACol)->Position(), ARow);
}

void TCustomVStringGrid::GetDataFromEditor(QWidget *Editor, int ACol, int ARow)
{
    if (OnGetDataFromEditor && Columns()->IsValidCol(ACol))
        OnGetDataFromEditor(Editor, Columns()->Items(ACol)->Position(), ARow);
}

void TCustomVStringGrid::SetEditorBounds(QWidget *Editor, int &L, int &T, int &W, int &H)
{
    if (OnResizeEditor && Columns()->IsValidCol(CurrentCol()))
        OnResizeEditor(Editor, Columns()->Items(CurrentCol())->Position(), CurrentRow(), L, T, W, H);
}

bool TCustomVStringGrid::DoValidateEditor(QWidget *Editor)
{
    bool done = true;
    if (OnValidateEditor && Columns()->IsValidCol(CurrentCol()))
        OnValidateEditor(this, Editor, Columns()->Items(CurrentCol())->Position(), CurrentRow(), done);
    return done;
}

void TCustomVStringGrid::DoHideEditor(QWidget *Editor, bool UpdateData)
{
    if (OnHideEditor)
        OnHideEditor(this, Editor);
    QWidget *attached = FInplaceEdit ? FInplaceEdit->Editor() : nullptr;
    if (Editor && Editor == attached) {
        FInplaceEdit->DoHide(Editor, UpdateData);
    } else {
        if (FInplaceEdit)
            FInplaceEdit->HideEditor();
        setFocus(Qt::OtherFocusReason);
    }
    FEditorMode = false;
    FInplaceCol = -1;
    FInplaceRow = -1;
}

bool TCustomVStringGrid::TakeTypedValue()
{
    QWidget *editor = FInplaceEdit ? FInplaceEdit->Editor() : nullptr;
    if (!FKeepTypedOnLeave || !editor || !editor->isVisible() || !FInplaceEdit->Typed())
        return true;
    if (!DoValidateEditor(editor))
        return false;
    // The validation may have closed the editor itself.
    if (FInplaceEdit->Editor() == editor && editor->isVisible())
        DoHideEditor(editor, true);
    return true;
}

void TCustomVStringGrid::DoShowEditor(int ACol, int ARow)
{
    HideEditor();
    SetCol(ACol);
    SetRow(ARow);
    ShowEditor();
}

void TCustomVStringGrid::EditorKeyDown(QWidget *Sender, quint16 &Key, Qt::KeyboardModifiers Shift)
{
    switch (Key) {
    case VK::Escape: DoHideEditor(Sender, false); break;
    case VK::Return:
        if (DoValidateEditor(Sender)) {
            DoHideEditor(Sender, true);
            bool cancel = false;
            if (OnPerformTab)
                OnPerformTab(this, CurrentCol(), cancel);
            if (!cancel) {
                quint16 tab = VK::Tab;
                KeyDown(tab, Qt::NoModifier);
            }
        }
        break;
    default:
        if (OnEditorKeyDown)
            OnEditorKeyDown(Sender, Key, Shift);
        break;
    }
}

void TCustomVStringGrid::EditorKeyUp(QWidget *Sender, quint16 &Key, Qt::KeyboardModifiers Shift)
{
    if (OnEditorKeyUp)
        OnEditorKeyUp(Sender, Key, Shift);
}

void TCustomVStringGrid::EditorKeyPress(QWidget *Sender, QChar &Key)
{
    if (OnEditorKeyPress)
        OnEditorKeyPress(Sender, Key);
}

// ---------------------------------------------------------------------------------------
// Context menu

void TCustomVStringGrid::DoContextPopup(const QPoint &MousePos, bool &Handled)
{
    int col = CurrentCol();
    if (MousePos != QPoint(-1, -1))
        col = MouseCoord(MousePos.x(), MousePos.y()).Col;
    const TVGridColumn *c = Columns()->Items(col);
    MenueToUse = (c && c->PopupMenu()) ? c->PopupMenu() : PopupMenu();
    Handled = false;
}

bool TCustomVStringGrid::MoveToClickedRow(const QPoint &MousePos)
{
    const TGridCoord cell = MouseCoord(MousePos.x(), MousePos.y());
    if (cell.Col < 0 || cell.Row < FixedRows() || cell.Row >= RowCount() || cell.Row == CurrentRow())
        return true;
    // A click inside a selection of several cells keeps that selection: its menu acts on it.
    const TGridRect sel = GetSelection();
    const bool severalCells = sel.Left != sel.Right || sel.Top != sel.Bottom;
    if (severalCells && cell.Col >= sel.Left && cell.Col <= sel.Right && cell.Row >= sel.Top && cell.Row <= sel.Bottom)
        return true;
    // As a left click: what was typed in the open cell is taken first, and a refused value
    // keeps its cell (and no menu opens over another row).
    if (!TakeTypedValue())
        return false;
    HideEdit();
    MoveCurrent(std::max(CurrentCol(), FixedCols()), cell.Row, true, true);
    return CurrentRow() == cell.Row;
}

void TCustomVStringGrid::contextMenuEvent(QContextMenuEvent *e)
{
    const bool fromKeyboard = e->reason() == QContextMenuEvent::Keyboard;
    bool handled = false;
    DoContextPopup(fromKeyboard ? QPoint(-1, -1) : e->pos(), handled);
    if (handled || !MenueToUse) {
        e->ignore();
        return;
    }
    // The row under the mouse becomes the current row before its menu opens: the menu's
    // commands (delete the line, the item's card, its movement ...) act on the current row,
    // and must act on the row the user pointed at, not on the one that held the cursor.
    if (!fromKeyboard && !MoveToClickedRow(e->pos())) {
        e->accept();
        return;
    }
    QPoint global = e->globalPos();
    if (fromKeyboard) {
        const QRect r = CellRect(CurrentCol(), CurrentRow());
        global = viewport()->mapToGlobal(r.isEmpty() ? QPoint(0, 0) : r.center());
    }
    MenueToUse->setLayoutDirection(layoutDirection());
    MenueToUse->popup(global);
    e->accept();
}

// ---------------------------------------------------------------------------------------
// Drawing

void TCustomVStringGrid::DrawCell(int ACol, int ARow, const QRect &ARect, TVGridDrawState AState)
{
    TVGridColumn *col = Columns()->Items(ACol);
    if (!col)
        return;
    auto pick = [&AState](const TVGCellAttributes &a) -> const TVGCellAttribute & {
        if (AState == TVGridDrawState{vgdFixed})
            return a.Fixed();
        if (AState.contains(vgdSelected))
            return a.Selected();
        if (AState.contains(vgdFocused))
            return a.Active();
        return a.Normal();
    };
    auto copy = [this](const TVGCellAttribute &a) {
        CellAttribute.PaddingLeft = a.PaddingLeft();
        CellAttribute.PaddingRight = a.PaddingRight();
        CellAttribute.PaddingTop = a.PaddingTop();
        CellAttribute.PaddingBottom = a.PaddingBottom();
        CellAttribute.Color = a.Color();
        CellAttribute.Font = a.Font();
        CellAttribute.FontColor = a.FontColor();
    };
    const TVGCellAttribute &columnAttr = pick(col->Attributes());
    copy(columnAttr);
    CellAttribute.VAlignment = col->VAlignment();
    const bool fixedRow = ARow < FixedRows();
    if (fixedRow) {
        CellAttribute.Alignment = col->HeadAlignment();
        CellAttribute.TextWrap = col->Options().contains(coTextWrapHeader);
    } else {
        CellAttribute.Alignment = col->Alignment();
        CellAttribute.TextWrap = col->Options().contains(coTextWrapData);
    }
    const bool rtl = UseRightToLeftAlignment();
    if (CellAttribute.Alignment == vcaBidi)
        CellAttribute.Alignment = rtl ? vcaRightJustify : vcaLeftJustify;
    else if (CellAttribute.Alignment == vcaBidiX)
        CellAttribute.Alignment = rtl ? vcaLeftJustify : vcaRightJustify;

    if (FRowSpansActive) {
        if (TVGridRowSpan *span = FRowSpans->GetRowSpan(ARow)) {
            copy(pick(span->Attributes()));
            if (span->MergeColor())
                CellAttribute.Color = ::MergeColor(CellAttribute.Color, columnAttr.Color(), span->MergPercent());
        }
    }

    QString text;
    if (fixedRow) {
        text = col->Caption();
    } else {
        try {
            GetText(col->Position(), ARow, text);
        } catch (...) {
            // A failing data source must not stop the painting; the cell shows what it has.
        }
    }

    QPainter *p = Canvas();
    CellAttribute.Rect = ARect;
    CellAttribute.Canvas = p;
    if (p)
        p->fillRect(ARect, CellAttribute.Color);
    bool cancelDraw = false;
    if (OnDrawCell) {
        // A handler may leave the painter as it likes; the next cells start clean.
        if (p)
            p->save();
        try {
            OnDrawCell(this, col->Position(), ARow, AState, text, &CellAttribute, cancelDraw);
        } catch (...) {
        }
        if (p) {
            p->restore();
            FCanvasFontPainter = nullptr;
        }
    }
    if (cancelDraw || !p)
        return;
    p->fillRect(CellAttribute.Rect, CellAttribute.Color);
    if (text.isEmpty())
        return;
    // The paddings belong to the reading direction: the leading padding is on the right
    // in a right-to-left grid.
    const int padLeading = rtl ? CellAttribute.PaddingRight : CellAttribute.PaddingLeft;
    const int padTrailing = rtl ? CellAttribute.PaddingLeft : CellAttribute.PaddingRight;
    const QRect box = CellAttribute.Rect.adjusted(padLeading, CellAttribute.PaddingTop, -padTrailing,
                                                  -CellAttribute.PaddingBottom);
    Canvas_DrawText(text, box, CellAttribute, col->BiDiMode());
    if (AfterDrawCell) {
        p->save();
        AfterDrawCell(this, ACol, ARow, p, CellAttribute.Rect, AState);
        p->restore();
        FCanvasFontPainter = nullptr;
    }
}

void TCustomVStringGrid::Canvas_DrawText(const QString &Text, const QRect &Box, const TDrawCellAttribute &Attr,
                                         Qt::LayoutDirection ReadingOrder)
{
    QPainter *p = Canvas();
    if (!p || Box.isEmpty())
        return;
    const bool rtl = UseRightToLeftAlignment();
    int flags = Qt::AlignAbsolute;
    switch (Attr.Alignment) {
    case vcaRightJustify: flags |= Qt::AlignRight; break;
    case vcaCenter: flags |= Qt::AlignHCenter; break;
    case vcaBidi: flags |= rtl ? Qt::AlignRight : Qt::AlignLeft; break;
    case vcaBidiX: flags |= rtl ? Qt::AlignLeft : Qt::AlignRight; break;
    default: flags |= Qt::AlignLeft; break;
    }
    switch (Attr.VAlignment) {
    case vcvaTopJustify: flags |= Qt::AlignTop; break;
    case vcvaBottomJustify: flags |= Qt::AlignBottom; break;
    default: flags |= Qt::AlignVCenter; break;
    }
    flags |= Attr.TextWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    // Only what differs from the previous cell is handed to the painter: changing its
    // font is costly and most cells of a screen share one.
    if (FCanvasFontPainter != p || !(FCanvasFont == Attr.Font)) {
        p->setFont(Attr.Font);
        FCanvasFont = Attr.Font;
        FCanvasFontPainter = p;
        // The painter's font is the cell's font for its device: the same key on another
        // resolution lays out otherwise. Equal fonts write out the same key.
        const int dpi = p->device() ? p->device()->logicalDpiY() : 0;
        if (dpi != FCanvasKeyDpi || !(p->font() == FCanvasKeyFont) || FCanvasFontKey.isEmpty()) {
            FCanvasKeyFont = p->font();
            FCanvasKeyDpi = dpi;
            FCanvasFontKey = FCanvasKeyFont.key() + QLatin1Char('/') + QString::number(dpi);
        }
    }
    if (p->pen().color() != Attr.FontColor || p->pen().style() != Qt::SolidLine)
        p->setPen(Attr.FontColor);
    if (p->layoutDirection() != ReadingOrder)
        p->setLayoutDirection(ReadingOrder);
    const QFont &font = p->font();
    if (Attr.TextWrap || p->transform().type() > QTransform::TxTranslate || font.underline() || font.overline() ||
        font.strikeOut() || !TGridTextCache::Plain(Text)) {
        p->drawText(Box, flags, Text); // clipped to the box
        return;
    }
    // drawText's placing of one line in the box, from the kept layout.
    const TGridTextCache::TEntry &t = FTextCache->Get(Text, font, ReadingOrder, FCanvasFontKey);
    const QRectF r(Box);
    qreal yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - t.Height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - t.Height) / 2;
    qreal boundsX = 0, xoff = 0;
    if (flags & Qt::AlignRight) {
        boundsX = r.width() - t.Width;
        xoff = r.width() - t.Advance;
    } else if (flags & Qt::AlignHCenter) {
        boundsX = qRound((r.width() - t.Width) / 2);
        xoff = (r.width() - t.Advance) / 2;
    }
    const bool clip = !r.contains(QRectF(r.x() + boundsX, r.y() + yoff, t.Width, t.Height));
    if (clip) {
        p->save();
        p->setClipRect(r, Qt::IntersectClip);
    }
    if (t.Layout.lineCount() > 0)
        t.Layout.lineAt(0).draw(p, QPointF(r.x() + xoff, r.y() + yoff));
    if (clip)
        p->restore();
}

void TCustomVStringGrid::paintEvent(QPaintEvent *e)
{
    FCanvasFontPainter = nullptr; // a new painter starts with the grid's font
    TCustomVGrid::paintEvent(e);
    FCanvasFontPainter = nullptr;
}

QPixmap TCustomVStringGrid::GetControlImage(TVCellControlType ControlType, int ControlState, bool Enabled)
{
    QPixmap bitmap;
    if (OnDrawControlImage)
        OnDrawControlImage(this, ControlType, ControlState, Enabled, bitmap);
    return bitmap;
}

void TCustomVStringGrid::DrawCheck(const QRect &Rect, TCheckBoxState AState, bool AEnabled, bool /*Flat*/)
{
    QPainter *p = Canvas();
    if (!p)
        return;
    QPixmap skin = GetControlImage(vccCheckBox, int(AState) + 1, true);
    if (!skin.isNull()) {
        // Skin pictures use magenta as the transparent colour.
        skin.setMask(skin.createMaskFromColor(QColor(255, 0, 255)));
        const QRect target(Rect.x() + (Rect.width() - skin.width()) / 2,
                           Rect.y() + (Rect.height() - skin.height()) / 2, skin.width(), skin.height());
        p->drawPixmap(target, skin);
        return;
    }
    QStyleOptionButton opt;
    opt.initFrom(this);
    const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
    const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, this);
    opt.rect = QRect(Rect.x() + (Rect.width() - w) / 2, Rect.y() + (Rect.height() - h) / 2, w, h);
    opt.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_HasFocus);
    if (AEnabled)
        opt.state |= QStyle::State_Enabled;
    else
        opt.state &= ~QStyle::State_Enabled;
    switch (AState) {
    case cbChecked: opt.state |= QStyle::State_On; break;
    case cbGrayed: opt.state |= QStyle::State_NoChange; break;
    default: opt.state |= QStyle::State_Off; break;
    }
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, p, this);
}

void TCustomVStringGrid::DrawBitmap(const QRect &Rect, const QPixmap &Bitmap)
{
    QPainter *p = Canvas();
    if (!p || Bitmap.isNull())
        return;
    p->drawPixmap(Rect, Bitmap);
}

// ---------------------------------------------------------------------------------------
// Scaling

void TCustomVStringGrid::ChangeGridFont(const QFont &AFont)
{
    TCustomVGrid::ChangeGridFont(AFont);
    for (int i = 0; i < FRowSpans->Count(); ++i) {
        TVGCellAttributes &a = FRowSpans->GetItem(i)->Attributes();
        for (TVGCellAttribute *attr : {&a.Fixed(), &a.Normal(), &a.Active(), &a.Selected()})
            attr->SetFont(AFont);
    }
}

void TCustomVStringGrid::ChangeScale(int Multiplier, int Divisor)
{
    if (Multiplier == Divisor || Divisor == 0)
        return;
    TCustomVGrid::ChangeScale(Multiplier, Divisor);
    for (int i = 0; i < FRowSpans->Count(); ++i)
        ScaleFonts(FRowSpans->GetItem(i)->Attributes(), Multiplier, Divisor);
}
