#pragma once

// What the books hold of the batches of an item in a store, by one rule that every reader of
// batches takes from here (the sale and its batch offer, the count, "Add missing items", the
// stock of a line): a batch is the store's once a line brought it in under its number; the
// lines of a batch the store never received (a pack's number sold from stock that came in
// without one) belong to the stock without a batch, the empty batch, as the sale took them
// from it. Expiries are as the lines give them.

#include <QString>
#include <QStringList>
#include <vector>

class TDbObject;

namespace batchstock {

// What a read covers.
struct TBatchRead
{
    // The database's prefix ("old." for another database's tables), empty for the company's own.
    QString Db;
    // More of the FROM part after "doc_det AS dd" (" INNER JOIN docs AS d ON d.DocId=dd.DocId",
    // the Db prefix written by the caller), and more conditions on the lines (" AND (...)");
    // only lines that move stock (Effect <> 0) are read.
    QString Joins;
    QString Where;
    // More columns per row, each "SUM(...) AS Name" (an aggregate over the row's lines).
    QStringList Sums;
};

// The SELECT of the lines read, one row per store, item, batch as the lines name it and
// expiry, with the columns StoreId, ItemId, LineBatch (the batch as the lines name it),
// BatchNo (the batch that holds the row: LineBatch where the store received it, else ''),
// Expire, CameIn (how many of the row's lines came in), Qty (what the row's lines moved,
// signed, in base units) and the Sums. "Received" is judged over the lines read: a batch whose
// every incoming line is left out by Where counts as never received. Used as a derived table
// (the caller names it) or on its own; nothing follows its GROUP BY (a lock clause may).
QString BatchRowsSql(const TBatchRead &Read);

// One row of BatchRowsSql for one item in one store.
struct THeldBatch
{
    QString BatchNo;   // the batch that holds it ('' the stock without a batch)
    QString LineBatch; // the batch as its lines name it
    int Expire = 0;
    bool CameIn = false;
    double Qty = 0;
};

// The rows of an item in a store, the lines of document ExceptDocId left out (0: none), in
// expiry and batch order; read under a shared lock when Lock (inside a save). False when they
// could not be read.
bool ReadItemBatches(TDbObject *Db, quint32 ItemId, int StoreId, qint64 ExceptDocId, bool Lock,
                     std::vector<THeldBatch> &Rows);

// Of such rows: what the stock without a batch holds (below 0 where it owes), what a batch the
// store received holds (0 for one it never received: its lines are the stock without a
// batch's), and whether the store received the batch.
double StockWithoutBatch(const std::vector<THeldBatch> &Rows);
double HeldOfBatch(const std::vector<THeldBatch> &Rows, const QString &Batch);
bool Received(const std::vector<THeldBatch> &Rows, const QString &Batch);

} // namespace batchstock
