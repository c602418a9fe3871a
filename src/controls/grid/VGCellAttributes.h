#pragma once

#include <QColor>
#include <QFont>
#include <functional>

// The look of one kind of cell: background, font with its colour, and the paddings of
// the text box. Every change that alters a value calls OnChanged.
class TVGCellAttribute
{
public:
    TVGCellAttribute();

    int PaddingLeft() const { return FPaddingLeft; }
    int PaddingRight() const { return FPaddingRight; }
    int PaddingTop() const { return FPaddingTop; }
    int PaddingBottom() const { return FPaddingBottom; }
    const QColor &Color() const { return FColor; }
    const QFont &Font() const { return FFont; }
    const QColor &FontColor() const { return FFontColor; }

    void SetPaddingLeft(int v);
    void SetPaddingRight(int v);
    void SetPaddingTop(int v);
    void SetPaddingBottom(int v);
    void SetColor(const QColor &v);
    void SetFont(const QFont &v);
    void SetFontColor(const QColor &v);

    // Copies font, font colour, colour and the four paddings.
    void Assign(const TVGCellAttribute &Source);

    std::function<void()> FOnChanged;

private:
    void Changed();
    quint8 FPaddingRight = 2;
    quint8 FPaddingLeft = 2;
    quint8 FPaddingBottom = 1;
    quint8 FPaddingTop = 1;
    QColor FColor = QColor(255, 255, 255);
    QFont FFont;
    QColor FFontColor = QColor(0, 0, 0);
};

// The four looks of a column or a row band: fixed cells, normal cells, the focused cell
// and selected cells. A change of any of them notifies the owner through FChanged.
class TVGCellAttributes
{
public:
    TVGCellAttributes();
    TVGCellAttributes(const TVGCellAttributes &) = delete;
    TVGCellAttributes &operator=(const TVGCellAttributes &) = delete;

    TVGCellAttribute &Fixed() { return FFixed; }
    TVGCellAttribute &Active() { return FActive; }
    TVGCellAttribute &Normal() { return FNormal; }
    TVGCellAttribute &Selected() { return FSelected; }
    const TVGCellAttribute &Fixed() const { return FFixed; }
    const TVGCellAttribute &Active() const { return FActive; }
    const TVGCellAttribute &Normal() const { return FNormal; }
    const TVGCellAttribute &Selected() const { return FSelected; }

    void Assign(const TVGCellAttributes &Source);

    std::function<void()> FChanged;

private:
    void Changed();
    TVGCellAttribute FFixed;
    TVGCellAttribute FActive;
    TVGCellAttribute FNormal;
    TVGCellAttribute FSelected;
};
