#pragma once

// Assembly and disassembly documents: an assembly turns components into a compound item,
// a disassembly a compound item back into its components. Each is one document that owns
// two ordinary stock documents saved with it in its transaction: the materials document
// and the products document, each in its own store and made by its own inner module.

#include <QString>
#include <memory>
#include <vector>

#include "documents/CustomDoc.h"
#include "documents/CustomModule.h"
#include "foundation/Money.h"
#include "stores/forms/StoreDocGrid.h"

class TAssemblyStoreDoc;
class TBaseAssemblyData;
class TStoreAssemblyModule;
class TStoreDetItem;

// A component of a compound item with its price: the unit's purchase price, or its cost
// when the cost is higher.
struct TMyItemComp
{
    quint32 CompId = 0;
    QString ItemCode;
    QString ItemNameA;
    QString ItemNameL;
    int UnitId = 0;
    Money UnitQty; // of that unit in one compound item
    int Qty = 0;
    double UnitPrice = 0;
    // Price x quantity, to four decimals.
    Money GetUnitCost() const;
};

class TMyItemCompList
{
public:
    // The components of a compound item; their number.
    int Load(quint32 ItemId, TDbObject *Db);
    int Count() const { return int(FItems.size()); }
    const TMyItemComp &Items(int i) const { return FItems.at(size_t(i)); }
    Money GetUnitCost() const;

private:
    std::vector<TMyItemComp> FItems;
};

// The module of an inner document: the assembly module decides the rights and hears its
// messages.
class TAssemblyInnerModule : public TStoreModuleGrid
{
public:
    TAssemblyInnerModule(qint16 DocType, TStoreAssemblyModule *Outer, TAbstractDbEngine *Engine);
    QString ClassName() const override { return QStringLiteral("TAssemblyInnerModule"); }
    bool MyCanDoAction(TDoc *Doc, TDocCompAction Action, TDocCheckStates &Refusals) override;
    void DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values) override;
    TConfirmResult DoConfirmUser(bool &Handled, void *Sender, int MsgCode, bool WithCancel,
                                 const QVariantList &Values) override;

private:
    TStoreAssemblyModule *FOuter;
};

// The part of the assembly document that holds the two inner documents and their row of
// docs_stores_assembly.
class TBaseAssemblyData : public TDocComponent
{
public:
    explicit TBaseAssemblyData(TDoc *Doc);
    ~TBaseAssemblyData() override;
    QString ClassName() const override { return QStringLiteral("TBaseAssemblyData"); }

    TAssemblyStoreDoc *Doc() const;
    TStoreModuleGrid *MaterialsModule() const { return FMaterialsModule.get(); }
    TStoreModuleGrid *ProductsModule() const { return FProductsModule.get(); }
    TStoreDoc *MaterialsDoc() const;
    TStoreDoc *ProductsDoc() const;
    int MaterialsStoreId() const { return FMaterialsStoreId; }
    int ProductsStoreId() const { return FProductsStoreId; }
    qint64 MaterialsDocId() const { return FMaterialsDocId; }
    qint64 ProductsDocId() const { return FProductsDocId; }
    double MaxProductQty() { return GetMaxProductQty(); }
    // A document that is stored changes no more.
    bool IsStored() const;

    bool DoNew() override;
    bool DoSave() override;
    bool DoDelete() override;
    bool DoValidate() override;
    bool DoLoad(qint64 DocId) override;
    bool GetCanModify() const override { return !IsStored(); }
    void StateSave() override;
    void StateRestore() override;
    void StatePurge() override;

    virtual void SetProductsStore(int StoreId);
    virtual void SetMaterialsStore(int StoreId);
    virtual double GetMaxProductQty() = 0;
    virtual bool DoLoadProductsAndMaterials(quint32 ItemId, bool Flag) = 0;
    bool LoadProductsAndMaterials(quint32 ItemId, bool Flag);

protected:
    std::unique_ptr<TStoreModuleGrid> FMaterialsModule;
    std::unique_ptr<TStoreModuleGrid> FProductsModule;
    int FMaterialsStoreId = 0;
    int FProductsStoreId = 0;
    qint64 FMaterialsDocId = 0;
    qint64 FProductsDocId = 0;

private:
    struct
    {
        qint64 MaterialsDocId = 0, ProductsDocId = 0;
    } FSaved;
};

class TAssemblyData : public TBaseAssemblyData
{
public:
    using TBaseAssemblyData::TBaseAssemblyData;
    QString ClassName() const override { return QStringLiteral("TAssemblyData"); }

    TStoreDetItem *Product() const { return FProduct; }
    quint32 ProductId() const { return FProductId; }
    int ProductQty() const { return FProductQty; }
    Money UnitCost() const { return FUnitCost; }

    bool DoNew() override;
    bool DoLoad(qint64 DocId) override;
    double GetMaxProductQty() override;
    bool DoLoadProductsAndMaterials(quint32 ItemId, bool Flag) override;
    // For an unsaved document: the compound item, its line and its materials.
    void SetProductId(quint32 ItemId);
    // For an unsaved document with a product line; 0 or the same quantity changes nothing.
    void SetProductQty(int Qty);

protected:
    TStoreDetItem *FProduct = nullptr; // the line of the products document
    quint32 FProductId = 0;
    int FProductQty = 0;
    Money FUnitCost;
};

class TDisassemblyData : public TAssemblyData
{
public:
    using TAssemblyData::TAssemblyData;
    QString ClassName() const override { return QStringLiteral("TDisassemblyData"); }
    double GetMaxProductQty() override;
};

// An assembly (210) or disassembly (211) document.
class TAssemblyStoreDoc : public TCustomDoc
{
public:
    using TCustomDoc::TCustomDoc;
    QString ClassName() const override { return QStringLiteral("TAssemblyStoreDoc"); }

    TStoreAssemblyModule *Module() const;
    TAssemblyData *AssemblyData() const { return FAssembly; }

    void CreateComponents() override;
    bool GetUpdatable() override;

    virtual std::unique_ptr<TAssemblyData> CreateAssemblyData() = 0;
    virtual qint16 ProductsDocType() const = 0;
    virtual qint16 MaterialsDocType() const = 0;

private:
    TAssemblyData *FAssembly = nullptr; // owned by the component list
};

class TAssemblyDoc : public TAssemblyStoreDoc
{
public:
    using TAssemblyStoreDoc::TAssemblyStoreDoc;
    QString ClassName() const override { return QStringLiteral("TAssemblyDoc"); }
    std::unique_ptr<TAssemblyData> CreateAssemblyData() override { return std::make_unique<TAssemblyData>(this); }
    qint16 ProductsDocType() const override { return 213; }
    qint16 MaterialsDocType() const override { return 212; }
};

class TDisassemblyDoc : public TAssemblyStoreDoc
{
public:
    using TAssemblyStoreDoc::TAssemblyStoreDoc;
    QString ClassName() const override { return QStringLiteral("TDisassemblyDoc"); }
    std::unique_ptr<TAssemblyData> CreateAssemblyData() override { return std::make_unique<TDisassemblyData>(this); }
    qint16 ProductsDocType() const override { return 216; }
    qint16 MaterialsDocType() const override { return 217; }
};

class TStoreAssemblyModule : public TCustomModule
{
public:
    using TCustomModule::TCustomModule;
    QString ClassName() const override { return QStringLiteral("TStoreAssemblyModule"); }

    TAssemblyStoreDoc *Doc() const;
    int ModuleMainType() const override { return 2; }
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    // Its own rights, then the same for the two inner modules of the current document.
    void SetPremissions(int Value) override;
};
