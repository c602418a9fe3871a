#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

#include "foundation/Money.h"

class TAbstractRecordSet;
class TCurrency;

// An amount that may be written in a foreign currency: the amount in local currency
// together with its currency and exchange factor (local units per foreign unit). The local
// value is what is stored; the foreign value is always derived from it (local / factor),
// both kept to four decimals and rounded half to even on the scaled integers. The factor
// is a four-decimal fixed-point number, as the currencies table keeps it.
//
// The currency is held by its id and looked up in the cached currencies (key 10) when its
// record is needed, so a reload of that list never leaves a value pointing at a freed
// record.
class TCurrencyValue
{
public:
    using TOnModify = std::function<void(TCurrencyValue *)>;

    // Local amount 0, currency 1 at factor 1.0.
    TCurrencyValue() = default;
    virtual ~TCurrencyValue() = default;
    TCurrencyValue(const TCurrencyValue &) = default;
    TCurrencyValue &operator=(const TCurrencyValue &) = default;

    quint32 Currency() const { return FCurrency; }
    // The currency's record in the cached currencies; none when the list lacks it.
    TCurrency *Currency_() const;
    Money Factor() const { return FFactor; }
    Money ValueL() const { return FValueL; }
    // The local value divided by the factor; 0 while the factor is 0.
    Money ValueF() const;
    // The foreign value when IsForegin, else the local one.
    Money GetValue(bool IsForegin) const { return IsForegin ? ValueF() : ValueL(); }
    void SetValue(bool IsForegin, Money Value);

    // Both notify only when the value changes.
    void SetLocalValue(Money Value);
    // Stores local = foreign x factor.
    void SetForeignValue(Money Value);
    // Sets the local value without telling anyone (loading).
    void DirectSetLocalValue(Money Value) { FValueL = Value; }
    void SetFactor(Money Value);

    // Nothing happens when Rec is the current currency at the same factor. Otherwise Rec
    // becomes the currency, a factor of 0 or below takes the currency's own factor, the
    // factor is set (notifying when it changed) and one more notice follows.
    void UseCurrency(const TCurrency *Rec, Money Factor);
    // The same with the currency of that id in the cached currencies; nothing happens when
    // no currency has it. A program without the currency list takes the id as it is.
    void UseCurrency(quint32 CurrencyId, Money Factor);

    // Columns FirstCol (currency id), FirstCol+1 (local amount), FirstCol+2 (foreign
    // amount). The local amount is stored silently; the factor is local / foreign to four
    // decimals, or the currency's own when the foreign amount is 0.
    void LoadFromRecordSet(TAbstractRecordSet *Rs, int FirstCol);
    // Currency id, factor as a four-decimal fixed-point number, local and foreign amount.
    void CopyValues(quint32 &CurrencyId, qint64 &Factor, Money &ValueL, Money &ValueF) const;
    // Dst takes currency, factor and local amount, without a notice.
    void CopyTo(TCurrencyValue &Dst) const;
    // Takes currency, factor and local amount of Src and notifies when any of them changed
    // (a document line copying another line's amount is modified by it).
    void Assign(const TCurrencyValue &Src);

    virtual void NotifyModified();
    // Called with the value after a change.
    TOnModify OnModify;

    // The factor of a currency in the cached currency list (1 when unknown or not above 0).
    static Money DefaultFactor(quint32 CurrencyId);
    // Value / Factor and Value x Factor on four-decimal amounts, rounded half to even; a
    // division by 0 gives 0.
    static Money Divide(Money Value, Money Factor);
    static Money Multiply(Money Value, Money Factor);

private:
    quint32 FCurrency = 1;
    Money FFactor = Money::fromRaw(Money::Scale);
    Money FValueL;
};
