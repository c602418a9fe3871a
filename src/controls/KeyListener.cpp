#include "controls/KeyListener.h"

#include "controls/AppMessage.h"
#include "controls/VirtualKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace {

TKeyListener *g_listener = nullptr;

// Ctrl combinations that keep their usual meaning in the focused control: the Ctrl key
// itself, cursor and editing keys, copy, paste, cut, undo and Ctrl+F4.
bool ctrlLetThrough(int vk)
{
    switch (vk) {
    case VK::Control:
    case VK::End:
    case VK::Home:
    case VK::Left:
    case VK::Up:
    case VK::Right:
    case VK::Down:
    case VK::Insert:
    case VK::Delete:
    case 'C':
    case 'V':
    case 'X':
    case 'Z':
    case VK::F4:
        return true;
    default:
        return false;
    }
}

bool isFunctionKey(int vk) { return vk >= VK::F1 && vk <= VK::F24; }

// Ctrl+A and Ctrl+Y select all and redo in the control that edits text; elsewhere they are
// the window's.
bool editingCombination(int vk)
{
    if (vk != 'A' && vk != 'Y')
        return false;
    QWidget *f = QApplication::focusWidget();
    return f && (f->inherits("QLineEdit") || f->inherits("QAbstractSpinBox") || f->inherits("QTextEdit")
                 || f->inherits("QPlainTextEdit") || f->inherits("TPartsEdit"));
}

} // namespace

TKeyListener::TKeyListener(QObject *parent) : QObject(parent) {}

TKeyListener::~TKeyListener()
{
    StopListening();
    ClearHotKeys();
    if (g_listener == this)
        g_listener = nullptr;
}

bool TKeyListener::StartListening()
{
    if (!m_listening && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        m_listening = true;
    }
    return m_listening;
}

void TKeyListener::StopListening()
{
    if (m_listening && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_listening = false;
}

void TKeyListener::AddHotKey(quint16 vk, Qt::KeyboardModifiers shift, quint16 msg)
{
    HotKeys.append(vk);
    HotKeysShift.append(shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier));
    HotMsgs.append(msg);
}

void TKeyListener::ClearHotKeys()
{
    HotKeys.clear();
    HotKeysShift.clear();
    HotMsgs.clear();
}

int TKeyListener::GetHotMsg(int vk, Qt::KeyboardModifiers shift) const
{
    for (int i = 0; i < HotKeys.size(); ++i) {
        if (HotKeys[i] == vk && HotKeysShift.value(i) == shift)
            return i;
    }
    return -1;
}

QWidget *TKeyListener::ActiveForm()
{
    QWidget *window = QApplication::activeWindow();
    if (!window)
        return nullptr;
    QWidget *focus = QApplication::focusWidget();
    if (focus && window->isAncestorOf(focus)) {
        for (QWidget *w = focus; w && w != window; w = w->parentWidget()) {
            if (qobject_cast<QMdiSubWindow *>(w->parentWidget()))
                return w;
            // The frame itself holds the focus (a click on a part of the window that takes
            // none gives it there): the keys are still its window's.
            if (auto *frame = qobject_cast<QMdiSubWindow *>(w); frame && frame->widget())
                return frame->widget();
        }
    }
    return window;
}

qint64 TKeyListener::KeyData(const QKeyEvent *e)
{
    qint64 data = 1 | (qint64(e->nativeScanCode() & 0xFF) << 16);
    if (e->type() == QEvent::KeyRelease)
        data |= (qint64(1) << 31) | (qint64(1) << 30);
    else if (e->isAutoRepeat())
        data |= qint64(1) << 30;
    return data;
}

Qt::KeyboardModifiers TKeyListener::KeyDataToShiftState(const QKeyEvent *e)
{
    return e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
}

TKeyListener::Decision TKeyListener::decide(const QKeyEvent *e) const
{
    Decision d;
    const int vk = QtKeyToVK(e->key(), e->modifiers());
    const Qt::KeyboardModifiers shift = KeyDataToShiftState(e);
    const qint64 keyData = KeyData(e);
    const bool wasDown = (keyData >> 30) & 1;
    const bool alt = shift.testFlag(Qt::AltModifier);
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    const int hot = GetHotMsg(vk, shift);

    if (IsKeyUp(keyData) && hot >= 0) {
        d.msg = AppMsg::HotKey;
        d.wParam = HotMsgs.value(hot);
        d.swallowIfPosted = true;
        d.toMainWindow = true;
    } else if (alt || ctrl) {
        if (wasDown && alt) {
            // Alt+F4 must still close the window.
            if (vk != VK::F4) {
                d.msg = AppMsg::AltKey;
                d.wParam = vk;
                d.swallowIfPosted = true;
            }
        } else if (!wasDown && ctrl) {
            if (!ctrlLetThrough(vk) && !editingCombination(vk) && e->key() != Qt::Key_Control) {
                d.msg = AppMsg::CtrlKey;
                d.wParam = vk;
                d.swallowIfPosted = true;
            }
        }
        // A first press with Alt alone (menu accelerators) and a repeat or release with
        // Ctrl alone go on untouched.
    } else if (isFunctionKey(vk)) {
        d.msg = AppMsg::FunctionKey;
        d.wParam = vk;
        d.lParam = keyData;
        d.swallowIfPosted = true;
    } else {
        d.msg = AppMsg::NormalKey;
        d.wParam = vk;
        d.lParam = keyData;
    }
    return d;
}

bool TKeyListener::handleKey(QObject *watched, QKeyEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // A key that will be taken away must not trigger a shortcut either: claim it,
        // so that it arrives as a key press, and decide there.
        const Decision d = decide(e);
        QWidget *target = d.toMainWindow ? MainWindow() : ActiveForm();
        if (d.msg && d.swallowIfPosted && target && !d.toMainWindow) {
            e->accept();
            return true;
        }
        return false;
    }

    // Qt delivers a key first to the window handle, then to the focused widget, then,
    // while ignored, to each parent. The key counts once, at the first widget.
    QWidget *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver)
        return false;
    if (e == m_lastEvent && e->type() == m_lastType && e->key() == m_lastKey && m_lastReceiver &&
        receiver->isAncestorOf(m_lastReceiver)) {
        m_lastReceiver = receiver;
        return false;
    }
    m_lastEvent = e;
    m_lastType = e->type();
    m_lastKey = e->key();
    m_lastReceiver = receiver;

    // Holding a key down repeats its press; the windowing system may pair each repeat with
    // a release of its own. Those releases are no key-up: a function key acts once, on the
    // release of the finger.
    if (e->type() == QEvent::KeyRelease && e->isAutoRepeat()
        && isFunctionKey(QtKeyToVK(e->key(), e->modifiers()))) {
        e->accept();
        return true;
    }

    const Decision d = decide(e);
    if (!d.msg)
        return false;
    QWidget *target = d.toMainWindow ? MainWindow() : ActiveForm();
    if (!PostAppMessage(target, d.msg, d.wParam, d.lParam))
        return false; // nothing to tell: the key is never swallowed then
    if (d.swallowIfPosted) {
        e->accept();
        return true;
    }
    return false;
}

bool TKeyListener::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return handleKey(watched, static_cast<QKeyEvent *>(event));
    default:
        return false;
    }
}

TKeyListener *KeyListener() { return g_listener; }

TKeyListener *StartKeyListener()
{
    if (!g_listener)
        g_listener = new TKeyListener(QCoreApplication::instance());
    g_listener->StartListening();
    return g_listener;
}
