/*
 * Writes the opening balances of a branch's parties as the rows of one document. The document adds
 * the data component to its own parts; once the caller has set the main type, man and branch on
 * it, a save reaches DoSave, which puts the header on the right branch, reads the parties with a
 * balance and inserts their rows. The document needs its id by then, because each row carries it.
 */
#include "trade/SalePurchStartDoc.h"

#include <QStringList>

#include "documents/CustomModule.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "trade/TradeSql.h"

TSalePurchStartData::TSalePurchStartData(TDoc *Doc) : TDocComponent(Doc) {}

bool TSalePurchStartData::DoSave()
{
    auto *doc = dynamic_cast<TBaseDoc *>(FDoc);
    if (!doc)
        return false;
    // FBranchSet decides, not the value, since 0 is a branch a caller may set.
    const quint32 branch = FBranchSet ? FBranchId : doc->DocBranchId();
    // A document of every branch (0) is one: the header takes the branch of its parties,
    // not the user's.
    if (FBranchSet && doc->DocId() > 0
        && ExecuteSimpleQuery(SFormat(QStringLiteral("UPDATE docs SET BranchId=$B WHERE (DocId=$D) AND (BranchId<>$B)"),
                                      QStringLiteral("$B,$D"), {branch, doc->DocId()}))
               < 0)
        return false;
    const QString sql =
        FSrcTable.isEmpty()
            ? SFormat(QStringLiteral("SELECT CustId, PrevFund FROM $SrcTable WHERE (PrevFund<>0)  AND "
                                     "(BranchId=$BranchId) AND (CustMainType=$CMType)"),
                      QStringLiteral("$BranchId,$CMType,$SrcTable"),
                      {branch, quint32(FMainType), SqlIdent(QStringLiteral("sal_customers"))})
            : SFormat(QStringLiteral("SELECT CustId, PrevFund FROM $SrcTable WHERE (PrevFund<>0) "),
                      QStringLiteral("$SrcTable"), {SqlIdent(FSrcTable)});
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(sql);
    if (!rs)
        return false;
    // No balances ends in success here, as the insert below needs at least one row after VALUES.
    FCount = int(rs->RowCount());
    if (FCount == 0)
        return true;
    QStringList rows;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            return false;
        const Money balance = TradeMoneyText(TBiRecord::CellText(rs.get(), 1));
        // The amount is stored without its sign, which moves to Effect: -250 gives 250 with -1,
        // and 40 gives 40 with 1.
        const Money amount = balance < Money() ? -balance : balance;
        const int effect = balance > Money() ? 1 : -1;
        rows << SFormat(QStringLiteral("($DocId, $t, $t, $t, $e, $m, $CustId)"), QStringLiteral("$DocId,$t,$e,$m,$CustId"),
                        {doc->DocId(), amount, effect, FManId, TBiRecord::CellId(rs.get(), 0)});
    }
    const QString insert =
        QStringLiteral("INSERT INTO docs_sales (DocId, DocTotal, DocNet, CustomerDue, Effect, ManId, CustId) VALUES ")
        + rows.join(QLatin1Char(',')) + QLatin1Char(';');
    // The insert must report one affected row per party read; a smaller count or an error fails
    // the save.
    return ExecuteSimpleQuery(insert) == FCount;
}

TSalePurchStartDoc::TSalePurchStartDoc(TModule *Module, qint16 DocType) : TCustomDoc(Module, DocType) {}

std::unique_ptr<TDocType> TSalePurchStartDoc::GetDocTypeClass(qint16 DocType)
{
    Q_UNUSED(DocType);
    return std::make_unique<TSalePurchStartDocType>(this, nullptr);
}

void TSalePurchStartDoc::CreateComponents()
{
    TCustomDoc::CreateComponents();
    FStartData = AddComponent<TSalePurchStartData>();
}

TCustomModule *TSalePurchStartDoc::Module() const
{
    return dynamic_cast<TCustomModule *>(GetModule());
}
