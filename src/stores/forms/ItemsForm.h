#pragma once

// The items window: one item at a time with its units and prices, barcodes, reorder levels,
// profit percents, storage locations, ceramic data, components, properties, specifications
// and pictures, moved over all items in id order. It edits an item object, never a table:
// every check and write is the item model's; the window adds the controls, the order of
// events, the rights and the messages. The same window as a modal dialog adds one new item
// from a document line; a small dialog keeps the several barcodes of one unit.

#include <QPointer>
#include <functional>
#include <memory>

#include "appcore/masterdata/SingleTable.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QListWidget;
class TCustomStoreItem;
class TItemIdsList;
class TItemPropertyBuilder;
class TMyCheckListBox;
class TMyEdit;
class TPharmacyQrExtractor;
class TStoreItem;
class TStoreItemUnit;
class TVStringGrid;

class TStore_FrmItemsNew : public TFrmSingleTable
{
public:
    explicit TStore_FrmItemsNew(QWidget *AOwner = nullptr);
    ~TStore_FrmItemsNew() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;
    void LoadFormStrings() override;
    void BeforeLeaveControl(QWidget *Control, bool &Cancel) override;
    void DoFindBasic() override;
    bool CanFind() const override { return true; }
    void DoFind() override;
    bool CanPrintList() override { return false; }
    bool DoPrint() override { return false; }
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    bool DoNew() override;
    bool DoSave() override;
    bool DoDelete() override;
    void DoUndo() override;
    void DoGoto() override;
    bool CheckSaveData() override;
    void DoMove(int Direction) override;
    bool IsModified() override;
    bool IsNewRecord() const override;
    void DbReconnected() override;

    // Shows the item of that id (its position among all items); false when there is none.
    bool MoveToId(quint32 Id);
    // What the window shows of the item, again.
    virtual void ShowItem();
    virtual void ApplyNatureRules();
    void ShowItemStatus();

    TStoreItem *ItemObj() const { return Item.get(); }
    TItemIdsList *Navigator() const { return ItemsList.get(); }

    // The file of a new picture; tests answer it without a dialog.
    static std::function<QString(QWidget *Owner)> ChoosePictureFile;

    // --- controls ---
    QGroupBox *GrpBasic = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr, *EdtModel = nullptr, *EdtVat = nullptr,
            *EdtSaleUntFactor = nullptr;
    QLabel *LblVat = nullptr, *LblSaleUntFactor = nullptr, *LblSaleUntFactor2 = nullptr;
    QComboBox *CmbCat = nullptr, *CmbItemType = nullptr, *CmbNature = nullptr, *CmbStoreMethod = nullptr,
              *CmbScaleType = nullptr;
    TMyCheckListBox *LstGroups = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabUnits = nullptr, *TabReorder = nullptr, *TabLocations = nullptr, *TabComponents = nullptr,
            *TabProps = nullptr, *TabImages = nullptr;
    TVStringGrid *GridUnits = nullptr, *GridReorder = nullptr, *GridLocations = nullptr, *GridComponents = nullptr;
    QLabel *LblManyBarcodes = nullptr;
    TMyEdit *FProfitEditors[5] = {};
    QCheckBox *ChkProfitToPrice = nullptr;
    QRadioButton *RdoByPurchase = nullptr, *RdoByCost = nullptr;
    QGroupBox *GrpCeramic = nullptr;
    TMyEdit *EdtSlabWidth = nullptr, *EdtSlabHeight = nullptr, *EdtCartonSlabs = nullptr, *EdtCartonWeight = nullptr,
            *EdtPackageCartons = nullptr;
    QLabel *LblCartonMeters = nullptr, *LblPackageMeters = nullptr, *LblPackageWeight = nullptr;
    QWidget *PnlSpec = nullptr, *PnlProps = nullptr;
    QPlainTextEdit *MemoSpec = nullptr;
    QCheckBox *ChkShowImage = nullptr;
    QPushButton *BtnNewImage = nullptr, *BtnDelImage = nullptr;
    QLabel *ImgItem = nullptr;

protected:
    void FormCreate() override;
    bool event(QEvent *e) override;
    // The save of the item with the window's checks (right, closed database); true when
    // it was saved.
    bool SaveItem(bool &WasNew);
    virtual void AfterItemSaved(bool WasNew);
    void OnItemError(int Code);
    // The item object the window edits (a trade's window edits its own kind of item).
    virtual std::unique_ptr<TStoreItem> MakeItem();
    // Whether the nature combo offers the nature of that id.
    virtual bool NatureOffered(int /*NatureId*/) const { return true; }
    virtual bool CanEditUnitCell(int ACol, int ARow);
    void FillEnumCombos();

    std::unique_ptr<TItemIdsList> ItemsList;
    std::unique_ptr<TStoreItem> Item;
    std::unique_ptr<TItemPropertyBuilder> PropertyBuilder;
    std::unique_ptr<TPharmacyQrExtractor> QR_Extractor;
    QString VatFmt;
    bool FShowing = false;
    // Set by every error the item reports while an action runs.
    bool FErrorShown = false;

private:
    void BuildBasic(QWidget *Parent);
    void BuildPages();
    void SetupUnitsGrid();
    void SetupStoresGrid(TVStringGrid *Grid, bool Reorder);
    void SetupComponentsGrid();
    void FillCategories();
    void FillUnitsChoice();
    void FillGroups();
    void ShowCeramic();
    void ShowComputedCeramic();
    void ShowPicture();
    void SetCombo(QComboBox *C, int Value);
    QString UnitsCellText(int ACol, int ARow);
    void UnitCellEntered(int ACol, int ARow);
    void EditBarcodes(int Row);
    void AddComponentsFromSearch();
    QString ItemNameNow() const;

    QComboBox *FUnitEditor = nullptr, *FCompUnitEditor = nullptr;
    TMyEdit *FFactorEditor = nullptr, *FPriceEditor = nullptr, *FBarcodeEditor = nullptr, *FCompCodeEditor = nullptr,
            *FCompQtyEditor = nullptr, *FStoreTextEditor = nullptr, *FReorderEditor = nullptr;
};

// The items window as a modal dialog that adds one new item.
class TStore_FrmItemsPopup : public TStore_FrmItemsNew
{
public:
    explicit TStore_FrmItemsPopup(QWidget *AOwner = nullptr);
    bool DoNew() override;
    bool DoSave() override;
    bool CheckSaveData() override { return true; }
    void DoFindBasic() override {}
    bool Done = false;
    QPushButton *BtnPopupSave = nullptr, *BtnPopupCancel = nullptr;

protected:
    void FormCreate() override;
};

// The barcodes of one unit: add by Enter, replace or delete the chosen one.
class TStore_DlgUnitBarcode : public TBaseForm
{
public:
    explicit TStore_DlgUnitBarcode(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void SetUnit(const QString &ItemName, TStoreItemUnit *Unit);
    void FillList();
    void AddTyped();
    void DeleteChosen();
    void ReplaceChosen();

    TMyEdit *EdtBarcode = nullptr;
    QListWidget *LstBarcodes = nullptr;
    QPushButton *BtnDelete = nullptr, *BtnReplace = nullptr, *BtnClose = nullptr;
    TStoreItemUnit *FUnit = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *e) override;
};

// Adds a new item in the popup; true with its id, code and name in the window's language.
bool AddNewItemPopup(quint32 &ItemId, QString &ItemCode, QString &ItemName);
// The same through the pop-up window registered as PopupClass (a trade's own, derived from
// TStore_FrmItemsPopup); false when it is not registered or nothing was saved.
bool AddNewItemPopupOf(const QString &PopupClass, quint32 &ItemId, QString &ItemCode, QString &ItemName);
// Opens (or brings forward) the items window on the item of that id.
void ShowItemData(quint32 ItemId);
// The same in the items window registered as WindowClass.
void ShowItemDataIn(const QString &WindowClass, quint32 ItemId);
// The unit barcodes dialog for one unit (made on first use, kept to the end of the program).
void EditUnitBarcode(const QString &ItemName, TStoreItemUnit *Unit);

void RegisterItemsForms();
