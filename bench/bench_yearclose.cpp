// The year close of a company database through the closer with its stores and ledger steps,
// against a hand-written set-wise close of the same data on the same server and connection
// in the same run: items in 5 stores, document lines in date order (two receipts for every
// issue, the last tenth of the documents after the end date) and two-line journal entries,
// at three sizes, the last one twice:
//  - 1,000 items, 1,000,000 document lines (every item on each of 1,000 documents) and
//    100,000 entry lines;
//  - the same with 2,000,000 document lines and 200,000 entry lines;
//  - 20,000 items and 50,000 documents of 20 lines (1,000,000 lines), a tenth of the items
//    past the first 1,000 medicines whose lines carry one of three batches with its expiry,
//    and 100,000 entry lines; once as they are and once with every line's cost and running
//    state, as the program's costing keeps them (the close then costs every store and item
//    with lines after the end date again from its opening lines on).
// The hand-written close makes the new database with CREATE TABLE ... LIKE, copies each table
// in one INSERT ... SELECT (whole, or joined to the documents after the end), writes the
// stores' opening documents and lines with two set-wise statements (pages of 500 lines; the
// medicines' stock by batch and expiry, what their batches do not hold without a batch), the
// balances with grouped UPDATEs (the goods in stock at the stores' value at the end date, the
// year's result with it) and the opening entry with three INSERTs. It neither costs the
// opening lines nor copies the database's routines and views, which the closer does.
// Reported: the medians (raw_ms, ours_ms, ratio), the closer's time per step of the last run,
// the lines, whether both closes open the same balances and the same opening lines, and how
// many of the stock and cost rows the close leaves differ from the rebuilder's.

#include <QDir>
#include <QStringList>
#include <cstdio>
#include <map>
#include <string>

#include "BenchSupport.h"
#include "accounts/RegisterAccounts.h"
#include "accounts/yearclose/AccountsCloser.h"
#include "appcore/AppBaseHelper.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/yearclose/YearCloser.h"
#include "foundation/DbObject.h"
#include "stores/StoreCacheLists.h"
#include "stores/yearclose/StoresCloser.h"

namespace {

using namespace bench;

// The items of the first two sizes; the third uses all of them.
constexpr int Items = 1000;
constexpr int AllItems = 20000;
constexpr int Stores = 5;
constexpr int EndDate = 45657; // 31 December 2024
const char *const NewDb = "bench_new";
const char *const RawDb = "bench_raw";

TBenchServer g_server;
std::unique_ptr<TAppHelper> g_app;
std::unique_ptr<TDocHelper> g_helper;
quint32 g_closeAcc = 0;
int g_built = 0; // the data held now (its number of documents, twice, and 1 with the running state)

MYSQL *raw()
{
    return g_server.Raw();
}

void rawExec(const QString &Sql)
{
    RawExec(raw(), Sql.toUtf8());
}

bool setup(TBenchServer &s)
{
    const QDir src(QStringLiteral(DUKANOR_SOURCE_DIR));
    QStringList files;
    for (const QString &f : QDir(src.filePath(QStringLiteral("sql/schema"))).entryList({QStringLiteral("*.sql")},
                                                                                      QDir::Files, QDir::Name))
        files << QStringLiteral("sql/schema/") + f;
    files << QStringLiteral("sql/seed/03_appcore.sql") << QStringLiteral("sql/seed/03_appcore_masterdata.sql")
          << QStringLiteral("sql/seed/05_documents_modules.sql") << QStringLiteral("sql/seed/06_stores_transfers.sql");
    for (const QString &f : QDir(src.filePath(QStringLiteral("sql/seed"))).entryList({QStringLiteral("07_*.sql")},
                                                                                    QDir::Files, QDir::Name))
        files << QStringLiteral("sql/seed/") + f;
    for (const QString &f : files)
        if (!s.RunSqlFile(f)) {
            std::fprintf(stderr, "schema %s failed: %s\n", qPrintable(f), qPrintable(s.Engine()->ErrorMsg()));
            return false;
        }
    s.Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES (1, '1', "
                          "'الرئيسي', 'Main')"));
    s.Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('StartDate', '%1'), ('EndDate', "
                          "'%2'), ('Closed', '0'), ('StartedUp01', '0'), ('StartedUp02', '0') ON DUPLICATE KEY UPDATE "
                          "SettingValue=VALUES(SettingValue)")
               .arg(QString::number(EndDate - 365), QString::number(EndDate)));
    s.Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId) SELECT seq, seq, "
                          "CONCAT('مستودع ', seq), CONCAT('Store ', seq), 1 FROM seq_1_to_%1")
               .arg(Stores));
    // Past the first 1,000, every tenth item is a medicine, kept by expiry and sold by batch.
    s.Exec(QStringLiteral("INSERT INTO stor_items (ItemId, ItemCode, ItemNameA, ItemNameL, StoreMethod, ItemType, Nature) "
                          "SELECT seq, seq, CONCAT('صنف ', seq), CONCAT('Item ', seq), IF(seq > %2 AND seq MOD 10 = 0, 4, "
                          "1), IF(seq > %2 AND seq MOD 10 = 0, 4, 1), IF(seq > %2 AND seq MOD 10 = 0, 13, 1) FROM "
                          "seq_1_to_%1")
               .arg(QString::number(AllItems), QString::number(Items)));
    s.Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag, PPrice) SELECT seq, 1, "
                          "1, 1, 7, 4 FROM seq_1_to_%1")
               .arg(AllItems));
    // A chart: 100 balance-sheet leaves, the closing account, revenue.
    s.Exec(QStringLiteral("INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, SubCount, "
                          "Nature) VALUES ('1', 'الأصول', 'Assets', '01', 2, 2, 0), ('11', 'النقدية', 'Cash', '0101', 2, "
                          "100, 0), ('12', 'حقوق الملكية', 'Equity', '0102', 2, 1, 0), ('121', 'الأرباح', 'Profit', "
                          "'010201', 2, 0, 0), ('2', 'المتاجرة', 'Trading', '02', 2, 1, 0), ('21', 'المبيعات', 'Sales', "
                          "'0201', 2, 0, 0)"));
    s.Exec(QStringLiteral("INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, SubCount, "
                          "Nature) SELECT CONCAT('11', seq), CONCAT('حساب ', seq), CONCAT('Account ', seq), "
                          "CONCAT('0101', LPAD(seq, 3, '0')), 3, 0, 0 FROM seq_1_to_100"));
    // The goods accounts: in stock (valued from the stores, which the settings link to the
    // ledger), at the start and at the end of the period.
    s.Exec(QStringLiteral("INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, SubCount, "
                          "Nature) VALUES ('11101', 'بضاعة بالمخازن', 'Goods in stock', '0101101', 3, 0, -10), ('22', "
                          "'بضاعة أول المدة', 'Goods at the start', '0202', 2, 0, -20), ('23', 'بضاعة آخر المدة', "
                          "'Goods at the end', '0203', 2, 0, -30)"));
    s.Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('StockLinkAcc', '1') ON DUPLICATE "
                          "KEY UPDATE SettingValue='1'"));
    g_closeAcc = quint32(RawValue(raw(), "SELECT AccountId FROM acc_dalil WHERE OrderCode='010201'"));

    WorkDbEngine = s.Engine();
    g_app = std::make_unique<TAppHelper>();
    g_app->SetDbEngine(s.Engine());
    g_app->SetLang(loLatin);
    WorkLang = loLatin;
    g_helper = std::make_unique<TDocHelper>(s.Engine());
    FDocHelper = g_helper.get();
    g_app->GetSettings();
    CacheManager().Reset();
    RegisterStoreCacheLists();
    registerAccounts();
    RegisterStoresCloser();
    RegisterAccountsCloser();
    return true;
}

void teardown()
{
    rawExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QLatin1String(NewDb)));
    rawExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QLatin1String(RawDb)));
    CacheManager().Reset();
    FDocHelper = nullptr;
    g_helper.reset();
    g_app.reset();
    WorkDbEngine = nullptr;
}

// The documents and entries: Docs documents of Lines lines each (0: every one of the first
// 1,000 items, in item order; else the items in turn over all 20,000, a medicine's line with
// one of three batches and its expiry) and Docs x 50 two-line entries. Costed: every line
// also carries the cost and the running state the program's costing keeps for it (all lines
// are priced 4, so the moving average is 4 throughout), as in a company the program kept.
void build(int Docs, int Lines = 0, bool Costed = false)
{
    if (g_built == Docs * 2 + int(Costed))
        return;
    for (const char *t : {"acc_entry_det_cc", "acc_entry_det", "docs_acc_entry", "doc_det", "doc_det_qty", "docs",
                          "stor_store_items"})
        rawExec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    const int entries = Lines == 0 ? Docs * 50 : Docs;
    // The last tenth of the documents after the end date.
    const int first = EndDate - Docs * 9 / 10;
    rawExec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, StoreId, BranchId, DocEffect, "
                           "Posted, DocIntegrationResult, DocCustomData) SELECT seq, IF(seq % 3 = 0, 205, 203), 2, seq, "
                           "%1 + seq, seq % %2 + 1, 1, IF(seq % 3 = 0, -1, 1), 1, '', '' FROM seq_1_to_%3")
                .arg(QString::number(first), QString::number(Stores), QString::number(Docs)));
    rawExec(QStringLiteral("SET SESSION max_heap_table_size = 4294967296"));
    if (Lines == 0)
        rawExec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, UnitPrice, "
                               "Effect, IsDirty) SELECT d.DocId, d.StoreId, i.seq, 1, 1, IF(d.DocEffect > 0, 3, 2), 4, "
                               "d.DocEffect, 0 FROM docs AS d, seq_1_to_%1 AS i ORDER BY d.DocId, i.seq")
                    .arg(Items));
    else
        rawExec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, UnitPrice, "
                               "Effect, IsDirty, BatchNo, Expire) SELECT d.DocId, d.StoreId, i.ItemId, 1, 1, "
                               "IF(d.DocEffect > 0, 3, 2), 4, d.DocEffect, 0, IF(i.Nature = 13, CONCAT('B', d.DocId MOD 3), "
                               "''), IF(i.Nature = 13, %3 + 100 + 30 * (d.DocId MOD 3), 0) FROM docs AS d JOIN seq_0_to_%1 AS k "
                               "JOIN stor_items AS i ON i.ItemId = (d.DocId * %2 + k.seq) MOD %4 + 1 ORDER BY d.DocId, "
                               "k.seq")
                    .arg(QString::number(Lines - 1), QString::number(Lines), QString::number(EndDate),
                         QString::number(AllItems)));
    rawExec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice) SELECT StoreId, ItemId, "
                           "SUM(IF(Effect > 0, UnitQty, 0)), SUM(UnitQty * Effect), IF(ItemId % 10 = 0, 0, 4) FROM doc_det "
                           "GROUP BY StoreId, ItemId"));
    if (Costed) {
        rawExec(QStringLiteral("UPDATE doc_det SET UnitCost = 4 * UnitFactor"));
        rawExec(QStringLiteral("INSERT INTO doc_det_qty (DetId, StoreId, ItemId, DocDate, DocId, Qty, Stock, InQty, AvgCost) "
                               "SELECT dd.DetId, dd.StoreId, dd.ItemId, d.DocDate, dd.DocId, dd.UnitQty * dd.Effect, "
                               "SUM(dd.UnitQty * dd.Effect) OVER w, SUM(IF(dd.Effect > 0, dd.UnitQty, 0)) OVER w, 4 FROM "
                               "doc_det AS dd JOIN docs AS d ON d.DocId = dd.DocId WINDOW w AS (PARTITION BY dd.StoreId, "
                               "dd.ItemId ORDER BY d.DocDate, dd.DocId, dd.DetId ROWS UNBOUNDED PRECEDING)"));
    }
    // Entries: a cash account against sales, spread over the same dates.
    rawExec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, Posted, "
                           "DocIntegrationResult, DocCustomData) SELECT 1000000 + seq, 101, 1, seq, %1 + seq DIV 50, 1, 1, "
                           "'', '' FROM seq_1_to_%2")
                .arg(QString::number(first), QString::number(entries)));
    rawExec(QStringLiteral("INSERT INTO docs_acc_entry (EntryId, EntryTypeId, DocId) SELECT seq + 1, 2, 1000000 + seq FROM "
                           "seq_1_to_%1")
                .arg(entries));
    rawExec(QStringLiteral("INSERT INTO acc_entry_det (EntryId, AccountId, ValueL, OrderIdx, DocId) SELECT e.EntryId, "
                           "IF(k.seq = 0, a.AccountId, s.AccountId), IF(k.seq = 0, -1, 1) * CAST(10 + e.EntryId % 7 AS SIGNED), k.seq, "
                           "e.DocId FROM docs_acc_entry AS e JOIN seq_0_to_1 AS k JOIN acc_dalil AS a ON a.OrderCode = "
                           "CONCAT('0101', LPAD(e.EntryId % 100 + 1, 3, '0')) JOIN acc_dalil AS s ON s.OrderCode = '0201'"));
    g_built = Docs * 2 + int(Costed);
}

// The closer's time per step of a run (by the main level's messages).
struct TStepClock
{
    std::map<std::string, double> Seconds;
    std::string Current;
    Clock::time_point Since;
    void Note(const QString &Msg)
    {
        const std::string m = Msg.toStdString();
        if (m == Current)
            return;
        const auto now = Clock::now();
        if (!Current.empty())
            Seconds[Current] += std::chrono::duration<double>(now - Since).count();
        Current = m;
        Since = now;
    }
    void End() { Note(QString()); }
};

TStepClock g_steps;

void ours()
{
    TYearCloser c(g_server.Engine());
    g_steps = TStepClock();
    c.OnJobProgress = [](TJobProgress *p) {
        if (p->Level() == plMain)
            g_steps.Note(p->Msg());
    };
    c.OnNotifyError = [](const QString &t) { std::fprintf(stderr, "close: %s\n", qPrintable(t)); };
    if (!c.EndYear(QStringLiteral("bench"), QLatin1String(NewDb), int(g_closeAcc)))
        std::fprintf(stderr, "the close failed\n");
    g_steps.End();
}

// The same close by hand, set-wise.
void rawClose()
{
    const QString n = QLatin1String(RawDb);
    const QString end = QString::number(EndDate);
    rawExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(n));
    rawExec(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(n));
    rawExec(QStringLiteral("DROP TABLE IF EXISTS r_ey"));
    rawExec(QStringLiteral("CREATE TABLE r_ey (INDEX (DocId)) SELECT DocId FROM docs WHERE DocDate > %1").arg(end));
    // The tables: master data whole, the documents' tables joined to the documents kept.
    const QStringList joined = {QStringLiteral("docs"),          QStringLiteral("docs_tracking"),
                                QStringLiteral("doc_det"),       QStringLiteral("doc_det_deleted"),
                                QStringLiteral("docs_stores"),   QStringLiteral("docs_stores_assembly"),
                                QStringLiteral("docs_acc_entry"), QStringLiteral("acc_entry_det"),
                                QStringLiteral("acc_entry_det_cc"), QStringLiteral("doc_tax_invoices"),
                                QStringLiteral("doc_tax_rep_result"), QStringLiteral("doc_inventory"),
                                QStringLiteral("doc_trans_deviance")};
    QStringList tables;
    {
        std::unique_ptr<TAbstractRecordSet> rs = g_server.Engine()->CreateRecordSet(
            QString(),
            QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA='bench' AND "
                           "TABLE_TYPE='BASE TABLE' AND (TABLE_NAME LIKE 'admn\\_%' OR TABLE_NAME LIKE 'glob\\_%' OR "
                           "TABLE_NAME LIKE 'stor\\_%' OR TABLE_NAME LIKE 'acc\\_%' OR TABLE_NAME LIKE 'zatca\\_%' OR "
                           "TABLE_NAME IN ('docs','docs_tracking','doc_det','doc_det_deleted','docs_stores',"
                           "'docs_stores_assembly','docs_acc_entry','doc_tax_invoices','doc_tax_rep_result',"
                           "'doc_inventory','doc_trans_deviance','doc_det_qty'))"),
            false);
        for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
            tables << rs->GetFieldValue(0).toString();
    }
    rawExec(QStringLiteral("SET FOREIGN_KEY_CHECKS=0"));
    for (const QString &t : tables)
        rawExec(QStringLiteral("CREATE TABLE %1.%2 LIKE bench.%2").arg(n, t));
    for (const QString &t : tables) {
        if (t == QLatin1String("doc_det_qty"))
            rawExec(QStringLiteral("INSERT INTO %1.doc_det_qty SELECT t.* FROM doc_det_qty AS t JOIN doc_det AS dd ON "
                                   "dd.DetId = t.DetId JOIN r_ey AS d ON d.DocId = dd.DocId")
                        .arg(n));
        else if (joined.contains(t))
            rawExec(QStringLiteral("INSERT INTO %1.%2 SELECT t.* FROM %2 AS t JOIN r_ey AS d ON d.DocId = t.DocId").arg(n, t));
        else
            rawExec(QStringLiteral("INSERT INTO %1.%2 SELECT * FROM %2").arg(n, t));
    }
    rawExec(QStringLiteral("SET FOREIGN_KEY_CHECKS=1"));
    // Stock at the end date per store and item, priced, in pages of 500 lines a store.
    rawExec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS r_st"));
    rawExec(QStringLiteral("CREATE TEMPORARY TABLE r_st (PRIMARY KEY (StoreId, ItemId)) SELECT StoreId, ItemId, SUM(Stock) "
                           "AS Stock, SUM(PPrice) AS PPrice "
                           "FROM (SELECT StoreId, ItemId, Stock, PPrice FROM stor_store_items UNION ALL SELECT dd.StoreId, "
                           "dd.ItemId, -(dd.UnitQty + dd.BonusQty) * dd.UnitFactor * dd.Effect, 0 FROM doc_det AS dd JOIN "
                           "r_ey AS d ON d.DocId = dd.DocId) AS x GROUP BY StoreId, ItemId"));
    rawExec(QStringLiteral("UPDATE r_st AS t JOIN stor_it_units AS u ON u.ItemId = t.ItemId AND u.UnitNo = 1 SET t.PPrice "
                           "= u.PPrice WHERE t.PPrice = 0"));
    // The medicines' (and expiry or batch items') stock by batch and expiry at the end date;
    // what their batches do not hold stays on the item's row without a batch, a medicine's
    // batch that never came into the store among it.
    rawExec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS r_bat"));
    rawExec(QStringLiteral("CREATE TEMPORARY TABLE r_bat SELECT StoreId, ItemId, BatchNo, Expire, Stock FROM (SELECT "
                           "dd.StoreId, dd.ItemId, dd.BatchNo, dd.Expire, SUM((dd.UnitQty + dd.BonusQty) * dd.UnitFactor * "
                           "dd.Effect) AS Stock, MAX(i.Nature = 13) AS Med, SUM(SUM(dd.Effect > 0)) OVER (PARTITION BY "
                           "dd.StoreId, dd.ItemId, dd.BatchNo) AS Received FROM doc_det AS dd JOIN stor_items AS i ON "
                           "i.ItemId = dd.ItemId LEFT JOIN r_ey AS e ON e.DocId = dd.DocId WHERE dd.Effect <> 0 AND e.DocId "
                           "IS NULL AND (i.Nature = 13 OR i.StoreMethod IN (4, 5)) GROUP BY dd.StoreId, dd.ItemId, "
                           "dd.BatchNo, dd.Expire) AS g WHERE Stock <> 0 AND (BatchNo <> '' OR Expire <> 0) AND NOT (Med = 1 "
                           "AND BatchNo <> '' AND Received = 0)"));
    rawExec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS r_bt"));
    rawExec(QStringLiteral("CREATE TEMPORARY TABLE r_bt (PRIMARY KEY (StoreId, ItemId)) SELECT StoreId, ItemId, SUM(Stock) AS "
                           "Stock FROM r_bat GROUP BY StoreId, ItemId"));
    rawExec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS r_all"));
    rawExec(QStringLiteral("CREATE TEMPORARY TABLE r_all SELECT t.StoreId, t.ItemId, t.Stock - IFNULL(b.Stock, 0) AS Stock, "
                           "t.PPrice, CAST('' AS CHAR(30)) AS BatchNo, 0 AS Expire FROM r_st AS t LEFT JOIN r_bt AS b ON "
                           "b.StoreId = t.StoreId AND b.ItemId = t.ItemId"));
    rawExec(QStringLiteral("INSERT INTO r_all SELECT b.StoreId, b.ItemId, b.Stock, t.PPrice, b.BatchNo, b.Expire FROM r_bat "
                           "AS b JOIN r_st AS t ON t.StoreId = b.StoreId AND t.ItemId = b.ItemId"));
    rawExec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS r_pg"));
    rawExec(QStringLiteral("CREATE TEMPORARY TABLE r_pg SELECT StoreId, ItemId, Stock, PPrice, BatchNo, Expire, SIGN(Stock) "
                           "AS Effect, (ROW_NUMBER() OVER (PARTITION BY StoreId, SIGN(Stock) ORDER BY ItemId, Expire, "
                           "BatchNo) - 1) DIV 500 AS Page FROM r_all WHERE Stock <> 0"));
    rawExec(QStringLiteral("INSERT INTO %1.docs (DocTypeId, MainType, DocCode, DocDate, StoreId, BranchId, DocEffect, "
                           "DocNotes, DocIntegrationResult, DocCustomData) SELECT DISTINCT 202, 2, '', %2, StoreId, 1, "
                           "Effect, CONCAT(StoreId, '/', Effect, '/', Page), '', '' FROM r_pg")
                .arg(n, end));
    rawExec(QStringLiteral("INSERT INTO %1.doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, UnitPrice, Effect, "
                           "BatchNo, Expire) SELECT d.DocId, p.StoreId, p.ItemId, 1, 1, ABS(p.Stock), p.PPrice, p.Effect, "
                           "p.BatchNo, p.Expire FROM r_pg AS p JOIN "
                           "%1.docs AS d ON d.DocTypeId = 202 AND d.DocNotes = CONCAT(p.StoreId, '/', p.Effect, '/', "
                           "p.Page)")
                .arg(n));
    rawExec(QStringLiteral("UPDATE %1.stor_store_items AS d JOIN stor_store_items AS s ON s.StoreId = d.StoreId AND s.ItemId "
                           "= d.ItemId SET d.Stock = s.Stock, d.PPrice = s.PPrice, d.Blocked = s.Blocked, d.Qty = s.Qty")
                .arg(n));
    // The balances at the end date, the year's result, the opening entry.
    rawExec(QStringLiteral("UPDATE %1.acc_dalil SET PrevFund = 0, `Value` = 0, Used = 0").arg(n));
    rawExec(QStringLiteral("UPDATE %1.acc_dalil AS c JOIN (SELECT dt.AccountId, SUM(dt.ValueL) AS V FROM acc_entry_det AS "
                           "dt JOIN docs AS d ON d.DocId = dt.DocId JOIN acc_dalil AS a ON a.AccountId = dt.AccountId WHERE "
                           "d.DocDate <= %2 AND d.Deleted = 0 AND a.SubCount = 0 AND a.OrderCode LIKE '01%' GROUP BY "
                           "dt.AccountId) AS b ON b.AccountId = c.AccountId SET c.PrevFund = b.V, c.Used = 1")
                .arg(n, end));
    // The goods in stock at the stock value at the end (a debit), then the year's result
    // with it, and the new trading account's goods.
    rawExec(QStringLiteral("SET @s = (SELECT IFNULL(ROUND(SUM(Stock * PPrice), 4), 0) FROM r_st)"));
    rawExec(QStringLiteral("UPDATE %1.acc_dalil SET PrevFund = -@s, Used = 1 WHERE Nature = -10").arg(n));
    rawExec(QStringLiteral("UPDATE %1.acc_dalil SET PrevFund = PrevFund - (SELECT IFNULL(SUM(PrevFund), 0) FROM (SELECT "
                           "PrevFund FROM %1.acc_dalil WHERE Used = 1) AS u) WHERE AccountId = %2")
                .arg(n, QString::number(g_closeAcc)));
    rawExec(QStringLiteral("UPDATE %1.acc_dalil SET PrevFund = IF(Nature = -20, -@s, @s) WHERE Nature IN (-20, -30)").arg(n));
    rawExec(QStringLiteral("INSERT INTO %1.docs (DocTypeId, MainType, DocCode, DocDate, BranchId, DocIntegrationResult, "
                           "DocCustomData) VALUES (101, 1, '1', %2, 1, '', '')")
                .arg(n, end));
    const qint64 doc = qint64(mysqlclient::api().insert_id(raw()));
    rawExec(QStringLiteral("INSERT INTO %1.docs_acc_entry (EntryId, EntryTypeId, DocId) VALUES (1, 1, %2)")
                .arg(n, QString::number(doc)));
    rawExec(QStringLiteral("INSERT INTO %1.acc_entry_det (EntryId, AccountId, ValueL, OrderIdx, DocId) SELECT 1, AccountId, "
                           "PrevFund, AccountId, %2 FROM %1.acc_dalil WHERE OrderCode LIKE '01%' AND SubCount = 0 AND "
                           "LENGTH(OrderCode) > 4 AND PrevFund <> 0")
                .arg(n, QString::number(doc)));
    rawExec(QStringLiteral("UPDATE admn_settings SET SettingValue = '1' WHERE SettingName = 'Closed'"));
    rawExec(QStringLiteral("INSERT INTO %1.admn_settings (SettingName, SettingValue) VALUES ('Closed', '0'), ('OldDb', "
                           "'bench') ON DUPLICATE KEY UPDATE SettingValue = VALUES(SettingValue)")
                .arg(n));
}

// The stock and cost rows the close leaves for the stores and items it opened in store 1
// (untimed, after the rounds), against those the stock rebuilder then works out from the
// same lines: every store and item costed again from its first line. Compared: the opening
// lines' costs and running state, the layers and the stock. The stock rows' price and
// intake are the old period's (the close gives them back) and the lines after the end date
// carry no running state in this data, so those are left out. The rows that differ.
qint64 rowsUnlikeARebuild()
{
    const QString n = QLatin1String(NewDb);
    const QString pairs = QStringLiteral("SELECT DISTINCT dd.StoreId, dd.ItemId FROM %1.doc_det AS dd JOIN %1.docs AS d ON "
                                         "d.DocId = dd.DocId WHERE d.DocTypeId = 202 AND dd.StoreId = 1")
                              .arg(n);
    const QString rows =
        QStringLiteral("SELECT CONCAT('L', dd.DetId, ':', ROUND(dd.UnitCost, 6), ':', dd.IsDirty) AS r FROM %1.doc_det AS dd "
                       "JOIN %1.docs AS d ON d.DocId = dd.DocId WHERE d.DocTypeId = 202 AND dd.StoreId = 1 UNION ALL "
                       "SELECT CONCAT('Q', q.DetId, ':', q.Qty, ':', q.Stock, ':', q.InQty, ':', ROUND(q.AvgCost, 6)) FROM "
                       "%1.doc_det_qty AS q JOIN %1.doc_det AS dd ON dd.DetId = q.DetId JOIN %1.docs AS d ON d.DocId = "
                       "dd.DocId WHERE d.DocTypeId = 202 AND dd.StoreId = 1 UNION ALL SELECT CONCAT('D', x.ItemId, ':', "
                       "x.DetId, ':', x.Qty, ':', x.Expire, ':', x.BatchNo) FROM %1.stor_store_items_det AS x JOIN (%2) AS p "
                       "ON p.StoreId = x.StoreId AND p.ItemId = x.ItemId UNION ALL SELECT CONCAT('S', s.ItemId, ':', "
                       "s.Stock) FROM %1.stor_store_items AS s JOIN (%2) AS p ON p.StoreId = s.StoreId AND p.ItemId = "
                       "s.ItemId")
            .arg(n, pairs);
    rawExec(QStringLiteral("DROP TABLE IF EXISTS %1.chk_closed").arg(n));
    rawExec(QStringLiteral("CREATE TABLE %1.chk_closed (r VARCHAR(200)) %2").arg(n, rows));
    {
        std::unique_ptr<TAbstractRecordSet> rs = g_server.Engine()->CreateRecordSet(QString(), pairs, false);
        TDbObject db(g_server.Engine());
        // The rebuilder's own costing of a store and item from its first line (the routine
        // works on the tables of its own database).
        for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
            db.ExecuteScript(QStringLiteral("CALL %1.StockCostItem(%2, %3, 0, 0, 1)")
                                 .arg(n, rs->GetFieldValue(0).toString(), rs->GetFieldValue(1).toString()));
    }
    const qint64 differ = RawValue(raw(), QStringLiteral("SELECT COUNT(*) FROM (SELECT r, SUM(k) AS k FROM (SELECT r, 1 AS k "
                                                         "FROM %1.chk_closed UNION ALL SELECT r, -1 FROM (%2) AS a) AS u "
                                                         "GROUP BY r HAVING SUM(k) <> 0) AS x")
                                                  .arg(n, rows)
                                                  .toUtf8());
    rawExec(QStringLiteral("DROP TABLE IF EXISTS %1.chk_closed").arg(n));
    return differ;
}

void closeBench(benchmark::State &State, int Docs, int Lines = 0, bool Costed = false)
{
    build(Docs, Lines, Costed);
    auto reopen = [] {
        rawExec(QStringLiteral("UPDATE admn_settings SET SettingValue = '0' WHERE SettingName = 'Closed'"));
        rawExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QLatin1String(NewDb)));
        rawExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QLatin1String(RawDb)));
    };
    TPair p;
    p.Warm = false;
    p.Iterate(State, rawClose, ours, reopen);
    for (const auto &[step, s] : g_steps.Seconds)
        State.counters[step + " ms"] = s * 1e3;
    State.counters["doc_lines"] = double(Docs) * (Lines == 0 ? Items : Lines);
    State.counters["opening_docs"] =
        double(RawValue(raw(), QStringLiteral("SELECT COUNT(*) FROM %1.docs WHERE DocTypeId=202").arg(QLatin1String(NewDb)).toUtf8()));
    // Both closes open the same balances (goods and result included).
    State.counters["balances_differ"] = double(RawValue(
        raw(), QStringLiteral("SELECT COUNT(*) FROM %1.acc_dalil AS o JOIN %2.acc_dalil AS r ON r.AccountId = o.AccountId "
                              "WHERE o.PrevFund <> r.PrevFund")
                   .arg(QLatin1String(NewDb), QLatin1String(RawDb))
                   .toUtf8()));
    State.counters["raw_opening_docs"] =
        double(RawValue(raw(), QStringLiteral("SELECT COUNT(*) FROM %1.docs WHERE DocTypeId=202").arg(QLatin1String(RawDb)).toUtf8()));
    // Both closes open every store with the same lines (item, batch, expiry, quantity,
    // direction), row for row: the lines either has and the other has not.
    const QString lines = QStringLiteral("SELECT dd.StoreId, dd.ItemId, dd.BatchNo, dd.Expire, dd.UnitQty, dd.Effect FROM "
                                         "%1.doc_det AS dd JOIN %1.docs AS d ON d.DocId = dd.DocId WHERE d.DocTypeId = 202");
    State.counters["opening_lines"] = double(RawValue(
        raw(), QStringLiteral("SELECT COUNT(*) FROM (%1) AS o").arg(lines.arg(QLatin1String(NewDb))).toUtf8()));
    State.counters["opening_lines_differ"] = double(RawValue(
        raw(), QStringLiteral("SELECT COUNT(*) FROM (SELECT StoreId, ItemId, BatchNo, Expire, UnitQty, Effect, COUNT(*) AS n "
                              "FROM (%1 UNION ALL %2) AS u GROUP BY StoreId, ItemId, BatchNo, Expire, UnitQty, Effect HAVING "
                              "n <> 2) AS x")
                   .arg(lines.arg(QLatin1String(NewDb)), lines.arg(QLatin1String(RawDb)))
                   .toUtf8()));
    State.counters["stock_rows_unlike_rebuild"] = double(rowsUnlikeARebuild());
}

void BM_YearClose1M(benchmark::State &State)
{
    closeBench(State, 1000);
}

void BM_YearClose2M(benchmark::State &State)
{
    closeBench(State, 2000);
}

void BM_YearClose20kItems50kDocs(benchmark::State &State)
{
    closeBench(State, 50000, 20);
}

// The same company with the running state of every line: a store and item with lines after
// the end date is costed again from its opening lines on, as a kept company's close costs it.
void BM_YearClose20kItems50kDocsCosted(benchmark::State &State)
{
    closeBench(State, 50000, 20, true);
}

BENCHMARK(BM_YearClose1M)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearClose2M)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearClose20kItems50kDocs)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearClose20kItems50kDocsCosted)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
