#include "stores/RegisterStores.h"

#include "stores/ItemSearch.h"
#include "stores/StoreCacheLists.h"

void registerStores()
{
    RegisterStoreCacheLists();
    if (!GlobItemSearchParams)
        GlobItemSearchParams = std::make_unique<TStoreItemSearchParams>();
}
