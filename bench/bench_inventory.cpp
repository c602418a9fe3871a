// Inventory counts of a store with 20,000 items against hand-written Connector/C
// transactions on the same server and connection in the same run:
//  - the first save of a count (its header and counter, its row and the snapshot of the
//    store's book stock over 60,000 earlier lines of the store, with 20,000 more in another
//    store) against a transaction writing the same rows: header and counter, the count's
//    row and the snapshot in one INSERT ... SELECT;
//  - finishing a count with three sheets of 20,000 lines each, 2,000 lines of a sale saved
//    during the count and 500 older lines changed after the snapshot, against a transaction
//    of the same inserts written by hand with the result in one grouped INSERT (no
//    temporary table) and the count's row updated with its totals valued at cost in one
//    statement.
// Each reports the statements it sent (the server's own count) beside those of the
// hand-written form.

#include <QString>
#include <cstdio>

#include "BenchSupport.h"
#include "StoreDocsEnv.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/SimpleStringList.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/InventoryDoc.h"
#include "stores/docs/StoreModule.h"

namespace {

using namespace bench;

constexpr int Items = 20000;
// The documents of the history; every document the benchmarks make comes after them.
constexpr qint64 LastHistoryDoc = 4;

TBenchServer g_server;
TStoreDocsEnv g_env;

MYSQL *raw()
{
    return g_server.Raw();
}

QByteArray num(qint64 V)
{
    return QByteArray::number(V);
}

bool setup(TBenchServer &s)
{
    if (!s.RunStoreSchema() || !s.RunSqlFile(QStringLiteral("sql/schema/06_stores_inventory.sql"))
        || !s.RunSqlFile(QStringLiteral("sql/seed/06_stores_inventory.sql")))
        return false;
    s.Exec(QStringLiteral("UPDATE stor_stores SET StoreCode='M1' WHERE StoreId=1"));
    s.Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL) VALUES (2, 'M2', 'فرع', "
                          "'Branch')"));
    s.Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                          "StoreEffect, DocNoFormat, GridOptions) VALUES (201, '201', 'إذن إضافة', 'Receipt', 2, 1, "
                          "'{S}/#####', 393222), (204, '204', 'إذن صرف', 'Issue', 2, -1, '{S}/#####', 393222)"));
    MakeCatalogue(s, Items);
    // Three receipts of every item in store 1, one in store 2.
    s.Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocDate, StoreId, DocEffect, "
                          "DocIntegrationResult, DocCustomData) VALUES (1, 201, 2, 45000, 1, 1, '', ''), (2, 201, 2, "
                          "45001, 1, 1, '', ''), (3, 201, 2, 45002, 1, 1, '', ''), (4, 201, 2, 45002, 2, 1, '', '')"));
    s.Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, Effect, IsDirty, "
                          "UnitPrice, Price, PPrice, UnitCost) SELECT d.seq, IF(d.seq = 4, 2, 1), i.seq, 1, 1, 10, 1, 0, "
                          "1, 1, 1, 1 FROM seq_1_to_4 AS d, seq_1_to_%1 AS i")
               .arg(Items));
    s.Exec(QStringLiteral("ANALYZE TABLE docs, doc_det"));
    g_env.Start(s);
    RegisterInventoryDocs();
    return true;
}

void teardown()
{
    g_env.Stop();
}

// Every document after the history goes, with its lines and its count rows (the work
// tables follow their documents), and store 1 is free for a count again.
void clearCounts()
{
    RawExec(raw(), "DELETE FROM doc_det WHERE DocId > " + num(LastHistoryDoc));
    RawExec(raw(), "DELETE FROM doc_inventory");
    RawExec(raw(), "DELETE FROM docs WHERE DocId > " + num(LastHistoryDoc));
}

// ---- the hand-written forms ------------------------------------------------------------

// A count's header, counter, row and snapshot in one transaction; the count's id.
qint64 rawCount()
{
    RawExec(raw(), "BEGIN");
    RawExec(raw(), "UPDATE admn_doc_types SET DocCounter = DocCounter + 1 WHERE DocTypeId=206");
    RawExec(raw(), "INSERT INTO docs (DocTypeId, MainType, DocCode, DocDate, StoreId, DocIntegrationResult, "
                   "DocCustomData) VALUES (206, 2, 'INV/1', 46000, 1, '', '')");
    const qint64 id = RawValue(raw(), "SELECT LAST_INSERT_ID()");
    RawExec(raw(), "INSERT INTO doc_inventory (DocId, StillActive, WorkStoreId) VALUES (" + num(id) + ", 0, 1)");
    RawExec(raw(), "INSERT INTO doc_inventory_before (DocId, ItemId, Qty) SELECT " + num(id) +
                       ", ItemId, SUM((UnitQty+BonusQty) * UnitFactor * dd.Effect) FROM doc_det AS dd JOIN docs AS d ON "
                       "d.DocId = dd.DocId WHERE dd.StoreId = 1 AND d.Deleted = 0 AND d.DocId < " +
                       num(id) + " GROUP BY ItemId");
    RawExec(raw(), "COMMIT");
    return id;
}

// The result of a count, written by hand.
void rawFinish(qint64 Count)
{
    const QByteArray id = num(Count);
    const QByteArray qty = "(dd.UnitQty + dd.BonusQty) * dd.UnitFactor";
    RawExec(raw(), "BEGIN");
    RawValue(raw(), "SELECT InventoryStage FROM doc_inventory WHERE DocId=" + id + " FOR UPDATE");
    RawExec(raw(), "INSERT INTO doc_inventory_actual (DocId, ItemId, Qty) SELECT " + id + ", dd.ItemId, SUM(" + qty +
                       ") FROM doc_det AS dd JOIN docs AS d ON d.DocId = dd.DocId WHERE d.Deleted = 0 AND d.OtherDocId = " +
                       id + " AND d.DocTypeId = 226 GROUP BY dd.ItemId");
    RawExec(raw(), "INSERT INTO doc_inventory_modified (DocId, ItemId, Qty) SELECT " + id +
                       ", t.ItemId, SUM(t.Q) FROM (SELECT dd.ItemId, SUM(" + qty +
                       " * dd.Effect) AS Q FROM doc_det AS dd JOIN docs AS d ON d.DocId = dd.DocId WHERE dd.StoreId = 1 "
                       "AND d.Deleted = 0 AND d.DocId < " +
                       id + " GROUP BY dd.ItemId UNION ALL SELECT ItemId, -Qty FROM doc_inventory_before WHERE DocId = " +
                       id + ") AS t GROUP BY t.ItemId HAVING SUM(t.Q) <> 0");
    RawExec(raw(), "INSERT INTO doc_inventory_during (DocId, ItemId, Qty) SELECT " + id + ", dd.ItemId, SUM(" + qty +
                       " * dd.Effect) FROM doc_det AS dd JOIN docs AS d ON d.DocId = dd.DocId WHERE dd.StoreId = 1 AND "
                       "d.Deleted = 0 AND d.DocId > " +
                       id + " AND NOT (d.OtherDocId = " + id +
                       " AND d.DocTypeId IN (226, 207, 208)) GROUP BY dd.ItemId HAVING SUM(" + qty + " * dd.Effect) <> 0");
    RawExec(raw(), "INSERT INTO doc_inventory_final (DocId, ItemId, Expected, `Variance`) SELECT " + id +
                       ", ItemId, SUM(E), SUM(E - A) FROM (SELECT ItemId, Qty AS E, 0 AS A FROM doc_inventory_before "
                       "WHERE DocId = " +
                       id + " UNION ALL SELECT ItemId, Qty, 0 FROM doc_inventory_modified WHERE DocId = " + id +
                       " UNION ALL SELECT ItemId, Qty, 0 FROM doc_inventory_during WHERE DocId = " + id +
                       " UNION ALL SELECT ItemId, 0, Qty FROM doc_inventory_actual WHERE DocId = " + id +
                       ") AS t GROUP BY ItemId");
    // The count's totals, each difference valued at the store's cost of the item (else the
    // purchase price of its first unit), and the count closed.
    const QByteArray cost = "COALESCE(NULLIF(ssi.PPrice, 0), u.PPrice, 0)";
    const QByteArray value = "ROUND(-f.`Variance` * " + cost + ", 4)";
    RawExec(raw(), "UPDATE doc_inventory AS di, (SELECT IFNULL(SUM(f.`Variance` < 0), 0) AS EC, IFNULL(SUM(IF(f.`Variance` "
                   "< 0, " + value + ", 0)), 0) AS EV, IFNULL(SUM(f.`Variance` > 0), 0) AS SC, IFNULL(SUM(IF(f.`Variance` > "
                   "0, -" + value + ", 0)), 0) AS SV, IFNULL(SUM(f.`Variance` <> 0), 0) AS DC, IFNULL(SUM(" + value +
                       "), 0) AS DV FROM doc_inventory_final AS f LEFT JOIN stor_store_items AS ssi ON ssi.ItemId = "
                       "f.ItemId AND ssi.StoreId = 1 LEFT JOIN stor_it_units AS u ON u.ItemId = f.ItemId AND u.UnitNo = 1 "
                       "WHERE f.DocId = " + id + ") AS t SET di.ExcessC = t.EC, di.ExcessV = t.EV, di.ShortageC = t.SC, "
                       "di.ShortageV = t.SV, di.DifferenceC = t.DC, di.DifferenceV = t.DV, di.StillActive = 0, "
                       "di.InventoryStage = 2 WHERE di.DocId = " + id);
    RawExec(raw(), "COMMIT");
}

// Three sheets of 20,000 lines for the count (every item on each, counted 1 to 3).
void sheetsOf(qint64 Count)
{
    for (int s = 1; s <= 3; ++s) {
        RawExec(raw(), "INSERT INTO docs (DocTypeId, MainType, DocCode, OtherDocId, StoreId, DocIntegrationResult, "
                       "DocCustomData) VALUES (226, 2, 'S', " +
                           num(Count) + ", 1, '', '')");
        const qint64 sheet = RawValue(raw(), "SELECT LAST_INSERT_ID()");
        RawExec(raw(), "INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, Effect) SELECT " +
                           num(sheet) + ", 1, seq, 1, 1, " + num(s) + ", 0 FROM seq_1_to_" + num(Items));
    }
}

// ---- the benchmarks ----------------------------------------------------------------------

std::unique_ptr<TInventoryModule> countModule()
{
    auto m = MakeModule<TInventoryModule>(qint16(DocTypeInventory), g_server.Engine());
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    m->UseStore(1);
    return m;
}

// The first save of a new count: header, row and snapshot.
void BM_CountFirstSave(benchmark::State &State)
{
    auto m = countModule();
    auto prepare = [&] {
        clearCounts();
        if (!m->Doc()->New())
            std::fprintf(stderr, "a new count was refused\n");
    };
    qint64 rawStatements = 0, ourStatements = 0;
    for (int warm = 0; warm < 2; ++warm) {
        prepare();
        rawStatements = g_server.StatementsOf([] { rawCount(); });
        bool saved = false;
        ourStatements = g_server.StatementsOf([&] { saved = m->Doc()->Save(); });
        if (!saved) {
            State.SkipWithError("the count was not saved");
            return;
        }
    }
    const QString rows = g_server.Engine()
                             ->GetValue(QStringLiteral("SELECT COUNT(*) FROM doc_inventory_before WHERE DocId=%1")
                                            .arg(m->Doc()->DocId()))
                             .toString();
    TPair p;
    p.Warm = false;
    p.Iterate(
        State, [] { rawCount(); },
        [&] {
            if (!m->Doc()->Save())
                std::fprintf(stderr, "a save failed\n");
        },
        prepare);
    State.counters["snapshot_rows"] = rows.toDouble();
    State.counters["raw_statements"] = double(rawStatements);
    State.counters["our_statements"] = double(ourStatements);
}

// Finishing a count with three sheets of 20,000 lines.
void BM_CountFinishThreeSheets(benchmark::State &State)
{
    auto m = countModule();
    qint64 rawId = 0;
    auto prepare = [&] {
        clearCounts();
        rawId = rawCount();
        sheetsOf(rawId);
        // Ours as the program makes it (the hand-written row leaves the store free).
        if (!m->Doc()->New() || !m->Doc()->Save())
            std::fprintf(stderr, "the count was not saved\n");
        sheetsOf(m->Doc()->DocId());
        // During the counts: a sale of 2,000 items; 500 older lines raised by one.
        RawExec(raw(), "INSERT INTO docs (DocTypeId, MainType, DocCode, StoreId, DocIntegrationResult, DocCustomData) "
                       "VALUES (204, 2, 'O', 1, '', '')");
        const qint64 sale = RawValue(raw(), "SELECT LAST_INSERT_ID()");
        RawExec(raw(), "INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, Effect) SELECT " +
                           num(sale) + ", 1, seq, 1, 1, 2, -1 FROM seq_1_to_2000");
        RawExec(raw(), "UPDATE doc_det SET UnitQty = UnitQty + 1 WHERE DocId = 1 AND ItemId <= 500");
        if (!m->Doc()->Load(m->Doc()->DocId()))
            std::fprintf(stderr, "the count was not loaded\n");
    };
    qint64 rawStatements = 0, ourStatements = 0;
    QString check, totals;
    for (int warm = 0; warm < 2; ++warm) {
        prepare();
        rawStatements = g_server.StatementsOf([&] { rawFinish(rawId); });
        bool done = false;
        ourStatements = g_server.StatementsOf([&] { done = m->Doc()->FinishInventory(); });
        if (!done) {
            State.SkipWithError("the count was not finished");
            return;
        }
        // Both forms agree on every item.
        check = g_server.Engine()
                    ->GetValue(QStringLiteral("SELECT COUNT(*) FROM doc_inventory_final AS a JOIN doc_inventory_final AS "
                                              "b ON b.ItemId = a.ItemId AND b.DocId = %1 WHERE a.DocId = %2 AND "
                                              "a.Expected = b.Expected AND a.`Variance` = b.`Variance`")
                                   .arg(m->Doc()->DocId())
                                   .arg(rawId))
                    .toString();
        // And on the totals at cost.
        totals = g_server.Engine()
                     ->GetValue(QStringLiteral("SELECT COUNT(*) FROM doc_inventory AS a JOIN doc_inventory AS b ON "
                                               "b.DocId = %1 WHERE a.DocId = %2 AND a.ExcessC = b.ExcessC AND a.ExcessV = "
                                               "b.ExcessV AND a.ShortageC = b.ShortageC AND a.ShortageV = b.ShortageV AND "
                                               "a.DifferenceV = b.DifferenceV AND a.DifferenceC > 0")
                                    .arg(QString::number(m->Doc()->DocId()), QString::number(rawId)))
                     .toString();
    }
    TPair p;
    p.Warm = false;
    p.Iterate(
        State, [&] { rawFinish(rawId); },
        [&] {
            if (!m->Doc()->FinishInventory())
                std::fprintf(stderr, "a finish failed\n");
        },
        prepare);
    State.counters["items_agreeing"] = check.toDouble();
    State.counters["totals_agreeing"] = totals.toDouble();
    State.counters["raw_statements"] = double(rawStatements);
    State.counters["our_statements"] = double(ourStatements);
}

BENCHMARK(BM_CountFirstSave)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountFinishThreeSheets)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
