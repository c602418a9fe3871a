/*
 * Provides two supplier reports on the common grid window. The first has neither period nor
 * filters, so it supplies little more than columns and a query. The second fills three combos in
 * FormCreate, copies their choices into BId, PayId and FlagId in ReadFilters, and builds its query
 * from these and the inherited period. Once the data is in, it rewrites the footers of the two
 * count columns, and for printing it answers the header's field codes with the filters' captions
 * and values.
 */
#include "reports/parties/FrmRepSuppLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "appcore/AppBaseHelper.h"
#include "controls/ComboValues.h"
#include "controls/DateEdit.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "trade/SalesRepSql.h"

using namespace report;

// ---- the suppliers' cards ------------------------------------------------------------------

TPurch_FrmRepSupps::TPurch_FrmRepSupps(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    // Every supplier, whatever the date: no period.
    for (QWidget *w : std::initializer_list<QWidget *>{ChkFrom, lblFrom, dpFromDate, ChkTo, LblTo, dpToDate})
        w->hide();
    // Nine widths for nine captions, paired by position: a new column needs an entry in both
    // lists.
    MakeGrid({70, 180, 100, 100, 150, 200, 130, 100, 100},
             {"Code", "Name", "Phone", "Fax", "Email", "Address", "Contact Person", "IdentityNo", "TaxFile"});
    // The engine's own page and table header: no filter lines to print.
    SetHeaderHeight(0, 0);
}

TPurch_FrmRepSupps::~TPurch_FrmRepSupps() = default;

void TPurch_FrmRepSupps::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 450;
    ADesignLang = loLatin;
}

QString TPurch_FrmRepSupps::GetSql() { return PurchEngine::GetRepSuppsSql(); }

// ---- the purchases per supplier --------------------------------------------------------------

TPurch_FrmRepSuppPurchs::TPurch_FrmRepSuppPurchs(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    LblBranch->setText(QStringLiteral("Branch :"));
    PanPayment = AddFilterPanel("PanPayment");
    CmbPayment = AddLabelCombo(PanPayment, LblPayment, "LblPayment", "CmbPayment", 140);
    LblPayment->setText(QStringLiteral("Payment :"));
    PanSelector = AddFilterPanel("PanSelector");
    CmbFlags = AddLabelCombo(PanSelector, Lbl_Flags, "Lbl_Flags", "CmbFlags", 140);
    Lbl_Flags->setText(QStringLiteral("Monitoring"));

    MakeGrid({70, 200, 80, 100, 80, 100, 100}, {"Code", "Supplier name", "Purchases", "Value", "Ret.", "Value", "Net"});
    // Columns 3, 5 and 6 are amounts. Columns 2 and 4 are counts, which is why the money range is
    // set in two calls that leave out column 4.
    SetMoneyCols(3, 3);
    SetMoneyCols(5, 6);
    // The footer range takes in the counts as well and must stay the same as the one in
    // IsColHaveTotal.
    SetFooterCols(2, 6);
    // Two filter lines and the column captions.
    SetHeaderHeight(3, 0);
}

TPurch_FrmRepSuppPurchs::~TPurch_FrmRepSuppPurchs() = default;

void TPurch_FrmRepSuppPurchs::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 463;
    ADesignLang = loLatin;
}

void TPurch_FrmRepSuppPurchs::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadBranches();
    LoadFlags();
    LoadPayments();
    CmbPayment->setCurrentIndex(0);
    // Outside manager mode the user's own (first) branch, not asked for.
    if (!MultiBranch) {
        // The panel is hidden but its combo still works: ReadFilters goes on reading it, so the
        // chosen branch still limits the query.
        PanBranch->hide();
        CmbBranches->setCurrentIndex(CmbBranches->count() > 0 ? 0 : -1);
    }
    // Set last, so that a change of language during creation does not reload combos that are still
    // being filled.
    FCreated = true;
}

void TPurch_FrmRepSuppPurchs::LoadBranches() { repfilt::FillUserBranches(CmbBranches, false); }

void TPurch_FrmRepSuppPurchs::LoadFlags() { repfilt::FillFlags(CmbFlags, Lang()); }

void TPurch_FrmRepSuppPurchs::LoadPayments() { repfilt::FillPayTypes(CmbPayment); }

void TPurch_FrmRepSuppPurchs::ReadFilters()
{
    BId = repfilt::ComboId(CmbBranches);
    // The position in the list is the value here, not the item's data, so the order in which
    // FillPayTypes adds its entries matters. With nothing chosen, -1 becomes 0.
    PayId = qMax(0, CmbPayment->currentIndex());
    // An empty text counts as no monitoring centre, whatever entry the combo still holds.
    FlagId = CmbFlags->currentText().isEmpty() ? 0 : repfilt::ComboId(CmbFlags);
}

QString TPurch_FrmRepSuppPurchs::GetSql() { return PurchEngine::GetRepSuppPurchsSql(Fd, Td, BId, PayId, FlagId); }

bool TPurch_FrmRepSuppPurchs::IsColHaveTotal(int ACol) { return ACol >= 2 && ACol <= 6; }

void TPurch_FrmRepSuppPurchs::OnGetDataComplete()
{
    // The base runs first, so the counts below are the last to be written. Footer cell 0 holds the
    // caption and the totals start at column 2, hence the shift by one: column 2 is in cell 1 and
    // column 4 in cell 3.
    TRepGridWindow::OnGetDataComplete();
    // The counts total as whole numbers (a fraction is cut off).
    for (int col : {2, 4})
        SetFooterText(col - 1, QString::number(ColTotal(col).raw() / Money::Scale));
}

void TPurch_FrmRepSuppPurchs::AddHeaderFields(TVR_Section *Sec, double H)
{
    // Two lines of two fields: 10 and 11 on the first, 12 and 13 one height H lower. The
    // right-hand fields start at 85 and end at 170.
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 85, 0, 85, H, build::taBidiX, vrhfaRight);
    textField(Sec, 12, 0, H, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 13, 85, H, 85, H, build::taBidiX, vrhfaRight);
}

QString TPurch_FrmRepSuppPurchs::HeaderText(int Code)
{
    // Code 11 has no case here and is left to the base, as is every other code.
    switch (Code) {
    case 10: return repfilt::LabelValue(LblBranch, CmbBranches);
    case 12: return repfilt::LabelValue(LblPayment, CmbPayment);
    case 13: return repfilt::LabelValue(Lbl_Flags, CmbFlags);
    default: return TRepGridWindow::HeaderText(Code);
    }
}

void TPurch_FrmRepSuppPurchs::LangChanged()
{
    if (FCreated) {
        // The Load methods are used again here, so an override of one of them also serves a change
        // of language.
        repfilt::ReloadKeepIndex(CmbBranches, [this] { LoadBranches(); });
        repfilt::ReloadKeepIndex(CmbPayment, [this] { LoadPayments(); });
        repfilt::ReloadKeepIndex(CmbFlags, [this] { LoadFlags(); });
    }
    TRepGridWindow::LangChanged();
}
