/*
 * Builds the drawable fields as a chain of classes in which each level adds one group of settings:
 * border, then fill, then shadow, then outline. Pictures and texts derive from the plain
 * rectangle, so they inherit all of these and override the content hook. The shadow level
 * overrides the render entry point and leaves the outline and its region to the concrete shapes.
 * For texts, reading the raw value, formatting it and choosing the render flags are separate
 * virtual steps that subclasses replace one by one. At the end, helper functions create ready-made
 * fields inside a section.
 */
#pragma once

// The drawn fields of a design: lines, shapes with fill and shadow, pictures, texts and the
// system values (date, time, page numbers, row number). Each answers its type number through
// its class record and reads and writes its own name=value lines.

#include "reportengine/ReportBase.h"
#include "reportengine/Renderer.h"

#include <QImage>

namespace report {

// Pen styles of borders as designs store them.
enum : int { vrpsSolid, vrpsDash, vrpsDot, vrpsDashDot, vrpsDashDotDot, vrpsClear, vrpsInsideFrame };
// Fill styles as designs store them.
enum : int { vrbsSolid, vrbsClear, vrbsHorizontal, vrbsVertical, vrbsFDiagonal, vrbsBDiagonal, vrbsCross, vrbsDiagCross };
// Stored numbers can't be cast to the Qt enum: vrpsSolid is 0, which in Qt is NoPen, and
// vrpsInsideFrame has no Qt counterpart at all.
Qt::PenStyle PenStyleToQt(int style);
// A plain cast would turn fills around: vrbsSolid is 0, which Qt reads as NoBrush, while vrbsClear
// is 1, which Qt reads as SolidPattern.
Qt::BrushStyle BrushStyleToQt(int style);

// Text and picture alignments inside a field's box.
enum THAlignment : int { vrtaLeft, vrtaRight, vrtaCenter, vrtaBidi, vrtaBidiX };
// The order is the stored value, so middle is 2 and bottom is 1. Reordering the names would change
// the meaning of designs already saved.
enum TVAlignment : int { vrtaTop, vrtaBottom, vrtaMiddle };

// While on, a shadowed shape gives up room for its shadow inside its own box; on from start.
extern bool VRep_InnerFieldShadow;

class TVR_FBaseLine : public TVR_Field {
public:
    TVR_FBaseLine(const TVR_FieldClass *cls, TVR_Section *parent) : TVR_Field(cls, parent) {}
    // This getter and the setter below work as a pair. A setting added to a class survives saving
    // and loading only if both know it under the same name, and the same holds for the overrides
    // further down.
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;

    // Style and width are read through virtual getters because a subclass may answer something
    // other than the stored value, as TVR_FLine does. Reading FBorderStyle or FBorderWidth
    // directly bypasses that.
    virtual int GetBorderStyle() const { return FBorderStyle; }
    virtual int GetBorderWidth() const { return FBorderWidth; }
    virtual void PrepareToDrawBorder(TVR_Renderer *renderer);
    void SetBorderStyle(int v) { FBorderStyle = v; }
    void SetBorderWidth(int v) { FBorderWidth = v; }
    void SetBorderColor(unsigned v) { FBorderColor = v; }
    unsigned GetBorderColor() const { return FBorderColor; }

protected:
    // True when the page is printed mirrored (print language differs from the design's).
    bool MirrorPrint() const;
    bool PrintRightToLeft() const;
    unsigned FBorderColor = 0;
    int FBorderWidth = 1;
    int FBorderStyle = vrpsSolid;
};

// A line consists of nothing but its border, so the settings that would hide the border of a shape
// are replaced here when read. The stored values stay untouched.
class TVR_FLine : public TVR_FBaseLine {
public:
    TVR_FLine(const TVR_FieldClass *cls, TVR_Section *parent) : TVR_FBaseLine(cls, parent) {}
    static const TVR_FieldClass *Class();
    // After SetBorderStyle(vrpsClear) the field still holds 5, but this returns vrpsSolid, 0.
    // Other styles, including vrpsInsideFrame, pass through unchanged.
    int GetBorderStyle() const override { return FBorderStyle == vrpsClear ? vrpsSolid : FBorderStyle; }
    // Exactly 0 becomes 1; no other width is altered, so a width of 3 stays 3.
    int GetBorderWidth() const override { return FBorderWidth == 0 ? 1 : FBorderWidth; }
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;
    double FieldRenderAt(const TVR_Rect &rect, TVR_Renderer *renderer) override;

    // The end points and the line type are stored independently. Setting the points does not
    // change FLineType, which starts as vrltHorizontal, so code that wants another kind of line
    // must also call SetLineType.
    void SetFromPoint(const TVR_Point &p) { FFromPoint = p; }
    void SetToPoint(const TVR_Point &p) { FToPoint = p; }
    void SetLineType(TVR_LineType t) { FLineType = t; }
    void SetAlignment(TVR_LineAlignment a) { FAlignment = a; }
    TVR_LineAlignment GetAlignment() const { return FAlignment; }
    TVR_Point GetFromPoint() const { return FFromPoint; }
    TVR_Point GetToPoint() const { return FToPoint; }
    TVR_LineType GetLineType() const { return FLineType; }

private:
    TVR_Point FFromPoint, FToPoint;
    TVR_LineType FLineType = vrltHorizontal;
    TVR_LineAlignment FAlignment = vrlaLeft;
};

// Adds the interior to the border. Whether a border is wanted is a flag of its own here, so it can
// be switched off without losing the stored colour, width and style.
class TVR_FBaseShape : public TVR_FBaseLine {
public:
    TVR_FBaseShape(const TVR_FieldClass *cls, TVR_Section *parent) : TVR_FBaseLine(cls, parent) {}
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;
    void PrepareToDrawBorder(TVR_Renderer *renderer) override;
    // Virtual, unlike the inline colour and style setters around it, so a subclass can react to
    // the change. Assigning FHasBorder directly would skip such an override.
    virtual void SetHasBorder(bool v) { FHasBorder = v; }
    virtual void PrepareToDrawBackground(TVR_Renderer *renderer);

    void SetTransparent(bool v);
    // Stores the colour and nothing else. From the defaults below, a shape given just a colour
    // still has the style vrbsClear and is still marked transparent.
    void SetFillColor(unsigned v) { FFillColor = v; }
    void SetFillStyle(int v) { FFillStyle = v; }
    unsigned GetFillColor() const { return FFillColor; }
    int GetFillStyle() const { return FFillStyle; }
    bool GetHasBorder() const { return FHasBorder; }
    bool GetTransparent() const { return FTransparent; }

protected:
    int FFillStyle = vrbsClear;
    unsigned FFillColor = 0xFFFFFF;
    bool FHasBorder = true;
    bool FTransparent = true;
};

// Abstract: a concrete shape has to supply both FldDrawShape and FldCreateRegion, and the two
// should describe the same outline for the same rectangle.
class TVR_FShapeWithShadow : public TVR_FBaseShape {
public:
    TVR_FShapeWithShadow(const TVR_FieldClass *cls, TVR_Section *parent) : TVR_FBaseShape(cls, parent) {}
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;
    double FieldRenderAt(const TVR_Rect &rect, TVR_Renderer *renderer) override;

    // Takes the rectangle by non-const reference, so it may change the caller's copy. What is
    // drawn after the call should use the rectangle as it was left, not one saved before.
    virtual void DrawShadow(TVR_Rect &r, TVR_Renderer *renderer);
    // Empty by default, so ellipses, polygons and plain rectangles have no content of their own.
    // TVR_FBitmap and TVR_FCustomText override it.
    virtual void FldDrawContent(const TVR_Rect &, TVR_Renderer *) {}
    virtual void FldDrawShape(const TVR_Rect &r, TVR_Renderer *renderer) = 0;
    virtual QPainterPath FldCreateRegion(const TVR_Rect &r, TVR_Renderer *renderer) = 0;

    void SetShadow(bool v);
    void SetShadowColor(unsigned v) { FShadowColor = v; }
    void SetShadowWidth(int w);
    bool GetShadow() const { return FShadow; }
    unsigned GetShadowColor() const { return FShadowColor; }
    int GetShadowWidth() const { return FShadowWidth; }
    // Where the shape was last drawn, inside its shadow.
    TVR_Rect InnerRect() const { return FInnerRect; }

protected:
    bool FShadow = false;
    int FShadowWidth = 0;
    // This default and those of the border and fill colours read the same with red and blue
    // swapped, so they give no hint of the byte order in use.
    unsigned FShadowColor = 0xC0C0C0;
    // A result of drawing rather than a setting. It describes the latest drawing, and a field
    // drawn several times keeps no record of the earlier places.
    TVR_Rect FInnerRect;
};

// Serves both as a field of its own and as the base of pictures and texts, so a change to its
// outline or region reaches those too unless they override it.
class TVR_FRect : public TVR_FShapeWithShadow {
public:
    TVR_FRect(const TVR_FieldClass *cls, TVR_Section *parent) : TVR_FShapeWithShadow(cls, parent) {}
    static const TVR_FieldClass *Class();
    void FldDrawShape(const TVR_Rect &r, TVR_Renderer *renderer) override;
    QPainterPath FldCreateRegion(const TVR_Rect &r, TVR_Renderer *renderer) override;
};

class TVR_FRoundedRect : public TVR_FShapeWithShadow {
public:
    TVR_FRoundedRect(const TVR_FieldClass *cls, TVR_Section *parent) : TVR_FShapeWithShadow(cls, parent) {}
    static const TVR_FieldClass *Class();
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;
    void FldDrawShape(const TVR_Rect &r, TVR_Renderer *renderer) override;
    QPainterPath FldCreateRegion(const TVR_Rect &r, TVR_Renderer *renderer) override;
    // Width and height of the rounding are independent. Changing one leaves the other at its
    // value, so an even corner needs both calls.
    void SetRoundWidth(double v) { FRoundWidth = v; }
    void SetRoundHeight(double v) { FRoundHeight = v; }
    double GetRoundWidth() const { return FRoundWidth; }
    double GetRoundHeight() const { return FRoundHeight; }

private:
    double FRoundWidth = 5;
    double FRoundHeight = 5;
};

// Adds no settings, so it has no property overrides and is stored with exactly the lines of its
// base class.
class TVR_FEllipse : public TVR_FShapeWithShadow {
public:
    TVR_FEllipse(const TVR_FieldClass *cls, TVR_Section *parent) : TVR_FShapeWithShadow(cls, parent) {}
    static const TVR_FieldClass *Class();
    void FldDrawShape(const TVR_Rect &r, TVR_Renderer *renderer) override;
    QPainterPath FldCreateRegion(const TVR_Rect &r, TVR_Renderer *renderer) override;
};

class TVR_FPolygon : public TVR_FShapeWithShadow {
public:
    TVR_FPolygon(const TVR_FieldClass *cls, TVR_Section *parent);
    static const TVR_FieldClass *Class();
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;
    void FldDrawShape(const TVR_Rect &r, TVR_Renderer *renderer) override;
    QPainterPath FldCreateRegion(const TVR_Rect &r, TVR_Renderer *renderer) override;
    // Stores the points as given and does not adjust the field's bounds to fit them. GetPolygon
    // returns a copy, so an edited outline must be handed back through this setter.
    void SetPolygon(const TVR_PointArray &points) { FPolygon = points; }
    TVR_PointArray GetPolygon() const { return FPolygon; }
    // The page points of the outline for a field whose top-left corner is at origin.
    TVR_PointArray PagePoints(const TVR_Rect &origin) const;

private:
    TVR_PointArray FPolygon;
};

class TVR_FBitmap : public TVR_FRect {
public:
    TVR_FBitmap(const TVR_FieldClass *cls, TVR_Section *parent);
    static const TVR_FieldClass *Class();
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;
    double FieldRenderAt(const TVR_Rect &rect, TVR_Renderer *renderer) override;
    void FldDrawContent(const TVR_Rect &r, TVR_Renderer *renderer) override;
    virtual void SetStretch(bool v) { FStretch = v; }
    virtual void DrawBitmap(const TVR_Rect &r, TVR_Renderer *renderer);

    // QImage shares its pixels between copies until one is written to, so passing pictures in and
    // out by value is cheap, and painting on a returned copy does not alter the field.
    void SetBitmap(const QImage &picture) { FBitmap = picture; }
    QImage GetBitmap() const { return FBitmap; }
    // The spelling differs from SetHAlignment in TVR_FCustomText. The two classes share no
    // alignment setter, so code handling both has to address them separately.
    void SeTHAlignment(int v) { FHAlignment = v; }
    void SetVAlignment(int v) { FVAlignment = v; }
    int GetHAlignment() const { return FHAlignment; }
    int GetVAlignment() const { return FVAlignment; }
    bool GetStretch() const { return FStretch; }

protected:
    bool FStretch = true;
    QImage FBitmap; // what is drawn; a handler may replace it with a picture of its own
    int FHAlignment = vrtaLeft;
    // Pictures start at the top of their box, whereas TVR_FCustomText starts in the middle.
    int FVAlignment = vrtaTop;
};

// Adds no state or behaviour over TVR_FBitmap. The difference lies in the class record, and the
// inherited constructor takes that record as an argument, so the caller must pass the matching
// one.
class TVR_FDbBitmap : public TVR_FBitmap {
public:
    using TVR_FBitmap::TVR_FBitmap;
    // Static, so it is chosen by the type written in the code: called through a TVR_FBitmap
    // pointer, it yields the record of TVR_FBitmap even when the object is a TVR_FDbBitmap.
    static const TVR_FieldClass *Class();
};

// ---------------------------------------------------------------------------------------

class TVR_FCustomText : public TVR_FRect {
public:
    TVR_FCustomText(const TVR_FieldClass *cls, TVR_Section *parent);
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;
    void FldDrawContent(const TVR_Rect &r, TVR_Renderer *renderer) override;

    virtual void UseFldTextAttributes(TVR_Renderer *renderer);
    // Reading and formatting are separate virtual steps, so a subclass can change where the text
    // comes from without touching how it is formatted, or the reverse.
    virtual QString Rep_ReadText();
    QString GetFormatedText() override;
    virtual int GetTextRenderFlags(const QString &text, TVR_Renderer *renderer, const TVR_Rect &r);

    void SetHAlignment(int v) { FHAlignment = v; }
    int GetHAlignment() const { return FHAlignment; }
    void SetVAlignment(int v) { FVAlignment = v; }
    int GetVAlignment() const { return FVAlignment; }
    void SetBiDiMode(TVR_BiDiMode v) { FBiDiMode = v; }
    TVR_BiDiMode GetBiDiMode() const { return FBiDiMode; }
    void SetOrgText(const QString &t) { FOrgText = t; }
    QString GetOrgText() const { return FOrgText; }
    // Takes name, size and style; the colour stays.
    void SetFont(const TVR_Font &f);
    TVR_Font GetFont() const { return FFont; }
    // Together with SetFont this makes the order of calls irrelevant: a colour set first survives
    // a later font, and a font set first keeps its name, size and style.
    void SetFontColor(unsigned c) { FFont.Color = c; }
    bool LastDrawnRightToLeft() const { return FR2L; }

protected:
    int CurrentRow() const;
    TVR_Font FFont;
    // Remembered from drawing and false until then, so LastDrawnRightToLeft says nothing about a
    // field that has not been drawn yet.
    bool FR2L = false;
    QString FOrgText;
    int FHAlignment = vrtaLeft;
    int FVAlignment = vrtaMiddle;
    TVR_BiDiMode FBiDiMode = vrbdBiDi;
};

class TVR_FText : public TVR_FCustomText {
public:
    TVR_FText(const TVR_FieldClass *cls, TVR_Section *parent);
    static const TVR_FieldClass *Class();
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;
    QString Rep_ReadText() override;
    QString GetFormatedText() override;
    int GetTextRenderFlags(const QString &text, TVR_Renderer *renderer, const TVR_Rect &r) override;
    void CheckSpecialText() override;

    bool GetCanExpand() const { return FCanExpand; }
    // Sets one flag alone. Expansion, word wrap and multi-line are not linked by their setters:
    // after SetCanExpand(true) on a field with the defaults below, FWordWrap and FMultiLine are
    // still false.
    void SetCanExpand(bool v) { FCanExpand = v; }
    bool GetIsBarCode() const { return FIsBarCode; }
    void SetIsBarCode(bool v) { FIsBarCode = v; }
    bool GetMultiLine() const { return FMultiLine; }
    void SetMultiLine(bool v) { FMultiLine = v; }
    TVR_TxtFormatFunc GetTextFmtFunc() const { return FTextFmtFunc; }
    void SetTextFmtFunc(const TVR_TxtFormatFunc &f) { FTextFmtFunc = f; }
    int GetTextFmtType() const { return FTextFmtType; }
    void SetTextFmtType(int v) { FTextFmtType = v; }
    bool GetUseNewLine() const { return FUseNewLine; }
    void SetUseNewLine(bool v) { FUseNewLine = v; }
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v) { FWordWrap = v; }

protected:
    bool FWordWrap = false;
    bool FCanExpand = false;
    bool FMultiLine = false;
    TVR_TxtFormatFunc FTextFmtFunc;
    int FTextFmtType = 0;
    bool FIsBarCode = false;
    bool FUseNewLine = false;
};

class TVR_FDbText : public TVR_FText {
public:
    using TVR_FText::TVR_FText;
    static const TVR_FieldClass *Class();
};

// A template in which values are filled in by field code between two delimiters.
class TVR_FMultiValueText : public TVR_FText {
public:
    TVR_FMultiValueText(const TVR_FieldClass *cls, TVR_Section *parent);
    static const TVR_FieldClass *Class();
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;
    QString GetFormatedText() override;
    QString GetFldEnd() const { return FFldEnd; }
    QString GetFldStart() const { return FFldStart; }
    // Stored exactly as given. A delimiter written in hex form is not converted here, so "0x7D7D"
    // must first go through HexDelimiterToText to become "}}".
    void SetFldEnd(const QString &v) { FFldEnd = v; }
    void SetFldStart(const QString &v) { FFldStart = v; }

private:
    QString FFldEnd = QStringLiteral("}}");
    QString FFldStart = QStringLiteral("{{");
};

class TVR_FDbMultiValueText : public TVR_FMultiValueText {
public:
    using TVR_FMultiValueText::TVR_FMultiValueText;
    static const TVR_FieldClass *Class();
};

// Derives from TVR_FCustomText and not from TVR_FText, so it has font, alignment and direction but
// no word wrap, expansion or bar code settings.
class TVR_FSystem : public TVR_FCustomText {
public:
    TVR_FSystem(const TVR_FieldClass *cls, TVR_Section *parent, const QString &format);
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;
    QString GetFormatedText() override;
    int GetTextRenderFlags(const QString &text, TVR_Renderer *renderer, const TVR_Rect &r) override;
    // Hook for subclasses; by default the text comes back unchanged, so a plain TVR_FSystem adds
    // nothing at this step.
    virtual QString FormatSystemText(const QString &text) { return text; }
    void SetTextFormat(const QString &v) { FTextFormat = v; }
    QString GetTextFormat() const { return FTextFormat; }

protected:
    QString FTextFormat;
};

// These six structs are just holders for class records and do not derive from TVR_Field. No field
// object is an instance of them, so a cast cannot tell a page number from a date.
struct TVR_FPrintDate { static const TVR_FieldClass *Class(); };
struct TVR_FPrintTime { static const TVR_FieldClass *Class(); };
struct TVR_FPageNo { static const TVR_FieldClass *Class(); };
struct TVR_FTotalPages { static const TVR_FieldClass *Class(); };
struct TVR_FPageOfTotal { static const TVR_FieldClass *Class(); };
struct TVR_FRowNo { static const TVR_FieldClass *Class(); };

// "0x" followed by pairs of hex digits is read as characters; any other text as it stands.
QString HexDelimiterToText(const QString &value);

// The built-in classes in their registration order.
QList<const TVR_FieldClass *> BuiltinFieldClasses();
void FillBuiltinFieldsArray();

void AssignFont(const TVR_Font &src, TVR_Font &dst);
// A QFont carries no colour, so the Color member of the font has to reach the renderer by another
// way.
QFont FontToQFont(const TVR_Font &f);

// Building a design in code: each adds a field to the section and sets its bounds (mm).
std::shared_ptr<TVR_FLine> VrCreateLine(TVR_Section *DataSec, int lWidth, int lStyle, double l, double t, double w,
                                        double h, unsigned lColor, TVR_HorizAlign Algn);
// Width comes before style and both are int, so swapping them compiles. Width 1 with vrpsSolid,
// passed the wrong way round, becomes width 0 with style 1, vrpsDash.
std::shared_ptr<TVR_FLine> VrCreateLineV(TVR_Section *DataSec, int lWidth, int lStyle, double l, double t, double w,
                                         double h, unsigned lColor, TVR_HorizAlign Algn);
std::shared_ptr<TVR_FLine> VrCreateLineH(TVR_Section *DataSec, int lWidth, int lStyle, double l, double t, double w,
                                         double h, unsigned lColor, TVR_HorizAlign Algn);
std::shared_ptr<TVR_FRect> VrCreateRect(TVR_Section *DataSec, int lWidth, int lStyle, double l, double t, double w,
                                        double h, unsigned lColor, int Fill, TVR_HorizAlign Algn);
std::shared_ptr<TVR_FText> VrCreateText(TVR_Section *DataSec, int FCode, const QString &Txt, double l, double t,
                                        double w, double h, int Al, int val, TVR_HorizAlign Algn);
// Al stands before the bounds here but after them in VrCreateText. Since int converts silently to
// double, arguments copied from one call to the other can compile and still land in the wrong
// places.
std::shared_ptr<TVR_FText> VrCreateData(TVR_Section *DataSec, int FCode, int Al, double l, double t, double w,
                                        double h, int val, TVR_HorizAlign Algn);
// The type is a number known at run time, so the result is the base class. Settings of a
// particular kind of field need a cast to that class first.
std::shared_ptr<TVR_Field> VrCreateField(TVR_Section *DataSec, int FType, int Al, double l, double t, double w,
                                         double h, int val, TVR_HorizAlign Algn);
// Takes no picture and no alignment; these are set on the returned field with SetBitmap and the
// alignment setters.
std::shared_ptr<TVR_FBitmap> VrCreateBitmap(TVR_Section *DataSec, int FCode, bool Stretch, double l, double t,
                                            double w, double h, bool HasBorder);

} // namespace report
