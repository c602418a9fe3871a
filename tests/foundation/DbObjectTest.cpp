/*
 * Checks the object layer over an engine: a failed statement becomes a return value, its error
 * stays readable on the object, and JSON lines describing it go to a logger. TLoggedObject swaps
 * that logger for one that appends to a string list and counts notifications, so a test can parse
 * what was written. Statements run on a real connection, and the object gets just the engine's raw
 * pointer, so the engine must outlive it. The later parts cover where an object without an engine
 * of its own looks for one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/DbObject.h"
#include "support/TestDbEngine.h"
#include "foundation/ScopedHook.h"

namespace {

// Appends log lines to a list it does not own, so the list has to outlive the logger.
class TMemoryLogger : public TCustomLogger
{
public:
    explicit TMemoryLogger(QStringList *Lines) : FLines(Lines) {}
    void DoLog(const QString &Text) override { *FLines << Text; }

private:
    QStringList *FLines;
};

class TLoggedObject : public TDbObject
{
public:
    using TDbObject::TDbObject;
    QStringList Lines;
    int Notified = 0;
    // Supplies the part before the dot in ErrorCaller() and in the "s" field of a log line.
    QString ClassName() const override { return QStringLiteral("TLoggedObject"); }

protected:
    // The logger gets the address of this object's own list, so it may not be used after the
    // object is gone.
    std::unique_ptr<TCustomLogger> CreateLogger() override { return std::make_unique<TMemoryLogger>(&Lines); }
    void NotifyError(bool) override { ++Notified; }
};

nlohmann::json parse(const QString &line)
{
    return nlohmann::json::parse(line.toStdString()); // throws on invalid JSON
}

} // namespace

TEST(DbObject, FailedStatementsLogOneValidJsonLineWithoutCredentials)
{
    QString db;
    auto e = testdb::connectEngine(QStringLiteral("dbobj"), &db);
    TLoggedObject o(e.get());
    o.SetLoggerEnabled(true);
    ASSERT_EQ(o.ExecuteSimpleQuery(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, n TEXT)")), 0);
    ASSERT_EQ(o.ExecuteSimpleQuery(QStringLiteral("INSERT INTO t VALUES (1, 'a')")), 1);
    EXPECT_EQ(o.ErrorNo(), 0);
    // Successful statements write no line.
    EXPECT_TRUE(o.Lines.isEmpty());

    // Key 1 is taken, so this must fail. The quotes, the CRLF and the backslash would break the
    // line or the JSON if they were not escaped.
    const QString dup = QStringLiteral("INSERT INTO t VALUES (1, 'say \"hi\"\r\nback\\slash')");
    EXPECT_EQ(o.ExecuteSimpleQuery(dup), -1);
    EXPECT_EQ(o.ErrorNo(), 1062);
    EXPECT_EQ(o.ErrorSql(), dup);
    EXPECT_EQ(o.ErrorCaller(), QStringLiteral("TLoggedObject.ExecuteSimpleQuery"));
    EXPECT_EQ(o.Notified, 1);
    ASSERT_EQ(o.Lines.size(), 1);
    // Checked as text because the parsed object does not keep the order of its keys.
    EXPECT_TRUE(o.Lines[0].startsWith(QLatin1String("{\"t\":\"2\", \"s\":\"TLoggedObject.ExecuteSimpleQuery\"")));
    const nlohmann::json j = parse(o.Lines[0]);
    EXPECT_EQ(j["t"], "2");
    EXPECT_EQ(j["db"], db.toStdString());
    // The error code is a JSON string, not a number.
    EXPECT_EQ(j["errorCode"], "1062");
    EXPECT_EQ(j["sql"], dup.toStdString());
    EXPECT_NE(j["errorMsg"].get<std::string>().find("Duplicate"), std::string::npos);

    // A password in a failing statement, or the connection's own, stays out of the log.
    e->SetPassward(QStringLiteral("conn-secret"));
    o.Lines.clear();
    // The stray word at the end makes the server refuse the statement, so it is logged. It carries
    // one password in its IDENTIFIED BY clause and the connection's own in a comment.
    EXPECT_EQ(o.ExecuteSimpleQuery(QStringLiteral("CREATE USER 'bad name'@'%' IDENTIFIED BY 'user-secret' junk "
                                                  "/* conn-secret */")),
              -1);
    ASSERT_EQ(o.Lines.size(), 1);
    EXPECT_FALSE(o.Lines[0].contains(QLatin1String("user-secret")));
    EXPECT_FALSE(o.Lines[0].contains(QLatin1String("conn-secret")));
    parse(o.Lines[0]);

    // Another success clears the error; a disabled logger writes nothing.
    o.SetLoggerEnabled(false);
    o.Lines.clear();
    EXPECT_EQ(o.ExecuteSimpleQuery(QStringLiteral("SELECT 1")), 0);
    EXPECT_EQ(o.ErrorNo(), 0);
    EXPECT_EQ(o.ExecuteQuery(QStringLiteral("INSERT INTO t VALUES (1, 'x')")), -1);
    // The error is still kept on the object while the logger is off.
    EXPECT_EQ(o.ErrorNo(), 1062);
    EXPECT_TRUE(o.Lines.isEmpty());
}

TEST(DbObject, WrappersAnswerTheirFailureValues)
{
    auto e = testdb::connectEngine(QStringLiteral("dbobj2"));
    TLoggedObject o(e.get());
    o.SetLoggerEnabled(true);
    o.ExecuteSimpleQuery(QStringLiteral("CREATE TABLE plain (n INT)"));
    o.ExecuteSimpleQuery(QStringLiteral("CREATE TABLE auto_t (id INT AUTO_INCREMENT PRIMARY KEY, n INT)"));

    // Starts as true so that the first call has to write false itself.
    bool ok = true;
    quint32 id = 99;
    // The row is written, but without an auto-increment key there is no id to answer.
    EXPECT_EQ(o.CheckInsertResult(QStringLiteral("INSERT INTO plain VALUES (1), (2), (3)"), ok, id), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(o.CheckInsertResult(QStringLiteral("INSERT INTO auto_t (n) VALUES (5)"), ok, id), 1u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(id, 1u);

    // The separator follows each value, the last one included.
    EXPECT_EQ(o.EvaluateSql(QStringLiteral("SELECT n FROM plain ORDER BY n"), QStringLiteral(",")), QStringLiteral("1,2,3,"));
    EXPECT_EQ(o.GetValue(QStringLiteral("SELECT n, n*10 FROM plain ORDER BY n"), 1).toString(), QStringLiteral("10"));

    o.Lines.clear();
    EXPECT_FALSE(o.GetValue(QStringLiteral("SELECT nope, 1 FROM plain"), 1).isValid());
    EXPECT_EQ(o.Lines.size(), 2); // one for the record set, one for the value
    EXPECT_EQ(o.CreateRecordSet(QStringLiteral("SELECT nope FROM plain")), nullptr);
    // The text after the semicolon must not run as a statement of its own; the count of 3 below
    // shows that the table is still there.
    EXPECT_FALSE(o.UseDatabase(QStringLiteral("x; DROP TABLE plain")));
    EXPECT_EQ(o.GetValue(QStringLiteral("SELECT COUNT(*) FROM plain")).toString(), QStringLiteral("3"));

    // An engine that raises does not let the exception through.
    e->OnError = [](QObject *, int, const QString &, bool &Cancel) { Cancel = false; };
    // With cancel cleared the engine throws, but the caller still gets -1 and can read 1146,
    // MySQL's number for a missing table.
    EXPECT_EQ(o.ExecuteSimpleQuery(QStringLiteral("SELECT * FROM missing_table")), -1);
    EXPECT_EQ(o.ErrorNo(), 1146);
    e->OnError = nullptr;

    // Without an engine of its own an object takes WorkDbEngine, else the factory's.
    {
        ScopedHook<decltype(_DbEngine_)> factory(_DbEngine_, [&e] { return e.get(); });
        EXPECT_EQ(TLoggedObject(nullptr).DbEngine(), e.get());
    }
    // The block above has ended the factory hook, so from here neither source is set to that
    // engine.
    ScopedHook<TAbstractDbEngine *> noWorkEngine(WorkDbEngine, nullptr);
    TLoggedObject none(nullptr);
    EXPECT_EQ(none.ExecuteSimpleQuery(QStringLiteral("SELECT 1")), -1);
    EXPECT_NE(none.ErrorNo(), 0);
    // The text holds a backslash and the letter n as two characters, not a line break.
    EXPECT_EQ(none.GetDbErrorMsg(), QStringLiteral("Error Code : -1\\nEngine not available"));
}

TEST(DbObject, InterfaceLanguagesCarryTheirReadingDirection)
{
    // Has to run before UserLangs is read. The flag and the direction must agree in each entry: 0
    // runs left to right, 1 right to left.
    IntializeLang();
    EXPECT_EQ(UserLangs[0].LangCode, 9u);
    EXPECT_EQ(UserLangs[0].BiDiMode, Qt::LeftToRight);
    EXPECT_FALSE(UserLangs[0].LangR2L);
    EXPECT_EQ(UserLangs[1].LangCode, 1u);
    EXPECT_EQ(UserLangs[1].BiDiMode, Qt::RightToLeft);
    EXPECT_TRUE(UserLangs[1].LangR2L);
}
