/*
 * Paints three kinds of plain controls with QPainter: a framed rectangle with an optional shadow,
 * a label built on it, and a button-like panel with a caption and an image. The setters store a
 * value and ask for a repaint, and the look is worked out again in paintEvent. The rectangle and
 * the label share PaintRect, which draws shadow, fill and border from the outside in and hands
 * back the area left for text. The panel button turns mouse presses into bevel changes and clicks,
 * and passes its image drawing to the two free functions at the end.
 */
#include "controls/GfxControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

// ---------------------------------------------------------------- TCustomGfx

TCustomGfx::TCustomGfx(QWidget *parent) : QWidget(parent)
{
    resize(65, 17);
}

void TCustomGfx::SetHasBorder(bool Value)
{
    // An unchanged value asks for no repaint. update() only queues one, so several setters called
    // in a row normally end in a single paint.
    if (FHasBorder != Value) {
        FHasBorder = Value;
        update();
    }
}

void TCustomGfx::SetBorderWidth(int Value)
{
    if (FBorderWidth != Value) {
        FBorderWidth = Value;
        update();
    }
}

void TCustomGfx::SetFillStyle(Qt::BrushStyle Value)
{
    if (FFillStyle != Value) {
        FFillStyle = Value;
        // The fill style decides transparency here, but SetTransparent can still override it
        // afterwards; that choice holds until the fill style next changes.
        SetTransparent(Value == Qt::NoBrush);
        update();
    }
}

void TCustomGfx::SetFillColor(const QColor &Value)
{
    if (FFillColor != Value) {
        FFillColor = Value;
        update();
    }
}

void TCustomGfx::SetBorderColor(const QColor &Value)
{
    if (FBorderColor != Value) {
        FBorderColor = Value;
        update();
    }
}

void TCustomGfx::SetBorderStyle(Qt::PenStyle Value)
{
    if (FBorderStyle != Value) {
        FBorderStyle = Value;
        update();
    }
}

void TCustomGfx::SetTransparent(bool Value)
{
    if (FTransparent != Value) {
        FTransparent = Value;
        update();
    }
}

// ---------------------------------------------------------------- TCustomGfxRect

TCustomGfxRect::TCustomGfxRect(QWidget *parent) : TCustomGfx(parent) {}

void TCustomGfxRect::RepaintParent()
{
    // The shadow lies outside the normal area.
    if (parentWidget())
        parentWidget()->update(geometry());
    update();
}

// Keeps the flag and the width in step. Switching off forgets the width: a shadow of 5 goes to 0
// and comes back as 2 when switched on again.
void TCustomGfxRect::SetShadow(bool Value)
{
    if (FShadow == Value)
        return;
    FShadow = Value;
    if (Value && FShadowWidth == 0)
        FShadowWidth = 2;
    if (!Value)
        FShadowWidth = 0;
    RepaintParent();
}

void TCustomGfxRect::SetShadowColor(const QColor &Value)
{
    if (FShadowColor == Value)
        return;
    FShadowColor = Value;
    // Without a shadow the colour is only stored, as nothing visible depends on it.
    if (FShadow)
        RepaintParent();
}

void TCustomGfxRect::SetShadowWidth(int Value)
{
    if (FShadowWidth == Value)
        return;
    FShadowWidth = Value;
    FShadow = Value > 0;
    RepaintParent();
}

// Works inward from the widget's edges: each stage draws and then shrinks L, T, R and B for the
// next. For 65x17 with a shadow of 2 and a border of 1, the frame covers 63x15 and the answer
// starts at (1, 0) and is 62 wide and 15 high.
QRect TCustomGfxRect::PaintRect(QPainter &P)
{
    // Client rectangle as right/bottom-exclusive edges.
    int L = 0, T = 0, R = width(), B = height();
    int s = 0;
    if (FShadow) {
        s = FShadowWidth;
        // QRect built from two points includes both corners, hence the -1. At 65x17 with s = 2
        // this strip covers x 2 to 64 and y 15 to 16, leaving the lower left corner free so that
        // the shadow looks offset.
        P.fillRect(QRect(QPoint(L + s, B - s), QPoint(R - 1, B - 1)), FShadowColor);
        P.fillRect(QRect(QPoint(R - s, T + s), QPoint(R - 1, B - 1)), FShadowColor);
    }
    R -= s;
    B -= s;
    if (!FTransparent)
        P.fillRect(QRect(QPoint(L, T), QPoint(R - 1, B - 1)), QBrush(FFillColor, FFillStyle));
    if (FHasBorder && FBorderWidth > 0) {
        const int w = FBorderWidth;
        // The bands stand in for the pen only where they match it: a solid line, no smoothing, no
        // scaling or shift, and a frame large enough that opposite bands do not meet.
        if (FBorderStyle == Qt::SolidLine && !P.testRenderHint(QPainter::Antialiasing) &&
            P.transform().isIdentity() && 2 * w < R - L && 2 * w < B - T) {
            // The same pixels as the outline drawn with the pen below, filled as four bands
            // (a wide pen's outline goes through the stroker at every paint).
            P.fillRect(QRect(L, T, R - L, w), FBorderColor);
            P.fillRect(QRect(L, B - w, R - L, w), FBorderColor);
            // The side bands start below the top band and end above the bottom one, so no pixel is
            // filled twice; a translucent border colour would otherwise be darker at the corners.
            P.fillRect(QRect(L, T + w, w, B - T - 2 * w), FBorderColor);
            P.fillRect(QRect(R - w, T + w, w, B - T - 2 * w), FBorderColor);
        } else {
            QPen pen(FBorderColor, FBorderWidth, FBorderStyle);
            // Qt's default bevel join would cut off the corners of a wide outline.
            pen.setJoinStyle(Qt::MiterJoin);
            P.setPen(pen);
            P.setBrush(Qt::NoBrush);
            // The pen's width lies inside the area: its centre line runs w/2 from the edges.
            P.drawRect(QRectF(L + w / 2.0, T + w / 2.0, R - L - w, B - T - w));
        }
        const int a = FBorderWidth / 2;
        // Even widths take one less at the right and bottom. Width 3 gives a = 1 and b = 1, width
        // 4 gives a = 2 and b = 1, so with width 4 the left edge moves in by 5, the top by 4, and
        // the right and bottom by 2.
        const int b = FBorderWidth % 2 == 0 ? a - 1 : a;
        // The text area: the outline's rectangle, moved in once more by the same amounts
        // and one pixel further from the left edge.
        L += 2 * a + 1;
        T += 2 * a;
        R -= 2 * b;
        B -= 2 * b;
    }
    return QRect(QPoint(L, T), QPoint(R - 1, B - 1));
}

void TCustomGfxRect::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    FMyTextRect = PaintRect(P);
}

// ---------------------------------------------------------------- TCustomGfxLabel

TCustomGfxLabel::TCustomGfxLabel(QWidget *parent) : TCustomGfxRect(parent)
{
    FTransparent = false; // a label starts opaque
}

void TCustomGfxLabel::SetCaption(const QString &Value)
{
    if (FCaption != Value) {
        FCaption = Value;
        update();
    }
}

void TCustomGfxLabel::SetAlignment(Qt::Alignment Value)
{
    if (FAlignment != Value) {
        FAlignment = Value;
        update();
    }
}

void TCustomGfxLabel::SetLayout(TTextLayout Value)
{
    if (FLayout != Value) {
        FLayout = Value;
        update();
    }
}

void TCustomGfxLabel::SetWordWrap(bool Value)
{
    if (FWordWrap != Value) {
        FWordWrap = Value;
        update();
    }
}

// The overridable drawing step: paintEvent has already settled the flags and moved R to its
// vertical place, so an override only needs to draw there.
void TCustomGfxLabel::DoDrawText(QPainter &P, QRect &R, int Flags)
{
    P.setPen(palette().color(QPalette::WindowText));
    P.setFont(font());
    P.drawText(R, Flags, GetLabelText());
}

void TCustomGfxLabel::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    FMyTextRect = PaintRect(P);
    QRect R = FMyTextRect;
    // "&" is drawn as it stands (no accelerator); tabs expand.
    int flags = int(FAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextExpandTabs;
    if (FWordWrap)
        flags |= Qt::TextWordWrap;
    // Top layout needs no measuring. For the others an empty text is measured as a blank, which
    // has the height of a line.
    if (FLayout != tlTop) {
        const QString t = GetLabelText().isEmpty() ? QStringLiteral(" ") : GetLabelText();
        // Measured with the flags used for drawing, so wrapped lines count. The painter starts
        // with the widget's own font, the same one DoDrawText sets.
        const QRect m = P.fontMetrics().boundingRect(R, flags, t);
        const int free = R.height() - m.height();
        // With an area 17 high and text 13 high, free is 4: centred text moves down 2, bottom text
        // 4. Text taller than the area makes free negative and moves the start up.
        R.translate(0, FLayout == tlCenter ? free / 2 : free);
    }
    P.setLayoutDirection(layoutDirection());
    DoDrawText(P, R, flags);
}

// ---------------------------------------------------------------- TPanelButton

TPanelButton::TPanelButton(QWidget *parent) : QFrame(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background before a paint, so paintEvent must cover the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FColor = palette().color(QPalette::Button);
    // Ties changes made through Margins() to this button's repaint. The callback holds this, so it
    // must not end up in another button's margins.
    FMargins.OnChange = [this] { UpdateMargins(); };
}

void TPanelButton::SetCaption(const QString &Value)
{
    if (FCaption != Value) {
        FCaption = Value;
        update();
    }
}

void TPanelButton::SetColor(const QColor &Value)
{
    if (FColor != Value) {
        FColor = Value;
        update();
    }
}

void TPanelButton::SetBevelOuter(TBevelCut Value)
{
    if (FBevelOuter != Value) {
        FBevelOuter = Value;
        update();
    }
}

void TPanelButton::SetBevelWidth(int Value)
{
    if (FBevelWidth != Value) {
        FBevelWidth = Value;
        update();
    }
}

void TPanelButton::SetImageList(const TImageList *Value)
{
    // Only the pointer is kept, and painting reads through it: the list must outlive its use here
    // or be replaced by null first. There is no test for an equal pointer, so setting the same
    // list again repaints after its pictures changed.
    FImageList = Value;
    update();
}

void TPanelButton::SetImageIndex(int Value)
{
    FImageIndex = Value;
    update();
}

void TPanelButton::SetMargins(const TPanelMargins &Value)
{
    // The assignment copies the callback of Value too, which may be empty or belong to another
    // button; this button's own is saved and put back.
    auto ev = FMargins.OnChange;
    FMargins = Value;
    FMargins.OnChange = ev;
}

void TPanelButton::SetAligned(bool Value)
{
    FAligned = Value;
    UpdateMargins();
}

void TPanelButton::UpdateMargins()
{
    update();
}

// Margins are stored at all times but count only while aligned. A button 100 wide with margins 4
// left and 6 right then has a body 90 wide.
QRect TPanelButton::ClientRect() const
{
    QRect r = rect();
    if (FAligned)
        r.adjust(FMargins.Left(), FMargins.Top(), -FMargins.Right(), -FMargins.Bottom());
    return r;
}

void TPanelButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        FDown = true;
        FSavedBevel = FBevelOuter;
        // A button without a bevel stays flat while pressed.
        if (FBevelOuter != bvNone)
            SetBevelOuter(bvLowered);
    }
    QFrame::mousePressEvent(e);
}

void TPanelButton::mouseReleaseEvent(QMouseEvent *e)
{
    // FDown makes sure that a release counts only after a left press on this button.
    if (e->button() == Qt::LeftButton && FDown) {
        FDown = false;
        if (FSavedBevel != bvNone)
            SetBevelOuter(bvRaised);
        // Qt keeps sending the mouse to the pressed widget, so a release can arrive from outside;
        // it ends the press without a click. The margins count as part of the button. FDown and
        // the bevel are settled before the handlers run, OnClick first and then the signal.
        if (rect().contains(e->position().toPoint())) {
            if (OnClick)
                OnClick(this);
            emit clicked();
        }
    }
    QFrame::mouseReleaseEvent(e);
}

void TPanelButton::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    const QRect cr = ClientRect();
    // The margins show the parent's colour.
    const QColor parentColor = parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                              : palette().color(QPalette::Window);
    // Covers the whole widget first, as the opaque attribute demands; the body then goes over it.
    P.fillRect(rect(), parentColor);
    P.fillRect(cr, FColor);
    if (FBevelOuter != bvNone)
        qDrawShadePanel(&P, cr, palette(), FBevelOuter == bvLowered, FBevelWidth);
    P.setPen(palette().color(QPalette::ButtonText));
    P.setFont(font());
    P.drawText(cr, Qt::AlignCenter, FCaption);
    const int bw = FBevelOuter != bvNone ? FBevelWidth : 0;
    const QRect R = cr.adjusted(bw, bw, -bw, -bw);
    // A valid image repaints R, covering the centred caption just drawn, and draws the caption
    // again beside the picture. With an index past the end of the list nothing is drawn and the
    // centred caption stays.
    if (FImageList && FImageIndex >= 0)
        DrawPanelImgFromLi(P, FImageList, FImageIndex, this, FLayout, R);
    // Runs last, so the handler draws on top of everything, inside the bevel.
    if (OnPaint)
        OnPaint(this, &P, R);
}

void DrawPanelImgFromLi(QPainter &P, const TImageList *Li, int Index, TPanelButton *Btn, TImgLayout Layout,
                        const QRect &R)
{
    if (!Li || Index < 0 || Index >= Li->size())
        return;
    DrawPanelImgFrombmp(P, Li->at(Index), Btn, R, Layout);
}

void DrawPanelImgFrombmp(QPainter &P, const QPixmap &Bmp, TPanelButton *Btn, const QRect &R, TImgLayout Layout)
{
    // R limits only this fill; the positions below are worked out from the full size of the
    // button.
    P.fillRect(R, Btn->Color());
    const int W = Btn->width(), H = Btn->height();
    const int bw = Bmp.width(), bh = Bmp.height();
    const QFontMetrics fm(Btn->font());
    const int tw = fm.horizontalAdvance(Btn->Caption()), th = fm.height();
    QPoint img, txt;
    int gap = 0;
    switch (Layout) {
    case ilTop:
        // The free height is split into three equal gaps: above, between and below. With H = 60, a
        // picture 24 high and text 12 high, gap is 8, the picture starts at 8 and the text at 40,
        // ending at 52.
        gap = (H - bh - th) / 3;
        img = QPoint((W - bw) / 2, gap);
        txt = QPoint((W - tw) / 2, bh + 2 * gap);
        break;
    case ilBottom:
        gap = (H - bh - th) / 3;
        img = QPoint((W - bw) / 2, th + 2 * gap);
        txt = QPoint((W - tw) / 2, gap);
        break;
    case illeft:
        // The same split across the width: W = 100, a picture 16 wide and text 48 wide give gaps
        // of 12, the picture at 12 and the text at 40.
        gap = (W - bw - tw) / 3;
        img = QPoint(gap, (H - bh) / 2);
        txt = QPoint(bw + 2 * gap, (H - th) / 2);
        break;
    case ilRight:
        gap = (W - bw - tw) / 3;
        img = QPoint(tw + 2 * gap, (H - th) / 2);
        txt = QPoint(gap, (H - th) / 2);
        break;
    }
    P.drawPixmap(img, Bmp);
    P.setFont(Btn->font());
    P.setPen(Btn->palette().color(QPalette::ButtonText));
    // Text is clipped to its rectangle, so the extra pixel gives the measured width a little room.
    P.drawText(QRect(txt, QSize(tw + 1, th)), Qt::AlignLeft | Qt::AlignTop, Btn->Caption());
}
