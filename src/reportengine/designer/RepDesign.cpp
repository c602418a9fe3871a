#include "reportengine/designer/RepDesign.h"

#include "reportengine/ReportBase.h"
#include "reportengine/designer/RepTableDesign.h"

#include <QFontDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace report {

namespace {

// The section of a report container that holds the rows: the band itself, or the innermost
// one of a nested design.
TVR_Section *rowBand(TVR_SectionContainer *c)
{
    if (!c)
        return nullptr;
    return c->GetDetailsBand() ? c->GetDetailsBand() : c->GetDetails();
}

TVR_Font defaultSectionFont() { return TVR_Font{QStringLiteral("Arial"), 10, 0, 0}; }

} // namespace

// ---------------------------------------------------------------------------------------
// Sections

TRepSecPan::TRepSecPan(TRepMainSecPan *Owner, TRepDesign *Designer)
    : FFldsData(this), FOwner(Owner), FDesigner(Designer), FDefFont(defaultSectionFont())
{
}

TRepSecPan::~TRepSecPan() = default;

double TRepSecPan::GetSecHeight() const
{
    // The height given in millimetres while a border drag has not moved it since.
    return !qIsNaN(FHeightMm) && mm2Pix(FHeightMm) == FBounds.Height ? FHeightMm : Pix2mm(FBounds.Height);
}

void TRepSecPan::SetSecHeight(double Mm)
{
    FHeightMm = Mm;
    FBounds.Height = mm2Pix(Mm);
}

double TDetailsSecPan::GetSecHeight() const
{
    // The lowest bottom edge of its fields, in their own millimetres.
    double mm = 0;
    for (int i = 0; i < FFldsData.Count(); ++i) {
        const TFldData *f = FFldsData.Items(i);
        mm = std::max(mm, f->TopMm() + f->HeightMm());
    }
    return mm;
}

void TRepSecPan::FieldModified(TFldData *Field)
{
    if (FDesigner && FDesigner->SelectedField() == Field)
        FDesigner->FieldModified(Field, this);
}

void TRepSecPan::ApplyPositionRules(TFldData *Field, int W, int H)
{
    switch (Field->FHorizAlign) {
    case vrhfaLeft: Field->FBoundsPx.Left = 0; break;
    case vrhfaCenter: Field->FBoundsPx.Left = (W - Field->FBoundsPx.Width) / 2; break;
    case vrhfaRight: Field->FBoundsPx.Left = W - Field->FBoundsPx.Width; break;
    case vrhfaWidth:
        Field->FBoundsPx.Left = 0;
        Field->FBoundsPx.Width = W;
        break;
    default: break;
    }
    switch (Field->FVertAlign) {
    case vrvfaTop: Field->FBoundsPx.Top = 0; break;
    case vrvfaMiddle: Field->FBoundsPx.Top = (H - Field->FBoundsPx.Height) / 2; break;
    case vrvfaBottom: Field->FBoundsPx.Top = H - Field->FBoundsPx.Height; break;
    case vrvfaHeight:
        Field->FBoundsPx.Top = 0;
        Field->FBoundsPx.Height = H;
        break;
    default: break;
    }
}

TFldData *TRepSecPan::AddField(int Type, int LineType, int FieldCode)
{
    std::unique_ptr<TFldData> f = NewDesignField(Type, &FFldsData);
    if (!f)
        return nullptr;
    if (auto *line = dynamic_cast<TFldLine *>(f.get()))
        line->FLineType = TVR_LineType(std::clamp(LineType, 0, 2));
    f->FFieldCode = FieldCode;
    switch (Type) {
    case vrftLine:
    case vrftRect:
    case vrftRoundRect:
    case vrftEllipse: static_cast<TFldBaseLine *>(f.get())->FBorderStyle = vrpsSolid; break;
    case vrftBarCode:
        f->FBoundsPx.Width = 95;
        f->FBoundsPx.Height = 20;
        static_cast<TFldSimpleText *>(f.get())->FText = QStringLiteral("0123456789");
        break;
    case vrftQR:
        f->FBoundsPx.Width = 65;
        f->FBoundsPx.Height = 65;
        static_cast<TFldSimpleText *>(f.get())->FText = QStringLiteral("0123456789ABCD");
        break;
    case vrftDbText:
    case vrftText:
    case vrftPrintDate:
    case vrftPrintTime:
    case vrftPageNo:
    case vrftTotalPages:
    case vrftPageOfTotal:
    case vrftMultiValue:
    case vrftDbMultiValue: {
        auto *t = static_cast<TFldSimpleText *>(f.get());
        t->FHasBorder = false;
        t->FVAlignment = vrtaMiddle;
        t->FTransparent = true;
        t->FFillStyle = vrbsClear;
        break;
    }
    default: break;
    }
    TFldData *added = FFldsData.Add(std::move(f));
    ApplyPositionRules(added, FBounds.Width, RuleHeight());
    return added;
}

void TRepSecPan::DeleteField(TFldData *Field) { FFldsData.Remove(Field); }

void TRepSecPan::GetSectionFields(QStringList &Lines, QList<TFldData *> &Objects) const
{
    Lines.clear();
    Objects.clear();
    for (int i = 0; i < FFldsData.Count(); ++i) {
        TFldData *f = FFldsData.Items(i);
        Lines << QStringLiteral("%1 - %2").arg(QString::number(i + 1).rightJustified(3, QLatin1Char('0')),
                                               FieldTypeRegistrar().GetName(f->FldTypeId()));
        Objects << f;
    }
}

void TRepSecPan::WriteToReport(TVR_Section *Section)
{
    if (!Section)
        return;
    Section->ClearFields();
    Section->SetHeight(GetSecHeight());
    Section->SetDefFont(FDefFont);
    for (int i = 0; i < FFldsData.Count(); ++i) {
        TFldData *f = FFldsData.Items(i);
        // One field that cannot be written leaves the others standing.
        try {
            std::shared_ptr<TVR_Field> rep = VrCreateField(Section, f->FldTypeId(), 0, 0, 0, 0, 0, 0, vrhfaNone);
            if (rep)
                FldDataToRepField(f, rep.get());
        } catch (...) {
        }
    }
}

void TRepSecPan::ReadFromReport(TVR_Section *Section)
{
    Clear();
    if (!Section)
        return;
    SetSecHeight(Section->GetHeight());
    SetDefaultFont(Section->GetDefFont());
    for (int i = 0; i < Section->GetCount(); ++i) {
        TVR_Field *rep = Section->GetFields(i).get();
        TFldData *f = AddField(rep->GetFieldType(), 0, 0);
        if (!f)
            continue; // no designer class for the type
        try {
            RepFieldToFldData(rep, f);
        } catch (...) {
        }
    }
}

void TRepSecPan::FldDataToRepField(TFldData *Field, TVR_Field *RepField)
{
    RepField->SetBounds(Field->GetBoundsMm());
    RepField->SetHorizAlign(Field->FHorizAlign);
    RepField->SetVertAlign(Field->FVertAlign);
    RepField->SetFieldCode(Field->FFieldCode);

    auto *baseLine = dynamic_cast<TFldBaseLine *>(Field);
    if (auto *r = dynamic_cast<TVR_FBaseLine *>(RepField); r && baseLine) {
        r->SetBorderStyle(baseLine->FBorderStyle);
        r->SetBorderColor(baseLine->FBorderColor);
        r->SetBorderWidth(baseLine->FBorderWidth);
    }
    if (auto *r = dynamic_cast<TVR_FBaseShape *>(RepField)) {
        if (auto *s = dynamic_cast<TFldShape *>(Field)) {
            r->SetHasBorder(s->FHasBorder);
            r->SetTransparent(s->FTransparent);
            r->SetFillColor(s->FFillColor);
            r->SetFillStyle(s->FFillStyle);
        }
    }
    if (auto *r = dynamic_cast<TVR_FLine *>(RepField)) {
        if (auto *l = dynamic_cast<TFldLine *>(Field)) {
            r->SetAlignment(l->FLineAlignment);
            r->SetLineType(l->FLineType);
        }
    }
    if (auto *r = dynamic_cast<TVR_FShapeWithShadow *>(RepField)) {
        if (auto *s = dynamic_cast<TFldShapeWithShadow *>(Field)) {
            r->SetShadowColor(s->FShadowColor);
            r->SetShadowWidth(s->FShadowWidth);
            r->SetShadow(s->FShadow); // off leaves the report field a width of 0
        }
    }
    if (auto *r = dynamic_cast<TVR_FRoundedRect *>(RepField)) {
        if (auto *s = dynamic_cast<TFldRoundedRect *>(Field)) {
            r->SetRoundWidth(Pix2mm(s->FRoundWidth));
            r->SetRoundHeight(Pix2mm(s->FRoundHeight));
        }
    }
    if (auto *r = dynamic_cast<TVR_FPolygon *>(RepField)) {
        if (auto *p = dynamic_cast<TFldPolygon *>(Field)) {
            // The points are written for the field's present size.
            const double sx = p->FRefSize.width() > 0 ? double(p->Width()) / p->FRefSize.width() : 1;
            const double sy = p->FRefSize.height() > 0 ? double(p->Height()) / p->FRefSize.height() : 1;
            TVR_PointArray points;
            for (const QPoint &pt : p->FPolygonPx)
                points.append({Pix2mm(pt.x() * sx), Pix2mm(pt.y() * sy)});
            r->SetPolygon(points);
        }
    }
    if (auto *r = dynamic_cast<TVR_FCustomText *>(RepField)) {
        if (auto *t = dynamic_cast<TFldSimpleText *>(Field)) {
            r->SetOrgText(t->FText);
            r->SetHAlignment(t->FHAlignment);
            r->SetVAlignment(t->FVAlignment);
            r->SetFont(t->FFont);
            r->SetFontColor(t->FFont.Color);
            // The reading direction set in the designer is what prints.
            r->SetBiDiMode(t->FBiDiMode);
        }
    }
    if (auto *r = dynamic_cast<TVR_FSystem *>(RepField)) {
        // The report field keeps its class's format unless the designer field has one.
        if (auto *s = dynamic_cast<TFldSystem *>(Field); s && !s->FTextFormat.isEmpty())
            r->SetTextFormat(s->FTextFormat);
    }
    if (auto *r = dynamic_cast<TVR_FText *>(RepField)) {
        if (auto *t = dynamic_cast<TFldText *>(Field)) {
            r->SetTextFmtType(t->FTextFmtType);
            r->SetMultiLine(t->FMultiLine);
            r->SetCanExpand(t->FCanExpand);
            r->SetWordWrap(t->FWordWrap);
            r->SetUseNewLine(t->FTreatNewLine);
        }
    }
    if (auto *r = dynamic_cast<TVR_FMultiValueText *>(RepField)) {
        if (auto *m = dynamic_cast<TFldMultiValueText *>(Field)) {
            r->SetFldStart(m->FFldStart);
            r->SetFldEnd(m->FFldEnd);
        }
    }
    if (auto *r = dynamic_cast<TVR_FBitmap *>(RepField)) {
        if (auto *b = dynamic_cast<TFldBitmap *>(Field)) {
            r->SetStretch(b->FStretch);
            r->SeTHAlignment(b->FHAlignment);
            r->SetVAlignment(b->FVAlignment);
            r->SetBitmap(b->FBitmap);
        }
    }
    if (auto *r = dynamic_cast<TVR_FBarCode *>(RepField))
        if (auto *b = dynamic_cast<TFldBarCode *>(Field))
            r->SetBarCodeType(b->FBarCodeType);
    if (auto *r = dynamic_cast<TVR_FQRCode *>(RepField))
        if (auto *q = dynamic_cast<TFldQR *>(Field))
            r->SetEncoding(q->FEncoding);
}

void TRepSecPan::RepFieldToFldData(TVR_Field *RepField, TFldData *Field)
{
    Field->SetBoundsMmQuiet({RepField->GetLeft(), RepField->GetTop(), RepField->GetWidth(), RepField->GetHeight()});
    Field->FFieldCode = RepField->GetFieldCode();
    Field->FHorizAlign = RepField->GetHorizAlign();
    Field->FVertAlign = RepField->GetVertAlign();
    if (TRepSecPan *s = Field->Section())
        ApplyPositionRules(Field, s->FBounds.Width, s->RuleHeight());

    auto *baseLine = dynamic_cast<TFldBaseLine *>(Field);
    if (auto *r = dynamic_cast<TVR_FBaseLine *>(RepField); r && baseLine) {
        baseLine->FBorderStyle = r->GetBorderStyle();
        baseLine->FBorderColor = r->GetBorderColor();
        baseLine->FBorderWidth = r->GetBorderWidth();
    }
    auto *shape = dynamic_cast<TFldShape *>(Field);
    auto *repShape = dynamic_cast<TVR_FBaseShape *>(RepField);
    if (repShape && shape) {
        shape->FHasBorder = repShape->GetHasBorder();
        shape->FFillColor = repShape->GetFillColor();
        shape->FFillStyle = repShape->GetFillStyle();
        shape->FTransparent = repShape->GetTransparent();
    }
    if (auto *r = dynamic_cast<TVR_FLine *>(RepField)) {
        if (auto *l = dynamic_cast<TFldLine *>(Field)) {
            l->FLineAlignment = r->GetAlignment();
            l->FLineType = r->GetLineType();
            if (l->FBorderWidth < 1)
                l->FBorderWidth = 1;
            if (l->FBorderStyle == vrpsClear)
                l->FBorderStyle = vrpsSolid;
        }
    }
    if (auto *r = dynamic_cast<TVR_FShapeWithShadow *>(RepField)) {
        if (auto *s = dynamic_cast<TFldShapeWithShadow *>(Field)) {
            s->FShadowColor = r->GetShadowColor();
            s->FShadowWidth = r->GetShadowWidth();
            s->FShadow = r->GetShadow();
            s->FTransparent = r->GetTransparent();
            s->FHasBorder = r->GetHasBorder();
        }
    }
    if (auto *r = dynamic_cast<TVR_FRoundedRect *>(RepField)) {
        if (auto *s = dynamic_cast<TFldRoundedRect *>(Field)) {
            s->FRoundWidth = mm2Pix(r->GetRoundWidth());
            s->FRoundHeight = mm2Pix(r->GetRoundHeight());
        }
    }
    if (auto *r = dynamic_cast<TVR_FPolygon *>(RepField)) {
        if (auto *p = dynamic_cast<TFldPolygon *>(Field)) {
            // The points as written, for the size they were written with.
            p->FPolygonPx.clear();
            for (const TVR_Point &pt : r->GetPolygon())
                p->FPolygonPx.append(QPoint(mm2Pix(pt.x), mm2Pix(pt.y)));
            p->FRefSize = QSize(p->Width(), p->Height());
        }
    }
    if (auto *r = dynamic_cast<TVR_FCustomText *>(RepField)) {
        if (auto *t = dynamic_cast<TFldSimpleText *>(Field)) {
            t->FFont = r->GetFont();
            t->FText = r->GetOrgText();
            t->FHAlignment = r->GetHAlignment();
            t->FVAlignment = r->GetVAlignment();
            t->FBiDiMode = r->GetBiDiMode();
        }
    }
    if (auto *r = dynamic_cast<TVR_FSystem *>(RepField))
        if (auto *s = dynamic_cast<TFldSystem *>(Field))
            s->FTextFormat = r->GetTextFormat();
    if (auto *r = dynamic_cast<TVR_FText *>(RepField)) {
        if (auto *t = dynamic_cast<TFldText *>(Field)) {
            t->SetTextFmtType(r->GetTextFmtType());
            t->SetMultiLine(r->GetMultiLine());
            t->SetCanExpand(r->GetCanExpand());
            t->SetWordWrap(r->GetWordWrap());
            t->SetTreatNewLine(r->GetUseNewLine());
        }
    }
    if (auto *r = dynamic_cast<TVR_FMultiValueText *>(RepField)) {
        if (auto *m = dynamic_cast<TFldMultiValueText *>(Field)) {
            m->FFldStart = r->GetFldStart();
            m->FFldEnd = r->GetFldEnd();
        }
    }
    if (auto *r = dynamic_cast<TVR_FBitmap *>(RepField)) {
        if (auto *b = dynamic_cast<TFldBitmap *>(Field)) {
            b->FStretch = r->GetStretch();
            b->FHAlignment = r->GetHAlignment();
            b->FVAlignment = r->GetVAlignment();
            b->FBitmap = r->GetBitmap();
        }
    }
    if (auto *r = dynamic_cast<TVR_FBarCode *>(RepField))
        if (auto *b = dynamic_cast<TFldBarCode *>(Field))
            b->FBarCodeType = r->GetBarCodeType();
    if (auto *r = dynamic_cast<TVR_FQRCode *>(RepField))
        if (auto *q = dynamic_cast<TFldQR *>(Field))
            q->FEncoding = r->GetEncoding();
}

// ---------------------------------------------------------------------------------------
// Containers

TRepMainSecPan::TRepMainSecPan(TRepMainSecPan *Owner, TRepDesign *Designer, bool Composed)
    : FOwner(Owner), FDesigner(Designer), FComposed(Composed)
{
    FFooter = std::make_unique<TRepSecPan>(this, Designer);
    FHeader = std::make_unique<TRepSecPan>(this, Designer);
    FFooter->SetHeightPx(mm2Pix(10));
    FHeader->SetHeightPx(mm2Pix(10));
    CreateDetails();
}

TRepMainSecPan::~TRepMainSecPan() = default;

void TRepMainSecPan::CreateDetails()
{
    FDetSection.reset();
    FDetails.reset();
    if (FComposed)
        FDetSection = std::make_unique<TRepMainSecPan>(this, FDesigner);
    else
        FDetails = std::make_unique<TDetailsSecPan>(this, FDesigner);
}

void TRepMainSecPan::Clear()
{
    FHeader->Clear();
    FFooter->Clear();
    if (FDetSection)
        FDetSection->Clear();
    if (FDetails)
        FDetails->Clear();
}

void TRepMainSecPan::ReadFromReport(TVR_SectionContainer *Container)
{
    if (!Container)
        return;
    FHeader->ReadFromReport(Container->GetHeader());
    FFooter->ReadFromReport(Container->GetFooter());
    if (FDetSection)
        FDetSection->ReadFromReport(Container->GetMainDetails());
    else if (FDetails)
        FDetails->ReadFromReport(rowBand(Container));
}

void TRepMainSecPan::WriteToReport(TVR_SectionContainer *Container)
{
    if (!Container)
        return;
    FHeader->WriteToReport(Container->GetHeader());
    FFooter->WriteToReport(Container->GetFooter());
    if (FDetSection) {
        if (!Container->GetMainDetails())
            Container->SetComposed(true);
        FDetSection->WriteToReport(Container->GetMainDetails());
    } else if (FDetails) {
        FDetails->WriteToReport(rowBand(Container));
    }
}

// ---------------------------------------------------------------------------------------
// The page

TRepPagePan::TRepPagePan(TRepDesign *Designer) : TRepMainSecPan(nullptr, Designer, true)
{
    ResetPaper();
}

void TRepPagePan::ResetPaper()
{
    FPaperSize = vrpsA4;
    FOrientation = vrpoPortrait;
    double w = 210, h = 297;
    GetPaperDim(vrpsA4, w, h);
    FPageDim = {w, h};
    FPageDimPx = QPoint(mm2Pix(w), mm2Pix(h));
    SetIntialMargins(10, 10, 10, 10);
}

QSize TRepPagePan::PageSizePx() const
{
    return FOrientation == vrpoLandscape ? QSize(FPageDimPx.y(), FPageDimPx.x()) : QSize(FPageDimPx.x(), FPageDimPx.y());
}

QRect TRepPagePan::GetPrintableRect() const
{
    const QSize page = PageSizePx();
    const int l = FMarginsPx.left(), t = FMarginsPx.top();
    const int r = page.width() - FMarginsPx.right(), b = page.height() - FMarginsPx.bottom();
    return QRect(l, t, r - l, b - t);
}

void TRepPagePan::SetPaperSize(TVR_PaperSize Size)
{
    if (Size == FPaperSize)
        return;
    FPaperSize = Size;
    double w = FPageDim.x, h = FPageDim.y;
    GetPaperDim(Size, w, h);
    FPageDim = {w, h};
    FPageDimPx = QPoint(mm2Pix(w), mm2Pix(h));
    NotifyPaperChanged();
}

void TRepPagePan::SetPaperDim(int Index, double Mm)
{
    double &slot = Index == 0 ? FPageDim.x : FPageDim.y;
    if ((Index != 0 && Index != 1) || slot == Mm)
        return;
    slot = Mm;
    FPageDimPx = QPoint(mm2Pix(FPageDim.x), mm2Pix(FPageDim.y));
    NotifyPaperChanged();
}

void TRepPagePan::SetOrientation(TVR_PrintOrientation Orientation)
{
    if (Orientation == FOrientation)
        return;
    FOrientation = Orientation;
    NotifyPaperChanged();
}

void TRepPagePan::SetMarginValue(int Index, double Mm)
{
    switch (Index) {
    case 0:
        FMargins.Left = Mm;
        FMarginsPx.setLeft(mm2Pix(Mm));
        break;
    case 1:
        FMargins.Top = Mm;
        FMarginsPx.setTop(mm2Pix(Mm));
        break;
    case 2:
        FMargins.Right = Mm;
        FMarginsPx.setRight(mm2Pix(Mm));
        break;
    case 3:
        FMargins.Bottom = Mm;
        FMarginsPx.setBottom(mm2Pix(Mm));
        break;
    default: break;
    }
}

void TRepPagePan::SetMyMargin(int Index, double Mm)
{
    if (Index < 0 || Index > 3)
        return;
    const double old = Index == 0 ? FMargins.Left : Index == 1 ? FMargins.Top : Index == 2 ? FMargins.Right
                                                                                           : FMargins.Bottom;
    if (old == Mm)
        return;
    SetMarginValue(Index, Mm);
    NotifyPaperChanged();
}

void TRepPagePan::SetIntialMargins(double l, double t, double r, double b)
{
    for (int i = 0; i < 4; ++i)
        SetMarginValue(i, i == 0 ? l : i == 1 ? t : i == 2 ? r : b);
}

void TRepPagePan::NotifyPaperChanged()
{
    if (FDesigner)
        FDesigner->NotifyPaperChanged();
}

// ---------------------------------------------------------------------------------------
// The surface

TRepDesign::TRepDesign(QWidget *Owner) : QWidget(Owner)
{
    setObjectName(QStringLiteral("RepDesign"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAutoFillBackground(false);
    FPagePan = std::make_unique<TRepPagePan>(this);
    FSplitterSections = {PageHeader(), TableHeader(), TableFooter(), PageFooter()};
    InitializeDefaultPaper();
    ResizeToPage();
    UpdateSectionBounds();
    FDrawBarCodeProc = [](TVR_BarCodeType t, const QString &s, QPainter &c, int l, int tp, int r, int b) {
        DrawBarCode(t, s, c, l, tp, r, b);
    };
    FDrawQRProc = [](TVQRCodeEncoding e, const QString &s, QPainter &c, int l, int t, int r, int b) {
        DrawQRCode(e, s, c, l, t, r, b);
    };
    ColorDialog = PickColor;
    FontDialog = [](QWidget *Parent, TVR_Font &Font) {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, FontToQFont(Font), Parent);
        if (!ok)
            return false;
        Font = DesignFont(f, Font.Size, Font.Color);
        return true;
    };
}

TRepDesign::~TRepDesign()
{
    // The fields go with the page; nobody may hear of them any more.
    FSelectedFields.clear();
    FSelectedField = nullptr;
    FSelectedSection = nullptr;
}

void TRepDesign::InitializeDefaultPaper()
{
    PageHeader()->SetHeightPx(75);
    TableHeader()->SetHeightPx(56);
    TableRow()->SetHeightPx(189);
    TableFooter()->SetHeightPx(56);
    PageFooter()->SetHeightPx(75);
}

void TRepDesign::ResizeToPage()
{
    const QSize page = FPagePan->PageSizePx();
    resize(Zoom(page.width()), Zoom(page.height()));
}

QRect TRepDesign::GetSectionRect(const TRepSecPan *Section) const
{
    if (!Section)
        return {};
    const TBounds b = Section->Bounds();
    return {b.Left, b.Top, b.Width, b.Height};
}

QRect TRepDesign::ApplyZoom(const TBounds &b) const { return {Zoom(b.Left), Zoom(b.Top), Zoom(b.Width), Zoom(b.Height)}; }

void TRepDesign::UpdateSectionBounds()
{
    const QRect R = GetPrintableRect();
    const int left = R.left(), width = R.width(), bottom = R.top() + R.height();
    TRepSecPan *ph = PageHeader(), *th = TableHeader(), *tr = TableRow(), *tf = TableFooter(), *pf = PageFooter();
    ph->SetBounds({left, R.top(), width, ph->HeightPx()});
    FSplitterPositions[0] = R.top() + ph->HeightPx();
    th->SetBounds({left, FSplitterPositions[0], width, th->HeightPx()});
    FSplitterPositions[1] = FSplitterPositions[0] + th->HeightPx();
    pf->SetBounds({left, bottom - pf->HeightPx(), width, pf->HeightPx()});
    FSplitterPositions[3] = bottom - pf->HeightPx();
    tf->SetBounds({left, FSplitterPositions[3] - tf->HeightPx(), width, tf->HeightPx()});
    FSplitterPositions[2] = FSplitterPositions[3] - tf->HeightPx();
    tr->SetBounds({left, FSplitterPositions[1], width, FSplitterPositions[2] - FSplitterPositions[1]});
    DoAlignAllSectionsFields();
}

void TRepDesign::DoAlignFieldH(TFldData *Field, int W)
{
    switch (Field->HorizAlign()) {
    case vrhfaLeft: Field->SetLeft(0); break;
    case vrhfaCenter: Field->SetLeft((W - Field->Width()) / 2); break;
    case vrhfaRight: Field->SetLeft(W - Field->Width()); break;
    case vrhfaWidth:
        Field->SetLeft(0);
        Field->SetWidth(W);
        break;
    default: break;
    }
}

void TRepDesign::DoAlignFieldV(TFldData *Field, TRepSecPan *Section)
{
    // The table row's fields are placed within the row they make, not the panel.
    const int H = Section->RuleHeight();
    switch (Field->VertAlign()) {
    case vrvfaTop: Field->SetTop(0); break;
    case vrvfaMiddle: Field->SetTop((H - Field->Height()) / 2); break;
    case vrvfaBottom: Field->SetTop(H - Field->Height()); break;
    case vrvfaHeight:
        Field->SetTop(0);
        Field->SetHeight(H);
        break;
    default: break;
    }
}

void TRepDesign::DoAlignSectionFields(TRepSecPan *Section)
{
    const int W = Section->Bounds().Width;
    for (int i = 0; i < Section->Fields().Count(); ++i) {
        TFldData *f = Section->Fields().Items(i);
        if (f->VertAlign() != vrvfaNone)
            DoAlignFieldV(f, Section);
        if (f->HorizAlign() != vrhfaNone)
            DoAlignFieldH(f, W);
    }
}

void TRepDesign::DoAlignAllSectionsFields()
{
    for (TRepSecPan *s : {PageHeader(), PageFooter(), TableHeader(), TableFooter(), static_cast<TRepSecPan *>(TableRow())})
        DoAlignSectionFields(s);
}

int TRepDesign::TableRowRoom() const
{
    return GetPrintableRect().height() - PageHeader()->HeightPx() - PageFooter()->HeightPx()
        - TableHeader()->HeightPx() - TableFooter()->HeightPx();
}

bool TRepDesign::IsPointInMargin(int X, int Y) const
{
    const QRect P = GetPrintableRect();
    return X < P.left() || Y < P.top() || X >= P.left() + P.width() || Y >= P.top() + P.height();
}

TRepSecPan *TRepDesign::GetSectionAtPoint(int X, int Y) const
{
    for (TRepSecPan *s : {PageHeader(), TableHeader(), static_cast<TRepSecPan *>(TableRow()), TableFooter(), PageFooter()})
        if (GetSectionRect(s).contains(X, Y))
            return s;
    return nullptr;
}

TFldData *TRepDesign::GetFieldAtPoint(int X, int Y, TRepSecPan **Section) const
{
    TRepSecPan *s = GetSectionAtPoint(X, Y);
    if (Section)
        *Section = s;
    if (!s)
        return nullptr;
    const QPoint origin(s->Bounds().Left, s->Bounds().Top);
    for (int i = s->Fields().Count() - 1; i >= 0; --i) {
        TFldData *f = s->Fields().Items(i);
        if (f->BoundsRect().translated(origin).contains(X, Y))
            return f;
    }
    return nullptr;
}

int TRepDesign::GetResizeHandleAtPoint(const TFldData *Field, const QRect &SectionRect, int X, int Y) const
{
    if (!Field)
        return 0;
    const int L = Field->Left() + SectionRect.left(), T = Field->Top() + SectionRect.top();
    const int W = Field->Width(), H = Field->Height();
    const auto near = [](int a, int b) { return std::abs(a - b) <= 5; };
    if (near(X, L) && near(Y, T))
        return 1;
    if (near(X, L + W) && near(Y, T))
        return 2;
    if (near(X, L) && near(Y, T + H))
        return 3;
    if (near(X, L + W) && near(Y, T + H))
        return 4;
    if (near(X, L + W / 2) && near(Y, T))
        return 5;
    if (near(X, L + W / 2) && near(Y, T + H))
        return 6;
    if (near(Y, T + H / 2) && near(X, L))
        return 7;
    if (near(Y, T + H / 2) && near(X, L + W))
        return 8;
    return 0;
}

void TRepDesign::FillSectionsList(QStringList &Names, QList<TRepSecPan *> &Sections) const
{
    Names = {QStringLiteral("Page Header"), QStringLiteral("Table Header"), QStringLiteral("Table Row"),
             QStringLiteral("Table Footer"), QStringLiteral("Page Footer")};
    Sections = {PageHeader(), TableHeader(), TableRow(), TableFooter(), PageFooter()};
}

// ---------------------------------------------------------------------------------------
// Painting

void TRepDesign::paintEvent(QPaintEvent *)
{
    if (!FPagePan)
        return;
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(rect(), QBrush(QColor(0xAA, 0xAA, 0xAA), Qt::DiagCrossPattern));
    const QRect pr = GetPrintableRect();
    const QRect P(Zoom(pr.left()), Zoom(pr.top()), Zoom(pr.width()), Zoom(pr.height()));
    p.fillRect(P, Qt::white);
    const int pRight = P.left() + P.width(), pBottom = P.top() + P.height();
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(0, P.top(), width(), P.top());
    p.drawLine(0, pBottom, width(), pBottom);
    p.drawLine(P.left(), 0, P.left(), height());
    p.drawLine(pRight, 0, pRight, height());
    p.setRenderHint(QPainter::Antialiasing, false);
    for (TRepSecPan *s : {PageHeader(), TableHeader(), static_cast<TRepSecPan *>(TableRow()), TableFooter(), PageFooter()}) {
        const QRect sr = ApplyZoom(s->Bounds());
        if (sr.isEmpty())
            continue;
        for (int i = 0; i < s->Fields().Count(); ++i) {
            // A field that cannot be drawn leaves the others drawn.
            try {
                p.save();
                s->Fields().Items(i)->Render(p, sr.topLeft());
                p.restore();
            } catch (...) {
                p.restore();
            }
        }
    }
    p.setPen(QPen(Qt::red, 1));
    for (int y : FSplitterPositions)
        p.drawLine(P.left(), Zoom(y), pRight, Zoom(y));
    // The multi-selection in grey dots, the primary field in green with its eight handles.
    p.setBrush(Qt::NoBrush);
    for (TFldData *f : FSelectedFields) {
        if (f == FSelectedField || !f->Section())
            continue;
        const QRect sr = ApplyZoom(f->Section()->Bounds());
        const QRect r = ApplyZoom(f->Bounds()).translated(sr.topLeft()).adjusted(-2, -2, 2, 2);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
        p.drawRect(r);
    }
    if (FSelectedField && FSelectedField->Section()) {
        const QRect sr = ApplyZoom(FSelectedField->Section()->Bounds());
        if (!sr.isEmpty()) {
            const QRect r = ApplyZoom(FSelectedField->Bounds()).translated(sr.topLeft());
            p.setPen(QPen(QColor(0, 0x80, 0), 1));
            p.drawRect(r);
            const int h = std::clamp(Zoom(2), 2, 4);
            const int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
            const QPoint handles[8] = {{l, t}, {rr, t}, {l, b}, {rr, b}, {(l + rr) / 2, t}, {(l + rr) / 2, b},
                                       {l, (t + b) / 2}, {rr, (t + b) / 2}};
            for (const QPoint &c : handles)
                p.fillRect(QRect(c.x() - h, c.y() - h, 2 * h, 2 * h), Qt::black);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Mouse

void TRepDesign::mousePressEvent(QMouseEvent *e)
{
    QWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint p = Unzoom(e->position().toPoint());
    if (IsPointInMargin(p.x(), p.y())) {
        UnSelectField();
        return;
    }
    const QRect P = GetPrintableRect();
    if (p.x() >= P.left() && p.x() < P.left() + P.width()) {
        for (int i = 0; i < 4; ++i) {
            if (std::abs(p.y() - FSplitterPositions[size_t(i)]) <= 3) {
                FDraggingSplitter = i + 1;
                FDragStartY = p.y();
                FOriginalHeight = FSplitterSections[size_t(i)]->HeightPx();
                setCursor(Qt::SplitVCursor);
                return;
            }
        }
    }
    TRepSecPan *section = nullptr;
    TFldData *field = GetFieldAtPoint(p.x(), p.y(), &section);
    if (field) {
        const Qt::KeyboardModifiers mods = e->modifiers();
        if (mods & Qt::ControlModifier) {
            if (FSelectedFields.contains(field) || (FSelectedFields.isEmpty() && field == FSelectedField))
                RemoveFromSelection(field);
            else
                AddToSelection(field);
            update();
            return;
        }
        if (mods & Qt::ShiftModifier) {
            if (!FSelectedFields.contains(field))
                AddToSelection(field);
            update();
            return;
        }
        const int handle = GetResizeHandleAtPoint(field, GetSectionRect(section), p.x(), p.y());
        StartFieldDrag(field, section, handle ? dsResizing : dsMoving, handle, p);
        return;
    }
    if (section) {
        ClearSelection();
        SelectSection(section);
        return;
    }
    UnSelectField();
}

void TRepDesign::StartFieldDrag(TFldData *Field, TRepSecPan *Section, TDragState State, int Handle, const QPoint &P)
{
    FDragState = State;
    FResizeHandle = Handle;
    FDragStartPoint = P;
    FDragSourceSection = Section;
    FDragOriginalBoundsPx = Field->BoundsRect();
    SelectField(Field, Section);
}

void TRepDesign::mouseMoveEvent(QMouseEvent *e)
{
    QWidget::mouseMoveEvent(e);
    const QPoint p = Unzoom(e->position().toPoint());
    if (IsPointInMargin(p.x(), p.y()))
        return;
    if (FDraggingSplitter > 0) {
        TRepSecPan *s = FSplitterSections[size_t(FDraggingSplitter - 1)];
        const int dy = p.y() - FDragStartY;
        const int h = std::max(4, FDraggingSplitter <= 2 ? FOriginalHeight + dy : FOriginalHeight - dy);
        // The table row must keep more than 19 pixels.
        if (TableRowRoom() + s->HeightPx() - h > 19) {
            s->SetHeightPx(h);
            UpdateSectionBounds();
            update();
            if (OnSectionHeightChanged)
                OnSectionHeightChanged(this, s, h);
        }
        return;
    }
    if (FDragState == dsMoving) {
        UpdateDrag(p);
        return;
    }
    if (FDragState == dsResizing) {
        UpdateResize(p);
        return;
    }
    const QRect P = GetPrintableRect();
    if (p.x() >= P.left() && p.x() < P.left() + P.width())
        for (int y : FSplitterPositions)
            if (std::abs(p.y() - y) <= 2) {
                setCursor(Qt::SplitVCursor);
                return;
            }
    TRepSecPan *section = nullptr;
    if (TFldData *f = GetFieldAtPoint(p.x(), p.y(), &section)) {
        switch (GetResizeHandleAtPoint(f, GetSectionRect(section), p.x(), p.y())) {
        case 1:
        case 4: setCursor(Qt::SizeFDiagCursor); break;
        case 2:
        case 3: setCursor(Qt::SizeBDiagCursor); break;
        case 5:
        case 6: setCursor(Qt::SizeVerCursor); break;
        case 7:
        case 8: setCursor(Qt::SizeHorCursor); break;
        default: setCursor(Qt::SizeAllCursor); break;
        }
        return;
    }
    unsetCursor();
}

void TRepDesign::UpdateDrag(const QPoint &P)
{
    TFldData *f = FSelectedField;
    if (!f || !FDragSourceSection)
        return;
    const int dx = P.x() - FDragStartPoint.x(), dy = P.y() - FDragStartPoint.y();
    TRepSecPan *target = GetSectionAtPoint(P.x(), P.y());
    if (!target)
        return;
    if (target != FDragSourceSection) {
        f->FBoundsPx.Left = FDragOriginalBoundsPx.left() + dx;
        MoveFieldToSection(f, target, P);
        FDragStartPoint = P;
        FDragOriginalBoundsPx = f->BoundsRect();
        FDragSourceSection = target;
        return;
    }
    const TBounds sb = target->Bounds();
    // The upper bound first, then the lower: a field larger than its section goes to 0.
    const int left = std::max(0, std::min(FDragOriginalBoundsPx.left() + dx, sb.Width - f->Width()));
    const int top = std::max(0, std::min(FDragOriginalBoundsPx.top() + dy, sb.Height - f->Height()));
    f->SetLeft(left);
    f->SetTop(top);
    update();
}

void TRepDesign::MoveFieldToSection(TFldData *Field, TRepSecPan *Target, const QPoint &P)
{
    TRepSecPan *source = Field->Section();
    if (!source || source == Target)
        return;
    std::unique_ptr<TFldData> owned = source->Fields().Extract(Field);
    if (!owned)
        return;
    TFldData *f = Target->Fields().Add(std::move(owned));
    const TBounds sb = Target->Bounds();
    f->FBoundsPx.Left = std::max(0, std::min(f->FBoundsPx.Left, sb.Width - f->Width()));
    f->FBoundsPx.Top = std::max(0, std::min(P.y() - sb.Top, sb.Height - f->Height()));
    FSelectedSection = Target;
    update();
    if (OnFieldMoved)
        OnFieldMoved(this, f, Target);
}

void TRepDesign::UpdateResize(const QPoint &P)
{
    TFldData *f = FSelectedField;
    if (!f)
        return;
    const int dx = P.x() - FDragStartPoint.x(), dy = P.y() - FDragStartPoint.y();
    int l = FDragOriginalBoundsPx.left(), t = FDragOriginalBoundsPx.top();
    int w = FDragOriginalBoundsPx.width(), h = FDragOriginalBoundsPx.height();
    const int k = FResizeHandle;
    if (k == 1 || k == 3 || k == 7) {
        l += dx;
        w -= dx;
    }
    if (k == 2 || k == 4 || k == 8)
        w += dx;
    if (k == 1 || k == 2 || k == 5) {
        t += dy;
        h -= dy;
    }
    if (k == 3 || k == 4 || k == 6)
        h += dy;
    l = std::max(l, 0);
    t = std::max(t, 0);
    w = std::max(w, 10);
    h = std::max(h, 10);
    f->SetLeft(l);
    f->SetTop(t);
    f->SetWidth(w);
    f->SetHeight(h);
    update();
}

void TRepDesign::mouseReleaseEvent(QMouseEvent *e)
{
    QWidget::mouseReleaseEvent(e);
    if (FDraggingSplitter) {
        FDraggingSplitter = 0;
        unsetCursor();
    }
    if (FDragState != dsNone) {
        FDragState = dsNone;
        FResizeHandle = 0;
        FDragSourceSection = nullptr;
        unsetCursor();
    }
}

void TRepDesign::mouseDoubleClickEvent(QMouseEvent *e)
{
    QWidget::mouseDoubleClickEvent(e);
    if (FSelectedField && OnFieldDoubleClick)
        OnFieldDoubleClick(this, FSelectedField, FSelectedSection);
}

void TRepDesign::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    UpdateSectionBounds();
    update();
}

// ---------------------------------------------------------------------------------------
// Selection

void TRepDesign::SelectField(TFldData *Field, TRepSecPan *Section)
{
    if (FUpdatingSelection)
        return;
    FUpdatingSelection = true;
    FSelectedField = Field;
    FSelectedSection = Section;
    update();
    if (OnFieldSelected)
        OnFieldSelected(this, Field, Section);
    FUpdatingSelection = false;
}

void TRepDesign::UnSelectField()
{
    if (FUpdatingSelection)
        return;
    FUpdatingSelection = true;
    FSelectedField = nullptr;
    FSelectedSection = nullptr;
    update();
    if (OnFieldSelected)
        OnFieldSelected(this, nullptr, nullptr);
    FUpdatingSelection = false;
}

void TRepDesign::SelectSection(TRepSecPan *Section)
{
    if (FUpdatingSelection || Section == FSelectedSection)
        return;
    FUpdatingSelection = true;
    FSelectedSection = Section;
    FSelectedField = nullptr;
    update();
    if (OnSectionSelected)
        OnSectionSelected(this, Section);
    FUpdatingSelection = false;
}

void TRepDesign::AddToSelection(TFldData *Field)
{
    if (!Field || FUpdatingSelection || FSelectedFields.contains(Field))
        return;
    FUpdatingSelection = true;
    if (FSelectedFields.isEmpty() && FSelectedField && FSelectedField != Field)
        FSelectedFields.append(FSelectedField);
    FSelectedFields.append(Field);
    if (!FSelectedField) {
        FSelectedField = Field;
        FSelectedSection = Field->Section();
        if (OnFieldSelected)
            OnFieldSelected(this, Field, FSelectedSection);
    }
    update();
    FUpdatingSelection = false;
}

void TRepDesign::RemoveFromSelection(TFldData *Field)
{
    if (FUpdatingSelection)
        return;
    FUpdatingSelection = true;
    FSelectedFields.removeAll(Field);
    if (Field == FSelectedField)
        FSelectedField = nullptr;
    if (FSelectedFields.isEmpty()) {
        FSelectedField = nullptr;
        FSelectedSection = nullptr;
    } else {
        FSelectedField = FSelectedFields.first();
        FSelectedSection = FSelectedField->Section();
        // One field left: a single selection lives in the primary field alone.
        if (FSelectedFields.size() == 1)
            FSelectedFields.clear();
    }
    if (OnFieldSelected)
        OnFieldSelected(this, FSelectedField, FSelectedSection);
    update();
    FUpdatingSelection = false;
}

void TRepDesign::ClearSelection()
{
    if (FSelectedFields.isEmpty())
        return;
    FSelectedFields.clear();
    update();
}

// ---------------------------------------------------------------------------------------
// Commands

TFldData *TRepDesign::AddReportField(int Type, int LineType, int FieldCode)
{
    if (!FSelectedSection)
        return nullptr;
    TFldData *f = FSelectedSection->AddField(Type, LineType, FieldCode);
    update();
    return f;
}

void TRepDesign::FieldModified(TFldData *Field, TRepSecPan *Section)
{
    update();
    if (OnFieldModified)
        OnFieldModified(this, Field, Section);
}

void TRepDesign::ApplyToSelectedFields(int Prop, const QVariant &Value, bool Flag)
{
    if (Prop < 0 || Prop > 37)
        return;
    if (FSelectedField)
        ApplyToField(FSelectedField, Prop, Value, Flag);
    for (TFldData *f : FSelectedFields)
        if (f != FSelectedField)
            ApplyToField(f, Prop, Value, Flag);
    update();
}

void TRepDesign::ApplyToField(TFldData *Field, int Prop, const QVariant &Value, bool Flag)
{
    auto *line = dynamic_cast<TFldLine *>(Field);
    auto *base = dynamic_cast<TFldBaseLine *>(Field);
    auto *shape = dynamic_cast<TFldShape *>(Field);
    auto *shadow = dynamic_cast<TFldShapeWithShadow *>(Field);
    auto *round = dynamic_cast<TFldRoundedRect *>(Field);
    auto *picture = dynamic_cast<TFldBitmap *>(Field);
    auto *text = dynamic_cast<TFldSimpleText *>(Field);
    auto *ftext = dynamic_cast<TFldText *>(Field);
    auto *multi = dynamic_cast<TFldMultiValueText *>(Field);
    const int i = Value.toInt();
    switch (Prop) {
    case 0:
    case 1:
    case 2:
    case 3: Field->SetBounds(Prop, Value.toDouble()); break;
    case 4:
        if (base)
            base->SetBorderStyle(i);
        break;
    case 5:
        if (base)
            base->SetBorderColor(Value.toUInt());
        break;
    case 6:
        if (base)
            base->SetBorderWidth(i);
        break;
    case 7:
        if (base && !line)
            base->SetHasBorder(Value.toBool());
        break;
    case 8:
        if (line)
            line->SetLineAlignment(TVR_LineAlignment(i));
        break;
    case 9:
        if (shape)
            shape->SetTransparent(Value.toBool());
        break;
    case 10:
        if (shape)
            shape->SetFillColor(Value.toUInt());
        break;
    case 11:
        if (shape)
            shape->SetFillStyle(i);
        break;
    case 12:
        if (shadow)
            shadow->SetShadow(Value.toBool());
        break;
    case 13:
        if (shadow)
            shadow->SetShadowColor(Value.toUInt());
        break;
    case 14:
        if (shadow)
            shadow->SetShadowWidth(i);
        break;
    case 15:
        if (round)
            round->SetRoundWidth(i);
        break;
    case 16:
        if (round)
            round->SetRoundHeight(i);
        break;
    case 17:
        if (picture)
            picture->SetStretch(Value.toBool());
        break;
    case 18:
        if (picture)
            picture->SetHAlignment(i);
        else if (text)
            text->SetHAlignment(i);
        break;
    case 19:
        if (picture)
            picture->SetVAlignment(i);
        else if (text)
            text->SetVAlignment(i);
        break;
    case 20:
        if (text)
            text->SetBiDiMode(TVR_BiDiMode(std::clamp(i, 0, 2)));
        break;
    case 21:
        if (text)
            text->SetText(Value.toString());
        break;
    case 22:
        if (text && Value.canConvert<QFont>()) {
            text->SetFont(DesignFont(Value.value<QFont>(), text->Font().Size, text->Font().Color));
        }
        break;
    case 23:
        if (text)
            text->SetFontName(Value.toString());
        break;
    case 24:
        if (text)
            text->SetFontStyle(i, Flag);
        break;
    case 25:
        if (text)
            text->SetFontSize(Value.toDouble());
        break;
    case 26:
        if (text)
            text->SetFontCharSet(i);
        break;
    case 27:
        if (text)
            text->SetFontColor(Value.toUInt());
        break;
    case 28:
        if (auto *b = dynamic_cast<TFldBarCode *>(Field))
            b->SetBarCodeType(TVR_BarCodeType(i));
        break;
    case 29:
        if (auto *q = dynamic_cast<TFldQR *>(Field))
            q->SetEncoding(TVQRCodeEncoding(i));
        break;
    case 30:
        if (auto *s = dynamic_cast<TFldSystem *>(Field))
            s->SetTextFormat(Value.toString());
        break;
    case 31:
        if (ftext)
            ftext->SetTextFmtType(i);
        break;
    case 32:
        if (ftext)
            ftext->SetMultiLine(Value.toBool());
        break;
    case 33:
        if (ftext)
            ftext->SetCanExpand(Value.toBool());
        break;
    case 34:
        if (ftext)
            ftext->SetWordWrap(Value.toBool());
        break;
    case 35:
        if (ftext)
            ftext->SetTreatNewLine(Value.toBool());
        break;
    case 36:
        if (multi)
            multi->SetFieldStart(Value.toString());
        break;
    case 37:
        if (multi)
            multi->SetFieldEnd(Value.toString());
        break;
    default: break;
    }
}

unsigned TRepDesign::GetColorDialog(unsigned Color)
{
    unsigned c = Color;
    if (ColorDialog && ColorDialog(this, c))
        return c;
    return Color;
}

unsigned TRepDesign::SetFieldBorderColor()
{
    if (!FSelectedField && FSelectedFields.isEmpty())
        return 0;
    auto *b = dynamic_cast<TFldBaseLine *>(FSelectedField);
    const unsigned c = b ? GetColorDialog(b->BorderColor()) : 0;
    ApplyToSelectedFields(5, c);
    return c;
}

unsigned TRepDesign::SetFieldFillColor()
{
    if (!FSelectedField && FSelectedFields.isEmpty())
        return 0xFFFFFF;
    auto *s = dynamic_cast<TFldShape *>(FSelectedField);
    const unsigned c = s ? GetColorDialog(s->FillColor()) : 0xFFFFFF;
    ApplyToSelectedFields(10, c);
    return c;
}

unsigned TRepDesign::SetFieldShadowColor()
{
    if (!FSelectedField && FSelectedFields.isEmpty())
        return 0xC0C0C0;
    auto *s = dynamic_cast<TFldShapeWithShadow *>(FSelectedField);
    const unsigned c = s ? GetColorDialog(s->ShadowColor()) : 0xC0C0C0;
    ApplyToSelectedFields(13, c);
    return c;
}

void TRepDesign::SetFieldFont()
{
    TVR_Font font = TVR_Font{QStringLiteral("Arial"), 10, 0, 0};
    if (auto *t = dynamic_cast<TFldSimpleText *>(FSelectedField))
        font = t->Font();
    if (!FontDialog || !FontDialog(this, font))
        return;
    QFont f = FontToQFont(font);
    f.setPointSizeF(font.Size);
    ApplyToSelectedFields(22, QVariant::fromValue(f));
}

void TRepDesign::SetFieldHAlign(int a)
{
    if (!FSelectedField || !FSelectedSection)
        return;
    FSelectedField->SetHorizAlign(TVR_HorizAlign(std::clamp(a, 0, 4)));
    DoAlignFieldH(FSelectedField, FSelectedSection->Bounds().Width);
    update();
}

void TRepDesign::SetFieldVAlign(int a)
{
    if (!FSelectedField || !FSelectedSection)
        return;
    FSelectedField->SetVertAlign(TVR_VertAlign(std::clamp(a, 0, 4)));
    DoAlignFieldV(FSelectedField, FSelectedSection);
    update();
}

void TRepDesign::SetFieldCode(int Code)
{
    if (FSelectedField)
        FSelectedField->SetFieldCode(Code);
}

void TRepDesign::SetSectionFont()
{
    if (!FSelectedSection)
        return;
    TVR_Font font = FSelectedSection->DefFont();
    if (FontDialog && FontDialog(this, font))
        FSelectedSection->SetDefaultFont(font);
}

void TRepDesign::BringToFront()
{
    if (FSelectedField)
        FSelectedField->BringToFront();
    update();
}

void TRepDesign::SendToBack()
{
    if (FSelectedField)
        FSelectedField->SendToBack();
    update();
}

void TRepDesign::DeleteSelectedField()
{
    TFldData *f = FSelectedField;
    if (!f || !f->Section())
        return;
    TRepSecPan *s = f->Section();
    FSelectedFields.removeAll(f);
    if (FSelectedFields.size() == 1)
        FSelectedFields.clear();
    FSelectedField = nullptr;
    s->DeleteField(f);
    update();
    // The window hides the properties of the field that is gone.
    if (OnFieldSelected && !FUpdatingSelection) {
        FUpdatingSelection = true;
        OnFieldSelected(this, nullptr, s);
        FUpdatingSelection = false;
    }
}

void TRepDesign::SetZoomFactor(int z)
{
    z = std::clamp(z, 40, 400);
    if (z == FZoomFactor)
        return;
    FZoomFactor = z;
    ResizeToPage();
    update();
}

void TRepDesign::ZoomFactorInc()
{
    if (FZoomFactor < 400)
        SetZoomFactor(FZoomFactor + 20);
}

void TRepDesign::ZoomFactorDec()
{
    if (FZoomFactor > 20)
        SetZoomFactor(FZoomFactor - 20);
}

void TRepDesign::ZoomFitPageWidth()
{
    auto *box = parentWidget() ? qobject_cast<QScrollArea *>(parentWidget()->parentWidget()) : nullptr;
    const int w = FPagePan->PageSizePx().width();
    if (box && w > 0)
        SetZoomFactor(box->viewport()->width() * 100 / w);
}

void TRepDesign::ZoomFitPageHeight()
{
    auto *box = parentWidget() ? qobject_cast<QScrollArea *>(parentWidget()->parentWidget()) : nullptr;
    const int h = FPagePan->PageSizePx().height();
    if (box && h > 0)
        SetZoomFactor(box->viewport()->height() * 100 / h);
}

void TRepDesign::EditTable()
{
    if (FSelectedSection && FSelectedSection != PageHeader() && FSelectedSection != PageFooter()) {
        FSelectedField = nullptr;
        update();
    }
    TRepMainSecPan *table = FPagePan->DetSection();
    EditRepDet(
        window(), [table](TCustomVStringGrid *Grid, TMyLineData &Lines) { table->TableFromGrid(Grid, Lines); },
        [table](TCustomVStringGrid *Grid, TMyLineData &Lines) { table->TableToGrid(Grid, Lines); });
    UpdateSectionBounds();
    update();
}

void TRepDesign::ClearFields()
{
    FSelectedFields.clear();
    UnSelectField();
    FPagePan->Clear();
    RefreshDisplay();
}

void TRepDesign::NewDesign()
{
    ClearFields();
    FSelectedSection = nullptr;
    FPagePan->ResetPaper();
    for (TRepSecPan *s : {PageHeader(), TableHeader(), TableRow(), TableFooter(), PageFooter()})
        s->SetDefaultFont(defaultSectionFont());
    InitializeDefaultPaper();
    NotifyPaperChanged();
}

void TRepDesign::RefreshDisplay()
{
    UpdateSectionBounds();
    update();
}

void TRepDesign::NotifyPaperChanged()
{
    // The control keeps the zoomed size of the page, so nothing of it is cut.
    move(0, 0);
    ResizeToPage();
    UpdateSectionBounds();
    update();
    if (OnPaperSettingsChanged)
        OnPaperSettingsChanged(this);
}

void TRepDesign::ReadFromReport(TVReportBase *Report)
{
    if (!Report)
        return;
    FSelectedField = nullptr;
    FSelectedSection = nullptr;
    FSelectedFields.clear();
    FPagePan->SetPaperSize(Report->GetPaperSize());
    FPagePan->SetPaperDim(0, Report->GetPaperWidth());
    FPagePan->SetPaperDim(1, Report->GetPaperHeight());
    FPagePan->SetOrientation(Report->GetOrientation());
    const TVR_Rect m = Report->Page()->GetMargins();
    FPagePan->SetMyMargin(0, m.Left);
    FPagePan->SetMyMargin(1, m.Top);
    FPagePan->SetMyMargin(2, m.Right);
    FPagePan->SetMyMargin(3, m.Bottom);
    // The fields are read into sections laid out for this page.
    UpdateSectionBounds();
    FPagePan->ReadFromReport(Report->Page());
    RefreshDisplay();
}

void TRepDesign::WriteToReport(TVReportBase *Report)
{
    if (!Report)
        return;
    Report->SetPaperSize(FPagePan->PaperSize());
    Report->SetPaperWidth(FPagePan->PaperWidth());
    Report->SetPaperHeight(FPagePan->PaperHeight());
    // An explicit width or height makes the report's paper custom; a named paper whose
    // size the page still has is named again, so that it is not stored as custom.
    double w = FPagePan->PaperWidth(), h = FPagePan->PaperHeight();
    GetPaperDim(FPagePan->PaperSize(), w, h);
    if (FPagePan->PaperSize() != vrpsCustom && w == FPagePan->PaperWidth() && h == FPagePan->PaperHeight())
        Report->SetPaperSize(FPagePan->PaperSize());
    Report->SetOrientation(FPagePan->Orientation());
    Report->Page()->SetMargins(FPagePan->Margins());
    FPagePan->WriteToReport(Report->Page());
    Report->Page()->AdjustSections();
}

} // namespace report
