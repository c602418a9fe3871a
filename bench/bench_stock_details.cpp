// The start-up step that brings an older company's detail stock rows to what a rebuild
// makes (UpgradeStockDetails), against hand-written SQL on the same server and connection
// in the same run. A pharmacy of 20,000 medicines kept by expiry date in one store, 40
// documents in date order (three receipts of a batch for every issue, the batches of an item
// sharing one expiry date): 800,000 lines.
//  - One medicine in twenty has the rows an older version left (its layers grouped by expiry
//    date alone): the step finds those 1,000 and rebuilds them, against one hand-written
//    statement that finds them and a set-wise pass that writes their rows again.
//  - A company whose rows are all right, before the step's mark: the step's look alone,
//    against the same look written by hand.
//  - The next start (the mark read), against one hand-written read.
// The first figure reports whether both forms left the same rows ("agree" 1).

#include <cstdio>

#include "BenchSupport.h"
#include "StoreScripts.h"
#include "foundation/DbObject.h"
#include "stores/StockRebuilder.h"
#include "stores/StoreConsts.h"

namespace {

using namespace bench;

constexpr int Items = 20000;
constexpr int Docs = 40;
constexpr int FirstDay = 45000;
constexpr int Expire = 47000;

TBenchServer g_server;
std::unique_ptr<TDbObject> g_db;

MYSQL *raw()
{
    return g_server.Raw();
}

void rawExec(const QByteArray &Sql)
{
    RawExec(raw(), Sql);
}

// The rows of the items in r_items written again, the layers grouped by Group: each
// incoming line keeps what its group's outgoing total left of it; a group that gave out more
// than it took in keeps the rest on its last outgoing line (dates follow the documents
// here, so that line is the group's greatest outgoing DetId).
void rawRows(const char *Group, const char *Into)
{
    rawExec("SET SESSION max_heap_table_size = 2147483648");
    rawExec("DROP TEMPORARY TABLE IF EXISTS r_cum");
    rawExec(QByteArray("CREATE TEMPORARY TABLE r_cum ENGINE=MEMORY SELECT dd.DetId, dd.ItemId, dd.Expire, dd.BatchNo, "
                       "SIGN(dd.Effect) AS Dir, (dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS Q, "
                       "CAST(SUM(IF(dd.Effect > 0, (dd.UnitQty + dd.BonusQty) * dd.UnitFactor, 0)) OVER w AS "
                       "DECIMAL(30,3)) AS CumIn, "
                       "CAST(SUM(IF(dd.Effect > 0, (dd.UnitQty + dd.BonusQty) * dd.UnitFactor, 0)) OVER g AS "
                       "DECIMAL(30,3)) AS TotIn, "
                       "CAST(SUM(IF(dd.Effect < 0, (dd.UnitQty + dd.BonusQty) * dd.UnitFactor, 0)) OVER g AS "
                       "DECIMAL(30,3)) AS TotOut, "
                       "MAX(IF(dd.Effect < 0, dd.DetId, 0)) OVER g AS LastOut "
                       "FROM doc_det AS dd INNER JOIN r_items AS t ON t.ItemId = dd.ItemId INNER JOIN docs AS d ON "
                       "d.DocId = dd.DocId WHERE (dd.StoreId = 1) AND (dd.Effect <> 0) "
                       "WINDOW g AS (PARTITION BY ")
            + Group + "), w AS (PARTITION BY " + Group
            + " ORDER BY d.DocDate, dd.DocId, dd.DetId ROWS UNBOUNDED PRECEDING)");
    if (QByteArray(Into) == "stor_store_items_det")
        rawExec("DELETE s FROM stor_store_items_det AS s INNER JOIN r_items AS t ON t.ItemId = s.ItemId WHERE "
                "s.StoreId = 1");
    rawExec(QByteArray("INSERT INTO ") + Into
            + " (StoreMethod, StoreId, ItemId, DetId, Qty, Expire, BatchNo) "
              "SELECT 4, 1, ItemId, DetId, CumIn - GREATEST(CumIn - Q, TotOut), Expire, BatchNo FROM r_cum "
              "WHERE (Dir > 0) AND (Q > 0) AND (CumIn > TotOut) "
              "UNION ALL SELECT 4, 1, ItemId, DetId, TotIn - TotOut, Expire, BatchNo FROM r_cum "
              "WHERE (DetId = LastOut) AND (TotOut > TotIn)");
    rawExec("DROP TEMPORARY TABLE r_cum");
}

// The medicines whose rows differ from their lines, batch by batch, as a hand would look.
const char *const RawLook =
    "SELECT DISTINCT ItemId FROM (SELECT ItemId FROM (SELECT dd.ItemId, dd.Expire, dd.BatchNo, "
    "SUM(SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor) AS Q FROM doc_det AS dd WHERE (dd.StoreId = 1) "
    "AND (dd.Effect <> 0) GROUP BY dd.ItemId, dd.Expire, dd.BatchNo UNION ALL SELECT r.ItemId, r.Expire, r.BatchNo, "
    "-SUM(r.Qty) FROM stor_store_items_det AS r WHERE r.StoreId = 1 GROUP BY r.ItemId, r.Expire, r.BatchNo) AS g "
    "GROUP BY ItemId, Expire, BatchNo HAVING SUM(Q) <> 0) AS d";

void rawFix()
{
    rawExec("DROP TEMPORARY TABLE IF EXISTS r_items");
    rawExec(QByteArray("CREATE TEMPORARY TABLE r_items (PRIMARY KEY (ItemId)) ENGINE=MEMORY ") + RawLook);
    rawRows("dd.ItemId, dd.Expire, dd.BatchNo", "stor_store_items_det");
}

void rawLookOnly()
{
    rawExec("DROP TEMPORARY TABLE IF EXISTS r_items");
    rawExec(QByteArray("CREATE TEMPORARY TABLE r_items (PRIMARY KEY (ItemId)) ENGINE=MEMORY ") + RawLook);
}

// The older version's rows of every twentieth medicine, and no mark.
void older()
{
    rawExec("DELETE s FROM stor_store_items_det AS s INNER JOIN old_rows AS o ON o.ItemId = s.ItemId");
    rawExec("INSERT INTO stor_store_items_det SELECT * FROM old_rows");
    rawExec("DELETE FROM admn_settings WHERE SettingName = 'StockDetailsByBatch'");
}

qint64 fingerprint()
{
    return RawValue(raw(), "SELECT SUM(CRC32(CONCAT_WS(':', StoreMethod, StoreId, ItemId, DetId, Qty, Expire, BatchNo))) "
                           "FROM stor_store_items_det");
}

bool setup(TBenchServer &s)
{
    if (!s.RunStoreSchema())
        return false;
    s.Exec(QStringLiteral("INSERT INTO stor_items (ItemId, ItemCode, ItemNameA, ItemNameL, StoreMethod, Nature) SELECT seq, "
                          "seq, CONCAT('دواء ', seq), CONCAT('Medicine ', seq), 4, 13 FROM seq_1_to_%1")
               .arg(Items));
    s.Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag) SELECT seq, 1, 1, 1, "
                          "7 FROM seq_1_to_%1")
               .arg(Items));
    // Every fourth document an issue; the receipts bring batches B0, B1 and B2 in turn, the
    // issues take from the batch received before.
    s.Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocDate, StoreId, DocEffect, DocIntegrationResult, "
                          "DocCustomData) SELECT seq, IF(seq % 4 = 0, 204, 201), 2, %1 + seq, 1, IF(seq % 4 = 0, -1, 1), "
                          "'', '' FROM seq_1_to_%2")
               .arg(FirstDay)
               .arg(Docs));
    s.Exec(QStringLiteral("SET SESSION max_heap_table_size = 2147483648"));
    s.Exec(QStringLiteral("CREATE TEMPORARY TABLE g (DocId INT, ItemId INT, Effect INT) ENGINE=MEMORY SELECT d.DocId, "
                          "i.ItemId, d.DocEffect AS Effect FROM docs AS d, stor_items AS i"));
    s.Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, UnitPrice, Effect, "
                          "IsDirty, Expire, BatchNo) SELECT DocId, 1, ItemId, 1, 1, IF(Effect > 0, 3, 2), "
                          "5 + (DocId * 7 + ItemId) % 11, Effect, 0, %1, CONCAT('B', (DocId - 1) % 3) FROM g "
                          "ORDER BY DocId, ItemId")
               .arg(Expire));
    s.Exec(QStringLiteral("DROP TEMPORARY TABLE g"));
    s.Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Stock) SELECT 1, ItemId, SUM(Effect * UnitQty) "
                          "FROM doc_det GROUP BY ItemId"));
    // The rows this version writes, for every medicine; the older version's of every
    // twentieth kept aside.
    rawExec("DROP TEMPORARY TABLE IF EXISTS r_items");
    rawExec("CREATE TEMPORARY TABLE r_items (PRIMARY KEY (ItemId)) ENGINE=MEMORY SELECT ItemId FROM stor_items");
    rawRows("dd.ItemId, dd.Expire, dd.BatchNo", "stor_store_items_det");
    rawExec("CREATE TABLE old_rows LIKE stor_store_items_det");
    rawExec("DROP TEMPORARY TABLE IF EXISTS r_items");
    rawExec("CREATE TEMPORARY TABLE r_items (PRIMARY KEY (ItemId)) ENGINE=MEMORY SELECT ItemId FROM stor_items WHERE "
            "ItemId % 20 = 0");
    rawRows("dd.ItemId, dd.Expire", "old_rows");
    g_db = std::make_unique<TDbObject>(s.Engine());
    ReadStoreScriptsFromSources();
    return true;
}

void teardown()
{
    FStoreSqlReader = nullptr;
    g_db.reset();
}

int g_rebuilt = 0;

void ours()
{
    g_rebuilt = UpgradeStockDetails(*g_db);
}

// Each form from the older rows: the state is put back, untimed, before each.
void BM_StartRebuildsTheOlderRows(benchmark::State &State)
{
    const qint64 right = fingerprint();
    older();
    rawFix();
    const bool rawRight = fingerprint() == right;
    older();
    ours();
    State.counters["agree"] = rawRight && fingerprint() == right ? 1 : 0;
    State.counters["rebuilt"] = g_rebuilt;
    TPair p;
    for (auto _ : State) {
        older();
        p.Raw.push_back(TimeIt(rawFix));
        older();
        const double o = TimeIt(ours);
        p.Ours.push_back(o);
        State.SetIterationTime(o);
    }
    p.Report(State);
    State.counters["items"] = Items;
    State.counters["lines"] = double(Items) * Docs;
}

void BM_StartFindsNothingToDo(benchmark::State &State)
{
    TPair p;
    p.Warm = false;
    p.Iterate(State, rawLookOnly, ours,
              [] { rawExec("DELETE FROM admn_settings WHERE SettingName = 'StockDetailsByBatch'"); });
    State.counters["rebuilt"] = g_rebuilt;
}

void BM_NextStartReadsItsMark(benchmark::State &State)
{
    ours();
    TPair p;
    p.Iterate(State, [] { RawValue(raw(), "SELECT COUNT(*) FROM admn_settings WHERE SettingName = 'StockDetailsByBatch'"); },
              ours);
}

BENCHMARK(BM_StartRebuildsTheOlderRows)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartFindsNothingToDo)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextStartReadsItsMark)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
