// The end of one cashier's day: the full approval of 5,000 and of 10,000 point-of-sale
// invoices (one payment each: cash, every fifth by card; every fiftieth document a return)
// against a hand-written Connector/C transaction on the same server and connection in the
// same run. Both write the same rows: the day record, the documents' marks with the day
// counter, and for each payment a voucher (its number from the safe's counter row, locked),
// its line and its tracking row. The lists the approval reads are made before the clock, as
// the wizard shows them before Approve. Every run also reports the statements each side
// sent (the server's own count).

#include <QFile>
#include <QStringList>
#include <cstdio>

#include "BenchSupport.h"
#include "appcore/AppBaseHelper.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/MoneyLists.h"
#include "documents/SafeOtherSide.h"
#include "foundation/db/AbstractRecordSet.h"
#include "safes/SafesModule.h"
#include "stores/StoreCacheLists.h"
#include "trade/Customer.h"
#include "trade/DayPosting.h"
#include "trade/SafeOtherSideCustomer.h"
#include "trade/TradeSql.h"

namespace {

using namespace bench;

constexpr int Cashier = 20;
constexpr int Branch = 1;
constexpr int FirstDay = 46000; // documents 1..5,000; the next 5,000 the day after

TBenchServer g_server;
std::unique_ptr<TAppHelper> g_app;
std::unique_ptr<TDocHelper> g_helper;

MYSQL *raw()
{
    return g_server.Raw();
}

bool setup(TBenchServer &s)
{
    for (const char *f :
         {"sql/schema/03_appcore.sql", "sql/schema/03_appcore_company.sql", "sql/schema/03_appcore_masterdata.sql",
          "sql/schema/05_documents.sql", "sql/schema/05_documents_money.sql", "sql/schema/05_documents_posting.sql",
          "sql/schema/06_stores.sql", "sql/schema/07_accounts.sql", "sql/schema/08_trade.sql",
          "sql/schema/09_safes.sql", "sql/seed/03_appcore.sql", "sql/seed/03_appcore_company.sql",
          "sql/seed/03_appcore_masterdata.sql", "sql/seed/05_documents_money.sql", "sql/seed/08_trade.sql",
          "sql/seed/09_safes.sql", "sql/seed/08_trade_dayend.sql"})
        if (!s.RunSqlFile(QString::fromLatin1(f))) {
            std::fprintf(stderr, "schema %s failed\n", f);
            return false;
        }
    s.Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                          "DocNoFormat) VALUES (304, '304', 'فاتورة نقاط البيع', 'POS invoice', 3, '#####'), (308, "
                          "'308', 'مرتجع نقاط البيع', 'POS return', 3, '#####')"));
    s.Exec(QStringLiteral("INSERT INTO saf_safes (SafeId, SafeCode, SafeNameA, SafeNameL, SafeType, BranchId) VALUES "
                          "(1, '01', 'الخزينة', 'Main safe', 0, 1), (2, '02', 'خزينة البطاقات', 'Cards', 0, 1)"));
    s.Exec(QStringLiteral("INSERT INTO admn_branche_safes (BranchId, PmId, SafeId) VALUES (1, 4, 2)"));
    s.Exec(QStringLiteral("INSERT INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, WtypeId) "
                          "VALUES (20, '120', 'كاشير', 'Cashier', 1, 5)"));
    // 10,000 documents of the cashier, the first half on the first day.
    s.Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, DocEffect, "
                          "DocIntegrationResult, DocCustomData) SELECT seq, IF(seq % 50 = 0, 308, 304), 3, LPAD(seq, 6, "
                          "'0'), %1 + (seq > 5000), 1, IF(seq % 50 = 0, 1, -1), '', '' FROM seq_1_to_10000")
               .arg(FirstDay));
    s.Exec(QStringLiteral("INSERT INTO docs_sales (DocId, DocNet, Paied, Effect, CustId, ManId, PayType) SELECT DocId, "
                          "10 + DocId % 90, 10 + DocId % 90, DocEffect, 1, 20, 1 FROM docs WHERE MainType = 3"));
    s.Exec(QStringLiteral("INSERT INTO docs_sales_payments (DocId, PmId, ValueL, ValueF) SELECT DocId, IF(DocId % 5 = 0, "
                          "4, 1), DocNet, DocNet FROM docs_sales"));

    WorkDbEngine = s.Engine();
    g_app = std::make_unique<TAppHelper>();
    g_app->SetDbEngine(s.Engine());
    g_app->SetLang(loLatin);
    WorkLang = loLatin;
    g_app->GetSettings();
    g_app->WorkUser().UserId = 1;
    g_helper = std::make_unique<TDocHelper>(s.Engine());
    FDocHelper = g_helper.get();
    // The named statements as the source tree holds them.
    FTradeSqlReader = [](const QString &Name) {
        QFile f(QStringLiteral(DUKANOR_SOURCE_DIR "/sql/Query/") + Name + QStringLiteral(".sql"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    FMakeSafeDocSales = [](quint32 DayCounter, int DocDate, TAbstractRecordSet *Rows, const QString &Notes) {
        return TSafesModule::SaveSafeDocsSales(DayCounter, DocDate, Rows, Notes);
    };
    CacheManager().Reset();
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    RegisterMoneyLists();
    RegisterCustomers();
    RegisterCustomerSafeTypes();
    return true;
}

void teardown()
{
    FMakeSafeDocSales = nullptr;
    FTradeSqlReader = nullptr;
    CacheManager().Reset();
    FDocHelper = nullptr;
    g_helper.reset();
    g_app.reset();
    WorkDbEngine = nullptr;
}

// Back to an open day: no voucher, no day record, every document open.
void reopen()
{
    const char *const steps[] = {
        "DELETE t FROM docs_tracking AS t INNER JOIN docs AS d ON d.DocId = t.DocId WHERE d.MainType = 5",
        "DELETE FROM docs_commit_marks", "DELETE FROM bnk_cards_payments", "DELETE FROM docs_safes",
        "DELETE FROM docs WHERE MainType = 5", "DELETE FROM sal_day_records",
        "UPDATE docs SET Posted = 0, DayCounter = 0 WHERE MainType = 3",
        "UPDATE saf_safes SET InDocCounter = 0, OutDocCounter = 0"};
    for (const char *sql : steps)
        RawExec(raw(), sql);
}

// The hand-written approval of the same day, in one transaction.
void rawApproval(int ToDate)
{
    RawExec(raw(), "BEGIN");
    RawExec(raw(), QStringLiteral("INSERT INTO sal_day_records (MainType, BranchId, ManId, ToDate, UserId, UserTime) "
                                  "VALUES (3, 1, 20, %1, 1, 46000.5)")
                       .arg(ToDate)
                       .toUtf8());
    const qint64 day = RawValue(raw(), "SELECT LAST_INSERT_ID()");
    RawExec(raw(), QStringLiteral("UPDATE docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId SET d.Posted = 2, "
                                  "d.DayCounter = %1 WHERE (d.Posted = 0) AND (d.MainType = 3) AND (ds.ManId = 20) AND "
                                  "(d.DocDate <= %2)")
                       .arg(day)
                       .arg(ToDate)
                       .toUtf8());
    const auto &a = mysqlclient::api();
    const QByteArray pays = QStringLiteral("SELECT p.DocId, p.PmId, p.ValueL, ds.Effect, d.DocCode FROM docs AS d "
                                           "INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId INNER JOIN "
                                           "docs_sales_payments AS p ON p.DocId = d.DocId WHERE d.DayCounter = %1 "
                                           "ORDER BY d.DocId")
                                .arg(day)
                                .toUtf8();
    a.real_query(raw(), pays.constData(), (unsigned long)pays.size());
    struct Pay
    {
        QByteArray Doc, Pm, Value, Effect, Code;
    };
    std::vector<Pay> rows;
    if (MYSQL_RES *res = a.store_result(raw())) {
        while (MYSQL_ROW row = a.fetch_row(res))
            rows.push_back({row[0], row[1], row[2], row[3], row[4]});
        a.free_result(res);
    }
    for (const Pay &p : rows) {
        const bool in = p.Effect == "-1";
        const QByteArray safe = p.Pm == "4" ? "2" : "1";
        const QByteArray counter = in ? "InDocCounter" : "OutDocCounter";
        const qint64 no = RawValue(raw(), "SELECT " + counter + " + 1 FROM saf_safes WHERE SafeId = " + safe + " FOR UPDATE");
        RawExec(raw(), "UPDATE saf_safes SET " + counter + " = " + counter + " + 1 WHERE SafeId = " + safe);
        RawExec(raw(), QStringLiteral("INSERT INTO docs (DocTypeId, MainType, DocCode, DocDate, SafeId, BranchId, "
                                      "DocEffect, IsSystem, DocNotes, DocIntegrationResult, DocCustomData) VALUES (%1, 5, "
                                      "'%2', %3, %4, 1, %5, 1, 'POS invoice %6\r\nSales of branch', '', '')")
                           .arg(in ? 501 : 502)
                           .arg(QString::number(no).rightJustified(5, QLatin1Char('0')))
                           .arg(ToDate)
                           .arg(QString::fromLatin1(safe))
                           .arg(in ? 1 : -1)
                           .arg(QString::fromLatin1(p.Code))
                           .toUtf8());
        const qint64 voucher = qint64(a.insert_id(raw()));
        RawExec(raw(), QStringLiteral("INSERT INTO docs_safes (DocId, SafeId, OtherSideType, OtherSideId, PmId, Effect, "
                                      "ValueL, ValueF, IsSales, SourceDoc) VALUES (%1, %2, 1, 1, %3, %4, %5, %5, 1, %6)")
                           .arg(voucher)
                           .arg(QString::fromLatin1(safe), QString::fromLatin1(p.Pm))
                           .arg(in ? 1 : -1)
                           .arg(QString::fromLatin1(p.Value), QString::fromLatin1(p.Doc))
                           .toUtf8());
        RawExec(raw(), QStringLiteral("INSERT INTO docs_tracking (DocId, UserId, ActionId, ActionTime, MachineName) "
                                      "VALUES (%1, 1, 1, 46000.5, 'bench')")
                           .arg(voucher)
                           .toUtf8());
    }
    RawExec(raw(), "COMMIT");
}

struct TDayLists
{
    std::unique_ptr<TAbstractRecordSet> Sales, Ret, In, Out;
    TSaleApproveData Data;
};

void readLists(TDayLists &L, int ToDate)
{
    auto open = [&](const QString &Sql) { return g_server.Engine()->CreateRecordSet(QString(), Sql); };
    L.Sales = open(SalesEngine::GetSqlSaleBranchCrosTab(-1, Branch, Cashier, ToDate));
    L.Ret = open(SalesEngine::GetSqlSaleBranchCrosTab(1, Branch, Cashier, ToDate));
    L.In = open(SalesEngine::GetBranchSalesSafesEffects(-1, Branch, Cashier, ToDate, 1));
    L.Out = open(SalesEngine::GetBranchSalesSafesEffects(1, Branch, Cashier, ToDate, 1));
    L.Data = TSaleApproveData();
    L.Data.BranchId = Branch;
    L.Data.SalesManId = Cashier;
    L.Data.LastDate = L.Data.PostDate = ToDate;
    L.Data.Sales = L.Sales.get();
    L.Data.RetSales = L.Ret.get();
    L.Data.InData = L.In.get();
    L.Data.OutData = L.Out.get();
}

void BM_FullDayApproval(benchmark::State &State)
{
    const int docs = int(State.range(0));
    const int toDate = docs > 5000 ? FirstDay + 1 : FirstDay;
    TDayLists lists;
    bool ok = true;
    auto ours = [&] { ok = SalesEngine::PostBranchSales(lists.Data, dvdCustom) && ok; };
    // One untimed round of each, with their statements.
    reopen();
    const qint64 rawStatements = g_server.StatementsOf([&] { rawApproval(toDate); });
    reopen();
    readLists(lists, toDate);
    const qint64 ourStatements = g_server.StatementsOf(ours);
    const qint64 vouchers = RawValue(raw(), "SELECT COUNT(*) FROM docs WHERE MainType = 5");
    if (!ok || vouchers != docs) {
        State.SkipWithError("the approval failed");
        return;
    }
    TPair p;
    bool rawFirst = true;
    for (auto _ : State) {
        double r = 0, o = 0;
        for (int half = 0; half < 2; ++half) {
            reopen();
            if (rawFirst == (half == 0)) {
                r = TimeIt([&] { rawApproval(toDate); });
            } else {
                readLists(lists, toDate);
                o = TimeIt(ours);
            }
        }
        rawFirst = !rawFirst;
        p.Raw.push_back(r);
        p.Ours.push_back(o);
        State.SetIterationTime(o);
    }
    if (!ok)
        State.SkipWithError("an approval failed");
    p.Report(State);
    State.counters["documents"] = docs;
    State.counters["raw_statements"] = double(rawStatements);
    State.counters["our_statements"] = double(ourStatements);
}

BENCHMARK(BM_FullDayApproval)->Arg(5000)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
