#pragma once

#include <QString>


// The end of the accounts start-up: the opening balances of the chart become the opening
// entry (entry number 1, type 1, dated the day before the financial year starts), the
// goods-at-start and goods-at-end accounts take the stock account's opening balance, and
// the start-up flag "StartedUp01" is set, all in one transaction.
//
// Opening balances that do not balance are refused (1008) and the stage stays open. An
// opening entry that exists already is filled again from the balances (its lines are
// replaced, never added to), so a second run cannot double the balances. Refusal codes
// reach the module's user notification; the first one is also given in *RefusalCode.
// The entry's module acts with the rights of the window that ends the stage (Premissions);
// called without a window it has them all.
bool MakeStartUpEntry(int *RefusalCode = nullptr, int Premissions = 1 | 2 | 4 | 8 | 16);
