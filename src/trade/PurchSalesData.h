#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "documents/DocComponent.h"
#include "foundation/Money.h"
#include "trade/SalePurchDocList.h"

class TBaseCustomer;
class TCacheSalesMan;
class TCacheVAT;
class TSalePurchDetItem;
class TSalePurchDoc;
class TSalePurchModule;
class TAddress;

// One entry of the VAT category summary of a document.
class TPurchSalesDataCat
{
public:
    TCacheVAT *FVatItem = nullptr;
    Money FTotalAmount;
    Money FDiscount;
    Money FNetAmount;
    Money FVatValue;
    Money FItemAdds;
    Money FItemCuts;
    Money DiscountAndCuts() const { return FDiscount + FItemCuts; }
};

class TPurchSalesDataCatList
{
public:
    int Count() const { return int(FItems.size()); }
    TPurchSalesDataCat *Items(int i) const { return FItems.at(size_t(i)).get(); }
    TPurchSalesDataCat *Add();
    void Delete(int i) { FItems.erase(FItems.begin() + i); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TPurchSalesDataCat>> FItems;
};

// The sales header of every sale and purchase document: one row of docs_sales with the
// party, the salesman or cashier, the price list, the dates, the VAT category of the
// invoice, the totals, the discount on the total, the fraction discount, the cash received,
// and the four side lists saved with it. Every change of a line, of the deductions or of the
// additions recomputes the totals, spreads the document-level amounts back into the lines
// and recomputes the VAT.
//
// Made in two steps (the document's CreateComponents runs Initialize after constructing): the
// party object comes from the overridable CreateCustomer.
class TPurchSalesData : public TDocComponent
{
public:
    explicit TPurchSalesData(TDoc *Doc);
    ~TPurchSalesData() override;
    QString ClassName() const override { return QStringLiteral("TPurchSalesData"); }
    // The side lists bound to the module's cached lists, the party object, the defaults.
    virtual void Initialize();

    TSalePurchDoc *Doc() const;
    TSalePurchModule *Module() const;

    // --- TDocComponent ---
    bool GetModified() const override;
    void ResetModified() override;
    bool DoNew() override;
    bool DoSave() override;
    bool DoValidate() override;
    bool DoLoad(qint64 DocId) override;
    bool LoadFromDoc(TDoc *Source, bool AsSource) override;
    void OnFriendNotify(TDocComponent *Sender, int Value) override;
    int GetComponentId() const override { return 31; }
    void StateSave() override;
    void StateRestore() override;
    void StatePurge() override;

    // --- overridable steps ---
    virtual Money GetNetAfterDeductions() const;
    virtual Money GetNetAfterAdditions() const;
    virtual Money GetNetAfterRoundFraction() const;
    virtual Money GetDocNet() const;
    virtual Money GetDocVAT() const;
    virtual void SetDocVAT(Money Value);
    virtual void SetCustMan() {}
    // The party read again from the database (its terms were changed meanwhile in its
    // window); sales apply the salesman's terms again where the type takes them.
    virtual void RefreshParties();
    virtual void SetDocMan(quint32 Id);
    virtual void DoLoadFromRecordSet(TAbstractRecordSet *Rs);
    virtual bool ValidateItemsZeroPrice();
    virtual bool ValidateItemsPrices() { return true; }
    virtual bool ValidateDiscountPercent() { return true; }
    virtual bool ValidateDiscount();
    virtual bool CheckPaymentDate() { return true; }
    virtual bool CheckDocMan() { return true; }
    virtual bool CheckDocOwner() { return true; }
    virtual bool CheckDocOwnerDebt() { return true; }
    virtual bool CheckDocPayment() { return true; }
    virtual bool CheckCustDeptLimit() { return true; }
    virtual Money CalcVAT();
    virtual bool CanCopyVatFromSrcDoc();
    virtual void OnDocAdditionsChange() { DoRecalcTotal(); }
    virtual void OnDocDeductionsChange() { DoRecalcTotal(); }
    virtual void OnPayMents() { InternalModified(true); }
    // Tax entries changed: the header is modified and the document told.
    virtual void OnDocTaxesChange() { InternalModified(true); }
    // The man of a new document; none here (the sales and purchase headers give theirs).
    virtual void GetNewDocMan() {}
    virtual Money MaxUsedVat() const;
    virtual std::unique_ptr<TBaseCustomer> CreateCustomer();
    virtual void GetNewDocVat();
    virtual void GetDocDefinedAddsCuts();
    virtual void SetItemsData(Money Cost, Money Total, Money Discount);
    virtual bool IsDefaultOwner();
    virtual void DoRecalcTotal();
    // The fraction discount of the sales header; nothing here.
    virtual bool DoTruncate(Money Value)
    {
        Q_UNUSED(Value);
        return true;
    }

    // --- a return made from an invoice ---
    // The document returns lines of an invoice (a return's lines made from them): its lines
    // take their shares of the invoice's lines, and its discount, deductions, additions,
    // fraction discount and VAT are what its lines take; none of them is typed.
    bool TakesSourceShares() const;
    // An entry of an invoice's deductions or additions: its master id and amount.
    struct TSourceEntry
    {
        quint32 Id = 0;
        Money Value;
    };

    // --- the discount on the total ---
    void ApplyDiscountPercent(Money Percent);
    void SetItemsDiscount(Money Value);

    // --- the VAT category of the invoice ---
    // Only on a header never saved.
    void SetNewVAT(int Id, Money Percent);
    void OtherDocGetVAT(qint64 DocId);
    bool IsFixedInvoiceVat();

    // --- setters ---
    void SetSalesDocParams(TDocEffect Effect, int CurrencyId, Money CurrencyFactor);
    void SetCustId(quint32 Id);
    void SetCustName(const QString &Value);
    // The document's language changed from Was: a new document's default party takes its
    // name in the new language, unless another name was typed for it.
    void LangChanged(TLangOption Was);
    void SetDeliveryDate(int Value);
    void SetPayDate(int Value);
    void SetPListId(quint8 Value);
    void SetCashRecived(Money Value);
    // The document's salesman (or cashier): none clears it.
    void SetSalesMan(TCacheSalesMan *Man);
    // The salesman was picked by the user on this document (not proposed by it): a
    // customer chosen afterwards keeps him. A new or loaded document starts without.
    void SetManChosen(bool Value) { FManChosen = Value; }
    void SetRegionId(int Value) { FRegionId = Value; }
    // The invoice's VAT percent as it is (the first line of a one-category invoice gives it).
    void SetVatPercentValue(Money Value) { FVatPercent = Value; }
    // The line that notified last (the lines set it before they notify).
    void SetModifiedDet(TSalePurchDetItem *Line) { FModifiedDet = Line; }
    void SetValueX(Money Value) { FValueX = Value; }

    // --- payments ---
    void DoSimplePaymentCash(Money Value);
    void DoSimplePaymentNet(Money Value);
    void DoSimplePayment2(Money Cash, Money Net);
    void SimplePaymentCash() { DoSimplePaymentCash(GetDocNet()); }
    void SimplePaymentNet() { DoSimplePaymentNet(GetDocNet()); }
    bool IsPaidDoc() const { return Paid() >= GetDocNet(); }
    // Cash paid beyond what the invoice still owes after its other payments is change handed
    // back, not money taken: the cash payment is cut to the rest of the net, and what was
    // handed over (CashRecived, by every means) keeps the whole, so that CashReturned is the
    // change. True when it cut.
    bool CashBeyondDueAsChange();
    // The part of the amount due left to pay in cash once the payments by other means (card,
    // cheque, transfer) are taken off; never below 0.
    Money CashPartDue() const;
    // Books that part as the cash payment, the other payments left as they are; with no other
    // payment it is the whole amount due as the one payment (SimplePaymentCash).
    void PayRestInCash();

    // --- side lists ---
    TDocAdditions *DocAdds() const { return FDocAdds.get(); }
    TDocDeductions *DocCuts() const { return FDocCuts.get(); }
    TDocTaxList *DocTaxes() const { return FDocTaxes.get(); }
    TDocPayments *Payments() const { return FPayments.get(); }
    Money Deductions(int i) const;
    QString DeductionName(int i) const;
    QString DeductionName(int i, TLangOption Lang) const;
    Money Additions(int i) const;
    TPurchSalesDataCatList *GetVatCatList();

    // --- stored values ---
    quint32 Idx() const { return FIdx; }
    Money ItemsCost() const { return FItemsCost; }
    Money ItemsTotal() const { return FItemsTotal; }
    Money ItemsDiscount() const { return FItemsDisount; }
    Money OldItemsTotal() const { return Old_FItemsTotal; }
    TDocEffect Effect() const { return FEffect; }
    bool UseVat() const { return FUseVat; }
    bool VatInPrice() const { return FVatInPrice; }
    int VatId() const { return FVatId; }
    Money VatPercent() const { return FVatPercent; }
    int RegionId() const { return FRegionId; }
    quint8 PListId() const { return FPListId; }
    int DeliveryDate() const { return FDeliveryDate; }
    int PayDate() const { return FPayDate; }
    Money FractionDiscount() const { return FFractionDiscount; }
    Money CashRecived() const { return FCashRecived; }
    quint32 CustId() const { return FCustId; }
    quint32 CustIdOld() const { return FCustIdOld; }
    Money CurrFactor() const { return FCurrencyFactor; }
    int CurrencyId() const { return FCurrencyId; }
    Money ValueX() const { return FValueX; }
    TBaseCustomer *Customer() const { return FCustomer.get(); }
    // The salesman or cashier (looked up by id in the workers list); none without one.
    TCacheSalesMan *Man() const;
    quint32 ManId() const { return FManId; }
    quint32 GetManId() const { return FManId; }
    bool DependsOnMan() const { return FDependsOnMan; }
    TSalePurchDetItem *ModifiedDet() const { return FModifiedDet; }

    // --- derived values ---
    Money ItemsNet() const;
    Money OtherDeductions() const;
    Money NetAfterDeductions() const { return GetNetAfterDeductions(); }
    Money EffectedAdds() const;
    Money TotalAdds() const;
    Money NonEffectedAdds() const { return TotalAdds() - EffectedAdds(); }
    Money NetAfterAdds() const { return GetNetAfterAdditions(); }
    Money NetAfterRoundFraction() const { return GetNetAfterRoundFraction(); }
    Money DocAllTaxes() const;
    Money DocVAT() const { return GetDocVAT(); }
    Money DocTax() const;
    Money TotalDiscount() const;
    Money Paid() const;
    Money DebtValue() const { return GetDocNet() - Paid(); }
    Money PaidCash() const;
    Money PaidCheck() const;
    Money PaidTransfare() const;
    Money PaidNet() const;
    Money PaidOther() const;
    // The change: the cash handed over less the cash payment (what a card or cheque pays is
    // not covered by the cash handed over), never below 0.
    Money CashReturned() const;
    // What the till shows while the cash handed over is typed: once a cash payment is booked,
    // the payments; before, the cash handed over pays what is left after the other payments
    // (what F5 books), so the paid amount is that part as far as the cash covers it, and the
    // change what the cash holds beyond it.
    Money TillPaid() const;
    // The cash part of TillPaid: what is paid in cash, the cash handed over included.
    Money TillPaidCash() const;
    Money TillChange() const;
    // The items total as the lines print their values: with prices that include VAT, the
    // sum of each line's quantity times its price with VAT, to the cent (the lines' values
    // with VAT before a discount on the total); else the items total.
    Money ItemsTotalAsTyped() const;
    Money DiscountPercent() const;
    // The party's own discount percent (the customer's or supplier's), 0 without a party.
    Money OwnerDiscountPercent() const;
    // The discount on the total beyond the party's own percent of the items total, rounded
    // to the currency's digits; 0 when the discount is within it. Stored with the document
    // and checked by the sale.
    Money DiscountOver() const;
    Money V_ItemsTotal() const;
    Money V_ItemsNet() const;
    Money V_NetAfterDeductions() const;
    Money V_NetAfterAdds() const;
    Money V_NetAfterRoundFraction() const;
    Money ItemsTotalServices() const;
    int ItemsCountServices() const;
    Money ItemsTotalNotServices() const;
    int ItemsCountNotServices() const;
    Money SalesHasVAT() const;
    Money SalesNoVAT() const;
    // The pay type record: id 0 without an effect; else 2 unpaid, 3 part paid, 1 paid.
    TBiRecord *PayType();
    int PayTypeId() const;
    QString PaymentName() const;
    QString PaymentNames(TLangOption Lang) const;
    Money VatPercentRep() const;
    bool HasMixedVat() const;
    quint32 DefCustId();
    QString GetCustName();
    QString GetCustCode() const;
    TAddress *CustAddressKSA() const;

protected:
    // The lines of the document (none before the document has them).
    class TSalePurchDocDetails *Lines() const;
    void RecalcFromLines();
    // The totals of a return made from an invoice (TakesSourceShares): every line of an
    // invoice line takes its share, and the header sums what the lines hold; the deductions
    // and additions are the invoice's, each its part of what the lines take.
    void RecalcFromSourceShares();
    // The invoice's deductions and its additions charged to the customer, read once for the
    // invoice the return is made from.
    void ReadSourceEntries();
    Money LineVatValue(TSalePurchDetItem *Line) const;
    // The record of cached list Key (the module's when it has one).
    TCacheList *ModuleList(quint32 Key) const;

    quint32 FIdx = 0;
    std::unique_ptr<TDocAdditions> FDocAdds;
    std::unique_ptr<TDocDeductions> FDocCuts;
    std::unique_ptr<TDocTaxList> FDocTaxes;
    std::unique_ptr<TDocPayments> FPayments;
    Money FItemsCost;
    Money FItemsTotal;
    Money FItemsDisount;
    Money Old_FItemsTotal;
    TDocEffect FEffect = deNone;
    bool FUseVat = false;
    bool FVatInPrice = false;
    int FVatId = 1;
    Money FVatPercent;
    int FRegionId = 1;
    quint8 FPListId = 1;
    int FDeliveryDate = 0;
    int FPayDate = 0;
    Money FDiscountPercent;
    Money FFractionDiscount;
    Money FCashRecived;
    Money FCashReturned;
    quint32 FCustId = 0;
    QString FCustName;
    quint32 FCustIdOld = 0;
    Money FCurrencyFactor = Money::fromRaw(Money::Scale);
    int FCurrencyId = 1;
    Money FValueX;
    bool FDependsOnMan = false;
    bool FManChosen = false;
    std::unique_ptr<TBaseCustomer> FCustomer;
    quint32 FManId = 0;
    quint32 FDefOwnerId = 0;
    TSalePurchDetItem *FModifiedDet = nullptr;
    std::unique_ptr<TPurchSalesDataCatList> FVatCatList;
    bool FInsideOnFriendNotify = false;
    // DoRecalcTotal runs for a change of a line.
    bool FFromLineChange = false;
    // The invoice a return is made from (LoadFromDoc), before the document names it.
    qint64 FSourceDocId = 0;
    // The invoice whose entries FSourceCuts and FSourceAdds hold (-1: none read).
    qint64 FSourceEntriesOf = -1;
    std::vector<TSourceEntry> FSourceCuts, FSourceAdds;
    // The deductions, additions and fraction discount are the invoice's (the last totals
    // were a return's of an invoice's lines).
    bool FSharesTaken = false;

private:
    // What a rolled-back save takes back: the row keys and the lists as they were.
    struct TSnapshot
    {
        quint32 Idx = 0;
        quint32 CustIdOld = 0;
        int VatId = 0;
        Money VatPercent;
        std::unique_ptr<TSalePurchDocList> Adds, Cuts, Taxes, Payments;
    };
    std::unique_ptr<TSnapshot> FSnapshot;
};
