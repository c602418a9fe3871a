/*
 * Shows and prints purchase transactions of a period, filtered by branch, store, payment, type and
 * flag. The constructor builds the filter panels and the grid, and FormCreate fills the combos.
 * ReadFilters copies their selections into members, which GetSql passes to PurchEngine with the
 * dates. AddHeaderFields places numbered fields in the printed heading, and HeaderText turns their
 * codes into the filter texts. After a language change the branch, payment and flag lists are
 * refilled by LangChanged, the type and store lists by the callbacks registered in FormCreate.
 */
#include "reports/sales/FrmRepPurchsTrans.h"

#include <QComboBox>
#include <QLabel>

#include "appcore/AppBaseHelper.h"
#include "controls/ComboValues.h"
#include "foundation/DbObject.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "trade/SalesRepSql.h"

using namespace report;

TPurch_FrmRepPurchsTrans::TPurch_FrmRepPurchsTrans(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    PanPayment = AddFilterPanel("PanPayment");
    CmbPayment = AddLabelCombo(PanPayment, LblPayment, "LblPayment", "CmbPayment", 130);
    CmbType = AddLabelCombo(PanPayment, LblType, "LblType", "CmbType", 130);
    PanSelector = AddFilterPanel("PanSelector", 1);
    CmbFlags = AddLabelCombo(PanSelector, Lbl_Flags, "Lbl_Flags", "CmbFlags", 130);
    Panel2 = AddFilterPanel("Panel2", 1);
    cmbStore = AddLabelCombo(Panel2, lblStore, "lblStore", "cmbStore", 150);
    LblBranch->setText(QStringLiteral("Branch :"));
    LblPayment->setText(QStringLiteral("Payment :"));
    LblType->setText(QStringLiteral("Type :"));
    Lbl_Flags->setText(QStringLiteral("Monitoring centre"));
    lblStore->setText(QStringLiteral("Store :"));

    // The column kinds, totals and negative marking below go by position: 6 to 14 are the amounts,
    // from "Total" to "Tot. Adds". A column inserted before them shifts all these numbers.
    MakeGrid({72, 92, 104, 62, 134, 62, 80, 66, 66, 80, 70, 80, 80, 80, 80},
             {"Code.", "Date", "Document Type", "Cust. Code", "Customer Name", "Payment", "Total", "Disc.", "Adds", "Net",
              "VAT", "Due", "Paid", "More Adds", "Tot. Adds"});
    SetColKind(1, rkDate);
    SetColKind(5, rkPayName);
    SetMoneyCols(6, 14);
    SetFooterCols(6, 14);
    SetNegativeRow(6, rrRedUnderlined, 6);
    SetHeaderHeight(3, 1);
}

void TPurch_FrmRepPurchsTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 452;
    ADesignLang = loLatin;
}

void TPurch_FrmRepPurchsTrans::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadBranches();
    AdjustBranches();
    // A payment list that already has entries is left as it is, so it is not filled twice.
    if (CmbPayment->count() == 0)
        LoadPayments();
    CmbPayment->setCurrentIndex(0);
    repfilt::FillPurchaseKinds(CmbType, Lang());
    RefillOnLangChange(CmbType, [this] { repfilt::FillPurchaseKinds(CmbType, Lang()); });
    if (!MultiBranch) {
        PanBranch->hide();
        // With a single branch the first entry replaces whatever AdjustBranches selected, since
        // ReadFilters still reads the hidden combo. An empty list gets -1.
        CmbBranches->setCurrentIndex(CmbBranches->count() > 0 ? 0 : -1);
    }
    repfilt::FillUserStores(cmbStore, Lang());
    RefillOnLangChange(cmbStore, [this] { repfilt::FillUserStores(cmbStore, Lang()); });
    // isHidden is true only for a combo that was itself hidden, not for one whose window is not
    // shown yet; a test with isVisible would skip the loading at this point.
    if (!CmbFlags->isHidden())
        LoadFlags();
    FCreated = true;
}

void TPurch_FrmRepPurchsTrans::LoadBranches() { repfilt::FillAllBranches(CmbBranches); }

void TPurch_FrmRepPurchsTrans::AdjustBranches() { repfilt::AdjustUserBranch(CmbBranches); }

void TPurch_FrmRepPurchsTrans::LoadPayments() { repfilt::FillPayTypes(CmbPayment); }

void TPurch_FrmRepPurchsTrans::LoadFlags() { repfilt::FillFlags(CmbFlags, Lang()); }

void TPurch_FrmRepPurchsTrans::ReadFilters()
{
    BranchId = repfilt::ComboId(CmbBranches);
    StoreId = repfilt::ComboId(cmbStore);
    FlagId = repfilt::ComboId(CmbFlags);
    // Payment and type are filtered by list position, not by item data, so the order of their
    // entries matters. An empty combo has index -1, which becomes 0.
    PayId = qMax(0, CmbPayment->currentIndex());
    TransTypeId = qMax(0, CmbType->currentIndex());
}

QString TPurch_FrmRepPurchsTrans::GetSql()
{
    return PurchEngine::GetRepPurchasesTransSql(Fd, Td, BranchId, StoreId, PayId, TransTypeId, FlagId);
}

void TPurch_FrmRepPurchsTrans::AddHeaderFields(TVR_Section *Sec, double H)
{
    // Codes 10 and 11 form the first line; 12, 13 and 14 share the second at left, centre and
    // right. Each code needs its text in HeaderText or in the base class, which serves 11 here.
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 85, 0, 85, H, build::taBidiX, vrhfaRight);
    textField(Sec, 12, 0, H, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 13, 85, H, 80, H, build::taCenter, vrhfaCenter);
    textField(Sec, 14, 165, H, 85, H, build::taBidiX, vrhfaRight);
}

QString TPurch_FrmRepPurchsTrans::HeaderText(int Code)
{
    switch (Code) {
    case 10: return repfilt::LabelValue(LblBranch, CmbBranches);
    case 12: return repfilt::LabelValue(Lbl_Flags, CmbFlags);
    case 13: return repfilt::LabelValue(LblPayment, CmbPayment);
    case 14: return repfilt::LabelValue(LblType, CmbType);
    default: return TRepGridWindow::HeaderText(Code);
    }
}

void TPurch_FrmRepPurchsTrans::LangChanged()
{
    // Before FormCreate has finished there are no filled lists to translate, so only the base
    // handler runs.
    if (FCreated) {
        PayList = repfilt::PayTypeNames();
        repfilt::ReloadKeepIndex(CmbBranches, [this] {
            LoadBranches();
            AdjustBranches();
        });
        repfilt::ReloadKeepIndex(CmbPayment, [this] { LoadPayments(); });
        if (!CmbFlags->isHidden())
            repfilt::ReloadKeepIndex(CmbFlags, [this] { LoadFlags(); });
    }
    TRepGridWindow::LangChanged();
}
