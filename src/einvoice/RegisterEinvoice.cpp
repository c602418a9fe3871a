#include "einvoice/RegisterEinvoice.h"

#include <QCoreApplication>

#include "appcore/AppBaseHelper.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "einvoice/ZatcaBackgroundSender.h"
#include "einvoice/QrTLV.h"
#include "einvoice/ZatcaSettings.h"
#include "einvoice/ZatcaInvoice.h"
#include "einvoice/ZatcaRefusals.h"
#include "einvoice/ZatcaUpgrade.h"
#include "einvoice/forms/ZatcaRepForms.h"
#include "einvoice/forms/ZatcaUnitForms.h"
#include "controls/MsgBox.h"
#include "foundation/DbObject.h"
#include "stores/StoreDetSerials.h"

void registerEinvoice()
{
    InstallQrPayloadEncoder();
    // The units list, opened by its class name from the main menu.
    RegisterZatcaUnitForms();
    RegisterZatcaRepForms();
    // The sales documents' e-invoice component.
    RegisterZatcaDocIntegration();
    // The e-invoicing unit is kept by the user's branch id, which another company numbers too.
    RegisterCompanyLeftHandler(QStringLiteral("Zatca.Machine"), [] { FreeEGS_Machine(); });
    // The background sender finishes the invoice under way and closes its connection
    // before the program ends.
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { StopZatcaBackgroundSender(); });
    // Invoices left pending go again by themselves once the authority answers again.
    StartZatcaSendTimer();
    // Refused e-invoices are told in the main window until Documents not Sent shows them.
    RegisterZatcaRefusalNotice();
    // The e-invoicing tables, on the connection just opened, once a build; the units' secrets
    // written open by an older version are sealed whenever a start finds any.
    UpgradeSteps::Register(QStringLiteral("TZatcaInvoice.UpgradeDb"), [] {
        TDbObject db;
        QString why;
        const bool done = ZatcaUpgradeDb(&db, &why);
        // The private key stays readable in the database until the key file is mended: said
        // at every start until then.
        if (!why.isEmpty())
            MsgWarn(why);
        return done;
    });
    UpgradeSteps::RegisterLook(QStringLiteral("TZatcaInvoice.UpgradeDb"), [] {
        TDbObject db;
        bool failed = false;
        return !ZatcaUnitsHoldOpenSecrets(&db, &failed) && !failed;
    });
    // Its procedures (the chain row and the storing of an invoice) are compared at every start.
    UpgradeSteps::RegisterProcedures(QStringLiteral("TZatcaInvoice.UpgradeDb"),
                                     [] { return SchemaPartSql(QStringLiteral("10_einvoice.sql")); });
}
