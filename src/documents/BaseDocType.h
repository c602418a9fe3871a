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

    void GetBranchCode(quint32 BranchId, QString &Code);
    void GetStoreCode(quint32 StoreId, QString &Code);
};
