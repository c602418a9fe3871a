/*
 * Checks how SQL scripts are cut into statements, stripped of comments and run. Some tests compare
 * the lexer's output with texts written out by hand; another rebuilds the same results through a
 * slow reference reader that walks the text one SqlSpanAt span at a time, with RefBlocks tracking
 * whether a ";" belongs to a stored program. The fixture-based tests send scripts to a MySQL
 * engine, read the rows back, and check which calls accept more than one statement. Each of those
 * tests starts by creating table s, which its later queries rely on.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/SqlLexer.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/EngineMySql.h"
#include "support/TestDbEngine.h"

// Each row pairs a script with the exact pieces expected, trimmed and without the ";" that ended
// them. A comment after a ";" goes to the next piece, so "SELECT 1; -- it's..." yields "SELECT 1"
// and then the comment together with SELECT 2. A last piece holding nothing but a comment is left
// out, while one closed by ";" counts as an empty string.
TEST(SqlLexer, StatementsEndWhereTheServerWouldEndThem)
{
    struct Case
    {
        QString script;
        QStringList expected;
    } cases[] = {
        // A quote or ";" inside a comment neither opens text nor splits.
        {"SELECT 1; -- it's; still the comment\nSELECT 2", {"SELECT 1", "-- it's; still the comment\nSELECT 2"}},
        {"SELECT 'a;b' # don't; split\n; SELECT 2", {"SELECT 'a;b' # don't; split", "SELECT 2"}},
        {"/* it's; */ SELECT 1; SELECT 2", {"/* it's; */ SELECT 1", "SELECT 2"}},
        // Doubled and escaped quotes, backticks and double quotes.
        {"SELECT 'it''s;'; y", {"SELECT 'it''s;'", "y"}},
        {"SELECT \"a\\\";b\"; w", {"SELECT \"a\\\";b\"", "w"}},
        {"SELECT `a;b` FROM t; x", {"SELECT `a;b` FROM t", "x"}},
        // "--" without a blank after it is two minus signs; "#" inside quotes is data.
        {"SELECT 5--1; z", {"SELECT 5--1", "z"}},
        {"SELECT '#x', '--y'; v", {"SELECT '#x', '--y'", "v"}},
        // Comment-only pieces are empty statements.
        {"-- only\n;SELECT 1", {"", "SELECT 1"}},
        {"SELECT 1; /* open ; 'x", {"SELECT 1"}},
        // The ";" inside a stored program's BEGIN ... END belong to the program.
        {"CREATE TRIGGER g BEFORE INSERT ON t FOR EACH ROW BEGIN IF NEW.a=1 THEN SET NEW.b=2; END IF; "
         "SET NEW.c = CASE WHEN NEW.a>1 THEN 1 END; CASE NEW.a WHEN 3 THEN SET NEW.d=4; END CASE; END; SELECT 1",
         {"CREATE TRIGGER g BEFORE INSERT ON t FOR EACH ROW BEGIN IF NEW.a=1 THEN SET NEW.b=2; END IF; "
          "SET NEW.c = CASE WHEN NEW.a>1 THEN 1 END; CASE NEW.a WHEN 3 THEN SET NEW.d=4; END CASE; END",
          "SELECT 1"}},
        {"BEGIN; UPDATE t SET a=1; END", {"BEGIN", "UPDATE t SET a=1", "END"}},
    };
    for (const Case &c : cases) {
        QStringList out;
        SplitQuery(c.script, out);
        EXPECT_EQ(out, c.expected) << c.script.toStdString();
    }
    // WHERE occurs four times: in quotes at 8, in the subquery at 37, in the comment at 51 and as
    // a lower-case keyword at 60. Only the last is outside quotes, parentheses and comments, and
    // the match ignores case.
    EXPECT_EQ(SqlFindTopLevelWord("SELECT 'WHERE' FROM (SELECT a FROM b WHERE c) x /* WHERE */ where y", "WHERE"), 60);
    // A leading comment, OR REPLACE and TEMPORARY may all stand before TABLE. The next check shows
    // that the same words inside a quoted value don't count.
    EXPECT_TRUE(SqlIsTableDefinition("/* x */ create or replace TEMPORARY table t (a INT)"));
    EXPECT_FALSE(SqlIsTableDefinition("INSERT INTO t VALUES ('CREATE TABLE')"));
}

// The parameters come back verbatim, comments and line breaks included, while characteristics are
// normalised to upper case with single blanks: "modifies  sql\tdata" becomes "MODIFIES SQL DATA".
// The name loses its backticks and the body its outer blanks. "NOTE:" starts with the letters of
// NOT but is a different word, so the body begins there.
TEST(SqlLexer, AReplacedProcedureSplitsIntoWhatTheServerKeeps)
{
    struct Case
    {
        QString sql;
        bool found;
        QString name, params;
        QStringList characteristics;
        QString body;
    } cases[] = {
        {"CREATE OR REPLACE PROCEDURE p(IN a DECIMAL(19,3),\n  IN b INT)\nBEGIN SELECT a; END", true, "p",
         "IN a DECIMAL(19,3),\n  IN b INT", {}, "BEGIN SELECT a; END"},
        // Words in any case, comments between the parts and a name in backticks; a ")" in a
        // comment or quoted text does not end the parameters.
        {"/* x */ create or  replace\nprocedure `a``b`(IN c INT /* ) */ , IN d ENUM('x', ')')) -- why\n"
         "modifies  sql\tdata # w\n Not Deterministic sql security invoker\n  BEGIN END  ",
         true, "a`b", "IN c INT /* ) */ , IN d ENUM('x', ')')",
         {"MODIFIES SQL DATA", "NOT DETERMINISTIC", "SQL SECURITY INVOKER"}, "BEGIN END"},
        {"CREATE OR REPLACE PROCEDURE q() NOTE: SELECT 1", true, "q", "", {}, "NOTE: SELECT 1"},
        // Not a replaced procedure, one cut short, or one with a comment of its own.
        {"CREATE PROCEDURE p() BEGIN END", false, {}, {}, {}, {}},
        {"CREATE OR REPLACE FUNCTION f() RETURNS INT RETURN 1", false, {}, {}, {}, {}},
        {"CREATE OR REPLACE PROCEDUREx() BEGIN END", false, {}, {}, {}, {}},
        {"CREATE OR REPLACE PROCEDURE p(IN a INT", false, {}, {}, {}, {}},
        {"CREATE OR REPLACE PROCEDURE p() DETERMINISTIC ", false, {}, {}, {}, {}},
        {"CREATE OR REPLACE PROCEDURE p() COMMENT 'x' BEGIN END", false, {}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        TSqlProcedureParts p;
        ASSERT_EQ(SqlReplaceProcedureParts(c.sql, p), c.found) << c.sql.toStdString();
        // Where the parser is expected to say no, the contents of p are not examined, so these
        // rows promise nothing about what it leaves there.
        if (!c.found)
            continue;
        EXPECT_EQ(p.Name, c.name);
        EXPECT_EQ(p.Params, c.params);
        EXPECT_EQ(p.Characteristics, c.characteristics);
        EXPECT_EQ(p.Body, c.body);
    }
}

namespace {

// The per-span reading the lexer's readers are measured against: every span asked of
// SqlSpanAt, one code character at a time.
bool refWordChar(QChar c)
{
    // "_" and "$" count as word characters so that begin_x and $end remain single words and are
    // not taken for BEGIN or END. Letters of any script count too.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Tracks the nesting of BEGIN and CASE blocks in one statement. Characters gather into FWord, and
// wordDone interprets the word once something else follows. An END can't be judged until the next
// word or symbol is seen, because END IF closes nothing that was counted while a plain END closes
// a block.
class RefBlocks
{
public:
    // Has to run between statements: leftover lead words or depth would make the next statement
    // look like part of a program.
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
        if (refWordChar(c)) {
            FWord += c.toUpper();
            return;
        }
        // The word is settled before the pending END. A blank leaves that END open, since IF or
        // CASE may still follow; any other symbol closes the block at once.
        wordDone();
        if (!c.isSpace())
            resolveEnd();
    }
    // Quoted text or a comment: ends a word like a blank does.
    void Break() { wordDone(); }
    // Whether a ";" here stands inside the program.
    bool Inside()
    {
        // Asking changes the state: the current word is finished and a waiting END takes effect
        // first. For "BEGIN SET a=1; END;" in a procedure, the depth is 1 at the first ";" and 0
        // at the second, so the second ends the statement.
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
        // Only the first twelve words can mark a statement as a program. That leaves room for
        // words between CREATE and the kind, such as OR REPLACE, and keeps a later mention of the
        // kind from counting.
        if (FLead.size() < 12) {
            FLead << w;
            if (!FProgram) {
                static const QStringList kinds{QStringLiteral("TRIGGER"), QStringLiteral("PROCEDURE"),
                                               QStringLiteral("FUNCTION"), QStringLiteral("EVENT")};
                if (FLead.first() == QLatin1String("CREATE") && kinds.contains(w)) {
                    FProgram = true;
                    return;
                }
                // BEGIN NOT opens a block without any CREATE. The BEGIN was read before FProgram
                // was set and so was not counted, which is why the depth starts at 1 here. A plain
                // "BEGIN;" stays an ordinary statement.
                if (FLead.size() == 2 && FLead[0] == QLatin1String("BEGIN") && w == QLatin1String("NOT")) {
                    FProgram = true;
                    FDepth = 1;
                    return;
                }
            }
        }
        if (!FProgram)
            return;
        if (FEndPending) {
            FEndPending = false;
            static const QStringList closers{QStringLiteral("IF"), QStringLiteral("LOOP"), QStringLiteral("WHILE"),
                                             QStringLiteral("REPEAT"), QStringLiteral("FOR")};
            // IF, LOOP and the others never raised the depth when they opened, so their END must
            // not lower it.
            if (closers.contains(w))
                return;
            --FDepth;
            // CASE did raise the depth, so END CASE lowers it; returning here keeps this CASE from
            // being counted as a new opening. Any other word goes on to the checks below, so in
            // "END END" the second END becomes pending in turn.
            if (w == QLatin1String("CASE"))
                return;
        }
        if (w == QLatin1String("BEGIN") || w == QLatin1String("CASE"))
            ++FDepth;
        else if (w == QLatin1String("END"))
            FEndPending = true;
    }

    // Upper-cased opening words of the statement, used until FProgram is set to recognise a
    // program.
    QStringList FLead;
    QString FWord;
    bool FProgram = false;
    // An END has been read whose meaning depends on what comes next.
    bool FEndPending = false;
    int FDepth = 0;
};


// Builds the expected statement list. With DropEmpty off, a piece without code or quoted text that
// ends in ";" yields an empty string; with it on, the piece vanishes.
QStringList refStatements(const QString &Sql, bool DropEmpty, bool ReplaceInf)
{
    QStringList out;
    QString cur;
    bool content = false;
    RefBlocks blocks;
    auto flush = [&] {
        if (content || !DropEmpty)
            out << (content ? cur.trimmed() : QString());
        cur.clear();
        content = false;
        blocks.Reset();
    };
    const QStringView s(Sql);
    for (qsizetype i = 0; i < s.size();) {
        // The index advances by the span's length, so the loop depends on SqlSpanAt giving at
        // least one character each time.
        const TSqlSpan sp = SqlSpanAt(s, i);
        const QStringView text = s.mid(i, sp.Length);
        i += sp.Length;
        if (sp.Kind == TSqlSpanKind::Code) {
            // Inside() is asked only at a ";" because it alters the block state. If the ";"
            // belongs to the program, it falls through and is kept as statement text.
            if (text == QLatin1String(";") && !blocks.Inside()) {
                flush();
                continue;
            }
            if (!text.at(0).isSpace())
                content = true;
            // A code span longer than one character is handled as a unit: it ends the current word
            // and, with ReplaceInf, is written as 0.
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
    // Text after the last ";" counts only if it has content, whatever DropEmpty says, so a
    // trailing comment or blanks never add an empty entry.
    if (content)
        flush();
    return out;
}

QString refStripComments(const QString &Sql, bool *Unclosed, bool KeepLineComments)
{
    *Unclosed = false;
    const QStringView s(Sql);
    QString out;
    for (qsizetype i = 0; i < s.size();) {
        const TSqlSpan sp = SqlSpanAt(s, i);
        if (sp.Kind == TSqlSpanKind::BlockComment) {
            // An unclosed block comment is kept with everything after it, and the flag tells the
            // caller that the text was not fully stripped.
            if (sp.Unclosed) {
                *Unclosed = true;
                out += s.mid(i);
                break;
            }
            const qsizetype after = i + sp.Length;
            if (!out.isEmpty() && !out.back().isSpace() && after < s.size() && !s.at(after).isSpace())
                out += QLatin1Char(' ');
        } else if (sp.Kind != TSqlSpanKind::LineComment || KeepLineComments) {
            out += s.mid(i, sp.Length);
        }
        i += sp.Length;
    }
    return out;
}

// Block comments go first, so a line that held nothing else is blank by the time lines are judged.
// Lines without code or quoted text are then dropped, and a line comment survives if its line also
// has code.
QString refRemoveRemarks(const QString &Script)
{
    bool unclosed = false;
    const QString stripped = refStripComments(Script, &unclosed, true);
    if (unclosed)
        return Script;
    QString out, line;
    bool holdsSomething = false;
    const QStringView s(stripped);
    auto endLine = [&] {
        // The separator is written before a line rather than after it, so the result has no
        // trailing line break: "a\r\n\r\nb" becomes "a\nb".
        if (holdsSomething) {
            if (!out.isEmpty())
                out += QLatin1Char('\n');
            out += line;
        }
        line.clear();
        holdsSomething = false;
    };
    for (qsizetype i = 0; i < s.size();) {
        const TSqlSpan sp = SqlSpanAt(s, i);
        const QChar ch = s.at(i);
        // Only line breaks read as code end a line. Those inside quoted text arrive as part of a
        // longer span and are copied unchanged, which is how values spanning lines survive.
        if (sp.Kind == TSqlSpanKind::Code && (ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))) {
            endLine();
            // Steps over the "\r" so that "\r\n" counts as one line end; the "\n" is then consumed
            // by the common advance below.
            if (ch == QLatin1Char('\r') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            if (sp.Kind == TSqlSpanKind::Quoted || (sp.Kind == TSqlSpanKind::Code && !ch.isSpace()))
                holdsSomething = true;
            line += s.mid(i, sp.Length);
        }
        i += sp.Length;
    }
    endLine();
    return out;
}

} // namespace

// The readers take runs of plain code at once; what they give is what a reading span by
// span gives, for tricky scripts and for scripts pieced together from their parts.
TEST(SqlLexer, RunsOfCodeReadAsEveryCharacterAlone)
{
    QStringList scripts{
        "SELECT 'it''s; -- not', \"a\\\";b\", `c;d``e` FROM t; # it's\nSELECT 5--1, 6 -- x\r\nSELECT 7",
        "INSERT INTO t VALUES ('a\\'b', -1.#INF, '-1.#INF');\r\n/* open ; 'x */ UPDATE t SET a=1/2 /*c*/WHERE b",
        "DELIMITER ;;\nCREATE OR REPLACE PROCEDURE p()\nMODIFIES SQL DATA\nBEGIN\n  IF a THEN SET b=1; END IF;\n"
        "  CASE c WHEN 1 THEN SET d=2; END CASE; -- done\nEND;\nSELECT 1",
        "SELECT 'سلام; عليكم', اسم FROM جدول WHERE ملاحظة='--' ; -- تعليق\n\n   \n  SELECT 'a\nb'",
        "BEGIN NOT ATOMIC DECLARE x INT; SET x=1; END; CREATE TRIGGER g BEFORE INSERT ON t FOR EACH ROW BEGIN "
        "SET NEW.a=1; END; SELECT `end`, begin_x, $end FROM t",
        "SELECT 1 /* unclosed ; 'x",
        "  \n;\n-- only\n;\r\r\n#x",
    };
    // Pieces put together in a fixed pseudo-random order: every opener next to every other.
    const QStringList pieces{"'", "\"", "`", "\\", "#", "-", "--", "-- ", "/", "/*", "*/", "*", ";", "\n", "\r",
                             " ", "\t", "a", "BEGIN", "END", "IF", "CASE", "CREATE", "PROCEDURE", "-1.#INF", "ب", "(",
                             ")", "$"};
    quint32 seed = 12345;
    for (int n = 0; n < 400; ++n) {
        QString s;
        for (int k = 0; k < 30; ++k) {
            // Unsigned arithmetic wraps around, so every run produces the same 400 scripts. The
            // shift discards the lowest bits, which repeat quickly in this kind of generator.
            seed = seed * 1103515245u + 12345u;
            s += pieces[int((seed >> 8) % quint32(pieces.size()))];
        }
        scripts << s;
    }
    for (const QString &s : std::as_const(scripts)) {
        const std::string at = s.toStdString();
        for (const bool dropEmpty : {false, true})
            for (const bool replaceInf : {false, true})
                ASSERT_EQ(SqlStatements(s, dropEmpty, replaceInf), refStatements(s, dropEmpty, replaceInf)) << at;
        for (const bool keep : {false, true}) {
            bool unclosed = false, refUnclosed = false;
            ASSERT_EQ(SqlStripComments(s, &unclosed, keep), refStripComments(s, &refUnclosed, keep)) << at;
            ASSERT_EQ(unclosed, refUnclosed) << at;
        }
        ASSERT_EQ(RemoveRemarks(s), refRemoveRemarks(s)) << at;
    }
}

TEST(SqlLexer, RemarksGoButQuotedTextStays)
{
    // Script lines: a value spanning lines whose lines look like comments or are blank.
    QStringList script{"-- the user's notes; /* not a block", "INSERT INTO t VALUES ('a/*b*/c', '", "# kept", "",
                       "  -- kept too', 2); # it's done", "/* x */"};
    // This overload edits the list in place. The apostrophe in the first comment must not open
    // quoted text, and "# kept", the empty line and "  -- kept too" stay because they lie inside
    // the value begun on the line before.
    ASSERT_TRUE(RemoveRemarks(script));
    EXPECT_EQ(script, (QStringList{"INSERT INTO t VALUES ('a/*b*/c', '", "# kept", "", "  -- kept too', 2); # it's done"}));
}

namespace {

class SqlScripts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = testdb::connectEngine(QStringLiteral("scripts"));
        // There is no IF NOT EXISTS, so the connection must not already hold a table s. utf8mb4 is
        // needed for the emoji among the tested values, which takes four bytes.
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE s (id INT PRIMARY KEY, v TEXT) ENGINE=InnoDB "
                                                        "DEFAULT CHARSET=utf8mb4")),
                  0);
    }

    QString stored(int id)
    {
        // A missing row would read as an empty string here, so compare the result with a non-empty
        // value.
        return db->GetValue(QStringLiteral("SELECT v FROM s WHERE id=%1").arg(id)).toString();
    }

    std::unique_ptr<TEngineMySql> db;
};

// A quoted literal as people write it into script files: quotes doubled, backslashes
// escaped, line breaks and everything else as they are.
QString literal(const QString &v)
{
    // Backslashes are doubled because the server reads them as escapes in its default SQL mode:
    // y'z becomes 'y''z' and \back becomes '\\back'.
    QString r = v;
    r.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

} // namespace

TEST_F(SqlScripts, ValuesAreStoredByteExactThroughEveryScriptPath)
{
    const QStringList values{
        QStringLiteral("a/*b*/c"),
        QStringLiteral("line1\nline2\n\n   indented\r\nend  "),
        QStringLiteral("-- not a comment\n# nor this\n"),
        QStringLiteral("x;y'z\"w`"),
        QStringLiteral("\\back\\slash\\"),
        QStringLiteral("COMMENT=x; -1.#INF"),
        QStringLiteral("/* half"),
        QStringLiteral("تجربة عربية ✓ 😀"),
    };
    enum Path { Query, Multi, Named };
    for (Path path : {Query, Multi, Named}) {
        // Each path inserts the same ids again, so the rows of the previous one must go first or
        // the primary key would reject them.
        ASSERT_GE(db->ExecuteSimpleQuery(QStringLiteral("DELETE FROM s")), 0);
        QString script = QStringLiteral("-- the user's values; /* none of this runs\n"
                                        "# it's a header ; too\n");
        // The number is filled in before the value, so a "%1" inside a value would not be taken
        // for a placeholder.
        for (int i = 0; i < values.size(); ++i)
            script += QStringLiteral("INSERT INTO s VALUES (%1, /* it's ; */ %2); # don't; stop\n")
                          .arg(i)
                          .arg(literal(values[i]));
        script += QStringLiteral("UPDATE s SET v=CONCAT(v, '') -- the end's here;\nWHERE id >= 0;\n");
        int rows = -1;
        if (path == Query) {
            rows = db->ExecuteScript(script);
        } else if (path == Multi) {
            rows = db->ExecuteMultiQuery(script);
        } else {
            bool closed = false;
            rows = db->ExecuteScript(RemoveRemarks(script, &closed));
            EXPECT_TRUE(closed);
        }
        // The total is the sum over all statements: eight inserts of one row each, plus nothing
        // for the UPDATE, because MySQL by default counts changed rows and appending '' changes
        // none.
        EXPECT_EQ(rows, int(values.size())) << "path " << int(path);
        for (int i = 0; i < values.size(); ++i)
            EXPECT_EQ(stored(i), values[i]) << "path " << int(path) << " value " << i;
    }
}

TEST_F(SqlScripts, EveryCallRunsOneStatementUnlessAScriptIsMeant)
{
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO s VALUES (1, 'x')")), 1);
    int refused = 0, lastNo = 0;
    // Counts refusals and keeps the last error number, so the totals below show that each rejected
    // call reported exactly once.
    db->OnError = [&](QObject *, int No, const QString &, bool &) {
        ++refused;
        lastNo = No;
    };
    // A value that reached a statement unescaped cannot add a statement of its own, on any
    // path that runs a statement.
    const QString injected =
        SFormat(QStringLiteral("INSERT INTO s VALUES (900, '$V')"), QStringLiteral("$V"), {"x'); DROP TABLE s; --"});
    EXPECT_EQ(db->ExecuteSimpleQuery(injected), -1);
    EXPECT_EQ(db->ExecuteQuery(injected), -1);
    EXPECT_FALSE(db->GetValue(QStringLiteral("SELECT 1; DROP TABLE s")).isValid());
    EXPECT_FALSE(db->CreateRecordSet(QString(), QStringLiteral("SELECT 1; DROP TABLE s")));
    QByteArray blob;
    EXPECT_EQ(db->GetBlobBuffer(QStringLiteral("SELECT 1; DROP TABLE s"), blob), -1);
    // One ";" is one statement only when nothing but blanks follows it.
    EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO s VALUES (901, 'x'); DROP TABLE s")), -1);
    EXPECT_EQ(refused, 6);
    EXPECT_EQ(lastNo, ErrSeveralStatements);
    // The count is still 1, so neither 900 nor 901 was stored: a refused text is turned down as a
    // whole and its first statement does not run either.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM s")).toString(), QStringLiteral("1"));
    EXPECT_FALSE(db->MltiStatements());

    // One statement with its closing ";", or with ";" inside quoted text or a comment, is one.
    EXPECT_EQ(db->ExecuteQuery(QStringLiteral("UPDATE s SET v='a;b' WHERE id=1; ")), 1);
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT v FROM s WHERE id=1 -- the first; only\n;")).toString(),
              QStringLiteral("a;b"));

    // Scripts run on request: the script runner, or a scope for a script read back.
    EXPECT_EQ(db->ExecuteScript(QStringLiteral("UPDATE s SET v='y' WHERE id=1; INSERT INTO s VALUES (2, ';')")), 2);
    {
        // Several statements are allowed for as long as this object lives. The braces end it
        // before the next check, where the same query text is refused again, bringing the count to
        // 7.
        TScriptScope script(db.get());
        EXPECT_EQ(db->GetValue(QStringLiteral("SET @k=2; SELECT v FROM s WHERE id=@k")).toString(), QStringLiteral(";"));
    }
    EXPECT_FALSE(db->MltiStatements());
    EXPECT_FALSE(db->GetValue(QStringLiteral("SET @k=2; SELECT v FROM s WHERE id=@k")).isValid());
    EXPECT_EQ(refused, 7);
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT v FROM s WHERE id=1")).toString(), QStringLiteral("y"));
}

TEST(SqlRemarks, QuotedTextKeepsItsLineEndsAndBlanks)
{
    // Whatever a value holds, line ends of any kind, blanks at a line's ends, lines that
    // look like comments or are empty, comes out of the remark remover unchanged.
    const QStringList values{QStringLiteral("a\r\n# b"), QStringLiteral("a\r"), QStringLiteral("\r\n\r\n"),
                             QStringLiteral("  x  \r\n  -- y  \n\r z "), QStringLiteral("/* c */\r\n")};
    // Removing remarks is pure text work, so an engine without a connection is enough.
    TAbstractDbEngine engine;
    for (const QString &v : values) {
        const QString quoted = QLatin1Char('\'') + v + QLatin1Char('\'');
        for (const QString &statement :
             {QStringLiteral("INSERT INTO t VALUES (%1)").arg(quoted), QStringLiteral("INSERT INTO t VALUES (\r\n%1\r\n)").arg(quoted),
              QStringLiteral("-- lead\r\nINSERT INTO t VALUES (1,\r\n%1); # tail").arg(quoted)}) {
            const QString cleaned = engine.RemoveRemarks(statement);
            // Only the quoted part has to match, since comments and line ends around it may
            // change. The values contain no quotes or backslashes, so wrapping them in quotes
            // makes valid literals.
            EXPECT_TRUE(cleaned.contains(quoted)) << statement.toStdString() << " -> " << cleaned.toStdString();
        }
    }
}

TEST_F(SqlScripts, RemoveRemarksKeepsValuesAndCutsOnlyTableComments)
{
    QString script = QStringLiteral("CREATE TABLE c (id INT, n VARCHAR(9) COMMENT 'col') ENGINE=InnoDB COMMENT='gone';\n"
                                    "INSERT INTO s VALUES (7, 'COMMENT=stays\n  # and this\n');");
    // The script variable is rewritten by the call as well as run. The result is 1 because CREATE
    // TABLE affects no rows and the INSERT adds one.
    EXPECT_EQ(db->ExecuteMultiQuery(script), 1);
    // The table's own COMMENT option is cut along with the blank before it, while the column
    // comment and the text in the value remain. The statements are rejoined with "\r\n", yet the
    // "\n" inside the value is untouched.
    EXPECT_EQ(script, QStringLiteral("CREATE TABLE c (id INT, n VARCHAR(9) COMMENT 'col') ENGINE=InnoDB;\r\n"
                                     "INSERT INTO s VALUES (7, 'COMMENT=stays\n  # and this\n');"));
    EXPECT_EQ(stored(7), QStringLiteral("COMMENT=stays\n  # and this\n"));
}
