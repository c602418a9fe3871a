#pragma once

#include <QString>

#include "foundation/SimpleStringList.h"
#include "stores/docs/StoreDetItem.h"

// The line properties of the cars trade: a property column the line has no value of its
// own for shows the item's value of that column, else the car's chassis number (key "C").
// The item's list is only read, never put in place of the line's own: the line saves its
// own properties, and showing it must not change what it saves.
class TCarStoreDetProps : public TStoreDetProps
{
public:
    explicit TCarStoreDetProps(TStoreDetItem *Owner) : TStoreDetProps(Owner) {}
    QString GetValue(int Index) const override;
    // A car is one piece: its line starts at one, as a scanned piece's does (a service as
    // any other line).
    bool OnePiece() const override;
    // The caption of the first property column, which every document of the cars trade
    // shows: the car's chassis number.
    static QString ColumnCaption(int Index, TLangOption Lang);

private:
    // The stored properties of the line's item, read once per item.
    const TSimpleStringList &ItemProps(quint32 ItemId) const;

    mutable quint32 FItemPropsId = 0;
    mutable bool FItemPropsRead = false;
    mutable TSimpleStringList FItemProps;
};
