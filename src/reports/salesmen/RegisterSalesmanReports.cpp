#include "reports/ReportAreas.h"
#include "reports/salesmen/FrmRepCashierSales.h"
#include "reports/salesmen/FrmRepManSales.h"

void registerSalesmanReports()
{
    RegisterReportWindow<TSale_FrmRepManSales>(QStringLiteral("TSale_FrmRepManSales"));
    RegisterReportWindow<TSale_FrmRepPosSales>(QStringLiteral("TSale_FrmRepPosSales"), QStringLiteral("TSale_FrmRepManSales"));
    RegisterReportWindow<TSale_FrmRepCashierSales>(QStringLiteral("TSale_FrmRepCashierSales"));
}
