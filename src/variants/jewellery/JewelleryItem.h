#pragma once

// A jewellery piece: an item with its gold weight, karat, gemstones, round and baguette
// diamonds kept as the properties "G", "K", "S", "R" and "B", and the diamond weight "D"
// worked out as round plus baguette whenever it is read. Document lines read and write
// their own properties by the same keys.

#include <QString>

#include "stores/StoreItem.h"
#include "stores/docs/StoreDetItem.h"

class TDbObject;

namespace jewellery {
// The key of a property index (0 to 5), the index itself beyond them.
QString PropKey(int Index);
constexpr int DiamondIndex = 5;
} // namespace jewellery

class TItemPropsJewellery : public TItemProps
{
public:
    using TItemProps::TItemProps;
    QString MapIndexToKey(int Index) const override { return jewellery::PropKey(Index); }
    // Index 5 is round plus baguette with two decimals; an empty value reads "0".
    QString GetValue(int Index) const override;
    // An empty text is kept as "0"; the diamond weight cannot be set.
    void SetValue(int Index, const QString &Text) override;
    QString GetDiamond() const;

    // Adds the jewellery nature (5, 15) when it is missing; true when the database has it.
    static bool AddJewelleryType(TDbObject *Db);
};

class TStoreDetPropsJewellery : public TStoreDetProps
{
public:
    using TStoreDetProps::TStoreDetProps;
    QString MapIndexToKey(int Index) const override { return jewellery::PropKey(Index); }
    QString GetValue(int Index) const override;
    void SetValue(int Index, const QString &Text) override;
};

class TStoreItemJewellery : public TStoreItem
{
public:
    using TStoreItem::TStoreItem;
    QString ClassName() const override { return QStringLiteral("TStoreItemJewellery"); }
    void DoNew() override;
    std::unique_ptr<TItemProps> CreateProps() override;
    // A karat is a number up to 24 (0 or empty: none given); a piece with gold weight has
    // one of gold's karats (GoldKarats).
    bool DoValidate() override;
    static bool KaratExists(const QString &Karat);
    // Whether the karat is one of gold's karats: 24, 23, 22, 21, 20, 18, 15, 14, 12, 10, 9, 8.
    static bool IsGoldKarat(const QString &Karat);
};
