/*
 * Lets a ledger account stand as the other side of a voucher. The ways to find one, by id, by code
 * or through the tree dialog, all end in DoFindByCond, which runs one query and leaves its first
 * row in FRec with FSrchResult pointing at it. The list proposed while typing takes its own path
 * through TAccountSearchList. RegisterSafeOtherSideAccount makes the class known to the registry.
 */
#include "accounts/SafeOtherSideAccount.h"

#include "accounts/AccForward.h"
#include "accounts/AccountsEngine.h"
#include "appcore/masterdata/BaseSearch.h"
#include "documents/CacheLists.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"

QString TAccountSearchList::GetSql(const QString &SearchValue)
{
    // Typed text goes in escaped for LIKE; the language character is put in first, so a
    // typed "$LangChar" stays text.
    const QString lang(LangChar());
    QString sql = QStringLiteral("SELECT AccountId, AccountCode, AccountNameA, AccountNameL FROM acc_dalil WHERE "
                                 "(SubCount=0) AND (Nature=0) AND (AccountName$LangChar LIKE '%$Search%') ORDER BY "
                                 "AccountName$LangChar");
    // With "A" as language character the name column becomes AccountNameA in both the condition
    // and the ordering.
    sql.replace(QStringLiteral("$LangChar"), lang);
    return sql.replace(QStringLiteral("$Search"), TBaseSearch::EscapeLikeText(SearchValue));
}

std::unique_ptr<TAbstractRecordSet> TAccountSearchList::CreateRecSet(const QString &Sql)
{
    return DocListRecSet(Sql);
}

std::unique_ptr<TBiRecord> TSafeOtherSideTypeAccount::NewInstance() const
{
    auto k = std::make_unique<TSafeOtherSideTypeAccount>();
    k->Initialize();
    return k;
}

std::unique_ptr<TBiRecordSearchList> TSafeOtherSideTypeAccount::CreateSearchList()
{
    return std::make_unique<TAccountSearchList>();
}

void TSafeOtherSideTypeAccount::ClearResult()
{
    // FSrchResult points into FRec, so it is dropped before the record is emptied; FRec itself is
    // kept for the next search.
    FSrchResult = nullptr;
    if (FRec)
        FRec->Clear();
}

bool TSafeOtherSideTypeAccount::DoFindByCond(const QString &Condition)
{
    ClearResult();
    // Condition follows a bare AND, so it must be one bracketed term: a loose OR would slip past
    // the tests on nature and leaf.
    auto rs = DocListRecSet(QStringLiteral("SELECT AccountId, AccountCode, AccountNameA, AccountNameL FROM acc_dalil "
                                           "WHERE (Nature>=0) AND (SubCount=0) AND ") +
                            Condition);
    if (!rs || rs->RowCount() < 1 || (rs->RecordNo() != 0 && !rs->MoveTo(0)))
        return false;
    if (!FRec)
        FRec = std::make_unique<TBiRecord>();
    FRec->LoadFromRecordSet(rs.get());
    FSrchResult = FRec.get();
    return true;
}

bool TSafeOtherSideTypeAccount::DoLoadItem(quint32 Id)
{
    // Id 0 stands for no account, so no query is run.
    if (Id == 0)
        return false;
    return DoFindByCond(QStringLiteral("(AccountId=%1)").arg(Id));
}

bool TSafeOtherSideTypeAccount::DoSearchByCode(const QString &Code)
{
    ClearResult();
    const QString code = Code.trimmed();
    if (code.isEmpty())
        return false;
    return DoFindByCond(QStringLiteral("(AccountCode='%1')  ").arg(EscapeSqlText(code)));
}

bool TSafeOtherSideTypeAccount::DoSearchDlg()
{
    ClearResult();
    // The callback leaves its last argument alone, so the dialog closes on the first accepted
    // choice; chosen stays 0 on cancel. The choice is then read again by DoLoadItem, which applies
    // the nature and leaf conditions to it.
    quint32 chosen = 0;
    // No main, stock or system accounts.
    DoSelectTreeAccount(false, false, false,
                        [&chosen](quint32 Id, const QString &, const QString &, bool &) { chosen = Id; });
    return chosen != 0 && DoLoadItem(chosen);
}

Money TSafeOtherSideTypeAccount::DoGetFund()
{
    const quint32 id = GetSafeOtherSide()->Id();
    // No counter-party or no open database gives a zero amount, not an error.
    if (id == 0 || !WorkDbEngine)
        return Money();
    TAccountsEngine engine(WorkDbEngine);
    return Money::fromDouble(engine.AccGetBalance(id));
}

void TSafeOtherSideTypeAccount::CopySearchResult()
{
    TSafeOtherSideType::CopySearchResult();
}

void RegisterSafeOtherSideAccount()
{
    RegisterSafeType<TSafeOtherSideTypeAccount>(QStringLiteral("TSafeOtherSideTypeAccount"));
}
