#include "foundation/db/AbstractQuery.h"

#include <algorithm>

#include "foundation/VarRec.h"

// ---- TAbstractQuery ----------------------------------------------------------------

TAbstractQuery::TAbstractQuery(QObject *AOwner) : QObject(AOwner) {}

TAbstractQuery::~TAbstractQuery()
{
    FDestroying = true;
    const std::vector<TAbstractDataSource *> sources = FDataSources;
    for (TAbstractDataSource *ds : sources) {
        ds->DoNotifyControls(dsDestroied, 0);
        ds->FQuery = nullptr;
        ds->FEnabled = false;
    }
    FDataSources.clear();
    if (RSet)
        RSet->SetOwner(nullptr);
    RSet.reset();
}

void TAbstractQuery::UpdateSql()
{
    const QString table = FTableName.trimmed();
    if (table.isEmpty()) {
        FSql.clear();
        return;
    }
    const QString fields = FFields.trimmed().isEmpty() ? QStringLiteral("*") : FFields;
    QString sql = QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + FTableName;
    if (!FFilter.isEmpty())
        sql += QStringLiteral(" WHERE ") + FFilter;
    if (!FSort.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + FSort;
    FSql = sql;
}

void TAbstractQuery::SetSort(const QString &Value)
{
    FSort = Value;
    UpdateSql();
}

void TAbstractQuery::SetFilter(const QString &Value)
{
    FFilter = Value;
    UpdateSql();
}

void TAbstractQuery::SetTableName(const QString &Value)
{
    FTableName = Value;
    UpdateSql();
}

void TAbstractQuery::SetFields(const QString &Value)
{
    FFields = Value;
    UpdateSql();
}

void TAbstractQuery::SetSql(const QString &Value)
{
    if (Value == FSql)
        return;
    if (FActive)
        DeActivate();
    FSql = Value;
}

void TAbstractQuery::SetFieldValue(int, const QVariant &) {}

void TAbstractQuery::SetDbEngine(TAbstractDbEngine *Value)
{
    if (Value == FDbEngine)
        return;
    if (FActive)
        DeActivate();
    FDbEngine = Value;
}

bool TAbstractQuery::CheckEngine() const
{
    return FDbEngine && FDbEngine->Connected();
}

void TAbstractQuery::SetActive(bool Value)
{
    if (!CheckEngine() || Value == FActive)
        return;
    if (Value)
        Activate();
    else
        DeActivate();
}

bool TAbstractQuery::CheckActive()
{
    if (FActive && !CheckEngine())
        DeActivate();
    return FActive;
}

std::unique_ptr<TAbstractRecordSet> TAbstractQuery::OpenRecordSet(const QString &QuerySql)
{
    if (!FDbEngine)
        return nullptr;
    std::unique_ptr<TAbstractRecordSet> rs = FDbEngine->CreateRecordSet(FDatabaseName, QuerySql, FForwardOnly);
    if (rs)
        rs->SetOwner(this);
    return rs;
}

void TAbstractQuery::GetDefValuesList()
{
    FDefaultsList.assign(size_t(FFieldCount), QVariant());
    const QString table = FTableName.trimmed();
    if (table.isEmpty() || table.contains(QLatin1Char(' ')) || !FDbEngine)
        return;
    std::unique_ptr<TAbstractRecordSet> cols =
        FDbEngine->CreateRecordSet(FDatabaseName, QStringLiteral("SHOW COLUMNS FROM ") + table, false);
    if (!cols)
        return;
    for (qint64 r = 0; r < cols->RowCount(); ++r) {
        if (!cols->MoveTo(r))
            break;
        const QString name = VariantToText(cols->GetFieldValue(0));
        for (int i = 0; i < FFieldCount; ++i)
            if (FieldInfoArray[size_t(i)].fName.compare(name, Qt::CaseInsensitive) == 0)
                FDefaultsList[size_t(i)] = cols->GetFieldValue(4);
    }
}

void TAbstractQuery::Activate()
{
    std::unique_ptr<TAbstractRecordSet> rs = OpenRecordSet(FSql);
    if (!rs)
        return;
    RSet = std::move(rs);
    FRowCount = RSet->RowCount();
    FFieldCount = RSet->FieldsCount();
    NoRecords = FRowCount <= 0;
    FRecordNo = -1;
    FEOF = false;
    FieldInfoArray.clear();
    for (int i = 0; i < FFieldCount; ++i)
        FieldInfoArray.push_back(FDbEngine->GetFieldData(RSet.get(), i));
    GetDefValuesList();
    for (int i = 0; i < FFieldCount; ++i)
        FieldInfoArray[size_t(i)].fDefault = FDefaultsList[size_t(i)];
    CurrentRow.assign(size_t(FFieldCount), QVariant());
    FActive = true;
    if (FIsReadOnly && !NoRecords && RSet->MoveTo(0))
        for (int i = 0; i < FFieldCount; ++i)
            CurrentRow[size_t(i)] = RSet->GetFieldValue(i);
    if (OnActivate)
        OnActivate(this);
}

void TAbstractQuery::DeActivate()
{
    NoRecords = true;
    FRowCount = -1;
    FRecordNo = -1;
    FEOF = false;
    FActive = false;
    if (RSet)
        RSet->SetOwner(nullptr);
    RSet.reset();
    FieldInfoArray.clear();
    CurrentRow.clear();
    FFieldCount = 0;
    if (OnDeActivate)
        OnDeActivate(this);
    NotifyDataSources(dsDeActivate, -1);
}

void TAbstractQuery::EngineDisconnected()
{
    if (FActive)
        DeActivate();
}

qint64 TAbstractQuery::GetRowCount() const
{
    return RSet ? RSet->RowCount() : -1;
}

TFieldInfo TAbstractQuery::FieldInfo(int Index) const
{
    return (Index >= 0 && Index < int(FieldInfoArray.size())) ? FieldInfoArray[size_t(Index)] : TFieldInfo();
}

QString TAbstractQuery::GetFieldName(int FieldIndex) const
{
    return (FieldIndex >= 0 && FieldIndex < int(FieldInfoArray.size())) ? FieldInfoArray[size_t(FieldIndex)].fName
                                                                          : QString();
}

QVariant TAbstractQuery::ValueByName(const QString &Name)
{
    for (int i = 0; i < int(FieldInfoArray.size()); ++i)
        if (FieldInfoArray[size_t(i)].fName.compare(Name, Qt::CaseInsensitive) == 0)
            return GetFieldValue(i);
    return QVariant();
}

QString TAbstractQuery::GetErrorMsg() const
{
    return FDbEngine ? FDbEngine->ErrorMsg() : QStringLiteral("Engine not available");
}

int TAbstractQuery::GetErrorNo() const
{
    return FDbEngine ? FDbEngine->ErrorNo() : 0;
}

QVariant TAbstractQuery::ApplyGetValue(int FieldIndex, QVariant Value)
{
    if (OnGetValue)
        OnGetValue(this, FieldIndex, Value);
    return Value;
}

QVariant TAbstractQuery::GetFieldValue(int FieldIndex)
{
    QVariant v;
    if (FieldIndex >= 0 && FieldIndex < int(CurrentRow.size())) {
        v = CurrentRow[size_t(FieldIndex)];
        if (FieldInfoArray[size_t(FieldIndex)].fType == ftDate && VariantToText(v).startsWith(QLatin1String("0000")))
            v = QString();
    }
    return ApplyGetValue(FieldIndex, v);
}

QVariant TAbstractQuery::RowFieldValue(qint64 Row, int FieldIndex)
{
    if (Row == FRecordNo)
        return GetFieldValue(FieldIndex);
    QVariant v;
    if (RSet && FieldIndex >= 0 && FieldIndex < FFieldCount && RSet->MoveTo(Row)) {
        v = RSet->GetFieldValue(FieldIndex);
        if (FieldInfoArray[size_t(FieldIndex)].fType == ftDate && VariantToText(v).startsWith(QLatin1String("00")))
            v = QString();
    }
    return ApplyGetValue(FieldIndex, v);
}

const char *TAbstractQuery::GetRawData(int FieldIndex)
{
    return RSet ? RSet->GetRawData(FieldIndex) : nullptr;
}

QString TAbstractQuery::FieldSqlInsert(int FieldIndex, const QVariant &Value)
{
    // SQL NULL is written NULL in every column kind: a quoted 'null' would store the text
    // "null" and a blob would store its four letters.
    if (!Value.isValid())
        return QStringLiteral("NULL");
    const QString fmt = FieldInfo(FieldIndex).fFormat;
    if (fmt == QLatin1String("*")) {
        const QByteArray bytes =
            Value.typeId() == QMetaType::QByteArray ? Value.toByteArray() : VariantToText(Value).toUtf8();
        return FDbEngine ? FDbEngine->EscapeBlob(bytes) : QString();
    }
    const QString text = VariantToText(Value);
    if (fmt == QLatin1String("'%S'"))
        return QLatin1Char('\'') + (FDbEngine ? FDbEngine->EscapeString(text) : text) + QLatin1Char('\'');
    return text;
}

QString TAbstractQuery::FieldSqlUpdate(int FieldIndex, const QVariant &Value, const QString &Sgn)
{
    return GetFieldName(FieldIndex) + Sgn + FieldSqlInsert(FieldIndex, Value);
}

void TAbstractQuery::AfterMove(qint64 RowNo)
{
    FRecordNo = RowNo;
    NotifyDataSources(dsMoved, RowNo);
    FEOF = RowNo == FRowCount - 1;
    if (RecordMoved)
        RecordMoved(this);
}

bool TAbstractQuery::ForceMoveTo(qint64 RowNo)
{
    if (NoRecords || !CheckActive())
        return false;
    bool cancel = false;
    if (OnMove)
        OnMove(this, cancel);
    if (cancel || !DoMoveTo(RowNo))
        return false;
    AfterMove(RowNo);
    return true;
}

bool TAbstractQuery::MoveTo(qint64 RowNo)
{
    if (NoRecords || RowNo == FRecordNo)
        return false;
    return ForceMoveTo(RowNo);
}

bool TAbstractQuery::DoMoveTo(qint64 RowNo)
{
    if (!RSet || RowNo < 0 || RowNo > FRowCount - 1 || !RSet->MoveTo(RowNo))
        return false;
    CurrentRow.assign(size_t(FFieldCount), QVariant());
    for (int i = 0; i < FFieldCount; ++i)
        CurrentRow[size_t(i)] = RSet->GetFieldValue(i);
    return true;
}

bool TAbstractQuery::First()
{
    return MoveTo(0);
}

bool TAbstractQuery::Previous()
{
    return MoveTo(FRecordNo - 1);
}

bool TAbstractQuery::Next()
{
    return MoveTo(FRecordNo + 1);
}

bool TAbstractQuery::Last()
{
    return MoveTo(FRowCount - 1);
}

bool TAbstractQuery::DoMove(TMoveType MoveType)
{
    switch (MoveType) {
    case 0: return First();
    case 1: return Previous();
    case 2: return Next();
    case 3: return Last();
    default: return false;
    }
}

bool TAbstractQuery::MoveBy(qint64 NumRows)
{
    return MoveTo(FRecordNo + NumRows);
}

qint64 TAbstractQuery::FindKey(qint64 Value)
{
    if (!RSet)
        return -1;
    qint64 lo = 0, hi = FRowCount - 1;
    while (lo <= hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        const qint64 key = VarToInt64(RowFieldValue(mid, FKeyField), 0);
        if (key == Value)
            return mid;
        if (key < Value)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

qint64 TAbstractQuery::Find(int FieldIndex, const QVariant &Value)
{
    if (!RSet || !FDbEngine)
        return -1;
    QVariant key = Value;
    if (FieldIndex != FKeyField)
        key = FDbEngine->GetValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                      .arg(GetFieldName(FKeyField), FTableName,
                                           FieldSqlUpdate(FieldIndex, Value, QStringLiteral("="))));
    if (!key.isValid())
        return -1;
    return FindKey(VarToInt64(key, 0));
}

bool TAbstractQuery::Search(const QString &SearchCondition)
{
    const QString sql = SearchCondition.trimmed().isEmpty() ? FSql : EmbedSearch(FSql, SearchCondition);
    std::unique_ptr<TAbstractRecordSet> rs = OpenRecordSet(sql);
    if (!rs || rs->RowCount() <= 0)
        return false;
    if (RSet)
        RSet->SetOwner(nullptr);
    RSet = std::move(rs);
    FRowCount = RSet->RowCount();
    FFieldCount = RSet->FieldsCount();
    NoRecords = false;
    if (DoMoveTo(0)) {
        FRecordNo = 0;
        FEOF = FRowCount == 1;
    }
    NotifyDataSources(dsRefresh, FRecordNo);
    return true;
}

bool TAbstractQuery::DoSort(const QString &SortFields)
{
    SetSort(SortFields);
    return Search(QString());
}

QString TAbstractQuery::EmbedSearchStr(const QString &FSql, const QString &SearchCondition)
{
    return EmbedSearch(FSql, SearchCondition);
}

void TAbstractQuery::AddDataSource(TAbstractDataSource *DataSource)
{
    if (DataSource && std::find(FDataSources.begin(), FDataSources.end(), DataSource) == FDataSources.end())
        FDataSources.push_back(DataSource);
}

void TAbstractQuery::RemoveDataSource(TAbstractDataSource *DataSource)
{
    if (FDestroying)
        return;
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), DataSource), FDataSources.end());
}

void TAbstractQuery::NotifyDataSources(TDataSetNotify Operation, qint64 Row)
{
    const std::vector<TAbstractDataSource *> sources = FDataSources;
    for (TAbstractDataSource *ds : sources)
        ds->DoNotifyControls(Operation, Row);
}

int TAbstractQuery::ExecInDb(const QString &Sql)
{
    if (!FDbEngine)
        return -1;
    if (FDatabaseName.isEmpty())
        return FDbEngine->ExecuteSimpleQuery(Sql);
    return FDbEngine->ExecuteSimpleQueryX(Sql, FDatabaseName);
}

// ---- TAbstractTable ----------------------------------------------------------------

TAbstractTable::TAbstractTable(QObject *AOwner) : TAbstractQuery(AOwner)
{
    FIsReadOnly = false;
}

void TAbstractTable::SetSort(const QString &Value)
{
    TAbstractQuery::SetSort(Value);
    FreeKeys();
}

bool TAbstractTable::IsFieldReadOnly(int Idx) const
{
    return Idx >= 0 && Idx < int(ReadOnly.size()) && ReadOnly[size_t(Idx)];
}

bool TAbstractTable::HasKeyColumn() const
{
    return FKeyField >= 0 && FKeyField < FFieldCount && FKeyField < int(CurrentRow.size());
}

bool TAbstractTable::IsFieldChanged(int Idx) const
{
    return Idx >= 0 && Idx < int(Changes.size()) && Changes[size_t(Idx)];
}

void TAbstractTable::SetFieldsFlags(const QString &Value)
{
    FFieldsFlags = Value;
    ReadOnly.clear();
    const QStringList items = Value.split(QLatin1Char(','));
    for (int i = 0; i < items.size(); ++i)
        SetReadOnlyFlag(i, items.at(i).trimmed() != QLatin1String("0"));
}

void TAbstractTable::SetReadOnlyFlag(int Idx, bool Value)
{
    if (Idx < 0)
        return;
    if (Idx >= int(ReadOnly.size()))
        ReadOnly.resize(size_t(Idx) + 1, false);
    ReadOnly[size_t(Idx)] = Value;
}

void TAbstractTable::ClearChanges()
{
    Changes.assign(size_t(std::max(0, FFieldCount)), false);
}

void TAbstractTable::SetFieldValue(int FieldIndex, const QVariant &Value)
{
    if (!FActive || FieldIndex < 0 || FieldIndex >= FFieldCount || IsFieldReadOnly(FieldIndex))
        return;
    QVariant v = Value;
    if (OnSetValue)
        OnSetValue(this, FieldIndex, v);
    UpdatedRow[size_t(FieldIndex)] = v;
    Changes[size_t(FieldIndex)] = VariantToText(v) != VariantToText(CurrentRow[size_t(FieldIndex)]);
}

QVariant TAbstractTable::GetFieldValue(int FieldIndex)
{
    QVariant v;
    if (FieldIndex >= 0 && FieldIndex < FFieldCount && FieldIndex < int(CurrentRow.size())) {
        if (NoRecords || IsFieldChanged(FieldIndex))
            v = UpdatedRow[size_t(FieldIndex)];
        else
            v = CurrentRow[size_t(FieldIndex)];
    }
    return ApplyGetValue(FieldIndex, v);
}

void TAbstractTable::Activate()
{
    UpdateSql();
    TAbstractQuery::Activate();
    if (!FActive)
        return;
    UpdatedRow.assign(size_t(FFieldCount), QVariant());
    ClearChanges();
    FTableState = tsNormal;
    switch (FActivateOption) {
    case taAppend: Append(); break;
    case taAppendIfNoRecords:
        if (FRowCount == 0)
            Append();
        break;
    case taMoveFirst: First(); break;
    case taMoveLast: Last(); break;
    case taDoNothing: break;
    }
}

void TAbstractTable::DeActivate()
{
    UpdatedRow.clear();
    Changes.clear();
    FTableState = tsNormal;
    FreeKeys();
    TAbstractQuery::DeActivate();
}

void TAbstractTable::RefreshRecord()
{
    ClearChanges();
    CurrentRow.assign(size_t(FFieldCount), QVariant());
    for (int i = 0; i < FFieldCount; ++i)
        CurrentRow[size_t(i)] = RSet->GetFieldValue(i);
    UpdatedRow = CurrentRow;
}

bool TAbstractTable::DoMoveTo(qint64 RowNo)
{
    if (!RSet || RowNo < 0 || RowNo > FRowCount - 1)
        return false;
    FTableState = tsNormal;
    if (!RSet->MoveTo(RowNo))
        return false;
    RefreshRecord();
    return true;
}

bool TAbstractTable::DataModified()
{
    NotifyDataSources(dsOnUpdate, FRecordNo);
    return std::find(Changes.begin(), Changes.end(), true) != Changes.end();
}

bool TAbstractTable::Undo()
{
    if (NoRecords)
        return false;
    for (int i = 0; i < FFieldCount; ++i)
        if (!IsFieldReadOnly(i))
            UpdatedRow[size_t(i)] = CurrentRow[size_t(i)];
    ClearChanges();
    NotifyDataSources(dsMoved, FRecordNo);
    return true;
}

bool TAbstractTable::Append()
{
    if (!FActive)
        return false;
    bool cancel = false;
    if (OnAppend)
        OnAppend(this, cancel);
    if (cancel)
        return false;
    FTableState = tsAddNew;
    HoldRow = FRecordNo;
    FRecordNo = FRowCount;
    ClearChanges();
    for (int i = 0; i < FFieldCount; ++i) {
        const QVariant def = i < int(FDefaultsList.size()) ? FDefaultsList[size_t(i)] : QVariant();
        CurrentRow[size_t(i)] = def;
        UpdatedRow[size_t(i)] = def;
    }
    NotifyDataSources(dsOnAppend, FRecordNo);
    if (RecordAppended)
        RecordAppended(this);
    return true;
}

void TAbstractTable::ReportError(bool Raise)
{
    bool cancel = true;
    if (OnError)
        OnError(this, GetErrorNo(), GetErrorMsg(), cancel);
    if (Raise && !cancel && FDbEngine)
        FDbEngine->Fail(QString());
}

bool TAbstractTable::DoAppend()
{
    FAppendCancelled = false;
    NotifyDataSources(dsOnUpdate, FRecordNo);
    bool cancel = false;
    if (OnUpdate)
        OnUpdate(this, cancel);
    if (cancel) {
        FAppendCancelled = true;
        return false;
    }
    QStringList names, values;
    for (int i = 0; i < FFieldCount; ++i) {
        if (IsFieldReadOnly(i) || !UpdatedRow[size_t(i)].isValid())
            continue;
        names << GetFieldName(i);
        values << FieldSqlInsert(i, UpdatedRow[size_t(i)]);
    }
    const QString sql = QStringLiteral("INSERT INTO ") + FTableName + QStringLiteral(" (") + names.join(QLatin1Char(','))
                        + QStringLiteral(") VALUES (") + values.join(QLatin1Char(',')) + QStringLiteral(")");
    if (ExecInDb(sql) <= 0)
        return false;
    const qint64 newKey = LastInsertedId();
    FTableState = tsNormal;
    RefreshData();
    if (FSaveNewOption == tsnAppend) {
        Append();
    } else {
        const qint64 row = !FSort.isEmpty() ? FindKey(newKey) : FRowCount - 1;
        ForceMoveTo(row >= 0 ? row : FRowCount - 1);
        if (RecordUpdated)
            RecordUpdated(this);
    }
    return true;
}

bool TAbstractTable::Update()
{
    if (!FActive)
        return false;
    if (FTableState == tsAddNew) {
        const bool ok = DoAppend();
        if (!ok && !FAppendCancelled)
            ReportError(false);
        return ok;
    }
    if (!HasKeyColumn() || !DataModified())
        return false;
    bool cancel = false;
    if (OnUpdate)
        OnUpdate(this, cancel);
    if (cancel)
        return false;
    QStringList sets;
    for (int i = 0; i < FFieldCount; ++i)
        if (!IsFieldReadOnly(i) && IsFieldChanged(i))
            sets << FieldSqlUpdate(i, UpdatedRow[size_t(i)], QStringLiteral("="));
    const QString keyCond = FieldSqlUpdate(FKeyField, CurrentRow[size_t(FKeyField)], QStringLiteral("="));
    const QString sql = QStringLiteral("UPDATE ") + FTableName + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE ") + keyCond + QStringLiteral(";");
    int affected = ExecInDb(sql);
    if (affected == 0 && FDbEngine) {
        // The server counts changed rows only: a row whose values were already equal is
        // saved too, as long as it is still there.
        const QVariant n = FDbEngine->GetValue(QStringLiteral("SELECT COUNT(*) FROM ") + FTableName
                                               + QStringLiteral(" WHERE ") + keyCond);
        if (VarToInt64(n, 0) > 0)
            affected = 1;
    }
    if (affected > 0) {
        ReloadData();
        if (RecordUpdated)
            RecordUpdated(this);
        return true;
    }
    ClearChanges();
    ReportError(true);
    return false;
}

bool TAbstractTable::Delete()
{
    if (!FActive || NoRecords || FRecordNo < 0 || !HasKeyColumn())
        return false;
    bool cancel = false;
    if (OnDelete)
        OnDelete(this, cancel);
    if (cancel)
        return false;
    const QString sql = QStringLiteral("DELETE FROM ") + FTableName + QStringLiteral(" WHERE ")
                        + FieldSqlUpdate(FKeyField, CurrentRow[size_t(FKeyField)], QStringLiteral("="));
    const qint64 deleted = FRecordNo;
    const bool ok = ExecInDb(sql) > 0;
    if (ok) {
        NotifyDataSources(dsDeleted, deleted);
        RefreshData();
        const qint64 target = (deleted > 0 && deleted - 1 < FRowCount) ? deleted - 1 : FRowCount - 1;
        if (!ForceMoveTo(target))
            FRecordNo = -1;
        if (RecordDeleted)
            RecordDeleted(this);
    }
    ClearChanges();
    return ok;
}

void TAbstractTable::RefreshData()
{
    std::unique_ptr<TAbstractRecordSet> rs = OpenRecordSet(FSql);
    if (!rs)
        return;
    if (RSet)
        RSet->SetOwner(nullptr);
    RSet = std::move(rs);
    FRowCount = RSet->RowCount();
    if (RSet->FieldsCount() != FFieldCount) {
        // The table's columns changed under the view: keep every per-column array in step.
        FFieldCount = RSet->FieldsCount();
        FieldInfoArray.clear();
        for (int i = 0; i < FFieldCount; ++i)
            FieldInfoArray.push_back(FDbEngine->GetFieldData(RSet.get(), i));
        FDefaultsList.resize(size_t(FFieldCount));
        CurrentRow.resize(size_t(FFieldCount));
        UpdatedRow.resize(size_t(FFieldCount));
    }
    NoRecords = FRowCount <= 0;
    ClearChanges();
    FreeKeys();
}

void TAbstractTable::ReloadData()
{
    RefreshData();
    if (RSet && FRecordNo >= 0 && FRecordNo < FRowCount && RSet->MoveTo(FRecordNo))
        RefreshRecord();
}

void TAbstractTable::Refresh()
{
    ReloadData();
    NotifyDataSources(dsRefresh, FRecordNo);
    if (RecordReloaded)
        RecordReloaded(this);
}

qint64 TAbstractTable::GetLastInsertedId()
{
    return LastInsertedId();
}

qint64 TAbstractTable::LastInsertedId()
{
    if (!FDbEngine)
        return 0;
    const qint64 id = FDbEngine->LastInsertId();
    if (id > 0)
        return id;
    QStringList conds;
    for (int i = 0; i < FFieldCount; ++i)
        if (i != FKeyField)
            conds << FieldSqlUpdate(i, UpdatedRow[size_t(i)], QStringLiteral("="));
    const QVariant v = FDbEngine->GetValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
                                               .arg(GetFieldName(FKeyField), FTableName, conds.join(QStringLiteral(" AND "))));
    return VarToInt64(v, 0);
}

qint64 TAbstractTable::FindKeyHelper(TAbstractRecordSet *RS, int KField, qint64 Value)
{
    if (!RS)
        return -1;
    qint64 lo = 0, hi = RS->RowCount() - 1;
    while (lo <= hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (!RS->MoveTo(mid))
            return -1;
        const qint64 key = VarToInt64(RS->GetFieldValue(KField), 0);
        if (key == Value)
            return mid;
        if (key < Value)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

qint64 TAbstractTable::FindKey(qint64 Value)
{
    if (!FSort.isEmpty())
        return Find(FKeyField, QVariant(Value));
    return FindKeyHelper(RSet.get(), FKeyField, Value);
}

qint64 TAbstractTable::FindKey64(qint64 Value)
{
    return FindKey(Value);
}

qint64 TAbstractTable::Find(int FieldIndex, const QVariant &Value)
{
    return FDbEngine ? FDbEngine->TableFind(this, FieldIndex, Value) : -1;
}

// ---- TAbstractDataSource -----------------------------------------------------------

TAbstractDataSource::TAbstractDataSource(QObject *AOwner) : QObject(AOwner) {}

TAbstractDataSource::~TAbstractDataSource()
{
    NotifyDestroy();
    if (FQuery)
        FQuery->RemoveDataSource(this);
}

void TAbstractDataSource::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = false;
    if (FQuery) {
        FEnabled = Value;
        DoNotifyControls(Value ? dsActivate : dsDeActivate, 0);
    }
}

void TAbstractDataSource::SetRecordSet(TAbstractQuery *Value)
{
    if (Value == FQuery)
        return;
    const bool wasEnabled = FEnabled;
    SetEnabled(false);
    if (FQuery)
        FQuery->RemoveDataSource(this);
    FQuery = Value;
    if (FQuery) {
        FQuery->AddDataSource(this);
        if (wasEnabled && FQuery->Active())
            SetEnabled(true);
    }
}

int TAbstractDataSource::Find(int Index, const QVariant &Value)
{
    return FQuery ? int(FQuery->Find(Index, Value)) : -1;
}
