#include "einvoice/RegisterEinvoice.h"

#include <QCoreApplication>

#include "appcore/mainwin/NeighbourServices.h"
#include "einvoice/ZatcaBackgroundSender.h"
#include "einvoice/QrTLV.h"
#include "einvoice/ZatcaSettings.h"
#include "einvoice/ZatcaInvoice.h"
#include "einvoice/ZatcaUpgrade.h"
#include "einvoice/forms/ZatcaRepForms.h"
#include "einvoice/forms/ZatcaUnitForms.h"
#include "foundation/DbObject.h"

void registerEinvoice()
{
    InstallQrPayloadEncoder();
    // The units list, opened by its class name from the main menu.
    RegisterZatcaUnitForms();
    RegisterZatcaRepForms();
    // The sales documents' e-invoice component.
    RegisterZatcaDocIntegration();
    // The background sender finishes the invoice under way and closes its connection
    // before the program ends.
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { StopZatcaBackgroundSender(); });
    // The e-invoicing tables, on the connection just opened, at every start.
    UpgradeSteps::Register(QStringLiteral("TZatcaInvoice.UpgradeDb"), [] {
        TDbObject db;
        ZatcaUpgradeDb(&db);
    });
}
