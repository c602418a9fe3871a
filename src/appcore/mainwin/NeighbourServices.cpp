/*
 * Keeps the upgrade steps, looks and procedure scripts in maps, and the start-up hooks in plain
 * global variables. The maps are function-local statics made at first use, so registering works
 * even while other globals are still being initialised. Names are lower-cased on the way in and at
 * lookup, so their case does not matter.
 */
#include "appcore/mainwin/NeighbourServices.h"

#include <QHash>

namespace {
QHash<QString, UpgradeSteps::TStep> &steps()
{
    static QHash<QString, UpgradeSteps::TStep> map;
    return map;
}
QHash<QString, UpgradeSteps::TLook> &looks()
{
    static QHash<QString, UpgradeSteps::TLook> map;
    return map;
}
QHash<QString, UpgradeSteps::TProcedureScript> &procedureScripts()
{
    static QHash<QString, UpgradeSteps::TProcedureScript> map;
    return map;
}
// The scripts' texts once read: the library's text does not change while the program runs.
QHash<QString, QString> &procedureTexts()
{
    static QHash<QString, QString> map;
    return map;
}
QStringList &runLog()
{
    static QStringList l;
    return l;
}
} // namespace

namespace UpgradeSteps {
void Register(const QString &Name, TStep Step)
{
    // An empty step is ignored and leaves an earlier one of the name in place, whereas an empty
    // look or script removes the entry.
    if (Step)
        steps().insert(Name.toLower(), std::move(Step));
}

void Unregister(const QString &Name)
{
    steps().remove(Name.toLower());
}

bool IsRegistered(const QString &Name)
{
    return steps().contains(Name.toLower());
}

TStep Registered(const QString &Name)
{
    return steps().value(Name.toLower());
}

QStringList RegisteredNames()
{
    QStringList names = steps().keys();
    names.sort();
    return names;
}

bool Run(const QString &Name, bool *Finished)
{
    if (Finished)
        *Finished = false;
    const auto it = steps().constFind(Name.toLower());
    if (it == steps().constEnd())
        return false;
    // Logged before the call and in the caller's spelling, so a step that fails or throws is
    // listed too.
    runLog().append(Name);
    // A copy: a step may register or unregister steps while it runs.
    const TStep step = it.value();
    const bool finished = step();
    if (Finished)
        *Finished = finished;
    return true;
}

void RegisterLook(const QString &Name, TLook Look)
{
    if (Look)
        looks().insert(Name.toLower(), std::move(Look));
    else
        looks().remove(Name.toLower());
}

TLook RegisteredLook(const QString &Name)
{
    return looks().value(Name.toLower());
}

void RegisterProcedures(const QString &Name, TProcedureScript Script)
{
    // Without this ProceduresScript would go on returning the text of the script registered
    // before.
    procedureTexts().remove(Name.toLower());
    if (Script)
        procedureScripts().insert(Name.toLower(), std::move(Script));
    else
        procedureScripts().remove(Name.toLower());
}

QString ProceduresScript(const QString &Name)
{
    const QString key = Name.toLower();
    if (const auto it = procedureTexts().constFind(key); it != procedureTexts().constEnd())
        return *it;
    // An unknown name yields an empty function, which is tested first because calling it would
    // throw.
    const TProcedureScript script = procedureScripts().value(key);
    const QString text = script ? script() : QString();
    // A script not to be had yet (no library loaded) is asked for again next time.
    if (!text.trimmed().isEmpty())
        procedureTexts().insert(key, text);
    return text;
}

QStringList TakeRunLog()
{
    QStringList l;
    // Swapping with an empty list hands the entries over and clears the log in one step.
    l.swap(runLog());
    return l;
}
} // namespace UpgradeSteps

// The hooks from here on start empty; calling an empty std::function throws
// std::bad_function_call, so each has to be tested before use.
std::function<void()> FShowLocalCfgEditor;
std::function<void()> FShowPriceChecker;
std::function<void()> FFtpIntailizeSettings;
std::function<void()> FItemsExpireNotify;
std::function<void()> FItemsReorderNotify;
std::function<std::vector<TUserDocType>()> FUserDocTypes;
std::function<bool(int DocTypeId)> FIsUserDocTypePermitted;
int DocTypeUser = 0;
std::function<void(QWidget *, std::function<void()>)> FSetSettingsDoneCallback;
std::function<void()> FUpdateLoginDataFunc;
std::function<void()> FShowQXAbout;
