/*
 * Builds a report of stock moved between stores, seen either from the sending or from the
 * receiving side. The direction chosen decides what the two store lists mean: the first holds the
 * user's stores, the second the stores that exchanged goods with the one picked in the first. On
 * display the two choices are turned into a source and a destination id, which the statement then
 * uses together with the period. An id of 0 stands for every store, and at least one of the two
 * must name a real one. A change of direction or language rebuilds the lists, so the first list
 * must be set before the second is filled.
 */
#include "reports/stock/StoreTransferForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "appcore/AppBaseHelper.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportUnits.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/StockRepParts.h"
#include "stores/StoreEngine.h"

using namespace report;

namespace {

// These number the grid columns and also the fields of the record set, since the quantity sum
// reads its field by the same index; the statement's field order and the column lists must stay in
// step.
constexpr int QtyCol = 5, PriceCol = 7, ValueCol = 8;

// The entry that stands for every store.
QString allText() { return repfilt::GenText(QStringLiteral("All"), "All", "الكل"); }

} // namespace

TStore_FrmRepTransfares::TStore_FrmRepTransfares(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmRepTransfares"));
    QWidget *kind = AddFilterPanel("PanKind");
    GrpKind = new QGroupBox(kind);
    GrpKind->setObjectName(QStringLiteral("GrpKind"));
    GrpKind->setTitle(QStringLiteral("Kind of review"));
    auto *radios = new QHBoxLayout(GrpKind);
    rbFromStore = new QRadioButton(QStringLiteral("Outgoing from store"), GrpKind);
    rbFromStore->setObjectName(QStringLiteral("rbFromStore"));
    rbToStore = new QRadioButton(QStringLiteral("Incoming to store"), GrpKind);
    rbToStore->setObjectName(QStringLiteral("rbToStore"));
    radios->addWidget(rbFromStore);
    radios->addWidget(rbToStore);
    kind->layout()->addWidget(GrpKind);
    QWidget *stores = AddFilterPanel("PanStores");
    CmbStores = AddLabelCombo(stores, LblStore1, "LblStore1", "CmbStores", 170);
    CmbStores2 = AddLabelCombo(stores, LblStore2, "LblStore2", "CmbStores2", 170);
    // The two messages keep their texts (in the window's language) out of sight.
    LblMsg1 = new QLabel(QStringLiteral("Please choose"), stores);
    LblMsg1->setObjectName(QStringLiteral("LblMsg1"));
    LblMsg1->hide();
    LblMsg2 = new QLabel(QStringLiteral("The source store is the destination store"), stores);
    LblMsg2->setObjectName(QStringLiteral("LblMsg2"));
    LblMsg2->hide();
    MakeGrid({80, 90, 80, 180, 70, 70, 60, 80, 100},
             {"Date", "Document No.", "Item Code", "Item Name", "Model", "Quantity", "Unit", "Price", "Value"});
    SetColKind(0, rkDate);
    SetColKind(PriceCol, rkMoney);
    SetColKind(ValueCol, rkMoney);
    Grid1->Columns()->Items(QtyCol)->SetAlignment(vcaRightJustify);
    // One footer cell follows the caption, the value total; the quantity has no cell here and is
    // summed for print in RepReadTextField.
    SetFooterCols(ValueCol, ValueCol);
    SetTotalCaption(QtyCol - 1, 1);
    SetHeaderHeight(3, 0);
    SetLandscape(false);
    // These signals come only from the user's own clicks and choices. Setting a button or an index
    // in code does not send them, so such code must call the handler itself.
    connect(rbFromStore, &QRadioButton::clicked, this, [this] { DirectionClick(); });
    connect(rbToStore, &QRadioButton::clicked, this, [this] { DirectionClick(); });
    connect(CmbStores, &QComboBox::activated, this, [this] { CmbStoresChange(); });
}

void TStore_FrmRepTransfares::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 263;
    ADesignLang = loLatin;
}

void TStore_FrmRepTransfares::FormCreate()
{
    TRepGridWindow::FormCreate();
    // The button is set first because DirectionClick reads it to fill the lists.
    rbFromStore->setChecked(true);
    DirectionClick();
    FitGridCols();
    RepGridColsChanged();
    FCreated = true;
}

// Starts the choice afresh: both lists go back to the entry for all stores. The second offers
// nothing else until a store is picked in the first, as its entries depend on that store.
void TStore_FrmRepTransfares::DirectionClick()
{
    IsFromStoreRep = rbFromStore->isChecked();
    storeCaptions();
    CmbStores->clear();
    repfilt::FillUserStores(CmbStores, Lang());
    // The entry for all stores is added only when the user has a store at all; otherwise the list
    // stays empty.
    if (CmbStores->count() > 0) {
        CmbStores->insertItem(0, allText(), 0);
        CmbStores->setCurrentIndex(0);
    }
    CmbStores2->clear();
    CmbStores2->addItem(allText(), 0);
    CmbStores2->setCurrentIndex(0);
}

void TStore_FrmRepTransfares::storeCaptions()
{
    LblStore1->setText((IsFromStoreRep ? rbFromStore : rbToStore)->text());
    LblStore2->setText((IsFromStoreRep ? rbToStore : rbFromStore)->text());
}

void TStore_FrmRepTransfares::LoadFormStrings()
{
    TRepGridWindow::LoadFormStrings();
    // The store captions are the directions' own, in the language just read.
    storeCaptions();
}

// Refills the second list for the store chosen in the first and selects KeepId if it is still
// there, else the first entry. With no real store chosen the list is left empty.
void TStore_FrmRepTransfares::fillStores2(int KeepId)
{
    CmbStores2->clear();
    const int store = repfilt::ComboId(CmbStores);
    if (store < 1)
        return;
    TSimpleStringList list;
    // Outgoing: the stores it sent to; incoming: those that sent to it.
    StoreEngine::LoadList_StoresTransfared(list, store, IsFromStoreRep ? 1 : 0);
    for (int i = 0; i < list.Count(); ++i)
        CmbStores2->addItem(list.Strings(i), int(list.GetData(i)));
    // All is offered from two stores up: two partners give three entries with All selected, a
    // single partner is selected directly, and none leaves no selection.
    if (CmbStores2->count() > 1)
        CmbStores2->insertItem(0, allText(), 0);
    // Looked up after All is inserted, as that shifts the rows by one.
    const int keep = KeepId > 0 ? CmbStores2->findData(KeepId) : -1;
    CmbStores2->setCurrentIndex(keep >= 0 ? keep : (CmbStores2->count() > 0 ? 0 : -1));
}

void TStore_FrmRepTransfares::CmbStoresChange() { fillStores2(0); }

void TStore_FrmRepTransfares::BtnDisplayReportClick()
{
    const int first = repfilt::ComboId(CmbStores), second = repfilt::ComboId(CmbStores2);
    // For an incoming review with store 3 first and All second, the source becomes 0 and the
    // destination 3.
    FromStoreId = IsFromStoreRep ? first : second;
    ToStoreId = IsFromStoreRep ? second : first;
    if (ExitMsg(FromStoreId == 0 && ToStoreId == 0, LblMsg1->text() + QLatin1Char(' ') + ac(LblStore1->text())))
        return;
    // Both ids being 0 has already been turned away above, so equal ids here mean the same real
    // store twice.
    if (ExitMsg(FromStoreId == ToStoreId, LblMsg2->text()))
        return;
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    DisplayReport();
}

QString TStore_FrmRepTransfares::GetSql()
{
    if (FromStoreId == 0 && ToStoreId == 0)
        return QString();
    return StoreEngine::GetRepStoreTransfareSql(FromStoreId, ToStoreId, Fd, Td);
}

QString TStore_FrmRepTransfares::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol == QtyCol)
        return stockrep::qtyText(Value);
    if (ACol == PriceCol)
        return Value.isValid() ? MoneyFmtPrice(Money::fromString(Value.toString()).toDouble()) : QString();
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

bool TStore_FrmRepTransfares::IsColHaveTotal(int ACol) { return ACol == QtyCol || ACol == ValueCol; }

int TStore_FrmRepTransfares::GetColAlignment(int ACol)
{
    return ACol == QtyCol ? build::taRight : TRepGridWindow::GetColAlignment(ACol);
}

// Supplies the printed totals: 5005 is the quantity, added up row by row, so 2 and 1.5 give 3.5;
// 4006 is the value total taken from the footer. Without data, or with fewer than six fields, the
// quantity sum stays zero.
QString TStore_FrmRepTransfares::RepReadTextField(int FieldCode)
{
    if (FieldCode == 5000 + QtyCol) {
        // The quantities as the lines give them.
        Money sum;
        if (TAbstractRecordSet *d = GetData())
            for (qint64 r = 0; d->FieldsCount() > QtyCol && r < d->RowCount(); ++r)
                sum += Money::fromString(d->GetValue(r, QtyCol).toString());
        return sum.toString();
    }
    if (FieldCode == 4006)
        return FooterText(1);
    return TRepGridWindow::RepReadTextField(FieldCode);
}

// The sending store of the last display, whichever list it was chosen in; 0 when that was every
// store.
QVariantList TStore_FrmRepTransfares::DocOpenParams() const { return {QStringLiteral("S"), FromStoreId}; }

void TStore_FrmRepTransfares::AddHeaderFields(TVR_Section *Sec, double H)
{
    // Both stores share the first line, 0 to 90 and 100 to 190 across; the period is centred on
    // the second.
    textField(Sec, 10, 0, 0, 90, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 100, 0, 90, H, build::taBidiX, vrhfaRight);
    textField(Sec, 12, 0, H, 150, H, build::taCenter, vrhfaCenter);
}

QString TStore_FrmRepTransfares::HeaderText(int Code)
{
    switch (Code) {
    case 10: return ac(LblStore1->text()) + CmbStores->currentText();
    case 11: return ac(LblStore2->text()) + CmbStores2->currentText();
    case 12: return GetDateInfo(Fd, Td);
    default: break;
    }
    return QString();
}

void TStore_FrmRepTransfares::LangChanged()
{
    if (FCreated) {
        // The same stores stay chosen, named in the new language.
        const int first = repfilt::ComboId(CmbStores), second = repfilt::ComboId(CmbStores2);
        // This clears both lists, which is why the ids are read before it; the first store is then
        // restored before fillStores2, which reads it.
        DirectionClick();
        const int i = CmbStores->findData(first);
        CmbStores->setCurrentIndex(i >= 0 ? i : 0);
        fillStores2(second);
        // With All in the first list fillStores2 leaves the second empty, so its All entry is put
        // back.
        if (first < 1) {
            CmbStores2->clear();
            CmbStores2->addItem(allText(), 0);
            CmbStores2->setCurrentIndex(0);
        }
    }
    TRepGridWindow::LangChanged();
}

void RegisterStoreTransferForm()
{
    RegisterReportWindow<TStore_FrmRepTransfares>(QStringLiteral("TStore_FrmRepTransfares"));
}
