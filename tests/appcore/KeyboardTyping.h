#pragma once

// Typing into the log-in and base windows as users' keyboards and input methods deliver it.

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace apptest {

// Types Text the way a keyboard with an Arabic layout does: each character a press and a
// release carrying it as text, with the code xkb gives the letter (LayoutCodes) or with
// none (Qt::Key_unknown, as input methods and some platforms send). QTest::keyClicks sends
// every character as Latin-1, so Arabic would arrive empty.
inline void TypeText(QWidget *W, const QString &Text, bool LayoutCodes)
{
    for (QChar c : Text) {
        const Qt::Key key = LayoutCodes ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, W, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, W, key, QString(c), Qt::NoModifier);
    }
}

// Text committed by an input method.
inline void CommitText(QWidget *W, const QString &Text)
{
    QInputMethodEvent e;
    e.setCommitString(Text);
    QCoreApplication::sendEvent(W, &e);
}

} // namespace apptest
