#include "accounts/RegisterAccounts.h"

#include "accounts/AccCacheLists.h"
#include "accounts/AccLinks.h"
#include "accounts/AccSearch.h"
#include "accounts/AccountsModule.h"
#include "accounts/FinStatements.h"
#include "accounts/ProjectsEngine.h"
#include "accounts/SafeOtherSideAccount.h"
#include "accounts/forms/AccPanelTree.h"
#include "accounts/forms/FrmAccLink.h"
#include "accounts/forms/FrmCentAcc.h"
#include "accounts/forms/FrmCostCenters.h"
#include "accounts/forms/FrmProjects.h"
#include "accounts/reports/FrmRepCost.h"
#include "accounts/reports/FrmRepProjects.h"
#include "accounts/forms/FrmDalil.h"
#include "accounts/forms/FrmEndInterval.h"
#include "accounts/forms/FrmEntry.h"
#include "accounts/forms/FrmFinancialStatements.h"
#include "accounts/forms/FrmEndStartUp.h"
#include "accounts/forms/FrmEntrySearch.h"
#include "accounts/forms/FrmPostEntries.h"
#include "accounts/forms/FrmPostErrors.h"
#include "accounts/forms/FrmPostWizard.h"
#include "accounts/forms/FrmPreviewEntry.h"
#include "accounts/forms/FrmStartUp.h"
#include "accounts/yearclose/AccountsCloser.h"

void registerAccounts()
{
    RegisterAccCacheLists();
    if (!GlobAccSearchParams)
        GlobAccSearchParams = std::make_unique<TAccItemSearchParams>();
    // The customer and supplier kinds and their sides' document, deduction, addition and
    // tax kinds are the ledger's own; safes and settlements register theirs.
    if (!LinkIdToLinkObject(1)) {
        RegisterCustomersLink();
        RegisterSalesLink();
        RegisterSalesDeductionsLink();
        RegisterSalesTaxes();
        RegisterSuppliersLink();
        RegisterPurchasesLink();
        RegisterPurchasesAdditionalLink();
    }
    // Journal entries: the module class, the posting engine's entry maker, the start-up step.
    RegisterAccEntries();
    // The financial statements' tables on an existing database.
    RegisterFinStatementsEngine();
    RegisterFinancialStatementForms();
    RegisterAccStartUpForms();
    // The account tree and account search dialogs.
    RegisterAccTreeForms();
    // A ledger account as the other side of a voucher.
    RegisterSafeOtherSideAccount();
    RegisterOpeningBalancesForm();
    // The entry preview before postings and the entries' search.
    RegisterPreviewEntryForm();
    RegisterEntrySearchForm();
    RegisterCentAccForm();
    // The chart of accounts and the account links.
    RegisterChartForms();
    RegisterAccLinkForm();
    // The entry windows, the opener of stored entries and the report windows' entry hooks.
    RegisterEntryForms();
    // The posting of entries typed by hand.
    RegisterPostEntriesForm();
    // The posting wizard of the documents of every area.
    RegisterPostWizardForm();
    // The errors of a posting run.
    RegisterPostErrorsForm();
    // The ledger's step of the year close.
    RegisterAccountsCloser();
    // The projects' schema step, run at start when the workstation uses projects.
    RegisterProjectsEngine();
    // The cost-centre tree and its projects form.
    RegisterCostCentersForms();
    // The projects' actions and contractors.
    RegisterProjectsForms();
    // The projects' progress tree and works movement reports.
    RegisterProjectReports();
    // The cost-centre statements and totals; the ledger's hook that opens a centre's statement.
    RegisterCostReports();
    RegisterEndIntervalForm();
}
