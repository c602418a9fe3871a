#pragma once

// The windows of the stock rebuilder: the wizard that rebuilds one store or every store
// (opened from the main menu's Rebuild Stock), and the items window that rebuilds chosen
// items of one store.

#include <functional>
#include <memory>

#include "appcore/forms/BaseForm.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TCustomVStringGrid;
class TDbObject;
class TRebuildItemList;

// The rebuild wizard: a store (or every store) rebuilt with two progress bars, stopped
// after the item in work, and resumed from a position of the store's items.
class TJoin_FrmBuildStockNew : public TBaseForm
{
public:
    explicit TJoin_FrmBuildStockNew(QWidget *AOwner = nullptr);
    ~TJoin_FrmBuildStockNew() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    void BtnStartClick();
    void BtnStopClick();
    void btnResumeClick();
    void ProcessStores();
    void ProcessStore(int StoreId);
    void ProgressCallback(int Position, int Max, bool &Cancel, const QString &Message);
    // Escape presses Cancel.
    void reject() override;

    QComboBox *CmbStores = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *LblStores = nullptr, *LblItems = nullptr;
    QProgressBar *PbStores = nullptr, *PbItems = nullptr;
    QPushButton *BtnStart = nullptr, *BtnResume = nullptr, *BtnCancel = nullptr;

    bool IsWorking = false;
    bool WannaStop = false;
    int Step = 0;
    int MainStep = 0;
    int RCount = 0;
    // Asks the user for a number (the prompt and its default); the default when cancelled.
    std::function<QString(const QString &Prompt, const QString &Default)> Ask;

protected:
    void FormCreate() override;

private:
    // The store of an entry of the choice (0 for "all").
    int StoreAt(int Index) const;
    std::unique_ptr<TDbObject> FDb;
    bool FInCallback = false;
    // A run of the stores (from Start or Resume) is in progress; between two stores no
    // store is in work, and the messages processed there must not start a second run.
    bool FRunning = false;
};

// The items window: the items an item search names, in one of the user's stores, chosen
// and rebuilt one by one.
class TStore_FrmItemStocksRebuild : public TBaseForm
{
public:
    explicit TStore_FrmItemStocksRebuild(QWidget *AOwner = nullptr);
    ~TStore_FrmItemStocksRebuild() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    void BtnDisplayClick();
    void BtnBuildClick();
    void ToggleRow(int GridRow);
    void SelectAll(bool Value);
    void InvertSelection();

    QComboBox *CmbStores = nullptr;
    QPushButton *BtnDisplay = nullptr, *BtnBuild = nullptr, *BtnSelectAll = nullptr, *BtnSelectNone = nullptr,
                *BtnInvert = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    TRebuildItemList *List() const { return FWList.get(); }
    // Asks the item search for the condition of the items (a SELECT yielding ItemId);
    // empty when the user chose none.
    std::function<QString(QWidget *Owner)> AskItems;

protected:
    void FormCreate() override;
    bool eventFilter(QObject *Watched, QEvent *e) override;
    // The columns are spread over the grid's width once it has one.
    void showEvent(QShowEvent *e) override;

private:
    void FillGrid();
    std::unique_ptr<TDbObject> FDb;
    std::unique_ptr<TRebuildItemList> FWList;
};

// Shows the rebuild wizard modally and frees it.
void RebuildAllStock();
// Registers both windows by their class names and installs the wizard as the main menu's
// stock rebuild.
void RegisterStockRebuildForms();
