#pragma once

#include "documents/BaseDocType.h"

// The document type of the custom layer: the meaning of every option bit and the use
// options it expands into.
class TCustomDocType : public TBaseDocType
{
public:
    using TBaseDocType::TBaseDocType;
    QString ClassName() const override { return QStringLiteral("TCustomDocType"); }

    // The number of docs rows of a type.
    virtual qint64 GetDocsCount(quint32 TypeId);
    bool IsUsed(quint32 TypeId) { return GetDocsCount(TypeId) != 0; }
};
