#pragma once

// The start of the program between its command line and its main window, shared by the
// program itself, the demo company's set-up (which logs in as the demo user and sets the
// company up through the program's own savers) and the tests that drive the whole program.

#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/ScopedHook.h"

class TAppHelper;
class TDataModule1;
class TGnrl_FrmBaseMain;

// Every subsystem's registration, in the order of the libraries (once per process).
void RegisterProgramSubsystems();

// One run of the program: the application helper, the hooks installed once it exists, the
// data module that connects and logs in (the log-in window, or the local configuration's
// silent log-in) and, on demand, the main window.
class TProgramSession
{
public:
    TProgramSession();
    ~TProgramSession();
    TProgramSession(const TProgramSession &) = delete;
    TProgramSession &operator=(const TProgramSession &) = delete;

    // Connects and logs in with the program's arguments (its modes: "POS", "MANAGE" ...);
    // true when a user is logged in. Ended is set when a mode of its own ran instead (the
    // configuration editor, the customer query) and the program should end.
    bool Start(const QStringList &Args, bool &Ended);
    // The main window (the point-of-sale one in the "POS" mode), shown maximised, with the
    // start-up's upgrade steps run after it; owned by Qt (deleted on close).
    TGnrl_FrmBaseMain *ShowMainWindow();
    // The start-up's upgrade steps on the work database, unless it records them as run by
    // this build (RunUpgradeStepsOnce); whether they ran. The main window runs them, and a
    // log-off runs them on the company logged in to next.
    static bool UpgradeDatabase();
    TAppHelper *Helper() const { return FHelper.get(); }

private:
    std::unique_ptr<TAppHelper> FHelper;
    std::unique_ptr<TDataModule1> FDataModule;
    // The upgrade steps a log-off into another company runs (FUpgradeLoggedInCompany).
    ScopedHook<std::function<void()>> FUpgradeHook;
};
