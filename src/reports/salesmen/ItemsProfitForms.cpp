/*
 * Builds two profit windows on one shared base, which makes the branch and type filters, an
 * eleven-column grid and the footer ratios. A display click first stores the chosen filters in
 * members; ShowProfits then adds the period and, where wanted, the item condition, and only after
 * that calls DisplayReport. Each GetSql takes its arguments from those members, so they have to be
 * set before the display starts. The derived windows differ in the filter they insist on, the
 * query they ask for and the header they print.
 */
#include "reports/salesmen/ItemsProfitForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "appcore/AppBaseHelper.h"
#include "controls/ComboBoxSearch.h"
#include "controls/DateEdit.h"
#include "foundation/DbObject.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/salesmen/ItemRankForms.h"
#include "reports/stock/StockRepParts.h"
#include "stores/StoreCacheLists.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// A percentage of the footer, with one decimal.
QString ratioText(double Value) { return QString::asprintf("%3.1f", Value).trimmed(); }

} // namespace

// ---- the common window ----------------------------------------------------------------------

TSale_FrmBaseRepItemsProfits::TSale_FrmBaseRepItemsProfits(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    PanInvType = AddFilterPanel("PanInvType");
    CmbInvType = AddLabelCombo(PanInvType, LblInvType, "LblInvType", "CmbInvType", 130);
    LblBranch->setText(QStringLiteral("Branch :"));
    LblInvType->setText(QStringLiteral("Type :"));
    // Columns count from 0 here and below, so 3 and 4 are the averages, 5 the quantity, 6 to 8 the
    // money amounts and 9 and 10 the ratios.
    MakeGrid({90, 200, 70, 80, 80, 70, 100, 100, 100, 60, 60},
             {"Item code", "Item name", "Unit", "Avg. cost", "Avg. price", "Quantity", "Net sales", "Cost", "Profit",
              "P/C %", "P/S %"});
    SetColKind(3, rkMoney);
    SetColKind(4, rkMoney);
    SetMoneyCols(6, 8);
    // Footer cell 1 stands under column 6 and cell 5 under column 10, which is the numbering
    // OnGetDataComplete writes to.
    SetFooterCols(6, 10);
    SetHeaderHeight(3, 0);
    SetTotalCaption(3, 0);
    // This signal also fires when code changes the selection, so BranchId can change while the
    // combo is being refilled. LoadBranches and AdjustBranches therefore set it again once they
    // are done.
    connect(CmbBranches, &QComboBox::currentIndexChanged, this, [this] { BranchId = repfilt::ComboId(CmbBranches); });
}

void TSale_FrmBaseRepItemsProfits::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadBranches();
    AdjustBranches();
    // The hidden combo still holds the user's one branch, and BranchId has already been read from
    // it.
    if (!MultiBranch) {
        LblBranch->hide();
        CmbBranches->hide();
        PanBranch->hide();
    }
    // Virtual, so a derived window can add its own lists at this point.
    LoadLists();
    // Set last: until the lists have been filled once, LangChanged leaves them alone.
    FCreated = true;
}

void TSale_FrmBaseRepItemsProfits::LoadLists() { repfilt::FillSalesKinds(CmbInvType); }

void TSale_FrmBaseRepItemsProfits::LoadBranches()
{
    CmbBranches->clear();
    if (MultiBranch) {
        // Every branch of the user, under the entry of all branches (selected).
        repfilt::FillUserBranches(CmbBranches, true);
        BranchId = 0;
    } else {
        // One branch: the user's (the first for a user bound to none), not named.
        if (AppBaseHelper)
            AppBaseHelper->FillUserBranch(CmbBranches);
        else
            CmbBranches->addItem(QString(), 1);
        CmbBranches->setCurrentIndex(0);
        BranchId = repfilt::ComboId(CmbBranches);
    }
}

// Reads BranchId back from the combo in both cases, so the member matches the entry that ended up
// selected.
void TSale_FrmBaseRepItemsProfits::AdjustBranches()
{
    if (MultiBranch)
        repfilt::AdjustUserBranch(CmbBranches);
    BranchId = repfilt::ComboId(CmbBranches);
}

bool TSale_FrmBaseRepItemsProfits::ShowProfits()
{
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    if (NeedItemsCond()) {
        // A cancelled search shows nothing rather than a statement over no items.
        QString cond;
        if (!repfilt::AskItems(this, cond))
            return false;
        // Replaced only after an accepted search; a cancelled one keeps the condition of the
        // previous display.
        SearchTmpSql = cond;
    }
    DisplayReport();
    return true;
}

// Column 5 is the quantity and has its own format; the other columns follow the kinds set in the
// constructor.
QString TSale_FrmBaseRepItemsProfits::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    return ACol == 5 ? stockrep::qtyText(Value) : TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

void TSale_FrmBaseRepItemsProfits::OnGetDataComplete()
{
    TRepGridWindow::OnGetDataComplete();
    // The ratios are those of the totals: profit over the cost under its caption (column 9),
    // then over the net (column 10).
    const double s = ColTotal(6).toDouble(), c = ColTotal(7).toDouble();
    // The footer profit is taken from the two totals rather than by adding up column 8. With net
    // sales of 200 and a cost of 150 it is 50, giving 33.3 over the cost and 25.0 over the net.
    const double p = s - c;
    SetFooterText(1, MoneyFmt(ColTotal(6)));
    SetFooterText(2, MoneyFmt(ColTotal(7)));
    SetFooterText(3, ratioText(p));
    // A zero cost, or zero net sales in the next cell, shows 0.0 instead of dividing by zero.
    SetFooterText(4, ratioText(c != 0 ? p * 100 / c : 0));
    SetFooterText(5, ratioText(s != 0 ? p * 100 / s : 0));
}

void TSale_FrmBaseRepItemsProfits::Grid1DblClick() { ShowRowItemTrans(this); }

void TSale_FrmBaseRepItemsProfits::LangChanged()
{
    if (FCreated) {
        // With a single branch the combo is hidden and its entry carries no name to translate, so
        // only the multi-branch list is refilled.
        if (MultiBranch)
            repfilt::ReloadKeepIndex(CmbBranches, [this] {
                // LoadBranches selects the entry of all branches again, which is why the reload
                // goes through the helper that keeps the index.
                LoadBranches();
                AdjustBranches();
            });
        repfilt::ReloadKeepIndex(CmbInvType, [this] { repfilt::FillSalesKinds(CmbInvType); });
    }
    TRepGridWindow::LangChanged();
}

// ---- the picked items -----------------------------------------------------------------------

TSale_FrmRepItemsProfits::TSale_FrmRepItemsProfits(QWidget *AOwner) : TSale_FrmBaseRepItemsProfits(AOwner) {}

void TSale_FrmRepItemsProfits::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3086;
    ADesignLang = loLatin;
}

void TSale_FrmRepItemsProfits::BtnDisplayReportClick()
{
    // The picked items are reported for one branch at a time.
    if (BranchId == 0)
        return;
    // The row number itself is the sales kind, so the order of the combo's entries has to stay
    // both, sales, returns. With nothing selected the index is -1, which becomes 0, both kinds.
    TransTypeId = qMax(0, CmbInvType->currentIndex());
    ShowProfits();
}

// Uses the condition left by the item search in ShowProfits, which runs before every display
// because NeedItemsCond is true here.
QString TSale_FrmRepItemsProfits::GetSql()
{
    return SalesEngine::GetRepItemsProfitsSql(SearchTmpSql, Fd, Td, BranchId, TransTypeId);
}

void TSale_FrmRepItemsProfits::AddHeaderFields(TVR_Section *Sec, double H)
{
    // The codes given here are the ones HeaderText answers: 11 puts the branch on the left, 10 the
    // period on the right.
    textField(Sec, 11, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 10, 105, 0, 60, H, build::taBidiX, vrhfaRight);
}

QString TSale_FrmRepItemsProfits::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblBranch, CmbBranches);
    default: return {};
    }
}

// ---- the items of a category ----------------------------------------------------------------

TSale_FrmRepCatItemsProfits::TSale_FrmRepCatItemsProfits(QWidget *AOwner) : TSale_FrmBaseRepItemsProfits(AOwner)
{
    PanCats = AddFilterPanel("PanCats");
    CmbCats = AddLabelCombo(PanCats, LblCats, "LblCats", "CmbCats", 150);
    LblCats->setText(QStringLiteral("Category :"));
    // Replaces the 3 set by the base constructor, as this header also carries the category.
    SetHeaderHeight(4, 0);
}

void TSale_FrmRepCatItemsProfits::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3089;
    ADesignLang = loLatin;
}

void TSale_FrmRepCatItemsProfits::LoadLists()
{
    TSale_FrmBaseRepItemsProfits::LoadLists();
    CmbCats->clear();
    if (TCacheListItmCats *cats = ItemCatsList()) {
        // The cache has to be loaded before its entries are counted, or the combo could stay
        // empty.
        cats->EnsureLoaded();
        for (int i = 0; i < cats->Count(); ++i)
            CmbCats->addItem(cats->GetItems(i)->GetAL(Lang()), int(cats->GetItems(i)->Id()));
    }
    // An empty category list leaves no selection.
    CmbCats->setCurrentIndex(CmbCats->count() > 0 ? 0 : -1);
    // The base LangChanged reloads only the branch and type combos, so the renaming of the
    // categories is hooked up here.
    RefillOnLangChange(CmbCats, [this] { NameComboEntries(CmbCats, ItemCatsList(), Lang()); });
}

void TSale_FrmRepCatItemsProfits::BtnDisplayReportClick()
{
    // Only the category is compulsory. BranchId is not tested, so 0 goes through to the query and
    // means every branch.
    ItemCatId = repfilt::ComboId(CmbCats);
    if (ItemCatId == 0)
        return;
    TransTypeId = qMax(0, CmbInvType->currentIndex());
    ShowProfits();
}

QString TSale_FrmRepCatItemsProfits::GetSql()
{
    return SalesEngine::GetRepCatItemsProfitsSql(Fd, Td, BranchId, ItemCatId, TransTypeId);
}

void TSale_FrmRepCatItemsProfits::AddHeaderFields(TVR_Section *Sec, double H) { AddPeriodFirstFields(Sec, H); }

QString TSale_FrmRepCatItemsProfits::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblBranch, CmbBranches);
    case 12: return repfilt::LabelValue(LblCats, CmbCats);
    default: return {};
    }
}

void RegisterItemsProfitReports()
{
    RegisterReportWindow<TSale_FrmRepItemsProfits>(QStringLiteral("TSale_FrmRepItemsProfits"));
    RegisterReportWindow<TSale_FrmRepCatItemsProfits>(QStringLiteral("TSale_FrmRepCatItemsProfits"));
}
