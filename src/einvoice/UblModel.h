#pragma once

// The electronic invoice in memory: the UBL 2.1 invoice model that is written as XML for
// the tax authority. It computes every derived amount itself (line net amounts, VAT per
// category, invoice totals), rounding each amount to two decimals half to even as it is
// formed. Amounts are exact four-decimal values (Money); unit prices keep the decimals the
// document computed with (TUblPrice); only the invoiced quantity is a double, as documents
// hand it over. An invoice filled from a document may give a line's amount and a
// category's VAT as the document computed them: the invoice then states the document's
// own figures instead of computing them again.
//
// Names of the form BT_nnn are the business-term numbers of the European e-invoicing
// standard EN 16931; they are aliases of the named value beside them.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/JsonObjects.h"
#include "foundation/Money.h"
#include "einvoice/UblXmlWriter.h"

class TUblXmlWriter;

class TUBlInvoiceBase;
class TUblInvoiceData;
class TUblVatCatItems;
class TUblInvoiceLines;

// An amount rounded to two decimals, half to even, on its exact value.
Money RoundTo2Digit(Money Value);
// a × b / Divisor of two scaled values rounded once to two decimals, half to even; the
// product is formed exactly. Raises EMoneyOverflow when the result does not fit.
Money RoundedProduct(Money A, Money B, qint64 Divisor = 1);
// The amount as the invoice writes it: two decimals, a point, no thousands separator.
QString UblAmountText(Money Value);
TAsciiNumber UblAmountChars(Money Value);

// A unit price as exact as the document computed it: eight decimals. Prices are not amounts
// of the invoice: no rule limits their decimals, and cutting them to cents would state line
// amounts the document never computed.
class TUblPrice
{
public:
    static constexpr qint64 Scale = 100000000;

    constexpr TUblPrice() = default;
    // A four-decimal value as a price (implicit: amounts are prices too).
    TUblPrice(Money Value);
    static constexpr TUblPrice fromRaw(qint64 Raw)
    {
        TUblPrice p;
        p.FRaw = Raw;
        return p;
    }
    // The nearest eight-decimal value of a price held as a double, half to even.
    static TUblPrice fromDouble(double Value);

    constexpr qint64 raw() const { return FRaw; }
    // At least two decimals, then as many as the price has: 10.00, 7.125, 10.73478.
    QString Text() const;
    TAsciiNumber Chars() const;
    // The price times a quantity rounded once to two decimals, half to even.
    Money Times(double Qty) const;

    TUblPrice operator+(Money Value) const { return fromRaw(FRaw + TUblPrice(Value).FRaw); }
    TUblPrice operator-(Money Value) const { return fromRaw(FRaw - TUblPrice(Value).FRaw); }
    constexpr bool operator==(const TUblPrice &) const = default;
    constexpr auto operator<=>(const TUblPrice &) const = default;

private:
    qint64 FRaw = 0;
};
// The invoiced quantity as the invoice writes it: the shortest decimal text with a point.
QString UblQuantityText(double Qty);

// The previous-invoice hash of an invoice that has none before it: Base64 of the
// lower-case hexadecimal SHA-256 of "0", as the tax authority publishes it.
extern const QString ZatcaInitialPIH;

class TUblBaseClass
{
public:
    TUblBaseClass() = default;
    virtual ~TUblBaseClass() = default;
    TUblBaseClass(const TUblBaseClass &) = delete;
    TUblBaseClass &operator=(const TUblBaseClass &) = delete;

    // Writes the object as the next content of the writer's open element (nothing in the
    // base).
    virtual void WriteXML(TUblXmlWriter &W);
    virtual void ClearData() {}
    // The object written alone, without the wrapping element: a debugging aid.
    virtual QString XMLAsString();
};

// A national address.
class TUblLocation : public TUblBaseClass
{
public:
    TUblLocation() { ClearData(); }
    void WriteXML(TUblXmlWriter &W) override;
    void ClearData() override;
    // Reads the members of a national address ("CityName", "StreetName", ...); a missing
    // member reads as an empty text.
    void LoadFromJson(const TJsonDoc &Json);

    QString city;
    QString city_subdivision;
    QString Street;
    QString Plot_identification;
    QString Building;
    QString Postal_zone;
    QString Country_Subentity;
    QString CountryId;
};

// A party of the invoice (seller or buyer).
class TUblBaseCustomerInfo : public TUblBaseClass
{
public:
    TUblBaseCustomerInfo();
    void WriteXML(TUblXmlWriter &W) override;
    // The container with the party's identification and registration name only.
    void WriteNameXML(TUblXmlWriter &W);
    // The container element alone.
    void WriteEmptyXML(TUblXmlWriter &W);
    void ClearData() override;

    virtual QString GetContainerString() const = 0;
    // The party's identifier and its scheme; false when it has none.
    virtual bool GetIdTypeData(QString &Id, QString &Scheme) const;
    static void GetIdTypeDataNone(QString &Id, QString &Scheme);

    QString VAT_name() const { return FVAT_name; }
    void SetVAT_name(const QString &Value) { FVAT_name = Value; }
    QString VAT_number() const { return FVAT_number; }
    void SetVAT_number(const QString &Value) { FVAT_number = Value; }
    TUblLocation &Location() { return *FLocation; }
    const TUblLocation &Location() const { return *FLocation; }

    bool FIsEmpty = false;

protected:
    void WritePartyIdentification(TUblXmlWriter &W) const;

    std::unique_ptr<TUblLocation> FLocation;
    QString FVAT_name;
    QString FVAT_number;
};

// The buyer.
class TUblCustomerInfo : public TUblBaseCustomerInfo
{
public:
    QString GetContainerString() const override { return QStringLiteral("cac:AccountingCustomerParty"); }
    bool GetIdTypeData(QString &Id, QString &Scheme) const override;
    void ClearData() override;

    QString IdentityNo;
    QString IdentityType;
};

// The seller.
class TUblSupplierInfo : public TUblBaseCustomerInfo
{
public:
    QString GetContainerString() const override { return QStringLiteral("cac:AccountingSupplierParty"); }
};

// The seller as the e-invoicing unit knows it, with the unit's keys and certificates.
class TUblEGSUnitInfo : public TUblSupplierInfo
{
public:
    bool GetIdTypeData(QString &Id, QString &Scheme) const override;

    QString uuid;
    QString CRN_number;
    QString branch_name;
    QString private_key;
    QString Compliance_certificate;
    QString Compliance_Password;
    QString Compliance_api_secret;
    QString production_certificate;
    QString production_Password;
    QString production_api_secret;
    QString branch_industry;
    bool IsReady = false;
};

// One allowance or charge, of the document or of a line or price.
class TUblAllowanceCharge : public TUblBaseClass
{
public:
    TUblAllowanceCharge() { ClearData(); }
    void ClearData() override;
    // FAmount rounded; when it is 0, BaseAmount × Factor rounded.
    Money GetAmount() const;
    // Writes the allowance or charge with its tax category: the supported category of its
    // code, else the used one.
    void WriteItemXML(TUblXmlWriter &W, const TUblVatCatItems *Supported, const TUblVatCatItems *Used) const;

    Money Amount() const { return FAmount; }
    Money Factor() const { return FFactor; }
    Money Percentage() const { return FFactor; }
    Money BaseAmount() const { return FBaseAmount; }
    QString Reason() const { return FReason; }
    QString ReasonCode() const { return FReasonCode; }
    QString VAT_Type() const { return FVAT_Type; }
    void SetVAT_Type(const QString &Value) { FVAT_Type = Value; }

    bool IsCharge = false;
    Money FAmount;
    Money FFactor;
    Money FBaseAmount;
    QString FReason;
    QString FReasonCode;
    QString FVAT_Type;
};

class TUblAllowanceCharges : public TUblBaseClass
{
public:
    explicit TUblAllowanceCharges(int Count = 0);
    // Every item in order.
    void WriteXML(TUblXmlWriter &W) override;
    void ClearData() override { Clear(); }
    void Clear() { FItems.clear(); }

    // A new item appended, or none when both the amount and the base amount are 0.
    TUblAllowanceCharge *AddItem(const QString &ReasonCode, const QString &Reason, Money BaseAmount, Money Amount,
                                 Money Factor);
    TUblAllowanceCharge *AddSimpleItem(Money Amount) { return AddItem({}, {}, Money(), Amount, Money()); }
    Money Sum() const;

    int Count() const { return int(FItems.size()); }
    TUblAllowanceCharge *Items(int Index) const { return FItems.at(size_t(Index)).get(); }

    // The invoice's supported VAT categories (not owned) and its used ones (not owned),
    // where the writer finds each item's tax category.
    TUblVatCatItems *FSupportedVatItems = nullptr;
    TUblVatCatItems *FUsedVatItems = nullptr;

protected:
    virtual bool ItemsAreCharges() const = 0;

    std::vector<std::unique_ptr<TUblAllowanceCharge>> FItems;
};

class TUblAllowances : public TUblAllowanceCharges
{
public:
    using TUblAllowanceCharges::TUblAllowanceCharges;

protected:
    bool ItemsAreCharges() const override { return false; }
};

class TUblCharges : public TUblAllowanceCharges
{
public:
    using TUblAllowanceCharges::TUblAllowanceCharges;

protected:
    bool ItemsAreCharges() const override { return true; }
};

// One VAT category of the invoice with the amounts it taxes.
class TUblVatCatItem : public TUblBaseClass
{
public:
    void ClearData() override;
    // The category as "cac:TaxCategory" ("cac:ClassifiedTaxCategory" with IsItemTax).
    // WriteCategoryXML names the element: code, percentage, with WithReasons the exemption
    // reason of a 0 % category, and the tax scheme.
    void WriteXML(TUblXmlWriter &W) override;
    void WriteCategoryXML(TUblXmlWriter &W, const char *ElementName, bool WithReasons) const;
    // The category's "cac:TaxSubtotal".
    virtual void WriteTaxSubTotalXML(TUblXmlWriter &W) const;

    Money LineNetAmount() const { return RoundTo2Digit(FLineNetAmount); }
    Money DocAllowance() const { return RoundTo2Digit(FDocDiscount); }
    Money DocCharge() const { return RoundTo2Digit(FDocCharge); }
    Money TaxableAmount() const;
    Money BT_116() const { return TaxableAmount(); }
    Money Percentage() const;
    Money BT_119() const { return Percentage(); }
    Money VatAmount() const;
    Money BT_117() const { return VatAmount(); }
    QString VatCategoryCode() const { return VatType; }
    QString BT_118() const { return VatType; }
    QString ExemptionReasonCode() const { return FReasonCode; }
    QString ExemptionReasonText() const { return FReasonText; }

    QString VatType; // "S", "Z", "E" or "O"; at most three characters
    Money FPercent;
    Money FLineNetAmount;
    Money FDocCharge;
    Money FDocDiscount;
    // The VAT the document booked for the category; without it the taxable amount times the
    // percentage. A document rounds the VAT of each line, so its category VAT may differ by
    // cents from the category's own product: the invoice states the document's.
    std::optional<Money> FDocVat;
    bool IsItemTax = false;
    QString FReasonText;
    QString FReasonCode;
};

class TUblVatCatItems : public TUblBaseClass
{
public:
    void WriteXML(TUblXmlWriter &W) override;
    void ClearData() override { Clear(); }
    void Clear() { FItems.clear(); }

    // The category of that code when there is one (unchanged), else a new one appended.
    TUblVatCatItem *AddItem(const QString &Code, const QString &ReasonCode, Money Percent, const QString &ReasonText);
    TUblVatCatItem *AddItem(const QString &Code, Money Percent) { return AddItem(Code, {}, Percent, {}); }
    int IndexOf(const QString &Code) const;
    // The first category whose percentage is Percent, or -1.
    int IndexOfPercent(Money Percent) const;
    TUblVatCatItem *Find(const QString &Code) const;

    virtual void LoadFromInvLines(TUblInvoiceLines &Lines);
    virtual void LoadFromDocAllowance(const TUblAllowanceCharges &Charges, const TUblAllowanceCharges &Allowances);
    virtual void LoadFromVatItems(const TUblVatCatItems &Items);
    // The two "cac:TaxTotal" elements: the first with a subtotal per category.
    virtual void WriteTaxTotalsXML(TUblXmlWriter &W) const;
    Money SumVatAmount() const;

    int Count() const { return int(FItems.size()); }
    TUblVatCatItem *Items(int Index) const { return FItems.at(size_t(Index)).get(); }

    TUblInvoiceData *FInvProps = nullptr;

private:
    std::vector<std::unique_ptr<TUblVatCatItem>> FItems;
};

// One line of the invoice.
class TUblInvoiceLine : public TUblBaseClass
{
public:
    TUblInvoiceLine(bool UseLineDiscount, bool UsePriceDiscount, bool UseProps);
    void WriteXML(TUblXmlWriter &W) override;

    TUblPrice GrossPrice() const { return FGrossPrice; }
    TUblPrice BT_148() const { return GrossPrice(); }
    Money PriceDiscount() const;
    Money BT_147() const { return PriceDiscount(); }
    Money PriceCharge() const;
    TUblPrice NetPrice() const;
    TUblPrice BT_146() const { return NetPrice(); }
    Money PriceBaseQty() const { return Money::fromRaw(Money::Scale); }
    Money BT_149() const { return PriceBaseQty(); }
    Money LineAllowance() const;
    Money BT_136() const { return LineAllowance(); }
    Money LineCharge() const;
    Money BT_141() const { return LineCharge(); }
    Money LineExtAmount() const;
    Money LineNetAmount() const { return LineExtAmount(); }
    Money BT_131() const { return LineExtAmount(); }
    // The line's category code; an empty code is first taken from the supported category
    // of the line's percentage, else "S".
    QString VAT_Type();
    QString BT_151() { return VAT_Type(); }
    // The line's percentage; 0 with code "S" becomes the standard percentage.
    Money VAT_percent();
    Money LineVatAmount();
    Money AmountWithVAT();
    double BT_129() const { return FInvoicedQty; }

    TUblAllowances &GetLineDiscounts();
    TUblCharges *LineCharges() const { return FLineCharges.get(); }
    TUblAllowances *PriceDiscounts() const { return FPriceDiscounts.get(); }
    TUblCharges *PriceCharges() const { return FPriceCharges.get(); }
    QStringList *Properties() const { return FProperties.get(); }
    TUblInvoiceLines *Owner() const { return FOwner; }

    int FLineId = 0;
    QString FLineNote;
    double FInvoicedQty = 0;
    TUblPrice FGrossPrice;
    // The line's amount before its allowances and charges (quantity times net price) as the
    // document computed it; without it the net price times the quantity.
    std::optional<Money> FLineAmount;
    Money FVAT_percent;
    QString FVAT_Type;
    QString FItemName;
    QString FDescription;
    QString FUnitCode;
    QString FItemCode;

private:
    friend class TUblInvoiceLines;

    std::unique_ptr<TUblCharges> FPriceCharges;
    std::unique_ptr<TUblAllowances> FPriceDiscounts;
    std::unique_ptr<TUblCharges> FLineCharges;
    std::unique_ptr<TUblAllowances> FLineDiscounts;
    std::unique_ptr<QStringList> FProperties;
    bool FUsePriceDiscount = false;
    bool FUseLineDiscount = false;
    bool FUseProps = false;
    TUblInvoiceLines *FOwner = nullptr;
};

class TUblInvoiceLines : public TUblBaseClass
{
public:
    void WriteXML(TUblXmlWriter &W) override;
    void ClearData() override { Clear(); }
    void Clear() { FItems.clear(); }

    // A new line (price discounts as the invoice discounts on items), appended.
    TUblInvoiceLine *AddItem();
    // Appends a line made elsewhere.
    TUblInvoiceLine *Add(std::unique_ptr<TUblInvoiceLine> Line);

    int Count() const { return int(FItems.size()); }
    TUblInvoiceLine *Items(int Index) const { return FItems.at(size_t(Index)).get(); }

    TUblInvoiceData *FInvProps = nullptr;

private:
    std::vector<std::unique_ptr<TUblInvoiceLine>> FItems;
};

// The payment means codes (UN/EDIFACT 4461) and the instruction note.
class TUblPayments : public TUblBaseClass
{
public:
    void ClearData() override;
    void SetPaymentsCount(int Count);
    void SetPayment(int Index, const QString &Code);

    QString CancelationReason() const { return FCancelationReason; }
    void SetCancelationReason(const QString &Value) { FCancelationReason = Value; }

    QStringList FPayments;
    QString FCancelationReason;
};

// The reference to an earlier invoice (of a credit or debit note) and the
// previous-invoice hash.
class TUblPrevInvoiceRefrence : public TUblBaseClass
{
public:
    void ClearData() override;
    void Clear() { ClearData(); }
    void SetSourceInvData(const QString &InvoiceNumber, const QString &PrevHash, const QString &PaymentMethod,
                          const QString &RefrenceType, const QString &Reason);
    // The hash, or the published initial value when it is empty or "0".
    QString GetPrevInvHash() const;
    QString PrevInvHash() const { return GetPrevInvHash(); }
    bool Active() const { return FActive; }
    void SetActive(bool Value) { FActive = Value; }

    QString FInvoiceNumber;
    QString FPrevInvHash;
    QString FPayment_method;
    QString FPrevInvRefrence_type;
    QString FReason;
    bool FActive = false;
    // Whether "cac:BillingReference" is written: by the hash (when one is set), always (a
    // note or a return names the invoice it corrects), or never.
    enum TBillingMode { bmByHash = 0, bmAlways = 1, bmNever = 2 };
    TBillingMode FBillingMode = bmByHash;
};

enum TUblInvType { uitInvoice = 0, uitDebitNote = 1, uitCreditNote = 2 };
enum TUblInvSubTypeId {
    uistTax = 0,
    uistSimplefied = 1,
    uist3rdParty = 2,
    uistNominal = 3,
    uistExports = 4,
    uistSummary = 5,
    uistSelfBilled = 6
};

// A set of invoice sub-types.
class TUblInvSubType
{
public:
    TUblInvSubType() = default;
    TUblInvSubType(std::initializer_list<TUblInvSubTypeId> Ids)
    {
        for (TUblInvSubTypeId id : Ids)
            Include(id);
    }
    bool Contains(TUblInvSubTypeId Id) const { return FBits & (1u << Id); }
    void Include(TUblInvSubTypeId Id) { FBits |= (1u << Id); }
    void Exclude(TUblInvSubTypeId Id) { FBits &= ~(1u << Id); }
    bool IsEmpty() const { return FBits == 0; }
    bool operator==(const TUblInvSubType &) const = default;

private:
    unsigned FBits = 0;
};

// The invoice header.
class TUblInvoicBasicData : public TUblBaseClass
{
public:
    TUblInvoicBasicData();
    void ClearData() override;

    QString IssueTimeStamp() const { return FIssueDate + QLatin1Char('T') + FIssueTime; }
    // "388" invoice, "383" debit note, "381" credit note.
    QString InvTypeStr() const;
    // The seven-character sub-type name ("0100000" standard, "0200000" simplified).
    QString InvSubTypeStr() const;
    bool IsSimpleInvoice() const { return FInvSubType.Contains(uistSimplefied); }

    QString FInvUUId;
    quint32 FInvCounter = 0;
    QString FInvSerial;
    QString FIssueDate;
    QString FIssueTime;
    QString FDeliveryDate;
    QString FCurrencyId;
    TUblInvType FInvType = uitInvoice;
    TUblInvSubType FInvSubType;
    Money FInvRounding;
    bool FDiscountOnDoc = false;
    bool FDiscountOnItem = false;
    // Declared before the allowances and charges, which point at them.
    std::unique_ptr<TUblVatCatItems> FSupportedVatItems;
    std::unique_ptr<TUblAllowances> FInvAllowances;
    std::unique_ptr<TUblCharges> FInvCharges;
    std::unique_ptr<TUblPayments> FPayments;
    std::unique_ptr<TUblPrevInvoiceRefrence> FPrevInvRefrence;
};

// The invoice's monetary totals.
class TUblInvTotals : public TUblBaseClass
{
public:
    TUblInvTotals() { ClearData(); }
    void ClearData() override;
    // Sums the used categories' amounts.
    void BuildVatTotals(const TUblVatCatItems &Items);

    Money SumLineNetAmount() const { return FSumLineNetAmount; }
    Money BT_106() const { return FSumLineNetAmount; }
    Money SumDocAllowance() const { return FSumDocAllowance; }
    Money BT_107() const { return FSumDocAllowance; }
    Money SumDocCharge() const { return FSumDocCharge; }
    Money BT_108() const { return FSumDocCharge; }
    Money SumTaxableAmount() const { return FSumTaxableAmount; }
    Money BT_109() const { return FSumTaxableAmount; }
    Money SumVatValue() const { return FSumVatValue; }
    Money BT_110() const { return FSumVatValue; }
    Money TotalAmountWithVat() const { return FSumTaxableAmount + FSumVatValue; }
    Money BT_112() const { return TotalAmountWithVat(); }
    Money PrepaidAmount() const { return FPrepaidAmount; }
    Money BT_113() const { return FPrepaidAmount; }
    Money RoundingAmount() const { return FRoundingAmount; }
    Money BT_114() const { return FRoundingAmount; }
    Money DueAmount() const { return TotalAmountWithVat() - FPrepaidAmount + FRoundingAmount; }
    Money BT_115() const { return DueAmount(); }
    Money UnTaxableAmount() const { return FUnTaxableAmount; }

    TUblInvoiceData *FInvProps = nullptr;
    Money FPrepaidAmount;
    Money FRoundingAmount;
    Money FSumLineNetAmount;
    Money FSumDocCharge;
    Money FSumDocAllowance;
    Money FSumTaxableAmount;
    Money FSumVatValue;
    Money FUnTaxableAmount;
};

// The whole invoice model.
class TUblInvoiceData : public TUblBaseClass
{
public:
    explicit TUblInvoiceData(TUBlInvoiceBase *InvObj = nullptr);
    void ClearData() override;
    void PrepareNewInvoice() { ClearData(); }
    // Rebuilds the used categories from the supported ones, the lines and the document's
    // allowances and charges.
    void CalcTotals();
    // The standard VAT percentage of the invoice object (15 without one).
    Money VatPercentStandard() const;

    TUBlInvoiceBase *FInvObj = nullptr;
    std::unique_ptr<TUblInvoicBasicData> FInvData;
    std::unique_ptr<TUblCustomerInfo> FCustomer;
    std::unique_ptr<TUblInvoiceLines> FInvLines;
    std::unique_ptr<TUblInvTotals> FInvTot;
    std::unique_ptr<TUblVatCatItems> FVatItems;
};
