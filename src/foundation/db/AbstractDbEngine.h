#pragma once

#include <QObject>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/VarConvert.h"
#include "foundation/db/AbstractRecordSet.h"

#include <QBuffer>
class QIODevice;
class TMemoryRecordSet;
class TAbstractTable;

// Kinds of logged commands.
enum TSqlCommands { scInsert = 0, scUpdate, scDelete, scCreate, scAlter, scDrop, scBeginTrans, scCommit, scRollBack };
// A set of TSqlCommands: bit n stands for the kind n.
using TSqlCommandsSet = quint16;
constexpr TSqlCommandsSet SqlCommandBit(TSqlCommands c) { return TSqlCommandsSet(1u << c); }
// Insert, update, delete and the three transaction words (455).
constexpr TSqlCommandsSet DefaultCommandsToLog = 455;

// What became of the work of a transaction at its COMMIT. Unknown: the connection went
// while COMMIT was on its way, and whether the server committed could not be found out.
enum TCommitOutcome { coNone = 0, coCommitted, coRolledBack, coUnknown };

// Column kinds of record sets.
enum TMyFieldType { ftInteger = 0, ftNumeric, ftTime, ftDate, ftDateTime, ftString, ftBinary, ftInt64 };

// One result column. fFormat tells how a value of the column is written into SQL: "%S"
// bare, "'%S'" quoted after escaping, "*" as a hexadecimal blob.
struct TFieldInfo
{
    QString fName;     // at most 50 characters
    QString fFormat;   // at most 12 characters
    QVariant fDefault;
    int fMaxLen = 0;
    int fLength = 0;
    TMyFieldType fType = ftInteger;
};

// A stored object of a database besides its tables: a view, a routine, a trigger or an
// event. Create is its CREATE statement as the server gives it, without a definer (the
// account that makes it again becomes its definer) and with its names unqualified, so that
// it is made in whatever database is selected. Routines, triggers and events keep the SQL
// mode and character sets they were made under: they run under them.
struct TDbStoredObject
{
    enum TKind { okView, okProcedure, okFunction, okTrigger, okEvent };
    TKind Kind = okView;
    QString Name;
    QString Create;
    QString SqlMode, CharsetClient, CollationConnection;
    // "VIEW", "PROCEDURE", "FUNCTION", "TRIGGER", "EVENT".
    QString KindWord() const;
    // Made under settings of its own (all but views).
    bool HasSettings() const { return Kind != okView; }
    // The statement that puts a session into those settings: the SQL mode (EscapedMode, as
    // the engine escapes it), and the character sets where they read UTF-8 as UTF-8.
    QString SettingsSql(const QString &EscapedMode) const;
};

// Why the last restore did not replace the database (Kind rfNone after one that did).
struct TRestoreFailure
{
    enum TKind {
        rfNone,
        rfRefused,   // the server refused a statement of the dump
        rfLost,      // the connection was lost
        rfCancelled, // the user stopped it
        rfIncomplete, // the file ended before the count its header gives
        rfReplace,   // the restored copy could not be put in the database's place
        rfNoTarget,  // the dump names no database to restore
        rfDeclined   // told what the restore takes away, the user kept the database as it is
    };
    TKind Kind = rfNone;
    qint64 Statement = 0; // the statement's number in the file (the header is 1)
    qint64 Count = 0;     // the statements the header counts
    // What the statement makes: "table", "rows", "view", "procedure", "function", "trigger",
    // "event", "header" or "" (another statement), and the object's name.
    QString What, Name;
    int ErrNo = 0;
    QString ErrMsg;
    QString Target; // the database the dump restores
    // Set when a failed swap could not put the company's tables back: the database they were
    // put aside in, then the only copy of them (the restore does not drop it).
    QString KeptAside;
};

// Raised by an engine that cannot go on (connection refused, a handler asked to stop).
class EDbFatalError : public std::runtime_error
{
public:
    explicit EDbFatalError(const QString &msg) : std::runtime_error(msg.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// The gateway to one database server connection: statements, scripts, single values,
// blobs and record sets, escaping, and the events through which the program hears about
// errors, batches and executed commands. Most operations give a neutral failure value
// here; TEngineMySql does the work.
class TAbstractDbEngine : public QObject
{
public:
    // Events. Sender is the engine.
    std::function<void(QObject *Sender, TSqlCommands Kind, const QString &Sql)> OnLogNotify;
    std::function<void(QObject *Sender)> StateChange;
    std::function<void(QObject *Sender, bool &Cancel)> OnExecuteQuery;
    std::function<void(QObject *Sender)> OnQueryDone;
    std::function<void(QObject *Sender, int Count)> OnQueryResolve;
    std::function<void(QObject *Sender)> OnSatrtResolve;
    // Cancel comes in true; a handler that sets it to false makes the engine raise.
    std::function<void(QObject *Sender, int ErrNo, const QString &ErrMsg, bool &Cancel)> OnError;
    // Asked by RestoreDb once the whole dump stands in its own database (Restored) and before
    // it takes the place of Target: false keeps Target as it is (the restore ends declined).
    // It runs with the statement and error events off, so its reads are no part of the
    // restore's progress.
    std::function<bool(const QString &Restored, const QString &Target)> OnRestoreReady;
    // Conversions applied to every SQL text sent and to text values read back.
    std::function<void(const QString &S, QString &Result)> CodePageEncode;
    std::function<void(const QString &S, QString &Result)> CodePageDecode;

    explicit TAbstractDbEngine(QObject *AOwner = nullptr);
    ~TAbstractDbEngine() override;

    virtual void Connect();
    virtual void DisConnect();
    virtual bool UseDatabase(const QString &sDatabaseName);
    virtual void SetLastErrorNo(int Value);
    virtual void SetLastErrorMsg(const QString &Value);
    virtual void WriteString(QIODevice *Stream, const QString &S);
    virtual bool IsRemark(const QString &Sql);
    // Takes "/* */" blocks, "#" and "-- " lines and blank lines out of a script.
    virtual QString RemoveRemarks(const QString &QueryStr);
    virtual void ReConnect();
    virtual bool IsNumericField(TAbstractRecordSet *rSet, int FieldIndex);
    virtual TFieldInfo GetFieldData(TAbstractRecordSet *rSet, int FieldIndex);
    virtual int GetFieldLength(TAbstractRecordSet *rSet, int FieldIndex);
    // Every call runs one statement: a text of several is refused (a value that escaped
    // its quotes cannot add a statement of its own), unless it is meant as a script:
    // ExecuteScript and ExecuteMultiQuery, or any call while MltiStatements is on
    // (TScriptScope).
    //
    // Runs a script line-wise; QueryStr is replaced by its text without remarks.
    virtual int ExecuteMultiQuery(QString &QueryStr);
    // Runs the ";"-separated statements of a script one by one, stopping at the first
    // failure; the sum of affected rows, or -1.
    virtual int ExecuteScript(const QString &Script);
    // One statement (a script when MltiStatements is on); the affected rows, or -1.
    virtual int ExecuteQuery(const QString &QueryStr);
    // One statement (a script when MltiStatements is on, answering the first statement's
    // rows); the affected rows, or -1 on failure.
    virtual int ExecuteSimpleQuery(const QString &QueryStr);
    virtual bool ForeignKeysEnable(bool AValue);
    virtual void SetMaxAllowedPacketSize(int PacketSize);
    virtual void Fail(const QString &Msg);
    virtual QVariant GetValue(const QString &QueryStr, int FldIndex = 0);
    // Copies at most BufferSize bytes of the blob; answers the blob's full length.
    virtual qint64 GetBlobValue(const QString &QueryStr, void *Buffer, qint64 BufferSize);
    virtual qint64 GetBlobBuffer(const QString &QueryStr, QByteArray &Buffer);
    virtual void GetBlobStream(const QString &QueryStr, QIODevice *Stream);
    std::unique_ptr<QBuffer> GetBlobStream(const QString &QueryStr);
    virtual std::unique_ptr<TAbstractRecordSet> CreateRecordSet(const QString &DbName, const QString &QueryStr,
                                                                bool ForwardOnly = false);
    // One statement of this program's own text around bytes of any kind: Head, the bytes as a
    // binary string, Tail; its result as CreateRecordSet gives it. The bytes go as they are
    // (escaped by the connection's client library) where the engine can send them so,
    // else as EscapeBlob writes them; they never pass through a text of characters.
    virtual std::unique_ptr<TAbstractRecordSet> CreateRecordSetWithBytes(const QString &Head, const QByteArray &Bytes,
                                                                         const QString &Tail);
    virtual bool SumRecordSetCols(TAbstractRecordSet *Rs, std::vector<double> &Sums, qint64 FlagsValue);
    // Transactions nest: the outermost BeginTrans sends BEGIN, inner ones join it. Commit
    // closes one level; the outermost sends COMMIT and answers whether the work is saved,
    // an inner one whether it can still be. RollBack closes one level and fails the whole
    // transaction. A transaction that failed (a level rolled back, the connection lost, the
    // server ended it) refuses every statement until its outermost level is closed, and
    // its outermost Commit rolls back and answers false. Most writes use TTransactionGuard
    // rather than these calls.
    virtual bool BeginTrans();
    virtual bool Commit();
    virtual bool RollBack();
    // The open transaction writes a row with a token of its own into Table (a table with a
    // Token CHAR(36) key and a MarkTime DATETIME): at once when marked at its outermost level,
    // else just before its COMMIT. When the answer to that COMMIT is lost with the connection,
    // Commit looks for the row on a new connection and answers what really happened. Nothing
    // outside a transaction; a table the database lacks leaves the transaction unmarked.
    void MarkCommit(const QString &Table);
    // A save whose last write can end the transaction itself (a procedure that commits as
    // its last act when its work is done) spares the COMMIT's round trip, which matters
    // where that write holds a row other savers wait for. The owner of the outermost level
    // allows it when nothing is written after that statement; the allowance ends with the
    // transaction. BeginCommitAhead is asked right before the statement: true when it may
    // commit (outermost level, allowed, not failed, marked, so that a lost answer can be
    // found out). CommitAheadAnswered then tells how it went: Committed when the statement
    // answered that the work is committed. Answers whether the work is committed or may be:
    // a statement whose answer was lost with the connection is resolved by the outermost
    // Commit through the mark, as a COMMIT whose answer was lost. Otherwise the transaction
    // goes on (or has failed) as after any statement. No statement is sent after a commit
    // ahead: it would be saved on its own.
    void AllowCommitAhead() { FCommitAheadAllowed = FTransDepth == 1; }
    bool BeginCommitAhead();
    bool CommitAheadAnswered(bool Committed);
    // The work is committed, or may be, by a statement that ended the transaction itself.
    bool CommittedAhead() const { return FCommitAhead == caCommitted || FCommitAhead == caInDoubt; }
    // The outcome of the last outermost COMMIT and the token of its mark (empty when it had
    // none; while a transaction marked at once is open, its token).
    TCommitOutcome LastCommitOutcome() const { return FLastCommitOutcome; }
    const QString &LastCommitToken() const { return FLastCommitToken; }
    const QString &LastCommitTable() const { return FLastCommitTable; }
    // Why the open transaction failed, or why the last outermost one did not commit: the
    // number and words of the error that failed it (the server's, or the engine's own where
    // the server gave none, such as a COMMIT whose answer was lost). 0 while it has not
    // failed and after a commit. The owner of a transaction reads it to say why its work
    // was not saved, also when nobody handles the engine's errors.
    int FailureNo() const { return FFailureNo; }
    const QString &FailureMsg() const { return FFailureMsg; }
    // The transaction failed because the server rolled the whole of it back over a clash
    // with another session's work: a deadlock (on a Galera cluster also a write another
    // node certified first), or a lock wait where the server ends the transaction for it.
    // Nothing of it is saved and its outcome is known, so the same work may be tried again
    // in a new transaction. (Not for a COMMIT whose answer was lost: its failure is the
    // lost connection, and its commit mark tells what happened.)
    bool FailedOnConflict() const
    {
        return FFailureNo == 1213 || (FFailureNo == 1205 && FTimeoutEndsTransaction);
    }
    // While held, the work gathered for after the outermost transaction (the messages its
    // statements left) waits when the transaction ends, until ReleaseAfterTransaction runs
    // it (Run) or drops it: a save about to be tried again drops what its failed attempt
    // had to say.
    void HoldAfterTransaction(bool Value) { FHoldAfterTransaction = Value; }
    void ReleaseAfterTransaction(bool Run);
    // Looks for the mark of an earlier transaction: committed when the row is there, rolled
    // back when not; unknown when the server cannot be asked (the base has no server).
    virtual TCommitOutcome CheckCommitMark(const QString &Table, const QString &Token);
    // Work to do once the outermost transaction is committed, such as telling other windows
    // or listeners of a save: run at once outside a transaction, dropped when the
    // transaction fails. Owner identifies the work for DropAfterCommit.
    void AfterCommit(const void *Owner, std::function<void()> Work);
    // Drops the pending work of that owner (an owner that goes before the transaction ends).
    void DropAfterCommit(const void *Owner);
    // Work to do once the outermost transaction has ended, committed or rolled back (a
    // message gathered inside it): run at once outside a transaction.
    void AfterTransaction(std::function<void()> Work);
    // The program's work connection, the one its windows save through: no message is shown
    // while it holds a transaction open (other workstations wait on its locks as long as
    // the message waits for the user).
    void SetWorkConnection(bool Value);
    bool IsWorkConnection() const;
    int TransDepth() const { return FTransDepth; }
    bool InTransaction() const { return FTransDepth > 0; }
    bool TransFailed() const { return FTransDepth > 0 && FTransFailed; }
    virtual void Iniate(const QString &sServerName, const QString &sUserName, const QString &sPassward,
                        const QString &OtherParamsStr);
    virtual int ErrorNo();
    virtual QString ErrorMsg();
    virtual QString EscapeBlob(const QByteArray &Value);
    virtual QString EscapeString(const QString &Value);
    virtual QString EscapePChar(const QByteArray &P);
    virtual qint64 LastInsertId();
    virtual bool Ping();
    virtual void *InternalObj();
    // Copies connection settings and events of another engine, then its state.
    virtual void Assign(const TAbstractDbEngine *Source);

    // ---- Rows of a table view, SQL dumps, restore and copies (EngineDump.cpp) ----
    // Position of the first row where the field equals Value, in the table's order; -1.
    virtual qint64 TableFind(TAbstractTable *Table, int FieldIndex, const QVariant &Value);
    virtual qint64 TableFindCond(TAbstractTable *Table, const QString &Cond);
    // Dump header (AList: extra "#" lines after the export time) and end text.
    virtual QString GetDbExportStringStart(const QStringList *AList = nullptr);
    virtual QString GetDbExportStringEnd();
    virtual QString ExportTableDef(const QString &DbName, const QString &TableName, bool PutRemarks);
    // Table data: INSERT statements written (stream) or rows (list); -1 when the rows
    // could not be read or written (reported through OnError), never taken for "no rows".
    virtual int ExportTableData(const QString &DbName, const QString &TableName, QIODevice *Stream,
                                const QString &Cond, bool PutRemarks);
    virtual int ExportTableData(const QString &DbName, const QString &TableName, QStringList &Lst,
                                const QString &Cond, bool PutRemarks);
    virtual int ExportTable(const QString &DbName, const QString &TableName, QIODevice *Stream, bool PutRemarks);
    virtual int ExportTable(const QString &DbName, const QString &TableName, QStringList &Lst, bool PutRemarks);
    // The statement count written; 0 when cancelled or when a table could not be read (such
    // a dump gets no end text and the count 0, so it is never taken for a whole one).
    virtual qint64 ExportDb(const QString &DbName, QIODevice *Stream, const QString &NewDb, const QString &Sp,
                            bool StructureOnly);
    virtual qint64 ExportDb(const QString &DbName, QStringList &Lst, const QString &NewDb, bool StructureOnly);
    // Restores a dump into a new database of its own first and, only when every statement
    // ran and as many as its header counts, puts that in the place of the database the
    // dump names (see ReplaceDatabase): a failure, a lost connection or a cancel leaves
    // that database as it was, and no restore database is left behind. Raises before
    // anything runs when the file is not a dump of this program ("Could not find custom
    // separator ...") or is cut short (fewer statements than its header counts, or no end
    // text). Dumps of earlier versions (tables only, or a list without separators) restore
    // too. Why a restore failed: LastRestoreFailure.
    virtual bool RestoreDb(QIODevice *Stream, qint64 &QueryCount);
    const TRestoreFailure &LastRestoreFailure() const { return FRestoreFailure; }
    // The database the last restore worked in (empty when it made none); it is gone after
    // the restore, whatever its outcome, and so is the one the old tables went to unless the
    // failure names it (TRestoreFailure::KeptAside).
    const QString &LastRestoreDatabase() const { return FLastRestoreDb; }
    // The views, routines, triggers and events of DbName in an order that makes them again:
    // routines, then views (each after the views it reads), then triggers and events. False
    // when they could not be read (reported).
    virtual bool ListStoredObjects(const QString &DbName, std::vector<TDbStoredObject> &Objects);
    // Makes the object in DbName under its own settings; false when the server refused it.
    virtual bool CreateStoredObject(const QString &DbName, const TDbStoredObject &Object);
    virtual bool DropStoredObject(const QString &DbName, const TDbStoredObject &Object);
    virtual QString DublicateTableStr(const QString &SrcDb, const QString &SrcTable, const QString &DstDb,
                                      const QString &DstTable, const QString &cond);
    virtual bool DublicateTable(const QString &SrcDb, const QString &SrcTable, const QString &DstDb,
                                const QString &DstTable, const QString &cond);
    // Tables: entries "name" or "name#condition"; none copies every table of SrcDb.
    virtual QString DublicateDbStr(const QString &SrcDb, const QString &DstDb, const QStringList *Tables = nullptr);
    virtual bool DublicateDb(const QString &SrcDb, const QString &DstDb, const QStringList *Tables = nullptr);
    virtual QString CopyTableStr(const QString &DstDb, const QString &TableName, const QString &Cond, bool CopyData,
                                 bool DropDstTable);
    virtual bool CopyTable(const QString &DstDb, const QString &TableName, const QString &Cond, bool CopyData,
                           bool DropDstTable);
    // Callback(Table): copy the rows of this table (CopyDatabase) / take the table (Str).
    using TCopyCallback = std::function<bool(const QString &TableName)>;
    virtual bool CopyDatabase(const QString &DstDb, const TCopyCallback &Callback = {});
    virtual QString CopyDatabaseStr(const QString &DstDb, const TCopyCallback &Callback = {});
    // The base tables of DbName in the server's order (views are no tables: they hold no
    // rows and are made from their definitions); -1 when they could not be listed.
    int ExportTablesList(const QString &DbName, QStringList &List);
    // The character set and collation DbName was made with; false when it is not there.
    bool DatabaseCharSet(const QString &DbName, QString &CharSet, QString &Collation);
    void AddString(QIODevice *Stream, const QString &S);
    QString GetQuerySp() const;
    void AddQurySp(QIODevice *Stream, qint64 &c);
    bool UpdateQueryCount(qint64 Count, QIODevice *Stream);
    // Reports a failure that the connection's own error does not describe, as NotifyError
    // does (OnError; a handler that clears Cancel makes the engine raise).
    void ReportError(int ErrNo, const QString &ErrMsg);
    // Called once before a restore runs its first statement; each statement of the dump
    // then goes to RunRestoreStatement as the file's bytes (false: it failed, reported).
    virtual void BeginRestore() {}
    virtual bool RunRestoreStatement(const QByteArray &Sql);
    // Makes the database a restore runs into, with the character set and collation given
    // (or Target's, or the server's), and selects it: its name in Scratch. False when it
    // could not be made (reported).
    virtual bool BeginRestoreDatabase(const QString &Target, const QString &CharSet, const QString &Collation,
                                      QString &Scratch);
    // Puts the restored database Scratch in Target's place: Target's tables go aside and
    // Scratch's come in by one RENAME TABLE, then Target's views, routines, triggers and
    // events are replaced by Scratch's (KeepRoutines, for a dump of tables only: Target's
    // routines and events stay and its triggers are made again), and its character set
    // and collation become Scratch's. Target is made when it is not there. On any failure
    // Target is put back as it was. Scratch is left for DropRestoreDatabase. False (with
    // FRestoreFailure said) when Target was not replaced.
    virtual bool ReplaceDatabase(const QString &Scratch, const QString &Target, bool KeepRoutines);
    // Drops a database a restore made, on a new connection if the old one is gone.
    virtual void DropRestoreDatabase(const QString &Scratch);
    // A script run by the engine changed the session (its database, foreign-key checks,
    // character set): the connection goes back to the engine's own.
    virtual void ScriptChangedDatabase() {}
    // Takes the "SET GLOBAL max_allowed_packet=N;" lines out of Sql (a dump's header has
    // one) without sending them: a client program does not change the server for every
    // other program. True.
    bool RunPacketLine(QString &Sql);

    void SetConnected(bool Value);
    bool Connected() const { return FConnected; }
    bool OpenDatabase(const QString &sDatabaseName);
    int ExecuteSimpleQueryX(const QString &QueryStr, const QString &DbName);
    // A memory copy of a query result, owned by the caller; nullptr on failure.
    std::unique_ptr<TMemoryRecordSet> CreateMemRecordSet(const QString &DbName, const QString &QueryStr);
    void AddRecordSet(TAbstractRecordSet *rSet);
    void RemoveRecordSet(TAbstractRecordSet *rSet);
    int RecordSetCount() const { return int(RecordSets.size()); }

    // Batch and error plumbing shared by the engines.
    bool CanExecuteQuery();
    void FireQueryDone();
    void FireQueryResolve(int Count);
    void FireQueryResolving();
    void NotifyError(const QString &Sql);
    void DoLogCommand(const QString &SqlCommand);
    QString DoCodePageEncode(const QString &S) const;
    QString DoCodePageDecode(const QString &S) const;

    // Properties
    bool LogCommands() const { return FLogCommands; }
    void SetLogCommands(bool Value) { FLogCommands = Value; }
    TSqlCommandsSet CommandsToLog() const { return FCommandsToLog; }
    void SetCommandsToLog(TSqlCommandsSet Value) { FCommandsToLog = Value; }
    const QString &HostApplication() const { return FHostApplication; }
    void SetHostApplication(const QString &Value) { FHostApplication = Value; }
    bool DontFireDone() const { return FDontFireDone; }
    void SetDontFireDone(bool Value) { FDontFireDone = Value; }
    bool DebugMode() const { return FDebugMode; }
    void SetDebugMode(bool Value) { FDebugMode = Value; }
    const QString &CurrentDb() const { return WorkDb; }
    int Port() const { return FPort; }
    void SetPort(int Value) { FPort = Value; }
    const QString &ServerType() const { return FServerType; }
    void SetServerType(const QString &) {}
    const QString &DateFormat() const { return FDateFormat; }
    void SetDateFormat(const QString &Value) { FDateFormat = Value; }
    TSimpleStringList &OtherParams() { return FOtherParams; }
    const QString &ServerName() const { return FServerName; }
    void SetServerName(const QString &Value) { FServerName = Value; }
    const QString &UserName() const { return FUserName; }
    void SetUserName(const QString &Value) { FUserName = Value; }
    const QString &Passward() const { return FPassward; }
    void SetPassward(const QString &Value) { FPassward = Value; }
    const QString &ParamsStr() const { return FParamsStr; }
    void SetParamsStr(const QString &Value) { FParamsStr = Value; }
    int LastErrorNo() const { return FLastErrorNo; }
    const QString &LastErrorMsg() const { return FLastErrorMsg; }
    // How many failures the engine has reported (NotifyError) since it was made: a piece of
    // work that ran no statement of its own can tell whether any of those it caused failed.
    int FailuresReported() const { return FFailuresReported; }
    // Off by default: on, every call takes a script (see TScriptScope).
    bool MltiStatements() const { return FMltiStatements; }
    void SetMltiStatements(bool Value) { FMltiStatements = Value; }
    bool InLoggingSqlCommand() const { return FInLoggingSqlCommand; }

protected:
    bool FLogCommands = false;
    TSqlCommandsSet FCommandsToLog = DefaultCommandsToLog;
    QString FHostApplication;
    QString FSp;
    bool FDontFireDone = false;
    TRestoreFailure FRestoreFailure;
    QString FLastRestoreDb;
    std::vector<TAbstractRecordSet *> RecordSets;
    bool FDebugMode = false;
    QString WorkDb;
    int FPort = 0;
    QString FServerType;
    QString FDateFormat;
    TSimpleStringList FOtherParams;
    QString FServerName, FUserName, FPassward;
    bool FConnected = false;
    QString FParamsStr;
    int FLastErrorNo = 0;
    QString FLastErrorMsg;
    int FFailuresReported = 0;
    bool FMltiStatements = false;
    bool FInLoggingSqlCommand = false;
    bool FDestroying = false;
    int FTransDepth = 0;
    bool FTransFailed = false;
    int FFailureNo = 0;
    QString FFailureMsg;
    // The server rolls a transaction back whole when a lock wait times out (its
    // innodb_rollback_on_timeout), rather than the statement alone.
    bool FTimeoutEndsTransaction = false;
    // The failure of the statement just refused is the open transaction's own, told when
    // it happened: it is not told again.
    bool FRefusalRepeatsFailure = false;
    bool FHoldAfterTransaction = false;
    std::vector<std::function<void()>> FHeldAfterTransaction;
    // Keeps why the transaction failed, unless a reason is kept already.
    void NoteFailure(int ErrNo, const QString &ErrMsg);

    // Sends BEGIN, COMMIT or ROLLBACK (Kind scBeginTrans, scCommit, scRollBack); false
    // when the server did not confirm it. The base has no server and confirms. A COMMIT
    // whose answer was lost with the connection is not reported when FCommitMarked: Commit
    // finds out what happened first.
    virtual bool SendTransCommand(TSqlCommands Kind);
    // Writes the mark row of the open transaction; false when it could not (not reported).
    virtual bool WriteCommitMark(const QString &Table, const QString &Token);
    // Reports the error of a COMMIT whose answer was lost, once its outcome is known.
    virtual void ReportCommitLost(int ErrNo, const QString &Msg) { ReportError(ErrNo, Msg); }
    QString FCommitMarkTable;
    bool FCommitMarked = false;
    enum TCommitAhead { caNone, caSent, caCommitted, caInDoubt };
    bool FCommitAheadAllowed = false;
    TCommitAhead FCommitAhead = caNone;
    // The error that lost the answer of a statement that may have committed.
    int FCommitAheadLostNo = 0;
    // A statement sent now would follow a commit ahead (refused: it would be saved on its own).
    bool AfterCommitAhead() const { return FCommitAhead != caNone && FCommitAhead != caSent; }
    // The statement that may commit is on its way.
    bool CommitAheadSent() const { return FCommitAhead == caSent; }
    TCommitOutcome FLastCommitOutcome = coNone;
    QString FLastCommitToken;
    QString FLastCommitTable;
    struct TAfterCommitWork
    {
        const void *Owner;
        std::function<void()> Work;
    };
    std::vector<TAfterCommitWork> FAfterCommit;
    // Where each owner's work stands in FAfterCommit: an owner that goes drops its work
    // without a walk over everything queued (a day's thousands of vouchers in one
    // transaction each queue and drop theirs).
    std::unordered_map<const void *, std::vector<size_t>> FAfterCommitAt;
    std::vector<std::function<void()>> FAfterTransaction;
    // Runs the work waiting for the end of the outermost transaction.
    void RunAfterTransaction();
    // The open transaction cannot be saved any more (the server already rolled it back
    // or will): every level still open fails.
    virtual void TransactionLost();
};

// No question or message while the program's work connection holds a transaction open.
namespace WorkTransaction {
// A work connection inside a transaction now, or null: WorkDbEngine, the engine the
// database-ready notice went out for, or an engine marked with SetWorkConnection.
TAbstractDbEngine *Open();
// Told of a message asked for while one was open (the program logs it; the test programs
// fail the running test).
std::function<void(const QString &Msg)> &ViolationSlot();
} // namespace WorkTransaction

// Reported for a statement refused because its transaction had already failed.
constexpr int ErrTransactionFailed = 1402;
// Reported for a text of several statements given to a call that runs one (the server's
// own number for text it cannot read).
constexpr int ErrSeveralStatements = 1064;

// While it lives, the engine's calls take scripts: texts of several statements, such as a
// named script read into a record set or "SET @C=0;SELECT ...". The engine's former
// setting comes back when it ends. For scripts only, never around a statement built from
// values.
class TScriptScope
{
public:
    explicit TScriptScope(TAbstractDbEngine *Engine) : FEngine(Engine), FWas(Engine && Engine->MltiStatements())
    {
        if (FEngine)
            FEngine->SetMltiStatements(true);
    }
    ~TScriptScope()
    {
        if (FEngine)
            FEngine->SetMltiStatements(FWas);
    }
    TScriptScope(const TScriptScope &) = delete;
    TScriptScope &operator=(const TScriptScope &) = delete;

private:
    TAbstractDbEngine *FEngine;
    bool FWas;
};
// Errors after which the connection is gone: the client lost the server, the server
// killed or timed out the session or is shutting down.
bool IsConnectionLost(int ErrNo);

// " " for no condition, " WHERE ..." otherwise (a condition that already starts with
// WHERE is kept as it is).
QString ChkCondition(const QString &Cond);
// Adds SearchCondition to the WHERE of a SELECT text (or makes one before ORDER BY).
QString EmbedSearch(const QString &FSql, const QString &SearchCondition);
// Splits a script into statements at the ";" that stand outside quoted text; answers the
// number of statements, -1 for an empty script.
int SplitQuery(const QString &QueryStr, QStringList &Lst);
// Quoted text of SQL (between ', " or `; inside ' and " a backslash escapes the next
// character): how many characters from position i belong to quoted text, 0 when the
// character at i stands outside. Quote carries the open quote from call to call.
qsizetype SqlQuotedSpan(const QString &Sql, qsizetype i, QChar &Quote);
// The first Needle outside quoted text, -1 when there is none.
qsizetype SqlIndexOutsideQuotes(const QString &Sql, const QString &Needle, Qt::CaseSensitivity Cs);
