/*
 * Draws report pages by turning millimetre layout positions into device pixels and painting them
 * with a QPainter. A render call first makes this renderer the report's engine, opens the
 * document, has the report draw each page copy, and closes the document even when a page throws.
 * Single fields pass through RenderField, which places them, tells the report before and after,
 * and keeps a failing field from ending the page. The canvas calls back to its renderer for
 * scaling, so DPI and zoom are applied there, and it holds the current pen position and font
 * colour between calls.
 */
#include "reportengine/Renderer.h"

#include "reportengine/ReportBase.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace report {

// Halves go away from zero: 62.5 becomes 63 and -62.5 becomes -63.
static int roundInt(double v) { return static_cast<int>(std::lround(v)); }

// One horizontal and one vertical alignment always come out. When several flags are set the first
// one tested wins, so centre beats right and single line beats word break; with none set the text
// goes left and top.
int TextFlagsToQt(int flags)
{
    int out = 0;
    if (flags & vrdtCenter)
        out |= Qt::AlignHCenter;
    else if (flags & vrdtRight)
        out |= Qt::AlignRight;
    else
        out |= Qt::AlignLeft;
    if (flags & vrdtVCenter)
        out |= Qt::AlignVCenter;
    else if (flags & vrdtBottom)
        out |= Qt::AlignBottom;
    else
        out |= Qt::AlignTop;
    if (flags & vrdtSingleLine)
        out |= Qt::TextSingleLine;
    else if (flags & vrdtWordBreak)
        out |= Qt::TextWordWrap;
    // Qt never treats "&" as a prefix in plain drawing, so "no prefix" needs no flag.
    return out | Qt::AlignAbsolute;
}

// Red sits in the low byte and blue in the third: 0xFF8000 gives red 0, green 128, blue 255.
// ColorToNumber packs in the same order, and alpha is not carried either way.
QColor ColorFromNumber(unsigned c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

unsigned ColorToNumber(const QColor &c)
{
    return unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16);
}

// A point is 1/72 inch, measured on the vertical DPI: 12 points at 96 DPI give 16 pixels at zoom
// 100 and 24 at zoom 150.
int TVR_Renderer::FontPoint_ToPix(double points) const
{
    return roundInt(points * GetDpiY() / 72.0 * GetZoomFactor() / 100.0);
}

// Scales a size given for 96 DPI and leaves zoom out, unlike the millimetre conversions: 10 at 600
// DPI is 62.5, rounded to 63.
int TVR_Renderer::ScaleByDPI(int n) const { return roundInt(double(n) * GetDpiX() / 96.0); }

int TVR_Renderer::Mm_ToPix_X(double mm) const { return roundInt(GetDpiX() * mm / 25.4 * GetZoomFactor() / 100.0); }

int TVR_Renderer::Mm_ToPix_y(double mm) const { return roundInt(GetDpiY() * mm / 25.4 * GetZoomFactor() / 100.0); }

// For lengths that belong to neither axis. With unequal resolutions the mean is used, so 25.4 mm
// on a 600 by 1200 DPI device becomes 900 pixels at zoom 100.
int TVR_Renderer::Mm_ToPix(double mm) const
{
    if (GetDpiX() == GetDpiY())
        return Mm_ToPix_X(mm);
    return roundInt((GetDpiX() + GetDpiY()) / 2.0 * mm / 25.4 * GetZoomFactor() / 100.0);
}

QPoint TVR_Renderer::Mm_ToPix(const TVR_Point &p) const { return QPoint(Mm_ToPix_X(p.x), Mm_ToPix_y(p.y)); }

QRect TVR_Renderer::Mm_ToPix(const TVR_Rect &r) const
{
    // QRect built from two corners includes the second one, hence the -1. From 0 to 25.4 mm at 96
    // DPI and zoom 100 this spans pixels 0 to 95, a width of 96, and two rectangles sharing an
    // edge do not overlap.
    return QRect(QPoint(Mm_ToPix_X(r.Left), Mm_ToPix_y(r.Top)), QPoint(Mm_ToPix_X(r.Right) - 1, Mm_ToPix_y(r.Bottom) - 1));
}

QRect TVR_Renderer::Mm_ToPix(double left, double top, double right, double bottom) const
{
    return Mm_ToPix(CoordinateToVrRect(left, top, right, bottom));
}

QList<int> TVR_Renderer::Mm_ToPix(const QList<double> &values) const
{
    QList<int> out;
    out.reserve(values.size());
    for (double v : values)
        out.append(Mm_ToPix(v));
    return out;
}

QPolygon TVR_Renderer::Mm_ToPix(const TVR_PointArray &points) const
{
    QPolygon out;
    out.reserve(points.size());
    for (const TVR_Point &p : points)
        out << Mm_ToPix(p);
    return out;
}

double TVR_Renderer::Pix_ToMm_X(double pixels) const { return pixels * 25.4 / GetDpiX(); }

double TVR_Renderer::Pix_ToMm_Y(double pixels) const { return std::round(pixels * 25.4 / GetDpiY()); }

TVR_Rect TVR_Renderer::Pix_ToMm(const QRect &r) const
{
    // Adds back the pixel that Mm_ToPix takes off the right and bottom edges, because QRect's
    // right() and bottom() name the last pixel inside.
    return {Pix_ToMm_X(r.left()), Pix_ToMm_Y(r.top()), Pix_ToMm_X(r.right() + 1), Pix_ToMm_Y(r.bottom() + 1)};
}

// Alignments 3 and 4 depend on the print direction: 3 is 0 in a left-to-right report and 1 in a
// right-to-left one, and 4 is the reverse. Other values pass through, and without a report the
// direction counts as left-to-right.
int TVR_Renderer::GetActualHAlignment(int alignment) const
{
    const bool rtl = FReport && FReport->GetPrintLang() == vrdRightToLeft;
    if (alignment == 3)
        return rtl ? 1 : 0;
    if (alignment == 4)
        return rtl ? 0 : 1;
    return alignment;
}

// Makes this renderer the report's engine if it is not already, and returns false when that cannot
// be done. RenderPage and RenderPages draw nothing in that case, and past this check they rely on
// FReport being set.
bool TVR_Renderer::IsReportReady()
{
    if (!FReport)
        return false;
    // This copy of the shared pointer keeps the previous engine alive until the function returns,
    // even after the report has let go of it.
    const std::shared_ptr<TVR_Renderer> current = FReport->GetRenderEngine();
    if (current.get() == this)
        return true;
    // The previous engine may be in the middle of a document; it is aborted while still attached,
    // before the report changes hands.
    if (current && current->GetRendering())
        current->AbortDoc();
    // The report holds its engine by shared pointer; a renderer not made shared cannot take it over.
    std::shared_ptr<TVR_Renderer> self = weak_from_this().lock();
    if (!self)
        return false;
    // The pointer is copied first so that the second call below does not depend on what detaching
    // does to FReport.
    TVReportBase *report = FReport;
    report->SetRenderEngine(nullptr);
    report->SetRenderEngine(self);
    return true;
}

bool TVR_Renderer::CanPrintField(TVR_Field *field) { return FReport && FReport->CanWeRenderField(field, this); }

double TVR_Renderer::DoRenderField(TVR_Field *field, const TVR_Rect &rect) { return field->RenderFieldAt(rect, this); }

// The state changes before the handler runs, so a handler already finds the renderer marked as
// rendering. EndDoc and AbortDoc clear the mark in the same order.
void TVR_Renderer::BeginDoc()
{
    FRendering = true;
    if (FReport && FReport->OnBeginDoc)
        FReport->OnBeginDoc(FReport, this);
}

void TVR_Renderer::EndDoc()
{
    FRendering = false;
    if (FReport && FReport->OnEndDoc)
        FReport->OnEndDoc(FReport, this);
}

void TVR_Renderer::AbortDoc()
{
    FRendering = false;
    if (FReport && FReport->OnAbortDoc)
        FReport->OnAbortDoc(FReport, this);
}

void TVR_Renderer::DoRenderPage(int page)
{
    if (!FReport)
        return;
    TVR_Page *p = FReport->Page();
    const TVR_Rect saved = p->GetMargins();
    // The destructor puts the margins back on every way out, including an exception from DrawPage,
    // so margins changed while one page is drawn do not carry over to the next page or copy.
    struct PutBack {
        TVR_Page *p;
        TVR_Rect m;
        ~PutBack() { p->SetMargins(m); }
    } putBack{p, saved};
    FReport->DrawPage(page);
}

bool TVR_Renderer::CanPrint() { return FReport && !FReport->CanNotPrint(); }

void TVR_Renderer::Render()
{
    if (FReport)
        RenderPages(1, FReport->GetPagesCount());
}

// Copies of a page come out together (1, 1, 2, 2), and only a repeatable report has more than one.
// FReport is used unchecked, so callers must have passed IsReportReady.
void TVR_Renderer::drawPageCopies(int page)
{
    const int copies = FReport->GetRepeatable() ? FReport->GetPaperCopies() : 1;
    for (int c = 0; c < copies; ++c)
        DoRenderPage(page);
}

void TVR_Renderer::RenderPage(int page)
{
    if (!IsReportReady())
        return;
    BeginDoc();
    try {
        drawPageCopies(page);
    } catch (...) {
        // Closes the document before the exception goes on, so that each BeginDoc is matched by an
        // EndDoc and FRendering does not stay set.
        EndDoc();
        throw;
    }
    EndDoc();
    // Reached only when the page was drawn without an exception; otherwise the former value stays.
    FLastPage = page;
}

// Both ends of the range are included. A range with last below first draws no page but still opens
// and closes the document.
void TVR_Renderer::RenderPages(int first, int last)
{
    if (!IsReportReady())
        return;
    BeginDoc();
    try {
        for (int page = first; page <= last; ++page)
            drawPageCopies(page);
    } catch (...) {
        EndDoc();
        throw;
    }
    EndDoc();
}

int TVR_Renderer::PageNo() const { return FReport ? FReport->GetPageNo() : -1; }

// Draws one field with its section's origin at x, y in millimetres and returns the height
// DoRenderField reports. The result is 0 when the field is null, may not print, or throws while
// drawing.
double TVR_Renderer::RenderField(TVR_Field *field, double x, double y)
{
    if (!field || !CanPrintField(field))
        return 0;
    TVR_Section *sec = field->ParentSec();
    const double secWidth = sec ? sec->GetWidth() : 0;
    double left = 0, right = 0;
    // Span works out the left and right edges from the section's width, which counts as 0 for a
    // field outside a section.
    field->Span(secWidth, left, right);
    left += x;
    right += x;
    double top = y + field->GetTop();
    double bottom = top + field->GetHeight();
    TVR_Canvas *canvas = GetRenderCanvas();
    // This notification comes before the page maps the coordinates, while the one after drawing
    // gets the mapped rectangle.
    FReport->OnFieldPrintNotify(field, canvas, left, right, top, bottom);
    if (TVR_Page *page = FReport->Page()) {
        left = page->MapX(left);
        right = page->MapX(right);
        top = page->MapY(top);
        bottom = page->MapY(bottom);
    }
    const TVR_Rect rect = VRect(left, top, right, bottom);
    double h = 0;
    try {
        h = DoRenderField(field, rect);
    } catch (...) {
        h = 0; // one field that fails to draw must not stop the page
    }
    // A field that drew nothing or failed has height 0 and is not announced as printed.
    if (h > 0)
        FReport->OnFieldPrintedNotify(field, canvas, rect.Left, rect.Top, rect.Right, rect.Bottom);
    return h;
}

// ---------------------------------------------------------------------------------------

TVR_Canvas *TVR_VlcCanvasRenderer::GetRenderCanvas()
{
    // Made on first request and then kept. While there is no painter the result is null and the
    // next call tries again; once made, the canvas goes on using the painter it was given, which
    // must outlive it.
    if (!FRenderCanvas)
        if (QPainter *painter = GetCanvasObject())
            FRenderCanvas = std::make_unique<TVR_PainterCanvas>(painter, this);
    return FRenderCanvas.get();
}

TVR_Canvas::TVR_Canvas(TVR_Renderer *engine) : FEngine(engine)
{
    Q_ASSERT_X(engine, "TVR_Canvas", "Render function cannot be nil");
}

TVR_Rect TVR_Canvas::Mm100_Rect(const TVR_Rect &r)
{
    // Hundredths of a millimetre with the vertical axis pointing up, so a top of 10 mm becomes
    // -1000.
    return {std::round(r.Left * 100), std::round(r.Top * -100), std::round(r.Right * 100), std::round(r.Bottom * -100)};
}

// Fits the picture into the box at its own proportions, enlarging or shrinking as needed. hAlign 1
// puts it right and 2 in the centre, vAlign 1 at the bottom and 2 in the middle; other values keep
// left and top.
void TVR_Canvas::Draw(const TVR_Rect &r, const QImage &picture, int vAlign, int hAlign)
{
    if (picture.isNull())
        return;
    const double nw = Pix2mm(picture.width());
    const double nh = Pix2mm(picture.height());
    const double bw = r.Right - r.Left;
    const double bh = r.Bottom - r.Top;
    if (nw == bw && nh == bh) {
        StretchDraw(r, picture);
        return;
    }
    // The larger ratio wins so that both sides fit. A 40 by 20 mm picture in a 20 by 20 mm box has
    // ratios 2 and 1, is divided by 2 to 20 by 10 mm, and with vAlign 2 starts 5 mm below the top.
    const double scale = std::max(nw / bw, nh / bh);
    const double w = nw / scale;
    const double h = nh / scale;
    double left = r.Left;
    double top = r.Top;
    if (hAlign == 1)
        left = r.Right - w;
    else if (hAlign == 2)
        left = r.Left + (bw - w) / 2;
    if (vAlign == 1)
        top = r.Bottom - h;
    else if (vAlign == 2)
        top = r.Top + (bh - h) / 2;
    StretchDraw({left, top, left + w, top + h}, picture);
}

// The region functions return paths in device pixels, not millimetres, ready for FillRgnExcluding.
QPainterPath TVR_Canvas::CreateRectRgn(const TVR_Rect &r) const
{
    QPainterPath path;
    path.addRect(QRectF(FEngine->Mm_ToPix(r)));
    return path;
}

QPainterPath TVR_Canvas::CreateEllipticRgn(const TVR_Rect &r) const
{
    QPainterPath path;
    path.addEllipse(QRectF(FEngine->Mm_ToPix(r)));
    return path;
}

QPainterPath TVR_Canvas::CreateRoundRectRgn(const TVR_Rect &r, double cornerW, double cornerH) const
{
    QPainterPath path;
    // Corner sizes are whole ellipse diameters in pixels while Qt wants radii, hence the halving:
    // 9 gives a radius of 4.5.
    path.addRoundedRect(QRectF(FEngine->Mm_ToPix(r)), std::round(cornerW) / 2, std::round(cornerH) / 2);
    return path;
}

QPainterPath TVR_Canvas::CreatePolygonRgn(const TVR_PointArray &points, Qt::FillRule mode) const
{
    QPainterPath path;
    path.addPolygon(QPolygonF(FEngine->Mm_ToPix(points)));
    path.closeSubpath();
    // A new QPainterPath fills by the odd-even rule, so a caller's winding mode has to be set
    // explicitly.
    path.setFillRule(mode);
    return path;
}

void TVR_Canvas::DrawBox(const TVR_Rect &r, const QColor &borderColor, Qt::PenStyle borderStyle, double borderWidth,
                         const QColor &fillColor, bool transparent, const QColor &shadowColor, double shadowWidth)
{
    TVR_Rect box = r;
    if (shadowWidth > 0) {
        // The shadow goes first so that the box covers all but the strip shifted right and down.
        // FillRect paints with the current brush, which is why the brush is set before it.
        const double s = TVR_Renderer::FontPoint_ToMm(shadowWidth);
        SetBrushStyle(Qt::SolidPattern);
        SetBrushColor(shadowColor);
        SetPenStyle(Qt::NoPen);
        FillRect({box.Left + s, box.Top + s, box.Right + s, box.Bottom + s});
    }
    if (borderWidth > 0) {
        // A positive width below 0.5 rounds to 0, which a Qt pen still draws as a line one pixel
        // wide.
        const int w = static_cast<int>(std::lround(borderWidth));
        // The width must be set before the style: SetPenStyle adjusts dashed pens according to the
        // width it finds.
        SetPenWidth(w);
        SetPenColor(borderColor);
        SetPenStyle(borderStyle);
        // Half the border is rounded to pixels and turned back into millimetres with the zoom
        // divided out. For width 3 at 96 DPI and zoom 100, 1.5 points make 2 pixels, about 0.53
        // mm, by which each side moves inwards.
        const double half = FEngine->FontPoint_ToPix(w * 0.5) * 25.4 / (FEngine->GetDpiX() * FEngine->GetZoomFactor() / 100.0);
        box = {box.Left + half, box.Top + half, box.Right - half, box.Bottom - half};
    } else {
        SetPenStyle(Qt::NoPen);
    }
    if (transparent) {
        SetBrushStyle(Qt::NoBrush);
    } else {
        SetBrushStyle(Qt::SolidPattern);
        SetBrushColor(fillColor);
    }
    Rectangle(box);
}

TVR_PainterCanvas::TVR_PainterCanvas(QPainter *painter, TVR_Renderer *engine) : TVR_Canvas(engine), FPainter(painter)
{
    Q_ASSERT_X(painter, "TVR_PainterCanvas", "Canvas object cannot be nil");
}

// There is one saved set, not a stack: a second call before RestoreDrawSettings overwrites the
// first. The pen position is not part of it.
void TVR_PainterCanvas::SaveDrawSettings()
{
    SavedPen = FPainter->pen();
    SaveFont = FPainter->font();
    SaveBrush = FPainter->brush();
    SaveFontColor = FFontColor;
}

void TVR_PainterCanvas::RestoreDrawSettings()
{
    FPainter->setPen(SavedPen);
    FPainter->setFont(SaveFont);
    FPainter->setBrush(SaveBrush);
    FFontColor = SaveFontColor;
}

void TVR_PainterCanvas::SetBrushStyle(Qt::BrushStyle s)
{
    // The painter's brush is read-only, so a copy is changed and set again. Style and colour each
    // survive a change of the other, so the two setters can be called in either order.
    QBrush b = FPainter->brush();
    b.setStyle(s);
    FPainter->setBrush(b);
}

void TVR_PainterCanvas::SetBrushColor(const QColor &c)
{
    QBrush b = FPainter->brush();
    b.setColor(c);
    FPainter->setBrush(b);
}

void TVR_PainterCanvas::SetFont(const QFont &f)
{
    FPainter->setFont(f);
    ApplyGeometricPen();
}

// Adjusts patterned pens wider than one pixel; solid, invisible and thin pens stay as they are.
void TVR_PainterCanvas::ApplyGeometricPen()
{
    QPen p = FPainter->pen();
    if (p.style() == Qt::SolidLine || p.style() == Qt::NoPen || p.width() <= 1)
        return;
    // Qt's default square caps lengthen each dash by the pen width and would eat into the gaps;
    // flat caps keep the pattern.
    p.setCapStyle(Qt::FlatCap);
    p.setBrush(QBrush(p.color(), Qt::SolidPattern));
    switch (p.style()) {
    case Qt::DashLine:
    case Qt::DotLine:
    case Qt::DashDotLine:
    case Qt::DashDotDotLine: break;
    default: p.setStyle(Qt::SolidLine); break;
    }
    FPainter->setPen(p);
}

QFont TVR_PainterCanvas::GetFont() const { return FPainter->font(); }

void TVR_PainterCanvas::SetPenColor(const QColor &c)
{
    QPen p = FPainter->pen();
    p.setColor(c);
    FPainter->setPen(p);
}

void TVR_PainterCanvas::SetPenWidth(int w)
{
    QPen p = FPainter->pen();
    // Pen widths follow the zoom: 3 at 150 percent is 4.5, rounded to 5.
    p.setWidth(static_cast<int>(std::lround(double(w) * FEngine->GetZoomFactor() / 100.0)));
    FPainter->setPen(p);
}

void TVR_PainterCanvas::SetPenStyle(Qt::PenStyle s)
{
    QPen p = FPainter->pen();
    p.setStyle(s);
    FPainter->setPen(p);
    ApplyGeometricPen();
}

// The position is kept in device pixels and shared with LineTo and PolyBezierTo, so joined
// segments meet on exactly the same pixel.
void TVR_PainterCanvas::MoveTo(double x, double y) { FPenPos = FEngine->Mm_ToPix(VPoint(x, y)); }

void TVR_PainterCanvas::LineTo(double x, double y)
{
    const QPoint to = FEngine->Mm_ToPix(VPoint(x, y));
    FPainter->drawLine(FPenPos, to);
    FPenPos = to;
}

void TVR_PainterCanvas::Rectangle(const TVR_Rect &r) { FPainter->drawRect(FEngine->Mm_ToPix(r)); }

void TVR_PainterCanvas::FillRect(const TVR_Rect &r) { FPainter->fillRect(FEngine->Mm_ToPix(r), FPainter->brush()); }

void TVR_PainterCanvas::Ellipse(const TVR_Rect &r) { FPainter->drawEllipse(FEngine->Mm_ToPix(r)); }

void TVR_PainterCanvas::Polygon(const TVR_PointArray &points)
{
    QPolygon poly;
    for (const TVR_Point &p : points)
        poly << FEngine->Mm_ToPix(p);
    FPainter->drawPolygon(poly);
}

// Lays out text as the design flags ask: alignment, single line or word wrap, right-to-left
// reading and an ellipsis at the end of text that does not fit. Arabic is shaped by Qt's
// text engine (HarfBuzz).
static void layoutDesignText(QPainter *painter, const QRect &box, const QString &text, int flags)
{
    QString shown = text;
    const bool rtl = flags & vrdtRtlReading;
    if (flags & vrdtEndEllipsis) {
        const QFontMetrics fm = painter->fontMetrics();
        // Text that does not wrap is cut by width alone; the box height plays no part here.
        if (flags & vrdtSingleLine || !(flags & vrdtWordBreak)) {
            shown = fm.elidedText(text, Qt::ElideRight, box.width());
        } else {
            // Wrapped text: keep the lines that fit and end the last with an ellipsis.
            const QRect need = fm.boundingRect(box, TextFlagsToQt(flags), text);
            if (need.height() > box.height()) {
                // Binary search for the longest beginning that fits in height together with the
                // ellipsis. It relies on height not shrinking as text grows. If nothing fits, lo
                // stays 0 and the ellipsis stands alone.
                int lo = 0, hi = static_cast<int>(text.size());
                while (lo < hi) {
                    // Rounding up keeps the loop moving: with lo 4 and hi 5 it tries 5, whereas
                    // rounding down would try 4 again and, when that fits, never end.
                    const int mid = (lo + hi + 1) / 2;
                    const QString candidate = text.left(mid) + QChar(0x2026);
                    if (fm.boundingRect(box, TextFlagsToQt(flags), candidate).height() <= box.height())
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                shown = text.left(lo) + QChar(0x2026);
            }
        }
    }
    const Qt::LayoutDirection saved = painter->layoutDirection();
    // The direction affects reading order only; TextFlagsToQt adds AlignAbsolute, so left stays
    // left in right-to-left text.
    painter->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QString drawn = shown;
    // An explicit mark fixes the paragraph direction for Qt's bidi algorithm.
    drawn.prepend(rtl ? QChar(0x200F) : QChar(0x200E));
    drawn.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    painter->drawText(box, TextFlagsToQt(flags), drawn);
    painter->setLayoutDirection(saved);
}

void TVR_PainterCanvas::DrawText(const QString &text, const TVR_Rect &r, int flags)
{
    FPainter->save();
    // Qt paints text with the pen, so the font colour takes its place until restore brings the
    // line pen back.
    FPainter->setPen(QPen(FFontColor));
    layoutDesignText(FPainter, FEngine->Mm_ToPix(r), text, flags);
    FPainter->restore();
}

void TVR_PainterCanvas::StretchDraw(const TVR_Rect &r, const QImage &picture)
{
    FPainter->drawImage(FEngine->Mm_ToPix(r), picture);
}

double TVR_PainterCanvas::TextWidth(const QString &text)
{
    return FEngine->Pix_ToMm_X(FPainter->fontMetrics().horizontalAdvance(text));
}

double TVR_PainterCanvas::TextHeight(const QString &text)
{
    return FEngine->Pix_ToMm_Y(FPainter->fontMetrics().boundingRect(text).height());
}

QPolygon TVR_PainterCanvas::toPix(const TVR_PointArray &points) const
{
    QPolygon poly;
    for (const TVR_Point &p : points)
        poly << FEngine->Mm_ToPix(p);
    return poly;
}

// x and y are already device pixels and the picture is not stretched, so DPI and zoom are not
// applied here. The former hint is put back so that other pictures keep their own setting.
void TVR_PainterCanvas::DrawPix(int x, int y, const QImage &picture)
{
    // The pictures of bar and QR codes are kept as they are: a PDF would store them as JPEGs,
    // whose blur around every bar and module is what a scanner then has to read.
    const bool lossless = FPainter->testRenderHint(QPainter::LosslessImageRendering);
    FPainter->setRenderHint(QPainter::LosslessImageRendering, true);
    FPainter->drawImage(QPoint(x, y), picture);
    FPainter->setRenderHint(QPainter::LosslessImageRendering, lossless);
}

void TVR_PainterCanvas::Draw(double x, double y, const QImage &picture)
{
    FPainter->drawImage(FEngine->Mm_ToPix(VPoint(x, y)), picture);
}

void TVR_PainterCanvas::FrameRect(const TVR_Rect &r)
{
    FPainter->save();
    FPainter->setBrush(Qt::NoBrush);
    FPainter->setPen(QPen(FPainter->brush().color()));
    FPainter->drawRect(FEngine->Mm_ToPix(r));
    FPainter->restore();
}

void TVR_PainterCanvas::Pie(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    const QRect box = FEngine->Mm_ToPix(VRect(x1, y1, x2, y2));
    const QPointF c = QRectF(box).center();
    const QPoint s = FEngine->Mm_ToPix(VPoint(x3, y3));
    const QPoint e = FEngine->Mm_ToPix(VPoint(x4, y4));
    // Device y grows downwards while Qt's angles run counter-clockwise from three o'clock, so the
    // vertical difference is taken the other way round.
    const double a1 = std::atan2(c.y() - s.y(), s.x() - c.x()) * 180 / M_PI;
    const double a2 = std::atan2(c.y() - e.y(), e.x() - c.x()) * 180 / M_PI;
    double span = a2 - a1;
    // A start at 90 degrees and an end at 0 give -90, which becomes 270. Equal radials give 0 and
    // so the full circle. Qt takes both angles in sixteenths of a degree.
    if (span <= 0)
        span += 360; // counter-clockwise from the start radial to the end radial
    FPainter->drawPie(box, static_cast<int>(std::lround(a1 * 16)), static_cast<int>(std::lround(span * 16)));
}

void TVR_PainterCanvas::Polyline(const TVR_PointArray &points) { FPainter->drawPolyline(toPix(points)); }

// Continues from the pen position, each curve using two control points and an end point. Leftover
// points that make no full triple are ignored.
void TVR_PainterCanvas::PolyBezierTo(const TVR_PointArray &points)
{
    const QPolygon p = toPix(points);
    if (p.size() < 3)
        return;
    QPainterPath path(FPenPos);
    int i = 0;
    for (; i + 2 < p.size(); i += 3)
        path.cubicTo(p.at(i), p.at(i + 1), p.at(i + 2));
    FPainter->drawPath(path);
    // The last point used, not the last one given: with 5 points the loop stops at i = 3 and the
    // pen lands on point 2. The size check above guarantees that i is at least 3.
    FPenPos = p.at(i - 1);
}

void TVR_PainterCanvas::FillRgnExcluding(const QPainterPath &region, const QPainterPath &excluded, const QColor &color)
{
    FPainter->save();
    FPainter->setPen(Qt::NoPen);
    FPainter->fillPath(region.subtracted(excluded), QBrush(color, Qt::SolidPattern));
    FPainter->restore();
}

// Here the first point is the start, so 4 points make one curve and 7 make two. The pen position
// is neither used nor moved.
void TVR_PainterCanvas::PolyBezier(const TVR_PointArray &points)
{
    const QPolygon p = toPix(points);
    if (p.size() < 4)
        return;
    QPainterPath path(p.at(0));
    for (int i = 1; i + 2 < p.size(); i += 3)
        path.cubicTo(p.at(i), p.at(i + 1), p.at(i + 2));
    FPainter->drawPath(path);
}

void TVR_PainterCanvas::RoundRect(const TVR_Rect &r, double cornerW, double cornerH)
{
    // The corner sizes are device pixels (full ellipse sizes, as the system call takes them).
    FPainter->drawRoundedRect(FEngine->Mm_ToPix(r), std::round(cornerW) / 2, std::round(cornerH) / 2);
}

void TVR_PainterCanvas::TextOut(double x, double y, const QString &text)
{
    const QPoint at = FEngine->Mm_ToPix(VPoint(x, y));
    FPainter->save();
    FPainter->setPen(QPen(FFontColor));
    // y names the top of the text but Qt draws from the baseline: at pixel 100 with an ascent of
    // 12 the baseline goes to 112.
    FPainter->drawText(QPoint(at.x(), at.y() + FPainter->fontMetrics().ascent()), text);
    FPainter->restore();
}

void TVR_PainterCanvas::TextRect(const TVR_Rect &r, double x, double y, const QString &text)
{
    FPainter->save();
    // Replaces any clip already set until restore; r only cuts the text off, while x and y alone
    // place it.
    FPainter->setClipRect(FEngine->Mm_ToPix(r));
    TextOut(x, y, text);
    FPainter->restore();
}

// Uses the painter's current font, so SetFont has to come first. Wrapped text can also fail on
// width, when a single word is wider than the box.
bool TVR_PainterCanvas::CanDrawText(const QString &text, const TVR_Rect &r, int flags)
{
    // Only measures: asking whether a text fits must never print it.
    const QRect box = FEngine->Mm_ToPix(r);
    QString measured = text;
    measured.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QRect used = FPainter->fontMetrics().boundingRect(box, TextFlagsToQt(flags & ~vrdtEndEllipsis), measured);
    return used.height() <= box.height() && used.width() <= box.width();
}

} // namespace report
