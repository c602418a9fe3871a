// A pharmacy's opening stock read from its file: 919 rows (454 of them medicines with their
// batch and expiry date, the rest plain items) turned into the lines of a new opening stock
// document by the line importer, as the Stocktake button of the opening stock window runs it
// (the import window's rows handed to the importer one by one), against the hand-written
// form on the same server and connection in the same run: for each row the one joined read
// of the item by its code (its first unit with its prices and factor, and its stock in the
// store) and the line kept in memory with its batch and expiry.
//
// The catalogue: 20,000 items with 3 units and 2 barcodes each (bench/BenchSupport); the
// first 454 are medicines kept by expiry date.

#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "StoreDocsEnv.h"
#include "appcore/StartUp.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/ScopedHook.h"
#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocImport.h"
#include "stores/docs/StoreModule.h"

namespace {

using namespace bench;

constexpr int Rows = 919;
constexpr int Medicines = 454;
constexpr int FirstExpiry = 47000;

TBenchServer g_server;
TStoreDocsEnv g_env;

MYSQL *raw()
{
    return g_server.Raw();
}

// One row of the file: code, quantity, price, batch, expiry day (-1: none).
struct TRow
{
    QString Code;
    float Qty;
    double Price;
    QString Batch;
    int Expire;
};

std::vector<TRow> fileRows()
{
    std::vector<TRow> rows;
    for (int i = 1; i <= Rows; ++i) {
        const bool medicine = i <= Medicines;
        rows.push_back({QString::number(i), float(1 + i % 7), 2.0 + (i % 5) * 0.25,
                        medicine ? QStringLiteral("B%1").arg(i) : QString(), medicine ? FirstExpiry + i : -1});
    }
    return rows;
}

bool setup(TBenchServer &s)
{
    if (!s.RunStoreSchema())
        return false;
    s.Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                          "StoreEffect, DocNoFormat, GridOptions) VALUES (202, '202', 'بضاعة أول المدة', "
                          "'Opening stock', 2, 1, '#####', 393222)"));
    MakeCatalogue(s, 20000);
    s.Exec(QStringLiteral("UPDATE stor_items SET Nature=13, ItemType=4, StoreMethod=4 WHERE ItemId <= %1").arg(Medicines));
    FAppUsePharma = true;
    g_env.Start(s);
    return true;
}

void teardown()
{
    g_env.Stop();
    FAppUsePharma = false;
}

// The hand-written import: per row the item read by its code in one joined statement, and
// the line kept with what the row gives.
struct TRawLine
{
    QByteArray Item;
    double Qty, Price;
    QString Batch;
    int Expire;
};

void rawImport(const std::vector<TRow> &Rows, std::vector<TRawLine> &Lines)
{
    const auto &a = mysqlclient::api();
    Lines.clear();
    for (const TRow &r : Rows) {
        const QByteArray sql = "SELECT i.ItemId, i.ItemCode, i.ItemNameA, i.ItemNameL, i.Vat, i.Nature, i.ItemType, "
                               "u.UnitId, u.UnitFactor, u.Price1, u.PPrice, s.Stock FROM stor_items AS i JOIN "
                               "stor_it_units AS u ON (u.ItemId = i.ItemId) AND (u.UnitNo = 1) LEFT JOIN "
                               "stor_store_items AS s ON (s.StoreId = 1) AND (s.ItemId = i.ItemId) WHERE i.ItemCode = '"
                               + r.Code.toUtf8() + "'";
        if (a.real_query(raw(), sql.constData(), (unsigned long)sql.size()) != 0) {
            std::fprintf(stderr, "raw read failed: %s\n", a.error(raw()));
            std::exit(1);
        }
        MYSQL_RES *res = a.store_result(raw());
        if (MYSQL_ROW row = res ? a.fetch_row(res) : nullptr)
            Lines.push_back({QByteArray(row[0]), double(r.Qty), r.Price, r.Batch, r.Expire});
        if (res)
            a.free_result(res);
    }
}

void BM_OpeningImport919(benchmark::State &State)
{
    const std::vector<TRow> rows = fileRows();
    auto m = MakeModule<TStoreModule>(qint16(202), g_server.Engine());
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    m->UseStore(1);
    if (!m->Doc() || !m->Doc()->TypeData()->IsReady()) {
        State.SkipWithError("no opening stock document");
        return;
    }
    // The import window: every row of the file handed to the importer.
    ScopedHook<TItemsImportDlgFunc> window;
    window.Install(StoreHooks::DoItemsImportDlg2, [&rows](bool, const TImportRowCallback &Callback) {
        TImportFieldsData data;
        for (const TRow &r : rows) {
            data.Code = r.Code;
            data.Qty = r.Qty;
            data.Price = r.Price;
            data.BatchNo = r.Batch;
            data.Expire = r.Expire;
            bool taken = false;
            Callback(data, taken);
        }
        return 0;
    });
    std::vector<TRawLine> rawLines;
    bool imported = true;
    auto ours = [&] { imported = m->ImportDocItems() && imported; };
    auto fresh = [&] { m->Doc()->New(); };
    fresh();
    ours();
    TStoreDocDetails *lines = m->Doc()->Items();
    int kept = 0;
    for (int i = 0; i < lines->Count(); ++i)
        kept += !lines->Items(i)->BatchNo().isEmpty() && lines->Items(i)->ExpireDate() > 0;
    rawImport(rows, rawLines);
    std::fprintf(stderr, "lines: raw %d; ours %d, %d with their batch and expiry\n", int(rawLines.size()),
                 lines->Count(), kept);
    if (!imported || lines->Count() != Rows || int(rawLines.size()) != Rows || kept != Medicines) {
        State.SkipWithError("the two forms did not make the same lines");
        return;
    }
    TPair p;
    p.Server = &g_server;
    p.Iterate(State, [&] { rawImport(rows, rawLines); }, ours, fresh);
    State.counters["rows"] = Rows;
}

BENCHMARK(BM_OpeningImport919)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
