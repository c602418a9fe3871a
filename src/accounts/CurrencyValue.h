#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

#include "foundation/Money.h"

// An amount of an entry line with its currency. The local value is what is stored; the
// foreign value is derived from it by the exchange factor (local = foreign x factor), both
// kept to four decimals and rounded half to even on the scaled integers.
class TCurrencyValue
{
public:
    quint32 Currency() const { return FCurrency; }
    Money Factor() const { return FFactor; }
    Money ValueL() const { return FValueL; }
    // The local value divided by the factor; 0 while the factor is 0.
    Money ValueF() const;

    void SetLocalValue(Money Value);
    // Stores local = foreign x factor.
    void SetForeignValue(Money Value);
    // A factor of 0 or below takes the currency's default factor from the currency list.
    void UseCurrency(quint32 CurrencyId, Money Factor);
    // Currency, factor and local value of another amount.
    void Assign(const TCurrencyValue &Src);

    // Called after every change.
    std::function<void()> OnChange;

    // The default factor of a currency in the cached currency list (1 when unknown).
    static Money DefaultFactor(quint32 CurrencyId);
    // Value / Factor and Value x Factor on four-decimal amounts, rounded half to even.
    static Money Divide(Money Value, Money Factor);
    static Money Multiply(Money Value, Money Factor);

private:
    void Changed();

    quint32 FCurrency = 1;
    Money FFactor = Money::fromRaw(Money::Scale);
    Money FValueL;
};
