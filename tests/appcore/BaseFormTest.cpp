// Base windows, opening windows by class name and the data module's clock message.

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "KeyboardTyping.h"
#include "AppcoreTestDb.h"
#include "appcore/DataModule.h"
#include "appcore/StartUp.h"
#include "appcore/forms/BaseForm.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/login/LoginForm.h"
#include "controls/AppMessage.h"
#include "controls/DateEdit.h"
#include "controls/KeyListener.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VGridRowSpans.h"
#include "controls/grid/VStringGrid.h"
#include "support/TestEnv.h"
#include "foundation/ScopedHook.h"

namespace {

// A window with three edits and a print button that counts the calls of its virtual handlers. The
// tests can then see whether a message reached it without looking at anything on screen.
class TTestFrm : public TBaseForm
{
public:
    explicit TTestFrm(QWidget *AOwner = nullptr) : TBaseForm(AOwner)
    {
        auto *l = new QVBoxLayout(ClientArea());
        for (const char *n : {"EdtA", "EdtB", "EdtC"}) {
            auto *e = new QLineEdit(ClientArea());
            e->setObjectName(QLatin1String(n));
            l->addWidget(e);
        }
        BtnPrintList = new QPushButton(QStringLiteral("x"), ClientArea());
        BtnPrintList->setObjectName(QStringLiteral("BtnPrintList"));
        l->addWidget(BtnPrintList);
    }
    void DoMyInitialize(quint32 &M, quint32 &F, TLangOption &D) override
    {
        M = 1;
        // This number comes back from FormId and identifies the window's row in admn_forms.
        // Classes derived from this one share it unless they override the method.
        F = 117;
        D = loLatin;
    }
    void DoTimeUpdate() override { ++Ticks; }
    void DoFindBasic() override { ++Finds; }
    // Refuses to let the focus leave the one control a test has put in Stop. While Stop is null,
    // every real control may be left.
    void BeforeLeaveControl(QWidget *C, bool &Cancel) override { Cancel = C == Stop; }
    QLineEdit *Edit(const char *n) { return findChild<QLineEdit *>(QLatin1String(n)); }

    int Ticks = 0;
    int Finds = 0;
    QWidget *Stop = nullptr;
    QPushButton *BtnPrintList = nullptr;
};

// The same window under another C++ type. It inherits the id 117, which lets the tests check both
// class mapping and two classes that share one id.
class TTestFrmVariant : public TTestFrm
{
public:
    using TTestFrm::TTestFrm;
};

class BaseFormTest : public apptest::AppDbTest
{
protected:
    void SetUp() override
    {
        // The database and the helper come first; the main window and the registered classes are
        // added on top of them.
        apptest::AppDbTest::SetUp();
        RegisterFormClass<TTestFrm>(QStringLiteral("TTest_Frm"), true);
        RegisterFormClass<TTestFrmVariant>(QStringLiteral("TTest_FrmVariant"), true, QStringLiteral("TTest_Frm"));
        Main = std::make_unique<QMainWindow>();
        Main->setCentralWidget(new QMdiArea(Main.get()));
        SetApplicationMainForm(Main.get());
        Main->show();
    }
    void TearDown() override
    {
        // The application must forget the main window before it is deleted. Windows opened in its
        // work area go with it, while their classes are still registered and the helper still
        // exists.
        SetApplicationMainForm(nullptr);
        Main.reset();
        FormClasses::Unregister(QStringLiteral("TTest_Frm"));
        FormClasses::Unregister(QStringLiteral("TTest_FrmVariant"));
        apptest::AppDbTest::TearDown();
    }
    // Replaces the user's whole rights list with a single "Class=letters" line, or with nothing
    // for an empty line. Rule 1 is the administrator role in these tests; 2 stands for an ordinary
    // one.
    void Rights(const QString &Line, int Rule)
    {
        Helper->WorkUser().Premissions->Clear();
        if (!Line.isEmpty())
            Helper->WorkUser().Premissions->Add(Line);
        Helper->WorkUser().RuleId = Rule;
    }
    std::unique_ptr<QMainWindow> Main;
};

} // namespace

TEST_F(BaseFormTest, IdentityStatusBarAndLanguage)
{
    std::unique_ptr<TTestFrm> f(MakeForm<TTestFrm>());
    EXPECT_EQ(f->FormId(), 117);
    // The help number holds the window number in its last digits: 10000 + 117.
    EXPECT_EQ(f->HelpContext(), 10117);
    // The window's number is no word on screen: it is the tip of its status panel.
    EXPECT_EQ(f->StatusPanelText(1), QString());
    auto *panel = f->findChild<QWidget *>(QStringLiteral("StatusPanel1"));
    ASSERT_NE(panel, nullptr);
    // The number is padded to four digits, so 117 becomes 0117.
    EXPECT_EQ(panel->toolTip(), QStringLiteral("WND0117"));
    EXPECT_EQ(f->layoutDirection(), Qt::LeftToRight);

    f->SetLang(loArabic);
    EXPECT_EQ(f->Lang(), loArabic);
    EXPECT_EQ(f->layoutDirection(), Qt::RightToLeft);
    // A print button takes its glyph by its name and the general text of "BtnPrint".
    EXPECT_EQ(f->BtnPrintList->property("glyph").toString(), QStringLiteral("BMP_Print"));
    EXPECT_EQ(f->BtnPrintList->text(), QStringLiteral("Print"));

    // The language message mirrors the window back.
    QCoreApplication::sendEvent(f.get(), new AppMessageEvent(AppMsg::LangChanged, loLatin));
    // Back to left-to-right without a call of SetLang: the message alone carries the new language.
    EXPECT_EQ(f->layoutDirection(), Qt::LeftToRight);
}

TEST_F(BaseFormTest, EnterMovesThroughTheTabListAndWraps)
{
    std::unique_ptr<TTestFrm> f(MakeForm<TTestFrm>());
    f->show();
    f->AddTabControls({f->Edit("EdtA"), f->Edit("EdtB"), f->Edit("EdtC")});
    // Starts in the last control of the list, so the next one can only be found by wrapping round
    // to the first.
    f->Edit("EdtC")->setFocus();
    QApplication::setActiveWindow(f.get());
    QTest::keyClick(f->Edit("EdtC"), Qt::Key_Return);
    EXPECT_TRUE(f->Edit("EdtA")->hasFocus());
    // BeforeLeaveControl now cancels for EdtA, so the same key leaves the focus where it is.
    f->Stop = f->Edit("EdtA");
    QTest::keyClick(f->Edit("EdtA"), Qt::Key_Return);
    EXPECT_TRUE(f->Edit("EdtA")->hasFocus());
}

namespace {
using apptest::CommitText;
using apptest::TypeText;
} // namespace

TEST_F(BaseFormTest, ArabicReachesTheFieldsOfTheTabListAndKeysStillAct)
{
    // The listener sees the keys before the fields do. This case checks that it lets Arabic text
    // through and still acts on the keys meant for the window.
    TKeyListener *listener = StartKeyListener();
    std::unique_ptr<TTestFrm> f(MakeForm<TTestFrm>());
    f->show();
    f->AddTabControls({f->Edit("EdtA"), f->Edit("EdtB"), f->Edit("EdtC")});
    QApplication::setActiveWindow(f.get());
    QLineEdit *a = f->Edit("EdtA");
    a->setFocus();

    const QString word = QStringLiteral("مرحبا بكم");
    TypeText(a, word, true);
    EXPECT_EQ(a->text(), word);
    a->clear();
    TypeText(a, word, false);
    EXPECT_EQ(a->text(), word);
    // Committed in one piece, as an input method does it, and added after the typed word without
    // replacing it.
    CommitText(a, QStringLiteral("؟ سلام"));
    EXPECT_EQ(a->text(), word + QStringLiteral("؟ سلام"));

    // Enter still moves on, Tab still moves the focus, F2 still reaches the window and not
    // the field.
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(f->Edit("EdtB")->hasFocus());
    QTest::keyClick(f->Edit("EdtB"), Qt::Key_Tab);
    EXPECT_TRUE(f->Edit("EdtC")->hasFocus());
    QTest::keyClick(f->Edit("EdtC"), Qt::Key_F2);
    // The listener posts its messages, so they have to be delivered before the counter is read.
    QCoreApplication::sendPostedEvents(f.get(), AppMessageEvent::eventType());
    // One key stroke counts twice, because both the press and the release are reported to the
    // window.
    EXPECT_EQ(f->Finds, 2);
    EXPECT_EQ(f->Edit("EdtC")->text(), QString());
    // Stopped here so that the cases after this one run without it.
    listener->StopListening();
}

TEST_F(BaseFormTest, FunctionKeyTwoReachesFindOnPressAndRelease)
{
    std::unique_ptr<TTestFrm> f(MakeForm<TTestFrm>());
    QCoreApplication::sendEvent(f.get(), new AppMessageEvent(AppMsg::FunctionKey, VK::F1 + 1, 0));
    // Bit 31 marks the release of a key, as in the Windows key messages. The 64-bit constant keeps
    // the shift from overflowing an int.
    QCoreApplication::sendEvent(f.get(), new AppMessageEvent(AppMsg::FunctionKey, VK::F1 + 1, qint64(1) << 31));
    EXPECT_EQ(f->Finds, 2);
    EXPECT_FALSE(f->KeyIsDown);
}

TEST_F(BaseFormTest, ShowFormXOpensTheMappedClassOnceAndRaisesIt)
{
    Rights(QString(), 1);
    // From here on a request for TTest_Frm opens the variant. The caller goes on using the old
    // name.
    Helper->AddFormMapping(QStringLiteral("TTest_Frm"), QStringLiteral("TTest_FrmVariant"));
    QWidget *w1 = Helper->ShowFormX(QStringLiteral("TTest_Frm"), Main.get(), 0);
    ASSERT_NE(w1, nullptr);
    EXPECT_EQ(FormClassNameOf(w1), QStringLiteral("TTest_FrmVariant"));
    EXPECT_NE(dynamic_cast<TTestFrmVariant *>(w1), nullptr);
    // The window was placed in a frame of the main window's work area, not opened as a window of
    // its own.
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(w1->parentWidget()));
    // The unknown window was registered for the rights editor.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=117")),
              QStringLiteral("TTest_FrmVariant"));

    QWidget *w2 = Helper->ShowFormX(QStringLiteral("TTest_Frm"), Main.get(), 0);
    // Same class and same id, so the window already open is returned and no second one is made.
    EXPECT_EQ(w2, w1);
    // Another id is another instance.
    QWidget *w3 = Helper->ShowFormX(QStringLiteral("TTest_Frm"), Main.get(), 301);
    EXPECT_NE(w3, w1);
    // An unknown class gives null here, while the modal call below throws. Callers of the two have
    // to handle the failure differently.
    EXPECT_EQ(Helper->ShowFormX(QStringLiteral("TNo_Such"), Main.get(), 0), nullptr);
    EXPECT_THROW(Helper->ShowModalFormX(QStringLiteral("TNo_Such"), Main.get(), 0), EClassNotFound);
}

TEST_F(BaseFormTest, AWindowSharingAnotherWindowsIdLeavesItsRowAlone)
{
    // The variant shares the window id of TTest_Frm, whose row holds a cashier's right and
    // whose messages are its own; the administrator opens the variant for the first time.
    Exec(QStringLiteral("INSERT INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules) VALUES "
                        "(117, 1, 'TTest_Frm', 'أ', 'A', '_@S')"));
    Exec(QStringLiteral("INSERT INTO admn_msgs (MsgId, FormId, MsgTextL) VALUES ('OwnText', 117, 'x')"));
    Rights(QStringLiteral("TTest_Frm=_"), 1);
    ASSERT_NE(Helper->ShowFormX(QStringLiteral("TTest_FrmVariant"), Main.get(), 0), nullptr);
    // Opening the variant must not write its own class name or rights into the row found under
    // 117, nor take away the message stored for that id.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(FormClass, '|', Rules) FROM admn_forms WHERE FormId=117")),
              QStringLiteral("TTest_Frm|_@S"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FormId FROM admn_msgs WHERE MsgId='OwnText'")), QStringLiteral("117"));
}

TEST_F(BaseFormTest, UnknownWindowHasNoRightsExceptForTheAdministratorRole)
{
    // The list is not empty but names another window, so for role 2 the requested one has no
    // rights: it is not opened and the user is told.
    Rights(QStringLiteral("TFrm_LogIn=_"), 2);
    EXPECT_EQ(Helper->ShowFormX(QStringLiteral("TTest_Frm"), Main.get(), 0), nullptr);
    EXPECT_EQ(Msgs->LastText(), Helper->GlobalTexts_(QStringLiteral("NoPrem")));

    Rights(QStringLiteral("TTest_Frm=A"), 2);
    auto *f = dynamic_cast<TTestFrm *>(Helper->ShowFormX(QStringLiteral("TTest_Frm"), Main.get(), 0));
    ASSERT_NE(f, nullptr);
    // The letter A alone gives the value 1, which lets the window open but does not include the
    // right to add.
    EXPECT_EQ(f->Premissions(), 1);
    EXPECT_FALSE(f->IsPremAdd());

    Rights(QStringLiteral("TFrm_LogIn=_"), 1);
    // Opened with id 5 because the window with id 0 is still open; asking for that one again would
    // return it with its old rights.
    auto *g = dynamic_cast<TTestFrm *>(Helper->ShowFormX(QStringLiteral("TTest_Frm"), Main.get(), 5));
    ASSERT_NE(g, nullptr);
    // 31 is 1 + 2 + 4 + 8 + 16, all five rights, although the list has no line for this window.
    EXPECT_EQ(g->Premissions(), 31);
}

TEST_F(BaseFormTest, TimeMessageReachesOpenWindowsEverySecond)
{
    Rights(QString(), 1);
    auto *f = dynamic_cast<TTestFrm *>(Helper->ShowFormX(QStringLiteral("TTest_Frm"), Main.get(), 0));
    ASSERT_NE(f, nullptr);
    // This one is not in the main window's work area, so the message has to reach separate windows
    // as well.
    std::unique_ptr<TTestFrm> loose(MakeForm<TTestFrm>());
    TDataModule1 dm;
    EXPECT_EQ(dm.MyTimer().interval(), 1000);
    EXPECT_EQ(dm.tmrDbPing().interval(), 30000);
    // The timer's handler is called directly, so the case does not have to wait two real seconds.
    dm.MTimer1Timer();
    dm.MTimer1Timer();
    // The windows get the message through the event queue; without this the counters would still
    // be 0.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Ticks, 2);
    EXPECT_EQ(loose->Ticks, 2);
    EXPECT_EQ(dm.TimerCount, 2);
}

TEST_F(BaseFormTest, PingTimerStopsForALocalServer)
{
    TDataModule1 dm;
    // Started by hand first. Otherwise the check below would also pass with a timer that had never
    // run.
    dm.tmrDbPing().start();
    // The mixed case is deliberate: the server name is compared without regard to case.
    dm.Engine1()->SetServerName(QStringLiteral("localHOST"));
    dm.tmrDbPingTimer();
    EXPECT_FALSE(dm.tmrDbPing().isActive());
}

TEST_F(BaseFormTest, ExceptionInAnEventIsShownAndTheProgramGoesOn)
{
    TDataModule1 dm;
    ScopedHook<decltype(OnAppException)> hook(OnAppException, &TBaseDataModule::AppException);
    // The exception ends inside CallGuarded, which hands it to the installed handler and answers
    // false. A function that does not throw gives its own result.
    EXPECT_FALSE(CallGuarded([]() -> bool { throw std::runtime_error("boom in a handler"); }));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("boom in a handler"));
    EXPECT_TRUE(CallGuarded([] { return true; }));
}

TEST_F(BaseFormTest, HelpAddressesAndImageListChoice)
{
    // The command number picks the page: 1 with an id opens that page, 257 the list of keywords,
    // and 3 the start page.
    EXPECT_TRUE(TBaseDataModule::HelpAddress(1, QStringLiteral("9010")).endsWith(QStringLiteral("/brisol/amber/index.php?o=page&id=9010")));
    EXPECT_TRUE(TBaseDataModule::HelpAddress(257, QString()).endsWith(QStringLiteral("index.php?o=keywords")));
    EXPECT_TRUE(TBaseDataModule::HelpAddress(3, QString()).endsWith(QStringLiteral("index.php")));
    QString shown;
    {
        // Takes the address instead of a browser, so the test opens nothing and can look at it.
        ScopedHook<decltype(WebMsg)> web(WebMsg, [&shown](const QString &u) { shown = u; });
        TDataModule1 dm;
        bool callHelp = true;
        EXPECT_TRUE(dm.OnRouteHelp(8, QStringLiteral("117"), callHelp));
        // Cleared to say that the request has been dealt with and the usual help need not be
        // called.
        EXPECT_FALSE(callHelp);
        EXPECT_TRUE(shown.endsWith(QStringLiteral("id=117")));
    }
    // The limit belongs to the smaller size: a width of exactly 800 still uses 16, and one more
    // gives 24.
    EXPECT_EQ(TBaseDataModule::ChooseDbImgList(800), 16);
    EXPECT_EQ(TBaseDataModule::ChooseDbImgList(801), 24);
}

namespace {
class TStyledFrm : public TBaseForm
{
public:
    explicit TStyledFrm(QWidget *AOwner = nullptr) : TBaseForm(AOwner)
    {
        auto *l = new QVBoxLayout(ClientArea());
        Grid = new TVStringGrid(ClientArea());
        // Two spans are needed, because the first and the second take different colours.
        Grid->RowSpans()->Add()->SetActive(true);
        Grid->RowSpans()->Add()->SetActive(true);
        l->addWidget(Grid);
        Date = new TDateEdit(ClientArea());
        l->addWidget(Date);
    }
    TVStringGrid *Grid;
    TDateEdit *Date;
};
} // namespace

TEST_F(BaseFormTest, NewWindowsTakeGridColoursAndTheDateKind)
{
    // Set before the window is made, since the date fields take their calendar while it is being
    // created.
    Helper->Settings().SetValues(QStringLiteral("DateType"), QStringLiteral("1"));
    std::unique_ptr<TStyledFrm> f(MakeForm<TStyledFrm>());
    EXPECT_EQ(f->Date->CalendarType(), ctHijri);
    const TVGCellAttributes &a0 = f->Grid->RowSpans()->Items(0)->Attributes();
    const TVGCellAttributes &a1 = f->Grid->RowSpans()->Items(1)->Attributes();
    EXPECT_EQ(a0.Normal().Color(), GRowSpanColor1);
    EXPECT_EQ(a1.Normal().Color(), GRowSpanColor2);
    EXPECT_EQ(a0.Fixed().Color(), GFixedColor);
    EXPECT_EQ(a1.Selected().Color(), GActiveColor);
    EXPECT_EQ(a0.Normal().Font().family(), f->font().family());
    Helper->Settings().SetValues(QStringLiteral("DateType"), QStringLiteral("0"));
}

namespace {
// Kept outside the window, because the window is already closed when the test looks at the value.
bool SeenLongQuery = false;
class TToolFrm : public TTestFrm
{
public:
    using TTestFrm::TTestFrm;

protected:
    void showEvent(QShowEvent *e) override
    {
        TTestFrm::showEvent(e);
        SeenLongQuery = AppBaseHelper->InExecLongQuery();
        // Closes the window once the modal loop begins to handle events. Without it the call that
        // opened the window would wait for a user.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
};
} // namespace

TEST_F(BaseFormTest, DatabaseToolWindowsOpenModallyWithTheLongQueryFlag)
{
    Rights(QString(), 1);
    RegisterFormClass<TToolFrm>(QStringLiteral("TAdmin_FrmDbBackup"), false);
    SeenLongQuery = false;
    EXPECT_TRUE(Helper->MakeDbBackup());
    EXPECT_TRUE(SeenLongQuery);
    // The flag holds only while the tool window is open; leaving it set would make the program
    // believe a long query was still running.
    EXPECT_FALSE(Helper->InExecLongQuery());
    FormClasses::Unregister(QStringLiteral("TAdmin_FrmDbBackup"));
    // A tool whose window is not there answers false.
    EXPECT_FALSE(Helper->MakeDbRestore());
}

TEST_F(BaseFormTest, AfterLogInTheModeMustSuitTheUsersBranch)
{
    // Branch 0 belongs to the MANAGE mode and the other branches to the normal one. Either mixture
    // cancels the login and shows its own message.
    struct Case
    {
        const char *Command;
        int Branch;
        bool Cancel;
        const char *Msg;
    } cases[] = {
        {"", 1, false, ""},
        {"", 0, true, "An administrator can not use this program"},
        {"MANAGE", 0, false, ""},
        {"MANAGE", 3, true, "A none administrator can not use this program"},
    };
    // AppTitle and Command are globals that the login step reads or changes, so both are put back
    // at the end of the case.
    const QString title = AppTitle;
    for (const Case &c : cases) {
        Command = QString::fromLatin1(c.Command);
        Helper->WorkUser().UserBranch = c.Branch;
        // Cleared in each round, so the accepted cases really check that no message was shown.
        Msgs->Shown.clear();
        bool cancel = false;
        OnLoginDone(cancel);
        EXPECT_EQ(cancel, c.Cancel) << c.Command << c.Branch;
        EXPECT_EQ(Msgs->LastText(), QString::fromLatin1(c.Msg));
    }
    EXPECT_TRUE(AppTitle.endsWith(QStringLiteral(" (Manager)")));
    Command.clear();
    AppTitle = title;
}

namespace {
// A window that deals with database errors itself.
class TErrorFrm : public TTestFrm
{
public:
    using TTestFrm::TTestFrm;
    // Returning true with Cancel set claims the error for this window, so the helper does not ask
    // its own question. The number is noted to show that the window was asked.
    bool DbEngineError(int ErrNo, const QString &, bool &Cancel) override
    {
        Seen.append(ErrNo);
        Cancel = true;
        return true;
    }
    QList<int> Seen;
};

class TBrokenFrm : public TTestFrm
{
public:
    // Fails after the base window is complete, so C++ takes the base parts down again and no
    // half-made window is left.
    explicit TBrokenFrm(QWidget *AOwner = nullptr) : TTestFrm(AOwner) { throw std::runtime_error("no printer"); }
};
} // namespace

TEST_F(BaseFormTest, DatabaseErrorWhileABaseWindowIsActiveIsShownOnce)
{
    // Connects the engine's errors to the helper the way the program does; the fixture itself
    // leaves them unconnected.
    Engine->OnError = [this](QObject *s, int no, const QString &m, bool &c) { Helper->OnEngineError(s, no, m, c); };
    Msgs->Answer = msbYes;
    auto failOnce = [this] { return Engine->ExecuteSimpleQuery(QStringLiteral("SELECT * FROM no_such_table")); };

    // A window that leaves database errors to the helper: the helper's question, once.
    std::unique_ptr<TTestFrm> plain(MakeForm<TTestFrm>());
    plain->show();
    // The helper looks for the active window to offer it the error, so the test has to make sure
    // which one that is.
    QApplication::setActiveWindow(plain.get());
    ASSERT_EQ(QApplication::activeWindow(), plain.get());
    EXPECT_EQ(failOnce(), -1);
    ASSERT_EQ(Msgs->Shown.size(), 1);
    // The text contains a backslash and the letter n, not a real line break. 1146 is MySQL's
    // number for a table that does not exist.
    EXPECT_TRUE(Msgs->LastText().contains(QStringLiteral("\\n1146 - "))) << Msgs->LastText().toStdString();
    EXPECT_EQ(Helper->FLastDbErrorNo, 1146);
    plain.reset();

    // A window that answers the error itself: no message; also as a child window of the
    // main window's work area.
    Msgs->Shown.clear();
    auto *area = qobject_cast<QMdiArea *>(Main->centralWidget());
    auto *own = MakeForm<TErrorFrm>();
    QMdiSubWindow *sub = area->addSubWindow(own);
    sub->show();
    area->setActiveSubWindow(sub);
    // The active window is now the main one. The error window is only the active child of its work
    // area, and the error must still find it there.
    QApplication::setActiveWindow(Main.get());
    EXPECT_EQ(failOnce(), -1);
    EXPECT_TRUE(Msgs->Shown.isEmpty()) << Msgs->LastText().toStdString();
    EXPECT_EQ(own->Seen, QList<int>{1146});
    // The handler uses the helper, which TearDown deletes before the engine, so it must not stay
    // connected.
    Engine->OnError = nullptr;
}

TEST_F(BaseFormTest, WindowThatCannotBeMadeIsReportedNotOpened)
{
    Rights(QStringLiteral("TTest_FrmBroken=_"), 1);
    RegisterFormClass<TBrokenFrm>(QStringLiteral("TTest_FrmBroken"), false);
    EXPECT_EQ(Helper->ShowFormX(QStringLiteral("TTest_FrmBroken"), nullptr), nullptr);
    // The exception does not reach the caller: the window is reported in exactly one message and
    // the result is null.
    ASSERT_EQ(Msgs->Shown.size(), 1);
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("The window TTest_FrmBroken could not be opened:\\nno printer"));
    // A tool window that cannot be made is a failure too.
    EXPECT_FALSE(Helper->ShowToolWindow(QStringLiteral("TTest_FrmBroken"), true));
    EXPECT_EQ(Msgs->Shown.size(), 2);
    // The flag for long queries is cleared on the failing path too.
    EXPECT_FALSE(Helper->InExecLongQuery());
    FormClasses::Unregister(QStringLiteral("TTest_FrmBroken"));
}

namespace {

// What the exit handlers of a window saw: how often they ran, and how often after the
// window had begun to go.
struct TExitLog
{
    // The log lives in the test and not in the window, so it can still be written and read while
    // the window is going and after it has gone.
    int Calls = 0;
    int Late = 0;
    bool Gone = false;
};

// Runs a handler when the watched control loses the focus, as the panels and field holders
// of the document windows do.
class TFocusOutWatcher : public QObject
{
public:
    TFocusOutWatcher(QObject *Parent, std::function<void()> OnExit) : QObject(Parent), FOnExit(std::move(OnExit)) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut && FOnExit)
            FOnExit();
        // The event is only watched and passed on, so the edit still handles its own loss of
        // focus.
        return QObject::eventFilter(Watched, e);
    }

private:
    std::function<void()> FOnExit;
};

// Two edits whose exit handlers read what the window owns: one through its signal, one
// through a watcher made after it.
class TExitFrm : public TBaseForm
{
public:
    // Keeps a reference to the log, which must outlive the window. FOwned stands for any data that
    // the handlers use and that ends with the window.
    explicit TExitFrm(TExitLog &Log, QWidget *AOwner = nullptr)
        : TBaseForm(AOwner), FLog(Log), FOwned(std::make_unique<int>(1))
    {
        auto *l = new QVBoxLayout(ClientArea());
        EdtSignal = new TMyEdit(ClientArea());
        EdtSignal->setObjectName(QStringLiteral("EdtSignal"));
        EdtWatched = new TMyEdit(ClientArea());
        EdtWatched->setObjectName(QStringLiteral("EdtWatched"));
        l->addWidget(EdtSignal);
        l->addWidget(EdtWatched);
        connect(EdtSignal, &QLineEdit::editingFinished, this, [this] { Exited(); });
        // The watcher belongs to the client area and was made after the edit. Qt deletes children
        // in the order they were made, so it is still there while the edit goes.
        EdtWatched->installEventFilter(new TFocusOutWatcher(ClientArea(), [this] { Exited(); }));
    }
    // Runs before the members are freed and before the base class deletes the controls. A handler
    // that runs after this point is therefore counted as late.
    ~TExitFrm() override { FLog.Gone = true; }

    TMyEdit *EdtSignal = nullptr;
    TMyEdit *EdtWatched = nullptr;

private:
    void Exited()
    {
        // Counted before FOwned is touched, so a late call is already noted when the freed value
        // would be used.
        ++FLog.Calls;
        if (FLog.Gone)
            ++FLog.Late;
        *FOwned += 1; // freed with the window
    }

    TExitLog &FLog;
    std::unique_ptr<int> FOwned;
};

} // namespace

TEST_F(BaseFormTest, AWindowThatGoesWithTheFocusInAnEditNeverRunsItsExitHandlersAfterwards)
{
    auto *area = qobject_cast<QMdiArea *>(Main->centralWidget());
    // Each way a window goes; it answers what is to be deleted (nothing when it closes by
    // itself) and the window to activate.
    struct Kind
    {
        const char *Name;
        // Places the window and returns what End will act on. That can be the window itself, its
        // frame, or another window around it.
        std::function<QWidget *(TExitFrm *F)> Place;
        std::function<void(QWidget *Owner)> End;
    };
    const std::vector<Kind> kinds = {
        {"a window deleted while shown", [](TExitFrm *F) { F->show(); return F; },
         [](QWidget *W) { delete W; }},
        {"a window closed", [](TExitFrm *F) { F->setAttribute(Qt::WA_DeleteOnClose); F->show(); return F; },
         [](QWidget *W) { W->close(); }},
        {"its frame in the work area deleted",
         [&](TExitFrm *F) {
             QMdiSubWindow *sub = area->addSubWindow(F);
             sub->show();
             area->setActiveSubWindow(sub);
             // The frame is returned, not the window: deleting the frame takes the window inside
             // with it.
             return sub;
         },
         [](QWidget *W) { delete W; }},
        {"its frame in the work area closed",
         [&](TExitFrm *F) {
             QMdiSubWindow *sub = area->addSubWindow(F);
             sub->setAttribute(Qt::WA_DeleteOnClose);
             // Both are marked, because closing the frame otherwise only hides the two and nothing
             // would be deleted.
             F->setAttribute(Qt::WA_DeleteOnClose);
             sub->show();
             area->setActiveSubWindow(sub);
             return sub;
         },
         [](QWidget *W) { W->close(); }},
        {"a window inside another deleted with it",
         [](TExitFrm *F) {
             auto *outer = MakeForm<TTestFrm>();
             // Turns the window into an ordinary child control, so it has no close of its own and
             // goes only when the outer window is deleted.
             F->setParent(outer->ClientArea(), Qt::Widget);
             outer->ClientArea()->layout()->addWidget(F);
             outer->show();
             return outer;
         },
         [](QWidget *W) { delete W; }},
    };
    for (const Kind &k : kinds) {
        // Every way of going is tried with the focus in each of the two edits, which makes ten
        // runs with a new window and a new log each time.
        for (const char *edit : {"EdtSignal", "EdtWatched"}) {
            SCOPED_TRACE(std::string(k.Name) + ", " + edit);
            TExitLog log;
            auto *f = MakeForm<TExitFrm>(log);
            // Becomes null by itself when the object is deleted, so the check after End can tell
            // whether it has really gone.
            QPointer<QWidget> owner = k.Place(f);
            // For a frame in the work area this is the main window, since a window inside another
            // cannot be activated by the system.
            QApplication::setActiveWindow(owner->window());
            auto *e = f->findChild<TMyEdit *>(QLatin1String(edit));
            QTest::mouseClick(e, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), e);
            // Typed text leaves the edit with a change that is not finished, the state in which
            // losing the focus has work to do.
            QTest::keyClicks(e, QStringLiteral("12"));
            k.End(owner);
            // A window closed with WA_DeleteOnClose is deleted through a deferred event, which is
            // delivered here explicitly. The remaining events run next, while the log still
            // exists.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            EXPECT_FALSE(owner);
            EXPECT_TRUE(log.Gone);
            // Only late calls are an error. Handlers may well run while the window is still whole,
            // so their number is reported but not checked.
            EXPECT_EQ(log.Late, 0) << "exit handlers ran " << log.Calls << " times";
        }
    }
}
