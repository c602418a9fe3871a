// The final accounts of a year of 1,000,000 ledger lines over 2,012 accounts (four stages,
// each with two sides of five groups of 49 leaves; 10,000 entries of 100 lines): the
// engine's LoadFinalRep (the named script once per side, eight statements) against one
// hand-written Connector/C statement that sums the same lines by group over the same sides,
// on the same server and connection in the same run. The access path of one side's
// statement is printed (EXPLAIN) before the figures.

#include <QDir>
#include <QStringList>
#include <cstdio>

#include "BenchSupport.h"
#include "LedgerCompany.h"
#include "accounts/FinalAccounts.h"
#include "accounts/LedgerQueries.h"
#include "accounts/RegisterAccounts.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/db/AbstractRecordSet.h"

namespace {

using namespace bench;

TBenchServer g_server;
std::unique_ptr<TAppHelper> g_app;
std::unique_ptr<TDocHelper> g_helper;

MYSQL *raw()
{
    return g_server.Raw();
}

bool setup(TBenchServer &s)
{
    if (!MakeLedgerCompany(s))
        return false;
    WorkDbEngine = s.Engine();
    g_app = std::make_unique<TAppHelper>();
    g_app->SetDbEngine(s.Engine());
    g_app->SetLang(loLatin);
    if (AppEngine)
        AppEngine->SetQueryDll(QStringLiteral(DUKANOR_SQL_LIB_FILE));
    WorkLang = loLatin;
    g_helper = std::make_unique<TDocHelper>(s.Engine());
    FDocHelper = g_helper.get();
    g_app->GetSettings();
    CacheManager().Reset();
    registerAccounts();
    return true;
}

void teardown()
{
    CacheManager().Reset();
    FDocHelper = nullptr;
    g_helper.reset();
    g_app.reset();
    WorkDbEngine = nullptr;
}

// The same sides in one statement: every group's balance (lines and opening funds), the
// side totals being the sums of their groups.
void rawFinal()
{
    RawRows(raw(), "SELECT LEFT(a.OrderCode, 6) AS GroupCode, SUM(d.ValueL) AS Balance "
                   "FROM acc_entry_det AS d INNER JOIN acc_dalil AS a ON a.AccountId = d.AccountId "
                   "INNER JOIN docs AS dc ON dc.DocId = d.DocId "
                   "WHERE dc.Deleted = 0 AND LENGTH(a.OrderCode) >= 6 GROUP BY LEFT(a.OrderCode, 6)");
}

void explainSide()
{
    const QString sql = GetLedgerSql(QStringLiteral("AccRepFinalTree")).replace(QStringLiteral("$MainTreeBranch"),
                                                                               QStringLiteral("0401"));
    std::unique_ptr<TAbstractRecordSet> rs =
        g_server.Engine()->CreateRecordSet(QString(), QStringLiteral("EXPLAIN ") + sql, false);
    std::fprintf(stderr, "EXPLAIN of one side (table, access type, key, rows):\n");
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
        std::fprintf(stderr, "  %s %s %s %s\n", qPrintable(rs->GetFieldValue(2).toString()),
                     qPrintable(rs->GetFieldValue(3).toString()), qPrintable(rs->GetFieldValue(5).toString()),
                     qPrintable(rs->GetFieldValue(8).toString()));
}

void BM_LoadFinalRep(benchmark::State &State)
{
    explainSide();
    TFinalAccounts fa(g_server.Engine());
    auto ours = [&] {
        TFinalRepData d;
        fa.LoadFinalRep(d);
        if (d.Lists[0][0].empty())
            std::fprintf(stderr, "stage 1 came back empty\n");
    };
    TPair p;
    p.Iterate(State, rawFinal, ours);
}

BENCHMARK(BM_LoadFinalRep)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
