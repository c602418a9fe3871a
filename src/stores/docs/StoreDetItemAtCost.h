#pragma once

#include "stores/docs/StoreDetItem.h"

// A line that moves stock at the cost the stock moves it at (a count's adjustment, the
// opening stock of a new period): its price is that cost to the full. A price rounded to the
// prices' digits would value the document a few cents off what the stock's value changes by
// (a batch bought with bonus packs costs 52.218181... a pack; an average of two batches
// 56.355789...).
class TStoreDetItemAtCost : public TStoreDetItem
{
public:
    using TStoreDetItem::TStoreDetItem;
    void SetUnitPrice(double Value) override;
};
