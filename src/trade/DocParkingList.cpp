/*
 * Sets a sale's lines aside under a number and gives them back later by moving the line objects
 * themselves between the document and an entry.
 */
#include "trade/DocParkingList.h"

#include <algorithm>

#include "trade/PurchSalesData.h"
#include "trade/SaleDoc.h"

TDocParkingListItem::~TDocParkingListItem() = default;

TDocParkingList::TDocParkingList() = default;
TDocParkingList::~TDocParkingList() = default;

quint32 TDocParkingList::Put(TSaleDoc *Doc)
{
    TSaleDocDetails *lines = Doc ? Doc->Items() : nullptr;
    if (!lines || lines->Count() == 0)
        return 0;
    auto entry = std::make_unique<TDocParkingListItem>();
    // Keys count up from 1 and are not used again after an entry is taken back.
    entry->Key = ++FLastKey;
    entry->List = lines->TakeLines();
    FItems.push_back(std::move(entry));
    return FLastKey;
}

bool TDocParkingList::Get(quint32 Key, TSaleDoc *Doc)
{
    TSaleDocDetails *lines = Doc ? Doc->Items() : nullptr;
    if (!lines || lines->Count() != 0)
        return false;
    auto it = std::find_if(FItems.begin(), FItems.end(), [Key](const auto &E) { return E->Key == Key; });
    if (it == FItems.end())
        return false;
    // Lines held from another document object cannot join this one.
    for (const auto &l : (*it)->List)
        if (l->Owner() != lines)
            return false;
    // The lines go back before the entry is erased, because the entry owns them and would destroy
    // them with itself.
    lines->PutLines((*it)->List);
    FItems.erase(it);
    if (TPurchSalesData *h = Doc->SalesData())
        h->DoRecalcTotal();
    return true;
}
