#pragma once

// The back-office sales invoice windows: the customer and salesman header with the
// delivery and due dates (Gregorian and Hijri), the price-list menu, the line grid with the
// price menu of its price column, the specification, picture and ceramic side panel, the
// totals with their editable discount and paid amounts, the customer actions menu; and the
// ten windows of the invoice types.

#include <QPointer>
#include <functional>
#include <memory>

#include "appcore/masterdata/CodeBox.h"
#include "trade/forms/SaleBaseDocForm.h"
#include "trade/forms/SaleLinesArea.h"

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QToolButton;
class TBaseOwnerComboSearchList;
class TBasicDataManager;
class TDateEdit;
class TItemsGridManager;
class TMultiColComboBoxFull;
class TMyEdit;
class TMyFloatEdit;
class TSaleMoneyPanel;
class TVStringGrid;
class TDbObject;

// The controls and their handlers.
class TSale_DocForm : public TSale_BaseDocForm
{
    Q_OBJECT
public:
    explicit TSale_DocForm(QWidget *AOwner = nullptr);
    ~TSale_DocForm() override;

    // --- header ---
    QWidget *PanSaleDocData = nullptr, *PanSalesData = nullptr, *PanSalesDataLine1 = nullptr,
            *PanSalesDataLine2 = nullptr;
    QWidget *PanCustomer = nullptr, *PanMan = nullptr, *PanDelivery = nullptr, *PanDueDate = nullptr;
    QLabel *lblCustName = nullptr, *LblSalesMan = nullptr, *LblReciveDate = nullptr, *LblPayDate = nullptr;
    TMyEdit *EdtOwnerCode = nullptr, *EdtMan = nullptr;
    TMultiColComboBoxFull *CmbOwnerName = nullptr;
    QToolButton *AddOwner = nullptr, *btnSelectMan = nullptr;
    TDateEdit *EdtReciveDate = nullptr, *EdtReciveDateH = nullptr, *EdtPayDate = nullptr, *EdtPayDateH = nullptr;
    // --- lines and side panel ---
    QWidget *panTemp2 = nullptr, *PanGridItems = nullptr, *PanSpecifications = nullptr;
    QSplitter *spl1 = nullptr;
    TVStringGrid *GridItems = nullptr;
    QTabWidget *pgcSpec = nullptr;
    QWidget *tsSpec = nullptr, *tsItemImage = nullptr, *tsCeramic = nullptr;
    QPlainTextEdit *EdtSpecifications = nullptr;
    QScrollArea *scrlbxItemImage = nullptr;
    QLabel *imgItemImage = nullptr;
    TMyFloatEdit *edtItemsCount = nullptr, *edtCartonCount1 = nullptr, *edtCeramicWeight = nullptr;
    QWidget *PanItemsInfo = nullptr;
    QLabel *LblItemStock = nullptr, *LblItemUnitName = nullptr;
    TMyEdit *EdtItemStock = nullptr;
    // --- totals ---
    TSaleMoneyPanel *PanlSalesMoney = nullptr;
    // --- menus ---
    QMenu *PopupMenu1 = nullptr, *MnuOwenrActions = nullptr, *MnuPriceList = nullptr;
    QAction *MnuAddOwner = nullptr, *MnuOwnerTrans = nullptr, *MnuOwnerFund = nullptr, *MnuCustVatNo = nullptr,
            *MnuInvProfit = nullptr, *MnuPriceListItem = nullptr, *MnuOwenrActionsSp1 = nullptr,
            *MnuOwnerCancel = nullptr;

    // The free customer name of a cash sale is asked here (tests answer it).
    std::function<QString(const QString &Caption, const QString &Prompt, const QString &Default)> FInputBox;

    // --- overridable steps ---
    virtual void OnPriceListClick(QAction *Item);
    virtual void ReArrangeControls() = 0;

    // --- handlers ---
    void AddOwnerClick();
    void MnuAddOwnerClick();
    void btnSelectManClick();
    void EdtReciveDateExit();
    void EdtReciveDateHExit();
    void EdtPayDateExit();
    void EdtPayDateHExit();
    void EdtOwnerCodeKeyUp(int Key);
    void GridItemsKeyUp(int Key);
    void EdtSpecificationsExit();

    void OpenForExternal(TDocOpener *Opener) override;
    void NotifyModuleForExternalDoc() override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    // The salesman's name in the window's language; empty without one.
    QString ManName() const;
    // Makes the price-list items of the salesman (construction step).
    void FillPriceListMenu();
    void SyncDates(TDateEdit *Greg, TDateEdit *Hijri, bool FromHijri);
    // Goes to and selects the row of the line with that id.
    void SelectLineById(quint32 DetId);

    QPointer<masterdata::TCodeBox> FOwnerCodeBox; // owned by its edit
    QPointer<masterdata::TCodeBox> FManCodeBox;   // the salesman's code typed; owned by its edit
    bool FManRefused = false;                     // the code typed named a man the user may not choose
    quint32 FExternalDetId = 0;
    TSaleLinesArea FLines;
};

// The managers, the layout by the type's options and the framework's operations.
class TSale_DocFormBase : public TSale_DocForm
{
    Q_OBJECT
public:
    explicit TSale_DocFormBase(QWidget *AOwner = nullptr);
    ~TSale_DocFormBase() override;

    TBasicDataManager *DataManager() const { return FDataManager.get(); }
    TItemsGridManager *GridManager() const { return FGridManager.get(); }
    TBaseOwnerComboSearchList *OwnerSearchList() const { return FOwnerSearchList.get(); }

    // --- overridable steps ---
    virtual void PutData();
    virtual void CreateDataManager();
    virtual void CreateGridManager();

    void ReArrangeControls() override;
    void GridItemsRowChange();
    void PopupMenu1Popup();
    void MnuSalesPriceClick(QAction *Item);
    void OnSalesDataNotify();
    void OnSendResult();

    // --- framework operations ---
    void GotoLastChild() override;
    void AddChild() override;
    void AddChildren() override;
    void CreateAndAddChild() override;
    void SearchDocForChild() override;
    void DoSaveDoc() override;
    void AfterSetMoule() override;
    void OnDocLoad() override;
    void DoNewDoc() override;

    TItemsGridManager *WorkGridManager() const override { return FGridManager.get(); }
    TBasicDataManager *WorkDataManager() const override { return FDataManager.get(); }

protected:
    void MyCreate() override;

    std::unique_ptr<TBasicDataManager> FDataManager;
    std::unique_ptr<TItemsGridManager> FGridManager;
    std::unique_ptr<TBaseOwnerComboSearchList> FOwnerSearchList;
};

// A window of one sales type with its form id.
template <int Type, int WindowId>
class TSale_FrmTyped : public TSale_DocFormBase
{
public:
    using TSale_DocFormBase::TSale_DocFormBase;
    static int ClassDocTypeId() { return Type; }
    int GetDocTypeId() const override { return Type; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 3;
        AFormId = quint32(WindowId);
        ADesignLang = loLatin;
    }
};

class TSale_FrmSalesInv : public TSale_FrmTyped<301, 3020>
{
    Q_OBJECT
public:
    using TSale_FrmTyped::TSale_FrmTyped;
};

class TSale_FrmSalesInvCash : public TSale_FrmTyped<302, 3031>
{
    Q_OBJECT
public:
    using TSale_FrmTyped::TSale_FrmTyped;
};

class TSale_FrmSalesInvDept : public TSale_FrmTyped<303, 3032>
{
    Q_OBJECT
public:
    using TSale_FrmTyped::TSale_FrmTyped;
};

class TSale_FrmTenders : public TSale_FrmTyped<309, 3021>
{
    Q_OBJECT
public:
    using TSale_FrmTyped::TSale_FrmTyped;
};

class TSale_FrmSalesInvTender : public TSale_FrmTyped<317, 3041>
{
    Q_OBJECT
public:
    using TSale_FrmTyped::TSale_FrmTyped;
};

class TSale_FrmReservation : public TSale_FrmTyped<315, 3034>
{
    Q_OBJECT
public:
    using TSale_FrmTyped::TSale_FrmTyped;
};

class TSale_FrmReservationRecive : public TSale_FrmTyped<316, 3035>
{
    Q_OBJECT
public:
    using TSale_FrmTyped::TSale_FrmTyped;
};

class TSale_FrmSalesInvExport : public TSale_FrmTyped<323, 3119>
{
    Q_OBJECT
public:
    using TSale_FrmTyped::TSale_FrmTyped;
};

class TSale_FrmSalesInvExportRet : public TSale_FrmSalesInvExport
{
    Q_OBJECT
public:
    using TSale_FrmSalesInvExport::TSale_FrmSalesInvExport;
    static int ClassDocTypeId() { return 324; }
    int GetDocTypeId() const override { return 324; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 3;
        AFormId = 3120;
        ADesignLang = loLatin;
    }
};

// The window of a user-defined sales type: the type the main window chose last
// (DocTypeUser), kept for the window's life.
class TSale_FrmSalesUser : public TSale_DocFormBase
{
    Q_OBJECT
public:
    explicit TSale_FrmSalesUser(QWidget *AOwner = nullptr);
    int GetDocTypeId() const override { return FUserType; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

private:
    int FUserType = 0;
};

// Adds the sales windows' texts a database lacks (start-up step
// "TSale_DocForm.UpgradeWindowTexts").
bool UpgradeSaleWindowTexts(TDbObject *Db);
// Registers the invoice windows by name, the typed ones as the openers of their types, and
// the step.
void RegisterSaleDocForms();
