// The database layer against MariaDB Connector/C called directly, on the same private
// server in the same run: walking a result through a query and through a memory copy,
// one row saved through a table view, and a 20-line document written in one transaction.
//
// Each iteration times the raw form and ours one right after the other (their order
// alternating), so that the load of a shared machine falls on both; every benchmark
// reports the medians of both and their ratio. Both forms use the same connection. The
// program starts its own throw-away
// server as the tests do (tests/dbfixture) and stops it at the end.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <numeric>
#include <vector>

#include "BenchSupport.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/db/MemoryRecordSet.h"
#include "foundation/db/MySqlClient.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kNever{};

struct Server
{
    QString dir;
    int port = 0;
    std::unique_ptr<TEngineMySql> engine;
    MYSQL *raw = nullptr;
    QString db = QStringLiteral("bench");
};

Server *g_server = nullptr;

QString fixture()
{
    return QStringLiteral(DUKANOR_SOURCE_DIR "/tests/dbfixture");
}

bool run(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(fixture(), args);
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void rawExec(const char *sql)
{
    const auto &a = mysqlclient::api();
    if (a.real_query(g_server->raw, sql, (unsigned long)strlen(sql)) != 0) {
        std::fprintf(stderr, "raw statement failed: %s\n%s\n", a.error(g_server->raw), sql);
        std::exit(1);
    }
    if (MYSQL_RES *res = a.store_result(g_server->raw))
        a.free_result(res);
}

void exec(const QString &sql)
{
    if (g_server->engine->ExecuteSimpleQuery(sql) < 0) {
        std::fprintf(stderr, "statement failed: %s\n", qPrintable(sql));
        std::exit(1);
    }
}

// A table of N rows and 8 columns of the kinds a document list shows, made when a
// benchmark first asks for it.
void makeTable(const QString &name, int rows)
{
    static QStringList made;
    if (made.contains(name))
        return;
    made << name;
    exec(QStringLiteral("CREATE TABLE %1 (id INT AUTO_INCREMENT PRIMARY KEY, code VARCHAR(20), name VARCHAR(60), "
                        "qty INT, price DECIMAL(14,4), d DATE, note VARCHAR(100), amount DOUBLE, KEY(name))")
             .arg(name));
    exec(QStringLiteral("INSERT INTO %1 (code, name, qty, price, d, note, amount) "
                        "SELECT CONCAT('C', seq), CONCAT(IF(seq % 2, 'صنف ', 'Item '), (seq * 7919) % 100000), "
                        "seq % 1000, seq / 7, DATE('2024-01-01') + INTERVAL (seq % 365) DAY, "
                        "IF(seq % 5, CONCAT('ملاحظة note ', seq), NULL), seq * 1.25 FROM seq_1_to_%2")
             .arg(name)
             .arg(rows));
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
    const QString user = bench::ClientOption(g_server->dir, QStringLiteral("user"), QStringLiteral("root"));
    const QString password = bench::ClientOption(g_server->dir, QStringLiteral("password"), QString());
    engine->SetUserName(user);
    engine->SetPassward(password);
    engine->Connect();
    if (!engine->Connected())
        return false;
    g_server->engine = std::move(engine);
    exec(QStringLiteral("CREATE DATABASE bench CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    g_server->engine->OpenDatabase(g_server->db);

    // The raw forms use the engine's own connection: the same server thread answers both,
    // so that a busy machine cannot favour one of two connections.
    g_server->raw = static_cast<MYSQL *>(g_server->engine->InternalObj());
    exec(QStringLiteral("CREATE TABLE doc_lines (id INT AUTO_INCREMENT PRIMARY KEY, doc INT, line INT, item INT, "
                        "qty DECIMAL(14,4), price DECIMAL(14,4), note VARCHAR(100), KEY(doc))"));
    return true;
}

void stopServer()
{
    if (!g_server)
        return;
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

double mean(const std::vector<double> &v)
{
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// Times of the two forms per iteration, reported as medians and their ratio.
struct Pair
{
    std::vector<double> raw, ours;
    template <typename R, typename O>
    void iterate(benchmark::State &state, R rawFn, O oursFn)
    {
        // One untimed round of each first: caches and the server's buffers warm.
        rawFn();
        oursFn();
        bool rawFirst = true;
        for (auto _ : state) {
            double r = 0, o = 0;
            auto timeIt = [](auto &fn) {
                const auto t0 = Clock::now();
                fn();
                return std::chrono::duration<double>(Clock::now() - t0).count();
            };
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
        const double mr = median(raw), mo = median(ours);
        state.counters["raw_ms"] = mr * 1e3;
        state.counters["ours_ms"] = mo * 1e3;
        state.counters["ratio"] = mr > 0 ? mo / mr : 0;
        // The means too: a few long rounds (of one form only) show there and not in the
        // medians.
        const double ar = mean(raw), ao = mean(ours);
        state.counters["raw_mean_ms"] = ar * 1e3;
        state.counters["ours_mean_ms"] = ao * 1e3;
        state.counters["mean_ratio"] = ar > 0 ? ao / ar : 0;
    }
};

// mysql_store_result and mysql_fetch_row over every row, every cell's bytes touched.
size_t rawWalk(const QByteArray &sql)
{
    const auto &a = mysqlclient::api();
    size_t sink = 0;
    a.real_query(g_server->raw, sql.constData(), (unsigned long)sql.size());
    MYSQL_RES *res = a.store_result(g_server->raw);
    const unsigned n = a.num_fields(res);
    while (MYSQL_ROW row = a.fetch_row(res)) {
        const unsigned long *len = a.fetch_lengths(res);
        for (unsigned c = 0; c < n; ++c)
            sink += row[c] ? len[c] + size_t(row[c][0]) : 1;
    }
    a.free_result(res);
    return sink;
}

size_t cellSize(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return size_t(static_cast<const QString *>(v.constData())->size());
    return v.isValid() ? 2 : 1;
}

QString walkSql(qint64 rows)
{
    makeTable(QStringLiteral("w10k"), 10000);
    makeTable(QStringLiteral("w100k"), 100000);
    makeTable(QStringLiteral("w1m"), 1000000);
    return rows == 10000 ? QStringLiteral("SELECT * FROM w10k")
                         : rows == 100000 ? QStringLiteral("SELECT * FROM w100k") : QStringLiteral("SELECT * FROM w1m");
}

// First/Next through a query, every cell of every row read.
void BM_WalkQuery(benchmark::State &state)
{
    const QString sql = walkSql(state.range(0));
    const QByteArray rawSql = sql.toUtf8();
    size_t sink = 0;
    Pair p;
    p.iterate(
        state, [&] { sink += rawWalk(rawSql); },
        [&] {
            TAbstractQuery q;
            q.SetDbEngine(g_server->engine.get());
            q.SetSql(sql);
            q.SetActive(true);
            const int n = q.FieldsCount();
            if (q.First()) {
                do {
                    for (int c = 0; c < n; ++c)
                        sink += cellSize(q.GetFieldValue(c));
                } while (q.Next());
            }
        });
    benchmark::DoNotOptimize(sink);
    state.counters["rows"] = double(state.range(0));
}

// Heap in use now (bytes).
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The same walk through a memory copy of the result; also the copy's memory against the
// client's stored result.
void BM_WalkMemoryCopy(benchmark::State &state)
{
    const QString sql = walkSql(state.range(0));
    const QByteArray rawSql = sql.toUtf8();
    size_t sink = 0;
    Pair p;
    p.iterate(
        state, [&] { sink += rawWalk(rawSql); },
        [&] {
            std::unique_ptr<TMemoryRecordSet> m = g_server->engine->CreateMemRecordSet(g_server->db, sql);
            const int n = m->FieldsCount();
            for (qint64 r = 0; r < m->RowCount(); ++r)
                for (int c = 0; c < n; ++c)
                    sink += cellSize(m->GetValue(r, c));
        });
    benchmark::DoNotOptimize(sink);
    // Memory: the client's stored result against the memory copy, both measured alone.
    const auto &a = mysqlclient::api();
    malloc_trim(0);
    size_t before = heapInUse();
    a.real_query(g_server->raw, rawSql.constData(), (unsigned long)rawSql.size());
    MYSQL_RES *res = a.store_result(g_server->raw);
    const double rawBytes = double(heapInUse() - before);
    a.free_result(res);
    malloc_trim(0);
    before = heapInUse();
    std::unique_ptr<TMemoryRecordSet> m = g_server->engine->CreateMemRecordSet(g_server->db, sql);
    const double oursBytes = double(heapInUse() - before);
    m.reset();
    state.counters["raw_MB"] = rawBytes / 1e6;
    state.counters["ours_MB"] = oursBytes / 1e6;
    state.counters["mem_ratio"] = rawBytes > 0 ? oursBytes / rawBytes : 0;
    state.counters["rows"] = double(state.range(0));
}

// One new row saved through a table view open on a table of range 1 rows (10,000, 100,000,
// 300,000; range 0 1: the view sorted by name), against the same INSERT sent raw. The row's
// cost should not grow with the rows the view holds. Its name sorts among the rows' names
// ("Item 5..." amid "Item 0" to "Item 99999"), so a sorted view puts it in the middle.
void BM_InsertTable(benchmark::State &state)
{
    const bool sorted = state.range(0) == 1;
    const int rows = int(state.range(1));
    const QString table = QStringLiteral("ins%1_%2").arg(sorted ? QStringLiteral("s") : QStringLiteral("u")).arg(rows);
    makeTable(table, rows);
    TAbstractTable t;
    t.SetDbEngine(g_server->engine.get());
    t.SetDatabaseName(g_server->db);
    t.SetTableName(table);
    if (sorted)
        t.SetSort(QStringLiteral("name"));
    t.SetFieldsFlags(QStringLiteral("1,0,0,0,0,0,0,0"));
    t.SetActive(true);
    int n = 0;
    Pair p;
    p.iterate(
        state,
        [&] {
            ++n;
            const QByteArray sql = QStringLiteral("INSERT INTO %1 (code,name,qty,price,d,note,amount) VALUES "
                                                  "('R%2','Item 5%2 جديد',%2,12.5,'2024-05-01','raw',%2)")
                                       .arg(table)
                                       .arg(n)
                                       .toUtf8();
            rawExec(sql.constData());
        },
        [&] {
            ++n;
            t.Append();
            t.SetFieldValue(1, QStringLiteral("T%1").arg(n));
            t.SetFieldValue(2, QStringLiteral("Item 5%1 جديد").arg(n));
            t.SetFieldValue(3, n);
            t.SetFieldValue(4, QStringLiteral("12.5"));
            t.SetFieldValue(5, QStringLiteral("2024-05-01"));
            t.SetFieldValue(6, QStringLiteral("ours"));
            t.SetFieldValue(7, n);
            if (!t.Update()) {
                std::fprintf(stderr, "save through the table view failed\n");
                std::exit(1);
            }
        });
    state.counters["rows"] = double(t.RowCount());
}

// A 20-line document: 20 INSERTs between BEGIN and COMMIT.
void BM_Document20(benchmark::State &state)
{
    int doc = 0;
    auto line = [](int d, int i, const char *who) {
        return QStringLiteral("INSERT INTO doc_lines (doc,line,item,qty,price,note) VALUES (%1,%2,%3,2,10.25,'%4')")
            .arg(d)
            .arg(i)
            .arg(1000 + i)
            .arg(QLatin1String(who));
    };
    Pair p;
    p.iterate(
        state,
        [&] {
            ++doc;
            rawExec("BEGIN");
            for (int i = 1; i <= 20; ++i)
                rawExec(line(doc, i, "raw").toUtf8().constData());
            rawExec("COMMIT");
        },
        [&] {
            ++doc;
            TEngineMySql *e = g_server->engine.get();
            e->BeginTrans();
            for (int i = 1; i <= 20; ++i)
                e->ExecuteSimpleQuery(line(doc, i, "ours"));
            e->Commit();
        });
}

BENCHMARK(BM_WalkQuery)->Arg(10000)->Arg(100000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkQuery)->Arg(1000000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkMemoryCopy)->Arg(100000)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertTable)
    ->ArgsProduct({{0, 1}, {10000, 100000, 300000}})
    ->Iterations(301)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Document20)->Iterations(101)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
