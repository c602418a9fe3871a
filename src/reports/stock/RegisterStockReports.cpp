#include "reports/ReportAreas.h"

void registerStockReports()
{
}
