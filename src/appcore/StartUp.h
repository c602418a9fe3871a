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
extern bool IsPOS;            // the point-of-sale mode ("POS")
extern bool DoUpgrades;       // the local key "DoUpgrades" is set
extern bool FAppUsePharma;    // the local key "IsPharma" is set
extern bool FAppUseProjects;  // the local key "UseProjects" is set
// The About window; the log-in window opens it from its version label.
extern std::function<void()> FShowAboutDlg;

// The command-line parameters the modes are read from (the program's arguments without
// the program itself, unless a test sets others).
QStringList StartUpArgs();
void SetStartUpArgs(const QStringList &Args);

// True when Word is given as a switch ("-", "/" or "\" followed by the word, any letter
// case, in any position) or is the command.
bool IsSwitchOrCommand(const QStringList &Args, const QString &Word);

// The after-log-in check of the program: a user bound to a branch works only in normal
// mode, a user bound to no branch only in the branches-manager mode ("MANAGE").
void OnLoginDone(bool &Cancel);

// Puts the start-up values back to those of a fresh process (tests).
void ResetStartUpValues();

// The five trade work modes of the local configuration.
void RegisterFeaters();

// Reads the trade flags of the local configuration: window-class replacements, the title,
// the edition text, the background picture, and the upgrade and projects switches.
void ApplyTradeFlags();

// The schema upgrade steps of every module, in their fixed order and under their
// conditions; each runs when a subsystem registered it.
void RunUpgradeSteps();
// The names of the steps RunUpgradeSteps runs on this workstation (its trade and upgrade
// switches choose some), in their order.
QStringList UpgradeStepNames();
// What a database records once this program's steps have run on it without a failure: a
// digest of the program's build (Build, its sources' digest) and the names of the steps.
// Empty when Build is.
QString UpgradeMark(const QString &Build);
// The steps at a start: run (RunUpgradeSteps) unless the work database records the mark of
// this build and these steps, then marked when no statement of theirs failed. A database
// of another version (or restored from an older copy), another set of steps or a failed
// step has them run again; an up-to-date one is started without changing its tables (no
// table locks every start). Whether the steps ran.
bool RunUpgradeStepsOnce(const QString &Build);

// The "CFG" mode: with the switch or command given, shows the local configuration editor
// alone and answers true (the program then ends without connecting).
bool CheckCfgEditor(const QStringList &Args);
// The "PRICE" mode: with the switch or command given, runs CreateDataModule (connection
// and log-in) and, when a user logged in, the price checker; answers true (the program
// then ends).
bool CheckCustomerQuery(const QStringList &Args, const std::function<void()> &CreateDataModule);

// The message of a window that later parts of the program provide and that is not there
// yet (the text of key "FormNotAvailable"; the class name goes to the run log).
void ShowNotAvailableMsg(const QString &ClassName);
