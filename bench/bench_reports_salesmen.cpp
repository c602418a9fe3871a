// Two salesman reports on the large trading company of bench/SalesCompany.h (1,000,000 item
// lines over two years and three branches) as their windows get them: the builder reads the
// named statement and fills it, the language goes in, the engine runs it and every cell of
// the result is read. Each against one hand-written statement over the same documents run
// and read through raw Connector/C on the same connection in the same run:
// - the sales of salesman 102 (branch 1) for the first year;
// - the item lines that salesman sold in the first year.
// Before the clock each statement's plan is printed (EXPLAIN) with the index the sales
// headers are found by, and the rows and net total of ours are checked against the
// hand-written form.

#include <QString>
#include <cmath>
#include <cstdio>

#include "BenchSupport.h"
#include "ReportApp.h"
#include "SalesCompany.h"
#include "foundation/BiRecords.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "trade/SalesRepSql.h"

namespace {

using namespace bench;

TBenchServer g_server;
TSalesCompany g_company;
TReportApp g_app;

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

// The salesman of the reports: the second of branch 1 (his documents are sales only, so the
// net total checked is not one of sales and returns that cancel out).
constexpr int ManId = 102;

enum TReport { rpManSales, rpManItems };

const char *reportName(int R)
{
    return R == rpManSales ? "sales of a salesman, a year" : "item lines of a salesman, a year";
}

// The statement as the window asks for it.
QString ourSql(int R)
{
    if (R == rpManSales)
        return SalesEngine::GetRepManSalesSql(firstDay(), lastDay(), ManId);
    return SalesEngine::GetRepManItemsSql(firstDay(), lastDay(), 0, ManId, 0, false);
}

// The same documents written by hand, with the columns the window shows.
QByteArray rawSql(int R)
{
    const QString period = QStringLiteral("(d.DocDate BETWEEN %1 AND %2)").arg(QString::number(firstDay()),
                                                                               QString::number(lastDay()));
    QString sql;
    if (R == rpManSales) {
        // Returns below zero; the profit over the net and over the cost with one decimal.
        sql = QStringLiteral(
            "SELECT d.DocDate, d.DocCode, ds.PayType, IF(ds.CustName <> '', ds.CustName, IFNULL(c.CustNameL, '')), "
            "-ds.Effect * ds.DocTotal, -ds.Effect * ds.TotalDiscount, -ds.Effect * ds.DocNet, -ds.Effect * "
            "ds.VatValue, -ds.Effect * ds.CustomerDue, -ds.Effect * ds.Paied, -ds.Effect * ds.DocCost, -ds.Effect * "
            "(ds.DocNet - ds.DocCost), IF(ds.DocNet = 0, '0.0', CAST(ROUND((ds.DocNet - ds.DocCost) * 100 / "
            "ds.DocNet, 1) AS CHAR)), IF(ds.DocCost = 0, '0.0', CAST(ROUND((ds.DocNet - ds.DocCost) * 100 / "
            "ds.DocCost, 1) AS CHAR)), d.DocTypeId, d.DocId FROM docs_sales AS ds INNER JOIN docs AS d ON d.DocId = "
            "ds.DocId LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId WHERE (ds.ManId = %2) AND (d.MainType = 3) "
            "AND %1 AND (d.Deleted = 0) AND (d.DocTypeId <> 300) AND (ds.Effect <> 0) ORDER BY d.DocDate, d.DocId");
    } else {
        sql = QStringLiteral(
            "SELECT d.DocDate, si.ItemCode, si.ItemNameL, -dd.Effect * dd.UnitCost * (dd.UnitQty + dd.BonusQty), "
            "-dd.Effect * dd.UnitPrice * dd.UnitQty, -dd.Effect * dd.Discount, 0, -dd.Effect * (dd.UnitPrice * "
            "dd.UnitQty - dd.Discount), -dd.Effect * dd.VatValue, -dd.Effect * (dd.UnitPrice * dd.UnitQty - "
            "dd.Discount + dd.VatValue), -dd.Effect * (dd.UnitPrice * dd.UnitQty - dd.Discount - dd.UnitCost * "
            "(dd.UnitQty + dd.BonusQty)), 0, d.DocId FROM docs_sales AS ds INNER JOIN docs AS d ON d.DocId = ds.DocId "
            "INNER JOIN doc_det AS dd ON dd.DocId = d.DocId INNER JOIN stor_items AS si ON si.ItemId = dd.ItemId "
            "WHERE (ds.ManId = %2) AND (d.MainType = 3) AND %1 AND (d.Deleted = 0) AND (d.DocTypeId <> 300) AND "
            "(ds.Effect <> 0) AND (dd.Effect <> 0) ORDER BY d.DocDate, d.DocId, dd.DetId");
    }
    return sql.arg(period, QString::number(ManId)).toUtf8();
}

// The net column of each report (the sales' "Net", the lines' amount after the discount)
// and the same in the hand-written form.
int netCol(int R)
{
    return R == rpManSales ? 6 : 7;
}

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

double rawNet(int R)
{
    // The net of each row of the hand-written form, summed over its rows.
    const QByteArray net = R == rpManSales ? "-ds.Effect * ds.DocNet"
                                           : "-dd.Effect * (dd.UnitPrice * dd.UnitQty - dd.Discount)";
    const QByteArray hand = rawSql(R);
    const QByteArray sql = "SELECT ROUND(SUM(n) * 100) FROM (SELECT " + net + " AS n "
                           + hand.mid(hand.indexOf(" FROM docs_sales")) + ") AS x";
    return double(RawValue(raw(), sql)) / 100;
}

// The plan of a statement, a line per table ("table type key rows"), and the key the sales
// headers' table "ds" is read by.
QString planOf(const QString &Sql, QString &DocKeys)
{
    return bench::PlanOf(g_server.Engine(), Sql, &DocKeys, {QStringLiteral("ds")});
}

void BM_SalesmanReport(benchmark::State &State)
{
    const int r = int(State.range(0));
    const QString ours = ourSql(r);
    if (ours.trimmed().isEmpty() || ours.contains(QLatin1Char('$'))) {
        State.SkipWithError("the report's named statement is missing or not filled");
        return;
    }
    const QByteArray hand = rawSql(r);
    QString ourKeys, rawKeys;
    const QString ourPlan = planOf(ours, ourKeys), rawPlan = planOf(QString::fromUtf8(hand), rawKeys);
    std::printf("%s, plan (table type key rows):\n ours:\n%s hand-written:\n%s", reportName(r), qPrintable(ourPlan),
                qPrintable(rawPlan));
    double net = 0;
    const int rows = readOurs(ours, netCol(r), &net);
    const int rawRows = RawRows(raw(), hand);
    const double handNet = rawNet(r);
    std::printf(" rows ours %d, hand-written %d; net ours %.2f, hand-written %.2f\n", rows, rawRows, net, handNet);
    if (rows <= 0) {
        State.SkipWithError("the report gave no rows");
        return;
    }
    TPair p;
    p.Iterate(State, [&] { RawRows(raw(), hand); },
              [&] {
                  // The builder runs each time, as each Display asks it again.
                  readOurs(ourSql(r), netCol(r));
              });
    State.counters["rows"] = rows;
    State.counters["rows_hand"] = rawRows;
    State.counters["same_net"] = std::fabs(net - handNet) < 0.5 ? 1 : 0;
    State.counters["headers_by_man"] = ourKeys.contains(QLatin1String("IX_docs_sales_man")) ? 1 : 0;
}

BENCHMARK(BM_SalesmanReport)
    ->Arg(rpManSales)
    ->Arg(rpManItems)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
