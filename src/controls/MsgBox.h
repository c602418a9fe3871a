#pragma once

#include "controls/EnumSet.h"

#include <QDialog>
#include <QLabel>
#include <QString>
#include <QtGlobal>

#include <functional>

class QFont;
class QPushButton;

// The program's own message dialogs: one fixed message font, Arabic button captions and a
// mirrored layout when the interface runs right to left, and Ctrl+C copies the whole
// dialog as text. Every modal message goes through MsgBox, which calls a replaceable hook
// (tests install a scripted answerer there).

enum TMsgBoxButton { msbOk, msbCancel, msbAbort, msbRetry, msbIgnore, msbYes, msbNo, msbHelp };
using TMsgBoxButtons = TEnumSet<TMsgBoxButton, quint8>;
enum TMsgBoxIcon {
    msiNone,
    msiExclamation,
    msiWarning,
    msiInformation,
    msiIconAsterisk,
    msiQuestion,
    msiStop,
    msiError,
    msiHand
};
enum TMsgBoxDefButton { msdButton1, msdButton2, msdButton3, msdButton4 };
enum TMsgBoxModal { msmApplModal, msmSystemModal, msmTaskModal };
enum TMsgBoxLang { mslAppDefault, mslLeft, mslRight };
enum TMsgBoxTextAlign { mstAppDefault, mstLeft, mstRight };

using TMsgBox = std::function<TMsgBoxButton(const QString &Msg, TMsgBoxButtons Buttons, TMsgBoxIcon Icon,
                                            const QString &Caption, TMsgBoxDefButton DefButton,
                                            TMsgBoxModal Modal, TMsgBoxLang Lang, TMsgBoxTextAlign Align)>;

// Dialog kinds and dialog buttons of the message form; the buttons in layout order.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TEnumSet<TMsgDlgBtn, quint16>;
enum TBiDiMode { bdLeftToRight, bdRightToLeft };

// Modal results of the form.
namespace ModalResult {
constexpr int None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, All = 8,
              NoToAll = 9, YesToAll = 10;
}

// Per dialog button: component name, caption left to right, caption right to left, result.
extern const char *const ButtonNames[11];
extern const char *const ButtonCaptions[11];
extern const char *const ButtonCaptionsR[11];
extern const int ModalResults[11];

// The message font; the application helper sets these from the workstation's screen font
// before the first dialog.
extern QString DefMsgFontName;
extern int DefMsgFontSize;
extern bool DefMsgFontBold;
QFont *DefMsgFont();
void CreateDefMsgFont();
void FreeDefMsgFont();

// The message form: built in code, lives for one call.
class TMessageForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMessageForm(QWidget *parent = nullptr);

    QLabel *Message = nullptr;
    QList<QPushButton *> Buttons; // in creation (layout) order

    QString GetFormText() const;
    static void WriteToClipBoard(const QString &text);

    // Called by the Help button; the application core routes help requests.
    static inline std::function<void(TMessageForm *)> OnHelp;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void HelpButtonClick();
    bool CustomKeyDown(QKeyEvent *e); // Ctrl+C copies the dialog as text
    friend TMessageForm *CreateMessageDialogX(const QString &, TMsgDlgType, TMsgDlgButtons, const QFont *);
    QPushButton *m_cancelButton = nullptr;
};

// Average character width (of "A".."Z","a".."z") and text height of a font.
QSize GetAveCharSize(const QFont &font);

TMessageForm *CreateMessageDialogX(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                   const QFont *Font);
int MessageDlg(const QString &Msg, const QString &Caption, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
               int FocusBtn, TBiDiMode BiDiMode);

// The dialog behind the hook. Turns the two characters "\n" (n in either case) into a line
// break, picks the direction from the language argument or the application.
TMsgBoxButton MsgBox2(const QString &Msg, TMsgBoxButtons Buttons, TMsgBoxIcon Icon, const QString &Caption,
                      TMsgBoxDefButton DefButton, TMsgBoxModal Modal, TMsgBoxLang Lang, TMsgBoxTextAlign Align);

// The hook: SetMsgBoxHook answers the previous one. With no hook MsgBox answers msbCancel.
// No message goes to the hook while the work connection holds a transaction open
// (WorkTransaction): the violation is told, and a message with OK alone is shown once the
// transaction has ended (answering msbOk at once); a question is still asked.
// Code that replaces the hook for a while installs into MsgBoxHookSlot() with a ScopedHook.
TMsgBox SetMsgBoxHook(TMsgBox hook);
TMsgBox &MsgBoxHookSlot();
void InstallDefaultMsgBoxHook();

TMsgBoxButton MsgBox(const QString &Msg, TMsgBoxButtons Buttons = {msbOk}, TMsgBoxIcon Icon = msiNone,
                     const QString &Caption = QString(), TMsgBoxDefButton DefButton = msdButton1,
                     TMsgBoxModal Modal = msmApplModal, TMsgBoxLang Lang = mslAppDefault,
                     TMsgBoxTextAlign Align = mstAppDefault);
// The number of messages up at this moment (a message waits in its own event loop, where
// timers go on firing: timer work that could show a message of its own waits meanwhile).
int MsgBoxesShowing();
// How many messages were shown since the program started (to tell a failure that said why
// from one that said nothing).
int MsgBoxesShown();
void MsgError(const QString &Msg);
void MsgWarn(const QString &Msg);
TMsgBoxButton MsgYN(const QString &Msg);
bool MsgYN_Bool(const QString &Msg);
TMsgBoxButton MsgYNC(const QString &Msg);
int MsgYNC_Int(const QString &Msg);

// One-line text prompt: the text entered, or Default when cancelled.
QString InputBox(const QString &Caption, const QString &Prompt, const QString &Default);
// The same prompt, told apart from its Cancel: Value holds the text proposed and takes the
// text entered; false (Value unchanged) when cancelled or nobody can be asked.
bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value);

// "\n" and "\N" (backslash and letter) become a carriage return and line feed.
QString ExpandMsgLineBreaks(const QString &Msg);
