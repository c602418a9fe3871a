#include "reports/ReportAreas.h"

void registerSalesmanReports()
{
}
