/*
 * Times a hand-written form of database work against the program's own form, on a private database
 * server or Galera cluster. Main parses the arguments, starts the server, runs the caller's setup,
 * the benchmarks and the teardown, and stops the server. The raw helpers send their statements
 * through FRaw, the client handle inside FEngine, so a handle taken from it is good only until
 * that engine disconnects or is reset. TPair runs both forms in turn and reports medians and
 * processor time, while DocumentRows and FirstDifference turn what each form wrote into text that
 * can be compared. A raw statement that fails ends the process, unless RawRefusalsAllowed turns
 * certain errors into an exception.
 */
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <unistd.h>

#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/ValueHelpers.h"

namespace bench {

// Waits at most five minutes (300000 ms) for the script. True needs all three: finished in that
// time, ended normally, and exit code 0. A script that cannot be started fails the first test. Its
// error output goes straight to this process's own, so its messages are seen.
bool TBenchServer::fixture(const QStringList &Args) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(DUKANOR_SOURCE_DIR "/tests/dbfixture"), Args);
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Takes the first line of the [client] group that starts with the key and an equals sign, with
// nothing between them: for Key "user", the line "user=app" gives "app" and "user = app" is passed
// over. Default comes back when the file cannot be opened or the key is not found.
QString ClientOption(const QString &ServerDir, const QString &Key, const QString &Default)
{
    QFile f(ServerDir + QStringLiteral("/client.cnf"));
    if (!f.open(QIODevice::ReadOnly))
        return Default;
    bool inClient = false;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Each group header sets the flag anew, so a key of the same name under another group,
        // before or after [client], is not taken.
        if (line.startsWith(QLatin1Char('[')))
            inClient = line == QLatin1String("[client]");
        else if (inClient && line.startsWith(Key + QLatin1Char('=')))
            return line.mid(Key.size() + 1);
    }
    return Default;
}

namespace {
QString benchDir()
{
    // Made at the first call and kept for the whole process, so every caller gets the same folder.
    // QTemporaryDir removes it with its contents when static objects are destroyed at exit.
    static QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/dukanor-bench-XXXXXX"));
    return tmp.path();
}
} // namespace

// Starts one server and opens the bench connection to it. FDir is set before the script runs, so
// after a failed start Stop still has a folder to call the script's "stop" on.
bool TBenchServer::Start(bool MultiStatements)
{
    FDir = benchDir() + QStringLiteral("/db");
    // The client library takes the socket a connection to "localhost" uses from the
    // environment when it first starts (UseSocket); scripts/db-server puts it in the server's
    // folder.
    qputenv("MYSQL_UNIX_PORT", QFile::encodeName(FDir + QStringLiteral("/mysqld.sock")));
    if (!fixture({QStringLiteral("start"), FDir}))
        return false;
    FNodes = 1;
    return openBench(MultiStatements);
}

// Starts a cluster through its own script and connects to its first node. FClusterDir being
// non-empty is what marks a cluster for nodeDir, UseSocket and Stop, so a failed start clears it
// again. FDir and FNodes are assigned only once the script has succeeded.
bool TBenchServer::StartCluster(int Nodes, bool MultiStatements)
{
    FClusterDir = benchDir() + QStringLiteral("/cluster");
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(DUKANOR_SOURCE_DIR "/tests/galera-cluster"),
            {QStringLiteral("start"), FClusterDir, QString::number(Nodes)});
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "the Galera cluster did not start\n");
        FClusterDir.clear();
        return false;
    }
    FNodes = Nodes;
    FDir = nodeDir(0);
    return openBench(MultiStatements);
}

// Nodes count from 0 here and from 1 in the folder names: node 0 is "/node1". With a single server
// the number is ignored and FDir is the answer.
QString TBenchServer::nodeDir(int Node) const
{
    return FClusterDir.isEmpty() ? FDir : FClusterDir + QStringLiteral("/node%1").arg(Node + 1);
}

// Needs FDir to name the folder of a running server. The order matters: connect without a
// database, create bench, open it, and only then take the raw handle. CREATE DATABASE fails when
// bench exists and Exec then ends the process, so this runs once for each server started.
bool TBenchServer::openBench(bool MultiStatements)
{
    QFile f(FDir + QStringLiteral("/port"));
    // The file is only opened to see that it is there; connect reads the port from it.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    f.close();
    FEngine = connect(MultiStatements);
    if (!FEngine)
        return false;
    Exec(QStringLiteral("CREATE DATABASE bench CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    FEngine->OpenDatabase(QStringLiteral("bench"));
    // The raw forms use the engine's own connection: the same server thread answers both,
    // so that a busy machine cannot favour one of two connections.
    FRaw = static_cast<MYSQL *>(FEngine->InternalObj());
    // BENCH_GENERAL_LOG=file: every statement the server runs goes to that file, to check a
    // raw form against what the program really sends.
    const QString log = qEnvironmentVariable("BENCH_GENERAL_LOG");
    if (!log.isEmpty()) {
        // The path is made absolute because the server would take a relative one from its own data
        // folder, not from the folder the benchmark was started in.
        Exec(QStringLiteral("SET GLOBAL general_log_file='%1'").arg(EscapeSqlText(QFileInfo(log).absoluteFilePath())));
        Exec(QStringLiteral("SET GLOBAL log_output='FILE'"));
        Exec(QStringLiteral("SET GLOBAL general_log=1"));
    }
    // BENCH_SLOW_LOG=file: every statement with its time, those inside stored procedures
    // included (their Query_time counts from the start of the CALL), to see where a save's
    // time goes on the server. Connections made later take it from the server's settings.
    const QString slow = qEnvironmentVariable("BENCH_SLOW_LOG");
    if (!slow.isEmpty()) {
        Exec(QStringLiteral("SET GLOBAL slow_query_log_file='%1'").arg(EscapeSqlText(QFileInfo(slow).absoluteFilePath())));
        Exec(QStringLiteral("SET GLOBAL log_slow_disabled_statements=''"));
        Exec(QStringLiteral("SET GLOBAL long_query_time=0"));
        Exec(QStringLiteral("SET GLOBAL slow_query_log=1"));
        logSession();
    }
    return true;
}

// A session copies the global settings when it begins, so the bench connection, already open when
// they change, has to set its own. UseSocket calls this again after each reconnection. Without
// BENCH_SLOW_LOG it does nothing.
void TBenchServer::logSession()
{
    if (qEnvironmentVariable("BENCH_SLOW_LOG").isEmpty())
        return;
    Exec(QStringLiteral("SET SESSION long_query_time=0"));
    Exec(QStringLiteral("SET SESSION slow_query_log=1"));
    Exec(QStringLiteral("SET SESSION log_slow_disabled_statements=''"));
}

// Moves the bench connection between the socket and TCP. FOnSocket keeps the last transport that
// was checked, so asking for the same one again returns at once. It works for a single server
// only. A switch replaces the raw handle: a copy of FRaw taken before the call must not be used
// after it.
bool TBenchServer::UseSocket(bool Socket)
{
    if (Socket == FOnSocket)
        return true;
    if (!FEngine || FNodes != 1 || !FClusterDir.isEmpty())
        return false;
    // The handle goes away with the connection, so the pointer is cleared first; if the
    // reconnection fails it stays null.
    FRaw = nullptr;
    FEngine->DisConnect();
    FEngine->SetServerName(Socket ? QStringLiteral("localhost") : QStringLiteral("127.0.0.1"));
    FEngine->Connect();
    if (!FEngine->Connected() || !FEngine->OpenDatabase(QStringLiteral("bench"))) {
        std::fprintf(stderr, "the connection over %s failed: %s\n", Socket ? "the socket" : "TCP",
                     qPrintable(FEngine->ErrorMsg()));
        return false;
    }
    FRaw = static_cast<MYSQL *>(FEngine->InternalObj());
    // The server names a socket's client "localhost" and a TCP client by its address.
    const QString host = FEngine->GetValue(QStringLiteral("SELECT HOST FROM information_schema.PROCESSLIST WHERE "
                                                          "ID = CONNECTION_ID()"))
                             .toString();
    // Compares what the server saw with what was asked. Asked for TCP while the server reports
    // "localhost", the test is true != false, so the switch is refused and FOnSocket keeps its old
    // value.
    if ((host == QLatin1String("localhost")) != Socket) {
        std::fprintf(stderr, "the connection came from %s\n", qPrintable(host));
        return false;
    }
    FOnSocket = Socket;
    logSession();
    return true;
}

// The benchmark's first argument picks the transport: 1 is the socket, another value is TCP. When
// the switch fails the benchmark is marked as skipped and FOk is false, so the body has to check
// it before it uses the connection.
TBenchTransport::TBenchTransport(TBenchServer &Server, benchmark::State &State) : FServer(Server)
{
    const bool socket = State.range(0) == 1;
    FOk = FServer.UseSocket(socket);
    if (!FOk)
        State.SkipWithError("the connection could not be opened");
    State.SetLabel(socket ? "socket" : "tcp");
}

// Puts the connection back on TCP for the next benchmark. If it is on TCP already, UseSocket
// returns without reconnecting.
TBenchTransport::~TBenchTransport()
{
    FServer.UseSocket(false);
}

// Opens a new connection to one node, with the port from the server's "port" file and the login
// from its client.cnf, or root when no user is named there. Null means the port file could not be
// opened or the connection failed. No database is chosen here: openBench and NewEngine open bench
// themselves.
std::unique_ptr<TEngineMySql> TBenchServer::connect(bool MultiStatements, int Node) const
{
    const QString dir = nodeDir(Node);
    QFile f(dir + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    auto engine = std::make_unique<TEngineMySql>();
    // The address rather than "localhost", which the client library would take as a request for
    // the socket.
    engine->SetServerName(QStringLiteral("127.0.0.1"));
    engine->SetPort(QString::fromLatin1(f.readAll()).trimmed().toInt());
    engine->SetUserName(ClientOption(dir, QStringLiteral("user"), QStringLiteral("root")));
    engine->SetPassward(ClientOption(dir, QStringLiteral("password"), QString()));
    engine->SetMltiStatements(MultiStatements);
    engine->Connect();
    if (!engine->Connected())
        return nullptr;
    return engine;
}

std::unique_ptr<TEngineMySql> TBenchServer::NewEngine() const
{
    return NewEngine(0);
}

// Gives the caller a connection of its own, apart from FEngine, with bench open and
// multi-statements off. Null when either the connection or the opening of bench fails.
std::unique_ptr<TEngineMySql> TBenchServer::NewEngine(int Node) const
{
    auto engine = connect(false, Node);
    if (engine && !engine->OpenDatabase(QStringLiteral("bench")))
        return nullptr;
    return engine;
}

// Adds up a global counter over all nodes, each read through a fresh connection. A node that
// cannot be reached adds nothing, so the sum is then that of the others. Each reading itself
// connects and runs a statement, which counters of connections or statements include.
qint64 TBenchServer::Status(const QString &Name) const
{
    qint64 sum = 0;
    for (int n = 0; n < FNodes; ++n)
        if (auto e = connect(false, n))
            sum += e->GetValue(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE "
                                              "VARIABLE_NAME='%1'")
                                   .arg(EscapeSqlText(Name.toUpper())),
                               0)
                       .toLongLong();
    return sum;
}

// Closes the connection first and stops the server after it. FDir is cleared near the end because
// the stop script needs it, and an empty FDir makes a second call do nothing.
void TBenchServer::Stop()
{
    if (FDir.isEmpty())
        return;
    // The handle belongs to the engine, so the pointer is dropped before the engine is destroyed.
    FRaw = nullptr;
    FEngine.reset();
    if (FClusterDir.isEmpty()) {
        fixture({QStringLiteral("stop"), FDir});
    } else {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(DUKANOR_SOURCE_DIR "/tests/galera-cluster"), {QStringLiteral("stop"), FClusterDir});
        p.waitForFinished(300000);
        FClusterDir.clear();
    }
    FDir.clear();
    FNodes = 0;
}

// For statements the benchmark cannot go on without: a negative result prints the server's message
// with the first 300 characters of the statement and ends the process. FEngine must be connected.
void TBenchServer::Exec(const QString &Sql)
{
    if (FEngine->ExecuteQuery(Sql) < 0) {
        std::fprintf(stderr, "statement failed: %s\n%s\n", qPrintable(FEngine->ErrorMsg()), qPrintable(Sql.left(300)));
        std::exit(1);
    }
}

// Rel is taken from the source folder. The text is split into lines so that RemoveRemarks can work
// on them, then joined again and run as one script. False covers both a file that cannot be opened
// and a script that fails.
bool TBenchServer::RunSqlFile(const QString &Rel)
{
    QFile f(QStringLiteral(DUKANOR_SOURCE_DIR "/") + Rel);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    RemoveRemarks(lines);
    return FEngine->ExecuteScript(lines.join(QLatin1Char('\n'))) >= 0;
}

// The files run in the order listed, the schema files first and the seed files last. The first
// failure stops the list, so no later file runs on a schema that is only half there.
bool TBenchServer::RunStoreSchema()
{
    for (const char *f : {"sql/schema/03_appcore.sql", "sql/schema/03_appcore_company.sql",
                          "sql/schema/03_appcore_masterdata.sql", "sql/schema/05_documents.sql", "sql/schema/06_stores.sql",
                          "sql/schema/06_stores_docs.sql", "sql/schema/06_stores_docs_costing.sql", "sql/seed/03_appcore.sql",
                          "sql/seed/06_stores.sql"})
        if (!RunSqlFile(QString::fromLatin1(f))) {
            std::fprintf(stderr, "schema %s failed\n", f);
            return false;
        }
    return true;
}

// Processor seconds, user and system together, that the server process has used since it started;
// the use of a piece of work is the difference of two readings. With 100 ticks a second, 200 + 50
// ticks give 2.5. In a cluster this is the first node alone, since FDir is its folder. -1 means
// the figures could not be read.
double TBenchServer::ServerCpu() const
{
    QFile pidFile(FDir + QStringLiteral("/mysqld.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pid = pidFile.readAll().trimmed();
    QFile stat(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/stat"));
    if (pid.isEmpty() || !stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command's closing parenthesis: utime and stime are the 12th and
    // 13th of them.
    const QByteArray line = stat.readAll();
    // The command's name may hold spaces or parentheses itself, so the split starts after the last
    // ')'. The 2 skips it and the blank behind it: from "42 (name) S 1 ..." the first field is
    // "S", and the 12th and 13th are f[11] and f[12].
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 13)
        return -1;
    return double(f[11].toLongLong() + f[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Counts the statements that Fn sends over the bench connection; what it sends over another one is
// not seen. If the first reading gives 100 and Fn sends 3, the second gives 104, and 104 - 100 - 1
// = 3.
qint64 TBenchServer::StatementsOf(const std::function<void()> &Fn)
{
    // Each reading counts itself: the second one is taken off.
    const QByteArray sql = "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME='QUERIES'";
    const qint64 before = RawValue(FRaw, sql);
    Fn();
    return RawValue(FRaw, sql) - before - 1;
}

// Counts each table before and after Fn and gives a text such as "docs +1 doc_det +10". Rows that
// other connections add meanwhile count too. The names go into the statement unquoted, so they
// have to be plain table names.
QString TBenchServer::RowsAddedBy(const QStringList &Tables, const std::function<void()> &Fn)
{
    auto counts = [&] {
        std::vector<qint64> n;
        for (const QString &t : Tables)
            n.push_back(RawValue(FRaw, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t).toUtf8()));
        return n;
    };
    const std::vector<qint64> before = counts();
    Fn();
    const std::vector<qint64> after = counts();
    QStringList out;
    for (qsizetype i = 0; i < Tables.size(); ++i)
        out << QStringLiteral("%1 +%2").arg(Tables[i], QString::number(after[size_t(i)] - before[size_t(i)]));
    return out.join(QLatin1Char(' '));
}

namespace {

// Runs a statement of a hand-written form; a failure ends the benchmark, which would
// otherwise time a form that wrote nothing.
thread_local bool t_refusalsAllowed = false;

// The statement's failure, said by the server when it was sent or while its rows came.
void rawFailed(MYSQL *Raw, const QByteArray &Sql)
{
    const auto &a = mysqlclient::api();
    const int no = int(a.errno_(Raw));
    // The exception is thrown only for these two error numbers, and only while a
    // RawRefusalsAllowed is alive on this thread. The caller can then catch the number; any other
    // failure ends the process below.
    if (t_refusalsAllowed && (no == 1213 || no == 1205))
        throw TRawRefused{no};
    std::fprintf(stderr, "raw statement failed: %s\n%s\n", a.error(Raw), Sql.left(300).constData());
    std::exit(1);
}

void rawQuery(MYSQL *Raw, const QByteArray &Sql)
{
    // The length goes with the text, so a zero byte inside the statement does not cut it short.
    if (mysqlclient::api().real_query(Raw, Sql.constData(), (unsigned long)Sql.size()) != 0)
        rawFailed(Raw, Sql);
}

// The statement's rows (none for a statement that gives none). A failure said while the rows
// come counts as the statement's own: a node of a cluster that aborts a transaction for another
// node's write says so then, and the session goes on outside any transaction.
MYSQL_RES *rawResult(MYSQL *Raw, const QByteArray &Sql)
{
    const auto &a = mysqlclient::api();
    rawQuery(Raw, Sql);
    MYSQL_RES *res = a.store_result(Raw);
    // A null result alone is no failure: an INSERT or a COMMIT has no rows to give either. The
    // error number tells the two apart. A result that is returned belongs to the caller, who has
    // to free it.
    if (!res && a.errno_(Raw) != 0)
        rawFailed(Raw, Sql);
    return res;
}

// Whether a multi-row INSERT on the connection takes consecutive keys (asked once a
// connection: its server's port and its session).
bool consecutiveKeys(MYSQL *Raw)
{
    static std::mutex lock;
    static std::map<std::pair<unsigned, unsigned long>, bool> known;
    // The port is part of the key because two nodes can hand out the same session number.
    const std::pair<unsigned, unsigned long> session{Raw->port, Raw->thread_id};
    {
        // The lock covers the map and not the query below, so one thread waiting for its server
        // does not hold up the others.
        const std::lock_guard<std::mutex> hold(lock);
        if (const auto it = known.find(session); it != known.end())
            return it->second;
    }
    // Both conditions are needed. With a step of 3, three rows from key 7 would take 7, 10 and 13,
    // not 7, 8 and 9; and in lock mode 2 other sessions' keys may fall between them.
    const bool consecutive =
        RawText(Raw, "SELECT @@auto_increment_increment = 1 AND @@innodb_autoinc_lock_mode < 2") == "1";
    const std::lock_guard<std::mutex> hold(lock);
    known[session] = consecutive;
    return consecutive;
}

} // namespace

// The flag is one bool for each thread, not a count: the object has to end on the thread that made
// it, and with two of them nested, the end of the inner one also ends the permission of the outer
// one.
RawRefusalsAllowed::RawRefusalsAllowed() { t_refusalsAllowed = true; }
RawRefusalsAllowed::~RawRefusalsAllowed() { t_refusalsAllowed = false; }

// Rows, if there are any, are fetched and freed unread, since the connection takes no further
// statement while a result is waiting.
void RawExec(MYSQL *Raw, const QByteArray &Sql)
{
    const auto &a = mysqlclient::api();
    if (MYSQL_RES *res = rawResult(Raw, Sql))
        a.free_result(res);
}

// Gives 0 for NULL, for no row and for text that is not a whole number, so 0 alone does not prove
// that a row was there.
qint64 RawValue(MYSQL *Raw, const QByteArray &Sql)
{
    return RawText(Raw, Sql).toLongLong();
}

// Fetches every row and touches each cell, so that the raw form also pays for reading the data and
// not just for the query. Returns the number of rows, 0 for a statement that gives none.
int RawRows(MYSQL *Raw, const QByteArray &Sql)
{
    const auto &a = mysqlclient::api();
    MYSQL_RES *res = rawResult(Raw, Sql);
    if (!res)
        return 0;
    const unsigned n = a.num_fields(res);
    int rows = 0;
    size_t sink = 0;
    while (MYSQL_ROW row = a.fetch_row(res)) {
        const unsigned long *len = a.fetch_lengths(res);
        // The cell "Box" adds its length 3 and the code of "B", 66; a NULL adds 1. The sum has no
        // meaning of its own: handed to DoNotOptimize, it keeps the compiler from dropping the
        // reads.
        for (unsigned c = 0; c < n; ++c)
            sink += row[c] ? len[c] + size_t(row[c][0]) : 1;
        ++rows;
    }
    a.free_result(res);
    benchmark::DoNotOptimize(sink);
    return rows;
}

// These three go into the header and tracking rows of RawSaleInvoice. TakeProgramValues replaces
// them with those of a document the program saved, so that DocumentRows finds no difference there.
// They are plain globals without a lock, to be set before threads use them.
int RawExeVerId = 0;
QString RawMachineName = QStringLiteral("bench");
int RawUserId = 1;

// DocId has to be a document that is already saved: if its rows are not found, the numbers become
// 0 and the name empty.
void TakeProgramValues(MYSQL *Raw, qint64 DocId)
{
    const QByteArray id = QByteArray::number(DocId);
    RawExeVerId = int(RawValue(Raw, "SELECT ExeVerId FROM docs WHERE DocId=" + id));
    RawUserId = int(RawValue(Raw, "SELECT UserId FROM docs_tracking WHERE DocId=" + id));
    RawMachineName = QString::fromUtf8(RawText(Raw, "SELECT MachineName FROM docs_tracking WHERE DocId=" + id));
}

// The first column of the first row; further rows are dropped. No row and a NULL both give an
// empty array, which is what callers such as tableRows test for.
QByteArray RawText(MYSQL *Raw, const QByteArray &Sql)
{
    const auto &a = mysqlclient::api();
    MYSQL_RES *res = rawResult(Raw, Sql);
    QByteArray v;
    if (res) {
        if (MYSQL_ROW row = a.fetch_row(res))
            v = row[0] ? QByteArray(row[0], qsizetype(a.fetch_lengths(res)[0])) : QByteArray();
        a.free_result(res);
    }
    return v;
}

namespace {

// Every row of Table that Where picks, ordered by OrderBy, its columns but those of Skip
// (ItemId as its place from FirstItem), a line a row headed by the table's name.
QString tableRows(MYSQL *Raw, const QString &Table, const QString &Where, const QString &OrderBy,
                  const QStringList &Skip, quint32 FirstItem)
{
    const auto &a = mysqlclient::api();
    // The columns come from the server's own catalogue, so a column added to the table is compared
    // without a change here. Each piece has the form "DocId:int".
    const QByteArray columns = RawText(
        Raw, QStringLiteral("SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ':', DATA_TYPE) ORDER BY ORDINAL_POSITION SEPARATOR "
                            "',') FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1'")
                 .arg(Table)
                 .toUtf8());
    // GROUP_CONCAT over no rows gives NULL: a table that the current database does not have adds
    // no lines.
    if (columns.isEmpty())
        return QString();
    QStringList cells;
    for (const QByteArray &c : columns.split(',')) {
        const QString name = QString::fromUtf8(c.left(c.indexOf(':')));
        const QByteArray type = c.mid(c.indexOf(':') + 1);
        if (Skip.contains(name))
            continue;
        // The item's place makes documents over different items comparable: with FirstItem 501,
        // item 503 reads "ItemId=2". Floating values are rounded to 9 places so that differences
        // in the last bits do not count. NULL is written as a word because CONCAT would turn NULL
        // as a whole and CONCAT_WS would then leave the column out unseen.
        if (name == QLatin1String("ItemId"))
            cells << QStringLiteral("CONCAT('ItemId=', ItemId - %1)").arg(FirstItem);
        else if (type == "double" || type == "float")
            cells << QStringLiteral("CONCAT('%1=', IFNULL(ROUND(%1, 9), 'NULL'))").arg(name);
        else
            cells << QStringLiteral("CONCAT('%1=', IFNULL(%1, 'NULL'))").arg(name);
    }
    const QByteArray sql = QStringLiteral("SELECT CONCAT_WS(' ', %1) FROM %2 WHERE %3 ORDER BY %4")
                               .arg(cells.join(QLatin1Char(',')), Table, Where, OrderBy)
                               .toUtf8();
    QString out;
    if (MYSQL_RES *res = rawResult(Raw, sql)) {
        while (MYSQL_ROW row = a.fetch_row(res))
            out += Table + QStringLiteral(": ") + QString::fromUtf8(row[0] ? row[0] : "") + QLatin1Char('\n');
        a.free_result(res);
    }
    return out;
}

} // namespace

// Gives as text the rows a document wrote and the state of its items, for FirstDifference to
// compare two forms. The columns left out are mostly those that differ between any two saves, such
// as keys, the GUID and times. Stock and unit rows are picked by item, not by document, so they
// show the state at the time of the call, with whatever other documents did to the same items.
QString DocumentRows(MYSQL *Raw, qint64 DocId, quint32 FirstItem, int Items)
{
    const QString doc = QStringLiteral("DocId = %1").arg(DocId);
    // Both ends belong to the range, hence the -1: 10 items from 501 are 501 to 510.
    const QString items = QStringLiteral("ItemId BETWEEN %1 AND %2")
                              .arg(QString::number(FirstItem), QString::number(FirstItem + quint32(Items) - 1));
    QString out;
    out += tableRows(Raw, QStringLiteral("docs"), doc, QStringLiteral("DocId"),
                     {QStringLiteral("DocId"), QStringLiteral("DocCode"), QStringLiteral("DocGUID"),
                      QStringLiteral("DocTime"), QStringLiteral("DocDateStr")},
                     FirstItem);
    out += tableRows(Raw, QStringLiteral("docs_tracking"), doc, QStringLiteral("Idx"),
                     {QStringLiteral("Idx"), QStringLiteral("DocId"), QStringLiteral("ActionTime")}, FirstItem);
    out += tableRows(Raw, QStringLiteral("doc_det"), doc, QStringLiteral("DetId"),
                     {QStringLiteral("DetId"), QStringLiteral("DocId")}, FirstItem);
    out += tableRows(Raw, QStringLiteral("doc_det_qty"), doc, QStringLiteral("DetId"),
                     {QStringLiteral("DetId"), QStringLiteral("DocId")}, FirstItem);
    out += tableRows(Raw, QStringLiteral("docs_sales"), doc, QStringLiteral("Idx"),
                     {QStringLiteral("Idx"), QStringLiteral("DocId")}, FirstItem);
    out += tableRows(Raw, QStringLiteral("docs_sales_payments"), doc, QStringLiteral("Idx"),
                     {QStringLiteral("Idx"), QStringLiteral("DocId")}, FirstItem);
    out += tableRows(Raw, QStringLiteral("stor_store_items"), items, QStringLiteral("StoreId, ItemId"), {}, FirstItem);
    out += tableRows(Raw, QStringLiteral("stor_it_units"), items, QStringLiteral("ItemId, UnitNo"),
                     {QStringLiteral("Idx")}, FirstItem);
    return out;
}

// Compares line by line and returns the first pair that differs, or an empty string when the texts
// are equal. Past the end of the shorter text, "(no row)" stands in for its line. A row missing
// early on therefore shows up as a difference at its place, not at the end.
QString FirstDifference(const QString &Raw, const QString &Ours)
{
    const QStringList r = Raw.split(QLatin1Char('\n')), o = Ours.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(r.size(), o.size()); ++i) {
        const QString a = i < r.size() ? r[i] : QStringLiteral("(no row)");
        const QString b = i < o.size() ? o[i] : QStringLiteral("(no row)");
        if (a != b)
            return QStringLiteral("raw:  %1\nours: %2").arg(a, b);
    }
    return QString();
}

// Each call makes a new UUID, so that sales running side by side do not write the same token.
void RawCommitMark(MYSQL *Raw)
{
    RawExec(Raw, "INSERT INTO docs_commit_marks (Token, MarkTime) VALUES ('"
                     + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "', NOW())");
}

// Fills items 1 to Items, each with three units, and barcodes for the first two. The seq_1_to_N
// tables come from MariaDB's Sequence engine, so no loop sends rows one by one. Units that exist
// already are kept by INSERT IGNORE.
void MakeCatalogue(TBenchServer &Server, int Items)
{
    const QString n = QString::number(Items);
    Server.Exec(QStringLiteral("INSERT IGNORE INTO stor_units (UnitId, UnitCode, UnitNameA, UnitNameL) VALUES "
                               "(2, '2', 'علبة', 'Box'), (3, '3', 'كرتون', 'Carton')"));
    Server.Exec(QStringLiteral("INSERT INTO stor_items (ItemId, ItemCode, ItemNameA, ItemNameL, UnitIdSale, "
                               "UnitIdPurchase, UnitsCount) SELECT seq, seq, CONCAT('صنف ', seq), CONCAT('Item ', seq), "
                               "1, 1, 3 FROM seq_1_to_%1")
                    .arg(n));
    // ELT picks by the unit's number: unit 2 gets factor 6, price 11 and purchase price 5.5.
    // Joining the two sequences gives three rows for each item.
    Server.Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag, Price1, PPrice) "
                               "SELECT i.seq, u.seq, u.seq, ELT(u.seq, 1, 6, 24), IF(u.seq = 1, 7, 0), "
                               "ELT(u.seq, 2, 11, 42), ELT(u.seq, 1, 5.5, 21) FROM seq_1_to_%1 AS i, seq_1_to_3 AS u")
                    .arg(n));
    // Reads the Idx of the unit rows just written, so it has to come after them. Item 42 gets
    // 6280000000042 for unit 1 and 6290000000042 for unit 2; unit 3 has no barcode.
    Server.Exec(QStringLiteral("INSERT INTO stor_items_barcode (ItemId, UnitId, UnitIdx, Barcode) SELECT ItemId, UnitId, "
                               "Idx, CONCAT(IF(UnitId = 1, '628', '629'), LPAD(ItemId, 10, '0')) FROM stor_it_units "
                               "WHERE UnitId <= 2"));
    // Renews the statistics after the bulk inserts, so that the server chooses its plans for the
    // filled tables.
    Server.Exec(QStringLiteral("ANALYZE TABLE stor_items, stor_it_units, stor_items_barcode"));
}

// Has to build the same text as the barcode INSERT in MakeCatalogue, or the scan finds nothing.
// Only units 1 and 2 have a row to find, though any other unit number also gives the 629 form.
QByteArray CatalogueBarcode(quint32 Item, int Unit)
{
    return QByteArray(Unit == 1 ? "628" : "629") + QByteArray::number(Item).rightJustified(10, '0');
}

// Finds an item, its unit and its stock from one barcode. The LEFT JOIN keeps an item without a
// stock row in store 1 in the result, with a NULL Stock. Barcode goes into the text as it is, so
// it should be digits as CatalogueBarcode gives them.
QByteArray CatalogueScanSql(const QByteArray &Barcode)
{
    return "SELECT i.ItemId, i.ItemCode, i.ItemNameA, i.ItemNameL, i.Vat, i.Nature, i.ItemType, u.UnitId, "
           "u.UnitFactor, u.Price1, u.PPrice, s.Stock FROM stor_items_barcode AS b "
           "JOIN stor_items AS i ON i.ItemId = b.ItemId JOIN stor_it_units AS u ON u.Idx = b.UnitIdx "
           "LEFT JOIN stor_store_items AS s ON (s.StoreId = 1) AND (s.ItemId = i.ItemId) WHERE b.Barcode = '"
           + Barcode + "'";
}

// One value for the header, the running state and the sales row, so that the date agrees in all of
// a raw document's rows.
int RawDocDate = 46000;

// RawKeys(7, 3) gives "7,8,9". A Count of 0 gives an empty text, which an IN (...) list does not
// accept, so callers need at least one key.
QString RawKeys(qint64 First, int Count)
{
    QStringList keys;
    for (int i = 0; i < Count; ++i)
        keys << QString::number(First + i);
    return keys.join(QLatin1Char(','));
}

// Reads the items' costs and locks their stock rows until the transaction ends, so it belongs
// between BEGIN and COMMIT. The costs come in item order, so entry i is the cost of the i-th item
// only when every item has a stock row.
std::vector<double> RawLockedCosts(MYSQL *Raw, const QString &Items, int Count)
{
    // The plan held to the keys: a range of keys would also lock the row after its last key
    // (the next till's first item), and a plan walking a small table locks every till's rows.
    const auto &a = mysqlclient::api();
    std::vector<double> cost;
    if (MYSQL_RES *res = rawResult(Raw, QStringLiteral("SELECT PPrice FROM stor_store_items FORCE INDEX (PRIMARY) WHERE "
                                                       "StoreId=1 AND ItemId IN (%1) ORDER BY ItemId FOR UPDATE")
                                            .arg(Items)
                                            .toUtf8())) {
        while (MYSQL_ROW row = a.fetch_row(res))
            cost.push_back(row[0] ? QByteArray(row[0]).toDouble() : 0);
        a.free_result(res);
    }
    // Callers index up to Count - 1. Should fewer rows come back, zeros fill the end.
    cost.resize(size_t(Count));
    return cost;
}

// One UPDATE for each item by its full key, in rising order, the order in which RawLockedCosts
// reads the same rows. Qty is taken off as it is, so a positive value lowers the stock.
void RawStockOut(MYSQL *Raw, quint32 First, int Count, double Qty)
{
    for (int i = 0; i < Count; ++i)
        RawExec(Raw, QStringLiteral("UPDATE stor_store_items SET Stock=Stock-%1 WHERE StoreId=1 AND ItemId=%2")
                         .arg(QString::number(Qty), QString::number(First + quint32(i)))
                         .toUtf8());
}

// Has to follow both the INSERT of the lines and RawStockOut: the first statement joins the lines
// in doc_det with the stock rows and copies Stock as it stands after the sale. A line with Effect
// -1 and quantity 2 is written as -2. The second statement sets the cost of all units of the
// items: factor 6 at a PPrice of 5 gives 30.
void RawRunningStateAndUnitCost(MYSQL *Raw, const QString &Dets, const QString &Items, int DocDate)
{
    RawExec(Raw, QStringLiteral("INSERT INTO doc_det_qty (DetId, StoreId, ItemId, DocDate, DocId, Qty, Stock, InQty, "
                                "AvgCost) SELECT dd.DetId, 1, dd.ItemId, %2, dd.DocId, dd.Effect * dd.UnitQty, s.Stock, "
                                "s.Qty, s.PPrice FROM doc_det AS dd FORCE INDEX (PRIMARY) INNER JOIN stor_store_items AS s "
                                "FORCE INDEX (PRIMARY) ON (s.StoreId = 1) AND (s.ItemId = dd.ItemId) WHERE dd.DetId IN (%1)")
                     .arg(Dets, QString::number(DocDate))
                     .toUtf8());
    RawExec(Raw, QStringLiteral("UPDATE stor_it_units AS u FORCE INDEX (IX_stor_it_units_item) INNER JOIN stor_store_items "
                                "AS s FORCE INDEX (PRIMARY) ON (s.StoreId = 1) AND (s.ItemId = u.ItemId) SET u.Cost = "
                                "u.UnitFactor * s.PPrice WHERE u.ItemId IN (%1)")
                     .arg(Items)
                     .toUtf8());
}

// Writes a sale of Lines items with consecutive keys from FirstItem in one transaction; Lines has
// to be at least 1. BeforeCommit, if given, runs with the transaction still open, so what it sends
// over Raw commits with the sale, and it also makes the numbering late. With refusals allowed,
// TRawRefused can leave from any statement before COMMIT has run.
void RawSaleInvoice(MYSQL *Raw, int DocTypeId, quint32 ManId, int Lines, double Qty,
                    const std::function<double(int)> &Price, quint32 FirstItem,
                    const std::function<void(qint64 DocId)> &BeforeCommit, Clock::time_point *Numbered)
{
    // The items by their keys, one by one, as the program's save reaches them.
    const QString items = RawKeys(FirstItem, Lines);
    const auto &a = mysqlclient::api();
    RawExec(Raw, "BEGIN");
    // The commit mark first, as the program's save writes it: it commits or rolls back with
    // the rest, and is not one more statement under the rows other tills wait for.
    RawCommitMark(Raw);
    // An e-invoiced sale (one with a step before COMMIT) is numbered last, right before that
    // step, as the program numbers it: the header goes in without its number, and the type's
    // counter is held from the number to COMMIT only.
    const bool late = bool(BeforeCommit);
    auto takeNumber = [&]() -> qint64 {
        // One statement raises and locks the counter and hands its value back, as the
        // program's late number does.
        RawExec(Raw, QStringLiteral("UPDATE admn_doc_types SET DocCounter=LAST_INSERT_ID(DocCounter+1) WHERE "
                                    "DocTypeId=%1")
                         .arg(DocTypeId)
                         .toUtf8());
        // Taken once the UPDATE has returned, that is, when the counter's row is already locked;
        // from here to the end of the call is the time the lock is held.
        if (Numbered)
            *Numbered = Clock::now();
        // LAST_INSERT_ID with a value makes the server report that value as the insert id: a
        // counter of 41 becomes 42 and 42 is returned. It has to be read before the next statement
        // replaces it.
        return qint64(a.insert_id(Raw));
    };
    // Pads to five digits: 42 becomes "00042", while a longer number such as 123456 stays whole.
    auto code = [](qint64 Counter) { return QString::number(Counter).rightJustified(5, QLatin1Char('0')); };
    const QString early = late ? QString() : code(takeNumber());
    RawExec(Raw, QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, StoreId, DocEffect, "
                                "DocGUID, DocNotes, ExeVerId, DocIntegrationResult, DocCustomData, CustomFldsValue) "
                                "VALUES (0, %3, 3, '%1', %4, 1, -1, '%2', '', %5, '', '', '%6')")
                     .arg(early, MakeGUID(), QString::number(DocTypeId), QString::number(RawDocDate),
                          QString::number(RawExeVerId), QLatin1String(RawHeaderCustom))
                     .toUtf8());
    // The 0 given for DocId lets the server hand out the key. It is read here, before the tracking
    // row's INSERT replaces the insert id.
    const qint64 doc = qint64(a.insert_id(Raw));
    RawExec(Raw, QStringLiteral("INSERT INTO docs_tracking (Idx, DocId, UserId, ActionId, ActionTime, MachineName) "
                                "VALUES (0, %1, %2, 1, 46000.5, '%3')")
                     .arg(QString::number(doc), QString::number(RawUserId), EscapeSqlText(RawMachineName))
                     .toUtf8());
    const double qty = Qty;
    // Read before the lines are built, because each line stores its item's cost. The lock keeps
    // another sale from changing cost or stock between this read and the UPDATE in RawStockOut.
    const std::vector<double> cost = RawLockedCosts(Raw, items, Lines);
    QStringList rows;
    double total = 0;
    for (int i = 0; i < Lines; ++i) {
        total += qty * Price(i);
        // %3, the price, stands in three columns: UnitPrice, Price and UnitPriceVAT. The cost is
        // written with 17 digits, enough for a double to come back exactly, so that it matches the
        // value in the stock row.
        rows << QStringLiteral("(%1, 1, %2, 1, %3, %4, 1, %3, 1, -1, %5, 0, '', '', '', %3, 2)")
                    .arg(QString::number(doc), QString::number(FirstItem + quint32(i)), QString::number(Price(i)),
                         QString::number(qty),
                         QString::number(cost[size_t(i)], 'g', 17));
    }
    // (PPrice and SPrice: the unit's purchase and list price in the catalogue; the price with
    // its VAT, at 0 %.)
    RawExec(Raw, ("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitPrice, UnitQty, UnitFactor, Price, PPrice, "
                  "Effect, UnitCost, IsDirty, Specifications, Notes, Memo, UnitPriceVAT, SPrice) VALUES "
                    + rows.join(QLatin1Char(',')))
                     .toUtf8());
    // The lines' keys: one INSERT of many rows takes consecutive ones from the first, except
    // on a server that hands keys out in steps or interleaved with other sessions' (a Galera
    // node), where they are read back.
    const qint64 firstDet = qint64(a.insert_id(Raw));
    // From key 900, five lines give "900,901,902,903,904" without asking the server. Otherwise the
    // list costs one more statement.
    const QString dets = consecutiveKeys(Raw)
                             ? RawKeys(firstDet, Lines)
                             : QString::fromLatin1(RawText(Raw, QStringLiteral("SELECT GROUP_CONCAT(DetId ORDER BY DetId) "
                                                                              "FROM doc_det WHERE DocId=%1")
                                                                   .arg(doc)
                                                                   .toUtf8()));
    if (dets.isEmpty()) {
        // (Seen on a node of a cluster: the transaction gone without an error.)
        std::fprintf(stderr, "the lines of document %lld were not read back (in a transaction: %s, its lines: %s)\n",
                     doc, RawText(Raw, "SELECT @@in_transaction").constData(),
                     RawText(Raw, QStringLiteral("SELECT COUNT(*) FROM doc_det WHERE DocId=%1").arg(doc).toUtf8())
                         .constData());
        std::exit(1);
    }
    RawStockOut(Raw, FirstItem, Lines, qty);
    RawRunningStateAndUnitCost(Raw, dets, items, RawDocDate);
    // The same text goes into the total, the net, the paid amount, the customer's due and the
    // payment row, so that rounding to four places cannot make them disagree.
    const QString t = QString::number(total, 'f', 4);
    // The cost of what was sold, at the costs read under the lock (the cash customer is no
    // customer of the books: none is named; no VAT slice's rate is stated, -1).
    double docCost = 0;
    // Three lines of quantity 2 at a cost of 5 give 30. The stock rows are not read again: the
    // costs are still those under the lock.
    for (int i = 0; i < Lines; ++i)
        docCost += qty * cost[size_t(i)];
    RawExec(Raw, QStringLiteral("INSERT INTO docs_sales (Idx, DocId, DocTotal, DocNet, Paied, Effect, CustId, ManId, "
                                "PListId, PayType, PayDate, VatSlicId, VatSlicPercent, CustomerDue, CustName, DocCost) "
                                "VALUES (0, %1, %2, %2, %2, -1, 0, %3, 1, 1, %4, 1, -1, %2, '', %5)")
                     .arg(QString::number(doc), t, QString::number(ManId), QString::number(RawDocDate),
                          QString::number(docCost, 'f', 4))
                     .toUtf8());
    RawExec(Raw, QStringLiteral("INSERT INTO docs_sales_payments (Idx, PmId, ValueL, CurId, Factor, ValueF, Discrip, "
                                "DocId) VALUES (0, 1, %2, 1, 1, %2, '', %1)")
                     .arg(QString::number(doc), t)
                     .toUtf8());
    if (late) {
        RawExec(Raw, QStringLiteral("UPDATE docs SET DocCode='%1' WHERE DocId=%2")
                         .arg(code(takeNumber()), QString::number(doc))
                         .toUtf8());
        BeforeCommit(doc);
    }
    RawExec(Raw, "COMMIT");
}

// Seconds of processor time of the calling thread alone: the time it waits for the server does not
// count, nor does the work of other threads. Only the difference of two readings is of use.
double ThreadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Takes the values as a copy, so that sorting leaves the caller's order alone. 3, 1, 2 give 2; 4,
// 1, 2, 3 give 2.5, the mean of the middle two; no values give 0.
double Median(std::vector<double> Values)
{
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    const size_t n = Values.size();
    return n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

// Looks in DUKANOR_SHARED_DIR, or in the folder "shared" beside the source folder when that is not
// set. A file that cannot be opened gives an empty string, which the caller has to check for.
QString SharedEinvoiceFile(const QString &Rel)
{
    QString dir = qEnvironmentVariable("DUKANOR_SHARED_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(DUKANOR_SOURCE_DIR "/../shared");
    QFile f(dir + QStringLiteral("/testdata/einvoice/") + Rel);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
}

// The text of /proc/loadavg, or an empty string on a system that does not have it.
QString LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
}

// Runs both forms once in every round and keeps their times side by side in Raw and Ours. Only the
// time of our form is handed to the library, through SetIterationTime, so the benchmark has to be
// registered with UseManualTime.
void TPair::Iterate(benchmark::State &State, const std::function<void()> &RawFn, const std::function<void()> &OursFn,
                    const std::function<void()> &Prepare)
{
    // One round outside the figures, so that the cost of first use on either side does not fall
    // into the first measured round.
    if (Warm) {
        if (Prepare)
            Prepare();
        RawFn();
        OursFn();
    }
    // The order changes with each round, so that neither form always finds the caches the other
    // has just filled.
    bool rawFirst = true;
    // A form's round timed, and its processor time added up when asked for (read outside
    // the time).
    auto run = [this](const std::function<void()> &Fn, double &ServerCpu, double &ClientCpu) {
        if (!Server)
            return TimeIt(Fn);
        // The thread's time is read inside the two readings of the server's: the work of reading
        // /proc is then not counted as the client's.
        const double s0 = Server->ServerCpu(), c0 = ThreadCpu();
        const double t = TimeIt(Fn);
        const double c1 = ThreadCpu(), s1 = Server->ServerCpu();
        ServerCpu += s1 - s0;
        ClientCpu += c1 - c0;
        return t;
    };
    for (auto _ : State) {
        // Runs once before both forms, outside their times, and not again between them. The second
        // form therefore finds what the first one left.
        if (Prepare)
            Prepare();
        double r = 0, o = 0;
        if (rawFirst) {
            r = run(RawFn, RawServerCpu, RawClientCpu);
            o = run(OursFn, OursServerCpu, OursClientCpu);
        } else {
            o = run(OursFn, OursServerCpu, OursClientCpu);
            r = run(RawFn, RawServerCpu, RawClientCpu);
        }
        rawFirst = !rawFirst;
        Raw.push_back(r);
        Ours.push_back(o);
        State.SetIterationTime(o);
    }
    Report(State);
}

// Gives medians in milliseconds and ours over raw: 3 ms against 2 ms is a ratio of 1.5, and 0
// stands for no raw time to divide by. Prefix keeps the counters apart when a benchmark reports
// more than one pair.
void TPair::Report(benchmark::State &State, const char *Prefix) const
{
    const double mr = Median(Raw), mo = Median(Ours);
    const std::string p(Prefix);
    State.counters[p + "raw_ms"] = mr * 1e3;
    State.counters[p + "ours_ms"] = mo * 1e3;
    State.counters[p + "ratio"] = mr > 0 ? mo / mr : 0;
    // Without rounds the division by n below would have nothing to divide by; without Server no
    // processor time was read.
    if (!Server || Raw.empty())
        return;
    // Processor time is given as a mean over the rounds, not a median: the server's comes in clock
    // ticks, too coarse for one short round, and only the sum over many tells something.
    const double n = double(Raw.size());
    State.counters[p + "raw_server_cpu_ms"] = RawServerCpu / n * 1e3;
    State.counters[p + "ours_server_cpu_ms"] = OursServerCpu / n * 1e3;
    State.counters[p + "raw_client_cpu_ms"] = RawClientCpu / n * 1e3;
    State.counters[p + "ours_client_cpu_ms"] = OursClientCpu / n * 1e3;
    const double raw = RawServerCpu + RawClientCpu;
    State.counters[p + "cpu_ratio"] = raw > 0 ? (OursServerCpu + OursClientCpu) / raw : 0;
}

// Checks the arguments before it starts the server, so a mistyped option costs no start. Setup
// runs only when Start succeeded, but Teardown runs after either failure, so it has to cope with
// nothing having been set up. It comes before Stop, while the server is still there for anything
// that holds a connection. Returns 0 after a run, 1 otherwise.
int Main(int argc, char **argv, TBenchServer &Server, const std::function<bool(TBenchServer &)> &Setup,
         const std::function<void()> &Teardown, bool MultiStatements)
{
    // A benchmark of windows makes its own application object first.
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!Server.Start(MultiStatements) || !Setup(Server)) {
        std::fprintf(stderr, "the private database server could not be started or set up\n");
        if (Teardown)
            Teardown();
        Server.Stop();
        return 1;
    }
    // The context is printed with the head of the report, before any benchmark has run, so the
    // load afterwards goes to the error output instead.
    benchmark::AddCustomContext("load_before", LoadAverage().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    std::fprintf(stderr, "load average after: %s\n", qPrintable(LoadAverage()));
    benchmark::Shutdown();
    if (Teardown)
        Teardown();
    Server.Stop();
    return 0;
}

// Gives a line for each row of EXPLAIN with table, access type, key and estimated rows, such as "
// b ref IX_b 1". Keys, if given, collects the key names in plan order, separated by commas, for
// the tables named in Tables or for all when that is empty. EXPLAIN shows a table by its alias, so
// Tables has to hold the aliases used in Sql.
QString PlanOf(TAbstractDbEngine *Engine, const QString &Sql, QString *Keys, const QStringList &Tables)
{
    if (Keys)
        Keys->clear();
    std::unique_ptr<TAbstractRecordSet> rs = Engine ? Engine->CreateRecordSet(QString(), QStringLiteral("EXPLAIN ") + Sql)
                                                    : nullptr;
    // Reached with no engine or when no record set came back; Keys is already empty by then, so no
    // keys of an earlier call remain.
    if (!rs)
        return QStringLiteral("  (no plan)\n");
    QString plan;
    // EXPLAIN's columns: id, select_type, table, type, possible_keys, key, key_len, ref, rows, Extra.
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        const QString table = rs->GetValue(r, 2).toString();
        QString key = rs->GetValue(r, 5).toString();
        // A table read without an index still gets a place in Keys, so that the list stays in step
        // with the plan's tables.
        if (key.isEmpty())
            key = QStringLiteral("-");
        plan += QStringLiteral("  ") + table + QLatin1Char(' ') + rs->GetValue(r, 3).toString() + QLatin1Char(' ') + key
                + QLatin1Char(' ') + rs->GetValue(r, 8).toString() + QLatin1Char('\n');
        if (Keys && (Tables.isEmpty() || Tables.contains(table)))
            *Keys += (Keys->isEmpty() ? QString() : QStringLiteral(",")) + key;
    }
    return plan;
}

} // namespace bench
