/*
 * Draws, saves and loads the kinds of field a report section can hold: lines, filled shapes with a
 * shadow, pictures, texts and system texts such as page numbers. A field reads and writes its
 * properties as name and value pairs, its base class first, and draws through the renderer's
 * canvas. Shapes, pictures and texts share one FieldRenderAt, which draws shadow, fill, content
 * and border in that order and leaves the outline and the content to the derived class. Texts and
 * pictures are asked from the report at print time, starting from what the design holds. The
 * functions at the end register the field classes and build fields for designs made in code.
 */
#include "reportengine/ReportFields.h"

#include "reportengine/PrintFonts.h"
#include "reportengine/ReportStorage.h"

#include <QBuffer>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace report {

// While this is true a shadowed shape gives up room inside its own box, so shape and shadow
// together keep to the field's bounds. When false the shape keeps its full box and the shadow
// falls outside it.
bool VRep_InnerFieldShadow = true;

// A number with no case here, the solid style's included, gives a solid line, so a line with an
// unexpected stored style still prints.
Qt::PenStyle PenStyleToQt(int style)
{
    switch (style) {
    case vrpsDash: return Qt::DashLine;
    case vrpsDot: return Qt::DotLine;
    case vrpsDashDot: return Qt::DashDotLine;
    case vrpsDashDotDot: return Qt::DashDotDotLine;
    case vrpsClear: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// As with pens, a number with no case gives a solid fill.
Qt::BrushStyle BrushStyleToQt(int style)
{
    switch (style) {
    case vrbsClear: return Qt::NoBrush;
    case vrbsHorizontal: return Qt::HorPattern;
    case vrbsVertical: return Qt::VerPattern;
    case vrbsFDiagonal: return Qt::FDiagPattern;
    case vrbsBDiagonal: return Qt::BDiagPattern;
    case vrbsCross: return Qt::CrossPattern;
    case vrbsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

namespace {

QString fieldNum(long long v) { return QString::number(v); }

// The number is read as 64 bits and then cut to 32, so a colour stored as a negative number keeps
// its bits: "-1" gives 0xFFFFFFFF. Empty or unreadable text gives the default.
unsigned colorDef(const QString &text, unsigned def)
{
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    return ok ? static_cast<unsigned>(v) : def;
}

// Answers null for a field outside a section, so a caller has to test the result before asking the
// report anything.
TVReportBase *reportOf(const TVR_Field *f) { return f->ParentSec() ? f->ParentSec()->Report() : nullptr; }

// The static record belongs to one C++ class T: it is made at the first call, and later calls
// answer the same address whatever they pass. Field types that share a C++ class therefore can't
// use this and go through systemClass instead.
template <class T> const TVR_FieldClass *makeClass(int type, bool db, const char *name)
{
    static const TVR_FieldClass cls{type, db, QString::fromLatin1(name), [](const TVR_FieldClass *c, TVR_Section *s) {
                                        return std::static_pointer_cast<TVR_Field>(std::make_shared<T>(c, s));
                                    }};
    return &cls;
}

} // namespace

// ---------------------------------------------------------------------------------------

bool TVR_FBaseLine::MirrorPrint() const
{
    // What counts is that the two directions differ, not that printing runs right to left: a
    // right-to-left design printed right to left stays as drawn.
    const TVReportBase *r = reportOf(this);
    return r && r->GetPrintLang() != r->GetDesignLang();
}

bool TVR_FBaseLine::PrintRightToLeft() const
{
    // Looks at the print direction alone. It decides the side a shadow falls on and whether
    // polygon points are mirrored.
    const TVReportBase *r = reportOf(this);
    return r && r->GetPrintLang() == vrdRightToLeft;
}

// The names written here must match those read in SetPropNamesAndValues, or a saved value comes
// back as its default. Derived classes append their pairs after these.
void TVR_FBaseLine::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_Field::GetPropNamesAndValues(list, storage);
    list.append({"BorderStyle", fieldNum(GetBorderStyle())});
    list.append({"BorderColor", fieldNum(FBorderColor)});
    list.append({"BorderWidth", fieldNum(GetBorderWidth())});
}

// A value that can't be read becomes the default given here; the field's present value is not
// kept.
void TVR_FBaseLine::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_Field::SetPropNamesAndValues(list, storage);
    FBorderStyle = StrToIntDef(PropValue(list, "BorderStyle"), 0);
    FBorderColor = colorDef(PropValue(list, "BorderColor"), 0);
    FBorderWidth = StrToIntDef(PropValue(list, "BorderWidth"), 1);
}

void TVR_FBaseLine::PrepareToDrawBorder(TVR_Renderer *renderer)
{
    TVR_Canvas *c = renderer->GetRenderCanvas();
    if (!c)
        return;
    c->SetPenColor(ColorFromNumber(FBorderColor));
    // Border widths are stored independent of the device, so they are scaled to its resolution
    // before they reach the pen.
    c->SetPenWidth(renderer->ScaleByDPI(GetBorderWidth()));
    c->SetPenStyle(PenStyleToQt(GetBorderStyle()));
    // The border is drawn after the content, so a brush left on here would paint over it.
    c->SetBrushStyle(Qt::NoBrush);
}

// ---------------------------------------------------------------------------------------

const TVR_FieldClass *TVR_FLine::Class() { return makeClass<TVR_FLine>(vrftLine, false, "TVR_FLine"); }

void TVR_FLine::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_FBaseLine::GetPropNamesAndValues(list, storage);
    list.append({"LineAlignment", fieldNum(FAlignment)});
    list.append({"LineType", fieldNum(FLineType)});
    list.append({"FromPoint", PointToStr(FFromPoint)});
    list.append({"ToPoint", PointToStr(FToPoint)});
}

void TVR_FLine::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_FBaseLine::SetPropNamesAndValues(list, storage);
    // Clamping keeps a number from a stored design within the enum before the cast; 9 becomes 6
    // and -1 becomes 0. The line type below is treated the same way.
    FAlignment = static_cast<TVR_LineAlignment>(std::clamp(StrToIntDef(PropValue(list, "LineAlignment"), 0), 0, 6));
    FLineType = static_cast<TVR_LineType>(std::clamp(StrToIntDef(PropValue(list, "LineType"), 0), 0, 2));
    FFromPoint = StrToPointDef(PropValue(list, "FromPoint"), {0, 0});
    FToPoint = StrToPointDef(PropValue(list, "ToPoint"), {0, 0});
    // A "diagonal" without width or height is a straight line drawn through the box's middle.
    if (FLineType == vrltDiagonal && GetWidth() == 0) {
        // Width is tested first, so a box with neither width nor height becomes a vertical line.
        // The small width keeps the box from staying empty.
        FLineType = vrltVertical;
        FAlignment = vrlaCenter;
        SetWidth(0.1);
    } else if (FLineType == vrltDiagonal && GetHeight() == 0) {
        FLineType = vrltHorizontal;
        FAlignment = vrlaMiddle;
        SetHeight(0.1);
    }
}

// Turns the box into two end points according to line type and alignment. The sides are sorted
// first, so a box given with swapped edges draws the same line.
double TVR_FLine::FieldRenderAt(const TVR_Rect &rect, TVR_Renderer *renderer)
{
    const double left = std::min(rect.Left, rect.Right), right = std::max(rect.Left, rect.Right);
    const double top = std::min(rect.Top, rect.Bottom), bottom = std::max(rect.Top, rect.Bottom);
    TVR_LineAlignment align = FAlignment;
    // Left and right change places in a mirrored print; centre, middle, top and bottom stay. For a
    // diagonal the swap reverses its slope, because right alignment means a line from the top
    // right corner.
    if (MirrorPrint()) {
        if (align == vrlaLeft)
            align = vrlaRight;
        else if (align == vrlaRight)
            align = vrlaLeft;
    }
    // The points start as the falling diagonal, and the straight types then flatten one axis. With
    // a box from (10, 5) to (30, 15), a horizontal line in the middle gets y = (5 + 15) / 2 = 10
    // and runs from (10, 10) to (30, 10); a centred vertical one runs from (20, 5) to (20, 15).
    TVR_Point a{left, top}, b{right, bottom};
    switch (FLineType) {
    case vrltHorizontal: {
        const double y = align == vrlaMiddle ? (top + bottom) / 2 : align == vrlaBottom ? bottom : top;
        a.y = b.y = y;
        break;
    }
    case vrltVertical: {
        const double x = align == vrlaCenter ? (left + right) / 2 : align == vrlaRight ? right : left;
        a.x = b.x = x;
        break;
    }
    default:
        if (align == vrlaRight) {
            a = {right, top};
            b = {left, bottom};
        }
        break;
    }
    PrepareToDrawBorder(renderer);
    if (TVR_Canvas *c = renderer->GetRenderCanvas()) {
        c->SetBrushStyle(Qt::NoBrush);
        c->MoveTo(a.x, a.y);
        c->LineTo(b.x, b.y);
    }
    // The height answered is that of the whole box, wherever the line lies in it.
    return rect.Bottom - rect.Top;
}

// ---------------------------------------------------------------------------------------

void TVR_FBaseShape::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_FBaseLine::GetPropNamesAndValues(list, storage);
    list.append({"FillColor", fieldNum(FFillColor)});
    list.append({"FillStyle", fieldNum(FFillStyle)});
    list.append({"Transparent", BooleanToStr(FTransparent)});
    list.append({"HasBorder", BooleanToStr(FHasBorder)});
}

void TVR_FBaseShape::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_FBaseLine::SetPropNamesAndValues(list, storage);
    FFillColor = colorDef(PropValue(list, "FillColor"), 0);
    FFillStyle = StrToIntDef(PropValue(list, "FillStyle"), 0);
    // Must follow the reading of FillStyle, because SetTransparent corrects that style to agree
    // with the flag. In the other order the raw stored number would undo the correction.
    SetTransparent(StrToBooleanDef(PropValue(list, "Transparent"), false));
    SetHasBorder(StrToBooleanDef(PropValue(list, "HasBorder"), false));
}

// Keeps the flag and the fill style in step. Transparent forces the clear style; opaque turns a
// clear style into solid but leaves a pattern alone. A pattern is lost once the field turns
// transparent: switching back gives solid.
void TVR_FBaseShape::SetTransparent(bool v)
{
    FTransparent = v;
    if (v || FFillStyle == vrbsClear)
        FFillStyle = v ? vrbsClear : vrbsSolid;
}

// Without a border the canvas keeps the pen it had.
void TVR_FBaseShape::PrepareToDrawBorder(TVR_Renderer *renderer)
{
    if (FHasBorder)
        TVR_FBaseLine::PrepareToDrawBorder(renderer);
}

void TVR_FBaseShape::PrepareToDrawBackground(TVR_Renderer *renderer)
{
    TVR_Canvas *c = renderer->GetRenderCanvas();
    if (!c)
        return;
    // The fill is drawn without an outline; the border gets its own pass later in FieldRenderAt.
    c->SetPenStyle(Qt::NoPen);
    if (FTransparent) {
        c->SetBrushStyle(Qt::NoBrush);
        return;
    }
    // An opaque field has to cover what lies beneath it, so a clear style left in FFillStyle is
    // painted solid here instead of becoming no brush.
    c->SetBrushStyle(FFillStyle == vrbsClear ? Qt::SolidPattern : BrushStyleToQt(FFillStyle));
    c->SetBrushColor(ColorFromNumber(FFillColor));
}

// ---------------------------------------------------------------------------------------

void TVR_FShapeWithShadow::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_FBaseShape::GetPropNamesAndValues(list, storage);
    list.append({"Shadow", fieldNum(FShadow ? 1 : 0)});
    list.append({"ShadowColor", fieldNum(FShadowColor)});
    list.append({"ShadowWidth", fieldNum(FShadowWidth)});
}

void TVR_FShapeWithShadow::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_FBaseShape::SetPropNamesAndValues(list, storage);
    SetShadow(StrToBooleanDef(PropValue(list, "Shadow"), false));
    FShadowColor = colorDef(PropValue(list, "ShadowColor"), 0);
    // Applied last, so the stored width settles whether the field has a shadow.
    SetShadowWidth(StrToIntDef(PropValue(list, "ShadowWidth"), 0));
}

// Switching on without a width takes 2 points, while a width already set is kept. Switching off
// clears the width, so flag and width agree either way.
void TVR_FShapeWithShadow::SetShadow(bool v)
{
    FShadow = v;
    if (!v || FShadowWidth <= 0)
        FShadowWidth = v ? 2 : 0;
}

// The flag follows the width: zero or less means no shadow.
void TVR_FShapeWithShadow::SetShadowWidth(int w)
{
    FShadowWidth = w;
    FShadow = w > 0;
}

// Shrinks r in place, and the caller goes on to draw fill, content and border in the smaller box.
// The shrinking comes before the canvas test, so the inner box is the same when there is nothing
// to draw on.
void TVR_FShapeWithShadow::DrawShadow(TVR_Rect &r, TVR_Renderer *renderer)
{
    const double d = renderer->FontPoint_ToMm(FShadowWidth);
    const bool rtl = PrintRightToLeft();
    // Room is taken at the bottom and on the side the shadow falls: right, or left in a
    // right-to-left print. If the shadow is 0.7 mm wide, a box from 10 to 50 becomes 10 to 49.3,
    // or 10.7 to 50 from right to left.
    if (VRep_InnerFieldShadow) {
        if (rtl)
            r.Left += d;
        else
            r.Right -= d;
        r.Bottom -= d;
    }
    TVR_Canvas *c = renderer->GetRenderCanvas();
    if (!c)
        return;
    // The shadow is the shape's outline moved by the shadow width and covered by the shape.
    // The move is the same width in device pixels that the shape gave up, so the shadow fills
    // that room at any resolution and zoom.
    const QPainterPath shape = FldCreateRegion(r, renderer);
    const int shift = renderer->FontPoint_ToPix(FShadowWidth);
    const QPainterPath shadow = shape.translated(rtl ? -shift : shift, shift);
    // The shape's own area is left out of the fill, so the shadow doesn't show through a
    // transparent field.
    c->FillRgnExcluding(shadow, shape, ColorFromNumber(FShadowColor));
}

// The order of the steps matters: the shadow settles the box the rest is drawn in, the fill must
// lie under the content, and the border goes over both. The height answered is that of the box as
// given, shadow included.
double TVR_FShapeWithShadow::FieldRenderAt(const TVR_Rect &rect, TVR_Renderer *renderer)
{
    TVR_Rect r = rect;
    if (FShadow && FShadowWidth > 0)
        DrawShadow(r, renderer);
    // Keeps the box left after the shadow took its room.
    FInnerRect = r;
    TVR_Canvas *c = renderer->GetRenderCanvas();
    if (!FTransparent) {
        PrepareToDrawBackground(renderer);
        FldDrawShape(r, renderer);
    }
    // A transparent field skips the fill step, so the brush of whatever was drawn before may still
    // be set; content must not be filled with it.
    if (c)
        c->SetBrushStyle(Qt::NoBrush);
    FldDrawContent(r, renderer);
    if (FHasBorder && GetBorderWidth() > 0) {
        PrepareToDrawBorder(renderer);
        FldDrawShape(r, renderer);
    }
    return rect.Bottom - rect.Top;
}

// ---------------------------------------------------------------------------------------

const TVR_FieldClass *TVR_FRect::Class() { return makeClass<TVR_FRect>(vrftRect, false, "TVR_FRect"); }

// Called once with a brush and no pen for the fill and once with a pen and no brush for the
// border, so an override must leave both as it finds them.
void TVR_FRect::FldDrawShape(const TVR_Rect &r, TVR_Renderer *renderer)
{
    if (TVR_Canvas *c = renderer->GetRenderCanvas())
        c->Rectangle(r);
}

// The outline as a path, needed for the shadow. It has to match FldDrawShape, or the shadow would
// not follow the shape's edge. Without a canvas it is empty.
QPainterPath TVR_FRect::FldCreateRegion(const TVR_Rect &r, TVR_Renderer *renderer)
{
    TVR_Canvas *c = renderer->GetRenderCanvas();
    return c ? c->CreateRectRgn(r) : QPainterPath();
}

const TVR_FieldClass *TVR_FRoundedRect::Class()
{
    return makeClass<TVR_FRoundedRect>(vrftRoundRect, false, "TVR_FRoundedRect");
}

void TVR_FRoundedRect::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_FShapeWithShadow::GetPropNamesAndValues(list, storage);
    list.append({"RoundWidth", FloatToStr(FRoundWidth)});
    list.append({"RoundHeight", FloatToStr(FRoundHeight)});
}

void TVR_FRoundedRect::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_FShapeWithShadow::SetPropNamesAndValues(list, storage);
    // Missing radii give 0, which means square corners.
    FRoundWidth = StrToFloatDef(PropValue(list, "RoundWidth"), 0);
    FRoundHeight = StrToFloatDef(PropValue(list, "RoundHeight"), 0);
}

// The corners are designed in millimetres; the canvas takes them in device pixels.
void TVR_FRoundedRect::FldDrawShape(const TVR_Rect &r, TVR_Renderer *renderer)
{
    if (TVR_Canvas *c = renderer->GetRenderCanvas())
        c->RoundRect(r, renderer->Mm_ToPix(FRoundWidth), renderer->Mm_ToPix(FRoundHeight));
}

// Uses the same radii in pixels as FldDrawShape, so the shadow follows the rounded corners.
QPainterPath TVR_FRoundedRect::FldCreateRegion(const TVR_Rect &r, TVR_Renderer *renderer)
{
    TVR_Canvas *c = renderer->GetRenderCanvas();
    return c ? c->CreateRoundRectRgn(r, renderer->Mm_ToPix(FRoundWidth), renderer->Mm_ToPix(FRoundHeight))
             : QPainterPath();
}

const TVR_FieldClass *TVR_FEllipse::Class() { return makeClass<TVR_FEllipse>(vrftEllipse, false, "TVR_FEllipse"); }

void TVR_FEllipse::FldDrawShape(const TVR_Rect &r, TVR_Renderer *renderer)
{
    if (TVR_Canvas *c = renderer->GetRenderCanvas())
        c->Ellipse(r);
}

QPainterPath TVR_FEllipse::FldCreateRegion(const TVR_Rect &r, TVR_Renderer *renderer)
{
    TVR_Canvas *c = renderer->GetRenderCanvas();
    return c ? c->CreateEllipticRgn(r) : QPainterPath();
}

TVR_FPolygon::TVR_FPolygon(const TVR_FieldClass *cls, TVR_Section *parent)
    : TVR_FShapeWithShadow(cls, parent), FPolygon{{0, 0}, {0, 0}, {0, 0}}
{
}

const TVR_FieldClass *TVR_FPolygon::Class() { return makeClass<TVR_FPolygon>(vrftPolygon, false, "TVR_FPolygon"); }

void TVR_FPolygon::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_FShapeWithShadow::GetPropNamesAndValues(list, storage);
    list.append({"Polygon", PointArrayToStr(FPolygon)});
}

void TVR_FPolygon::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_FShapeWithShadow::SetPropNamesAndValues(list, storage);
    FPolygon = StrToPointArray(PropValue(list, "Polygon"));
}

// Design points are relative to the field's top left corner. From right to left they are mirrored
// within the field's width: with a width of 40, x = 10 becomes 30 before origin.Left is added.
// Just the origin's left and top are used, so a box made smaller for a shadow moves the points at
// most and does not scale them.
TVR_PointArray TVR_FPolygon::PagePoints(const TVR_Rect &origin) const
{
    const bool rtl = PrintRightToLeft();
    TVR_PointArray out;
    out.reserve(FPolygon.size());
    for (const TVR_Point &p : FPolygon)
        out.append({(rtl ? GetWidth() - p.x : p.x) + origin.Left, p.y + origin.Top});
    return out;
}

void TVR_FPolygon::FldDrawShape(const TVR_Rect &r, TVR_Renderer *renderer)
{
    if (TVR_Canvas *c = renderer->GetRenderCanvas())
        c->Polygon(PagePoints(r));
}

QPainterPath TVR_FPolygon::FldCreateRegion(const TVR_Rect &r, TVR_Renderer *renderer)
{
    TVR_Canvas *c = renderer->GetRenderCanvas();
    // With winding fill the overlapping middle of an outline that crosses itself in one turning
    // direction, such as a five-pointed star, belongs to the region.
    return c ? c->CreatePolygonRgn(PagePoints(r), Qt::WindingFill) : QPainterPath();
}

// ---------------------------------------------------------------------------------------

TVR_FBitmap::TVR_FBitmap(const TVR_FieldClass *cls, TVR_Section *parent) : TVR_FRect(cls, parent)
{
    FHasBorder = false;
    FTransparent = true;
}

const TVR_FieldClass *TVR_FBitmap::Class() { return makeClass<TVR_FBitmap>(vrftBitmap, false, "TVR_FBitmap"); }

void TVR_FBitmap::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_FRect::GetPropNamesAndValues(list, storage);
    list.append({"Stretch", fieldNum(FStretch ? 1 : 0)});
    list.append({"HAlignment", fieldNum(FHAlignment)});
    list.append({"VAlignment", fieldNum(FVAlignment)});
    // The designed picture travels with the design as PNG bytes in Base64: no ";" and no
    // line break, so the line reads back as written; readers that do not know it skip it.
    QByteArray png;
    // A field without a picture writes an empty value, which reads back as no picture.
    if (!FBitmap.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        FBitmap.save(&buffer, "PNG");
    }
    list.append({"Picture", QString::fromLatin1(png.toBase64())});
}

void TVR_FBitmap::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_FRect::SetPropNamesAndValues(list, storage);
    SetStretch(StrToBooleanDef(PropValue(list, "Stretch"), false));
    // Five horizontal and three vertical alignments exist; other numbers go to the nearest end of
    // the range.
    FHAlignment = std::clamp(StrToIntDef(PropValue(list, "HAlignment"), 0), 0, 4);
    FVAlignment = std::clamp(StrToIntDef(PropValue(list, "VAlignment"), 0), 0, 2);
    const QByteArray png = QByteArray::fromBase64(PropValue(list, "Picture").toLatin1());
    // Bytes that are not a PNG also give a null image, and DrawBitmap skips that.
    FBitmap = png.isEmpty() ? QImage() : QImage::fromData(png, "PNG");
}

double TVR_FBitmap::FieldRenderAt(const TVR_Rect &rect, TVR_Renderer *renderer)
{
    SetTransparent(true); // a picture never gets a background fill
    return TVR_FRect::FieldRenderAt(rect, renderer);
}

// Asks the report for the picture at each print, by field code and row. The field's own image is
// handed over, so a designed picture is still there to draw when the report leaves it untouched.
void TVR_FBitmap::FldDrawContent(const TVR_Rect &r, TVR_Renderer *renderer)
{
    TVReportBase *report = reportOf(this);
    // Row -1 tells the report that the picture doesn't belong to a data row.
    const int row = ClassIsDbField() && ParentSec() ? ParentSec()->GetCurrentRow() : -1;
    if (report)
        report->ReportReadBitmapField(row, GetFieldCode(), FBitmap, renderer->GetRenderCanvas());
    if (!FBitmap.isNull())
        DrawBitmap(r, renderer);
}

// A stretched picture fills the box, so the alignments count just for one that isn't stretched.
// The renderer turns the stored horizontal alignment into the one that holds for this print.
void TVR_FBitmap::DrawBitmap(const TVR_Rect &r, TVR_Renderer *renderer)
{
    TVR_Canvas *c = renderer->GetRenderCanvas();
    if (!c || FBitmap.isNull() || FBitmap.width() * FBitmap.height() == 0)
        return;
    if (FStretch)
        c->StretchDraw(r, FBitmap);
    else
        c->Draw(r, FBitmap, FVAlignment, renderer->GetActualHAlignment(FHAlignment));
}

const TVR_FieldClass *TVR_FDbBitmap::Class() { return makeClass<TVR_FDbBitmap>(vrftDbBitmap, true, "TVR_FDbBitmap"); }

// ---------------------------------------------------------------------------------------

void AssignFont(const TVR_Font &src, TVR_Font &dst)
{
    // The colour is left out on purpose of this copy: dst keeps its own. SetFont and the section's
    // default font therefore don't change a field's text colour.
    dst.Name = src.Name;
    dst.Size = src.Size;
    dst.Style = src.Style;
}

QFont FontToQFont(const TVR_Font &f)
{
    QFont font = PrintFont(f.Name);
    // Qt needs a point size above zero, so zero or less becomes 8.
    font.setPointSizeF(f.Size > 0 ? f.Size : 8);
    // The style is a set of bits: 1 bold, 2 italic, 4 underline, 8 strike-out. Style 5 is bold and
    // underlined.
    font.setBold(f.Style & 1);
    font.setItalic(f.Style & 2);
    font.setUnderline(f.Style & 4);
    font.setStrikeOut(f.Style & 8);
    return font;
}

TVR_FCustomText::TVR_FCustomText(const TVR_FieldClass *cls, TVR_Section *parent) : TVR_FRect(cls, parent)
{
    FHasBorder = false;
    FTransparent = true;
    // Starts with the section's default name, size and style, which a design without a font name
    // relies on later.
    if (parent)
        AssignFont(parent->GetDefFont(), FFont);
}

void TVR_FCustomText::SetFont(const TVR_Font &f) { AssignFont(f, FFont); }

int TVR_FCustomText::CurrentRow() const
{
    // The section's row applies to data fields; the others answer -1.
    return ClassIsDbField() && ParentSec() ? ParentSec()->GetCurrentRow() : -1;
}

// A design of the first format has no version; its text fields keep their font in one line.
static bool versionLessLoad(const TVR_Storage *storage)
{
    // A property list applied without a storage counts as the current format and uses the separate
    // font names.
    return storage && storage->IsLoading() && storage->FileVersion().isEmpty();
}

void TVR_FCustomText::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_FRect::GetPropNamesAndValues(list, storage);
    // Added just while a version-less design is being loaded, so that its one-line font is among
    // the known names; saving doesn't write it.
    if (versionLessLoad(storage))
        list.append({"Font", QString()});
    list.append({"FontName", FFont.Name});
    list.append({"FontSize", FloatToStr(FFont.Size)});
    list.append({"FontStyle", fieldNum(FontStyleToInt(FFont.Style))});
    list.append({"FontColor", fieldNum(FFont.Color)});
    list.append({"BiDiMode", fieldNum(FBiDiMode)});
    list.append({"HAlignment", fieldNum(FHAlignment)});
    list.append({"VAlignment", fieldNum(FVAlignment)});
    list.append({"Text", FOrgText});
}

void TVR_FCustomText::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_FRect::SetPropNamesAndValues(list, storage);
    FBiDiMode = static_cast<TVR_BiDiMode>(std::clamp(StrToIntDef(PropValue(list, "BiDiMode"), 0), 0, 2));
    FHAlignment = std::clamp(StrToIntDef(PropValue(list, "HAlignment"), 0), 0, 4);
    FVAlignment = std::clamp(StrToIntDef(PropValue(list, "VAlignment"), 0), 0, 2);
    FOrgText = PropValue(list, "Text");
    // The early return matters: such a design has no separate font values, and reading on would
    // replace the size, style and colour just taken from the line with defaults.
    if (versionLessLoad(storage)) {
        storage->StringToFont(PropValue(list, "Font"), FFont);
        return;
    }
    const QString name = PropValue(list, "FontName");
    // An empty name keeps the font the field already has, usually the section's.
    if (!name.isEmpty())
        FFont.Name = name;
    FFont.Size = StrToFloatDef(PropValue(list, "FontSize"), 8);
    FFont.Style = IntToFontStyle(StrToIntDef(PropValue(list, "FontStyle"), 0));
    FFont.Color = colorDef(PropValue(list, "FontColor"), 0);
}

// The report receives the designed text and may replace it; without a report, or when the report
// leaves it alone, the designed text prints.
QString TVR_FCustomText::Rep_ReadText()
{
    QString text = FOrgText;
    if (TVReportBase *report = reportOf(this))
        report->ReportReadTextField(CurrentRow(), GetFieldCode(), text);
    return text;
}

QString TVR_FCustomText::GetFormatedText() { return Rep_ReadText(); }

void TVR_FCustomText::UseFldTextAttributes(TVR_Renderer *renderer)
{
    TVR_Canvas *c = renderer->GetRenderCanvas();
    if (!c)
        return;
    TVR_Font f = FFont;
    // Works on a copy, so FFont keeps its designed size. The scaled size is cut to whole points: 9
    // points at 150 percent is 13.5 and prints as 13.
    f.Size = std::trunc(renderer->GetZoomFactor() * f.Size / 100);
    c->SetFont(FontToQFont(f));
    // Set apart from the font, because a QFont carries no colour.
    c->SetFontColor(ColorFromNumber(FFont.Color));
}

// Translates alignment and reading direction into drawing flags. Left and top add no flag, so they
// are what remains when nothing else applies.
int TVR_FCustomText::GetTextRenderFlags(const QString &, TVR_Renderer *renderer, const TVR_Rect &)
{
    int flags = vrdtNoPrefix;
    switch (renderer->GetActualHAlignment(FHAlignment)) {
    case vrtaRight: flags |= vrdtRight; break;
    case vrtaCenter: flags |= vrdtCenter; break;
    default: break;
    }
    if (FVAlignment == vrtaBottom)
        flags |= vrdtBottom;
    else if (FVAlignment == vrtaMiddle)
        flags |= vrdtVCenter;
    const TVReportBase *report = reportOf(this);
    const bool printRtl = report && report->GetPrintLang() == vrdRightToLeft;
    // Right-to-left reading is used when the field demands it, or when it follows the print and
    // the print runs that way. A left-to-right field keeps its direction in a right-to-left print.
    FR2L = (FBiDiMode == vrbdBiDi && printRtl) || FBiDiMode == vrbdRightToLeft;
    if (FR2L)
        flags |= vrdtRtlReading;
    return flags;
}

void TVR_FCustomText::FldDrawContent(const TVR_Rect &r, TVR_Renderer *renderer)
{
    const QString text = GetFormatedText();
    TVR_Canvas *c = renderer->GetRenderCanvas();
    if (text.isEmpty() || !c)
        return;
    // The field's font is taken before the flags, so that the fit question measures with it.
    UseFldTextAttributes(renderer);
    const int flags = GetTextRenderFlags(text, renderer, r);
    c->DrawText(text, r, flags);
}

// ---------------------------------------------------------------------------------------

TVR_FText::TVR_FText(const TVR_FieldClass *cls, TVR_Section *parent) : TVR_FCustomText(cls, parent)
{
    // The white solid fill stays unseen while the base constructor's transparency holds; it takes
    // effect once the field is made opaque.
    FBorderStyle = vrpsClear;
    FFillStyle = vrbsSolid;
    FFillColor = 0xFFFFFF;
    FShadow = false;
}

const TVR_FieldClass *TVR_FText::Class() { return makeClass<TVR_FText>(vrftText, false, "TVR_FText"); }

void TVR_FText::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_FCustomText::GetPropNamesAndValues(list, storage);
    list.append({"MultiLine", BooleanToStr(FMultiLine)});
    list.append({"CanExpand", BooleanToStr(FCanExpand)});
    list.append({"WordWrap", BooleanToStr(FWordWrap)});
    // FUseNewLine is stored under a different name, TreatNewLine. That name is part of the stored
    // design and has to stay for existing designs to load.
    list.append({"TreatNewLine", BooleanToStr(FUseNewLine)});
    list.append({"TextFmtType", fieldNum(FTextFmtType)});
}

void TVR_FText::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_FCustomText::SetPropNamesAndValues(list, storage);
    FMultiLine = StrToBooleanDef(PropValue(list, "MultiLine"), false);
    FCanExpand = StrToBooleanDef(PropValue(list, "CanExpand"), false);
    FWordWrap = StrToBooleanDef(PropValue(list, "WordWrap"), false);
    FUseNewLine = StrToBooleanDef(PropValue(list, "TreatNewLine"), false);
    FTextFmtType = StrToIntDef(PropValue(list, "TextFmtType"), 0);
}

QString TVR_FText::Rep_ReadText()
{
    QString text = TVR_FCustomText::Rep_ReadText();
    // The format function is fetched at the first read and then kept, so the report isn't asked
    // again for each row. Type 0 means no formatting. It is applied after the report has had its
    // say about the text.
    if (!FTextFmtFunc && FTextFmtType > 0)
        if (TVReportBase *report = reportOf(this))
            report->ReportReadTextFmtFunc(FTextFmtType, FTextFmtFunc);
    if (FTextFmtFunc)
        text = FTextFmtFunc(text);
    return text;
}

QString TVR_FText::GetFormatedText()
{
    QString text = Rep_ReadText();
    // Replaces the two typed characters \n, not a real line feed, by a line break. A field that
    // isn't multi-line prints them as they are.
    if (FMultiLine)
        text.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
    return text;
}

// Word wrap counts for multi-line fields alone, since a single line has nothing to break.
int TVR_FText::GetTextRenderFlags(const QString &text, TVR_Renderer *renderer, const TVR_Rect &r)
{
    int flags = TVR_FCustomText::GetTextRenderFlags(text, renderer, r);
    if (!FMultiLine)
        flags |= vrdtSingleLine;
    else if (FWordWrap)
        flags |= vrdtWordBreak;
    // The box doesn't grow here: a field with this option ends in an ellipsis when its text
    // doesn't fit. The canvas measures with the flags gathered so far, so this has to stay last,
    // and with the font that FldDrawContent set beforehand.
    if (FCanExpand)
        if (TVR_Canvas *c = renderer->GetRenderCanvas(); c && !c->CanDrawText(text, r, flags))
            flags |= vrdtEndEllipsis;
    return flags;
}

// Switches options on from marks in the designed text. \ex is tested first because it includes
// what \n switches on. Without a mark the options stay as they were, and the marks themselves
// remain in the text.
void TVR_FText::CheckSpecialText()
{
    if (FOrgText.contains(QLatin1String("\\ex"))) {
        FMultiLine = FWordWrap = FCanExpand = true;
    } else if (FOrgText.contains(QLatin1String("\\n"))) {
        FMultiLine = FWordWrap = true;
    }
}

const TVR_FieldClass *TVR_FDbText::Class() { return makeClass<TVR_FDbText>(vrftDbText, true, "TVR_FDbText"); }

// ---------------------------------------------------------------------------------------

QString HexDelimiterToText(const QString &value)
{
    // Lets a design name delimiters by character code, two hex digits each: "0x5B5B" gives "[[".
    // Text without the 0x prefix is taken literally. A pair that isn't hex gives character 0, and
    // a single digit at the end is read by itself.
    if (!value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return value;
    QString out;
    for (qsizetype i = 2; i < value.size(); i += 2) {
        bool ok = false;
        const int code = value.mid(i, 2).toInt(&ok, 16);
        out += QChar(ok ? code : 0);
    }
    return out;
}

TVR_FMultiValueText::TVR_FMultiValueText(const TVR_FieldClass *cls, TVR_Section *parent) : TVR_FText(cls, parent)
{
    // Holds for fields made in code; loading a design sets these options from its stored values.
    FUseNewLine = FMultiLine = FWordWrap = true;
}

const TVR_FieldClass *TVR_FMultiValueText::Class()
{
    return makeClass<TVR_FMultiValueText>(vrftMultiValue, false, "TVR_FMultiValueText");
}

void TVR_FMultiValueText::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_FText::GetPropNamesAndValues(list, storage);
    list.append({"FieldStart", FFldStart});
    list.append({"FieldEnd", FFldEnd});
}

void TVR_FMultiValueText::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_FText::SetPropNamesAndValues(list, storage);
    FFldStart = HexDelimiterToText(PropValue(list, "FieldStart"));
    FFldEnd = HexDelimiterToText(PropValue(list, "FieldEnd"));
}

// Replaces field codes written between the delimiters by the report's texts. With "[" and "]",
// "No. [12] of [15]" asks the report for codes 12 and 15 and puts the answers in their places.
// Without a start delimiter the text isn't searched.
QString TVR_FMultiValueText::GetFormatedText()
{
    QString rest = Rep_ReadText();
    QString result;
    TVReportBase *report = reportOf(this);
    const int row = CurrentRow();
    if (!FFldStart.isEmpty()) {
        for (qsizetype at = rest.indexOf(FFldStart); at >= 0; at = rest.indexOf(FFldStart)) {
            result += rest.left(at);
            rest = rest.mid(at + FFldStart.size());
            const qsizetype end = FFldEnd.isEmpty() ? -1 : rest.indexOf(FFldEnd);
            if (end < 0)
                break; // the rest is printed as it stands
            bool ok = false;
            // Something other than a number between the delimiters is asked for as code 0.
            const int code = rest.left(end).trimmed().toInt(&ok);
            rest = rest.mid(end + FFldEnd.size());
            QString value;
            if (report)
                report->ReportReadTextField(row, ok ? code : 0, value);
            // The value goes to the result and not back into rest, so delimiters inside a value
            // aren't expanded again. As rest gets shorter with each pass, the loop ends.
            result += value;
        }
    }
    result += rest;
    if (FUseNewLine) {
        // The longest mark goes first. Were \n or \r replaced before it, a typed \r\n would turn
        // into two line breaks. This runs after the values are in, so marks inside them are
        // converted too.
        result.replace(QLatin1String("\\r\\n"), QLatin1String("\r\n"));
        result.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
        result.replace(QLatin1String("\\r"), QLatin1String("\r\n"));
    }
    return result;
}

const TVR_FieldClass *TVR_FDbMultiValueText::Class()
{
    return makeClass<TVR_FDbMultiValueText>(vrftDbMultiValue, true, "TVR_FDbMultiValueText");
}

// ---------------------------------------------------------------------------------------

TVR_FSystem::TVR_FSystem(const TVR_FieldClass *cls, TVR_Section *parent, const QString &format)
    : TVR_FCustomText(cls, parent), FTextFormat(format)
{
}

void TVR_FSystem::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TVR_FCustomText::GetPropNamesAndValues(list, storage);
    list.append({"TextFormat", FTextFormat});
}

void TVR_FSystem::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TVR_FCustomText::SetPropNamesAndValues(list, storage);
    // Replaces the default format the constructor was given.
    FTextFormat = PropValue(list, "TextFormat");
}

// The designed text isn't used: the report fills the text, and receives the field itself so that
// it can tell which system value is wanted. Without a report the text to format is empty.
QString TVR_FSystem::GetFormatedText()
{
    QString text;
    if (TVReportBase *report = reportOf(this))
        report->ReportReadSystemField(this, FTextFormat, text);
    return FormatSystemText(text);
}

int TVR_FSystem::GetTextRenderFlags(const QString &text, TVR_Renderer *renderer, const TVR_Rect &r)
{
    return TVR_FCustomText::GetTextRenderFlags(text, renderer, r) | vrdtSingleLine;
}

namespace {
const TVR_FieldClass *systemClass(int type, const char *name, QString (*format)())
{
    // One record per type; the factory gives each new field its default format.
    static QList<TVR_FieldClass *> made;
    // The system types share the class TVR_FSystem and differ by type number and default format,
    // so the records are looked up by number. They aren't freed, which keeps pointers to them
    // valid for the whole run.
    for (TVR_FieldClass *c : made)
        if (c->fieldType == type)
            return c;
    auto *cls = new TVR_FieldClass{type, false, QString::fromLatin1(name),
                                   [format](const TVR_FieldClass *c, TVR_Section *s) {
                                       // The format function runs for each new field, so date and
                                       // time follow the system's settings at that moment.
                                       return std::static_pointer_cast<TVR_Field>(
                                           std::make_shared<TVR_FSystem>(c, s, format()));
                                   }};
    made.append(cls);
    return cls;
}
QString shortDate() { return QLocale::system().dateFormat(QLocale::ShortFormat); }
QString shortTime() { return QLocale::system().timeFormat(QLocale::ShortFormat); }
QString oneNumber() { return QStringLiteral("%d"); }
QString pageOfTotal() { return QStringLiteral("(%d / %d)"); }
} // namespace

const TVR_FieldClass *TVR_FPrintDate::Class() { return systemClass(vrftPrintDate, "TVR_FPrintDate", shortDate); }
const TVR_FieldClass *TVR_FPrintTime::Class() { return systemClass(vrftPrintTime, "TVR_FPrintTime", shortTime); }
const TVR_FieldClass *TVR_FPageNo::Class() { return systemClass(vrftPageNo, "TVR_FPageNo", oneNumber); }
const TVR_FieldClass *TVR_FTotalPages::Class() { return systemClass(vrftTotalPages, "TVR_FTotalPages", oneNumber); }
const TVR_FieldClass *TVR_FPageOfTotal::Class()
{
    return systemClass(vrftPageOfTotal, "TVR_FPageOfTotal", pageOfTotal);
}
const TVR_FieldClass *TVR_FRowNo::Class() { return systemClass(vrftRowNo, "TVR_FRowNo", oneNumber); }

// ---------------------------------------------------------------------------------------

QList<const TVR_FieldClass *> BuiltinFieldClasses()
{
    // A new field class has to be listed here, or FillBuiltinFieldsArray won't register it.
    return {TVR_FLine::Class(),          TVR_FRect::Class(),         TVR_FRoundedRect::Class(),
            TVR_FBitmap::Class(),        TVR_FPolygon::Class(),      TVR_FEllipse::Class(),
            TVR_FDbText::Class(),        TVR_FText::Class(),         TVR_FPrintDate::Class(),
            TVR_FPrintTime::Class(),     TVR_FPageNo::Class(),       TVR_FTotalPages::Class(),
            TVR_FPageOfTotal::Class(),   TVR_FDbBitmap::Class(),     TVR_FMultiValueText::Class(),
            TVR_FDbMultiValueText::Class(), TVR_FRowNo::Class()};
}

void FillBuiltinFieldsArray() { FieldTypeRegistrar().RegisterClasses(BuiltinFieldClasses()); }

// ---------------------------------------------------------------------------------------

namespace {
// Answers null without a section, when the section makes no field, and when the field isn't a T,
// so the builders below need one test.
template <class T> std::shared_ptr<T> addTyped(TVR_Section *sec, const TVR_FieldClass *cls)
{
    if (!sec)
        return nullptr;
    return std::dynamic_pointer_cast<T>(sec->AddField(cls));
}
} // namespace

// Builds a line and derives its type from the box, which works when one side equals the line
// width. Use VrCreateLineV or VrCreateLineH where the direction must not depend on the sizes.
std::shared_ptr<TVR_FLine> VrCreateLine(TVR_Section *DataSec, int lWidth, int lStyle, double l, double t, double w,
                                        double h, unsigned lColor, TVR_HorizAlign Algn)
{
    auto f = addTyped<TVR_FLine>(DataSec, TVR_FLine::Class());
    if (!f)
        return f;
    f->AssignBounds(l, t, w, h);
    f->SetBorderStyle(lStyle);
    f->SetBorderColor(lColor);
    f->SetBorderWidth(lWidth);
    f->SetHorizAlign(Algn);
    // Puts a vertical line at the left edge, a horizontal one at the top and starts a diagonal at
    // the top left.
    f->SetAlignment(vrlaLeft);
    // With line width 1, a box 1 wide and 20 high is vertical, 50 wide and 1 high is horizontal,
    // and 50 by 20 is diagonal. Width is compared first, so a 1 by 1 box is vertical. The
    // comparison is exact: 1.01 doesn't match 1.
    f->SetLineType(lWidth == w ? vrltVertical : lWidth == h ? vrltHorizontal : vrltDiagonal);
    return f;
}

// Overrides the derived type, so the line is vertical whatever the box measures.
std::shared_ptr<TVR_FLine> VrCreateLineV(TVR_Section *DataSec, int lWidth, int lStyle, double l, double t, double w,
                                         double h, unsigned lColor, TVR_HorizAlign Algn)
{
    auto f = VrCreateLine(DataSec, lWidth, lStyle, l, t, w, h, lColor, Algn);
    if (f)
        f->SetLineType(vrltVertical);
    return f;
}

std::shared_ptr<TVR_FLine> VrCreateLineH(TVR_Section *DataSec, int lWidth, int lStyle, double l, double t, double w,
                                         double h, unsigned lColor, TVR_HorizAlign Algn)
{
    auto f = VrCreateLine(DataSec, lWidth, lStyle, l, t, w, h, lColor, Algn);
    if (f)
        f->SetLineType(vrltHorizontal);
    return f;
}

std::shared_ptr<TVR_FRect> VrCreateRect(TVR_Section *DataSec, int lWidth, int lStyle, double l, double t, double w,
                                        double h, unsigned lColor, int Fill, TVR_HorizAlign Algn)
{
    auto f = addTyped<TVR_FRect>(DataSec, TVR_FRect::Class());
    if (!f)
        return f;
    f->AssignBounds(l, t, w, h);
    f->SetBorderStyle(lStyle);
    f->SetBorderColor(lColor);
    f->SetBorderWidth(lWidth);
    // A clear style or a width of zero means no border, so the drawing skips that pass altogether.
    f->SetHasBorder(lStyle != vrpsClear && lWidth > 0);
    f->SetFillStyle(Fill);
    f->SetHorizAlign(Algn);
    return f;
}

std::shared_ptr<TVR_FText> VrCreateText(TVR_Section *DataSec, int FCode, const QString &Txt, double l, double t,
                                        double w, double h, int Al, int val, TVR_HorizAlign Algn)
{
    auto f = addTyped<TVR_FText>(DataSec, TVR_FText::Class());
    if (!f)
        return f;
    f->AssignBounds(l, t, w, h);
    f->SetFieldCode(FCode);
    f->SetOrgText(Txt);
    f->SetHAlignment(Al);
    f->SetVAlignment(val);
    f->SetFont(DataSec->GetDefFont());
    f->SetHorizAlign(Algn);
    // Takes the place of the constructor's clear style, but shows up just when a border is
    // switched on as well.
    f->SetBorderStyle(vrpsSolid);
    // Lets the reading direction follow the direction of the print.
    f->SetBiDiMode(vrbdBiDi);
    return f;
}

// Like VrCreateText but for a data field, whose text is asked for the section's current row. It
// has no designed text, and its border style and reading direction stay as constructed.
std::shared_ptr<TVR_FText> VrCreateData(TVR_Section *DataSec, int FCode, int Al, double l, double t, double w,
                                        double h, int val, TVR_HorizAlign Algn)
{
    auto f = addTyped<TVR_FText>(DataSec, TVR_FDbText::Class());
    if (!f)
        return f;
    f->AssignBounds(l, t, w, h);
    f->SetFieldCode(FCode);
    f->SetHAlignment(Al);
    f->SetVAlignment(val);
    f->SetFont(DataSec->GetDefFont());
    f->SetHorizAlign(Algn);
    return f;
}

std::shared_ptr<TVR_Field> VrCreateField(TVR_Section *DataSec, int FType, int Al, double l, double t, double w,
                                         double h, int val, TVR_HorizAlign Algn)
{
    if (!DataSec)
        return nullptr;
    std::shared_ptr<TVR_Field> f = DataSec->AddField(FType);
    if (!f)
        return f;
    f->AssignBounds(l, t, w, h);
    f->SetHorizAlign(Algn);
    // Alignments and font go to TVR_FText and its descendants. System fields such as the page
    // number derive from TVR_FCustomText, so Al and val have no effect on them and their font is
    // the one taken at construction.
    if (auto *text = dynamic_cast<TVR_FText *>(f.get())) {
        text->SetHAlignment(Al);
        text->SetVAlignment(val);
        text->SetFont(DataSec->GetDefFont());
    }
    return f;
}

// The field starts without an image; FCode is what the report is asked for when it prints.
std::shared_ptr<TVR_FBitmap> VrCreateBitmap(TVR_Section *DataSec, int FCode, bool Stretch, double l, double t,
                                            double w, double h, bool HasBorder)
{
    auto f = addTyped<TVR_FBitmap>(DataSec, TVR_FBitmap::Class());
    if (!f)
        return f;
    f->AssignBounds(l, t, w, h);
    f->SetFieldCode(FCode);
    f->SetStretch(Stretch);
    f->SetHasBorder(HasBorder);
    return f;
}

} // namespace report
