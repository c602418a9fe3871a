// The database tool windows offscreen on a real server: the patches window over a patches
// folder of the case's own, backup and restore through their windows, the new-database
// window's name field, and the windows with the server stopped.

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "SettingsWinTest.h"
#include "admin/db/DbToolForms.h"
#include "appcore/AppConsts.h"
#include "appcore/admin/ExecLongQuery.h"
#include "appcore/admin/PatchData.h"
#include "appcore/forms/FormClasses.h"
#include "support/PrintQString.h"
#include "support/TestDb.h"
#include "support/TestEnv.h"

using namespace admintest;

namespace {

// Builds the tools' input files, presses their buttons with the answers fixed beforehand, and
// checks messages, files on disk and the rows of table pt. PatchFile joins a header, a description
// and the SQL, with both sizes counted in bytes; PutPatch stores the result in the patches folder,
// which the patches window reads when it opens. The fixture moves that folder into a temporary
// home, so a case sees only its own patches. File dialogs are replaced by ScopedHook for the
// length of a scope, while messages gather in Shown and Answer settles the questions. Cases that
// stop the server or change the language put the shared Engine, Helper and WorkLang right again
// themselves.
QByteArray PatchFile(const QString &Name, const QByteArray &DescL, const QByteArray &Sql)
{
    TPatchData h;
    h.Signature = QString::fromLatin1(TPatchData::SignatureText);
    h.DataApp = QStringLiteral("Dukanor");
    h.PName = Name;
    h.DataVer = QStringLiteral("1.0");
    h.PatchVer = QStringLiteral("2");
    h.DescSize_L = qint32(DescL.size());
    h.SqlSize = qint32(Sql.size());
    return h.Write() + DescL + Sql;
}

// GoogleTest makes a new fixture object for each case, so the temporary folders start empty every
// time.
class DbToolWindows : public SettingsWinTest
{
protected:
    void SetUp() override
    {
        SettingsWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // The variable belongs to the whole process, so its old value is kept for TearDown to put
        // back.
        FHome = qEnvironmentVariable("DUKANOR_HOME");
        qputenv("DUKANOR_HOME", Home.path().toUtf8());
        // Makes the window classes known by name, which the lookup through FormClasses::Find in
        // the last case depends on.
        RegisterDbToolForms();
        // The primary key lets a case make a statement fail by repeating an Id. InnoDB is needed
        // because it can roll back: in a table without transactions the rows before the failing
        // statement would stay.
        Exec(QStringLiteral("CREATE TABLE pt (Id INT NOT NULL PRIMARY KEY, Txt VARCHAR(40) NOT NULL DEFAULT '') "
                            "ENGINE=InnoDB"));
    }
    void TearDown() override
    {
        qputenv("DUKANOR_HOME", FHome.toUtf8());
        SettingsWinTest::TearDown();
    }
    // Creates the folder when it is missing. The file is closed when f goes out of scope, so its
    // bytes are on disk before a window is opened. A failed ASSERT leaves only this helper, and
    // the calling case goes on.
    void PutPatch(const QString &File, const QByteArray &Bytes)
    {
        QDir().mkpath(TPatchDataList::PatchesDir());
        QFile f(QDir(TPatchDataList::PatchesDir()).filePath(File));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    }
    // Clicks as a user would. The cells lie on the viewport and visualItemRect gives its
    // coordinates, so the click must go there and not to the table itself. The row needs an item
    // in column 0.
    void ChooseRow(TAdmin_FrmPatches *F, int Row)
    {
        QTest::mouseClick(F->Grid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                          F->Grid1->visualItemRect(F->Grid1->item(Row, 0)).center());
    }
    // A cell that was never filled has no item at all; it is read as an empty string, so the empty
    // row can be compared like the others.
    QString Cell(TAdmin_FrmPatches *F, int Row, int Col)
    {
        return F->Grid1->item(Row, Col) ? F->Grid1->item(Row, Col)->text() : QString();
    }
    // Home holds the patches folder, and Files the dumps and files to import. Both are removed
    // with their content when the fixture is destroyed, which is after TearDown.
    QTemporaryDir Home;
    QTemporaryDir Files;

private:
    QString FHome;
};

TEST_F(DbToolWindows, EmptyPatchFolderShowsOneEmptyRowAndTheButtonsDoNothing)
{
    auto *f = Open<TAdmin_FrmPatches>();
    EXPECT_EQ(f->Grid1->rowCount(), 1);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(Cell(f, 0, c), QString());
    EXPECT_EQ(f->CurrentPatch(), nullptr);
    // With Yes set, a question could not be what holds the buttons back; the empty Shown proves
    // that none was even asked.
    Answer = msbYes;
    f->BtnExecute->click();
    f->BtnDelete->click();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();

    // An imported file becomes a row of its own.
    const QString src = Files.filePath(QStringLiteral("imp.dp"));
    QFile out(src);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(PatchFile(QStringLiteral("Imported"), "Adds a row", "INSERT INTO pt VALUES (7, 'x');"));
    // Closing flushes the bytes before the window opens the file by its name.
    out.close();
    ScopedHook<TAdminOpenFileFunc> pick(AdminOpenFileDialog(),
                                        [&](const QString &, const QString &, const QString &) { return src; });
    f->BtnImportFile->click();
    // Still one row: the imported patch takes the place of the empty one.
    ASSERT_EQ(f->Grid1->rowCount(), 1);
    EXPECT_EQ(Cell(f, 0, 0), QStringLiteral("Imported"));
    ChooseRow(f, 0);
    EXPECT_EQ(f->LblDisc->text(), QStringLiteral("Adds a row"));
    f->BtnExecute->click();
    // The question whether to run comes first, so the result is the last message and not the
    // first.
    EXPECT_EQ(Shown.last(), QStringLiteral("The Patch was executed successfully"));
    EXPECT_EQ(Count(QStringLiteral("pt")), 1);
}

TEST_F(DbToolWindows, FailingPatchChangesNothingAndADeletedPatchIsNoLongerRun)
{
    // The third statement repeats Id 1. The first two succeed on their own, so only a rollback can
    // bring the table back to 0 rows.
    PutPatch(QStringLiteral("a.dp"), PatchFile(QStringLiteral("Broken"), "Third fails",
                                               "INSERT INTO pt VALUES (1, 'a');\nINSERT INTO pt VALUES (2, 'b');\n"
                                               "INSERT INTO pt VALUES (1, 'dup');\n"));
    PutPatch(QStringLiteral("b.dp"), PatchFile(QStringLiteral("Good"), "Works", "INSERT INTO pt VALUES (5, 'e');"));
    auto *f = Open<TAdmin_FrmPatches>();
    ASSERT_EQ(f->Grid1->rowCount(), 2);
    EXPECT_EQ(Cell(f, 0, 0), QStringLiteral("Broken"));
    // Column 1 is the patch version and column 2 the data version, the values 2 and 1.0 set in
    // PatchFile.
    EXPECT_EQ(Cell(f, 0, 1), QStringLiteral("2"));
    EXPECT_EQ(Cell(f, 0, 2), QStringLiteral("1.0"));
    // The first row is chosen at the start.
    ASSERT_NE(f->CurrentPatch(), nullptr);
    EXPECT_EQ(f->LblDisc->text(), QStringLiteral("Third fails"));

    // Answering No runs nothing.
    Answer = msbNo;
    f->BtnExecute->click();
    // The one message is the question itself; with No there is no result to report.
    EXPECT_EQ(Shown.size(), 1);
    Answer = msbYes;
    f->BtnExecute->click();
    EXPECT_TRUE(Shown.contains(QStringLiteral("The update did not run to its end: it was stopped, or the database server "
                                              "refused one of its statements (its reason was shown). Run it again once "
                                              "that is mended.")))
        << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Count(QStringLiteral("pt")), 0);

    // Deleting the shown patch removes its row and its file; Execute then waits for a row.
    Shown.clear();
    f->BtnDelete->click();
    EXPECT_EQ(Shown.last(), QStringLiteral("The Patch was deleted successfully"));
    EXPECT_FALSE(QFile::exists(QDir(TPatchDataList::PatchesDir()).filePath(QStringLiteral("a.dp"))));
    ASSERT_EQ(f->Grid1->rowCount(), 1);
    EXPECT_EQ(Cell(f, 0, 0), QStringLiteral("Good"));
    Shown.clear();
    // Row 0 now shows Good, but nobody has chosen it. Running it here would execute a patch the
    // user never picked.
    f->BtnExecute->click();
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("pt")), 0);
    ChooseRow(f, 0);
    f->BtnExecute->click();
    EXPECT_EQ(Count(QStringLiteral("pt")), 1);

    // In Arabic the messages are Arabic.
    f->SetLang(loArabic);
    Shown.clear();
    f->BtnDelete->click();
    EXPECT_EQ(Shown.last(), QStringLiteral("تم حذف التحديث بنجاح"));
    // The last patch is gone; the one row left is the empty one that stands for an empty folder.
    EXPECT_EQ(f->Grid1->rowCount(), 1);
}

TEST_F(DbToolWindows, BackupThenRestoreBringsBackTheRows)
{
    // A doubled quote in SQL stands for one quote in the text. The quote and the semicolon would
    // break a dump that is written without escaping or split at each semicolon, and the Arabic
    // checks the encoding.
    Exec(QStringLiteral("INSERT INTO pt VALUES (1, 'نص ''مقتبس'''), (2, 'a;b')"));
    const QString file = Files.filePath(QStringLiteral("copy.sql"));
    {
        // The window goes away after a successful backup, so it is held by a pointer that notices
        // this.
        QPointer<TAdmin_FrmDbBackup> f = Open<TAdmin_FrmDbBackup>();
        EXPECT_TRUE(f->Memo1->toPlainText().startsWith(QStringLiteral("This will make a database backup")));
        // A cancelled save dialog writes nothing and keeps the window.
        ScopedHook<TAdminSaveFileFunc> none(AdminSaveFileDialog(),
                                            [](const QString &, const QString &, const QString &) { return QString(); });
        f->BtnOk->click();
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(Shown.isEmpty());
        // Laid over the hook that cancels; the two are undone in reverse order at the end of the
        // block.
        ScopedHook<TAdminSaveFileFunc> save(AdminSaveFileDialog(),
                                            [&](const QString &, const QString &, const QString &) { return file; });
        f->BtnOk->click();
        EXPECT_EQ(Shown.value(0), QStringLiteral("Database Backup completed"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(f && f->isVisible());
    }
    ASSERT_TRUE(QFile::exists(file));
    // The mark for a long-running query must be cleared when a tool ends, after success here and
    // after failure further down.
    EXPECT_FALSE(Helper->InExecLongQuery());
    Exec(QStringLiteral("DELETE FROM pt"));
    // Added after the backup was made. The restore has to replace the table and not merge into it,
    // so row 9 must be missing from the result.
    Exec(QStringLiteral("INSERT INTO pt VALUES (9, 'later')"));

    Shown.clear();
    ScopedHook<TAdminOpenFileFunc> pick(AdminOpenFileDialog(),
                                        [&](const QString &, const QString &, const QString &) { return file; });
    auto *r = Open<TAdmin_FrmDbRestore>();
    EXPECT_FALSE(r->GrpDbName->isVisible());
    r->BtnOk->click();
    EXPECT_EQ(Shown.value(0), QStringLiteral("Database Restore completed")) << Shown.join(QLatin1Char('|')).toStdString();
    // The ORDER BY inside GROUP_CONCAT fixes the order of the rows; without it the server could
    // join them in another one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Id, ':', Txt) ORDER BY Id SEPARATOR '|') FROM pt")),
              QStringLiteral("1:نص 'مقتبس'|2:a;b"));
    // Asks the server itself which database is current, since a restore must leave the connection
    // where it was.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DATABASE()")), DbName);

    // A file that is no dump fails as a whole and keeps the window open.
    const QString bad = Files.filePath(QStringLiteral("bad.sql"));
    QFile b(bad);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // A valid statement followed by a line that is no SQL, with none of the marks of a backup.
    b.write("INSERT INTO pt VALUES (3, 'x');\nTHIS IS NOT SQL;\n");
    b.close();
    Shown.clear();
    ScopedHook<TAdminOpenFileFunc> pickBad(AdminOpenFileDialog(),
                                           [&](const QString &, const QString &, const QString &) { return bad; });
    // The streamed window derives from the plain one and is held through that type; UseStream
    // shows which of the two was opened.
    QPointer<TAdmin_FrmDbRestore> rs = Open<TAdmin_FrmDbRestoreStram>();
    EXPECT_TRUE(rs->UseStream());
    rs->BtnOk->click();
    // One message: what failed and what to do.
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Shown.last().startsWith(QStringLiteral("Nothing was restored: the file is not a whole backup made by "
                                                       "this program. Choose another backup file.")))
        << Shown.last().toStdString();
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->isVisible());
    EXPECT_FALSE(Helper->InExecLongQuery());
}

TEST_F(DbToolWindows, BackupWithTheServerStoppedFailsAndLeavesNoFile)
{
    struct Case
    {
        const char *Name;
        bool Stream;
    };
    // Both kinds of backup have to meet the same expectations, so the window is held by the type
    // they share.
    for (const Case c : {Case{"list", false}, Case{"stream", true}}) {
        const QString file = Files.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".sql"));
        QPointer<TAdmin_FrmDbBackup> f =
            c.Stream ? Open<TAdmin_FrmDbBackupStream>() : Open<TAdmin_FrmDbBackup>();
        ScopedHook<TAdminSaveFileFunc> save(AdminSaveFileDialog(),
                                            [&](const QString &, const QString &, const QString &) { return file; });
        // The window is opened first, while the server still runs, so the failure falls into the
        // backup itself.
        ServerDown();
        Answer = msbNo; // do not try the server again
        f->BtnOk->click();
        ServerBack();
        // The connection's own complaint may be shown earlier, so the tool's verdict is looked for
        // at the end.
        EXPECT_EQ(Shown.last(), QStringLiteral("Database Backup failed: it was stopped, or the database server did not "
                                               "give all of the data (its reason was shown), and no file was kept. Make "
                                               "the backup again once that is mended."))
            << c.Name;
        // A half-written dump could be taken for a good one later, so no part of it may stay.
        EXPECT_FALSE(QFile::exists(file)) << c.Name;
        ASSERT_TRUE(f) << c.Name;
        EXPECT_TRUE(f->isVisible()) << c.Name;
        EXPECT_FALSE(Helper->InExecLongQuery()) << c.Name;
        // Needed for the next pass and for the tear-down, as the stop has cut the connection.
        Engine->ReConnect();
        Engine->OpenDatabase(DbName);
    }
}

// In Arabic every refusal of the tools says what failed and what to do in Arabic, with the
// file's or the engine's own words underneath: an update file that is none, an update the
// server refuses, a restore from a file that is no backup, a backup into a folder that
// cannot be written (the list and the stream kind).
TEST_F(DbToolWindows, RefusalsSayWhyInArabic)
{
    // Both language settings come before LoadDbStrings, so that it runs under Arabic. The same
    // order is used at the end to go back.
    Helper->SetLang(loArabic);
    WorkLang = loArabic;
    Helper->LoadDbStrings();
    const QString notDump = Files.filePath(QStringLiteral("not-a-dump.sql"));
    {
        QFile b(notDump);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        // A real statement that would remove pt if the file were run; the count at the end still
        // finds the table.
        b.write("DROP TABLE pt;\n");
    }
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const QString noFolder = Files.filePath(QStringLiteral("missing/copy.sql"));
    // The text holds a backslash and an n as two characters, not a line break. The system's reason
    // follows the last colon and is left out, because only the beginning is compared.
    const QString unwritable = QStringLiteral("تعذرت كتابة ملف النسخة الاحتياطية: اختر مجلداً تستطيع الكتابة فيه.\\n") +
                               QDir::toNativeSeparators(noFolder) + QStringLiteral(": ");
    ScopedHook<TAdminOpenFileFunc> pick(AdminOpenFileDialog(),
                                        [&](const QString &, const QString &, const QString &) { return notDump; });
    ScopedHook<TAdminSaveFileFunc> save(AdminSaveFileDialog(),
                                        [&](const QString &, const QString &, const QString &) { return noFolder; });
    // Said: the message that says what failed and what to do; Alone: it is the only one (the
    // server's own words, when they come first, are a message of their own).
    const struct
    {
        const char *Name;
        // The steps are only stored here and run later in the loop, after Shown is cleared. They
        // refer to locals of the case that live longer than the table.
        std::function<void()> Do;
        QString Says;
        bool Alone;
    } cases[] = {
        {"an update file that is none",
         [&] {
             PutPatch(QStringLiteral("bad.dp"), "short");
             Open<TAdmin_FrmPatches>();
             // Taken away so that the patches window of the next entry does not report this file
             // again.
             QFile::remove(QDir(TPatchDataList::PatchesDir()).filePath(QStringLiteral("bad.dp")));
         },
         QStringLiteral("هذا الملف ليس تحديثاً لهذا البرنامج أو أنه تالف، فلم يؤخذ منه شيء. اطلب ملف التحديث مرة "
                        "أخرى.\\n") +
             QDir::toNativeSeparators(QDir(TPatchDataList::PatchesDir()).filePath(QStringLiteral("bad.dp"))),
         true},
        {"an update the server refuses",
         [&] {
             PutPatch(QStringLiteral("dup.dp"), PatchFile(QStringLiteral("Dup"), "Dup",
                                                           "INSERT INTO pt VALUES (1, 'a');\nINSERT INTO pt VALUES (1, 'b');\n"));
             // With a single patch in the folder its row is chosen at the start, so Execute works
             // without a click.
             auto *f = Open<TAdmin_FrmPatches>();
             Answer = msbYes;
             f->BtnExecute->click();
             QFile::remove(QDir(TPatchDataList::PatchesDir()).filePath(QStringLiteral("dup.dp")));
         },
         QStringLiteral("لم يكتمل تنفيذ التحديث: أُوقف، أو رفض خادم قاعدة البيانات أحد أوامره (وقد ظهر سببه). نفّذه "
                        "مرة أخرى بعد معالجة ذلك."),
         false},
        {"a restore from a file that is no backup", [&] { Open<TAdmin_FrmDbRestoreStram>()->BtnOk->click(); },
         QStringLiteral("لم يُسترجع شيء: الملف ليس نسخة احتياطية كاملة من هذا البرنامج. اختر ملف نسخة احتياطية "
                        "آخر.\\nCould not find custom separator"),
         true},
        {"a backup into a folder that is not there", [&] { Open<TAdmin_FrmDbBackup>()->BtnOk->click(); }, unwritable,
         true},
        {"a streamed backup into a folder that is not there",
         [&] { Open<TAdmin_FrmDbBackupStream>()->BtnOk->click(); }, unwritable, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Shown.clear();
        c.Do();
        const QString all = Shown.join(QLatin1Char('|'));
        // The server may speak first, so the expected text may stand anywhere in Shown, not only
        // at the front.
        EXPECT_TRUE(std::any_of(Shown.cbegin(), Shown.cend(), [&](const QString &T) { return T.startsWith(c.Says); }))
            << all.toStdString();
        if (c.Alone) {
            EXPECT_EQ(Shown.size(), 1) << all.toStdString();
        }
        // Nothing of the user's is shown in English.
        for (const QString &t : Shown)
            EXPECT_TRUE(t.front().unicode() >= 0x0600 && t.front().unicode() <= 0x06FF) << t.toStdString();
    }
    // Shows two things: the first insert of the refused update was undone, and pt was not dropped
    // by the file that is no backup.
    EXPECT_EQ(Count(QStringLiteral("pt")), 0);
    EXPECT_FALSE(QFile::exists(noFolder));
    Helper->SetLang(loLatin);
    WorkLang = loLatin;
    Helper->LoadDbStrings();
}

TEST_F(DbToolWindows, NewDatabaseNameKeepsLatinLettersAndDigitsOnly)
{
    auto *f = Open<TAdmin_FrmDbCreate>();
    // The group with the database name belongs to this window; on the restore window it is hidden.
    EXPECT_TRUE(f->GrpDbName->isVisible());
    EXPECT_EQ(f->LblDbName->text(), QStringLiteral("Database Name"));
    EXPECT_EQ(f->EdtDbName->text(), QString::number(QDate::currentDate().year()));
    // For "My-DB 2024" the hyphen and the space go and the capitals become small, giving mydb2024.
    // In "Shop_أ1" the underscore and the Arabic letter go, giving shop1.
    const struct
    {
        const char *Typed;
        const char *Kept;
    } cases[] = {
        {"My-DB 2024", "mydb2024"},
        {"Shop_أ1", "shop1"},
        {"ABC", "abc"},
    };
    for (const auto &c : cases) {
        f->EdtDbName->setFocus();
        f->EdtDbName->clear();
        guitest::typeText(f->EdtDbName, QString::fromUtf8(c.Typed));
        // A space must be gone while the field still has the focus; the full clean-up is expected
        // only once the focus moves to another control, as it does on the next line.
        EXPECT_FALSE(f->EdtDbName->text().contains(QLatin1Char(' '))) << c.Typed;
        f->BtnCancel->setFocus();
        EXPECT_EQ(f->EdtDbName->text(), QString::fromLatin1(c.Kept)) << c.Typed;
    }

    // A name made only of the prefix is refused without a database being made.
    f->EdtSellerNameL->setText(QStringLiteral("Test Trading"));
    f->RadVatNotInPrice->setChecked(true);
    Answer = msbYes;
    f->EdtDbName->setText(AppConsts::DbId);
    EXPECT_FALSE(f->DoAction());
    EXPECT_TRUE(f->isVisible());
    // No answers No: nothing is asked further.
    Answer = msbNo;
    f->EdtDbName->setText(QStringLiteral("x"));
    // The name x is acceptable, so this time it is the answer No that ends the action.
    EXPECT_FALSE(f->DoAction());
}

TEST_F(DbToolWindows, NewDatabaseIsMadeUnderThePrefixOnce)
{
    AppBaseEngine->SetQueryDll(testenv::sqlLibraryFile());
    // The name field keeps only small letters and digits, so the unique name is brought to that
    // form first; otherwise full would not match the database that is made.
    const QString stem = testdb::uniqueName(QStringLiteral("mk")).toLower().remove(QLatin1Char('_'));
    const QString full = AppConsts::DbId + stem;
    QPointer<TAdmin_FrmDbCreate> f = Open<TAdmin_FrmDbCreate>();
    Answer = msbYes;
    f->EdtSellerNameL->setText(QStringLiteral("Test Trading"));
    f->RadVatNotInPrice->setChecked(true);
    // Typed with the prefix in front: the prefix is not doubled.
    f->EdtDbName->setText(AppConsts::DbId + stem);
    f->BtnOk->click();
    // The connection is still on the case's own database, so the new one is named in the query.
    // Had the prefix been doubled, no database called full would exist and the count would not be
    // 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.admn_users").arg(full)), QStringLiteral("1"))
        << Shown.join(QLatin1Char('|')).toStdString();
    // Making a database must not leave the connection standing in the new one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DATABASE()")), DbName);
    EXPECT_FALSE(Helper->InExecLongQuery());
    // This database is separate from DbName, so the case drops it itself; IF EXISTS covers a
    // creation that failed.
    Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(full));
}

TEST_F(DbToolWindows, HelperOpensEveryToolByItsName)
{
    const struct
    {
        const char *Name;
        int FormId;
    } tools[] = {{"TAdmin_FrmPatches", 9009},  {"TAdmin_FrmDbBackup", 9012},  {"TAdmin_FrmDbBackupStream", 9012},
                 {"TAdmin_FrmDbRestore", 9013}, {"TAdmin_FrmDbRestoreStram", 9013}, {"TAdmin_FrmDbCreate", 9014}};
    for (const auto &t : tools) {
        // Finds the class by its registered name, without naming the type in the code; an unknown
        // name gives null and stops the case before it is used.
        const TFormClass *c = FormClasses::Find(QString::fromLatin1(t.Name));
        ASSERT_NE(c, nullptr) << t.Name;
        QPointer<QWidget> w = Helper->CreateForm(*c, nullptr, 0, true);
        ASSERT_TRUE(w) << t.Name;
        // The cast gives null for a widget that is not a TBaseForm, and the ids below can be asked
        // only of that type.
        auto *b = qobject_cast<TBaseForm *>(w);
        ASSERT_NE(b, nullptr) << t.Name;
        EXPECT_EQ(b->FormId(), t.FormId) << t.Name;
        EXPECT_EQ(b->ModuleId(), 9) << t.Name;
        // Both restore windows carry the id 9013, so the id cannot show which one was made.
        // UseStream can: true for the name ending in Stram, false for TAdmin_FrmDbRestore.
        if (t.FormId == 9013) {
            EXPECT_EQ(qobject_cast<TAdmin_FrmDbRestore *>(w)->UseStream(), QByteArray(t.Name).endsWith("Stram"));
        }
        w->close();
    }
}

} // namespace
