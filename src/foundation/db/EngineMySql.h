#pragma once

#include <functional>

#include "foundation/db/AbstractDbEngine.h"

struct st_mysql;

// The engine on a MariaDB/MySQL server. The client library is loaded at run time:
// "libmariadb.so.3" beside the program (or its parent folder), else the system's.
// Every connection talks utf8mb4 unless the parameter "CharSet" names another character
// set, and runs with an empty session sql_mode. Each call runs one statement unless it is
// meant as a script (see TAbstractDbEngine).
class TEngineMySql : public TAbstractDbEngine
{
public:
    // Asked to pick a client library file after it was not found or not compatible; a
    // picked file is written to FileName and true answered. None set counts as declined.
    static std::function<bool(QString &FileName)> DllFilePicker;

    // Where the table comment option of a CREATE/ALTER TABLE statement starts (-1 for none
    // and for any other statement): statements run through the engine go without it.
    static qsizetype TableCommentStart(const QString &Sql);

    explicit TEngineMySql(QObject *AOwner = nullptr);
    ~TEngineMySql() override;

    void Connect() override;
    void DisConnect() override;
    bool UseDatabase(const QString &sDatabaseName) override;
    bool IsRemark(const QString &Sql) override;
    void ReConnect() override;
    bool IsNumericField(TAbstractRecordSet *rSet, int FieldIndex) override;
    TFieldInfo GetFieldData(TAbstractRecordSet *rSet, int FieldIndex) override;
    int GetFieldLength(TAbstractRecordSet *rSet, int FieldIndex) override;
    int ExecuteSimpleQuery(const QString &QueryStr) override;
    bool ForeignKeysEnable(bool AValue) override;
    // Sends nothing to the server (its limit is not the client's to change); refreshes the
    // known limit when PacketSize is above it.
    void SetMaxAllowedPacketSize(int PacketSize) override;
    // Raises EDbFatalError; an empty Msg becomes "<error number> - <error text>".
    void Fail(const QString &Msg) override;
    // The first row's cell as text ("" for SQL NULL); an invalid variant for no row or a
    // failed query.
    QVariant GetValue(const QString &QueryStr, int FldIndex = 0) override;
    qint64 GetBlobValue(const QString &QueryStr, void *Buffer, qint64 BufferSize) override;
    qint64 GetBlobBuffer(const QString &QueryStr, QByteArray &Buffer) override;
    using TAbstractDbEngine::GetBlobStream;
    void GetBlobStream(const QString &QueryStr, QIODevice *Stream) override;
    std::unique_ptr<TAbstractRecordSet> CreateRecordSet(const QString &DbName, const QString &QueryStr,
                                                        bool ForwardOnly = false) override;
    // The bytes go as a _binary string, escaped by the client library for the connection's
    // character set: half the bytes of EscapeBlob's hexadecimal, nothing converted.
    std::unique_ptr<TAbstractRecordSet> CreateRecordSetWithBytes(const QString &Head, const QByteArray &Bytes,
                                                                 const QString &Tail) override;
    int ErrorNo() override;
    QString ErrorMsg() override;
    // "0x" and two upper-case hexadecimal digits per byte.
    QString EscapeBlob(const QByteArray &Value) override;
    // Backslash-escapes \ ' " NUL LF CR and character 26 for a quoted SQL literal.
    QString EscapeString(const QString &Value) override;
    QString EscapePChar(const QByteArray &P) override;
    qint64 LastInsertId() override;
    // True when the connection answers. A lost connection outside a transaction is made
    // again (true when that worked); inside one the transaction fails and false is
    // answered. Kept idle connections alive through the data module's timer.
    bool Ping() override;
    void *InternalObj() override;
    // The connection's socket, -1 without one (lets a caller wait for the server to close
    // an idle connection without sending anything).
    int Socket() const;
    void Assign(const TAbstractDbEngine *Source) override;

    // Table positions and the server-specific parts of SQL dumps (EngineMySqlDump.cpp).
    qint64 TableFindCond(TAbstractTable *Table, const QString &Cond) override;
    QString GetDbExportStringStart(const QStringList *AList = nullptr) override;
    QString GetDbExportStringEnd() override;
    QString ExportTableDef(const QString &DbName, const QString &TableName, bool PutRemarks) override;
    int ExportTableData(const QString &DbName, const QString &TableName, QIODevice *Stream, const QString &Cond,
                        bool PutRemarks) override;
    int ExportTableData(const QString &DbName, const QString &TableName, QStringList &Lst, const QString &Cond,
                        bool PutRemarks) override;
    void ScriptChangedDatabase() override;
    // The table has rows (that meet Cond).
    bool TableHasRows(const QString &DbName, const QString &TableName, const QString &Cond);
    // A restore runs its statements as the file's bytes on the connection it started on:
    // it never reconnects, and a statement after the connection changed fails.
    void BeginRestore() override;
    bool RunRestoreStatement(const QByteArray &Sql) override;
    // Views, routines, triggers, events and the restore's database swap
    // (EngineMySqlRestore.cpp).
    bool ListStoredObjects(const QString &DbName, std::vector<TDbStoredObject> &Objects) override;
    bool CreateStoredObject(const QString &DbName, const TDbStoredObject &Object) override;
    bool DropStoredObject(const QString &DbName, const TDbStoredObject &Object) override;
    bool BeginRestoreDatabase(const QString &Target, const QString &CharSet, const QString &Collation,
                              QString &Scratch) override;
    bool ReplaceDatabase(const QString &Scratch, const QString &Target, bool KeepRoutines) override;
    void DropRestoreDatabase(const QString &Scratch) override;

    bool DoConnect(QString &Errors);
    // The server's packet limit for this connection (the smaller of its global and session
    // values), read once and again when Renew is set.
    int MaxAllowedPacket(bool Renew);
    // The statement that puts a session into the mode the engine works in.
    static QString SessionModeSql();
    const QString &DllFile() const { return FDllFile; }
    void SetDllFile(const QString &Value) { FDllFile = Value; }
    // The character set this engine's connections use.
    QString CharSet() const;

    // Text of the connection's character set to and from the server's bytes.
    QByteArray ToServer(const QString &S) const;
    QString FromServer(const char *P, qsizetype Len) const;

protected:
    st_mysql *MySQL = nullptr;
    QString FDllFile;
    int FMaxAllowedPacket = 0;
    QString FLastDatabase;
    // The character set of the open connection, taken when it was made.
    QString FConnCharSet;
    bool FConnUtf8 = true;
    unsigned long FRestoreThread = 0; // connection id a running restore started on
    qsizetype FRestoreLimit = 0;      // bytes a restore statement may have on that connection

    bool SendTransCommand(TSqlCommands Kind) override;
    bool WriteCommitMark(const QString &Table, const QString &Token) override;
    void ReportCommitLost(int ErrNo, const QString &Msg) override;

public:
    // Asked on a new connection when this one is lost (never inside an open transaction of
    // this engine on a lost connection: that one has nothing to ask with). The mark is read
    // with a lock, so a COMMIT the server is still carrying out is waited for.
    TCommitOutcome CheckCommitMark(const QString &Table, const QString &Token) override;

protected:

private:
    // Streams the rows of a table (EngineMySqlDump.cpp); see there.
    int StreamRows(const QString &DbName, const QString &TableName, const QString &Cond, qint64 Limit,
                   qint64 PrefixLen, const std::function<void()> &FirstRow,
                   const std::function<bool(QByteArrayView Rows, bool Closed)> &Emit);
    // The statements of a text of several (none for one statement). Several are refused
    // (reported, false) unless MltiStatements is on.
    bool scriptPieces(const QString &QueryStr, QStringList &Pieces);
    // A text of several statements (MltiStatements on): runs all but the last one by one
    // and gives the last in Last (a null text for a single statement). False when one of
    // them failed (reported).
    bool RunLeadingStatements(const QString &QueryStr, QString &Last);
    // Sends one statement of a restore, already in the server's bytes.
    bool sendRestorePiece(const QByteArray &Sql);
    // Sends one statement of a script and takes all its results; the affected rows of it
    // in *Affected when asked. False when it failed (reported).
    bool SendScriptPiece(const QString &Piece, int *Affected);
    // Sends one statement without asking the server first whether it is there. When the
    // connection turns out lost outside a transaction, a new one is made and the
    // statement sent once more; inside a transaction the transaction fails. Statements of
    // a failed transaction are refused (TransControl: BEGIN/COMMIT/ROLLBACK themselves).
    bool sendQuery(const QString &Sql, bool TransControl = false);
    // The same for a statement already in the server's bytes.
    bool sendBytes(const QByteArray &Sql, bool TransControl = false);
    // The result of the statement just sent, as a record set (reported and null on failure;
    // Sql names the statement in the report).
    std::unique_ptr<TAbstractRecordSet> takeRecordSet(const QString &DbName, const QString &Sql, bool ForwardOnly);
    // After a failed statement: a lost connection or a deadlock ends the transaction.
    void noteFailure();
    // Whether the session holds work that a new connection would lose: a transaction of
    // this engine, or one the server reports open (a script's own START TRANSACTION or
    // autocommit switched off).
    bool sessionInTransaction() const;
    // Replaces a lost connection without raising; on failure the error LostNo with the
    // connection's message is what ErrorNo/ErrorMsg report.
    bool reconnectQuietly(int LostNo);
    void setOwnError(int No, const QString &Msg);
    QString connCharSet() const;
    // Bytes escaped for a quoted literal of a statement on this connection, as the client
    // library escapes them; the length written to To (room for twice their size).
    qsizetype escapeBlob(char *To, const QByteArray &Bytes);
    void *storeLastResult();
    // On a node of a Galera cluster (wsrep_on set for this session): the session's
    // wsrep_sync_wait in SyncWait; empty on one server. False when it could not be asked.
    bool clusterSyncWait(QString &SyncWait);

    // Whether a lock wait that timed out ended the whole transaction (read from the server
    // the first time one does on this connection).
    bool timeoutEndsTransaction();
    int FTimeoutRollsBack = -1;
    // The connection was found lost: the server's last status no longer tells anything.
    bool FConnLost = false;
    // An error of the engine itself (refused statement, failed reconnection); 0 for none.
    int FOwnErrNo = 0;
    QString FOwnErrMsg;
};

// The program's folder and its parent, each with a trailing separator.
QString GetApplicationDir();
QString GetApplicationDirParent();
// DllName in the program's folder; when no such file exists, in its parent folder; when
// neither exists, DllName alone (left to the system's library search).
QString GetApplicationDllPath(const QString &DllName);
// Asks the installed picker for a client library file; false when declined.
bool GetDllFileName(QString &FileName);
// Applies the replacement pairs in order; the two lists must be of equal length.
QString StringReplaceExt(const QString &S, const QStringList &OldPattern, const QStringList &NewPattern,
                         Qt::CaseSensitivity Cs = Qt::CaseSensitive);
