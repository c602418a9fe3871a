#pragma once

// The stock rebuilder: the stock and cost of an item in a store worked out again from its
// lines by the named script "RebuildItemStock", one item, the dirty items of a store, or
// every item of a store; and the list of items the items window rebuilds.
//
// A line's IsDirty says what the rebuilder has to do: 0 costed, 1 the item's stock and
// cost in the line's store must be rebuilt from this line on, 2 the last rebuild from this
// line failed (the item waits for review and is not picked again by a dirty-store run).
// Everything runs through one database object on the user-interface thread; the progress
// callback may let pending window messages through.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"

class TDbObject;

// Position and maximum of the run, a cancel flag the callback sets to stop the run after
// the item in work, and a message.
using TRebuildProgress = std::function<void(int Position, int Max, bool &Cancel, const QString &Message)>;

// At most this many items a dirty-store run handles (RebuildStoreStock sets it to the
// number of items it marked for the time of its run).
extern int DefMaxItems;

// Runs Script (the raw text of "RebuildItemStock") for the item in the store from line
// FirstDirtyId on: the average block kept for the moving average (method 1), the other
// block for every other method, the sales block only with KeepSales; a method of 0 or less
// is read from the item. True when the script ran.
bool DoRebuildItemStock(TDbObject &Db, const QString &Script, quint32 ItemId, int StoreId, quint32 FirstDirtyId,
                        bool KeepSales, int StoreMethod);
// The item in the store rebuilt from its first line (no transaction of its own): true when
// no line of it in the store is left dirty.
bool RebuildItemStock(TDbObject &Db, quint32 ItemId, int StoreId, bool KeepSales);
// Marks the first line of each item of the store dirty, items Start.. (counted from 0 in
// item order), Count of them (0: all): the number of items marked, -1 when it failed.
int MarkStoreAsDirty(TDbObject &Db, int StoreId, int Start, int Count);
// IsDirty of the line (also of its removed copy) set to Flag.
bool SetDocDetDirtyFlag(TDbObject &Db, quint32 DetId, int Flag);
// Rebuilds the dirty items of the store, each in a transaction of its own, at most
// DefMaxItems of them; an item whose rebuild fails is rolled back and its line marked 2.
// True when no item failed. A run started while another one runs does nothing and answers
// false (nothing was rebuilt), saying so through Progress.
bool RebuildDirtyStoreStock(TDbObject &Db, int StoreId, const TRebuildProgress &Progress = {});
// Marks the store's items Start.., Count of them (0: all), and rebuilds as many dirty items
// as were marked.
void RebuildStoreStock(TDbObject &Db, int StoreId, int Start, int Count, const TRebuildProgress &Progress = {});
// The item rebuilt in every store where a line of it or a removed copy waits (IsDirty 1 or
// 2), from the first of them, with its sales lines; each store in a transaction of its own,
// and a store whose rebuild fails keeps its marks for the next dirty-store run. True when
// every store was rebuilt. Installed as the store engine's item rebuilder (windows that
// change lines of stored documents call it after their change).
bool RebuildWaitingItemStock(TDbObject &Db, quint32 ItemId);
// A dirty-store run is in progress.
bool StockRebuildWorking();

// The detail stock rows of a company of an older version brought to what a rebuild makes:
// rows that grouped a medicine's layers by expiry date alone, and groups that gave out more
// than they took in without their negative row. Only the items of a store whose rows differ
// from their lines, group by group, are rebuilt (sales lines keep their costs), each in a
// transaction of its own; the company then records that its rows are of this kind, and
// later starts read that mark alone. The number of items rebuilt, -1 when a statement or
// an item failed (the step runs again at the next start, from what is still different).
int UpgradeStockDetails(TDbObject &Db);

// One item of the items window: id, code and names, then its store method; IsDirty holds
// whether its last rebuild left it clean.
class TRebuildItem : public TBiRecord
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TRebuildItem>(); }

    bool IsMinus = false;
    bool IsDirty = false;
    bool IsDirtyErr = false;
    int StoreMethod = 0;
};

// The items of the items window: all items, or those ItemsCond (a SELECT that yields a
// column ItemId) names, by code; a selection of them in the order chosen.
class TRebuildItemList : public TBiRecordList
{
public:
    explicit TRebuildItemList(TDbObject *Db = nullptr);
    ~TRebuildItemList() override;

    TRebuildItem *Items(int Index);
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelectedCount() const { return int(FSelected.size()); }
    TRebuildItem *SelectedItem(int Index) const;
    void SelectionTogal(int Index);
    void SelectionAll(bool Value);
    void SelectionInverse();
    void Clear() override;
    // Rebuilds each selected item in the store, each in a transaction of its own; each
    // entry's IsDirty takes whether it is clean now. The number rebuilt clean.
    int RebuildStock();

    bool RebuildCost = false;
    int StoreId = 0;
    QString ItemsCond;

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TRebuildItem>(); }

private:
    TDbObject *FDb;
    std::unique_ptr<TDbObject> FOwnDb;
    std::vector<TRebuildItem *> FSelected;
};
