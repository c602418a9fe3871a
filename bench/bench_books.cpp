// The books: the posting of one day of 2,000 documents (1,600 credit sales with VAT, 100
// returns, 300 customers' receipts) through the posting engine with the ledger's own entry
// maker, against hand-written Connector/C transactions that write the same rows (the
// entry's document and tracking row, its entry row, its lines, the documents' posted marks,
// the commit marks; the bench refuses a raw form that writes fewer); and the
// reports that reconcile a day (trial balance, customer and supplier statements, safe
// statement, an item's stock per store and its movements, a store's stock value, the VAT
// totals) on a year of 200,000 document lines and 200,000 ledger lines, each statement read
// through the program's record set against the same statement read by hand through
// Connector/C, on the same server and connection in the same run.

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <map>

#include "BenchSupport.h"
#include "SalesCompany.h"
#include "accounts/AccCacheLists.h"
#include "accounts/AccountsModule.h"
#include "accounts/LedgerQueries.h"
#include "accounts/RegisterAccounts.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/MoneyLists.h"
#include "documents/posting/ModulePostData.h"
#include "foundation/db/AbstractRecordSet.h"
#include "safes/SafesEngine.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreEngine.h"
#include "trade/PostDataSale.h"
#include "trade/SalesRepSql.h"
#include "trade/TradeSql.h"

namespace {

using namespace bench;

TBenchServer g_server;
std::unique_ptr<TAppHelper> g_app;
std::unique_ptr<TDocHelper> g_helper;
// The last document the company holds before a posting: the entries' documents come after.
qint64 g_lastDoc = 0;

constexpr int PostDay = 45500;
constexpr qint64 FirstPostDoc = 8000001; // the day's documents
constexpr int Man = 999;
constexpr int Sales = 1600, Returns = 100, Receipts = 300;
// Accounts of the day's posting.
constexpr int AccCustomers = 9001, AccSales = 9002, AccVat = 9003, AccSafe = 9004;

MYSQL *raw()
{
    return g_server.Raw();
}

QString named(const QString &Name)
{
    QFile f(QStringLiteral(DUKANOR_SOURCE_DIR "/sql/Query/") + Name + QStringLiteral(".sql"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool setup(TBenchServer &s)
{
    // A year of 200,000 document lines (20,000 documents).
    TSalesCompany c;
    c.FirstDay = 45292;
    c.Days = 365;
    c.Customers = 500;
    c.Items = 2000;
    c.Lines = 200000;
    c.LinesPerDoc = 10;
    if (!MakeSalesCompany(s, c))
        return false;
    // A year of 200,000 ledger lines: 2,000 entries of 100 lines over 200 leaves of the
    // assets, a debit and a credit of the same amount in turn.
    s.Exec(QStringLiteral("INSERT INTO acc_dalil (AccountId, AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, "
                          "SubCount) SELECT 10000 + seq, CONCAT('L', seq), CONCAT('حساب ', seq), CONCAT('Leaf ', seq), "
                          "CONCAT('0101', LPAD(seq, 3, '0')), 3, 0 FROM seq_1_to_200"));
    s.Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, Posted, IsSystem, "
                          "DocIntegrationResult, DocCustomData) SELECT 9000000 + seq, 101, 1, seq, 45292 + seq % 365, 1, "
                          "1, 0, '', '' FROM seq_1_to_2000"));
    s.Exec(QStringLiteral("INSERT INTO docs_acc_entry (EntryTypeId, DocId) SELECT 2, 9000000 + seq FROM seq_1_to_2000"));
    s.Exec(QStringLiteral("INSERT INTO acc_entry_det (EntryId, AccountId, ValueL, OrderIdx, DocId) SELECT e.EntryId, "
                          "10001 + (e.EntryId * 100 + s.seq) % 200, IF(s.seq % 2 = 0, -1, 1) * CAST(10 + (e.EntryId + "
                          "s.seq DIV 2) % 97 AS SIGNED), s.seq, e.DocId FROM docs_acc_entry AS e CROSS JOIN seq_0_to_99 AS s WHERE "
                          "e.DocId > 9000000"));
    // A year of 20,000 receipts into safe 1 from the customers.
    s.Exec(QStringLiteral("INSERT INTO saf_safes (SafeId, SafeCode, SafeNameA, SafeNameL, SafeType, BranchId) VALUES "
                          "(1, '01', 'الخزينة', 'Main safe', 0, 1) ON DUPLICATE KEY UPDATE SafeCode = '01'"));
    // (posted long ago: the day's posting lists nothing of them)
    s.Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, SafeId, DocEffect, "
                          "Posted, DocIntegrationResult, DocCustomData) SELECT 7000000 + seq, 501, 5, seq, 45292 + seq % "
                          "365, 1, 1, 1, 1, '', '' FROM seq_1_to_20000"));
    s.Exec(QStringLiteral("INSERT INTO docs_safes (DocId, SafeId, OtherSideType, OtherSideId, PmId, Effect, ValueL, ValueF) "
                          "SELECT 7000000 + seq, 1, 1, 1001 + seq % 500, 1, 1, 10 + seq % 90, 10 + seq % 90 FROM "
                          "seq_1_to_20000"));

    // The day to post: credit sales of 100.00 + 15.00 to customer 1001 and returns of 20.00
    // + 3.00, approved by the end of the day; receipts of 50.00 into safe 1.
    s.Exec(QStringLiteral("INSERT INTO acc_dalil (AccountId, AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, "
                          "SubCount) VALUES (9001, 'P1', 'العملاء', 'Customers', '0101901', 3, 0), (9002, 'P2', 'المبيعات', "
                          "'Sales', '0302901', 3, 0), (9003, 'P3', 'الضريبة', 'VAT', '0102901', 3, 0), (9004, 'P4', "
                          "'الخزينة', 'Safe', '0101902', 3, 0)"));
    s.Exec(QStringLiteral("INSERT INTO admn_acc_customer (CustId, BranchId, AccountId) SELECT CustId, 0, %1 FROM "
                          "sal_customers")
               .arg(AccCustomers));
    s.Exec(QStringLiteral("INSERT INTO admn_acc_docs (DocTypeId, BranchId, AccountId) VALUES (301, 0, %1), (305, 0, %1)")
               .arg(AccSales));
    s.Exec(QStringLiteral("INSERT INTO admn_acc_taxes (TaxId, BranchId, AccountId) VALUES (1, 0, %1)").arg(AccVat));
    s.Exec(QStringLiteral("INSERT INTO admn_acc_safe (SafeId, BranchId, AccountId) VALUES (1, 0, %1)").arg(AccSafe));
    s.Exec(QStringLiteral("INSERT INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, WtypeId) "
                          "VALUES (%1, 'M999', 'مندوب', 'Salesman', 1, 2)")
               .arg(Man));
    s.Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, DocEffect, Posted, "
                          "DocIntegrationResult, DocCustomData) SELECT %1 + seq, IF(seq < %2, 301, 305), 3, seq, %3, 1, "
                          "IF(seq < %2, -1, 1), 2, '', '' FROM seq_0_to_%4")
               .arg(FirstPostDoc)
               .arg(Sales)
               .arg(PostDay)
               .arg(Sales + Returns - 1));
    s.Exec(QStringLiteral("INSERT INTO docs_sales (DocId, DocTotal, DocNet, VatValue, CustomerDue, Effect, CustId, ManId) "
                          "SELECT DocId, IF(DocEffect < 0, 100, 20), IF(DocEffect < 0, 100, 20), IF(DocEffect < 0, 15, 3), "
                          "IF(DocEffect < 0, 115, 23), DocEffect, 1001, %1 FROM docs WHERE DocId >= %2 AND DocId < %3")
               .arg(Man)
               .arg(FirstPostDoc)
               .arg(FirstPostDoc + Sales + Returns));
    s.Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, SafeId, DocEffect, "
                          "DocIntegrationResult, DocCustomData) SELECT %1 + seq, 501, 5, seq, %2, 1, 1, 1, '', '' FROM "
                          "seq_0_to_%3")
               .arg(FirstPostDoc + Sales + Returns)
               .arg(PostDay)
               .arg(Receipts - 1));
    s.Exec(QStringLiteral("INSERT INTO docs_safes (DocId, SafeId, OtherSideType, OtherSideId, PmId, Effect, ValueL, ValueF) "
                          "SELECT DocId, 1, 1, 1001, 1, 1, 50, 50 FROM docs WHERE DocId >= %1 AND DocId < %2")
               .arg(FirstPostDoc + Sales + Returns)
               .arg(FirstPostDoc + Sales + Returns + Receipts));
    s.Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('StartDate', '45292'), "
                          "('EndDate', '45657') ON DUPLICATE KEY UPDATE SettingValue = VALUES(SettingValue)"));

    WorkDbEngine = s.Engine();
    g_app = std::make_unique<TAppHelper>();
    g_app->SetDbEngine(s.Engine());
    g_app->SetLang(loLatin);
    if (AppEngine)
        AppEngine->SetQueryDll(QStringLiteral(DUKANOR_SQL_LIB_FILE));
    WorkLang = loLatin;
    g_app->GetSettings();
    g_app->WorkUser().UserId = 1;
    g_app->WorkUser().UserBranch = 1;
    g_helper = std::make_unique<TDocHelper>(s.Engine());
    FDocHelper = g_helper.get();
    FTradeSqlReader = named;
    CacheManager().Reset();
    registerAccounts();
    RegisterSafesEngine();
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    RegisterMoneyLists();
    RegisterAccCacheLists();
    FMakeModuleEntry = AccEntryMakerFunc();
    FShowLinkErrClass = TShowLinkErrClass();
    g_lastDoc = RawValue(s.Raw(), "SELECT MAX(DocId) FROM docs");
    return true;
}

void teardown()
{
    FMakeModuleEntry = nullptr;
    FTradeSqlReader = nullptr;
    CacheManager().Reset();
    FDocHelper = nullptr;
    g_helper.reset();
    g_app.reset();
    WorkDbEngine = nullptr;
}

// ---- the day's posting ----------------------------------------------------------------------

// Back to the approved day: no entry of it, its documents waiting for the ledger.
void reopen()
{
    const QByteArray last = QByteArray::number(g_lastDoc);
    RawExec(raw(), "DELETE d FROM acc_entry_det AS d INNER JOIN docs AS dc ON dc.DocId = d.DocId WHERE dc.MainType = 1 "
                   "AND dc.DocId > " + last);
    RawExec(raw(), "DELETE e FROM docs_acc_entry AS e WHERE e.DocId > " + last);
    RawExec(raw(), "DELETE t FROM docs_tracking AS t WHERE t.DocId > " + last);
    RawExec(raw(), "DELETE FROM docs_commit_marks");
    RawExec(raw(), "DELETE FROM docs WHERE MainType = 1 AND DocId > " + last);
    RawExec(raw(), QStringLiteral("UPDATE docs SET Posted = IF(MainType = 3, 2, 0) WHERE DocId >= %1 AND DocId < %2")
                       .arg(FirstPostDoc)
                       .arg(FirstPostDoc + Sales + Returns + Receipts)
                       .toUtf8());
}

// The hand-written posting of the same day, as the program posts it in two runs (the sales
// and returns of the salesman, then the receipts of the safe), each one transaction: the
// entries' numbers taken at once, per document its entry (document, entry row, lines,
// tracking row) and its posted mark, the commit mark.
void rawPosting()
{
    const auto &a = mysqlclient::api();
    for (qint64 k = 0; k < Sales + Returns + Receipts; ++k) {
        const bool first = k == 0 || k == Sales + Returns;
        if (first) {
            RawExec(raw(), "BEGIN");
            RawExec(raw(), QStringLiteral("UPDATE admn_doc_types SET DocCounter=DocCounter+%1 WHERE DocTypeId=101")
                               .arg(k == 0 ? Sales + Returns : Receipts)
                               .toUtf8());
        }
        const qint64 doc = FirstPostDoc + k;
        RawExec(raw(), QStringLiteral("INSERT INTO docs (DocTypeId, MainType, DocCode, DocDate, BranchId, IsSystem, "
                                      "DocNotes, DocIntegrationResult, DocCustomData) VALUES (101, 1, '%1', %2, 1, 1, "
                                      "'Sales of branch', '', '')")
                           .arg(doc)
                           .arg(PostDay)
                           .toUtf8());
        const qint64 entryDoc = qint64(a.insert_id(raw()));
        RawExec(raw(), QStringLiteral("INSERT INTO docs_acc_entry (EntryTypeId, DocId) VALUES (2, %1)").arg(entryDoc).toUtf8());
        const qint64 entry = qint64(a.insert_id(raw()));
        const QString e = QString::number(entry), d = QString::number(entryDoc);
        const auto line = [&](int Account, const char *Value, int Order) {
            return QStringLiteral("(%1, %2, %3, %4, %5)")
                .arg(e, QString::number(Account), QLatin1String(Value), QString::number(Order), d);
        };
        QStringList lines;
        if (k < Sales)
            lines << line(AccCustomers, "-115", 0) << line(AccVat, "15", 1) << line(AccSales, "100", 2);
        else if (k < Sales + Returns)
            lines << line(AccCustomers, "23", 0) << line(AccVat, "-3", 1) << line(AccSales, "-20", 2);
        else
            lines << line(AccSafe, "-50", 0) << line(AccCustomers, "50", 1);
        RawExec(raw(), (QStringLiteral("INSERT INTO acc_entry_det (EntryId, AccountId, ValueL, OrderIdx, DocId) VALUES ") +
                        lines.join(QStringLiteral(", ")))
                           .toUtf8());
        RawExec(raw(), QStringLiteral("INSERT INTO docs_tracking (DocId, UserId, ActionId, ActionTime, MachineName) VALUES "
                                      "(%1, 1, 1, 45500.5, 'bench')")
                           .arg(entryDoc)
                           .toUtf8());
        RawExec(raw(), QStringLiteral("UPDATE docs SET Posted = 1 WHERE DocId = %1").arg(doc).toUtf8());
        if (k == Sales + Returns - 1 || k == Sales + Returns + Receipts - 1) {
            RawCommitMark(raw());
            RawExec(raw(), "COMMIT");
        }
    }
}

bool ourPosting()
{
    TPostDataSale sales;
    sales.CheckFilterValue(0, 1);
    sales.CheckFilterValue(1, Man);
    TPostDataSafe safe;
    safe.CheckFilterValue(0, 1);
    bool ok = true;
    for (TModulePostData *d : {static_cast<TModulePostData *>(&sales), static_cast<TModulePostData *>(&safe)}) {
        ok = d->LoadReport() && ok;
        d->RepList().Sel_All();
        ok = d->PostTrans(loLatin) && ok;
    }
    return ok;
}

qint64 entries()
{
    return RawValue(raw(), QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry WHERE DocId > %1").arg(g_lastDoc).toUtf8());
}

qint64 entryLines()
{
    return RawValue(raw(), QStringLiteral("SELECT COUNT(*) FROM acc_entry_det WHERE DocId > %1").arg(g_lastDoc).toUtf8());
}

// The day's documents marked posted.
qint64 postedMarks()
{
    return RawValue(raw(), QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocId >= %1 AND DocId < %2 AND Posted = 1")
                               .arg(FirstPostDoc)
                               .arg(FirstPostDoc + Sales + Returns + Receipts)
                               .toUtf8());
}

// What a posting writes: the entries' documents and tracking rows, the entry rows and their
// lines, the commit marks.
const QStringList WrittenTables = {QStringLiteral("docs"), QStringLiteral("docs_tracking"),
                                   QStringLiteral("docs_acc_entry"), QStringLiteral("acc_entry_det"),
                                   QStringLiteral("docs_commit_marks")};

void BM_PostADayOf2000Documents(benchmark::State &State)
{
    const qint64 docs = Sales + Returns + Receipts;
    bool ok = true;
    reopen();
    qint64 rawStatements = 0;
    const QString rawWrote = g_server.RowsAddedBy(WrittenTables, [&] { rawStatements = g_server.StatementsOf(rawPosting); });
    const qint64 rawRows = entryLines(), rawPosted = postedMarks();
    reopen();
    // What kinds of statements the posting sends (once, on stderr).
    const auto comCounts = [] {
        std::map<QByteArray, qint64> m;
        const auto &a = mysqlclient::api();
        const QByteArray q = "SHOW SESSION STATUS LIKE 'Com\\_%'";
        a.real_query(raw(), q.constData(), (unsigned long)q.size());
        if (MYSQL_RES *res = a.store_result(raw())) {
            while (MYSQL_ROW row = a.fetch_row(res))
                m[row[0]] = QByteArray(row[1]).toLongLong();
            a.free_result(res);
        }
        return m;
    };
    const auto before = comCounts();
    qint64 ourStatements = 0;
    const QString ourWrote = g_server.RowsAddedBy(
        WrittenTables, [&] { ourStatements = g_server.StatementsOf([&] { ok = ourPosting() && ok; }); });
    for (const auto &[k, v] : comCounts())
        if (v - before.at(k) > 2)
            std::fprintf(stderr, "  %s %lld\n", k.constData(), v - before.at(k));
    const qint64 ourRows = entryLines();
    if (!ok || entries() != docs || ourRows != rawRows) {
        std::fprintf(stderr, "posted %d, entries %lld of %lld, lines %lld against %lld\n", ok ? 1 : 0, entries(), docs,
                     ourRows, rawRows);
        State.SkipWithError("the posting failed");
        return;
    }
    if (rawWrote != ourWrote || rawPosted != docs || postedMarks() != docs) {
        std::fprintf(stderr, "rows written: raw %s, ours %s; documents marked posted: raw %lld, ours %lld of %lld\n",
                     qPrintable(rawWrote), qPrintable(ourWrote), rawPosted, postedMarks(), docs);
        State.SkipWithError("the raw form does not write the rows the posting writes");
        return;
    }
    TPair p;
    bool rawFirst = true;
    for (auto _ : State) {
        double r = 0, o = 0;
        for (int half = 0; half < 2; ++half) {
            reopen();
            if (rawFirst == (half == 0))
                r = TimeIt(rawPosting);
            else
                o = TimeIt([&] { ok = ourPosting() && ok; });
        }
        rawFirst = !rawFirst;
        p.Raw.push_back(r);
        p.Ours.push_back(o);
        State.SetIterationTime(o);
    }
    if (!ok)
        State.SkipWithError("a posting failed");
    p.Report(State);
    State.counters["documents"] = double(docs);
    State.counters["raw_statements"] = double(rawStatements);
    State.counters["our_statements"] = double(ourStatements);
}

BENCHMARK(BM_PostADayOf2000Documents)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the reconciliation's reports -------------------------------------------------------------

// A report's statement read through the program's record set, every cell read, against the
// same statement read by hand.
void report(benchmark::State &State, QString Sql)
{
    Sql.replace(QStringLiteral("$LangChar"), QStringLiteral("L"), Qt::CaseInsensitive);
    const QByteArray text = Sql.toUtf8();
    const qint64 want = RawRows(raw(), text);
    auto ours = [&] {
        std::unique_ptr<TAbstractRecordSet> rs = g_server.Engine()->CreateRecordSet(QString(), Sql);
        qint64 n = 0;
        for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r, ++n)
            for (int c = 0; c < rs->FieldsCount(); ++c)
                benchmark::DoNotOptimize(rs->GetFieldValue(c));
        if (n != want)
            std::fprintf(stderr, "the report gave %lld rows, not %lld\n", n, want);
    };
    TPair p;
    p.Iterate(State, [&] { RawRows(raw(), text); }, ours);
    State.counters["rows"] = double(want);
}

constexpr int YearStart = 45292, YearEnd = 45656;

void BM_TrialBalance(benchmark::State &State) { report(State, GetRepAccTrialBalance(YearStart, YearEnd)); }
void BM_CustomerStatement(benchmark::State &State)
{
    report(State, SalesEngine::GetRepCustStatmentSql(YearStart, YearEnd, 1001, true, 0, false));
}
void BM_SupplierStatement(benchmark::State &State)
{
    report(State, PurchEngine::GetRepSuppStatmentSql(YearStart, YearEnd, 5002, 0, true));
}
void BM_SafeStatement(benchmark::State &State)
{
    QString sql;
    GetRepSafeStatmentSql(YearStart, YearEnd, 1, 0, sql);
    report(State, sql);
}
void BM_ItemStockPerStore(benchmark::State &State) { report(State, StoreEngine::GetRepItemStoresStockSql(1)); }
void BM_ItemMovements(benchmark::State &State)
{
    report(State, StoreEngine::GetItemTransSql(1, 2, YearStart, YearEnd));
}
void BM_StoreStockValue(benchmark::State &State)
{
    report(State, StoreEngine::GetRepStoreItemsValSqlX(2, QStringLiteral("SELECT ItemId FROM stor_items"), 0, false));
}
void BM_VatTotals(benchmark::State &State) { report(State, PurchEngine::GetRepVatTotalSql(YearStart, YearEnd)); }

BENCHMARK(BM_TrialBalance)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerStatement)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplierStatement)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafeStatement)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemStockPerStore)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemMovements)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreStockValue)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VatTotals)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
