#include "trade/RegisterTrade.h"

#include "trade/Customer.h"
#include "trade/SaleModule.h"
#include "trade/SalePurchModule.h"

void registerTrade()
{
    RegisterCustomers();
    RegisterSalePurchModule();
    RegisterSaleModule();
}
