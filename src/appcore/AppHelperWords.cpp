// Price rounding and amounts in words with the currency names of the company settings.

#include "appcore/AppBaseHelper.h"
#include "foundation/AmountInWords.h"
#include "foundation/ValueHelpers.h"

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
    try {
        // Arabic words on a right-to-left interface, English otherwise, each with the
        // currency names the company keeps for that language.
        const bool r2l = IsR2L();
        const QString name1 = AppBaseHelper->SettingValue(r2l ? QStringLiteral("CurrencyName") : QStringLiteral("CurrNameL"));
        const QString name2 =
            AppBaseHelper->SettingValue(r2l ? QStringLiteral("FractCurrencyName") : QStringLiteral("FractCurrNameL"));
        return SayMoneyValue(m, AppBaseHelper->GetDecimals(), AppBaseHelper->CurrencyFactor(), r2l, name1, name2);
    } catch (...) {
        return v;
    }
}
