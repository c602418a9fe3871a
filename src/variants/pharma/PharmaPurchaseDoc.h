#pragma once

// A pharmacy buys at the consumer price printed on the pack less the supplier's discount.
// Its purchase lines are priced from those two: the unit price before VAT follows from
// them, the line's discount is what it lacks to the consumer price, and the document's items
// total is counted at consumer prices, so that total less discount is what is paid.

#include <QString>
#include <memory>

#include "foundation/Money.h"
#include "trade/PurchaseDoc.h"
#include "trade/PurchaseModule.h"

class TPharmaPurchaseDoc;

class TPharmaPurchDetItem : public TPurchDetItem
{
public:
    using TPurchDetItem::TPurchDetItem;

    // --- the price and discount of the line ---
    Money GetNetB4VAT() const override;
    void SetDirDisc1(Money Value) override;
    void SetDirDisc1P(Money Value) override;
    Money GetDirDisc1() const override;
    Money GetDirDisc1P() const override;
    void SetUnitPrice(double Value) override;
    void SetQtyValue(Money Value) override;
    Money GetNetValue() const override;
    Money GetNetDisplayValue() const override;
    void GetDefUnitPrice() override;
    void SetItemValue(Money Value) override;
    void SetItemValueAfterVat(Money Value) override;
    Money GetConsumerPrice() const override;
    void SetConsumerPrice(Money Value) override;
    // The discount is already out of the unit price: the cost does not take it off again, and
    // the row's Discount (what the stock costing takes off the price) is 0.
    double GetUnitCost() const override;
    Money GetStoredDiscount() const override { return Money(); }

    // The consumer price times the quantity.
    Money ConsumerValue() const;

private:
    // Sale price 1 of the line's unit, rounded to the currency.
    Money UnitSalePrice() const;
    // Puts a price derived from the consumer price on the line and tells the document.
    void TakeDerivedPrice(double Price);
};

class TPharmaPurchDocDetails : public TPurchDocDetails
{
public:
    using TPurchDocDetails::TPurchDocDetails;
    QString ClassName() const override { return QStringLiteral("TPharmaPurchDocDetails"); }

    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
    // The items at consumer prices.
    Money GetItemsVal() const override;
    // A medicine starts with batch "0" and, without one, serial number "0".
    void AfterAddItem(TStoreDetItem *Line) override;
    Money GetDirctDiscount() const override;
};

class TPharmaPurchaseDoc : public TPurchaseDoc
{
public:
    using TPurchaseDoc::TPurchaseDoc;
    QString ClassName() const override { return QStringLiteral("TPharmaPurchaseDoc"); }

    // The consumer price column is always shown and typed into.
    bool CanUseField(int FieldId) override;
    bool CanEditField(int FieldId) override;
    std::unique_ptr<TStoreDocDetails> CreateDetails() override;
    bool GetUseUserPrice() override { return true; }
    bool CanUseMedicineSN() override { return true; }
    // The line discounts are the pharmacy's prices: never spread from a discount on the total.
    bool GetDiscountOnTotal() override { return false; }
    bool CanEditItemValue() override { return true; }
};

// The purchase module of the pharmacy's purchase windows: its documents are the pharmacy's
// while the workstation works as a pharmacy, else the general ones.
class TPharmaPurchaseModule : public TPurchaseModule
{
public:
    using TPurchaseModule::TPurchaseModule;
    QString ClassName() const override { return QStringLiteral("TPharmaPurchaseModule"); }
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
};

// The document of a purchase window: the pharmacy's with Pharma, else the general one.
std::unique_ptr<TDoc> MakePharmaPurchaseDoc(TModule *Module, qint16 DocType, bool Pharma);
