// Saving a new 20-line store receipt through the store module and document (header
// numbered on the store's counter, 20 item lines, the stock rows locked, the stock and
// moving-average cost brought up to date by "RebuildDocstock", one transaction) against a
// hand-written Connector/C transaction that writes the same rows: the header, the 20 lines
// and the 20 stock rows with their new quantity and average cost.
//
// Each iteration times both forms one right after the other, their order alternating, so
// the load of a shared machine falls on both; the medians and their ratio are reported,
// with the statements each save sends (the server's own count). The items gain history as
// the run goes on (two receipts per iteration), which is what a store's day looks like.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/ValueHelpers.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/db/MySqlClient.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreModule.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Lines = 20;

struct Server
{
    QString dir;
    std::unique_ptr<TEngineMySql> engine;
    MYSQL *raw = nullptr;
    std::unique_ptr<TDocHelper> helper;
    TSettingsList settings;
};
Server *g_server = nullptr;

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

void exec(const QString &sql)
{
    if (g_server->engine->ExecuteQuery(sql) < 0) {
        std::fprintf(stderr, "statement failed: %s\n", qPrintable(sql.left(200)));
        std::exit(1);
    }
}

bool runSchemaFile(const QString &rel)
{
    QFile f(QStringLiteral(DUKANOR_SOURCE_DIR "/") + rel);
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
    auto engine = std::make_unique<TEngineMySql>();
    engine->SetServerName(QStringLiteral("127.0.0.1"));
    engine->SetPort(QString::fromLatin1(f.readAll()).trimmed().toInt());
    engine->SetUserName(clientOption(QStringLiteral("user"), QStringLiteral("root")));
    engine->SetPassward(clientOption(QStringLiteral("password"), QString()));
    engine->SetMltiStatements(true);
    engine->Connect();
    if (!engine->Connected())
        return false;
    g_server->engine = std::move(engine);
    exec(QStringLiteral("CREATE DATABASE bench CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    g_server->engine->OpenDatabase(QStringLiteral("bench"));
    for (const char *s : {"sql/schema/03_appcore.sql", "sql/schema/03_appcore_company.sql",
                          "sql/schema/03_appcore_masterdata.sql", "sql/schema/05_documents.sql",
                          "sql/schema/06_stores.sql", "sql/schema/06_stores_docs.sql", "sql/seed/03_appcore.sql",
                          "sql/seed/06_stores.sql"})
        if (!runSchemaFile(QString::fromLatin1(s))) {
            std::fprintf(stderr, "schema %s failed\n", s);
            return false;
        }
    exec(QStringLiteral("UPDATE stor_stores SET StoreCode='M1' WHERE StoreId=1"));
    exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                        "StoreEffect, DocNoFormat, GridOptions) VALUES (201, '201', 'إذن إضافة', 'Receipt', 2, 1, "
                        "'{S}/#####', 393222)"));
    for (int i = 1; i <= Lines; ++i)
        exec(QStringLiteral("INSERT INTO stor_items (ItemId, ItemCode, ItemNameA, ItemNameL, UnitsCount) VALUES (%1, "
                            "'I%1', 'صنف %1', 'Item %1', 1); INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, "
                            "UnitFactor, UnitFlag, PPrice) VALUES (%1, 1, 1, 1, 7, 4)")
                 .arg(1000 + i));
    g_server->raw = static_cast<MYSQL *>(g_server->engine->InternalObj());
    WorkDbEngine = g_server->engine.get();
    AppSettings = &g_server->settings;
    g_server->helper = std::make_unique<TDocHelper>(g_server->engine.get());
    FDocHelper = g_server->helper.get();
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    RegisterStoreDocs();
    return true;
}

void stopServer()
{
    if (!g_server)
        return;
    FDocHelper = nullptr;
    g_server->helper.reset();
    AppSettings = nullptr;
    WorkDbEngine = nullptr;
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

qint64 questions()
{
    return g_server->engine->GetValue(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"), 1).toLongLong();
}

// ---- ours ----------------------------------------------------------------------------

bool saveOurs(TStoreModule &m, int iteration)
{
    TStoreDoc *d = m.Doc();
    if (!d->New())
        return false;
    for (int i = 1; i <= Lines; ++i) {
        TStoreDetItem *l = d->Items()->Add(quint32(1000 + i));
        if (!l)
            return false;
        l->SetUnitQty(Money::fromDouble(2 + (iteration % 3)));
        l->SetUnitPrice(4.0 + i * 0.25);
    }
    return d->Save();
}

// ---- the hand-written transaction -------------------------------------------------------

void rawExec(const QByteArray &sql)
{
    const auto &a = mysqlclient::api();
    if (a.real_query(g_server->raw, sql.constData(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "raw statement failed: %s\n", a.error(g_server->raw));
        std::exit(1);
    }
    if (MYSQL_RES *res = a.store_result(g_server->raw))
        a.free_result(res);
}

qint64 rawValue(const QByteArray &sql)
{
    const auto &a = mysqlclient::api();
    a.real_query(g_server->raw, sql.constData(), (unsigned long)sql.size());
    MYSQL_RES *res = a.store_result(g_server->raw);
    qint64 v = 0;
    if (res) {
        if (MYSQL_ROW row = a.fetch_row(res))
            v = row[0] ? QByteArray(row[0]).toLongLong() : 0;
        a.free_result(res);
    }
    return v;
}

void saveRaw(int iteration)
{
    const auto &a = mysqlclient::api();
    rawExec("BEGIN");
    const qint64 counter = rawValue("SELECT InDocCounter+1 FROM stor_stores WHERE StoreId=1 FOR UPDATE");
    rawExec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, StoreId, DocEffect, DocGUID, "
                           "DocIntegrationResult, DocCustomData) VALUES (0, 201, 2, 'M1/%1', 46000, 1, 1, '%2', '', '')")
                .arg(counter, 5, 10, QLatin1Char('0'))
                .arg(MakeGUID())
                .toUtf8());
    const qint64 doc = qint64(a.insert_id(g_server->raw));
    rawExec("UPDATE stor_stores SET InDocCounter=InDocCounter+1 WHERE StoreId=1");
    const double qty = 2 + (iteration % 3);
    for (int i = 1; i <= Lines; ++i) {
        const double price = 4.0 + i * 0.25;
        rawExec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitPrice, UnitQty, UnitFactor, "
                               "Price, PPrice, Effect, UnitCost, IsDirty) VALUES (%1, 1, %2, 1, %3, %4, 1, %3, %3, 1, "
                               "%3, 0)")
                    .arg(doc)
                    .arg(1000 + i)
                    .arg(price)
                    .arg(qty)
                    .toUtf8());
        // The stock row with its new quantity and moving-average cost, in one statement.
        rawExec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice) VALUES (1, %1, %2, "
                               "%2, %3) ON DUPLICATE KEY UPDATE PPrice=IF(Stock<=0, %3, (Stock*PPrice+%2*%3)/(Stock+%2)), "
                               "Qty=Qty+%2, Stock=Stock+%2")
                    .arg(1000 + i)
                    .arg(qty)
                    .arg(price)
                    .toUtf8());
    }
    rawExec("COMMIT");
}

void BM_SaveStoreReceipt20(benchmark::State &state)
{
    auto m = MakeModule<TStoreModule>(qint16(201), g_server->engine.get());
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    m->UseStore(1);
    if (!m->Doc() || !m->Doc()->TypeData()->IsReady()) {
        state.SkipWithError("the receipt type was not loaded");
        return;
    }
    qint64 q0 = questions();
    saveRaw(0);
    const qint64 rawStatements = questions() - q0 - 1;
    q0 = questions();
    if (!saveOurs(*m, 0)) {
        state.SkipWithError("the receipt was not saved");
        return;
    }
    const qint64 ourStatements = questions() - q0 - 1;

    std::vector<double> raw, ours;
    bool rawFirst = true;
    int iteration = 1;
    for (auto _ : state) {
        double r = 0, o = 0;
        auto timeRaw = [&] {
            const auto t0 = Clock::now();
            saveRaw(iteration);
            r = std::chrono::duration<double>(Clock::now() - t0).count();
        };
        auto timeOurs = [&] {
            const auto t0 = Clock::now();
            if (!saveOurs(*m, iteration))
                std::fprintf(stderr, "a save failed\n");
            o = std::chrono::duration<double>(Clock::now() - t0).count();
        };
        if (rawFirst) {
            timeRaw();
            timeOurs();
        } else {
            timeOurs();
            timeRaw();
        }
        rawFirst = !rawFirst;
        ++iteration;
        raw.push_back(r);
        ours.push_back(o);
        state.SetIterationTime(o);
    }
    const double mr = median(raw), mo = median(ours);
    state.counters["raw_ms"] = mr * 1e3;
    state.counters["ours_ms"] = mo * 1e3;
    state.counters["ratio"] = mr > 0 ? mo / mr : 0;
    state.counters["raw_statements"] = double(rawStatements);
    state.counters["our_statements"] = double(ourStatements);
}

BENCHMARK(BM_SaveStoreReceipt20)->Iterations(201)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stopServer();
    return 0;
}
