#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"

class TAbstractDataSource;

enum TTableActivate { taDoNothing = 0, taAppend, taAppendIfNoRecords, taMoveFirst, taMoveLast };
enum TTableSaveNew { tsnMoveToSaved = 0, tsnAppend };
enum TTableState { tsNormal = 0, tsAddNew };
enum TDataSetNotify {
    dsOnMove = 0, dsOnUpdate, dsOnDelete, dsOnAppend, dsMoved, dsAdded, dsDeleted, dsUpdated, dsActivate,
    dsDeActivate, dsRefresh, dsDestroied
};
// 0 First, 1 Previous, 2 Next, 3 Last.
using TMoveType = int;

// The rows of one SELECT shown through a current record, with navigation, search, sort
// and notification of the attached data sources.
class TAbstractQuery : public QObject, public IRecordSetOwner
{
public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;
    using TCancelEvent = std::function<void(QObject *Sender, bool &Cancel)>;
    using TValueEvent = std::function<void(QObject *Sender, int Index, QVariant &Value)>;
    using TErrorEvent = std::function<void(QObject *Sender, int ErrNo, const QString &ErrMsg, bool &Cancel)>;

    TNotifyEvent RecordReloaded; // after Refresh
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeActivate;
    TValueEvent OnGetValue;      // may change every value read
    TErrorEvent OnError;         // write errors of a table
    TCancelEvent OnMove;         // before a move
    TNotifyEvent RecordMoved;    // after a move

    explicit TAbstractQuery(QObject *AOwner = nullptr);
    ~TAbstractQuery() override;

    virtual void SetSort(const QString &Value);
    virtual void SetFieldValue(int Index, const QVariant &Value);
    virtual void GetDefValuesList();
    // A value as written into an INSERT, escaped and quoted by its column's kind; SQL NULL
    // stays NULL whatever the column. A number column takes numbers only: other text
    // raises ESqlValueError (nothing is written).
    virtual QString FieldSqlInsert(int FieldIndex, const QVariant &Value);
    virtual std::unique_ptr<TAbstractRecordSet> OpenRecordSet(const QString &QuerySql);
    virtual void SetFields(const QString &Value);
    virtual void SetSql(const QString &Value);
    virtual void SetActive(bool Value);
    virtual void SetDbEngine(TAbstractDbEngine *Value);
    virtual QVariant GetFieldValue(int FieldIndex);
    virtual void GetFieldsData() {}
    virtual qint64 GetRowCount() const;
    virtual void SetCurrentRcord(qint64 Value) { MoveTo(Value); }
    virtual bool CheckEngine() const;
    virtual bool CheckActive();
    virtual void DeActivate();
    virtual void Activate();
    virtual bool DoMoveTo(qint64 RowNo);
    // "<column><Sgn><value>" as used in WHERE and SET.
    virtual QString FieldSqlUpdate(int FieldIndex, const QVariant &Value, const QString &Sgn);
    virtual bool Next();
    virtual bool Previous();
    virtual bool Last();
    virtual bool First();
    virtual qint64 FindKey(qint64 Value);
    virtual qint64 Find(int FieldIndex, const QVariant &Value);
    virtual bool DoMove(TMoveType MoveType);
    virtual bool MoveBy(qint64 NumRows);
    virtual bool MoveTo(qint64 RowNo);
    virtual QVariant RowFieldValue(qint64 Row, int FieldIndex);
    virtual const char *GetRawData(int FieldIndex);
    virtual bool Search(const QString &SearchCondition);
    virtual bool DoSort(const QString &SortFields);

    void EngineDisconnected() override;
    void UpdateSql();
    QString GetSql() const { return FSql; }
    QString SQL() const { return FSql; }
    QString GetFieldName(int FieldIndex) const;
    QString GetErrorMsg() const;
    int GetErrorNo() const;
    QString ErrorMsg() const { return GetErrorMsg(); }
    int ErrorNo() const { return GetErrorNo(); }
    void AddDataSource(TAbstractDataSource *DataSource);
    void RemoveDataSource(TAbstractDataSource *DataSource);
    void NotifyDataSources(TDataSetNotify Operation, qint64 Row);
    static QString EmbedSearchStr(const QString &FSql, const QString &SearchCondition);

    // Properties
    const QString &Filter() const { return FFilter; }
    void SetFilter(const QString &Value);
    const QString &Sort() const { return FSort; }
    const QString &TableName() const { return FTableName; }
    void SetTableName(const QString &Value);
    const QString &Fields() const { return FFields; }
    int KeyField() const { return FKeyField; }
    void SetKeyField(int Value) { FKeyField = Value; }
    bool IsReadOnly() const { return FIsReadOnly; }
    bool Active() const { return FActive; }
    const QString &DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString &Value) { FDatabaseName = Value; }
    TAbstractDbEngine *DbEngine() const { return FDbEngine; }
    bool Eof() const { return FEOF; }
    qint64 GetCurrentRcord() const { return RSet ? FRecordNo : -1; }
    qint64 RecordNo() const { return GetCurrentRcord(); }
    qint64 RowCount() const { return FRowCount; }
    int FieldsCount() const { return FFieldCount; }
    bool ForwardOnly() const { return FForwardOnly; }
    void SetForwardOnly(bool Value) { FForwardOnly = Value; }
    bool HasRecords() const { return !NoRecords; }
    const std::vector<QVariant> &DefaultsList() const { return FDefaultsList; }
    TFieldInfo FieldInfo(int Index) const;
    QVariant FieldValue(int Index) { return GetFieldValue(Index); }
    QVariant ValueByName(const QString &Name);
    int DataSourceCount() const { return int(FDataSources.size()); }

protected:
    // Sizes a descendant's per-column buffers once the result is open, before OnActivate
    // fires (a handler may read and set fields at once).
    virtual void PrepareRowBuffers() {}
    // Runs a write statement in DatabaseName (or the engine's current database).
    int ExecInDb(const QString &Sql);
    // The rows of a statement run in the view's database, selected the way ExecInDb selects
    // it (so that the server's error is still there when the statement fails); nullptr on
    // failure.
    std::unique_ptr<TAbstractRecordSet> OpenInDb(const QString &Sql);
    // Moves even when RowNo is already the record number (the rows behind it changed).
    bool ForceMoveTo(qint64 RowNo);
    void AfterMove(qint64 RowNo);
    void ApplyGetValue(int FieldIndex, QVariant &Value);
    QVariant CurrentCell(int FieldIndex);

    QString FFilter;
    QString FSort;
    std::unique_ptr<TAbstractRecordSet> RSet;
    std::vector<QVariant> CurrentRow;
    std::vector<TFieldInfo> FieldInfoArray;
    int FKeyField = 0;
    bool NoRecords = true;
    QString FTableName;
    QString FFields;
    std::vector<TAbstractDataSource *> FDataSources;
    bool FIsReadOnly = true;
    QString FSql;
    bool FActive = false;
    QString FDatabaseName;
    TAbstractDbEngine *FDbEngine = nullptr;
    bool FEOF = false;
    qint64 FRecordNo = -1;
    qint64 FRowCount = -1;
    int FFieldCount = 0;
    bool FForwardOnly = false;
    std::vector<QVariant> FDefaultsList;
    bool FDestroying = false;
};

// An editable view of one table: an edit copy of the current row, the changed fields,
// and INSERT, UPDATE of the changed fields only, and DELETE by key.
class TAbstractTable : public TAbstractQuery
{
public:
    TCancelEvent OnAppend;
    TCancelEvent OnDelete;
    TCancelEvent OnUpdate;
    TNotifyEvent RecordAppended;
    TNotifyEvent RecordDeleted;
    TNotifyEvent RecordUpdated;
    TValueEvent OnSetValue;
    // Before the table closes, while the edit copy of the current row is still there
    // (a window keeps what was typed when a lost connection closes its table).
    TNotifyEvent OnBeforeDeActivate;

    explicit TAbstractTable(QObject *AOwner = nullptr);

    void SetSort(const QString &Value) override;
    void SetFieldValue(int FieldIndex, const QVariant &Value) override;
    QVariant GetFieldValue(int FieldIndex) override;
    void DeActivate() override;
    void Activate() override;
    bool DoMoveTo(qint64 RowNo) override;
    qint64 FindKey(qint64 Value) override;
    qint64 Find(int FieldIndex, const QVariant &Value) override;
    virtual void Refresh();
    virtual void RefreshData();
    virtual qint64 GetLastInsertedId();
    virtual void ReloadData();

    bool Append();
    // A value the appended row starts with, as a default would: shown, inserted with the
    // row, and no change of its own (the row is not modified by it).
    void SetNewRowValue(int FieldIndex, const QVariant &Value);
    // The appended row as it is now, its controls read in, is what it starts with: the
    // values it was given so far are no change of its own (SetNewRowValue for all of them).
    void KeepNewRowAsStarted();
    bool DoAppend();
    bool Update();
    bool Delete();
    bool Undo();
    bool DataModified();
    void SetFieldsFlags(const QString &Value);
    const QString &FieldsFlags() const { return FFieldsFlags; }
    void SetReadOnlyFlag(int Idx, bool Value);
    bool IsFieldReadOnly(int Idx) const;
    bool IsFieldChanged(int Idx) const;
    qint64 FindKey64(qint64 Value);
    qint64 LastInsertedId();
    void RefreshRecord();
    void FreeKeys() {}
    TTableActivate ActivateOption() const { return FActivateOption; }
    void SetActivateOption(TTableActivate Value) { FActivateOption = Value; }
    TTableSaveNew SaveNewOption() const { return FSaveNewOption; }
    void SetSaveNewOption(TTableSaveNew Value) { FSaveNewOption = Value; }
    TTableState TableState() const { return FTableState; }

    // How a column of the sort order compares: as numbers, byte by byte, or as text
    // without regard to case.
    enum TSortKind { skNumber = 0, skBytes, skCaseless };
    struct TSortKey
    {
        int Field = 0;
        bool Desc = false;
        TSortKind Kind = skBytes;
    };

protected:
    // Binary search of the record set by the key column (rows ascending by key).
    qint64 FindKeyHelper(TAbstractRecordSet *RS, int KField, qint64 Value);
    void ClearChanges();
    void PrepareRowBuffers() override;
    void ReportError(bool Raise);
    // Raises ESqlValueError for a text longer than its column of the table takes (naming
    // the field and its limit): refused before anything is sent, never cut by the server.
    void CheckTextFits(int FieldIndex, const QVariant &Value);
    bool ClosedWhileSaving();
    // The key field names a column of the open result (rows are written by that key).
    bool HasKeyColumn() const;

    // A saved row is read back by its key and put into the open set at its place in the
    // sort order, found here by comparing rows (no second run of the view's query, no
    // count of positions on the server).
    // The sort order as view columns; false when Sort holds what cannot be compared here
    // (expressions, enumerations).
    bool SortKeys(const std::vector<TSortKey> *&Keys);
    int CompareWithRow(const std::vector<TSortKey> &Keys, const std::vector<QVariant> &Values, qint64 Row);
    // Where a row with these sort values goes: after every row that does not come after
    // it. Skip leaves one row of the set out (-1: none).
    qint64 SortedPlace(const std::vector<TSortKey> &Keys, const std::vector<QVariant> &Values, qint64 Skip);
    // The view's row with this key, read alone.
    std::unique_ptr<TAbstractRecordSet> ReadSavedRow(const QVariant &Key);
    // The columns the view selects ("*" when it names none), and whether an insert can
    // give its row back with them (RETURNING) as the view would read it.
    QString SavedRowFields() const;
    bool CanReturnSavedRow() const;
    // Reads the saved row back and inserts it (Row -1) or puts it in place of Row, moved to
    // its sorted place when its sort values changed; its row number, or -1 when it could
    // not be done this way (the caller then reads the whole view again).
    qint64 PutSavedRow(const QVariant &Key, qint64 Row, std::unique_ptr<TAbstractRecordSet> Saved = nullptr);

    std::vector<QVariant> UpdatedRow;
    // One flag per column (tables may have more columns than a 63-bit flag word holds).
    std::vector<bool> Changes;
    std::vector<bool> ReadOnly;
    QString FFieldsFlags;
    TTableActivate FActivateOption = taDoNothing;
    TTableSaveNew FSaveNewOption = tsnMoveToSaved;
    TTableState FTableState = tsNormal;
    qint64 HoldRow = -1;
    bool FAppendCancelled = false; // the last DoAppend was refused by OnUpdate, not failed
    // A value the table itself refused to write (text for a number column): reported by
    // ReportError instead of the engine's last error.
    QString FValueError;
    std::vector<TSortKey> FSortKeys;
    bool FSortKeysBuilt = false; // FSortKeys and FSortKeysOk follow Sort and the columns
    bool FSortKeysOk = false;
};

// The attachment point of a query's consumers; every notification of the query reaches
// DoNotifyControls.
class TAbstractDataSource : public QObject
{
public:
    explicit TAbstractDataSource(QObject *AOwner = nullptr);
    ~TAbstractDataSource() override;

    void SetEnabled(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetRecordSet(TAbstractQuery *Value);
    TAbstractQuery *RecordSet() const { return FQuery; }
    int Find(int Index, const QVariant &Value);
    virtual void NotifyDestroy() {}
    virtual void DoNotifyControls(TDataSetNotify Operation, qint64 Row) { (void)Operation; (void)Row; }

protected:
    friend class TAbstractQuery;
    TAbstractQuery *FQuery = nullptr;
    bool FEnabled = false;
};
