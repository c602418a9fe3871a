#include "trade/RegisterTrade.h"

#include "trade/Customer.h"
#include "trade/SafeOtherSideCustomer.h"
#include "trade/SaleModule.h"
#include "trade/SalePurchModule.h"
#include "trade/forms/CustSearchForms.h"
#include "trade/tools/QtyDialogs.h"

void registerTrade()
{
    RegisterCustomers();
    RegisterSalePurchModule();
    RegisterSaleModule();
    RegisterCustSearchForms();
    RegisterCustomerSafeTypes();
    // The quantity windows of document lines (over any the stores library put there).
    RegisterQtyDialogs();
}
