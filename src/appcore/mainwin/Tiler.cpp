/*
 * Draws a window's background from an event filter, so the window needs no paint code of its own.
 * Attach chooses the widget and installs the filter; from then on its paint events end here, drawn
 * by FillClientArea when active with a picture and filled with the owner's palette colour
 * otherwise. Changing the active state or the tile mode asks for a repaint, while setting the
 * picture, colour or used size does not.
 */
#include "appcore/mainwin/Tiler.h"

#include <QEvent>
#include <QMdiArea>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <stdexcept>

#include "appcore/forms/BaseForm.h"

TupTiler::TupTiler(QWidget *Owner) : QObject(Owner), FOwner(Owner) {}

TupTiler::~TupTiler()
{
    Detach();
}

void TupTiler::Attach()
{
    if (Attached())
        return;
    // A null owner is refused here as well, since casting null gives null.
    if (!qobject_cast<TSimpleBaseForm *>(FOwner.data()))
        throw std::runtime_error("Can't attach TupTiler component to something else than a TForm.");
    // The viewport is the surface an MDI area paints on, so a filter on the area itself would miss
    // those paint events.
    QWidget *served = FOwner;
    // A window holding child windows shows the picture behind them.
    if (auto *mdi = FOwner->findChild<QMdiArea *>())
        served = mdi->viewport();
    FServed = served;
    served->installEventFilter(this);
    if (FActive) {
        // SetActive returns at once for an unchanged value, so the flag is lowered first to get
        // the new widget repainted.
        FActive = false;
        SetActive(true);
    }
}

void TupTiler::Detach()
{
    if (!Attached())
        return;
    const bool wasActive = FActive;
    if (wasActive)
        SetActive(false);
    FServed->removeEventFilter(this);
    FServed->update();
    FServed = nullptr;
    // Assigned directly, because SetActive would ask for a repaint and the state only has to be
    // remembered for the next Attach.
    FActive = wasActive;
}

void TupTiler::SetActive(bool Value)
{
    if (Value == FActive || !FOwner)
        return;
    FActive = Value;
    repaint();
}

void TupTiler::SetTileMode(TTileMode Value)
{
    if (Value == FTileMode)
        return;
    FTileMode = Value;
    if (FActive) {
        // The tiler ends up active as before; the pair of calls serves to request the repaint.
        SetActive(false);
        SetActive(true);
    }
}

void TupTiler::SetBitmap(const QImage &Value)
{
    // A deep copy, as a QImage can wrap a pixel buffer that its owner changes or frees later.
    FBitmap = Value.copy();
    if (!FBitmap.isNull())
        FBackgroundColor = FBitmap.pixelColor(0, 0);
}

void TupTiler::repaint()
{
    if (FServed)
        FServed->update();
}

void TupTiler::CheckImageDim()
{
    // Zero stands for the whole picture and a larger value is cut to it: 500 on a picture 300 high
    // becomes 300. This also replaces a zero before tmStretchAspect divides by it.
    if (FImageHeight == 0 || FImageHeight > FBitmap.height())
        FImageHeight = FBitmap.height();
    if (FImageWidth == 0 || FImageWidth > FBitmap.width())
        FImageWidth = FBitmap.width();
}

void TupTiler::FillClientArea(QPainter &DC, const QSize &Area)
{
    const int W = Area.width(), H = Area.height();
    DC.fillRect(QRect(QPoint(0, 0), Area), FBackgroundColor);
    const QBrush ownerBrush = FOwner ? FOwner->palette().window() : QBrush(Qt::white);
    // A null picture has no width or height, and the tile loops would not advance with steps of 0.
    if (!FBitmap.isNull()) {
        const int w = FBitmap.width(), h = FBitmap.height();
        auto center = [&](const QImage &img) {
            DC.fillRect(QRect(QPoint(0, 0), Area), ownerBrush);
            DC.drawImage(W / 2 - img.width() / 2, H / 2 - img.height() / 2, img);
        };
        switch (FTileMode) {
        case tmTile:
            for (int y = 0; y < H; y += h)
                for (int x = 0; x < W; x += w)
                    DC.drawImage(x, y, FBitmap);
            break;
        case tmStretch:
            CheckImageDim();
            DC.setRenderHint(QPainter::SmoothPixmapTransform);
            DC.drawImage(QRect(0, 0, W, H), FBitmap, QRect(0, 0, FImageWidth, FImageHeight));
            break;
        case tmCenter:
            center(FBitmap);
            break;
        case tmStretchAspect: {
            CheckImageDim();
            const double rx = double(W) / FImageWidth, ry = double(H) / FImageHeight;
            // The larger ratio makes both sides cover the area. A 400x400 picture in 800x600 gives
            // ratios 2 and 1.5, so it is drawn 800x800 at y = 300 - 400 = -100, losing 100 pixels
            // at the top and at the bottom.
            const double f = rx >= ry ? rx : ry;
            QImage tmp(int(std::lround(w * f)), int(std::lround(h * f)), QImage::Format_ARGB32);
            QPainter tp(&tmp);
            // A new QImage has uninitialised pixels, which would show through the transparent
            // parts of the picture.
            tp.fillRect(tmp.rect(), ownerBrush);
            tp.setRenderHint(QPainter::SmoothPixmapTransform);
            tp.drawImage(QRectF(0, 0, FImageWidth * f, FImageHeight * f), FBitmap,
                         QRectF(0, 0, FImageWidth, FImageHeight));
            tp.end();
            center(tmp);
            break;
        }
        // The remaining modes place the picture once, unscaled. Both offsets start at 0, meaning
        // left and top, and each switch moves one axis: a picture 100 wide with tmCenterVTop in an
        // area 800 wide lands at x = 400 - 50 = 350, y = 0.
        default: {
            int x = 0, y = 0;
            switch (FTileMode) {
            case tmRightVCenter:
            case tmRightVTop:
            case tmRightVBottom:
                x = W - w - 1;
                break;
            case tmCenterVTop:
            case tmCenterVBottom:
                x = W / 2 - w / 2;
                break;
            default:
                break;
            }
            switch (FTileMode) {
            case tmLeftVCenter:
            case tmRightVCenter:
                y = H / 2 - h / 2;
                break;
            case tmLeftVBottom:
            case tmRightVBottom:
            case tmCenterVBottom:
                y = H - h;
                break;
            default:
                break;
            }
            DC.fillRect(QRect(QPoint(0, 0), Area), ownerBrush);
            DC.drawImage(x, y, FBitmap);
            break;
        }
        }
    }
    if (FOnCustomDraw) {
        // Drawing runs inside a paint event, and Qt does not support exceptions passing through
        // its event delivery.
        try {
            FOnCustomDraw(this, &DC);
        } catch (...) {
            // The background stays drawn whatever the owner's drawing did.
        }
    }
}

bool TupTiler::eventFilter(QObject *Watched, QEvent *e)
{
    if (Watched == FServed && e->type() == QEvent::Paint) {
        QPainter p(FServed);
        if (FActive && !FBitmap.isNull()) {
            ++FPaintCount;
            FillClientArea(p, FServed->size());
        } else {
            p.fillRect(FServed->rect(), FOwner ? FOwner->palette().window() : QBrush(Qt::white));
        }
        // True ends the event here, so the widget's own painting does not draw over the
        // background.
        return true;
    }
    // Centred and stretched placement depends on the whole size, so a resize redraws everything;
    // the event still goes on to the widget.
    if (Watched == FServed && e->type() == QEvent::Resize)
        FServed->update();
    return QObject::eventFilter(Watched, e);
}
