/*
 * Builds one grouped query over doc_det and answers batch questions from its rows. BatchRowsSql
 * makes the text, ReadItemBatches runs it for one item and store, and the functions after it work
 * on the filled rows without touching the database. Whether a batch was received is decided once,
 * in the SQL, and reaches them as a filled or empty BatchNo.
 */
#include "stores/BatchStock.h"

#include <memory>

#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"

namespace batchstock {

// A line of 2 units plus 1 bonus at factor 10 with Effect -1 adds -30 to Qty.
QString BatchRowsSql(const TBatchRead &Read)
{
    // Each extra column brings its own leading comma, so an empty list leaves Qty as the last
    // column.
    QString sums;
    for (const QString &s : Read.Sums)
        sums += QStringLiteral(", ") + s;
    // A batch is received where any line of it came in under its number: the window sums the
    // incoming lines of every expiry of the batch.
    return SFormat(QStringLiteral("SELECT dd.StoreId, dd.ItemId, dd.BatchNo AS LineBatch, IF(SUM(SUM((dd.Effect > 0) AND "
                                  "(dd.BatchNo <> ''))) OVER (PARTITION BY dd.StoreId, dd.ItemId, dd.BatchNo) > 0, "
                                  "dd.BatchNo, '') AS BatchNo, dd.Expire, SUM(dd.Effect > 0) AS CameIn, "
                                  "SUM((dd.UnitQty + dd.BonusQty) * dd.UnitFactor * dd.Effect) AS Qty$Sums FROM "
                                  "$Table AS dd $Joins WHERE (dd.Effect <> 0) $Where GROUP BY dd.StoreId, "
                                  "dd.ItemId, dd.BatchNo, dd.Expire"),
                   QStringLiteral("$Sums,$Table,$Joins,$Where"),
                   {sums, Read.Db + QStringLiteral("doc_det"), Read.Joins, Read.Where});
}

bool ReadItemBatches(TDbObject *Db, quint32 ItemId, int StoreId, qint64 ExceptDocId, bool Lock,
                     std::vector<THeldBatch> &Rows)
{
    Rows.clear();
    if (!Db)
        return false;
    TBatchRead read;
    // Starts with AND because the template already opens the WHERE. A batch that only ExceptDocId
    // brought in counts as not received here.
    read.Where = QStringLiteral("AND (dd.StoreId=%1) AND (dd.ItemId=%2) AND (dd.DocId<>%3)")
                     .arg(QString::number(StoreId), QString::number(ItemId), QString::number(ExceptDocId));
    QString sql = BatchRowsSql(read) + QStringLiteral(" ORDER BY dd.Expire, dd.BatchNo");
    if (Lock)
        sql += QStringLiteral(" LOCK IN SHARE MODE");
    std::unique_ptr<TAbstractRecordSet> rs = Db->CreateRecordSet(sql);
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        THeldBatch b;
        // Read by position: 0 and 1 are the store and item, so the SELECT order must not change.
        b.LineBatch = rs->GetFieldValue(2).toString();
        b.BatchNo = rs->GetFieldValue(3).toString();
        b.Expire = rs->GetFieldValue(4).toInt();
        b.CameIn = rs->GetFieldValue(5).toLongLong() > 0;
        b.Qty = rs->GetFieldValue(6).toDouble();
        Rows.push_back(std::move(b));
    }
    return true;
}

// Rows of +10 without a number and -3 under a number never received give 7.
double StockWithoutBatch(const std::vector<THeldBatch> &Rows)
{
    double q = 0;
    for (const THeldBatch &b : Rows)
        if (b.BatchNo.isEmpty())
            q += b.Qty;
    return q;
}

// Adds up the batch's rows over all its expiries.
double HeldOfBatch(const std::vector<THeldBatch> &Rows, const QString &Batch)
{
    if (Batch.isEmpty())
        return StockWithoutBatch(Rows);
    double q = 0;
    for (const THeldBatch &b : Rows)
        if (b.BatchNo == Batch)
            q += b.Qty;
    return q;
}

bool Received(const std::vector<THeldBatch> &Rows, const QString &Batch)
{
    // An empty name would otherwise match the rows of the stock without a batch.
    if (Batch.isEmpty())
        return false;
    for (const THeldBatch &b : Rows)
        if (b.BatchNo == Batch)
            return true;
    return false;
}

} // namespace batchstock
