/*
 * Exercises dumping, restoring and copying whole databases against a live server through
 * TAbstractDbEngine, and checks the dump's statement reader and INSERT splitter on plain bytes.
 * Small helpers carry the tests: exec runs a statement, text reads one value, dumpOf exports into
 * memory, handDump builds a dump by hand and restore feeds bytes back. Results are judged by
 * comparing values, checksums or stateOf before and after. A restore fails in two ways: a file
 * lacking its header or end text throws, while later failures return false and leave their details
 * in LastRestoreFailure. Extra databases a test makes are dropped at its end.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "foundation/db/DumpFormat.h"
#include "foundation/db/EngineMySql.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

namespace {

QString text(TAbstractDbEngine &e, const QString &sql)
{
    // A query that finds no row gives an empty text, which the tests compare with QString() to
    // show that a table is absent.
    return VariantToText(e.GetValue(sql));
}

// Zero passes because statements such as CREATE TABLE change no rows; only a negative result
// counts as an error. ASSERT_GE leaves this function, not the calling test, so a test goes on
// after a failed exec with the failure recorded.
void exec(TAbstractDbEngine &e, const QString &sql)
{
    ASSERT_GE(e.ExecuteSimpleQuery(sql), 0) << sql.toStdString() << " " << e.ErrorMsg().toStdString();
}

// The dump of db, written for newDb, read by the server's own client from a file.
void readByTheMariadbClient(TAbstractDbEngine &e, const QString &db, const QString &newDb)
{
    const QString client = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
    // The ASSERT macros need a function returning void, and they end only this helper. Callers
    // therefore wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_FALSE(client.isEmpty());
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // A cancelled or failed export returns 0, so anything above 0 means that the file holds a
    // finished dump.
    ASSERT_GT(e.ExportDb(db, &file, newDb, QString(), false), 0);
    // Closing flushes the buffered bytes so that the client process reads the whole dump. The file
    // itself stays on disk until the QTemporaryFile object is destroyed, which is after the
    // process has ended.
    file.close();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), testdb::password()); // not on the command line
    run.setProcessEnvironment(env);
    run.setStandardInputFile(file.fileName());
    // The client accepts --no-defaults only as its first option. It keeps option files on the
    // machine from changing the host, user or character set of the run.
    run.start(client, {QStringLiteral("--no-defaults"), QStringLiteral("--host=") + testdb::host(),
                       QStringLiteral("--port=%1").arg(testdb::port()), QStringLiteral("--user=") + testdb::user()});
    // With -1 the wait has no time limit; it returns false if the client could not be started.
    ASSERT_TRUE(run.waitForFinished(-1));
    // Reading a script from standard input, the client stops at the first failing statement and
    // exits with a non-zero code, so 0 means that the server accepted the whole file.
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
}

// Returns whatever was written, even when the export was cancelled or failed. The tests of
// unfinished dumps depend on that: they read count to learn the outcome and then look into the
// partial bytes.
QByteArray dumpOf(TAbstractDbEngine &e, const QString &db, const QString &newDb, qint64 *count = nullptr)
{
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    const qint64 n = e.ExportDb(db, &buf, newDb, QString(), false);
    if (count)
        *count = n;
    return buf.data();
}

// An exception from RestoreDb passes straight through, and count is then left untouched. Callers
// that expect a file to be refused use restoreRefusal or EXPECT_THROW.
bool restore(TAbstractDbEngine &e, const QByteArray &dump, qint64 *count = nullptr)
{
    QBuffer buf;
    buf.setData(dump);
    buf.open(QIODevice::ReadOnly);
    qint64 n = 0;
    const bool ok = e.RestoreDb(&buf, n);
    if (count)
        *count = n;
    return ok;
}

// A minimal whole dump of the database Db around the given statements (each followed by the
// separator line): the header counts them (or Count) and the end text closes the file.
QByteArray handDump(const QString &Db, const QStringList &statements, QByteArray *head = nullptr, int Count = 0)
{
    // The header is itself the first statement, hence size() + 1: four statements give
    // 00000000005, padded to eleven digits. Several SQL commands share it because only the
    // separator line ends a statement, not the semicolon.
    QByteArray d = "#------------------------------------\r\n# QueryCount  :"
                   + QByteArray::number(Count > 0 ? Count : statements.size() + 1).rightJustified(11, '0')
                   + "\r\n# CustomSep   :{(QXC)}\r\n#------------------------------------\r\nDROP DATABASE IF EXISTS `"
                   + Db.toUtf8() + "`;\r\nCREATE DATABASE `" + Db.toUtf8() + "`;\r\nUSE `" + Db.toUtf8()
                   + "`;\r\n# {(QXC)}\r\n";
    // The header alone is handed out before any statement is appended, for a test that lays out
    // the rest byte by byte. Such a test passes Count itself, as the list it gives is empty.
    if (head)
        *head = d;
    for (const QString &s : statements)
        d += s.toUtf8() + "\r\n# {(QXC)}\r\n";
    // The end text has no separator line after it and is not part of the count. A file without it
    // is refused as incomplete.
    return d + "SET FOREIGN_KEY_CHECKS=1;\r\n";
}

// The databases the engine's last restore worked in that are still there (none should be).
QString restoreLeftovers(TAbstractDbEngine &e, TAbstractDbEngine &asker)
{
    // An engine that made no restore database also answers "0". Tests that must know the restore
    // got that far check LastRestoreDatabase() for being non-empty as well.
    const QString n = e.LastRestoreDatabase();
    if (n.isEmpty())
        return QStringLiteral("0");
    // QString::arg fills both %1 markers with the same name, so one query covers the working
    // database and its _old partner, where the replaced tables are put aside. The question goes
    // through asker because e may have lost its connection.
    return VariantToText(asker.GetValue(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME IN ('%1', '%1_old')").arg(n)));
}

// Turns the exception of a refused file into its message. "(restored)" means only that nothing was
// thrown: a restore that returned false gives it too, and it then fails the caller's comparison
// with the expected message.
QString restoreRefusal(TAbstractDbEngine &e, const QByteArray &dump)
{
    try {
        restore(e, dump);
    } catch (const std::exception &ex) {
        return QString::fromUtf8(ex.what());
    }
    return QStringLiteral("(restored)");
}

} // namespace

TEST(SqlDump, RoundTripKeepsEveryByteAndCountsStatements)
{
    QString db;
    auto e = testdb::connectEngine(QStringLiteral("dump"), &db);
    e->SetHostApplication(QStringLiteral("dukanor-tests"));
    // The table comment is there to be left out: the test looks for 'kept out' in the dump and
    // must not find it.
    exec(*e, QStringLiteral("CREATE TABLE full_t (id INT PRIMARY KEY, txt TEXT, blb BLOB, amount DECIMAL(12,4), "
                            "d DATE, big BIGINT) DEFAULT CHARSET=utf8mb4 COMMENT='kept out'"));
    exec(*e, QStringLiteral("CREATE TABLE empty_t (id INT PRIMARY KEY)"));
    // Mixes what escaping or text handling could damage: a quote, a backslash, CR LF, byte 0x1A,
    // Arabic letters, and "comment=x", which has to survive although the table's own COMMENT is
    // removed.
    const QString tricky = QStringLiteral("it's a \\ back\r\nslash \"q\" \x1A تجربة عربية comment=x");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through floating point
    // would show. The blob carries a zero byte, 0xFF, both quotes, a backslash, CR, LF and 0x1A.
    exec(*e, QStringLiteral("INSERT INTO full_t VALUES (1, '%1', 0x%2, 12.3456, '2024-02-29', 9007199254740993)")
                 .arg(e->EscapeString(tricky), QString::fromLatin1(QByteArray::fromHex("00ff27225c0d0a1a").toHex())));
    exec(*e, QStringLiteral("INSERT INTO full_t VALUES (2, NULL, '', NULL, NULL, NULL)"));

    const QString copy = testdb::uniqueName(QStringLiteral("dumpcopy"));
    qint64 count = 0;
    const QByteArray dump = dumpOf(*e, db, copy, &count);
    const QString s = QString::fromUtf8(dump);
    EXPECT_EQ(count, 4); // header, two definitions, one INSERT
    EXPECT_TRUE(s.contains(QLatin1String("# QueryCount  :00000000004\r\n")));
    EXPECT_TRUE(s.contains(QLatin1String("# CustomSep   :{(QXC)}\r\n")));
    EXPECT_TRUE(s.contains(QLatin1String("# Application :dukanor-tests\r\n")));
    EXPECT_TRUE(s.contains(QLatin1String("SET NAMES utf8mb4;\r\n")));
    EXPECT_TRUE(s.contains(QLatin1String("USE `") + copy + QLatin1String("`;\r\n")));
    // A table with rows gets a data section; an empty one gets only its structure section.
    EXPECT_TRUE(s.contains(QLatin1String("#  Table Data OF [full_t]")));
    EXPECT_FALSE(s.contains(QLatin1String("#  Table Data OF [empty_t]")));
    EXPECT_TRUE(s.contains(QLatin1String("#  Table Structure OF [empty_t]")));
    EXPECT_FALSE(s.contains(QLatin1String("kept out")));
    EXPECT_TRUE(s.endsWith(QLatin1String("SET FOREIGN_KEY_CHECKS=1;\r\n\r\n")));
    // The server's own CREATE TABLE text separates lines with a bare LF, so the export has to
    // convert it. Line breaks inside values do not match either, as they are escaped.
    EXPECT_FALSE(s.contains(QRegularExpression(QStringLiteral("[^\r]\n")))); // CR LF lines only

    // The list form holds the same dump, one statement and its separator line an item: a
    // list split at ";" would cut the body of a stored program.
    QStringList items;
    const qint64 itemCount = e->ExportDb(db, items, copy, false);
    EXPECT_EQ(itemCount, items.size());
    // One more than the stream form's 4: the end text, which that form does not count, is an item
    // of its own here.
    EXPECT_EQ(itemCount, 5);
    EXPECT_TRUE(items.first().endsWith(QStringLiteral("USE `%1`;\r\n\r\n#------------------------------------\r\n\r\n# "
                                                      "{(QXC)}\r\n")
                                           .arg(copy)));
    const QString joined = items.join(QString());
    // The comparison starts at the count line; whatever stands above it in the two headers is left
    // out.
    EXPECT_EQ(joined.mid(joined.indexOf(QLatin1String("# QueryCount"))), s.mid(s.indexOf(QLatin1String("# QueryCount"))));
    EXPECT_TRUE(items.last().endsWith(QStringLiteral("\r\n \r\nSET FOREIGN_KEY_CHECKS=1;\r\n\r\n")));

    qint64 restored = 0;
    ASSERT_TRUE(restore(*e, dump, &restored));
    EXPECT_EQ(restored, 4);
    // The <=> operator treats two NULLs as equal. With plain = the second row, which is mostly
    // NULL, would drop out of the join and the count would be 1. BINARY compares the text byte by
    // byte, as a collation could call different strings equal.
    const QString cmp = QStringLiteral("SELECT COUNT(*) FROM %1.full_t a JOIN %2.full_t b ON a.id=b.id AND "
                                       "a.txt <=> b.txt AND a.blb <=> b.blb AND a.amount <=> b.amount AND "
                                       "a.d <=> b.d AND a.big <=> b.big AND BINARY a.txt <=> BINARY b.txt")
                            .arg(db, copy);
    EXPECT_EQ(text(*e, cmp), QStringLiteral("2"));
    EXPECT_EQ(text(*e, QStringLiteral("SELECT HEX(blb) FROM %1.full_t WHERE id=1").arg(copy)),
              QStringLiteral("00FF27225C0D0A1A"));
    EXPECT_EQ(text(*e, QStringLiteral("SELECT txt FROM %1.full_t WHERE id=1").arg(copy)), tricky);
    EXPECT_EQ(text(*e, QStringLiteral("SELECT COUNT(*) FROM %1.empty_t").arg(copy)), QStringLiteral("0"));
    // The dump selected its own database; afterwards the connection is back in the
    // engine's working database.
    EXPECT_EQ(text(*e, QStringLiteral("SELECT DATABASE()")), db);
    exec(*e, QStringLiteral("DROP DATABASE ") + copy);
}

TEST(SqlDump, LargeTablesSplitIntoStatementsOfAboutOneMegabyte)
{
    QString db;
    auto e = testdb::connectEngine(QStringLiteral("dumpbig"), &db);
    exec(*e, QStringLiteral("CREATE TABLE big_t (id INT PRIMARY KEY, txt TEXT)"));
    // The seq_1_to_2500 table comes from MariaDB's SEQUENCE engine and yields one row for each
    // number.
    exec(*e, QStringLiteral("INSERT INTO big_t SELECT seq, REPEAT('x', 1000) FROM seq_1_to_2500"));
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    // 2500 rows of a little over 1000 bytes make about 2.5 MB, so statements below 1 MiB need
    // three: two nearly full ones and a remainder.
    ASSERT_EQ(e->ExportTableData(db, QStringLiteral("big_t"), &buf, QString(), true), 3);
    const QStringList statements =
        QString::fromLatin1(buf.data()).split(QStringLiteral("INSERT INTO `big_t` VALUES \r\n"));
    // Splitting at the INSERT line leaves the text before the first INSERT as part 0, so three
    // statements give four parts and the loop begins at 1.
    ASSERT_EQ(statements.size(), 4);
    for (int i = 1; i < statements.size(); ++i) {
        EXPECT_LT(statements[i].size(), 1 << 20);
        // The lower bound shows that the first two are filled close to the limit rather than cut
        // early; the last one only has to hold something.
        EXPECT_GT(statements[i].size(), i < 3 ? 1000000 : 0);
        // Keeps the statement up to the next line that begins with #. If there is none, indexOf
        // gives -1 and left(-1) returns the whole text. A statement followed by another for the
        // same table ends in ")  ;" with two spaces, the last one in ");".
        const QString end = statements[i].trimmed().left(statements[i].trimmed().indexOf(QLatin1String("\r\n#")));
        EXPECT_TRUE(end.trimmed().endsWith(i < 3 ? QLatin1String(")  ;") : QLatin1String(");"))) << i;
    }
    // The list form keeps statements below 64 KB.
    QStringList items;
    // This call answers with the number of rows, 2500, where the stream call above answered with
    // the number of statements.
    ASSERT_EQ(e->ExportTableData(db, QStringLiteral("big_t"), items, QString(), false), 2500);
    // One leading item and two for each of more than 30 statements. About 2.5 MB cut below 64 KB
    // needs some 39 statements, so the bound leaves room. The even positions from 2 on are the
    // ones measured.
    EXPECT_GT(items.size(), 1 + 2 * 30);
    for (int i = 2; i < items.size(); i += 2)
        EXPECT_LT(items[i].toUtf8().size(), 65536);
}

TEST(SqlRestore, ReadsTheWholeFileWhereverSeparatorsFall)
{
    QString db;
    auto e = testdb::connectEngine(QStringLiteral("rest"), &db);
    const QString target = testdb::uniqueName(QStringLiteral("resttarget"));
    // Without a header nothing runs.
    EXPECT_TRUE(restoreRefusal(*e, "CREATE TABLE never (id INT);\r\n")
                    .startsWith(QLatin1String("Could not find custom separator: this file is not a database dump")));
    EXPECT_EQ(text(*e, QStringLiteral("SHOW TABLES LIKE 'never'")), QString());

    // A separator line that straddles the first 8 KB block boundary, then an empty
    // statement, then more statements: all of them run.
    QByteArray d;
    // Only the header is wanted, so the returned dump is dropped. The count of 6 is the header,
    // CREATE TABLE, the padded INSERT, the blank statement and two more INSERTs: the blank one
    // counts too.
    handDump(target, {}, &d, 6);
    d += "CREATE TABLE r (id INT PRIMARY KEY, txt TEXT)\r\n# {(QXC)}\r\n";
    const QByteArray insert1 = "INSERT INTO r VALUES (1, '";
    const QByteArray sepLine = "\r\n# {(QXC)}\r\n";
    // The 2 is for the closing quote and bracket. The bytes before the separator thus add up to
    // 8187; its CR LF takes 8187 and 8188, and the marker begins at 8189. The block boundary then
    // falls after "# {", with the rest of the marker in the next block.
    const int pad = 8192 - 5 - d.size() - insert1.size() - 2; // the separator starts 5 bytes before 8192
    d += insert1 + QByteArray(pad, 'p') + "')" + sepLine;
    // Guards the arithmetic above: if the header's length changed and the marker moved, the test
    // would no longer cover the boundary. Searching from size - 12 skips only the first byte of
    // the 13-byte separator just added.
    ASSERT_EQ(d.indexOf("# {(QXC)}", d.size() - 12), 8192 - 5 + 2);
    d += "   \r\n" + QByteArray("# {(QXC)}\r\n");
    d += "INSERT INTO r VALUES (2, 'after the empty one')" + sepLine + "INSERT INTO r VALUES (3, 'last')" + sepLine;
    d += "SET FOREIGN_KEY_CHECKS=1;\r\n";
    ASSERT_TRUE(restore(*e, d)) << e->LastRestoreFailure().ErrMsg.toStdString();
    const QString r = QStringLiteral("`%1`.r").arg(target);
    EXPECT_EQ(text(*e, QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY id) FROM ") + r), QStringLiteral("1,2,3"));
    // The exact length shows that no byte of the value was lost or doubled where the two blocks
    // meet.
    EXPECT_EQ(text(*e, QStringLiteral("SELECT LENGTH(txt) FROM %1 WHERE id=1").arg(r)), QString::number(pad));

    // A failing statement stops the restore, and what ran before it does not reach the
    // database: it is as it was.
    EXPECT_FALSE(restore(*e, handDump(target, {QStringLiteral("CREATE TABLE r (id INT PRIMARY KEY)"),
                                               QStringLiteral("INSERT INTO r VALUES (4)"),
                                               QStringLiteral("INSERT INTO r VALUES (4)"),
                                               QStringLiteral("INSERT INTO r VALUES (5)")})));
    EXPECT_EQ(e->LastRestoreFailure().Kind, TRestoreFailure::rfRefused);
    // The header is 1, CREATE TABLE 2, the first INSERT 3, and the second INSERT of the same id 4,
    // of 5 in all. 1062 is the server's duplicate key error.
    EXPECT_EQ(e->LastRestoreFailure().Statement, 4);
    EXPECT_EQ(e->LastRestoreFailure().Count, 5);
    EXPECT_EQ(e->LastRestoreFailure().What, QStringLiteral("rows"));
    EXPECT_EQ(e->LastRestoreFailure().Name, QStringLiteral("r"));
    EXPECT_EQ(e->LastRestoreFailure().ErrNo, 1062);
    // The rows are still those of the first restore, although the failed dump dropped and made the
    // database and table r again in its own text.
    EXPECT_EQ(text(*e, QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY id) FROM ") + r), QStringLiteral("1,2,3"));
    // A restore that stops early does not leave the session without foreign-key checks.
    EXPECT_FALSE(restore(*e, handDump(target, {QStringLiteral("SET FOREIGN_KEY_CHECKS=0"), QStringLiteral("bad sql")})));
    // The dump switched the checks off and failed before its end text could switch them on, so the
    // engine has to bring the setting back itself.
    EXPECT_EQ(text(*e, QStringLiteral("SELECT @@foreign_key_checks")), QStringLiteral("1"));
    EXPECT_EQ(restoreLeftovers(*e, *e), QStringLiteral("0"));
    // Once the dump has named its database, a statement on another one is refused, a comment
    // before it or code hidden in an executable comment too; the database is as it was.
    for (const char *other : {"/* a note */ USE mysql", "/*!40000 DROP DATABASE mysql */", "/*M!100100 USE mysql */"}) {
        EXPECT_FALSE(restore(*e, handDump(target, {QStringLiteral("CREATE TABLE r (id INT)"), QLatin1String(other)})))
            << other;
        EXPECT_EQ(e->LastRestoreFailure().Kind, TRestoreFailure::rfRefused) << other;
        // The header is statement 1 and CREATE TABLE 2, so the refused one is 3. The three rows
        // checked below come from the first restore; had this dump taken effect, r would be empty.
        EXPECT_EQ(e->LastRestoreFailure().Statement, 3) << other;
        EXPECT_EQ(text(*e, QStringLiteral("SELECT COUNT(*) FROM ") + r), QStringLiteral("3")) << other;
    }
    // A dump that names no database runs nothing.
    QByteArray nameless = handDump(target, {QStringLiteral("DROP TABLE r")});
    // DROP DATABASE and CREATE DATABASE stay in the header and still carry the name. Only USE
    // counts as naming the database, so the restore ends with rfNoTarget.
    nameless.replace("USE `" + target.toUtf8() + "`;", "");
    EXPECT_FALSE(restore(*e, nameless));
    EXPECT_EQ(e->LastRestoreFailure().Kind, TRestoreFailure::rfNoTarget);
    EXPECT_EQ(text(*e, QStringLiteral("SELECT COUNT(*) FROM ") + r), QStringLiteral("3"));
    exec(*e, QStringLiteral("DROP DATABASE `%1`").arg(target));
}

TEST(SqlRestore, PlainUserRestoresDespiteThePacketSetting)
{
    QString db;
    auto admin = testdb::connectEngine(QStringLiteral("packet"), &db);
    exec(*admin, QStringLiteral("CREATE TABLE p (id INT PRIMARY KEY, n VARCHAR(10))"));
    exec(*admin, QStringLiteral("INSERT INTO p VALUES (1, 'one')"));
    const QString target = testdb::uniqueName(QStringLiteral("packetcopy"));
    const QByteArray dump = dumpOf(*admin, db, target);
    // Makes sure that the dump really carries the line this account has no right to run; without
    // it the test would prove nothing.
    ASSERT_TRUE(dump.contains("SET GLOBAL max_allowed_packet="));

    // The process id keeps test runs that share a server apart. Ids come round again, so an
    // account left by an earlier run is dropped first.
    const QString user = QStringLiteral("plain_%1").arg(qint64(QCoreApplication::applicationPid()));
    // QString::arg replaces % only where a digit follows, so '%' stays as it is and means any
    // host.
    exec(*admin, QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(user));
    exec(*admin, QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'pw-%1'").arg(user));
    // The server accepts rights on a database that does not exist yet, which lets the account
    // create it during the restore.
    exec(*admin, QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%2'@'%'").arg(target, user));
    // A restore works in a database of its own first: the account may make and drop those.
    exec(*admin, QStringLiteral("GRANT ALL PRIVILEGES ON `dukanor\\_restore\\_%`.* TO '%1'@'%'").arg(user));

    auto plain = testdb::serverEngine();
    plain->SetUserName(user);
    plain->SetPassward(QStringLiteral("pw-") + user);
    plain->Connect();
    ASSERT_TRUE(plain->Connected());
    int errors = 0;
    // Counting errors catches a refused statement that the restore would report and then pass over
    // while still returning true.
    plain->OnError = [&](QObject *, int, const QString &, bool &) { ++errors; };
    EXPECT_TRUE(restore(*plain, dump));
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(text(*admin, QStringLiteral("SELECT n FROM %1.p").arg(target)), QStringLiteral("one"));

    // A database copy carries the same header line and must not fail on it either.
    const QString copy = testdb::uniqueName(QStringLiteral("packetdup"));
    // Reading is enough on the source. The copy does not exist yet; DublicateDb makes it under the
    // rights granted on its name.
    exec(*admin, QStringLiteral("GRANT SELECT ON `%1`.* TO '%2'@'%'").arg(db, user));
    exec(*admin, QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%2'@'%'").arg(copy, user));
    EXPECT_TRUE(plain->DublicateDb(db, copy));
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(text(*admin, QStringLiteral("SELECT n FROM %1.p").arg(copy)), QStringLiteral("one"));
    plain->DisConnect();
    exec(*admin, QStringLiteral("DROP USER '%1'@'%'").arg(user));
    exec(*admin, QStringLiteral("DROP DATABASE ") + target);
    exec(*admin, QStringLiteral("DROP DATABASE ") + copy);
}

TEST(SqlExport, CancelledDumpDoesNotLookComplete)
{
    QString db;
    auto e = testdb::connectEngine(QStringLiteral("cancel"), &db);
    exec(*e, QStringLiteral("CREATE TABLE a (id INT)"));
    exec(*e, QStringLiteral("CREATE TABLE b (id INT)"));
    int asked = 0;
    // Sets Cancel on the second call and clears it on the others, so the export has begun its work
    // when it is stopped.
    e->OnExecuteQuery = [&](QObject *, bool &Cancel) { Cancel = ++asked == 2; };
    qint64 count = -1;
    const QByteArray dump = dumpOf(*e, db, QString(), &count);
    // A cancelled export is known by three signs: it returns 0, the header's count stays zero, and
    // the end text is missing. The last makes a restore refuse the file.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(dump.contains("# QueryCount  :00000000000"));
    EXPECT_FALSE(dump.contains("SET FOREIGN_KEY_CHECKS=1;"));
    // The handler would otherwise be asked again during the restore below.
    e->OnExecuteQuery = nullptr;
    EXPECT_THROW(restore(*e, dump), std::exception);
}

// Covers the copies made on the server without a dump file: one table, a table under a new name,
// all tables with rows chosen by a function, and a new database with a list of tables. Empty
// tables have to count as successes, not as failures for want of rows.
TEST(DbCopy, TablesOfAnySizeAndEmptyTablesCopy)
{
    QString db;
    auto e = testdb::connectEngine(QStringLiteral("copy"), &db);
    QStringList cols{QStringLiteral("id INT PRIMARY KEY")};
    // Sixty columns with 200-character comments bring the definition to over 12,000 characters, so
    // a fixed buffer or a shortened definition would fail the length check below.
    for (int i = 0; i < 60; ++i)
        cols << QStringLiteral("col_%1 VARCHAR(20) COMMENT '%2'").arg(i).arg(QString(200, QLatin1Char('c')));
    exec(*e, QStringLiteral("CREATE TABLE wide (%1)").arg(cols.join(',')));
    exec(*e, QStringLiteral("INSERT INTO wide (id, col_59) VALUES (1, 'end'), (2, 'x')"));
    exec(*e, QStringLiteral("CREATE TABLE nothing (id INT PRIMARY KEY)"));
    int errors = 0;
    e->OnError = [&](QObject *, int, const QString &, bool &) { ++errors; };
    EXPECT_EQ(e->ExportTableDef(db, QStringLiteral("missing"), true), QString()); // not reported
    EXPECT_EQ(errors, 0);

    const QString archive = testdb::uniqueName(QStringLiteral("archive"));
    exec(*e, QStringLiteral("CREATE DATABASE ") + archive);
    // CopyTableStr only builds the script that CopyTable runs, so the text can be checked before
    // anything is changed. The condition limits the rows to id 1, whose col_59 is 'end'.
    const QString script = e->CopyTableStr(archive, QStringLiteral("wide"), QStringLiteral("id=1"), true, true);
    EXPECT_GT(script.size(), 10000);
    EXPECT_TRUE(
        script.startsWith(QStringLiteral("DROP TABLE IF EXISTS `%1`.`wide`; CREATE TABLE `%1`.`wide`").arg(archive)));
    EXPECT_TRUE(
        script.contains(QStringLiteral("INSERT INTO `%1`.`wide` SELECT * FROM `%2`.`wide`  WHERE id=1;").arg(archive, db)));
    ASSERT_TRUE(e->CopyTable(archive, QStringLiteral("wide"), QStringLiteral("id=1"), true, true));
    EXPECT_EQ(text(*e, QStringLiteral("SELECT col_59 FROM %1.wide").arg(archive)), QStringLiteral("end"));

    EXPECT_TRUE(e->CopyTable(archive, QStringLiteral("nothing"), QString(), true, true));
    EXPECT_TRUE(e->DublicateTable(db, QStringLiteral("nothing"), archive, QStringLiteral("nothing2"), QString()));
    EXPECT_EQ(text(*e, QStringLiteral("SELECT COUNT(*) FROM %1.nothing2").arg(archive)), QStringLiteral("0"));

    const QString whole = testdb::uniqueName(QStringLiteral("whole"));
    exec(*e, QStringLiteral("CREATE DATABASE ") + whole);
    // The function says for each table whether its rows are copied, not whether the table is made:
    // "wide" is refused here, yet it can be counted below and holds 0 rows.
    ASSERT_TRUE(e->CopyDatabase(whole, [](const QString &t) { return t != QLatin1String("wide"); }));
    EXPECT_EQ(text(*e, QStringLiteral("SELECT COUNT(*) FROM %1.wide").arg(whole)), QStringLiteral("0"));
    EXPECT_EQ(text(*e, QStringLiteral("SELECT COUNT(*) FROM %1.nothing").arg(whole)), QStringLiteral("0"));

    const QString dup = testdb::uniqueName(QStringLiteral("dup"));
    // An entry may carry a row condition after a #: "wide#id=2" copies the one row with id 2,
    // while "nothing" has no condition.
    const QStringList tables{QStringLiteral("wide#id=2"), QStringLiteral("nothing")};
    ASSERT_TRUE(e->DublicateDb(db, dup, &tables));
    EXPECT_EQ(text(*e, QStringLiteral("SELECT GROUP_CONCAT(id) FROM %1.wide").arg(dup)), QStringLiteral("2"));
    EXPECT_EQ(text(*e, QStringLiteral("SELECT DATABASE()")), db);
    for (const QString &d : {archive, whole, dup})
        exec(*e, QStringLiteral("DROP DATABASE ") + d);
}

TEST(DumpFormat, StatementReaderHoldsSeparatorsAtLineStartsOnly)
{
    // The first marker stands in the middle of a line and belongs to the statement; only the
    // second, at a line start, ends it. The statement keeps its own CR LF, and the last piece is
    // returned although no separator follows it.
    QByteArray d = "a# {(QXC)}\r\nstill a\r\n# {(QXC)}\r\nb";
    QBuffer buf(&d);
    buf.open(QIODevice::ReadOnly);
    dumpformat::TStatementReader reader(buf, QStringLiteral("{(QXC)}"));
    QByteArray s;
    ASSERT_TRUE(reader.ExtractQuery(s));
    EXPECT_EQ(s, QByteArray("a# {(QXC)}\r\nstill a\r\n"));
    ASSERT_TRUE(reader.ExtractQuery(s));
    EXPECT_EQ(s, QByteArray("b"));
    EXPECT_FALSE(reader.ExtractQuery(s));
}

// Pieces must begin with the INSERT head, stay within the limit and together give the rows
// unchanged. The splitter therefore has to tell a row's closing bracket from the same characters
// inside quotes or nested brackets.
TEST(DumpFormat, LargeInsertsAreCutIntoStatementsThatFitWithWholeRows)
{
    using dumpformat::SplitInsertToFit;
    // Each row hides an ending that is not one: "),(" and ";" in quotes, an escaped quote, an
    // escaped backslash right before the closing quote, a doubled quote, and nested brackets with
    // a double-quoted string.
    const QByteArray rows[] = {"(1,'a),(b;c')", "(2,'it\\'s),(',0x00FF)", "(3,NULL,'\\\\')", "(4,'x''y)')",
                               "(5,(1+2),\"q),\")"};
    QByteArray sql = "INSERT INTO `t t` VALUES \r\n";
    // The address, not the content, tells the last row, which ends in a semicolon in place of a
    // comma.
    for (const QByteArray &r : rows)
        sql += r + (&r == &rows[4] ? ";" : ",\r\n");
    // The head takes 25 bytes and the longest row 21, so 46 is the smallest limit that works, with
    // one row in each piece. At 50, rows 3 and 4 fit together exactly: 25 + 13 + 1 + 11. At 60,
    // rows 1 and 2 do: 25 + 13 + 1 + 21.
    for (qsizetype limit : {qsizetype(1 << 20), qsizetype(60), qsizetype(50), qsizetype(46)}) {
        QList<QByteArray> pieces;
        QByteArray table;
        ASSERT_TRUE(SplitInsertToFit(sql, limit, pieces, &table)) << limit;
        EXPECT_EQ(table, QByteArray("`t t`"));
        QByteArray joined;
        for (const QByteArray &p : pieces) {
            EXPECT_LE(p.size(), limit);
            ASSERT_TRUE(p.startsWith("INSERT INTO `t t` VALUES ")) << p.toStdString();
            // 25 is the length of the head, so what is left is the bare rows. Pieces carry neither
            // the closing semicolon nor the line breaks between rows, or the joined text would
            // differ.
            joined += (joined.isEmpty() ? "" : ",") + p.mid(25);
        }
        // Every row once, whole and in its order.
        EXPECT_EQ(joined, rows[0] + ',' + rows[1] + ',' + rows[2] + ',' + rows[3] + ',' + rows[4]) << limit;
        // The statement is 113 bytes long, so the three small limits have to cut it, while the
        // limit of 1 MiB leaves one piece.
        EXPECT_EQ(pieces.size() > 1, limit < sql.size()) << limit;
    }
    QList<QByteArray> pieces;
    QByteArray table;
    // A row that alone is larger than the limit cannot be sent; its table is named.
    EXPECT_FALSE(SplitInsertToFit(sql, 40, pieces, &table));
    // Row 2 needs 46 bytes with its head and the limit is 40. The name is filled in even though
    // the split fails, so that the error can say which table it was.
    EXPECT_EQ(table, QByteArray("`t t`"));
    // Only INSERTs of rows are cut.
    for (const char *other : {"CREATE TABLE t (a INT)", "INSERT INTO t SELECT * FROM u",
                              "INSERT INTO t VALUES (1,'open", "INSERT INTO t VALUES (1), junk"})
        EXPECT_FALSE(SplitInsertToFit(other, 10, pieces)) << other;
}

TEST(SqlRestore, TheDumpsPacketLineIsNeverSentToTheServer)
{
    QString db;
    auto e = testdb::connectEngine(QStringLiteral("packetline"), &db);
    // The server-wide value is read before and after, so that the test shows it unchanged, not
    // merely the restore succeeding.
    const QString before = text(*e, QStringLiteral("SELECT @@GLOBAL.max_allowed_packet"));
    const QString target = testdb::uniqueName(QStringLiteral("packetlinecopy"));
    // A header as the program writes it, asking for another server-wide limit.
    QByteArray dump = handDump(target, {QStringLiteral("CREATE TABLE p (id INT PRIMARY KEY)"),
                                        QStringLiteral("INSERT INTO `p` VALUES (1),(2);")});
    // The lines go into the header, ahead of its first separator, so they add no statement and the
    // count stays right. The server keeps this setting in multiples of 1024, so adding 1024 asks
    // for a value it would store as a different one.
    dump.insert(dump.indexOf("DROP DATABASE"),
                QStringLiteral("SET FOREIGN_KEY_CHECKS=0;\r\nSET GLOBAL max_allowed_packet=%1;\r\n\r\n")
                    .arg(QString::number(before.toLongLong() + 1024))
                    .toUtf8());
    EXPECT_TRUE(restore(*e, dump));
    EXPECT_EQ(text(*e, QStringLiteral("SELECT COUNT(*) FROM %1.p").arg(target)), QStringLiteral("2"));
    EXPECT_EQ(text(*e, QStringLiteral("SELECT @@GLOBAL.max_allowed_packet")), before);
    exec(*e, QStringLiteral("DROP DATABASE ") + target);
}

namespace {

QString checksum(TAbstractDbEngine &e, const QString &db, const QString &table)
{
    // CHECKSUM TABLE returns the table's name first and the checksum second, hence column 1.
    return VariantToText(e.GetValue(QStringLiteral("CHECKSUM TABLE `%1`.`%2`").arg(db, table), 1));
}

// Bytes count up from 0 and start over after 255: 256 gives each byte value once, 255 leaves out
// 0xFF, and 1024 gives four rounds.
QString allBytesHex(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(i % 256);
    return QString::fromLatin1(b.toHex());
}

} // namespace

TEST(SqlDump, EveryColumnTypeSurvivesOurRestoreAndTheMariadbClient)
{
    QString db;
    auto e = testdb::connectEngine(QStringLiteral("types"), &db);
    // A reserved word as table and column name, every kind of column.
    exec(*e, QStringLiteral(
                 "CREATE TABLE `order` (id INT PRIMARY KEY, `select` VARCHAR(40), ti TINYINT, si SMALLINT UNSIGNED, "
                 "bi BIGINT, bu BIGINT UNSIGNED, de DECIMAL(20,6), fl FLOAT, dd DOUBLE, b1 BIT(1), b13 BIT(13), "
                 "b64 BIT(64), bn BINARY(4), vb VARBINARY(300), tb TINYBLOB, bl BLOB, mb MEDIUMBLOB, lb LONGBLOB, "
                 "ch CHAR(10), tx TEXT, lt LONGTEXT, d DATE, t TIME(3), dt DATETIME(6), ts TIMESTAMP NULL, y YEAR, "
                 "en ENUM('a','ب'), st SET('x','y'), js JSON, pt POINT NULL, l1 VARCHAR(20) CHARACTER SET latin1) "
                 "DEFAULT CHARSET=utf8mb4"));
    // Row 1 holds values at or near their types' limits. TINYBLOB takes at most 255 bytes, which
    // is why it gets %2, and 70,000 two-byte letters are more than a TEXT could hold. 0.1 has no
    // exact binary form, so a DOUBLE written with too few digits would change the checksum.
    exec(*e, QStringLiteral("INSERT INTO `order` VALUES (1, 'نص عربي 😀', -128, 65535, -9223372036854775808, "
                            "18446744073709551615, -12345678901234.123456, 1.5, 0.1, b'1', b'1010101010101', "
                            "0xFFFFFFFFFFFFFFFF, 0x00FF8081, 0x%1, 0x%2, 0x%1, 0x%3, 0x%1, 'مرحبا', "
                            "'it\\'s \\\\ \"q\"\\r\\n\\Z 😀 عربي', REPEAT('ع', 70000), '2024-02-29', '-838:59:59.999', "
                            "'2024-02-29 23:59:59.999999', '2038-01-19 03:14:07', 2155, 'ب', 'x,y', '{\"a\":\"ب\"}', "
                            "ST_GeomFromText('POINT(1 2)'), 'café')")
                 .arg(allBytesHex(256), allBytesHex(255), allBytesHex(1024)));
    exec(*e, QStringLiteral("INSERT INTO `order` (id) VALUES (2)")); // NULLs
    // Zeros and empty strings must come back as themselves and not turn into the NULLs of row 2.
    exec(*e, QStringLiteral("INSERT INTO `order` VALUES (3, '', 0, 0, 0, 0, 0, 0, 0, b'0', b'0', b'0', '', '', '', '', "
                            "'', '', '', '', '', '2000-01-01', '00:00:00', '2000-01-01 00:00:00', NULL, 2000, 'a', '', "
                            "'[]', NULL, '')"));
    exec(*e, QStringLiteral("CREATE TABLE `group` (`key` INT PRIMARY KEY)"));
    exec(*e, QStringLiteral("INSERT INTO `group` VALUES (7)"));
    const QString sum = checksum(*e, db, QStringLiteral("order"));
    const QString groupSum = checksum(*e, db, QStringLiteral("group"));
    // An empty checksum on both sides would make the comparisons below pass without proving
    // anything.
    ASSERT_FALSE(sum.isEmpty());

    const QString ours = testdb::uniqueName(QStringLiteral("typesours"));
    const QByteArray dump = dumpOf(*e, db, ours);
    EXPECT_TRUE(dump.contains("INSERT INTO `order` VALUES \r\n"));
    // Binary columns are written as 0x and upper-case digits. VARBINARY lies between other
    // columns, which gives the comma on either side.
    EXPECT_TRUE(dump.contains(",0x" + allBytesHex(256).toUpper().toLatin1() + ","));
    ASSERT_TRUE(restore(*e, dump));
    EXPECT_EQ(checksum(*e, ours, QStringLiteral("order")), sum);
    EXPECT_EQ(checksum(*e, ours, QStringLiteral("group")), groupSum);
    EXPECT_EQ(text(*e, QStringLiteral("SELECT HEX(b64) FROM `%1`.`order` WHERE id=1").arg(ours)),
              QStringLiteral("FFFFFFFFFFFFFFFF"));

    // The same file, written for another database, read by the server's own client.
    const QString theirs = testdb::uniqueName(QStringLiteral("typesclient"));
    ASSERT_NO_FATAL_FAILURE(readByTheMariadbClient(*e, db, theirs));
    EXPECT_EQ(checksum(*e, theirs, QStringLiteral("order")), sum);
    EXPECT_EQ(checksum(*e, theirs, QStringLiteral("group")), groupSum);
    for (const QString &d : {ours, theirs})
        exec(*e, QStringLiteral("DROP DATABASE ") + d);
}

// The target exists beforehand with a table the dump does not have. If a damaged file got as far
// as the header's DROP DATABASE, that table would be gone.
TEST(SqlRestore, RefusesFilesCutShortOrNotOursBeforeDroppingAnything)
{
    QString db;
    auto e = testdb::connectEngine(QStringLiteral("cut"), &db);
    exec(*e, QStringLiteral("CREATE TABLE a (id INT PRIMARY KEY)"));
    exec(*e, QStringLiteral("INSERT INTO a VALUES (1), (2)"));
    exec(*e, QStringLiteral("CREATE TABLE b (id INT PRIMARY KEY)"));
    exec(*e, QStringLiteral("INSERT INTO b VALUES (3)"));
    // The database the backup was meant to restore, holding what it holds now.
    const QString target = testdb::uniqueName(QStringLiteral("cuttarget"));
    exec(*e, QStringLiteral("CREATE DATABASE ") + target);
    exec(*e, QStringLiteral("CREATE TABLE %1.keep (id INT)").arg(target));
    exec(*e, QStringLiteral("INSERT INTO %1.keep VALUES (42)").arg(target));
    const QByteArray dump = dumpOf(*e, db, target);
    const QByteArray sepLine = "\r\n# {(QXC)}\r\n";
    // The end of the second separator line: the file cut there holds the header and one more
    // complete statement, so only the missing end text gives it away.
    const qsizetype second = dump.indexOf(sepLine, dump.indexOf(sepLine) + 1) + sepLine.size();
    const qsizetype last = dump.lastIndexOf(sepLine) + sepLine.size();
    // The separator is looked for with CR LF line ends, so a file converted to LF alone is refused
    // as not being a dump, even though its text is otherwise whole.
    QByteArray lf = dump;
    lf.replace("\r\n", "\n");

    const QString cutShort = QStringLiteral("The dump file is incomplete");
    const QString notOurs = QStringLiteral("Could not find custom separator: this file is not a database dump");
    const struct
    {
        const char *what;
        QByteArray file;
        QString refusal;
    } cases[] = {
        {"cut after the second statement", dump.left(second), cutShort},
        {"every statement but no end text", dump.left(last), cutShort},
        {"cut inside a statement", dump.left(last - sepLine.size() - 3), cutShort},
        {"a dump of another program",
         "-- MariaDB dump 10.19\n\nDROP DATABASE IF EXISTS " + target.toUtf8() + ";\nCREATE TABLE x (id INT);\n",
         notOurs},
        {"line ends changed, so no separator line is found", lf, notOurs},
        {"an empty file", QByteArray(), notOurs},
    };
    for (const auto &c : cases) {
        // The message after << is built only when the check fails, so the file is normally tried
        // once.
        EXPECT_TRUE(restoreRefusal(*e, c.file).startsWith(c.refusal)) << c.what << ": "
                                                                      << restoreRefusal(*e, c.file).toStdString();
        EXPECT_EQ(text(*e, QStringLiteral("SELECT GROUP_CONCAT(table_name) FROM information_schema.tables WHERE "
                                          "table_schema='%1'")
                               .arg(target)),
                  QStringLiteral("keep"))
            << c.what;
    }
    // The whole file restores.
    ASSERT_TRUE(restore(*e, dump));
    EXPECT_EQ(text(*e, QStringLiteral("SELECT COUNT(*) FROM %1.a").arg(target)), QStringLiteral("2"));
    // A completed restore replaces the database as a whole, so the table that the dump does not
    // know is gone.
    EXPECT_EQ(text(*e, QStringLiteral("SHOW TABLES FROM %1 LIKE 'keep'").arg(target)), QString());
    exec(*e, QStringLiteral("DROP DATABASE ") + target);
}

// With five tables of one row each the dump has eleven statements, so a connection killed after
// the third finished query leaves much still to run. If the engine reconnected unnoticed, the
// remaining statements would land in its working database.
TEST(SqlRestore, LostConnectionStopsTheRestoreInsteadOfGoingOnElsewhere)
{
    QString src;
    auto admin = testdb::connectEngine(QStringLiteral("lostsrc"), &src);
    for (int i = 1; i <= 5; ++i) {
        exec(*admin, QStringLiteral("CREATE TABLE t%1 (id INT PRIMARY KEY)").arg(i));
        exec(*admin, QStringLiteral("INSERT INTO t%1 VALUES (%1)").arg(i));
    }
    const QString target = testdb::uniqueName(QStringLiteral("losttarget"));
    const QByteArray dump = dumpOf(*admin, src, target);

    // Killed under the restore; and killed, then brought back by another call on the
    // same engine (which reconnects into the engine's working database).
    for (const bool askedAgain : {false, true}) {
        QString work;
        auto e = testdb::connectEngine(QStringLiteral("lostwork"), &work);
        // Read before OnQueryDone is set, so this query is not among those counted.
        const QString id = text(*e, QStringLiteral("SELECT CONNECTION_ID()"));
        int done = 0, errors = 0;
        e->OnError = [&](QObject *, int, const QString &, bool &) { ++errors; };
        e->OnQueryDone = [&](QObject *) {
            // The test for exactly 3 fires once. The SELECT below runs on the same engine and may
            // enter this handler again, with done already past 3, so it neither kills again nor
            // recurses.
            if (++done != 3)
                return;
            exec(*admin, QStringLiteral("KILL CONNECTION ") + id);
            if (askedAgain)
                text(*e, QStringLiteral("SELECT 1"));
        };
        EXPECT_FALSE(restore(*e, dump)) << askedAgain;
        // Both runs must end as rfLost. In the second one the connection works again by the time
        // the restore goes on, so a restore that only looked for failing statements would miss the
        // loss.
        EXPECT_EQ(e->LastRestoreFailure().Kind, TRestoreFailure::rfLost) << askedAgain;
        EXPECT_GT(errors, 0) << askedAgain;
        // Neither the database the dump names nor one of the restore's own is left.
        EXPECT_FALSE(e->LastRestoreDatabase().isEmpty()) << askedAgain;
        EXPECT_EQ(restoreLeftovers(*e, *admin), QStringLiteral("0")) << askedAgain;
        EXPECT_EQ(text(*admin, QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='%1'")
                                   .arg(target)),
                  QStringLiteral("0"))
            << askedAgain;
        // The working database starts empty, so a single table in it would be a statement that ran
        // after a reconnect.
        EXPECT_EQ(text(*admin, QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema='%1'")
                                   .arg(work)),
                  QStringLiteral("0"))
            << askedAgain;
        // The engine is usable afterwards, back in its own database.
        EXPECT_EQ(text(*e, QStringLiteral("SELECT DATABASE()")), work);
    }
    exec(*admin, QStringLiteral("DROP DATABASE IF EXISTS ") + target);
}

TEST(SqlExport, UnreadableTableFailsTheExport)
{
    QString db;
    auto e = testdb::connectEngine(QStringLiteral("unread"), &db);
    exec(*e, QStringLiteral("CREATE TABLE base (id INT)"));
    exec(*e, QStringLiteral("INSERT INTO base VALUES (1)"));
    // The view outlives its table: it is still listed, but reading it fails, which is how the
    // export meets something it cannot read.
    exec(*e, QStringLiteral("CREATE VIEW broken AS SELECT id FROM base"));
    exec(*e, QStringLiteral("DROP TABLE base"));
    exec(*e, QStringLiteral("CREATE TABLE rows_t (id INT)"));
    exec(*e, QStringLiteral("INSERT INTO rows_t VALUES (1)"));
    int errors = 0;
    e->OnError = [&](QObject *, int, const QString &, bool &) { ++errors; };

    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    // -1 tells an unreadable table from one that merely has nothing to export.
    EXPECT_EQ(e->ExportTableData(db, QStringLiteral("broken"), &buf, QString(), true), -1);
    EXPECT_GT(errors, 0);
    qint64 count = -1;
    const QByteArray dump = dumpOf(*e, db, QString(), &count);
    // One unreadable object fails the whole export, which leaves the same signs as a cancelled
    // one, so the file cannot pass for a complete backup.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(dump.contains("# QueryCount  :00000000000"));
    EXPECT_FALSE(dump.contains("SET FOREIGN_KEY_CHECKS=1;"));
    EXPECT_TRUE(restoreRefusal(*e, dump).startsWith(QLatin1String("The dump file is incomplete")));
    QStringList items;
    EXPECT_EQ(e->ExportDb(db, items, QString(), false), 0);
}

namespace {

// Each table's rows and checksum, and each view's, routine's, trigger's and event's
// definition with its settings.
QStringList stateOf(TAbstractDbEngine &e, const QString &db)
{
    QStringList out;
    QStringList tables;
    // EXPECT is used because ASSERT needs a function returning void; on an error the list just
    // comes out shorter.
    EXPECT_GE(e.ExportTablesList(db, tables), 0);
    for (const QString &t : std::as_const(tables))
        out << t + QLatin1Char(' ') + text(e, QStringLiteral("SELECT COUNT(*) FROM `%1`.`%2`").arg(db, t))
                   + QLatin1Char(' ') + VariantToText(e.GetValue(QStringLiteral("CHECKSUM TABLE `%1`.`%2` EXTENDED").arg(db, t), 1));
    std::vector<TDbStoredObject> objects;
    EXPECT_TRUE(e.ListStoredObjects(db, objects));
    // Adds entries such as "VIEW a_top|mode|definition". Tests compare these lists between
    // databases of different names, which works only if the definition does not carry the name of
    // its own database.
    for (const TDbStoredObject &o : objects)
        out << o.KindWord() + QLatin1Char(' ') + o.Name + QLatin1Char('|') + o.SqlMode + QLatin1Char('|') + o.Create;
    return out;
}

// A database of tables, an id of 0, a view on a view (each named before what it reads), a
// view calling a function, a procedure with several statements made under a mode of its
// own, and a trigger that would add rows if it fired while the rows come back.
void makeObjects(TAbstractDbEngine &e)
{
    exec(e, QStringLiteral("CREATE TABLE b_items (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(20), qty INT)"));
    exec(e, QStringLiteral("CREATE TABLE b_log (id INT AUTO_INCREMENT PRIMARY KEY, note VARCHAR(40))"));
    // Without this mode an inserted 0 in an AUTO_INCREMENT column means "next number", and the row
    // with id 0 could not be made.
    exec(e, QStringLiteral("SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO'"));
    exec(e, QStringLiteral("INSERT INTO b_items VALUES (0, 'zero', 1), (5, 'five', 2)"));
    exec(e, QStringLiteral("SET SESSION sql_mode=''"));
    exec(e, QStringLiteral("INSERT INTO b_log (note) VALUES ('made')"));
    exec(e, QStringLiteral("CREATE FUNCTION z_double(x INT) RETURNS INT DETERMINISTIC RETURN x * 2"));
    exec(e, QStringLiteral("CREATE VIEW m_base AS SELECT id, z_double(qty) AS twice FROM b_items"));
    // The doubled quantities are 2 and 4, so only the row with id 5 passes twice > 2. By name
    // a_top sorts before m_base, which it reads, so making the views in name order would fail.
    exec(e, QStringLiteral("CREATE VIEW a_top AS SELECT id, twice FROM m_base WHERE twice > 2"));
    // The server stores the mode in force with each routine and trigger. The function was made
    // under an empty mode, these two are made under a strict one, so a dump that ignored the mode
    // would differ in stateOf.
    exec(e, QStringLiteral("SET SESSION sql_mode='STRICT_TRANS_TABLES'"));
    {
        TScriptScope script(&e);
        exec(e, QStringLiteral("CREATE PROCEDURE p_add(IN n VARCHAR(20))\nBEGIN\n  INSERT INTO b_items (name, qty) VALUES "
                               "(n, 1);\n  INSERT INTO b_log (note) VALUES (CONCAT('added; ', n));\nEND"));
        exec(e, QStringLiteral("CREATE TRIGGER t_items BEFORE INSERT ON b_items FOR EACH ROW BEGIN INSERT INTO b_log "
                               "(note) VALUES ('insert'); SET NEW.qty = NEW.qty; END"));
    }
    exec(e, QStringLiteral("SET SESSION sql_mode=''"));
}

} // namespace

// A view whose column carries the name of a view that reads it is still made first: an
// alias reads nothing.
TEST(SqlDump, AnAliasNamedLikeAViewOrdersNothing)
{
    QString db;
    auto e = testdb::connectEngine(QStringLiteral("alias"), &db);
    exec(*e, QStringLiteral("CREATE TABLE b_items (id INT PRIMARY KEY)"));
    exec(*e, QStringLiteral("CREATE VIEW z_base AS SELECT id AS a_reader FROM b_items"));
    // Searching z_base's text for the word a_reader finds its column alias. Taken as a reference,
    // that would make the two views depend on each other and leave no valid order.
    exec(*e, QStringLiteral("CREATE VIEW a_reader AS SELECT a_reader FROM z_base"));
    const QString target = testdb::uniqueName(QStringLiteral("aliasto"));
    EXPECT_TRUE(restore(*e, dumpOf(*e, db, target)));
    EXPECT_EQ(text(*e, QStringLiteral("SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA='%1'").arg(target)),
              QStringLiteral("2"));
    exec(*e, QStringLiteral("DROP DATABASE IF EXISTS ") + target);
}

TEST(SqlDump, ViewsRoutinesAndTriggersComeBackInAnOrderThatRestores)
{
    QString db;
    auto e = testdb::connectEngine(QStringLiteral("objs"), &db);
    makeObjects(*e);
    const QStringList was = stateOf(*e, db);
    ASSERT_EQ(was.filter(QStringLiteral("VIEW ")).size(), 2);

    const QString copy = testdb::uniqueName(QStringLiteral("objscopy"));
    qint64 count = 0;
    const QByteArray dump = dumpOf(*e, db, copy, &count);
    // Header, two tables with a row statement each, the function and the procedure with a
    // settings statement each, two views, the trigger with its settings.
    EXPECT_EQ(count, 13);
    // A stored DEFINER would tie the objects to an account that the restoring server may not have.
    EXPECT_FALSE(dump.contains("DEFINER="));
    // The row with id 0 needs this mode during the restore as well, or it would come back under
    // another number.
    EXPECT_TRUE(dump.contains("SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO';"));
    EXPECT_TRUE(dump.contains("CREATE DATABASE `" + copy.toUtf8() + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;"));
    EXPECT_LT(dump.indexOf("VIEW `m_base`"), dump.indexOf("VIEW `a_top`"));
    EXPECT_LT(dump.indexOf("FUNCTION `z_double`"), dump.indexOf("VIEW `m_base`"));
    // The trigger comes last, after the rows. Made earlier, it would add an 'insert' note to b_log
    // for each restored row of b_items.
    EXPECT_LT(dump.indexOf("VIEW `a_top`"), dump.indexOf("TRIGGER"));
    ASSERT_TRUE(restore(*e, dump)) << e->LastRestoreFailure().ErrMsg.toStdString();
    EXPECT_EQ(stateOf(*e, copy), was);
    EXPECT_EQ(text(*e, QStringLiteral("SELECT DEFAULT_COLLATION_NAME FROM information_schema.SCHEMATA WHERE "
                                      "SCHEMA_NAME='%1'")
                           .arg(copy)),
              QStringLiteral("utf8mb4_unicode_ci"));
    // The restored routines and trigger work, under the restoring account.
    exec(*e, QStringLiteral("CALL `%1`.p_add('x')").arg(copy));
    // p_add inserts into b_items first, which fires the trigger, and then writes its own note;
    // hence 'insert' comes before 'added; x'. The single 'made' in front shows that the trigger
    // stayed silent while the rows were restored.
    EXPECT_EQ(text(*e, QStringLiteral("SELECT GROUP_CONCAT(note ORDER BY id) FROM `%1`.b_log").arg(copy)),
              QStringLiteral("made,insert,added; x"));
    // The new row has quantity 1, doubled to 2, so it does not pass the view's condition and the
    // count stays at 1.
    EXPECT_EQ(text(*e, QStringLiteral("SELECT COUNT(*) FROM `%1`.a_top").arg(copy)), QStringLiteral("1"));

    // The list form gives the same dump.
    QStringList items;
    ASSERT_GT(e->ExportDb(db, items, copy, false), 0);
    const QByteArray joined = items.join(QString()).toUtf8();
    EXPECT_EQ(joined.mid(joined.indexOf("# QueryCount")), dump.mid(dump.indexOf("# QueryCount")));

    // The server's own client reads the file too (the stored programs between DELIMITER
    // lines).
    const QString theirs = testdb::uniqueName(QStringLiteral("objsclient"));
    ASSERT_NO_FATAL_FAILURE(readByTheMariadbClient(*e, db, theirs));
    EXPECT_EQ(stateOf(*e, theirs), was);
    for (const QString &d : {copy, theirs})
        exec(*e, QStringLiteral("DROP DATABASE ") + d);
}

namespace {

// An engine whose first making of one object in the restored database's place fails, as a
// server that refused it would (the old one is made again when the swap is undone).
class TRefusingEngine : public TEngineMySql
{
public:
    // The name of the object whose creation fails; while it is empty, creation goes through
    // unhindered.
    QString Refuse;
    // Limits the refusal to one, because the undo makes the old object of the same name again and
    // must succeed. A test sets it back to false before the next round.
    bool Refused = false;
    // Refuses to drop the object of this name (the triggers go before the tables move).
    QString RefuseDrop;
    // With the refusal, a table of the restore's database takes this name, so that the
    // restored tables cannot go back there.
    QString BlockBack;
    bool CreateStoredObject(const QString &DbName, const TDbStoredObject &Object) override
    {
        // Creation inside the restore's own database is let through, so the dump is read to its
        // end and the failure comes only when the objects are made under the target's name.
        if (Object.Name == Refuse && !Refused && !DbName.startsWith(QLatin1String(dumpformat::RestoreDbPrefix))) {
            Refused = true;
            if (!BlockBack.isEmpty())
                ExecuteSimpleQuery(QStringLiteral("CREATE TABLE `%1`.`%2` (id INT)").arg(LastRestoreDatabase(), BlockBack));
            // Gives the engine a real server error to report: 1054, unknown column. That takes a
            // b_items the connection can see, as a missing table would give another number.
            ExecuteSimpleQuery(QStringLiteral("SELECT no_such_column FROM b_items"));
            return false;
        }
        return TEngineMySql::CreateStoredObject(DbName, Object);
    }
    bool DropStoredObject(const QString &DbName, const TDbStoredObject &Object) override
    {
        // Unlike the refusal above, this one has no limit and looks only at the object's name,
        // whatever database it is in.
        if (Object.Name == RefuseDrop) {
            ExecuteSimpleQuery(QStringLiteral("SELECT no_such_column FROM b_items"));
            return false;
        }
        return TEngineMySql::DropStoredObject(DbName, Object);
    }
};

// The engine connected as the tests' engines are, on Db.
bool connectTo(TEngineMySql &e, const QString &Db)
{
    e.Iniate(testdb::host(), testdb::user(), testdb::password(), QString());
    e.SetPort(testdb::port());
    e.Connect();
    return e.OpenDatabase(Db);
}

} // namespace

// The restored copy is put in place by one RENAME TABLE, then the views, routines and
// triggers: a failure there puts the database back as it was.
TEST(SqlRestore, AFailureWhileTheCopyTakesThePlacePutsTheDatabaseBack)
{
    QString src;
    auto admin = testdb::connectEngine(QStringLiteral("swapsrc"), &src);
    makeObjects(*admin);
    const QString target = testdb::uniqueName(QStringLiteral("swaptarget"));
    const QByteArray dump = dumpOf(*admin, src, target);
    // The database the dump restores holds something else: other rows, a view of its own.
    ASSERT_TRUE(restore(*admin, dump));
    exec(*admin, QStringLiteral("INSERT INTO `%1`.b_items (name, qty) VALUES ('later', 9)").arg(target));
    exec(*admin, QStringLiteral("CREATE TABLE `%1`.extra (id INT)").arg(target));
    exec(*admin, QStringLiteral("CREATE VIEW `%1`.v_extra AS SELECT id FROM `%1`.extra").arg(target));
    const QStringList was = stateOf(*admin, target);

    TRefusingEngine e;
    ASSERT_TRUE(connectTo(e, src));
    // A routine, a view and a trigger in turn, so that the undo has to start with different
    // amounts of the new objects already in place.
    for (const char *refuse : {"p_add", "a_top", "t_items"}) {
        e.Refuse = QLatin1String(refuse);
        e.Refused = false;
        EXPECT_FALSE(restore(e, dump)) << refuse;
        EXPECT_EQ(e.LastRestoreFailure().Kind, TRestoreFailure::rfReplace) << refuse;
        EXPECT_EQ(e.LastRestoreFailure().Name, e.Refuse) << refuse;
        EXPECT_EQ(e.LastRestoreFailure().ErrNo, 1054) << refuse;
        // Compares rows, checksums and definitions, so the added row, the extra table and its view
        // have to be back along with the old routines and trigger.
        EXPECT_EQ(stateOf(*admin, target), was) << refuse;
        EXPECT_FALSE(e.LastRestoreDatabase().isEmpty()) << refuse;
        EXPECT_EQ(restoreLeftovers(e, *admin), QStringLiteral("0")) << refuse;
    }
    // Nothing refused: the dump's database replaces it.
    e.Refuse.clear();
    // The same engine, after three failed swaps, can still complete one, and what had been added
    // to the target is then gone.
    ASSERT_TRUE(restore(e, dump));
    EXPECT_EQ(stateOf(*admin, target), stateOf(*admin, src));
    EXPECT_EQ(text(e, QStringLiteral("SELECT DATABASE()")), src);
    exec(*admin, QStringLiteral("DROP DATABASE ") + target);
}

// A dump of tables only (an older one) leaves the company its routines and triggers, the
// triggers on the restored tables.
TEST(SqlRestore, ADumpOfTablesOnlyKeepsTheCompanysRoutinesAndTriggers)
{
    QString db;
    auto e = testdb::connectEngine(QStringLiteral("tablesonly"), &db);
    makeObjects(*e);
    const QString target = testdb::uniqueName(QStringLiteral("tablesonlyto"));
    ASSERT_TRUE(restore(*e, dumpOf(*e, db, target)));
    // Replaces a target that holds the full set of objects with a dump of two tables and one row.
    // The header's DROP DATABASE would take the routines too if the restore simply ran it there.
    ASSERT_TRUE(restore(
        *e, handDump(target, {QStringLiteral("CREATE TABLE b_items (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(20), "
                                             "qty INT)"),
                              QStringLiteral("CREATE TABLE b_log (id INT AUTO_INCREMENT PRIMARY KEY, note VARCHAR(40))"),
                              QStringLiteral("INSERT INTO b_items VALUES (7, 'seven', 3)")})));
    std::vector<TDbStoredObject> objects;
    ASSERT_TRUE(e->ListStoredObjects(target, objects));
    QStringList kept;
    for (const TDbStoredObject &o : objects)
        kept << o.KindWord() + QLatin1Char(' ') + o.Name;
    kept.sort();
    // The two views are not kept, unlike the routines and the trigger. Sorting frees the check
    // from the order in which objects are listed.
    EXPECT_EQ(kept.join(QLatin1Char(',')), QStringLiteral("FUNCTION z_double,PROCEDURE p_add,TRIGGER t_items"));
    exec(*e, QStringLiteral("INSERT INTO `%1`.b_items (name, qty) VALUES ('new', 1)").arg(target));
    // The dump brings no rows for b_log, so the one note can only come from this INSERT.
    EXPECT_EQ(text(*e, QStringLiteral("SELECT COUNT(*) FROM `%1`.b_log WHERE note='insert'").arg(target)),
              QStringLiteral("1"))
        << "the trigger fires on the restored table";
    exec(*e, QStringLiteral("DROP DATABASE ") + target);
}

// A failure before the tables move leaves no database of the dump's name when there was none;
// a failure whose undo cannot put the company's tables back says where they are and keeps
// that database.
TEST(SqlRestore, AFailedSwapLeavesNoNewDatabaseAndKeepsTheOnlyCopy)
{
    QString src;
    auto admin = testdb::connectEngine(QStringLiteral("swapsrc"), &src);
    makeObjects(*admin);
    const QString target = testdb::uniqueName(QStringLiteral("swapnew"));
    const QByteArray dump = dumpOf(*admin, src, target);
    TRefusingEngine e;
    ASSERT_TRUE(connectTo(e, src));
    auto databases = [&](const QString &Name) {
        return text(*admin,
                    QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='%1'").arg(Name));
    };

    // The refusal comes before any table moves. As the target did not exist, undoing the restore
    // includes removing the database made under its name.
    e.RefuseDrop = QStringLiteral("t_items");
    EXPECT_FALSE(restore(e, dump));
    EXPECT_EQ(e.LastRestoreFailure().Kind, TRestoreFailure::rfReplace);
    EXPECT_EQ(e.LastRestoreFailure().Name, QStringLiteral("t_items"));
    // The cleanup runs further statements after the refusal, and they must not overwrite the error
    // that is reported.
    EXPECT_EQ(e.LastRestoreFailure().ErrNo, 1054) << "the failure reported is the refusal";
    EXPECT_EQ(databases(target), QStringLiteral("0"));
    EXPECT_EQ(restoreLeftovers(e, *admin), QStringLiteral("0"));

    // The company restored once, then a restore whose undo finds its way back blocked.
    e.RefuseDrop.clear();
    ASSERT_TRUE(restore(e, dump));
    // This row is not in the dump, so finding it later proves which copy of the tables survived.
    exec(*admin, QStringLiteral("INSERT INTO `%1`.b_items (name, qty) VALUES ('later', 9)").arg(target));
    e.Refuse = QStringLiteral("p_add");
    // Once p_add is refused, a new b_items stands in the restore's database. The restored b_items
    // cannot move back there, so the place is not cleared for the old tables, and they stay in the
    // _old database.
    e.BlockBack = QStringLiteral("b_items");
    EXPECT_FALSE(restore(e, dump));
    // KeptAside gives the user the name of the database with the only copy of the old rows, which
    // the usual cleanup must not drop in this case.
    const QString aside = e.LastRestoreFailure().KeptAside;
    EXPECT_EQ(aside, e.LastRestoreDatabase() + QStringLiteral("_old"));
    EXPECT_EQ(text(*admin, QStringLiteral("SELECT COUNT(*) FROM `%1`.b_items WHERE name='later'").arg(aside)),
              QStringLiteral("1"))
        << "the company's own rows are kept where they were put aside";
    // Both databases are left on purpose after such a failure, so the test removes them itself.
    exec(*admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(aside));
    exec(*admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(e.LastRestoreDatabase()));
    exec(*admin, QStringLiteral("DROP DATABASE ") + target);
}
