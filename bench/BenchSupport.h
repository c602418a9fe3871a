#pragma once

// What the database benchmarks share: a throw-away private server started with the tests'
// fixture script (tests/dbfixture) holding a database "bench", the raw Connector/C calls of
// the baselines on the engine's own connection, the server's statement counter, and the
// paired timing of a raw form against ours.
//
// Pairs are timed one right after the other in each iteration, their order alternating, so
// that the load of a shared machine falls on both; medians are reported, with the ratio of
// ours to the raw form.

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/db/EngineMySql.h"
#include "foundation/db/MySqlClient.h"

namespace bench {

using Clock = std::chrono::steady_clock;

class TBenchServer
{
public:
    // Starts the server and opens a new database "bench" on it.
    bool Start(bool MultiStatements = true);
    // Starts a Galera cluster of Nodes nodes on 127.0.0.1 instead (tests/galera-cluster), the
    // database "bench" made on its first node, where Engine() and Raw() work; false, said
    // on stderr, when it cannot start (no Galera library).
    bool StartCluster(int Nodes, bool MultiStatements = true);
    void Stop();
    // The cluster's nodes; 1 for a single server, 0 before the start.
    int Nodes() const { return FNodes; }

    TEngineMySql *Engine() const { return FEngine.get(); }
    MYSQL *Raw() const { return FRaw; }
    // Opens the engine's connection again (the same engine object, so modules keep it) over
    // the server's Unix socket or over TCP to 127.0.0.1, as the program connects to
    // "localhost" or to an address; Raw() then names the new connection. A single server
    // only; false (said on stderr) when it cannot connect.
    bool UseSocket(bool Socket);
    bool OnSocket() const { return FOnSocket; }
    // Runs a statement (or a script) through the engine; a failure ends the program.
    void Exec(const QString &Sql);
    // Runs a file of the source tree (relative path) as one script, remarks removed.
    bool RunSqlFile(const QString &Rel);
    // The schema and first rows of the items and store documents; false (said on stderr)
    // when a file failed.
    bool RunStoreSchema();
    // The statements Fn sends on the engine's connection as the server counts them
    // ('Queries': those run inside stored programs included).
    qint64 StatementsOf(const std::function<void()> &Fn);
    // The rows each of Tables gains while Fn runs ("table +n", joined by spaces), to check
    // that a raw form writes every row the program's form writes.
    QString RowsAddedBy(const QStringList &Tables, const std::function<void()> &Fn);
    // Processor seconds the server's process has used so far (every thread, user and
    // system; in steps of a clock tick), -1 when unknown.
    double ServerCpu() const;
    // One more connection to the database "bench", opened as the program opens its own
    // (one statement per call); none when it cannot connect.
    std::unique_ptr<TEngineMySql> NewEngine() const;
    // The same on node Node of a cluster (0 the first).
    std::unique_ptr<TEngineMySql> NewEngine(int Node) const;
    // A counter of the server's status (GLOBAL_STATUS), added up over every node.
    qint64 Status(const QString &Name) const;

private:
    bool fixture(const QStringList &Args) const;
    std::unique_ptr<TEngineMySql> connect(bool MultiStatements, int Node = 0) const;
    bool openBench(bool MultiStatements);
    // The statement log's settings of the session, when a log was asked for.
    void logSession();
    QString nodeDir(int Node) const;

    QString FDir;
    QString FClusterDir;
    int FNodes = 0;
    bool FOnSocket = false;
    std::unique_ptr<TEngineMySql> FEngine;
    MYSQL *FRaw = nullptr;
};

// The connection of a benchmark whose range 0 says how it reaches the server: over TCP (0)
// or over the server's Unix socket (1), where a round trip costs almost nothing. Opens it,
// labels the benchmark "tcp" or "socket" and, when it cannot connect, skips it (Ok() false);
// the engine is back on TCP when this goes.
class TBenchTransport
{
public:
    TBenchTransport(TBenchServer &Server, benchmark::State &State);
    ~TBenchTransport();
    TBenchTransport(const TBenchTransport &) = delete;
    TBenchTransport &operator=(const TBenchTransport &) = delete;
    bool Ok() const { return FOk; }

private:
    TBenchServer &FServer;
    bool FOk = false;
};

// A key of the [client] section of the password file of the server in ServerDir
// (scripts/db-server), Default when it is not there.
QString ClientOption(const QString &ServerDir, const QString &Key, const QString &Default);

// Raw Connector/C on the given connection; a failed statement ends the program, except
// where the calling thread allows a refusal (RawRefusalsAllowed): a statement the server
// refused over a clash with another session (1213, or 1205) then throws TRawRefused, and the
// caller rolls back and tries again.
void RawExec(MYSQL *Raw, const QByteArray &Sql);
struct TRawRefused
{
    int No;
};
class RawRefusalsAllowed
{
public:
    RawRefusalsAllowed();
    ~RawRefusalsAllowed();
    RawRefusalsAllowed(const RawRefusalsAllowed &) = delete;
    RawRefusalsAllowed &operator=(const RawRefusalsAllowed &) = delete;
};
// The first cell of the first row as a number (0 without one).
qint64 RawValue(MYSQL *Raw, const QByteArray &Sql);
// Every row of a result fetched and every cell's bytes touched; the number of rows.
int RawRows(MYSQL *Raw, const QByteArray &Sql);

// The first cell of the first row as text (empty without one).
QByteArray RawText(MYSQL *Raw, const QByteArray &Sql);

// What a saved document left in the tables, a line a row, to hold a raw form to the rows
// the program's save writes: the header, its tracking row, its lines and their running
// state, its sales row and payments where the tables are there, and the stock rows and
// units of the items FirstItem to FirstItem + Items - 1 (every item given as its place from
// FirstItem, so that two forms may write the same rows for two runs of items). Every
// column is there but those no form decides: the keys the server hands out, the document's
// GUID and number (the forms take turns on one counter) and clock times; a floating-point
// cell is given to 9 decimals (two forms' sums may differ in the last bit).
QString DocumentRows(MYSQL *Raw, qint64 DocId, quint32 FirstItem, int Items);
// The first line where two such texts differ ("" when they are the same).
QString FirstDifference(const QString &Raw, const QString &Ours);

// The mark a save writes right after its BEGIN (a lost answer to the COMMIT is settled by
// it), as the program writes it.
void RawCommitMark(MYSQL *Raw);

// A catalogue of N items for the store benchmarks: item k has code k, names in Arabic and
// English, 3 units (factors 1, 6 and 24; the first the sale, purchase and report unit)
// and 2 barcodes ("628" or "629" followed by k in ten digits, for its first and second
// unit).
void MakeCatalogue(TBenchServer &Server, int Items);
QByteArray CatalogueBarcode(quint32 Item, int Unit);
// The hand-written read of what a scanned line shows in store 1: the item, the barcode's
// unit with its prices and factor, and the stock, in one joined statement.
QByteArray CatalogueScanSql(const QByteArray &Barcode);

// What the raw forms write as the program does, taken from a document it saved
// (TakeProgramValues): the program version's id of the header row (as its first save
// registered it), and the machine and user of the tracking row; RawHeaderCustom the empty
// custom fields the program writes into a header row.
extern int RawExeVerId;
extern QString RawMachineName;
extern int RawUserId;
void TakeProgramValues(MYSQL *Raw, qint64 DocId);
inline constexpr char RawHeaderCustom[] = "{\"count\":\"0\", \"data\":[]}";

// Steps the hand-written saves share (store 1). Keys First, First + 1, ... (Count of them)
// joined by commas, for an IN list.
QString RawKeys(qint64 First, int Count);
// The stock rows of the items Items (RawKeys) locked by their keys, one read: their costs in
// the items' order, Count of them.
std::vector<double> RawLockedCosts(MYSQL *Raw, const QString &Items, int Count);
// The stock of the items First, First + 1, ... (Count of them) lowered by Qty, one statement
// an item.
void RawStockOut(MYSQL *Raw, quint32 First, int Count, double Qty);
// After the stock rows: the lines Dets' running state (stock, what came in and the average
// after each) in one INSERT ... SELECT, dated DocDate, and the items' unit cost from the
// store's average in one UPDATE.
void RawRunningStateAndUnitCost(MYSQL *Raw, const QString &Dets, const QString &Items, int DocDate);

// The day number RawSaleInvoice dates its sales (the program dates a new document today).
extern int RawDocDate;

// The hand-written save of a new cash sale of type DocTypeId in store 1 by man ManId: the
// type's counter raised and read in one statement, the header, the tracking row, one line
// of item FirstItem + i (i from 0 to Lines - 1) of quantity Qty at Price(i) each in one
// INSERT, the stock rows locked and then one statement an item, the lines' running state and the items' unit cost (one statement
// each), the sales header row and its cash payment, in one transaction (its commit mark
// written first). BeforeCommit, when given, runs in it with the new document's id last, and
// the document is then numbered just before it (the header written without its number and
// given it then, as an e-invoiced sale is numbered). Numbered, when given, is set to the
// moment the counter's raise answered: the type's counter is held from then to the COMMIT.
void RawSaleInvoice(MYSQL *Raw, int DocTypeId, quint32 ManId, int Lines, double Qty,
                    const std::function<double(int)> &Price, quint32 FirstItem = 1,
                    const std::function<void(qint64 DocId)> &BeforeCommit = {}, Clock::time_point *Numbered = nullptr);

// A reference file of the e-invoicing tests (testdata/einvoice/ under the shared folder,
// DUKANOR_SHARED_DIR or ../shared beside the sources), trimmed; empty when missing.
QString SharedEinvoiceFile(const QString &Rel);

double Median(std::vector<double> Values);
// Processor seconds the calling thread has used so far.
double ThreadCpu();
QString LoadAverage();

// Seconds that Fn takes.
template <typename F>
double TimeIt(F &&Fn)
{
    const auto t0 = Clock::now();
    Fn();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Times RawFn and OursFn once in every iteration (their order alternating), after one
// untimed round of each; Prepare, when given, runs untimed before every round (the lines of
// a document entered before its save is timed). Reports raw_ms, ours_ms and ratio
// (medians). With Server set, also the processor time each form costs a round, the
// server's and the calling thread's (means), and their ratio: on a busy machine the times
// wait for processors, the processor time does not.
struct TPair
{
    std::vector<double> Raw, Ours;
    bool Warm = true;
    const TBenchServer *Server = nullptr;
    double RawServerCpu = 0, OursServerCpu = 0, RawClientCpu = 0, OursClientCpu = 0;
    void Iterate(benchmark::State &State, const std::function<void()> &RawFn, const std::function<void()> &OursFn,
                 const std::function<void()> &Prepare = {});
    void Report(benchmark::State &State, const char *Prefix = "") const;
};

// The program's main (it makes the core application object unless the caller made one):
// starts the server, runs Setup, runs the benchmarks, runs Teardown
// (process-wide objects that hold the engine go first) and stops the server.
int Main(int argc, char **argv, TBenchServer &Server, const std::function<bool(TBenchServer &)> &Setup,
         const std::function<void()> &Teardown = {}, bool MultiStatements = true);

// The plan of Sql on Engine, a line per table ("table type key rows"; "  (no plan)" when EXPLAIN
// fails). With Keys: the keys the tables named in Tables are read by ("-" for none), joined by
// commas; every table's when Tables is empty.
QString PlanOf(TAbstractDbEngine *Engine, const QString &Sql, QString *Keys = nullptr, const QStringList &Tables = {});

} // namespace bench
