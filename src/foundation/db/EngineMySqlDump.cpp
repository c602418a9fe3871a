// The server-specific parts of the SQL dump: table definitions, row data, header.
#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include "foundation/SqlIdent.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/DumpFormat.h"
#include "foundation/db/EngineMySql.h"

using namespace dumpformat;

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

QString Qualified(const QString &DbName, const QString &TableName)
{
    return DbName.isEmpty() ? TableName : DbName + QLatin1Char('.') + TableName;
}

} // namespace

qint64 TEngineMySql::TableFindCond(TAbstractTable *Table, const QString &Cond)
{
    if (!Table)
        return -1;
    const QString filter = Table->Filter().isEmpty() ? QString() : QStringLiteral(" WHERE ") + Table->Filter();
    const QString sort = Table->Sort().isEmpty() ? QString() : QStringLiteral("ORDER BY ") + Table->Sort();
    const QVariant v = GetValue(QStringLiteral("SET @C=0;SELECT F1 FROM ( SELECT @C:=@C+1 AS F1, IF(%1,1,0) AS F2 "
                                               "FROM %2 %3 %4 ) AS t1 WHERE F2=1")
                                    .arg(Cond, Table->TableName(), filter, sort));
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
          << QStringLiteral("SET GLOBAL max_allowed_packet=%1;").arg(MaxAllowedPacket(false)) << QString();
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString TEngineMySql::GetDbExportStringEnd()
{
    return QStringLiteral("SET FOREIGN_KEY_CHECKS=1;\r\n");
}

QString TEngineMySql::ExportTableDef(const QString &DbName, const QString &TableName, bool PutRemarks)
{
    if ((!DbName.isEmpty() && !IsSafeIdentifier(DbName)) || !IsSafeIdentifier(TableName))
        return QString();
    // Identifiers quoted; set in the same call so that no statement events fire.
    const QString table = QLatin1Char('`') + TableName + QLatin1Char('`');
    const QString show = QStringLiteral("SHOW CREATE TABLE ")
                         + (DbName.isEmpty() ? table : QLatin1Char('`') + DbName + QStringLiteral("`.") + table);
    QString def = Quietly(this, [&] {
        return VariantToText(
            GetValue(MltiStatements() ? QStringLiteral("SET SQL_QUOTE_SHOW_CREATE=1; ") + show : show, 1));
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

// One row of a multi-row INSERT: "(v1,v2,...)" with each value written by its column's
// format. Values are taken as the server gives them.
QByteArray RowText(TAbstractDbEngine *Engine, TAbstractRecordSet *Rs, const std::vector<TFieldInfo> &Infos)
{
    QString s = QStringLiteral("(");
    for (int i = 0; i < int(Infos.size()); ++i) {
        if (i > 0)
            s += QLatin1Char(',');
        const QVariant v = Rs->GetFieldValue(i);
        const QString &fmt = Infos[size_t(i)].fFormat;
        if (!v.isValid()) {
            s += QStringLiteral("NULL");
        } else if (fmt == QLatin1String("*")) {
            const int len = Rs->GetRawDataLength(i);
            s += len > 0 ? Engine->EscapeBlob(QByteArray(Rs->GetRawData(i), len)) : QStringLiteral("''");
        } else if (fmt == QLatin1String("%S")) {
            s += v.toString();
        } else {
            s += QLatin1Char('\'') + Engine->EscapeString(v.toString()) + QLatin1Char('\'');
        }
    }
    s += QLatin1Char(')');
    return s.toUtf8();
}

} // namespace

int TEngineMySql::ExportTableData(const QString &DbName, const QString &TableName, QIODevice *Stream,
                                  const QString &Cond, bool PutRemarks)
{
    if (!Stream || (!DbName.isEmpty() && !IsSafeIdentifier(DbName)) || !IsSafeIdentifier(TableName))
        return 0;
    const QVariant n =
        GetValue(QStringLiteral("SELECT COUNT(*) FROM ") + Qualified(DbName, TableName) + ChkCondition(Cond));
    if (VarToInt64(n, 0) <= 0)
        return 0;
    if (PutRemarks) {
        AddString(Stream, TitleRule());
        AddString(Stream, QStringLiteral("#  Table Data OF [") + TableName + QLatin1Char(']'));
        AddString(Stream, TitleRule());
    }
    AddString(Stream, QString());

    std::unique_ptr<TAbstractRecordSet> rs =
        CreateRecordSet(DbName, QStringLiteral("SELECT * FROM ") + TableName + ChkCondition(Cond), true);
    if (!rs || rs->RecordNo() < 0)
        return 0;
    std::vector<TFieldInfo> infos;
    for (int i = 0; i < rs->FieldsCount(); ++i)
        infos.push_back(GetFieldData(rs.get(), i));

    const QByteArray insertLine = (QStringLiteral("INSERT INTO ") + TableName + QStringLiteral(" VALUES ")).toUtf8();
    const QByteArray sepLine = GetQuerySp().toUtf8();
    const qint64 limit = StatementLimit - sepLine.size();
    const qint64 prefix = insertLine.size() + 1;
    qint64 statements = 0;
    QByteArray buffer;
    auto writeStatement = [&](const QByteArray &rows) {
        Stream->write(insertLine + "\r\n");
        Stream->write(rows + "\r\n");
        AddQurySp(Stream, statements);
        if (FSp.isEmpty())
            ++statements;
    };
    do {
        const QByteArray row = RowText(this, rs.get(), infos);
        const qint64 L = row.size();
        if (buffer.size() + L < limit - prefix && L < limit) {
            buffer += row + ",\r\n";
        } else if (!buffer.isEmpty()) {
            buffer.chop(3);
            writeStatement(buffer + "  ;");
            buffer = row + ",\r\n";
        } else {
            writeStatement(row + ";");
        }
    } while (rs->MoveTo(rs->RecordNo() + 1));
    if (!buffer.isEmpty()) {
        buffer.chop(3);
        writeStatement(buffer + ";");
    }
    return int(statements);
}

int TEngineMySql::ExportTableData(const QString &DbName, const QString &TableName, QStringList &Lst,
                                  const QString &Cond, bool PutRemarks)
{
    if ((!DbName.isEmpty() && !IsSafeIdentifier(DbName)) || !IsSafeIdentifier(TableName))
        return 0;
    const QVariant n =
        GetValue(QStringLiteral("SELECT COUNT(*) FROM ") + Qualified(DbName, TableName) + ChkCondition(Cond));
    if (VarToInt64(n, 0) <= 0)
        return 0;
    Lst << (PutRemarks ? TitleRule() + QStringLiteral("\r\n#  Table Data OF [") + TableName + QStringLiteral("]\r\n")
                             + TitleRule()
                       : QString());
    std::unique_ptr<TAbstractRecordSet> rs =
        CreateRecordSet(DbName, QStringLiteral("SELECT * FROM ") + TableName + ChkCondition(Cond), true);
    if (!rs || rs->RecordNo() < 0)
        return 0;
    std::vector<TFieldInfo> infos;
    for (int i = 0; i < rs->FieldsCount(); ++i)
        infos.push_back(GetFieldData(rs.get(), i));
    const QString insertLine = QStringLiteral("INSERT INTO ") + TableName + QStringLiteral(" VALUES ");
    const qint64 limit = StatementLimit;
    const qint64 prefix = insertLine.toUtf8().size() + 1;
    int rows = 0;
    QByteArray buffer;
    do {
        const QByteArray row = RowText(this, rs.get(), infos);
        ++rows;
        if (buffer.size() + row.size() < limit - prefix && row.size() < limit) {
            buffer += row + ",\r\n";
        } else if (!buffer.isEmpty()) {
            buffer.chop(3);
            Lst << insertLine << QString::fromUtf8(buffer + "  ;");
            buffer = row + ",\r\n";
        } else {
            Lst << insertLine << QString::fromUtf8(row + ";");
        }
    } while (rs->MoveTo(rs->RecordNo() + 1));
    if (!buffer.isEmpty()) {
        buffer.chop(3);
        Lst << insertLine << QString::fromUtf8(buffer + ";");
    }
    return rows;
}

void TEngineMySql::ScriptChangedDatabase()
{
    FLastDatabase.clear();
    if (!CurrentDb().isEmpty())
        Quietly(this, [&] { return UseDatabase(CurrentDb()); });
}
