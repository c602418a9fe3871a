#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"
#include "foundation/Money.h"

class TCustomStoreItem;
class TDbObject;
class TItemCompList;
class TItemCompUnits;
class TItemLocations;
class TItemReorders;
class TStoreItemUnit;

// One component of a compound item: which item, in which of its units and how many of
// that unit go into one unit of the compound item.
class TItemComp : public TBiRecord
{
public:
    TItemComp();
    ~TItemComp() override;
    // Id, code, Arabic and Latin name of the component item, unit id, unit quantity, count.
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    // Cost of the component's unit times its quantity, to four decimals.
    virtual Money GetUnitCost();

    // Takes the item of that code when it is a true item; false when none.
    bool SetItemCode(const QString &Code);
    void SetUnitId(quint8 V);
    void SetUnitQty(Money V);
    TStoreItemUnit *GetItemUnit();

    quint32 ItemId() const { return Id(); }
    QString ItemCode() const { return Code(); }
    quint8 UnitId() const { return FUnitId; }
    Money UnitQty() const { return FUnitQty; }
    int Qty() const { return FQty; }
    bool Modified() const { return FModified; }
    void SetModified(bool V);
    void ResetModified() { FModified = false; }
    TItemCompUnits *Units();
    TItemCompList *OwnerList() const { return FOwnerList; }
    void SetOwnerList(TItemCompList *V) { FOwnerList = V; }

private:
    bool FModified = false;
    TItemCompList *FOwnerList = nullptr;
    int FQty = 0;
    Money FUnitQty;
    quint8 FUnitId = 0;
    std::unique_ptr<TItemCompUnits> FUnits;
};

class TItemCompList : public TBiRecordList
{
public:
    explicit TItemCompList(TCustomStoreItem *Owner) : FOwner(Owner) {}
    // Id 0: the owner's id. True when the item has a component.
    bool Load(quint32 ItemId);
    TItemComp *AddItem(const QString &Code);
    void RemoveItem(int Index);
    TItemComp *Items(int Index) { return static_cast<TItemComp *>(MyGetItems(Index)); }
    Money GetUnitCost();
    void ClearData();
    bool Validate() { return true; }
    bool Save(TDbObject &Db);
    void AfterSave(bool Success);
    // A component changed: the compound item's purchase unit is priced at the components' cost.
    void ChildModified();

    bool Modified() const { return FModified; }
    TCustomStoreItem *Owner() const { return FOwner; }
    quint32 OwnerId() const { return FOwnerId; }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override;

private:
    bool FModified = false;
    TCustomStoreItem *FOwner;
    quint32 FOwnerId = 0;
};

// The value of an item in one store (one row per item and store at most).
class TItemStoreData
{
public:
    TItemStoreData(quint32 DbId, int StoreId) : FDbId(DbId), FStoreId(StoreId) {}
    virtual ~TItemStoreData() = default;
    // Takes the entry's value from column Col of the current row.
    virtual void LoadFromRecordSet(TAbstractRecordSet *Rs, int Col) = 0;
    TBiRecord *Store() const;

    bool FIsNew = true;
    quint32 FDbId = 0;
    bool FModified = false;
    int FStoreId = 0;
    quint32 FInsertedNow = 0; // row id given by the running save
};

class TItemLocation : public TItemStoreData
{
public:
    using TItemStoreData::TItemStoreData;
    void LoadFromRecordSet(TAbstractRecordSet *Rs, int Col) override;
    QString FLocation;
};

class TItemReorder : public TItemStoreData
{
public:
    using TItemStoreData::TItemStoreData;
    void LoadFromRecordSet(TAbstractRecordSet *Rs, int Col) override;
    int FReorder = 0;
};

// One entry per store (the cached stores), with the row ids waiting for deletion.
class TItemStoreDataList
{
public:
    explicit TItemStoreDataList(TCustomStoreItem *Owner) : FOwner(Owner) {}
    virtual ~TItemStoreDataList() = default;
    TItemStoreDataList(const TItemStoreDataList &) = delete;
    TItemStoreDataList &operator=(const TItemStoreDataList &) = delete;

    virtual std::unique_ptr<TItemStoreData> CreateEntry(quint32 DbId, int StoreId) const = 0;
    virtual void GetLoadSql(quint32 ItemId, QString &Sql) const = 0;
    // Empty when the entry needs no statement.
    virtual void GetUpdateSql(int Index, QString &Sql) const = 0;
    virtual QString GetTableName() const = 0;

    void DoNew();
    bool Load();
    // Both lists of an item from one read (an item is shown with both).
    static bool LoadBoth(TItemLocations &Locations, TItemReorders &Reorders, quint32 ItemId);
    bool Save(TDbObject &Db);
    void AfterSave(bool Success);
    int Count() const { return int(FItems.size()); }
    TItemStoreData *Entry(int I) const { return FItems[size_t(I)].get(); }
    int IndexOfStore(int StoreId) const;
    bool Modified() const { return FModified; }
    void Clear() { FItems.clear(); FDelIds.clear(); FModified = false; }

protected:
    // The entries from the rows of Rs: the store, the row id and the value in the columns given.
    bool LoadRows(TAbstractRecordSet *Rs, int StoreCol, int IdCol, int ValueCol);
    bool DoSave(TDbObject &Db);
    // Queues the entry's row for deletion; the entry is written anew when it gets a value.
    void QueueDelete(TItemStoreData *E);

    std::vector<std::unique_ptr<TItemStoreData>> FItems;
    bool FModified = false;
    TCustomStoreItem *FOwner;
    QString FDelIds;
    std::vector<std::pair<TItemStoreData *, quint32>> FQueuedNow; // entries and the row each had
};

class TItemLocations : public TItemStoreDataList
{
public:
    using TItemStoreDataList::TItemStoreDataList;
    std::unique_ptr<TItemStoreData> CreateEntry(quint32 DbId, int StoreId) const override
    {
        return std::make_unique<TItemLocation>(DbId, StoreId);
    }
    void GetLoadSql(quint32 ItemId, QString &Sql) const override;
    void GetUpdateSql(int Index, QString &Sql) const override;
    QString GetTableName() const override { return QStringLiteral("stor_it_locations"); }
    void SetStoreLocation(int Index, const QString &Text);
    QString Location(int Index) const { return static_cast<TItemLocation *>(Entry(Index))->FLocation; }
};

class TItemReorders : public TItemStoreDataList
{
public:
    using TItemStoreDataList::TItemStoreDataList;
    std::unique_ptr<TItemStoreData> CreateEntry(quint32 DbId, int StoreId) const override
    {
        return std::make_unique<TItemReorder>(DbId, StoreId);
    }
    void GetLoadSql(quint32 ItemId, QString &Sql) const override;
    void GetUpdateSql(int Index, QString &Sql) const override;
    QString GetTableName() const override { return QStringLiteral("stor_items_reorders"); }
    void SetStoreQty(int Index, int Level);
    int Reorder(int Index) const { return static_cast<TItemReorder *>(Entry(Index))->FReorder; }
};
