#pragma once

// Shared helpers for tests of windows and controls (offscreen).

#include "controls/MsgBox.h"
#include "controls/RegisterControls.h"
#include "foundation/ScopedHook.h"
#include "support/PrintQString.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <functional>


namespace guitest {

// registerControls() once per test program: the message hook and the keyboard listener
// are in place as in the program.
inline void ensureControlsRegistered()
{
    static bool done = false;
    if (!done) {
        registerControls();
        done = true;
    }
}

// Runs `action` on the modal dialog that the next blocking call shows (exec() spins its
// own event loop, in which the action then runs). The action must close the dialog; one it
// leaves open (an assertion of the action failed, or its click was refused) fails the test
// and is closed here, or the blocking call would wait for a person forever.
inline void onNextModal(std::function<void(QWidget *)> action, int triesLeft = 50)
{
    QTimer::singleShot(0, qApp, [action = std::move(action), triesLeft]() mutable {
        if (QWidget *w = QApplication::activeModalWidget()) {
            QPointer<QWidget> shown(w);
            action(w);
            if (shown && shown->isVisible() && QApplication::activeModalWidget() == shown) {
                ADD_FAILURE() << "the modal dialog " << shown->metaObject()->className() << " was left open";
                shown->close();
            }
        } else if (triesLeft > 0) {
            onNextModal(std::move(action), triesLeft - 1);
        } else {
            ADD_FAILURE() << "no modal dialog was shown";
        }
    });
}

// Types text into a widget character by character, as a keyboard would deliver it (also
// characters outside Latin-1, which QTest::keyClicks cannot send).
inline void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        const int key = c.unicode() < 0x80 ? QChar(c).toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Saves what a widget shows as a PNG under the build tree; answers the file path.
inline QString saveScreenshot(QWidget *w, const QString &name)
{
    const QString dir = testenv::buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    w->grab().save(path);
    return path;
}

// Sets the application's reading direction for one test.
class LayoutDirectionScope
{
public:
    explicit LayoutDirectionScope(Qt::LayoutDirection d) : m_old(QGuiApplication::layoutDirection())
    {
        QGuiApplication::setLayoutDirection(d);
    }
    ~LayoutDirectionScope() { QGuiApplication::setLayoutDirection(m_old); }

private:
    Qt::LayoutDirection m_old;
};

// A scripted answerer for the message hook: records every question and answers from a
// queue (msbCancel when the queue is empty). Restores the previous hook when it ends.
class ScriptedMsgBox
{
public:
    struct Call {
        QString Msg;
        TMsgBoxButtons Buttons;
        TMsgBoxIcon Icon;
        QString Caption;
    };
    explicit ScriptedMsgBox(std::deque<TMsgBoxButton> answers = {}) : m_answers(std::move(answers))
    {
        m_hook.Install(MsgBoxHookSlot(), [this](const QString &msg, TMsgBoxButtons buttons, TMsgBoxIcon icon,
                                     const QString &caption, TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang,
                                     TMsgBoxTextAlign) {
            calls.push_back({msg, buttons, icon, caption});
            if (m_answers.empty())
                return msbCancel;
            const TMsgBoxButton a = m_answers.front();
            m_answers.pop_front();
            return a;
        });
    }
    void answer(TMsgBoxButton a) { m_answers.push_back(a); }

    std::vector<Call> calls;

private:
    std::deque<TMsgBoxButton> m_answers;
    ScopedHook<TMsgBox> m_hook;
};

// Base fixture of GUI tests: controls registered, top-level widgets made by the test are
// closed and deleted afterwards.
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureControlsRegistered(); }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!m_before.contains(w)) {
                w->close();
                w->deleteLater();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const QList<QWidget *> m_before = QApplication::topLevelWidgets();
};

} // namespace guitest
