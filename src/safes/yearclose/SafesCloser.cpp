#include "safes/yearclose/SafesCloser.h"

#include <QStringList>
#include <QVariant>
#include <exception>
#include <vector>

#include "appcore/AppBaseHelper.h"
#include "documents/Module.h"
#include "foundation/ValueHelpers.h"
#include "documents/CacheLists.h"
#include "documents/CurrencyValue.h"
#include "documents/SafeCacheLists.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/db/TransactionGuard.h"
#include "safes/SafeDoc.h"
#include "safes/SafesModule.h"

void TMYCloserSafes::FillTablesFullCopy()
{
    LoadTableList(QStringLiteral("saf\\_%"), false);
    LoadTableList(QStringLiteral("bnk\\_%"), false);
}

void TMYCloserSafes::FillTablesTransCopy()
{
    LoadTableList(QStringLiteral("docs\\_Safes%"), true);
    LoadTableList(QStringLiteral("docs\\_5%"), true);
    // Only the card payments and cheques that a voucher kept refers to.
    const std::pair<QString, QString> papers[] = {{QStringLiteral("bnk_cards_payments"), QStringLiteral("CrdPaymentId")},
                                                  {QStringLiteral("bnk_checks"), QStringLiteral("CheckId")}};
    for (const auto &[table, fld] : papers)
        if (FTableList.Find(table))
            ModifyTableData(table,
                            QStringLiteral("INNER JOIN $OldDb.docs_safes AS ds ON t.%1=ds.%1 INNER JOIN $NDocs AS d ON "
                                           "d.DocId=ds.DocId")
                                .arg(fld),
                            QString());
}

bool TMYCloserSafes::MakePrev_Safes()
{
    const QStringList steps = {
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS saf_temp"),
        QStringLiteral("CREATE TEMPORARY TABLE saf_temp(KEY SafeId(SafeId), KEY PmId(PmId)) SELECT SafeId, PmId, "
                       "CurrencyId, -ValueL AS VL, -ValueL AS VF FROM $OldDb.docs_safes WHERE 1<>1"),
        // Safes and bank accounts by their own payment methods, as their balances show them: a
        // card taken into a cash safe opens there as card money, not as cash the till's next
        // count would miss.
        QStringLiteral("INSERT INTO saf_temp SELECT   ds.SafeId, ds.PmId, ds.CurrencyId,   SUM(ds.ValueL*ds.Effect) AS l, "
                       "SUM(ds.ValueF*ds.Effect) AS f FROM   $OldDb.docs_safes AS ds INNER JOIN $OldDb.docs AS d ON "
                       "d.DocId=ds.DocId INNER JOIN $OldDb.saf_safes AS ss ON ss.SafeId=ds.SafeId WHERE (d.Deleted=0) AND "
                       "(ss.SafeType IN (0, 1)) AND (d.DocDate<=$EndDate) GROUP BY ds.SafeId, ds.CurrencyId, ds.PmId"),
    };
    for (const QString &sql : steps)
        if (ExecSql(sql) < 0)
            return false;
    if (!OpenClientsAtClosingBalances())
        return false;
    // A safe's own balance changes only where the owner chose its ledger's before the close.
    if (FOpenAtLedger && !OpenAtLedgerBalances())
        return false;
    return ExecSql(QStringLiteral("DELETE FROM saf_temp WHERE VL=0")) >= 0;
}

bool TMYCloserSafes::OpenClientsAtClosingBalances()
{
    // The expense clients come over whole, their opening balances those of the closed
    // period: each opens instead at its balance at the end date (its opening balance and its
    // vouchers' lines), as its ledger account does. A client on an account of the results
    // (outside the balance-sheet group) opens at 0, as that account does, where the ledger is
    // linked.
    const QString results =
        LinkedWithLedger()
            ? QStringLiteral("IFNULL((SELECT a.OrderCode FROM $OldDb.admn_acc_safe_clients AS l INNER JOIN "
                             "$OldDb.acc_dalil AS a ON a.AccountId=l.AccountId WHERE l.ClientId=o.ClientId ORDER BY "
                             "l.BranchId LIMIT 1) NOT LIKE '01%', 0)")
            : QStringLiteral("0");
    return ExecSql(QStringLiteral("UPDATE $NewDb.saf_clients AS c INNER JOIN $OldDb.saf_clients AS o ON "
                                  "o.ClientId=c.ClientId LEFT JOIN (SELECT ds.OtherSideId AS ClientId, "
                                  "SUM(ds.ValueL*ds.Effect) AS V FROM $OldDb.docs_safes AS ds INNER JOIN $OldDb.docs AS d "
                                  "ON d.DocId=ds.DocId WHERE (d.Deleted=0) AND (d.DocDate<=$EndDate) AND "
                                  "(ds.OtherSideType=4) GROUP BY ds.OtherSideId) AS t ON t.ClientId=o.ClientId SET "
                                  "c.PrevFund=IF(%1, 0, o.PrevFund + IFNULL(t.V, 0))")
                       .arg(results))
           >= 0;
}

bool TMYCloserSafes::LinkedWithLedger()
{
    QString linked;
    FYearCloser->ReadSetting(QStringLiteral("LinkedWithAccount"), linked, false);
    return linked.trimmed() == QLatin1String("1");
}

QStringList TMYCloserSafes::BalancesToDecide()
{
    if (!LinkedWithLedger())
        return {};
    // Per ledger account of the safes and bank accounts (a safe takes its branch's link
    // before one of every branch, as its vouchers are posted): the safes on it, their own
    // balance and the account's, both at the end date.
    const QString sql = FYearCloser->FormatSql(
        QStringLiteral("SELECT COUNT(*), GROUP_CONCAT(x.Name ORDER BY x.Code SEPARATOR ', '), SUM(x.Own), "
                       "-IFNULL((SELECT SUM(dt.ValueL) FROM $OldDb.acc_entry_det AS dt INNER JOIN $OldDb.docs AS d ON "
                       "d.DocId=dt.DocId WHERE (dt.AccountId=x.AccountId) AND (d.Deleted=0) AND (d.DocDate<=$EndDate)), "
                       "0) AS Ledger FROM (SELECT ss.SafeCode AS Code, ss.SafeName%1 AS Name, (SELECT l.AccountId FROM "
                       "$OldDb.admn_acc_safe AS l WHERE (l.SafeId=ss.SafeId) AND (l.BranchId IN (0, ss.BranchId)) ORDER "
                       "BY l.BranchId DESC LIMIT 1) AS AccountId, IFNULL((SELECT SUM(ds.ValueL*ds.Effect) FROM "
                       "$OldDb.docs_safes AS ds INNER JOIN $OldDb.docs AS d ON d.DocId=ds.DocId WHERE "
                       "(ds.SafeId=ss.SafeId) AND (d.Deleted=0) AND (d.DocDate<=$EndDate)), 0) AS Own FROM "
                       "$OldDb.saf_safes AS ss WHERE ss.SafeType IN (0, 1)) AS x WHERE x.AccountId IS NOT NULL GROUP BY "
                       "x.AccountId HAVING SUM(x.Own)<>Ledger ORDER BY MIN(x.Code)")
            .arg(LangChar()));
    auto rs = FYearCloser->CreateRecordSet(sql);
    if (!rs)
        return {};
    const QString line = TMyErrorList::GetMsgById(QStringLiteral("CloseSafeDiffers"));
    const QString shared = TMyErrorList::GetMsgById(QStringLiteral("CloseSafesShareAccount"));
    QStringList said;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        // In one pass: a name that holds "%2" stays as it is.
        QString text = line.arg(rs->GetFieldValue(1).toString(),
                                MoneyFmt(Money::fromString(rs->GetFieldValue(2).toString())),
                                MoneyFmt(Money::fromString(rs->GetFieldValue(3).toString())));
        if (rs->GetFieldValue(0).toInt() > 1)
            text += QLatin1Char(' ') + shared;
        said << text;
    }
    return said;
}

QStringList TMYCloserSafes::WhatIgnoreDoes()
{
    if (!LinkedWithLedger())
        return {};
    // The vouchers' lines of the documents Ignore would mark posted (the unposted list).
    const QString sql = QStringLiteral("SELECT ss.SafeName%1, SUM(ds.ValueL*ds.Effect) AS Moved FROM $OldDb.docs_safes AS "
                                       "ds INNER JOIN $OldDb.saf_safes AS ss ON ss.SafeId=ds.SafeId WHERE ds.DocId IN "
                                       "(SELECT np.DocId FROM (%2) AS np) GROUP BY ds.SafeId, ss.SafeCode, ss.SafeName%1 "
                                       "HAVING Moved<>0 ORDER BY ss.SafeCode")
                            .arg(LangChar(), FYearCloser->GetSqlNotPostedDocuments());
    auto rs = FYearCloser->CreateRecordSet(FYearCloser->FormatSql(sql));
    if (!rs)
        return {};
    const QString line = TMyErrorList::GetMsgById(QStringLiteral("CloseIgnoreMovesSafe"));
    QStringList said;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        const Money moved = Money::fromString(rs->GetFieldValue(1).toString());
        said << line.arg(rs->GetFieldValue(0).toString(),
                         (moved > Money() ? QStringLiteral("+") : QString()) + MoneyFmt(moved));
    }
    return said;
}

bool TMYCloserSafes::OpenAtLedgerBalances()
{
    // Only a company whose safes post to the ledger has a ledger balance to follow.
    if (!LinkedWithLedger())
        return ExecSql(QStringLiteral("DROP TABLE IF EXISTS $NewDb.saf_acc")) >= 0;
    // Money that reached a safe's ledger account without a voucher of the safe (a deposit
    // saved in a bank with the safe as its other side, a hand entry on the safe's account,
    // before such saves were refused; vouchers passed with Ignore the other way) opens the
    // safe as its ledger says, the difference on its cash balance, where the owner chose so
    // before the close. An account that several safes share cannot tell them apart and is
    // left as the vouchers say.
    const QStringList steps = {
        QStringLiteral("DROP TABLE IF EXISTS $NewDb.saf_acc"),
        QStringLiteral("CREATE TABLE $NewDb.saf_acc(KEY SafeId(SafeId)) SELECT ss.SafeId, (SELECT l.AccountId FROM "
                       "$OldDb.admn_acc_safe AS l WHERE (l.SafeId=ss.SafeId) AND (l.BranchId IN (0, ss.BranchId)) ORDER "
                       "BY l.BranchId DESC LIMIT 1) AS AccountId, CAST(0 AS DECIMAL(17,4)) AS L, CAST(0 AS "
                       "DECIMAL(17,4)) AS Own, 0 AS Done FROM $OldDb.saf_safes AS ss WHERE ss.SafeType IN (0, 1)"),
        QStringLiteral("DELETE FROM $NewDb.saf_acc WHERE (AccountId IS NULL) OR (AccountId IN (SELECT AccountId FROM "
                       "(SELECT AccountId FROM $NewDb.saf_acc GROUP BY AccountId HAVING COUNT(*) > 1) AS shared))"),
        // The ledger's debit is the safe's money in.
        QStringLiteral("UPDATE $NewDb.saf_acc AS a SET a.L=-IFNULL((SELECT SUM(dt.ValueL) FROM $OldDb.acc_entry_det AS dt "
                       "INNER JOIN $OldDb.docs AS d ON d.DocId=dt.DocId WHERE (dt.AccountId=a.AccountId) AND "
                       "(d.Deleted=0) AND (d.DocDate<=$EndDate)), 0), a.Own=IFNULL((SELECT SUM(ds.ValueL*ds.Effect) FROM "
                       "$OldDb.docs_safes AS ds INNER JOIN $OldDb.docs AS d ON d.DocId=ds.DocId WHERE "
                       "(ds.SafeId=a.SafeId) AND (d.Deleted=0) AND (d.DocDate<=$EndDate)), 0)"),
        QStringLiteral("UPDATE saf_temp AS t INNER JOIN $NewDb.saf_acc AS a ON (a.SafeId=t.SafeId) AND (t.PmId=1) AND "
                       "(t.CurrencyId=1) SET t.VL=t.VL + a.L - a.Own, t.VF=t.VF + a.L - a.Own, a.Done=1 WHERE "
                       "a.L<>a.Own"),
        QStringLiteral("INSERT INTO saf_temp (SafeId, PmId, CurrencyId, VL, VF) SELECT SafeId, 1, 1, L - Own, L - Own "
                       "FROM $NewDb.saf_acc WHERE (Done=0) AND (L<>Own)"),
    };
    for (const QString &sql : steps)
        if (ExecSql(sql) < 0)
            return false;
    return true;
}

bool TMYCloserSafes::CloseJobPrepare()
{
    return MakePrev_Safes();
}

int TMYCloserSafes::CalcDocCount()
{
    const QVariant v = FYearCloser->GetValue(QStringLiteral("SELECT COUNT(*) FROM saf_temp WHERE VL <> 0"));
    return v.isValid() ? v.toInt() : 0;
}

bool TMYCloserSafes::CloseJobExecute()
{
    struct TRow
    {
        quint32 SafeId, PmId, CurrencyId;
        Money VL, VF;
    };
    std::vector<TRow> rows;
    {
        auto rs = FYearCloser->CreateRecordSet(QStringLiteral("SELECT SafeId, PmId, CurrencyId, VL, VF FROM saf_temp WHERE (VL<>0)"));
        if (!rs)
            return false;
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
            rows.push_back({rs->GetFieldValue(0).toUInt(), rs->GetFieldValue(1).toUInt(), rs->GetFieldValue(2).toUInt(),
                            Money::fromString(rs->GetFieldValue(3).toString()),
                            Money::fromString(rs->GetFieldValue(4).toString())});
    }
    if (rows.empty())
        return true;
    TAbstractDbEngine *engine = FYearCloser->CloserEngine();
    TTransactionGuard trans(engine);
    // The safes of the new database (copied whole from the old one).
    if (auto *all = CacheManager().FindList<TAllSafesBankCacheList>(ckAllSafesBank))
        all->Load();
    TJobProgress &main = GetJobsState(plMain), &mod = GetJobsState(plModule), &sub = GetJobsState(plSubModule);
    const int endDate = FYearCloser->GetEndDate();
    for (const TRow &row : rows) {
        sub.Initialize(1, QString());
        TCacheSafe *safe = SafeOfId(row.SafeId);
        if (!safe) {
            QString text = AppBaseHelper ? AppBaseHelper->GlobalTexts_(QStringLiteral("NotifyNotifySafeNotFound")) : QString();
            if (text.isEmpty())
                text = QStringLiteral("NotifyNotifySafeNotFound");
            FYearCloser->NotifyUserForError(text + QStringLiteral("  (") + QString::number(row.SafeId) + QLatin1Char(')'));
            continue;
        }
        bool ok = false;
        try {
            auto doc = MakeSafeDocOn<TSafeDoc>(engine, nullptr, dtSafeStartUp);
            ok = doc->New();
            if (ok) {
                TSafeDocBasicData *h = doc->Header();
                h->SetDocDate(endDate);
                h->SetIsSystem(true);
                h->SetDocBranchId(safe->BranchId());
                doc->Details()->UseOtherSideType(5);
                if (doc->Details()->SafeOtherSide())
                    doc->Details()->SafeOtherSide()->Clear();
                TSafeData *line = doc->Line();
                line->UseSafe(safe);
                // Saved as cash, the row's method written after: a cheque or card kind here is
                // a balance, not a paper of its own.
                line->UsePayment(1);
                line->SetEffect(row.VL < Money() ? deDecrease : deIncrease);
                const Money vl = row.VL < Money() ? -row.VL : row.VL;
                const Money vf = row.VF < Money() ? -row.VF : row.VF;
                // The balance keeps its local value as the old year closed it; the factor is
                // the one that gives its amount in the currency.
                const Money factor = vf == Money() ? TCurrencyValue::DefaultFactor(row.CurrencyId)
                                                   : TCurrencyValue::Divide(vl, vf);
                line->Value()->UseCurrency(row.CurrencyId, factor);
                line->SetLocalValue(vl);
                doc->SetDocId(0);
                ok = doc->SaveSimple();
                if (!ok)
                    FYearCloser->NotifyUserForError(doc->GetDbErrorMsg());
                if (ok && row.PmId != 1)
                    ok = ExecSql(QStringLiteral("UPDATE $NewDb.docs_safes SET PmId=%1 WHERE DocId=%2")
                                     .arg(QString::number(row.PmId), QString::number(doc->DocId())))
                         >= 0;
            }
        } catch (const std::exception &e) {
            FYearCloser->NotifyUserForError(QString::fromUtf8(e.what()));
            ok = false;
        }
        // A balance that does not arrive would open the new year wrong: the step fails and
        // its vouchers are rolled back.
        if (!ok) {
            FYearCloser->NotifyUserForError(QStringLiteral("Error :\\n") + safe->GetAL(WorkLang) + QStringLiteral(" - ")
                                            + QString::number(row.PmId));
            return false;
        }
        sub.Update(1);
        mod.Inc(1);
        main.Inc(1);
    }
    return trans.Commit();
}

bool TMYCloserSafes::CloseJobFinalize()
{
    return ExecSql(QStringLiteral("DROP TABLE IF EXISTS $NewDb.saf_temp")) >= 0
           && ExecSql(QStringLiteral("DROP TABLE IF EXISTS $NewDb.saf_acc")) >= 0
           && FYearCloser->SetModuleStartedUp(CloserModules::Safes);
}

void RegisterSafesCloser()
{
    RegisterCloserModule<TMYCloserSafes>(CloserModules::Safes);
}
