/*
 * Holds the units of an item, with their factors, prices, flags and barcodes, and loads, checks
 * and saves them. TBaseStoreUnit reads one unit row, and TBaseLisStoreUnit fills a list of them
 * through CreateItem, which derived lists override. TStoreItemUnit adds setters that mark changes,
 * and TUnitBarcodes records which barcode rows are new, changed or removed. TStoreUnits writes
 * from these marks: Save stores units before barcodes, because a new barcode row needs its unit's
 * row id. The marks outlast Save, so AfterSave must follow with the outcome, either to clear them
 * or to make the next save write the rows again.
 */
#include "stores/ItemUnits.h"

#include <climits>

#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/PharmacyQrExtractor.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreItem.h"

namespace {

// The raw amount is preferred and the text is the second choice. A cell readable in neither way
// gives the empty amount, which the price rules below treat as blank.
Money CellMoney(TAbstractRecordSet *Rs, int Col)
{
    qint64 raw = 0;
    if (Rs->RawAmount(Col, raw))
        return Money::fromRaw(raw);
    bool ok = false;
    const Money m = Money::fromString(TBiRecord::CellText(Rs, Col).trimmed(), &ok);
    return ok ? m : Money();
}

// Gives "3,7,9" for an IN list. Callers must check for an empty list first, since "IN ()" is not
// valid SQL.
QString IdList(const std::vector<quint32> &Ids)
{
    QStringList l;
    for (quint32 id : Ids)
        l << QString::number(id);
    return l.join(QLatin1Char(','));
}

} // namespace

// ---- TBaseStoreUnit ----------------------------------------------------------------

Money TBaseStoreUnit::SalePriceOfList(int Index) const
{
    // Index counts from 0, the sale price. With prices 10, 0 and 8, list 1 falls back to 10 and
    // list 2 gives 8.
    const Money p = Prices(Index);
    return p == Money() ? Prices(0) : p;
}

// The rule of SalePriceOfList as an SQL expression; the two must agree. Index 2 with alias siu
// gives IF(siu.Price3 = 0, siu.Price1, siu.Price3), and an index outside 1 to 4 gives plain
// Price1.
QString TBaseStoreUnit::SalePriceOfListSql(int Index, const QString &Alias)
{
    const QString first = Alias + QStringLiteral(".Price1");
    if (Index <= 0 || Index > 4)
        return first;
    const QString list = QStringLiteral("%1.Price%2").arg(Alias, QString::number(Index + 1));
    return QStringLiteral("IF(%1 = 0, %2, %1)").arg(list, first);
}

Money TBaseStoreUnit::LowestPriceOfList(int Index) const
{
    if (Index <= 0)
        return Prices(0);
    // Goes down from the asked list to list 1 and takes the first price that is not blank. With
    // prices 10, 9, 0, 0, 0 and Index 3 the result is 9. If those lists are all blank the result
    // is the empty amount, not the sale price.
    for (int l = qMin(Index, 4); l >= 1; --l)
        if (Prices(l) != Money())
            return Prices(l);
    return Money();
}

void TBaseStoreUnit::Clear()
{
    FDbId = 0;
    FCode.clear();
    // The remembered position belongs to the old unit id, so UnitOfMeasure has to look it up
    // again.
    FLinkIdx = -1;
    FUnitId = 1;
    FId = 1;
    FUnitNo = 1;
    FUnitFactor = 1;
    FUnitFlag = 0;
    FPPrice = Money();
    FUnitCost = 0;
    for (Money &p : FPrices)
        p = Money();
}

void TBaseStoreUnit::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    // Columns are read by position in the order of GetSqlTemplate: row id, unit id, number,
    // factor, flags, five prices, purchase price, cost.
    FDbId = CellId(Rs, 0);
    SetId(CellId(Rs, 1));
    FUnitNo = quint8(CellId(Rs, 2));
    qint64 factor = 0;
    // A raw factor that does not fit an int is not cut down: it goes through the text conversion,
    // which gives 0 for a number out of range.
    FUnitFactor = Rs->RawInt(3, factor) && factor >= INT_MIN && factor <= INT_MAX ? int(factor) : CellText(Rs, 3).toInt();
    // Bits outside FullUnitFlag are dropped on reading.
    FUnitFlag = TUnitUseFlags(CellId(Rs, 4) & FullUnitFlag);
    for (int i = 0; i < 5; ++i)
        FPrices[i] = CellMoney(Rs, 5 + i);
    FPPrice = CellMoney(Rs, 10);
    if (!Rs->RawDouble(11, FUnitCost))
        FUnitCost = CellText(Rs, 11).toDouble();
}

TBiRecord *TBaseStoreUnit::UnitOfMeasure() const
{
    TCacheListUnits *units = UnitsList();
    if (!units)
        return nullptr;
    // The remembered position is used only while the entry there still has this unit's id, because
    // the shared list may change in between. Otherwise the id is searched for and the new position
    // kept.
    if (FLinkIdx >= 0 && FLinkIdx < units->Count() && units->GetItems(FLinkIdx)->Id() == FUnitId)
        return units->GetItems(FLinkIdx);
    FLinkIdx = units->IndexOfId(FUnitId);
    return FLinkIdx >= 0 ? units->GetItems(FLinkIdx) : nullptr;
}

QString TBaseStoreUnit::GetAL(TLangOption Lang) const
{
    // The name comes from the shared list of units, not from the item's row; a unit id not found
    // there gives empty text.
    TBiRecord *u = UnitOfMeasure();
    return u ? u->GetAL(Lang) : QString();
}

QString TBaseStoreUnit::GetCode() const
{
    TBiRecord *u = UnitOfMeasure();
    return u ? u->GetCode() : QString();
}

void TBaseStoreUnit::CopyFields(const TAbstractBiNames *Src)
{
    TBiRecord::CopyFields(Src);
    // A source of another class gives only what the base class copies.
    if (auto *s = dynamic_cast<const TBaseStoreUnit *>(Src)) {
        FDbId = s->FDbId;
        FUnitId = s->FUnitId;
        FId = s->FId;
        FUnitNo = s->FUnitNo;
        FUnitFactor = s->FUnitFactor;
        FUnitFlag = s->FUnitFlag;
        FPPrice = s->FPPrice;
        FUnitCost = s->FUnitCost;
        for (int i = 0; i < 5; ++i)
            FPrices[i] = s->FPrices[i];
        // The copy finds its own position in the units list on first use.
        FLinkIdx = -1;
    }
}

QString TBaseStoreUnit::GetSqlTemplate() const
{
    // $Cond is the place for the condition. The column order is fixed by LoadFromRecordSet.
    return QStringLiteral(
        " SELECT    siu.Idx, siu.UnitId, siu.UnitNo, siu.UnitFactor, siu.UnitFlag,    siu.Price1, siu.Price2, "
        "siu.Price3, siu.Price4, siu.Price5,    siu.PPrice, siu.Cost FROM stor_it_units AS siu  WHERE ($Cond) "
        "ORDER BY UnitNo");
}

QString TBaseStoreUnit::GetMySql(const QString &Cond) const
{
    return QString(GetSqlTemplate()).replace(QStringLiteral("$Cond"), Cond);
}

bool TBaseStoreUnit::LoadByCondition(const QString &Cond)
{
    TDbObject db(StoresDbEngine());
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(GetMySql(Cond));
    // If several rows match, the first in UnitNo order is taken. On failure the unit keeps the
    // values it had.
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return false;
    LoadFromRecordSet(rs.get());
    return true;
}

bool TBaseStoreUnit::LoadByUnitNo(int No)
{
    return LoadByCondition(
        QStringLiteral(" (siu.ItemId=%1) AND (siu.UnitNo=%2) ").arg(QString::number(GetItemId()), QString::number(No)));
}

bool TBaseStoreUnit::LoadByUnitId(int UnitId)
{
    return LoadByCondition(QStringLiteral(" (siu.ItemId=%1) AND (siu.UnitId=%2) ")
                               .arg(QString::number(GetItemId()), QString::number(UnitId)));
}

bool TBaseStoreUnit::LoadByUnitFlag(TUnitUseFlag Flag)
{
    const int flg = UnitFlagBit(Flag);
    // The bit is masked and compared with itself, so a unit with further flags matches too.
    return LoadByCondition(QStringLiteral(" (siu.ItemId=%1) AND ((siu.UnitFlag&%2)=%2) ")
                               .arg(QString::number(GetItemId()), QString::number(flg)));
}

// ---- TBaseLisStoreUnit -------------------------------------------------------------

QString TBaseLisStoreUnit::GetSqlTemplate()
{
    // The statement belongs to the unit class, so a unit is created just to ask for it. A list
    // that creates another class thereby gets that class's statement.
    std::unique_ptr<TBaseStoreUnit> probe = CreateItem();
    return probe->GetSqlTemplate();
}

std::unique_ptr<TBiRecord> TBaseLisStoreUnit::CreateChild() const
{
    // CreateItem is not const, since an override may hand out the list itself as owner, as
    // TStoreUnits does; hence the cast.
    return const_cast<TBaseLisStoreUnit *>(this)->CreateItem();
}

std::unique_ptr<TAbstractRecordSet> TBaseLisStoreUnit::CreateRecordSet()
{
    // $Cond must be replaced first, because its replacement brings in the $ItemId that the next
    // step fills.
    const QString sql = GetSqlTemplate()
                            .replace(QStringLiteral("$Cond"), QStringLiteral("siu.ItemId=$ItemId"))
                            .replace(QStringLiteral("$ItemId"), QString::number(GetItemId()));
    TDbObject db(StoresDbEngine());
    return db.CreateRecordSet(sql);
}

int TBaseLisStoreUnit::DoLoad()
{
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet();
    // A failed query gives 0 just like an item without units; the caller cannot tell them apart by
    // the result.
    if (!rs)
        return 0;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            break;
        std::unique_ptr<TBaseStoreUnit> u = CreateItem();
        u->LoadFromRecordSet(rs.get());
        // The list takes over the unit. Rows are appended to what is there, which is why Load
        // clears first.
        Add(u.release());
    }
    return Count();
}

int TBaseLisStoreUnit::Load()
{
    Clear();
    return DoLoad();
}

int TBaseLisStoreUnit::IndexOfFlag(TUnitUseFlag Flag)
{
    // If several units carry the flag, the first in list order is found.
    for (int i = 0; i < Count(); ++i)
        if (Units(i)->HasFlag(Flag))
            return i;
    return -1;
}

TBaseStoreUnit *TBaseLisStoreUnit::UnitOfFlag(TUnitUseFlag Flag)
{
    const int i = IndexOfFlag(Flag);
    // Null when no unit carries the flag; callers such as TStoreUnits::Validate have to test for
    // it.
    return i < 0 ? nullptr : Units(i);
}

int TBaseLisStoreUnit::GetItemUnitsCount(quint32 ItemId)
{
    TDbObject db(StoresDbEngine());
    // Counts the stored rows, so units added or removed but not yet saved make no difference.
    return db.GetValue(QStringLiteral("SELECT COUNT(*) FROM stor_it_units WHERE ItemId=%1 ").arg(ItemId)).toInt();
}

int TBaseLisStoreUnit::LoadItemUnitsList(TSimpleStringList &Strings, quint32 ItemId, TLangOption Lang)
{
    Strings.Clear();
    TDbObject db(StoresDbEngine());
    std::unique_ptr<TAbstractRecordSet> rs =
        db.CreateRecordSet(QStringLiteral("SELECT UnitId FROM stor_it_units WHERE (ItemId=%1) ORDER BY UnitNo").arg(ItemId));
    if (!rs)
        return 0;
    TCacheListUnits *units = UnitsList();
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            break;
        const quint32 id = TBiRecord::CellId(rs.get(), 0);
        TBiRecord *u = units ? units->ItemById(id) : nullptr;
        // A unit unknown to the shared list is still added, with empty text, so its id is not lost
        // from the list.
        Strings.AddData(u ? u->GetAL(Lang) : QString(), id);
    }
    return Strings.Count();
}

// ---- TUnitBarcodes -----------------------------------------------------------------

int TUnitBarcodes::IndexOf(const QString &Text) const
{
    // The comparison is exact, upper and lower case included, and nothing is trimmed here.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Text == Text)
            return int(i);
    return -1;
}

// Idx is the row id in the database. 0 means not stored yet and counts as new; loading passes real
// ids and so leaves the counter alone.
void TUnitBarcodes::Add(const QString &Text, quint32 Idx)
{
    FItems.push_back({Text, Idx});
    if (Idx == 0)
        ++FNewCount;
}

void TUnitBarcodes::Remove(int I)
{
    // The position must be valid; it is not checked here.
    const quint32 idx = FItems[size_t(I)].Idx;
    if (idx > 0) {
        FLstDeleted.push_back(idx);
        ++FDeletedCount;
        // A removed row needs no update any more, so it leaves the list of modified ones. A
        // barcode that was not stored leaves nothing to delete and is merely no longer counted as
        // new.
        std::erase(FLstModified, idx);
    } else if (FNewCount > 0) {
        --FNewCount;
    }
    FItems.erase(FItems.begin() + I);
}

void TUnitBarcodes::Replace(int I, const QString &Text)
{
    TEntry &e = FItems[size_t(I)];
    e.Text = Text;
    // A stored row is noted once, however often its text changes. A new entry needs no note: it is
    // inserted later with the text it has then.
    if (e.Idx > 0 && std::find(FLstModified.begin(), FLstModified.end(), e.Idx) == FLstModified.end()) {
        FLstModified.push_back(e.Idx);
        ++FModifiedCount;
    }
}

void TUnitBarcodes::Clear()
{
    // Stored barcodes are not listed for deletion by this, so their rows stay in the database. To
    // delete them they must go through Remove.
    FItems.clear();
    ResetCounts();
}

void TUnitBarcodes::ResetCounts()
{
    // Forgets the pending changes but keeps the barcodes: right after loading or a committed save,
    // when list and database agree.
    FModifiedCount = FDeletedCount = FNewCount = 0;
    FLstModified.clear();
    FLstDeleted.clear();
    FInsertedNow.clear();
}

QString TUnitBarcodes::Text() const
{
    QStringList l;
    for (const TEntry &e : FItems)
        l << e.Text;
    return l.join(QLatin1Char('\n'));
}

// ---- TStoreItemUnit ----------------------------------------------------------------

void TStoreItemUnit::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TBaseStoreUnit::LoadFromRecordSet(Rs);
    // A row just read is the stored state, so it counts neither as changed nor as new.
    FModified = false;
    FIsNew = false;
}

TStoreUnits *TStoreItemUnit::StoreOwner() const
{
    // Null for a unit without an owner, or in a list of another class, so callers test the result
    // before reporting an error.
    return dynamic_cast<TStoreUnits *>(FOwner);
}

quint32 TStoreItemUnit::GetItemId() const
{
    return FOwner ? FOwner->GetItemId() : 0;
}

void TStoreItemUnit::SetPrices(int Index, Money Value)
{
    // An index outside 0 to 4 is ignored silently, and writing the same price does not mark the
    // unit as changed.
    if (Index < 0 || Index > 4 || FPrices[Index] == Value)
        return;
    FPrices[Index] = Value;
    FModified = true;
}

void TStoreItemUnit::SetPPrice(Money Value)
{
    if (FPPrice == Value)
        return;
    FPPrice = Value;
    FModified = true;
}

void TStoreItemUnit::SetUnitId(quint8 Value)
{
    TCacheListUnits *units = UnitsList();
    // An id missing from the shared units list is refused without a message, and the old unit
    // stays.
    if (!units || !units->ItemById(Value))
        return;
    SetId(Value);
    FModified = true;
}

void TStoreItemUnit::SetUnitFactor(int Value)
{
    if (Value == FUnitFactor)
        return;
    const quint32 itemId = GetItemId();
    // With the setting on, a stored unit found in document lines keeps its factor. The database is
    // asked only when both item and unit have ids, so a unit not saved yet can be changed freely.
    if (itemId > 0 && FDbId > 0 && StoreIsSet(QStringLiteral("NoModifyUsedItemUnit"))) {
        TDbObject db(StoresDbEngine());
        const int used = db.GetValue(QStringLiteral("SELECT COUNT(*) FROM doc_det WHERE (ItemId=%1) AND (UnitId=%2)")
                                         .arg(QString::number(itemId), QString::number(FUnitId)))
                             .toInt();
        if (used > 0) {
            // The refusal is reported through the owner; without one the old factor simply stays.
            if (StoreOwner())
                StoreOwner()->NotifyError(ieUsedUnit);
            return;
        }
    }
    FUnitFactor = Value;
    FModified = true;
}

void TStoreItemUnit::SetUnitFlag(TUnitUseFlags Value)
{
    if (FUnitFlag == Value)
        return;
    FUnitFlag = Value;
    FModified = true;
}

void TStoreItemUnit::SetUnitCost(double Value)
{
    if (FUnitCost == Value)
        return;
    FUnitCost = Value;
    FModified = true;
}

void TStoreItemUnit::CopyFields(const TAbstractBiNames *Src)
{
    TBaseStoreUnit::CopyFields(Src);
    if (auto *s = dynamic_cast<const TStoreItemUnit *>(Src)) {
        // The barcodes come with their row ids and pending changes, and the base class copies the
        // unit's row id. The copy therefore stands for the same stored rows and not for a new
        // unit.
        FBarCode = s->FBarCode;
        FIsNew = s->FIsNew;
        FModified = s->FModified;
    }
}

bool TStoreItemUnit::AddBarcode(const QString &Text)
{
    const QString bc = Text.trimmed();
    if (bc.isEmpty())
        return false;
    TStoreUnits *owner = StoreOwner();
    // With an owner, the barcodes of all its units are searched, and the database too if the list
    // is set to check it. A unit on its own knows only its own barcodes.
    if (owner ? owner->BarcodeExists(bc) : FBarCode.IndexOf(bc) >= 0) {
        if (owner)
            owner->NotifyError(ieDupBarcode);
        return false;
    }
    // Row id 0 makes SaveBarcodes insert it.
    FBarCode.Add(bc, 0);
    FModified = true;
    return true;
}

bool TStoreItemUnit::RemoveBarcode(const QString &Text)
{
    const int i = FBarCode.IndexOf(Text);
    if (i < 0)
        return false;
    FBarCode.Remove(i);
    FModified = true;
    return true;
}

bool TStoreItemUnit::ReplaceBarcode(const QString &Old, const QString &New)
{
    const QString bc = New.trimmed();
    const int i = FBarCode.IndexOf(Old);
    // Blank text, an unchanged barcode and an old one not found all return false without an error
    // message.
    if (bc.isEmpty() || bc == Old || i < 0)
        return false;
    if (FBarCode.IndexOf(bc) >= 0) {
        if (StoreOwner())
            StoreOwner()->NotifyError(ieDupBarcode);
        return false;
    }
    // The entry keeps its row id, so a stored barcode is updated in place and keeps its position
    // in the list.
    FBarCode.Replace(i, bc);
    FModified = true;
    return true;
}

void TStoreItemUnit::SetBarCode(const QString &Text)
{
    // Edits the barcode of a unit that has one at most. With two or more it does nothing, since
    // one text could not say which of them is meant.
    if (FBarCode.Count() >= 2)
        return;
    const QString bc = Text.trimmed();
    if (bc.isEmpty()) {
        // Blank text removes the single barcode, if there is one.
        if (FBarCode.Count() == 1) {
            FBarCode.Remove(0);
            FModified = true;
        }
        return;
    }
    if (FBarCode.Count() == 1)
        ReplaceBarcode(FBarCode.At(0).Text, bc);
    else
        AddBarcode(bc);
}

void TStoreItemUnit::FillBarcodeList(QStringList &Strings) const
{
    Strings.clear();
    for (const TUnitBarcodes::TEntry &e : FBarCode.FItems)
        Strings << e.Text;
}

QString TStoreItemUnit::GetGTIN() const
{
    // Looks at the first barcode only. The failure value is a text and not an empty string, so
    // callers must compare with it.
    if (FBarCode.Count() == 0 || FBarCode.At(0).Text.size() < 13)
        return QStringLiteral("Invalid GTIN");
    const QString bc = FBarCode.At(0).Text;
    // 13 characters get a leading zero to make 14: "1234567890123" becomes "01234567890123".
    // Longer text is returned as it is.
    return bc.size() == 13 ? QLatin1Char('0') + bc : bc;
}

void TStoreItemUnit::SetGTIN(const QString &Text)
{
    if (Text.size() < 13)
        return;
    const QString gtin = Text.size() == 13 ? QLatin1Char('0') + Text : Text;
    // Several barcodes are all removed, the stored ones being noted for deletion, and a single new
    // one takes their place below.
    if (FBarCode.Count() >= 2)
        while (FBarCode.Count() > 0)
            FBarCode.Remove(0);
    if (FBarCode.Count() == 1) {
        // A single barcode is changed in place and keeps its row; an equal one is left alone.
        if (FBarCode.At(0).Text != gtin)
            FBarCode.Replace(0, gtin);
    } else {
        FBarCode.Add(gtin, 0);
    }
    FModified = true;
}

bool TStoreItemUnit::DecodeMedicineQR(const QString &Code, QString &SerialNo, double &Expiry)
{
    TPharmacyQrExtractor qr;
    // If the code is refused, the barcodes and both output values stay as they were.
    if (!qr.SetQR(Code))
        return false;
    SetGTIN(qr.GTIN());
    // Serial number and expiry go back to the caller and are not kept in the unit.
    SerialNo = qr.SerialNo();
    Expiry = qr.Expiry();
    return true;
}

// ---- TStoreUnits -------------------------------------------------------------------

TStoreUnits::TStoreUnits()
{
    // A list holds one unit from the start. Within a constructor the call to CreateItem runs this
    // class's version, even if a derived class overrides it.
    AddUnit();
}

TStoreUnits::~TStoreUnits() = default;

std::unique_ptr<TBaseStoreUnit> TStoreUnits::CreateItem()
{
    auto u = std::make_unique<TStoreItemUnit>();
    // The owner gives the unit its item id, the duplicate check over the whole list and the way to
    // report errors.
    u->SetOwner(this);
    return u;
}

TStoreItemUnit *TStoreUnits::ItemOfFlag(TUnitUseFlag Flag)
{
    // The cast is not checked: it holds because CreateItem makes TStoreItemUnit objects, and an
    // override has to keep to that.
    return static_cast<TStoreItemUnit *>(UnitOfFlag(Flag));
}

void TStoreUnits::NotifyError(int Code)
{
    if (FNotifyError)
        FNotifyError(Code);
}

TStoreItemUnit *TStoreUnits::AddUnit()
{
    std::unique_ptr<TBaseStoreUnit> u = CreateItem();
    // The pointer is taken before release() gives the unit to the list.
    auto *unit = static_cast<TStoreItemUnit *>(u.get());
    Add(u.release());
    // Set after adding, so that Count() includes the unit and numbers run from 1 in list order.
    unit->SetUnitNo(quint8(Count()));
    unit->SetModified(true);
    return unit;
}

void TStoreUnits::DoNew()
{
    Clear();
    FDeleted.clear();
    FInsertedNow.clear();
    // Clear has removed the units, so a pointer to the last checked one must not be kept.
    FLastChecked = nullptr;
    TStoreItemUnit *u = AddUnit();
    u->SetId(1);
    // The single unit serves every use, so Validate finds it as both the sale and the purchase
    // unit.
    u->SetUnitFlag(FullUnitFlag);
    // The unit a new item starts with is written with it, but is no change of its own.
    u->SetModified(false);
}

void TStoreUnits::RemoveUnit(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    auto *u = static_cast<TStoreItemUnit *>(FItems.takeAt(Index));
    // The unit may be deleted just below, and the pointer would then lead nowhere.
    if (FLastChecked == u)
        FLastChecked = nullptr;
    // A stored unit is kept aside until its row has been deleted by a committed save. One that was
    // not stored has no row and is freed at once.
    if (u->DbId() > 0)
        FDeleted.emplace_back(u);
    else
        delete u;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->UnitNo() != i + 1) {
            // Closes the gap: of units 1, 2 and 3, removing the second makes 3 into 2 and marks it
            // for saving.
            Items(i)->SetUnitNo(quint8(i + 1));
            Items(i)->SetModified(true);
        }
}

void TStoreUnits::ApplyFlag(int Index, TUnitUseFlag Flag)
{
    if (Index < 0 || Index >= Count())
        return;
    const quint8 bit = UnitFlagBit(Flag);
    // The flag is taken from all units before the chosen one gets it, so exactly one carries it
    // afterwards. Other flags stay as they are.
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetUnitFlag(TUnitUseFlags(Items(i)->UnitFlag() & ~bit));
    Items(Index)->SetUnitFlag(TUnitUseFlags(Items(Index)->UnitFlag() | bit));
}

bool TStoreUnits::Validate(int &ErrorCode)
{
    TStoreItemUnit *S = ItemOfFlag(ufSale);
    TStoreItemUnit *P = ItemOfFlag(ufPurch);
    // A unit list without a purchase or a sale unit (the unit carrying it was removed)
    // cannot be completed: it is reported like a missing price.
    if (!P || P->PPrice() == Money()) {
        // Points to the unit at fault so that the caller can show it, or is null when no unit has
        // the flag.
        FLastChecked = P;
        ErrorCode = ieNoPurchPrice;
        return false;
    }
    if (!S || S->Prices(0) == Money()) {
        FLastChecked = S;
        ErrorCode = ieNoSalePrice;
        return false;
    }
    // A unit's price is its factor times the price per base unit, worked out on the amounts
    // and rounded once (a box of 4 at 1.015 makes a piece of 0.25375, which is 0.2538).
    auto perFactor = [](Money Price, int From, int To) {
        // The product is formed in 128 bits before dividing, so a large price times a large factor
        // does not overflow. A source factor of 0 or less gives a blank price instead of a
        // division by zero.
        return From > 0 ? Money::fromRaw(divRoundHalfEven128(__int128(Price.raw()) * To, From)) : Money();
    };
    for (int i = 0; i < Count(); ++i) {
        TStoreItemUnit *u = Items(i);
        if (u == P)
            continue;
        // Only blank prices are filled: a purchase price of 24 for factor 12 gives a unit of
        // factor 1 the price 2. The purchase unit itself is skipped.
        if (u->PPrice() == Money())
            u->SetPPrice(perFactor(P->PPrice(), P->UnitFactor(), u->UnitFactor()));
        // Follows the purchase price step, because the cost starts from the price just filled in.
        if (u->UnitCost() == 0)
            u->SetUnitCost(u->PPrice().toDouble());
    }
    // Prices 2 to 5 left blank stay blank: a sale on such a list charges the sale price
    // (SalePriceOfList), and a blank lowest list sets no floor under it (LowestPriceOfList).
    // Filled with the sale price, every discount down to them was refused.
    for (int l = 0; l < 5; ++l)
        for (int i = 0; i < Count(); ++i) {
            TStoreItemUnit *u = Items(i);
            // If the sale unit has no price in this list, the computed amount is zero too, and
            // SetPrices leaves an equal value unmarked.
            if (u != S && u->Prices(l) == Money())
                u->SetPrices(l, perFactor(S->Prices(l), S->UnitFactor(), u->UnitFactor()));
        }
    return true;
}

bool TStoreUnits::BarcodeExists(const QString &Barcode)
{
    // The loaded units come first, as they include barcodes that have not been saved yet.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Barcodes().IndexOf(Barcode) >= 0)
            return true;
    if (!FCheckDbForBarcode)
        return false;
    TDbObject db(StoresDbEngine());
    return db.GetValue(QStringLiteral("SELECT COUNT(*) FROM stor_items_barcode WHERE BarCode='%1'")
                           .arg(EscapeSqlText(Barcode)))
               .toInt()
           > 0;
}

bool TStoreUnits::GetEdited()
{
    // Tells whether something was changed by hand. Unlike GetModified, it leaves out a unit that
    // is merely unsaved, such as the one DoNew starts with.
    if (!FDeleted.empty())
        return true;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Modified() || Items(i)->Barcodes().Changed())
            return true;
    return false;
}

bool TStoreUnits::GetModified()
{
    if (!FDeleted.empty())
        return true;
    // A unit without a row id has to be written even if nothing in it was changed.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Modified() || Items(i)->DbId() == 0 || Items(i)->Barcodes().Changed())
            return true;
    return false;
}

bool TStoreUnits::DoSave(TDbObject &Db)
{
    // An empty list is skipped, as IdList would then give an IN clause without members.
    if (!FDeleted.empty()) {
        std::vector<quint32> ids;
        for (const auto &u : FDeleted)
            ids.push_back(u->DbId());
        if (Db.ExecuteSimpleQuery(QStringLiteral("DELETE FROM stor_it_units WHERE Idx IN (%1)").arg(IdList(ids))) < 0)
            return false;
    }
    // Names, formats and values below are matched by position, eleven of each; a new column must
    // be added at the same place in the three of them. The cost is read but not written here.
    const QString flds = QStringLiteral("ItemId, UnitId, UnitNo, UnitFactor, UnitFlag, Price1, Price2, Price3, Price4, "
                                        "Price5, PPrice ");
    const QString fmts = QStringLiteral("0,0,0,0,0,0,0,0,0,0,0");
    for (int i = 0; i < Count(); ++i) {
        TStoreItemUnit *u = Items(i);
        const TConstArray vals{GetItemId(), unsigned(u->UnitId()), unsigned(u->UnitNo()), u->UnitFactor(),
                               unsigned(u->UnitFlag()), u->Prices(0), u->Prices(1), u->Prices(2), u->Prices(3),
                               u->Prices(4), u->PPrice()};
        if (u->DbId() == 0) {
            // A row without a unit is not stored; it stays in the list with no row id.
            if (u->UnitId() == 0)
                continue;
            if (Db.ExecuteSimpleQuery(MakeInsertSql(QStringLiteral("stor_it_units"), flds, fmts, vals)) < 0)
                return false;
            const qint64 id = Db.LastInsertId();
            if (id <= 0)
                return false;
            u->SetDbId(quint32(id));
            // Noted so that AfterSave can take the id back if the save is rolled back.
            FInsertedNow.push_back(u);
        } else if (u->Modified()) {
            if (Db.ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("stor_it_units"), flds, fmts,
                                                    QStringLiteral("Idx=%1").arg(u->DbId()), vals))
                < 0)
                return false;
            // Barcode rows hold the unit id as well, and LoadBarcodes finds the unit by it.
            // Without this update a changed unit would lose its barcodes on the next load.
            if (u->Barcodes().Count() > 0
                && Db.ExecuteSimpleQuery(QStringLiteral("UPDATE stor_items_barcode SET UnitId = %1 WHERE UnitIdx = %2")
                                             .arg(QString::number(u->UnitId()), QString::number(u->DbId())))
                       < 0)
                return false;
        }
    }
    return true;
}

bool TStoreUnits::SaveBarcodes(TDbObject &Db)
{
    // Removed ones go first: a barcode moved to another unit of the item meets no unique
    // key of its old row.
    for (int i = 0; i < Count(); ++i) {
        const TUnitBarcodes &bc = Items(i)->Barcodes();
        if (bc.Changed() && !bc.FLstDeleted.empty()
            && Db.ExecuteSimpleQuery(
                   QStringLiteral("DELETE FROM stor_items_barcode WHERE Idx IN (%1)").arg(IdList(bc.FLstDeleted)))
                   < 0)
            return false;
    }
    for (int i = 0; i < Count(); ++i) {
        TStoreItemUnit *u = Items(i);
        TUnitBarcodes &bc = u->Barcodes();
        if (!bc.Changed())
            continue;
        for (size_t k = 0; k < bc.FItems.size(); ++k) {
            TUnitBarcodes::TEntry &e = bc.FItems[k];
            if (e.Idx > 0) {
                // Stored barcodes whose text was not changed need no statement.
                if (std::find(bc.FLstModified.begin(), bc.FLstModified.end(), e.Idx) == bc.FLstModified.end())
                    continue;
                if (Db.ExecuteSimpleQuery(QStringLiteral("UPDATE stor_items_barcode SET Barcode='%1' WHERE Idx=%2;")
                                              .arg(EscapeSqlText(e.Text), QString::number(e.Idx)))
                    < 0)
                    return false;
            } else {
                const QString sql = MakeInsertSql(QStringLiteral("stor_items_barcode"),
                                                  QStringLiteral("Idx, ItemId, UnitId, UnitIdx, Barcode"),
                                                  QStringLiteral("0,0,0,0,1"),
                                                  TConstArray{0, GetItemId(), unsigned(u->UnitId()), u->DbId(), e.Text});
                if (Db.ExecuteSimpleQuery(sql) < 0)
                    return false;
                const qint64 id = Db.LastInsertId();
                if (id <= 0)
                    return false;
                e.Idx = quint32(id);
                // Positions in the list are noted, so no barcode may be removed between this and
                // AfterSave, or the wrong entry would be reset after a rollback.
                bc.FInsertedNow.push_back(int(k));
            }
        }
    }
    return true;
}

bool TStoreUnits::Save(TDbObject &Db)
{
    // Nothing to write counts as success.
    if (!GetModified())
        return true;
    // The removed units stay listed until the save is known to be committed: a rolled
    // back save must delete them again.
    return DoSave(Db) && SaveBarcodes(Db);
}

void TStoreUnits::AfterSave(bool Success)
{
    if (Success) {
        for (int i = 0; i < Count(); ++i) {
            Items(i)->SetModified(false);
            Items(i)->SetIsNew(false);
            // The ids given during the save become final here, since the notes needed to undo them
            // are cleared too.
            Items(i)->Barcodes().ResetCounts();
        }
        FDeleted.clear();
    } else {
        // Rows written by the rolled-back save do not exist: forget their ids so that
        // the next save inserts them again.
        for (TStoreItemUnit *u : FInsertedNow) {
            // The change mark is set as well, and the units and barcodes noted for deletion are
            // kept, so the next save repeats the whole work.
            u->SetDbId(0);
            u->SetModified(true);
        }
        for (int i = 0; i < Count(); ++i) {
            // Barcodes inserted by the failed save go back to id 0. The counters still show them
            // as new, so they are inserted again.
            TUnitBarcodes &bc = Items(i)->Barcodes();
            for (int k : bc.FInsertedNow)
                if (k < bc.Count())
                    bc.FItems[size_t(k)].Idx = 0;
            bc.FInsertedNow.clear();
        }
    }
    // These pointers serve one save only; kept longer, they could outlive their units.
    FInsertedNow.clear();
}

bool TStoreUnits::LoadBarcodes()
{
    TDbObject db(StoresDbEngine());
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(
        QStringLiteral("SELECT Idx, UnitId, BarCode FROM stor_items_barcode WHERE (ItemId = %1) ORDER BY UnitId, Idx")
            .arg(GetItemId()));
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            break;
        // A barcode row whose unit is not among the loaded ones is skipped. Within a unit the
        // lowest row id comes first, and that is the barcode GetGTIN uses.
        auto *u = static_cast<TStoreItemUnit *>(UnitById(TBiRecord::CellId(rs.get(), 1)));
        if (u)
            u->Barcodes().Add(TBiRecord::CellText(rs.get(), 2), TBiRecord::CellId(rs.get(), 0));
    }
    return true;
}

int TStoreUnits::Load()
{
    // Pending deletions and remembered units belong to the old content, which is dropped by the
    // load below. Unsaved changes are lost.
    FDeleted.clear();
    FInsertedNow.clear();
    FLastChecked = nullptr;
    const int n = TBaseLisStoreUnit::Load();
    // Barcodes are attached to units, so the units must be there first.
    if (n > 0)
        LoadBarcodes();
    for (int i = 0; i < Count(); ++i) {
        Items(i)->SetModified(false);
        Items(i)->SetIsNew(false);
        Items(i)->Barcodes().ResetCounts();
    }
    return n;
}

// ---- TItemUnits --------------------------------------------------------------------

quint32 TItemUnits::GetItemId() const
{
    return FOwnerItem ? FOwnerItem->ItemId() : 0;
}

void TItemUnits::NatureChange()
{
    // Only an item that is not a true item is cut down to one unit.
    if (!FOwnerItem || FOwnerItem->IsTrueItem())
        return;
    // Units are taken from the end, so the first one stays and no other needs a new number. Stored
    // ones are noted for deletion on the next save.
    while (Count() > 1)
        RemoveUnit(Count() - 1);
    // A note carries no prices: the purchase price and all five sale prices are blanked on its
    // remaining unit.
    if (FOwnerItem->IsNote() && Count() > 0) {
        TStoreItemUnit *u = Items(0);
        u->SetPPrice(Money());
        for (int i = 0; i < 5; ++i)
            u->SetPrices(i, Money());
    }
}

std::unique_ptr<TItemBarcodeData> NewItemBarcodeData()
{
    return std::make_unique<TItemBarcodeData>();
}

void FreeItemBarcodeData(std::unique_ptr<TItemBarcodeData> &Data)
{
    // Leaves the caller's pointer null, so a second call does nothing.
    Data.reset();
}
