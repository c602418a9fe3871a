#pragma once

// The ledger's look-ups that journal entries need from the chart of accounts and the
// template list, in one place.

#include <QString>

#include "foundation/Money.h"

class TAbstractDbEngine;
class TCacheList;
struct TAccLookup;

// The account (or cost centre) of that id in a cached accounts list; Found false when
// the list has no such record.
TAccLookup LookupAccount(TCacheList *List, quint32 Id);
// Adds an entry template through the template list; its new id, 0 when it failed.
quint32 AddEntryTemplate(TAbstractDbEngine *Engine, const QString &Code, const QString &NameA, const QString &NameL,
                         quint8 EntryTypeId, quint32 CurrencyId, Money Factor);
