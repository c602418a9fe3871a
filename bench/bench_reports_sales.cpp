// Three sales reports on the large trading company of bench/SalesCompany.h (1,000,000 item
// lines over two years and three branches) as their windows get them: the builder reads the
// named statement and fills it, the language goes in, the engine runs it and every cell of
// the result is read. Each against one hand-written statement over the same documents run
// and read through raw Connector/C on the same connection in the same run:
// - the sales transactions of branch 1 for the first year;
// - the VAT account of the first year (every kind of movement);
// - the sales profit of branch 1 for the first year.
// Before the clock each statement's plan is printed (EXPLAIN) with the index the documents are
// found by, and the rows and net total of ours are checked against the hand-written form.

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

enum TReport { rpSalesTrans, rpVat, rpProfit };

const char *reportName(int R)
{
    return R == rpSalesTrans ? "sales transactions of branch 1, a year"
           : R == rpVat      ? "VAT account, a year"
                             : "sales profit of branch 1, a year";
}

// The statement as the window asks for it.
QString ourSql(int R)
{
    switch (R) {
    case rpSalesTrans:
        return SalesEngine::GetRepSalesTransSql(firstDay(), lastDay(), 1, 0, 0, 0, 0, 0);
    case rpVat:
        return PurchEngine::GetRepVatTransSql(firstDay(), lastDay(), 0, false);
    default:
        return SalesEngine::GetRepSalesProfitSql(firstDay(), lastDay(), 1, 0, 0);
    }
}

// The same documents written by hand, with the columns the window shows.
QByteArray rawSql(int R)
{
    const QString period = QStringLiteral("(d.DocDate BETWEEN %1 AND %2)").arg(QString::number(firstDay()),
                                                                               QString::number(lastDay()));
    QString sql;
    switch (R) {
    case rpSalesTrans:
        // Returns below zero; the paid amount split by kind of payment method.
        sql = QStringLiteral(
            "SELECT d.DocCode, d.DocDate, t.DocTypeNameL, c.CustCode, c.CustNameL, ds.PayType, -ds.Effect * "
            "ds.DocTotal, -ds.Effect * ds.TotalDiscount, -ds.Effect * ds.DocTotalAdditions, -ds.Effect * ds.DocNet, "
            "-ds.Effect * ds.VatValue, -ds.Effect * ds.CustomerDue, -ds.Effect * ds.Paied, -ds.Effect * "
            "IFNULL(SUM(IF(p.PmId = 1, p.ValueL, 0)), 0), -ds.Effect * IFNULL(SUM(IF(p.PmId = 4, p.ValueL, 0)), 0), "
            "-ds.Effect * IFNULL(SUM(IF(p.PmId NOT IN (1, 4), p.ValueL, 0)), 0), d.DocTypeId, d.DocId FROM docs AS d "
            "INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId LEFT JOIN admn_doc_types AS t ON t.DocTypeId = "
            "d.DocTypeId LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId LEFT JOIN docs_sales_payments AS p ON "
            "p.DocId = d.DocId WHERE (d.MainType = 3) AND (d.BranchId = 1) AND %1 AND (d.Deleted = 0) AND "
            "(ds.Effect <> 0) GROUP BY d.DocId ORDER BY d.DocDate, d.DocId");
        break;
    case rpVat:
        // What sales and purchase returns charge is owed (credit), what purchases and sales
        // returns paid is reclaimed (debit); the running balance over the period.
        sql = QStringLiteral(
            "SELECT d.DocDate, t.DocTypeNameL, d.DocCode, ds.DocNet, ds.DocNet + ds.VatValue, IF(d.DocEffect < 0, "
            "ds.VatValue, 0), IF(d.DocEffect > 0, ds.VatValue, 0), SUM(IF(d.DocEffect < 0, 1, -1) * ds.VatValue) OVER "
            "(ORDER BY d.DocDate, d.DocId), d.DocTypeId, d.DocId FROM docs AS d INNER JOIN docs_sales AS ds ON "
            "ds.DocId = d.DocId LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId WHERE (d.MainType IN (3, "
            "4)) AND %1 AND (d.Deleted = 0) AND (d.DocEffect <> 0) AND (ds.VatValue <> 0) ORDER BY d.DocDate, "
            "d.DocId");
        break;
    default:
        sql = QStringLiteral(
            "SELECT d.DocCode, d.DocDate, t.DocTypeNameL, c.CustCode, c.CustNameL, ds.PayType, -ds.Effect * "
            "ds.DocNet, -ds.Effect * ds.DocCost, -ds.Effect * (ds.DocNet - ds.DocCost), "
            "0, 0, d.DocTypeId, d.DocId FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId LEFT JOIN "
            "admn_doc_types AS t ON t.DocTypeId = d.DocTypeId LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId "
            "WHERE (d.MainType = 3) AND (d.BranchId = 1) AND %1 AND (d.Deleted = 0) AND (ds.Effect <> 0) AND "
            "(d.DocTypeId <> 300) ORDER BY d.DocDate, d.DocId");
        break;
    }
    return sql.arg(period).toUtf8();
}

// The net column of each report (the sales transactions' "Net", the VAT account's "after
// VAT", the profit's "Net") and the same in the hand-written form.
int netCol(int R)
{
    return R == rpSalesTrans ? 9 : R == rpVat ? 4 : 6;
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
    const QByteArray net = R == rpSalesTrans ? "-ds.Effect * ds.DocNet"
                           : R == rpVat      ? "ds.DocNet + ds.VatValue"
                                             : "-ds.Effect * ds.DocNet";
    const QByteArray hand = rawSql(R);
    const QByteArray sql = "SELECT ROUND(SUM(n) * 100) FROM (SELECT " + net + " AS n " + hand.mid(hand.indexOf(" FROM docs"))
                           + ") AS x";
    return double(RawValue(raw(), sql)) / 100;
}

// The plan of a statement, a line per table ("table type key rows"), and the key the
// documents' table "d" is read by.
QString planOf(const QString &Sql, QString &DocKeys)
{
    return bench::PlanOf(g_server.Engine(), Sql, &DocKeys, {QStringLiteral("d")});
}

void BM_SalesReport(benchmark::State &State)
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
    State.counters["docs_by_main_branch_date"] = ourKeys.contains(QLatin1String("IX_docs_main_branch_date")) ? 1 : 0;
}

BENCHMARK(BM_SalesReport)
    ->Arg(rpSalesTrans)
    ->Arg(rpVat)
    ->Arg(rpProfit)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
