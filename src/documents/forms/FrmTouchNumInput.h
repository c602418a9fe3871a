#pragma once

// The touch numeric keypad: a borderless dialog with large keys for entering an amount
// with the fingers on a touch screen.

#include <QColor>
#include <QPointer>

#include "appcore/forms/BaseForm.h"
#include "foundation/Money.h"

class QLabel;
#include <QLineEdit>
class QPushButton;
class QFrame;

// The keypad's colour: the system's button face.
QColor TouchNumInputColor();

class TFrmTouchNumInput : public TSimpleBaseForm
{
    Q_OBJECT
public:
    explicit TFrmTouchNumInput(QWidget *AOwner = nullptr);

    // The text typed so far goes to the edit and the display.
    void SetValue(const QString &Text);
    // The value the keypad opens on: shown, and replaced by the first digit or point typed,
    // as a calculator's display is (backspace edits it instead, clear empties it).
    void SetStartValue(const QString &Text);
    QString Text() const;
    // Whether any key changed the value it opened on (clear and backspace count).
    bool Typed() const { return !FStartShown; }
    QLineEdit *Editor() const { return FEditor; }
    void SetEditor(QLineEdit *Value) { FEditor = Value ? Value : Edit1; }

    // A key with its tag as key code: a digit, the point (46) or backspace (8).
    void BtnNumeric1Click(QPushButton *Sender);
    void BtnClearClick();

    QFrame *PanButons = nullptr;
    QPushButton *BtnNumeric[10] = {};
    QPushButton *BtnNumericDot = nullptr;
    QPushButton *BtnBackSpace = nullptr;
    QPushButton *BtnClear = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    QPushButton *MakeKey(const QString &Name, const QString &Caption, int Left, int Top, int Width, int Height,
                         int Tag);
    void TypeKey(int Code);
    QPointer<QLineEdit> FEditor;
    bool FStartShown = false;
};

// The text the keypad opens on for Value: the money decimals, or as many as the value holds
// (up to four) when it has more.
QString TouchNumText(Money Value);

// Shows the keypad starting with Value as its text (TouchNumText), which the first key typed
// replaces; OK gives the typed number rounded to four decimals and clears Cancelled: Value
// itself, as it was, when nothing was typed or when the text is no number (a point alone);
// otherwise Cancelled stays set and the answer is Default.
Money TouchNumInput(QWidget *Owner, bool &Cancelled, Money Default, Money Value);
