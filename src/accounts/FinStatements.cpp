/*
 * Reads, saves and builds the report query of financial statements. A statement is an ordered list
 * of items: type 1 gathers accounts, type 2 sums items placed before it. Order therefore carries
 * meaning, both for finding what a sum covers and for saving, where a summed item must already
 * have its new id. Items refer to each other by position, counted from 1, while the code works
 * with list indexes counted from 0.
 */
#include "accounts/FinStatements.h"

#include "accounts/FinalAccounts.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "documents/DocHelper.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"

#include <QByteArray>

#include <algorithm>

namespace {

// Names, flags and the value list in SaveStatementDetails run in parallel, ten of each, with flag
// 1 at the two names. A column added to one must be added to all three at the same place.
const QString StatementFields = QStringLiteral(
    "ItemIdx, ItemNameA, ItemNameL, ItemLocation, ItemType, UnderLine, FirstChildItemIdx, DemoValue, ItemSgn, StatementId");
const QString StatementFlags = QStringLiteral("0,1,1,0,0,0, 0,0,0,0");

// The letter completes column names such as StatementNameA and also replaces $LangChar in the
// report script. Every language but Arabic uses L.
QString fsLangChar()
{
    const TLangOption lang = FDocHelper ? FDocHelper->Lang() : WorkLang;
    return lang == loArabic ? QStringLiteral("A") : QStringLiteral("L");
}

QString fsCell(TAbstractRecordSet *Rs, int Col)
{
    return TBiRecord::CellText(Rs, Col);
}

// An empty or non-numeric cell counts as 0.
int fsCellInt(TAbstractRecordSet *Rs, int Col)
{
    bool ok = false;
    const int v = fsCell(Rs, Col).toInt(&ok);
    return ok ? v : 0;
}

// Can still be null when neither the helper nor the global engine exists, so callers test the
// result.
TAppBaseEngine *fsAppEngine()
{
    return AppBaseHelper ? AppBaseHelper->MyAppEngine() : AppBaseEngine;
}

} // namespace

// Walks backwards from the item to its first child and returns the list indexes in ascending
// order. A sum met on the way is taken once and its own children are skipped, or they would count
// twice. Example: positions 1 and 2 are accounts, 3 sums from 1, 4 is an account, 5 sums from 1.
// For position 5 the walk takes 4, then 3, jumps to 0 and stops, giving indexes 2 and 3, which
// SummedItemsText shows as "3+4".
std::vector<int> SummedItems(const TFinanStatementItems &List, int Index)
{
    std::vector<int> out;
    if (Index < 0 || Index >= int(List.size()) || !List[Index] || List[Index]->ItemType != 2)
        return out;
    const int first = List[Index]->FirstChildItemIdx;
    // Positions are list indexes + 1.
    int pos = Index; // the position before the item's own
    // The second bound stops the walk at the start of the list when the first child is 0.
    while (pos >= first && pos >= 1) {
        const TFinanStatementItem *it = List[pos - 1].get();
        out.push_back(pos - 1);
        // The jump is taken only when the first child lies before the item, so the position falls
        // at each step and the loop must end.
        if (it && it->FirstChildItemIdx != 0 && it->FirstChildItemIdx < pos)
            pos = it->FirstChildItemIdx - 1;
        else
            --pos;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

QString SummedItemsText(const TFinanStatementItems &List, int Index)
{
    QStringList parts;
    for (int i : SummedItems(List, Index))
        parts << QString::number(i + 1);
    return parts.join(QLatin1Char('+'));
}

// Repeats the text between the first pair of tags and drops the tags. With 3 copies, a script of
// head, block and tail becomes head, three blocks parted by line breaks, and tail. A script
// without both tags comes back unchanged, and fewer than 1 copy still gives one.
QString ExpandStatementRepeat(const QString &Script, int Copies)
{
    static const QString StartTag = QStringLiteral("-- STR==");
    static const QString EndTag = QStringLiteral("-- ENR==");
    const qsizetype a = Script.indexOf(StartTag);
    const qsizetype b = a < 0 ? -1 : Script.indexOf(EndTag, a + StartTag.size());
    if (a < 0 || b < 0)
        return Script;
    const QString block = Script.mid(a + StartTag.size(), b - a - StartTag.size());
    QStringList copies;
    for (int i = 0; i < std::max(1, Copies); ++i)
        copies << block;
    return Script.left(a) + copies.join(QStringLiteral("\n\r")) + Script.mid(b + EndTag.size());
}

bool TFinStatements::OpenTable_FinancialStatements(TAbstractTable *Table)
{
    TAppBaseEngine *eng = fsAppEngine();
    return eng && eng->OpenTable(Table, QStringLiteral("acc_statements"),
                                 QStringLiteral("StatementId, StatementCode, StatementNameA, StatementNameL, IsSystem"),
                                 QStringLiteral("1,0,0,0"));
}

int TFinStatements::LoadList_FinancialStatements(TSimpleStringList &List)
{
    List.Clear();
    std::unique_ptr<TAbstractRecordSet> rs =
        CreateRecordSet(QStringLiteral("SELECT StatementId, StatementName%1 FROM acc_statements").arg(fsLangChar()));
    if (!rs)
        return 0;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        List.AddData(fsCell(rs.get(), 1), rs->GetFieldValue(0).toLongLong());
    return List.Count();
}

// Columns are read by position, so the AccStatementData query must return the item id first and
// the rest in the order used here. The result is 0 both for a failure and for a statement without
// items.
int TFinStatements::LoadStatementDetails(quint32 StatementId, TFinanStatementItems &List)
{
    List.clear();
    QString sql;
    if (TAppBaseEngine *eng = fsAppEngine())
        sql = eng->GetSql(QStringLiteral("AccStatementData"));
    if (sql.isEmpty())
        return 0;
    std::unique_ptr<TAbstractRecordSet> rs =
        CreateRecordSet(SFormat(sql, QStringLiteral("$StatementId"), {StatementId}));
    if (!rs)
        return 0;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        std::unique_ptr<TFinanStatementItem> it = NewFinanStatementItem(TBiRecord::CellId(rs.get(), 0));
        // Positions are held in 8 bits, so a statement's positions must stay within 255.
        it->ItemIdx = quint8(fsCellInt(rs.get(), 1));
        it->ItemNames.SetAL(loArabic, fsCell(rs.get(), 2));
        it->ItemNames.SetAL(loLatin, fsCell(rs.get(), 3));
        it->ItemLocation = quint8(fsCellInt(rs.get(), 4));
        it->ItemType = quint8(fsCellInt(rs.get(), 5));
        it->UnderLine = quint8(fsCellInt(rs.get(), 6));
        it->FirstChildItemIdx = quint8(fsCellInt(rs.get(), 7));
        it->DemoValue = fsCellInt(rs.get(), 8);
        // Only a negative number gives -1; a zero or unreadable sign becomes 1.
        it->ValueSgn = qint8(fsCellInt(rs.get(), 9) < 0 ? -1 : 1);
        List.push_back(std::move(it));
    }
    // The first result is released before the queries for the single items begin.
    rs.reset();
    for (auto &it : List) {
        // Only type 1 items have their AccList read here. For a sum, SummedItems works out the
        // parts from the positions, and a caller that saves must put those indexes in AccList.
        if (it->ItemType != 1)
            continue;
        std::unique_ptr<TAbstractRecordSet> acc =
            CreateRecordSet(QStringLiteral("SELECT AccountId FROM acc_statement_items WHERE (ItemId=%1)").arg(it->ItemId));
        for (qint64 r = 0; acc && r < acc->RowCount() && acc->MoveTo(r); ++r)
            it->AccList->push_back(TBiRecord::CellId(acc.get(), 0));
    }
    return int(List.size());
}

// Replaces the whole statement: the old rows are deleted and each item is inserted again under a
// new id. The commit is reached only when every step succeeded.
bool TFinStatements::SaveStatementDetails(quint32 StatementId, TFinanStatementItems &List)
{
    bool ok = false;
    {
        TTransactionGuard trans(DbEngine());
        // Deleting no rows is not an error, so a statement without stored items passes.
        ok = ExecuteSimpleQuery(QStringLiteral("DELETE FROM acc_statement WHERE StatementId=%1").arg(StatementId)) >= 0;
        for (std::size_t i = 0; ok && i < List.size(); ++i) {
            TFinanStatementItem &it = *List[i];
            it.ItemId = 0;
            bool inserted = false;
            quint32 id = 0;
            CheckInsertResult(MakeInsertSql(QStringLiteral("acc_statement"), StatementFields, StatementFlags,
                                            {int(it.ItemIdx), it.ItemNames.A(), it.ItemNames.L(), int(it.ItemLocation),
                                             int(it.ItemType), int(it.UnderLine), int(it.FirstChildItemIdx), it.DemoValue,
                                             int(it.ValueSgn), StatementId}),
                              inserted, id);
            ok = inserted && id > 0;
            if (!ok)
                break;
            it.ItemId = id;
            // AccList holds account ids for type 1 but list indexes from 0 for other types. With
            // {2, 3}, the sub rows get the new ids of List[2] and List[3].
            for (quint32 v : *it.AccList) {
                QString sql;
                if (it.ItemType == 1) {
                    sql = QStringLiteral("INSERT INTO acc_statement_items (ItemId, AccountId) VALUES(%1, %2);").arg(QString::number(id), QString::number(v));
                } else {
                    // A summed item is kept by its list index; it was saved before this one.
                    if (v >= i || !List[v] || List[v]->ItemId == 0) {
                        ok = false;
                        break;
                    }
                    sql = QStringLiteral("INSERT INTO acc_statement_sub (ItemId, SubItemId) VALUES(%1, %2);")
                              .arg(QString::number(id), QString::number(List[v]->ItemId));
                }
                if (ExecuteSimpleQuery(sql) < 0) {
                    // The break leaves only the inner loop; ok being false is what stops the outer
                    // one.
                    ok = false;
                    break;
                }
            }
        }
        ok = ok && trans.Commit();
    }
    // After a failure the ids given during the loop name no saved rows, so they are cleared for
    // the whole list.
    if (!ok)
        for (auto &it : List)
            it->ItemId = 0;
    return ok;
}

// The block is repeated once more than there are type 2 items, so 3 sums give 4 copies.
// Placeholders are filled after the repeat so that each copy gets them. Without an engine the
// script, and so the result, is empty.
QString TFinStatements::GetSqlStatementDetails(quint32 StatementId)
{
    TFinalAccounts(DbEngine()).UpdateStoreStock();
    const QVariant n = GetValue(
        QStringLiteral("SELECT COUNT(*) FROM acc_statement WHERE (ItemType=2) AND (StatementId=%1)").arg(StatementId));
    // The script is read whole: its tags are comments, which the library's reader drops.
    QString script;
    if (TAppBaseEngine *eng = fsAppEngine())
        script = QString::fromUtf8(eng->LoadResource(QStringLiteral("AccRepFinanStatemens"), QStringLiteral("QUERY")));
    const QString sql = ExpandStatementRepeat(script, n.toInt() + 1);
    QString out = SFormat(sql, QStringLiteral("$StatementId"), {StatementId});
    return out.replace(QStringLiteral("$LangChar"), fsLangChar());
}

// The scripts run in this order, and the first that is missing or fails stops the rest. A false
// result can therefore come after earlier scripts have already run.
bool UpgradeStatementTables(TDbObject *Db)
{
    TAppBaseEngine *eng = fsAppEngine();
    const QString script = eng ? eng->GetSql(QStringLiteral("new_acc_statements")) : QString();
    const QString texts = eng ? eng->GetSql(QStringLiteral("new_acc_statements_texts")) : QString();
    // Written only while the chart has no account at all (the script says so itself).
    const QString frame = eng ? eng->GetSql(QStringLiteral("new_acc_chart_frame")) : QString();
    return !script.isEmpty() && Db->ExecuteScript(script) >= 0 && !texts.isEmpty() && Db->ExecuteScript(texts) >= 0
           && !frame.isEmpty() && Db->ExecuteScript(frame) >= 0;
}

// Only registers the step; the database object is created when the step runs.
void RegisterFinStatementsEngine()
{
    UpgradeSteps::Register(QStringLiteral("TAccountsModule.UpgradeStatementTables"), [] {
        TDbObject db;
        return UpgradeStatementTables(&db);
    });
}
