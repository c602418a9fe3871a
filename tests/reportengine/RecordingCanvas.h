/*
 * Stands in for a drawing surface: the style setters just remember the current brush, pen and
 * font, while each drawing call appends a CanvasCall with its box and the brush and pen styles in
 * force at that moment. The renderer makes the canvas and hands it back by its own type, so a test
 * draws through the renderer and then reads the calls in order. Nothing here empties the list, so
 * calls add up over the canvas's life.
 */
#pragma once

// A canvas that writes down what fields ask it to draw, and a canvas renderer around it, so
// that field drawing can be checked in millimetres without a device.

#include "reportengine/Renderer.h"

#include <QStringList>

namespace report::test {

struct CanvasCall {
    QString op;
    TVR_Rect rect;
    Qt::BrushStyle brush = Qt::NoBrush;
    Qt::PenStyle pen = Qt::SolidLine;
    QString text;
    int flags = 0;
    TVR_PointArray points;
};

class RecordingCanvas : public TVR_Canvas {
public:
    using TVR_Canvas::TVR_Canvas;
    QList<CanvasCall> calls;
    QFont font;
    Qt::BrushStyle brush = Qt::NoBrush;
    Qt::PenStyle pen = Qt::SolidLine;
    QColor brushColor;
    TVR_Point pos;
    bool fits = true; // the answer to CanDrawText
    int fitQuestions = 0;

    QList<CanvasCall> ops(const QString &op) const
    {
        QList<CanvasCall> out;
        for (const CanvasCall &c : calls)
            if (c.op == op)
                out.append(c);
        return out;
    }
    void add(const QString &op, const TVR_Rect &r, const QString &text = {}, int flags = 0, TVR_PointArray pts = {})
    {
        // The values fill CanvasCall by position, so their order must follow its members.
        calls.append({op, r, brush, pen, text, flags, pts});
    }

    void SetBrushStyle(Qt::BrushStyle s) override { brush = s; }
    void SetBrushColor(const QColor &c) override { brushColor = c; }
    void SetFont(const QFont &f) override { font = f; }
    QFont GetFont() const override { return font; }
    void SetPenColor(const QColor &) override {}
    void SetPenWidth(int) override {}
    void SetPenStyle(Qt::PenStyle s) override { pen = s; }
    void MoveTo(double x, double y) override { pos = {x, y}; }
    void LineTo(double x, double y) override
    {
        // The box holds the start and end points, not a sorted rectangle: MoveTo(10, 5) and
        // LineTo(2, 5) give {10, 5, 2, 5}. The end point becomes the start of the next line.
        add("line", {pos.x, pos.y, x, y});
        pos = {x, y};
    }
    void Rectangle(const TVR_Rect &r) override { add("rect", r); }
    void FillRect(const TVR_Rect &r) override { add("fill", r); }
    void Ellipse(const TVR_Rect &r) override { add("ellipse", r); }
    void Polygon(const TVR_PointArray &points) override { add("polygon", {}, {}, 0, points); }
    void DrawText(const QString &text, const TVR_Rect &r, int flags) override { add("text", r, text, flags); }
    void StretchDraw(const TVR_Rect &r, const QImage &) override { add("stretch", r); }
    double TextWidth(const QString &) override { return 0; }
    double TextHeight(const QString &) override { return 0; }
    bool CanDrawText(const QString &, const TVR_Rect &, int) override
    {
        ++fitQuestions;
        return fits;
    }
    void FillRgnExcluding(const QPainterPath &region, const QPainterPath &, const QColor &) override
    {
        const QRectF b = region.boundingRect();
        // Just the bounding box of the region is kept; the excluded path and the colour are
        // dropped.
        add("shadow", {b.left(), b.top(), b.right(), b.bottom()});
    }
};

class RecordingCanvasRenderer : public TVR_CanvasRenderer {
public:
    RecordingCanvasRenderer() { SetRenderCanvas(std::make_unique<RecordingCanvas>(this)); }
    // The cast holds as long as nobody replaces the canvas set in the constructor.
    RecordingCanvas *canvas() { return static_cast<RecordingCanvas *>(GetRenderCanvas()); }
};

} // namespace report::test
