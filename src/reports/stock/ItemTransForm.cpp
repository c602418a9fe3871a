/*
 * Shows how one item's stock moved in one store, with the running stock restated in a unit the
 * user picks. Choosing an item sets ItemId and fills the unit list together with UnitFactors;
 * pressing the display button copies the store and period into StoreId, Fd and Td, and GetSql
 * builds the statement from those. OnGetDataComplete then derives the shown stock column from the
 * base stock column. A change of unit repeats just that last step on the rows already held.
 * ShowItemTrans drives the same path from outside: it sets the filters, selects the item by id and
 * presses the button.
 */
#include "reports/stock/ItemTransForm.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "foundation/VarConvert.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportTable.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/StockRepParts.h"
#include "stores/ItemUnits.h"
#include "stores/StoreConsts.h"
#include "stores/StoreEngine.h"
#include "stores/forms/ItemSearchForms.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

TStore_FrmItemTrans::TStore_FrmItemTrans(QWidget *AOwner) : TGnrl_FrmBaseRepGridMem(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemTrans"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row1 = new QHBoxLayout;
    // The object names given to these widgets are the keys their captions are listed under in
    // LoadFormStrings, so a renamed widget needs its key renamed there too.
    LblStore = stockrep::namedLabel(ClientArea(), "LblStore");
    CmbStores = stockrep::namedCombo(ClientArea(), "CmbStores", 180);
    row1->addWidget(LblStore);
    row1->addWidget(CmbStores);
    const stockrep::TItemField item = stockrep::addItemField(ClientArea(), row1, "BtnFindItem");
    LblItem = item.LblItem;
    EdtItemCode = item.EdtItemCode;
    CmbItemName = item.CmbItemName;
    BtnFindItem = item.BtnFindItem;
    LblUnit = stockrep::namedLabel(ClientArea(), "LblUnit");
    CmbUnits = stockrep::namedCombo(ClientArea(), "CmbUnits", 110);
    row1->addWidget(LblUnit);
    row1->addWidget(CmbUnits);
    outer->addLayout(row1);
    auto *row2 = new QHBoxLayout;
    Period = new TRepPeriodBox(ClientArea());
    Period->EdtFrom->setObjectName(QStringLiteral("dpFromDate"));
    Period->EdtTo->setObjectName(QStringLiteral("dpToDate"));
    row2->addWidget(Period, 1);
    BtnDisplayReport = stockrep::namedButton(ClientArea(), "BtnDisplayReport");
    BtnDisplayReport->setDefault(true);
    BtnPreview = stockrep::namedButton(ClientArea(), "BtnPreview");
    BtnPreview->setAutoDefault(false);
    row2->addWidget(BtnDisplayReport);
    row2->addWidget(BtnPreview);
    outer->addLayout(row2);
    // Four empty strings, so the band grid has an entry for each group before the captions are
    // loaded. The grid receives the address of FHeader, so later code refills this same list and
    // doesn't swap it for another.
    FHeader = QStringList(QList<QString>(HeaderGroups.size()));
    HeaderGrid = stockrep::bandGrid(ClientArea(), "HeaderGrid", int(HeaderGroups.size()), &FHeader);
    outer->addWidget(HeaderGrid);
    // Nine widths for record columns 0 to 8. ColBaseStock, column 9, is fetched but has no grid
    // column.
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {90, 130, 80, 180, 70, 70, 70, 70, 90});
    Grid1->setMinimumSize(760, 260);
    outer->addWidget(Grid1, 1);
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
    // Qt emits activated when the user picks an entry, not on setCurrentIndex. LoadUnits can
    // therefore refill and select without starting a recalculation, and code that selects a unit
    // has to call CmbUnitsClick itself.
    connect(CmbUnits, &QComboBox::activated, this, [this](int) { CmbUnitsClick(); });
}

// Defined here because the header just forward-declares TItemSearchGUI, and unique_ptr needs the
// full type to destroy it.
TStore_FrmItemTrans::~TStore_FrmItemTrans() = default;

void TStore_FrmItemTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 220;
    ADesignLang = loLatin;
}

void TStore_FrmItemTrans::FormCreate()
{
    ItemId = 0;
    ItemGui = TItemSearchGUI::Make(this);
    ItemGui->SetWorkData(CmbItemName, EdtItemCode, BtnFindItem, [this](TBaseSearchResult *Item, bool &Accept) {
        Accept = Item != nullptr;
        if (Item)
            SelectItemCallback(Item);
    });
    SetRepGrid(Grid1);
    Grid1->OnDblClick = [this](QObject *) { Grid1DblClick(); };
    // A running stock below zero turns its whole row white on red.
    Grid1->OnDrawCell = [this](QObject *, int, int ARow, TVGridDrawState, QString &, PDrawCellAttribute Attr, bool &) {
        // Grid rows count the heading rows, record rows do not, hence the subtraction. The test
        // reads the rounded stock in the chosen unit: a base raw value of -5 with factor 12
        // becomes 0, and that row keeps its normal colours.
        TAbstractRecordSet *d = GetData();
        const qint64 r = ARow - Grid1->FixedRows();
        if (!d || r < 0 || r >= d->RowCount() || d->FieldsCount() <= ColStock)
            return;
        if (Money::fromString(d->GetValue(r, ColStock).toString()) < Money()) {
            Attr->Color = QColor(255, 0, 0);
            Attr->FontColor = Qt::white;
        }
    };
    LoadStores();
    // From here on LangChanged may reload the lists; before this point the stores and the item
    // search are not ready. The call after it lines the caption bands up with the initial column
    // widths.
    FCreated = true;
    RepGridColsChanged();
}

void TStore_FrmItemTrans::LoadStores()
{
    stockrep::loadUserStores(CmbStores, Lang(), true);
}

void TStore_FrmItemTrans::LoadFormStrings()
{
    // Grid1.8 has no entry here because the stock column is headed by the name of the chosen unit,
    // which is set further down.
    ApplyFormTexts(this, Lang(),
                   {{"", "Detailed Item Transaction", "الحركة التفصيلية لصنف"},
                    {"LblStore", "Store :", "المستودع :"},
                    {"LblItem", "Item  :", "الصنف :"},
                    {"LblUnit", "Unit :", "الوحدة :"},
                    {"BtnDisplayReport", "Display Results", "عرض التقرير"},
                    {"BtnPreview", "Print Preview", "معاينة الطباعة"},
                    {"Grid1.0", "Date", "التاريخ"},
                    {"Grid1.1", "Type", "نوع المستند"},
                    {"Grid1.2", "Code", "رقم المستند"},
                    {"Grid1.3", "Notes", "ملاحظات"},
                    {"Grid1.4", "Qty.", "الكمية"},
                    {"Grid1.5", "Unit", "الوحدة"},
                    {"Grid1.6", "Qty.", "الكمية"},
                    {"Grid1.7", "Unit", "الوحدة"}});
    Period->SetCaptions(stockrep::txt(Lang(), "From :", "من :"), stockrep::txt(Lang(), "To :", "إلي :"));
    // The order of the captions must match HeaderGroups, since both are used by position.
    FHeader = {stockrep::txt(Lang(), "The document", "المستند"), stockrep::txt(Lang(), "Supplied", "الوارد"),
               stockrep::txt(Lang(), "Outgoing", "المنصرف"), stockrep::txt(Lang(), "Stock", "الرصيد")};
    TGnrl_FrmBaseRepGridMem::LoadFormStrings();
    // The stock column is captioned with the chosen unit.
    if (CmbUnits->currentIndex() >= 0)
        Grid1->Columns()->Items(ColStock)->SetCaption(CmbUnits->currentText());
    // The bands paint from FHeader through a pointer and don't notice that its texts changed, so
    // they are repainted explicitly.
    HeaderGrid->InvalidateGrid();
}

// Refills the lists whose texts come from the data, then lets the base class reload the fixed
// captions. Units and name are reloaded only when an item is chosen, as both are looked up by
// ItemId.
void TStore_FrmItemTrans::LangChanged()
{
    if (FCreated) {
        LoadStores();
        if (ItemId != 0) {
            LoadUnits();
            ShowItemName();
        }
    }
    TGnrl_FrmBaseRepGridMem::LangChanged();
}

void TStore_FrmItemTrans::ShowItemName()
{
    // A first value that stays if the search object is missing or doesn't find the item; otherwise
    // the callback below replaces it.
    FItemName = StoreEngine::ItemGetName(ItemId);
    if (ItemGui && ItemGui->SearchObj()) {
        // The name in the window's language, the other one where it has none.
        ItemGui->SearchObj()->SearchById(ItemId, [this](TBaseSearchResult *Item, bool &Accept) {
            Accept = Item != nullptr;
            if (!Item)
                return;
            const QString n = Item->GetAL(Lang());
            FItemName = n.isEmpty() ? Item->GetAL(Lang() == loArabic ? loLatin : loArabic) : n;
        });
    }
    CmbItemName->setEditText(FItemName);
}

// Rebuilds CmbUnits and UnitFactors in step, so that index i means the same unit in both.
// CmbUnitsClick relies on this.
void TStore_FrmItemTrans::LoadUnits()
{
    // Read before clear(), which drops the selection. On a language change the same item comes
    // back with its units, so the old index still points at the chosen one.
    const int kept = CmbUnits->currentIndex();
    CmbUnits->clear();
    UnitFactors.clear();
    TItemCompUnits units(ItemId);
    units.FCheckDbForBarcode = false;
    units.Load();
    for (int i = 0; i < units.Count(); ++i) {
        TBaseStoreUnit *u = units.Units(i);
        CmbUnits->addItem(u->GetAL(Lang()), int(u->UnitId()));
        // A factor below 1 is raised to 1, because the stock is divided by it.
        UnitFactors << qMax(1, u->UnitFactor());
    }
    // The kept index wins if it still exists, then the unit flagged ufReport, then the first one,
    // and -1 for an item without units. With two units, a kept index of 2 is out of range and
    // falls to the flagged unit.
    int first = kept;
    if (first < 0 || first >= CmbUnits->count()) {
        first = units.IndexOfFlag(ufReport);
        if (first < 0)
            first = CmbUnits->count() > 0 ? 0 : -1;
    }
    CmbUnits->setCurrentIndex(first);
    if (first >= 0)
        Grid1->Columns()->Items(ColStock)->SetCaption(CmbUnits->currentText());
}

void TStore_FrmItemTrans::SelectItemCallback(TBaseSearchResult *Item)
{
    if (!Item)
        return;
    // Compared before ItemId is overwritten on the next line. Picking the same item again keeps
    // the chosen unit, while another item resets it to -1 so that LoadUnits picks a default.
    const bool sameItem = Item->Id() == ItemId;
    ItemId = Item->Id();
    ItemCode = Item->Code().left(13);
    EdtItemCode->setText(Item->Code());
    const QString n = Item->GetAL(Lang());
    FItemName = n.isEmpty() ? Item->GetAL(Lang() == loArabic ? loLatin : loArabic) : n;
    CmbItemName->setEditText(FItemName);
    if (!sameItem)
        CmbUnits->setCurrentIndex(-1);
    LoadUnits();
    // LoadUnits selects an entry but leaves UnitId and UnitFactor alone; this call takes them
    // over.
    CmbUnitsClick();
}

bool TStore_FrmItemTrans::SelectItemById(quint32 Id)
{
    if (!ItemGui || !ItemGui->SearchObj())
        return false;
    return ItemGui->SearchObj()->SearchById(Id, [this](TBaseSearchResult *Item, bool &Accept) {
        Accept = Item != nullptr;
        SelectItemCallback(Item);
    });
}

void TStore_FrmItemTrans::CmbUnitsClick()
{
    const int i = CmbUnits->currentIndex();
    if (i < 0 || i >= UnitFactors.size())
        return;
    Grid1->Columns()->Items(ColStock)->SetCaption(CmbUnits->currentText());
    UnitFactor = UnitFactors[i];
    UnitId = quint8(CmbUnits->currentData().toInt());
    // Called directly to restate the stock column in the rows already fetched; no statement is
    // run.
    OnGetDataComplete();
    Grid1->InvalidateGrid();
}

void TStore_FrmItemTrans::BtnDisplayReportClick()
{
    if (CmbStores->currentIndex() < 0) {
        MsgBox(FormMsg(this, QStringLiteral("SelectStore"), "Please select a store", "الرجاء اختيار المستودع"), {msbOk},
               msiInformation);
        return;
    }
    if (ItemId == 0) {
        MsgBox(FormMsg(this, QStringLiteral("SelectItem"), "Please select an item", "الرجاء اختيار الصنف"), {msbOk},
               msiInformation);
        return;
    }
    // The filters are copied at the moment of display. The double click and the printed period use
    // these copies, so they still fit the rows on screen after the user edits the period.
    StoreId = repfilt::ComboId(CmbStores);
    Period->GetRange(Fd, Td);
    DisplayReport();
}

QString TStore_FrmItemTrans::GetSql()
{
    return StoreEngine::GetItemTransSql(ItemId, StoreId, Fd, Td);
}

// Derives ColStock from ColBaseStock, which stays unchanged, so switching units back and forth
// adds no rounding on top of rounding.
void TStore_FrmItemTrans::OnGetDataComplete()
{
    TAbstractRecordSet *d = GetData();
    if (!d || d->FieldsCount() <= ColBaseStock)
        return;
    const int factor = qMax(1, UnitFactor);
    for (qint64 r = 0; r < d->RowCount(); ++r) {
        const Money base = Money::fromString(d->GetValue(r, ColBaseStock).toString());
        // Four decimals, half to even, on the scaled value.
        const qint64 raw = base.raw();
        // Division truncates towards zero, and the remainder decides the last digit. With factor
        // 12, raw 30 gives 2 remainder 6, a tie on an even digit, so 2 stays; raw 42 gives 3
        // remainder 6, a tie on an odd one, so it becomes 4; raw -42 becomes -4.
        qint64 q = raw / factor;
        const qint64 rem = raw % factor;
        if (2 * std::abs(rem) > factor || (2 * std::abs(rem) == factor && (q % 2) != 0))
            q += raw < 0 ? -1 : 1;
        d->SetValue(r, ColStock, Money::fromRaw(q).toString());
    }
}

QString TStore_FrmItemTrans::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    if (!Value.isValid())
        return QString();
    switch (ACol) {
    case ColDate: {
        const int day = VarToInt(Value, 0);
        return day > 0 ? DateToStr(day) : QString();
    }
    case ColType:
        // This mark in the type column stands for the previous-balance row and is replaced by a
        // readable text.
        if (Value.toString() == QStringLiteral("<=>"))
            return FormMsg(this, QStringLiteral("LblPrev"), "Previous balance", "رصيد سابق");
        return Value.toString();
    case ColInQty:
    case ColOutQty: {
        const QString t = stockrep::qtyText(Value);
        // A zero in the in and out columns is left blank so that the side that moved stands out;
        // the stock column below keeps its zero.
        return t == QStringLiteral("0") ? QString() : t;
    }
    case ColInUnit:
    case ColOutUnit: {
        const int unit = VarToInt(Value, 0);
        if (unit == 0)
            return QString();
        // In and out quantities keep the unit of their own row, whatever unit is chosen for the
        // stock. The name comes from the item's unit list, and an id not found there shows as
        // blank.
        const int i = CmbUnits->findData(unit);
        return i >= 0 ? CmbUnits->itemText(i) : QString();
    }
    case ColStock:
        return stockrep::qtyText(Value);
    default:
        return Value.toString();
    }
}

int TStore_FrmItemTrans::GetColAlignment(int ACol)
{
    if (ACol == ColInQty || ACol == ColOutQty || ACol == ColStock)
        return build::taRight;
    return TGnrl_FrmBaseRepGridMem::GetColAlignment(ACol);
}

void TStore_FrmItemTrans::Grid1DblClick()
{
    TAbstractRecordSet *d = GetData();
    if (!OpenDocumentFunc2 || !d)
        return;
    const qint64 row = Grid1->CurrentRow() - Grid1->FixedRows();
    // The fields behind the shown columns are addressed from the end of the record, so a change to
    // the statement must keep its last three fields in place. The check for n < 3 keeps n - 3 from
    // going negative.
    const int n = d->FieldsCount();
    if (row < 0 || row >= d->RowCount() || n < 3)
        return;
    // The previous-balance row has no document.
    if (VarToInt64(d->GetValue(row, n - 1), 0) <= 0)
        return;
    OpenDocByFldIdx(-1, -1,
                    {QStringLiteral("SID"), StoreId, ItemId, VarToInt64(d->GetValue(row, n - 3), 0)});
}

void TStore_FrmItemTrans::RepGridColsChanged()
{
    // With starts 0, 4, 6 and 8 the bands cover columns 0-3, 4-5, 6-7 and 8.
    stockrep::spanCols(HeaderGrid, Grid1, HeaderGroups);
}

void TStore_FrmItemTrans::SetRepStyle(TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGridMem::SetRepStyle(RepStyle);
    const double h = rowHeightMm(Grid1);
    // Two text lines, a gap of 2, the group captions and the column headings. With h = 6 this
    // makes 26, and OnCreateSec puts the group captions at 26 - 12 = 14, just below the text lines
    // that end at 12.
    RepStyle.DetHeaderHeight = float(4 * h + 2);
}

void TStore_FrmItemTrans::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGridMem::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec || SecId != rsTableHeader)
        return;
    const double h = rowHeightMm(Grid1);
    const double bandHeight = RepStyle.DetHeaderHeight;
    SectionFont font(Sec, 12, true);
    stockrep::printGroupCells(this, Sec, rsTableHeader, 1000, HeaderGroups, Grid1->ColCount(), bandHeight - 2 * h, h);
    // Codes 10, 11 and 12 come back to RepReadTextField for their text, as do the group captions,
    // numbered from 1000.
    textField(Sec, 10, 0, 0, 90, h, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 100, h, 90, h, build::taBidiX, vrhfaRight);
    textField(Sec, 12, 0, h, 90, h, build::taBidi, vrhfaNone);
}

QString TStore_FrmItemTrans::RepReadTextField(int FieldCode)
{
    switch (FieldCode) {
    case 10:
        return ac(LblStore->text()) + CmbStores->currentText();
    case 11:
        return GetDateInfo(Fd, Td);
    case 12:
        return ac(LblItem->text()) + ItemCode + QLatin1Char(' ') + FItemName;
    default:
        break;
    }
    // Code 1002 reads entry 2, the outgoing caption. value() gives an empty string for an index
    // past the list.
    if (FieldCode >= 1000 && FieldCode <= 1999)
        return FHeader.value(FieldCode - 1000);
    return TGnrl_FrmBaseRepGridMem::RepReadTextField(FieldCode);
}

void TStore_FrmItemTrans::ShowItemTrans(quint32 ItemId, const QString &ItemCode, const QString &ItemName, int Fd,
                                        int Td, int StoreId)
{
    // The search by id below supplies both texts, in the window's language.
    Q_UNUSED(ItemCode)
    Q_UNUSED(ItemName)
    const TFormClass *cls = FormClasses::Find(QStringLiteral("TStore_FrmItemTrans"));
    if (!cls || !AppBaseHelper)
        return;
    // The window the menu opens: an open one is used again.
    auto *f = qobject_cast<TStore_FrmItemTrans *>(AppBaseHelper->CreateForm(*cls, ApplicationMainForm(), 0, false));
    if (!f)
        return;
    f->show();
    const int today = WorkDayNumber();
    // An open end still gets today's date in its field, but its check box is cleared.
    f->Period->EdtFrom->SetMyDate(Fd > 0 ? Fd : today);
    f->Period->ChkFrom->setChecked(Fd > 0);
    f->Period->EdtTo->SetMyDate(Td > 0 ? Td : today);
    f->Period->ChkTo->setChecked(Td > 0);
    // With a single store there is nothing to look up, so it is taken whatever store was asked
    // for. With more, a store missing from the user's list leaves the present choice as it is.
    if (f->CmbStores->count() < 2) {
        f->CmbStores->setCurrentIndex(f->CmbStores->count() > 0 ? 0 : -1);
    } else {
        const int store = StoreId != 0 ? StoreId : (AppHelper ? AppHelper->SelectedStore() : 0);
        const int i = f->CmbStores->findData(store);
        if (i >= 0)
            f->CmbStores->setCurrentIndex(i);
    }
    // An unknown item leaves the window open without running the report.
    if (f->SelectItemById(ItemId))
        f->BtnDisplayReportClick();
}

void RegisterItemTransForm()
{
    // ShowItemTrans finds the class by this same name, so the two strings must stay equal.
    RegisterFormClass<TStore_FrmItemTrans>(QStringLiteral("TStore_FrmItemTrans"), true,
                                           QStringLiteral("TGnrl_FrmBaseRepGridMem"));
}
