#pragma once

// Renderers draw a report's pages on some device; the canvas is the drawing surface a canvas
// renderer hands to its fields. Every position a canvas takes is in millimetres on the page.

#include "reportengine/ReportUnits.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QBrush>
#include <QPainterPath>
#include <QPolygon>

#include <memory>

class QPainter;

namespace report {

class TVReportBase;
class TVR_Field;
class TVR_Canvas;

// Text drawing flags of design texts (the values stored with fields and handed to DrawText).
enum : int {
    vrdtLeft = 0, vrdtCenter = 1, vrdtRight = 2, vrdtVCenter = 4, vrdtBottom = 8, vrdtWordBreak = 16,
    vrdtSingleLine = 32, vrdtNoPrefix = 2048, vrdtEndEllipsis = 32768, vrdtRtlReading = 131072
};
// The same flags as Qt alignment and text flags (end ellipsis and reading order are the caller's).
int TextFlagsToQt(int flags);

// Colours travel as 0x00BBGGRR numbers in designs.
QColor ColorFromNumber(unsigned c);
unsigned ColorToNumber(const QColor &c);

class TVR_Renderer : public std::enable_shared_from_this<TVR_Renderer> {
public:
    virtual ~TVR_Renderer() = default;
    QString GetVersion() const { return QStringLiteral("2.0"); }
    TVReportBase *GetReport() const { return FReport; }
    void SetReport(TVReportBase *report) { FReport = report; }

    virtual int GetDpiX() const { return 96; }
    virtual int GetDpiY() const { return 96; }
    virtual int GetZoomFactor() const { return 100; }
    // The canvas fields draw on; none for renderers that are not canvas renderers.
    virtual TVR_Canvas *GetRenderCanvas() { return nullptr; }

    int FontPoint_ToPix(double points) const;
    static double FontPoint_ToMm(double points) { return points * 25.4 / 72; }
    int ScaleByDPI(int n) const;
    int Mm_ToPix_X(double mm) const;
    int Mm_ToPix_y(double mm) const;
    int Mm_ToPix(double mm) const;
    QPoint Mm_ToPix(const TVR_Point &p) const;
    virtual QRect Mm_ToPix(const TVR_Rect &r) const;
    double Pix_ToMm_X(double pixels) const;
    double Pix_ToMm_Y(double pixels) const;
    TVR_Rect Pix_ToMm(const QRect &r) const;
    QRect Mm_ToPix(double left, double top, double right, double bottom) const;
    QList<int> Mm_ToPix(const QList<double> &values) const;
    QPolygon Mm_ToPix(const TVR_PointArray &points) const;
    TVR_Rect CoordinateToVrRect(double left, double top, double right, double bottom) const
    {
        return {left, top, right, bottom};
    }
    // Start or end of the print language's reading direction (3, 4) as left 0 / right 1.
    int GetActualHAlignment(int alignment) const;

    bool IsReportReady();
    bool CanPrintField(TVR_Field *field);
    virtual double DoRenderField(TVR_Field *field, const TVR_Rect &rect);
    virtual void GetActualMargins(double &x, double &y) const { x = 0; y = 0; }
    virtual void BeginDoc();
    virtual void EndDoc();
    virtual void AbortDoc();
    virtual void StartPage() {}
    virtual void EndPage() {}
    virtual void StartRow(int) {}
    virtual void EndRow() {}
    virtual bool SaveToFile(const QString &) { return false; }
    virtual bool NeedsPageRender(int) { return true; }
    virtual void DoRenderPage(int page);
    virtual bool CanPrint();
    virtual void Render();
    virtual void RenderPage(int page);
    virtual void RenderPages(int first, int last);

    double RenderField(TVR_Field *field, double x, double y);
    bool GetRendering() const { return FRendering; }
    int LastPage() const { return FLastPage; }
    int PageNo() const;

protected:
    void drawPageCopies(int page);
    TVReportBase *FReport = nullptr; // the report owns this renderer; no reference back
    bool FRendering = false;
    int FLastPage = 0;
};

// Drawing surface operations in millimetres, converted through the renderer that owns it.
class TVR_Canvas {
public:
    explicit TVR_Canvas(TVR_Renderer *engine);
    virtual ~TVR_Canvas() = default;
    TVR_Renderer *Engine() const { return FEngine; }
    static TVR_Rect Mm100_Rect(const TVR_Rect &r);

    // There is no device context under Qt: the painter stands in for it (none on canvases
    // that do not draw through one).
    virtual QPainter *Handle() const { return nullptr; }
    virtual void SaveDrawSettings() {}
    virtual void RestoreDrawSettings() {}
    virtual void SetBrushStyle(Qt::BrushStyle) = 0;
    virtual void SetBrushColor(const QColor &) = 0;
    virtual void SetFont(const QFont &) = 0;
    virtual QFont GetFont() const = 0;
    virtual void SetPenColor(const QColor &) = 0;
    virtual void SetPenWidth(int w) = 0;
    virtual void SetPenStyle(Qt::PenStyle) = 0;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    virtual void Rectangle(const TVR_Rect &r) = 0;
    virtual void FillRect(const TVR_Rect &r) = 0;
    virtual void Ellipse(const TVR_Rect &r) = 0;
    virtual void Polygon(const TVR_PointArray &points) = 0;
    virtual void DrawText(const QString &text, const TVR_Rect &r, int flags) = 0;
    virtual void StretchDraw(const TVR_Rect &r, const QImage &picture) = 0;
    virtual double TextWidth(const QString &text) = 0;
    virtual double TextHeight(const QString &text) = 0;
    // Further drawing operations; the base draws nothing.
    virtual void DrawPix(int x, int y, const QImage &) { Q_UNUSED(x) Q_UNUSED(y) }
    virtual void Draw(double x, double y, const QImage &) { Q_UNUSED(x) Q_UNUSED(y) }
    virtual void FrameRect(const TVR_Rect &) {}
    virtual void Pie(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
    {
        Q_UNUSED(x1) Q_UNUSED(y1) Q_UNUSED(x2) Q_UNUSED(y2) Q_UNUSED(x3) Q_UNUSED(y3) Q_UNUSED(x4) Q_UNUSED(y4)
    }
    virtual void Polyline(const TVR_PointArray &) {}
    virtual void PolyBezier(const TVR_PointArray &) {}
    // Continues from the pen position; the last point becomes the pen position.
    virtual void PolyBezierTo(const TVR_PointArray &) {}
    virtual void SetPenPos(const TVR_Point &p) { MoveTo(p.x, p.y); }
    // Text is drawn in the font's colour, whatever the pen is.
    virtual void SetFontColor(const QColor &c) { FFontColor = c; }
    QColor GetFontColor() const { return FFontColor; }
    // Fonts carry no character set under Qt (text is Unicode); the value is kept for callers.
    virtual void SetCharSet(int charSet) { FCharSet = charSet; }
    int GetCharSet() const { return FCharSet; }
    // Regions are paths in device pixels; corner sizes are device pixels as given.
    QPainterPath CreateRectRgn(const TVR_Rect &r) const;
    QPainterPath CreateEllipticRgn(const TVR_Rect &r) const;
    QPainterPath CreateRoundRectRgn(const TVR_Rect &r, double cornerW, double cornerH) const;
    QPainterPath CreatePolygonRgn(const TVR_PointArray &points, Qt::FillRule mode) const;
    // Fills the region with a solid colour except where the excluded region lies.
    virtual void FillRgnExcluding(const QPainterPath &region, const QPainterPath &excluded, const QColor &color)
    {
        Q_UNUSED(region) Q_UNUSED(excluded) Q_UNUSED(color)
    }
    virtual void RoundRect(const TVR_Rect &, double cornerW, double cornerH) { Q_UNUSED(cornerW) Q_UNUSED(cornerH) }
    virtual void TextOut(double x, double y, const QString &) { Q_UNUSED(x) Q_UNUSED(y) }
    virtual void TextRect(const TVR_Rect &, double x, double y, const QString &) { Q_UNUSED(x) Q_UNUSED(y) }
    // True when the text drawn into the rectangle needs at least the rectangle's height.
    virtual bool CanDrawText(const QString &, const TVR_Rect &, int) { return false; }
    virtual TVR_Point TextExtent(const QString &text) { return {TextWidth(text), TextHeight(text)}; }
    void Ellipse(double l, double t, double r, double b) { Ellipse(VRect(l, t, r, b)); }
    void Rectangle(double l, double t, double r, double b) { Rectangle(VRect(l, t, r, b)); }
    // Fits the picture into the box keeping its proportions; alignments 0 start, 1 end, 2 centre.
    void Draw(const TVR_Rect &r, const QImage &picture, int vAlign, int hAlign);
    void DrawBox(const TVR_Rect &r, const QColor &borderColor, Qt::PenStyle borderStyle, double borderWidth,
                 const QColor &fillColor, bool transparent, const QColor &shadowColor, double shadowWidth);

protected:
    TVR_Renderer *FEngine;
    int FCharSet = 1;
    QColor FFontColor = Qt::black;
};

// A canvas over a QPainter (screen, image, printer or PDF device).
class TVR_PainterCanvas : public TVR_Canvas {
public:
    TVR_PainterCanvas(QPainter *painter, TVR_Renderer *engine);
    QPainter *Canvas() const { return FPainter; }
    QPainter *Handle() const override { return FPainter; }
    void SaveDrawSettings() override;
    void RestoreDrawSettings() override;
    void SetBrushStyle(Qt::BrushStyle s) override;
    void SetBrushColor(const QColor &c) override;
    void SetFont(const QFont &f) override;
    QFont GetFont() const override;
    void SetPenColor(const QColor &c) override;
    void SetPenWidth(int w) override;
    void SetPenStyle(Qt::PenStyle s) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void Rectangle(const TVR_Rect &r) override;
    void FillRect(const TVR_Rect &r) override;
    void Ellipse(const TVR_Rect &r) override;
    void Polygon(const TVR_PointArray &points) override;
    void DrawText(const QString &text, const TVR_Rect &r, int flags) override;
    void StretchDraw(const TVR_Rect &r, const QImage &picture) override;
    double TextWidth(const QString &text) override;
    double TextHeight(const QString &text) override;
    void DrawPix(int x, int y, const QImage &picture) override;
    void Draw(double x, double y, const QImage &picture) override;
    void FrameRect(const TVR_Rect &r) override;
    void Pie(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) override;
    void Polyline(const TVR_PointArray &points) override;
    void PolyBezier(const TVR_PointArray &points) override;
    void PolyBezierTo(const TVR_PointArray &points) override;
    void FillRgnExcluding(const QPainterPath &region, const QPainterPath &excluded, const QColor &color) override;
    void RoundRect(const TVR_Rect &r, double cornerW, double cornerH) override;
    void TextOut(double x, double y, const QString &text) override;
    void TextRect(const TVR_Rect &r, double x, double y, const QString &text) override;
    bool CanDrawText(const QString &text, const TVR_Rect &r, int flags) override;
    using TVR_Canvas::Draw;
    using TVR_Canvas::Ellipse;
    using TVR_Canvas::Rectangle;

    QPoint PenPos() const { return FPenPos; }

protected:
    // Wide dashed and dotted pens keep their pattern: flat ends, a solid brush of the pen colour.
    void ApplyGeometricPen();
    QPolygon toPix(const TVR_PointArray &points) const;
    QPainter *FPainter; // not owned
    QPen SavedPen;
    QFont SaveFont;
    QBrush SaveBrush;
    QColor SaveFontColor;
    QPoint FPenPos;
};

// A renderer drawing through a canvas, with its own resolution and zoom.
class TVR_CanvasRenderer : public TVR_Renderer {
public:
    int GetDpiX() const override { return FdpiX; }
    int GetDpiY() const override { return FdpiY; }
    int GetZoomFactor() const override { return FZoomFactor; }
    void SetZoomFactor(int z) { FZoomFactor = z > 0 ? z : 100; }
    virtual void SetDpiX(int v) { FdpiX = v; }
    virtual void SetDpiY(int v) { FdpiY = v; }
    TVR_Canvas *GetRenderCanvas() override { return FRenderCanvas.get(); }
    void SetRenderCanvas(std::unique_ptr<TVR_Canvas> canvas) { FRenderCanvas = std::move(canvas); }
    double PrntWidth() const { return FPrntWidth; }
    double PrntHeight() const { return FPrntHeight; }

protected:
    std::unique_ptr<TVR_Canvas> FRenderCanvas;
    int FdpiX = 96;
    int FdpiY = 96;
    double FPrntWidth = 0;
    double FPrntHeight = 0;
    int FZoomFactor = 100;
};

// A canvas renderer over a drawing surface given by its subclass (the screen image, printer or
// PDF renderers supply theirs); the canvas is made on first use.
class TVR_VlcCanvasRenderer : public TVR_CanvasRenderer {
public:
    TVR_Canvas *GetRenderCanvas() override;

protected:
    virtual QPainter *GetCanvasObject() = 0;
};

// Draws on a painter the caller opened, e.g. over a QImage.
class TVR_PainterRenderer : public TVR_VlcCanvasRenderer {
public:
    explicit TVR_PainterRenderer(QPainter *painter) : FPainter(painter) {}

protected:
    QPainter *GetCanvasObject() override { return FPainter; }

private:
    QPainter *FPainter; // not owned
};

} // namespace report
