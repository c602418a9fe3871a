// The run log: written only with the local key "UseLogFile", one line per entry, each
// entry a valid JSON object after the time stamp.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "appcore/AppBaseHelper.h"

namespace {

QString logFile()
{
    return QDir(ProgramDataDir()).filePath(ProgramBaseName() + QStringLiteral(".log"));
}

class RunLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A file left by an earlier run would make the no-file case fail and would add lines to
        // the counted ones, so it goes before each case as well as after.
        QFile::remove(logFile());
        if (!AppLocalConfig)
            AppLocalConfig = new TLocalConfig; // as the helper makes it at start
        AppLocalConfig->SetValues(QStringLiteral("UseLogFile"), QString());
    }
    void TearDown() override
    {
        AppLocalConfig->SetValues(QStringLiteral("UseLogFile"), QString());
        QFile::remove(logFile());
    }
};

TEST_F(RunLog, NoFileWithoutTheLocalKey)
{
    TAppHelper h;
    h.LogMsg(QStringLiteral("Fn"), QStringLiteral("something"));
    h.LogMsg(QStringLiteral("{\"t\":\"3\"}"));
    EXPECT_FALSE(QFile::exists(logFile()));
}

TEST_F(RunLog, OneJsonLinePerEntry)
{
    AppLocalConfig->SetValues(QStringLiteral("UseLogFile"), QStringLiteral("1"));
    {
        // The inner block ends the helper's life before the file is opened for reading.
        TAppHelper h;
        h.LogMsg(QStringLiteral("SaveDoc"), QStringLiteral("a \"quoted\"\nsecond line"));
        h.LogMsg(QStringLiteral("Other"), QStringLiteral("x"));
    }
    QFile f(logFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two calls give three lines because the log opens with an entry of its own. The line break
    // inside the first message has to be escaped in the JSON; written raw it would make a fourth
    // line.
    ASSERT_EQ(lines.size(), 3);
    static const QRegularExpression stamp(QStringLiteral("^\\d{6}_\\d{6} : "));
    for (const QString &l : lines)
        ASSERT_TRUE(stamp.match(l).hasMatch()) << l.toStdString();
    // The stamp is 6 digits, an underscore, 6 digits and " : ", so 6 + 1 + 6 + 3 = 16 characters
    // stand before the JSON.
    auto body = [&](int i) { return nlohmann::json::parse(lines[i].mid(16).toStdString()); };
    EXPECT_EQ(body(0)["Msg"], "Log file created");
    EXPECT_EQ(body(0)["s"], "TAppHelper.LogMsg");
    EXPECT_EQ(body(1)["t"], "0");
    EXPECT_EQ(body(1)["s"], "TAppHelper.SaveDoc");
    EXPECT_EQ(body(1)["Msg"], "a \"quoted\"\nsecond line");
}

} // namespace
