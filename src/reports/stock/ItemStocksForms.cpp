/*
 * Shows stock by store in three windows: one item, the same with its last sale price, and several
 * items with a column per store. In the one-item windows a choice sets ItemId, the display button
 * does nothing while it is 0, GetSql takes the statement from StoreEngine, and OnGetDataComplete
 * sums the stock into FFooter, which serves screen and print. The price window inherits this and
 * gets its item from ShowItemStocks. The several-items window asks for items at each display;
 * GetSql collects the store captions, and OnGetDataComplete then shapes the grid from them.
 */
#include "reports/stock/ItemStocksForms.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "appcore/forms/FormClasses.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportTable.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/StockRepParts.h"
#include "stores/ItemSearch.h"
#include "stores/StoreConsts.h"
#include "stores/StoreEngine.h"
#include "stores/forms/ItemSearchForms.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

// ---------------------------------------------------------------------------------------
// One item in every store

TStore_FrmRepItemStocks::TStore_FrmRepItemStocks(QWidget *AOwner) : TGnrl_FrmBaseRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmRepItemStocks"));
    // Qt deletes the window when it is closed, so a pointer to it must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    PanTop = new QWidget(ClientArea());
    PanTop->setObjectName(QStringLiteral("PanTop"));
    auto *row = new QHBoxLayout(PanTop);
    row->setContentsMargins(0, 0, 0, 0);
    const stockrep::TItemField item = stockrep::addItemField(PanTop, row, "btnFindItem");
    LblItem = item.LblItem;
    EdtItemCode = item.EdtItemCode;
    CmbItemName = item.CmbItemName;
    btnFindItem = item.BtnFindItem;
    BtnDisplayReport = stockrep::namedButton(PanTop, "BtnDisplayReport");
    BtnDisplayReport->setDefault(true);
    BtnPreview = stockrep::namedButton(PanTop, "BtnPreview");
    // In a Qt dialog a focused auto-default button takes over Enter; switching that off leaves
    // Enter with the display button.
    BtnPreview->setAutoDefault(false);
    row->addWidget(BtnDisplayReport);
    row->addWidget(BtnPreview);
    outer->addWidget(PanTop);
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {90, 200, 90, 90, 100});
    Grid1->setMinimumSize(520, 220);
    outer->addWidget(Grid1, 1);
    // Three cells: the caption, the stock total and a blank. The footer grid is given the address
    // of this list, so later code changes the cells in place and then invalidates the grid to show
    // them.
    FFooter = QStringList(QList<QString>(3));
    FooterGrid = stockrep::bandGrid(ClientArea(), "FooterGrid", 3, &FFooter);
    outer->addWidget(FooterGrid);
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
}

TStore_FrmRepItemStocks::~TStore_FrmRepItemStocks() = default;

void TStore_FrmRepItemStocks::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 231;
    ADesignLang = loLatin;
}

void TStore_FrmRepItemStocks::FormCreate()
{
    ItemId = 0;
    ItemGui = TItemSearchGUI::Make(this);
    // A null result means no item was found: it is not accepted, and the item chosen before stays
    // in force.
    ItemGui->SetWorkData(CmbItemName, EdtItemCode, btnFindItem, [this](TBaseSearchResult *Item, bool &Accept) {
        Accept = Item != nullptr;
        if (Item)
            SelectItemCallback(Item);
    });
    SetRepGrid(Grid1);
    // The last sale price is the variant's.
    Grid1->Columns()->Items(4)->SetVisible(false);
    // The footer is lined up last, because hiding the price column and fitting the rest both
    // change the widths it follows.
    FitGridCols();
    RepGridColsChanged();
}

void TStore_FrmRepItemStocks::LoadFormStrings()
{
    ApplyFormTexts(this, Lang(),
                   {{"", "Store items stocks", "رصيد صنف في المستودعات"},
                    {"LblItem", "Item  :", "الصنف :"},
                    {"BtnDisplayReport", "Display Results", "عرض التقرير"},
                    {"BtnPreview", "Print Preview", "معاينة الطباعة"},
                    {"Grid1.0", "Store Code", "كود المستودع"},
                    {"Grid1.1", "Store Name", "اسم المستودع"},
                    {"Grid1.2", "Stock", "الرصيد"},
                    {"Grid1.3", "Unit", "الوحدة"},
                    {"Grid1.4", "Last sale price", "اخر سعر بيع"}});
    // The caption depends on the language, so it is set here and not in the constructor; the
    // footer is redrawn because its list was changed behind the grid's back.
    FFooter[0] = stockrep::txt(Lang(), "Total", "الاجمـــالي");
    TGnrl_FrmBaseRepGrid::LoadFormStrings();
    FooterGrid->InvalidateGrid();
}

void TStore_FrmRepItemStocks::SelectItemCallback(TBaseSearchResult *Item)
{
    if (!Item)
        return;
    const QString n = Item->GetAL(Lang());
    // An item without a name in the window's language is shown by its name in the other one, so
    // the field is empty only when both names are.
    CmbItemName->setEditText(n.isEmpty() ? Item->GetAL(Lang() == loArabic ? loLatin : loArabic) : n);
    EdtItemCode->setText(Item->Code());
    // The edit shows the full code, while ItemCode, which the printed header uses, keeps at most
    // 20 characters.
    ItemCode = Item->Code().left(20);
    ItemId = Item->Id();
    ItemChosen();
}

void TStore_FrmRepItemStocks::BtnDisplayReportClick()
{
    // ItemId is 0 until an item has been chosen, and then there is nothing to ask the database
    // for.
    if (ItemId != 0)
        DisplayReport();
}

QString TStore_FrmRepItemStocks::GetSql()
{
    return StoreEngine::GetRepItemStoresStockSql(ItemId);
}

QString TStore_FrmRepItemStocks::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    if (ACol == 2)
        return stockrep::qtyText(Value);
    return Value.isValid() ? Value.toString() : QString();
}

int TStore_FrmRepItemStocks::GetColAlignment(int ACol)
{
    // Column 4 is hidden in this window but shown by the derived one, which inherits this
    // alignment for its prices.
    return ACol == 2 || ACol == 4 ? build::taRight : TGnrl_FrmBaseRepGrid::GetColAlignment(ACol);
}

bool TStore_FrmRepItemStocks::IsColHaveTotal(int ACol)
{
    // Only stock can be added up across stores; a sum of the sale prices in column 4 would mean
    // nothing.
    return ACol == 2;
}

void TStore_FrmRepItemStocks::OnGetDataComplete()
{
    // Stock is decimal: the total keeps the three decimals of a quantity (4.25 kg is not 4).
    Money sum;
    // With no record set, too few fields or no rows the sum stays zero, and the footer then shows
    // a zero total and not the one of the last display. Stocks of 4.25 and 1.5 give 5.75.
    if (TAbstractRecordSet *d = GetData(); d && d->FieldsCount() > 2)
        for (qint64 r = 0; r < d->RowCount(); ++r)
            sum += Money::fromString(d->GetValue(r, 2).toString());
    FFooter[1] = stockrep::qtyTotalText(sum.toDouble());
    FooterGrid->InvalidateGrid();
}

void TStore_FrmRepItemStocks::RepGridColsChanged()
{
    // The three footer cells follow grid columns 0, 2 and 3, which puts the total, cell 1, with
    // the stock in column 2 and lets the caption take the room of code and name.
    stockrep::spanCols(FooterGrid, Grid1, {0, 2, 3});
}

void TStore_FrmRepItemStocks::SetRepStyle(TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::SetRepStyle(RepStyle);
    // Two grid rows high, leaving room for the item line that OnCreateSec adds at the top, one row
    // high.
    RepStyle.DetHeaderHeight = float(2 * rowHeightMm(Grid1));
}

void TStore_FrmRepItemStocks::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec)
        return;
    const double h = rowHeightMm(Grid1);
    if (SecId == rsTableHeader) {
        {
            // The inner block limits the life of SectionFont to the two header fields.
            SectionFont font(Sec, 12, true);
            textField(Sec, 10, 1, 0, 150, h, build::taBidi, vrhfaNone);
            textField(Sec, 11, 85, 0, 85, h, build::taBidiX, vrhfaRight);
        }
        // SectionFont is gone by now, so the size 10 and plain style set here stay as the
        // section's default for what is printed after the item line.
        TVR_Font f = Sec->GetDefFont();
        f.Size = 10;
        f.Style = 0;
        Sec->SetDefFont(f);
    } else if (SecId == rsTableFooter) {
        // The caption spans the printed widths of columns 0 and 1 less a gap of 5, but is at least
        // 10 wide: widths adding up to 60 give 55, and 12 would give 10 instead of 7.
        SectionFont font(Sec, 12, true);
        // The caption is the field's own text: code 0 asks the window nothing.
        build::Text(Sec, vrftText, 0, repfilt::GenText(QStringLiteral("Total"), "Total", "الاجمالي"), 0, 1,
                    qMax(SumOfDetailsWidths(0, 1) - 5, 10.0), h, build::taBidiX, build::vaMiddle, vrhfaLeft, 12, true,
                    true);
    }
}

QString TStore_FrmRepItemStocks::RepReadTextField(int FieldCode)
{
    switch (FieldCode) {
    case 10:
        // The code comes from the stored ItemCode, the name from the combo's current text, so both
        // must be set even when the panel is hidden.
        return ac(LblItem->text()) + ItemCode + QStringLiteral("   ") + CmbItemName->currentText();
    case 11:
        return QString();
    default:
        break;
    }
    if (FieldCode >= 5000 && FieldCode <= 5099) {
        // Footer codes count from 5001 for cell 0. 5002 gives cell 1, the total, and 5003 the
        // blank cell 2. 5001 returns nothing because OnCreateSec prints the caption itself, and
        // 5000 or codes beyond the list return nothing either.
        const int c = FieldCode - 5001;
        return c >= 1 && c < FFooter.size() ? FFooter.value(c) : QString();
    }
    return TGnrl_FrmBaseRepGrid::RepReadTextField(FieldCode);
}

// ---------------------------------------------------------------------------------------
// With the last sale price

TStore_FrmRepItemStocksX::TStore_FrmRepItemStocksX(QWidget *AOwner) : TStore_FrmRepItemStocks(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmRepItemStocksX"));
}

void TStore_FrmRepItemStocksX::FormCreate()
{
    // The inherited FormCreate must run first: it hides the price column, which is shown again
    // below. The selection panel is hidden because the item comes from ShowItemStocks. The footer
    // is lined up once more as the visible columns have changed.
    TStore_FrmRepItemStocks::FormCreate();
    PanTop->hide();
    Grid1->Columns()->Items(4)->SetVisible(true);
    RepGridColsChanged();
}

QString TStore_FrmRepItemStocksX::GetSql()
{
    return StoreEngine::GetRepItemStoresStockWithPriceSql(ItemId);
}

QString TStore_FrmRepItemStocksX::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    // Prices have their own format; the other columns, with the stock among them, are left to the
    // parent class.
    if (ACol == 4)
        return Value.isValid() ? MoneyFmtPrice(Value.toDouble()) : QString();
    return TStore_FrmRepItemStocks::GetGridColText(ACol, ARow, Value);
}

void TStore_FrmRepItemStocksX::ShowItemStocks(quint32 ItemId, const QString &Code, const QString &Name)
{
    // The window is found by its registered name, so RegisterItemStocksForms must have run. If the
    // class, the helper or the window is not there, the call ends without a message.
    const TFormClass *cls = FormClasses::Find(QStringLiteral("TStore_FrmRepItemStocksX"));
    if (!cls || !AppBaseHelper)
        return;
    auto *f = qobject_cast<TStore_FrmRepItemStocksX *>(AppBaseHelper->ShowForm(*cls, ApplicationMainForm()));
    if (!f)
        return;
    // The hidden fields are filled all the same, since the printed header reads the name from
    // CmbItemName. ItemId has to be set before the click below, which displays nothing when the id
    // is 0.
    f->EdtItemCode->setText(Code);
    f->CmbItemName->setEditText(Name);
    f->ItemCode = Code.left(20);
    f->ItemId = ItemId;
    f->ItemChosen();
    f->BtnDisplayReportClick();
}

// ---------------------------------------------------------------------------------------
// Chosen items, a column per store

TStore_FrmRepItemsStocks::TStore_FrmRepItemsStocks(QWidget *AOwner) : TGnrl_FrmBaseRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmRepItemsStocks"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    BtnDisplayReport = stockrep::namedButton(ClientArea(), "BtnDisplayReport");
    BtnDisplayReport->setDefault(true);
    BtnPreview = stockrep::namedButton(ClientArea(), "BtnPreview");
    BtnPreview->setAutoDefault(false);
    row->addStretch(1);
    row->addWidget(BtnDisplayReport);
    row->addWidget(BtnPreview);
    outer->addLayout(row);
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {90, 200, 90});
    Grid1->setMinimumSize(520, 260);
    outer->addWidget(Grid1, 1);
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
}

void TStore_FrmRepItemsStocks::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 233;
    ADesignLang = loLatin;
}

void TStore_FrmRepItemsStocks::FormCreate()
{
    SetRepGrid(Grid1);
}

void TStore_FrmRepItemsStocks::LoadFormStrings()
{
    ApplyFormTexts(this, Lang(),
                   {{"", "Store items stocks", "أرصدة الأصناف في المستودعات"},
                    {"BtnDisplayReport", "Display Results", "عرض التقرير"},
                    {"BtnPreview", "Print Preview", "معاينة الطباعة"},
                    {"Grid1.0", "Item Code", "كود الصنف"},
                    {"Grid1.1", "Item Name", "اسم الصنف"},
                    {"Grid1.2", "Model", "الموديل"}});
    TGnrl_FrmBaseRepGrid::LoadFormStrings();
}

void TStore_FrmRepItemsStocks::BtnDisplayReportClick()
{
    // A cancelled search leaves the rows as they are.
    const QString cond = stockrep::askItems(this);
    if (cond.isEmpty())
        return;
    // The condition is kept in the window because GetSql takes no arguments and reads it from here
    // when DisplayReport runs.
    SearchTmpSql = cond;
    DisplayReport();
}

QString TStore_FrmRepItemsStocks::GetSql()
{
    // The captions are emptied first, so that stores of the last display do not remain.
    // StoreEngine is handed the list along with the condition and fills it to go with the
    // statement, one caption per store column.
    GCaptions.Clear();
    if (SearchTmpSql.isEmpty())
        return QString();
    return StoreEngine::GetRepItemsStocksSql(SearchTmpSql, GCaptions);
}

void TStore_FrmRepItemsStocks::OnGetDataComplete()
{
    // The store columns of this display only. The widths are fitted to the grid from the
    // design widths each time: fitted again from the last fit, the item columns would keep
    // the room they took and squeeze the stores' columns below their names (on screen and
    // on paper, which prints the grid's widths).
    Grid1->SetColCount(3 + GCaptions.Count());
    const int fixedWidths[] = {90, 200, 90};
    for (int i = 0; i < 3; ++i)
        Grid1->Columns()->Items(i)->SetWidth(fixedWidths[i]);
    const QFontMetrics fm(Grid1->font());
    for (int i = 0; i < GCaptions.Count(); ++i) {
        TVGridColumn *c = Grid1->Columns()->Items(3 + i);
        // A store column is as wide as its name plus 16 pixels, and no less than 80: a name of 100
        // pixels gives 116, one of 40 gives 80. With three stores the columns are 3 to 5.
        c->SetWidth(qMax(80, fm.horizontalAdvance(GCaptions.Strings(i)) + 16));
        c->SetAlignment(vcaCenter);
        c->SetVisible(true);
        c->SetCaption(GCaptions.Strings(i));
    }
    FitGridCols();
    Grid1->InvalidateGrid();
}

QString TStore_FrmRepItemsStocks::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    if (ACol >= 3)
        return stockrep::qtyText(Value);
    return Value.isValid() ? Value.toString() : QString();
}

void RegisterItemStocksForms()
{
    const QString base = QStringLiteral("TGnrl_FrmBaseRepGrid");
    RegisterFormClass<TStore_FrmRepItemStocks>(QStringLiteral("TStore_FrmRepItemStocks"), true, base);
    // This name must match the one ShowItemStocks looks up. The third argument names the parent
    // class, here the one-item window and not the base grid form.
    RegisterFormClass<TStore_FrmRepItemStocksX>(QStringLiteral("TStore_FrmRepItemStocksX"), true,
                                                QStringLiteral("TStore_FrmRepItemStocks"));
    RegisterFormClass<TStore_FrmRepItemsStocks>(QStringLiteral("TStore_FrmRepItemsStocks"), true, base);
}
