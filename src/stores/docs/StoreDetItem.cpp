/*
 * Holds one line of a stock document, from choosing its item to writing its row in doc_det. An
 * item arrives by a scanned code or by id through the document's barcode decoder, whose rows give
 * the line its names, unit, price and stock; a stored line is filled from a record set instead.
 * Setters keep price, VAT price and discounts in step and mark the line modified. Saving writes
 * the row before the serials, which need its id, and AfterSave then moves the baselines that later
 * stock checks give back. Item details and calculators are fetched only when first needed.
 */
#include "stores/docs/StoreDetItem.h"

#include <QDate>
#include <QScopeGuard>
#include <cmath>

#include "documents/BaseModule.h"
#include "documents/DocHelper.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/ItemBarcodeDecoder.h"
#include "stores/QtyCalculators.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreDocsParts.h"
#include "stores/docs/StoreModule.h"

namespace sdoc {

// A DECIMAL cell as an amount (0 for NULL or text that is no number).
Money DetCellMoney(TAbstractRecordSet *Rs, int Col)
{
    qint64 raw = 0;
    // The driver's ready-scaled amount is taken first, which skips text parsing and any rounding
    // through a double.
    if (Rs->RawAmount(Col, raw))
        return Money::fromRaw(raw);
    const QVariant v = Rs->GetFieldValue(Col);
    if (!v.isValid())
        return Money();
    bool ok = false;
    const Money m = Money::fromString(v.toString().trimmed(), &ok);
    if (ok)
        return m;
    // Text that Money cannot parse gets a second try as a double. The finite test is needed
    // because Qt reads "nan" and "inf" as valid numbers.
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? Money::fromDouble(d) : Money();
}

double DetCellDouble(TAbstractRecordSet *Rs, int Col)
{
    double fast = 0;
    // The slow path below serves record sets that cannot hand over a raw double. A NULL leaves ok
    // false there, so it reads as 0 just like bad text.
    if (Rs->RawDouble(Col, fast))
        return fast;
    const QVariant v = Rs->GetFieldValue(Col);
    bool ok = false;
    const double d = v.isValid() ? v.toString().trimmed().toDouble(&ok) : 0;
    return ok && std::isfinite(d) ? d : 0;
}

qint64 DetCellInt(TAbstractRecordSet *Rs, int Col)
{
    qint64 fast = 0;
    if (Rs->RawInt(Col, fast))
        return fast;
    const QVariant v = Rs->GetFieldValue(Col);
    if (!v.isValid())
        return 0;
    bool ok = false;
    const QString t = v.toString().trimmed();
    // Whole-number text is tried before a double so that large 64-bit ids keep every digit; a
    // double is exact only up to 2^53.
    const qint64 i = t.toLongLong(&ok);
    if (ok)
        return i;
    // Decimal text such as "12.50" fails as an integer and is rounded here, halves away from zero:
    // 12.5 gives 13 and -12.5 gives -13.
    const double d = t.toDouble(&ok);
    return ok && std::isfinite(d) ? qint64(std::llround(d)) : 0;
}

// A x B / Div on the scaled values, rounded half to even; 0 when Div is 0.
Money MulDiv(Money A, Money B, qint64 Div)
{
    if (Div == 0)
        return Money();
    // The product of two 64-bit values can pass 64 bits, so it is formed in 128. Two Money factors
    // carry the scale twice, which is why callers put one scale into Div: 200 x 15 over 100 x
    // Scale gives 30.
    const __int128 p = __int128(A.raw()) * __int128(B.raw());
    __int128 q = p / Div;
    const __int128 r = p % Div;
    const __int128 r2 = (r < 0 ? -r : r) * 2;
    // Widened before the sign is turned, since the lowest 64-bit value has no positive twin in 64
    // bits.
    const __int128 d = Div < 0 ? -__int128(Div) : __int128(Div);
    // The sign comes from the operands, not from q, because q is 0 for small results: -3 / 4 gives
    // q 0 and remainder -3, and must still round to -1.
    const bool neg = (p < 0) != (Div < 0);
    // Twice the remainder is compared with the divisor to find the half exactly. For 5 / 2, q is 2
    // and even, so the tie stays at 2; for 7 / 2, q is 3 and odd, so it goes to 4.
    if (r2 > d || (r2 == d && (q % 2) != 0))
        q += neg ? -1 : 1;
    return Money::fromRaw(qint64(q));
}

} // namespace sdoc

using namespace sdoc;

#if STORE_DOCS_HAVE_SERIALS
// The line as its serial numbers see it.
class TStoreDetSerialLine : public TSerialLine
{
public:
    // Keeps a bare pointer and does not own the line; the line itself makes this adapter in
    // SerialsList().
    explicit TStoreDetSerialLine(TStoreDetItem *Line) : FLine(Line) {}
    quint32 SerialDetId() const override { return FLine->DetId(); }
    quint32 SerialItemId() const override { return FLine->ItemIdValue(); }
    int SerialStoreId() const override { return FLine->StoreId(); }
    qint64 SerialDocId() const override { return FLine->Doc() ? FLine->Doc()->DocId() : 0; }
    // This is the effect the document has now, while SerialStoredEffect gives the one kept on the
    // line from its loading or last successful save. The two can differ while a document is being
    // changed.
    TDocEffect SerialDocEffect() const override { return FLine->ActualStoreEffect(); }
    TDocEffect SerialStoredEffect() const override { return FLine->StoreEffect(); }
    // A line inserted by the save in progress already has an id, so the id alone would call it
    // old. SaveNew, set before the insert, tells the two apart.
    bool SerialSavedBefore() const override { return FLine->DetId() != 0 && !FLine->SaveNew(); }
    // The number of serials is the quantity: three serials set it to 3. Going through SetUnitQty
    // lets price and discounts follow.
    void SerialCountChanged(int Count) override { FLine->SetUnitQty(Money::fromRaw(qint64(Count) * Money::Scale)); }

private:
    TStoreDetItem *FLine;
};
#endif

// ---- TStoreDetItemUnit -------------------------------------------------------------

void TStoreDetItemUnit::Clear()
{
    TBaseStoreUnit::Clear();
    SetId(0);
    FStock = Money();
}

quint32 TStoreDetItemUnit::GetItemId() const
{
    return FDet ? FDet->ItemIdValue() : 0;
}

QString TStoreDetItemUnit::GetSqlTemplate() const
{
    // NetStock is the free stock in this unit: 24 in stock, 4 blocked and a factor of 10 give 2.
    // The LEFT JOIN keeps units of an item without a stock row in the store, with stock 0. The
    // column order is a contract with LoadFromRecordSet and with the column numbers used in
    // LoadFromItemRows, and ORDER BY makes the first row the lowest unit number.
    return QStringLiteral(
        " SELECT    siu.Idx, siu.UnitId, siu.UnitNo, siu.UnitFactor, siu.UnitFlag,    siu.Price1, siu.Price2, "
        "siu.Price3, siu.Price4, siu.Price5,    siu.PPrice, siu.Cost,   IFNULL(Stock - Blocked, 0)/siu.UnitFactor AS "
        "NetStock FROM stor_it_units AS siu  LEFT JOIN stor_store_items AS ssi     ON (ssi.ItemId = siu.ItemId) AND "
        "(ssi.StoreId = $StoreId)  WHERE ($Cond) ORDER BY UnitNo");
}

QString TStoreDetItemUnit::GetMySql(const QString &Cond) const
{
    // A unit without a line asks for store 0, so the SQL stays valid.
    const int store = FDet ? FDet->StoreId() : 0;
    return GetSqlTemplate().replace(QStringLiteral("$StoreId"), QString::number(store)).replace(QStringLiteral("$Cond"), Cond);
}

void TStoreDetItemUnit::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TBaseStoreUnit::LoadFromRecordSet(Rs);
    // Zeroed first because a shorter record set has no stock column, and the figure of the unit
    // held before must not survive.
    FStock = Money();
    if (Rs->FieldsCount() > TItemBarcodeDecoder::ircNetStock)
        FStock = Money::fromDouble(DetCellDouble(Rs, TItemBarcodeDecoder::ircNetStock));
}

// Has three answers: true when the unit was loaded from the rows, false when the rows prove there
// is no such unit, and nullopt when they cannot tell and the caller must query. A Mask of -1
// compares the whole cell; a flag bit as both Mask and Value tests that bit alone, so a cell of 6
// matches bit 2.
std::optional<bool> TStoreDetItemUnit::LoadFromItemRows(int Col, int Mask, int Value)
{
    TAbstractRecordSet *rs = FDet ? FDet->ItemRows() : nullptr;
    if (!rs || !UsesItemRows())
        return std::nullopt;
    // Rows of some units only answer for a unit they hold, asked by its id; the query
    // answers the rest.
    const bool all = FDet->ItemRowsHaveAllUnits();
    if (!all && Col != 1)
        return std::nullopt;
    // The first matching unit by its number, as the unit queries give it.
    qint64 best = -1;
    qint64 bestNo = 0;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        // Rows with a NULL unit id hold no unit. They must be skipped here, since DetCellInt would
        // read the NULL as 0 and could match a search for 0.
        if (!rs->MoveTo(r) || (!rs->GetRawData(1) && !rs->GetFieldValue(1).isValid())
            || (int(DetCellInt(rs, Col)) & Mask) != Value)
            continue;
        const qint64 no = DetCellInt(rs, 2);
        // Only a strictly smaller unit number replaces the find, so of two equal numbers the
        // earlier row stays.
        if (best < 0 || no < bestNo) {
            best = r;
            bestNo = no;
        }
    }
    // Incomplete rows without a match prove nothing, so the database is asked.
    if (best < 0 && !all)
        return std::nullopt;
    // The scan has left the cursor on the last row, so it goes back to the chosen one before the
    // fields are read.
    if (best < 0 || !rs->MoveTo(best))
        return false;
    LoadFromRecordSet(rs);
    return true;
}

bool TStoreDetItemUnit::LoadWhere(const QString &Cond)
{
    // Queries run on the document's connection when there is one; a unit used without a line or
    // document gets a temporary object on the stores' engine.
    TDbObject *db = FDet ? FDet->Doc() : nullptr;
    TDbObject fallback(StoresDbEngine());
    if (!db)
        db = &fallback;
    std::unique_ptr<TAbstractRecordSet> rs = db->CreateRecordSet(GetMySql(Cond));
    // On failure the unit keeps what it held, so a caller that wants it blank clears it
    // beforehand, as SetUnitId does.
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return false;
    LoadFromRecordSet(rs.get());
    return true;
}

bool TStoreDetItemUnit::LoadUnitById(int UnitId)
{
    if (const std::optional<bool> found = LoadFromItemRows(1, -1, UnitId))
        return *found;
    return LoadWhere(QStringLiteral(" (siu.ItemId=%1) AND (siu.UnitId=%2) ").arg(QString::number(GetItemId()), QString::number(UnitId)));
}

bool TStoreDetItemUnit::LoadUnitByFlag(TUnitUseFlag Flag)
{
    const int flg = UnitFlagBit(Flag);
    // The bit is passed as both mask and value, so a unit marked for several uses still matches.
    // The query below makes the same test.
    if (const std::optional<bool> found = LoadFromItemRows(4, flg, flg))
        return *found;
    return LoadWhere(QStringLiteral(" (siu.ItemId=%1) AND ((siu.UnitFlag&%2)=%2) ").arg(QString::number(GetItemId()), QString::number(flg)));
}

bool TStoreDetItemUnit::LoadUnitByNo(int No)
{
    if (const std::optional<bool> found = LoadFromItemRows(2, -1, No))
        return *found;
    return LoadWhere(QStringLiteral(" (siu.ItemId=%1) AND (siu.UnitNo=%2) ").arg(QString::number(GetItemId()), QString::number(No)));
}

bool TStoreDetItemUnit::EnsureLoadBarCode(QString &Barcode)
{
    TDbObject *db = FDet ? FDet->Doc() : nullptr;
    TDbObject fallback(StoresDbEngine());
    if (!db)
        db = &fallback;
    // A unit with several barcodes yields one of them, in no promised order. NULL and empty text
    // both count as no barcode.
    const QVariant v =
        db->GetValue(QStringLiteral("SELECT BarCode FROM stor_items_barcode WHERE (ItemId=%1) AND (UnitId=%2) LIMIT 1")
                         .arg(QString::number(GetItemId()), QString::number(UnitId())));
    Barcode = v.isValid() ? v.toString() : QString();
    return !Barcode.isEmpty();
}

void TStoreDetItemUnit::QuickSet(quint8 UnitId, int UnitFactor)
{
    // Sets id and factor without a query. Everything else on the unit is blank afterwards, so cost
    // and stock must be set after this call, as LoadFromRecordSet does.
    Clear();
    SetId(UnitId);
    SetUnitFactor(UnitFactor);
}

void TStoreDetItemUnit::CopyFields(const TAbstractBiNames *Src)
{
    TBaseStoreUnit::CopyFields(Src);
    // The source may be another kind of record; stock is taken over only from a unit of this
    // class.
    if (auto *s = dynamic_cast<const TStoreDetItemUnit *>(Src))
        FStock = s->FStock;
}

// ---- TStoreDetProps ----------------------------------------------------------------

bool TStoreDetProps::Load(TAbstractRecordSet *Rs, int Col)
{
    DoNew();
    // Col is where the properties start: item id, model and specifications, then optionally the
    // text of the values. An id of 0 means the item has no properties row, and model and
    // specifications stay blank.
    FDbId = TBiRecord::CellId(Rs, Col);
    if (FDbId != 0) {
        FItemModel = TBiRecord::CellText(Rs, Col + 1);
        FSpecifications = TBiRecord::CellText(Rs, Col + 2);
    }
    // The line's own values, also without a properties row of the item.
    if (Rs->FieldsCount() > Col + 3)
        FLines.SetText(TBiRecord::CellText(Rs, Col + 3));
    // The flags are reset last, so that filling the object from the database does not count as an
    // edit.
    FIsNew = false;
    FModified = false;
    return true;
}

void TStoreDetProps::SetValues(const QString &Name, const QString &Text)
{
    const bool was = FModified;
    // The flag is lowered to see whether this call alone changes something, then joined with its
    // earlier state. The owner thus hears of real changes only, and an older unsaved change is not
    // lost.
    FModified = false;
    TCustomProps::SetValues(Name, Text);
    const bool changed = FModified;
    FModified = was || changed;
    if (changed && FOwner)
        FOwner->ChildModified(false);
}

// ---- TStoreDetStockExpirList -------------------------------------------------------

bool TStoreDetStockExpirList::Load()
{
    // Emptied before the checks, so a list without a line or document ends empty rather than
    // stale.
    FItems.clear();
    if (!FOwner || !FOwner->Doc())
        return false;
    TStoreDoc *doc = FOwner->Doc();
    // Sums what each expiry date received and gave out, in smallest units with Effect as the sign:
    // 2 units of factor 12 with Effect 1 and 5 of factor 1 with Effect -1 leave 19. Deleted
    // documents do not count, fractions are cut off, and dates whose sum is 0 stay in the list.
    const QString sql =
        QStringLiteral("SELECT dd.Expire, TRUNCATE(SUM((dd.UnitQty+dd.BonusQty)*dd.UnitFactor*dd.Effect), 0) AS Q, "
                       "dd.Expire FROM doc_det AS dd INNER JOIN docs AS d ON dd.DocId=d.DocId WHERE (d.Deleted=0) "
                       "AND (d.StoreId=%1) AND (dd.ItemId=%2) GROUP BY dd.Expire ORDER BY dd.Expire")
            .arg(QString::number(doc->DocStoreId()), QString::number(FOwner->ItemIdValue()));
    std::unique_ptr<TAbstractRecordSet> rs = doc->CreateRecordSet(sql);
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        rs->MoveTo(r);
        const int day = int(DetCellInt(rs.get(), 0));
        // Dates are stored as day counts from 1899-12-30, so 2 is 1900-01-01. A count of 0 or less
        // means no date and shows as empty text.
        const QString text = day > 0 ? QDate(1899, 12, 30).addDays(day).toString(QStringLiteral("yyyy-MM-dd"))
                                     : QString();
        Add(day, text, int(DetCellInt(rs.get(), 1)));
    }
    return true;
}

void TStoreDetStockExpirList::Add(int Date, const QString &DateStr, int Qty)
{
    // The entry reuses the general record's fields: the id carries the day count, the code the
    // quantity, and both names the date text.
    auto e = std::make_unique<TStoreDetStockExpir>();
    e->SetId(quint32(Date));
    e->SetCode(QString::number(Qty));
    e->SetAL(loArabic, DateStr);
    e->SetAL(loLatin, DateStr);
    FItems.push_back(std::move(e));
}

// ---- TStoreDocDetailsDeleted -------------------------------------------------------

void TStoreDocDetailsDeleted::AddItem(TCollectionDocChild *Child)
{
    // The base list keeps its own record of the child; the extra entry holds what the line was at
    // this moment (store, unit, serial kind and effect), because the line may be gone when the
    // deletion is carried out.
    TCollectionDocDeleted::AddItem(Child);
    if (auto *line = dynamic_cast<TStoreDetItem *>(Child))
        FLines.push_back({line->DetId(), line->StoreId(), line->ItemIdValue(), quint8(line->UnitId()), line->IsSerial(),
                          line->StoreEffect()});
}

void TStoreDocDetailsDeleted::AddLine(const TStoreDetItem *Line)
{
    // A line never saved has no row to delete.
    if (!Line || Line->DetId() == 0)
        return;
    // Used when a stored line takes another item: the line object lives on, so its old identity
    // must be copied here before the line is cleared.
    Items().push_back({Line->DetId(), Line->ItemIdValue()});
    // The const_cast is needed because StoreId() may fill in the document's store on its first
    // call.
    FLines.push_back({Line->DetId(), const_cast<TStoreDetItem *>(Line)->StoreId(), Line->ItemIdValue(),
                      quint8(Line->UnitId()), Line->IsSerial(), Line->StoreEffect()});
}

// ---- TStoreDetItem -----------------------------------------------------------------

TStoreDetItem::TStoreDetItem(TDocComponent *Owner, const QVariantList &Values)
    : TCollectionDocChild(Owner, Values), FItem(std::make_unique<TStoreDetItemCodeNames>())
{
    // Defaults until AfterCreate asks the overridable steps.
    FWorkUnit = std::make_unique<TStoreDetItemUnit>(this);
    // Unit and properties must both exist before ClearData runs, since it uses them without a
    // test.
    FProps = std::make_unique<TStoreDetProps>(this);
    TStoreDetItem::ClearData();
}

TStoreDetItem::~TStoreDetItem() = default;

void TStoreDetItem::AfterCreate()
{
    TCollectionDocChild::AfterCreate();
    // Made here, not in the constructor, so that a derived line's own unit and
    // properties classes are the ones used.
    FWorkUnit = CreateWorkUnit();
    FProps = CreateProps();
    // The newly made unit and properties start from the same blank state as the rest of the line.
    ClearData();
}

TStoreDocDetails *TStoreDetItem::Details() const
{
    // Relies on each line being owned by a TStoreDocDetails; the cast is not tested at run time.
    return static_cast<TStoreDocDetails *>(FOwner);
}

TStoreDoc *TStoreDetItem::Doc() const
{
    // A line without an owner has no document, which is why the methods here test the result
    // before using it.
    return FOwner ? static_cast<TStoreDoc *>(FOwner->Doc()) : nullptr;
}

TStoreDocType *TStoreDetItem::TypeData() const
{
    TStoreDoc *d = Doc();
    return d ? d->TypeData() : nullptr;
}

TDbObject *TStoreDetItem::Db() const
{
    return FOwner;
}

Money TStoreDetItem::MoneyRound(Money Value)
{
    // Without the document helper, amounts round to two decimals.
    return FDocHelper ? FDocHelper->MyRound(Value) : Value.rounded(2);
}

int TStoreDetItem::PriceDecimals()
{
    // The helper's setting is held between 0 and the price limit; without a helper prices have 4
    // decimals.
    return qBound(0, FDocHelper ? FDocHelper->DecimalsPrice() : 4, prices::MaxDecimals);
}

double TStoreDetItem::PriceRound(double Value)
{
    return prices::Round(Value, PriceDecimals());
}

void TStoreDetItem::Changed(bool Refresh)
{
    FModified = true;
    // While an item is being put on the line the refresh is held back, because LoadById changes
    // many fields and announces the result itself at the end. The modified mark is still set.
    ChildModified(Refresh && !FIsLoading);
}

void TStoreDetItem::Notify(int MsgCode, const QVariantList &Values)
{
    ChildNotify(MsgCode, Values);
}

bool TStoreDetItem::GetModified()
{
    // A line without an id is always worth saving, even if no field was touched. Edited properties
    // count as well, although they keep their own flag.
    return FDetId == 0 || FModified || FsModified || (FProps && FProps->Modified());
}

void TStoreDetItem::ClearData()
{
    // Returns the line to blank for a new item while keeping its owner, unit and properties
    // objects. DetId becomes 0, so the next save inserts a row; a caller that still needs the old
    // row or store must note them first, as LoadById does.
    TCollectionDocChild::ClearData();
    FWorkUnit->Clear();
    FDetId = 0;
    FItem->Clear();
    FStoreId = 0;
    FItemId = 0;
    FUnitPrice = FUnitPriceVAT = 0;
    FUnitQty = FTempQty = FSourceQty = FBonusQty = Money();
    FCostCenter = 0;
    FDirDisc1P = FDirDisc1 = FDirDisc2P = FDirDisc2 = FIndirDisc = Money();
    FDirDisc1ByPercent = FDirDisc2ByPercent = false;
    FItemCuts = FItemAdds = FRoundDisc = FPPrice = FSPrice = Money();
    FSaleTax = 0;
    FStoreQty = 0;
    FVatSlicId = 0;
    FVat = FVatValue = FActualPrice = Money();
    FSpecifications.clear();
    FNotes.clear();
    FMemo.clear();
    FIsOld = 0;
    FGroups.SetValue(0);
    FProps->ClearData();
    // The calculator belongs to the item's nature and reads these properties.
    FQtyCalculator.reset();
    FLocation.clear();
    FDetailsPending = false;
    FUnitsCount = 0;
    FVarProps = 0;
    FItemType = itNormal;
    FNature = inProduct;
    FOldQty = FOutQty = FQtyX = 0;
    FActualQty = Money();
    FUseMidcQR = false;
    FsModified = false;
    FStoreMethod = smMovingAvg;
    FStoreEffect = deNone;
    FBarCodeType = btNone;
    FBarCode.clear();
    FRawBarcode.clear();
    FHasUserPrice = false;
    FDose.clear();
    FExpireDate = 0;
    FBatchNo.clear();
    FMedicineSN.clear();
    FSerialsList.reset();
    FInvintQty = 0;
    FSrcDetId = 0;
    FSrcQty = 0;
    FReservedQty = FRecivedQty = Money();
    FOldSrcDetId = 0;
    FExpireStockList.reset();
    FSaveNew = false;
    FUnitManualCost = 0;
    FUnitIdSale = FUnitIdPurchase = 0;
    FModified = false;
}

std::unique_ptr<TStoreDetItemUnit> TStoreDetItem::CreateWorkUnit()
{
    return std::make_unique<TStoreDetItemUnit>(this);
}

std::unique_ptr<TStoreDetProps> TStoreDetItem::CreateProps()
{
    // The hook may return nothing for this line, and then the standard properties are made.
    if (StoreHooks::FCustomDetPropsClass)
        if (std::unique_ptr<TStoreDetProps> p = StoreHooks::FCustomDetPropsClass(this))
            return p;
    return std::make_unique<TStoreDetProps>(this);
}

int TStoreDetItem::StoreId()
{
    // The store is filled in from the document on first use. Blank lines, memos and services stay
    // at 0 because they belong to no store.
    if (FStoreId == 0 && FItemId != 0 && !IsMemo() && !IsService())
        if (TStoreDoc *d = Doc())
            FStoreId = d->DocStoreId();
    return FStoreId;
}

QString TStoreDetItem::UnitName() const
{
    TStoreDoc *d = Doc();
    return FWorkUnit->GetAL(d ? d->Lang() : loArabic);
}

bool TStoreDetItem::IsSerial() const
{
    TStoreDoc *d = Doc();
    // Both must hold: the document works with serials, and the item is of the serial type.
    return d && d->CanUseSerialNo() && FItemType == itSerialNo;
}

bool TStoreDetItem::IsBatch() const
{
    TStoreDoc *d = Doc();
    return d && d->CanUseBatchNo();
}

bool TStoreDetItem::IsExpire() const
{
    TStoreDoc *d = Doc();
    return d && d->CanUseExpireDate() && FItemType == itExpireDate;
}

// ---- reading a row -----------------------------------------------------------------

bool TStoreDetItem::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TStoreDoc *doc = Doc();
    try {
        // A first value only; the row's own effect, read further down, replaces it.
        FStoreEffect = doc ? doc->StoreEffect() : deNone;
        FModified = false;
        FTempQty = Money();
        FIsOld = 1;
        FQtyCalculator.reset();
        FDetId = TBiRecord::CellId(Rs, 0);
        FStoreId = int(DetCellInt(Rs, 1));
        FItemId = TBiRecord::CellId(Rs, 2);
        // The unit comes before quantity, cost and stock: QuickSet blanks the whole unit, and the
        // figures below divide or multiply by its factor.
        QuickSetUnitId(int(DetCellInt(Rs, 3)), int(DetCellInt(Rs, 5)));
        FUnitQty = DetCellMoney(Rs, 4);
        FUnitPrice = DetCellDouble(Rs, 6);
        FWorkUnit->SetUnitCost(DetCellDouble(Rs, 7));
        FPPrice = prices::ToMoney(DetCellDouble(Rs, 8));
        FSPrice = DetCellMoney(Rs, 9);
        FStoreMethod = TStoreMethod(DetCellInt(Rs, 10));
        FNature = TItemNature(DetCellInt(Rs, 11));
        FItemType = TItemType(DetCellInt(Rs, 12));
        FBarCodeType = TLabelBarcode(DetCellInt(Rs, 13));
        FItem->SetId(FItemId);
        FItem->SetCode(TBiRecord::CellText(Rs, 14));
        FItem->SetAL(loArabic, TBiRecord::CellText(Rs, 15));
        FItem->SetAL(loLatin, TBiRecord::CellText(Rs, 16));
        FItem->SetModified(false);
        FOldQty = int(DetCellInt(Rs, 17));
        // What has gone out of the line's original quantity: 10 at first with 7 in column 18 gives
        // 3. With no original quantity it is 0. CanEditUnit locks the unit by this figure.
        FOutQty = FOldQty != 0 ? FOldQty - int(DetCellInt(Rs, 18)) : 0;
        // The store's stock in the work unit, so that the stock test of a stored out line
        // can give back what the line itself took.
        FWorkUnit->SetItemStock(UnitFactor() > 0 ? Money::fromDouble(DetCellDouble(Rs, 18) / UnitFactor()) : Money());
        FSrcDetId = TBiRecord::CellId(Rs, 19);
        // The source line as stored, kept so that a later change of FSrcDetId can be told from it.
        FOldSrcDetId = FSrcDetId;
        FActualQty = DetCellMoney(Rs, 20);
        FStoreEffect = IntToDocEffect(int(DetCellInt(Rs, 21)));
        FBonusQty = DetCellMoney(Rs, 22);
        FCostCenter = int(DetCellInt(Rs, 23));
        FGroups.SetHexStr(TBiRecord::CellText(Rs, 24).isEmpty() ? QStringLiteral("0") : TBiRecord::CellText(Rs, 24));
        // The stored quantity in smallest units, free part included: 2 and 1 free at factor 12
        // make 36. ValidateQty gives this back to the stock, which already has it taken off.
        FQtyX = int(std::llround((FUnitQty + FBonusQty).toDouble() * UnitFactor()));
        FExpireDate = int(DetCellInt(Rs, 25));
        FBatchNo = TBiRecord::CellText(Rs, 26);
        FMedicineSN = TBiRecord::CellText(Rs, 27);
        FDose = TBiRecord::CellText(Rs, 28).trimmed();
        FInvintQty = int(DetCellInt(Rs, 29));
        FMemo = TBiRecord::CellText(Rs, 30);
        FLocation = TBiRecord::CellText(Rs, 31);
        FDetailsPending = false;
        FSpecifications = TBiRecord::CellText(Rs, 32);
        FNotes = TBiRecord::CellText(Rs, 33);
        FVat = DetCellMoney(Rs, 34);
        FVatValue = DetCellMoney(Rs, 35);
        FVatSlicId = qint16(DetCellInt(Rs, 36));
        FDirDisc1 = DetCellMoney(Rs, 37);
        FDirDisc2 = DetCellMoney(Rs, 38);
        FItemCuts = DetCellMoney(Rs, 39);
        FItemAdds = DetCellMoney(Rs, 40);
        FRoundDisc = DetCellMoney(Rs, 41);
        FUnitPriceVAT = DetCellDouble(Rs, 42);
        FHasUserPrice = DetCellInt(Rs, 43) != 0;
        FSrcQty = int(DetCellInt(Rs, 44));
        FProps->Load(Rs, 45);
        // The percentages are not stored: they follow from the amounts.
        const Money qv = GetQtyValue();
        const bool hasValue = FUnitPrice > 0 && FUnitQty != Money();
        FDirDisc1P = hasValue ? MulDiv(FDirDisc1, Money::fromRaw(100 * Money::Scale), qv.raw()) : Money();
        FDirDisc2P = hasValue ? MulDiv(FDirDisc2, Money::fromRaw(100 * Money::Scale), qv.raw()) : Money();
#if STORE_DOCS_HAVE_SERIALS
        // Serials are read only for rows that move stock, and after item type and effect, on which
        // this test depends.
        if (FStoreEffect != deNone && doc && doc->CanUseSerialNo() && FItemType == itSerialNo)
            SerialsList()->Load();
#endif
        // Loading is not editing, so the flag is lowered once more after the last field.
        FModified = false;
        return true;
    } catch (const std::exception &) {
        // An exception stops the row midway. The person is told by item name, and the line keeps
        // the fields read so far, so the false result must be heeded.
        const TLangOption lang = doc ? doc->Lang() : loArabic;
        Notify(1, {FItem->GetAL(lang), FItem->GetAL(loArabic)});
        return false;
    }
}

// ---- putting an item on the line ---------------------------------------------------

bool TStoreDetItem::LoadByCode(const QString &Code)
{
    const QString code = Code.trimmed();
    if (code.isEmpty())
        return false;
    TStoreDoc *doc = Doc();
    TStoreDocDetails *det = Details();
    if (!doc || !det)
        return false;
    TItemBarcodeDecoder *dec = doc->BarcodeDecoder();
    dec->ItemDecodeBarcode(code);
    if (!dec->Result()) {
        det->NotifyItemNotFound(code);
        return false;
    }
    FRawBarcode = code;
    const bool serialCode = dec->BarcodeType() == btSerial;
    // Jewellery and serial pieces exist one at a time, so their stock is tested at the scan,
    // before the line changes. An outgoing document needs a piece in stock; an incoming one
    // refuses jewellery that is already there. Stock is rounded, so 0.4 counts as none.
    if (dec->Nature() == inJewellery || serialCode) {
        const double stock = GetCurrentStock(dec->ItemId());
        if (doc->StoreEffect() == deDecrease && std::llround(stock) == 0) {
            Notify(seNoEnoughStock, {code});
            return false;
        }
        if (doc->StoreEffect() == deIncrease && dec->Nature() == inJewellery && std::llround(stock) > 0) {
            Notify(seBadItemOneUnit, {code});
            return false;
        }
    }
    // CanUseItem refuses a serial piece already on another line of the item.
    if (!LoadById(dec->ItemId())) {
        // A refused piece must not stay with the decoder for the next line of the item.
        dec->Clear();
        return false;
    }
#if STORE_DOCS_HAVE_SERIALS
    if (serialCode) {
        // The decoder hands over ownership of the serial, so it can be taken once. The line then
        // stands for one piece.
        if (std::unique_ptr<TStoreDetItemSerial> s = dec->TakeSerialNo()) {
            SerialsList()->Add(std::move(s));
            SetUnitQty(Money::fromRaw(Money::Scale));
        }
    }
#endif
    return true;
}

bool TStoreDetItem::LoadById(quint32 ItemId)
{
    // Asking for the item already on the line succeeds without touching its price, quantity or
    // discounts.
    if (ItemId == 0 || ItemId == FItemId)
        return true;
    TStoreDoc *doc = Doc();
    TStoreDocDetails *det = Details();
    if (!doc || !det)
        return false;

    // What the decoder knows of the item; a line before this one may have taken its rows.
    TItemBarcodeDecoder *dec = doc->BarcodeDecoder();
    // The decoder is asked to read again unless it holds this very item with its rows still
    // unused; after a scan this spares a second query.
    if (dec->ItemId() != ItemId || !dec->HasItemRows()) {
        if (!dec->LoadBarcodeData(ItemId)) {
            Notify(seItemIdNotExists, {ItemId});
            return false;
        }
    }
    // Must come before any change to the line, so that a refused item leaves the old one in place.
    if (!CanUseItem())
        return false;
    const int nature = dec->Nature();
    const int scaleType = dec->ScaleType();
    const int barcodeType = dec->BarcodeType();
    const int decUnit = dec->UnitId();
    const int balance = dec->BalancePrice();
    const int expire = dec->ExpireDate();
    const QString batch = dec->BatchNo();
    const QString medicSN = dec->MedicSN();
    const QString barcode = dec->Barcode();
    const quint32 srcDetId = dec->SrcDetId();
    const bool useQR = dec->UseMidcQR();

    // From here until it is lowered, setters do not recompute discounts or refresh the grid. Each
    // way out below lowers it again.
    FIsLoading = true;
    if (FDetId != 0) {
        // A stored line given another item: its row goes at the next save, a new one comes.
        det->Deleted()->AddLine(this);
        // ClearData would zero the store, but a new item on a stored line stays in the store the
        // line had.
        const int keepStore = FStoreId;
        ClearData();
        FStoreId = keepStore;
    }
    FItemId = ItemId;
    FItem->SetId(ItemId);
    FBarCode = barcode;
    FBarCodeType = TLabelBarcode(barcodeType);
    FSrcDetId = srcDetId;
    FNature = TItemNature(nature);
    // A medicine put on a line without its pack's code stands for no pack: serial "0", as
    // purchase lines and imports take it (the save asks a medicine line for a serial).
    FMedicineSN = medicSN.isEmpty() && FNature == inMedicine ? QStringLiteral("0") : medicSN;
    FUseMidcQR = useQR;
    if (FStoreId == 0)
        FStoreId = doc->DocStoreId();
    FStoreEffect = doc->StoreEffect();
    {
        // The item, its units and its stock as the decoder read them with the item, when
        // they are for this line's store (the line reads them itself otherwise); taken once.
        FItemRows = dec->ItemRows(ItemId, FStoreId);
        FItemRowsAllUnits = dec->ItemRowsHaveAllUnits();
        FScannedUnitId = decUnit;
        // The rows are borrowed from the decoder, so the pointer must be gone when this block
        // ends, by whatever way. The decoder drops them too, and the next line reads fresh stock.
        const auto taken = qScopeGuard([this, dec] {
            FItemRows = nullptr;
            FItemRowsAllUnits = true;
            FScannedUnitId = 0;
            dec->DropItemRows();
        });
        LoadCharacteristics();
        // LoadCharacteristics has just put the item's own barcode type on the line; a QR scan
        // keeps its own.
        if (barcodeType == btQR)
            FBarCodeType = btQR;
        // LoadCharacteristics normally picks the scanned unit already; this asks again when the
        // line ended up with another one.
        if (decUnit > 0 && decUnit != UnitId())
            SetUnitId(decUnit);
        if (FUnitPrice == 0)
            GetDefUnitPrice();
    }
    // QR packs, jewellery and one-piece items start at 1; the rest start at 0 and wait for a
    // quantity.
    FUnitQty = (useQR || FNature == inJewellery || FProps->OnePiece()) ? Money::fromRaw(Money::Scale) : Money();

    // A note has no store, quantity or price effect, so it leaves here without expiry, batch or
    // scale handling and without AfterAddItem.
    if (FNature == inNote) {
        FActualQty = Money();
        FStoreId = 0;
        FUnitQty = Money();
        FIsLoading = false;
        FModified = true;
        ChildTakeAction(dcaChildLoad, false);
        return true;
    }
    // A service moves no stock but is charged, so unlike a note it has quantity 1 and refreshes
    // the line.
    if (FNature == inService) {
        FStoreId = 0;
        FUnitQty = Money::fromRaw(Money::Scale);
        FIsLoading = false;
        FModified = true;
        ChildTakeAction(dcaChildLoad, false);
        Changed(true);
        return true;
    }
    FHasUserPrice = doc->UseUserPrice();
    // A balance price below 1 means that the code is not a scale label. The expiry and batch it
    // carried are then taken, each only if the document uses them.
    if (balance < 1) {
        if (doc->CanUseExpireDate())
            FExpireDate = expire;
        if (doc->CanUseBatchNo())
            FBatchNo = batch;
        if (barcodeType == btDate && doc->StoreEffect() == deDecrease && FSrcDetId != 0)
            FUnitQty = Money::fromRaw(Money::Scale);
    } else {
        // A scale label prints the price of the weighed goods, so the quantity is worked out from
        // that price and the unit price. This needs the unit price set above, and the VAT rate
        // where prices include VAT.
        FUnitQty = TItemBarcodeDecoder::ScaleQty(balance, TItemScale(scaleType), prices::ToMoney(FUnitPrice),
                                                 MyUseVat() && doc->VatInPrice(), FVat);
    }
    if (useQR) {
        // The discount percent is set aside while AfterAddItem runs and typed in again with
        // loading off, so its amount comes from the price and quantity the line ends up with.
        const Money keep = FDirDisc1P;
        FDirDisc1P = Money();
        det->AfterAddItem(this);
        FIsLoading = false;
        SetDirDisc1P(keep);
    } else {
        det->AfterAddItem(this);
        FIsLoading = false;
    }
    // A document that does not show quantities moves one unit a line.
    if (!doc->GridVisibleCols().ItemQty)
        FUnitQty = Money::fromRaw(Money::Scale);
    FModified = true;
    ChildTakeAction(dcaChildLoad, true);
    return true;
}

bool TStoreDetItem::CanUseItem()
{
    TStoreDoc *doc = Doc();
    TStoreDocDetails *det = Details();
    if (!doc || !det)
        return false;
    // Judges the item in the decoder, not the one on the line, which is still the old one. It must
    // therefore run while the decoder holds the new item.
    TItemBarcodeDecoder *dec = doc->BarcodeDecoder();
    if (dec->IsService() && !det->ValidateCanUseService())
        return false;
    if (dec->Deleted() && !det->ValidateCanUseFreez())
        return false;
    // One piece cannot be on two lines of the document.
    if (dec->BarcodeType() == btSerial && dec->SerialNo() && !dec->SerialNo()->SerialText().isEmpty()
        && !det->ValidateSerialOut(dec->ItemId(), dec->SerialNo()->SerialText(), this))
        return false;
    if (!det->ValidateLastItemCheck(this))
        return false;
    if (TStoreDocType *t = TypeData()) {
        // In a document drawn from another, only items of the source document are accepted, unless
        // the type allows new items or no source is set.
        if (t->DependentOnId() > 0 && !t->GetOtherOptions().AllowNewItems() && det->MySrcDoc()
            && !det->ItemExistsInSrcDoc(dec->ItemId(), det->MySrcDoc()))
            return false;
    }
    return true;
}

bool TStoreDetItem::LoadCharacteristics()
{
    using D = TItemBarcodeDecoder;
    std::unique_ptr<TAbstractRecordSet> own;
    // Rows lent by LoadById are used when present; otherwise the same query is run here, and its
    // result lives until this method returns.
    TAbstractRecordSet *rs = FItemRows;
    if (!rs) {
        own = Db()->CreateRecordSet(D::ItemRowsSql(FItemId, FStoreId));
        rs = own.get();
    }
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return false;
    FItem->SetCode(TBiRecord::CellText(rs, D::ircItemCode));
    FItem->SetAL(loArabic, TBiRecord::CellText(rs, D::ircNameA));
    FItem->SetAL(loLatin, TBiRecord::CellText(rs, D::ircNameL));
    FItem->SetModified(false);
    FStoreMethod = TStoreMethod(DetCellInt(rs, D::ircStoreMethod));
    FItemType = TItemType(DetCellInt(rs, D::ircItemType));
    FVat = DetCellMoney(rs, D::ircVat);
    FBarCodeType = TLabelBarcode(DetCellInt(rs, D::ircBarcodeType));
    const QString hex = TBiRecord::CellText(rs, D::ircGroups);
    FGroups.SetHexStr(hex.isEmpty() ? QStringLiteral("0") : hex);
    // The location and the properties come when first asked for.
    FLocation.clear();
    FProps->DoNew();
    FSpecifications.clear();
    // Location, properties and specifications are only marked as wanted. EnsureItemDetails fetches
    // them once, so adding many lines costs no extra query each.
    FDetailsPending = true;
    FUnitsCount = quint8(DetCellInt(rs, D::ircUnitsCount));
    FUnitIdPurchase = int(DetCellInt(rs, D::ircUnitIdPurchase));
    FUnitIdSale = int(DetCellInt(rs, D::ircUnitIdSale));
    TStoreDoc *doc = Doc();
    // A scanned unit wins; without one, sales documents take the item's sale unit and the others
    // its purchase unit.
    const int unit = FScannedUnitId > 0   ? FScannedUnitId
                     : (doc && doc->MainType() == dmtSales) ? FUnitIdSale
                                                              : FUnitIdPurchase;
    // Needed because SetUnitId returns at once when asked for the unit already held; a blank unit
    // forces factor, price and stock to be read for the new item.
    FWorkUnit->Clear();
    // The unit comes from the same rows.
    TAbstractRecordSet *keep = FItemRows;
    const bool keepAll = FItemRowsAllUnits;
    // The rows are lent to the unit for the SetUnitId call below, which saves it a query. Rows
    // read here hold all the item's units, so a unit missing from them does not exist.
    FItemRows = rs;
    if (own)
        FItemRowsAllUnits = true;
    // Puts back the caller's rows. As it is declared after own, it runs before own is freed, so
    // FItemRows never points to released rows.
    const auto restore = qScopeGuard([this, keep, keepAll] {
        FItemRows = keep;
        FItemRowsAllUnits = keepAll;
    });
    SetUnitId(unit);
    return true;
}

QString TStoreDetItem::ItemDetailsSql(const QString &ItemIds, int StoreId)
{
    // Takes a comma list of ids, so one query can serve many lines; the first column tells which
    // item a row is for. The item id of the properties row is 0 when there is none, which
    // TStoreDetProps::Load expects from column 2 on.
    return QStringLiteral("SELECT si.ItemId, IFNULL(loc.Location, ''), IFNULL(p.ItemId, 0), p.Model, p.Specifications, "
                          "p.Props FROM stor_items AS si LEFT JOIN stor_it_locations AS loc ON (loc.ItemId = si.ItemId) "
                          "AND (loc.StoreId = %1) LEFT JOIN stor_items_props AS p ON p.ItemId = si.ItemId WHERE "
                          "si.ItemId IN (%2)")
        .arg(QString::number(StoreId), ItemIds);
}

void TStoreDetItem::TakeItemDetails(TAbstractRecordSet *Rs)
{
    // The mark is lowered even without a row, so an item that has no details is not asked for
    // again.
    FDetailsPending = false;
    if (!Rs)
        return;
    FLocation = TBiRecord::CellText(Rs, 1);
    FProps->Load(Rs, 2);
    FSpecifications = FProps->Specifications();
}

void TStoreDetItem::EnsureItemDetails() const
{
    if (!FDetailsPending)
        return;
    // Const getters call this, so the late loading has to work around const. The mark is lowered
    // before the query, and a failed query is not repeated at each read.
    auto *self = const_cast<TStoreDetItem *>(this);
    self->FDetailsPending = false;
    TDbObject *db = Db();
    if (!db || FItemId == 0)
        return;
    std::unique_ptr<TAbstractRecordSet> rs =
        db->CreateRecordSet(ItemDetailsSql(QString::number(FItemId), self->StoreId()));
    self->TakeItemDetails(rs && rs->RowCount() > 0 && rs->MoveTo(0) ? rs.get() : nullptr);
}

// ---- units -------------------------------------------------------------------------

void TStoreDetItem::QuickSetUnitId(int UnitId, int UnitFactor)
{
    // A factor below 1 becomes 1, because factors are used as divisors throughout the line.
    FWorkUnit->QuickSet(quint8(UnitId), UnitFactor > 0 ? UnitFactor : 1);
}

void TStoreDetItem::SetUnitId(int UnitId)
{
    // The same unit again is no change; 0 always goes on, as it asks for the default unit.
    if (UnitId == this->UnitId() && UnitId != 0)
        return;
    // Must be read before the unit is cleared, for the conversion below.
    const int oldFactor = UnitFactor();
    FWorkUnit->Clear();
    bool found = UnitId > 0 && FWorkUnit->LoadUnitById(UnitId);
    if (!found)
        found = UseDefUnit();
    // Keeps the goods the same when the unit changes: 2 boxes of 12 become 4 packs of 6, as 2 x 12
    // / 6. It is skipped when no unit was found or there is no quantity to convert.
    if (found && oldFactor > 0 && UnitFactor() > 0 && FUnitQty != Money()) {
        // round(old factor x old quantity / new factor) onto the fixed-point grid.
        FUnitQty = MulDiv(FUnitQty, Money::fromRaw(qint64(oldFactor) * Money::Scale),
                          qint64(UnitFactor()) * Money::Scale);
    }
    // A new unit brings its own price, except while the whole collection is loading, when the
    // line's price must stand.
    TStoreDocDetails *det = Details();
    if (!(det && det->IsLoading()))
        GetDefUnitPrice();
    if (!FIsLoading)
        Changed(true);
}

bool TStoreDetItem::UseDefUnit()
{
    TStoreDoc *doc = Doc();
    const TUnitUseFlag flag = (doc && doc->MainType() == dmtSales) ? ufSale : ufPurch;
    // The unit held is kept if the item has no other or if it carries the flag for this kind of
    // document. Otherwise the flagged unit is tried, and unit number 1 comes last.
    if (FWorkUnit->UnitId() != 0 && (ItemUnitsCount() <= 1 || FWorkUnit->HasFlag(flag)))
        return true;
    if (FWorkUnit->LoadUnitByFlag(flag))
        return true;
    return FWorkUnit->LoadUnitByNo(1);
}

int TStoreDetItem::ItemUnitsCount() const
{
    // The count from the item's rows is used when known; 0 means not known, and then the units are
    // counted by item id.
    if (FUnitsCount > 0)
        return FUnitsCount;
    return TBaseLisStoreUnit::GetItemUnitsCount(FItemId);
}

int TStoreDetItem::FillListOfUnits(TSimpleStringList &Strings) const
{
    TStoreDoc *doc = Doc();
    return TBaseLisStoreUnit::LoadItemUnitsList(Strings, FItemId, doc ? doc->Lang() : loArabic);
}

void TStoreDetItem::GetDefUnitPrice()
{
    // SetUnitPrice takes the unit's price with or without VAT as the document does. FPPrice is
    // then taken from FUnitPrice, so it holds the price before VAT in both cases.
    SetUnitPrice(FWorkUnit->PPrice().toDouble());
    FPPrice = prices::ToMoney(FUnitPrice);
    FSPrice = Money();
}

void TStoreDetItem::NotifyUnitError()
{
    TStoreDoc *doc = Doc();
    Notify(seBadItemUnits, {FItem->GetAL(doc ? doc->Lang() : loArabic), UnitName()});
}

// ---- money -------------------------------------------------------------------------

Money TStoreDetItem::GetQtyValue() const
{
    return prices::Mul(GetUnitQty(), GetUnitPrice());
}

Money TStoreDetItem::GetNetValue() const
{
    return GetQtyValue() - GetDirDiscTot();
}

Money TStoreDetItem::GetNetB4VAT() const
{
    // With a value of 200, direct discounts of 10, cuts of 5 and adds of 3, the net is 188.
    // Reductions larger than the value give 0, so the VAT base is never negative.
    const Money v = GetQtyValue() - GetDirDiscTot() - FItemCuts + FItemAdds - FRoundDisc;
    return v < Money() ? Money() : v;
}

Money TStoreDetItem::WithVatAsCharged(Money Net) const
{
    // The value before VAT as the price gives it, before it was rounded to the halala (the
    // price of a price with VAT is its price less the VAT, to six places).
    const Money exact = Net + (prices::Mul(GetUnitQty(), GetUnitPrice()) - GetQtyValue());
    return MoneyRound(exact + MulDiv(exact, FVat, 100 * Money::Scale));
}

Money TStoreDetItem::GetVatValue() const
{
    if (!MyUseVat())
        return Money();
    const Money net = GetNetB4VAT();
    // A price typed with VAT is the price charged: the VAT is what it holds beyond the net,
    // so that net and VAT add up to it, not the rate taken again from the net rounded to the
    // halala (152.37 with VAT is 132.50 and 19.87, not 132.50 and 19.88).
    if (PriceIncludesVat() && FVat > Money()) {
        // The VAT is a difference here, so net plus VAT is exactly the rounded gross; it cannot
        // fall below 0.
        const Money gross = WithVatAsCharged(net);
        return gross > net ? gross - net : Money();
    }
    // Prices without VAT have the rate applied to the net: 15 percent of 200 is 30.
    return MoneyRound(MulDiv(net, FVat, 100 * Money::Scale));
}

double TStoreDetItem::GetVat() const
{
    return MyUseVat() ? FVat.toDouble() : 0.0;
}

bool TStoreDetItem::MyUseVat() const
{
    TStoreDoc *doc = Doc();
    if (!doc)
        return false;
    // A document module that knows about VAT decides alone. Without one, only sales and purchases
    // may use VAT, as the helper's setting says.
    if (auto *m = dynamic_cast<TBaseModule *>(doc->GetModule()))
        return m->UseVAT();
    const int mt = doc->MainType();
    if (mt == dmtSales || mt == dmtPurchases)
        return FDocHelper && FDocHelper->IsSet(QStringLiteral("UseVat"));
    return false;
}

void TStoreDetItem::SetItemPrice(double Value)
{
    if (Value == FUnitPrice)
        return;
    // The price before VAT leads here and the price with VAT follows: 100 at 15 percent gives 115.
    // Discounts are brought along last, since they read the new price.
    FUnitPrice = PriceRound(Value);
    FUnitPriceVAT = prices::AddPercent(FUnitPrice, FVat, PriceDecimals());
    DiscountsFollowValue();
    if (!FIsLoading)
        Changed(true);
}

void TStoreDetItem::SetItemVatPrice(double Value)
{
    if (Value == FUnitPriceVAT)
        return;
    // The opposite direction: the typed price is kept as it is, and the price before VAT is worked
    // out to five places, so 115 at 15 percent gives 100.
    FUnitPriceVAT = Value;
    FUnitPrice = prices::RemovePercent(Value, FVat, 5);
    DiscountsFollowValue();
    Changed(true);
}

bool TStoreDetItem::PriceIncludesVat() const
{
    TStoreDoc *doc = Doc();
    return MyUseVat() && doc && doc->VatInPrice();
}

void TStoreDetItem::SetUnitPrice(double Value)
{
    if (PriceIncludesVat())
        SetItemVatPrice(Value);
    else
        SetItemPrice(Value);
}

void TStoreDetItem::SetItemValue(Money Value)
{
    // Turns a typed line value into a price: 50 over a quantity of 4 gives 12.5. Without a
    // quantity there is nothing to divide by, and the price stays.
    if (GetUnitQty() != Money())
        SetItemPrice(prices::Of(Value, GetUnitQty(), PriceDecimals()));
}

void TStoreDetItem::RefreshVatPriceEffect()
{
    TStoreDoc *doc = Doc();
    // Only matters where the price with VAT is the fixed one: the price before VAT is worked out
    // again after a change of quantity or rate. A zero in any of the figures leaves the price
    // alone.
    if (!(doc && doc->VatInPrice()) || FUnitQty == Money() || FVat == Money() || FUnitPriceVAT == 0)
        return;
    // The value with VAT, to four decimals, is what the price before VAT must give back.
    FUnitPrice = prices::Of(prices::Mul(FUnitQty, FUnitPriceVAT), FUnitQty, PriceDecimals(), FVat);
}

void TStoreDetItem::SetUnitQty(Money Value)
{
    if (Value == FUnitQty)
        return;
    FUnitQty = Value;
    // The price must be settled before the discounts, because they are shares of quantity times
    // price.
    RefreshVatPriceEffect();
    DiscountsFollowValue();
    Changed(true);
}

void TStoreDetItem::SetVatPercent(Money Value)
{
    if (Value == FVat)
        return;
    FVat = Value;
    RefreshVatPriceEffect();
    Changed(true);
}

void TStoreDetItem::SetDirDisc1(Money Value)
{
    // Lowered before the equality test, so typing the amount already shown still fixes the
    // discount as an amount.
    FDirDisc1ByPercent = false;
    const Money b = MoneyRound(Value);
    if (b == FDirDisc1)
        return;
    FDirDisc1 = b;
    // The percent is taken from the value as typed, not as rounded; a line without value gives 0
    // through MulDiv.
    FDirDisc1P = MulDiv(Value, Money::fromRaw(100 * Money::Scale), GetQtyValue().raw());
    TStoreDoc *doc = Doc();
    Changed(doc && doc->GridVisibleCols().Discount1);
}

void TStoreDetItem::SetDirDisc1P(Money Value)
{
    // A percent typed is applied even when it reads as before: the amount may no longer be
    // that percent of the line.
    FDirDisc1ByPercent = true;
    // A percent of 2.5 on a line worth 200 gives 5, rounded like other money.
    const Money a = MoneyRound(MulDiv(Value, GetQtyValue(), 100 * Money::Scale));
    if (Value == FDirDisc1P && a == FDirDisc1)
        return;
    FDirDisc1P = Value;
    FDirDisc1 = a;
    Changed(true);
}

void TStoreDetItem::SetDirDisc2(Money Value)
{
    FDirDisc2ByPercent = false;
    const Money b = MoneyRound(Value);
    if (b == FDirDisc2)
        return;
    FDirDisc2 = b;
    // Here the percent is rounded as well, unlike that of the first discount. DiscountsFollowValue
    // does the same for both and must be kept in step.
    FDirDisc2P = MoneyRound(MulDiv(Value, Money::fromRaw(100 * Money::Scale), GetQtyValue().raw()));
    Changed(true);
}

void TStoreDetItem::SetDirDisc2P(Money Value)
{
    FDirDisc2ByPercent = true;
    // The second discount's amount is left on the Money grid without MoneyRound, again as in
    // DiscountsFollowValue.
    const Money a = MulDiv(Value, GetQtyValue(), 100 * Money::Scale);
    if (Value == FDirDisc2P && a == FDirDisc2)
        return;
    FDirDisc2P = Value;
    FDirDisc2 = a;
    Changed(true);
}

void TStoreDetItem::DiscountsFollowValue()
{
    // The line's value changed (its price or quantity): a discount typed as a percent stays
    // that percent of the new value; one typed as an amount keeps its amount, and its
    // percent is the share of the line it now is. What the line shows is what it holds.
    if (FIsLoading)
        return;
    // If the line's value goes from 200 to 300, a typed 10 percent moves from 20 to 30, while a
    // typed amount of 20 stays and now reads as 6.67 percent or so. At value 0 an amount stays and
    // its percent becomes 0.
    const Money qv = GetQtyValue();
    const Money hundred = Money::fromRaw(100 * Money::Scale);
    if (FDirDisc1ByPercent)
        FDirDisc1 = MoneyRound(MulDiv(FDirDisc1P, qv, 100 * Money::Scale));
    else if (FDirDisc1 != Money())
        FDirDisc1P = MulDiv(FDirDisc1, hundred, qv.raw());
    if (FDirDisc2ByPercent)
        FDirDisc2 = MulDiv(FDirDisc2P, qv, 100 * Money::Scale);
    else if (FDirDisc2 != Money())
        FDirDisc2P = MoneyRound(MulDiv(FDirDisc2, hundred, qv.raw()));
}

void TStoreDetItem::SetBonusQty(Money Value)
{
    // An equal value returns early, so a grid that writes back what it read does not mark the line
    // modified. The false passed to Changed means that the line needs no refresh for this field.
    if (Value == FBonusQty)
        return;
    FBonusQty = Value;
    Changed(false);
}

void TStoreDetItem::SetCostCenter(int Value)
{
    if (Value == FCostCenter)
        return;
    FCostCenter = Value;
    Changed(false);
}

void TStoreDetItem::SetItemAdds(Money Value)
{
    if (Value == FItemAdds)
        return;
    FItemAdds = Value;
    Changed(false);
}

void TStoreDetItem::SetItemCuts(Money Value)
{
    if (Value == FItemCuts)
        return;
    FItemCuts = Value;
    Changed(false);
}

void TStoreDetItem::SetRoundDisc(Money Value)
{
    if (Value == FRoundDisc)
        return;
    FRoundDisc = Value;
    Changed(false);
}

void TStoreDetItem::SetVatValue(Money Value)
{
    if (Value == FVatValue)
        return;
    // Holds until the next save, which replaces it with the computed VatValue().
    FVatValue = Value;
    Changed(true);
}

void TStoreDetItem::SetExpireDate(int Value)
{
    if (Value == FExpireDate)
        return;
    // The collection may refuse a date, and the old one then stays without a result to the caller;
    // read the date back to know.
    if (TStoreDocDetails *det = Details(); det && !det->ValidateExpireDate(this, Value))
        return;
    FExpireDate = Value;
    Changed(false);
}

void TStoreDetItem::SetBatchNo(const QString &Value)
{
    if (Value == FBatchNo)
        return;
    FBatchNo = Value;
    Changed(false);
}

void TStoreDetItem::SetMedicineSN(const QString &Value)
{
    if (Value == FMedicineSN)
        return;
    FMedicineSN = Value;
    Changed(false);
}

void TStoreDetItem::SetDose(const QString &Value)
{
    if (Value == FDose)
        return;
    FDose = Value;
    Changed(false);
}

void TStoreDetItem::SetNotes(const QString &Value)
{
    if (Value == FNotes)
        return;
    FNotes = Value;
    Changed(false);
}

void TStoreDetItem::SetMemo(const QString &Value)
{
    if (Value == FMemo)
        return;
    FMemo = Value;
    Changed(false);
}

void TStoreDetItem::SetSpecifications(const QString &Value)
{
    // The item's own text must not overwrite the typed one later.
    EnsureItemDetails();
    if (Value == FSpecifications)
        return;
    FSpecifications = Value;
    Changed(true);
}

void TStoreDetItem::SetActualQty(Money Value)
{
    if (Value == FActualQty)
        return;
    FActualQty = Value;
    Changed(true);
}

void TStoreDetItem::SetInvintQty(int Value)
{
    if (Value == FInvintQty)
        return;
    FInvintQty = Value;
    Changed(false);
}

void TStoreDetItem::SetUnitManualCost(double Value)
{
    // Only steers GetUnitManualCost; setting it does not mark the line modified.
    FUnitManualCost = Value;
}

void TStoreDetItem::SetNoneRealItemQtyAndPrice(double Price, Money Qty)
{
    // For lines that stand for no real stock, so they carry no store. A price of 0 means that the
    // present price is kept.
    FStoreId = 0;
    SetUnitQty(Qty);
    if (Price != 0)
        SetUnitPrice(Price);
}

double TStoreDetItem::GetUnitManualCost() const
{
    // A cost set by hand wins; 0 or less counts as not set.
    if (FUnitManualCost > 0)
        return FUnitManualCost;
    const Money total = TotalQty();
    // The line's value to the fourth place spread over the free quantity too: a real number,
    // as costs are.
    if (total > Money())
        return double(prices::Mul(GetUnitQty(), GetUnitPrice()).raw()) / double(total.raw());
    return GetUnitPrice();
}

double TStoreDetItem::GetUnitCost() const
{
    return FWorkUnit->GetUnitCost();
}

std::unique_ptr<TQtyBaseCalculator> TStoreDetItem::CreateQtyCalculator()
{
    const TQtyCalculatorClass *c = ClassByNature(FNature);
    if (!c || !c->Create)
        return nullptr;
    // The calculator reads the properties, so they must have been fetched before it is made.
    EnsureItemDetails();
    return c->Create(FProps.get());
}

bool TStoreDetItem::HasQtyDlg() const
{
    return ClassByNature(FNature) != nullptr;
}

TQtyBaseCalculator *TStoreDetItem::GetQtyCalculator() const
{
    // Properties made again (a derived line's own class) take a new calculator.
    if (FQtyCalculator && FQtyCalculator->Props() != FProps.get())
        FQtyCalculator.reset();
    // Made on first use and kept. The line owns it, and clearing or reloading the line frees it,
    // so callers must not hold the pointer across those.
    if (!FQtyCalculator && HasQtyDlg())
        FQtyCalculator = const_cast<TStoreDetItem *>(this)->CreateQtyCalculator();
    return FQtyCalculator.get();
}

QString TStoreDetItem::GetPropValue(int Index) const
{
    EnsureItemDetails();
    // A calculator already made answers first, since it may hold figures being worked on. Its
    // texts count from 1 while Index counts from 0.
    if (FQtyCalculator && FQtyCalculator->Props() == FProps.get())
        return FQtyCalculator->PropText(Index + 1);
    if (IsRebar()) {
        double f = FProps->SaleUntFactor();
        if (f <= 0)
            f = 1;
        // Pieces of rebar are cut to a whole number: a factor of 2.5 and a quantity of 3 show 7,
        // not 8.
        return QString::number(qint64(f * GetUnitQty().toDouble()));
    }
    if (TQtyBaseCalculator *calc = GetQtyCalculator())
        return calc->PropText(Index + 1);
    return FProps->GetValue(Index);
}

QString TStoreDetItem::GetItemCode() const
{
    return FItem->GetCode();
}

QString TStoreDetItem::GetItemName() const
{
    TStoreDoc *doc = Doc();
    return GetItemNameX(doc ? doc->Lang() : loArabic);
}

QString TStoreDetItem::GetItemNameX(TLangOption Lang) const
{
    // An item named in one language only shows that name, on screen and in print.
    return FItem->ShownAL(Lang);
}

// ---- checks ------------------------------------------------------------------------

bool TStoreDetItem::CheckQty()
{
    if (TotalQty() <= Money()) {
        Notify(seNoItemQty);
        return false;
    }
    TStoreDoc *doc = Doc();
    // A return made from another document has a further limit beyond being above zero: the
    // quantity must also pass ValidateQty.
    if (doc && doc->Data() && doc->Data()->OtherDocId() != 0 && doc->IsReturn()) {
        Money all;
        if (!ValidateQty(all, TotalQty())) {
            Notify(seNoItemSorceQty, {all.toDouble()});
            return false;
        }
    }
    return true;
}

bool TStoreDetItem::ValidateQty(Money &AllQty, Money Qty)
{
    AllQty = Money();
    // AllQty stays 0 on each early way out; it carries a figure only when the stock was really
    // compared.
    if (IsService() || IsMemo())
        return true;
    if (Qty <= Money())
        return false;
    TStoreDoc *doc = Doc();
    // Stock is tested only when goods leave and the document may not go below stock.
    if (!doc || doc->StoreEffect() != deDecrease || doc->CanOutOfStock())
        return true;
    // Needed in the item's smallest units: this line plus what the other lines of the item
    // take beyond their stored quantities.
    float need = float(UnitFactor() * (Qty + FBonusQty).toDouble());
    if (TStoreDocDetails *det = Details()) {
        for (int i = 0; i < det->Count(); ++i) {
            TStoreDetItem *other = det->Items(i);
            if (other == this || other->ItemIdValue() != FItemId)
                continue;
            // Only the growth of the other lines counts, as their stored part is already off the
            // stock: a line stored at 12 and now at 18 needs 6 more, and one reduced to 6 gives 6
            // back.
            need += float(std::llround(other->UnitFactor() * other->TotalQty().toDouble()) - other->QtyX());
        }
    }
    // What this line took when stored is given back: 3 boxes of 12 in stock and 24 stored on the
    // line allow 60. The small margin below absorbs floating-point noise.
    const double available = UnitFactor() * FWorkUnit->ItemStock().toDouble() + FQtyX;
    if (double(need) > available + 1e-9) {
        Notify(seNoEnoughStock, {GetItemCode()});
        return false;
    }
    // Handed back in smallest units and including the other lines, not in this line's unit.
    AllQty = Money::fromDouble(double(need));
    return true;
}

bool TStoreDetItem::CheckExpire(TDocEffect StoreEffect, int DocDate)
{
    // Goods that expire on the document's own day already count as expired, and so does a missing
    // date of 0. AcceptExpire can still let them through.
    if (FStoreMethod == smExpireDate && StoreEffect != deNone && FExpireDate <= DocDate) {
        if (AcceptExpire())
            return true;
        Notify(seBadItemExpire);
        return false;
    }
    return true;
}

bool TStoreDetItem::DoValidate()
{
    if (!IsMedicine())
        return true;
    // A medicine moves with its pack's serial number and batch; the person is told which one
    // the line lacks rather than the save doing nothing; the batch first, which a sale line
    // typed by its code starts without.
    if (FBatchNo.isEmpty() && !(Doc() && Doc()->MovesStockWithoutBatch())) {
        Notify(seBadItemBatch, {GetItemCode()});
        return false;
    }
    // The serial "0" that LoadById gives to a medicine without a pack code is not empty and passes
    // here.
    if (FMedicineSN.isEmpty()) {
        Notify(seBadItemMedicSNo, {GetItemCode()});
        return false;
    }
    return true;
}

// ---- saving ------------------------------------------------------------------------

TDocEffect TStoreDetItem::ActualStoreEffect() const
{
    TStoreDoc *doc = Doc();
    return doc ? doc->StoreEffect() : deNone;
}

int TStoreDetItem::RowEffect() const
{
    // Memos and services are written with effect 0, so sums over quantity times Effect ignore
    // them.
    if (IsMemo() || IsService())
        return 0;
    return int(ActualStoreEffect());
}

void TStoreDetItem::SetRowInserted(quint32 DetId)
{
    // For a row that the caller has already written: the next DoSave then takes it as saved and
    // goes on to the serials without a second insert.
    FDetId = DetId;
    FRowInserted = true;
}

bool TStoreDetItem::DoSave()
{
    if (!GetModified())
        return true;
    // Settled before the insert gives the line its id; the serials ask for it later in this save
    // to tell a new line from a stored one.
    FSaveNew = FDetId == 0 || FRowInserted;
    const int effect = RowEffect();
    if (FRowInserted) {
        // Used once, and followed by the same bookkeeping that SaveDocDetData does after writing a
        // row.
        FRowInserted = false;
        FVatValue = VatValue();
        FTempQty = Money();
    } else if (!SaveDocDetData(effect)) {
        return false;
    }
#if STORE_DOCS_HAVE_SERIALS
    // Serials come after the row because they refer to its DetId. A failure here fails the whole
    // line's save.
    if (effect != 0 && IsSerial() && FSerialsList)
        if (!FSerialsList->Save())
            return false;
#endif
    return true;
}

const QString &TStoreDetItem::DocDetInsertColumns()
{
    // These 38 names, the marks in DocDetInsertFormats and the values in DocDetInsertValues match
    // by position only; a column added to one must go into the others at the same place.
    static const QString cols = QStringLiteral(
        "DetId, DocId, StoreId, ItemId, UnitId, UnitPrice, UnitQty, UnitFactor, Discount, Price, PPrice, SPrice, Effect, "
        "Vat, VatValue, VatSlicId,UnitCost, Specifications, Notes, Memo, BatchNo, SrcDetId,BonusQty, CostCenterId, "
        "Expire, InvintQty, ActualQty,Discount1, Discount2, ItemCuts, ItemAdds, TruncDiscount, UnitPriceVAT, LineProps, "
        "SrNo, Dose, IntegrationResults, IsDirty");
    return cols;
}

const QString &TStoreDetItem::DocDetInsertFormats()
{
    // A 1 stands at each text column (specifications, notes, memo, batch, line properties, serial,
    // dose, results), a 0 at the numbers.
    static const QString fmts =
        QStringLiteral("0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0, 0,1,1,1,1,0, 0,0,0,0,0, 0,0,0,0,0, 0,1,1,1,1,0");
    return fmts;
}

TConstArray TStoreDetItem::DocDetInsertValues(int Effect)
{
    // The item's specifications and properties must be fetched first, or the row would be stored
    // without them.
    EnsureItemDetails();
    TStoreDoc *doc = Doc();
    // Price is stored per smallest unit beside the price per chosen unit: 24 for a box of 12 is
    // stored as 2.
    const double price = UnitFactor() > 0 ? GetUnitPrice() / UnitFactor() : GetUnitPrice();
    // Amounts go as money: the same decimal text as their toString(), without reading it
    // back as a number.
    return {0, doc ? doc->DocId() : qint64(0), StoreId(), FItemId, UnitId(), GetUnitPrice(), GetUnitQty(),
            UnitFactor(), GetStoredDiscount(), price, FPPrice.toDouble(), FSPrice, Effect, GetVat(),
            VatValue(), int(FVatSlicId), GetUnitCost(), FSpecifications, FNotes, FMemo, FBatchNo, FSrcDetId,
            FBonusQty, FCostCenter, FExpireDate, FInvintQty, FActualQty, FDirDisc1,
            FDirDisc2, FItemCuts, FItemAdds, FRoundDisc, GetUnitPriceVAT(),
            FProps->Text(), FMedicineSN, FDose, QString(), Details() ? Details()->NewRowsDirty() : 1};
}

bool TStoreDetItem::SaveDocDetData(int Effect)
{
    TStoreDoc *doc = Doc();
    if (!doc)
        return false;
    TDbObject *db = Db();
    EnsureItemDetails();
    const double price = UnitFactor() > 0 ? GetUnitPrice() / UnitFactor() : GetUnitPrice();
    const QString props = FProps->Text();
    if (FDetId == 0) {
        const QString sql =
            MakeInsertSql(QStringLiteral("doc_det"), DocDetInsertColumns(), DocDetInsertFormats(), DocDetInsertValues(Effect));
        // An insert must report at least one row, whereas the update below accepts 0, which only
        // means that nothing in the row differed.
        if (db->ExecuteSimpleQuery(sql) <= 0)
            return false;
        const qint64 id = db->LastInsertId();
        if (id <= 0)
            return false;
        FDetId = quint32(id);
    } else {
        // Document, store, item, effect and source line are not updated. Another item on a stored
        // line goes through LoadById, which lists the old row for deletion and makes the line new.
        const QString sql = MakeUpdateSql(
            QStringLiteral("doc_det"),
            QStringLiteral("IsDirty, UnitId, UnitPrice, UnitQty, UnitFactor, Discount, Price, PPrice, SPrice, Vat, "
                           "VatValue, VatSlicId,UnitCost, Specifications, Notes, Memo, BatchNo,BonusQty, CostCenterId, "
                           "Expire, InvintQty, ActualQty,Discount1, Discount2, ItemCuts, ItemAdds, TruncDiscount, "
                           "UnitPriceVAT, LineProps, SrNo, Dose"),
            QStringLiteral("0,0,0,0,0, 0,0,0,0,0,0,0, 0,1,1,1,1, 0,0,0,0,0, 0,0,0,0,0, 0,1,1,1"),
            QStringLiteral("DetId=%1").arg(FDetId),
            {1, UnitId(), GetUnitPrice(), GetUnitQty(), UnitFactor(), GetStoredDiscount(), price,
             FPPrice.toDouble(), FSPrice, GetVat(), VatValue(), int(FVatSlicId), GetUnitCost(),
             FSpecifications, FNotes, FMemo, FBatchNo, FBonusQty, FCostCenter, FExpireDate, FInvintQty,
             FActualQty, GetDirDisc1(), GetDirDisc2(), FItemCuts,
             FItemAdds, FRoundDisc, GetUnitPriceVAT(), props, FMedicineSN, FDose});
        if (db->ExecuteSimpleQuery(sql) < 0)
            return false;
    }
    // Keeps the VAT written to the row; reached only when the statement went through.
    FVatValue = VatValue();
    FTempQty = Money();
    return true;
}

void TStoreDetItem::AfterSave(bool Success)
{
    TCollectionDocChild::AfterSave(Success);
    // A row written for a save that was rolled back is written again by the next save.
    FRowInserted = false;
    // The baselines move only after success. After a failed save FQtyX still holds the quantity
    // last stored, so the next stock check gives back the right amount.
    if (Success) {
        // The stored quantity is what the next check of this line gives back.
        FQtyX = int(std::llround(UnitFactor() * TotalQty().toDouble()));
        FIsOld = 1;
        FStoreEffect = ActualStoreEffect();
        // The same rule as RowEffect, so the line remembers the effect its row was written with.
        if (IsMemo() || IsService())
            FStoreEffect = deNone;
        FOldSrcDetId = FSrcDetId;
        FsModified = false;
        if (FProps)
            FProps->SetModified(false);
    }
}

// ---- copying and comparing ---------------------------------------------------------

void TStoreDetItem::DoCopy(const TStoreDetItem *S)
{
    if (!S || S == this)
        return;
    // The source's late details are fetched first, because the copy is marked as complete below
    // and would never ask for them itself.
    S->EnsureItemDetails();
    TAbstractBiNames::DoCopy(S->FWorkUnit.get(), FWorkUnit.get());
    TAbstractBiNames::DoCopy(S->FItem.get(), FItem.get());
    // Copies content, not identity: row id, source line, stored quantity, stored effect and
    // serials stay those of the target. A copy put on a new line is therefore saved as a new row.
    FStoreId = S->FStoreId;
    FItemId = S->FItemId;
    FUnitPrice = S->FUnitPrice;
    FUnitPriceVAT = S->FUnitPriceVAT;
    FUnitQty = S->FUnitQty;
    FSourceQty = S->FSourceQty;
    FBonusQty = S->FBonusQty;
    FCostCenter = S->FCostCenter;
    FDirDisc1P = S->FDirDisc1P;
    FDirDisc1 = S->FDirDisc1;
    FDirDisc2P = S->FDirDisc2P;
    FDirDisc2 = S->FDirDisc2;
    FDirDisc1ByPercent = S->FDirDisc1ByPercent;
    FDirDisc2ByPercent = S->FDirDisc2ByPercent;
    FIndirDisc = S->FIndirDisc;
    FItemCuts = S->FItemCuts;
    FItemAdds = S->FItemAdds;
    FRoundDisc = S->FRoundDisc;
    FPPrice = S->FPPrice;
    FSPrice = S->FSPrice;
    FStoreQty = S->FStoreQty;
    FVatSlicId = S->FVatSlicId;
    FVat = S->FVat;
    FVatValue = S->FVatValue;
    FSpecifications = S->FSpecifications;
    FNotes = S->FNotes;
    FMemo = S->FMemo;
    FGroups.SetValue(S->FGroups.Value());
    FProps->SetText(S->FProps->Text());
    FLocation = S->FLocation;
    FDetailsPending = false;
    FUnitsCount = S->FUnitsCount;
    FItemType = S->FItemType;
    FNature = S->FNature;
    FActualQty = S->FActualQty;
    FUseMidcQR = S->FUseMidcQR;
    FStoreMethod = S->FStoreMethod;
    FBarCodeType = S->FBarCodeType;
    FBarCode = S->FBarCode;
    FRawBarcode = S->FRawBarcode;
    FHasUserPrice = S->FHasUserPrice;
    FDose = S->FDose;
    FExpireDate = S->FExpireDate;
    FBatchNo = S->FBatchNo;
    FMedicineSN = S->FMedicineSN;
    FInvintQty = S->FInvintQty;
    FReservedQty = S->FReservedQty;
    FRecivedQty = S->FRecivedQty;
    FUnitManualCost = S->FUnitManualCost;
}

bool TStoreDetItem::CompareWith(TStoreDetItem *Line, bool Strict)
{
    // Lines match when item, expiry and batch agree; Strict also asks for the same unit, price,
    // quantity and direct discounts. Prices are compared exactly, without a margin.
    if (!Line || Line->FItemId != FItemId)
        return false;
    if (Strict
        && (Line->UnitId() != UnitId() || Line->GetUnitPrice() != GetUnitPrice() || Line->GetUnitQty() != GetUnitQty()
            || Line->GetDirDisc1() != GetDirDisc1() || Line->GetDirDisc2() != GetDirDisc2()))
        return false;
    if (Line->FExpireDate != FExpireDate || Line->FBatchNo != FBatchNo)
        return false;
#if STORE_DOCS_HAVE_SERIALS
    // Serials are compared only when the other line holds some.
    if (Line->FSerialsList && Line->FSerialsList->Count() > 0)
        return FSerialsList && FSerialsList->CompareWith(*Line->FSerialsList);
#endif
    return true;
}

// ---- grid answers ------------------------------------------------------------------

bool TStoreDetItem::CanEditField(int FieldId)
{
    // The cases are the grid's field ids; fields without a rule here can be edited.
    switch (FieldId) {
    case 4: return CanEditQty();
    case 5: return CanEditUnit();
    case 6:
    case 16: return CanEditPrice();
    case 13: return CanEditExpiry();
    case 14: return CanEditBatchNo();
    case 22: return !IsMedicine();
    case 45: return CanEditMedicineSerNo();
    default: return true;
    }
}

bool TStoreDetItem::CanEditQty() const
{
    // Jewellery and QR packs are fixed at one piece, and the quantity of a serial line is the
    // number of its serials, so typing over it would break the two apart.
    if (IsJewellery() || FUseMidcQR)
        return false;
    return !IsSerial();
}

bool TStoreDetItem::CanEditUnit() const
{
    if (ItemUnitsCount() <= 1 || IsService() || IsCeramic() || IsRebar())
        return false;
    // Once part of the line's goods has gone out, another unit would change what the remaining
    // quantity means.
    if (FOldQty > 0 && FOutQty > 0)
        return false;
    TStoreDoc *doc = Doc();
    if (doc && doc->Data() && doc->Data()->OtherDocId() != 0)
        return false;
    return true;
}

bool TStoreDetItem::CanEditPrice() const
{
    // Without a quantity the line has no value to price. In a document type drawn from another,
    // the price can be edited only while FSourceQty is 0.
    if (GetUnitQty() == Money())
        return false;
    TStoreDocType *t = TypeData();
    if (!t || t->DependentOnId() <= 0)
        return true;
    return FSourceQty == Money();
}

bool TStoreDetItem::CanEditBatchNo() const
{
    // What a QR pack says of batch, expiry and serial is not typed over. Otherwise a medicine can
    // be edited whatever the document's own settings say.
    if (FUseMidcQR)
        return false;
    if (IsMedicine())
        return true;
    TStoreDoc *doc = Doc();
    return doc && doc->CanUseBatchNo();
}

bool TStoreDetItem::CanEditExpiry() const
{
    if (FUseMidcQR)
        return false;
    if (IsMedicine())
        return true;
    TStoreDoc *doc = Doc();
    return doc && doc->CanUseExpireDate() && FItemType == itExpireDate;
}

bool TStoreDetItem::CanEditMedicineSerNo() const
{
    return IsMedicine() && !FUseMidcQR;
}

bool TStoreDetItem::CanUseQtyValue(Money &MaxQty) const
{
    // The limit is 1 unless the line has a source quantity in a dependent document. Goods sold by
    // scale cannot be used this way when they leave the store.
    MaxQty = Money::fromRaw(Money::Scale);
    if (IsService())
        return true;
    TStoreDoc *doc = Doc();
    if (IsBalance() && doc && doc->StoreEffect() == deDecrease)
        return false;
    TStoreDocType *t = TypeData();
    if (t && t->DependentOnId() > 0 && FSrcQty != 0)
        MaxQty = Money::fromRaw(qint64(FSrcQty) * Money::Scale);
    return true;
}

// ---- serials, expiry, stock --------------------------------------------------------

TStoreDetItemSerials *TStoreDetItem::SerialsList()
{
#if STORE_DOCS_HAVE_SERIALS
    if (!FSerialsList) {
        // The list works through this adapter, held by a bare pointer, so the adapter is made
        // first and kept by the line beside the list.
        FSerialLine = std::make_unique<TStoreDetSerialLine>(this);
        FSerialsList = std::make_unique<TStoreDetItemSerials>(FSerialLine.get(), Db()->GetDbEngine());
    }
#else
    if (!FSerialsList)
        FSerialsList = std::make_unique<TStoreDetItemSerials>();
#endif
    return FSerialsList.get();
}

QString TStoreDetItem::GetSerialText()
{
#if STORE_DOCS_HAVE_SERIALS
    TStoreDoc *doc = Doc();
    if (!doc || !doc->CanUseSerialNo() || !FSerialsList || FSerialsList->Count() == 0)
        return QString();
    return FSerialsList->GetSerialText();
#else
    return QString();
#endif
}

TStoreDetStockExpirList *TStoreDetItem::GetExpireStock()
{
    if (!FExpireStockList)
        FExpireStockList = std::make_unique<TStoreDetStockExpirList>(this);
    // Read anew at each call, so the stock is current. Entries from an earlier call are freed by
    // this, and the returned list stays the line's own.
    FExpireStockList->Load();
    return FExpireStockList.get();
}

bool TStoreDetItem::OffersBatches() const
{
    TStoreDoc *doc = Doc();
    // Batches are offered only when goods leave from known batches; a QR pack already names its
    // own.
    if (!doc || doc->StoreEffect() != deDecrease || doc->MovesStockWithoutBatch() || FItemId == 0 || FUseMidcQR)
        return false;
    if (IsMedicine())
        return TStoreDoc::IsPharma();
    return KeptByBatch();
}

bool TStoreDetItem::KeptByBatch() const
{
    TStoreDoc *doc = Doc();
    TStoreDocDetails *lines = Details();
    if (!doc || !lines || IsMedicine() || FItemId == 0 || !IsExpire() || !doc->CanUseBatchNo()
        || doc->StoreEffect() != deDecrease || doc->MovesStockWithoutBatch())
        return false;
    // The grid may ask often, so the answer is kept for this item and store and the batches are
    // queried again only when one of them changes. Stock that moves in between does not alter the
    // answer.
    if (FKeptByBatchItem != FItemId || FKeptByBatchStore != FStoreId) {
        std::vector<TStoreBatchStock> held;
        FKeptByBatch = lines->BatchesInStock(const_cast<TStoreDetItem *>(this), held) && !held.empty();
        FKeptByBatchItem = FItemId;
        FKeptByBatchStore = FStoreId;
    }
    return FKeptByBatch;
}

void TStoreDetItem::TakeBatch(const TStoreBatchStock &Batch)
{
    // Set before the expiry date, so that the collection's check of the date sees the line with
    // its new batch. The setters also leave the line unmodified when both are the same as before.
    SetBatchNo(Batch.BatchNo);
    SetExpireDate(Batch.Expire);
}

double TStoreDetItem::GetCurrentStock(quint32 ItemId)
{
    // An id of 0 asks for the line's own item; LoadByCode passes the scanned one, since the line
    // does not hold it yet.
    const quint32 id = ItemId != 0 ? ItemId : FItemId;
    if (id == 0)
        return 0;
    TStoreDoc *doc = Doc();
    // The document's current store is used, not the line's, and the figure is in smallest units,
    // not in the line's unit.
    const int store = doc ? qMax(0, doc->CurrentStoreId()) : 0;
    const QVariant v =
        Db()->GetValue(QStringLiteral("SELECT Stock FROM stor_store_items WHERE (ItemId=%1) AND (StoreId=%2)")
                           .arg(QString::number(id), QString::number(store)));
    return v.isValid() ? v.toDouble() : 0;
}

bool TStoreDetItem::IsFrozenItem(quint32 ItemId, TDbObject *Db)
{
    TDbObject fallback(StoresDbEngine());
    TDbObject *db = Db ? Db : &fallback;
    // An unknown item or a NULL cell reads as 0, that is, not frozen.
    return db->GetValue(QStringLiteral("SELECT DontUse FROM stor_items WHERE (ItemId=%1)").arg(ItemId)).toInt() == 1;
}
