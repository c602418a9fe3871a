/*
 * Works an item's stock and cost in a store out again by running the "RebuildItemStock" script
 * from a given document line on. The entry points differ in how they find that line: the item's
 * first line, the one a dirty-items query returns, or the lowest one still waiting. Each relies on
 * the same order inside a transaction: lock the stock row, run the script, commit, so that a
 * failing item is rolled back alone. DefMaxItems and FIsWorking are state shared by dirty-store
 * runs. The item list at the end holds a selection and feeds it to the same rebuild.
 */
#include "stores/StockRebuilder.h"

#include <QScopeGuard>
#include <algorithm>

#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/StoreConsts.h"

int DefMaxItems = 100;

namespace {

// Set only by RebuildDirtyStoreStock. A plain bool is enough, because a second run can start only
// from inside the first one's progress callback, on the same thread.
bool FIsWorking = false;

// The item's stock row in the store, locked (made when missing) before any line of it is
// written: savers of the item take the same row first, so that a rebuild and a save never
// hold each other's rows the other way round.
bool lockStockRow(TDbObject &Db, quint32 ItemId, int StoreId)
{
    // Stock=Stock changes nothing in an existing row but still makes the server lock it until the
    // transaction ends, so callers need one open. Such a row may count as 0 rows affected, which
    // is why 0 is a success too.
    return Db.ExecuteSimpleQuery(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock) VALUES "
                                                "(%1, %2, 0, 0) ON DUPLICATE KEY UPDATE Stock=Stock")
                                     .arg(QString::number(StoreId), QString::number(ItemId)))
           >= 0;
}

} // namespace

bool StockRebuildWorking()
{
    // The single-item rebuilds and the item list do not set this flag, so false does not rule out
    // that one of them is at work.
    return FIsWorking;
}

bool DoRebuildItemStock(TDbObject &Db, const QString &Script, quint32 ItemId, int StoreId, quint32 FirstDirtyId,
                        bool KeepSales, int StoreMethod)
{
    int method = StoreMethod;
    // The dirty-store run passes the method its query already returned and skips this lookup;
    // callers that pass -1 come through here.
    if (method <= 0)
        method = Db.GetValue(QStringLiteral("SELECT StoreMethod FROM stor_items WHERE ItemId=%1").arg(ItemId)).toInt();
    // The blocks are cut before the placeholders are filled. For an item of method 4 with
    // KeepSales false, the average block and the sales block both go, and $StoreMethod becomes 4.
    QString sql = Script;
    if (method == iwAvg)
        sql = RemoveBlock(sql, QStringLiteral("<SM_AVG=False>"), QStringLiteral("</SM_AVG=False>"));
    else
        sql = RemoveBlock(sql, QStringLiteral("<SM_AVG=True>"), QStringLiteral("</SM_AVG=True>"));
    if (!KeepSales)
        sql = RemoveBlock(sql, QStringLiteral("<UPDATE_SALES=True>"), QStringLiteral("</UPDATE_SALES=True>"));
    sql = SFormat(sql, QStringLiteral("$ItemId,$StoreId,$MinDirtyDetId,$StoreMethod"),
                  {qint64(ItemId), StoreId, qint64(FirstDirtyId), method});
    return Db.ExecuteScript(sql) >= 0;
}

bool RebuildItemStock(TDbObject &Db, quint32 ItemId, int StoreId, bool KeepSales)
{
    if (!lockStockRow(Db, ItemId, StoreId))
        return false;
    const QVariant first = Db.GetValue(QStringLiteral("SELECT MIN(DetId) FROM doc_det WHERE ItemId=%1 AND StoreId=%2")
                                           .arg(QString::number(ItemId), QString::number(StoreId)));
    // MIN over no rows is NULL and becomes 0: an item without lines in the store has nothing to
    // rebuild and counts as a success, though its stock row now exists.
    const quint32 line = first.toUInt();
    if (line == 0)
        return true;
    if (Db.ExecuteSimpleQuery(QStringLiteral("UPDATE doc_det SET IsDirty=1 WHERE DetId=%1").arg(line)) < 0)
        return false;
    // Success is read from the flags afterwards. The first line was just set to 1, so a script
    // that stops before clearing it leaves a count of at least 1, and the answer is false.
    DoRebuildItemStock(Db, StoreNamedSql(QStringLiteral("RebuildItemStock")), ItemId, StoreId, line, KeepSales, -1);
    const QVariant left = Db.GetValue(QStringLiteral("SELECT COUNT(*) FROM doc_det WHERE ItemId=%1 AND StoreId=%2 AND "
                                                     "IsDirty<>0")
                                          .arg(QString::number(ItemId), QString::number(StoreId)));
    return left.isValid() && left.toLongLong() == 0;
}

int MarkStoreAsDirty(TDbObject &Db, int StoreId, int Start, int Count)
{
    // Start 20 with Count 10 gives LIMIT 20, 10, the 21st to the 30th item. Count 0 drops the
    // LIMIT, and Start with it.
    const QString offset = Count == 0 ? QString()
                                      : QStringLiteral("LIMIT %1, %2").arg(QString::number(Start), QString::number(Count));
    // In item order, so that a position names the same item in every run.
    const QString sql = SFormat(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS make_dirty;CREATE TEMPORARY TABLE "
                                               "make_dirty(Index(DetId))SELECT MIN(DetId) AS DetId FROM doc_det WHERE "
                                               "StoreId=$SID GROUP BY StoreId, ItemId ORDER BY ItemId $Offset;"
                                               "UPDATE doc_det, make_dirty SET IsDirty =1 WHERE doc_det.DetId= "
                                               "make_dirty.DetId; "),
                                QStringLiteral("$SID,$Offset"), {StoreId, SqlRaw(offset)});
    // A first line that stood at 2 goes back to 1 here, so an item waiting for review gets another
    // try in the next dirty-store run.
    const int r = Db.ExecuteScript(sql);
    if (r < 0)
        return -1;
    // Counts the items picked rather than the rows changed, as a line already at 1 would not count
    // as changed. The temporary table exists only on this connection, so the count has to go
    // through the same Db.
    const QVariant n = Db.GetValue(QStringLiteral("SELECT COUNT(*) FROM make_dirty"));
    return n.isValid() ? n.toInt() : -1;
}

bool SetDocDetDirtyFlag(TDbObject &Db, quint32 DetId, int Flag)
{
    // Callers do not say which table holds the line, so both are updated. A failure in the first
    // leaves the second untouched.
    for (const char *table : {"doc_det", "doc_det_deleted"})
        if (Db.ExecuteSimpleQuery(SFormat(QStringLiteral("UPDATE $t SET IsDirty = $df WHERE DetId = $det"),
                                          QStringLiteral("$t,$df,$det"),
                                          {SqlRaw(QString::fromLatin1(table)), Flag, qint64(DetId)}))
            < 0)
            return false;
    return true;
}

bool RebuildDirtyStoreStock(TDbObject &Db, int StoreId, const TRebuildProgress &Progress)
{
    bool cancel = false;
    if (FIsWorking) {
        // A run started from inside another one (a nested message loop) rebuilds nothing:
        // that is not a success.
        if (Progress)
            Progress(0, 0, cancel, QStringLiteral("A stock rebuild is running already; nothing was done"));
        return false;
    }
    int processed = 0;
    int failed = 0;
    bool result = true;
    // Copied once, so that a RebuildStoreStock started from the progress callback, which changes
    // DefMaxItems for a while, does not move the limit of this run.
    const int limit = DefMaxItems;
    const QString dirtySql = StoreScriptSql(QStringLiteral("GetDirtyItems"));
    const QString script = StoreNamedSql(QStringLiteral("RebuildItemStock"));
    FIsWorking = true;
    // Clears the flag on every way out, also when the progress callback throws, which happens
    // outside the try below. A flag left set would make each later run refuse to start.
    const auto done = qScopeGuard([] { FIsWorking = false; });
    TAbstractDbEngine *engine = Db.GetDbEngine();
    // The query runs afresh for each item and only its first row is used. This works because a
    // handled item ends at 0 or 2; left at 1, it could be picked again until the limit is reached.
    while (processed < limit) {
        quint32 item = 0;
        quint32 line = 0;
        bool ok = false;
        {
            TTransactionGuard trans(engine);
            std::unique_ptr<TAbstractRecordSet> rs = Db.CreateRecordSet(
                SFormat(dirtySql, QStringLiteral("$StoreId,$DocCond"), {StoreId, SqlRaw(QString())}));
            if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
                break;
            item = TBiRecord::CellId(rs.get(), 0);
            line = TBiRecord::CellId(rs.get(), 1);
            const int method = rs->GetFieldValue(2).toInt();
            rs.reset();
            if (Progress)
                Progress(processed + 1, limit, cancel, QStringLiteral("Processing item %1").arg(item));
            // Nothing has been written for this item yet, so a cancel here leaves it dirty for a
            // later run and does not count it.
            if (cancel)
                break;
            try {
                // The first step that fails skips the rest, so the commit is reached only with the
                // stock row locked, the script run and the line back at 0. Without the commit the
                // guard undoes all of it, the interim 2 included.
                ok = lockStockRow(Db, item, StoreId) && SetDocDetDirtyFlag(Db, line, 2) && DoRebuildItemStock(Db, script, item, StoreId, line, true, method)
                     && SetDocDetDirtyFlag(Db, line, 0) && trans.Commit();
            } catch (...) {
                ok = false;
            }
        }
        if (!ok) {
            // Written after the rollback, which would have taken it back inside.
            SetDocDetDirtyFlag(Db, line, 2);
            result = false;
            ++failed;
            if (Progress)
                Progress(0, 0, cancel, QStringLiteral("Item %1 failed, marked for review").arg(item));
        }
        if (cancel)
            break;
        // Failed items count as well, so the loop ends at the limit even when every rebuild fails.
        ++processed;
    }
    if (Progress)
        Progress(processed, processed, cancel,
                 QStringLiteral("Processed %1 items, %2 failed (marked for review)")
                     .arg(QString::number(processed), QString::number(failed)));
    return result;
}

void RebuildStoreStock(TDbObject &Db, int StoreId, int Start, int Count, const TRebuildProgress &Progress)
{
    const int keep = DefMaxItems;
    const auto restore = qScopeGuard([keep] { DefMaxItems = keep; });
    // With 40 items marked, the run handles at most 40. A failed marking gives -1, and as 0 < -1
    // is false, the loop does not start.
    DefMaxItems = MarkStoreAsDirty(Db, StoreId, Start, Count);
    RebuildDirtyStoreStock(Db, StoreId, Progress);
}

bool RebuildWaitingItemStock(TDbObject &Db, quint32 ItemId)
{
    std::vector<std::pair<int, quint32>> stores;
    {
        std::unique_ptr<TAbstractRecordSet> rs = Db.CreateRecordSet(
            QStringLiteral("SELECT StoreId, MIN(DetId) FROM (SELECT StoreId, DetId FROM doc_det WHERE ItemId=%1 AND "
                           "IsDirty IN (1, 2) UNION ALL SELECT StoreId, DetId FROM doc_det_deleted WHERE ItemId=%1 AND "
                           "IsDirty IN (1, 2)) AS w GROUP BY StoreId ORDER BY StoreId")
                .arg(ItemId));
        if (!rs)
            return false;
        for (int i = 0; i < rs->RowCount() && rs->MoveTo(i); ++i)
            stores.emplace_back(rs->GetFieldValue(0).toInt(), TBiRecord::CellId(rs.get(), 1));
    }
    const QString script = StoreNamedSql(QStringLiteral("RebuildItemStock"));
    bool all = true;
    for (const auto &[store, line] : stores) {
        // The guard lives for one pass, so a store that fails is rolled back while those already
        // committed stay rebuilt, and the loop goes on.
        TTransactionGuard trans(Db.GetDbEngine());
        bool ok = false;
        try {
            ok = lockStockRow(Db, ItemId, store) && DoRebuildItemStock(Db, script, ItemId, store, line, true, -1)
                 && trans.Commit();
        } catch (...) {
            ok = false;
        }
        all = all && ok;
    }
    return all;
}

namespace {

// What a company records once its detail rows are as this version writes them.
const QString kStockDetailsMark = QStringLiteral("StockDetailsByBatch");

// The layer group of a row or line (table alias A) of item i, as the costing forms it: one
// for FIFO and LIFO, the expiry date by expiry (a medicine's with its batch), the batch by
// batch; as an expiry date and a batch, 0 and '' where the group has none.
QString layerGroup(const QString &A)
{
    // The query has to join stor_items under the alias i. Under method 5 the expiry is 0, so two
    // lines of one batch with different dates fall into one group.
    return QStringLiteral("IF(i.StoreMethod = 4, %1.Expire, 0) AS GrpExpire, IF((i.StoreMethod = 5) OR "
                          "((i.StoreMethod = 4) AND (i.Nature = 13)), %1.BatchNo, '') AS GrpBatch")
        .arg(A);
}

} // namespace

int UpgradeStockDetails(TDbObject &Db)
{
    const QVariant done =
        Db.GetValue(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='%1'").arg(kStockDetailsMark));
    // A missing setting and a failed query both give an empty value; only the error number tells
    // them apart.
    if (Db.ErrorNo() != 0)
        return -1;
    if (done.toString() == QLatin1String("1"))
        return 0;
    // After a rebuild each layer group's rows hold what its lines left: the layers still in
    // stock, or one negative row for what went out beyond them. The item and store pairs
    // where a group's rows and lines differ are the ones made the older way.
    std::vector<std::pair<int, quint32>> differing;
    {
        // Lines add and stock rows subtract, so a group that agrees sums to 0. In 10 and out 4
        // gives 6, and a row of 6 cancels it. In 5 and out 8 gives -3, which only a row of -3
        // cancels; without that row the pair is listed.
        std::unique_ptr<TAbstractRecordSet> rs = Db.CreateRecordSet(
            QStringLiteral(
                "SELECT DISTINCT StoreId, ItemId FROM ("
                "SELECT StoreId, ItemId FROM ("
                "SELECT dd.StoreId, dd.ItemId, %1, SUM(SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * "
                "dd.UnitFactor) AS Q FROM doc_det AS dd INNER JOIN stor_items AS i ON i.ItemId = dd.ItemId "
                "WHERE (dd.Effect <> 0) AND (i.StoreMethod IN (2, 3, 4, 5)) "
                "GROUP BY dd.StoreId, dd.ItemId, GrpExpire, GrpBatch "
                "UNION ALL "
                "SELECT r.StoreId, r.ItemId, %2, -SUM(r.Qty) FROM stor_store_items_det AS r INNER JOIN "
                "stor_items AS i ON i.ItemId = r.ItemId WHERE i.StoreMethod IN (2, 3, 4, 5) "
                "GROUP BY r.StoreId, r.ItemId, GrpExpire, GrpBatch) AS g "
                "GROUP BY StoreId, ItemId, GrpExpire, GrpBatch HAVING SUM(Q) <> 0) AS d ORDER BY StoreId, ItemId")
                .arg(layerGroup(QStringLiteral("dd")), layerGroup(QStringLiteral("r"))));
        if (!rs)
            return -1;
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
            differing.emplace_back(rs->GetFieldValue(0).toInt(), TBiRecord::CellId(rs.get(), 1));
    }
    int rebuilt = 0;
    bool all = true;
    for (const auto &[store, item] : differing) {
        TTransactionGuard trans(Db.GetDbEngine());
        bool ok = false;
        try {
            // The pairs hold the store first, while the call takes the item first.
            ok = RebuildItemStock(Db, item, store, false) && trans.Commit();
        } catch (...) {
            ok = false;
        }
        if (ok)
            ++rebuilt;
        all = all && ok;
    }
    // The mark is written only after every pair succeeded. Pairs already committed stay rebuilt,
    // so a repeated run finds them in agreement and skips them.
    if (!all)
        return -1;
    if (Db.ExecuteSimpleQuery(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('%1', '1') "
                                             "ON DUPLICATE KEY UPDATE SettingValue='1'")
                                  .arg(kStockDetailsMark))
        < 0)
        return -1;
    return rebuilt;
}

// ---- items window list ---------------------------------------------------------------

void TRebuildItem::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TBiRecord::LoadFromRecordSet(Rs);
    // Both SELECTs of TRebuildItemList::CreateLoadRecSet put StoreMethod fifth, at index 4; a
    // changed column order there has to be followed here.
    StoreMethod = Rs ? Rs->GetFieldValue(4).toInt() : 0;
}

TRebuildItemList::TRebuildItemList(TDbObject *Db) : FDb(Db)
{
    // A database object passed in stays the caller's and must outlive the list; one made here is
    // released with it.
    if (!FDb) {
        FOwnDb = std::make_unique<TDbObject>(StoresDbEngine());
        FDb = FOwnDb.get();
    }
}

// Defined here because the header only declares TDbObject, and the unique_ptr member needs the
// full type to delete it.
TRebuildItemList::~TRebuildItemList() = default;

TRebuildItem *TRebuildItemList::Items(int Index)
{
    return static_cast<TRebuildItem *>(GetItems(Index));
}

bool TRebuildItemList::Selected(int Index) const
{
    if (Index < 0 || Index >= Count())
        return false;
    // Entries are compared by address, so the selection follows an entry rather than its position.
    const TBiRecord *r = const_cast<TRebuildItemList *>(this)->MyGetItems(Index);
    return std::find(FSelected.begin(), FSelected.end(), r) != FSelected.end();
}

void TRebuildItemList::SetSelected(int Index, bool Value)
{
    if (Index < 0 || Index >= Count())
        return;
    auto *r = static_cast<TRebuildItem *>(MyGetItems(Index));
    const auto at = std::find(FSelected.begin(), FSelected.end(), r);
    if (Value && at == FSelected.end())
        FSelected.push_back(r);
    else if (!Value && at != FSelected.end())
        FSelected.erase(at);
}

TRebuildItem *TRebuildItemList::SelectedItem(int Index) const
{
    return Index >= 0 && Index < int(FSelected.size()) ? FSelected[size_t(Index)] : nullptr;
}

void TRebuildItemList::SelectionTogal(int Index)
{
    SetSelected(Index, !Selected(Index));
}

void TRebuildItemList::SelectionAll(bool Value)
{
    // Emptying first prevents duplicates and puts the selection in list order, whatever order it
    // had before.
    FSelected.clear();
    if (Value)
        for (int i = 0; i < Count(); ++i)
            FSelected.push_back(static_cast<TRebuildItem *>(MyGetItems(i)));
}

void TRebuildItemList::SelectionInverse()
{
    // Newly chosen entries are appended, so with four items and 2, 0 selected, the selection
    // becomes 1, 3.
    for (int i = 0; i < Count(); ++i)
        SelectionTogal(i);
}

void TRebuildItemList::Clear()
{
    // Entries leave the selection with the list.
    FSelected.clear();
    TBiRecordList::Clear();
}

std::unique_ptr<TAbstractRecordSet> TRebuildItemList::CreateLoadRecSet()
{
    // ItemsCond goes into the statement as it stands. It should name each item once, as the join
    // lists a repeated ItemId twice, and yield no second ItemCode column, which would make the
    // name ambiguous.
    if (ItemsCond.trimmed().isEmpty())
        return FDb->CreateRecordSet(
            QStringLiteral(" SELECT ItemId, ItemCode, ItemNameA, ItemNameL, StoreMethod  FROM stor_items  ORDER BY ItemCode"));
    // The chosen items in a table of their own, then read with their names; one statement
    // per call, so that a condition can never carry a second one.
    if (FDb->ExecuteSimpleQuery(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS items_filter")) < 0
        || FDb->ExecuteSimpleQuery(SFormat(QStringLiteral("CREATE TEMPORARY TABLE items_filter(INDEX(ItemId)) $Cond"),
                                           QStringLiteral("$Cond"), {SqlRaw(ItemsCond)}))
               < 0)
        return nullptr;
    return FDb->CreateRecordSet(QStringLiteral(" SELECT i.ItemId, ItemCode, ItemNameA, ItemNameL, StoreMethod  FROM "
                                               "items_filter AS f INNER JOIN stor_items AS i  ON i.ItemId=f.ItemId  "
                                               "ORDER BY ItemCode"));
}

int TRebuildItemList::RebuildStock()
{
    int clean = 0;
    for (TRebuildItem *r : FSelected) {
        // Each item in a transaction of its own: its marked first line and its rebuild are
        // saved together, or not at all.
        TTransactionGuard trans(FDb->GetDbEngine());
        bool ok = false;
        try {
            // RebuildCost is passed as KeepSales, so it decides whether the script's sales block
            // runs. The items go in the order they were selected.
            ok = RebuildItemStock(*FDb, r->Id(), StoreId, RebuildCost);
        } catch (...) {
            ok = false;
        }
        ok = ok && trans.Commit();
        r->IsDirty = ok;
        if (ok)
            ++clean;
    }
    return clean;
}
