#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class TDbObject;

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
// Every step of the order, whatever the switches: a registered step missing here runs on
// no workstation.
QStringList UpgradeStepOrder();
// What a database records once a step finished on it: a digest of the program's build
// (Build, its sources' digest) and the step's name. Empty when Build is.
QString UpgradeMark(const QString &Build, const QString &Step);
// The steps at a start, in their order: a step runs unless the work database records its
// mark for this build, and is marked when it finished its job and no statement of it failed
// (an unfinished or failed one runs again at the next start). A finished step still runs
// when what a database can lose or grow since is found so at this start: its look says so
// (UpgradeSteps::RegisterLook) or one of its procedures is missing or not as this program
// writes it (one read for them all). An up-to-date database is started with those few
// reads and the deletion of old commit marks, changing no table. Whether any step ran.
bool RunUpgradeStepsOnce(const QString &Build);
// Of the scripts, those (their indices) holding a "CREATE OR REPLACE PROCEDURE" whose
// procedure the database lacks or holds otherwise than this connection would create it
// (body, characteristics, definer, SQL mode, character sets), in one read; an empty script
// counts as off.
QSet<int> ScriptsWithProceduresNotAsWritten(TDbObject *Db, const QStringList &Scripts);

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
