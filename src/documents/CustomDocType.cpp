#include "documents/CustomDocType.h"

qint64 TCustomDocType::GetDocsCount(quint32 TypeId)
{
    return GetValue(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=%1").arg(TypeId)).toLongLong();
}
