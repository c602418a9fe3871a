#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>

class QPainter;
class QWidget;

// Placement of the background picture.
enum TTileMode {
    tmTile = 0,        // repeated from the top-left corner
    tmStretch,         // the used part stretched to the client rectangle
    tmCenter,          // once, centred
    tmLeftVCenter,
    tmLeftVTop,
    tmLeftVBottom,
    tmRightVCenter,
    tmRightVTop,
    tmRightVBottom,
    tmCenterVTop,
    tmCenterVBottom,
    tmStretchAspect,   // scaled with its aspect kept until it covers, centred, overflow cut
};

// Paints a picture as the background of a window: for a window that holds child windows,
// behind them (on its MDI area); for any other window, on the window itself. After each
// background drawing the owner may draw on top through OnCustomDraw. Mouse presses on the
// empty background are not taken, so they reach the owner window's own handling.
class TupTiler : public QObject
{
public:
    using TCustomDraw = std::function<void(TupTiler *Sender, QPainter *DC)>;

    // Owner: the window served; not attached yet, inactive, white background.
    explicit TupTiler(QWidget *Owner);
    ~TupTiler() override;

    // Hooks the owner's painting; raises for an owner that is not a program window.
    // Attaching twice does nothing the second time.
    void Attach();
    // Restores the owner's own painting; an active tiler stays marked active so that a
    // later Attach shows the picture again.
    void Detach();
    bool Attached() const { return !FServed.isNull(); }

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    TTileMode TileMode() const { return FTileMode; }
    void SetTileMode(TTileMode Value);
    // Copies the picture; the background colour becomes the colour of its top-left pixel.
    void SetBitmap(const QImage &Value);
    // Uses the caller's picture as it is, without repainting.
    void UseBitmap(const QImage &Value) { FBitmap = Value; }
    const QImage &Bitmap() const { return FBitmap; }
    QColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(const QColor &Value) { FBackgroundColor = Value; }
    int ImageWidth() const { return FImageWidth; }
    void SetImageWidth(int Value) { FImageWidth = Value; }
    int ImageHeight() const { return FImageHeight; }
    void SetImageHeight(int Value) { FImageHeight = Value; }
    void SetOnCustomDraw(TCustomDraw Value) { FOnCustomDraw = std::move(Value); }
    bool AutomaticAttach() const { return FAutomaticAttach; }
    void SetAutomaticAttach(bool Value) { FAutomaticAttach = Value; }

    // The widget painted on while attached (the MDI area's viewport or the owner).
    QWidget *Served() const { return FServed.data(); }
    // How many times the background was painted (each repaint of the served widget).
    int PaintCount() const { return FPaintCount; }

    // Draws the background into a rectangle of that size: the colour, the picture by the
    // mode, then OnCustomDraw (whose exceptions are swallowed).
    void FillClientArea(QPainter &DC, const QSize &Area);

protected:
    bool eventFilter(QObject *Watched, QEvent *e) override;

private:
    void CheckImageDim();
    void repaint();

    bool FAutomaticAttach = true;
    bool FActive = false;
    QImage FBitmap;
    TTileMode FTileMode = tmTile;
    QPointer<QWidget> FOwner;
    QPointer<QWidget> FServed;
    QColor FBackgroundColor = Qt::white;
    int FImageWidth = 0;
    int FImageHeight = 0;
    TCustomDraw FOnCustomDraw;
    int FPaintCount = 0;
};
