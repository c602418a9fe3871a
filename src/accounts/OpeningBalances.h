#pragma once

// The opening balances of the accounts under the top-level account "01": read for the
// window that types them in (accounts/forms/FrmStartUp.h) and written back when the two
// totals balance.

#include <QString>
#include <vector>

#include "foundation/Money.h"

class TAbstractDbEngine;
class TDbObject;

struct TStartDalilItem
{
    quint32 AccountId = 0;
    QString AccCode;
    QString NameA, NameL;
    // Debit negative, credit positive.
    Money Value;
    bool Modified = false;
    qint8 Nature = 0;
};
using TStartDalilItems = std::vector<TStartDalilItem>;

// The leaf accounts under "01" (order codes longer than four characters) in tree order;
// none flagged as changed. True when the query ran.
bool LoadStartUp(TAbstractDbEngine *Engine, TStartDalilItems &List);
// Writes the changed rows in one transaction and stamps the opening entry (number 1) with
// the user and the time. False with nothing changed, when a statement fails or an account
// is gone; then nothing is written.
bool SaveAccStartup(TAbstractDbEngine *Engine, const TStartDalilItems &List);
// A value of 0 or more is all credit, a negative one all debit (its absolute value).
void DecodeAccValue(Money Value, Money &Debit, Money &Credit);
// The value of the opening stock: the lines of the stores' opening documents at their cost,
// to the halala.
Money OpeningStockValue(TAbstractDbEngine *Engine);
// The goods in stock of the opening balances (the account of nature -10), while nothing is
// typed on it, take the opening stock's value as a debit (flagged as changed, saved with the
// rest); true when a value was proposed.
bool ProposeOpeningStock(TAbstractDbEngine *Engine, TStartDalilItems &List);

// Puts opening balances kept outside the chart (the parties' cards, the safes) on their
// ledger accounts while the accounts' opening stage is open, so that the accounts' opening
// balances window, the opening entry and the trial balance see them. Funds is a statement
// giving AccountId and Fund (credit positive, as the ledger signs it) per party or safe;
// each leaf account of the balance-sheet group it names takes the sum of its rows. The
// value is replaced, never added to, so ending a stage again cannot count a balance twice.
// Nothing happens while the ledger is not linked with the other areas or once the accounts'
// opening stage has ended. False when a statement failed.
bool CarryOpeningFundsToAccounts(TDbObject *Db, const QString &Funds);
// Whether opening balances can still reach the ledger that way: the ledger is linked with
// the other areas and the accounts' opening stage is open (read from the database).
bool OpeningFundsReachAccounts(TDbObject *Db);
