/*
 * Shows what moved in and out of the stores for the items the user picks, in two grid windows
 * whose queries come from StoreEngine. In the first, the display click puts the store, the item
 * condition, the flag and the period into members and then calls DisplayReport; GetSql builds the
 * query from those members, so they have to be set first. HeaderGrid holds one caption per column
 * group and serves twice: on screen its widths follow the rows' grid, and in print its captions
 * answer the field codes from 1000 on. The second window is the stock report's form with its own
 * store list and query.
 */
#include "reports/salesmen/ItemMoveForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/SimpleStringList.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportUnits.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/salesmen/ItemRankForms.h"
#include "reports/stock/StockRepParts.h"
#include "stores/StoreEngine.h"

using namespace report;

// ---- the movement totals of the picked items in a store ----------------------------------------

TSale_FrmRepItemTransTot::TSale_FrmRepItemTransTot(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanStore = AddFilterPanel("PanStore");
    CmbStores = AddLabelCombo(PanStore, LblStore, "LblStore", "CmbStores", 160);
    CmbFlags = AddLabelCombo(PanStore, LblFlag, "LblFlag", "CmbFlags", 120);
    LblStore->setText(QStringLiteral("Store :"));
    LblFlag->setText(QStringLiteral("Flag :"));
    // The control flag is not offered: every document counts.
    LblFlag->hide();
    CmbFlags->hide();

    HeaderGrid = NewRepGrid(PanBack, QStringLiteral("HeaderGrid"), {100, 100, 100, 100, 100});
    // Only the caption row is to show: row 1 gets no height, and the fixed height below is that of
    // row 0 plus 4.
    HeaderGrid->SetRowHeights(1, 0);
    HeaderGrid->SetColsCaptions({QStringLiteral("Item"), QStringLiteral("Previous"), QStringLiteral("Supplied"),
                                 QStringLiteral("Outgoing"), QStringLiteral("Stock")});
    HeaderGrid->SetScrollBars(TCustomVGrid::ssNone);
    HeaderGrid->setFixedHeight(HeaderGrid->RowHeights(0) + 4);
    HeaderGrid->setFocusPolicy(Qt::NoFocus);
    static_cast<QVBoxLayout *>(PanBack->layout())->addWidget(HeaderGrid);

    // HeaderGroups, GetGridColText and GetColAlignment rely on these positions: columns 2 to 11
    // hold quantities and column 12 the unit. Moving or adding a column means adjusting all three.
    MakeGrid({80, 190, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 60},
             {"Code", "Name", "Stock", "Transfared", "Purchases", "Ret. Sales", "Additions", "Transfared", "Sales",
              "Re. Purch.", "Out", "Quantity", "Unit"});
    SetHeaderHeight(3, 1);
}

void TSale_FrmRepItemTransTot::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3067;
    ADesignLang = loLatin;
}

void TSale_FrmRepItemTransTot::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadStores();
    if (CmbStores->count() > 0)
        CmbStores->setCurrentIndex(0);
    repfilt::FillFlags(CmbFlags, Lang());
    // Until this is set, LangChanged leaves the two lists alone, since they are not filled yet.
    FCreated = true;
}

void TSale_FrmRepItemTransTot::LoadStores() { repfilt::FillUserStores(CmbStores, Lang()); }

void TSale_FrmRepItemTransTot::BtnDisplayReportClick()
{
    StoreId = repfilt::ComboId(CmbStores);
    // No store: nothing, not even the item search.
    if (StoreId <= 0)
        return;
    QString cond;
    if (!repfilt::AskItems(this, cond))
        return;
    SearchTmpSql = cond;
    // The hidden combo still supplies the flag. The user cannot change it, so the query gets the
    // id of the entry that FillFlags leaves selected.
    FlagId = repfilt::ComboId(CmbFlags);
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    DisplayReport();
}

QString TSale_FrmRepItemTransTot::GetSql()
{
    // An empty text stands for no query: either no item search has been accepted yet or no store
    // is chosen.
    if (SearchTmpSql.isEmpty() || StoreId <= 0)
        return QString();
    return StoreEngine::GetItemsTransTotSql(SearchTmpSql, FlagId, StoreId, Fd, Td);
}

// The stock before, the movements and the stock after share one quantity format; the code, the
// name and the unit are left to the base class.
QString TSale_FrmRepItemTransTot::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol >= 2 && ACol <= 11)
        return stockrep::qtyText(Value);
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

int TSale_FrmRepItemTransTot::GetColAlignment(int ACol)
{
    return ACol >= 2 && ACol <= 11 ? build::taRight : TRepGridWindow::GetColAlignment(ACol);
}

// Fits each group caption to the columns under it, so that the captions stay in line with the rows
// when column widths or visibility change.
void TSale_FrmRepItemTransTot::RepGridColsChanged()
{
    TRepGridWindow::RepGridColsChanged();
    if (!HeaderGrid || !Grid1)
        return;
    for (int i = 0; i < HeaderGroups.size() && i < HeaderGrid->ColCount(); ++i) {
        // A group ends just before the next one starts, and the last one ends at the grid's last
        // column. With groups starting at 0, 2, 3, 7 and 11 and 13 columns, the third covers 3 to
        // 6 and the fifth 11 to 12.
        const int last = i + 1 < HeaderGroups.size() ? HeaderGroups[i + 1] - 1 : Grid1->ColCount() - 1;
        const int w = SumOfGridColWidths(HeaderGroups[i], last);
        // A group whose columns are all hidden has no caption either.
        HeaderGrid->Columns()->Items(i)->SetVisible(w > 0);
        if (w > 0)
            HeaderGrid->Columns()->Items(i)->SetWidth(w);
    }
}

void TSale_FrmRepItemTransTot::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 100, 0, 40, H, build::taBidiX, vrhfaRight);
}

void TSale_FrmRepItemTransTot::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    // The base class handles the section first; the group captions are then added to the table
    // header alone.
    TRepGridWindow::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec || SecId != rsTableHeader || !GetRep())
        return;
    SectionFont font(Sec, 12, true);
    const double h = RowMm();
    // The 1000 is the first field code of the group cells and must agree with the range
    // RepReadTextField answers. The position passed is the header height less two rows and 1: a
    // height of 20 with rows of 6 gives 20 - 12 - 1 = 7.
    stockrep::printGroupCells(this, Sec, SecId, 1000, HeaderGroups, Grid1->ColCount(),
                              RepStyle.DetHeaderHeight - 2 * h - 1, h);
}

QString TSale_FrmRepItemTransTot::HeaderText(int Code)
{
    switch (Code) {
    case 10: return repfilt::LabelValue(LblStore, CmbStores);
    case 11: return GetDateInfo(Fd, Td);
    default: return {};
    }
}

QString TSale_FrmRepItemTransTot::RepReadTextField(int FieldCode)
{
    // The code less 1000 is the group's number, which is also its column in HeaderGrid: 1002 gives
    // the third caption, while 1005 lies past the five columns and gives an empty text.
    if (FieldCode >= 1000 && FieldCode <= 1999) {
        const int c = FieldCode - 1000;
        return HeaderGrid && c < HeaderGrid->ColCount() ? HeaderGrid->Columns()->Items(c)->Caption() : QString();
    }
    return TRepGridWindow::RepReadTextField(FieldCode);
}

void TSale_FrmRepItemTransTot::LangChanged()
{
    TRepGridWindow::LangChanged();
    if (FCreated) {
        repfilt::ReloadKeepIndex(CmbStores, [this] { LoadStores(); });
        repfilt::ReloadKeepIndex(CmbFlags, [this] { repfilt::FillFlags(CmbFlags, Lang()); });
    }
}

// ---- the movement totals of the consignment stores ---------------------------------------------

TSale_FrmItemsTrans::TSale_FrmItemsTrans(QWidget *AOwner) : TStore_FrmItemsTrans(AOwner)
{
    // Set after the base constructor has run, so this name replaces one given there.
    setObjectName(QStringLiteral("Sale_FrmItemsTrans"));
}

void TSale_FrmItemsTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3070;
    ADesignLang = loLatin;
}

void TSale_FrmItemsTrans::LoadStores()
{
    repfilt::ReloadKeepIndex(CmbStores, [this] {
        // Emptied first, so that a reload does not add the stores a second time.
        CmbStores->clear();
        TSimpleStringList stores;
        StoreEngine::LoadList_Stores(stores, 1);
        for (int i = 0; i < stores.Count(); ++i)
            CmbStores->addItem(stores.Strings(i), stores.GetData(i));
        CmbStores->setCurrentIndex(-1);
    });
}

QString TSale_FrmItemsTrans::GetSql()
{
    // The period is read before the condition is checked, so Fd and Td are up to date even when no
    // query comes out.
    Period->GetRange(Fd, Td);
    if (SearchTmpSql.isEmpty())
        return QString();
    return StoreEngine::GetItemsTransSqlConsig(SearchTmpSql, StoreId, Fd, Td, ChkAllItems->isChecked());
}

void RegisterItemMoveReports()
{
    RegisterReportWindow<TSale_FrmRepItemTransTot>(QStringLiteral("TSale_FrmRepItemTransTot"));
    RegisterReportWindow<TSale_FrmItemsTrans>(QStringLiteral("TSale_FrmItemsTrans"), QStringLiteral("TStore_FrmItemsTrans"));
}
