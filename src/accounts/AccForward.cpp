/*
 * Free functions that reach the accounts without the caller holding an engine: each database call
 * builds its own TAccountsEngine and drops it on return. Choosing from the account tree goes
 * through the FSelectTreeAccount hook instead, which must be set beforehand.
 */
#include "accounts/AccForward.h"

#include "accounts/AccConsts.h"
#include "accounts/AccountsEngine.h"
#include "appcore/AppBaseEngine.h"
#include "foundation/BiRecords.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"

TSelectTreeAccount FSelectTreeAccount;

int DoLoadList_AccNames(TSimpleStringList &List)
{
    TAccountsEngine e;
    return e.LoadList_AccNames(List);
}

int DoLoadList_AccCodes(TSimpleStringList &List)
{
    TAccountsEngine e;
    return e.LoadList_AccCodes(List);
}

TAccountOfCode DoFindAccountOfCode(const QString &Code)
{
    TAccountOfCode a;
    const QString code = Code.trimmed();
    if (code.isEmpty())
        return a;
    TAccountsEngine e;
    // The account is found whether or not it may be used; the fourth column decides that. It is 1
    // only with SubCount 0 and none of the three natures, so an account with SubCount 2 comes back
    // with its Id but Usable false.
    std::unique_ptr<TAbstractRecordSet> rs = e.CreateRecordSet(
        SFormat(QStringLiteral("SELECT AccountId, AccountCode, $Name, (SubCount=0) AND (Nature NOT IN ($Goods, $Start, "
                               "$System)) FROM acc_dalil WHERE AccountCode='$Code'"),
                QStringLiteral("$Name,$Goods,$Start,$System,$Code"),
                {SqlIdent(QStringLiteral("AccountName") + QLatin1Char(LangChars[WorkLang])), AccNatureToInt(anGoodsEnd),
                 AccNatureToInt(anGoodsStart), AccNatureToInt(anStructure), EscapeSqlText(code)}));
    if (!rs || rs->RowCount() < 1 || !rs->MoveTo(0))
        return a;
    a.Id = rs->GetFieldValue(0).toUInt();
    a.Code = rs->GetFieldValue(1).toString();
    a.Name = rs->GetFieldValue(2).toString();
    a.Usable = rs->GetFieldValue(3).toInt() == 1;
    return a;
}

quint32 Add_Account(const QString &Code, const QString &NameA, const QString &NameL, quint32 ParentId,
                    bool AddParentCode)
{
    TAccountsEngine e;
    return e.AddAccount(Code, NameA, NameL, ParentId, AddParentCode);
}

bool Update_Account(quint32 AccId, const QString &Code, const QString &NameA, const QString &NameL,
                    bool AddParentCode)
{
    TAccountsEngine e;
    return e.UpdateAccount(AccId, Code, NameA, NameL, AddParentCode);
}

void AccountsChanged()
{
    // The cache is told before the message goes out, so a receiver that rereads a cached list does
    // so after that notice.
    CacheManager().OnCacheModifyEvent(MsgAccountsChanged);
    TAppBaseEngine::SendAppMsg(MsgAccountsChanged, 0, 0);
}

void AccFormCreated()
{
}

bool DoSelectTreeAccount(bool AllowStocks, bool AllowFolders, bool AllowSystem, const TSelTreeAccountCallBack &CallBack)
{
    // False means CallBack was not passed on; true says only that the selector was called, not
    // that an account was chosen.
    if (!FSelectTreeAccount)
        return false;
    FSelectTreeAccount(AllowStocks, AllowFolders, AllowSystem, CallBack);
    return true;
}
