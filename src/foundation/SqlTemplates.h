#pragma once

#include <QString>

#include "foundation/VarRec.h"

// Fills the named placeholders of a template. FmtIds lists the names comma-separated in
// the order of the values ("$Table,$Id"); each value's trimmed text replaces every
// occurrence of its name, matched without regard to case and as a whole word, so that
// "$Table" does not hit "$table_id". All names are found in the template itself in one
// pass: a value's text is never searched for a later name. Where two names match at the
// same place the earlier one wins; once the names run out, further values change nothing.
// Text values go in as they are (the template quotes them; callers escape them); values
// marked SqlIdent are checked names.
QString SFormat(const QString &FmtStr, const QString &FmtIds, const TConstArray &FmtVals);

#include <stdexcept>

// A value that cannot be written as its column's kind: text that is not a number for a
// number column. Nothing is sent.
class ESqlValueError : public std::runtime_error
{
public:
    explicit ESqlValueError(const QString &Msg) : std::runtime_error(Msg.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// The SQL text of a value for a number column: numbers as numbers (booleans 1 and 0,
// floats only when finite), text only when it reads as a decimal number ("-12.5",
// "1e3"; Arabic-Indic digits and the Arabic decimal separator are read too), blank text
// as NULL. False for anything else.
bool SqlNumberText(const QVariant &Value, QString &Out);

#include <QByteArray>
#include <QStringList>
#include <functional>

// Escaping of values written into quoted SQL literals. The application engine binds them
// to its database engine's EscapeString and EscapeBlob and unbinds them again; while they
// are unbound, text is escaped in the MySQL way by MySqlEscapeString, so a built
// statement never carries an unescaped text literal.
extern std::function<QString(const QString &)> DbEscapeString;
extern std::function<QString(const QByteArray &)> DbEscapeBlob;
// Backslash-escapes NUL, LF, CR, backslash, quotes and Ctrl-Z as the MySQL client does.
QString MySqlEscapeString(const QString &Value);
// DbEscapeString when bound, else MySqlEscapeString.
QString EscapeSqlText(const QString &Value);

// The SQL expression that makes a random GUID on the server (MakeGUID_MySQL by default).
extern std::function<QString()> MakeGUIDSQL;
QString MakeGUID_MySQL();

extern const char *const BoolStr[2];
extern const char *const BoolYesNo_E[2];
extern const QString BoolYesNo_A[2];

// The text of value i of a value list; empty past the last value.
QString StrConstArrayItem(const TConstArray &Args, int i);

// Removes every block from StartMarker through EndMarker (case-sensitive); stops at an
// opening tag without a closing tag after it.
QString RemoveBlock(const QString &Text, const QString &StartMarker, const QString &EndMarker);

// Removes block comments and whole-line "--"/"#" comments (outside single-quoted text)
// and blank lines from a script, in place. A block comment that is never closed leaves
// the script as it was and gives false, so that the fault reaches the server instead of
// the script vanishing.
bool RemoveRemarks(QStringList &SqlLst);
// The same for a script held as one text: lines of code end in LF, quoted text keeps its
// characters, line breaks of every kind included. *Closed (when given) is false for a
// block comment that is never closed; the script then comes back as it was.
QString RemoveRemarks(const QString &Script, bool *Closed = nullptr);
// One part of the new-database script: the text after its line "-- <Part>" (for example
// "seed/06_stores_windows.sql") up to the next part, without remarks; empty when the
// script has no such part.
QString ScriptPartSql(const QString &Script, const QString &Part);

// FldsFmts per value: 1 quoted (escaped) text, 2 hexadecimal literal, anything else a
// number. Numbers are written bare; a text in a number format is written bare only when
// it reads as a number and as an escaped quoted text otherwise, so no value can change
// the statement. Values marked SqlRaw or SqlIdent are written as such in every format.
QString MakeInsertSql(const QString &TableName, const QString &FldsName, const QString &FldsFmts,
                      const TConstArray &Values);
// Empty when no field name is given.
QString MakeUpdateSql(const QString &TableName, const QString &FldsName, const QString &FldsFmts,
                      const QString &Cond, const TConstArray &Values);
// Empty (no statement) when Cond is empty: a delete must name the rows it removes.
QString MakeDeleteSql(const QString &TableName, const QString &Cond);
QString MakeSelectSql(const QString &TableName, const QString &Flds, const QString &Cond, const QString &OrderFlds);

// Takes the next item off the front of a separated list.
QString GetBoundValueS(QString &BoundsStr, const QString &sp);
int GetBoundValueI(QString &BoundsStr, const QString &sp, int Def);
void CommaSeperatedToStringList(QStringList &Lst, const QString &S, const QString &sp = QStringLiteral(","));

// "INV-{Y}-####" -> "INV-2024-%4.4d": a run of "#" becomes a printf integer format.
QString ConvFmtToDelphiFmt(const QString &S);
QString HashToDelphiFmt(const QString &S);
