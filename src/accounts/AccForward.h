#pragma once

// Account functions for the other modules (customers, suppliers, banks): each forwards to
// the chart of accounts on the work engine and answers what it answered.

#include <QString>
#include <QtGlobal>
#include <functional>

class TSimpleStringList;

// Leaf accounts by name (or by code), each carrying its id.
int DoLoadList_AccNames(TSimpleStringList &List);
int DoLoadList_AccCodes(TSimpleStringList &List);
// The account a typed code names, for the boxes where a ledger account is typed by its code:
// Id 0 when no account has the code; Usable when money can be booked on it (a leaf of the
// chart that is none of the goods or structure accounts the system keeps), as the account
// tree dialog offers accounts. Name is in the working language.
struct TAccountOfCode
{
    quint32 Id = 0;
    QString Code;
    QString Name;
    bool Usable = false;
};
TAccountOfCode DoFindAccountOfCode(const QString &Code);
// Adds a leaf account under a parent; its id, 0 when nothing was added.
quint32 Add_Account(const QString &Code, const QString &NameA, const QString &NameL, quint32 ParentId,
                    bool AddParentCode);
// Renames an account.
bool Update_Account(quint32 AccId, const QString &Code, const QString &NameA, const QString &NameL,
                    bool AddParentCode);
// The chart changed (an account added, renamed or removed): this workstation's chart list
// is read again and the open windows are told, so that a new account can be typed at once.
// Not inside a transaction, where the list would read what may still be rolled back.
void AccountsChanged();
// Called by the account-links and bank windows when they are made; nothing to do.
void AccFormCreated();

// What the account tree dialog hands back for the chosen account: its id, code and name;
// setting KeepOpen keeps the dialog open for a further choice.
using TSelTreeAccountCallBack =
    std::function<void(quint32 Id, const QString &Code, const QString &Name, bool &KeepOpen)>;
// The account tree dialog (installed by the dialog's unit; empty until then).
using TSelectTreeAccount =
    std::function<void(bool AllowStocks, bool AllowFolders, bool AllowSystem, const TSelTreeAccountCallBack &CallBack)>;
extern TSelectTreeAccount FSelectTreeAccount;
// Opens the account tree dialog; false (nothing shown) when no dialog is installed.
bool DoSelectTreeAccount(bool AllowStocks, bool AllowFolders, bool AllowSystem, const TSelTreeAccountCallBack &CallBack);
