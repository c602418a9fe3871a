/*
 * Builds the SQL of the ledger reports from named scripts and sends requests to show an entry or a
 * list of movements to hooks set elsewhere. A report function normally fetches its script with
 * GetLedgerSql, lets MakeDateCond turn the two dates into a condition, and fills the remaining
 * placeholders in further SFormat passes. These functions return text for the caller to run,
 * whereas the two analytic reports first execute a preparing script, because their columns depend
 * on the data. Language, engine and scripts come from the shared FDocHelper, which may be null.
 */
#include "accounts/LedgerQueries.h"

#include <QStringList>
#include <memory>

#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/AbstractRecordSet.h"

// Raw -Scale is the amount -1, which stands for "no stock value known"; TFinalAccounts overwrites
// this shared value whenever it reads or successfully saves the stock.
Money FCurrrentStock = Money::fromRaw(-Money::Scale);
// When set, this replaces the script lookup through FDocHelper entirely. Like the display hooks
// below it starts empty, and calling an empty std::function throws, hence the test before each
// call.
std::function<QString(const QString &Name)> FGetLedgerSql;
std::function<void(QWidget *Parent, quint32 EntryId)> FDisplayEntry;
std::function<void(QWidget *Parent, quint32 EntryId)> FDisplayEntryFor;
std::function<void(QWidget *Parent, quint32 AccountId, const QString &AccCode, const QString &AccName, int FromDate,
                   int ToDate)>
    FDisplayAccTrans;
std::function<void(QWidget *Parent, quint32 CostId, const QString &CostCode, const QString &CostName, int FromDate,
                   int ToDate)>
    FDisplayCostTrans;

namespace {

// The letter completes a column name, so TransTypeName becomes TransTypeNameA for Arabic and
// TransTypeNameL for any other language.
QString ledgerLangChar()
{
    const TLangOption lang = FDocHelper ? FDocHelper->Lang() : WorkLang;
    return lang == loArabic ? QStringLiteral("A") : QStringLiteral("L");
}

// A text value for a quoted place of a script.
QString ledgerText(const QString &Value)
{
    return EscapeSqlText(Value);
}

TAbstractDbEngine *ledgerEngine()
{
    return FDocHelper ? FDocHelper->GetDbEngine() : nullptr;
}

} // namespace

QString GetLedgerSql(const QString &Name)
{
    if (FGetLedgerSql)
        return FGetLedgerSql(Name);
    QString s;
    if (FDocHelper)
        FDocHelper->GetSql(Name, s);
    // Stays empty when there is no FDocHelper to ask.
    return s;
}

// Both dates are changed in place: put in order and, in Hijri mode, converted. Callers must use
// the changed values for other placeholders of the same script, and must not pass the same
// variables twice, as they would be converted again.
QString MakeDateCond(int &FromDate, int &ToDate)
{
    // An end of 0 means open, so 500 and 0 must stay as they are: swapped, they would mean "up to
    // 500" instead of "from 500". 500 and 300 become 300 and 500.
    if (ToDate != 0 && FromDate >= ToDate)
        std::swap(FromDate, ToDate);
    if (IsHijriDate) {
        // 0 stays "no bound".
        if (FromDate != 0)
            FromDate = Date_H2J(FromDate);
        if (ToDate != 0)
            ToDate = Date_H2J(ToDate);
    }
    QString cond;
    // 300 and 300 give one equality; 300 and 500 give two bounds; 0 and 500 only the upper one; 0
    // and 0 an empty text, so no date limit.
    if (FromDate > 0 && FromDate == ToDate) {
        cond = QStringLiteral("AND (dc.DocDate = $FromDate)");
    } else {
        if (FromDate > 0)
            cond = QStringLiteral("AND (dc.DocDate >= $FromDate)");
        if (ToDate > 0)
            cond += QStringLiteral("AND (dc.DocDate <= $ToDate)");
    }
    return SFormat(cond, QStringLiteral("$FromDate,$ToDate"), {FromDate, ToDate});
}

// Fills what most reports share. Placeholders outside its list, such as $CostId or $TypeCond, stay
// in the text for the caller's next SFormat pass; $ToDate is among them, since here the end date
// enters only through the condition.
QString MakeAccSql(const QString &SqlId, int FromDate, int ToDate, quint32 AccountId)
{
    const QString sql = GetLedgerSql(SqlId);
    // Must run before the SFormat below, which then takes the ordered and converted FromDate: for
    // 500 and 300, $FromDate becomes 300. The parameters are copies, so the caller's dates do not
    // change.
    const QString cond = MakeDateCond(FromDate, ToDate);
    // SqlRaw puts the condition in as SQL rather than as a text value.
    return SFormat(sql, QStringLiteral("$DateCond,$AccountId,$FromDate"), {SqlRaw(cond), AccountId, FromDate});
}

// The cost comes before the account here. Both are quint32, so the compiler accepts them in the
// wrong order.
QString MakeCostSql(const QString &SqlId, int FromDate, int ToDate, quint32 CostId, quint32 AccountId)
{
    return SFormat(MakeAccSql(SqlId, FromDate, ToDate, AccountId), QStringLiteral("$CostId"), {CostId});
}

QString GetRepAccTrans(int FromDate, int ToDate, quint32 AccountId, int ValueFilter)
{
    // Indexed by ValueFilter: 1 keeps negative amounts, 2 positive ones; 0 and anything out of
    // range keep both.
    static const char *const Filters[] = {"", "AND (d.ValueL<0)", "AND (d.ValueL>0)"};
    const char *f = (ValueFilter >= 0 && ValueFilter <= 2) ? Filters[ValueFilter] : Filters[0];
    return SFormat(MakeAccSql(QStringLiteral("AccRepAccOstaz"), FromDate, ToDate, AccountId),
                   QStringLiteral("$ValueCond"), {SqlRaw(QString::fromLatin1(f))});
}

QString GetRepEntryReviewSql(int FromDate, int ToDate, int EntryTypeId)
{
    QString sql = MakeAccSql(QStringLiteral("AccRepEntryReview"), FromDate, ToDate, 0);
    QString cond;
    // The type is a column of docs_acc_entry, so the alias e has to be joined in before the
    // condition can name it. Without a type the join is left out, as an inner join would drop
    // documents that have no row there.
    if (EntryTypeId > 0) {
        cond = QStringLiteral("AND (e.EntryTypeId=%1)").arg(EntryTypeId);
        sql.replace(QStringLiteral("docs AS dc"), QStringLiteral("docs AS dc INNER JOIN docs_acc_entry AS e ON "
                                                                 "e.DocId=dc.DocId"),
                    Qt::CaseInsensitive);
    }
    return SFormat(sql, QStringLiteral("$TypeCond"), {SqlRaw(cond)});
}

QString GetRepAccStatement(int FromDate, int ToDate, quint32 AccountId)
{
    return MakeAccSql(QStringLiteral("AccRepAccStatement"), FromDate, ToDate, AccountId);
}

QString GetRepAccStatementFor(int FromDate, int ToDate, quint32 AccountId)
{
    return MakeAccSql(QStringLiteral("AccRepAccStatementFor"), FromDate, ToDate, AccountId);
}

QString GetRepAccStatementMix(int FromDate, int ToDate, quint32 AccountId)
{
    return MakeAccSql(QStringLiteral("AccRepAccStatementMix"), FromDate, ToDate, AccountId);
}

QString GetRepAccTransTotal(int FromDate, int ToDate, const QString &AccOrderCode)
{
    // The order code goes in last, so a placeholder name that happened to stand in it is not
    // filled by an earlier pass.
    return SFormat(MakeAccSql(QStringLiteral("AccRepAccTotalTrans"), FromDate, ToDate, 0),
                   QStringLiteral("$AccOrderCode"), {ledgerText(AccOrderCode)});
}

QString GetRepAccTrialBalance(int FromDate, int ToDate, const QString &AccOrderCode)
{
    // An order code keeps the report to that account's branch of the chart: the accounts
    // whose order code begins with it (compared as text, so no character of the code acts
    // as a pattern).
    QString cond;
    // With the code 0102, the accounts 0102 and 010205 pass and 0103 does not. An empty code adds
    // no condition, which leaves the whole chart.
    if (!AccOrderCode.isEmpty())
        cond = QStringLiteral("AND (LEFT(a.OrderCode, CHAR_LENGTH('%1')) = '%1')").arg(ledgerText(AccOrderCode));
    return SFormat(MakeAccSql(QStringLiteral("AccRepTrialBalance"), FromDate, ToDate, 0),
                   QStringLiteral("$AccCondtion"), {SqlRaw(cond)});
}

QString GetRepAccTrialBalanceTree(int FromDate, int ToDate)
{
    return MakeAccSql(QStringLiteral("AccRepTrialBalanceTree"), FromDate, ToDate, 0);
}

QString GetRepCostStatement(int FromDate, int ToDate, quint32 CostId)
{
    return MakeCostSql(QStringLiteral("AccRepCostStatement"), FromDate, ToDate, CostId, 0);
}

QString GetRepCostTransTotal(int FromDate, int ToDate, quint32 CostId, const QString &CostCode)
{
    return SFormat(MakeCostSql(QStringLiteral("AccRepCostTotalTrans"), FromDate, ToDate, CostId, 0),
                   QStringLiteral("$CostCode"), {ledgerText(CostCode)});
}

QString GetRepCostBalanceTree(int FromDate, int ToDate)
{
    return MakeAccSql(QStringLiteral("AccRepCostBalanceTree"), FromDate, ToDate, 0);
}

QString GetRepCostAccTransTotal(int FromDate, int ToDate, quint32 CostId)
{
    return MakeCostSql(QStringLiteral("AccRepCostAccountsTotalTrans"), FromDate, ToDate, CostId, 0);
}

QString GetRepAccCostsStatement(int FromDate, int ToDate, quint32 AccountId)
{
    return MakeAccSql(QStringLiteral("AccRepAccCostsStatement"), FromDate, ToDate, AccountId);
}

QString GetRepAccCostsTransTotal(int FromDate, int ToDate, quint32 AccountId)
{
    return MakeAccSql(QStringLiteral("AccRepAccCostsTotalTrans"), FromDate, ToDate, AccountId);
}

QString GetRepAccStatementCost(int FromDate, int ToDate, quint32 AccountId, quint32 CostId)
{
    // The arguments change places: this function takes the account first, MakeCostSql the cost.
    return MakeCostSql(QStringLiteral("AccRepAccStatementCost"), FromDate, ToDate, CostId, AccountId);
}

QString GetRepAccTransTotalCost(int FromDate, int ToDate, quint32 CostId, const QString &AccOrderCode)
{
    return SFormat(MakeCostSql(QStringLiteral("AccRepAccTotalTransCost"), FromDate, ToDate, CostId, 0),
                   QStringLiteral("$AccOrderCode"), {ledgerText(AccOrderCode)});
}

namespace {

// Runs the prepared script, which must leave the tables trans and trans_cond, then builds the
// report from them. On failure it returns false with both texts empty.
bool ledgerAnalyticCols(const QString &Prepared, int FromDate, QString &Sql, QString &NamesSql)
{
    Q_UNUSED(FromDate);
    Sql.clear();
    NamesSql.clear();
    TDbObject db(ledgerEngine());
    if (Prepared.isEmpty() || db.ExecuteScript(Prepared) < 0)
        return false;
    // A side without any value has no summary column.
    if (db.GetValue(QStringLiteral("SELECT IFNULL(SUM(VM),0) FROM trans")).toDouble() == 0)
        db.ExecuteSimpleQuery(QStringLiteral("DELETE FROM trans_cond WHERE (Sgn=-1) AND (AccountId=65534)"));
    if (db.GetValue(QStringLiteral("SELECT IFNULL(SUM(VD),0) FROM trans")).toDouble() == 0)
        db.ExecuteSimpleQuery(QStringLiteral("DELETE FROM trans_cond WHERE (Sgn=1) AND (AccountId=65535)"));
    // Each row of trans_cond supplies the SQL of one column. The names query below repeats this
    // ORDER BY, so that the nth name belongs to the nth column; change both together.
    const QString cols = db.EvaluateSql(QStringLiteral("SELECT Cond FROM trans_cond ORDER BY Sgn, OrderCode"),
                                        QStringLiteral("\n"));
    Sql = SFormat(GetLedgerSql(QStringLiteral("AccRepAccOthersAnalytic")), QStringLiteral("$AccountsColumns"),
                  {SqlRaw(cols)});
    // Only text is returned: the caller runs it later and needs trans_cond still as it stands now.
    NamesSql = QStringLiteral("SELECT AccountId, AccountName$LangChar FROM trans_cond ORDER BY Sgn, OrderCode");
    NamesSql.replace(QStringLiteral("$LangChar"), ledgerLangChar());
    return true;
}

} // namespace

// Unlike the GetRep functions, this one works on the database at once, through ledgerAnalyticCols.
bool RepAccOtherAnalyticCols(int FromDate, int ToDate, quint32 AccountId, QString &Sql, QString &NamesSql)
{
    return ledgerAnalyticCols(MakeAccSql(QStringLiteral("AccRepAccOtherAnalyticCols"), FromDate, ToDate, AccountId),
                              FromDate, Sql, NamesSql);
}

bool RepAccChildrenAnalyticCols(int FromDate, int ToDate, const QString &AccOrderCode, QString &Sql,
                                QString &NamesSql)
{
    const QString prepared = SFormat(MakeAccSql(QStringLiteral("AccRepAccChildrenAnalyticCols"), FromDate, ToDate, 0),
                                     QStringLiteral("$AccOrderCode"), {ledgerText(AccOrderCode)});
    return ledgerAnalyticCols(prepared, FromDate, Sql, NamesSql);
}

// The type is always compared, so 0 selects entries of type 0 and not entries of every type, as it
// does in GetRepEntryReviewSql.
QString GetSqlEntriesToPost(int FromDate, int ToDate, int EntryTypeId)
{
    const QString sql = QStringLiteral(
        "SELECT 0, DocCode, DocDate, DocNotes, dc.DocId  FROM docs AS dc INNER JOIN docs_acc_entry AS e ON "
        "e.DocId=dc.DocId WHERE (dc.Deleted=0) AND (dc.Posted=0) AND (e.EntryTypeId=$TypeId) $DateCond  ORDER BY "
        "dc.DocId");
    const QString cond = MakeDateCond(FromDate, ToDate);
    return SFormat(sql, QStringLiteral("$DateCond,$FromDate,$TypeId"), {SqlRaw(cond), FromDate, EntryTypeId});
}

// False both when the query fails and when there are no types; the list is then empty, since it is
// cleared first.
bool LoadList_EntryTypes(TSimpleStringList &List)
{
    List.Clear();
    TDbObject db(ledgerEngine());
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(
        QStringLiteral("SELECT TransTypeId, TransTypeName%1 FROM acc_transtype").arg(ledgerLangChar()));
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        List.AddData(rs->GetFieldValue(1).toString(), rs->GetFieldValue(0).toLongLong());
    return List.Count() > 0;
}

bool OpenCostQuery(TAbstractQuery *Query)
{
    if (!Query)
        return false;
    Query->SetSql(QStringLiteral("SELECT eTmpId, eTmpCode, eTmpNameA, eTmpNameL FROM acc_templates"));
    Query->SetActive(true);
    // Success is read back from the query after opening it.
    return Query->CheckActive();
}

void GotoEntry(QWidget *Parent, quint32 EntryId)
{
    // The entry rows live in docs_acc_entry (acc_entry is a view over it).
    TDbObject db(ledgerEngine());
    // An entry that is not found gives an invalid value and is treated like one with IsForegin 0.
    const QVariant f =
        db.GetValue(QStringLiteral("SELECT IsForegin FROM docs_acc_entry WHERE EntryId=%1").arg(EntryId));
    if (f.isValid() && f.toInt() != 0) {
        // Without this hook nothing opens; there is no fallback to FDisplayEntry.
        if (FDisplayEntryFor)
            FDisplayEntryFor(Parent, EntryId);
    } else if (FDisplayEntry) {
        FDisplayEntry(Parent, EntryId);
    }
}

// The dates are passed on as received, neither ordered nor converted by MakeDateCond; the same
// holds for GotoCostTrans.
void GotoAccTrans(QWidget *Parent, quint32 AccountId, const QString &AccCode, const QString &AccName, int FromDate,
                  int ToDate)
{
    if (FDisplayAccTrans)
        FDisplayAccTrans(Parent, AccountId, AccCode, AccName, FromDate, ToDate);
}

void GotoCostTrans(QWidget *Parent, quint32 CostId, const QString &CostCode, const QString &CostName, int FromDate,
                   int ToDate)
{
    if (FDisplayCostTrans)
        FDisplayCostTrans(Parent, CostId, CostCode, CostName, FromDate, ToDate);
}
