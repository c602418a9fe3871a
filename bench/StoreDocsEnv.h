// The program's globals a store document reads (the work connection, the settings, the
// document helper and the cache lists), pointed at the bench's server, and let go again.
#pragma once

#include <memory>

#include "BenchSupport.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreModule.h"

namespace bench {

class TStoreDocsEnv
{
public:
    void Start(TBenchServer &S)
    {
        WorkDbEngine = S.Engine();
        AppSettings = &FSettings;
        FHelper = std::make_unique<TDocHelper>(S.Engine());
        FDocHelper = FHelper.get();
        RegisterDocCacheLists();
        RegisterStoreCacheLists();
        RegisterStoreDocs();
    }
    void Stop()
    {
        CacheManager().Reset();
        FDocHelper = nullptr;
        FHelper.reset();
        AppSettings = nullptr;
        WorkDbEngine = nullptr;
    }

private:
    std::unique_ptr<TDocHelper> FHelper;
    TSettingsList FSettings;
};

} // namespace bench
