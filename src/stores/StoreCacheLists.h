#pragma once

#include "documents/CacheLists.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"

// The small master lists of the stores, each loaded once from its table and shared by
// every caller of the process through the cache manager (keys 201 to 207).

// Base of the stores lists: loads from the statement of GetSql through the document
// helper; a failing statement leaves the list empty.
class TStoresCacheList : public TCacheList
{
public:
    virtual QString GetSql() const = 0;

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
};

// 201: the stores (never the store of id 0 or below), each owned by a branch.
class TCacheListStores : public TCacheListBranchData
{
public:
    quint32 CacheKey() const override { return 201; }
    TUserDataType UserDataType() const override { return udtStores; }
    QString GetSql() const override;
};

// 202: item groups that are not deleted.
class TCacheListItmGroups : public TStoresCacheList
{
public:
    quint32 CacheKey() const override { return 202; }
    TUserDataType UserDataType() const override { return udtItemsGroups; }
    QString GetSql() const override;
};

// A category with its VAT percent and free data.
class TCacheCatsItem : public TCacheListItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheCatsItem>(); }
    Money VatPercent() const { return FVatPercent; }
    QString MoreData() const { return FMoreData; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    Money FVatPercent;
    QString FMoreData;
};

// 203: item categories, reloaded on the categories window's message 1045. A table that
// lacks the MoreData column gains it on the first load.
class TCacheListItmCats : public TStoresCacheList
{
public:
    quint32 CacheKey() const override { return 203; }
    quint32 NotifyMsgId() const override { return 1045; }
    QString GetSql() const override;
    TCacheCatsItem *GetItems(int Index) override { return static_cast<TCacheCatsItem *>(MyGetItems(Index)); }
    TCacheCatsItem *CatById(quint32 Id) { return static_cast<TCacheCatsItem *>(ItemById(Id)); }

protected:
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheCatsItem>(); }
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
};

// 204: units of measure, reloaded on the units window's message 1036.
class TCacheListUnits : public TStoresCacheList
{
public:
    quint32 CacheKey() const override { return 204; }
    quint32 NotifyMsgId() const override { return 1036; }
    QString GetSql() const override;
};

// 205: item properties.
class TCacheListProps : public TStoresCacheList
{
public:
    quint32 CacheKey() const override { return 205; }
    QString GetSql() const override;
};

// 206: captions of the store line grid's columns, by grid field id (global names of main
// type 8).
class TCacheListStoreGridNames : public TCacheListGlobNames
{
public:
    quint32 CacheKey() const override { return 206; }
    int GetMainType() const override { return 8; }
};

// The names of item natures (global names of main type 5) and of item types (main type 4)
// shown in lists; made by whoever shows them, loaded on first use.
class TCacheListItemNature : public TCacheListGlobNames
{
public:
    int GetMainType() const override { return 5; }
};
class TCacheListItemType : public TCacheListGlobNames
{
public:
    int GetMainType() const override { return 4; }
};

// 207: item cost centres.
class TCacheListItmCCs : public TStoresCacheList
{
public:
    quint32 CacheKey() const override { return 207; }
    QString GetSql() const override;
};

// Registers the seven lists with the cache manager, once.
void RegisterStoreCacheLists();

// The lists by their key, made on first use and loaded when empty.
TCacheListStores *StoresList();
TCacheListItmGroups *ItemGroupsList();
TCacheListItmCats *ItemCatsList();
TCacheListUnits *UnitsList();
TCacheListProps *PropsList();
