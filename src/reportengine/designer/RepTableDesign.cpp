/*
 * Lets a report's table be edited as a grid and rebuilds the table's design fields from it. The
 * free EditRepDet opens one shared dialog, has the Fill callback load the grid and the line
 * settings, and hands both to TakeBack once the dialog is accepted. The section methods are the
 * two ends of that path: TableToGrid reads header and row fields into columns, heights and four
 * line settings, and TableFromGrid replaces those fields with new ones. The line settings keep one
 * index order throughout: horizontal outer, horizontal inner, vertical outer, vertical inner.
 */
#include "reportengine/designer/RepTableDesign.h"

#include "appcore/forms/BaseForm.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "reportengine/Renderer.h"
#include "reportengine/designer/RepDesign.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Picks the language at the moment of the call. The captions set in the dialog's constructor
// therefore stay as they are while the dialog lives, even if the language changes between two
// uses.
QString tdText(const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(masterdata::IsArabic() ? Arabic : Latin);
}

// Draws each pen style as a sample line, with its name when the box shows names.
class TLineStyleDelegate : public QStyledItemDelegate {
public:
    // The delegate is a child of the box it reads from, so the box destroys it and FBox needs no
    // ownership of its own.
    explicit TLineStyleDelegate(TLineStyleComboBox *Box) : QStyledItemDelegate(Box), FBox(Box) {}
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        // The view shares this painter between items, so the pen and font set here are restored at
        // the end.
        p->save();
        p->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
        int x = r.left() + 8;
        if (FBox->DisplayText()) {
            p->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
            p->setFont(FBox->font());
            p->drawText(QRect(r.left() + 4, r.top(), 86, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                        index.data(Qt::DisplayRole).toString());
            // With names shown, the sample starts at 90 pixels, just past the 86 pixel text column
            // that begins at 4.
            x = r.left() + 90;
        }
        const int i = index.row();
        // The row number is the index into PEN_STYLE_MAP; a row beyond the table is drawn solid.
        const int style = i >= 0 && i < int(TLineStyleComboBox::PEN_STYLE_MAP.size())
            ? TLineStyleComboBox::PEN_STYLE_MAP[size_t(i)]
            : vrpsSolid;
        QPen pen(selected ? option.palette.highlightedText().color() : ColorFromNumber(FBox->LineColor()));
        pen.setStyle(PenStyleToQt(style));
        pen.setWidth(1);
        p->setPen(pen);
        const int y = r.top() + r.height() / 2;
        p->drawLine(x, y, r.right() - 8, y);
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(20);
        return s;
    }

private:
    TLineStyleComboBox *FBox;
};

} // namespace

// ---------------------------------------------------------------------------------------

void TLineDataClass::SetStyle(int v)
{
    if (v == FData.LineStyle)
        return;
    FData.LineStyle = v;
    Changed();
}

void TLineDataClass::SetWidth(int v)
{
    if (v == FData.LineWidth)
        return;
    FData.LineWidth = v;
    Changed();
}

void TLineDataClass::SetColor(unsigned v)
{
    if (v == FData.LineColor)
        return;
    FData.LineColor = v;
    Changed();
}

void TLineDataClass::Assign(const TLineDataClass &Source) { Assign(Source.FData); }

// Reports even when the new setting equals the old one, unlike the three setters, which stay quiet
// on an equal value.
void TLineDataClass::Assign(const TLineData &Source)
{
    FData = Source;
    Changed();
}

// The listener is optional. TTableBorderSelector hooks it to its own repaint, so a change made
// through a bare TLineDataClass pointer shows at once in the sample table.
void TLineDataClass::Changed()
{
    if (OnChange)
        OnChange();
}

// ---------------------------------------------------------------------------------------

const std::array<int, 5> TLineStyleComboBox::PEN_STYLE_MAP = {vrpsSolid, vrpsDash, vrpsDot, vrpsDashDot,
                                                              vrpsDashDotDot};
// Runs parallel to PEN_STYLE_MAP: item i of the box has name i here and style i there, so both
// tables must change together.
const std::array<const char *, 5> TLineStyleComboBox::PEN_NAME_MAP = {"Solid", "Dash", "Dot", "Dash-Dot",
                                                                      "Dash-Dot-Dot"};

TLineStyleComboBox::TLineStyleComboBox(QWidget *Parent)
    : QComboBox(Parent), FLineColor(ColorToNumber(palette().color(QPalette::WindowText)))
{
    setItemDelegate(new TLineStyleDelegate(this));
    FillItems();
}

// Rebuilds the items and puts the selection back, because clear() loses it. In the constructor
// nothing is selected yet, so the index restored is -1 and GetSelectedStyle answers solid until a
// style is chosen.
void TLineStyleComboBox::FillItems()
{
    const int keep = currentIndex();
    clear();
    for (const char *name : PEN_NAME_MAP)
        addItem(FDisplayText ? QString::fromLatin1(name) : QString());
    setCurrentIndex(keep);
}

int TLineStyleComboBox::GetSelectedStyle() const
{
    const int i = currentIndex();
    return i >= 0 && i < int(PEN_STYLE_MAP.size()) ? PEN_STYLE_MAP[size_t(i)] : vrpsSolid;
}

// Starts from item 0, so a style missing from the table shows as solid instead of leaving the
// previous choice standing.
void TLineStyleComboBox::SetSelectedStyle(int Style)
{
    setCurrentIndex(0);
    for (size_t i = 0; i < PEN_STYLE_MAP.size(); ++i)
        if (PEN_STYLE_MAP[i] == Style)
            setCurrentIndex(int(i));
}

void TLineStyleComboBox::SetLineColor(unsigned c)
{
    if (c == FLineColor)
        return;
    FLineColor = c;
    update();
}

void TLineStyleComboBox::SetDisplayText(bool v)
{
    if (v == FDisplayText)
        return;
    FDisplayText = v;
    FillItems();
    update();
}

// ---------------------------------------------------------------------------------------

TTableBorderSelector::TTableBorderSelector(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("BorderSelector"));
    // Promises Qt that the whole widget is painted each time; the first fillRect in paintEvent
    // keeps that promise and must stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(120, 120);
    // The grey for the two inner groups is set before OnChange is hooked up, so it causes no
    // repaint.
    FLines[1].SetColor(0xC0C0C0);
    FLines[3].SetColor(0xC0C0C0);
    for (TLineDataClass &l : FLines)
        l.OnChange = [this] { update(); };
    UpdateLayoutRects();
}

// FSelectedIndex is left as it was; it has a meaning only while FSelectedLine is not soNone.
void TTableBorderSelector::UnSelect()
{
    FSelectedLine = soNone;
    FSelectedLayer = slNone;
    update();
}

void TTableBorderSelector::SetLineGroup(int Index, const TLineData &Source)
{
    if (Index >= 0 && Index < 4)
        FLines[size_t(Index)].Assign(Source);
}

void TTableBorderSelector::UpdateLayoutRects()
{
    const int W = width(), H = height();
    for (int i = 0; i < 4; ++i) {
        const int a = int(std::lround(i * (H - 20) / 3.0));
        FHRects[size_t(i)] = QRect(QPoint(10, a + 6), QPoint(W - 10 - 1, a + 14 - 1));
        const int b = int(std::lround(i * (W - 20) / 3.0));
        FVRects[size_t(i)] = QRect(QPoint(b + 6, 10), QPoint(b + 14 - 1, H - 10 - 1));
    }
}

void TTableBorderSelector::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    UpdateLayoutRects();
    update();
}

void TTableBorderSelector::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int W = width(), H = height();
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.fillRect(QRect(10, 10, W - 20, H - 20), QColor(0xFB, 0xFB, 0xFB));
    // A width of 0 means no line in the table, yet it is drawn here as a grey line one pixel wide
    // so that the user can still see it and click it.
    const auto penOf = [](const TLineDataClass &l) {
        QPen pen(l.Width() == 0 ? QColor(0xC0, 0xC0, 0xC0) : ColorFromNumber(l.Color()));
        pen.setWidth(std::max(1, l.Width()));
        pen.setStyle(PenStyleToQt(l.Style()));
        return pen;
    };
    for (int i = 0; i < 4; ++i) {
        const TLineDataClass &h = (i == 0 || i == 3) ? FLines[0] : FLines[1];
        p.setPen(penOf(h));
        const int y = FHRects[size_t(i)].top() + 4;
        p.drawLine(10, y, W - 10, y);
        const TLineDataClass &v = (i == 0 || i == 3) ? FLines[2] : FLines[3];
        p.setPen(penOf(v));
        const int x = FVRects[size_t(i)].left() + 4;
        p.drawLine(x, 10, x, H - 10);
    }
    // The highlight is painted last, over the sample lines. It marks the one line clicked,
    // although an edit changes its whole group.
    if (FSelectedLine != soNone) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 3, Qt::SolidLine));
        if (FSelectedLine == soHorizontal) {
            const int y = FHRects[size_t(FSelectedIndex)].top() + 4;
            p.drawLine(10, y, W - 10, y);
        } else {
            const int x = FVRects[size_t(FSelectedIndex)].left() + 4;
            p.drawLine(x, 10, x, H - 10);
        }
    }
}

void TTableBorderSelector::mousePressEvent(QMouseEvent *e)
{
    QWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pt = e->position().toPoint();
    // Horizontal strips are tested first, so a click where two strips cross selects the horizontal
    // line.
    for (int pass = 0; pass < 2; ++pass) {
        const auto &rects = pass == 0 ? FHRects : FVRects;
        for (int i = 0; i < 4; ++i) {
            if (!rects[size_t(i)].contains(pt))
                continue;
            FSelectedLine = pass == 0 ? soHorizontal : soVertical;
            FSelectedIndex = i;
            FSelectedLayer = (i == 0 || i == 3) ? slOuter : slInner;
            update();
            TLineDataClass *line = &FLines[size_t((pass == 0 ? 0 : 2) + (FSelectedLayer == slOuter ? 0 : 1))];
            if (OnGroupClick)
                OnGroupClick(this, FSelectedLine, line, FSelectedLayer);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------

std::function<bool(TFrmRepTableDesign *Form)> FTableDesignModal;

namespace {
// Becomes null by itself when the dialog is destroyed, for instance along with its owner, and the
// next EditRepDet then builds a new one.
QPointer<TFrmRepTableDesign> TheTableDesign;
}

TFrmRepTableDesign *TableDesignForm() { return TheTableDesign.data(); }

TFrmRepTableDesign::TFrmRepTableDesign(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("FrmRepTableDesign"));
    setWindowTitle(tdText("Table Design", "تصميم الجدول"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setLayoutDirection(masterdata::IsArabic() ? Qt::RightToLeft : Qt::LeftToRight);
    resize(790, 420);
    auto *outer = new QVBoxLayout(this);
    auto *options = new QWidget(this);
    options->setObjectName(QStringLiteral("pnlOptions"));
    auto *g = new QGridLayout(options);
    const auto label = [&](const char *Name, const char *Latin, const char *Arabic, int row, int col) {
        auto *l = new QLabel(tdText(Latin, Arabic), options);
        l->setObjectName(QLatin1String(Name));
        g->addWidget(l, row, col);
    };
    label("lblHeightH", "Header Height", "ارتفاع الرأس", 0, 0);
    edtHeightH = new TMyFloatEdit(options);
    edtHeightH->setObjectName(QStringLiteral("edtHeightH"));
    edtHeightH->SetMaxValue(1000);
    g->addWidget(edtHeightH, 0, 1);
    label("lblHeightR", "Row Height", "ارتفاع السطر", 1, 0);
    edtHeightR = new TMyFloatEdit(options);
    edtHeightR->setObjectName(QStringLiteral("edtHeightR"));
    edtHeightR->SetMaxValue(1000);
    g->addWidget(edtHeightR, 1, 1);
    label("lblCount", "Col. Count", "عدد الأعمدة", 2, 0);
    edtCount = new TMyIntEdit(options);
    edtCount->setObjectName(QStringLiteral("edtCount"));
    edtCount->SetMinValue(1);
    edtCount->SetMaxValue(100);
    edtCount->SetValue(1);
    g->addWidget(edtCount, 2, 1);
    label("lblLineWidth", "Line width", "عرض الخط", 0, 2);
    CmbLineWidth = new QComboBox(options);
    CmbLineWidth->setObjectName(QStringLiteral("CmbLineWidth"));
    // The index of an item is the width itself, and the activated handler below passes it on
    // unchanged, so the list must stay 0, 1, 2, 3 without gaps.
    CmbLineWidth->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    CmbLineWidth->setCurrentIndex(0);
    g->addWidget(CmbLineWidth, 0, 3);
    label("lblLineStyle", "Line style", "نمط الخط", 1, 2);
    CmbLineStyle = new TLineStyleComboBox(options);
    CmbLineStyle->setObjectName(QStringLiteral("CmbLineStyle"));
    CmbLineStyle->SetDisplayText(false);
    CmbLineStyle->setFont(CmbLineWidth->font());
    CmbLineStyle->setFixedWidth(70);
    g->addWidget(CmbLineStyle, 1, 3);
    label("lblLineColor", "Line color", "لون الخط", 2, 2);
    shpLineColor = new QFrame(options);
    shpLineColor->setObjectName(QStringLiteral("shpLineColor"));
    shpLineColor->setFrameShape(QFrame::Box);
    shpLineColor->setFixedSize(40, 20);
    shpLineColor->setAutoFillBackground(true);
    // A plain frame has no click signal, so eventFilter watches for the mouse release on it.
    shpLineColor->installEventFilter(this);
    g->addWidget(shpLineColor, 2, 3);
    pnlTableLines = new QWidget(options);
    pnlTableLines->setObjectName(QStringLiteral("pnlTableLines"));
    pnlTableLines->setFixedSize(120, 120);
    pnlTableLines->setAutoFillBackground(true);
    QPalette white = pnlTableLines->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlTableLines->setPalette(white);
    auto *pl = new QVBoxLayout(pnlTableLines);
    pl->setContentsMargins(0, 0, 0, 0);
    FBorderSelector = new TTableBorderSelector(pnlTableLines);
    pl->addWidget(FBorderSelector);
    g->addWidget(pnlTableLines, 0, 4, 3, 1);
    BtnApply = new QPushButton(tdText("Apply", "تطبيق"), options);
    BtnApply->setObjectName(QStringLiteral("BtnApply"));
    BtnCancel = new QPushButton(tdText("Cancel", "إلغاء"), options);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    g->addWidget(BtnApply, 0, 5);
    g->addWidget(BtnCancel, 1, 5);
    g->setColumnStretch(6, 1);
    outer->addWidget(options);

    grd1 = new TVStringGrid(this);
    grd1->setObjectName(QStringLiteral("grd1"));
    grd1->SetFixedCols(0);
    grd1->SetColCount(1);
    grd1->SetRowCount(2);
    grd1->SetFixedRows(1);
    grd1->SetScrollBars(TCustomVGrid::ssNone);
    grd1->SetOptions(TVGridOptions{vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoRangeSelect,
                                   vgoColSizing, vgoColMoving});
    grd1->SetBiDiMode(Qt::LeftToRight); // the table as it prints, left to right
    // Body cells hold no data and just show their place as row and column index, such as "(2, 1)".
    // The column is looked up by its position on screen, with the position itself as the fallback.
    grd1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        TVGridColumn *c = grd1->Columns()->ItemByPos(ACol);
        Text = QStringLiteral("(%1, %2)").arg(QString::number(ARow), QString::number(c ? c->Index() : ACol));
    };
    // Mouse events of the cells arrive at the viewport, not at the grid widget, so the filter for
    // caption editing sits there.
    grd1->viewport()->installEventFilter(this);
    outer->addWidget(grd1, 1);

    // The colour chooser is held as a replaceable function; PickColor is the default.
    ColorDialog = PickColor;
    ShowLineColor(0);

    FBorderSelector->OnGroupClick = [this](TTableBorderSelector *, TSelectedOrientation o, TLineDataClass *l,
                                           TSelectedLayer layer) { GroupClick(o, l, layer); };
    connect(edtCount, &QLineEdit::editingFinished, this, [this] { edtCountExit(); });
    connect(edtHeightH, &QLineEdit::editingFinished, this, [this] { edtHeightHExit(); });
    connect(edtHeightR, &QLineEdit::editingFinished, this, [this] { edtHeightRExit(); });
    // The activated signal comes from user choices alone. When GroupClick sets the boxes to show a
    // newly selected group, nothing is written back to that group.
    connect(CmbLineWidth, &QComboBox::activated, this, [this](int i) {
        if (FLineGroup && i >= 0)
            FLineGroup->SetWidth(i);
    });
    connect(CmbLineStyle, &QComboBox::activated, this, [this](int i) {
        if (FLineGroup && i >= 0)
            FLineGroup->SetStyle(CmbLineStyle->GetSelectedStyle());
    });
    connect(BtnApply, &QPushButton::clicked, this, [this] { accept(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TFrmRepTableDesign::~TFrmRepTableDesign() = default;

// Keeps the number as a property beside the palette colour, so that eventFilter can open the
// colour chooser on the exact value shown.
void TFrmRepTableDesign::ShowLineColor(unsigned Color)
{
    QPalette p = shpLineColor->palette();
    p.setColor(QPalette::Window, ColorFromNumber(Color));
    shpLineColor->setPalette(p);
    shpLineColor->setProperty("LineColor", Color);
}

// Makes the clicked group the target of the width, style and colour controls and shows its values
// in them. The copy placed in LinesData is a snapshot taken at the click; later edits go to the
// selector's own line, and Apply collects them from there.
void TFrmRepTableDesign::GroupClick(TSelectedOrientation Orientation, TLineDataClass *Line, TSelectedLayer Layer)
{
    FLineGroup = Line;
    if (!Line)
        return;
    CmbLineStyle->SetSelectedStyle(Line->Style());
    // A width the list has no item for (above 3) selects none.
    CmbLineWidth->setCurrentIndex(Line->Width() >= 0 && Line->Width() < CmbLineWidth->count() ? Line->Width() : -1);
    ShowLineColor(Line->Color());
    TLineData2 &pair = Orientation == soHorizontal ? LinesData.H : LinesData.V;
    (Layer == slOuter ? pair.Outer : pair.Inner) = Line->Data();
}

bool TFrmRepTableDesign::eventFilter(QObject *Watched, QEvent *e)
{
    // Without a selected line group the swatch does not react, as there would be nothing to give
    // the colour to.
    if (Watched == shpLineColor && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton && FLineGroup) {
        unsigned c = shpLineColor->property("LineColor").toUInt();
        if (ColorDialog && ColorDialog(this, c)) {
            ShowLineColor(c);
            FLineGroup->SetColor(c);
        }
        return true;
    }
    if (Watched == grd1->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        // A caption is changed by a double click on it.
        const QPoint p = static_cast<QMouseEvent *>(e)->position().toPoint();
        int col = -1, row = -1;
        grd1->MouseToCell(p.x(), p.y(), col, row);
        // Row 0 is the heading row; a double click on a body cell goes on to the normal handling.
        if (row == 0 && grd1->Columns()->IsValidCol(col)) {
            EditCaption(col);
            return true;
        }
    }
    return QDialog::eventFilter(Watched, e);
}

void TFrmRepTableDesign::EditCaption(int Col)
{
    TVGridColumn *c = grd1->Columns()->Items(Col);
    const QString old = c->Caption();
    const QString text = InputBox(windowTitle(), tdText("Caption", "العنوان"), old);
    if (text != old)
        c->SetCaption(text);
}

void TFrmRepTableDesign::FitGridCols(TCustomVStringGrid *Grid)
{
    if (!Grid)
        return;
    // The dialog is filled before it is shown, when the grid's viewport has no size yet:
    // the grid's own width (set to the printable width) stands for it until then.
    ::FitGridCols(Grid, Grid->isVisible() ? Grid->viewport()->width() : Grid->width() - 2 * Grid->frameWidth());
}

void TFrmRepTableDesign::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // Qt does not support exceptions leaving an event handler, so a failed column fit is dropped
    // here and the columns keep the widths they have.
    try {
        FitGridCols(grd1);
    } catch (...) {
    }
}

// Applies the column count, at least 1, and names columns without a caption by their number, so a
// third unnamed column becomes "Col 3". Captions already present are kept. The refit at the end
// spreads the changed set of columns over the grid again.
void TFrmRepTableDesign::edtCountExit()
{
    const int n = std::max(1, edtCount->GetValue());
    grd1->SetColCount(n);
    TVGridColumns *cols = grd1->Columns();
    for (int i = 0; i < cols->Count(); ++i)
        if (cols->Items(i)->Caption().isEmpty())
            cols->Items(i)->SetCaption(QStringLiteral("Col %1").arg(i + 1));
    FitGridCols(grd1);
}

void TFrmRepTableDesign::edtHeightHExit() { grd1->SetRowHeights(0, mm2Pix(edtHeightH->GetValue())); }

// Row 1 stands for the table's repeating row and the rows below are samples of it, so they share
// one height. FieldsFromGrid later reads just rows 0 and 1.
void TFrmRepTableDesign::edtHeightRExit()
{
    const int h = mm2Pix(edtHeightR->GetValue());
    for (int r = 1; r < grd1->RowCount(); ++r)
        grd1->SetRowHeights(r, h);
}

// Prepares the shared dialog for one use. The group pointer and the selection are reset, because
// both could still point to the last use. Fill must run before the edit boxes and the border
// selector are set, since they take their values from the grid and LinesData. The last call
// supplies missing captions and fits the columns.
void TFrmRepTableDesign::EditRepDet(const TTableSetData &TakeBack, const TTableSetData &Fill)
{
    FLineGroup = nullptr;
    FTableSetData = TakeBack;
    if (Fill)
        Fill(grd1, LinesData);
    edtCount->SetValue(grd1->ColCount());
    edtHeightH->SetValue(Pix2mm(grd1->RowHeights(0)));
    edtHeightR->SetValue(Pix2mm(grd1->RowHeights(1)));
    for (int i = 0; i < 4; ++i)
        FBorderSelector->SetLineGroup(i, LinesData.at(i));
    FBorderSelector->UnSelect();
    edtCountExit();
}

// Gathers the four groups from the selector, in the same order in which EditRepDet handed them
// out, and passes them with the grid to the TakeBack callback.
void TFrmRepTableDesign::Apply()
{
    LinesData.at(0) = FBorderSelector->HorzLineOuter().Data();
    LinesData.at(1) = FBorderSelector->HorzLineInner().Data();
    LinesData.at(2) = FBorderSelector->VertLineOuter().Data();
    LinesData.at(3) = FBorderSelector->VertLineInner().Data();
    if (FTableSetData)
        FTableSetData(grd1, LinesData);
}

// Does nothing unless both callbacks are given. The dialog is created on first use with that Owner
// as its parent and reused afterwards, whatever Owner later calls pass.
void EditRepDet(QWidget *Owner, const TTableSetData &TakeBack, const TTableSetData &Fill)
{
    if (!TakeBack || !Fill)
        return;
    if (!TheTableDesign)
        TheTableDesign = new TFrmRepTableDesign(Owner);
    TFrmRepTableDesign *f = TheTableDesign.data();
    f->EditRepDet(TakeBack, Fill);
    // FTableDesignModal, when set, replaces the modal loop and decides by its result whether to
    // apply. On cancel the report's fields stay untouched, because the edits so far live in the
    // grid and the selector.
    const bool apply = FTableDesignModal ? FTableDesignModal(f) : f->exec() == QDialog::Accepted;
    f->hide();
    if (apply)
        f->Apply();
}

// ---------------------------------------------------------------------------------------
// The sections' side of the table designer.

namespace {

// A line field's width, colour and style as a line setting (width at least 1).
TLineData lineSetting(const TFldLine *l)
{
    // The lower limit keeps a line that was found apart from width 0, which FieldsFromGrid takes
    // to mean that no line is to be made.
    return {l->BorderStyle(), std::max(1, l->BorderWidth()), l->BorderColor()};
}

// Numbers outside the range are moved to its nearer end before the cast, so 7 becomes 4 and -1
// becomes 0.
TVColumnAlignment columnAlignment(int a) { return TVColumnAlignment(std::clamp(a, 0, 4)); }
TVColumnVAlignment columnVAlignment(int a) { return TVColumnVAlignment(std::clamp(a, 0, 2)); }

QFont gridFont(const TVR_Font &f)
{
    QFont font = FontToQFont(f);
    // Qt rejects point sizes of 0 or less, so a font without a size is shown at 8 points.
    font.setPointSizeF(f.Size > 0 ? f.Size : 8);
    return font;
}

// One column per text field of the section: its caption, width, alignments and font.
void SetGridCols(TCustomVStringGrid *Grid, const TFldsList &Fields)
{
    // Bar code, QR and system fields are simple texts too, so the cast alone would let them in;
    // the field type narrows the choice to the four text types. Columns follow the drawing order
    // of the list, not the left edges. A section with none of these fields leaves the grid's
    // columns unchanged.
    QList<TFldSimpleText *> texts;
    for (int i = 0; i < Fields.Count(); ++i)
        if (auto *t = dynamic_cast<TFldSimpleText *>(Fields.Items(i)))
            if (const TVR_FieldClass *c = t->FldClass(); c && (c->fieldType == vrftText || c->fieldType == vrftDbText
                                                               || c->fieldType == vrftMultiValue
                                                               || c->fieldType == vrftDbMultiValue))
                texts << t;
    if (texts.isEmpty())
        return;
    Grid->SetColCount(int(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        TFldSimpleText *t = texts[i];
        TVGridColumn *c = Grid->Columns()->Items(i);
        c->SetCaption(t->Text());
        c->SetWidth(t->Width());
        c->SetAlignment(columnAlignment(t->HAlignment()));
        c->SetHeadAlignment(columnAlignment(t->HAlignment()));
        c->SetVAlignment(columnVAlignment(t->VAlignment()));
        c->Attributes().Normal().SetFont(gridFont(t->Font()));
        c->Attributes().Normal().SetFontColor(ColorFromNumber(t->Font().Color));
        c->Attributes().Fixed().SetFont(gridFont(t->Font()));
        // A transparent field has no visible fill, so its column keeps the colour it already has.
        if (!t->Transparent())
            c->Attributes().Normal().SetColor(ColorFromNumber(t->FillColor()));
    }
}

// Adds one line field to Sec. The bounds are stored without reporting, then the setters bring in
// position rules and pen. The cast relies on AddField giving a TFldLine for vrftLine. Callers
// check for a width above 0 beforehand.
TFldLine *addLine(TRepSecPan *Sec, TVR_LineType Type, const TLineData &Setting, int l, int t, int w, int h,
                  TVR_HorizAlign HRule, TVR_VertAlign VRule, TVR_LineAlignment Align)
{
    auto *line = static_cast<TFldLine *>(Sec->AddField(vrftLine, Type, 0));
    line->SetDefBounds(l, t, w, h);
    line->SetHorizAlign(HRule);
    line->SetVertAlign(VRule);
    line->SetLineAlignment(Align);
    line->SetBorderStyle(Setting.LineStyle);
    line->SetBorderColor(Setting.LineColor);
    line->SetBorderWidth(Setting.LineWidth);
    return line;
}

// The line the table row puts at the top of the table footer.
bool isTableFooterLine(const TFldData *f)
{
    // The closing line carries no mark of its own and is known by these properties alone. They
    // must match what TDetailsSecPan::FieldsFromGrid passes to addLine; otherwise old closing
    // lines are not found and pile up with each rebuild.
    const auto *l = dynamic_cast<const TFldLine *>(f);
    return l && l->LineType() == vrltHorizontal && l->Left() == 0 && l->Top() == 0 && l->HorizAlign() == vrhfaWidth
        && l->VertAlign() == vrvfaTop && l->LineAlignment() == vrlaTop;
}

} // namespace

// Reads one section into grid row Row: 0 is the table header, other rows the table row. The header
// supplies the columns, the vertical lines and the outer horizontal line; the table row supplies
// the inner horizontal line. An empty section proposes solid lines of width 1, while in a filled
// one a line that is not found stays at 0, meaning none.
void TRepSecPan::FieldsToGrid(TCustomVStringGrid *Grid, int Row, TMyLineData &Lines)
{
    const bool empty = FFldsData.Count() == 0;
    for (int i = 0; i < 4; ++i)
        Lines.at(i) = TLineData{vrpsSolid, empty ? 1 : 0, 0};
    // The table header decides the columns; an empty table row leaves them.
    if (empty && Row == 0) {
        TVGridColumns *cols = Grid->Columns();
        Grid->SetColCount(8);
        for (int i = 0; i < cols->Count(); ++i)
            cols->Items(i)->SetWidth(Grid->DefaultColWidth());
        TFrmRepTableDesign::FitGridCols(Grid);
    } else if (Row == 0) {
        SetGridCols(Grid, FFldsData);
        // The limit of -10000 lets a line at 0 count as the first. With vertical lines at 0 (2
        // wide), 100 and 200, the second search starts from 0 + 2 - 1 = 1 and finds the one at
        // 100. Lines that begin within the breadth of the outer line are passed over.
        TFldLine *outer = FFldsData.LeftMostVertLine(-10000);
        TFldLine *inner = outer ? FFldsData.LeftMostVertLine(outer->Left() + outer->Width() - 1) : nullptr;
        if (!inner) {
            // None further right: look from the right edge leftwards.
            TFldLine *rOuter = FFldsData.RightMostVertLine(10000);
            // With a single vertical line this search finds the same line again as the outer one,
            // and the inner setting stays at width 0.
            TFldLine *rInner = rOuter ? FFldsData.RightMostVertLine(rOuter->Left() - 1) : nullptr;
            if (rOuter) {
                outer = rOuter;
                inner = rInner;
            }
        }
        if (outer)
            Lines.V.Outer = lineSetting(outer);
        if (inner)
            Lines.V.Inner = lineSetting(inner);
        if (TFldLine *top = FFldsData.TopMostHorzLine())
            Lines.H.Outer = lineSetting(top);
    } else if (TFldLine *top = FFldsData.TopMostHorzLine()) {
        Lines.H.Inner = lineSetting(top);
    }
    const int h = FFldsData.GetRowHeight();
    // The row is as high as the lowest bottom edge among the fields; without any extent it gets 22
    // pixels.
    Grid->SetRowHeights(Row, h > 0 ? h : 22);
}

// Rebuilds the section's fields from the grid: one text field per column, then the lines, which
// therefore lie on top in drawing order. Clear comes first so that the new fields do not pile onto
// the old. Row 0 makes plain texts holding the captions, other rows make data texts without a
// text.
void TRepSecPan::FieldsFromGrid(TCustomVStringGrid *Grid, int Row, TMyLineData &Lines)
{
    Clear();
    const int b = Grid->RowHeights(Row);
    TVGridColumns *cols = Grid->Columns();
    const int n = cols->Count();
    int x = 0;
    for (int i = 0; i < n; ++i) {
        TVGridColumn *c = cols->Items(i);
        auto *t = static_cast<TFldText *>(AddField(Row == 0 ? vrftText : vrftDbText, 0, 0));
        // One pixel stays free on each side of the column for the vertical lines. Columns of 100
        // and 80 pixels give fields at 1 with width 98 and at 101 with width 78.
        t->SetDefBounds(x + 1, 0, c->Width() - 2, b);
        // TableFromGrid makes the header section twice as high as its row, so header fields carry
        // the bottom rule and row fields the top one.
        t->SetVertAlign(Row == 0 ? vrvfaBottom : vrvfaTop);
        const QColor fill = c->Attributes().Normal().Color();
        // Any colour but white also switches transparency off so that the fill shows; with white
        // the new field keeps the transparency it was created with.
        t->SetFillColor(ColorToNumber(fill));
        if (fill != Qt::white)
            t->SetTransparent(false);
        // A column whose font was never set takes the section's.
        const QFont cf = Row == 0 ? c->Attributes().Fixed().Font() : c->Attributes().Normal().Font();
        // The font colour comes from the normal attributes even for the header, because
        // SetGridCols stores it only there. The 8 is the size for a font that has none.
        t->SetFont(cf == QFont() ? FDefFont : DesignFont(cf, 8, ColorToNumber(c->Attributes().Normal().FontColor())));
        t->SetVAlignment(c->VAlignment());
        if (Row == 0) {
            t->SetText(c->Caption());
            t->SetHAlignment(c->HeadAlignment());
        } else {
            t->SetText(QString());
            t->SetHAlignment(c->Alignment());
        }
        x += c->Width();
    }
    const int total = x;
    const TVR_VertAlign lineRule = Row == 0 ? vrvfaBottom : vrvfaHeight;
    if (Lines.V.Outer.LineWidth > 0) {
        // The box of a line is one pixel wider than its pen, and the line alignment says at which
        // side of the box it is drawn. The left and right rules tie the two outer lines to the
        // section's edges.
        addLine(this, vrltVertical, Lines.V.Outer, 0, 0, Lines.V.Outer.LineWidth + 1, b, vrhfaLeft, lineRule, vrlaLeft);
        addLine(this, vrltVertical, Lines.V.Outer, total, 0, Lines.V.Outer.LineWidth + 1, b, vrhfaRight, lineRule,
                vrlaRight);
    }
    if (Lines.V.Inner.LineWidth > 0) {
        int at = 0;
        // Stops before the last column, whose right edge belongs to the outer line. Columns of
        // 100, 80 and 60 pixels give inner lines at 100 and 180, none at 240.
        for (int i = 0; i + 1 < n; ++i) {
            at += cols->Items(i)->Width();
            addLine(this, vrltVertical, Lines.V.Inner, at, 0, Lines.V.Inner.LineWidth + 1, b, vrhfaNone, lineRule,
                    vrlaLeft);
        }
    }
    if (Row == 0 && Lines.H.Outer.LineWidth > 0) {
        // Both boxes span the full row; the line alignment alone makes one the bottom edge and the
        // other the top edge.
        addLine(this, vrltHorizontal, Lines.H.Outer, 0, 0, total, b, vrhfaWidth, vrvfaBottom, vrlaBottom);
        addLine(this, vrltHorizontal, Lines.H.Outer, 0, 0, total, b, vrhfaWidth, vrvfaBottom, vrlaTop);
    }
    // Each table row draws just its top line. The line under the last row comes from the footer,
    // see TDetailsSecPan::FieldsFromGrid.
    if (Row != 0 && Lines.H.Inner.LineWidth > 0)
        addLine(this, vrltHorizontal, Lines.H.Inner, 0, 0, total, b, vrhfaWidth, vrvfaBottom, vrlaTop);
}

// Builds the row as the base does, then closes the table with an outer line at the top of the
// footer, if there is one. An earlier closing line is removed even when the outer width is now 0,
// so switching the line off takes effect.
void TDetailsSecPan::FieldsFromGrid(TCustomVStringGrid *Grid, int Row, TMyLineData &Lines)
{
    TRepSecPan::FieldsFromGrid(Grid, Row, Lines);
    TRepSecPan *footer = FOwner ? FOwner->Footer() : nullptr;
    if (!footer)
        return;
    // The table's closing line replaces the one an earlier rebuild put there.
    for (int i = footer->Fields().Count() - 1; i >= 0; --i)
        if (isTableFooterLine(footer->Fields().Items(i)))
            footer->DeleteField(footer->Fields().Items(i));
    const TLineData &outer = Lines.H.Outer;
    if (outer.LineWidth > 0)
        addLine(footer, vrltHorizontal, outer, 0, 0, FBounds.Width, outer.LineWidth + 1, vrhfaWidth, vrvfaTop, vrlaTop);
}

// Fills the grid from the header and, if present, the details section. The grid gets its printable
// width first, because an empty header fits its default columns to the grid's width. Five rows
// make one heading, the table row and three samples of it.
void TRepMainSecPan::TableToGrid(TCustomVStringGrid *Grid, TMyLineData &Lines)
{
    const QRect printable = FDesigner ? FDesigner->GetPrintableRect() : QRect(0, 0, Grid->width(), 0);
    Grid->SetRowCount(5);
    // The window is only ever widened, with 40 pixels to spare around the table; a larger window
    // keeps its size.
    if (QWidget *w = Grid->window(); w && w != Grid)
        w->resize(std::max(w->width(), printable.width() + 40), w->height());
    Grid->resize(printable.width(), Grid->height());
    // FieldsToGrid resets all four settings it is given, so each section fills a set of its own,
    // and the parts each one decides are merged below.
    TMyLineData fromHeader, fromRow;
    FHeader->FieldsToGrid(Grid, 0, fromHeader);
    if (FDetails)
        FDetails->FieldsToGrid(Grid, 1, fromRow);
    Lines.H.Outer = fromHeader.H.Outer;
    Lines.V = fromHeader.V;
    Lines.H.Inner = fromRow.H.Inner;
    for (int r = 2; r < Grid->RowCount(); ++r)
        Grid->SetRowHeights(r, Grid->RowHeights(1));
}

// Writes the grid back into the sections. The columns must be fitted before any field is made,
// since FieldsFromGrid takes positions and widths straight from them.
void TRepMainSecPan::TableFromGrid(TCustomVStringGrid *Grid, TMyLineData &Lines)
{
    const QRect printable = FDesigner ? FDesigner->GetPrintableRect() : QRect(0, 0, Grid->viewport()->width(), 0);
    if (QWidget *w = Grid->window(); w && w != Grid)
        w->resize(std::max(w->width(), printable.width() + 40), w->height());
    // The columns are spread over the printable width, as the table prints.
    ::FitGridCols(Grid, printable.width());
    FHeader->FieldsFromGrid(Grid, 0, Lines);
    if (FDetails)
        FDetails->FieldsFromGrid(Grid, 1, Lines);
    // A heading row of 30 pixels gives a header section of 60.
    FHeader->SetHeightPx(2 * Grid->RowHeights(0));
}

} // namespace report
