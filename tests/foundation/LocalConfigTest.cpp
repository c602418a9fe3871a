/*
 * Exercises the configuration from file to memory and back, using real files in the program's data
 * directory. The fixture deletes the candidate files before and after a test, because
 * LoadDefaultFile picks its source by which of them exist. Most of the tests write a file or set
 * text, load it, and then compare keys, profiles or the stored bytes. Connection profiles are kept
 * as numbered Conn lines next to a Conn-Count line, and the active one is copied into the main
 * keys at load. As the tests share the same paths, two runs at once in one data directory would
 * disturb each other.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/buffers/MyBuffer.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/files/FileUtils.h"

namespace {

class LocalConfig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The three names differ only in extension. One left over from an earlier test could be
        // chosen by LoadDefaultFile in place of the file the test has just written.
        for (const char *ext : {".txt", ".qdat", ".qcfg"})
            QFile::remove(base() + QLatin1String(ext));
    }
    void TearDown() override { SetUp(); }

    static QString base() { return ProgramDataDir() + QLatin1Char('/') + ProgramBaseName(); }

    // A failed ASSERT in here returns from this helper only. The calling test is marked as failed
    // but carries on with its next line.
    static void write(const QString &file, const QByteArray &data)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        // A file that cannot be opened reads as empty, so checks that certain text is absent need
        // a separate check that the file exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(LocalConfig, PlainFileComesFirstAndIsConvertedOnRequest)
{
    write(base() + QStringLiteral(".txt"), "SERVER=from-txt\r\n");
    // Built in the order the loader has to undo: the text is scrambled first and the result is
    // then written as Base64. The two files name different servers, so DbServer tells which one
    // was read.
    write(base() + QStringLiteral(".qdat"), Buffer()->From("SERVER=from-qdat\r\n").Encode(SimpleCipherTransform).AsBase64().toLatin1());
    TLocalConfig cfg;
    ASSERT_TRUE(cfg.LoadDefaultFile());
    EXPECT_EQ(cfg.DbServer(), QStringLiteral("from-txt"));
    EXPECT_EQ(cfg.WorkFile(), base() + QStringLiteral(".txt"));

    // A plain file asking for the new form is replaced by the scrambled one.
    QFile::remove(base() + QStringLiteral(".qdat"));
    // The password has a blank on both sides and one inside. The outer blanks must survive the
    // conversion in the stored line, although DbPass() later returns the value trimmed.
    write(base() + QStringLiteral(".txt"), "UseNewConfig=1\r\nSERVER=db1\r\nDbPass= p w \r\nScreenFont=Arial\r\n");
    TLocalConfig converted;
    ASSERT_TRUE(converted.LoadDefaultFile());
    EXPECT_FALSE(QFile::exists(base() + QStringLiteral(".txt")));
    ASSERT_TRUE(QFile::exists(base() + QStringLiteral(".qdat")));
    EXPECT_EQ(converted.WorkFile(), base() + QStringLiteral(".qdat"));
    EXPECT_EQ(converted.GetValue(QStringLiteral("UseNewConfig")), QStringLiteral("1")); // kept in memory
    const QByteArray stored = read(base() + QStringLiteral(".qdat"));
    EXPECT_FALSE(stored.contains("SERVER"));
    EXPECT_FALSE(stored.trimmed().contains('\n')); // one line of Base64

    TLocalConfig next; // the next start reads the scrambled file
    ASSERT_TRUE(next.LoadDefaultFile());
    // UseNewConfig is absent here: the conversion leaves it out of the scrambled file while the
    // converting object still holds it. The other lines keep their original order and blanks.
    EXPECT_EQ(next.ToStringList(), (QStringList{QStringLiteral("SERVER=db1"), QStringLiteral("DbPass= p w "),
                                                QStringLiteral("ScreenFont=Arial")}));
    EXPECT_EQ(next.DbPass(), QStringLiteral("p w")); // values are read trimmed

    // Saving the scrambled file again writes Base64 and reloads as the same lines, sorted.
    next.SetValue(QStringLiteral("Alpha"), QStringLiteral("x"));
    ASSERT_TRUE(next.Save());
    // With this option a character outside Base64 makes the decode return an empty array, so a
    // size above zero shows that the entire file is valid.
    EXPECT_TRUE(QByteArray::fromBase64(read(base() + QStringLiteral(".qdat")), QByteArray::AbortOnBase64DecodingErrors).size() > 0);
    TLocalConfig again;
    ASSERT_TRUE(again.LoadFromFile(base() + QStringLiteral(".qdat")));
    // The sort ignores case: ScreenFont comes before SERVER because c precedes e. A sort by
    // character code would put the capital E first and swap the two.
    EXPECT_EQ(again.ToStringList(), (QStringList{QStringLiteral("Alpha=x"), QStringLiteral("DbPass= p w "),
                                                 QStringLiteral("ScreenFont=Arial"), QStringLiteral("SERVER=db1")}));

    // Saved under a plain name the lines stay readable, and the next load converts them.
    ASSERT_TRUE(converted.Save(base() + QStringLiteral(".txt")));
    // The flag comes from the memory of converted, which kept it after its own conversion. That is
    // why loading this plain file triggers the conversion once more.
    EXPECT_TRUE(read(base() + QStringLiteral(".txt")).contains("UseNewConfig=1\r\n"));
    // Removed so that the scrambled file found after the load can only come from the new
    // conversion.
    QFile::remove(base() + QStringLiteral(".qdat"));
    TLocalConfig reconverted;
    ASSERT_TRUE(reconverted.LoadDefaultFile());
    EXPECT_EQ(reconverted.WorkFile(), base() + QStringLiteral(".qdat"));
    EXPECT_EQ(reconverted.DbServer(), QStringLiteral("db1"));
}

TEST_F(LocalConfig, NoFileOrUnreadableScrambledFileGivesDefaults)
{
    TLocalConfig cfg;
    cfg.SetValue(QStringLiteral("SERVER"), QStringLiteral("stale"));
    // A load that finds no file returns false and still empties the object, so the stale server
    // set above must be gone.
    EXPECT_FALSE(cfg.LoadDefaultFile());
    EXPECT_EQ(cfg.Count(), 0);

    write(base() + QStringLiteral(".qdat"), "this is *not* Base64 at all");
    // A scrambled file that cannot be decoded counts as found, hence true, but yields no lines.
    // The getters then fall back to their defaults.
    ASSERT_TRUE(cfg.LoadDefaultFile());
    EXPECT_EQ(cfg.Count(), 0);
    EXPECT_EQ(cfg.DbPort(), 3306);
    EXPECT_EQ(cfg.ScreenFont(), QStringLiteral("Tahoma"));
    // A name made of blanks is refused instead of being used as a path.
    EXPECT_FALSE(cfg.Save(QStringLiteral("  ")));
}

TEST_F(LocalConfig, KeysAndTheirDefaults)
{
    TLocalConfig cfg;
    EXPECT_EQ(cfg.DbPort(), 3306);
    EXPECT_TRUE(cfg.ScreenFontBold());
    EXPECT_EQ(cfg.ScreenFont(), QStringLiteral("Tahoma"));
    EXPECT_EQ(cfg.ScreenFontSize(), 8);
    EXPECT_EQ(cfg.ActiveConn(), 0);
    EXPECT_EQ(cfg.BackgroundImg(), QString());
    EXPECT_FALSE(cfg.NoExportPDF());

    // Port and ScreenFontSize hold text that is no number and fall back to 3306 and 8. The blanks
    // around the 1 of NoExport-PDF are ignored, and the relative image path is resolved against
    // the data directory.
    cfg.SetText(QStringLiteral("Port=abc\r\nScreenFontBold=0\r\nScreenFontSize=x\r\nNoExport-PDF= 1 \r\n"
                               "BackgroundImg=img/bg.jpg\r\nConn-AutoUpdate=1\r\n"));
    EXPECT_EQ(cfg.DbPort(), 3306);
    EXPECT_FALSE(cfg.ScreenFontBold());
    EXPECT_EQ(cfg.ScreenFontSize(), 8);
    EXPECT_TRUE(cfg.NoExportPDF());
    EXPECT_TRUE(cfg.UpdateActiveCon());
    EXPECT_EQ(cfg.BackgroundImg(), ProgramDataDir() + QStringLiteral("/img/bg.jpg"));

    cfg.SetScreenFontBold(true);
    cfg.SetNoExportPDF(false);
    cfg.SetValue(QStringLiteral("ScreenFontBold"), QStringLiteral("yes"));
    EXPECT_FALSE(cfg.ScreenFontBold()); // only "1" counts once a value is there
    // Switching an option off stores a 0 and keeps the line, so the key does not return to its
    // default.
    EXPECT_EQ(cfg.GetValue(QStringLiteral("NoExport-PDF")), QStringLiteral("0"));
    cfg.SetUseProjects(true);
    EXPECT_EQ(cfg.Values(QStringLiteral("UseProjects")), QStringLiteral("1"));
}

TEST_F(LocalConfig, ProfilesAreRealJsonAndSurviveAnyCharacter)
{
    const QString file = base() + QStringLiteral(".txt");
    TLocalConfig cfg;
    TConnParams *p = cfg.ConnParamList().AddItem();
    p->SetName(QStringLiteral("Main office"));
    // The blanks around the address must be gone after the reload, while the blank inside the
    // password below has to stay.
    p->SetDbServer(QStringLiteral(" 10.0.0.5 "));
    p->SetDbUser(QStringLiteral("admin"));
    // Quote, comma, colon, backslash, equals sign and a non-Latin letter would each break a format
    // that is split by hand. They come back intact only if the JSON escaping and the file encoding
    // both work.
    p->SetDbPass(QStringLiteral("p a\"s,s:w\\ord=ض"));
    p->SetDbPort(3310);
    p->SetDbId(QStringLiteral("7"));
    TConnParams *second = cfg.ConnParamList().AddItem();
    second->UseDefault();
    ASSERT_TRUE(cfg.Save(file));

    // The line is a JSON object with the keys in their fixed order.
    const auto j = nlohmann::ordered_json::parse(cfg.GetValue(QStringLiteral("Conn1")).toStdString());
    std::vector<std::string> keys;
    for (const auto &[k, v] : j.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "SERVER", "Port", "DbUser", "DbPass", "DbId"}));
    EXPECT_EQ(j["Port"], "3310");

    TLocalConfig back;
    ASSERT_TRUE(back.LoadFromFile(file));
    ASSERT_EQ(back.ConnParamList().Count(), 2);
    const TConnParams *r = back.ConnParamList().GetItems(0);
    EXPECT_EQ(r->ConnectionName(), QStringLiteral("Main office"));
    EXPECT_EQ(r->DbServer(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(r->DbPass(), QStringLiteral("p a\"s,s:w\\ord=ض"));
    EXPECT_EQ(r->DbPort(), 3310);
    EXPECT_EQ(back.ConnParamList().GetItems(1)->ConnectionName(), QStringLiteral("New Connection"));
    EXPECT_EQ(back.ConnParamList().GetItems(1)->DbUser(), QStringLiteral("root"));
    // No active profile named: the first becomes the main connection.
    EXPECT_EQ(back.ActiveConn(), 1);
    EXPECT_EQ(back.DbPass(), QStringLiteral("p a\"s,s:w\\ord=ض"));
    EXPECT_EQ(back.DbServer(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(back.DbPort(), 3310);
}

TEST_F(LocalConfig, ActiveProfileAtLoad)
{
    struct Case
    {
        const char *active;
        const char *server;
        int activeAfter;
    };
    // With two profiles the valid numbers are 1 and 2. The values 3, 0 and empty all fall back to
    // the first profile, and ActiveConn reports the profile really used, not the number in the
    // file.
    const Case cases[] = {{"2", "b", 2}, {"3", "a", 1}, {"0", "a", 1}, {"", "a", 1}};
    for (const Case &c : cases) {
        TLocalConfig cfg;
        // The main keys start with LastDb=old. Profile A replaces it with its own value; profile B
        // has none, so the key must vanish and not leave A's or the old database behind.
        cfg.SetText(QStringLiteral("Conn-Count=2\r\nConn1={\"name\":\"A\",\"SERVER\":\"a\",\"LastDb\":\"dukanor1_x\"}\r\n"
                                   "Conn2={\"name\":\"B\",\"SERVER\":\"b\"}\r\nLastDb=old\r\nConn-Active=")
                    + QLatin1String(c.active));
        write(base() + QStringLiteral(".txt"), cfg.Text().toUtf8());
        ASSERT_TRUE(cfg.LoadDefaultFile());
        EXPECT_EQ(cfg.DbServer(), QLatin1String(c.server)) << c.active;
        EXPECT_EQ(cfg.ActiveConn(), c.activeAfter) << c.active;
        EXPECT_EQ(cfg.GetValue(QStringLiteral("name")), c.activeAfter == 1 ? QStringLiteral("A") : QStringLiteral("B"));
        // Keys the profile lacks are removed from the main keys.
        EXPECT_EQ(cfg.LastDb(), c.activeAfter == 1 ? QStringLiteral("dukanor1_x") : QString()) << c.active;
    }

    TLocalConfig cfg;
    cfg.SetText(QStringLiteral("Conn-Count=1\r\nConn1={\"name\":\"A\",\"SERVER\":\"a\"}\r\n"));
    write(base() + QStringLiteral(".txt"), cfg.Text().toUtf8());
    ASSERT_TRUE(cfg.LoadDefaultFile());
    // Only number 1 exists, so 2 lies above the range and 0 below it.
    cfg.UseConnection(2); // outside the profiles: nothing changes
    cfg.UseConnection(0);
    EXPECT_EQ(cfg.ActiveConn(), 1);
}

TEST_F(LocalConfig, DamagedProfilesAreLeftOutWithAMessage)
{
    // Arrays nested 100,000 deep can exhaust the stack of a recursive reader. The profile has to
    // be reported as damaged, with the load still succeeding.
    const QString deep = QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']'));
    struct Case
    {
        QString text;
        QString server;       // after the load
        int profiles;
        QStringList problems; // each a part of one message
    };
    const QString good = QStringLiteral("Conn1={\"name\":\"A\",\"SERVER\":\"a\"}\r\n");
    // The first case is the healthy one and expects no message. The largest 32-bit count must not
    // lead to a loop over that many numbers, and the one present profile is still used. A count of
    // -5 gives no profiles even though Conn1 is there. A damaged Conn2 leaves Conn1 working.
    const std::vector<Case> cases = {
        {QStringLiteral("Conn-Count=1\r\n") + good, QStringLiteral("a"), 1, {}},
        {QStringLiteral("Conn-Count=2147483647\r\n") + good, QStringLiteral("a"), 1,
         {QStringLiteral("\"Conn-Count\" is 2147483647, but it holds 1")}},
        {QStringLiteral("Conn-Count=-5\r\n") + good, QString(), 0, {QStringLiteral("\"Conn-Count\" is -5")}},
        {QStringLiteral("Conn-Count=2\r\n") + good + QStringLiteral("Conn2={\"name\":") + deep + QStringLiteral("}"),
         QStringLiteral("a"), 1, {QStringLiteral("\"Conn2\"")}},
        {QStringLiteral("Conn-Count=1\r\nConn1=") + deep, QString(), 0, {QStringLiteral("\"Conn1\"")}},
    };
    for (const Case &c : cases) {
        write(base() + QStringLiteral(".txt"), c.text.toUtf8());
        TLocalConfig cfg;
        ASSERT_TRUE(cfg.LoadDefaultFile());
        EXPECT_EQ(cfg.DbServer(), c.server) << c.text.left(40).toStdString();
        EXPECT_EQ(cfg.ConnParamList().Count(), c.profiles) << c.text.left(40).toStdString();
        // Fatal on purpose of indexing: the loop below reads LoadProblems()[i] for each expected
        // message, so the sizes have to match first.
        ASSERT_EQ(cfg.LoadProblems().size(), c.problems.size()) << cfg.LoadProblems().join('|').toStdString();
        for (int i = 0; i < c.problems.size(); ++i)
            EXPECT_TRUE(cfg.LoadProblems()[i].contains(c.problems[i])) << cfg.LoadProblems()[i].toStdString();
        // Clearing the profiles of a huge count visits only the lines present.
        const bool counted = cfg.GetConCount() >= 1;
        cfg.ConnParamList().Clear();
        if (counted) {
            EXPECT_EQ(cfg.GetValue(QStringLiteral("Conn1")), QString());
        }
        EXPECT_EQ(cfg.GetConCount(), 0);
    }
}

TEST_F(LocalConfig, FileIsReadableByItsOwnerOnly)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    // A file that others could read before is tightened by the next save.
    write(base() + QStringLiteral(".txt"), "DbPass=secret\r\n");
    QFile::setPermissions(base() + QStringLiteral(".txt"), ownerOnly | others);
    TLocalConfig cfg;
    ASSERT_TRUE(cfg.LoadDefaultFile());
    ASSERT_TRUE(cfg.Save());
    // Qt also reports separate flags for the current user, so the mask reduces the result to the
    // owner, group and other bits before comparing.
    EXPECT_EQ(QFile::permissions(base() + QStringLiteral(".txt")) & (ownerOnly | others), ownerOnly);
    // So is a new scrambled file, and the one a conversion writes.
    ASSERT_TRUE(cfg.Save(base() + QStringLiteral(".qcfg")));
    EXPECT_EQ(QFile::permissions(base() + QStringLiteral(".qcfg")) & (ownerOnly | others), ownerOnly);
    // Rewriting keeps the permissions of the existing file, and the flag now stands on the second
    // line, so its position does not matter.
    write(base() + QStringLiteral(".txt"), "DbPass=secret\r\nUseNewConfig=1\r\n");
    ASSERT_TRUE(cfg.LoadDefaultFile());
    ASSERT_TRUE(QFile::exists(base() + QStringLiteral(".qdat")));
    EXPECT_EQ(QFile::permissions(base() + QStringLiteral(".qdat")) & (ownerOnly | others), ownerOnly);
}

TEST_F(LocalConfig, ProfileLinesFollowEveryChange)
{
    TLocalConfig cfg;
    // The list belongs to cfg and writes through to it: an edit of a profile shows up in the
    // matching Conn line without a call to Save.
    TConnParamList &list = cfg.ConnParamList();
    for (const char *name : {"one", "two", "three"})
        list.AddItem()->SetName(QString::fromLatin1(name));
    EXPECT_EQ(cfg.GetConCount(), 3);

    list.GetItems(1)->SetDbServer(QStringLiteral("srv2"));
    EXPECT_TRUE(cfg.GetValue(QStringLiteral("Conn2")).contains(QStringLiteral("\"SERVER\":\"srv2\"")));

    // Deleting the first of three moves the others up: two becomes Conn1 and three becomes Conn2.
    // The old Conn3 line must go too, or it would linger beyond the count.
    list.Delete(0);
    EXPECT_EQ(cfg.GetConCount(), 2);
    EXPECT_TRUE(cfg.GetValue(QStringLiteral("Conn1")).contains(QStringLiteral("\"name\":\"two\"")));
    EXPECT_TRUE(cfg.GetValue(QStringLiteral("Conn2")).contains(QStringLiteral("\"name\":\"three\"")));
    EXPECT_EQ(cfg.IndexOfName(QStringLiteral("Conn3")), -1);
    EXPECT_EQ(list.GetItems(1)->Index(), 1);

    list.Clear();
    EXPECT_EQ(cfg.GetConCount(), 0);
    EXPECT_EQ(cfg.IndexOfName(QStringLiteral("Conn1")), -1);
    EXPECT_EQ(cfg.IndexOfName(QStringLiteral("Conn2")), -1);
}

TEST_F(LocalConfig, EditorSeparatesManualLines)
{
    // The registered modes are shared by the entire process, so they are cleared before and after.
    // The first call also covers an earlier test that stopped before its own cleanup.
    ResetWTypeIds();
    // Registering IsPharma makes its line a known work mode. That keeps IsPharma=1 out of the
    // manual options below.
    TProgWorkMode::RegisterType(QStringLiteral("IsPharma"), QStringLiteral("صيدلية"), QStringLiteral("Pharmacy"));
    TLocalConfigEdit ed;
    ed.SetText(QStringLiteral("SERVER=s\r\nname=A\r\nCharSet=utf8mb4\r\nIsPharma=1\r\nConn1={}\r\nSilent=1\r\n"
                              "ScreenFont=Arial\r\n"));
    write(base() + QStringLiteral(".txt"), ed.Text().toUtf8());
    ASSERT_TRUE(ed.LoadDefaultFile());
    EXPECT_FALSE(ed.Modified());

    QStringList manual;
    ed.GetManualOptions(manual);
    EXPECT_EQ(manual, (QStringList{QStringLiteral("CharSet=utf8mb4"), QStringLiteral("Silent=1")}));

    ed.SetManualOptions({QStringLiteral("MaxServerDiff=30")});
    // The rewrite replaces CharSet and Silent with the new manual line at the end. ScreenFont
    // moves up beside SERVER, and the name line is gone although it was not listed as a manual
    // option.
    EXPECT_EQ(ed.ToStringList(), (QStringList{QStringLiteral("SERVER=s"), QStringLiteral("ScreenFont=Arial"),
                                              QStringLiteral("IsPharma=1"), QStringLiteral("Conn1={}"),
                                              QStringLiteral("MaxServerDiff=30")}));
    EXPECT_TRUE(ed.Modified());
    ResetWTypeIds();
}

TEST(ProgWorkMode, RegularModeFirstAndIdsOnce)
{
    TProgWorkMode modes;
    modes.Add(QStringLiteral("IsPharma"), QStringLiteral("صيدلية"), QStringLiteral("Pharmacy"));
    // A repeated id and an empty id are both ignored. The first registration wins, so slot 1 keeps
    // the label Pharmacy and not x.
    modes.Add(QStringLiteral("IsPharma"), QStringLiteral("x"), QStringLiteral("x"));
    modes.Add(QString(), QStringLiteral("x"), QStringLiteral("x"));
    // Twenty more modes are offered than are already held, and Count must stop at Capacity.
    for (int i = 0; i < 20; ++i)
        modes.Add(QStringLiteral("Mode%1").arg(i), QStringLiteral("a"), QStringLiteral("l"));
    EXPECT_EQ(modes.Count(), TProgWorkMode::Capacity);
    EXPECT_EQ(modes.GetIds(0), QString());
    EXPECT_EQ(modes.GetIds(1), QStringLiteral("IsPharma"));

    TSimpleStringList list;
    modes.FillList(list, 1);
    EXPECT_EQ(list.Strings(0), QStringLiteral("Regular"));
    EXPECT_EQ(list.Strings(1), QStringLiteral("Pharmacy"));
    // The number stored with an entry is the index of its mode, so a choice in the list leads back
    // to GetIds.
    EXPECT_EQ(list.GetData(1), 1);
    modes.FillList(list, 0);
    // The list was already filled once. A count equal to Capacity shows that FillList empties it
    // first instead of appending.
    EXPECT_EQ(list.Count(), TProgWorkMode::Capacity);
    EXPECT_EQ(list.Strings(0), QStringLiteral("عادي"));
}
