#pragma once

// The bulk price list: a set of items with one unit each (the unit that holds a use flag),
// whose sale and purchase prices, profit percents, categories and groups are edited in a
// grid and saved row by row. Prices and profit percents can follow each other: a changed
// price recomputes its profit percent, a changed profit percent its price, each direction
// switched on separately; formulas set a column of the selected rows from another.

#include <QString>

#include "foundation/BiRecords.h"
#include "foundation/Money.h"
#include "stores/StoreConsts.h"

class TListStoreItems;
class TCacheListUnits;
class TCacheListItmCats;

class TListStoreItem : public TBiRecordEdit
{
public:
    TListStoreItem();
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TListStoreItem>(); }
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    void DoLoadFromRecordSet(TAbstractRecordSet *Rs) override { LoadFromRecordSet(Rs); }
    bool GetModified() const override;
    // Writes the row in a transaction of its own: the item's data when it changed, the
    // prices of its unit when they changed (never the cost).
    bool DoSave() override;

    bool Selected() const { return FSelected; }
    void SetSelected(bool V) { FSelected = V; }
    quint32 ItemId() const { return Id(); }
    QString ItemModel() const { return FItemModel; }
    QString Groups() const { return FGroups; }
    void SetGroups(const QString &V);
    quint32 ItemCat() const { return FItemCat; }
    QString ItemCatName() const;
    QString UnitName() const;
    quint8 UnitId() const { return FUnitId; }
    int UnitFactor() const { return FUnitFactor; }
    quint32 UnitDbId() const { return FUnitDbId; }
    Money PPrice() const { return FPPrice; }
    Money Cost() const { return FCost; }
    Money Prices(int Index) const { return Index >= 0 && Index < 5 ? FPrices[Index] : Money(); }
    Money ProfitPrc(int Index) const { return Index >= 0 && Index < 5 ? FProfitPrc[Index] : Money(); }
    bool PriceModified() const { return FPriceModified; }
    TListStoreItems *OwnerList() const { return FOwnerList; }

    void SetPrices(int Index, Money V);
    void SetPPrice(Money V);
    void SetUnitCost(Money V);
    void SetProfitPrc(int Index, Money V);
    void SetCatId(quint32 V);
    // Target := C + F x source (0 to 4 the sale prices, 5 the purchase price, 6 the cost),
    // rounded once to four decimals (half to even), through the setters.
    bool ModifyPrices(int Source, int Target, Money C, Money F);
    bool ModifyProfits(int Source, int Target, Money C, Money F);

private:
    friend class TListStoreItems;
    // The base of the profit percents: the purchase price when above 0, else the cost.
    Money ProfitBase() const;
    void PriceToProfit(int Index);
    void ProfitToPrice(int Index);
    Money Column(int Index) const;
    void SetColumn(int Index, Money V);

    TListStoreItems *FOwnerList = nullptr;
    quint32 FItemCat = 0;
    QString FGroups;
    Money FPPrice;
    Money FCost;
    Money FPrices[5];
    Money FProfitPrc[5];
    QString FItemModel;
    int FCatListIdx = -1;
    int FUnitListIdx = -1;
    bool FPriceModified = false;
    bool FModelModified = false;
    int FUnitFactor = 1;
    quint8 FUnitId = 0;
    quint32 FUnitDbId = 0;
    bool FSelected = false;
    // Category, groups or profit percents changed (the name through the names record).
    bool FDataModified = false;
};

class TListStoreItems : public TBiRecordList
{
public:
    explicit TListStoreItems(TLangOption Lang = loArabic, TUnitUseFlag UnitUseFlag = ufSale);
    ~TListStoreItems() override;

    // Condition: a statement giving the ItemId values of the items to list (empty: every item).
    int LoadList(const QString &Condition);
    // Items whose numeric code lies between From and To.
    int LoadList(quint32 From, quint32 To);

    TListStoreItem *Items(int Index) { return static_cast<TListStoreItem *>(MyGetItems(Index)); }
    bool ModifyPrices(int Source, int Target, Money C, Money F);
    bool ModifyProfits(int Source, int Target, Money C, Money F);
    bool ModifyItemsCat(quint32 Category);
    // Takes a row out of the list (the item stays in the database); false outside the list.
    bool RemoveRow(int RowIndex);
    // Copies the row's five profit percents to every selected row; false outside the list.
    bool CopyProfits(int RowIndex);
    void ClearSelected();
    void SellectAll();
    void TogalSelected();
    int SelectedCount() const;
    bool GetModified();
    // Saves every modified row in order; false at the first that fails.
    bool Save();

    TLangOption Lang() const { return FLang; }
    bool FPriceModifyProfite = false;
    bool FProfiteModifyPrice = false;
    TCacheListUnits *CacheLstUnits() const { return FCacheLstUnits; }
    TCacheListItmCats *CacheLstItmCats() const { return FCacheLstItmCats; }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override;

private:
    friend class TListStoreItem;
    TLangOption FLang;
    bool FInternalModify = false;
    QString FSqlCond;
    TUnitUseFlag FUnitUseFlag;
    TCacheListUnits *FCacheLstUnits = nullptr;
    TCacheListItmCats *FCacheLstItmCats = nullptr;
};
