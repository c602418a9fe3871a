#include "foundation/db/EngineMySql.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <array>
#include <cstring>

#include "foundation/SqlLexer.h"
#include "foundation/VarRec.h"
#include "foundation/db/MySqlClient.h"
#include "foundation/db/RecordSetMySql.h"

using namespace mysqlclient;

namespace {

const QString kApplicationPath = QStringLiteral("{APPLICATION_PATH}");
const QString kClientLibrary = QStringLiteral("libmariadb.so.3");
const QString kDefaultCharSet = QStringLiteral("utf8mb4");
// The session mode every connection works in: the program relies on the server's
// non-strict mode, and its escapers on backslash escapes (no NO_BACKSLASH_ESCAPES).
constexpr char kSessionMode[] = "SET SESSION sql_mode=''";
// The largest packet the protocol carries: the client library never refuses a statement
// or a row the server would take.
constexpr size_t kClientPacketLimit = size_t(1) << 30;

// Character sets in which a byte below 0x80 is always a character of its own (single-byte
// sets, and UTF-8, whose multibyte characters are made of bytes from 0x80 up): there the
// client library escapes bytes one by one, whatever the bytes around them.
bool escapesByteByByte(const QString &CharSet)
{
    static const char *const sets[] = {"utf8mb4", "utf8mb3", "utf8", "latin1", "ascii", "binary",
                                       "cp1250", "cp1251", "cp1256", "cp1257"};
    for (const char *s : sets)
        if (CharSet.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Bytes escaped as the client library escapes them with backslashes in such a character
// set: the same bytes out. The library asks the character set about every byte (most of
// the cost of sending a compressed e-invoice); here a byte is looked up once. Returns the
// length written to To, which has room for twice N.
qsizetype escapeBytes(char *To, const char *From, qsizetype N)
{
    static constexpr auto escapes = [] {
        std::array<char, 256> t{};
        t[0] = '0';
        t[size_t('\n')] = 'n';
        t[size_t('\r')] = 'r';
        t[size_t('\\')] = '\\';
        t[size_t('\'')] = '\'';
        t[size_t('"')] = '"';
        t[0x1a] = 'Z';
        return t;
    }();
    char *out = To;
    for (qsizetype i = 0; i < N; ++i) {
        const char e = escapes[static_cast<unsigned char>(From[i])];
        if (e) {
            *out++ = '\\';
            *out++ = e;
        } else
            *out++ = From[i];
    }
    return out - To;
}

bool isIdentifier(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c.isDigit() || c == QLatin1Char('_') || (c.unicode() < 128 && c.isLetter())))
            return false;
    return true;
}

// The next blank-separated word of s from i on (i moves past it); empty at the end.
QStringView nextWord(QStringView s, qsizetype &i)
{
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    while (i < s.size() && !s.at(i).isSpace())
        ++i;
    return s.mid(start, i - start);
}

bool isWord(QStringView w, QLatin1String word)
{
    return w.compare(word, Qt::CaseInsensitive) == 0;
}

// Whether the statement defines or alters a table: CREATE [OR REPLACE] [TEMPORARY] TABLE
// or ALTER [ONLINE] [IGNORE] TABLE. Read in place: this runs for every statement.
bool isTableDefinition(const QString &sql)
{
    const QStringView s = QStringView(sql).left(80);
    qsizetype i = 0;
    QStringView w = nextWord(s, i);
    if (isWord(w, QLatin1String("CREATE"))) {
        w = nextWord(s, i);
        if (isWord(w, QLatin1String("OR"))) {
            qsizetype j = i;
            if (isWord(nextWord(s, j), QLatin1String("REPLACE"))) {
                i = j;
                w = nextWord(s, i);
            }
        }
        if (isWord(w, QLatin1String("TEMPORARY")))
            w = nextWord(s, i);
    } else if (isWord(w, QLatin1String("ALTER"))) {
        w = nextWord(s, i);
        if (isWord(w, QLatin1String("ONLINE")))
            w = nextWord(s, i);
        if (isWord(w, QLatin1String("IGNORE")))
            w = nextWord(s, i);
    } else {
        return false;
    }
    return isWord(w, QLatin1String("TABLE")) || w.startsWith(QLatin1String("TABLE`"), Qt::CaseInsensitive);
}

bool isBlank(QStringView s)
{
    for (QChar c : s)
        if (!c.isSpace())
            return false;
    return true;
}

// Where a CREATE/ALTER TABLE statement's table comment option starts (in code, outside
// the column list). -1 for any other statement, so that the same letters inside data are
// never touched. The quick word check keeps the full reading to table definitions.
qsizetype tableCommentPos(const QString &sql)
{
    return isTableDefinition(sql) ? SqlTableCommentPos(sql) : -1;
}

} // namespace

std::function<bool(QString &FileName)> TEngineMySql::DllFilePicker;

qsizetype TEngineMySql::TableCommentStart(const QString &Sql)
{
    return tableCommentPos(Sql);
}

QString GetApplicationDir()
{
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return QDir(exe.canonicalFilePath()).absolutePath().section(QLatin1Char('/'), 0, -2) + QLatin1Char('/');
}

QString GetApplicationDirParent()
{
    QDir d(GetApplicationDir());
    d.cdUp();
    QString p = d.absolutePath();
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

QString GetApplicationDllPath(const QString &DllName)
{
    const QString here = GetApplicationDir() + DllName;
    if (QFileInfo::exists(here))
        return here;
    const QString parent = GetApplicationDirParent() + DllName;
    if (QFileInfo::exists(parent))
        return parent;
    return DllName;
}

bool GetDllFileName(QString &FileName)
{
    if (!TEngineMySql::DllFilePicker)
        return false;
    QString picked;
    if (!TEngineMySql::DllFilePicker(picked) || picked.isEmpty())
        return false;
    FileName = picked;
    return true;
}

QString StringReplaceExt(const QString &S, const QStringList &OldPattern, const QStringList &NewPattern,
                         Qt::CaseSensitivity Cs)
{
    if (OldPattern.size() != NewPattern.size())
        throw std::logic_error("StringReplaceExt: pattern lists differ in length");
    QString r = S;
    for (qsizetype i = 0; i < OldPattern.size(); ++i)
        r.replace(OldPattern[i], NewPattern[i], Cs);
    return r;
}

TEngineMySql::TEngineMySql(QObject *AOwner) : TAbstractDbEngine(AOwner)
{
    FDateFormat = QStringLiteral("yyyy-mm-dd");
    FServerType = QStringLiteral("MySql");
    FServerName = QStringLiteral("LocalHost");
    FUserName = QStringLiteral("root");
    FPort = 3306;
    FDllFile = kApplicationPath;
}

TEngineMySql::~TEngineMySql()
{
    FDestroying = true;
    if (FConnected || MySQL)
        DisConnect();
}

QString TEngineMySql::CharSet() const
{
    const QString cs = FOtherParams.Values(QStringLiteral("CharSet")).trimmed();
    return isIdentifier(cs) ? cs : kDefaultCharSet;
}

QString TEngineMySql::connCharSet() const
{
    return MySQL ? FConnCharSet : CharSet();
}

QByteArray TEngineMySql::ToServer(const QString &S) const
{
    if (MySQL && FConnUtf8)
        return S.toUtf8();
    return encode(connCharSet(), S);
}

QString TEngineMySql::FromServer(const char *P, qsizetype Len) const
{
    if (MySQL && FConnUtf8)
        return QString::fromUtf8(P, Len);
    return decode(connCharSet(), P, Len);
}

void TEngineMySql::Connect()
{
    QString path = FDllFile;
    if (path.compare(kApplicationPath, Qt::CaseInsensitive) == 0)
        path = GetApplicationDllPath(kClientLibrary);
    const TLibState st = load(path);
    SetLastErrorNo(int(st));
    if (st == lsNotFound || st == lsNotCompatible) {
        const QString msg = st == lsNotFound ? QStringLiteral("Client Library not found \"%1\"").arg(path)
                                             : QStringLiteral("Client Library it is not compatible");
        SetLastErrorMsg(msg);
        FDllFile = kClientLibrary;
        QString picked;
        if (GetDllFileName(picked))
            FDllFile = picked;
        else
            Fail(msg);
    }
    if (st != lsReady) {
        SetLastErrorMsg(QStringLiteral("Not Ready"));
        return;
    }
    if (MySQL) {
        api().close(MySQL);
        MySQL = nullptr;
        TransactionLost();
    }
    QString errors;
    if (!DoConnect(errors))
        Fail(errors);
    TAbstractDbEngine::Connect();
}

bool TEngineMySql::DoConnect(QString &Errors)
{
    Errors.clear();
    if (state() != lsReady) {
        Errors = QStringLiteral("Not Ready");
        return false;
    }
    const Api &a = api();
    MySQL = a.init(nullptr);
    if (!MySQL) {
        Errors = QStringLiteral("Couldn't initiate Engine object");
        return false;
    }
    const unsigned timeout = unsigned(VarToInt(FOtherParams.Values(QStringLiteral("TimeOut")), 30));
    // The connection's character set, looked up once here rather than for every statement.
    FConnCharSet = CharSet();
    FConnUtf8 = isUtf8(FConnCharSet);
    const QByteArray cs = FConnCharSet.toLatin1();
    if (a.options(MySQL, MYSQL_OPT_CONNECT_TIMEOUT, &timeout) != 0
        || a.options(MySQL, MYSQL_SET_CHARSET_NAME, cs.constData()) != 0
        || a.options(MySQL, MYSQL_OPT_MAX_ALLOWED_PACKET, &kClientPacketLimit) != 0) {
        a.close(MySQL);
        MySQL = nullptr;
        return false;
    }
    unsigned long flags = unsigned(VarToInt(FOtherParams.Values(QStringLiteral("Compress")), 0)) << 5;
    // Several results (stored procedures) may come back, but the server never takes more
    // than one statement per call: scripts are split here (ExecuteSimpleQuery), so a value
    // that escaped its quotes cannot add a statement of its own.
    flags |= 131072; // CLIENT_MULTI_RESULTS
    const QByteArray host = FServerName.toUtf8(), user = FUserName.toUtf8(), pass = FPassward.toUtf8();
    // Set per session so that other users of the server keep theirs.
    if (!a.real_connect(MySQL, host.constData(), user.constData(), pass.constData(), nullptr, unsigned(FPort),
                        nullptr, flags)
        || a.real_query(MySQL, kSessionMode, sizeof(kSessionMode) - 1) != 0) {
        FConnected = false;
        Errors = ErrorMsg();
        if (Errors.isEmpty())
            Errors = QStringLiteral("Couldn't connect to MySQL at ") + FServerName;
        a.close(MySQL);
        MySQL = nullptr;
        return false;
    }
    FConnected = true;
    FConnLost = false;
    FTimeoutRollsBack = -1;
    return true;
}

void TEngineMySql::DisConnect()
{
    if (MySQL) {
        // The server rolls back what the session left open.
        TransactionLost();
        // Streamed results read from the connection and must go before it.
        for (TAbstractRecordSet *rs : RecordSets)
            if (auto *m = dynamic_cast<TRecordSetMySql *>(rs); m && m->Streaming())
                m->ReleaseResult();
        api().close(MySQL);
        MySQL = nullptr;
    }
    FLastDatabase.clear();
    TAbstractDbEngine::DisConnect();
}

void TEngineMySql::ReConnect()
{
    const QString db = FLastDatabase.isEmpty() ? WorkDb : FLastDatabase;
    DisConnect();
    QString errors;
    if (!DoConnect(errors))
        Fail(errors);
    FLastDatabase.clear();
    setOwnError(0, QString());
    // The new connection has no database selected yet; take up the one in use before.
    if (!db.isEmpty())
        UseDatabase(db);
}

bool TEngineMySql::Ping()
{
    // An engine disconnected on purpose stays so; a lost one is tried again.
    if (!MySQL && !FConnLost)
        return false;
    if (MySQL && !FConnLost && api().ping(MySQL) == 0)
        return true;
    if (sessionInTransaction()) {
        FConnLost = true;
        TransactionLost();
        return false;
    }
    return reconnectQuietly(2006);
}

bool TEngineMySql::sessionInTransaction() const
{
    if (FTransDepth > 0)
        return true;
    if (!MySQL || FConnLost)
        return false;
    const unsigned st = MySQL->server_status;
    return (st & SERVER_STATUS_IN_TRANS) || !(st & SERVER_STATUS_AUTOCOMMIT);
}

void TEngineMySql::setOwnError(int No, const QString &Msg)
{
    FOwnErrNo = No;
    FOwnErrMsg = Msg;
    FRefusalRepeatsFailure = false;
}

bool TEngineMySql::timeoutEndsTransaction()
{
    if (FTimeoutRollsBack < 0) {
        // Asked once a connection, the first time a lock wait times out; the error that
        // came is kept as the connection's own.
        const Api &a = api();
        const int no = int(a.errno_(MySQL));
        const QString msg = QString::fromUtf8(a.error(MySQL));
        static const char ask[] = "SELECT @@innodb_rollback_on_timeout";
        FTimeoutRollsBack = 0;
        if (a.real_query(MySQL, ask, sizeof(ask) - 1) == 0) {
            if (MYSQL_RES *res = a.store_result(MySQL)) {
                MYSQL_ROW row = a.fetch_row(res);
                FTimeoutRollsBack = row && row[0] && QByteArray(row[0]).toInt() == 1 ? 1 : 0;
                a.free_result(res);
            }
        }
        setOwnError(no, msg);
    }
    FTimeoutEndsTransaction = FTimeoutRollsBack == 1;
    return FTimeoutEndsTransaction;
}

bool TEngineMySql::reconnectQuietly(int LostNo)
{
    const QString db = FLastDatabase.isEmpty() ? WorkDb : FLastDatabase;
    DisConnect();
    QString errors;
    if (!DoConnect(errors)) {
        setOwnError(LostNo, errors.isEmpty() ? QStringLiteral("Lost connection to the server") : errors);
        FConnLost = true;
        return false;
    }
    FLastDatabase.clear();
    // The new connection takes up the database in use before.
    if (!db.isEmpty() && api().select_db(MySQL, ToServer(db).constData()) == 0)
        FLastDatabase = db;
    return true;
}

void TEngineMySql::noteFailure()
{
    if (!MySQL)
        return;
    const int no = int(api().errno_(MySQL));
    if (IsConnectionLost(no)) {
        FConnLost = true;
        TransactionLost();
    } else if (no == 1213 || (no == 1205 && timeoutEndsTransaction())) {
        // A deadlock (or a lock wait, where the server is set to end the transaction for
        // it): the server rolled the whole transaction back. Any statement sent after it
        // would be saved on its own.
        TransactionLost();
    }
}

bool TEngineMySql::sendQuery(const QString &Sql, bool TransControl)
{
    return sendBytes(ToServer(DoCodePageEncode(Sql)), TransControl);
}

bool TEngineMySql::sendBytes(const QByteArray &b, bool TransControl)
{
    setOwnError(0, QString());
    if (!TransControl && TransFailed()) {
        const int cause = FailureNo();
        if (cause != 0 && cause != ErrTransactionFailed && !IsConnectionLost(cause)) {
            // The server ended the transaction (a deadlock, a write another node of a
            // cluster certified first): its error is why nothing is saved, not this refusal.
            setOwnError(cause, FailureMsg());
            FRefusalRepeatsFailure = true;
        } else {
            setOwnError(ErrTransactionFailed,
                        QStringLiteral("The transaction failed before this statement (the connection was lost or the "
                                       "transaction rolled back); nothing of it is saved"));
        }
        return false;
    }
    if (!TransControl && AfterCommitAhead()) {
        setOwnError(ErrTransactionFailed,
                    QStringLiteral("The transaction was ended by its last statement; this one would be saved on its "
                                   "own and is not sent"));
        return false;
    }
    const Api &a = api();
    if (MySQL && !FConnLost && a.real_query(MySQL, b.constData(), (unsigned long)b.size()) == 0)
        return true;
    const int no = MySQL && !FConnLost ? int(a.errno_(MySQL)) : 2006;
    if (MySQL && !FConnLost && !IsConnectionLost(no)) {
        noteFailure();
        return false;
    }
    // The connection is gone. Work of an open transaction went with it: never carried on
    // over a new connection, where its remaining statements would be saved on their own.
    if (sessionInTransaction()) {
        FConnLost = true;
        if (!MySQL)
            setOwnError(no, QStringLiteral("Lost connection to the server"));
        TransactionLost();
        return false;
    }
    FConnLost = true;
    if (!reconnectQuietly(no))
        return false;
    if (a.real_query(MySQL, b.constData(), (unsigned long)b.size()) == 0)
        return true;
    noteFailure();
    return false;
}

bool TEngineMySql::SendTransCommand(TSqlCommands Kind)
{
    if (Kind == scRollBack) {
        // A lost connection has rolled back already; nothing to reconnect for.
        if (!MySQL || FConnLost)
            return true;
        setOwnError(0, QString());
        if (api().real_query(MySQL, "ROLLBACK", 8) == 0)
            return true;
        noteFailure();
        if (FConnLost)
            return true;
        NotifyError(QStringLiteral("ROLLBACK"));
        return false;
    }
    const QString word = Kind == scBeginTrans ? QStringLiteral("BEGIN") : QStringLiteral("COMMIT");
    if (sendQuery(word, true))
        return true;
    // The answer to a marked COMMIT was lost: Commit finds out what happened before
    // anything is reported.
    if (Kind == scCommit && FCommitMarked && FConnLost)
        return false;
    NotifyError(word);
    return false;
}

bool TEngineMySql::WriteCommitMark(const QString &Table, const QString &Token)
{
    const QString sql = QStringLiteral("INSERT INTO %1 (Token, MarkTime) VALUES ('%2', NOW())")
                            .arg(SqlIdentText(Table), EscapeString(Token));
    if (!sendQuery(sql)) {
        // A database without the table: the transaction goes on without a mark.
        noteFailure();
        setOwnError(0, QString());
        return false;
    }
    return true;
}

TCommitOutcome TEngineMySql::CheckCommitMark(const QString &Table, const QString &Token)
{
    if (Token.isEmpty())
        return coUnknown;
    if (!MySQL || FConnLost) {
        if (InTransaction() || !reconnectQuietly(2013))
            return coUnknown;
    }
    // A node of a Galera cluster answers a read from what it has applied so far: a COMMIT
    // certified just before its node died may not be applied on this one yet, and a plain
    // read would take it for rolled back (and the document would be saved a second time).
    // There the lookup waits until the node has applied every write certified before it;
    // the session's own setting is put back after. One server answers as it always did.
    QString syncWait;
    if (!clusterSyncWait(syncWait))
        return coUnknown;
    const bool causal = !syncWait.isEmpty();
    if (causal
        && !sendQuery(QStringLiteral("SET SESSION wsrep_sync_wait = %1").arg(QString::number(syncWait.toInt() | 1))))
        return coUnknown;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Token='%2' FOR UPDATE")
                            .arg(SqlIdentText(Table), EscapeString(Token));
    TCommitOutcome outcome = coUnknown;
    if (sendQuery(sql)) {
        const Api &a = api();
        auto *res = static_cast<MYSQL_RES *>(storeLastResult());
        if (res && a.errno_(MySQL) == 0 && a.num_rows(res) > 0) {
            MYSQL_ROW row = a.fetch_row(res);
            if (row && row[0])
                outcome = QByteArray(row[0]).toLongLong() > 0 ? coCommitted : coRolledBack;
        }
        if (res)
            a.free_result(res);
    }
    if (outcome == coUnknown)
        noteFailure();
    // (A setting that could not be put back only makes this session's reads wait too.)
    if (causal && MySQL && !FConnLost) {
        const QByteArray back = QByteArrayLiteral("SET SESSION wsrep_sync_wait = ") + syncWait.toLatin1();
        api().real_query(MySQL, back.constData(), (unsigned long)back.size());
    }
    return outcome;
}

bool TEngineMySql::clusterSyncWait(QString &SyncWait)
{
    SyncWait.clear();
    if (!sendQuery(QStringLiteral("SHOW SESSION VARIABLES WHERE Variable_name IN ('wsrep_on', 'wsrep_sync_wait')")))
        return false;
    const Api &a = api();
    auto *res = static_cast<MYSQL_RES *>(storeLastResult());
    if (!res)
        return a.errno_(MySQL) == 0;
    bool on = false;
    QString wait;
    while (MYSQL_ROW row = a.fetch_row(res)) {
        if (!row[0] || !row[1])
            continue;
        const QByteArray name(row[0]), value(row[1]);
        if (name.compare("wsrep_on", Qt::CaseInsensitive) == 0)
            on = value.compare("ON", Qt::CaseInsensitive) == 0 || value == "1";
        else if (name.compare("wsrep_sync_wait", Qt::CaseInsensitive) == 0)
            wait = QString::fromLatin1(value);
    }
    a.free_result(res);
    bool number = false;
    wait.toInt(&number);
    if (on && number)
        SyncWait = wait;
    return true;
}

void TEngineMySql::ReportCommitLost(int ErrNo, const QString &Msg)
{
    setOwnError(ErrNo, Msg);
    NotifyError(QStringLiteral("COMMIT"));
}

// Stores the results of the statement just sent; of several, the last set of rows is
// kept. A CALL ends with a status result that carries no rows: the procedure's last
// SELECT is its answer, not that status.
void *TEngineMySql::storeLastResult()
{
    const Api &a = api();
    MYSQL_RES *res = a.store_result(MySQL);
    // A statement can fail while its rows come (an INSERT ... RETURNING that meets a
    // duplicate key, a query stopped half-way): the error stays for the caller, which
    // asking for a next result would clear.
    while (a.errno_(MySQL) == 0 && a.next_result(MySQL) == 0) {
        MYSQL_RES *next = a.store_result(MySQL);
        if (!next)
            continue;
        if (res)
            a.free_result(res);
        res = next;
    }
    return res;
}

bool TEngineMySql::UseDatabase(const QString &sDatabaseName)
{
    // An empty name on a connection with no database selected asks for nothing.
    if (sDatabaseName == FLastDatabase)
        return true;
    if (!MySQL)
        return false;
    setOwnError(0, QString());
    const QByteArray name = ToServer(sDatabaseName);
    int rc = FConnLost ? -1 : api().select_db(MySQL, name.constData());
    if (rc != 0 && (FConnLost || IsConnectionLost(int(api().errno_(MySQL))))) {
        // Lost: made again outside a transaction, which fails inside one.
        const int no = FConnLost ? 2006 : int(api().errno_(MySQL));
        if (sessionInTransaction()) {
            FConnLost = true;
            TransactionLost();
        } else {
            FConnLost = true;
            if (reconnectQuietly(no))
                rc = api().select_db(MySQL, name.constData());
        }
    }
    if (rc == 0) {
        FLastDatabase = sDatabaseName;
        return true;
    }
    NotifyError(sDatabaseName);
    return false;
}

bool TEngineMySql::IsRemark(const QString &Sql)
{
    return Sql.startsWith(QLatin1Char('#')) || Sql.startsWith(QLatin1String("-- "));
}

bool TEngineMySql::IsNumericField(TAbstractRecordSet *rSet, int FieldIndex)
{
    auto *rs = dynamic_cast<TRecordSetMySql *>(rSet);
    if (!rs || FieldIndex < 0 || FieldIndex >= rs->FieldsCount())
        return false;
    const st_mysql_field *f = rs->Field(FieldIndex);
    if (!f)
        return false;
    const int t = int(f->type);
    return (t >= 0 && t <= 5) || t == 8 || t == 9 || t == 13 || t == 16 || t == 246;
}

TFieldInfo TEngineMySql::GetFieldData(TAbstractRecordSet *rSet, int FieldIndex)
{
    TFieldInfo info;
    auto *rs = dynamic_cast<TRecordSetMySql *>(rSet);
    const st_mysql_field *f = rs ? rs->Field(FieldIndex) : nullptr;
    if (!f)
        return info;
    info.fName = QString::fromUtf8(f->name, f->name_length).left(50);
    info.fMaxLen = int(f->max_length);
    info.fLength = int(f->length);
    info.fDefault = QVariant(f->def ? QString::fromUtf8(f->def, f->def_length) : QString());
    info.fType = MySqlFieldType(int(f->type), f->charsetnr);
    switch (info.fType) {
    case ftInteger:
    case ftNumeric:
        info.fFormat = QStringLiteral("%S");
        break;
    case ftBinary:
        info.fFormat = QStringLiteral("*");
        break;
    default:
        info.fFormat = QStringLiteral("'%S'");
        break;
    }
    return info;
}

int TEngineMySql::GetFieldLength(TAbstractRecordSet *rSet, int FieldIndex)
{
    auto *rs = dynamic_cast<TRecordSetMySql *>(rSet);
    return rs ? rs->GetRawDataLength(FieldIndex) : 0;
}

int TEngineMySql::ExecuteSimpleQuery(const QString &QueryStr)
{
    if (isBlank(QueryStr)) {
        FireQueryDone();
        return 0;
    }
    if (!CanExecuteQuery())
        return -1;
    QStringList pieces;
    if (!scriptPieces(QueryStr, pieces))
        return -1;
    if (!pieces.isEmpty()) {
        // The connection takes one statement per call: a script runs statement by
        // statement, stops at the first failure and answers the first one's rows.
        int first = -1;
        for (qsizetype i = 0; i < pieces.size(); ++i)
            if (!SendScriptPiece(pieces[i], i == 0 ? &first : nullptr))
                return -1;
        DoLogCommand(QueryStr);
        FireQueryDone();
        return first;
    }
    QString sql = QueryStr;
    // Table comments are left out of table definitions (only there: the same letters in
    // data are data).
    const qsizetype cut = tableCommentPos(sql);
    if (cut >= 0) {
        sql.truncate(cut);
        while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == QLatin1Char(',')))
            sql.chop(1);
    }
    if (!sendQuery(sql)) {
        if (sql.startsWith(QLatin1String("SET "), Qt::CaseInsensitive) && ErrorNo() == 1055) {
            FireQueryDone();
            return -1;
        }
        NotifyError(sql);
        return -1;
    }
    const Api &a = api();
    int result = int(quint32(a.affected_rows(MySQL)));
    if (result < 0 && a.errno_(MySQL) == 0)
        result = 0;
    int status;
    do {
        if (MYSQL_RES *res = a.store_result(MySQL))
            a.free_result(res);
        status = a.next_result(MySQL);
    } while (status == 0);
    // A later statement of the same text failed: the text as a whole did not succeed.
    if (status > 0) {
        noteFailure();
        NotifyError(sql);
        return -1;
    }
    DoLogCommand(sql);
    FireQueryDone();
    return result;
}

bool TEngineMySql::ForeignKeysEnable(bool AValue)
{
    return ExecuteSimpleQuery(QStringLiteral("SET FOREIGN_KEY_CHECKS=") + (AValue ? QLatin1Char('1') : QLatin1Char('0')))
           != -1;
}

int TEngineMySql::MaxAllowedPacket(bool Renew)
{
    if (!Renew && FMaxAllowedPacket != 0)
        return FMaxAllowedPacket;
    auto read = [this](const QString &sql) {
        std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(QString(), sql, false);
        return rs ? VarToInt(rs->GetValue(0, 1), 0) : 0;
    };
    const int global = read(QStringLiteral("SHOW GLOBAL VARIABLES LIKE 'max_allowed_packet' "));
    const int local = read(QStringLiteral("SHOW LOCAL VARIABLES LIKE 'max_allowed_packet' "));
    FMaxAllowedPacket = std::min(global, local);
    return FMaxAllowedPacket;
}

void TEngineMySql::SetMaxAllowedPacketSize(int PacketSize)
{
    // The server's limit cannot be raised from here: its session value is read-only, and a
    // client program does not change the server for every other program (no SET GLOBAL).
    // The client library's own limit is the protocol's largest already; what is left is
    // to know the server's current one.
    if (PacketSize >= MaxAllowedPacket(false))
        MaxAllowedPacket(true);
}

QString TEngineMySql::SessionModeSql()
{
    return QString::fromLatin1(kSessionMode);
}

void TEngineMySql::Fail(const QString &Msg)
{
    QString m = Msg;
    if (m.isEmpty()) {
        const int no = ErrorNo();
        m = QStringLiteral("%1 - %2").arg(QString::number(no), ErrorMsg());
    }
    throw EDbFatalError(QStringLiteral("\r\n\r\nFatal Error\r\n===========\r\n") + m);
}

QVariant TEngineMySql::GetValue(const QString &QueryStr, int FldIndex)
{
    QString last;
    if (!RunLeadingStatements(QueryStr, last))
        return QVariant();
    if (!last.isNull())
        return GetValue(last, FldIndex);
    if (!sendQuery(QueryStr)) {
        NotifyError(QueryStr);
        return QVariant();
    }
    const Api &a = api();
    auto *res = static_cast<MYSQL_RES *>(storeLastResult());
    if (a.errno_(MySQL) != 0) {
        if (res)
            a.free_result(res);
        noteFailure();
        NotifyError(QueryStr);
        return QVariant();
    }
    QVariant result;
    if (res && a.num_rows(res) > 0 && FldIndex >= 0 && unsigned(FldIndex) < a.num_fields(res)) {
        MYSQL_ROW row = a.fetch_row(res);
        unsigned long *lengths = a.fetch_lengths(res);
        if (row) {
            const QString text = row[FldIndex] ? FromServer(row[FldIndex], qsizetype(lengths[FldIndex])) : QString();
            result = QVariant(DoCodePageDecode(text));
        }
    }
    if (res)
        a.free_result(res);
    return result;
}

qint64 TEngineMySql::GetBlobBuffer(const QString &QueryStr, QByteArray &Buffer)
{
    Buffer.clear();
    QString last;
    if (!RunLeadingStatements(QueryStr, last))
        return -1;
    if (!last.isNull())
        return GetBlobBuffer(last, Buffer);
    if (!sendQuery(QueryStr))
        return -1;
    const Api &a = api();
    auto *res = static_cast<MYSQL_RES *>(storeLastResult());
    qint64 len = -1;
    if (a.errno_(MySQL) == 0 && res && a.num_rows(res) > 0 && a.num_fields(res) > 0) {
        MYSQL_ROW row = a.fetch_row(res);
        unsigned long *lengths = a.fetch_lengths(res);
        if (row) {
            len = qint64(lengths[0]);
            if (row[0])
                Buffer = QByteArray(row[0], len);
        }
    }
    if (res)
        a.free_result(res);
    return len;
}

qint64 TEngineMySql::GetBlobValue(const QString &QueryStr, void *Buffer, qint64 BufferSize)
{
    QByteArray bytes;
    const qint64 len = GetBlobBuffer(QueryStr, bytes);
    if (len > 0 && Buffer && BufferSize > 0)
        std::memcpy(Buffer, bytes.constData(), size_t(std::min<qint64>(BufferSize, bytes.size())));
    return len;
}

void TEngineMySql::GetBlobStream(const QString &QueryStr, QIODevice *Stream)
{
    QByteArray bytes;
    if (GetBlobBuffer(QueryStr, bytes) > 0 && Stream)
        Stream->write(bytes);
}

std::unique_ptr<TAbstractRecordSet> TEngineMySql::CreateRecordSet(const QString &DbName, const QString &QueryStr,
                                                                  bool ForwardOnly)
{
    QString last;
    if (!RunLeadingStatements(QueryStr, last))
        return nullptr;
    if (!last.isNull())
        return CreateRecordSet(DbName, last, ForwardOnly);
    if (!DbName.isEmpty())
        UseDatabase(DbName);
    if (!sendQuery(QueryStr)) {
        NotifyError(QueryStr);
        return nullptr;
    }
    return takeRecordSet(DbName, QueryStr, ForwardOnly);
}

std::unique_ptr<TAbstractRecordSet> TEngineMySql::CreateRecordSetWithBytes(const QString &Head, const QByteArray &Bytes,
                                                                           const QString &Tail)
{
    // Escaping needs the connection's character set (a lost connection outside a
    // transaction is made again first, as a statement would).
    if (!MySQL && !sessionInTransaction())
        reconnectQuietly(2006);
    if (!MySQL || FMltiStatements)
        return TAbstractDbEngine::CreateRecordSetWithBytes(Head, Bytes, Tail);
    const QByteArray head = ToServer(DoCodePageEncode(Head));
    const QByteArray tail = ToServer(DoCodePageEncode(Tail));
    QByteArray sql;
    sql.reserve(head.size() + 2 * Bytes.size() + tail.size() + 10);
    sql.append(head).append("_binary'");
    const qsizetype at = sql.size();
    sql.resize(at + 2 * Bytes.size() + 1);
    sql.resize(at + escapeBlob(sql.data() + at, Bytes));
    sql.append('\'').append(tail);
    // Reports name the statement without its bytes.
    const QString named = Head + QStringLiteral("_binary'(%1 bytes)'").arg(Bytes.size()) + Tail;
    if (!sendBytes(sql)) {
        // A statement that may have committed and lost its answer is told of once its
        // outcome is known (see Commit).
        if (!(CommitAheadSent() && FConnLost))
            NotifyError(named);
        return nullptr;
    }
    return takeRecordSet(QString(), named, false);
}

qsizetype TEngineMySql::escapeBlob(char *To, const QByteArray &Bytes)
{
    // The session's mode decides how the library escapes (only quotes doubled under
    // NO_BACKSLASH_ESCAPES); it is asked with one quote, and the bytes are escaped here only
    // where the library would give the same bytes.
    char probe[3] = {};
    const bool backslashes = api().real_escape_string(MySQL, probe, "'", 1) == 2 && probe[0] == '\\';
    if (backslashes && escapesByteByByte(connCharSet()))
        return escapeBytes(To, Bytes.constData(), Bytes.size());
    return qsizetype(api().real_escape_string(MySQL, To, Bytes.constData(), (unsigned long)Bytes.size()));
}

std::unique_ptr<TAbstractRecordSet> TEngineMySql::takeRecordSet(const QString &DbName, const QString &QueryStr,
                                                                bool ForwardOnly)
{
    const Api &a = api();
    const bool streaming = ForwardOnly && !FMltiStatements;
    auto *res = streaming ? a.use_result(MySQL) : static_cast<MYSQL_RES *>(storeLastResult());
    if (a.errno_(MySQL) != 0) {
        if (res)
            a.free_result(res);
        noteFailure();
        if (!(CommitAheadSent() && FConnLost))
            NotifyError(QueryStr);
        return nullptr;
    }
    auto rs = std::make_unique<TRecordSetMySql>();
    rs->SetForwardOnly(ForwardOnly);
    rs->SetSql(QueryStr);
    rs->SetDbName(DbName);
    rs->SetStreaming(streaming);
    rs->Initiate(res, connCharSet());
    AddRecordSet(rs.get());
    if (!WorkDb.isEmpty())
        UseDatabase(WorkDb);
    return rs;
}

bool TEngineMySql::scriptPieces(const QString &QueryStr, QStringList &Pieces)
{
    Pieces.clear();
    const qsizetype semi = QueryStr.indexOf(QLatin1Char(';'));
    if (semi < 0)
        return true;
    // The builders end every statement with "; ": one ";" with only blanks after it
    // cannot part the text in two, whatever it stands in, so the text is not lexed.
    if (QueryStr.indexOf(QLatin1Char(';'), semi + 1) < 0) {
        qsizetype k = semi + 1;
        while (k < QueryStr.size() && QueryStr.at(k).isSpace())
            ++k;
        if (k == QueryStr.size())
            return true;
    }
    QStringList pieces = SqlStatements(QueryStr, true, false);
    if (pieces.size() < 2)
        return true;
    if (!FMltiStatements) {
        // Refused here rather than left to the server, so that the error says why.
        setOwnError(ErrSeveralStatements,
                    QStringLiteral("A text of %1 statements was given where one statement is run; scripts go "
                                   "through the script runner")
                        .arg(pieces.size()));
        NotifyError(QueryStr);
        return false;
    }
    Pieces = std::move(pieces);
    return true;
}

bool TEngineMySql::RunLeadingStatements(const QString &QueryStr, QString &Last)
{
    Last = QString();
    QStringList pieces;
    if (!scriptPieces(QueryStr, pieces))
        return false;
    if (pieces.isEmpty())
        return true;
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
        if (!SendScriptPiece(pieces[i], nullptr))
            return false;
    Last = pieces.last();
    return true;
}

bool TEngineMySql::SendScriptPiece(const QString &Piece, int *Affected)
{
    QString sql = Piece;
    const qsizetype cut = tableCommentPos(sql);
    if (cut >= 0) {
        sql.truncate(cut);
        while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == QLatin1Char(',')))
            sql.chop(1);
    }
    if (!sendQuery(sql)) {
        NotifyError(sql);
        return false;
    }
    const Api &a = api();
    if (Affected) {
        *Affected = int(quint32(a.affected_rows(MySQL)));
        if (*Affected < 0 && a.errno_(MySQL) == 0)
            *Affected = 0;
    }
    int status;
    do {
        if (MYSQL_RES *res = a.store_result(MySQL))
            a.free_result(res);
        status = a.next_result(MySQL);
    } while (status == 0);
    if (status > 0) {
        noteFailure();
        NotifyError(sql);
        return false;
    }
    return true;
}

int TEngineMySql::ErrorNo()
{
    if (FOwnErrNo != 0) {
        SetLastErrorNo(FOwnErrNo);
        SetLastErrorMsg(FOwnErrMsg);
        return FOwnErrNo;
    }
    if (!MySQL)
        return 0;
    const int no = int(api().errno_(MySQL));
    SetLastErrorNo(no);
    ErrorMsg();
    return no;
}

QString TEngineMySql::ErrorMsg()
{
    if (FOwnErrNo != 0) {
        SetLastErrorMsg(FOwnErrMsg);
        return FOwnErrMsg;
    }
    if (!MySQL)
        return QString();
    const QString msg = QString::fromUtf8(api().error(MySQL));
    SetLastErrorMsg(msg);
    return msg;
}

QString TEngineMySql::EscapeBlob(const QByteArray &Value)
{
    return QStringLiteral("0x") + QString::fromLatin1(Value.toHex().toUpper());
}

QString TEngineMySql::EscapeString(const QString &Value)
{
    // One pass over the text; a text with nothing to escape (most of those a save writes) is
    // handed back as it is, without a copy.
    const auto escaped = [](char16_t c) -> const char * {
        switch (c) {
        case u'\\': return "\\\\";
        case u'\'': return "\\'";
        case u'"': return "\\\"";
        case 0: return "\\0";
        case u'\n': return "\\n";
        case u'\r': return "\\r";
        case 26: return "\\Z";
        default: return nullptr;
        }
    };
    const char16_t *text = reinterpret_cast<const char16_t *>(Value.constData());
    const qsizetype n = Value.size();
    qsizetype i = 0;
    while (i < n && !escaped(text[i]))
        ++i;
    if (i == n)
        return Value;
    QString r;
    r.reserve(n + n / 4 + 2);
    r.append(QStringView(text, i));
    for (; i < n; ++i) {
        if (const char *e = escaped(text[i]))
            r.append(QLatin1String(e, 2));
        else
            r.append(QChar(text[i]));
    }
    return r;
}

QString TEngineMySql::EscapePChar(const QByteArray &P)
{
    // Escaping needs the connection's character set only, not the server.
    if (!MySQL && !sessionInTransaction())
        reconnectQuietly(2006);
    if (!MySQL)
        return QString();
    QByteArray buf(2 * P.size() + 2, '\0');
    const unsigned long n = api().real_escape_string(MySQL, buf.data(), P.constData(), (unsigned long)P.size());
    return FromServer(buf.constData(), qsizetype(n));
}

qint64 TEngineMySql::LastInsertId()
{
    // The id belongs to this session: a new connection could only give a wrong one.
    return MySQL ? qint64(api().insert_id(MySQL)) : 0;
}

void *TEngineMySql::InternalObj()
{
    return MySQL;
}

int TEngineMySql::Socket() const
{
    return MySQL && api().get_socket ? int(api().get_socket(MySQL)) : -1;
}

void TEngineMySql::Assign(const TAbstractDbEngine *Source)
{
    if (auto *m = dynamic_cast<const TEngineMySql *>(Source))
        FDllFile = m->FDllFile;
    TAbstractDbEngine::Assign(Source);
}
