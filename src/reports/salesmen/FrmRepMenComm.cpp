/*
 * Reports salesmen's commissions for a branch and period, approves them, and posts the collected
 * ones in a separate window. The common base owns the branch filter and the approval steps, and
 * leaves the check and the approval to its subclasses. The collection report has a variable number
 * of columns: GetSql fills Headers, BuildGridCols lays out two columns per slice from it, and
 * OnGetDataComplete recomputes the total commission from those columns. Screen and print share one
 * mapping from caption cells to column pairs, so a change to the fixed columns touches all of
 * these steps.
 */
#include "reports/salesmen/FrmRepMenComm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <vector>

#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "trade/DayPosting.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// The grey of the printed group captions.
constexpr unsigned CommGroupFill = 0xDFDFDF;

Money commMoneyOf(const QVariant &Value)
{
    if (!Value.isValid())
        return Money();
    bool ok = false;
    const Money m = Money::fromString(Value.toString().trimmed(), &ok);
    return ok ? m : Money::fromDouble(Value.toDouble());
}

QPushButton *commButton(QWidget *Parent, const char *Name, const char *Text)
{
    auto *b = new QPushButton(QString::fromUtf8(Text), Parent);
    b->setObjectName(QString::fromLatin1(Name));
    // In a Qt dialog an autoDefault button can be pressed by Enter, which here could start an
    // approval or a posting by accident.
    b->setAutoDefault(false);
    b->setMinimumWidth(110);
    return b;
}

} // namespace

// ---- the common part of both reports -----------------------------------------------------

TSale_FrmRepMenCommBase::TSale_FrmRepMenCommBase(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 160);
    LblBranch->setText(QStringLiteral("Branch :"));
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbBranchesClick(); });
    SetHeaderHeight(2.4, 0);
}

// Buttons are built here and not in the constructor, so a subclass constructor has already set up
// its grids by then.
void TSale_FrmRepMenCommBase::FormCreate()
{
    TRepGridWindow::FormCreate();
    // Approve and Close under the grid (and its footer), centred in their panel.
    PanButtons = new QWidget(PanBack);
    PanButtons->setObjectName(QStringLiteral("PanButtons"));
    auto *row = new QHBoxLayout(PanButtons);
    row->setContentsMargins(0, 4, 0, 0);
    BtnOk1 = commButton(PanButtons, "BtnOk1", "Approve");
    BtnCancel1 = commButton(PanButtons, "BtnCancel1", "Close");
    row->addStretch(1);
    row->addWidget(BtnOk1);
    row->addSpacing(16);
    row->addWidget(BtnCancel1);
    row->addStretch(1);
    // The cast relies on PanBack having a vertical layout. That layout appends, so the panel has
    // to be added after whatever is to stand above it.
    static_cast<QVBoxLayout *>(PanBack->layout())->addWidget(PanButtons);
    connect(BtnOk1, &QPushButton::clicked, this, [this] { BtnOk1Click(); });
    connect(BtnCancel1, &QPushButton::clicked, this, [this] { close(); });
    loadBranches();
    // Filling or selecting in code emits no activated signal; without this call BranchId would
    // stay 0 and display would do nothing until the user picked a branch by hand.
    CmbBranchesClick();
    FCreated = true;
}

void TSale_FrmRepMenCommBase::loadBranches()
{
    repfilt::FillUserBranches(CmbBranches);
    // A user bound to a branch has that one only: it is the report's branch.
    if (CmbBranches->count() == 1)
        CmbBranches->setCurrentIndex(0);
}

void TSale_FrmRepMenCommBase::CmbBranchesClick() { BranchId = repfilt::ComboId(CmbBranches); }

void TSale_FrmRepMenCommBase::BtnDisplayReportClick()
{
    if (BranchId == 0)
        return;
    TRepGridWindow::BtnDisplayReportClick();
}

void TSale_FrmRepMenCommBase::BtnOk1Click()
{
    TAbstractRecordSet *d = GetData();
    // Without displayed rows or a branch the click ends silently; only the later check for waiting
    // commissions gives a warning.
    if (!d || d->RowCount() == 0 || BranchId == 0)
        return;
    if (!HasCommToApprove()) {
        MsgWarn(repfilt::GenText(QStringLiteral("NoSaleCommToApprove"), "There are no commissions to approve",
                                 "لا توجد عمولات للاعتماد"));
        return;
    }
    // A failure is told by the approval itself, with the server's error.
    if (ApproveComm())
        MsgBox(repfilt::GenText(QStringLiteral("SaleCommApproved"), "The commissions were approved",
                                "تم اعتماد العمولات"));
}

void TSale_FrmRepMenCommBase::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 11, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 10, 100, 0, 60, H, build::taBidiX, vrhfaRight);
}

// Answers the codes that AddHeaderFields places: 10 is the period, 11 the branch. Other codes give
// an empty text and are not passed to the base class.
QString TSale_FrmRepMenCommBase::HeaderText(int Code)
{
    if (Code == 10)
        return GetDateInfo(Fd, Td);
    if (Code == 11)
        return ac(LblBranch->text()) + CmbBranches->currentText();
    return QString();
}

void TSale_FrmRepMenCommBase::LangChanged()
{
    // Only the index is kept and BranchId is not read again, so this relies on loadBranches giving
    // the same branches in the same order in both languages.
    if (FCreated)
        repfilt::ReloadKeepIndex(CmbBranches, [this] { loadBranches(); });
    TRepGridWindow::LangChanged();
}

// ---- by collection -----------------------------------------------------------------------

TSale_FrmRepMenCommCollect::TSale_FrmRepMenCommCollect(QWidget *AOwner) : TSale_FrmRepMenCommBase(AOwner)
{
    // The captions of the column groups, over the grid: the salesman, outside any slice,
    // then one per slice.
    HeaderGrid = NewRepGrid(PanBack, QStringLiteral("HeaderGrid"), {100, 100});
    // Only the caption row is wanted: row 1 is collapsed to no height, and the widget's fixed
    // height below is taken from row 0 alone.
    HeaderGrid->SetRowHeights(1, 0);
    HeaderGrid->SetColsCaptions({QStringLiteral("Salesman"), QStringLiteral("No slice")});
    HeaderGrid->SetScrollBars(TCustomVGrid::ssNone);
    HeaderGrid->setFixedHeight(HeaderGrid->RowHeights(0) + 4);
    HeaderGrid->setFocusPolicy(Qt::NoFocus);
    // Joins the vertical layout before MakeGrid is called, as the captions belong above the main
    // grid.
    static_cast<QVBoxLayout *>(PanBack->layout())->addWidget(HeaderGrid);

    // The number of columns here must equal FixedCols. Columns 0 to 3 lie under the "Salesman"
    // caption, 4 and 5 under "No slice"; the code that sizes and prints the captions counts on
    // this split.
    MakeGrid({60, 170, 110, 110, 100, 90},
             {"No.", "Name", "Total Sales", "Total Comm.", "Sales", "Commission"});
    SetMoneyCols(2, FixedCols - 1);
    SetFooterCols(2, FixedCols - 1);
    SetTotalCaption(1, 1);
    SetDataInMemory(true);
    SetHeaderHeight(3.4, 0);
}

TSale_FrmRepMenCommCollect::~TSale_FrmRepMenCommCollect() = default;

void TSale_FrmRepMenCommCollect::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3085;
    ADesignLang = loLatin;
}

void TSale_FrmRepMenCommCollect::FormCreate()
{
    TSale_FrmRepMenCommBase::FormCreate();
    // Taken before any display, because FitGridCols may later change the columns themselves while
    // new slice columns should still start from the design widths.
    ColWidths[0] = Grid1->Columns()->Items(4)->Width();
    ColWidths[1] = Grid1->Columns()->Items(5)->Width();
    RepGridColsChanged();
}

void TSale_FrmRepMenCommCollect::resizeEvent(QResizeEvent *e)
{
    // DataLoaded is set in OnGetDataComplete only when there are slice columns, so a report
    // without slices keeps coming through here. The call names an ancestor directly to pass over
    // the resizing of the classes between.
    if (!DataLoaded) {
        // Until the first rows the design widths stay as they are.
        TGnrl_FrmBaseRepGrid::resizeEvent(e);
        RepGridColsChanged();
        return;
    }
    TSale_FrmRepMenCommBase::resizeEvent(e);
}

void TSale_FrmRepMenCommCollect::BuildGridCols()
{
    // While this is set RepGridColsChanged leaves the captions alone, since the two grids do not
    // match until the loop is done.
    BuildingCols = true;
    // Drops the slice columns of the previous display; otherwise each display would add its slices
    // after the old ones.
    Grid1->SetColCount(FixedCols);
    HeaderGrid->SetColCount(2);
    TVGridColumns *cols = Grid1->Columns();
    // With two slices the caption grid grows from 2 to 4 cells and the main grid from 6 to 10
    // columns: 6 and 7 belong to the first slice, 8 and 9 to the second.
    for (int i = 0; i < Headers.Count(); ++i) {
        const int cell = HeaderGrid->ColCount();
        HeaderGrid->SetColCount(cell + 1);
        HeaderGrid->Columns()->Items(cell)->SetCaption(Headers.Strings(i));
        // A starting width only; RepGridColsChanged at the end sets it from the real columns.
        HeaderGrid->Columns()->Items(cell)->SetWidth(ColWidths[0] + ColWidths[1] + 1);
        for (int k = 0; k < 2; ++k) {
            // Columns 4 and 5 are the patterns: a slice's first column copies the look and caption
            // of 4, its second those of 5.
            TVGridColumn *model = cols->Items(4 + k);
            TVGridColumn *c = cols->Add();
            c->Attributes().Assign(model->Attributes());
            c->SetCaption(model->Caption());
            // Uses the saved design width, as the pattern column may have been stretched or shrunk
            // since.
            c->SetWidth(ColWidths[k]);
            c->SetAlignment(model->Alignment());
            c->SetTabStop(false);
        }
    }
    BuildingCols = false;
    // Every column from the total sales on has its total under it.
    SetFooterCols(2, Grid1->ColCount() - 1);
    if (GetRep())
        FitGridCols();
    RepGridColsChanged();
}

QString TSale_FrmRepMenCommCollect::GetSql()
{
    // Headers is filled by this call, so the columns can be built only after it. Asking for the
    // query thus also rebuilds the grid.
    const QString sql = SalesEngine::GetRepMenCollectCommSql(Fd, Td, BranchId, &Headers, 0);
    BuildGridCols();
    return sql;
}

// The constructor declared money columns only up to FixedCols - 1, so the slice columns added
// later get their money format from this test on the column number, and their alignment from the
// same test in GetColAlignment.
QString TSale_FrmRepMenCommCollect::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    if (ACol >= 2)
        return MoneyFmt(commMoneyOf(Value));
    return Value.isValid() ? Value.toString() : QString();
}

int TSale_FrmRepMenCommCollect::GetColAlignment(int ACol)
{
    return ACol >= 2 ? int(build::taRight) : TSale_FrmRepMenCommBase::GetColAlignment(ACol);
}

void TSale_FrmRepMenCommCollect::OnGetDataComplete()
{
    TAbstractRecordSet *d = GetData();
    // With slices the total commission is what the slices earned: the commission columns
    // of the slices (7, 9, ...), whatever column 5 holds.
    if (d && d->FieldsCount() > 7) {
        // More than 7 fields means that at least one slice is present, as its commission is field
        // 7. Without slices column 3 keeps the value from the query.
        for (qint64 r = 0; r < d->RowCount(); ++r) {
            Money sum;
            // Steps over the sales columns: with 10 fields it adds 7 and 9, so 10.50 and 4.25 put
            // 14.75 in column 3. Each addition is rounded to 4 decimals.
            for (int c = 7; c < d->FieldsCount(); c += 2)
                sum = (sum + commMoneyOf(d->GetValue(r, c))).rounded(4);
            d->SetValue(r, 3, sum.toString());
        }
        DataLoaded = true;
    }
    // Called after the rewrite, so that anything the base class derives from column 3 sees the new
    // totals.
    TSale_FrmRepMenCommBase::OnGetDataComplete();
}

void TSale_FrmRepMenCommCollect::RepGridColsChanged()
{
    TSale_FrmRepMenCommBase::RepGridColsChanged();
    // Skips calls that come in the middle of a rebuild or before both grids exist.
    if (BuildingCols || !HeaderGrid || !Grid1 || HeaderGrid->ColCount() < 2)
        return;
    HeaderGrid->Columns()->Items(0)->SetWidth(qMax(1, SumOfGridColWidths(0, 3)));
    for (int cell = 1; cell < HeaderGrid->ColCount(); ++cell) {
        // Cell 1 covers columns 4 and 5, cell 2 covers 6 and 7, and so on. A cell whose pair is
        // not in the grid gets width 1, and a sum of 0 is raised to 1 as well.
        const int first = 4 + 2 * (cell - 1);
        HeaderGrid->Columns()->Items(cell)->SetWidth(
            first + 1 < Grid1->ColCount() ? qMax(1, SumOfGridColWidths(first, first + 1)) : 1);
    }
}

void TSale_FrmRepMenCommCollect::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TSale_FrmRepMenCommBase::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec || SecId != rsTableHeader || !GetRep() || !HeaderGrid)
        return;
    // One grey cell per group (fields 1000 + i) over its columns, in the row above the
    // columns' captions.
    SectionFont font(Sec, 12, true);
    const double h = RowMm();
    // The first two groups are fixed, so the loop below starts at cell 2, the first slice, with
    // columns 6 and 7. Each entry in maps is the caption cell that RepReadTextField will look up.
    std::vector<float> widths = {float(SumOfDetailsWidths(0, 3)), float(SumOfDetailsWidths(4, 5))};
    std::vector<int> maps = {0, 1};
    for (int cell = 2; cell < HeaderGrid->ColCount(); ++cell) {
        const int first = 4 + 2 * (cell - 1);
        widths.push_back(float(SumOfDetailsWidths(first, first + 1)));
        maps.push_back(cell);
    }
    // Starts two rows above the bottom of the table header and is one row high: with a header of
    // 14 and rows of 6 it runs from 2 to 8 and leaves the last 6 to the column captions.
    CreateArrayText(Sec, SecId, 1000, widths, maps, 0, int(maps.size()) - 1, RepStyle.DetHeaderHeight - 2 * h, h,
                    GetRep()->Page_NetWidth(), nullptr, CommGroupFill);
}

QString TSale_FrmRepMenCommCollect::RepReadTextField(int FieldCode)
{
    // Turns the code back into a caption cell: 1002 reads cell 2, the first slice. Reading from
    // HeaderGrid keeps print and screen alike; a code beyond the last cell prints empty.
    if (FieldCode >= 1000 && FieldCode <= 1999) {
        const int c = FieldCode - 1000;
        return HeaderGrid && c < HeaderGrid->ColCount() ? HeaderGrid->Columns()->Items(c)->Caption() : QString();
    }
    return TSale_FrmRepMenCommBase::RepReadTextField(FieldCode);
}

bool TSale_FrmRepMenCommCollect::HasCommToApprove() { return SalesEngine::CheckSaleCollectComm(Fd, Td, BranchId); }

bool TSale_FrmRepMenCommCollect::ApproveComm() { return SalesEngine::ApproveSaleCollectComm(Fd, Td, BranchId); }

// ---- by sales ----------------------------------------------------------------------------

TSale_FrmRepMenCommSales::TSale_FrmRepMenCommSales(QWidget *AOwner) : TSale_FrmRepMenCommBase(AOwner)
{
    MakeGrid({60, 190, 120, 240, 120}, {"No.", "Salesman", "Sales", "Commission", "Comm. Value"});
    // Two separate one-column ranges, because column 3 between them holds the commission rule as
    // text and not an amount.
    SetMoneyCols(2, 2);
    SetMoneyCols(4, 4);
    SetFooterCols(2, 4);
    SetTotalCaption(1, 1);
}

void TSale_FrmRepMenCommSales::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3090;
    ADesignLang = loLatin;
}

QString TSale_FrmRepMenCommSales::GetSql() { return SalesEngine::GetRepMenSalesCommSql(Fd, Td, BranchId, 1); }

void TSale_FrmRepMenCommSales::OnGetDataComplete()
{
    TSale_FrmRepMenCommBase::OnGetDataComplete();
    // The rule column is text: nothing under it.
    SetFooterText(2, QString());
}

bool TSale_FrmRepMenCommSales::HasCommToApprove() { return SalesEngine::CheckSaleSalesComm(Fd, Td, BranchId); }

bool TSale_FrmRepMenCommSales::ApproveComm() { return SalesEngine::ApproveSaleSalesComm(Fd, Td, BranchId); }

// ---- posting -----------------------------------------------------------------------------

TSale_FrmPostMenCommCollect::TSale_FrmPostMenCommCollect(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmPostMenCommCollect"));
    auto *outer = new QVBoxLayout(ClientArea());
    auto *grid = new QGridLayout;
    LblBranch = new QLabel(QStringLiteral("Branch"), ClientArea());
    LblBranch->setObjectName(QStringLiteral("LblBranch"));
    CmbBranches = new QComboBox(ClientArea());
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    CmbBranches->setMinimumWidth(200);
    ChkTo = new QCheckBox(ClientArea());
    ChkTo->setObjectName(QStringLiteral("ChkTo"));
    LblToDate = new QLabel(QStringLiteral("To date"), ClientArea());
    LblToDate->setObjectName(QStringLiteral("LblToDate"));
    EdtToDate = new TDateEdit(ClientArea());
    EdtToDate->setObjectName(QStringLiteral("EdtToDate"));
    EdtToDate->setFixedSize(120, 24);
    grid->addWidget(LblBranch, 0, 0, 1, 2);
    grid->addWidget(CmbBranches, 0, 2);
    grid->addWidget(ChkTo, 1, 0);
    grid->addWidget(LblToDate, 1, 1);
    grid->addWidget(EdtToDate, 1, 2, Qt::AlignLeading);
    outer->addLayout(grid);
    // The success message; never shown on the window itself.
    LblMsg = new QLabel(ClientArea());
    LblMsg->setObjectName(QStringLiteral("LblMsg"));
    LblMsg->setText(QStringLiteral("Posted; the commission entry was made"));
    LblMsg->hide();
    auto *btns = new QHBoxLayout;
    BtnOk1 = commButton(ClientArea(), "BtnOk1", "Post");
    BtnCancel1 = commButton(ClientArea(), "BtnCancel1", "Close");
    btns->addStretch(1);
    btns->addWidget(BtnOk1);
    btns->addWidget(BtnCancel1);
    btns->addStretch(1);
    outer->addStretch(1);
    outer->addLayout(btns);
    connect(BtnOk1, &QPushButton::clicked, this, [this] { BtnOk1Click(); });
    connect(BtnCancel1, &QPushButton::clicked, this, [this] { close(); });
}

void TSale_FrmPostMenCommCollect::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3091;
    ADesignLang = loLatin;
}

void TSale_FrmPostMenCommCollect::FormCreate()
{
    TBaseForm::FormCreate();
    // The date is only a suggestion: BtnOk1Click ignores it unless ChkTo is ticked.
    EdtToDate->SetMyDate(WorkDayNumber());
    repfilt::FillAllBranches(CmbBranches);
}

void TSale_FrmPostMenCommCollect::LangChanged()
{
    TBaseForm::LangChanged();
    // Has to use the same filler as FormCreate, or the kept index could point to a different
    // branch.
    repfilt::ReloadKeepIndex(CmbBranches, [this] { repfilt::FillAllBranches(CmbBranches); });
}

void TSale_FrmPostMenCommCollect::BtnOk1Click()
{
    // Read from the combo at the click, so this window keeps no branch id that could fall behind
    // the selection.
    const int branch = repfilt::ComboId(CmbBranches);
    if (branch <= 0)
        return;
    // A date of 0 tells the posting that no limit was ticked.
    const int toDate = ChkTo->isChecked() ? EdtToDate->GetMyDate() : 0;
    // A failure (or a cancelled entry) is told by the posting itself.
    if (SalesEngine::PostSaleCollectComm(this, toDate, branch))
        MsgBox(LblMsg->text());
}

// ---- registration ------------------------------------------------------------------------

void RegisterMenCommReports()
{
    // The names are typed out as strings, so renaming a class does not change them. The posting
    // window goes through RegisterFormClass because it derives from TBaseForm and is no report
    // window.
    RegisterReportWindow<TSale_FrmRepMenCommCollect>(QStringLiteral("TSale_FrmRepMenCommCollect"),
                                                     QStringLiteral("TGnrl_FrmBaseRepGridMem"));
    RegisterReportWindow<TSale_FrmRepMenCommSales>(QStringLiteral("TSale_FrmRepMenCommSales"));
    RegisterFormClass<TSale_FrmPostMenCommCollect>(QStringLiteral("TSale_FrmPostMenCommCollect"), false);
}
