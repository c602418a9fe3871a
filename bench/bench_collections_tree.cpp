// The collections tree (branch, then salesman, with the receipts as leaves) of a year on the
// large trading company of bench/SalesCompany.h, with receipts added: every sales invoice left
// on credit is paid by a receipt from its customer 15 days later, and every customer belongs
// to a salesman of its branch. Ours: the builder fills the named statement as the window asks
// it, the engine runs it and every cell is read. Against one hand-written statement giving
// the same group rows and leaves in tree order, run and read through raw Connector/C on the
// same connection in the same run. Before the clock both plans are printed (EXPLAIN) and the
// rows and the collected total compared.

#include <algorithm>
#include <QFile>
#include <QString>
#include <cmath>
#include <cstdio>

#include "BenchSupport.h"
#include "SalesCompany.h"
#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "foundation/db/AbstractRecordSet.h"
#include "trade/SalesRepSql.h"
#include "trade/TradeSql.h"

namespace {

using namespace bench;

TBenchServer g_server;
TSalesCompany g_company;
std::unique_ptr<TAppHelper> g_app;
std::unique_ptr<TDocHelper> g_helper;

// The receipts' ids start above every document of the company.
constexpr qint64 ReceiptBase = 10000000;

bool setup(TBenchServer &s)
{
    const auto t0 = Clock::now();
    if (!MakeSalesCompany(s, g_company))
        return false;
    s.Exec(QStringLiteral("UPDATE sal_customers SET SalesmanId = 100 + 10 * (IF(BranchId = 0, 1, BranchId) - 1) + 1 + "
                          "CustId % 10 WHERE IsCustomer = 1"));
    s.Exec(QStringLiteral(
        "INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, DocTime, DocDateStr, StoreId, BranchId, UserId, "
        "DocEffect, ExeVerId, DocGUID, DocIntegrationResult, DocCustomData, CustomFldsValue) SELECT %1 + d.DocId, 501, "
        "5, CONCAT('R', d.DocId), d.DocDate + 15, d.DocDate + 15.5, DATE_FORMAT(DATE_ADD('1899-12-30', INTERVAL "
        "d.DocDate + 15 DAY), '%Y-%m-%d 12:00:00'), d.StoreId, d.BranchId, 1, 1, 1, CONCAT('{', "
        "UPPER(UUID()), '}'), '', '', '' FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId WHERE "
        "(d.MainType = 3) AND (ds.Effect = -1) AND (ds.Paied = 0) ORDER BY d.DocId")
               .arg(ReceiptBase));
    s.Exec(QStringLiteral("INSERT INTO docs_safes (DocId, SafeId, OtherSideType, OtherSideId, Effect, ValueL, IsSlave, "
                          "SourceDoc) SELECT %1 + ds.DocId, 1, 1, ds.CustId, 1, ds.CustomerDue, 0, ds.DocId FROM "
                          "docs_sales AS ds INNER JOIN docs AS d ON d.DocId = ds.DocId WHERE (d.MainType = 3) AND "
                          "(ds.Effect = -1) AND (ds.Paied = 0) ORDER BY ds.DocId")
               .arg(ReceiptBase));
    s.Exec(QStringLiteral("ANALYZE TABLE docs, docs_safes, sal_customers"));
    std::fprintf(stderr, "company made in %.1f s: %lld receipts\n",
                 std::chrono::duration<double>(Clock::now() - t0).count(),
                 RawValue(s.Raw(), "SELECT COUNT(*) FROM docs WHERE MainType = 5"));
    g_app = std::make_unique<TAppHelper>();
    g_app->SetDbEngine(s.Engine());
    g_app->SetLang(loLatin);
    WorkLang = loLatin;
    g_app->GetSettings();
    g_helper = std::make_unique<TDocHelper>(s.Engine());
    FDocHelper = g_helper.get();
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

int firstDay() { return g_company.FirstDay; }
int lastDay() { return g_company.FirstDay + 364; }

// Layout 0 (branch / salesman), no period grouping, the receipts shown.
QString ourSql() { return SalesEngine::GetRepSalesmenCollectTree(firstDay(), lastDay(), 0, 0, 1); }

QByteArray rawSql()
{
    return QStringLiteral(
               "WITH t AS (SELECT d.DocId, d.DocCode, d.DocDate, d.BranchId, c.SalesmanId AS ManId, c.CustCode, "
               "c.CustNameL AS CustName, IFNULL(MAX(s.SafeNameL), '') AS SafeName, SUM(dsf.ValueL) AS Amount FROM docs "
               "AS d INNER JOIN docs_safes AS dsf ON (dsf.DocId = d.DocId) AND (dsf.IsSlave = 0) INNER JOIN "
               "sal_customers AS c ON c.CustId = dsf.OtherSideId LEFT JOIN saf_safes AS s ON s.SafeId = dsf.SafeId "
               "WHERE (d.Deleted = 0) AND (d.MainType = 5) AND (dsf.Effect = 1) AND (dsf.OtherSideType = 1) AND "
               "(d.DocDate BETWEEN %1 AND %2) GROUP BY d.DocId) "
               "SELECT IFNULL(MAX(b.BranchNameL), ''), COUNT(*), SUM(t.Amount), '', '', 0, '', NULL, '', "
               "LPAD(t.BranchId, 6, '0') AS Code FROM t LEFT JOIN admn_branches AS b ON b.BranchId = t.BranchId "
               "GROUP BY t.BranchId "
               "UNION ALL SELECT IFNULL(MAX(w.WorkerNameL), ''), COUNT(*), SUM(t.Amount), '', '', 0, '', NULL, '', "
               "CONCAT(LPAD(t.BranchId, 6, '0'), LPAD(t.ManId, 6, '0')) FROM t LEFT JOIN glob_workers AS w ON "
               "w.WorkerId = t.ManId GROUP BY t.BranchId, t.ManId "
               "UNION ALL SELECT '', NULL, NULL, t.CustCode, t.CustName, t.Amount, t.DocCode, t.DocDate, t.SafeName, "
               "CONCAT(LPAD(t.BranchId, 6, '0'), LPAD(t.ManId, 6, '0'), LPAD(t.DocId, 12, '0')) FROM t ORDER BY 10")
        .arg(QString::number(firstDay()), QString::number(lastDay()))
        .toUtf8();
}

// Every row read as the tree reads it; the rows and the receipts' total (column 5).
int readOurs(const QString &Sql, double *Total = nullptr)
{
    auto rs = g_server.Engine()->CreateRecordSet(QString(), Sql);
    if (!rs)
        return -1;
    qint64 bytes = 0;
    double total = 0;
    const qint64 n = rs->RowCount();
    for (qint64 r = 0; r < n; ++r) {
        for (int f = 0; f < rs->FieldsCount(); ++f)
            bytes += rs->GetValue(r, f).toString().size();
        total += rs->GetValue(r, 5).toDouble();
    }
    benchmark::DoNotOptimize(bytes);
    if (Total)
        *Total = total;
    return int(n);
}

// The plan, a line per table ("table type key rows"); whether the receipts' headers are
// found by an index.
QString planOf(const QString &Sql, bool &DocsByIndex)
{
    QString keys;
    const QString plan = bench::PlanOf(g_server.Engine(), Sql, &keys, {QStringLiteral("d")});
    const QStringList used = keys.split(QLatin1Char(','), Qt::SkipEmptyParts);
    DocsByIndex = std::any_of(used.begin(), used.end(), [](const QString &K) { return K != QLatin1String("-"); });
    return plan;
}

void BM_CollectionsTree(benchmark::State &State)
{
    const QString ours = ourSql();
    if (ours.trimmed().isEmpty() || ours.contains(QLatin1Char('$'))) {
        State.SkipWithError("the named statement is missing or not filled");
        return;
    }
    const QByteArray hand = rawSql();
    bool ourIndex = false, rawIndex = false;
    const QString ourPlan = planOf(ours, ourIndex), rawPlan = planOf(QString::fromUtf8(hand), rawIndex);
    std::printf("collections tree of a year, plan (table type key rows):\n ours:\n%s hand-written:\n%s",
                qPrintable(ourPlan), qPrintable(rawPlan));
    double total = 0;
    const int rows = readOurs(ours, &total);
    const int rawRows = RawRows(g_server.Raw(), hand);
    const double handTotal =
        double(RawValue(g_server.Raw(), QStringLiteral("SELECT ROUND(SUM(dsf.ValueL) * 100) FROM docs AS d INNER JOIN "
                                                       "docs_safes AS dsf ON dsf.DocId = d.DocId WHERE (d.MainType = 5) "
                                                       "AND (d.DocDate BETWEEN %1 AND %2)")
                                            .arg(QString::number(firstDay()), QString::number(lastDay()))
                                            .toUtf8())) /
        100;
    std::printf(" rows ours %d, hand-written %d; collected ours %.2f, hand-written %.2f\n", rows, rawRows, total,
                handTotal);
    if (rows <= 0) {
        State.SkipWithError("the report gave no rows");
        return;
    }
    TPair p;
    p.Iterate(State, [&] { RawRows(g_server.Raw(), hand); }, [&] { readOurs(ourSql()); });
    State.counters["rows"] = rows;
    State.counters["rows_hand"] = rawRows;
    State.counters["same_total"] = std::fabs(total - handTotal) < 0.5 ? 1 : 0;
    State.counters["docs_by_index"] = ourIndex ? 1 : 0;
}

BENCHMARK(BM_CollectionsTree)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
