#include "reports/ReportAreas.h"

#include "reports/accounts/FrmRepAccStatement.h"
#include "reports/accounts/FrmRepAccTotalTrans.h"
#include "reports/accounts/FrmRepAnalytic.h"
#include "reports/accounts/FrmRepBalancTotal.h"
#include "reports/accounts/FrmRepFinal.h"
#include "reports/accounts/FrmRepFinanStatements.h"
#include "reports/accounts/FrmRepOstaz.h"

void registerAccountReports()
{
    // The general ledger and the entries review; the analyses of an account's other sides
    // and of a main account's children.
    RegisterLedgerReportForms();
    RegisterAnalyticReportForms();
    // The final accounts of the year and of a period; the financial statements report.
    RegisterFinalAccountsReports();
    RegisterFinanStatementsReport();
    // Statements, account totals and trial balances.
    RegisterAccStatementReports();
    RegisterAccTotalReports();
    RegisterBalanceTreeReports();
}
