/*
 * Runs the MySQL engine against a live server and checks what it sends, what it answers and which
 * events it fires. The DbEngine fixture connects and fills a three-row table before each of its
 * tests, so expected counts and ids follow from those rows. A typical test installs lambdas on the
 * engine's event members, runs statements, then reads the data back with a fresh SELECT, so the
 * server's state is compared as well as the return value. The lambdas write to fixture members or
 * test locals by reference, which must therefore live as long as statements can fire them. Script
 * splitting and condition building are plain text functions and are also tested without a
 * connection.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/db/EngineMySql.h"
#include "foundation/db/MemoryRecordSet.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

namespace {

// The text an EDbFatalError message has to start with. It is compared character by character, so
// the leading blank lines and the CRLF endings count too.
const QString kBanner = QStringLiteral("\r\n\r\nFatal Error\r\n===========\r\n");

// Holds one engine and table t with the rows (1, 'one', 1.5), (2, 'two', 2.25) and (3, NULL,
// NULL). The counters and lists start empty for each test, because gtest builds a new fixture
// object every time.
class DbEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // connectEngine also fills dbName, which later tests compare with CurrentDb() and SELECT
        // DATABASE().
        db = testdb::connectEngine(QStringLiteral("engine"), &dbName);
        // There is no IF NOT EXISTS, so the database handed over must not hold a table t yet.
        // InnoDB matters because the transaction test rolls an insert back. A failed ASSERT here
        // keeps gtest from running the test body on a half-built table.
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral(
                      "CREATE TABLE t (id INT PRIMARY KEY, a VARCHAR(100), n DECIMAL(10,2)) ENGINE=InnoDB")),
                  0);
        // ExecuteSimpleQuery answers the number of affected rows: 3 for this insert, 0 for the
        // table definition above.
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO t VALUES (1,'one',1.5),(2,'two',2.25),(3,NULL,NULL)")),
                  3);
    }

    // Counts every event the engine fires.
    void countEvents()
    {
        // Records the cancel flag as it arrives and leaves it unchanged, so the engine's preset
        // decides what a failure does. The duplicate key test expects that preset to be true.
        db->OnError = [this](QObject *, int no, const QString &, bool &cancel) {
            errors << no;
            cancelSeen << cancel;
        };
        db->OnQueryResolve = [this](QObject *, int n) { resolved << n; };
        db->OnQueryDone = [this](QObject *) { ++done; };
        db->OnSatrtResolve = [this](QObject *) { ++started; };
        db->OnExecuteQuery = [this](QObject *, bool &) { ++asked; };
    }

    // Reads a one-column answer as text. NULL and a missing row both come out as an empty string
    // here, so a test that must tell them apart calls GetValue itself and checks isValid().
    QString text(const QString &sql) { return db->GetValue(sql).toString(); }

    std::unique_ptr<TEngineMySql> db;
    QString dbName;
    QList<int> errors, resolved;
    QList<bool> cancelSeen;
    int done = 0, started = 0, asked = 0;
};

} // namespace

TEST_F(DbEngine, ExecuteScriptSplitsOnlyOutsideQuotesAndSumsRows)
{
    countEvents();
    // The semicolon in 'x;y' must not split the text: there are two statements, each changing one
    // row, so the sum is 1 + 1 = 2. OnQueryResolve fires once for the whole script and not once
    // per statement.
    EXPECT_EQ(db->ExecuteScript(QStringLiteral("UPDATE t SET a='x;y' WHERE id=1; DELETE FROM t WHERE id=2")), 2);
    EXPECT_EQ(resolved, QList<int>{2});
    EXPECT_EQ(text(QStringLiteral("SELECT a FROM t WHERE id=1")), QStringLiteral("x;y"));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("2"));

    resolved.clear();
    done = asked = 0;
    // Empty text answers -1 although no error is reported. started and errors are not reset above,
    // so the zero sum below also demands that the first script fired neither OnSatrtResolve nor
    // OnError.
    EXPECT_EQ(db->ExecuteScript(QString()), -1);
    EXPECT_TRUE(resolved.isEmpty());
    EXPECT_EQ(done + asked + started + int(errors.size()), 0);
}

TEST_F(DbEngine, EscapedQuoteAndInfinityTextSurviveAScript)
{
    // An escaped quote does not end the value, so its ";" stays data; "-1.#INF" is data
    // inside quotes and a zero outside; a last one-character statement is not lost.
    const QString script = QStringLiteral("UPDATE t SET a='it\\'s;-1.#INF' WHERE id=1;"
                                          "UPDATE t SET n=-1.#INF WHERE id=2;"
                                          "SET @z=1;\nDO 1");
    QStringList pieces;
    // The semicolon inside the quoted value is no separator, which leaves four statements. The
    // line break before the last one is dropped, so the fourth piece is exactly "DO 1".
    ASSERT_EQ(SplitQuery(script, pieces), 4);
    EXPECT_EQ(pieces[3], QStringLiteral("DO 1"));
    // Only the two UPDATEs change a row each; SET and DO add nothing to the sum.
    EXPECT_EQ(db->ExecuteScript(script), 2);
    EXPECT_EQ(text(QStringLiteral("SELECT a FROM t WHERE id=1")), QStringLiteral("it's;-1.#INF"));
    // The unquoted -1.#INF was sent as 0, which a DECIMAL(10,2) column shows as 0.00. Sent
    // unchanged, MySQL would take the # as the start of a comment and lose the WHERE behind it.
    EXPECT_EQ(text(QStringLiteral("SELECT n FROM t WHERE id=2")), QStringLiteral("0.00"));
}

TEST(SplitQuery, Cases)
{
    // The cases cover a doubled quote, a single quote inside double quotes, and an escaped
    // backslash right before the closing quote, which must not keep the value open. "x;;y;\r\n"
    // gives "x", "" and "y": an empty statement between two separators is kept, while blank text
    // after the last separator is not.
    struct Case
    {
        const char *script;
        QStringList expected;
    } cases[] = {
        {"a;b", {"a", "b"}},
        {"SELECT 'a''b;c'; x", {"SELECT 'a''b;c'", "x"}},
        {"SELECT \"it's;\"; y", {"SELECT \"it's;\"", "y"}},
        {"SELECT 'a\\\\'; z", {"SELECT 'a\\\\'", "z"}},
        {"SELECT -1.#INF, '-1.#INF'", {"SELECT 0, '-1.#INF'"}},
        {"x;;y;\r\n", {"x", "", "y"}},
    };
    for (const Case &c : cases) {
        QStringList out;
        SplitQuery(QString::fromLatin1(c.script), out);
        EXPECT_EQ(out, c.expected) << c.script;
    }
    QStringList out;
    // Empty text answers -1 and not 0, the same value ExecuteScript gives for it.
    EXPECT_EQ(SplitQuery(QString(), out), -1);
}

TEST_F(DbEngine, ExecuteMultiQueryRunsOnlyTheStatements)
{
    countEvents();
    // Had the commented lines been run, every row would hold 'no' and the table would be empty.
    // The semicolon inside the block comment must not start a new statement either.
    QString script = QStringLiteral("/* header\n; not a statement */\n"
                                    "-- UPDATE t SET a='no';\n"
                                    "# DELETE FROM t;\n"
                                    "UPDATE t\n  SET a='multi'\n  WHERE id=1;\n\n"
                                    "DELETE FROM t WHERE id=3;\n");
    // One updated row plus one deleted row make 2. Each statement spans its own lines, so it is
    // the semicolon and not the line break that ends it.
    EXPECT_EQ(db->ExecuteMultiQuery(script), 2);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(resolved, QList<int>{2});
    // ExecuteMultiQuery strips the comments from the caller's own string. A caller that still
    // needs the full text has to copy it first.
    EXPECT_FALSE(script.contains(QLatin1String("--")));
    EXPECT_FALSE(script.contains(QLatin1String("/*")));
    EXPECT_EQ(text(QStringLiteral("SELECT a FROM t WHERE id=1")), QStringLiteral("multi"));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("2"));
}

TEST_F(DbEngine, EscapingRoundTripsThroughTheServer)
{
    // The quote and the backslash each get a backslash in front; the other characters stay as they
    // are.
    EXPECT_EQ(db->EscapeString(QStringLiteral("O'Re\\x")), QStringLiteral("O\\'Re\\\\x"));
    // A blob becomes an unquoted hex literal with upper-case digits, two for each byte. An empty
    // blob leaves the bare prefix.
    EXPECT_EQ(db->EscapeBlob(QByteArray("\x00\xff", 2)), QStringLiteral("0x00FF"));
    EXPECT_EQ(db->EscapeBlob(QByteArray()), QStringLiteral("0x"));

    // Mixes both kinds of quotes, a backslash, line ends, a NUL and a semicolon, so the value
    // would end early, change or split the statement if one of them went out unescaped.
    const QString nasty = QStringLiteral("a'b\"c\\d\ne\rf") + QChar(26) + QChar(0) + QStringLiteral("g;h");
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("UPDATE t SET a='%1' WHERE id=1").arg(db->EscapeString(nasty))), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT a FROM t WHERE id=1")), nasty);
    EXPECT_EQ(db->EscapePChar(QByteArray("a'b")), QStringLiteral("a\\'b"));

    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE b (id INT, data LONGBLOB)")), 0);
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // %1 stands without quotes here. In quotes the server would store the characters of the hex
    // text instead of the 256 bytes.
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO b VALUES (1, %1)").arg(db->EscapeBlob(bytes))), 1);
    QByteArray back;
    EXPECT_EQ(db->GetBlobBuffer(QStringLiteral("SELECT data FROM b"), back), 256);
    EXPECT_EQ(back, bytes);
    char small[4] = {};
    // The answer is the full length of the blob, 256, although the buffer takes just 4 bytes.
    // Comparing the answer with the buffer size shows that the value was cut.
    EXPECT_EQ(db->GetBlobValue(QStringLiteral("SELECT data FROM b"), small, 4), 256);
    EXPECT_EQ(QByteArray(small, 4), bytes.left(4));
    EXPECT_EQ(db->GetBlobStream(QStringLiteral("SELECT data FROM b"))->readAll(), bytes);
    // No matching row gives -1 in place of a length.
    EXPECT_EQ(db->GetBlobBuffer(QStringLiteral("SELECT data FROM b WHERE id=2"), back), -1);
}

// Bytes of any kind between two parts of a statement reach the server as they are: quotes,
// backslashes and NULs, bytes that are no UTF-8 or only begin a character (right before a
// quote or backslash, which a careless reader would take into the character), and the
// statement around them does what its own text says, nothing more.
TEST_F(DbEngine, BytesGoIntoAStatementAsTheyAre)
{
    QByteArray every;
    for (int i = 0; i < 256; ++i)
        every.append(char(i));
    QByteArray large;
    // i * 7919 alone would repeat every 256 bytes; adding i / 251 shifts the pattern, so a lost or
    // swapped block changes the data. The largest product is about 554 million and fits an int.
    for (int i = 0; i < 70000; ++i)
        large.append(char((i * 7919 + i / 251) & 0xff));
    // The explicit length in the fourth case keeps the bytes behind the NUL; built from the
    // literal alone, the array would end there.
    const QByteArray cases[] = {QByteArray(),
                                every,
                                QByteArray("x'); DELETE FROM t; -- "),
                                QByteArray("\\'\"\x1a\0\n\r", 7),
                                QByteArray("\xf0'\xe2\x80\\\xc3'\xff\xfe"),
                                QStringLiteral("مرحبا").toUtf8() + QByteArray("\xd9"),
                                large};
    // Also in a session where a backslash is a character like any other (a script may set
    // that mode): there only quotes can be escaped.
    for (const char *mode : {"", "NO_BACKSLASH_ESCAPES"}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("SET SESSION sql_mode='%1'").arg(QLatin1String(mode))), 0);
        for (const QByteArray &bytes : cases) {
            // Shown as hex because the bytes may not be printable, and cut to 40 so that the
            // 70000-byte case does not flood a failure message.
            SCOPED_TRACE(bytes.left(40).toHex().toStdString());
            // The bytes are passed apart from the statement's text. HEX() brings them back as
            // plain ASCII, so no character set conversion can blur the comparison, and the second
            // column shows that the text after the bytes was still read as SQL.
            auto rs = db->CreateRecordSetWithBytes(QStringLiteral("SELECT HEX("), bytes, QStringLiteral("), 'end'"));
            ASSERT_TRUE(rs) << db->ErrorMsg().toStdString();
            ASSERT_TRUE(rs->MoveTo(0));
            EXPECT_EQ(rs->GetFieldValue(0).toString().toLatin1(), bytes.toHex().toUpper());
            EXPECT_EQ(rs->GetFieldValue(1).toString(), QStringLiteral("end"));
        }
    }
    // The mode lasts for the whole session, so it is put back before the statements that follow.
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("SET SESSION sql_mode=''")), 0);
    // Still three rows: the case that contains DELETE FROM t went in as data in both modes.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("3"));
    // Into a procedure's blob parameter and a stored row.
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE b (id INT, data LONGBLOB)")), 0);
    // The body holds semicolons of its own, so it goes out as one statement; SplitQuery would cut
    // it apart.
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral(
                  "CREATE PROCEDURE p_keep(IN pId INT, IN pData LONGBLOB) BEGIN INSERT INTO b VALUES (pId, pData); "
                  "SELECT LENGTH(pData); END")),
              0);
    // The procedure stores the bytes and also answers their length, so the parameter is checked
    // once inside the call and once by reading the row back.
    auto kept = db->CreateRecordSetWithBytes(QStringLiteral("CALL p_keep(1, "), every, QStringLiteral(")"));
    ASSERT_TRUE(kept && kept->MoveTo(0));
    EXPECT_EQ(kept->GetFieldValue(0).toInt(), 256);
    QByteArray back;
    EXPECT_EQ(db->GetBlobBuffer(QStringLiteral("SELECT data FROM b WHERE id=1"), back), 256);
    EXPECT_EQ(back, every);
    // A failed statement is reported as any other; the connection goes on.
    EXPECT_FALSE(db->CreateRecordSetWithBytes(QStringLiteral("SELECT nope("), every, QStringLiteral(")")));
    EXPECT_NE(db->ErrorNo(), 0);
    // One row, the one p_keep stored; the failed SELECT before it did not cost the connection.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM b")), QStringLiteral("1"));
}

TEST_F(DbEngine, GetValueGivesEmptyTextForNullAndNothingForNoRow)
{
    // NULL comes back as a valid variant with empty text, a missing row as an invalid one.
    // isValid() is therefore what tells the two apart.
    const QVariant null = db->GetValue(QStringLiteral("SELECT NULL"));
    EXPECT_TRUE(null.isValid());
    EXPECT_EQ(null.toString(), QString());
    EXPECT_FALSE(db->GetValue(QStringLiteral("SELECT a FROM t WHERE id=99")).isValid());
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT id, a FROM t WHERE id=2"), 1).toString(), QStringLiteral("two"));
    // A column index past the end also gives an invalid value and no exception, so invalid can
    // mean either no row or no such column.
    EXPECT_FALSE(db->GetValue(QStringLiteral("SELECT id FROM t WHERE id=2"), 5).isValid());
    // A script gives the value of its last statement.
    TScriptScope script(db.get());
    // The SET has no value to give; 42 comes from the SELECT, 41 + 1. The TScriptScope above is a
    // named local so that it is still alive while this text runs.
    EXPECT_EQ(text(QStringLiteral("SET @C=41; SELECT @C+1")), QStringLiteral("42"));
}

TEST_F(DbEngine, ACallAnswersWithTheRowsOfItsProcedure)
{
    // A CALL ends with a status result after the procedure's rows: the rows are the answer.
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral(
                  "CREATE PROCEDURE p_rows(IN pMin INT) BEGIN SELECT id, a FROM t WHERE id >= pMin ORDER BY id; END")),
              0);
    // pMin 2 selects rows 2 and 3. The ORDER BY inside the procedure fixes which row comes first,
    // so column 1 is 'two'.
    EXPECT_EQ(db->GetValue(QStringLiteral("CALL p_rows(2)"), 1).toString(), QStringLiteral("two"));
    std::unique_ptr<TAbstractRecordSet> rs = db->CreateRecordSet(dbName, QStringLiteral("CALL p_rows(1)"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RowCount(), 3);
    // Nothing has an id of 9 or more. The answer is invalid, just as for an empty SELECT, and the
    // closing status result is not taken for a value.
    EXPECT_FALSE(db->GetValue(QStringLiteral("CALL p_rows(9)")).isValid());
    // The connection is ready for the next statement.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("3"));
}

TEST_F(DbEngine, DuplicateKeyReportsAndRaisesOnlyWhenTheHandlerSaysSo)
{
    countEvents();
    EXPECT_EQ(db->ExecuteQuery(QStringLiteral("INSERT INTO t (id) VALUES (1)")), -1);
    ASSERT_FALSE(errors.isEmpty());
    // 1062 is MySQL's number for a duplicate key. Only the first entry is compared, so the test
    // does not fix how often OnError fires for one failure.
    EXPECT_EQ(errors.first(), 1062);
    EXPECT_TRUE(cancelSeen.first());
    EXPECT_EQ(db->LastErrorNo(), 1062);
    EXPECT_TRUE(db->LastErrorMsg().contains(QLatin1String("Duplicate")));

    // A successful statement keeps the last error.
    EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("UPDATE t SET a='z' WHERE id=1")), 1);
    // The UPDATE above succeeded, yet the old number is still there. Success has to be read from
    // the return value and not from LastErrorNo().
    EXPECT_EQ(db->LastErrorNo(), 1062);

    // Clearing cancel makes the engine raise EDbFatalError; leaving it set gives the quiet -1 seen
    // above. The same failing insert is used for both.
    db->OnError = [](QObject *, int, const QString &, bool &cancel) { cancel = false; };
    try {
        db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO t (id) VALUES (1)"));
        FAIL() << "no exception";
    } catch (const EDbFatalError &e) {
        EXPECT_TRUE(e.text().startsWith(kBanner)) << e.what();
        EXPECT_TRUE(e.text().contains(QLatin1String("1062 - "))) << e.what();
    }

    // A throwing handler is swallowed; without a handler nothing is raised.
    db->OnError = [](QObject *, int, const QString &, bool &) { throw std::runtime_error("handler"); };
    EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO t (id) VALUES (1)")), -1);
    db->OnError = nullptr;
    // This uses a table that does not exist, so a second kind of failure is covered with no
    // handler installed.
    EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO nowhere VALUES (1)")), -1);
}

TEST_F(DbEngine, DebugModeAddsTheStatementToTheMessage)
{
    QString seen;
    db->OnError = [&](QObject *, int, const QString &msg, bool &) { seen = msg; };
    db->SetDebugMode(true);
    db->ExecuteSimpleQuery(QStringLiteral("SELEC 1"));
    // The server refuses the misspelt keyword. In debug mode OnError gets the statement too,
    // behind its message and one blank line.
    EXPECT_TRUE(seen.endsWith(QLatin1String("\r\n\r\nSELEC 1"))) << seen.toStdString();
}

TEST_F(DbEngine, AFailingLaterStatementFailsTheWholeText)
{
    countEvents();
    TScriptScope script(db.get());
    // The UPDATE succeeds, then the INSERT repeats key 2. The answer is -1 and not the first
    // statement's 1, so -1 does not mean that no statement of the text has worked.
    EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("UPDATE t SET a='p' WHERE id=1; INSERT INTO t (id) VALUES (2)")),
              -1);
    // value(0) gives 0 for an empty list where first() would not be allowed, so a missing event
    // shows as a plain mismatch.
    EXPECT_EQ(errors.value(0), 1062);
}

TEST_F(DbEngine, TableCommentIsCutOnlyFromTableDefinitions)
{
    // The table option is cut before the statement is sent, so the server stores an empty comment.
    EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE c (id INT) ENGINE=InnoDB COMMENT='x'")), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT TABLE_COMMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() "
                                  "AND TABLE_NAME='c'")),
              QString());
    // The column's comment is written without an equals sign and has to stay; the table option
    // behind it is written with one.
    EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE c ADD v INT COMMENT 'kept', COMMENT='y'")), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT COLUMN_COMMENT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                                  "AND TABLE_NAME='c' AND COLUMN_NAME='v'")),
              QStringLiteral("kept"));
    // The same word and equals sign inside a value are data, so the row must keep them.
    EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("UPDATE t SET a='see Comment=here' WHERE id=1")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT a FROM t WHERE id=1")), QStringLiteral("see Comment=here"));

    EXPECT_EQ(db->RemoveRemarks(QStringLiteral("UPDATE t SET a='COMMENT=1';")), QStringLiteral("UPDATE t SET a='COMMENT=1';"));
    // The table comment goes, the line break becomes CRLF and a semicolon closes the text. The
    // UPDATE above is no table definition and comes back character for character.
    EXPECT_EQ(db->RemoveRemarks(QStringLiteral("CREATE TABLE d (id INT)\n) COMMENT='gone'")),
              QStringLiteral("CREATE TABLE d (id INT)\r\n);"));
}

TEST_F(DbEngine, SessionSettingsHoldAfterAReconnection)
{
    // Starting values of the session. A new server session takes its mode from the global setting,
    // so the same query is repeated after each reconnection below.
    EXPECT_EQ(text(QStringLiteral("SELECT @@SESSION.sql_mode")), QString());
    EXPECT_EQ(text(QStringLiteral("SELECT @@character_set_connection")), QStringLiteral("utf8mb4"));
    // Read before the kill, so the last comparison can show that the engine changed its own
    // session and not the server's global mode.
    const QString globalMode = text(QStringLiteral("SELECT @@GLOBAL.sql_mode"));

    // Another connection kills ours; the next statement reconnects on its own.
    const QString id = text(QStringLiteral("SELECT CONNECTION_ID()"));
    auto other = testdb::serverEngine();
    other->Connect();
    ASSERT_NE(other->ExecuteSimpleQuery(QStringLiteral("KILL CONNECTION ") + id), -1);
    int changes = 0;
    db->StateChange = [&](QObject *) { ++changes; };

    // The caller gets an ordinary answer of one row. The lost connection shows through StateChange
    // and the new CONNECTION_ID().
    EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("UPDATE t SET a='after' WHERE id=1")), 1);
    // At least one change is required; the exact number of state changes is left open.
    EXPECT_GE(changes, 1);
    EXPECT_NE(text(QStringLiteral("SELECT CONNECTION_ID()")), id);
    EXPECT_EQ(text(QStringLiteral("SELECT @@SESSION.sql_mode")), QString());
    // A new connection has no working database by itself, so the engine must have chosen it again.
    EXPECT_EQ(text(QStringLiteral("SELECT DATABASE()")), dbName);
    EXPECT_EQ(other->GetValue(QStringLiteral("SELECT @@GLOBAL.sql_mode")).toString(), globalMode);

    // After a deliberate disconnection the next statement connects again, in the working
    // database.
    db->DisConnect();
    EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("UPDATE t SET a='again' WHERE id=1")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT @@SESSION.sql_mode")), QString());
}

TEST_F(DbEngine, ArabicTextIsUnchangedEndToEnd)
{
    // Holds Arabic letters, Arabic-Indic digits, a long dash and an emoji. The emoji takes four
    // bytes in UTF-8, more than MySQL's three-byte utf8 can hold, so the connection has to use
    // utf8mb4.
    const QString arabic = QString::fromUtf8("دكان الأمين — صنف ١٢ 😀");
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("UPDATE t SET a='%1' WHERE id=2").arg(db->EscapeString(arabic))), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT a FROM t WHERE id=2")), arabic);
    // Goes in without EscapeString because this text has neither quotes nor backslashes.
    EXPECT_EQ(text(QStringLiteral("SELECT id FROM t WHERE a='%1'").arg(arabic)), QStringLiteral("2"));
    // CHAR_LENGTH counts whole characters. QString::size() would be one higher, since the emoji
    // takes two UTF-16 units, so the length is taken from toUcs4().
    EXPECT_EQ(text(QStringLiteral("SELECT CHAR_LENGTH(a) FROM t WHERE id=2")), QString::number(arabic.toUcs4().size()));
    auto rs = db->CreateRecordSet(QString(), QStringLiteral("SELECT a FROM t WHERE id=2"));
    ASSERT_TRUE(rs);
    // Read without a MoveTo: a new record set already stands on its first row.
    EXPECT_EQ(rs->GetFieldValue(0).toString(), arabic);
    auto mem = db->CreateMemRecordSet(QString(), QStringLiteral("SELECT a FROM t WHERE id=2"));
    ASSERT_TRUE(mem);
    EXPECT_EQ(mem->GetValue(0, 0).toString(), arabic);
}

TEST_F(DbEngine, CommandLogSeesOnlyTheChosenKinds)
{
    QList<TSqlCommands> kinds;
    db->SetLogCommands(true);
    db->OnLogNotify = [&](QObject *, TSqlCommands k, const QString &) {
        kinds << k;
        // Runs inside the handler it would trigger. If it were reported as well, the handler would
        // call itself without end.
        db->ExecuteSimpleQuery(QStringLiteral("DELETE FROM t WHERE id=99")); // not logged again
    };
    db->ExecuteSimpleQuery(QStringLiteral("UPDATE t SET a='q' WHERE id=1"));
    db->ExecuteSimpleQuery(QStringLiteral("SELECT 1"));
    db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE e (id INT)"));
    db->BeginTrans();
    db->RollBack();
    // Five calls are made but three are reported: the SELECT and the CREATE TABLE leave no entry.
    EXPECT_EQ(kinds, (QList<TSqlCommands>{scUpdate, scBeginTrans, scRollBack}));
}

TEST_F(DbEngine, CancelStopsABatch)
{
    int n = 0;
    // The first statement uses up n = 1 and n = 2. The batch's question for the second gives n = 3
    // and is cancelled, so row 2 keeps 'two' and the answer is the 1 row changed so far, not -1.
    db->OnExecuteQuery = [&](QObject *, bool &cancel) { cancel = ++n > 2; };
    // Each statement is asked twice: by the batch and by the single statement.
    EXPECT_EQ(db->ExecuteScript(QStringLiteral("UPDATE t SET a='1' WHERE id=1; UPDATE t SET a='2' WHERE id=2")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT a FROM t WHERE id=2")), QStringLiteral("two"));
}

TEST_F(DbEngine, UseDatabaseAndTransactions)
{
    EXPECT_EQ(db->CurrentDb(), dbName);
    EXPECT_TRUE(db->UseDatabase(dbName));
    EXPECT_FALSE(db->UseDatabase(QStringLiteral("no_such_db_x")));
    // 1049 is MySQL's number for an unknown database.
    EXPECT_EQ(db->LastErrorNo(), 1049);
    EXPECT_TRUE(db->OpenDatabase(dbName));
    db->BeginTrans();
    db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO t (id) VALUES (10)"));
    EXPECT_EQ(db->LastInsertId(), 0); // no auto-increment column
    db->RollBack();
    // Row 10 was inserted between BeginTrans and RollBack, so it must be gone again.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM t WHERE id=10")), QStringLiteral("0"));
    EXPECT_TRUE(db->ForeignKeysEnable(false));
    EXPECT_TRUE(db->ForeignKeysEnable(true));
    // The value is a server setting, so the test asks just for a positive one.
    EXPECT_GT(db->MaxAllowedPacket(false), 0);
}

TEST(DbEngineConnection, NoDatabaseNameOnAFreshConnectionSendsNothing)
{
    std::unique_ptr<TEngineMySql> e = testdb::serverEngine();
    int errorsSeen = 0;
    // Installed before connecting, so an error raised while the connection opens would be counted
    // too.
    e->OnError = [&](QObject *, int, const QString &, bool &) { ++errorsSeen; };
    e->SetConnected(true);
    ASSERT_TRUE(e->Connected());
    // An empty name counts as success. Sent to the server as a database name, it would be refused
    // and raise errorsSeen.
    EXPECT_TRUE(e->OpenDatabase(QString()));
    EXPECT_TRUE(e->UseDatabase(QString()));
    EXPECT_EQ(errorsSeen, 0);
}

TEST(EngineHelpers, ConditionsAndSearches)
{
    // No condition gives a single space, so the result can be appended to a statement without a
    // check. A text that already begins with WHERE is only trimmed and gets one leading space.
    EXPECT_EQ(ChkCondition(QString()), QStringLiteral(" "));
    EXPECT_EQ(ChkCondition(QStringLiteral("  where a=1 ")), QStringLiteral(" where a=1"));
    EXPECT_EQ(ChkCondition(QStringLiteral("a=1")), QStringLiteral(" WHERE a=1"));
    // Both conditions bracketed; only the statement's own WHERE counts; without one the
    // condition goes before the clauses that follow a WHERE.
    struct Case { const char *sql, *expected; } cases[] = {
        {"SELECT * FROM t WHERE b=2", "SELECT * FROM t WHERE (a=1) AND (b=2)"},
        {"SELECT * FROM t WHERE b=2 OR c=3 ORDER BY a", "SELECT * FROM t WHERE (a=1) AND (b=2 OR c=3) ORDER BY a"},
        {"SELECT * FROM t ORDER BY a", "SELECT * FROM t WHERE (a=1) ORDER BY a"},
        {"SELECT * FROM t", "SELECT * FROM t WHERE (a=1)"},
        {"SELECT 'x WHERE y' AS w FROM t", "SELECT 'x WHERE y' AS w FROM t WHERE (a=1)"},
        {"SELECT a, COUNT(*) FROM t GROUP BY a HAVING COUNT(*)>1 LIMIT 5",
         "SELECT a, COUNT(*) FROM t WHERE (a=1) GROUP BY a HAVING COUNT(*)>1 LIMIT 5"},
        {"SELECT * FROM (SELECT * FROM u WHERE k=1) AS t LIMIT 3",
         "SELECT * FROM (SELECT * FROM u WHERE k=1) AS t WHERE (a=1) LIMIT 3"},
        {"SELECT * FROM t  ; ", "SELECT * FROM t WHERE (a=1); "},
        {"SELECT * FROM t WHERE b=2 -- note\nORDER BY a", "SELECT * FROM t WHERE (a=1) AND (b=2) ORDER BY a"},
    };
    // The brackets matter in the OR case: a=1 AND b=2 OR c=3 would let in rows with c=3 whatever a
    // is. In the last case the line comment is dropped, because on one line it would swallow the
    // closing bracket and the ORDER BY.
    for (const Case &c : cases)
        EXPECT_EQ(EmbedSearch(QString::fromUtf8(c.sql), QStringLiteral("a=1")).toStdString(), c.expected) << c.sql;
    // The two lists are paired by position: X becomes 1 and Y becomes 2. Lists of unequal length
    // raise an exception, as the next check shows.
    EXPECT_EQ(StringReplaceExt(QStringLiteral("aXbY"), {QStringLiteral("X"), QStringLiteral("Y")},
                               {QStringLiteral("1"), QStringLiteral("2")}),
              QStringLiteral("a1b2"));
    EXPECT_THROW(StringReplaceExt(QStringLiteral("a"), {QStringLiteral("a")}, {}), std::logic_error);
}

TEST_F(DbEngine, AssignCopiesTheConnectionAndWorkingDatabase)
{
    TEngineMySql copy;
    int errorsSeen = 0;
    // Set before Assign because the copy takes over the handler: the failing statement below runs
    // on the copy, yet this counter has to reach 1.
    db->OnError = [&](QObject *, int, const QString &, bool &) { ++errorsSeen; };
    copy.Assign(db.get());
    EXPECT_TRUE(copy.Connected());
    EXPECT_EQ(copy.CurrentDb(), dbName);
    EXPECT_EQ(copy.GetValue(QStringLiteral("SELECT a FROM t WHERE id=1")).toString(), QStringLiteral("one"));
    copy.ExecuteSimpleQuery(QStringLiteral("SELEC"));
    EXPECT_EQ(errorsSeen, 1);

    TAbstractDbEngine plain;
    // The last argument is a list of name=value items separated by semicolons; two items give a
    // count of 2.
    plain.Iniate(QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("TimeOut=5;Compress=1"));
    EXPECT_EQ(plain.OtherParams().Values(QStringLiteral("Compress")), QStringLiteral("1"));
    EXPECT_EQ(plain.OtherParams().Count(), 2);
}
