#include "einvoice/RegisterEinvoice.h"

#include "appcore/mainwin/NeighbourServices.h"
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
    // The e-invoicing tables, on the connection just opened, at every start.
    UpgradeSteps::Register(QStringLiteral("TZatcaInvoice.UpgradeDb"), [] {
        TDbObject db;
        ZatcaUpgradeDb(&db);
    });
}
