/*
 * Keeps the components of a compound item and its per-store locations and reorder levels, reading
 * them from the stores database and writing them back with the item. A changed component notifies
 * its list, which sums the component costs and puts the total on the compound item's purchase
 * unit. The two store lists share one load and save path and differ in SQL, entry type and setter.
 * Save leaves the changed flags standing; AfterSave must follow with the outcome, to clear them or
 * keep them for a retry.
 */
#include "stores/ItemComponents.h"

#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/ItemUnits.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreConsts.h"
#include "stores/StoreItem.h"

// ---- TItemComp ---------------------------------------------------------------------

TItemComp::TItemComp() = default;
TItemComp::~TItemComp() = default;

// Columns 4 to 6 follow the order of CreateLoadRecSet. The fields are set directly, not through
// the setters, so filling the list does not reprice the compound item.
void TItemComp::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TBiRecord::LoadFromRecordSet(Rs);
    FUnitId = quint8(CellId(Rs, 4));
    bool ok = false;
    FUnitQty = Money::fromString(CellText(Rs, 5).trimmed(), &ok);
    if (!ok)
        FUnitQty = Money();
    FQty = CellText(Rs, 6).toInt();
    FModified = false;
}

// Built on first use and then kept, so repeated cost sums do not load the units again. An id of 0
// skips the read.
TItemCompUnits *TItemComp::Units()
{
    if (!FUnits) {
        FUnits = std::make_unique<TItemCompUnits>(Id());
        FUnits->FCheckDbForBarcode = false;
        if (Id() > 0)
            FUnits->Load();
    }
    return FUnits.get();
}

// Every check and the units' load come before the first member is changed, so a blank, unknown or
// unsuitable code returns false and leaves the component as it was.
bool TItemComp::SetItemCode(const QString &Code)
{
    const QString code = Code.trimmed();
    if (code.isEmpty())
        return false;
    TDbObject db(StoresDbEngine());
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(
        QStringLiteral("SELECT i.ItemId, ItemCode, ItemNameA, ItemNameL, Nature FROM stor_items AS i WHERE (i.ItemCode = '%1')")
            .arg(EscapeSqlText(code)));
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return false;
    if (IsNatureNoneReal(CellText(rs.get(), 4).toInt()))
        return false;
    const quint32 id = CellId(rs.get(), 0);
    auto units = std::make_unique<TItemCompUnits>(id);
    units->FCheckDbForBarcode = false;
    units->Load();
    SetId(id);
    SetCode(code);
    SetAL(loArabic, CellText(rs.get(), 2));
    SetAL(loLatin, CellText(rs.get(), 3));
    FQty = 1;
    // Scale raw steps make one whole, so the component starts as 1 of its unit.
    FUnitQty = Money::fromRaw(Money::Scale);
    TStoreItemUnit *sale = units->ItemOfFlag(ufSale);
    // The sale unit is preferred, then the first unit; id 1 stands in when the item has no units.
    FUnitId = sale ? sale->UnitId() : (units->Count() > 0 ? units->Items(0)->UnitId() : 1);
    FUnits = std::move(units);
    SetModified(true);
    return true;
}

void TItemComp::SetUnitId(quint8 V)
{
    if (V == FUnitId)
        return;
    FUnitId = V;
    SetModified(true);
}

void TItemComp::SetUnitQty(Money V)
{
    if (V == FUnitQty)
        return;
    FUnitQty = V;
    SetModified(true);
}

// Raising the flag also reprices the compound item through the owner list; clearing it, or having
// no owner list, touches the flag alone.
void TItemComp::SetModified(bool V)
{
    FModified = V;
    if (V && FOwnerList)
        FOwnerList->ChildModified();
}

// An item with a single unit uses it whatever FUnitId holds. Otherwise an id of 0 is first
// replaced by that of the compound item's purchase unit, without marking the component modified.
// Callers must expect null.
TStoreItemUnit *TItemComp::GetItemUnit()
{
    TItemCompUnits *u = Units();
    if (u->Count() == 1)
        return u->Items(0);
    if (FUnitId == 0 && FOwnerList && FOwnerList->Owner()) {
        TStoreItemUnit *p = FOwnerList->Owner()->Units()->ItemOfFlag(ufPurch);
        if (p)
            FUnitId = p->UnitId();
    }
    return static_cast<TStoreItemUnit *>(u->UnitById(FUnitId));
}

// Quantity times the unit's cost: 2.5 of a unit costing 4 gives 10. A component whose unit is not
// found costs zero.
Money TItemComp::GetUnitCost()
{
    TStoreItemUnit *u = GetItemUnit();
    if (!u)
        return Money();
    // The cost may be an average of many digits: it is taken as it reads, not at a price's digits.
    return prices::MulCost(FUnitQty, u->GoodCost());
}

// ---- TItemCompList -----------------------------------------------------------------

std::unique_ptr<TBiRecord> TItemCompList::CreateChild() const
{
    auto c = std::make_unique<TItemComp>();
    c->SetOwnerList(const_cast<TItemCompList *>(this));
    return c;
}

std::unique_ptr<TAbstractRecordSet> TItemCompList::CreateLoadRecSet()
{
    TDbObject db(StoresDbEngine());
    return db.CreateRecordSet(
        QStringLiteral("SELECT CompId, ItemCode, ItemNameA, ItemNameL, UnitId, UnitQty, Qty FROM stor_it_comp INNER JOIN "
                       "stor_items ON stor_it_comp.CompId=stor_items.ItemId WHERE (stor_it_comp.ItemId=%1) "
                       "ORDER BY stor_it_comp.Idx")
            .arg(FOwnerId));
}

bool TItemCompList::Load(quint32 ItemId)
{
    // Must be set before the base load, since CreateLoadRecSet puts FOwnerId in its query.
    FOwnerId = ItemId == 0 && FOwner ? FOwner->ItemId() : ItemId;
    TBiRecordList::Load();
    for (int i = 0; i < Count(); ++i)
        Items(i)->ResetModified();
    FModified = false;
    return Count() > 0;
}

TItemComp *TItemCompList::AddItem(const QString &Code)
{
    auto c = std::make_unique<TItemComp>();
    if (!c->SetItemCode(Code))
        return nullptr;
    c->SetOwnerList(this);
    TItemComp *p = c.get();
    Add(c.release());
    // SetItemCode raised the flag before the owner list was known, so it is raised again now that
    // the component is in the list and counts in the cost.
    p->SetModified(true);
    return p;
}

void TItemCompList::RemoveItem(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    delete FItems.takeAt(Index);
    ChildModified();
}

Money TItemCompList::GetUnitCost()
{
    Money sum;
    for (int i = 0; i < Count(); ++i)
        sum += Items(i)->GetUnitCost();
    return sum;
}

void TItemCompList::ChildModified()
{
    FModified = true;
    if (!FOwner)
        return;
    // Components costing 3 and 4.5 put 7.5 on the purchase unit. A total of zero, as when the last
    // component is removed, leaves the price already there.
    const Money cost = GetUnitCost();
    if (cost > Money())
        if (TStoreItemUnit *p = FOwner->Units()->ItemOfFlag(ufPurch))
            p->SetPPrice(cost);
}

void TItemCompList::ClearData()
{
    Clear();
    FModified = false;
}

// Replaces the stored rows as a whole: the old ones are deleted, then the components are inserted
// in list order. It belongs inside the caller's transaction, because a failure part-way leaves the
// delete done.
bool TItemCompList::Save(TDbObject &Db)
{
    if (!FModified)
        return true;
    // Read from the owner now, since FOwnerId dates from the last load and a new item may have got
    // its id since.
    const quint32 owner = FOwner ? FOwner->ItemId() : FOwnerId;
    if (Db.ExecuteSimpleQuery(MakeDeleteSql(QStringLiteral("stor_it_comp"), QStringLiteral("ItemId=%1").arg(owner))) < 0)
        return false;
    int saved = 0;
    for (int i = 0; i < Count(); ++i) {
        TItemComp *c = Items(i);
        // A component without an item is not written, which leaves saved below Count and makes the
        // save report failure.
        if (c->ItemId() == 0)
            continue;
        // One statement per call: the rows are built from values.
        if (Db.ExecuteSimpleQuery(
                MakeInsertSql(QStringLiteral("stor_it_comp"), QStringLiteral("ItemId,CompId,UnitId,UnitQty,Qty"),
                              QStringLiteral("0,0,0,0,0"),
                              TConstArray{owner, c->ItemId(), unsigned(c->UnitId()), c->UnitQty(), c->Qty()}))
            != 1)
            return false;
        ++saved;
    }
    return saved == Count();
}

void TItemCompList::AfterSave(bool Success)
{
    if (!Success)
        return; // stays modified: the next save writes the list again
    for (int i = 0; i < Count(); ++i)
        Items(i)->ResetModified();
    FModified = false;
}

// ---- Locations and reorder levels --------------------------------------------------

TBiRecord *TItemStoreData::Store() const
{
    TCacheListStores *s = StoresList();
    return s ? s->ItemById(quint32(FStoreId)) : nullptr;
}

void TItemLocation::LoadFromRecordSet(TAbstractRecordSet *Rs, int Col)
{
    FLocation = TBiRecord::CellText(Rs, Col);
}

void TItemReorder::LoadFromRecordSet(TAbstractRecordSet *Rs, int Col)
{
    FReorder = TBiRecord::CellText(Rs, Col).toInt();
}

// Gives a new item one entry per cached store, each with row id 0, so nothing is written until one
// gets a value.
void TItemStoreDataList::DoNew()
{
    Clear();
    FQueuedNow.clear();
    TCacheListStores *stores = StoresList();
    for (int i = 0; stores && i < stores->Count(); ++i)
        FItems.push_back(CreateEntry(0, int(stores->GetItems(i)->Id())));
}

bool TItemStoreDataList::Load()
{
    Clear();
    FQueuedNow.clear();
    QString sql;
    GetLoadSql(FOwner ? FOwner->ItemId() : 0, sql);
    TDbObject db(StoresDbEngine());
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(sql);
    return rs && LoadRows(rs.get(), 1, 0, 2);
}

// The left joins yield a row for every store; row id 0 marks a store with no row in the value
// table, whose entry is inserted once it gets a value.
bool TItemStoreDataList::LoadRows(TAbstractRecordSet *Rs, int StoreCol, int IdCol, int ValueCol)
{
    Clear();
    FQueuedNow.clear();
    for (qint64 r = 0; r < Rs->RowCount(); ++r) {
        if (!Rs->MoveTo(r))
            break;
        std::unique_ptr<TItemStoreData> e =
            CreateEntry(TBiRecord::CellId(Rs, IdCol), int(TBiRecord::CellText(Rs, StoreCol).toInt()));
        e->LoadFromRecordSet(Rs, ValueCol);
        e->FIsNew = e->FDbId == 0;
        FItems.push_back(std::move(e));
    }
    return Count() > 0;
}

bool TItemStoreDataList::LoadBoth(TItemLocations &Locations, TItemReorders &Reorders, quint32 ItemId)
{
    // Each table holds one row per item and store at most, so the joins give one row a store.
    const QString sql =
        QStringLiteral("SELECT s.StoreId, IFNULL(l.Idx, 0), IFNULL(l.Location, ''), IFNULL(r.Idx, 0), "
                       "IFNULL(r.Reorder, 0) FROM stor_stores AS s LEFT JOIN stor_it_locations AS l ON "
                       "(s.StoreId = l.StoreId) AND (l.ItemId=%1) LEFT JOIN stor_items_reorders AS r ON "
                       "(s.StoreId = r.StoreId) AND (r.ItemId=%1) WHERE (s.StoreId>0) ORDER BY s.StoreCode")
            .arg(ItemId);
    TDbObject db(StoresDbEngine());
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(sql);
    if (!rs)
        return false;
    // Both results are taken before they are combined, so the second list is filled whatever the
    // first returns. Sharing the rows gives both lists the same store order.
    const bool locations = Locations.LoadRows(rs.get(), 0, 1, 2);
    const bool reorders = Reorders.LoadRows(rs.get(), 0, 3, 4);
    return locations && reorders;
}

int TItemStoreDataList::IndexOfStore(int StoreId) const
{
    for (int i = 0; i < Count(); ++i)
        if (Entry(i)->FStoreId == StoreId)
            return i;
    return -1;
}

// An entry without a row needs no delete. Otherwise rows 12 and 15 build up as "12,15," and the
// entry drops its id, so a value given later is inserted as a new row.
void TItemStoreDataList::QueueDelete(TItemStoreData *E)
{
    if (E->FDbId == 0)
        return;
    FDelIds += QString::number(E->FDbId) + QLatin1Char(',');
    FQueuedNow.emplace_back(E, E->FDbId);
    E->FDbId = 0;
    E->FModified = false;
    FModified = true;
}

bool TItemStoreDataList::Save(TDbObject &Db)
{
    return FModified ? DoSave(Db) : true;
}

// Deletes go first so that a store whose value was removed and given again does not end up with
// two rows. The queued ids are cleared only in AfterSave, as a rollback brings the deleted rows
// back.
bool TItemStoreDataList::DoSave(TDbObject &Db)
{
    if (!FDelIds.isEmpty()) {
        QString ids = FDelIds;
        ids.chop(1);
        if (Db.ExecuteSimpleQuery(MakeDeleteSql(GetTableName(), QStringLiteral("( Idx IN (%1) )").arg(ids))) < 0)
            return false;
    }
    for (int i = 0; i < Count(); ++i) {
        QString sql;
        GetUpdateSql(i, sql);
        if (sql.isEmpty())
            continue;
        TItemStoreData *e = Entry(i);
        // Noted before the id changes: GetUpdateSql inserts only when the row id is 0, and
        // LastInsertId must be asked right after that insert.
        const bool insert = e->FDbId == 0;
        if (Db.ExecuteSimpleQuery(sql) < 0)
            return false;
        if (insert) {
            const qint64 id = Db.LastInsertId();
            if (id <= 0)
                return false;
            e->FDbId = quint32(id);
            e->FInsertedNow = quint32(id);
        }
    }
    return true;
}

// After a failure the list flag, the queued ids and the flags of updated entries are still set, so
// the next save repeats them; entries inserted in this run give up the id they got.
void TItemStoreDataList::AfterSave(bool Success)
{
    for (auto &e : FItems) {
        if (Success) {
            e->FIsNew = e->FDbId == 0;
            e->FModified = false;
        } else if (e->FInsertedNow) {
            // The row went with the rolled-back transaction: insert it again next time.
            e->FDbId = 0;
            e->FModified = true;
        }
        e->FInsertedNow = 0;
    }
    if (Success) {
        FDelIds.clear();
        FQueuedNow.clear();
        FModified = false;
    }
}

void TItemLocations::GetLoadSql(quint32 ItemId, QString &Sql) const
{
    Sql = QStringLiteral("SELECT IFNULL(sr.Idx, 0) AS Idx, s.StoreId, IFNULL(sr.Location, '') FROM stor_stores AS s "
                         "LEFT JOIN stor_it_locations AS sr  ON (s.StoreId = sr.StoreId) AND (sr.ItemId=%1) WHERE "
                         "(s.StoreId>0) ORDER BY s.StoreCode")
              .arg(ItemId);
}

// Sql stays empty when there is neither row nor text, or when a row's entry is unchanged. A text
// without a row is inserted with Idx 0, and DoSave reads the real id back.
void TItemLocations::GetUpdateSql(int Index, QString &Sql) const
{
    Sql.clear();
    auto *e = static_cast<TItemLocation *>(Entry(Index));
    const quint32 item = FOwner ? FOwner->ItemId() : 0;
    const QString flds = QStringLiteral("Idx, ItemId, StoreId, Location");
    const QString fmts = QStringLiteral("0,0,0,1");
    if (e->FDbId == 0 && !e->FLocation.isEmpty())
        Sql = MakeInsertSql(GetTableName(), flds, fmts, TConstArray{0, item, e->FStoreId, e->FLocation});
    else if (e->FDbId > 0 && e->FModified)
        Sql = MakeUpdateSql(GetTableName(), flds, fmts, QStringLiteral("Idx=%1").arg(e->FDbId),
                            TConstArray{e->FDbId, item, e->FStoreId, e->FLocation});
}

// An empty text means the store has no location, so its row is queued for deletion instead of
// being saved blank.
void TItemLocations::SetStoreLocation(int Index, const QString &Text)
{
    if (Index < 0 || Index >= Count())
        return;
    auto *e = static_cast<TItemLocation *>(Entry(Index));
    if (Text.isEmpty()) {
        if (e->FLocation.isEmpty() && e->FDbId == 0)
            return;
        e->FLocation.clear();
        QueueDelete(e);
        FModified = true;
        return;
    }
    if (Text == e->FLocation)
        return;
    e->FLocation = Text;
    e->FModified = true;
    FModified = true;
}

void TItemReorders::GetLoadSql(quint32 ItemId, QString &Sql) const
{
    Sql = QStringLiteral("SELECT IFNULL(sr.Idx, 0) AS Idx, s.StoreId, IFNULL(sr.Reorder, 0) FROM stor_stores AS s "
                         "LEFT JOIN stor_items_reorders AS sr  ON (s.StoreId = sr.StoreId) AND (sr.ItemId=%1) WHERE "
                         "(s.StoreId>0) ORDER BY s.StoreCode")
              .arg(ItemId);
}

void TItemReorders::GetUpdateSql(int Index, QString &Sql) const
{
    Sql.clear();
    auto *e = static_cast<TItemReorder *>(Entry(Index));
    const quint32 item = FOwner ? FOwner->ItemId() : 0;
    const QString flds = QStringLiteral("Idx, ItemId, StoreId, Reorder");
    const QString fmts = QStringLiteral("0,0,0,0");
    if (e->FDbId == 0 && e->FReorder > 0)
        Sql = MakeInsertSql(GetTableName(), flds, fmts, TConstArray{0, item, e->FStoreId, e->FReorder});
    else if (e->FDbId > 0 && e->FModified)
        Sql = MakeUpdateSql(GetTableName(), flds, fmts, QStringLiteral("Idx=%1").arg(e->FDbId),
                            TConstArray{e->FDbId, item, e->FStoreId, e->FReorder});
}

void TItemReorders::SetStoreQty(int Index, int Level)
{
    if (Index < 0 || Index >= Count())
        return;
    auto *e = static_cast<TItemReorder *>(Entry(Index));
    // Level 0 is the same as having no row. For an entry without one, QueueDelete does nothing and
    // a level not yet saved is simply dropped.
    if (Level == 0) {
        e->FReorder = 0;
        QueueDelete(e);
        return;
    }
    if (Level == e->FReorder)
        return;
    e->FReorder = Level;
    e->FModified = true;
    FModified = true;
}
