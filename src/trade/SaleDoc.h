#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "trade/SalePurchDoc.h"

class TSaleDoc;
class TSaleModule;

// ---- lines ---------------------------------------------------------------------------------

// The unit of a sale line. With "SalGlobalItemCost" the unit's cost is the store's average
// cost of the item in that unit rather than the unit's own stored cost.
class TSaleDetItemUnit : public TStoreDetItemUnit
{
public:
    using TStoreDetItemUnit::TStoreDetItemUnit;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TSaleDetItemUnit>(Det()); }
    QString GetSqlTemplate() const override;

protected:
    // With the store's cost the unit's query reads another cost than the item rows hold.
    bool UsesItemRows() const override;
};

// One line of a sale: its default price (price list or the customer's last price), the
// minimum-price check, the returnable quantity of a return line and the summed quantity and
// piece count of measured items.
class TSaleDetItem : public TSalePurchDetItem
{
public:
    using TSalePurchDetItem::TSalePurchDetItem;

    TSaleDoc *Doc() const;
    Money TotalItemsQty() const { return FTotalItemsQty; }
    int TotalItemCount() const { return FTotalItemCount; }

    // --- TStoreDetItem ---
    std::unique_ptr<TStoreDetItemUnit> CreateWorkUnit() override;
    QString GetCustomProps(int Index) const override;
    void SetUnitQty(Money Value) override;
    double GetUnitCost() const override;
    void GetDefUnitPrice() override;
    bool CanEditPrice() const override;
    // The price the line holds (the grid has just set it).
    bool ValidatePrice() const override;
    bool ShowQtyDialog() override;

    // --- overridable steps ---
    // A price typed for the line is not below the customer's minimum price.
    virtual bool ValidatePrice(Money Price);
    // The line's net unit price is not below the customer's minimum price.
    virtual bool IsValidPrice();

    // The customer's last sale price of the item, in the line's unit; 0 without one.
    Money GetCustLastPrice();
    // Gives every line of the same item the summed quantity and piece count.
    void SetItemGroupQty();
    static bool IsMeasuredNature(TItemNature Nature)
    {
        return Nature == in2D_Perimeter || Nature == in2D_Aread || Nature == in3D;
    }
    // The minimum price of the line's unit for the document's customer.
    Money MinimumPrice() const;

protected:
    // Price against the minimum; tells 3008 with both when it is below.
    bool CheckAgainstMinimum(Money Price);

    Money FTotalItemsQty;
    int FTotalItemCount = 0;

    friend class TSaleNoteDetails;
};

// A line of a debit or credit note: its value is its quantity value, nothing taken off.
class TSaleNoteDetItem : public TSaleDetItem
{
public:
    using TSaleDetItem::TSaleDetItem;
    Money GetNetB4VAT() const override;
    using TSaleDetItem::ValidatePrice;
    bool ValidatePrice(Money Price) override { return Price > Money(); }
    bool IsValidPrice() override { return GetUnitPrice() > 0; }
};

class TSaleDocDetails : public TSalePurchDocDetails
{
public:
    using TSalePurchDocDetails::TSalePurchDocDetails;
    QString ClassName() const override { return QStringLiteral("TSaleDocDetails"); }
    TSaleDetItem *Items(int i) const { return static_cast<TSaleDetItem *>(TSalePurchDocDetails::Items(i)); }
    TSaleDetItem *GetItems(int i) const { return Items(i); }

    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
    bool DoLoad(qint64 DocId) override;
    // A frozen item is refused on a sale line (3012).
    bool ValidateCanUseFreez() override;
    // The held invoices take the line objects out and put them back.
    std::vector<std::unique_ptr<TCollectionDocChild>> TakeLines();
    void PutLines(std::vector<std::unique_ptr<TCollectionDocChild>> &Lines);
};

class TSaleNoteDetails : public TSaleDocDetails
{
public:
    using TSaleDocDetails::TSaleDocDetails;
    QString ClassName() const override { return QStringLiteral("TSaleNoteDetails"); }
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
    // A note copies the line without its discounts, shares and rounding.
    TStoreDetItem *DoCopyItem(TStoreDetItem *Source) override;
};

// ---- e-invoicing -----------------------------------------------------------------------------

// The e-invoice component of a sale document; the e-invoicing library supplies it.
class TZatcaDocIntegration : public TDocComponent
{
public:
    using TDocComponent::TDocComponent;
    QString ClassName() const override { return QStringLiteral("TZatcaDocIntegration"); }
    virtual bool CheckCompliance(QString &Msg) = 0;
    virtual bool ReportingOrClearance(QString &Msg) = 0;
    // Whether this save of the document stores its e-invoice in the unit's chain and gives
    // the document its number there, just before (see TDocBasicData::SetNumberLate).
    virtual bool TakesNumberLate() { return false; }
    // The answer to the sending that followed the last save, given once (empty when nothing
    // was sent there).
    virtual QString TakeSendAnswer(bool &Ok)
    {
        Ok = false;
        return QString();
    }
};

namespace SaleZatcaHooks {
// Whether an e-invoicing unit is bound to this workstation (none: no).
extern std::function<bool()> FMachineCanUseZatca;
// The component of a document (none: it cannot be made).
extern std::function<std::unique_ptr<TZatcaDocIntegration>(TSaleDoc *Doc)> FCreateZatcaIntegration;
} // namespace SaleZatcaHooks

// ---- headers ---------------------------------------------------------------------------------

// The sales header: the sale checks, the new document's customer and salesman, the
// fraction discount.
class TDocSalesData : public TPurchSalesData
{
public:
    using TPurchSalesData::TPurchSalesData;
    QString ClassName() const override { return QStringLiteral("TDocSalesData"); }
    TSaleDoc *Doc() const;
    TSaleModule *Module() const;

    void SetCustMan() override;
    void RefreshParties() override;
    bool ValidateItemsZeroPrice() override;
    bool ValidateItemsPrices() override;
    bool ValidateDiscountPercent() override;
    bool CheckPaymentDate() override;
    bool CheckDocMan() override;
    bool CheckDocOwner() override;
    bool CheckDocOwnerDebt() override;
    bool CheckDocPayment() override;
    bool CheckCustDeptLimit() override;
    void GetNewDocMan() override;
    // Value: the new net the user typed, or 0 after a recalculation of the totals. True
    // when a fraction discount was set.
    bool DoTruncate(Money Value) override;

    void SetFractionDiscount(Money Value);
    // The customer's discount percent as the discount on the total.
    void UseCustomerDiscount();

protected:
    // Steps 5 and 6 of the new document's customer and salesman: the salesman's terms on
    // the customer, the customer's price list.
    void ApplyManTerms();
    bool IsReturn() const;
    // Whether the document's due date is checked against the credit days in force.
    bool HasCreditTerms() const;
    // A new credit document's due date: its date and the days in force.
    void ProposePayDate();
};

class TDocSalesDataPOS : public TDocSalesData
{
public:
    using TDocSalesData::TDocSalesData;
    QString ClassName() const override { return QStringLiteral("TDocSalesDataPOS"); }
    void GetNewDocMan() override;
    void SetCustMan() override;
};

// A note: prices, discount percent, payment date, debt, payment and limit are not checked.
class TDocSalesNoteData : public TDocSalesData
{
public:
    using TDocSalesData::TDocSalesData;
    QString ClassName() const override { return QStringLiteral("TDocSalesNoteData"); }
    bool ValidateItemsPrices() override { return true; }
    bool ValidateDiscountPercent() override { return true; }
    bool CheckPaymentDate() override { return true; }
    bool CheckDocOwnerDebt() override { return true; }
    bool CheckDocPayment() override { return true; }
    bool CheckCustDeptLimit() override { return true; }
};

class TDocExportSalesData : public TDocSalesData
{
public:
    using TDocSalesData::TDocSalesData;
    QString ClassName() const override { return QStringLiteral("TDocExportSalesData"); }
    void GetNewDocVat() override;
};

// ---- document type ---------------------------------------------------------------------------

// Under the zakat rules a type that moves the customer's balance keeps its date and shares
// the numbering of the invoice (301) or the return (305).
class TSaleDocType : public TSalePurchDocType
{
public:
    using TSalePurchDocType::TSalePurchDocType;
    QString ClassName() const override { return QStringLiteral("TSaleDocType"); }
    bool LoadFromRecordSet(TAbstractRecordSet *RecordSet) override;
};

// ---- documents -------------------------------------------------------------------------------

class TSaleDoc : public TSalePurchDoc
{
public:
    TSaleDoc(TModule *Module, qint16 DocType);
    QString ClassName() const override { return QStringLiteral("TSaleDoc"); }

    TSaleModule *Module() const;
    TDocSalesData *SalesData() const { return static_cast<TDocSalesData *>(FSalesData); }
    TSaleDocDetails *Items() const { return static_cast<TSaleDocDetails *>(FItems); }
    TZatcaDocIntegration *ZatcaIntegration() const { return FZatcaIntegration; }
    quint32 DefaultCustId() { return GetDefaultCustId(); }

    // --- overrides ---
    bool GetUpdatable() override;
    bool GetModified() override;
    std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) override;
    void CreateComponents() override;
    bool CanUseField(int FieldId) override;
    bool UseGlobCost() override;
    bool GetRoundVatPrice() override;
    std::unique_ptr<TStoreDocDetails> CreateDetails() override;
    bool GetUseSpecifications() override;
    bool CanUseProp(int Index) override;
    std::unique_ptr<TPurchSalesData> CreateSalesData() override;
    bool LinkCustToMan() override;
    bool CanEditPrice() override;
    // A workstation that must e-invoice but could not make its component does not save; nor
    // does a tax invoice of a company without its VAT number (ValidateSellerVatNumber).
    bool DoValidate() override;
    // A new sale stored in the e-invoice chain is numbered just before the chain step.
    bool DoSave() override;

    // --- operations ---
    bool UseZakatSpec();
    static bool FreeBranchCustomer();
    static bool DontLinkCustomerToMan();
    // The default customer of the document's current branch.
    quint32 GetDefaultCustId();
    bool ZatcaFailed() const { return FZatcaFailed; }
    // A tax invoice or return names its seller by the company's VAT number: with VAT on, a
    // sale or return (a type that moves the customer's balance) of a company whose VAT number
    // is missing or not written as the authority writes it is refused in words that say where
    // to set it. Quotations and reservations issue no tax invoice; with VAT off none is needed.
    // The company is the one logged in to (read at log-in, kept by the company window).
    bool ValidateSellerVatNumber();
    // Told true before a save waits for the tax authority (the clearance of a standard
    // invoice after COMMIT) and false after: the window shows that it waits.
    std::function<void(bool Waiting)> OnZatcaWait;

protected:
    void CreateZatcaIntegration();
    // A document made before this workstation had its e-invoicing unit (a window left open
    // while the unit was made and onboarded) takes its component before it is saved.
    void CatchUpZatcaIntegration();
    int FRoundVatPrice = -1;
    TZatcaDocIntegration *FZatcaIntegration = nullptr; // owned by the component list
    bool FZatcaFailed = false;
};

class TSaleDocPOS : public TSaleDoc
{
public:
    using TSaleDoc::TSaleDoc;
    QString ClassName() const override { return QStringLiteral("TSaleDocPOS"); }
    bool GetIsPOS() override { return true; }
    std::unique_ptr<TPurchSalesData> CreateSalesData() override;
};

class TSaleReturnDoc : public TSaleDoc
{
public:
    using TSaleDoc::TSaleDoc;
    QString ClassName() const override { return QStringLiteral("TSaleReturnDoc"); }
    bool GetIsReturn() override { return true; }
    bool DependsOnSourceDoc() override { return true; }
};

class TSaleReturnPOSDoc : public TSaleReturnDoc
{
public:
    using TSaleReturnDoc::TSaleReturnDoc;
    QString ClassName() const override { return QStringLiteral("TSaleReturnPOSDoc"); }
    bool GetIsPOS() override { return true; }
    std::unique_ptr<TPurchSalesData> CreateSalesData() override;
};

// Debit and credit notes: their pair of types is made on first use.
class TSaleNoteDoc : public TSaleDoc
{
public:
    using TSaleDoc::TSaleDoc;
    QString ClassName() const override { return QStringLiteral("TSaleNoteDoc"); }
    std::unique_ptr<TPurchSalesData> CreateSalesData() override;
    std::unique_ptr<TStoreDocDetails> CreateDetails() override;
    bool CanEditPrice() override { return true; }
    bool DoValidate() override;
    // Makes types 321 and 322 when Type is not among the cached types.
    static bool CheckMyDataType(qint16 Type, TAbstractDbEngine *Engine = nullptr);
};

class TSaleDebtNoteDoc : public TSaleNoteDoc
{
public:
    using TSaleNoteDoc::TSaleNoteDoc;
    QString ClassName() const override { return QStringLiteral("TSaleDebtNoteDoc"); }
};

class TSaleCreditNoteDoc : public TSaleNoteDoc
{
public:
    using TSaleNoteDoc::TSaleNoteDoc;
    QString ClassName() const override { return QStringLiteral("TSaleCreditNoteDoc"); }
};

// Export invoices and their returns: their pair of types is made on first use; the invoice
// VAT is fixed for the invoice.
class TSaleExportDoc : public TSaleDoc
{
public:
    using TSaleDoc::TSaleDoc;
    QString ClassName() const override { return QStringLiteral("TSaleExportDoc"); }
    std::unique_ptr<TPurchSalesData> CreateSalesData() override;
    bool VatFixedForInvoice() override { return true; }
    // Makes types 323 and 324 when Type is not among the cached types.
    static bool CheckMyDataType(qint16 Type, TAbstractDbEngine *Engine = nullptr);
    // The start-up step: the export types exist.
    static bool CheckExportDataType(TAbstractDbEngine *Engine = nullptr) { return CheckMyDataType(323, Engine); }
};

class TSaleExportDocRet : public TSaleExportDoc
{
public:
    using TSaleExportDoc::TSaleExportDoc;
    QString ClassName() const override { return QStringLiteral("TSaleExportDocRet"); }
    bool GetIsReturn() override { return true; }
    bool DependsOnSourceDoc() override { return true; }
};

// The document of a sale type: its kind follows the type (point of sale, return, note,
// export); the note and export types are made first when missing.
std::unique_ptr<TDoc> MakeSaleDoc(TModule *Module, qint16 DocType);
