// Store documents against hand-written Connector/C transactions on the same server and
// connection in the same run:
//  - saving a new 20-line receipt and a new 20-line issue whose lines are already entered
//    (the header numbered on the store's counter, its tracking row, the 20 lines, the stock
//    rows with their quantity and moving-average cost) against a transaction writing the
//    same rows: header and counter, tracking row, the 20 lines in one INSERT, one stock
//    statement per item, the lines' running state in one INSERT and the items' unit cost
//    in one UPDATE;
//  - the whole act: 20 lines added by scanned barcodes, then saved, against 20 joined reads
//    and the same hand-written transaction;
//  - a 20-line receipt into items with 100 earlier lines against one into items with
//    100,000 earlier lines, one right after the other.
// Every save also reports the statements it sent, those run inside stored procedures
// included (the server's own count), beside those of the hand-written form.
//
// The catalogue: 20,000 items with 3 units and 2 barcodes each (bench/BenchSupport).

#include <QStringList>
#include <cstdio>

#include "BenchSupport.h"
#include "StoreDocsEnv.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/ValueHelpers.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreModule.h"

namespace {

using namespace bench;

constexpr int Lines = 20;
// The program's saves of the save benchmarks write items 21 to 40, the raw forms 1 to 20.
constexpr quint32 OurFirst = 21;
// Items of the history benchmark: 20 with a short history, 20 with a long one.
constexpr quint32 ShortHistoryFirst = 1001;
constexpr quint32 LongHistoryFirst = 2001;
constexpr int ShortHistoryLines = 100;
constexpr int LongHistoryLines = 100000;

// The tables a save adds rows to (it also changes the store's counter, the stock rows and
// the items' unit cost, as the raw forms do).
const QStringList WrittenTables{QStringLiteral("docs"), QStringLiteral("docs_tracking"), QStringLiteral("doc_det"),
                                QStringLiteral("doc_det_qty"), QStringLiteral("docs_commit_marks")};

TBenchServer g_server;
TStoreDocsEnv g_env;

MYSQL *raw()
{
    return g_server.Raw();
}

bool setup(TBenchServer &s)
{
    if (!s.RunStoreSchema())
        return false;
    s.Exec(QStringLiteral("UPDATE stor_stores SET StoreCode='M1' WHERE StoreId=1"));
    s.Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                          "StoreEffect, DocNoFormat, GridOptions) VALUES (201, '201', 'إذن إضافة', 'Receipt', 2, 1, "
                          "'{S}/#####', 393222), (204, '204', 'إذن صرف', 'Issue', 2, -1, '{S}/#####', 393222)"));
    MakeCatalogue(s, 20000);
    // The documents of the earlier lines, dated before every document the benchmarks save
    // (which get the ids after them).
    s.Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocDate, StoreId, DocEffect, "
                          "DocIntegrationResult, DocCustomData) VALUES (1, 202, 2, 45000, 1, 1, '', ''), (2, 201, 2, "
                          "45001, 1, 1, '', '')"));
    // Stock for the issues: a large opening quantity of every item that the saves use.
    s.Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice) SELECT 1, seq, 1000000, "
                          "1000000, 1 FROM seq_1_to_40"));
    s.Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, Effect, IsDirty, "
                          "UnitPrice, Price, PPrice, UnitCost) SELECT 1, 1, seq, 1, 1, 1000000, 1, 0, 1, 1, 1, 1 FROM "
                          "seq_1_to_40"));
    // The history items: their earlier lines, costed, and stock rows that agree with them.
    for (const auto &[first0, lines] : {std::pair{ShortHistoryFirst, ShortHistoryLines},
                                       std::pair{LongHistoryFirst, LongHistoryLines}}) {
        const QString first = QString::number(first0), last = QString::number(first0 + Lines - 1);
        s.Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, Effect, IsDirty, "
                              "UnitPrice, Price, PPrice, UnitCost) SELECT 2, 1, %1 + MOD(seq, %2), 1, 1, 3, 1, 0, 4, 4, 4, "
                              "4 FROM seq_0_to_%3")
                   .arg(first, QString::number(Lines), QString::number(lines - 1)));
        s.Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice) SELECT StoreId, ItemId, "
                              "SUM(UnitQty), SUM(UnitQty), 4 FROM doc_det WHERE ItemId BETWEEN %1 AND %2 GROUP BY "
                              "StoreId, ItemId")
                   .arg(first, last));
    }
    g_env.Start(s);
    return true;
}

void teardown()
{
    g_env.Stop();
}

std::unique_ptr<TStoreModule> makeModule(qint16 Type)
{
    auto m = MakeModule<TStoreModule>(Type, g_server.Engine());
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    m->UseStore(1);
    if (!m->Doc() || !m->Doc()->TypeData()->IsReady())
        return nullptr;
    return m;
}

double qtyOf(int Iteration)
{
    return 2 + (Iteration % 3);
}

double priceOf(int Line)
{
    return 4.0 + Line * 0.25;
}

// A new document with 20 lines of the items First.. added by id.
bool enterLines(TStoreModule &M, quint32 First, int Iteration)
{
    TStoreDoc *d = M.Doc();
    if (!d->New())
        return false;
    for (int i = 0; i < Lines; ++i) {
        TStoreDetItem *l = d->Items()->Add(First + quint32(i));
        if (!l)
            return false;
        l->SetUnitQty(Money::fromDouble(qtyOf(Iteration)));
        l->SetUnitPrice(priceOf(i));
    }
    return true;
}

// ---- the hand-written forms ------------------------------------------------------------
// What a careful hand writes for the same rows, in the fewest statements: the commit mark
// right after BEGIN (as the program writes it), the store's counter raised and read in one
// statement, the header, its tracking row, the 20 lines in one INSERT, one statement a
// stock row, the lines' running state in one INSERT ... SELECT and the items' unit cost in
// one UPDATE. Each is checked against the program's save row for row (DocumentRows).

// The date both forms give their documents (the program's new document takes today).
int g_docDate = 0;

// Header, counter and tracking row of a new document; its id.
qint64 rawHeader(int Type, const char *Counter)
{
    RawExec(raw(), QByteArray("UPDATE stor_stores SET ") + Counter + "=LAST_INSERT_ID(" + Counter
                       + "+1) WHERE StoreId=1");
    const qint64 counter = qint64(mysqlclient::api().insert_id(raw()));
    RawExec(raw(), QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, StoreId, DocEffect, "
                                  "DocGUID, DocNotes, ExeVerId, DocIntegrationResult, DocCustomData, CustomFldsValue) "
                                  "VALUES (0, %1, 2, 'M1/%2', %5, 1, %3, '%4', '', %6, '', '', '%7')")
                       .arg(QString::number(Type), QString::number(counter).rightJustified(5, QLatin1Char('0')),
                            QString::number(Type == 201 ? 1 : -1), MakeGUID(), QString::number(g_docDate),
                            QString::number(RawExeVerId), QLatin1String(RawHeaderCustom))
                       .toUtf8());
    const qint64 doc = qint64(mysqlclient::api().insert_id(raw()));
    RawExec(raw(), QStringLiteral("INSERT INTO docs_tracking (Idx, DocId, UserId, ActionId, ActionTime, MachineName) "
                                  "VALUES (0, %1, %2, 1, 46000.5, '%3')")
                       .arg(QString::number(doc), QString::number(RawUserId), EscapeSqlText(RawMachineName))
                       .toUtf8());
    return doc;
}

// The 20 lines in one INSERT; Cost per line (the price for a receipt). The first line's
// key (one INSERT of many rows takes consecutive ones from it).
qint64 rawLines(qint64 Doc, quint32 First, int Effect, double Qty, const std::vector<double> &Cost)
{
    QStringList rows;
    for (int i = 0; i < Lines; ++i)
        rows << QStringLiteral("(%1, 1, %2, 1, %3, %4, 1, %3, 1, %5, %6, 0, '', '', '', %3)")
                    .arg(QString::number(Doc), QString::number(First + quint32(i)), QString::number(priceOf(i)),
                         QString::number(Qty), QString::number(Effect), QString::number(Cost[size_t(i)], 'g', 17));
    // (PPrice: the unit's purchase price in the catalogue; the price with its VAT, at 0 %.)
    RawExec(raw(), ("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitPrice, UnitQty, UnitFactor, Price, PPrice, "
                    "Effect, UnitCost, IsDirty, Specifications, Notes, Memo, UnitPriceVAT) VALUES "
                    + rows.join(QLatin1Char(',')))
                       .toUtf8());
    return qint64(mysqlclient::api().insert_id(raw()));
}

qint64 rawReceipt(quint32 First, int Iteration)
{
    RawExec(raw(), "BEGIN");
    RawCommitMark(raw());
    const qint64 doc = rawHeader(201, "InDocCounter");
    const double qty = qtyOf(Iteration);
    std::vector<double> cost;
    for (int i = 0; i < Lines; ++i)
        cost.push_back(priceOf(i));
    const qint64 det = rawLines(doc, First, 1, qty, cost);
    // The stock row with its new quantity and moving-average cost, one statement an item.
    for (int i = 0; i < Lines; ++i)
        RawExec(raw(), QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice) VALUES (1, %1, "
                                      "%2, %2, %3) ON DUPLICATE KEY UPDATE PPrice=IF(Stock<=0, %3, "
                                      "(Stock*PPrice+%2*%3)/(Stock+%2)), Qty=Qty+%2, Stock=Stock+%2")
                           .arg(QString::number(First + quint32(i)), QString::number(qty), QString::number(priceOf(i)))
                           .toUtf8());
    RawRunningStateAndUnitCost(raw(), RawKeys(det, Lines), RawKeys(First, Lines), g_docDate);
    RawExec(raw(), "COMMIT");
    return doc;
}

qint64 rawIssue(quint32 First, int Iteration)
{
    RawExec(raw(), "BEGIN");
    RawCommitMark(raw());
    const qint64 doc = rawHeader(204, "OutDocCounter");
    const double qty = qtyOf(Iteration);
    // The costs of the items, their stock rows locked by their keys.
    const std::vector<double> cost = RawLockedCosts(raw(), RawKeys(First, Lines), Lines);
    const qint64 det = rawLines(doc, First, -1, qty, cost);
    RawStockOut(raw(), First, Lines, qty);
    RawRunningStateAndUnitCost(raw(), RawKeys(det, Lines), RawKeys(First, Lines), g_docDate);
    RawExec(raw(), "COMMIT");
    return doc;
}

// The hand-written read of what a scanned line shows: the item, its units and their
// prices and its stock in the store, in one joined statement.
void rawScan(const QByteArray &Code)
{
    RawRows(raw(), CatalogueScanSql(Code));
}

QByteArray scanCode(int Line)
{
    // Items 1..20, the first line of each in its base unit, every other in its second unit.
    return CatalogueBarcode(quint32(Line + 1), Line % 2 == 0 ? 1 : 2);
}

// ---- the benchmarks ----------------------------------------------------------------------

// Saving a new 20-line document whose lines were entered before the clock started. The
// raw form writes items 1 to 20, the program items 21 to 40, whose rows start the same:
// after every round both have written the same rows, which are compared (DocumentRows) after
// the untimed rounds and, for the stock rows and units, after the timed ones too.
// Range 0: over TCP (0) or over the server's Unix socket (1), where a round trip costs
// almost nothing and what a save does besides its statements shows.
void saveBench(benchmark::State &State, qint16 Type)
{
    const TBenchTransport transport(g_server, State);
    if (!transport.Ok())
        return;
    auto m = makeModule(Type);
    if (!m) {
        State.SkipWithError("the document type was not loaded");
        return;
    }
    const bool receipt = Type == 201;
    auto rawFn = [&](int It) { return receipt ? rawReceipt(1, It) : rawIssue(1, It); };
    auto lastDoc = [] { return RawValue(raw(), "SELECT MAX(DocId) FROM docs"); };
    // One round of each first (the process's first save also registers its program
    // version); the statements are those of the second, and so are the rows each form
    // writes, which must be the same.
    qint64 rawStatements = 0, ourStatements = 0;
    QString rawRows, ourRows;
    for (int warm = 0; warm < 2; ++warm) {
        // The program's save first: the raw form writes the date and version it wrote.
        bool saved = enterLines(*m, OurFirst, 0);
        ourRows = g_server.RowsAddedBy(WrittenTables, [&] {
            ourStatements = g_server.StatementsOf([&] { saved = saved && m->Doc()->Save(); });
        });
        if (!saved) {
            State.SkipWithError("the document was not saved");
            return;
        }
        const qint64 ourDoc = lastDoc();
        g_docDate = m->Doc()->Data()->DocDate();
        TakeProgramValues(raw(), ourDoc);
        qint64 rawDoc = 0;
        rawRows = g_server.RowsAddedBy(WrittenTables, [&] {
            rawStatements = g_server.StatementsOf([&] { rawDoc = rawFn(0); });
        });
        if (rawRows != ourRows) {
            std::fprintf(stderr, "rows written: raw %s, ours %s\n", qPrintable(rawRows), qPrintable(ourRows));
            State.SkipWithError("the raw form does not write the rows the save writes");
            return;
        }
        const QString diff = FirstDifference(DocumentRows(raw(), rawDoc, 1, Lines),
                                             DocumentRows(raw(), ourDoc, OurFirst, Lines));
        if (!diff.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(diff));
            State.SkipWithError("the raw form's rows differ from the save's");
            return;
        }
    }

    TPair p;
    p.Warm = false;
    p.Server = &g_server;
    int it = 0;
    p.Iterate(
        State, [&] { rawFn(it); },
        [&] {
            if (!m->Doc()->Save())
                std::fprintf(stderr, "a save failed\n");
        },
        [&] {
            ++it;
            if (!enterLines(*m, OurFirst, it))
                std::fprintf(stderr, "the lines were not entered\n");
        });
    // Every round wrote the same into both runs of items.
    const QString diff = FirstDifference(DocumentRows(raw(), 0, 1, Lines), DocumentRows(raw(), 0, OurFirst, Lines));
    if (!diff.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(diff));
        State.SkipWithError("the raw form's stock rows differ from the save's after the timed rounds");
    }
    State.counters["raw_statements"] = double(rawStatements);
    State.counters["our_statements"] = double(ourStatements);
}

void BM_SaveReceipt20(benchmark::State &State)
{
    saveBench(State, 201);
}

void BM_SaveIssue20(benchmark::State &State)
{
    saveBench(State, 204);
}

// 20 lines added by scanned barcodes, then saved.
void BM_ScanAndSaveReceipt20(benchmark::State &State)
{
    auto m = makeModule(201);
    if (!m) {
        State.SkipWithError("the document type was not loaded");
        return;
    }
    int it = 0;
    auto ours = [&] {
        TStoreDoc *d = m->Doc();
        d->New();
        for (int i = 0; i < Lines; ++i) {
            TStoreDetItem *l = d->Items()->Add(QString::fromLatin1(scanCode(i)));
            if (!l) {
                std::fprintf(stderr, "a scan found no item\n");
                continue;
            }
            l->SetUnitQty(Money::fromDouble(qtyOf(it)));
        }
        if (!d->Save())
            std::fprintf(stderr, "a save failed\n");
    };
    auto rawFn = [&] {
        for (int i = 0; i < Lines; ++i)
            rawScan(scanCode(i));
        rawReceipt(1, it);
    };
    // The statements of the second round (the first one warms up).
    qint64 rawStatements = 0, ourStatements = 0;
    for (int warm = 0; warm < 2; ++warm) {
        rawStatements = g_server.StatementsOf(rawFn);
        ourStatements = g_server.StatementsOf(ours);
    }
    TPair p;
    p.Warm = false;
    p.Iterate(State, rawFn, [&] {
        ++it;
        ours();
    });
    State.counters["raw_statements"] = double(rawStatements);
    State.counters["our_statements"] = double(ourStatements);
}

// The same 20-line receipt into items with 100 and with 100,000 earlier lines, one right
// after the other; "ratio" is the long history's median over the short one's.
void BM_ReceiptIntoHistory(benchmark::State &State)
{
    auto m = makeModule(201);
    if (!m) {
        State.SkipWithError("the document type was not loaded");
        return;
    }
    qint64 q[2] = {0, 0};
    std::vector<double> shortT, longT;
    int it = 0;
    bool shortFirst = true;
    auto one = [&](quint32 First, qint64 *Statements) {
        if (!enterLines(*m, First, it))
            std::fprintf(stderr, "the lines were not entered\n");
        double t = 0;
        *Statements = g_server.StatementsOf([&] {
            t = TimeIt([&] {
                if (!m->Doc()->Save())
                    std::fprintf(stderr, "a save failed\n");
            });
        });
        return t;
    };
    one(ShortHistoryFirst, &q[0]);
    one(LongHistoryFirst, &q[1]);
    for (auto _ : State) {
        double s, l;
        if (shortFirst) {
            s = one(ShortHistoryFirst, &q[0]);
            l = one(LongHistoryFirst, &q[1]);
        } else {
            l = one(LongHistoryFirst, &q[1]);
            s = one(ShortHistoryFirst, &q[0]);
        }
        shortFirst = !shortFirst;
        ++it;
        shortT.push_back(s);
        longT.push_back(l);
        State.SetIterationTime(l);
    }
    const double ms = Median(shortT), ml = Median(longT);
    State.counters["short_history_ms"] = ms * 1e3;
    State.counters["long_history_ms"] = ml * 1e3;
    State.counters["ratio"] = ms > 0 ? ml / ms : 0;
    State.counters["short_statements"] = double(q[0]);
    State.counters["long_statements"] = double(q[1]);
}

BENCHMARK(BM_SaveReceipt20)->Arg(0)->Arg(1)->Iterations(301)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveIssue20)->Arg(0)->Arg(1)->Iterations(301)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanAndSaveReceipt20)->Iterations(201)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReceiptIntoHistory)->Iterations(201)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
