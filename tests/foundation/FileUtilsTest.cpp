/*
 * Runs the file helpers on real files below a scratch folder and checks results on disk. The two
 * tests that need files each begin with an emptied folder of their own, so neither sees leftovers
 * of the other. Inside the copy test the order counts: every erase check relies on the files that
 * the copies before it left behind.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "foundation/buffers/MyBuffer.h"
#include "foundation/files/FileUtils.h"
#include "support/TestEnv.h"
#include "foundation/ScopedHook.h"

namespace {

// Removal comes before creation, so files from an earlier run cannot take names such as "a
// (2).txt" that a test expects to be free.
QString makeDir(const QString &name)
{
    const QString dir = testenv::scratchDir() + QLatin1Char('/') + name;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

// ASSERT_TRUE needs a void function and leaves only this helper, so a calling test goes on after a
// failed open. The data is flushed when f closes at the end of the scope.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(FileUtils, SizesAndPathEnds)
{
    struct Case
    {
        quint32 size;
        const char *text;
    };
    // Each unit is kept up to and including 1024 of it: 1048576 is still 1024.00 KB, one byte more
    // is 1.00 MB. The largest quint32 rounds up to 4.00 GB.
    const Case cases[] = {{0, "0 Bytes"},         {1024, "1024 Bytes"},     {1025, "1.00 KB"},
                          {1048576, "1024.00 KB"}, {1048577, "1.00 MB"},     {1073741825u, "1.00 GB"},
                          {4294967295u, "4.00 GB"}};
    for (const Case &c : cases)
        EXPECT_EQ(FormatFileSize(c.size), QString::fromLatin1(c.text)) << c.size;

    EXPECT_EQ(CheckPathEnd(QStringLiteral("/tmp/a/")), QStringLiteral("/tmp/a/"));
    EXPECT_EQ(CheckPathEnd(QStringLiteral("C:\\data\\")), QStringLiteral("C:\\data\\"));
    EXPECT_EQ(CheckPathEnd(QStringLiteral("/tmp/a")), QStringLiteral("/tmp/a/"));
    // An empty path stays empty; an added slash would turn it into the root folder.
    EXPECT_EQ(CheckPathEnd(QString()), QString());
    EXPECT_TRUE(GetTempDir().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(GetTempDir()).isDir());
}

TEST(FileUtils, CopyAndEraseFileLists)
{
    const QString dir = makeDir(QStringLiteral("copy"));
    writeFile(dir + QStringLiteral("/a.txt"), "A");
    writeFile(dir + QStringLiteral("/b.txt"), "B");
    const QString out = dir + QStringLiteral("/out/");
    // Sources form one list parted by semicolons. The out folder does not exist yet, so the copy
    // has to create it.
    EXPECT_TRUE(WinFileCopy(nullptr, dir + QStringLiteral("/a.txt;") + dir + QStringLiteral("/b.txt"), out, false, false));
    EXPECT_EQ(ReadFromFile(out + QStringLiteral("a.txt")), QStringLiteral("A"));
    EXPECT_EQ(ReadFromFile(out + QStringLiteral("b.txt")), QStringLiteral("B"));

    // A collision gets a free name when asked, else the copy replaces the file.
    EXPECT_TRUE(WinFileCopy(nullptr, dir + QStringLiteral("/b.txt"), out + QStringLiteral("a.txt"), true, false));
    EXPECT_EQ(ReadFromFile(out + QStringLiteral("a.txt")), QStringLiteral("A"));
    EXPECT_EQ(ReadFromFile(out + QStringLiteral("a (2).txt")), QStringLiteral("B"));
    EXPECT_TRUE(WinFileCopy(nullptr, dir + QStringLiteral("/b.txt"), out + QStringLiteral("a.txt"), false, false));
    EXPECT_EQ(ReadFromFile(out + QStringLiteral("a.txt")), QStringLiteral("B"));
    EXPECT_FALSE(WinFileCopy(nullptr, dir + QStringLiteral("/none.txt"), out, false, false));

    // A refused confirmation cancels.
    {
        // The block limits the refusal to this erase; the next one passes the same flags and must
        // succeed.
        ScopedHook<TConfirmFileOpFunc> refuse(ConfirmFileOpHook, [](QObject *, const QString &) { return false; });
        EXPECT_FALSE(WinFileErase(nullptr, out + QStringLiteral("a.txt"), false, true));
    }
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("a.txt")));

    EXPECT_TRUE(WinFileErase(nullptr, out + QStringLiteral("a.txt;") + out + QStringLiteral("b.txt"), false, true));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("a.txt")));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("b.txt")));
    // Only "a (2).txt" is left here, so the wildcard has exactly one file to match.
    EXPECT_TRUE(WinFileErase(nullptr, out + QStringLiteral("*.txt"), false, false));
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
}

TEST(FileUtils, FindFilesTempNamesAndReading)
{
    const QString dir = makeDir(QStringLiteral("find"));
    writeFile(dir + QStringLiteral("/one.sql"), "1");
    writeFile(dir + QStringLiteral("/.hidden.sql"), "h");
    writeFile(dir + QStringLiteral("/note.txt"), "n");
    writeFile(dir + QStringLiteral("/sub/two.sql"), "2");
    writeFile(dir + QStringLiteral("/.skip/three.sql"), "3");

    QStringList found;
    FindFilesInDir(dir, QStringLiteral("*.sql"), found, false);
    EXPECT_EQ(found, (QStringList{dir + QStringLiteral("/.hidden.sql"), dir + QStringLiteral("/one.sql")}));
    found.clear();
    // The slash at the end of dir must not be doubled in the results. The search enters sub but
    // not .skip, although dot files themselves are matched.
    FindFilesInDir(dir + QLatin1Char('/'), QStringLiteral("*.sql"), found, true);
    EXPECT_EQ(found, (QStringList{dir + QStringLiteral("/.hidden.sql"), dir + QStringLiteral("/one.sql"),
                                  dir + QStringLiteral("/sub/two.sql")}));

    // The call also creates the file, empty, which keeps the second call from getting the same
    // name.
    const QString t1 = CreatTempFileName(dir, QStringLiteral("dk"));
    const QString t2 = CreatTempFileName(dir, QStringLiteral("dk"));
    EXPECT_NE(t1, t2);
    EXPECT_TRUE(QFileInfo(t1).fileName().startsWith(QStringLiteral("dk")));
    EXPECT_TRUE(QFile::exists(t1));
    EXPECT_EQ(QFileInfo(t1).size(), 0);

    qint64 n = 0;
    EXPECT_EQ(ReadFromFile(dir + QStringLiteral("/sub/two.sql"), n), QByteArray("2"));
    EXPECT_EQ(n, 1);
    EXPECT_THROW(ReadFromFile(dir + QStringLiteral("/missing")), EStreamError);
    EXPECT_EQ(WinBrowseForFolder(nullptr), QString()); // no window layer: cancelled
}
