// The server-specific parts of the SQL dump: table definitions, row data, header.
#include <functional>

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
    // Counted where the table reads its rows, like its record sets.
    const bool otherDb = !Table->DatabaseName().isEmpty() && Table->DatabaseName() != CurrentDb();
    if (otherDb)
        UseDatabase(Table->DatabaseName());
    const QVariant v = GetValue(QStringLiteral("SET @C=0;SELECT F1 FROM ( SELECT @C:=@C+1 AS F1, IF(%1,1,0) AS F2 "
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

namespace {

// The rows of a table (with a condition) as a forward-only set and its column formats;
// none when the table has no such rows.
std::unique_ptr<TAbstractRecordSet> OpenRows(TAbstractDbEngine *Engine, const QString &DbName, const QString &TableName,
                                             const QString &Cond, std::vector<TFieldInfo> &Infos)
{
    std::unique_ptr<TAbstractRecordSet> rs =
        Engine->CreateRecordSet(DbName, QStringLiteral("SELECT * FROM ") + TableName + ChkCondition(Cond), true);
    if (!rs || rs->RecordNo() < 0)
        return nullptr;
    Infos.clear();
    for (int i = 0; i < rs->FieldsCount(); ++i)
        Infos.push_back(Engine->GetFieldData(rs.get(), i));
    return rs;
}

// Packs the rows of Rs into the bodies of multi-row INSERTs below Limit bytes (with the
// INSERT line of PrefixLen bytes): rows separated by "," and a line break, the last row
// ending ";", or two blanks and ";" when the next row did not fit. Answers the rows read.
int PackRows(TAbstractDbEngine *Engine, TAbstractRecordSet *Rs, const std::vector<TFieldInfo> &Infos, qint64 Limit,
             qint64 PrefixLen, const std::function<void(const QByteArray &Body)> &Emit)
{
    int rows = 0;
    QByteArray buffer;
    do {
        const QByteArray row = RowText(Engine, Rs, Infos);
        const qint64 L = row.size();
        ++rows;
        if (buffer.size() + L < Limit - PrefixLen && L < Limit) {
            buffer += row + ",\r\n";
        } else if (!buffer.isEmpty()) {
            buffer.chop(3);
            Emit(buffer + "  ;");
            buffer = row + ",\r\n";
        } else {
            Emit(row + ";");
        }
    } while (Rs->MoveTo(Rs->RecordNo() + 1));
    if (!buffer.isEmpty()) {
        buffer.chop(3);
        Emit(buffer + ";");
    }
    return rows;
}

QString DataTitle(const QString &TableName)
{
    return TitleRule() + QStringLiteral("\r\n#  Table Data OF [") + TableName + QStringLiteral("]\r\n") + TitleRule();
}

} // namespace

bool TEngineMySql::TableHasRows(const QString &DbName, const QString &TableName, const QString &Cond)
{
    if ((!DbName.isEmpty() && !IsSafeIdentifier(DbName)) || !IsSafeIdentifier(TableName))
        return false;
    const QVariant n =
        GetValue(QStringLiteral("SELECT COUNT(*) FROM ") + Qualified(DbName, TableName) + ChkCondition(Cond));
    return VarToInt64(n, 0) > 0;
}

int TEngineMySql::ExportTableData(const QString &DbName, const QString &TableName, QIODevice *Stream,
                                  const QString &Cond, bool PutRemarks)
{
    if (!Stream || !TableHasRows(DbName, TableName, Cond))
        return 0;
    AddString(Stream, PutRemarks ? DataTitle(TableName) + QStringLiteral("\r\n") : QString());
    std::vector<TFieldInfo> infos;
    std::unique_ptr<TAbstractRecordSet> rs = OpenRows(this, DbName, TableName, Cond, infos);
    if (!rs)
        return 0;
    const QByteArray insertLine = (QStringLiteral("INSERT INTO ") + TableName + QStringLiteral(" VALUES ")).toUtf8();
    qint64 statements = 0;
    PackRows(this, rs.get(), infos, StatementLimit - GetQuerySp().toUtf8().size(), insertLine.size() + 1,
             [&](const QByteArray &Body) {
                 Stream->write(insertLine + "\r\n" + Body + "\r\n");
                 if (FSp.isEmpty())
                     ++statements;
                 AddQurySp(Stream, statements);
             });
    return int(statements);
}

int TEngineMySql::ExportTableData(const QString &DbName, const QString &TableName, QStringList &Lst,
                                  const QString &Cond, bool PutRemarks)
{
    if (!TableHasRows(DbName, TableName, Cond))
        return 0;
    Lst << (PutRemarks ? DataTitle(TableName) : QString());
    std::vector<TFieldInfo> infos;
    std::unique_ptr<TAbstractRecordSet> rs = OpenRows(this, DbName, TableName, Cond, infos);
    if (!rs)
        return 0;
    const QString insertLine = QStringLiteral("INSERT INTO ") + TableName + QStringLiteral(" VALUES ");
    return PackRows(this, rs.get(), infos, StatementLimit, insertLine.toUtf8().size() + 1,
                    [&](const QByteArray &Body) { Lst << insertLine << QString::fromUtf8(Body); });
}

void TEngineMySql::ScriptChangedDatabase()
{
    // A dump or copy script sets up its own session (foreign-key checks off, its character
    // set, its database) and, when it stops early, leaves it so. The connection goes back
    // to this engine's settings; through GetValue, so no statement events fire and a
    // cancelling listener cannot refuse it.
    Quietly(this, [&] {
        GetValue(QStringLiteral("SET FOREIGN_KEY_CHECKS=1"));
        GetValue(QStringLiteral("SET NAMES '%1'").arg(CharSet()));
        FLastDatabase.clear();
        return CurrentDb().isEmpty() || UseDatabase(CurrentDb());
    });
}
