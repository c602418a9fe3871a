#include "SalesCompany.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"

namespace bench {

namespace {

constexpr int DocsPerStatement = 50000;

QString num(qint64 V)
{
    return QString::number(V);
}

// The documents K = From .. To: headers, lines, sales headers.
void writeDocs(TBenchServer &S, const TSalesCompany &C, int Docs, int From, int To)
{
    const QString docs = QStringLiteral(
                             "(SELECT seq AS k, 1 + seq % 3 AS b, CASE seq % 20 WHEN 0 THEN 305 WHEN 1 THEN 401 WHEN 2 "
                             "THEN 401 WHEN 3 THEN 402 ELSE 301 + seq % 4 END AS t, %1 + FLOOR((seq - 1) * %2 / %3) AS day "
                             "FROM seq_%4_to_%5) AS v")
                             .arg(num(C.FirstDay), num(C.Days), num(Docs), num(From), num(To));
    S.Exec(QStringLiteral(
               "INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, DocTime, DocDateStr, StoreId, BranchId, "
               "UserId, DocEffect, ExeVerId, DocGUID, DocIntegrationResult, DocCustomData, CustomFldsValue) SELECT v.k, "
               "v.t, v.t DIV 100, LPAD(v.k, 6, '0'), v.day, v.day + 0.5, DATE_FORMAT(DATE_ADD('1899-12-30', INTERVAL "
               "v.day DAY), '%Y-%m-%d 12:00:00'), v.b, v.b, 1, IF(v.t IN (305, 401), 1, -1), 1, CONCAT('{', "
               "UPPER(UUID()), '}'), '', '', '{\"count\":\"0\", \"data\":[]}' FROM %1")
               .arg(docs));
    // The lines: L = (k - 1) * LinesPerDoc + j.
    const QString lines =
        QStringLiteral("(SELECT d.DocId AS k, d.StoreId AS s, d.DocEffect AS e, (d.DocId - 1) * %1 + j.seq AS l, "
                       "1 + (((d.DocId - 1) * %1 + j.seq) * 7919) % %2 AS item FROM docs AS d, seq_0_to_%3 AS j WHERE "
                       "d.DocId BETWEEN %4 AND %5) AS x")
            .arg(num(C.LinesPerDoc), num(C.Items), num(C.LinesPerDoc - 1), num(From), num(To));
    S.Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, BonusQty, Effect, "
                          "IsDirty, UnitPrice, Price, SPrice, PPrice, Vat, VatValue, VatSlicId, UnitCost, UnitPriceVAT, "
                          "LineProps) SELECT x.k, x.s, x.item, 1, 1, 1 + x.l % 5, 0, x.e, 0, 5 + x.item % 50, 5 + "
                          "x.item % 50, 5 + x.item % 50, 0.7 * (5 + x.item % 50), 15, ROUND((5 + x.item % 50) * (1 + "
                          "x.l % 5) * 0.15, 4), 3, 0.7 * (5 + x.item % 50), 1.15 * (5 + x.item % 50), '' FROM %1 "
                          "ORDER BY x.l")
               .arg(lines));
    S.Exec(QStringLiteral(
               "INSERT INTO docs_sales (DocId, DocTotal, DocNet, VatValue, DocCost, Paied, CustomerDue, Effect, CustId, "
               "ManId, PayType, UseVat, VatSlicId, VatSlicPercent, ActualVatPercent, CustName) SELECT d.DocId, t.Total, "
               "t.Total, t.Vat, t.Cost, IF(1 + d.DocId % 3 = 1, t.Total + t.Vat, 0), t.Total + t.Vat, "
               "IF(d.DocTypeId IN (305, 401), 1, -1), IF(d.MainType = 4, 5001 + d.DocId % 50, 1001 + d.DocId % %1), "
               "100 + 10 * (d.BranchId - 1) + 1 + d.DocId % 10, 1 + d.DocId % 3, 1, 3, 15, 15, '' FROM docs AS d "
               "INNER JOIN (SELECT DocId, SUM(UnitPrice * UnitQty) AS Total, SUM(VatValue) AS Vat, SUM(UnitCost * "
               "UnitQty) AS Cost FROM doc_det WHERE DocId BETWEEN %2 AND %3 GROUP BY DocId) AS t ON t.DocId = d.DocId "
               "ORDER BY d.DocId")
               .arg(num(C.Customers), num(From), num(To)));
    // What was paid: the documents paid in full, in cash or (every other one) by card.
    S.Exec(QStringLiteral("INSERT INTO docs_sales_payments (DocId, PmId, ValueL, ValueF) SELECT DocId, IF(DocId % 2 = 0, "
                          "1, 4), Paied, Paied FROM docs_sales WHERE (DocId BETWEEN %1 AND %2) AND (Paied <> 0) ORDER BY "
                          "DocId")
               .arg(num(From), num(To)));
}

} // namespace

int SalesCompanyDocs(const TSalesCompany &C)
{
    return C.LinesPerDoc > 0 ? C.Lines / C.LinesPerDoc : 0;
}

int SalesCompanyDay(const TSalesCompany &C, int K)
{
    return C.FirstDay + int(qint64(K - 1) * C.Days / SalesCompanyDocs(C));
}

bool MakeSalesCompany(TBenchServer &S, const TSalesCompany &C)
{
    const QDir src(QStringLiteral(DUKANOR_SOURCE_DIR));
    QStringList files;
    for (const char *dir : {"sql/schema", "sql/seed"})
        for (const QString &f : QDir(src.filePath(QLatin1String(dir))).entryList({QStringLiteral("*.sql")}, QDir::Files,
                                                                                  QDir::Name))
            files << QLatin1String(dir) + QLatin1Char('/') + f;
    for (const QString &f : files)
        if (!S.RunSqlFile(f)) {
            std::fprintf(stderr, "schema %s failed\n", qPrintable(f));
            return false;
        }
    const int docs = SalesCompanyDocs(C);
    S.Exec(QStringLiteral("SET SESSION foreign_key_checks = 0, SESSION unique_checks = 0"));
    S.Exec(QStringLiteral("INSERT IGNORE INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, FullAddress, "
                          "CustomFlds) VALUES (2, '2', 'فرع 2', 'Branch 2', '', ''), (3, '3', 'فرع 3', 'Branch 3', '', '')"));
    S.Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId) VALUES (2, 'M2', "
                          "'مخزن 2', 'Store 2', 2), (3, 'M3', 'مخزن 3', 'Store 3', 3) ON DUPLICATE KEY UPDATE BranchId = "
                          "VALUES(BranchId)"));
    S.Exec(QStringLiteral("INSERT INTO sal_customers (CustId, CustCode, CustNameA, CustNameL, CustTypeId, CustMainType, "
                          "BranchId, IsCustomer, IsSupplier) SELECT 1000 + seq, CONCAT('C', seq), CONCAT('عميل ', seq), "
                          "CONCAT('Customer ', seq), 3, 1, seq % 4, 1, 0 FROM seq_1_to_%1")
               .arg(num(C.Customers)));
    S.Exec(QStringLiteral("INSERT INTO sal_customers (CustId, CustCode, CustNameA, CustNameL, CustTypeId, CustMainType, "
                          "BranchId, IsCustomer, IsSupplier) SELECT 5000 + seq, CONCAT('S', seq), CONCAT('مورد ', seq), "
                          "CONCAT('Supplier ', seq), 4, 2, 0, 0, 1 FROM seq_1_to_50"));
    S.Exec(QStringLiteral("INSERT INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, WtypeId) "
                          "SELECT 100 + 10 * (b.seq - 1) + m.seq, CONCAT('M', b.seq, '-', m.seq), CONCAT('مندوب ', b.seq, "
                          "'-', m.seq), CONCAT('Salesman ', b.seq, '-', m.seq), b.seq, 2 FROM seq_1_to_3 AS b, "
                          "seq_1_to_10 AS m"));
    MakeCatalogue(S, C.Items);
    for (int from = 1; from <= docs; from += DocsPerStatement)
        writeDocs(S, C, docs, from, std::min(docs, from + DocsPerStatement - 1));
    // The stock the lines leave in each store.
    S.Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock) SELECT StoreId, ItemId, "
                          "SUM(Effect * (UnitQty + BonusQty) * UnitFactor), SUM(Effect * (UnitQty + BonusQty) * "
                          "UnitFactor) FROM doc_det GROUP BY StoreId, ItemId"));
    S.Exec(QStringLiteral("SET SESSION foreign_key_checks = 1, SESSION unique_checks = 1"));
    S.Exec(QStringLiteral("ANALYZE TABLE docs, docs_sales, doc_det, stor_store_items, sal_customers"));
    return true;
}

} // namespace bench
