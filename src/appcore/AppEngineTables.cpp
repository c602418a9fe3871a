// Queries and table views opened on the working database.

#include "appcore/AppBaseEngine.h"
#include "foundation/db/AbstractQuery.h"

// Clauses are appended as plain text, so rSql must not already hold a WHERE when a filter is
// given, nor an ORDER BY when a sort is given. "SELECT * FROM t" with filter "id=5" and sort "id"
// becomes "SELECT * FROM t WHERE id=5 ORDER BY id".
bool TAppBaseEngine::OpenQuery(TAbstractQuery *Query, const QString &rSql, const QString &Fltr, const QString &srt,
                               const QString &db)
{
    if (!FDbEngine || !FDbEngine->Connected() || !Query)
        return false;
    QString sql = rSql;
    if (!Fltr.isEmpty())
        sql += QStringLiteral(" WHERE ") + Fltr;
    if (!srt.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + srt;
    // Closed first, so that engine, database and statement are all in place before the query runs
    // again.
    Query->SetActive(false);
    Query->SetDbEngine(FDbEngine);
    Query->SetDatabaseName(db.isEmpty() ? FWorkDb : db);
    Query->SetSql(sql);
    Query->SetActive(true);
    if (Query->Active())
        Query->First();
    return Query->Active();
}

bool TAppBaseEngine::OpenTable(TAbstractTable *Table, const QString &TblName, const QString &Flds, const QString &Flags,
                               const QString &Fltr, const QString &srt, const QString &db)
{
    if (!FDbEngine || !FDbEngine->Connected() || !Table)
        return false;
    Table->SetActive(false);
    Table->SetDbEngine(FDbEngine);
    Table->SetDatabaseName(db.isEmpty() ? FWorkDb : db);
    Table->SetTableName(TblName);
    Table->SetFields(Flds);
    Table->SetFieldsFlags(Flags);
    Table->SetFilter(Fltr);
    Table->SetSort(srt);
    Table->SetActive(true);
    return Table->Active();
}

bool TAppEngine::OpenTable_Flags(TAbstractTable *Table)
{
    // The flags string has one entry per field, in the same order: only FlagId carries a 1.
    return OpenTable(Table, QStringLiteral("glob_flags"), QStringLiteral("FlagId, FlagCode, FlagNameA, FlagNameL"),
                     QStringLiteral("1,0,0,0"));
}
