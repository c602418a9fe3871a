#pragma once

#include <QString>

class TAbstractDbEngine;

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

// How the opening entry is made outside the start-up stage (the year close writes the new
// period's opening entry into the new database through its own connection).
struct TStartUpEntryOptions
{
    // The connection; none: the document helper's, else the work engine.
    TAbstractDbEngine *Engine = nullptr;
    // The entry's date; -1: the day before the financial year starts.
    int DocDate = -1;
    // The start-up stage's own rules: the lines must balance, the entry is a system
    // document, the goods accounts take the stock account's balance, "StartedUp01" is set
    // and the settings are read again. Off, the caller has done or does these itself, and
    // the entry is saved in the caller's transaction.
    bool StartUpStage = true;
    // Out: the entry's document id, and the database error text of a failed save.
    qint64 *DocId = nullptr;
    QString *ErrorText = nullptr;
};
bool MakeStartUpEntry(const TStartUpEntryOptions &Options, int *RefusalCode = nullptr,
                      int Premissions = 1 | 2 | 4 | 8 | 16);
