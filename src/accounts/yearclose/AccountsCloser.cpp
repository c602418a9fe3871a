#include "accounts/yearclose/AccountsCloser.h"

#include <QStringList>
#include <QVariant>

#include "accounts/AccStartUp.h"
#include "accounts/FinalAccounts.h"
#include "appcore/AppBaseHelper.h"
#include "documents/Module.h"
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

// The money decimals of the company: the ledger keeps amounts in them.
int MoneyDecimals()
{
    return AppBaseHelper ? AppBaseHelper->GetDecimals() : 2;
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

QStringList TMYCloserAccounts::DocumentsToSettle()
{
    QString ended;
    FYearCloser->ReadSetting(QStringLiteral("StartedUp01"), ended, false);
    if (ended.trimmed() == QLatin1String("1"))
        return {};
    // The goods accounts' funds are the stock value the final accounts write; the close
    // values the goods itself.
    const QVariant typed = FYearCloser->GetValue(FYearCloser->FormatSql(
        QStringLiteral("SELECT COUNT(*) FROM $OldDb.acc_dalil WHERE (SubCount=0) AND (OrderCode LIKE '01%') AND "
                       "(LENGTH(OrderCode) > 4) AND (PrevFund<>0) AND (Nature NOT IN (-10, -20, -30))")));
    if (!typed.isValid() || typed.toLongLong() == 0)
        return {};
    return {TMyErrorList::GetMsgById(QStringLiteral("CloseAccStartUpOpen"))};
}

bool TMYCloserAccounts::StockLinked()
{
    QString linked;
    FYearCloser->ReadSetting(QStringLiteral("StockLinkAcc"), linked, false);
    return linked.trimmed() == QLatin1String("1");
}

QString TMYCloserAccounts::StockValueSql()
{
    // The goods' value at the end date as the closed period's final accounts take it: with
    // the stock linked to the ledger, the stores' stock at the valuation price of the
    // settings (the stock at the end date that the stores step carries when it was prepared
    // before this step on the same connection, else the stores' stock as it stands); else
    // the value the owner gave, which the final accounts and the period-end wizard keep in
    // the goods-at-end account. The ledger keeps it in the money's decimals: a stock of
    // batches costed to the full is worth fractions of a halala the journal has no place for.
    QString kindText;
    if (!StockLinked())
        return QStringLiteral("SET @Stock=IFNULL((SELECT ROUND(PrevFund, %1) FROM $OldDb.acc_dalil WHERE (Nature=-30) ORDER "
                              "BY AccountId DESC LIMIT 1), 0)")
            .arg(MoneyDecimals());
    FYearCloser->ReadSetting(QStringLiteral("StockLinkType"), kindText, false);
    const TCloserModule *stores = FYearCloser->Modules().ByNumber(CloserModules::Stores);
    const QString table = stores && stores->LastStep() >= moJobPrepare ? QStringLiteral("$OldDb.ssi_tot")
                                                                       : QStringLiteral("$OldDb.stor_store_items");
    bool ok = false;
    const int kind = kindText.trimmed().toInt(&ok);
    const QString price = ok ? StockLinkPriceSql(kind, QStringLiteral("siu")) : QString();
    if (!price.isEmpty())
        return QStringLiteral("SET @Stock=(SELECT IFNULL(ROUND(SUM(t.Stock * %1), %3), 0) FROM %2 AS t INNER JOIN "
                              "$OldDb.stor_it_units AS siu ON siu.ItemId=t.ItemId AND siu.UnitNo=1)")
            .arg(price, table, QString::number(MoneyDecimals()));
    return QStringLiteral("SET @Stock=(SELECT IFNULL(ROUND(SUM(Stock * PPrice), %2), 0) FROM %1)")
        .arg(table, QString::number(MoneyDecimals()));
}

bool TMYCloserAccounts::MakePrev_Acc()
{
    const QStringList steps = {
        StockValueSql(),
        QStringLiteral("DROP TABLE IF EXISTS $NewDb.tmp_acc"),
        // Per leaf account of the balance-sheet group, the sum of its lines up to the end
        // date, posted or not, deleted documents left out. The old opening balances count
        // through the lines of the old opening entry. Each in the money's decimals: what a
        // balance holds below them goes, with the year's result, to the closing account.
        QStringLiteral("CREATE TABLE $NewDb.tmp_acc SELECT   dt.AccountId, ROUND(SUM(dt.ValueL), %1) AS SmValue FROM   "
                       "$OldDb.acc_dalil as chart   INNER JOIN $OldDb.acc_entry_det AS dt ON "
                       "(dt.AccountId=chart.AccountId)   INNER JOIN $OldDb.docs AS d ON dt.DocId = d.DocId WHERE   "
                       "(d.DocDate<=$EndDate) AND (d.Deleted=0)    AND (chart.SubCount=0) AND (chart.OrderCode LIKE "
                       "'01%') GROUP BY   dt.AccountId")
            .arg(MoneyDecimals()),
        // The goods in stock stand in the balance sheet at the stock value at the end (a
        // debit), not at the opening stock their lines hold: the final accounts' figure.
        QStringLiteral("DELETE up FROM $NewDb.tmp_acc AS up INNER JOIN $OldDb.acc_dalil AS chart ON "
                       "chart.AccountId=up.AccountId WHERE chart.Nature=-10"),
        QStringLiteral("INSERT INTO $NewDb.tmp_acc (AccountId, SmValue) SELECT AccountId, -@Stock FROM $OldDb.acc_dalil "
                       "WHERE (Nature=-10) AND (SubCount=0) AND (OrderCode LIKE '01%') ORDER BY AccountId DESC LIMIT 1"),
        QStringLiteral("UPDATE $NewDb.acc_dalil SET PrevFund = 0.0, `Value` = 0.0, Used=0"),
        QStringLiteral("UPDATE $NewDb.acc_dalil AS chart, $NewDb.tmp_acc AS up SET chart.PrevFund=up.SmValue, "
                       "chart.Used=1  WHERE (chart.AccountId=up.AccountId)"),
        // The year's result is what the other groups hold: the negated sum of those balances,
        // the closing stock among them, as the final accounts state it.
        QStringLiteral("SET @YearValue=(SELECT -IFNULL(SUM(SmValue), 0) FROM $NewDb.tmp_acc)"),
        QStringLiteral("UPDATE $NewDb.acc_dalil SET PrevFund=PrevFund + @YearValue  WHERE (AccountId=$CloseAccountId)"),
        // The new period's trading account starts with the goods taken over (a debit), and
        // its goods at the end stand at the same value until its own final accounts value
        // them.
        QStringLiteral("UPDATE $NewDb.acc_dalil SET PrevFund=-@Stock WHERE (Nature=-20)"),
        QStringLiteral("UPDATE $NewDb.acc_dalil SET PrevFund=@Stock WHERE (Nature=-30)"),
    };
    for (const QString &sql : steps)
        if (ExecSql(sql) < 0)
            return false;
    // With the stock linked to the ledger the closed period's final accounts value the goods
    // from the stores, which a closed database no longer does: its goods accounts keep the
    // stock at the end date, the value carried here, rather than the funds last written
    // while it was open (none at all when its final accounts were never opened). Unlinked,
    // they hold the value the owner gave already.
    if (StockLinked())
        for (const QString &sql : GoodsStockFundsSql(QStringLiteral("@Stock"), QStringLiteral("$OldDb.")))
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
