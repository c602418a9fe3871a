#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

// Sees every key of the program before the focused control does and turns it into a
// window message to the active form (function keys 2034, Ctrl combinations 2074, Alt
// combinations 2075, other keys 2076) or, for a registered hot key, to the main window
// (2064). Function keys and most Ctrl combinations are taken away from the control;
// plain keys reach it as usual. It is an application-wide event filter, installed once
// before the first window.
class TKeyListener : public QObject
{
    Q_OBJECT
public:
    explicit TKeyListener(QObject *parent = nullptr);
    ~TKeyListener() override;

    // Installs the filter when it is not installed; answers whether it is.
    bool StartListening();
    void StopListening();
    bool IsListening() const { return m_listening; }

    // The hot-key table: one entry per key and exact shift state (Shift, Alt, Ctrl).
    // Released hot keys post 2064 with the entry's number to the main window.
    QList<quint16> HotKeys;
    QList<Qt::KeyboardModifiers> HotKeysShift;
    QList<quint16> HotMsgs;
    void AddHotKey(quint16 vk, Qt::KeyboardModifiers shift, quint16 msg);
    void ClearHotKeys();
    int GetHotMsg(int vk, Qt::KeyboardModifiers shift) const;

    // The program's main window, receiver of hot-key messages.
    void SetMainWindow(QWidget *w) { m_mainWindow = w; }
    QWidget *MainWindow() const { return m_mainWindow; }

    // The form that has the focus: the window that is active, or the child form (a
    // widget placed in an MDI sub-window) holding the focused control. nullptr when no
    // window of the program is active.
    static QWidget *ActiveForm();

    // Windows-style key data of an event: repeat count 1, scan code in bits 16..23,
    // bit 30 when the key was already down (repeat or release), bit 31 on release.
    static qint64 KeyData(const QKeyEvent *e);
    static bool IsKeyUp(qint64 keyData) { return (keyData >> 31) & 1; }
    // Shift, Alt (the left Alt key, not AltGr) and Ctrl of an event.
    static Qt::KeyboardModifiers KeyDataToShiftState(const QKeyEvent *e);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Decision {
        int msg = 0;           // message to post, 0 for none
        qint64 wParam = 0;
        qint64 lParam = 0;
        bool swallowIfPosted = false;
        bool toMainWindow = false;
    };
    Decision decide(const QKeyEvent *e) const;
    bool handleKey(QObject *watched, QKeyEvent *e);

    bool m_listening = false;
    QPointer<QWidget> m_mainWindow;
    // The key event being delivered: Qt hands an ignored key event on to the parent
    // widgets, and each hand-over passes this filter again.
    const QEvent *m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
    int m_lastKey = 0;
    int m_lastType = 0;
};

// The one listener of the program; created and started by registerControls().
TKeyListener *KeyListener();
// Creates the listener when there is none and starts it (idempotent).
TKeyListener *StartKeyListener();
