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
QStringList &runLog()
{
    static QStringList l;
    return l;
}
} // namespace

namespace UpgradeSteps {
void Register(const QString &Name, TStep Step)
{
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
    if (Script)
        procedureScripts().insert(Name.toLower(), std::move(Script));
    else
        procedureScripts().remove(Name.toLower());
}

TProcedureScript RegisteredProcedures(const QString &Name)
{
    return procedureScripts().value(Name.toLower());
}

QStringList TakeRunLog()
{
    QStringList l;
    l.swap(runLog());
    return l;
}
} // namespace UpgradeSteps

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
