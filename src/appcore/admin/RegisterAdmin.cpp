#include "appcore/admin/RegisterAdmin.h"

#include "appcore/StartUp.h"
#include "appcore/admin/AboutForm.h"
#include "appcore/admin/AddressEdit.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/admin/ChangePass.h"
#include "appcore/admin/ExecLongQuery.h"
#include "appcore/forms/FormClasses.h"

void registerAdminCore()
{
    registerAdminEngine();
    registerExecLongQuery();
    RegisterFormClass<TFrm_About>(QStringLiteral("TFrm_About"), false);
    RegisterFormClass<TFrm_AboutQX>(QStringLiteral("TFrm_AboutQX"), false, QStringLiteral("TFrm_About"));
    RegisterFormClass<TFrm_ChangePass>(QStringLiteral("TFrm_ChangePass"), false);
    RegisterFormClass<TFrm_AddressEdit>(QStringLiteral("TFrm_AddressEdit"), false);
    FShowAboutDlg = ShowAboutDlg;
}
