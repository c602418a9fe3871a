/*
 * Walks a module's single document through its stored rows in id order. A move runs one of the Db_
 * queries to find an id, sets FCurrentIndex only when an id above 0 came back, and then lets
 * _GetDoc load that id into the module's document. Next and Previous start from the id of the
 * loaded document, while FCurrentIndex is only a remembered one-based position, counted from the
 * database when it is not known. The queries take their table and condition from Source, so moves
 * and counts work on the same rows.
 */
#include "documents/DocIdsList.h"

#include "documents/BaseModule.h"
#include "documents/Doc.h"

std::function<int(int Max, int Current)> TBaseDocIdsList::FSelectPosition;

// An id of 0 loads nothing and answers the document as it stands, so a move past either end still
// gives a non-null result. Null means that there is no module or document, or that Load threw.
TDoc *TBaseDocIdsList::_GetDoc(qint64 Id)
{
    TDoc *doc = FModule ? FModule->TModule::Doc() : nullptr;
    if (Id > 0 && doc) {
        try {
            doc->Load(Id);
        } catch (...) {
            return nullptr;
        }
    }
    return doc;
}

TDoc *TBaseDocIdsList::First()
{
    const qint64 id = Db_First();
    if (id > 0)
        FCurrentIndex = 1;
    return _GetDoc(id);
}

TDoc *TBaseDocIdsList::Last()
{
    const qint64 id = Db_Last();
    if (id > 0)
        FCurrentIndex = int(Db_Count());
    return _GetDoc(id);
}

bool TBaseDocIdsList::OnNewDoc() const
{
    TDoc *doc = FModule ? FModule->TModule::Doc() : nullptr;
    return doc && doc->DocId() == 0;
}

TDoc *TBaseDocIdsList::Next()
{
    // A document not saved yet comes after every stored one: nothing follows it.
    if (OnNewDoc())
        return _GetDoc(0);
    const qint64 id = Db_Next();
    // GetCurrentIndex may have to count rows up to the loaded document, so it must run before
    // _GetDoc replaces that document. From position 4 the new position is 5.
    if (id > 0)
        FCurrentIndex = GetCurrentIndex() + 1;
    return _GetDoc(id);
}

TDoc *TBaseDocIdsList::Previous()
{
    // Before a document not saved yet comes the last stored one (the sale just saved, when
    // the window started the next at once).
    if (OnNewDoc())
        return Last();
    const qint64 id = Db_Previous();
    if (id > 0)
        FCurrentIndex = GetCurrentIndex() - 1;
    return _GetDoc(id);
}

TDoc *TBaseDocIdsList::MoveTo(int Index)
{
    // Db_MoveTo skips Index rows, while FCurrentIndex is one-based: index 4 skips four rows and
    // becomes position 5.
    const qint64 id = Db_MoveTo(Index);
    if (id > 0)
        FCurrentIndex = Index + 1;
    return _GetDoc(id);
}

int TBaseDocIdsList::IndexOfId(qint64 Id)
{
    const qint64 r = Db_IndexOfId(Id);
    return r > 0 ? int(r - 1) : -1;
}

bool TBaseDocIdsList::SelectRecord()
{
    const int count = int(Db_Count());
    if (count <= 0 || !FSelectPosition)
        return false;
    // The remembered position can lie outside the present count. An unknown 0 starts the dialog at
    // 1, and 12 with nine documents left starts it at 9.
    const int chosen = FSelectPosition(count, qBound(1, GetCurrentIndex(), count));
    if (chosen < 1 || chosen > count)
        return false;
    return MoveTo(chosen - 1) != nullptr;
}

// ---------------------------------------------------------------- over the database

qint64 TDocIdsList::CurrentDocId() const
{
    TDoc *doc = FModule ? FModule->TModule::Doc() : nullptr;
    return doc ? doc->DocId() : 0;
}

QString TDocIdsList::GetSqlCond()
{
    QString cond;
    if (FModule)
        FModule->GetLoadDocListSql(cond);
    return cond;
}

void TDocIdsList::Source(QString &Table, QString &Cond)
{
    if (FModule && FModule->FastDocLoad()) {
        Table = FModule->FastLoadTable();
        Cond.clear();
    } else {
        Table = GetTableName();
        Cond = GetSqlCond();
    }
}

// Cond must bring its own WHERE. An OR at its top level needs brackets, because the joined AND
// binds tighter.
QString TDocIdsList::AndCond(const QString &Cond, const QString &Term)
{
    if (Cond.trimmed().isEmpty())
        return QStringLiteral("WHERE ") + Term;
    return Cond + QStringLiteral(" AND ") + Term;
}

// Also serves the COUNT queries. An invalid value becomes 0, which the moves take as nothing
// found.
qint64 TDocIdsList::Db_GetDocId(const QString &Sql)
{
    if (!FModule)
        return 0;
    const QVariant v = FModule->GetValue(Sql);
    return v.isValid() ? v.toLongLong() : 0;
}

// Every query names its order: the rows of a table come in key order only by chance.
qint64 TDocIdsList::Db_First()
{
    QString tbl, cond;
    Source(tbl, cond);
    return Db_GetDocId(QStringLiteral("SELECT DocId FROM %1 %2 ORDER BY DocId LIMIT 1").arg(tbl, cond));
}

qint64 TDocIdsList::Db_Last()
{
    QString tbl, cond;
    Source(tbl, cond);
    return Db_GetDocId(QStringLiteral("SELECT DocId FROM %1 %2 ORDER BY DocId DESC LIMIT 1").arg(tbl, cond));
}

qint64 TDocIdsList::Db_Next()
{
    QString tbl, cond;
    Source(tbl, cond);
    return Db_GetDocId(QStringLiteral("SELECT DocId FROM %1 %2 ORDER BY DocId LIMIT 1")
                           .arg(tbl, AndCond(cond, QStringLiteral("(DocId > %1)").arg(CurrentDocId()))));
}

qint64 TDocIdsList::Db_Previous()
{
    QString tbl, cond;
    Source(tbl, cond);
    return Db_GetDocId(QStringLiteral("SELECT DocId FROM %1 %2 ORDER BY DocId DESC LIMIT 1")
                           .arg(tbl, AndCond(cond, QStringLiteral("(DocId < %1)").arg(CurrentDocId()))));
}

qint64 TDocIdsList::Db_MoveTo(int Index)
{
    if (Index < 0)
        return 0;
    QString tbl, cond;
    Source(tbl, cond);
    // The arg overload that fills several places at once takes strings only, hence
    // QString::number; it also leaves any percent marks inside the condition alone.
    return Db_GetDocId(
        QStringLiteral("SELECT DocId FROM %1 %2 ORDER BY DocId LIMIT %3, 1").arg(tbl, cond, QString::number(Index)));
}

qint64 TDocIdsList::Db_Count()
{
    QString tbl, cond;
    Source(tbl, cond);
    return Db_GetDocId(QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(tbl, cond));
}

qint64 TDocIdsList::Db_GetCurrentIndex()
{
    QString tbl, cond;
    Source(tbl, cond);
    return Db_GetDocId(QStringLiteral("SELECT COUNT(*) FROM %1 %2")
                           .arg(tbl, AndCond(cond, QStringLiteral("(DocId <= %1)").arg(CurrentDocId()))));
}

// A count of 0 is not kept as known, so the next call asks the database again.
int TDocIdsList::GetCurrentIndex()
{
    if (FCurrentIndex <= 0)
        FCurrentIndex = int(Db_GetCurrentIndex());
    return FCurrentIndex;
}

qint64 TDocIdsList::Db_IndexOfId(qint64 Id)
{
    // The row number is the count of ids up to this one, once the id is known to be in the
    // list (a running counter over an ordered derived table is not kept in order by the
    // server).
    QString tbl, cond;
    Source(tbl, cond);
    // Without this test an absent id would get a neighbour's row: with ids 3, 8 and 12, the count
    // up to 9 is 2, the row of 8.
    if (Db_GetDocId(QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(tbl, AndCond(cond, QStringLiteral("(DocId=%1)").arg(Id)))) <= 0)
        return -1;
    return Db_GetDocId(
        QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(tbl, AndCond(cond, QStringLiteral("(DocId <= %1)").arg(Id))));
}
