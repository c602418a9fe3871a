/*
 * Serves a store document's lines to the grid, its editors and the printout. The reader turns a
 * row and a field id into text, a typed value or a picture, and its three getters find their line
 * through the same RowLine test. The report class runs the general document report first, then
 * fills in captions, stores and totals from the module and the lines. Document, lines and module
 * are looked up again on each call, so a missing one gives an empty result or leaves the text as
 * it was. The last part builds a ready layout for these documents and registers it.
 */
#include "stores/docs/StoreDocReader.h"

#include "documents/print/BuiltLayouts.h"

#include "appcore/AppBaseHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/VarRec.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/ReportCore.h"
#include "documents/attach/Attachments.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetImages.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreModule.h"

namespace {

// Line field ids shared with the line grid.
enum : int {
    // The property ids (8 to 12) and the custom ids (91 to 99) must stay unbroken runs: the
    // getters subtract the first id of the run to get an index.
    fldRowNo = 0, fldEmpty = 1, fldCode = 2, fldName = 3, fldQty = 4, fldUnit = 5, fldPrice = 6, fldNetValue = 7,
    fldProp0 = 8, fldProp4 = 12, fldExpire = 13, fldBatchNo = 14, fldStoreQty = 15, fldDisc1 = 17, fldDisc1P = 18,
    fldActualQty = 19, fldActualDiff = 20, fldLocation = 21, fldBonus = 22, fldSerials = 23, fldCostCenter = 24,
    fldOtherName = 25, fldVatValue = 26, fldVatPercent = 27, fldSpecifications = 32, fldNotes = 33,
    fldNameA = 34, fldNameL = 35, fldModel = 39, fldUnitA = 40, fldUnitL = 41, fldMedicineSN = 45, fldDose = 46,
    fldImage = 47, fldManualCost = 48, fldCustom0 = 91, fldCustom8 = 99
};

// Report fields of the document as a whole.
enum : int {
    // Codes of line columns are 2100 plus the line field id: repSpecifications 2132 is
    // fldSpecifications (32) and repNotes 2133 is fldNotes (33). Codes from repCaptionFirst to
    // repCaptionLast are taken as captions before the others are looked at, so a new code for
    // something else must lie outside that range.
    repStore1Code = 1115, repStore1Name = 1116, repStore2Code = 1117, repStore2Name = 1118, repQtySum = 1119,
    repQtySumWhole = 1120, repItemsVal = 1121, repStoreQtySum = 1160, repCaptionFirst = 2200,
    repCaptionLast = 3099, repSpecifications = 2132, repNotes = 2133
};

// Used for quantities; amounts and prices go through MoneyFmt and MoneyFmtPrice instead.
QString RealText(Money Value)
{
    return FloatToStrC(Value.toDouble());
}

// The name of a cost centre of the items' cost centres list, in a language.
QString CostCenterName(int Id, TLangOption Lang)
{
    // Zero and below mean no cost centre. The test also protects the cast further down, where -1
    // would become 4294967295.
    if (Id <= 0)
        return QString();
    TCacheList *list = nullptr;
    // A lookup that throws a standard exception gives an empty name, so one cell cannot stop a
    // whole grid or printout. The guard covers the lookup only, not the loading that follows.
    try {
        list = CacheManager().GetListByKey(207);
    } catch (const std::exception &) {
        return QString();
    }
    if (!list)
        return QString();
    list->EnsureLoaded();
    TBiRecord *r = list->GetItemById(quint32(Id));
    return r ? r->GetAL(Lang) : QString();
}

} // namespace

// ---------------------------------------------------------------- editors

TStoreDocDetailsEditors::TStoreDocDetailsEditors(TBaseDoc *Doc) : TDocGridEditors(Doc)
{
    // The parameter hides the method of the same name, hence this->. The method reads FDoc and
    // casts it, so a document of another kind leaves no lines attached here.
    if (TStoreDoc *d = this->Doc())
        SetDocComponent(d->Items());
}

TStoreDoc *TStoreDocDetailsEditors::Doc() const
{
    // Gives nullptr for no document and for a document of another class alike, so callers test the
    // result before use.
    return dynamic_cast<TStoreDoc *>(FDoc);
}

TStoreDocDetails *TStoreDocDetailsEditors::DocComponent() const
{
    return dynamic_cast<TStoreDocDetails *>(FDocComp);
}

TStoreDetItem *TStoreDocDetailsEditors::RowObj() const
{
    TStoreDocDetails *lines = DocComponent();
    // A grid row is not taken as a line index directly: LineOfRow translates it. Without a grid,
    // FCurrentRow is used as the index itself. With three lines, 0 to 2 are valid and 3 gives
    // nullptr.
    const int row = FGrid ? LineOfRow(FGrid->CurrentRow()) : FCurrentRow;
    if (!lines || row < 0 || row >= lines->Count())
        return nullptr;
    return lines->Items(row);
}

TDocColEditorClass TStoreDocDetailsEditors::GetEditorClass(int DbIndex)
{
    Q_UNUSED(DbIndex);
    return {};
}

// ---------------------------------------------------------------- reader

TStoreDoc *TStoreDocReader::Doc() const
{
    return dynamic_cast<TStoreDoc *>(FDoc);
}

TStoreDocDetails *TStoreDocReader::FDet() const
{
    TStoreDoc *d = Doc();
    return d ? d->Items() : nullptr;
}

TStoreDetItem *TStoreDocReader::RowLine(int Row) const
{
    TStoreDocDetails *lines = FDet();
    if (!lines || Row < 0 || Row >= lines->Count())
        return nullptr;
    TStoreDetItem *l = lines->Items(Row);
    // A line whose item id is 0 is treated like a row past the end, so the getters return their
    // empty result for it. TStoreDocRep::GetRowsCount still counts such a line.
    return l && l->ItemIdValue() != 0 ? l : nullptr;
}

void TStoreDocReader::GetTableText(int Field, int Row, QString &Text)
{
    // Cleared first, so that the early return and unknown field ids leave an empty text and not
    // what the caller's string held before.
    Text.clear();
    TStoreDetItem *l = RowLine(Row);
    if (!l)
        return;
    TStoreDoc *doc = Doc();
    const TLangOption lang = doc ? doc->Lang() : WorkLang;
    if (l->IsMemo()) {
        // A text line prints its code and its text (the memo, else the item's name) only.
        if (Field == fldCode)
            Text = l->GetItemCode();
        else if (Field == fldName)
            Text = l->Memo().isEmpty() ? l->GetItemName() : l->Memo();
        return;
    }
    // Field 10, for example, asks for property 2 (10 - 8).
    if (Field >= fldProp0 && Field <= fldProp4) {
        Text = l->GetPropValue(Field - fldProp0);
        return;
    }
    // Field 93, for example, asks for custom property 2 (93 - 91).
    if (Field >= fldCustom0 && Field <= fldCustom8) {
        Text = l->GetCustomProps(Field - fldCustom0);
        return;
    }
    switch (Field) {
    case fldRowNo: Text = QString::number(Row + 1); break;
    case fldCode: Text = l->GetItemCode(); break;
    case fldName: Text = l->GetItemName(); break;
    case fldQty: Text = RealText(l->UnitQty()); break;
    case fldUnit: Text = l->UnitName(); break;
    case fldPrice: Text = MoneyFmtPrice(l->TypedPrice()); break;
    // The text shows NetDisplayValue, while GetTableData gives NetValue for the same field; a
    // change to one does not reach the other.
    case fldNetValue: Text = MoneyFmt(l->NetDisplayValue()); break;
    case fldExpire: Text = DateToStr(l->ExpireDate()); break;
    case fldBatchNo: Text = l->BatchNo(); break;
    case fldStoreQty: Text = QString::number(l->InvintQty()); break;
    case fldDisc1: Text = MoneyFmt(l->DirDisc1()); break;
    case fldDisc1P: Text = MoneyFmt(l->DirDisc1P()); break;
    case fldActualQty: Text = RealText(l->ActualQty()); break;
    case fldActualDiff: Text = RealText(l->ActualQtyDiff()); break;
    case fldLocation: Text = l->Location(); break;
    case fldBonus: Text = RealText(l->BonusQty()); break;
    case fldSerials: Text = l->GetSerialText(); break;
    case fldCostCenter: Text = CostCenterName(l->CostCenter(), lang); break;
    // The language the document is not in: Latin for an Arabic document, Arabic for any other.
    case fldOtherName: Text = l->GetItemNameX(lang == loArabic ? loLatin : loArabic); break;
    case fldVatValue: Text = MoneyFmt(l->VatValue()); break;
    case fldVatPercent: Text = MoneyFmt(Money::fromDouble(l->GetVat())); break;
    case fldSpecifications: Text = l->Specifications(); break;
    case fldNotes: Text = l->Notes(); break;
    case fldNameA: Text = l->GetItemNameX(loArabic); break;
    case fldNameL: Text = l->GetItemNameX(loLatin); break;
    case fldModel: Text = l->ItemModel(); break;
    // A line may have no work unit, so the pointer is tested before its name is read.
    case fldUnitA: Text = l->WorkUnit() ? l->WorkUnit()->GetAL(loArabic) : QString(); break;
    case fldUnitL: Text = l->WorkUnit() ? l->WorkUnit()->GetAL(loLatin) : QString(); break;
    case fldMedicineSN: Text = l->MedicineSN(); break;
    case fldDose: Text = l->Dose(); break;
    case fldManualCost: Text = MoneyFmtPrice(l->GetUnitManualCost()); break;
    default: break;
    }
}

void TStoreDocReader::GetTableData(int Field, int Row, QVariant &Data)
{
    // An empty string is the answer for a row without an item and for fldEmpty. A field with no
    // value on an existing line gives an invalid QVariant instead, so callers can tell the two
    // apart.
    Data = QString();
    TStoreDetItem *l = RowLine(Row);
    if (!l)
        return;
    if (l->IsMemo()) {
        // A text line has values for the row number, code and text only.
        switch (Field) {
        case fldRowNo: Data = Row + 1; break;
        case fldCode: Data = l->GetItemCode(); break;
        case fldName: Data = l->Memo().isEmpty() ? l->GetItemName() : l->Memo(); break;
        case fldEmpty: break;
        default: Data = QVariant(); break;
        }
        return;
    }
    if (Field >= fldProp0 && Field <= fldProp4) {
        Data = l->GetPropValue(Field - fldProp0);
        return;
    }
    if (Field >= fldCustom0 && Field <= fldCustom8) {
        Data = l->GetCustomProps(Field - fldCustom0);
        return;
    }
    switch (Field) {
    case fldRowNo: Data = Row + 1; break;
    case fldEmpty: break;
    case fldCode: Data = l->GetItemCode(); break;
    case fldName: Data = l->GetItemName(); break;
    case fldQty: Data = l->UnitQty().toDouble(); break;
    case fldUnit: Data = l->UnitName(); break;
    case fldPrice: Data = l->TypedPrice(); break;
    case fldNetValue: Data = l->NetValue().toDouble(); break;
    case fldExpire: Data = l->ExpireDate(); break;
    case fldBatchNo: Data = l->BatchNo(); break;
    case fldStoreQty: Data = l->InvintQty(); break;
    case fldDisc1: Data = l->DirDisc1().toDouble(); break;
    case fldDisc1P: Data = l->DirDisc1P().toDouble(); break;
    case fldActualQty: Data = l->ActualQty().toDouble(); break;
    case fldActualDiff: Data = l->ActualQtyDiff().toDouble(); break;
    case fldLocation: Data = l->Location(); break;
    case fldBonus: Data = l->BonusQty().toDouble(); break;
    case fldSerials: Data = l->GetSerialText(); break;
    // The value is the cost centre's id; GetTableText gives its name.
    case fldCostCenter: Data = l->CostCenter(); break;
    case fldOtherName: {
        TStoreDoc *doc = Doc();
        const TLangOption lang = doc ? doc->Lang() : WorkLang;
        Data = l->GetItemNameX(lang == loArabic ? loLatin : loArabic);
        break;
    }
    case fldVatValue: Data = l->VatValue().toDouble(); break;
    case fldVatPercent: Data = l->GetVat(); break;
    case fldSpecifications: Data = l->Specifications(); break;
    case fldNotes: Data = l->Notes(); break;
    case fldMedicineSN: Data = l->MedicineSN(); break;
    case fldDose: Data = l->Dose(); break;
    // Fields that only GetTableText knows, such as fldNameA, fldModel and fldManualCost, end here
    // too.
    default: Data = QVariant(); break;
    }
}

QImage TStoreDocReader::GetTableBitmap(int Field, int Row)
{
    if (Field != fldImage)
        return QImage();
    TStoreDoc *doc = Doc();
    TStoreDocDetImages *images = doc ? doc->ItemsImages() : nullptr;
    TStoreDetItem *l = RowLine(Row);
    if (!images || !l || l->IsMemo())
        return QImage();
    // Pictures are asked for by row number, the same index as the line's, so the images list has
    // to follow the order of the lines. A row may have no picture.
    TAttachmentItem *picture = images->GetRowImage(Row);
    return picture ? picture->AsBitmap() : QImage();
}

// ---------------------------------------------------------------- report

TStoreDoc *TStoreDocRep::Doc() const
{
    return dynamic_cast<TStoreDoc *>(FDoc);
}

TStoreDocReader *TStoreDocRep::Reader() const
{
    return dynamic_cast<TStoreDocReader *>(FDocDetReader);
}

TStoreModule *TStoreDocRep::StoreModule() const
{
    TStoreDoc *d = Doc();
    return d ? d->Module() : nullptr;
}

int TStoreDocRep::GetRowsCount()
{
    TStoreDoc *d = Doc();
    return d && d->Items() ? d->Items()->Count() : 0;
}

void TStoreDocRep::FixMemoReportFields()
{
    // The base class handles its own fields first; the two long text columns of the lines are
    // added after it.
    TCustomDocRep::FixMemoReportFields();
    CheckMemoField(repNotes);
    CheckMemoField(repSpecifications);
}

void TStoreDocRep::ModifyReportDesign()
{
    TCustomDocRep::ModifyReportDesign();
    TStoreDoc *d = Doc();
    if (!d || !d->UseSpecifications() || !FRepObj)
        return;
    // The rows are counted here already: the specification column grows to its longest
    // text before the page layout is worked out.
    FRepObj->SetRowCount(GetRowsCount());
    AutoExpandRepDbField(repSpecifications);
}

void TStoreDocRep::RepReadTextField(int FieldCode, QString &Text)
{
    // The base class answers first. Below, the text is replaced only for codes known here and only
    // when the module or lines exist; otherwise the base's answer stands.
    TCustomDocRep::RepReadTextField(FieldCode, Text);
    TStoreDoc *d = Doc();
    if (!d)
        return;
    TStoreModule *m = StoreModule();
    // Code 2204, for example, asks the module for caption 4. The return applies without a module
    // as well, since no code in this range belongs to the switch.
    if (FieldCode >= repCaptionFirst && FieldCode <= repCaptionLast) {
        if (m)
            Text = m->GetDetCaption(FieldCode - repCaptionFirst);
        return;
    }
    TStoreDocDetails *lines = d->Items();
    switch (FieldCode) {
    case repStore1Code:
        if (m)
            Text = m->GetStoreCode(1);
        break;
    case repStore1Name:
        if (m)
            Text = m->GetStoreName(1);
        break;
    case repStore2Code:
        if (m)
            Text = m->GetStoreCode(2);
        break;
    case repStore2Name:
        if (m)
            Text = m->GetStoreName(2);
        break;
    // This total is written like the line quantities, through RealText, and is the one the built
    // layout prints; repQtySumWhole prints QtySum as a plain number.
    case repQtySum:
        if (lines)
            Text = RealText(lines->QtySumFloat());
        break;
    case repQtySumWhole:
        if (lines)
            Text = QString::number(lines->QtySum());
        break;
    case repItemsVal:
        if (lines)
            Text = MoneyFmt(lines->ItemsVal());
        break;
    case repStoreQtySum:
        if (lines)
            Text = QString::number(lines->StoreQtySum());
        break;
    default: break;
    }
}

// ---- the layout built for store documents --------------------------------------------------------

namespace {

// The document type is ignored: each type this builder is called for gets the same layout. Labels
// are given as Arabic and English pairs, and Lang is handed on to Build with them.
bool BuildStoreLayout(int DocTypeId, TLangOption Lang, report::TVReportBase &Rep)
{
    Q_UNUSED(DocTypeId);
    using namespace builtlayout;
    TDocLayout l;
    l.TitleCode = 1101;
    l.Header = {{{"رقم المستند", "Number"}, 1102},
                {{"التاريخ", "Date"}, 1103},
                {{"المخزن", "Store"}, repStore1Name},
                {{"المخزن الآخر", "Other store"}, repStore2Name},
                {{"البيان", "Description"}, 1105},
                {{"المستخدم", "User"}, 1107}};
    // The codes are 2100 plus the line field id, so 2102 is fldCode (2), 2105 is fldUnit (5) and
    // 2104 is fldQty (4). They must change together with the field ids.
    l.Columns = {{{"م", "No."}, 2100, 6, true},
                 {{"الكود", "Code"}, 2102, 18, false},
                 {{"الصنف", "Item"}, 2103, 70, false},
                 {{"الوحدة", "Unit"}, 2105, 18, false},
                 {{"الكمية", "Qty"}, 2104, 16, true}};
    l.Totals = {{{"إجمالي الكمية", "Total quantity"}, repQtySum}};
    l.Footer = {"أمين المخزن: ....................          المستلم: ....................",
                "Storekeeper: ....................          Received by: ...................."};
    Build(Rep, l, Lang);
    return true;
}

} // namespace

void RegisterStoreLayouts()
{
    // BuildStoreLayout is local to its unnamed namespace, so this call is what makes it reachable;
    // until it has run, the builder is not registered.
    RegisterBuiltLayout(2, BuildStoreLayout);
}
