#pragma once

#include <QEvent>
#include <QtGlobal>

class QObject;

// The program's own window messages. Windows receive them as AppMessageEvent through
// QObject::event()/customEvent() and answer them in one place, whatever widget has the
// focus. The numbers are the ones the rest of the program (and stored settings) use.
namespace AppMsg {
constexpr int LangChanged = 2024;   // working language switched (to every window)
constexpr int SettingsSaved = 2025; // settings saved (to every window)
constexpr int FunctionKey = 2034;   // F1..F24 without Ctrl/Alt, on press and release
constexpr int TimeTick = 2043;      // one-second clock tick
constexpr int HotKey = 2064;        // registered hot key released (to the main window)
constexpr int CtrlKey = 2074;       // first press of a key with Ctrl held
constexpr int AltKey = 2075;        // repeat or release of a key with the left Alt held
constexpr int NormalKey = 2076;     // any other key without Ctrl/Alt, press and release
constexpr int DbReconnected = 2091; // the database connection was made again (to every window)
constexpr int ListsChanged = 2100;  // a save changed a cached list (wParam its key; to every window)
} // namespace AppMsg

// One posted window message: its number and two parameters, as the windows expect them
// (for the keyboard messages wParam is the virtual-key code and lParam the key data).
class AppMessageEvent : public QEvent
{
public:
    AppMessageEvent(int msg, qint64 wParam = 0, qint64 lParam = 0);

    // The one event type all program messages share.
    static QEvent::Type eventType();

    int msg() const { return m_msg; }
    qint64 wParam() const { return m_wParam; }
    qint64 lParam() const { return m_lParam; }

private:
    int m_msg;
    qint64 m_wParam;
    qint64 m_lParam;
};

// Posts a message to one window (queued, handled after the current event returns).
// Answers false when there is no receiver.
bool PostAppMessage(QObject *receiver, int msg, qint64 wParam = 0, qint64 lParam = 0);
