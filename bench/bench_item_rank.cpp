// The best-selling items report on the large trading company of bench/SalesCompany.h
// (1,000,000 item lines over two years, 20,000 items) as its window gets it: the builder reads
// the named statement and fills it, the engine runs it and every cell of the result is read;
// the best 100 of all 20,000 items by net sales in the first year. Against one hand-written
// statement over the same documents run and read through raw Connector/C on the same
// connection in the same run. It runs twice: on the schema as it is, and with the candidate
// index doc_det (ItemId, DocId) added for the run; before the clock each statement's plan is
// printed (EXPLAIN), and the rows and net total of ours are checked against the hand-written
// form.

#include <QString>
#include <cmath>
#include <cstdio>

#include "BenchSupport.h"
#include "ReportApp.h"
#include "SalesCompany.h"
#include "foundation/BiRecords.h"
#include "foundation/db/AbstractRecordSet.h"
#include "trade/SalesRepSql.h"

namespace {

using namespace bench;

TBenchServer g_server;
TSalesCompany g_company;
TReportApp g_app;

constexpr int TopCount = 100;

MYSQL *raw()
{
    return g_server.Raw();
}

bool setup(TBenchServer &s)
{
    const auto t0 = Clock::now();
    if (!MakeSalesCompany(s, g_company))
        return false;
    std::fprintf(stderr, "company made in %.1f s: %lld documents, %lld lines\n",
                 std::chrono::duration<double>(Clock::now() - t0).count(), RawValue(s.Raw(), "SELECT COUNT(*) FROM docs"),
                 RawValue(s.Raw(), "SELECT COUNT(*) FROM doc_det"));
    g_app.Start(s.Engine());
    return true;
}

void teardown()
{
    g_app.Stop();
}

int firstDay()
{
    return g_company.FirstDay;
}

int lastDay()
{
    return g_company.FirstDay + 364;
}

// The candidate index, added for a run and dropped after it.
const char *const IndexName = "IX_bench_doc_det_item_doc";
const QByteArray AddIndexSql = "ALTER TABLE doc_det ADD INDEX IX_bench_doc_det_item_doc (ItemId, DocId)";
const QByteArray DropIndexSql = "ALTER TABLE doc_det DROP INDEX IF EXISTS IX_bench_doc_det_item_doc";

// The statement as the window asks for it (ranked by net sales over every item: the item
// search gives the whole catalogue).
QString ourSql()
{
    return SalesEngine::GetRepItemsTopSalesSql(firstDay(), lastDay(), 0, 1, TopCount,
                                               QStringLiteral("SELECT $Fields FROM stor_items AS si"));
}

// The same rows written by hand, with the columns the window shows.
QByteArray rawSql()
{
    const QString period = QStringLiteral("(d.DocDate BETWEEN %1 AND %2)").arg(QString::number(firstDay()),
                                                                               QString::number(lastDay()));
    const QString sql = QStringLiteral(
        "SELECT si.ItemCode, si.ItemNameL, '', t.Qty, u.UnitNameL, t.n, t.Profit, IF(t.n = 0, 0, ROUND(t.Profit * 100 "
        "/ t.n, 2)), si.ItemId FROM (SELECT dd.ItemId, SUM(-dd.Effect * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor) "
        "AS Qty, SUM(-dd.Effect * (dd.UnitPrice * dd.UnitQty - dd.Discount)) AS n, SUM(-dd.Effect * (dd.UnitPrice * "
        "dd.UnitQty - dd.Discount - dd.UnitCost * (dd.UnitQty + dd.BonusQty))) AS Profit FROM docs AS d INNER JOIN "
        "doc_det AS dd ON dd.DocId = d.DocId WHERE (d.MainType = 3) AND (d.Deleted = 0) AND (d.DocTypeId <> 300) "
        "AND (dd.Effect <> 0) AND %1 GROUP BY dd.ItemId ORDER BY n DESC, dd.ItemId LIMIT %2) AS t INNER JOIN "
        "stor_items AS si ON si.ItemId = t.ItemId LEFT JOIN stor_it_units AS iu ON (iu.ItemId = si.ItemId) AND "
        "(iu.UnitNo = 1) LEFT JOIN stor_units AS u ON u.UnitId = iu.UnitId ORDER BY t.n DESC, si.ItemCode");
    return sql.arg(period, QString::number(TopCount)).toUtf8();
}

// The net sales column.
constexpr int NetCol = 5;

// Every row of our statement read as the grid reads it; the rows and the net column's sum.
int readOurs(const QString &Sql, int NetCol, double *Net = nullptr)
{
    auto rs = g_server.Engine()->CreateRecordSet(QString(), Sql);
    if (!rs)
        return -1;
    qint64 bytes = 0;
    double net = 0;
    const qint64 n = rs->RowCount();
    for (qint64 r = 0; r < n; ++r) {
        for (int f = 0; f < rs->FieldsCount(); ++f)
            bytes += rs->GetValue(r, f).toString().size();
        net += rs->GetValue(r, NetCol).toDouble();
    }
    benchmark::DoNotOptimize(bytes);
    if (Net)
        *Net = net;
    return int(n);
}

double rawNet()
{
    const QByteArray sql = "SELECT ROUND(SUM(n) * 100) FROM (" + rawSql() + ") AS x";
    return double(RawValue(raw(), sql)) / 100;
}

// The plan of a statement, a line per table ("table type key rows"); Keys gets every key used.
QString planOf(const QString &Sql, QString &Keys)
{
    return bench::PlanOf(g_server.Engine(), Sql, &Keys);
}

void BM_ItemTopSales(benchmark::State &State)
{
    const bool withIndex = State.range(0) != 0;
    const QString ours = ourSql();
    if (ours.trimmed().isEmpty() || ours.contains(QLatin1Char('$'))) {
        State.SkipWithError("the report's named statement is missing or not filled");
        return;
    }
    RawExec(raw(), DropIndexSql);
    if (withIndex)
        RawExec(raw(), AddIndexSql);
    RawExec(raw(), "ANALYZE TABLE docs, docs_sales, doc_det");
    const QByteArray hand = rawSql();
    QString ourKeys, rawKeys;
    const QString ourPlan = planOf(ours, ourKeys), rawPlan = planOf(QString::fromUtf8(hand), rawKeys);
    std::printf("best 100 of 20,000 items by net sales, a year, %s, plan (table type key rows):\n ours:\n%s "
                "hand-written:\n%s",
                withIndex ? IndexName : "the schema's indexes", qPrintable(ourPlan), qPrintable(rawPlan));
    double net = 0;
    const int rows = readOurs(ours, NetCol, &net);
    const int rawRows = RawRows(raw(), hand);
    const double handNet = rawNet();
    std::printf(" rows ours %d, hand-written %d; net ours %.2f, hand-written %.2f\n", rows, rawRows, net, handNet);
    if (rows <= 0) {
        RawExec(raw(), DropIndexSql);
        State.SkipWithError("the report gave no rows");
        return;
    }
    TPair p;
    p.Iterate(State, [&] { RawRows(raw(), hand); },
              [&] {
                  // The builder runs each time, as each Display asks it again.
                  readOurs(ourSql(), NetCol);
              });
    State.counters["rows"] = rows;
    State.counters["rows_hand"] = rawRows;
    State.counters["same_net"] = std::fabs(net - handNet) < 0.5 ? 1 : 0;
    State.counters["index_used"] = ourKeys.contains(QLatin1String(IndexName)) ? 1 : 0;
    RawExec(raw(), DropIndexSql);
}

BENCHMARK(BM_ItemTopSales)->Arg(0)->Arg(1)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
