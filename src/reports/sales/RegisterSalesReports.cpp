#include "reports/ReportAreas.h"

void registerSalesReports()
{
}
