#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "appcore/masterdata/BaseSearch.h"
#include "stores/ItemProps.h"
#include "stores/ItemUnits.h"
#include "stores/StoreConsts.h"

class QWidget;
class TCustomStoreItem;

// What an item search looks for besides code and name.
class TStoreItemSearchParams : public TSearchParams
{
public:
    TStoreItemSearchParams();
    void DoCopy(const TSearchParams &Src, TSearchParams &Dst) const override;

    TDocEffect Effect = deNone;
    int ItemType = 0;
    int ItemNature = 0;
    quint8 QtySearchType = 0;
    bool HasStock = false;
    int StockStore = 0;
};

extern std::unique_ptr<TStoreItemSearchParams> GlobItemSearchParams;

// One item found: id, code, names, model, price, stock, nature and type.
class TStoreItemSearchResult : public TBaseSearchResult
{
public:
    TStoreItemSearchResult();
    ~TStoreItemSearchResult() override;
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TStoreItemSearchResult>(); }
    // The found item's units, loaded again on every call.
    TItemCompUnits *GetUnits();

    int FItemType = 0;
    int FNature = 0;
    float FItemQty = 0;
    double FPrice = 0;
    int FDefUnitId = 0;
    std::unique_ptr<TCustomProps> FItemProps;
    void *FSearchOwner = nullptr;

private:
    std::unique_ptr<TItemCompUnits> FUnits;
};
using TSearchResult = TStoreItemSearchResult;

class TSearchResults : public TBaseSearchResults
{
public:
    using TBaseSearchResults::TBaseSearchResults;

protected:
    std::unique_ptr<TBaseSearchResult> DoCreateChild() const override { return std::make_unique<TSearchResult>(); }
};

// Builds the item search statement from the criteria; typed text only ever reaches it
// escaped.
class TStoreItemSearch : public TBaseSearch
{
public:
    explicit TStoreItemSearch(TAbstractDbEngine *Engine = nullptr);
    ~TStoreItemSearch() override;

    QString GetFields() override;
    QString GetTables() override;
    QString GetSort() override;
    void BuildConds() override;
    std::unique_ptr<TBaseSearchResults> CreatResultsList() override;
    std::unique_ptr<TSearchParams> CreateSearchParams() const override;

    TCustomProps *ItemProps() { return FItemProps.get(); }
    void SetSearchType(TItemSearchType T) { FSearchType = T; }
    void SetSearchId(quint32 Id) { FSearchId = Id; }
    TStoreItemSearchParams *Params() const { return static_cast<TStoreItemSearchParams *>(SearchParams()); }

    int FItemType = 0;
    int FNature = 0;
    quint32 FItemCat = 0;
    QString FGroups;
    QString FLoc;
    QString FNationalCode;
    bool FShowQty = false;
    quint8 FQtySearchType = 0;
    TDocEffect FEffect = deNone;
    bool FUseQty = false;
    int FWorkStoreId = 0; // the user's working store, for the stock column

private:
    QString LikeValue(const QString &Typed) const;
    std::unique_ptr<TCustomProps> FItemProps;
};

enum TItemsSearchQtyOptions { qoNo = 0, qoNoZero = 1, qoAll = 2 };

// The type-ahead list of items whose names match the typed text.
class TItemsSearchList : public TBiRecordSearchList
{
public:
    TItemsSearchList(TItemsSearchQtyOptions QtyOptions = qoNo, TDocEffect Effect = deNone, int StoreId = 0);
    QString GetSql(const QString &SearchValue) override;

    int FStoreId = 0;
    TDocEffect FEffect = deNone;
    TItemsSearchQtyOptions FQtyOptions = qoNo;
    int FItemNature = 0;

protected:
    std::unique_ptr<TAbstractRecordSet> CreateRecSet(const QString &Sql) override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TSearchResult>(); }
};

class TStoreItemsComboSearch : public TComboBoxSearch_List
{
public:
    TStoreItemsComboSearch(std::function<void(TSearchResult *)> CallBack, TItemsSearchQtyOptions QtyOptions = qoNo,
                           TDocEffect Effect = deNone, int StoreId = 0);
    void SendSearchResult(int Index);
    std::function<void(TSearchResult *)> FCallBack;
};

// Entry points of the item search window, installed by the window's unit.
extern std::function<bool(QWidget *Owner, TStoreItemSearchParams *Params)> FDoSearchForItems2;
extern std::function<bool(QWidget *Owner, TStoreItemSearchParams *Params)> FDoSearchForItemCond;
// Raise "No FDoSearchForItems" when no search window is installed.
bool SearchForItems(QWidget *Owner, bool AllowSelection, const TSearchResultEvent &CallBack);
bool SearchForItemsCond(QWidget *Owner, TStoreItemSearchParams *Params);

// Steps through the items in id order, loading each into an item object.
class TItemIdsList
{
public:
    explicit TItemIdsList(TCustomStoreItem *Item) : FItem(Item) {}
    virtual ~TItemIdsList() = default;
    virtual quint32 _GetItemId(const QString &Sql);
    virtual bool First();
    virtual bool Previous();
    virtual bool Next();
    virtual bool Last();
    bool MoveTo(qint64 Position);
    qint64 Count();
    qint64 GetCurrentIndex();
    qint64 IndexOfId(quint32 Id);
    void DoNew();
    qint64 Current() { return GetCurrentIndex(); }

    // The position and count kept for the item on screen are read again on the next
    // question (after the item was saved or deleted, or the connection came back).
    void Forget() { FPlaceOf = 0; }

    std::function<void(TItemIdsList *Sender)> FOnLoadItem;

private:
    bool LoadId(quint32 Id);
    // Loads the item next (Delta 1) or before (-1) in id order to the one on screen; its
    // position follows by one.
    bool Step(int Delta);
    // Reads the count and the position of the item on screen (one statement) unless they
    // are known for it; false for an item not stored.
    bool EnsurePlace();
    TCustomStoreItem *FItem;
    // The item whose position and count FPlace and FCount are (0: none).
    quint32 FPlaceOf = 0;
    qint64 FPlace = -1, FCount = 0;
};
