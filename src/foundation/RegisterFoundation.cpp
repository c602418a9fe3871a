#include "foundation/RegisterFoundation.h"

#include "foundation/DbObject.h"
#include "foundation/dates/DateTimeFormatter.h"
#include "foundation/http/HttpIntf.h"
#include "foundation/storage/FileStorage.h"

void registerFoundation()
{
    // Month and weekday names follow the workstation's locale.
    FormatSettings.LoadNamesFromSystemLocale();
    IntializeLang();
    registerStorages();
    registerHttp();
}
