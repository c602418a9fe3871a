// The general ledger of one account over the year of the ledger company (1,000,000 lines,
// about 510 on each of the 1,960 leaves): the window's statement (the named script through
// the accounts engine's builder) read into the window's rows, against one hand-written
// Connector/C statement that reads the same lines with the same columns, on the same server
// and connection in the same run; then the same for the account's debit lines of the second
// half-year. The access path of the statement is printed (EXPLAIN) before the figures.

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
#include "reports/accounts/FrmRepOstaz.h"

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
    g_account = quint32(RawValue(s.Raw(), "SELECT AccountId FROM bench_leaves WHERE Idx = 977"));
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

// The same lines and columns by hand: entry number, date, description, debit, credit, the
// other account's name, entry and document.
QByteArray rawLedger(int FromDate, int ToDate, const char *ValueCond)
{
    QString dates;
    if (FromDate > 0)
        dates += QStringLiteral(" AND dc.DocDate >= %1").arg(FromDate);
    if (ToDate > 0)
        dates += QStringLiteral(" AND dc.DocDate <= %1").arg(ToDate);
    return QStringLiteral("SELECT dc.DocCode, dc.DocDate, d.Discrip, IF(d.ValueL < 0, -d.ValueL, 0), "
                          "IF(d.ValueL > 0, d.ValueL, 0), IFNULL(o.AccountNameL, ''), d.EntryId, dc.DocId "
                          "FROM acc_entry_det AS d INNER JOIN docs AS dc ON dc.DocId = d.DocId "
                          "LEFT JOIN acc_dalil AS o ON o.AccountId = d.OtherAcc "
                          "WHERE dc.Deleted = 0 AND d.AccountId = %1%2 %3 ORDER BY dc.DocDate, dc.DocId, d.OrderIdx")
        .arg(QString::number(g_account), dates, QString::fromLatin1(ValueCond))
        .toUtf8();
}

void explainLedger()
{
    const QString sql = GetRepAccTrans(0, 0, g_account, 0);
    std::unique_ptr<TAbstractRecordSet> rs =
        g_server.Engine()->CreateRecordSet(QString(), QStringLiteral("EXPLAIN ") + sql, false);
    std::fprintf(stderr, "EXPLAIN of the ledger (table, access type, key, rows):\n");
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
        std::fprintf(stderr, "  %s %s %s %s\n", qPrintable(rs->GetFieldValue(2).toString()),
                     qPrintable(rs->GetFieldValue(3).toString()), qPrintable(rs->GetFieldValue(5).toString()),
                     qPrintable(rs->GetFieldValue(8).toString()));
}

void run(benchmark::State &State, int FromDate, int ToDate, int Kind, const char *ValueCond)
{
    const QByteArray raw = rawLedger(FromDate, ToDate, ValueCond);
    const qint64 want = RawRows(g_server.Raw(), raw);
    auto ours = [&] {
        std::unique_ptr<TAbstractRecordSet> rows = AccLedgerRows(GetRepAccTrans(FromDate, ToDate, g_account, Kind), true);
        if (!rows || rows->RowCount() != want)
            std::fprintf(stderr, "the ledger gave %lld rows, not %lld\n", rows ? qint64(rows->RowCount()) : -1LL,
                         want);
    };
    TPair p;
    p.Iterate(State, [&] { RawRows(g_server.Raw(), raw); }, ours);
}

void BM_GeneralLedgerYear(benchmark::State &State)
{
    explainLedger();
    run(State, 0, 0, 0, "");
}

void BM_GeneralLedgerDebitHalfYear(benchmark::State &State)
{
    run(State, 46180, 46359, 1, "AND (d.ValueL<0)");
}

BENCHMARK(BM_GeneralLedgerYear)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneralLedgerDebitHalfYear)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
