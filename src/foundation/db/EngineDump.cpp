// The engine's SQL dump writer and reader and its table and database copies. The
// server-specific pieces (table definitions, row data, header) live with the engine that
// knows the server; what is here works through the engine's own operations.
#include <QFileDevice>
#include <QRegularExpression>
#include <QStringList>

#include "foundation/SqlIdent.h"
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

// A checked identifier between backticks, so that reserved words stand as names.
QString Quoted(const QString &Name)
{
    return QLatin1Char('`') + Name + QLatin1Char('`');
}

// The dump's create-database block for Target.
QString DatabaseBlock(const QString &Target)
{
    const QString t = Quoted(Target);
    return QStringLiteral("DROP DATABASE IF EXISTS ") + t + QStringLiteral(";\r\n") + QStringLiteral("CREATE DATABASE ")
           + t + QStringLiteral(";\r\n") + QStringLiteral("USE ") + t + QStringLiteral(";\r\n");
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

int TAbstractDbEngine::ExportTableData(const QString &, const QString &, QIODevice *, const QString &, bool)
{
    return 0;
}

int TAbstractDbEngine::ExportTableData(const QString &, const QString &, QStringList &, const QString &, bool)
{
    return 0;
}

int TAbstractDbEngine::ExportTablesList(const QString &DbName, QStringList &List)
{
    List.clear();
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(DbName, QStringLiteral("SHOW Tables "), false);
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
    FireQueryResolve(int(tables.size()));

    const QStringList headerLines{QStringLiteral("# QueryCount  :") + QString::fromLatin1(CountPlaceholder),
                                  QStringLiteral("# CustomSep   :") + FSp};
    const QString target = NewDb.isEmpty() ? DbName : NewDb;
    WriteString(Stream, GetDbExportStringStart(&headerLines) + DatabaseBlock(target) + Crlf() + HeaderRule() + Crlf()
                            + Crlf());
    qint64 count = 0;
    AddQurySp(Stream, count);

    bool stopped = !listed;
    for (const QString &table : std::as_const(tables)) {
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
    UpdateQueryCount(count, Stream);
    return count;
}

qint64 TAbstractDbEngine::ExportDb(const QString &DbName, QStringList &Lst, const QString &NewDb, bool StructureOnly)
{
    Lst.clear();
    if (!IsSafeIdentifier(DbName) || (!NewDb.isEmpty() && !IsSafeIdentifier(NewDb)))
        return 0;
    FireQueryResolving();
    QStringList tables;
    if (ExportTablesList(DbName, tables) < 0)
        return 0;
    FireQueryResolve(int(tables.size()));
    Lst << GetDbExportStringStart(nullptr) + DatabaseBlock(NewDb.isEmpty() ? DbName : NewDb);
    for (const QString &table : std::as_const(tables)) {
        if (!CanExecuteQuery()) {
            Lst.clear();
            break;
        }
        // A table that cannot be read makes the whole list worthless.
        if (StructureOnly) {
            const QString def = CheckedDef(this, DbName, table, true);
            if (def.isEmpty()) {
                Lst.clear();
                return 0;
            }
            Lst << def;
        } else if (ExportTable(DbName, table, Lst, true) < 0) {
            Lst.clear();
            return 0;
        }
        Lst << HeaderRule() << QStringLiteral(" ");
        FireQueryDone();
    }
    Lst << GetDbExportStringEnd();
    return Lst.size();
}

bool TAbstractDbEngine::RunRestoreStatement(const QByteArray &Sql)
{
    return ExecuteSimpleQuery(QString::fromUtf8(Sql)) >= 0;
}

bool TAbstractDbEngine::RestoreDb(QIODevice *Stream, qint64 &QueryCount)
{
    QString sep;
    QueryCount = 0;
    if (Stream)
        ExtractCustomSeparator(*Stream, sep, QueryCount);
    qint64 found = 0;
    QByteArray tail;
    if (!sep.isEmpty())
        ScanStatements(*Stream, sep, found, tail);
    if (sep.isEmpty() || found == 0)
        throw EDbFatalError(NotADumpText());
    // A whole dump has as many statements as its header counts and ends with the end
    // text; a dump cut short must not drop the database before it runs out.
    const QByteArray end = GetDbExportStringEnd().trimmed().toUtf8();
    TrimInPlace(tail);
    if (QueryCount <= 0 || found < QueryCount || (!end.isEmpty() && !tail.endsWith(end)))
        throw EDbFatalError(CutShortText(found, QueryCount));

    FireQueryResolving();
    FireQueryResolve(int(QueryCount));
    FDontFireDone = true;
    bool ok = true;
    try {
        BeginRestore();
        TStatementReader reader(*Stream, sep);
        QByteArray bytes;
        bool header = true;
        while (ok && reader.ExtractQuery(bytes)) {
            TrimInPlace(bytes);
            if (header) {
                // The header block holds several statements between its comment lines.
                header = false;
                QString sql = QString::fromUtf8(bytes);
                ok = RunPacketLine(sql);
                QStringList pieces;
                if (ok)
                    SplitQuery(RemoveRemarks(sql), pieces);
                for (const QString &piece : std::as_const(pieces))
                    if (ok && !piece.isEmpty())
                        ok = RunRestoreStatement(piece.toUtf8());
            } else if (bytes.isEmpty()) {
                continue; // an empty statement is not the end of the file
            } else {
                ok = RunRestoreStatement(bytes);
            }
            if (ok && OnQueryDone)
                OnQueryDone(this);
        }
    } catch (const std::exception &) {
        ok = false;
    }
    FDontFireDone = false;
    ScriptChangedDatabase();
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
