#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

class TCollectionDocChild;
class TSaleDoc;

// One held invoice: the line objects of the sale, with everything they carry.
class TDocParkingListItem
{
public:
    std::vector<std::unique_ptr<TCollectionDocChild>> List;
    quint32 Key = 0;
    ~TDocParkingListItem();
};

// The invoices a cashier set aside, in memory only: holding moves the lines of the current
// sale into a numbered entry and leaves the document without lines; taking one back moves
// them into the (empty) current document. The header stays with the document.
class TDocParkingList
{
public:
    TDocParkingList();
    ~TDocParkingList();
    TDocParkingList(const TDocParkingList &) = delete;
    TDocParkingList &operator=(const TDocParkingList &) = delete;

    // The new entry's key; 0 when the document has no lines (nothing is held).
    quint32 Put(TSaleDoc *Doc);
    // False when the document has lines or no entry has the key.
    bool Get(quint32 Key, TSaleDoc *Doc);
    TDocParkingListItem *GetItems(int Index) const { return FItems.at(size_t(Index)).get(); }
    TDocParkingListItem *Items(int Index) const { return GetItems(Index); }
    int Count() const { return int(FItems.size()); }
    quint32 LastKey() const { return FLastKey; }

private:
    std::vector<std::unique_ptr<TDocParkingListItem>> FItems;
    quint32 FLastKey = 0;
};
