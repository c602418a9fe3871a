// Saving a new 20-line document through the document framework (module-less document,
// header with its number from the type's counter, 20 lines, one transaction with the
// snapshot around it) against a hand-written transaction that sends the same statements
// through MariaDB Connector/C, on the same private server and connection in the same run.
//
// Each iteration times both forms one right after the other, their order alternating, so
// the load of a shared machine falls on both; the medians of both and their ratio are
// reported, with the statements each save sends (the server's own count).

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

#include "documents/BaseDocType.h"
#include "documents/Doc.h"
#include "documents/DocComponent.h"
#include "BenchSupport.h"
#include "foundation/SqlTemplates.h"
#include "foundation/ValueHelpers.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/db/MySqlClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// The one connection both forms share. The engine owns it and raw only borrows its handle, so raw
// is valid only while engine lives.
struct Server
{
    QString dir;
    std::unique_ptr<TEngineMySql> engine;
    MYSQL *raw = nullptr;
};
Server *g_server = nullptr;

// Blocks until the fixture script ends, for at most 300000 ms (five minutes). A timeout, a crash
// and a non-zero exit code all give false.
bool run(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(DUKANOR_SOURCE_DIR "/tests/dbfixture"), args);
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}


// For setup statements, where going on makes no sense: a negative result ends the program. Zero
// affected rows is not a failure, so DDL passes.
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
    return g_server->engine->ExecuteScript(lines.join(QLatin1Char('\n'))) >= 0;
}

bool startServer()
{
    // Static, so that the directory outlives this function. A plain local would delete the
    // server's data directory on return, while the server still runs in it.
    static QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/dukanor-bench-XXXXXX"));
    // Set before the server is started, so that stopServer() can find the directory even when a
    // later step here fails. The engine is still null then, which its reset() accepts.
    g_server = new Server;
    g_server->dir = tmp.path() + QStringLiteral("/db");
    if (!run({QStringLiteral("start"), g_server->dir}))
        return false;
    QFile f(g_server->dir + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    auto engine = std::make_unique<TEngineMySql>();
    // A numeric address and not "localhost", which the client library takes as a request for the
    // Unix socket, ignoring the port.
    engine->SetServerName(QStringLiteral("127.0.0.1"));
    engine->SetPort(QString::fromLatin1(f.readAll()).trimmed().toInt());
    engine->SetUserName(bench::ClientOption(g_server->dir, QStringLiteral("user"), QStringLiteral("root")));
    engine->SetPassward(bench::ClientOption(g_server->dir, QStringLiteral("password"), QString()));
    engine->SetMltiStatements(true);
    engine->Connect();
    if (!engine->Connected())
        return false;
    // Must come before the first exec(), which reaches the engine through g_server.
    g_server->engine = std::move(engine);
    exec(QStringLiteral("CREATE DATABASE bench CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    g_server->engine->OpenDatabase(QStringLiteral("bench"));
    if (!runSchemaFile(QStringLiteral("sql/schema/03_appcore_masterdata.sql"))
        || !runSchemaFile(QStringLiteral("sql/schema/05_documents.sql")))
        return false;
    exec(QStringLiteral("CREATE TABLE bench_lines (LineId INT UNSIGNED NOT NULL AUTO_INCREMENT, DocId BIGINT NOT NULL, "
                        "ItemId INT NOT NULL, Qty DECIMAL(18,4) NOT NULL, Price DECIMAL(18,4) NOT NULL, OrderIdx INT "
                        "NOT NULL, PRIMARY KEY (LineId), KEY (DocId)) ENGINE=InnoDB"));
    // Type 901 is the row both forms take their numbers from, so it must exist before a document
    // of that type is made. Its MainType 9 matches the constant in headerInsert().
    exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType) "
                        "VALUES (901, '901', 'مستند', 'Bench document', 9)"));
    // Sharing the connection also lets the session's statement counter cover both forms.
    g_server->raw = static_cast<MYSQL *>(g_server->engine->InternalObj());
    WorkDbEngine = g_server->engine.get();
    return true;
}

// Takes the set-up down in reverse: first the borrowed pointers, then the engine with its
// connection, and only then the server process.
void stopServer()
{
    if (!g_server)
        return;
    WorkDbEngine = nullptr;
    g_server->raw = nullptr;
    g_server->engine.reset();
    run({QStringLiteral("stop"), g_server->dir});
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count averages the middle
// two: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Column 1 of the SHOW row is the value, column 0 the name. The SHOW is itself a counted
// statement, so a difference of two calls includes one of them.
qint64 questions()
{
    return g_server->engine->GetValue(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"), 1).toLongLong();
}

// ---- the framework's document ------------------------------------------------------------

QString headerInsert(int type, const QString &code, const QString &guid)
{
    // DocId goes in as 0 for the server to generate the key, which both callers read back
    // afterwards. Code and guid are filled in by one arg() call, so a percent sign in the code
    // cannot be taken for the guid's placeholder.
    return QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, DocGUID, "
                          "DocIntegrationResult, DocCustomData) VALUES (0, %1, 9, '%2', 46000, '%3', '', '')")
        .arg(type)
        .arg(code, guid);
}

QString lineInsert(qint64 doc, int item, int order)
{
    return QStringLiteral("INSERT INTO bench_lines (DocId, ItemId, Qty, Price, OrderIdx) VALUES (%1, %2, 2, 10.25, %3)")
        .arg(doc)
        .arg(item)
        .arg(order);
}

class TBenchHeader : public TDocBasic
{
public:
    using TDocBasic::TDocBasic;
    bool DoSave() override
    {
        // The cast holds because TBenchDoc::GetDocTypeClass() makes a TBaseDocType.
        auto *type = static_cast<TBaseDocType *>(FDoc->TypeData());
        QString code;
        type->GetNewDocCode(code);
        const QString guid = MakeGUID();
        if (ExecuteSimpleQuery(headerInsert(FDoc->DocType(), code, guid)) < 1)
            return false;
        // Read straight after the INSERT, before the counter's update can replace the connection's
        // last generated id.
        const qint64 id = LastInsertId();
        if (id <= 0 || !type->UpdateDocCounter())
            return false;
        // The lines put this id in their DocId column, so the header has to be saved before them.
        FDoc->SetDocId(id);
        FDocCode = code;
        FDocGUID = guid;
        return true;
    }
};

class TBenchLine : public TCollectionDocChild
{
public:
    using TCollectionDocChild::TCollectionDocChild;
    quint32 GetDbId() override { return FDbId; }
    void SetDbId(quint32 Value) override { FDbId = Value; }
    TBiRecord *GetObj() override { return &FItem; }
    // Sends no query for the item here: every id is accepted, so items 1001 to 1020 need no master
    // data rows.
    bool LoadById(quint32 Id) override
    {
        FItem.SetId(Id);
        ChildModified(true);
        return true;
    }
    bool LoadFromRecordSet(TAbstractRecordSet *) override { return false; }
    bool DoValidate() override { return true; }
    bool DoSave() override
    {
        if (FOwner->ExecuteSimpleQuery(lineInsert(FOwner->Doc()->DocId(), int(ItemId()), OrderIdx())) < 1)
            return false;
        // LineId is INT UNSIGNED, so the generated key fits 32 bits.
        FDbId = quint32(FOwner->LastInsertId());
        return true;
    }

private:
    quint32 FDbId = 0;
    TBiRecord FItem;
};

class TBenchLines : public TCollectionDocComponent
{
public:
    using TCollectionDocComponent::TCollectionDocComponent;
    // There is no load statement, in step with TBenchLine::LoadFromRecordSet() refusing: lines
    // enter only through AddItem().
    bool GetLoadSql(QString &Sql, qint64) override
    {
        Sql.clear();
        return false;
    }
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override
    {
        return std::make_unique<TBenchLine>(this, Values);
    }
};

// Plugs the bench header, lines and type into the framework through its virtual factories. A base
// constructor cannot reach these overrides, so they can take effect only once the object is built.
// Lines is a borrowed pointer, null until CreateComponents() has run.
class TBenchDoc : public TDoc
{
public:
    using TDoc::TDoc;
    std::unique_ptr<TDocType> GetDocTypeClass(qint16) override { return std::make_unique<TBaseDocType>(this); }
    std::unique_ptr<TDocBasic> GetBasicDataClass() override { return std::make_unique<TBenchHeader>(this); }
    void CreateComponents() override { Lines = AddComponent<TBenchLines>(); }
    TBenchLines *Lines = nullptr;
};

// Called again and again on the same object; New() begins another document each time, so each save
// inserts a header and 20 lines instead of updating the last ones.
bool saveOurs(TBenchDoc &doc)
{
    if (!doc.New())
        return false;
    for (int i = 1; i <= 20; ++i)
        doc.Lines->AddItem(quint32(1000 + i));
    return doc.Save();
}

// ---- the hand-written transaction -----------------------------------------------------------

void rawExec(const QByteArray &sql)
{
    const auto &a = mysqlclient::api();
    if (a.real_query(g_server->raw, sql.constData(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "raw statement failed: %s\n", a.error(g_server->raw));
        std::exit(1);
    }
    // A result set must be taken off the connection before the next statement, or the client
    // reports commands out of sync. Statements without rows give null here.
    if (MYSQL_RES *res = a.store_result(g_server->raw))
        a.free_result(res);
}

// First cell of the first row as a number; no result, no row and NULL all give 0, so a counter of
// NULL leads to document number 1.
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

// Sends 25 statements: BEGIN, the locking SELECT, the header, the counter update, 20 lines and
// COMMIT. With a counter of 41 the document gets code 42 and the UPDATE stores 42.
void saveRaw()
{
    const auto &a = mysqlclient::api();
    rawExec("BEGIN");
    // The counter row is read under a lock, as the framework's numbering does.
    const qint64 counter = rawValue("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=901 FOR UPDATE") + 1;
    rawExec(headerInsert(901, QString::number(counter), MakeGUID()).toUtf8());
    // Must be read before the UPDATE, which generates no key and would set the client's insert id
    // to 0.
    const qint64 doc = qint64(a.insert_id(g_server->raw));
    rawExec("UPDATE admn_doc_types SET DocCounter=DocCounter+1 WHERE DocTypeId=901");
    for (int i = 1; i <= 20; ++i)
        rawExec(lineInsert(doc, 1000 + i, i - 1).toUtf8());
    rawExec("COMMIT");
}

void BM_SaveNewDocument20(benchmark::State &state)
{
    // Made once, outside the timed loop, so loading the type is not part of a save's cost.
    auto doc = TDoc::Make<TBenchDoc>(nullptr, qint16(901));
    if (!doc->TypeData()->IsReady()) {
        state.SkipWithError("the bench type was not loaded");
        return;
    }
    // Statements each form sends for one save, counted by the server.
    qint64 q0 = questions();
    // This counting round also serves as the untimed warm-up of both forms.
    saveRaw();
    // The 1 taken off is the closing SHOW itself: from 100 to 126 means 25 statements for the
    // save.
    const qint64 rawStatements = questions() - q0 - 1;
    q0 = questions();
    if (!saveOurs(*doc)) {
        state.SkipWithError("the document was not saved");
        return;
    }
    const qint64 ourStatements = questions() - q0 - 1;

    std::vector<double> raw, ours;
    bool rawFirst = true;
    for (auto _ : state) {
        double r = 0, o = 0;
        auto timeRaw = [&] {
            const auto t0 = Clock::now();
            saveRaw();
            r = std::chrono::duration<double>(Clock::now() - t0).count();
        };
        auto timeOurs = [&] {
            const auto t0 = Clock::now();
            if (!saveOurs(*doc))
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
        raw.push_back(r);
        ours.push_back(o);
        // The library's own time column therefore shows our form alone; the raw form appears only
        // in the counters.
        state.SetIterationTime(o);
    }
    const double mr = median(raw), mo = median(ours);
    // Samples are in seconds, so 0.004 is reported as 4 ms, although the time column is in
    // microseconds.
    state.counters["raw_ms"] = mr * 1e3;
    state.counters["ours_ms"] = mo * 1e3;
    state.counters["ratio"] = mr > 0 ? mo / mr : 0;
    state.counters["raw_statements"] = double(rawStatements);
    state.counters["our_statements"] = double(ourStatements);
}

// An odd count makes the median a real sample, the 101st of 201 in sorted order. UseManualTime()
// is what makes the library use the times given to SetIterationTime().
BENCHMARK(BM_SaveNewDocument20)->Iterations(201)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!startServer()) {
        std::fprintf(stderr, "the private database server could not be started\n");
        // The start may have failed after the server process was already up, so it is stopped here
        // too.
        stopServer();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Has to happen before main() returns, since the static temporary directory is deleted at
    // program exit.
    stopServer();
    return 0;
}
