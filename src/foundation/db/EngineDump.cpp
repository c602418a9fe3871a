// The engine's SQL dump writer and reader and its table and database copies. The
// server-specific pieces (table definitions, row data, header) live with the engine that
// knows the server; what is here works through the engine's own operations.
#include <QFileDevice>
#include <utility>
#include <QSet>
#include <cctype>
#include <QRegularExpression>
#include <QStringList>

#include "foundation/SqlIdent.h"
#include "foundation/SqlLexer.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/DumpFormat.h"
#include "foundation/db/TransactionGuard.h"

using namespace dumpformat;

namespace {

QString Crlf()
{
    return QStringLiteral("\r\n");
}

// The dump's create-database block for Target, made with the character set and collation
// given (when they are plain names).
QString DatabaseBlock(const QString &Target, const QString &CharSet = QString(), const QString &Collation = QString())
{
    const QString t = BackTicked(Target);
    return QStringLiteral("DROP DATABASE IF EXISTS ") + t + QStringLiteral(";\r\n")
           + CreateDatabaseSql(Target, CharSet, Collation) + QStringLiteral(";\r\nUSE ") + t + QStringLiteral(";\r\n");
}

// The title lines of a stored object in a dump.
QString ObjectTitle(const TDbStoredObject &O)
{
    static const char *const words[] = {"View", "Procedure", "Function", "Trigger", "Event"};
    return TitleRule() + QStringLiteral("\r\n#  ") + QLatin1String(words[O.Kind]) + QStringLiteral(" OF [") + O.Name
           + QStringLiteral("]\r\n") + TitleRule();
}

// A dump that is not one of ours, and one that was cut short: both refused before any
// statement runs, so that a bad file never drops the database it was meant to restore.
QString NotADumpText()
{
    return QStringLiteral("Could not find custom separator: this file is not a database dump made by this program");
}

QString CutShortText(qint64 Found, qint64 Counted)
{
    return QStringLiteral("The dump file is incomplete (%1 of %2 statements, or its end is missing); nothing was "
                          "restored")
        .arg(QString::number(Found), QString::number(Counted));
}

// Takes blanks and line breaks off both ends without copying the statement.
void TrimInPlace(QByteArray &B)
{
    qsizetype end = B.size();
    while (end > 0 && QChar::isSpace(uchar(B.at(end - 1))))
        --end;
    B.truncate(end);
    qsizetype begin = 0;
    while (begin < B.size() && QChar::isSpace(uchar(B.at(begin))))
        ++begin;
    if (begin > 0)
        B.remove(0, begin);
}

// "SET GLOBAL max_allowed_packet=N;" lines of a dump header.
const QRegularExpression &PacketLine()
{
    static const QRegularExpression re(QStringLiteral(R"(^[ \t]*SET[ \t]+GLOBAL[ \t]+max_allowed_packet[ \t]*=[ \t]*(\d+)[ \t]*;[ \t]*\r?$)"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::MultilineOption);
    return re;
}

} // namespace

bool TAbstractDbEngine::RunPacketLine(QString &Sql)
{
    // Every such line goes, and none is sent: the server-wide limit is not a client's to
    // change for every other program. The restore fits its statements under the limit the
    // server has.
    for (QRegularExpressionMatch m = PacketLine().match(Sql); m.hasMatch(); m = PacketLine().match(Sql))
        Sql.remove(m.capturedStart(0), m.capturedLength(0));
    Sql = Sql.trimmed();
    return true;
}

qint64 TAbstractDbEngine::TableFind(TAbstractTable *Table, int FieldIndex, const QVariant &Value)
{
    if (!Table)
        return -1;
    return TableFindCond(Table, Table->FieldSqlUpdate(FieldIndex, Value, QStringLiteral("=")));
}

qint64 TAbstractDbEngine::TableFindCond(TAbstractTable *, const QString &)
{
    return -1;
}

QString TAbstractDbEngine::GetDbExportStringStart(const QStringList *)
{
    return QString();
}

QString TAbstractDbEngine::GetDbExportStringEnd()
{
    return QString();
}

QString TAbstractDbEngine::ExportTableDef(const QString &, const QString &, bool)
{
    return QString();
}

QString TDbStoredObject::SettingsSql(const QString &EscapedMode) const
{
    QString sql = QStringLiteral("SET SESSION sql_mode='") + EscapedMode + QLatin1Char('\'');
    if (CharsetClient.startsWith(QLatin1String("utf8")) && IsSafeIdentifier(CharsetClient)
        && CollationConnection.startsWith(QLatin1String("utf8")) && IsSafeIdentifier(CollationConnection))
        sql += QStringLiteral(", character_set_client=") + CharsetClient + QStringLiteral(", collation_connection=")
               + CollationConnection;
    return sql;
}

QString TDbStoredObject::KindWord() const
{
    static const char *const words[] = {"VIEW", "PROCEDURE", "FUNCTION", "TRIGGER", "EVENT"};
    return QLatin1String(words[Kind]);
}

bool TAbstractDbEngine::ListStoredObjects(const QString &, std::vector<TDbStoredObject> &Objects)
{
    // No server, no stored objects.
    Objects.clear();
    return true;
}

bool TAbstractDbEngine::CreateStoredObject(const QString &, const TDbStoredObject &)
{
    return false;
}

bool TAbstractDbEngine::DropStoredObject(const QString &, const TDbStoredObject &)
{
    return false;
}

bool TAbstractDbEngine::BeginRestoreDatabase(const QString &, const QString &, const QString &, QString &Scratch)
{
    Scratch.clear();
    return false;
}

bool TAbstractDbEngine::ReplaceDatabase(const QString &, const QString &, bool)
{
    return false;
}

void TAbstractDbEngine::DropRestoreDatabase(const QString &)
{
}

int TAbstractDbEngine::ExportTableData(const QString &, const QString &, QIODevice *, const QString &, bool)
{
    return 0;
}

int TAbstractDbEngine::ExportTableData(const QString &, const QString &, QStringList &, const QString &, bool)
{
    return 0;
}

bool TAbstractDbEngine::DatabaseCharSet(const QString &DbName, QString &CharSet, QString &Collation)
{
    CharSet.clear();
    Collation.clear();
    if (!IsSafeIdentifier(DbName))
        return false;
    auto rs = CreateRecordSet(QString(), QStringLiteral("SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME FROM "
                                                        "information_schema.SCHEMATA WHERE SCHEMA_NAME='%1'")
                                             .arg(DbName));
    if (!rs || rs->RowCount() < 1 || !rs->MoveTo(0))
        return false;
    CharSet = VariantToText(rs->GetFieldValue(0));
    Collation = VariantToText(rs->GetFieldValue(1));
    return true;
}

int TAbstractDbEngine::ExportTablesList(const QString &DbName, QStringList &List)
{
    List.clear();
    // Views are listed with the tables but are no tables: they hold no rows of their own and
    // are made from their definitions, after the tables they read.
    std::unique_ptr<TAbstractRecordSet> rs =
        CreateRecordSet(DbName, QStringLiteral("SHOW FULL TABLES WHERE Table_type='BASE TABLE'"), false);
    if (!rs)
        return -1;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            break;
        List << VariantToText(rs->GetFieldValue(0));
    }
    return int(List.size());
}

void TAbstractDbEngine::AddString(QIODevice *Stream, const QString &S)
{
    if (Stream)
        dumpformat::AddString(*Stream, S);
}

QString TAbstractDbEngine::GetQuerySp() const
{
    return SeparatorLine(FSp);
}

void TAbstractDbEngine::AddQurySp(QIODevice *Stream, qint64 &c)
{
    if (FSp.isEmpty())
        return;
    AddString(Stream, GetQuerySp());
    ++c;
}

bool TAbstractDbEngine::UpdateQueryCount(qint64 Count, QIODevice *Stream)
{
    return Stream && dumpformat::UpdateQueryCount(Count, *Stream);
}

void TAbstractDbEngine::ReportError(int ErrNo, const QString &ErrMsg)
{
    SetLastErrorNo(ErrNo);
    SetLastErrorMsg(ErrMsg);
    bool Cancel = true;
    if (OnError) {
        try {
            OnError(this, ErrNo, ErrMsg, Cancel);
        } catch (...) {
            // A failing handler must not turn a reported error into a crash.
        }
    }
    if (!Cancel)
        Fail(ErrMsg);
}

namespace {

// A table that is listed but whose definition cannot be read would be missing from the
// copy without a word: the export fails instead.
QString CheckedDef(TAbstractDbEngine *Engine, const QString &DbName, const QString &TableName, bool PutRemarks)
{
    const QString def = Engine->ExportTableDef(DbName, TableName, PutRemarks);
    if (def.isEmpty())
        Engine->ReportError(0, QStringLiteral("The definition of table %1 could not be read").arg(TableName));
    return def;
}

} // namespace

int TAbstractDbEngine::ExportTable(const QString &DbName, const QString &TableName, QIODevice *Stream, bool PutRemarks)
{
    const QString def = CheckedDef(this, DbName, TableName, PutRemarks);
    if (def.isEmpty())
        return -1;
    AddString(Stream, def);
    qint64 c = 0;
    AddQurySp(Stream, c);
    const int data = ExportTableData(DbName, TableName, Stream, QString(), PutRemarks);
    return data < 0 ? -1 : 1 + data;
}

int TAbstractDbEngine::ExportTable(const QString &DbName, const QString &TableName, QStringList &Lst, bool PutRemarks)
{
    const QString def = CheckedDef(this, DbName, TableName, PutRemarks);
    if (def.isEmpty())
        return -1;
    Lst << def;
    QStringList data;
    if (ExportTableData(DbName, TableName, data, QString(), PutRemarks) < 0)
        return -1;
    Lst << data;
    return int(Lst.size());
}

qint64 TAbstractDbEngine::ExportDb(const QString &DbName, QIODevice *Stream, const QString &NewDb, const QString &Sp,
                                   bool StructureOnly)
{
    if (!Stream || !IsSafeIdentifier(DbName) || (!NewDb.isEmpty() && !IsSafeIdentifier(NewDb)))
        return 0;
    FireQueryResolving();
    // A separator must stay on its one line, or the reader could not find it again.
    FSp = (Sp.isEmpty() || Sp.contains(QLatin1Char('\n')) || Sp.contains(QLatin1Char('\r')))
              ? QString::fromLatin1(DefaultSeparator)
              : Sp;
    QStringList tables;
    const bool listed = ExportTablesList(DbName, tables) >= 0;
    std::vector<TDbStoredObject> objects;
    const bool objectsListed = listed && ListStoredObjects(DbName, objects);
    FireQueryResolve(int(tables.size() + objects.size()));

    const QStringList headerLines{QStringLiteral("# QueryCount  :") + QString::fromLatin1(CountPlaceholder),
                                  QStringLiteral("# CustomSep   :") + FSp,
                                  QString::fromLatin1(ContentsLine) + QString::fromLatin1(ContentsText)};
    const QString target = NewDb.isEmpty() ? DbName : NewDb;
    QString charSet, collation;
    if (objectsListed)
        DatabaseCharSet(DbName, charSet, collation);
    WriteString(Stream, GetDbExportStringStart(&headerLines) + DatabaseBlock(target, charSet, collation) + Crlf()
                            + HeaderRule() + Crlf() + Crlf());
    qint64 count = 0;
    AddQurySp(Stream, count);

    bool stopped = !objectsListed;
    for (const QString &table : std::as_const(tables)) {
        if (stopped)
            break;
        if (!CanExecuteQuery()) {
            stopped = true;
            break;
        }
        if (StructureOnly) {
            const QString def = CheckedDef(this, DbName, table, true);
            if (def.isEmpty()) {
                stopped = true;
                break;
            }
            AddString(Stream, def);
            AddQurySp(Stream, count);
        } else {
            const int n = ExportTable(DbName, table, Stream, true);
            if (n < 0) {
                stopped = true;
                break;
            }
            count += n;
        }
        AddString(Stream, HeaderRule());
        AddString(Stream, QStringLiteral(" "));
        FireQueryDone();
    }
    // Then what the tables do not hold: routines, views (each after what it reads),
    // triggers and events, each one statement. A program's body holds ";", so the file's
    // separator splits it off; for a client that splits at ";" it stands between DELIMITER
    // lines, which the restore takes away.
    for (const TDbStoredObject &o : objects) {
        if (stopped)
            break;
        if (!CanExecuteQuery()) {
            stopped = true;
            break;
        }
        // A view that no longer reads (a table it names is gone) would stop every restore
        // of this file: the backup fails now, saying which.
        if (o.Kind == TDbStoredObject::okView
            && !CreateRecordSet(QString(), QStringLiteral("SELECT * FROM `%1`.`%2` LIMIT 0").arg(DbName, o.Name))) {
            stopped = true;
            break;
        }
        AddString(Stream, ObjectTitle(o));
        if (o.HasSettings()) {
            AddString(Stream, o.SettingsSql(EscapeString(o.SqlMode)) + QLatin1Char(';'));
            AddQurySp(Stream, count);
            AddString(Stream, QStringLiteral("DELIMITER ;;"));
            AddString(Stream, o.Create + QStringLiteral(";;"));
            AddString(Stream, QStringLiteral("DELIMITER ;"));
        } else {
            AddString(Stream, o.Create + QLatin1Char(';'));
        }
        AddQurySp(Stream, count);
        AddString(Stream, HeaderRule());
        AddString(Stream, QStringLiteral(" "));
        FireQueryDone();
    }
    if (!stopped)
        AddString(Stream, GetDbExportStringEnd());
    auto *file = qobject_cast<QFileDevice *>(Stream);
    if (file && (!file->flush() || file->error() != QFileDevice::NoError)) {
        ReportError(0, QStringLiteral("The dump could not be written: ") + file->errorString());
        stopped = true;
    }
    // A cancelled or failed dump must not look complete: it gets no end text and its
    // header count is 0, which the reader refuses.
    if (stopped)
        count = 0;
    // A stream that cannot go back (the list form's) has its count put in by its owner.
    if (!Stream->isSequential())
        UpdateQueryCount(count, Stream);
    return count;
}

namespace {

// Takes what a dump writes as list items: each item is the text up to and with the next
// separator line (the last one what follows the last separator), so that the items one after
// the other are the file the streamed form writes.
class TDumpListDevice : public QIODevice
{
public:
    TDumpListDevice(QStringList &List, const QString &Sep)
        : FList(List), FSepLine((SeparatorLine(Sep) + QStringLiteral("\r\n")).toUtf8())
    {
    }
    bool isSequential() const override { return true; }
    void Finish()
    {
        if (!FPending.isEmpty())
            FList << QString::fromUtf8(FPending);
        FPending.clear();
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *Data, qint64 Len) override
    {
        FPending.append(Data, Len);
        for (;;) {
            const qsizetype at = FPending.indexOf(FSepLine, FScanned);
            if (at < 0) {
                FScanned = qMax<qsizetype>(0, FPending.size() - FSepLine.size() + 1);
                break;
            }
            if (at > 0 && FPending.at(at - 1) != '\n') {
                FScanned = at + 1;
                continue;
            }
            const qsizetype end = at + FSepLine.size();
            FList << QString::fromUtf8(FPending.constData(), end);
            FPending.remove(0, end);
            FScanned = 0;
        }
        return Len;
    }

private:
    QStringList &FList;
    QByteArray FSepLine;
    QByteArray FPending;
    qsizetype FScanned = 0;
};

} // namespace

qint64 TAbstractDbEngine::ExportDb(const QString &DbName, QStringList &Lst, const QString &NewDb, bool StructureOnly)
{
    // The same dump as the streamed form, separator lines and statement count included: a
    // list that only ";" could split again would cut the body of every stored program.
    Lst.clear();
    const QString sep = QString::fromLatin1(DefaultSeparator);
    TDumpListDevice dev(Lst, sep);
    dev.open(QIODevice::WriteOnly);
    const qint64 count = ExportDb(DbName, &dev, NewDb, sep, StructureOnly);
    dev.Finish();
    if (count <= 0 || Lst.isEmpty()) {
        Lst.clear();
        Lst << GetDbExportStringEnd();
        return 0;
    }
    Lst[0].replace(QString::fromLatin1(CountPlaceholder), QString::fromLatin1(CountDigits(count)));
    return Lst.size();
}

bool TAbstractDbEngine::RunRestoreStatement(const QByteArray &Sql)
{
    return ExecuteSimpleQuery(QString::fromUtf8(Sql)) >= 0;
}

namespace {

bool IsBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A comment the server runs as code ("/*!" and "/*M!" with a version): what it does cannot
// be read from the words after it.
bool ExecutableComment(QByteArrayView S, qsizetype i)
{
    return S.sliced(i).startsWith("/*!") || S.sliced(i).startsWith("/*M!");
}

// Where a statement's code starts: after the "#" and "-- " comment lines, the plain "/* */"
// comments and the blanks before it (a dump's titles stand there).
qsizetype CodeStart(const QByteArray &S)
{
    qsizetype i = 0;
    for (;;) {
        while (i < S.size() && IsBlankByte(S.at(i)))
            ++i;
        if (i < S.size() && (S.at(i) == '#' || QByteArrayView(S).sliced(i).startsWith("-- "))) {
            const qsizetype nl = S.indexOf('\n', i);
            if (nl < 0)
                return S.size();
            i = nl + 1;
            continue;
        }
        if (i < S.size() && QByteArrayView(S).sliced(i).startsWith("/*") && !ExecutableComment(S, i)) {
            const qsizetype end = S.indexOf("*/", i + 2);
            if (end < 0)
                return S.size();
            i = end + 2;
            continue;
        }
        return i;
    }
}

// The words (any case), separated by blanks, stand at i, the last not followed by a letter,
// digit or "_".
bool WordsAt(QByteArrayView S, qsizetype i, std::initializer_list<QByteArrayView> Words)
{
    for (QByteArrayView w : Words) {
        while (i < S.size() && IsBlankByte(S.at(i)))
            ++i;
        if (i + w.size() > S.size() || S.sliced(i, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        i += w.size();
        if (i < S.size() && (std::isalnum(uchar(S.at(i))) || S.at(i) == '_'))
            return false;
    }
    return true;
}

QString Unquoted(QString Name)
{
    if (Name.size() >= 2 && Name.front() == QLatin1Char('`') && Name.back() == QLatin1Char('`'))
        Name = Name.mid(1, Name.size() - 2).replace(QStringLiteral("``"), QStringLiteral("`"));
    return Name;
}

// What a dump statement makes, read from its head: "table", "rows", "view", "procedure",
// "function", "trigger", "event" or "" for another, the object's name, and where the name
// starts in Head (characters).
struct TStatementKind
{
    QString What, Name;
    qsizetype NameAt = -1;
};

TStatementKind DescribeStatement(const QString &Head)
{
    static const QRegularExpression insert(QStringLiteral(R"(^INSERT\s+INTO\s+(`(?:[^`]|``)+`|\w+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression create(
        QStringLiteral(R"(^CREATE\b.*?\b(TABLE|VIEW|PROCEDURE|FUNCTION|TRIGGER|EVENT)\s+(?:IF\s+NOT\s+EXISTS\s+)?)"
                       R"((`(?:[^`]|``)+`|\w+))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    TStatementKind k;
    if (const QRegularExpressionMatch m = insert.match(Head); m.hasMatch()) {
        k.What = QStringLiteral("rows");
        k.Name = Unquoted(m.captured(1));
        k.NameAt = m.capturedStart(1);
    } else if (const QRegularExpressionMatch c = create.match(Head); c.hasMatch()) {
        k.What = c.captured(1).toLower();
        k.Name = Unquoted(c.captured(2));
        k.NameAt = c.capturedStart(2);
    }
    return k;
}

// Takes the definer out of the head of a view's or stored program's definition: whoever
// restores becomes its definer, whatever accounts the server has.
void DropDefiner(QByteArray &Sql, qsizetype Code, const QString &Head, qsizetype NameAt)
{
    const QString prefix = Head.left(NameAt);
    const QByteArray prefixBytes = prefix.toUtf8();
    if (!QByteArrayView(Sql).sliced(Code).startsWith(prefixBytes))
        return;
    QString cut = prefix;
    cut.remove(DefinerClause());
    if (cut.size() == prefix.size())
        return;
    Sql = Sql.left(Code) + cut.toUtf8() + Sql.mid(Code + prefixBytes.size());
}

// A stored program between a client's DELIMITER lines: the program alone, without its
// closing delimiter, goes to the server.
void DropDelimiterLines(QByteArray &Sql, qsizetype Code)
{
    const qsizetype nl = Sql.indexOf('\n', Code);
    if (nl < 0) {
        Sql.clear();
        return;
    }
    const QByteArray delimiter = Sql.mid(Code + 9, nl - Code - 9).trimmed();
    QByteArray body = Sql.mid(nl + 1);
    TrimInPlace(body);
    const qsizetype last = body.lastIndexOf('\n');
    if (WordsAt(body, last + 1, {"DELIMITER"})) {
        body.truncate(last < 0 ? 0 : last);
        TrimInPlace(body);
    }
    if (!delimiter.isEmpty() && body.endsWith(delimiter))
        body.chop(delimiter.size());
    TrimInPlace(body);
    Sql = body;
}

// Views in an order that makes each after the views it names.
void OrderViews(std::vector<std::pair<QString, QByteArray>> &Views)
{
    std::vector<QString> names, texts;
    for (const auto &[name, sql] : Views) {
        names.push_back(name);
        texts.push_back(QString::fromUtf8(sql));
    }
    std::vector<std::pair<QString, QByteArray>> out;
    for (size_t i : ViewOrder(names, texts))
        out.push_back(std::move(Views[i]));
    Views = std::move(out);
}

QString ChangesDatabaseText()
{
    return QStringLiteral("A statement of the dump names another database; the restore stopped");
}

QString NoDatabaseText()
{
    return QStringLiteral("The dump names no database before its first table; nothing was restored");
}

} // namespace

bool TAbstractDbEngine::RestoreDb(QIODevice *Stream, qint64 &QueryCount)
{
    FRestoreFailure = TRestoreFailure();
    FLastRestoreDb.clear();
    QString sep;
    QueryCount = 0;
    if (!Stream)
        throw EDbFatalError(NotADumpText());
    ExtractCustomSeparator(*Stream, sep, QueryCount);
    Stream->seek(0);
    const QByteArray head = Stream->read(HeaderScanSize);
    Stream->seek(0);
    // Dumps written when dumps held tables only hold views as tables (a definition and the
    // view's rows): their views are made after every table, without rows.
    const bool holdsObjects = head.contains(QByteArray(ContentsLine));
    // Lists of statements written before dumps had separators in their list form too: split
    // at ";" (they hold no stored program), whole only with their end text.
    QStringList listed;
    const QByteArray end = GetDbExportStringEnd().trimmed().toUtf8();
    if (sep.isEmpty()) {
        if (!head.contains("# Exported By :"))
            throw EDbFatalError(NotADumpText());
        QString text = QString::fromUtf8(Stream->readAll());
        Stream->seek(0);
        listed = SqlStatements(RemoveRemarks(text), true, true);
        const QByteArray last = listed.isEmpty() ? QByteArray() : (listed.last().trimmed() + QLatin1Char(';')).toUtf8();
        if (listed.isEmpty() || (!end.isEmpty() && last.compare(end, Qt::CaseInsensitive) != 0))
            throw EDbFatalError(CutShortText(listed.size(), listed.size() + 1));
        QueryCount = listed.size();
    } else {
        qint64 found = 0;
        QByteArray tail;
        ScanStatements(*Stream, sep, found, tail);
        if (found == 0)
            throw EDbFatalError(NotADumpText());
        // A whole dump has as many statements as its header counts and ends with the end
        // text.
        TrimInPlace(tail);
        if (QueryCount <= 0 || found != QueryCount || (!end.isEmpty() && !tail.endsWith(end)))
            throw EDbFatalError(CutShortText(found, QueryCount));
    }
    FRestoreFailure.Count = QueryCount;

    // Failures are kept for LastRestoreFailure as they are told.
    auto outer = OnError;
    OnError = [this, outer](QObject *Sender, int ErrNo, const QString &ErrMsg, bool &Cancel) {
        if (FRestoreFailure.ErrNo == 0 && FRestoreFailure.ErrMsg.isEmpty()) {
            FRestoreFailure.ErrNo = ErrNo;
            FRestoreFailure.ErrMsg = ErrMsg;
        }
        if (outer)
            outer(Sender, ErrNo, ErrMsg, Cancel);
    };
    struct TPutBack
    {
        TAbstractDbEngine *E;
        std::function<void(QObject *, int, const QString &, bool &)> H;
        ~TPutBack()
        {
            E->OnError = std::move(H);
            E->FDontFireDone = false;
        }
    } putBack{this, outer};

    FireQueryResolving();
    FireQueryResolve(int(QueryCount));
    FDontFireDone = true;
    QString target, scratch, charSet, collation;
    qint64 number = 0;
    std::vector<std::pair<QString, QByteArray>> views; // views of an older dump, made last
    QSet<QString> viewNames;
    bool holdsRoutines = holdsObjects;
    TStatementKind kind;

    auto fail = [&](TRestoreFailure::TKind Kind) {
        if (FRestoreFailure.Kind == TRestoreFailure::rfNone)
            FRestoreFailure.Kind = Kind;
        FRestoreFailure.Statement = number;
        FRestoreFailure.What = kind.What;
        FRestoreFailure.Name = kind.Name;
        return false;
    };
    auto run = [&](const QByteArray &Sql) {
        if (RunRestoreStatement(Sql))
            return true;
        return fail(TRestoreFailure::rfRefused);
    };
    // One statement of the dump. Until the dump has named its database only settings run;
    // the database it names is not touched: the restore makes one of its own.
    auto runOne = [&](QByteArray Sql) {
        TrimInPlace(Sql);
        qsizetype code = CodeStart(Sql);
        if (code < Sql.size() && WordsAt(Sql, code, {"DELIMITER"})) {
            DropDelimiterLines(Sql, code);
            code = CodeStart(Sql);
        }
        // Nothing server-wide is changed for every other program (a dump's packet line).
        if (code >= Sql.size() || WordsAt(Sql, code, {"SET", "GLOBAL"}))
            return true;
        const QString headText = QString::fromUtf8(QByteArrayView(Sql).sliced(code, qMin<qsizetype>(600, Sql.size() - code)));
        kind = DescribeStatement(headText);
        // Code hidden in an executable comment is taken for a statement on a database: once the
        // dump has named its own, it could name another.
        const bool dbStatement = ExecutableComment(Sql, code) || WordsAt(Sql, code, {"USE"})
                                 || WordsAt(Sql, code, {"DROP", "DATABASE"})
                                 || WordsAt(Sql, code, {"CREATE", "DATABASE"}) || WordsAt(Sql, code, {"DROP", "SCHEMA"})
                                 || WordsAt(Sql, code, {"CREATE", "SCHEMA"});
        if (scratch.isEmpty()) {
            if (WordsAt(Sql, code, {"DROP"}))
                return true;
            if (WordsAt(Sql, code, {"CREATE", "DATABASE"}) || WordsAt(Sql, code, {"CREATE", "SCHEMA"})) {
                static const QRegularExpression cs(QStringLiteral(R"(CHARACTER\s+SET\s*=?\s*(\w+))"),
                                                   QRegularExpression::CaseInsensitiveOption);
                static const QRegularExpression co(QStringLiteral(R"(COLLATE\s*=?\s*(\w+))"),
                                                   QRegularExpression::CaseInsensitiveOption);
                charSet = cs.match(headText).captured(1);
                collation = co.match(headText).captured(1);
                return true;
            }
            if (WordsAt(Sql, code, {"USE"})) {
                target = Unquoted(QString::fromUtf8(Sql.mid(code + 3)).trimmed().remove(QLatin1Char(';')).trimmed());
                if (!IsSafeIdentifier(target)) {
                    ReportError(0, NoDatabaseText());
                    return fail(TRestoreFailure::rfNoTarget);
                }
                FRestoreFailure.Target = target;
                // The account must be allowed to make the restore's own database.
                kind = {QStringLiteral("database"), QString::fromLatin1(RestoreDbPrefix) + QStringLiteral("...")};
                const bool made = BeginRestoreDatabase(target, charSet, collation, scratch);
                FLastRestoreDb = scratch;
                if (!made)
                    return fail(TRestoreFailure::rfRefused);
                return true;
            }
            if (!WordsAt(Sql, code, {"SET"})) {
                ReportError(0, NoDatabaseText());
                return fail(TRestoreFailure::rfNoTarget);
            }
            return run(Sql);
        }
        if (dbStatement) {
            ReportError(0, ChangesDatabaseText());
            return fail(TRestoreFailure::rfRefused);
        }
        const bool program = kind.What == QLatin1String("procedure") || kind.What == QLatin1String("function")
                             || kind.What == QLatin1String("trigger") || kind.What == QLatin1String("event");
        if (program)
            holdsRoutines = true;
        if (program || kind.What == QLatin1String("view"))
            DropDefiner(Sql, code, headText, kind.NameAt);
        if (!holdsObjects && kind.What == QLatin1String("view")) {
            viewNames.insert(kind.Name);
            views.emplace_back(kind.Name, Sql);
            return true;
        }
        if (!holdsObjects && kind.What == QLatin1String("rows") && viewNames.contains(kind.Name))
            return true;
        return run(Sql);
    };

    bool ok = true;
    try {
        BeginRestore();
        auto done = [&] {
            // The last statement is told done once the restore is in place.
            if (number < QueryCount && OnQueryDone)
                OnQueryDone(this);
        };
        if (!listed.isEmpty()) {
            for (const QString &st : std::as_const(listed)) {
                ++number;
                if (!(ok = runOne(st.toUtf8())))
                    break;
                done();
            }
        } else {
            TStatementReader reader(*Stream, sep);
            QByteArray bytes;
            while (ok && reader.ExtractQuery(bytes)) {
                ++number;
                if (number == 1) {
                    // The header block holds several statements between its comment lines.
                    QString sql = QString::fromUtf8(bytes);
                    ok = RunPacketLine(sql);
                    QStringList pieces;
                    if (ok)
                        SplitQuery(RemoveRemarks(sql), pieces);
                    for (const QString &piece : std::as_const(pieces))
                        if (ok && !piece.trimmed().isEmpty())
                            ok = runOne(piece.toUtf8());
                } else if (number > QueryCount) {
                    // The end text after the last separator.
                    if (!scratch.isEmpty())
                        ok = runOne(bytes);
                    continue;
                } else {
                    ok = runOne(bytes);
                }
                if (ok)
                    done();
            }
        }
        if (ok && scratch.isEmpty()) {
            kind = {};
            ReportError(0, NoDatabaseText());
            ok = fail(TRestoreFailure::rfNoTarget);
        }
        if (ok && !views.empty()) {
            OrderViews(views);
            for (const auto &[name, sql] : views) {
                kind = {QStringLiteral("view"), name};
                if (!(ok = run(sql)))
                    break;
            }
        }
        if (ok && number < QueryCount) {
            kind = {};
            ok = fail(TRestoreFailure::rfIncomplete);
        }
    } catch (const std::exception &e) {
        if (FRestoreFailure.ErrMsg.isEmpty())
            FRestoreFailure.ErrMsg = QString::fromUtf8(e.what());
        ok = fail(TRestoreFailure::rfRefused);
    }
    FDontFireDone = false;
    // The last word before the company changes: whoever listens may compare the copy with
    // the database it replaces and keep that one.
    if (ok && OnRestoreReady) {
        struct TQuiet
        {
            TAbstractDbEngine *E;
            decltype(OnExecuteQuery) Execute = std::exchange(E->OnExecuteQuery, nullptr);
            decltype(OnQueryDone) Done = std::exchange(E->OnQueryDone, nullptr);
            decltype(OnError) Error = std::exchange(E->OnError, nullptr);
            ~TQuiet()
            {
                E->OnExecuteQuery = std::move(Execute);
                E->OnQueryDone = std::move(Done);
                E->OnError = std::move(Error);
            }
        };
        bool go = false;
        try {
            TQuiet quiet{this};
            go = OnRestoreReady(scratch, target);
        } catch (const std::exception &e) {
            if (FRestoreFailure.ErrMsg.isEmpty())
                FRestoreFailure.ErrMsg = QString::fromUtf8(e.what());
        }
        if (!go) {
            kind = {};
            ok = fail(FRestoreFailure.ErrMsg.isEmpty() ? TRestoreFailure::rfDeclined : TRestoreFailure::rfRefused);
        }
    }
    // The restored copy takes the database's place; the old one stays until then and is put
    // back when that fails.
    if (ok) {
        try {
            ok = ReplaceDatabase(scratch, target, !holdsRoutines);
        } catch (const std::exception &e) {
            ok = false;
            if (FRestoreFailure.ErrMsg.isEmpty())
                FRestoreFailure.ErrMsg = QString::fromUtf8(e.what());
        }
        if (!ok && FRestoreFailure.Kind == TRestoreFailure::rfNone)
            FRestoreFailure.Kind = TRestoreFailure::rfReplace;
    }
    if (!scratch.isEmpty())
        DropRestoreDatabase(scratch);
    ScriptChangedDatabase();
    if (ok) {
        FRestoreFailure = TRestoreFailure();
        if (OnQueryDone)
            OnQueryDone(this);
    }
    return ok;
}

QString TAbstractDbEngine::DublicateTableStr(const QString &SrcDb, const QString &SrcTable, const QString &DstDb,
                                             const QString &DstTable, const QString &cond)
{
    if (!IsSafeIdentifier(SrcDb) || !IsSafeIdentifier(SrcTable) || !IsSafeIdentifier(DstDb)
        || !IsSafeIdentifier(DstTable))
        return QString();
    const QString def = ExportTableDef(SrcDb, SrcTable, true);
    if (def.isEmpty())
        return QString();
    return def + Crlf()
           + QStringLiteral("INSERT INTO `%1`.`%2` SELECT * FROM `%3`.`%4`").arg(DstDb, DstTable, SrcDb, SrcTable)
           + ChkCondition(cond) + QStringLiteral(";\r\n");
}

bool TAbstractDbEngine::DublicateTable(const QString &SrcDb, const QString &SrcTable, const QString &DstDb,
                                       const QString &DstTable, const QString &cond)
{
    if (!IsSafeIdentifier(DstDb) || !IsSafeIdentifier(DstTable))
        return false;
    QString def = ExportTableDef(SrcDb, SrcTable, false);
    if (def.isEmpty())
        return false;
    // Create the copy under its own name in the target database, wherever the
    // connection stands.
    const qsizetype open = def.indexOf(QLatin1Char('('));
    def = QStringLiteral("CREATE TABLE `%1`.`%2` ").arg(DstDb, DstTable) + def.mid(open);
    if (ExecuteSimpleQuery(def) < 0)
        return false;
    // An empty source table copies nothing and that is a success.
    return ExecuteSimpleQuery(QStringLiteral("INSERT INTO `%1`.`%2` SELECT * FROM `%3`.`%4`")
                                  .arg(DstDb, DstTable, SrcDb, SrcTable)
                              + ChkCondition(cond))
           >= 0;
}

QString TAbstractDbEngine::DublicateDbStr(const QString &SrcDb, const QString &DstDb, const QStringList *Tables)
{
    if (!IsSafeIdentifier(SrcDb) || !IsSafeIdentifier(DstDb))
        return QString();
    QStringList entries;
    if (Tables)
        entries = *Tables;
    else if (ExportTablesList(SrcDb, entries) <= 0)
        return QString();
    QString script = GetDbExportStringStart(nullptr) + DatabaseBlock(DstDb);
    for (const QString &entry : std::as_const(entries)) {
        const qsizetype hash = entry.indexOf(QLatin1Char('#'));
        const QString table = (hash >= 0 ? entry.left(hash) : entry).trimmed();
        const QString cond = hash >= 0 ? entry.mid(hash + 1).trimmed() : QString();
        script += DublicateTableStr(SrcDb, table, DstDb, table, cond);
    }
    return script;
}

bool TAbstractDbEngine::DublicateDb(const QString &SrcDb, const QString &DstDb, const QStringList *Tables)
{
    QString script = DublicateDbStr(SrcDb, DstDb, Tables);
    if (script.isEmpty() || !RunPacketLine(script))
        return false;
    // Copying empty tables affects no rows and is still a success. Inside the guard a lost
    // connection stops the script instead of going on in a new session, which would stand in
    // another database with other settings; table definitions commit by themselves, so the
    // guard gives the copy its one outcome rather than undoing it.
    bool ok = false;
    {
        TTransactionGuard trans(this);
        ok = ExecuteScript(script) >= 0 && trans.Commit();
    }
    ScriptChangedDatabase();
    return ok;
}

QString TAbstractDbEngine::CopyTableStr(const QString &DstDb, const QString &TableName, const QString &Cond,
                                        bool CopyData, bool DropDstTable)
{
    if (!IsSafeIdentifier(DstDb) || !IsSafeIdentifier(TableName) || !IsSafeIdentifier(CurrentDb()))
        return QString();
    const QString def = ExportTableDef(CurrentDb(), TableName, false);
    if (def.isEmpty())
        return QString();
    QString script;
    if (DropDstTable)
        script += QStringLiteral("DROP TABLE IF EXISTS `$DstDb`.`$TableName`; ");
    // The whole definition, however long.
    script += QStringLiteral("CREATE TABLE `$DstDb`.") + def.mid(13) + Crlf();
    if (CopyData) {
        script += QStringLiteral("INSERT INTO `$DstDb`.`$TableName` SELECT * FROM `$SrcDb`.`$TableName` ");
        if (!Cond.isEmpty())
            script += QStringLiteral(" WHERE ") + Cond;
        script += QStringLiteral(";\r\n");
    }
    return SFormat(script, QStringLiteral("$SrcDb,$DstDb,$TableName"), {CurrentDb(), DstDb, TableName});
}

bool TAbstractDbEngine::CopyTable(const QString &DstDb, const QString &TableName, const QString &Cond, bool CopyData,
                                  bool DropDstTable)
{
    const QString script = CopyTableStr(DstDb, TableName, Cond, CopyData, DropDstTable);
    if (script.isEmpty())
        return false;
    // Drop, definition and rows on one session, never continued on a new one.
    TTransactionGuard trans(this);
    return ExecuteScript(script) >= 0 && trans.Commit();
}

bool TAbstractDbEngine::CopyDatabase(const QString &DstDb, const TCopyCallback &Callback)
{
    QStringList tables;
    if (ExportTablesList(CurrentDb(), tables) < 0)
        return false;
    // The checks come back on whatever happens (also an exception); the guard, made after
    // them and so closed before they come back, keeps the copy on one session.
    TForeignKeyChecksOff fk(this);
    TTransactionGuard trans(this);
    bool ok = true;
    for (const QString &table : std::as_const(tables)) {
        const bool copyData = Callback ? Callback(table) : true;
        if (!CopyTable(DstDb, table, QString(), copyData, true)) {
            ok = false;
            break;
        }
    }
    return ok && trans.Commit();
}

QString TAbstractDbEngine::CopyDatabaseStr(const QString &DstDb, const TCopyCallback &Callback)
{
    QStringList tables;
    if (ExportTablesList(CurrentDb(), tables) < 0)
        return QString();
    QString script = GetDbExportStringStart(nullptr);
    for (const QString &table : std::as_const(tables))
        if (!Callback || Callback(table))
            script += CopyTableStr(DstDb, table, QString(), true, true);
    return script + GetDbExportStringEnd();
}
