/*
 * Checks the canvas that draws through a QPainter: its conversion from millimetres to pixels, its
 * pens, clip regions, curves and shadow fill. The conversions run on a bare TVR_CanvasRenderer,
 * with no device behind it. The other tests paint on a 400 by 400 image through ImageCanvas, then
 * read the result back from the painter's state or from the image's pixels. The expected numbers
 * rest on 96 dpi, where 25.4 mm is 96 pixels.
 */
#include "reportengine/Renderer.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace report;

namespace {
struct ImageCanvas {
    QImage image{400, 400, QImage::Format_RGB32};
    QPainter painter;
    TVR_PainterRenderer engine{&painter};
    TVR_PainterCanvas *canvas;
    // The engine gets the painter's address before the painter is active, so begin() has to run
    // before the canvas is used. The image is declared first and so outlives the painter on it.
    ImageCanvas()
    {
        image.fill(Qt::white);
        painter.begin(&image);
        canvas = static_cast<TVR_PainterCanvas *>(engine.GetRenderCanvas());
    }
};
} // namespace

TEST(Canvas, MillimetreFormsConvertEveryValue)
{
    TVR_CanvasRenderer r;
    // A QRect made from two points includes both, so 96 by 48 pixels end at 95 and 47.
    EXPECT_EQ(r.Mm_ToPix(0, 0, 25.4, 12.7), QRect(QPoint(0, 0), QPoint(95, 47)));
    EXPECT_EQ(r.Mm_ToPix(QList<double>{25.4, 12.7, 0}), (QList<int>{96, 48, 0}));
    // 2.54 mm is 9.6 pixels and rounds to 10.
    EXPECT_EQ(r.Mm_ToPix(TVR_PointArray{{25.4, 12.7}, {0, 2.54}}), QPolygon({QPoint(96, 48), QPoint(0, 10)}));
    r.SetZoomFactor(200);
    EXPECT_EQ(r.Mm_ToPix(QList<double>{25.4}), QList<int>{192});
}

// Square caps lengthen each dash by the pen's width and eat into the gaps, so a wide dashed or
// dotted pen must get flat caps.
TEST(Canvas, WideDashedPensKeepTheirPattern)
{
    ImageCanvas c;
    struct Case {
        int width;
        Qt::PenStyle style, expected;
        Qt::PenCapStyle cap;
    };
    const QList<Case> cases{
        {3, Qt::DashLine, Qt::DashLine, Qt::FlatCap},
        {3, Qt::DotLine, Qt::DotLine, Qt::FlatCap},
        {3, Qt::SolidLine, Qt::SolidLine, Qt::SquareCap},
        {1, Qt::DashLine, Qt::DashLine, Qt::SquareCap},
        {3, Qt::NoPen, Qt::NoPen, Qt::SquareCap},
    };
    for (const Case &k : cases) {
        c.painter.setPen(QPen(Qt::red));
        c.canvas->SetPenWidth(k.width);
        c.canvas->SetPenStyle(k.style);
        const QPen pen = c.painter.pen();
        EXPECT_EQ(pen.style(), k.expected) << k.width << " " << k.style;
        EXPECT_EQ(pen.capStyle(), k.cap) << k.width << " " << k.style;
        if (k.cap == Qt::FlatCap) {
            EXPECT_EQ(pen.brush().color(), QColor(Qt::red));
        }
    }
}

TEST(Canvas, RegionsAndCurvesFollowTheMillimetres)
{
    ImageCanvas c;
    EXPECT_EQ(c.canvas->Handle(), &c.painter);
    EXPECT_EQ(c.canvas->CreateRectRgn({0, 0, 25.4, 12.7}).boundingRect(), QRectF(0, 0, 96, 48));
    EXPECT_TRUE(c.canvas->CreateEllipticRgn({0, 0, 25.4, 25.4}).contains(QPointF(48, 48)));
    // (2, 2) is inside the bounding square but about 65 pixels from the centre, beyond the radius
    // of 48.
    EXPECT_FALSE(c.canvas->CreateEllipticRgn({0, 0, 25.4, 25.4}).contains(QPointF(2, 2)));
    const QPainterPath tri = c.canvas->CreatePolygonRgn({{0, 0}, {25.4, 0}, {0, 25.4}}, Qt::WindingFill);
    EXPECT_TRUE(tri.contains(QPointF(10, 10)));
    EXPECT_FALSE(tri.contains(QPointF(90, 90)));

    // A curve continued from the pen leaves the pen at its last point.
    c.canvas->MoveTo(0, 0);
    c.canvas->PolyBezierTo({{10, 0}, {10, 10}, {25.4, 25.4}});
    EXPECT_EQ(c.canvas->PenPos(), QPoint(96, 96));

    // The shadow helper paints only outside the excluded shape.
    QPainterPath shape, shadow;
    shape.addRect(10, 10, 50, 50);
    shadow.addRect(14, 14, 50, 50);
    c.canvas->FillRgnExcluding(shadow, shape, Qt::gray);
    c.painter.end();
    // (30, 30) lies in both rectangles and stays white; (62, 62) lies past the shape's edge at 60
    // but before the shadow's at 64.
    EXPECT_EQ(c.image.pixel(30, 30), qRgb(255, 255, 255));
    EXPECT_EQ(c.image.pixel(62, 62), QColor(Qt::gray).rgb());
}
