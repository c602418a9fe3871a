/*
 * Builds the two callbacks that show prompts as message boxes and assigns them to what
 * UserPrompts() returns.
 */
#include "documents/forms/UserPromptBoxes.h"

#include "controls/MsgBox.h"

TUserPrompts UserPromptBoxes()
{
    TUserPrompts p;
    p.Notify = [](TUserNoticeKind Kind, const QString &Text) {
        switch (Kind) {
        case unInfo:
            MsgBox(Text, {msbOk}, msiInformation);
            break;
        case unWarning:
            MsgWarn(Text);
            break;
        case unError:
            MsgError(Text);
            break;
        }
    };
    p.Confirm = [](const QString &Text, bool WithCancel, bool DefaultNo) {
        TMsgBoxButtons buttons{msbYes, msbNo};
        if (WithCancel)
            buttons = {msbYes, msbNo, msbCancel};
        // No stands second with or without Cancel, so DefaultNo maps to the second button.
        const TMsgBoxButton answer =
            MsgBox(Text, buttons, msiQuestion, QString(), DefaultNo ? msdButton2 : msdButton1);
        // Any answer other than Yes or Cancel is read as No.
        switch (answer) {
        case msbYes: return crYes;
        case msbCancel: return crCancel;
        default: return crNo;
        }
    };
    return p;
}

void InstallUserPromptBoxes()
{
    UserPrompts() = UserPromptBoxes();
}
