#include "documents/RegisterDocuments.h"

#include "documents/DocHelper.h"

void registerDocuments()
{
    InitializDocHelper();
}
