/*
 * Loads safes, bank accounts and expenses into cached lists and keeps their opening balances
 * editable. The list of all safes and banks owns its records; the sublists filled from it borrow
 * them and refill when its generation moves on. The start-up lists hold separate records, so an
 * edit stays in them until saving writes the balances in one transaction. After the commit the
 * expense balances are also passed to the cached expenses, and the modified flags are cleared.
 */
#include "documents/SafeCacheLists.h"

#include "documents/DocHelper.h"
#include "documents/RecSetCells.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/TransactionGuard.h"

using reccells::cellBool;
using reccells::cellInt;
using reccells::cellMoney;

// ---- safes and bank accounts ---------------------------------------------------------------

void TCacheSafe::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListBranchItem::LoadFromRecordSet(Rs);
    // The branch base reads the columns before this one, so the type sits at index 5, as GetSql
    // orders them.
    FSafeType = TSafeType(cellInt(Rs, 5));
}

void TCacheSafe::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListBranchItem::CopyFields(Src);
    if (auto *s = dynamic_cast<const TCacheSafe *>(Src))
        FSafeType = s->FSafeType;
}

QString TAllSafesBankCacheList::GetSql() const
{
    // LoadFromRecordSet reads by position: a new column must go after SafeType, or the indexes
    // there must change with it.
    return QStringLiteral("SELECT SafeId, SafeCode, SafeNameA, SafeNameL, BranchId, SafeType FROM saf_safes WHERE "
                          "(IsSystem = 0) ");
}

// Collects the records that Keep accepts, in this list's order. The result points at records this
// list still owns, so List gives up ownership before the first one is added; otherwise clearing it
// could free cached records.
void TAllSafesBankCacheList::FillWhere(TBiRecordList &List, const std::function<bool(TCacheSafe *)> &Keep)
{
    CheckCount();
    List.Clear();
    List.SetOwnsObjects(false);
    for (TBiRecord *r : std::as_const(FItems))
        if (auto *s = dynamic_cast<TCacheSafe *>(r); s && Keep(s))
            List.Add(s);
}

void TAllSafesBankCacheList::FillSubList(TBiRecordList &List, TSafeType SafeType)
{
    FillWhere(List, [SafeType](TCacheSafe *s) { return s->SafeType() == SafeType; });
}

void TAllSafesBankCacheList::FillSubListAllSafes(TBiRecordList &List)
{
    // Takes whatever is not a bank account, so a further safe type would appear here without a
    // change.
    FillWhere(List, [](TCacheSafe *s) { return s->SafeType() != stBank; });
}

TCacheListAllSafes::~TCacheListAllSafes()
{
    // The records belong to list 501.
    SetOwnsObjects(false);
    FItems.clear();
}

TAllSafesBankCacheList *TCacheListAllSafes::Src() const
{
    return CacheManager().FindList<TAllSafesBankCacheList>(ckAllSafesBank);
}

int TCacheListAllSafes::Load()
{
    // Ownership goes off before anything is cleared or filled, because the records belong to the
    // source list.
    SetOwnsObjects(false);
    TAllSafesBankCacheList *src = Src();
    if (!src) {
        Clear();
        return 0;
    }
    FillFromSrc(*src);
    // Noted after the fill, so CheckCount can tell whether the source has changed since these
    // pointers were taken. With 3 noted here and 4 in the source, the next check loads again.
    FSrcGeneration = src->Generation();
    return Count();
}

// An empty list loads again on each check, even when there is simply nothing to show. A filled one
// reloads on a different source generation and keeps its records when the source cannot be found.
void TCacheListAllSafes::CheckCount()
{
    TAllSafesBankCacheList *src = FItems.isEmpty() ? nullptr : Src();
    if (FItems.isEmpty() || (src && src->Generation() != FSrcGeneration))
        Load();
}

// ---- expenses ------------------------------------------------------------------------------

std::unique_ptr<TAbstractRecordSet> TCacheExpenseTypeList::CreateLoadRecSet()
{
    return DocListRecSet(QStringLiteral("SELECT CTypeId, CTypeCode, CTypeNameA, CTypeNameL FROM saf_clients_types"));
}

void TExpense::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    // Columns 4 to 7 follow the SELECT in TCacheExpensesList::CreateLoadRecSet: type, system flag,
    // VAT number, opening balance.
    FExpenseTypeId = quint32(cellInt(Rs, 4));
    FIsSystem = cellBool(Rs, 5);
    FVATNo = CellText(Rs, 6);
    FPrevFund = cellMoney(Rs, 7);
}

TExpenseType *TExpense::ExpenseType() const
{
    // Looked up by id at each call rather than kept as a pointer, so a reloaded type list leaves
    // nothing stale here. Null when the list or the id is not found.
    auto *types = CacheManager().FindList<TCacheExpenseTypeList>(ckExpenseTypes);
    return types ? dynamic_cast<TExpenseType *>(types->ItemById(FExpenseTypeId)) : nullptr;
}

void TExpense::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *e = dynamic_cast<const TExpense *>(Src)) {
        FExpenseTypeId = e->FExpenseTypeId;
        FVATNo = e->FVATNo;
        FIsSystem = e->FIsSystem;
        FPrevFund = e->FPrevFund;
    }
}

std::unique_ptr<TAbstractRecordSet> TCacheExpensesList::CreateLoadRecSet()
{
    if (!FDocHelper)
        return nullptr;
    const QString sql = QStringLiteral("SELECT ClientId,ClientCode,ClientNameA,ClientNameL, CTypeId, IsSystem, VatNo, "
                                       "PrevFund FROM saf_clients ORDER BY CTypeId, IsSystem");
    std::unique_ptr<TAbstractRecordSet> rs = FDocHelper->CreateRecordSet(sql);
    // A failure whose message does not name PrevFund goes back to the caller as null; the table is
    // altered just for the missing column.
    if (rs || !FDocHelper->ErrorMsg().contains(QLatin1String("PrevFund")))
        return rs;
    // A database of an earlier version: the opening balance column is added once.
    if (FDocHelper->ExecuteSimpleQuery(QStringLiteral(
            "ALTER TABLE saf_clients ADD COLUMN PrevFund decimal(17,4) NOT NULL DEFAULT 0")) < 0
        || FDocHelper->ErrorNo() != 0)
        return nullptr;
    return FDocHelper->CreateRecordSet(sql);
}

// Goes through the records already loaded and does not start a load itself. An expense whose type
// is not found in the type list is left out, whereas TSubExpensesList::DoLoad compares the stored
// type id alone.
int TCacheExpensesList::FillSubList(TBiRecordStrings &Strings, TLangOption Lang, quint32 ExpTypeId)
{
    Strings.clear();
    for (TBiRecord *r : std::as_const(FItems)) {
        auto *e = dynamic_cast<TExpense *>(r);
        if (!e)
            continue;
        TExpenseType *type = e->ExpenseType();
        if (type && type->Id() == ExpTypeId)
            Strings.append({e->GetAL(Lang), e});
    }
    return int(Strings.size());
}

void TExpenseStartup::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TExpense::LoadFromRecordSet(Rs);
    FModified = false;
}

// The flag records that a change was made, not a difference from the stored value: going from 100
// to 150 and back to 100 leaves it set.
void TExpenseStartup::SetPrevFund(Money Value)
{
    if (Value == FPrevFund)
        return;
    FPrevFund = Value;
    FModified = true;
}

void TExpenseStartup::CopyFields(const TAbstractBiNames *Src)
{
    TExpense::CopyFields(Src);
    // A copy starts as unchanged, since DoLoad builds its rows by copying cached expenses.
    FModified = false;
}

int TSubExpensesList::DoLoad(quint32 ExpTypeId)
{
    FExpTypeId = ExpTypeId;
    Clear();
    SetOwnsObjects(true);
    auto *expenses = CacheManager().FindList<TCacheExpensesList>(ckExpenses);
    if (!expenses)
        return 0;
    expenses->EnsureLoaded();
    for (int i = 0; i < expenses->Count(); ++i) {
        TExpense *e = expenses->GetItems(i);
        if (!e || e->ExpenseTypeId() != ExpTypeId)
            continue;
        // The row is a copy owned by this list, so typing a balance does not alter the cached
        // expense before DoSave has committed.
        auto copy = std::make_unique<TExpenseStartup>();
        TAbstractBiNames::DoCopy(e, copy.get());
        Add(copy.release());
    }
    return Count();
}

// Writes the balance of each row, changed or not. Only a negative result counts as failure, so an
// UPDATE that touches 0 rows passes. A failed statement leaves before Commit, with the cache and
// the flags as they were.
bool TSubExpensesList::DoSave()
{
    if (!FDocHelper)
        return false;
    {
        TTransactionGuard trans(FDocHelper->DbEngine());
        for (int i = 0; i < Count(); ++i) {
            TExpenseStartup *e = GetItems(i);
            if (FDocHelper->ExecuteSimpleQuery(SFormat(QStringLiteral("UPDATE saf_clients SET PrevFund=$F WHERE "
                                                                      "ClientId=$Id"),
                                                       QStringLiteral("$F,$Id"), {e->PrevFund(), e->Id()}))
                < 0)
                return false;
        }
        if (!trans.Commit())
            return false;
    }
    // The cache follows only what was committed; what is stored is no longer a change (a
    // window closed after its save asks nothing).
    auto *expenses = CacheManager().FindList<TCacheExpensesList>(ckExpenses);
    for (int i = 0; i < Count(); ++i) {
        // An expense no longer in the cache is skipped here, but its row still counts as saved.
        if (auto *cached = expenses ? dynamic_cast<TExpense *>(expenses->ItemById(GetItems(i)->Id())) : nullptr)
            cached->SetPrevFund(GetItems(i)->PrevFund());
        GetItems(i)->SetModified(false);
    }
    return true;
}

bool TSubExpensesList::Modified()
{
    for (int i = 0; i < Count(); ++i)
        if (GetItems(i)->Modified())
            return true;
    return false;
}

// ---- opening balances of safes -----------------------------------------------------------------

void TSafeStartup::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TBiRecord::LoadFromRecordSet(Rs);
    // Index 4 is PrevFund in the SELECT of TSafeStartupList::Load, right after the id, code and
    // two names.
    FPrevFund = cellMoney(Rs, 4);
    FModified = false;
}

void TSafeStartup::SetPrevFund(Money Value)
{
    if (Value == FPrevFund)
        return;
    FPrevFund = Value;
    FModified = true;
}

void TSafeStartup::CopyFields(const TAbstractBiNames *Src)
{
    TBiRecord::CopyFields(Src);
    if (auto *s = dynamic_cast<const TSafeStartup *>(Src)) {
        FPrevFund = s->FPrevFund;
        // Unlike TExpenseStartup, a copy takes over the flag, so unsaved changes stay marked in
        // it.
        FModified = s->FModified;
    }
}

// A negative SafeType means all types; 2, for example, adds " AND (SafeType=2)". The old rows go
// first, so a failed query leaves an empty list and returns 0, the same as a branch without safes.
int TSafeStartupList::Load(quint32 BranchId, int SafeType)
{
    FItems.clear();
    if (!FDocHelper)
        return 0;
    const QString typeCond = SafeType < 0 ? QString()
                                          : SFormat(QStringLiteral(" AND (SafeType=$T)"), QStringLiteral("$T"), {SafeType});
    // SqlRaw passes the condition as finished SQL, while BranchId goes in as a value.
    std::unique_ptr<TAbstractRecordSet> rs = FDocHelper->CreateRecordSet(
        SFormat(QStringLiteral("SELECT SafeId, SafeCode, SafeNameA, SafeNameL, PrevFund FROM saf_safes WHERE "
                               "(IsSystem=0) AND (BranchId=$BId) $TypeCond ORDER BY SafeType, SafeCode"),
                QStringLiteral("$BId,$TypeCond"), {BranchId, SqlRaw(typeCond)}));
    if (!rs)
        return 0;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        auto s = std::make_unique<TSafeStartup>();
        s->LoadFromRecordSet(rs.get());
        FItems.push_back(std::move(s));
    }
    return Count();
}

bool TSafeStartupList::Save()
{
    if (!FDocHelper)
        return false;
    TTransactionGuard trans(FDocHelper->DbEngine());
    for (const auto &s : FItems)
        if (FDocHelper->ExecuteSimpleQuery(SFormat(QStringLiteral("UPDATE saf_safes SET PrevFund=$F WHERE SafeId=$Id"),
                                                   QStringLiteral("$F,$Id"), {s->PrevFund(), s->Id()}))
            < 0)
            return false;
    // The flags are cleared only past this point, so after a failed save Modified still reports
    // the changes and Save can be repeated.
    if (!trans.Commit())
        return false;
    for (const auto &s : FItems)
        s->SetModified(false);
    return true;
}

// Null for an index out of range. The list keeps ownership, and the pointer is valid until the
// next Load empties the list.
TSafeStartup *TSafeStartupList::GetItems(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

bool TSafeStartupList::Modified() const
{
    for (const auto &s : FItems)
        if (s->Modified())
            return true;
    return false;
}

// Must run before these lists are first used: the lookups above treat a list that is not found as
// empty, without reporting an error.
void RegisterSafeCacheLists()
{
    RegisterCacheList<TAllSafesBankCacheList>(QStringLiteral("TAllSafesBankCacheList"));
    RegisterCacheList<TCacheListAllSafes>(QStringLiteral("TCacheListAllSafes"));
    RegisterCacheList<TCacheListSafes>(QStringLiteral("TCacheListSafes"));
    RegisterCacheList<TCacheListBankAccounts>(QStringLiteral("TCacheListBankAccounts"));
    RegisterCacheList<TCacheExpenseTypeList>(QStringLiteral("TCacheExpenseTypeList"));
    RegisterCacheList<TCacheExpensesList>(QStringLiteral("TCacheExpensesList"));
}
