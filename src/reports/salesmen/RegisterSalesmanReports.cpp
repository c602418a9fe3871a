#include "reports/ReportAreas.h"
#include "reports/salesmen/FrmRepCashierSales.h"
#include "reports/salesmen/FrmRepManSales.h"
#include "reports/salesmen/FrmRepManSalesCash.h"
#include "reports/salesmen/FrmSerialHistory.h"
#include "reports/salesmen/ItemMoveForms.h"
#include "reports/salesmen/ItemRankForms.h"
#include "reports/salesmen/ItemSalesForms.h"
#include "reports/salesmen/ItemsProfitForms.h"
#include "reports/salesmen/FrmCollectAnalysis.h"
#include "reports/salesmen/FrmRepMenComm.h"
#include "reports/salesmen/FrmRepManDiscount.h"
#include "reports/salesmen/FrmRepManItems.h"
#include "reports/salesmen/ManCollectForms.h"

void registerSalesmanReports()
{
    RegisterReportWindow<TSale_FrmRepManSales>(QStringLiteral("TSale_FrmRepManSales"));
    RegisterReportWindow<TSale_FrmRepPosSales>(QStringLiteral("TSale_FrmRepPosSales"), QStringLiteral("TSale_FrmRepManSales"));
    RegisterReportWindow<TSale_FrmRepManSalesCash>(QStringLiteral("TSale_FrmRepManSalesCash"));
    RegisterReportWindow<TSale_FrmRepCashierSalesCash>(QStringLiteral("TSale_FrmRepCashierSalesCash"),
                                                       QStringLiteral("TSale_FrmRepManSalesCash"));
    RegisterReportWindow<TSale_FrmRepCashierSales>(QStringLiteral("TSale_FrmRepCashierSales"));
    RegisterReportWindow<TSale_FrmSerialHistory>(QStringLiteral("TSale_FrmSerialHistory"));

    // The best-selling items and the items not sold.
    RegisterItemRankReports();
    // The profit of the picked items and of the items of a category.
    RegisterItemsProfitReports();

    // The collections tree.
    RegisterReportWindow<TSale_FrmCollectAnalysis>(QStringLiteral("TSale_FrmCollectAnalysis"),
                                                   QStringLiteral("TGnrl_FrmBaseRepTreeMem"));

    // A salesman's discounts, item lines, collections and collection commission.
    RegisterReportWindow<TSale_FrmRepManDiscount>(QStringLiteral("TSale_FrmRepManDiscount"));
    RegisterReportWindow<TSale_FrmRepManItems>(QStringLiteral("TSale_FrmRepManItems"));
    RegisterReportWindow<TSale_FrmRepMenColect>(QStringLiteral("TSale_FrmRepMenColect"));
    RegisterReportWindow<TSale_FrmRepManCommCollect>(QStringLiteral("TSale_FrmRepManCommCollect"));

    // The sales lines of the picked items, the customers of an item, the movement totals of
    // the picked items and of the consignment stores.
    RegisterItemSalesReports();
    RegisterItemMoveReports();

    // The commissions by collection and by sales with their approval, and their posting.
    RegisterMenCommReports();
}
