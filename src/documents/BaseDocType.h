#pragma once

#include "documents/DocType.h"

// A document type that gives its documents their numbers: the counter of the type (or of
// the type whose series it shares), per branch where the type counts per branch, and the
// number format.
class TBaseDocType : public TDocType
{
public:
    using TDocType::TDocType;
    QString ClassName() const override { return QStringLiteral("TBaseDocType"); }

    // Formats a counter value into a number.
    virtual void DoFormatNewCode(QString &Code, qint64 Counter);
    // DoFormatNewCode cut to its first 15 characters.
    virtual void FormatNewCode(QString &Code, qint64 Counter);
    // The next number for a new document. Inside the saving transaction the counter is raised
    // as the number is taken (one statement that also locks its row to the end of the
    // transaction), and UpdateDocCounter then has nothing left to do; outside a transaction
    // the counter is only read.
    virtual void GetNewDocCode(QString &Code);
    // Raises the counter used by GetNewDocCode by one, unless GetNewDocCode did.
    virtual bool UpdateDocCounter();

    // The counters of the two kinds the base type keeps: per type (or shared series) and
    // per branch of the current user. Area types that count in their own way call them.
    // Inside the saving transaction the counter row stays locked until the transaction
    // ends, so workstations saving in one series take their numbers one after the other.
    void GetNewDocCode_DocType(QString &Code);
    void GetNewDocCode_DocType_Branch(QString &Code);
    bool UpdateDocCounter_DocType();
    bool UpdateDocCounter_DocType_Branch();
    // Numbers for the next Count documents of the type saved in the transaction now open,
    // taken at once: the counter is raised by Count in one statement, and GetNewDocCode hands
    // them out in turn with no statement of its own until they are used up. They are the
    // transaction's: whoever reserves them drops the type before the transaction ends.
    // False, with nothing reserved, outside a transaction or when the statement fails.
    bool ReserveNumbers(int Count);
    // The counter row a new number of the type raises, for a save that raises it in one call
    // with other work of its own (one round trip less while the row is held): Kind 1 the
    // type's row (admn_doc_types), 2 its row for CounterBranchId (admn_doc_types_branch, made
    // with the first number when missing); TypeId the type whose series it is. False when the
    // number comes otherwise (a counter of another kind, numbers reserved in the transaction,
    // no transaction): GetNewDocCode then takes it.
    virtual bool CounterRowToRaise(int &Kind, qint64 &TypeId, qint64 &BranchId);
    // The number of a counter value raised by such a call, as GetNewDocCode gives it (the
    // counter is raised: UpdateDocCounter has nothing to do for it).
    void NumberOfRaisedCounter(QString &Code, qint64 Counter);
    // The code that "{B}" of a number format stands for.
    QString NumberBranchCode();
    // The branch whose counter a per-branch type uses: the current user's.
    quint32 CounterBranchId() const;

    void GetBranchCode(quint32 BranchId, QString &Code);
    void GetStoreCode(quint32 StoreId, QString &Code);

protected:
    // The next value of a counter: inside a transaction RaiseSql raises it (an UPDATE or
    // INSERT that sets it through LAST_INSERT_ID(), 0 rows for a counter that is missing) and
    // it is marked raised; else ReadSql reads it (the next value, or none).
    qint64 TakeCounter(const QString &RaiseSql, const QString &ReadSql);
    // Whether UpdateDocCounter still has to raise the counter: false once after TakeCounter
    // raised it.
    bool CounterToRaise();
    // Whether this transaction reserved numbers of the type not handed out yet.
    bool NumbersReserved() const { return FBlockNext <= FBlockLast; }

private:
    bool FCounterRaised = false;
    // The reserved numbers not handed out yet (none when FBlockNext > FBlockLast).
    qint64 FBlockNext = 1, FBlockLast = 0;
};
