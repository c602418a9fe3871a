#include "reports/ReportAreas.h"

void registerAccountReports()
{
}
