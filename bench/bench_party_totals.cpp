// The customers' balances of a year on the large trading company of bench/SalesCompany.h
// (1,000,000 item lines over two years and three branches, 2,000 customers) as their window
// gets them: the builder reads the named statement and fills it, the language goes in, the
// engine runs it and every cell of the result is read. Against one hand-written statement
// over the same documents (the balance before the year, the year's debit and credit and the
// closing balance of every customer), run and read through raw Connector/C on the same
// connection in the same run. Before the clock both plans are printed (EXPLAIN) and the rows
// and the sum of the closing balances of ours are checked against the hand-written form.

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

bool setup(TBenchServer &s)
{
    const auto t0 = Clock::now();
    if (!MakeSalesCompany(s, g_company))
        return false;
    std::fprintf(stderr, "company made in %.1f s: %lld documents, %lld customers\n",
                 std::chrono::duration<double>(Clock::now() - t0).count(), RawValue(s.Raw(), "SELECT COUNT(*) FROM docs"),
                 RawValue(s.Raw(), "SELECT COUNT(*) FROM sal_customers WHERE CustMainType = 1"));
    g_app.Start(s.Engine());
    return true;
}

void teardown()
{
    g_app.Stop();
}

// The second year: a balance before it and a year of movement.
int firstDay()
{
    return g_company.FirstDay + 365;
}

int lastDay()
{
    return g_company.FirstDay + 729;
}

QString ourSql()
{
    return SalesEngine::GetRepCustsTransTotSql(firstDay(), lastDay(), 0, 0, 0, false, false);
}

// The same balances written by hand: every customer with the conditional sums of its
// documents and vouchers up to the year's end.
QByteArray rawSql()
{
    const QString f = QString::number(firstDay()), t = QString::number(lastDay());
    return QStringLiteral(
               "SELECT c.CustCode, c.CustNameL, IF(x.Prev < 0, -x.Prev, 0), IF(x.Prev > 0, x.Prev, 0), x.Debit, "
               "x.Credit, IF(x.Bal < 0, -x.Bal, 0), IF(x.Bal > 0, x.Bal, 0), c.CustId FROM sal_customers AS c "
               "LEFT JOIN (SELECT u.CustId, SUM(u.Prev) AS Prev, SUM(u.Debit) AS Debit, SUM(u.Credit) AS Credit, "
               "SUM(u.Prev + u.Credit - u.Debit) AS Bal FROM (SELECT ds.CustId, IF(d.DocDate < %1 OR d.DocTypeId IN "
               "(300, 400), ds.Effect * (ds.CustomerDue - ds.Paied), 0) AS Prev, IF(d.DocDate < %1 OR d.DocTypeId IN "
               "(300, 400), 0, IF(ds.Effect < 0, ds.CustomerDue, ds.Paied)) AS Debit, IF(d.DocDate < %1 OR "
               "d.DocTypeId IN (300, 400), 0, IF(ds.Effect < 0, ds.Paied, ds.CustomerDue)) AS Credit FROM docs AS d "
               "INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId WHERE d.Deleted = 0 AND ds.Effect <> 0 AND "
               "d.DocDate <= %2 UNION ALL SELECT dsf.OtherSideId, IF(d.DocDate < %1, dsf.Effect * dsf.ValueL, 0), "
               "IF(d.DocDate < %1 OR dsf.Effect > 0, 0, dsf.ValueL), IF(d.DocDate < %1 OR dsf.Effect < 0, 0, "
               "dsf.ValueL) FROM docs AS d INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId WHERE d.Deleted = 0 "
               "AND dsf.OtherSideType IN (1, 2) AND dsf.IsSales = 0 AND d.DocDate <= %2) AS u GROUP BY u.CustId) AS x "
               "ON x.CustId = c.CustId WHERE c.Deleted = 0 AND c.CustMainType = 1 ORDER BY LENGTH(c.CustCode), "
               "c.CustCode")
        .arg(f, t)
        .toUtf8();
}

// Every row of our statement read as the grid reads it; the rows and the closing balances'
// sum (credit side less debit side).
int readOurs(const QString &Sql, double *Balance = nullptr)
{
    auto rs = g_server.Engine()->CreateRecordSet(QString(), Sql);
    if (!rs)
        return -1;
    qint64 bytes = 0;
    double bal = 0;
    const qint64 n = rs->RowCount();
    for (qint64 r = 0; r < n; ++r) {
        for (int f = 0; f < rs->FieldsCount(); ++f)
            bytes += rs->GetValue(r, f).toString().size();
        bal += rs->GetValue(r, 7).toDouble() - rs->GetValue(r, 6).toDouble();
    }
    benchmark::DoNotOptimize(bytes);
    if (Balance)
        *Balance = bal;
    return int(n);
}

double rawBalance()
{
    const QByteArray hand = rawSql();
    const QByteArray sql = "SELECT ROUND(SUM(IFNULL(x.Bal, 0)) * 100) " + hand.mid(hand.indexOf(" FROM sal_customers"));
    return double(RawValue(g_server.Raw(), sql)) / 100;
}

// The plan of a statement, a line per table ("table type key rows").
QString planOf(const QString &Sql)
{
    return bench::PlanOf(g_server.Engine(), Sql);
}

void BM_CustomersBalances(benchmark::State &State)
{
    const QString ours = ourSql();
    if (ours.trimmed().isEmpty() || ours.contains(QLatin1Char('$'))) {
        State.SkipWithError("the report's named statement is missing or not filled");
        return;
    }
    const QByteArray hand = rawSql();
    std::printf("customers' balances of a year, plan (table type key rows):\n ours:\n%s hand-written:\n%s",
                qPrintable(planOf(ours)), qPrintable(planOf(QString::fromUtf8(hand))));
    double bal = 0;
    const int rows = readOurs(ours, &bal);
    const int rawRows = RawRows(g_server.Raw(), hand);
    const double handBal = rawBalance();
    std::printf(" rows ours %d, hand-written %d; balances ours %.2f, hand-written %.2f\n", rows, rawRows, bal, handBal);
    if (rows <= 0) {
        State.SkipWithError("the report gave no rows");
        return;
    }
    TPair p;
    // The builder runs each time, as each Display asks it again.
    p.Iterate(State, [&] { RawRows(g_server.Raw(), hand); }, [&] { readOurs(ourSql()); });
    State.counters["rows"] = rows;
    State.counters["rows_hand"] = rawRows;
    State.counters["same_balance"] = std::fabs(bal - handBal) < 0.5 ? 1 : 0;
}

BENCHMARK(BM_CustomersBalances)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
