#pragma once

// The windows of inventory counts: the staged count window, which shows one count with the
// list of its sheets and embeds the sheet window for entering counted lines; the sheet
// window itself; the single-grid count window; and the windows of the two adjustment
// documents, which only show stored adjustments.

#include <QPointer>
#include <memory>
#include <vector>

#include "stores/docs/InventoryDoc.h"
#include "stores/forms/StoreDocForms.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TInventoryModule;
class TInventoryModuleSubDoc;
class TInventoryStoreDoc;
class TMyEdit;

// The six totals of a count as a person reads them (number of excess items, value of
// excess, number short, value short, number of differences, value of differences).
struct TInventoryTotalsPanel
{
    QWidget *Panel = nullptr;
    QLabel *Labels[6] = {};
    TMyEdit *Edits[6] = {};
    void Create(QWidget *Parent, const QString &Name);
    void Show(TInventoryStoreDoc *Doc);
    void SetTexts(TLangOption Lang);
};

// The sheet window: its own notes box above a grid of code, name, unit, quantity and notes.
class TStore_FrmDocSubInventory : public TStore_FrmDocX
{
    Q_OBJECT
public:
    explicit TStore_FrmDocSubInventory(QWidget *AOwner = nullptr);
    ~TStore_FrmDocSubInventory() override;

    QPlainTextEdit *Memo1 = nullptr;
    QWidget *PanGrid = nullptr;
    TVStringGrid *GridItems = nullptr;

    static const std::vector<int> MySubFlds;

    TInventoryModuleSubDoc *SubModule() const;
    static int ClassDocTypeId() { return 226; }
    int GetDocTypeId() const override { return 226; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    TDocModuleClass GetModuleClass() const override;
    TCustomVStringGrid *GetWorkGrid() const override;
    void SetWorkFields() override;
    QString GetFormCaption() override;
    bool CanSaveStrings(QObject *Control) const override { (void)Control; return false; }
    void AddChild() override {}
    void NotifyModuleForExternalDoc() override {}
    void OnDocLoad() override;
    void DoSaveDoc() override;

    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }

protected:
    void MyCreate() override;
    void MakeFormEmbeded() override;

private:
    void MemoChanged();
    bool FPuttingNotes = false;
};

// The count window of stages: the count's header and totals, and the pages input
// operations (the sheets and the embedded sheet window), count result, shortage and
// surplus.
class TStore_FrmDocFormInventoryNew : public TFrm_DocForm
{
    Q_OBJECT
public:
    explicit TStore_FrmDocFormInventoryNew(QWidget *AOwner = nullptr);
    ~TStore_FrmDocFormInventoryNew() override;

    QWidget *PanInventoryData = nullptr;
    QTabWidget *pgcInventory = nullptr;
    QWidget *tsInputOperations = nullptr, *tsCountResult = nullptr, *tsShortage = nullptr, *tsSurplus = nullptr;
    TVStringGrid *GridSubDocs = nullptr;
    QWidget *PanSubDoc = nullptr;
    QPushButton *BtnFinish = nullptr, *BtnShortage = nullptr, *BtnSurplus = nullptr;
    TInventoryTotalsPanel Totals;
    // The finished count's result, one row per item (code, name, book, expected, counted,
    // difference, value; in a pharmacy a medicine's per batch, named after the item's name),
    // and the items found short and in surplus with the number of the document that
    // settled them.
    TVStringGrid *GridResult = nullptr, *GridShortage = nullptr, *GridSurplus = nullptr;
    QLabel *LblShortageDoc = nullptr, *LblSurplusDoc = nullptr;

    TStore_FrmDocSubInventory *SubForm() const { return FSubForm; }
    TInventoryModule *InventoryModule() const;
    TInventoryStoreDoc *InventoryDoc() const;
    TBasicDataManager *DataManager() const { return FDataManager.get(); }

    static int ClassDocTypeId() { return 206; }
    int GetDocTypeId() const override { return 206; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    TDocModuleClass GetModuleClass() const override;
    QString GetFormCaption() override;
    void OnDocLoad() override;
    void OnNotify(void *Comp, TDocCompAction Action) override;
    void LangChanged() override;
    bool CanSaveStrings(QObject *Control) const override;

    // The sheet grid's row became Row: that sheet opens in the embedded window.
    void GridSubDocsRowChange(int Row);
    void BtnFinishClick();
    // Kind -1 shortage, 1 surplus.
    void NotifyUserNoMoreUpdates(int Kind);

    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }

protected:
    void MyCreate() override;

private:
    void FillSubDocs();
    // The result grids read again from the count.
    void FillResult();
    TVStringGrid *MakeResultGrid(QWidget *Page, const QString &Name, int Kind);
    void ApplyTexts();
    // After a sheet was saved: the count's list read again, the saved sheet selected.
    void SubDocSaved();

    std::unique_ptr<TBasicDataManager> FDataManager;
    QPointer<TStore_FrmDocSubInventory> FSubForm;
    bool FFilling = false;
    // The result's rows: all of them, the short ones, the ones in surplus.
    std::vector<TInventoryResultRow> FResult[3];
};

// The count window of one grid (the count's own lines) with the totals below.
class TStore_FrmDocFormInventory : public TStore_FrmDoc
{
    Q_OBJECT
public:
    explicit TStore_FrmDocFormInventory(QWidget *AOwner = nullptr);
    TInventoryTotalsPanel Totals;
    QPushButton *BtnShortage = nullptr, *BtnExcess = nullptr;

    static int ClassDocTypeId() { return 206; }
    int GetDocTypeId() const override { return 206; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    TDocModuleClass GetModuleClass() const override;
    // A count keeps no lines of its own (its sheets do): the grid has no manager then.
    TGridManagerClass GetGridManagerClass() const override;
    void SetWorkFields() override;
    void OnDocLoad() override;
    void NotifyUserNoMoreUpdates(int Kind);

    // Shown: code, name, unit, serial numbers, quantity, actual quantity, its difference,
    // price, net value, notes; the counted columns are editable.
    static const std::vector<int> CountFldsDisplay;
    static const std::vector<int> CountFldsEdit;

    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }

protected:
    void MyCreate() override;
};

class TStore_FrmDocInventory : public TStore_FrmDocFormInventory
{
    Q_OBJECT
public:
    using TStore_FrmDocFormInventory::TStore_FrmDocFormInventory;
};

// The adjustment windows: they show stored adjustment documents and change nothing.
class TStore_FrmDocInventoryAdjust : public TStore_FrmDoc
{
    Q_OBJECT
public:
    using TStore_FrmDoc::TStore_FrmDoc;
    TDocModuleClass GetModuleClass() const override;
    // The count grid's columns, none editable.
    void SetWorkFields() override;
    void DoNewDoc() override {}
    void DoSaveDoc() override {}
    void DoDeleteDoc() override {}
    void DoImportDoc() override {}
    void AddChild() override {}
    void AddChildren() override {}
    void CreateAndAddChild() override {}
    void DoImportChildren() override {}
    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }

protected:
    void MyCreate() override;
};

template <int Type, int WindowId>
class TStore_FrmDocInventoryAdjustTyped : public TStore_FrmDocInventoryAdjust
{
public:
    using TStore_FrmDocInventoryAdjust::TStore_FrmDocInventoryAdjust;
    static int ClassDocTypeId() { return Type; }
    int GetDocTypeId() const override { return Type; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 2;
        AFormId = quint32(WindowId);
        ADesignLang = loLatin;
    }
};

class TStore_FrmDocAddInvent : public TStore_FrmDocInventoryAdjustTyped<207, 244>
{
    Q_OBJECT
public:
    using TStore_FrmDocInventoryAdjustTyped::TStore_FrmDocInventoryAdjustTyped;
};

class TStore_FrmDocOutInvent : public TStore_FrmDocInventoryAdjustTyped<208, 245>
{
    Q_OBJECT
public:
    using TStore_FrmDocInventoryAdjustTyped::TStore_FrmDocInventoryAdjustTyped;
};

// Opens counts and adjustments in the windows of their types.
class TStoresInventoryDocOpener : public TDocOpenerStores
{
public:
    using TDocOpenerStores::TDocOpenerStores;
    QString GetFormClass() const override;
};

// Registers the count windows and their openers (the staged window opens counts).
void RegisterInventoryForms();
