// Backup and restore of a company of a million document lines against the server's own
// tools, measured in the same run and interleaved (round by round, in alternating order) so
// that the load of a shared machine hits both sides alike:
//   backup:  our dump writer                      vs  mariadb-dump --routines (wall, peak memory)
//   restore: our restore of that dump (a database  vs  the mariadb client reading the same file
//            of its own first, then put in place)
// The company is made as a new company is (every table, view and stored procedure of the
// schema and its first rows), then given documents of 20 lines each. Each side runs as its
// own process (this program again, with "--child"), so that wall time includes start-up and
// connection on both sides and the peak resident memory of each process can be compared.
// The program starts its own private server, as the tests do, and removes it at the end.
//   DUKANOR_BENCH_ROWS    document lines (1000000)
//   DUKANOR_BENCH_ROUNDS  rounds per comparison (5)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "foundation/SqlTemplates.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/resources/ResEngine.h"

namespace {

struct TRun
{
    double Seconds = 0;
    double PeakMiB = 0;
    bool Ok = false;
};

// Runs a program with optional standard input and output files; its wall time and the
// peak resident memory of that process alone.
TRun RunProcess(const std::vector<std::string> &Args, const std::string &In = {}, const std::string &Out = {})
{
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!In.empty()) {
            const int fd = open(In.c_str(), O_RDONLY);
            dup2(fd, 0);
            close(fd);
        }
        if (!Out.empty()) {
            const int fd = open(Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 1);
            close(fd);
        }
        std::vector<char *> argv;
        for (const std::string &a : Args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    TRun r;
    r.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.PeakMiB = double(ru.ru_maxrss) / 1024.0;
    r.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Load1()
{
    double l = 0;
    if (FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &l) != 1)
            l = 0;
        std::fclose(f);
    }
    return l;
}

int EnvInt(const char *Name, int Default)
{
    const QByteArray v = qgetenv(Name);
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok && n > 0 ? n : Default;
}

std::unique_ptr<TEngineMySql> Connect(int Port)
{
    auto e = std::make_unique<TEngineMySql>();
    e->SetServerName(QStringLiteral("127.0.0.1"));
    e->SetPort(Port);
    e->SetUserName(QStringLiteral("root"));
    e->SetPassward(qEnvironmentVariable("MYSQL_PWD"));
    e->Connect();
    return e;
}

// ---- The measured sides that run in this program ----

int ChildExport(int Port, const QString &Db, const QString &NewDb, const QString &File)
{
    auto e = Connect(Port);
    QFile f(File);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return 2;
    return e->ExportDb(Db, &f, NewDb, QString(), false) > 0 ? 0 : 1;
}

int ChildRestore(int Port, const QString &File)
{
    auto e = Connect(Port);
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return 2;
    qint64 count = 0;
    return e->RestoreDb(&f, count) ? 0 : 1;
}

// ---- The server and the data, made once ----

struct TEnv
{
    std::string Self, Dir, Port, Dump, MariadbDump, Mariadb, OurFile, TheirFile;
    QString Db = QStringLiteral("bench_src"), Target = QStringLiteral("bench_restored");
    std::unique_ptr<TEngineMySql> E;
    QString SourceSum;
    int Rounds = 5;
    bool Ready = false;
};
TEnv *g_env = nullptr;

QString Checksum(const QString &Db)
{
    QString sums;
    for (const char *t : {"docs", "doc_det", "stor_items"})
        sums += VariantToText(g_env->E->GetValue(QStringLiteral("CHECKSUM TABLE `%1`.`%2`").arg(Db, QLatin1String(t)), 1))
                + QLatin1Char(' ');
    // The restored company has its views and procedures too.
    sums += VariantToText(g_env->E->GetValue(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA='%1'").arg(Db)));
    sums += QLatin1Char('/') + VariantToText(g_env->E->GetValue(
                                   QStringLiteral("SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA='%1'").arg(Db)));
    return sums;
}

bool SetUp(TEnv &env, int Rows)
{
    const std::string script = std::string(DUKANOR_SOURCE_DIR) + "/scripts/db-server";
    env.Dir = QDir::tempPath().toStdString() + "/dukanor-bench-dump-" + std::to_string(getpid());
    for (int attempt = 0; attempt < 5 && !env.Ready; ++attempt) {
        env.Port = std::to_string(20000 + (getpid() * 7 + attempt * 7919) % 30000);
        env.Ready = RunProcess({"/bin/bash", script, "start", env.Dir, env.Port}).Ok;
    }
    if (!env.Ready)
        return false;
    // The server's root password, from the option file it keeps beside its data; every
    // process of the run (ours and the server's tools) takes it from the environment.
    QFile cnf(QString::fromStdString(env.Dir + "/client.cnf"));
    if (!cnf.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : cnf.readAll().split('\n'))
        if (line.startsWith("password="))
            qputenv("MYSQL_PWD", line.mid(9).trimmed());
    env.MariadbDump = QStandardPaths::findExecutable(QStringLiteral("mariadb-dump")).toStdString();
    env.Mariadb = QStandardPaths::findExecutable(QStringLiteral("mariadb")).toStdString();
    env.OurFile = env.Dir + "/ours.sql";
    env.TheirFile = env.Dir + "/theirs.sql";
    env.E = Connect(std::stoi(env.Port));
    auto &e = *env.E;
    {
        TScriptScope whole(&e);
        // The company as the new-company window makes it.
        const QString company =
            TResEngine(QStringLiteral(DUKANOR_SQL_LIB_FILE)).LoadSql(QStringLiteral("makeDb_Dukanor"));
        if (company.isEmpty() || e.ExecuteScript(SFormat(company, QStringLiteral("$DbName"), {env.Db})) < 0)
            return false;
    }
    e.OpenDatabase(env.Db);
    // Documents of 20 lines each, their items among the first 500.
    const int docs = (Rows + 19) / 20;
    const int items = 500;
    if (e.ExecuteSimpleQuery(QStringLiteral("INSERT INTO stor_items (ItemId, ItemCode, ItemNameA, ItemNameL) SELECT "
                                            "1000 + seq, 1000 + seq, CONCAT('صنف ', seq), CONCAT('Item ', seq) FROM "
                                            "seq_1_to_%1")
                                 .arg(items))
            != items
        || e.ExecuteSimpleQuery(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, DocNotes) "
                                               "SELECT seq, 301, 3, seq, 45000 + seq DIV 200, IF(seq MOD 5 = 0, "
                                               "'it''s \\\"quoted\\\" text', '') FROM seq_1_to_%1")
                                    .arg(docs))
               != docs
        || e.ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitQty, Effect, IsDirty) "
                                               "SELECT 1 + (seq - 1) DIV 20, 1, 1001 + seq MOD %2, (seq MOD 97) / 8, "
                                               "-1, 0 FROM seq_1_to_%1")
                                    .arg(QString::number(Rows), QString::number(items)))
               != Rows)
        return false;
    env.SourceSum = Checksum(env.Db);
    return true;
}

void TearDown(TEnv &env)
{
    env.E.reset();
    if (env.Ready) {
        const std::string script = std::string(DUKANOR_SOURCE_DIR) + "/scripts/db-server";
        RunProcess({"/bin/bash", script, "stop", env.Dir});
        QDir(QString::fromStdString(env.Dir)).removeRecursively();
    }
}

void Report(benchmark::State &State, const char *What, const std::vector<double> &Ours,
            const std::vector<double> &Base, const std::vector<double> &OurMem, const std::vector<double> &BaseMem,
            double LoadBefore, bool ChecksumsEqual)
{
    const double o = Median(Ours), b = Median(Base);
    State.counters["ours_s"] = o;
    State.counters["base_s"] = b;
    State.counters["ratio"] = b > 0 ? o / b : 0;
    State.counters["ours_MiB"] = Median(OurMem);
    State.counters["base_MiB"] = Median(BaseMem);
    State.counters["load1"] = (LoadBefore + Load1()) / 2;
    State.counters["checksum_equal"] = ChecksumsEqual ? 1 : 0;
    std::fprintf(stderr,
                 "%s: ours %.2f s / base %.2f s = %.2fx wall (medians of %zu); peak ours %.1f MiB, base %.1f MiB; "
                 "load %.1f -> %.1f on %ld cpus; checksums %s\n",
                 What, o, b, b > 0 ? o / b : 0, Ours.size(), Median(OurMem), Median(BaseMem), LoadBefore, Load1(),
                 sysconf(_SC_NPROCESSORS_ONLN), ChecksumsEqual ? "equal" : "DIFFERENT");
}

void BM_ExportVsMariadbDump(benchmark::State &State)
{
    TEnv &env = *g_env;
    for (auto _ : State) {
        std::vector<double> ours, base, ourMem, baseMem;
        const double load = Load1();
        bool ok = true;
        for (int r = 0; r < env.Rounds; ++r) {
            const auto runOurs = [&] {
                return RunProcess({env.Self, "--child", "export", env.Port, env.Db.toStdString(),
                                   env.Target.toStdString(), env.OurFile});
            };
            const auto runBase = [&] {
                return RunProcess({env.MariadbDump, "--no-defaults", "--host=127.0.0.1", "--port=" + env.Port,
                                   "--user=root", "--routines", env.Db.toStdString()},
                                  {}, env.TheirFile);
            };
            TRun o, b;
            if (r % 2 == 0) {
                o = runOurs();
                b = runBase();
            } else {
                b = runBase();
                o = runOurs();
            }
            ok = ok && o.Ok && b.Ok;
            ours.push_back(o.Seconds);
            base.push_back(b.Seconds);
            ourMem.push_back(o.PeakMiB);
            baseMem.push_back(b.PeakMiB);
        }
        if (!ok)
            State.SkipWithError("an export failed");
        Report(State, "backup", ours, base, ourMem, baseMem, load, ok);
    }
}

void BM_RestoreVsMariadbClient(benchmark::State &State)
{
    TEnv &env = *g_env;
    for (auto _ : State) {
        // The dump of the export benchmark, written again here so that this one stands alone.
        if (!RunProcess({env.Self, "--child", "export", env.Port, env.Db.toStdString(), env.Target.toStdString(),
                         env.OurFile})
                 .Ok) {
            State.SkipWithError("the export failed");
            break;
        }
        std::vector<double> ours, base, ourMem, baseMem;
        const double load = Load1();
        bool ok = true, same = true;
        for (int r = 0; r < env.Rounds; ++r) {
            const auto runOurs = [&] {
                const TRun t = RunProcess({env.Self, "--child", "restore", env.Port, env.OurFile});
                same = same && Checksum(env.Target) == env.SourceSum;
                return t;
            };
            const auto runBase = [&] {
                const TRun t = RunProcess({env.Mariadb, "--no-defaults", "--host=127.0.0.1", "--port=" + env.Port,
                                           "--user=root"},
                                          env.OurFile);
                same = same && Checksum(env.Target) == env.SourceSum;
                return t;
            };
            TRun o, b;
            if (r % 2 == 0) {
                o = runOurs();
                b = runBase();
            } else {
                b = runBase();
                o = runOurs();
            }
            ok = ok && o.Ok && b.Ok;
            ours.push_back(o.Seconds);
            base.push_back(b.Seconds);
            ourMem.push_back(o.PeakMiB);
            baseMem.push_back(b.PeakMiB);
        }
        if (!ok || !same)
            State.SkipWithError(!ok ? "a restore failed" : "checksums differ after a restore");
        Report(State, "restore", ours, base, ourMem, baseMem, load, ok && same);
    }
}

BENCHMARK(BM_ExportVsMariadbDump)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestoreVsMariadbClient)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        const std::string what = argv[2];
        if (what == "export" && argc == 7)
            return ChildExport(std::stoi(argv[3]), QString::fromUtf8(argv[4]), QString::fromUtf8(argv[5]),
                               QString::fromUtf8(argv[6]));
        if (what == "restore" && argc == 5)
            return ChildRestore(std::stoi(argv[3]), QString::fromUtf8(argv[4]));
        return 64;
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TEnv env;
    env.Self = QCoreApplication::applicationFilePath().toStdString();
    env.Rounds = EnvInt("DUKANOR_BENCH_ROUNDS", 5);
    g_env = &env;
    const bool ready = SetUp(env, EnvInt("DUKANOR_BENCH_ROWS", 1000000));
    if (!ready) {
        std::fprintf(stderr, "bench_dump: the private server or its data could not be set up\n");
        TearDown(env);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TearDown(env);
    return 0;
}
