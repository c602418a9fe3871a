#pragma once

#include "documents/BaseDocType.h"

// The meaning of the bits of a type's option sets. Each set is read and written bit by
// bit; a bit number is taken modulo 128.
class TOptionSet
{
public:
    explicit TOptionSet(TMyBits *Bits = nullptr) : FBits(Bits) {}
    bool GetData(int Bit) const;
    void SetData(int Bit, bool Value);
    TMyBits *Bits() const { return FBits; }
    qint64 Value() const { return FBits ? FBits->Value() : 0; }

protected:
    TMyBits *FBits;
};

// Set 0: the item options of the program (expiry dates, batches, ...), taken from the
// application's settings on every load.
class TUseOptions : public TOptionSet
{
public:
    using TOptionSet::TOptionSet;
    bool ExpireDate() const { return GetData(0); }
    bool BatchNo() const { return GetData(1); }
    bool Properties() const { return GetData(2); }
    bool SerialNo() const { return GetData(3); }
    bool InventoryUnit() const { return GetData(4); }
    bool UseEndUserPrice() const { return GetData(5); }
    bool ItemDiscount() const { return GetData(6); }
    bool ManualPatch() const { return GetData(7); }
};

// Set 1: header fields shown.
class TShowOptions : public TOptionSet
{
public:
    using TOptionSet::TOptionSet;
    bool ShowNone() const { return GetData(0); }
    bool ShowCust() const { return GetData(1); }
    bool ShowPriceList() const { return GetData(2); }
    bool ShowMan() const { return GetData(3); }
    bool ShowNotes() const { return GetData(4); }
    bool ShowOtherDate() const { return GetData(5); }
    bool ShowFlags() const { return GetData(6); }
    bool ShowPaperNo() const { return GetData(7); }
    bool ShowPayDate() const { return GetData(8); }
};

// Set 2: totals shown.
class TMoneyOptions : public TOptionSet
{
public:
    using TOptionSet::TOptionSet;
    bool ShowTotal() const { return GetData(0); }
    bool ShowDiscount() const { return GetData(1); }
    bool ShowOtherDiscount() const { return GetData(2); }
    bool ShowSaleTax() const { return GetData(3); }
    bool ShowAdds() const { return GetData(4); }
    bool ShowDocNet() const { return GetData(5); }
    bool ShowPayment() const { return GetData(6); }
    bool ShowDocCredit() const { return GetData(7); }
};

// Set 3: line grid columns shown (bit 0 has no meaning).
class TGridOptions : public TOptionSet
{
public:
    using TOptionSet::TOptionSet;
    bool ItemUnit() const { return GetData(1); }
    bool Price() const { return GetData(2); }
    bool Discount1() const { return GetData(3); }
    bool EndUserPrice() const { return GetData(4); }
    bool StoreQty() const { return GetData(5); }
    bool Bonus() const { return GetData(6); }
    bool ItemSum() const { return GetData(7); }
    bool Discount1P() const { return GetData(8); }
    bool StoreLoc() const { return GetData(9); }
    bool CostCenter() const { return GetData(10); }
    bool Discount2() const { return GetData(11); }
    bool VAT() const { return GetData(12); }
    bool VATP() const { return GetData(13); }
    bool VATTotal() const { return GetData(14); }
    bool Note() const { return GetData(15); }
    bool PriceVat() const { return GetData(16); }
    bool ItemQty() const { return GetData(17); }
    bool ItemNetValue() const { return GetData(18); }
    // Item properties 1 to 5.
    bool Prop(int N) const { return N >= 1 && N <= 5 && GetData(18 + N); }
    bool Discount2p() const { return GetData(24); }
    bool Spcification() const { return GetData(25); }
    bool ActualQty() const { return GetData(26); }
    bool ActualQtyDiff() const { return GetData(27); }
    bool ItemImage() const { return GetData(28); }
};

// Set 4: what documents of the type allow.
class TOtherOptions : public TOptionSet
{
public:
    using TOptionSet::TOptionSet;
    enum : int {
        ooValidateNewQty = 0, ooAllowNewItems, ooOutOfStock, ooMustPayCash, ooHasPrivateCounter, ooRestCounterOnclose,
        ooUseBarcode, ooSaleParamsMan, ooAllowOverDiscount, ooUseMonthNumbering, ooAutoExpireDate,
        ooPrintAllowModify, ooNoDocDateChange, ooEditItemValue, ooNoUnPrint, ooDependOnMainType
    };
    bool ValidateNewQty() const { return GetData(ooValidateNewQty); }
    bool AllowNewItems() const { return GetData(ooAllowNewItems); }
    bool OutOfStock() const { return GetData(ooOutOfStock); }
    bool MustPayCash() const { return GetData(ooMustPayCash); }
    bool HasPrivateCounter() const { return GetData(ooHasPrivateCounter); }
    bool RestCounterOnclose() const { return GetData(ooRestCounterOnclose); }
    bool UseBarcode() const { return GetData(ooUseBarcode); }
    bool SaleParamsMan() const { return GetData(ooSaleParamsMan); }
    bool AllowOverDiscount() const { return GetData(ooAllowOverDiscount); }
    bool UseMonthNumbering() const { return GetData(ooUseMonthNumbering); }
    bool AutoExpireDate() const { return GetData(ooAutoExpireDate); }
    bool PrintAllowModify() const { return GetData(ooPrintAllowModify); }
    bool NoDocDateChange() const { return GetData(ooNoDocDateChange); }
    bool EditItemValue() const { return GetData(ooEditItemValue); }
    bool NoUnPrint() const { return GetData(ooNoUnPrint); }
    bool DependOnMainType() const { return GetData(ooDependOnMainType); }
};

// The five option sets of the custom layer, in the order use, show, money, grid, other.
class TMyDocOptions : public TDocOptions
{
public:
    TUseOptions AppUseOptions() const { return TUseOptions(GetItems(0)); }
    TShowOptions ShowOptions() const { return TShowOptions(GetItems(1)); }
    TMoneyOptions MoneyOptions() const { return TMoneyOptions(GetItems(2)); }
    TGridOptions GridOptions() const { return TGridOptions(GetItems(3)); }
    TOtherOptions OtherOptions() const { return TOtherOptions(GetItems(4)); }
};

// The document type of the custom layer: the meaning of every option bit and the use
// options it expands into.
class TCustomDocType : public TBaseDocType
{
public:
    using TBaseDocType::TBaseDocType;
    QString ClassName() const override { return QStringLiteral("TCustomDocType"); }

    // Use options come from the program's settings.
    void LoadExternalOptions() override;
    std::unique_ptr<TDocOptions> GetOptionsClass() override { return std::make_unique<TMyDocOptions>(); }
    // A cleared type has its own counter and takes the salesman's parameters.
    void ClearData() override;

    // The number of docs rows of a type.
    virtual qint64 GetDocsCount(quint32 TypeId);
    bool IsUsed(quint32 TypeId) { return GetDocsCount(TypeId) != 0; }

    TMyDocOptions *MyOptions() const { return static_cast<TMyDocOptions *>(FOptions.get()); }
    TUseOptions GetUseOptions() const { return TUseOptions(OptionBits(0)); }
    TShowOptions GetShowOptions() const { return TShowOptions(OptionBits(1)); }
    TMoneyOptions GetMoneyOptions() const { return TMoneyOptions(OptionBits(2)); }
    TGridOptions GetGridOptions() const { return TGridOptions(OptionBits(3)); }
    TOtherOptions GetOtherOptions() const { return TOtherOptions(OptionBits(4)); }
    TUseOptions AppUseOptions() const { return GetUseOptions(); }
    TShowOptions DocShowOptions() const { return GetShowOptions(); }
    TMoneyOptions DocMoneyOptions() const { return GetMoneyOptions(); }
    TGridOptions DocGridOptions() const { return GetGridOptions(); }
    TOtherOptions DocOtherOptions() const { return GetOtherOptions(); }

protected:
    TMyBits *OptionBits(int Index) const;
};

// Adds, saves and deletes document types.
class TDocTypeEdit : public TCustomDocType
{
public:
    // An empty new type on Engine (the default engine without one).
    explicit TDocTypeEdit(TAbstractDbEngine *Engine = nullptr);
    QString ClassName() const override { return QStringLiteral("TDocTypeEdit"); }

    // Loads a stored type for editing; false when there is none.
    bool Load(quint32 Id);
    // Nothing to do (true) when not modified. A new type takes the next id of its main type
    // (the main type times 100 plus 1 for the first); a stored counter is never lowered.
    bool Save();
    // True when a row was deleted.
    bool Delete();
    void SetCode(const QString &Value);
    void SetMainType(quint8 Value);
    void SetName(TLangOption Lang, const QString &Value) { FBasic->SetAL(Lang, Value); }
    bool GetModified() override;

    // Adds a system type under the fixed id Number (code Number, main type Number div 100)
    // with the numbering type's grid, show and money options. False when it could not be
    // saved or the id is taken.
    static bool AddNewType(quint32 Number, const QString &NameA, const QString &NameL, const QString &DocFmt,
                           TDocEffect CustEffect, TDocEffect StoreEffect, qint16 DocNumId, qint16 DependentOn,
                           TAbstractDbEngine *Engine = nullptr);
};
