// The item master windows on a catalogue of 20,000 items with 3 units and 2 barcodes each:
//  - the bulk price list loaded (every item with its sale unit), against the hand-written
//    filter table and select through MariaDB Connector/C;
//  - 1,000 changed rows of the list saved (each row in its own transaction, as the list
//    saves them), against the same transactions and updates written by hand;
//  - the items window's Next (the next item read and shown: units, barcodes, properties,
//    locations, reorder levels), against the hand-written next-id statement and one joined
//    read of the item with its units and barcodes.
// Both forms run on the same server and connection in the same run; medians are reported
// with the ratio of ours to the raw form, and the statements each form sends.

#include <QApplication>
#include <cstdio>

#include "BenchSupport.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/SimpleStringList.h"
#include "stores/ListStoreItems.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreItem.h"
#include "stores/forms/ItemsForm.h"

namespace {

using namespace bench;

constexpr int Items = 20000;
constexpr int ChangedRows = 1000;

TBenchServer g_server;
std::unique_ptr<TDocHelper> g_docHelper;
std::unique_ptr<TAppHelper> g_helper;
TSettingsList g_settings;

bool setup(TBenchServer &s)
{
    if (!s.RunStoreSchema())
        return false;
    MakeCatalogue(s, Items);
    WorkDbEngine = s.Engine();
    AppSettings = &g_settings;
    g_docHelper = std::make_unique<TDocHelper>(s.Engine());
    FDocHelper = g_docHelper.get();
    g_helper = std::make_unique<TAppHelper>();
    g_helper->SetDbEngine(s.Engine());
    g_helper->SetLang(loLatin);
    g_helper->WorkUser().UserId = 1;
    g_helper->WorkUser().UserBranch = 1;
    g_helper->WorkUser().Premission = 31;
    g_helper->GetSettings();
    // The document helper reads the settings the application helper keeps.
    AppSettings = &g_settings;
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    return true;
}

void teardown()
{
    CacheManager().Reset();
    g_helper.reset();
    FDocHelper = nullptr;
    g_docHelper.reset();
    AppSettings = nullptr;
    WorkDbEngine = nullptr;
}

const QByteArray FilterSql = "SELECT ItemId FROM stor_items ORDER BY ItemCatId, LENGTH(ItemCode), ItemCode";
const QByteArray ListSql =
    "SELECT si.ItemId, ItemCode, ItemNameA, ItemNameL, HEX(si.ItemGroups), si.ItemCatId, siu.UnitId, IFNULL(sip.Model, "
    "''), si.ProfitPercent, siu.Price1, siu.Price2, siu.Price3, siu.Price4, siu.Price5, siu.PPrice, siu.Cost, siu.Idx, "
    "siu.UnitFactor FROM stor_items AS si INNER JOIN stor_items_flter AS f ON si.ItemId=f.ItemId INNER JOIN "
    "stor_it_units AS siu ON (si.ItemId=siu.ItemId) AND (siu.UnitFlag & 1 = 1) LEFT JOIN stor_items_props AS sip ON "
    "si.ItemId=sip.ItemId";

void rawList()
{
    RawExec(g_server.Raw(), "DROP TEMPORARY TABLE IF EXISTS stor_items_flter");
    RawExec(g_server.Raw(), "CREATE TEMPORARY TABLE stor_items_flter (Index(ItemId)) " + FilterSql);
    RawRows(g_server.Raw(), ListSql);
}

void BM_BulkListLoad(benchmark::State &State)
{
    TListStoreItems list(loArabic);
    int rows = 0;
    auto ours = [&] { rows = list.LoadList(QString()); };
    const qint64 rawStatements = g_server.StatementsOf(rawList);
    const qint64 ourStatements = g_server.StatementsOf(ours);
    if (rows != Items) {
        State.SkipWithError("the list did not load every item");
        return;
    }
    TPair p;
    p.Iterate(State, rawList, ours);
    p.Report(State);
    State.counters["rows"] = rows;
    State.counters["raw_statements"] = double(rawStatements);
    State.counters["our_statements"] = double(ourStatements);
}

void BM_BulkListSave1000(benchmark::State &State)
{
    TListStoreItems list(loArabic);
    list.LoadList(QString());
    int round = 0;
    // Every round changes the first sale price of 1,000 rows spread over the list.
    auto change = [&] {
        ++round;
        for (int k = 0; k < ChangedRows; ++k)
            list.Items(k * (Items / ChangedRows))->SetPrices(0, Money::fromDouble(10 + round + k * 0.0001));
    };
    auto ours = [&] {
        if (!list.Save())
            std::fprintf(stderr, "the list was not saved\n");
    };
    auto raw = [&] {
        for (int k = 0; k < ChangedRows; ++k) {
            TListStoreItem *r = list.Items(k * (Items / ChangedRows));
            RawExec(g_server.Raw(), "BEGIN");
            RawExec(g_server.Raw(), "UPDATE stor_it_units SET Price1=" + QByteArray::number(10 + round + k * 0.0001, 'f', 4)
                                        + ", Price2=" + r->Prices(1).toString().toLatin1() + ", Price3="
                                        + r->Prices(2).toString().toLatin1() + ", Price4=" + r->Prices(3).toString().toLatin1()
                                        + ", Price5=" + r->Prices(4).toString().toLatin1()
                                        + ", PPrice=" + r->PPrice().toString().toLatin1()
                                        + " WHERE Idx=" + QByteArray::number(r->UnitDbId()));
            RawExec(g_server.Raw(), "COMMIT");
        }
    };
    change();
    const qint64 ourStatements = g_server.StatementsOf(ours);
    const qint64 rawStatements = g_server.StatementsOf(raw);
    TPair p;
    p.Iterate(State, raw, ours, change);
    p.Report(State);
    State.counters["rows"] = ChangedRows;
    State.counters["raw_statements"] = double(rawStatements);
    State.counters["our_statements"] = double(ourStatements);
}

void BM_ItemsWindowNext(benchmark::State &State)
{
    std::unique_ptr<TStore_FrmItemsNew> f(MakeForm<TStore_FrmItemsNew>());
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->SetPremissions(31);
    f->show();
    f->DoMove(0);
    quint32 rawId = 1;
    auto ours = [&] {
        f->DoMove(2);
        if (f->ItemObj()->ItemId() >= quint32(Items))
            f->DoMove(0);
    };
    auto raw = [&] {
        rawId = quint32(RawValue(g_server.Raw(), "SELECT ItemId FROM stor_items WHERE ItemId > " + QByteArray::number(rawId)
                                                     + " ORDER BY ItemId LIMIT 1"));
        if (rawId == 0 || rawId >= quint32(Items))
            rawId = 1;
        RawRows(g_server.Raw(),
                "SELECT i.ItemId, i.ItemCode, i.ItemNameA, i.ItemNameL, i.ItemCatId, i.Vat, i.Nature, i.ItemType, "
                "p.Model, u.UnitId, u.UnitFactor, u.UnitFlag, u.Price1, u.PPrice, u.Cost, b.Barcode FROM stor_items AS i "
                "LEFT JOIN stor_items_props AS p ON p.ItemId = i.ItemId JOIN stor_it_units AS u ON u.ItemId = i.ItemId "
                "LEFT JOIN stor_items_barcode AS b ON b.UnitIdx = u.Idx WHERE i.ItemId = "
                    + QByteArray::number(rawId) + " ORDER BY u.UnitNo");
    };
    const qint64 rawStatements = g_server.StatementsOf(raw);
    const qint64 ourStatements = g_server.StatementsOf(ours);
    TPair p;
    p.Iterate(State, raw, ours);
    p.Report(State);
    State.counters["raw_statements"] = double(rawStatements);
    State.counters["our_statements"] = double(ourStatements);
    f->close();
}

BENCHMARK(BM_BulkListLoad)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkListSave1000)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemsWindowNext)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

// The window needs a GUI application object; the rest is the shared benchmark main.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!g_server.Start() || !setup(g_server)) {
        std::fprintf(stderr, "the private database server could not be started or set up\n");
        teardown();
        g_server.Stop();
        return 1;
    }
    benchmark::AddCustomContext("load_before", LoadAverage().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    std::fprintf(stderr, "load average after: %s\n", qPrintable(LoadAverage()));
    benchmark::Shutdown();
    teardown();
    g_server.Stop();
    return 0;
}
