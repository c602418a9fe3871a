/*
 * Puts up the stock list reports: movement totals of chosen items, units, groups, item prices, and
 * items at reorder level, the last also as a start-up notice. TStockListWindow builds the common
 * frame of filter row, buttons and grid; a window adds its filters in its constructor, and
 * FormCreate places the buttons after them. A display then goes through GetSql, which returns an
 * empty string while a needed filter is missing, and GetGridColText turns the fetched values into
 * cell text. The windows that ask for items keep the answer in SearchTmpSql, and the notice takes
 * its store from static members filled before it is created.
 */
#include "reports/stock/StockListForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "appcore/RepStyle.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/VarConvert.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportTable.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/StockRepParts.h"
#include "stores/StoreConsts.h"
#include "stores/StoreEngine.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

// ---------------------------------------------------------------------------------------
// What the simpler windows share

TStockListWindow::TStockListWindow(QWidget *AOwner, const QList<int> &Widths) : TGnrl_FrmBaseRepGrid(AOwner)
{
    // Qt destroys the window when it closes, so a pointer to it must not be kept beyond that. The
    // reorder notice switches this off again.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    FilterRow = new QHBoxLayout;
    FilterRow->setObjectName(QStringLiteral("FilterRow"));
    // The buttons are created here but not yet placed, because the derived constructors still have
    // to put their filters into the row.
    BtnDisplayReport = stockrep::namedButton(ClientArea(), "BtnDisplayReport");
    BtnDisplayReport->setDefault(true);
    BtnPreview = stockrep::namedButton(ClientArea(), "BtnPreview");
    BtnPreview->setAutoDefault(false);
    outer->addLayout(FilterRow);
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), Widths);
    Grid1->setMinimumSize(600, 260);
    outer->addWidget(Grid1, 1);
    // A list of many columns opens as wide as they are (the main window's area bounds it):
    // at the grid's least width their headings would be cut.
    int columns = 0;
    // One extra pixel per column for its grid line. The eight widths of the movement totals add up
    // to 770, so 778 exceeds the minimum of 600 and the window opens 838 wide; the units list
    // needs 493 and keeps its default size.
    for (int w : Widths)
        columns += w + 1;
    if (columns > Grid1->minimumWidth())
        resize(columns + 60, 440);
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
}

// Derived windows call this first in their own FormCreate. Filters must be in the row by then,
// since whatever is added later lands to the right of the buttons.
void TStockListWindow::FormCreate()
{
    // The buttons after the filters the window put in the row.
    FilterRow->addStretch(1);
    FilterRow->addWidget(BtnDisplayReport);
    FilterRow->addWidget(BtnPreview);
    SetRepGrid(Grid1);
}

void TStockListWindow::ShowMsg(const char *Key, const char *Latin, const char *Arabic)
{
    MsgBox(FormMsg(this, QString::fromLatin1(Key), Latin, Arabic), {msbOk}, msiInformation);
}

// ---------------------------------------------------------------------------------------
// Items movement totals

TStore_FrmItemsTrans::TStore_FrmItemsTrans(QWidget *AOwner)
    : TStockListWindow(AOwner, {90, 200, 90, 80, 80, 80, 80, 70})
{
    setObjectName(QStringLiteral("Store_FrmItemsTrans"));
    LblStore = stockrep::namedLabel(ClientArea(), "LblStore");
    CmbStores = stockrep::namedCombo(ClientArea(), "CmbStores", 180);
    Period = new TRepPeriodBox(ClientArea());
    Period->EdtFrom->setObjectName(QStringLiteral("dpFromDate"));
    Period->EdtTo->setObjectName(QStringLiteral("dpToDate"));
    ChkAllItems = new QCheckBox(ClientArea());
    ChkAllItems->setObjectName(QStringLiteral("ChkAllItems"));
    FilterRow->addWidget(LblStore);
    FilterRow->addWidget(CmbStores);
    FilterRow->addWidget(Period, 1);
    FilterRow->addWidget(ChkAllItems);
    // Six cells: the caption, four sums and an empty one under the unit column. The footer grid
    // gets the address of this list, so the sums are written into it in place.
    FFooter = QStringList(QList<QString>(6));
    FooterGrid = stockrep::bandGrid(ClientArea(), "FooterGrid", 6, &FFooter);
    ClientArea()->layout()->addWidget(FooterGrid);
}

void TStore_FrmItemsTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 221;
    ADesignLang = loLatin;
}

void TStore_FrmItemsTrans::FormCreate()
{
    TStockListWindow::FormCreate();
    Grid1->OnDblClick = [this](QObject *) { Grid1DblClick(); };
    LoadStores();
    // Sets the footer cells to the initial column widths.
    RepGridColsChanged();
}

void TStore_FrmItemsTrans::LoadStores()
{
    stockrep::loadUserStores(CmbStores, Lang(), true);
}

void TStore_FrmItemsTrans::LoadFormStrings()
{
    ApplyFormTexts(this, Lang(),
                   {{"", "Detailed Item Transaction", "الحركة الاجمالية للأصناف"},
                    {"LblStore", "Store :", "المستودع :"},
                    {"ChkAllItems", "All items", "كل الأصناف"},
                    {"BtnDisplayReport", "Display Results", "عرض التقرير"},
                    {"BtnPreview", "Print Preview", "معاينة الطباعة"},
                    {"Grid1.0", "Item code", "كود الصنف"},
                    {"Grid1.1", "Item name", "اسم الصنف"},
                    {"Grid1.2", "Model", "الموديل"},
                    {"Grid1.3", "Previous balance", "رصيد سابق"},
                    {"Grid1.4", "In", "وارد"},
                    {"Grid1.5", "Out", "منصرف"},
                    {"Grid1.6", "Balance", "الرصيد"},
                    {"Grid1.7", "Unit", "الوحدة"}});
    Period->SetCaptions(stockrep::txt(Lang(), "From :", "من :"), stockrep::txt(Lang(), "To :", "إلي :"));
    // Just the caption depends on the language; the sums in cells 1 to 4 stay as they are. The
    // grid is repainted below because it reads the list through a pointer.
    FFooter[0] = stockrep::txt(Lang(), "Total", "الاجمـــالي");
    TStockListWindow::LoadFormStrings();
    FooterGrid->InvalidateGrid();
}

void TStore_FrmItemsTrans::LangChanged()
{
    // An empty list means that FormCreate hasn't loaded the stores yet, and there is nothing to
    // translate.
    if (CmbStores->count() > 0)
        LoadStores();
    TStockListWindow::LangChanged();
}

void TStore_FrmItemsTrans::BtnDisplayReportClick()
{
    // An empty condition means no items were chosen, and the display ends without a message.
    // SearchTmpSql and StoreId are assigned after both checks have passed, so an abandoned attempt
    // leaves the filters of the report on screen untouched.
    const QString cond = stockrep::askItems(this);
    if (cond.isEmpty())
        return;
    if (CmbStores->currentIndex() < 0) {
        ShowMsg("SelectStore", "Please select a store", "الرجاء اختيار المستودع");
        return;
    }
    SearchTmpSql = cond;
    StoreId = repfilt::ComboId(CmbStores);
    DisplayReport();
}

QString TStore_FrmItemsTrans::GetSql()
{
    // The period is read when the statement is built, and Fd and Td keep it for the printed
    // heading and for the double click.
    Period->GetRange(Fd, Td);
    if (SearchTmpSql.isEmpty())
        return QString();
    return StoreEngine::GetItemsTransSql(SearchTmpSql, StoreId, Fd, Td, ChkAllItems->isChecked());
}

QString TStore_FrmItemsTrans::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    // Columns 3 to 6 are the previous balance, in, out and balance. The same range is used for the
    // alignment and the totals below, so a moved column means changing the three together.
    Q_UNUSED(ARow)
    if (ACol >= 3 && ACol <= 6)
        return stockrep::qtyText(Value);
    return Value.isValid() ? Value.toString() : QString();
}

int TStore_FrmItemsTrans::GetColAlignment(int ACol)
{
    return ACol >= 3 && ACol <= 6 ? build::taRight : TStockListWindow::GetColAlignment(ACol);
}

bool TStore_FrmItemsTrans::IsColHaveTotal(int ACol)
{
    return ACol >= 3 && ACol <= 6;
}

void TStore_FrmItemsTrans::DisplayReport()
{
    TStockListWindow::DisplayReport();
    // A failed statement leaves no totals of the report before.
    TAbstractRecordSet *d = GetData();
    // OnGetDataComplete copes with missing data: it finds no rows to add and writes zero sums.
    if (!d || d->FieldsCount() == 0)
        OnGetDataComplete();
}

void TStore_FrmItemsTrans::OnGetDataComplete()
{
    TAbstractRecordSet *d = GetData();
    // Footer cell i sums record column i + 2, so cells 1 to 4 take columns 3 to 6. The sums are
    // added as Money, not as floating-point numbers, which avoids binary rounding drift.
    for (int i = 1; i <= 4; ++i) {
        Money sum;
        if (d && d->FieldsCount() > 6)
            for (qint64 r = 0; r < d->RowCount(); ++r)
                sum += Money::fromString(d->GetValue(r, i + 2).toString());
        FFooter[i] = sum.toString();
    }
    FooterGrid->InvalidateGrid();
}

void TStore_FrmItemsTrans::RepGridColsChanged()
{
    // The caption spans columns 0 to 2, and each later cell sits under one column.
    stockrep::spanCols(FooterGrid, Grid1, {0, 3, 4, 5, 6, 7});
}

void TStore_FrmItemsTrans::Grid1DblClick()
{
    TAbstractRecordSet *d = GetData();
    const qint64 row = Grid1->CurrentRow() - Grid1->FixedRows();
    if (!DoShowItemTrans || !d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 1)
        return;
    // The item id is the last field of the record, behind the columns shown in the grid.
    const quint32 item = quint32(VarToInt64(d->GetValue(row, d->FieldsCount() - 1), 0));
    // Code and name are left empty because the movement window finds the item by its id. Store and
    // period are those of the last display, so the detail matches the totals on this row.
    DoShowItemTrans(item, QString(), QString(), StoreId, Fd, Td);
}

void TStore_FrmItemsTrans::SetRepStyle(TRepStyle &RepStyle)
{
    TStockListWindow::SetRepStyle(RepStyle);
    // One line for store and period, a gap of 2 and one line for the column headings: with h = 6
    // this gives 14.
    RepStyle.DetHeaderHeight = float(2 * rowHeightMm(Grid1) + 2);
}

void TStore_FrmItemsTrans::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    // The base class fills the section first; the fields below are added to what it made.
    TStockListWindow::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec)
        return;
    const double h = rowHeightMm(Grid1);
    if (SecId == rsTableHeader) {
        SectionFont font(Sec, 12, true);
        textField(Sec, 10, 0, 0, 80, h, build::taBidi, vrhfaLeft);
        textField(Sec, 11, 85, 0, 85, h, build::taBidiX, vrhfaRight);
    } else if (SecId == rsTableFooter) {
        // The caption takes the printed width of the first three columns less 5, but at least 10:
        // a width of 60 gives 55, a width of 12 gives 10.
        SectionFont font(Sec, 12, true);
        // The caption is the field's own text: code 0 asks the window nothing.
        build::Text(Sec, vrftText, 0, repfilt::GenText(QStringLiteral("Total"), "Total", "الاجمالي"), 0, 1,
                    qMax(SumOfDetailsWidths(0, 2) - 5, 10.0), h, build::taBidiX, build::vaMiddle, vrhfaLeft, 12, true,
                    true);
    }
}

QString TStore_FrmItemsTrans::RepReadTextField(int FieldCode)
{
    switch (FieldCode) {
    case 10:
        return ac(LblStore->text()) + CmbStores->currentText();
    case 11:
        return GetDateInfo(Fd, Td);
    default:
        break;
    }
    // A total field's code is 5000 plus its grid column, and footer cell 1 belongs to column 3.
    // Code 5003 therefore reads cell 1 and code 5006 cell 4. Code 5002 would reach the caption,
    // which is printed separately, so it returns nothing.
    if (FieldCode >= 5000 && FieldCode <= 5099) {
        const int c = FieldCode - 5002;
        return c >= 1 && c < FFooter.size() ? FFooter.value(c) : QString();
    }
    return TStockListWindow::RepReadTextField(FieldCode);
}

// ---------------------------------------------------------------------------------------
// Units and groups

TStore_FrmRepUnits::TStore_FrmRepUnits(QWidget *AOwner) : TStockListWindow(AOwner, {90, 200, 200})
{
    // There are no filters here, so the row above the grid holds just the two buttons.
    setObjectName(QStringLiteral("Store_FrmRepUnits"));
}

void TStore_FrmRepUnits::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 223;
    ADesignLang = loLatin;
}

QString TStore_FrmRepUnits::GetSql()
{
    // The statement takes no arguments, so a new display simply reads the units again.
    return StoreEngine::GetUnitsSql();
}

void TStore_FrmRepUnits::LoadFormStrings()
{
    ApplyFormTexts(this, Lang(),
                   {{"", "Detailed Item Transaction", "بيانات الوحدات"},
                    {"BtnDisplayReport", "Display Results", "عرض التقرير"},
                    {"BtnPreview", "Print Preview", "معاينة الطباعة"},
                    {"Grid1.0", "Unit Code", "كود الوحدة"},
                    {"Grid1.1", "Arabic Name", "الاسم العربي"},
                    {"Grid1.2", "Latin Name", "الاسم اللاتيني"}});
    TStockListWindow::LoadFormStrings();
}

TStore_FrmRepGroups::TStore_FrmRepGroups(QWidget *AOwner) : TStockListWindow(AOwner, {90, 200, 200})
{
    setObjectName(QStringLiteral("Store_FrmRepGroups"));
}

void TStore_FrmRepGroups::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 224;
    ADesignLang = loLatin;
}

QString TStore_FrmRepGroups::GetSql()
{
    // As with the units, nothing is asked before the display.
    return StoreEngine::GetGroupsSql();
}

void TStore_FrmRepGroups::LoadFormStrings()
{
    ApplyFormTexts(this, Lang(),
                   {{"", "Items Groups", "مجموعات الأصناف"},
                    {"BtnDisplayReport", "Display Results", "عرض التقرير"},
                    {"BtnPreview", "Print Preview", "معاينة الطباعة"},
                    {"Grid1.0", "Group Code", "كود المجموعة"},
                    {"Grid1.1", "Arabic Name", "الاسم العربي"},
                    {"Grid1.2", "Latin Name", "الاسم اللاتيني"}});
    TStockListWindow::LoadFormStrings();
}

// ---------------------------------------------------------------------------------------
// Items with their prices

TStore_FrmRepItems::TStore_FrmRepItems(QWidget *AOwner)
    : TStockListWindow(AOwner, {90, 200, 90, 70, 80, 80, 80, 80, 80, 80, 80})
{
    // Eleven columns: four that describe the item and seven prices. Their widths need 1021 pixels
    // with the grid lines, so the base constructor asks for a window 1081 wide.
    setObjectName(QStringLiteral("Store_FrmRepItems"));
}

void TStore_FrmRepItems::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 229;
    ADesignLang = loLatin;
}

void TStore_FrmRepItems::BtnDisplayReportClick()
{
    const QString cond = stockrep::askItems(this);
    // Leaving without a choice of items keeps the earlier condition and the report on screen.
    if (cond.isEmpty())
        return;
    SearchTmpSql = cond;
    DisplayReport();
}

QString TStore_FrmRepItems::GetSql()
{
    // Without a chosen set of items there is no statement to run.
    return SearchTmpSql.isEmpty() ? QString() : StoreEngine::GetItemsSql(SearchTmpSql);
}

QString TStore_FrmRepItems::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    if (!Value.isValid())
        return QString();
    // From column 4 on the values are prices and go through the price format. A missing price was
    // already returned as blank above, so it isn't shown as zero.
    if (ACol >= 4)
        return MoneyFmtPrice(Value.toDouble());
    return Value.toString();
}

int TStore_FrmRepItems::GetColAlignment(int ACol)
{
    // Uses the same bound as the price format, so a new column before the prices shifts both.
    return ACol >= 4 ? build::taRight : TStockListWindow::GetColAlignment(ACol);
}

void TStore_FrmRepItems::LoadFormStrings()
{
    ApplyFormTexts(this, Lang(),
                   {{"", "Detailed Item Transaction", "بيانات الأصناف"},
                    {"BtnDisplayReport", "Display Results", "عرض التقرير"},
                    {"BtnPreview", "Print Preview", "معاينة الطباعة"},
                    {"Grid1.0", "Item code", "رقم الصنف"},
                    {"Grid1.1", "Item name", "اسم الصنف"},
                    {"Grid1.2", "Model", "الموديل"},
                    {"Grid1.3", "Unit", "الوحدة"},
                    {"Grid1.4", "Sale price", "سعر البيع"},
                    {"Grid1.5", "Second price", "سعر ثاني"},
                    {"Grid1.6", "Third price", "سعر ثالث"},
                    {"Grid1.7", "Fourth price", "سعر رابع"},
                    {"Grid1.8", "Fifth price", "سعر خامس"},
                    {"Grid1.9", "Purchase price", "سعر الشراء"},
                    {"Grid1.10", "First cost", "تكلفة أول"}});
    TStockListWindow::LoadFormStrings();
}

// ---------------------------------------------------------------------------------------
// Reorder

TStore_FrmItemsReorder::TStore_FrmItemsReorder(QWidget *AOwner)
    : TStockListWindow(AOwner, {90, 200, 90, 70, 70, 70, 70})
{
    setObjectName(QStringLiteral("Store_FrmItemsReorder"));
    // Label and combo enter the row here, ahead of the buttons. The notice window, derived from
    // this one, inherits them and hides the combo.
    LblStore = stockrep::namedLabel(ClientArea(), "LblStore");
    CmbStores = stockrep::namedCombo(ClientArea(), "CmbStores", 180);
    FilterRow->addWidget(LblStore);
    FilterRow->addWidget(CmbStores);
    // The reorder level, the stock and what is needed stand right as numbers do, on screen
    // and on paper (the printed table takes the grid's alignments).
    for (int c = 3; c <= 5; ++c)
        Grid1->Columns()->Items(c)->SetAlignment(vcaRightJustify);
}

void TStore_FrmItemsReorder::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 222;
    ADesignLang = loLatin;
}

void TStore_FrmItemsReorder::FormCreate()
{
    TStockListWindow::FormCreate();
    // No store is chosen at first.
    stockrep::loadUserStores(CmbStores, Lang(), false);
    // Set after the first load, so a language change arriving earlier doesn't fill the store list
    // ahead of time.
    FCreated = true;
}

void TStore_FrmItemsReorder::LangChanged()
{
    if (FCreated)
        stockrep::loadUserStores(CmbStores, Lang(), false);
    TStockListWindow::LangChanged();
}

void TStore_FrmItemsReorder::LoadFormStrings()
{
    ApplyFormTexts(this, Lang(),
                   {{"", "Items Reorder", "اعادة طلب الأصناف"},
                    {"LblStore", "Store :", "المستودع :"},
                    {"BtnDisplayReport", "Display Results", "عرض التقرير"},
                    {"BtnPreview", "Print Preview", "معاينة الطباعة"},
                    {"Grid1.0", "Item Code", "كود الصنف"},
                    {"Grid1.1", "Item Name", "اسم الصنف"},
                    {"Grid1.2", "Model", "الموديل"},
                    {"Grid1.3", "Reorder", "حد الطلب"},
                    {"Grid1.4", "Stock", "الرصيد"},
                    {"Grid1.5", "Needed", "المطلوب"},
                    {"Grid1.6", "Unit", "الوحدة"}});
    TStockListWindow::LoadFormStrings();
}

void TStore_FrmItemsReorder::BtnDisplayReportClick()
{
    // The list starts without a selection, so this check is what a user meets who presses the
    // button straight away.
    if (CmbStores->currentIndex() < 0) {
        ShowMsg("SelectStore", "Please select a store", "الرجاء اختيار المستودع");
        return;
    }
    DisplayReport();
}

QString TStore_FrmItemsReorder::GetSql()
{
    // The store is read from the combo at this point; an id of 0 yields no statement.
    const int store = repfilt::ComboId(CmbStores);
    return store != 0 ? StoreEngine::GetReorderSql(store) : QString();
}

QString TStore_FrmItemsReorder::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    if (ACol >= 3 && ACol <= 5)
        return stockrep::qtyText(Value);
    return Value.isValid() ? Value.toString() : QString();
}

QString TStore_FrmItemsReorder::StoreName() const
{
    // Used in the printed heading. The notice has its own version, since its combo is hidden and
    // its store stands in a read-only field.
    return CmbStores->currentText();
}

void TStore_FrmItemsReorder::SetRepStyle(TRepStyle &RepStyle)
{
    TStockListWindow::SetRepStyle(RepStyle);
    // One line for the store and one for the column headings, with no gap between: 12 for h = 6.
    RepStyle.DetHeaderHeight = float(2 * rowHeightMm(Grid1));
}

void TStore_FrmItemsReorder::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TStockListWindow::OnCreateSec(Sec, SecId, RepStyle);
    if (Sec && SecId == rsTableHeader)
        textField(Sec, 10, 0, 0, 150, rowHeightMm(Grid1), build::taBidi, vrhfaNone);
}

QString TStore_FrmItemsReorder::RepReadTextField(int FieldCode)
{
    // Answers the field that OnCreateSec placed in the table header under the same code.
    if (FieldCode == 10)
        return ac(LblStore->text()) + StoreName();
    return TStockListWindow::RepReadTextField(FieldCode);
}

// ---------------------------------------------------------------------------------------
// The reorder notice

TStore_FrmReorderNotify::TStore_FrmReorderNotify(QWidget *AOwner) : TStore_FrmItemsReorder(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmReorderNotify"));
    // Reverses the setting made by TStockListWindow: this window is run through ShowModalForm, and
    // closing it doesn't destroy it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Combo and button are hidden rather than removed, because the inherited code still uses them:
    // FormCreate loads the stores into the combo and puts the button in the row.
    CmbStores->hide();
    BtnDisplayReport->hide();
    EdtStoreName = new QLineEdit(ClientArea());
    EdtStoreName->setObjectName(QStringLiteral("EdtStoreName"));
    EdtStoreName->setReadOnly(true);
    FilterRow->addWidget(EdtStoreName);
    PanPopup = new QWidget(ClientArea());
    PanPopup->setObjectName(QStringLiteral("PanPopup"));
    auto *buttons = new QHBoxLayout(PanPopup);
    BtnClose = stockrep::namedButton(PanPopup, "BtnClose");
    buttons->addStretch(1);
    buttons->addWidget(BtnClose);
    // Added to the outer layout after the grid, so the close button sits at the bottom of the
    // window.
    ClientArea()->layout()->addWidget(PanPopup);
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

void TStore_FrmReorderNotify::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 254;
    ADesignLang = loLatin;
}

void TStore_FrmReorderNotify::FormCreate()
{
    TStore_FrmItemsReorder::FormCreate();
    // NoticeStoreName and NoticeStoreId must be set before the window is created;
    // ShowReorderNotify does so. The report runs straight away, as there is no display button to
    // press.
    EdtStoreName->setText(NoticeStoreName);
    DisplayReport();
}

void TStore_FrmReorderNotify::LangChanged()
{
    // Goes past the reorder window's version on purpose of the fixed store: there is no visible
    // store list to reload, and the base class handles the captions.
    TStockListWindow::LangChanged();
}

QString TStore_FrmReorderNotify::GetSql()
{
    // Takes the store of the notice, not the hidden combo, which has no selection.
    return StoreEngine::GetItemsReorderNotifySql(NoticeStoreId);
}

QString TStore_FrmReorderNotify::StoreName() const
{
    return EdtStoreName->text();
}

void TStore_FrmReorderNotify::LoadFormStrings()
{
    // The inherited texts come first. They include a window title, which the call below replaces
    // with the title of the notice, so the order matters.
    TStore_FrmItemsReorder::LoadFormStrings();
    ApplyFormTexts(this, Lang(),
                   {{"", "Items at reorder level", "أصناف وصلت حد الطلب"},
                    {"BtnClose", "Close", "إغلاق"}});
}

// Opens the notice when the setting is "1", the user has at least one store, may use the window,
// and that store has items to report. Failing one of these, it returns without a message, so
// nothing interrupts the start-up.
void TStore_FrmReorderNotify::ShowReorderNotify()
{
    if (!AppBaseHelper || AppBaseHelper->SettingValue(QStringLiteral("StartNotifyReorder")) != QStringLiteral("1"))
        return;
    THelperUser *u = AppBaseHelper->GetHelperUser();
    TUserDataList *stores = u ? u->GetData(udtStores) : nullptr;
    // The first store in the user's list is the one checked; other stores aren't looked at. A
    // missing user, a missing list or an empty one all end in a null record here.
    TBiRecord *first = stores && stores->Count() > 0 ? stores->GetItems(0) : nullptr;
    if (!first)
        return;
    // Stored in static members because the window is created from its class entry and receives no
    // arguments; its FormCreate and GetSql read them from there.
    NoticeStoreId = int(first->GetId());
    NoticeStoreName = first->GetAL(AppBaseHelper->Lang());
    // The permission is tested first, so the count isn't queried for a user who may not see the
    // window.
    if (!AppBaseHelper->CanUseForm(QStringLiteral("TStore_FrmReorderNotify"))
        || !StoreEngine::GetReorderCount(NoticeStoreId))
        return;
    const TFormClass *cls = FormClasses::Find(QStringLiteral("TStore_FrmReorderNotify"));
    if (cls)
        AppBaseHelper->ShowModalForm(*cls, ApplicationMainForm());
}

void RegisterStockListForms()
{
    const QString base = QStringLiteral("TGnrl_FrmBaseRepGrid");
    RegisterFormClass<TStore_FrmItemsTrans>(QStringLiteral("TStore_FrmItemsTrans"), true, base);
    RegisterFormClass<TStore_FrmRepUnits>(QStringLiteral("TStore_FrmRepUnits"), true, base);
    RegisterFormClass<TStore_FrmRepGroups>(QStringLiteral("TStore_FrmRepGroups"), true, base);
    RegisterFormClass<TStore_FrmRepItems>(QStringLiteral("TStore_FrmRepItems"), true, base);
    RegisterFormClass<TStore_FrmItemsReorder>(QStringLiteral("TStore_FrmItemsReorder"), true, base);
    // ShowReorderNotify uses this name both to find the class and to check the user's permission,
    // so the strings must stay the same.
    RegisterFormClass<TStore_FrmReorderNotify>(QStringLiteral("TStore_FrmReorderNotify"), false, base);
}
