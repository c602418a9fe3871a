#pragma once

#include <QString>
#include <memory>

#include "trade/DocParkingList.h"
#include "trade/SalePurchDocRep.h"
#include "trade/SalePurchModule.h"

class TSaleDoc;

enum TFracDiscountMethod { dntManual = 0, dntInteger = 1, dntFraction = 2 };

// How the amount due of a sale is rounded down ("SalesModifyTotal..." settings).
struct TFrcationsDiscountSettings
{
    bool IsAllowed = false;
    bool UseManual = false;
    TFracDiscountMethod Method = dntManual;
    double TruncateTo = 0;
};

// The sales module's print class.
class TSalesDocRep : public TSalePurchDocRep
{
public:
    using TSalePurchDocRep::TSalePurchDocRep;
};

// Sales errors.
enum : int {
    seCustNotify = 3000,
    seNoDebtCust = 3001,
    sePmNotify = 3002,
    sePmDay = 3003,
    seNotAllowPeriod = 3004,
    seInvDiscountLimit1 = 3005,
    seInvDiscountLimit2 = 3006,
    seInvOverCreditLimit = 3007,
    sePricLimit = 3008,
    seNotifySaleFractRound = 3009,
    seNotifySaleReservedQty = 3010,
    seNotifySalePymentExceeded = 3011,
    seItemFrozen = 3012,
    seNoteWithoutText = 3013,
    seCustomerFrozen = 3014,
    // A sale without its salesman (or, at a point of sale, its cashier).
    seNoDocSalesman = 3015,
    seNoDocCashier = 3016,
    // The payment date refused by the salesman's terms (the document type follows them).
    sePmDayMan = 3017,
    seNotAllowPeriodMan = 3018,
    // This workstation must e-invoice and its e-invoice component could not be made.
    seNoZatcaComponent = 3020,
    // The sale's e-invoice could not be made or stored: the reason follows.
    seZatcaNotStored = 3021,
    // A standard invoice whose buyer lacks the national address its e-invoice must carry:
    // the refusal, in words, follows.
    seZatcaBuyerAddress = 3022,
    // A sale dated after today (its e-invoice would be issued ahead): its date and today's.
    seZatcaDatedAhead = 3023,
    // A tax invoice of a company without a valid VAT number of its own.
    seNoSellerVatNumber = 3040,
};

// The module every sales window drives: its documents are the sale kinds of their types,
// it checks the credit limit, rounds the amount due, prints after a save and holds the
// point of sale's parked invoices.
class TSaleModule : public TSalePurchModule
{
public:
    explicit TSaleModule(qint16 DocType, TAbstractDbEngine *Engine = nullptr);
    ~TSaleModule() override;
    QString ClassName() const override { return QStringLiteral("TSaleModule"); }

    TSaleDoc *Doc() const;
    TDocParkingList *DocParkingList() const { return FDocParkingList.get(); }
    const TFrcationsDiscountSettings &FrcDiscSettings() const { return FFrcDiscSettings; }
    const TCustBalanceDoc &CustBalanceDoc() const { return FCustBalanceDoc; }

    // --- overrides ---
    void RegisterModuleErrors() override;
    int ModuleMainType() const override { return 3; }
    void GetRepTypes(QString &Text) override { Text = QStringLiteral("3"); }
    std::unique_ptr<TBaseDocRep> GetDocRepClass() override;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    void AfterModuleCreate() override;
    bool GetFastDocLoad() override;
    void AfterDocSave() override;
    void FillDocTypeStrings(TSimpleStringList &Strings, int MainType) override;
    int PrintOption() override;
    void DoSelectOwner(std::function<void(quint32 Id)> CallBack) override;
    std::unique_ptr<TBaseOwnerComboSearchList> CreateOwnerSearchList() override;
    void OnNewDocSaved(TDoc *Doc) override;

    // --- overridable steps ---
    virtual bool CheckCustDeptLimit();
    // The credit limit a document went past in words: whose it is (the customer's card, or the
    // salesman's terms the document type takes) and what the customer would owe with it.
    QString CreditLimitWords();
    virtual quint32 GetFirstBranchCustomerId(quint32 BranchId);

    // --- operations ---
    // The amount due typed by the user (only with the manual method).
    void DoManualFracDiscount();
    bool DontAskWhenCancelNew();
    bool UseZakatSpec();
    void FindSourcDocRetSales();
    // Prints the current document and marks it printed; false when printing failed (the
    // saved document stays unmarked).
    bool PrintAndMark();
    void GetFracDiscountSettings();

    static bool AllowPriceBelowMinimum();
    static bool UseLastCustomerPrice();
    static bool SetDefaultBranchCustomer(quint32 BranchId, quint32 CustId);
    static bool EndCustomers_StartUp(int Date, std::function<void(TDoc *)> CallBack,
                                     TAbstractDbEngine *Engine = nullptr);

    // The printing after a save (tests and windows without a printer put theirs here).
    std::function<bool(TSaleModule *Module)> FPrintDoc;

private:
    // The general text of Key in the working language.
    QString ModuleText(const QString &Key) const;
    TFrcationsDiscountSettings FFrcDiscSettings;
    TCustBalanceDoc FCustBalanceDoc;
    std::unique_ptr<TDocParkingList> FDocParkingList;
};

// The customer combo search of the sales windows.
class TCustomerComboSearchList : public TOwnerComboSearchList
{
public:
    using TOwnerComboSearchList::TOwnerComboSearchList;

protected:
    void InitializeParams() override;
};

// The registrations of the sales module: its module class, hooks and start-up step.
void RegisterSaleModule();

namespace SaleSmsHooks {
// Told of a new sales document once it is stored (after its commit): the text messages of
// its type are queued there. Installed by the SMS unit; empty in a program without it.
extern std::function<void(TDoc *Doc)> FNewDocSaved;
} // namespace SaleSmsHooks
