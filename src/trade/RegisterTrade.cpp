#include "trade/RegisterTrade.h"
#include "trade/SalePurchDocRep.h"

#include "accounts/forms/FrmPostErrors.h"
#include "trade/Customer.h"
#include "trade/PostDataSale.h"
#include "trade/SafeOtherSideCustomer.h"
#include "trade/UniqueCodes.h"
#include "trade/PurchaseModule.h"
#include "trade/SaleModule.h"
#include "trade/SalePurchModule.h"
#include "trade/forms/CustForms.h"
#include "trade/forms/CustSearchForms.h"
#include "trade/forms/PurchDocForms.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SaleMasterForms.h"
#include "trade/forms/SalePOSForms.h"
#include "trade/forms/SaleTouchPOSForms.h"
#include "trade/forms/PriceCheckForms.h"
#include "trade/forms/SaleTouchPOS2Forms.h"
#include "trade/forms/SaleProfitForms.h"
#include "trade/forms/SaleReturnForms.h"
#include "trade/forms/CustStartUpForms.h"
#include "trade/forms/SliceForms.h"
#include "trade/forms/SalesForceForms.h"
#include "trade/tools/DocPopupForm.h"
#include "trade/tools/DocSearchForms.h"
#include "trade/tools/QtyDialogs.h"
#include "trade/tools/ReviewBadInvoices.h"
#include "trade/tools/SideListForms.h"
#include "trade/yearclose/SalesCloser.h"

void registerTrade()
{
    RegisterSalePurchLayouts();
    // The sales and purchases steps of the year close.
    RegisterSalesClosers();
    RegisterCustomers();
    // The unique keys of item, barcode, customer and supplier codes in an older company.
    RegisterUniqueCodes();
    RegisterSalePurchModule();
    RegisterSaleModule();
    RegisterPurchaseModule();
    RegisterCustSearchForms();
    RegisterCustForms();
    RegisterSaleDocForms();
    RegisterSaleReturnForms();
    RegisterPurchDocForms();
    RegisterSaleProfitForms();
    // Salesmen, cashiers, purchase men, regions, the sales structure, customers' salesmen
    // and discount kinds.
    RegisterSalesForceForms();
    // The end of day: post types, the activity summary and the start-up step of its rows.
    RegisterDayPosting();
    RegisterSalePOSForms();
    RegisterSaleTouchPOSForms();
    RegisterSaleTouchPOS2Forms();
    RegisterPriceCheckForms();
    RegisterCustomerSafeTypes();
    // The quantity windows of document lines (over any the stores library put there).
    RegisterQtyDialogs();
    // The dialogs of an invoice's additions, deductions and payments.
    RegisterSideListForms();
    // The searches of the "find" action of store, sales and purchase windows.
    RegisterDocSearchForms();
    // The pop-up that ticks the lines taken over from a source document.
    RegisterDocPopup();
    // The maintenance window that recomputes stored invoices.
    RegisterReviewBadInvoices();
    // The sales master-data windows: flags, additions, deductions, customer groups and types,
    // VAT categories, the price list editor, frozen customers and salesmen settings.
    RegisterSaleMasterForms();
    // The commission, debt-age and discount slices.
    RegisterSliceForms();
    // The opening balances of customers and suppliers.
    RegisterCustStartUpForms();
    // The repair of an unbalanced document offered by the posting errors window.
    FReviewAndFixDoc = [](qint64 DocId) { return TSalePurchModule::ReviewAndFixDoc(DocId); };
}
