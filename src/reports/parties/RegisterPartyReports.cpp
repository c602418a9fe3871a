/*
 * Makes the customer and supplier report windows reachable from code that does not know their
 * classes. One call fills two function hooks, through which a statement can be opened for a party
 * and a period, and hands the window classes to RegisterReportWindow under their class names as
 * text. Some calls give a second name, which belongs to a window registered earlier in the same
 * function. No window is shown at this point: the hooks do their work later, when other code calls
 * them.
 */
#include "reports/ReportAreas.h"

#include "reports/common/RepGridWindow.h"
#include "reports/parties/FrmRepCustSales.h"
#include "reports/parties/FrmRepCustStatement.h"
#include "reports/parties/FrmRepCustsTotals.h"
#include "reports/parties/FrmRepItemSales.h"
#include "reports/parties/FrmRepPartyTrans.h"
#include "reports/parties/FrmRepPartyItems.h"
#include "reports/parties/FrmRepSuppLists.h"
#include "reports/parties/FrmRepSuppStatment.h"
#include "trade/Customer.h"
#include "trade/PurchaseDoc.h"

// Has to run before the hooks are used, since until then they do not lead to the windows below.
// Running it again puts equivalent lambdas in the hooks.
void registerPartyReports()
{
    // Other windows (the customers' reports, the sales documents) open a customer's
    // statement for a period here.
    FuncShowCustStatment = [](quint32 CustId, const QString &Code, const QString &Name, int FromDate, int ToDate) {
        // The lambda captures nothing, so the hook stays usable after this function has returned;
        // the party and the dates travel only as arguments.
        TSale_FrmRepCustStatment::ShowCustStatment(CustId, Code, Name, FromDate, ToDate);
    };
    // The text repeats the template argument letter for letter, and the compiler does not compare
    // the two. When a class is renamed, its string has to be changed by hand.
    RegisterReportWindow<TSale_FrmRepCustStatment>(QStringLiteral("TSale_FrmRepCustStatment"));
    RegisterReportWindow<TSale_FrmRepCustStatment2>(QStringLiteral("TSale_FrmRepCustStatment2"));
    RegisterReportWindow<TSale_FrmRepCustPayments>(QStringLiteral("TSale_FrmRepCustPayments"));
    RegisterReportWindow<TSale_FrmRepDebtLife>(QStringLiteral("TSale_FrmRepDebtLife"));

    // Suppliers: the statement (other windows open it through the purchase layer's hook).
    RegisterReportWindow<TPurch_FrmRepSuppStatment>(QStringLiteral("TPurch_FrmRepSuppStatment"));
    // Takes the same five arguments in the same order as the customer hook, but lives in
    // PurchHooks.
    PurchHooks::FuncShowSupplierStatment = [](quint32 Id, const QString &Code, const QString &Name, int Fd, int Td) {
        TPurch_FrmRepSuppStatment::ShowSuppStatment(Id, Code, Name, Fd, Td);
    };
    // Items per party and one item with one party (the supplier windows subclass the
    // customer ones).
    RegisterReportWindow<TSale_FrmRepCustItems>(QStringLiteral("TSale_FrmRepCustItems"));
    // The first name is the supplier window's own; the second is that of the customer window
    // registered just above.
    RegisterReportWindow<TPurch_FrmRepSuppItems>(QStringLiteral("TPurch_FrmRepSuppItems"),
                                                 QStringLiteral("TSale_FrmRepCustItems"));
    RegisterReportWindow<TSale_FrmRepCustItem>(QStringLiteral("TSale_FrmRepCustItem"));
    RegisterReportWindow<TPurch_FrmRepSuppItem>(QStringLiteral("TPurch_FrmRepSuppItem"),
                                                QStringLiteral("TSale_FrmRepCustItem"));
    RegisterReportWindow<TSale_FrmRepItemSales>(QStringLiteral("TSale_FrmRepItemSales"));
    RegisterReportWindow<TPurch_FrmRepItemPurchs>(QStringLiteral("TPurch_FrmRepItemPurchs"),
                                                  QStringLiteral("TSale_FrmRepItemSales"));
    // The balances of the customers (all, by region) and of the suppliers.
    RegisterReportWindow<TSale_FrmRepCustsTransTot>(QStringLiteral("TSale_FrmRepCustsTransTot"));
    // This call and the next both give TSale_FrmRepCustsTransTot as the second name, so a change
    // to that string touches three calls.
    RegisterReportWindow<TSale_FrmRepCustsTotRegions>(QStringLiteral("TSale_FrmRepCustsTotRegions"),
                                                      QStringLiteral("TSale_FrmRepCustsTransTot"));
    RegisterReportWindow<TPurch_FrmRepSuppsTransTot>(QStringLiteral("TPurch_FrmRepSuppsTransTot"),
                                                     QStringLiteral("TSale_FrmRepCustsTransTot"));
    // One party's transactions; the suppliers' cards and purchases.
    RegisterReportWindow<TSale_FrmRepCustTrans>(QStringLiteral("TSale_FrmRepCustTrans"));
    RegisterReportWindow<TPurch_FrmRepSuppTrans>(QStringLiteral("TPurch_FrmRepSuppTrans"),
                                                 QStringLiteral("TSale_FrmRepCustTrans"));
    RegisterReportWindow<TPurch_FrmRepSupps>(QStringLiteral("TPurch_FrmRepSupps"));
    RegisterReportWindow<TPurch_FrmRepSuppPurchs>(QStringLiteral("TPurch_FrmRepSuppPurchs"));
    // What the customers buy, and their cards.
    RegisterReportWindow<TSale_FrmRepCustSalesTrans>(QStringLiteral("TSale_FrmRepCustSalesTrans"));
    RegisterReportWindow<TSale_FrmRepCustSales>(QStringLiteral("TSale_FrmRepCustSales"));
    RegisterReportWindow<TSale_FrmRepCustSalesB>(QStringLiteral("TSale_FrmRepCustSalesB"),
                                                 QStringLiteral("TSale_FrmRepCustSales"));
    RegisterReportWindow<TSale_FrmRepCusts>(QStringLiteral("TSale_FrmRepCusts"));
}
