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
    // The next number for a new document; the counter is not raised yet.
    virtual void GetNewDocCode(QString &Code);
    // Raises the counter used by GetNewDocCode by one.
    virtual bool UpdateDocCounter();

    // The counters of the two kinds the base type keeps: per type (or shared series) and
    // per branch of the current user. Area types that count in their own way call them.
    // Inside the saving transaction the counter row stays locked until the transaction
    // ends, so workstations saving in one series take their numbers one after the other.
    void GetNewDocCode_DocType(QString &Code);
    void GetNewDocCode_DocType_Branch(QString &Code);
    bool UpdateDocCounter_DocType();
    bool UpdateDocCounter_DocType_Branch();
    // The code that "{B}" of a number format stands for.
    QString NumberBranchCode();
    // The branch whose counter a per-branch type uses: the current user's.
    quint32 CounterBranchId() const;

    void GetBranchCode(quint32 BranchId, QString &Code);
    void GetStoreCode(quint32 StoreId, QString &Code);
};
