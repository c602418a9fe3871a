/*
 * One call registers an index upgrade step, the profit reports and then each sales, purchase, VAT,
 * additions and order window under a text key equal to its class name. Some windows also pass the
 * key of a second window, which the same function registers earlier. The index step is handed over
 * as a lambda that the start-up runs.
 */
#include "reports/ReportAreas.h"

#include "appcore/mainwin/NeighbourServices.h"
#include "foundation/DbObject.h"
#include "reports/common/RepGridWindow.h"
#include "reports/sales/FrmRepAdds.h"
#include "reports/sales/FrmRepOrders.h"
#include "reports/sales/FrmRepProfit.h"
#include "reports/sales/FrmRepPurchsTrans.h"
#include "reports/sales/FrmRepSalesTotal.h"
#include "reports/sales/FrmRepSalesTrans.h"
#include "reports/sales/FrmRepVat.h"
#include "reports/sales/SalesRepIndexes.h"

void registerSalesReports()
{
    // Profit and price lists, and the indexes of the sales reports (run by the start-up).
    UpgradeSteps::Register(QStringLiteral("TSaleReports.UpgradeIndexes"), [] {
        // The step owns its database object for the length of the call and passes on the result of
        // the index upgrade, so a refused statement comes out as false.
        TDbObject db(nullptr);
        return UpgradeSalesRepIndexes(&db);
    });
    RegisterProfitReports();
    RegisterReportWindow<TSale_FrmRepSalesTrans>(QStringLiteral("TSale_FrmRepSalesTrans"));
    // The second key names the window registered just above. The same pairing recurs for the sales
    // total and for purchase orders, which go with sale orders. Keys are plain text that the
    // compiler does not check against the type, so renaming a class leaves its string behind.
    RegisterReportWindow<TSale_FrmRepSalesTransB>(QStringLiteral("TSale_FrmRepSalesTransB"),
                                                  QStringLiteral("TSale_FrmRepSalesTrans"));
    // VAT.
    RegisterReportWindow<TPurch_FrmRepVatTrans>(QStringLiteral("TPurch_FrmRepVatTrans"));
    RegisterReportWindow<TPurch_FrmRepVat2Trans>(QStringLiteral("TPurch_FrmRepVat2Trans"));
    RegisterReportWindow<TPurch_FrmRepTotalVAT>(QStringLiteral("TPurch_FrmRepTotalVAT"));
    // Additions.
    RegisterReportWindow<TPurch_FrmRepAddTrans>(QStringLiteral("TPurch_FrmRepAddTrans"));
    RegisterReportWindow<TPurch_FrmRepAdds>(QStringLiteral("TPurch_FrmRepAdds"));
    RegisterReportWindow<TPurch_FrmRepInvAdds>(QStringLiteral("TPurch_FrmRepInvAdds"));
    RegisterReportWindow<TPurch_FrmRepPurchsTrans>(QStringLiteral("TPurch_FrmRepPurchsTrans"));
    RegisterReportWindow<TSale_FrmRepSalesTotal>(QStringLiteral("TSale_FrmRepSalesTotal"));
    RegisterReportWindow<TSale_FrmRepSalesTotalB>(QStringLiteral("TSale_FrmRepSalesTotalB"),
                                                  QStringLiteral("TSale_FrmRepSalesTotal"));
    RegisterReportWindow<TSale_FrmRepSalesBranches>(QStringLiteral("TSale_FrmRepSalesBranches"));
    RegisterReportWindow<TSale_FrmRepSaleOrders>(QStringLiteral("TSale_FrmRepSaleOrders"));
    RegisterReportWindow<TPurch_FrmRepPurchaseOrders>(QStringLiteral("TPurch_FrmRepPurchaseOrders"),
                                                      QStringLiteral("TSale_FrmRepSaleOrders"));
    RegisterReportWindow<TSale_FrmRepDelDocs>(QStringLiteral("TSale_FrmRepDelDocs"));
}
