#include "einvoice/RegisterEinvoice.h"

#include "appcore/mainwin/NeighbourServices.h"
#include "einvoice/QrTLV.h"
#include "einvoice/ZatcaSettings.h"
#include "einvoice/ZatcaUpgrade.h"
#include "foundation/DbObject.h"

void registerEinvoice()
{
    InstallQrPayloadEncoder();
    // The e-invoicing tables, on the connection just opened, at every start.
    UpgradeSteps::Register(QStringLiteral("TZatcaInvoice.UpgradeDb"), [] {
        TDbObject db;
        ZatcaUpgradeDb(&db);
    });
}
