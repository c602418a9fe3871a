#include "controls/EditPanelStyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <vector>

#include "controls/grid/CustomVGrid.h"
#include "controls/grid/VInplaceEdit.h"
#include "controls/grid/ViewportAreaPaint.h"

namespace {

// Set on an edit while its panel is kept over the cells of a grid; "EditPanelStyleSet" on
// one whose style the grid gave it (a line edit that is not one of ours).
const char *const OnGridProperty = "GridEditStyle";
const char *const SetByGridProperty = "EditPanelStyleSet";

// The application's style (a twin of it), except for the panels of line edits:
// - off a grid, the panel is drawn once into a transparent picture and that picture drawn
//   over what is behind the edit at every paint; a panel of the same size, state, palette
//   (by value), direction and frame is drawn from the same picture, whichever edit shows it
//   (the edges of the rounded frame may differ from a panel drawn straight over the ground
//   by one step of a colour's 256);
// - on a grid, the edit is marked opaque, so the grid no longer paints the cells under it at
//   every key; instead the cells behind are drawn into a picture each time and compared
//   with the ones under the kept panels: the same cells and the same panel give the very
//   same pixels, anything else draws the panel again over the new cells (a few are kept: the
//   edit with and without the focus). A panel behind which the grid leaves pixels unpainted
//   takes the edit off the opaque mark, as before.
class TEditPanelStyle : public QProxyStyle
{
public:
    explicit TEditPanelStyle(QStyle *Twin) : QProxyStyle(Twin) {}

    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const override
    {
        if (pe == PE_PanelLineEdit && w && p)
            if (auto *f = qstyleoption_cast<const QStyleOptionFrame *>(opt)) {
                if (w->testAttribute(Qt::WA_OpaquePaintEvent) && TVInplaceEdit::IsHostedInGrid(w)) {
                    if (DrawKept(*f, p, w))
                        return;
                } else if (DrawShared(*f, p, w))
                    return;
            }
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }

    // Drops the kept panel of an edit leaving the grid.
    void Forget(const QWidget *w)
    {
        FKept.erase(std::remove_if(FKept.begin(), FKept.end(), [w](const TKeptPanel &k) { return k.Widget == w; }),
                    FKept.end());
        if (FKept.empty())
            FScratch = QImage();
    }

private:
    // What a panel looks like besides the ground behind it.
    struct TPanelLook {
        QSize Size;
        QStyle::State State;
        Qt::LayoutDirection Direction;
        QPalette Palette;
        int LineWidth, MidLineWidth;
        QStyleOptionFrame::FrameFeatures Features;
        QFrame::Shape FrameShape;

        explicit TPanelLook(const QStyleOptionFrame &f)
            : Size(f.rect.size()), State(f.state), Direction(f.direction), Palette(f.palette), LineWidth(f.lineWidth),
              MidLineWidth(f.midLineWidth), Features(f.features), FrameShape(f.frameShape)
        {
        }
        bool operator==(const TPanelLook &o) const
        {
            return Size == o.Size && State == o.State && Direction == o.Direction && LineWidth == o.LineWidth &&
                   MidLineWidth == o.MidLineWidth && Features == o.Features && FrameShape == o.FrameShape &&
                   (Palette.cacheKey() == o.Palette.cacheKey() || Palette == o.Palette);
        }
    };

    // Whether a picture of the panel drawn as it comes is the same: plain pixels, nothing
    // turned, faded or blended otherwise.
    static bool PlainPainter(const QPainter *p)
    {
        return p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster &&
               p->worldTransform().isIdentity() && p->opacity() == 1.0 &&
               p->compositionMode() == QPainter::CompositionMode_SourceOver;
    }

    // The panel drawn with the painter's settings into a picture already holding what lies
    // behind it (transparent for a shared panel).
    void DrawPanelInto(QImage &Picture, const QStyleOptionFrame &f, const QPainter *p, const QWidget *w) const
    {
        QPainter q(&Picture);
        q.setPen(p->pen());
        q.setBrush(p->brush());
        q.setFont(p->font());
        q.setBrushOrigin(p->brushOrigin() - f.rect.topLeft());
        q.setBackground(p->background());
        q.setBackgroundMode(p->backgroundMode());
        q.setLayoutDirection(p->layoutDirection());
        q.setRenderHints(p->renderHints(), true);
        QStyleOptionFrame at(f);
        at.rect.moveTopLeft(QPoint(0, 0));
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &at, &q, w);
    }

    bool DrawShared(const QStyleOptionFrame &f, QPainter *p, const QWidget *w) const
    {
        // A line edit of its own only: those inside combo boxes and spin boxes draw as their
        // owner has them.
        const QWidget *owner = w->parentWidget();
        if (!qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(owner) ||
            qobject_cast<const QAbstractSpinBox *>(owner) || f.rect.isEmpty() || !PlainPainter(p))
            return false;
        const qreal dpr = p->device()->devicePixelRatioF();
        const TPanelLook look(f);
        const QPainter::RenderHints hints = p->renderHints();
        auto shared = std::find_if(FShared.begin(), FShared.end(), [&](const TSharedPanel &s) {
            return s.Dpr == dpr && s.Hints == hints && s.Look == look;
        });
        if (shared == FShared.end()) {
            TSharedPanel s{look, dpr, hints, QImage(f.rect.size() * dpr, QImage::Format_ARGB32_Premultiplied)};
            s.Panel.setDevicePixelRatio(dpr);
            s.Panel.fill(Qt::transparent);
            DrawPanelInto(s.Panel, f, p, w);
            // The panels of a few sizes and states: the figures of a window and the edit with
            // the focus.
            if (FShared.size() >= 16)
                FShared.pop_back();
            FShared.insert(FShared.begin(), std::move(s));
        } else if (shared != FShared.begin())
            std::rotate(FShared.begin(), shared, shared + 1);
        p->drawImage(f.rect.topLeft(), FShared.front().Panel);
        return true;
    }

    bool DrawKept(const QStyleOptionFrame &f, QPainter *p, const QWidget *w) const
    {
        QWidget *host = w->parentWidget();
        if (!host)
            return false;
        const qreal dpr = w->devicePixelRatioF();
        auto *grid = qobject_cast<TCustomVGrid *>(host->parentWidget());
        if (grid && grid->viewport() != host)
            grid = nullptr;
        const TPanelLook look(f);
        // Nothing painted or asked to be repainted on the grid since the panel was drawn
        // over its cells, and the edit in the same place: the cells behind are the same.
        if (grid && f.rect == w->rect() && PlainPainter(p)) {
            auto same = std::find_if(FKept.begin(), FKept.end(), [&](const TKeptPanel &k) {
                return k.Widget == w && k.Grid == grid && k.Serial == grid->ViewSerial() &&
                       k.Geometry == w->geometry() && k.Panel.devicePixelRatio() == dpr && k.Look == look;
            });
            if (same != FKept.end()) {
                p->drawImage(f.rect.topLeft(), same->Panel);
                return true;
            }
        }
        // One picture kept for the cells behind, drawn into again at every paint: a new
        // picture each time would make its painting engine again each time too.
        if (FScratch.size() != f.rect.size() * dpr || FScratch.devicePixelRatio() != dpr) {
            FScratch = QImage(f.rect.size() * dpr, QImage::Format_ARGB32_Premultiplied);
            FScratch.setDevicePixelRatio(dpr);
        }
        QImage &behind = FScratch;
        behind.fill(Qt::transparent);
        // The grid paints its cells behind straight into the picture; any other host is rendered.
        if (!grid || !PaintViewportArea(grid, behind, w->geometry()))
            host->render(&behind, QPoint(), QRegion(w->geometry()), QWidget::DrawWindowBackground);
        const int width = behind.width(), height = behind.height();
        // Every pixel opaque: the alpha of all the pixels of a line ANDed together (one pass
        // without a branch a pixel) is 255 only when each one's is.
        for (int y = 0; y < height; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(behind.constScanLine(y));
            QRgb all = 0xffffffffu;
            for (int x = 0; x < width; ++x)
                all &= line[x];
            if (qAlpha(all) != 255) {
                // The grid leaves pixels behind the edit to what lies further back.
                const_cast<QWidget *>(w)->setAttribute(Qt::WA_OpaquePaintEvent, false);
                host->update(w->geometry());
                return false;
            }
        }
        if (f.rect != w->rect() || !PlainPainter(p)) {
            // Drawn as it comes: the cells behind first, as the grid would have painted them.
            p->drawImage(w->rect().topLeft(), behind);
            return false;
        }
        auto kept = std::find_if(FKept.begin(), FKept.end(), [&](const TKeptPanel &k) {
            return k.Widget == w && k.Look == look && k.Behind == behind;
        });
        if (kept == FKept.end()) {
            TKeptPanel k{w, behind.copy(), behind.copy(), look, grid, 0, QRect()};
            DrawPanelInto(k.Panel, f, p, w);
            // A few panels are kept: the edit with and without the focus, on the rows' grounds.
            if (FKept.size() >= 4)
                FKept.pop_back();
            FKept.insert(FKept.begin(), std::move(k));
            kept = FKept.begin();
        }
        kept->Grid = grid;
        kept->Serial = grid ? grid->ViewSerial() : 0;
        kept->Geometry = w->geometry();
        p->drawImage(f.rect.topLeft(), kept->Panel);
        return true;
    }

    struct TKeptPanel {
        const QWidget *Widget;
        QImage Behind, Panel;
        TPanelLook Look;
        // Where and when the cells behind were last seen to be Behind.
        const TCustomVGrid *Grid = nullptr;
        quint64 Serial = 0;
        QRect Geometry;
    };
    struct TSharedPanel {
        TPanelLook Look;
        qreal Dpr;
        QPainter::RenderHints Hints;
        QImage Panel;
    };
    mutable QImage FScratch;
    mutable std::vector<TKeptPanel> FKept;
    mutable std::vector<TSharedPanel> FShared;
};

// The twin of the application's style; none when the application's style cannot be made
// again by its name (a style of the program's own).
TEditPanelStyle *panelStyle()
{
    static QPointer<TEditPanelStyle> s;
    static QPointer<QStyle> madeFor;
    QStyle *app = QApplication::style();
    if (madeFor != app) {
        // A twin made for an earlier style goes with that style (its child).
        s = nullptr;
        madeFor = app;
        QStyle *twin = app ? QStyleFactory::create(app->name()) : nullptr;
        if (twin && twin->metaObject() == app->metaObject()) {
            s = new TEditPanelStyle(twin);
            s->setParent(app);
        } else
            delete twin;
    }
    return s.data();
}

// Gives the edit the twin when it draws with the application's style.
bool takeStyle(QWidget *w)
{
    TEditPanelStyle *s = panelStyle();
    if (!s || w->testAttribute(Qt::WA_SetStyle) || w->style() != QApplication::style())
        return false;
    w->setStyle(s);
    if (w->style() == s)
        return true;
    w->setStyle(nullptr);
    return false;
}

} // namespace

namespace EditPanels {

void Use(QLineEdit *Edit)
{
    if (Edit)
        takeStyle(Edit);
}

void KeepOnGrid(QWidget *Edit)
{
    auto *e = qobject_cast<QLineEdit *>(Edit);
    TEditPanelStyle *s = panelStyle();
    if (!e || !s)
        return;
    if (e->style() != s) {
        if (!takeStyle(e))
            return;
        e->setProperty(SetByGridProperty, true);
    }
    e->setAttribute(Qt::WA_OpaquePaintEvent, true);
    e->setProperty(OnGridProperty, true);
}

void DropFromGrid(QWidget *Edit)
{
    if (!Edit || !Edit->property(OnGridProperty).toBool())
        return;
    Edit->setProperty(OnGridProperty, false);
    Edit->setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (auto *s = dynamic_cast<TEditPanelStyle *>(Edit->style()))
        s->Forget(Edit);
    if (Edit->property(SetByGridProperty).toBool()) {
        Edit->setProperty(SetByGridProperty, false);
        Edit->setStyle(nullptr);
    }
}

} // namespace EditPanels
