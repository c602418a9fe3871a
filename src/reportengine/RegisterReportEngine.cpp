#include "reportengine/RegisterReportEngine.h"

#include "reportengine/ListReport.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportModel.h"

void registerReportEngine()
{
    // The field classes (lines, shapes, pictures, texts, system and code fields) register
    // here as they are added; a module's own classes come through its import manager.
    report::GetImportManager().DoRegister(report::FieldTypeRegistrar());
    report::InstallReportCoreHooks();
    report::RegisterRepDisplay();
    report::InstallListReport();
}
