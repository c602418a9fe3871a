#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QWidget>
#include <functional>

class QPainter;

// A framed rectangle with an optional drop shadow at its right and bottom; the base of
// the framed label.
class TCustomGfx : public QWidget
{
    Q_OBJECT
public:
    explicit TCustomGfx(QWidget *parent = nullptr);

    bool HasBorder() const { return FHasBorder; }
    void SetHasBorder(bool Value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    Qt::BrushStyle FillStyle() const { return FFillStyle; }
    // A clear fill makes the control transparent, any other opaque.
    void SetFillStyle(Qt::BrushStyle Value);
    QColor FillColor() const { return FFillColor; }
    void SetFillColor(const QColor &Value);
    QColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(const QColor &Value);
    Qt::PenStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(Qt::PenStyle Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    QSize sizeHint() const override { return QSize(65, 17); }

protected:
    bool FHasBorder = true;
    int FBorderWidth = 1;
    Qt::BrushStyle FFillStyle = Qt::NoBrush;
    QColor FFillColor = Qt::white;
    QColor FBorderColor = Qt::black;
    Qt::PenStyle FBorderStyle = Qt::SolidLine;
    bool FTransparent = true;
};

class TCustomGfxRect : public TCustomGfx
{
    Q_OBJECT
public:
    explicit TCustomGfxRect(QWidget *parent = nullptr);

    bool Shadow() const { return FShadow; }
    // On: a zero width becomes 2; off: the width becomes 0.
    void SetShadow(bool Value);
    QColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(const QColor &Value);
    int ShadowWidth() const { return FShadowWidth; }
    // The shadow shows while the width is above 0.
    void SetShadowWidth(int Value);
    // The inner area left by the last paint after shadow and border.
    QRect MyTextRect() const { return FMyTextRect; }

protected:
    void paintEvent(QPaintEvent *) override;
    // Paints shadow, fill and border; answers the inner area.
    QRect PaintRect(QPainter &P);
    void RepaintParent();

    bool FShadow = false;
    QColor FShadowColor = QColor(192, 192, 192);
    int FShadowWidth = 0;
    QRect FMyTextRect;
};

class TGfxRect : public TCustomGfxRect
{
    Q_OBJECT
public:
    using TCustomGfxRect::TCustomGfxRect;
};

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TCustomGfxLabel : public TCustomGfxRect
{
    Q_OBJECT
public:
    explicit TCustomGfxLabel(QWidget *parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

protected:
    virtual QString GetLabelText() const { return FCaption; }
    virtual void DoDrawText(QPainter &P, QRect &R, int Flags);
    void paintEvent(QPaintEvent *) override;

    Qt::Alignment FAlignment = Qt::AlignLeft;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    QString FCaption;
};

class TGfxLabel : public TCustomGfxLabel
{
    Q_OBJECT
public:
    using TCustomGfxLabel::TCustomGfxLabel;
};

// Margins around a panel button; every change is reported.
class TPanelMargins
{
public:
    int Top() const { return FTop; }
    int Right() const { return FRight; }
    int Left() const { return Fleft; }
    int Bottom() const { return FBottom; }
    void SetTop(int v) { FTop = v; CallChanged(); }
    void SetRight(int v) { FRight = v; CallChanged(); }
    void Setleft(int v) { Fleft = v; CallChanged(); }
    void SetBottom(int v) { FBottom = v; CallChanged(); }
    std::function<void()> OnChange;

private:
    void CallChanged()
    {
        if (OnChange)
            OnChange();
    }
    int FTop = 0, FRight = 0, Fleft = 0, FBottom = 0;
};

enum TImgLayout { ilTop, ilRight, ilBottom, illeft };
enum TBevelCut { bvNone, bvLowered, bvRaised };
using TImageList = QList<QPixmap>;

// A panel that behaves like a push button (lowered while the left mouse button is held
// on it) and can show an image of an image list beside its caption. It never takes the
// keyboard focus, so a click leaves the focus where it was.
class TPanelButton : public QFrame
{
    Q_OBJECT
public:
    explicit TPanelButton(QWidget *parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor &Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    void *Data() const { return FData; }
    void SetData(void *Value) { FData = Value; }

    const TImageList *ImageList() const { return FImageList; }
    void SetImageList(const TImageList *Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TImgLayout ImgLayout() const { return FLayout; }
    void SetLayout(TImgLayout Value) { FLayout = Value; }
    TPanelMargins &Margins() { return FMargins; }
    void SetMargins(const TPanelMargins &Value);
    // Aligned buttons keep their margins free inside their area.
    bool Aligned() const { return FAligned; }
    void SetAligned(bool Value);

    std::function<void(QObject *Sender, QPainter *Canvas, const QRect &Rect)> OnPaint;
    std::function<void(QObject *Sender)> OnClick;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    QRect ClientRect() const;

private:
    void UpdateMargins();

    QString FCaption;
    QColor FColor;
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FSavedBevel = bvRaised;
    int FBevelWidth = 1;
    int FTag = 0;
    void *FData = nullptr;
    int FImageIndex = -1;
    const TImageList *FImageList = nullptr;
    TImgLayout FLayout = ilTop;
    TPanelMargins FMargins;
    bool FAligned = false;
    bool FDown = false;
};

// Draws an image of a list with the button's caption in a rectangle of the button.
void DrawPanelImgFromLi(QPainter &P, const TImageList *Li, int Index, TPanelButton *Btn, TImgLayout Layout,
                        const QRect &R);
void DrawPanelImgFrombmp(QPainter &P, const QPixmap &Bmp, TPanelButton *Btn, const QRect &R, TImgLayout Layout);
