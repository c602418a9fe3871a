// The account statement of one customer with some 20,000 documents and the debt ageing of a
// branch, on the large trading company of bench/SalesCompany.h made with four customers
// (400,000 item lines, 4 a document, over two years and three branches: about 21,000 sales
// documents and returns for each customer). Each as its window gets it: the builder reads the
// named statement and fills it, the engine runs it and every cell of the result is read.
// Against one hand-written statement over the same documents, run and read through raw
// Connector/C on the same connection in the same run. Before the clock both plans are printed
// (EXPLAIN) and ours is checked against the hand-written form (rows, closing balance).

#include <QDate>
#include <QFile>
#include <QString>
#include <cmath>
#include <cstdio>

#include "BenchSupport.h"
#include "SalesCompany.h"
#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/db/AbstractRecordSet.h"
#include "trade/SalesRepSql.h"
#include "trade/TradeSql.h"

namespace {

using namespace bench;

TBenchServer g_server;
TSalesCompany g_company;
std::unique_ptr<TAppHelper> g_app;
std::unique_ptr<TDocHelper> g_helper;

// Customer 1001 (of branch 1) and the branch whose customers are aged: branch 1 has 1001 and
// 1004 (of every branch).
constexpr int Customer = 1001;
constexpr int Branch = 1;

bool setup(TBenchServer &s)
{
    // The documents end today, so the debts fall in every slice.
    g_company.FirstDay = int(QDate(1899, 12, 30).daysTo(QDate::currentDate())) - g_company.Days + 1;
    g_company.Customers = 4;
    g_company.Lines = 400000;
    g_company.LinesPerDoc = 4;
    const auto t0 = Clock::now();
    if (!MakeSalesCompany(s, g_company))
        return false;
    // Three debt slices, as a company ages its debts.
    RawExec(s.Raw(), "INSERT INTO sal_debt_life (sliceId, SliceNameA, SliceNameL, MinPeriod, MaxPeriod) VALUES "
                     "(1, '0-30', '0-30', 0, 30), (2, '31-90', '31-90', 31, 90), (3, '91-365', '91-365', 91, 365)");
    std::fprintf(stderr, "company made in %.1f s: %lld documents, customer %d has %lld\n",
                 std::chrono::duration<double>(Clock::now() - t0).count(), RawValue(s.Raw(), "SELECT COUNT(*) FROM docs"),
                 Customer,
                 RawValue(s.Raw(), QByteArray("SELECT COUNT(*) FROM docs_sales WHERE CustId = ") +
                                       QByteArray::number(Customer)));
    g_app = std::make_unique<TAppHelper>();
    g_app->SetDbEngine(s.Engine());
    g_app->SetLang(loLatin);
    WorkLang = loLatin;
    g_app->GetSettings();
    g_helper = std::make_unique<TDocHelper>(s.Engine());
    FDocHelper = g_helper.get();
    // The named statements as the source tree holds them.
    FTradeSqlReader = [](const QString &Name) {
        QFile f(QStringLiteral(DUKANOR_SOURCE_DIR "/sql/Query/") + Name + QStringLiteral(".sql"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    return true;
}

void teardown()
{
    FTradeSqlReader = nullptr;
    FDocHelper = nullptr;
    g_helper.reset();
    g_app.reset();
}

// The statement from the second month to today: a balance before it and nearly every
// document in it.
int firstDay() { return g_company.FirstDay + 30; }
int lastDay() { return g_company.FirstDay + g_company.Days - 1; }

// Every row read as the grid reads it; the rows, and the cell Col of the last row (or the
// sum of column Col over the rows when Sum is set).
int readOurs(const QString &Sql, int Col = -1, bool Sum = false, double *Value = nullptr)
{
    auto rs = g_server.Engine()->CreateRecordSet(QString(), Sql);
    if (!rs)
        return -1;
    qint64 bytes = 0;
    double v = 0;
    const qint64 n = rs->RowCount();
    for (qint64 r = 0; r < n; ++r) {
        for (int f = 0; f < rs->FieldsCount(); ++f)
            bytes += rs->GetValue(r, f).toString().size();
        if (Col >= 0 && (Sum || r == n - 1))
            v = (Sum ? v : 0) + rs->GetValue(r, Col).toDouble();
    }
    benchmark::DoNotOptimize(bytes);
    if (Value)
        *Value = v;
    return int(n);
}

// The plan of a statement, a line per table ("table type key rows").
QString planOf(const QString &Sql)
{
    return bench::PlanOf(g_server.Engine(), Sql);
}

// ---- the statement of a customer -------------------------------------------------------------

QString statementSql() { return SalesEngine::GetRepCustStatmentSql(firstDay(), lastDay(), Customer, true, 0, false); }

// The same statement written by hand for one customer id: the balance before the period,
// then its documents and vouchers with the running balance.
QByteArray rawStatementSql()
{
    return QStringLiteral(
               "SELECT IF(m.Bal < 0, -m.Bal, 0), IF(m.Bal > 0, m.Bal, 0), m.Debit, m.Credit, m.Note, m.DocCode, "
               "m.TypeName, m.DocDate, m.OpenArg, m.DocTypeId, m.DocId FROM (SELECT r.*, SUM(r.Credit - r.Debit) OVER "
               "(ORDER BY r.Ord, r.DocDate, r.DocId, r.Idx) AS Bal FROM (SELECT 0 AS Ord, %2 AS DocDate, 0 AS Debit, "
               "(SELECT IFNULL(SUM(ds.Effect * (ds.CustomerDue - ds.Paied)), 0) FROM docs_sales AS ds INNER JOIN docs "
               "AS d ON d.DocId = ds.DocId WHERE ds.CustId = %1 AND d.Deleted = 0 AND (d.DocDate < %2 OR d.DocTypeId IN "
               "(300, 400))) + (SELECT IFNULL(SUM(dsf.Effect * dsf.ValueL), 0) FROM docs_safes AS dsf INNER JOIN docs "
               "AS d ON d.DocId = dsf.DocId WHERE dsf.OtherSideType IN (1, 2) AND dsf.OtherSideId = %1 AND dsf.IsSales "
               "= 0 AND d.Deleted = 0 AND d.DocDate < %2) AS Credit, '<=>' AS Note, '' AS DocCode, '<=>' AS TypeName, "
               "0 AS OpenArg, 0 AS DocTypeId, 0 AS DocId, 0 AS Idx UNION ALL SELECT 1, d.DocDate, IF(ds.Effect < 0, "
               "ds.CustomerDue, ds.Paied), IF(ds.Effect < 0, ds.Paied, ds.CustomerDue), IFNULL(d.DocNotes, ''), "
               "d.DocCode, IFNULL(t.DocTypeNameL, ''), d.StoreId, d.DocTypeId, d.DocId, 0 FROM docs_sales AS ds INNER "
               "JOIN docs AS d ON d.DocId = ds.DocId LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId WHERE "
               "ds.CustId = %1 AND ds.Effect <> 0 AND d.Deleted = 0 AND d.DocTypeId NOT IN (300, 400) AND d.DocDate "
               "BETWEEN %2 AND %3 UNION ALL SELECT 1, d.DocDate, IF(dsf.Effect < 0, dsf.ValueL, 0), IF(dsf.Effect > 0, "
               "dsf.ValueL, 0), IFNULL(d.DocNotes, ''), d.DocCode, IFNULL(t.DocTypeNameL, ''), dsf.SafeId, "
               "d.DocTypeId, d.DocId, dsf.Idx FROM docs_safes AS dsf INNER JOIN docs AS d ON d.DocId = dsf.DocId LEFT "
               "JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId WHERE dsf.OtherSideType IN (1, 2) AND "
               "dsf.OtherSideId = %1 AND dsf.IsSales = 0 AND dsf.Effect <> 0 AND d.Deleted = 0 AND d.DocDate BETWEEN "
               "%2 AND %3) AS r) AS m ORDER BY m.Ord, m.DocDate, m.DocId, m.Idx")
        .arg(QString::number(Customer), QString::number(firstDay()), QString::number(lastDay()))
        .toUtf8();
}

void BM_CustomerStatement(benchmark::State &State)
{
    const QString ours = statementSql();
    if (ours.trimmed().isEmpty() || ours.contains(QLatin1Char('$'))) {
        State.SkipWithError("the report's named statement is missing or not filled");
        return;
    }
    const QByteArray hand = rawStatementSql();
    std::printf("statement of a customer, plan (table type key rows):\n ours:\n%s hand-written:\n%s",
                qPrintable(planOf(ours)), qPrintable(planOf(QString::fromUtf8(hand))));
    // The closing balance (credit side less debit side of the last row), ours and by hand.
    double credit = 0, debit = 0, handCredit = 0, handDebit = 0;
    const int rows = readOurs(ours, 1, false, &credit);
    readOurs(ours, 0, false, &debit);
    const int rawRows = RawRows(g_server.Raw(), hand);
    readOurs(QString::fromUtf8(hand), 1, false, &handCredit);
    readOurs(QString::fromUtf8(hand), 0, false, &handDebit);
    const double bal = credit - debit, handBal = handCredit - handDebit;
    std::printf(" rows ours %d, hand-written %d; closing ours %.2f, hand-written %.2f\n", rows, rawRows, bal, handBal);
    if (rows <= 0) {
        State.SkipWithError("the report gave no rows");
        return;
    }
    TPair p;
    // The builder runs each time, as each Display asks it again.
    p.Iterate(State, [&] { RawRows(g_server.Raw(), hand); }, [&] { readOurs(statementSql()); });
    State.counters["rows"] = rows;
    State.counters["rows_hand"] = rawRows;
    State.counters["same_balance"] = std::fabs(bal - handBal) < 0.005 ? 1 : 0;
}

// ---- the debt ageing of a branch -------------------------------------------------------------

QString ageingSql() { return SalesEngine::GetRepDebtLifeSql(Branch, 0); }

// The same ageing written by hand: the branch's customers first, then their movement and
// their unpaid invoices only, each invoice's share of the balance laid on the latest first.
QByteArray rawAgeingSql()
{
    return QStringLiteral(
               "WITH cs AS (SELECT CustId, CustCode, CustNameL, SalesmanId, PrevFund FROM sal_customers WHERE BranchId "
               "IN (0, %1) AND IsCustomer = 1), mv AS (SELECT x.CustId, SUM(x.Debit) AS Debit, SUM(x.Credit) AS Credit "
               "FROM (SELECT ds.CustId, IF(ds.Effect < 0, ds.CustomerDue - ds.Paied, 0) AS Debit, IF(ds.Effect > 0, "
               "ds.CustomerDue - ds.Paied, 0) AS Credit FROM cs INNER JOIN docs_sales AS ds ON ds.CustId = cs.CustId "
               "INNER JOIN docs AS d ON d.DocId = ds.DocId WHERE d.Deleted = 0 AND d.DocTypeId NOT IN (300, 400) AND "
               "ds.Effect <> 0 UNION ALL SELECT dsf.OtherSideId, IF(dsf.Effect < 0, dsf.ValueL, 0), IF(dsf.Effect > 0, "
               "dsf.ValueL, 0) FROM cs INNER JOIN docs_safes AS dsf ON dsf.OtherSideId = cs.CustId AND "
               "dsf.OtherSideType IN (1, 2) INNER JOIN docs AS d ON d.DocId = dsf.DocId WHERE d.Deleted = 0 AND "
               "dsf.IsSales = 0 AND dsf.Effect <> 0) AS x GROUP BY x.CustId), c AS (SELECT cs.CustId, cs.CustCode, "
               "cs.CustNameL AS CustName, IFNULL(w.WorkerNameL, '') AS ManName, -cs.PrevFund AS Prev, IFNULL(mv.Debit, "
               "0) AS Debit, IFNULL(mv.Credit, 0) AS Credit, -cs.PrevFund + IFNULL(mv.Debit, 0) - IFNULL(mv.Credit, 0) "
               "AS Balance FROM cs LEFT JOIN mv ON mv.CustId = cs.CustId LEFT JOIN glob_workers AS w ON w.WorkerId = "
               "cs.SalesmanId), a AS (SELECT i.CustId, i.Age, GREATEST(0, LEAST(i.Amt, c.Balance - i.Newer)) AS Alloc "
               "FROM (SELECT ds.CustId, DATEDIFF(CURDATE(), '1899-12-30') - d.DocDate AS Age, ds.CustomerDue - ds.Paied "
               "AS Amt, SUM(ds.CustomerDue - ds.Paied) OVER (PARTITION BY ds.CustId ORDER BY d.DocDate DESC, d.DocId "
               "DESC) - (ds.CustomerDue - ds.Paied) AS Newer FROM cs INNER JOIN docs_sales AS ds ON ds.CustId = "
               "cs.CustId INNER JOIN docs AS d ON d.DocId = ds.DocId WHERE d.Deleted = 0 AND d.DocTypeId NOT IN (300, "
               "400) AND ds.Effect < 0 AND ds.CustomerDue - ds.Paied > 0) AS i INNER JOIN c ON c.CustId = i.CustId) "
               "SELECT c.CustCode, c.CustName, c.ManName, c.Prev, c.Debit, c.Credit, c.Balance, SUM(IF(a.Age > 365, "
               "a.Alloc, 0)), SUM(IF(a.Age <= 365 AND a.Age BETWEEN 0 AND 30, a.Alloc, 0)), SUM(IF(a.Age <= 365 AND "
               "a.Age BETWEEN 31 AND 90, a.Alloc, 0)), SUM(IF(a.Age <= 365 AND a.Age BETWEEN 91 AND 365, a.Alloc, 0)), "
               "GREATEST(c.Balance, 0) - IFNULL(SUM(a.Alloc), 0) FROM c LEFT JOIN a ON a.CustId = c.CustId GROUP BY c.CustId ORDER BY "
               "LENGTH(c.CustCode), c.CustCode")
        .arg(Branch)
        .toUtf8();
}

void BM_BranchAgeing(benchmark::State &State)
{
    const QString ours = ageingSql();
    if (ours.trimmed().isEmpty() || ours.contains(QLatin1Char('$'))) {
        State.SkipWithError("the report's named statement is missing or not filled");
        return;
    }
    const QByteArray hand = rawAgeingSql();
    std::printf("debt ageing of a branch, plan (table type key rows):\n ours:\n%s hand-written:\n%s",
                qPrintable(planOf(ours)), qPrintable(planOf(QString::fromUtf8(hand))));
    // The balances and the parts owed before a year, ours and by hand.
    double balance = 0, handBalance = 0, prevYear = 0, handPrevYear = 0;
    const int rows = readOurs(ours, 6, true, &balance);
    readOurs(ours, 7, true, &prevYear);
    const int rawRows = RawRows(g_server.Raw(), hand);
    readOurs(QString::fromUtf8(hand), 6, true, &handBalance);
    readOurs(QString::fromUtf8(hand), 7, true, &handPrevYear);
    std::printf(" rows ours %d, hand-written %d; balances ours %.2f, hand-written %.2f; owed before a year ours "
                "%.2f, hand-written %.2f\n",
                rows, rawRows, balance, handBalance, prevYear, handPrevYear);
    if (rows <= 0) {
        State.SkipWithError("the report gave no rows");
        return;
    }
    TPair p;
    p.Iterate(State, [&] { RawRows(g_server.Raw(), hand); }, [&] { readOurs(ageingSql()); });
    State.counters["rows"] = rows;
    State.counters["rows_hand"] = rawRows;
    State.counters["same_balance"] =
        std::fabs(balance - handBalance) < 0.005 && std::fabs(prevYear - handPrevYear) < 0.005 ? 1 : 0;
}

BENCHMARK(BM_CustomerStatement)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BranchAgeing)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
