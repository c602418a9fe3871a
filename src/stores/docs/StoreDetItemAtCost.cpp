#include "stores/docs/StoreDetItemAtCost.h"

void TStoreDetItemAtCost::SetUnitPrice(double Value)
{
    TStoreDetItem::SetUnitPrice(Value);
    // A price that includes VAT is worked back from the typed one as any line's is.
    if (PriceIncludesVat() || FUnitPrice == Value)
        return;
    FUnitPrice = Value;
    FUnitPriceVAT = prices::AddPercent(Value, FVat, prices::MaxDecimals);
    Changed(true);
}
