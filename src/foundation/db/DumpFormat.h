#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <vector>

// The pieces of the SQL dump file that writer and reader share. A dump is UTF-8 text with
// CR LF line ends; every statement is followed by a separator line "# <Sep>", and the
// header names the statement count and the separator, so a reader can split the file
// without parsing SQL.
namespace dumpformat {

inline constexpr const char *DefaultSeparator = "{(QXC)}";
inline constexpr const char *CountPlaceholder = "xxxxxxxxxxx"; // patched at the end
inline constexpr int StatementLimit = 65536;                    // bytes per INSERT of a list export
// Bytes per INSERT of a dump file (less when the server's packet limit is lower): large
// enough that a restore is not dominated by round trips, small enough for any server.
inline constexpr int PackedStatementLimit = 1 << 20;
inline constexpr int HeaderScanSize = 16384;                    // bytes searched for the header
inline constexpr int CountPatchScanSize = 2048;                 // bytes searched for the placeholder
inline constexpr int ReadBlockSize = 8192;
// A header line that dumps holding more than tables carry: what the dump holds, in the
// order it holds it. A dump without it was written when dumps held tables only.
inline constexpr const char *ContentsLine = "# Contents    :";
inline constexpr const char *ContentsText = "tables, routines, views, triggers, events";
// The prefix of the databases a restore works in (never a company's prefix, so the log-in
// never lists one).
inline constexpr const char *RestoreDbPrefix = "dukanor_restore_";

// `Name`: a checked identifier between backticks, so that reserved words ("order",
// "group") stand as names; `Db`.`Name`, or `Name` alone without a database.
QString BackTicked(const QString &Name);
QString DbQualified(const QString &Db, const QString &Name);
// CREATE DATABASE `Name`, with the character set and collation given when they are plain
// names.
QString CreateDatabaseSql(const QString &Name, const QString &CharSet, const QString &Collation);

QString HeaderRule();   // "#" and 36 hyphens
QString TitleRule();    // "#" and 38 hyphens
QString SeparatorLine(const QString &Sep); // "# " + Sep

// Writes S as UTF-8, with or without a line end.
void WriteString(QIODevice &Stream, const QString &S);
void AddString(QIODevice &Stream, const QString &S);

// The statement count as the header holds it: its low 32 bits, as 11 zero-padded digits.
QByteArray CountDigits(qint64 Count);

// A DEFINER=user@host clause (quoted or not, or CURRENT_USER) with the blanks after it: left
// out of what a dump makes, so that the restoring account becomes the definer.
const QRegularExpression &DefinerClause();

// The order that makes views again, as indexes into Names and Texts (a view's name and its
// CREATE text): each view after the views its text reads. A view reads another when its
// text holds that name between backticks anywhere but after AS (a column's or a table's
// alias of the same name reads nothing); views that read each other keep their order.
std::vector<size_t> ViewOrder(const std::vector<QString> &Names, const std::vector<QString> &Texts);

// Overwrites the count placeholder within the first 2048 bytes of Stream with Count as
// 11 zero-padded digits (its low 32 bits); the position is kept. False when the
// placeholder is not there.
bool UpdateQueryCount(qint64 Count, QIODevice &Stream);

// Reads the header from the first 16 KB of Stream: the trimmed text after the first ":"
// of the last "# CustomSep" line, and the number after the first ":" of the last
// "# QueryCount" line (0 when not a number). The stream is left at its start.
void ExtractCustomSeparator(QIODevice &Stream, QString &Sep, qint64 &QueryCount);

// Reads the whole dump once: the number of separator lines in it and the text after the
// last one (where a whole dump has its end text). The stream is left at its start.
void ScanStatements(QIODevice &Stream, const QString &Sep, qint64 &Separators, QByteArray &Tail);

// Cuts a multi-row "INSERT INTO <table> VALUES (...),(...)" statement (a ";" after it is
// allowed) into statements of at most Limit bytes each, every row whole and the rows in
// their order; Pieces gets the statements without ";". False when a single row does not fit
// (or the text is no such INSERT, which cannot be cut): Table then names the statement's
// table as written, when it could be read.
bool SplitInsertToFit(QByteArrayView Sql, qsizetype Limit, QList<QByteArray> &Pieces, QByteArray *Table = nullptr);

// Splits a dump into statements at its separator lines while holding one block and the
// current statement only. A separator counts only at the start of a line, wherever the
// 8 KB block boundaries fall.
class TStatementReader
{
public:
    TStatementReader(QIODevice &Stream, const QString &Sep);
    // The next statement (untrimmed bytes before the next separator line, or the rest of
    // the stream after the last one); false when the stream is exhausted.
    bool ExtractQuery(QByteArray &Statement);

private:
    bool ReadBlock();

    QIODevice &FStream;
    QByteArray FSepLine;   // "# Sep\r\n"
    QByteArray FPending;   // bytes after the last separator line
    qsizetype FScanned = 0; // bytes of FPending already searched
    bool FEof = false;
    bool FDone = false;
};

} // namespace dumpformat
