/*
 * Checks what the message boxes and the one-line prompt show, how keys answer them, and when a
 * message is held back. A box blocks its caller, so a test that shows one queues an action with
 * onNextModal first and makes the call after it. The action runs in the event loop of the box,
 * finds widgets by object name, copies what it sees into local variables and closes the box; the
 * checks on those variables follow once the call has returned. Tests of the wrappers and of
 * transactions put a ScriptedMsgBox on the hook instead, which answers at once without a window.
 */
#include "GuiFixture.h"

#include "controls/MsgBox.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/AbstractDbEngine.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace guitest;

namespace {

// Adds nothing to GuiTest but a suite name; the controls are registered by the SetUp it inherits.
class MsgBoxTest : public GuiTest
{
};

// Looks a button up by object name, as the caption changes with the reading direction. Answers
// null when the box has no such button, so ask for buttons that the call is known to show.
QPushButton *button(QWidget *dlg, const char *name)
{
    return dlg->findChild<QPushButton *>(QString::fromLatin1(name));
}

// Gives the names in the order of the dialog's child list, which need not be the order on the
// screen. Positions are compared by x() instead.
QStringList buttonNames(QWidget *dlg)
{
    QStringList names;
    for (QPushButton *b : dlg->findChildren<QPushButton *>())
        names << b->objectName();
    return names;
}

} // namespace

TEST_F(MsgBoxTest, YesNoRightToLeftShowsArabicCaptionsMirroredAndEscAnswersNo)
{
    // Must stand before the call: the box takes its captions and its button order from the
    // application's direction. The old direction returns when the test ends, also after a failure.
    LayoutDirectionScope rtl(Qt::RightToLeft);
    QString yesText, noText;
    int yesX = -1, noX = -1;
    // Starts with the opposite of the expected value, as the two positions start equal, so an
    // action that did not run cannot pass the checks.
    Qt::LayoutDirection labelDir = Qt::LeftToRight;
    int labelRight = 0, formWidth = 0;
    // Capturing by reference is sound here because the call below returns only after the box has
    // closed, while the variables still live.
    onNextModal([&](QWidget *dlg) {
        yesText = button(dlg, "Yes")->text();
        noText = button(dlg, "No")->text();
        yesX = button(dlg, "Yes")->x();
        noX = button(dlg, "No")->x();
        auto *msg = dlg->findChild<QLabel *>(QStringLiteral("Message"));
        labelDir = msg->layoutDirection();
        labelRight = msg->geometry().right();
        formWidth = dlg->width();
        saveScreenshot(dlg, QStringLiteral("msgbox-yn-arabic"));
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    // The literal holds a backslash and an n, two characters, which the box itself turns into a
    // line break. With no Cancel button in the set, Esc answers No.
    EXPECT_EQ(MsgYN(QStringLiteral("هل تريد حفظ المستند؟\\nسيتم ترحيله إلى الحسابات.")), msbNo);
    // Whole words: no mnemonic mark splits the Arabic letters.
    EXPECT_EQ(yesText, QStringLiteral("نعم"));
    EXPECT_EQ(noText, QStringLiteral("لا"));
    EXPECT_GT(yesX, noX) << "Yes stands on the right";
    EXPECT_EQ(labelDir, Qt::RightToLeft);
    // At least 32 pixels stay free to the right of the label. In a box 400 wide the right edge of
    // the label must lie below 368.
    EXPECT_LT(labelRight, formWidth - 32) << "the icon is on the right, the text beside it";
}

TEST_F(MsgBoxTest, LeftToRightDialogLooksRightAndEnterAnswersFocusedYes)
{
    LayoutDirectionScope ltr(Qt::LeftToRight);
    onNextModal([&](QWidget *dlg) {
        EXPECT_EQ(button(dlg, "Yes")->text(), QStringLiteral("&Yes"));
        EXPECT_LT(button(dlg, "Yes")->x(), button(dlg, "No")->x());
        saveScreenshot(dlg, QStringLiteral("msgbox-ync-english"));
        // Sent to the widget with the focus, not to the dialog, so the answer also shows that Yes
        // has the focus when no default button is named.
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(MsgYNC(QStringLiteral("Save the changes to the invoice?\\nUnsaved lines are lost otherwise.")),
              msbYes);
}

TEST_F(MsgBoxTest, EscapeAnswersTheCancelButton)
{
    // Yes/No/Cancel: Esc is Cancel, which the integer form answers as 2.
    onNextModal([](QWidget *dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
    EXPECT_EQ(MsgYNC_Int(QStringLiteral("Continue?")), 2);
    // OK alone: Esc is OK.
    onNextModal([](QWidget *dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
    EXPECT_EQ(MsgBox(QStringLiteral("Done"), {msbOk}), msbOk);
}

TEST_F(MsgBoxTest, BackslashNBreaksTheLineInEitherCase)
{
    // Both \n and \N become CR LF, while \x is no line break and stays as it is, backslash
    // included.
    EXPECT_EQ(ExpandMsgLineBreaks(QStringLiteral("a\\nb\\Nc\\x")), QStringLiteral("a\r\nb\r\nc\\x"));

    QString text;
    int labelHeight = 0, lineHeight = 0;
    onNextModal([&](QWidget *dlg) {
        auto *msg = dlg->findChild<QLabel *>(QStringLiteral("Message"));
        text = msg->text();
        labelHeight = msg->height();
        lineHeight = QFontMetrics(msg->font()).lineSpacing();
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    MsgBox(QStringLiteral("a\\nb"));
    EXPECT_EQ(text.split(QStringLiteral("\r\n")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Two lines of text must fit into the label, with one pixel of slack. At a line spacing of 17
    // that is 33 or more.
    EXPECT_GE(labelHeight, 2 * lineHeight - 1);
}

TEST_F(MsgBoxTest, CtrlCCopiesTheFramedTextAndCtrlShiftCDoesNot)
{
    LayoutDirectionScope ltr(Qt::LeftToRight);
    QString copied, afterShift;
    onNextModal([&](QWidget *dlg) {
        // A known text goes in first, so that a stroke which copies nothing can be told from one
        // that does. Ctrl+Shift+C has to come before Ctrl+C, which overwrites it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(dlg, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        afterShift = QGuiApplication::clipboard()->text();
        // This time the focused button gets the key, so the shortcut has to work from a child of
        // the box as well.
        QTest::keyClick(dlg->focusWidget(), Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    MsgBox(QStringLiteral("Line one\\nLine two"), {msbYes, msbNo}, msiQuestion, QStringLiteral("Dukanor"));
    // A rule of 27 dashes stands before the caption, between caption, text and buttons, and at the
    // end. Each button name is followed by three blanks, the last one too, and line ends are CR
    // LF.
    const QString d = QString(27, QLatin1Char('-')) + QStringLiteral("\r\n");
    EXPECT_EQ(copied, d + QStringLiteral("Dukanor\r\n") + d + QStringLiteral("Line one\r\nLine two\r\n") + d +
                          QStringLiteral("Yes   No   \r\n") + d);
    EXPECT_EQ(afterShift, QStringLiteral("before"));
}

TEST_F(MsgBoxTest, ButtonSetsAndFocus)
{
    struct Case {
        TMsgBoxButtons buttons;
        TMsgBoxDefButton def;
        QStringList shown;
        QString focused;
    };
    // Ignore alone leaves a box without buttons, and Help is not shown beside OK. A default beyond
    // the last button falls on the last: msdButton4 with Yes and No focuses No. Cancel comes first
    // in the shown order, and the default counts in that order, so msdButton2 is Abort and not
    // Retry.
    const Case cases[] = {
        {{msbIgnore}, msdButton1, {}, QString()},
        {{msbOk, msbHelp}, msdButton1, {QStringLiteral("OK")}, QStringLiteral("OK")},
        {{msbYes, msbNo}, msdButton4, {QStringLiteral("Yes"), QStringLiteral("No")}, QStringLiteral("No")},
        {{msbAbort, msbRetry, msbCancel}, msdButton2,
         {QStringLiteral("Cancel"), QStringLiteral("Abort"), QStringLiteral("Retry")}, QStringLiteral("Abort")},
    };
    for (const Case &c : cases) {
        QStringList shown;
        QString focused;
        onNextModal([&](QWidget *dlg) {
            shown = buttonNames(dlg);
            // A box without buttons may have no focus widget at all, hence the test for null.
            focused = dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString();
            dlg->close(); // closing the window answers Cancel
        });
        // Closing the window answers Cancel even when the set has no such button. Esc differs: on
        // a box with OK alone it answers OK.
        EXPECT_EQ(MsgBox(QStringLiteral("x"), c.buttons, msiNone, QString(), c.def), msbCancel);
        EXPECT_EQ(shown, c.shown);
        if (!c.focused.isEmpty()) {
            EXPECT_EQ(focused, c.focused);
        }
    }
}

TEST_F(MsgBoxTest, ShortMessagesGetAFifthOfTheScreenAndLongOnesWrapAtHalf)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    int shortWidth = 0, longLabelWidth = 0, longLabelHeight = 0, lineHeight = 0;
    onNextModal([&](QWidget *dlg) {
        shortWidth = dlg->width();
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    MsgBox(QStringLiteral("Ok"));
    onNextModal([&](QWidget *dlg) {
        auto *msg = dlg->findChild<QLabel *>(QStringLiteral("Message"));
        longLabelWidth = msg->width();
        longLabelHeight = msg->height();
        lineHeight = QFontMetrics(msg->font()).lineSpacing();
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    // Each of the 60 blanks becomes "word ", which makes 300 characters with plenty of places to
    // wrap.
    MsgBox(QString(60, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("word ")));
    // The lower limit is for the whole dialog, the upper one for the label alone. On a screen 800
    // pixels wide they are 160 and 400.
    EXPECT_GE(shortWidth, screen.width() * 2 / 10);
    EXPECT_LE(longLabelWidth, screen.width() / 2);
    EXPECT_GE(longLabelHeight, 2 * lineHeight - 1);
}

TEST_F(MsgBoxTest, WithoutHookMsgBoxAnswersCancelAndShowsNothing)
{
    // Takes the hook away for this test; the scope puts the former one back at its end, so later
    // tests can show boxes again.
    ScopedHook<TMsgBox> none(MsgBoxHookSlot(), nullptr);
    // Cancel is the answer although OK is the only button offered. The integer form turns it into
    // 2 and the yes/no form into false, so an unanswered question never counts as a yes.
    EXPECT_EQ(MsgBox(QStringLiteral("nobody sees this"), {msbOk}), msbCancel);
    EXPECT_EQ(MsgYNC_Int(QStringLiteral("nobody")), 2);
    EXPECT_FALSE(MsgYN_Bool(QStringLiteral("nobody")));
    // No action is queued in this test, so a box that did appear would have blocked one of the
    // calls above.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MsgBoxTest, WrappersAskWithTheirButtonsAndIconAndMapTheAnswer)
{
    // One answer for each call below, taken from the front: OK for the error and the warning, Yes
    // and No for the two yes/no questions, No for the last one.
    ScriptedMsgBox script({msbOk, msbOk, msbYes, msbNo, msbNo});
    MsgError(QStringLiteral("e"));
    MsgWarn(QStringLiteral("w"));
    EXPECT_TRUE(MsgYN_Bool(QStringLiteral("yn")));
    EXPECT_FALSE(MsgYN_Bool(QStringLiteral("yn")));
    // The last scripted answer is No, which the integer form gives as 1.
    EXPECT_EQ(MsgYNC_Int(QStringLiteral("ync")), 1);
    ASSERT_EQ(script.calls.size(), 5u);
    EXPECT_EQ(script.calls[0].Icon, msiError);
    EXPECT_EQ(script.calls[0].Buttons, TMsgBoxButtons{msbOk});
    EXPECT_EQ(script.calls[1].Icon, msiWarning);
    EXPECT_EQ(script.calls[2].Buttons, (TMsgBoxButtons{msbYes, msbNo}));
    EXPECT_EQ(script.calls[4].Buttons, (TMsgBoxButtons{msbYes, msbNo, msbCancel}));
    EXPECT_EQ(script.calls[4].Icon, msiQuestion);
}

TEST_F(MsgBoxTest, InputBoxAnswersTheTextOrTheDefaultWhenCancelled)
{
    onNextModal([](QWidget *dlg) {
        auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("Edit"));
        // The field opens with the default in it; without clearing, the typed 42 could be joined
        // to the "1".
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("42"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(InputBox(QStringLiteral("Copies"), QStringLiteral("Number of copies"), QStringLiteral("1")),
              QStringLiteral("42"));
    onNextModal([](QWidget *dlg) {
        // The 9 changes the field, but Esc drops it and the call answers the default it was given.
        QTest::keyClicks(dlg->findChild<QLineEdit *>(QStringLiteral("Edit")), QStringLiteral("9"));
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(InputBox(QStringLiteral("Copies"), QStringLiteral("Number of copies"), QStringLiteral("1")),
              QStringLiteral("1"));
}

// While the work connection holds a transaction open no message reaches the person: the
// violation is told, a message with OK alone comes once the transaction has ended (rolled
// back or committed), a question is asked at once; other connections' transactions and an
// engine that is no work connection do not count.
TEST_F(MsgBoxTest, NoMessageWhileTheWorkConnectionHoldsATransaction)
{
    QStringList told;
    ScopedHook<std::function<void(const QString &)>> violations(WorkTransaction::ViolationSlot(),
                                                                 [&](const QString &Msg) { told << Msg; });
    // Six answers: in each of the two rounds Yes for the question and OK for the message held
    // back, then one OK for each of the two errors after the loop. The "gathered" call takes none
    // while the transaction is open.
    ScriptedMsgBox script({msbYes, msbOk, msbYes, msbOk, msbOk, msbOk});
    TAbstractDbEngine work, other;
    work.SetWorkConnection(true);
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        script.calls.clear();
        told.clear();
        ASSERT_TRUE(work.BeginTrans());
        // Opens an inner level, so one Commit does not end the transaction; it takes a second one,
        // or the RollBack.
        ASSERT_TRUE(work.BeginTrans());
        // The caller gets its OK at once and goes on, though nobody has seen the message yet. This
        // works because a box with OK alone has no other answer to wait for.
        EXPECT_EQ(MsgBox(QStringLiteral("gathered"), {msbOk}, msiError), msbOk);
        EXPECT_TRUE(script.calls.empty()) << "shown inside the transaction";
        // A question cannot wait, as the caller needs the answer now. It is shown inside the
        // transaction and reported as a violation too.
        EXPECT_EQ(MsgYN(QStringLiteral("asked")), msbYes);
        ASSERT_EQ(script.calls.size(), 1u);
        EXPECT_EQ(told, (QStringList{QStringLiteral("gathered"), QStringLiteral("asked")}));
        // An inner level's end is not the transaction's.
        work.Commit();
        EXPECT_EQ(script.calls.size(), 1u);
        if (commit)
            EXPECT_TRUE(work.Commit());
        else
            work.RollBack();
        // Ending the outer level shows the message, after a rollback as well as after a commit. It
        // comes second, behind the question, and keeps its own text and icon.
        ASSERT_EQ(script.calls.size(), 2u);
        EXPECT_EQ(script.calls[1].Msg, QStringLiteral("gathered"));
        EXPECT_EQ(script.calls[1].Icon, msiError);
    }
    told.clear();
    script.calls.clear();
    // This engine was never made the work connection, so its open transaction neither delays the
    // message nor reports anything.
    ASSERT_TRUE(other.BeginTrans());
    MsgError(QStringLiteral("other"));
    EXPECT_EQ(script.calls.size(), 1u);
    other.RollBack();
    // From here on a transaction of the same engine holds nothing back: the error below is shown
    // while it is open and brings the count to 2.
    work.SetWorkConnection(false);
    ASSERT_TRUE(work.BeginTrans());
    MsgError(QStringLiteral("no longer the work connection"));
    EXPECT_EQ(script.calls.size(), 2u);
    work.RollBack();
    EXPECT_TRUE(told.isEmpty());
}

// When a box closes, the window that showed it is active again with the focus where it
// was, so that its keys work at once; a box whose window closed meanwhile gives nothing
// back. The same for the one-line prompt.
TEST_F(MsgBoxTest, TheWindowThatShowedTheBoxGetsTheKeysBack)
{
    QWidget window;
    window.setObjectName(QStringLiteral("Shower"));
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    second->move(0, 40);
    window.resize(300, 120);
    window.show();
    window.activateWindow();
    // The focus goes to the second edit on purpose: a box that merely gave it to the first child
    // of the window would fail the checks below.
    second->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &window);
    ASSERT_EQ(QApplication::focusWidget(), second);

    onNextModal([](QWidget *dlg) { QTest::keyClick(dlg, Qt::Key_Return); });
    EXPECT_EQ(MsgBox(QStringLiteral("Saved"), {msbOk}, msiNone), msbOk);
    // Lets pending activation and focus events run before the state is read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window) << "after a box";
    EXPECT_EQ(QApplication::focusWidget(), second) << "after a box";
    EXPECT_NE(first, QApplication::focusWidget());

    onNextModal([](QWidget *dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
    InputBox(QStringLiteral("Copies"), QStringLiteral("Number of copies"), QStringLiteral("1"));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window) << "after a prompt";
    EXPECT_EQ(QApplication::focusWidget(), second) << "after a prompt";

    onNextModal([&window](QWidget *dlg) {
        // The window closes while the box is still open, so there is nothing left to return to.
        // The box must neither show it again nor make it active.
        window.close();
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    MsgWarn(QStringLiteral("The server is gone"));
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_NE(QApplication::activeWindow(), &window);
}
