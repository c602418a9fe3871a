#pragma once

#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

#include "documents/DocComponent.h"
#include "documents/DocConsts.h"
#include "foundation/BiRecords.h"
#include "foundation/VarRec.h"
#include "foundation/Money.h"
#include "foundation/MyBits.h"
#include "stores/ItemProps.h"
#include "stores/ItemUnits.h"
#include "stores/StoreConsts.h"

class TAbstractRecordSet;
class TDbObject;
class TStoreDetItem;
class TStoreDoc;
class TStoreDocDetails;
class TStoreDocType;
class TStoreDetItemSerials;
class TStoreDetItemSerial;
class TSerialLine;
class TItemBarcodeDecoder;
class TSimpleStringList;
class TQtyBaseCalculator;

enum TStoreMethod { smDummy = 0, smMovingAvg = 1, smFiFo = 2, smLiFo = 3, smExpireDate = 4, smManual = 5 };

// The unit of the item in which a line is entered, with the free stock of the line's store
// expressed in that unit ("Stock - Blocked" divided by the unit's factor).
class TStoreDetItemUnit : public TBaseStoreUnit
{
public:
    explicit TStoreDetItemUnit(TStoreDetItem *Det = nullptr) : FDet(Det) {}
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TStoreDetItemUnit>(FDet); }
    void Clear() override;
    quint32 GetItemId() const override;
    QString GetSqlTemplate() const override;
    // "$StoreId" is the line's store, "$Cond" the caller's condition.
    QString GetMySql(const QString &Cond) const override;
    // The base columns, then the stock from column 12 (0 when it cannot be read).
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;

    // The unit loads of the item model, on the line's document's connection.
    bool LoadUnitById(int UnitId);
    bool LoadUnitByFlag(TUnitUseFlag Flag);
    bool LoadUnitByNo(int No);
    // The first barcode of this unit of the item; empty when there is none.
    bool EnsureLoadBarCode(QString &Barcode);

    TStoreDetItem *Det() const { return FDet; }
    Money ItemStock() const { return FStock; }
    void SetItemStock(Money Value) { FStock = Value; }
    // The id and factor without reading the unit table (a line read from its row).
    void QuickSet(quint8 UnitId, int UnitFactor);

protected:
    void CopyFields(const TAbstractBiNames *Src) override;
    // Whether the unit may come from the item rows read with the item (their columns are
    // those of this class's unit query); a unit whose query reads other columns says no.
    virtual bool UsesItemRows() const { return true; }

private:
    bool LoadWhere(const QString &Cond);
    // While the line puts an item on itself, the unit comes from the item rows read with
    // the item: the first row whose column Col masked with Mask is Value. Empty when the
    // line holds no item rows (the unit is read from the server).
    std::optional<bool> LoadFromItemRows(int Col, int Mask, int Value);
    TStoreDetItem *FDet;
    Money FStock;
};

// The item of a line: id, code and both names.
class TStoreDetItemCodeNames : public TBiRecordEdit
{
public:
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TStoreDetItemCodeNames>(); }
};

// The properties of a line: the item's model and specifications with the line's own
// name=value text. A change of a value marks the line modified.
class TStoreDetProps : public TCustomProps
{
public:
    explicit TStoreDetProps(TStoreDetItem *Owner) : FOwner(Owner) {}
    // Column Col the item's properties row id (0: none), Col + 1 model, Col + 2
    // specifications, Col + 3 the line's name=value text.
    bool Load(TAbstractRecordSet *Rs, int Col) override;
    void SetValues(const QString &Name, const QString &Text) override;
    void InheritedSetValues(const QString &Name, const QString &Text) { TCustomProps::SetValues(Name, Text); }
    TStoreDetItem *Owner() const { return FOwner; }
    // Whether the line's item is a single piece, so that a line taking it starts at one (a
    // car); the document's own rules otherwise.
    virtual bool OnePiece() const { return false; }

private:
    TStoreDetItem *FOwner;
};

// One expiry date of an item in a store: id the day number, code the whole quantity left.
class TStoreDetStockExpir : public TBiRecord
{
public:
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TStoreDetStockExpir>(); }
    int Date() const { return int(GetId()); }
    int Qty() const { return GetCode().toInt(); }
    QString DateStr() const { return A(); }
};

// One batch of an item that the line's store holds: its number, its expiry and what is left
// of it in base units.
struct TStoreBatchStock
{
    QString BatchNo;
    int Expire = 0;
    double Qty = 0;
};

class TStoreDetStockExpirList
{
public:
    explicit TStoreDetStockExpirList(TStoreDetItem *Owner) : FOwner(Owner) {}
    // Reads the stock per expiry date of the line's item in the document's store.
    bool Load();
    int Count() const { return int(FItems.size()); }
    const TStoreDetStockExpir &Items(int i) const { return *FItems.at(size_t(i)); }
    void Clear() { FItems.clear(); }
    // Adds one date's entry (Load does this per stored date).
    void Add(int Date, const QString &DateStr, int Qty);

private:
    TStoreDetItem *FOwner;
    std::vector<std::unique_ptr<TStoreDetStockExpir>> FItems;
};

// A stored line removed from its document: its row leaves doc_det at the next save.
struct TDocDetItemDeleted
{
    quint32 DetId = 0;
    int StoreId = 0;
    quint32 ItemId = 0;
    quint8 UnitId = 0;
    // The line moved serial numbers, with this stored effect: the save takes them back.
    bool Serial = false;
    TDocEffect SerialEffect = deNone;
};

class TStoreDocDetailsDeleted : public TCollectionDocDeleted
{
public:
    // Records the line's id, store, item and unit (the framework's list keeps id and item).
    void AddItem(TCollectionDocChild *Child) override;
    void AddLine(const TStoreDetItem *Line);
    std::vector<TDocDetItemDeleted> &Lines() { return FLines; }
    // Empties both lists (the framework's ids and the lines).
    void ClearAll()
    {
        Clear();
        FLines.clear();
    }

private:
    std::vector<TDocDetItemDeleted> FLines;
};

// The expiry-quantity dialog that store windows plug in: given the line's expiry list it
// answers a date and a quantity.
class TSelectExpireQtyDlg
{
public:
    virtual ~TSelectExpireQtyDlg() = default;
    int DateIndex() const { return FDateIndex; }
    int Qty() const { return FQty; }
    int Date() const { return FDate; }
    virtual void SetData(TStoreDetStockExpirList *List) = 0;
    virtual bool Execute() = 0;

protected:
    int FDateIndex = 0;
    int FQty = 0;
    int FDate = 0;
};

// One item line of a store document: a doc_det row. It reads and writes its row, works out
// its money, puts an item on itself from a code or an id, converts between units, checks
// its quantity and expiry, and answers what the line grid may edit. Derived documents
// (sales, purchases, transfers, counts) change it through the overridable steps only.
class TStoreDetItem : public TCollectionDocChild
{
public:
    TStoreDetItem(TDocComponent *Owner, const QVariantList &Values);
    ~TStoreDetItem() override;

    // --- relations ---
    TStoreDocDetails *Details() const;
    TStoreDoc *Doc() const;
    TStoreDocType *TypeData() const;

    // --- TCollectionDocChild ---
    quint32 GetDbId() override { return FDetId; }
    void SetDbId(quint32 Value) override { FDetId = Value; }
    TBiRecord *GetObj() override { return FItem.get(); }
    bool GetModified() override;
    void ClearData() override;
    bool LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    bool LoadByCode(const QString &Code) override;
    bool LoadById(quint32 ItemId) override;
    bool DoSave() override;
    bool DoValidate() override;
    bool DoDelete() override { return true; }
    bool CanEditField(int FieldId) override;
    void AfterCreate() override;
    void AfterSave(bool Success) override;

    // --- overridable steps ---
    virtual std::unique_ptr<TStoreDetItemUnit> CreateWorkUnit();
    virtual std::unique_ptr<TStoreDetProps> CreateProps();
    virtual Money GetNetB4VAT() const;
    // The line's VAT: its percent of its net before VAT, to the money's digits (where its price
    // is typed with VAT, what the price charges beyond the net).
    virtual Money GetVatValue() const;
    // The line's custom property Index (0 to 8) as printed; none on plain store lines.
    virtual QString GetCustomProps(int Index) const
    {
        (void)Index;
        return QString();
    }
    virtual void SetDose(const QString &Value);
    virtual void SetDirDisc1(Money Value);
    virtual void SetDirDisc1P(Money Value);
    virtual void SetDirDisc2(Money Value);
    virtual void SetDirDisc2P(Money Value);
    virtual Money GetDirDisc1() const { return FDirDisc1; }
    virtual Money GetDirDisc1P() const { return FDirDisc1P; }
    virtual Money GetDirDisc2() const { return FDirDisc2; }
    virtual Money GetDirDisc2P() const { return FDirDisc2P; }
    virtual Money GetDirDiscTot() const { return GetDirDisc1() + GetDirDisc2(); }
    // After a change of the line's value: a discount given as a percent takes that percent
    // of it, one given as an amount shows its new share (nothing while loading).
    void DiscountsFollowValue();
    // The discounts stay the amounts they are when the value changes next (a value typed
    // for the line is the value less those amounts).
    void KeepDiscountAmounts() { FDirDisc1ByPercent = FDirDisc2ByPercent = false; }
    // What comes off UnitPrice x UnitQty, written as the row's Discount: the stock costing
    // takes it off the line's value.
    virtual Money GetStoredDiscount() const { return GetDirDiscTot(); }
    virtual bool MyUseVat() const;
    virtual void DoCopy(const TStoreDetItem *Source);
    // The quantity calculator of the line's item nature; nullptr when none serves it.
    virtual std::unique_ptr<TQtyBaseCalculator> CreateQtyCalculator();
    virtual bool CheckQty();
    virtual bool AcceptExpire() { return true; }
    virtual bool CheckExpire(TDocEffect StoreEffect, int DocDate);
    virtual double GetUnitManualCost() const;
    virtual void SetUnitManualCost(double Value);
    virtual void SetUnitQty(Money Value);
    virtual void SetUnitPrice(double Value);
    virtual void SetActualQty(Money Value);
    virtual bool UseDefUnit();
    virtual QString GetItemCode() const;
    virtual QString GetItemBarcode() const { return FBarCode; }
    virtual QString GetItemName() const;
    virtual QString GetItemNameX(TLangOption Lang) const;
    virtual Money GetUnitQty() const { return FUnitQty; }
    virtual double GetUnitPrice() const { return FUnitPrice; }
    virtual double GetUnitPriceVAT() const { return FUnitPriceVAT; }
    virtual Money GetQtyValue() const;
    virtual void SetQtyValue(Money Value) { (void)Value; }
    virtual Money GetNetValue() const;
    virtual Money GetNetDisplayValue() const { return GetQtyValue(); }
    virtual bool LoadCharacteristics();
    virtual bool CanUseItem();
    virtual double GetUnitCost() const;
    virtual QString GetPropValue(int Index) const;
    virtual bool SaveDocDetData(int Effect);
    // The values of the line's new doc_det row in the order of DocDetInsertColumns().
    virtual TConstArray DocDetInsertValues(int Effect);
    // Whether the line's new row is all that SaveDocDetData writes for it, so that the
    // collection may write it together with the other new rows of the save. A line class
    // that writes more in SaveDocDetData answers false and is saved on its own.
    virtual bool InsertsWithOthers() const { return true; }
    virtual TDocEffect ActualStoreEffect() const;
    virtual void NotifyUnitError();
    virtual bool IsFrozen() const { return IsFrozenItem(FItemId); }
    virtual void GetDefUnitPrice();
    virtual bool CanEditBatchNo() const;
    virtual bool CanEditMedicineSerNo() const;
    virtual bool CanEditExpiry() const;
    virtual bool CanEditUnit() const;
    virtual bool CanEditQty() const;
    virtual bool CanEditPrice() const;
    virtual bool CanEditCost() const { return false; }
    virtual bool CanUseQtyValue(Money &MaxQty) const;
    virtual bool ValidateQty(Money &AllQty, Money Qty);
    virtual bool ValidateValue(Money Value) const { return Value > Money(); }
    virtual bool ValidatePrice() const { return true; }
    virtual bool ValidateDiscount() const { return true; }
    virtual void SetItemValue(Money Value);
    virtual void SetItemValueAfterVat(Money Value) { (void)Value; }
    virtual bool ShowQtyDialog() { return false; }

    // The columns of a new doc_det row and their quote flags (MakeInsertSql).
    static const QString &DocDetInsertColumns();
    static const QString &DocDetInsertFormats();
    // The store effect the line's row carries: the document's, 0 for services and text.
    int RowEffect() const;
    // The collection wrote the line's new row in this save and the server gave it DetId;
    // the line's DoSave goes on from there.
    void SetRowInserted(quint32 DetId);

    // --- units ---
    void SetUnitId(int UnitId);
    void QuickSetUnitId(int UnitId, int UnitFactor);
    int ItemUnitsCount() const;
    int FillListOfUnits(TSimpleStringList &Strings) const;

    // --- value setters ---
    void SetItemPrice(double Value);
    void SetItemVatPrice(double Value);
    void SetBonusQty(Money Value);
    void SetCostCenter(int Value);
    void SetItemAdds(Money Value);
    void SetItemCuts(Money Value);
    void SetRoundDisc(Money Value);
    void SetVatPercent(Money Value);
    void SetVatValue(Money Value);
    void SetExpireDate(int Value);
    virtual void SetBatchNo(const QString &Value);
    void SetMedicineSN(const QString &Value);
    void SetNotes(const QString &Value);
    void SetMemo(const QString &Value);
    void SetSpecifications(const QString &Value);
    void SetInvintQty(int Value);
    void SetStoreId(int Value) { FStoreId = Value; }
    void SetSrcDetId(quint32 Value) { FSrcDetId = Value; }
    void SetNoneRealItemQtyAndPrice(double Price, Money Qty);
    // Change notice of a value (the framework marks the line modified).
    void RefreshVatPriceEffect();

    // --- answers ---
    quint32 DetId() const { return FDetId; }
    int StoreId();
    quint32 ItemIdValue() const { return FItemId; }
    TStoreDetItemUnit *WorkUnit() const { return FWorkUnit.get(); }
    TStoreDetItemCodeNames *Item() const { return FItem.get(); }
    int UnitId() const { return FWorkUnit->UnitId(); }
    QString UnitName() const;
    QString UnitCode() const { return FWorkUnit->GetCode(); }
    int UnitFactor() const { return FWorkUnit->UnitFactor(); }
    Money UnitQty() const { return GetUnitQty(); }
    double UnitPrice() const { return GetUnitPrice(); }
    double UnitPriceVAT() const { return GetUnitPriceVAT(); }
    Money BonusQty() const { return FBonusQty; }
    Money TotalQty() const { return GetUnitQty() + FBonusQty; }
    Money ActualQty() const { return FActualQty; }
    Money ActualQtyDiff() const { return FActualQty - GetUnitQty(); }
    Money TempQty() const { return FTempQty; }
    void SetTempQty(Money Value) { FTempQty = Value; }
    Money SourceQty() const { return FSourceQty; }
    Money DirDisc1() const { return GetDirDisc1(); }
    Money DirDisc1P() const { return GetDirDisc1P(); }
    Money DirDisc2() const { return GetDirDisc2(); }
    Money DirDisc2P() const { return GetDirDisc2P(); }
    Money DirDiscTot() const { return GetDirDiscTot(); }
    Money ItemCuts() const { return FItemCuts; }
    Money ItemAdds() const { return FItemAdds; }
    Money RoundDisc() const { return FRoundDisc; }
    // The line's prices are typed and shown with VAT: it bears VAT and its document's prices
    // include VAT (SetUnitPrice takes a typed price so).
    bool PriceIncludesVat() const;
    // The unit price as it is typed and shown: with VAT where PriceIncludesVat, else before VAT.
    double TypedPrice() const { return PriceIncludesVat() ? GetUnitPriceVAT() : GetUnitPrice(); }
    Money QtyValue() const { return GetQtyValue(); }
    Money NetValue() const { return GetNetValue(); }
    Money NetDisplayValue() const { return GetNetDisplayValue(); }
    Money NetB4VAT() const { return GetNetB4VAT(); }
    // The live VAT amount (the stored one is StoredVatValue).
    Money VatValue() const { return GetVatValue(); }
    // A value before VAT of the line (its net, or its net after the document's deductions)
    // with the VAT its price charges, to the halala: where the price is typed with VAT, the
    // value with VAT that price gives, of which the net and the VAT are the parts.
    Money WithVatAsCharged(Money Net) const;
    Money StoredVatValue() const { return FVatValue; }
    Money VatPercent() const { return FVat; }
    // The VAT percentage as written: 0 when the line does not use VAT.
    double GetVat() const;
    Money PPrice() const { return FPPrice; }
    // The purchase price the line keeps (a made product keeps what one of it cost).
    void SetPPrice(Money Value) { FPPrice = Value; }
    Money SPrice() const { return FSPrice; }
    int CostCenter() const { return FCostCenter; }
    int VatSlicId() const { return FVatSlicId; }
    void SetVatSlicId(int Value) { FVatSlicId = qint16(Value); }
    QString Specifications() const
    {
        EnsureItemDetails();
        return FSpecifications;
    }
    QString Notes() const { return FNotes; }
    QString Memo() const { return FMemo; }
    QString Location() const
    {
        EnsureItemDetails();
        return FLocation;
    }
    QString BatchNo() const { return FBatchNo; }
    QString MedicineSN() const { return FMedicineSN; }
    // What the dose column shows and prints: the typed dose here; a trade's line may show
    // a value of its own there.
    QString Dose() const { return GetDose(); }
    virtual QString GetDose() const { return FDose; }
    int ExpireDate() const { return FExpireDate; }
    int InvintQty() const { return FInvintQty; }
    int StoreQty() const { return FStoreQty; }
    bool IsOld() const { return FIsOld != 0; }
    bool IsLoading() const { return FIsLoading; }
    bool SaveNew() const { return FSaveNew; }
    // The item's rows read in one statement while an item is put on the line (its own
    // columns and its units with their stock in the line's store; see TItemBarcodeDecoder),
    // nullptr at other times. ItemRowsHaveAllUnits() is false when they hold only some
    // units (a scanned unit barcode brings its unit alone).
    TAbstractRecordSet *ItemRows() const { return FItemRows; }
    bool ItemRowsHaveAllUnits() const { return FItemRowsAllUnits; }
    TItemNature Nature() const { return FNature; }
    TItemType ItemType() const { return FItemType; }
    TStoreMethod StoreMethod() const { return FStoreMethod; }
    TDocEffect StoreEffect() const { return FStoreEffect; }
    TLabelBarcode BarCodeType() const { return FBarCodeType; }
    QString RawBarcode() const { return FRawBarcode; }
    bool HasUserPrice() const { return FHasUserPrice; }
    bool UseMidcQR() const { return FUseMidcQR; }
    quint32 SrcDetId() const { return FSrcDetId; }
    quint32 OldSrcDetId() const { return FOldSrcDetId; }
    int SrcQty() const { return FSrcQty; }
    int OldQty() const { return FOldQty; }
    int OutQty() const { return FOutQty; }
    int QtyX() const { return FQtyX; }
    Money ReservedQty() const { return FReservedQty; }
    Money RecivedQty() const { return FRecivedQty; }
    Money NotRecivedQty() const { return FReservedQty - FRecivedQty; }
    TMyBits &Groups() { return FGroups; }
    TStoreDetProps *Props() const
    {
        EnsureItemDetails();
        return FProps.get();
    }
    QString ItemModel() const { return Props()->ItemModel(); }
    double SaleUntFactor() const { return Props()->SaleUntFactor(); }
    // The item's location in the line's store and its properties row are read when the line
    // first needs them (a line put on an item waits with them); the collection reads those
    // of every waiting line at once before it saves.
    bool ItemDetailsPending() const { return FDetailsPending; }
    void EnsureItemDetails() const;
    // Takes them from a row of ItemDetailsSql (nullptr: the item has none).
    void TakeItemDetails(TAbstractRecordSet *Rs);
    // Item id, location in StoreId, then the properties row (key, model, specifications,
    // values) of the items of a comma-separated list of ids.
    static QString ItemDetailsSql(const QString &ItemIds, int StoreId);
    bool IsService() const { return FNature == inService; }
    bool IsMedicine() const { return FNature == inMedicine; }
    bool IsCeramic() const { return FNature == inCeramic; }
    bool IsRebar() const { return FNature == inRebar; }
    bool IsJewellery() const { return FNature == inJewellery; }
    bool IsMemo() const { return FNature == inNote; }
    bool IsBalance() const { return FItemType == itBalance; }
    bool IsSerial() const;
    bool IsBatch() const;
    bool IsExpire() const;
    bool IsNew() const { return FDetId == 0; }
    // A quantity calculator serves the item's nature.
    bool HasQtyDlg() const;
    // The line's calculator, made on first use over the line's properties; nullptr when
    // the nature has none (the quantity is then typed).
    TQtyBaseCalculator *GetQtyCalculator() const;
    bool IsModifiedX() const { return FsModified; }
    void SetsModified(bool Value) { FsModified = Value; }

    // --- serial numbers (made on first use) ---
    TStoreDetItemSerials *SerialsList();
    bool HasSerialsList() const { return bool(FSerialsList); }
    QString GetSerialText();
    // --- expiry stock ---
    TStoreDetStockExpirList *GetExpireStock();
    // --- batches of a medicine leaving the store ---
    // A medicine line of the pharmacy taking stock out that no pack's code named, or a line
    // of an item kept by batch (KeptByBatch): its batch is chosen among those its store
    // holds (BatchesInStock of the lines).
    bool OffersBatches() const;
    // An item kept by expiry date that is no medicine, leaving the store in a document that
    // names batches, whose store holds batches of it that its receipts gave: it leaves by
    // those batches, so that the stock, the counts and the close find it where it was
    // taken. Asked once per item and store of the line.
    bool KeptByBatch() const;
    // The chosen batch with its expiry.
    void TakeBatch(const TStoreBatchStock &Batch);

    // --- answers used by the grid ---
    // The Stock of an item (this line's item for 0) in the document's current store.
    double GetCurrentStock(quint32 ItemId = 0);
    static bool IsFrozenItem(quint32 ItemId, TDbObject *Db = nullptr);

    // --- copying and comparing ---
    void CopyFrom(const TStoreDetItem *Line) { DoCopy(Line); }
    bool CompareWith(TStoreDetItem *Line, bool Strict);

    // Reports a message of the stores area to the document (number and arguments).
    void Notify(int MsgCode, const QVariantList &Values = {});
    // The price decimals of the documents (0..8).
    static int PriceDecimals();

protected:
    // Notice of a change: marks the line modified and tells the collection.
    void Changed(bool Refresh);
    // The database object of the line's document (its connection).
    TDbObject *Db() const;
    // Rounding of amounts (money decimals) and prices (price decimals).
    static Money MoneyRound(Money Value);
    static double PriceRound(double Value);

    std::unique_ptr<TStoreDetItemUnit> FWorkUnit;
    quint32 FDetId = 0;
    std::unique_ptr<TStoreDetItemCodeNames> FItem;
    int FStoreId = 0;
    quint32 FItemId = 0;
    double FUnitPrice = 0;
    double FUnitPriceVAT = 0;
    Money FUnitQty;
    Money FTempQty;
    Money FSourceQty;
    Money FBonusQty;
    int FCostCenter = 0;
    Money FDirDisc1P;
    Money FDirDisc1;
    Money FDirDisc2P;
    Money FDirDisc2;
    // Whether each discount was last given as a percent (it follows the line's value) or as
    // an amount (kept when the value changes). Not stored: a loaded line has amounts.
    bool FDirDisc1ByPercent = false;
    bool FDirDisc2ByPercent = false;
    Money FIndirDisc;
    Money FItemCuts;
    Money FItemAdds;
    Money FRoundDisc;
    Money FPPrice;
    Money FSPrice;
    float FSaleTax = 0;
    int FStoreQty = 0;
    qint16 FVatSlicId = 0;
    Money FVat;
    Money FVatValue;
    Money FActualPrice;
    QString FSpecifications;
    QString FNotes;
    QString FMemo;
    quint8 FIsOld = 0;
    TMyBits FGroups;
    std::unique_ptr<TStoreDetProps> FProps;
    // Made on first use (also by const answers such as GetPropValue); dropped with the item.
    mutable std::unique_ptr<TQtyBaseCalculator> FQtyCalculator;
    QString FLocation;
    quint8 FUnitsCount = 0;
    quint8 FVarProps = 0;
    TItemType FItemType = itNormal;
    TItemNature FNature = inProduct;
    int FOldQty = 0;
    int FOutQty = 0;
    int FQtyX = 0;
    Money FActualQty;
    bool FUseMidcQR = false;
    // KeptByBatch's answer, for the item and store it was asked for.
    mutable quint32 FKeptByBatchItem = 0;
    mutable int FKeptByBatchStore = -1;
    mutable bool FKeptByBatch = false;
    bool FsModified = false;
    TStoreMethod FStoreMethod = smMovingAvg;
    TDocEffect FStoreEffect = deNone;
    TLabelBarcode FBarCodeType = btNone;
    QString FBarCode;
    QString FRawBarcode;
    bool FHasUserPrice = false;
    QString FDose;
    int FExpireDate = 0;
    QString FBatchNo;
    QString FMedicineSN;
    std::unique_ptr<TStoreDetItemSerials> FSerialsList;
    // What the serial numbers ask of the line (made with the list).
    std::unique_ptr<TSerialLine> FSerialLine;
    int FInvintQty = 0;
    quint32 FSrcDetId = 0;
    int FSrcQty = 0;
    Money FReservedQty;
    Money FRecivedQty;
    quint32 FOldSrcDetId = 0;
    std::unique_ptr<TStoreDetStockExpirList> FExpireStockList;
    bool FIsLoading = false;
    bool FSaveNew = false;
    // The collection wrote the new row in the save under way (SetRowInserted).
    bool FRowInserted = false;
    TAbstractRecordSet *FItemRows = nullptr;
    bool FItemRowsAllUnits = true;
    bool FDetailsPending = false;
    double FUnitManualCost = 0;
    // The unit chosen by LoadCharacteristics for sales or for the other documents.
    int FUnitIdSale = 0;
    int FUnitIdPurchase = 0;
    // The unit a scanned code names, taken by LoadCharacteristics in place of that default
    // (the line would load the default unit and its price only to replace them); 0: none.
    int FScannedUnitId = 0;

    friend class TStoreDocDetails;
    // The medicine import puts a pack's serial number on the line without a change notice.
    friend class TStoreDrugsDetImport;
};
