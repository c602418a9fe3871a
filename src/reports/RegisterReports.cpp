/*
 * Loads the report texts first, then lets the five report families register in a fixed order.
 */
#include "reports/RegisterReports.h"

#include "reports/ReportAreas.h"
#include "reports/common/ReportTexts.h"

void registerReports()
{
    RegisterReportTextsStep();
    registerSalesReports();
    registerPartyReports();
    registerStockReports();
    registerSalesmanReports();
    registerAccountReports();
}
