/*
 * Fills a benchmark database with an accounting ledger, in bulk on the server itself. The schema
 * and seed scripts run first, then each level of the chart is built from the one above, found by
 * the length of its order code (2, 4, 6, then 9 digits). The leaves are numbered into
 * bench_leaves, and the ledger lines are spread over them by arithmetic on one running number, so
 * equal settings give equal lines. A failed script returns false, while a failed statement after
 * that ends the program.
 */
#include "LedgerCompany.h"

#include <QDir>
#include <QStringList>
#include <cstdio>

#include "BenchSupport.h"

namespace bench {

bool MakeLedgerCompany(TBenchServer &s, const TLedgerCompany &C)
{
    const QDir src(QStringLiteral(DUKANOR_SOURCE_DIR));
    QStringList files;
    // Sorted by name, so the schema scripts run in a fixed order, with the seeds after them.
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
    // SubCount takes the same Leaves that the next statement uses to add accounts under each
    // group.
    s.Exec(QStringLiteral("INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, SubCount) "
                          "SELECT CONCAT(t.OrderCode, LPAD(x.seq, 2, '0')), CONCAT('مجموعة ', t.OrderCode, x.seq), "
                          "CONCAT('Group ', t.OrderCode, x.seq), CONCAT(t.OrderCode, LPAD(x.seq, 2, '0')), 2, %1 "
                          "FROM acc_dalil AS t, seq_1_to_5 AS x WHERE LENGTH(t.OrderCode) = 4")
               .arg(C.Leaves));
    // LPAD cuts longer numbers to 3 digits, so more than 999 leaves per group would repeat codes.
    s.Exec(QStringLiteral("INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, SubCount) "
                          "SELECT CONCAT(t.OrderCode, LPAD(x.seq, 3, '0')), CONCAT('حساب ', t.OrderCode, x.seq), "
                          "CONCAT('Account ', t.OrderCode, x.seq), CONCAT(t.OrderCode, LPAD(x.seq, 3, '0')), 3, 0 "
                          "FROM acc_dalil AS t, seq_1_to_%1 AS x WHERE LENGTH(t.OrderCode) = 6")
               .arg(C.Leaves));
    // Idx starts at 0 to match the remainders the lines are joined on.
    s.Exec(QStringLiteral("CREATE TABLE bench_leaves (Idx INT NOT NULL PRIMARY KEY, AccountId INT UNSIGNED NOT NULL) "
                          "SELECT ROW_NUMBER() OVER (ORDER BY OrderCode) - 1 AS Idx, AccountId FROM acc_dalil WHERE "
                          "LENGTH(OrderCode) = 9"));
    s.Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, Deleted) "
                          "SELECT seq, 101, 1, seq, 46000 + seq MOD 360, 1, 0 FROM seq_1_to_%1")
               .arg(C.Docs));
    // Entry ids run one ahead of document ids: document 1 has entry 2.
    s.Exec(QStringLiteral("INSERT INTO docs_acc_entry (EntryId, EntryTypeId, DocId) SELECT seq + 1, 2, seq FROM seq_1_to_%1")
               .arg(C.Docs));
    // Every line on a leaf spread over the chart, debits and credits of varied amounts.
    const qint64 leaves = RawValue(s.Raw(), "SELECT COUNT(*) FROM bench_leaves");
    s.Exec(QStringLiteral("INSERT INTO acc_entry_det (EntryId, AccountId, ValueL, OrderIdx, DocId) "
                          "SELECT (x.seq DIV %1) + 2, l.AccountId, IF(x.seq MOD 2 = 0, -1.0, 1.0) * CAST(10 + (x.seq MOD 997) AS SIGNED), "
                          "x.seq MOD %1, (x.seq DIV %1) + 1 FROM seq_0_to_%2 AS x INNER JOIN bench_leaves AS l ON "
                          "l.Idx = (x.seq * 7919) MOD %3")
               .arg(QString::number(C.LinesPerDoc), QString::number(qint64(C.Docs) * C.LinesPerDoc - 1), QString::number(leaves)));
    std::fprintf(stderr, "accounts %lld, ledger lines %lld\n", RawValue(s.Raw(), "SELECT COUNT(*) FROM acc_dalil"),
                 RawValue(s.Raw(), "SELECT COUNT(*) FROM acc_entry_det"));
    // Refreshes the table statistics after the bulk load, so the optimizer plans for the filled
    // tables.
    RawExec(s.Raw(), "ANALYZE TABLE acc_dalil, acc_entry_det, docs");

    return true;
}

} // namespace bench
