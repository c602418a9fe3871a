#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "documents/DocComponent.h"
#include "foundation/Money.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "trade/PurchSalesData.h"

class TBaseCustomer;
class TCacheListVAT;
class TCacheSalesMan;
class TSalePurchDoc;
class TSalePurchDocDetails;
class TSalePurchModule;

// The document type of sale and purchase documents: the deductions and additions a new
// document of the type starts with (its extra data "cuts" and "adds", comma-separated ids)
// and its numbering, per branch or by the type's own counter.
class TSalePurchDocType : public TStoreDocType
{
public:
    using TStoreDocType::TStoreDocType;
    QString ClassName() const override { return QStringLiteral("TSalePurchDocType"); }

    void LoadExternalOptions() override;
    void GetNewDocCode(QString &Code) override;
    bool UpdateDocCounter() override;
    bool CounterRowToRaise(int &Kind, qint64 &TypeId, qint64 &BranchId) override;
    // How a document of the type moves its party's balance.
    virtual TDocEffect GetOwnerEffect() { return GetCustEffect(); }
    TDocEffect OwnerEffect() { return GetOwnerEffect(); }

    // At most this many ids are read from each list.
    static constexpr int MaxAddsCuts = 10;
    const std::vector<quint32> &Cuts() const { return FCuts; }
    const std::vector<quint32> &Adds() const { return FAdds; }

protected:
    std::vector<quint32> FCuts;
    std::vector<quint32> FAdds;
};

// What a return's line takes back from the invoice line it returns: that line's quantity
// and amounts as the invoice stores them, and what the earlier returns of it took (the line's
// own stored row left out). Quantities are in the item's smallest unit.
struct TReturnedLine
{
    // The invoice line was found.
    bool Found = false;
    // Sold without and with its bonus; what the earlier returns took, without and with theirs.
    Money Sold, SoldAll, Returned, ReturnedAll;
    // A line's amounts: its quantity times its price, its net before VAT, its two discounts,
    // its shares of the document's deductions and additions, its VAT.
    struct TAmounts
    {
        Money Value, Net, Disc1, Disc2, Cuts, Adds, Vat;
    };
    // The invoice line's, and the sums of the earlier returns'.
    TAmounts Line, Taken;
    // The invoice line's discount percents.
    Money Disc1P, Disc2P;
};

// One line of a sale or purchase document: the store line with its values before and after
// VAT, the consumer price, and the shares of document-level amounts it receives.
class TSalePurchDetItem : public TStoreDetItem
{
public:
    using TStoreDetItem::TStoreDetItem;

    TSalePurchDoc *Doc() const;
    TSalePurchDocDetails *Owner() const;
    TSalePurchDocType *MyTypeData() const;

    // --- TStoreDetItem ---
    // The quantity times the price to the cent: what the line shows, prints, bills and
    // books, and what its discounts and VAT are taken from.
    Money GetQtyValue() const override;
    Money GetNetDisplayValue() const override;
    bool LoadCharacteristics() override;
    // A return's line of an invoice line states the VAT it takes back of that line.
    Money GetVatValue() const override;
    // A return's line of an invoice line keeps the invoice's price and discounts.
    bool CanEditField(int FieldId) override;
    void SetItemValue(Money Value) override;
    void SetItemValueAfterVat(Money Value) override;
    // A line of a return made from its invoice (SourceCapped) gives back at most what its
    // invoice line has left, as the stock check first allows it.
    bool ValidateQty(Money &Allowed, Money Qty) override;
    // The quantity check of the save; a purchase made back from its invoice is held to the
    // invoice line there too (a sale's return is, through ValidateQty).
    bool CheckQty() override;
    bool MyUseVat() const override;

    // --- overridable steps ---
    virtual double GetPriceAfterVat() const { return GetUnitPriceVAT(); }
    virtual double GetPriceBeforeVat() const { return GetUnitPrice(); }
    virtual Money GetValueAfterVat() const;
    virtual Money GetValueBeforeVat() const;
    virtual Money GetValueBeforeDiscount() const;
    virtual Money GetConsumerPrice() const { return FSPrice; }
    virtual void SetConsumerPrice(Money Value);

    double PriceAfterVat() const { return GetPriceAfterVat(); }
    double PriceBeforeVat() const { return GetPriceBeforeVat(); }
    Money ValueAfterVat() const { return GetValueAfterVat(); }
    Money ValueBeforeVat() const { return GetValueBeforeVat(); }
    Money ValueB4Discount() const { return GetValueBeforeDiscount(); }
    Money ConsumerPrice() const { return GetConsumerPrice(); }
    // The quantity times the price as it is typed, to the cent: with prices that include VAT
    // the price with VAT, else the value before discount. A line's printed price times its
    // quantity gives this.
    Money ValueB4DiscountAsTyped() const;
    // The line's value as its grid shows and prints it beside its price: with VAT beside a
    // price typed with VAT (the column is typed so: a value typed there is taken as with
    // VAT; 3 x 57.50 read 150.00 beside it), else the value before VAT.
    Money ValueAsTyped() const;
    // A real line: it has an item and is not a note.
    bool IsReal() const { return ItemIdValue() != 0 && !IsMemo(); }

    // The shares the document spreads into its lines, kept without a change notice (the
    // document spreads them while it recomputes).
    void QuietSetItemCuts(Money Value) { FItemCuts = Value; }
    void QuietSetRoundDisc(Money Value) { FRoundDisc = Value; }
    void QuietSetVatValue(Money Value) { FVatValue = Value; }
    // The VAT percent and category the invoice gives every line.
    void QuietSetVat(Money Percent, int VatSlicId);
    // What a return copies of its source line.
    void SetSourceLine(quint32 SrcDetId, int SrcQty)
    {
        FSrcDetId = SrcDetId;
        FSrcQty = SrcQty;
    }

    // --- a return's line of an invoice line ---
    // The line returns part or all of an invoice's line: a return's line made from it (not
    // once that line is known to be no invoice's).
    bool ReturnsSourceLine() const;
    // The invoice line and its earlier returns, read once (Fresh: read again now).
    const TReturnedLine &SourceLine(bool Fresh = false);
    // The line takes its share of the invoice line for its quantity: each of the invoice
    // line's discounts, deductions, additions, net and VAT in proportion, to the money's
    // digits (the discount percents stay the invoice's); the return that brings what is left
    // of the line takes what the earlier returns left of each. What its own quantity times
    // the price gives beyond that net is its rounding (the fraction discount), so that the
    // returns of a line never add up to more than the invoice line. Nothing changes while
    // the invoice line is not found.
    void TakeSourceShare();
    // The line gives back part of an invoice line and is held to what that line has left: a
    // line of a sale's return made from its invoice, or of another document that limits its
    // lines to their source (LimitsToSource) whose source line moved the stock the other way.
    bool SourceCapped();
    // What the invoice line has left to return, in this line's unit: what it gave (with its
    // free quantity) less what its other returns took, this line's own stored row excepted.
    // Locked: inside the save's transaction, the invoice line's row held, as stored now
    // (not as the transaction first read the database), by reads that hold what they read.
    Money LeftToReturn(bool Locked = false);
    // Inside the save's transaction, the invoice line's row held: what it gave (with its free
    // quantity) less what was given back of it, in the item's smallest unit, as stored now.
    // Its other returns are every stored row made from it but this line's own, or with
    // OtherDocsOnly but any row of this document.
    Money HeldLeftOfSource(bool OtherDocsOnly);
    // False, with the refusal that says what is left, when the line's quantity (with its
    // free quantity) goes beyond what its invoice line has left.
    bool CheckLeftToReturn(bool Locked = false);

private:
    std::unique_ptr<TReturnedLine> FSourceLine;
    // The VAT share taken (TakeSourceShare ran).
    bool FShareTaken = false;
    Money FShareVat;
};

// The lines of a sale or purchase document: the sums of their discounts and the spreading
// of document-level amounts over them.
class TSalePurchDocDetails : public TStoreDocDetails
{
public:
    using TStoreDocDetails::TStoreDocDetails;
    QString ClassName() const override { return QStringLiteral("TSalePurchDocDetails"); }

    TSalePurchDetItem *Items(int i) const { return static_cast<TSalePurchDetItem *>(TStoreDocDetails::Items(i)); }
    TSalePurchDoc *Doc() const;

    // --- TStoreDocDetails ---
    void OnChildModified(TDocChild *Child, bool Notify) override;
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
    TStoreDetItem *DoCopyItem(TStoreDetItem *Source) override;
    void AfterAddItem(TStoreDetItem *Line) override;
    // The sum of the lines' values, each to the cent as the line has it.
    Money GetItemsVal() const override;
    // A return of invoice lines holds those lines' rows to COMMIT and checks its lines again
    // against what they have left as stored now: two returns of one line saved at the same
    // moment never give back more than it sold.
    bool HoldSourceLines() override;

    // --- overridable steps ---
    virtual Money GetDirctDiscount() const;
    virtual Money GetDirctDiscount1() const;
    virtual Money GetDirctDiscount2() const;
    // The amount spread over the real lines by their share of Total (0 each when Total is
    // not positive).
    virtual void SetItemsVAT(Money Amount, Money Total);
    virtual void SetItemsAdds(Money Amount, Money Total);
    virtual void SetItemsCuts(Money Amount, Money Total);
    virtual void SetRoundDiscount(Money Amount, Money Total);
    // The discount on the total spread as the lines' first discounts; the last real line
    // takes what rounding left, so that they add up to the discount exactly.
    void SetDirctDiscount1(Money Discount, Money Total);
    void SetDirctDiscount2(Money Amount, Money Total);

    Money DirctDiscount() const { return GetDirctDiscount(); }
    Money DirctDiscount1() const { return GetDirctDiscount1(); }
    Money DirctDiscount2() const { return GetDirctDiscount2(); }
    // Changes of the lines are not told to the header while set.
    bool StopNotify() const { return FStopNotify; }

protected:
    // The share of Amount of a line worth Value: Amount x Value / Total.
    static Money Share(Money Amount, Money Value, Money Total);
    bool FStopNotify = false;
};

// The ceramic totals of a document: how many lines of ceramic items with a carton area,
// their cartons and weight.
class TCeramicData : public TDocComponent
{
public:
    using TDocComponent::TDocComponent;
    QString ClassName() const override { return QStringLiteral("TCeramicData"); }
    void OnFriendNotify(TDocComponent *Sender, int Value) override;
    int ItemsCount() const { return FItemCount; }
    int CartonCount() const { return FCartonCount; }
    float TotalWeight() const { return FWeight; }
    // Counts the lines again.
    void Recount();

private:
    int FItemCount = 0;
    int FCartonCount = 0;
    float FWeight = 0;
    bool FInsideOnFriendNotify = false;
};

// A sale or purchase document: a stock document with the sales header and, in the ceramics
// trade, the ceramic totals.
class TSalePurchDoc : public TStoreDoc
{
public:
    TSalePurchDoc(TModule *Module, qint16 DocType);
    ~TSalePurchDoc() override;
    QString ClassName() const override { return QStringLiteral("TSalePurchDoc"); }

    TSalePurchModule *Module() const;
    TSalePurchDocType *TypeData() const;
    TSalePurchDocDetails *Items() const { return static_cast<TSalePurchDocDetails *>(FItems); }
    TPurchSalesData *SalesData() const { return FSalesData; }
    TCeramicData *CeramicData() const { return FCeramicData; }
    TBaseCustomer *Customer() const;
    bool UseVat() { return GetUseVat(); }
    bool UseManualCost() { return GetDocUseUnitManualCost(); }
    bool DiscountOnTotal() { return GetDiscountOnTotal(); }
    int ManType() { return GetManType(); }
    TCacheSalesMan *CurrentMan() { return GetCurrentMan(); }
    TCacheSalesMan *DocMan() { return GetDocMan(); }
    Money Prev_Balance() { return PrevBalance(); }
    Money After_Balance() { return AfterBalance(); }
    QString DocTotal() const { return RepGetDocTotal(); }
    QString DocSalesHasVAT() const { return RepGetDocSalesHasVAT(); }
    QString DocSalesNoVAT() const { return RepGetDocSalesNoVAT(); }
    QString InvPayType(TLangOption Lang) { return RepGetInvPayType(Lang); }
    TCacheListVAT *CacheLstVAT() { return GetCacheLstVAT(); }
    bool MyZatcaRegistered() const { return FMyZatcaRegistered; }
    void SetMyZatcaRegistered(bool Value) { FMyZatcaRegistered = Value; }

    // --- overrides ---
    std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) override;
    void CreateComponents() override;
    bool CanUseField(int FieldId) override;
    bool CanEditField(int FieldId) override;
    std::unique_ptr<TStoreDocDetails> CreateDetails() override;
    bool GetVatInPrice() override;
    // A new or loaded document answers as the one it becomes while its components work.
    bool DoNew() override;
    bool DoLoad(qint64 DocId) override;
    void SetLang(TLangOption Value) override;

    // --- overridable steps ---
    virtual bool GetDiscountOnTotal();
    virtual bool GetDocUseUnitManualCost() { return false; }
    virtual TCacheSalesMan *GetCurrentMan();
    virtual TCacheSalesMan *GetDocMan();
    virtual void UseMan(TCacheSalesMan *Man);
    virtual void SetOwnerId(quint32 Id);
    virtual std::unique_ptr<TPurchSalesData> CreateSalesData();
    virtual bool GetUseVat();
    virtual bool MustPayCash();
    virtual int GetManType();
    virtual QString RepGetInvPayType(TLangOption Lang);
    virtual bool DependsOnSourceDoc();
    virtual Money PrevBalance();
    virtual Money AfterBalance();
    // Choosing a customer sets the salesman of the customer (the sales documents decide).
    virtual bool LinkCustToMan() { return false; }
    virtual bool CanEditItemValue();
    virtual bool CanEditPrice() { return true; }
    virtual bool VatFixedForInvoice();
    virtual QString RepGetDocTotal() const;
    virtual QString RepGetDocSalesHasVAT() const;
    virtual QString RepGetDocSalesNoVAT() const;

    TCacheListVAT *GetCacheLstVAT();
    bool IsExport() const { return DocType() == 323; }
    bool IsPOSDoc() { return GetIsPOS(); }
    bool IsReturnDoc() { return GetIsReturn(); }
    // Forgets the held salesman (a loaded header names its own).
    void ClearDocMan() { FOrginalManId = 0; }

protected:
    TPurchSalesData *FSalesData = nullptr; // owned by the component list
    TCeramicData *FCeramicData = nullptr;  // owned by the component list
    // The men are kept by id and looked up in the workers list.
    quint32 FOrginalManId = 0;
    quint32 FCurrentManId = 0;
    bool FMyZatcaRegistered = false;

private:
    TCacheSalesMan *ManById(quint32 Id) const;
};

// A cell value of a grid as a customer id (0 when it is none).
quint32 VarToCustId(const QVariant &V);
