#include "trade/RegisterTrade.h"

#include "trade/Customer.h"
#include "trade/SafeOtherSideCustomer.h"
#include "trade/SaleModule.h"
#include "trade/SalePurchModule.h"
#include "trade/forms/CustSearchForms.h"

void registerTrade()
{
    RegisterCustomers();
    RegisterSalePurchModule();
    RegisterSaleModule();
    RegisterCustSearchForms();
    RegisterCustomerSafeTypes();
}
