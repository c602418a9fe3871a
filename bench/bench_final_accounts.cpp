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

constexpr int Docs = 10000;
constexpr int LinesPerDoc = 100;
constexpr int Leaves = 49;

TBenchServer g_server;
std::unique_ptr<TAppHelper> g_app;
std::unique_ptr<TDocHelper> g_helper;

MYSQL *raw()
{
    return g_server.Raw();
}

bool setup(TBenchServer &s)
{
    const QDir src(QStringLiteral(DUKANOR_SOURCE_DIR));
    QStringList files;
    for (const QString &f : QDir(src.filePath(QStringLiteral("sql/schema"))).entryList({QStringLiteral("*.sql")},
                                                                                      QDir::Files, QDir::Name))
        files << QStringLiteral("sql/schema/") + f;
    files << QStringLiteral("sql/seed/03_appcore.sql") << QStringLiteral("sql/seed/05_documents_modules.sql");
    for (const QString &f : files)
        if (!s.RunSqlFile(f)) {
            std::fprintf(stderr, "schema %s failed: %s\n", qPrintable(f), qPrintable(s.Engine()->ErrorMsg()));
            return false;
        }
    // Four top-level accounts 01..04, their sides ..01 and ..02, five groups per side and
    // 49 leaves per group.
    s.Exec(QStringLiteral("INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, SubCount) "
                          "SELECT LPAD(seq, 2, '0'), CONCAT('مرحلة ', seq), CONCAT('Stage ', seq), LPAD(seq, 2, '0'), 2, 2 "
                          "FROM seq_1_to_4"));
    s.Exec(QStringLiteral("INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, SubCount) "
                          "SELECT CONCAT(t.OrderCode, LPAD(x.seq, 2, '0')), CONCAT('جانب ', t.OrderCode, x.seq), "
                          "CONCAT('Side ', t.OrderCode, x.seq), CONCAT(t.OrderCode, LPAD(x.seq, 2, '0')), 2, 5 "
                          "FROM acc_dalil AS t, seq_1_to_2 AS x WHERE LENGTH(t.OrderCode) = 2"));
    s.Exec(QStringLiteral("INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, SubCount) "
                          "SELECT CONCAT(t.OrderCode, LPAD(x.seq, 2, '0')), CONCAT('مجموعة ', t.OrderCode, x.seq), "
                          "CONCAT('Group ', t.OrderCode, x.seq), CONCAT(t.OrderCode, LPAD(x.seq, 2, '0')), 2, %1 "
                          "FROM acc_dalil AS t, seq_1_to_5 AS x WHERE LENGTH(t.OrderCode) = 4")
               .arg(Leaves));
    s.Exec(QStringLiteral("INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, SubCount) "
                          "SELECT CONCAT(t.OrderCode, LPAD(x.seq, 3, '0')), CONCAT('حساب ', t.OrderCode, x.seq), "
                          "CONCAT('Account ', t.OrderCode, x.seq), CONCAT(t.OrderCode, LPAD(x.seq, 3, '0')), 3, 0 "
                          "FROM acc_dalil AS t, seq_1_to_%1 AS x WHERE LENGTH(t.OrderCode) = 6")
               .arg(Leaves));
    s.Exec(QStringLiteral("CREATE TABLE bench_leaves (Idx INT NOT NULL PRIMARY KEY, AccountId INT UNSIGNED NOT NULL) "
                          "SELECT ROW_NUMBER() OVER (ORDER BY OrderCode) - 1 AS Idx, AccountId FROM acc_dalil WHERE "
                          "LENGTH(OrderCode) = 9"));
    s.Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, Deleted) "
                          "SELECT seq, 101, 1, seq, 46000 + seq MOD 360, 1, 0 FROM seq_1_to_%1")
               .arg(Docs));
    s.Exec(QStringLiteral("INSERT INTO docs_acc_entry (EntryId, EntryTypeId, DocId) SELECT seq + 1, 2, seq FROM seq_1_to_%1")
               .arg(Docs));
    // Every line on a leaf spread over the chart, debits and credits of varied amounts.
    const qint64 leaves = RawValue(raw(), "SELECT COUNT(*) FROM bench_leaves");
    s.Exec(QStringLiteral("INSERT INTO acc_entry_det (EntryId, AccountId, ValueL, OrderIdx, DocId) "
                          "SELECT (x.seq DIV %1) + 2, l.AccountId, IF(x.seq MOD 2 = 0, -1.0, 1.0) * CAST(10 + (x.seq MOD 997) AS SIGNED), "
                          "x.seq MOD %1, (x.seq DIV %1) + 1 FROM seq_0_to_%2 AS x INNER JOIN bench_leaves AS l ON "
                          "l.Idx = (x.seq * 7919) MOD %3")
               .arg(QString::number(LinesPerDoc), QString::number(Docs * LinesPerDoc - 1), QString::number(leaves)));
    std::fprintf(stderr, "accounts %lld, ledger lines %lld\n", RawValue(raw(), "SELECT COUNT(*) FROM acc_dalil"),
                 RawValue(raw(), "SELECT COUNT(*) FROM acc_entry_det"));
    RawExec(raw(), "ANALYZE TABLE acc_dalil, acc_entry_det, docs");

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
