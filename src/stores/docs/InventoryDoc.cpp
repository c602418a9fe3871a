#include "stores/docs/InventoryDoc.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <map>

#include "appcore/AppBaseHelper.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/BatchStock.h"
#include "stores/ItemBarcodeDecoder.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreConsts.h"
#include "stores/StoreDetSerials.h"
#include "stores/docs/StoreDetItemAtCost.h"

namespace {

QString num(qint64 V)
{
    return QString::number(V);
}

QString cellText(TAbstractRecordSet *Rs, int Col)
{
    const QVariant v = Rs->GetFieldValue(Col);
    return v.isValid() ? v.toString() : QString();
}

qint64 cellInt(TAbstractRecordSet *Rs, int Col)
{
    return cellText(Rs, Col).toLongLong();
}

Money cellMoney(TAbstractRecordSet *Rs, int Col)
{
    return Money::fromDouble(cellText(Rs, Col).toDouble());
}

// The quantity of a line in the item's base unit.
const char *const BaseQty = "(dd.UnitQty + dd.BonusQty) * dd.UnitFactor";

// The error numbers of counts that the stores' list lacks.
void registerInventoryErrors()
{
    TModule::RegisterModuleError(seInventAlreadyFinished, QStringLiteral("NotifyInventAlreadyFinished"));
    TModule::RegisterModuleError(seInventOpenCount, QStringLiteral("NotifyInventOpenCount"));
    TModule::RegisterModuleError(seInventNotFinished, QStringLiteral("NotifyInventNotFinished"));
    TModule::RegisterModuleError(seInventNoSurplus, QStringLiteral("NotifyInventNoSurplus"));
    TModule::RegisterModuleError(seInventNoShortage, QStringLiteral("NotifyInventNoShortage"));
}

// The store's cost of one base unit of an item of a count's result (alias f): the store's
// moving-average cost, else the purchase price of the item's first unit, as the stock value
// and the year close price it.
const char *const ResultCostJoin =
    " LEFT JOIN stor_store_items AS ssi ON ssi.ItemId=f.ItemId AND ssi.StoreId=$StoreId"
    " LEFT JOIN stor_it_units AS u ON u.ItemId=f.ItemId AND u.UnitNo=1 ";
const char *const ResultCost = "COALESCE(NULLIF(ssi.PPrice, 0), u.PPrice, 0)";

// The rows of a count's result (alias f): an item's, and a medicine's batch by batch (the
// stock without a batch the empty batch's), each with the batch's book stock, expected
// quantity and variance.
const char *const ResultRows =
    "(SELECT fi.DocId, fi.ItemId, b.ItemId IS NOT NULL AS ByBatch, IFNULL(b.BatchNo, '') AS BatchNo, IFNULL(b.Expire, "
    "0) AS Expire, b.Book, "
    "IFNULL(b.Expected, fi.Expected) AS Expected, IFNULL(b.Expected - b.Counted, fi.`Variance`) AS `Variance` FROM "
    "doc_inventory_final AS fi LEFT JOIN doc_inventory_batches AS b ON b.DocId=fi.DocId AND b.ItemId=fi.ItemId WHERE "
    "fi.DocId=$DocId) AS f";

// The items a count takes batch by batch (alias si): medicines, and items kept by expiry date
// or by batch where a live sheet of the count names a batch of theirs (a sheet that names
// none counts such an item as a whole, as any item).
QString byBatchItems(qint64 Count)
{
    return SFormat(QStringLiteral("((si.Nature=$Nature) OR ((si.StoreMethod IN (4,5)) AND EXISTS (SELECT 1 FROM doc_det AS "
                                  "sx INNER JOIN docs AS dx ON dx.DocId=sx.DocId WHERE (dx.Deleted=0) AND "
                                  "(dx.OtherDocId=$DocId) AND (dx.DocTypeId=$Sheet) AND (sx.StoreId<>0) AND "
                                  "(sx.ItemId=si.ItemId) AND (sx.BatchNo<>''))))"),
                   QStringLiteral("$Nature,$DocId,$Sheet"), {int(inMedicine), Count, int(DocTypeSubInventory)});
}

// The lines of a count's live sheets that count items batch by batch (the FROM part of a
// query, aliases dd, d and si).
QString batchSheetLines(qint64 Count)
{
    return SFormat(QStringLiteral("FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId INNER JOIN stor_items AS si "
                                  "ON si.ItemId=dd.ItemId WHERE (d.Deleted=0) AND (d.OtherDocId=$DocId) AND "
                                  "(d.DocTypeId=$Sheet) AND (dd.StoreId<>0) AND $ByBatch"),
                   QStringLiteral("$DocId,$Sheet,$ByBatch"), {Count, int(DocTypeSubInventory), byBatchItems(Count)});
}

// The books of the items a count takes batch by batch, as the stock holds them (one rule
// for every reader of batches: a batch the store never received is the stock without a
// batch's), into temporary tables: tmp_count_books one row per item and batch, with the
// expiry the batch came in with (InExpire) and its latest (Expire), its book before the
// count (B) and what the books hold of it now (E); tmp_count_received the batches the store
// received, tmp_count_carried the items with stock (or lines) without a batch. The count's
// own sheets and adjustments are left out. ItemCond narrows the store's lines read
// (" AND ...", empty for every such item).
QString countBooksScript(qint64 Count, int Store, const QString &ItemCond)
{
    batchstock::TBatchRead read;
    read.Joins = QStringLiteral(" INNER JOIN docs AS d ON d.DocId=dd.DocId INNER JOIN stor_items AS si ON si.ItemId=dd.ItemId");
    read.Where = SFormat(QStringLiteral("AND (dd.StoreId=$StoreId) AND (d.Deleted=0) AND NOT ((d.OtherDocId=$DocId) AND "
                                        "(d.DocTypeId IN ($Sheet,$Add,$Out))) AND $ByBatch $ItemCond"),
                         QStringLiteral("$StoreId,$DocId,$Sheet,$Add,$Out,$ByBatch,$ItemCond"),
                         {Store, Count, int(DocTypeSubInventory), int(DocTypeInventoryAdd), int(DocTypeInventoryOut),
                          byBatchItems(Count), ItemCond});
    read.Sums << SFormat(QStringLiteral("SUM(IF(d.DocId<$DocId, $Qty * dd.Effect, 0)) AS B"), QStringLiteral("$DocId,$Qty"),
                         {Count, QString::fromLatin1(BaseQty)});
    return QStringLiteral("DROP TEMPORARY TABLE IF EXISTS tmp_count_books;CREATE TEMPORARY TABLE tmp_count_books (KEY "
                          "(ItemId, BatchNo)) ENGINE=MEMORY SELECT h.ItemId, h.BatchNo, MAX(IF(h.CameIn>0, h.Expire, "
                          "NULL)) AS InExpire, MAX(h.Expire) AS Expire, SUM(h.B) AS B, SUM(h.Qty) AS E FROM (")
           + batchstock::BatchRowsSql(read)
           + QStringLiteral(") AS h GROUP BY h.ItemId, h.BatchNo;DROP TEMPORARY TABLE IF EXISTS tmp_count_received;CREATE "
                            "TEMPORARY TABLE tmp_count_received (KEY (ItemId, BatchNo)) ENGINE=MEMORY SELECT ItemId, "
                            "BatchNo FROM tmp_count_books WHERE BatchNo<>'';DROP TEMPORARY TABLE IF EXISTS "
                            "tmp_count_carried;CREATE TEMPORARY TABLE tmp_count_carried (KEY (ItemId)) ENGINE=MEMORY "
                            "SELECT DISTINCT ItemId FROM tmp_count_books WHERE BatchNo='';");
}

// A count's items kept by batch, batch by batch, one row per line group (a derived table to
// be named, over the tables countBooksScript made): ItemId, BatchNo, InExpire, Expire, B, E,
// what the sheets counted of it (C), and whether a sheet names it (N); grouped by item and
// batch, a row of the result. A sheet's batch the store never received counts with the stock
// without a batch, as the sale took it from there: the sheet then names that stock. Only
// where the item has no stock without a batch at all is such a batch new to the store, found
// on the shelf: it is counted as itself and its surplus brings it in.
QString batchRows(qint64 Count)
{
    return SFormat(
        QStringLiteral(
            "SELECT ItemId, BatchNo, InExpire, Expire, B, E, 0 AS C, 0 AS N FROM tmp_count_books UNION ALL SELECT "
            "s.ItemId, IF((s.BatchNo<>'') AND NOT EXISTS (SELECT 1 FROM tmp_count_received AS r WHERE (r.ItemId=s.ItemId) "
            "AND (r.BatchNo=s.BatchNo)) AND EXISTS (SELECT 1 FROM tmp_count_carried AS c WHERE c.ItemId=s.ItemId), '', "
            "s.BatchNo), NULL, s.Expire, 0, 0, s.C, 1 FROM (SELECT dd.ItemId, dd.BatchNo, MAX(dd.Expire) AS Expire, "
            "SUM($Qty) AS C $Sheets GROUP BY dd.ItemId, dd.BatchNo) AS s"),
        QStringLiteral("$Sheets,$Qty"), {batchSheetLines(Count), QString::fromLatin1(BaseQty)});
}

// Moves of stock priced as the stock costing moves them, in one place (the procedure
// StockMoveCosts beside the costing): tmp_move_cost is made, filled by Fill (an INSERT ...
// SELECT into its Seq, ItemId, BatchNo, Expire, Dir -1 out or 1 in, and Q in base units) and
// priced in the store; each row then holds its Cost per base unit.
QString moveCostsScript(const QString &Fill, int Store)
{
    return QStringLiteral("DROP TEMPORARY TABLE IF EXISTS tmp_move_cost;CREATE TEMPORARY TABLE tmp_move_cost (Seq INT "
                          "UNSIGNED NOT NULL, ItemId INT UNSIGNED NOT NULL, BatchNo VARCHAR(30) NOT NULL DEFAULT '', "
                          "Expire INT UNSIGNED NOT NULL DEFAULT 0, Dir TINYINT NOT NULL, Q DECIMAL(19,4) NOT NULL, Cost "
                          "DOUBLE NOT NULL DEFAULT 0, PRIMARY KEY (Seq), KEY (ItemId, BatchNo)) ENGINE=MEMORY DEFAULT "
                          "CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;")
           + Fill + QStringLiteral(";CALL StockMoveCosts(") + QString::number(Store) + QStringLiteral(");");
}

// The differences of a count's result (ResultRows) as the moves its adjustments make, in
// the order of their lines (item code, expiry, batch), priced as the stock costing moves
// them; a difference whose kind a document settled already is left out (its document says
// what it moved at).
QString resultMovesScript(qint64 Count, int Store)
{
    const QString fill = SFormat(
        QStringLiteral("INSERT INTO tmp_move_cost (Seq, ItemId, BatchNo, Expire, Dir, Q) SELECT ROW_NUMBER() OVER (ORDER BY "
                       "si.ItemCode, f.Expire, f.BatchNo), f.ItemId, f.BatchNo, f.Expire, IF(f.`Variance`>0, -1, 1), "
                       "ABS(f.`Variance`) FROM ")
            + QLatin1String(ResultRows)
            + QStringLiteral(" INNER JOIN stor_items AS si ON si.ItemId=f.ItemId WHERE (f.`Variance`<>0) AND NOT EXISTS "
                             "(SELECT 1 FROM docs AS a WHERE (a.OtherDocId=$DocId) AND (a.DocTypeId=IF(f.`Variance`>0, "
                             "$Out, $Add)) AND (a.Deleted=0))"),
        QStringLiteral("$DocId,$Add,$Out"), {Count, int(DocTypeInventoryAdd), int(DocTypeInventoryOut)});
    return moveCostsScript(fill, Store);
}

// A result row's cost per base unit (alias f, with tmp_move_cost as mc and the settled
// lines as adj): what its adjustment moved it at once settled, else what the stock costing
// would move it at now.
const char *const ResultMoveCost = "COALESCE(adj.P, mc.Cost, 0)";
const char *const ResultMoveJoin =
    " LEFT JOIN tmp_move_cost AS mc ON mc.ItemId=f.ItemId AND mc.BatchNo=f.BatchNo LEFT JOIN (SELECT dd.ItemId, "
    "dd.BatchNo, MAX(IF(dd.UnitFactor<>0, dd.UnitPrice / dd.UnitFactor, dd.UnitPrice)) AS P FROM doc_det AS dd INNER JOIN "
    "docs AS d ON d.DocId=dd.DocId WHERE (d.OtherDocId=$DocId) AND (d.DocTypeId IN ($Add,$Out)) AND (d.Deleted=0) GROUP "
    "BY dd.ItemId, dd.BatchNo) AS adj ON adj.ItemId=f.ItemId AND adj.BatchNo=f.BatchNo ";

TCacheListBranchItem *storeById(int Id)
{
    TCacheListStores *stores = StoresList();
    if (!stores || Id <= 0)
        return nullptr;
    stores->EnsureLoaded();
    return stores->GetItemsByIds(quint32(Id));
}

} // namespace

// ---------------------------------------------------------------- the count's data

TInventoryData::TInventoryData(TDoc *Doc) : TDocComponent(Doc) {}

TInventoryStoreDoc *TInventoryData::InventoryDoc() const
{
    return dynamic_cast<TInventoryStoreDoc *>(FDoc);
}

bool TInventoryData::DoNew()
{
    FCantModify = false;
    FIdx = 0;
    FExcessValue = FShortageValue = FDifferenceValue = Money();
    FShortageCount = FExcessCount = FDifferenceCount = 0;
    FActionNeeded = 0;
    FInventoryStage = isDatatEntry;
    TInventoryStoreDoc *d = InventoryDoc();
    FWorkStore = d ? d->StoreId() : 0;
    return true;
}

bool TInventoryData::DoSave()
{
    if (FCantModify)
        return false;
    TInventoryStoreDoc *d = InventoryDoc();
    const qint64 docId = FDoc->DocId();
    const QString fields = QStringLiteral(
        "DocId, ExcessC, ExcessV, ShortageC, ShortageV, DifferenceC, DifferenceV,StillActive, StatusFlags, WorkStoreId");
    const QString formats = QStringLiteral("0,0,0, 0,0,0,0, 0,0,0");
    if (FIdx == 0) {
        FWorkStore = d ? d->StoreId() : FWorkStore;
        if (FWorkStore <= 0) {
            FDoc->OnCompNotify(this, seUserHasNoStore, {});
            return false;
        }
        // The store's row is locked first, so that two workstations cannot both open a
        // count of the same store between the check and the insert.
        GetValue(QStringLiteral("SELECT StoreId FROM stor_stores WHERE StoreId=%1 FOR UPDATE").arg(FWorkStore));
        if (ErrorNo() != 0)
            return false;
        if (!TInventoryModule::CanAddNewInventory(FWorkStore, this)) {
            FDoc->OnCompNotify(this, seInventOpenCount, {});
            return false;
        }
        const QString sql = MakeInsertSql(
            QStringLiteral("doc_inventory"), fields, formats,
            {docId, FExcessCount, FExcessValue.toString(), FShortageCount, FShortageValue.toString(), FDifferenceCount,
             FDifferenceValue.toString(), 1, 0, FWorkStore});
        if (ExecuteSimpleQuery(sql) <= 0)
            return false;
        const qint64 id = LastInsertId();
        if (id <= 0)
            return false;
        FIdx = int(id);
        return TakeSnapshot();
    }
    // The count stays open until it is finished.
    const int stillActive = FInventoryStage == isDone ? 0 : 1;
    const QString sql = MakeUpdateSql(
        QStringLiteral("doc_inventory"), fields, formats, QStringLiteral("Idx=%1").arg(FIdx),
        {docId, FExcessCount, FExcessValue.toString(), FShortageCount, FShortageValue.toString(), FDifferenceCount,
         FDifferenceValue.toString(), stillActive, FActionNeeded, FWorkStore});
    if (ExecuteSimpleQuery(sql) < 0)
        return false;
    return ErrorNo() == 0;
}

bool TInventoryData::DoDelete()
{
    if (!DeleteSnapshot() || !DeleteSheets())
        return false;
    // A deleted count no longer holds its store.
    if (FIdx != 0 && ExecuteSimpleQuery(QStringLiteral("UPDATE doc_inventory SET StillActive=0 WHERE Idx=%1").arg(FIdx)) < 0)
        return false;
    return true;
}

bool TInventoryData::DoLoad(qint64 DocId)
{
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        MakeSelectSql(QStringLiteral("doc_inventory"),
                      QStringLiteral("ExcessC, ExcessV, ShortageC, ShortageV, DifferenceC, DifferenceV, Idx, "
                                     "StillActive, StatusFlags, InventoryStage, WorkStoreId"),
                      QStringLiteral("DocId=%1").arg(DocId), QString()));
    if (!rs) {
        LogError(QStringLiteral("TInventoryData.DoLoad"), ErrorNo());
        return false;
    }
    FIdx = 0;
    FExcessCount = FShortageCount = FDifferenceCount = 0;
    FExcessValue = FShortageValue = FDifferenceValue = Money();
    FActionNeeded = 0;
    FInventoryStage = isDatatEntry;
    FWorkStore = 0;
    if (rs->RowCount() > 0 && rs->MoveTo(0)) {
        FExcessCount = int(cellInt(rs.get(), 0));
        FExcessValue = cellMoney(rs.get(), 1);
        FShortageCount = int(cellInt(rs.get(), 2));
        FShortageValue = cellMoney(rs.get(), 3);
        FDifferenceCount = int(cellInt(rs.get(), 4));
        FDifferenceValue = cellMoney(rs.get(), 5);
        FIdx = int(cellInt(rs.get(), 6));
        FActionNeeded = int(cellInt(rs.get(), 8));
        FInventoryStage = TInventoryStage(std::clamp(int(cellInt(rs.get(), 9)), 0, 2));
        FWorkStore = int(cellInt(rs.get(), 10));
    }
    auto *m = InventoryDoc() ? InventoryDoc()->InventoryModule() : nullptr;
    if (m)
        FCantModify = m->IsInventoryAdjusted(-1, DocId) || m->IsInventoryAdjusted(1, DocId);
    else
        FCantModify = GetValue(QStringLiteral("SELECT COUNT(*) FROM docs WHERE (DocTypeId IN(%1,%2)) AND (OtherDocId=%3)")
                                   .arg(num(DocTypeInventoryOut), num(DocTypeInventoryAdd), num(DocId)))
                          .toLongLong()
                      > 0;
    return true;
}

void TInventoryData::OnFriendNotify(TDocComponent *Sender, int Value)
{
    // No other component of the count tells this one anything it must act on.
    Q_UNUSED(Sender);
    Q_UNUSED(Value);
}

void TInventoryData::StateSave()
{
    TDocComponent::StateSave();
    FSavedIdx = FIdx;
    FSavedStage = FInventoryStage;
}

void TInventoryData::StateRestore()
{
    TDocComponent::StateRestore();
    FIdx = FSavedIdx;
    FInventoryStage = FSavedStage;
}

bool TInventoryData::TakeSnapshot()
{
    const qint64 docId = FDoc->DocId();
    const QString sql = QStringLiteral(
                            "INSERT INTO doc_inventory_before(DocId, ItemId, Qty) SELECT %1, ItemId, "
                            "SUM((UnitQty+BonusQty) * UnitFactor * dd.Effect) FROM doc_det AS dd INNER JOIN docs AS d "
                            "ON d.DocId=dd.DocId WHERE (dd.StoreId = %2 )  AND (d.Deleted=0) AND (d.DocId<%1) "
                            "GROUP BY ItemId")
                            .arg(num(docId), num(FWorkStore));
    return ExecuteSimpleQuery(sql) >= 0 && ErrorNo() == 0;
}

bool TInventoryData::DeleteSheets()
{
    const qint64 count = FDoc->DocId();
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        QStringLiteral("SELECT DocId FROM docs WHERE OtherDocId=%1 AND DocTypeId=%2 AND Deleted=0 ORDER BY DocId")
            .arg(num(count), num(DocTypeSubInventory)));
    if (!rs)
        return false;
    std::vector<qint64> sheets;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        sheets.push_back(cellInt(rs.get(), 0));
    rs.reset();
    if (sheets.empty())
        return true;
    // Each sheet goes as its own delete takes it (its header marked, its tracking row); the
    // right to delete the count is the right to delete what it is made of.
    auto m = MakeModule<TInventoryModuleSubDoc>(qint16(DocTypeSubInventory), GetDbEngine());
    if (auto *own = InventoryDoc() ? InventoryDoc()->InventoryModule() : nullptr)
        m->SetPremissions(own->Premissions());
    else
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
    for (qint64 id : sheets) {
        if (!m->DocLoad(id) || !m->Doc() || m->Doc()->DocId() != id || !m->Doc()->DoDelete()) {
            LogError(QStringLiteral("TInventoryData.DeleteSheets"), ErrorNo());
            return false;
        }
    }
    return true;
}

bool TInventoryData::DeleteSnapshot()
{
    return ExecuteSimpleQuery(QStringLiteral("DELETE FROM doc_inventory_before WHERE DocId=%1").arg(FDoc->DocId())) >= 0;
}

bool TInventoryData::PopulateActualStocksAndVariance(bool KeepUncounted, bool KeepUnnamed)
{
    const QString docId = num(FDoc->DocId());
    const QString store = num(FWorkStore);
    TTransactionGuard trans(GetDbEngine());
    // Read under a lock: a count that another workstation finished meanwhile is not
    // finished twice.
    const QVariant stage =
        GetValue(QStringLiteral("SELECT InventoryStage FROM doc_inventory WHERE Idx=%1 FOR UPDATE").arg(FIdx));
    if (ErrorNo() != 0 || !stage.isValid())
        return false;
    if (stage.toInt() != isDatatEntry) {
        trans.RollBack();
        FInventoryStage = TInventoryStage(std::clamp(stage.toInt(), 0, 2));
        FDoc->OnCompNotify(this, seInventAlreadyFinished, {});
        return false;
    }
    // The counted quantities: the lines of the count's sheets, as entered (sheets move no
    // stock, so their rows carry no effect to multiply by).
    const QString actual =
        QStringLiteral("INSERT INTO doc_inventory_actual(DocId, ItemId, Qty) SELECT %1, dd.ItemId, SUM(%2) FROM doc_det "
                       "AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId WHERE (d.Deleted=0) AND (d.OtherDocId=%1) AND "
                       "(d.DocTypeId=%3) AND (dd.StoreId<>0) GROUP BY dd.ItemId;")
            .arg(docId, QLatin1String(BaseQty), num(DocTypeSubInventory));
    if (ExecuteSimpleQuery(actual) < 0 || ErrorNo() != 0)
        return false;
    // What the documents older than the count hold now against the snapshot: changes they
    // received while the count was open.
    const QString modified =
        QStringLiteral("INSERT INTO doc_inventory_modified(DocId, ItemId, Qty) SELECT %1, t.ItemId, SUM(t.Q) FROM ("
                       "SELECT dd.ItemId, SUM(%2 * dd.Effect) AS Q FROM doc_det AS dd INNER JOIN docs AS d ON "
                       "d.DocId=dd.DocId WHERE (dd.StoreId=%3) AND (d.Deleted=0) AND (d.DocId<%1) GROUP BY dd.ItemId "
                       "UNION ALL SELECT ItemId, -Qty FROM doc_inventory_before WHERE DocId=%1) AS t GROUP BY t.ItemId "
                       "HAVING SUM(t.Q)<>0")
            .arg(docId, QLatin1String(BaseQty), store);
    if (ExecuteSimpleQuery(modified) < 0 || ErrorNo() != 0)
        return false;
    // What documents saved during the count moved, other than its sheets and adjustments.
    const QString during =
        QStringLiteral("INSERT INTO doc_inventory_during(DocId, ItemId, Qty) SELECT %1, dd.ItemId, SUM(%2 * dd.Effect) "
                       "FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId WHERE (dd.StoreId=%3) AND "
                       "(d.Deleted=0) AND (d.DocId>%1) AND NOT ((d.OtherDocId=%1) AND (d.DocTypeId IN (%4,%5,%6))) "
                       "GROUP BY dd.ItemId HAVING SUM(%2 * dd.Effect)<>0")
            .arg(docId, QLatin1String(BaseQty), store, num(DocTypeSubInventory), num(DocTypeInventoryAdd),
                 num(DocTypeInventoryOut));
    if (ExecuteSimpleQuery(during) < 0 || ErrorNo() != 0)
        return false;
    QString script = QStringLiteral(
        "DROP TEMPORARY TABLE IF EXISTS doc_inventory_variance;CREATE TEMPORARY TABLE doc_inventory_variance (  ItemId "
        "INT unsigned NOT NULL,  Snapshot_At_Start DECIMAL(18,4) DEFAULT 0, Modified_Old_Docs DECIMAL(18,4) DEFAULT 0, "
        "New_Docs_During DECIMAL(18,4) DEFAULT 0, Actual_Physical_Count DECIMAL(18,4) DEFAULT 0, Calculated_Expected "
        "DECIMAL(18,4) DEFAULT 0, Variance DECIMAL(18,4) DEFAULT 0, INDEX (ItemId));");
    const std::pair<const char *, const char *> inputs[] = {{"doc_inventory_before", "Snapshot_At_Start"},
                                                            {"doc_inventory_modified", "Modified_Old_Docs"},
                                                            {"doc_inventory_during", "New_Docs_During"},
                                                            {"doc_inventory_actual", "Actual_Physical_Count"}};
    for (const auto &[table, field] : inputs)
        script += QStringLiteral("INSERT INTO doc_inventory_variance (ItemId, %1) SELECT ItemId, Qty FROM %2 WHERE "
                                 "DocId = %3;")
                      .arg(QLatin1String(field), QLatin1String(table), docId);
    script += QStringLiteral(
                  "INSERT INTO doc_inventory_final (DocId, ItemId, Expected, `Variance`) SELECT %1, ItemId, "
                  "SUM(Snapshot_At_Start + Modified_Old_Docs + New_Docs_During), SUM(Snapshot_At_Start + "
                  "Modified_Old_Docs + New_Docs_During - Actual_Physical_Count) FROM doc_inventory_variance %2 GROUP "
                  "BY ItemId;DROP TEMPORARY TABLE IF EXISTS doc_inventory_variance;")
                  .arg(docId, KeepUncounted ? QStringLiteral("WHERE ItemId IN (SELECT ItemId FROM doc_inventory_actual "
                                                           "WHERE DocId=%1)")
                                                .arg(docId)
                                          : QString());
    if (ExecuteScript(script) < 0 || ErrorNo() != 0)
        return false;
    // An item kept by batch (a medicine; an item kept by expiry or batch whose batches a sheet
    // names): its result item by item is split by batch, the book of each batch (the same
    // documents as the item's expected quantity) against what the sheets counted of it, so
    // that the adjustments take a shortage from the batches counted short and add a surplus
    // to those counted over. The batch's expiry is the one it came in with, else the one the
    // sheet gives. Where the unnamed stock is kept, a counted item's batch that no sheet names
    // (the stock without a batch too) keeps its book stock, as an item no sheet names does
    // where the uncounted items are kept.
    if (ExecuteScript(countBooksScript(FDoc->DocId(), FWorkStore, QString())) < 0 || ErrorNo() != 0)
        return false;
    const QString batches = SFormat(
        QStringLiteral("INSERT INTO doc_inventory_batches (DocId, ItemId, BatchNo, Expire, Book, Expected, Counted) SELECT "
                       "$DocId, t.ItemId, t.BatchNo, IFNULL(MAX(t.InExpire), MAX(t.Expire)), SUM(t.B), SUM(t.E), "
                       "SUM(t.C) FROM ($Rows) AS t INNER JOIN doc_inventory_final AS f ON f.DocId=$DocId AND "
                       "f.ItemId=t.ItemId GROUP BY t.ItemId, t.BatchNo HAVING ((SUM(t.E)<>0) OR (SUM(t.C)<>0)) $Named"),
        QStringLiteral("$Rows,$DocId,$Named"),
        {batchRows(FDoc->DocId()), FDoc->DocId(),
         KeepUnnamed ? SFormat(QStringLiteral("AND ((SUM(t.N)>0) OR (t.ItemId NOT IN (SELECT ItemId FROM "
                                              "doc_inventory_actual WHERE DocId=$DocId)))"),
                               QStringLiteral("$DocId"), {FDoc->DocId()})
                     : QString()});
    if (ExecuteSimpleQuery(batches) < 0 || ErrorNo() != 0)
        return false;
    // The item's own line of the result then says what its batches say.
    if (KeepUnnamed) {
        const QString own = SFormat(
            QStringLiteral("UPDATE doc_inventory_final AS f INNER JOIN stor_items AS si ON si.ItemId=f.ItemId LEFT JOIN "
                           "(SELECT ItemId, SUM(Expected) AS E, SUM(Expected - Counted) AS V FROM doc_inventory_batches "
                           "WHERE DocId=$DocId GROUP BY ItemId) AS b ON b.ItemId=f.ItemId SET f.Expected=IFNULL(b.E, 0), "
                           "f.`Variance`=IFNULL(b.V, 0) WHERE (f.DocId=$DocId) AND $ByBatch"),
            QStringLiteral("$DocId,$ByBatch"), {FDoc->DocId(), byBatchItems(FDoc->DocId())});
        if (ExecuteSimpleQuery(own) < 0 || ErrorNo() != 0)
            return false;
    }
    ExecuteScript(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS tmp_count_books;DROP TEMPORARY TABLE IF EXISTS "
                                 "tmp_count_received;DROP TEMPORARY TABLE IF EXISTS tmp_count_carried;"));
    // The count's totals: the items (a medicine's batches each) found in excess and short,
    // and the differences, each valued as the stock would move it (a shortage counts
    // negative in the net difference).
    if (ExecuteScript(resultMovesScript(FDoc->DocId(), FWorkStore)) < 0 || ErrorNo() != 0)
        return false;
    const QString diff = QStringLiteral("(-f.`Variance`)");
    const QString value = QStringLiteral("ROUND(-f.`Variance` * ") + QLatin1String(ResultMoveCost) + QStringLiteral(", 4)");
    const QString totals =
        SFormat(QStringLiteral("UPDATE doc_inventory AS di, (SELECT IFNULL(SUM($Dif>0), 0) AS EC, IFNULL(SUM(IF($Dif>0, $Val, 0)), "
                               "0) AS EV, IFNULL(SUM($Dif<0), 0) AS SC, IFNULL(SUM(IF($Dif<0, -$Val, 0)), 0) AS SV, "
                               "IFNULL(SUM($Dif<>0), 0) AS DC, IFNULL(SUM($Val), 0) AS DV FROM ")
                    + QLatin1String(ResultRows) + QLatin1String(ResultMoveJoin)
                    + QStringLiteral("WHERE f.DocId=$DocId) AS t SET di.ExcessC=t.EC, di.ExcessV=t.EV, di.ShortageC=t.SC, "
                                     "di.ShortageV=t.SV, di.DifferenceC=t.DC, di.DifferenceV=t.DV, di.StillActive=0, "
                                     "di.InventoryStage=$Stage WHERE di.Idx=$Idx"),
                QStringLiteral("$Dif,$Val,$DocId,$Add,$Out,$Stage,$Idx"),
                {diff, value, FDoc->DocId(), int(DocTypeInventoryAdd), int(DocTypeInventoryOut), int(isDone), FIdx});
    if (ExecuteSimpleQuery(totals) < 0 || ErrorNo() != 0)
        return false;
    if (!trans.Commit())
        return false;
    // The totals as they were written.
    DoLoad(FDoc->DocId());
    FInventoryStage = isDone;
    return true;
}

// ---------------------------------------------------------------- the sheets list

int TInventorySubDocList::IndexOfId(qint64 DocId) const
{
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i]->FDocId == DocId)
            return int(i);
    return -1;
}

bool TInventorySubDocList::DoNew()
{
    FList.clear();
    return true;
}

bool TInventorySubDocList::DoLoad(qint64 DocId)
{
    FList.clear();
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        QStringLiteral("SELECT d.DocId, DocCode, DocDateStr, UserId, Count(dd.ItemId) AS C, Deleted FROM docs AS d INNER "
                       "JOIN doc_det AS dd ON d.DocId=dd.DocId  WHERE OtherDocId=%1 AND DocTypeId=%2  GROUP BY d.DocId "
                       "ORDER BY d.DocId")
            .arg(num(DocId), num(DocTypeSubInventory)));
    if (!rs)
        return false;
    auto *m = dynamic_cast<TBaseModule *>(FDoc->Module());
    TCacheList *users = m ? m->CacheLstUsers() : nullptr;
    if (users)
        users->EnsureLoaded();
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        auto s = std::make_unique<TInventorySubData>();
        s->FDocId = cellInt(rs.get(), 0);
        s->FDocCode = cellText(rs.get(), 1);
        s->FDocDateStr = cellText(rs.get(), 2);
        const qint64 user = cellInt(rs.get(), 3);
        s->FItemsCountStr = cellText(rs.get(), 4);
        s->FStatus = cellInt(rs.get(), 5) != 0 ? QStringLiteral("X") : QString();
        TBiRecord *u = users ? users->ItemById(quint32(user)) : nullptr;
        s->FUser = QStringLiteral("(") + num(user) + QStringLiteral(") ")
                   + (u ? u->GetAL(loArabic) : QStringLiteral("*UNKNOWN*"));
        FList.push_back(std::move(s));
    }
    return true;
}

// ---------------------------------------------------------------- the count

TInventoryStoreDoc::TInventoryStoreDoc(TModule *Module, qint16 DocType) : TCustomDoc(Module, DocType) {}

TInventoryModule *TInventoryStoreDoc::InventoryModule() const
{
    return dynamic_cast<TInventoryModule *>(FModule);
}

int TInventoryStoreDoc::StoreId()
{
    if (FDocId != 0 && FInventory && FInventory->WorkStore() > 0)
        return FInventory->WorkStore();
    if (FDocId != 0 && Data() && Data()->DocStoreId() > 0)
        return Data()->DocStoreId();
    if (FStoreId > 0)
        return FStoreId;
    if (TInventoryModule *m = InventoryModule()) {
        if (m->WorkStoreId() > 0)
            return m->WorkStoreId();
        m->GetWorkStore();
        return m->WorkStoreId();
    }
    return 0;
}

TCacheListBranchItem *TInventoryStoreDoc::CurrentStore()
{
    return storeById(StoreId());
}

bool TInventoryStoreDoc::GetUpdatable()
{
    return TCustomDoc::GetUpdatable() && !GetInventoryAdjusted();
}

bool TInventoryStoreDoc::CanAddNew()
{
    if (FModule)
        return TCustomDoc::CanAddNew();
    TDbObject db(GetDbEngine());
    return TInventoryModule::CanAddNewInventory(StoreId(), &db);
}

void TInventoryStoreDoc::CreateComponents()
{
    TCustomDoc::CreateComponents();
    FInventory = AddComponent<TInventoryData>();
    FSubList = AddComponent<TInventorySubDocList>();
    FInventoryAdjusted = -1;
}

void TInventoryStoreDoc::AfterLoad(bool Success)
{
    FInventoryAdjusted = -1;
    TCustomDoc::AfterLoad(Success);
}

void TInventoryStoreDoc::AfterNew()
{
    FInventoryAdjusted = -1;
    TCustomDoc::AfterNew();
}

std::vector<TInventoryResultRow> TInventoryStoreDoc::LoadResult()
{
    std::vector<TInventoryResultRow> rows;
    if (FDocId == 0 || FInventory->InventoryStage() != isDone)
        return rows;
    // Each difference valued as its adjustment moved it, or as the stock would move it now.
    if (ExecuteScript(resultMovesScript(FDocId, StoreId())) < 0 || ErrorNo() != 0)
        return rows;
    const QString sql =
        SFormat(QStringLiteral("SELECT f.ItemId, si.ItemCode, si.ItemNameA, si.ItemNameL, IFNULL(f.Book, IFNULL(bf.Qty, 0)), "
                               "f.Expected, f.Expected - f.`Variance`, -f.`Variance`, ROUND(-f.`Variance` * $Cost, 4), "
                               "$Cost, IFNULL(u.UnitId, 1), f.BatchNo, f.Expire, f.ByBatch FROM ")
                    + QLatin1String(ResultRows)
                    + QStringLiteral(" INNER JOIN stor_items AS si ON si.ItemId=f.ItemId LEFT JOIN doc_inventory_before AS "
                                     "bf ON bf.DocId=f.DocId AND bf.ItemId=f.ItemId LEFT JOIN stor_it_units AS u ON "
                                     "u.ItemId=f.ItemId AND u.UnitNo=1")
                    + QLatin1String(ResultMoveJoin) + QStringLiteral("ORDER BY si.ItemCode, f.Expire, f.BatchNo"),
                QStringLiteral("$Cost,$DocId,$Add,$Out"),
                {QString::fromLatin1(ResultMoveCost), FDocId, int(DocTypeInventoryAdd), int(DocTypeInventoryOut)});
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(sql);
    if (!rs)
        return rows;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        TInventoryResultRow row;
        row.ItemId = quint32(cellInt(rs.get(), 0));
        row.Code = cellText(rs.get(), 1);
        row.NameA = cellText(rs.get(), 2);
        row.NameL = cellText(rs.get(), 3);
        row.Book = Money::fromString(cellText(rs.get(), 4));
        row.Expected = Money::fromString(cellText(rs.get(), 5));
        row.Counted = Money::fromString(cellText(rs.get(), 6));
        row.Difference = Money::fromString(cellText(rs.get(), 7));
        row.Value = Money::fromString(cellText(rs.get(), 8));
        row.Cost = cellText(rs.get(), 9).toDouble();
        row.UnitId = int(cellInt(rs.get(), 10));
        row.BatchNo = cellText(rs.get(), 11);
        row.Expire = int(cellInt(rs.get(), 12));
        row.ByBatch = cellInt(rs.get(), 13) != 0;
        rows.push_back(row);
    }
    return rows;
}

QString TInventoryStoreDoc::AdjustmentCode(int DocType)
{
    if (FDocId == 0)
        return QString();
    const QVariant v = GetValue(
        QStringLiteral("SELECT DocCode FROM docs WHERE DocTypeId=%1 AND OtherDocId=%2 AND Deleted=0 ORDER BY DocId LIMIT 1")
            .arg(num(DocType), num(FDocId)));
    return v.isValid() ? v.toString() : QString();
}

bool TInventoryStoreDoc::GetInventoryAdjusted()
{
    if (FDocId == 0)
        return false;
    if (FInventoryAdjusted < 0) {
        const qint64 n =
            GetValue(QStringLiteral("SELECT COUNT(*) FROM docs WHERE (DocTypeId IN(%1,%2)) AND (OtherDocId=%3)")
                         .arg(num(DocTypeInventoryOut), num(DocTypeInventoryAdd), num(FDocId)))
                .toLongLong();
        if (ErrorNo() != 0)
            return false;
        FInventoryAdjusted = n > 0 ? 1 : 0;
    }
    return FInventoryAdjusted == 1;
}

bool TInventoryStoreDoc::UncountedItems(std::vector<TUncountedBatch> &Items, Money &Value)
{
    Items.clear();
    Value = Money();
    if (FDocId == 0)
        return true;
    // The book stock of each item of the store now (what the count will expect of it), less
    // the items a live sheet of the count holds.
    const QString sql = SFormat(
        QStringLiteral("SELECT si.ItemCode, f.Q, ROUND(f.Q * $Cost, 4) FROM (SELECT dd.ItemId, SUM($Qty * dd.Effect) AS Q "
                       "FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId WHERE (dd.StoreId=$StoreId) AND "
                       "(d.Deleted=0) GROUP BY dd.ItemId HAVING SUM($Qty * dd.Effect)<>0) AS f INNER JOIN stor_items AS si "
                       "ON si.ItemId=f.ItemId")
            + QLatin1String(ResultCostJoin)
            + QStringLiteral("WHERE f.ItemId NOT IN (SELECT dd.ItemId FROM doc_det AS dd INNER JOIN docs AS d ON "
                             "d.DocId=dd.DocId WHERE (d.Deleted=0) AND (d.OtherDocId=$DocId) AND (d.DocTypeId=$Sheet)) "
                             "ORDER BY si.ItemCode"),
        QStringLiteral("$Cost,$Qty,$StoreId,$DocId,$Sheet"),
        {QString::fromLatin1(ResultCost), QString::fromLatin1(BaseQty), StoreId(), FDocId, int(DocTypeSubInventory)});
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(sql);
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        Items.push_back({cellText(rs.get(), 0), QString(), Money::fromString(cellText(rs.get(), 1))});
        Value += Money::fromString(cellText(rs.get(), 2));
    }
    return true;
}

bool TInventoryStoreDoc::UncountedItems(int &Count, Money &Value)
{
    std::vector<TUncountedBatch> items;
    const bool ok = UncountedItems(items, Value);
    Count = int(items.size());
    return ok;
}

bool TInventoryStoreDoc::UncountedBatches(std::vector<TUncountedBatch> &Batches, Money &Value)
{
    Batches.clear();
    Value = Money();
    if (FDocId == 0)
        return true;
    // The batches of the items the live sheets count batch by batch, grouped as the result
    // groups them, that no sheet names and the books hold (or owe) now (the stock without a
    // batch among them); each priced as taking it as counted 0 would move it.
    if (ExecuteScript(countBooksScript(FDocId, StoreId(),
                                       QStringLiteral("AND dd.ItemId IN (SELECT dd.ItemId ") + batchSheetLines(FDocId)
                                           + QLatin1Char(')')))
            < 0
        || ErrorNo() != 0)
        return false;
    const QString fill = SFormat(
        QStringLiteral("INSERT INTO tmp_move_cost (Seq, ItemId, BatchNo, Expire, Dir, Q) SELECT ROW_NUMBER() OVER (ORDER BY "
                       "si.ItemCode, IFNULL(MAX(t.InExpire), MAX(t.Expire)), t.BatchNo), t.ItemId, t.BatchNo, "
                       "IFNULL(MAX(t.InExpire), MAX(t.Expire)), IF(SUM(t.E)>0, -1, 1), ABS(SUM(t.E)) FROM ($Rows) AS t "
                       "INNER JOIN stor_items AS si ON si.ItemId=t.ItemId GROUP BY t.ItemId, si.ItemCode, t.BatchNo HAVING "
                       "(SUM(t.N)=0) AND (SUM(t.E)<>0)"),
        QStringLiteral("$Rows"),
        {batchRows(FDocId)});
    if (ExecuteScript(moveCostsScript(fill, StoreId())) < 0 || ErrorNo() != 0)
        return false;
    std::unique_ptr<TAbstractRecordSet> rs =
        CreateRecordSet(QStringLiteral("SELECT si.ItemCode, m.BatchNo, -m.Dir * m.Q, ROUND(-m.Dir * m.Q * m.Cost, 4) FROM "
                                       "tmp_move_cost AS m INNER JOIN stor_items AS si ON si.ItemId=m.ItemId ORDER BY m.Seq"));
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        Batches.push_back({cellText(rs.get(), 0), cellText(rs.get(), 1), Money::fromString(cellText(rs.get(), 2))});
        Value += Money::fromString(cellText(rs.get(), 3));
    }
    return true;
}

bool TInventoryStoreDoc::FinishInventory(bool CountedOnly)
{
    return FinishInventory(CountedOnly, CountedOnly);
}

bool TInventoryStoreDoc::FinishInventory(bool KeepUncountedItems, bool KeepUnnamedStock)
{
    if (FInventory->InventoryStage() != isDatatEntry) {
        OnError(QStringLiteral("FinishInventory"), seInventAlreadyFinished);
        OnCompNotify(this, seInventAlreadyFinished, {});
        return false;
    }
    // Sheets saved since the count was loaded count too; deleted sheets count nothing.
    if (FDocId != 0)
        FSubList->Load(FDocId);
    int live = 0;
    for (int i = 0; i < FSubList->Count(); ++i)
        if (FSubList->Items(i)->FStatus.isEmpty())
            ++live;
    if (FDocId == 0 || live == 0) {
        OnError(QStringLiteral("FinishInventory"), seInventNoActualStock);
        OnCompNotify(this, seInventNoActualStock, {});
        return false;
    }
    return FInventory->PopulateActualStocksAndVariance(KeepUncountedItems, KeepUnnamedStock);
}

// ---------------------------------------------------------------- the count module

TInventoryModule::TInventoryModule(qint16 DocType, TAbstractDbEngine *Engine) : TStoreModuleGrid(DocType, Engine) {}

TInventoryStoreDoc *TInventoryModule::Doc() const
{
    return dynamic_cast<TInventoryStoreDoc *>(TModule::Doc());
}

void TInventoryModule::RegisterModuleErrors()
{
    TStoreModuleGrid::RegisterModuleErrors();
    registerInventoryErrors();
}

bool TInventoryModule::CanDocNew(TDocCheckStates &Refusals)
{
    if (!TStoreModuleGrid::CanDocNew(Refusals))
        return false;
    TCacheListBranchItem *store = GetWorkStore();
    if (!store)
        return false;
    // The store's count still open is named in the refusal.
    if (!CanAddNewInventory(FWorkStoreId))
        Refusals.Include(dprmCustom);
    return Refusals.Empty();
}

bool TInventoryModule::CanDocSave(TDocCheckStates &Refusals)
{
    TStoreModuleGrid::CanDocSave(Refusals);
    if (IsDocNew())
        Refusals.Exclude(dprmNotChanged);
    return Refusals.Empty();
}

std::unique_ptr<TDoc> TInventoryModule::GetDocClass(qint16 DocType)
{
    return TDoc::Make<TInventoryStoreDoc>(this, DocType);
}

TCacheListBranchItem *TInventoryModule::GetWorkStore()
{
    if (FWorkStoreSet && FWorkStoreId > 0)
        return storeById(FWorkStoreId);
    if (AppHelper && AppHelper->SelectedStore() > 0) {
        if (TCacheListBranchItem *s = storeById(AppHelper->SelectedStore())) {
            FWorkStoreId = AppHelper->SelectedStore();
            FWorkStoreSet = true;
            return s;
        }
    }
    if (SelectWorkStore() && FWorkStoreSet && FWorkStoreId > 0)
        return storeById(FWorkStoreId);
    OnError(QStringLiteral("GetWorkStore"), seUserHasNoStore);
    NotifyUser(this, seUserHasNoStore, {});
    return nullptr;
}

bool TInventoryModule::CanAddNewInventory(int StoreId)
{
    TDbObject db(DbEngine());
    return CanAddNewInventory(StoreId, &db);
}

bool TInventoryModule::CanAddNewInventory(int StoreId, TDbObject *Db)
{
    if (!Db)
        return false;
    const QVariant v = Db->GetValue(
        QStringLiteral("SELECT StillActive FROM doc_inventory WHERE WorkStoreId = %1 ORDER BY Idx DESC LIMIT 1;")
            .arg(StoreId));
    if (Db->ErrorNo() != 0)
        return false;
    return !v.isValid() || v.toInt() == 0;
}

bool TInventoryModule::IsInventoryAdjusted(int Kind, qint64 DocId)
{
    const int type = AdjustTypeOfKind(Kind);
    TDbObject db(DbEngine());
    return db.GetValue(QStringLiteral("SELECT COUNT(*) FROM docs WHERE (DocTypeId=%1) AND (OtherDocId=%2)")
                           .arg(num(type), num(DocId)))
               .toLongLong()
           > 0;
}

bool TInventoryModule::CanMakeDocFixInventory(int Kind)
{
    TInventoryStoreDoc *d = Doc();
    if (!d || d->DocId() == 0 || d->Modified()) {
        OnError(QStringLiteral("CanMakeDocFixInventory"), seDocSaveFirst);
        NotifyUser(this, seDocSaveFirst, {});
        return false;
    }
    if (IsInventoryAdjusted(Kind, d->DocId())) {
        OnError(QStringLiteral("CanMakeDocFixInventory"), seDocAlreadyAdjusted);
        NotifyUser(this, seDocAlreadyAdjusted, {});
        return false;
    }
    // Settled from its result: the count must be finished and have found a difference of
    // the kind.
    if (d->InventoryData()->InventoryStage() != isDone) {
        OnError(QStringLiteral("CanMakeDocFixInventory"), seInventNotFinished);
        NotifyUser(this, seInventNotFinished, {});
        return false;
    }
    if (DifferencesOfKind(Kind).empty()) {
        const int code = Kind == -1 ? seInventNoShortage : seInventNoSurplus;
        OnError(QStringLiteral("CanMakeDocFixInventory"), code);
        NotifyUser(this, code, {});
        return false;
    }
    return true;
}

std::vector<TInventoryResultRow> TInventoryModule::DifferencesOfKind(int Kind)
{
    std::vector<TInventoryResultRow> rows;
    TInventoryStoreDoc *count = Doc();
    if (!count)
        return rows;
    // A medicine is settled batch by batch: its batches counted short give the shortage,
    // those counted over the surplus, whatever the item's net difference.
    for (const TInventoryResultRow &r : count->LoadResult())
        if (Kind == -1 ? r.Difference < Money() : r.Difference > Money())
            rows.push_back(r);
    return rows;
}

qint64 TInventoryModule::MakeDocFixInventory(int Kind, bool Make)
{
    if (!Make || !CanMakeDocFixInventory(Kind))
        return 0;
    TInventoryStoreDoc *count = Doc();
    const std::vector<TInventoryResultRow> rows = DifferencesOfKind(Kind);
    // The adjustment moves the difference at the cost the stock moves it at (a medicine's
    // batch at its own), in each item's base unit, in the count's store: the document's value
    // is what the stock's value changes by. It refers to the count, which then changes no
    // more.
    const qint16 type = qint16(AdjustTypeOfKind(Kind));
    auto m = MakeModule<TInventoryAdjustModule>(type, DbEngine());
    m->SetPremissions(Premissions());
    m->FOnValidateNotify = FOnValidateNotify;
    m->FOnValidateConfirm = FOnValidateConfirm;
    m->UseStore(count->StoreId());
    TStoreDoc *adjust = m->Doc();
    if (!adjust || !adjust->Data())
        return 0;
    adjust->Data()->SetOtherDocId(count->DocId());
    adjust->Data()->SetDocNotes(count->Data()->DocCode());
    for (const TInventoryResultRow &r : rows) {
        TStoreDetItem *line = adjust->Items()->Add(r.ItemId);
        if (!line)
            return 0;
        line->SetUnitId(r.UnitId);
        line->SetUnitQty(r.Difference < Money() ? -r.Difference : r.Difference);
        line->SetUnitPrice(r.Cost);
        if (r.ByBatch || line->IsMedicine()) {
            // An item counted by batch moves by its batch, at the batch's expiry; a medicine's
            // line stands for no one pack ("0", as a medicine line without a pack's number
            // starts).
            line->SetBatchNo(r.BatchNo);
            line->SetExpireDate(r.Expire);
            if (line->IsMedicine() && line->MedicineSN().isEmpty())
                line->SetMedicineSN(QStringLiteral("0"));
        }
    }
    if (!adjust->Save())
        return 0;
    // The count is adjusted now: read again, it is shown as it stands.
    const qint64 id = adjust->DocId();
    DocLoad(count->DocId());
    return id;
}

QString TInventoryModule::OpenCountOf(int StoreId)
{
    TDbObject db(DbEngine());
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(
        QStringLiteral("SELECT d.DocCode, d.DocDate FROM doc_inventory AS di INNER JOIN docs AS d ON d.DocId=di.DocId "
                       "WHERE di.WorkStoreId=%1 AND di.StillActive<>0 AND d.Deleted=0 ORDER BY di.Idx DESC LIMIT 1")
            .arg(StoreId));
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return QString();
    const int day = int(cellInt(rs.get(), 1));
    return cellText(rs.get(), 0) + QStringLiteral(" (") + QDate(1899, 12, 30).addDays(day).toString(Qt::ISODate)
           + QLatin1Char(')');
}

void TInventoryModule::TranslateError(TDocCheckStates Refusals, QString &Text)
{
    TStoreModuleGrid::TranslateError(Refusals, Text);
    if (!Refusals.Contains(dprmCustom))
        return;
    const QString open = OpenCountOf(FWorkStoreId);
    Text += QStringLiteral("\\n")
            + TMyErrorList::GetMsgById(QStringLiteral("NotifyInventStillOpen")).replace(QStringLiteral("%s"), open);
}

std::unique_ptr<TDoc> TInventoryAdjustModule::GetDocClass(qint16 DocType)
{
    return TDoc::Make<TInventoryAdjustDoc>(this, DocType);
}

namespace {

// A pharmacy counts a medicine batch by batch: each batch on a line of its own.
bool countedByBatch(const TStoreDetItem *Line)
{
    return Line && Line->IsMedicine() && TStoreDoc::IsPharma();
}

// The line of the item's batch, other than Except; none when the sheet has none.
TStoreDetItem *lineOfBatch(TStoreDocDetails *Lines, quint32 ItemId, const QString &Batch, const TStoreDetItem *Except)
{
    for (int i = 0; i < Lines->Count(); ++i)
        if (TStoreDetItem *l = Lines->Items(i); l != Except && l->ItemIdValue() == ItemId && l->BatchNo() == Batch)
            return l;
    return nullptr;
}

} // namespace

void TInventoryModule::AddItemsNotInInventory(TStoreDocDetails *Lines)
{
    if (!Lines)
        return;
    TStoreDoc *doc = Lines->StoreDoc();
    const int store = doc ? doc->DocStoreId() : FWorkStoreId;
    // A pharmacy counts its medicines by batch: they come in batch by batch below.
    const bool byBatch = TStoreDoc::IsPharma();
    TDbObject db(DbEngine());
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(
        QStringLiteral("SELECT si.ItemCode, ssi.Stock - ssi.Blocked FROM stor_items AS si INNER JOIN stor_store_items AS "
                       "ssi ON si.ItemId=ssi.ItemId WHERE (StoreId=%1) AND ((ssi.Stock-ssi.Blocked)>0)%2 ORDER BY ItemCode")
            .arg(QString::number(store), byBatch ? QStringLiteral(" AND (si.Nature<>%1)").arg(int(inMedicine)) : QString()));
    if (!rs)
        return;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        const QString code = cellText(rs.get(), 0);
        // Items already on the document keep what was counted for them.
        if (Lines->GetItemByCode(code))
            continue;
        TStoreDetItem *line = Lines->Add(code);
        if (!line)
            continue;
        const double available = cellText(rs.get(), 1).toDouble();
        line->SetUnitQty(Money::fromDouble(available / std::max(1, line->UnitFactor())));
        line->SetActualQty(Money());
    }
    if (!byBatch)
        return;
    // What each batch holds, the stock without a batch as the empty one's (a batch the
    // store never received went out of it), at the expiry the batch came in with.
    batchstock::TBatchRead read;
    read.Joins = QStringLiteral(" INNER JOIN stor_items AS si ON si.ItemId=dd.ItemId");
    read.Where = QStringLiteral("AND (dd.StoreId=%1) AND (si.Nature=%2)").arg(QString::number(store), QString::number(int(inMedicine)));
    rs = db.CreateRecordSet(
        QStringLiteral("SELECT si.ItemCode, b.ItemId, b.BatchNo, IFNULL(MAX(IF(b.CameIn>0, b.Expire, NULL)), 0), "
                       "SUM(b.Qty) FROM (%1) AS b INNER JOIN stor_items AS si ON si.ItemId=b.ItemId GROUP BY b.ItemId, "
                       "b.BatchNo HAVING SUM(b.Qty)>0 ORDER BY si.ItemCode, b.BatchNo")
            .arg(batchstock::BatchRowsSql(read)));
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r) {
        const QString batch = cellText(rs.get(), 2);
        // Batches already on the document keep what was counted for them.
        if (lineOfBatch(Lines, TBiRecord::CellId(rs.get(), 1), batch, nullptr))
            continue;
        TStoreDetItem *line = Lines->Add(cellText(rs.get(), 0));
        if (!line)
            continue;
        line->SetBatchNo(batch);
        line->SetExpireDate(cellText(rs.get(), 3).toInt());
        line->SetUnitQty(Money::fromDouble(cellText(rs.get(), 4).toDouble() / std::max(1, line->UnitFactor())));
        line->SetActualQty(Money());
    }
}

namespace {

// Runs the module's line import with the count's importer, then adds the items the data
// left out when the user asked for it.
template <class M>
bool runInventoryImport(M *Module, std::unique_ptr<TStoreItemsDetImport> &Importer,
                        const std::function<void(TStoreDocDetails *)> &AddMissing)
{
    if (!dynamic_cast<TStoreInventoryDetImport *>(Importer.get()))
        Importer = std::make_unique<TStoreInventoryDetImport>();
    const bool ok = Module->TStoreModuleGrid::ImportDocItems();
    if (Importer->NeedMoreProcessing())
        AddMissing(Importer->Items());
    return ok;
}

} // namespace

bool TInventoryModule::ImportDocItems()
{
    return runInventoryImport(this, FDetImporter, [this](TStoreDocDetails *Lines) { AddItemsNotInInventory(Lines); });
}

// ---------------------------------------------------------------- the start-up step

bool TInventoryModule::UpgradeInventoryTable(TDbObject *Db)
{
    if (!Db)
        return false;
    bool ok = true;
    const QVariant exists = Db->GetValue(QStringLiteral("SHOW TABLES LIKE 'doc_inventory'"));
    if (Db->ErrorNo() != 0)
        return false;
    if (exists.isValid() && !exists.toString().isEmpty()) {
        const QString text = Db->GetValue(QStringLiteral("SHOW CREATE TABLE `doc_inventory`"), 1).toString();
        if (Db->ErrorNo() != 0 || text.isEmpty())
            return false;
        if (!text.contains(QLatin1String("WorkStoreId"))) {
            QStringList parts;
            if (!text.contains(QLatin1String("`InventoryStage`")))
                parts << QStringLiteral("ADD COLUMN `InventoryStage`  tinyint(1) NOT NULL DEFAULT 0");
            if (!text.contains(QLatin1String("`StatusFlags`")))
                parts << QStringLiteral("ADD COLUMN `StatusFlags`  tinyint(1) NOT NULL DEFAULT 0");
            parts << QStringLiteral("ADD COLUMN `WorkStoreId` int(11) NOT NULL default 0")
                  << QStringLiteral("ADD KEY `WorkStoreId` (`WorkStoreId`)");
            if (Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE `doc_inventory` ") + parts.join(QStringLiteral(", ")))
                    < 0
                || Db->ErrorNo() != 0)
                return false;
        }
        // The store of every count is filled in before the key to the stores is added (the
        // key refuses the 0 the new column starts with); a start after a failed key fills
        // what is still 0 and tries again.
        const QString now = Db->GetValue(QStringLiteral("SHOW CREATE TABLE `doc_inventory`"), 1).toString();
        if (Db->ErrorNo() != 0)
            return false;
        if (!now.contains(QLatin1String("REFERENCES `stor_stores`"))) {
            if (Db->ExecuteSimpleQuery(QStringLiteral("UPDATE doc_inventory AS di INNER JOIN docs AS d ON "
                                                      "d.DocId=di.DocId SET di.WorkStoreId = d.StoreId WHERE "
                                                      "di.WorkStoreId=0"))
                    < 0
                || Db->ErrorNo() != 0)
                return false;
            if (Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE `doc_inventory` ADD CONSTRAINT `0_258282` FOREIGN "
                                                      "KEY (`WorkStoreId`) REFERENCES  `stor_stores` (`StoreId`) ON "
                                                      "UPDATE CASCADE"))
                    < 0
                || Db->ErrorNo() != 0)
                ok = false; // counts of stores that are gone keep the table without the key
        }
    }
    // The sheet type.
    if (Db->ExecuteSimpleQuery(QStringLiteral(
            "INSERT IGNORE INTO `admn_doc_types` (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
            "ShowOptions, MoneyOptions, GridOptions, OtherOptions, DocCounter, DocNumId, DocNoFormat, IsSystem, Hidden, "
            "CustEffect, StoreEffect, DependentOn, Collateral, RepId, RepId2, CounterType, MoreData, CustomFlds) VALUES "
            "(226, '226', 'جرد مخزني جزئي', 'Sub Invintory', 2, 147, 0, 393218, 12, 0, 0, '{B}/{S}/#####', 1, 1, 0, 0, 0, "
            "0, 7, 0, 1, '', '')"))
        < 0)
        return false;
    // The count's types and messages of this version (a company keeps the texts it edited).
    QString rows = MakeDbPartSql(QStringLiteral("seed/06_stores_inventory.sql"));
    if (rows.isEmpty() || !Db->GetDbEngine() || Db->GetDbEngine()->ExecuteMultiQuery(rows) < 0)
        return false;
    // The tables of this version (the work tables, and the count table on a database
    // that never had one).
    const QString tables = SchemaPartSql(QStringLiteral("06_stores_inventory.sql"));
    if (tables.isEmpty() || Db->ExecuteScript(tables) < 0 || Db->ErrorNo() != 0)
        return false;
    // Counts of the time before sheets kept their lines themselves: each gets one sheet
    // that takes its lines. A count whose lines moved has none left, so a later start
    // finds nothing to do; the copy and the move are one transaction.
    const qint64 old = Db->GetValue(QStringLiteral("SELECT COUNT(*) FROM docs AS d WHERE d.DocTypeId=%1 AND EXISTS "
                                                   "(SELECT 1 FROM doc_det AS dd WHERE dd.DocId=d.DocId)")
                                        .arg(DocTypeInventory))
                           .toLongLong();
    if (Db->ErrorNo() != 0)
        return false;
    if (old > 0) {
        TTransactionGuard trans(Db->GetDbEngine());
        const QString script =
            QStringLiteral(
                "# 1. Grab old sessions into temporary staging table\n"
                "DROP TEMPORARY TABLE IF EXISTS docs_invent;"
                "CREATE TEMPORARY TABLE docs_invent SELECT * FROM docs AS d WHERE d.DocTypeId=%1 AND EXISTS (SELECT 1 "
                "FROM doc_det AS dd WHERE dd.DocId=d.DocId) AND NOT EXISTS (SELECT 1 FROM docs AS s WHERE "
                "s.DocTypeId=%2 AND s.OtherDocId=d.DocId);"
                "UPDATE docs_invent SET OtherDocId=DocId, DocTypeId=%2;"
                "UPDATE docs_invent SET DocId=0, DocGUID=%3;"
                "INSERT INTO docs SELECT * FROM docs_invent;"
                "UPDATE doc_det AS dd INNER JOIN docs_invent AS t ON t.OtherDocId=dd.DocId INNER JOIN docs AS s ON "
                "s.DocGUID=t.DocGUID AND s.DocTypeId=%2 SET dd.DocId=s.DocId;"
                "DROP TEMPORARY TABLE IF EXISTS docs_invent;")
                .arg(num(DocTypeInventory), num(DocTypeSubInventory), MakeGUIDSQL ? MakeGUIDSQL() : MakeGUID_MySQL());
        if (Db->ExecuteScript(script) < 0 || Db->ErrorNo() != 0 || !trans.Commit())
            return false;
    }
    return ok;
}

// ---------------------------------------------------------------- the sheets' navigation

qint64 TSubInventoryDocIdsList::IdAt(int Index) const
{
    TInventorySubDocList *l = List();
    if (!l || Index < 0 || Index >= l->Count())
        return 0;
    return l->Items(Index)->FDocId;
}

qint64 TSubInventoryDocIdsList::Db_First()
{
    return IdAt(0);
}

qint64 TSubInventoryDocIdsList::Db_Last()
{
    TInventorySubDocList *l = List();
    return l ? IdAt(l->Count() - 1) : 0;
}

qint64 TSubInventoryDocIdsList::Db_Previous()
{
    return IdAt(GetCurrentIndex() - 2);
}

qint64 TSubInventoryDocIdsList::Db_Next()
{
    return IdAt(GetCurrentIndex());
}

qint64 TSubInventoryDocIdsList::Db_MoveTo(int Index)
{
    return IdAt(Index);
}

qint64 TSubInventoryDocIdsList::Db_Count()
{
    TInventorySubDocList *l = List();
    return l ? l->Count() : 0;
}

qint64 TSubInventoryDocIdsList::Db_IndexOfId(qint64 Id)
{
    TInventorySubDocList *l = List();
    const int i = l ? l->IndexOfId(Id) : -1;
    return i < 0 ? -1 : i + 1;
}

// ---------------------------------------------------------------- the sheets' module

TInventoryModuleSubDoc::TInventoryModuleSubDoc(qint16 DocType, TAbstractDbEngine *Engine)
    : TStoreModuleGrid(DocType, Engine)
{
}

void TInventoryModuleSubDoc::RegisterModuleErrors()
{
    TStoreModuleGrid::RegisterModuleErrors();
    registerInventoryErrors();
}

TSubInventoryDocIdsList *TInventoryModuleSubDoc::DocList()
{
    return dynamic_cast<TSubInventoryDocIdsList *>(GetDocIdsList());
}

std::unique_ptr<TBaseDocIdsList> TInventoryModuleSubDoc::CreateDocIdsList()
{
    auto l = std::make_unique<TSubInventoryDocIdsList>(this);
    l->SetDoc(FWorkDoc);
    return l;
}

std::unique_ptr<TDoc> TInventoryModuleSubDoc::GetDocClass(qint16 DocType)
{
    return TDoc::Make<TSubInventoryDoc>(this, DocType);
}

void TInventoryModuleSubDoc::SetWorkDoc(TInventoryStoreDoc *Doc)
{
    FWorkDoc = Doc;
    if (TSubInventoryDocIdsList *l = DocList())
        l->SetDoc(Doc);
    if (auto *d = dynamic_cast<TInventoryAdjustDoc *>(TModule::Doc()))
        d->SetInventoryDoc(Doc);
    if (Doc && Doc->StoreId() > 0)
        UseStore(Doc->StoreId());
}

bool TInventoryModuleSubDoc::ImportDocItems()
{
    return runInventoryImport(this, FDetImporter, [this](TStoreDocDetails *Lines) {
        auto helper = MakeModule<TInventoryModule>(qint16(DocTypeInventory), DbEngine());
        helper->UseStore(WorkStoreId());
        helper->AddItemsNotInInventory(Lines);
    });
}

// ---------------------------------------------------------------- adjustments and sheets

bool TInventoryAdjustDoc::GetUpdatable()
{
    return FDocId == 0 && TStoreDoc::GetUpdatable();
}

bool TInventoryAdjustDoc::MovesStockWithoutBatch()
{
    return DocType() == DocTypeInventoryAdd || DocType() == DocTypeInventoryOut;
}

bool TInventoryAdjustDoc::DoSave()
{
    const int type = DocType();
    const qint64 count = Data() ? Data()->OtherDocId() : 0;
    if (FDocId == 0 && count != 0 && (type == DocTypeInventoryAdd || type == DocTypeInventoryOut)) {
        // The count's row is locked for the rest of this save: a second workstation
        // settling the same count waits here, then finds this adjustment.
        GetValue(QStringLiteral("SELECT Idx FROM doc_inventory WHERE DocId=%1 FOR UPDATE").arg(count));
        if (ErrorNo() != 0)
            return false;
        const QVariant n = GetValue(
            QStringLiteral("SELECT COUNT(*) FROM docs WHERE (DocTypeId=%1) AND (OtherDocId=%2)").arg(num(type), num(count)));
        if (ErrorNo() != 0 || !n.isValid())
            return false;
        if (n.toLongLong() > 0) {
            OnCompNotify(this, seDocAlreadyAdjusted, {});
            return false;
        }
    }
    return TStoreDoc::DoSave();
}

std::unique_ptr<TStoreDocDetails> TInventoryAdjustDoc::CreateDetails()
{
    return std::make_unique<TStoreDocDetailsAdjust>(this);
}

std::unique_ptr<TCollectionDocChild> TStoreDocDetailsAdjust::GetItemClass(const QVariantList &Values)
{
    return std::make_unique<TStoreDetItemAtCost>(this, Values);
}

bool TSubInventoryDoc::GetUpdatable()
{
    return FDocId == 0 && TInventoryAdjustDoc::GetUpdatable();
}

std::unique_ptr<TStoreDocDetails> TSubInventoryDoc::CreateDetails()
{
    return std::make_unique<TStoreDocDetailsInventory>(this);
}

void TSubInventoryDoc::AfterNew()
{
    TInventoryAdjustDoc::AfterNew();
    auto *m = dynamic_cast<TInventoryModuleSubDoc *>(FModule);
    BindToCount(FInventoryDoc ? FInventoryDoc : (m ? m->WorkDoc() : nullptr));
}

void TSubInventoryDoc::BindToCount(TInventoryStoreDoc *Count)
{
    FInventoryDoc = Count;
    if (!Count || !Data() || FDocId != 0)
        return;
    Data()->SetOtherDocId(Count->DocId());
    const int store = Count->StoreId();
    auto *m = dynamic_cast<TInventoryModuleSubDoc *>(FModule);
    if (m && store > 0)
        m->UseStore(store);
    else if (store > 0) {
        SetDocStoreId(store);
        SetCurrentStoreId(store);
    }
    // Binding is no change of the user's: a sheet left empty is not to be saved.
    Data()->ResetModified();
}

bool TSubInventoryDoc::DoValidate()
{
    const qint64 count = Data() ? Data()->OtherDocId() : 0;
    if (count == 0) {
        OnCompNotify(this, seDocSaveFirst, {});
        return false;
    }
    // A finished or adjusted count takes no more sheets.
    const QVariant stage = GetValue(QStringLiteral("SELECT InventoryStage FROM doc_inventory WHERE DocId=%1").arg(count));
    if (stage.isValid() && stage.toInt() != isDatatEntry) {
        OnCompNotify(this, seInventAlreadyFinished, {});
        return false;
    }
    if (GetValue(QStringLiteral("SELECT COUNT(*) FROM docs WHERE (DocTypeId IN(%1,%2)) AND (OtherDocId=%3)")
                     .arg(num(DocTypeInventoryOut), num(DocTypeInventoryAdd), num(count)))
            .toLongLong()
        > 0) {
        OnCompNotify(this, seDocAlreadyAdjusted, {});
        return false;
    }
    return TInventoryAdjustDoc::DoValidate();
}

// ---------------------------------------------------------------- the sheets' lines

TInventoryAdjustDoc *TStoreDocDetailsInventory::Doc() const
{
    return dynamic_cast<TInventoryAdjustDoc *>(FDoc);
}

std::unique_ptr<TCollectionDocChild> TStoreDocDetailsInventory::GetItemClass(const QVariantList &Values)
{
    return std::make_unique<TStoreDetItemInventory>(this, Values);
}

bool TStoreDocDetailsInventory::CheckItemsQty()
{
    TStoreDoc *doc = StoreDoc();
    const bool sheet = doc && doc->StoreEffect() == deNone;
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (l->IsMemo() || !l->GetModified())
            continue;
        // A count may find nothing of an item, never less than nothing.
        if (l->ActualQty() < Money() || (sheet && l->TotalQty() < Money())) {
            l->Notify(seNoItemQty, {});
            return false;
        }
        if (!l->CheckQty())
            return false;
    }
    return true;
}

bool TStoreDocDetailsInventory::CheckItemsBatches()
{
    TStoreDoc *doc = StoreDoc();
    // Adjustments move stock: their batches are checked as any document's.
    if (!doc || doc->StoreEffect() != deNone)
        return TStoreDocDetails::CheckItemsBatches();
    if (!TStoreDoc::IsPharma())
        return true;
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (!l->IsMedicine() || l->IsService() || l->IsMemo() || l->ItemIdValue() == 0 || !l->GetModified())
            continue;
        if (l->BatchNo().trimmed().isEmpty()) {
            auto *line = dynamic_cast<TStoreDetItemInventory *>(l);
            if (line && line->CountsStockWithoutBatch())
                continue;
            l->Notify(seBadItemBatch, {l->GetItemCode()});
            return false;
        }
        std::map<int, double> held;
        if (!BatchExpiries(l->ItemIdValue(), l->StoreId(), l->BatchNo(), held))
            return false;
        // A batch the store never received is found in it: its surplus comes in at the
        // expiry on its packs, which only the sheet can give.
        if (held.empty()) {
            if (l->ExpireDate() <= 0) {
                l->Notify(seBatchNoExpiry, {l->BatchNo(), l->GetItemCode()});
                return false;
            }
            continue;
        }
        if (!TakeBatchExpiry(l, held))
            return false;
    }
    return true;
}

void TStoreDocDetailsInventory::AfterAddItem(TStoreDetItem *Line)
{
    if (!Line || Line->IsMemo() || Line->IsService())
        return;
    // A medicine is counted batch by batch: its line starts from what its batch holds; a
    // pack scanned on the shelf counts that pack (the lines of one batch add up at the save).
    auto *line = dynamic_cast<TStoreDetItemInventory *>(Line);
    if (line && countedByBatch(line)) {
        if (!line->UseMidcQR())
            line->ProposeBatchStock();
        return;
    }
    // The count starts from the book stock in the line's unit (never below nothing).
    const Money stock = Line->WorkUnit() ? Line->WorkUnit()->ItemStock() : Money();
    Line->SetUnitQty(stock < Money() ? Money() : stock);
}

bool TStoreDetItemInventory::LoadByCode(const QString &Code)
{
    const QString code = Code.trimmed();
    TStoreDoc *doc = Doc();
    TStoreDocDetails *det = Details();
    if (doc && det && !code.isEmpty()) {
        TItemBarcodeDecoder *dec = doc->BarcodeDecoder();
        dec->ItemDecodeBarcode(code);
        // A medicine's batches are counted on lines of their own; the save merges the lines
        // of one batch.
        const bool byBatch = dec->Nature() == inMedicine && TStoreDoc::IsPharma();
        if (dec->Result() && dec->ItemId() != 0 && !byBatch)
            for (int i = 0; i < det->Count(); ++i) {
                TStoreDetItem *other = det->Items(i);
                if (other != this && other->ItemIdValue() == dec->ItemId()) {
                    Notify(seDuplicateItem, {code});
                    return false;
                }
            }
    }
    return TStoreDetItem::LoadByCode(Code);
}

bool TStoreDetItemInventory::DoValidate()
{
    TStoreDoc *doc = Doc();
    if (doc && doc->StoreEffect() == deNone && IsMedicine()) {
        if (BatchNo().isEmpty() && !CountsStockWithoutBatch()) {
            Notify(seBadItemBatch, {GetItemCode()});
            return false;
        }
        return true;
    }
    return TStoreDetItem::DoValidate();
}

bool TStoreDetItemInventory::CountsStockWithoutBatch()
{
    return BatchNo().trimmed().isEmpty() && HoldsStockWithoutBatch();
}

bool TStoreDetItemInventory::HoldsStockWithoutBatch()
{
    TStoreDocDetails *det = Details();
    TStoreDoc *doc = Doc();
    return det && doc && IsMedicine() && ItemIdValue() != 0
           && std::abs(det->StockWithoutBatch(ItemIdValue(), StoreId(), doc->DocId())) > 1e-9;
}

void TStoreDetItemInventory::ProposeBatchStock()
{
    TStoreDocDetails *det = Details();
    const double held = det ? det->BatchBookStock(ItemIdValue(), StoreId(), BatchNo()) : 0;
    // In the line's unit, never below nothing.
    SetUnitQty(Money::fromDouble(std::max(held, 0.0) / std::max(1, UnitFactor())));
    FProposedQty = UnitQty();
    FProposed = true;
}

void TStoreDetItemInventory::SetBatchNo(const QString &Value)
{
    const QString before = BatchNo();
    const bool proposed = FProposed && UnitQty() == FProposedQty;
    TStoreDetItem::SetBatchNo(Value);
    TStoreDoc *doc = Doc();
    if (BatchNo() != before && proposed && !IsLoading() && doc && doc->StoreEffect() == deNone && countedByBatch(this))
        ProposeBatchStock();
}

bool TStoreDetItemInventory::CanEditQty() const
{
    TStoreDoc *doc = Doc();
    if (doc && doc->StoreEffect() == deNone)
        return !IsJewellery() && !IsSerial();
    return TStoreDetItem::CanEditQty();
}

bool TStoreDetItemInventory::CheckQty()
{
    TStoreDoc *doc = Doc();
    return !doc || doc->StoreEffect() == deNone || TStoreDetItem::CheckQty();
}

bool TStoreDetItemInventory::ValidateQty(Money &AllQty, Money Qty)
{
    AllQty = Money();
    TStoreDoc *doc = Doc();
    return !doc || doc->StoreEffect() == deNone || TStoreDetItem::ValidateQty(AllQty, Qty);
}

// ---------------------------------------------------------------- the import


void TStoreInventoryDetImport::Callback(TImportFieldsData &Row, bool &Continue)
{
    ++FLine;
    Continue = true;
    if (RefuseUnreadExpiry(Row, Continue))
        return;
    TStoreDetItem *line = FItems ? FItems->GetItemByCode(Row.Code) : nullptr;
    bool added = !line;
    if (!line && FItems)
        line = FItems->Add(Row.Code);
    if (!line) {
        LogError(1, Row.Code);
        return;
    }
    if (countedByBatch(line)) {
        // A medicine's row counts one batch: without it the row says nothing of the shelf,
        // and the line it would make could never be saved; unless the store holds stock of
        // the item without a batch, which the row then counts.
        const QString batch = Row.BatchNo.trimmed();
        auto *counted = dynamic_cast<TStoreDetItemInventory *>(line);
        if (batch.isEmpty() && !(counted && counted->HoldsStockWithoutBatch())) {
            if (added)
                FItems->Remove(line);
            LogError(3, Row.Code);
            Continue = false;
            return;
        }
        TStoreDetItem *held = lineOfBatch(FItems, line->ItemIdValue(), batch, added ? line : nullptr);
        if (held) {
            if (added)
                FItems->Remove(line);
            line = held;
            added = false;
        } else {
            if (!added) {
                line = FItems->Add(Row.Code);
                if (!line) {
                    LogError(1, Row.Code);
                    return;
                }
                added = true;
            }
            line->SetBatchNo(batch);
        }
        // A batch the store never received comes in at the expiry the file gives; a held
        // batch's line without one takes its batch's at the save.
        if (Row.Expire > 0 && (added || line->ExpireDate() <= 0))
            line->SetExpireDate(Row.Expire);
    } else if (RefuseUnkept(line, added, Row.Code, Row.BatchNo.trimmed(), Row.Expire, Continue)) {
        return;
    }
    const Money qty = Money::fromDouble(double(Row.Qty));
    const Money oldActual = line->ActualQty();
    const double oldPrice = line->GetUnitPrice();
    const Money newActual = oldActual + qty;
    line->SetActualQty(newActual);
    // The counted lot joins what the line holds at the average of the two, worked out on the
    // decimal quantity (not the file's single-precision number) and rounded once.
    if (Row.Price > 0 && newActual != Money())
        line->SetUnitPrice(prices::Average(qty, Row.Price, oldActual, oldPrice, TStoreDetItem::PriceDecimals()));
    // On a sheet the line's quantity is what the count reads: a line the import made
    // starts from nothing instead of the book stock.
    TStoreDoc *doc = FItems->StoreDoc();
    if (doc && doc->StoreEffect() == deNone)
        line->SetUnitQty(added ? qty : line->UnitQty() + qty);
}

// ---------------------------------------------------------------- registration

void RegisterInventoryDocs()
{
    registerInventoryErrors();
    UpgradeSteps::Register(QStringLiteral("TInventoryModule.UpgradeInventoryTable"), [] {
        TDbObject db(StoresDbEngine());
        return TInventoryModule::UpgradeInventoryTable(&db);
    });
}
