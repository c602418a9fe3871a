#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"
#include "foundation/Money.h"
#include "stores/StoreConsts.h"

class TBaseLisStoreUnit;
class TStoreUnits;
class TCustomStoreItem;
class TDbObject;

// One unit of measure of an item: factor in base units, use flags, purchase price, five
// sale prices and cost. Its id is its unit id, its code and names those of the unit of
// measure in the cached units list.
class TBaseStoreUnit : public TBiRecord
{
public:
    TBaseStoreUnit() { TBaseStoreUnit::Clear(); }

    void Clear() override;
    // Idx, UnitId, UnitNo, UnitFactor, UnitFlag, Price1..Price5, PPrice, Cost.
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    QString GetAL(TLangOption Lang) const override;
    QString GetCode() const override;
    quint32 GetId() const override { return FUnitId; }
    void SetId(quint32 Value) override { FUnitId = quint8(Value); FId = Value; FLinkIdx = -1; }

    virtual quint32 GetItemId() const = 0;
    virtual Money GetPrices(int Index) const { return Index >= 0 && Index < 5 ? FPrices[Index] : Money(); }
    virtual void SetPrices(int Index, Money Value) { if (Index >= 0 && Index < 5) FPrices[Index] = Value; }
    virtual void SetPPrice(Money Value) { FPPrice = Value; }
    virtual void SetUnitId(quint8 Value) { SetId(Value); }
    virtual void SetUnitFactor(int Value) { FUnitFactor = Value; }
    virtual void SetUnitFlag(TUnitUseFlags Value) { FUnitFlag = Value; }
    virtual void SetUnitCost(double Value) { FUnitCost = Value; }
    virtual double GetUnitCost() const { return FUnitCost; }
    // The cost when above 0, else the purchase price.
    virtual double GetGoodCost() const { return GetUnitCost() > 0 ? GetUnitCost() : FPPrice.toDouble(); }
    virtual QString GetSqlTemplate() const;
    virtual QString GetMySql(const QString &Cond) const;

    bool LoadByCondition(const QString &Cond);
    bool LoadByUnitNo(int No);
    bool LoadByUnitId(int UnitId);
    bool LoadByUnitFlag(TUnitUseFlag Flag);

    quint32 DbId() const { return FDbId; }
    void SetDbId(quint32 V) { FDbId = V; }
    quint8 UnitId() const { return FUnitId; }
    quint8 UnitNo() const { return FUnitNo; }
    void SetUnitNo(quint8 V) { FUnitNo = V; }
    int UnitFactor() const { return FUnitFactor; }
    TUnitUseFlags UnitFlag() const { return FUnitFlag; }
    bool HasFlag(TUnitUseFlag F) const { return FUnitFlag & UnitFlagBit(F); }
    Money PPrice() const { return FPPrice; }
    double UnitCost() const { return GetUnitCost(); }
    double GoodCost() const { return GetGoodCost(); }
    Money Prices(int Index) const { return GetPrices(Index); }
    // The price a sale charges on list Index (0 to 4): a list left blank sells at the sale
    // price (list 1).
    Money SalePriceOfList(int Index) const;
    // The lowest price allowed to one who may go down to list Index (0 to 4): that list's
    // price, else the nearest list above it with a price, list 2 the last one looked at;
    // none (0) when the owner gave no list from 2 down to Index a price. A blank list is no
    // floor: only list 1 itself holds a sale at the sale price.
    Money LowestPriceOfList(int Index) const;
    // SalePriceOfList as an SQL expression on the stor_it_units row Alias: what a sale on list
    // Index (0 to 4) of that unit charges. Stock valued at a sale price list takes it, so
    // that a list left blank is worth the sale price there too, not 0.
    static QString SalePriceOfListSql(int Index, const QString &Alias);
    TBaseLisStoreUnit *Owner() const { return FOwner; }
    void SetOwner(TBaseLisStoreUnit *V) { FOwner = V; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;
    TBiRecord *UnitOfMeasure() const;

    quint32 FDbId = 0;
    TBaseLisStoreUnit *FOwner = nullptr;
    quint8 FUnitId = 1;
    quint8 FUnitNo = 1;
    int FUnitFactor = 1;
    TUnitUseFlags FUnitFlag = 0;
    Money FPPrice;
    double FUnitCost = 0;
    Money FPrices[5];
    mutable int FLinkIdx = -1;
};

// The units of one item, read in UnitNo order; owns them.
class TBaseLisStoreUnit : public TBiRecordList
{
public:
    virtual quint32 GetItemId() const = 0;
    virtual std::unique_ptr<TBaseStoreUnit> CreateItem() = 0;
    virtual QString GetSqlTemplate();
    int Load() override;
    TBaseStoreUnit *Units(int Index) { return static_cast<TBaseStoreUnit *>(MyGetItems(Index)); }
    TBaseStoreUnit *UnitById(quint32 UnitId) { return static_cast<TBaseStoreUnit *>(GetItemById(UnitId)); }
    // Position of the first unit holding the flag; -1 when none.
    int IndexOfFlag(TUnitUseFlag Flag);
    TBaseStoreUnit *UnitOfFlag(TUnitUseFlag Flag);

    static int GetItemUnitsCount(quint32 ItemId);
    // Names of the item's units in the language, each with its unit id.
    static int LoadItemUnitsList(TSimpleStringList &Strings, quint32 ItemId, TLangOption Lang);

protected:
    virtual std::unique_ptr<TAbstractRecordSet> CreateRecordSet();
    virtual int DoLoad();
    std::unique_ptr<TBiRecord> CreateChild() const override;
};

// The barcodes of one unit: text and the Idx of its stored row (0 for a new one), with
// the stored rows changed and removed since the last save.
class TUnitBarcodes
{
public:
    struct TEntry
    {
        QString Text;
        quint32 Idx = 0;
    };
    int Count() const { return int(FItems.size()); }
    const TEntry &At(int I) const { return FItems[size_t(I)]; }
    int IndexOf(const QString &Text) const;
    void Add(const QString &Text, quint32 Idx);
    void Remove(int I);
    void Replace(int I, const QString &Text);
    void Clear();
    bool Changed() const { return FModifiedCount > 0 || FDeletedCount > 0 || FNewCount > 0; }
    void ResetCounts();
    QString Text() const;

    std::vector<TEntry> FItems;
    int FModifiedCount = 0;
    int FDeletedCount = 0;
    int FNewCount = 0;
    std::vector<quint32> FLstModified; // stored rows whose text changed
    std::vector<quint32> FLstDeleted;  // stored rows removed
    std::vector<int> FInsertedNow;     // positions given a row id by the running save
};

// A unit as the item window edits it, with its barcodes.
class TStoreItemUnit : public TBaseStoreUnit
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    quint32 GetItemId() const override;
    void SetPrices(int Index, Money Value) override;
    void SetPPrice(Money Value) override;
    void SetUnitId(quint8 Value) override;
    void SetUnitFactor(int Value) override;
    void SetUnitFlag(TUnitUseFlags Value) override;
    void SetUnitCost(double Value) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TStoreItemUnit>(); }

    TStoreUnits *StoreOwner() const;
    bool AddBarcode(const QString &Text);
    bool RemoveBarcode(const QString &Text);
    bool ReplaceBarcode(const QString &Old, const QString &New);
    // The single-barcode field of the units grid.
    void SetBarCode(const QString &Text);
    QString GetBarCode() const { return FBarCode.Text(); }
    void FillBarcodeList(QStringList &Strings) const;
    bool OneBarcode() const { return FBarCode.Count() < 2; }
    QString GetGTIN() const;
    void SetGTIN(const QString &Text);
    // Reads a medicine pack's GS1 code: on success the unit takes its GTIN.
    bool DecodeMedicineQR(const QString &Code, QString &SerialNo, double &Expiry);

    bool Modified() const { return FModified; }
    void SetModified(bool V) { FModified = V; }
    bool IsNew() const { return FIsNew; }
    void SetIsNew(bool V) { FIsNew = V; }
    TUnitBarcodes &Barcodes() { return FBarCode; }
    const TUnitBarcodes &Barcodes() const { return FBarCode; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    bool FIsNew = true;
    TUnitBarcodes FBarCode;
    bool FModified = false;
};

// The units of one item as edited: removed stored units wait for the save; errors are
// reported by code.
class TStoreUnits : public TBaseLisStoreUnit
{
public:
    TStoreUnits();
    ~TStoreUnits() override;
    std::unique_ptr<TBaseStoreUnit> CreateItem() override;

    TStoreItemUnit *Items(int Index) { return static_cast<TStoreItemUnit *>(MyGetItems(Index)); }
    TStoreItemUnit *ItemOfFlag(TUnitUseFlag Flag);
    virtual void NotifyError(int Code);
    virtual TStoreItemUnit *AddUnit();
    void DoNew();
    void RemoveUnit(int Index);
    void RemoveUnit(TStoreItemUnit *Unit) { RemoveUnit(FItems.indexOf(Unit)); }
    void ApplyFlag(int Index, TUnitUseFlag Flag);
    void ApplyFlag(TStoreItemUnit *Unit, TUnitUseFlag Flag) { ApplyFlag(FItems.indexOf(Unit), Flag); }
    // Checks and completes the prices; false with ErrorCode 102 or 103.
    bool Validate(int &ErrorCode);
    bool BarcodeExists(const QString &Barcode);
    bool GetModified();
    // Whether a unit was changed, added or removed: the units a new item starts with, not
    // yet stored, are no change (GetModified counts them, for they are written).
    bool GetEdited();
    // Writes the changed units and barcodes inside the caller's transaction.
    bool Save(TDbObject &Db);
    void AfterSave(bool Success);
    int Load() override;

    std::function<void(int)> FNotifyError;
    bool FCheckDbForBarcode = true;
    TStoreItemUnit *LastValidated() const { return FLastChecked; }
    int DeletedCount() const { return int(FDeleted.size()); }

protected:
    bool DoSave(TDbObject &Db);
    bool SaveBarcodes(TDbObject &Db);
    bool LoadBarcodes();

    std::vector<std::unique_ptr<TStoreItemUnit>> FDeleted;
    TStoreItemUnit *FLastChecked = nullptr;
    std::vector<TStoreItemUnit *> FInsertedNow; // units given a row id by the running save
};

// The units of an item object.
class TItemUnits : public TStoreUnits
{
public:
    explicit TItemUnits(TCustomStoreItem *Owner) : FOwnerItem(Owner) {}
    quint32 GetItemId() const override;
    TCustomStoreItem *OwnerItem() const { return FOwnerItem; }
    // An item that holds no stock keeps its first unit only; a note's has no prices.
    void NatureChange();

private:
    TCustomStoreItem *FOwnerItem;
};

// The units of an item known by id only (components).
class TItemCompUnits : public TStoreUnits
{
public:
    explicit TItemCompUnits(quint32 ItemId = 0) : FItemId(ItemId) {}
    quint32 GetItemId() const override { return FItemId; }
    void SetItemId(quint32 V) { FItemId = V; }

private:
    quint32 FItemId;
};

// The label barcode read for an item.
struct TItemBarcodeData
{
    quint32 ItemId = 0;
    QString ItemCode;
    quint8 BarcodeType = 0;
    quint8 UnitId = 0;
    int PropValues[5] = {0, 0, 0, 0, 0};
    quint8 PropsIds[5] = {0, 0, 0, 0, 0};
    int ExpireDate = 0;
    int BalancePrice = 0;
    QString BatchNo;
    QString Barcode;
    quint16 Nature = 0;
    bool IsService = false;
    bool IsMemo = false;
    void *SerialNo = nullptr; // not owned
    bool Result = false;
    bool Deleted = false;
    quint32 SrcDetId = 0;
    int StoreId = 0;
    Money Vat;
};
std::unique_ptr<TItemBarcodeData> NewItemBarcodeData();
void FreeItemBarcodeData(std::unique_ptr<TItemBarcodeData> &Data);
