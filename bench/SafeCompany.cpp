#include "SafeCompany.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"

namespace bench {

namespace {

constexpr int FirstDay = 45000;
constexpr int Days = 360;
constexpr int RowsPerStatement = 50000;

int dayOf(int K, int Count)
{
    return FirstDay + int(qint64(K - 1) * Days / Count);
}

// Writes the vouchers k = From..To of a safe: documents FirstId + k. Receipts are numbered on
// from InStart, payments from 0, as the safe's counters run.
void writeVouchers(TBenchServer &S, int SafeId, int BranchId, const QString &SafeCode, qint64 FirstId, int InStart,
                   int Count, int From, int To)
{
    // One row per voucher with what each table takes from it: direction, number, day.
    const QString rows =
        QStringLiteral("(SELECT seq AS k, seq % 3 = 0 AS pay, IF(seq % 3 = 0, FLOOR(seq / 3), %1 + seq - FLOOR(seq / 3)) "
                       "AS no, %2 + FLOOR((seq - 1) * %3 / %4) AS day FROM seq_%5_to_%6) AS v")
            .arg(QString::number(InStart), QString::number(FirstDay), QString::number(Days), QString::number(Count),
                 QString::number(From), QString::number(To));
    const QString id = QStringLiteral("%1 + v.k").arg(FirstId);
    S.Exec(QStringLiteral(
               "INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, DocTime, DocDateStr, DocPaperNo, "
               "DocNotes, OtherDocId, StoreId, SafeId, BranchId, UserId, FlagId, DocEffect, IsSystem, Printed, Posted, "
               "Deleted, DayCounter, ExeVerId, InternalFlag, DocGUID, DocIntegrationResult, DocCustomData, "
               "CustomFldsValue) SELECT %1, IF(v.pay, 502, 501), 5, CONCAT('%2/', IF(v.no < 100000, LPAD(v.no, 5, "
               "'0'), v.no)), v.day, v.day + 0.5, DATE_FORMAT(DATE_ADD('1899-12-30', INTERVAL v.day DAY), '%Y-%m-%d "
               "12:00:00'), '', '', 0, 0, %3, %4, 50, 0, IF(v.pay, -1, 1), 0, 0, 0, 0, 0, 1, 0, CONCAT('{', "
               "UPPER(UUID()), '}'), '', '', '{\"count\":\"0\", \"data\":[]}' FROM %5")
               .arg(id, SafeCode, QString::number(SafeId), QString::number(BranchId), rows));
    S.Exec(QStringLiteral("INSERT INTO docs_safes (DocId, SafeId, OtherSideType, OtherSideId, PmId, CrdPaymentId, "
                          "CheckId, Effect, CurrencyId, ValueL, ValueF, IsSales, IsSlave, SourceDoc, CustName, WorkerId) "
                          "SELECT %1, %2, IF(v.pay, 4, 1), IF(v.pay, 5, 101), 1, 0, 0, IF(v.pay, -1, 1), 1, IF(v.pay, "
                          "5 + v.k % 40, 10 + v.k % 90), IF(v.pay, 5 + v.k % 40, 10 + v.k % 90), 0, 0, 0, IF(v.pay, "
                          "'Electricity', 'Customer of all'), 0 FROM %3 ORDER BY v.k")
               .arg(id, QString::number(SafeId), rows));
    S.Exec(QStringLiteral("INSERT INTO docs_tracking (DocId, UserId, ActionId, ActionTime, MachineName) SELECT %1, 50, "
                          "1, v.day + 0.5, 'DukanorWS' FROM %2 ORDER BY v.k")
               .arg(id, rows));
}

void writeSafe(TBenchServer &S, int SafeId, int BranchId, const QString &SafeCode, qint64 FirstId, int InStart,
               int Count)
{
    for (int from = 1; from <= Count; from += RowsPerStatement)
        writeVouchers(S, SafeId, BranchId, SafeCode, FirstId, InStart, Count, from,
                      std::min(Count, from + RowsPerStatement - 1));
    S.Exec(QStringLiteral("UPDATE saf_safes SET InDocCounter = %1, OutDocCounter = %2 WHERE SafeId = %3")
               .arg(QString::number(InStart + Count - Count / 3), QString::number(Count / 3),
                    QString::number(SafeId)));
}

} // namespace

bool MakeSafeCompany(TBenchServer &S, const TSafeCompany &Company)
{
    for (const char *f :
         {"sql/schema/03_appcore.sql", "sql/schema/03_appcore_company.sql", "sql/schema/03_appcore_masterdata.sql",
          "sql/schema/05_documents.sql", "sql/schema/05_documents_money.sql", "sql/schema/05_documents_posting.sql",
          "sql/schema/06_stores.sql", "sql/schema/06_stores_docs.sql", "sql/schema/07_accounts.sql",
          "sql/schema/08_trade.sql", "sql/schema/09_safes.sql", "sql/seed/03_appcore.sql",
          "sql/seed/03_appcore_company.sql", "sql/seed/03_appcore_masterdata.sql", "sql/seed/05_documents_money.sql",
          "sql/seed/06_stores.sql", "sql/seed/08_trade.sql", "sql/seed/08_trade_dayend.sql", "sql/seed/09_safes.sql",
          "tests/fixture/SafesRows.sql"})
        if (!S.RunSqlFile(QString::fromLatin1(f))) {
            std::fprintf(stderr, "schema %s failed\n", f);
            return false;
        }
    writeSafe(S, 1, 1, QStringLiteral("01"), 0, 41, Company.Safe1Vouchers);
    writeSafe(S, 9, 3, QStringLiteral("09"), Company.Safe1Vouchers, 0, Company.Safe9Vouchers);
    writeSafe(S, 2, 1, QStringLiteral("02"), qint64(Company.Safe1Vouchers) + Company.Safe9Vouchers, 0,
              Company.Safe2Vouchers);
    S.Exec(QStringLiteral("ANALYZE TABLE docs, docs_safes"));
    return true;
}

double SafeCompanyBalance(int Count, int ToDate)
{
    double balance = 0;
    for (int k = 1; k <= Count && dayOf(k, Count) <= ToDate; ++k)
        balance += k % 3 == 0 ? -(5 + k % 40) : 10 + k % 90;
    return balance;
}

} // namespace bench
