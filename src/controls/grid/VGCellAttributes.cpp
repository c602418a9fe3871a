/*
 * Stores the looks of cells and reports changes upwards. A setter in TVGCellAttribute compares
 * first and calls FOnChanged only for a new value; TVGCellAttributes routes that call from its
 * four looks into its own FChanged, where the owner listens. Assign copies values only, so the
 * target keeps its own handlers.
 */
#include "controls/grid/VGCellAttributes.h"

#include <QGuiApplication>
#include <QPalette>

TVGCellAttribute::TVGCellAttribute() : FFont(QGuiApplication::font()) {}

void TVGCellAttribute::Changed()
{
    // Calling an empty std::function throws, and no handler is attached while the starting colours
    // are being set.
    if (FOnChanged)
        FOnChanged();
}

// Limits a padding to what a quint8 can hold: -5 becomes 0 and 300 becomes 255, where a plain cast
// would wrap 300 to 44. The setters compare the limited value, so 300 on top of 255 counts as no
// change.
static quint8 padding(int v)
{
    return quint8(v < 0 ? 0 : (v > 255 ? 255 : v));
}

void TVGCellAttribute::SetPaddingLeft(int v)
{
    if (FPaddingLeft == padding(v))
        return;
    FPaddingLeft = padding(v);
    Changed();
}

void TVGCellAttribute::SetPaddingRight(int v)
{
    if (FPaddingRight == padding(v))
        return;
    FPaddingRight = padding(v);
    Changed();
}

void TVGCellAttribute::SetPaddingTop(int v)
{
    if (FPaddingTop == padding(v))
        return;
    FPaddingTop = padding(v);
    Changed();
}

void TVGCellAttribute::SetPaddingBottom(int v)
{
    if (FPaddingBottom == padding(v))
        return;
    FPaddingBottom = padding(v);
    Changed();
}

void TVGCellAttribute::SetColor(const QColor &v)
{
    if (FColor == v)
        return;
    FColor = v;
    Changed();
}

void TVGCellAttribute::SetFont(const QFont &v)
{
    if (FFont == v)
        return;
    FFont = v;
    Changed();
}

void TVGCellAttribute::SetFontColor(const QColor &v)
{
    if (FFontColor == v)
        return;
    FFontColor = v;
    Changed();
}

void TVGCellAttribute::Assign(const TVGCellAttribute &Source)
{
    if (&Source == this)
        return;
    // Compared before copying, since afterwards both sides are equal. The fields are then written
    // directly, so that one Assign gives at most one notification instead of one for each field.
    const bool same = FFont == Source.FFont && FFontColor == Source.FFontColor && FColor == Source.FColor &&
                      FPaddingLeft == Source.FPaddingLeft && FPaddingRight == Source.FPaddingRight &&
                      FPaddingTop == Source.FPaddingTop && FPaddingBottom == Source.FPaddingBottom;
    FFont = Source.FFont;
    FFontColor = Source.FFontColor;
    FColor = Source.FColor;
    FPaddingLeft = Source.FPaddingLeft;
    FPaddingRight = Source.FPaddingRight;
    FPaddingTop = Source.FPaddingTop;
    FPaddingBottom = Source.FPaddingBottom;
    if (!same)
        Changed();
}

TVGCellAttributes::TVGCellAttributes()
{
    const QPalette pal = QGuiApplication::palette();
    FFixed.SetColor(pal.color(QPalette::Active, QPalette::Button));
    FFixed.SetFontColor(pal.color(QPalette::Active, QPalette::ButtonText));
    FNormal.SetColor(pal.color(QPalette::Active, QPalette::Base));
    FNormal.SetFontColor(pal.color(QPalette::Active, QPalette::Text));
    for (TVGCellAttribute *a : {&FActive, &FSelected}) {
        a->SetColor(pal.color(QPalette::Active, QPalette::Highlight));
        a->SetFontColor(pal.color(QPalette::Active, QPalette::HighlightedText));
    }
    // The handlers capture this, so they are valid only for this object at this address; the class
    // cannot be copied.
    for (TVGCellAttribute *a : {&FFixed, &FActive, &FNormal, &FSelected})
        a->FOnChanged = [this] { Changed(); };
}

void TVGCellAttributes::Changed()
{
    if (FChanged)
        FChanged();
}

void TVGCellAttributes::Assign(const TVGCellAttributes &Source)
{
    if (&Source == this)
        return;
    // Each look reports for itself, so the owner may be called up to four times.
    FFixed.Assign(Source.FFixed);
    FActive.Assign(Source.FActive);
    FNormal.Assign(Source.FNormal);
    FSelected.Assign(Source.FSelected);
}
