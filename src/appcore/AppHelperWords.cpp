// Price rounding and amounts in words.

#include "appcore/AppBaseHelper.h"
#include "foundation/AmountInWords.h"
#include "foundation/ValueHelpers.h"

// Without a helper, prices round to 2 decimals. The helper's setting is held within 0 to 6, so a
// setting of 9 rounds to 6.
double PriceRound(double Value)
{
    const int d = AppBaseHelper ? AppBaseHelper->DecimalsPrice() : 2;
    return RoundDigit(Value, std::clamp(d, 0, 6));
}

QString MySayMoneyValue(const QString &v)
{
    if (v.trimmed().isEmpty() || !AppBaseHelper)
        return v;
    bool ok = false;
    const Money m = Money::fromString(v.trimmed(), &ok);
    if (!ok)
        return v;
    // If wording the amount throws, the caller gets the input back as typed, just as for
    // unreadable text.
    try {
        return SayMoneyValue(m, AppBaseHelper->GetDecimals(), AppBaseHelper->CurrencyFactor());
    } catch (...) {
        return v;
    }
}
