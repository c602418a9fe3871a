#include "documents/BaseDocType.h"

#include "appcore/AppBaseHelper.h"
#include "documents/BaseDoc.h"
#include "documents/DocHelper.h"
#include "documents/DocNumbering.h"
#include "foundation/BiRecords.h"
#include "foundation/SqlTemplates.h"

void TBaseDocType::DoFormatNewCode(QString &Code, qint64 Counter)
{
    Code = FormatDocNumber(FDocFmt, Counter, [this] { return NumberBranchCode(); });
}

QString TBaseDocType::NumberBranchCode()
{
    QString code;
    TDoc *doc = FOwnerDoc;
    if (doc && !doc->GetModule()) {
        GetBranchCode(doc->Data() ? doc->Data()->DocBranchId() : 0, code);
        return code;
    }
    if (auto *base = dynamic_cast<TBaseDoc *>(doc)) {
        if (TBiRecord *b = base->CurrentBranch())
            code = b->GetCode();
        if (code.isEmpty())
            GetBranchCode(base->CurrentBranchId(), code);
    }
    if (code.isEmpty() && AppBaseHelper)
        GetBranchCode(quint32(qMax(0, AppBaseHelper->WorkUser().UserBranch)), code);
    return code;
}

void TBaseDocType::FormatNewCode(QString &Code, qint64 Counter)
{
    DoFormatNewCode(Code, Counter);
    Code.truncate(MaxDocCodeLen);
}

quint32 TBaseDocType::CounterBranchId() const
{
    if (FDocHelper && FDocHelper->User())
        return quint32(qMax(0, FDocHelper->User()->UserBranch));
    return AppBaseHelper ? quint32(qMax(0, AppBaseHelper->WorkUser().UserBranch)) : 0;
}

void TBaseDocType::GetNewDocCode(QString &Code)
{
    if (FDocCounterType == dctBranch)
        GetNewDocCode_DocType_Branch(Code);
    else
        GetNewDocCode_DocType(Code);
}

// The counter row is read with a lock that the saving transaction holds until it ends, so
// a second workstation saving in the same series waits and then reads the raised counter.
void TBaseDocType::GetNewDocCode_DocType(QString &Code)
{
    const QVariant v = GetValue(
        QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=%1 FOR UPDATE").arg(FTypeCounter));
    const qint64 counter = v.isValid() ? v.toLongLong() + 1 : 0;
    FormatNewCode(Code, counter);
}

void TBaseDocType::GetNewDocCode_DocType_Branch(QString &Code)
{
    const quint32 branch = CounterBranchId();
    // The row is made when missing; writing it (or finding it) locks it for the transaction.
    ExecuteSimpleQuery(QStringLiteral("INSERT INTO admn_doc_types_branch (DocTypeId, BranchId, DocCounter) VALUES "
                                      "(%1, %2, 0) ON DUPLICATE KEY UPDATE DocCounter=DocCounter")
                           .arg(QString::number(FTypeCounter), QString::number(branch)));
    const QVariant v = GetValue(QStringLiteral("SELECT DocCounter FROM admn_doc_types_branch WHERE (DocTypeId=%1) AND "
                                               "(BranchId=%2) FOR UPDATE")
                                    .arg(QString::number(FTypeCounter), QString::number(branch)));
    FormatNewCode(Code, (v.isValid() ? v.toLongLong() : 0) + 1);
}

bool TBaseDocType::UpdateDocCounter()
{
    return FDocCounterType == dctBranch ? UpdateDocCounter_DocType_Branch() : UpdateDocCounter_DocType();
}

bool TBaseDocType::UpdateDocCounter_DocType()
{
    return ExecuteSimpleQuery(
               QStringLiteral("UPDATE admn_doc_types SET DocCounter=DocCounter+1 WHERE DocTypeId=%1").arg(FTypeCounter))
           >= 0;
}

bool TBaseDocType::UpdateDocCounter_DocType_Branch()
{
    return ExecuteSimpleQuery(QStringLiteral("UPDATE admn_doc_types_branch SET DocCounter=DocCounter+1 WHERE "
                                             "(DocTypeId=%1) AND (BranchId=%2)")
                                  .arg(QString::number(FTypeCounter), QString::number(CounterBranchId())))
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
