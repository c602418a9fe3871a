#pragma once

#include <QFrame>
#include <QString>
#include <functional>

#include "controls/GfxControls.h"

// The font of the point-of-sale total, also used by the number pad's keys.
inline const QString DefPOSTotalFontName = QStringLiteral("Tahoma");

// A panel of on-screen keys that take no focus (a number pad, a till's keys): touching one
// of its keys leaves the keyboard in the field being typed into. Without it, a touch on such
// a key inside a child window of the main window gives the focus to the child window's frame,
// which hands it back to the field at once: the field takes that for being left and entered
// again (what it holds booked, its text selected) before every key, so that each key typed
// replaces the whole text. The panel follows the focus in the window it is on (a child
// window of the main window, or a window of its own): while a field there has the focus, a
// touch on the panel's keys goes no further.
class TKeysPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TKeysPanel(QWidget *Parent);

private:
    void Follow(QWidget *Now);
    // The window the panel is on: its top widget, or the widget a child window holds.
    QWidget *Scope() const;
};

// The on-screen number pad of touch screens: its keys type into whatever control has
// the keyboard focus, as if typed on the keyboard. Backspace erases; the "C" key sends
// character 12, which the receiving control may take as "clear".
class TFrmNumBad : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmNumBad(QWidget *AOwner = nullptr);

    TKeysPanel *PanNumBadHolder = nullptr;
    TPanelButton *BtnNumBad[10] = {};
    TPanelButton *BtnNumBadDot = nullptr;
    TPanelButton *BtnNumBadBackSpace = nullptr;
    TPanelButton *BtnClear = nullptr;

    // Sends one key's character (its tag) to the focused control, if any.
    static void SendChar(int Ch);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    TPanelButton *MakeKey(const QString &Name, const QString &Caption, int Left, int Top, int Width, int Tag);
    void CenterHolder();
};

// Makes a number pad filling Parent, with or without the dot key, and shows it.
TFrmNumBad *DoCreateNumBad(QObject *AOwner, QWidget *Parent, bool ShowDot);

// How lower parts of the program make a number pad; set by registerControls().
extern std::function<QWidget *(QObject *AOwner, QWidget *Parent, bool ShowDot)> CreateNumBad;
