#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "documents/CustomDoc.h"
#include "documents/CustomDocType.h"
#include "stores/docs/StoreDocDetails.h"

class TStoreDoc;
class TStoreDocDetImages;
class TStoreModule;
class TItemBarcodeDecoder;
class TCacheList;
class TCacheListBranchItem;

enum TDocItemImageOptions { dioNo = 0, dioTable = 1, dioMenue = 2, dioSpecification = 3 };

// The document type of store documents: numbered per store (in documents on the store's
// InDocCounter, the others on its OutDocCounter) with the store's code for "{S}"; opening
// stock and inventory counts keep their type's own counter.
class TStoreDocType : public TCustomDocType
{
public:
    using TCustomDocType::TCustomDocType;
    QString ClassName() const override { return QStringLiteral("TStoreDocType"); }

    TStoreDoc *Doc() const;
    TDocEffect StoreEffect() { return GetStoreEffect(); }
    bool AllowMinusStock() const { return GetAllowMinusStock(); }
    TDocItemImageOptions ItemImageOption() const { return GetItemImageOption(); }
    int IntImageOption() const { return GetIntImageOption(); }

    // --- overrides ---
    void DoFormatNewCode(QString &Code, qint64 Counter) override;
    void GetNewDocCode(QString &Code) override;
    bool UpdateDocCounter() override;

    // --- overridable steps ---
    virtual int GetStoreId();
    bool GetAllowMinusStock() const;
    TDocItemImageOptions GetItemImageOption() const { return TDocItemImageOptions(GetIntImageOption()); }
    int GetIntImageOption() const;

    // The stor_stores counter column of the type's direction, empty when the type keeps
    // its own counter (opening stock 202, inventory count 206).
    QString CounterField();

    // Start-up data step: renumbers the inventory counts once per database.
    static bool UpgradeInventCounters(TDbObject *Db);
};

// The document of the stores area and the base of the sales, purchase, transfer, inventory
// and assembly documents: the lines, the barcode decoder, the optional line pictures, the
// document's store and the store the user works in, and the answers that tell the lines and
// the grid what this kind of document uses.
class TStoreDoc : public TCustomDoc
{
public:
    TStoreDoc(TModule *Module, qint16 DocType);
    ~TStoreDoc() override;
    QString ClassName() const override { return QStringLiteral("TStoreDoc"); }

    TStoreModule *Module() const;
    TStoreDocType *TypeData() const;
    TStoreDocDetails *Items() const { return FItems; }
    TItemBarcodeDecoder *BarcodeDecoder() const { return FBarcodeDecoder.get(); }
    TStoreDocDetImages *ItemsImages() const { return FItemsImages; }
    TDocEffect StoreEffect() { return GetStoreEffect(); }
    bool IsReturn() { return GetIsReturn(); }
    bool LimitsToSource() { return GetLimitsToSource(); }
    bool VatInPrice() { return GetVatInPrice(); }
    bool RoundVatPrice() { return GetRoundVatPrice(); }
    bool UseUserPrice() { return GetUseUserPrice(); }
    bool UseSpecifications() { return GetUseSpecifications(); }
    bool CanSelectSourcItems() const { return true; }
    std::vector<bool> &SelSourceRows() { return FSelSourceRows; }

    // The store records are looked up by id in the stores list, never kept as pointers.
    int CurrentStoreId();
    int DocStoreId();
    TCacheListBranchItem *CurrentStore();
    TCacheListBranchItem *DocStore();
    void SetDocStoreId(int StoreId) { FOrginalStoreId = StoreId; }
    void SetCurrentStoreId(int StoreId)
    {
        FCurrentStoreId = StoreId;
        FCurrentStoreTaken = true;
    }

    // The materials and products movements of assemblies and disassemblies (212, 213, 216,
    // 217): each is one half of its assembly document.
    static bool IsAssemblyMovementType(int DocType);

    // --- overrides ---
    // A stored assembly movement is shown, never changed alone: saved or deleted without its
    // other half it would leave the assembly's materials and products apart.
    bool GetUpdatable() override;
    bool DoSaveLastCheck() override;
    bool DoLoadFromDoc(TDoc *Source, bool AsSource) override;
    std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) override;
    void CreateComponents() override;
    TDocComponent *GetDetails() override { return FItems; }
    TBiRecord *GetCurrentBranch() override;
    int GetDocStoreId() override;
    bool CanUseField(int FieldId) override;
    bool CanEditField(int FieldId) override;

    // --- overridable steps ---
    virtual bool UseGlobCost() { return false; }
    virtual TDocEffect GetStoreEffect();
    virtual int GetCurrentStore();
    virtual int GetDocStore();
    virtual bool GetRoundVatPrice() { return false; }
    virtual std::unique_ptr<TStoreDocDetails> CreateDetails();
    virtual bool GetUseUserPrice() { return false; }
    virtual TCacheList *GetCacheUnits();
    virtual bool GetVatInPrice();
    virtual bool GetUseSpecifications() { return false; }
    virtual bool ThisDocUpdatesItemCost();
    virtual bool RSDImportCSV(const QString &FileName);
    virtual bool GetIsReturn() { return false; }
    // The lines made from a source document's lines give back at most what each source line
    // has left (a return made from its invoice): a return by default.
    virtual bool GetLimitsToSource() { return GetIsReturn(); }
    virtual bool IsOutDoc() { return GetStoreEffect() == deDecrease; }
    virtual bool IsPharmaSalesInv() { return false; }
    virtual bool CanOutOfStock();
    // A pharmacy's medicine line without a batch moves the stock that has none (stock that
    // came in before batches were kept), as a batch of its own: only the documents that
    // settle a count do so; every other document names the batch of its packs.
    virtual bool MovesStockWithoutBatch() { return false; }
    virtual bool CanUseDetQuickSave();
    virtual bool CanUseSerialNo();
    virtual bool CanUseBatchNo();
    virtual bool CanUseExpireDate();
    virtual bool CanUseMedicineSN();
    virtual bool CanUseProp(int Index);
    virtual bool CanEditProp(int Index)
    {
        (void)Index;
        return false;
    }
    virtual bool UseColDiscount();
    virtual bool UseColDiscountPercent();

    bool UseAutoExpireDate();
    bool UseBarcodeReader();
    bool CanUseItemImage();
    TDocItemImageOptions DocItemImageOption();

    // The work mode of the pharmacy trade (local key "IsPharma").
    static bool IsPharma();

protected:
    std::vector<bool> FSelSourceRows;
    TStoreDocDetails *FItems = nullptr;      // owned by the component list
    int FOrginalStoreId = 0;
    int FCurrentStoreId = 0;
    bool FCurrentStoreTaken = false;
    std::unique_ptr<TItemBarcodeDecoder> FBarcodeDecoder;
    TStoreDocDetImages *FItemsImages = nullptr; // owned by the component list; none without item images
    quint32 FStoreBranchId = 0;
    bool FBranchTaken = false;
};

// A store document of type 201 without a module (lines held outside any document window);
// it moves no stock.
class TStoreDocDummy : public TStoreDoc
{
public:
    explicit TStoreDocDummy(TAbstractDbEngine *Engine = nullptr);
    QString ClassName() const override { return QStringLiteral("TStoreDocDummy"); }
    TDocEffect GetStoreEffect() override { return deNone; }
};
