/*
 * Builds a report window out of a filter area, a grid, a one-row footer and a printed table, and
 * leaves the statement, the filters and the columns to derived windows. A press on the display
 * button sets the period, has the filters read and loads the rows; the end of loading turns the
 * column sums into the footer texts. Those texts are the one source for the footer on screen, the
 * minimum column widths and the printed totals. The column kinds likewise decide shown text, typed
 * value and alignment together. MakeGrid must come first among the set-up calls of a derived
 * constructor, since it sizes the lists the others write to.
 */
#include "reports/common/RepGridWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "controls/DateEdit.h"
#include "documents/DocBasicData.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/VarConvert.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportGrid.h"
#include "reportengine/forms/RepFormParts.h"
#include "foundation/dates/Gregorian.h"
#include "reports/common/RepFilters.h"

using namespace report;

namespace {

Money repMoneyOf(const QVariant &Value)
{
    if (!Value.isValid())
        return Money();
    bool ok = false;
    const Money m = Money::fromString(Value.toString(), &ok);
    return ok ? m : Money::fromDouble(Value.toDouble());
}

QLabel *repLabel(QWidget *Parent, const char *Name, const char *Text)
{
    auto *l = new QLabel(QString::fromUtf8(Text), Parent);
    l->setObjectName(QString::fromLatin1(Name));
    return l;
}

} // namespace

TRepGridWindow::TRepGridWindow(QWidget *AOwner) : TGnrl_FrmBaseRepGrid(AOwner)
{
    // Closing the window deletes it, so a pointer kept elsewhere must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 560);
    auto *outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(4, 4, 4, 4);
    PanBack = new QWidget(ClientArea());
    PanBack->setObjectName(QStringLiteral("PanBack"));
    outer->addWidget(PanBack, 1);
    auto *back = new QVBoxLayout(PanBack);
    back->setContentsMargins(0, 0, 0, 0);

    PanTop = new QWidget(PanBack);
    PanTop->setObjectName(QStringLiteral("PanTop"));
    back->addWidget(PanTop);
    auto *top = new QVBoxLayout(PanTop);
    top->setContentsMargins(0, 0, 0, 0);

    PanFilter = new QWidget(PanTop);
    PanFilter->setObjectName(QStringLiteral("PanFilter"));
    auto *row = new QHBoxLayout(PanFilter);
    row->setContentsMargins(0, 0, 0, 0);
    ChkFrom = new QCheckBox(PanFilter);
    ChkFrom->setObjectName(QStringLiteral("ChkFrom"));
    lblFrom = repLabel(PanFilter, "lblFrom", "From :");
    dpFromDate = new TDateEdit(PanFilter);
    dpFromDate->setObjectName(QStringLiteral("dpFromDate"));
    dpFromDate->setFixedSize(110, 24);
    ChkTo = new QCheckBox(PanFilter);
    ChkTo->setObjectName(QStringLiteral("ChkTo"));
    LblTo = repLabel(PanFilter, "LblTo", "To :");
    dpToDate = new TDateEdit(PanFilter);
    dpToDate->setObjectName(QStringLiteral("dpToDate"));
    dpToDate->setFixedSize(110, 24);
    for (QWidget *w : std::initializer_list<QWidget *>{ChkFrom, lblFrom, dpFromDate})
        row->addWidget(w);
    row->addSpacing(12);
    for (QWidget *w : std::initializer_list<QWidget *>{ChkTo, LblTo, dpToDate})
        row->addWidget(w);
    row->addStretch(1);
    BtnDisplayReport = new QPushButton(QStringLiteral("Display Results"), PanFilter);
    BtnDisplayReport->setObjectName(QStringLiteral("BtnDisplayReport"));
    BtnDisplayReport->setDefault(true);
    BtnPreview = new QPushButton(QStringLiteral("Print Preview"), PanFilter);
    BtnPreview->setObjectName(QStringLiteral("BtnPreview"));
    row->addWidget(BtnDisplayReport);
    row->addWidget(BtnPreview);
    top->addWidget(PanFilter);

    PanLeft = new QWidget(PanTop);
    PanLeft->setObjectName(QStringLiteral("PanLeft"));
    FLines = new QVBoxLayout(PanLeft);
    FLines->setContentsMargins(0, 0, 0, 0);
    top->addWidget(PanLeft);

    // The lambda calls the virtual method, so a derived window that overrides
    // BtnDisplayReportClick gets the click.
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
}

TRepGridWindow::~TRepGridWindow() = default;

QHBoxLayout *TRepGridWindow::lineLayout(int Line)
{
    while (FLineRows.size() <= Line) {
        auto *l = new QHBoxLayout;
        l->setContentsMargins(0, 0, 0, 0);
        l->addStretch(1);
        FLines->addLayout(l);
        FLineRows.append(l);
    }
    return FLineRows[Line];
}

QWidget *TRepGridWindow::AddFilterPanel(const char *Name, int Line)
{
    auto *p = new QWidget(PanLeft);
    p->setObjectName(QString::fromLatin1(Name));
    auto *l = new QHBoxLayout(p);
    l->setContentsMargins(0, 0, 6, 0);
    QHBoxLayout *line = lineLayout(qMax(0, Line));
    // Before the stretch that closes the line.
    line->insertWidget(line->count() - 1, p);
    return p;
}

// Panel must already have a layout, as the panels from AddFilterPanel do. The caption is left
// empty for the caller to set, and both controls belong to Panel.
QComboBox *TRepGridWindow::AddLabelCombo(QWidget *Panel, QLabel *&Label, const char *LabelName, const char *ComboName,
                                         int Width)
{
    Label = new QLabel(Panel);
    Label->setObjectName(QString::fromLatin1(LabelName));
    auto *c = new QComboBox(Panel);
    c->setObjectName(QString::fromLatin1(ComboName));
    c->setMinimumWidth(Width);
    Panel->layout()->addWidget(Label);
    Panel->layout()->addWidget(c);
    return c;
}

void TRepGridWindow::MakeGrid(const QList<int> &Widths, const QStringList &Captions)
{
    Grid1 = NewRepGrid(PanBack, QStringLiteral("Grid1"), Widths);
    Grid1->SetColsCaptions(Captions);
    Grid1->setMinimumSize(600, 240);
    static_cast<QVBoxLayout *>(PanBack->layout())->addWidget(Grid1, 1);
    // Both lists get one entry per width and lose what they held, so column kinds and totals are
    // set after this call; set earlier they would be ignored or wiped.
    FKinds.assign(size_t(Widths.size()), rkText);
    FTotals.assign(size_t(Widths.size()), false);
    Grid1->OnDblClick = [this](QObject *) { Grid1DblClick(); };
    // Runs for each cell drawn. Grid rows count the heading rows too, so these are taken off to
    // get the data row: with one fixed row, grid row 3 is data row 2.
    Grid1->OnDrawCell = [this](QObject *, int ACol, int ARow, TVGridDrawState, QString &, PDrawCellAttribute Attr,
                               bool &) {
        if (FNegStyle == rrNone || ARow < Grid1->FixedRows() || !IsNegativeRow(ARow - Grid1->FixedRows()))
            return;
        if (FNegStyle == rrWhiteOnRed) {
            Attr->Color = QColor(255, 0, 0);
            Attr->FontColor = QColor(Qt::white);
            return;
        }
        Attr->FontColor = QColor(255, 0, 0);
        // FNegFrom counts report fields while ACol counts grid columns, so the position held by
        // the column item is compared; an index outside the grid is used as it is.
        const int field = ACol >= 0 && ACol < Grid1->ColCount() ? Grid1->Columns()->Items(ACol)->Position() : ACol;
        if (field >= FNegFrom)
            Attr->Font.setUnderline(true);
    };
}

// A column outside the list made by MakeGrid is passed over without a word. Only the money kind
// touches the alignment of the grid column.
void TRepGridWindow::SetColKind(int Col, TRepColKind Kind)
{
    if (Col < 0 || size_t(Col) >= FKinds.size())
        return;
    FKinds[size_t(Col)] = Kind;
    // Amounts stand flush right, on screen and (the printed table asks the grid) on paper.
    if (Kind == rkMoney && Grid1 && Col < Grid1->ColCount())
        Grid1->Columns()->Items(Col)->SetAlignment(vcaRightJustify);
}

// Both ends are included, and further calls add to the marked columns, so amounts that do not lie
// side by side are marked range by range.
void TRepGridWindow::SetMoneyCols(int First, int Last)
{
    for (int c = First; c <= Last; ++c) {
        SetColKind(c, rkMoney);
        if (c >= 0 && size_t(c) < FTotals.size())
            FTotals[size_t(c)] = true;
    }
}

// The footer has one cell more than the range has columns, for the caption: First 4 and Last 13
// give 11 cells, cell 1 under column 4 and cell 10 under column 13.
void TRepGridWindow::SetFooterCols(int First, int Last)
{
    FFootFirst = First;
    FFootLast = Last;
    // Set again (a window whose columns follow its data): the same footer, cut or widened.
    if (FooterGrid) {
        // At least one column is kept even for an empty range, because RepGridColsChanged sets the
        // width of column 0 whatever the range.
        FooterGrid->SetColCount(qMax(FooterCells(), 1));
        fillFooter(true);
        RepGridColsChanged();
        return;
    }
    FooterGrid = new TVStringGrid(PanBack);
    FooterGrid->setObjectName(QStringLiteral("FooterGrid"));
    FooterGrid->SetFixedCols(0);
    FooterGrid->SetColCount(FooterCells());
    FooterGrid->SetRowCount(1);
    FooterGrid->SetFixedRows(0);
    FooterGrid->SetScrollBars(TCustomVGrid::ssNone);
    FooterGrid->setFixedHeight(FooterGrid->RowHeights(0) + 4);
    FooterGrid->setFocusPolicy(Qt::NoFocus);
    // The grid keeps no text of its own here: each paint reads FFooter, so a changed text needs
    // only InvalidateGrid to appear.
    FooterGrid->OnGetCellText = [this](QObject *, int ACol, int, QString &Text) { Text = FFooter.value(ACol); };
    // The footer is read, not worked in: no cell shows as chosen; the totals stand right.
    FooterGrid->OnDrawCell = [this](QObject *, int ACol, int, TVGridDrawState, QString &, PDrawCellAttribute Attr,
                                    bool &) {
        Attr->Color = FooterGrid->palette().color(QPalette::Base);
        Attr->FontColor = FooterGrid->palette().color(QPalette::Text);
        Attr->Font.setBold(true);
        if (ACol > 0)
            Attr->Alignment = vcaRightJustify;
    };
    static_cast<QVBoxLayout *>(PanBack->layout())->addWidget(FooterGrid);
    // Until the first report is loaded the footer shows zero amounts.
    fillFooter(true);
}

// Only stores the rule. The rows are tested while they are drawn, so this may be called before
// there is any data. A Col below 0 switches the marking off.
void TRepGridWindow::SetNegativeRow(int Col, TRepRowStyle Style, int FromCol)
{
    FNegCol = Col;
    FNegStyle = Style;
    FNegFrom = FromCol;
}

// The grid has to exist by now, so a derived window calls MakeGrid in its constructor. An override
// calls this method as well, or the grid is not handed to the base and PayList stays empty.
void TRepGridWindow::FormCreate()
{
    SetRepGrid(Grid1);
    PayList = repfilt::PayTypeNames();
    RepGridColsChanged();
}

void TRepGridWindow::resizeEvent(QResizeEvent *e)
{
    TGnrl_FrmBaseRepGrid::resizeEvent(e);
    // A resize can come before there is a grid or a report, when there is nothing to fit. The
    // footer widths are set after the fitting because they copy the widths it leaves.
    if (Grid1 && GetRep())
        FitGridCols();
    RepGridColsChanged();
}

void TRepGridWindow::BtnDisplayReportClick()
{
    // The period comes first because the refusal tests its end. The filters are read only for an
    // accepted period, and before DisplayReport, so that the statement is built from the current
    // choices.
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    if (DayBeforePeriodRefused(Td))
        return;
    ReadFilters();
    DisplayReport();
}


// Only the controls change; Fd and Td follow at the next BtnDisplayReportClick. For example, a
// FromDate of 0 with a ToDate of 45000 leaves the first box unticked beside today's date and ticks
// the second beside day 45000.
void TRepGridWindow::SetPeriodEnds(int FromDate, int ToDate)
{
    const int today = WorkDayNumber();
    dpFromDate->SetMyDate(FromDate > 0 ? FromDate : today);
    ChkFrom->setChecked(FromDate > 0);
    dpToDate->SetMyDate(ToDate > 0 ? ToDate : today);
    ChkTo->setChecked(ToDate > 0);
}

void TRepGridWindow::DisplayReport()
{
    TGnrl_FrmBaseRepGrid::DisplayReport();
    // A statement that failed (or none) brings no rows: the footer shows the totals of
    // nothing rather than those of the report before.
    TAbstractRecordSet *d = GetData();
    if (!d || d->FieldsCount() == 0)
        fillFooter(true);
}

// A report whose rows do not end in a document type and id overrides this, as the sales per
// customer do.
void TRepGridWindow::Grid1DblClick() { OpenDocByFldIdx(-1, -1, DocOpenParams()); }

// Gives null when the rows are to be kept in memory and there is no AppBaseEngine.
std::unique_ptr<TAbstractRecordSet> TRepGridWindow::CreatRepData(const QString &Sql)
{
    if (FInMemory)
        return AppBaseEngine ? AppBaseEngine->CreateMemRecordSet(Sql) : nullptr;
    return TGnrl_FrmBaseRepGrid::CreatRepData(Sql);
}

// Walks all rows on each call, so a footer of ten amounts reads the record set ten times. Without
// data, or for a column the data does not have, the sum is zero.
Money TRepGridWindow::ColTotal(int Col) const
{
    Money sum;
    if (TAbstractRecordSet *d = GetData())
        if (Col >= 0 && Col < d->FieldsCount())
            for (qint64 r = 0; r < d->RowCount(); ++r)
                sum += repMoneyOf(d->GetValue(r, Col));
    return sum;
}

// Zero is not negative: only an amount strictly below it marks the row. The bounds are checked
// because the grid can ask about a row while there is no data or fewer rows than it shows.
bool TRepGridWindow::IsNegativeRow(int Row) const
{
    TAbstractRecordSet *d = GetData();
    if (FNegCol < 0 || !d || Row < 0 || Row >= d->RowCount() || FNegCol >= d->FieldsCount())
        return false;
    return repMoneyOf(d->GetValue(Row, FNegCol)) < Money();
}

// Goes through the virtual GetGridColText, so a derived window's own formatting is included.
// Positions outside the data give an empty text.
QString TRepGridWindow::CellText(int Col, int Row)
{
    TAbstractRecordSet *d = GetData();
    if (!d || Row < 0 || Row >= d->RowCount() || Col < 0 || Col >= d->FieldsCount())
        return {};
    return GetGridColText(Col, Row, d->GetValue(Row, Col));
}

// Builds all the texts anew, which drops what SetFooterText put there; a window with cells of its
// own must set them again after each fill. Without a footer range there are no cells and the list
// stays empty.
void TRepGridWindow::fillFooter(bool Zero)
{
    const int cells = FooterCells();
    FFooter = QStringList(QList<QString>(qMax(cells, 0)));
    if (cells <= 0)
        return;
    // The caption is kept twice so that LangChanged can tell whether cell 0 still holds this text
    // or one set by the report.
    FFooter[0] = FFooterTotal = repfilt::GenText(QStringLiteral("Total"), "Total", "الاجمـــالي");
    // Cell i belongs to column FFootFirst + i - 1: with a first column of 4, cell 3 takes the sum
    // of column 6.
    for (int i = 1; i < cells; ++i)
        FFooter[i] = MoneyFmt(Zero ? Money() : ColTotal(FFootFirst + i - 1));
    if (FooterGrid)
        FooterGrid->InvalidateGrid();
}

void TRepGridWindow::OnGetDataComplete() { fillFooter(false); }

// Only the caption is renewed; the amounts keep the text of the last fill.
void TRepGridWindow::LangChanged()
{
    TGnrl_FrmBaseRepGrid::LangChanged();
    // The total's name is given in the new language, unless the report put its own text there.
    if (FFooter.isEmpty() || FFooter[0] != FFooterTotal)
        return;
    FFooter[0] = FFooterTotal = repfilt::GenText(QStringLiteral("Total"), "Total", "الاجمـــالي");
    if (FooterGrid)
        FooterGrid->InvalidateGrid();
}

// Turns the column into its footer cell, so with a first column of 4, column 6 is measured by cell
// 3. The bold font is used because the footer is drawn in bold, and 8 pixels are added to the
// text. The answer 0 sets no minimum, for columns without a footer text.
int TRepGridWindow::GetColMinWidth(int ACol)
{
    const int cell = ACol - FFootFirst + 1;
    if (!FooterGrid || FFootFirst < 0 || cell < 1 || cell >= FFooter.size() || FFooter[cell].isEmpty())
        return 0;
    QFont bold = FooterGrid->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(FFooter[cell]) + 8;
}

// Cell counts footer cells, not columns: column c has cell c - First + 1. The text also becomes
// the printed total of that column, and a different text in cell 0 is no longer translated by
// LangChanged.
void TRepGridWindow::SetFooterText(int Cell, const QString &Text)
{
    if (Cell < 0 || Cell >= FFooter.size())
        return;
    FFooter[Cell] = Text;
    if (FooterGrid)
        FooterGrid->InvalidateGrid();
}

TRepColKind TRepGridWindow::ColKind(int ACol) const
{
    return ACol >= 0 && size_t(ACol) < FKinds.size() ? FKinds[size_t(ACol)] : rkText;
}

// Day number 0 means no date and shows as blank, not as a calendar day. A payment type without a
// name is blank too.
QString TRepGridWindow::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    switch (ColKind(ACol)) {
    case rkDate: {
        const int day = VarToInt(Value, 0);
        return day != 0 ? DateToStr(day, 0) : QString();
    }
    case rkMoney: return MoneyFmt(repMoneyOf(Value));
    case rkPayName: return repfilt::PayTypeName(PayList, VarToInt(Value, 0));
    case rkText: break;
    }
    return Value.isValid() ? Value.toString() : QString();
}

// The typed counterpart of GetGridColText: a QDate for a day number, a double for an amount. An
// invalid result means there is no typed value, as for texts, payment names and day 0. Doubles may
// round, so exact sums come from ColTotal.
QVariant TRepGridWindow::GetGridColValue(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    switch (ColKind(ACol)) {
    case rkDate: {
        const int day = VarToInt(Value, 0);
        return day != 0 ? QVariant(DayNumberToQDate(day)) : QVariant();
    }
    case rkMoney: return repMoneyOf(Value).toDouble();
    case rkPayName:
    case rkText: break;
    }
    return {};
}

bool TRepGridWindow::IsColHaveTotal(int ACol) { return ACol >= 0 && size_t(ACol) < FTotals.size() && FTotals[size_t(ACol)]; }

int TRepGridWindow::GetColAlignment(int ACol)
{
    return ColKind(ACol) == rkMoney ? build::taRight : TGnrl_FrmBaseRepGrid::GetColAlignment(ACol);
}

// Gives the footer cells the widths of the columns above them. Cell 0 covers the columns before
// the first amount: with a first column of 4 it spans columns 0 to 3. It has to run after any
// change of column widths, or the totals drift away from their columns.
void TRepGridWindow::RepGridColsChanged()
{
    if (!Grid1 || !FooterGrid || FFootFirst < 0)
        return;
    const int cells = FooterGrid->ColCount();
    FooterGrid->Columns()->Items(0)->SetWidth(qMax(1, SumOfGridColWidths(0, FFootFirst - 1)));
    for (int i = 1; i < cells; ++i) {
        const int c = FFootFirst + i - 1;
        // A hidden or missing column counts as 0 and its cell shrinks to 1 pixel, so the cells
        // after it stay in line.
        const int w = c < Grid1->ColCount() && Grid1->Columns()->Items(c)->Visible() ? Grid1->Columns()->Items(c)->Width()
                                                                                       : 0;
        FooterGrid->Columns()->Items(i)->SetWidth(qMax(1, w));
    }
}

double TRepGridWindow::RowMm() const { return rowHeightMm(Grid1); }

void TRepGridWindow::SetRepStyle(TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::SetRepStyle(RepStyle);
    if (!RepStyle.SetupForm && !RepStyle.LoadFromDb) {
        // A4 turned: the page keeps its upright size and the orientation turns it (the
        // renderers turn an upright page; the report model reads 297 x 210 either way).
        if (FLandscape) {
            RepStyle.PaperWidth = 210;
            RepStyle.PaperHeight = 297;
            RepStyle.PaperOrient = 1;
        }
        // Every column of the grid is printed: the widths are scaled to the page.
        RepStyle.ExpandToFitPage = true;
    }
    // Stands outside the test above, so a page set up by the user or stored gets this height too.
    // With 3 rows of 6 mm and 1 mm extra it is 19 mm. Zero rows leave the height the base gave.
    if (FHeaderRows > 0)
        RepStyle.DetHeaderHeight = float(FHeaderRows * RowMm() + FHeaderPlus);
}

// The first number of each field is its code; RepReadTextField later passes it to HeaderText to
// get the text. Field 12 starts one row height down and is 180 wide.
void TRepGridWindow::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 85, 0, 85, H, build::taBidiX, vrhfaRight);
    textField(Sec, 12, 0, H, 180, H, build::taBidi, vrhfaWidth);
}

// The codes stay 10 to 12 but change places, so a window using this layout must override
// HeaderText: the base answers the period for 11, not for 10.
void TRepGridWindow::AddPeriodFirstFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 105, 0, 60, H, build::taBidiX, vrhfaRight);
    textField(Sec, 11, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 12, 0, H, 80, H, build::taBidi, vrhfaLeft);
}

void TRepGridWindow::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec)
        return;
    const double h = RowMm();
    if (SecId == rsTableHeader && FHeaderRows > 0) {
        if (FHeaderBand)
            Sec->SetHeight(RepStyle.DetHeaderHeight);
        SectionFont font(Sec, 12, true);
        AddHeaderFields(Sec, h);
    } else if (SecId == rsTableFooter && FFootFirst > 0) {
        // Reached only when a column stands before the first amount; with the footer starting at
        // column 0 there is no room for the caption.
        SectionFont font(Sec, 12, true);
        // The default of -2 means no span was set, and the caption ends at the column before the
        // first amount: column 3 when the amounts start at 4. A value of -1 or more is taken as
        // given.
        const int last = FTotalLast >= -1 ? FTotalLast : FFootFirst - 1;
        const double w = SumOfDetailsWidths(0, last) - 5;
        build::Text(Sec, vrftText, 0, repfilt::GenText(QStringLiteral("Total"), "Total", "الاجمالي"), 0, FTotalTop,
                    qMax(w, 10.0), h, build::taBidiX, build::vaMiddle, vrhfaLeft, 12, true, true);
    }
}

QString TRepGridWindow::HeaderText(int Code) { return Code == 11 ? GetDateInfo(Fd, Td) : QString(); }

// Codes from 5000 name a column's total: with a first column of 4, code 5006 gives cell 3, the sum
// of column 6. Columns without a cell print nothing, and the caption in cell 0 is not reached this
// way. Codes 10 to 99 are header fields; all others go to the base.
QString TRepGridWindow::RepReadTextField(int FieldCode)
{
    if (FieldCode >= 5000 && FieldCode <= 5099) {
        // The printed total of a column is the footer's text under it.
        const int cell = FieldCode - 5000 - FFootFirst + 1;
        return FFootFirst >= 0 && cell >= 1 && cell < FFooter.size() ? FFooter[cell] : QString();
    }
    if (FieldCode >= 10 && FieldCode < 100)
        return HeaderText(FieldCode);
    return TGnrl_FrmBaseRepGrid::RepReadTextField(FieldCode);
}
