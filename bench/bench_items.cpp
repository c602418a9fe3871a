// A scanned barcode on a catalogue of 20,000 items with 3 units and 2 barcodes each:
//  - to a line of a store issue that shows the item, the barcode's unit, its price and the
//    stock (the line grid's road), against one hand-written joined statement through
//    MariaDB Connector/C that reads the same (item, unit, price, stock);
//  - to a loaded item object (the item window's road: the item with its units, barcodes,
//    properties, locations and reorder levels), against the same statement.
// Both forms run on the same server and connection in the same run; the statements each
// sends per scan are reported (every statement here is one round trip).

#include <cstdio>

#include "BenchSupport.h"
#include "StoreDocsEnv.h"
#include "NewDocument.h"
#include "ItemObjectLoad.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/SimpleStringList.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreModule.h"

namespace {

using namespace bench;

constexpr int Items = 20000;

TBenchServer g_server;
TStoreDocsEnv g_env;

bool setup(TBenchServer &s)
{
    if (!s.RunStoreSchema())
        return false;
    s.Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                          "StoreEffect, DocNoFormat, GridOptions) VALUES (204, '204', 'إذن صرف', 'Issue', 2, -1, "
                          "'{S}/#####', 393222)"));
    MakeCatalogue(s, Items);
    s.Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice) SELECT 1, seq, 500, "
                          "480, 1 FROM seq_1_to_%1")
               .arg(QString::number(Items)));
    g_env.Start(s);
    return true;
}

void teardown()
{
    g_env.Stop();
}

// The code scanned in iteration n: items spread over the catalogue, every other one the
// barcode of the second unit.
QByteArray scannedCode(unsigned &Seed)
{
    Seed = Seed * 1103515245u + 12345u;
    const quint32 item = 1 + (Seed >> 8) % Items;
    return CatalogueBarcode(item, (Seed >> 4) % 2 ? 2 : 1);
}

void BM_ScanToLine(benchmark::State &State)
{
    auto m = MakeModule<TStoreModule>(qint16(204), g_server.Engine());
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    m->UseStore(1);
    if (!m->Doc() || !m->Doc()->TypeData()->IsReady()) {
        State.SkipWithError("the issue type was not loaded");
        return;
    }
    TStoreDoc *doc = m->Doc();
    doc->New();
    unsigned seed = 7;
    QByteArray code = scannedCode(seed);
    int shown = 0;
    auto ours = [&] {
        TStoreDetItem *l = doc->Items()->Add(QString::fromLatin1(code));
        if (!l) {
            std::fprintf(stderr, "no line for %s\n", code.constData());
            return;
        }
        // What the line shows.
        shown += int(l->UnitId() + l->UnitFactor() + l->UnitPrice() + l->WorkUnit()->ItemStock().toDouble()
                     + l->GetItemName().size());
    };
    auto rawFn = [&] { RawRows(g_server.Raw(), CatalogueScanSql(code)); };
    const qint64 rawStatements = g_server.StatementsOf(rawFn);
    ours();
    const qint64 ourStatements = g_server.StatementsOf(ours);
    int lines = 0;
    TPair p;
    p.Iterate(State, rawFn, ours, [&] {
        // A new code each round; a new document every 20 lines, as a cashier's sales.
        code = scannedCode(seed);
        if (++lines % 20 == 0)
            bench::NewUnsaved(*doc);
    });
    benchmark::DoNotOptimize(shown);
    State.counters["raw_statements"] = double(rawStatements);
    State.counters["our_statements"] = double(ourStatements);
}

void BM_ScanToLoadedItem(benchmark::State &State)
{
    TItemObjectLoader item(g_server.Engine());
    unsigned seed = 11;
    QByteArray code = scannedCode(seed);
    quint32 loaded = 0;
    auto ours = [&] {
        loaded = item.Load(code);
        if (loaded == 0)
            std::exit(1);
    };
    auto rawFn = [&] { RawRows(g_server.Raw(), CatalogueScanSql(code)); };
    const qint64 ourStatements = g_server.StatementsOf(ours);
    TPair p;
    p.Iterate(State, rawFn, ours, [&] { code = scannedCode(seed); });
    benchmark::DoNotOptimize(loaded);
    State.counters["raw_statements"] = 1;
    State.counters["our_statements"] = double(ourStatements);
}

BENCHMARK(BM_ScanToLine)->Iterations(601)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanToLoadedItem)->Iterations(401)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
