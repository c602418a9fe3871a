#pragma once

// The opening balances of the accounts under the top-level account "01": read for the
// window that types them in (accounts/forms/FrmStartUp.h) and written back when the two
// totals balance.

#include <QString>
#include <vector>

#include "foundation/Money.h"

class TAbstractDbEngine;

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
