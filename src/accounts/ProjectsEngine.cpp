/*
 * Loads and saves cost centres with their project fields and the detail lines of the actions on
 * them, and builds and opens the reports on those actions. A report starts as a named script;
 * ExpandLoopTemplate fills its dates and repeats its loop part, and OpenReport runs the resulting
 * statements, the last of which gives the rows. Detail lines are saved in one transaction driven
 * by their IsNew and IsModified flags. All of this needs the project columns and tables, which the
 * registered upgrade step adds where they are missing.
 */
#include "accounts/ProjectsEngine.h"

#include <QStringList>
#include <QVariant>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "documents/DocHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlLexer.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"

namespace {

QString pjCellText(TAbstractRecordSet *Rs, int Col)
{
    return TBiRecord::CellText(Rs, Col);
}

// A cell that does not parse as an amount reads as zero instead of failing the load.
Money pjCellMoney(TAbstractRecordSet *Rs, int Col)
{
    bool ok = false;
    const Money m = Money::fromString(pjCellText(Rs, Col), &ok);
    return ok ? m : Money();
}

// Null while there is no AppBaseHelper; the callers test for it before use.
TAppBaseEngine *pjAppEngine()
{
    return AppBaseHelper ? AppBaseHelper->MyAppEngine() : nullptr;
}

// The document helper's language goes before WorkLang. The letter completes column names, so it
// has to be one the tables have, as in ContractorNameA and ContractorNameL.
QString pjLangChar()
{
    const TLangOption lang = FDocHelper ? FDocHelper->Lang() : WorkLang;
    return QString(QLatin1Char(LangChars[lang]));
}

// A piece of a script without its comments and blank lines.
QString pjWithoutRemarks(const QString &Text)
{
    return RemoveRemarks(Text);
}

// The field names, the flags below and the values of pjCostValues are matched by position: eleven
// of each. A new column has to go into all three at the same place. The flag is 1 for the three
// text columns.
const QString PjCostFields =
    QStringLiteral("CostCode,CostNameL,CostNameA,`Value`,Used,CodeLen,SubCount,Prcnt ,Qty ,StDate ,EdDate");
const QString PjCostFlags = QStringLiteral("1,1,1,0,0,0,0,0,0,0,0");

TConstArray pjCostValues(const TDalilItem &C)
{
    return {C.Code,         C.AccName.L(),  C.AccName.A(), C.AccValue,  int(C.IsUsed), int(C.CodeLen),
            int(C.Count),   qint64(C.prcnt), qint64(C.qty), qint64(C.StDate), C.EdDate};
}

// Six names, six flags and the six values of pjDetValues, in the same order; only Notes, the text,
// has the flag 1.
const QString PjDetFields = QStringLiteral("DetId, HistoryId, CCId, Qty, ContractorId, Notes");
const QString PjDetFlags = QStringLiteral("0, 0, 0, 0, 0, 1");

// HistoryId comes from the caller and not from the line, so an update also ties the line to the
// action being saved.
TConstArray pjDetValues(const TCCHistoryDetail &D, quint32 HistoryId, bool AsNew)
{
    // A new line names no key: the server gives it.
    return {quint32(AsNew ? 0 : D.DetId), HistoryId, D.CCId, D.Qty, D.ContractorId, D.Notes};
}

// A # begins a comment in MySQL, so the markers have to be found before the remarks are taken out
// of the script.
const QString PjLoopStart = QStringLiteral("#<Loop>");
const QString PjLoopEnd = QStringLiteral("#</Loop>");

} // namespace

// ---- cost centres with their project fields ---------------------------------------------------

bool TProjectsEngine::LoadCostCenter(TDalilItems &List, int Kind)
{
    // Comes before the select, so that the list shows the rows as this call leaves them.
    UpdateCostCenterStatus();
    QString sql = QStringLiteral(" SELECT    CostId, CostCode, CostNameA, CostNameL, `Value`, Used,    CodeLen, SubCount, "
                                 "Closed, Prcnt, Qty, StDate, EdDate FROM    acc_ccenters  $WhereCond ORDER BY    CostCode");
    // Kind 1 leaves out the closed centres; any other value lists them all.
    sql.replace(QStringLiteral("$WhereCond"), Kind == 1 ? QStringLiteral("WHERE (Closed=0)") : QString());
    return LoadCostCenterFrom(List, sql, true);
}

bool TProjectsEngine::SaveCostCenter(const QList<TDalilItem *> &Centers, const QList<quint32> &DelIds)
{
    return SaveCostCenterWith(Centers, DelIds, PjCostFields, PjCostFlags, pjCostValues);
}

// ---- the lines of the actions -----------------------------------------------------------------

std::unique_ptr<TCCHistoryDetail> TProjectsEngine::NewCCHistoryDetail()
{
    return std::make_unique<TCCHistoryDetail>();
}

// False both when the query failed and when the action has no lines; List is empty in either case.
bool TProjectsEngine::LoadCCHistoryDetails(TCCHistoryDetails &List, quint32 HistoryId)
{
    List.clear();
    std::unique_ptr<TAbstractRecordSet> rs =
        CreateRecordSet(MakeSelectSql(QStringLiteral("cc_actions_details"), QStringLiteral("DetId, CCId, Qty, ContractorId, Notes"),
                                      QStringLiteral("HistoryId=%1").arg(HistoryId), QStringLiteral("DetId")));
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        auto d = NewCCHistoryDetail();
        d->DetId = TBiRecord::CellId(rs.get(), 0);
        d->CCId = TBiRecord::CellId(rs.get(), 1);
        d->Qty = pjCellMoney(rs.get(), 2);
        d->ContractorId = TBiRecord::CellId(rs.get(), 3);
        d->SetNotes(pjCellText(rs.get(), 4));
        // Cleared after the fields are filled: SaveCCHistoryDetails inserts a line with IsNew and
        // updates one with IsModified, so a line just read must have neither.
        d->IsNew = false;
        d->IsModified = false;
        List.push_back(std::move(d));
    }
    return !List.empty();
}

// Ids handed out during a save that was undone belong to no stored row. The lines remain IsNew, so
// a retry inserts them afresh.
void TProjectsEngine::ForgetNewIds(const TCCHistoryDetails &Lines)
{
    for (const auto &d : Lines)
        if (d->IsNew)
            d->DetId = 0;
}

bool TProjectsEngine::SaveCCHistoryDetails(const TCCHistoryDetails &Lines, const TCCHistoryDetails &Deleted,
                                           quint32 HistoryId)
{
    // This one flag steers the whole save: with HistoryId 0 or after the first failure neither
    // loop goes on and nothing is committed. After a success IsNew and IsModified are left as they
    // were; a line still marked IsNew would be inserted again by the next save.
    bool ok = HistoryId > 0;
    {
        // A save that stops half-way would leave lines that a retry inserts a second time.
        TTransactionGuard trans(DbEngine());
        // A removed line with DetId 0 was never stored, so there is nothing to delete for it.
        for (size_t i = 0; ok && i < Deleted.size(); ++i)
            if (Deleted[i]->DetId)
                ok = ExecuteSimpleQuery(MakeDeleteSql(QStringLiteral("cc_actions_details"),
                                                      QStringLiteral("DetId=%1").arg(Deleted[i]->DetId)))
                     >= 0;
        for (size_t i = 0; ok && i < Lines.size(); ++i) {
            TCCHistoryDetail &d = *Lines[i];
            // IsNew is tested first: a new line that was edited as well is inserted once and not
            // updated.
            if (d.IsNew) {
                bool inserted = false;
                quint32 id = 0;
                CheckInsertResult(
                    MakeInsertSql(QStringLiteral("cc_actions_details"), PjDetFields, PjDetFlags, pjDetValues(d, HistoryId, true)),
                    inserted, id);
                ok = inserted;
                if (ok)
                    d.DetId = id;
            } else if (d.IsModified) {
                // Zero changed rows is accepted, as when the stored values are the same; only a
                // negative result stops the save.
                ok = ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("cc_actions_details"), PjDetFields, PjDetFlags,
                                                      QStringLiteral("DetId=%1").arg(d.DetId),
                                                      pjDetValues(d, HistoryId, false)))
                     >= 0;
            }
        }
        ok = ok && trans.Commit();
    }
    // The guard's block has ended by now, so an uncommitted transaction is already closed when the
    // ids are forgotten.
    if (!ok)
        ForgetNewIds(Lines);
    return ok;
}

// ---- tables and lists -------------------------------------------------------------------------

bool TProjectsEngine::OpenTable_CostCenterActions(TAbstractTable *Table)
{
    TAppBaseEngine *e = pjAppEngine();
    return e && e->OpenTable(Table, QStringLiteral("cc_actions"), QStringLiteral("HistoryId,HistoryCode,HistoryDate"),
                             QStringLiteral("1,0,0,0"));
}

bool TProjectsEngine::OpenTable_Contractors(TAbstractTable *Table)
{
    TAppBaseEngine *e = pjAppEngine();
    return e && e->OpenTable(Table, QStringLiteral("cc_contractors"),
                             QStringLiteral("ContractorId,ContractorCode,ContractorNameA,ContractorNameL"),
                             QStringLiteral("1,0,0,0"));
}

// Returns the number of names, in the order of the contractor codes, each with its id as data.
// After a failed query the list is empty and the result 0.
int TProjectsEngine::LoadList_Contractors(TSimpleStringList &Strings)
{
    Strings.Clear();
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        QStringLiteral("SELECT ContractorId, ContractorName%1 FROM cc_contractors ORDER BY ContractorCode").arg(pjLangChar()));
    if (!rs)
        return 0;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        Strings.AddData(pjCellText(rs.get(), 1), TBiRecord::CellId(rs.get(), 0));
    return Strings.Count();
}

// ---- report statements ------------------------------------------------------------------------

void TProjectsEngine::MakeAccSqlX(const QString &Sql, int &FromDate, int &ToDate, QString &Result, quint32 AccountId)
{
    // FromDate and ToDate are references, so the caller's variables take the converted days;
    // passing the same variables in again would convert them twice.
    if (IsHijriDate) {
        // 0 stays "no bound".
        if (FromDate != 0)
            FromDate = Date_H2J(FromDate);
        if (ToDate != 0)
            ToDate = Date_H2J(ToDate);
    }
    QString cond;
    // A single day becomes one equality. Otherwise each bound above 0 adds its own condition: 0
    // and 45000 give only HistoryDate <= 45000, and 0 and 0 give no condition. The bounds are not
    // swapped, so a start after the end matches no row.
    if (FromDate > 0 && FromDate == ToDate) {
        cond = QStringLiteral("AND ( ca.HistoryDate = $FromDate)");
    } else {
        if (FromDate > 0)
            cond = QStringLiteral("AND (ca.HistoryDate >= $FromDate)");
        if (ToDate > 0)
            cond += QStringLiteral("AND (ca.HistoryDate <= $ToDate)");
    }
    // The days go into the condition first, because the next step inserts it as finished SQL.
    // $ToDate is filled here alone; a script that names it outside $DateCond keeps the
    // placeholder.
    cond = SFormat(cond, QStringLiteral("$FromDate,$ToDate"), {FromDate, ToDate});
    Result = SFormat(Sql, QStringLiteral("$DateCond,$AccountId,$FromDate"), {SqlRaw(cond), AccountId, FromDate});
}

// Cuts the script into head, loop body and tail. The date condition is filled in the head alone
// and the language letter in the tail alone, so a placeholder standing in another part stays as it
// is. The dates are copies here, and a conversion does not reach the caller.
QString TProjectsEngine::ExpandLoopTemplate(const QString &Script, int FromDate, int ToDate)
{
    const qsizetype start = Script.indexOf(PjLoopStart);
    const qsizetype end = start < 0 ? -1 : Script.indexOf(PjLoopEnd, start + PjLoopStart.size());
    // Without both markers, in this order, the result is empty, and OpenReport answers an empty
    // text with null.
    if (start < 0 || end < 0)
        return QString();
    // The one character after each marker (its line break) goes with it.
    const QString head = Script.left(start);
    const qsizetype bodyFrom = start + PjLoopStart.size() + 1;
    // With nothing between the markers bodyFrom reaches or passes end, and the body is empty.
    const QString body = bodyFrom < end ? Script.mid(bodyFrom, end - bodyFrom) : QString();
    QString tail = Script.mid(end + PjLoopEnd.size() + 1);

    QString sql;
    MakeAccSqlX(pjWithoutRemarks(head), FromDate, ToDate, sql, 0);
    const QString loop = pjWithoutRemarks(body);
    // Ten copies, with $NODELVL as 10 in the first and 1 in the last. The statements run in this
    // order, so a copy can build on what the deeper levels left.
    for (int level = 10; level >= 1; --level) {
        QString copy = loop;
        copy.replace(QStringLiteral("$NODELVL"), QString::number(level));
        // Keeps the last word of one piece from running into the first word of the next.
        if (!sql.isEmpty() && !sql.endsWith(QLatin1Char('\n')))
            sql += QLatin1Char('\n');
        sql += copy;
    }
    tail = pjWithoutRemarks(tail);
    tail.replace(QStringLiteral("$LangChar"), pjLangChar(), Qt::CaseInsensitive);
    if (!sql.isEmpty() && !sql.endsWith(QLatin1Char('\n')))
        sql += QLatin1Char('\n');
    return sql + tail;
}

// The code is filled in after the expansion, so that every copy of the loop gets it too. Without
// an application engine the script is empty, and so is Sql.
void TProjectsEngine::GetRepCostProjectsTrans(int FromDate, int ToDate, const QString &CostCode, QString &Sql)
{
    TAppBaseEngine *e = pjAppEngine();
    Sql = ExpandLoopTemplate(e ? e->GetRawSql(QStringLiteral("AccRepCostActionsTrans")) : QString(), FromDate, ToDate);
    // The code stands inside the script's quotes.
    Sql.replace(QStringLiteral("$CostCode"), EscapeSqlText(CostCode));
}

void TProjectsEngine::GetRepCCActionHistoryTree(int FromDate, int ToDate, QString &Sql)
{
    TAppBaseEngine *e = pjAppEngine();
    Sql = ExpandLoopTemplate(e ? e->GetRawSql(QStringLiteral("AccRepCostActionsTransTree")) : QString(), FromDate, ToDate);
}

// Of five statements the first four are executed in order and the fifth is opened for its rows. A
// failure stops the run with null; the statements before it are not undone here.
std::unique_ptr<TAbstractRecordSet> TProjectsEngine::OpenReport(const QString &Sql)
{
    const QStringList statements = SqlStatements(Sql, true, false);
    if (statements.isEmpty())
        return nullptr;
    for (int i = 0; i + 1 < statements.size(); ++i)
        if (ExecuteSimpleQuery(statements[i]) < 0)
            return nullptr;
    return CreateRecordSet(statements.last());
}

// ---- schema -----------------------------------------------------------------------------------

bool TProjectsEngine::ProjectsSchemaComplete()
{
    const QVariant cols = GetValue(QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE (TABLE_SCHEMA=DATABASE()) AND (TABLE_NAME='acc_ccenters') "
        "AND (COLUMN_NAME IN ('Prcnt', 'Qty', 'StDate', 'EdDate'))"));
    const QVariant tables = GetValue(QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.TABLES WHERE (TABLE_SCHEMA=DATABASE()) AND (TABLE_NAME IN "
        "('cc_actions', 'cc_actions_details', 'cc_contractors'))"));
    // All four columns and all three tables must be there. A failed read counts as incomplete.
    return cols.isValid() && tables.isValid() && cols.toInt() == 4 && tables.toInt() == 3;
}

bool TProjectsEngine::UpgradeCCProjects()
{
    // A new period's database has the project columns but, when it was closed by an older
    // version, not the tables: every piece is looked for, not the last column alone.
    if (ProjectsSchemaComplete())
        return true;
    // The whole script runs even if a single piece is missing, so its statements have to accept
    // pieces that already exist.
    TAppBaseEngine *e = pjAppEngine();
    const QString script = e ? e->GetSql(QStringLiteral("AccProjectsTables")) : QString();
    if (script.isEmpty())
        return false;
    for (const QString &sql : SqlStatements(script, true, false))
        if (ExecuteSimpleQuery(sql) < 0)
            return false;
    // Looks at the database again, so success means that the pieces are there and not merely that
    // the statements ran.
    return ProjectsSchemaComplete();
}

void RegisterProjectsEngine()
{
    UpgradeSteps::Register(QStringLiteral("UpgradeCCProjects"), [] {
        // The engine is made when the step runs, not when it is registered, so it takes the
        // database FDocHelper has at that time.
        TProjectsEngine engine(FDocHelper ? FDocHelper->GetDbEngine() : nullptr);
        return engine.UpgradeCCProjects();
    });
}
