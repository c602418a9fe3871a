#pragma once

// The purchase document windows: the supplier header with the delivery and due dates, the
// line grid with the stock of the current item and the add-item button, the totals with
// their editable discount and paid amounts, the supplier actions menu; the windows of
// purchase invoices, returns, orders, invoices from an order and the user's own purchase
// types, and the opener that opens a stored purchase in the window of its type.

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "appcore/masterdata/CodeBox.h"
#include "documents/BaseDoc.h"
#include "documents/forms/FrmDocForm.h"
#include "stores/forms/StoreDocForms.h"
#include "trade/forms/SaleMoneyPanel.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QResizeEvent;
class QToolButton;
class TBaseOwnerComboSearchList;
class TBasicDataManager;
class TDateEdit;
class TDbObject;
class TItemsGridManager;
class TMyEdit;
class TPurchaseData;
class TPurchaseDoc;
class TPurchaseModule;
class TVStringGrid;

// The totals of a purchase window: the due amount and the VAT show only with the type's
// net amount, the VAT percent is a plain number.
class TPurchMoneyPanel : public TSaleMoneyPanel
{
    Q_OBJECT
public:
    TPurchMoneyPanel(QWidget *Parent, std::function<TSalePurchDoc *()> GetDoc);
    void Arrange() override;
    // The header's totals, and its VAT percent as a number.
    void PutPurchData(TPurchSalesData *H);
};

// The controls and their handlers.
class TPurch_BaseDocForm : public TFrm_DocForm
{
    Q_OBJECT
public:
    explicit TPurch_BaseDocForm(QWidget *AOwner = nullptr);
    ~TPurch_BaseDocForm() override;

    // The module's current document, its purchase header and the module.
    TPurchaseDoc *GetPurchDoc() const;
    TPurchaseData *GePurchaseData() const;
    TPurchaseData *Sd() const { return GePurchaseData(); }
    TPurchaseModule *PurchModule() const;

    // --- header ---
    QWidget *PanSaleDocData = nullptr, *PanSalesData = nullptr, *PanSalesDataLine1 = nullptr,
            *PanSalesDataLine2 = nullptr;
    QWidget *PanCustomer = nullptr, *PanMan = nullptr, *PanDelivery = nullptr, *PanDueDate = nullptr;
    QLabel *lblCustName = nullptr, *LblSalesMan = nullptr, *LblDocDate2 = nullptr, *LblPayDate = nullptr;
    TMyEdit *EdtOwnerCode = nullptr, *EdtMan = nullptr;
    QComboBox *EdtOwnerName = nullptr;
    QToolButton *AddOwner = nullptr, *btnSelectMan = nullptr, *btnLoadSrcInvoice = nullptr;
    // Only the second edit of each date shows; the header takes the first one's date.
    TDateEdit *EdtDocDate2 = nullptr, *EdtDocDate2H = nullptr, *EdtPayDate = nullptr, *EdtPayDateH = nullptr;
    // --- lines ---
    QWidget *PanGridItems = nullptr;
    TVStringGrid *GridItems = nullptr;
    QWidget *PanItemsInfo = nullptr;
    QLabel *LblItemStock = nullptr, *LblItemUnitName = nullptr;
    TMyEdit *EdtItemStock = nullptr;
    QToolButton *BtnAddItem = nullptr;
    // --- totals ---
    TPurchMoneyPanel *PanlSalesMoney = nullptr;
    // --- menu ---
    QMenu *MnuOwenrActions = nullptr;
    QAction *MnuAddOwner = nullptr, *MnuOwnerTrans = nullptr, *MnuOwnerFund = nullptr, *MnuOwenrActionsSp1 = nullptr,
            *MnuOwnerCancel = nullptr;

    // --- overridable steps ---
    virtual void ReArrangeControls() = 0;

    // --- handlers ---
    void AddOwnerClick();
    void MnuAddOwnerClick();
    void MnuOwnerTransClick();
    void MnuOwnerFundClick();
    void btnSelectManClick();
    void EdtDocDate2Exit();
    void EdtDocDate2HExit();
    void EdtPayDateExit();
    void EdtPayDateHExit();
    void EdtOwnerCodeKeyUp(int Key);
    void BtnAddItemClick() { CreateAndAddChild(); }
    void btnLoadSrcInvoiceClick();

    // The purchase module of the window's type, and the purchase opener.
    TDocModuleClass GetModuleClass() const override;
    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }

    void OpenForExternal(TDocOpener *Opener) override;
    void NotifyModuleForExternalDoc() override;

    // The window's line grid manager and header manager; none here.
    virtual TItemsGridManager *WorkGridManager() const { return nullptr; }
    virtual TBasicDataManager *WorkDataManager() const { return nullptr; }

    // The type's options of the current document (all off without a document).
    TDocRecOptions DocOptions() const;

protected:
    void MyCreate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void resizeEvent(QResizeEvent *e) override;
    // The header takes the date of the first edit of a pair; the second edit, which is
    // the one shown, gives the first its date (from either calendar).
    void DateShownExit(TDateEdit *Greg, TDateEdit *Shown);
    void DateFirstExit(TDateEdit *Greg, TDateEdit *Shown);
    // Handler runs after a new document and after each change of the purchase header; the
    // window leaves these listeners when it goes.
    void JoinPurchDataListeners(std::function<void()> Handler);
    // Gives the focus to the control when it can take it; whether it did.
    static bool TryFocus(QWidget *Control);

    quint32 FExternalDetId = 0;
    bool FListening = false;
    QPointer<masterdata::TCodeBox> FOwnerCodeBox; // owned by its edit
};

// The managers, the layout by the type's options and the framework's operations.
class TPurch_DocFormBase : public TPurch_BaseDocForm
{
    Q_OBJECT
public:
    using TGridManagerClass =
        std::function<std::unique_ptr<TItemsGridManager>(TStoreModule *Module, TCustomVStringGrid *Grid)>;

    explicit TPurch_DocFormBase(QWidget *AOwner = nullptr);
    ~TPurch_DocFormBase() override;

    TBasicDataManager *DataManager() const { return FDataManager.get(); }
    TItemsGridManager *GridManager() const { return FGridManager.get(); }
    TBaseOwnerComboSearchList *OwnerSearchList() const { return FOwnerSearchList.get(); }

    // --- overridable steps ---
    virtual TGridManagerClass GetGridManagerClass() const;
    virtual void CreateDataManager();
    virtual void CreateGridManager();

    void ReArrangeControls() override;
    void PutData();
    void OnSalesDataNotify() { PutData(); }
    void OnSendResult();

    // --- framework operations ---
    void AddChild() override;
    void AddChildren() override;
    void CreateAndAddChild() override;
    void SearchDocForChild() override;
    void DoImportChildren() override;
    bool CanSaveStrings(QObject *Control) const override;
    void AfterSetMoule() override;
    QString GetFormCaption() override;
    void OnDocLoad() override;

    TItemsGridManager *WorkGridManager() const override { return FGridManager.get(); }
    TBasicDataManager *WorkDataManager() const override { return FDataManager.get(); }

protected:
    void MyCreate() override;

    std::unique_ptr<TBasicDataManager> FDataManager;
    std::unique_ptr<TItemsGridManager> FGridManager;
    std::unique_ptr<TBaseOwnerComboSearchList> FOwnerSearchList;
};

// A window of one purchase type with its form id.
template <int Type, int WindowId>
class TPurch_FrmTyped : public TPurch_DocFormBase
{
public:
    using TPurch_DocFormBase::TPurch_DocFormBase;
    static int ClassDocTypeId() { return Type; }
    int GetDocTypeId() const override { return Type; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 4;
        AFormId = quint32(WindowId);
        ADesignLang = loLatin;
    }
};

class TPurch_FrmPurchasesInv : public TPurch_FrmTyped<401, 409>
{
    Q_OBJECT
public:
    using TPurch_FrmTyped::TPurch_FrmTyped;
};

// A return adds no new item by button; F4 still does.
class TPurch_FrmInvReturn : public TPurch_FrmTyped<402, 411>
{
    Q_OBJECT
public:
    using TPurch_FrmTyped::TPurch_FrmTyped;

protected:
    void MyCreate() override;
};

class TPurch_FrmPurchaseOrder : public TPurch_FrmTyped<403, 410>
{
    Q_OBJECT
public:
    using TPurch_FrmTyped::TPurch_FrmTyped;
};

// An invoice from an order: the load-source button picks the purchase order.
class TPurch_FrmPurchasesInvOrder : public TPurch_FrmTyped<406, 419>
{
    Q_OBJECT
public:
    using TPurch_FrmTyped::TPurch_FrmTyped;

protected:
    void MyCreate() override;
};

// The window of a user-defined purchase type: the type the main window chose last
// (DocTypeUser), kept for the window's life.
class TPurch_FrmPurchasesUser : public TPurch_DocFormBase
{
    Q_OBJECT
public:
    explicit TPurch_FrmPurchasesUser(QWidget *AOwner = nullptr);
    int GetDocTypeId() const override { return FUserType; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

private:
    int FUserType = 0;
};

// Opens a stored purchase invoice (401), return (402), order (403) or invoice from an order
// (406) in the window of its type, when the user may use the document's store.
class TDocOpenerPurchase : public TDocOpenerStores
{
public:
    TDocOpenerPurchase() : TDocOpenerStores(QString()) {}
    QString GetFormClass() const override { return FormClassOfType(FDocTypeId); }
    // The window class of a purchase type; empty for any other type.
    static QString FormClassOfType(int DocTypeId);
};

// Adds the purchase types and the purchase windows' texts a database lacks (start-up step
// "TPurch_DocForm.UpgradeWindowTexts").
bool UpgradePurchWindowTexts(TDbObject *Db);
// Registers the purchase windows by name, the typed ones as the openers of their types,
// and the step.
void RegisterPurchDocForms();
