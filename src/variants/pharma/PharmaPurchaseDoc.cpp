/*
 * Turns a discount, a percent or a line value entered on a purchase line into a unit price before
 * VAT, held in FUnitPrice with its VAT-inclusive counterpart in FUnitPriceVAT. The discount
 * getters run the other way: they compute the discount from the current unit price and the
 * consumer price in FSPrice, not from the stored discount fields. The details collection totals
 * its lines at consumer prices and prepares new medicine lines, while the document and module
 * choose the classes and open the consumer price column.
 */
#include "variants/pharma/PharmaPurchaseDoc.h"

#include "stores/StoreConsts.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "trade/TradeMoney.h"

using trademoney::Mul;
using trademoney::MulDiv;
using trademoney::Whole;

// ---- TPharmaPurchDetItem -------------------------------------------------------------------

Money TPharmaPurchDetItem::UnitSalePrice() const
{
    // Zero when the line has no unit yet, which leaves the consumer price unset.
    return FWorkUnit ? MoneyRound(FWorkUnit->Prices(0)) : Money();
}

// Writes both price fields directly instead of going through SetUnitPrice. The VAT-inclusive price
// is worked out from the already rounded price, so the two agree: 85 at 15 % VAT gives 97.75.
void TPharmaPurchDetItem::TakeDerivedPrice(double Price)
{
    FUnitPrice = PriceRound(Price);
    FUnitPriceVAT = PriceRound(FUnitPrice * (100.0 + FVat.toDouble()) / 100.0);
    Changed(true);
}

Money TPharmaPurchDetItem::GetNetB4VAT() const
{
    // The direct discounts are already out of the unit price.
    const Money v = GetQtyValue() - FItemCuts + FItemAdds - FRoundDisc;
    // Cuts larger than the line's value give zero, not a negative base for VAT.
    return v < Money() ? Money() : v;
}

void TPharmaPurchDetItem::SetDirDisc1(Money Value)
{
    const Money b = MoneyRound(Value);
    if (b == FDirDisc1)
        return;
    FDirDisc1 = b;
    // During loading the discount is only stored; no price is derived from it and Changed is not
    // called.
    if (FIsLoading)
        return;
    // The discount is for the whole line, so it is divided by the quantity, and a line without one
    // counts as a single unit. Consumer price 100, quantity 3 and discount 30 give a unit price of
    // 90.
    const Money q = GetUnitQty() == Money() ? Whole(1) : GetUnitQty();
    TakeDerivedPrice(GetConsumerPrice().toDouble() - b.toDouble() / q.toDouble());
}

void TPharmaPurchDetItem::SetDirDisc1P(Money Value)
{
    if (Value == FDirDisc1P)
        return;
    FDirDisc1P = Value;
    if (FIsLoading)
        return;
    // A discount of 20 % on a consumer price of 50 gives a unit price of 40, whatever the
    // quantity.
    TakeDerivedPrice(GetConsumerPrice().toDouble() * (100.0 - Value.toDouble()) / 100.0);
}

Money TPharmaPurchDetItem::GetDirDisc1() const
{
    // Follows the unit price however it was set, and turns negative when that price is above the
    // consumer price.
    return Mul(GetConsumerPrice() - Money::fromDouble(GetUnitPrice()), GetUnitQty());
}

Money TPharmaPurchDetItem::GetDirDisc1P() const
{
    const Money cp = GetConsumerPrice();
    // Guards the division below; without a positive consumer price there is no percent to give.
    if (cp <= Money())
        return Money();
    return MulDiv(cp - Money::fromDouble(GetUnitPrice()), Whole(100), cp);
}

void TPharmaPurchDetItem::SetUnitPrice(double Value)
{
    TStoreDoc *doc = Doc();
    // The comparison uses the price in the terms the document works in, with or without VAT. An
    // unchanged value stops here and never reaches the base setter.
    const double current = MyUseVat() && doc && doc->VatInPrice() ? FUnitPriceVAT : FUnitPrice;
    if (Value != current)
        TPurchDetItem::SetUnitPrice(Value);
}

void TPharmaPurchDetItem::SetQtyValue(Money Value)
{
    if (Value != GetQtyValue() && GetUnitQty() != Money())
        SetUnitPrice(Value.toDouble() / GetUnitQty().toDouble());
}

Money TPharmaPurchDetItem::GetNetValue() const
{
    // Discounts are already out of the unit price, so nothing more is taken off here.
    return GetQtyValue();
}

Money TPharmaPurchDetItem::GetNetDisplayValue() const
{
    return Money::fromDouble(GetUnitQty().toDouble() * GetUnitPrice());
}

void TPharmaPurchDetItem::GetDefUnitPrice()
{
    TPurchDetItem::GetDefUnitPrice();
    // Comes after the base call and replaces a consumer price typed earlier with the unit's sale
    // price.
    FSPrice = UnitSalePrice();
}

void TPharmaPurchDetItem::SetItemValue(Money Value)
{
    TStoreDoc *doc = Doc();
    // Where prices include VAT the entered value does too, so its VAT must come out before a unit
    // price is derived.
    if (doc && doc->VatInPrice()) {
        SetItemValueAfterVat(Value);
        return;
    }
    if (GetUnitQty() == Money())
        return;
    TakeDerivedPrice(Value.toDouble() / GetUnitQty().toDouble());
}

void TPharmaPurchDetItem::SetItemValueAfterVat(Money Value)
{
    // Without a quantity there is nothing to divide by.
    if (GetUnitQty() == Money())
        return;
    if (!(MyUseVat() || FVat != Money())) {
        // A value without VAT is the value before VAT. (Handing it back to SetItemValue
        // would come straight back here where the document's prices include VAT.)
        TakeDerivedPrice(Value.toDouble() / GetUnitQty().toDouble());
        return;
    }
    // The percent in hundredths (15 % is 1500); the value less its VAT.
    const qint64 v = divRoundHalfEven(FVat.raw(), 100);
    // The 128-bit product keeps the scaled amount from overflowing before the division. A value of
    // 115 at 15 % is 115 × 10000 / 11500 = 100 net and 15 VAT; with quantity 4 the unit price
    // becomes 25.
    const Money net = Money::fromRaw(divRoundHalfEven128(__int128(Value.raw()) * 10000, v + 10000));
    FVatValue = MoneyRound(Money::fromRaw(divRoundHalfEven128(__int128(net.raw()) * v, 10000)));
    TakeDerivedPrice(net.toDouble() / GetUnitQty().toDouble());
}

// Zero in FSPrice means "not set", so reading the price can fill the field, though without calling
// Changed.
Money TPharmaPurchDetItem::GetConsumerPrice() const
{
    // A line without a consumer price takes its unit's sale price the first time it is asked.
    if (FSPrice == Money())
        const_cast<TPharmaPurchDetItem *>(this)->FSPrice = UnitSalePrice();
    return FSPrice;
}

void TPharmaPurchDetItem::SetConsumerPrice(Money Value)
{
    if (Value == FSPrice)
        return;
    FSPrice = Value;
    if (!FIsLoading)
        Changed(true);
}

double TPharmaPurchDetItem::GetUnitCost() const
{
    // Bonus units share the cost of the paid ones: 10 bought at 9 with 2 bonus units cost 90 / 12
    // = 7.5 each.
    const Money q = GetUnitQty() + BonusQty();
    if (q == Money())
        return GetUnitPrice();
    // A manual cost takes precedence only when the document allows it and it is above zero.
    TPurchaseDoc *d = Doc();
    if (d && d->UseManualCost() && FUnitManualCost > 0)
        return FUnitManualCost;
    const Money net = GetQtyValue() - FRoundDisc - FItemCuts + FItemAdds;
    return net.toDouble() / q.toDouble();
}

Money TPharmaPurchDetItem::ConsumerValue() const
{
    return Mul(GetConsumerPrice(), GetUnitQty());
}

// ---- TPharmaPurchDocDetails ----------------------------------------------------------------

std::unique_ptr<TCollectionDocChild> TPharmaPurchDocDetails::GetItemClass(const QVariantList &Values)
{
    // GetItemsVal casts to this class and skips a line of another type.
    return std::make_unique<TPharmaPurchDetItem>(this, Values);
}

Money TPharmaPurchDocDetails::GetItemsVal() const
{
    Money s;
    for (int i = 0; i < Count(); ++i)
        if (auto *l = dynamic_cast<TPharmaPurchDetItem *>(Items(i)); l && l->IsReal())
            s += l->ConsumerValue();
    return s;
}

void TPharmaPurchDocDetails::AfterAddItem(TStoreDetItem *Line)
{
    // The base runs first, so the values set below replace what it left on the line.
    TPurchDocDetails::AfterAddItem(Line);
    if (!Line || !Line->IsMedicine())
        return;
    if (Line->MedicineSN().isEmpty())
        Line->SetMedicineSN(QStringLiteral("0"));
    // A return to the supplier takes a batch the store holds (offered as on a sale, or the
    // one its pack's code or its invoice line names): a made-up "0" would take the stock
    // of no batch.
    if (Line->Doc() && Line->Doc()->StoreEffect() == deDecrease)
        return;
    Line->SetBatchNo(QStringLiteral("0"));
}

Money TPharmaPurchDocDetails::GetDirctDiscount() const
{
    // Keeps the summed discount to four decimals.
    return TPurchDocDetails::GetDirctDiscount().rounded(4);
}

// ---- TPharmaPurchaseDoc --------------------------------------------------------------------

namespace {
constexpr int PharmaConsumerPriceField = 16;
} // namespace

bool TPharmaPurchaseDoc::CanUseField(int FieldId)
{
    // The consumer price field is accepted before the base is asked, so no base rule can hide it.
    return FieldId == PharmaConsumerPriceField || TPurchaseDoc::CanUseField(FieldId);
}

bool TPharmaPurchaseDoc::CanEditField(int FieldId)
{
    return FieldId == PharmaConsumerPriceField || TPurchaseDoc::CanEditField(FieldId);
}

std::unique_ptr<TStoreDocDetails> TPharmaPurchaseDoc::CreateDetails()
{
    return std::make_unique<TPharmaPurchDocDetails>(this);
}

// ---- module --------------------------------------------------------------------------------

std::unique_ptr<TDoc> MakePharmaPurchaseDoc(TModule *Module, qint16 DocType, bool Pharma)
{
    if (Pharma)
        return TDoc::Make<TPharmaPurchaseDoc>(Module, DocType);
    return TDoc::Make<TPurchaseDoc>(Module, DocType);
}

std::unique_ptr<TDoc> TPharmaPurchaseModule::GetDocClass(qint16 DocType)
{
    // The mode is read as each document is made; one already open keeps its class.
    return MakePharmaPurchaseDoc(this, DocType, TStoreDoc::IsPharma());
}
