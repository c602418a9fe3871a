#include "stores/yearclose/StoresCloser.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

#include "documents/CustomModule.h"
#include "documents/Doc.h"
#include "documents/DocComponent.h"
#include "documents/DocConsts.h"
#include "documents/Module.h"
#include "foundation/Money.h"
#include "foundation/ValueHelpers.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/BatchStock.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDetItemAtCost.h"
#include "stores/docs/StoreModule.h"

namespace {

constexpr qint16 OpeningStockDocType = 202;
const QString TableOut = QStringLiteral("ssi_tot_out");
const QString TableIn = QStringLiteral("ssi_tot_in");

// The work table of a store effect: -1 the negative stock, 1 the positive stock.
QString WorkTable(TDocEffect Effect) { return Effect == deDecrease ? TableOut : TableIn; }

} // namespace

// ---- Lines ---------------------------------------------------------------------------------

std::unique_ptr<TCollectionDocChild> TEndYearStoreDocDetails::GetItemClass(const QVariantList &Values)
{
    return std::make_unique<TStoreDetItemAtCost>(this, Values);
}

int TEndYearStoreDocDetails::FillFromTable(const QString &Table, int StoreId, quint32 AfterRowId, quint32 *LastRowId)
{
    // In the table's row order, after the last row of the page before: pages never overlap
    // or skip, also where an item stands on several rows (one per batch).
    auto rs = CreateRecordSet(QStringLiteral("SELECT RowId, ItemId, Stock, PPrice, UnitId, BatchNo, Expire FROM %1 WHERE "
                                             "StoreId=%2 AND RowId>%3 ORDER BY RowId LIMIT %4")
                                  .arg(Table, QString::number(StoreId), QString::number(AfterRowId),
                                       QString::number(YearClosePageRows)));
    if (!rs)
        return -1;
    struct TRow
    {
        quint32 RowId, ItemId;
        Money Stock;
        double PPrice;
        int UnitId;
        QString BatchNo;
        int Expire;
    };
    std::vector<TRow> rows;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        bool ok = false;
        const Money stock = Money::fromString(rs->GetFieldValue(2).toString(), &ok);
        rows.push_back({rs->GetFieldValue(0).toUInt(), rs->GetFieldValue(1).toUInt(), ok ? stock : Money(),
                        rs->GetFieldValue(3).toDouble(), rs->GetFieldValue(4).toInt(), rs->GetFieldValue(5).toString(),
                        rs->GetFieldValue(6).toInt()});
    }
    rs.reset();
    int n = 0;
    for (const TRow &row : rows) {
        TStoreDetItem *line = Add(row.ItemId);
        if (!line)
            return -1;
        line->SetUnitId(row.UnitId);
        line->SetUnitQty(row.Stock < Money() ? -row.Stock : row.Stock);
        line->SetUnitPrice(row.PPrice);
        // A medicine's stock goes on by batch and expiry, as the new period sells it.
        line->SetBatchNo(row.BatchNo);
        line->SetExpireDate(row.Expire);
        if (LastRowId)
            *LastRowId = row.RowId;
        ++n;
    }
    return n;
}

// ---- Document ------------------------------------------------------------------------------

TEndYearStoreDoc::TEndYearStoreDoc(TMYCloserStores *Closer, int StoreId)
    : TStoreDoc(nullptr, OpeningStockDocType), FMyStore(StoreId), FModuleCloser(Closer)
{
    FOrginalStoreId = StoreId;
    FCurrentStoreId = StoreId;
    FCurrentStoreTaken = true;
    // No store window need have been opened before a close: its refusals are told in words.
    TStoreModule::RegisterStoreErrors();
}

void TEndYearStoreDoc::SetEffect(TDocEffect Effect)
{
    if (TDocType *t = TypeData())
        t->SetStoreEffect(Effect);
}

TEndYearStoreDocDetails *TEndYearStoreDoc::EndYearItems() const
{
    return static_cast<TEndYearStoreDocDetails *>(FItems);
}

std::unique_ptr<TDocType> TEndYearStoreDoc::GetDocTypeClass(qint16 DocType)
{
    (void)DocType;
    return std::make_unique<TStoreDocTypeX>(this, nullptr);
}

std::unique_ptr<TStoreDocDetails> TEndYearStoreDoc::CreateDetails()
{
    return std::make_unique<TEndYearStoreDocDetails>(this);
}

void TEndYearStoreDoc::OnDbError(const QString &Caller, int ErrorNo, const QString &Msg, const QString &Sql)
{
    if (FModuleCloser)
        FModuleCloser->OnDbError(Caller, ErrorNo, Msg, Sql);
}

void TEndYearStoreDoc::OnError(const QString &Caller, int ErrorNo)
{
    if (FModuleCloser)
        FModuleCloser->OnError(Caller, ErrorNo);
}

void TEndYearStoreDoc::OnCompNotify(void *Sender, int MsgCode, const QVariantList &Values)
{
    (void)Sender;
    if (FModuleCloser && FModuleCloser->YearCloser())
        FModuleCloser->YearCloser()->NotifyUserForError(
            FormatModuleMsg(TModule::AppErrorList().GetMsgByCode(MsgCode), Values));
}

// ---- The step ------------------------------------------------------------------------------

QStringList TMYCloserStores::DocumentsToSettle()
{
    QStringList said;
    const QString name = QStringLiteral("StoreName") + LangChar();
    // A medicine is counted by batch: batches short and over may cancel out in the item's
    // variance and still each be due their adjustment.
    const bool byBatch = TableExists(QStringLiteral("doc_inventory_batches"));
    const auto batchesOff = [byBatch](const char *Compare, int AdjustType) {
        if (!byBatch)
            return QString();
        return QStringLiteral(" OR (EXISTS (SELECT 1 FROM $OldDb.doc_inventory_batches AS b WHERE b.DocId=d.DocId AND "
                              "b.Counted%1b.Expected) AND NOT EXISTS (SELECT 1 FROM $OldDb.docs AS a WHERE "
                              "a.OtherDocId=d.DocId AND a.DocTypeId=%2 AND a.Deleted=0))")
            .arg(QLatin1String(Compare), QString::number(AdjustType));
    };
    // Each query gives the document's number and the names of its stores; the text of its
    // key says what to do with it.
    const std::pair<const char *, QString> checks[] = {
        // A count not finished.
        {"CloseCountOpen",
         QStringLiteral("SELECT d.DocCode, s.%1, '' FROM $OldDb.doc_inventory AS di INNER JOIN $OldDb.docs AS d ON "
                        "d.DocId=di.DocId INNER JOIN $OldDb.stor_stores AS s ON s.StoreId=di.WorkStoreId WHERE "
                        "d.Deleted=0 AND di.StillActive<>0 AND di.InventoryStage<>2 AND d.DocDate<=$EndDate ORDER BY "
                        "d.DocDate, d.DocId")
             .arg(name)},
        // A count finished with a surplus or a shortage that no adjustment settled.
        {"CloseCountNotSettled",
         QStringLiteral("SELECT d.DocCode, s.%1, '' FROM $OldDb.doc_inventory AS di INNER JOIN $OldDb.docs AS d ON "
                        "d.DocId=di.DocId INNER JOIN $OldDb.stor_stores AS s ON s.StoreId=di.WorkStoreId WHERE "
                        "d.Deleted=0 AND di.InventoryStage=2 AND d.DocDate<=$EndDate AND ((EXISTS (SELECT 1 FROM "
                        "$OldDb.doc_inventory_final AS f WHERE f.DocId=d.DocId AND f.`Variance`<0) AND NOT EXISTS (SELECT "
                        "1 FROM $OldDb.docs AS a WHERE a.OtherDocId=d.DocId AND a.DocTypeId=207 AND a.Deleted=0)) OR "
                        "(EXISTS (SELECT 1 FROM $OldDb.doc_inventory_final AS f WHERE f.DocId=d.DocId AND "
                        "f.`Variance`>0) AND NOT EXISTS (SELECT 1 FROM $OldDb.docs AS a WHERE a.OtherDocId=d.DocId AND "
                        "a.DocTypeId=208 AND a.Deleted=0))%2%3) ORDER BY d.DocDate, d.DocId")
             .arg(name, batchesOff(">", 207), batchesOff("<", 208))},
        // A transfer sent and never received.
        {"CloseTransferPending",
         QStringLiteral("SELECT d.DocCode, s1.%1, s2.%1 FROM $OldDb.docs AS d INNER JOIN $OldDb.docs_stores AS ss ON "
                        "ss.DocId=d.DocId INNER JOIN $OldDb.stor_stores AS s1 ON s1.StoreId=ss.Store1 INNER JOIN "
                        "$OldDb.stor_stores AS s2 ON s2.StoreId=ss.Store2 WHERE d.Deleted=0 AND d.DocTypeId=205 AND "
                        "ss.TransState=1 AND d.DocDate<=$EndDate ORDER BY d.DocDate, d.DocId")
             .arg(name)},
    };
    for (const auto &[key, sql] : checks) {
        // A database without the table (a company that never counted) has nothing to say.
        if (!TableExists(QString::fromLatin1(key).startsWith(QLatin1String("CloseCount")) ? QStringLiteral("doc_inventory")
                                                                                          : QStringLiteral("docs_stores")))
            continue;
        auto rs = FYearCloser->CreateRecordSet(FYearCloser->FormatSql(sql));
        if (!rs)
            continue;
        const QString text = TMyErrorList::GetMsgById(QLatin1String(key));
        // In one pass: a name that holds "%2" stays as it is.
        const bool third = text.contains(QLatin1String("%3"));
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
            const QString code = rs->GetFieldValue(0).toString(), from = rs->GetFieldValue(1).toString();
            said << (third ? text.arg(code, from, rs->GetFieldValue(2).toString()) : text.arg(code, from));
        }
    }
    return said;
}

void TMYCloserStores::FillTablesFullCopy()
{
    LoadTableList(QStringLiteral("stor\\_%"), false);
}

void TMYCloserStores::FillTablesTransCopy()
{
    LoadTableList(QStringLiteral("docs\\_2%"), true);
    LoadTableList(QStringLiteral("docs\\_stores%"), true);
    LoadTableList(QStringLiteral("doc\\_trans\\_deviance"), true);
    LoadTableList(QStringLiteral("doc\\_inventory"), true);
    // The work rows of the counts kept (a count open over the end date goes on in the new year).
    LoadTableList(QStringLiteral("doc\\_inventory\\_%"), true);
    LoadTableList(QStringLiteral("doc\\_det"), true);
    // The lines removed from the documents kept: the new period can still show and
    // restore them.
    LoadTableList(QStringLiteral("doc\\_det\\_deleted"), true);
    // The costing state of the lines kept follows their lines.
    if (TableExists(QStringLiteral("doc_det_qty")))
        FTableList.AddItem(QStringLiteral("doc_det_qty"),
                           QStringLiteral("INNER JOIN $OldDb.doc_det AS dd ON t.DetId=dd.DetId INNER JOIN $NDocs AS d "
                                          "ON d.DocId=dd.DocId"));
}

bool TMYCloserStores::CloseJobPrepare()
{
    // Each store's and item's stock at the end date: today's stock less what the documents
    // after the end moved, priced by the store's purchase price, else by the purchase price
    // of the item's first unit, in that unit.
    // The batches the store never received by the end date, of the items kept by batch or
    // expiry, as the batches' rule reads them.
    batchstock::TBatchRead read;
    read.Db = QStringLiteral("$OldDb.");
    read.Joins = QStringLiteral(" INNER JOIN $OldDb.stor_items AS si ON si.ItemId=dd.ItemId LEFT JOIN $NDocs AS nd ON "
                                "nd.DocId=dd.DocId");
    read.Where = QStringLiteral(" AND (nd.DocId IS NULL) AND ((si.Nature=13) OR (si.StoreMethod IN (4, 5)))");
    QStringList steps = {
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS $OldDb.ssi"),
        QStringLiteral("CREATE TEMPORARY TABLE $OldDb.ssi(KEY StoreId(StoreId), KEY ItemId(ItemId)) SELECT StoreId, "
                       "ItemId, Stock, PPrice FROM $OldDb.stor_store_items"),
        QStringLiteral("INSERT INTO $OldDb.ssi(StoreId, ItemId, Stock, PPrice) SELECT dd.StoreId, dd.ItemId, "
                       "-(dd.UnitQty + dd.BonusQty) * dd.UnitFactor * dd.Effect, 0 FROM $OldDb.doc_det AS dd INNER JOIN "
                       "$NDocs AS d ON d.DocId=dd.DocId WHERE dd.Effect<>0"),
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS $OldDb.ssi_tot"),
        QStringLiteral("CREATE TEMPORARY TABLE $OldDb.ssi_tot(KEY StoreId(StoreId, ItemId), KEY ItemId(ItemId)) SELECT "
                       "StoreId, ItemId, UnitQty AS Stock, UnitPrice AS PPrice, UnitId, BatchNo, Expire FROM "
                       "$OldDb.doc_det WHERE 1<>1"),
        QStringLiteral("INSERT INTO $OldDb.ssi_tot SELECT StoreId, ItemId, SUM(Stock), SUM(PPrice), 1, '', 0 FROM "
                       "$OldDb.ssi GROUP BY StoreId, ItemId "),
        QStringLiteral("UPDATE    $OldDb.ssi_tot AS t, $OldDb.stor_it_units AS si SET t.UnitId=si.UnitId WHERE "
                       "(t.ItemId=si.ItemId) AND (si.UnitNo=1) "),
        QStringLiteral("UPDATE    $OldDb.ssi_tot AS t, $OldDb.stor_it_units AS si SET t.PPrice=si.PPrice WHERE "
                       "(t.PPrice=0) AND (t.ItemId=si.ItemId) AND (si.UnitNo=1) "),
        // The stock of medicines (and of items kept by expiry or batch) by batch and expiry at
        // the end date, as the costing leaves it: within a group of the costing (an expiry
        // date; a batch; a medicine's expiry date and batch) the lines that came in form one
        // stream, and what went out takes its first units, so what is left are the last units
        // of the stream, each with the batch, expiry and cost of the line that brought it. A
        // line saved with an expiry only so takes the batch the stock gave it. The lines of a
        // batch the store never received are the stock without a batch's (the batches' rule),
        // and that stock is one stream whatever its expiries. What a group gave out beyond all
        // it took in is left below zero, on its last line going out (a medicine's stock without
        // a batch owed so has no expiry: it goes with the item's rest).
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS $OldDb.ssi_nr"),
        QStringLiteral("CREATE TEMPORARY TABLE $OldDb.ssi_nr(KEY StoreId(StoreId, ItemId, LineBatch)) SELECT DISTINCT "
                       "h.StoreId, h.ItemId, h.LineBatch FROM (%1) AS h WHERE (h.BatchNo='') AND (h.LineBatch<>'')")
            .arg(batchstock::BatchRowsSql(read)),
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS $OldDb.ssi_lay"),
        QStringLiteral("CREATE TEMPORARY TABLE $OldDb.ssi_lay(KEY StoreId(StoreId, ItemId)) SELECT w.StoreId, w.ItemId, "
                       "w.BatchNo, IF((w.Dir<0) AND (w.Medicine=1) AND (w.Method<>5) AND (w.BatchNo=''), 0, "
                       "w.Expire) AS Expire, w.Layered, IF(w.Dir>0, w.CumIn - GREATEST(w.CumIn - w.Q, w.TotOut), w.TotIn "
                       "- w.TotOut) AS Stock, IF(w.Dir>0, CAST(w.CumIn - GREATEST(w.CumIn - w.Q, w.TotOut) AS DOUBLE) * "
                       "w.C, 0) AS Val FROM (SELECT l.*, SUM(IF(l.Dir>0, l.Q, 0)) OVER (PARTITION BY l.StoreId, l.ItemId, "
                       "l.Grp ORDER BY l.DocDate, l.DocId, l.DetId ROWS UNBOUNDED PRECEDING) AS CumIn, SUM(IF(l.Dir>0, "
                       "l.Q, 0)) OVER g AS TotIn, SUM(IF(l.Dir<0, l.Q, 0)) OVER g AS TotOut, ROW_NUMBER() OVER (PARTITION "
                       "BY l.StoreId, l.ItemId, l.Grp ORDER BY l.Dir, l.DocDate DESC, l.DocId DESC, l.DetId DESC) AS "
                       "LastOut FROM (SELECT b.*, CASE WHEN b.Method=5 THEN b.BatchNo WHEN (b.Method=4) AND (b.Medicine=0) "
                       "THEN CAST(b.Expire AS CHAR) WHEN b.BatchNo='' THEN '|' ELSE CONCAT(b.Expire, '|', b.BatchNo) END AS "
                       "Grp FROM (SELECT dd.StoreId, dd.ItemId, IF(nr.ItemId IS NULL, dd.BatchNo, '') AS BatchNo, "
                       "dd.Expire, SIGN(dd.Effect) AS Dir, (dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS Q, "
                       "IF(dd.UnitFactor<>0, dd.UnitCost / dd.UnitFactor, 0) AS C, IFNULL(o.DocDate, 0) AS DocDate, "
                       "dd.DocId, dd.DetId, i.Nature=13 AS Medicine, i.StoreMethod AS Method, i.StoreMethod IN (4, 5) AS "
                       "Layered FROM $OldDb.doc_det AS dd INNER JOIN $OldDb.stor_items AS i ON i.ItemId=dd.ItemId LEFT "
                       "JOIN $OldDb.docs AS o ON o.DocId=dd.DocId LEFT JOIN $NDocs AS d ON d.DocId=dd.DocId LEFT JOIN "
                       "$OldDb.ssi_nr AS nr ON (nr.StoreId=dd.StoreId) AND (nr.ItemId=dd.ItemId) AND "
                       "(nr.LineBatch=dd.BatchNo) WHERE (dd.Effect<>0) AND (d.DocId IS NULL) AND ((i.Nature=13) OR "
                       "(i.StoreMethod IN (4, 5)))) AS b) AS l WINDOW g AS (PARTITION BY l.StoreId, l.ItemId, l.Grp)) AS w "
                       "WHERE ((w.Dir>0) AND (w.CumIn>w.TotOut)) OR ((w.Dir<0) AND (w.LastOut=1) AND (w.TotOut>w.TotIn))"),
        // One row a batch and expiry, at the value per unit of its units left where the costing
        // keeps the item's stock by expiry or batch (by the item's cost where it does not, and
        // for stock below zero, which no layer prices). Stock without a batch and expiry (carried
        // in before batches were, bought before the item was a medicine) goes on below.
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS $OldDb.ssi_bat"),
        QStringLiteral("CREATE TEMPORARY TABLE $OldDb.ssi_bat(KEY StoreId(StoreId, ItemId)) SELECT StoreId, ItemId, "
                       "UnitQty AS Stock, UnitPrice AS PPrice, UnitId, BatchNo, Expire FROM $OldDb.doc_det WHERE 1<>1"),
        // Priced and in the unit of the item's row (its first unit's where the stores hold no row).
        QStringLiteral("INSERT INTO $OldDb.ssi_bat SELECT g.StoreId, g.ItemId, g.Stock, IF((g.Layered=1) AND (g.Stock>0), "
                       "g.Val / CAST(g.Stock AS DOUBLE), IFNULL(t.PPrice, u.PPrice)), IFNULL(t.UnitId, u.UnitId), "
                       "g.BatchNo, g.Expire FROM (SELECT StoreId, ItemId, BatchNo, Expire, SUM(Stock) AS Stock, SUM(Val) AS "
                       "Val, MAX(Layered) AS Layered FROM $OldDb.ssi_lay GROUP BY StoreId, ItemId, BatchNo, Expire) AS g "
                       "LEFT JOIN $OldDb.ssi_tot AS t ON (t.StoreId=g.StoreId) AND (t.ItemId=g.ItemId) LEFT JOIN "
                       "$OldDb.stor_it_units AS u ON (u.ItemId=g.ItemId) AND (u.UnitNo=1) WHERE (g.Stock<>0) AND "
                       "((g.BatchNo<>'') OR (g.Expire<>0))"),
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS $OldDb.ssi_bat_tot"),
        QStringLiteral("CREATE TEMPORARY TABLE $OldDb.ssi_bat_tot(KEY StoreId(StoreId, ItemId)) SELECT StoreId, ItemId, "
                       "SUM(Stock) AS Stock, SUM(CAST(Stock AS DOUBLE) * PPrice) AS Val FROM $OldDb.ssi_bat GROUP BY "
                       "StoreId, ItemId"),
    };
    // The rows of the opening documents, positive stock and negative stock (made positive),
    // numbered in store, item, expiry and batch order. The stock the batches do not hold takes
    // the rest of the item's value (what its stock row says the item is worth), so that the
    // batches and it add up to that value: it is the stock the costing priced together with
    // the batches, not at a price of its own.
    const QString rest = QStringLiteral(
        "IF((x.Stock IS NULL) OR (t.Stock=x.Stock) OR ((CAST(t.Stock AS DOUBLE) * t.PPrice - x.Val) / CAST(t.Stock - "
        "x.Stock AS DOUBLE) < 0), t.PPrice, (CAST(t.Stock AS DOUBLE) * t.PPrice - x.Val) / CAST(t.Stock - x.Stock AS "
        "DOUBLE))");
    for (const auto &[table, sign] : {std::pair{TableIn, QStringLiteral(">")}, std::pair{TableOut, QStringLiteral("<")}}) {
        const QString abs = sign == QLatin1String("<") ? QStringLiteral("-") : QString();
        steps << QStringLiteral("DROP TABLE IF EXISTS $NewDb.%1").arg(table)
              << QStringLiteral("CREATE TABLE $NewDb.%1(RowId INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, KEY "
                                "StoreId(StoreId), KEY ItemId(ItemId)) SELECT StoreId, ItemId, Stock, PPrice, UnitId, "
                                "BatchNo, Expire FROM $OldDb.ssi_tot WHERE 1<>1")
                     .arg(table)
              << QStringLiteral("INSERT INTO $NewDb.%1 (StoreId, ItemId, Stock, PPrice, UnitId, BatchNo, Expire) SELECT "
                                "u.StoreId, u.ItemId, %2u.Stock, u.PPrice, u.UnitId, u.BatchNo, u.Expire FROM (SELECT "
                                "t.StoreId, t.ItemId, t.Stock - IFNULL(x.Stock, 0) AS Stock, %4 AS PPrice, t.UnitId, "
                                "t.BatchNo, t.Expire FROM $OldDb.ssi_tot AS t LEFT JOIN $OldDb.ssi_bat_tot AS x ON "
                                "(x.StoreId=t.StoreId) AND (x.ItemId=t.ItemId) UNION ALL SELECT StoreId, ItemId, Stock, "
                                "PPrice, UnitId, BatchNo, Expire FROM $OldDb.ssi_bat) AS u WHERE u.Stock%3 0 ORDER BY "
                                "u.StoreId, u.ItemId, u.Expire, u.BatchNo")
                     .arg(table, abs, sign, rest);
    }
    // The goods' value the accounts' step carries is what these documents add up to: an item
    // carried by batch is worth its batches at their own costs.
    steps << QStringLiteral("UPDATE $OldDb.ssi_tot AS t INNER JOIN (SELECT v.StoreId, v.ItemId, SUM(v.Val) AS Val FROM "
                            "(SELECT StoreId, ItemId, CAST(Stock AS DOUBLE) * PPrice AS Val FROM $NewDb.ssi_tot_in UNION "
                            "ALL SELECT StoreId, ItemId, -CAST(Stock AS DOUBLE) * PPrice FROM $NewDb.ssi_tot_out) AS v "
                            "GROUP BY v.StoreId, v.ItemId) AS v ON (v.StoreId=t.StoreId) AND (v.ItemId=t.ItemId) INNER "
                            "JOIN $OldDb.ssi_bat_tot AS x ON (x.StoreId=t.StoreId) AND (x.ItemId=t.ItemId) SET t.PPrice="
                            "v.Val / CAST(t.Stock AS DOUBLE) WHERE t.Stock<>0");
    for (const QString &sql : steps)
        if (ExecSql(sql) < 0)
            return false;
    return true;
}

int TMYCloserStores::CalcDocCount()
{
    int n = 0;
    for (const QString &table : {TableOut, TableIn}) {
        auto rs = FYearCloser->CreateRecordSet(
            FYearCloser->FormatSql(QStringLiteral("SELECT StoreId, COUNT(*) FROM $NewDb.$TableName GROUP BY StoreId"), table));
        if (!rs)
            continue;
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
            const qint64 rows = rs->GetFieldValue(1).toLongLong();
            n += int((rows + YearClosePageRows - 1) / YearClosePageRows);
        }
    }
    return n;
}

bool TMYCloserStores::MakeStoreDocs(const QString &Table, int StoreId, quint32 BranchId, TDocEffect Effect)
{
    TJobProgress &main = GetJobsState(plMain), &mod = GetJobsState(plModule), &sub = GetJobsState(plSubModule);
    const QString table = FYearCloser->FormatSql(QStringLiteral("$NewDb.$TableName"), Table);
    quint32 afterRow = 0;
    for (;;) {
        sub.Initialize(1, QString());
        auto doc = TDoc::Make<TEndYearStoreDoc>(this, StoreId);
        if (!doc->New())
            return false;
        doc->SetEffect(Effect);
        const int n = doc->EndYearItems()->FillFromTable(table, StoreId, afterRow, &afterRow);
        if (n < 0) {
            FYearCloser->NotifyUserForError(doc->EndYearItems()->GetDbErrorMsg());
            return false;
        }
        if (n == 0)
            return true;
        doc->Data()->SetDocDate(FYearCloser->GetEndDate());
        if (!doc->SaveSimple()) {
            // A refusal of the document's own rules was told in its words already; a
            // statement the server refused is told with the server's.
            if (!doc->ErrorMsg().isEmpty())
                FYearCloser->NotifyUserForError(doc->GetDbErrorMsg());
            return false;
        }
        // Made without a module, the header takes its branch from the store here.
        if (ExecSql(QStringLiteral("UPDATE $NewDb.docs SET BranchId=%1 WHERE DocId=%2")
                        .arg(QString::number(BranchId), QString::number(doc->DocId())))
            < 0)
            return false;
        sub.Update(1);
        mod.Inc(1);
        main.Inc(1);
        if (n < YearClosePageRows)
            return true;
    }
}

bool TMYCloserStores::CloseJobExecute()
{
    struct TStoreRow
    {
        int Id;
        QString NameA;
        quint32 BranchId;
    };
    std::vector<TStoreRow> stores;
    {
        auto rs = FYearCloser->CreateRecordSet(
            FYearCloser->FormatSql(QStringLiteral("SELECT StoreId, StoreNameA, BranchId FROM $NewDb.stor_stores ORDER BY StoreId")));
        if (!rs)
            return false;
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
            stores.push_back({rs->GetFieldValue(0).toInt(), rs->GetFieldValue(1).toString(), rs->GetFieldValue(2).toUInt()});
    }
    TTransactionGuard trans(FYearCloser->CloserEngine());
    // The stock rows came over with the old period's figures; the opening documents are the
    // new period's first lines and are costed from nothing, as a rebuild costs them. Costed
    // on top of the old figures, a store and item added at once took its stock twice into
    // its lines' running state. The rows, and the units' cost worked out from them, get the
    // old period's figures back below.
    if (ExecSql(QStringLiteral("UPDATE $NewDb.stor_store_items SET Stock=0, Qty=0, PPrice=0")) < 0)
        return false;
    for (TDocEffect effect : {deDecrease, deIncrease}) {
        const QString table = WorkTable(effect);
        for (const TStoreRow &s : stores) {
            const QVariant rows = FYearCloser->GetValue(FYearCloser->FormatSql(
                QStringLiteral("SELECT COUNT(*) FROM $NewDb.$TableName WHERE StoreId=%1").arg(s.Id), table));
            if (!rows.isValid())
                return false;
            if (rows.toLongLong() <= 0)
                continue;
            bool ok = false;
            try {
                ok = MakeStoreDocs(table, s.Id, s.BranchId, effect);
            } catch (const std::exception &e) {
                FYearCloser->NotifyUserForError(QString::fromUtf8(e.what()));
            }
            // A store whose stock did not arrive would open the new period wrong: the whole
            // step is undone and fails.
            if (!ok) {
                FYearCloser->NotifyUserForError(QStringLiteral("Error at store:") + s.NameA);
                return false;
            }
        }
    }
    if (ExecSql(QStringLiteral("UPDATE $NewDb.stor_store_items AS d INNER JOIN $OldDb.stor_store_items AS s ON "
                               "d.ItemId=s.ItemId AND d.StoreId=s.StoreId SET d.Stock=s.Stock, d.PPrice=s.PPrice, "
                               "d.Blocked=s.Blocked, d.Qty=s.Qty"))
            < 0
        // The units' cost is the stores' rows' own average: the old period's too.
        || ExecSql(QStringLiteral("UPDATE $NewDb.stor_it_units AS d INNER JOIN $OldDb.stor_it_units AS s ON d.Idx=s.Idx SET "
                                  "d.Cost=s.Cost"))
               < 0)
        return false;
    return trans.Commit();
}

bool TMYCloserStores::CloseJobFinalize()
{
    return ExecSql(QStringLiteral("DROP TABLE IF EXISTS $NewDb.ssi_tot_out")) >= 0
           && ExecSql(QStringLiteral("DROP TABLE IF EXISTS $NewDb.ssi_tot_in")) >= 0
           && FYearCloser->SetModuleStartedUp(CloserModules::Stores);
}

void RegisterStoresCloser()
{
    RegisterCloserModule<TMYCloserStores>(CloserModules::Stores);
}
