#include "reportengine/RegisterReportEngine.h"

#include "appcore/forms/FormClasses.h"
#include "reportengine/BarCodeFields.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/ListReport.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportModel.h"
#include "reportengine/forms/FrmBaseRepGridProp.h"

void registerReportEngine()
{
    // The built-in field classes first, in their fixed order, then the code fields; a
    // module's own classes come through its import manager.
    report::FillBuiltinFieldsArray();
    report::RegisterReportFields();
    report::GetImportManager().DoRegister(report::FieldTypeRegistrar());
    report::InstallReportCoreHooks();
    report::RegisterRepDisplay();
    report::InstallListReport();
    report::InstallDeviceRenderers();
    RegisterFormClass<report::TGnrl_FrmBaseRepGridProp>(QStringLiteral("TGnrl_FrmBaseRepGridProp"), false);
}
