#pragma once

#include <cstddef>
#include <vector>

struct TIntegerKeyListItem
{
    int Key = 0;
    int Val = 0;
};

// A sparse map from integer keys (row numbers) to non-negative values, kept sorted by key
// with at most one item per key. Reading an absent key gives -1; writing a negative value
// removes the key. The grid keeps its individual row heights and its selected rows here.
class TIntegerKeyList
{
public:
    // Binary search for Key: answers the index of the last item compared (-1 for an
    // empty list) and gives its value in Value, or -1 when Key is absent.
    int GetItemIndex(int Key, int &Value);
    int GetValues(int Key);
    void SetValues(int Key, int Val);
    int Values(int Key) { return GetValues(Key); }

    // Adds Delta to every key.
    void ShiftItems(int Delta);
    // Renumbers the keys for moving row FromKey to ToKey (the rows between shift by one).
    void MoveItem(int FromKey, int ToKey);
    // Inserts an item for a key that is not in the list yet.
    void NewItem(int Key, int Val);
    // Adds Delta to the keys of the items FromIndex..ToIndex.
    void UpdateItems(int FromIndex, int ToIndex, int Delta);
    void Clear();
    // Whether the last write changed the list.
    bool Changed() const { return FChanged; }

    int Count() const { return int(FItems.size()); }
    const TIntegerKeyListItem &Items(int Index) const { return FItems[std::size_t(Index)]; }
    // Removes the item at Index.
    void Delete(int Index);
    // The key of the item compared last by the search.
    int ItemKey = 0;

private:
    std::vector<TIntegerKeyListItem> FItems;
    bool FChanged = false;
};
