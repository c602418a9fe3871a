#include "variants/RegisterVariants.h"

#include <memory>

#include "appcore/AppBaseHelper.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreModule.h"
#include "variants/cars/CarStoreDetProps.h"

namespace {
bool tradeSet(const char *Key)
{
    return AppBaseHelper && AppBaseHelper->IsLocalSet(QString::fromLatin1(Key));
}
} // namespace

void registerVariants()
{
    // Cars: a line without values of its own shows the car's chassis number.
    if (tradeSet("IsCars"))
        StoreHooks::FCustomDetPropsClass = [](TStoreDetItem *Line) -> std::unique_ptr<TStoreDetProps> {
            return std::make_unique<TCarStoreDetProps>(Line);
        };
}
