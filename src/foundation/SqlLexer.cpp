/*
 * Scans SQL text without parsing it fully, so that quoted text and comments are never mistaken for
 * code. SqlSpanAt classifies the piece at a position as code, quoted text or a comment, and the
 * other scanners step from span to span by its length. SqlPlainCodeEnd is a shortcut for
 * SqlStatements and SqlStripComments: it runs over characters that cannot open a span, and only
 * where it stops is SqlSpanAt asked. On top of this the code splits scripts into statements,
 * strips comments, finds words outside parentheses and takes a procedure definition apart.
 */
#include "foundation/SqlLexer.h"

namespace {

bool isBlankOrControl(QChar c)
{
    return c.isSpace() || c.unicode() < 32;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Quoted text from its opening quote at i: its length, the closing quote included.
qsizetype quotedLength(QStringView s, qsizetype i, bool &unclosed)
{
    const QChar q = s.at(i);
    // A backslash escapes the next character in '...' and "..." but is an ordinary character
    // inside backticks, where only doubling escapes the quote.
    const bool backslash = q != QLatin1Char('`');
    qsizetype k = i + 1;
    while (k < s.size()) {
        const QChar c = s.at(k);
        if (backslash && c == QLatin1Char('\\')) {
            // If the backslash is the last character, k passes the end by one. The loop then stops
            // and the text counts as unclosed, with its length still cut at the end of s.
            k += 2;
            continue;
        }
        if (c == q) {
            // A doubled quote is one quote character of the text.
            if (k + 1 < s.size() && s.at(k + 1) == q) {
                // For 'a''b' the scan steps over the middle pair and ends at the last quote,
                // giving length 6.
                k += 2;
                continue;
            }
            return k + 1 - i;
        }
        ++k;
    }
    unclosed = true;
    return s.size() - i;
}

// Whether c may begin something other than one character of code: quoted text, a comment
// ("#", "--", "/*") or the float text "-1.#INF".
inline bool mayOpenSpan(char16_t c)
{
    return c == u'\'' || c == u'"' || c == u'`' || c == u'#' || c == u'-' || c == u'/';
}

qsizetype lineEnd(QStringView s, qsizetype i)
{
    while (i < s.size() && s.at(i) != QLatin1Char('\n') && s.at(i) != QLatin1Char('\r'))
        ++i;
    // The line break is not part of the comment. It remains as code, so the words before and after
    // the comment stay apart when the comment is removed.
    return i;
}

} // namespace

qsizetype SqlPlainCodeEnd(QStringView Sql, qsizetype i, char16_t Stop, char16_t Stop2)
{
    const char16_t *d = Sql.utf16();
    const qsizetype n = Sql.size();
    while (i < n) {
        const char16_t c = d[i];
        // A "-" or "/" stops the run even when it is plain arithmetic; SqlSpanAt then returns it
        // as a single code character. A Stop of 0 means no extra stop characters. The result
        // equals i when the very first character stops the run.
        if (mayOpenSpan(c) || (Stop && (c == Stop || c == Stop2)))
            break;
        ++i;
    }
    return i;
}

// Classifies the span that starts at i, which must lie inside Sql and outside any quoted text or
// comment, as nothing before i is looked at. Ordinary code comes back one character at a time. The
// length is at least 1, so a loop that adds it moves forward each time.
TSqlSpan SqlSpanAt(QStringView Sql, qsizetype i)
{
    TSqlSpan span;
    span.Start = i;
    span.Length = 1;
    const QChar c = Sql.at(i);
    const QChar next = i + 1 < Sql.size() ? Sql.at(i + 1) : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
        span.Kind = TSqlSpanKind::Quoted;
        span.Length = quotedLength(Sql, i, span.Unclosed);
    } else if (c == QLatin1Char('-') && Sql.mid(i).startsWith(SqlInfText())) {
        // Tested before the comment forms and taken as one piece of code: read character by
        // character, the "#" inside it would open a line comment.
        span.Length = SqlInfText().size();
    } else if (c == QLatin1Char('#')
               || (c == QLatin1Char('-') && next == QLatin1Char('-')
                   && (i + 2 >= Sql.size() || isBlankOrControl(Sql.at(i + 2))))) {
        // "--" opens a comment only before a blank, a control character or the end of the text. In
        // "5--3" both signs stay code: 5 minus minus 3.
        span.Kind = TSqlSpanKind::LineComment;
        span.Length = lineEnd(Sql, i) - i;
    } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        span.Kind = TSqlSpanKind::BlockComment;
        const qsizetype end = Sql.indexOf(QLatin1StringView("*/"), i + 2);
        if (end < 0) {
            span.Unclosed = true;
            span.Length = Sql.size() - i;
        } else {
            span.Length = end + 2 - i;
        }
    }
    return span;
}

namespace {

// Follows the BEGIN ... END blocks of a stored program's definition (CREATE TRIGGER,
// PROCEDURE, FUNCTION or EVENT, BEGIN NOT ATOMIC), inside which a ";" belongs to the
// program: BEGIN and CASE open a block, END and END CASE close one; END IF, END LOOP,
// END WHILE, END REPEAT and END FOR close statements that opened nothing here.
class TProgramBlocks
{
public:
    void Reset()
    {
        FLead.clear();
        FWord.clear();
        FProgram = false;
        FEndPending = false;
        FDepth = 0;
    }
    // One code character of the statement.
    void Feed(QChar c)
    {
        if (isWordChar(c)) {
            FWord += c.toUpper();
            return;
        }
        wordDone();
        // A symbol after END settles it as the end of a block, as no IF or LOOP can follow
        // directly. A blank leaves END pending until the next word tells which kind it is.
        if (!c.isSpace())
            resolveEnd();
    }
    // A run of code characters, as Feed of each in turn: a word's letters are taken at once.
    void Feed(QStringView Run)
    {
        for (qsizetype k = 0; k < Run.size();) {
            if (isWordChar(Run.at(k))) {
                qsizetype e = k + 1;
                while (e < Run.size() && isWordChar(Run.at(e)))
                    ++e;
                for (; k < e; ++k)
                    FWord += Run.at(k).toUpper();
                continue;
            }
            Feed(Run.at(k));
            ++k;
        }
    }
    // Quoted text or a comment: ends a word like a blank does.
    void Break() { wordDone(); }
    // Whether a ";" here stands inside the program.
    bool Inside()
    {
        // The word and the END before the ";" must be settled first. In "END;" nothing has
        // completed the word yet, and the depth would still count the block that is just closing.
        wordDone();
        resolveEnd();
        return FDepth > 0;
    }

private:
    void resolveEnd()
    {
        if (FEndPending) {
            FEndPending = false;
            --FDepth;
        }
    }
    void wordDone()
    {
        if (FWord.isEmpty())
            return;
        const QString w = FWord;
        FWord.clear();
        // Only the first 12 words decide whether the statement is a stored program. That leaves
        // room for clauses between CREATE and the kind, such as CREATE DEFINER=`a`@`b` PROCEDURE,
        // whose quoted parts are not counted as words.
        if (FLead.size() < 12) {
            FLead << w;
            if (!FProgram) {
                static const QStringList kinds{QStringLiteral("TRIGGER"), QStringLiteral("PROCEDURE"),
                                               QStringLiteral("FUNCTION"), QStringLiteral("EVENT")};
                if (FLead.first() == QLatin1String("CREATE") && kinds.contains(w)) {
                    FProgram = true;
                    return;
                }
                // BEGIN was read before the statement was known to be a program, so its block is
                // counted here. A BEGIN that starts a transaction is not followed by NOT and stays
                // an ordinary statement, ending at its ";".
                if (FLead.size() == 2 && FLead[0] == QLatin1String("BEGIN") && w == QLatin1String("NOT")) {
                    FProgram = true;
                    FDepth = 1;
                    return;
                }
            }
        }
        if (!FProgram)
            return;
        // The word after END decides. In "BEGIN IF x THEN y; END IF; END;" the depth is 1 from
        // BEGIN, END IF leaves it at 1, and the last END brings it to 0, so only the final ";"
        // ends the statement.
        if (FEndPending) {
            FEndPending = false;
            static const QStringList closers{QStringLiteral("IF"), QStringLiteral("LOOP"), QStringLiteral("WHILE"),
                                             QStringLiteral("REPEAT"), QStringLiteral("FOR")};
            if (closers.contains(w))
                return;
            // CASE after END belongs to the closing and must not open a new block. Any other word,
            // such as a label or a second END, closes the block and is then judged below in its
            // own right.
            --FDepth;
            if (w == QLatin1String("CASE"))
                return;
        }
        if (w == QLatin1String("BEGIN") || w == QLatin1String("CASE"))
            ++FDepth;
        else if (w == QLatin1String("END"))
            FEndPending = true;
    }

    QStringList FLead;
    QString FWord;
    bool FProgram = false;
    bool FEndPending = false;
    int FDepth = 0;
};

} // namespace

QStringList SqlStatements(const QString &Sql, bool DropEmpty, bool ReplaceInf)
{
    QStringList out;
    QString cur;
    bool content = false;
    TProgramBlocks blocks;
    auto flush = [&] {
        // Content means code other than blanks, or quoted text; comments alone do not count. A
        // statement without content is dropped or, with DropEmpty off, entered as an empty string:
        // "a;;b" gives a, b or a, "", b. Comments inside a statement with content are kept.
        if (content || !DropEmpty)
            out << (content ? cur.trimmed() : QString());
        cur.clear();
        content = false;
        blocks.Reset();
    };
    const QStringView s(Sql);
    for (qsizetype i = 0; i < s.size();) {
        // Stopping at ";" makes it arrive below as a span of its own, where the block depth is
        // checked before it may end a statement.
        const qsizetype plain = SqlPlainCodeEnd(s, i, u';');
        if (plain > i) {
            const QStringView run = s.mid(i, plain - i);
            for (qsizetype k = 0; !content && k < run.size(); ++k)
                content = !run.at(k).isSpace();
            blocks.Feed(run);
            cur += run;
            i = plain;
            continue;
        }
        const TSqlSpan sp = SqlSpanAt(s, i);
        const QStringView text = s.mid(i, sp.Length);
        i += sp.Length;
        if (sp.Kind == TSqlSpanKind::Code) {
            if (text == QLatin1String(";") && !blocks.Inside()) {
                flush();
                continue;
            }
            if (!text.at(0).isSpace())
                content = true;
            // The only code span longer than one character is the infinity text. It goes past the
            // block tracker as a mere word break, and ReplaceInf writes 0 in its place.
            if (sp.Length > 1) {
                blocks.Break();
                cur += ReplaceInf ? QStringView(u"0") : text;
            } else {
                blocks.Feed(text.at(0));
                cur += text;
            }
        } else {
            blocks.Break();
            if (sp.Kind == TSqlSpanKind::Quoted)
                content = true;
            cur += text;
        }
    }
    // Text after the last ";" counts only if it has content, so a script ending in ";" gets no
    // extra empty entry even with DropEmpty off.
    if (content)
        flush();
    return out;
}

QString SqlStripComments(const QString &Sql, bool *Unclosed, bool KeepLineComments)
{
    if (Unclosed)
        *Unclosed = false;
    const QStringView s(Sql);
    QString out;
    out.reserve(Sql.size());
    for (qsizetype i = 0; i < s.size();) {
        const qsizetype plain = SqlPlainCodeEnd(s, i);
        if (plain > i) {
            out += s.mid(i, plain - i);
            i = plain;
            continue;
        }
        const TSqlSpan sp = SqlSpanAt(s, i);
        if (sp.Kind == TSqlSpanKind::BlockComment) {
            // Without a closing mark there is no telling where code resumes, so the rest is copied
            // unchanged, comment included, and the caller is told through Unclosed. An unclosed
            // quote does not set that flag.
            if (sp.Unclosed) {
                if (Unclosed)
                    *Unclosed = true;
                out += s.mid(i);
                break;
            }
            const qsizetype after = i + sp.Length;
            // "SELECT/*x*/1" must not become "SELECT1".
            if (!out.isEmpty() && !out.back().isSpace() && after < s.size() && !s.at(after).isSpace())
                out += QLatin1Char(' ');
        } else if (sp.Kind != TSqlSpanKind::LineComment || KeepLineComments) {
            out += s.mid(i, sp.Length);
        }
        i += sp.Length;
    }
    return out;
}

namespace {

// The words of code at the start of a statement (comments and quoted text skipped), upper
// case, at most Count of them.
QStringList leadingWords(const QString &Sql, int Count)
{
    QStringList words;
    QString w;
    const QStringView s(Sql);
    for (qsizetype i = 0; i < s.size() && words.size() < Count;) {
        const TSqlSpan sp = SqlSpanAt(s, i);
        if (sp.Kind == TSqlSpanKind::Code && isWordChar(s.at(i))) {
            w += s.at(i).toUpper();
        } else {
            if (!w.isEmpty())
                words << w;
            w.clear();
            // Quoted text and single symbols are entered as words of their own, quotes included
            // and case unchanged. So CREATE `TABLE` does not pass for CREATE TABLE.
            if (sp.Kind == TSqlSpanKind::Quoted || (sp.Kind == TSqlSpanKind::Code && !s.at(i).isSpace()))
                words << s.mid(i, sp.Length).toString();
        }
        i += sp.Length;
    }
    if (!w.isEmpty() && words.size() < Count)
        words << w;
    return words;
}

} // namespace

bool SqlIsTableDefinition(const QString &Sql)
{
    // Five words cover the longest form accepted below, CREATE OR REPLACE TEMPORARY TABLE.
    const QStringList words = leadingWords(Sql, 5);
    if (words.isEmpty())
        return false;
    qsizetype i = 1;
    if (words[0] == QLatin1String("CREATE")) {
        if (i + 1 < words.size() && words[i] == QLatin1String("OR") && words[i + 1] == QLatin1String("REPLACE"))
            i += 2;
        if (i < words.size() && words[i] == QLatin1String("TEMPORARY"))
            ++i;
    } else if (words[0] == QLatin1String("ALTER")) {
        if (i < words.size() && words[i] == QLatin1String("ONLINE"))
            ++i;
        if (i < words.size() && words[i] == QLatin1String("IGNORE"))
            ++i;
    } else {
        return false;
    }
    return i < words.size() && words[i] == QLatin1String("TABLE");
}

// Returns the offset of the table's own COMMENT= option, or -1 if there is none or Sql does not
// create or alter a table. Text in parentheses is passed over, so column definitions cannot match.
// For "ALTER TABLE t COMMENT='x'" the result is 14.
qsizetype SqlTableCommentPos(const QString &Sql)
{
    if (!SqlIsTableDefinition(Sql))
        return -1;
    const QLatin1StringView word("COMMENT=");
    const QStringView s(Sql);
    int depth = 0;
    for (qsizetype i = 0; i < s.size();) {
        const TSqlSpan sp = SqlSpanAt(s, i);
        if (sp.Kind == TSqlSpanKind::Code) {
            const QChar c = s.at(i);
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            else if (depth <= 0 && s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0)
                return i;
        }
        i += sp.Length;
    }
    return -1;
}

qsizetype SqlFindTopLevelWord(const QString &Sql, const QString &Word, qsizetype From)
{
    const QStringView s(Sql);
    int depth = 0;
    // The scan starts at 0 even when From is larger, because the parenthesis depth and the quotes
    // and comments at From depend on all the text before it. Matches before From are ignored.
    for (qsizetype i = 0; i < s.size();) {
        const TSqlSpan sp = SqlSpanAt(s, i);
        if (sp.Kind == TSqlSpanKind::Code) {
            const QChar c = s.at(i);
            if (c == QLatin1Char('(')) {
                ++depth;
            } else if (c == QLatin1Char(')')) {
                --depth;
            } else if (depth == 0 && i >= From && s.mid(i, Word.size()).compare(Word, Qt::CaseInsensitive) == 0
                       && (i == 0 || !isWordChar(s.at(i - 1)))
                       && (i + Word.size() >= s.size() || !isWordChar(s.at(i + Word.size())))) {
                return i;
            }
        }
        i += sp.Length;
    }
    return -1;
}

// Splits a CREATE OR REPLACE PROCEDURE statement into name, parameters, characteristics and body.
// It returns false for any form it does not fully recognise, and Out is written only at the very
// end, so a failed call leaves it untouched.
bool SqlReplaceProcedureParts(const QString &Sql, TSqlProcedureParts &Out)
{
    const QStringView s(Sql);
    qsizetype i = 0;
    // Past blanks and comments.
    auto skipGaps = [&] {
        while (i < s.size()) {
            const TSqlSpan sp = SqlSpanAt(s, i);
            if (sp.Kind == TSqlSpanKind::LineComment || sp.Kind == TSqlSpanKind::BlockComment)
                i += sp.Length;
            else if (sp.Kind == TSqlSpanKind::Code && s.at(i).isSpace())
                ++i;
            else
                break;
        }
    };
    auto word = [&](QLatin1StringView W) {
        skipGaps();
        // Matches a whole word without regard to case, so NO does not match the start of NOT. On a
        // mismatch the position stays behind the skipped blanks and comments.
        if (s.mid(i, W.size()).compare(W, Qt::CaseInsensitive) != 0
            || (i + W.size() < s.size() && isWordChar(s.at(i + W.size()))))
            return false;
        i += W.size();
        return true;
    };
    if (!word(QLatin1StringView("CREATE")) || !word(QLatin1StringView("OR")) || !word(QLatin1StringView("REPLACE"))
        || !word(QLatin1StringView("PROCEDURE")))
        return false;
    skipGaps();
    QString name;
    if (i < s.size() && s.at(i) == QLatin1Char('`')) {
        const TSqlSpan sp = SqlSpanAt(s, i);
        // A length below 3 means a pair of backticks with no name between them. Otherwise the
        // outer backticks are cut off and doubled ones made single: `a``b` gives the name a`b.
        if (sp.Unclosed || sp.Length < 3)
            return false;
        name = s.mid(i + 1, sp.Length - 2).toString().replace(QStringLiteral("``"), QStringLiteral("`"));
        i += sp.Length;
    } else {
        const qsizetype from = i;
        while (i < s.size() && isWordChar(s.at(i)))
            ++i;
        name = s.mid(from, i - from).toString();
    }
    skipGaps();
    // The parameter list must follow the name directly. A name qualified by a database fails here,
    // as a dot comes next.
    if (name.isEmpty() || i >= s.size() || s.at(i) != QLatin1Char('('))
        return false;
    const qsizetype open = i;
    int depth = 0;
    // Finds the matching ")" by depth, so the parentheses of DECIMAL(10,2) stay inside the
    // parameters. Those in quoted text or comments are not counted.
    for (; i < s.size();) {
        const TSqlSpan sp = SqlSpanAt(s, i);
        if (sp.Unclosed)
            return false;
        if (sp.Kind == TSqlSpanKind::Code && s.at(i) == QLatin1Char('('))
            ++depth;
        else if (sp.Kind == TSqlSpanKind::Code && s.at(i) == QLatin1Char(')') && --depth == 0)
            break;
        i += sp.Length;
    }
    if (i >= s.size())
        return false;
    const QStringView params = s.mid(open + 1, i - open - 1);
    ++i;
    static const QList<QList<QLatin1StringView>> characteristics{
        {QLatin1StringView("MODIFIES"), QLatin1StringView("SQL"), QLatin1StringView("DATA")},
        {QLatin1StringView("READS"), QLatin1StringView("SQL"), QLatin1StringView("DATA")},
        {QLatin1StringView("CONTAINS"), QLatin1StringView("SQL")},
        {QLatin1StringView("NO"), QLatin1StringView("SQL")},
        {QLatin1StringView("NOT"), QLatin1StringView("DETERMINISTIC")},
        {QLatin1StringView("DETERMINISTIC")},
        {QLatin1StringView("SQL"), QLatin1StringView("SECURITY"), QLatin1StringView("DEFINER")},
        {QLatin1StringView("SQL"), QLatin1StringView("SECURITY"), QLatin1StringView("INVOKER")},
        {QLatin1StringView("LANGUAGE"), QLatin1StringView("SQL")},
    };
    QStringList found;
    // Characteristics may come in any order, so the table is tried again after each match until a
    // pass finds none.
    for (bool more = true; more;) {
        more = false;
        for (const QList<QLatin1StringView> &words : characteristics) {
            const qsizetype at = i;
            bool all = true;
            for (const QLatin1StringView w : words)
                all = all && word(w);
            if (all) {
                QStringList text;
                for (const QLatin1StringView w : words)
                    text << QString(w);
                found << text.join(QLatin1Char(' '));
                more = true;
                break;
            }
            // A partial match, such as SQL SECURITY without a known third word, may have moved the
            // position, so the next entry starts again from the same place.
            i = at;
        }
    }
    skipGaps();
    // A COMMENT clause is not among the recognised characteristics. It is refused, as it would
    // otherwise be taken for the start of the body.
    if (s.mid(i, 7).compare(QLatin1StringView("COMMENT"), Qt::CaseInsensitive) == 0)
        return false;
    // The body starts at the first code after the characteristics, so comments in between end up
    // in none of the parts. At the end only blanks are cut; a closing ";" or comment stays.
    QStringView body = s.mid(i);
    while (!body.isEmpty() && body.back().isSpace())
        body.chop(1);
    if (body.isEmpty())
        return false;
    Out.Name = name;
    Out.Params = params.toString();
    Out.Characteristics = found;
    Out.Body = body.toString();
    return true;
}
