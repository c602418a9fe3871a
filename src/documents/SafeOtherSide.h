#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "documents/CacheLists.h"
#include "documents/SafeCacheLists.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"

class TAbstractRecordSet;

// The kinds of counter-party a cash or bank voucher is paid to or received from (a
// customer, a supplier, an expense client, a ledger account, a safe, a bank account, the
// sales treasury, petty cash, a worker). Each kind is a row of saf_otherside_types served by
// a class that finds, loads and shows one counter-party of that kind and knows its
// balance. Classes register by kind id at start, so the safes area offers the kinds of
// other areas (customers, suppliers, accounts) without knowing them.

// ---- pickers the safes area installs ----------------------------------------------------------------

// A dialog that asks for one record.
class TDlgSelectBiRecord
{
public:
    virtual ~TDlgSelectBiRecord() = default;
    // True when a record was chosen; Result is then that record (shared with its list).
    virtual bool Execute() = 0;
    TBiRecord *Result = nullptr;
};

// Asks for a safe or bank account of one kind.
class TDlgSelectSafeByType : public TDlgSelectBiRecord
{
public:
    TSafeType SafeType() const { return FSafeType; }
    void SetSafeType(TSafeType Value) { FSafeType = Value; }

protected:
    TSafeType FSafeType = stSafe;
};

// The pickers of a safe by kind, an expense client and a worker, installed by their dialog
// units at start (none until then: a search through a missing picker finds nothing).
extern TDlgSelectSafeByType *FSelectSafeByType;
extern TDlgSelectBiRecord *FSelectExpense;
extern TDlgSelectBiRecord *FSelectWorker;
// Makes the cash vouchers of a day's sales payments (day counter, voucher date, payment
// rows, notes); installed by the safes area, called by the sales area's end of day inside
// its own transaction.
extern std::function<bool(quint32 DayCounter, int DocDate, TAbstractRecordSet *Rows, const QString &Notes)>
    FMakeSafeDocSales;

// ---- kinds ----------------------------------------------------------------------------------------

class TSafeOtherSideType : public TCacheListItem
{
public:
    using TSearchDoneEvent = std::function<void(TSafeOtherSideType *Kind, TBiRecord *Rec)>;

    ~TSafeOtherSideType() override;
    // Makes the kind's search list (a step of its own: a constructor cannot reach the
    // kind's CreateSearchList). The registry's factories call it.
    void Initialize();

    // After the common columns, column 4: DontUse (true for any value but 0).
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    // The kind's id (what its class answers).
    virtual quint32 KindId() const = 0;

    // Finds the counter-party of that id, code, or through the kind's search dialog; on
    // success the current counter-party takes a copy of it (and a search tells
    // OnSearchDone).
    bool LoadItem(quint32 Id);
    bool SearchByCode(const QString &Code);
    bool SearchDlg();
    // The current counter-party's balance, an amount with four decimals; 0 when the
    // statement answers nothing.
    Money GetFund();
    // The current counter-party, made and cleared on first use.
    TBiRecord *GetSafeOtherSide();
    TBiRecord *SafeOtherSide() { return GetSafeOtherSide(); }
    // The record the last load or search found (not owned); none.
    TBiRecord *SearchResult() const { return FSrchResult; }
    TBiRecordSearchList *SearchList() const { return FSrchList.get(); }
    bool DontUse() const { return FDontUse; }
    Money PrevFund() const { return GetPrevFund(); }
    // Tells OnSearchDone (when set) the kind and its current counter-party.
    virtual void SearchDone();
    TSearchDoneEvent OnSearchDone;

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

    virtual std::unique_ptr<TBiRecordSearchList> CreateSearchList() = 0;
    virtual std::unique_ptr<TBiRecord> CreateSafeOtherSideItem() { return std::make_unique<TBiRecord>(); }
    virtual Money GetPrevFund() const { return Money(); }
    virtual bool DoLoadItem(quint32 Id) = 0;
    virtual bool DoSearchDlg() = 0;
    virtual bool DoSearchByCode(const QString &Code) = 0;
    virtual Money DoGetFund() = 0;
    // The current counter-party takes a copy of the found record.
    virtual void CopySearchResult();

    // The balance a statement answers (a sum read as an exact decimal); 0 for nothing.
    static Money FundOf(const QString &Sql);

    std::unique_ptr<TBiRecordSearchList> FSrchList;
    std::unique_ptr<TBiRecord> FSafeOtherSide;
    TBiRecord *FSrchResult = nullptr;
    bool FDontUse = false;
};

// A row of saf_otherside_types that no class answers: it finds nothing.
class TSafeUnknownOtherSideType : public TSafeOtherSideType
{
public:
    static constexpr quint32 ClassKindId = 0;
    quint32 KindId() const override { return ClassKindId; }
    std::unique_ptr<TBiRecord> NewInstance() const override;

protected:
    std::unique_ptr<TBiRecordSearchList> CreateSearchList() override;
    // Succeeds with the kind's own code set to "-".
    bool DoLoadItem(quint32 Id) override;
    bool DoSearchDlg() override { return false; }
    bool DoSearchByCode(const QString &) override { return false; }
    Money DoGetFund() override { return Money(); }
    void CopySearchResult() override {}
};

// Safes and bank accounts of one safe type, from the cached list of all of them (501).
class TSafeOtherSideSafeBase : public TSafeOtherSideType
{
public:
    virtual TSafeType SafeType() const = 0;

protected:
    std::unique_ptr<TBiRecordSearchList> CreateSearchList() override;
    bool DoLoadItem(quint32 Id) override;
    bool DoSearchDlg() override;
    bool DoSearchByCode(const QString &Code) override;
    Money DoGetFund() override;
};

class TSafeOtherSideTypeSafe : public TSafeOtherSideSafeBase
{
public:
    static constexpr quint32 ClassKindId = 6;
    quint32 KindId() const override { return ClassKindId; }
    TSafeType SafeType() const override { return stSafe; }
    std::unique_ptr<TBiRecord> NewInstance() const override;
};

class TSafeOtherSideTypeBankAcc : public TSafeOtherSideTypeSafe
{
public:
    static constexpr quint32 ClassKindId = 3;
    quint32 KindId() const override { return ClassKindId; }
    TSafeType SafeType() const override { return stBank; }
    std::unique_ptr<TBiRecord> NewInstance() const override;
};

class TSafeOtherSideTypeSalesTreasury : public TSafeOtherSideTypeSafe
{
public:
    static constexpr quint32 ClassKindId = 7;
    quint32 KindId() const override { return ClassKindId; }
    TSafeType SafeType() const override { return StSalesTreasury; }
    std::unique_ptr<TBiRecord> NewInstance() const override;
};

class TSafeOtherSideTypePettyCash : public TSafeOtherSideTypeSafe
{
public:
    static constexpr quint32 ClassKindId = 8;
    quint32 KindId() const override { return ClassKindId; }
    TSafeType SafeType() const override { return stPettyCash; }
    std::unique_ptr<TBiRecord> NewInstance() const override;
};

// Expense clients, from the cached list 512.
class TSafeOtherSideTypeExpenses : public TSafeOtherSideType
{
public:
    static constexpr quint32 ClassKindId = 4;
    quint32 KindId() const override { return ClassKindId; }
    std::unique_ptr<TBiRecord> NewInstance() const override;
    TCacheExpensesList *SrcList();

protected:
    std::unique_ptr<TBiRecordSearchList> CreateSearchList() override;
    bool DoLoadItem(quint32 Id) override;
    bool DoSearchDlg() override;
    bool DoSearchByCode(const QString &Code) override;
    // The client's opening balance plus its voucher lines; 0 for a client that is gone.
    Money DoGetFund() override;
};

// Workers, from the cached workers list (4).
class TSafeOtherSideTypeWorkers : public TSafeOtherSideType
{
public:
    static constexpr quint32 ClassKindId = 9;
    quint32 KindId() const override { return ClassKindId; }
    std::unique_ptr<TBiRecord> NewInstance() const override;

protected:
    std::unique_ptr<TBiRecordSearchList> CreateSearchList() override;
    bool DoLoadItem(quint32 Id) override;
    bool DoSearchDlg() override;
    bool DoSearchByCode(const QString &Code) override;
    // The sum of the worker's voucher lines of this kind.
    Money DoGetFund() override;
};

// ---- search lists -------------------------------------------------------------------------------------

// Searches the cached safes of one type (the search runs on the cache).
class TSafesSearchList : public TBiRecordSearchList
{
public:
    explicit TSafesSearchList(TSafeType SafeType);
    TSafeType SafeType() const { return FSafeType; }

protected:
    int DoLoad() override;
    QString GetSql(const QString &) override { return QString(); }
    std::unique_ptr<TAbstractRecordSet> CreateRecSet(const QString &) override { return nullptr; }

private:
    // The cached safes of the type, taken once; the records belong to list 501.
    std::unique_ptr<TBiRecordList> TempList;
    TSafeType FSafeType;
};

// Searches the cached expense clients.
class TExpenseSearchList : public TBiRecordSearchList
{
public:
    TExpenseSearchList();

protected:
    int DoLoad() override;
    QString GetSql(const QString &) override { return QString(); }
    std::unique_ptr<TAbstractRecordSet> CreateRecSet(const QString &) override { return nullptr; }

private:
    TCacheExpensesList *TempList = nullptr; // not owned
};

// Finds nothing.
class TDummyBiRecordSearchList : public TBiRecordSearchList
{
protected:
    int DoLoad() override;
    QString GetSql(const QString &) override { return QStringLiteral("SELECT 1, 1, 1, 1 FROM docs WHERE 0"); }
    std::unique_ptr<TAbstractRecordSet> CreateRecSet(const QString &) override { return nullptr; }
};

// ---- the registry -------------------------------------------------------------------------------------

// A registered kind class: its id and its factory (which also initialises the kind).
struct TSafeOtherSideTypeClass
{
    quint32 KindId = 0;
    QString Name;
    std::function<std::unique_ptr<TSafeOtherSideType>()> Create;
};

class TSafeOtherSideTypeClassList
{
public:
    // A class registered twice for one id: the later one counts.
    void Add(const TSafeOtherSideTypeClass &Cls);
    const TSafeOtherSideTypeClass *ClassById(quint32 Id) const;
    int Count() const { return int(FClasses.size()); }
    void Clear() { FClasses.clear(); }

private:
    std::vector<TSafeOtherSideTypeClass> FClasses;
};

// The registered kind classes of the program.
TSafeOtherSideTypeClassList &SafeOtherSideTypeClassList();
void RegisterSafeOtherSideType(const TSafeOtherSideTypeClass &Cls);
template <class T>
void RegisterSafeType(const QString &Name)
{
    RegisterSafeOtherSideType(TSafeOtherSideTypeClass{T::ClassKindId, Name, [] {
                                                          auto k = std::make_unique<T>();
                                                          k->Initialize();
                                                          return std::unique_ptr<TSafeOtherSideType>(std::move(k));
                                                      }});
}

inline constexpr quint32 ckOtherSideTypes = 510;

// 510: one kind per row of saf_otherside_types, each bound to the class registered for its
// id; rows without a class come last, as kinds that find nothing, each with a log line.
class TSafeOtherSideTypeList : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckOtherSideTypes; }
    int Load() override;
    TSafeOtherSideType *GetItems(int Index) override { return static_cast<TSafeOtherSideType *>(MyGetItems(Index)); }
    TSafeOtherSideType *KindById(quint32 Id) { return dynamic_cast<TSafeOtherSideType *>(ItemById(Id)); }
};

// What a voucher gives the counter-party chooser: its current kind (a kind of list 510)
// and its current counter-party.
class ISafeOtherSideDoc
{
public:
    virtual ~ISafeOtherSideDoc() = default;
    virtual TSafeOtherSideType *GetOtherSideType() = 0;
    virtual TBiRecord *GetSafeOtherSide() = 0;
};

// Registers list 510 and the kinds of this unit (safe, bank account, sales treasury,
// petty cash, expenses, workers).
void RegisterSafeOtherSideTypes();
