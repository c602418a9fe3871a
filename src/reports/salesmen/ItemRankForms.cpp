/*
 * Lists the picked items by how they sold in a period: the best sellers of a branch in one window,
 * the items without sales in a store in the other. In both, the display click runs the item
 * search, keeps the condition, the period and the chosen filter in members and calls
 * DisplayReport, and GetSql hands those members to SalesEngine. When the best sellers' data has
 * arrived, OnGetDataComplete works out the profit percentage of the totals. A double click there
 * goes through ShowRowItemTrans, which depends on the query returning the item's id as its last
 * field.
 */
#include "reports/salesmen/ItemRankForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>

#include "appcore/AppBaseHelper.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/ValueHelpers.h"
#include "foundation/VarConvert.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/StockRepParts.h"
#include "stores/StoreConsts.h"
#include "trade/SalesRepSql.h"

using namespace report;

void ShowRowItemTrans(TRepGridWindow *Win)
{
    TAbstractRecordSet *d = Win->GetData();
    // The grid counts its fixed rows, the data does not: with one fixed row, grid row 4 is data
    // row 3. A click while a fixed row is current gives a negative number, which the next check
    // turns away.
    const qint64 row = Win->Grid1->CurrentRow() - Win->Grid1->FixedRows();
    if (!DoShowItemTrans || !d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 1)
        return;
    // The id is found by its place at the end of the record, not by a column number, so a field
    // added to the query has to go before it. A value that cannot be read as a number falls back
    // to 0, which means no item.
    const quint32 item = quint32(VarToInt64(d->GetValue(row, d->FieldsCount() - 1), 0));
    if (item != 0)
        DoShowItemTrans(item, QString(), QString(), 0, Win->Fd, Win->Td);
}

// ---- best sellers ---------------------------------------------------------------------------

TSale_FrmRepItemTopSales::TSale_FrmRepItemTopSales(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    PanOrder = AddFilterPanel("PanOrder");
    CmbOrderType = AddLabelCombo(PanOrder, LblOrder, "LblOrder", "CmbOrderType", 130);
    LblCount = new QLabel(QStringLiteral("Count :"), PanOrder);
    LblCount->setObjectName(QStringLiteral("LblCount"));
    EdtCount = new QSpinBox(PanOrder);
    EdtCount->setObjectName(QStringLiteral("EdtCount"));
    // The lower bound of 1 keeps the query from being asked for zero or fewer items.
    EdtCount->setRange(1, 1000000);
    EdtCount->setValue(10);
    PanOrder->layout()->addWidget(LblCount);
    PanOrder->layout()->addWidget(EdtCount);
    LblBranch->setText(QStringLiteral("Branch :"));
    LblOrder->setText(QStringLiteral("Order :"));
    MakeGrid({90, 220, 90, 80, 70, 100, 100, 80},
             {"Item code", "Item name", "Model", "Quantity", "Unit", "Net sales", "Profit", "Profit %"});
    // The positions matter elsewhere: 5 is the net, 6 the profit and 7 the percentage in
    // OnGetDataComplete, and LoadOrders takes its names from 3, 5 and 6.
    SetMoneyCols(5, 7);
    SetFooterCols(5, 7);
    SetLandscape(false);
    SetHeaderHeight(3, 0);
    SetTotalCaption(4, 0);
}

void TSale_FrmRepItemTopSales::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3161;
    ADesignLang = loLatin;
}

void TSale_FrmRepItemTopSales::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadBranches();
    LoadOrders();
    // Named by the grid's captions, which come with the window's texts: refilled after them.
    RefillOnLangChange(CmbOrderType, [this] { LoadOrders(); });
    if (!MultiBranch) {
        // One branch: the ranking takes the branch's place.
        LblBranch->hide();
        // Hidden but still filled: BtnDisplayReportClick goes on reading the branch from this
        // combo.
        CmbBranches->hide();
        PanBranch->hide();
    }
    FCreated = true;
}

void TSale_FrmRepItemTopSales::LoadBranches()
{
    repfilt::FillUserBranches(CmbBranches);
    // The first branch is only a default. AdjustUserBranch comes after it, so that a user's own
    // branch has the last word.
    CmbBranches->setCurrentIndex(CmbBranches->count() > 0 ? 0 : -1);
    repfilt::AdjustUserBranch(CmbBranches);
}

void TSale_FrmRepItemTopSales::LoadOrders()
{
    // The rankings are named by the columns they rank by: quantity, net sales, profit.
    CmbOrderType->clear();
    for (int i = 0; i < 3; ++i) {
        // Entry 0 maps to column 3, entry 1 to column 5 and entry 2 to column 6; column 4, the
        // unit, is no ranking.
        const int col = i == 0 ? 3 : i + 4;
        CmbOrderType->addItem(col < Grid1->ColCount() ? Grid1->Columns()->Items(col)->Caption() : QString(), i);
    }
    CmbOrderType->setCurrentIndex(0);
}

void TSale_FrmRepItemTopSales::BtnDisplayReportClick()
{
    QString cond;
    if (!repfilt::AskItems(this, cond))
        return;
    SearchTmpSql = cond;
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    BId = repfilt::ComboId(CmbBranches);
    // The position in the list is the ranking's code, so the order of the entries in LoadOrders
    // must match what the query expects. With nothing selected the index is -1, and qMax makes
    // that 0, the ranking by quantity.
    OrderId = qMax(0, CmbOrderType->currentIndex());
    DisplayReport();
}

QString TSale_FrmRepItemTopSales::GetSql()
{
    // The count is read from its box when the query is built, whereas the other filters are the
    // values kept at the display click.
    return SalesEngine::GetRepItemsTopSalesSql(Fd, Td, BId, OrderId, EdtCount->value(), SearchTmpSql);
}

QString TSale_FrmRepItemTopSales::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    return ACol == 3 ? stockrep::qtyText(Value) : TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

void TSale_FrmRepItemTopSales::OnGetDataComplete()
{
    // The base class goes first, so that the percentage set below is not overwritten by its footer
    // texts.
    TRepGridWindow::OnGetDataComplete();
    // The last cell is the profit over the net of the totals, not a sum of the rows' ratios.
    const Money sale = ColTotal(5);
    // A net of 200 and a profit of 50 give 50 * 100 / 200 = 25. With a net of zero or below the
    // cell stays empty, which also rules out a division by zero.
    SetFooterText(3, sale > Money() ? MoneyFmtX(ColTotal(6).toDouble() * 100 / sale.toDouble()) : QString());
}

void TSale_FrmRepItemTopSales::Grid1DblClick() { ShowRowItemTrans(this); }

// Catches double clicks that reach the window itself rather than the grid's own handler, and
// treats them alike for the grid's current row. Accepting the event keeps it from going on to the
// parent widget.
void TSale_FrmRepItemTopSales::mouseDoubleClickEvent(QMouseEvent *e)
{
    ShowRowItemTrans(this);
    e->accept();
}

void TSale_FrmRepItemTopSales::AddHeaderFields(TVR_Section *Sec, double H)
{
    // The codes 11 and 10 are the ones HeaderText answers: the branch at the left, the period at
    // the right.
    textField(Sec, 11, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 10, 105, 0, 60, H, build::taBidiX, vrhfaRight);
}

QString TSale_FrmRepItemTopSales::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblBranch, CmbBranches);
    default: return {};
    }
}

void TSale_FrmRepItemTopSales::LangChanged()
{
    TRepGridWindow::LangChanged();
    if (FCreated) {
        // Only the branches are reloaded here; the rankings have their own refill, set up in
        // FormCreate through RefillOnLangChange.
        repfilt::ReloadKeepIndex(CmbBranches, [this] { LoadBranches(); });
    }
}

// ---- items not sold -------------------------------------------------------------------------

TSale_FrmRepItemsNoSales::TSale_FrmRepItemsNoSales(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanStore = AddFilterPanel("PanStore");
    CmbStores = AddLabelCombo(PanStore, LblStore, "LblStore", "CmbStores", 150);
    LblStore->setText(QStringLiteral("Store :"));
    MakeGrid({110, 280, 120}, {"Item code", "Item name", "Model"});
    SetLandscape(false);
}

void TSale_FrmRepItemsNoSales::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3087;
    ADesignLang = loLatin;
}

void TSale_FrmRepItemsNoSales::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadStores();
    // The default store is chosen here and not in LoadStores, so a reload after a language change
    // does not go back to the first one by itself. An empty list gets -1, no selection.
    CmbStores->setCurrentIndex(CmbStores->count() > 0 ? 0 : -1);
    FCreated = true;
}

void TSale_FrmRepItemsNoSales::LoadStores() { repfilt::FillUserStores(CmbStores, Lang()); }

void TSale_FrmRepItemsNoSales::BtnDisplayReportClick()
{
    StoreId = repfilt::ComboId(CmbStores);
    // The store is checked before the item search opens, so the user does not pick items for a
    // report that cannot run.
    if (ExitMsg(StoreId == 0,
                repfilt::GenText(QStringLiteral("SelectStore"), "Please select a store", "الرجاء اختيار المستودع")))
        return;
    QString cond;
    if (!repfilt::AskItems(this, cond))
        return;
    SearchTmpSql = cond;
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    DisplayReport();
}

QString TSale_FrmRepItemsNoSales::GetSql() { return SalesEngine::GetRepItemsNoSalesSql(Fd, Td, StoreId, SearchTmpSql); }

QString TSale_FrmRepItemsNoSales::HeaderText(int Code)
{
    // Code 10 is the store in this window; other codes, such as those of the header fields the
    // base class lays out, are left to it.
    if (Code == 10)
        return repfilt::LabelValue(LblStore, CmbStores);
    return TRepGridWindow::HeaderText(Code);
}

void TSale_FrmRepItemsNoSales::LangChanged()
{
    TRepGridWindow::LangChanged();
    if (FCreated)
        repfilt::ReloadKeepIndex(CmbStores, [this] { LoadStores(); });
}

void RegisterItemRankReports()
{
    RegisterReportWindow<TSale_FrmRepItemTopSales>(QStringLiteral("TSale_FrmRepItemTopSales"));
    RegisterReportWindow<TSale_FrmRepItemsNoSales>(QStringLiteral("TSale_FrmRepItemsNoSales"));
}
