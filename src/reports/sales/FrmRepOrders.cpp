/*
 * Lists quotations, purchase orders and deleted sales documents by period, branch and further
 * filters. The purchase order window derives from the quotation window and replaces its party
 * search and statement. In both, the search callbacks keep CustId up to date as a party is chosen
 * or not found, while ReadFilters takes branch and flag from their lists; GetSql then works from
 * these fields. The deleted documents window reads its filters in its own display handler, which
 * stops when the branch or the salesman is 0.
 */
#include "reports/sales/FrmRepOrders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/BaseSearch.h"
#include "controls/ComboValues.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/VarConvert.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "trade/PartySearch.h"
#include "trade/SalesRepSql.h"
#include "appcore/masterdata/MasterTexts.h"

using namespace report;

// ---- quotations -------------------------------------------------------------------------

TSale_FrmRepSaleOrders::TSale_FrmRepSaleOrders(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    PanSelector = AddFilterPanel("PanSelector");
    CmbFlags = AddLabelCombo(PanSelector, Lbl_Flags, "Lbl_Flags", "CmbFlags", 130);
    PanCondCust = AddFilterPanel("PanCondCust", 1);
    repfilt::AddPartyControls(PanCondCust, LblCustName, "LblCustName", QStringLiteral("Customer:"), EdtCustCode,
                              CmbCustName, BtnFindCust);
    LblBranch->setText(QStringLiteral("Branch :"));
    Lbl_Flags->setText(QStringLiteral("Monitoring centre"));

    MakeGrid({80, 80, 200, 130, 120, 110, 100, 90, 100},
             {"Code", "Date", "Customer", "Salesman", "Branch", "Monitoring centre", "Net", "VAT", "Total"});
    SetColKind(1, rkDate);
    // Columns 6 to 8 are Net, VAT and Total; the same range is given to the footer, so both calls
    // must follow if a column is inserted before them.
    SetMoneyCols(6, 8);
    SetFooterCols(6, 8);
    SetLandscape(false);
    SetHeaderHeight(3, 0);
    SetTotalCaption(2, 0);
}

// Defaulted here and not in the header, where TOwnerSearchGUI is only declared: the unique_ptr
// needs the complete type to delete it.
TSale_FrmRepSaleOrders::~TSale_FrmRepSaleOrders() = default;

void TSale_FrmRepSaleOrders::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3154;
    ADesignLang = loLatin;
}

void TSale_FrmRepSaleOrders::FormCreate()
{
    TRepGridWindow::FormCreate();
    // A virtual call, made here and not in the constructor, where the quotation window's own
    // version would run even for a purchase order window.
    CreateCustSearchGui();
    LoadBranches();
    CustId = 0;
    repfilt::FillFlags(CmbFlags, Lang());
    // Set last, so that LangChanged does not reload the branch list before it has been filled
    // here.
    FCreated = true;
}

void TSale_FrmRepSaleOrders::CreateCustSearchGui()
{
    // A negative branch is raised to 0 before the cast; -1 would otherwise become 4294967295 as a
    // quint32.
    const quint32 branch = AppBaseHelper ? quint32(qMax(0, int(AppBaseHelper->WorkUser().UserBranch))) : 0;
    FCustGui = TOwnerSearchGUI::Make<TCustomerSearchGUI>(this, branch);
    FCustGui->SetWorkData(CmbCustName, EdtCustCode, BtnFindCust, [this](TBaseSearchResult *Item, bool &Accept) {
        // An empty result is refused and leaves the current customer as it is; clearing the filter
        // is left to CodeNotFound.
        Accept = Item != nullptr;
        if (Item)
            SelectCustCallBack(Item->Id(), Item->Code(), Item->GetAL(Lang()));
    });
    FCustGui->OnNotFound = [this](TBaseSearchGUI *) { CodeNotFound(); };
}

void TSale_FrmRepSaleOrders::SelectCustCallBack(qint64 Id, const QString &Code, const QString &Name)
{
    CustId = Id;
    EdtCustCode->setText(Code);
    CmbCustName->setEditText(Name);
}

void TSale_FrmRepSaleOrders::CodeNotFound()
{
    // The typed code is quoted in the message and stays in its box, while the name and the id are
    // cleared. With CustId at 0 the next report is no longer limited to one party.
    MsgError(masterdata::BiText(QStringLiteral("Not found : "), QStringLiteral("غير موجود : ")) + EdtCustCode->text());
    CmbCustName->setEditText(QString());
    CustId = 0;
    Grid1->InvalidateGrid();
}

void TSale_FrmRepSaleOrders::LoadBranches()
{
    repfilt::FillUserBranches(CmbBranches, false);
    // A user bound to a branch reports on that branch: with nothing chosen the report would
    // span every branch.
    const int user = AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
    if (user > 0)
        SetComboValue(CmbBranches, user);
}

void TSale_FrmRepSaleOrders::ReadFilters()
{
    // CustId is not read here because the search callbacks have already set it.
    BranchId = repfilt::ComboId(CmbBranches);
    FlagId = repfilt::ComboId(CmbFlags);
}

QString TSale_FrmRepSaleOrders::GetSql()
{
    return SalesEngine::GetRepSaleOrdersSql(Fd, Td, BranchId, FlagId, CustId);
}

void TSale_FrmRepSaleOrders::AddHeaderFields(TVR_Section *Sec, double H) { AddPeriodFirstFields(Sec, H); }

QString TSale_FrmRepSaleOrders::HeaderText(int Code)
{
    // Answers the period and the branch; any other code gives an empty text without asking the
    // base class.
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblBranch, CmbBranches);
    default: return {};
    }
}

void TSale_FrmRepSaleOrders::LangChanged()
{
    if (FCreated)
        repfilt::ReloadKeepIndex(CmbBranches, [this] { LoadBranches(); });
    TRepGridWindow::LangChanged();
}

// ---- purchase orders --------------------------------------------------------------------

TPurch_FrmRepPurchaseOrders::TPurch_FrmRepPurchaseOrders(QWidget *AOwner) : TSale_FrmRepSaleOrders(AOwner)
{
    LblCustName->setText(QStringLiteral("Supplier"));
}

void TPurch_FrmRepPurchaseOrders::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 440;
    ADesignLang = loLatin;
}

void TPurch_FrmRepPurchaseOrders::CreateCustSearchGui()
{
    // Passes 0 as the branch where the customer search passes the user's own. The callbacks are
    // the inherited ones, so the supplier's id is kept in CustId too.
    FCustGui = TOwnerSearchGUI::Make<TSupplierSearchGUI>(this, 0);
    FCustGui->SetWorkData(CmbCustName, EdtCustCode, BtnFindCust, [this](TBaseSearchResult *Item, bool &Accept) {
        Accept = Item != nullptr;
        if (Item)
            SelectCustCallBack(Item->Id(), Item->Code(), Item->GetAL(Lang()));
    });
    FCustGui->OnNotFound = [this](TBaseSearchGUI *) { CodeNotFound(); };
}

QString TPurch_FrmRepPurchaseOrders::GetSql()
{
    return PurchEngine::GetRepPurchaseOrdersSql(Fd, Td, BranchId, FlagId, CustId);
}

QVariantList TPurch_FrmRepPurchaseOrders::DocOpenParams() const
{
    TAbstractRecordSet *d = GetData();
    // The grid counts its fixed rows and the record set does not: with one fixed row, grid row 1
    // is record 0. A current row inside the fixed rows gives a negative number and is refused
    // below.
    const int row = Grid1->CurrentRow() - Grid1->FixedRows();
    if (!d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 3)
        return {};
    // The value is found by counting from the end, so it is the third field from last: index 9 of
    // 12. Fields added at the end of the statement would shift it.
    return {QStringLiteral("S"), VarToInt(d->GetValue(row, d->FieldsCount() - 3), 0)};
}

// ---- deleted documents ------------------------------------------------------------------

TSale_FrmRepDelDocs::TSale_FrmRepDelDocs(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    Panel1 = AddFilterPanel("Panel1");
    CmbMen = AddLabelCombo(Panel1, Label1, "Label1", "CmbMen", 160);
    LblBranch->setText(QStringLiteral("Branch :"));
    Label1->setText(QStringLiteral("Salesman"));
    MakeGrid({90, 90, 160, 110, 220}, {"Date", "Code", "Type", "Value", "Customer"});
    SetColKind(0, rkDate);
    SetColKind(3, rkMoney);
    SetLandscape(false);
    SetHeaderHeight(0, 0);
    // The activated signal is sent for a choice by the user and not when code sets the index, so
    // FormCreate has to load the salesmen itself.
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this] { CmbBranchesClick(); });
}

void TSale_FrmRepDelDocs::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3093;
    ADesignLang = loLatin;
}

void TSale_FrmRepDelDocs::FormCreate()
{
    TRepGridWindow::FormCreate();
    repfilt::FillAllBranches(CmbBranches);
    // The order matters: the branch is selected in the filled list, then read into BranchId, and
    // only then can LoadBranchMen fill the salesmen of that branch.
    AdjustBranches();
    BranchId = repfilt::ComboId(CmbBranches);
    LoadBranchMen();
    RefillOnLangChange(CmbBranches, [this] { repfilt::FillAllBranches(CmbBranches); });
    // The lambda reads BranchId when it runs, so a refill follows the branch held at that moment.
    RefillOnLangChange(CmbMen, [this] { repfilt::FillMen(CmbMen, BranchId, repfilt::MenAll); });
}

void TSale_FrmRepDelDocs::AdjustBranches()
{
    const int user = AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
    // A user of branch 4 gets 4; a user without a branch gets the value -1. The list is then
    // disabled in both cases, so the choice stays as set here.
    SetComboValue(CmbBranches, user > 0 ? user : -1);
    CmbBranches->setEnabled(false);
}

void TSale_FrmRepDelDocs::LoadBranchMen()
{
    // The old salesman is dropped because he may not belong to the new branch.
    ManId = 0;
    repfilt::FillMen(CmbMen, BranchId, repfilt::MenAll);
}

void TSale_FrmRepDelDocs::CmbBranchesClick()
{
    BranchId = repfilt::ComboId(CmbBranches);
    LoadBranchMen();
}

void TSale_FrmRepDelDocs::BtnDisplayReportClick()
{
    BranchId = repfilt::ComboId(CmbBranches);
    // An empty salesman list gives 2 and not 0, so the test below does not stop the display; a
    // filled list with nothing chosen can still stop it.
    ManId = CmbMen->count() == 0 ? 2 : repfilt::ComboId(CmbMen);
    if (BranchId == 0 || ManId == 0)
        return;
    // Reached only when both filters are set, so a refused display leaves the earlier Fd and Td
    // unchanged.
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    DisplayReport();
}

QString TSale_FrmRepDelDocs::GetSql() { return SalesEngine::GetRepDeletedDocsSql(Fd, Td, BranchId, ManId); }

QVariantList TSale_FrmRepDelDocs::DocOpenParams() const
{
    TAbstractRecordSet *d = GetData();
    const int row = Grid1->CurrentRow() - Grid1->FixedRows();
    // Fewer than three fields must be refused, since with two the index below would be -1.
    if (!d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 3)
        return {};
    return {QStringLiteral("S"), VarToInt(d->GetValue(row, d->FieldsCount() - 3), 0)};
}
