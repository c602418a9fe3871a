/*
 * Opens SQL results through a database engine and walks them by row number, adds an editable table
 * on top, and relays changes to data sources. The setters rebuild one SELECT text; activation
 * opens a record set from it and fills the per-column arrays, and later moves change the current
 * row and then notify the data sources. The table holds the stored row, the edited row and a
 * changed flag per column, and builds its INSERT, UPDATE and DELETE statements from them. After a
 * save it tries to patch the single saved row into the open record set and otherwise reads the
 * result again. Opening needs a connected engine, and the row buffers are usable only while the
 * query is active.
 */
#include "foundation/db/AbstractQuery.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

#include "foundation/VarRec.h"
#include "foundation/db/ColumnSizes.h"

// ---- TAbstractQuery ----------------------------------------------------------------

TAbstractQuery::TAbstractQuery(QObject *AOwner) : QObject(AOwner) {}

// Tells the attached data sources that the query is going and unhooks them, then lets go of the
// record set.
TAbstractQuery::~TAbstractQuery()
{
    // Set first, so that a RemoveDataSource call arriving during the notifications returns at once
    // and leaves the list alone.
    FDestroying = true;
    const std::vector<TAbstractDataSource *> sources = FDataSources;
    for (TAbstractDataSource *ds : sources) {
        ds->DoNotifyControls(dsDestroied, 0);
        // With this pointer cleared, the data source's own destructor finds no query and does not
        // call back into a destroyed object.
        ds->FQuery = nullptr;
        ds->FEnabled = false;
    }
    FDataSources.clear();
    if (RSet)
        RSet->SetOwner(nullptr);
    RSet.reset();
}

// Joins the parts into one statement: table users, filter id>3 and sort name give SELECT * FROM
// users WHERE id>3 ORDER BY name. Filter and sort are pasted in as they are, so they must be SQL
// fragments without their keywords. A blank table name empties the statement.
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

// Only the statement text changes here; an open result keeps its rows until something opens a
// record set again, such as Search or a table's RefreshData.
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

// Unlike the setters of the single parts, this closes an active query, since its rows would no
// longer belong to the text. A text set here lasts until the next UpdateSql, which builds FSql
// anew from the parts.
void TAbstractQuery::SetSql(const QString &Value)
{
    if (Value == FSql)
        return;
    if (FActive)
        DeActivate();
    FSql = Value;
}

void TAbstractQuery::SetFieldValue(int, const QVariant &) {}

// The open record set was made by the old engine, so the query is closed before the pointer
// changes.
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

// Without a connected engine this does nothing in either direction, so a query left active after a
// lost connection is closed by CheckActive or EngineDisconnected instead.
void TAbstractQuery::SetActive(bool Value)
{
    if (!CheckEngine() || Value == FActive)
        return;
    if (Value)
        Activate();
    else
        DeActivate();
}

// Not a plain getter: an active query whose engine has lost its connection is closed here, with
// all the notifications of DeActivate, before the answer is given.
bool TAbstractQuery::CheckActive()
{
    if (FActive && !CheckEngine())
        DeActivate();
    return FActive;
}

// Gives null when there is no engine or the engine makes no record set; callers test for that
// before they drop the record set they already have.
std::unique_ptr<TAbstractRecordSet> TAbstractQuery::OpenRecordSet(const QString &QuerySql)
{
    if (!FDbEngine)
        return nullptr;
    std::unique_ptr<TAbstractRecordSet> rs = FDbEngine->CreateRecordSet(FDatabaseName, QuerySql, FForwardOnly);
    if (rs)
        rs->SetOwner(this);
    return rs;
}

// Fills FDefaultsList with the server's default for each result column, matched by name without
// regard to case. It needs FFieldCount and FieldInfoArray to be filled already.
void TAbstractQuery::GetDefValuesList()
{
    // Sized before the early returns, so that each column has an entry, an invalid value meaning
    // no default, even when the server is not asked.
    FDefaultsList.assign(size_t(FFieldCount), QVariant());
    const QString table = FTableName.trimmed();
    // A table text with a space inside, such as "a JOIN b" or "a x", is not a single name that
    // SHOW COLUMNS could take.
    if (table.isEmpty() || table.contains(QLatin1Char(' ')) || !FDbEngine)
        return;
    std::unique_ptr<TAbstractRecordSet> cols =
        FDbEngine->CreateRecordSet(FDatabaseName, QStringLiteral("SHOW COLUMNS FROM ") + table, false);
    if (!cols)
        return;
    for (qint64 r = 0; r < cols->RowCount(); ++r) {
        if (!cols->MoveTo(r))
            break;
        // SHOW COLUMNS gives the column name in field 0, its type in field 1 and its default in
        // field 4.
        const QString name = VariantToText(cols->GetFieldValue(0));
        QVariant def = cols->GetFieldValue(4);
        // The server shows the default of a text or blob column as an SQL literal ('' for
        // the empty text); a new row starts with the value itself.
        const QString type = VariantToText(cols->GetFieldValue(1));
        if (def.isValid() && (type.contains(QLatin1String("text"), Qt::CaseInsensitive)
                              || type.contains(QLatin1String("blob"), Qt::CaseInsensitive))) {
            const QString text = VariantToText(def);
            // The literal 'it''s' becomes it's: the outer quotes go and each doubled quote becomes
            // one. Asking for two characters keeps a lone quote from serving as both ends.
            if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
                def = text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        }
        for (int i = 0; i < FFieldCount; ++i)
            if (FieldInfoArray[size_t(i)].fName.compare(name, Qt::CaseInsensitive) == 0)
                FDefaultsList[size_t(i)] = def;
    }
}

// Opens FSql and builds the per-column state. If no record set comes back, nothing is changed, so
// callers look at FActive to learn whether it worked.
void TAbstractQuery::Activate()
{
    std::unique_ptr<TAbstractRecordSet> rs = OpenRecordSet(FSql);
    if (!rs)
        return;
    RSet = std::move(rs);
    FRowCount = RSet->RowCount();
    FFieldCount = RSet->FieldsCount();
    NoRecords = FRowCount <= 0;
    // Minus one stands before the first row, so First() is a real move to row 0; from 0, MoveTo
    // would refuse it as the row already current.
    FRecordNo = -1;
    FEOF = false;
    FieldInfoArray.clear();
    for (int i = 0; i < FFieldCount; ++i)
        FieldInfoArray.push_back(FDbEngine->GetFieldData(RSet.get(), i));
    // Runs after FieldInfoArray is filled, because defaults are matched by the column names in it.
    GetDefValuesList();
    for (int i = 0; i < FFieldCount; ++i)
        FieldInfoArray[size_t(i)].fDefault = FDefaultsList[size_t(i)];
    CurrentRow.assign(size_t(FFieldCount), QVariant());
    FActive = true;
    // The row buffers are made before OnActivate runs, so the handler can already read, move or
    // append.
    PrepareRowBuffers();
    if (OnActivate)
        OnActivate(this);
}

// Resets all row state first and informs listeners last, so a handler or control that asks about
// the query finds it closed.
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

// Asks the record set itself rather than the cached FRowCount, and gives -1 when none is open.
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

// When two columns share a name, as in a join, the first one answers. The value passes through
// GetFieldValue, so OnGetValue applies to it; an unknown name gives an invalid value.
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

void TAbstractQuery::ApplyGetValue(int FieldIndex, QVariant &Value)
{
    if (OnGetValue)
        OnGetValue(this, FieldIndex, Value);
}

namespace {
// Whether a cell's text starts with Prefix, read in place (no copy of the text).
bool cellStartsWith(const QVariant &cell, QLatin1String Prefix)
{
    if (cell.typeId() != QMetaType::QString)
        return VariantToText(cell).startsWith(Prefix);
    // Compared here: every date cell of a walk passes this way.
    const QString &text = *static_cast<const QString *>(cell.constData());
    // Keeps the loop below from reading past the end of a text shorter than the prefix.
    if (text.size() < Prefix.size())
        return false;
    for (qsizetype i = 0; i < Prefix.size(); ++i)
        if (text.at(i) != Prefix.at(i))
            return false;
    return true;
}
} // namespace

// A read-only query keeps no copy of its current row: each cell is decoded from the record
// set when asked, so a walk that reads every cell once pays one decode per cell and no copy.
// Before the first move the first row answers.
QVariant TAbstractQuery::CurrentCell(int FieldIndex)
{
    if (!RSet || NoRecords || FieldIndex < 0 || FieldIndex >= FFieldCount)
        return QVariant();
    const qint64 row = FRecordNo < 0 ? 0 : FRecordNo;
    // RowFieldValue and the key searches leave the record set on other rows without touching
    // FRecordNo, so it is brought back to the current row before reading.
    if (RSet->RecordNo() != row && !RSet->MoveTo(row))
        return QVariant();
    // Only date cells can be changed here; any other is handed on as the set made it.
    if (FieldInfoArray[size_t(FieldIndex)].fType != ftDate)
        return RSet->GetFieldValue(FieldIndex);
    QVariant v = RSet->GetFieldValue(FieldIndex);
    // A zero date such as "0000-00-00" is shown as empty text. It stays a valid value, so it is
    // not taken for SQL NULL.
    if (cellStartsWith(v, QLatin1String("0000")))
        v = QVariant(QString());
    return v;
}

QVariant TAbstractQuery::GetFieldValue(int FieldIndex)
{
    if (!OnGetValue)
        return CurrentCell(FieldIndex);
    QVariant v = CurrentCell(FieldIndex);
    ApplyGetValue(FieldIndex, v);
    return v;
}

// Reads a cell of any row without changing the current one: FRecordNo stays and nobody is
// notified. The record set itself is left standing on Row. A row or column out of range gives an
// invalid value, which OnGetValue still gets to see.
QVariant TAbstractQuery::RowFieldValue(qint64 Row, int FieldIndex)
{
    if (Row == FRecordNo)
        return GetFieldValue(FieldIndex);
    QVariant v;
    if (RSet && FieldIndex >= 0 && FieldIndex < FFieldCount && RSet->MoveTo(Row)) {
        v = RSet->GetFieldValue(FieldIndex);
        if (FieldInfoArray[size_t(FieldIndex)].fType == ftDate && cellStartsWith(v, QLatin1String("00")))
            v = QString();
    }
    ApplyGetValue(FieldIndex, v);
    return v;
}

// Reads from the row the record set stands on at that moment; unlike CurrentCell, it does not
// bring the set back to FRecordNo first.
const char *TAbstractQuery::GetRawData(int FieldIndex)
{
    return RSet ? RSet->GetRawData(FieldIndex) : nullptr;
}

// Turns a value into the SQL text for its column, chosen by the column's format: "*" is written as
// a blob, '%S' as quoted and escaped text, and the rest as a bare number. Throws ESqlValueError
// when a number is required and the value is not one, so callers that build statements catch it.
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
    if (fmt == QLatin1String("'%S'")) {
        const QString text = VariantToText(Value);
        return QLatin1Char('\'') + (FDbEngine ? FDbEngine->EscapeString(text) : EscapeSqlText(text)) + QLatin1Char('\'');
    }
    // Integer and decimal columns: the text is written bare, so it must be a number.
    QString number;
    if (!SqlNumberText(Value, number))
        throw ESqlValueError(QStringLiteral("\"%1\" is not a number (column %2)")
                                 .arg(VariantToText(Value).left(60), GetFieldName(FieldIndex)));
    return number;
}

// Serves both SET items and WHERE conditions: column id, value 7 and sign "=" give id=7.
QString TAbstractQuery::FieldSqlUpdate(int FieldIndex, const QVariant &Value, const QString &Sgn)
{
    return GetFieldName(FieldIndex) + Sgn + FieldSqlInsert(FieldIndex, Value);
}

// FRecordNo is set before the data sources are told, so they read the new row. FEOF means standing
// on the last row, not past it: with 5 rows it turns true at row 4, just before RecordMoved runs.
void TAbstractQuery::AfterMove(qint64 RowNo)
{
    FRecordNo = RowNo;
    NotifyDataSources(dsMoved, RowNo);
    FEOF = RowNo == FRowCount - 1;
    if (RecordMoved)
        RecordMoved(this);
}

// Performs a move even to the row that is already current, which reloads it. OnMove can cancel
// before anything changes; the current row number changes only after DoMoveTo succeeds.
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

// Also returns false when RowNo is already the current row, so false does not by itself mean that
// the move failed.
bool TAbstractQuery::MoveTo(qint64 RowNo)
{
    if (NoRecords || RowNo == FRecordNo)
        return false;
    return ForceMoveTo(RowNo);
}

// Only positions the record set; FRecordNo, FEOF and the notifications are left to AfterMove.
bool TAbstractQuery::DoMoveTo(qint64 RowNo)
{
    return RSet && RowNo >= 0 && RowNo <= FRowCount - 1 && RSet->MoveTo(RowNo);
}

bool TAbstractQuery::First()
{
    return MoveTo(0);
}

// On row 0 this asks for row -1, which DoMoveTo refuses, so the current row stays.
bool TAbstractQuery::Previous()
{
    return MoveTo(FRecordNo - 1);
}

// Right after opening, FRecordNo is -1 and the first call lands on row 0, so a loop on Next()
// visits the rows from the start. On the last row it returns false and stays there.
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

// The target is not clamped: from row 3 of 5, a step of 5 asks for row 8, fails and leaves row 3
// current.
bool TAbstractQuery::MoveBy(qint64 NumRows)
{
    return MoveTo(FRecordNo + NumRows);
}

// Binary search, so the rows must be in ascending order of the key column. With keys 2, 5, 9, 14
// and Value 9, mid is 1 (key 5, too small), then 2, which is returned. Cells are read through
// RowFieldValue, so an OnGetValue handler that alters the key column alters the search too.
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
    // For another column the server is asked for the key of a matching row, and that key is then
    // looked up among the open rows. The server query ignores FFilter, so a match outside the view
    // ends as -1 in FindKey.
    if (FieldIndex != FKeyField) {
        QString cond;
        try {
            cond = FieldSqlUpdate(FieldIndex, Value, QStringLiteral("="));
        } catch (const ESqlValueError &) {
            return -1; // text that is not a number matches no number
        }
        key = FDbEngine->GetValue(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(GetFieldName(FKeyField), FTableName, cond));
    }
    if (!key.isValid())
        return -1;
    return FindKey(VarToInt64(key, 0));
}

// Opens the narrowed result before giving up the present one, so a search that fails or finds
// nothing leaves the rows on show as they were. FSql is not changed, and a blank condition
// therefore brings back the full result.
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
    // Goes straight to DoMoveTo: MoveTo would refuse row 0 if it was current before, and OnMove
    // could cancel, leaving a position that belongs to the old rows.
    if (DoMoveTo(0)) {
        FRecordNo = 0;
        FEOF = FRowCount == 1;
    }
    NotifyDataSources(dsRefresh, FRecordNo);
    return true;
}

// A blank search reopens the statement with its new ORDER BY. False comes back when the result has
// no rows, and the old record set then stays.
bool TAbstractQuery::DoSort(const QString &SortFields)
{
    SetSort(SortFields);
    return Search(QString());
}

QString TAbstractQuery::EmbedSearchStr(const QString &FSql, const QString &SearchCondition)
{
    return EmbedSearch(FSql, SearchCondition);
}

// A source already in the list is not added again, so it gets each notification once.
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
    // Works on a copy, because a notified source may attach or detach itself, which would upset a
    // loop over the list itself.
    const std::vector<TAbstractDataSource *> sources = FDataSources;
    for (TAbstractDataSource *ds : sources)
        ds->DoNotifyControls(Operation, Row);
}

// Returns what the engine reports for the statement, or -1 without an engine; callers take only a
// result above zero as done.
int TAbstractQuery::ExecInDb(const QString &Sql)
{
    if (!FDbEngine)
        return -1;
    if (FDatabaseName.isEmpty())
        return FDbEngine->ExecuteSimpleQuery(Sql);
    return FDbEngine->ExecuteSimpleQueryX(Sql, FDatabaseName);
}

std::unique_ptr<TAbstractRecordSet> TAbstractQuery::OpenInDb(const QString &Sql)
{
    if (!FDbEngine)
        return nullptr;
    // Selecting another database afterwards would clear the error of a failed statement.
    if (!FDatabaseName.isEmpty())
        FDbEngine->OpenDatabase(FDatabaseName);
    return FDbEngine->CreateRecordSet(QString(), Sql, false);
}

// ---- TAbstractTable ----------------------------------------------------------------

TAbstractTable::TAbstractTable(QObject *AOwner) : TAbstractQuery(AOwner)
{
    FIsReadOnly = false;
}

// The parsed sort keys describe the old ORDER BY, so they are dropped and SortKeys parses the new
// text when next asked.
void TAbstractTable::SetSort(const QString &Value)
{
    TAbstractQuery::SetSort(Value);
    FSortKeysBuilt = false;
    FreeKeys();
}

// A column beyond the end of the flag list counts as writable.
bool TAbstractTable::IsFieldReadOnly(int Idx) const
{
    return Idx >= 0 && Idx < int(ReadOnly.size()) && ReadOnly[size_t(Idx)];
}

// The check against CurrentRow matters because callers go on to read CurrentRow at FKeyField, and
// that buffer is empty while the table is closed.
bool TAbstractTable::HasKeyColumn() const
{
    return FKeyField >= 0 && FKeyField < FFieldCount && FKeyField < int(CurrentRow.size());
}

bool TAbstractTable::IsFieldChanged(int Idx) const
{
    return Idx >= 0 && Idx < int(Changes.size()) && Changes[size_t(Idx)];
}

// One flag per column in column order: "0,1,0" makes the second column read-only. Any item other
// than "0", an empty one included, means read-only.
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

// Besides clearing the flags it sizes them to the present column count, which RefreshData relies
// on after that count changes.
void TAbstractTable::ClearChanges()
{
    Changes.assign(size_t(std::max(0, FFieldCount)), false);
}

// Stores the edit in UpdatedRow and leaves CurrentRow as the stored value, against which the
// change is judged. Typing the stored value back therefore clears the flag. Calls for a closed
// table, a bad index or a read-only column are ignored.
void TAbstractTable::SetFieldValue(int FieldIndex, const QVariant &Value)
{
    if (!FActive || FieldIndex < 0 || FieldIndex >= FFieldCount || IsFieldReadOnly(FieldIndex))
        return;
    QVariant v = Value;
    if (OnSetValue)
        OnSetValue(this, FieldIndex, v);
    UpdatedRow[size_t(FieldIndex)] = v;
    const QString typed = VariantToText(v);
    const QString stored = VariantToText(CurrentRow[size_t(FieldIndex)]);
    bool changed = typed != stored;
    // A number column holds the same value however many decimals its text shows: an edit
    // showing "5000.00" of a stored "5000.0000" changes nothing.
    if (changed) {
        const TMyFieldType t = FieldInfo(FieldIndex).fType;
        if (t == ftNumeric || t == ftInteger || t == ftInt64) {
            bool okTyped = false, okStored = false;
            const double a = typed.trimmed().toDouble(&okTyped);
            const double b = stored.trimmed().toDouble(&okStored);
            // Both texts must parse for the numbers to count as equal; if either is not a number,
            // the difference in text stands.
            changed = !(okTyped && okStored && a == b);
        }
    }
    Changes[size_t(FieldIndex)] = changed;
}

// Shows the pending edit where there is one and the stored value elsewhere. With no records the
// only row is one being added, so its values come from UpdatedRow.
QVariant TAbstractTable::GetFieldValue(int FieldIndex)
{
    QVariant v;
    if (FieldIndex >= 0 && FieldIndex < FFieldCount && FieldIndex < int(CurrentRow.size())) {
        if (NoRecords || IsFieldChanged(FieldIndex))
            v = UpdatedRow[size_t(FieldIndex)];
        else
            v = CurrentRow[size_t(FieldIndex)];
    }
    ApplyGetValue(FieldIndex, v);
    return v;
}

// Rebuilds the statement from its parts, opens it, and then applies the starting action.
void TAbstractTable::Activate()
{
    FSortKeysBuilt = false;
    UpdateSql();
    TAbstractQuery::Activate();
    // The open may have failed, and Append or a move needs the row buffers that only an active
    // table has.
    if (!FActive)
        return;
    // Has the column sizes at hand before CheckTextFits asks for them during a save.
    ColumnSizes::Prefetch(FDbEngine, FTableName);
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

// Called from TAbstractQuery::Activate once the column count is known; the edited row and the
// flags must have one entry per column before any edit.
void TAbstractTable::PrepareRowBuffers()
{
    UpdatedRow.assign(size_t(FFieldCount), QVariant());
    ClearChanges();
    FTableState = tsNormal;
}

void TAbstractTable::DeActivate()
{
    // Runs while the row and its edits still exist, which is the last chance for a handler to read
    // or save them.
    if (OnBeforeDeActivate && Active())
        OnBeforeDeActivate(this);
    UpdatedRow.clear();
    Changes.clear();
    FTableState = tsNormal;
    FreeKeys();
    TAbstractQuery::DeActivate();
}

// Copies the row under the record set's cursor into both buffers, which drops pending edits. The
// caller must have placed the cursor on the wanted row first.
void TAbstractTable::RefreshRecord()
{
    ClearChanges();
    CurrentRow.resize(size_t(FFieldCount));
    for (int i = 0; i < FFieldCount; ++i)
        CurrentRow[size_t(i)] = RSet->GetFieldValue(i);
    UpdatedRow = CurrentRow;
}

// Moving away ends add mode and replaces both buffers; edits not yet saved are lost, as nothing
// here saves them.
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

// The data sources are told first, so values that controls hand over through SetFieldValue in
// answer are counted in the result.
bool TAbstractTable::DataModified()
{
    NotifyDataSources(dsOnUpdate, FRecordNo);
    return std::find(Changes.begin(), Changes.end(), true) != Changes.end();
}

// Puts the stored values back; on a new row these are the defaults it started with. Read-only
// columns are skipped because SetFieldValue never edits them. The dsMoved notice for the same row
// has the controls informed as after a move.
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

// Starts a new row in memory only; nothing is sent to the server until Update.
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
    // The new row is numbered one past the last: with rows 0 to 4 it becomes row 5.
    FRecordNo = FRowCount;
    ClearChanges();
    for (int i = 0; i < FFieldCount; ++i) {
        const QVariant def = i < int(FDefaultsList.size()) ? FDefaultsList[size_t(i)] : QVariant();
        // Defaults go into both buffers, so a fresh row counts as unchanged until the user edits
        // it.
        CurrentRow[size_t(i)] = def;
        UpdatedRow[size_t(i)] = def;
    }
    NotifyDataSources(dsOnAppend, FRecordNo);
    if (RecordAppended)
        RecordAppended(this);
    return true;
}

// Sets a value as if it were a default: read-only flags and OnSetValue are passed over and the
// column is not marked changed. DoAppend still writes it when the column is writable, since an
// insert goes by valid values and not by the flags.
void TAbstractTable::SetNewRowValue(int FieldIndex, const QVariant &Value)
{
    if (FTableState != tsAddNew || FieldIndex < 0 || FieldIndex >= FFieldCount)
        return;
    CurrentRow[size_t(FieldIndex)] = Value;
    UpdatedRow[size_t(FieldIndex)] = Value;
    Changes[size_t(FieldIndex)] = false;
}

// Makes the present contents the starting point of the new row, including what controls hand over
// in answer to the notice. Undo then returns to these values, and DataModified sees no change
// until a further edit.
void TAbstractTable::KeepNewRowAsStarted()
{
    if (FTableState != tsAddNew)
        return;
    NotifyDataSources(dsOnUpdate, FRecordNo);
    CurrentRow = UpdatedRow;
    ClearChanges();
}

void TAbstractTable::ReportError(bool Raise)
{
    // Starts as true, so Fail is reached only when an OnError handler sets it to false; with no
    // handler the error is not raised.
    bool cancel = true;
    if (!FValueError.isEmpty()) {
        // A refused value: nothing reached the server, so its last error does not apply.
        const QString msg = FValueError;
        FValueError.clear();
        if (OnError)
            OnError(this, 0, msg, cancel);
        if (Raise && !cancel && FDbEngine)
            FDbEngine->Fail(msg);
        return;
    }
    if (OnError)
        OnError(this, GetErrorNo(), GetErrorMsg(), cancel);
    if (Raise && !cancel && FDbEngine)
        FDbEngine->Fail(QString());
}

// Checks the length of text columns before a statement is sent and throws ESqlValueError with the
// allowed number of characters. NULL and columns of other formats pass without a look at the
// limits.
void TAbstractTable::CheckTextFits(int FieldIndex, const QVariant &Value)
{
    if (!Value.isValid() || FieldInfo(FieldIndex).fFormat != QLatin1String("'%S'"))
        return;
    const QString text = VariantToText(Value);
    const TColumnLimit limit = ColumnSizes::Limit(FDbEngine, FTableName, GetFieldName(FieldIndex));
    if (!TextFits(text, limit))
        throw ESqlValueError(QStringLiteral("The field %1 takes at most %2 characters")
                                 .arg(GetFieldName(FieldIndex), QString::number(FittingChars(text, limit))));
}

// Checking the values may read from the server; a connection lost there and made again
// closes every table, this one too, and empties the row being saved. Writing what is left
// of it would store a record the user never typed, so the save stops and says so.
bool TAbstractTable::ClosedWhileSaving()
{
    if (FActive)
        return false;
    // Stored as a value error so that ReportError shows this text and not the last error of the
    // engine.
    FValueError = QStringLiteral("The connection to the server was made again while the record was being saved; "
                                 "nothing was saved");
    return true;
}

// Writes the new row, finds its key, and puts the row as stored into the open result, with a full
// read as the fallback. Returning false before the insert succeeds leaves add mode and the typed
// values as they are, so the user can try again.
bool TAbstractTable::DoAppend()
{
    // Lets Update tell a cancel by the OnUpdate handler, which is not reported, from a real
    // failure, which is.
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
    try {
        for (int i = 0; i < FFieldCount; ++i) {
            // A column without a value is left out of the statement, so the server fills it by its
            // own rules, such as the next counter value for the key.
            if (IsFieldReadOnly(i) || !UpdatedRow[size_t(i)].isValid())
                continue;
            names << GetFieldName(i);
            CheckTextFits(i, UpdatedRow[size_t(i)]);
            values << FieldSqlInsert(i, UpdatedRow[size_t(i)]);
        }
    } catch (const ESqlValueError &e) {
        FValueError = e.text();
        return false;
    }
    if (ClosedWhileSaving())
        return false;
    QString sql = QStringLiteral("INSERT INTO ") + FTableName + QStringLiteral(" (") + names.join(QLatin1Char(','))
                  + QStringLiteral(") VALUES (") + values.join(QLatin1Char(',')) + QStringLiteral(")");
    // The row as the server keeps it comes back with the insert itself where the view
    // shows it whole (no filter that might leave it out, plain columns); else it is read
    // after the insert by its key.
    std::unique_ptr<TAbstractRecordSet> saved;
    QVariant key;
    if (CanReturnSavedRow()) {
        saved = OpenInDb(sql + QStringLiteral(" RETURNING ") + SavedRowFields());
        if (!saved)
            return false;
        // The row is written; one that does not come back as the view reads it is read
        // again by its key.
        if (saved->RowCount() == 1 && saved->FieldsCount() == FFieldCount && saved->MoveTo(0))
            key = saved->GetFieldValue(FKeyField);
        else
            saved.reset();
    } else if (ExecInDb(sql) <= 0) {
        return false;
    }
    if (!key.isValid()) {
        // The key of the new row: the server's counter, else the key written, else the row
        // looked up by its values.
        const qint64 counter = FDbEngine ? FDbEngine->LastInsertId() : 0;
        if (counter > 0)
            key = QVariant(counter);
        else if (HasKeyColumn() && !IsFieldReadOnly(FKeyField) && UpdatedRow[size_t(FKeyField)].isValid())
            key = UpdatedRow[size_t(FKeyField)];
        else
            key = QVariant(LastInsertedId());
    }
    // Add mode ends only here, once the row is known to be written.
    FTableState = tsNormal;
    qint64 row = PutSavedRow(key, -1, std::move(saved));
    // The row could not be placed, so everything is read again. A sorted view is searched for the
    // key; in an unsorted one the new row is taken to be the last.
    if (row < 0) {
        RefreshData();
        row = !FSort.isEmpty() ? FindKey(VarToInt64(key, 0)) : FRowCount - 1;
    }
    ClearChanges();
    if (FSaveNewOption == tsnAppend) {
        // Starts the next new row at once; in this mode the saved row is not moved to and
        // RecordUpdated is not called.
        Append();
    } else {
        ForceMoveTo(row >= 0 ? row : FRowCount - 1);
        if (RecordUpdated)
            RecordUpdated(this);
    }
    return true;
}

// Saves the current row, by DoAppend when it is new and otherwise by an UPDATE of the changed
// columns only. False also comes back when there is nothing to save or a handler cancelled, so it
// is not always an error.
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
    QString keyCond;
    try {
        for (int i = 0; i < FFieldCount; ++i)
            if (!IsFieldReadOnly(i) && IsFieldChanged(i)) {
                CheckTextFits(i, UpdatedRow[size_t(i)]);
                sets << FieldSqlUpdate(i, UpdatedRow[size_t(i)], QStringLiteral("="));
            }
        // Uses the stored key and not the edited one, because the server still holds the row under
        // its old key.
        keyCond = FieldSqlUpdate(FKeyField, CurrentRow[size_t(FKeyField)], QStringLiteral("="));
    } catch (const ESqlValueError &e) {
        // Refused before anything was sent; the edits stay for the user to correct.
        FValueError = e.text();
        ReportError(true);
        return false;
    }
    if (ClosedWhileSaving()) {
        ReportError(true);
        return false;
    }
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
        // The row as the server keeps it now, read alone; the rest of the view stays.
        const QVariant key = IsFieldChanged(FKeyField) ? UpdatedRow[size_t(FKeyField)] : CurrentRow[size_t(FKeyField)];
        const qint64 row = FRecordNo >= 0 && FRecordNo < FRowCount ? PutSavedRow(key, FRecordNo) : -1;
        if (row < 0) {
            ReloadData();
        } else {
            ClearChanges();
            // PutSavedRow may have moved the row, so the buffers are filled from its new place.
            if (RSet->MoveTo(row))
                RefreshRecord();
            if (row != FRecordNo) {
                // The saved record moved to its sorted place and stays the current one.
                FRecordNo = row;
                FEOF = row == FRowCount - 1;
                NotifyDataSources(dsMoved, row);
            }
        }
        if (RecordUpdated)
            RecordUpdated(this);
        return true;
    }
    // The edits stay: a save that failed (a lost connection, a refused value) can be
    // corrected or tried again.
    ReportError(true);
    return false;
}

// Deletes by the stored key, reads the result again and moves to a neighbouring row.
bool TAbstractTable::Delete()
{
    if (!FActive || NoRecords || FRecordNo < 0 || !HasKeyColumn())
        return false;
    bool cancel = false;
    if (OnDelete)
        OnDelete(this, cancel);
    if (cancel)
        return false;
    QString sql;
    try {
        sql = QStringLiteral("DELETE FROM ") + FTableName + QStringLiteral(" WHERE ")
              + FieldSqlUpdate(FKeyField, CurrentRow[size_t(FKeyField)], QStringLiteral("="));
    } catch (const ESqlValueError &) {
        return false;
    }
    const qint64 deleted = FRecordNo;
    const bool ok = ExecInDb(sql) > 0;
    if (ok) {
        // Sent before the reload, while the row number still means the deleted row.
        NotifyDataSources(dsDeleted, deleted);
        RefreshData();
        // The row before the deleted one becomes current: deleting row 3 of 5 goes to row 2.
        // Deleting row 0 goes to the last row. With no rows left the target is -1, the move fails
        // and FRecordNo is set to -1.
        const qint64 target = (deleted > 0 && deleted - 1 < FRowCount) ? deleted - 1 : FRowCount - 1;
        if (!ForceMoveTo(target))
            FRecordNo = -1;
        if (RecordDeleted)
            RecordDeleted(this);
    }
    ClearChanges();
    return ok;
}

// Replaces the rows but leaves FRecordNo and, unless the column count changes, the row buffers
// alone, so each caller must reposition afterwards. If the open fails, the old rows stay.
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
    FSortKeysBuilt = false;
    ClearChanges();
    FreeKeys();
}

// Keeps the row number, not the key: if rows were added or removed elsewhere, another record may
// now be current.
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

namespace {

// -1, 0 or 1 for two decimal texts ("-12.50", "3", "007"); ok false when either is none.
int compareDecimal(QStringView a, QStringView b, bool &ok)
{
    // Holds the sign and the digits as views into the caller's texts. Comparing digits instead of
    // doubles keeps long decimals exact.
    struct Dec
    {
        bool neg = false;
        QStringView whole, frac;
    };
    auto parse = [](QStringView t, Dec &d) {
        t = t.trimmed();
        if (!t.isEmpty() && (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+'))) {
            d.neg = t.front() == QLatin1Char('-');
            t = t.mid(1);
        }
        const qsizetype dot = t.indexOf(QLatin1Char('.'));
        d.whole = dot < 0 ? t : t.left(dot);
        d.frac = dot < 0 ? QStringView() : t.mid(dot + 1);
        // Texts such as "", "-" or "." hold no digits and are refused, while "5." and ".5" are
        // accepted.
        if (d.whole.isEmpty() && d.frac.isEmpty())
            return false;
        for (QChar c : d.whole)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        for (QChar c : d.frac)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        // Without leading zeros, a longer whole part is a larger number: "007" becomes "7" and
        // ranks below "12".
        while (!d.whole.isEmpty() && d.whole.front() == QLatin1Char('0'))
            d.whole = d.whole.mid(1);
        // Trailing zeros go so that "12.50" and "12.5" compare as equal.
        while (!d.frac.isEmpty() && d.frac.back() == QLatin1Char('0'))
            d.frac.chop(1);
        if (d.whole.isEmpty() && d.frac.isEmpty())
            d.neg = false; // -0 is 0
        return true;
    };
    Dec x, y;
    ok = parse(a, x) && parse(b, y);
    if (!ok)
        return 0;
    if (x.neg != y.neg)
        return x.neg ? -1 : 1;
    int c = 0;
    // For "-12.50" and "-3" the whole parts have 2 and 1 digits, so c is 1; both are negative, so
    // the last line turns it into -1. Whole parts of equal length order as text, and so do
    // fractions, whose digits line up from the point: "5" is above "45".
    if (x.whole.size() != y.whole.size())
        c = x.whole.size() < y.whole.size() ? -1 : 1;
    else if (int w = x.whole.compare(y.whole); w != 0)
        c = w < 0 ? -1 : 1;
    else if (int f = x.frac.compare(y.frac); f != 0)
        c = f < 0 ? -1 : 1;
    return x.neg ? -c : c;
}

// Trailing blanks do not count in the comparison, so "a" and "a  " rank as equal. The result is a
// view into s, which must outlive it.
QStringView withoutTrailingBlanks(const QString &s)
{
    QStringView v(s);
    while (!v.isEmpty() && v.back() == QLatin1Char(' '))
        v.chop(1);
    return v;
}

// Text ordered as the server's case-insensitive Unicode collations order it, made once.
const QCollator &caselessCollator()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::English, QLocale::UnitedStates));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// The server's order of two cells of one column; SQL NULL comes first.
int compareCells(TAbstractTable::TSortKind Kind, const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid() ? 0 : (a.isValid() ? 1 : -1);
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray) {
        const int c = a.toByteArray().compare(b.toByteArray());
        return c < 0 ? -1 : c > 0;
    }
    const QString x = a.toString(), y = b.toString();
    int c = 0;
    switch (Kind) {
    case TAbstractTable::skNumber: {
        bool ok = false;
        c = compareDecimal(x, y, ok);
        if (!ok) {
            // Reached for number texts with more than digits, sign and point, such as "1e5", which
            // is compared as 100000.
            const double dx = x.toDouble(), dy = y.toDouble();
            c = dx < dy ? -1 : dx > dy;
        }
        return c;
    }
    case TAbstractTable::skCaseless:
        c = caselessCollator().compare(withoutTrailingBlanks(x), withoutTrailingBlanks(y));
        break;
    case TAbstractTable::skBytes:
        c = withoutTrailingBlanks(x).compare(withoutTrailingBlanks(y));
        break;
    }
    return c < 0 ? -1 : c > 0;
}

// The items of an ORDER BY list, split at the commas outside brackets and quotes.
QStringList sortItems(const QString &Sort)
{
    // "name DESC, IF(a,b,c)" gives two items, as the inner commas lie at depth 1. An empty text
    // gives one empty item, which SortKeys refuses.
    QStringList items;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Sort.size(); ++i) {
        const QChar c = Sort.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            items << Sort.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    items << Sort.mid(start).trimmed();
    return items;
}

} // namespace

// Parses FSort into column, direction and kind of comparison. False means that the server's order
// cannot be repeated here, and the caller must read the rows again. The outcome, failure included,
// is kept until FSortKeysBuilt is reset.
bool TAbstractTable::SortKeys(const std::vector<TSortKey> *&Keys)
{
    Keys = &FSortKeys;
    if (FSortKeysBuilt)
        return FSortKeysOk;
    FSortKeysBuilt = true;
    // Set before parsing, so that each early return below is remembered as a failure.
    FSortKeysOk = false;
    FSortKeys.clear();
    if (!RSet)
        return false;
    for (const QString &item : sortItems(FSort)) {
        QStringList words = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        TSortKey key;
        if (!words.isEmpty() && (words.last().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
                                 || words.last().compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)) {
            key.Desc = words.last().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
            words.removeLast();
        }
        // After the direction is taken off, a single plain name or position must remain;
        // expressions are left to the server.
        if (words.size() != 1 || words.first().contains(QLatin1Char('(')))
            return false;
        QString name = words.first();
        // Removing the backquotes and keeping the part after the last point turns `t`.`name` into
        // name.
        name.remove(QLatin1Char('`'));
        name = name.section(QLatin1Char('.'), -1);
        bool isNumber = false;
        const int position = name.toInt(&isNumber);
        key.Field = -1;
        if (isNumber) {
            // ORDER BY 2 means the second column, which is index 1 here.
            key.Field = position - 1;
        } else {
            for (int i = 0; i < FFieldCount; ++i)
                if (FieldInfoArray[size_t(i)].fName.compare(name, Qt::CaseInsensitive) == 0) {
                    key.Field = i;
                    break;
                }
        }
        if (key.Field < 0 || key.Field >= FFieldCount)
            return false;
        switch (FieldInfoArray[size_t(key.Field)].fType) {
        case ftInteger:
        case ftInt64:
        case ftNumeric:
            // Bit fields are integers that come as bytes.
            if (RSet->TextOrder(key.Field) == TAbstractRecordSet::toUnknown)
                return false;
            key.Kind = skNumber;
            break;
        case ftDate:
        case ftDateTime:
        case ftBinary:
            key.Kind = skBytes;
            break;
        case ftTime: // may be negative or beyond 99 hours: not ordered as text
            return false;
        case ftString:
            switch (RSet->TextOrder(key.Field)) {
            case TAbstractRecordSet::toBytes: key.Kind = skBytes; break;
            case TAbstractRecordSet::toCaseless: key.Kind = skCaseless; break;
            case TAbstractRecordSet::toUnknown: return false;
            }
            break;
        }
        FSortKeys.push_back(key);
    }
    FSortKeysOk = true;
    return true;
}

// Negative when the values belong before Row in the view, positive when after, 0 when equal in all
// keys. Values must run parallel to Keys, and a descending key turns its result round.
int TAbstractTable::CompareWithRow(const std::vector<TSortKey> &Keys, const std::vector<QVariant> &Values, qint64 Row)
{
    for (size_t k = 0; k < Keys.size(); ++k) {
        const int c = compareCells(Keys[k].Kind, Values[k], RSet->GetValue(Row, Keys[k].Field));
        if (c != 0)
            return Keys[k].Desc ? -c : c;
    }
    return 0;
}

// Finds the place behind all rows that sort lower or equal: for 20 among 10, 20, 30, 40 the answer
// is 2. The rows must already be in sorted order, apart from the one at Skip.
qint64 TAbstractTable::SortedPlace(const std::vector<TSortKey> &Keys, const std::vector<QVariant> &Values, qint64 Skip)
{
    qint64 lo = 0, hi = FRowCount - (Skip >= 0 ? 1 : 0);
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        // The search runs as if row Skip were taken out: with 5 rows and Skip 2, positions 0, 1,
        // 2, 3 stand for rows 0, 1, 3, 4. The result is thus the row's number after the move.
        const qint64 row = Skip >= 0 && mid >= Skip ? mid + 1 : mid;
        if (CompareWithRow(Keys, Values, row) < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Follows the same rule as UpdateSql, so a saved row comes back with the same columns as the view.
QString TAbstractTable::SavedRowFields() const
{
    return FFields.trimmed().isEmpty() ? QStringLiteral("*") : FFields;
}

bool TAbstractTable::CanReturnSavedRow() const
{
    // Names only (a column list or "*"): what RETURNING can give as the view's select does.
    static const QRegularExpression plain(
        QStringLiteral("^\\s*(\\*|[A-Za-z0-9_`]+(\\s*,\\s*[A-Za-z0-9_`]+)*)\\s*$"));
    // "id, name" passes the pattern, while "COUNT(*)" and "a AS b" do not. A key column is
    // required because DoAppend takes the new key from the returned row.
    return FDbEngine && HasKeyColumn() && RSet && !RSet->ForwardOnly() && FFilter.trimmed().isEmpty()
           && plain.match(SavedRowFields()).hasMatch();
}

// Reads one row by its key under the view's own filter, so a row that no longer fits the view
// comes back as no row at all.
std::unique_ptr<TAbstractRecordSet> TAbstractTable::ReadSavedRow(const QVariant &Key)
{
    if (!FDbEngine || !HasKeyColumn() || !Key.isValid())
        return nullptr;
    const QString fields = SavedRowFields();
    QString sql = QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + FTableName + QStringLiteral(" WHERE ");
    if (!FFilter.isEmpty())
        sql += QLatin1Char('(') + FFilter + QStringLiteral(") AND ");
    sql += FieldSqlUpdate(FKeyField, Key, QStringLiteral("="));
    return FDbEngine->CreateRecordSet(FDatabaseName, sql, false);
}

// Fits one saved row into the open record set, as a new row when Row is negative and otherwise in
// place of Row. Returns its final row number, or -1 to ask the caller for a full read. A row
// passed in Saved spares the query of ReadSavedRow.
qint64 TAbstractTable::PutSavedRow(const QVariant &Key, qint64 Row, std::unique_ptr<TAbstractRecordSet> Saved)
{
    if (!RSet || RSet->ForwardOnly())
        return -1;
    const bool sorted = !FSort.trimmed().isEmpty();
    const std::vector<TSortKey> *keys = nullptr;
    // Checked before the row is fetched, so that no query is spent when the order cannot be worked
    // out here.
    if (sorted && !SortKeys(keys))
        return -1;
    std::unique_ptr<TAbstractRecordSet> saved = Saved ? std::move(Saved) : ReadSavedRow(Key);
    // Exactly the one row, with the view's columns; anything else (the row left the view's
    // filter, a key that is not unique) is left to a full read.
    if (!saved || saved->RowCount() != 1 || saved->FieldsCount() != FFieldCount || saved->RecordNo() != 0)
        return -1;
    std::vector<QVariant> values;
    if (sorted)
        for (const TSortKey &k : *keys)
            values.push_back(saved->GetFieldValue(k.Field));
    if (Row < 0) {
        // In an unsorted view a new row goes to the end.
        const qint64 place = sorted ? SortedPlace(*keys, values, -1) : FRowCount;
        if (!RSet->InsertRowFrom(place, saved.get()))
            return -1;
        FRowCount = RSet->RowCount();
        NoRecords = FRowCount <= 0;
        return place;
    }
    if (!RSet->ReplaceRowFrom(Row, saved.get()))
        return -1;
    if (!sorted)
        return Row;
    // A row still between its neighbours keeps its place (rows of equal values keep the
    // order the server gave them).
    const bool afterPrevious = Row == 0 || CompareWithRow(*keys, values, Row - 1) >= 0;
    const bool beforeNext = Row == FRowCount - 1 || CompareWithRow(*keys, values, Row + 1) <= 0;
    if (afterPrevious && beforeNext)
        return Row;
    // With 10, 20, 30, 40 and row 0 changed to 35, the row no longer fits before 20. Leaving it
    // out, the search gives place 2, and the view becomes 20, 30, 35, 40.
    const qint64 place = SortedPlace(*keys, values, Row);
    return RSet->MoveRow(Row, place) ? place : -1;
}

qint64 TAbstractTable::GetLastInsertedId()
{
    return LastInsertedId();
}

// Takes the server's counter when there is one, else looks the row up by the values just written.
// Zero means that no key was found.
qint64 TAbstractTable::LastInsertedId()
{
    if (!FDbEngine)
        return 0;
    const qint64 id = FDbEngine->LastInsertId();
    if (id > 0)
        return id;
    // The row holding the values just written; a NULL is matched as NULL.
    QStringList conds;
    try {
        for (int i = 0; i < FFieldCount; ++i) {
            // The key is what is being looked for, so it cannot be part of the condition.
            if (i == FKeyField)
                continue;
            // In SQL a comparison with NULL by "=" is never true, so such a column needs IS NULL.
            if (!UpdatedRow[size_t(i)].isValid())
                conds << GetFieldName(i) + QStringLiteral(" IS NULL");
            else
                conds << FieldSqlUpdate(i, UpdatedRow[size_t(i)], QStringLiteral("="));
        }
    } catch (const ESqlValueError &) {
        return 0;
    }
    if (conds.isEmpty())
        return 0;
    const QVariant v = FDbEngine->GetValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
                                               .arg(GetFieldName(FKeyField), FTableName, conds.join(QStringLiteral(" AND "))));
    return VarToInt64(v, 0);
}

// The binary search of TAbstractQuery::FindKey for any record set, reading the cells directly, so
// OnGetValue plays no part. The rows must ascend by KField, and the set is left on the last row
// tried.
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

// A sorted view is not in key order, so a binary search by key would miss rows there; the engine
// does the lookup instead. Without a sort, the rows are relied on to come in ascending key order.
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
    try {
        return FDbEngine ? FDbEngine->TableFind(this, FieldIndex, Value) : -1;
    } catch (const ESqlValueError &) {
        return -1; // text that is not a number matches no number
    }
}

// ---- TAbstractDataSource -----------------------------------------------------------

TAbstractDataSource::TAbstractDataSource(QObject *AOwner) : QObject(AOwner) {}

// Controls are told before the source leaves its query. If the query was destroyed first, it has
// already cleared FQuery and there is nothing to leave.
TAbstractDataSource::~TAbstractDataSource()
{
    NotifyDestroy();
    if (FQuery)
        FQuery->RemoveDataSource(this);
}

// Without a query the source stays disabled whatever is asked. The flag is set before the controls
// are told, so they find the new state.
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

// Disabling comes first, while the old query is still attached, so the controls are told to let go
// of it. The source is enabled again only if it was enabled before and the new query is already
// active.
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

// The row number is narrowed to int; -1 means not found or no query.
int TAbstractDataSource::Find(int Index, const QVariant &Value)
{
    return FQuery ? int(FQuery->Find(Index, Value)) : -1;
}
