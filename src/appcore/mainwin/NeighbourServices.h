#pragma once

// The points where the subsystems above the application core plug into its start-up and
// its main windows. The core calls them and relies on nothing more than what is said here;
// each subsystem fills them from its register<Subsystem>() function. Until a subsystem
// fills a point, its safe default holds (nothing happens, nothing is offered).

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

// --- schema upgrade steps ---
// A subsystem registers each of its upgrade steps under the step's class-qualified name
// ("TStoreModule.UpgradeDocDetVatSlice"); the start-up runs them in its own fixed order and
// under its own conditions. A name nobody registered is skipped.
//
// A step answers whether it finished its job: false when a statement failed and also when
// it left something for a later start (duplicates it could only list, secrets it could not
// seal, a key or procedure it could not add). The start-up marks a finished step in the
// database and runs it again only for another build; an unfinished one runs at every start.
namespace UpgradeSteps {
using TStep = std::function<bool()>;
void Register(const QString &Name, TStep Step);
void Unregister(const QString &Name);
bool IsRegistered(const QString &Name);
// The step registered under the name (empty when none is).
TStep Registered(const QString &Name);
// The names of every registered step (lower case), sorted.
QStringList RegisteredNames();
// Runs the step of that name; false when none is registered. Finished, when given, is
// whether the step finished its job (false when none is registered).
bool Run(const QString &Name, bool *Finished = nullptr);
// Every step that ran since the last call, in order (tests read it), then forgets them.
QStringList TakeRunLog();

// What a database can lose or grow while the program's build stays the same is looked at
// on every start, also after its step finished: a look registered for a step is cheap (a
// read or one indexed statement) and answers whether what the step made still holds; false
// has the start run the step again.
using TLook = std::function<bool()>;
void RegisterLook(const QString &Name, TLook Look);
TLook RegisteredLook(const QString &Name);
// The stored procedures a step writes: the script that holds their CREATE statements as the
// step runs them. The start compares every such procedure with what the database holds in
// one read and runs the step again when one is missing or differs.
using TProcedureScript = std::function<QString()>;
void RegisterProcedures(const QString &Name, TProcedureScript Script);
// The script registered for the step, read once a process (empty when none is registered).
QString ProceduresScript(const QString &Name);
} // namespace UpgradeSteps

// --- stand-alone modes of the command line ---
// The local configuration editor of the "CFG" mode; it returns when its window closes.
// Unset, the mode says that the editor is not available and ends.
extern std::function<void()> FShowLocalCfgEditor;
// The price checker of the "PRICE" mode, shown after a successful log-in; it returns when
// its window closes.
extern std::function<void()> FShowPriceChecker;

// --- after the log-in ---
// Reads the file-storage settings ("EnableFtp", "UseLocalTmp", the storage connection) and
// prepares the storage helper; the start-up calls it once after the log-in.
extern std::function<void()> FFtpIntailizeSettings;
// Called once each at the first activation of the back-office main window when set: the
// items near their expiry and the items at their reorder level.
extern std::function<void()> FItemsExpireNotify;
extern std::function<void()> FItemsReorderNotify;

// --- document types the main window offers ---
// A user-defined document type as the main window lists it.
struct TUserDocType
{
    int Id = 0;
    QString NameA;
    QString NameL;
    int MainType = 0;   // 2 stores, 3 sales, 4 purchases
    QString MoreData;   // name=value lines; "pos" gives the kind of sales window (0 to 3)
};
// The user-defined document types the logged-in user may use, in list order. Unset: none.
extern std::function<std::vector<TUserDocType>()> FUserDocTypes;
// Whether the user may use the document type of that id (rights of the user's data).
// Unset: allowed.
extern std::function<bool(int DocTypeId)> FIsUserDocTypePermitted;
// The id of the user-defined document type with which the next user-document window opens;
// the main window sets it just before opening that window.
extern int DocTypeUser;

// --- administration windows ---
// Hands the settings window the callback it runs once after it saved every sheet and the
// settings were reloaded; a failed save does not call it.
extern std::function<void(QWidget *SettingsForm, std::function<void()> Done)> FSetSettingsDoneCallback;
// The change of the logged-in user's own log-in data.
extern std::function<void()> FUpdateLoginDataFunc;
// The maker's About window (a hidden mouse gesture on the main window's background).
extern std::function<void()> FShowQXAbout;
