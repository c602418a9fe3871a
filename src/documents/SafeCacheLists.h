#pragma once

#include <memory>
#include <vector>

#include "documents/CacheLists.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"

// Safes, bank accounts and expense clients as the cached lists that cash and bank documents
// choose from, and the two lists through which the opening-balance windows read and write
// the opening balance (PrevFund) of each safe and expense client.

// Kinds of safes: rows of saf_safes told apart by SafeType.
enum TSafeType { stSafe = 0, stBank = 1, StSalesTreasury = 2, stPettyCash = 3 };

enum TSafeCacheKey : quint32 {
    ckAllSafesBank = 501,
    ckAllSafes = 502,
    ckSafes = 503,
    ckBankAccounts = 504,
    ckExpenseTypes = 511,
    ckExpenses = 512,
};

// A safe or bank account of a branch: column 5 is its SafeType.
class TCacheSafe : public TCacheListBranchItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheSafe>(); }
    TSafeType SafeType() const { return FSafeType; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    TSafeType FSafeType = stSafe;
};

// 501: every safe and bank account that is not the system's own.
class TAllSafesBankCacheList : public TCacheListBranchData
{
public:
    quint32 CacheKey() const override { return ckAllSafesBank; }
    QString GetSql() const override;
    TCacheSafe *GetItems(int Index) override { return static_cast<TCacheSafe *>(MyGetItems(Index)); }
    TCacheSafe *SafeById(quint32 Id) { return dynamic_cast<TCacheSafe *>(ItemById(Id)); }

    // Each loads this list when empty, then empties List (which stops owning records) and
    // fills it with this list's records, in cache order: of one type, the bank accounts,
    // or everything that is not a bank account.
    void FillSubList(TBiRecordList &List, TSafeType SafeType);
    void FillSubListBankAcc(TBiRecordList &List) { FillSubList(List, stBank); }
    void FillSubListAllSafes(TBiRecordList &List);

protected:
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheSafe>(); }

private:
    void FillWhere(TBiRecordList &List, const std::function<bool(TCacheSafe *)> &Keep);
};

// 502: the safes of every type but bank accounts (petty cash and sales treasuries too),
// held from list 501. Asked for by the user data type udtSafes.
class TCacheListAllSafes : public TCacheList
{
public:
    ~TCacheListAllSafes() override;
    quint32 CacheKey() const override { return ckAllSafes; }
    TUserDataType UserDataType() const override { return udtSafes; }
    TCacheSafe *GetItems(int Index) override { return static_cast<TCacheSafe *>(MyGetItems(Index)); }
    int Load() override;
    // List 501.
    TAllSafesBankCacheList *Src() const;

protected:
    // Reloads when list 501 was reloaded since, so the sub-list never lags behind it.
    void CheckCount() override;
    virtual void FillFromSrc(TAllSafesBankCacheList &Src) { Src.FillSubListAllSafes(*this); }

private:
    quint64 FSrcGeneration = 0;
};

// 503: the plain safes (type stSafe); a user bound to a branch sees only the branch's.
class TCacheListSafes : public TCacheListAllSafes
{
public:
    quint32 CacheKey() const override { return ckSafes; }
    bool DependesOnBranch() const override { return true; }

protected:
    void FillFromSrc(TAllSafesBankCacheList &Src) override { Src.FillSubList(*this, stSafe); }
};

// 504: the bank accounts, asked for by the user data type udtBanks.
class TCacheListBankAccounts : public TCacheListAllSafes
{
public:
    quint32 CacheKey() const override { return ckBankAccounts; }
    TUserDataType UserDataType() const override { return udtBanks; }

protected:
    void FillFromSrc(TAllSafesBankCacheList &Src) override { Src.FillSubListBankAcc(*this); }
};

// ---- expenses ----------------------------------------------------------------------------

class TExpenseType : public TCacheListItem
{
public:
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TExpenseType>(); }
};

// 511: the kinds of expense clients.
class TCacheExpenseTypeList : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckExpenseTypes; }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TExpenseType>(); }
};

// An expense client: its type (column 4), system flag (5), VAT number (6) and opening
// balance (7).
class TExpense : public TCacheListItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TExpense>(); }
    // The type's record in list 511; none when that list has no such type.
    TExpenseType *ExpenseType() const;
    quint32 ExpenseTypeId() const { return FExpenseTypeId; }
    QString VATNo() const { return FVATNo; }
    bool IsSystem() const { return FIsSystem; }
    Money PrevFund() const { return FPrevFund; }
    virtual void SetPrevFund(Money Value) { FPrevFund = Value; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

    quint32 FExpenseTypeId = 0;
    QString FVATNo;
    bool FIsSystem = false;
    Money FPrevFund;
};

// 512: the expense clients, by type and then system flag. A table that lacks the PrevFund
// column gains it on the first load.
class TCacheExpensesList : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckExpenses; }
    TExpense *GetItems(int Index) override { return static_cast<TExpense *>(MyGetItems(Index)); }
    // The loaded expense clients of that type, their names in Lang with the records. Does
    // not load the list.
    int FillSubList(TBiRecordStrings &Strings, TLangOption Lang, quint32 ExpTypeId);

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TExpense>(); }
};

// A copy of an expense client whose opening balance is being edited.
class TExpenseStartup : public TExpense
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TExpenseStartup>(); }
    void SetPrevFund(Money Value) override;
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    bool FModified = false;
};

// The expense clients of one type as editable copies (owned).
class TSubExpensesList : public TBiRecordList
{
public:
    // Keeps the type and loads; the count.
    int DoLoad(quint32 ExpTypeId);
    int Load() override { return DoLoad(FExpTypeId); }
    // Writes every opening balance in one transaction; the first failing statement rolls
    // all back. After the commit the cached expense clients take the new balances.
    bool DoSave();
    TExpenseStartup *GetItems(int Index) override { return static_cast<TExpenseStartup *>(MyGetItems(Index)); }
    bool Modified();
    quint32 ExpTypeId() const { return FExpTypeId; }

private:
    quint32 FExpTypeId = 0;
};

// ---- opening balances of safes -----------------------------------------------------------------

class TSafeStartup : public TBiRecord
{
public:
    // Column 4 is the opening balance; the record is then unmodified.
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TSafeStartup>(); }
    Money PrevFund() const { return FPrevFund; }
    void SetPrevFund(Money Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    bool FModified = false;
    Money FPrevFund;
};

class TSafeStartupList
{
public:
    // The branch's safes and bank accounts that are not the system's own, by type and
    // code; a negative type means every type. The count.
    int Load(quint32 BranchId, int SafeType);
    // Writes every opening balance in one transaction; the first error rolls all back.
    // On success every item is unmodified.
    bool Save();
    int Count() const { return int(FItems.size()); }
    TSafeStartup *GetItems(int Index) const;
    bool Modified() const;

private:
    std::vector<std::unique_ptr<TSafeStartup>> FItems;
};

void RegisterSafeCacheLists();
