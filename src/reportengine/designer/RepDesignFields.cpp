/*
 * Builds, changes and draws the fields of a report design: lines, shapes, pictures, texts and
 * codes. NewDesignField() makes a field from its type number, and a TFldsList owns it, with the
 * list order giving back to front. Most setters store a value and call Changed(), which reports
 * the field to the section that owns the list. Drawing starts in Render(), which zooms and shifts
 * the pixel bounds, and goes on to the type's RenderAt(). Shapes there run through shadow,
 * background, content and border, and derived types replace single steps of that sequence.
 */
#include "reportengine/designer/RepDesignFields.h"

#include "reportengine/PrintFonts.h"
#include "reportengine/Renderer.h"
#include "reportengine/designer/RepDesign.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// A pen style of a design as Qt draws it.
Qt::PenStyle designPen(int Style) { return PenStyleToQt(Style); }

// Stores the value and tells whether it was a new one. The setters call Changed() only on true, so
// writing the same value again does not report the field as modified.
template <class T> bool storeIfDifferent(T &Field, const T &Value)
{
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}

} // namespace

// The style is a bit set: bold 1, italic 2, underline 4, strikeout 8, so bold and underlined gives
// 5. SetFontStyle() works on the same bits. Qt reports a point size of -1 for a font that was
// sized in pixels, and FallbackSize is used then.
TVR_Font DesignFont(const QFont &Font, double FallbackSize, unsigned Color)
{
    return TVR_Font{Font.family(), Font.pointSizeF() > 0 ? Font.pointSizeF() : FallbackSize,
                    (Font.bold() ? 1 : 0) | (Font.italic() ? 2 : 0) | (Font.underline() ? 4 : 0)
                        | (Font.strikeOut() ? 8 : 0),
                    Color};
}

// Color is both the colour the dialog starts with and the result. It keeps its value when the
// dialog is cancelled, and the return value tells the two cases apart.
bool PickColor(QWidget *Parent, unsigned &Color)
{
    const QColor c = QColorDialog::getColor(ColorFromNumber(Color), Parent);
    // Qt hands back an invalid colour when the user cancels.
    if (!c.isValid())
        return false;
    Color = ColorToNumber(c);
    return true;
}

// ---------------------------------------------------------------------------------------

TFldData::TFldData(TFldsList *OwnerList) : FOwnerList(OwnerList) {}

TFldData::~TFldData() = default;

// A plain field draws nothing; Render() relies on the derived types to override this.
void TFldData::RenderAt(QPainter &, const QRect &) {}

const TVR_FieldClass *TFldData::FldClass() const { return FieldTypeRegistrar().ClassByType(FldTypeId()); }

// Index picks left, top, width or height as 0 to 3, the same order as in FBoundsMm. Another index
// leaves slot null and the call does nothing. The millimetre value is left as it was, and
// BoundMm() finds out by itself that it no longer fits.
void TFldData::SetBoundsPx(int Index, int Pixels)
{
    int *slot = Index == 0 ? &FBoundsPx.Left : Index == 1 ? &FBoundsPx.Top : Index == 2 ? &FBoundsPx.Width
        : Index == 3                                                                    ? &FBoundsPx.Height
                                                                                        : nullptr;
    if (slot && storeIfDifferent(*slot, Pixels))
        Changed();
}

namespace {

// Every index other than 0, 1 and 2 reads the height, so callers check the range first.
int boundPx(const TBounds &B, int Index)
{
    return Index == 0 ? B.Left : Index == 1 ? B.Top : Index == 2 ? B.Width : B.Height;
}

} // namespace

void TFldData::SetBounds(int Index, double Mm)
{
    if (Index < 0 || Index > 3)
        return;
    // The millimetres go in before the pixels because SetBoundsPx() may call Changed(), and
    // whoever reads the bounds from there must already get the new measure.
    FBoundsMm[size_t(Index)] = Mm;
    SetBoundsPx(Index, mm2Pix(Mm));
}

// Sets both measures at once without calling Changed(), so the section hears nothing of it. Pixels
// and millimetres are written together to keep them in step for BoundMm().
void TFldData::SetBoundsMmQuiet(const TVR_Bounds &Mm)
{
    FBoundsMm = {Mm.Left, Mm.Top, Mm.Width, Mm.Height};
    FBoundsPx = {mm2Pix(Mm.Left), mm2Pix(Mm.Top), mm2Pix(Mm.Width), mm2Pix(Mm.Height)};
}

// Gives back the exact millimetres that were entered as long as they still convert to the current
// pixel value; otherwise the pixels win. If an entered measure became 38 pixels and the field was
// then moved to 40, the result is Pix2mm(40). This spares an entered measure the rounding of a
// trip through whole pixels.
double TFldData::BoundMm(int Index) const
{
    if (Index < 0 || Index > 3)
        return 0;
    const double mm = FBoundsMm[size_t(Index)];
    const int px = boundPx(FBoundsPx, Index);
    // NaN stands for a bound without a millimetre value, and must be tested before it is converted
    // to a whole pixel number.
    return !qIsNaN(mm) && mm2Pix(mm) == px ? mm : Pix2mm(px);
}

TVR_Bounds TFldData::GetBoundsMm() const { return {LeftMm(), TopMm(), WidthMm(), HeightMm()}; }

void TFldData::SetHorizAlign(TVR_HorizAlign v)
{
    if (storeIfDifferent(FHorizAlign, v))
        Changed();
}

void TFldData::SetVertAlign(TVR_VertAlign v)
{
    if (storeIfDifferent(FVertAlign, v))
        Changed();
}

// Null for a field without a list. Designer(), Changed() and Zoom() all go through here, so a
// field outside a design can still be built, changed and measured.
TRepSecPan *TFldData::Section() const { return FOwnerList ? FOwnerList->Sec() : nullptr; }

TRepDesign *TFldData::Designer() const { return Section() ? Section()->Designer() : nullptr; }

void TFldData::BringToFront()
{
    if (FOwnerList)
        FOwnerList->BringToFront(this);
}

void TFldData::SendToBack()
{
    if (FOwnerList)
        FOwnerList->SendToBack(this);
}

// The end point of the setters: the section is told which field was modified. Without a section
// the new value is simply kept.
void TFldData::Changed()
{
    if (TRepSecPan *s = Section())
        s->FieldModified(this);
}

// Scales a design measure to the surface. With no designer the measure is used unscaled.
int TFldData::Zoom(int v) const
{
    const TRepDesign *d = Designer();
    return d ? d->Zoom(v) : v;
}

void TFldData::Render(QPainter &Canvas, const QPoint &SectionOrigin)
{
    // The zoom is applied to the bounds before the shift, so SectionOrigin has to be given in
    // surface pixels that are already zoomed.
    const TRepDesign *d = Designer();
    QRect r = d ? d->ApplyZoom(FBoundsPx) : BoundsRect();
    r.translate(SectionOrigin);
    RenderAt(Canvas, r);
}

// ---------------------------------------------------------------------------------------

void TFldBaseLine::SetHasBorder(bool v)
{
    // Switching the border on also replaces a width of 0 and a clear style, either of which would
    // leave the border invisible. Switching it off keeps both, so that they are there when it is
    // switched on again.
    FHasBorder = v;
    if (v) {
        if (FBorderWidth == 0)
            FBorderWidth = 1;
        if (FBorderStyle == vrpsClear)
            FBorderStyle = vrpsSolid;
    }
}

void TFldBaseLine::SetBorderWidth(int v)
{
    if (storeIfDifferent(FBorderWidth, v))
        Changed();
}

void TFldBaseLine::SetBorderColor(unsigned v)
{
    if (storeIfDifferent(FBorderColor, v))
        Changed();
}

void TFldBaseLine::SetBorderStyle(int v)
{
    if (storeIfDifferent(FBorderStyle, v))
        Changed();
}

// Sets the pen and clears the brush without saving the painter's state, as the caller draws with
// them right afterwards.
void TFldBaseLine::PrepareToDrawBorder(QPainter &Canvas)
{
    QPen pen(ColorFromNumber(FBorderColor));
    const int w = Zoom(FBorderWidth);
    // A width that zooms down to 0 still shows, since Qt draws a pen of width 0 one pixel wide.
    pen.setWidth(w);
    pen.setStyle(designPen(FBorderStyle));
    // Dashes of a wide pen keep their shape with flat ends.
    pen.setCapStyle(FBorderStyle != vrpsSolid && w > 1 ? Qt::FlatCap : Qt::SquareCap);
    Canvas.setPen(pen);
    Canvas.setBrush(Qt::NoBrush);
}

// ---------------------------------------------------------------------------------------

TFldLine::TFldLine(TFldsList *OwnerList) : TFldBaseLine(OwnerList) { FHasBorder = true; }

void TFldLine::SetLineAlignment(TVR_LineAlignment v)
{
    if (storeIfDifferent(FLineAlignment, v))
        Changed();
}

void TFldLine::SetLineType(TVR_LineType v)
{
    if (storeIfDifferent(FLineType, v))
        Changed();
}

void TFldLine::RenderAt(QPainter &Canvas, const QRect &R)
{
    const QRect r = R.normalized();
    // QRect::right() and bottom() lie one pixel inside, so the ends are computed from the size:
    // left 10 and width 100 give 110, not 109. Normalizing first turns a negative width or height
    // into a box with ordered edges.
    const int left = r.left(), top = r.top(), right = left + r.width(), bottom = top + r.height();
    QPoint a(left, top), b(right, bottom);
    switch (FLineType) {
    case vrltHorizontal: {
        // The alignment chooses where in the box the line lies. With top 20 and height 10, middle
        // gives y = 25, bottom gives 30, and other values give 20.
        const int y = FLineAlignment == vrlaMiddle ? (top + bottom) / 2 : FLineAlignment == vrlaBottom ? bottom : top;
        a = {left, y};
        b = {right, y};
        break;
    }
    case vrltVertical: {
        const int x = FLineAlignment == vrlaCenter ? (left + right) / 2 : FLineAlignment == vrlaRight ? right : left;
        a = {x, top};
        b = {x, bottom};
        break;
    }
    default:
        // Other line types are diagonals, from top left to bottom right unless the right alignment
        // mirrors them.
        if (FLineAlignment == vrlaRight) {
            a = {right, top};
            b = {left, bottom};
        }
        break;
    }
    // A line is drawn with its border pen whatever HasBorder says.
    TFldBaseLine::PrepareToDrawBorder(Canvas);
    Canvas.drawLine(a, b);
}

// ---------------------------------------------------------------------------------------

TFldShape::TFldShape(TFldsList *OwnerList) : TFldBaseLine(OwnerList) { FHasBorder = true; }

void TFldShape::SetTransparent(bool v)
{
    // The result is kept until the fill style has been adjusted, so that Changed() reports the
    // field in its final state. An opaque shape with a clear style would show no fill, hence the
    // switch to solid.
    const bool changed = storeIfDifferent(FTransparent, v);
    if (!v && FFillStyle == vrbsClear)
        FFillStyle = vrbsSolid;
    if (changed)
        Changed();
}

void TFldShape::SetFillStyle(int v)
{
    if (storeIfDifferent(FFillStyle, v))
        Changed();
}

void TFldShape::SetFillColor(unsigned v)
{
    if (storeIfDifferent(FFillColor, v))
        Changed();
}

void TFldShape::PrepareToDrawBorder(QPainter &Canvas)
{
    if (FHasBorder)
        TFldBaseLine::PrepareToDrawBorder(Canvas);
}

void TFldShape::PrepareToDrawBackground(QPainter &Canvas)
{
    // The background is filled without an outline; RenderAt() draws the border later, on top of
    // the content.
    Canvas.setPen(Qt::NoPen);
    if (FTransparent) {
        Canvas.setBrush(Qt::NoBrush);
        return;
    }
    // An opaque shape whose style is still clear is painted solid. SetFillStyle() can produce that
    // combination, because it does not touch FTransparent.
    const Qt::BrushStyle style = FFillStyle == vrbsClear ? Qt::SolidPattern : BrushStyleToQt(FFillStyle);
    Canvas.setBrush(QBrush(ColorFromNumber(FFillColor), style));
}

// ---------------------------------------------------------------------------------------

void TFldShapeWithShadow::SetShadow(bool v)
{
    // As with the border, switching the shadow on supplies a width when there is none, because
    // RenderAt() skips a shadow of width 0. Changed() comes last, after the width is set.
    const bool changed = storeIfDifferent(FShadow, v);
    if (v && FShadowWidth == 0)
        FShadowWidth = 2;
    if (changed)
        Changed();
}

void TFldShapeWithShadow::SetShadowWidth(int v)
{
    if (storeIfDifferent(FShadowWidth, v))
        Changed();
}

void TFldShapeWithShadow::SetShadowColor(unsigned v)
{
    if (storeIfDifferent(FShadowColor, v))
        Changed();
}

// R is changed for the caller: with VRep_InnerFieldShadow the box shrinks so that shape and shadow
// together fill the field's bounds. A rectangle of 100 by 50 with a zoomed shadow width of 4
// becomes 96 by 46, and its shadow, moved by 4, ends at the old edges. Without it the shape keeps
// its size and the shadow sticks out.
void TFldShapeWithShadow::DrawShadow(QRect &R, QPainter &Canvas)
{
    const int w = Zoom(FShadowWidth);
    if (VRep_InnerFieldShadow)
        R.adjust(0, 0, -w, -w);
    // The shadow shows only where the shape does not cover it.
    const QPainterPath shape = FldCreateRegion(R);
    const QPainterPath shadow = shape.translated(w, w).subtracted(shape);
    Canvas.save();
    Canvas.fillPath(shadow, ColorFromNumber(FShadowColor));
    Canvas.restore();
}

void TFldShapeWithShadow::RenderAt(QPainter &Canvas, const QRect &R)
{
    // A copy, since DrawShadow() may shrink it. Background, content and border must all use the
    // box as it is after the shadow.
    QRect r = R;
    if (FShadow && FShadowWidth > 0)
        DrawShadow(r, Canvas);
    FInnerRect = r;
    if (!FTransparent) {
        // The shape is drawn twice: here with a brush and no pen, and at the end with a pen and no
        // brush. The content goes in between, so the fill cannot hide it and the border stays on
        // top.
        PrepareToDrawBackground(Canvas);
        FldDrawShape(FInnerRect, Canvas);
    }
    Canvas.setBrush(Qt::NoBrush);
    FldDrawContent(FInnerRect, Canvas);
    if (FHasBorder && FBorderWidth > 0) {
        PrepareToDrawBorder(Canvas);
        FldDrawShape(r, Canvas);
    }
}

// ---------------------------------------------------------------------------------------

QPainterPath TFldRect::FldCreateRegion(const QRect &R)
{
    QPainterPath p;
    p.addRect(R);
    return p;
}

// The outline drawn here and the path from FldCreateRegion() must describe the same figure,
// because the shadow is cut from the path while fill and border use this method. The same holds
// for the other shapes.
void TFldRect::FldDrawShape(const QRect &R, QPainter &Canvas) { Canvas.drawRect(R); }

void TFldRoundedRect::SetRoundWidth(int v)
{
    if (storeIfDifferent(FRoundWidth, v))
        Changed();
}

void TFldRoundedRect::SetRoundHeight(int v)
{
    if (storeIfDifferent(FRoundHeight, v))
        Changed();
}

// The corner sizes are the width and height of the corner's ellipse.
QPainterPath TFldRoundedRect::FldCreateRegion(const QRect &R)
{
    QPainterPath p;
    // Qt expects radii, so the corner sizes are halved after zooming: a round width of 20 gives a
    // horizontal radius of 10. FldDrawShape() has to use the same formula for the shadow to follow
    // the corners.
    p.addRoundedRect(R, Zoom(FRoundWidth) / 2.0, Zoom(FRoundHeight) / 2.0);
    return p;
}

void TFldRoundedRect::FldDrawShape(const QRect &R, QPainter &Canvas)
{
    Canvas.drawRoundedRect(R, Zoom(FRoundWidth) / 2.0, Zoom(FRoundHeight) / 2.0);
}

TFldPolygon::TFldPolygon(TFldsList *OwnerList) : TFldShapeWithShadow(OwnerList)
{
    // The starting figure is a slightly crooked four-sided shape just inside the bounds. For 100
    // by 50 its points are (1,1), (98,4), (95,49) and (5,47).
    const int W = FBoundsPx.Width, H = FBoundsPx.Height;
    FPolygonPx = {{1, 1}, {W - 2, 4}, {W - 5, H - 1}, {5, H - 3}};
    FRefSize = {W, H};
}

// Points and reference size belong together, since ScreenPoints() scales the one by the other.
// Nothing is compared here, so each call reports a change.
void TFldPolygon::SetPolygon(const QList<QPoint> &Points, const QSize &RefSize)
{
    FPolygonPx = Points;
    FRefSize = RefSize;
    Changed();
}

// Only the top left corner of R is used; the scale comes from the field's own size. With a
// reference width of 100 and a field width of 200, a point at x = 10 lands 20 pixels from the left
// edge at full size. A reference side of 0 or less means no scaling in that direction.
QPolygon TFldPolygon::ScreenPoints(const QRect &R) const
{
    QPolygon out;
    // Fewer than three points enclose no area. The empty result tells both callers to draw
    // nothing.
    if (FPolygonPx.size() < 3)
        return out;
    // The points follow the field's size: they were made for the reference size.
    const double sx = FRefSize.width() > 0 ? double(Width()) / FRefSize.width() : 1;
    const double sy = FRefSize.height() > 0 ? double(Height()) / FRefSize.height() : 1;
    for (const QPoint &p : FPolygonPx)
        out << QPoint(int(std::lround(Zoom(p.x()) * sx)) + R.left(), int(std::lround(Zoom(p.y()) * sy)) + R.top());
    return out;
}

QPainterPath TFldPolygon::FldCreateRegion(const QRect &R)
{
    QPainterPath p;
    const QPolygon pts = ScreenPoints(R);
    if (!pts.isEmpty())
        p.addPolygon(pts);
    p.closeSubpath();
    return p;
}

void TFldPolygon::FldDrawShape(const QRect &R, QPainter &Canvas)
{
    const QPolygon pts = ScreenPoints(R);
    if (!pts.isEmpty())
        Canvas.drawPolygon(pts);
}

QPainterPath TFldEllipse::FldCreateRegion(const QRect &R)
{
    QPainterPath p;
    p.addEllipse(R);
    return p;
}

void TFldEllipse::FldDrawShape(const QRect &R, QPainter &Canvas) { Canvas.drawEllipse(R); }

// ---------------------------------------------------------------------------------------

TFldBitmap::TFldBitmap(TFldsList *OwnerList) : TFldRect(OwnerList)
{
    // Members are set directly instead of through the setters, so a field under construction
    // reports no change to the section.
    FHasBorder = false;
    FTransparent = true;
    FBoundsPx.Width = 100;
    FBoundsPx.Height = 100;
}

void TFldBitmap::SetBitmap(const QImage &Picture)
{
    FBitmap = Picture;
    Changed();
}

void TFldBitmap::SetStretch(bool v)
{
    if (storeIfDifferent(FStretch, v))
        Changed();
}

void TFldBitmap::SetHAlignment(int v)
{
    if (storeIfDifferent(FHAlignment, v))
        Changed();
}

void TFldBitmap::SetVAlignment(int v)
{
    if (storeIfDifferent(FVAlignment, v))
        Changed();
}

void TFldBitmap::RenderAt(QPainter &Canvas, const QRect &R)
{
    FTransparent = true; // a picture never gets a background fill
    TFldRect::RenderAt(Canvas, R);
}

void TFldBitmap::FldDrawContent(const QRect &R, QPainter &Canvas) { FieldRenderBitmap(R, Canvas); }

// Draws the picture in one of four ways: a placeholder when there is none, stretched without
// regard to its proportions, copied pixel for pixel when the size matches, or fitted with its
// proportions kept.
void TFldBitmap::FieldRenderBitmap(const QRect &R, QPainter &Canvas)
{
    if (FBitmap.isNull()) {
        // No picture yet: a grey dotted box with both diagonals.
        Canvas.save();
        Canvas.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
        Canvas.setBrush(Qt::NoBrush);
        Canvas.drawRect(R);
        Canvas.drawLine(R.topLeft(), R.bottomRight());
        Canvas.drawLine(R.topRight(), R.bottomLeft());
        Canvas.restore();
        return;
    }
    // The sizes are divisors further down, so empty boxes have to leave here.
    if (FBitmap.width() == 0 || FBitmap.height() == 0 || R.width() <= 0 || R.height() <= 0)
        return;
    if (FStretch) {
        Canvas.drawImage(R, FBitmap);
        return;
    }
    if (FBitmap.size() == R.size()) {
        Canvas.drawImage(R.topLeft(), FBitmap);
        return;
    }
    // Fitted into the box, enlarged or reduced, and placed by the alignments.
    const double s = std::max(double(FBitmap.width()) / R.width(), double(FBitmap.height()) / R.height());
    // The larger of the two ratios is the divisor, so the picture fits both ways. A picture of 400
    // by 200 in a box of 100 by 100 has ratios 4 and 2 and becomes 100 by 50; one of 50 by 20 has
    // 0.5 and 0.2 and grows to 100 by 40.
    const int w = int(std::lround(FBitmap.width() / s)), h = int(std::lround(FBitmap.height() / s));
    // Left and top are the defaults for alignments not named below. A height of 50 in a box of 100
    // leaves 50 pixels, so the middle alignment moves the picture down by 25.
    int x = R.left(), y = R.top();
    if (FHAlignment == vrtaRight || FHAlignment == vrtaBidiX)
        x = R.left() + R.width() - w;
    else if (FHAlignment == vrtaCenter)
        x = R.left() + (R.width() - w) / 2;
    if (FVAlignment == vrtaBottom)
        y = R.top() + R.height() - h;
    else if (FVAlignment == vrtaMiddle)
        y = R.top() + (R.height() - h) / 2;
    Canvas.drawImage(QRect(x, y, w, h), FBitmap);
}

// ---------------------------------------------------------------------------------------

TFldSimpleText::TFldSimpleText(TFldsList *OwnerList) : TFldRect(OwnerList)
{
    // Font and text direction are taken from the section and the designer while the field is being
    // built, which is why the owner list is already needed by the constructor. Without a section
    // the font is a plain Arial of 10 points, and without a designer the direction is left to
    // right.
    FHasBorder = false;
    FTransparent = true;
    if (const TRepSecPan *s = OwnerList ? OwnerList->Sec() : nullptr)
        FFont = s->DefFont();
    else
        FFont = TVR_Font{QStringLiteral("Arial"), 10, 0, 0};
    const TRepDesign *d = OwnerList && OwnerList->Sec() ? OwnerList->Sec()->Designer() : nullptr;
    FBiDiMode = d && d->layoutDirection() == Qt::RightToLeft ? vrbdRightToLeft : vrbdLeftToRight;
}

void TFldSimpleText::SetText(const QString &v)
{
    if (storeIfDifferent(FText, v))
        Changed();
}

void TFldSimpleText::SetHAlignment(int v)
{
    if (storeIfDifferent(FHAlignment, v))
        Changed();
}

void TFldSimpleText::SetVAlignment(int v)
{
    if (storeIfDifferent(FVAlignment, v))
        Changed();
}

void TFldSimpleText::SetBiDiMode(TVR_BiDiMode v)
{
    if (storeIfDifferent(FBiDiMode, v))
        Changed();
}

void TFldSimpleText::SetFont(const TVR_Font &f)
{
    FFont = f;
    Changed();
}

void TFldSimpleText::SetFontName(const QString &v)
{
    if (storeIfDifferent(FFont.Name, v))
        Changed();
}

void TFldSimpleText::SetFontSize(double v)
{
    if (storeIfDifferent(FFont.Size, v))
        Changed();
}

void TFldSimpleText::SetFontCharSet(int v)
{
    if (storeIfDifferent(FCharSet, v))
        Changed();
}

void TFldSimpleText::SetFontColor(unsigned v)
{
    if (storeIfDifferent(FFont.Color, v))
        Changed();
}

void TFldSimpleText::SetFontStyle(int Style, bool On)
{
    // Style is the position of the bit, 0 to 3 for bold, italic, underline and strikeout.
    // Switching on 1 for a bold font turns 1 into 3; switching it off again gives 1.
    if (Style < 0 || Style > 3)
        return;
    const int bit = 1 << Style;
    if (storeIfDifferent(FFont.Style, On ? (FFont.Style | bit) : (FFont.Style & ~bit)))
        Changed();
}

// Turns the alignments into Qt's flags. Unknown values fall back to left and top, and vrtaBidiX
// counts as right, as it does for pictures. The derived texts add their line flags to this result.
int TFldSimpleText::MyGetTextRenderFlags() const
{
    int flags = 0;
    switch (FHAlignment) {
    case vrtaRight:
    case vrtaBidiX: flags |= Qt::AlignRight; break;
    case vrtaCenter: flags |= Qt::AlignHCenter; break;
    default: flags |= Qt::AlignLeft; break;
    }
    if (FVAlignment == vrtaBottom)
        flags |= Qt::AlignBottom;
    else if (FVAlignment == vrtaMiddle)
        flags |= Qt::AlignVCenter;
    else
        flags |= Qt::AlignTop;
    return flags;
}

namespace {

// The design font at the surface's zoom: points at 96 pixels per inch, so that the text
// takes the same room on the page as in print whatever the screen.
QFont designFont(const TVR_Font &f, int Zoomed)
{
    QFont font = FontToQFont(f);
    // A size of 10 gives 13 pixels. The lower limit of 1 is needed at small zooms, as Qt does not
    // accept a pixel size of 0.
    font.setPixelSize(std::max(1, int(std::lround(Zoomed * 96.0 / 72.0))));
    return font;
}

void drawDesignText(QPainter &Canvas, const QRect &R, const QString &Text, const TVR_Font &Font, int ZoomedSize,
                    int Flags, TVR_BiDiMode BiDi, bool Elide)
{
    // Font, pen and clipping are changed below, and the caller goes on drawing with the same
    // painter, so its state is saved and restored.
    Canvas.save();
    Canvas.setFont(designFont(Font, ZoomedSize));
    Canvas.setPen(ColorFromNumber(Font.Color));
    Canvas.setClipRect(R);
    // QTextOption takes only the alignment part of Flags. The wrap and single line bits have no
    // effect through it and are therefore carried out by hand below.
    QTextOption option(Qt::Alignment(Flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
    const bool wrap = Flags & Qt::TextWordWrap;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    if (BiDi == vrbdRightToLeft)
        option.setTextDirection(Qt::RightToLeft);
    else if (BiDi == vrbdLeftToRight)
        option.setTextDirection(Qt::LeftToRight);
    QString text = Text;
    if (Flags & Qt::TextSingleLine)
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Shortening measures with the painter's font, so it has to come after setFont(). Wrapped text
    // is left whole because it continues on the next line instead of running past the edge.
    if (Elide && !wrap)
        text = Canvas.fontMetrics().elidedText(text, Qt::ElideRight, R.width());
    Canvas.drawText(QRectF(R), text, option);
    Canvas.restore();
}

} // namespace

// True for fields whose value is not known in the design: those with a field code, the two
// database text types and all system fields. Bar codes and QR codes count only when they have a
// field code.
bool TFldSimpleText::FilledAtPrint() const
{
    return FFieldCode != 0 || FldTypeId() == vrftDbText || FldTypeId() == vrftDbMultiValue
           || dynamic_cast<const TFldSystem *>(this) != nullptr;
}

// The designer's callback is asked first. If it is not set or returns nothing, a field code of 12
// shows as "#12", and a field without a code shows its class name.
QString TFldSimpleText::PlaceholderName() const
{
    const TRepDesign *d = Designer();
    QString name = d && d->FieldPlaceholder ? d->FieldPlaceholder(this) : QString();
    if (name.isEmpty())
        name = FFieldCode != 0 ? QStringLiteral("#") + QString::number(FFieldCode) : ClassName();
    return name;
}

void TFldSimpleText::RenderAt(QPainter &Canvas, const QRect &R)
{
    // The ordinary drawing comes first, so the frame and the name below lie on top of it.
    TFldRect::RenderAt(Canvas, R);
    if (!FilledAtPrint())
        return;
    // Only on the design surface: nothing of this is written into the design.
    const QColor grey(0x80, 0x80, 0x80);
    Canvas.save();
    // The dotted frame makes a field without a visible border easy to find. It is one pixel
    // smaller because Qt draws a rectangle's right and bottom lines just outside its width and
    // height.
    if (!FHasBorder || FBorderWidth <= 0) {
        Canvas.setPen(QPen(grey, 1, Qt::DotLine));
        Canvas.setBrush(Qt::NoBrush);
        Canvas.drawRect(R.adjusted(0, 0, -1, -1));
    }
    Canvas.restore();
    // A text of its own has already been drawn as content, so the name is not needed.
    if (!FText.isEmpty())
        return;
    // Grey, italics and the smaller size are applied to a copy; the field's own font must not
    // change through drawing.
    TVR_Font font = FFont;
    font.Color = 0x808080;
    font.Style |= 2; // italic: a name, not a text that prints
    const bool code = FldTypeId() == vrftBarCode || FldTypeId() == vrftQR;
    QRect box = R.adjusted(2, 1, -2, -1);
    if (code) {
        // A strip at the foot of the sample code.
        font.Size = std::min(font.Size, 8.0);
        // The strip is one and a half lines high but not higher than the field: size 8 at full
        // zoom gives 8 * 96 / 72 * 1.5 = 16 pixels. As bottom() is the last row inside the box, 1
        // is added: in a field with rows 0 to 49 the strip covers 34 to 49.
        const int h = std::min(R.height(), int(std::lround(Zoom(int(font.Size)) * 96.0 / 72.0 * 1.5)));
        box = QRect(R.left(), R.bottom() - h + 1, R.width(), h);
        // White hides the bars of the sample code that would otherwise run through the name.
        Canvas.fillRect(box, Qt::white);
    }
    drawDesignText(Canvas, box, PlaceholderName(), font, Zoom(int(font.Size)),
                   code ? int(Qt::AlignCenter | Qt::TextSingleLine) : MyGetTextRenderFlags() | Qt::TextSingleLine, FBiDiMode,
                   true);
}

void TFldSimpleText::FldDrawContent(const QRect &R, QPainter &Canvas)
{
    // Empty fields draw no content here; if they are filled at print, RenderAt() adds their name
    // afterwards.
    if (FText.isEmpty())
        return;
    drawDesignText(Canvas, R, FText, FFont, Zoom(int(FFont.Size)), MyGetTextRenderFlags(), FBiDiMode, false);
}

// ---------------------------------------------------------------------------------------

int TFldText::MyGetTextRenderFlags() const
{
    // Word wrap counts only together with multiple lines. A single line field has its line feeds
    // turned into blanks by drawDesignText().
    int flags = TFldSimpleText::MyGetTextRenderFlags();
    if (!FMultiLine)
        flags |= Qt::TextSingleLine;
    else if (FWordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

void TFldText::FldDrawContent(const QRect &R, QPainter &Canvas)
{
    if (FText.isEmpty())
        return;
    // Differs from the simple text in the last argument: with FCanExpand set, an unwrapped text
    // too wide for the box is cut and ends in an ellipsis.
    drawDesignText(Canvas, R, FText, FFont, Zoom(int(FFont.Size)), MyGetTextRenderFlags(), FBiDiMode, FCanExpand);
}

void TFldText::SetTreatNewLine(bool v)
{
    if (storeIfDifferent(FTreatNewLine, v))
        Changed();
}

void TFldText::SetWordWrap(bool v)
{
    if (storeIfDifferent(FWordWrap, v))
        Changed();
}

void TFldText::SetMultiLine(bool v)
{
    if (storeIfDifferent(FMultiLine, v))
        Changed();
}

void TFldText::SetCanExpand(bool v)
{
    if (storeIfDifferent(FCanExpand, v))
        Changed();
}

void TFldText::SetTextFmtType(int v)
{
    if (storeIfDifferent(FTextFmtType, v))
        Changed();
}

TFldMultiValueText::TFldMultiValueText(TFldsList *OwnerList) : TFldText(OwnerList)
{
    // FMultiLine has to be on for FWordWrap to have an effect in MyGetTextRenderFlags().
    FTreatNewLine = FMultiLine = FWordWrap = true;
}

void TFldMultiValueText::SetFieldStart(const QString &v)
{
    if (storeIfDifferent(FFldStart, v))
        Changed();
}

void TFldMultiValueText::SetFieldEnd(const QString &v)
{
    if (storeIfDifferent(FFldEnd, v))
        Changed();
}

// ---------------------------------------------------------------------------------------

TFldSystem::TFldSystem(TFldsList *OwnerList) : TFldSimpleText(OwnerList)
{
    // Replaces only name and size; colour and style remain those of the section's default font.
    FFont.Name = QStringLiteral("Arial");
    FFont.Size = 10;
}

// System values stay on one line whatever the alignment.
int TFldSystem::MyGetTextRenderFlags() const { return TFldSimpleText::MyGetTextRenderFlags() | Qt::TextSingleLine; }

void TFldSystem::SetTextFormat(const QString &v)
{
    if (storeIfDifferent(FTextFormat, v))
        Changed();
}

// PlaceholderName() shows these names on the surface when the designer supplies none and the field
// has no code.
template <> QString TFldSystemOf<vrftPrintDate>::ClassName() const { return QStringLiteral("TFldPrintDate"); }
template <> QString TFldSystemOf<vrftPrintTime>::ClassName() const { return QStringLiteral("TFldPrintTime"); }
template <> QString TFldSystemOf<vrftPageNo>::ClassName() const { return QStringLiteral("TFldPageNo"); }
template <> QString TFldSystemOf<vrftTotalPages>::ClassName() const { return QStringLiteral("TFldTotalPages"); }
template <> QString TFldSystemOf<vrftPageOfTotal>::ClassName() const { return QStringLiteral("TFldPageOfTotal"); }
template <> QString TFldSystemOf<vrftRowNo>::ClassName() const { return QStringLiteral("TFldRowNo"); }

// ---------------------------------------------------------------------------------------

namespace {

// Codes are drawn by the surface's procedures into a white picture of the box's size; without
// them the box shows the text in small grey letters.
template <class Draw>
void drawCodeContent(QPainter &Canvas, const QRect &R, const QString &Text, const Draw &Proc)
{
    // An image of this size would be null, and a painter cannot draw on it.
    if (R.width() <= 0 || R.height() <= 0)
        return;
    if (Proc) {
        // The procedure draws on a picture of its own, with the origin at 0,0, so painter settings
        // it leaves behind do not reach the canvas. A new QImage holds undefined pixels, hence the
        // white fill.
        QImage picture(R.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            // The inner block ends this painter before the picture is drawn on the canvas.
            QPainter p(&picture);
            Proc(p, picture.width(), picture.height());
        }
        Canvas.drawImage(R.topLeft(), picture);
        return;
    }
    Canvas.save();
    Canvas.fillRect(R, Qt::white);
    QFont f = PrintFont(QStringLiteral("Arial"));
    f.setPointSize(8);
    Canvas.setFont(f);
    Canvas.setPen(QColor(0x80, 0x80, 0x80));
    Canvas.drawText(R, Qt::AlignCenter | Qt::TextSingleLine, Text);
    Canvas.restore();
}

} // namespace

void TFldBarCode::SetBarCodeType(TVR_BarCodeType v)
{
    if (storeIfDifferent(FBarCodeType, v))
        Changed();
}

void TFldBarCode::RenderAt(QPainter &Canvas, const QRect &R)
{
    // The content covers the whole box in white by itself, so a background fill is switched off
    // before each drawing, even if SetTransparent() had turned it on.
    FTransparent = true;
    TFldSimpleText::RenderAt(Canvas, R);
}

void TFldBarCode::FldDrawContent(const QRect &R, QPainter &Canvas)
{
    const TRepDesign *d = Designer();
    std::function<void(QPainter &, int, int)> proc;
    // A code filled at print is drawn from the sample a new field has.
    const QString text = FText.isEmpty() && FilledAtPrint() ? QStringLiteral("0123456789") : FText;
    // The lambda refers to local variables, which is possible because drawCodeContent() calls it
    // before this method returns and does not keep it. Without a designer or its procedure, proc
    // stays empty and the text is shown instead.
    if (d && d->FDrawBarCodeProc)
        proc = [&](QPainter &p, int w, int h) { d->FDrawBarCodeProc(FBarCodeType, text, p, 0, 0, w, h); };
    drawCodeContent(Canvas, R, text, proc);
}

void TFldQR::SetEncoding(TVQRCodeEncoding v)
{
    if (storeIfDifferent(FEncoding, v))
        Changed();
}

void TFldQR::RenderAt(QPainter &Canvas, const QRect &R)
{
    FTransparent = true;
    TFldSimpleText::RenderAt(Canvas, R);
}

void TFldQR::FldDrawContent(const QRect &R, QPainter &Canvas)
{
    const TRepDesign *d = Designer();
    std::function<void(QPainter &, int, int)> proc;
    // A code filled at print is drawn from the sample a new field has.
    const QString text = FText.isEmpty() && FilledAtPrint() ? QStringLiteral("0123456789ABCD") : FText;
    // Follows the bar code's pattern: an empty proc makes drawCodeContent() fall back to the plain
    // text.
    if (d && d->FDrawQRProc)
        proc = [&](QPainter &p, int w, int h) { d->FDrawQRProc(FEncoding, text, p, 0, 0, w, h); };
    drawCodeContent(Canvas, R, text, proc);
}

// ---------------------------------------------------------------------------------------

std::unique_ptr<TFldData> NewDesignField(int Type, TFldsList *OwnerList)
{
    // The list is handed over only so that the field can find its section, for example for the
    // default font. The field is not in the list yet; the caller owns it until it is passed to
    // TFldsList::Add().
    std::unique_ptr<TFldData> f;
    switch (Type) {
    case vrftLine: f = std::make_unique<TFldLine>(OwnerList); break;
    case vrftRect: f = std::make_unique<TFldRect>(OwnerList); break;
    case vrftRoundRect: f = std::make_unique<TFldRoundedRect>(OwnerList); break;
    case vrftBitmap: f = std::make_unique<TFldBitmap>(OwnerList); break;
    case vrftPolygon: f = std::make_unique<TFldPolygon>(OwnerList); break;
    case vrftEllipse: f = std::make_unique<TFldEllipse>(OwnerList); break;
    case vrftBarCode: f = std::make_unique<TFldBarCode>(OwnerList); break;
    case vrftDbText: f = std::make_unique<TFldDbText>(OwnerList); break;
    case vrftText: f = std::make_unique<TFldText>(OwnerList); break;
    case vrftPrintDate: f = std::make_unique<TFldPrintDate>(OwnerList); break;
    case vrftPrintTime: f = std::make_unique<TFldPrintTime>(OwnerList); break;
    case vrftPageNo: f = std::make_unique<TFldPageNo>(OwnerList); break;
    case vrftTotalPages: f = std::make_unique<TFldTotalPages>(OwnerList); break;
    case vrftPageOfTotal: f = std::make_unique<TFldPageOfTotal>(OwnerList); break;
    case vrftDbBitmap: f = std::make_unique<TFldDbBitmap>(OwnerList); break;
    case vrftRowNo: f = std::make_unique<TFldRowNo>(OwnerList); break;
    case vrftQR: f = std::make_unique<TFldQR>(OwnerList); break;
    case vrftMultiValue: f = std::make_unique<TFldMultiValueText>(OwnerList); break;
    case vrftDbMultiValue: f = std::make_unique<TFldDbMultiValueText>(OwnerList); break;
    // An unknown type gives null, which Add() accepts and passes on as null.
    default: return nullptr;
    }
    // A text starts empty: what it prints is given by its designer (or, for a field filled at
    // print, by its code), never the name of a class.
    return f;
}

// ---------------------------------------------------------------------------------------

int TFldsList::IndexOf(const TFldData *Field) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Field)
            return int(i);
    return -1;
}

// Takes ownership and puts the field in front of the others. The returned pointer stays valid
// while the list grows, since only the owning pointers move, and ends with the field's removal.
TFldData *TFldsList::Add(std::unique_ptr<TFldData> Field)
{
    if (!Field)
        return nullptr;
    Field->FOwnerList = this;
    FItems.push_back(std::move(Field));
    return FItems.back().get();
}

// Destroys the field, so pointers to it must not be used afterwards. A field that is not in the
// list is left alone, because Extract() then returns null.
void TFldsList::Remove(TFldData *Field) { Extract(Field).reset(); }

// Hands the field to the caller without destroying it. Its FOwnerList is left set, which lets
// BringToFront() and SendToBack() put it straight back without going through Add().
std::unique_ptr<TFldData> TFldsList::Extract(TFldData *Field)
{
    const int i = IndexOf(Field);
    if (i < 0)
        return nullptr;
    // The pointer is moved out before erase(), which would otherwise destroy the field along with
    // its entry.
    std::unique_ptr<TFldData> out = std::move(FItems[size_t(i)]);
    FItems.erase(FItems.begin() + i);
    return out;
}

// The end of the list is the front and its beginning the back. Fields that belong to another list
// are ignored.
void TFldsList::BringToFront(TFldData *Field)
{
    if (auto f = Extract(Field))
        FItems.push_back(std::move(f));
}

void TFldsList::SendToBack(TFldData *Field)
{
    if (auto f = Extract(Field))
        FItems.insert(FItems.begin(), std::move(f));
}

// The lowest bottom edge of the fields, in unzoomed pixels: fields at 5 with height 20 and at 10
// with height 30 give 40. An empty list gives 0.
int TFldsList::GetRowHeight() const
{
    int h = 0;
    for (const auto &f : FItems)
        h = std::max(h, f->Top() + f->Height());
    return h;
}

// Compares the tops of the boxes, not the drawn lines, whose position also depends on the
// alignment. Of several lines at the same height the first in the list wins; without a horizontal
// line the result is null.
TFldLine *TFldsList::TopMostHorzLine() const
{
    TFldLine *best = nullptr;
    for (const auto &f : FItems)
        if (auto *l = dynamic_cast<TFldLine *>(f.get()); l && l->LineType() == vrltHorizontal)
            if (!best || l->Top() < best->Top())
                best = l;
    return best;
}

// The nearest vertical line to the right of X. The comparison is strict, so a line exactly at X is
// passed over: with lines at 10, 50 and 90, an X of 50 finds the one at 90.
TFldLine *TFldsList::LeftMostVertLine(int X) const
{
    TFldLine *best = nullptr;
    for (const auto &f : FItems)
        if (auto *l = dynamic_cast<TFldLine *>(f.get()); l && l->LineType() == vrltVertical && l->Left() > X)
            if (!best || l->Left() < best->Left())
                best = l;
    return best;
}

// The counterpart to the left: the same lines and X = 50 give the one at 10. Null means that no
// vertical line starts before X.
TFldLine *TFldsList::RightMostVertLine(int X) const
{
    TFldLine *best = nullptr;
    for (const auto &f : FItems)
        if (auto *l = dynamic_cast<TFldLine *>(f.get()); l && l->LineType() == vrltVertical && l->Left() < X)
            if (!best || l->Left() > best->Left())
                best = l;
    return best;
}

} // namespace report
