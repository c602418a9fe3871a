#include "accounts/yearclose/AccountsCloser.h"

#include <QStringList>
#include <QVariant>

#include "accounts/AccStartUp.h"
#include "appcore/AppBaseHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/db/EngineMySql.h"

namespace {

// The opening entry not made for a reason the server did not give, in the user's language.
QString OpeningEntryFailedText()
{
    const QString key = QStringLiteral("YearCloseOpeningEntry");
    const QString t = AppBaseHelper ? AppBaseHelper->GlobalTexts_(QStringLiteral("YearCloseOpeningEntry")) : QString();
    if (!t.isEmpty() && t != key)
        return t;
    return WorkLang == loArabic ? QStringLiteral("تعذر عمل قيد الافتتاح للفترة الجديدة.")
                                : QStringLiteral("The opening entry of the new period could not be made.");
}

} // namespace

void TMYCloserAccounts::FillTablesFullCopy()
{
    LoadTableList(QStringLiteral("acc\\_%"), false);
    // The projects' actions, their lines and the contractors go on into the new period
    // with the cost centres they name.
    LoadTableList(QStringLiteral("cc\\_%"), false);
}

void TMYCloserAccounts::FillTablesTransCopy()
{
    LoadTableList(QStringLiteral("docs\\_1%"), true);
    if (TableExists(QStringLiteral("docs_acc_entry")) && !FTableList.Find(QStringLiteral("docs_acc_entry")))
        FTableList.AddItem(QStringLiteral("docs_acc_entry"), QStringLiteral("$DocJoin"));
    // Only the lines of the entries kept.
    for (const QString &t : {QStringLiteral("acc_entry_det"), QStringLiteral("acc_entry_det_cc")})
        if (FTableList.Find(t))
            ModifyTableData(t, QStringLiteral("$DocJoin"), QString());
}

bool TMYCloserAccounts::MakePrev_Acc()
{
    // The goods' value at the end date: the stock the stores step carries (prepared before
    // this step on the same connection), else the goods-stock account's opening balance.
    const TCloserModule *stores = FYearCloser->Modules().ByNumber(CloserModules::Stores);
    const QString stock =
        stores && stores->LastStep() >= moJobPrepare
            ? QStringLiteral("SET @Stock=(SELECT IFNULL(SUM(Stock * PPrice), 0) FROM $OldDb.ssi_tot)")
            : QStringLiteral("SET @Stock=IFNULL((SELECT PrevFund FROM $OldDb.acc_dalil WHERE (Nature=-10) ORDER BY "
                             "AccountId DESC LIMIT 1), 0)");
    const QStringList steps = {
        stock,
        QStringLiteral("DROP TABLE IF EXISTS $NewDb.tmp_acc"),
        // Per leaf account of the balance-sheet group, the sum of its lines up to the end
        // date, posted or not, deleted documents left out. The old opening balances count
        // through the lines of the old opening entry.
        QStringLiteral("CREATE TABLE $NewDb.tmp_acc SELECT   dt.AccountId, SUM(dt.ValueL) AS SmValue FROM   "
                       "$OldDb.acc_dalil as chart   INNER JOIN $OldDb.acc_entry_det AS dt ON "
                       "(dt.AccountId=chart.AccountId)   INNER JOIN $OldDb.docs AS d ON dt.DocId = d.DocId WHERE   "
                       "(d.DocDate<=$EndDate) AND (d.Deleted=0)    AND (chart.SubCount=0) AND (chart.OrderCode LIKE "
                       "'01%') GROUP BY   dt.AccountId"),
        QStringLiteral("UPDATE $NewDb.acc_dalil SET PrevFund = 0.0, `Value` = 0.0, Used=0"),
        QStringLiteral("UPDATE $NewDb.acc_dalil AS chart, $NewDb.tmp_acc AS up SET chart.PrevFund=up.SmValue, "
                       "chart.Used=1  WHERE (chart.AccountId=up.AccountId)"),
        // The year's result is what the other groups hold: the negated sum of those balances.
        QStringLiteral("SET @YearValue=(SELECT -IFNULL(SUM(SmValue), 0) FROM $NewDb.tmp_acc)"),
        QStringLiteral("UPDATE $NewDb.acc_dalil SET PrevFund=PrevFund + @YearValue  WHERE (AccountId=$CloseAccountId)"),
        QStringLiteral("UPDATE $NewDb.acc_dalil SET PrevFund=@Stock WHERE (Nature=-20)"),
        QStringLiteral("UPDATE $NewDb.acc_dalil SET PrevFund=-@Stock WHERE (Nature=-30)"),
    };
    for (const QString &sql : steps)
        if (ExecSql(sql) < 0)
            return false;
    const QVariant id = FYearCloser->GetValue(
        FYearCloser->FormatSql(QStringLiteral("SELECT DocId FROM $NewDb.docs_acc_entry WHERE EntryId=1 AND EntryTypeId=1")));
    FStartUpDocId = id.isValid() ? id.toLongLong() : 0;
    return true;
}

bool TMYCloserAccounts::MakePrev_Cc()
{
    const QStringList steps = {
        QStringLiteral("DROP TABLE IF EXISTS $NewDb.tmp_cc"),
        QStringLiteral("CREATE TABLE $NewDb.tmp_cc SELECT dt.CostId, SUM(dt.ValueL) AS SmValue FROM $OldDb.acc_ccenters AS "
                       "chart INNER JOIN $OldDb.acc_entry_det_cc AS dt ON (dt.CostId=chart.CostId) INNER JOIN $OldDb.docs "
                       "AS d ON dt.DocId = d.DocId WHERE (d.DocDate<=$EndDate) AND (d.Deleted=0) AND (chart.SubCount=0) "
                       "GROUP BY dt.CostId"),
        QStringLiteral("UPDATE $NewDb.acc_ccenters SET PrevFund = 0.0, `Value` = 0.0, Used=0"),
        QStringLiteral("UPDATE $NewDb.acc_ccenters AS chart, $NewDb.tmp_cc AS up SET chart.PrevFund=up.SmValue, "
                       "chart.Used=1  WHERE (chart.CostId=up.CostId)"),
    };
    for (const QString &sql : steps)
        if (ExecSql(sql) < 0)
            return false;
    return true;
}

bool TMYCloserAccounts::CloseJobPrepare()
{
    return MakePrev_Acc() && MakePrev_Cc();
}

bool TMYCloserAccounts::CloseJobExecute()
{
    GetJobsState(plSubModule).Initialize(1, QString());
    // Entry number 1 of type 1, dated the end of the closed period, from the new chart's
    // opening balances; the numbers of the entries kept stay as they are.
    TStartUpEntryOptions o;
    o.Engine = FYearCloser->CloserEngine();
    o.DocDate = FYearCloser->GetEndDate();
    o.StartUpStage = false;
    qint64 docId = 0;
    QString error;
    o.DocId = &docId;
    o.ErrorText = &error;
    if (!MakeStartUpEntry(o)) {
        FYearCloser->NotifyUserForError(error.isEmpty() ? OpeningEntryFailedText() : error);
        return false;
    }
    FStartUpDocId = docId;
    GetJobsState(plSubModule).Update(1);
    GetJobsState(plModule).Inc(1);
    GetJobsState(plMain).Inc(1);
    return true;
}

bool TMYCloserAccounts::CloseJobFinalize()
{
    return ExecSql(QStringLiteral("DROP TABLE IF EXISTS $NewDb.tmp_acc")) >= 0
           && ExecSql(QStringLiteral("DROP TABLE IF EXISTS $NewDb.tmp_cc")) >= 0
           && FYearCloser->SetModuleStartedUp(CloserModules::Accounts);
}

void RegisterAccountsCloser()
{
    RegisterCloserModule<TMYCloserAccounts>(CloserModules::Accounts);
}
