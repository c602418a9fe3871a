#pragma once

// The steps of the year close registered as the program registers them at start: every
// library's step, in the libraries' order (the documents first, the administration last).

#include "accounts/yearclose/AccountsCloser.h"
#include "documents/yearclose/YearCloser.h"
#include "safes/yearclose/SafesCloser.h"
#include "stores/yearclose/StoresCloser.h"
#include "trade/yearclose/SalesCloser.h"

namespace testdb {

inline void registerEveryCloser()
{
    CloserModuleClasses() = TCloserModuleClassList();
    RegisterCloserModule<TMYCloseDocs>(CloserModules::Documents);
    RegisterCloserModule<TMYCloseAdmin>(CloserModules::Administration);
    RegisterStoresCloser();
    RegisterAccountsCloser();
    RegisterSalesClosers();
    RegisterSafesCloser();
}

} // namespace testdb
