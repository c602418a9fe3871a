#include "reports/ReportAreas.h"

#include "appcore/mainwin/NeighbourServices.h"
#include "foundation/DbObject.h"
#include "reports/accounts/AccRepUpgrade.h"
#include "reports/accounts/FrmRepAccStatement.h"
#include "reports/accounts/FrmRepAccTotalTrans.h"
#include "reports/accounts/FrmRepAnalytic.h"
#include "reports/accounts/FrmRepBalancTotal.h"
#include "reports/accounts/FrmRepFinal.h"
#include "reports/accounts/FrmRepFinanStatements.h"
#include "reports/accounts/FrmRepOstaz.h"

void registerAccountReports()
{
    // The windows' rows and texts on an older database, run by the start-up.
    UpgradeSteps::Register(QStringLiteral("TAccReports.UpgradeAccountReports"), [] {
        TDbObject db(nullptr);
        UpgradeAccountReports(&db);
    });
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
