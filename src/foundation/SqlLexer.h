#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// One reading of SQL text that follows the server's own rules, shared by everything that
// splits, cleans or edits statements:
// - quoted text between ', " or `: inside ' and " a backslash escapes the next character;
//   a doubled quote stands for one quote character (two spans that touch);
// - comments outside quoted text: "#" and "-- " (two dashes and a blank or control
//   character) up to the end of the line, "/* */" blocks;
// - everything else is code, where ";" ends a statement and parentheses nest.
// Quoted text and comments are never cut in the middle: a ";" or a quote inside a comment
// neither ends a statement nor opens text, and nothing inside quotes is ever changed.
enum class TSqlSpanKind { Code, Quoted, LineComment, BlockComment };

struct TSqlSpan
{
    TSqlSpanKind Kind = TSqlSpanKind::Code;
    qsizetype Start = 0;
    qsizetype Length = 0;
    // A quoted text or block comment that runs to the end of the text without closing.
    bool Unclosed = false;
};

// The span that begins at position i of Sql. Code spans are one character long, except
// the float text "-1.#INF" (a value that could not be written), which is one code span
// so that its "#" does not start a comment.
TSqlSpan SqlSpanAt(QStringView Sql, qsizetype i);

// The end of the run of code from position i of Sql in which no character may begin
// anything but one character of code (quoted text, a comment, "-1.#INF"), nor equals Stop or
// Stop2 when given: i when there is none. Each character of the run is a code span of its
// own, so a reader may take the run at once instead of asking SqlSpanAt for each.
qsizetype SqlPlainCodeEnd(QStringView Sql, qsizetype i, char16_t Stop = 0, char16_t Stop2 = 0);

// The text "-1.#INF" that stands for a float that could not be written.
inline QLatin1StringView SqlInfText() { return QLatin1StringView("-1.#INF"); }

// The statements of a script, cut at the ";" that stand in code, each trimmed; comments
// stay inside the statement they belong to. With DropEmpty, statements that hold only
// blanks and comments are left out; otherwise they are kept as empty texts. With
// ReplaceInf, "-1.#INF" in code becomes "0".
QStringList SqlStatements(const QString &Sql, bool DropEmpty, bool ReplaceInf);

// The text without its comments (quoted text untouched). A block comment between two
// pieces of code that would otherwise run together leaves one blank. An unclosed block
// comment sets *Unclosed and is kept as it stands. With KeepLineComments only block
// comments go.
QString SqlStripComments(const QString &Sql, bool *Unclosed = nullptr, bool KeepLineComments = false);

// Whether the statement creates or alters a table (CREATE [OR REPLACE] [TEMPORARY] TABLE,
// ALTER [ONLINE] [IGNORE] TABLE), leading comments skipped.
bool SqlIsTableDefinition(const QString &Sql);
// Where the table comment option "COMMENT=" of a table definition starts (in code,
// outside the column list); -1 for any other statement or when there is none.
qsizetype SqlTableCommentPos(const QString &Sql);

// The first occurrence of Word in code at parenthesis depth 0 as a whole word (letters,
// digits and "_" do not continue it on either side); -1 when there is none. Quoted text,
// comments and parenthesised parts (sub-selects, function arguments) are skipped.
qsizetype SqlFindTopLevelWord(const QString &Sql, const QString &Word, qsizetype From = 0);

// The parts of a statement "CREATE OR REPLACE PROCEDURE name(parameters) [characteristics]
// body" (words in any case, the name plain or in backticks, blanks and comments between the
// parts allowed) as the server keeps them: the name, the text between the parentheses, the
// characteristics each in upper case with single blanks ("MODIFIES SQL DATA",
// "DETERMINISTIC", "SQL SECURITY INVOKER"...) in their order, and the body from its first
// word to the statement's end. False for any other statement, and for one with a COMMENT.
struct TSqlProcedureParts
{
    QString Name;
    QString Params;
    QStringList Characteristics;
    QString Body;
};
bool SqlReplaceProcedureParts(const QString &Sql, TSqlProcedureParts &Out);
