// The engine's SQL dump writer and reader and its table and database copies. The
// server-specific pieces (table definitions, row data, header) live with the engine that
// knows the server; what is here works through the engine's own operations.
#include <QRegularExpression>
#include <QStringList>

#include "foundation/SqlIdent.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/DumpFormat.h"

using namespace dumpformat;

namespace {

QString Crlf()
{
    return QStringLiteral("\r\n");
}

// The dump's create-database block for Target.
QString DatabaseBlock(const QString &Target)
{
    return QStringLiteral("DROP DATABASE IF EXISTS ") + Target + QStringLiteral(";\r\n") + QStringLiteral("CREATE DATABASE ")
           + Target + QStringLiteral(";\r\n") + QStringLiteral("USE ") + Target + QStringLiteral(";\r\n");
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
    const QRegularExpressionMatch m = PacketLine().match(Sql);
    if (!m.hasMatch())
        return true;
    const QString packet = m.captured(0).trimmed();
    Sql.remove(m.capturedStart(0), m.capturedLength(0));
    Sql = Sql.trimmed();
    auto handler = std::move(OnError);
    OnError = nullptr;
    const int r = ExecuteSimpleQuery(packet);
    const int err = r < 0 ? ErrorNo() : 0;
    OnError = std::move(handler);
    if (r < 0 && err != 1227) {
        NotifyError(packet);
        return false;
    }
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
        return 0;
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

int TAbstractDbEngine::ExportTable(const QString &DbName, const QString &TableName, QIODevice *Stream, bool PutRemarks)
{
    AddString(Stream, ExportTableDef(DbName, TableName, PutRemarks));
    qint64 c = 0;
    AddQurySp(Stream, c);
    return 1 + ExportTableData(DbName, TableName, Stream, QString(), PutRemarks);
}

int TAbstractDbEngine::ExportTable(const QString &DbName, const QString &TableName, QStringList &Lst, bool PutRemarks)
{
    Lst << ExportTableDef(DbName, TableName, PutRemarks);
    QStringList data;
    ExportTableData(DbName, TableName, data, QString(), PutRemarks);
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
    ExportTablesList(DbName, tables);
    FireQueryResolve(int(tables.size()));

    const QStringList headerLines{QStringLiteral("# QueryCount  :") + QString::fromLatin1(CountPlaceholder),
                                  QStringLiteral("# CustomSep   :") + FSp};
    const QString target = NewDb.isEmpty() ? DbName : NewDb;
    WriteString(Stream, GetDbExportStringStart(&headerLines) + DatabaseBlock(target) + Crlf() + HeaderRule() + Crlf()
                            + Crlf());
    qint64 count = 0;
    AddQurySp(Stream, count);

    bool cancelled = false;
    for (const QString &table : std::as_const(tables)) {
        if (!CanExecuteQuery()) {
            cancelled = true;
            break;
        }
        if (StructureOnly) {
            AddString(Stream, ExportTableDef(DbName, table, true));
            AddQurySp(Stream, count);
        } else {
            count += ExportTable(DbName, table, Stream, true);
        }
        AddString(Stream, HeaderRule());
        AddString(Stream, QStringLiteral(" "));
        FireQueryDone();
    }
    if (cancelled) {
        // A cancelled dump must not look complete: it gets no end text and its header
        // count is 0, which the reader refuses.
        count = 0;
    } else {
        AddString(Stream, GetDbExportStringEnd());
    }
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
    ExportTablesList(DbName, tables);
    FireQueryResolve(int(tables.size()));
    Lst << GetDbExportStringStart(nullptr) + DatabaseBlock(NewDb.isEmpty() ? DbName : NewDb);
    for (const QString &table : std::as_const(tables)) {
        if (!CanExecuteQuery()) {
            Lst.clear();
            break;
        }
        if (StructureOnly)
            Lst << ExportTableDef(DbName, table, true);
        else
            ExportTable(DbName, table, Lst, true);
        Lst << HeaderRule() << QStringLiteral(" ");
        FireQueryDone();
    }
    Lst << GetDbExportStringEnd();
    return Lst.size();
}

bool TAbstractDbEngine::RestoreDb(QIODevice *Stream, qint64 &QueryCount)
{
    QString sep;
    QueryCount = 0;
    if (Stream)
        ExtractCustomSeparator(*Stream, sep, QueryCount);
    if (sep.isEmpty() || QueryCount <= 0)
        throw EDbFatalError(QStringLiteral("Could not find custom separator"));

    FireQueryResolving();
    FireQueryResolve(int(QueryCount));
    FDontFireDone = true;
    bool ok = true;
    try {
        TStatementReader reader(*Stream, sep);
        QByteArray bytes;
        while (reader.ExtractQuery(bytes)) {
            QString sql = QString::fromUtf8(bytes).trimmed();
            if (sql.isEmpty())
                continue; // an empty statement is not the end of the file
            if (!RunPacketLine(sql)) {
                ok = false;
                break;
            }
            if (sql.isEmpty())
                continue;
            if (ExecuteSimpleQuery(sql) < 0) {
                ok = false;
                break;
            }
            if (OnQueryDone)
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
           + QStringLiteral("INSERT INTO %1.%2 SELECT * FROM %3.%4").arg(DstDb, DstTable, SrcDb, SrcTable)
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
    def = QStringLiteral("CREATE TABLE %1.`%2` ").arg(DstDb, DstTable) + def.mid(open);
    if (ExecuteSimpleQuery(def) < 0)
        return false;
    // An empty source table copies nothing and that is a success.
    return ExecuteSimpleQuery(QStringLiteral("INSERT INTO %1.%2 SELECT * FROM %3.%4").arg(DstDb, DstTable, SrcDb, SrcTable)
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
    else if (ExportTablesList(SrcDb, entries) == 0)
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
    // Copying empty tables affects no rows and is still a success.
    const bool ok = ExecuteQuery(script) >= 0;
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
        script += QStringLiteral("DROP TABLE IF EXISTS $DstDb.$TableName; ");
    // The whole definition, however long.
    script += QStringLiteral("CREATE TABLE $DstDb.") + def.mid(13) + Crlf();
    if (CopyData) {
        script += QStringLiteral("INSERT INTO $DstDb.$TableName SELECT * FROM $SrcDb.$TableName ");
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
    return !script.isEmpty() && ExecuteQuery(script) >= 0;
}

bool TAbstractDbEngine::CopyDatabase(const QString &DstDb, const TCopyCallback &Callback)
{
    ForeignKeysEnable(false);
    QStringList tables;
    ExportTablesList(CurrentDb(), tables);
    bool ok = true;
    for (const QString &table : std::as_const(tables)) {
        const bool copyData = Callback ? Callback(table) : true;
        if (!CopyTable(DstDb, table, QString(), copyData, true)) {
            ok = false;
            break;
        }
    }
    ForeignKeysEnable(true);
    return ok;
}

QString TAbstractDbEngine::CopyDatabaseStr(const QString &DstDb, const TCopyCallback &Callback)
{
    QString script = GetDbExportStringStart(nullptr);
    QStringList tables;
    ExportTablesList(CurrentDb(), tables);
    for (const QString &table : std::as_const(tables))
        if (!Callback || Callback(table))
            script += CopyTableStr(DstDb, table, QString(), true, true);
    return script + GetDbExportStringEnd();
}
