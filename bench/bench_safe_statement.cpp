// The statement of a safe with 200,000 vouchers (the large company of bench/SafeCompany.h,
// 50,000 more in another safe) as the statement window gets it: the safes' report builder
// reads the named statement and fills it, the window puts its language in, the engine runs
// it and every cell of the result is read; against one hand-written statement over the same
// rows (the running balance of the safe's lines up to the end of the period, those of the
// period kept) run and read through raw Connector/C on the same connection in the same run.
// Periods: one month, and the whole year. Before the clock, each statement's plan is read
// (EXPLAIN) and the index the safe's lines are found by is reported; the statement's last
// balance is checked against the balance the generator's rule gives.

#include <QString>
#include <cstdio>

#include "BenchSupport.h"
#include "ReportApp.h"
#include "SafeCompany.h"
#include "foundation/BiRecords.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "safes/SafesEngine.h"

namespace {

using namespace bench;

constexpr int Vouchers = 200000;

TBenchServer g_server;
TReportApp g_app;

MYSQL *raw()
{
    return g_server.Raw();
}

bool setup(TBenchServer &s)
{
    TSafeCompany company;
    company.Safe1Vouchers = Vouchers;
    if (!MakeSafeCompany(s, company))
        return false;
    g_app.Start(s.Engine());
    return true;
}

void teardown()
{
    g_app.Stop();
}

// The statement as the window asks for it (English names).
QString ourSql(int Safe, int From, int To)
{
    QString sql;
    GetRepSafeStatmentSql(From, To, Safe, 0, sql);
    return SFormat(sql, QStringLiteral("$LangChar"), {SqlRaw(QStringLiteral("L"))});
}

// The same rows written by hand: the safe's lines of the period with their running balance
// on top of the balance before it.
QByteArray rawSql(int Safe, int From, int To)
{
    return QStringLiteral(
               "SELECT d.DocDate, d.DocCode, t.DocTypeNameL, pm.PmNameL, d.DocNotes, IF(ds.Effect > 0, ds.ValueL, 0), "
               "IF(ds.Effect < 0, ds.ValueL, 0), GREATEST(o.Bal + SUM(ds.ValueL * ds.Effect) OVER w, 0), GREATEST(-(o.Bal "
               "+ SUM(ds.ValueL * ds.Effect) OVER w), 0), d.DocTypeId, d.DocId FROM docs_safes AS ds INNER JOIN docs AS "
               "d ON d.DocId = ds.DocId LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId LEFT JOIN "
               "saf_pay_methods AS pm ON pm.PmId = ds.PmId CROSS JOIN (SELECT IFNULL(SUM(b.ValueL * b.Effect), 0) AS "
               "Bal FROM docs_safes AS b INNER JOIN docs AS bd ON bd.DocId = b.DocId WHERE (b.SafeId = %1) AND "
               "(bd.Deleted = 0) AND (bd.DocDate < %3)) AS o WHERE (ds.SafeId = %1) AND (d.Deleted = 0) AND (ds.Effect "
               "<> 0) AND (d.DocDate BETWEEN %3 AND %2) WINDOW w AS (ORDER BY d.DocDate, d.DocId, ds.Idx) ORDER BY "
               "d.DocDate, d.DocId, ds.Idx")
        .arg(QString::number(Safe), QString::number(To), QString::number(From))
        .toUtf8();
}

// Every row of our statement read as the grid reads it; the rows and the last balance.
int readOurs(const QString &Sql, double *LastBalance = nullptr)
{
    auto rs = g_server.Engine()->CreateRecordSet(QString(), Sql);
    if (!rs)
        return -1;
    qint64 bytes = 0;
    const qint64 n = rs->RowCount();
    for (qint64 r = 0; r < n; ++r)
        for (int f = 0; f < rs->FieldsCount(); ++f)
            bytes += rs->GetValue(r, f).toString().size();
    benchmark::DoNotOptimize(bytes);
    if (LastBalance && n > 0)
        *LastBalance = rs->GetValue(n - 1, 7).toDouble() - rs->GetValue(n - 1, 8).toDouble();
    return int(n);
}

// The plan of a statement, a line per table ("table type key rows"), and the indexes the
// safe's lines are found by.
QString planOf(const QString &Sql, QString &SafeKeys)
{
    return bench::PlanOf(g_server.Engine(), Sql, &SafeKeys,
                         {QStringLiteral("dsf"), QStringLiteral("ds"), QStringLiteral("b")});
}

void BM_SafeStatement(benchmark::State &State)
{
    // Argument 0: the safe; 1: one month (the fourth, 0) or the whole year (1).
    const int safe = int(State.range(0));
    const bool year = State.range(1) == 1;
    const int count = safe == 1 ? Vouchers : TSafeCompany().Safe2Vouchers;
    const int from = year ? 45000 : 45090;
    const int to = year ? 45359 : 45119;
    const QString ours = ourSql(safe, from, to);
    const QByteArray hand = rawSql(safe, from, to);
    QString ourIndex, rawIndex;
    const QString ourPlan = planOf(ours, ourIndex), rawPlan = planOf(QString::fromUtf8(hand), rawIndex);
    std::printf("statement of safe %d, %s, plan (table type key rows):\n ours:\n%s hand-written:\n%s", safe,
                year ? "the year" : "a month", qPrintable(ourPlan), qPrintable(rawPlan));
    double balance = 0;
    const int rows = readOurs(ours, &balance);
    const int rawRows = RawRows(raw(), hand);
    // Ours has the opening row first.
    if (rows != rawRows + 1 || qAbs(balance - SafeCompanyBalance(count, to)) > 0.005) {
        State.SkipWithError("the statement does not give the generated rows");
        return;
    }
    TPair p;
    p.Iterate(State, [&] { RawRows(raw(), hand); },
              [&] {
                  // The builder runs each time, as each Display asks it again.
                  readOurs(ourSql(safe, from, to));
              });
    State.counters["rows"] = rows;
    State.counters["uses_safe_doc_index"] = ourIndex.contains(QLatin1String("IX_docs_safes_safe_doc")) ? 1 : 0;
}

BENCHMARK(BM_SafeStatement)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
