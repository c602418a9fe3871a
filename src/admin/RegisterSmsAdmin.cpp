#include "admin/RegisterSmsAdmin.h"

#include <QString>

#include "admin/doctypes/FrmDocSettings3.h"
#include "admin/settings/SettingsForm.h"
#include "admin/sms/SmsDocMessages.h"
#include "admin/sms/SmsForms.h"
#include "admin/sms/SmsSalesComposer.h"
#include "admin/sms/SmsSettings.h"
#include "appcore/forms/FormClasses.h"

void registerSmsAdmin()
{
    RegisterDocSettingsForms();
    RegisterSmsDocComposer<TSmsSalesDocMsgComposer>();
    // The first sheet shares its window number with the window that shows it, so the windows
    // list names the window under that number: the sheet is named by its registration.
    RegisterSmsSettingsSheet<TSMS_FrmSettings>(0, QStringLiteral("TSMS_FrmSettings"),
                                               {"Message Settings", "إعدادات الرسائل"});
    RegisterSmsSettingsSheet<TSMS_FrmDocSettings>(1, QStringLiteral("TSMS_FrmDocSettings"),
                                                  {"Document Messages", "رسائل المستندات"});
    RegisterFormClass<TSMS_MainFrmSettings>(QStringLiteral("TSMS_MainFrmSettings"), true,
                                            QStringLiteral("TAdmin_FrmSettings"));
    RegisterSmsForms();
    RegisterSmsDocMessages();
}
