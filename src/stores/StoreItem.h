#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "stores/ItemComponents.h"
#include "stores/ItemProps.h"
#include "stores/ItemUnits.h"
#include "stores/StoreConsts.h"

class TCacheListProps;
class TCacheListStores;
class TCacheListUnits;
class TCacheListItmCats;
class TCacheListItmGroups;

// The pictures of an item (stores/ItemImages.h). With "UseItemImages" on, an item makes
// them through CreateItemImagesHook (the stores install the attachments' pictures); without
// the hook an item has no pictures.
class TItemImages;
class TCustomStoreItem;
extern std::function<std::unique_ptr<TItemImages>(TCustomStoreItem *Item)> CreateItemImagesHook;

// One item with its units, prices and barcodes, components, locations, reorder levels,
// properties and pictures: loaded, edited under the item rules, validated and saved in one
// transaction. Made in two steps (construct, then Initialize, or Make<T>()), since the
// parts come from overridable factories.
class TCustomStoreItem : public TDbObject
{
public:
    explicit TCustomStoreItem(TAbstractDbEngine *Engine = nullptr);
    ~TCustomStoreItem() override;
    QString ClassName() const override { return QStringLiteral("TCustomStoreItem"); }
    void Initialize();
    template <class T = TCustomStoreItem, class... Args>
    static std::unique_ptr<T> Make(Args &&...args)
    {
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        p->Initialize();
        return p;
    }

    // Overridable steps
    virtual bool GetAutoCode() const;
    virtual bool GetModified();
    virtual QString GetNewCode();
    virtual quint32 GetNewItemId() { return 0; }
    virtual TItemImages *GetImages() { return FItemImages.get(); }
    virtual std::unique_ptr<TItemProps> CreateProps();
    virtual std::unique_ptr<TItemUnits> CreateUnits();
    virtual std::unique_ptr<TItemCompList> CreateComponents();
    virtual std::unique_ptr<TItemLocations> CreateLocations();
    virtual bool DoDelete();
    virtual void DoNew();
    virtual bool DoValidate();
    virtual bool DoValidateBasic();
    // Every text of the item fits its column (code, names, barcodes).
    virtual bool DoValidateTexts();
    virtual bool DoSave();
    virtual bool DoSaveBasic();
    virtual bool DoLoadBasic(const QString &Cond);

    bool New();
    bool Load(quint32 ItemId);
    bool DoLoad(const QString &Cond);
    bool Validate();
    // A code or barcode of this item that another stored item has: true, with ErrCode
    // (ieDupCode or ieDupBarcode) and ErrValues (the code and the other item's name) set.
    bool FindUsedCodes();
    bool Save();
    bool Delete();
    static quint32 VarToDetId(const QVariant &V);

    bool _ValidateNewUnit(quint8 UnitId);
    bool _ValidateUnitFactor(int UnitIndex, int Factor);
    void NotifyValidateError(int Code);
    void NotifyDataChange(int Code);

    // Properties
    TMyBiRecord *Names() const { return FBasic.get(); }
    quint32 ItemId() const { return FBasic->Id(); }
    QString Code() const { return FBasic->Code(); }
    void SetCode(const QString &V);
    // The code a new item starts with (the next free one): kept and saved as typed would be,
    // yet the item is not modified by it.
    void StartCode(const QString &V);
    // One more than the largest numeric item code, as read now (the saving transaction
    // takes its own, locked).
    QString NextFreeCode();
    QString NameA() const { return FBasic->A(); }
    QString NameL() const { return FBasic->L(); }
    void SetNameA(const QString &V) { FBasic->SetA(V); }
    void SetNameL(const QString &V) { FBasic->SetL(V); }
    bool IsNew() const { return FIsNew; }
    bool Deleted() const { return FDeleted; }
    Money Vat() const { return FVat; }
    void SetVat(Money V);
    quint32 ItemCat() const { return FItemCat; }
    void SetItemCat(quint32 V);
    TLabelBarcode BarcodeType() const { return FBarcodeType; }
    void SetBarcodeType(TLabelBarcode V);
    QString Groups() const { return FGroups; }
    void SetGroups(const QString &V);
    TItemType ItemType() const { return FItemType; }
    void SetItemType(TItemType V);
    TItemNature ItemNature() const { return FItemNature; }
    void SetItemNature(TItemNature V);
    TItemScale ScaleType() const { return FScaleModeType; }
    void SetScaleType(TItemScale V);
    TWarehousing StoreMethod() const { return FStoreMethod; }
    void SetStoreMethod(TWarehousing V);
    QString ItemModel() const { return FPropsValues->ItemModel(); }
    void SetItemModel(const QString &V);
    double SaleUntFactor() const;
    void SetSaleUntFactor(double V);
    Money ProfitPrc(int Index) const { return Index >= 0 && Index < 5 ? FProfitPrc[Index] : Money(); }
    void SetProfitPrc(int Index, Money V);
    int ProfitToPriceM() const { return FProfitModifyPriceInt; }
    void SetProfitToPriceM(int V) { FProfitModifyPriceInt = V; }
    int ErrCode = 0;
    // The values the message of ErrCode shows (the field and its limit of ieTextTooLong).
    QVariantList ErrValues;

    bool IsService() const { return FItemNature == inService; }
    bool IsNote() const { return FItemNature == inNote; }
    bool IsCeramic() const { return FItemNature == inCeramic; }
    bool IsMedicine() const { return FItemNature == inMedicine; }
    bool IsRebar() const { return FItemNature == inRebar; }
    bool HasSerial() const { return FItemType == itSerialNo; }
    bool HasExpiryDate() const { return FItemType == itExpireDate; }
    bool IsTrueItem() const { return !IsNatureNoneReal(FItemNature); }
    bool IsCompound() const { return IsNatureCompound(FItemNature); }
    static bool HasCeramic();

    TItemUnits *Units() const { return FUnits.get(); }
    TItemCompList *Components() const { return FComponents.get(); }
    TItemLocations *StoreLocations() const { return FStoreLocations.get(); }
    TItemReorders *ReOrders() const { return FReOrders.get(); }
    TItemProps *PropsValues() const { return FPropsValues.get(); }

    std::function<void(int)> FOnValidateError;
    std::function<void(int)> FOnDataChange;

    // The sort of item lists: shorter codes first, then the code text.
    static QString GetItemSort(const QString &Alias);
    static Money StringToProfitPcentValue(const QString &S, int Index);
    static void StringToProfitPcent(const QString &S, Money (&Values)[5]);
    static QString ProfitPcentToString(const Money (&Values)[5]);
    // The sale price a profit percent gives: Base x (100 + Percent) / 100, to four decimals,
    // half to even on the decimal values (the items window and the price list share it).
    static Money ProfitPrice(double Base, Money Percent);
    // Start-up schema upgrades of databases made before these columns existed.
    static bool UpgradeItemUnitsData(TAbstractDbEngine *Engine);
    static bool UpgradeProfitPcent(TAbstractDbEngine *Engine);

protected:
    void AfterSave(bool Success);

    TCacheListProps *FCacheLstProps = nullptr;
    TCacheListStores *FCacheLstStores = nullptr;
    TCacheListUnits *FCacheLstUnits = nullptr;
    TCacheListItmCats *FCacheLstItmCats = nullptr;
    TCacheListItmGroups *FCacheLstItmGroups = nullptr;
    bool FIsNew = true;
    std::unique_ptr<TMyBiRecord> FBasic;
    bool FModified = false;
    bool FDeleted = false;
    Money FVat;
    quint32 FItemCat = 1;
    TLabelBarcode FBarcodeType = btNone;
    QString FGroups;
    TItemType FItemType = itNormal;
    TItemNature FItemNature = inReadyProduct;
    TItemScale FScaleModeType = isNone;
    TWarehousing FStoreMethod = iwAvg;
    std::unique_ptr<TItemUnits> FUnits;
    std::unique_ptr<TItemCompList> FComponents;
    std::unique_ptr<TItemLocations> FStoreLocations;
    std::unique_ptr<TItemReorders> FReOrders;
    std::unique_ptr<TItemProps> FPropsValues;
    Money FProfitPrc[5];
    int FProfitModifyPriceInt = 0;
    std::unique_ptr<TItemImages> FItemImages;
    bool FCodeGenerated = false; // the code of the running save was generated
};

// The item class windows and importers make.
class TStoreItem : public TCustomStoreItem
{
public:
    using TCustomStoreItem::TCustomStoreItem;
    QString ClassName() const override { return QStringLiteral("TStoreItem"); }
};

