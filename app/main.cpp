#include <QApplication>

#include "foundation/RegisterFoundation.h"
#include "controls/RegisterControls.h"
#include "appcore/RegisterAppcore.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Qorvex"));
    QApplication::setApplicationName(QStringLiteral("Dukanor 1.0"));

    registerFoundation();
    registerControls();
    registerAppcore();

    return 0;
}
