#pragma once

// The steps of the year close registered as the program registers them at start: every
// library's step, in the libraries' order (the documents first, the administration last);
// and the period-end window's last pages as the close's tests walk them.

#include "accounts/forms/FrmEndInterval.h"
#include "accounts/yearclose/AccountsCloser.h"
#include "controls/MyEdit.h"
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

// The period-end window from its new database's page: the name typed and Next to the reminder
// and to the progress page, where Finish starts the close. False when that page did not come.
inline bool ToTheLastPage(TJoin_FrmEndInterval *F, const QString &Name)
{
    F->EdtNewDb->setText(Name);
    F->btnNextClick();
    F->btnNextClick();
    return F->CurrentPage() == TJoin_FrmEndInterval::pgProgress;
}

} // namespace testdb
