/*
 * Converts between the local and the foreign value of an amount with 128-bit integer arithmetic.
 * Only the local value is held; the foreign one is worked out at each call. The setters store
 * first and then call OnChange, and only when something differs.
 */
#include "accounts/CurrencyValue.h"

#include "appcore/masterdata/MasterForms.h"
#include "foundation/BiRecords.h"

namespace {

// Rounds a / b half to even on 128-bit values; 0 when b is 0.
qint64 accDivRound128(__int128 a, __int128 b)
{
    if (b == 0)
        return 0;
    if (b < 0) {
        a = -a;
        b = -b;
    }
    __int128 q = a / b;
    __int128 r = a % b;
    // Integer division cuts towards zero, so a negative remainder is shifted up. For -5 / 2, q =
    // -2 and r = -1 become -3 and 1; that is a tie with q odd, so the result is -2.
    if (r < 0) {
        q -= 1;
        r += b;
    }
    // Now a = q*b + r with 0 <= r < b.
    const __int128 twice = r * 2;
    if (twice > b || (twice == b && (q % 2 != 0)))
        q += 1;
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        throw EMoneyOverflow("Money: amount out of range");
    return qint64(q);
}

} // namespace

Money TCurrencyValue::Divide(Money Value, Money Factor)
{
    // Scaling before the division keeps the four decimals: 10 / 4 is 100000 * 10000 / 40000 =
    // 25000, or 2.5.
    return Money::fromRaw(accDivRound128(__int128(Value.raw()) * Money::Scale, Factor.raw()));
}

Money TCurrencyValue::Multiply(Money Value, Money Factor)
{
    return Money::fromRaw(accDivRound128(__int128(Value.raw()) * Factor.raw(), Money::Scale));
}

Money TCurrencyValue::ValueF() const
{
    return Divide(FValueL, FFactor);
}

void TCurrencyValue::SetLocalValue(Money Value)
{
    if (Value == FValueL)
        return;
    // Stored before the call, so a handler reads the new value and setting it again ends at the
    // test above.
    FValueL = Value;
    Changed();
}

void TCurrencyValue::SetForeignValue(Money Value)
{
    SetLocalValue(Multiply(Value, FFactor));
}

void TCurrencyValue::UseCurrency(quint32 CurrencyId, Money Factor)
{
    // The default is filled in before the comparison, so a 0 that leads to the factor already held
    // changes nothing.
    if (Factor.raw() <= 0)
        Factor = DefaultFactor(CurrencyId);
    if (CurrencyId == FCurrency && Factor == FFactor)
        return;
    FCurrency = CurrencyId;
    FFactor = Factor;
    Changed();
}

void TCurrencyValue::Assign(const TCurrencyValue &Src)
{
    // Compared before the fields are overwritten. OnChange itself is not copied.
    const bool same = FCurrency == Src.FCurrency && FFactor == Src.FFactor && FValueL == Src.FValueL;
    FCurrency = Src.FCurrency;
    FFactor = Src.FFactor;
    FValueL = Src.FValueL;
    if (!same)
        Changed();
}

Money TCurrencyValue::DefaultFactor(quint32 CurrencyId)
{
    const Money one = Money::fromRaw(Money::Scale);
    if (CurrencyId <= 1)
        return one;
    try {
        TCacheList *list = CacheManager().GetListByKey(10);
        auto *cur = list ? dynamic_cast<TCurrency *>(list->ItemById(CurrencyId)) : nullptr;
        if (cur && cur->Factor() > 0)
            return Money::fromRaw(cur->Factor());
    } catch (const std::exception &) {
        // No currency list in this program: the rate stays 1.
    }
    return one;
}

void TCurrencyValue::Changed()
{
    if (OnChange)
        OnChange();
}
