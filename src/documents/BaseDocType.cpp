#include "documents/BaseDocType.h"

#include "foundation/SqlTemplates.h"

void TBaseDocType::DoFormatNewCode(QString &Code, qint64 Counter)
{
    Code = QString::number(Counter);
}

void TBaseDocType::FormatNewCode(QString &Code, qint64 Counter)
{
    DoFormatNewCode(Code, Counter);
    Code = Code.left(15);
}

void TBaseDocType::GetNewDocCode(QString &Code)
{
    const qint64 counter =
        GetValue(QStringLiteral("SELECT DocCounter+1 FROM admn_doc_types WHERE DocTypeId=%1").arg(FTypeCounter))
            .toLongLong();
    FormatNewCode(Code, counter);
}

bool TBaseDocType::UpdateDocCounter()
{
    return ExecuteSimpleQuery(
               QStringLiteral("UPDATE admn_doc_types SET DocCounter=DocCounter+1 WHERE DocTypeId=%1").arg(FTypeCounter))
           >= 0;
}

void TBaseDocType::GetBranchCode(quint32 BranchId, QString &Code)
{
    Code = GetValue(QStringLiteral("SELECT BranchCode FROM admn_branches WHERE BranchId=%1").arg(BranchId)).toString();
}

void TBaseDocType::GetStoreCode(quint32 StoreId, QString &Code)
{
    Code = GetValue(QStringLiteral("SELECT StoreCode FROM stor_stores WHERE StoreId=%1").arg(StoreId)).toString();
}
