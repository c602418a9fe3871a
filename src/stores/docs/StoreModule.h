#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

#include "documents/CustomModule.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"

class TStoreDoc;
class TStoreDetItem;
class TStoreDetProps;
class TStoreItemSearchParams;
class TItemsSearchList;
class TBaseSearchResult;
class TUserDataList;
class TStoreDocDetails;
class TStoreDetStockExpirList;
class TSelectExpireQtyDlg;
class TCacheList;
class TCacheListBranchItem;
class TDbObject;
class TStoreItemsDetImport;
class TStoreModule;

// Error numbers of the stores area.
enum TStoreError : int {
    seItemDataError = 2000, seItemCodeNotExists = 2001, seItemIdNotExists = 2002, seBadItemExpire = 2003,
    seNoItemQty = 2004, seMinusStock = 2005, seMinusExpiresStock = 2006, seErrorReverseSerialsAdd = 2007,
    seErrorReverseSerialsOut = 2008, seBadUnitQty = 2009, seNoEnoughStock = 2010, seBadItemUnits = 2011,
    seUserHasNoStore = 2012, seNotAllowedStore = 2013, seCanntAutoSaleExpires = 2014, seDocDetNotify = 2015,
    seDocRepeatedItemMerge = 2016, seNoItemSorceQty = 2017, seDuplicateItem = 2018, seBadItemBatch = 2019,
    seBadItemMedicSNo = 2020, seBadItemOneUnit = 2021,
    // The pharmacy's batches: one the store never received, one whose expiry is another, one
    // that holds less than the document takes, the question before an expired batch moves,
    // and a batch coming in without its expiry.
    seBatchNotInStore = 2022, seBatchOtherExpiry = 2023, seBatchShort = 2024, seExpiredBatches = 2025,
    seBatchNoExpiry = 2026,
    // A medicine sold from stock carried into the period without batches, more than is left.
    seCarriedStockShort = 2029,
    // Several lines of one return made from one invoice line give back more than it has left.
    seReturnLineShort = 2030,
    // A medicine touched at a touch till whose store holds no batch of it to take.
    seNoBatchToTouch = 2031
};

// The hooks through which store windows plug their dialogs into the document classes;
// empty until the window units install them, and every call site does nothing without one.
namespace StoreHooks {
// Lets the user tick the source lines to copy; false empties the selection.
using TPopupStoreDocFunc = std::function<bool(TModule *SourceModule, int Mode, std::vector<bool> &Selection)>;
extern TPopupStoreDocFunc DoPopupStoreDocFunc;
// Searches a document of the module's type (and work store); the id found, 0 for none.
using TFindStoreDocFunc = std::function<qint64(TStoreModule *Module, const QVariantList &Values)>;
extern TFindStoreDocFunc DoFindStoreDocFunc;
// Opens the new-item window; true with the new item's id, code and name.
using TAddNewItemPopupFunc = std::function<bool(quint32 &ItemId, QString &Code, QString &Name)>;
extern TAddNewItemPopupFunc AddNewItemPopupFunc2;
// Prints barcode labels for a document.
using TDocBarCodePrintProc = std::function<void(TStoreDoc *Doc)>;
extern TDocBarCodePrintProc DocBarCodePrintProc2;
// The expiry-quantity dialog object (owned by whoever installed it).
extern TSelectExpireQtyDlg *FSelectExpireQtyDlg;
// The line properties of the trade variants that keep their own (jewellery, cars).
using TCustomDetPropsFunc = std::function<std::unique_ptr<TStoreDetProps>(TStoreDetItem *Line)>;
extern TCustomDetPropsFunc FCustomDetPropsClass;
// The caption of a line property column (1 to 5) that a trade shows on the lines of every
// document, in that language; empty for a column the document type decides on (cars: the
// first, the car's chassis number).
using TTradePropColumnFunc = std::function<QString(int Index, TLangOption Lang)>;
extern TTradePropColumnFunc FTradePropColumn;
} // namespace StoreHooks

// The two stor_stores counter columns: out documents, in documents.
extern const QString CounterFields[2];

// The module of the stores area (main type 2): owns the window's store document, decides
// which store the user works in, registers the stores error numbers and adds items to the
// document. The base of the store document windows' module and, through it, of the sales,
// purchase, transfer and inventory modules.
class TStoreModule : public TCustomModule
{
public:
    explicit TStoreModule(qint16 DocType, TAbstractDbEngine *Engine = nullptr);
    ~TStoreModule() override;
    QString ClassName() const override { return QStringLiteral("TStoreModule"); }

    TStoreDoc *Doc() const;
    int Store1() const { return FStore1; }
    int Store2() const { return FStore2; }
    void SetStore1(int Value) { FStore1 = Value; }
    void SetStore2(int Value) { FStore2 = Value; }
    quint8 TransState() const { return FTransState; }
    TBiRecordEdit *LastSrchItem() const { return FLastSrchItem.get(); }
    TCacheList *CacheLstProps() const { return FCacheLstProps; }
    TCacheList *CacheLstStores() const { return FCacheLstStores; }
    TCacheList *CacheLstUnits() const { return FCacheLstUnits; }
    TCacheList *CacheLstItmCats() const { return FCacheLstItmCats; }
    TCacheList *CacheLstItmGroups() const { return FCacheLstItmGroups; }
    TCacheList *CacheLstGrid() const { return FCacheLstGrid; }
    // The stores the current user may use (nullptr without a logged-in user: every store).
    TUserDataList *UserLstStores() const;
    TStoreItemSearchParams *ItemSearchParams() const { return FItemSearchParams.get(); }
    // The work store's id (0: none yet); the store record is looked up by id.
    int WorkStoreId() const { return FWorkStoreId; }
    TCacheListBranchItem *WorkStore() { return GetWorkStore(); }

    // --- overrides ---
    void RegisterModuleErrors() override;
    // The texts of the stores' error numbers, also for a document made without a window's
    // module (the year close's opening stock).
    static void RegisterStoreErrors();
    int ModuleMainType() const override { return 2; }
    void SetCacheLists() override;
    void GetLoadDocListSql(QString &Sql) override;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    // A stored assembly movement is the system's: saved and deleted only with its assembly.
    bool IsDocSystem() override;
    void AfterModuleCreate() override;
    qint64 FindDoc(const QVariantList &Values) override;
    void SetAsExternalDoc(qint64 Id, quint32 SubId) override;
    // Lines read by the store reader, with the store column editors.
    std::unique_ptr<TBaseDocDetAdaptor> CreateAdaptor() override;
    std::unique_ptr<TBaseDocRep> GetDocRepClass() override;

    // --- overridable steps ---
    virtual TCacheListBranchItem *GetWorkStore();
    virtual int StoreIdxToStoreId(int Index);
    virtual bool SelectWorkStore();
    virtual QString GetStoreCode(int Index);
    virtual QString GetStoreName(int Index);
    virtual Money GetDocTotal();
    virtual bool AddNewStoreItem();
    // The type-ahead item list of the document's store effect and current store.
    virtual std::unique_ptr<TItemsSearchList> CreateItemsSearchList(int Kind);
    // Opens the item search window (when installed) to add one item, or every ticked
    // item, to the lines; false when there is no search window.
    virtual bool SearchAddItemToDoc();
    virtual bool SearchAddItemsToDoc();
    // Imports lines into the document through the line import window (the importer is
    // made on first use and kept); its errors are shown when it did not end cleanly.
    virtual bool ImportDocItems();
    // The same with a new medicine importer and the medicine import window.
    virtual bool ImportDocDrugs();
    // A plain modal window listing the lines of an import's error list.
    virtual void ShowImportItemsErrors(const QStringList &List);
    // The line importer (made on first use).
    TStoreItemsDetImport *DocItemsImporter();
    // The caption of the line grid column that carries a field id; none here (the grid
    // module gives its columns' captions).
    virtual QString GetDetCaption(int FieldIndex)
    {
        (void)FieldIndex;
        return QString();
    }
    // A save stopped by an error that has a text but no number (serial numbers that
    // cannot move): logged and shown to the user.
    virtual void NotifyStoreError(const QString &Text);

    // With a store id: the store must be one of the user's (else 2013, nothing changes); it
    // becomes the work store and the document's store. With 0: the empty store, which also
    // becomes the work store when none is set. The store's id (0 for the empty store, -1
    // when refused).
    int UseStore(int StoreId);
    // The first line from StartIndex on whose code, name, price (as money) or serial
    // matches Text followed by "*"; -1 when none.
    int SearchForDetItem(int StartIndex, const QString &Text);
    // The item with that code (cleared first; empty when not found).
    TBiRecordEdit *FindItemByCode(const QString &Code);
    qint64 GetDocStore(qint64 DocId);

    // --- class functions (on the application's engine, or the given one) ---
    static double GetItemStock(int StoreId, quint32 ItemId, TDbObject *Db = nullptr);
    static double GetMaxCompoundQtyCanMake(int StoreId, quint32 ItemId, TDbObject *Db = nullptr);
    static qint64 GetDocStoreId(qint64 DocId, TDbObject *Db = nullptr);
    // True when the current user may use the store; else MsgKey "NotifyNotAllowedStore".
    static bool CanUserUseStore(int StoreId, QString &MsgKey);
    // Whether the user may use the store (every store without a logged-in user).
    static bool UserHasStore(int StoreId);

    // --- start-up schema steps ---
    // Always: the line columns, the removed-lines table, the detail stock table, the lines'
    // running stock, the store counters, the stock quantities in decimals and the costing
    // procedures of this program version.
    static bool UpgradeDocDetVatSlice(TDbObject *Db);
    // Part of it: the stock quantities in three decimals.
    static bool UpgradeStockDecimals(TDbObject *Db);
    static bool UpgradeItemsGroups(TDbObject *Db);
    static bool UpgradeDocDetProps(TDbObject *Db);
    static bool UpgradeDocTypeOptions(TDbObject *Db);

protected:
    int FStore1 = 0;
    int FStore2 = 0;
    quint8 FTransState = 0;
    std::unique_ptr<TBiRecordEdit> FLastSrchItem;
    TCacheList *FCacheLstProps = nullptr;
    TCacheList *FCacheLstStores = nullptr;
    TCacheList *FCacheLstUnits = nullptr;
    TCacheList *FCacheLstItmCats = nullptr;
    TCacheList *FCacheLstItmGroups = nullptr;
    TCacheList *FCacheLstGrid = nullptr;
    int FWorkStoreId = 0;
    bool FWorkStoreSet = false;
    std::unique_ptr<TStoreItemSearchParams> FItemSearchParams;
    // Derived modules may put their own importer here before the import runs.
    std::unique_ptr<TStoreItemsDetImport> FDetImporter;

private:
    // Puts a chosen item on a new line; 2001 with its code when it cannot go there.
    void AddSearchedItem(TBaseSearchResult *Item);
    bool DoSearchAddItems(bool Multiple);
};

// A part of the stores documents' schema ("06_stores_docs_costing") as the start-up step runs
// it: the library's schema text without its remarks (what a new company holds), else that
// part of the new-database script; empty when neither is there.
QString StoresDocsSchemaPart(const QString &Name);

// Registers the store module class, its error numbers and the stores' upgrade steps.
void RegisterStoreDocs();
