#include "documents/RegisterDocuments.h"

#include "documents/CacheLists.h"
#include "documents/DocHelper.h"

void registerDocuments()
{
    RegisterDocCacheLists();
    InitializDocHelper();
}
