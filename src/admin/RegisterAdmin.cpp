#include "admin/RegisterAdmin.h"

#include "admin/RegisterAdminTools.h"
#include "admin/RegisterSmsAdmin.h"
#include "admin/company/NewCompanySetUp.h"
#include "admin/settings/SettingsForm.h"
#include "admin/settings/SettingsFtp.h"
#include "admin/settings/SettingsLocals.h"
#include "admin/settings/SettingsSafesAcc.h"
#include "admin/settings/SettingsSales.h"
#include "admin/settings/SettingsStores.h"
#include "admin/settings/SettingsTaxPurch.h"
#include "admin/texts/TextForms.h"
#include "admin/imports/ImportForms.h"
#include "admin/rules/RuleForms.h"
#include "admin/users/UserForms.h"

void registerAdmin()
{
    // The settings window and its sheets, in the order the window lists them.
    RegisterSettingsForm();
    RegisterLocalSettingsSheets();
    RegisterStoresSettingsSheet();
    RegisterSalesSettingsSheets();
    RegisterTaxPurchaseSettingsSheets();
    RegisterSafesAccountsSettingsSheets();
    RegisterFtpSettingsSheet();
    // The document types editor, then SMS: composers, sheets, windows.
    registerSmsAdmin();
    // The administrator's tools: database, company and branches, configuration, flags.
    registerAdminTools();
    // Users with their data sheets, and the authorising prompt.
    registerUsersAdmin();
    // Roles and their window rights.
    registerRuleForms();
    // Window names, fixed names, window texts and messages.
    registerTextForms();
    // The imports of items, and of customers, suppliers and their opening balances.
    registerImportForms();
    registerSalesImportForms();
    // A company made through the program is set up for trading at its first log-in.
    newcompany::InstallNewCompanySetUp();
}
