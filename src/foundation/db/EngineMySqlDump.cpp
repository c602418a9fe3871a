// The server-specific parts of the SQL dump: table definitions, row data, header.
#include <array>
#include <functional>

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include "foundation/SqlIdent.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/DumpFormat.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/db/MySqlClient.h"
#include "foundation/db/RecordSetMySql.h"

using namespace dumpformat;
using namespace mysqlclient;

namespace {

// Runs Fn with the error event switched off: failures here are answers, not errors.
template <typename F>
auto Quietly(TAbstractDbEngine *Engine, F &&Fn)
{
    auto handler = std::move(Engine->OnError);
    Engine->OnError = nullptr;
    struct Restore
    {
        TAbstractDbEngine *e;
        decltype(handler) &h;
        ~Restore() { e->OnError = std::move(h); }
    } restore{Engine, handler};
    return Fn();
}

bool ValidNames(const QString &DbName, const QString &TableName)
{
    return (DbName.isEmpty() || IsSafeIdentifier(DbName)) && IsSafeIdentifier(TableName);
}

} // namespace

qint64 TEngineMySql::TableFindCond(TAbstractTable *Table, const QString &Cond)
{
    if (!Table)
        return -1;
    const QString filter = Table->Filter().isEmpty() ? QString() : QStringLiteral(" WHERE ") + Table->Filter();
    const QString sort = Table->Sort().isEmpty() ? QString() : QStringLiteral("ORDER BY ") + Table->Sort();
    // Counted where the table reads its rows, like its record sets.
    const bool otherDb = !Table->DatabaseName().isEmpty() && Table->DatabaseName() != CurrentDb();
    if (otherDb)
        UseDatabase(Table->DatabaseName());
    // The counter is set apart: the condition goes into one statement, never a script.
    GetValue(QStringLiteral("SET @C=0"));
    const QVariant v = GetValue(QStringLiteral("SELECT F1 FROM ( SELECT @C:=@C+1 AS F1, IF(%1,1,0) AS F2 "
                                               "FROM %2 %3 %4 ) AS t1 WHERE F2=1")
                                    .arg(Cond, Table->TableName(), filter, sort));
    if (otherDb && !CurrentDb().isEmpty())
        UseDatabase(CurrentDb());
    if (!v.isValid())
        return -1;
    return VarToInt64(v, 0) - 1;
}

QString TEngineMySql::GetDbExportStringStart(const QStringList *AList)
{
    const QDateTime now = QDateTime::currentDateTime();
    QString at = QLocale::system().toString(now.date(), QLocale::ShortFormat);
    if (now.time() != QTime(0, 0))
        at += QLatin1Char(' ') + QLocale::system().toString(now.time(), QLocale::LongFormat);
    QStringList lines{HeaderRule(),
                      QStringLiteral("# Exported By :TEngineMySql"),
                      QStringLiteral("# Application :") + HostApplication(),
                      QStringLiteral("# Server      :") + ServerName(),
                      QStringLiteral("# Exported At :") + at};
    if (AList)
        lines << *AList;
    lines << HeaderRule() << QString() << QStringLiteral("SET FOREIGN_KEY_CHECKS=0;")
          << QStringLiteral("SET NAMES utf8mb4;")
          // Rows come back with their own ids, 0 included (an id of 0 would otherwise be
          // taken as "the next number").
          << QStringLiteral("SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO';")
          << QStringLiteral("SET GLOBAL max_allowed_packet=%1;").arg(MaxAllowedPacket(false)) << QString();
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString TEngineMySql::GetDbExportStringEnd()
{
    return QStringLiteral("SET FOREIGN_KEY_CHECKS=1;\r\n");
}

QString TEngineMySql::ExportTableDef(const QString &DbName, const QString &TableName, bool PutRemarks)
{
    if (!ValidNames(DbName, TableName))
        return QString();
    // Column and table names quoted in the definition, whatever the session had.
    QString def = Quietly(this, [&] {
        GetValue(QStringLiteral("SET SQL_QUOTE_SHOW_CREATE=1"));
        return VariantToText(GetValue(QStringLiteral("SHOW CREATE TABLE ") + DbQualified(DbName, TableName), 1));
    });
    if (def.isEmpty())
        return QString();
    // The table comment is not part of the copy.
    const qsizetype engine = def.lastIndexOf(QLatin1String(") ENGINE="));
    if (engine >= 0) {
        const qsizetype comment = def.indexOf(QLatin1String("COMMENT"), engine);
        if (comment >= 0)
            def.truncate(comment);
    }
    def.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    def.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    def += QLatin1Char(';');
    if (!PutRemarks)
        return def;
    return TitleRule() + QStringLiteral("\r\n#  Table Structure OF [") + TableName + QStringLiteral("]\r\n") + TitleRule()
           + QStringLiteral("\r\n") + def;
}

namespace {

// How the values of a result column are written into an INSERT.
enum class TCellKind { Bare, Quoted, Hex };

constexpr unsigned kBinaryCharSet = 63;

// Binary strings, blobs, geometry and bit values are bytes, not text: written in
// hexadecimal so that every byte value survives whatever the character sets.
TCellKind CellKind(const MYSQL_FIELD &F)
{
    const int t = int(F.type);
    const bool stringLike = t == MYSQL_TYPE_VARCHAR || t == MYSQL_TYPE_VAR_STRING || t == MYSQL_TYPE_STRING
                            || (t >= MYSQL_TYPE_TINY_BLOB && t <= MYSQL_TYPE_BLOB) || t == MYSQL_TYPE_GEOMETRY;
    if (t == MYSQL_TYPE_BIT || (stringLike && F.charsetnr == kBinaryCharSet))
        return TCellKind::Hex;
    switch (MySqlFieldType(t, F.charsetnr)) {
    case ftInteger:
    case ftNumeric:
        return TCellKind::Bare;
    default:
        return TCellKind::Quoted;
    }
}

// The letter after the backslash for each byte that needs one inside a quoted literal
// (the same bytes EscapeString escapes); 0 for a byte written as it is.
constexpr std::array<char, 256> kEscapes = [] {
    std::array<char, 256> t{};
    t[size_t('\\')] = '\\';
    t[size_t('\'')] = '\'';
    t[size_t('"')] = '"';
    t[0] = '0';
    t[size_t('\n')] = 'n';
    t[size_t('\r')] = 'r';
    t[26] = 'Z';
    return t;
}();

// Appends the bytes as a quoted, escaped SQL literal in one pass.
void AppendQuoted(QByteArray &Out, const char *P, qsizetype N)
{
    Out += '\'';
    qsizetype run = 0;
    for (qsizetype i = 0; i < N; ++i) {
        const char e = kEscapes[uchar(P[i])];
        if (e) {
            Out.append(P + run, i - run);
            Out += '\\';
            Out += e;
            run = i + 1;
        }
    }
    Out.append(P + run, N - run);
    Out += '\'';
}

// Appends "0x" and two upper-case hexadecimal digits per byte ('' for no bytes).
void AppendHex(QByteArray &Out, const char *P, qsizetype N)
{
    if (N == 0) {
        Out += "''";
        return;
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    const qsizetype at = Out.size();
    Out.resize(at + 2 + 2 * N);
    char *d = Out.data() + at;
    *d++ = '0';
    *d++ = 'x';
    for (qsizetype i = 0; i < N; ++i) {
        const uchar b = uchar(P[i]);
        *d++ = digits[b >> 4];
        *d++ = digits[b & 15];
    }
}

QString DataTitle(const QString &TableName)
{
    return TitleRule() + QStringLiteral("\r\n#  Table Data OF [") + TableName + QStringLiteral("]\r\n") + TitleRule();
}

QByteArray InsertLine(const QString &TableName)
{
    return QByteArrayLiteral("INSERT INTO `") + TableName.toUtf8() + QByteArrayLiteral("` VALUES ");
}

// The client's error number of a connection that is gone.
constexpr int kServerLost = 2013;
// The server's number for a packet above its max_allowed_packet.
constexpr int kPacketTooLarge = 1153;

} // namespace

// Reads the rows of a table (with a condition) straight off the connection, one row at
// a time, and packs them into the bodies of multi-row INSERTs below Limit bytes (with
// the INSERT line of PrefixLen bytes): rows separated by "," and a line break. Emit gets
// each body without its end; Closed tells that the next row did not fit (the body then
// ends with two blanks and ";", else with ";"). FirstRow runs before the first row is
// packed. Answers the rows read, or -1 when the rows could not be read (reported) or
// Emit answered false.
int TEngineMySql::StreamRows(const QString &DbName, const QString &TableName, const QString &Cond, qint64 Limit,
                             qint64 PrefixLen, const std::function<void()> &FirstRow,
                             const std::function<bool(QByteArrayView Rows, bool Closed)> &Emit)
{
    const QString sql = QStringLiteral("SELECT * FROM ") + DbQualified(DbName, TableName) + ChkCondition(Cond);
    // Sent as every statement of the engine: a connection lost before the table is read
    // is made again (outside a transaction), which is harmless as the names are whole.
    if (!sendQuery(sql)) {
        NotifyError(sql);
        return -1;
    }
    const Api &a = api();
    MYSQL_RES *res = a.use_result(MySQL);
    if (!res) {
        if (a.errno_(MySQL) != 0) {
            noteFailure();
            NotifyError(sql);
        }
        else
            ReportError(0, QStringLiteral("No rows came back for ") + sql);
        return -1;
    }
    const unsigned fieldCount = a.num_fields(res);
    const MYSQL_FIELD *fields = a.fetch_fields(res);
    std::vector<TCellKind> kinds(fieldCount);
    for (unsigned c = 0; c < fieldCount; ++c)
        kinds[c] = CellKind(fields[c]);
    // Text comes as the connection's bytes; the dump is UTF-8.
    const bool utf8 = CharSet().startsWith(QLatin1String("utf8"), Qt::CaseInsensitive);

    QByteArray body;
    body.reserve(qsizetype(Limit) + 4096);
    qint64 rows = 0;
    bool ok = true;
    while (MYSQL_ROW row = a.fetch_row(res)) {
        const unsigned long *lengths = a.fetch_lengths(res);
        if (rows++ == 0 && FirstRow)
            FirstRow();
        const qsizetype start = body.size();
        body += '(';
        for (unsigned c = 0; c < fieldCount; ++c) {
            if (c > 0)
                body += ',';
            const char *p = row[c];
            const qsizetype n = qsizetype(lengths[c]);
            if (!p) {
                body += "NULL";
                continue;
            }
            switch (kinds[c]) {
            case TCellKind::Bare:
                body.append(p, n);
                break;
            case TCellKind::Hex:
                AppendHex(body, p, n);
                break;
            case TCellKind::Quoted:
                if (utf8) {
                    AppendQuoted(body, p, n);
                } else {
                    const QByteArray text = FromServer(p, n).toUtf8();
                    AppendQuoted(body, text.constData(), text.size());
                }
                break;
            }
        }
        body += ')';
        const qsizetype L = body.size() - start;
        if (start + L < Limit - PrefixLen && L < Limit) {
            body += ",\r\n";
        } else if (start > 0) {
            if (!Emit(QByteArrayView(body.constData(), start - 3), true)) {
                ok = false;
                break;
            }
            body.remove(0, start);
            body += ",\r\n";
        } else {
            if (!Emit(QByteArrayView(body), false)) {
                ok = false;
                break;
            }
            body.resize(0);
        }
    }
    // The end of the rows or a read that broke off (the connection lost, the server
    // stopped the query): the latter is a failure, never the end of the table.
    if (ok && a.errno_(MySQL) != 0) {
        noteFailure();
        NotifyError(sql);
        ok = false;
    }
    if (ok && !body.isEmpty())
        ok = Emit(QByteArrayView(body.constData(), body.size() - 3), false);
    a.free_result(res); // reads off any rows left when stopped early
    while (a.next_result(MySQL) == 0)
        if (MYSQL_RES *more = a.store_result(MySQL))
            a.free_result(more);
    return ok ? int(rows) : -1;
}

bool TEngineMySql::TableHasRows(const QString &DbName, const QString &TableName, const QString &Cond)
{
    if (!ValidNames(DbName, TableName))
        return false;
    const QVariant n =
        GetValue(QStringLiteral("SELECT COUNT(*) FROM ") + DbQualified(DbName, TableName) + ChkCondition(Cond));
    return VarToInt64(n, 0) > 0;
}

int TEngineMySql::ExportTableData(const QString &DbName, const QString &TableName, QIODevice *Stream,
                                  const QString &Cond, bool PutRemarks)
{
    if (!Stream)
        return 0;
    if (!ValidNames(DbName, TableName))
        return -1;
    // Statements of up to about 1 MB, and never beyond what the server takes in one packet.
    qint64 limit = PackedStatementLimit;
    const int packet = MaxAllowedPacket(false);
    limit = packet > 0 ? std::min<qint64>(limit, packet) : StatementLimit;
    const QByteArray sepLine = FSp.isEmpty() ? QByteArray() : (GetQuerySp() + QStringLiteral("\r\n")).toUtf8();
    limit -= sepLine.size();
    const QByteArray insertLine = InsertLine(TableName) + "\r\n";

    bool written = true;
    auto put = [&](QByteArrayView b) {
        if (written && Stream->write(b.data(), b.size()) != b.size())
            written = false;
    };
    int statements = 0;
    const int rows = StreamRows(
        DbName, TableName, Cond, limit, insertLine.size() - 1,
        [&] { put((PutRemarks ? DataTitle(TableName) + QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n")).toUtf8()); },
        [&](QByteArrayView Rows, bool Closed) {
            put(insertLine);
            put(Rows);
            put(Closed ? QByteArrayView("  ;\r\n") : QByteArrayView(";\r\n"));
            put(sepLine);
            ++statements;
            return written;
        });
    if (!written)
        ReportError(0, QStringLiteral("The dump could not be written: ") + Stream->errorString());
    return rows < 0 ? -1 : statements;
}

int TEngineMySql::ExportTableData(const QString &DbName, const QString &TableName, QStringList &Lst,
                                  const QString &Cond, bool PutRemarks)
{
    if (!ValidNames(DbName, TableName))
        return -1;
    const QString insertLine = QString::fromUtf8(InsertLine(TableName));
    return StreamRows(
        DbName, TableName, Cond, StatementLimit, insertLine.toUtf8().size() + 1,
        [&] { Lst << (PutRemarks ? DataTitle(TableName) : QString()); },
        [&](QByteArrayView Rows, bool Closed) {
            Lst << insertLine << QString::fromUtf8(Rows) + (Closed ? QStringLiteral("  ;") : QStringLiteral(";"));
            return true;
        });
}

void TEngineMySql::ScriptChangedDatabase()
{
    // A dump, copy or patch script sets up its own session (foreign-key checks off, its
    // character set, its sql_mode, its database) and, when it stops early, leaves it so.
    // The connection goes back to this engine's settings; through GetValue, so no
    // statement events fire and a cancelling listener cannot refuse it. The mode matters
    // most: with NO_BACKSLASH_ESCAPES every escaped text after it could end its quotes.
    Quietly(this, [&] {
        GetValue(QStringLiteral("SET FOREIGN_KEY_CHECKS=1"));
        GetValue(QStringLiteral("SET NAMES '%1'").arg(CharSet()));
        GetValue(SessionModeSql());
        FLastDatabase.clear();
        return CurrentDb().isEmpty() || UseDatabase(CurrentDb());
    });
}

void TEngineMySql::BeginRestore()
{
    // Through the engine's own path, which brings back a connection that was lost while
    // nothing ran; from here on the restore stays on this one.
    Quietly(this, [&] { return GetValue(QStringLiteral("SELECT 1")); });
    // The server takes no packet above its limit (and this session cannot raise it): a
    // statement of the dump that is larger goes in pieces. A little is kept for the packet's
    // own header.
    const int limit = Quietly(this, [&] { return MaxAllowedPacket(true); });
    FRestoreLimit = limit > 4096 ? limit - 1024 : 0;
    FRestoreThread = MySQL ? api().thread_id(MySQL) : 0;
    // Every row comes back with its own values, an id of 0 too, also from a dump whose
    // header does not say so.
    Quietly(this, [&] { return GetValue(QStringLiteral("SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO'")); });
}

namespace {

// Sql starts with Word (any case) followed by a blank.
bool StartsWithWord(const QByteArray &Sql, QByteArrayView Word)
{
    return Sql.size() > Word.size() && QByteArrayView(Sql).first(Word.size()).compare(Word, Qt::CaseInsensitive) == 0
           && QChar::isSpace(uchar(Sql.at(Word.size())));
}

} // namespace

bool TEngineMySql::RunRestoreStatement(const QByteArray &Sql)
{
    // A new connection would have lost the restore's session (its database, foreign-key
    // checks, character set) and would go on in the engine's working database: the
    // restore stops instead. The engine itself never reconnects here.
    if (!MySQL || FConnLost || FRestoreThread == 0 || api().thread_id(MySQL) != FRestoreThread) {
        FRestoreFailure.Kind = TRestoreFailure::rfLost;
        ReportError(kServerLost,
                      QStringLiteral("The connection to the server was lost during the restore; the restore stopped"));
        return false;
    }
    if (!CanExecuteQuery()) {
        FRestoreFailure.Kind = TRestoreFailure::rfCancelled;
        return false;
    }
    QByteArray sql = Sql;
    // As every statement the engine runs: table comments stay out of table definitions,
    // and the code-page conversion (when one is set) applies.
    if (StartsWithWord(sql, "CREATE") || StartsWithWord(sql, "ALTER") || CodePageEncode) {
        QString text = QString::fromUtf8(sql);
        const qsizetype cut = TableCommentStart(text);
        if (cut >= 0) {
            text.truncate(cut);
            while (!text.isEmpty() && (text.back().isSpace() || text.back() == QLatin1Char(',')))
                text.chop(1);
        }
        sql = DoCodePageEncode(text).toUtf8();
    }
    if (FRestoreLimit > 0 && sql.size() > FRestoreLimit) {
        QList<QByteArray> pieces;
        QByteArray table;
        if (!SplitInsertToFit(sql, FRestoreLimit, pieces, &table)) {
            const QString limit = QString::number(FRestoreLimit + 1024);
            ReportError(kPacketTooLarge,
                        table.isEmpty()
                            ? QStringLiteral("A statement of the dump is larger than the server takes in one statement "
                                             "(max_allowed_packet, %1 bytes); the restore stopped")
                                  .arg(limit)
                            : QStringLiteral("A row of table %1 in the dump is larger than the server takes in one "
                                             "statement (max_allowed_packet, %2 bytes); the restore stopped")
                                  .arg(QString::fromUtf8(table), limit));
            return false;
        }
        for (const QByteArray &piece : std::as_const(pieces))
            if (!sendRestorePiece(piece))
                return false;
        return true;
    }
    return sendRestorePiece(sql);
}

bool TEngineMySql::sendRestorePiece(const QByteArray &sql)
{
    const Api &a = api();
    setOwnError(0, QString());
    if (a.real_query(MySQL, sql.constData(), (unsigned long)sql.size()) != 0) {
        noteFailure(); // a lost connection is made again by the engine's next statement
        if (FConnLost && FRestoreFailure.Kind == TRestoreFailure::rfNone)
            FRestoreFailure.Kind = TRestoreFailure::rfLost;
        NotifyError(QString::fromUtf8(sql));
        return false;
    }
    int status;
    do {
        if (MYSQL_RES *res = a.store_result(MySQL))
            a.free_result(res);
        status = a.next_result(MySQL);
    } while (status == 0);
    if (status > 0) {
        noteFailure();
        if (FConnLost && FRestoreFailure.Kind == TRestoreFailure::rfNone)
            FRestoreFailure.Kind = TRestoreFailure::rfLost;
        NotifyError(QString::fromUtf8(sql));
        return false;
    }
    if (FLogCommands && OnLogNotify)
        DoLogCommand(QString::fromUtf8(sql));
    return true;
}
