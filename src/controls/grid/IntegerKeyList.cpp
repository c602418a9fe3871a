/*
 * Looks up, writes and renumbers key/value items in a vector kept in ascending key order. Reads
 * and writes go through the binary search in GetItemIndex, and SetValues also uses the key that
 * the search leaves in ItemKey. SetValues, Clear and the renumbering methods set FChanged afresh,
 * so Changed() must be read before the next of them runs.
 */
#include "controls/grid/IntegerKeyList.h"

#include <algorithm>

int TIntegerKeyList::GetItemIndex(int Key, int &Value)
{
    Value = -1;
    int low = 0;
    int high = Count() - 1;
    int last = -1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        last = mid;
        ItemKey = FItems[size_t(mid)].Key;
        if (ItemKey == Key) {
            Value = FItems[size_t(mid)].Val;
            return mid;
        }
        if (ItemKey < Key)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return last;
}

int TIntegerKeyList::GetValues(int Key)
{
    int value;
    GetItemIndex(Key, value);
    return value;
}

void TIntegerKeyList::SetValues(int Key, int Val)
{
    FChanged = false;
    int old;
    const int idx = GetItemIndex(Key, old);
    if (Val < 0) {
        if (old >= 0) {
            Delete(idx);
            FChanged = true;
        }
        return;
    }
    if (old >= 0) {
        FChanged = FItems[size_t(idx)].Val != Val;
        FItems[size_t(idx)].Val = Val;
        return;
    }
    // The search ends beside the gap, and ItemKey tells on which side. With keys 2, 5, 9, adding 6
    // ends at index 2 (key 9) and goes in before it; adding 10 ends there too but goes in after
    // it, at 3.
    int at = idx < 0 ? 0 : idx;
    if (idx >= 0 && Key > ItemKey)
        ++at;
    FItems.insert(FItems.begin() + at, TIntegerKeyListItem{Key, Val});
    FChanged = true;
}

void TIntegerKeyList::ShiftItems(int Delta)
{
    for (auto &item : FItems)
        item.Key += Delta;
    FChanged = Delta != 0 && !FItems.empty();
}

void TIntegerKeyList::MoveItem(int FromKey, int ToKey)
{
    FChanged = false;
    if (FromKey == ToKey || FItems.empty())
        return;
    const int minKey = FItems.front().Key;
    const int maxKey = FItems.back().Key;
    if ((FromKey < minKey && ToKey < minKey) || (FromKey > maxKey && ToKey > maxKey))
        return;
    for (auto &item : FItems) {
        const int k = item.Key;
        if (k == FromKey)
            item.Key = ToKey;
        else if (FromKey < ToKey && k > FromKey && k <= ToKey)
            item.Key = k - 1;
        else if (ToKey < FromKey && k >= ToKey && k < FromKey)
            item.Key = k + 1;
        else
            continue;
        FChanged = true;
    }
    // The moved item still has its old place, and the binary search needs sorted keys. Moving 2 to
    // 6 turns 2, 4, 6 into 6, 3, 5, which sorts to 3, 5, 6.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const TIntegerKeyListItem &a, const TIntegerKeyListItem &b) { return a.Key < b.Key; });
}

void TIntegerKeyList::NewItem(int Key, int Val)
{
    // A negative value would make SetValues remove the key, so it is stored as 0.
    SetValues(Key, Val < 0 ? 0 : Val);
}

// Nothing is sorted here: the range and Delta must leave the keys ascending and distinct.
void TIntegerKeyList::UpdateItems(int FromIndex, int ToIndex, int Delta)
{
    FromIndex = std::max(FromIndex, 0);
    ToIndex = std::min(ToIndex, Count() - 1);
    for (int i = FromIndex; i <= ToIndex; ++i)
        FItems[size_t(i)].Key += Delta;
    FChanged = Delta != 0 && FromIndex <= ToIndex;
}

void TIntegerKeyList::Clear()
{
    FChanged = !FItems.empty();
    FItems.clear();
}

void TIntegerKeyList::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FItems.erase(FItems.begin() + Index);
}
