/*
 * Posts the selected documents of an area as accounting entries, all in one transaction. PostTrans
 * creates entry_records, runs the area's preparation script and passes a fill statement to a
 * TModuleEntryMaker. The maker copies the rows to its work table, checks them, locks the
 * documents, calls the installed entry hook per document, per day or once, and marks the documents
 * posted. Failures gather as holders in FErrorList and bits in FErr, and any bit stops the commit.
 * TModuleEntryData settles grouping and dates from the loaded report, while a process-wide list
 * holds the registered kinds and their names.
 */
#include "documents/posting/ModulePostData.h"

#include <QRegularExpression>
#include <stdexcept>

#include "documents/DocConsts.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/VarRec.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"

// Empty until installed from outside. Without FMakeModuleEntry each entry fails with an error;
// without FModuleEntryRun a run simply goes on with no shared state.
TMakeModuleEntryFunc FMakeModuleEntry;
TModuleEntryRunFunc FModuleEntryRun;
TShowLinkErrClass FShowLinkErrClass;

namespace {

std::unique_ptr<TModulePostDataList> FModulePostDataList;

// The rows an area's preparation script writes; kept outside the transactional tables so
// that the rows of a failed run survive its rollback and can be shown.
const char *const EntryRecordsDdl =
    "DROP TEMPORARY TABLE IF EXISTS entry_records; CREATE TEMPORARY TABLE entry_records ( Id int(10) not null "
    "default 0, AccountId int(11), V1 decimal(17,4), Discrip mediumtext, OtherAcc int(11),  V2 decimal(17,4),   "
    "CurrencyId int(11), DocId int(11), DocDate int(11), FlagId int(11), ItemId bigint(20), ItemCode char(20), "
    "ItemName char(100), ItemType int(11), KEY DocId (DocId) ) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4;";

// Validate inserts the fill statement's columns by position, and the default one is SELECT * FROM
// entry_records, so both tables must keep the same column order.
const char *const WorkTableDdl =
    " DROP TEMPORARY TABLE IF EXISTS $ATable; CREATE TEMPORARY TABLE $ATable ( Id int(10) not null default 0, "
    "AccountId int(11), V1 decimal(17,4), Discrip mediumtext, OtherAcc int(11),  V2 decimal(17,4),   CurrencyId "
    "int(11), DocId int(11), DocDate int(11), FlagId int(11), ItemId bigint(20), ItemCode char(20), ItemName "
    "char(100), ItemType int(11), KEY AccountId (AccountId), KEY OtherAcc (OtherAcc), KEY DocId (DocId), KEY ItemId "
    "(ItemId), KEY ItemType (ItemType) ) DEFAULT CHARSET=utf8mb4;";

// The checks select an id, code, name and type before these five fields, which gives the column
// order TLinkErrList::AddFromRecordSet reads. The row ends at DocId, so DocTypeId loads as 0.
const char *const FieldsF = ",t.DocTypeName$LangChar, d.DocCode, d.DocDate, b.BranchName$LangChar, d.DocId ";
const char *const JoinJ = " AS p INNER JOIN docs AS d ON p.DocId=d.DocId  INNER JOIN admn_doc_types AS t ON "
                          "d.DocTypeId =t.DocTypeId INNER JOIN admn_branches AS b ON d.BranchId = b.BranchId";

// The suffix completes column names such as DocTypeNameA and DocTypeNameL; every language but
// Arabic reads the L columns.
QString PostLangChar(TLangOption Lang)
{
    return Lang == loArabic ? QStringLiteral("A") : QStringLiteral("L");
}

// The last kept error stands in when the current one reads 0, so a failure is still reported with
// its number.
int PostErrNo(TAbstractDbEngine *E)
{
    const int n = E->ErrorNo();
    return n != 0 ? n : E->LastErrorNo();
}

QString PostErrMsg(TAbstractDbEngine *E)
{
    const QString m = E->ErrorMsg();
    return !m.isEmpty() ? m : E->LastErrorMsg();
}

} // namespace

// ---- TModuleEntryData ----

TModuleEntryData::TModuleEntryData(TModulePostData *Owner) : FOwner(Owner)
{
}

void TModuleEntryData::SetEntryType(TMakeEntryType Value, bool Short)
{
    FEntryType = Value;
    FShortEntry = Short;
}

// Clears the custom date, so SetCustomDate has to come after this call; under another date type it
// is ignored.
void TModuleEntryData::SetDateType(TEntryDateType Value)
{
    FDateType = Value;
    FCustomDate = 0;
}

void TModuleEntryData::SetCustomDate(int Value)
{
    if (FDateType == edt_Custom)
        FCustomDate = Value;
}

int TModuleEntryData::GetMaxDocDate()
{
    return FOwner ? FOwner->GetMaxDocDate() : 0;
}

// DocId 0 means an entry that covers several documents, so dating by document falls back to the
// latest date: with listed days 45000 and 45010, the result is 45010. A date that comes out as 0
// becomes the work day. A custom date is returned as it is, even when it is still 0.
int TModuleEntryData::GetDocDate(qint64 DocId)
{
    TEntryDateType t = FDateType;
    if (t == edt_Doc && DocId == 0)
        t = edt_Max;
    int d = 0;
    switch (t) {
    case edt_Doc:
        d = FOwner ? FOwner->GetDocDate(DocId) : 0;
        break;
    case edt_Max:
        d = GetMaxDocDate();
        break;
    case edt_Today:
        return WorkDayNumber();
    case edt_Custom:
        return FCustomDate;
    }
    return d == 0 ? WorkDayNumber() : d;
}

// ---- TModuleEntryMaker ----

TModuleEntryMaker::TModuleEntryMaker(TAbstractDbEngine *Engine, TModuleEntryData *EntryData, const QString &FillSql)
    : FDbe(Engine), FSql(FillSql), FEntryData(EntryData)
{
}

TModuleEntryMaker::~TModuleEntryMaker() = default;

QString TModuleEntryMaker::Fmt(const QString &Sql) const
{
    // The field list names columns by language; its "$LangChar" is filled first, as the
    // template is filled in one pass.
    const QString f = QString::fromLatin1(FieldsF).replace(QStringLiteral("$LangChar"), PostLangChar(FLang));
    // $F and $J are pieces of SQL and go in raw, while the table name goes in as an identifier.
    return SFormat(Sql, QStringLiteral("$ATable,$F,$J,$LangChar"),
                   {SqlIdent(WorkTable()), SqlRaw(f), SqlRaw(QString::fromLatin1(JoinJ)), PostLangChar(FLang)});
}

// Holder and bit are added together: the bit stops the run from committing, and the holder carries
// the text to show. Repeated failures add further holders under the same bit.
void TModuleEntryMaker::AddSqlError(const QString &Sql, quint32 ErrNo, const QString &ErrMsg)
{
    auto h = std::make_unique<TLinkErrorHold>();
    h->FErrType = esDbError;
    h->FSqlError = std::make_unique<TSqlErrorData>();
    h->FSqlError->Sql = Sql;
    h->FSqlError->ErrNo = ErrNo;
    h->FSqlError->ErrMsg = ErrMsg;
    FErrorList.push_back(std::move(h));
    FErr |= ValidErrBit(esDbError);
}

// Reads the engine's error state at the moment of the call, so call it right after the failing
// statement, before another one can replace that state.
void TModuleEntryMaker::IncludeDbErr(const QString &Sql)
{
    AddSqlError(Sql, quint32(PostErrNo(FDbe)), PostErrMsg(FDbe));
}

// Returns the first holder of the state, or null. The holder belongs to FErrorList and is gone
// after the next Validate.
const TLinkErrorHold *TModuleEntryMaker::Holder(TValidErrState s) const
{
    for (const auto &h : FErrorList)
        if (h->FErrType == s)
            return h.get();
    return nullptr;
}

// The query selects the offending rows, so an empty result means the check passed. A query that
// cannot run is recorded as a database error and not taken as a pass.
void TModuleEntryMaker::RunCheck(TValidErrState State, const QString &Sql)
{
    const QString sql = Fmt(Sql);
    std::unique_ptr<TAbstractRecordSet> rs = FDbe->CreateRecordSet(QString(), sql);
    if (!rs) {
        IncludeDbErr(sql);
        return;
    }
    if (rs->RowCount() == 0)
        return;
    auto h = std::make_unique<TLinkErrorHold>();
    h->FErrType = State;
    h->FErrList = std::make_unique<TLinkErrList>();
    h->FErrList->AddFromRecordSet(rs.get());
    // The flat list holds plain pointers to rows owned by the holder, so it is valid only while
    // FErrorList keeps that holder.
    for (int i = 0; i < h->FErrList->Count(); ++i)
        FAllErrorList.push_back(h->FErrList->Items(i));
    FErrorList.push_back(std::move(h));
    FErr |= ValidErrBit(State);
}

// Rebuilds the work table and runs all the checks even after one has failed, so the user sees
// every kind of error at once; only a failing create or fill ends it early. In the balance check
// with two money digits, rows of 100, -60 and -40 pass, a remainder of 0.004 rounds to 0 and
// passes too, and one of 0.01 is reported.
bool TModuleEntryMaker::Validate(TLangOption Lang)
{
    FLang = Lang;
    FAllErrorList.clear();
    FErrorList.clear();
    FErr = 0;
    FIsReady = false;

    // The table has to be TEMPORARY: in MySQL creating or dropping an ordinary table commits the
    // open transaction, which would break the single transaction of PostTrans.
    const QString create = Fmt(QString::fromLatin1(WorkTableDdl));
    if (FDbe->ExecuteScript(create) < 0) {
        IncludeDbErr(create);
        return false;
    }
    const QString fill = Fmt(QStringLiteral(" INSERT INTO $ATable(Id,AccountId,V1,Discrip, OtherAcc,V2,CurrencyId, "
                                            "DocId, DocDate, FlagId, ItemId, ItemCode, ItemName, ItemType) ")) +
                         FSql;
    if (FDbe->ExecuteSimpleQuery(fill) < 0) {
        IncludeDbErr(fill);
        return false;
    }

    FErr = 0;
    const QString countSql = Fmt(QStringLiteral(" SELECT COUNT(*) FROM $ATable"));
    const QVariant count = FDbe->GetValue(countSql);
    if (!count.isValid()) {
        IncludeDbErr(countSql);
    } else if (count.toLongLong() == 0) {
        // This holder has no rows to show, so its FErrList stays null.
        auto h = std::make_unique<TLinkErrorHold>();
        h->FErrType = esNoRecords;
        FErrorList.push_back(std::move(h));
        FErr |= ValidErrBit(esNoRecords);
    }
    RunCheck(esZeroValue, QStringLiteral(" SELECT DISTINCT ItemId, ItemCode, ItemName, ItemType $F FROM $ATable $J "
                                         "WHERE (V1=0)"));
    // A party, safe or item without a link reads no account: the preparation writes NULL
    // (its look-up finds no row), or 0 where a script writes one.
    RunCheck(esNoLink, QStringLiteral(" SELECT DISTINCT ItemId, ItemCode, ItemName, ItemType $F FROM $ATable $J "
                                      "WHERE (IFNULL(AccountId, 0)=0)"));
    // An entry needs at least two rows, a debit and a credit, so a document with a single row is
    // reported. The document's id fills the Id column here, not an item's.
    RunCheck(esBadLink, QStringLiteral(" SELECT p.DocId, ItemCode, ItemName, ItemType $F FROM $ATable $J GROUP BY "
                                       "p.DocId HAVING COUNT(p.DocId)< 2"));
    // A document's rows make a balanced entry when their amounts (debits positive,
    // credits negative) add up to zero at the money precision.
    RunCheck(esNotBalanced, QStringLiteral(" SELECT p.DocId, ItemCode, ItemName, ItemType $F FROM $ATable $J GROUP "
                                           "BY p.DocId HAVING ROUND(SUM(p.V1), %1)<>0")
                                .arg(FMoneyDigits));
    // Reports rows booked to an account that has sub-accounts. Rows are not grouped, so one
    // document can appear several times.
    RunCheck(esParentAcc, QStringLiteral(" SELECT p.DocId, ItemCode, ItemName, ItemType $F FROM $ATable $J LEFT JOIN "
                                         "acc_dalil AS c  ON p.AccountId = c.AccountId WHERE (c.SubCount>0)"));
    FIsReady = FErr == 0;
    return FErr == 0;
}

// Returns the error bits, 0 for success. A failed entry step must leave a bit behind, or the
// caller would commit. When the hook has already told the user, that is esOtherEntryErr (1 << 8 =
// 256); when nothing was recorded, an empty database error is added (1 << 1 = 2).
TValidErrStates TModuleEntryMaker::MakeEntry(quint32 EntryTypeId, quint32 SecondId, TLangOption Lang,
                                             const QString &Prefix)
{
    FErrNotified = false;
    if (Validate(Lang) && !DoMakeEntry(EntryTypeId, SecondId, Lang, Prefix)) {
        if (FErrNotified) {
            FErr |= ValidErrBit(esOtherEntryErr);
        } else if (FErr == 0) {
            AddSqlError(QString(), 0, QString());
        }
    }
    return FErr;
}

// Has to run inside the transaction, since the FOR UPDATE locks last until it ends. False means
// that an error was recorded, including the case where no document is left to post.
bool TModuleEntryMaker::LockDocuments()
{
    // Ids are taken in ascending order here and in the locking read, so that two runs ask for
    // shared documents in the same order and are less likely to deadlock.
    const QString idsSql = Fmt(QStringLiteral("SELECT DISTINCT DocId FROM $ATable ORDER BY DocId"));
    std::unique_ptr<TAbstractRecordSet> ids = FDbe->CreateRecordSet(QString(), idsSql);
    if (!ids) {
        IncludeDbErr(idsSql);
        return false;
    }
    QStringList list;
    for (qint64 r = 0; r < ids->RowCount() && ids->MoveTo(r); ++r)
        list.append(QString::number(ids->GetFieldValue(0).toLongLong()));
    if (list.isEmpty())
        return true;

    // Another workstation may be posting the same documents: whoever locks them first
    // posts them; the other finds them posted once the lock is granted (a locking read
    // sees the committed rows) and leaves them out.
    const QString lockSql = QStringLiteral("SELECT DocId, Posted FROM docs WHERE DocId IN (%1) ORDER BY DocId FOR UPDATE")
                                .arg(list.join(QLatin1Char(',')));
    std::unique_ptr<TAbstractRecordSet> locked = FDbe->CreateRecordSet(QString(), lockSql);
    if (!locked) {
        IncludeDbErr(lockSql);
        return false;
    }
    QStringList posted;
    for (qint64 r = 0; r < locked->RowCount() && locked->MoveTo(r); ++r)
        if (locked->GetFieldValue(1).toInt() == 1)
            posted.append(QString::number(locked->GetFieldValue(0).toLongLong()));
    if (posted.isEmpty())
        return true;
    // Removing the rows here keeps the documents out of every later step, as the entries and the
    // posted mark both read this table. If 5 and 7 are listed and 7 is already posted, only the
    // rows of 5 remain.
    const QString drop = Fmt(QStringLiteral("DELETE FROM $ATable WHERE DocId IN (%1)")).arg(posted.join(QLatin1Char(',')));
    if (FDbe->ExecuteSimpleQuery(drop) < 0) {
        IncludeDbErr(drop);
        return false;
    }
    // With every document already posted, the run stops with esNoRecords before an entry without
    // rows could be asked for.
    const QVariant left = FDbe->GetValue(Fmt(QStringLiteral(" SELECT COUNT(*) FROM $ATable")));
    if (left.isValid() && left.toLongLong() == 0) {
        auto h = std::make_unique<TLinkErrorHold>();
        h->FErrType = esNoRecords;
        FErrorList.push_back(std::move(h));
        FErr |= ValidErrBit(esNoRecords);
        return false;
    }
    return true;
}

// Makes one entry through the installed hook from the rows that Sql selects. A standard exception
// from the hook becomes an error holder, so it ends the run like any other failure and does not
// pass through the posting code.
bool TModuleEntryMaker::CallEntryMaker(const QString &Sql, const QString &Description, int EntryDate,
                                       quint32 SecondId, quint32 EntryTypeId)
{
    if (!FMakeModuleEntry) {
        AddSqlError(Sql, 0, QStringLiteral("No entry maker is installed"));
        return false;
    }
    QString entryNo;
    bool notified = false;
    bool ok = false;
    try {
        ok = FMakeModuleEntry(Sql, Description, EntryDate, 0, notified, entryNo, SecondId, EntryTypeId);
    } catch (const std::exception &ex) {
        ok = false;
        AddSqlError(Sql, 0, QString::fromUtf8(ex.what()));
    }
    // Once one call has notified the user, the flag stays set for the run. Entry numbers are
    // collected before the commit and are not removed when a later step fails, so they count only
    // if the whole run succeeded.
    FErrNotified = FErrNotified || notified;
    if (ok)
        FEntryNumbers.append(entryNo);
    return ok;
}

// Locks the documents, makes the entries, marks the documents posted and runs the area's follow-up
// statement, in that order. Each failure returns before Commit, so entries and marks stand or fall
// together.
bool TModuleEntryMaker::DoMakeEntry(quint32 EntryTypeId, quint32 SecondId, TLangOption Lang, const QString &Prefix)
{
    FLang = Lang;
    FEntryNumbers.clear();
    TTransactionGuard trans(FDbe);
    if (!trans.Ok()) {
        IncludeDbErr(QStringLiteral("BEGIN"));
        return false;
    }
    if (!LockDocuments())
        return false;

    const bool isShort = FEntryData && FEntryData->IsShort();
    const QString full = QStringLiteral("SELECT * FROM $ATable $Filter");
    // A short entry adds up the rows of each account and currency: amounts of 30 and 20 on one
    // account in one currency become a single row of 50. Document and item details are replaced by
    // 0 or empty text, but the column names and order match the full select, so the hook can read
    // both.
    const QString shortSql = QStringLiteral(
        "SELECT * FROM ( SELECT    0 AS Id, AccountId, SUM(V1) AS V1, '' AS Discrip,    0 AS OtherAcc, SUM(V2) AS "
        "V2, CurrencyId,    0 AS DocId, 0 AS DocDate, 0 AS FlagId, 0 AS ItemId,    '' AS ItemCode, '' AS ItemName, "
        "0 AS ItemType  FROM $ATable  $Filter  GROUP BY CurrencyId, AccountId ) AS m1 ");
    const QString select = isShort ? shortSql : full;
    // Within a document the credits come first, because their amounts are negative.
    const QString order = QStringLiteral("  ORDER BY DocId, V1");

    QString detail;
    if (FEntryData && FEntryData->Owner())
        FEntryData->Owner()->GetDetPostMsg(Lang, detail);
    else
        detail = QStringLiteral("%1");

    // The prefix "Sales" and the name "Invoice - 12" with the pattern "%1" give "Sales", a line
    // break and " Invoice - 12".
    auto description = [&](const QString &Name) {
        // "\n" written as two characters marks a line break, also in the prefix.
        QString d = Prefix + QStringLiteral("\\n ") + detail.arg(Name);
        d.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
        return d;
    };
    auto entrySql = [&](const QString &Filter, bool AddOrder) {
        QString s = SFormat(select, QStringLiteral("$ATable,$Filter"), {SqlIdent(WorkTable()), SqlRaw(Filter)});
        if (AddOrder)
            s += order;
        return s;
    };

    bool ok = true;
    const TMakeEntryType kind = FEntryData ? FEntryData->EntryType() : met_Doc;
    if (kind == met_One) {
        const int date = FEntryData ? FEntryData->GetDocDate(0) : TodayDayNumber();
        // The empty filter takes all rows into one entry. If it is short, every DocId is 0 and the
        // order depends on the amount alone.
        ok = CallEntryMaker(entrySql(QString(), true), description(QString()), date, SecondId, EntryTypeId);
    } else {
        const bool byDay = kind == met_Day;
        // The entries' keys, and for an entry a document the document's name with them (one
        // statement for the run, not one an entry).
        const QString valuesSql =
            Fmt(byDay ? QStringLiteral("SELECT DISTINCT DocDate FROM $ATable ORDER BY DocDate")
                      : QStringLiteral("SELECT p.DocId, CONCAT(dt.DocTypeName$LangChar, ' - ', d.DocCode) FROM (SELECT "
                                       "DISTINCT DocId FROM $ATable) AS p LEFT JOIN docs AS d ON d.DocId=p.DocId LEFT "
                                       "JOIN admn_doc_types AS dt ON dt.DocTypeId=d.DocTypeId ORDER BY p.DocId"));
        std::unique_ptr<TAbstractRecordSet> values = FDbe->CreateRecordSet(QString(), valuesSql);
        if (!values) {
            IncludeDbErr(valuesSql);
            return false;
        }
        std::vector<std::pair<qint64, QString>> keys;
        for (qint64 r = 0; r < values->RowCount() && values->MoveTo(r); ++r)
            keys.emplace_back(values->GetFieldValue(0).toLongLong(),
                              byDay ? QString() : values->GetFieldValue(1).toString());
        // The keys have been copied, so the result set is released before the hook starts its own
        // work.
        values.reset();
        // The entries of the run share what the maker keeps for a run; it goes before the
        // transaction ends.
        const std::shared_ptr<void> run = FModuleEntryRun ? FModuleEntryRun(int(keys.size())) : nullptr;
        for (const auto &[v, docName] : keys) {
            // Day 45010 gives " WHERE DocDate=45010 ", which limits the entry to the rows of that
            // day.
            const QString filter = (byDay ? QStringLiteral(" WHERE DocDate=%1 ") : QStringLiteral(" WHERE DocId=%1 "))
                                       .arg(v);
            int date = 0;
            QString name;
            // An entry for a day carries that day as its date whatever the date type says; the
            // date type applies to entries per document and to the single entry.
            if (byDay) {
                date = int(v);
                name = DateToStr(date);
            } else {
                date = FEntryData ? FEntryData->GetDocDate(v) : TodayDayNumber();
                name = docName;
            }
            // The first failure ends the loop, since the entries already made will not be
            // committed either.
            if (!CallEntryMaker(entrySql(filter, !isShort), description(name), date, SecondId, EntryTypeId)) {
                ok = false;
                break;
            }
        }
    }
    if (!ok)
        return false;

    // Reads the work table after LockDocuments has dropped the documents posted elsewhere, so it
    // marks just those this run has made entries for.
    const QString mark = Fmt(
        QStringLiteral("UPDATE docs SET Posted=1 WHERE DocId IN (SELECT DISTINCT DocId FROM $ATable ORDER BY DocId)"));
    if (FDbe->ExecuteSimpleQuery(mark) < 0) {
        IncludeDbErr(mark);
        return false;
    }
    QString with;
    if (FEntryData && FEntryData->Owner())
        FEntryData->Owner()->GetPostedWithSql(with);
    // The follow-up statement is optional. It passes through Fmt, so it may use $ATable and the
    // other placeholders.
    if (!with.isEmpty()) {
        with = Fmt(with);
        if (FDbe->ExecuteSimpleQuery(with) < 0) {
            IncludeDbErr(with);
            return false;
        }
    }
    // Under PostTrans this guard has joined the outer transaction, and the commit that counts is
    // the one made there.
    if (!trans.Commit()) {
        IncludeDbErr(QStringLiteral("COMMIT"));
        return false;
    }
    return true;
}

// An error that the hook alone reported is not shown a second time. The display receives a pointer
// to FErrorList, so it must not be used after this maker is gone.
void TModuleEntryMaker::ShowErrors(const TShowLinkErrClass &ShowClass)
{
    if (FErr == 0 || FErr == ValidErrBit(esOtherEntryErr) || !ShowClass)
        return;
    std::shared_ptr<TCustomShowLinkErrors> show = ShowClass(&FErrorList);
    if (show)
        show->ShowLinkErrors();
}

// ---- TModulePostData ----

TModulePostData::TModulePostData() = default;

// Without the disconnect, a later branch signal could still reach the destroyed object.
TModulePostData::~TModulePostData()
{
    if (BranchConnection)
        QObject::disconnect(BranchConnection);
}

TDbObject *TModulePostData::Dbe()
{
    // The kinds live as long as the process, a session's engine only as long as its session:
    // a later session (a new start of the program in the same process) works on an engine of
    // its own, and the first one is gone.
    std::unique_ptr<TDbObject> now = CreateDbe();
    // If CreateDbe gives nothing, the present object is kept. When the engine has changed the old
    // object is destroyed, so callers should ask again and not store the pointer.
    if (!FDbe || (now && FDbe->DbEngine() != now->DbEngine()))
        FDbe = std::move(now);
    return FDbe.get();
}

void TModulePostData::GetRecToPostSql(QString &Sql)
{
    Sql = QStringLiteral("SELECT * FROM entry_records");
}

std::unique_ptr<TModuleEntryData> TModulePostData::CreateEntryData()
{
    return std::make_unique<TModuleEntryData>(this);
}

// Created on first use and then kept, so the grouping and date settings carry over from one run to
// the next.
TModuleEntryData *TModulePostData::GetEntryData()
{
    if (!FEntryData)
        FEntryData = CreateEntryData();
    return FEntryData.get();
}

// Looks only in the loaded report. An unknown document gives 0, which TModuleEntryData::GetDocDate
// turns into the work day.
int TModulePostData::GetDocDate(qint64 DocId)
{
    for (int i = 0; i < FRepList.Count(); ++i)
        if (FRepList.Items(i)->DocId == DocId)
            return FRepList.Items(i)->DocDateV;
    return 0;
}

// Covers every listed document, selected or not; an empty report gives 0.
int TModulePostData::GetMaxDocDate()
{
    int d = 0;
    for (int i = 0; i < FRepList.Count(); ++i)
        d = qMax(d, FRepList.Items(i)->DocDateV);
    return d;
}

// Each pattern must keep its %1, where DoMakeEntry puts the name of the document or day.
void TModulePostData::GetDetPostMsg(TLangOption Lang, QString &Msg)
{
    const TEntryDateType t = GetEntryData()->DateType();
    switch (t) {
    case edt_Doc: Msg = QStringLiteral("%1"); break;
    case edt_Max: Msg = Lang == loArabic ? QStringLiteral("يوم %1") : QStringLiteral("Day %1"); break;
    case edt_Today: Msg = Lang == loArabic ? QStringLiteral("حتى %1") : QStringLiteral("until %1"); break;
    case edt_Custom: Msg = Lang == loArabic ? QStringLiteral("يوم %1") : QStringLiteral("Day %1"); break;
    }
}

// False means CanLoadReport refused and the old list is untouched. A failing query throws after
// the list has been emptied, and a reload drops the selection, since new items start unselected.
bool TModulePostData::LoadReport()
{
    const bool can = CanLoadReport();
    if (!can)
        return false;
    FRepList.Clear();
    QString sql;
    GetRepSql(sql);
    TAbstractDbEngine *e = Dbe()->DbEngine();
    std::unique_ptr<TAbstractRecordSet> rs = e ? e->CreateRecordSet(QString(), sql) : nullptr;
    if (!rs)
        throw std::runtime_error((e ? PostErrMsg(e) : QStringLiteral("No database connection")).toStdString());
    FRepList.AddFromRecordSet(rs.get());
    return can;
}

// Returns true only when the run ended without an error bit, the commit included. The maker stays
// in FLastMaker, so its errors and entry numbers can still be read afterwards.
bool TModulePostData::PostTrans(TLangOption Lang)
{
    QString prefix;
    GetPostMsg(prefix);
    QString fill;
    GetRecToPostSql(fill);
    TAbstractDbEngine *e = Dbe()->DbEngine();
    FLastMaker = std::make_unique<TModuleEntryMaker>(e, GetEntryData(), fill);
    TModuleEntryMaker &maker = *FLastMaker;

    {
        // One transaction for the whole run; the entry step joins it. Its mark tells a
        // COMMIT that lost its answer from one that failed: a run is never posted twice.
        TTransactionGuard trans(e);
        trans.MarkCommit(QLatin1String(DocCommitMarksTable));
        const QString work = QString::fromLatin1(EntryRecordsDdl);
        QString prepare;
        GetPrepareSql(prepare);
        // With documents 5 and 9 selected, the placeholder becomes "5,9 ". This must happen before
        // the script runs, as the server does not know the placeholder.
        prepare.replace(QStringLiteral("$DocFltrIds"), FRepList.GetSelDocIds(), Qt::CaseInsensitive);
        // Each step runs only if the one before it succeeded, and entry_records must exist before
        // the area's script can fill it.
        if (!trans.Ok())
            maker.IncludeDbErr(QStringLiteral("BEGIN"));
        else if (e->ExecuteScript(work) < 0)
            maker.IncludeDbErr(work);
        else if (e->ExecuteScript(prepare) < 0)
            maker.IncludeDbErr(prepare);
        else
            maker.MakeEntry(GetEntryTypeId(), 0, Lang, prefix);
        if (maker.Error() == 0 && !trans.Commit())
            maker.IncludeDbErr(QStringLiteral("COMMIT"));
    }

    // The block above has ended the transaction, so its row locks are not held while the user
    // reads the errors window.
    if (maker.Error() == 0)
        return true;
    // The rows of the failed run, for the errors window of this workstation.
    e->ExecuteScript(QStringLiteral(
        "DROP TEMPORARY TABLE IF EXISTS post_err; CREATE TEMPORARY TABLE post_err SELECT * FROM entry_records"));
    maker.ShowErrors();
    return false;
}

// Drops the previous listener before the source changes, so it is not called for the new one. A
// listener must therefore be set after this call. An empty source detaches the kind, and the
// branch then reads as id 0 with no name.
void TModulePostData::SetBranchSource(std::function<TBranch()> Source)
{
    OnBranch = nullptr;
    FBranchSource = std::move(Source);
    if (FBranchSource)
        BranchChanged();
}

// The kind's own filters are updated first, so the listener finds them already matching the new
// branch.
void TModulePostData::BranchChanged()
{
    if (GetFilterCount() > 0)
        DoBranchChanged();
    if (OnBranch)
        OnBranch();
}

qint64 TModulePostData::GetBranchId() const
{
    return FBranchSource ? FBranchSource().Id : 0;
}

QString TModulePostData::GetBranchName() const
{
    return FBranchSource ? FBranchSource().Name : QString();
}

void TModulePostData::SetFilterValue(int Index, const QVariant &Value)
{
    if (CheckFilterValue(Index, Value))
        RefreshFilters(Index);
}

// An index outside the lists gives null, which callers have to test.
TSimpleStringList *TModulePostData::FilterValues(int Index) const
{
    if (Index < 0 || size_t(Index) >= FFilterValues.size())
        return nullptr;
    return FFilterValues[size_t(Index)].get();
}

// The old values are cleared first so that loading does not add to them. DoLoadFilter is called
// even when the index has no list.
void TModulePostData::ReLoadFilterList(int Index, const QVariant &Value)
{
    if (TSimpleStringList *l = FilterValues(Index))
        l->Clear();
    DoLoadFilter(Index, Value);
}

void TModulePostData::NotifyDoLoadFilter(int Index, const QVariant &Value)
{
    if (OnFilterNeedLoad)
        OnFilterNeedLoad(Index, Value);
}

// Takes the kind's name, entry type and filter names in one language.
void TModulePostData::SetPostTypeRow(const QString &Name, const QString &Filters, quint32 EntryTypeId)
{
    FItemName = Name;
    FEntryTypeId = EntryTypeId;
    FFilters.clear();
    // Each non-blank line names one filter, and blank lines take no index: "Store", an empty line
    // and "Branch" give filters 0 and 1.
    for (const QString &line : Filters.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (!line.trimmed().isEmpty())
            FFilters.append(line.trimmed());
    }
    // Read again in another language, the kind keeps the lists of its filters' values (the
    // kind's own code holds them) while their number stays: only the names change.
    if (FFilterValues.size() != size_t(FFilters.size())) {
        // A changed number of filters replaces all the lists with empty ones, so pointers taken
        // from FilterValues before are no longer valid.
        FFilterValues.clear();
        for (qsizetype i = 0; i < FFilters.size(); ++i)
            FFilterValues.push_back(std::make_unique<TSimpleStringList>());
    }
    FNamesLoaded = true;
}

// The first request loads the names of every kind in the owning list. The flag is set even if that
// fails, so the query is not repeated on each call and the name stays as it was until
// LoadPostTypeList is called again.
QString TModulePostData::GetItemName()
{
    if (!FNamesLoaded) {
        if (FOwner)
            FOwner->LoadPostTypeList(WorkLang);
        FNamesLoaded = true;
    }
    return FItemName;
}

// ---- TModulePostDataList ----

TModulePostData *TModulePostDataList::Add(std::unique_ptr<TModulePostData> Item)
{
    // The item needs the link back to load its name on first use. The list owns the item, so this
    // pointer does not own anything.
    Item->FOwner = this;
    FItems.push_back(std::move(Item));
    return FItems.back().get();
}

TModulePostData *TModulePostDataList::ByPostTypeId(quint32 Id) const
{
    for (const auto &p : FItems)
        if (p->GetPostTypeId() == Id)
            return p.get();
    return nullptr;
}

void TModulePostDataList::LoadPostTypeList(TLangOption Lang)
{
    if (FItems.empty())
        return;
    // One query serves all the kinds, over the connection of the first. If it cannot run, they
    // keep the names they have.
    TDbObject *db = FItems.front()->Dbe();
    if (!db)
        return;
    const QString sql = SFormat(
        QStringLiteral("SELECT PostTypeId, PostTypeName$LangChar, PostFilters$LangChar, EntryTypeId FROM acc_post_type"),
        QStringLiteral("$LangChar"), {PostLangChar(Lang)});
    std::unique_ptr<TAbstractRecordSet> rs = db->CreateRecordSet(sql);
    if (!rs)
        return;
    size_t found = 0;
    // Stops once as many kinds have been filled as are registered: with three kinds, the rows
    // after the third match are not read.
    for (qint64 r = 0; r < rs->RowCount() && found < FItems.size() && rs->MoveTo(r); ++r) {
        const quint32 id = quint32(rs->GetFieldValue(0).toLongLong());
        for (const auto &p : FItems)
            // Every time it is asked: the kinds live as long as the process, and a later
            // session may work in the other language.
            if (p->GetPostTypeId() == id) {
                p->SetPostTypeRow(rs->GetFieldValue(1).toString(), rs->GetFieldValue(2).toString(),
                                  quint32(rs->GetFieldValue(3).toLongLong()));
                ++found;
            }
    }
}

// The list is created at the first registration. It owns the new kind, and the returned pointer is
// valid until FreeModulePostDataList.
TModulePostData *RegisterModulePostData(const std::function<std::unique_ptr<TModulePostData>()> &Factory)
{
    if (!FModulePostDataList)
        FModulePostDataList = std::make_unique<TModulePostDataList>();
    return FModulePostDataList->Add(Factory());
}

// Null before the first registration and after FreeModulePostDataList.
TModulePostDataList *GetModulePostDataList()
{
    return FModulePostDataList.get();
}

// Destroys all the kinds with their reports, makers and database objects; a later registration
// starts a new list.
void FreeModulePostDataList()
{
    FModulePostDataList.reset();
}
