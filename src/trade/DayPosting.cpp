#include "trade/DayPosting.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <exception>
#include <memory>

#include "accounts/EntryPreview.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "controls/MsgBox.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/SafeOtherSide.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/dates/HijriCalendar.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "trade/SalesEngine.h"
#include "trade/SalesRepSql.h"
#include "trade/TradeSql.h"

namespace {

// Columns of the voucher rows this unit reads.
constexpr int ColPmId = 7;
constexpr int ColValueL = 10;
constexpr int ColDirection = 12;
constexpr int ColSourceDoc = 13;
constexpr int ColPayDate = 16;

// The program's connection: the voucher maker saves on the document helper's engine, and
// the day's statements must share its transaction.
TAbstractDbEngine *dayEngine()
{
    if (FDocHelper && FDocHelper->DbEngine())
        return FDocHelper->DbEngine();
    if (TAppBaseEngine *e = CurrentAppEngine())
        return e->DbEngine();
    return WorkDbEngine;
}

QString generalText(const QString &Key, const QString &Default = QString())
{
    const QString t = AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(Key) : QString();
    return t.isEmpty() ? Default : t;
}

// Fills the "%s" (or "%S", "%d") places of a stored text in order.
QString formatText(QString Fmt, const QStringList &Args)
{
    int from = 0;
    for (const QString &a : Args) {
        int i = -1;
        for (int k = from; k + 1 < Fmt.size(); ++k) {
            const QChar c = Fmt.at(k + 1);
            if (Fmt.at(k) == QLatin1Char('%') && (c == QLatin1Char('s') || c == QLatin1Char('S') || c == QLatin1Char('d'))) {
                i = k;
                break;
            }
        }
        if (i < 0)
            break;
        Fmt.replace(i, 2, a);
        from = i + a.size();
    }
    return Fmt;
}

// A message of the approval waits for the end of its transaction (rolled back after a
// failure): other workstations wait on the day's locks as long as a message waits for the
// user. Outside a transaction it is shown at once.
void showWhenDone(std::function<void()> Show)
{
    if (TAbstractDbEngine *e = dayEngine())
        e->AfterTransaction(std::move(Show));
    else
        Show();
}

// An approval the database server refused: what failed and what to do, the server's own
// words (taken now: the rollback changes the engine's last error) underneath.
void showServerRefusal(int No, const QString &Msg)
{
    showWhenDone([No, Msg] {
        if (!AppBaseHelper)
            return;
        const QString head = generalText(QStringLiteral("DayNotApproved"),
                                         QStringLiteral("Nothing was approved: the database server refused the "
                                                        "approval. Approve again; the server's words below say what "
                                                        "to mend if it is refused again."));
        MsgError(No == 0 && Msg.isEmpty() ? head
                                          : head + QStringLiteral("\\n") + AppBaseHelper->ServerErrorText(No, Msg));
    });
}

void showDbError(TDbObject &Db)
{
    showServerRefusal(Db.ErrorNo(), Db.ErrorMsg());
}

void showText(const QString &Text)
{
    showWhenDone([Text] { MsgError(Text); });
}

void showKey(const QString &Key, const QString &Default)
{
    showWhenDone([Text = generalText(Key, Default)] { MsgWarn(Text); });
}

QString cachedName(quint32 Key, int Id)
{
    if (Id <= 0)
        return QString();
    TCacheList *l = TradeCachedList(Key, true);
    TBiRecord *r = l ? l->GetItemById(quint32(Id)) : nullptr;
    return r ? r->AL(WorkLang) : QString();
}

int currentUserId()
{
    return AppBaseHelper ? AppBaseHelper->WorkUser().UserId : 0;
}

// Writes the day record of an approval; its id (the day counter), 0 after a failure that was
// shown.
quint32 writeDayRecord(TDbObject &Db, const QString &Name, int BranchId, int ManId, int LastDate)
{
    const QString sql = SFormat(SalesEngine::MakeSalesSql(Name, 0, LastDate, BranchId, 0, 0, 0, false),
                                QStringLiteral("$BranchId,$ManId,$ToDate,$UserId,$UserTime"),
                                {BranchId, ManId, LastDate, currentUserId(), NowDateTime()});
    if (sql.trimmed().isEmpty() || Db.ExecuteScript(sql) < 0) {
        showDbError(Db);
        return 0;
    }
    const qint64 id = Db.LastInsertId();
    if (id <= 0)
        showDbError(Db);
    return id > 0 ? quint32(id) : 0;
}

// The ids of column 0 of the rows (whole numbers above 0 only).
void collectIds(TAbstractRecordSet *Rs, QSet<qint64> &Ids, QStringList &List)
{
    if (!Rs)
        return;
    for (qint64 r = 0; r < Rs->RowCount() && Rs->MoveTo(r); ++r) {
        const qint64 id = TradeCellInt(Rs, 0);
        if (id > 0 && !Ids.contains(id)) {
            Ids.insert(id);
            List << QString::number(id);
        }
    }
}

// One approval: its transaction on the program's connection and its day record. Left
// without Commit it rolls back.
class TDayRun
{
public:
    TDayRun() : FEngine(dayEngine()), FDb(FEngine), FTrans(FEngine) {}

    // The transaction began and the day record is written; false (told) otherwise.
    bool Start(const QString &DayRecordSql, int BranchId, int ManId, int LastDate)
    {
        if (!FEngine)
            return false;
        if (!FTrans.Ok()) {
            showDbError(FDb);
            return false;
        }
        FDay = writeDayRecord(FDb, DayRecordSql, BranchId, ManId, LastDate);
        return FDay != 0;
    }
    // Runs a marking statement (a script when asked): the rows it changed, -1 after a failure
    // that was told.
    int Mark(const QString &Sql, bool Script = false)
    {
        const int changed = Sql.trimmed().isEmpty() ? -1 : Script ? FDb.ExecuteScript(Sql) : FDb.ExecuteSimpleQuery(Sql);
        if (changed < 0)
            showDbError(FDb);
        return changed;
    }
    bool Commit()
    {
        if (FTrans.Commit())
            return true;
        showDbError(FDb);
        return false;
    }
    TDbObject &Db() { return FDb; }
    TAbstractDbEngine *Engine() const { return FEngine; }
    quint32 Day() const { return FDay; }

private:
    TAbstractDbEngine *FEngine;
    TDbObject FDb;
    TTransactionGuard FTrans;
    quint32 FDay = 0;
};

// What the voucher rows pay per document and payment method (column 10, the local
// amount): a payment moved from one method to another keeps the document's total but not
// the safe its money goes into.
using TPaidKey = QPair<qint64, qint64>;
using TPaidByDoc = QHash<TPaidKey, Money>;

// The documents the run marked (false when they could not be read; told).
bool collectIds(TDayRun &Run, QSet<qint64> &Ids)
{
    std::unique_ptr<TAbstractRecordSet> docs = Run.Db().CreateRecordSet(
        SFormat(QStringLiteral("SELECT DocId FROM docs WHERE DayCounter=$D"), QStringLiteral("$D"), {Run.Day()}));
    if (!docs) {
        showDbError(Run.Db());
        return false;
    }
    QStringList unused;
    collectIds(docs.get(), Ids, unused);
    return true;
}

// The rows of Rows whose document is one of Marked; what they pay goes into Paid.
std::unique_ptr<TMemoryRecordSet> rowsOf(TAbstractRecordSet *Rows, const QSet<qint64> &Marked, TPaidByDoc &Paid)
{
    auto copy = std::make_unique<TMemoryRecordSet>();
    if (!Rows)
        return copy;
    copy->Assign(Rows);
    for (qint64 r = copy->RowCount() - 1; r >= 0; --r) {
        copy->MoveTo(r);
        const qint64 doc = TradeCellInt(copy.get(), ColSourceDoc);
        if (!Marked.contains(doc))
            copy->DeleteRow(r);
        else if (TradeCellInt(copy.get(), ColDirection) != 0)
            Paid[TPaidKey(doc, TradeCellInt(copy.get(), ColPmId))] += TradeCellMoney(copy.get(), ColValueL);
    }
    return copy;
}

// Every payment of the documents of the day record is in the voucher rows, to the amount and
// method: a payment added or changed after the lists were read would otherwise be marked
// without its voucher, or paid into the safe of another method.
bool everyPaymentHasItsRow(TDbObject &Db, quint32 DayCounter, const TPaidByDoc &Paid)
{
    std::unique_ptr<TAbstractRecordSet> rs = Db.CreateRecordSet(SFormat(
        QStringLiteral("SELECT p.DocId, p.PmId, SUM(p.ValueL) FROM docs AS d INNER JOIN docs_sales_payments AS p ON "
                       "p.DocId = d.DocId WHERE (d.DayCounter = $D) AND (p.ValueL <> 0) GROUP BY p.DocId, p.PmId"),
        QStringLiteral("$D"), {DayCounter}));
    if (!rs)
        return false;
    qint64 found = 0;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        const TPaidKey key(TradeCellInt(rs.get(), 0), TradeCellInt(rs.get(), 1));
        if (!Paid.contains(key) || Paid.value(key) != TradeCellMoney(rs.get(), 2))
            return false;
        ++found;
    }
    return found == Paid.size();
}

// The vouchers of one set of rows (nothing to do for none).
bool makeVouchers(quint32 DayCounter, TAbstractRecordSet *Rows, quint8 DateType, int LastDate, int CustomDate,
                  const QString &Notes)
{
    if (!Rows || Rows->RowCount() == 0)
        return true;
    return SalesEngine::SaveSafeDocsSales(DayCounter, SalesEngine::DayVoucherDate(Rows, DateType, LastDate, CustomDate),
                                          Rows, Notes);
}

QString dayDocsChangedText()
{
    return generalText(QStringLiteral("DayDocsChanged"),
                       QStringLiteral("Some of the listed documents were approved or changed on another workstation; "
                                      "nothing was approved. Show the lists again."));
}

// The shared part of the full sales and the purchases approvals once the day record is
// written and the documents are marked: the vouchers of the rows of marked documents, every
// payment of a marked document covered. Exceptions of the voucher maker are failures.
bool vouchersOfMarked(TDayRun &Run, const QSet<qint64> &Marked, TAbstractRecordSet *In, TAbstractRecordSet *Out,
                      quint8 DateType, int LastDate, int CustomDate, const QString &Notes)
{
    try {
        TPaidByDoc paid;
        auto in = rowsOf(In, Marked, paid);
        auto out = rowsOf(Out, Marked, paid);
        if (!everyPaymentHasItsRow(Run.Db(), Run.Day(), paid)) {
            if (Run.Db().ErrorNo() != 0)
                showDbError(Run.Db());
            else
                showText(dayDocsChangedText());
            return false;
        }
        if (!makeVouchers(Run.Day(), in.get(), DateType, LastDate, CustomDate, Notes)
            || !makeVouchers(Run.Day(), out.get(), DateType, LastDate, CustomDate, Notes)) {
            showServerRefusal(Run.Engine()->LastErrorNo(), Run.Engine()->LastErrorMsg());
            return false;
        }
        return true;
    } catch (const std::exception &ex) {
        showText(QString::fromUtf8(ex.what()));
        return false;
    }
}

// A list of the end-of-day windows: the branch and the date up to the approval date filled
// by the conditions maker, then the effect and the man.
QString dayList(const QString &Name, int Effect, int BranchId, int ManId, int ToDate)
{
    return SFormat(SalesEngine::MakeSalesSql(Name, 0, ToDate, BranchId, 0, 0, 0, false),
                   QStringLiteral("$Effect,$ManId"), {Effect, ManId});
}

// One column expression per sales payment method, one a line, in the methods' order.
QString paymentColumns()
{
    TSimpleStringList cols;
    SalesEngine::LoadList_PaymentColumns(cols);
    QStringList lines;
    for (int i = 0; i < cols.Count(); ++i)
        lines << cols.Strings(i);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

namespace SalesEngine {

int DayVoucherDate(TAbstractRecordSet *Rows, quint8 DateType, int LastDate, int CustomDate)
{
    int date = 0;
    switch (DateType) {
    case dvdApproval:
        date = LastDate;
        break;
    case dvdToday:
        date = WorkDayNumber();
        break;
    case dvdCustom:
        date = CustomDate;
        break;
    default:
        break;
    }
    if (date <= 0 && Rows)
        for (qint64 r = 0; r < Rows->RowCount() && Rows->MoveTo(r); ++r)
            date = std::max(date, int(TradeCellInt(Rows, ColPayDate)));
    // Rows without payment dates: the vouchers carry the approval date, never day 0.
    return date > 0 ? date : LastDate;
}

bool SaveSafeDocsSales(quint32 DayCounter, int DocDate, TAbstractRecordSet *Rows, const QString &Notes)
{
    return FMakeSafeDocSales && FMakeSafeDocSales(DayCounter, DocDate, Rows, Notes);
}

QString BranchPostMsg(const QString &BranchName, const QString &ManName, int ToDate)
{
    const QString crlf = QStringLiteral("\r\n");
    QString msg = formatText(generalText(QStringLiteral("PostMsg03"), QStringLiteral("Sales of branch : %s")),
                             {BranchName});
    if (!ManName.isEmpty())
        msg += crlf + formatText(generalText(QStringLiteral("PostMsgMan"), QStringLiteral("Salesman : %s")), {ManName});
    msg += crlf + formatText(generalText(QStringLiteral("PostMsgUnitl"), QStringLiteral("until %s")),
                             {DateToStr(ToDate)});
    return msg;
}

bool PostBranchSales(const TSaleApproveData &Data, quint8 DateType)
{
    // The documents approved are the listed ones; no list, nothing to approve.
    QSet<qint64> marked;
    QStringList ids;
    collectIds(Data.Sales, marked, ids);
    collectIds(Data.RetSales, marked, ids);
    if (ids.isEmpty())
        return false;

    TDayRun run;
    if (!run.Start(QStringLiteral("BranchSaleDayRecord"), Data.BranchId, Data.SalesManId, Data.LastDate))
        return false;
    // Only documents still open are marked: one approved meanwhile by another workstation
    // (or deleted) leaves fewer rows changed than listed, and then nothing is approved.
    const int changed = run.Mark(SFormat(
        QStringLiteral("UPDATE docs SET Posted=2, DayCounter=$DayCounter WHERE (DocId IN ($Ids)) AND (Posted=0) AND "
                       "(Deleted=0)"),
        QStringLiteral("$DayCounter,$Ids"), {run.Day(), SqlRaw(ids.join(QLatin1Char(',')))}));
    if (changed < 0)
        return false;
    if (changed != ids.size()) {
        showText(dayDocsChangedText());
        return false;
    }

    const QString notes = BranchPostMsg(cachedName(ckBranches, Data.BranchId), cachedName(ckWorkers, Data.SalesManId),
                                        Data.LastDate);
    return vouchersOfMarked(run, marked, Data.InData, Data.OutData, DateType, Data.LastDate, Data.PostDate, notes)
           && run.Commit();
}

bool QuickPostBranchSales(const TSaleApproveData &Data, quint8 DateType)
{
    if (Data.BranchId <= 0 || Data.SalesManId <= 0 || Data.DstSafeId <= 0)
        return false;
    TDayRun run;
    if (!run.Start(QStringLiteral("BranchSaleDayRecord"), Data.BranchId, Data.SalesManId, Data.LastDate))
        return false;
    // Marked first, with the day counter; the vouchers are then read for exactly the
    // documents marked, so that a sale saved meanwhile on another workstation is either
    // marked with its vouchers or left open.
    const int changed = run.Mark(MakeSalesSqlX(
        SFormat(QStringLiteral("UPDATE docs AS d INNER JOIN docs_sales AS ds ON (ds.DocId=d.DocId) SET d.Posted=2, "
                               "d.DayCounter=$DayCounter WHERE (d.Deleted=0) AND (d.Posted=0) AND (d.MainType=3) AND "
                               "(d.DocTypeId>300) AND (ds.ManId=$ManId) $BranchCond $DateCond "),
                QStringLiteral("$DayCounter,$ManId"), {run.Day(), Data.SalesManId}),
        0, Data.LastDate, Data.BranchId, 0, 0, 0, false));
    if (changed <= 0)
        return false;

    auto rows = [&](int Effect) {
        return run.Db().CreateRecordSet(SFormat(MakeSalesSql(QStringLiteral("QuickSalesSafesData"), 0, Data.LastDate,
                                                             Data.BranchId, 0, 0, 0, false),
                                                QStringLiteral("$BranchId,$Effect,$ManId,$SafeId,$DayCounter"),
                                                {Data.BranchId, Effect, Data.SalesManId, Data.DstSafeId, run.Day()}));
    };
    std::unique_ptr<TAbstractRecordSet> in = rows(-1);
    std::unique_ptr<TAbstractRecordSet> out = in ? rows(1) : nullptr;
    if (!in || !out) {
        showDbError(run.Db());
        return false;
    }
    QSet<qint64> marked;
    if (!collectIds(run, marked))
        return false;
    const QString notes = BranchPostMsg(cachedName(ckBranches, Data.BranchId), cachedName(ckWorkers, Data.SalesManId),
                                        Data.LastDate);
    return vouchersOfMarked(run, marked, in.get(), out.get(), DateType, Data.LastDate, Data.PostDate, notes)
           && run.Commit();
}

QString GetSqlSaleBranchCrosTab(int Effect, int BranchId, int ManId, int ToDate)
{
    return SFormat(dayList(QStringLiteral("SaleBranchCrosTab"), Effect, BranchId, ManId, ToDate),
                   QStringLiteral("$Payments"), {SqlRaw(paymentColumns())});
}

QString GetBranchSalesTotalPayments(int Effect, int BranchId, int ManId, int ToDate)
{
    return dayList(QStringLiteral("SalePaymentsTotals"), Effect, BranchId, ManId, ToDate);
}

QString GetBranchSalesSafesEffects(int Effect, int BranchId, int ManId, int ToDate, int SafeId)
{
    return SFormat(dayList(QStringLiteral("SalesSafesEffect"), Effect, BranchId, ManId, ToDate),
                   QStringLiteral("$SafeId"), {SafeId});
}


// ---- commissions ---------------------------------------------------------------------------------

namespace {

// The first value of a check statement is above 0.
bool checkComm(const QString &Name, int FromDate, int ToDate, int BranchId)
{
    TDbObject db(dayEngine());
    const QVariant v = db.GetValue(MakeSalesSql(Name, FromDate, ToDate, BranchId, 0, 0, 0, true));
    return v.isValid() && v.toLongLong() > 0;
}

// Runs an approval script in a transaction of its own; a failure is told with the server's
// error and leaves nothing of the script.
bool runApproval(const QString &Sql)
{
    TAbstractDbEngine *engine = dayEngine();
    if (!engine || Sql.trimmed().isEmpty())
        return false;
    TDbObject db(engine);
    TTransactionGuard trans(engine);
    if (!trans.Ok() || db.ExecuteScript(Sql) < 0 || db.ErrorNo() != 0) {
        showDbError(db);
        return false;
    }
    if (trans.Commit())
        return true;
    showDbError(db);
    return false;
}

} // namespace

bool CheckSaleCollectComm(int FromDate, int ToDate, int BranchId)
{
    return checkComm(QStringLiteral("BranchSaleCommCollectCheck"), FromDate, ToDate, BranchId);
}

bool CheckSaleSalesComm(int FromDate, int ToDate, int BranchId)
{
    return checkComm(QStringLiteral("BranchSaleCommSalesCheck"), FromDate, ToDate, BranchId);
}

bool ApproveSaleCollectComm(int FromDate, int ToDate, int BranchId)
{
    return runApproval(MakeSalesSql(QStringLiteral("BranchSaleCommCollectApprove"), FromDate, ToDate, BranchId, 0, 0, 0,
                                    true));
}

bool ApproveSaleSalesComm(int FromDate, int ToDate, int BranchId)
{
    TDbObject db(dayEngine());
    // The per-slice columns; no slice gives an empty text.
    const QString fields = db.EvaluateSql(SFormat(TradeNamedSql(QStringLiteral("SaleRepMenSalesComm1")),
                                                  QStringLiteral("$BranchId,$MainType"), {BranchId, 1}),
                                          QString());
    return runApproval(SFormat(MakeSalesSql(QStringLiteral("BranchSaleCommSalesApprove"), FromDate, ToDate, BranchId, 0,
                                            0, 0, true),
                               QStringLiteral("$SliceFields1,$MainType,$BranchId"), {SqlRaw(fields), 1, BranchId}));
}

QString PostSaleCollectCommSql(int ToDate, int BranchId, int Step)
{
    if (IsHijriDate && ToDate > 0)
        ToDate = Date_H2J(ToDate);
    if (ToDate <= 0)
        ToDate = WorkDayNumber();
    // Recording the posting covers the rows the entry took: the same branch and dates (the
    // statement as stored marked every branch's commissions posted).
    if (Step != 1)
        return MakeSalesSql(QStringLiteral("CollectCommissionAfterPost"), 0, ToDate, BranchId, 0, 0, 0, false);
    TDbObject db(dayEngine());
    const QVariant min = db.GetValue(SFormat(
        QStringLiteral("SELECT MIN(d.DocDate) FROM docs AS d INNER JOIN docs_comm_collect AS dc ON (d.DocId=dc.DocId) "
                       "WHERE (CommPosted =0) AND BranchId=$B"),
        QStringLiteral("$B"), {BranchId}));
    const int minDate = min.isValid() ? min.toInt() : 0;
    const QString period = DateToStr(ToDate) + QStringLiteral(" - ") + DateToStr(minDate);
    return SFormat(MakeSalesSql(QStringLiteral("CollectCommissionPost"), 0, ToDate, BranchId, 0, 0, 0, false),
                   QStringLiteral("$DatePeriod"), {EscapeSqlText(period)});
}

bool PostSaleCollectComm(QWidget *Form, int ToDate, int BranchId)
{
    TAbstractDbEngine *engine = dayEngine();
    if (!engine)
        return false;
    TEntryPreviewParams params;
    ClearEntryPreviewParams(params);
    params.DetSql = PostSaleCollectCommSql(ToDate, BranchId, 1);
    params.EntryTypeId = 3;
    params.IsForegin = false;
    params.DoSave = true;
    // The posting is recorded with the entry, in the one transaction the preview opens
    // once the user confirmed (no locks are held while the preview waits).
    const QString after = PostSaleCollectCommSql(ToDate, BranchId, 2);
    int errorNo = 0;
    QString errorMsg;
    params.AfterSave = [&](quint32) {
        TDbObject db(engine);
        if (!after.trimmed().isEmpty() && db.ExecuteScript(after) >= 0 && db.ErrorNo() == 0)
            return true;
        errorNo = db.ErrorNo();
        errorMsg = db.ErrorMsg();
        return false;
    };
    // No preview installed: refused, as a cancelled preview.
    if (!PreviewEntryFunc || !PreviewEntryFunc(Form, params)) {
        if (errorNo != 0)
            showServerRefusal(errorNo, errorMsg);
        return false;
    }
    return true;
}

} // namespace SalesEngine

namespace PurchEngine {

QString BranchPostMsg(const QString &BranchName, const QString &ManName, int ToDate)
{
    const QString fmt = WorkLang == loArabic
                            ? QStringLiteral("الفرع                : %s\r\nمشتريات المندوب : %s\r\nحتى %s")
                            : QStringLiteral("Branch : %s\r\nPurchase of : %s\r\nuntil %s");
    return formatText(fmt, {BranchName, ManName, DateToStr(ToDate)});
}

bool PostBranchPurchases(const QString &BranchName, const QString &ManName, int BranchId, int ManId, int LastDate,
                         TAbstractRecordSet *SafeIn, TAbstractRecordSet *SafeOut, quint8 DateType, int CustomDate)
{
    TDayRun run;
    if (!run.Start(QStringLiteral("BranchPurchDayRecord"), BranchId, ManId, LastDate))
        return false;
    const int changed = run.Mark(SFormat(SalesEngine::MakeSalesSql(QStringLiteral("BranchPurchMarkDaySimiPosted"), 0,
                                                                   LastDate, BranchId, 0, 0, 0, false),
                                         QStringLiteral("$DayCounter,$ManId"), {run.Day(), ManId}),
                                 true);
    if (changed < 0)
        return false;
    if (changed == 0) {
        showKey(QStringLiteral("ErrNoDocToPost"), QStringLiteral("There are no documents to approve"));
        return false;
    }
    QSet<qint64> marked;
    if (!collectIds(run, marked))
        return false;
    return vouchersOfMarked(run, marked, SafeIn, SafeOut, DateType, LastDate, CustomDate,
                            BranchPostMsg(BranchName, ManName, LastDate))
           && run.Commit();
}

QString GetSqlPurchBranchCrosTab(int Effect, int BranchId, int ManId, int ToDate)
{
    return SFormat(dayList(QStringLiteral("PurchBranchCrosTab"), Effect, BranchId, ManId, ToDate),
                   QStringLiteral("$Payments"), {SqlRaw(paymentColumns())});
}

QString GetBranchPurchaseTotalPayments(int Effect, int BranchId, int ManId, int ToDate)
{
    return dayList(QStringLiteral("PurchPaymentsTotals"), Effect, BranchId, ManId, ToDate);
}

QString GetBranchPurchaseSafesEffects(int Effect, int BranchId, int ManId, int ToDate, int SafeId)
{
    return SFormat(dayList(QStringLiteral("PurchSafesEffect"), Effect, BranchId, ManId, ToDate),
                   QStringLiteral("$SafeId"), {SafeId});
}

} // namespace PurchEngine
