// A scanned barcode to a loaded item on a 20,000-item catalogue: the item object (code
// lookup, then the item with its units, barcodes, properties, locations and reorder
// levels) against one hand-written joined statement through MariaDB Connector/C on the
// same connection, which fetches the item row and its units for the code.
//
// Each iteration looks up the same code both ways, the order alternating, and reports the
// medians of both and their ratio. The program starts its own throw-away server as the
// tests do (tests/dbfixture) and stops it at the end.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/db/MySqlClient.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreItem.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Server
{
    QString dir;
    int port = 0;
    std::unique_ptr<TEngineMySql> engine;
    MYSQL *raw = nullptr;
};

Server *g_server = nullptr;
TSettingsList g_settings;

bool run(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(DUKANOR_SOURCE_DIR "/tests/dbfixture"), args);
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString clientOption(const QString &Key, const QString &Default)
{
    QFile f(g_server->dir + QStringLiteral("/client.cnf"));
    if (!f.open(QIODevice::ReadOnly))
        return Default;
    bool inClient = false;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inClient = line == QLatin1String("[client]");
        else if (inClient && line.startsWith(Key + QLatin1Char('=')))
            return line.mid(Key.size() + 1);
    }
    return Default;
}

bool runSqlFile(const char *rel)
{
    QFile f(QStringLiteral(DUKANOR_SOURCE_DIR "/") + QLatin1String(rel));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    RemoveRemarks(lines);
    return g_server->engine->ExecuteQuery(lines.join(QLatin1Char('\n'))) >= 0;
}

bool startServer()
{
    static QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/dukanor-bench-XXXXXX"));
    g_server = new Server;
    g_server->dir = tmp.path() + QStringLiteral("/db");
    if (!run({QStringLiteral("start"), g_server->dir}))
        return false;
    QFile f(g_server->dir + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    g_server->port = QString::fromLatin1(f.readAll()).trimmed().toInt();
    auto engine = std::make_unique<TEngineMySql>();
    engine->SetServerName(QStringLiteral("127.0.0.1"));
    engine->SetPort(g_server->port);
    engine->SetUserName(clientOption(QStringLiteral("user"), QStringLiteral("root")));
    engine->SetPassward(clientOption(QStringLiteral("password"), QString()));
    engine->SetMltiStatements(true);
    engine->Connect();
    if (!engine->Connected())
        return false;
    g_server->engine = std::move(engine);
    g_server->engine->ExecuteSimpleQuery(
        QStringLiteral("CREATE DATABASE bench CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    g_server->engine->OpenDatabase(QStringLiteral("bench"));
    for (const char *file : {"sql/schema/03_appcore.sql", "sql/schema/03_appcore_company.sql", "sql/schema/06_stores.sql",
                             "sql/seed/03_appcore.sql", "sql/seed/06_stores.sql", "tests/stores/data/catalogue.sql"})
        if (!runSqlFile(file)) {
            std::fprintf(stderr, "could not run %s\n", file);
            return false;
        }
    g_server->raw = static_cast<MYSQL *>(g_server->engine->InternalObj());
    WorkDbEngine = g_server->engine.get();
    AppSettings = &g_settings;
    FDocHelper = new TDocHelper(g_server->engine.get());
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    return true;
}

void stopServer()
{
    if (!g_server)
        return;
    CacheManager().Reset();
    delete FDocHelper;
    FDocHelper = nullptr;
    WorkDbEngine = nullptr;
    AppSettings = nullptr;
    g_server->raw = nullptr;
    g_server->engine.reset();
    run({QStringLiteral("stop"), g_server->dir});
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The code of a catalogue item chosen by a fixed sequence, so both forms scan the same.
QByteArray scannedCode(unsigned &seed)
{
    seed = seed * 1103515245u + 12345u;
    const unsigned item = 1 + (seed >> 8) % 20000;
    return QByteArray("628") + QByteArray::number(item).rightJustified(10, '0');
}

void BM_BarcodeToLoadedItem(benchmark::State &state)
{
    const auto &a = mysqlclient::api();
    auto item = TStoreItem::Make<TStoreItem>();
    TDbObject db(g_server->engine.get());
    int rawRows = 0;
    quint32 loaded = 0;
    auto rawFn = [&](const QByteArray &code) {
        // Hand-written: the item row and its units for the code, in one statement.
        const QByteArray sql = "SELECT i.ItemId, i.ItemCode, i.ItemNameA, i.ItemNameL, i.Vat, i.Nature, i.ItemType, "
                               "u.UnitId, u.UnitFactor, u.UnitFlag, u.Price1, u.PPrice FROM stor_items_barcode b "
                               "JOIN stor_items i ON i.ItemId=b.ItemId JOIN stor_it_units u ON u.ItemId=i.ItemId "
                               "WHERE b.Barcode='"
                               + code + "' ORDER BY u.UnitNo";
        if (a.real_query(g_server->raw, sql.constData(), (unsigned long)sql.size()) != 0)
            std::exit(1);
        MYSQL_RES *res = a.store_result(g_server->raw);
        while (a.fetch_row(res))
            ++rawRows;
        a.free_result(res);
    };
    auto oursFn = [&](const QByteArray &code) {
        const QVariant id = db.GetValue(QStringLiteral("SELECT ItemId FROM stor_items_barcode WHERE Barcode='%1'")
                                            .arg(EscapeSqlText(QString::fromLatin1(code))));
        if (!item->Load(TCustomStoreItem::VarToDetId(id)))
            std::exit(1);
        loaded = item->ItemId();
    };
    std::vector<double> raw, ours;
    unsigned seed = 7;
    const QByteArray warm = scannedCode(seed);
    rawFn(warm);
    oursFn(warm);
    bool rawFirst = true;
    for (auto _ : state) {
        const QByteArray code = scannedCode(seed);
        auto timeIt = [&](auto &fn) {
            const auto t0 = Clock::now();
            fn(code);
            return std::chrono::duration<double>(Clock::now() - t0).count();
        };
        double r, o;
        if (rawFirst) {
            r = timeIt(rawFn);
            o = timeIt(oursFn);
        } else {
            o = timeIt(oursFn);
            r = timeIt(rawFn);
        }
        rawFirst = !rawFirst;
        raw.push_back(r);
        ours.push_back(o);
        state.SetIterationTime(o);
    }
    benchmark::DoNotOptimize(rawRows);
    benchmark::DoNotOptimize(loaded);
    const double mr = median(raw), mo = median(ours);
    state.counters["raw_ms"] = mr * 1e3;
    state.counters["ours_ms"] = mo * 1e3;
    state.counters["ratio"] = mr > 0 ? mo / mr : 0;
}

BENCHMARK(BM_BarcodeToLoadedItem)->Iterations(401)->UseManualTime()->Unit(benchmark::kMicrosecond);

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!startServer()) {
        std::fprintf(stderr, "the private database server could not be started\n");
        stopServer();
        return 1;
    }
    benchmark::AddCustomContext("load_before", loadAverage().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    std::fprintf(stderr, "load average after: %s\n", qPrintable(loadAverage()));
    benchmark::Shutdown();
    stopServer();
    return 0;
}
