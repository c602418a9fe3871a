// Long database work in its progress window: scripts, new company databases, patches,
// backups and restores; and the small windows of the administration: change of password,
// About, the address editor.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include "AdminTestDb.h"
#include "appcore/AppConsts.h"
#include "appcore/UserPassword.h"
#include "appcore/admin/AboutForm.h"
#include "appcore/admin/AddressEdit.h"
#include "appcore/admin/ChangePass.h"
#include "appcore/admin/ExecLongQuery.h"
#include "appcore/admin/PatchData.h"
#include "controls/MyEdit.h"
#include "support/TestDb.h"

namespace {

using apptest::AdminDbTest;

// The bytes of a patch file: the header of the given sizes, then the texts.
QByteArray PatchBytes(const QByteArray &DescA, const QByteArray &DescL, const QByteArray &Sql)
{
    // The sizes are taken from the same arrays that are appended below, in bytes and not in
    // characters. For "abc", an empty text and "SELECT 1" they are 3, 0 and 8, followed by 11
    // bytes. Tests that need a damaged file change the bytes of the finished result.
    TPatchData h;
    h.Signature = QString::fromLatin1(TPatchData::SignatureText);
    h.DataApp = QStringLiteral("Dukanor");
    h.PName = QStringLiteral("Test patch");
    h.DataVer = QStringLiteral("1.0");
    h.PatchVer = QStringLiteral("1");
    h.DescSize_A = qint32(DescA.size());
    h.DescSize_L = qint32(DescL.size());
    h.SqlSize = qint32(Sql.size());
    return h.Write() + DescA + DescL + Sql;
}

// Gives the tests of long database work a small table to write to, a folder for their files and a
// look at the server's own transaction state. The tests compare that state with the engine's, as
// the two could differ after a failed run.
class LongQueryTest : public AdminDbTest
{
protected:
    QStringList RecipeSql() const override
    {
        // The table is added after the base's own statements. Its primary key lets a script fail
        // on a duplicate, and InnoDB is needed because the tests expect a rollback to remove rows.
        return AdminDbTest::RecipeSql() << QStringLiteral("CREATE TABLE lq (Id INT NOT NULL PRIMARY KEY, Txt "
                                                          "VARCHAR(40) NOT NULL DEFAULT '') ENGINE=InnoDB");
    }
    QString WriteFile(const QString &Name, const QByteArray &Bytes)
    {
        const QString path = Dir.filePath(Name);
        // The file closes when f goes out of scope, so the bytes are on disk before the caller
        // uses the path. An existing file of that name is overwritten, which lets a loop use one
        // name for many cases.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return path;
    }
    // The server's own view: no transaction is left open on the connection.
    bool ServerInTransaction() { return Scalar(QStringLiteral("SELECT @@in_transaction")) != QLatin1String("0"); }
    // Removed with its files when the fixture is destroyed.
    QTemporaryDir Dir;
};

TEST_F(LongQueryTest, OneStatementFillsTheBarAndCounts)
{
    // Noted before the window exists, because the window puts its own handlers on the engine while
    // it lives.
    const bool hadErrorHandler = bool(Engine->OnError);
    std::unique_ptr<TFrm_ExecLongQuery> f(MakeForm<TFrm_ExecLongQuery>());
    // SetData also runs the script: the result, the counter and the bar can be checked as soon as
    // it returns.
    f->SetData(Engine.get(), QStringLiteral("تشغيل"), QStringLiteral("INSERT INTO lq VALUES (1, 'واحد')"));
    EXPECT_TRUE(f->Succeeded());
    EXPECT_EQ(f->Label2->text(), QStringLiteral("1 / 1"));
    EXPECT_EQ(f->ProgressBar1->value(), 100);
    EXPECT_EQ(f->Label1->text(), QStringLiteral("تشغيل"));
    // The window does not stay on the screen after the run; it is shown again below only for the
    // pictures.
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Txt FROM lq WHERE Id=1")), QStringLiteral("واحد"));
    f->show();
    guitest::saveScreenshot(f.get(), QStringLiteral("admin-longquery-latin"));
    Helper->SetLang(loArabic);
    // The strings are loaded again for the new language before the window is told to change, as
    // its captions are expected in Arabic right after.
    Helper->LoadDbStrings();
    f->SetLang(loArabic);
    EXPECT_EQ(f->BtnCancel->text(), QStringLiteral("الغاء الأمر"));
    guitest::saveScreenshot(f.get(), QStringLiteral("admin-longquery-arabic"));
    f->hide();
    Helper->SetLang(loLatin);
    // The engine's own handlers come back with the window gone.
    f.reset();
    EXPECT_EQ(bool(Engine->OnError), hadErrorHandler);
    // OnQueryDone must be empty again. A handler left behind would point into a window that no
    // longer exists.
    EXPECT_FALSE(Engine->OnQueryDone);
}

TEST_F(LongQueryTest, PatchIsAppliedWholeOrNotAtAll)
{
    // The third statement repeats key 1, so it fails after two rows have gone in.
    const QString failing = WriteFile(QStringLiteral("fail.dp"),
                                      PatchBytes({}, "three", "INSERT INTO lq VALUES (1, 'a');\nINSERT INTO lq VALUES "
                                                              "(2, 'b');\nINSERT INTO lq VALUES (1, 'dup');\n"));
    TAppPatchData p;
    ASSERT_TRUE(p.LoadFromFile(failing));
    EXPECT_FALSE(p.Execute());
    // A count of 0 shows that the two good rows were rolled back with the failed one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM lq")), QStringLiteral("0"));
    EXPECT_FALSE(Engine->InTransaction());
    // The engine's flag could be cleared while the server still holds a transaction open, so the
    // server is asked as well.
    EXPECT_FALSE(ServerInTransaction());
    // The duplicate key is shown in the program's words.
    EXPECT_TRUE(Shown().contains(QStringLiteral("This code or number is already in use"))) << Shown().join(QLatin1Char('|')).toStdString();

    // Cancelled after the second statement: the first two go as well.
    const QString good = WriteFile(QStringLiteral("good.dp"),
                                   PatchBytes({}, {}, "INSERT INTO lq VALUES (1, 'a');\nINSERT INTO lq VALUES (2, 'b');\n"
                                                      "INSERT INTO lq VALUES (3, 'c');\n"));
    TAppPatchData q;
    ASSERT_TRUE(q.LoadFromFile(good));
    int inserts = 0;
    // The log is switched on so that OnLogNotify reports each statement with its kind; this is how
    // the test knows when the second insert is reached.
    Engine->SetLogCommands(true);
    Engine->OnLogNotify = [&](QObject *, TSqlCommands Kind, const QString &) {
        // The click is queued with a zero timer instead of being made inside the callback. It is
        // handled when the runner next processes its events, as a real click would be.
        if (Kind == scInsert && ++inserts == 2)
            QTimer::singleShot(0, qApp, [] {
                // The progress window is created inside Execute and not handed out, so it is
                // looked up among the top-level widgets.
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *lq = qobject_cast<TFrm_ExecLongQuery *>(w))
                        lq->BtnCancel->click();
            });
    };
    EXPECT_FALSE(q.Execute());
    // The callback holds a reference to the local counter and would cancel again, so it is taken
    // off before the second run.
    Engine->OnLogNotify = nullptr;
    Engine->SetLogCommands(false);
    // The third insert was never sent, so the cancel took effect between two statements and not
    // after the script.
    EXPECT_EQ(inserts, 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM lq")), QStringLiteral("0"));
    EXPECT_FALSE(Engine->InTransaction());
    EXPECT_FALSE(ServerInTransaction());

    // Run again without a cancel it is applied whole.
    EXPECT_TRUE(q.Execute());
    // The same patch object is used again, so a cancelled run must leave nothing in it that
    // hinders the next one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM lq")), QStringLiteral("3"));
}

TEST_F(LongQueryTest, APatchLeavesNeitherItsSessionModeNorAServerSetting)
{
    // Read before the patch runs, as the value depends on the server the tests use.
    const QString packet = Scalar(QStringLiteral("SELECT @@GLOBAL.max_allowed_packet"));
    const QString patch = WriteFile(QStringLiteral("mode.dp"),
                                    PatchBytes({}, {}, "INSERT INTO lq VALUES (1, 'a');\n"
                                                       "SET GLOBAL max_allowed_packet=67108864;\n"
                                                       "SET sql_mode='NO_BACKSLASH_ESCAPES';\n"));
    TAppPatchData p;
    ASSERT_TRUE(p.LoadFromFile(patch));
    // The patch counts as applied although its global setting must not take effect; the insert
    // before it is kept.
    EXPECT_TRUE(p.Execute());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM lq")), QStringLiteral("1"));
    // The server's setting is the server's: neither the runner nor the patch changed it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT @@GLOBAL.max_allowed_packet")), packet);
    // The session is the engine's again, so escaped text keeps its quotes and backslashes.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT @@SESSION.sql_mode")), QString());
    // The text mixes quotes, backslashes and a comment mark. With NO_BACKSLASH_ESCAPES still on,
    // the server would take a backslash as a plain character, and text escaped with backslashes
    // would end too early or come back changed.
    const QString name = QStringLiteral("O'Brien \\ 'x'\\' -- ");
    ASSERT_TRUE(SaveAppSetting(QStringLiteral("QuoteTest"), name, -1));
    QString read;
    // Reading the value back tests the whole way: escaping, storing and loading.
    ReadSettingValue(QStringLiteral("QuoteTest"), read);
    EXPECT_EQ(read, name);
}

TEST_F(LongQueryTest, PatchFilesAreCheckedBeforeTheyLoad)
{
    QStringEncoder cp1256("windows-1256");
    // The same word in two encodings. The loader has to tell them apart by the bytes, as
    // PatchBytes is given no encoding to write into the header.
    const QByteArray arabic1256 = cp1256.encode(QStringLiteral("تحديث"));
    const QByteArray arabicUtf8 = QStringLiteral("تحديث").toUtf8();
    QByteArray lastChar = PatchBytes({}, {}, {});
    // Byte 0 holds the length of the signature and its characters follow, so index 13 is the
    // thirteenth character, the last one.
    lastChar[13] = '2';
    QByteArray lengthByte = PatchBytes({}, {}, {});
    // One less than the real length: the characters are all right, but the length byte alone must
    // be enough to refuse the file.
    lengthByte[0] = 12;
    QByteArray pastEnd = PatchBytes("abc", {}, "SELECT 1");
    // The header promises 3 + 0 + 8 = 11 bytes of text and the file now has 10, so it must be
    // refused before the missing byte is read.
    pastEnd.chop(1);
    // A header with nothing after it is refused anyway. The extra byte here, and in the signature
    // cases below, makes sure that the damage itself is the reason.
    QByteArray negative = PatchBytes({}, {}, {}) + "x";
    // Puts -5 into one of the size fields. A check that only adds up the sizes and compares the
    // sum with the file's length could let a negative one through.
    qToLittleEndian<qint32>(-5, negative.data() + 92);
    struct Case {
        const char *Name;
        QByteArray Bytes;
        bool Loads;
        QString DescA;
    };
    // "header only" and "empty texts" differ by a single byte: all sizes are 0 in both, yet one
    // byte has to follow the header for the file to load.
    const Case cases[] = {
        {"header only", PatchBytes({}, {}, {}), false, {}},
        {"empty texts", PatchBytes({}, {}, {}) + QByteArray(1, '\0'), true, {}},
        {"code page 1256", PatchBytes(arabic1256, "L", "SELECT 1"), true, QStringLiteral("تحديث")},
        {"utf-8", PatchBytes(arabicUtf8, "L", "SELECT 1"), true, QStringLiteral("تحديث")},
        {"signature last character", lastChar + "x", false, {}},
        {"signature length", lengthByte + "x", false, {}},
        {"sizes past the end", pastEnd, false, {}},
        {"negative size", negative, false, {}},
    };
    for (const Case &c : cases) {
        // Emptied in each round, so a message from one case cannot satisfy or spoil the next.
        Msgs->Shown.clear();
        TAppPatchData p;
        EXPECT_EQ(p.LoadFromFile(WriteFile(QStringLiteral("case.dp"), c.Bytes)), c.Loads) << c.Name;
        // A good file must load without a message, and a refused one must say why. The case name
        // is printed because all the cases share these lines.
        if (c.Loads) {
            EXPECT_EQ(p.DescriptionA, c.DescA) << c.Name;
            EXPECT_EQ(p.PatchName(), QStringLiteral("Test patch")) << c.Name;
            EXPECT_TRUE(Msgs->Shown.isEmpty()) << c.Name;
        } else {
            EXPECT_TRUE(Msgs->LastText().startsWith(QStringLiteral("This file is not an update of this program, or it "
                                                                   "is damaged")))
                << c.Name;
        }
    }
    // A missing file gets a message of its own with its full path, unlike the damaged ones above.
    TAppPatchData missing;
    EXPECT_FALSE(missing.LoadFromFile(Dir.filePath(QStringLiteral("none.dp"))));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("The file %1 was not found").arg(Dir.filePath(QStringLiteral("none.dp"))));

    // The patches folder: an imported file is copied in under a free name; removing a
    // patch deletes its copy.
    QDir(TPatchDataList::PatchesDir()).removeRecursively();
    const QString src = WriteFile(QStringLiteral("imp.dp"), PatchBytes({}, {}, "SELECT 1"));
    TPatchDataList list;
    EXPECT_TRUE(list.ImportPatchFromFile(src));
    // The same file again: it is neither refused nor written over the first copy, so the two
    // entries have different file names.
    EXPECT_TRUE(list.ImportPatchFromFile(src));
    // Five bytes cannot hold a header. The file is refused, and the count below stays at 2.
    EXPECT_FALSE(list.ImportPatchFromFile(WriteFile(QStringLiteral("bad.dp"), "short")));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_NE(list.Items(0)->FileName, list.Items(1)->FileName);
    // A second list reads the folder itself, which shows that the copies are on disk and not just
    // in the first list.
    TPatchDataList reloaded;
    reloaded.Load();
    EXPECT_EQ(reloaded.Count(), 2);
    EXPECT_TRUE(list.RemovePatch(list.Items(0)));
    // Only the copy in the patches folder goes; the file it was imported from belongs to the user.
    EXPECT_TRUE(QFile::exists(src));
    reloaded.Load();
    EXPECT_EQ(reloaded.Count(), 1);
}

TEST_F(LongQueryTest, BackupRestoresUnderAnotherNameWithTheSameRows)
{
    // Quotes, a semicolon and a line break inside the values: a restore that cut the script at
    // each semicolon or line end would break these rows.
    Exec(QStringLiteral("INSERT INTO lq VALUES (1, 'نص ''مقتبس'''), (2, 'a;b\\nc')"));
    // The logo is binary and starts with a zero byte, so handling it as text that ends at zero
    // would lose all three bytes.
    Exec(QStringLiteral("UPDATE admn_company SET CompanyLogo=0x00FF27, LogoSize=3, CompanyNameA='شركة' WHERE CompanyId=1"));
    const QString copy = testdb::uniqueName(QStringLiteral("copy"));
    const QString file = Dir.filePath(QStringLiteral("backup.sql"));
    // The second argument is the name the backup is restored under, so the copy stands beside the
    // original and the two can be compared.
    ASSERT_TRUE(MakeDbBackupToFile(file, copy));

    // Stands in for the file dialog for as long as this object lives, so the restore picks the
    // backup without anyone choosing it.
    ScopedHook<TAdminOpenFileFunc> pick(AdminOpenFileDialog(),
                                        [&](const QString &, const QString &, const QString &) { return file; });
    EXPECT_TRUE(MakeDbRestoreStream()) << Shown().join(QLatin1Char('|')).toStdString();
    // The connection is back in its own database.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DATABASE()")), DbName);

    QStringList tables;
    Engine->ExportTablesList(DbName, tables);
    // Makes sure that the loop below has tables to compare; an empty list would pass without
    // testing anything.
    ASSERT_GT(tables.size(), 10);
    for (const QString &t : tables) {
        const QString sum = QStringLiteral("CHECKSUM TABLE `%1`.`%2` EXTENDED");
        // CHECKSUM TABLE returns the table's name in column 0 and the sum in column 1. EXTENDED
        // makes the server read every row, so the contents are compared and not just the
        // structure.
        EXPECT_EQ(Engine->GetValue(sum.arg(DbName, t), 1).toString(), Engine->GetValue(sum.arg(copy, t), 1).toString())
            << t.toStdString();
        // The count is compared too, so a checksum that is missing on both sides cannot hide a
        // difference in rows.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.`%2`").arg(copy, t)),
                  Scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.`%2`").arg(DbName, t)))
            << t.toStdString();
    }
    // The copy is a database of its own, apart from the fixture's, so it is dropped here.
    Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(copy));

    // A file that is not a dump of this program is refused before anything runs.
    const QString foreign = WriteFile(QStringLiteral("foreign.sql"), "DROP TABLE lq;");
    ScopedHook<TAdminOpenFileFunc> pick2(AdminOpenFileDialog(),
                                         [&](const QString &, const QString &, const QString &) { return foreign; });
    EXPECT_FALSE(MakeDbRestoreStream());
    // The refused script would have dropped this very table; both rows are still in it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM lq")), QStringLiteral("2"));
    // The flag for a long run must be off after a refusal as well.
    EXPECT_FALSE(Helper->InExecLongQuery());
}

TEST_F(LongQueryTest, CreatingAnExistingDatabaseAsksTwice)
{
    // The SQL library is needed by CreateDb, which builds the new database's tables and its first
    // user from it.
    AppBaseEngine->SetQueryDll(testenv::sqlLibraryFile());
    // The name begins with the program's own prefix, which CreateDb insists on, as the refused
    // names at the end show.
    const QString stem = AppConsts::DbId + testdb::uniqueName(QStringLiteral("cr")).toLower();
    // "_" in the typed name matches only "_": the database "...ax" is not "..._x".
    const QString other = stem + QStringLiteral("ax");
    const QString name = stem + QStringLiteral("_x");
    Exec(QStringLiteral("CREATE DATABASE `%1`").arg(other));
    {
        // No question is expected. If one were asked, the scripted answer No would make CreateDb
        // fail, and the recorded call would show it.
        guitest::ScriptedMsgBox answers({msbNo});
        EXPECT_TRUE(CreateDb(name)) << Shown().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(answers.calls.empty());
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.admn_users").arg(name)), QStringLiteral("1"));
    // The work in the new database must not leave the connection there.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DATABASE()")), DbName);

    // The missing table serves as a mark: it comes back only if the database is really created
    // anew.
    Exec(QStringLiteral("DROP TABLE `%1`.admn_rep_ids").arg(name));
    {
        // Yes to the first question and No to the second. One Yes is not enough to replace a
        // database that exists.
        guitest::ScriptedMsgBox answers({msbYes, msbNo});
        EXPECT_FALSE(CreateDb(name));
        // The calls are read by index below, so their number is asserted first. The second
        // question carries the more serious icon.
        ASSERT_EQ(answers.calls.size(), 2u);
        EXPECT_TRUE(answers.calls[0].Msg.startsWith(QStringLiteral("Caution\\nDatabase already exists")));
        EXPECT_EQ(answers.calls[0].Icon, msiWarning);
        EXPECT_EQ(answers.calls[1].Icon, msiStop);
    }
    // Still missing, so nothing was touched after the No.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema='%1' AND "
                                    "table_name='admn_rep_ids'")
                         .arg(name)),
              QStringLiteral("0"));
    {
        guitest::ScriptedMsgBox answers({msbYes, msbYes});
        EXPECT_TRUE(CreateDb(name));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema='%1' AND "
                                    "table_name='admn_rep_ids'")
                         .arg(name)),
              QStringLiteral("1"));
    // A backtick that would end the quoted name, a name without the prefix, and the prefix with
    // nothing after it.
    for (const QString &bad : {QStringLiteral("dukanor1_x`;drop"), QStringLiteral("other_db"), AppConsts::DbId})
        EXPECT_FALSE(CreateDb(bad)) << bad.toStdString();
    // Both databases were made outside the fixture's own, so the test drops them itself.
    Exec(QStringLiteral("DROP DATABASE `%1`").arg(name));
    Exec(QStringLiteral("DROP DATABASE `%1`").arg(other));
}

// ---- change of password --------------------------------------------------------------------

class ChangePassTest : public AdminDbTest
{
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // The window changes the password of the logged-in user, so the test logs in user 1 by
        // hand.
        Helper->WorkUser().UserId = 1;
        Helper->WorkUser().SetUserName(QStringLiteral("admin"));
    }
    void TearDown() override
    {
        // The built-in account is set in the local configuration, not in the test database. It is
        // emptied here while Helper can still be used, so that it does not reach the next test.
        Helper->LocalConfig()->SetValue(QStringLiteral("BuiltInAdmin"), QString());
        AdminDbTest::TearDown();
    }
    QString StoredHash() { return Scalar(QStringLiteral("SELECT UserPassword FROM admn_users WHERE UserId=1")); }
    void Type(TFrm_ChangePass &f, const QString &Current, const QString &New1, const QString &New2)
    {
        // Only the new passwords are typed key by key. Their fields are emptied first because the
        // same window is used for several tries.
        f.Edt_Password->setText(Current);
        f.Edt_NewPassword1->clear();
        f.Edt_NewPassword2->clear();
        guitest::typeText(f.Edt_NewPassword1, New1);
        guitest::typeText(f.Edt_NewPassword2, New2);
        // Cleared right before the click, so LastText is the answer to this try and not to an
        // earlier one.
        Msgs->Shown.clear();
        QTest::mouseClick(f.BtnOk, Qt::LeftButton);
    }
};

TEST_F(ChangePassTest, NewPasswordsMustAgreeAndTheCurrentOneMustBeRight)
{
    const QString salt = TUserPassword::NewSalt();
    // A known password is stored through the same hash functions that the program checks with.
    Exec(QStringLiteral("UPDATE admn_users SET UserPassword='%1', UserSalt='%2' WHERE UserId=1")
             .arg(TUserPassword::Hash(QStringLiteral("قديمة"), salt), salt));
    const QString before = StoredHash();
    std::unique_ptr<TFrm_ChangePass> f(MakeForm<TFrm_ChangePass>());
    // The unique_ptr owns the window. Were it also deleted on closing, a successful change would
    // free it twice.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(f->Edt_Name->text(), QStringLiteral("admin"));
    EXPECT_EQ(f->Edt_NewPassword1->echoMode(), QLineEdit::Password);

    Type(*f, QStringLiteral("قديمة"), QStringLiteral("جديدة1"), QStringLiteral("جديدة2"));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("The two new passwords are not the same"));
    // The current password was right in this try, so only the difference between the new ones kept
    // the hash unchanged.
    EXPECT_EQ(StoredHash(), before);

    Type(*f, QStringLiteral("خطأ"), QStringLiteral("جديدة"), QStringLiteral("جديدة"));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("The current password is not correct"));
    // An empty current password is no password at all while no built-in account is set.
    Type(*f, QString(), QStringLiteral("جديدة"), QStringLiteral("جديدة"));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("The current password is not correct"));
    EXPECT_EQ(StoredHash(), before);

    // The window changes the log-in name along with the password, so one click stores both.
    f->Edt_Name->clear();
    guitest::typeText(f->Edt_Name, QStringLiteral("مدير"));
    Type(*f, QStringLiteral("قديمة"), QStringLiteral("جديدة"), QStringLiteral("جديدة"));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("The log-in data was changed"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UserName FROM admn_users WHERE UserId=1")), QStringLiteral("مدير"));
    // Logging in with the new password shows that the stored hash and salt fit together.
    EXPECT_TRUE(Helper->ChkUserLogin(QStringLiteral("جديدة")));
    guitest::saveScreenshot(f.get(), QStringLiteral("admin-changepass-latin"));
}

TEST_F(ChangePassTest, EmptyCurrentPasswordOnlyForTheBuiltInAccountWithoutOne)
{
    // An account without a password: both hash and salt are empty.
    Exec(QStringLiteral("UPDATE admn_users SET UserPassword='', UserSalt='' WHERE UserId=1"));
    std::unique_ptr<TFrm_ChangePass> f(MakeForm<TFrm_ChangePass>());
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    // A built-in account is set but has another name, so an empty current password must still be
    // refused for admin.
    Helper->LocalConfig()->SetValue(QStringLiteral("BuiltInAdmin"),
                                    QStringLiteral("someone:") + TUserPassword::MakeSecret(QStringLiteral("x")));
    Type(*f, QString(), QStringLiteral("أولى"), QStringLiteral("أولى"));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("The current password is not correct"));

    // Only the name before the colon differs from the try above; now it is the logged-in user's,
    // and the empty password is accepted.
    Helper->LocalConfig()->SetValue(QStringLiteral("BuiltInAdmin"),
                                    QStringLiteral("admin:") + TUserPassword::MakeSecret(QStringLiteral("x")));
    Type(*f, QString(), QStringLiteral("أولى"), QStringLiteral("أولى"));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("The log-in data was changed"));
    EXPECT_TRUE(Helper->ChkUserLogin(QStringLiteral("أولى")));
    // Once the account has a password, it must be typed.
    Type(*f, QString(), QStringLiteral("ثانية"), QStringLiteral("ثانية"));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("The current password is not correct"));

    // Helper's language and strings are changed before the window's, and set back to Latin at the
    // end.
    Helper->SetLang(loArabic);
    Helper->LoadDbStrings();
    f->SetLang(loArabic);
    EXPECT_EQ(f->BtnOk->text(), QStringLiteral("موافق"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("بيانات الدخول"));
    EXPECT_EQ(f->layoutDirection(), Qt::RightToLeft);
    guitest::saveScreenshot(f.get(), QStringLiteral("admin-changepass-arabic"));
    Helper->SetLang(loLatin);
}

// ---- About and the address editor ------------------------------------------------------------

TEST(AdminWindows, WindowsEditionTexts)
{
    // Windows 11 still reports major version 10, so the build number has to tell it from Windows
    // 10: 22631 gives "11 (23H2)". Product type 48 gives "Professional" and architecture 9 gives
    // "64-bit".
    TWinVersionInfo w11;
    w11.Major = 10;
    w11.Build = 22631;
    w11.ProductType = 48;
    w11.Architecture = 9;
    EXPECT_EQ(WinVersionText(w11), QStringLiteral("Windows 11 (23H2) Professional 64-bit"));
    TWinVersionInfo w7;
    // Version 6.1 is Windows 7. Architecture 0 gives "32-bit", while the product type reads the
    // same as above.
    w7.Major = 6;
    w7.Minor = 1;
    w7.ProductType = 48;
    w7.Architecture = 0;
    EXPECT_EQ(WinVersionText(w7), QStringLiteral("Windows 7 Professional 32-bit"));
    TWinVersionInfo srv = w11;
    srv.Workstation = false;
    srv.Build = 20348;
    srv.ProductType = 7;
    EXPECT_EQ(WinVersionText(srv), QStringLiteral("Windows Server 2016 Server Standard (full installation) 64-bit"));
    EXPECT_EQ(WinProductTypeText(0xABCDABCDu), QStringLiteral("Unlicensed product"));
    // A product type without a text gives an empty string, not a made-up name.
    EXPECT_EQ(WinProductTypeText(35), QString());
    QString os;
    GetOSInfo(os);
    EXPECT_FALSE(os.isEmpty());
    // On the machine running the test the text is not known in advance, so it only has to say more
    // than the bare word.
    EXPECT_NE(os, QStringLiteral("Windows"));
}

TEST(AdminWindows, AboutShowsTheProductAndTheSystem)
{
    // The controls have to be registered before a form that uses them is built.
    guitest::ensureControlsRegistered();
    TFrm_AboutQX f;
    QString os;
    GetOSInfo(os);
    EXPECT_EQ(f.LblWindows->text(), os);
    // The window has not been shown yet, so isVisible would be false for every panel; isHidden
    // tells whether this one was hidden on purpose.
    EXPECT_TRUE(f.Panel3->isHidden());
    EXPECT_FALSE(f.LblUrl1->text().isEmpty());
    f.show();
    guitest::saveScreenshot(&f, QStringLiteral("admin-about"));
    // A release without a press is sent, so it is the release of Escape that closes the window.
    QTest::keyRelease(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// The address editor needs no database, so this fixture builds on the plain GUI one.
class AddressTest : public guitest::GuiTest
{
};

TEST_F(AddressTest, TypedAddressComesBackAsJson)
{
    // The dialog is tested in both layout directions; the scope object ends with each round.
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        guitest::LayoutDirectionScope scope(dir);
        TAddressEditDlg dlg;
        dlg.SetAddress(EmptyAddress());
        const QString street = QStringLiteral("شارع التحلية");
        // Registered before Execute, which does not return until the window closes. Capturing by
        // reference is fine here, as the answer runs while Execute is still on the stack.
        guitest::onNextModal([&](QWidget *w) {
            auto *f = qobject_cast<TFrm_AddressEdit *>(w);
            ASSERT_TRUE(f);
            guitest::typeText(f->EdtStreetName, street);
            guitest::typeText(f->EdtCityName, QStringLiteral("جدة"));
            guitest::typeText(f->EdtBuildingNumber, QStringLiteral("7421"));
            // The x is not accepted by the field, so "0235x21" leaves "023521". Kept as text, the
            // code does not lose its leading zero as a number would.
            guitest::typeText(f->edtPostalZone, QStringLiteral("0235x21"));
            guitest::saveScreenshot(f, dir == Qt::RightToLeft ? QStringLiteral("admin-address-arabic")
                                                              : QStringLiteral("admin-address-latin"));
            QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        });
        ASSERT_TRUE(dlg.Execute());
        TAddress a;
        // The JSON is parsed again and read by property name, so the order and spacing of the text
        // do not matter.
        a.SetJsonText(dlg.GetAddress());
        EXPECT_EQ(a.GetPropText(QStringLiteral("StreetName")), street);
        EXPECT_EQ(a.GetPropText(QStringLiteral("CityName")), QStringLiteral("جدة"));
        EXPECT_EQ(a.GetPropText(QStringLiteral("BuildingNumber")), QStringLiteral("7421"));
        // Digits only, the leading zero kept.
        EXPECT_EQ(a.GetPropText(QStringLiteral("PostalZone")), QStringLiteral("023521"));
        // Fields left alone come back as empty text.
        EXPECT_EQ(a.GetPropText(QStringLiteral("PlotIdentification")), QString());
        EXPECT_EQ(a.GetPropText(QStringLiteral("CountryId")), QString());
    }
}

} // namespace
