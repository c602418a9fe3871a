/*
 * Shows the invoices of one salesman in a main grid, under a second grid used only for three
 * titles that each span a group of columns. Choosing a branch refills the salesman list; the
 * display button copies both choices into BId and MId, and goes on to the base display only when
 * neither is 0. Once the rows are in, the footer sums of the percent columns are replaced by
 * averages. Changes of column width are carried over to the title grid, while the printed titles
 * take their widths from the printed columns.
 */
#include "reports/salesmen/FrmRepManDiscount.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>
#include <vector>

#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// The columns of the invoice (0..5), the percents used and allowed (6, 7) and the overreach
// (8, 9); the footer sits under 4..9.
constexpr int DiscFirstMoney = 4, DiscLast = 9;
// The percent columns the footer averages over the invoices.
constexpr int DiscFirstPercent = 6, DiscLastPercent = 8;
// The grey of the printed titles.
constexpr unsigned DiscTitleFill = 0xDFDFDF;

} // namespace

TSale_FrmRepManDiscount::TSale_FrmRepManDiscount(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    LblBranch->setText(QStringLiteral("Branch :"));
    Panel1 = AddFilterPanel("Panel1");
    CmbMen = AddLabelCombo(Panel1, LblMan, "LblMan", "CmbMen", 180);
    LblMan->setText(QStringLiteral("Salesman"));
    // Qt emits activated only when the user picks an entry, so filling the list or setting its
    // index in code does not refill the salesmen.
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbBranchesClick(); });

    // Only its caption row shows.
    HeaderGrid = NewRepGrid(PanBack, QStringLiteral("HeaderGrid"), {300, 160, 160});
    // The three titles stand over columns 0..5, 6..7 and 8..9. The starting widths give way to the
    // sums of the main grid's columns in RepGridColsChanged.
    HeaderGrid->SetColsCaptions({"The document", "Discounts %", "Overreached"});
    HeaderGrid->SetScrollBars(TCustomVGrid::ssNone);
    // Just high enough for the caption row, so the body rows stay out of sight.
    HeaderGrid->setFixedHeight(HeaderGrid->RowHeights(0) + 4);
    HeaderGrid->setFocusPolicy(Qt::NoFocus);
    // The cast is unchecked: the layout of PanBack must already exist and be a QVBoxLayout.
    static_cast<QVBoxLayout *>(PanBack->layout())->addWidget(HeaderGrid);

    MakeGrid({80, 80, 70, 170, 90, 80, 60, 60, 60, 80},
             {"Doc. Date", "Doc. Code", "Payment", "Customer", "Total", "Discount", "Used", "Allawed", "%", "Value"});
    SetColKind(0, rkDate);
    SetColKind(2, rkPayName);
    SetMoneyCols(DiscFirstMoney, DiscLast);
    SetFooterCols(DiscFirstMoney, DiscLast);
    SetHeaderHeight(3, 0);
}

void TSale_FrmRepManDiscount::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3082;
    ADesignLang = loLatin;
}

void TSale_FrmRepManDiscount::FormCreate()
{
    TRepGridWindow::FormCreate();
    loadBranches();
    // Until a branch is chosen the salesmen of every branch (of the user's, for a user bound
    // to one) are offered.
    BId = 0;
    loadMen();
    if (!MultiBranch)
        PanBranch->hide();
    // Set last: until then LangChanged leaves the lists alone.
    FCreated = true;
}

// The first branch is taken only when AdjustUserBranch leaves nothing selected, so a selection it
// made is kept.
void TSale_FrmRepManDiscount::loadBranches()
{
    repfilt::FillAllBranches(CmbBranches);
    repfilt::AdjustUserBranch(CmbBranches);
    if (CmbBranches->currentIndex() < 0 && CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
}

// A branch the user is bound to goes before BId: bound to 3 with BId 5, he gets the salesmen of
// branch 3. The first salesman is selected again on each call, which is why LangChanged does not
// use this method.
void TSale_FrmRepManDiscount::loadMen()
{
    const int bound = AppBaseHelper ? int(AppBaseHelper->WorkUser().UserBranch) : 0;
    repfilt::FillMen(CmbMen, bound > 0 ? bound : BId, repfilt::MenSalesmen);
    if (CmbMen->count() > 0)
        CmbMen->setCurrentIndex(0);
}

void TSale_FrmRepManDiscount::CmbBranchesClick()
{
    BId = repfilt::ComboId(CmbBranches);
    loadMen();
}

// Both lists are read again here because BId may lag behind the screen: after FormCreate it is 0
// although a branch is already selected.
void TSale_FrmRepManDiscount::BtnDisplayReportClick()
{
    BId = repfilt::ComboId(CmbBranches);
    MId = repfilt::ComboId(CmbMen);
    if (BId == 0 || MId == 0)
        return;
    TRepGridWindow::BtnDisplayReportClick();
}

// RepBId and RepMId keep the choices this statement was made for. The statement itself takes only
// the salesman; the branch serves to narrow the list he is chosen from.
QString TSale_FrmRepManDiscount::GetSql()
{
    RepBId = BId;
    RepMId = MId;
    return SalesEngine::GetRepManDiscountSql(Fd, Td, MId);
}

// Total, discount and the value beyond the allowance are summed. The percents 6..8 are left out,
// as OnGetDataComplete writes their footer cells.
bool TSale_FrmRepManDiscount::IsColHaveTotal(int ACol) { return ACol == 4 || ACol == 5 || ACol == 9; }

// Column 4 is under footer cell 1, so columns 6..8 go to cells 3..5. The division works on raw
// money units and rounds a half to the even neighbour: a raw sum of 25 over 10 rows gives 2, one
// of 35 gives 4. Leaving early without rows also avoids dividing by zero.
void TSale_FrmRepManDiscount::OnGetDataComplete()
{
    TRepGridWindow::OnGetDataComplete();
    TAbstractRecordSet *d = GetData();
    const qint64 rows = d ? d->RowCount() : 0;
    if (rows <= 0)
        return;
    // The percents are averaged over the invoices.
    for (int c = DiscFirstPercent; c <= DiscLastPercent; ++c)
        SetFooterText(c - DiscFirstMoney + 1, MoneyFmt(Money::fromRaw(divRoundHalfEven(ColTotal(c).raw(), rows))));
}

// With the widths the constructor asks for, the titles become 570, 120 and 140 wide. Either grid
// may still be missing when this is called, hence the test, and a title never gets narrower than
// 1.
void TSale_FrmRepManDiscount::RepGridColsChanged()
{
    TRepGridWindow::RepGridColsChanged();
    if (!Grid1 || !HeaderGrid || HeaderGrid->ColCount() < 3)
        return;
    TVGridColumns *head = HeaderGrid->Columns();
    head->Items(0)->SetWidth(qMax(1, SumOfGridColWidths(0, 5)));
    head->Items(1)->SetWidth(qMax(1, SumOfGridColWidths(6, 7)));
    head->Items(2)->SetWidth(qMax(1, SumOfGridColWidths(8, 9)));
}

void TSale_FrmRepManDiscount::SetRepStyle(TRepStyle &RepStyle)
{
    // The base goes first, so that its own header height cannot replace the one set below.
    TRepGridWindow::SetRepStyle(RepStyle);
    RepStyle.DetHeaderHeight = float(3 * RowMm());
}

// Fields are tied to their texts by code: 1000 and up are the titles, answered by
// RepReadTextField, and 10..12 the filters, answered by HeaderText. The filters start at 0, 85 and
// 130 and are 80, 40 and 40 wide, which leaves a gap of 5 between them.
void TSale_FrmRepManDiscount::AddHeaderFields(TVR_Section *Sec, double H)
{
    // The titles over the columns on grey, then the filters in 10 pt.
    const std::vector<float> widths{float(SumOfDetailsWidths(0, 5)), float(SumOfDetailsWidths(6, 7)),
                                    float(SumOfDetailsWidths(8, 9))};
    const std::vector<int> maps{0, 1, 2};
    CreateArrayText(Sec, rsTableHeader, 1000, widths, maps, 0, 2, H, H, GetRep()->Page_NetWidth(), nullptr,
                    DiscTitleFill);
    SectionFont font(Sec, 10, false);
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 85, 0, 40, H, build::taBidi, vrhfaNone);
    textField(Sec, 12, 130, 0, 40, H, build::taBidi, vrhfaNone);
}

QString TSale_FrmRepManDiscount::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblBranch, CmbBranches);
    case 12: return repfilt::LabelValue(LblMan, CmbMen);
    default: return QString();
    }
}

QString TSale_FrmRepManDiscount::RepReadTextField(int FieldCode)
{
    // Code 1001 gives the caption of title 1; a code in this range beyond the last title gives an
    // empty text. Other codes go to the base.
    if (FieldCode >= 1000 && FieldCode <= 1999) {
        // The titles as the window shows them (its texts of the working language).
        const int cell = FieldCode - 1000;
        return cell < HeaderGrid->ColCount() ? HeaderGrid->Columns()->Items(cell)->Caption() : QString();
    }
    return TRepGridWindow::RepReadTextField(FieldCode);
}

void TSale_FrmRepManDiscount::LangChanged()
{
    TRepGridWindow::LangChanged();
    if (!FCreated)
        return;
    PayList = repfilt::PayTypeNames();
    repfilt::ReloadKeepIndex(CmbBranches, [this] { loadBranches(); });
    // Repeats the filling done by loadMen without its jump to the first salesman, so that the
    // selected index can be kept.
    repfilt::ReloadKeepIndex(CmbMen, [this] {
        const int bound = AppBaseHelper ? int(AppBaseHelper->WorkUser().UserBranch) : 0;
        repfilt::FillMen(CmbMen, bound > 0 ? bound : BId, repfilt::MenSalesmen);
    });
}
