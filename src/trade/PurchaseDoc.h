#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "documents/CacheLists.h"
#include "trade/SalePurchDoc.h"
#include "trade/SalePurchModule.h"

class QWidget;
class TPurchaseDoc;
class TPurchaseModule;

// The windows that own these fill them: the suppliers window adds a supplier (its id, code
// and name; true when one was added), the supplier statement report shows a supplier's
// statement for a period (day numbers, 0 = open; an empty code has code and name looked up).
namespace PurchHooks {
extern std::function<bool(quint32 &Id, QString &Code, QString &Name)> FuncAddSupplier;
extern std::function<void(quint32 Id, const QString &Code, const QString &Name, int Fd, int Td)>
    FuncShowSupplierStatment;
} // namespace PurchHooks

// The purchase man of a purchase document: a worker made in memory (id 3, purchase man);
// nothing is loaded.
class TCachePurchaseMan : public TCacheSalesMan
{
public:
    TCachePurchaseMan();
};

// One line of a purchase: its default price (the supplier's last price or the unit's
// purchase price) and its unit cost (the typed cost, else the net value over quantity and
// bonus).
class TPurchDetItem : public TSalePurchDetItem
{
public:
    TPurchDetItem(TDocComponent *Owner, const QVariantList &Values);
    TPurchaseDoc *Doc() const;

    bool LoadFromRecordSet(TAbstractRecordSet *RecordSet) override;
    double GetUnitCost() const override;
    void GetDefUnitPrice() override;
    bool CanEditCost() const override;
};

class TPurchDocDetails : public TSalePurchDocDetails
{
public:
    using TSalePurchDocDetails::TSalePurchDocDetails;
    QString ClassName() const override { return QStringLiteral("TPurchDocDetails"); }
    TPurchDetItem *Items(int i) const { return static_cast<TPurchDetItem *>(TSalePurchDocDetails::Items(i)); }
    TPurchaseDoc *Doc() const;

    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
    void OnChildModified(TDocChild *Child, bool Notify) override;
};

// The purchase header: a new purchase is from the general supplier (2) with the document's
// purchase man.
class TPurchaseData : public TPurchSalesData
{
public:
    using TPurchSalesData::TPurchSalesData;
    QString ClassName() const override { return QStringLiteral("TPurchaseData"); }
    TPurchaseDoc *Doc() const;

    void GetNewDocMan() override;
    void OnDocAdditionsChange() override;
    // A party typed by code is looked for among the suppliers.
    std::unique_ptr<TBaseCustomer> CreateCustomer() override;
    // The supplier's last purchase price of the line's item in the line's unit; 0 when the
    // item was never bought from the supplier.
    Money LastSuppPrice(TPurchDetItem *Line);
};

// Saving a purchase that adds stock updates the purchase prices of the units of its items
// and, by setting, their sale prices; a failed update fails the save.
class TPurchCost : public TDocComponent
{
public:
    using TDocComponent::TDocComponent;
    QString ClassName() const override { return QStringLiteral("TPurchCost"); }
    TPurchaseDoc *Doc() const;

    bool DoNew() override;
    bool DoSave() override;
    bool DoLoad(qint64 DocId) override;
    int GetComponentId() const override { return 41; }

    bool ItemsModified() const { return FItemsModified; }
    bool AddsModified() const { return FAddsModified; }
    void SetItemsModified() { FItemsModified = true; }
    void SetAddsModified() { FAddsModified = true; }

    // The statement that gives every unit of the document's items the document's price per
    // base unit times the unit's factor (the last line of each item).
    static QString PurchPriceSql(qint64 DocId);

private:
    bool FItemsModified = false;
    bool FAddsModified = false;
};

// A purchase invoice, return, order or invoice from an order: no salesman of its own, but
// its fixed purchase man.
class TPurchaseDoc : public TSalePurchDoc
{
public:
    TPurchaseDoc(TModule *Module, qint16 DocType);
    ~TPurchaseDoc() override;
    QString ClassName() const override { return QStringLiteral("TPurchaseDoc"); }

    TPurchaseModule *Module() const;
    TPurchaseData *SalesData() const { return static_cast<TPurchaseData *>(FSalesData); }
    TPurchDocDetails *Items() const { return static_cast<TPurchDocDetails *>(FItems); }
    TPurchCost *PurchaseCost() const { return FPurchaseCost; }
    TCachePurchaseMan *MyMan() const { return FMyMan.get(); }

    void CreateComponents() override;
    void LoadTypeDataProps() override;
    std::unique_ptr<TStoreDocDetails> CreateDetails() override;
    bool GetVatInPrice() override;
    bool GetDocUseUnitManualCost() override;
    TCacheSalesMan *GetCurrentMan() override { return FMyMan.get(); }
    TCacheSalesMan *GetDocMan() override { return FMyMan.get(); }
    void UseMan(TCacheSalesMan *Man) override { Q_UNUSED(Man); }
    std::unique_ptr<TPurchSalesData> CreateSalesData() override;
    // A purchase made back from its invoice (a type made from another type, taking stock
    // out) gives back at most what each invoice line has left, as a sale's return does.
    bool GetLimitsToSource() override;

private:
    std::unique_ptr<TCachePurchaseMan> FMyMan;
    TPurchCost *FPurchaseCost = nullptr; // owned by the component list
};

// The add-supplier step of the purchase window: a supplier added there becomes the
// document's.
class TAddDocSupplierDialog : public TAddDocOnerDlg
{
public:
    bool Execute() override;
};
