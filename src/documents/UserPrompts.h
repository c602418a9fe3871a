#pragma once

#include <QString>
#include <functional>

#include "documents/DocConsts.h"

// How the model classes of documents, stores and accounts reach the person at the screen.
// The models only say what is to be said or asked; the windows layer installs the way it
// is shown (InstallUserPromptBoxes, at registration). With nothing installed (a test, a
// run without windows) a notice reaches nobody and a question is declined: no, or cancel
// where cancel is offered.
enum TUserNoticeKind : quint8 { unInfo = 0, unWarning, unError };

struct TUserPrompts
{
    std::function<void(TUserNoticeKind Kind, const QString &Text)> Notify;
    // DefaultNo: the answer offered first is no (the user only presses Enter).
    std::function<TConfirmResult(const QString &Text, bool WithCancel, bool DefaultNo)> Confirm;
};

// The process-wide hooks; replace them only through a ScopedHook.
TUserPrompts &UserPrompts();

// Told at once, or once the work connection's transaction has ended when one is open.
void UserNotify(TUserNoticeKind Kind, const QString &Text);
TConfirmResult UserConfirm(const QString &Text, bool WithCancel, bool DefaultNo = false);
