#pragma once

#include <QDateTime>
#include <functional>

class TAppBaseHelper;

// The log-in dialog function of the helper (installed: DefLogin).
extern std::function<bool(TAppBaseHelper *Helper)> FLoginDialogFunc;
// The workstation's clock as the clock check reads it (tests set another one).
extern std::function<QDateTime()> WorkstationClock;
// Sets the workstation's clock; false when the system refuses. Installed by a platform
// layer that may set the clock; unset, the clock is never changed.
extern std::function<bool(const QDateTime &)> SetWorkstationClock;

// Asks the application to end (the message loop returns) and remembers that it was asked.
void AppTerminate();
extern bool AppTerminateRequested;

// The log-in window, shown modally; true when a user logged in.
bool DefLogin(TAppBaseHelper *Helper);
// The server dialog, shown until it connects or is cancelled; true when it connected and
// stored the server settings.
bool ShowServerDialog();
// Enables or disables a privilege of the process; there is none to change here.
bool NTSetPrivilege(const QString &sPrivilege, bool bEnabled);

// Installs DefLogin and the server dialog into the helper's hooks.
void registerLogin();
