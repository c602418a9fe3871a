#pragma once

#include "foundation/db/AbstractDbEngine.h"

// One transaction around a write of more than one statement. Made, it opens the
// transaction; left without Commit (an early return, a failed statement, an exception
// passing) it rolls back, so a write is saved whole or not at all. A guard made while
// another is open on the same engine joins that transaction: the work is saved only when
// the outermost guard commits, and a joined guard left uncommitted fails the whole
// transaction. Other windows hear about the change only after Commit answered true.
//
//     TTransactionGuard trans(Engine);
//     if (Engine->ExecuteSimpleQuery(header) < 0)
//         return false;                 // rolled back here
//     ...
//     return trans.Commit();            // a failed COMMIT is a failed save
class TTransactionGuard
{
public:
    explicit TTransactionGuard(TAbstractDbEngine *Engine) : FEngine(Engine)
    {
        if (FEngine) {
            FOk = FEngine->BeginTrans();
            FOpen = true;
        }
    }
    explicit TTransactionGuard(TAbstractDbEngine &Engine) : TTransactionGuard(&Engine) {}

    ~TTransactionGuard()
    {
        if (!FOpen)
            return;
        try {
            FEngine->RollBack();
        } catch (...) {
            // Nothing may leave a destructor; the engine has closed the level already.
        }
    }

    TTransactionGuard(const TTransactionGuard &) = delete;
    TTransactionGuard &operator=(const TTransactionGuard &) = delete;

    // Closes this level: true when the work is saved (outermost guard) or can still be
    // (joined guard). False for a failed COMMIT, a transaction that failed earlier, or a
    // guard already closed.
    bool Commit()
    {
        if (!FOpen)
            return false;
        FOpen = false;
        FOk = FEngine->Commit() && FOk;
        return FOk;
    }

    // Closes this level without saving; the whole transaction fails.
    void RollBack()
    {
        if (!FOpen)
            return;
        FOpen = false;
        FOk = false;
        FEngine->RollBack();
    }

    // The transaction leaves a mark in Table, so that a COMMIT whose answer is lost is
    // found out rather than taken for failed (see TAbstractDbEngine::MarkCommit). A joined
    // guard marks the transaction it joined.
    void MarkCommit(const QString &Table)
    {
        if (FEngine && FOpen)
            FEngine->MarkCommit(Table);
    }

    // The transaction began and has not failed so far.
    bool Ok() const { return FOk && FEngine && !FEngine->TransFailed(); }
    // Neither committed nor rolled back yet.
    bool Open() const { return FOpen; }
    TAbstractDbEngine *Engine() const { return FEngine; }

private:
    TAbstractDbEngine *FEngine;
    bool FOpen = false;
    bool FOk = false;
};

// Foreign-key checks off for a script that writes tables in any order (copies, restores),
// and on again when it goes out of scope, also when an exception passes. Made before the
// transaction guard of the same script, so that it is undone after the guard has closed
// (a failed transaction refuses statements). A session lost meanwhile comes back with the
// checks on anyway.
class TForeignKeyChecksOff
{
public:
    explicit TForeignKeyChecksOff(TAbstractDbEngine *Engine) : FEngine(Engine)
    {
        FOk = FEngine && FEngine->ForeignKeysEnable(false);
    }
    ~TForeignKeyChecksOff()
    {
        try {
            Restore();
        } catch (...) {
        }
    }
    TForeignKeyChecksOff(const TForeignKeyChecksOff &) = delete;
    TForeignKeyChecksOff &operator=(const TForeignKeyChecksOff &) = delete;

    // Switches the checks on again now; false when the server refused.
    bool Restore()
    {
        if (!FEngine || FRestored)
            return FRestored;
        FRestored = true;
        return FEngine->ForeignKeysEnable(true);
    }
    // The checks were switched off.
    bool Ok() const { return FOk; }

private:
    TAbstractDbEngine *FEngine;
    bool FOk = false;
    bool FRestored = false;
};
