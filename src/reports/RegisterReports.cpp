#include "reports/RegisterReports.h"

#include "reports/ReportAreas.h"

void registerReports()
{
    registerSalesReports();
    registerPartyReports();
    registerStockReports();
    registerSalesmanReports();
    registerAccountReports();
}
