#pragma once

// The windows of sales returns (general, cash, credit and point-of-sale) and of the debit
// and credit notes: a one-line customer header, the lines and the totals. A return of a type
// that depends on another type takes its customer from the source invoice, which the
// load-source button picks, and may change only the quantities of its lines; notes change
// only quantity, unit price and line notes.

#include <QPointer>
#include <memory>
#include <vector>

#include "appcore/masterdata/CodeBox.h"
#include "trade/forms/SaleBaseDocForm.h"
#include "trade/forms/SaleLinesArea.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class QToolButton;
class TBaseOwnerComboSearchList;
class TBasicDataManager;
class TItemsGridManager;
class TMyEdit;
class TSaleMoneyPanel;
class TVStringGrid;

// The controls and their handlers.
class TSale_BaseReturnForm : public TSale_BaseDocForm
{
    Q_OBJECT
public:
    explicit TSale_BaseReturnForm(QWidget *AOwner = nullptr);
    ~TSale_BaseReturnForm() override;

    QWidget *PanSaleDocData = nullptr, *PanSalesDataLine1 = nullptr, *PanCustomer = nullptr, *PanMan = nullptr;
    QLabel *lblCustName = nullptr, *LblSalesMan = nullptr;
    TMyEdit *EdtOwnerCode = nullptr, *EdtMan = nullptr;
    QComboBox *EdtOwnerName = nullptr;
    QToolButton *BtnAddOwner = nullptr, *btnLoadSrcInvoice = nullptr;
    QWidget *panTemp2 = nullptr, *PanGridItems = nullptr, *PanSpecifications = nullptr;
    TVStringGrid *GridItems = nullptr;
    QTabWidget *pgcSpec = nullptr;
    QWidget *tsSpec = nullptr, *tsItemImage = nullptr;
    QPlainTextEdit *EdtSpecifications = nullptr;
    QScrollArea *scrlbxItemImage = nullptr;
    QLabel *imgItemImage = nullptr;
    TSaleMoneyPanel *PanlSalesMoney = nullptr;
    QMenu *MnuOwenrActions = nullptr;
    QAction *MnuAddOwner = nullptr, *MnuOwnerTrans = nullptr, *MnuOwnerFund = nullptr, *MnuInvProfit = nullptr,
            *MnuPriceList = nullptr, *MnuOwenrActionsSp1 = nullptr, *MnuOwnerCancel = nullptr;

    virtual void ReArrangeControls() = 0;
    // The header and totals into the controls.
    virtual void PutData() = 0;

    void BtnAddOwnerClick();
    void btnLoadSrcInvoiceClick();
    void EdtOwnerCodeKeyUp(int Key);

protected:
    void MyCreate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    TSaleLinesArea FLines;
    QPointer<masterdata::TCodeBox> FOwnerCodeBox; // owned by its edit
};

// The managers, the layout by the type's options and the framework's operations.
class TSale_DocFormBaseReturn : public TSale_BaseReturnForm
{
    Q_OBJECT
public:
    explicit TSale_DocFormBaseReturn(QWidget *AOwner = nullptr);
    ~TSale_DocFormBaseReturn() override;

    TBasicDataManager *DataManager() const { return FDataManager.get(); }
    TItemsGridManager *GridManager() const { return FGridManager.get(); }
    TBaseOwnerComboSearchList *OwnerSearchList() const { return FOwnerSearchList.get(); }
    // Whether the document's type depends on another type (its source).
    bool DependentType() const;

    // The grid fields the user may edit.
    virtual void SetGridEditFields();
    void ReArrangeControls() override;
    void PutData() override;
    void OnSalesDataNotify() { PutData(); }

    void AddChild() override;
    void AddChildren() override;
    void CreateAndAddChild() override;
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

// The notes: quantity, unit price and line notes only, whatever their type's dependency.
class TSale_FrmSaleNote : public TSale_DocFormBaseReturn
{
    Q_OBJECT
public:
    using TSale_DocFormBaseReturn::TSale_DocFormBaseReturn;
    void SetGridEditFields() override;
};

template <class Base, int Type, int WindowId>
class TSale_FrmReturnTyped : public Base
{
public:
    using Base::Base;
    static int ClassDocTypeId() { return Type; }
    int GetDocTypeId() const override { return Type; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 3;
        AFormId = quint32(WindowId);
        ADesignLang = loLatin;
    }
    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }
};

class TSale_FrmInvReturn : public TSale_FrmReturnTyped<TSale_DocFormBaseReturn, 305, 3122>
{
    Q_OBJECT
public:
    using TSale_FrmReturnTyped::TSale_FrmReturnTyped;
};

class TSale_FrmInvReturnCash : public TSale_FrmReturnTyped<TSale_DocFormBaseReturn, 306, 3123>
{
    Q_OBJECT
public:
    using TSale_FrmReturnTyped::TSale_FrmReturnTyped;
};

class TSale_FrmInvReturnDebt : public TSale_FrmReturnTyped<TSale_DocFormBaseReturn, 307, 3124>
{
    Q_OBJECT
public:
    using TSale_FrmReturnTyped::TSale_FrmReturnTyped;
};

class TSale_FrmInvReturnPOS : public TSale_FrmReturnTyped<TSale_DocFormBaseReturn, 308, 3125>
{
    Q_OBJECT
public:
    using TSale_FrmReturnTyped::TSale_FrmReturnTyped;
};

class TSale_FrmDebtNote : public TSale_FrmReturnTyped<TSale_FrmSaleNote, 321, 3117>
{
    Q_OBJECT
public:
    using TSale_FrmReturnTyped::TSale_FrmReturnTyped;
};

class TSale_FrmCreditNote : public TSale_FrmReturnTyped<TSale_FrmSaleNote, 322, 3118>
{
    Q_OBJECT
public:
    using TSale_FrmReturnTyped::TSale_FrmReturnTyped;
};

// Opens a stored return (305-308) or note (321, 322) in the window of its type, when the user
// may use the document's store.
class TDocOpenerSalesReturn : public TDocOpenerStores
{
public:
    TDocOpenerSalesReturn() : TDocOpenerStores(QString()) {}
    QString GetFormClass() const override { return FormClassOfType(FDocTypeId); }
    static QString FormClassOfType(int DocTypeId);
};

template <class Base, int Type, int WindowId>
TDocOpenerClass TSale_FrmReturnTyped<Base, Type, WindowId>::ClassOpenerClass(const QString &FormClassName)
{
    Q_UNUSED(FormClassName);
    return [] { return std::make_unique<TDocOpenerSalesReturn>(); };
}

// Registers the six windows with their opener.
void RegisterSaleReturnForms();
