#pragma once

#include <memory>

#include "documents/CacheLists.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"

class TDbObject;

// The cached lists that sales and purchase documents choose from: VAT slices, taxes,
// additions, deductions, payment kinds, price lists, addition types, customer types, sales
// regions, and the salesmen, cashiers and purchase men taken from the workers list. The
// VAT list also answers the VAT choice of a document on which no slice is picked by hand.

// How an addition, deduction or tax is valued: a fixed amount or a percent of the invoice
// total, of its net, or of its net with additions.
enum TDocAddCutValueType { vtFixed = 0, vtInvTotal = 1, vtInvNet = 2, vtInvNetAndAdds = 3 };
// Who an addition is owed to.
enum TDocAddOwnerType { aot_Account = 0, aot_Supplier = 1 };
// Which VAT slices a fill takes: all, those used in sales, those used in purchases.
enum TVatListFillFlag { vffAll = 0, vffSales = 1, vffPurchases = 2 };

enum TSalesCacheKey : quint32 {
    ckVat = 301,
    ckTaxes = 302,
    ckAdds = 303,
    ckCuts = 304,
    ckPayTypes = 305,
    ckPriceLists = 306,
    ckAddsTypes = 307,
    ckCustTypes = 308,
    ckSaleRegions = 309,
};

// The tax ids of the VAT and of the sales tax in a document's taxes.
inline constexpr quint32 VatValueId = 1;
inline constexpr quint32 SaleTaxValueId = 2;

// The worker types of the sales lists.
inline constexpr quint32 WorkerTypeSalesMan = 2;
inline constexpr quint32 WorkerTypePurchaseMan = 3;
inline constexpr quint32 WorkerTypeCashier = 5;

// ---- additions, deductions, taxes --------------------------------------------------------------

class TAddCutCacheItem : public TCacheListItem
{
public:
    // After the common columns: ValueFlag, DefValue, IsSystem.
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TAddCutCacheItem>(); }
    TDocAddCutValueType ValueType() const { return FValueType; }
    Money DefValue() const { return FDefValue; }
    bool IsSystem() const { return FIsSystem; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    TDocAddCutValueType FValueType = vtFixed;
    Money FDefValue;
    bool FIsSystem = false;
};

// Deductions and taxes.
class TCutCacheItem : public TAddCutCacheItem
{
public:
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCutCacheItem>(); }
};

// Additions: column 7 is the owner type.
class TAddCacheItem : public TCutCacheItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TAddCacheItem>(); }
    TDocAddOwnerType OwnerType() const { return TDocAddOwnerType(FOwnerType); }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    quint8 FOwnerType = 0;
};

// ---- VAT slices -------------------------------------------------------------------------------------

class TCacheVAT : public TCacheListItem
{
public:
    // After the common columns: percent (cut to two decimals), used in sales, used in
    // purchases, reason code, reason text.
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheVAT>(); }
    bool UsedInPurchases() const { return FUsedInPurchases; }
    bool UsedInSales() const { return FUsedInSales; }
    Money Percent() const { return FPercent; }
    int WorkerType() const { return FWorkerType; }
    QString ReasonCode() const { return FReasonCode; }
    QString ReasonText() const { return FReasonText; }
    // Used in sales for main type 3, in purchases for 4; false for any other.
    bool UsedInMainType(int MainType) const;
    // A percent cut toward zero to two decimals (15.125 gives 15.12).
    static Money CutPercent(Money Value);

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    bool FUsedInPurchases = false;
    bool FUsedInSales = false;
    Money FPercent;
    int FWorkerType = 0;
    QString FReasonCode;
    QString FReasonText;
};

// 301: the VAT slices in use, by ascending percent.
class TCacheListVAT : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckVat; }
    TCacheVAT *GetItems(int Index) override { return static_cast<TCacheVAT *>(MyGetItems(Index)); }
    // The slices the flag admits, in cache order, into List (which stops owning records);
    // nothing without a list.
    void FillList(TBiRecordList *List, TVatListFillFlag Flag);
    // Their names in Lang with the slices; nothing without strings.
    void FillStrings(TBiRecordStrings *Strings, TLangOption Lang, TVatListFillFlag Flag);
    using TCacheList::FillStrings;
    // The first slice with that percent; none.
    TCacheVAT *ItemByPercent(Money Percent);
    // The VAT choices of a document: no VAT (1, -1), mixed (2, -2), the standard rate (3
    // and its percent; the default VAT when slice 3 is missing), and the export choice (the
    // slice whose code is the setting "ExportVatCode", else the standard one).
    void GetDataNoVat(quint32 &Id, Money &Percent);
    void GetDataMixed(quint32 &Id, Money &Percent);
    void GetDataStandardVat(quint32 &Id, Money &Percent);
    void GetDataExport(quint32 &Id, Money &Percent);
    // Adds the exemption reason columns to glob_vat_slices when they are missing; true
    // when nothing was missing or the columns were added.
    static bool Upgrade(TDbObject *Db);

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheVAT>(); }

private:
    bool Admits(TCacheVAT *Vat, TVatListFillFlag Flag) const;
};

// ---- the lists of one statement ------------------------------------------------------------------

// A sales list read by one statement through the document helper.
class TSalesCacheList : public TCacheList
{
public:
    virtual QString GetSql() const = 0;

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override { return DocListRecSet(GetSql()); }
};

class TCacheListTaxes : public TSalesCacheList
{
public:
    quint32 CacheKey() const override { return ckTaxes; }
    QString GetSql() const override;
    TCutCacheItem *GetItems(int Index) override { return static_cast<TCutCacheItem *>(MyGetItems(Index)); }

protected:
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCutCacheItem>(); }
};

class TCacheListAdds : public TSalesCacheList
{
public:
    quint32 CacheKey() const override { return ckAdds; }
    QString GetSql() const override;
    TAddCacheItem *GetItems(int Index) override { return static_cast<TAddCacheItem *>(MyGetItems(Index)); }

protected:
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TAddCacheItem>(); }
};

class TCacheListCuts : public TSalesCacheList
{
public:
    quint32 CacheKey() const override { return ckCuts; }
    QString GetSql() const override;
    TCutCacheItem *GetItems(int Index) override { return static_cast<TCutCacheItem *>(MyGetItems(Index)); }

protected:
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCutCacheItem>(); }
};

class TCacheListPayType : public TSalesCacheList
{
public:
    quint32 CacheKey() const override { return ckPayTypes; }
    QString GetSql() const override;
};

class TCacheListPrice : public TSalesCacheList
{
public:
    quint32 CacheKey() const override { return ckPriceLists; }
    QString GetSql() const override;
};

class TCacheListAddsTypes : public TSalesCacheList
{
public:
    quint32 CacheKey() const override { return ckAddsTypes; }
    QString GetSql() const override;
};

class TCacheCustType : public TCacheListItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheCustType>(); }
    quint32 MainType() const { return FMainType; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    quint32 FMainType = 0;
};

class TCacheListCustTypes : public TSalesCacheList
{
public:
    quint32 CacheKey() const override { return ckCustTypes; }
    QString GetSql() const override;

protected:
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheCustType>(); }
};

class TCacheListSaleRegion : public TSalesCacheList
{
public:
    quint32 CacheKey() const override { return ckSaleRegions; }
    QString GetSql() const override;
};

// ---- salesmen, cashiers, purchase men ----------------------------------------------------------------

// The workers of one type, of every branch, held from the workers list (key 4); a user
// bound to a branch sees only the branch's through the data limits.
class TCacheListSalesMenBase : public TCacheListBranchData
{
public:
    ~TCacheListSalesMenBase() override;
    virtual quint32 WorkerType() const = 0;
    QString GetSql() const override { return QString(); }
    int Load() override;
    TCacheSalesMan *GetItems(int Index) override { return dynamic_cast<TCacheSalesMan *>(MyGetItems(Index)); }

protected:
    // Reloads when the workers list was reloaded since.
    void CheckCount() override;
    // The workers list, taken on first use.
    TCacheListWorkers *SrcList();
    TCacheListWorkers *FSrcList = nullptr;

private:
    quint64 FSrcGeneration = 0;
};

class TCacheListSalesMen : public TCacheListSalesMenBase
{
public:
    TUserDataType UserDataType() const override { return udtSalesmen; }
    quint32 WorkerType() const override { return WorkerTypeSalesMan; }
};

class TCacheListCahiers : public TCacheListSalesMenBase
{
public:
    TUserDataType UserDataType() const override { return udtCashier; }
    quint32 WorkerType() const override { return WorkerTypeCashier; }
};

class TCacheListPurchaseMen : public TCacheListSalesMenBase
{
public:
    TUserDataType UserDataType() const override { return udtPurchase; }
    quint32 WorkerType() const override { return WorkerTypePurchaseMan; }
};

void RegisterSalesCacheLists();
