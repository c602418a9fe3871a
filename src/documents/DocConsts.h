#pragma once

#include <QtGlobal>
#include <initializer_list>

// The actions of documents and their components, and the notifications of rows.
enum TDocCompAction : quint8 {
    dcaNew = 0,
    dcaLoad,
    dcaModify,
    dcaSave,
    dcaDelete,
    dcaValidate,
    dcaPrint,
    dcaClear,
    dcaFree,
    dcaChildAdd,
    dcaChildRemove,
    dcaChildLoad,
    dcaChildModify,
    dcaChildSave,
    dcaChildDelete,
    dcaChildValidate,
    dcaChildSelected,
    dcaChildNotSelected,
    dcaChildNotFound,
};

// A set of actions (bit n = action n); the empty set stands for every action where a
// listener registers with it.
class TDocCompActions
{
public:
    constexpr TDocCompActions() = default;
    constexpr TDocCompActions(std::initializer_list<TDocCompAction> Actions)
    {
        for (TDocCompAction a : Actions)
            FBits |= (quint32(1) << a);
    }
    constexpr bool Contains(TDocCompAction A) const { return FBits & (quint32(1) << A); }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TDocCompActions &operator<<(TDocCompAction A)
    {
        FBits |= (quint32(1) << A);
        return *this;
    }
    constexpr quint32 Bits() const { return FBits; }

private:
    quint32 FBits = 0;
};

// Reasons of a refused action (bit n = member n), held in 16 bits.
enum TDocCheckState : quint8 {
    dprmAdd = 0,
    dprmModify = 1,
    dprmDelete = 2,
    dprmNotChanged = 3,
    dprmPrint = 4,
    dprmSys = 5,
    dprmPrinted = 6,
    dprmPosted = 7,
    dprmLocked = 8,
    dprmClosed = 9,
    dprmModifed = 11,
    dprmCustom = 12,
    dprmDontNotify = 13,
};

class TDocCheckStates
{
public:
    constexpr TDocCheckStates() = default;
    constexpr explicit TDocCheckStates(quint16 Bits) : FBits(Bits) {}
    constexpr bool Contains(TDocCheckState S) const { return FBits & (quint16(1) << S); }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr void Include(TDocCheckState S) { FBits = quint16(FBits | (quint16(1) << S)); }
    constexpr void Exclude(TDocCheckState S) { FBits = quint16(FBits & ~(quint16(1) << S)); }
    constexpr void Clear() { FBits = 0; }
    constexpr quint16 Bits() const { return FBits; }

private:
    quint16 FBits = 0;
};

enum TConfirmResult : quint8 { crNo = 0, crYes, crCancel, crNoAll, crYesAll, crNoAction };

// How the counter of a document type is kept.
enum TDocCounter : quint8 { dctType = 0, dctStoreSafe, dctBranch, dctMan, dctOther };

// Actions written to the tracking rows of documents.
enum TDocUserAction : quint8 {
    duaNone = 0,
    duaAddNew = 1,
    duaUpdate = 2,
    duaDelete = 3,
    duaPrint = 4,
    duaUnPrint = 5,
    duaPost = 6,
    duaLock = 7,
    duaUnLock = 8,
};

// Effect of a document type on stock, on a customer's balance and on a safe.
enum TDocEffect : qint8 { deDecrease = -1, deNone = 0, deIncrease = 1, deOpposite = 100 };

// A stored effect number as an effect; unknown numbers give deNone.
constexpr TDocEffect IntToDocEffect(int V)
{
    switch (V) {
    case -1: return deDecrease;
    case 1: return deIncrease;
    case 100: return deOpposite;
    default: return deNone;
    }
}

// Main types of documents (the module of a type id is id div 100).
enum TDocMainType : quint8 {
    dmtNone = 0,
    dmtAccounts = 1,
    dmtStores = 2,
    dmtSales = 3,
    dmtPurchases = 4,
    dmtSafes = 5,
    dmtSettlements = 6,
};

// The opening documents of a period, dated the day before it starts: the opening entry
// (101), the opening stock (202), the customers' and suppliers' opening balances (300, 400)
// and the safes' (500). The end of a module's start-up or a year close makes them; they are
// never posted, since the balances they hold reach the ledger through the opening entry.
inline constexpr qint16 OpeningDocTypes[] = {101, 202, 300, 400, 500};
constexpr bool IsOpeningDocType(qint16 Type)
{
    for (qint16 t : OpeningDocTypes)
        if (t == Type)
            return true;
    return false;
}

// The table where saves leave their commit marks (see TAbstractDbEngine::MarkCommit): the
// outcome of a COMMIT whose answer was lost is read from it on a new connection.
inline constexpr char DocCommitMarksTable[] = "docs_commit_marks";

// Error code of a document: the connection went while its save was being committed and
// whether the server committed could not be found out yet; nothing is saved again until
// it can.
constexpr int DocErrCommitUnknown = 102;
// Error code of a document: a text of it is longer than its column takes; the values are
// the field's name and the most characters it takes.
constexpr int DocErrTextTooLong = 103;
// Error code of a document: its date lies before the start of a period that a year close
// made; the values are the date, the period's first day and the closed period's database.
constexpr int DocErrBeforePeriod = 104;
