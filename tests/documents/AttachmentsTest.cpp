/*
 * Checks how attachments move between memory, the glob_attachments table and the file storage.
 * Files or streams enter a list through AddItem(); Save() writes their rows and stores the
 * contents under names made of id and owner; Load() reads the rows back and LoadData() fetches the
 * contents and compares the checksum. The same path is run through a document, where rows and
 * files have to succeed or be undone together. The storage is reached through the shared
 * StorageHelper, which the fixture replaces by one working on a temporary folder. The remaining
 * tests cover connection settings, file type names and the upgrade of the tables.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "documents/forms/UserPromptBoxes.h"
#include "DocTestDb.h"
#include "LocalServers.h"
#include "controls/MsgBox.h"
#include "documents/CustomDoc.h"
#include "documents/CustomModule.h"
#include "documents/attach/Attachments.h"
#include "documents/attach/DocAttachments.h"
#include "documents/attach/ListViewUtils.h"
#include "documents/attach/MyStorageHelper.h"
#include "foundation/ScopedHook.h"
#include "foundation/SimpleStringList.h"
#include "foundation/files/FileUtils.h"
#include "foundation/storage/MyStorage.h"

namespace {

using doctest::AllRights;

// Attachments kept in a folder storage below a temporary root.
class AttachmentsTest : public doctest::DocDbTest
{
protected:
    QStringList SchemaFiles() const override
    {
        // Extends the base list instead of replacing it: Module() needs tables of the base schema,
        // such as admn_doc_types, besides the attachment tables.
        return DocDbTest::SchemaFiles() << QStringLiteral("sql/schema/05_documents_attach.sql");
    }
    void SetUp() override
    {
        DocDbTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterDocAttachments();
        // The cached attachment kinds may come from the database of an earlier test, so they are
        // dropped. Without such a list there is nothing to clear.
        if (TCacheList *l = CacheManager().GetListByKey(ckAttachmentTypes))
            l->Clear();
        Prompts.Install(UserPrompts(), UserPromptBoxes());
        // Every box is answered with OK, so no notice or question stops a test.
        Answers.Install(MsgBoxHookSlot(), [](const QString &, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                             TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            return msbOk;
        });
        Root = Dir.path() + QStringLiteral("/store");
        // DummyFtp together with LocalPath turns the storage into a plain folder, so most tests
        // need no server.
        Settings.SetValues(QStringLiteral("EnableFtp"), QStringLiteral("1"));
        Settings.SetValues(QStringLiteral("DummyFtp"), QStringLiteral("1"));
        Settings.SetValues(QStringLiteral("LocalPath"), Root);
        // Install() has to come before the calls below, as they reach the new helper through the
        // shared StorageHelper. The helper gets the address of Settings, which is a member and so
        // outlives it: TearDown() takes the helper out.
        Storage.Install(StorageHelper, std::make_shared<TMyStorageHelper>(&Settings));
        StorageHelper->IntailizeSettings(&Settings);
        StorageHelper->SetConnected(true);
        // The slash at the end matters: local file names are the folder with the name appended
        // directly.
        StorageHelper->SetTempFolder(Dir.path() + QStringLiteral("/tmp/"));
        QDir().mkpath(StorageHelper->TempFolder());
    }
    void TearDown() override
    {
        Storage.Reset();
        DocDbTest::TearDown();
        Answers.Reset();
    }

    QString WriteFile(const QString &Name, const QByteArray &Data)
    {
        const QString path = Dir.path() + QLatin1Char('/') + Name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Data);
        // The file is closed, and with that written out, when f goes out of scope, so the caller
        // can read it at once.
        return path;
    }
    QString StoredFile(quint32 Id, qint64 Owner, const QString &Folder = QStringLiteral("DocAttachments"))
    {
        // Id 5 of owner 77 gives "<Root>/DocAttachments/5-77". The folder depends on the
        // attachment kind, images of items being kept in "ItemImages".
        return QStringLiteral("%1/%2/%3-%4").arg(Root, Folder).arg(Id).arg(Owner);
    }
    QByteArray FileData(const QString &Path)
    {
        QFile f(Path);
        // A missing file and an empty one both give an empty array, so a comparison is telling
        // only with content that is not empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A module of a document type that keeps attachments.
    std::unique_ptr<TCustomModule> Module()
    {
        // Written to the program's settings in the database, which are separate from the Settings
        // list of the fixture.
        SetSetting(QStringLiteral("EnableFtp"), QStringLiteral("1"));
        // IGNORE lets a test call this twice without failing on row 301. DocAttach=1 in MoreData
        // is what gives documents of this type their attachments.
        Exec(QStringLiteral("INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                            "MainType, DocNoFormat, MoreData) VALUES (301, '301', 'نوع', 'Type', 3, '####', "
                            "'DocAttach=1')"));
        auto m = MakeModule<TCustomModule>(qint16(301), Engine.get());
        m->SetPremissions(AllRights);
        return m;
    }
    static TDocAttachments *Attach(TCustomModule &M)
    {
        // Null when the document has no attachments or they are of another class.
        return dynamic_cast<TDocAttachments *>(M.Doc()->Attachments());
    }
    int Rows(const QString &Cond = QStringLiteral("1=1"))
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_attachments WHERE %1").arg(Cond)).toInt();
    }

    QTemporaryDir Dir;
    QString Root;
    TSimpleStringList Settings;
    ScopedHook<TMsgBox> Answers;
    // The models' notices and questions come up as message boxes, as in the program.
    ScopedHook<TUserPrompts> Prompts;
    ScopedHook<std::shared_ptr<TMyStorageHelper>> Storage;
};

TEST(AttachmentChecksum, SumsTheBytesAsUnsigned)
{
    struct Case
    {
        QByteArray Data;
        qint64 Sum;
    };
    // "abc" is 97 + 98 + 99 = 294. The byte ff counts as 255, so the third case gives 256; read as
    // signed it would be -1 + 1 = 0.
    const Case cases[] = {
        {QByteArray("abc"), 294},
        {QByteArray(), 0},
        {QByteArray("\xff\x01", 2), 256},
        {QByteArray(4, '\0'), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AttachCheckSum(c.Data), c.Sum) << c.Data.toHex().constData();
    // The position of a stream is kept.
    QBuffer b;
    b.setData("xabc");
    b.open(QIODevice::ReadOnly);
    // The sum covers the stream from its start, not from the position: 'x' is 120, so 120 + 294 =
    // 414 is expected, and the position must be 2 again afterwards.
    b.seek(2);
    EXPECT_EQ(AttachCheckSum(&b), 294 + 'x');
    EXPECT_EQ(b.pos(), 2);
}

TEST_F(AttachmentsTest, EmptyMissingAndStreamContent)
{
    TAttachmentItems list(AttachTypeDocument, Engine.get());
    // Content without bytes is refused with a null result, be it a file or a stream, and so is a
    // path that does not exist. The list stays empty.
    EXPECT_EQ(list.AddItem(WriteFile(QStringLiteral("empty.txt"), QByteArray())), nullptr);
    EXPECT_EQ(list.AddItem(Dir.path() + QStringLiteral("/missing.txt")), nullptr);
    QBuffer none;
    none.open(QIODevice::ReadOnly);
    EXPECT_EQ(list.AddItem(&none), nullptr);
    EXPECT_EQ(list.Count(), 0);

    QBuffer content;
    content.setData("abc");
    content.open(QIODevice::ReadOnly);
    TAttachmentItem *a = list.AddItem(&content);
    ASSERT_NE(a, nullptr);
    // A stream has no file name to take an extension from.
    EXPECT_TRUE(a->FileExt().isEmpty());
    EXPECT_EQ(a->ChkSum(), 294);
    EXPECT_FALSE(list.Validate()) << "an attachment needs a name";
    a->SetAttachName(QStringLiteral("إيصال"));
    // The owner is set by hand here, since no document is involved; it becomes the second part of
    // the stored name.
    a->SetAttachOwner(77);
    ASSERT_TRUE(list.Save());
    ASSERT_NE(a->AttachId(), 0u);
    // Opened locally without an extension, stored under its id and owner.
    EXPECT_EQ(a->AttachFileName(), StorageHelper->TempFolder() + QString::number(a->AttachId()));
    EXPECT_EQ(FileData(StoredFile(a->AttachId(), 77)), QByteArray("abc"));
    // Name, checksum, size and kind: the first 3 is the length of "abc", the second the document
    // kind.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(AttachName, '|', `CheckSum`, '|', FileSize, '|', AttachTypeId) "
                                    "FROM glob_attachments")),
              QStringLiteral("إيصال|294|3|3"));

    // Removing an attachment that was never saved deletes nothing.
    QBuffer more;
    more.setData("z");
    more.open(QIODevice::ReadOnly);
    TAttachmentItem *b = list.AddItem(&more);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(list.Remove(b));
    // The item has no row yet, so there is nothing to remember for deletion. DeletedCount() stays
    // at 0 and the list counts as unchanged.
    EXPECT_EQ(list.DeletedCount(), 0);
    // False here means that there was nothing to save, not that saving failed.
    EXPECT_FALSE(list.Save()) << "nothing changed";
    EXPECT_EQ(Rows(), 1);
}

TEST_F(AttachmentsTest, LargeChecksumSurvivesSaveAndLoad)
{
    TAttachmentItems list(AttachTypeItemImage, Engine.get());
    // 8.5 million bytes of 255 sum to more than 2^31.
    QBuffer content;
    // 8500000 * 255 = 2167500000, above the signed 32-bit limit of 2147483647. A narrower type in
    // memory or in the column would change the sum on the way.
    content.setData(QByteArray(8500000, '\xff'));
    content.open(QIODevice::ReadOnly);
    TAttachmentItem *a = list.AddItem(&content);
    ASSERT_NE(a, nullptr);
    ASSERT_GT(a->ChkSum(), qint64(2147483647));
    a->SetAttachName(QStringLiteral("big"));
    a->SetAttachOwner(5);
    ASSERT_TRUE(list.Save());

    TAttachmentItems again(AttachTypeItemImage, Engine.get());
    again.SetLoadCond(QStringLiteral("(AttachTypeId=2) and (AttachOwner=5)"));
    ASSERT_EQ(again.Load(), 1);
    EXPECT_EQ(again.Items(0)->ChkSum(), a->ChkSum());
    // Load() reads just the rows; the content is fetched by LoadData(), which also checks it.
    EXPECT_FALSE(again.Items(0)->DataLoaded());
    EXPECT_TRUE(again.Items(0)->LoadData());
    // A stored file that changed no longer matches its checksum.
    QFile f(StoredFile(a->AttachId(), 5, QStringLiteral("ItemImages")));
    // ReadWrite keeps the content where WriteOnly would empty the file. One byte goes from 255 to
    // 0, so the size stays and the checksum alone reveals the change.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The explicit length is needed, as a zero byte would otherwise end the string before it
    // starts.
    f.write("\x00", 1);
    f.close();
    EXPECT_FALSE(again.Items(0)->LoadData());
}

TEST_F(AttachmentsTest, NewDocumentStoresItsFilesUnderItsId)
{
    // The owner id does not exist until the document is saved, so the files are added first and
    // get it during Save().
    auto m = Module();
    ASSERT_NE(Attach(*m), nullptr);
    ASSERT_TRUE(m->Doc()->New());
    EXPECT_EQ(Attach(*m)->AddItem(WriteFile(QStringLiteral("zero.pdf"), QByteArray())), nullptr);
    const QStringList names{QStringLiteral("scan.pdf"), QStringLiteral("photo.jpg")};
    for (const QString &n : names) {
        // Each file contains its own name, so a mix-up between the two stored files would show.
        TAttachmentItem *a = Attach(*m)->AddItem(WriteFile(n, n.toUtf8()));
        ASSERT_NE(a, nullptr);
        a->SetAttachName(n);
    }
    // The empty zero.pdf was refused above and does not count.
    ASSERT_EQ(Attach(*m)->Count(), 2);
    ASSERT_TRUE(m->Doc()->Save());
    const qint64 docId = m->Doc()->DocId();
    ASSERT_GT(docId, 0);
    EXPECT_EQ(Rows(QStringLiteral("AttachOwner=%1 AND AttachTypeId=3").arg(docId)), 2);
    TAttachmentItems *items = Attach(*m)->Items();
    for (int i = 0; i < 2; ++i) {
        TAttachmentItem *a = items->Items(i);
        EXPECT_FALSE(a->Modified());
        // The extension keeps its dot, as in ".pdf".
        EXPECT_EQ(a->FileExt(), names[i].mid(names[i].indexOf(QLatin1Char('.'))));
        // Two attachments of one owner differ only in their ids.
        EXPECT_EQ(FileData(StoredFile(a->AttachId(), docId)), names[i].toUtf8());
    }

    // Loading the document reads only its own type-3 rows.
    Exec(QStringLiteral("INSERT INTO glob_attachments (AttachName, AttachTypeId, AttachOwner, FileSize) VALUES "
                        "('other type', 2, %1, 1), ('other owner', 3, %2, 1)")
             .arg(docId)
             .arg(docId + 1));
    // A new document empties the list, so the two attachments found after Load() come from the
    // table and not from memory.
    ASSERT_TRUE(m->Doc()->New());
    EXPECT_EQ(Attach(*m)->Count(), 0);
    ASSERT_TRUE(m->Doc()->Load(docId));
    // Four rows are in the table by now; kind and owner together leave two.
    ASSERT_EQ(Attach(*m)->Count(), 2);
    TAttachmentItem *first = Attach(*m)->Items()->Items(0);
    const QString local = first->AttachFileName();
    // The item was just loaded from its row, so writing it out correctly also shows that its
    // stored content can be reached.
    EXPECT_TRUE(first->SaveToFile(local));
    EXPECT_EQ(FileData(local), names[0].toUtf8());
}

TEST_F(AttachmentsTest, FailedSaveLeavesNoOrphanAndRemovedFilesGoAfterCommit)
{
    auto m = Module();
    ASSERT_TRUE(m->Doc()->New());
    TAttachmentItem *keep = Attach(*m)->AddItem(WriteFile(QStringLiteral("a.txt"), "first"));
    ASSERT_NE(keep, nullptr);
    keep->SetAttachName(QStringLiteral("a"));
    ASSERT_TRUE(m->Doc()->Save());
    const qint64 docId = m->Doc()->DocId();
    // Id and path are noted now, because the item leaves the list with Remove().
    const quint32 keptId = keep->AttachId();
    const QString keptFile = StoredFile(keptId, docId);
    ASSERT_TRUE(QFile::exists(keptFile));

    // The stored attachment is removed and two are added; the row of the second cannot be
    // written (its kind does not exist), after the first one's file was uploaded.
    ASSERT_TRUE(Attach(*m)->Items()->Remove(0));
    TAttachmentItem *uploaded = Attach(*m)->AddItem(WriteFile(QStringLiteral("b.txt"), "second"));
    ASSERT_NE(uploaded, nullptr);
    uploaded->SetAttachName(QStringLiteral("b"));
    TAttachmentItem *failing = Attach(*m)->AddItem(WriteFile(QStringLiteral("c.txt"), "third"));
    ASSERT_NE(failing, nullptr);
    failing->SetAttachName(QStringLiteral("c"));
    failing->SetAttachmentTypeId(99);
    // Deleting the old row and inserting the new ones happen in one transaction, so the failure of
    // the third item undoes the work done for the other two.
    EXPECT_FALSE(m->Doc()->Save());
    // The one row is the old attachment, whose deletion was rolled back along with the insert of
    // "b".
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(QFile::exists(keptFile)) << "a removed file stays until the removal is committed";
    QStringList left = QDir(Root + QStringLiteral("/DocAttachments")).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{QFileInfo(keptFile).fileName()}) << "no file of a rolled-back row";
    // The id goes back to 0 and the item stays modified, so that the next save inserts it again;
    // with the old id it would refer to a row that was rolled back.
    EXPECT_EQ(uploaded->AttachId(), 0u);
    EXPECT_TRUE(uploaded->Modified());

    // Mended, the same save goes through: the removed row and its file are gone.
    failing->SetAttachmentTypeId(AttachTypeDocument);
    ASSERT_TRUE(m->Doc()->Save());
    EXPECT_EQ(Rows(QStringLiteral("AttachId=%1").arg(keptId)), 0);
    EXPECT_FALSE(QFile::exists(keptFile));
    // The two new attachments; the removed one no longer counts.
    EXPECT_EQ(Rows(QStringLiteral("AttachOwner=%1").arg(docId)), 2);
    EXPECT_EQ(FileData(StoredFile(uploaded->AttachId(), docId)), QByteArray("second"));
    EXPECT_EQ(FileData(StoredFile(failing->AttachId(), docId)), QByteArray("third"));
}

TEST_F(AttachmentsTest, StorageSettingsAndTemporaryFolder)
{
    // The helper installed by SetUp() is dropped, so that the one checked below is made from these
    // settings.
    StorageHelper.reset();
    TSimpleStringList s;
    s.SetValues(QStringLiteral("EnableFtp"), QStringLiteral("1"));
    s.SetValues(QStringLiteral("DummyFtp"), QStringLiteral("1"));
    s.SetValues(QStringLiteral("UseLocalTmp"), QStringLiteral("1"));
    s.SetValues(QStringLiteral("LocalPath"), Root);
    // %DbServer% is replaced by the name of the database server, also inside a longer text such as
    // the user name. The password contains ':' and ';' to show that such characters do not cut it
    // short.
    s.SetValues(QStringLiteral("FtpCon"),
                ScrambleFtpCon(MakeSettings(QStringLiteral("%DbServer%"), QStringLiteral("u-%DbServer%"),
                                            QStringLiteral("s3cr:t;"), QStringLiteral("21"))));
    TMyStorageHelper *h = FtpIntailizeSettings(&s);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->Connected());
    // UseLocalTmp puts the temporary folder below the program's data folder, and the folder is
    // created as part of the setup.
    EXPECT_EQ(h->TempFolder(), ProgramDataDir() + QStringLiteral("/MyTemp/"));
    EXPECT_TRUE(QDir(h->TempFolder()).exists());
    // The settings are read from the base storage class, so the cast must succeed before they can
    // be compared.
    auto *st = dynamic_cast<TMyBaseStorage *>(h->Storage());
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->SettingsList().Values(QStringLiteral("server")), Engine->ServerName());
    EXPECT_EQ(st->SettingsList().Values(QStringLiteral("user")), QStringLiteral("u-") + Engine->ServerName());
    EXPECT_EQ(st->SettingsList().Values(QStringLiteral("Pass")), QStringLiteral("s3cr:t;"));

    // Without "EnableFtp" nothing is made and a stored attachment has no local name.
    StorageHelper.reset();
    s.SetValues(QStringLiteral("EnableFtp"), QStringLiteral("0"));
    EXPECT_EQ(FtpIntailizeSettings(&s), nullptr);
    // The connection test goes by the list it is given: the fixture's own settings still work
    // although the call above made no helper.
    EXPECT_TRUE(TestFtpConnection(&Settings));
}

TEST_F(AttachmentsTest, FtpStorageWithTheScrambledPassword)
{
    TestFtpServer server(QStringLiteral("files"), QStringLiteral("p@ss;w:rd"));
    // A machine without the server skips the test, while a server that is present but has a
    // problem fails it.
    if (server.Missing())
        GTEST_SKIP() << server.Problem().toStdString();
    ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();
    TSimpleStringList s;
    s.SetValues(QStringLiteral("EnableFtp"), QStringLiteral("1"));
    // This switches from the folder to a real FTP connection. FtpPath "/" is the root that the
    // server offers.
    s.SetValues(QStringLiteral("DummyFtp"), QStringLiteral("0"));
    s.SetValues(QStringLiteral("LocalPath"), Root);
    s.SetValues(QStringLiteral("FtpPath"), QStringLiteral("/"));
    s.SetValues(QStringLiteral("FtpCon"),
                ScrambleFtpCon(MakeSettings(QStringLiteral("127.0.0.1"), QStringLiteral("files"),
                                            QStringLiteral("p@ss;w:rd"), QString::number(server.Port()))));
    StorageHelper.reset();
    ASSERT_NE(FtpIntailizeSettings(&s), nullptr);
    ASSERT_TRUE(StorageHelper->Connected());

    TAttachmentItems list(AttachTypeDocument, Engine.get());
    QBuffer content;
    content.setData("on the server");
    content.open(QIODevice::ReadOnly);
    TAttachmentItem *a = list.AddItem(&content);
    ASSERT_NE(a, nullptr);
    a->SetAttachName(QStringLiteral("remote"));
    a->SetAttachOwner(9);
    ASSERT_TRUE(list.Save());
    // The server keeps the same layout as the folder storage: kind folder, then id and owner.
    const QString onServer = QStringLiteral("%1/DocAttachments/%2-9").arg(server.Root()).arg(a->AttachId());
    EXPECT_EQ(FileData(onServer), QByteArray("on the server"));

    // A second list has none of the content in memory, so its data has to come from the server.
    TAttachmentItems again(AttachTypeDocument, Engine.get());
    again.SetLoadCond(QStringLiteral("AttachOwner=9"));
    ASSERT_EQ(again.Load(), 1);
    EXPECT_TRUE(again.Items(0)->LoadData());
    EXPECT_EQ(again.Items(0)->Data()->data(), QByteArray("on the server"));
    ASSERT_TRUE(again.Remove(0));
    // The file on the server goes with this save, not with Remove().
    ASSERT_TRUE(again.Save());
    EXPECT_FALSE(QFile::exists(onServer));

    // A wrong password does not connect.
    s.SetValues(QStringLiteral("FtpCon"), MakeSettings(QStringLiteral("127.0.0.1"), QStringLiteral("files"),
                                                       QStringLiteral("wrong"), QString::number(server.Port())));
    // The settings are passed unscrambled, which is accepted, so it is the password that makes the
    // connection fail.
    EXPECT_FALSE(TestFtpConnection(&s));
}

TEST(AttachmentFileTypes, NamesAndIcons)
{
    // A type the desktop does not know is named by its extension.
    EXPECT_EQ(GetFileTypeName(QStringLiteral("/x/scan.zzq")), QStringLiteral("ZZQ File"));
    EXPECT_FALSE(GetFileTypeName(QStringLiteral("/x/scan.pdf")).isEmpty());
    // Called before the first icon index is asked for. A type that is not known gets index 0.
    GetSystemImageLists();
    EXPECT_EQ(GetSystImgListIndex(QStringLiteral("/x/scan.zzq")), 0);
    const int pdf = GetSystImgListIndex(QStringLiteral("/x/a.pdf"));
    // Folder and file name differ while the extension is the same, so the index depends on the
    // type alone.
    EXPECT_EQ(GetSystImgListIndex(QStringLiteral("/y/b.pdf")), pdf) << "one icon per type";
}

TEST(FtpConnectionText, PasswordIsStoredScrambled)
{
    // The password has letters outside ASCII and a '#', so scrambling and reading back have to
    // keep more than plain text.
    const QString clear = MakeSettings(QStringLiteral("srv"), QStringLiteral("user"), QStringLiteral("كلمة#سر"),
                                       QStringLiteral("2121"));
    const QString stored = ScrambleFtpCon(clear);
    EXPECT_FALSE(stored.contains(QStringLiteral("كلمة")));
    EXPECT_TRUE(FtpConPasswordScrambled(stored));
    EXPECT_FALSE(FtpConPasswordScrambled(clear));
    // Text that is already scrambled is recognized and returned as it is, so saving the same
    // settings again does not make the password unreadable.
    EXPECT_EQ(ScrambleFtpCon(stored), stored) << "scrambled once only";
    EXPECT_EQ(UnscrambleFtpCon(stored), clear);
    // Just the password is scrambled; the server can be read from the stored text directly.
    EXPECT_EQ(ExtractSetting(ftpvServer, stored, QString()), QStringLiteral("srv"));
    // A clear password written by an older program reads as it is.
    EXPECT_EQ(UnscrambleFtpCon(clear), clear);
}

TEST_F(AttachmentsTest, ClearStoredPasswordIsWrittenBackScrambled)
{
    StorageHelper.reset();
    const QString clear = MakeSettings(QStringLiteral("srv"), QStringLiteral("u"), QStringLiteral("pw"),
                                       QStringLiteral("21"));
    // These go to the settings table, because the call below takes no list and works on the
    // program's own settings.
    SetSetting(QStringLiteral("DummyFtp"), QStringLiteral("1"));
    SetSetting(QStringLiteral("LocalPath"), Root);
    SetSetting(QStringLiteral("FtpCon"), clear);
    SetSetting(QStringLiteral("EnableFtp"), QStringLiteral("1"));
    ASSERT_NE(FtpIntailizeSettings(), nullptr);
    // Read from the table itself, to show that the scrambled form was stored and not merely used
    // in memory.
    const QString stored = Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='FtpCon'"));
    EXPECT_TRUE(FtpConPasswordScrambled(stored)) << stored.toStdString();
    EXPECT_EQ(UnscrambleFtpCon(stored), clear);
}

TEST_F(AttachmentsTest, UpgradeCreatesOrCompletesTheTables)
{
    TDbObject db(Engine.get());
    Exec(QStringLiteral("DROP TABLE glob_attachments"));
    Exec(QStringLiteral("DROP TABLE glob_attachment_types"));
    // With both tables gone, the upgrade has to create them and also fill in the kinds, since the
    // folder of kind 3 is looked up next.
    ASSERT_TRUE(TAttachmentItems::UpgradeTables(&db));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Folder FROM glob_attachment_types WHERE AttachTypeId=3")),
              QStringLiteral("DocAttachments"));
    Exec(QStringLiteral("ALTER TABLE glob_attachments DROP COLUMN MoreId, DROP COLUMN MoreId2, DROP COLUMN AttachDate"));
    ASSERT_TRUE(TAttachmentItems::UpgradeTables(&db));
    // Limited to the current database, as a table of the same name may exist in another one on the
    // server.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                                    "AND TABLE_NAME='glob_attachments' AND COLUMN_NAME IN ('MoreId','MoreId2',"
                                    "'AttachDate')")),
              QStringLiteral("3"));
    EXPECT_TRUE(TAttachmentItems::UpgradeTables(&db)) << "a second run changes nothing";
    // A table that has one of a pair of columns gains the other.
    Exec(QStringLiteral("ALTER TABLE glob_attachments DROP COLUMN AttachDate"));
    ASSERT_TRUE(TAttachmentItems::UpgradeTables(&db));
    // SHOW COLUMNS returns no row for a missing column, which would give a null value here.
    EXPECT_NE(Scalar(QStringLiteral("SHOW COLUMNS FROM glob_attachments LIKE 'AttachDate'")), QString());
}

} // namespace
