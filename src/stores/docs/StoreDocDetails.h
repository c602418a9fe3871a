#pragma once

#include <QString>
#include <QVariantList>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "documents/DocComponent.h"
#include "foundation/Money.h"
#include "stores/docs/StoreDetItem.h"

class TStoreDoc;

// A non-owning working list of lines (merging repeated items).
using TStoreDocDetailsSimple = std::vector<TStoreDetItem *>;

// The lines of one store document. Loads them, checks them before a save (repeated items,
// quantities, expiry), saves them and brings the stock of their items up to date with the
// named script "RebuildDocstock" and the negative-stock test, moves removed lines to
// doc_det_deleted, takes the lines out of stock when the document is deleted (and brings
// the stock back in the same transaction), copies lines from a source document and gives
// the document's totals.
class TStoreDocDetails : public TCollectionDocComponent
{
public:
    explicit TStoreDocDetails(TDoc *Doc);
    ~TStoreDocDetails() override;
    QString ClassName() const override { return QStringLiteral("TStoreDocDetails"); }

    TStoreDoc *StoreDoc() const;
    TStoreDetItem *Items(int i) const { return static_cast<TStoreDetItem *>(TCollectionDocComponent::Items(i)); }
    TStoreDetItem *GetItemById(quint32 ItemId) { return static_cast<TStoreDetItem *>(ItemById(ItemId)); }
    TStoreDetItem *GetItemByCode(const QString &Code) { return static_cast<TStoreDetItem *>(ItemByCode(Code)); }
    // An empty line at the end; a line with the item of that id or code (nullptr, and no
    // line, when the item cannot be used).
    TStoreDetItem *Add() { return static_cast<TStoreDetItem *>(AddItem()); }
    TStoreDetItem *Add(quint32 ItemId) { return static_cast<TStoreDetItem *>(AddItem(ItemId)); }
    TStoreDetItem *Add(const QString &Code) { return static_cast<TStoreDetItem *>(AddItem(Code)); }
    TStoreDocDetailsDeleted *Deleted() const { return &FDeletedList; }
    TDoc *MySrcDoc() const { return FMySrcDoc; }

    // --- totals ---
    Money QtySumFloat() const;
    qint64 QtySum() const;
    qint64 StoreQtySum() const;
    Money ItemsVal() const { return GetItemsVal(); }
    Money ItemsVal_Vat() const { return GetItemsVal_Vat(); }
    Money ItemsCost() const { return GetItemsCost(); }
    Money TotalValue() const;
    int CountByNature(TItemNature Nature, bool Others) const;
    Money ValueByNature(TItemNature Nature, bool Others) const;

    // --- overrides ---
    bool GetModified() const override;
    bool DoSave() override;
    bool DoDelete() override;
    bool LoadFromDoc(TDoc *Source, bool AsSource) override;
    void OnChildModified(TDocChild *Child, bool Notify) override;
    int GetComponentId() const override { return 21; }
    void NotifyParentDocNoChildrenInCollection() override;
    TCollectionDocDeleted *GetDeletedList() const override { return &FDeletedList; }
    bool GetLoadSql(QString &Sql, qint64 DocId) override;
    bool MyValidateBefore() override;
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
    void DoClear() override;
    void StateSave() override;
    void StateRestore() override;
    void StatePurge() override;

    // --- overridable steps ---
    virtual Money GetItemsVal() const;
    virtual Money GetItemsVal_Vat() const;
    virtual Money GetItemsCost() const;
    virtual int CheckRepeatedMethode() const;
    virtual int RepeatedItemAction() const;
    virtual bool CheckRepeatedItems();
    virtual bool CheckItemsExpire();
    virtual bool CheckItemsQty();
    // Inside the save's transaction, before a line is written: holds what the lines were
    // checked against where another workstation may change it meanwhile (the invoice lines a
    // return gives back), and checks the lines again against it as it now stands; false,
    // told, when a line no longer passes. Nothing to hold here.
    virtual bool HoldSourceLines() { return true; }
    // The pharmacy's medicines move by batch: each line names its batch; one coming in has
    // its expiry, one leaving names a batch the store received, with that batch's expiry
    // (a line without one takes it).
    virtual bool CheckItemsBatches();
    // A line of an item kept by batch (KeptByBatch) leaving without one takes a batch its
    // store holds: the one of the line's expiry, or the first to expire not yet expired;
    // one that names its batch without an expiry takes that batch's.
    bool TakeKeptBatches();
    // Inside the save, once the items' stock rows are locked: a medicine leaving takes no
    // more of a batch than the store holds of it on the document's date (and after it), so
    // that an item's stock stays the sum of its batches' and two tills cannot both take a
    // batch's last units.
    virtual bool CheckBatchesHeld();
    // The stock per expiry of a batch of the item in the store, by the other documents'
    // lines; expiries the store never received are left out. False when it cannot be read.
    bool BatchExpiries(quint32 ItemId, int StoreId, const QString &Batch, std::map<int, double> &Held);
    // The batches of the line's item that its store holds, first to expire first, each with
    // what is left of it once the other lines of this document have taken theirs (batches
    // with nothing left are not listed). False when they cannot be read.
    bool BatchesInStock(TStoreDetItem *Line, std::vector<TStoreBatchStock> &Batches);
    // The line's expiry is one of its batch's (Held, by BatchExpiries); a line without one
    // takes the batch's only expiry, with the other lines of that batch. Refused in words
    // otherwise.
    bool TakeBatchExpiry(TStoreDetItem *Line, const std::map<int, double> &Held);
    // The stock of an item in a store that no received batch holds (stock carried into the
    // period without batches, less what was sold of it since by batches the store never
    // received), in base units, read under lock; this document's own stored lines left out.
    double StockWithoutBatch(quint32 ItemId, int StoreId, qint64 DocId);
    // What the store's books hold of a batch of the item, in base units, this document's
    // stored lines left out: for an empty batch the stock without a batch; a batch the store
    // never received holds nothing of its own (its lines went out of the stock without one).
    double BatchBookStock(quint32 ItemId, int StoreId, const QString &Batch);
    // Medicine lines whose batch expired before the document's date are bought or sold only
    // after the user's yes (asked before the save's transaction).
    virtual bool ConfirmExpiredBatches();
    virtual void MergeItemsList(TStoreDocDetailsSimple &List);
    virtual bool ItemExistsInSrcDoc(quint32 ItemId, TDoc *SrcDoc);
    virtual void NotifyItemNotFound(const QString &Code);
    // While lines are imported from a file an unknown code is not told one box at a time:
    // the import lists its unknown codes together.
    bool FQuietNotFound = false;
    virtual bool ValidateCanUseService();
    virtual bool ValidateCanUseFreez() { return true; }
    virtual bool ValidateSerialOut(quint32 ItemId, const QString &SerialText, const TStoreDetItem *Except);
    virtual bool ValidateLastItemCheck(TStoreDetItem *Line)
    {
        (void)Line;
        return true;
    }
    virtual bool ValidateMoreCheck() { return true; }
    virtual bool CheckSavedBasicDetData() { return true; }
    virtual bool SaveBasicDetData();
    virtual bool CheckAfterInDocSave() { return true; }
    virtual TStoreDetItem *DoCopyItem(TStoreDetItem *Source);
    virtual void AfterAddItem(TStoreDetItem *Line) { (void)Line; }
    // The date check of SetExpireDate.
    virtual bool ValidateExpireDate(TStoreDetItem *Line, int Date)
    {
        (void)Line;
        (void)Date;
        return true;
    }

    // --- steps of the save ---
    // Writes the removed lines: rows with a stock effect are copied to doc_det_deleted with
    // the time and user, then every removed row leaves doc_det.
    bool SaveDeletedLines();
    // Locks the stock rows of the items and stores the save will touch, in one order, so
    // that saves of the same item never wait on each other the other way round.
    bool LockStockRows();
    // Reads the location and properties of every line that still waits for them, in one
    // statement a store.
    void LoadItemDetails();
    // Writes the new rows of the lines that allow it in one statement (a few for a long
    // document) and gives each line its DetId; their DoSave goes on from there.
    bool InsertNewRows();
    // Runs "RebuildDocstock" for the document and the negative-stock test (2005). With
    // NewRowsOnly (every line was inserted by this save) the script may add the lines to
    // the stored stock instead of working through the item's whole history.
    bool DoModifyDocStock(bool AllowNegative, bool NewRowsOnly = false);

    // The columns of a doc_det row, in the order of doc_det_deleted's copy.
    static const QString &DocDetColumns();
    // The IsDirty that the save under way writes on new rows: 0 when it costs them in its
    // own transaction (a 1 that the same transaction turns into 0 would be seen by nobody,
    // and would leave the dirty-lines index with entries for the server to clean up after
    // every save), 1 when the rebuilder must (quick save, no store effect).
    int NewRowsDirty() const { return FNewRowsDirty; }

protected:
    mutable TStoreDocDetailsDeleted FDeletedList;
    TDoc *FMySrcDoc = nullptr;

private:
    std::vector<TDocDetItemDeleted> FDeletedLinesSnapshot;
    bool FInMerge = false;
    int FNewRowsDirty = 1;
    // Whether the sales' item discounts table exists (0 not asked yet, 1 yes, -1 no).
    int FHasItDiscount = 0;
    // The batches (item, store, batch) the document takes from stock without batches: found
    // by the check before the save, held against that stock inside it.
    std::set<std::tuple<quint32, int, QString>> FCarriedBatches;
};
