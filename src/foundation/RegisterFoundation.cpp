#include "foundation/RegisterFoundation.h"

#include "foundation/DbObject.h"
#include "foundation/dates/DateTimeFormatter.h"

void registerFoundation()
{
    // Month and weekday names follow the workstation's locale.
    FormatSettings.LoadNamesFromSystemLocale();
    IntializeLang();
}
