#include "accounts/AccForward.h"

#include "accounts/AccConsts.h"
#include "accounts/AccountsEngine.h"
#include "appcore/AppBaseEngine.h"
#include "foundation/BiRecords.h"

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
    CacheManager().OnCacheModifyEvent(MsgAccountsChanged);
    TAppBaseEngine::SendAppMsg(MsgAccountsChanged, 0, 0);
}

void AccFormCreated()
{
}

bool DoSelectTreeAccount(bool AllowStocks, bool AllowFolders, bool AllowSystem, const TSelTreeAccountCallBack &CallBack)
{
    if (!FSelectTreeAccount)
        return false;
    FSelectTreeAccount(AllowStocks, AllowFolders, AllowSystem, CallBack);
    return true;
}
