/*
 * Builds the statement that looks up stored documents and turns the returned rows into search
 * records. Whichever table supplies the two names, the select lists id, number, names and date in
 * one fixed order, and the record loader reads columns by that position.
 */
#include "documents/forms/DocSearchList.h"

#include "documents/DocHelper.h"
#include "foundation/DocDataHelpers.h"
#include "foundation/SqlTemplates.h"
#include "foundation/VarConvert.h"
#include "foundation/db/AbstractRecordSet.h"

void TDocSearchRecord::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    // The base takes the common fields; the id is then read again from column 0 as 64 bits. A
    // result of four columns or fewer leaves the date 0.
    TBiRecord::LoadFromRecordSet(Rs);
    FDocId = VarToDocId(Rs->GetFieldValue(0));
    FDocDate = Rs->FieldsCount() > 4 ? VarToInt(Rs->GetFieldValue(4), 0) : 0;
}

void TDocSearchRecord::CopyFields(const TAbstractBiNames *Src)
{
    TBiRecord::CopyFields(Src);
    if (const auto *s = dynamic_cast<const TDocSearchRecord *>(Src)) {
        FDocId = s->FDocId;
        FDocDate = s->FDocDate;
    }
}

std::unique_ptr<TAbstractRecordSet> TCustomSearchList::CreateRecSet(const QString &Sql)
{
    return FDocHelper ? FDocHelper->CreateRecordSet(Sql) : nullptr;
}

QString TDocSearchList::GetSql(const QString &SearchValue)
{
    QString cond;
    if (LoadByDocId)
        cond = QStringLiteral(" WHERE (d.DocId=%1)").arg(FDocId);
    else
        // The typed text is a value: escaped, so it can only be searched for.
        cond = QStringLiteral(" WHERE (DocTypeId=%1) AND (DocCode LIKE '%%2%')")
                   .arg(QString::number(FDocType), EscapeSqlText(SearchValue));
    QString sel;
    // The hundreds pick the joined table: 305 / 100 is 3 and reads customers, 512 gives 5 and
    // reads safes, while the initial type 2 gives 0 and reads stores.
    switch (FDocType / 100) {
    case 3:
    case 4:
        sel = QStringLiteral("SELECT d.DocId, DocCode, ss.CustNameA, ss.CustNameL, DocDate FROM docs AS d INNER JOIN "
                             "docs_sales AS ds ON d.DocId=ds.DocId INNER JOIN sal_customers AS ss ON ds.CustId = "
                             "ss.CustId ");
        break;
    case 5:
        sel = QStringLiteral("SELECT DocId, DocCode, ss.SafeNameA, ss.SafeNameL, DocDate FROM docs AS d INNER JOIN "
                             "saf_safes AS ss ON d.SafeId = ss.SafeId ");
        break;
    default:
        sel = QStringLiteral("SELECT DocId, DocCode, ss.StoreNameA, ss.StoreNameL, DocDate FROM docs AS d INNER "
                             "JOIN stor_stores AS ss ON d.StoreId = ss.StoreId ");
        break;
    }
    return sel + cond;
}
