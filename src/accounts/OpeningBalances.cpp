/*
 * Moves opening balances between the acc_dalil table and a list of rows held in memory.
 * LoadStartUp fills the list, ProposeOpeningStock may put the stock's value on the goods row, and
 * SaveAccStartup writes the rows flagged Modified, so that flag is what carries a change to the
 * database. CarryOpeningFundsToAccounts goes round the list and sets PrevFund straight from a
 * statement of funds, as long as two settings allow it. One sign rule holds for the list: credit
 * is positive, debit negative.
 */
#include "accounts/OpeningBalances.h"

#include "appcore/AppBaseHelper.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/db/TransactionGuard.h"

bool LoadStartUp(TAbstractDbEngine *Engine, TStartDalilItems &List)
{
    // Emptied before anything can fail, so a false result leaves no rows of an earlier load
    // behind.
    List.clear();
    if (!Engine)
        return false;
    std::unique_ptr<TAbstractRecordSet> rs = Engine->CreateRecordSet(
        QString(), QStringLiteral("SELECT AccountCode, AccountNameL, AccountNameA, PrevFund, Nature, AccountId FROM "
                                  "acc_dalil WHERE (OrderCode LIKE '01%') AND (SubCount=0) AND (LENGTH(OrderCode) > "
                                  "4) ORDER BY OrderCode"),
        false);
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        TStartDalilItem it;
        it.AccCode = rs->GetValue(r, 0).toString();
        it.NameL = rs->GetValue(r, 1).toString();
        it.NameA = rs->GetValue(r, 2).toString();
        it.Value = Money::fromString(rs->GetValue(r, 3).toString());
        it.Nature = qint8(rs->GetValue(r, 4).toInt());
        it.AccountId = rs->GetValue(r, 5).toUInt();
        List.push_back(it);
    }
    return true;
}

// An account may stand among the changed rows only once: the check at the end counts rows of
// acc_dalil, so the same id twice would give 1 against 2 and undo the save. The mark for the goods
// is selected through MAX(), which yields a row even without a StartDate setting; an empty text is
// stored then.
bool SaveAccStartup(TAbstractDbEngine *Engine, const TStartDalilItems &List)
{
    if (!Engine)
        return false;
    QStringList ids;
    for (const TStartDalilItem &it : List)
        if (it.Modified)
            ids << QString::number(it.AccountId);
    if (ids.isEmpty())
        return false;
    // All values or none: a failed statement undoes the ones before it.
    TTransactionGuard trans(Engine);
    for (const TStartDalilItem &it : List) {
        if (!it.Modified)
            continue;
        const QString sql = SFormat(QStringLiteral("UPDATE acc_dalil SET PrevFund = $Value WHERE AccountId = $Id"),
                                    QStringLiteral("$Value,$Id"), {it.Value.toString(), it.AccountId});
        // Only a negative result is a failure; an update that touched no row goes on to the count
        // further down.
        if (Engine->ExecuteSimpleQuery(sql) < 0)
            return false;
    }
    // The goods typed (or taken as proposed) are kept by the final accounts while the stage
    // lasts: marked with the financial year they open, so that a year closed since is not.
    for (const TStartDalilItem &it : List)
        if (it.Modified && it.Nature == -10
            && Engine->ExecuteSimpleQuery(
                   QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) SELECT 'StartGoodsTyped', "
                                  "IFNULL(MAX(SettingValue), '') FROM admn_settings WHERE SettingName='StartDate' ON "
                                  "DUPLICATE KEY UPDATE SettingValue=VALUES(SettingValue)"))
                   < 0)
            return false;
    // A statement that writes the stored value again changes no row; an account that is
    // gone is what counts as lost.
    const QVariant n = Engine->GetValue(
        QStringLiteral("SELECT COUNT(*) FROM acc_dalil WHERE AccountId IN (%1)").arg(ids.join(QLatin1Char(','))), 0);
    if (!n.isValid() || n.toInt() != ids.size())
        return false;
    // The opening entry's stamp; its outcome does not change the save's.
    const quint32 user = AppBaseHelper ? AppBaseHelper->WorkUser().UserId : 0;
    const double now = NowDateTime();
    // An entry without a creator gets CreatedBy and CreatedAt, any other ModifiedBy and
    // ModifiedAt. When the user is 0, CreatedBy stays 0 and the next save stamps the creation
    // again.
    const QVariant by = Engine->GetValue(QStringLiteral("SELECT CreatedBy FROM docs_acc_entry WHERE  EntryId = 1"), 0);
    const QString stamp = (by.isValid() && by.toUInt() != 0)
                              ? QStringLiteral("UPDATE docs_acc_entry SET ModifiedBy=$UserId, ModifiedAt=$UserTime "
                                               "WHERE EntryId = 1")
                              : QStringLiteral("UPDATE docs_acc_entry SET CreatedBy=$UserId, CreatedAt=$UserTime "
                                               "WHERE EntryId = 1");
    // Sent before Commit, so the stamp belongs to the same transaction as the balances.
    Engine->ExecuteSimpleQuery(SFormat(stamp, QStringLiteral("$UserId,$UserTime"), {user, now}));
    return trans.Commit();
}

void DecodeAccValue(Money Value, Money &Debit, Money &Credit)
{
    // -250.00 becomes Debit 250.00 and Credit 0. Zero takes this branch and leaves both sides at
    // 0.
    if (Value >= Money()) {
        Credit = Value;
        Debit = Money();
    } else {
        Debit = -Value;
        Credit = Money();
    }
}

// A line of 5 units at 10.00 with discount 2, cuts 1, additions 3 and truncation 0.50 counts 50 -
// 2 - 1 + 3 - 0.50 = 49.50. The sum is rounded, not each line: two lines of 0.004 give 0.01, where
// rounding them singly would give 0.
Money OpeningStockValue(TAbstractDbEngine *Engine)
{
    if (!Engine)
        return Money();
    // Each line at its cost as the stock's costing takes it; 202 is the opening stock.
    const QVariant v = Engine->GetValue(
        QStringLiteral("SELECT ROUND(SUM(dd.UnitPrice * dd.UnitQty - dd.Discount - dd.ItemCuts + dd.ItemAdds - "
                       "dd.TruncDiscount), 2) FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId WHERE "
                       "(d.DocTypeId=202) AND (d.Deleted=0)"),
        0);
    // Stays false when no value came back, so a failed read and a text that is no amount both end
    // as zero.
    bool ok = false;
    const Money m = v.isValid() ? Money::fromString(v.toString(), &ok) : Money();
    return ok ? m : Money();
}

bool ProposeOpeningStock(TAbstractDbEngine *Engine, TStartDalilItems &List)
{
    for (TStartDalilItem &it : List) {
        // A goods row that already has a value is passed over, which keeps a typed amount from
        // being replaced.
        if (it.Nature != -10 || it.Value != Money())
            continue;
        const Money stock = OpeningStockValue(Engine);
        // Without a positive stock value the search ends here and the row stays unflagged, so the
        // save leaves it alone.
        if (stock <= Money())
            return false;
        // A stock of 1,200.00 is stored as -1,200.00, which DecodeAccValue shows as a debit of
        // 1,200.00.
        it.Value = -stock;
        it.Modified = true;
        return true;
    }
    return false;
}

namespace {

// Name: one of the program's own setting names.
bool settingIsSet(TDbObject *Db, const char *Name)
{
    // Only the text 1, with or without blanks around it, counts as set; a missing setting or an
    // invalid result counts as not set.
    const QVariant v = Db->GetValue(
        QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='%1'").arg(QLatin1String(Name)));
    return v.isValid() && v.toString().trimmed() == QLatin1String("1");
}

} // namespace

bool OpeningFundsReachAccounts(TDbObject *Db)
{
    return Db && settingIsSet(Db, "LinkedWithAccount") && !settingIsSet(Db, "StartedUp01");
}

bool CarryOpeningFundsToAccounts(TDbObject *Db, const QString &Funds)
{
    if (!Db)
        return false;
    // A false answer can mean that the stage is closed or that a setting could not be read. The
    // error number tells the two apart: having nothing to do is a success, a failed read is not.
    if (!OpeningFundsReachAccounts(Db))
        return Db->GetErrorNo() == 0;
    // The rows are summed per account before the join, so that each account meets one row: funds
    // of 300 and -100 on one account set PrevFund to 200. Rows without an account drop out, and
    // accounts that Funds does not name keep their value. The last conditions pick the same
    // accounts as LoadStartUp.
    const QString sql = SFormat(QStringLiteral("UPDATE acc_dalil AS a INNER JOIN (SELECT x.AccountId, SUM(x.Fund) AS Fund "
                                               "FROM ($Funds) AS x WHERE (x.AccountId IS NOT NULL) GROUP BY x.AccountId) "
                                               "AS t ON t.AccountId=a.AccountId SET a.PrevFund=t.Fund WHERE (a.SubCount=0) "
                                               "AND (a.OrderCode LIKE '01%') AND (LENGTH(a.OrderCode) > 4)"),
                                QStringLiteral("$Funds"), {SqlRaw(Funds)});
    return Db->ExecuteSimpleQuery(sql) >= 0;
}
