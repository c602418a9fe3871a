#pragma once

// What a company made through the program needs before its first sale, set up at its first
// log-in through the program's own savers, with its owner logged in: the options of a
// trading company (VAT by the items' rates, the point of sale, the ledger linked with the
// other areas, this calendar year), the accounts the links need under the chart's frame, a
// cash safe of the owner's branch on its ledger account that takes every payment method
// until the owner gives one a bank account, the owner's own salesman and cashier, the
// account links that approval and posting read, and the cash customer's and supplier's
// accounts. Each step makes only what is missing, so a set-up stopped half-way finishes at
// the next log-in; the company is marked set up when every step succeeded.

#include <QString>
#include <functional>

struct TAccLink;

namespace newcompany {

// The accounts the set-up adds, by their Latin name (the demo and the tests find them so).
inline constexpr const char *AccCash = "Cash safe";
inline constexpr const char *AccBank = "Bank";
inline constexpr const char *AccCashCustomer = "Cash customer";
inline constexpr const char *AccCashSupplier = "Cash supplier";
inline constexpr const char *AccCustomers = "Customers";
inline constexpr const char *AccSuppliers = "Suppliers";
inline constexpr const char *AccVat = "Value added tax";
inline constexpr const char *AccCapital = "Capital";
inline constexpr const char *AccExpenses = "General expenses";
inline constexpr const char *AccDiscAllowed = "Discount allowed";
inline constexpr const char *AccDiscReceived = "Discount received";
inline constexpr const char *AccPurchases = "Purchases";
inline constexpr const char *AccSalesReturns = "Sales returns";
inline constexpr const char *AccSales = "Sales";
inline constexpr const char *AccPurchReturns = "Purchase returns";

// The setting that marks a company still to be set up ("0"; the new-company script writes
// it, and only there).
inline constexpr const char *SetUpSetting = "NewCompanySetUp";

// Whether the company logged in to waits for its set-up.
bool WaitsForSetUp();
// Runs every step; Why says which failed. The settings and the user's lists are read again.
bool SetUpNewCompany(QString &Why);

// The id and the code of an account by its Latin name (0 and empty when there is none).
int AccountId(const char *NameL);
QString AccountCode(const char *NameL);
// Every item of a link kind in the owner's branch gets the account AccountOf answers
// (nothing for 0, an item already on that account is left).
bool LinkAll(int LinkId, const std::function<int(const TAccLink &)> &AccountOf);

// Installs the set-up as the one the log-in runs (registerAdmin).
void InstallNewCompanySetUp();

} // namespace newcompany
