#pragma once

// The design surface of the report designer: one page of paper with the five sections of a
// banded report stacked on it ("Page Header", "Table Header", "Table Row", "Table Footer",
// "Page Footer"). The surface keeps its own copy of the design in designer fields
// (RepDesignFields.h), reads it from a report and writes it back into one; fields are
// placed, moved and resized with the mouse, section borders dragged, the page zoomed.
//
// Everything is kept in design pixels: 96 per inch at zoom 100. A length v is drawn as
// v × zoom div 100 and a screen point p read back as p × 100 div zoom.
//
// (The document framework's cached print layout is another class of the same name,
// outside this namespace.)

#include "reportengine/designer/RepDesignFields.h"

#include <QMargins>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include <QStringList>
class TCustomVStringGrid;

namespace report {

class TVReportBase;
class TVR_Section;
class TVR_SectionContainer;
class TRepMainSecPan;
struct TMyLineData;

// One section of the design.
class TRepSecPan {
public:
    TRepSecPan(TRepMainSecPan *Owner, TRepDesign *Designer);
    virtual ~TRepSecPan();
    TRepSecPan(const TRepSecPan &) = delete;
    TRepSecPan &operator=(const TRepSecPan &) = delete;

    // Height in millimetres.
    virtual double GetSecHeight() const;
    // Stores mm2Pix(Mm) as the height and nothing else.
    virtual void SetSecHeight(double Mm);
    // The table designer's side: rebuild the section from grid row Row (0 the table header,
    // 1 the table row), or fill that row and the line settings from the section.
    virtual void FieldsFromGrid(TCustomVStringGrid *Grid, int Row, TMyLineData &Lines);
    virtual void FieldsToGrid(TCustomVStringGrid *Grid, int Row, TMyLineData &Lines);

    TFldsList &Fields() { return FFldsData; }
    const TFldsList &Fields() const { return FFldsData; }
    TRepMainSecPan *Owner() const { return FOwner; }
    TRepDesign *Designer() const { return FDesigner; }
    TBounds Bounds() const { return FBounds; }
    void SetBounds(const TBounds &b) { FBounds = b; }
    int HeightPx() const { return FBounds.Height; }
    // A height in pixels (a border dragged): no millimetres are given with it.
    void SetHeightPx(int h)
    {
        FBounds.Height = h;
        FHeightMm = qQNaN();
    }
    const TVR_Font &DefFont() const { return FDefFont; }
    void SetDefaultFont(const TVR_Font &Font) { FDefFont = Font; }

    // Field operations.
    TFldData *AddField(int Type, int LineType, int FieldCode);
    void DeleteField(TFldData *Field);
    void Clear() { FFldsData.Clear(); }
    // One line per field, "%3.3d - " and the registrar's name of its type, each with its field.
    void GetSectionFields(QStringList &Lines, QList<TFldData *> &Objects) const;
    void ReadFromReport(TVR_Section *Section);
    void WriteToReport(TVR_Section *Section);
    static void RepFieldToFldData(TVR_Field *RepField, TFldData *Field);
    static void FldDataToRepField(TFldData *Field, TVR_Field *RepField);
    // The height a field's vertical position rule works with: the panel's height.
    virtual int RuleHeight() const { return FBounds.Height; }
    // Applies the field's position rules inside this section (width W, height H).
    static void ApplyPositionRules(TFldData *Field, int W, int H);
    // A field reported a change; passed on only for the surface's primary field.
    void FieldModified(TFldData *Field);

protected:
    TFldsList FFldsData;
    TRepMainSecPan *FOwner;
    TBounds FBounds;
    // The height last given in millimetres (NaN: none).
    double FHeightMm = qQNaN();
    TRepDesign *FDesigner;
    TVR_Font FDefFont;
};

// The table row: its height is that of its fields; its panel takes the room that is left.
class TDetailsSecPan : public TRepSecPan {
public:
    using TRepSecPan::TRepSecPan;
    double GetSecHeight() const override;
    void SetSecHeight(double Mm) override { Q_UNUSED(Mm) }
    // The row its fields make, not the room the panel is given.
    int RuleHeight() const override { return FFldsData.GetRowHeight(); }
    void FieldsFromGrid(TCustomVStringGrid *Grid, int Row, TMyLineData &Lines) override;
};

// A header, a footer and either a table row or a nested container.
class TRepMainSecPan {
public:
    TRepMainSecPan(TRepMainSecPan *Owner, TRepDesign *Designer) : TRepMainSecPan(Owner, Designer, false) {}
    virtual ~TRepMainSecPan();
    TRepMainSecPan(const TRepMainSecPan &) = delete;
    TRepMainSecPan &operator=(const TRepMainSecPan &) = delete;

    bool Composed() const { return FComposed; }
    TRepSecPan *Header() const { return FHeader.get(); }
    TRepSecPan *Footer() const { return FFooter.get(); }
    TDetailsSecPan *Details() const { return FDetails.get(); }
    TRepMainSecPan *DetSection() const { return FDetSection.get(); }
    TRepMainSecPan *Owner() const { return FOwner; }
    TRepDesign *Designer() const { return FDesigner; }

    void CreateDetails();
    void Clear();
    void ReadFromReport(TVR_SectionContainer *Container);
    void WriteToReport(TVR_SectionContainer *Container);
    // The table designer's two operations on the table container.
    void TableToGrid(TCustomVStringGrid *Grid, TMyLineData &Lines);
    void TableFromGrid(TCustomVStringGrid *Grid, TMyLineData &Lines);

protected:
    TRepMainSecPan(TRepMainSecPan *Owner, TRepDesign *Designer, bool Composed);

    TRepMainSecPan *FOwner;
    TRepDesign *FDesigner;
    bool FComposed;
    std::unique_ptr<TDetailsSecPan> FDetails;
    std::unique_ptr<TRepSecPan> FFooter;
    std::unique_ptr<TRepSecPan> FHeader;
    std::unique_ptr<TRepMainSecPan> FDetSection;
};

// The page: "Page Header", "Page Footer" and the table container.
class TRepPagePan : public TRepMainSecPan {
public:
    explicit TRepPagePan(TRepDesign *Designer);

    TVR_Rect Margins() const { return FMargins; }
    double MarginLeft() const { return FMargins.Left; }
    double MarginTop() const { return FMargins.Top; }
    double MarginRight() const { return FMargins.Right; }
    double MarginBottom() const { return FMargins.Bottom; }
    QMargins MarginsPx() const { return FMarginsPx; }
    double PaperWidth() const { return FPageDim.x; }
    double PaperHeight() const { return FPageDim.y; }
    int PaperWidthPx() const { return FPageDimPx.x(); }
    int PaperHeightPx() const { return FPageDimPx.y(); }
    TVR_PaperSize PaperSize() const { return FPaperSize; }
    TVR_PrintOrientation Orientation() const { return FOrientation; }
    // The page in design pixels in its current orientation.
    QSize PageSizePx() const;
    // Left margin, top margin, page width − right margin, page height − bottom margin.
    QRect GetPrintableRect() const;

    // Each notifies the surface when it changes something.
    void SetPaperSize(TVR_PaperSize Size);
    void SetPaperDim(int Index, double Mm);
    void SetOrientation(TVR_PrintOrientation Orientation);
    void SetMyMargin(int Index, double Mm);
    void SetIntialMargins(double l, double t, double r, double b);
    // The paper of a new page: A4 portrait, margins of 10 mm; nobody is told.
    void ResetPaper();

private:
    void SetMarginValue(int Index, double Mm);
    void NotifyPaperChanged();

    TVR_Rect FMargins{10, 10, 10, 10};
    QMargins FMarginsPx;
    TVR_Point FPageDim{210, 297};
    QPoint FPageDimPx;
    TVR_PaperSize FPaperSize = vrpsA4;
    TVR_PrintOrientation FOrientation = vrpoPortrait;
};

class TRepDesign : public QWidget {
public:
    explicit TRepDesign(QWidget *Owner = nullptr);
    ~TRepDesign() override;

    enum TDragState { dsNone, dsMoving, dsResizing };

    int ZoomFactor() const { return FZoomFactor; }
    TRepPagePan *PagePan() const { return FPagePan.get(); }
    TRepSecPan *SelectedSection() const { return FSelectedSection; }
    TFldData *SelectedField() const { return FSelectedField; }
    const QList<TFldData *> &SelectedFields() const { return FSelectedFields; }
    int PageWidthPx() const { return FPagePan->PaperWidthPx(); }
    int PageHeightPx() const { return FPagePan->PaperHeightPx(); }
    int MarginLeftPx() const { return FPagePan->MarginsPx().left(); }
    int MarginRightPx() const { return FPagePan->MarginsPx().right(); }
    int MarginTopPx() const { return FPagePan->MarginsPx().top(); }
    int MarginBottomPx() const { return FPagePan->MarginsPx().bottom(); }
    TDragState DragState() const { return FDragState; }
    int DraggingSplitter() const { return FDraggingSplitter; }

    // The five sections.
    TRepSecPan *PageHeader() const { return FPagePan->Header(); }
    TRepSecPan *PageFooter() const { return FPagePan->Footer(); }
    TRepSecPan *TableHeader() const { return FPagePan->DetSection()->Header(); }
    TRepSecPan *TableFooter() const { return FPagePan->DetSection()->Footer(); }
    TRepSecPan *TableRow() const { return FPagePan->DetSection()->Details(); }
    // y of the four section borders in design pixels.
    int SplitterPosition(int i) const { return FSplitterPositions.at(size_t(i - 1)); }

    // Events.
    std::function<void(TRepDesign *, TRepSecPan *)> OnSectionSelected;
    std::function<void(TRepDesign *, TFldData *, TRepSecPan *)> OnFieldSelected;
    std::function<void(TRepDesign *, TFldData *, TRepSecPan *)> OnFieldMoved;
    std::function<void(TRepDesign *)> OnPaperSettingsChanged;
    std::function<void(TRepDesign *, TRepSecPan *, int)> OnSectionHeightChanged;
    std::function<void(TRepDesign *, TFldData *, TRepSecPan *)> OnFieldModified;
    std::function<void(TRepDesign *, TFldData *, TRepSecPan *)> OnFieldDoubleClick;

    // The engine's drawing of codes; a test may take them away.
    std::function<void(TVR_BarCodeType, const QString &, QPainter &, int, int, int, int)> FDrawBarCodeProc;
    std::function<void(TVQRCodeEncoding, const QString &, QPainter &, int, int, int, int)> FDrawQRProc;
    // The name shown in the box of a field that is filled when it prints (its field code's
    // name, or its kind); without it the code as "#" and the number.
    std::function<QString(const TFldData *Field)> FieldPlaceholder;
    // The colour and font choices; tests answer them (false: cancelled).
    std::function<bool(QWidget *Parent, unsigned &Color)> ColorDialog;
    std::function<bool(QWidget *Parent, TVR_Font &Font)> FontDialog;

    // Queries.
    QRect GetPrintableRect() const { return FPagePan->GetPrintableRect(); }
    QRect GetSectionRect(const TRepSecPan *Section) const;
    TRepSecPan *GetSectionAtPoint(int X, int Y) const;
    TFldData *GetFieldAtPoint(int X, int Y, TRepSecPan **Section) const;
    int GetResizeHandleAtPoint(const TFldData *Field, const QRect &SectionRect, int X, int Y) const;
    bool IsPointInMargin(int X, int Y) const;
    void FillSectionsList(QStringList &Names, QList<TRepSecPan *> &Sections) const;
    QRect ApplyZoom(const TBounds &b) const;
    int Zoom(int v) const { return v * FZoomFactor / 100; }

    // Commands.
    TFldData *AddReportField(int Type, int LineType, int FieldCode);
    void SelectSection(TRepSecPan *Section);
    void SelectField(TFldData *Field, TRepSecPan *Section);
    void UnSelectField();
    void ClearSelection();
    void AddToSelection(TFldData *Field);
    void RemoveFromSelection(TFldData *Field);
    // Property Prop (0-37) of the primary field and of the multi-selection.
    void ApplyToSelectedFields(int Prop, const QVariant &Value, bool Flag = false);
    void SetFieldLeft(double Mm) { ApplyToSelectedFields(0, Mm); }
    void SetFieldTop(double Mm) { ApplyToSelectedFields(1, Mm); }
    void SetFieldWidth(double Mm) { ApplyToSelectedFields(2, Mm); }
    void SetFieldHeight(double Mm) { ApplyToSelectedFields(3, Mm); }
    void SetFieldBorder(bool On) { ApplyToSelectedFields(7, On); }
    void SetFieldBorderWidth(int w) { ApplyToSelectedFields(6, w); }
    void SetFieldBorderStyle(int Style) { ApplyToSelectedFields(4, Style); }
    unsigned SetFieldBorderColor();
    unsigned SetFieldFillColor();
    unsigned SetFieldShadowColor();
    void SetFieldShadow(bool On) { ApplyToSelectedFields(12, On); }
    void SetFieldShadowWidth(int w) { ApplyToSelectedFields(14, w); }
    void SetFieldTransparent(bool On) { ApplyToSelectedFields(9, On); }
    void SetFieldHAlignment(int a) { ApplyToSelectedFields(18, a); }
    void SetFieldVAlignment(int a) { ApplyToSelectedFields(19, a); }
    void SetFieldBidi(int m) { ApplyToSelectedFields(20, m); }
    void SetFieldText(const QString &s) { ApplyToSelectedFields(21, s); }
    void SetFieldFontStyle(int Style, bool On) { ApplyToSelectedFields(24, Style, On); }
    void SetFieldFont();
    void SetFieldHAlign(int a);
    void SetFieldVAlign(int a);
    void SetFieldCode(int Code);
    void SetSectionFont();
    void BringToFront();
    void SendToBack();
    void DeleteSelectedField();
    void ZoomFactorInc();
    void ZoomFactorDec();
    void ZoomFitPageWidth();
    void ZoomFitPageHeight();
    void SetZoomFactor(int z);
    void EditTable();
    void ClearFields();
    // An empty page as a new designer starts with: no fields, A4 portrait with margins of
    // 10 mm, the sections at their starting heights with their starting fonts.
    void NewDesign();
    void RefreshDisplay();
    void ReadFromReport(TVReportBase *Report);
    void WriteToReport(TVReportBase *Report);

    // Layout of the sections on the page; runs after every change of a height, the paper
    // or the zoom.
    void UpdateSectionBounds();
    void DoAlignFieldH(TFldData *Field, int W);
    void DoAlignFieldV(TFldData *Field, TRepSecPan *Section);
    void DoAlignSectionFields(TRepSecPan *Section);
    void DoAlignAllSectionsFields();
    // The room the table row keeps, in design pixels.
    int TableRowRoom() const;

    // Called by the page when its paper changed.
    void NotifyPaperChanged();
    // Called by a section when a field reported a change.
    void FieldModified(TFldData *Field, TRepSecPan *Section);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void InitializeDefaultPaper();
    void StartFieldDrag(TFldData *Field, TRepSecPan *Section, TDragState State, int Handle, const QPoint &P);
    void UpdateDrag(const QPoint &P);
    void UpdateResize(const QPoint &P);
    void MoveFieldToSection(TFldData *Field, TRepSecPan *Target, const QPoint &P);
    void ApplyToField(TFldData *Field, int Prop, const QVariant &Value, bool Flag);
    unsigned GetColorDialog(unsigned Color);
    QPoint Unzoom(const QPoint &p) const { return {p.x() * 100 / FZoomFactor, p.y() * 100 / FZoomFactor}; }
    void ResizeToPage();

    int FZoomFactor = 100;
    std::unique_ptr<TRepPagePan> FPagePan;
    QList<TFldData *> FSelectedFields;
    std::array<int, 4> FSplitterPositions{};
    std::array<TRepSecPan *, 4> FSplitterSections{};
    int FDraggingSplitter = 0;
    int FDragStartY = 0;
    int FOriginalHeight = 0;
    TRepSecPan *FSelectedSection = nullptr;
    TFldData *FSelectedField = nullptr;
    bool FUpdatingSelection = false;
    TDragState FDragState = dsNone;
    QPoint FDragStartPoint;
    QRect FDragOriginalBoundsPx;
    int FResizeHandle = 0;
    TRepSecPan *FDragSourceSection = nullptr;
};

} // namespace report
