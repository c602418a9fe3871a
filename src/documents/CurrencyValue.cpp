/*
 * Holds an amount as a local value plus a factor and works out the foreign value on each read.
 * Setting a foreign amount multiplies it into the local one, while a change of currency keeps the
 * local amount and takes a factor from the caller or from the cached currency record. The setters
 * report changes through NotifyModified to OnModify; CopyTo stays silent.
 */
#include "documents/CurrencyValue.h"

#include "appcore/masterdata/MasterForms.h"
#include "documents/RecSetCells.h"
#include "foundation/BiRecords.h"

namespace {

constexpr quint32 CurrencyListKey = 10;

// The cached currencies; none in a program that has not registered them.
TCacheList *currencyList()
{
    return CacheManager().FindListByKey(CurrencyListKey);
}

// The record keeps its factor as a raw scaled number, so 37500 becomes 3.75. No record, or a
// factor of 0 or below, gives 1.0.
Money ownFactor(const TCurrency *Cur)
{
    return Cur && Cur->Factor() > 0 ? Money::fromRaw(Cur->Factor()) : Money::fromRaw(Money::Scale);
}

} // namespace

Money TCurrencyValue::Divide(Money Value, Money Factor)
{
    // Widened to 128 bits first, since a raw amount times the scale can pass 64 bits. 100 / 3.75
    // is 1000000 x 10000 / 37500, rounded to 266667, which is 26.6667.
    return Money::fromRaw(divRoundHalfEven128(__int128(Value.raw()) * Money::Scale, Factor.raw()));
}

Money TCurrencyValue::Multiply(Money Value, Money Factor)
{
    return Money::fromRaw(divRoundHalfEven128(__int128(Value.raw()) * Factor.raw(), Money::Scale));
}

TCurrency *TCurrencyValue::Currency_() const
{
    TCacheList *list = currencyList();
    return list ? dynamic_cast<TCurrency *>(list->ItemById(FCurrency)) : nullptr;
}

Money TCurrencyValue::ValueF() const
{
    return Divide(FValueL, FFactor);
}

void TCurrencyValue::SetValue(bool IsForegin, Money Value)
{
    if (IsForegin)
        SetForeignValue(Value);
    else
        SetLocalValue(Value);
}

void TCurrencyValue::SetLocalValue(Money Value)
{
    if (Value == FValueL)
        return;
    FValueL = Value;
    NotifyModified();
}

void TCurrencyValue::SetForeignValue(Money Value)
{
    // Rounding can shift the amount: 26.6667 at factor 3.75 stores 100.0001, not 100.
    SetLocalValue(Multiply(Value, FFactor));
}

void TCurrencyValue::SetFactor(Money Value)
{
    if (Value == FFactor)
        return;
    FFactor = Value;
    NotifyModified();
}

void TCurrencyValue::UseCurrency(const TCurrency *Rec, Money Factor)
{
    if (!Rec)
        return;
    if (Rec->Id() == FCurrency && Factor == FFactor)
        return;
    // Set before SetFactor, whose notice would otherwise show listeners the new factor with the
    // old currency.
    FCurrency = Rec->Id();
    if (Factor.raw() <= 0)
        Factor = ownFactor(Rec);
    SetFactor(Factor);
    NotifyModified();
}

void TCurrencyValue::UseCurrency(quint32 CurrencyId, Money Factor)
{
    TCacheList *list = currencyList();
    if (list) {
        UseCurrency(dynamic_cast<const TCurrency *>(list->ItemById(CurrencyId)), Factor);
        return;
    }
    if (CurrencyId == FCurrency && Factor == FFactor)
        return;
    FCurrency = CurrencyId;
    SetFactor(Factor.raw() > 0 ? Factor : Money::fromRaw(Money::Scale));
    NotifyModified();
}

void TCurrencyValue::LoadFromRecordSet(TAbstractRecordSet *Rs, int FirstCol)
{
    if (!Rs)
        return;
    const quint32 id = TBiRecord::CellId(Rs, FirstCol);
    const Money local = reccells::cellMoney(Rs, FirstCol + 1);
    const Money foreign = reccells::cellMoney(Rs, FirstCol + 2);
    // Stored before UseCurrency, so a notice sent from there already sees the new amount. Local
    // 375 and foreign 100 give factor 3.75.
    FValueL = local;
    // A foreign amount of 0 gives no factor: the currency's own is taken then.
    UseCurrency(id, foreign == Money() ? Money() : Divide(local, foreign));
}

void TCurrencyValue::CopyValues(quint32 &CurrencyId, qint64 &Factor, Money &ValueL, Money &ValueF) const
{
    CurrencyId = FCurrency;
    Factor = FFactor.raw();
    ValueL = FValueL;
    ValueF = this->ValueF();
}

void TCurrencyValue::CopyTo(TCurrencyValue &Dst) const
{
    // OnModify is left out, so Dst keeps its own listener; the copy assignment operator would
    // replace it.
    Dst.FCurrency = FCurrency;
    Dst.FFactor = FFactor;
    Dst.FValueL = FValueL;
}

void TCurrencyValue::Assign(const TCurrencyValue &Src)
{
    // Compared before the copy, after which both sides are equal.
    const bool same = FCurrency == Src.FCurrency && FFactor == Src.FFactor && FValueL == Src.FValueL;
    Src.CopyTo(*this);
    if (!same)
        NotifyModified();
}

Money TCurrencyValue::DefaultFactor(quint32 CurrencyId)
{
    if (CurrencyId <= 1)
        return Money::fromRaw(Money::Scale);
    TCacheList *list = currencyList();
    return ownFactor(list ? dynamic_cast<TCurrency *>(list->ItemById(CurrencyId)) : nullptr);
}

void TCurrencyValue::NotifyModified()
{
    if (OnModify)
        OnModify(this);
}
