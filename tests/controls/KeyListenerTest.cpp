/*
 * Checks which key strokes the listener turns into messages for the active form and which still
 * reach the focused edit. The fixture shows a form that records program messages around an edit
 * that records its key events, so a test can compare both sides of one stroke. The messages are
 * posted, so they wait in the event queue: a test sends its strokes, calls deliver() and reads the
 * form's records after that. The key code table is tested on its own at the end, without a window.
 */
#include "GuiFixture.h"

#include "controls/AppMessage.h"
#include "controls/KeyListener.h"
#include "controls/VirtualKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace guitest;

namespace {

// A form that records the program messages it receives.
class RecordingForm : public QWidget
{
public:
    struct Msg {
        int msg;
        qint64 wParam, lParam;
    };
    std::vector<Msg> messages;
    // Keeps the order of arrival, so after one click index 0 is the press and index 1 the release.
    std::vector<Msg> of(int msg) const
    {
        std::vector<Msg> out;
        for (const Msg &m : messages)
            if (m.msg == msg)
                out.push_back(m);
        return out;
    }

protected:
    bool event(QEvent *e) override
    {
        // The type is compared before the cast, as the cast itself checks nothing. Answering true
        // ends the handling here; all other events must go on to QWidget, or the form would not
        // show or take the focus.
        if (e->type() == AppMessageEvent::eventType()) {
            auto *m = static_cast<AppMessageEvent *>(e);
            messages.push_back({m->msg(), m->wParam(), m->lParam()});
            return true;
        }
        return QWidget::event(e);
    }
};

// An edit that records the keys it is given.
class RecordingEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // Filled before QLineEdit handles the event, in order of arrival. A stroke that the listener
    // takes away leaves no entry.
    std::vector<std::pair<QEvent::Type, QKeyCombination>> keys;
    int firstPresses = 0; // presses of non-modifier keys that are not auto-repeats
    // Compares the modifiers too: a recorded Ctrl+C is not found when asked for as plain C.
    bool saw(QEvent::Type t, QKeyCombination k) const
    {
        return std::find(keys.begin(), keys.end(), std::make_pair(t, k)) != keys.end();
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        keys.emplace_back(e->type(), e->keyCombination());
        const int k = e->key();
        // Adds 0 or 1. QTest::keyClick with a modifier also sends a press of the modifier key
        // itself, so without these exclusions one Ctrl+C would count as 2.
        firstPresses += !e->isAutoRepeat() && k != Qt::Key_Control && k != Qt::Key_Alt && k != Qt::Key_Shift;
        QLineEdit::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        keys.emplace_back(e->type(), e->keyCombination());
        QLineEdit::keyReleaseEvent(e);
    }
};

// The form has no parent and is made after the base class noted the existing windows, so the base
// TearDown closes and deletes it, and the edit with it as its child.
class KeyListenerTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        form = new RecordingForm;
        form->setObjectName(QStringLiteral("FrmTest"));
        auto *layout = new QVBoxLayout(form);
        edit = new RecordingEdit(form);
        edit->setObjectName(QStringLiteral("EdtCode"));
        layout->addWidget(edit);
        form->show();
        form->activateWindow();
        // The messages go to the active form, so the strokes may start only once the window is
        // active. A failure here ends SetUp, and the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        edit->setFocus();
    }
    // Flushes the posted program messages of the form alone, without running the event loop, so no
    // other pending event can slip in.
    void deliver() { QCoreApplication::sendPostedEvents(form, AppMessageEvent::eventType()); }

    RecordingForm *form = nullptr;
    RecordingEdit *edit = nullptr;
};

} // namespace

TEST_F(KeyListenerTest, FunctionKeyGoesToTheFormOnPressAndReleaseNeverToTheEdit)
{
    QTest::keyClick(edit, Qt::Key_F5);
    deliver();
    const auto f = form->of(AppMsg::FunctionKey);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].wParam, VK::F5);
    EXPECT_FALSE(TKeyListener::IsKeyUp(f[0].lParam));
    EXPECT_EQ(f[1].wParam, VK::F5);
    EXPECT_TRUE(TKeyListener::IsKeyUp(f[1].lParam));
    EXPECT_TRUE(edit->keys.empty());
}

// A function key held down: the windowing system repeats the press and pairs each repeat
// with a release of its own; only the finger's release is a key-up.
TEST_F(KeyListenerTest, AHeldFunctionKeyIsReleasedOnce)
{
    QTest::keyPress(edit, Qt::Key_F5);
    // Every round is a release and a press, both flagged as auto-repeat by the last constructor
    // argument. With the real press and release around them the listener meets 4 presses and 4
    // releases, from which 1 key-up and 3 repeats must come.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(edit, &up);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(edit, &down);
    }
    QTest::keyRelease(edit, Qt::Key_F5);
    deliver();
    int ups = 0, repeats = 0;
    for (const auto &m : form->of(AppMsg::FunctionKey)) {
        ups += TKeyListener::IsKeyUp(m.lParam);
        // Bit 30 of lParam tells that the key was already down before this press. The first press
        // lacks it and so is not counted.
        repeats += !TKeyListener::IsKeyUp(m.lParam) && ((m.lParam >> 30) & 1);
    }
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(repeats, 3);
    EXPECT_TRUE(edit->keys.empty());
}

TEST_F(KeyListenerTest, CtrlCReachesTheEditAndCtrlSPostsOnceAndIsTakenAway)
{
    edit->setText(QStringLiteral("abc"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(edit->saw(QEvent::KeyPress, QKeyCombination(Qt::ControlModifier, Qt::Key_C)));

    QTest::keyPress(edit, Qt::Key_S, Qt::ControlModifier);
    // Holding the keys: auto-repeated presses post nothing more.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QString(), true);
    QApplication::sendEvent(edit, &repeat);
    QTest::keyRelease(edit, Qt::Key_S, Qt::ControlModifier);
    deliver();
    const auto c = form->of(AppMsg::CtrlKey);
    // Ctrl+C posted nothing, and the held Ctrl+S counts once though it was pressed twice.
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].wParam, 'S');
    EXPECT_EQ(edit->firstPresses, 1) << "only Ctrl+C was pressed into the edit; Ctrl+S was taken away";
}

TEST_F(KeyListenerTest, AltF4IsNotSwallowedAndAltXPostsOnRelease)
{
    QTest::keyClick(edit, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(edit->saw(QEvent::KeyPress, QKeyCombination(Qt::AltModifier, Qt::Key_F4)));
    EXPECT_TRUE(edit->saw(QEvent::KeyRelease, QKeyCombination(Qt::AltModifier, Qt::Key_F4)));

    QTest::keyClick(edit, Qt::Key_X, Qt::AltModifier);
    deliver();
    EXPECT_TRUE(edit->saw(QEvent::KeyPress, QKeyCombination(Qt::AltModifier, Qt::Key_X)));
    // Here the two halves of a stroke part: the edit gets the press of Alt+X, but the release is
    // taken away. Alt+F4 above keeps both halves and posts no message, so the list below holds one
    // entry.
    EXPECT_FALSE(edit->saw(QEvent::KeyRelease, QKeyCombination(Qt::AltModifier, Qt::Key_X)));
    const auto a = form->of(AppMsg::AltKey);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].wParam, 'X');
}

TEST_F(KeyListenerTest, PlainKeysReachTheEditAndThePostedMessageOnce)
{
    QTest::keyClick(edit, Qt::Key_7);
    deliver();
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    // The edit passes the release on to its parents; it still counts once.
    const auto n = form->of(AppMsg::NormalKey);
    // One press and one release. A third entry would mean that the release was posted again on its
    // way up the parent chain.
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].wParam, '7');
    EXPECT_TRUE(TKeyListener::IsKeyUp(n[1].lParam));
}

TEST_F(KeyListenerTest, WithNoActiveFormNothingIsSwallowed)
{
    form->hide();
    QApplication::processEvents();
    if (QApplication::activeWindow())
        GTEST_SKIP() << "the platform keeps a window active";
    // Never shown, so it cannot become the active window itself; QTest sends the keys straight to
    // it.
    RecordingEdit lone;
    QTest::keyClick(&lone, Qt::Key_F5);
    EXPECT_TRUE(lone.saw(QEvent::KeyPress, QKeyCombination(Qt::Key_F5)));
}

TEST_F(KeyListenerTest, RegisteredHotKeyGoesToTheMainWindowOnRelease)
{
    TKeyListener *listener = KeyListener();
    ASSERT_NE(listener, nullptr);
    RecordingForm mainWindow;
    // The listener outlives this test while the window is a local variable, so the pointer must be
    // taken back before the function ends.
    listener->SetMainWindow(&mainWindow);
    // Function key codes follow one another, so F1 + 8 is F9. The 77 is the id that comes back as
    // wParam.
    listener->AddHotKey(VK::F1 + 8, Qt::ControlModifier | Qt::ShiftModifier, 77);
    QTest::keyClick(edit, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_F9, Qt::ControlModifier); // another shift state: no hot key
    // The listener is shared by all tests of the program, so hot keys left here would act in later
    // ones. The message already posted is not lost by this: it waits in the queue of the window
    // and is flushed below.
    listener->ClearHotKeys();
    listener->SetMainWindow(nullptr);
    QCoreApplication::sendPostedEvents(&mainWindow, AppMessageEvent::eventType());
    const auto h = mainWindow.of(AppMsg::HotKey);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].wParam, 77);
}

TEST(VirtualKeys, TableBothWays)
{
    // The modifiers take part in the choice: Key_Exclam with Shift gives the digit key '1' it is
    // typed with, and 5 on the keypad gives 101 instead of '5', which is 53.
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers mods;
        int vk;
    } const cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A'},         {Qt::Key_Z, Qt::NoModifier, 'Z'},
        {Qt::Key_0, Qt::NoModifier, '0'},         {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
        {Qt::Key_F1, Qt::NoModifier, VK::F1},     {Qt::Key_F24, Qt::NoModifier, VK::F24},
        {Qt::Key_Period, Qt::NoModifier, 190},    {Qt::Key_Return, Qt::NoModifier, VK::Return},
        {Qt::Key_5, Qt::KeypadModifier, 101},     {Qt::Key_Delete, Qt::NoModifier, VK::Delete},
        {Qt::Key_Escape, Qt::NoModifier, VK::Escape}, {Qt::Key_Home, Qt::NoModifier, VK::Home},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QtKeyToVK(c.qtKey, c.mods), c.vk) << c.qtKey;
    // The round trip starts from the virtual code, because a Qt key may stand for a shifted sign:
    // Key_Exclam leads to '1', and the way back need not give Key_Exclam again.
    for (int vk : {int('A'), int('9'), VK::F5, VK::Left, VK::Down, VK::Insert, VK::Space, VK::OemPeriod, VK::Back})
        EXPECT_EQ(QtKeyToVK(VKToQtKey(vk)), vk) << vk;
    // 0 is the answer for a key without a virtual code.
    EXPECT_EQ(QtKeyToVK(0x0634 /* an Arabic letter */), 0);
}
