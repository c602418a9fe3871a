/*
 * Keeps a document's header fields in step with its row in docs: starts them empty, loads and
 * checks them, inserts or updates the row, and marks it deleted. DoSave chooses between insert and
 * update by whether the document already has an id. An insert takes the number from the type's
 * counter at once or, when FNumberLate is set, leaves it owed until a later step of the same save
 * raises the counter and writes the number into the row. The free functions give the first day of
 * a period made by a year close, which both validation and the report check use as their lower
 * bound.
 */
#include "documents/DocBasicData.h"

#include <QDateTime>
#include <memory>

#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "controls/MsgBox.h"
#include "documents/BaseDoc.h"
#include "documents/BaseDocType.h"
#include "documents/BaseModule.h"
#include "documents/DocConsts.h"
#include "documents/DocHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/SqlTemplates.h"
#include "foundation/ValueHelpers.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/ColumnSizes.h"

TDocBasicData::TDocBasicData(TDoc *Doc) : TDocBasic(Doc) {}

// Null for a document that is not a TBaseDoc; the callers here test for that and fall back to a
// plain answer.
TBaseDoc *TDocBasicData::BaseDoc() const
{
    return dynamic_cast<TBaseDoc *>(FDoc);
}

// Posted or deleted refuses whatever the options say. A printed document is left to
// CanModifyPrinted, and without a TBaseDoc to ask it stays closed.
bool TDocBasicData::GetCanModify() const
{
    if (FPosted || FDeleted)
        return false;
    if (!FPrinted)
        return true;
    TBaseDoc *d = BaseDoc();
    return d && d->DocOptions().CanModifyPrinted;
}

int TDocBasicData::MakeNewDocDate()
{
    return WorkDayNumber();
}

bool TDocBasicData::DoNew()
{
    FDocCode.clear();
    FDocPaperNo.clear();
    FDocNotes.clear();
    FDocGUID.clear();
    FOtherDocCode.clear();
    FDocDate = MakeNewDocDate();
    // Remembered only when the document starts on today's date. If the working day is another date
    // this is 0, and TakeIssueTime then leaves the date alone.
    FStartedOn = FDocDate == TodayDayNumber() ? FDocDate : 0;
    FDocTime = NowDateTime();
    FPrinted = FPosted = FDeleted = FIsSystem = false;
    FFlagId = 0;
    FDocBranchId = 0;
    FDocStoreId = 0;
    FDocSafeId = 0;
    FDocUserId = 0;
    FOtherDocType = 0;
    FOtherDocId = 0;
    FInternalFlag = 0;
    // Nothing of the document shown before goes into the new one.
    FCustomFldsValue.clear();
    FCustomData.clear();
    FIntegrationResult.clear();
    FDayCounter = 0;
    return true;
}

void TDocBasicData::TakeIssueTime()
{
    // The clock is read once, so the day and the time of day cannot come from two sides of
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const int today = QDateToDayNumber(now.date());
    // A document started on day 45000 and saved after midnight moves to 45001. FStartedOn moves
    // along with it, so a later call still knows the date as one the user did not choose.
    if (FStartedOn != 0 && FDocDate == FStartedOn)
        FDocDate = FStartedOn = today;
    // Whole days stand before the point and the part of the day after it; the integer division
    // drops the milliseconds. 06:00:00.900 is 21600900 ms, so 21600 / 86400 adds 0.25.
    FDocTime = double(today) + double(now.time().msecsSinceStartOfDay() / 1000) / 86400.0;
}

int PeriodStartAfterClose()
{
    // Only a period that a close made has its documents before the start in another
    // database; a first period keeps whatever the company started with.
    if (!AppBaseHelper || AppBaseHelper->SettingValue(QStringLiteral("OldDb")).trimmed().isEmpty())
        return 0;
    bool ok = false;
    // A setting that is not a whole number gives 0, which the callers read as no lower bound.
    const int start = AppBaseHelper->SettingValue(QStringLiteral("StartDate")).trimmed().toInt(&ok);
    return ok ? start : 0;
}

QString ClosedPeriodDbName()
{
    QString closed = AppBaseHelper ? AppBaseHelper->SettingValue(QStringLiteral("OldDb")).trimmed() : QString();
    // The prefix is matched without regard to case and cut by its length; a name without it is
    // returned as it stands.
    if (closed.startsWith(AppConsts::DbId, Qt::CaseInsensitive))
        closed = closed.mid(AppConsts::DbId.size());
    return closed;
}

bool DayBeforePeriodRefused(int Day)
{
    const int start = PeriodStartAfterClose();
    // The start is compared as a stored day number, so a day given in the Hijri calendar is
    // converted first. 0 means no end and is not converted.
    const int day = IsHijriDate && Day > 0 ? Date_H2J(Day) : Day;
    // With a start of 45292, day 45291 passes and 45290 is refused.
    if (start <= 0 || day <= 0 || day >= start - 1 || !AppBaseHelper)
        return false;
    MsgWarn(AppBaseHelper->GlobalTexts_(QStringLiteral("RepDateBeforePeriod"))
                .arg(DateToStr(day), DateToStr(start), ClosedPeriodDbName()));
    return true;
}

bool TDocBasicData::DoValidate()
{
    // Filled in before the period check, so that the default date is checked as well.
    if (FDocDate == 0)
        FDocDate = WorkDayNumber();
    // A date before the period belongs to the closed period's database: saved here it would
    // stand outside both periods' books.
    if (const int start = PeriodStartAfterClose();
        start > 0 && FDocDate < start && !(FDocDate == start - 1 && IsOpeningDocType(FDoc->DocType()))) {
        // For a start of 45292, an opening document passes on 45291 where other types are refused;
        // on 45290 it is refused too.
        NotifyParentDoc(DocErrBeforePeriod, {DateToStr(FDocDate), DateToStr(start), ClosedPeriodDbName()});
        return false;
    }
    // A text longer than its column is refused here rather than cut when it is written.
    const bool ar = FDoc->Lang() == loArabic;
    QString caption;
    int limit = 0;
    const QList<TTextField> texts = {
        {QStringLiteral("DocCode"), FDocCode, ar ? QStringLiteral("رقم المستند") : QStringLiteral("Document number")},
        {QStringLiteral("DocPaperNo"), FDocPaperNo, ar ? QStringLiteral("الرقم الورقي") : QStringLiteral("Paper number")},
        {QStringLiteral("DocNotes"), FDocNotes, ar ? QStringLiteral("الملاحظات") : QStringLiteral("Notes")},
    };
    // A negative answer means that all three texts fit. Otherwise caption and limit describe the
    // text that does not, and go into the message.
    if (FirstTooLongText(GetDbEngine(), QStringLiteral("docs"), texts, &caption, &limit) >= 0) {
        NotifyParentDoc(DocErrTextTooLong, {caption, limit});
        return false;
    }
    return true;
}

namespace {

// An invalid value becomes an empty text, which the integer reader turns into 0 and the boolean
// reader into false.
QString basicCellText(TAbstractRecordSet *Rs, int Col)
{
    const QVariant v = Rs->GetFieldValue(Col);
    return v.isValid() ? v.toString() : QString();
}

qint64 basicCellInt(TAbstractRecordSet *Rs, int Col)
{
    return basicCellText(Rs, Col).toLongLong();
}

bool basicCellBool(TAbstractRecordSet *Rs, int Col)
{
    const QString t = basicCellText(Rs, Col);
    return !t.isEmpty() && t != QLatin1String("0");
}

} // namespace

// Fields are filled only once a row is found, so a failed load leaves them and the document's id
// untouched here.
bool TDocBasicData::DoLoad(qint64 DocId)
{
    // The cells are read below by position, 0 to 21, so this column list and those indexes must
    // change together. OtherDocCode and OtherDocType are placeholders here; their values come from
    // the linked document's own row.
    const QString sql = QStringLiteral(
                            " SELECT \tDocCode, DocDate, DocPaperNo, DocNotes, Printed, \tPosted, Deleted, IsSystem, "
                            "FlagId, BranchId, \tOtherDocId, StoreId, SafeId, IFNULL(UserId,0),    '' AS OtherDocCode, "
                            "0 AS OtherDocType,   DocTime, DocGUID, InternalFlag,    DocIntegrationResult, "
                            "DocCustomData, CustomFldsValue FROM \tdocs AS d WHERE   d.DocId=%1 ")
                            .arg(DocId);
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(sql);
    if (!rs)
        return false;
    // An id without a row is no document: the load fails and the document starts empty.
    if (rs->RowCount() == 0)
        return false;
    FDocCode = basicCellText(rs.get(), 0);
    FDocDate = int(basicCellInt(rs.get(), 1));
    FDocPaperNo = basicCellText(rs.get(), 2);
    FDocNotes = basicCellText(rs.get(), 3);
    FPrinted = basicCellBool(rs.get(), 4);
    FPosted = basicCellBool(rs.get(), 5);
    FDeleted = basicCellBool(rs.get(), 6);
    FIsSystem = basicCellBool(rs.get(), 7);
    FFlagId = quint32(basicCellInt(rs.get(), 8));
    FDocBranchId = quint32(basicCellInt(rs.get(), 9));
    FOtherDocId = basicCellInt(rs.get(), 10);
    FDocStoreId = int(basicCellInt(rs.get(), 11));
    FDocSafeId = int(basicCellInt(rs.get(), 12));
    FDocUserId = int(basicCellInt(rs.get(), 13));
    FOtherDocCode = basicCellText(rs.get(), 14);
    FOtherDocType = int(basicCellInt(rs.get(), 15));
    FDocTime = basicCellText(rs.get(), 16).toDouble();
    FDocGUID = basicCellText(rs.get(), 17);
    FInternalFlag = basicCellInt(rs.get(), 18);
    FIntegrationResult = basicCellText(rs.get(), 19);
    FCustomData = basicCellText(rs.get(), 20);
    FCustomFldsValue = basicCellText(rs.get(), 21);
    rs.reset();
    FDoc->SetDocId(DocId);

    // A link to a row that cannot be read leaves the code empty and the type 0, and the load still
    // succeeds.
    if (FOtherDocId > 0) {
        std::unique_ptr<TAbstractRecordSet> other =
            CreateRecordSet(QStringLiteral("SELECT DocCode, DocTypeId FROM docs WHERE DocId=%1").arg(FOtherDocId));
        if (other && other->RowCount() > 0) {
            FOtherDocCode = basicCellText(other.get(), 0);
            FOtherDocType = int(basicCellInt(other.get(), 1));
        }
    }
    return true;
}

// Takes over the flag and the notes and leaves number, dates and links as they are. The fields are
// set directly, so no change is reported; a missing source still counts as success.
bool TDocBasicData::LoadFromDoc(TDoc *Source, bool)
{
    if (Source && Source->Data()) {
        FFlagId = Source->Data()->FlagId();
        FDocNotes = Source->Data()->DocNotes();
    }
    return true;
}

bool TDocBasicData::DoSave()
{
    // Cleared before either path, so a number owed by an earlier failed save cannot be raised
    // during an update.
    FNumberOwed = false;
    return FDoc->DocId() != 0 ? UpdateExisting() : InsertNew();
}

bool TDocBasicData::UpdateExisting()
{
    const qint64 id = FDoc->DocId();
    // Columns, marks and values run in parallel and must keep the same order; a 1 marks a text
    // column. The posted and deleted tests stand in the WHERE so that the check and the write are
    // one statement. The document's number is not among the columns, so an update cannot change
    // it.
    const QString sql = MakeUpdateSql(
        QStringLiteral("docs"),
        QStringLiteral("DocId, DocDate, DocPaperNo, DocNotes, OtherDocId, FlagId, DocIntegrationResult, DocCustomData, "
                       "CustomFldsValue"),
        QStringLiteral("0,0,1,1,0,0, 1,1,1"), QStringLiteral("(DocId=%1) AND (Posted=0) AND (Deleted=0)").arg(id),
        {id, FDocDate, FDocPaperNo, FDocNotes, FOtherDocId, FFlagId, FIntegrationResult, FCustomData,
         CustomFldsValue()});
    const int affected = ExecuteSimpleQuery(sql);
    if (affected < 0)
        return false;
    if (affected > 0)
        return true;
    // No row changed: either nothing differed, or the row was posted or deleted by another
    // workstation since it was loaded. The latter must not pass as a saved document.
    const qint64 open = GetValue(QStringLiteral("SELECT COUNT(*) FROM docs WHERE (DocId=%1) AND (Posted=0) AND "
                                                "(Deleted=0)")
                                     .arg(id))
                            .toLongLong();
    // The row is still open, so the update found the same values already there.
    if (open > 0)
        return true;
    LogError(QStringLiteral("TDocBasicData.DoSave"), ModuleErrDocChanged);
    NotifyParentDoc(ModuleErrDocChanged, {FDocCode});
    return false;
}

// Writes the row first and settles the number around it. The fields in memory take the new id,
// GUID, branch and user only after the insert has succeeded.
bool TDocBasicData::InsertNew()
{
    TBaseDoc *doc = BaseDoc();
    TBaseModule *module = doc ? doc->Module() : nullptr;
    auto *type = dynamic_cast<TBaseDocType *>(FDoc->TypeData());

    // Branch: the document's branch, else the header's, else the current user's.
    quint32 branch = 0;
    if (doc && module)
        branch = doc->DocBranchId();
    if (branch == 0)
        branch = FDocBranchId;
    // A negative UserBranch counts as none: converted directly to quint32, -1 would become
    // 4294967295.
    if (branch == 0 && FDocHelper && FDocHelper->User())
        branch = quint32(qMax(0, FDocHelper->User()->UserBranch));

    // The user falls back in the same manner: the header's, then the helper's, then the
    // application's work user.
    int user = FDocUserId;
    if (user == 0 && FDocHelper && FDocHelper->User())
        user = FDocHelper->User()->UserId;
    if (user == 0 && AppBaseHelper)
        user = AppBaseHelper->WorkUser().UserId;

    QString code;
    // Only a document with a TBaseDocType can owe a number: RaiseLateNumber fails without one, and
    // the save would fail with it.
    const bool late = FNumberLate && type;
    if (type && !late)
        type->GetNewDocCode(code);
    const QString guid = MakeGUID();
    const quint32 exeVerId = TBaseModule::GetExeVerId(this);
    TDocType *t = FDoc->TypeData();
    const int effect = doc ? int(doc->DocEffect()) : 0;
    const int storeId = doc ? doc->GetDocStoreId() : 0;
    const int safeId = doc ? doc->GetDocSafeId() : 0;

    // Three parallel lists of 23 entries; a column added to one needs its place in the other two.
    // DocId is passed as 0 and the id the database assigned is read back afterwards.
    const QString sql = MakeInsertSql(
        QStringLiteral("docs"),
        QStringLiteral("DocId, DocTypeId, DocCode, DocDate, DocPaperNo, DocNotes, OtherDocId, StoreId, SafeId, "
                       "BranchId, FlagId, DocEffect, MainType, IsSystem, ExeVerId, InternalFlag, UserId, DocTime, "
                       "DocDateStr, DocGUID, DocIntegrationResult, DocCustomData, CustomFldsValue"),
        QStringLiteral("0,0,1,0,1,1, 0,0,0,0,0 ,0,0,0,0,0, 0,0,1,1, 1,1,1"),
        {0, int(FDoc->DocType()), code, FDocDate, FDocPaperNo, FDocNotes, FOtherDocId, storeId, safeId, branch,
         FFlagId, effect, t ? int(t->MainType()) : FDoc->MainType(), FIsSystem, exeVerId, FInternalFlag, user,
         FDocTime, DocDateStr(), guid, FIntegrationResult, FCustomData, CustomFldsValue()});
    if (ExecuteSimpleQuery(sql) <= 0)
        return false;
    // Ids are 64-bit: the whole insert id is kept.
    const qint64 newId = LastInsertId();
    // The id is read straight after the insert, before a later insert on the connection can
    // replace it.
    if (newId <= 0)
        return false;
    FDoc->SetDocId(newId);
    FDocGUID = guid;
    FDocBranchId = branch;
    FDocUserId = user;
    // No number yet when late: TakeLateNumber writes it before the save ends. (A number
    // owed by an earlier save that failed is owed no more: that save left nothing.)
    FNumberOwed = late;
    // The header row is already written here, so a false result relies on the saving transaction
    // being rolled back to take it out again.
    if (!late && type && !type->UpdateDocCounter())
        return false;
    // Still empty while the number is owed; LateNumberWritten fills it.
    FDocCode = code;

    const int mainType = FDoc->MainType();
    if (module && (mainType == dmtSales || mainType == dmtPurchases) && module->FastDocLoad()) {
        const QString tbl = module->FastLoadTable();
        // A missing or broken fast table never fails the save; navigation rebuilds it.
        ExecuteSimpleQuery(MakeInsertSql(tbl, QStringLiteral("DocId"), QStringLiteral("0"), {newId}));
    }
    return true;
}

bool TDocBasicData::RaiseLateNumber(QString &Code)
{
    Code.clear();
    if (!FNumberOwed)
        return true;
    auto *type = dynamic_cast<TBaseDocType *>(FDoc->TypeData());
    if (!type)
        return false;
    type->GetNewDocCode(Code);
    // The debt is not cleared here: a second call before LateNumberWritten would raise the counter
    // again.
    return type->UpdateDocCounter();
}

bool TDocBasicData::LateCounterRow(int &Kind, qint64 &TypeId, qint64 &BranchId)
{
    // The type is looked up only when a number is owed, so the one null test below covers both
    // cases. The output values count only when the result is true.
    auto *type = FNumberOwed ? dynamic_cast<TBaseDocType *>(FDoc->TypeData()) : nullptr;
    return type && type->CounterRowToRaise(Kind, TypeId, BranchId);
}

void TDocBasicData::LateCounterRaised(qint64 Counter, QString &Code)
{
    // Emptied first, so a document without a suitable type hands back an empty text. The number
    // stays owed until LateNumberWritten.
    Code.clear();
    if (auto *type = dynamic_cast<TBaseDocType *>(FDoc->TypeData()))
        type->NumberOfRaisedCounter(Code, Counter);
}

// To be called once the row carries Code: it ends the debt, and TakeLateNumber then has nothing
// more to do.
void TDocBasicData::LateNumberWritten(const QString &Code)
{
    FDocCode = Code;
    FNumberOwed = false;
}

bool TDocBasicData::TakeLateNumber()
{
    if (!FNumberOwed)
        return true;
    QString code;
    if (!RaiseLateNumber(code))
        return false;
    // The row is found by the id that InsertNew set earlier in the same save. Only a negative
    // result is a failure.
    if (ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("docs"), QStringLiteral("DocCode"), QStringLiteral("1"),
                                         QStringLiteral("DocId=%1").arg(FDoc->DocId()), {code}))
        < 0)
        return false;
    LateNumberWritten(code);
    return true;
}

bool TDocBasicData::DoDelete()
{
    // The row and its number stay in the table; DoLoad still reads it, with the deleted mark.
    if (ExecuteSimpleQuery(QStringLiteral("UPDATE docs SET Deleted=1 WHERE DocId=%1").arg(FDoc->DocId())) < 0)
        return false;
    // The document in memory is deleted too: it shows so, and is neither saved nor deleted
    // again (a rolled-back delete takes the mark back with the header's snapshot).
    FDeleted = true;
    return true;
}

void TDocBasicData::SetFlagId(quint32 Value)
{
    if (Value == FFlagId)
        return;
    // 0 takes the flag off and needs no lookup. Another value is accepted only if the module's
    // list of flags holds it; otherwise the old flag stays and nothing is reported.
    bool take = Value == 0;
    if (!take) {
        TBaseDoc *d = BaseDoc();
        TBaseModule *m = d ? d->Module() : nullptr;
        take = m && m->CacheLstDocFlags() && m->CacheLstDocFlags()->ItemById(Value);
    }
    if (!take)
        return;
    FFlagId = Value;
    // Used in place of SetModified so that the component's own DoComponentAction runs before the
    // document is told.
    InternalModified(true);
}

// Gives an empty name at each point where the type, module, list or record is missing, so a caller
// can show the result directly.
QString TDocBasicData::GetOtherDocName()
{
    if (FOtherDocType <= 0)
        return QString();
    TBaseDoc *d = BaseDoc();
    TBaseModule *m = d ? d->Module() : nullptr;
    TCacheList *types = m ? m->CacheLstDocTypes() : nullptr;
    if (!types)
        return QString();
    types->EnsureLoaded();
    TBiRecord *r = types->ItemById(quint32(FOtherDocType));
    return r ? r->GetAL(FDoc->Lang()) : QString();
}

bool TDocBasicData::Upgrade_AddUserId(TDbObject *Db)
{
    // MySQL returns the table's name in column 0 and its CREATE statement in column 1.
    const QVariant text = Db->GetValue(QStringLiteral("SHOW CREATE TABLE docs"), 1);
    if (!text.isValid())
        return false;
    // The step can run at every start-up: once the column is there, the table is not altered
    // again.
    if (text.toString().contains(QLatin1String("UserId")))
        return true;
    // An ALTER may report 0 rows, so 0 counts as success and only a negative result as failure.
    return Db->ExecuteSimpleQuery(
               QStringLiteral("ALTER TABLE docs ADD COLUMN UserId smallint unsigned DEFAULT 0 AFTER BranchId")) >= 0;
}
