/*
 * Holds one stock item while it is edited: its basic row plus parts for units, components, store
 * locations, reorder levels, property values and pictures. Initialize creates the parts and must
 * run before New, Load or a setter, because they use the parts without testing them. The setters
 * keep nature, type, stock method and scale type consistent, and announce corrected or refused
 * values through NotifyDataChange. Save validates, writes the basic row first and then the parts
 * in one transaction, and AfterSave then tells the parts how it ended. Failures leave a code in
 * ErrCode and details in ErrValues, which a listener gets through FOnValidateError. The static
 * functions at the end convert the profit text and add columns to older databases.
 */
#include "stores/StoreItem.h"

#include "documents/DocConsts.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/ColumnSizes.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/ItemImages.h"
#include "stores/StoreCacheLists.h"

// These hooks stay empty until other code assigns them. Calling an empty std::function throws, so
// Initialize tests CreateItemImagesHook before it uses it.
std::function<std::unique_ptr<TItemImages>(TCustomStoreItem *Item)> CreateItemImagesHook;
std::function<void(quint32)> DoShowItemData;
std::function<void(quint32, const QString &, const QString &)> DoShowItemStocks;
std::function<void(quint32, const QString &, const QString &, int, int, int)> DoShowItemTrans;
std::function<void(QObject *, Money, Money)> DoShowItemCost;
std::function<int(const QString &, int)> SelectStore;
// FItemsExpireNotify and FItemsReorderNotify live in the application core, whose main
// window calls them (appcore/mainwin/NeighbourServices.cpp).

namespace {
// Sixteen hex digits, the length to which DoLoadBasic and SetGroups cut the group text. A new item
// starts with it, and DoSaveBasic writes it in place of an empty text.
const QString kZeroGroups = QStringLiteral("0000000000000000");
// The server's answer to a row whose unique key another row holds.
constexpr int kDuplicateKeyError = 1062;
}

// A null engine means the stores engine. The parts are not created here but in Initialize, so a
// constructed item is not usable yet.
TCustomStoreItem::TCustomStoreItem(TAbstractDbEngine *Engine) : TDbObject(Engine ? Engine : StoresDbEngine())
{
    FGroups = kZeroGroups;
}

TCustomStoreItem::~TCustomStoreItem() = default;

// FItemImages stays null when the setting is off or no hook is installed, which is why its uses in
// this class are guarded by a test.
void TCustomStoreItem::Initialize()
{
    FBasic = std::make_unique<TMyBiRecord>();
    FUnits = CreateUnits();
    // Errors that the units find themselves take the same way out as the item's own: into ErrCode
    // and on to FOnValidateError. The lambda holds this, so the units must not outlive the item.
    FUnits->FNotifyError = [this](int Code) { NotifyValidateError(Code); };
    if (StoreIsSet(QStringLiteral("UseItemImages")) && CreateItemImagesHook)
        FItemImages = CreateItemImagesHook(this);
    FComponents = CreateComponents();
    FStoreLocations = CreateLocations();
    FReOrders = std::make_unique<TItemReorders>(this);
    FPropsValues = CreateProps();
    FCacheLstProps = PropsList();
    FCacheLstStores = StoresList();
    FCacheLstUnits = UnitsList();
    FCacheLstItmCats = ItemCatsList();
    FCacheLstItmGroups = ItemGroupsList();
    // The lists must be loaded before New below, because DoNew may take the VAT of category 1 from
    // the category list. A list that is not available is skipped, and the code that uses the
    // category list copes with null.
    for (TCacheList *l : std::initializer_list<TCacheList *>{FCacheLstProps, FCacheLstStores, FCacheLstUnits,
                                                             FCacheLstItmCats, FCacheLstItmGroups})
        if (l)
            l->EnsureLoaded();
    New();
}

bool TCustomStoreItem::GetAutoCode() const
{
    return StoreIsSet(QStringLiteral("ItemAutoCode"));
}

std::unique_ptr<TItemProps> TCustomStoreItem::CreateProps()
{
    return std::make_unique<TItemProps>(this);
}

std::unique_ptr<TItemUnits> TCustomStoreItem::CreateUnits()
{
    return std::make_unique<TItemUnits>(this);
}

std::unique_ptr<TItemCompList> TCustomStoreItem::CreateComponents()
{
    return std::make_unique<TItemCompList>(this);
}

std::unique_ptr<TItemLocations> TCustomStoreItem::CreateLocations()
{
    return std::make_unique<TItemLocations>(this);
}

// Changes in parts that DoSave would not write do not count: locations and reorder levels matter
// only for a true item, components only for a compound one. DoSaveBasic skips the basic row when
// this answers false.
bool TCustomStoreItem::GetModified()
{
    // A new item's units are written with it; they change it only once they are edited.
    const bool units = FIsNew ? FUnits->GetEdited() : FUnits->GetModified();
    if (FModified || FBasic->GetModified() || units || FPropsValues->Modified())
        return true;
    if (IsTrueItem()
        && (FStoreLocations->Modified() || FReOrders->Modified() || (IsCompound() && FComponents->Modified())))
        return true;
    return FItemImages && FItemImages->GetModified();
}

// MySQL reads the code as a number, so only its leading digits count: with the codes 7, 12 and A5
// the result is 13, and an empty table gives 1. The lock works only inside a transaction, which
// Save opens before DoSaveBasic calls this. An empty result means that the read failed.
QString TCustomStoreItem::GetNewCode()
{
    // Read inside the saving transaction and locked until it ends, so that two
    // workstations saving new items at once cannot take the same code.
    const QVariant v = GetValue(QStringLiteral("SELECT 1 + IFNULL(MAX(0 + ItemCode),0) FROM stor_items FOR UPDATE"));
    return v.isValid() ? v.toString() : QString();
}

bool TCustomStoreItem::New()
{
    DoNew();
    return true;
}

// Puts the item and its parts back to the state of an unsaved item; id 0 stands for "not stored
// yet". Fields are set directly and not through the setters, so nothing is marked as modified and
// no listener is called.
void TCustomStoreItem::DoNew()
{
    FIsNew = true;
    FModified = false;
    FDeleted = false;
    FVat = Money();
    FItemCat = 1;
    for (Money &p : FProfitPrc)
        p = Money();
    FBarcodeType = btNone;
    FGroups = kZeroGroups;
    FItemType = itNormal;
    FItemNature = inReadyProduct;
    FScaleModeType = isNone;
    FStoreMethod = iwAvg;
    FBasic->SetId(0);
    FBasic->SetCode(QString());
    FBasic->SetA(QString());
    FBasic->SetL(QString());
    // Must follow the four setters above, so that filling in the blanks does not count as an edit.
    FBasic->SetModified(false);
    FUnits->DoNew();
    if (FItemImages)
        FItemImages->Clear();
    FComponents->ClearData();
    FStoreLocations->DoNew();
    FReOrders->DoNew();
    FPropsValues->DoNew();
    // Without UseVat the VAT stays at the zero set above. With it, "1" in VatOptionsItem takes the
    // VAT of category 1, the category a new item starts in, and another value takes the general
    // default. If the starting category changes, the id asked for here must change too.
    if (StoreIsSet(QStringLiteral("UseVat"))) {
        if (StoreSetting(QStringLiteral("VatOptionsItem")) == QLatin1String("1")) {
            TCacheCatsItem *cat = FCacheLstItmCats ? FCacheLstItmCats->CatById(1) : nullptr;
            FVat = cat ? cat->VatPercent() : Money();
        } else {
            FVat = ItemDefaultVat();
        }
    }
}

bool TCustomStoreItem::Load(quint32 ItemId)
{
    return DoLoad(QStringLiteral("(i.ItemId = %1)").arg(ItemId));
}

// Cond goes into the WHERE as it stands, so the caller passes a finished condition using the
// aliases i and p. When no row is found it returns before touching a field, and the item held so
// far remains.
bool TCustomStoreItem::DoLoadBasic(const QString &Cond)
{
    // The cells below are read by position, so a new column belongs at the end or the numbers must
    // move with it. DiscountPercent takes position 14 though it is not read here, and the property
    // columns start at 15. The LEFT JOIN keeps items that have no property row.
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        QStringLiteral("SELECT    i.ItemId, ItemCode, ItemNameA, ItemNameL, ItemCatId, HEX(ItemGroups),   Vat, StoreMethod, "
                       "ItemType, Nature, ScaleType, BarcodeType, DontUse,   i.ProfitPercent, i.DiscountPercent,   p.Idx, "
                       "p.Model, p.Specifications, p.Props FROM   stor_items AS i   LEFT JOIN stor_items_props AS p ON "
                       "i.ItemId=p.ItemId WHERE %1")
            .arg(Cond));
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return false;
    TAbstractRecordSet *r = rs.get();
    FIsNew = false;
    FModified = false;
    FBasic->LoadFromRecordSet(r);
    FBasic->SetModified(false);
    FItemCat = TBiRecord::CellId(r, 4);
    FGroups = TBiRecord::CellText(r, 5).left(16);
    bool ok = false;
    FVat = Money::fromString(TBiRecord::CellText(r, 6).trimmed(), &ok);
    // A VAT cell that is empty or not a number counts as zero instead of failing the load.
    if (!ok)
        FVat = Money();
    FStoreMethod = TWarehousing(TBiRecord::CellText(r, 7).toInt());
    FItemType = TItemType(TBiRecord::CellText(r, 8).toInt());
    FItemNature = TItemNature(TBiRecord::CellText(r, 9).toInt());
    FScaleModeType = TItemScale(TBiRecord::CellText(r, 10).toInt());
    FBarcodeType = TLabelBarcode(TBiRecord::CellText(r, 11).toInt());
    FDeleted = TBiRecord::CellText(r, 12).toInt() != 0;
    StringToProfitPcent(TBiRecord::CellText(r, 13), FProfitPrc);
    FPropsValues->Load(r, 15);
    return true;
}

// The basic row comes first because the id and the kind of item decide which parts are read. Parts
// that do not apply are emptied, otherwise the lines of an item loaded earlier into this object
// would remain. A false from a later step leaves the new basic values in place.
bool TCustomStoreItem::DoLoad(const QString &Cond)
{
    if (!DoLoadBasic(Cond))
        return false;
    FUnits->Load();
    if (FItemImages)
        FItemImages->Load();
    if (IsTrueItem()) {
        if (!TItemStoreDataList::LoadBoth(*FStoreLocations, *FReOrders, ItemId()))
            return false;
        if (IsCompound())
            return FComponents->Load(0);
        FComponents->ClearData();
    } else {
        FComponents->ClearData();
        FStoreLocations->DoNew();
        FReOrders->DoNew();
    }
    return true;
}

// Turns a cell into a row id, with 0 for "no row": " 12 " gives 12, while an invalid value, "abc",
// 0 and -5 all give 0.
quint32 TCustomStoreItem::VarToDetId(const QVariant &V)
{
    if (!V.isValid())
        return 0;
    bool ok = false;
    const qint64 id = V.toString().trimmed().toLongLong(&ok);
    return ok && id > 0 ? quint32(id) : 0;
}

// Keeps the code in ErrCode before calling out, so the listener can already read it from the item.
void TCustomStoreItem::NotifyValidateError(int Code)
{
    ErrCode = Code;
    if (FOnValidateError)
        FOnValidateError(Code);
}

// As sent in this class, 5 goes with the VAT, 7 with the item type, 8 with the stock method and 9
// with the scale type. Setters also send a code when they refuse a value, so a listener showing
// the refused one can read the stored one again.
void TCustomStoreItem::NotifyDataChange(int Code)
{
    if (FOnDataChange)
        FOnDataChange(Code);
}

// An item may hold a unit only once; a unit it already has is reported as ieDupUnit.
bool TCustomStoreItem::_ValidateNewUnit(quint8 UnitId)
{
    if (FUnits->UnitById(UnitId)) {
        NotifyValidateError(ieDupUnit);
        return false;
    }
    return true;
}

// The smallest factor accepted is 1; zero and negative factors are reported as ieUnitFactor.
bool TCustomStoreItem::_ValidateUnitFactor(int UnitIndex, int Factor)
{
    Q_UNUSED(UnitIndex);
    if (Factor <= 0) {
        NotifyValidateError(ieUnitFactor);
        return false;
    }
    return true;
}

// With automatic codes an empty code is accepted, because DoSaveBasic generates it during the
// save. The checks only set ErrCode; Validate calls the listener, so the user gets one message.
bool TCustomStoreItem::DoValidateBasic()
{
    if (!GetAutoCode() && Code().trimmed().isEmpty()) {
        ErrCode = ieNoCode;
        return false;
    }
    if (NameA().trimmed().isEmpty()) {
        ErrCode = ieNoNameA;
        return false;
    }
    return DoValidateTexts();
}

// Checks the lengths before anything is written, so that the message can name the field and its
// limit. FirstTooLongText answers a negative number when all texts fit, and both loops stop at the
// first barcode that does not, which leaves caption and limit describing that text.
bool TCustomStoreItem::DoValidateTexts()
{
    const bool ar = WorkLang == loArabic;
    QString caption;
    int limit = 0;
    const QList<TTextField> fields = {
        {QStringLiteral("ItemCode"), Code(), ar ? QStringLiteral("رمز الصنف") : QStringLiteral("Item code")},
        {QStringLiteral("ItemNameA"), NameA(), ar ? QStringLiteral("الاسم العربي") : QStringLiteral("Arabic name")},
        {QStringLiteral("ItemNameL"), NameL(), ar ? QStringLiteral("الاسم اللاتيني") : QStringLiteral("Latin name")},
    };
    bool fits = FirstTooLongText(GetDbEngine(), QStringLiteral("stor_items"), fields, &caption, &limit) < 0;
    for (int u = 0; fits && u < FUnits->Count(); ++u) {
        const TUnitBarcodes &codes = FUnits->Items(u)->Barcodes();
        for (int b = 0; fits && b < codes.Count(); ++b)
            fits = FirstTooLongText(GetDbEngine(), QStringLiteral("stor_items_barcode"),
                                    {{QStringLiteral("Barcode"), codes.At(b).Text,
                                      ar ? QStringLiteral("الباركود") : QStringLiteral("Barcode")}},
                                    &caption, &limit)
                   < 0;
    }
    if (fits)
        return true;
    ErrCode = ieTextTooLong;
    ErrValues = {caption, limit};
    return false;
}

// Goes from basics to units to components and stops at the first failure. The units are not
// checked for a note, nor when NoPriceValidate is "1".
bool TCustomStoreItem::DoValidate()
{
    if (!DoValidateBasic())
        return false;
    if (!IsNote() && StoreSetting(QStringLiteral("NoPriceValidate")) != QLatin1String("1")) {
        int code = 0;
        if (!FUnits->Validate(code)) {
            ErrCode = code;
            return false;
        }
    }
    if (IsCompound() && !FComponents->Validate())
        return false;
    return true;
}

// True means that another item holds the code or one of the barcodes; ErrValues then has the text
// and that item's name. A query that fails counts as nothing found, which leaves the decision to
// the unique keys during the save. Save calls this again after a duplicate-key error.
bool TCustomStoreItem::FindUsedCodes()
{
    // Expects the Latin name in the column right after the Arabic one, and falls back to the
    // Arabic name when the Latin one is blank.
    auto nameOf = [](TAbstractRecordSet *Rs, int Col) {
        const QString a = Rs->GetFieldValue(Col).toString();
        const QString l = Rs->GetFieldValue(Col + 1).toString();
        return WorkLang == loArabic || l.trimmed().isEmpty() ? a : l;
    };
    // A generated code is taken under a lock when the item is saved; a typed one is the
    // user's and is looked for.
    const QString code = Code().trimmed();
    if (!code.isEmpty() && !(FIsNew && GetAutoCode())) {
        // A new item has id 0, so the ItemId condition excludes only a stored item's own row.
        // Passing both values to one arg() call fills them in a single pass, so a code that
        // contains "%2" is not mistaken for a placeholder.
        std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
            QStringLiteral("SELECT ItemNameA, ItemNameL FROM stor_items WHERE ItemCode='%1' AND ItemId<>%2 LIMIT 1")
                .arg(EscapeSqlText(code), QString::number(ItemId())));
        if (rs && rs->MoveTo(0)) {
            ErrCode = ieDupCode;
            ErrValues = {code, nameOf(rs.get(), 0)};
            return true;
        }
    }
    QStringList barcodes;
    for (int u = 0; u < FUnits->Count(); ++u) {
        const TUnitBarcodes &codes = FUnits->Items(u)->Barcodes();
        for (int b = 0; b < codes.Count(); ++b)
            barcodes << QLatin1Char('\'') + EscapeSqlText(codes.At(b).Text) + QLatin1Char('\'');
    }
    // Without barcodes the query would contain "IN ()", which MySQL rejects as a syntax error.
    if (barcodes.isEmpty())
        return false;
    std::unique_ptr<TAbstractRecordSet> rs =
        CreateRecordSet(QStringLiteral("SELECT b.Barcode, i.ItemNameA, i.ItemNameL FROM stor_items_barcode AS b "
                                       "INNER JOIN stor_items AS i ON i.ItemId=b.ItemId "
                                       "WHERE b.Barcode IN (%1) AND b.ItemId<>%2 LIMIT 1")
                            .arg(barcodes.join(QLatin1Char(',')), QString::number(ItemId())));
    if (rs && rs->MoveTo(0)) {
        ErrCode = ieDupBarcode;
        ErrValues = {rs->GetFieldValue(0).toString(), nameOf(rs.get(), 1)};
        return true;
    }
    return false;
}

// Clears the result of an earlier check first. The database is searched for used codes only after
// the item's own checks have passed.
bool TCustomStoreItem::Validate()
{
    ErrCode = 0;
    ErrValues.clear();
    if (DoValidate() && !FindUsedCodes())
        return true;
    if (ErrCode != 0 && FOnValidateError)
        FOnValidateError(ErrCode);
    return false;
}

// Writes the item's row, or nothing when nothing changed. It must run before the parts are saved,
// since a new item gets its id here.
bool TCustomStoreItem::DoSaveBasic()
{
    if (!GetModified())
        return true;
    // The item row repeats the sale unit, the purchase unit and the number of units, so it is
    // written again when only units change. If several units carry a flag, the last one counts; if
    // none does, 0 is stored.
    int sale = 0, purch = 0;
    for (int i = 0; i < FUnits->Count(); ++i) {
        if (FUnits->Items(i)->HasFlag(ufSale))
            sale = FUnits->Items(i)->UnitId();
        if (FUnits->Items(i)->HasFlag(ufPurch))
            purch = FUnits->Items(i)->UnitId();
    }
    const QString flds = QStringLiteral("ItemId, ItemCode, ItemNameA, ItemNameL, ItemCatId, ItemGroups, Vat,StoreMethod, "
                                        "ItemType, Nature, ScaleType, BarcodeType, DontUse, ProfitPercent, UnitIdSale, "
                                        "UnitIdPurchase, UnitsCount");
    // One format for each column of flds, in the same order as vals: 17 entries in all three. A
    // column added to one list must be added at the same place in the others.
    const QString fmts = QStringLiteral("0,1,1,1,0,2,0, 0,0,0, 0,0,0, 1,0,0,0");
    QString code = Code();
    FCodeGenerated = false;
    if (FIsNew && GetAutoCode()) {
        code = GetNewCode();
        if (code.isEmpty())
            return false;
        // Remembered so that AfterSave can take the generated code back if the save fails.
        FCodeGenerated = true;
    }
    const QString groups = FGroups.isEmpty() ? kZeroGroups : FGroups;
    const TConstArray vals{FIsNew ? GetNewItemId() : ItemId(), code, NameA(), NameL(), FItemCat, groups, FVat,
                           int(FStoreMethod), int(FItemType), int(FItemNature), int(FScaleModeType), int(FBarcodeType),
                           FDeleted ? 1 : 0, ProfitPcentToString(FProfitPrc), sale, purch, FUnits->Count()};
    if (FIsNew) {
        if (ExecuteSimpleQuery(MakeInsertSql(QStringLiteral("stor_items"), flds, fmts, vals)) < 0)
            return false;
        // Must be read directly after the insert, before the parts run statements of their own.
        // The parts are then saved with an item that already knows its id.
        const qint64 id = LastInsertId();
        if (id <= 0)
            return false;
        FBasic->SetId(quint32(id));
        if (FCodeGenerated)
            FBasic->SetCode(code);
        return true;
    }
    // Zero affected rows is a success, as MySQL reports when the stored values were already the
    // same; only a negative answer is a failure.
    return ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("stor_items"), flds, fmts,
                                            QStringLiteral("ItemId=%1").arg(ItemId()), vals))
           >= 0;
}

// Runs inside the transaction of Save and stops at the first failure, leaving the rollback to the
// guard there. The basic row goes first for the sake of the id, and the pictures go last, when the
// other writes have succeeded.
bool TCustomStoreItem::DoSave()
{
    if (!DoSaveBasic() || !FPropsValues->Save(*this) || !FUnits->Save(*this))
        return false;
    if (IsTrueItem()) {
        if (IsCompound() && !FComponents->Save(*this))
            return false;
        if (!FStoreLocations->Save(*this) || !FReOrders->Save(*this))
            return false;
    }
    return !FItemImages || FItemImages->SaveWithItem();
}

// The guard lives only inside the try block, so the transaction is finished before AfterSave, the
// second search for used codes and the listener run.
bool TCustomStoreItem::Save()
{
    if (!Validate())
        return false;
    bool ok = false;
    QString raised;
    int dbError = 0;
    try {
        TTransactionGuard trans(GetDbEngine());
        // A COMMIT that lost its answer is found out, so that a saved item is not saved
        // again as a second one.
        trans.MarkCommit(QLatin1String(DocCommitMarksTable));
        ok = DoSave() && trans.Commit();
        // Read while the guard still exists, because its rollback may run another statement and
        // replace the error number.
        if (!ok)
            dbError = ErrorNo();
    } catch (const std::exception &e) {
        // Rolled back by the guard; the item says why instead of failing without a word.
        ok = false;
        raised = QString::fromUtf8(e.what());
    } catch (...) {
        // An exception of unknown type is passed on, but the parts must first learn that their
        // rows were rolled back.
        AfterSave(false);
        throw;
    }
    AfterSave(ok);
    // Another workstation stored the same code or barcode after this item was checked: the
    // unique keys refused it, and the item says which and whose now that the rollback is over.
    if (!ok && dbError == kDuplicateKeyError) {
        // AfterSave has already put a new item back to id 0, so the search covers all stored
        // items. If the other row is no longer found, no duplicate is reported.
        ErrCode = 0;
        ErrValues.clear();
        if (FindUsedCodes()) {
            NotifyValidateError(ErrCode);
            return false;
        }
    }
    // Tests for null and not for empty: an exception with an empty message gives an empty but
    // non-null text and is still reported, as "Unknown error".
    if (!ok && !raised.isNull()) {
        LogErrorText(QStringLiteral("TCustomStoreItem.Save"), ieNotSaved,
                     raised.isEmpty() ? QStringLiteral("Unknown error") : raised);
        NotifyValidateError(ieNotSaved);
    }
    return ok;
}

// Called after each save attempt that passed validation, whether it was committed, failed or
// threw. A failed save of a stored item leaves the item's own modified marks alone, so the next
// attempt writes it again.
void TCustomStoreItem::AfterSave(bool Success)
{
    // Files of the pictures: removed ones go only after COMMIT, uploaded ones of a
    // rolled-back save go again.
    if (FItemImages)
        FItemImages->FinishSave(Success);
    FReOrders->AfterSave(Success);
    FStoreLocations->AfterSave(Success);
    FComponents->AfterSave(Success);
    FUnits->AfterSave(Success);
    FPropsValues->AfterSave(Success);
    if (Success) {
        FIsNew = false;
        FModified = false;
        // The names count as saved only once the transaction is committed.
        FBasic->SetModified(false);
    } else if (FIsNew) {
        // The id and a generated code belong to a row that was rolled back. Clearing them makes
        // the next attempt insert again with a newly read code, while a typed code stays. The
        // modified mark is carried over these changes so that they neither set nor clear it.
        const bool namesModified = FBasic->GetModified();
        FBasic->SetId(0);
        if (FCodeGenerated)
            FBasic->SetCode(QString());
        FBasic->SetModified(namesModified);
    }
    FCodeGenerated = false;
}

bool TCustomStoreItem::Delete()
{
    return DoDelete();
}

// An item that was never stored has nothing to delete and counts as success. After a successful
// delete the object still holds the old values and id.
bool TCustomStoreItem::DoDelete()
{
    if (ItemId() == 0)
        return true;
    TTransactionGuard trans(GetDbEngine());
    // Document lines and the components of other items keep the item: the database
    // refuses the delete, which is reported as "item used".
    const int n = ExecuteSimpleQuery(QStringLiteral("DELETE FROM stor_items WHERE ItemId=%1").arg(ItemId()));
    // Zero rows, meaning the item is already gone, is reported in the same way as a refused
    // delete. The rollback comes before the listener, so a message window does not hold the
    // transaction open.
    if (n <= 0) {
        trans.RollBack();
        NotifyValidateError(ieItemUsed);
        return false;
    }
    // When the pictures cannot be deleted, the item's row comes back with the rollback, and the
    // pictures are told of the failure and read again to match it.
    if (FItemImages && !FItemImages->DeleteWithItem()) {
        trans.RollBack();
        FItemImages->FinishSave(false);
        FItemImages->Load();
        return false;
    }
    // The result of the commit decides what happens to the picture files, so FinishSave must come
    // after it.
    const bool ok = trans.Commit();
    if (FItemImages) {
        FItemImages->FinishSave(ok);
        if (!ok)
            FItemImages->Load();
    }
    return ok;
}

// With automatic codes a typed code is ignored, since the save generates one.
void TCustomStoreItem::SetCode(const QString &V)
{
    if (GetAutoCode() || V == Code())
        return;
    FBasic->SetCode(V);
    FModified = true;
}

// Proposes a code for a new item without marking it as edited, so an untouched item still answers
// false from GetModified.
void TCustomStoreItem::StartCode(const QString &V)
{
    if (!FIsNew || GetAutoCode())
        return;
    const bool basicModified = FBasic->GetModified();
    FBasic->SetCode(V);
    FBasic->SetModified(basicModified);
}

// The same calculation as GetNewCode but without the lock, so it is only a proposal: another
// workstation may store the code first, which FindUsedCodes or the unique key then finds.
QString TCustomStoreItem::NextFreeCode()
{
    const QVariant v = GetValue(QStringLiteral("SELECT 1 + IFNULL(MAX(0 + ItemCode),0) FROM stor_items"));
    return v.isValid() ? v.toString() : QString();
}

// A note carries no VAT: another value is answered by setting zero and sending code 5.
void TCustomStoreItem::SetVat(Money V)
{
    if (V == FVat)
        return;
    if (IsNote()) {
        FVat = Money();
        NotifyDataChange(5);
        return;
    }
    FVat = V;
    FModified = true;
}

// Where VAT follows the category, the new category's percentage replaces the item's own, even one
// set by hand. An unknown category leaves the VAT as it was.
void TCustomStoreItem::SetItemCat(quint32 V)
{
    if (V == FItemCat)
        return;
    FItemCat = V;
    FModified = true;
    if (StoreIsSet(QStringLiteral("UseVat")) && StoreSetting(QStringLiteral("VatOptionsItem")) == QLatin1String("1")) {
        TCacheCatsItem *cat = FCacheLstItmCats ? FCacheLstItmCats->CatById(V) : nullptr;
        if (cat)
            FVat = cat->VatPercent();
    }
}

void TCustomStoreItem::SetBarcodeType(TLabelBarcode V)
{
    if (V == FBarcodeType)
        return;
    FBarcodeType = V;
    FModified = true;
}

void TCustomStoreItem::SetGroups(const QString &V)
{
    // Cut before comparing, so a longer text with the same first 16 characters is no change.
    const QString g = V.left(16);
    if (g == FGroups)
        return;
    FGroups = g;
    FModified = true;
}

// The type of an item that is not a true one is fixed by its nature, so a change is refused with
// code 7. An accepted type brings its matching setting along: a balance item gets the money scale
// type, an expiry-date item the expiry stock method.
void TCustomStoreItem::SetItemType(TItemType V)
{
    if (V == FItemType)
        return;
    if (!IsTrueItem()) {
        NotifyDataChange(7);
        return;
    }
    FItemType = V;
    FModified = true;
    if (V == itBalance) {
        FScaleModeType = isBalanceMoney;
        NotifyDataChange(9);
    } else if (V == itExpireDate) {
        FStoreMethod = iwExpire;
        NotifyDataChange(8);
    } else {
        FScaleModeType = isNone;
        NotifyDataChange(9);
    }
}

// Only a balance item has a scale type, and it cannot be set to none; SetItemType does that when
// the type changes.
void TCustomStoreItem::SetScaleType(TItemScale V)
{
    if (V == FScaleModeType)
        return;
    if (FItemType != itBalance || V == isNone) {
        NotifyDataChange(9);
        return;
    }
    FScaleModeType = V;
    FModified = true;
}

void TCustomStoreItem::SetStoreMethod(TWarehousing V)
{
    if (V == FStoreMethod)
        return;
    // Three methods are tied to a type: expiry to itExpireDate, batch number to itBatchNo and none
    // to itFake. The type must therefore be set before the method.
    if (!IsTrueItem() || (V == iwExpire && FItemType != itExpireDate) || (V == iwBatchNo && FItemType != itBatchNo)
        || (V == iwNone && FItemType != itFake)) {
        NotifyDataChange(8);
        return;
    }
    FStoreMethod = V;
    FModified = true;
}

// The nature is stored first because IsTrueItem is asked about the new one. Type and method are
// then assigned directly, since their setters would refuse an item that is not a true one.
void TCustomStoreItem::SetItemNature(TItemNature V)
{
    if (V == FItemNature)
        return;
    FItemNature = V;
    FModified = true;
    if (IsTrueItem()) {
        // Replaces the type and method that a nature outside the true items leaves behind.
        // Medicine then overrides both, whatever they were.
        if (FItemType == itFake)
            FItemType = itNormal;
        if (FStoreMethod == iwNone)
            FStoreMethod = iwAvg;
        if (V == inMedicine) {
            FItemType = itExpireDate;
            FStoreMethod = iwExpire;
        }
    } else {
        FScaleModeType = isNone;
        FStoreMethod = iwNone;
        FItemType = itFake;
        FPropsValues->ClearData();
        // Marked after the clearing, so that the emptied properties are written by the next save.
        FPropsValues->SetModified(true);
        for (int code : {9, 8, 7, 10, 12, 11})
            NotifyDataChange(code);
        if (IsNote()) {
            FVat = Money();
            NotifyDataChange(5);
        }
    }
    // Comes last, when type, method and VAT already fit the new nature.
    FUnits->NatureChange();
}

void TCustomStoreItem::SetItemModel(const QString &V)
{
    FPropsValues->SetItemModel(V);
}

// The factor is kept as text among the property values; a missing or unreadable one counts as 1.
double TCustomStoreItem::SaleUntFactor() const
{
    bool ok = false;
    const double f = FPropsValues->GetValues(QStringLiteral("SaleUntFactor")).trimmed().toDouble(&ok);
    return ok ? f : 1;
}

void TCustomStoreItem::SetSaleUntFactor(double V)
{
    // The qualified call runs the TCustomProps version itself and not an override. Fifteen digits
    // keep decimals as typed: 0.1 is stored as "0.1", where 17 digits would give
    // 0.10000000000000001.
    FPropsValues->TCustomProps::SetValues(QStringLiteral("SaleUntFactor"), QString::number(V, 'g', 15));
}

// Accepts the indexes 0 to 4 and ignores others. The price is worked out even when the percentage
// is unchanged, because the base may have changed since. Mode 1 starts from the purchase price and
// mode 2 from GoodCost, and only the unit flagged for sale gets the new price.
void TCustomStoreItem::SetProfitPrc(int Index, Money V)
{
    if (Index < 0 || Index > 4)
        return;
    if (FProfitPrc[Index] != V) {
        FProfitPrc[Index] = V;
        FModified = true;
    }
    if (FProfitModifyPriceInt != 1 && FProfitModifyPriceInt != 2)
        return;
    TStoreItemUnit *u = FUnits->ItemOfFlag(ufSale);
    if (!u)
        return;
    const double base = FProfitModifyPriceInt == 1 ? u->PPrice().toDouble() : u->GoodCost();
    u->SetPrices(Index, ProfitPrice(base, V));
}

Money TCustomStoreItem::ProfitPrice(double Base, Money Percent)
{
    return prices::ToMoney(prices::AddPercent(Base, Percent, 4));
}

bool TCustomStoreItem::HasCeramic()
{
    return StoreIsSet(QStringLiteral("InvUseItemCeramic"));
}

// Sorting by length first puts numeric codes in number order: 9 comes before 10, which a plain
// text sort would reverse. The alias "i" gives "LENGTH(i.ItemCode), i.ItemCode".
QString TCustomStoreItem::GetItemSort(const QString &Alias)
{
    const QString tbl = Alias.isEmpty() ? QString() : Alias + QLatin1Char('.');
    return QStringLiteral("LENGTH($TBL$ItemCode), $TBL$ItemCode").replace(QStringLiteral("$TBL$"), tbl);
}

// Reads the text that ProfitPcentToString writes. The first and last characters are dropped
// without looking at them, so the brackets must be there. The values are zeroed first, so a text
// shorter than two characters gives five zeros, and a piece that is not a number gives zero.
void TCustomStoreItem::StringToProfitPcent(const QString &S, Money (&Values)[5])
{
    for (Money &v : Values)
        v = Money();
    if (S.size() < 2)
        return;
    QString rest = S.mid(1, S.size() - 2);
    for (int i = 0; i < 5; ++i) {
        const QString item = GetBoundValueS(rest, QStringLiteral(","));
        bool ok = false;
        const Money m = Money::fromString(item.trimmed(), &ok);
        Values[i] = ok ? m : Money();
    }
}

Money TCustomStoreItem::StringToProfitPcentValue(const QString &S, int Index)
{
    Money v[5];
    StringToProfitPcent(S, v);
    return Index >= 0 && Index < 5 ? v[Index] : Money();
}

// The order of the values is their index in FProfitPrc, so it must stay the same for stored items
// to keep their percentages.
QString TCustomStoreItem::ProfitPcentToString(const Money (&Values)[5])
{
    QStringList l;
    for (const Money &v : Values)
        l << v.toString();
    return QLatin1Char('[') + l.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The table's definition shows whether the step is done. One ALTER adds all three columns, so
// finding UnitsCount means the other two exist as well.
bool TCustomStoreItem::UpgradeItemUnitsData(TAbstractDbEngine *Engine)
{
    TDbObject db(Engine);
    if (db.GetValue(QStringLiteral("SHOW CREATE TABLE stor_items"), 1).toString().contains(QLatin1String("UnitsCount")))
        return true;
    // Bit 1 of UnitFlag marks the sale unit and bit 2 the purchase unit, so a unit with flag 3
    // fills both columns. Items without units keep the default 0, because the joins skip them. The
    // temporary table is dropped first in case the connection still has one of that name.
    const QString script = QStringLiteral(
        "ALTER TABLE stor_items ADD COLUMN UnitsCount tinyint(3) UNSIGNED NOT NULL DEFAULT 0, "
        "ADD COLUMN UnitIdSale tinyint(3) UNSIGNED NOT NULL DEFAULT 0, "
        "ADD COLUMN UnitIdPurchase tinyint(3) UNSIGNED NOT NULL DEFAULT 0;\n"
        "UPDATE stor_items AS i INNER JOIN stor_it_units AS u ON (u.ItemId=i.ItemId) AND ((u.UnitFlag & 1)=1) "
        "SET i.UnitIdSale=u.UnitId;\n"
        "UPDATE stor_items AS i INNER JOIN stor_it_units AS u ON (u.ItemId=i.ItemId) AND ((u.UnitFlag & 2)=2) "
        "SET i.UnitIdPurchase=u.UnitId;\n"
        "DROP TEMPORARY TABLE IF EXISTS siu;\n"
        "CREATE TEMPORARY TABLE siu (INDEX (ItemId)) SELECT ItemId, COUNT(*) AS c FROM stor_it_units GROUP BY ItemId;\n"
        "UPDATE stor_items AS i INNER JOIN siu ON siu.ItemId=i.ItemId SET i.UnitsCount=siu.c;\n"
        "DROP TEMPORARY TABLE IF EXISTS siu");
    return db.ExecuteScript(script) >= 0;
}

// Existing items start without a percentage text, which StringToProfitPcent reads as five zeros.
bool TCustomStoreItem::UpgradeProfitPcent(TAbstractDbEngine *Engine)
{
    TDbObject db(Engine);
    if (db.GetValue(QStringLiteral("SHOW CREATE TABLE stor_items"), 1).toString().contains(QLatin1String("ProfitPercent")))
        return true;
    return db.ExecuteQuery(
               QStringLiteral("ALTER TABLE stor_items ADD COLUMN ProfitPercent text,  ADD COLUMN DiscountPercent text; "))
           >= 0;
}
