/*
 * Fetches the rows behind a grid and lays out the same columns as a printed report. DisplayReport
 * runs the query into FRepData, sums the marked columns into FTotals and then tells the owner.
 * DoCreateReport maps the visible columns, splits them into row pages where asked, and has
 * BuildPage place the caption, data and total fields. BuildPage gives its fields numeric codes
 * instead of text; the RepRead methods turn a code back into text, so both sides must agree on the
 * code ranges. Grid widths are in pixels, report widths in millimetres, and Pix2mm stands between
 * them.
 */
#include "reportengine/ReportTable.h"

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "foundation/Money.h"
#include "reportengine/DeviceRenderers.h"

#include <QClipboard>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>
#include <numeric>

namespace report {

namespace {

constexpr unsigned tableCaptionFill = 0xDFDFDF;
// The start value 0.0 makes accumulate add in double; an integer 0 would cut the fraction off
// after every column.
double tableSum(const std::vector<float> &v) { return std::accumulate(v.begin(), v.end(), 0.0); }

} // namespace

// Without PropsData the callbacks stay empty and each question method below gives its built-in
// answer. The callbacks are copied here once, so replacing one in PropsData afterwards does not
// reach this object.
TReportTable::TReportTable(QWidget *Owner, const TRepPropsData *PropsData) : TReportCore(Owner, PropsData)
{
    if (PropsData) {
        FOnGetRowHeight = PropsData->POnGetRowHeight;
        FOnGetSql = PropsData->POnGetSql;
        FOnSetDisplayRows = PropsData->POnSetDisplayRows;
        FOnGetDataComplete = PropsData->POnGetDataComplete;
        FOnIsColHaveTotal = PropsData->POnIsColHaveTotal;
        FOnIsColVisible = PropsData->POnIsColVisible;
        FOnRefreshObject = PropsData->POnRefreshObject;
        FOnGetGridColText = PropsData->POnGetGridColText;
        FOnGetColWidth = PropsData->POnGetColWidth;
        FOnGetColAlignment = PropsData->POnGetColAlignment;
        FOnGetColBiDiMode = PropsData->POnGetColBiDiMode;
        FOnGetColCaption = PropsData->POnGetColCaption;
        FOnGetColPosition = PropsData->POnGetColPosition;
        FOnRepColsChanged = PropsData->POnRepColsChanged;
        FOnGetVLineWidth = PropsData->POnGetVLineWidth;
        FOnGetColsCount = PropsData->POnGetColsCount;
        FOnCreateRepDataFunc = PropsData->POnCreateRepDataFunc;
    }
}

TReportTable::~TReportTable() = default;

// --- column questions ---

int TReportTable::GetRowHeight(int ARow) { return FOnGetRowHeight ? FOnGetRowHeight(ARow) : 22; }
int TReportTable::GetColsCount() { return FOnGetColsCount ? FOnGetColsCount() : 1; }
int TReportTable::GetColWidth(int ACol) { return FOnGetColWidth ? FOnGetColWidth(ACol) : 10; }
QString TReportTable::GetColCaption(int ACol) { return FOnGetColCaption ? FOnGetColCaption(ACol) : QString(); }
// The data field that a column prints. BuildPage uses it for the row fields only; captions, widths
// and totals stay keyed by the column number, so the two numbers must not be mixed up when the
// owner reorders columns.
int TReportTable::GetColPosition(int ACol) { return FOnGetColPosition ? FOnGetColPosition(ACol) : ACol; }
int TReportTable::GetColAlignment(int ACol) { return FOnGetColAlignment ? FOnGetColAlignment(ACol) : build::taBidi; }
TVR_BiDiMode TReportTable::GetColBiDiMode(int ACol)
{
    return FOnGetColBiDiMode ? FOnGetColBiDiMode(ACol) : vrbdLeftToRight;
}
bool TReportTable::IsColVisible(int ACol) { return FOnIsColVisible ? FOnIsColVisible(ACol) : true; }
bool TReportTable::IsColHaveTotal(int ACol) { return FOnIsColHaveTotal ? FOnIsColHaveTotal(ACol) : false; }
// Edges are counted from 0 at the left of the page being built, not by grid column: a page with 3
// columns asks for edges 0 to 3. The callers draw no line for a width of 0 or less.
int TReportTable::GetVLineWidth(int Edge, int SecId) { return FOnGetVLineWidth ? FOnGetVLineWidth(Edge, SecId) : 2; }
QList<TColSpanText> TReportTable::GetColSpans() { return FOnGetColSpans ? FOnGetColSpans() : QList<TColSpanText>(); }

void TReportTable::SetDisplayRows(int Count)
{
    if (FOnSetDisplayRows)
        FOnSetDisplayRows(Count);
}

void TReportTable::RefreshDisplayObject()
{
    if (FOnRefreshObject)
        FOnRefreshObject();
}

void TReportTable::GetDataComplete()
{
    if (FOnGetDataComplete)
        FOnGetDataComplete();
}

// DisplayReport calls this after CalcTotals, so an owner's handler can already read the new sums
// through GetColSum.
void TReportTable::NotifyTotalsReady() { GetDataComplete(); }

// An index without a total, negative or past the fields of the last record set summed, answers 0
// instead of reading outside FTotals.
double TReportTable::GetColSum(int Index)
{
    return Index >= 0 && Index < int(FTotals.size()) ? FTotals[size_t(Index)] : 0;
}

int TReportTable::VisibleColCount()
{
    int n = 0;
    for (int c = 0, count = GetColsCount(); c < count; ++c)
        n += IsColVisible(c) ? 1 : 0;
    return n;
}

// In millimetres, and read from the page each time, so the paper size and margins must be set on
// FReport before a layout method relies on it.
double TReportTable::Page_NetWidth() const { return FReport->Page()->NetWidth(); }

// --- data ---

std::unique_ptr<TAbstractRecordSet> TReportTable::CreatRepData(const QString &Sql)
{
    // The owner's function goes first and its answer is final, even a null one; the application
    // engine is asked only when no function is set. The result may be null, which DisplayData
    // turns into zero rows.
    if (FOnCreateRepDataFunc)
        return FOnCreateRepDataFunc(Sql);
    return AppBaseEngine ? AppBaseEngine->CreateRecordSet(Sql) : nullptr;
}

int TReportTable::RepRowsCount()
{
    // The base class count wins whenever it is not 0; only then does the fetched record set
    // decide, so a base count overrides the data held in FRepData.
    const int n = TReportCore::RepRowsCount();
    if (n == 0 && FRepData)
        return int(FRepData->RowCount());
    return n;
}

// Replaces the record set and brings the grid in line with it. The old set is freed before the
// query runs, so two large results are not held at once, and pointers taken from GetData before
// this call are no longer valid.
void TReportTable::DisplayData(const QString &Sql)
{
    FRepData.reset();
    FRepData = CreatRepData(Sql);
    // A query that failed shows no rows rather than the rows of the data just freed.
    SetDisplayRows(FRepData ? int(FRepData->RowCount()) : 0);
    // The row count is set first, so the refresh already works with the size of the new data.
    RefreshDisplayObject();
    FIsRepDisplay = true;
}

// Runs the whole display: get the SQL, fetch, show, sum, notify. Without FOnGetSql nothing changes
// at all, whereas an empty SQL text clears the grid. Totals and their notification are left out
// when the query failed or gave no fields.
void TReportTable::DisplayReport()
{
    if (!FOnGetSql)
        return;
    const QString sql = FOnGetSql();
    if (sql.isEmpty()) {
        // Nothing to show: the rows of the display before go too, or the grid would still
        // read them.
        FRepData.reset();
        SetDisplayRows(0);
        RefreshDisplayObject();
        return;
    }
    DisplayData(sql);
    if (FRepData && FRepData->FieldsCount() > 0) {
        CalcTotals();
        NotifyTotalsReady();
    }
}

// Besides answering, this rebuilds FtotalFlags, which CalcTotals hands to SumCols straight
// afterwards. A field gets its bit when it is numeric and its column wants a total: fields 0 and 2
// give binary 101, that is 5.
bool TReportTable::NeedCalcTotals()
{
    FtotalFlags = 0;
    if (!FRepData)
        return false;
    const qint64 numeric = FRepData->GetNumericFlags().FlagsValue();
    // Bit 63 is the sign bit of qint64, so the flags cover fields 0 to 62 and any field beyond
    // them gets no total.
    for (int i = 0; i < std::min(FRepData->FieldsCount(), 63); ++i)
        if ((numeric & (qint64(1) << i)) && IsColHaveTotal(i))
            FtotalFlags |= qint64(1) << i;
    return FtotalFlags != 0;
}

// FTotals gets one zero for each field before anything is summed, so it can be indexed by field
// even for an empty result. FTotalsReady goes back to true in that case too: it tells that the
// calculation has run, not that there was something to add.
void TReportTable::CalcTotals()
{
    FTotalsReady = false;
    FTotals.assign(FRepData ? size_t(FRepData->FieldsCount()) : 0, 0.0);
    if (FRepData && FRepData->RowCount() > 0 && NeedCalcTotals())
        FRepData->SumCols(FTotals, FtotalFlags);
    FTotalsReady = true;
}

// The text of a cell for the grid, the clipboard, the report and the width measuring alike. A cell
// outside the data is not refused: the owner's callback still gets it, with an empty string as its
// value, and can supply a text of its own.
QString TReportTable::GetCellText(int ACol, int ARow)
{
    QVariant value;
    bool numeric = false;
    if (FRepData && ARow >= 0 && ARow < FRepData->RowCount() && ACol >= 0 && ACol < FRepData->FieldsCount()) {
        value = FRepData->GetValue(ARow, ACol);
        // The same limit as in NeedCalcTotals: from field 63 on there is no usable flag bit, so
        // the field counts as not numeric.
        numeric = ACol < 63 && (FRepData->GetNumericFlags().FlagsValue() & (qint64(1) << ACol));
    }
    if (!FOnGetGridColText)
        return value.isValid() ? value.toString() : QString();
    // An invalid value reaches the callback as 0 in a numeric field and as an empty string
    // elsewhere, so the callback can convert it without checking for invalid values first.
    if (!value.isValid())
        value = numeric ? QVariant(0) : QVariant(QString());
    try {
        return FOnGetGridColText(ACol, ARow, value);
    } catch (...) {
        // An exception from the callback ends here and the cell shows its place instead, for
        // example "c=2, r=7", so one bad cell does not stop the painting or printing of the
        // others.
        return QStringLiteral("c=%1, r=%2").arg(QString::number(unsigned(ACol)), QString::number(unsigned(ARow)));
    }
}

void TReportTable::CopyCell(int ACol, int ARow)
{
    if (QClipboard *cb = QGuiApplication::clipboard())
        cb->setText(GetCellText(ACol, ARow));
}

// The report names the row first and GetCellText takes the column first, hence the swapped
// arguments.
void TReportTable::RepReadDataField(int Row, int FieldIndex, QString &Text) { Text = GetCellText(FieldIndex, Row); }

// Value is left as the caller passed it when there is no callback or the cell lies outside the
// data. A callback that throws sets it to invalid, which tells an export to use the text.
void TReportTable::RepReadDataValue(int Row, int FieldIndex, QVariant &Value)
{
    if (!FOnGetGridColValue || !FRepData || Row < 0 || Row >= FRepData->RowCount() || FieldIndex < 0
        || FieldIndex >= FRepData->FieldsCount())
        return;
    try {
        Value = FOnGetGridColValue(FieldIndex, Row, FRepData->GetValue(Row, FieldIndex));
    } catch (...) {
        Value = QVariant();
    }
}

// Turns a field code into its text: 2000 + c is the caption of column c, as BuildPage writes it
// into the table header, and 4000 + c is the sum of column c as money. So code 2003 gives the
// caption of column 3. Each range has room for 1000 columns, and every other code goes to the base
// class.
void TReportTable::RepReadTextField(int FieldCode, QString &Text)
{
    if (FieldCode >= 2000 && FieldCode <= 2999) {
        Text = GetColCaption(FieldCode - 2000);
    } else if (FieldCode >= 4000 && FieldCode <= 4999) {
        const int c = FieldCode - 4000;
        // A column beyond the summed fields prints nothing rather than a zero amount.
        Text = c < int(FTotals.size()) ? MoneyFmt(Money::fromDouble(FTotals[size_t(c)]), -1) : QString();
    } else {
        TReportCore::RepReadTextField(FieldCode, Text);
    }
}

// --- display object ---

void TReportTable::SetDisplayObject(QObject *AObject)
{
    FDisplayObject = AObject;
    if (AObject && AppBaseHelper) {
        if (auto *form = dynamic_cast<TBaseForm *>(FOwnerForm.data()))
            AppBaseHelper->LoadRepFormSettings(form->FormId(), AObject->objectName(), Rs, FMyColsData);
    }
    // Comes after the settings are loaded into Rs, because it clears Rs.Initialized: the loaded
    // style must not pass for a report that is already built.
    if (AObject)
        ResetReport();
}

// Marks the report as not built, so that the next DoCreateReport with Rs does not stop at its
// early return. While FInPreviwe is set the call does nothing.
void TReportTable::ResetReport()
{
    if (FInPreviwe)
        return;
    FIsRepDisplay = false;
    Rs.Initialized = false;
    // A preview open on the report keeps what it shows, to print and export it (a window
    // resized under it, say by being maximised, emptied the report and its export with it);
    // the next print or preview builds the report again.
    if (FReport->DisplayFormsCount() > 0)
        return;
    FReport->ClearFields();
}

// The width in pixels of the visible columns from Col1 to Col2, with one pixel between neighbours:
// widths 50 and 60 give 51 + 61 - 1 = 111. A reversed range, or one with no visible column, gives
// -1, and without a display object the answer is 0.
int TReportTable::SumOfColWidths(int Col1, int Col2)
{
    if (!FDisplayObject)
        return 0;
    if (Col2 < Col1)
        return -1;
    int sum = 0;
    for (int c = Col1; c <= Col2; ++c)
        if (IsColVisible(c))
            sum += GetColWidth(c) + 1;
    return sum - 1;
}

double TReportTable::SumOfDetailsWidths(int Col1, int Col2)
{
    if (!FDisplayObject)
        return 0;
    double sum = 0;
    for (size_t k = 0; k < Rs.Maps.size() && k < Rs.DetailsWidth.size(); ++k) {
        const int j = Rs.Maps[k] + FirstCol_;
        if (j >= Col1 && j <= Col2)
            sum += Rs.DetailsWidth[k];
    }
    return sum;
}

// --- designs ---

bool TReportTable::DoCreateReport(TRepStyle &RepStyle)
{
    if (!CanCreateReport())
        return false;
    // A design that stands is kept; it is there, so the answer is yes (a save goes on).
    if (RepStyle.Initialized && !NeedReCreateReport() && !RepStyle.MultyRowPages)
        return true;
    FReport->ClearFields();
    SetRepStyle(RepStyle);
    TVR_Page *page = FReport->Page();
    FReport->SetOrientation(RepStyle.PaperOrient == 1 ? vrpoLandscape : vrpoPortrait);
    FReport->SetPaperWidth(RepStyle.PaperWidth);
    FReport->SetPaperHeight(RepStyle.PaperHeight);
    page->GetHeader()->SetHeight(RepStyle.HeaderHeight);
    page->GetFooter()->SetHeight(RepStyle.FooterHeight);
    page->SetMargins({RepStyle.Marg[0], RepStyle.Marg[1], RepStyle.Marg[2], RepStyle.Marg[3]});
    CreateRepSec(page->GetHeader(), rsPageHeader, RepStyle);
    CreateRepSec(page->GetFooter(), rsPageFooter, RepStyle);
    RepStyle.Initialized = true;

    // Row pages are added by BuildPage, so those of an earlier build are removed first; otherwise
    // the new ones would follow them.
    if (RepStyle.MultyRowPages)
        FReport->ClearPagesRowsData();
    // Maps lists the visible grid columns in order, so an index into it is a place on paper. With
    // columns 0 to 3 and column 1 hidden it holds 0, 2, 3. BuildPage takes its limits as such
    // indexes, not as column numbers.
    RepStyle.Maps.clear();
    for (int c = 0, count = GetColsCount(); c < count; ++c)
        if (IsColVisible(c))
            RepStyle.Maps.push_back(c);
    const int last = int(RepStyle.Maps.size()) - 1;
    if (!RepStyle.MultyRowPages) {
        // With no visible column last is -1, and BuildPage then gets an empty range, which it
        // accepts.
        BuildPage(0, last, RepStyle);
        return true;
    }
    // Columns go to row pages as long as they fit the net width; a column wider than the
    // page gets a page of its own (and no empty page is made before it).
    const int nw = int(std::trunc(page->NetWidth() * _PixelsPerInch / 25.4 + 1e-6));
    int x = 0;
    int first = 0;
    for (int k = 0; k <= last; ++k) {
        const int w = GetColWidth(RepStyle.Maps[size_t(k)]);
        // Example with a net width of 700 and three columns of 300: x reaches 600 after two, the
        // third would make 900, so columns 0 and 1 become a page and column 2 starts the next. The
        // test k > first keeps a too wide first column on its page.
        if (x + w > nw && k > first) {
            BuildPage(first, k - 1, RepStyle);
            first = k;
            x = w;
            // When the last column has just opened a page, no later pass would build it, so it is
            // built here.
            if (k == last)
                BuildPage(k, k, RepStyle);
        } else {
            x += w;
            if (k == last)
                BuildPage(first, k, RepStyle);
        }
    }
    return true;
}

// Lays out one table with the columns Maps[Col1] to Maps[Col2]. DetailsWidth is refilled for each
// call and indexed from 0 at the page's first column, while Maps is indexed from Col1; after
// several row pages RepStyle therefore holds the widths of the last one.
void TReportTable::BuildPage(int Col1, int Col2, TRepStyle &RepStyle)
{
    using namespace build;
    const int n = Col2 - Col1;
    FirstCol_ = Col1;
    const double h = Pix2mm(GetRowHeight(0));
    const double nw = Page_NetWidth();

    // The max keeps an empty range, Col2 = Col1 - 1, from turning into a huge unsigned size.
    RepStyle.DetailsWidth.assign(size_t(std::max(n + 1, 0)), 0.f);
    RepStyle.ColsCount = n + 1;
    for (int i = 0; i <= n; ++i) {
        const int c = RepStyle.Maps[size_t(Col1 + i)];
        RepStyle.DetailsWidth[size_t(i)] = IsColVisible(c) ? float(Pix2mm(GetColWidth(c))) : 0.f;
    }
    double s = tableSum(RepStyle.DetailsWidth);
    // Scales all columns by the same factor to fill the page: 40 and 60 mm on a net width of 190
    // become 76 and 114. A sum of 0 is left out because it would be divided by.
    if ((RepStyle.MultyRowPages || RepStyle.ExpandToFitPage) && s > 0) {
        for (float &w : RepStyle.DetailsWidth)
            w = float(w * nw / s);
        s = tableSum(RepStyle.DetailsWidth);
    }
    // The chosen column takes what is left of the net width. After the scaling above almost
    // nothing is left; without it, a table wider than the page makes the difference negative and
    // narrows this column.
    for (int i = 0; i <= n; ++i)
        if (RepStyle.Maps[size_t(Col1 + i)] == RepStyle.ExpandColIndex)
            RepStyle.DetailsWidth[size_t(i)] += float(nw - s);
    // Must come after the scaling and before any field is placed, because all positions below are
    // computed from DetailsWidth.
    FitWidthsToTexts(RepStyle, Col1, n);

    std::shared_ptr<TVR_SectionMain> rowPage;
    TVR_SectionMain *band = nullptr;
    if (RepStyle.MultyRowPages) {
        rowPage = FReport->AddRowPage();
        band = rowPage.get();
    } else {
        band = FReport->Page()->GetMainDetails();
    }
    if (!band)
        return;
    band->GetHeader()->SetHeight(RepStyle.DetHeaderHeight);
    band->GetFooter()->SetHeight(RepStyle.DetFooterHeight);
    band->SetNoGap(true);
    band->AdjustSections();

    // The left edge of column i, as the sum of the widths before it; i = n + 1 gives the right
    // edge of the table.
    const auto xOf = [&](int i) {
        double x = 0;
        for (int k = 0; k < i; ++k)
            x += RepStyle.DetailsWidth[size_t(k)];
        return x;
    };

    TVR_Section *header = band->GetHeader();
    CreateRepSec(header, rsTableHeader, RepStyle);
    // The captions sit in the lowest row height of the header section, which leaves the space
    // above them for what CreateRepSec puts there.
    CreateArrayText(header, rsTableHeader, 2000, RepStyle.DetailsWidth, RepStyle.Maps, Col1, n,
                    RepStyle.DetHeaderHeight - h, h, nw, nullptr, tableCaptionFill);

    TVR_Section *rows = band->GetDetailsBand();
    TVR_Font font = rows->GetDefFont();
    font.Size = 10;
    rows->SetDefFont(font);
    CreateRepSec(rows, rsTableRows, RepStyle);
    for (int i = 0; i <= n; ++i) {
        const int c = RepStyle.Maps[size_t(Col1 + i)];
        const double w = RepStyle.DetailsWidth[size_t(i)];
        // The field property knows two directions here: every mode other than left to right is
        // printed as right to left.
        const int bidi = GetColBiDiMode(c) == vrbdLeftToRight ? vrbdLeftToRight : vrbdRightToLeft;
        Text(rows, vrftDbText, GetColPosition(c), {}, xOf(i) + 1, 0.5, w - 2, h - 1, GetColAlignment(c), vaMiddle,
             vrhfaNone, int(rows->GetDefFont().Size), false, true, {{"BiDiMode", QString::number(bidi)}});
    }
    // There is one edge more than there are columns, so the loop runs to n + 1 to close the table
    // on the right.
    for (int e = 0; e <= n + 1; ++e) {
        const int lw = GetVLineWidth(e, rsTableRows);
        if (lw > 0)
            LineV(rows, lw, psSolid, xOf(e), 0, h);
    }
    if (RepStyle.DetLineStyle != psClear)
        LineH(rows, 1, RepStyle.DetLineStyle, 0, h, nw);

    TVR_Section *footer = band->GetFooter();
    CreateRepSec(footer, rsTableFooter, RepStyle);
    LineH(footer, 2, psSolid, 0, 0, nw);
    // The range test comes first, so the question about the right neighbour of the last column
    // answers false instead of reading past this page's columns.
    const auto hasTotal = [&](int i) { return i <= n && IsColHaveTotal(RepStyle.Maps[size_t(Col1 + i)]); };
    for (int i = 0; i <= n; ++i) {
        if (!hasTotal(i))
            continue;
        const int c = RepStyle.Maps[size_t(Col1 + i)];
        const double w = RepStyle.DetailsWidth[size_t(i)];
        Text(footer, vrftText, FTotalTextBase + c, {}, xOf(i) + 0.5, 0.5, w - 1, h - 1, taRight, vaMiddle, vrhfaNone,
             int(footer->GetDefFont().Size), false, true);
    }
    // Boxes are drawn only around columns with a total. Each draws its left edge, and its right
    // edge only if the next column has no total, so neighbouring boxes share one line: totals in
    // columns 1 and 2 give edges 1, 2 and 3.
    for (int i = 0; i <= n; ++i) {
        if (!hasTotal(i))
            continue;
        const double x = xOf(i);
        const double w = RepStyle.DetailsWidth[size_t(i)];
        if (const int lw = GetVLineWidth(i, rsTableFooter); lw > 0)
            LineV(footer, lw, psSolid, x, 0, h);
        LineH(footer, 2, psSolid, x, 0, w);
        if (!hasTotal(i + 1) || i == n)
            if (const int lw = GetVLineWidth(i + 1, rsTableFooter); lw > 0)
                LineV(footer, lw, psSolid, x + w, 0, h);
    }
    for (int i = 0; i <= n; ++i)
        if (hasTotal(i))
            LineH(footer, 2, psSolid, xOf(i), h, RepStyle.DetailsWidth[size_t(i)]);
}

void TReportTable::FitWidthsToTexts(TRepStyle &RepStyle, int Col1, int N)
{
    // A page narrower than the grid shrinks every column alike, and a code, a date or a name
    // then loses its end on paper. Each column is given what its caption and its texts need
    // (the first rows measured) from the columns that have more than theirs need; where the
    // others have too little to spare, each cut column gets its share of what there is.
    constexpr int MeasuredRows = 1000;
    constexpr double CellPadding = 2.6; // the cell's text is 2 mm narrower than its column
    constexpr double CaptionPadding = 1.6;
    const size_t count = size_t(std::max(N + 1, 0));
    // With a single column there is no other to take width from.
    if (count < 2 || RepStyle.DetailsWidth.size() < count)
        return;
    // The rows print at 10 points, the captions bold at their section's size (10 as built).
    TVR_SectionMain *main = FReport && FReport->Page() ? FReport->Page()->GetMainDetails() : nullptr;
    const TVR_Section *rowsBand = main ? main->GetDetailsBand() : nullptr;
    const QString fontName = rowsBand ? rowsBand->GetDefFont().Name : QString();
    const QFontMetricsF rowFont = PrintFontMetrics(fontName, 10, false);
    const QFontMetricsF captionFont = PrintFontMetrics(fontName, 10, true);
    const int rows = std::min(RepRowsCount(), MeasuredRows);
    std::vector<double> need(count, 0.0);
    for (size_t i = 0; i < count; ++i) {
        // A column without width is not printed, so it neither needs room nor gives any; the loops
        // below skip it in the same way.
        if (RepStyle.DetailsWidth[i] <= 0)
            continue;
        const int c = RepStyle.Maps[size_t(Col1) + i];
        need[i] = TextWidthMm(captionFont, GetColCaption(c)) + CaptionPadding;
        const int field = GetColPosition(c);
        QString text;
        for (int r = 0; r < rows; ++r) {
            text.clear();
            // Reads through the same method as the printing, so the text measured has the owner's
            // formatting. Rows past MeasuredRows are not looked at, and a longer text there can
            // still be cut.
            RepReadDataField(r, field, text);
            if (text.isEmpty())
                continue;
            double size = 10, indent = 0;
            PrintedTextLook(r, field, size, indent);
            // The ready metrics serve the usual size; only a row printed at another size takes the
            // overload that is given the font name and size.
            const double w = size == 10 ? TextWidthMm(rowFont, text) : TextWidthMm(text, fontName, size, false);
            need[i] = std::max(need[i], w + indent + CellPadding);
        }
    }
    // A heading over several columns needs their widths together: where their own needs add
    // up to less, each of them needs its share of the rest (by its width).
    for (const TColSpanText &span : GetColSpans()) {
        double have = 0, width = 0;
        for (size_t i = 0; i < count; ++i)
            if (const int c = RepStyle.Maps[size_t(Col1) + i]; RepStyle.DetailsWidth[i] > 0 && c >= span.First && c <= span.Last) {
                have += need[i];
                width += RepStyle.DetailsWidth[i];
            }
        // Example: a heading that needs 50 mm over two columns needing 40 together lacks 10; with
        // widths of 20 and 30 their needs grow by 4 and 6. Only the span's columns on this page
        // count.
        const double lack = TextWidthMm(span.Text, fontName, span.Size, span.Bold) + CellPadding - have;
        if (width <= 0 || lack <= 0)
            continue;
        for (size_t i = 0; i < count; ++i)
            if (const int c = RepStyle.Maps[size_t(Col1) + i]; RepStyle.DetailsWidth[i] > 0 && c >= span.First && c <= span.Last)
                need[i] += lack * RepStyle.DetailsWidth[i] / width;
    }
    double short_ = 0, spare = 0;
    for (size_t i = 0; i < count; ++i) {
        const double w = RepStyle.DetailsWidth[i];
        if (w <= 0)
            continue;
        if (need[i] > w)
            short_ += need[i] - w;
        else
            spare += w - need[i];
    }
    // Differences up to 0.05 mm are not worth moving, and past this point neither sum can be 0 in
    // the divisions below.
    if (short_ <= 0.05 || spare <= 0.05)
        return;
    // Widths 20, 30, 20 with needs 30, 10, 20 give short_ 10 and spare 20, so 10 is moved: the
    // result is 30, 20, 20, again 70 in all. Had the spare been only 5, the first column would
    // have got 5 and no column would fall below its need to pay for it.
    const double given = std::min(short_, spare);
    for (size_t i = 0; i < count; ++i) {
        float &w = RepStyle.DetailsWidth[i];
        if (w <= 0)
            continue;
        if (need[i] > w)
            w = float(w + (need[i] - w) * given / short_);
        else
            w = float(w - (w - need[i]) * given / spare);
    }
}

// Draws one row of cells with their border lines. Arr is indexed from 0 and Maps from Col1, so Arr
// holds the widths of just the columns drawn. A cell's code is its column number plus Offset,
// which the reading side takes apart again. Callback may refuse single texts and lines; an empty
// one accepts all.
void TReportTable::CreateArrayText(TVR_Section *WorkSec, int SecId, int Offset, const std::vector<float> &Arr,
                                   const std::vector<int> &Maps, int Col1, int N, double y, double h,
                                   double NetPageWidth, const TCellCallback &Callback, unsigned FillColor)
{
    using namespace build;
    Q_UNUSED(NetPageWidth)
    const auto xOf = [&](int i) {
        double x = 0;
        for (int k = 0; k < i && k < int(Arr.size()); ++k)
            x += Arr[size_t(k)];
        return x;
    };
    const auto widthOf = [&](int i) { return i < int(Arr.size()) ? double(Arr[size_t(i)]) : 0.0; };
    const auto ask = [&](int type, int code, double x, double yy, double w, double hh) {
        return !Callback || Callback(type, code, x, yy, w, hh);
    };
    for (int i = 0; i <= N; ++i) {
        const double w = widthOf(i);
        const int code = Maps[size_t(Col1 + i)] + Offset;
        // The callback is asked with the full cell, before the text is moved in by half a
        // millimetre on each side.
        if (w <= 0 || !ask(vrftText, code, xOf(i), y, w, h))
            continue;
        Text(WorkSec, vrftText, code, {}, xOf(i) + 0.5, y + 0.5, w - 1, h - 1, taCenter, vaMiddle, vrhfaNone,
             int(WorkSec->GetDefFont().Size), true, false,
             {{"BorderWidth", "1"}, {"HasBorder", "0"}, {"FillStyle", "0"}, {"FillColor", QString::number(FillColor)}});
    }
    for (int i = 0; i <= N; ++i) {
        const int lw = GetVLineWidth(i, SecId);
        if (lw > 0 && ask(vrftLine, Maps[size_t(Col1 + i)] + Offset, xOf(i), y, 0, h))
            LineV(WorkSec, lw, psSolid, xOf(i), y, h);
    }
    // The closing edge on the right belongs to no column and so has no code to ask about: it
    // depends on its width alone.
    if (const int lw = GetVLineWidth(N + 1, SecId); lw > 0)
        LineV(WorkSec, lw, psSolid, xOf(N + 1), y, h);
    for (int i = 0; i <= N; ++i)
        if (ask(vrftLine, Maps[size_t(Col1 + i)] + Offset, xOf(i), y, 0, h))
            LineH(WorkSec, 2, psSolid, xOf(i), y, widthOf(i));
    for (int i = 0; i <= N; ++i)
        if (ask(vrftLine, Maps[size_t(Col1 + i)] + Offset, xOf(i), y + h, 0, h))
            LineH(WorkSec, 2, psSolid, xOf(i), y + h, widthOf(i));
}

// Stacks RowCount rows of the same columns. Arr is taken by value because it is scaled to the
// width w here, and the caller's widths must stay as they are.
void TReportTable::CreateTableText(int RowCount, TVR_Section *WorkSec, int SecId, int Offset, std::vector<float> Arr,
                                   const std::vector<int> &Maps, int Col1, int N, double y, double rh, double w,
                                   const TCellCallback &Callback, unsigned FillColor)
{
    const double s = tableSum(Arr);
    if (s > 0)
        for (float &v : Arr)
            v = float(v * w / s);
    const int c = int(Arr.size());
    for (int r = 0; r < RowCount; ++r) {
        // Each row moves the codes on by the number of widths: with Offset 100 and 5 widths the
        // second row starts at 105. The codes of two rows stay apart as long as the column numbers
        // are below that count.
        CreateArrayText(WorkSec, SecId, Offset + r * c, Arr, Maps, Col1, N, y, rh, w, Callback, FillColor);
        y += rh;
    }
}

// Lays out a roll: every record prints as a block with one line per visible column, so the height
// of the body follows from the number of columns rather than from their widths.
void TReportTable::CreateReportThermal(TRepStyle &RepStyle)
{
    const double r = Pix2mm(GetRowHeight(0)) + 0.1;
    const double body = VisibleColCount() * r;
    RepStyle.PaperWidth = 80;
    RepStyle.PaperHeight = 297;
    RepStyle.Marg[0] = 5;
    RepStyle.Marg[1] = 5;
    RepStyle.Marg[2] = 5;
    RepStyle.Marg[3] = 1;
    FReport->SetOrientation(vrpoPortrait);
    double width = 0;
    double height = 0;
    // The roll's width comes from the printer when there is one; without any the layout is
    // the 80 mm roll, and its preview asks for no printer (the printer maker would say that
    // there is none, on a preview the cashier can still export).
    if (FCreateRender_Printer && !TPrinterHelper::PrinterList().isEmpty()) {
        if (std::shared_ptr<TVR_Renderer> printer = FCreateRender_Printer(FReport.get())) {
            // Only a canvas renderer can tell its printable size; with another kind both values
            // stay 0 and the defaults below apply.
            if (auto *canvasRenderer = dynamic_cast<TVR_CanvasRenderer *>(printer.get())) {
                width = canvasRenderer->PrntWidth();
                height = canvasRenderer->PrntHeight();
            }
        }
    }
    FReport->SetPaperWidth(width > 0 ? width : 80);
    FReport->SetPaperHeight(height > 0 ? height : 297);
    TVR_Page *page = FReport->Page();
    page->GetHeader()->SetHeight(15);
    page->GetFooter()->SetHeight(15);
    page->SetMargins({RepStyle.Marg[0], RepStyle.Marg[1], RepStyle.Marg[2], RepStyle.Marg[3]});
    double h = 0;
    RepCreatePageHeaderOne(&RepStyle, page->GetHeader(), 14, h);
    page->GetHeader()->SetHeight(RepStyle.MoreData);
    RepCreatePageFooterOne(&RepStyle, page->GetFooter(), 14, h);
    page->GetFooter()->SetHeight(h);
    const double needed = page->GetHeader()->GetHeight() + body + page->GetFooter()->GetHeight() + 2 * r;
    // Cuts the paper to what one record needs: paper 297, net height 270 and 120 needed leave 297
    // - 150 = 147. It is only ever shortened. The header and footer must have their final heights
    // before this, as they are part of the sum.
    if (page->NetHeight() > needed)
        FReport->SetPaperHeight(FReport->GetPaperHeight() - (page->NetHeight() - needed));
    // The sections take their new places before the detail fields are created, since those read
    // the section's width.
    page->AdjustSections();
    if (TVR_Section *det = page->GetDetails())
        RepCreatePageDetOne(det, 12, r - 1);
    RepStyle.Initialized = true;
}

// Writes one line per visible column, the caption in the first half of the page and the value in
// the second. The default font of the section is changed for this and put back at the end, so
// later fields are not affected.
void TReportTable::RepCreatePageDetOne(TVR_Section *WorkSec, int FontSize, double Row_Height)
{
    using namespace build;
    if (!WorkSec)
        return;
    const TVR_Font saved = WorkSec->GetDefFont();
    TVR_Font font = saved;
    font.Size = FontSize;
    WorkSec->SetDefFont(font);
    LineH(WorkSec, 1, psSolid, 0, 0, WorkSec->GetWidth(), vrhfaWidth);
    const double w = Page_NetWidth() / 2 - 1;
    double y = 0.5;
    for (int i = 0, count = GetColsCount(); i < count; ++i) {
        if (!IsColVisible(i))
            continue;
        Text(WorkSec, vrftText, 0, GetColCaption(i), 0.5, y, w, Row_Height, taBidi, vaMiddle, vrhfaNone, 10, true, true,
             {{"BorderWidth", "0"}});
        Text(WorkSec, vrftDbText, i, {}, w + 0.5, y, w, Row_Height, taBidi, vaMiddle, vrhfaNone, 10, true, true,
             {{"BorderWidth", "0"}});
        // Hidden columns do not reach this step and leave no gap.
        y += Row_Height + 0.1;
    }
    WorkSec->SetDefFont(saved);
}

} // namespace report
