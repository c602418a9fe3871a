#include "appcore/mainwin/NeighbourServices.h"

#include <QHash>

namespace {
QHash<QString, UpgradeSteps::TStep> &steps()
{
    static QHash<QString, UpgradeSteps::TStep> map;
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

bool Run(const QString &Name)
{
    const auto it = steps().constFind(Name.toLower());
    if (it == steps().constEnd())
        return false;
    runLog().append(Name);
    // A copy: a step may register or unregister steps while it runs.
    const TStep step = it.value();
    step();
    return true;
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
