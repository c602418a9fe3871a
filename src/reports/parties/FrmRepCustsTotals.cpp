/*
 * Shows one line per customer or supplier with the balance before a period, the movement within it
 * and the balance at its end, each as debit and credit. A base window builds the filters, the grid
 * and the printed header, and two further windows reuse it for a sales region and for suppliers by
 * overriding list loading, the query and a few texts. FormCreate fills the lists; a display then
 * runs GetSql, which copies the filters into cType, BId and ManId and asks the engine for the SQL.
 * A double click on a row opens the statement of that party for the same period.
 */
#include "reports/parties/FrmRepCustsTotals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>

#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/parties/PartyRepParts.h"
#include "trade/Customer.h"
#include "trade/PurchaseDoc.h"
#include "trade/SalePurchDoc.h"
#include "trade/SalesEngine.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// The party, the balance before the period, the movement and the balance at its end.
const partyrep::TColGroups TotGroups = {{0, 1}, {2, 3}, {4, 5}, {6, 7}};

// Each entry keeps its list value as item data, so the query can work with ids while the user sees
// names.
void addListEntries(QComboBox *Combo, const TSimpleStringList &List)
{
    for (int i = 0; i < List.Count(); ++i)
        Combo->addItem(List.Strings(i), List.GetData(i));
}

} // namespace

// Builds the controls but leaves the lists empty: they are loaded through virtual methods, which
// would not reach the overrides of a derived window from here.
TSale_FrmRepCustsTransTot::TSale_FrmRepCustsTransTot(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    setMinimumWidth(720);
    PanFltrBranch = AddFilterPanel("PanFltrBranch");
    CmbBranches = AddLabelCombo(PanFltrBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    LblBranch->setText(QStringLiteral("Branch :"));
    PanFltrType = AddFilterPanel("PanFltrType");
    CmbTypes = AddLabelCombo(PanFltrType, LblTypes, "LblTypes", "CmbTypes", 150);
    LblTypes->setText(QStringLiteral("Type :"));
    PanFltrSalesman = AddFilterPanel("PanFltrSalesman");
    CmbSalesman = AddLabelCombo(PanFltrSalesman, LblSalesman, "LblSalesman", "CmbSalesman", 150);
    LblSalesman->setText(QStringLiteral("Salesman :"));
    PanFltrZeroFund = AddFilterPanel("PanFltrZeroFund", 1);
    ChkNoZero = new QCheckBox(QStringLiteral("Hide zero balances"), PanFltrZeroFund);
    ChkNoZero->setObjectName(QStringLiteral("ChkNoZero"));
    PanFltrZeroFund->layout()->addWidget(ChkNoZero);
    chkNoCashCust = new QCheckBox(QStringLiteral("Hide the cash customer"), PanFltrZeroFund);
    chkNoCashCust->setObjectName(QStringLiteral("chkNoCashCust"));
    chkNoCashCust->setChecked(true);
    PanFltrZeroFund->layout()->addWidget(chkNoCashCust);

    // Three pairs of columns carry the same Debit and Credit captions; the group header above
    // tells them apart. The column order must match TotGroups, where for example columns 4 and 5
    // are the movement.
    MakeGrid({70, 200, 90, 90, 90, 90, 90, 90},
             {"Code", "Customer name", "Debit", "Credit", "Debit", "Credit", "Debit", "Credit"});
    SetMoneyCols(2, 7);
    SetFooterCols(2, 7);
    // The captions are asked for through a callback, so a later request gets the current language
    // and, in the supplier window, its own first caption.
    HeaderGrid = partyrep::AddGroupHeader(PanBack, Grid1, 4, [this](int Group) { return GroupCaption(Group); });
    // Three filter lines, the group captions and the column captions.
    SetHeaderHeight(5, 1);
    connect(CmbBranches, &QComboBox::currentIndexChanged, this, [this] { CmbBranchesClick(); });
}

TSale_FrmRepCustsTransTot::~TSale_FrmRepCustsTransTot() = default;

void TSale_FrmRepCustsTransTot::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3068;
    ADesignLang = loLatin;
}

// Either condition is enough to offer the branch filter. When neither holds, the panel is hidden
// and the query gets branch 0.
bool TSale_FrmRepCustsTransTot::BranchInUse() { return MultiBranch || UseFreeBranchCustomer(); }

void TSale_FrmRepCustsTransTot::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadBranches();
    LoadTypes();
    // Qt selects the first item added to an empty combo, and inserting "All" above it moves that
    // selection to index 1, so index 0 is set explicitly. An empty list ends at -1, which blocks
    // the display.
    CmbTypes->setCurrentIndex(CmbTypes->count() > 0 ? 0 : -1);
    // A user who sees one branch's customers only is not asked for the branch.
    if (!BranchInUse())
        PanFltrBranch->hide();
    // Set last, so that a language change arriving earlier does not reload lists that are not
    // filled yet.
    FCreated = true;
}

void TSale_FrmRepCustsTransTot::LoadBranches()
{
    repfilt::FillUserBranches(CmbBranches, UseFreeBranchCustomer());
    CmbBranches->setCurrentIndex(CmbBranches->count() > 0 ? 0 : -1);
    // Called directly as well, because setting an index that is already current sends no change
    // signal and the salesmen would stay unloaded.
    CmbBranchesClick();
}

void TSale_FrmRepCustsTransTot::CmbBranchesClick()
{
    if (!CmbSalesman)
        return;
    CmbSalesman->clear();
    TSimpleStringList l;
    SalesEngine::LoadList_RepSalesMen(l, repfilt::ComboId(CmbBranches));
    addListEntries(CmbSalesman, l);
    CmbSalesman->setCurrentIndex(CmbSalesman->count() > 0 ? 0 : -1);
}

void TSale_FrmRepCustsTransTot::LoadTypes()
{
    CmbTypes->clear();
    TSimpleStringList l;
    SalesEngine::LoadList_CustTypes(l);
    addListEntries(CmbTypes, l);
    CmbTypes->insertItem(0, repfilt::GenText(QStringLiteral("All"), "All", "الكل"), 0);
}

void TSale_FrmRepCustsTransTot::BtnDisplayReportClick()
{
    // Nothing is shown until a type (or region) is chosen.
    if (CmbTypes->currentIndex() < 0)
        return;
    TRepGridWindow::BtnDisplayReportClick();
}

// The chosen ids stay in members after the call, where other methods can read them.
QString TSale_FrmRepCustsTransTot::GetSql()
{
    cType = repfilt::ComboId(CmbTypes);
    // The hidden list may still have an entry selected, so it is ignored when branches are not in
    // use.
    BId = BranchInUse() ? repfilt::ComboId(CmbBranches) : 0;
    ManId = repfilt::ComboId(CmbSalesman);
    return SalesEngine::GetRepCustsTransTotSql(Fd, Td, BId, cType, ManId, chkNoCashCust->isChecked(),
                                              ChkNoZero->isChecked());
}

QString TSale_FrmRepCustsTransTot::GroupCaption(int Group) const
{
    switch (Group) {
    case 0: return repfilt::GenText(QStringLiteral("CustTotCustomer"), "Customer", "العميل");
    case 1: return repfilt::GenText(QStringLiteral("CustTotPrev"), "Previous balance", "الرصيد السابق");
    case 2: return repfilt::GenText(QStringLiteral("CustTotTrans"), "Transaction", "الحركة");
    case 3: return repfilt::GenText(QStringLiteral("CustTotFund"), "Balance", "الرصيد");
    default: return {};
    }
}

void TSale_FrmRepCustsTransTot::RepGridColsChanged()
{
    TRepGridWindow::RepGridColsChanged();
    partyrep::FitGroupHeader(this, HeaderGrid, TotGroups);
}

void TSale_FrmRepCustsTransTot::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TRepGridWindow::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec || SecId != rsTableHeader)
        return;
    const double h = RowMm();
    SectionFont font(Sec, 12, true);
    // The group captions sit two rows above the bottom of the header, leaving the last row to the
    // column captions. With a header of 30 mm and rows of 6 mm they start at 18 mm. Their field
    // codes start at 1000 and are answered by RepReadTextField.
    partyrep::PrintGroupCaptions(this, Sec, SecId, 1000, TotGroups, RepStyle.DetHeaderHeight - 2 * h, h);
}

// Codes 10, 12 and 13 get their text from HeaderText here, while 11 is left to the base window.
// The three rows lie at 0, H and 2 * H.
void TSale_FrmRepCustsTransTot::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 85, 0, 85, H, build::taBidiX, vrhfaRight);
    textField(Sec, 12, 0, H, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 13, 0, 2 * H, 80, H, build::taBidi, vrhfaLeft);
}

QString TSale_FrmRepCustsTransTot::HeaderText(int Code)
{
    // A filter that is not offered is not printed.
    const auto line = [this](QWidget *Panel, const QLabel *Label, const QComboBox *Combo) {
        // isVisibleTo asks whether the panel itself was hidden, so the line is still printed when
        // the whole window is not on screen.
        return Panel->isVisibleTo(this) ? repfilt::LabelValue(Label, Combo) : QString();
    };
    switch (Code) {
    case 10: return BranchLine();
    case 12: return line(PanFltrSalesman, LblSalesman, CmbSalesman);
    case 13: return line(PanFltrType, LblTypes, CmbTypes);
    default: return TRepGridWindow::HeaderText(Code);
    }
}

QString TSale_FrmRepCustsTransTot::BranchLine()
{
    return PanFltrBranch->isVisibleTo(this) ? repfilt::LabelValue(LblBranch, CmbBranches) : QString();
}

QString TSale_FrmRepCustsTransTot::RepReadTextField(int FieldCode)
{
    // Code 1002, for example, becomes group 2, the movement.
    if (FieldCode >= 1000 && FieldCode <= 1999)
        return GroupCaption(FieldCode - 1000);
    return TRepGridWindow::RepReadTextField(FieldCode);
}

void TSale_FrmRepCustsTransTot::Grid1DblClick()
{
    TAbstractRecordSet *d = GetData();
    // Fixed rows are not data: with one fixed row, grid row 3 is record 2, and a click on the
    // caption row gives -1 and is ignored.
    const qint64 row = Grid1->CurrentRow() - Grid1->FixedRows();
    if (!d || d->FieldsCount() < 3 || row < 0 || row >= d->RowCount())
        return;
    // The party's id is the last field of the record, after the displayed ones; code and name are
    // fields 0 and 1. An id of 0 opens nothing.
    const quint32 id = VarToCustId(d->GetValue(row, d->FieldsCount() - 1));
    if (id != 0)
        ShowTrans(id, d->GetValue(row, 0).toString(), d->GetValue(row, 1).toString());
}

// Opens the statement through a hook and does nothing while none is set.
void TSale_FrmRepCustsTransTot::ShowTrans(quint32 PartyId, const QString &Code, const QString &Name)
{
    if (FuncShowCustStatment)
        FuncShowCustStatment(PartyId, Code, Name, Fd, Td);
}

void TSale_FrmRepCustsTransTot::LangChanged()
{
    if (FCreated) {
        // The salesmen follow the branch list; each list keeps the entry it had.
        // The lists say nothing while the language changes: the salesmen of the branch kept
        // are read here, not by the branch list's change.
        repfilt::ReloadKeepIndex(CmbSalesman, [this] {
            // With branch 2 and salesman 4 selected by index, LoadBranches goes back to branch 0
            // and loads its salesmen. The inner call then restores branch 2, the next line loads
            // that branch's salesmen, and the outer call restores index 4. Swapping the nesting
            // would restore the salesman in the wrong list.
            repfilt::ReloadKeepIndex(CmbBranches, [this] { LoadBranches(); });
            CmbBranchesClick();
        });
        repfilt::ReloadKeepIndex(CmbTypes, [this] { LoadTypes(); });
    }
    TRepGridWindow::LangChanged();
    HeaderGrid->InvalidateGrid();
}

// ---- the customers of a sales region ----------------------------------------------------

void TSale_FrmRepCustsTotRegions::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3168;
    ADesignLang = loLatin;
}

// The type list holds sales regions here and gets no "All" entry, so a region must be selected;
// without any region the display does nothing.
void TSale_FrmRepCustsTotRegions::LoadTypes()
{
    CmbTypes->clear();
    TSimpleStringList l;
    SalesEngine::LoadList_SaleRegions(l);
    addListEntries(CmbTypes, l);
}

void TSale_FrmRepCustsTotRegions::FormCreate()
{
    TSale_FrmRepCustsTransTot::FormCreate();
    // The region query takes no cash customer option, so the box would have no effect.
    chkNoCashCust->hide();
}

QString TSale_FrmRepCustsTotRegions::GetSql()
{
    cType = repfilt::ComboId(CmbTypes);
    // The branch stays out of this query, though the branch list still decides which salesmen are
    // loaded.
    BId = 0;
    ManId = repfilt::ComboId(CmbSalesman);
    return SalesEngine::GetRepCustsTransTotRgnSql(Fd, Td, cType, ManId, ChkNoZero->isChecked());
}

// ---- the suppliers ------------------------------------------------------------------------

void TPurch_FrmRepSuppsTransTot::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 468;
    ADesignLang = loLatin;
}

void TPurch_FrmRepSuppsTransTot::FormCreate()
{
    TSale_FrmRepCustsTransTot::FormCreate();
    // The hidden lists are filled all the same, since GetSql reads the type and branch from them.
    // The cast gives the braced list a single element type, which the loop needs.
    for (QWidget *w : {PanFltrBranch, PanFltrSalesman, PanFltrType, static_cast<QWidget *>(chkNoCashCust)})
        w->hide();
}

void TPurch_FrmRepSuppsTransTot::LoadBranches()
{
    // The hidden branch list: a user bound to a branch keeps that branch; a user of several
    // branches sees them all.
    repfilt::FillUserBranches(CmbBranches, false);
    if (CmbBranches->count() > 1)
        CmbBranches->insertItem(0, repfilt::GenText(QStringLiteral("BranchAll"), "All branches", "كل الفروع"), 0);
    // After the insertion the selection has to be moved to the top. With two branches that is "All
    // branches" with id 0; with one branch it is that branch.
    CmbBranches->setCurrentIndex(CmbBranches->count() > 0 ? 0 : -1);
    CmbBranchesClick();
}

void TPurch_FrmRepSuppsTransTot::LoadTypes()
{
    CmbTypes->clear();
    TSimpleStringList l;
    SalesEngine::LoadList_SuppTypes(l);
    addListEntries(CmbTypes, l);
    CmbTypes->insertItem(0, repfilt::GenText(QStringLiteral("All"), "All", "الكل"), 0);
}

QString TPurch_FrmRepSuppsTransTot::GetSql()
{
    cType = repfilt::ComboId(CmbTypes);
    BId = repfilt::ComboId(CmbBranches);
    // Suppliers are not filtered by salesman, so both the member and the query argument are 0.
    ManId = 0;
    return PurchEngine::GetRepSuppsTransTotSql(Fd, Td, BId, cType, 0, ChkNoZero->isChecked());
}

QString TPurch_FrmRepSuppsTransTot::GroupCaption(int Group) const
{
    return Group == 0 ? repfilt::GenText(QStringLiteral("SuppTotSupplier"), "Supplier", "المورد")
                      : TSale_FrmRepCustsTransTot::GroupCaption(Group);
}

// The hidden branch list applies the user's own branch; "All" prints nothing.
QString TPurch_FrmRepSuppsTransTot::BranchLine()
{
    // The branch panel is always hidden here, so the test uses the branch id of the last query
    // instead of the panel's visibility.
    return BId > 0 ? repfilt::LabelValue(LblBranch, CmbBranches) : QString();
}

void TPurch_FrmRepSuppsTransTot::ShowTrans(quint32 PartyId, const QString &Code, const QString &Name)
{
    // Suppliers have a hook of their own; the period passed is the report's.
    if (PurchHooks::FuncShowSupplierStatment)
        PurchHooks::FuncShowSupplierStatment(PartyId, Code, Name, Fd, Td);
}
