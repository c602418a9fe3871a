/*
 * Exercises a local disk storage and an FTP storage through the same stream, folder and listing
 * calls, together with the settings text and path helpers they rely on. Callers pass local paths
 * to both; the FTP storage swaps the local root for the server root, and the tests then look for
 * the result in the test server's folder on disk. Roots are set first and SetConnected(true)
 * follows, because the FTP storage ignores a new server root while connected and refuses work
 * until then. The two kinds differ in places, such as copying onto an existing file, and the tests
 * pin those differences down.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "LocalServers.h"
#include "foundation/storage/FileStorage.h"
#include "foundation/storage/MyStorage.h"

namespace {

// Answers a marker text when the file cannot be opened, so a missing file is not mistaken for an
// empty one.
QByteArray readFile(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Force selects StreamPut, which creates missing folders; otherwise StreamUpload is used, which
// fails when the folder is not there. The data is set before the buffer is opened, so reading
// starts at its first byte.
bool put(IStorage &S, const QString &Path, const QByteArray &Data, bool Force)
{
    QBuffer b;
    b.setData(Data);
    b.open(QIODevice::ReadOnly);
    return Force ? S.StreamPut(&b, Path) : S.StreamUpload(&b, Path);
}

// Returns whatever reached the buffer. An empty result can be an empty file or a failure, so a
// caller that cares passes Ok.
QByteArray get(IStorage &S, const QString &Path, bool *Ok = nullptr)
{
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    const bool ok = S.StreamDownLoad(Path, &b);
    if (Ok)
        *Ok = ok;
    return b.data();
}

} // namespace

TEST(StorageSettings, MakeAndExtract)
{
    const QString s = MakeSettings(QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("21"));
    EXPECT_EQ(s, QStringLiteral("server:h;user:u;Pass:p;Port:21"));
    EXPECT_EQ(ExtractSetting(ftpvPort, s, QStringLiteral("0")), QStringLiteral("21")); // last item, to the end
    EXPECT_EQ(ExtractSetting(ftpvUser, s, QString()), QStringLiteral("u"));
    // The port is missing from this text, so the caller's default comes back.
    EXPECT_EQ(ExtractSetting(ftpvPort, QStringLiteral("server:h;user:u;Pass:p"), QStringLiteral("21")),
              QStringLiteral("21"));
    // Keys are matched with their case.
    EXPECT_EQ(ExtractSetting(ftpvPass, QStringLiteral("server:h;pass:x"), QStringLiteral("none")),
              QStringLiteral("none"));

    // Separators inside values survive the round trip, also through a storage's settings.
    const QString pw = QStringLiteral("a:b;c\\d:;");
    // The password holds both separators and a backslash, and ends in separators right where the
    // next item begins. A plain cut at ":" or ";" would spoil it and the port behind it.
    const QString t = MakeSettings(QStringLiteral("ftp.example"), QStringLiteral("ali;x"), pw, QStringLiteral("2121"));
    EXPECT_EQ(ExtractSetting(ftpvPass, t, QString()), pw);
    EXPECT_EQ(ExtractSetting(ftpvUser, t, QString()), QStringLiteral("ali;x"));
    EXPECT_EQ(ExtractSetting(ftpvServer, t, QString()), QStringLiteral("ftp.example"));
    TMyStorageFtp ftp;
    ftp.SetSettings(t);
    EXPECT_EQ(ftp.Host(), QStringLiteral("ftp.example"));
    EXPECT_EQ(ftp.Port(), 2121);
    EXPECT_EQ(ftp.UserName(), QStringLiteral("ali;x"));
    EXPECT_EQ(ftp.SettingsList().Values(QStringLiteral("Pass")), pw);

    // A missing or unreadable port gives 21.
    ftp.SetSettings(QStringLiteral("server:h;user:u;Pass:p;Port:x"));
    EXPECT_EQ(ftp.Port(), 21);
    // GetSettings uses another form than MakeSettings, name=value joined by commas. It still shows
    // the unreadable port as given, although Port() answers 21.
    EXPECT_EQ(ftp.GetSettings(), QStringLiteral("server=h,user=u,Pass=p,Port=x"));
}

TEST(StorageSettings, PathHelpers)
{
    // Backslashes become slashes and repeated ones shrink to one, so a leading double backslash
    // ends up as a single slash. Empty text becomes the root "/".
    EXPECT_EQ(_NormalizeLocal(QStringLiteral("C:/a//b")), QStringLiteral("C:/a/b"));
    EXPECT_EQ(_NormalizeLocal(QString()), QStringLiteral("/"));
    EXPECT_EQ(_NormalizeLocal(QStringLiteral("\\\\srv\\share\\x")), QStringLiteral("/srv/share/x"));
    EXPECT_EQ(_NormalizeRemote(QStringLiteral("\\a\\\\b//c")), QStringLiteral("/a/b/c"));
    // A closing slash is added only when there is none, so calling it twice does no harm.
    EXPECT_EQ(_CheckPathEndRemote(QStringLiteral("/att")), QStringLiteral("/att/"));
    EXPECT_EQ(_CheckPathEndRemote(QStringLiteral("/att/")), QStringLiteral("/att/"));
    EXPECT_EQ(_CheckPathEndLocal(QString()), QStringLiteral("/"));
}

TEST(StorageManager, KindsAndRegistration)
{
    registerStorages();
    registerStorages(); // a second registration adds nothing
    EXPECT_EQ(TFileStorageManager::Classes().size(), 2u);
    IFileStorageManagerPtr m = CreateStorageManager();
    // The dummy call gives the local kind and the plain call the FTP kind.
    EXPECT_NE(dynamic_cast<TMyStorageLocal *>(m->CreateFilesStorageDummy().get()), nullptr);
    EXPECT_NE(dynamic_cast<TMyStorageFtp *>(m->CreateFilesStorage().get()), nullptr);
    // Kinds are numbered from 0, so with two registered 2 is out of range and gives null, not an
    // exception.
    EXPECT_EQ(CreateStorage(2), nullptr);
    EXPECT_NE(dynamic_cast<TMyStorageFtp *>(CreateStorage(1).get()), nullptr);
}

TEST(StorageFtp, TranslatesLocalPathsBelowTheServerRoot)
{
    TMyStorageFtp ftp;
    ftp.SetLocalRoot(QStringLiteral("/att/"));
    ftp.SetServerRoot(QStringLiteral("/files"));
    // The local root is cut off and the rest goes below the server root: "/att/" + "doc/1/a.jpg"
    // becomes "/files/doc/1/a.jpg". The missing slash at the end of the server root is supplied.
    EXPECT_EQ(ftp.TranslatePath(QStringLiteral("/att/doc/1/a.jpg")), QStringLiteral("/files/doc/1/a.jpg"));
    // A relative path is taken as already lying below the local root, so it gives the same server
    // path.
    EXPECT_EQ(ftp.TranslatePath(QStringLiteral("doc/1/a.jpg")), QStringLiteral("/files/doc/1/a.jpg"));
    EXPECT_EQ(ftp.TranslatePath(QStringLiteral("\\att\\doc\\2\\b.pdf")), QStringLiteral("/files/doc/2/b.pdf"));
    // The root's text standing later in a path does not cut its beginning off.
    EXPECT_EQ(ftp.TranslatePath(QStringLiteral("/x/att/c.jpg")), QStringLiteral("/files/x/att/c.jpg"));
    EXPECT_EQ(ftp.RemoteToLocalPath(QStringLiteral("/files/doc/1/a.jpg")), QStringLiteral("/att/doc/1/a.jpg"));
}

// Starts a test FTP server and prepares a storage for it but does not connect, so each test
// decides when to do so and can still change the settings.
class StorageFtpLive : public ::testing::Test
{
protected:
    // A password holding both separators of the settings text.
    const QString Pass = QStringLiteral("s3:cr;t");
    std::unique_ptr<TestFtpServer> Server;
    // Declared after Server, so it is destroyed first, while the server is still there.
    std::shared_ptr<TMyStorageFtp> Ftp;

    void SetUp() override
    {
        Server = std::make_unique<TestFtpServer>(QStringLiteral("att"), Pass);
        // A server that is not available skips the test; another problem with it is a real
        // failure.
        if (Server->Missing())
            GTEST_SKIP() << Server->Problem().toStdString();
        ASSERT_TRUE(Server->Problem().isEmpty()) << Server->Problem().toStdString();
        Ftp = std::make_shared<TMyStorageFtp>();
        Ftp->SetSettings(MakeSettings(QStringLiteral("127.0.0.1"), QStringLiteral("att"), Pass,
                                      QString::number(Server->Port())));
        Ftp->SetLocalRoot(QStringLiteral("/att/"));
        Ftp->SetServerRoot(QStringLiteral("/files"));
    }
};

TEST_F(StorageFtpLive, NeedsTheConnectedFlag)
{
    // Connect() succeeds but does not set the flag, so transfers and listings are still refused
    // until SetConnected(true).
    ASSERT_TRUE(Ftp->Connect()) << Ftp->GetErrorMsg().toStdString();
    EXPECT_FALSE(put(*Ftp, QStringLiteral("/att/a.txt"), "x", true));
    EXPECT_EQ(Ftp->GetErrorNo(), ftpErrNotConnected);
    QStringList list;
    EXPECT_FALSE(Ftp->ListFiles(list, QStringLiteral("/att/"), QString()));
    EXPECT_EQ(Ftp->GetErrorNo(), ftpErrNotConnected);
    Ftp->SetConnected(true);
    ASSERT_TRUE(Ftp->GetConnected());
    // Roots do not change while connected.
    Ftp->SetServerRoot(QStringLiteral("/other"));
    EXPECT_EQ(Ftp->GetServerRoot(), QStringLiteral("/files"));
}

TEST_F(StorageFtpLive, WrongPasswordFailsToConnect)
{
    Ftp->SetSettings(MakeSettings(QStringLiteral("127.0.0.1"), QStringLiteral("att"), QStringLiteral("wrong"),
                                  QString::number(Server->Port())));
    Ftp->SetConnected(true);
    // The flag stays false after a refused login, so GetConnected() has to be asked after
    // SetConnected(true), which reports nothing itself.
    EXPECT_FALSE(Ftp->GetConnected());
    EXPECT_NE(Ftp->GetErrorNo(), 0);
    EXPECT_FALSE(Ftp->GetErrorMsg().contains(Pass));
}

TEST_F(StorageFtpLive, PutCreatesFoldersUploadDoesNot)
{
    Ftp->SetConnected(true);
    ASSERT_TRUE(Ftp->GetConnected()) << Ftp->GetErrorMsg().toStdString();
    const QString file = QStringLiteral("/att/doc/1/a.jpg");
    // The folders doc/1 do not exist yet. The upload fails with the folder error and leaves no
    // file behind.
    EXPECT_FALSE(put(*Ftp, file, "first", false));
    EXPECT_EQ(Ftp->GetErrorNo(), ftpErrDirNotFound);
    EXPECT_EQ(Ftp->LastErrorNo(), ftpErrDirNotFound);
    EXPECT_FALSE(QFile::exists(Server->Root() + QStringLiteral("/files/doc/1/a.jpg")));

    ASSERT_TRUE(put(*Ftp, file, "first", true)) << Ftp->GetErrorMsg().toStdString();
    // A success sets the error number back to 0.
    EXPECT_EQ(Ftp->GetErrorNo(), 0);
    EXPECT_EQ(readFile(Server->Root() + QStringLiteral("/files/doc/1/a.jpg")), QByteArray("first"));
    // Now the folder exists: a plain upload replaces the file.
    QByteArray binary("\x00\x01\r\n\xff", 5);
    // The five bytes include a NUL, a CRLF and 0xFF. A text transfer or a C string would change
    // their number, which the size check below compares with 5 as well.
    ASSERT_TRUE(put(*Ftp, file, binary, false));
    bool ok = false;
    EXPECT_EQ(get(*Ftp, file, &ok), binary);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Ftp->FileExists(file));
    EXPECT_TRUE(Ftp->DirExists(QStringLiteral("/att/doc/1/")));
    EXPECT_FALSE(Ftp->DirExists(QStringLiteral("/att/doc/2")));
    TFileInfo info;
    ASSERT_TRUE(Ftp->GetFileInfo(file, info));
    EXPECT_EQ(info.FileSize, 5);
    EXPECT_TRUE(info.FileTime.isValid());

    // Long names stay whole.
    const QString longName = QStringLiteral("/att/doc/1/") + QString(150, QLatin1Char('n')) + QStringLiteral(".pdf");
    // The name has 150 letters plus ".pdf", 154 characters, and must arrive uncut.
    ASSERT_TRUE(put(*Ftp, longName, "long", false));
    EXPECT_TRUE(QFile::exists(Server->Root() + QStringLiteral("/files/doc/1/") + QString(150, QLatin1Char('n'))
                              + QStringLiteral(".pdf")));

    // Starts as true so that get has to write false.
    bool missing = true;
    get(*Ftp, QStringLiteral("/att/doc/1/none.jpg"), &missing);
    EXPECT_FALSE(missing);
    // The message names the translated path on the server, not the local one that was passed in.
    EXPECT_EQ(Ftp->GetErrorMsg(), QStringLiteral("/files/doc/1/none.jpg"));
}

TEST_F(StorageFtpLive, FoldersListsAndFileOperations)
{
    Ftp->SetConnected(true);
    ASSERT_TRUE(Ftp->GetConnected()) << Ftp->GetErrorMsg().toStdString();
    ASSERT_TRUE(put(*Ftp, QStringLiteral("/att/d/a.jpg"), "a", true));
    ASSERT_TRUE(put(*Ftp, QStringLiteral("/att/d/b.txt"), "b", true));
    // TreeMake creates both missing levels in one call, sub and then deeper.
    ASSERT_TRUE(Ftp->TreeMake(QStringLiteral("/att/d/sub/deeper")));
    ASSERT_TRUE(Ftp->DirMake(QStringLiteral("/att/empty")));

    QStringList list;
    ASSERT_TRUE(Ftp->ListFiles(list, QStringLiteral("/att/d"), QStringLiteral("*.jpg")));
    EXPECT_EQ(list, QStringList{QStringLiteral("a.jpg")});
    // The list holds just the new answer; a.jpg from the call before is gone.
    ASSERT_TRUE(Ftp->ListDirs(list, QStringLiteral("/att/d"), QString()));
    EXPECT_EQ(list, QStringList{QStringLiteral("sub")});
    // An empty folder is a success with an empty list here, while the local storage answers false
    // for one.
    EXPECT_TRUE(Ftp->ListFiles(list, QStringLiteral("/att/empty"), QString()));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(Ftp->ListFiles(list, QStringLiteral(".."), QString()));

    EXPECT_FALSE(Ftp->DirMake(QStringLiteral("/att/empty")));
    EXPECT_EQ(Ftp->GetErrorNo(), ftpErrExists);
    EXPECT_FALSE(Ftp->DirRemove(QStringLiteral("/att/d")));
    EXPECT_EQ(Ftp->GetErrorNo(), ftpErrNotEmpty);
    EXPECT_EQ(Ftp->GetErrorMsg(), QStringLiteral("/files/d"));

    // The second argument is a bare name, and the file stays in its folder.
    ASSERT_TRUE(Ftp->FileRename(QStringLiteral("/att/d/b.txt"), QStringLiteral("c.txt")));
    EXPECT_EQ(readFile(Server->Root() + QStringLiteral("/files/d/c.txt")), QByteArray("b"));
    // Copy replaces an existing target on the server.
    ASSERT_TRUE(Ftp->FileCopy(QStringLiteral("/att/d/a.jpg"), QStringLiteral("/att/d/c.txt")));
    EXPECT_EQ(readFile(Server->Root() + QStringLiteral("/files/d/c.txt")), QByteArray("a"));
    ASSERT_TRUE(Ftp->FileMove(QStringLiteral("/att/d/c.txt"), QStringLiteral("/att/empty/c.txt")));
    ASSERT_TRUE(Ftp->FileDelete(QStringLiteral("/att/empty/c.txt")));
    EXPECT_FALSE(QFile::exists(Server->Root() + QStringLiteral("/files/empty/c.txt")));
    // Fails on this storage and leaves sub/deeper in place, which the steps below still need. The
    // local TreeRemove does empty a tree.
    EXPECT_FALSE(Ftp->TreeRemove(QStringLiteral("/att/d")));

    ASSERT_TRUE(Ftp->DirRename(QStringLiteral("/att/empty"), QStringLiteral("/att/renamed")));
    EXPECT_TRUE(QFileInfo(Server->Root() + QStringLiteral("/files/renamed")).isDir());
    // Erase empties one level and removes the folder; "sub" still holds "deeper".
    EXPECT_FALSE(Ftp->DirErase(QStringLiteral("/att/d")));
    EXPECT_TRUE(Ftp->DirRemove(QStringLiteral("/att/d/sub/deeper")));
    // With deeper removed, sub is empty, so erasing one level is now enough and d itself goes too.
    EXPECT_TRUE(Ftp->DirErase(QStringLiteral("/att/d")));
    EXPECT_FALSE(QFileInfo::exists(Server->Root() + QStringLiteral("/files/d")));

    ASSERT_TRUE(Ftp->DirChange(QStringLiteral("/att/renamed")));
    // The current folder is kept as a server path with a closing slash.
    EXPECT_EQ(Ftp->GetCurrentDir(), QStringLiteral("/files/renamed/"));
    EXPECT_FALSE(Ftp->DirChange(QStringLiteral("/att/none")));
    EXPECT_EQ(Ftp->GetErrorNo(), ftpErrDirNotFound);
    // The failed change above did not move the current folder, so one step up from /files/renamed/
    // gives /files/.
    ASSERT_TRUE(Ftp->DirChange(QStringLiteral("..")));
    EXPECT_EQ(Ftp->GetCurrentDir(), QStringLiteral("/files/"));
}

TEST(StorageFtpErrors, NumbersFromServerReplies)
{
    EXPECT_EQ(FtpErrorNo(7 /* could not connect */, 0, QString()), ftpErrSocket);
    // The same reply code 550 stands for several failures, so the words of the reply decide
    // between them. With the last argument true, a missing path counts as a missing folder.
    EXPECT_EQ(FtpErrorNo(21 /* quote error */, 550, QStringLiteral("550 Directory not empty.")), ftpErrNotEmpty);
    EXPECT_EQ(FtpErrorNo(21, 550, QStringLiteral("550 File exists.")), ftpErrExists);
    EXPECT_EQ(FtpErrorNo(21, 550, QStringLiteral("550 No such file or directory."), true), ftpErrDirNotFound);
    EXPECT_EQ(FtpErrorNo(21, 553, QStringLiteral("553 Not allowed.")), ftpErrFileName);
    EXPECT_EQ(FtpErrorNo(67 /* login denied */, 530, QStringLiteral("530 Authentication failed.")), ftpErrGeneral);
}

class StorageLocal : public ::testing::Test
{
protected:
    // Deletes the folder and its content when the fixture is destroyed, so no test sees another
    // one's files.
    QTemporaryDir Dir;
    std::shared_ptr<TMyStorageLocal> Local = std::make_shared<TMyStorageLocal>();
    QString Root;

    void SetUp() override
    {
        // Ends in a slash, so tests can append relative names directly.
        Root = Dir.path() + QStringLiteral("/att/");
        QDir().mkpath(Root);
        Local->SetLocalRoot(Root);
        Local->SetConnected(true);
    }
};

TEST_F(StorageLocal, SameOperationsOnDisk)
{
    // Remembered to show at the end that DirChange moves the storage's own current folder and not
    // that of the process.
    const QString cwd = QDir::currentPath();
    EXPECT_FALSE(put(*Local, Root + QStringLiteral("doc/1/a.jpg"), "x", false));
    ASSERT_TRUE(put(*Local, Root + QStringLiteral("doc/1/a.jpg"), "first", true));
    EXPECT_EQ(readFile(Root + QStringLiteral("doc/1/a.jpg")), QByteArray("first"));
    // A relative path is taken below the root.
    ASSERT_TRUE(put(*Local, QStringLiteral("doc/1/a.jpg"), "second", false));
    EXPECT_EQ(readFile(Root + QStringLiteral("doc/1/a.jpg")), QByteArray("second"));
    EXPECT_EQ(get(*Local, QStringLiteral("doc/1/a.jpg")), QByteArray("second"));
    EXPECT_TRUE(Local->FileExists(QStringLiteral("doc/1/a.jpg")));
    EXPECT_TRUE(Local->DirExists(Root + QStringLiteral("doc/1/")));
    TFileInfo info;
    ASSERT_TRUE(Local->GetFileInfo(QStringLiteral("doc/1/a.jpg"), info));
    // "second" has six bytes.
    EXPECT_EQ(info.FileSize, 6);
    EXPECT_FALSE(Local->GetFileInfo(QStringLiteral("doc/1/none.jpg"), info));

    ASSERT_TRUE(put(*Local, QStringLiteral("doc/1/b.jpg"), "b", false));
    // Unlike the FTP storage, this one refuses to copy onto an existing file, which keeps its
    // content.
    EXPECT_FALSE(Local->FileCopy(QStringLiteral("doc/1/a.jpg"), QStringLiteral("doc/1/b.jpg")));
    EXPECT_EQ(readFile(Root + QStringLiteral("doc/1/b.jpg")), QByteArray("b"));

    QStringList list;
    ASSERT_TRUE(Local->ListFiles(list, QStringLiteral("doc/1"), QStringLiteral("*.jpg")));
    EXPECT_EQ(list, (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    ASSERT_TRUE(Local->DirMake(QStringLiteral("empty")));
    // An empty folder answers false here, so false alone does not prove that the folder is
    // missing.
    EXPECT_FALSE(Local->ListFiles(list, QStringLiteral("empty"), QString()));

    // A deep tree is emptied; the folder itself stays.
    ASSERT_TRUE(Local->TreeMake(QStringLiteral("doc/1/x/y/z")));
    ASSERT_TRUE(put(*Local, QStringLiteral("doc/1/x/y/z/deep.txt"), "d", false));
    EXPECT_TRUE(Local->TreeRemove(QStringLiteral("doc")));
    EXPECT_TRUE(QDir(Root + QStringLiteral("doc")).isEmpty());
    EXPECT_TRUE(QFileInfo(Root + QStringLiteral("doc")).isDir());

    ASSERT_TRUE(Local->DirChange(QStringLiteral("empty")));
    EXPECT_EQ(Local->GetCurrentLocal(), Root + QStringLiteral("empty/"));
    EXPECT_EQ(QDir::currentPath(), cwd);
}
