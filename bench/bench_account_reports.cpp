// The account statement and the trial balance tree over the ledger company (1,000,000 lines
// on 1,960 leaves; a tenth of them, every line whose order in its entry ends in 0, moved to
// one more leaf so that its statement has 100,000 lines): the window's statement (the named
// script through the accounts engine's builder, walked once and turned into the
// window's rows with the running balance) against one hand-written Connector/C statement
// that reads the same lines with their running balance; and the tree trial balance's rows
// (every account summing its branch, before and in the period) against one hand-written
// statement that sums the same lines per account. Same server and connection, same run; the
// access paths are printed (EXPLAIN) before the figures.

#include <QString>
#include <cstdio>

#include "BenchSupport.h"
#include "LedgerCompany.h"
#include "accounts/LedgerQueries.h"
#include "accounts/RegisterAccounts.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reports/accounts/FrmRepAccStatement.h"
#include "reports/accounts/FrmRepBalancTotal.h"

namespace {

using namespace bench;

TBenchServer g_server;
std::unique_ptr<TAppHelper> g_app;
std::unique_ptr<TDocHelper> g_helper;
quint32 g_account = 0;

bool setup(TBenchServer &s)
{
    if (!MakeLedgerCompany(s))
        return false;
    // One more leaf in the first group, taking every line whose order ends in 0.
    RawExec(s.Raw(), "INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, SubCount) "
                     "VALUES ('010101050', 'كشف', 'Statement', '010101050', 3, 0)");
    g_account = quint32(RawValue(s.Raw(), "SELECT AccountId FROM acc_dalil WHERE OrderCode = '010101050'"));
    RawExec(s.Raw(), QStringLiteral("UPDATE acc_entry_det SET AccountId = %1 WHERE OrderIdx MOD 10 = 0")
                         .arg(g_account)
                         .toUtf8());
    RawExec(s.Raw(), "ANALYZE TABLE acc_dalil, acc_entry_det, docs");
    std::fprintf(stderr, "lines of the account %lld\n",
                 RawValue(s.Raw(), QStringLiteral("SELECT COUNT(*) FROM acc_entry_det WHERE AccountId = %1")
                                       .arg(g_account)
                                       .toUtf8()));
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

void explain(const char *What, const QString &Sql)
{
    std::unique_ptr<TAbstractRecordSet> rs =
        g_server.Engine()->CreateRecordSet(QString(), QStringLiteral("EXPLAIN ") + Sql, false);
    std::fprintf(stderr, "EXPLAIN of %s (table, access type, key, rows):\n", What);
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
        std::fprintf(stderr, "  %s %s %s %s\n", qPrintable(rs->GetFieldValue(2).toString()),
                     qPrintable(rs->GetFieldValue(3).toString()), qPrintable(rs->GetFieldValue(5).toString()),
                     qPrintable(rs->GetFieldValue(8).toString()));
}

// The account's lines of the year in the statement's order with the balance after each.
QByteArray rawStatement()
{
    return QStringLiteral("SELECT dc.DocCode, dc.DocDate, d.Discrip, IF(d.ValueL < 0, -d.ValueL, 0), "
                          "IF(d.ValueL > 0, d.ValueL, 0), SUM(d.ValueL) OVER (ORDER BY dc.DocDate, dc.DocId, "
                          "d.OrderIdx ROWS UNBOUNDED PRECEDING), dc.DocId FROM acc_entry_det AS d INNER JOIN docs AS "
                          "dc ON dc.DocId = d.DocId WHERE dc.Deleted = 0 AND d.AccountId = %1 ORDER BY dc.DocDate, "
                          "dc.DocId, d.OrderIdx")
        .arg(g_account)
        .toUtf8();
}

// Every account's lines before the period and its debits and credits in it (the second
// half-year), summed per account.
QByteArray rawTrialSums()
{
    return QByteArrayLiteral("SELECT d.AccountId, SUM(IF(dc.DocDate < 46180, d.ValueL, 0)), "
                             "SUM(IF(dc.DocDate >= 46180 AND d.ValueL < 0, -d.ValueL, 0)), "
                             "SUM(IF(dc.DocDate >= 46180 AND d.ValueL > 0, d.ValueL, 0)) FROM acc_entry_det AS d "
                             "INNER JOIN docs AS dc ON dc.DocId = d.DocId WHERE dc.Deleted = 0 AND dc.DocDate <= 46359 "
                             "GROUP BY d.AccountId");
}

void BM_AccountStatement100k(benchmark::State &State)
{
    explain("the statement", GetRepAccStatement(0, 0, g_account));
    const QByteArray raw = rawStatement();
    const qint64 want = RawRows(g_server.Raw(), raw);
    auto ours = [&] {
        std::unique_ptr<TAbstractRecordSet> lines = AppBaseEngine->CreateRecordSet(GetRepAccStatement(0, 0, g_account));
        std::unique_ptr<TAbstractRecordSet> rows = AccStatementRows(lines.get());
        // The statement has the opening row before the lines.
        if (!rows || rows->RowCount() != want + 1)
            std::fprintf(stderr, "the statement gave %lld rows, not %lld\n",
                         rows ? qint64(rows->RowCount()) : -1LL, want + 1);
    };
    TPair p;
    p.Iterate(State, [&] { RawRows(g_server.Raw(), raw); }, ours);
}

void BM_TrialBalanceTree(benchmark::State &State)
{
    explain("the trial balance tree", GetRepAccTrialBalanceTree(46180, 46359));
    const QByteArray raw = rawTrialSums();
    auto ours = [&] {
        std::unique_ptr<TAbstractRecordSet> lines =
            AppBaseEngine->CreateMemRecordSet(GetRepAccTrialBalanceTree(46180, 46359));
        std::unique_ptr<TAbstractRecordSet> rows = BalanceTreeRows(lines.get(), {0, 1, 2, 3, 4, 5, 6, 7, 8});
        if (!rows || rows->RowCount() < 2000)
            std::fprintf(stderr, "the tree gave %lld rows\n", rows ? qint64(rows->RowCount()) : -1LL);
    };
    TPair p;
    p.Iterate(State, [&] { RawRows(g_server.Raw(), raw); }, ours);
}

BENCHMARK(BM_AccountStatement100k)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrialBalanceTree)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
