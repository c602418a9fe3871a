/*
 * Builds two sales totals windows on TRepGridWindow, with the payment type as a column of both.
 * Each constructor lays out the filter panels and the grid, FormCreate fills the lists,
 * ReadFilters copies the choices into BranchId and PayId, and GetSql passes these with the period
 * to SalesEngine. ReadFilters has to run before GetSql, which does not look at the combos. The
 * branches variant reuses the per-customer window and replaces its form id and its handling of the
 * branch list.
 */
#include "reports/sales/FrmRepSalesTotal.h"

#include <QComboBox>
#include <QLabel>

#include "foundation/DbObject.h"
#include "foundation/VarConvert.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// The payment column of the totals names the entry of the payment list: type 0 is "all".
QString totalsPayName(const QComboBox *Payments, const QVariant &Value)
{
    // A value that cannot be read as a number becomes -1 and gives an empty text, as does an index
    // past the end: in a list of 4 entries, 3 names the last and 4 names nothing.
    const int i = VarToInt(Value, -1);
    return i >= 0 && i < Payments->count() ? Payments->itemText(i) : QString();
}

} // namespace

// ---- per customer -----------------------------------------------------------------------

TSale_FrmRepSalesTotal::TSale_FrmRepSalesTotal(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    // AddLabelCombo also sets the label pointer it is given, so the setText calls below must come
    // after it.
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    PanPayment = AddFilterPanel("PanPayment");
    CmbPayment = AddLabelCombo(PanPayment, LblPayment, "LblPayment", "CmbPayment", 130);
    LblBranch->setText(QStringLiteral("Branch :"));
    LblPayment->setText(QStringLiteral("Payment :"));
    MakeGrid({90, 220, 100, 100, 100, 100, 110},
             {"Cust. Code", "Customer Name", "Payment", "Total", "Discounts", "Adds", "Net"});
    SetColKind(2, rkPayName);
    // Columns count from 0: 3 to 6 are Total, Discounts, Adds and Net. A column inserted before
    // them shifts these numbers and the 2 tested in GetGridColText.
    SetMoneyCols(3, 6);
    SetFooterCols(3, 6);
    SetLandscape(false);
    SetHeaderHeight(3, 0);
    SetTotalCaption(2, 0);
}

void TSale_FrmRepSalesTotal::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3054;
    ADesignLang = loLatin;
}

void TSale_FrmRepSalesTotal::FormCreate()
{
    TRepGridWindow::FormCreate();
    // The lists are filled here and not in the constructor, where a virtual call would not reach
    // the overrides of TSale_FrmRepSalesTotalB.
    LoadBranches();
    AdjustBranches();
    if (CmbPayment->count() == 0)
        LoadPayments();
    CmbPayment->setCurrentIndex(0);
    // Set last, so that LangChanged refills the lists only once they have been filled here.
    FCreated = true;
}

void TSale_FrmRepSalesTotal::LoadBranches() { repfilt::FillAllBranches(CmbBranches); }

void TSale_FrmRepSalesTotal::AdjustBranches() { repfilt::AdjustUserBranch(CmbBranches); }

void TSale_FrmRepSalesTotal::LoadPayments() { repfilt::FillPayTypes(CmbPayment); }

void TSale_FrmRepSalesTotal::ReadFilters()
{
    BranchId = repfilt::ComboId(CmbBranches);
    // The index itself is the payment type; no selection, -1, becomes 0, which stands for all
    // types.
    PayId = qMax(0, CmbPayment->currentIndex());
}

QString TSale_FrmRepSalesTotal::GetSql() { return SalesEngine::GetRepSalesTotalSql(Fd, Td, BranchId, PayId); }

QString TSale_FrmRepSalesTotal::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    return ACol == 2 ? totalsPayName(CmbPayment, Value) : TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

void TSale_FrmRepSalesTotal::AddHeaderFields(TVR_Section *Sec, double H) { AddPeriodFirstFields(Sec, H); }

QString TSale_FrmRepSalesTotal::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblBranch, CmbBranches);
    case 12: return repfilt::LabelValue(LblPayment, CmbPayment);
    default: return {};
    }
}

void TSale_FrmRepSalesTotal::LangChanged()
{
    if (FCreated) {
        // Filling and adjusting stay in one step, as in FormCreate, so a refilled list gets the
        // user's branch rule again.
        repfilt::ReloadKeepIndex(CmbBranches, [this] {
            LoadBranches();
            AdjustBranches();
        });
        repfilt::ReloadKeepIndex(CmbPayment, [this] { LoadPayments(); });
    }
    TRepGridWindow::LangChanged();
}

void TSale_FrmRepSalesTotalB::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    // The base call writes 3054, so the variant's id has to be set after it.
    TSale_FrmRepSalesTotal::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    AFormId = 3055;
}

void TSale_FrmRepSalesTotalB::LoadBranches()
{
    TSale_FrmRepSalesTotal::LoadBranches();
    // An empty list gets -1, no selection.
    CmbBranches->setCurrentIndex(CmbBranches->count() > 0 ? 0 : -1);
}

// Takes the place of the AdjustUserBranch call, so the choice stays open to the user.
void TSale_FrmRepSalesTotalB::AdjustBranches() { CmbBranches->setEnabled(true); }

// ---- per branch -------------------------------------------------------------------------

TSale_FrmRepSalesBranches::TSale_FrmRepSalesBranches(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanPayment = AddFilterPanel("PanPayment");
    CmbPayment = AddLabelCombo(PanPayment, LblPayment, "LblPayment", "CmbPayment", 130);
    LblPayment->setText(QStringLiteral("Payment :"));
    MakeGrid({90, 220, 100, 100, 100, 100, 110},
             {"Branch Code", "Branch Name", "Payment", "Total", "Discounts", "Adds", "Net"});
    SetColKind(2, rkPayName);
    SetMoneyCols(3, 6);
    SetFooterCols(3, 6);
    SetLandscape(false);
    SetHeaderHeight(2, 1, true);
    SetTotalCaption(1, 0.5);
}

void TSale_FrmRepSalesBranches::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3056;
    ADesignLang = loLatin;
}

void TSale_FrmRepSalesBranches::FormCreate()
{
    TRepGridWindow::FormCreate();
    if (CmbPayment->count() == 0)
        LoadPayments();
    CmbPayment->setCurrentIndex(0);
    FCreated = true;
}

void TSale_FrmRepSalesBranches::LoadPayments() { repfilt::FillPayTypes(CmbPayment); }

void TSale_FrmRepSalesBranches::ReadFilters() { PayId = qMax(0, CmbPayment->currentIndex()); }

QString TSale_FrmRepSalesBranches::GetSql() { return SalesEngine::GetRepSalesBranchesSql(Fd, Td, PayId); }

QString TSale_FrmRepSalesBranches::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    return ACol == 2 ? totalsPayName(CmbPayment, Value) : TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

void TSale_FrmRepSalesBranches::AddHeaderFields(TVR_Section *Sec, double H)
{
    // Code 11 is the payment type here, while in the per-customer window it is the branch; the
    // numbers must match the cases of HeaderText below.
    textField(Sec, 11, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 10, 85, 0, 85, H, build::taBidiX, vrhfaRight);
}

QString TSale_FrmRepSalesBranches::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblPayment, CmbPayment);
    default: return {};
    }
}

void TSale_FrmRepSalesBranches::LangChanged()
{
    if (FCreated)
        repfilt::ReloadKeepIndex(CmbPayment, [this] { LoadPayments(); });
    TRepGridWindow::LangChanged();
}
