// The stock reports on a large store: the movement of one item with 50,000 lines in a store
// (the item movement window's statement, built by the store engine over the named query,
// every cell read as the grid reads it), the movement totals of a store's 20,000 items over
// a period (likewise) and the value of a store's 20,000 items as their stock stood at the end
// of a past day (likewise, with every row's value and the total worked out as the valuation
// window works them), each against one hand-written statement over the same rows run
// and read through raw Connector/C on the same connection in the same run. Before the
// clock, each statement's plan is printed (EXPLAIN) with the index the item's lines are
// found by, and the last running balance and the totals' sums are checked against the rule
// the generator wrote them by.
//
// The data: a catalogue of 20,000 items (bench/BenchSupport.h); 50,000 documents of store 1
// dated over 360 days from 45000, each a receipt (odd) or an issue (even) with a line of
// item 1 (quantity 3 in, 1 out: base units) and 12 lines of other items; 25,000 documents of
// store 2 made the same way, so that the item's lines are not all in one store: 975,000
// lines in all, each with its costing row (doc_det_qty; the average cost after the line is
// 1 + item id mod 7).

#include <QString>
#include <cstdio>

#include "BenchSupport.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/StoreEngine.h"

namespace {

using namespace bench;

constexpr int Items = 20000;
constexpr int Docs1 = 50000;
constexpr int Docs2 = 25000;
constexpr int OtherLines = 12;
constexpr int FirstDay = 45000;

TBenchServer g_server;
std::unique_ptr<TAppHelper> g_app;
std::unique_ptr<TDocHelper> g_helper;

MYSQL *raw()
{
    return g_server.Raw();
}

// Documents k = 1..Count of a store from DocId First on, dated in order over 360 days.
void makeDocs(TBenchServer &s, int Store, qint64 First, int Count)
{
    s.Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, DocTime, StoreId, BranchId, "
                          "DocEffect, DocIntegrationResult, DocCustomData) SELECT %1 + seq - 1, IF(seq MOD 2 = 1, 201, "
                          "204), 2, CONCAT('M%2/', seq), %3 + (seq - 1) * 360 DIV %4, %3 + (seq - 1) * 360 DIV %4, %2, 1, "
                          "IF(seq MOD 2 = 1, 1, -1), '', '' FROM seq_1_to_%4")
               .arg(QString::number(First), QString::number(Store), QString::number(FirstDay), QString::number(Count)));
}

bool setup(TBenchServer &s)
{
    if (!s.RunStoreSchema())
        return false;
    MakeCatalogue(s, Items);
    s.Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId) VALUES "
                          "(2, '2', 'مستودع 2', 'Store 2', 1)"));
    s.Exec(QStringLiteral("INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                          "MainType, StoreEffect) VALUES (201, '201', 'إذن إضافة', 'Receipt', 2, 1), (204, '204', "
                          "'إذن صرف', 'Issue', 2, -1)"));
    makeDocs(s, 1, 1, Docs1);
    makeDocs(s, 2, Docs1 + 1, Docs2);
    // Item 1 on every document of both stores; the other items spread over the catalogue
    // (items 2 to 20,000), in base units.
    s.Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, Effect, IsDirty) "
                          "SELECT d.DocId, d.StoreId, 1, 1, 1, IF(d.DocEffect > 0, 3, 1), d.DocEffect, 0 FROM docs AS d "
                          "ORDER BY d.DocId"));
    s.Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, Effect, IsDirty) "
                          "SELECT d.DocId, d.StoreId, 2 + (d.DocId * %1 + l.seq) MOD %2, 1, 1, 1 + l.seq, d.DocEffect, 0 "
                          "FROM docs AS d, seq_0_to_%3 AS l ORDER BY d.DocId, l.seq")
               .arg(QString::number(OtherLines), QString::number(Items - 1), QString::number(OtherLines - 1)));
    // Every line costed: its state after it, the average cost by the item.
    s.Exec(QStringLiteral("INSERT INTO doc_det_qty (DetId, StoreId, ItemId, DocDate, DocId, Qty, Stock, InQty, AvgCost) "
                          "SELECT dd.DetId, dd.StoreId, dd.ItemId, d.DocDate, d.DocId, SIGN(dd.Effect) * dd.UnitQty, 0, 0, "
                          "1 + dd.ItemId MOD 7 FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId = dd.DocId"));
    RawExec(raw(), "ANALYZE TABLE docs, doc_det, doc_det_qty, stor_items, stor_it_units");
    std::fprintf(stderr, "documents %lld, lines %lld\n", RawValue(raw(), "SELECT COUNT(*) FROM docs"),
                 RawValue(raw(), "SELECT COUNT(*) FROM doc_det"));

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
    return true;
}

void teardown()
{
    FDocHelper = nullptr;
    g_helper.reset();
    g_app.reset();
    WorkDbEngine = nullptr;
}

// Every row read as the grid reads it; the rows, and the value of a column on the last row.
int readOurs(const QString &Sql, int LastCol = -1, double *Last = nullptr)
{
    auto rs = g_server.Engine()->CreateRecordSet(QString(), Sql);
    if (!rs)
        return -1;
    qint64 bytes = 0;
    const qint64 n = rs->RowCount();
    for (qint64 r = 0; r < n; ++r)
        for (int f = 0; f < rs->FieldsCount(); ++f)
            bytes += rs->GetValue(r, f).toString().size();
    benchmark::DoNotOptimize(bytes);
    if (Last && n > 0)
        *Last = rs->GetValue(n - 1, LastCol).toDouble();
    return int(n);
}

// The plan, a line per table ("table type key rows"), and the indexes the lines (dd) are
// found by.
QString planOf(const QString &Sql, QString &LineKeys)
{
    return bench::PlanOf(g_server.Engine(), Sql, &LineKeys, {QStringLiteral("dd")});
}

// The stock of item 1 after the documents up to a day, by the generator's rule.
double itemOneStock(int ToDay)
{
    double stock = 0;
    for (int k = 1; k <= Docs1; ++k)
        if (FirstDay + (k - 1) * 360 / Docs1 <= ToDay)
            stock += k % 2 == 1 ? 3 : -1;
    return stock;
}

// The item's lines of the period with their running stock on top of the stock before it.
QByteArray rawItemTrans(int From, int To)
{
    return QStringLiteral(
               "SELECT d.DocDate, t.DocTypeNameL, d.DocCode, d.DocNotes, IF(dd.Effect > 0, dd.UnitQty, 0), "
               "IF(dd.Effect > 0, dd.UnitId, 0), IF(dd.Effect < 0, dd.UnitQty, 0), IF(dd.Effect < 0, dd.UnitId, 0), "
               "o.Prev + SUM(SIGN(dd.Effect) * dd.UnitQty * dd.UnitFactor) OVER w, dd.DetId, d.DocTypeId, d.DocId "
               "FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId = dd.DocId LEFT JOIN admn_doc_types AS t ON "
               "t.DocTypeId = d.DocTypeId CROSS JOIN (SELECT IFNULL(SUM(SIGN(b.Effect) * b.UnitQty * b.UnitFactor), 0) "
               "AS Prev FROM doc_det AS b INNER JOIN docs AS bd ON bd.DocId = b.DocId WHERE (b.ItemId = 1) AND "
               "(b.StoreId = 1) AND (bd.DocDate < %1)) AS o WHERE (dd.ItemId = 1) AND (dd.StoreId = 1) AND (dd.Effect "
               "<> 0) AND (d.DocDate BETWEEN %1 AND %2) WINDOW w AS (ORDER BY d.DocDate, dd.DocId, dd.DetId) ORDER BY "
               "d.DocDate, dd.DocId, dd.DetId")
        .arg(QString::number(From), QString::number(To))
        .toUtf8();
}

void BM_ItemMovement(benchmark::State &State)
{
    // The whole history (0) or the second half of the year (1).
    const bool half = State.range(0) == 1;
    const int from = half ? FirstDay + 180 : 0;
    const int to = FirstDay + 359;
    const QString ours = StoreEngine::GetItemTransSql(1, 1, from, to);
    const QByteArray hand = rawItemTrans(from, to);
    QString ourIndex, rawIndex;
    const QString ourPlan = planOf(ours, ourIndex), rawPlan = planOf(QString::fromUtf8(hand), rawIndex);
    std::printf("movement of item 1 in store 1, %s, plan (table type key rows):\n ours:\n%s hand-written:\n%s",
                half ? "half a year" : "the whole history", qPrintable(ourPlan), qPrintable(rawPlan));
    double last = 0;
    const int rows = readOurs(ours, 9, &last);
    const int rawRows = RawRows(raw(), hand);
    // Ours has the previous-balance row first.
    if (rows != rawRows + 1 || qAbs(last - itemOneStock(to)) > 0.0005) {
        State.SkipWithError("the movement does not give the generated rows");
        return;
    }
    TPair p;
    p.Iterate(State, [&] { RawRows(raw(), hand); }, [&] { readOurs(StoreEngine::GetItemTransSql(1, 1, from, to)); });
    State.counters["rows"] = rows;
    // Either index of the lines by item and store serves (the optimizer picks one).
    State.counters["uses_item_store_index"] = ourIndex.contains(QLatin1String("IX_doc_det_item_store"))
                                                      || ourIndex.contains(QLatin1String("IX_doc_det_store_item"))
                                                  ? 1
                                                  : 0;
}

// The movement totals of every item of the catalogue in store 1 over a period.
QByteArray rawItemsTrans(int From, int To)
{
    return QStringLiteral(
               "SELECT si.ItemCode, si.ItemNameL, '', t.Prev, t.InQty, t.OutQty, t.Prev + t.InQty - t.OutQty, 'Piece', "
               "si.ItemId FROM (SELECT dd.ItemId, SUM(IF(d.DocDate < %1, SIGN(dd.Effect) * dd.UnitQty * dd.UnitFactor, "
               "0)) AS Prev, SUM(IF(d.DocDate >= %1 AND dd.Effect > 0, dd.UnitQty * dd.UnitFactor, 0)) AS InQty, "
               "SUM(IF(d.DocDate >= %1 AND dd.Effect < 0, dd.UnitQty * dd.UnitFactor, 0)) AS OutQty FROM doc_det AS dd "
               "INNER JOIN docs AS d ON d.DocId = dd.DocId WHERE (dd.StoreId = 1) AND (dd.Effect <> 0) AND (d.DocDate "
               "<= %2) GROUP BY dd.ItemId) AS t INNER JOIN stor_items AS si ON si.ItemId = t.ItemId ORDER BY "
               "LENGTH(si.ItemCode), si.ItemCode")
        .arg(QString::number(From), QString::number(To))
        .toUtf8();
}

void BM_ItemsMovementTotals(benchmark::State &State)
{
    const int from = FirstDay + 90, to = FirstDay + 269;
    // Every item, as the item search gives a condition of all items.
    const QString cond = QStringLiteral("SELECT si.ItemId FROM stor_items AS si WHERE (1=1)");
    const QString ours = StoreEngine::GetItemsTransSql(cond, 1, from, to, false);
    const QByteArray hand = rawItemsTrans(from, to);
    QString ourIndex, rawIndex;
    const QString ourPlan = planOf(ours, ourIndex), rawPlan = planOf(QString::fromUtf8(hand), rawIndex);
    std::printf("movement totals of store 1, months 4 to 9, plan (table type key rows):\n ours:\n%s hand-written:\n%s",
                qPrintable(ourPlan), qPrintable(rawPlan));
    const int rows = readOurs(ours);
    const int rawRows = RawRows(raw(), hand);
    if (rows != rawRows || rows != Items) {
        State.SkipWithError("the totals do not give every item of the store");
        return;
    }
    TPair p;
    p.Iterate(State, [&] { RawRows(raw(), hand); },
              [&] { readOurs(StoreEngine::GetItemsTransSql(cond, 1, from, to, false)); });
    State.counters["rows"] = rows;
    // The period's documents are found by date, their lines by document.
    State.counters["uses_doc_index"] = ourIndex.contains(QLatin1String("IX_doc_det_doc")) ? 1 : 0;
}

// The stock of every item of store 1 at the end of a day with its price by each method and
// its average cost on that day (a sale list left blank at the sale price).
QByteArray rawStoreValues(int ToDay)
{
    return QStringLiteral(
               "SELECT si.ItemCode, si.ItemNameL, '', t.Stock, 'Piece', ROUND(IFNULL((SELECT q.AvgCost FROM doc_det_qty "
               "AS q WHERE q.StoreId = 1 AND q.ItemId = t.ItemId AND q.DocDate <= %1 ORDER BY q.DocDate DESC, q.DocId "
               "DESC, q.DetId DESC LIMIT 1), 0), 4), u.Price1, IF(u.Price2 = 0, u.Price1, u.Price2), IF(u.Price3 = 0, "
               "u.Price1, u.Price3), IF(u.Price4 = 0, u.Price1, u.Price4), IF(u.Price5 = 0, u.Price1, u.Price5), u.PPrice, "
               "ROUND(u.Cost, 4), si.ItemId FROM (SELECT dd.ItemId, SUM(SIGN(dd.Effect) * dd.UnitQty * dd.UnitFactor) "
               "AS Stock FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId = dd.DocId WHERE (dd.StoreId = 1) AND "
               "(dd.Effect <> 0) AND (d.DocDate <= %1) GROUP BY dd.ItemId HAVING Stock <> 0) AS t INNER JOIN stor_items "
               "AS si ON si.ItemId = t.ItemId LEFT JOIN stor_it_units AS u ON u.ItemId = si.ItemId AND u.UnitNo = 1 "
               "ORDER BY LENGTH(si.ItemCode), si.ItemCode")
        .arg(QString::number(ToDay))
        .toUtf8();
}

// Every cell read as the grid reads it, each row's value (price by the first method x stock,
// four decimals) summed as the window sums it; the rows.
int readValues(const QString &Sql, Money &Total)
{
    auto rs = g_server.Engine()->CreateRecordSet(QString(), Sql);
    if (!rs)
        return -1;
    qint64 bytes = 0;
    Total = Money();
    const qint64 n = rs->RowCount();
    for (qint64 r = 0; r < n; ++r) {
        for (int f = 0; f < rs->FieldsCount(); ++f)
            bytes += rs->GetValue(r, f).toString().size();
        const Money price = Money::fromString(rs->GetValue(r, 5).toString());
        const Money stock = Money::fromString(rs->GetValue(r, 3).toString());
        Total += Money::fromRaw(divRoundHalfEven128(__int128(price.raw()) * stock.raw(), Money::Scale));
    }
    benchmark::DoNotOptimize(bytes);
    return int(n);
}

void BM_StoreValuationPastDay(benchmark::State &State)
{
    const int day = FirstDay + 269;
    const QString cond = QStringLiteral("SELECT si.ItemId FROM stor_items AS si WHERE (1=1)");
    const QString ours = StoreEngine::GetRepStoreItemsValSqlX(1, cond, day, false);
    const QByteArray hand = rawStoreValues(day);
    QString ourIndex, rawIndex;
    const QString ourPlan = planOf(ours, ourIndex), rawPlan = planOf(QString::fromUtf8(hand), rawIndex);
    std::printf("value of store 1 at the end of day %d, plan (table type key rows):\n ours:\n%s hand-written:\n%s", day,
                qPrintable(ourPlan), qPrintable(rawPlan));
    Money total;
    const int rows = readValues(ours, total);
    const int rawRows = RawRows(raw(), hand);
    // The total by the generator's rule: the stock of each item at its cost.
    const QByteArray check = QStringLiteral(
                                 "SELECT CAST(SUM(t.Stock * (1 + t.ItemId MOD 7)) AS SIGNED) FROM (SELECT dd.ItemId, SUM(SIGN(dd.Effect) "
                                 "* dd.UnitQty) AS Stock FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId = dd.DocId "
                                 "WHERE dd.StoreId = 1 AND d.DocDate <= %1 GROUP BY dd.ItemId) AS t")
                                 .arg(QString::number(day))
                                 .toUtf8();
    const qint64 expected = RawValue(raw(), check);
    std::printf("rows %d (hand-written %d), total %s (by the rule %lld)\n", rows, rawRows, qPrintable(total.toString()),
                expected);
    if (rows <= 0 || rows != rawRows || total != Money::fromRaw(expected * Money::Scale)) {
        State.SkipWithError("the values do not give the generated stock");
        return;
    }
    TPair p;
    p.Iterate(State, [&] { RawRows(raw(), hand); },
              [&] {
                  Money t;
                  readValues(StoreEngine::GetRepStoreItemsValSqlX(1, cond, day, false), t);
              });
    State.counters["rows"] = rows;
    // The average cost of the day is found by the costing rows' order index.
    State.counters["uses_qty_order_index"] = ourPlan.contains(QLatin1String("IX_doc_det_qty_order")) ? 1 : 0;
}

BENCHMARK(BM_ItemMovement)->Arg(0)->Arg(1)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemsMovementTotals)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreValuationPastDay)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
