#include "foundation/db/AbstractDbEngine.h"

#include <QBuffer>
#include <QLocale>
#include <QStringList>
#include <algorithm>

#include "foundation/db/MemoryRecordSet.h"

namespace {

const QString kInf = QStringLiteral("-1.#INF");

// Replaces the "-1.#INF" that stand outside quoted text by "0" (a float that could not be
// written); inside a quoted value the text is data and stays as it is.
QString replaceInfOutsideQuotes(const QString &s)
{
    if (!s.contains(kInf))
        return s;
    QString out;
    out.reserve(s.size());
    QChar quote;
    for (qsizetype i = 0; i < s.size();) {
        if (const qsizetype q = SqlQuotedSpan(s, i, quote)) {
            out += QStringView(s).mid(i, q);
            i += q;
        } else if (QStringView(s).mid(i, kInf.size()) == kInf) {
            out += QLatin1Char('0');
            i += kInf.size();
        } else {
            out += s.at(i++);
        }
    }
    return out;
}

} // namespace

qsizetype SqlQuotedSpan(const QString &Sql, qsizetype i, QChar &Quote)
{
    const QChar c = Sql.at(i);
    if (Quote.isNull()) {
        if (c != QLatin1Char('\'') && c != QLatin1Char('"') && c != QLatin1Char('`'))
            return 0;
        Quote = c;
        return 1;
    }
    if (c == QLatin1Char('\\') && Quote != QLatin1Char('`') && i + 1 < Sql.size())
        return 2;
    if (c == Quote)
        Quote = QChar();
    return 1;
}

qsizetype SqlIndexOutsideQuotes(const QString &Sql, const QString &Needle, Qt::CaseSensitivity Cs)
{
    QChar quote;
    for (qsizetype i = 0; i < Sql.size();) {
        if (const qsizetype q = SqlQuotedSpan(Sql, i, quote)) {
            i += q;
            continue;
        }
        if (QStringView(Sql).mid(i, Needle.size()).compare(Needle, Cs) == 0)
            return i;
        ++i;
    }
    return -1;
}

QString ChkCondition(const QString &Cond)
{
    if (Cond.isEmpty())
        return QStringLiteral(" ");
    const QString t = Cond.trimmed();
    if (t.startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive))
        return QLatin1Char(' ') + t;
    return QStringLiteral(" WHERE ") + Cond;
}

QString EmbedSearch(const QString &FSql, const QString &SearchCondition)
{
    const QString up = FSql.toUpper();
    const qsizetype p = up.indexOf(QLatin1String("WHERE"));
    if (p >= 0)
        return FSql.left(p + 5) + QLatin1Char(' ') + SearchCondition + QStringLiteral(" AND ") + FSql.mid(p + 5);
    const qsizetype q = up.indexOf(QLatin1String("ORDER BY"));
    if (q > 0)
        return FSql.left(q) + QStringLiteral(" WHERE ") + SearchCondition + FSql.mid(q - 1);
    if (q == 0)
        return QStringLiteral(" WHERE ") + SearchCondition + QLatin1Char(' ') + FSql;
    return FSql + QStringLiteral(" WHERE ") + SearchCondition;
}

int SplitQuery(const QString &QueryStr, QStringList &Lst)
{
    Lst.clear();
    if (QueryStr.isEmpty())
        return -1;
    // A ";" ends a statement only outside quoted text. Inside quotes a backslash escapes
    // the next character, so an escaped quote does not end the quoted value.
    QString cur;
    QChar quote;
    for (qsizetype i = 0; i < QueryStr.size();) {
        if (const qsizetype q = SqlQuotedSpan(QueryStr, i, quote)) {
            cur += QStringView(QueryStr).mid(i, q);
            i += q;
        } else if (QueryStr.at(i) == QLatin1Char(';')) {
            Lst << cur.trimmed();
            cur.clear();
            ++i;
        } else if (QStringView(QueryStr).mid(i, kInf.size()) == kInf) {
            cur += QLatin1Char('0');
            i += kInf.size();
        } else {
            cur += QueryStr.at(i++);
        }
    }
    const QString tail = cur.trimmed();
    if (!tail.isEmpty())
        Lst << tail;
    return int(Lst.size());
}

TAbstractDbEngine::TAbstractDbEngine(QObject *AOwner)
    : QObject(AOwner), FDateFormat(QLocale::system().dateFormat(QLocale::ShortFormat))
{
}

TAbstractDbEngine::~TAbstractDbEngine()
{
    FDestroying = true;
    // Sets that outlive their engine no longer reach it.
    for (TAbstractRecordSet *rs : RecordSets)
        rs->FDbEngine = nullptr;
    RecordSets.clear();
}

void TAbstractDbEngine::Connect()
{
    FConnected = true;
    if (StateChange)
        StateChange(this);
}

void TAbstractDbEngine::DisConnect()
{
    FConnected = false;
    // Newest first; an owner may free its set (and so shrink the list) while told.
    const std::vector<TAbstractRecordSet *> sets(RecordSets.rbegin(), RecordSets.rend());
    for (TAbstractRecordSet *rs : sets) {
        if (std::find(RecordSets.begin(), RecordSets.end(), rs) == RecordSets.end())
            continue;
        if (rs->Owner())
            rs->Owner()->EngineDisconnected();
    }
    if (!FDestroying && StateChange)
        StateChange(this);
}

bool TAbstractDbEngine::UseDatabase(const QString &)
{
    return false;
}

void TAbstractDbEngine::SetLastErrorNo(int Value)
{
    if (Value != 0)
        FLastErrorNo = Value;
}

void TAbstractDbEngine::SetLastErrorMsg(const QString &Value)
{
    if (!Value.isEmpty())
        FLastErrorMsg = Value;
}

void TAbstractDbEngine::WriteString(QIODevice *Stream, const QString &S)
{
    if (Stream)
        Stream->write(S.toUtf8());
}

bool TAbstractDbEngine::IsRemark(const QString &)
{
    return false;
}

QString TAbstractDbEngine::RemoveRemarks(const QString &QueryStr)
{
    QString r = QueryStr.trimmed();
    while (true) {
        const qsizetype p = r.indexOf(QLatin1String("/*"));
        if (p < 0)
            break;
        const qsizetype q = r.indexOf(QLatin1String("*/"));
        if (q < p)
            break;
        r.remove(p, q + 2 - p);
    }
    r.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = r.split(QLatin1Char('\n'));
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        QString line = lines[i].trimmed();
        // The table comment option is cut; the same letters inside a quoted value are data.
        const qsizetype c = SqlIndexOutsideQuotes(line, QStringLiteral("COMMENT="), Qt::CaseSensitive);
        if (c >= 0)
            line = line.left(c).trimmed() + QLatin1Char(';');
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("-- ")))
            lines.removeAt(i);
        else
            lines[i] = line;
    }
    return lines.join(QLatin1String("\r\n")).trimmed();
}

void TAbstractDbEngine::ReConnect()
{
}

bool TAbstractDbEngine::IsNumericField(TAbstractRecordSet *, int)
{
    return false;
}

TFieldInfo TAbstractDbEngine::GetFieldData(TAbstractRecordSet *, int)
{
    return TFieldInfo();
}

int TAbstractDbEngine::GetFieldLength(TAbstractRecordSet *, int)
{
    return 0;
}

int TAbstractDbEngine::ExecuteMultiQuery(QString &QueryStr)
{
    FireQueryResolving();
    QueryStr = RemoveRemarks(QueryStr);
    QStringList statements;
    QString pending;
    for (const QString &raw : QueryStr.split(QLatin1Char('\n'))) {
        QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.endsWith(QLatin1Char(';'))) {
            line[line.size() - 1] = QLatin1Char(' ');
            statements << pending + QLatin1Char(' ') + line;
            pending.clear();
        } else {
            pending += QLatin1Char(' ') + line;
        }
    }
    if (!pending.isEmpty())
        statements << pending;
    FireQueryResolve(int(statements.size()));
    int sum = 0;
    for (const QString &st : std::as_const(statements)) {
        if (!CanExecuteQuery())
            return sum;
        const QString sql = replaceInfOutsideQuotes(st.trimmed());
        const int r = ExecuteSimpleQuery(sql);
        if (r == -1) {
            NotifyError(sql);
            return -1;
        }
        sum += r;
    }
    return sum;
}

int TAbstractDbEngine::ExecuteQuery(const QString &QueryStr)
{
    if (QueryStr.isEmpty())
        return -1;
    QStringList pieces;
    SplitQuery(QueryStr, pieces);
    FireQueryResolve(int(pieces.size()));
    int sum = 0;
    for (const QString &piece : std::as_const(pieces)) {
        if (!CanExecuteQuery())
            return sum;
        if (piece.isEmpty())
            continue;
        const int r = ExecuteSimpleQuery(piece);
        if (r == -1) {
            NotifyError(piece);
            return -1;
        }
        sum += r;
    }
    return sum;
}

int TAbstractDbEngine::ExecuteSimpleQuery(const QString &)
{
    return -1;
}

bool TAbstractDbEngine::ForeignKeysEnable(bool)
{
    return true;
}

void TAbstractDbEngine::SetMaxAllowedPacketSize(int)
{
}

void TAbstractDbEngine::Fail(const QString &)
{
}

QVariant TAbstractDbEngine::GetValue(const QString &, int)
{
    return QVariant();
}

qint64 TAbstractDbEngine::GetBlobValue(const QString &, void *, qint64)
{
    return 0;
}

qint64 TAbstractDbEngine::GetBlobBuffer(const QString &, QByteArray &Buffer)
{
    Buffer.clear();
    return 0;
}

void TAbstractDbEngine::GetBlobStream(const QString &QueryStr, QIODevice *Stream)
{
    QByteArray buf;
    const qint64 n = GetBlobBuffer(QueryStr, buf);
    if (n > 0 && Stream)
        Stream->write(buf.constData(), std::min<qint64>(n, buf.size()));
}

std::unique_ptr<QBuffer> TAbstractDbEngine::GetBlobStream(const QString &QueryStr)
{
    auto buf = std::make_unique<QBuffer>();
    buf->open(QIODevice::ReadWrite);
    GetBlobStream(QueryStr, buf.get());
    buf->seek(0);
    return buf;
}

std::unique_ptr<TAbstractRecordSet> TAbstractDbEngine::CreateRecordSet(const QString &, const QString &, bool)
{
    return nullptr;
}

bool TAbstractDbEngine::SumRecordSetCols(TAbstractRecordSet *Rs, std::vector<double> &Sums, qint64 FlagsValue)
{
    return Rs && Rs->SumCols(Sums, FlagsValue);
}

bool IsConnectionLost(int ErrNo)
{
    switch (ErrNo) {
    case 1053: // the server is shutting down
    case 1927: // the session was killed
    case 2006: // the server has gone away
    case 2013: // lost during the query
    case 2055: // lost, with the system's reason
    case 4031: // closed for inactivity (wait_timeout)
    case 5013: // network read failed
    case 5014: // network write failed
        return true;
    default:
        return false;
    }
}

bool TAbstractDbEngine::SendTransCommand(TSqlCommands)
{
    return true;
}

void TAbstractDbEngine::TransactionLost()
{
    if (FTransDepth > 0)
        FTransFailed = true;
}

bool TAbstractDbEngine::BeginTrans()
{
    if (FTransDepth > 0) {
        ++FTransDepth;
        return !FTransFailed;
    }
    // BEGIN is sent outside any transaction, so a lost connection may still be made again
    // for it; the level counts from here whatever the answer, so that the caller's Commit
    // or RollBack closes it.
    const bool ok = SendTransCommand(scBeginTrans);
    FTransDepth = 1;
    FTransFailed = !ok;
    DoLogCommand(QStringLiteral("BeginTrans"));
    return ok;
}

bool TAbstractDbEngine::Commit()
{
    if (FTransDepth > 1) {
        --FTransDepth;
        return !FTransFailed;
    }
    if (FTransDepth == 0) {
        // Nothing opened through the engine: the server's own transaction, if any.
        const bool ok = SendTransCommand(scCommit);
        DoLogCommand(QStringLiteral("Commit"));
        return ok;
    }
    // COMMIT is sent while the level is still open, so that a lost connection is never
    // made again for it (a COMMIT on a new connection would save nothing and succeed).
    bool ok = false;
    try {
        if (!FTransFailed)
            ok = SendTransCommand(scCommit);
    } catch (...) {
        FTransDepth = 0;
        FTransFailed = false;
        try {
            SendTransCommand(scRollBack);
        } catch (...) {
        }
        throw;
    }
    FTransDepth = 0;
    FTransFailed = false;
    // Whatever was not committed goes; a lost connection has done so already.
    if (!ok)
        SendTransCommand(scRollBack);
    DoLogCommand(ok ? QStringLiteral("Commit") : QStringLiteral("RollBack"));
    return ok;
}

bool TAbstractDbEngine::RollBack()
{
    if (FTransDepth > 1) {
        // An inner level gave up: the whole transaction is void. Rolled back at once so
        // that its locks go; the outer levels' statements are refused from now on.
        --FTransDepth;
        const bool wasFailed = FTransFailed;
        FTransFailed = true;
        if (!wasFailed)
            SendTransCommand(scRollBack);
        return true;
    }
    FTransDepth = 0;
    FTransFailed = false;
    const bool ok = SendTransCommand(scRollBack);
    DoLogCommand(QStringLiteral("RollBack"));
    return ok;
}

void TAbstractDbEngine::Iniate(const QString &sServerName, const QString &sUserName, const QString &sPassward,
                               const QString &OtherParamsStr)
{
    FServerName = sServerName;
    FUserName = sUserName;
    FPassward = sPassward;
    if (!OtherParamsStr.isEmpty()) {
        QString t = OtherParamsStr;
        FOtherParams.SetText(t.replace(QLatin1Char(';'), QLatin1Char('\n')));
    }
}

int TAbstractDbEngine::ErrorNo()
{
    return 0;
}

QString TAbstractDbEngine::ErrorMsg()
{
    return QString();
}

QString TAbstractDbEngine::EscapeBlob(const QByteArray &Value)
{
    const qsizetype z = Value.indexOf('\0');
    return QString::fromLatin1(z < 0 ? Value : Value.left(z));
}

QString TAbstractDbEngine::EscapeString(const QString &Value)
{
    return Value;
}

QString TAbstractDbEngine::EscapePChar(const QByteArray &)
{
    return QString();
}

qint64 TAbstractDbEngine::LastInsertId()
{
    return 0;
}

bool TAbstractDbEngine::Ping()
{
    return true;
}

void *TAbstractDbEngine::InternalObj()
{
    return nullptr;
}

void TAbstractDbEngine::Assign(const TAbstractDbEngine *Source)
{
    if (!Source || Source == this)
        return;
    FServerName = Source->FServerName;
    FPort = Source->FPort;
    FUserName = Source->FUserName;
    FPassward = Source->FPassward;
    FMltiStatements = Source->FMltiStatements;
    FDebugMode = Source->FDebugMode;
    FParamsStr = Source->FParamsStr;
    OnExecuteQuery = Source->OnExecuteQuery;
    OnQueryDone = Source->OnQueryDone;
    OnSatrtResolve = Source->OnSatrtResolve;
    OnQueryResolve = Source->OnQueryResolve;
    OnError = Source->OnError;
    SetConnected(Source->FConnected);
    OpenDatabase(Source->WorkDb);
}

void TAbstractDbEngine::SetConnected(bool Value)
{
    if (Value == FConnected)
        return;
    if (Value)
        Connect();
    else
        DisConnect();
}

bool TAbstractDbEngine::OpenDatabase(const QString &sDatabaseName)
{
    WorkDb = sDatabaseName;
    return UseDatabase(WorkDb);
}

int TAbstractDbEngine::ExecuteSimpleQueryX(const QString &QueryStr, const QString &DbName)
{
    OpenDatabase(DbName);
    return ExecuteSimpleQuery(QueryStr);
}

std::unique_ptr<TMemoryRecordSet> TAbstractDbEngine::CreateMemRecordSet(const QString &DbName, const QString &QueryStr)
{
    std::unique_ptr<TAbstractRecordSet> rs;
    try {
        rs = CreateRecordSet(DbName, QueryStr, false);
    } catch (...) {
        return nullptr;
    }
    if (!rs)
        return nullptr;
    auto mem = std::make_unique<TMemoryRecordSet>();
    mem->Assign(rs.get());
    return mem;
}

void TAbstractDbEngine::AddRecordSet(TAbstractRecordSet *rSet)
{
    if (!rSet)
        return;
    RecordSets.push_back(rSet);
    rSet->FDbEngine = this;
}

void TAbstractDbEngine::RemoveRecordSet(TAbstractRecordSet *rSet)
{
    const auto it = std::find(RecordSets.begin(), RecordSets.end(), rSet);
    if (it != RecordSets.end())
        RecordSets.erase(it);
}

bool TAbstractDbEngine::CanExecuteQuery()
{
    bool Cancel = false;
    if (OnExecuteQuery)
        OnExecuteQuery(this, Cancel);
    return !Cancel;
}

void TAbstractDbEngine::FireQueryDone()
{
    if (!FDontFireDone && OnQueryDone)
        OnQueryDone(this);
}

void TAbstractDbEngine::FireQueryResolve(int Count)
{
    if (OnQueryResolve)
        OnQueryResolve(this, Count);
}

void TAbstractDbEngine::FireQueryResolving()
{
    if (OnSatrtResolve)
        OnSatrtResolve(this);
}

void TAbstractDbEngine::NotifyError(const QString &Sql)
{
    bool Cancel = true;
    // Reading the error also keeps it as LastErrorNo/LastErrorMsg.
    QString msg = ErrorMsg();
    const int no = ErrorNo();
    if (OnError) {
        if (FDebugMode && !Sql.trimmed().isEmpty())
            msg += QStringLiteral("\r\n\r\n") + Sql;
        try {
            OnError(this, no, msg, Cancel);
        } catch (...) {
            // A failing handler must not turn a reported error into a crash.
        }
    }
    if (!Cancel)
        Fail(QString());
}

void TAbstractDbEngine::DoLogCommand(const QString &SqlCommand)
{
    if (!FLogCommands || FInLoggingSqlCommand)
        return;
    const QString t = SqlCommand.trimmed();
    qsizetype end = 0;
    while (end < t.size() && !t.at(end).isSpace())
        ++end;
    static const QString kinds = QStringLiteral("/insert/update/delete/create/alter/drop/begintrans/commit/rollback");
    const qsizetype p = kinds.indexOf(QLatin1Char('/') + t.left(end).toLower());
    if (p < 0)
        return;
    const auto kind = TSqlCommands(kinds.left(p).count(QLatin1Char('/')));
    if (!(FCommandsToLog & SqlCommandBit(kind)) || !OnLogNotify)
        return;
    FInLoggingSqlCommand = true;
    try {
        OnLogNotify(this, kind, SqlCommand);
    } catch (...) {
        FInLoggingSqlCommand = false;
        throw;
    }
    FInLoggingSqlCommand = false;
}

QString TAbstractDbEngine::DoCodePageEncode(const QString &S) const
{
    if (!CodePageEncode)
        return S;
    QString r;
    CodePageEncode(S, r);
    return r;
}

QString TAbstractDbEngine::DoCodePageDecode(const QString &S) const
{
    if (!CodePageDecode)
        return S;
    QString r;
    CodePageDecode(S, r);
    return r;
}
