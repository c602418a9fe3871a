/*
 * Supplies the SELECT statements of the stores' cached lists, registers the lists by class name
 * and gives typed access to five of them. Each statement starts with id, code and two names, and
 * extra columns follow from index 4. The access functions look a list up by its fixed key and have
 * it loaded before handing it out.
 */
#include "stores/StoreCacheLists.h"

#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/StoreConsts.h"

std::unique_ptr<TAbstractRecordSet> TStoresCacheList::CreateLoadRecSet()
{
    return DocListRecSet(GetSql());
}

QString TCacheListStores::GetSql() const
{
    // Rows with an id of 0 or below stay out of the list.
    return QStringLiteral("SELECT StoreId, StoreCode, StoreNameA, StoreNameL, BranchId FROM stor_stores WHERE StoreId > 0");
}

QString TCacheListItmGroups::GetSql() const
{
    return QStringLiteral("SELECT GroupId, GroupCode, GroupNameA, GroupNameL FROM stor_it_groups WHERE Deleted=0");
}

void TCacheCatsItem::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    bool ok = false;
    // Indexes 4 and 5 are Vat and MoreData in TCacheListItmCats::GetSql. A rate that does not
    // parse becomes a default Money instead of failing the load.
    FVatPercent = Money::fromString(CellText(Rs, 4), &ok);
    if (!ok)
        FVatPercent = Money();
    FMoreData = CellText(Rs, 5);
}

void TCacheCatsItem::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    // A source of another type passes on only what the base copies; the rate and the extra data
    // here keep their values.
    if (auto *c = dynamic_cast<const TCacheCatsItem *>(Src)) {
        FVatPercent = c->FVatPercent;
        FMoreData = c->FMoreData;
    }
}

QString TCacheListItmCats::GetSql() const
{
    return QStringLiteral("SELECT ItemCatId, ItemCatCode, ItemCatNameA, ItemCatNameL, Vat, MoreData FROM stor_cats ");
}

std::unique_ptr<TAbstractRecordSet> TCacheListItmCats::CreateLoadRecSet()
{
    if (!FDocHelper)
        return nullptr;
    TDocHelper &db = *FDocHelper;
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(GetSql());
    // Databases made before the column existed gain it here.
    if (!rs && db.ErrorMsg().contains(QLatin1String("MoreData"))) {
        // Tried only when the error text names the column; any other failure returns null
        // unchanged. Existing rows get NULL in the new column.
        db.ExecuteSimpleQuery(QStringLiteral("ALTER TABLE stor_cats ADD COLUMN MoreData text"));
        if (db.ErrorNo() == 0)
            rs = db.CreateRecordSet(GetSql());
    }
    return rs;
}

QString TCacheListUnits::GetSql() const
{
    return QStringLiteral("SELECT UnitId, UnitCode, UnitNameA, UnitNameL FROM stor_units");
}

QString TCacheListProps::GetSql() const
{
    return QStringLiteral("SELECT PropId, PropCode, PropNameA, PropNameL FROM stor_props");
}

QString TCacheListItmCCs::GetSql() const
{
    return QStringLiteral(
        "SELECT CostCenterId, CostCenterCode, CostCenterNameA, CostCenterNameL FROM stor_items_cc ");
}

void RegisterStoreCacheLists()
{
    // The strings are lookup names, separate from the numeric keys used below.
    RegisterCacheList<TCacheListProps>(QStringLiteral("TCacheListProps"));
    RegisterCacheList<TCacheListStores>(QStringLiteral("TCacheListStores"));
    RegisterCacheList<TCacheListUnits>(QStringLiteral("TCacheListUnits"));
    RegisterCacheList<TCacheListItmCats>(QStringLiteral("TCacheListItmCats"));
    RegisterCacheList<TCacheListItmGroups>(QStringLiteral("TCacheListItmGroups"));
    RegisterCacheList<TCacheListStoreGridNames>(QStringLiteral("TCacheListStoreGridNames"));
    RegisterCacheList<TCacheListItmCCs>(QStringLiteral("TCacheListItmCCs"));
}

namespace {
template <class T>
T *ListOf(quint32 Key)
{
    // Gives null when the key is unknown or belongs to a list of another type, so callers have to
    // check before use.
    T *list = dynamic_cast<T *>(CacheManager().GetListByKey(Key));
    if (list)
        list->EnsureLoaded(); // a list asked for while empty loads itself first
    return list;
}
} // namespace

// These keys must match those the cache manager holds. A key of a different list type yields null,
// not a wrongly cast list.
TCacheListStores *StoresList() { return ListOf<TCacheListStores>(201); }
TCacheListItmGroups *ItemGroupsList() { return ListOf<TCacheListItmGroups>(202); }
TCacheListItmCats *ItemCatsList() { return ListOf<TCacheListItmCats>(203); }
TCacheListUnits *UnitsList() { return ListOf<TCacheListUnits>(204); }
TCacheListProps *PropsList() { return ListOf<TCacheListProps>(205); }
