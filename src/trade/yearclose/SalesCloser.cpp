/*
 * Carries the balances of customers or suppliers into the new year's database and opens each
 * branch with a starting document. MakePrev_Cust_Branch sums the old documents into the temporary
 * table custValues, which is the hand-over between the steps: for all branches it is copied to the
 * parties' PrevFund, for one branch it is left for End_StartUp to read. CalcDocCount relies on
 * PrevFund, so the preparing step comes first. The documents are saved in one transaction, and the
 * finalizing step then marks the module as started. OwnerKind and CustMainType choose between the
 * sales and the purchases side.
 */
#include "trade/yearclose/SalesCloser.h"

#include <QStringList>
#include <QVariant>
#include <exception>
#include <vector>

#include "documents/Doc.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/db/TransactionGuard.h"
#include "trade/TradeConsts.h"

namespace {

// The opening-balance document type and its salesman by owner kind.
qint16 StartupDocType(int OwnerKind) { return OwnerKind == CloserModules::Sales ? 300 : 400; }
// Depends on the party's main type, not on the owner kind: type 1 gives 2, any other type gives 3.
quint32 DefMan(int CustMainType) { return CustMainType == 1 ? 2 : 3; }

} // namespace

void TMYCloserSales::FillTablesFullCopy()
{
    // The backslash makes the underscore literal in a LIKE pattern, where it would otherwise match
    // any character. The first pattern therefore does not cover tables starting with sale_, which
    // need the second.
    LoadTableList(QStringLiteral("sal\\_%"), false);
    LoadTableList(QStringLiteral("sale\\_%"), false);
}

void TMYCloserSales::FillTablesTransCopy()
{
    LoadTableList(QStringLiteral("docs\\_sales%"), true);
    LoadTableList(QStringLiteral("docs\\_3%"), true);
    LoadTableList(QStringLiteral("docs\\_4%"), true);
    // The commissions collected on the documents kept.
    LoadTableList(QStringLiteral("docs\\_comm\\_collect"), true);
    // Not every database has this table. Its rows carry no document id of their own in this join,
    // so they reach the kept documents in $NDocs through docs_sales by Idx.
    if (TableExists(QStringLiteral("doc_purchase_foreign")))
        FTableList.AddItem(QStringLiteral("doc_purchase_foreign"),
                           QStringLiteral("INNER JOIN $OldDb.docs_sales AS ds ON t.Idx=ds.Idx INNER JOIN $NDocs AS d ON "
                                          "d.DocId=ds.DocId"));
}

bool TMYCloserSales::MakePrev_Cust_Branch(int BranchId)
{
    // Both sums below use this condition, so a run covers one kind of party only. Branch ids from
    // 0 up restrict it to that branch; a negative id takes all branches together.
    QString cond = QStringLiteral(" AND (sc.CustMainType=%1) ").arg(CustMainType());
    if (BranchId >= 0)
        cond += QStringLiteral(" AND(d.BranchId=%1) ").arg(BranchId);
    // Amounts are rounded to the money's decimals before they are summed: 3 with a currency
    // of 1,000 fractions, else 2 (also when the setting is missing).
    QStringList steps = {
        QStringLiteral("SET @c_d = IFNULL((SELECT IF(IFNULL(SettingValue, 100) = 100, 2, 3) FROM $NewDb.admn_settings "
                       "WHERE SettingName = 'CurrencyFactor' LIMIT 1), 2)"),
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS sal_cust_tot"),
        QStringLiteral("CREATE TEMPORARY TABLE sal_cust_tot(Index (CustId)) SELECT CustId, CustomerDue AS PrevFund FROM "
                       "$NewDb.docs_sales WHERE 1<>1"),
        QStringLiteral("INSERT INTO sal_cust_tot  SELECT    ds.CustId,   SUM(ds.Effect*(ROUND(ds.CustomerDue, @c_d) - "
                       "ROUND(ds.Paied, @c_d))) FROM   $OldDb.docs AS d   INNER JOIN $OldDb.docs_sales AS ds ON (d.DocId = "
                       "ds.DocId)   INNER JOIN $OldDb.sal_customers AS sc ON (sc.CustId = ds.CustId) WHERE   "
                       "(d.Deleted=0) AND (d.DocDate<=$EndDate) ")
            + cond + QStringLiteral(" GROUP BY ds.CustId"),
        QStringLiteral("INSERT INTO sal_cust_tot SELECT   OtherSideId, SUM(dsf.Effect * ROUND(dsf.ValueL, @c_d)) FROM   "
                       "$OldDb.docs AS d   INNER JOIN $OldDb.docs_safes AS dsf ON (dsf.DocId = d.DocId)   INNER JOIN "
                       "$OldDb.sal_customers AS sc ON (sc.CustId = dsf.OtherSideId) WHERE   (d.Deleted=0) AND "
                       "(d.DocDate<=$EndDate) AND (dsf.OtherSideType <3)   AND (IsSales=0) ")
            + cond + QStringLiteral("  GROUP BY dsf.OtherSideId"),
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS custValues"),
        QStringLiteral("CREATE TEMPORARY TABLE custValues(Index (CustId)) SELECT CustId, CustomerDue AS PrevFund FROM "
                       "$NewDb.docs_sales WHERE 1<>1"),
        QStringLiteral("INSERT INTO custValues    SELECT CustId, SUM(PrevFund)    FROM sal_cust_tot GROUP BY CustId"),
        QStringLiteral("DROP TEMPORARY TABLE sal_cust_tot"),
    };
    // PrevFund is cleared first because the joined update reaches only parties found in
    // custValues; the others would keep an older balance. A single-branch run skips all this and
    // leaves custValues in place.
    if (BranchId < 0) {
        // Only this step's parties: the customers' balances are not the purchases step's.
        steps << QStringLiteral("UPDATE $NewDb.sal_customers SET PrevFund=0 WHERE CustMainType=%1").arg(CustMainType())
              << QStringLiteral("UPDATE $NewDb.sal_customers AS d, custValues AS s SET d.PrevFund=s.PrevFund WHERE "
                                "d.CustId=s.CustId")
              << QStringLiteral("DROP TEMPORARY TABLE custValues");
    }
    // The steps build on one another, so the first failure ends the run. MySQL temporary tables
    // belong to one connection, so all of them, and the later reads of custValues, must use the
    // same one.
    for (const QString &sql : steps)
        if (ExecSql(sql) < 0)
            return false;
    return true;
}

bool TMYCloserSales::CloseJobPrepare()
{
    return MakePrev_Cust();
}

int TMYCloserSales::CalcDocCount()
{
    // Counts the branches having a party with a balance, without reading custValues; an invalid
    // result counts as 0.
    const QVariant v = FYearCloser->GetValue(FYearCloser->FormatSql(
        QStringLiteral("SELECT COUNT(DISTINCT BranchId) FROM $NewDb.sal_customers WHERE PrevFund <> 0 AND "
                       "CustMainType=%1")
            .arg(CustMainType())));
    return v.isValid() ? v.toInt() : 0;
}

bool TMYCloserSales::End_StartUp(int EndDate)
{
    std::vector<int> branches;
    {
        // The ids are copied out and the record set is released at the end of this block, before
        // further statements and document saves begin.
        auto rs = FYearCloser->CreateRecordSet(
            FYearCloser->FormatSql(QStringLiteral("SELECT BranchId FROM $NewDb.admn_branches ORDER BY BranchId")));
        if (!rs)
            return false;
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
            branches.push_back(rs->GetFieldValue(0).toInt());
    }
    TJobProgress &main = GetJobsState(plMain), &mod = GetJobsState(plModule), &sub = GetJobsState(plSubModule);
    for (int branch : branches) {
        // Rebuilds custValues for this branch; the table left by the previous branch is dropped on
        // the way.
        if (!MakePrev_Cust_Branch(branch))
            return false;
        const QVariant n = FYearCloser->GetValue(QStringLiteral("SELECT COUNT(*) FROM custValues WHERE (PrevFund<>0)"));
        if (!n.isValid())
            return false;
        // A branch whose balances are all zero gets no document and does not advance the progress
        // counts.
        if (n.toLongLong() == 0)
            continue;
        sub.Initialize(1, QString());
        auto doc = TDoc::Make<TSalePurchStartDocX>(nullptr, StartupDocType(OwnerKind()));
        if (!doc->New())
            return false;
        doc->SetDocId(0);
        doc->Data()->SetDocDate(EndDate);
        TSalePurchStartData *start = doc->StartData();
        start->SetStartParams(TCustMainType(CustMainType()), DefMan(CustMainType()), quint32(OwnerKind()));
        // The document takes its lines from the temporary table, so custValues must stay untouched
        // until SaveSimple is done.
        start->SetSrcTable(QStringLiteral("custValues"));
        start->SetBranchId(quint32(branch));
        if (!doc->SaveSimple()) {
            FYearCloser->NotifyUserForError(doc->GetDbErrorMsg());
            return false;
        }
        sub.Update(1);
        mod.Inc(1);
        main.Inc(1);
    }
    return true;
}

bool TMYCloserSales::CloseJobExecute()
{
    // Covers all branches at once: Commit is reached only if every document was saved. An
    // exception is reported to the user and leaves ok false, so the closing fails without a
    // commit.
    TTransactionGuard trans(FYearCloser->CloserEngine());
    bool ok = false;
    try {
        ok = End_StartUp(FYearCloser->GetEndDate());
    } catch (const std::exception &e) {
        FYearCloser->NotifyUserForError(QString::fromUtf8(e.what()));
    }
    return ok && trans.Commit();
}

bool TMYCloserSales::CloseJobFinalize()
{
    return FYearCloser->SetModuleStartedUp(OwnerKind());
}

void RegisterSalesClosers()
{
    RegisterCloserModule<TMYCloserSales>(CloserModules::Sales);
    RegisterCloserModule<TMYCloserPurchase>(CloserModules::Purchases);
}
