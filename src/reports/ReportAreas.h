#pragma once

// Each family of report windows registers its own classes and hooks; registerReports()
// calls them in this order.
void registerSalesReports();      // sales and purchase transactions, VAT, additions, profits
void registerPartyReports();      // customer and supplier statements, totals, ageing
void registerStockReports();      // item stocks, movements, valuation, notices
void registerSalesmanReports();   // salesmen, cashiers, commissions, item sales
void registerAccountReports();    // ledger, statements, trial balances, final accounts
