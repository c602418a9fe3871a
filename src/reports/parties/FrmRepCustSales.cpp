/*
 * Defines reports on customers: the invoices of one customer, the sales totals per customer with a
 * variant that can cover all branches, and the list of customer cards. Each constructor lays out
 * filters and columns, FormCreate fills the lists, ReadFilters copies the choices into fields, and
 * GetSql hands those fields to SalesEngine. The column numbers used for kinds, totals and footer
 * must match the order of the fields in the statement. On a language change the lists are filled
 * again with the choice kept, but only once FCreated is set.
 */
#include "reports/parties/FrmRepCustSales.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "appcore/AppBaseHelper.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "trade/Customer.h"
#include "trade/SalePurchDoc.h"
#include "trade/SalesRepSql.h"

using namespace report;

// ---- one customer's invoices ------------------------------------------------------------------

TSale_FrmRepCustSalesTrans::TSale_FrmRepCustSalesTrans(QWidget *AOwner) : TCustRepWindow(AOwner)
{
    PanPayment = AddFilterPanel("PanPayment");
    CmbPayment = AddLabelCombo(PanPayment, LblPayment, "LblPayment", "CmbPayment", 130);
    CmbInvType = AddLabelCombo(PanPayment, LblInvType, "LblInvType", "CmbInvType", 110);
    PanSelector = AddFilterPanel("PanSelector");
    CmbFlags = AddLabelCombo(PanSelector, Lbl_Flags, "Lbl_Flags", "CmbFlags", 130);
    LblPayment->setText(QStringLiteral("Payment :"));
    LblInvType->setText(QStringLiteral("Type :"));
    Lbl_Flags->setText(QStringLiteral("Monitoring centre"));

    MakeGrid({72, 92, 110, 80, 80, 66, 66, 80, 70, 80, 80, 74, 70, 66},
             {"Code.", "Date", "Document Type", "Payment", "Total", "Disc.", "Adds", "Net", "Vat", "Req", "Paid", "Cahs",
              "Cards", "Other"});
    SetColKind(1, rkDate);
    SetColKind(3, rkPayName);
    // Columns 4 to 13 are the ten amounts from Total to Other. The same limits return in
    // SetFooterCols and, as codes 5004 to 5013, in RepReadTextField, so a moved column means
    // changing all three.
    SetMoneyCols(4, 13);
    SetFooterCols(4, 13);
    // Additions below zero mark the row: red, its amounts underlined.
    SetNegativeRow(6, rrRedUnderlined, 6);
    SetHeaderHeight(3, 1);
}

TSale_FrmRepCustSalesTrans::~TSale_FrmRepCustSalesTrans() = default;

void TSale_FrmRepCustSalesTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3163;
    ADesignLang = loLatin;
}

void TSale_FrmRepCustSalesTrans::FormCreate()
{
    TCustRepWindow::FormCreate();
    // The branch is the program's: every branch with several, else the user's.
    PanCondBranch->hide();
    if (CmbPayment->count() == 0)
        loadPayments();
    CmbPayment->setCurrentIndex(0);
    repfilt::FillSalesKinds(CmbInvType);
    // This list is refilled through its own registration, which is why LangChanged does not reload
    // it.
    RefillOnLangChange(CmbInvType, [this] { repfilt::FillSalesKinds(CmbInvType); });
    loadFlags();
}

void TSale_FrmRepCustSalesTrans::loadPayments() { repfilt::FillPayTypes(CmbPayment); }

void TSale_FrmRepCustSalesTrans::loadFlags() { repfilt::FillFlags(CmbFlags, Lang()); }

// Names TRepGridWindow directly, so whatever TCustRepWindow does on this click is passed over.
void TSale_FrmRepCustSalesTrans::BtnDisplayReportClick() { TRepGridWindow::BtnDisplayReportClick(); }

// A list with nothing selected has index -1, which becomes 0, the entry for all. Because the index
// itself is the filter value, the order of the entries in these two lists must not change.
void TSale_FrmRepCustSalesTrans::ReadFilters()
{
    FlagId = repfilt::ComboId(CmbFlags);
    // Indexes: payment type n is the entry at index n, kind n the entry at n.
    PayId = qMax(0, CmbPayment->currentIndex());
    TransTypeId = qMax(0, CmbInvType->currentIndex());
}

// Branch 0 stands for every branch. With MultiBranch set, or without AppBaseHelper, it is 0;
// otherwise a user bound to branch 5 gets 5 and a user bound to none gets 0.
QString TSale_FrmRepCustSalesTrans::GetSql()
{
    const int branch = MultiBranch || !AppBaseHelper ? 0 : qMax(0, int(AppBaseHelper->WorkUser().UserBranch));
    return SalesEngine::GetRepCustSalesTransSql(Fd, Td, branch, CustId, PayId, TransTypeId, FlagId);
}

QString TSale_FrmRepCustSalesTrans::HeaderText(int Code)
{
    switch (Code) {
    case 10: return EdtCustCode->text() + QStringLiteral(" ") + CmbCustName->currentText();
    case 11: return GetDateInfo(Fd, Td);
    // Only filters above 0 are named, so a report without filters has an empty second line.
    case 12:
        return repfilt::FilterLine({{FlagId > 0, CmbFlags}, {PayId > 0, CmbPayment}, {TransTypeId > 0, CmbInvType}});
    default: return {};
    }
}

// The upper limit of 6000 matters: codes from 5100 on are not treated as totals by TRepGridWindow
// and would go on to its base.
QString TSale_FrmRepCustSalesTrans::RepReadTextField(int FieldCode)
{
    // The totals of the amount columns; the other footer numbers print nothing.
    if (FieldCode >= 5000 && FieldCode <= 6000)
        return FieldCode >= 5004 && FieldCode <= 5013 ? TRepGridWindow::RepReadTextField(FieldCode) : QString();
    return TCustRepWindow::RepReadTextField(FieldCode);
}

void TSale_FrmRepCustSalesTrans::LangChanged()
{
    if (FCreated) {
        // The Payment column takes its names from PayList, so without this reading it would keep
        // the names of the old language.
        PayList = repfilt::PayTypeNames();
        repfilt::ReloadKeepIndex(CmbPayment, [this] { loadPayments(); });
        if (!CmbFlags->isHidden())
            repfilt::ReloadKeepIndex(CmbFlags, [this] { loadFlags(); });
    }
    TCustRepWindow::LangChanged();
}

// ---- the sales per customer -------------------------------------------------------------------

TSale_FrmRepCustSales::TSale_FrmRepCustSales(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    LblBranch->setText(QStringLiteral("Branch :"));
    PanPayment = AddFilterPanel("PanPayment");
    CmbPayment = AddLabelCombo(PanPayment, LblPayment, "LblPayment", "CmbPayment", 140);
    LblPayment->setText(QStringLiteral("Payment :"));

    MakeGrid({70, 200, 70, 100, 70, 100, 100}, {"Code", "Customer name", "Sales", "Value", "Ret.", "Value", "Net"});
    // Columns 2 and 4 are counts, not amounts, so they are left out here although the footer
    // covers them. OnGetDataComplete and IsColHaveTotal make up for that.
    SetMoneyCols(3, 3);
    SetMoneyCols(5, 6);
    SetFooterCols(2, 6);
    SetHeaderHeight(3, 0);
}

TSale_FrmRepCustSales::~TSale_FrmRepCustSales() = default;

void TSale_FrmRepCustSales::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3063;
    ADesignLang = loLatin;
}

void TSale_FrmRepCustSales::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadBranches();
    repfilt::FillPayTypes(CmbPayment);
    // Set last, so that a language change before this point does not refill lists that have not
    // been filled yet.
    FCreated = true;
}

// Virtual, so FormCreate and LangChanged fill the list by the rule of the derived window. The list
// of all branches is cut down first and the choice made after, so index 0 is a branch the user may
// see.
void TSale_FrmRepCustSales::LoadBranches()
{
    // One branch at a time: the first is chosen.
    repfilt::FillAllBranches(CmbBranches);
    repfilt::AdjustUserBranch(CmbBranches);
    if (CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
}

void TSale_FrmRepCustSales::ReadFilters()
{
    BId = repfilt::ComboId(CmbBranches);
    PayId = qMax(0, CmbPayment->currentIndex());
}

QString TSale_FrmRepCustSales::GetSql() { return SalesEngine::GetRepCustSalesSql(Fd, Td, BId, PayId); }

// The base knows only the columns marked by SetMoneyCols; the counts in columns 2 and 4 have
// totals as well.
bool TSale_FrmRepCustSales::IsColHaveTotal(int ACol) { return ACol >= 2 && ACol <= 6; }

// The base must run first, as it rebuilds every footer cell as an amount. The footer starts at
// column 2, so column 2 is cell 1 and column 4 is cell 3. Counts of 2, 3 and 1 sum to 6 times
// Money::Scale in raw units, and the division gives "6".
void TSale_FrmRepCustSales::OnGetDataComplete()
{
    TRepGridWindow::OnGetDataComplete();
    // The counts total as whole numbers.
    for (int col : {2, 4})
        SetFooterText(col - 1, QString::number(ColTotal(col).raw() / Money::Scale));
}

// Opens the customer's statement for the period of the last display, instead of a document. The id
// is read from the last field of the row, the code and name from the first two. Nothing happens on
// a heading row, for an id of 0 or while no statement function is set.
void TSale_FrmRepCustSales::Grid1DblClick()
{
    TAbstractRecordSet *d = GetData();
    const qint64 row = Grid1->CurrentRow() - Grid1->FixedRows();
    if (!d || d->FieldsCount() < 3 || row < 0 || row >= d->RowCount())
        return;
    const quint32 id = VarToCustId(d->GetValue(row, d->FieldsCount() - 1));
    if (id != 0 && FuncShowCustStatment)
        FuncShowCustStatment(id, d->GetValue(row, 0).toString(), d->GetValue(row, 1).toString(), Fd, Td);
}

void TSale_FrmRepCustSales::AddHeaderFields(TVR_Section *Sec, double H) { AddPeriodFirstFields(Sec, H); }

// Follows the layout of AddPeriodFirstFields, where field 10 is the period and 11 the text at the
// left.
QString TSale_FrmRepCustSales::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblBranch, CmbBranches);
    case 12: return repfilt::LabelValue(LblPayment, CmbPayment);
    default: return {};
    }
}

void TSale_FrmRepCustSales::LangChanged()
{
    if (FCreated) {
        // LoadBranches selects the first entry, but ReloadKeepIndex then restores the branch
        // chosen before the change.
        repfilt::ReloadKeepIndex(CmbBranches, [this] { LoadBranches(); });
        repfilt::ReloadKeepIndex(CmbPayment, [this] { repfilt::FillPayTypes(CmbPayment); });
    }
    TRepGridWindow::LangChanged();
}

// Module and design language are those of the parent window; only the form id differs.
void TSale_FrmRepCustSalesB::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    TSale_FrmRepCustSales::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    AFormId = 3064;
}

void TSale_FrmRepCustSalesB::LoadBranches()
{
    repfilt::FillAllBranches(CmbBranches);
    // The entry carries id 0, which ReadFilters passes on as BId for all branches.
    CmbBranches->insertItem(0, repfilt::GenText(QStringLiteral("BranchAll"), "All branches", "كل الفروع"), 0);
    CmbBranches->setCurrentIndex(0);
    CmbBranches->setEnabled(true);
    // Comes last, after the entry for all branches is in, so that a user bound to a branch is left
    // with that branch alone.
    repfilt::AdjustUserBranch(CmbBranches);
}

// ---- the customers' cards ---------------------------------------------------------------------

TSale_FrmRepCusts::TSale_FrmRepCusts(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    // The cards as they are now: no period.
    for (QWidget *w : std::initializer_list<QWidget *>{ChkFrom, lblFrom, dpFromDate, ChkTo, LblTo, dpToDate})
        w->hide();
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    LblBranch->setText(QStringLiteral("Branch :"));
    // No kinds or footer are set, so all nine columns show as plain text and no total is printed.
    MakeGrid({80, 180, 100, 100, 150, 200, 130, 100, 100},
             {"Customer Code", "Customer Name", "Phone", "Fax", "Email", "Address", "Contact Person", "IdentityNo",
              "TaxFile"});
    // The branch line over the table.
    SetHeaderHeight(2, 1);
}

TSale_FrmRepCusts::~TSale_FrmRepCusts() = default;

void TSale_FrmRepCusts::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3050;
    ADesignLang = loLatin;
}

void TSale_FrmRepCusts::FormCreate()
{
    TRepGridWindow::FormCreate();
    loadBranches();
    FCreated = true;
}

void TSale_FrmRepCusts::loadBranches()
{
    // A user bound to a branch gets it alone (chosen); any other user every branch, none
    // chosen meaning all of them.
    repfilt::FillUserBranches(CmbBranches, false);
    // This also chooses the branch when only one exists, whoever the user is.
    if (CmbBranches->count() == 1)
        CmbBranches->setCurrentIndex(0);
}

void TSale_FrmRepCusts::ReadFilters() { BranchId = repfilt::ComboId(CmbBranches); }

QString TSale_FrmRepCusts::GetSql() { return SalesEngine::GetRepCustsSql(BranchId); }

// With no branch chosen the header line stays empty instead of printing a caption without a value.
QString TSale_FrmRepCusts::HeaderText(int Code)
{
    return Code == 10 && CmbBranches->currentIndex() >= 0 ? repfilt::LabelValue(LblBranch, CmbBranches) : QString();
}

void TSale_FrmRepCusts::LangChanged()
{
    if (FCreated)
        repfilt::ReloadKeepIndex(CmbBranches, [this] { loadBranches(); });
    TRepGridWindow::LangChanged();
}
