#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "documents/SalesCacheLists.h"
#include "foundation/Money.h"
#include "stores/forms/StoreDocGrid.h"
#include "trade/OwnerSearchList.h"

class QWidget;
class TCacheListPayments;
class TCacheListWorkers;
class TCacheSalesMan;
class TCacheVAT;
class TDbObject;
class TDocAdditions;
class TDocDeductions;
class TDocPayments;
class TDlgListBox;
class TSalePurchDoc;
class TSalePurchModule;
class TUserDataList;

// The balance of a customer around a document, as the credit-limit dialog shows it.
struct TCustBalanceRecord
{
    Money BalanceAfter;
    Money BalanceCurrent;
    Money BalanceChange;
};

struct TCustBalanceDoc
{
    Money CustLimit;
    Money BalanceBefore;
    bool Modified = false;
    bool NewDoc = false;
    TCustBalanceRecord BeforeModify;
    TCustBalanceRecord AfterModify;
    // Said above the figures of a refusal: whose limit applies, what the customer would owe,
    // that the document was not saved and what allows it (empty for a plain balance).
    QString Words;
};

// The dialogs of the document tools and the sales windows, reached through these hooks
// (empty until the windows that own them install them).
namespace SalePurchHooks {
// The working copy of a side list and the document net (with the items total for additions
// and deductions); true when the user accepted.
extern std::function<bool(TDocPayments *Payments, Money DocNet)> DoShowDialogPayments;
extern std::function<bool(TDocAdditions *Additions, Money ItemsTotal, Money DocNet)> DoShowDialogAdditions;
extern std::function<bool(TDocDeductions *Deductions, Money ItemsTotal, Money DocNet)> DoShowDialogDeductions;
// The id of the document the search values name; 0 when none.
extern std::function<qint64(TSalePurchModule *Module, const QVariantList &Values)> DoFindSalePurchDocFunc;
extern std::function<void(QWidget *Owner, const TCustBalanceDoc &Data)> DoShowCustOverlimitDialog;
extern std::function<void(QWidget *Owner, const TCustBalanceDoc &Data)> DoShowCustFundDataDialog;
extern std::function<void(QWidget *Owner, Money Cost, Money Net)> DoShowInvoiceProfit;
// The pick of a man of a user data kind (salesmen, cashiers, purchase men); the module's
// default is the application's selection dialog. Tests put a scripted answer here.
extern std::function<TCacheSalesMan *(TUserDataType Kind)> FSelectWorkMan;
} // namespace SalePurchHooks

// Asks the user for the VAT category of new invoices: a list of the categories usable in
// sales or in purchases, in the document's language.
class TSelectVatDialog
{
public:
    explicit TSelectVatDialog(TSalePurchModule *Owner);
    ~TSelectVatDialog();
    TSelectVatDialog(const TSelectVatDialog &) = delete;
    TSelectVatDialog &operator=(const TSelectVatDialog &) = delete;

    // Shows the categories the flag admits with the held category preselected; true when
    // the window closed with OK (the chosen row's category is then Selected).
    bool Execute(TVatListFillFlag Flag);
    TCacheVAT *Selected() const;
    void SetSelected(TCacheVAT *Value);
    // The window (made on the first Execute).
    QWidget *Form() const;

private:
    class TVatListDlg;
    TSalePurchModule *FOwner;
    TCacheListVAT *FList = nullptr;
    quint32 FSelectedId = 0;
    std::unique_ptr<TVatListDlg> FForm;
};

// Adds a party to a document through the add-customer window.
class TAddDocOnerDlg
{
public:
    virtual ~TAddDocOnerDlg() = default;
    virtual bool Execute() = 0;
    TSalePurchDoc *FOwnerDoc = nullptr;
};

class TAddDocCustomerDialog : public TAddDocOnerDlg
{
public:
    bool Execute() override;
};

// The module shared by the sales and purchase modules: the cached lists of their documents,
// the VAT category of a new invoice, the current salesman or cashier, the shared errors
// 30001 to 30005, the side-list dialogs, the opening-balance documents, and the schema
// upgrades and review of sale and purchase documents.
class TSalePurchModule : public TStoreModuleGrid
{
public:
    explicit TSalePurchModule(qint16 DocType, TAbstractDbEngine *Engine = nullptr);
    ~TSalePurchModule() override;
    QString ClassName() const override { return QStringLiteral("TSalePurchModule"); }

    TSalePurchDoc *Doc() const;

    // --- overrides ---
    void RegisterModuleErrors() override;
    void SetCacheLists() override;
    std::unique_ptr<TBaseDocDetAdaptor> CreateAdaptor() override;
    std::unique_ptr<TBaseDocRep> GetDocRepClass() override;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    void AfterModuleCreate() override;
    bool GetUseVat() override;
    qint64 FindDoc(const QVariantList &Values) override;
    quint32 GetWorkBranchId() override;

    // --- overridable steps ---
    // The VAT category of a new invoice (raises "VAT settings Error" when none can be used).
    virtual void GetNewInvoiceVAT(quint32 &Id, Money &Percent);
    virtual TCacheSalesMan *GetWorkMan();
    virtual void GetWorkSalesManData();
    virtual void DoSelectOwner(std::function<void(quint32 Id)> CallBack) { Q_UNUSED(CallBack); }
    virtual bool CloseDb_StartUp(int MainType, int Date, std::function<void(TDoc *)> CallBack);
    virtual TCacheSalesMan *SelectWorkMan();
    virtual TCacheSalesMan *UseMan(quint32 Number);
    virtual bool AddNewDocOwner(std::unique_ptr<TAddDocOnerDlg> Dialog);
    virtual bool FindOwnerByCode(const QString &Code);
    // The incremental party search of the module's windows; none here.
    virtual std::unique_ptr<TBaseOwnerComboSearchList> CreateOwnerSearchList() { return nullptr; }

    // --- operations ---
    void DoSelectWorkMan();
    // A code typed into the document's salesman (cashier) field: the man of the document's
    // kind with that code becomes its man as the user's own choice, which a customer chosen
    // afterwards keeps. mcNotFound when no man of the kind has the code; mcRefused when the
    // user may not choose him (said in words by UseMan).
    enum TManChoice { mcChosen, mcNotFound, mcRefused };
    TManChoice ChooseManByCode(const QString &Code);
    void SearchForOwner();
    void UseOwner(quint32 Id);
    bool ShowEditDlgPayments();
    bool ShowEditDlgAdditions();
    bool ShowEditDlgDeductions();
    // The user data kind of the document's man: salesmen, else cashiers.
    TUserDataType ManDataType();
    // Works in this branch (the opening balances of each branch).
    void SetWorkBranchId(quint32 Id)
    {
        FWorkBranchId = Id;
        FWorkBranchSet = true;
    }

    // --- lists ---
    TCacheListPayments *CacheLstPayment() const { return FCacheLstPayment; }
    TCacheListTaxes *CacheLstTaxes() const { return FCacheLstTaxes; }
    TCacheListVAT *CacheLstVAT() const { return FCacheLstVAT; }
    TCacheListAdds *CacheLstAdds() const { return FCacheLstAdds; }
    TCacheListCuts *CacheLstCuts() const { return FCacheLstCuts; }
    TCacheListPayType *CacheLstPayType() const { return FCacheLstPayType; }
    TCacheListPrice *CacheLitPrice() const { return FCacheLstPrice; }
    TCacheListAddsTypes *CacheLstAddsType() const { return FCacheLstAddsType; }
    TCacheListWorkers *CacheLstMen() const { return FCacheLstMen; }
    TUserDataList *UserLstSalesMen() const { return FUserLstMen; }
    TCacheSalesMan *WorkMan() const;
    TCacheVAT *WorkVatItem() const;
    void SetWorkVatItem(TCacheVAT *Value);
    TSelectVatDialog *VatDialog() const { return FVatDialog.get(); }

    // --- class operations ---
    // Adds docs_sales.ActualVatPercent and fills it for the stored documents.
    static bool UpgradeVat(TDbObject *Db);
    // The national address columns of the company, the customers and the branches.
    static bool UpgradeAddressKSA(TDbObject *Db);
    // Customer groups and sales regions of the customers table.
    static bool UpgradeCustomresRgn(TDbObject *Db);
    // The tables of sales and purchases and their first rows, on every start.
    static bool UpgradeTables(TDbObject *Db);
    // Recomputes and saves one stored sale or purchase document.
    static bool ReviewAndFixDoc(qint64 DocId, TAbstractDbEngine *Engine = nullptr);
    // The opening balances of customers (MainType 1) or suppliers (2) as one document per
    // branch, all in one transaction.
    static bool End_StartUp(int MainType, int Date, std::function<void(TDoc *)> CallBack,
                            TAbstractDbEngine *Engine = nullptr);
    static QString GetFreezCustomersSql();
    static bool CustomerFreez(quint32 Id, TDbObject *Db = nullptr);
    // Ids: a comma-separated list of party ids.
    static bool CustomerUnFreez(const QString &Ids, TDbObject *Db = nullptr);

protected:
    quint32 FWorkVatId = 0;
    std::unique_ptr<TSelectVatDialog> FVatDialog;
    TCacheListPayments *FCacheLstPayment = nullptr;
    TCacheListTaxes *FCacheLstTaxes = nullptr;
    TCacheListVAT *FCacheLstVAT = nullptr;
    TCacheListAdds *FCacheLstAdds = nullptr;
    TCacheListCuts *FCacheLstCuts = nullptr;
    TCacheListPayType *FCacheLstPayType = nullptr;
    TCacheListPrice *FCacheLstPrice = nullptr;
    TCacheListAddsTypes *FCacheLstAddsType = nullptr;
    TCacheListWorkers *FCacheLstMen = nullptr;
    TUserDataList *FUserLstMen = nullptr;
    quint32 FWorkManId = 0;
    quint32 FWorkBranchId = 0;
    bool FWorkBranchSet = false;
};

// The party combo search of a document window: the parties of the module's work branch,
// in the document's language; a pick becomes the document's party.
class TOwnerComboSearchList : public TBaseOwnerComboSearchList
{
public:
    explicit TOwnerComboSearchList(TSalePurchModule *Module);

protected:
    void SendSearchResult() override;

private:
    TSalePurchModule *FModule;
};

// The registrations of the module: its errors, its upgrade steps.
void RegisterSalePurchModule();
