/*
 * Reports the sales of items in two grid windows: the single sales lines of the items picked in a
 * search, and the customers of one chosen item. Each display click copies the filters into members
 * before it calls DisplayReport, and GetSql turns those members into a query through SalesEngine,
 * or into an empty text while no item has been chosen. The first window keeps a second grid of
 * group captions in step with the rows' grid, in width, in scrolling and in print. The second
 * takes its item from TItemSearchGUI, which reports the choice back through SelectItemCallback.
 */
#include "reports/salesmen/ItemSalesForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "appcore/masterdata/BaseSearch.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportUnits.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/salesmen/ItemRankForms.h"
#include "reports/stock/StockRepParts.h"
#include "stores/forms/ItemSearchForms.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// The first column of each group of the item sales lines: the document, the item, the sales.
const QList<int> SalesTransGroups{0, 3, 6};

} // namespace

// ---- the sales lines of the picked items ------------------------------------------------------

TSale_FrmRepItemSalesTrans::TSale_FrmRepItemSalesTrans(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    PanPayment = AddFilterPanel("PanPayment");
    CmbPayment = AddLabelCombo(PanPayment, LblPayment, "LblPayment", "CmbPayment", 130);
    LblBranch->setText(QStringLiteral("Branch :"));
    LblPayment->setText(QStringLiteral("Payment :"));

    // The captions of the column groups, over the grid; only their caption row shows.
    HeaderGrid = NewRepGrid(PanBack, QStringLiteral("HeaderGrid"), {100, 100, 100});
    // Row 1 gets no height, so the grid shrinks to its captions.
    HeaderGrid->SetRowHeights(1, 0);
    HeaderGrid->SetColsCaptions({QStringLiteral("The document"), QStringLiteral("Item"), QStringLiteral("Sales")});
    HeaderGrid->SetScrollBars(TCustomVGrid::ssNone);
    HeaderGrid->setFixedHeight(HeaderGrid->RowHeights(0) + 4);
    // The strip is for reading only; without this the Tab key would stop on it.
    HeaderGrid->setFocusPolicy(Qt::NoFocus);
    // The box layout places widgets in the order they are added, so this has to come before
    // MakeGrid for the captions to stand over the rows.
    static_cast<QVBoxLayout *>(PanBack->layout())->addWidget(HeaderGrid);

    // The groups start at columns 0, 3 and 6. SalesTransGroups and the limits in
    // Grid1TopLeftChange both hold these numbers and must change together with the columns.
    MakeGrid({80, 110, 80, 80, 190, 80, 60, 70, 80, 90, 80, 90},
             {"Date", "Type", "No.", "Code", "Name", "Model", "Unit", "Quantity", "Price", "Value", "Discount", "Net"});
    SetColKind(0, rkDate);
    // The price is an amount but has no total, so it stays out of the money and footer ranges that
    // start at column 9.
    SetColKind(8, rkMoney);
    SetMoneyCols(9, 11);
    SetFooterCols(9, 11);
    SetHeaderHeight(3, 2);
    Grid1->OnTopLeftChange = [this](QObject *, int, int) { Grid1TopLeftChange(); };
}

void TSale_FrmRepItemSalesTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3069;
    ADesignLang = loLatin;
}

void TSale_FrmRepItemSalesTrans::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadBranches();
    LoadPayments();
    FCreated = true;
}

void TSale_FrmRepItemSalesTrans::LoadBranches()
{
    // "All branches" (0) on top; a user bound to a branch keeps that branch only.
    repfilt::FillUserBranches(CmbBranches, true);
    // The user's own branch is settled first. The fallback to the first entry, all branches,
    // applies only when that leaves nothing selected, so it cannot undo a fixed branch.
    repfilt::AdjustUserBranch(CmbBranches);
    if (CmbBranches->currentIndex() < 0 && CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
}

void TSale_FrmRepItemSalesTrans::LoadPayments() { repfilt::FillPayTypes(CmbPayment); }

void TSale_FrmRepItemSalesTrans::BtnDisplayReportClick()
{
    QString cond;
    // Cancelled: the rows of the last display stay.
    if (!repfilt::AskItems(this, cond))
        return;
    SearchTmpSql = cond;
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    BId = repfilt::ComboId(CmbBranches);
    // The payment type is passed on as its position in the list, 0 standing for all. No selection,
    // -1, counts as 0 too.
    PayId = qMax(0, CmbPayment->currentIndex());
    DisplayReport();
}

QString TSale_FrmRepItemSalesTrans::GetSql()
{
    // No search has been accepted yet, so there is no condition to build a query from.
    if (SearchTmpSql.isEmpty())
        return QString();
    return SalesEngine::GetRepItemSalesTransSql(Fd, Td, BId, PayId, SearchTmpSql);
}

QString TSale_FrmRepItemSalesTrans::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol == 7)
        return stockrep::qtyText(Value);
    // The price has its own format, apart from the other amounts. A missing price shows as an
    // empty cell rather than as zero.
    if (ACol == 8)
        return Value.isValid() ? MoneyFmtPrice(Value.toDouble()) : QString();
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

// Pulls the grid back to the start of the group its left column falls in, then scrolls the
// captions to the same group. A left column of 4 becomes 3 with group 1, and 7 becomes 6 with
// group 2.
void TSale_FrmRepItemSalesTrans::Grid1TopLeftChange()
{
    if (!Grid1 || !HeaderGrid)
        return;
    const int left = Grid1->LeftCol();
    int col = 0, group = 0;
    if (left >= 3 && left <= 5) {
        col = 3;
        group = 1;
    } else if (left > 5) {
        col = 6;
        group = 2;
    }
    // Moving the grid calls back here with the group's first column, which stays.
    if (left != col)
        Grid1->SetLeftCol(col);
    // The caption grid has one column per group, so the group's number serves as its left column.
    HeaderGrid->SetLeftCol(group);
}

void TSale_FrmRepItemSalesTrans::RepGridColsChanged()
{
    TRepGridWindow::RepGridColsChanged();
    if (!HeaderGrid || !Grid1)
        return;
    // HeaderGrid must have a column for each entry of SalesTransGroups, since the loop does not
    // check its column count.
    for (int i = 0; i < SalesTransGroups.size(); ++i) {
        const int last = i + 1 < SalesTransGroups.size() ? SalesTransGroups[i + 1] - 1 : Grid1->ColCount() - 1;
        // The width is the sum over the group's columns: 0 to 2, 3 to 5, and 6 to the end. A group
        // whose columns are all hidden gets a width of 1 instead of 0.
        HeaderGrid->Columns()->Items(i)->SetWidth(qMax(1, SumOfGridColWidths(SalesTransGroups[i], last)));
    }
}

void TSale_FrmRepItemSalesTrans::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 11, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 10, 100, 0, 90, H, build::taBidiX, vrhfaRight);
}

void TSale_FrmRepItemSalesTrans::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TRepGridWindow::OnCreateSec(Sec, SecId, RepStyle);
    // This is called for each section of the report; only the table header carries the group
    // captions.
    if (!Sec || SecId != rsTableHeader || !GetRep())
        return;
    // The group captions in grey, in the row over the columns' captions.
    SectionFont font(Sec, 12, true);
    const double h = RowMm();
    // RepReadTextField supplies the texts of these cells, so the 1000 here and the start of its
    // range belong together.
    stockrep::printGroupCells(this, Sec, SecId, 1000, SalesTransGroups, Grid1->ColCount(),
                              RepStyle.DetHeaderHeight - 2 * h - 1, h);
}

QString TSale_FrmRepItemSalesTrans::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblBranch, CmbBranches);
    default: return {};
    }
}

QString TSale_FrmRepItemSalesTrans::RepReadTextField(int FieldCode)
{
    if (FieldCode >= 1000 && FieldCode <= 1999) {
        // Code 1001 gives 1, the caption over the item columns. A number past the last group gives
        // an empty text.
        const int c = FieldCode - 1000;
        return HeaderGrid && c < HeaderGrid->ColCount() ? HeaderGrid->Columns()->Items(c)->Caption() : QString();
    }
    return TRepGridWindow::RepReadTextField(FieldCode);
}

void TSale_FrmRepItemSalesTrans::LangChanged()
{
    // A language change that arrives before FormCreate has filled the lists must not load them
    // early.
    if (FCreated) {
        repfilt::ReloadKeepIndex(CmbBranches, [this] { LoadBranches(); });
        repfilt::ReloadKeepIndex(CmbPayment, [this] { LoadPayments(); });
    }
    TRepGridWindow::LangChanged();
}

// ---- the customers of an item -----------------------------------------------------------------

TSale_FrmRepItemCusts::TSale_FrmRepItemCusts(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanItem = AddFilterPanel("PanItem");
    LblItemName = new QLabel(QStringLiteral("Item :"), PanItem);
    LblItemName->setObjectName(QStringLiteral("LblItemName"));
    EdtItemCode = new QLineEdit(PanItem);
    EdtItemCode->setObjectName(QStringLiteral("EdtItemCode"));
    EdtItemCode->setMaximumWidth(110);
    CmbItemName = new QComboBox(PanItem);
    CmbItemName->setObjectName(QStringLiteral("CmbItemName"));
    CmbItemName->setEditable(true);
    CmbItemName->setMinimumWidth(240);
    BtnFindItem = new QPushButton(QStringLiteral("..."), PanItem);
    BtnFindItem->setObjectName(QStringLiteral("BtnFindItem"));
    // An auto-default button in a dialog is pressed by the Enter key; switching that off keeps
    // Enter in the code box from opening the search.
    BtnFindItem->setAutoDefault(false);
    BtnFindItem->setMaximumWidth(30);
    // The list type is spelled out because the four pointers have different types, from which a
    // plain braced list could not be deduced. Its order is the order in the panel.
    for (QWidget *w : std::initializer_list<QWidget *>{LblItemName, EdtItemCode, CmbItemName, BtnFindItem})
        PanItem->layout()->addWidget(w);
    PanPayment = AddFilterPanel("PanPayment");
    CmbPayment = AddLabelCombo(PanPayment, LblPayment, "LblPayment", "CmbPayment", 130);
    LblPayment->setText(QStringLiteral("Payment :"));

    MakeGrid({90, 240, 80, 70, 90, 100, 90, 100},
             {"Code", "Cust name", "Quantity", "Unit", "Avg. Price", "Value", "Discount", "Net"});
    SetColKind(4, rkMoney);
    SetMoneyCols(5, 7);
    // The footer range runs over the unit and the average price as well, although neither can be
    // summed; OnGetDataComplete blanks those two cells.
    SetFooterCols(2, 7);
    SetHeaderHeight(3, 0);
    SetTotalCaption(4, 1);
    SetLandscape(false);
}

// Defined here and not in the header, where TItemSearchGUI is only declared: destroying the
// unique_ptr needs the complete type.
TSale_FrmRepItemCusts::~TSale_FrmRepItemCusts() = default;

void TSale_FrmRepItemCusts::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3065;
    ADesignLang = loLatin;
}

void TSale_FrmRepItemCusts::FormCreate()
{
    TRepGridWindow::FormCreate();
    ItemId = 0;
    LoadPayments();
    ItemGui = TItemSearchGUI::Make(this);
    // Ties the code box, the name combo and the button to one search. The callback holds a bare
    // pointer to this window, which also owns ItemGui, so the two are meant to live and die
    // together.
    ItemGui->SetWorkData(CmbItemName, EdtItemCode, BtnFindItem,
                         [this](TBaseSearchResult *Item, bool &Accept) { SelectItemCallback(Item, Accept); });
    FCreated = true;
}

// Each entry's position equals its value: 0 all, 1 cash, 2 credit. BtnDisplayReportClick sends the
// position to the query, so an entry may not be moved or put in between.
void TSale_FrmRepItemCusts::LoadPayments()
{
    CmbPayment->clear();
    CmbPayment->addItem(repfilt::GenText(QStringLiteral("PayAll"), "All payment methods", "كل طرق الدفع"), 0);
    CmbPayment->addItem(repfilt::GenText(QStringLiteral("PayCash"), "Cash", "نقدي"), 1);
    CmbPayment->addItem(repfilt::GenText(QStringLiteral("PayDept"), "Credit", "آجل"), 2);
    CmbPayment->setCurrentIndex(0);
}

void TSale_FrmRepItemCusts::SelectItemCallback(TBaseSearchResult *Item, bool &Accept)
{
    // A null result is refused and changes nothing: the item chosen before it stays in force.
    Accept = Item != nullptr;
    if (!Item)
        return;
    EdtItemCode->setText(Item->GetCode());
    // The box shows the code in full, while the copy for the report's header is cut: of a 15
    // character code, the first 13 are printed.
    ItemCode = Item->GetCode().left(13);
    CmbItemName->setEditText(Item->GetAL(Lang()));
    // The id alone decides what is reported. Text typed into the boxes has no effect on the query
    // until the search calls back with an item.
    ItemId = quint32(Item->GetId());
}

void TSale_FrmRepItemCusts::DoFindBasic()
{
    // With the cursor in the code box, the find command means the item search; anywhere else it is
    // the base class's own find.
    if (ItemGui && focusWidget() == EdtItemCode) {
        ItemGui->Search();
        return;
    }
    TRepGridWindow::DoFindBasic();
}

void TSale_FrmRepItemCusts::BtnDisplayReportClick()
{
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    PayId = qMax(0, CmbPayment->currentIndex());
    // Without an item there is no report.
    if (ItemId != 0)
        DisplayReport();
}

QString TSale_FrmRepItemCusts::GetSql()
{
    // Id 0 means that no item is chosen, and the query is then left empty. The id is kept unsigned
    // but goes to the query as an int.
    return ItemId != 0 ? SalesEngine::GetRepItemCustsSql(Fd, Td, int(ItemId), PayId) : QString();
}

QString TSale_FrmRepItemCusts::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol == 2)
        return stockrep::qtyText(Value);
    if (ACol == 4)
        return Value.isValid() ? MoneyFmtPrice(Value.toDouble()) : QString();
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

void TSale_FrmRepItemCusts::OnGetDataComplete()
{
    // The base class runs first, so the three cells set below keep the texts given here.
    TRepGridWindow::OnGetDataComplete();
    // The quantity as a whole number; nothing under the unit and the average price.
    SetFooterText(1, QString::number(qint64(std::trunc(ColTotal(2).toDouble()))));
    SetFooterText(2, QString());
    SetFooterText(3, QString());
}

QString TSale_FrmRepItemCusts::RepReadTextField(int FieldCode)
{
    // Codes from 5000 on stand for the column totals in print. 5005 to 5007 give the value, the
    // discount and the net; the others, the quantity at 5002 among them, print as empty.
    if (FieldCode >= 5000 && FieldCode <= 6000)
        return FieldCode >= 5005 && FieldCode <= 5007 ? MoneyFmt(ColTotal(FieldCode - 5000)) : QString();
    return TRepGridWindow::RepReadTextField(FieldCode);
}

void TSale_FrmRepItemCusts::SetRepStyle(TRepStyle &RepStyle)
{
    // The base class fills in the style first; set before that call, the column below could be
    // overwritten.
    TRepGridWindow::SetRepStyle(RepStyle);
    // The customer's name takes what the page has to spare.
    RepStyle.ExpandColIndex = 1;
}

void TSale_FrmRepItemCusts::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 11, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 10, 100, 0, 60, H, build::taBidiX, vrhfaRight);
}

QString TSale_FrmRepItemCusts::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    // The header line joins the label, the shortened code of the chosen item, two spaces and the
    // text now in the name box.
    case 11: return TReportCore::ac(LblItemName->text()) + ItemCode + QStringLiteral("  ") + CmbItemName->currentText();
    default: return {};
    }
}

void TSale_FrmRepItemCusts::LangChanged()
{
    // The payment names depend on the language, so they are built anew, but only once FormCreate
    // has filled them.
    if (FCreated)
        repfilt::ReloadKeepIndex(CmbPayment, [this] { LoadPayments(); });
    TRepGridWindow::LangChanged();
}

void RegisterItemSalesReports()
{
    // The names are the class names as text and have to be kept in step when a class is renamed.
    RegisterReportWindow<TSale_FrmRepItemSalesTrans>(QStringLiteral("TSale_FrmRepItemSalesTrans"));
    RegisterReportWindow<TSale_FrmRepItemCusts>(QStringLiteral("TSale_FrmRepItemCusts"));
}
