#include "reports/stock/StockValueForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>

#include "appcore/AppBaseHelper.h"
#include "appcore/admin/AdminEngine.h"
#include "controls/DateEdit.h"
#include "documents/DocBasicData.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"
#include "foundation/VarConvert.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportUnits.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/StockRepParts.h"
#include "stores/StoreConsts.h"
#include "stores/StoreEngine.h"
#include "stores/StoreItem.h"

using namespace report;

namespace {

// The valuation methods are the names of this main type.
constexpr int MethodNames = 10;
// The record set: code, name, model, stock, unit, then one price per method, the item id last.
constexpr int FirstPriceField = 5, StockField = 3;

Money amountOf(const QVariant &Value)
{
    if (!Value.isValid())
        return Money();
    bool ok = false;
    const Money m = Money::fromString(Value.toString(), &ok);
    return ok ? m : Money::fromDouble(Value.toDouble());
}

} // namespace

// ---- what both windows share -------------------------------------------------------------

TStockValueWindow::TStockValueWindow(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    // No period: the store window keeps its last day alone.
    for (QWidget *w : std::initializer_list<QWidget *>{ChkFrom, lblFrom, dpFromDate, ChkTo})
        w->hide();
    QWidget *method = AddFilterPanel("PanMethod");
    CmbMethod = AddLabelCombo(method, LblMethod, "LblMethod", "CmbMethod", 160);
    LblMethod->setText(QStringLiteral("Method :"));
    ChkUseBarcode = new QCheckBox(method);
    ChkUseBarcode->setObjectName(QStringLiteral("ChkUseBarcode"));
    ChkUseBarcode->setText(QStringLiteral("Show the international barcode"));
    method->layout()->addWidget(ChkUseBarcode);
    MakeGrid({90, 200, 90, 80, 70, 90, 110}, {"Item Code", "Item Name", "Model", "Stock", "Unit", "Price", "Value"});
    SetColKind(5, rkMoney);
    SetColKind(6, rkMoney);
    // Quantities stand flush right as the amounts do.
    Grid1->Columns()->Items(StockField)->SetAlignment(vcaRightJustify);
    SetFooterCols(6, 6);
    SetHeaderHeight(2, 0);
    SetLandscape(false);
    connect(CmbMethod, &QComboBox::currentIndexChanged, this, [this] {
        if (FCreated)
            CmbMethodChange();
    });
}

void TStockValueWindow::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadPlaces();
    LoadMethods();
    if (CmbMethod->count() > 0)
        CmbMethod->setCurrentIndex(0);
    MethodId = repfilt::ComboId(CmbMethod);
    FitGridCols();
    RepGridColsChanged();
    FCreated = true;
}

void TStockValueWindow::LoadMethods()
{
    repfilt::ReloadKeepIndex(CmbMethod, [this] {
        CmbMethod->clear();
        TSimpleStringList names;
        LoadList_Names(names, MethodNames);
        for (int i = 0; i < names.Count(); ++i)
            CmbMethod->addItem(names.Strings(i), int(names.GetData(i)));
    });
}

void TStockValueWindow::LangChanged()
{
    if (FCreated) {
        // Reloading the lists is no change of method.
        FCreated = false;
        LoadPlaces();
        LoadMethods();
        FCreated = true;
    }
    TRepGridWindow::LangChanged();
}

void TStockValueWindow::BtnDisplayReportClick()
{
    // The rows are being summed (the user interface works meanwhile): they stay as they are.
    if (FInTotal)
        return;
    if (PlaceCombo()->currentIndex() < 0) {
        ExitMsg(true, NoPlaceText());
        return;
    }
    ReadPlace();
    if (DayBeforePeriodRefused(Td))
        return;
    MethodId = repfilt::ComboId(CmbMethod);
    const QString cond = stockrep::askItems(this);
    if (cond.isEmpty())
        return;
    SearchTmpSql = cond;
    DisplayReport();
}

void TStockValueWindow::CmbMethodChange()
{
    MethodId = repfilt::ComboId(CmbMethod);
    // The rows carry every method's price: nothing is fetched again.
    Grid1->InvalidateGrid();
    UpdateItemsTotal();
}

QVariant TStockValueWindow::RowPriceValue(qint64 Row) const
{
    TAbstractRecordSet *d = GetData();
    if (!d || Row < 0 || Row >= d->RowCount())
        return QVariant();
    // Method m's price is field 5 + m - 1; an unknown method reads the first.
    const int methods = d->FieldsCount() - FirstPriceField - 1;
    const int m = MethodId >= 1 && MethodId <= methods ? MethodId - 1 : 0;
    return methods > 0 ? d->GetValue(Row, FirstPriceField + m) : QVariant();
}

Money TStockValueWindow::RowPrice(qint64 Row) const
{
    return amountOf(RowPriceValue(Row));
}

Money TStockValueWindow::RowValue(qint64 Row) const
{
    TAbstractRecordSet *d = GetData();
    if (!d || Row < 0 || Row >= d->RowCount() || d->FieldsCount() <= StockField)
        return Money();
    const Money stock = amountOf(d->GetValue(Row, StockField));
    // A cost comes as the stores keep it, a real number (what came in over what is left):
    // the stock at that cost, rounded once. The stock at the cost shown (four decimals) is
    // off by cents where the stock is large: 600 at 0.99988333 is 599.93, at 0.9999 599.94.
    const QString price = RowPriceValue(Row).toString();
    const qsizetype dot = price.indexOf(QLatin1Char('.'));
    bool real = false;
    const double cost = price.toDouble(&real);
    const Money value =
        real && (price.contains(QLatin1Char('e'), Qt::CaseInsensitive) || (dot >= 0 && price.size() - dot - 1 > 4))
            ? Money::fromDouble(stock.toDouble() * cost)
            // Both are scaled by 10,000: the product over the scale, half to even.
            : Money::fromRaw(divRoundHalfEven128(__int128(RowPrice(Row).raw()) * stock.raw(), Money::Scale));
    // A row's value is money: it is rounded to the money decimals it is shown with, so that
    // the total under the rows is the sum a reader adds up from them, to the cent.
    return MyRound(value);
}

void TStockValueWindow::UpdateItemsTotal()
{
    if (FInTotal) {
        // Asked again from inside the sum (the method changed): start over when back.
        FTotalAgain = true;
        return;
    }
    FInTotal = true;
    QPointer<TStockValueWindow> self(this);
    do {
        FTotalAgain = false;
        Money total;
        const qint64 rows = GetData() ? GetData()->RowCount() : 0;
        for (qint64 r = 0; r < rows && !FTotalAgain; ++r) {
            total += RowValue(r);
            if (FProcessEvents) {
                QCoreApplication::processEvents();
                if (!self)
                    return;
            }
        }
        FTotal = total;
    } while (FTotalAgain);
    FInTotal = false;
    SetFooterText(1, MoneyFmt(FTotal));
}

void TStockValueWindow::OnGetDataComplete()
{
    // The footer's total is the rows' values by the method, not a column's sum.
    TGnrl_FrmBaseRepGrid::OnGetDataComplete();
    UpdateItemsTotal();
}

void TStockValueWindow::DisplayReport()
{
    // A failed statement leaves the footer at 0 (the pattern's display sees to it).
    FTotal = Money();
    TRepGridWindow::DisplayReport();
}

QString TStockValueWindow::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    switch (ACol) {
    case StockField: return stockrep::qtyText(Value);
    case 5: return MoneyFmtPrice(RowPrice(ARow).toDouble());
    case 6: return MoneyFmt(RowValue(ARow));
    default: break;
    }
    return Value.isValid() ? Value.toString() : QString();
}

bool TStockValueWindow::IsColHaveTotal(int ACol) { return ACol == 6; }

int TStockValueWindow::GetColAlignment(int ACol)
{
    return ACol == StockField ? build::taRight : TRepGridWindow::GetColAlignment(ACol);
}

void TStockValueWindow::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 90, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 100, 0, 90, H, build::taBidiX, vrhfaRight);
}

QString TStockValueWindow::HeaderText(int Code)
{
    if (Code == 10)
        return repfilt::LabelValue(PlaceLabel(), PlaceCombo());
    if (Code == 11)
        return repfilt::LabelValue(LblMethod, CmbMethod);
    return QString();
}

QString TStockValueWindow::RepReadTextField(int FieldCode)
{
    // A stored design's field of the footer's total.
    if (FieldCode == 4006)
        return FooterText(1);
    return TRepGridWindow::RepReadTextField(FieldCode);
}

// ---- one store ---------------------------------------------------------------------------

TStore_FrmRepStorItemsVal::TStore_FrmRepStorItemsVal(QWidget *AOwner) : TStockValueWindow(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmRepStorItemsVal"));
    QWidget *store = AddFilterPanel("PanStore");
    CmbStores = AddLabelCombo(store, LblStore, "LblStore", "CmbStores", 180);
    // The store first, then the method.
    if (auto *line = lineLayout(0)) {
        line->removeWidget(store);
        line->insertWidget(0, store);
    }
    LblTo->setText(QStringLiteral("To :"));
    FProcessEvents = true;
}

void TStore_FrmRepStorItemsVal::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 232;
    ADesignLang = loLatin;
}

void TStore_FrmRepStorItemsVal::FormCreate()
{
    TStockValueWindow::FormCreate();
    dpToDate->SetMyDate(WorkDayNumber());
}

void TStore_FrmRepStorItemsVal::LoadPlaces() { stockrep::loadUserStores(CmbStores, Lang(), true); }

QString TStore_FrmRepStorItemsVal::NoPlaceText() const { return QStringLiteral("Select Store"); }

void TStore_FrmRepStorItemsVal::ReadPlace()
{
    StoreId = repfilt::ComboId(CmbStores);
    // Today is the stock as it is now: no day is asked for. A working period that starts
    // after today reads every day asked for as that day (today's stock there holds later
    // documents).
    const int day = dpToDate->GetMyDate();
    ToDay = day == TodayDayNumber() && day == WorkDayNumber() ? 0 : day;
    Fd = 0;
    Td = ToDay;
}

QString TStore_FrmRepStorItemsVal::GetSql()
{
    if (SearchTmpSql.isEmpty() || StoreId <= 0)
        return QString();
    return StoreEngine::GetRepStoreItemsValSqlX(StoreId, SearchTmpSql, ToDay, ChkUseBarcode->isChecked());
}

void TStore_FrmRepStorItemsVal::Grid1DblClick()
{
    TAbstractRecordSet *d = GetData();
    const qint64 row = Grid1->CurrentRow() - Grid1->FixedRows();
    if (!DoShowItemTrans || !d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 1)
        return;
    const quint32 item = quint32(VarToInt64(d->GetValue(row, d->FieldsCount() - 1), 0));
    DoShowItemTrans(item, QString(), QString(), StoreId, 0, 0);
}

// ---- the stores of a branch --------------------------------------------------------------

TStore_FrmRepBranchItemsVal::TStore_FrmRepBranchItemsVal(QWidget *AOwner) : TStockValueWindow(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmRepBranchItemsVal"));
    for (QWidget *w : std::initializer_list<QWidget *>{LblTo, dpToDate})
        w->hide();
    QWidget *branch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(branch, LblBranch, "LblBranch", "CmbBranches", 180);
    if (auto *line = lineLayout(0)) {
        line->removeWidget(branch);
        line->insertWidget(0, branch);
    }
}

void TStore_FrmRepBranchItemsVal::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 269;
    ADesignLang = loLatin;
}

void TStore_FrmRepBranchItemsVal::LoadPlaces()
{
    repfilt::ReloadKeepIndex(CmbBranches, [this] {
        if (!AppBaseHelper)
            return;
        // Every branch; the company's own row (the first) stands for all of them.
        AppBaseHelper->LoadUserBranches(CmbBranches, true);
        if (CmbBranches->count() > 0)
            CmbBranches->setItemText(0, repfilt::GenText(QStringLiteral("All"), "All", "الكل"));
        CmbBranches->setCurrentIndex(CmbBranches->count() > 0 ? 0 : -1);
        // A user bound to a branch values that branch's stores only.
        repfilt::AdjustUserBranch(CmbBranches);
    });
    if (CmbBranches->currentIndex() < 0 && CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
}

QString TStore_FrmRepBranchItemsVal::NoPlaceText() const { return QStringLiteral("Select branch"); }

void TStore_FrmRepBranchItemsVal::ReadPlace() { BranchId = repfilt::ComboId(CmbBranches); }

QString TStore_FrmRepBranchItemsVal::GetSql()
{
    if (SearchTmpSql.isEmpty())
        return QString();
    return StoreEngine::GetRepBranchItemsValSql(BranchId, SearchTmpSql, ChkUseBarcode->isChecked());
}

void RegisterStockValueForms()
{
    RegisterReportWindow<TStore_FrmRepStorItemsVal>(QStringLiteral("TStore_FrmRepStorItemsVal"));
    RegisterReportWindow<TStore_FrmRepBranchItemsVal>(QStringLiteral("TStore_FrmRepBranchItemsVal"));
}
