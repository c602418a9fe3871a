#include "appcore/admin/RegisterAdmin.h"

#include "appcore/StartUp.h"
#include "appcore/admin/AboutForm.h"
#include "appcore/admin/AddressEdit.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/admin/ChangePass.h"
#include "appcore/admin/CompanyData.h"
#include "appcore/admin/ExecLongQuery.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/NeighbourServices.h"

void registerAdminCore()
{
    registerAdminEngine();
    registerExecLongQuery();
    RegisterFormClass<TFrm_About>(QStringLiteral("TFrm_About"), false);
    RegisterFormClass<TFrm_AboutQX>(QStringLiteral("TFrm_AboutQX"), false, QStringLiteral("TFrm_About"));
    RegisterFormClass<TFrm_ChangePass>(QStringLiteral("TFrm_ChangePass"), false);
    // The menu's change of log-in data asks for the window under this name.
    RegisterFormClass<TFrm_ChangePass>(QStringLiteral("TAdmin_FrmChangePassword"), false);
    RegisterFormClass<TFrm_AddressEdit>(QStringLiteral("TFrm_AddressEdit"), false);
    FShowAboutDlg = ShowAboutDlg;
    // The company, branch and branch-picture tables gain their later columns at start-up,
    // on the connection the program has just opened.
    UpgradeSteps::Register(QStringLiteral("TCompany.UpgradeCompany"), [] {
        TCompany::UpgradeCompany(nullptr);
        return true;
    });
    UpgradeSteps::Register(QStringLiteral("TBranchDataEdit.UpgradeBranch"),
                           [] {
        TBranchDataEdit::UpgradeBranch(nullptr);
        return true;
    });
    UpgradeSteps::Register(QStringLiteral("TCompanyBranchImges.UpgradeData"),
                           [] {
        TCompanyBranchImges::UpgradeData(nullptr);
        return true;
    });
}
