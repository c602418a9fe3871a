#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "documents/SalesCacheLists.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"
#include "foundation/VarRec.h"

class TAbstractRecordSet;
class TCacheList;
class TDbObject;
class TPurchSalesData;
class TSalePurchDocList;

// The side lists of a sales header: deductions, additions, taxes and payments. Each list
// holds one entry per master record of its kind; the entries whose value is not 0 are kept
// as rows of the list's table, keyed by the document id. A change of an entry tells the
// header, which recomputes its totals. Windows edit a list through its working copy (the
// edit list) and take the copy back only when the user confirms.

// One entry: the master record's id, a value, a currency and its factor.
class TSalePurchDocListItem
{
public:
    explicit TSalePurchDocListItem(TSalePurchDocList *List);
    TSalePurchDocListItem(TSalePurchDocList *List, quint32 Id);
    TSalePurchDocListItem(TSalePurchDocList *List, Money Value, quint32 Id);
    virtual ~TSalePurchDocListItem() = default;
    TSalePurchDocListItem(const TSalePurchDocListItem &) = delete;
    TSalePurchDocListItem &operator=(const TSalePurchDocListItem &) = delete;

    // --- overridable steps ---
    virtual void SetValue(Money Value);
    // The amount the entry contributes (tax, addition and deduction entries: the
    // calculated value).
    virtual Money GetValue() const { return FValue; }
    virtual bool GetModified() const { return FModified; }
    virtual void Reset();
    // Copies the values of Source (its row key, master id and modified flag too).
    virtual void DoCopy(const TSalePurchDocListItem *Source);
    virtual void LoadFromRecordSet(TAbstractRecordSet *Rs);
    // The defaults of a new entry from its master record; nothing here.
    virtual void TakeDefaults(TBiRecord *Master) { Q_UNUSED(Master); }

    // --- answers ---
    TSalePurchDocList *Owner() const { return FOwner; }
    quint32 Id() const { return FItemId; }
    qint64 DbId() const { return FDbId; }
    void SetDbId(qint64 Value) { FDbId = Value; }
    bool Modified() const { return GetModified(); }
    void SetModified(bool Value) { FModified = Value; }
    Money Value() const { return GetValue(); }
    int CurrencyId() const { return FCurrencyId; }
    Money Factor() const { return FFactor; }
    // Value x factor.
    Money ValueLocal() const;
    // The code and names of the master record (cached list of the owner).
    QString Code() const;
    QString Name(TLangOption Lang) const;
    TBiRecord *Master() const;

protected:
    // Marks the entry modified and tells its list.
    void Changed();

    bool FModified = false;
    TSalePurchDocList *FOwner = nullptr;
    qint64 FDbId = 0;
    quint32 FItemId = 0;
    Money FValue;
    int FCurrencyId = 1;
    Money FFactor = Money::fromRaw(Money::Scale);

    friend class TSalePurchDocList;
};

// An entry of a tax, addition or deduction: a fixed amount (FValue is the amount and
// FValueCalc equals it) or a percentage (FValue and FPerc hold the percent, FValueCalc the
// amount it comes to).
class TDocTaxAddCutItem : public TSalePurchDocListItem
{
public:
    using TSalePurchDocListItem::TSalePurchDocListItem;

    void SetValue(Money Value) override;
    Money GetValue() const override { return FValueCalc; }
    void Reset() override;
    void DoCopy(const TSalePurchDocListItem *Source) override;
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    // The amount of the entry: its own value here.
    virtual Money CalcValue() const { return FValue; }

    TDocAddCutValueType ValueType() const { return FValueType; }
    void SetValueType(TDocAddCutValueType Value) { FValueType = Value; }
    Money Perc() const { return FPerc; }
    bool IsSystem() const { return FIsSystem; }
    // The value as typed (the percent of a percentage entry).
    Money UserValue() const { return FValue; }
    // A percentage entry computes its amount again (the header's totals changed).
    void ReCalcValue();
    // The entry becomes a fixed amount of Value (a percentage entry too).
    void SetFixedAmount(Money Value);

protected:
    TDocAddCutValueType FValueType = vtFixed;
    Money FPerc;
    bool FIsSystem = false;
    Money FValueCalc;
};

// An entry whose value type is a record of the calculation types (cached list 307).
class TDocBaseItem : public TDocTaxAddCutItem
{
public:
    using TDocTaxAddCutItem::TDocTaxAddCutItem;
    TBiRecord *GetCalcType() const;
};

class TDocCutItem : public TDocBaseItem
{
public:
    using TDocBaseItem::TDocBaseItem;
    void TakeDefaults(TBiRecord *Master) override;
};

// A deduction: a percentage of the items total (type 1) or of the items net (type 2).
class TDocDeduction : public TDocCutItem
{
public:
    using TDocCutItem::TDocCutItem;
    Money CalcValue() const override;
};

class TDocAddItem : public TDocBaseItem
{
public:
    using TDocBaseItem::TDocBaseItem;
    void TakeDefaults(TBiRecord *Master) override;
    void DoCopy(const TSalePurchDocListItem *Source) override;
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    void Reset() override;
    TDocAddOwnerType OwnerType() const { return TDocAddOwnerType(FOwnerType); }
    void SetOwnerType(TDocAddOwnerType Value) { FOwnerType = quint8(Value); }
    TBiRecord *CalcType() const { return GetCalcType(); }

protected:
    quint8 FOwnerType = aot_Account;
};

// An addition: a percentage of the items total (type 1) or of the items net (type 2).
class TDocAddition : public TDocAddItem
{
public:
    using TDocAddItem::TDocAddItem;
    Money CalcValue() const override;
};

// A payment by one method, with its explanation (cheque or paper data).
class TDocPaymentItem : public TSalePurchDocListItem
{
public:
    using TSalePurchDocListItem::TSalePurchDocListItem;
    void Reset() override;
    void DoCopy(const TSalePurchDocListItem *Source) override;
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    QString Explain() const { return FExplain; }
    void SetExplain(const QString &Value);
    // Another currency: the value is set again (from 0), so that the entry notifies.
    void ChangeCurrency(int Id, Money Factor);

protected:
    QString FExplain;
};

// A side list. The lists are owned by their header and bound to a cached master list.
class TSalePurchDocList
{
public:
    explicit TSalePurchDocList(TPurchSalesData *Owner);
    virtual ~TSalePurchDocList();
    TSalePurchDocList(const TSalePurchDocList &) = delete;
    TSalePurchDocList &operator=(const TSalePurchDocList &) = delete;

    // --- overridable steps ---
    // One entry per master record, in master order; entries without a row take their
    // master's defaults. The list is modified afterwards.
    virtual void LoadFromCache();
    // A new entry of the list's class for the master id.
    virtual std::unique_ptr<TSalePurchDocListItem> CreateItem(quint32 Id) = 0;
    // Tells the header that an entry changed.
    virtual void NotifyOwner() = 0;
    // The key of the cached calculation types; 0 for none.
    virtual quint32 CalcTypesKey() const = 0;
    virtual TSalePurchDocList *GetEditList();
    // A new empty list of the same class for the same header.
    virtual std::unique_ptr<TSalePurchDocList> NewList() const = 0;
    virtual void DbNames(QString &Table, QString &Columns, QString &Flags) const = 0;
    // The values of an entry's row in the order of DbNames' columns (Idx first).
    virtual TConstArray MakeValuesArray(int Index) = 0;
    virtual void ForceModified();
    virtual TSalePurchDocListItem *FindItemById(quint32 Id, bool Create);
    virtual TSalePurchDocListItem *SetValueById(quint32 Id, Money Value);

    // --- entries ---
    int Count() const { return int(FItems.size()); }
    TSalePurchDocListItem *Items(int i) const { return FItems.at(size_t(i)).get(); }
    int IndexOfId(quint32 Id) const;
    // The value of the entry of that master (0 without one).
    Money ItemValueById(quint32 Id) const;
    Money GetItemValueById(quint32 Id) const { return ItemValueById(Id); }
    Money Sum() const;
    // The sum of the entries whose master id is none of Ids.
    Money SumNotIds(std::initializer_list<quint32> Ids) const;
    void Clear();
    // Every entry reset; the list is not modified.
    void Reset();
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    TPurchSalesData *Owner() const { return FOwner; }
    TCacheList *CacheList() const { return FCacheList; }
    void SetCacheList(TCacheList *Value) { FCacheList = Value; }
    TSalePurchDocList *EditList() { return GetEditList(); }

    // --- working copy ---
    void StartEditMode();
    // Accepted and changed: the list becomes a copy of the working copy and tells its header.
    void EndEditMode(bool Accepted);
    void CopyFrom(const TSalePurchDocList *Source);
    // The target emptied, given the source's modified flag and a clone of every entry.
    static void DoCopy(const TSalePurchDocList *Source, TSalePurchDocList *Target);

    // --- database ---
    bool Load(qint64 DocId);
    bool LoadFromRecordSet(TAbstractRecordSet *Rs);
    // Writes the changed entries: a row per entry whose value is not 0; a row whose entry
    // went back to 0 is deleted. True when every statement succeeded.
    bool Save(qint64 DocId);

    // An entry changed: the list is modified and, unless loading or told not to, tells its
    // header.
    void ChildChanged(TSalePurchDocListItem *Item);

    bool TellParentOnChildNotify = true;
    bool IsLoading = false;

protected:
    TDbObject *Db() const;
    std::vector<std::unique_ptr<TSalePurchDocListItem>> FItems;
    TCacheList *FCacheList = nullptr;
    std::unique_ptr<TSalePurchDocList> FEditList;
    bool FModified = false;
    TPurchSalesData *FOwner = nullptr;
};

// The deductions and additions: their percentage entries follow the header's totals.
class TDocBaseList : public TSalePurchDocList
{
public:
    using TSalePurchDocList::TSalePurchDocList;
    // Every entry computes its amount again, without telling the header.
    void OnDocTotalChange();
};

class TDocTaxListBase : public TDocBaseList
{
public:
    using TDocBaseList::TDocBaseList;
};

// The taxes: the document's VAT is the entry of tax 1, the sales tax that of tax 2.
class TDocTaxList : public TDocTaxListBase
{
public:
    using TDocTaxListBase::TDocTaxListBase;
    std::unique_ptr<TSalePurchDocListItem> CreateItem(quint32 Id) override;
    void NotifyOwner() override;
    quint32 CalcTypesKey() const override { return 0; }
    std::unique_ptr<TSalePurchDocList> NewList() const override;
    void DbNames(QString &Table, QString &Columns, QString &Flags) const override;
    TConstArray MakeValuesArray(int Index) override;
    Money GetVAT() const { return ItemValueById(VatValueId); }
    void SetVAT(Money Value) { SetValueById(VatValueId, Value); }
};

class TDocCutListBase : public TDocBaseList
{
public:
    using TDocBaseList::TDocBaseList;
};

class TDocDeductions : public TDocCutListBase
{
public:
    using TDocCutListBase::TDocCutListBase;
    std::unique_ptr<TSalePurchDocListItem> CreateItem(quint32 Id) override;
    void NotifyOwner() override;
    quint32 CalcTypesKey() const override { return ckAddsTypes; }
    std::unique_ptr<TSalePurchDocList> NewList() const override;
    void DbNames(QString &Table, QString &Columns, QString &Flags) const override;
    TConstArray MakeValuesArray(int Index) override;
};

class TDocAddListBase : public TDocBaseList
{
public:
    using TDocBaseList::TDocBaseList;
    Money GetSumOwnerType(TDocAddOwnerType Type) const;
    Money GetSumSupplier() const { return GetSumOwnerType(aot_Supplier); }
    // An addition takes the owner type of its master record too.
    TSalePurchDocListItem *SetValueById(quint32 Id, Money Value) override;
};

class TDocAdditions : public TDocAddListBase
{
public:
    using TDocAddListBase::TDocAddListBase;
    std::unique_ptr<TSalePurchDocListItem> CreateItem(quint32 Id) override;
    void NotifyOwner() override;
    quint32 CalcTypesKey() const override { return ckAddsTypes; }
    std::unique_ptr<TSalePurchDocList> NewList() const override;
    void DbNames(QString &Table, QString &Columns, QString &Flags) const override;
    TConstArray MakeValuesArray(int Index) override;
};

class TDocPaymentsBase : public TSalePurchDocList
{
public:
    using TSalePurchDocList::TSalePurchDocList;
};

// The payments: 1 cash, 2 cheque, 3 transfer, 4 card; any other method counts as other.
class TDocPayments : public TDocPaymentsBase
{
public:
    using TDocPaymentsBase::TDocPaymentsBase;
    std::unique_ptr<TSalePurchDocListItem> CreateItem(quint32 Id) override;
    void NotifyOwner() override;
    quint32 CalcTypesKey() const override { return 0; }
    std::unique_ptr<TSalePurchDocList> NewList() const override;
    void DbNames(QString &Table, QString &Columns, QString &Flags) const override;
    TConstArray MakeValuesArray(int Index) override;

    void ZeroPayments();
    void DoSimplePaymentCash(Money Value);
    void DoSimplePaymentNet(Money Value);
    void DoSimplePayment2(Money Cash, Money Net);
    Money GetPaidCash() const;
    Money GetPaidCheck() const;
    Money GetPaidTransfare() const;
    Money GetPaidNet() const;
    Money GetPaidOther() const;
};
