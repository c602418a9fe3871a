#include "appcore/RegisterAppcore.h"

#include "appcore/admin/RegisterAdmin.h"
#include "appcore/login/Login.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/masterdata/MasterForms.h"

void registerAppcore()
{
    registerLogin();
    registerMasterData();
    registerMainWindows();
    registerAdminCore();
}
