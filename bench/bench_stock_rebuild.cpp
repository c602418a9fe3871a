// The stock rebuilder against one hand-written set-wise SQL pass over the same lines, on the
// same server and connection in the same run: 1,000,000 lines of 1,000 items in one store
// (1,000 documents in date order, two receipts for every issue), costed
//  - by moving average: the whole store rebuilt (RebuildStoreStock: every item marked at its
//    first line, then one transaction an item) against one pass that orders every line of
//    the store by item and date, works out stock and average in one ordered UPDATE and
//    writes the lines' costs and the stock rows;
//  - by FIFO: the same, the pass working out each issue's cost from the receipts' stream
//    of units with window sums;
//  - by moving average from a dirty line in the middle of every item's history (its 500th
//    document), against the same whole pass.
// Each figure reports whether both forms left the same costs and stock ("agree" 1).

#include <QStringList>
#include <cmath>
#include <cstdio>

#include "BenchSupport.h"
#include "StoreScripts.h"
#include "foundation/DbObject.h"
#include "stores/StockRebuilder.h"
#include "stores/StoreConsts.h"

namespace {

using namespace bench;

constexpr int Items = 1000;
constexpr int Docs = 1000;
constexpr int FirstDay = 45000;

TBenchServer g_server;
std::unique_ptr<TDbObject> g_db;

MYSQL *raw()
{
    return g_server.Raw();
}

void rawExec(const char *Sql)
{
    RawExec(raw(), QByteArray(Sql));
}

// An incoming line's cost per base unit, as the costing works it out.
const char *const InCost =
    "IF(dd.Effect < 0, 0, CAST(dd.UnitPrice * dd.UnitQty - dd.Discount - dd.ItemCuts + dd.ItemAdds - dd.TruncDiscount "
    "AS DOUBLE) / CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE))";

// The store's lines in item and date order.
void rawLines()
{
    rawExec("SET SESSION max_heap_table_size = 2147483648");
    rawExec("DROP TEMPORARY TABLE IF EXISTS r_cost");
    rawExec("CREATE TEMPORARY TABLE r_cost (Seq INT UNSIGNED NOT NULL AUTO_INCREMENT, DetId INT UNSIGNED NOT NULL, "
            "ItemId INT UNSIGNED NOT NULL, Dir TINYINT NOT NULL, Q DECIMAL(19,3) NOT NULL, C DOUBLE NOT NULL, "
            "PS DECIMAL(19,3) NOT NULL DEFAULT 0, PA DOUBLE NOT NULL DEFAULT 0, S DECIMAL(19,3) NOT NULL DEFAULT 0, "
            "InQ DECIMAL(19,3) NOT NULL DEFAULT 0, A DOUBLE NOT NULL DEFAULT 0, LC DOUBLE NOT NULL DEFAULT 0, "
            "X TINYINT NOT NULL DEFAULT 0, PRIMARY KEY USING BTREE (Seq)) ENGINE=MEMORY");
    RawExec(raw(), QByteArray("INSERT INTO r_cost (DetId, ItemId, Dir, Q, C) SELECT dd.DetId, dd.ItemId, SIGN(dd.Effect), "
                              "(dd.UnitQty + dd.BonusQty) * dd.UnitFactor, ")
                       + InCost
                       + " FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId = dd.DocId WHERE (dd.StoreId = 1) AND "
                         "(dd.Effect <> 0) ORDER BY dd.ItemId, d.DocDate, dd.DocId, dd.DetId");
    // Stock, what came in and the moving average, row after row.
    rawExec("SET @k := 0, @s := CAST(0 AS DECIMAL(19,3)), @i := CAST(0 AS DECIMAL(19,3)), @a := CAST(0 AS DOUBLE)");
    rawExec("UPDATE r_cost SET PS = IF(ItemId = @k, @s, 0), PA = IF(ItemId = @k, @a, 0), "
            "InQ = IF(ItemId = @k, @i, 0) + IF(Dir > 0, Q, 0), S = PS + Dir * Q, "
            "A = IF(Dir > 0, IF(PS <= 0, C, (CAST(PS AS DOUBLE) * PA + CAST(Q AS DOUBLE) * C) / CAST(PS + Q AS DOUBLE)), "
            "PA), LC = IF(Dir > 0, C, PA), "
            "X = ((@k := ItemId) IS NULL) + ((@s := S) IS NULL) + ((@i := InQ) IS NULL) + ((@a := A) IS NULL) "
            "ORDER BY Seq");
}

// The lines' costs and the stock rows from r_cost (PPrice from P, a table of ItemId, Cost).
void rawWrite(const char *PriceTable)
{
    // (The lines' dirty marks are left alone: they tell the rebuilder where to start.)
    rawExec("UPDATE r_cost AS t STRAIGHT_JOIN doc_det AS dd ON dd.DetId = t.DetId SET dd.UnitCost = t.LC * dd.UnitFactor");
    rawExec("DROP TEMPORARY TABLE IF EXISTS r_last");
    rawExec("CREATE TEMPORARY TABLE r_last (PRIMARY KEY (ItemId)) ENGINE=MEMORY SELECT ItemId, MAX(Seq) AS Seq FROM r_cost "
            "GROUP BY ItemId");
    RawExec(raw(), QByteArray("UPDATE stor_store_items AS s INNER JOIN r_last AS l ON l.ItemId = s.ItemId INNER JOIN "
                              "r_cost AS t ON t.Seq = l.Seq LEFT JOIN ")
                       + PriceTable
                       + " AS p ON p.ItemId = s.ItemId SET s.Stock = t.S, s.Qty = t.InQ, s.PPrice = IFNULL(p.Cost, t.A) "
                         "WHERE s.StoreId = 1");
}

void rawAverage()
{
    rawLines();
    rawExec("DROP TEMPORARY TABLE IF EXISTS r_price");
    rawExec("CREATE TEMPORARY TABLE r_price (ItemId INT UNSIGNED NOT NULL PRIMARY KEY, Cost DOUBLE) ENGINE=MEMORY");
    rawWrite("r_price");
}

// FIFO: each issue consumes the receipts' stream of units from the item's outgoing total
// before it to the total after it (the stock never goes below zero here).
void rawFifo()
{
    rawLines();
    rawExec("DROP TEMPORARY TABLE IF EXISTS r_cum");
    rawExec("CREATE TEMPORARY TABLE r_cum ENGINE=MEMORY SELECT Seq, ItemId, Dir, Q, C, "
            "CAST(SUM(IF(Dir > 0, Q, 0)) OVER w AS DECIMAL(30,3)) AS CumIn, "
            "CAST(SUM(IF(Dir > 0, Q * C, 0)) OVER w AS DOUBLE) AS CumVal, "
            "CAST(SUM(IF(Dir < 0, Q, 0)) OVER w AS DECIMAL(30,3)) AS CumOut "
            "FROM r_cost WINDOW w AS (PARTITION BY ItemId ORDER BY Seq ROWS UNBOUNDED PRECEDING)");
    rawExec("DROP TEMPORARY TABLE IF EXISTS r_ins");
    rawExec("CREATE TEMPORARY TABLE r_ins (ItemId INT UNSIGNED NOT NULL, InLo DECIMAL(30,3) NOT NULL, InHi DECIMAL(30,3) "
            "NOT NULL, ValLo DOUBLE NOT NULL, C DOUBLE NOT NULL, KEY USING BTREE (ItemId, InHi)) ENGINE=MEMORY");
    rawExec("INSERT INTO r_ins SELECT ItemId, CumIn - Q, CumIn, CumVal - Q * C, C FROM r_cum WHERE Dir > 0");
    rawExec("DROP TEMPORARY TABLE IF EXISTS r_outs");
    rawExec("CREATE TEMPORARY TABLE r_outs (Seq INT UNSIGNED NOT NULL PRIMARY KEY, ItemId INT UNSIGNED NOT NULL, Q "
            "DECIMAL(19,3) NOT NULL, Lo DECIMAL(30,3) NOT NULL, Hi DECIMAL(30,3) NOT NULL, FLo DOUBLE NOT NULL DEFAULT "
            "0, FHi DOUBLE NOT NULL DEFAULT 0) ENGINE=MEMORY");
    rawExec("INSERT INTO r_outs (Seq, ItemId, Q, Lo, Hi) SELECT Seq, ItemId, Q, CumOut - Q, CumOut FROM r_cum WHERE "
            "Dir < 0");
    rawExec("UPDATE r_outs AS o SET o.FLo = IF(o.Lo <= 0, 0, (SELECT i.ValLo + CAST(o.Lo - i.InLo AS DOUBLE) * i.C FROM "
            "r_ins AS i WHERE (i.ItemId = o.ItemId) AND (i.InHi >= o.Lo) ORDER BY i.InHi LIMIT 1))");
    rawExec("UPDATE r_outs AS o SET o.FHi = IF(o.Hi <= 0, 0, (SELECT i.ValLo + CAST(o.Hi - i.InLo AS DOUBLE) * i.C FROM "
            "r_ins AS i WHERE (i.ItemId = o.ItemId) AND (i.InHi >= o.Hi) ORDER BY i.InHi LIMIT 1))");
    rawExec("UPDATE r_cost AS t INNER JOIN r_outs AS o ON o.Seq = t.Seq SET t.LC = (o.FHi - o.FLo) / CAST(o.Q AS DOUBLE)");
    // The value of what is left per unit.
    rawExec("DROP TEMPORARY TABLE IF EXISTS r_price");
    rawExec("CREATE TEMPORARY TABLE r_price (PRIMARY KEY (ItemId)) ENGINE=MEMORY SELECT i.ItemId, "
            "SUM(CAST(i.InHi - GREATEST(i.InLo, g.CumOut) AS DOUBLE) * i.C) / CAST(SUM(i.InHi - GREATEST(i.InLo, "
            "g.CumOut)) AS DOUBLE) AS Cost FROM r_ins AS i INNER JOIN (SELECT ItemId, MAX(CumOut) AS CumOut FROM r_cum "
            "GROUP BY ItemId) AS g ON g.ItemId = i.ItemId WHERE i.InHi > g.CumOut GROUP BY i.ItemId");
    rawWrite("r_price");
}

// What both forms must leave alike: the lines' costs and the stock rows.
QString fingerprint()
{
    return QString::fromLatin1(
        QByteArray::number(RawValue(raw(), "SELECT ROUND(SUM(UnitCost * (DetId % 97)) * 1000) FROM doc_det WHERE "
                                           "StoreId = 1"))
        + '/'
        + QByteArray::number(RawValue(raw(), "SELECT ROUND(SUM(Stock * 1000 + PPrice * 1000 * (ItemId % 89))) FROM "
                                             "stor_store_items WHERE StoreId = 1")));
}

bool setup(TBenchServer &s)
{
    if (!s.RunStoreSchema())
        return false;
    s.Exec(QStringLiteral("INSERT INTO stor_items (ItemId, ItemCode, ItemNameA, ItemNameL, StoreMethod) SELECT seq, seq, "
                          "CONCAT('صنف ', seq), CONCAT('Item ', seq), 1 FROM seq_1_to_%1")
               .arg(Items));
    s.Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag) SELECT seq, 1, 1, 1, "
                          "7 FROM seq_1_to_%1")
               .arg(Items));
    // Documents in date order: two receipts for every issue.
    s.Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocDate, StoreId, DocEffect, DocIntegrationResult, "
                          "DocCustomData) SELECT seq, IF(seq % 3 = 0, 204, 201), 2, %1 + seq, 1, IF(seq % 3 = 0, -1, 1), "
                          "'', '' FROM seq_1_to_%2")
               .arg(FirstDay)
               .arg(Docs));
    s.Exec(QStringLiteral("SET SESSION max_heap_table_size = 2147483648"));
    s.Exec(QStringLiteral("CREATE TEMPORARY TABLE g (DocId INT, ItemId INT, Effect INT) ENGINE=MEMORY SELECT d.DocId, "
                          "i.ItemId, d.DocEffect AS Effect FROM docs AS d, stor_items AS i"));
    s.Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, UnitPrice, Effect, "
                          "IsDirty) SELECT DocId, 1, ItemId, 1, 1, IF(Effect > 0, 3, 2), 5 + (DocId * 7 + ItemId) % 11, "
                          "Effect, 0 FROM g ORDER BY DocId, ItemId"));
    s.Exec(QStringLiteral("DROP TEMPORARY TABLE g"));
    s.Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId) SELECT 1, seq FROM seq_1_to_%1").arg(Items));
    g_db = std::make_unique<TDbObject>(s.Engine());
    ReadStoreScriptsFromSources();
    return true;
}

void teardown()
{
    FStoreSqlReader = nullptr;
    g_db.reset();
}

void method(int M)
{
    RawExec(raw(), QStringLiteral("UPDATE stor_items SET StoreMethod = %1").arg(M).toUtf8());
}

void ours()
{
    RebuildStoreStock(*g_db, 1, 0, 0);
}

void rebuildBench(benchmark::State &State, int Method, const std::function<void()> &RawFn)
{
    method(Method);
    // Both forms once, untimed: the costs written, and compared.
    RawFn();
    const QString byRaw = fingerprint();
    ours();
    const QString byOurs = fingerprint();
    State.counters["agree"] = byRaw == byOurs ? 1 : 0;
    if (byRaw != byOurs)
        std::fprintf(stderr, "method %d: raw %s, ours %s\n", Method, qPrintable(byRaw), qPrintable(byOurs));
    TPair p;
    p.Warm = false;
    p.Iterate(State, RawFn, ours);
    State.counters["lines"] = double(Items) * Docs;
}

void BM_RebuildStoreAverage(benchmark::State &State)
{
    rebuildBench(State, iwAvg, rawAverage);
}

void BM_RebuildStoreFifo(benchmark::State &State)
{
    rebuildBench(State, iwFifo, rawFifo);
}

// Every item dirty from its 500th document on: the rebuild starts there.
void BM_RebuildFromTheMiddle(benchmark::State &State)
{
    method(iwAvg);
    const int keep = DefMaxItems;
    DefMaxItems = Items;
    auto mark = [] {
        RawExec(raw(), QStringLiteral("UPDATE doc_det SET IsDirty = 1 WHERE DocId = %1").arg(Docs / 2).toUtf8());
    };
    auto fromMiddle = [] { RebuildDirtyStoreStock(*g_db, 1); };
    rawAverage();
    const QString byRaw = fingerprint();
    mark();
    fromMiddle();
    State.counters["agree"] = byRaw == fingerprint() ? 1 : 0;
    TPair p;
    p.Warm = false;
    p.Iterate(State, rawAverage, fromMiddle, mark);
    DefMaxItems = keep;
}

BENCHMARK(BM_RebuildStoreAverage)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildStoreFifo)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildFromTheMiddle)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
