#pragma once

// Several new rows of one table written in one statement, with the keys the server gave
// them read back in the same statement.

#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/VarRec.h"

class TDbObject;

// The "(v1,v2,...)" of one row as MakeInsertSql writes it (same formats, same escaping).
QString MakeInsertValues(const QString &FldsFmts, const TConstArray &Values);

// Inserts Rows (each a MakeInsertValues text) into Table through Db in as few statements as
// stay well inside a packet ("INSERT INTO Table (Fields) VALUES <row>,<row>... RETURNING
// KeyField") and gives the keys of the new rows in the order of Rows. The keys come back
// with the rows, so they are right whatever the server's auto-increment settings. False,
// with Keys untouched, when a statement fails or answers another number of rows than it
// was given.
bool InsertRowsReturning(TDbObject &Db, const QString &Table, const QString &Fields, const QStringList &Rows,
                         const QString &KeyField, std::vector<qint64> &Keys);
