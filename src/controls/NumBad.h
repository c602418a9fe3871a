#pragma once

#include <QFrame>
#include <QString>
#include <functional>

#include "controls/GfxControls.h"

// The font of the point-of-sale total, also used by the number pad's keys.
inline const QString DefPOSTotalFontName = QStringLiteral("Tahoma");

// The on-screen number pad of touch screens: its keys type into whatever control has
// the keyboard focus, as if typed on the keyboard. Backspace erases; the "C" key sends
// character 12, which the receiving control may take as "clear".
class TFrmNumBad : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmNumBad(QWidget *AOwner = nullptr);

    QFrame *PanNumBadHolder = nullptr;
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
