/*
 * Shows a salesman's item lines in a grid that can be sorted from its titles. The set of columns
 * comes in as one structure, so a derived window can bring its own and keep the handling of
 * clicks, footer and filters. A double click on a title records the sort column and direction and
 * displays again, and GetSql translates the column into the builder's sort field. A double click
 * on a row makes it current and opens its document. A branch the user is bound to takes precedence
 * over the chosen one, both in the salesman list and in the statement.
 */
#include "reports/salesmen/FrmRepManItems.h"

#include <QComboBox>
#include <QLabel>
#include <QPoint>
#include <iterator>

#include "appcore/AppBaseHelper.h"
#include "controls/grid/GridTypes.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/BiRecords.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// The salesman's item lines: the record set holds the date (column 0, shown as the row
// number), code, name, then the amounts 3..11, and the document id last.
TSale_FrmRepManItems::TItemsColumns manItemsColumns()
{
    // After the captions: money starts at column 3, the footer covers 3..10, and column 6, the
    // discount percent, keeps an empty footer cell. The profit percent in column 11 lies beyond
    // the footer and needs no such exception.
    return {{40, 90, 200, 80, 80, 70, 60, 80, 70, 80, 80, 60},
            {"م", "رقم الصنف", "اسم الصنف", "التكلفة", "سعر البيع", "الخصم", "% الخصم", "سعر البائع", "الضريبة",
             "بعد الضريبة", "الربح", "% الربح"},
            3,
            3,
            10,
            6};
}

} // namespace

TSale_FrmRepManItems::TSale_FrmRepManItems(QWidget *AOwner) : TSale_FrmRepManItems(AOwner, manItemsColumns()) {}

TSale_FrmRepManItems::TSale_FrmRepManItems(QWidget *AOwner, const TItemsColumns &Columns) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    LblBranch->setText(QStringLiteral("الفرع :"));
    Panel1 = AddFilterPanel("Panel1");
    CmbMen = AddLabelCombo(Panel1, LblMan, "LblMan", "CmbMen", 180);
    LblMan->setText(QStringLiteral("رجل البيع"));
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbBranchesClick(); });

    MakeGrid(Columns.Widths, Columns.Captions);
    // Money runs to the last column whatever the set: 12 widths make it 3..11.
    SetMoneyCols(Columns.FirstMoney, int(Columns.Widths.size()) - 1);
    SetFooterCols(Columns.FootFirst, Columns.FootLast);
    FNoTotal = Columns.NoTotal;
    FFootFirst = Columns.FootFirst;
    FFootLast = Columns.FootLast;
    // Lines only: the rows are read, not picked.
    Grid1->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine});
}

void TSale_FrmRepManItems::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3180;
    ADesignLang = loLatin;
}

// The lists are filled here and not in the constructor, where a call to a virtual method would not
// reach the LoadBranches or LoadMen of a derived class.
void TSale_FrmRepManItems::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadBranches();
    BId = 0;
    LoadMen();
    if (CmbMen->count() > 0)
        CmbMen->setCurrentIndex(0);
    // Sorting starts by column 0, the date. LastOrderId stays at -1, so the first click on any
    // title, that of column 0 included, sorts ascending.
    OrderId = 0;
    InverseOrder = false;
    FCreated = true;
}

void TSale_FrmRepManItems::LoadBranches()
{
    CmbBranches->clear();
    if (AppBaseHelper)
        AppBaseHelper->FillUserBranch(CmbBranches);
    else
        CmbBranches->addItem(QString(), 1);
    // Qt selects the first entry added to an empty combo box by itself, so the selection has to be
    // taken back.
    CmbBranches->setCurrentIndex(-1);
}

int TSale_FrmRepManItems::ReportBranch() const
{
    const int bound = AppBaseHelper ? int(AppBaseHelper->WorkUser().UserBranch) : 0;
    return bound > 0 ? bound : BId;
}

// Selects nobody: FormCreate and CmbBranchesClick pick the first salesman themselves, while
// LangChanged keeps the index it had.
void TSale_FrmRepManItems::LoadMen() { repfilt::FillMen(CmbMen, ReportBranch(), repfilt::MenSalesmen); }

void TSale_FrmRepManItems::CmbBranchesClick()
{
    BId = repfilt::ComboId(CmbBranches);
    LoadMen();
    if (CmbMen->count() > 0)
        CmbMen->setCurrentIndex(0);
}

// A choice of 0 does not stop the display: without a salesman the report covers everyone in the
// branch.
void TSale_FrmRepManItems::BtnDisplayReportClick()
{
    MId = repfilt::ComboId(CmbMen);
    BId = repfilt::ComboId(CmbBranches);
    TRepGridWindow::BtnDisplayReportClick();
}

// The grid shows VAT before profit and the builder numbers them the other way round: column 8
// (VAT) becomes field 10, column 10 (profit) becomes field 8. A column out of range sorts by field
// 0. A new or moved column needs its entry here.
int TSale_FrmRepManItems::OrderFieldOf(int Col) const
{
    // The builder's fields: 0..7 as the columns, 8 profit, 9 its percent, 10 VAT, 11 with VAT.
    static const int fields[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 8, 9};
    return Col >= 0 && Col < int(std::size(fields)) ? fields[Col] : 0;
}

QString TSale_FrmRepManItems::GetSql()
{
    RepBId = ReportBranch();
    RepMId = MId;
    return SalesEngine::GetRepManItemsSql(Fd, Td, RepBId, RepMId, OrderFieldOf(OrderId), InverseOrder);
}

// Clicking 3, 3, 5, 3 sorts by 3 ascending, 3 descending, 5 ascending, then 3 ascending again,
// since only the title clicked just before counts. LastOrderId must therefore be updated after the
// comparison. The salesman list is not read again, so MId stays that of the last display.
void TSale_FrmRepManItems::TitleClick(int Col)
{
    OrderId = Col;
    if (Col == LastOrderId)
        InverseOrder = !InverseOrder;
    else
        InverseOrder = false;
    DisplayReport();
    LastOrderId = OrderId;
}

void TSale_FrmRepManItems::Grid1DblClick()
{
    const QPoint at = Grid1->HitTest();
    const TGridCoord cell = Grid1->MouseCoord(at.x(), at.y());
    // A title passes on its Position, the column number OrderFieldOf expects, and not its place on
    // screen. The return keeps a double click on a title from opening a document.
    if (cell.Row >= 0 && cell.Row < Grid1->FixedRows()) {
        if (cell.Col >= 0 && cell.Col < Grid1->ColCount())
            TitleClick(Grid1->Columns()->Items(cell.Col)->Position());
        return;
    }
    // The row under the mouse.
    if (cell.Row >= Grid1->FixedRows() && cell.Row < Grid1->RowCount() && cell.Row != Grid1->CurrentRow())
        Grid1->SetRow(cell.Row);
    OpenRowDocument();
}

void TSale_FrmRepManItems::OpenRowDocument() { OpenDocByFldIdx(-2, -1, DocOpenParams()); }

QString TSale_FrmRepManItems::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    // Row 0 shows 1. The date stays in the record set, and sorting by this column still sorts by
    // it.
    if (ACol == 0)
        return QString::number(ARow + 1);
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

// With the salesman's columns this refuses 6 and 11 and leaves the others to the base.
bool TSale_FrmRepManItems::IsColHaveTotal(int ACol)
{
    return ACol != FNoTotal && ACol <= FFootLast && TRepGridWindow::IsColHaveTotal(ACol);
}

// Column FFootFirst is under footer cell 1, so column 6 with a footer from 3 has cell 4. It is
// cleared after the base has run, so nothing the base writes there remains.
void TSale_FrmRepManItems::OnGetDataComplete()
{
    TRepGridWindow::OnGetDataComplete();
    // A sum of percentages means nothing: its cell stays empty.
    SetFooterText(FNoTotal - FFootFirst + 1, QString());
}

void TSale_FrmRepManItems::AddHeaderFields(TVR_Section *Sec, double H) { AddPeriodFirstFields(Sec, H); }

QString TSale_FrmRepManItems::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblBranch, CmbBranches);
    case 12: return repfilt::LabelValue(LblMan, CmbMen);
    default: return QString();
    }
}

void TSale_FrmRepManItems::LangChanged()
{
    TRepGridWindow::LangChanged();
    if (!FCreated)
        return;
    repfilt::ReloadKeepIndex(CmbMen, [this] { LoadMen(); });
}
