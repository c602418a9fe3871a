#pragma once

// The windows of assembly and disassembly documents: the header, the materials and products
// stores, the compound item with how many can be made and how many to make, the materials
// lines and the stock of the selected line's item. And the window of opening stock, which
// shows its documents read-only once the stores' opening stage has ended.

#include <memory>

#include "documents/forms/FrmDocForm.h"
#include "stores/forms/StoreDocForms.h"

class QComboBox;
class QLabel;
class QToolButton;
class QPushButton;
class TAssemblyData;
class TAssemblyStoreDoc;
class TBasicDataManager;
class TMyEdit;
class TMyIntEdit;
class TStoreItemSearchParams;
class TVStringGrid;

class TStore_FrmAssemblyBase : public TFrm_DocForm
{
    Q_OBJECT
public:
    explicit TStore_FrmAssemblyBase(QWidget *AOwner = nullptr);
    ~TStore_FrmAssemblyBase() override;

    QLabel *LblMaterialsStore = nullptr, *LblProductsStore = nullptr, *LblProduct = nullptr, *LblMaxQty = nullptr,
           *LblQty = nullptr, *LblItemStock = nullptr;
    QComboBox *CmbMaterialsStore = nullptr, *CmbProductsStore = nullptr;
    TMyEdit *EdtProductCode = nullptr, *EdtProductName = nullptr, *EdtMaxQty = nullptr, *EdtItemStock = nullptr;
    TMyIntEdit *EdtQty = nullptr;
    QToolButton *BtnSearchProduct = nullptr;
    QPushButton *BtnApply = nullptr;
    TVStringGrid *GridMaterials = nullptr;

    TAssemblyStoreDoc *AssemblyDoc() const;
    TAssemblyData *Data() const;
    TDocModuleClass GetModuleClass() const override;
    bool UseDocList() override { return true; }
    void OnNotify(void *Comp, TDocCompAction Action) override;
    bool CanSaveStrings(QObject *Control) const override;
    void LangChanged() override;

    void CmbMaterialsStoreClick();
    void CmbProductsStoreClick();
    // Enter in the code edit: the item of that code becomes the compound item.
    void EdtProductCodeEnter();
    void BtnSearchProductClick();
    void BtnApplyClick();
    void RefreshMaxQty();
    void RefreshGrid();
    void ShowStock();
    void FitGridCols(int GridWidth);

    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }

protected:
    void MyCreate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void OnAssememblyNotify(TDocCompAction Action);
    void AdjustEditable();
    void SetOwnTexts();
    void TakeProduct(quint32 ItemId, const QString &Code, const QString &Name);

    std::unique_ptr<TStoreItemSearchParams> FItemSearchParams;
    std::unique_ptr<TBasicDataManager> FDataManager;
};

class TStore_FrmDocAssembly : public TStore_FrmAssemblyBase
{
    Q_OBJECT
public:
    using TStore_FrmAssemblyBase::TStore_FrmAssemblyBase;
    static int ClassDocTypeId() { return 210; }
    int GetDocTypeId() const override { return 210; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
};

class TStore_FrmDocDisassembly : public TStore_FrmAssemblyBase
{
    Q_OBJECT
public:
    explicit TStore_FrmDocDisassembly(QWidget *AOwner = nullptr);
    static int ClassDocTypeId() { return 211; }
    int GetDocTypeId() const override { return 211; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
};

// Opens an assembly (210) or disassembly (211) in its window.
class TStoresAssemblyDocOpener : public TDocOpenerBase
{
public:
    using TDocOpenerBase::TDocOpenerBase;
    QString GetFormClass() const override;
};

// Opening stock (202): read-only, and New does nothing, once "StartedUp02" is "1".
class TStore_FrmDocStart : public TStore_FrmDoc
{
    Q_OBJECT
public:
    using TStore_FrmDoc::TStore_FrmDoc;
    static int ClassDocTypeId() { return 202; }
    int GetDocTypeId() const override { return 202; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void DoNewDoc() override;
    bool StartReadOnly() const { return FStartReadOnly; }

    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }

protected:
    void MyCreate() override;

private:
    bool FStartReadOnly = false;
};

// Opens opening-stock documents in their window.
class TDocOpenerStartup : public TDocOpenerStores
{
public:
    TDocOpenerStartup() : TDocOpenerStores(QStringLiteral("TStore_FrmDocStart")) {}
};

// Registers the assembly windows and the opening stock window as the openers of their types.
void RegisterAssemblyForms();
