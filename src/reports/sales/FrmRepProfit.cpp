/*
 * Lets a user filter, display and print the profit of sales, the profit history of one item and a
 * price list, in windows that all build on TRepGridWindow. A constructor lays out the filters and
 * the columns, and FormCreate then fills the combos and connects the search helpers. A Display
 * click prepares the filter values that GetSql hands to SalesEngine. Printed headings work by
 * numbered fields: AddHeaderFields or OnCreateSec places a code, and HeaderText or
 * RepReadTextField supplies its text. A customer or item filters by the id its search callback
 * stored, not by the text standing in the picker.
 */
#include "reports/sales/FrmRepProfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <initializer_list>

#include "appcore/AppBaseHelper.h"
#include "controls/ComboValues.h"
#include "controls/DateEdit.h"
#include "controls/MultiColComboBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "stores/ItemSearch.h"
#include "stores/forms/ItemSearchForms.h"
#include "trade/PartySearch.h"
#include "trade/SalesEngine.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// The grey of the printed group captions.
constexpr unsigned ProfitGroupFill = 14671839;

// A customer picker in Panel: caption, code, name drop-down and search button.
void makeCustPicker(QWidget *Panel, TProfitCustPicker &P, const char *LabelName, const char *Caption)
{
    // Panel must already have a QHBoxLayout, because the cast is not checked. The widgets made
    // here are children of Panel, which deletes them; P only points at them.
    auto *l = static_cast<QHBoxLayout *>(Panel->layout());
    P.Label = new QLabel(QString::fromUtf8(Caption), Panel);
    P.Label->setObjectName(QString::fromLatin1(LabelName));
    P.EdtCustCode = new QLineEdit(Panel);
    // The object names of the edit, drop-down and button are the same in every picker, and the
    // one-customer window holds two pickers. A lookup by name there has to start at the picker's
    // own panel.
    P.EdtCustCode->setObjectName(QStringLiteral("EdtCustCode"));
    P.EdtCustCode->setMaximumWidth(100);
    P.CmbCustName = new TMultiColComboBoxFull(Panel);
    P.CmbCustName->setObjectName(QStringLiteral("CmbCustName"));
    P.CmbCustName->setMinimumWidth(220);
    P.BtnFindCust = new QPushButton(QStringLiteral("..."), Panel);
    P.BtnFindCust->setObjectName(QStringLiteral("BtnFindCust"));
    P.BtnFindCust->setFixedWidth(30);
    // Without this, Enter pressed in a dialog could trigger the search button.
    P.BtnFindCust->setAutoDefault(false);
    for (QWidget *w : std::initializer_list<QWidget *>{P.Label, P.EdtCustCode, P.CmbCustName, P.BtnFindCust})
        l->addWidget(w);
}

// The customer search over the customers the user may use.
std::unique_ptr<TCustomerSearchGUI> makeCustGui(QWidget *Owner)
{
    // With no AppBaseHelper there is no user to ask, and the search is made for branch 0.
    const quint32 branch = AppBaseHelper ? quint32(AppBaseHelper->WorkUser().UserBranch) : 0;
    return TOwnerSearchGUI::Make<TCustomerSearchGUI>(Owner, branch);
}

// A chosen customer into the picker's fields.
void takeCustomer(TBaseSearchResult *Item, bool &Accept, quint32 &CustId, QLineEdit *Code, QComboBox *Name,
                  TLangOption Lang)
{
    // A null Item is refused and leaves the id and both fields as they were, so an earlier choice
    // stays in force. CustId is a reference, which lets the base window and the one-customer
    // window each keep an id of their own.
    Accept = Item != nullptr;
    if (!Item)
        return;
    CustId = quint32(Item->GetId());
    Code->setText(Item->GetCode());
    Name->setEditText(Item->GetAL(Lang));
}

// A null combo gives an empty string, so the caller needs no check.
QString comboText(const QComboBox *Combo)
{
    return Combo ? Combo->currentText() : QString();
}

} // namespace

// ---- sales profit ---------------------------------------------------------------------------

TSale_FrmRepSalesProfit::TSale_FrmRepSalesProfit(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanConds = AddFilterPanel("PanConds");
    auto *conds = static_cast<QHBoxLayout *>(PanConds->layout());
    // Each filter gets its own small panel inside PanConds, so one can be hidden as a whole:
    // FormCreate does this with the branch, and the one-customer window with the customer.
    const auto sub = [&](const char *Name) {
        auto *p = new QWidget(PanConds);
        p->setObjectName(QString::fromLatin1(Name));
        auto *l = new QHBoxLayout(p);
        l->setContentsMargins(0, 0, 6, 0);
        conds->addWidget(p);
        return p;
    };
    PanCondBranch = sub("PanCondBranch");
    CmbBranches = AddLabelCombo(PanCondBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    LblBranch->setText(QStringLiteral("Branch :"));
    PanCondPayment = sub("PanCondPayment");
    CmbPayment = AddLabelCombo(PanCondPayment, Label1, "Label1", "CmbPayment", 130);
    Label1->setText(QStringLiteral("Payment :"));
    PanCondCustomer = sub("PanCondCustomer");
    // p is only a carrier. Its widget pointers are copied to the members below, the panel owns the
    // widgets, and its Gui stays empty, so nothing is lost when p goes out of scope.
    TProfitCustPicker p;
    makeCustPicker(PanCondCustomer, p, "lblCustName", "العميل :");
    lblCustName = p.Label;
    EdtCustCode = p.EdtCustCode;
    CmbCustName = p.CmbCustName;
    BtnFindCust = p.BtnFindCust;
    BtnCustClear = new QPushButton(QStringLiteral("X"), PanCondCustomer);
    BtnCustClear->setObjectName(QStringLiteral("BtnCustClear"));
    BtnCustClear->setFixedWidth(30);
    BtnCustClear->setAutoDefault(false);
    PanCondCustomer->layout()->addWidget(BtnCustClear);
    connect(BtnCustClear, &QPushButton::clicked, this, [this] { BtnCustClearClick(); });

    // Columns are addressed by position from here on: 6, 7 and 8 are net, cost and profit in the
    // kinds, the footer and setRatios. Inserting a column means moving all of those numbers.
    MakeGrid({70, 80, 120, 70, 170, 70, 90, 90, 90, 60, 60},
             {"No.", "Date", "Document", "Cust. Code", "Customer Name", "Payment", "Net", "Cost", "Profit", "P/S %",
              "P/C %"});
    SetColKind(1, rkDate);
    SetColKind(5, rkPayName);
    SetMoneyCols(6, 8);
    // The footer: the totals of net, cost and profit, then the two ratios under their columns.
    SetFooterCols(6, 10);
    SetNegativeRow(8, rrWhiteOnRed);
    SetHeaderHeight(3, 1);
    SetLandscape(false);
    setRatios(true);
}

// Defined here because the header only forward-declares TCustomerSearchGUI, and unique_ptr needs
// the complete type to delete it.
TSale_FrmRepSalesProfit::~TSale_FrmRepSalesProfit() = default;

void TSale_FrmRepSalesProfit::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3057;
    ADesignLang = loLatin;
}

// The combos are filled here and not in the constructor because LoadBranches, AdjustBranches and
// LoadPayments are virtual: called from the base constructor, they would not reach the overrides
// of a derived window.
void TSale_FrmRepSalesProfit::FormCreate()
{
    TRepGridWindow::FormCreate();
    CustId = 0;
    FCustGui = makeCustGui(this);
    FCustGui->SetWorkData(CmbCustName, EdtCustCode, BtnFindCust,
                          [this](TBaseSearchResult *Item, bool &Accept) { SelectCustCallBack(Item, Accept); });
    LoadBranches();
    AdjustBranches();
    LoadPayments();
    CmbPayment->setCurrentIndex(0);
    // Hiding the panel does not switch the filter off. ReadFilters still takes the branch from the
    // combo as AdjustBranches left it.
    if (!MultiBranch)
        PanCondBranch->hide();
    // Set last, so that LangChanged leaves the combos alone until they have been filled once.
    FCreated = true;
}

void TSale_FrmRepSalesProfit::LoadBranches() { repfilt::FillAllBranches(CmbBranches); }

void TSale_FrmRepSalesProfit::AdjustBranches() { repfilt::AdjustUserBranch(CmbBranches); }

void TSale_FrmRepSalesProfit::LoadPayments() { repfilt::FillPayTypes(CmbPayment); }

void TSale_FrmRepSalesProfit::SelectCustCallBack(TBaseSearchResult *Item, bool &Accept)
{
    takeCustomer(Item, Accept, CustId, EdtCustCode, CmbCustName, Lang());
}

void TSale_FrmRepSalesProfit::BtnCustClearClick()
{
    // The id has to be reset along with the texts: GetSql filters by CustId, so emptying the
    // fields alone would keep the old customer in the query.
    CustId = 0;
    EdtCustCode->clear();
    CmbCustName->setEditText(QString());
}

// The qualified call is needed. The override of BtnDisplayReportClick calls DoDisplayReport, so an
// unqualified call would recurse without end.
void TSale_FrmRepSalesProfit::DoDisplayReport() { TRepGridWindow::BtnDisplayReportClick(); }

void TSale_FrmRepSalesProfit::ReadFilters()
{
    BId = repfilt::ComboId(CmbBranches);
    // The index is the payment type (0: every type).
    PayId = qMax(0, CmbPayment->currentIndex());
}

// BId and PayId are both int, so swapping them would compile and quietly filter by the wrong
// values.
QString TSale_FrmRepSalesProfit::GetSql() { return SalesEngine::GetRepSalesProfitSql(Fd, Td, BId, PayId, CustId); }

QString TSale_FrmRepSalesProfit::RatioText(Money Part, Money Whole)
{
    // Avoids a division by zero when the net or the cost totals 0, as setRatios(true) makes both
    // do.
    if (Whole.raw() == 0)
        return QStringLiteral("0.0");
    // Both amounts carry the same scale, which cancels in the division; the extra factor Scale
    // keeps the decimals of the result. A profit of 1 on a cost of 3 gives 33.3333, shown as
    // "33.3", and a loss of 5 on a net of 50 gives "-10.0". The product is formed in 128 bits
    // because large totals could overflow 64.
    const qint64 ratio = divRoundHalfEven128(__int128(Part.raw()) * 100 * Money::Scale, __int128(Whole.raw()));
    return QString::asprintf("%3.1f", double(ratio) / double(Money::Scale));
}

void TSale_FrmRepSalesProfit::setRatios(bool Zero)
{
    // The ratios are worked out from the column totals and are not an average of the rows'
    // percentages. Sales with profit 10 on net 100 and profit 90 on net 300 give 100 on 400, so
    // 25.0 and not the 20.0 that averaging 10 and 30 would give.
    const Money net = Zero ? Money() : ColTotal(6), cost = Zero ? Money() : ColTotal(7);
    const Money profit = Zero ? Money() : ColTotal(8);
    FRatios[0] = RatioText(profit, net);
    FRatios[1] = RatioText(profit, cost);
    if (FooterGrid) {
        SetFooterText(4, FRatios[0]);
        SetFooterText(5, FRatios[1]);
    }
}

void TSale_FrmRepSalesProfit::OnGetDataComplete()
{
    TRepGridWindow::OnGetDataComplete();
    // Runs after the base handler, so the ratios use the totals as they stand once it has
    // finished.
    setRatios(false);
}

void TSale_FrmRepSalesProfit::DisplayReport()
{
    TRepGridWindow::DisplayReport();
    TAbstractRecordSet *d = GetData();
    // With no result set, or one without fields, the ratios go back to "0.0"; otherwise those of
    // an earlier display could remain in the footer.
    if (!d || d->FieldsCount() == 0)
        setRatios(true);
}

// Two printed lines: codes 10 and 11 share the first, left and right, and code 12 stands under 10.
// HeaderText leaves 12 empty here, which reserves the place that the one-customer window fills
// with its customer.
void TSale_FrmRepSalesProfit::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 12, 0, H, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 85, 0, 85, H, build::taBidiX, vrhfaRight);
}

QString TSale_FrmRepSalesProfit::HeaderText(int Code)
{
    if (Code == 10)
        return repfilt::LabelValue(LblBranch, CmbBranches);
    if (Code == 12)
        return QString();
    return TRepGridWindow::HeaderText(Code);
}

void TSale_FrmRepSalesProfit::LangChanged()
{
    TRepGridWindow::LangChanged();
    if (!FCreated)
        return;
    PayList = repfilt::PayTypeNames();
    // Filling and adjusting go together, in the order FormCreate uses, since a refilled list needs
    // the branch rule applied again.
    repfilt::ReloadKeepIndex(CmbBranches, [this] {
        LoadBranches();
        AdjustBranches();
    });
    repfilt::ReloadKeepIndex(CmbPayment, [this] { LoadPayments(); });
}

void TSale_FrmRepSalesProfitB::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    // The base call comes first because it writes all three values; only the form id is then
    // replaced.
    TSale_FrmRepSalesProfit::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    AFormId = 3058;
}

void TSale_FrmRepSalesProfitB::LoadBranches()
{
    repfilt::FillAllBranches(CmbBranches);
    // The item's data is 0, the value that BId treats as no condition.
    CmbBranches->insertItem(0, repfilt::GenText(QStringLiteral("BranchAll"), "All branches", "كل الفروع"), 0);
    // Inserting above a selected item leaves that item selected at its new position, so the top
    // entry has to be chosen explicitly.
    CmbBranches->setCurrentIndex(0);
}

// Replaces the base rule without calling it, so the combo is not tied to the user's branch and
// "All branches" stays selected.
void TSale_FrmRepSalesProfitB::AdjustBranches() { CmbBranches->setEnabled(true); }

// ---- one customer's invoices ----------------------------------------------------------------

TSale_FrmRepSalesProfitCust::TSale_FrmRepSalesProfitCust(QWidget *AOwner) : TSale_FrmRepSalesProfit(AOwner)
{
    PanCustData = new QWidget(PanTop);
    PanCustData->setObjectName(QStringLiteral("PanCustData"));
    auto *l = new QHBoxLayout(PanCustData);
    l->setContentsMargins(0, 0, 0, 0);
    makeCustPicker(PanCustData, Cust, "LblCustName", "Customer :");
    l->addStretch(1);
    static_cast<QVBoxLayout *>(PanTop->layout())->insertWidget(0, PanCustData);
    // Only the required customer filters this window.
    PanCondCustomer->hide();
    // The customer code and name are hidden, not removed, so the column numbers set by the base
    // constructor still hold.
    for (int c : {3, 4})
        Grid1->Columns()->Items(c)->SetVisible(false);
}

TSale_FrmRepSalesProfitCust::~TSale_FrmRepSalesProfitCust() = default;

void TSale_FrmRepSalesProfitCust::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    TSale_FrmRepSalesProfit::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    AFormId = 3157;
}

void TSale_FrmRepSalesProfitCust::FormCreate()
{
    TSale_FrmRepSalesProfit::FormCreate();
    // This id is separate from the inherited CustId, which belongs to the hidden picker and plays
    // no part in this window's query.
    Cust.CustId = 0;
    Cust.Gui = makeCustGui(this);
    Cust.Gui->SetWorkData(Cust.CmbCustName, Cust.EdtCustCode, Cust.BtnFindCust, [this](TBaseSearchResult *Item, bool &Accept) {
        takeCustomer(Item, Accept, Cust.CustId, Cust.EdtCustCode, Cust.CmbCustName, Lang());
    });
}

void TSale_FrmRepSalesProfitCust::DoDisplayReport()
{
    // Without a customer the click ends here, before filters are read, and whatever is on screen
    // stays.
    if (Cust.CustId == 0)
        return;
    TSale_FrmRepSalesProfit::DoDisplayReport();
}

QString TSale_FrmRepSalesProfitCust::GetSql()
{
    return SalesEngine::GetRepSalesProfitCustSql(Fd, Td, BId, PayId, Cust.CustId);
}

QString TSale_FrmRepSalesProfitCust::HeaderText(int Code)
{
    if (Code == 12)
        return ac(Cust.Label->text()) + Cust.EdtCustCode->text() + QStringLiteral(" - ") + Cust.CmbCustName->currentText();
    return TSale_FrmRepSalesProfit::HeaderText(Code);
}

// ---- item profit review ---------------------------------------------------------------------

TSale_FrmRevItemProfit::TSale_FrmRevItemProfit(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanItem = AddFilterPanel("PanItem");
    auto *il = static_cast<QHBoxLayout *>(PanItem->layout());
    LblItem = new QLabel(QStringLiteral("Item  :"), PanItem);
    LblItem->setObjectName(QStringLiteral("LblItem"));
    EdtItemCode = new QLineEdit(PanItem);
    EdtItemCode->setObjectName(QStringLiteral("EdtItemCode"));
    EdtItemCode->setMaximumWidth(110);
    CmbItemName = new TMultiColComboBoxFull(PanItem);
    CmbItemName->setObjectName(QStringLiteral("CmbItemName"));
    CmbItemName->setMinimumWidth(240);
    BtnFindItem = new QPushButton(QStringLiteral("..."), PanItem);
    BtnFindItem->setObjectName(QStringLiteral("BtnFindItem"));
    BtnFindItem->setFixedWidth(30);
    BtnFindItem->setAutoDefault(false);
    for (QWidget *w : std::initializer_list<QWidget *>{LblItem, EdtItemCode, CmbItemName, BtnFindItem})
        il->addWidget(w);
    PanStore = AddFilterPanel("PanStore");
    CmbStores = AddLabelCombo(PanStore, LblStore, "LblStore", "CmbStores", 150);
    LblStore->setText(QStringLiteral("Store :"));

    // The captions of the column groups, over the grid.
    HeaderGrid = NewRepGrid(PanBack, QStringLiteral("HeaderGrid"), {100, 100});
    // Only the caption row shows: the row under it has no height.
    HeaderGrid->SetRowHeights(1, 0);
    HeaderGrid->SetColsCaptions({QStringLiteral("Document"), QStringLiteral("Stock")});
    HeaderGrid->SetScrollBars(TCustomVGrid::ssNone);
    // The height is the caption row plus 4 pixels, so a row of 20 gives a grid of 24.
    HeaderGrid->setFixedHeight(HeaderGrid->RowHeights(0) + 4);
    HeaderGrid->setFocusPolicy(Qt::NoFocus);
    static_cast<QVBoxLayout *>(PanBack->layout())->addWidget(HeaderGrid);

    // Columns 0-10 belong to the document and 11-13 to the stock. RepGridColsChanged and
    // OnCreateSec repeat this split, so a new column must be reflected in both.
    MakeGrid({75, 110, 70, 50, 60, 60, 55, 60, 70, 60, 80, 70, 70, 70},
             {"Date", "Type", "Code", "IsSales", "Unit", "Unit Qty", "Bonus", "Tot Qty.", "Unit Price", "Disc.", "Value",
              "Unit Cost", "Stock Cost", "Profit"});
    SetColKind(0, rkDate);
    for (int c = 8; c <= 13; ++c)
        SetColKind(c, rkMoney);
    SetNegativeRow(8, rrWhiteOnRed);
    SetHeaderHeight(4, 2, true);
    SetLandscape(false);
}

TSale_FrmRevItemProfit::~TSale_FrmRevItemProfit() = default;

void TSale_FrmRevItemProfit::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3186;
    ADesignLang = loLatin;
}

void TSale_FrmRevItemProfit::FormCreate()
{
    TRepGridWindow::FormCreate();
    ItemId = 0;
    LoadStores();
    FItemGui = TItemSearchGUI::Make(this);
    FItemGui->SetWorkData(CmbItemName, EdtItemCode, BtnFindItem,
                          [this](TBaseSearchResult *Item, bool &Accept) { SelectItemCallback(Item, Accept); });
    // Sizes the two group captions to the columns once the window is set up.
    RepGridColsChanged();
}

void TSale_FrmRevItemProfit::LoadStores()
{
    repfilt::FillUserStores(CmbStores, Lang());
    RefillOnLangChange(CmbStores, [this] { repfilt::FillUserStores(CmbStores, Lang()); });
    // An index of -1 marks a user without stores, and BtnDisplayReportClick tests for exactly
    // that.
    CmbStores->setCurrentIndex(CmbStores->count() > 0 ? 0 : -1);
}

void TSale_FrmRevItemProfit::SelectItemCallback(TBaseSearchResult *Item, bool &Accept)
{
    Accept = Item != nullptr;
    if (!Item)
        return;
    CmbItemName->setEditText(Item->GetAL(Lang()));
    // Only the first 13 characters are kept for the printed heading; the query uses ItemId.
    ItemCode = Item->GetCode().left(13);
    ItemId = quint32(Item->GetId());
}

void TSale_FrmRevItemProfit::BtnDisplayReportClick()
{
    if (ExitMsg(CmbStores->currentIndex() < 0,
                repfilt::GenText(QStringLiteral("SelectStore"), "Please select a store", "الرجاء اختيار المستودع")))
        return;
    if (ExitMsg(ItemId == 0, repfilt::GenText(QStringLiteral("SelectItem"), "Please select an item", "الرجاء اختيار الصنف")))
        return;
    // This click does not go through the base handler, so the dates and the store are read here,
    // before DisplayReport, for GetSql to use.
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    StoreId = repfilt::ComboId(CmbStores);
    DisplayReport();
}

QString TSale_FrmRevItemProfit::GetSql()
{
    return SalesEngine::GetItemRevAvgProfitSql(Fd, Td, int(ItemId), StoreId);
}

QString TSale_FrmRevItemProfit::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    // Nothing is shown for a missing value (the report hands it on as 0): no profit for a
    // purchase, no stock cost before the line is costed.
    TAbstractRecordSet *d = GetData();
    if (d && ARow >= 0 && ARow < d->RowCount() && ACol >= 0 && ACol < d->FieldsCount()) {
        const QVariant stored = d->GetValue(ARow, ACol);
        // A stored 0 has the text "0" and is passed on to be formatted; only a missing or empty
        // value becomes blank. The lookup relies on grid columns and record fields having the same
        // order.
        if (!stored.isValid() || stored.toString().isEmpty())
            return QString();
    }
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

void TSale_FrmRevItemProfit::RepGridColsChanged()
{
    TRepGridWindow::RepGridColsChanged();
    // The base class can report a column change before both grids exist, so this is checked first.
    if (!HeaderGrid || !Grid1 || HeaderGrid->ColCount() < 2)
        return;
    // The widths given to MakeGrid add up to 750 for the document group and 210 for the stock
    // group. A group whose columns add up to nothing still gets a width of 1.
    HeaderGrid->Columns()->Items(0)->SetWidth(qMax(1, SumOfGridColWidths(0, 10)));
    HeaderGrid->Columns()->Items(1)->SetWidth(qMax(1, SumOfGridColWidths(11, 13)));
}

void TSale_FrmRevItemProfit::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 90, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 100, H, 90, H, build::taBidiX, vrhfaRight);
    textField(Sec, 12, 0, H, 90, H, build::taBidi, vrhfaNone);
}

void TSale_FrmRevItemProfit::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TRepGridWindow::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec || SecId != rsTableHeader || !GetRep())
        return;
    // The group captions over the document columns (0-10) and the stock columns (11-13),
    // in the row above the columns' captions.
    SectionFont font(Sec, 12, true);
    const double h = RowMm();
    const std::vector<float> widths = {float(SumOfDetailsWidths(0, 10)), float(SumOfDetailsWidths(11, 13))};
    // The captions take one row, starting two rows above the bottom of the header: with a header
    // of 12 mm and rows of 5 mm they run from 2 to 7, and the columns' captions from 7 to 12. The
    // indexes 0 and 1 on top of 1000 make the codes that RepReadTextField resolves.
    CreateArrayText(Sec, SecId, 1000, widths, {0, 1}, 0, 1, RepStyle.DetHeaderHeight - 2 * h, h,
                    GetRep()->Page_NetWidth(), nullptr, ProfitGroupFill);
}

QString TSale_FrmRevItemProfit::RepReadTextField(int FieldCode)
{
    if (FieldCode >= 1000 && FieldCode <= 1999) {
        // Code 1000 reads "Document" and 1001 "Stock" from the caption grid, so screen and print
        // show the same words. Codes beyond its columns give an empty text.
        const int c = FieldCode - 1000;
        return HeaderGrid && c < HeaderGrid->ColCount() ? HeaderGrid->Columns()->Items(c)->Caption() : QString();
    }
    return TRepGridWindow::RepReadTextField(FieldCode);
}

QString TSale_FrmRevItemProfit::HeaderText(int Code)
{
    if (Code == 10)
        return repfilt::LabelValue(LblStore, CmbStores);
    if (Code == 12)
        return ac(LblItem->text()) + ItemCode + QLatin1Char(' ') + CmbItemName->currentText();
    return TRepGridWindow::HeaderText(Code);
}

QVariantList TSale_FrmRevItemProfit::DocOpenParams() const
{
    return {QStringLiteral("SI"), StoreId, ItemId};
}

// ---- price lists ----------------------------------------------------------------------------

TSale_FrmRepPList::TSale_FrmRepPList(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanList = AddFilterPanel("PanList");
    CmbPriceList = AddLabelCombo(PanList, LblPriceList, "LblPriceList", "CmbPriceList", 150);
    LblPriceList->setText(QStringLiteral("Price List :"));
    Label1 = new QLabel(QStringLiteral("Unit No. :"), PanList);
    Label1->setObjectName(QStringLiteral("Label1"));
    EdtUnitNo = new QSpinBox(PanList);
    EdtUnitNo->setObjectName(QStringLiteral("EdtUnitNo"));
    PanList->layout()->addWidget(Label1);
    PanList->layout()->addWidget(EdtUnitNo);
    MakeGrid({110, 260, 120, 90}, {"Item code", "Item name", "Model", "Price"});
    SetColKind(3, rkMoney);
    // The engine's page and table header: no filter lines over the prices.
    SetHeaderHeight(0, 0);
    SetLandscape(false);
}

void TSale_FrmRepPList::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3051;
    ADesignLang = loLatin;
}

void TSale_FrmRepPList::FormCreate()
{
    TRepGridWindow::FormCreate();
    EdtUnitNo->setRange(1, 7);
    EdtUnitNo->setValue(1);
    // The controls are hidden below but must still be filled, because GetSql reads the price list
    // and the unit from them.
    LoadList();
    // The report always uses the first price list and unit 1: the choice is not offered.
    for (QWidget *w : std::initializer_list<QWidget *>{LblPriceList, CmbPriceList, Label1, EdtUnitNo})
        w->hide();
    PanList->hide();
    FCreated = true;
}

void TSale_FrmRepPList::LoadList()
{
    TSimpleStringList lists;
    SalesEngine::LoadList_PriceLists(lists);
    FillComboValues(CmbPriceList, lists);
    CmbPriceList->setCurrentIndex(CmbPriceList->count() > 0 ? 0 : -1);
}

void TSale_FrmRepPList::BtnDisplayReportClick()
{
    QString cond;
    // When AskItems returns false nothing is displayed, and the local cond keeps SearchTmpSql as
    // the last display left it.
    if (!repfilt::AskItems(this, cond))
        return;
    SearchTmpSql = cond;
    DisplayReport();
}

QString TSale_FrmRepPList::GetSql()
{
    return SalesEngine::GetRepPListSql(repfilt::ComboId(CmbPriceList), EdtUnitNo->value(), SearchTmpSql);
}

QString TSale_FrmRepPList::RepReadTextField(int FieldCode)
{
    // Codes 10 and 10001 both print the name of the price list, and 11 prints the date text; the
    // rest goes to the base class.
    if (FieldCode == 10 || FieldCode == 10001)
        return comboText(CmbPriceList);
    if (FieldCode == 11)
        return DateStr();
    return TRepGridWindow::RepReadTextField(FieldCode);
}

void TSale_FrmRepPList::LangChanged()
{
    if (FCreated)
        repfilt::ReloadKeepIndex(CmbPriceList, [this] { LoadList(); });
    TRepGridWindow::LangChanged();
}

void RegisterProfitReports()
{
    // A window added to this group of reports needs its own registration here. The two windows
    // derived from TSale_FrmRepSalesProfit also pass that class's name.
    RegisterReportWindow<TSale_FrmRepSalesProfit>(QStringLiteral("TSale_FrmRepSalesProfit"));
    RegisterReportWindow<TSale_FrmRepSalesProfitB>(QStringLiteral("TSale_FrmRepSalesProfitB"),
                                                   QStringLiteral("TSale_FrmRepSalesProfit"));
    RegisterReportWindow<TSale_FrmRepSalesProfitCust>(QStringLiteral("TSale_FrmRepSalesProfitCust"),
                                                      QStringLiteral("TSale_FrmRepSalesProfit"));
    RegisterReportWindow<TSale_FrmRevItemProfit>(QStringLiteral("TSale_FrmRevItemProfit"));
    RegisterReportWindow<TSale_FrmRepPList>(QStringLiteral("TSale_FrmRepPList"));
}
