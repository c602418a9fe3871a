#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Process-wide values of the start-up.
extern QString ProductMain;   // "Dukanor"
extern QString AppTitle;      // the application title being built
extern QString ProductSub;    // the edition text of the About window
extern QString ProductVer;    // the version text
extern QString Command;       // the first command-line parameter, upper-cased
// The About window; the log-in window opens it from its version label.
extern std::function<void()> FShowAboutDlg;

// True when Word is given as a switch ("-", "/" or "\" followed by the word, any letter
// case, in any position) or is the command.
bool IsSwitchOrCommand(const QStringList &Args, const QString &Word);

// The after-log-in check of the program: a user bound to a branch works only in normal
// mode, a user bound to no branch only in the branches-manager mode ("MANAGE").
void OnLoginDone(bool &Cancel);
