#pragma once

// The sales invoice and the store receipt of the jewellery trade: their lines keep the
// piece's gold weight, karat, gemstones, round and baguette diamonds as line properties
// (shown in the five property columns, never typed over in the receipt) and show the
// diamond weight in the dose column; the item name is never typed; the invoice's line value
// may be typed. The receipt's module imports new pieces from a file.

#include <QString>
#include <memory>

#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/forms/StoreDocGrid.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"

class TJewelleryItemsImport;

namespace jewellery {
// The line grid field of the dose column, where a piece's diamond weight shows.
constexpr int DoseField = 46;
// The answers the jewellery documents share: the five property columns and the dose
// column are always used; neither the item name nor the diamond weight in the dose column is
// typed.
bool UsesField(int FieldId);
bool NameField(int FieldId);
bool TypedField(int FieldId);
} // namespace jewellery

// --- sales ---------------------------------------------------------------------------------

class TJewelleryDetSaleItem : public TSaleDetItem
{
public:
    using TSaleDetItem::TSaleDetItem;
    std::unique_ptr<TStoreDetProps> CreateProps() override;
    // The piece's diamond weight.
    QString GetDose() const override;
};

class TJewelleryDetSaleDetails : public TSaleDocDetails
{
public:
    using TSaleDocDetails::TSaleDocDetails;
    QString ClassName() const override { return QStringLiteral("TJewelleryDetSaleDetails"); }
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
};

class TJewellerySaleDoc : public TSaleDoc
{
public:
    using TSaleDoc::TSaleDoc;
    QString ClassName() const override { return QStringLiteral("TJewellerySaleDoc"); }
    bool CanEditField(int FieldId) override;
    bool CanUseField(int FieldId) override;
    bool CanUseProp(int Index) override
    {
        (void)Index;
        return true;
    }
    bool CanEditItemValue() override { return true; }
    std::unique_ptr<TStoreDocDetails> CreateDetails() override;
};

// The sales module of the jewellery sales invoice window: its invoices are jewellery sales;
// the point of sale, returns, notes and export invoices keep their own classes.
class TJewellerySaleModule : public TSaleModule
{
public:
    using TSaleModule::TSaleModule;
    QString ClassName() const override { return QStringLiteral("TJewellerySaleModule"); }
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
};

// --- stores --------------------------------------------------------------------------------

class TJewelleryDetStoreItem : public TStoreDetItem
{
public:
    using TStoreDetItem::TStoreDetItem;
    std::unique_ptr<TStoreDetProps> CreateProps() override;
    QString GetDose() const override;
};

class TJewelleryDetStoreDetails : public TStoreDocDetails
{
public:
    using TStoreDocDetails::TStoreDocDetails;
    QString ClassName() const override { return QStringLiteral("TJewelleryDetStoreDetails"); }
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
};

class TJewelleryStoreDoc : public TStoreDoc
{
public:
    using TStoreDoc::TStoreDoc;
    QString ClassName() const override { return QStringLiteral("TJewelleryStoreDoc"); }
    bool CanEditField(int FieldId) override;
    bool CanUseField(int FieldId) override;
    bool CanUseProp(int Index) override
    {
        (void)Index;
        return true;
    }
    // A receipt takes the piece's properties as they are.
    bool CanEditProp(int Index) override
    {
        (void)Index;
        return false;
    }
    std::unique_ptr<TStoreDocDetails> CreateDetails() override;
};

// The module of the jewellery receipt window: jewellery receipts, and new pieces imported
// from a file with a line each.
class TJewelleryStoreModule : public TStoreModuleGrid
{
public:
    explicit TJewelleryStoreModule(qint16 DocType, TAbstractDbEngine *Engine = nullptr);
    ~TJewelleryStoreModule() override;
    QString ClassName() const override { return QStringLiteral("TJewelleryStoreModule"); }
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    bool ImportDocItems() override;
    // The importer of pieces (made on first use, kept with the module).
    TJewelleryItemsImport *JewelleryImporter();

private:
    std::unique_ptr<TJewelleryItemsImport> FJewelleryImport;
};
