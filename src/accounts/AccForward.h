#pragma once

// Account functions for the other modules (customers, suppliers, banks): each forwards to
// the chart of accounts on the work engine and answers what it answered.

#include <QString>
#include <QtGlobal>

class TSimpleStringList;

// Leaf accounts by name (or by code), each carrying its id.
int DoLoadList_AccNames(TSimpleStringList &List);
int DoLoadList_AccCodes(TSimpleStringList &List);
// Adds a leaf account under a parent; its id, 0 when nothing was added.
quint32 Add_Account(const QString &Code, const QString &NameA, const QString &NameL, quint32 ParentId,
                    bool AddParentCode);
// Renames an account.
bool Update_Account(quint32 AccId, const QString &Code, const QString &NameA, const QString &NameL,
                    bool AddParentCode);
// Called by the account-links and bank windows when they are made; nothing to do.
void AccFormCreated();
