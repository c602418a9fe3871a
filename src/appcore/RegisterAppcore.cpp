#include "appcore/RegisterAppcore.h"

#include "appcore/AppBaseHelper.h"
#include "appcore/admin/RegisterAdmin.h"
#include "appcore/login/Login.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/DateEdit.h"
#include "appcore/masterdata/MasterForms.h"
#include "foundation/db/AbstractDbEngine.h"

void registerAppcore()
{
    // A message asked for while the work connection held a transaction open goes to the
    // run log (it is shown once the transaction has ended, or asked at once when it is a
    // question).
    if (!WorkTransaction::ViolationSlot())
        WorkTransaction::ViolationSlot() = [](const QString &Msg) {
            if (AppBaseHelper)
                AppBaseHelper->LogMsg(QStringLiteral("MsgBoxInTransaction"), Msg);
        };
    // The date edits say their refusals in the company's texts.
    DateEditText = [](const QString &Key) {
        const QString t = AppBaseHelper ? AppBaseHelper->GlobalTexts_(Key) : QString();
        return t == Key ? QString() : t;
    };
    registerLogin();
    registerMasterData();
    registerMainWindows();
    registerAdminCore();
}
