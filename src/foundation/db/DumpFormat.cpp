/*
 * Builds and takes apart the text of a dump, so that writer and reader agree on it byte by byte. A
 * writer puts a placeholder for the count in the header, ends each statement with a separator line
 * and overwrites the placeholder once the count is known. A reader takes separator and count from
 * the header, scans the stream once to compare the number of separators found, and then pulls the
 * statements one at a time. The stream functions move the position, and the statement reader
 * starts by rewinding, so one stream serves one reader at a time. The rest orders views by what
 * they read and cuts long INSERT statements.
 */
#include "foundation/db/DumpFormat.h"
#include "foundation/SqlIdent.h"

#include <QStringList>
#include <cctype>

namespace dumpformat {

QString BackTicked(const QString &Name)
{
    return QLatin1Char('`') + Name + QLatin1Char('`');
}

QString DbQualified(const QString &Db, const QString &Name)
{
    return Db.isEmpty() ? BackTicked(Name) : BackTicked(Db) + QLatin1Char('.') + BackTicked(Name);
}

QString CreateDatabaseSql(const QString &Name, const QString &CharSet, const QString &Collation)
{
    QString create = QStringLiteral("CREATE DATABASE ") + BackTicked(Name);
    // A character set or collation that is no plain name, an empty one included, is left out, and
    // the server's default then applies.
    if (IsSafeIdentifier(CharSet))
        create += QStringLiteral(" CHARACTER SET ") + CharSet;
    if (IsSafeIdentifier(Collation))
        create += QStringLiteral(" COLLATE ") + Collation;
    return create;
}

namespace {

// Whether Text reads Name: `Name` anywhere but right after the word AS.
bool readsName(const QString &Text, const QString &Name)
{
    const QString quoted = BackTicked(Name);
    for (qsizetype at = Text.indexOf(quoted); at >= 0; at = Text.indexOf(quoted, at + 1)) {
        qsizetype before = at;
        while (before > 0 && Text[before - 1].isSpace())
            --before;
        const bool alias = before >= 2 && Text.mid(before - 2, 2).compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0
                           && (before == 2 || !(Text[before - 3].isLetterOrNumber() || Text[before - 3] == QLatin1Char('_')));
        if (!alias)
            return true;
    }
    return false;
}

} // namespace

std::vector<size_t> ViewOrder(const std::vector<QString> &Names, const std::vector<QString> &Texts)
{
    std::vector<size_t> left(Names.size()), out;
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = i;
    while (!left.empty()) {
        // Each round takes the first remaining view that reads no other remaining one. With a
        // reading b, a waits and b is picked, giving 1, 0. When each waits for another, pick stays
        // 0, so the list still shrinks and the loop ends.
        size_t pick = 0;
        for (size_t i = 0; i < left.size(); ++i) {
            bool waits = false;
            for (size_t j = 0; j < left.size() && !waits; ++j)
                waits = j != i && readsName(Texts[left[i]], Names[left[j]]);
            if (!waits) {
                pick = i;
                break;
            }
        }
        out.push_back(left[pick]);
        left.erase(left.begin() + qsizetype(pick));
    }
    return out;
}

const QRegularExpression &DefinerClause()
{
    static const QRegularExpression definer(
        QStringLiteral(R"(\bDEFINER\s*=\s*(?:CURRENT_USER(?:\s*\(\s*\))?|(?:`(?:[^`]|``)*`|'(?:[^'\\]|\\.|'')*'|[^\s@`']+))"
                       R"(\s*@\s*(?:`(?:[^`]|``)*`|'(?:[^'\\]|\\.|'')*'|[^\s`']+))\s*)"),
        QRegularExpression::CaseInsensitiveOption);
    return definer;
}

QByteArray CountDigits(qint64 Count)
{
    // 42 becomes "00000000042". The largest 32-bit value has 10 digits, so the result is as long
    // as the placeholder and overwriting it shifts nothing in the file.
    return QByteArray::number(quint32(quint64(Count) & 0xFFFFFFFFu)).rightJustified(11, '0');
}

QString HeaderRule()
{
    return QStringLiteral("#") + QString(36, QLatin1Char('-'));
}

QString TitleRule()
{
    return QStringLiteral("#") + QString(38, QLatin1Char('-'));
}

QString SeparatorLine(const QString &Sep)
{
    return QStringLiteral("# ") + Sep;
}

void WriteString(QIODevice &Stream, const QString &S)
{
    Stream.write(S.toUtf8());
}

void AddString(QIODevice &Stream, const QString &S)
{
    QByteArray b = S.toUtf8();
    b.append("\r\n");
    Stream.write(b);
}

bool UpdateQueryCount(qint64 Count, QIODevice &Stream)
{
    const qint64 keep = Stream.pos();
    if (!Stream.seek(0))
        return false;
    const QByteArray head = Stream.read(CountPatchScanSize);
    // The block was read from offset 0, so the index found in it is also the position in the
    // stream.
    const qsizetype at = head.indexOf(CountPlaceholder);
    bool patched = false;
    if (at >= 0 && Stream.seek(at)) {
        const QByteArray digits = CountDigits(Count);
        patched = Stream.write(digits) == digits.size();
    }
    Stream.seek(keep);
    return patched;
}

void ExtractCustomSeparator(QIODevice &Stream, QString &Sep, qint64 &QueryCount)
{
    Sep.clear();
    QueryCount = 0;
    Stream.seek(0);
    const QString head = QString::fromUtf8(Stream.read(HeaderScanSize));
    Stream.seek(0);
    const QStringList lines = head.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        // Cutting at the first colon lets a separator hold colons itself: "# CustomSep   :a:b"
        // gives "a:b".
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        if (line.startsWith(QLatin1String("# CustomSep"))) {
            Sep = line.mid(colon + 1).trimmed();
        } else if (line.startsWith(QLatin1String("# QueryCount"))) {
            bool ok = false;
            const qint64 n = line.mid(colon + 1).trimmed().toLongLong(&ok);
            QueryCount = ok ? n : 0;
        }
    }
}

void ScanStatements(QIODevice &Stream, const QString &Sep, qint64 &Separators, QByteArray &Tail)
{
    Separators = 0;
    Tail.clear();
    TStatementReader reader(Stream, Sep);
    QByteArray statement;
    qint64 pieces = 0;
    while (reader.ExtractQuery(statement)) {
        ++pieces;
        Tail.swap(statement);
    }
    // The reader also returns what follows the last separator, even when that is empty, so there
    // is one piece more than separators; an empty stream gives one piece and 0.
    Separators = qMax<qint64>(0, pieces - 1);
    Stream.seek(0);
}

// The line is matched with its CR LF, so a separator followed by a bare LF is not recognised.
TStatementReader::TStatementReader(QIODevice &Stream, const QString &Sep)
    : FStream(Stream), FSepLine((SeparatorLine(Sep) + QStringLiteral("\r\n")).toUtf8())
{
    FStream.seek(0);
}

bool TStatementReader::ReadBlock()
{
    if (FEof)
        return false;
    const QByteArray block = FStream.read(ReadBlockSize);
    if (block.isEmpty()) {
        FEof = true;
        return false;
    }
    FPending.append(block);
    return true;
}

namespace {

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void skipBlanks(QByteArrayView s, qsizetype &i)
{
    while (i < s.size() && isBlankByte(s.at(i)))
        ++i;
}

// Whether s holds Word (any case) at i, not followed by a letter, digit or "_".
bool wordAt(QByteArrayView s, qsizetype i, QByteArrayView Word)
{
    if (i + Word.size() > s.size() || s.sliced(i, Word.size()).compare(Word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype e = i + Word.size();
    return e == s.size() || !(std::isalnum(uchar(s.at(e))) || s.at(e) == '_');
}

// The end (one past the closing parenthesis) of the row that opens at i; -1 when it does
// not close. Quoted text ('...', "...", `...`) is skipped, with backslash escapes and
// doubled quotes.
qsizetype rowEnd(QByteArrayView s, qsizetype i)
{
    int depth = 0;
    while (i < s.size()) {
        const char c = s.at(i);
        if (c == '\'' || c == '"' || c == '`') {
            qsizetype k = i + 1;
            while (k < s.size()) {
                // A backslash escapes inside '...' and "..." but is an ordinary character between
                // backticks. The skip by two can pass the end of the text, hence the >= test after
                // the loop.
                if (c != '`' && s.at(k) == '\\') {
                    k += 2;
                } else if (s.at(k) == c) {
                    if (k + 1 < s.size() && s.at(k + 1) == c)
                        k += 2;
                    else
                        break;
                } else {
                    ++k;
                }
            }
            if (k >= s.size())
                return -1;
            i = k + 1;
            continue;
        }
        // Nested parentheses raise the depth, so in "(1,(2),3)" the row ends at the last one,
        // where the depth is back to 0.
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return i + 1;
        ++i;
    }
    return -1;
}

} // namespace

bool SplitInsertToFit(QByteArrayView Sql, qsizetype Limit, QList<QByteArray> &Pieces, QByteArray *Table)
{
    Pieces.clear();
    if (Table)
        Table->clear();
    qsizetype i = 0;
    skipBlanks(Sql, i);
    if (!wordAt(Sql, i, "INSERT"))
        return false;
    i += 6;
    skipBlanks(Sql, i);
    if (!wordAt(Sql, i, "INTO"))
        return false;
    i += 4;
    skipBlanks(Sql, i);
    const qsizetype nameStart = i;
    if (i < Sql.size() && Sql.at(i) == '`') {
        const qsizetype close = Sql.indexOf('`', i + 1);
        if (close < 0)
            return false;
        i = close + 1;
    } else {
        while (i < Sql.size() && !isBlankByte(Sql.at(i)))
            ++i;
    }
    if (Table)
        *Table = Sql.sliced(nameStart, i - nameStart).toByteArray();
    skipBlanks(Sql, i);
    if (!wordAt(Sql, i, "VALUES"))
        return false;
    // Everything up to and with VALUES, plus a blank, is repeated at the head of each piece.
    const QByteArray prefix = Sql.first(i + 6).toByteArray() + ' ';
    i += 6;

    QList<QByteArrayView> rows;
    for (;;) {
        skipBlanks(Sql, i);
        if (i >= Sql.size() || Sql.at(i) != '(')
            return false;
        const qsizetype end = rowEnd(Sql, i);
        if (end < 0)
            return false;
        rows << Sql.sliced(i, end - i);
        i = end;
        skipBlanks(Sql, i);
        if (i < Sql.size() && Sql.at(i) == ',') {
            ++i;
            continue;
        }
        if (i < Sql.size() && Sql.at(i) == ';')
            ++i;
        skipBlanks(Sql, i);
        // Text after the rows, such as another clause or a second statement, cannot be shared out
        // among pieces, so the statement is refused.
        if (i != Sql.size())
            return false;
        break;
    }
    QByteArray piece = prefix;
    bool hasRow = false;
    for (QByteArrayView row : std::as_const(rows)) {
        // A row too long even alone ends the cutting. Pieces may already hold earlier ones by
        // then, so callers must go by the result.
        if (prefix.size() + row.size() > Limit)
            return false;
        // The 1 is the comma. With a prefix of 23 bytes, rows of 5 and a limit of 35, two rows
        // make 34 bytes; a third would make 40 and starts a new piece.
        if (hasRow && piece.size() + 1 + row.size() > Limit) {
            Pieces << piece;
            piece = prefix;
            hasRow = false;
        }
        if (hasRow)
            piece += ',';
        piece += row;
        hasRow = true;
    }
    Pieces << piece;
    return true;
}

bool TStatementReader::ExtractQuery(QByteArray &Statement)
{
    if (FDone)
        return false;
    for (;;) {
        // Resumes where the last search stopped instead of rescanning a long statement for each
        // block. An 11-byte separator line and 8192 pending bytes give 8182: the last 10 bytes are
        // searched again, as a separator may have begun there.
        qsizetype from = FScanned;
        while (true) {
            const qsizetype at = FPending.indexOf(FSepLine, from);
            if (at < 0)
                break;
            // Position 0 counts as a line start because FPending begins at the start of the stream
            // or right after a separator line. A match inside a line is passed over and stays part
            // of the statement.
            if (at == 0 || FPending.at(at - 1) == '\n') {
                Statement = FPending.left(at);
                FPending.remove(0, at + FSepLine.size());
                FScanned = 0;
                return true;
            }
            from = at + 1;
        }
        // Starts up to here cannot begin a separator line; the tail may, once more arrives.
        FScanned = qMax<qsizetype>(0, FPending.size() - FSepLine.size() + 1);
        // At the end of the stream the remainder is handed out once, even when empty, and FDone
        // makes the next call answer false.
        if (!ReadBlock()) {
            Statement = FPending;
            FPending.clear();
            FDone = true;
            return true;
        }
    }
}

} // namespace dumpformat
