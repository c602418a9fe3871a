#include "appcore/StartUp.h"

#include <QCoreApplication>

#include "appcore/AppBaseHelper.h"
#include "controls/MsgBox.h"
#include "foundation/DbObject.h"

QString ProductMain = QStringLiteral("Dukanor");
QString AppTitle = QStringLiteral("Dukanor ERP ");
QString ProductSub = QStringLiteral("Enterprise business edition");
QString ProductVer = QStringLiteral("1.0");
QString Command;
std::function<void()> FShowAboutDlg;

bool IsSwitchOrCommand(const QStringList &Args, const QString &Word)
{
    if (Command.compare(Word, Qt::CaseInsensitive) == 0)
        return true;
    for (const QString &a : Args) {
        if (a.size() > 1 && (a[0] == QLatin1Char('-') || a[0] == QLatin1Char('/') || a[0] == QLatin1Char('\\'))
            && a.mid(1).compare(Word, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void OnLoginDone(bool &Cancel)
{
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
    OneBranchUser = AppBaseHelper && AppBaseHelper->WorkUser().UserBranch > 0;
    MultiBranch = IsSwitchOrCommand(args, QStringLiteral("MANAGE"));
    if (MultiBranch)
        AppTitle += QStringLiteral(" (Manager)");
    if (MultiBranch && OneBranchUser) {
        MsgError(QStringLiteral("A none administrator can not use this program"));
        Cancel = true;
    } else if (!MultiBranch && !OneBranchUser) {
        MsgError(QStringLiteral("An administrator can not use this program"));
        Cancel = true;
    }
}
