#include "admin/RegisterAdmin.h"

#include "admin/settings/SettingsForm.h"
#include "admin/settings/SettingsLocals.h"

void registerAdmin()
{
    // The settings window and its sheets, in the order the window lists them.
    RegisterSettingsForm();
    RegisterLocalSettingsSheets();
}
