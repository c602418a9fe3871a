// The local configuration editor offscreen: an empty start, connection profiles, the trade,
// the built-in administrator it writes, closing with changes, and the start with "CFG".

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "SettingsWinTest.h"
#include "admin/localcfg/LocalCfgEditor.h"
#include "appcore/AppConsts.h"
#include "appcore/StartUp.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "foundation/config/LocalConfig.h"
#include "support/PrintQString.h"
#include "support/TestEnv.h"

using namespace admintest;

namespace {

// Each test gets a fixture of its own, so Home is a fresh empty directory and files saved by one
// test cannot reach the next. The changes to global state (the environment variable, the editor
// hook, the administrator key) are made or used by the tests and taken back in TearDown.
class LocalCfgEditor : public SettingsWinTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        SettingsWinTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it must be checked
        // before the setup goes on.
        if (HasFatalFailure())
            return;
        // The old value is read before it is overwritten below; TearDown puts it back.
        FHome = qEnvironmentVariable("DUKANOR_HOME");
        qputenv("DUKANOR_HOME", Home.path().toUtf8());
        RegisterFeaters();
        RegisterLocalCfgEditor();
    }
    void TearDown() override
    {
        // These globals outlive the fixture. The key is removed while Helper is still usable,
        // which is why the base TearDown comes last.
        FShowLocalCfgEditor = nullptr;
        Helper->LocalConfig()->RemoveValue(QStringLiteral("BuiltInAdmin"));
        qputenv("DUKANOR_HOME", FHome.toUtf8());
        SettingsWinTest::TearDown();
    }
    // Types as a user would: a line edit is selected whole first, so the text replaces what it
    // held, while other widgets receive it at their cursor. Taking the focus also makes the field
    // typed in before lose it.
    static void Type(QWidget *W, const QString &Text)
    {
        W->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(W))
            e->selectAll();
        guitest::typeText(W, Text);
    }
    // A saved file read back as the program reads it.
    static QString Key(const QString &File, const QString &Name)
    {
        // A new configuration object shares nothing with the editor, so the answer can only come
        // from the file. A key that is not there reads as an empty string, which the tests use to
        // show that it was removed.
        TLocalConfig c;
        EXPECT_TRUE(c.LoadFromFile(File));
        return c.GetValue(Name);
    }
    QTemporaryDir Home;

private:
    QString FHome;
};

TEST_F(LocalCfgEditor, EmptyStartAsksForAFileOnTheFirstSave)
{
    auto *f = Open<TFrmLocalCfgEditor>();
    EXPECT_EQ(f->FormId(), 9098);
    EXPECT_EQ(f->edtWorkFile->text(), QString());
    EXPECT_EQ(f->lstConnList->count(), 0);
    EXPECT_FALSE(f->chkActiveConn->isEnabled());
    EXPECT_EQ(f->EdtPass->echoMode(), QLineEdit::Password);

    QList<bool> asked;
    const QString file = Home.filePath(QStringLiteral("ws.txt"));
    // Stands in for the file dialog until the test ends and notes for each question whether it was
    // for saving. The lambda holds references to the two variables above, so they must be declared
    // before the hook.
    ScopedHook<TCfgFileFunc> pick(CfgFileDialog(), [&](bool Save, const QString &) {
        asked << Save;
        return file;
    });
    Click(f->chkUseLogFile);
    EXPECT_TRUE(f->Config()->Modified());
    f->BtnSave->click();
    EXPECT_EQ(asked, QList<bool>{true});
    // value(0) gives an empty string when no message was shown, so the check fails cleanly where
    // an index would be out of range.
    EXPECT_EQ(Shown.value(0), QStringLiteral("Saved"));
    EXPECT_EQ(Key(file, QStringLiteral("UseLogFile")), QStringLiteral("1"));
    EXPECT_EQ(f->edtWorkFile->text(), file);
    // Saved again: no question.
    f->BtnSave->click();
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(LocalCfgEditor, ConnectionProfilesFollowTheFields)
{
    auto *f = Open<TFrmLocalCfgEditor>();
    f->BtnDelConn->click(); // nothing chosen: nothing happens
    f->BtnAddConn->click();
    ASSERT_EQ(f->lstConnList->count(), 1);
    EXPECT_EQ(f->lstConnList->item(0)->text(), QStringLiteral("New Connection"));
    EXPECT_EQ(f->EdtServer->text(), QStringLiteral("localhost"));
    EXPECT_EQ(f->EdtPort->value(), 3306);
    EXPECT_EQ(f->edtDbId->text(), AppConsts::DbId);
    EXPECT_TRUE(f->chkActiveConn->isEnabled());

    Type(f->EdtConName, QStringLiteral("الفرع الرئيسي"));
    Type(f->EdtServer, QStringLiteral("db.example"));
    Type(f->EdtPass, QStringLiteral("s3cret"));
    // Moves the focus out of the password, the last field typed in, before the list and the
    // profile are read. The name and the server lost theirs when Type went on to the next field.
    f->BtnAddConn->setFocus();
    EXPECT_EQ(f->lstConnList->item(0)->text(), QStringLiteral("الفرع الرئيسي"));
    // This pointer belongs to the configuration's list and is used only before the buttons below
    // delete profiles.
    TConnParams *p = f->Config()->ConnParamList().GetItems(0);
    EXPECT_EQ(p->DbServer(), QStringLiteral("db.example"));
    EXPECT_EQ(p->DbPass(), QStringLiteral("s3cret"));
    Click(f->chkActiveConn);
    EXPECT_EQ(f->Config()->GetValue(QStringLiteral("Conn-Active")), QStringLiteral("1"));

    f->BtnAddConn->click();
    EXPECT_EQ(f->lstConnList->count(), 2);
    f->BtnDelConn->click();
    EXPECT_EQ(f->lstConnList->count(), 1);
    // Deleting leaves no profile chosen even though one remains in the list, so code using
    // CurrentConn must expect null.
    EXPECT_EQ(f->CurrentConn(), nullptr);
    f->BtnDelAll->click();
    EXPECT_EQ(f->lstConnList->count(), 0);
    EXPECT_EQ(f->Config()->ConnParamList().Count(), 0);
    // The configuration is still changed at this point, and a changed editor asks before it
    // closes; from here on the answer is No.
    Answer = msbNo;
}

// The file starts with two trade flags on at once, which the switch cannot show: it displays
// Pharmacy and says nothing of IsCars. The save must clear the hidden flag too, and must keep a
// key the editor has no field for.
TEST_F(LocalCfgEditor, RegularRemovesEveryTradeFlag)
{
    const QString file = Home.filePath(QStringLiteral("trade.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("IsPharma=1\nIsCars=1\nMyOwnKey=x\n");
    // Closing flushes the buffered text, so LoadFile finds the complete file.
    out.close();
    auto *f = Open<TFrmLocalCfgEditor>();
    ASSERT_TRUE(f->LoadFile(file));
    EXPECT_EQ(f->CmbWorkType->currentText(), QStringLiteral("Pharmacy"));
    EXPECT_TRUE(f->mmoOtherSettings->toPlainText().contains(QStringLiteral("MyOwnKey=x")));

    // Another trade replaces the first; Regular leaves none.
    f->CmbWorkType->setCurrentIndex(f->CmbWorkType->findText(QStringLiteral("Optics")));
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it for the editor to act on the new trade.
    emit f->CmbWorkType->activated(f->CmbWorkType->currentIndex());
    EXPECT_EQ(f->Config()->GetValue(QStringLiteral("IsOptics")), QStringLiteral("1"));
    EXPECT_EQ(f->Config()->GetValue(QStringLiteral("IsPharma")), QString());
    f->CmbWorkType->setCurrentIndex(0);
    emit f->CmbWorkType->activated(0);
    f->BtnSave->click();
    for (const char *k : {"IsPharma", "IsCars", "IsOptics", "IsJewellery", "IsCeramic"})
        EXPECT_EQ(Key(file, QLatin1String(k)), QString()) << k;
    EXPECT_EQ(Key(file, QStringLiteral("MyOwnKey")), QStringLiteral("x"));
}

// The trade's windows are chosen when the program starts: the switch says so beside it, in
// the editor's language.
TEST_F(LocalCfgEditor, TheTradeSwitchSaysItTakesEffectAtTheNextStart)
{
    auto *f = Open<TFrmLocalCfgEditor>();
    const struct
    {
        TLangOption Lang;
        const char *Note, *File;
    } cases[] = {{loLatin, "A change of trade takes effect when the program is next started.", "local-config-trade-en.png"},
                 {loArabic, "يسري تغيير النشاط عند تشغيل البرنامج في المرة القادمة.", "local-config-trade-ar.png"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        f->SetLang(c.Lang);
        auto *note = f->findChild<QLabel *>(QStringLiteral("LblWorkTypeNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text(), QString::fromUtf8(c.Note));
        EXPECT_EQ(note->parentWidget(), f->CmbWorkType->parentWidget()) << "beside the switch";
        // The switch lies in a container on its page, so the page is two parents up. A widget on a
        // page that is not current is not visible, and the check below would fail without this.
        f->Pages->setCurrentWidget(f->CmbWorkType->parentWidget()->parentWidget());
        QCoreApplication::processEvents();
        EXPECT_TRUE(note->isVisible());
        f->grab().save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(c.File));
    }
}

TEST_F(LocalCfgEditor, SavedBuiltInAdministratorCanLogIn)
{
    const QString file = Home.filePath(QStringLiteral("admin.txt"));
    ScopedHook<TCfgFileFunc> pick(CfgFileDialog(), [&](bool, const QString &) { return file; });
    auto *f = Open<TFrmLocalCfgEditor>();
    const QString pw = QStringLiteral("كلمة-Sر1");
    Type(f->EdtAdminName, QStringLiteral("admin"));
    Type(f->EdtAdminPass, pw);
    f->BtnSetAdmin->click();
    // The typed password leaves the field as soon as the administrator is set; what is kept is the
    // name, a colon and a text that does not contain the password.
    EXPECT_EQ(f->EdtAdminPass->text(), QString());
    f->BtnSave->click();
    const QString stored = Key(file, QStringLiteral("BuiltInAdmin"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("admin:")));
    EXPECT_FALSE(stored.contains(pw));

    // Puts the saved value into the running program's configuration, so the log-in is checked
    // against exactly what the editor wrote to the file.
    Helper->LocalConfig()->SetValue(QStringLiteral("BuiltInAdmin"), stored);
    EXPECT_TRUE(Helper->ChkBuiltInAdmin(DbName, pw)) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Helper->WorkUser().UserName, QStringLiteral("admin"));
    Shown.clear();
    EXPECT_FALSE(Helper->ChkBuiltInAdmin(DbName, QStringLiteral("wrong")));

    // Without a password nothing is written.
    Type(f->EdtAdminName, QStringLiteral("other"));
    f->EdtAdminPass->clear();
    Shown.clear();
    f->BtnSetAdmin->click();
    EXPECT_EQ(Shown.size(), 1);
    // The refused attempt must also leave the earlier administrator in place, neither cleared nor
    // renamed to "other".
    EXPECT_TRUE(f->Config()->GetValue(QStringLiteral("BuiltInAdmin")).startsWith(QStringLiteral("admin:")));
}

TEST_F(LocalCfgEditor, ClosingWithChangesAsks)
{
    // QPointer turns null when the window is destroyed, which lets the end of the test tell a
    // deleted window from a hidden one.
    QPointer<TFrmLocalCfgEditor> f = Open<TFrmLocalCfgEditor>();
    Click(f->chkProjects);
    Answer = msbCancel;
    f->BtnClose->click();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    // The expected text holds a backslash followed by an n, two characters and not a line break.
    EXPECT_EQ(Shown.value(0), QStringLiteral("Data modified. \\nDo you want to save?"));
    Answer = msbNo;
    f->BtnClose->click();
    // Deletion on closing is deferred, and no event loop runs here to carry it out, so the pending
    // event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

TEST_F(LocalCfgEditor, StartingWithCfgRunsOnlyTheEditor)
{
    // Case does not matter. A bare "cfg" counts only as the first argument, so "x CFG" starts the
    // program normally, while "/CFG" is also accepted in second place.
    const struct
    {
        QStringList Args;
        bool Opens;
    } cases[] = {
        {{QStringLiteral("cFg")}, true},
        {{QStringLiteral("x"), QStringLiteral("/CFG")}, true},
        {{QStringLiteral("\\cfg")}, true},
        {{QStringLiteral("x"), QStringLiteral("CFG")}, false},
    };
    for (const auto &c : cases) {
        bool seen = false;
        // Set before the call because the editor, once open, holds the test inside its own event
        // loop. The timer fires there, notes the visible editor and closes it, which lets
        // CheckCfgEditor return.
        QTimer::singleShot(0, qApp, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *e = qobject_cast<TFrmLocalCfgEditor *>(w); e && e->isVisible()) {
                    seen = true;
                    e->close();
                }
        });
        // As the program starts: the first parameter is its command.
        SetStartUpArgs(c.Args);
        EXPECT_EQ(CheckCfgEditor(c.Args), c.Opens) << c.Args.join(QLatin1Char(' ')).toStdString();
        // Without an editor no loop has run and the timer is still waiting. It has to fire now,
        // while the variable it refers to is still alive.
        if (!c.Opens)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(seen, c.Opens) << c.Args.join(QLatin1Char(' ')).toStdString();
    }
    // The start-up arguments are global, so they are emptied for the tests that follow.
    SetStartUpArgs({});
}

} // namespace
