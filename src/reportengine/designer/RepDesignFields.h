#pragma once

// The designer's own light-weight fields. While a design is open in the designer every
// report field is held by one of these: its place in design pixels (96 per inch at zoom
// 100, relative to its section's corner) and the properties the designer edits. Each draws
// itself on the design surface and is turned into a report field when the design is
// written (and back when it is read, see TRepSecPan).
//
// Every setter stores a value only when it differs and then reports the field modified to
// its section, which passes the news on to the surface only for the surface's primary
// field (the surface repaints and tells its window).

#include "reportengine/BarCodeFields.h"
#include "reportengine/ReportFields.h"

#include <QImage>
#include <QPainterPath>
#include <QRect>

#include <array>
#include <memory>
#include <vector>

#include <QtNumeric>

class QFont;
class QPainter;
class QWidget;

namespace report {

// A rectangle in design pixels: left, top, width, height.
struct TBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TBounds &) const = default;
};

class TFldsList;
class TRepSecPan;
class TRepDesign;

class TFldData {
public:
    explicit TFldData(TFldsList *OwnerList);
    virtual ~TFldData();
    TFldData(const TFldData &) = delete;
    TFldData &operator=(const TFldData &) = delete;

    // Draws the field into the zoomed rectangle R; the base draws nothing.
    virtual void RenderAt(QPainter &Canvas, const QRect &R);
    virtual TVR_FieldType FldTypeId() const = 0;
    // The class's own name ("TFldText", ...).
    virtual QString ClassName() const = 0;
    // The report field class serving the type; none when no class is registered for it.
    const TVR_FieldClass *FldClass() const;

    int FieldCode() const { return FFieldCode; }
    // Stored without reporting.
    void SetFieldCode(int v) { FFieldCode = v; }
    TBounds Bounds() const { return FBoundsPx; }
    QRect BoundsRect() const { return {FBoundsPx.Left, FBoundsPx.Top, FBoundsPx.Width, FBoundsPx.Height}; }
    int Left() const { return FBoundsPx.Left; }
    int Top() const { return FBoundsPx.Top; }
    int Width() const { return FBoundsPx.Width; }
    int Height() const { return FBoundsPx.Height; }
    // Index 0 left, 1 top, 2 width, 3 height.
    void SetBoundsPx(int Index, int Pixels);
    // The millimetres given are kept (and written back as given) while the field stays on
    // the pixel they fall on: a place typed as 57.00 mm is not stored as 56.89 mm.
    void SetBounds(int Index, double Mm);
    // All four in millimetres, without reporting (a field read from a report).
    void SetBoundsMmQuiet(const TVR_Bounds &Mm);
    void SetLeft(int v) { SetBoundsPx(0, v); }
    void SetTop(int v) { SetBoundsPx(1, v); }
    void SetWidth(int v) { SetBoundsPx(2, v); }
    void SetHeight(int v) { SetBoundsPx(3, v); }
    TVR_Bounds GetBoundsMm() const;
    double LeftMm() const { return BoundMm(0); }
    double TopMm() const { return BoundMm(1); }
    double WidthMm() const { return BoundMm(2); }
    double HeightMm() const { return BoundMm(3); }
    // One of the four in millimetres: as given while the pixels still match it, else the
    // pixels' millimetres (after a drag or a position rule moved the field).
    double BoundMm(int Index) const;
    // Stores the four without reporting.
    void SetDefBounds(int l, int t, int w, int h) { FBoundsPx = {l, t, w, h}; }

    TVR_HorizAlign HorizAlign() const { return FHorizAlign; }
    void SetHorizAlign(TVR_HorizAlign v);
    TVR_VertAlign VertAlign() const { return FVertAlign; }
    void SetVertAlign(TVR_VertAlign v);

    TFldsList *OwnerList() const { return FOwnerList; }
    TRepSecPan *Section() const;
    TRepDesign *Designer() const;
    void BringToFront();
    void SendToBack();
    // Draws the field at its zoomed place, offset by its section's zoomed corner.
    void Render(QPainter &Canvas, const QPoint &SectionOrigin);

protected:
    friend class TFldsList;
    friend class TRepSecPan;
    friend class TRepDesign;
    void Changed();
    // v × zoom div 100 with the surface's zoom (100 without a surface).
    int Zoom(int v) const;

    TBounds FBoundsPx{0, 0, 65, 17};
    // The millimetres last given for each of the four (NaN: none given).
    std::array<double, 4> FBoundsMm{qQNaN(), qQNaN(), qQNaN(), qQNaN()};
    TFldsList *FOwnerList;
    int FFieldCode = 0;
    TVR_HorizAlign FHorizAlign = vrhfaNone;
    TVR_VertAlign FVertAlign = vrvfaNone;
};

class TFldBaseLine : public TFldData {
public:
    explicit TFldBaseLine(TFldsList *OwnerList) : TFldData(OwnerList) {}
    bool HasBorder() const { return FHasBorder; }
    // Not reported; switched on, a width of 0 becomes 1 and a clear style solid.
    void SetHasBorder(bool v);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int v);
    unsigned BorderColor() const { return FBorderColor; }
    void SetBorderColor(unsigned v);
    int BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(int v);
    virtual void PrepareToDrawBorder(QPainter &Canvas);

protected:
    friend class TRepSecPan;
    bool FHasBorder = false;
    int FBorderWidth = 1;
    unsigned FBorderColor = 0;
    int FBorderStyle = vrpsSolid;
};

class TFldLine : public TFldBaseLine {
public:
    explicit TFldLine(TFldsList *OwnerList);
    TVR_FieldType FldTypeId() const override { return vrftLine; }
    QString ClassName() const override { return QStringLiteral("TFldLine"); }
    void RenderAt(QPainter &Canvas, const QRect &R) override;
    TVR_LineAlignment LineAlignment() const { return FLineAlignment; }
    void SetLineAlignment(TVR_LineAlignment v);
    TVR_LineType LineType() const { return FLineType; }
    void SetLineType(TVR_LineType v);

protected:
    friend class TRepSecPan;
    TVR_LineAlignment FLineAlignment = vrlaMiddle;
    TVR_LineType FLineType = vrltHorizontal;
};

class TFldShape : public TFldBaseLine {
public:
    explicit TFldShape(TFldsList *OwnerList);
    bool Transparent() const { return FTransparent; }
    // Switched off, a clear fill style becomes solid.
    void SetTransparent(bool v);
    int FillStyle() const { return FFillStyle; }
    void SetFillStyle(int v);
    unsigned FillColor() const { return FFillColor; }
    void SetFillColor(unsigned v);
    void PrepareToDrawBorder(QPainter &Canvas) override;
    virtual void PrepareToDrawBackground(QPainter &Canvas);

protected:
    friend class TRepSecPan;
    bool FTransparent = false;
    int FFillStyle = vrbsSolid;
    unsigned FFillColor = 0xFFFFFF;
};

class TFldShapeWithShadow : public TFldShape {
public:
    explicit TFldShapeWithShadow(TFldsList *OwnerList) : TFldShape(OwnerList) {}
    bool Shadow() const { return FShadow; }
    // Switched on, a width of 0 becomes 2.
    void SetShadow(bool v);
    int ShadowWidth() const { return FShadowWidth; }
    void SetShadowWidth(int v);
    unsigned ShadowColor() const { return FShadowColor; }
    void SetShadowColor(unsigned v);
    // Where the shape was last drawn (inside its shadow).
    QRect InnerRect() const { return FInnerRect; }

    void RenderAt(QPainter &Canvas, const QRect &R) override;
    virtual QPainterPath FldCreateRegion(const QRect &R) = 0;
    virtual void FldDrawShape(const QRect &R, QPainter &Canvas) = 0;
    virtual void FldDrawContent(const QRect &R, QPainter &Canvas) { Q_UNUSED(R) Q_UNUSED(Canvas) }
    virtual void DrawShadow(QRect &R, QPainter &Canvas);

protected:
    friend class TRepSecPan;
    bool FShadow = false;
    int FShadowWidth = 2;
    unsigned FShadowColor = 0xC0C0C0;
    QRect FInnerRect;
};

class TFldRect : public TFldShapeWithShadow {
public:
    using TFldShapeWithShadow::TFldShapeWithShadow;
    TVR_FieldType FldTypeId() const override { return vrftRect; }
    QString ClassName() const override { return QStringLiteral("TFldRect"); }
    QPainterPath FldCreateRegion(const QRect &R) override;
    void FldDrawShape(const QRect &R, QPainter &Canvas) override;
};

class TFldRoundedRect : public TFldShapeWithShadow {
public:
    using TFldShapeWithShadow::TFldShapeWithShadow;
    TVR_FieldType FldTypeId() const override { return vrftRoundRect; }
    QString ClassName() const override { return QStringLiteral("TFldRoundedRect"); }
    QPainterPath FldCreateRegion(const QRect &R) override;
    void FldDrawShape(const QRect &R, QPainter &Canvas) override;
    int RoundWidth() const { return FRoundWidth; }
    void SetRoundWidth(int v);
    int RoundHeight() const { return FRoundHeight; }
    void SetRoundHeight(int v);

protected:
    friend class TRepSecPan;
    int FRoundWidth = 25;
    int FRoundHeight = 25;
};

class TFldPolygon : public TFldShapeWithShadow {
public:
    explicit TFldPolygon(TFldsList *OwnerList);
    TVR_FieldType FldTypeId() const override { return vrftPolygon; }
    QString ClassName() const override { return QStringLiteral("TFldPolygon"); }
    QPainterPath FldCreateRegion(const QRect &R) override;
    void FldDrawShape(const QRect &R, QPainter &Canvas) override;
    // The points in design pixels relative to the field's corner, valid for RefSize.
    const QList<QPoint> &Polygon() const { return FPolygonPx; }
    void SetPolygon(const QList<QPoint> &Points, const QSize &RefSize);
    QSize RefSize() const { return FRefSize; }
    // The zoomed outline for the rectangle R (fewer than 3 points: none).
    QPolygon ScreenPoints(const QRect &R) const;

protected:
    friend class TRepSecPan;
    QList<QPoint> FPolygonPx;
    QSize FRefSize;
};

class TFldEllipse : public TFldShapeWithShadow {
public:
    using TFldShapeWithShadow::TFldShapeWithShadow;
    TVR_FieldType FldTypeId() const override { return vrftEllipse; }
    QString ClassName() const override { return QStringLiteral("TFldEllipse"); }
    QPainterPath FldCreateRegion(const QRect &R) override;
    void FldDrawShape(const QRect &R, QPainter &Canvas) override;
};

class TFldBitmap : public TFldRect {
public:
    explicit TFldBitmap(TFldsList *OwnerList);
    TVR_FieldType FldTypeId() const override { return vrftBitmap; }
    QString ClassName() const override { return QStringLiteral("TFldBitmap"); }
    void RenderAt(QPainter &Canvas, const QRect &R) override;
    void FldDrawContent(const QRect &R, QPainter &Canvas) override;
    void FieldRenderBitmap(const QRect &R, QPainter &Canvas);

    // The picture (a null image while none was given); a new picture reports the field.
    const QImage &GetBitmap() const { return FBitmap; }
    void SetBitmap(const QImage &Picture);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool v);
    int HAlignment() const { return FHAlignment; }
    void SetHAlignment(int v);
    int VAlignment() const { return FVAlignment; }
    void SetVAlignment(int v);

protected:
    friend class TRepSecPan;
    QImage FBitmap;
    bool FStretch = false;
    int FHAlignment = vrtaCenter;
    int FVAlignment = vrtaMiddle;
};

class TFldDbBitmap : public TFldBitmap {
public:
    using TFldBitmap::TFldBitmap;
    TVR_FieldType FldTypeId() const override { return vrftDbBitmap; }
    QString ClassName() const override { return QStringLiteral("TFldDbBitmap"); }
};

class TFldSimpleText : public TFldRect {
public:
    explicit TFldSimpleText(TFldsList *OwnerList);
    // Draws the field, and where its text comes from the document or the report when it
    // prints, a dotted frame and (without a designed text) its name in the box.
    void RenderAt(QPainter &Canvas, const QRect &R) override;
    void FldDrawContent(const QRect &R, QPainter &Canvas) override;
    // Whether the printed text comes from the document or the report (a field code, a data
    // field or a system field), so that the designer shows it as a field.
    bool FilledAtPrint() const;
    // The name the designer shows in the box of such a field without a designed text.
    QString PlaceholderName() const;
    // Qt alignment and wrapping of the text in its box.
    virtual int MyGetTextRenderFlags() const;

    QString Text() const { return FText; }
    void SetText(const QString &v);
    int HAlignment() const { return FHAlignment; }
    void SetHAlignment(int v);
    int VAlignment() const { return FVAlignment; }
    void SetVAlignment(int v);
    TVR_BiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TVR_BiDiMode v);
    const TVR_Font &Font() const { return FFont; }
    // Copies the whole font; always reported.
    void SetFont(const TVR_Font &f);
    void SetFontName(const QString &v);
    void SetFontSize(double v);
    void SetFontCharSet(int v);
    int FontCharSet() const { return FCharSet; }
    void SetFontColor(unsigned v);
    // Style 0 bold, 1 italic, 2 underline, 3 strike-out.
    void SetFontStyle(int Style, bool On);
    bool HasFontStyle(int Style) const { return FFont.Style & (1 << Style); }

protected:
    friend class TRepSecPan;
    QString FText;
    int FHAlignment = vrtaCenter;
    int FVAlignment = vrtaMiddle;
    TVR_BiDiMode FBiDiMode = vrbdLeftToRight;
    TVR_Font FFont;
    int FCharSet = 1; // the default character set; kept only for the window
};

class TFldBarCode : public TFldSimpleText {
public:
    explicit TFldBarCode(TFldsList *OwnerList) : TFldSimpleText(OwnerList) {}
    TVR_FieldType FldTypeId() const override { return vrftBarCode; }
    QString ClassName() const override { return QStringLiteral("TFldBarCode"); }
    void RenderAt(QPainter &Canvas, const QRect &R) override;
    void FldDrawContent(const QRect &R, QPainter &Canvas) override;
    TVR_BarCodeType BarCodeType() const { return FBarCodeType; }
    void SetBarCodeType(TVR_BarCodeType v);

protected:
    friend class TRepSecPan;
    TVR_BarCodeType FBarCodeType = vrbtCode39Extended;
};

class TFldQR : public TFldSimpleText {
public:
    explicit TFldQR(TFldsList *OwnerList) : TFldSimpleText(OwnerList) {}
    TVR_FieldType FldTypeId() const override { return vrftQR; }
    QString ClassName() const override { return QStringLiteral("TFldQR"); }
    void RenderAt(QPainter &Canvas, const QRect &R) override;
    void FldDrawContent(const QRect &R, QPainter &Canvas) override;
    TVQRCodeEncoding Encoding() const { return FEncoding; }
    void SetEncoding(TVQRCodeEncoding v);

protected:
    friend class TRepSecPan;
    TVQRCodeEncoding FEncoding = vqrAuto;
};

class TFldSystem : public TFldSimpleText {
public:
    explicit TFldSystem(TFldsList *OwnerList);
    int MyGetTextRenderFlags() const override;
    QString TextFormat() const { return FTextFormat; }
    void SetTextFormat(const QString &v);

protected:
    friend class TRepSecPan;
    QString FTextFormat;
};

// The system fields differ only in their type.
template <TVR_FieldType Type> class TFldSystemOf : public TFldSystem {
public:
    using TFldSystem::TFldSystem;
    TVR_FieldType FldTypeId() const override { return Type; }
    QString ClassName() const override;
};
using TFldPrintDate = TFldSystemOf<vrftPrintDate>;
using TFldPrintTime = TFldSystemOf<vrftPrintTime>;
using TFldPageNo = TFldSystemOf<vrftPageNo>;
using TFldTotalPages = TFldSystemOf<vrftTotalPages>;
using TFldPageOfTotal = TFldSystemOf<vrftPageOfTotal>;
using TFldRowNo = TFldSystemOf<vrftRowNo>;

class TFldText : public TFldSimpleText {
public:
    explicit TFldText(TFldsList *OwnerList) : TFldSimpleText(OwnerList) {}
    TVR_FieldType FldTypeId() const override { return vrftText; }
    QString ClassName() const override { return QStringLiteral("TFldText"); }
    int MyGetTextRenderFlags() const override;
    void FldDrawContent(const QRect &R, QPainter &Canvas) override;

    bool TreatNewLine() const { return FTreatNewLine; }
    void SetTreatNewLine(bool v);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool v);
    bool CanExpand() const { return FCanExpand; }
    void SetCanExpand(bool v);
    int TextFmtType() const { return FTextFmtType; }
    void SetTextFmtType(int v);

protected:
    friend class TRepSecPan;
    bool FTreatNewLine = false;
    bool FWordWrap = false;
    bool FMultiLine = false;
    bool FCanExpand = false;
    int FTextFmtType = 0;
};

class TFldDbText : public TFldText {
public:
    using TFldText::TFldText;
    TVR_FieldType FldTypeId() const override { return vrftDbText; }
    QString ClassName() const override { return QStringLiteral("TFldDbText"); }
};

class TFldMultiValueText : public TFldText {
public:
    explicit TFldMultiValueText(TFldsList *OwnerList);
    TVR_FieldType FldTypeId() const override { return vrftMultiValue; }
    QString ClassName() const override { return QStringLiteral("TFldMultiValueText"); }
    QString FieldStart() const { return FFldStart; }
    void SetFieldStart(const QString &v);
    QString FieldEnd() const { return FFldEnd; }
    void SetFieldEnd(const QString &v);

protected:
    friend class TRepSecPan;
    QString FFldEnd = QStringLiteral("}}");
    QString FFldStart = QStringLiteral("{{");
};

class TFldDbMultiValueText : public TFldMultiValueText {
public:
    using TFldMultiValueText::TFldMultiValueText;
    TVR_FieldType FldTypeId() const override { return vrftDbMultiValue; }
    QString ClassName() const override { return QStringLiteral("TFldDbMultiValueText"); }
};

// A Qt font as a design font: its name, size (FallbackSize when it has none), styles and
// the given colour.
TVR_Font DesignFont(const QFont &Font, double FallbackSize, unsigned Color);
// The colour dialog opened on Color; false when it was cancelled.
bool PickColor(QWidget *Parent, unsigned &Color);

// Makes the designer field of a type (none for a type without a designer class) with the
// settings its class gives at creation.
std::unique_ptr<TFldData> NewDesignField(int Type, TFldsList *OwnerList);

// The fields of one section, in drawing order: the last is drawn last, on top.
class TFldsList {
public:
    explicit TFldsList(TRepSecPan *Sec) : FSec(Sec) {}
    TRepSecPan *Sec() const { return FSec; }
    int Count() const { return int(FItems.size()); }
    TFldData *Items(int i) const { return FItems.at(size_t(i)).get(); }
    int IndexOf(const TFldData *Field) const;
    TFldData *Add(std::unique_ptr<TFldData> Field);
    // Destroys the field.
    void Remove(TFldData *Field);
    // Takes the field out without destroying it.
    std::unique_ptr<TFldData> Extract(TFldData *Field);
    void Clear() { FItems.clear(); }
    void BringToFront(TFldData *Field);
    void SendToBack(TFldData *Field);
    // The largest bottom edge of the fields; 0 when empty.
    int GetRowHeight() const;
    // Of the line fields: the horizontal one with the smallest top, the vertical one with
    // the smallest left greater than X, and the one with the largest left smaller than X.
    TFldLine *TopMostHorzLine() const;
    TFldLine *LeftMostVertLine(int X) const;
    TFldLine *RightMostVertLine(int X) const;

private:
    TRepSecPan *FSec;
    std::vector<std::unique_ptr<TFldData>> FItems;
};

} // namespace report
