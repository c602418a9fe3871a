#pragma once

#include <QtGlobal>

// Numbers shared by the ledger: account natures, the cached-list keys, the change message
// of the chart and the module numbers of the accounts.

// Nature of an account. System accounts (goods and structure) have a negative stored value.
enum TAccountNature { anGoodsEnd = 0, anGoodsStart, anGoodsStock, anStructure, anNormal, anOther };

// The value kept in acc_dalil.Nature for a nature.
inline int AccNatureToInt(TAccountNature N)
{
    static constexpr int Values[] = {-30, -20, -10, -1, 0, 1};
    return Values[N];
}
// The nature of a stored value; any value that is not one of the six reads as normal.
inline TAccountNature IntToAccNature(int V)
{
    switch (V) {
    case -30: return anGoodsEnd;
    case -20: return anGoodsStart;
    case -10: return anGoodsStock;
    case -1: return anStructure;
    case 1: return anOther;
    default: return anNormal;
    }
}

// A set of natures, one bit per TAccountNature.
using TAccountNatures = quint8;
constexpr TAccountNatures AccNatBit(TAccountNature N) { return TAccountNatures(1u << N); }

// Keys of the ledger's cached lists.
enum TAccCacheKey : quint32 {
    ckAccTransTypes = 101,
    ckAccounts = 102,
    ckAccTemplates = 103,
    ckFinStatements = 104,
    ckCostCenters = 105,
    ckAccGridNames = 106,
};

// Change message of the chart of accounts and the cost centres: reloads the accounts list
// and tells every open window.
constexpr int MsgAccountsChanged = 1055;
// Posted with a customer's or supplier's id when its account link could not be made.
constexpr int MsgAccLinkFailed = 1051;

// The accounts module's number (start-up flag "StartedUp01", year close).
constexpr int AccModuleId = 1;
// Document type of journal entries.
constexpr int AccEntryDocTypeId = 101;
