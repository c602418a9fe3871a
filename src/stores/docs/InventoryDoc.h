#pragma once

// Inventory counts. A count (type 206) records a physical count of one store, its work
// store: its first save takes a snapshot of the store's book stock per item; the counted
// quantities are entered on sheets (type 226) that refer to the count; finishing the count
// works out, per item, the expected quantity (the snapshot, plus what older documents
// changed since, plus what documents saved during the count moved) and the variance
// against the counted quantity. Adjustment documents (207 surplus, 208 shortage) refer to
// the count the same way; once one exists the count can no longer be changed. One count
// per store is open at a time.

#include <QString>
#include <memory>
#include <vector>

#include "documents/CustomDoc.h"
#include "documents/DocIdsList.h"
#include "foundation/Money.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocImport.h"
#include "stores/forms/StoreDocGrid.h"

class TInventoryStoreDoc;
class TInventoryModule;

// Document types of counts.
enum : int {
    DocTypeInventory = 206,
    DocTypeInventoryAdd = 207,
    DocTypeInventoryOut = 208,
    DocTypeSubInventory = 226
};

// Errors of counts beyond the stores' own numbers.
enum : int {
    seDocSaveFirst = 20001,
    seDocAlreadyAdjusted = 20002,
    seInventNoActualStock = 20005,
    seInventAlreadyFinished = 20006,
    // A second count of a store whose count is still open reached the save.
    seInventOpenCount = 20007,
    // An adjustment asked of a count that is not finished yet.
    seInventNotFinished = 20008,
    // An adjustment asked of a count that found no difference of its kind.
    seInventNoSurplus = 20009,
    seInventNoShortage = 20010
};

enum TInventoryStage : int { isDatatEntry = 0, isDataReview = 1, isDone = 2 };
enum TInventoryQtyFlag : int { iqfNone = 0, iqfSurPluse = 1, iqfShortage = 2 };

// The doc_inventory row of a count and the work it does on the count's tables.
class TInventoryData : public TDocComponent
{
public:
    explicit TInventoryData(TDoc *Doc);
    QString ClassName() const override { return QStringLiteral("TInventoryData"); }

    TInventoryStoreDoc *InventoryDoc() const;
    bool CantModify() const { return FCantModify; }
    int Idx() const { return FIdx; }
    Money ExcessValue() const { return FExcessValue; }
    Money ShortageValue() const { return FShortageValue; }
    Money DifferenceValue() const { return FDifferenceValue; }
    int ExcessCount() const { return FExcessCount; }
    int ShortageCount() const { return FShortageCount; }
    int DifferenceCount() const { return FDifferenceCount; }
    // The set of TInventoryQtyFlag as bits (1 << flag).
    int ActionNeeded() const { return FActionNeeded; }
    int WorkStore() const { return FWorkStore; }
    TInventoryStage InventoryStage() const { return FInventoryStage; }

    // --- overrides ---
    bool GetCanModify() const override { return !FCantModify; }
    bool DoNew() override;
    bool DoSave() override;
    bool DoDelete() override;
    bool DoLoad(qint64 DocId) override;
    void OnFriendNotify(TDocComponent *Sender, int Value) override;
    void StateSave() override;
    void StateRestore() override;

    // The book stock of every item of the work store over the documents older than the
    // count; an item without movement there has no row.
    bool TakeSnapshot();
    bool DeleteSnapshot();
    // The counted quantities, what older documents changed since the snapshot, what later
    // documents moved, and the result per item (and per batch of an item kept by batch: a
    // medicine, an item kept by expiry or batch whose batches a sheet names), in one
    // transaction; the count is then finished (stage 2). KeepUncounted: an item of the store
    // no sheet counts keeps its book stock (else it is taken as counted 0). KeepUnnamed: of
    // an item counted by batch, a batch no sheet names (the stock without a batch too) keeps
    // its book stock (else it is taken as counted 0). A batch the store never received is
    // the stock without a batch's, as the sale takes it. Each difference is valued as the
    // stock would move it. False, with nothing written, when any of it fails or the count
    // was finished meanwhile (20006).
    bool PopulateActualStocksAndVariance(bool KeepUncounted = false, bool KeepUnnamed = false);
    // Deletes the count's sheets with it, each as its own delete does (inside the count's
    // transaction).
    bool DeleteSheets();

private:
    bool FCantModify = false;
    int FIdx = 0;
    Money FExcessValue, FShortageValue, FDifferenceValue;
    int FShortageCount = 0, FExcessCount = 0, FDifferenceCount = 0;
    int FActionNeeded = 0;
    int FWorkStore = 0;
    TInventoryStage FInventoryStage = isDatatEntry;
    // The snapshot around a save: a rolled-back first save has no row.
    int FSavedIdx = 0;
    TInventoryStage FSavedStage = isDatatEntry;
};

// One item of a finished count as its result shows it, quantities in the item's base
// unit: the book stock when the count began, the quantity expected when it was finished,
// what was counted, and the difference valued as the stock moves it: as its adjustment moved
// it once settled, before that as the stock would move it now (a batch's pack at its own
// cost).
struct TInventoryResultRow
{
    quint32 ItemId = 0;
    QString Code;
    QString NameA, NameL;
    Money Book, Expected, Counted;
    // Counted less expected: above 0 a surplus, below 0 a shortage.
    Money Difference;
    // The difference at cost, and the cost of one base unit.
    Money Value;
    double Cost = 0;
    // The item's base unit (number 1).
    int UnitId = 1;
    // A medicine's difference is one batch's: the batch and its expiry (empty for items
    // that are not counted by batch). ByBatch: the row is a batch's; its empty batch is then
    // the stock without a batch.
    QString BatchNo;
    int Expire = 0;
    bool ByBatch = false;
};

// A piece of stock a count's sheets do not name: a batch of a counted item (the stock without
// a batch its empty batch's), or an item no sheet counts (its batch empty): the item's code,
// the batch, and what the books hold of it now in base units (below 0 where they owe it).
struct TUncountedBatch
{
    QString Code;
    QString BatchNo;
    Money Qty;
};

// One sheet of a count as its list shows it.
class TInventorySubData
{
public:
    qint64 FDocId = 0;
    QString FDocCode;
    QString FDocDateStr;
    QString FUser;
    QString FItemsCountStr;
    QString FStatus;
};

// The sheets of a count that have lines, deleted ones included (marked "X").
class TInventorySubDocList : public TDocComponent
{
public:
    using TDocComponent::TDocComponent;
    QString ClassName() const override { return QStringLiteral("TInventorySubDocList"); }

    int Count() const { return int(FList.size()); }
    TInventorySubData *Items(int i) const { return FList.at(size_t(i)).get(); }
    int IndexOfId(qint64 DocId) const;

    bool DoNew() override;
    bool DoLoad(qint64 DocId) override;
    int GetComponentId() const override { return 23; }

private:
    std::vector<std::unique_ptr<TInventorySubData>> FList;
};

// The count: a header and its data, without lines of its own.
class TInventoryStoreDoc : public TCustomDoc
{
public:
    TInventoryStoreDoc(TModule *Module, qint16 DocType);
    QString ClassName() const override { return QStringLiteral("TInventoryStoreDoc"); }

    TInventoryModule *InventoryModule() const;
    TInventoryData *InventoryData() const { return FInventory; }
    TInventorySubDocList *SubList() const { return FSubList; }
    bool InventoryAdjusted() { return GetInventoryAdjusted(); }
    // The work store: the loaded count's store, else the module's.
    int StoreId();
    TCacheListBranchItem *CurrentStore();
    // A store of its own when the count has no module (tests, services).
    void SetStoreId(int Value) { FStoreId = Value; }

    // --- overrides ---
    bool GetUpdatable() override;
    bool CanAddNew() override;
    void CreateComponents() override;
    int GetDocStoreId() override { return StoreId(); }
    void AfterLoad(bool Success) override;
    void AfterNew() override;

    // Works out the result tables (see TInventoryData); 20006 when the count is not at its
    // data-entry stage, 20005 when it has no listed sheet. KeepUncountedItems: the items no
    // sheet counts keep their book stock; KeepUnnamedStock: the batches of the counted items
    // that no sheet names (the stock without a batch too) keep theirs. CountedOnly: both.
    bool FinishInventory(bool CountedOnly = false);
    bool FinishInventory(bool KeepUncountedItems, bool KeepUnnamedStock);
    // The items of the store with a book stock that no sheet of the count holds, in code
    // order, each with its book stock now (BatchNo empty), and what taking them as counted 0
    // would write off at the store's cost (a negative stock counts against it). False when
    // they could not be read.
    bool UncountedItems(std::vector<TUncountedBatch> &Items, Money &Value);
    bool UncountedItems(int &Count, Money &Value);
    // The batches of the items the live sheets count batch by batch that no sheet names and
    // the books hold now (the stock without a batch as the empty batch), in item code and
    // expiry order, and what taking them as counted 0 would write off as the stock would
    // move them. False when they could not be read.
    bool UncountedBatches(std::vector<TUncountedBatch> &Batches, Money &Value);
    bool GetInventoryAdjusted();
    // The result of a finished count, one row per item with a book stock, an expected
    // quantity or a counted one (a medicine's per batch, the stock without a batch its
    // empty batch's), in item code order, a medicine's batches by expiry (none before the
    // count is finished).
    std::vector<TInventoryResultRow> LoadResult();
    // The number of the adjustment of a type (207, 208) made from the count, empty when none.
    QString AdjustmentCode(int DocType);

private:
    TInventoryData *FInventory = nullptr;      // owned by the component list
    TInventorySubDocList *FSubList = nullptr;  // owned by the component list
    int FInventoryAdjusted = -1;
    int FStoreId = 0;
};

// The module of the count window.
class TInventoryModule : public TStoreModuleGrid
{
public:
    explicit TInventoryModule(qint16 DocType = DocTypeInventory, TAbstractDbEngine *Engine = nullptr);
    QString ClassName() const override { return QStringLiteral("TInventoryModule"); }

    TInventoryStoreDoc *Doc() const;

    // --- overrides ---
    bool CanDocNew(TDocCheckStates &Refusals) override;
    // A new count is saved as it stands: its first save takes the snapshot.
    bool CanDocSave(TDocCheckStates &Refusals) override;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    TCacheListBranchItem *GetWorkStore() override;
    bool ImportDocItems() override;
    void RegisterModuleErrors() override;

    // True when the store has no open count.
    bool CanAddNewInventory(int StoreId);
    static bool CanAddNewInventory(int StoreId, TDbObject *Db);
    // Kind -1 asks about the shortage (type 208), any other value about the surplus (207).
    static int AdjustTypeOfKind(int Kind) { return Kind == -1 ? DocTypeInventoryOut : DocTypeInventoryAdd; }
    bool IsInventoryAdjusted(int Kind, qint64 DocId);
    // The count is saved, finished, not adjusted by the kind's type yet and found a
    // difference of the kind; otherwise the reason is told and false.
    bool CanMakeDocFixInventory(int Kind);
    // The items of the finished count found in surplus (Kind 1) or short (Kind -1).
    std::vector<TInventoryResultRow> DifferencesOfKind(int Kind);
    // Settles a finished count: the surplus (Kind 1, type 207) or the shortage (Kind -1,
    // type 208) document, made from the count's differences, each line at the cost the stock
    // moves it at (a medicine's batch at its own), and saved,
    // so that the store then holds what was counted. Make false makes nothing. The id of
    // the document saved, 0 when none was (the reason told to the user).
    qint64 MakeDocFixInventory(int Kind, bool Make);
    // The refusal of a new count names the store's count that is still open.
    void TranslateError(TDocCheckStates Refusals, QString &Text) override;
    // The number and date of the store's count still open ("" when none).
    QString OpenCountOf(int StoreId);
    // Adds every item with stock in the work store that no line has yet, with its stock as
    // quantity and an actual quantity of 0; in a pharmacy a medicine's every batch held that
    // no line has yet, with its expiry and what the batch holds.
    void AddItemsNotInInventory(TStoreDocDetails *Lines);
    // The schema step of the start-up ("TInventoryModule.UpgradeInventoryTable").
    static bool UpgradeInventoryTable(TDbObject *Db);
};

// The navigation of the sheet window over the sheets of one count, in list order.
class TSubInventoryDocIdsList : public TBaseDocIdsList
{
public:
    using TBaseDocIdsList::TBaseDocIdsList;
    TInventoryStoreDoc *Doc() const { return FDoc; }
    void SetDoc(TInventoryStoreDoc *Value) { FDoc = Value; }

    qint64 Db_First() override;
    qint64 Db_Last() override;
    qint64 Db_Previous() override;
    qint64 Db_Next() override;
    qint64 Db_MoveTo(int Index) override;
    qint64 Db_Count() override;
    qint64 Db_IndexOfId(qint64 Id) override;

private:
    TInventorySubDocList *List() const { return FDoc ? FDoc->SubList() : nullptr; }
    qint64 IdAt(int Index) const;
    TInventoryStoreDoc *FDoc = nullptr;
};

// The module of the sheets.
class TInventoryModuleSubDoc : public TStoreModuleGrid
{
public:
    explicit TInventoryModuleSubDoc(qint16 DocType = DocTypeSubInventory, TAbstractDbEngine *Engine = nullptr);
    QString ClassName() const override { return QStringLiteral("TInventoryModuleSubDoc"); }

    TSubInventoryDocIdsList *DocList();
    TInventoryStoreDoc *WorkDoc() const { return FWorkDoc; }
    // The count whose sheets the navigation walks and to which new sheets belong.
    void SetWorkDoc(TInventoryStoreDoc *Doc);

    std::unique_ptr<TBaseDocIdsList> CreateDocIdsList() override;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    bool ImportDocItems() override;
    void RegisterModuleErrors() override;

private:
    TInventoryStoreDoc *FWorkDoc = nullptr;
};

// A document that refers to a count (adjustments; the base of sheets): changed only while
// unsaved.
class TInventoryAdjustDoc : public TStoreDoc
{
public:
    using TStoreDoc::TStoreDoc;
    QString ClassName() const override { return QStringLiteral("TInventoryAdjustDoc"); }
    TInventoryStoreDoc *InventoryDoc() const { return FInventoryDoc; }
    void SetInventoryDoc(TInventoryStoreDoc *Value) { FInventoryDoc = Value; }
    bool GetUpdatable() override;
    // An adjustment settles what the count found of the stock without a batch too.
    bool MovesStockWithoutBatch() override;
    // A new adjustment settles its count once: inside its save, with the count's row
    // locked, an adjustment of the same kind saved meanwhile by another workstation
    // refuses this one (20002).
    bool DoSave() override;
    // An adjustment's lines carry the cost their stock moves at to the full.
    std::unique_ptr<TStoreDocDetails> CreateDetails() override;

protected:
    TInventoryStoreDoc *FInventoryDoc = nullptr; // not owned
};

// The lines of an adjustment, each priced at its cost to the full (TStoreDetItemAtCost).
class TStoreDocDetailsAdjust : public TStoreDocDetails
{
public:
    using TStoreDocDetails::TStoreDocDetails;
    QString ClassName() const override { return QStringLiteral("TStoreDocDetailsAdjust"); }
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
};

// The module of adjustment documents (their windows and the count's settlement).
class TInventoryAdjustModule : public TStoreModuleGrid
{
public:
    using TStoreModuleGrid::TStoreModuleGrid;
    QString ClassName() const override { return QStringLiteral("TInventoryAdjustModule"); }
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
};

// A sheet of a count: its lines carry the counted quantities.
class TSubInventoryDoc : public TInventoryAdjustDoc
{
public:
    using TInventoryAdjustDoc::TInventoryAdjustDoc;
    QString ClassName() const override { return QStringLiteral("TSubInventoryDoc"); }
    bool GetUpdatable() override;
    std::unique_ptr<TStoreDocDetails> CreateDetails() override;
    void AfterNew() override;
    bool DoValidate() override;
    // A new sheet belongs to that count: its reference and the count's store.
    void BindToCount(TInventoryStoreDoc *Count);
};

// The lines of a sheet: a new line starts with the item's stock; an item goes on one line
// only; repeated lines are merged without asking.
class TStoreDocDetailsInventory : public TStoreDocDetails
{
public:
    using TStoreDocDetails::TStoreDocDetails;
    QString ClassName() const override { return QStringLiteral("TStoreDocDetailsInventory"); }
    TInventoryAdjustDoc *Doc() const;

    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
    int CheckRepeatedMethode() const override { return 1; }
    int RepeatedItemAction() const override { return 1; }
    bool CheckItemsQty() override;
    // A medicine is counted by batch: the line names its batch; without an expiry it takes
    // the batch's, and one the store never received needs the expiry on its packs.
    bool CheckItemsBatches() override;
    void AfterAddItem(TStoreDetItem *Line) override;
};

class TStoreDetItemInventory : public TStoreDetItem
{
public:
    using TStoreDetItem::TStoreDetItem;
    // An item goes on one line of a sheet; a medicine on one line per batch.
    bool LoadByCode(const QString &Code) override;
    bool CheckQty() override;
    bool ValidateQty(Money &AllQty, Money Qty) override;
    // On a sheet the counter types what the shelf holds, a scanned pack's line too.
    bool CanEditQty() const override;
    // A counted medicine needs its batch, or counts the stock without one where the store
    // holds such; the serial number of one pack means nothing on a line that counts many.
    bool DoValidate() override;
    // A pharmacy's medicine line of a sheet starts at what the books hold of its batch (of
    // the stock without a batch while it has none); another batch typed proposes that
    // batch's, until a quantity of the counter's own is typed.
    void SetBatchNo(const QString &Value) override;
    void ProposeBatchStock();
    // The line counts the store's stock of the item that has no batch: a medicine line
    // without one, where the books hold such stock (HoldsStockWithoutBatch).
    bool CountsStockWithoutBatch();
    bool HoldsStockWithoutBatch();

private:
    // The quantity the line was last given from the books.
    Money FProposedQty;
    bool FProposed = false;
};

// The line import of counts: every row adds its quantity to the item's line; in a pharmacy
// a medicine's row to the line of its batch (a row without one to the line of the stock
// without a batch, where the store holds such), and a medicine's row without a batch is
// otherwise refused, naming its row; so is a row giving a batch or expiry date for an item
// that keeps none.
class TStoreInventoryDetImport : public TStoreItemsDetImport
{
public:
    using TStoreItemsDetImport::TStoreItemsDetImport;
    void Callback(TImportFieldsData &Row, bool &Continue) override;
};

// Registers the count modules, the count errors and the start-up step.
void RegisterInventoryDocs();
