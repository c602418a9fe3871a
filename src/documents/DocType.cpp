/*
 * Loads a document type from admn_doc_types and holds its options, effects, counter and number
 * format. Initialize builds the option sets, clears all values and calls LoadData, which fetches
 * the row, hands it to LoadFromRecordSet and then settles whose numbering applies. The setters
 * raise FModified only on a real change, and loading lowers it again. CheckCustomFlds must have
 * added MoreData and CustomFlds to an older database before types are read, because the load query
 * names both and LoadData itself adds only the counter kind.
 */
#include "documents/DocType.h"

#include "documents/Doc.h"
#include "foundation/ValueHelpers.h"
#include "foundation/db/AbstractRecordSet.h"

// ---- TDocOptions -----------------------------------------------------------------------

TDocOptions::TDocOptions()
{
    // Sets are made here, not in a virtual step: a derived list adds its own after.
    for (int i = 0; i < SetCount; ++i)
        Add();
}

void TDocOptions::AddWorkItems()
{
}

void TDocOptions::ClearData()
{
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->SetValue(0);
}

// An empty array is sized to the number of sets; one that already has a size keeps it and is
// filled as far as it reaches. Only the low 32 bits of a set are copied.
void TDocOptions::DataToArray(std::vector<quint32> &Values) const
{
    if (Values.empty())
        Values.resize(size_t(Count()));
    for (int i = 0; i < Count() && size_t(i) < Values.size(); ++i)
        Values[size_t(i)] = quint32(GetItems(i)->Value() & 0xFFFFFFFF);
}

// VarToDocId is the foundation's (DocDataHelpers.cpp): one definition for the program.

// ---- TDocType --------------------------------------------------------------------------

TDocType::TDocType(TDoc *OwnerDoc, TAbstractDbEngine *Engine)
    : TDbObject(OwnerDoc ? OwnerDoc->GetDbEngine() : Engine), FBasic(std::make_unique<TMyBiRecord>()),
      FOwnerDoc(OwnerDoc)
{
}

TDocType::~TDocType() = default;

// The order matters: ClearData needs the option sets to clear them, and DataToArray gives
// FOptionsVal its size, without which LoadFromRecordSet would store no option values there.
// FIsReady then tells whether the row was found and read.
void TDocType::Initialize(qint16 Id)
{
    FOptions = GetOptionsClass();
    if (!FOptions)
        FOptions = std::make_unique<TDocOptions>();
    ClearData();
    FOptions->DataToArray(FOptionsVal);
    FIsReady = LoadData(Id);
    FModified = false;
}

// Like the setters below, leaves FModified alone when the value is the same, so assigning
// unchanged values does not mark the type as edited.
void TDocType::SetCustEffect(TDocEffect Value)
{
    if (Value != FCustEffect) {
        FCustEffect = Value;
        FModified = true;
    }
}

void TDocType::SetStoreEffect(TDocEffect Value)
{
    if (Value != FStoreEffect) {
        FStoreEffect = Value;
        FModified = true;
    }
}

void TDocType::SetDependentOnId(qint16 Value)
{
    if (Value != FDependentOnId) {
        FDependentOnId = Value;
        FModified = true;
    }
}

void TDocType::SetNumDocId(qint16 Value)
{
    if (Value != FNumDocId) {
        FNumDocId = Value;
        FModified = true;
    }
}

void TDocType::SetRepId(quint32 Value)
{
    if (Value != FRepId) {
        FRepId = Value;
        FModified = true;
    }
}

void TDocType::SetRepId2(quint32 Value)
{
    if (Value != FRepId2) {
        FRepId2 = Value;
        FModified = true;
    }
}

void TDocType::SetDocCounter(quint32 Value)
{
    if (Value != FDocCounter) {
        FDocCounter = Value;
        FModified = true;
    }
}

void TDocType::SetDocFmt(const QString &Value)
{
    if (Value != FDocFmt) {
        FDocFmt = Value;
        FModified = true;
    }
}

void TDocType::SetMoreData(const QString &Value)
{
    if (Value != FMoreData) {
        FMoreData = Value;
        FModified = true;
    }
}

void TDocType::SetCustomFlds(const QString &Value)
{
    if (Value != FCustomFlds) {
        FCustomFlds = Value;
        FModified = true;
    }
}

// The list is filled anew from FMoreData on each call. Changes made in the returned list are lost
// at the next call unless their text is passed to SetMoreData, and references from earlier calls
// see the refilled list.
TSimpleStringList &TDocType::GetMoreDataList()
{
    if (!FMoreDataList)
        FMoreDataList = std::make_unique<TSimpleStringList>();
    FMoreDataList->SetText(FMoreData);
    return *FMoreDataList;
}

namespace {

// LoadFromRecordSet reads these columns by position, from MainType at 4 to CustomFlds at 21, so a
// column added or moved here must be matched there.
const char *const LoadTypeSql =
    "SELECT DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType,ShowOptions, MoneyOptions, GridOptions, "
    "OtherOptions, CustEffect, StoreEffect, DependentOn, RepId, RepId2, DocNumId, Collateral, DocNoFormat, "
    "DocCounter, CounterType, IsSystem, MoreData , CustomFlds FROM admn_doc_types WHERE (DocTypeId=%1)";

// Gives an older database the counter kind of each type: safes and stores count per
// store or safe, except the assembly types, which keep one counter. The column is filled
// under a name of its own and takes its real name last, so that a run that fails midway is
// made again whole when the types are next read (and a database that has the column never
// has its counter kinds set again).
const char *const CounterTypeUpgrade[] = {
    "CREATE TABLE IF NOT EXISTS admn_doc_types_branch ( DocTypeId  smallint(5) UNSIGNED NOT NULL DEFAULT 0 , "
    "BranchId  smallint(6) NOT NULL DEFAULT 0 , DocCounter  int(10) UNSIGNED NOT NULL DEFAULT 0 ,PRIMARY KEY "
    "(DocTypeId, BranchId) ) ",
    "ALTER TABLE admn_doc_types ADD COLUMN IF NOT EXISTS CounterTypeNew int DEFAULT 0",
    "UPDATE admn_doc_types SET CounterTypeNew=IF((MainType=5) OR ((MainType=2) AND NOT (DocTypeId IN "
    "(209,210,211))), 1, 0)",
    "ALTER TABLE admn_doc_types CHANGE COLUMN CounterTypeNew CounterType int DEFAULT 0",
};

// Goes through 64 bits so that unsigned values above 2147483647 arrive whole.
quint32 cellU32(TAbstractRecordSet *Rs, int Col)
{
    return quint32(VarToInt64(Rs->GetFieldValue(Col), 0));
}

int typeCellInt(TAbstractRecordSet *Rs, int Col)
{
    return VarToInt(Rs->GetFieldValue(Col), 0);
}

QString typeCellText(TAbstractRecordSet *Rs, int Col)
{
    const QVariant v = Rs->GetFieldValue(Col);
    return v.isValid() ? v.toString() : QString();
}

} // namespace

bool TDocType::LoadData(qint16 Id)
{
    // A type counts under its own id unless the row names another type in DocNumId.
    FTypeCounter = Id;
    const QString sql = QString::fromLatin1(LoadTypeSql).arg(Id);
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(sql);
    if (!rs) {
        // An older database lacks the counter kind: add it (and the branch counters), then
        // read again. Only when the column is really missing: a read that failed for
        // another reason must not set every type's counter kind anew.
        const QVariant column = GetValue(QStringLiteral("SHOW COLUMNS FROM admn_doc_types LIKE 'CounterType'"));
        // Stops when the question itself failed or when the column is there; in both cases the
        // read failed for a reason the upgrade cannot cure.
        if (ErrorNo() != 0 || (column.isValid() && !column.toString().isEmpty()))
            return false;
        // Only a negative result is a failure, as a statement that changes no rows answers 0. The
        // first failure ends the run, since each later step builds on the one before.
        for (const char *stmt : CounterTypeUpgrade)
            if (ExecuteSimpleQuery(QString::fromLatin1(stmt)) < 0)
                return false;
        rs = CreateRecordSet(sql);
        if (!rs)
            return false;
    }
    if (rs->RowCount() < 1)
        return false;
    rs->MoveTo(0);
    const bool ok = LoadFromRecordSet(rs.get());
    rs.reset();
    if (!ok)
        return false;
    // If type 12 has DocNumId 7, FTypeCounter becomes 7 and the format of row 7 replaces the one
    // just read from row 12. With DocNumId 0 the same row is asked again.
    if (FNumDocId > 0)
        FTypeCounter = FNumDocId;
    // A type that shares another type's numbering also uses that type's number format.
    const QVariant fmt =
        GetValue(QStringLiteral("SELECT DocNoFormat FROM admn_doc_types WHERE DocTypeId=%1").arg(FTypeCounter));
    // Without a valid value the format is empty, and FormatDocNumber then gives the bare counter.
    FDocFmt = fmt.isValid() ? fmt.toString() : QString();
    return true;
}

// Needs FOptions to exist and the record set to stand on the wanted row; it does not move the
// cursor itself.
bool TDocType::LoadFromRecordSet(TAbstractRecordSet *RecordSet)
{
    FBasic->LoadFromRecordSet(RecordSet);
    FBasic->SetModified(false);
    FMainType = quint8(cellU32(RecordSet, 4));
    // Columns 5 to 8 go to option sets 1 to 4, so set 0 is not filled from the row. The two size
    // checks let a type with fewer sets load without writing past its end.
    for (int i = 1; i <= 4; ++i) {
        const quint32 v = cellU32(RecordSet, 4 + i);
        if (size_t(i) < FOptionsVal.size())
            FOptionsVal[size_t(i)] = v;
        if (i < FOptions->Count())
            FOptions->GetItems(i)->SetValue(qint64(v));
    }
    FCustEffect = IntToDocEffect(typeCellInt(RecordSet, 9));
    FStoreEffect = IntToDocEffect(typeCellInt(RecordSet, 10));
    FDependentOnId = qint16(typeCellInt(RecordSet, 11));
    FRepId = cellU32(RecordSet, 12);
    FRepId2 = cellU32(RecordSet, 13);
    FNumDocId = qint16(VarToDocId(RecordSet->GetFieldValue(14)));
    FHasCollateral = quint8(cellU32(RecordSet, 15));
    FDocFmt = typeCellText(RecordSet, 16);
    FDocCounter = cellU32(RecordSet, 17);
    const int ct = typeCellInt(RecordSet, 18);
    // A counter kind outside the known range is read as dctOther instead of being cast to a value
    // the enum does not have.
    FDocCounterType = (ct >= dctType && ct <= dctOther) ? TDocCounter(ct) : dctOther;
    FIsSystem = typeCellInt(RecordSet, 19) != 0;
    FMoreData = typeCellText(RecordSet, 20);
    FCustomFlds = typeCellText(RecordSet, 21);
    LoadExternalOptions();
    // Comes after LoadExternalOptions so that whatever is set during loading does not count as an
    // edit.
    FModified = false;
    return true;
}

void TDocType::ClearData()
{
    FBasic->Clear();
    // There are no option sets before the first Initialize.
    if (FOptions)
        FOptions->ClearData();
    // The values are zeroed in place, so the array keeps the size that loading relies on.
    for (quint32 &v : FOptionsVal)
        v = 0;
    FIsReady = false;
    FMainType = 0;
    FNumDocId = 0;
    FIsSystem = false;
    FCustEffect = deNone;
    FStoreEffect = deNone;
    FSafeEffect = deNone;
    FDependentOnId = 0;
    FHasCollateral = 0;
    FRepId = 0;
    FRepId2 = 0;
    FBranchId = 0;
    FDocCounter = 0;
    FTypeCounter = 0;
    FDocCounterType = dctOther;
    FDocFmt.clear();
    FModified = false;
}

// Each missing column is added on its own, and the result is true only when no ALTER failed. A
// second run finds the columns present and changes nothing.
bool TDocType::CheckCustomFlds(TDbObject *Db)
{
    if (!Db)
        return false;
    bool ok = true;
    const QVariant t = Db->GetValue(QStringLiteral("SHOW CREATE TABLE admn_doc_types"), 1);
    const QString types = t.isValid() ? t.toString() : QString();
    // "ok" stands last in the expression so that an earlier failure does not keep the following
    // ALTER statements from running.
    if (!types.contains(QLatin1String("MoreData")))
        ok = Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE admn_doc_types ADD COLUMN MoreData text;")) >= 0 && ok;
    if (!types.contains(QLatin1String("CustomFlds")))
        ok = Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE admn_doc_types ADD COLUMN CustomFlds text;")) >= 0
             && ok;
    // The types hold the definitions in CustomFlds, while docs gets a separate column,
    // CustomFldsValue.
    const QVariant d = Db->GetValue(QStringLiteral("SHOW CREATE TABLE docs"), 1);
    const QString docs = d.isValid() ? d.toString() : QString();
    if (!docs.contains(QLatin1String("CustomFldsValue")))
        ok = Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE docs ADD COLUMN CustomFldsValue text;")) >= 0 && ok;
    return ok;
}
