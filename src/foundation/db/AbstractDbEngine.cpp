#include "foundation/db/AbstractDbEngine.h"

#include <QBuffer>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>
#include <algorithm>

#include "foundation/DbObject.h"
#include "foundation/SqlLexer.h"
#include "foundation/db/MemoryRecordSet.h"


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

namespace {

// Where the clause that follows a WHERE condition (or stands where a WHERE would go)
// begins: the first of GROUP BY, HAVING, WINDOW, ORDER BY, LIMIT, FOR UPDATE, LOCK IN,
// UNION, EXCEPT, INTERSECT, INTO, PROCEDURE or a ";" at the statement's own level, from
// position From; the text's end when there is none.
qsizetype clauseAfter(const QString &Sql, qsizetype From)
{
    static const QRegularExpression by(QStringLiteral("^\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QStringList words{QStringLiteral("GROUP"),  QStringLiteral("HAVING"), QStringLiteral("WINDOW"),
                                   QStringLiteral("ORDER"),  QStringLiteral("LIMIT"),  QStringLiteral("FOR"),
                                   QStringLiteral("LOCK"),   QStringLiteral("UNION"),  QStringLiteral("EXCEPT"),
                                   QStringLiteral("INTERSECT"), QStringLiteral("INTO"), QStringLiteral("PROCEDURE")};
    qsizetype best = Sql.size();
    for (const QString &w : words) {
        qsizetype p = SqlFindTopLevelWord(Sql, w, From);
        if (w == QLatin1String("GROUP") || w == QLatin1String("ORDER")) {
            while (p >= 0 && !by.match(QStringView(Sql).mid(p + w.size())).hasMatch())
                p = SqlFindTopLevelWord(Sql, w, p + 1);
        }
        if (p >= 0 && p < best)
            best = p;
    }
    // A closing ";" (and whatever follows it) stays behind the condition.
    const QStringView s(Sql);
    int depth = 0;
    for (qsizetype i = From; i < best;) {
        const TSqlSpan sp = SqlSpanAt(s, i);
        if (sp.Kind == TSqlSpanKind::Code) {
            const QChar c = s.at(i);
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            else if (c == QLatin1Char(';') && depth <= 0)
                return i;
        }
        i += sp.Length;
    }
    return best;
}

} // namespace

QString EmbedSearch(const QString &FSql, const QString &SearchCondition)
{
    // Both conditions are bracketed, so that an OR in either cannot let rows past the
    // other; only the statement's own WHERE counts, not one in quoted text, a comment or
    // a sub-select.
    // A line comment in either would swallow the closing bracket: comments go first.
    const QString cond = QLatin1Char('(') + SqlStripComments(SearchCondition).trimmed() + QLatin1Char(')');
    const qsizetype p = SqlFindTopLevelWord(FSql, QStringLiteral("WHERE"));
    if (p >= 0) {
        const qsizetype from = p + 5;
        const qsizetype end = clauseAfter(FSql, from);
        const QString old = SqlStripComments(FSql.mid(from, end - from)).trimmed();
        QString tail = FSql.mid(end);
        if (!tail.isEmpty() && !tail.front().isSpace() && tail.front() != QLatin1Char(';'))
            tail.prepend(QLatin1Char(' '));
        return FSql.left(from) + QLatin1Char(' ') + cond + QStringLiteral(" AND (") + old + QLatin1Char(')') + tail;
    }
    // No WHERE: the condition goes in front of the clauses that must follow it.
    qsizetype from = SqlFindTopLevelWord(FSql, QStringLiteral("FROM"));
    const qsizetype q = clauseAfter(FSql, from < 0 ? 0 : from);
    QString head = FSql.left(q);
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    QString tail = FSql.mid(q);
    if (!tail.isEmpty() && tail.front() != QLatin1Char(';'))
        tail.prepend(QLatin1Char(' '));
    return head + QStringLiteral(" WHERE ") + cond + tail;
}

int SplitQuery(const QString &QueryStr, QStringList &Lst)
{
    Lst.clear();
    if (QueryStr.isEmpty())
        return -1;
    // Cut at the ";" that stand in code, never inside quoted text or a comment; "-1.#INF"
    // (a float that could not be written) becomes 0 there, and stays as it is in data.
    Lst = SqlStatements(QueryStr, false, true);
    return int(Lst.size());
}

TAbstractDbEngine::TAbstractDbEngine(QObject *AOwner)
    : QObject(AOwner), FDateFormat(QLocale::system().dateFormat(QLocale::ShortFormat))
{
}

namespace {

// The engines marked as work connections (an engine leaves the list when it goes).
std::vector<TAbstractDbEngine *> &workConnections()
{
    static std::vector<TAbstractDbEngine *> list;
    return list;
}

} // namespace

TAbstractDbEngine *WorkTransaction::Open()
{
    for (TAbstractDbEngine *e : {WorkDbEngine, DbReadyNotifier().DbEngine()})
        if (e && e->InTransaction())
            return e;
    for (TAbstractDbEngine *e : workConnections())
        if (e->InTransaction())
            return e;
    return nullptr;
}

std::function<void(const QString &Msg)> &WorkTransaction::ViolationSlot()
{
    static std::function<void(const QString &)> slot;
    return slot;
}

void TAbstractDbEngine::SetWorkConnection(bool Value)
{
    auto &list = workConnections();
    const auto it = std::find(list.begin(), list.end(), this);
    if (Value && it == list.end())
        list.push_back(this);
    else if (!Value && it != list.end())
        list.erase(it);
}

bool TAbstractDbEngine::IsWorkConnection() const
{
    const auto &list = workConnections();
    return std::find(list.begin(), list.end(), this) != list.end();
}

void TAbstractDbEngine::AfterTransaction(std::function<void()> Work)
{
    if (!Work)
        return;
    if (FTransDepth == 0) {
        Work();
        return;
    }
    FAfterTransaction.push_back(std::move(Work));
}

void TAbstractDbEngine::RunAfterTransaction()
{
    std::vector<std::function<void()>> work;
    work.swap(FAfterTransaction);
    if (FHoldAfterTransaction) {
        for (std::function<void()> &w : work)
            FHeldAfterTransaction.push_back(std::move(w));
        return;
    }
    for (std::function<void()> &w : work) {
        try {
            w();
        } catch (...) {
            // A message that fails to show leaves the others to go out.
        }
    }
}

void TAbstractDbEngine::ReleaseAfterTransaction(bool Run)
{
    FHoldAfterTransaction = false;
    std::vector<std::function<void()>> work;
    work.swap(FHeldAfterTransaction);
    if (!Run)
        return;
    for (std::function<void()> &w : work) {
        try {
            w();
        } catch (...) {
            // As RunAfterTransaction: one message that fails leaves the others to go out.
        }
    }
}

TAbstractDbEngine::~TAbstractDbEngine()
{
    FDestroying = true;
    SetWorkConnection(false);
    // The ready database's engine is asked whether a transaction is open before every
    // message: an engine that goes (a data module made again) must not be asked.
    DbReadyNotifier().EngineGone(this);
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
    // Comments go wherever they stand outside quoted text (an unclosed "/*" stays for the
    // server to refuse); quoted text, line breaks and blanks inside it included, is kept
    // byte for byte.
    const QString text = SqlStripComments(QueryStr.trimmed());
    const QStringView s(text);

    // The table comment option of a table definition is cut up to the end of its
    // statement, which keeps its ";". The same letters anywhere else are data.
    QString cut;
    cut.reserve(text.size());
    qsizetype stmtStart = 0;
    auto takeStatement = [&](qsizetype end, bool semicolon) {
        QString st = text.mid(stmtStart, end - stmtStart);
        const qsizetype c = SqlTableCommentPos(st);
        if (c >= 0) {
            st.truncate(c);
            while (!st.isEmpty() && (st.back().isSpace() || st.back() == QLatin1Char(',')))
                st.chop(1);
            semicolon = true;
        }
        cut += st;
        if (semicolon)
            cut += QLatin1Char(';');
    };
    for (qsizetype i = 0; i < s.size();) {
        const TSqlSpan sp = SqlSpanAt(s, i);
        if (sp.Kind == TSqlSpanKind::Code && s.at(i) == QLatin1Char(';')) {
            takeStatement(i, true);
            stmtStart = i + 1;
        }
        i += sp.Length;
    }
    takeStatement(text.size(), false);

    // Lines are trimmed and blank ones dropped, but only lines of code: a line break
    // inside quoted text is part of the value.
    QStringList lines;
    QString line;
    const QStringView c(cut);
    for (qsizetype i = 0; i < c.size();) {
        const TSqlSpan sp = SqlSpanAt(c, i);
        const QChar ch = c.at(i);
        if (sp.Kind == TSqlSpanKind::Code && (ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))) {
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
            line.clear();
        } else {
            line += c.mid(i, sp.Length);
        }
        i += sp.Length;
    }
    if (!line.trimmed().isEmpty())
        lines << line.trimmed();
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
    // Statements end at a ";" in code; line breaks inside quoted values stay line breaks.
    const QStringList statements = SqlStatements(QueryStr, true, true);
    FireQueryResolve(int(statements.size()));
    int sum = 0;
    for (const QString &sql : statements) {
        if (!CanExecuteQuery())
            return sum;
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
    if (FMltiStatements)
        return ExecuteScript(QueryStr);
    const int r = ExecuteSimpleQuery(QueryStr);
    return r < 0 ? -1 : r;
}

int TAbstractDbEngine::ExecuteScript(const QString &QueryStr)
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
    if (FTransDepth <= 0)
        return;
    // Read now, while the error that lost it is still the connection's last.
    if (!FTransFailed) {
        const int no = ErrorNo();
        NoteFailure(no, ErrorMsg());
    }
    FTransFailed = true;
}

void TAbstractDbEngine::NoteFailure(int ErrNo, const QString &ErrMsg)
{
    if (FFailureNo != 0 || ErrNo == 0)
        return;
    FFailureNo = ErrNo;
    FFailureMsg = ErrMsg;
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
    FFailureNo = 0;
    FFailureMsg.clear();
    const bool ok = SendTransCommand(scBeginTrans);
    FTransDepth = 1;
    FTransFailed = !ok;
    if (!ok) {
        const int no = ErrorNo();
        NoteFailure(no, ErrorMsg());
    }
    FCommitAheadAllowed = false;
    FCommitAhead = caNone;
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
    bool sent = false;
    QString token;
    const QString markTable = FCommitMarkTable;
    // A mark written when the transaction was marked (MarkCommit) carries its token.
    const QString earlyToken = FCommitMarked ? FLastCommitToken : QString();
    FCommitMarkTable.clear();
    FCommitMarked = false;
    std::vector<TAfterCommitWork> work;
    work.swap(FAfterCommit);
    FAfterCommitAt.clear();
    // The transaction's last statement committed it (or may have, its answer lost): no
    // COMMIT follows, the outcome is what that statement did.
    const TCommitAhead ahead = FCommitAhead;
    FCommitAhead = caNone;
    FCommitAheadAllowed = false;
    const bool inDoubt = ahead == caInDoubt && !earlyToken.isEmpty();
    // The server's answer to a refused COMMIT, read before the ROLLBACK that follows it.
    int refusedNo = 0;
    QString refusedMsg;
    try {
        if (ahead == caCommitted) {
            token = earlyToken;
            ok = true;
        } else if (inDoubt) {
            token = earlyToken;
            FCommitMarked = true;
            sent = true;
        } else if (!FTransFailed) {
            if (!earlyToken.isEmpty()) {
                token = earlyToken;
                FCommitMarked = true;
            } else if (!markTable.isEmpty()) {
                token = QUuid::createUuid().toString(QUuid::WithoutBraces);
                FCommitMarked = WriteCommitMark(markTable, token);
                if (!FCommitMarked)
                    token.clear();
            }
            if (!FTransFailed) {
                sent = true;
                ok = SendTransCommand(scCommit);
                if (!ok) {
                    refusedNo = ErrorNo();
                    refusedMsg = ErrorMsg();
                }
            }
        }
    } catch (...) {
        FTransDepth = 0;
        FTransFailed = false;
        FCommitMarked = false;
        FLastCommitOutcome = coUnknown;
        FLastCommitToken = token;
        FLastCommitTable = markTable;
        try {
            SendTransCommand(scRollBack);
        } catch (...) {
        }
        RunAfterTransaction();
        throw;
    }
    FTransDepth = 0;
    FTransFailed = false;
    FLastCommitToken = token;
    FLastCommitTable = token.isEmpty() ? QString() : markTable;
    if (ok) {
        FLastCommitOutcome = coCommitted;
    } else if (sent && (inDoubt || IsConnectionLost(ErrorNo()))) {
        // The server may have committed before the connection went: ask a new connection
        // whether the mark is there rather than taking the work for lost (a save repeated
        // then would store it twice).
        // Without a mark it stays unknown (and was reported as the COMMIT's failure).
        const int lostNo = inDoubt ? FCommitAheadLostNo : ErrorNo();
        FLastCommitOutcome = FCommitMarked ? CheckCommitMark(markTable, token) : coUnknown;
        ok = FLastCommitOutcome == coCommitted;
        QString lostMsg;
        if (FCommitMarked && FLastCommitOutcome == coRolledBack)
            lostMsg = QStringLiteral("The connection to the server was lost before the work was committed; nothing of "
                                     "it was saved");
        else if (FCommitMarked && FLastCommitOutcome == coUnknown)
            lostMsg = QStringLiteral("The connection to the server was lost while the work was being committed; "
                                     "whether it was saved is not known yet");
        if (!lostMsg.isEmpty()) {
            FFailureNo = lostNo;
            FFailureMsg = lostMsg;
            ReportCommitLost(lostNo, lostMsg);
        } else if (!ok && refusedNo != 0) {
            FFailureNo = refusedNo;
            FFailureMsg = refusedMsg;
        }
    } else {
        // Refused by the server (a lock wait, a deadlock found at COMMIT): its answer is the
        // reason. Not sent: the transaction had failed before, for the reason kept then.
        if (refusedNo != 0) {
            FFailureNo = refusedNo;
            FFailureMsg = refusedMsg;
        }
        NoteFailure(ErrTransactionFailed, QStringLiteral("The transaction failed before its COMMIT; nothing of it "
                                                         "was saved"));
        // Whatever was not committed goes; a lost connection has done so already.
        SendTransCommand(scRollBack);
        FLastCommitOutcome = coRolledBack;
    }
    FCommitMarked = false;
    if (ok) {
        FFailureNo = 0;
        FFailureMsg.clear();
    }
    DoLogCommand(ok ? QStringLiteral("Commit") : QStringLiteral("RollBack"));
    if (ok) {
        for (TAfterCommitWork &w : work) {
            if (!w.Work)
                continue;
            try {
                w.Work();
            } catch (...) {
                // The work is saved: one notice that fails neither undoes it nor keeps the
                // others from going out.
            }
        }
    }
    RunAfterTransaction();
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
        if (!wasFailed) {
            NoteFailure(ErrTransactionFailed, QStringLiteral("A part of the work was given up; nothing of it was "
                                                             "saved"));
            SendTransCommand(scRollBack);
        }
        return true;
    }
    FTransDepth = 0;
    FTransFailed = false;
    FCommitMarkTable.clear();
    // (A transaction its last statement committed cannot be taken back: its owner commits
    // it instead, see CommittedAhead.)
    FCommitAheadAllowed = false;
    FCommitAhead = caNone;
    if (FCommitMarked) {
        // The mark written for this transaction goes with it: no commit to tell of.
        FCommitMarked = false;
        FLastCommitToken.clear();
        FLastCommitTable.clear();
    }
    FAfterCommit.clear();
    FAfterCommitAt.clear();
    const bool ok = SendTransCommand(scRollBack);
    DoLogCommand(QStringLiteral("RollBack"));
    RunAfterTransaction();
    return ok;
}

void TAbstractDbEngine::MarkCommit(const QString &Table)
{
    if (FTransDepth <= 0 || Table.isEmpty())
        return;
    FCommitMarkTable = Table;
    // Written at once by the outermost level rather than just before COMMIT: it commits or
    // rolls back with the work all the same, and the last statements before COMMIT are
    // often held under a row other savers wait for (the e-invoice unit's chain row, from
    // the chain's read to COMMIT): one round trip fewer there. A table the database lacks
    // leaves the transaction unmarked, as before.
    if (FTransDepth == 1 && !FTransFailed && !FCommitMarked) {
        const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (WriteCommitMark(Table, token)) {
            FCommitMarked = true;
            FLastCommitToken = token;
            FLastCommitTable = Table;
        }
    }
}

bool TAbstractDbEngine::BeginCommitAhead()
{
    if (FTransDepth != 1 || !FCommitAheadAllowed || FTransFailed || !FCommitMarked || FCommitAhead != caNone)
        return false;
    FCommitAhead = caSent;
    return true;
}

bool TAbstractDbEngine::CommitAheadAnswered(bool Committed)
{
    if (FCommitAhead != caSent)
        return false;
    if (Committed) {
        FCommitAhead = caCommitted;
        return true;
    }
    const int no = ErrorNo();
    if (FCommitMarked && IsConnectionLost(no)) {
        // Lost on the way: the server may have run the statement to its end.
        FCommitAhead = caInDoubt;
        FCommitAheadLostNo = no;
        return true;
    }
    FCommitAhead = caNone;
    return false;
}

TCommitOutcome TAbstractDbEngine::CheckCommitMark(const QString &, const QString &)
{
    return coUnknown;
}

bool TAbstractDbEngine::WriteCommitMark(const QString &, const QString &)
{
    return false;
}

void TAbstractDbEngine::AfterCommit(const void *Owner, std::function<void()> Work)
{
    if (!Work)
        return;
    if (FTransDepth == 0) {
        Work();
        return;
    }
    FAfterCommitAt[Owner].push_back(FAfterCommit.size());
    FAfterCommit.push_back(TAfterCommitWork{Owner, std::move(Work)});
}

void TAbstractDbEngine::DropAfterCommit(const void *Owner)
{
    const auto it = FAfterCommitAt.find(Owner);
    if (it == FAfterCommitAt.end())
        return;
    // Dropped work keeps its place, empty; the COMMIT passes over it.
    for (size_t i : it->second)
        FAfterCommit[i].Work = nullptr;
    FAfterCommitAt.erase(it);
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

std::unique_ptr<TAbstractRecordSet> TAbstractDbEngine::CreateRecordSetWithBytes(const QString &Head,
                                                                                const QByteArray &Bytes,
                                                                                const QString &Tail)
{
    return CreateRecordSet(QString(), Head + EscapeBlob(Bytes) + Tail);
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
    ++FFailuresReported;
    if (FRefusalRepeatsFailure) {
        // Refused because the server ended the transaction earlier: that error was told
        // when it came and stays what ErrorNo/ErrorMsg say; one message is enough.
        ErrorNo();
        return;
    }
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
