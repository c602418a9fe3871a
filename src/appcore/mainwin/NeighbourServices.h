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
// under its own conditions, reading no result. A name nobody registered is skipped.
namespace UpgradeSteps {
using TStep = std::function<void()>;
void Register(const QString &Name, TStep Step);
void Unregister(const QString &Name);
bool IsRegistered(const QString &Name);
// The step registered under the name (empty when none is).
TStep Registered(const QString &Name);
// Runs the step of that name; false when none is registered.
bool Run(const QString &Name);
// Every step that ran since the last call, in order (tests read it), then forgets them.
QStringList TakeRunLog();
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
