// Painting of the grid: lines, the four cell areas, focus marks and the sizing and moving
// indicator lines.

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <optional>

#include "controls/grid/CustomVGrid.h"
#include "controls/grid/ViewportAreaPaint.h"

void TCustomVGrid::DrawCell(int, int, const QRect &, TVGridDrawState) {}

void TCustomVGrid::DrawLines(QPainter &p, const QRect &Bounds, const TGridDrawInfo &DI, bool DoHorz, bool DoVert,
                             int Col, int Row, int Left, int Top, int Right, int Bottom, const QColor &OnColor,
                             const QColor &OffColor)
{
    if (Right <= Left || Bottom <= Top)
        return;
    // Only the strips that reach into the painted region: a small repaint (a row, the cells
    // behind an edit) no longer hands the painter every line of the screen to clip away. The
    // brushes are set as before, strips or not: cells painted next start from them.
    const int shift = (Col >= FFixedCols && Left >= DI.Horz.FixedBoundary) ? FColOffset : 0;
    QVector<QRect> strips;
    // Vertical lines: one strip after every column of the area.
    if (const int lw = DI.Horz.EffectiveLineWidth; lw > 0) {
        if (Top <= Bounds.bottom() && Bottom > Bounds.top()) {
            int x = Left - shift;
            for (int c = Col; c < ColCount() && x < Right; ++c) {
                x += GetColWidths(c);
                if (x + lw > Left && x < Right)
                    if (const QRect strip = Physical(QRect(x, Top, lw, Bottom - Top)); strip.intersects(Bounds))
                        strips.append(strip);
                x += lw;
            }
        }
        p.setBrush(DoVert ? OnColor : OffColor);
        if (!strips.isEmpty())
            p.drawRects(strips);
    }
    // Horizontal lines: one strip after every row of the area.
    if (const int lw = DI.Vert.EffectiveLineWidth; lw > 0) {
        strips.clear();
        const QRect across = Physical(QRect(Left, Top, Right - Left, Bottom - Top));
        if (across.left() <= Bounds.right() && across.right() >= Bounds.left()) {
            int y = Top;
            for (int r = Row; r < FRowCount && y < Bottom && y <= Bounds.bottom(); ++r) {
                y += GetRowHeights(r);
                if (y < Bottom && y + lw > Bounds.top() && y <= Bounds.bottom())
                    strips.append(Physical(QRect(Left, y, Right - Left, lw)));
                y += lw;
            }
        }
        p.setBrush(DoHorz ? OnColor : OffColor);
        if (!strips.isEmpty())
            p.drawRects(strips);
    }
}

void TCustomVGrid::DrawCells(QPainter &p, const QRegion &clip, const TGridDrawInfo &DI, int ACol, int ARow,
                             int StartX, int StartY, int StopX, int StopY, const QColor &AColor,
                             TVGridDrawState IncludeDrawState)
{
    const TGridRect sel = GetSelection();
    const bool focused = hasFocus();
    const bool editing = FOptions.contains(vgoEditing);
    const bool rowSelect = FOptions.contains(vgoRowSelect);
    const bool fixedArea = IncludeDrawState.contains(vgdFixed);
    const bool fixedV = FOptions.contains(vgoFixedVertLine);
    const bool fixedH = FOptions.contains(vgoFixedHorzLine);
    const QPalette &pal = palette();
    // Rows outside the painted region's bounds have no cell to paint: passed over whole (rows
    // only grow downwards, so the first row below them ends the area).
    const QRect bounds = clip.boundingRect();
    int y = StartY;
    for (int r = ARow; y < StopY && r < FRowCount && y <= bounds.bottom(); ++r) {
        const int h = GetRowHeights(r);
        if (h <= 0 || y + h <= bounds.top()) {
            y += std::max(0, h + DI.Vert.EffectiveLineWidth);
            continue;
        }
        int x = StartX;
        for (int c = ACol; x < StopX && c < ColCount(); ++c) {
            const int w = GetColWidths(c);
            const QRect where(x, y, w, h);
            x += std::max(0, w + DI.Horz.EffectiveLineWidth);
            if (w <= 0 || h <= 0)
                continue;
            const QRect phys = Physical(where);
            if (!phys.intersects(bounds) || !clip.intersects(phys))
                continue;
            TVGridDrawState state = IncludeDrawState;
            const bool isCurrent = r == FCurrent.Row && c == FCurrent.Col;
            if (focused && isCurrent)
                state = Include(state, vgdFocused);
            if (r >= sel.Top && r <= sel.Bottom && c >= sel.Left && c <= sel.Right)
                state = Include(state, vgdSelected);
            // The editor covers the focused cell while it is shown.
            if (state.contains(vgdFocused) && editing && FEditorMode)
                continue;
            if (FDefaultDrawing) {
                const bool highlight = state.contains(vgdSelected) &&
                                       (!state.contains(vgdFocused) || FOptions.contains(vgoDrawFocusSelected) ||
                                        rowSelect);
                if (highlight) {
                    p.fillRect(phys, pal.color(QPalette::Active, QPalette::Highlight));
                    p.setPen(pal.color(QPalette::Active, QPalette::HighlightedText));
                } else {
                    p.fillRect(phys, AColor);
                    p.setPen(pal.color(QPalette::Active, QPalette::Text));
                }
            }
            DrawCell(c, r, phys, state);
            if (FDefaultDrawing && fixedArea && (fixedV || fixedH)) {
                // Raised inner edges of a header cell.
                QRect e = where;
                if (!fixedV)
                    e.setWidth(e.width() + DI.Horz.EffectiveLineWidth);
                else if (!fixedH)
                    e.setHeight(e.height() + DI.Vert.EffectiveLineWidth);
                const QColor light = pal.color(QPalette::Active, QPalette::Light);
                const QColor dark = pal.color(QPalette::Active, QPalette::Dark);
                if (fixedV)
                    p.fillRect(Physical(QRect(e.x() + e.width() - 1, e.y(), 1, e.height())), dark);
                if (fixedH)
                    p.fillRect(Physical(QRect(e.x(), e.y() + e.height() - 1, e.width(), 1)), dark);
                if (fixedV)
                    p.fillRect(Physical(QRect(e.x(), e.y(), 1, e.height() - (fixedH ? 1 : 0))), light);
                if (fixedH)
                    p.fillRect(Physical(QRect(e.x(), e.y(), e.width() - (fixedV ? 1 : 0), 1)), light);
            }
            if (FDefaultDrawing && state.contains(vgdFocused) &&
                !(editing && FOptions.contains(vgoAlwaysShowEditor)) && !rowSelect) {
                QPen pen(pal.color(QPalette::Active, QPalette::Text));
                pen.setStyle(Qt::DotLine);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawRect(phys.adjusted(0, 0, -1, -1));
            }
        }
        y += std::max(0, h + DI.Vert.EffectiveLineWidth);
    }
}

QRect TCustomVGrid::IndicatorRect() const
{
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    switch (FGridState) {
    case vgsColSizing: return Physical(QRect(FSizingPos, 0, 1, DI.Vert.GridBoundary));
    case vgsRowSizing: return Physical(QRect(0, FSizingPos, DI.Horz.GridBoundary, 1));
    case vgsColMoving:
    case vgsRowMoving: {
        const bool cols = FGridState == vgsColMoving;
        const TGridAxisDrawInfo &ax = cols ? DI.Horz : DI.Vert;
        const int start = LinePos(ax, FMovePos);
        if (start < 0)
            return QRect();
        // The far edge of the target when moving forward, the near edge when moving back.
        const int edge = FMovePos > FMoveIndex ? start + ax.GetExtent(FMovePos) : start;
        if (cols)
            return Physical(QRect(edge - 2, 0, 5, DI.Vert.GridBoundary));
        return Physical(QRect(0, edge - 2, DI.Horz.GridBoundary, 5));
    }
    default: return QRect();
    }
}

void TCustomVGrid::UpdateIndicator(const QRect &oldRect)
{
    if (!oldRect.isEmpty())
        UpdateView(oldRect);
    const QRect now = IndicatorRect();
    if (!now.isEmpty())
        UpdateView(now);
}

namespace {

// The painter of a picture the grid paints into instead of its viewport (see
// PaintViewportArea), set only for that paint.
QPainter *PaintInto = nullptr;

// The grid's own paint event, called on a grid from outside it.
struct TGridPaintCall : TCustomVGrid {
    static void Paint(TCustomVGrid *Grid, QPaintEvent *e) { (Grid->*(&TGridPaintCall::paintEvent))(e); }
};

} // namespace

bool PaintViewportArea(TCustomVGrid *Grid, QImage &Target, const QRect &Area)
{
    QWidget *vp = Grid ? Grid->viewport() : nullptr;
    if (!vp || Grid->Canvas() || PaintInto || Area.isEmpty() || vp->testAttribute(Qt::WA_StyledBackground))
        return false;
    const QPalette &pal = vp->palette();
    const QBrush &ground = pal.brush(vp->backgroundRole());
    const QBrush &window = pal.brush(QPalette::Window);
    auto plain = [](const QBrush &b) { return b.style() == Qt::SolidPattern || b.style() == Qt::NoBrush; };
    if (!plain(ground) || !plain(window))
        return false;
    QPainter p(&Target);
    // The painter as the viewport's paint event starts it.
    p.setPen(QPen(pal.brush(vp->foregroundRole()), 1));
    p.setBackground(ground);
    p.setFont(vp->font());
    p.translate(-Area.topLeft());
    // The ground as the viewport painted alone lays it: the window's colour copied in unless
    // its own fills it opaquely, then its own.
    if (!vp->testAttribute(Qt::WA_OpaquePaintEvent) && !vp->testAttribute(Qt::WA_NoSystemBackground)) {
        if (!(vp->autoFillBackground() && ground.isOpaque())) {
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(Area, window);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (vp->autoFillBackground())
            p.fillRect(Area, ground);
    }
    p.setClipRect(Area);
    QPaintEvent e{QRegion(Area)};
    PaintInto = &p;
    try {
        TGridPaintCall::Paint(Grid, &e);
    } catch (...) {
        PaintInto = nullptr;
        throw;
    }
    PaintInto = nullptr;
    return true;
}

void TCustomVGrid::paintEvent(QPaintEvent *e)
{
    std::optional<QPainter> own;
    QPainter &p = PaintInto ? *PaintInto : own.emplace(viewport());
    // The window's buffer is made whole in the same pass that paints the viewport.
    if (!PaintInto)
        FUnpaintedArea = QRegion();
    p.setFont(font());
    FCanvas = &p;
    const QRegion clip = e->region();
    const QRect bounds = clip.boundingRect();
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const TGridAxisDrawInfo &H = DI.Horz;
    const TGridAxisDrawInfo &V = DI.Vert;
    const int W = viewport()->width();

    // 1. Lines.
    if (H.EffectiveLineWidth > 0 || V.EffectiveLineWidth > 0) {
        p.setPen(Qt::NoPen);
        const QColor silver(192, 192, 192);
        const QColor lineColor = FColor == silver ? QColor(128, 128, 128) : silver;
        const bool fh = FOptions.contains(vgoFixedHorzLine);
        const bool fv = FOptions.contains(vgoFixedVertLine);
        DrawLines(p, bounds, DI, fh, fv, 0, 0, 0, 0, H.FixedBoundary, V.FixedBoundary, Qt::black, FFixedColor);
        DrawLines(p, bounds, DI, fh, fv, FTopLeft.Col, 0, H.FixedBoundary, 0, H.GridBoundary, V.FixedBoundary,
                  Qt::black, FFixedColor);
        DrawLines(p, bounds, DI, fh, fv, 0, FTopLeft.Row, 0, V.FixedBoundary, H.FixedBoundary, V.GridBoundary,
                  Qt::black, FFixedColor);
        DrawLines(p, bounds, DI, FOptions.contains(vgoHorzLine), FOptions.contains(vgoVertLine), FTopLeft.Col,
                  FTopLeft.Row, H.FixedBoundary, V.FixedBoundary, H.GridBoundary, V.GridBoundary, lineColor,
                  FColor);
    }

    // 2. Cells of the four areas; the areas that start at LeftCol are shifted by the
    // pixel offset of a single-column grid.
    DrawCells(p, clip, DI, 0, 0, 0, 0, H.FixedBoundary, V.FixedBoundary, FFixedColor, {vgdFixed});
    DrawCells(p, clip, DI, FTopLeft.Col, 0, H.FixedBoundary - FColOffset, 0, H.GridBoundary, V.FixedBoundary,
              FFixedColor, {vgdFixed});
    DrawCells(p, clip, DI, 0, FTopLeft.Row, 0, V.FixedBoundary, H.FixedBoundary, V.GridBoundary, FFixedColor,
              {vgdFixed});
    DrawCells(p, clip, DI, FTopLeft.Col, FTopLeft.Row, H.FixedBoundary - FColOffset, V.FixedBoundary,
              H.GridBoundary, V.GridBoundary, FColor, {});

    // 3. Whole-row selection: a focus rectangle around the selected rows.
    if (FOptions.contains(vgoRowSelect) && FDefaultDrawing && hasFocus()) {
        const TGridRect sel = GetSelection();
        const QRect r = BoxRect(sel.Left, sel.Top, sel.Right, sel.Bottom);
        if (!r.isEmpty()) {
            QPen pen(palette().color(QPalette::Active, QPalette::Text));
            pen.setStyle(Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }

    // 4. The client area beyond the last cells.
    if (H.GridBoundary < H.GridExtent)
        p.fillRect(Physical(QRect(H.GridBoundary, 0, H.GridExtent - H.GridBoundary, V.GridBoundary)), FColor);
    if (V.GridBoundary < V.GridExtent)
        p.fillRect(QRect(0, V.GridBoundary, W, V.GridExtent - V.GridBoundary), FColor);

    // The line that shows where a sizing or a move will land.
    if (FGridState != vgsNormal && FGridState != vgsSelecting) {
        const QRect r = IndicatorRect();
        if (!r.isEmpty()) {
            if (FGridState == vgsColSizing || FGridState == vgsRowSizing) {
                QPen pen(Qt::black);
                pen.setStyle(Qt::DotLine);
                p.setPen(pen);
                if (FGridState == vgsColSizing)
                    p.drawLine(r.x(), r.y(), r.x(), r.y() + r.height() - 1);
                else
                    p.drawLine(r.x(), r.y(), r.x() + r.width() - 1, r.y());
            } else {
                p.fillRect(r, QBrush(Qt::black, Qt::Dense4Pattern));
            }
        }
    }
    FCanvas = nullptr;
}
