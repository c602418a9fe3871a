/*
 * Gives each editable column of a store document's line grid its own editor, and decides where
 * typing may start and where Tab goes next. TStoreDocGridEditors maps a field id to an editor
 * class; ShowEditor then opens the cell, opens a dialog in its place, or starts a new line on the
 * empty row. The column editors hold no line data of their own: they read the current line into
 * the cell, check what was typed and write it back through the line's setters. Some checks already
 * change the line, because the line itself judges codes and prices.
 */
#include "stores/forms/StoreDocGridEditors.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>

#include "controls/ComboValues.h"
#include "controls/MsgBox.h"
#include "controls/MultiColComboBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VInplaceEdit.h"
#include "documents/DocHelper.h"
#include "documents/DocType.h"
#include "foundation/BiRecords.h"
#include "foundation/SimpleStringList.h"
#include "foundation/VarRec.h"
#include "controls/ComboBoxSearch.h"
#include "stores/QtyCalculators.h"
#include "stores/StoreConsts.h"
#include "stores/StoreDetSerials.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/LineDialogs.h"

namespace {

// Wraps the constructor of T in a factory without captures, so the editors list can pick a class
// by field id and build the object later with its owner, field id and column.
template <class T>
TDocColEditorClass editorClass()
{
    return [](TBaseDocColEditors *Owner, int DbIndex, int Col) -> std::unique_ptr<TBaseDocColEditor> {
        return std::make_unique<T>(Owner, DbIndex, Col);
    };
}

QString editorsApplicationTitle()
{
    const QString t = QApplication::applicationDisplayName();
    return t.isEmpty() ? QApplication::applicationName() : t;
}

// Repaints the grid row of the current line.
void repaintCurrentRow(TStoreDocGridEditors *Editors)
{
    if (Editors && Editors->Grid())
        Editors->Grid()->InvalidateRow(Editors->Grid()->CurrentRow());
}

// A missing document or missing type data counts as not a sale, so callers may pass null.
bool isSalesDoc(TStoreDoc *Doc)
{
    TDocType *t = Doc ? Doc->TypeData() : nullptr;
    return t && t->MainType() == 3;
}

} // namespace

// ---------------------------------------------------------------- editors list

TStoreDocGridEditors::TStoreDocGridEditors(TBaseDoc *Doc) : TStoreDocDetailsEditors(Doc) {}

// A field becomes editable in the grid only through a case here; any other id gets an empty
// factory. A new column needs its editor class and a case of its own.
TDocColEditorClass TStoreDocGridEditors::GetEditorClass(int DbIndex)
{
    switch (DbIndex) {
    case sgfCode: return editorClass<TDetItemCodeEditor>();
    case sgfName: return editorClass<TDetItemNameEditor>();
    case sgfQty: return editorClass<TDetUnitQtyEditor>();
    case sgfUnit: return editorClass<TDetUnitSelector>();
    case sgfPrice: return editorClass<TDetUnitPriceEditor>();
    case sgfExpire: return editorClass<TDetExpireDateEditor>();
    case sgfBatchNo: return editorClass<TDetBatchNoEditor>();
    case sgfStoreQty: return editorClass<TDetStoreQtyEditor>();
    case sgfActualQty: return editorClass<TDetActualQtyEditor>();
    case sgfSerials: return editorClass<TDetSerialNoEditor>();
    case sgfCostCenter: return editorClass<TDetCostCenterSelector>();
    case sgfNotes: return editorClass<TDetNotesEditor>();
    case sgfMedicineSN: return editorClass<TDetMedSNoEditor>();
    case sgfDose: return editorClass<TDetMedDoseEditor>();
    default: return {};
    }
}

// CanShow starts as false, so every early return refuses the cell. With 3 lines, line indexes 0 to
// 2 edit existing lines, index 3 is the empty row that may start a new one, and index 4 and beyond
// are refused.
void TStoreDocGridEditors::ShowEditor(int ACol, int ARow, bool &CanShow)
{
    CanShow = false;
    // The event cell is recorded before any check, so it is set even when the editor is then
    // refused.
    EventCol = ACol;
    EventRow = LineOfRow(ARow);
    TStoreDoc *doc = Doc();
    TStoreDocDetails *lines = DocComponent();
    if (!Editable() || !doc || !doc->Updatable() || !lines || !lines->CanModify())
        return;
    const int line = EventRow;
    if (line < 0 || line > lines->Count())
        return;
    if (line < lines->Count()) {
        TStoreDetItem *l = lines->Items(line);
        // This runs for note lines too, and before ColUseDialog is read below.
        const bool allowed = CanEditField(line, ACol);
        if (l->IsMemo()) {
            // A note line is never typed into: its text is asked for instead.
            TBaseDocColEditor *e = GetItemByCol(ACol);
            if (allowed && e && e->DbIndex() == sgfName) {
                if (FGrid)
                    FGrid->HideEditor();
                EditNoteLine(l, false);
            }
            return;
        }
        if (allowed) {
            CanShow = true;
            return;
        }
        if (ColUseDialog) {
            // The grid leaves editing mode, so that the dialog is not asked again while the
            // cursor stays on the cell.
            if (FGrid)
                FGrid->HideEditor();
            if (TBaseDocColEditor *e = GetItemByCol(ACol))
                e->ShowEditDialog();
            // The dialog may have changed the line without going through the cell, so the row is
            // drawn again whether or not a value was accepted.
            repaintCurrentRow(this);
        }
        return;
    }
    // The empty row below the last line: a code or a name starts a new line once the line
    // before it has its item.
    TBaseDocColEditor *e = GetItemByCol(ACol);
    const int id = e ? e->DbIndex() : -1;
    if (id != sgfCode && id != sgfName)
        return;
    // Refusing here keeps at most one line without an item at the end: if the last line still has
    // item id 0, the empty row below it stays empty.
    if (lines->Count() > 0 && lines->Items(lines->Count() - 1)->ItemIdValue() == 0)
        return;
    CanShow = AddNewRow();
}

// The base class adds the line; the grid's row count is then brought in step with the new number
// of lines. A refusal by the base class leaves the grid untouched.
bool TStoreDocGridEditors::AddNewRow()
{
    if (!TStoreDocDetailsEditors::AddNewRow())
        return false;
    TStoreDocDetails *lines = DocComponent();
    if (FGrid && lines)
        KeepLineGridRows(FGrid, lines->Count(), FGrid->RowCount());
    return true;
}

// Asks for the text of a note line, stores it trimmed and moves to the code cell of the next row.
// NameIfEmpty offers the item's name as the starting text when the line has no text yet;
// PerformTab uses that right after a note's code was entered, while ShowEditor opens the text as
// it stands.
void TStoreDocGridEditors::EditNoteLine(TStoreDetItem *Line, bool NameIfEmpty)
{
    if (!Line)
        return;
    QString text = Line->Memo();
    if (text.isEmpty() && NameIfEmpty)
        text = Line->GetItemName();
    Line->SetMemo(InputBox(editorsApplicationTitle(), QString(), text).trimmed());
    repaintCurrentRow(this);
    GotoNextRowCodeCol();
}

// Adds Ctrl+Delete (delete the line) and Ctrl+C (copy the cell's shown text) to the grid. The
// handler the grid had before still runs afterwards for every key, including these two.
void TStoreDocGridEditors::KeyUp(quint16 &Key, Qt::KeyboardModifiers Shift)
{
    if (FGrid && Shift.testFlag(Qt::ControlModifier)) {
        if (Key == VK::Delete) {
            const int line = LineOfRow(FGrid->CurrentRow());
            // Deleting a line moves up the lines below it, so the whole grid is drawn again and
            // not just one row.
            if (line >= 0 && DeleteRow(line))
                FGrid->InvalidateGrid();
        } else if (Key == 'C') {
            QApplication::clipboard()->setText(FGrid->CellText(FGrid->CurrentCol(), FGrid->CurrentRow()));
        }
    }
    if (FOldGridKeyUp)
        FOldGridKeyUp(FGrid, Key, Shift);
}

int TStoreDocGridEditors::GetNextEditableCol(int Col, int Line)
{
    // After a code the name is skipped: the search starts from the name column.
    if (TBaseDocColEditor *e = GetItemByCol(Col); e && (e->DbIndex() == sgfCode || e->DbIndex() == sgfName)) {
        const int nameCol = ColOfField(sgfName);
        // Moving the start to the name column makes the base search look beyond it, so Tab from
        // either cell gives the same next column. Without a name column that has an editor, the
        // search starts from the given column.
        if (nameCol >= 0 && GetItemByCol(nameCol))
            Col = nameCol;
    }
    return TStoreDocDetailsEditors::GetNextEditableCol(Col, Line);
}

// Decides where the cursor goes after a cell: the next editable column of the line, or the code
// cell of the next row. The order matters: a note line leaves first, then a missing batch is
// offered, and only then do the barcode rules or the normal column order apply.
void TStoreDocGridEditors::PerformTab(int FromCol, bool &Cancel)
{
    TStoreDetItem *line = RowObj();
    if (!FGrid || !line)
        return;
    // Set only once there is a line to move in; on a row without one the method returns with
    // Cancel as the caller passed it.
    Cancel = true;
    const int lineIndex = LineOfRow(FGrid->CurrentRow());
    TBaseDocColEditor *e = GetItemByCol(FromCol);
    // A column without an editor still has a field id, taken from the grid column itself.
    const int id = e ? e->DbIndex() : FGrid->Columns()->Items(FromCol)->FieldIndex();
    if (id == sgfCode && line->IsMemo()) {
        EditNoteLine(line, true);
        return;
    }
    TStoreDoc *doc = Doc();
    // A medicine typed by its code or name, not scanned from its pack: its batch is chosen
    // among those in stock before the line goes on.
    if ((id == sgfCode || id == sgfName) && line->OffersBatches() && line->BatchNo().isEmpty())
        OfferBatches(line, false);
    if (doc && doc->UseBarcodeReader()) {
        if (id == sgfCode || id == sgfName) {
            // A scan is one piece; a scale barcode brought its own quantity.
            if (!line->IsBalance()) {
                Money all;
                const Money one = Money::fromRaw(Money::Scale);
                // ValidateQty fills all when it refuses, and that amount is used in place of one
                // piece. If it reports 0.5 as what can be had, the line gets 0.5.
                line->SetUnitQty(line->ValidateQty(all, one) ? one : all);
            }
            GotoNextRowCodeCol();
            return;
        }
        if (id == sgfQty) {
            GotoNextRowCodeCol();
            return;
        }
    }
    const int next = GetNextEditableCol(FromCol, lineIndex);
    // Zero or less means that no further column of this line can be edited, so the cursor goes to
    // the next row.
    if (next > 0) {
        FGrid->FocusCell(next, FGrid->CurrentRow(), true);
        return;
    }
    GotoNextRowCodeCol();
}

// True only when a batch was really taken. Ask is handed on to the batch offer: Tab passes false,
// the dialog of the expiry cell passes true.
bool TStoreDocGridEditors::OfferBatches(TStoreDetItem *Line, bool Ask)
{
    // Nothing to offer: the batch on the pack is typed (stock carried in without batches
    // sells by it), and the save says what the line still lacks.
    if (!Line || !DocComponent() || !Doc() || OfferStockBatch(FGrid, Line, Ask) != TBatchOffer::Taken)
        return false;
    repaintCurrentRow(this);
    return true;
}

// ---------------------------------------------------------------- names combo from the database

void TDocGridBiNamesComboEditor::CreateMoreData()
{
    // The search list is made before the base set-up runs, so a search started from there already
    // finds it.
    FSearchList = CreateSearchList();
    TGridNameEditor::CreateMoreData();
}

// Loads the matches for the text in the given language and hands out plain pointers to the list's
// own records; nothing is copied. Without a search list the result is empty.
void TDocGridBiNamesComboEditor::SearchRecords(QList<TBiRecord *> &Found, const QString &Text, TLangOption Lang)
{
    Found.clear();
    if (!FSearchList)
        return;
    FSearchList->SetLang(Lang);
    FSearchList->Load(Text);
    for (int i = 0; i < FSearchList->Count(); ++i)
        if (TBiRecord *r = FSearchList->GetItems(i))
            Found.append(r);
}

// ---------------------------------------------------------------- item code

bool TDetItemCodeEditor::CanEdit()
{
    TStoreDetItem *line = Line();
    // Once the line has an OutQty other than zero, its item code can no longer be changed.
    return line && line->OutQty() == 0;
}

bool TDetItemCodeEditor::ValidateValue()
{
    // The code is given to the line first, and the line's item id then tells whether it was found:
    // 0 means no item, and the cell is refused. An empty code is always refused, but may send the
    // cursor to the name cell.
    TStoreDetItem *line = Line();
    if (!line)
        return false;
    const QString code = Value().toString().trimmed();
    if (code.isEmpty()) {
        TStoreDocGridEditors *eds = Owner();
        if (eds && eds->EmptyCodeGoesToName() && eds->Grid()) {
            const int nameCol = eds->ColOfId(sgfName);
            if (nameCol > 0) {
                TCustomVStringGrid *grid = eds->Grid();
                const int row = grid->CurrentRow();
                // Leaves the refused cell for the name of the same row.
                QMetaObject::invokeMethod(
                    grid,
                    [grid = QPointer<TCustomVStringGrid>(grid), nameCol, row] {
                        if (grid) {
                            grid->HideEditor();
                            grid->FocusCell(nameCol, row, true);
                        }
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }
    line->SetItemCode(code);
    return line->ItemIdValue() != 0;
}

void TDetItemCodeEditor::PutDataToWorkObject()
{
    // The line took its item while the value was checked; the row shows it now.
    if (TStoreDocGridEditors *eds = Owner(); eds && eds->Grid()) {
        const int row = eds->Grid()->CurrentRow();
        // A row change onto the same row makes the editors treat the line as newly entered, now
        // that it has its item.
        eds->RowChange(row, row);
        eds->Grid()->InvalidateRow(row);
    }
}

void TDetItemCodeEditor::GetDataFromWorkObject()
{
    TStoreDetItem *line = Line();
    SetValue(line ? line->GetItemCode() : QString());
}

// ---------------------------------------------------------------- item name

TItemsSearchQtyOptions TDetItemNameEditor::QtyOptionsFor(TStoreDoc *Doc)
{
    // Quantities are searched only when the ItemSearchQty setting is "1". Items without stock are
    // then left out only for a document that decreases stock and only with ItemSearchHideZeroQ
    // also "1"; a null document gives qoAll.
    if (StoreSetting(QStringLiteral("ItemSearchQty")) != QLatin1String("1"))
        return qoNo;
    if (Doc && Doc->StoreEffect() == deDecrease && StoreSetting(QStringLiteral("ItemSearchHideZeroQ")) == QLatin1String("1"))
        return qoNoZero;
    return qoAll;
}

// Null when there is no owner or its document is not a store document, so callers here test the
// result.
TStoreDoc *TDetItemNameEditor::Doc() const
{
    return FOwner ? dynamic_cast<TStoreDoc *>(FOwner->Doc()) : nullptr;
}

std::unique_ptr<TBiRecordSearchList> TDetItemNameEditor::CreateSearchList()
{
    TStoreDoc *doc = Doc();
    TDocType *type = doc ? doc->TypeData() : nullptr;
    // Documents of the stores area show no prices of a direction.
    const TDocEffect effect = !doc || (type && type->MainType() == 2) ? deNone : doc->StoreEffect();
    // Without a document the list is built for store 0 and no effect on stock.
    auto list = std::make_unique<TItemsSearchList>(QtyOptionsFor(doc), effect, doc ? doc->CurrentStoreId() : 0);
    list->SetLang(SearchLang());
    return list;
}

void TDetItemNameEditor::CreateMoreData()
{
    TDocGridBiNamesComboEditor::CreateMoreData();
    if (!FCombo)
        return;
    // The combo calls this for each cell it draws. Price and quantity stay blank for a record that
    // is not a TSearchResult. The lambda holds this editor's pointer, so the combo must not call
    // it after the editor is gone.
    FCombo->OnGetColText = [this](int Index, int ACol) -> QString {
        TBiRecord *r = ComboRecord(FCombo, Index);
        if (!r)
            return QString();
        auto *item = dynamic_cast<TSearchResult *>(r);
        TStoreDoc *doc = Doc();
        switch (ACol) {
        case 0: return r->GetCode();
        case 1: return r->AL(doc ? doc->Lang() : loArabic);
        case 2: return item ? FloatToStrC(item->FPrice) : QString();
        case 3: return item ? FloatToStrC(double(item->FItemQty)) : QString();
        default: return QString();
        }
    };
}

// Scales the base widths by the name column's width, with 180 as factor 1. A narrower column gives
// the base widths, and a width of 198 gives factor 1.1: 88, 198, 88 and 66. Columns outside 0 to 3
// get width 0.
int TDetItemNameEditor::ComboColWidth(int NameColWidth, int ACol)
{
    double f = double(NameColWidth) / 180.0;
    if (f < 1)
        f = 1;
    else if (f > 1.2)
        f = 1.4;
    static const int base[] = {80, 180, 80, 60};
    return ACol >= 0 && ACol < 4 ? int(std::lround(base[ACol] * f)) : 0;
}

void TDetItemNameEditor::SetComboboxCols(TCustomMultiColCombo *ACombo)
{
    if (!ACombo)
        return;
    // The fourth column is the quantity, present only when the search also reads quantities;
    // QtyOptionsFor tests the same setting.
    ACombo->SetColCount(StoreSetting(QStringLiteral("ItemSearchQty")) == QLatin1String("1") ? 4 : 3);
    // The widths follow the name column as it is when the list drops down.
    ACombo->OnGetColWidth = [this](int ACol) {
        TDocGridEditors *eds = TGridNameEditor::Owner();
        TCustomVStringGrid *grid = eds ? eds->Grid() : nullptr;
        const int w = grid && grid->Columns()->IsValidCol(FCol) ? grid->Columns()->Items(FCol)->Width() : 180;
        return ComboColWidth(w, ACol);
    };
}

// ---------------------------------------------------------------- quantity

TDetUnitQtyEditor::TDetUnitQtyEditor(TBaseDocColEditors *Owner, int DbIndex, int Col)
    : TStoreGridFloatEditor(Owner, DbIndex, Col)
{
    // Read once when the editor is built; a later change of the setting does not reach an existing
    // editor.
    FChkBarcodeReaderValue = StoreSetting(QStringLiteral("ChkBarcodeQty")) == QLatin1String("1");
}

// Ceramics and rebars are typed as a measure but counted in whole pieces, which is why
// ValidateValue treats them apart.
bool TDetUnitQtyEditor::IsMeasuredLine() const
{
    TStoreDetItem *line = Line();
    return line && (line->IsCeramic() || line->IsRebar());
}

bool TDetUnitQtyEditor::CanEdit()
{
    TStoreDetItem *line = Line();
    if (!line || !line->CanEditQty())
        return false;
    TStoreDoc *doc = Doc();
    // A sale that takes stock out counts a measured item through its dialog (ceramics and
    // rebars excepted).
    return !(doc && isSalesDoc(doc) && doc->IsOutDoc() && line->HasQtyDlg() && !IsMeasuredLine());
}

// The first rule that fits decides. An item with its own quantity dialog wins on the way out, then
// serial items are refused, then every incoming document is allowed. For other outgoing lines,
// expiry is tested before batch, so an item with both follows the expiry rule.
bool TDetUnitQtyEditor::CanUseDialog()
{
    TStoreDetItem *line = Line();
    TStoreDoc *doc = Doc();
    if (!line || !doc)
        return false;
    const bool out = doc->IsOutDoc();
    if (out && line->HasQtyDlg())
        return true;
    if (line->IsSerial())
        return false;
    if (!out)
        return true;
    if (line->IsExpire())
        return !doc->UseAutoExpireDate() && StoreHooks::FSelectExpireQtyDlg != nullptr;
    if (line->IsBatch())
        return false;
    return true;
}

// ShowQtyDialog works on the line itself, so the cell's own value is not updated here;
// ValidateValue sets it again after a measured item's dialog.
bool TDetUnitQtyEditor::ShowEditDialog()
{
    TStoreDetItem *line = Line();
    if (!line || !line->ShowQtyDialog())
        return false;
    repaintCurrentRow(Owner());
    return true;
}

// Checks in order: nothing typed, whole pieces for measured items, a barcode in the wrong cell,
// and last the quantity the line allows. Each refusal leaves the setting of the quantity to
// PutDataToWorkObject, apart from what the dialog itself has done.
bool TDetUnitQtyEditor::ValidateValue()
{
    TStoreDetItem *line = Line();
    if (!line)
        return false;
    const double typed = Value().toDouble();
    // A quantity of nothing typed for an item is refused where it is typed, with the reason
    // the save would give: the line keeps its quantity, and the person learns why (a point
    // of sale would otherwise sell the quantity the line had without a word).
    if (GetModified() && typed <= 0 && !line->IsService() && !line->IsMemo()) {
        line->Notify(seNoItemQty);
        return false;
    }
    if (IsMeasuredLine()) {
        // With a factor of 4 pieces to a unit, 2.5 typed is exactly 10 pieces and goes straight to
        // the calculator. 2.6 would be 10.4 pieces, so the dialog opens; if it ends with 11
        // pieces, the cell becomes 11 / 4 = 2.75.
        const double factor = line->SaleUntFactor();
        const Money count = ToMoney4(typed * factor);
        TQtyBaseCalculator *calc = line->GetQtyCalculator();
        if (count.raw() % Money::Scale != 0) {
            // Not a whole number of pieces: the dialog works it out from the typed value.
            line->SetTempQty(Money::fromDouble(typed));
            if (!ShowEditDialog())
                return false;
            if (calc && factor > 0)
                SetValue(double(calc->Count()) / factor);
        } else if (calc) {
            calc->SetCount(int(count.raw() / Money::Scale));
        }
    }
    TStoreDoc *doc = Doc();
    // More than 5 characters counts as a barcode: "12345" passes as a quantity, "123456" is
    // refused.
    if (FChkBarcodeReaderValue && doc && doc->UseBarcodeReader() && FEdit && FEdit->text().trimmed().length() > 5) {
        // A barcode read into the quantity cell.
        QApplication::beep();
        line->Notify(seBadUnitQty, {FEdit->text()});
        return false;
    }
    Money all;
    if (!line->ValidateQty(all, Money::fromDouble(Value().toDouble()))) {
        // A return asked for more than its source line has left: said, with what is left,
        // which the cell then holds (a shortfall of stock said its own words already).
        if (doc && doc->LimitsToSource() && doc->Data() && doc->Data()->OtherDocId() != 0)
            line->Notify(seNoItemSorceQty, {all.toDouble()});
        // The cell now holds the amount ValidateQty reported, but is still refused, so the person
        // sees the new number before it is accepted.
        SetValue(all.toDouble());
        return false;
    }
    return true;
}

void TDetUnitQtyEditor::PutDataToWorkObject()
{
    if (TStoreDetItem *line = Line())
        line->SetUnitQty(ToMoney4(Value().toDouble()));
}

void TDetUnitQtyEditor::GetDataFromWorkObject()
{
    TStoreDetItem *line = Line();
    // Decimals are set before the value, so that the value is shown with them. Rebar is tested
    // first and wins over ceramic.
    if (FEdit)
        FEdit->SetDecimals(line && line->IsRebar() ? 3 : line && line->IsCeramic() ? 2 : 4);
    SetValue(line ? line->UnitQty().toDouble() : 0.0);
}

// ---------------------------------------------------------------- unit

bool TDetUnitSelector::CanEdit()
{
    TStoreDetItem *line = Line();
    return line && line->CanEditUnit();
}

void TDetUnitSelector::PutDataToWorkObject()
{
    TStoreDetItem *line = Line();
    // An untouched combo does not set the unit again, so merely passing through the cell leaves
    // the line as it was.
    if (line && GetModified())
        line->SetUnitId(Value().toInt());
}

// The units depend on the line's item, so the combo is filled anew each time. Signals are blocked
// meanwhile, since clearing and adding would otherwise report changes of selection nobody made.
// The value is set last, when its entry exists.
void TDetUnitSelector::GetDataFromWorkObject()
{
    TStoreDetItem *line = Line();
    if (FEdit) {
        const QSignalBlocker block(FEdit);
        FEdit->clear();
        if (line) {
            TSimpleStringList units;
            line->FillListOfUnits(units);
            for (int i = 0; i < units.Count(); ++i)
                FEdit->addItem(units.Strings(i), units.GetData(i));
        }
    }
    SetValue(line ? line->UnitId() : 0);
}

// ---------------------------------------------------------------- price

bool TDetUnitPriceEditor::CanEdit()
{
    TStoreDetItem *line = Line();
    return line && line->CanEditPrice();
}

bool TDetUnitPriceEditor::ValidateValue()
{
    TStoreDetItem *line = Line();
    if (!line)
        return false;
    if (!GetModified())
        return true;
    // ValidatePrice takes no price: it judges the one on the line, which must therefore be set
    // first. PutDataToWorkObject sets the same price again.
    line->SetUnitPrice(Value().toDouble());
    return line->ValidatePrice();
}

void TDetUnitPriceEditor::PutDataToWorkObject()
{
    TStoreDetItem *line = Line();
    if (line && GetModified())
        line->SetUnitPrice(Value().toDouble());
}

void TDetUnitPriceEditor::GetDataFromWorkObject()
{
    TStoreDetItem *line = Line();
    // The number of decimals comes from the document helper on each read; without a helper the
    // edit keeps the one it has.
    if (FEdit && FDocHelper)
        FEdit->SetDecimals(FDocHelper->DecimalsPrice());
    // What SetUnitPrice takes: the price with VAT where the line's prices are typed so.
    SetValue(line ? line->TypedPrice() : 0.0);
}

// ---------------------------------------------------------------- expiry date

bool TDetExpireDateEditor::CanEdit()
{
    // This check also acts: it drops the date list of the previous line, and for an issue it loads
    // the dates in stock, reports when there are none, or fills in the only one. Editing is
    // allowed only when two or more dates leave a choice.
    FDateList = nullptr;
    TStoreDetItem *line = Line();
    TStoreDoc *doc = Doc();
    if (!line || !doc || !line->CanEditExpiry())
        return false;
    // A medicine leaving the pharmacy's store takes the expiry of the batch chosen for it.
    if (line->OffersBatches())
        return false;
    if (!doc->IsOutDoc())
        return true;
    if (!line->IsMedicine() && doc->UseAutoExpireDate())
        return false;
    // An issue takes a date that the stock of the item holds.
    FDateList = line->GetExpireStock();
    const int n = FDateList ? FDateList->Count() : 0;
    if (n == 0) {
        line->Notify(seCanntAutoSaleExpires);
        return false;
    }
    if (n == 1) {
        // With a single date there is nothing to choose, so it goes onto the line at once and the
        // cell stays closed.
        line->SetExpireDate(FDateList->Items(0).Date());
        repaintCurrentRow(Owner());
        return false;
    }
    return true;
}

bool TDetExpireDateEditor::CanUseDialog()
{
    TStoreDetItem *line = Line();
    TStoreDoc *doc = Doc();
    if (!line || !doc || !doc->Updatable())
        return false;
    if (line->IsMedicine() && line->UseMidcQR())
        return false;
    // The batches in stock are offered while the line has none.
    if (line->OffersBatches())
        return line->BatchNo().isEmpty();
    // Incoming documents may use the dialog for any expiring item; outgoing ones only when dates
    // are not picked automatically.
    return line->IsExpire() && doc->CanUseExpireDate() && (!doc->IsOutDoc() || !doc->UseAutoExpireDate());
}

// Lines that offer batches go to the batch choice; the others use the registered dialog, which
// gives both a date and a quantity. Cancelling it, or having none registered, leaves the line
// unchanged.
bool TDetExpireDateEditor::ShowEditDialog()
{
    TStoreDetItem *line = Line();
    if (line && line->OffersBatches())
        return Owner() && Owner()->OfferBatches(line, true);
    TSelectExpireQtyDlg *dlg = StoreHooks::FSelectExpireQtyDlg;
    if (!line || !dlg)
        return false;
    dlg->SetData(line->GetExpireStock());
    if (!dlg->Execute())
        return false;
    line->SetExpireDate(dlg->Date());
    // The count is widened to 64 bits before it is scaled to the raw form of Money, so the product
    // does not overflow an int.
    line->SetUnitQty(Money::fromRaw(qint64(dlg->Qty()) * Money::Scale));
    repaintCurrentRow(Owner());
    return true;
}

void TDetExpireDateEditor::PutDataToWorkObject()
{
    TStoreDetItem *line = Line();
    if (line && GetModified())
        line->SetExpireDate(Value().toInt());
}

void TDetExpireDateEditor::GetDataFromWorkObject()
{
    TStoreDetItem *line = Line();
    SetValue(line ? line->ExpireDate() : 0);
}

// ---------------------------------------------------------------- the plain columns

bool TDetBatchNoEditor::CanEdit()
{
    TStoreDetItem *line = Line();
    return line && line->CanEditBatchNo();
}

void TDetBatchNoEditor::PutDataToWorkObject()
{
    TStoreDetItem *line = Line();
    if (!line)
        return;
    const QString batch = Value().toString();
    // Another batch typed over one chosen from the stock: the expiry chosen with it is not
    // this batch's; the save gives the line its batch's own.
    if (line->OffersBatches() && batch != line->BatchNo())
        line->SetExpireDate(0);
    line->SetBatchNo(batch);
}

void TDetBatchNoEditor::GetDataFromWorkObject()
{
    TStoreDetItem *line = Line();
    SetValue(line ? line->BatchNo() : QString());
}

void TDetStoreQtyEditor::PutDataToWorkObject()
{
    // This quantity is a whole number, unlike the actual quantity below, which takes fractions.
    if (TStoreDetItem *line = Line())
        line->SetInvintQty(Value().toInt());
}

void TDetStoreQtyEditor::GetDataFromWorkObject()
{
    TStoreDetItem *line = Line();
    SetValue(line ? line->InvintQty() : 0);
}

void TDetActualQtyEditor::PutDataToWorkObject()
{
    if (TStoreDetItem *line = Line())
        line->SetActualQty(ToMoney4(Value().toDouble()));
}

void TDetActualQtyEditor::GetDataFromWorkObject()
{
    TStoreDetItem *line = Line();
    SetValue(line ? line->ActualQty().toDouble() : 0.0);
}

bool TDetSerialNoEditor::CanUseDialog()
{
    TStoreDetItem *line = Line();
    TStoreDoc *doc = Doc();
    // Serials are entered by dialog only where stock increases, for a serial item in a document
    // that uses serial numbers.
    return line && doc && line->IsSerial() && doc->CanUseSerialNo() && doc->StoreEffect() == deIncrease;
}

bool TDetSerialNoEditor::ShowEditDialog()
{
    TStoreDetItem *line = Line();
    if (!line || !FSerialsAddDlgFunc)
        return false;
    std::unique_ptr<TSerialsAddDlg> dlg = FSerialsAddDlgFunc();
    if (!dlg)
        return false;
    TStoreDetItemSerials *serials = line->SerialsList();
    // The dialog works on the line's own list, so the count read after it closes is the new one:
    // five serials make a quantity of 5. Without a list the quantity becomes 0.
    dlg->SetWorkList(serials);
    if (!dlg->Execute())
        return false;
    // The quantity is the number of serials, set anew.
    line->SetUnitQty(Money());
    line->SetUnitQty(Money::fromRaw(qint64(serials ? serials->Count() : 0) * Money::Scale));
    repaintCurrentRow(Owner());
    return true;
}

void TDetSerialNoEditor::GetDataFromWorkObject()
{
    TStoreDetItem *line = Line();
    SetValue(line ? line->GetSerialText() : QString());
}

void TDetCostCenterSelector::PutDataToWorkObject()
{
    TStoreDetItem *line = Line();
    if (line && GetModified())
        line->SetCostCenter(Value().toInt());
}

void TDetCostCenterSelector::GetDataFromWorkObject()
{
    TStoreDetItem *line = Line();
    // Filled once and then kept, so the names stay in the language the document had at that
    // moment. If the list cannot be had, the combo stays empty, the value is still set, and the
    // next read tries again.
    if (FEdit && FEdit->count() == 0) {
        // The items' cost centres, read on first use.
        TCacheList *list = nullptr;
        try {
            list = CacheManager().GetListByKey(207);
        } catch (const std::exception &) {
            list = nullptr;
        }
        if (list) {
            list->EnsureLoaded();
            TStoreDoc *doc = Doc();
            const TLangOption lang = doc ? doc->Lang() : loArabic;
            const QSignalBlocker block(FEdit);
            for (int i = 0; i < list->Count(); ++i)
                if (TBiRecord *r = list->GetItems(i))
                    FEdit->addItem(r->GetAL(lang), r->GetId());
        }
    }
    SetValue(line ? line->CostCenter() : 0);
}

void TDetNotesEditor::PutDataToWorkObject()
{
    if (TStoreDetItem *line = Line())
        line->SetNotes(Value().toString());
}

void TDetNotesEditor::GetDataFromWorkObject()
{
    TStoreDetItem *line = Line();
    SetValue(line ? line->Notes() : QString());
}

bool TDetMedSNoEditor::CanEdit()
{
    TStoreDetItem *line = Line();
    // Whether the serial number may be typed is the line's own decision; without a line the cell
    // stays closed.
    return line && line->CanEditMedicineSerNo();
}

void TDetMedSNoEditor::PutDataToWorkObject()
{
    if (TStoreDetItem *line = Line())
        line->SetMedicineSN(Value().toString());
}

void TDetMedSNoEditor::GetDataFromWorkObject()
{
    TStoreDetItem *line = Line();
    SetValue(line ? line->MedicineSN() : QString());
}

// The text is stored as typed each time, without the GetModified test that the unit, price and
// cost centre make.
void TDetMedDoseEditor::PutDataToWorkObject()
{
    if (TStoreDetItem *line = Line())
        line->SetDose(Value().toString());
}

void TDetMedDoseEditor::GetDataFromWorkObject()
{
    TStoreDetItem *line = Line();
    // Without a line the cell is emptied, so it does not go on showing the text of the line
    // before.
    SetValue(line ? line->Dose() : QString());
}
