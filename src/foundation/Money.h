#pragma once

#include <QString>
#include <QtGlobal>
#include <limits>
#include <stdexcept>

// An amount left the range of Money (about +/-922,337,203,685,477.5807): raised instead of
// wrapping round to the other sign.
class EMoneyOverflow : public std::overflow_error
{
public:
    explicit EMoneyOverflow(const char *what) : std::overflow_error(what) {}
};

// A fixed-point amount with four decimals held as a 64-bit integer scaled by 10,000.
// Amounts are stored and added as integers; rounding works on the scaled integer
// (half to even), never on a binary double.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw) { Money m; m.FRaw = raw; return m; }
    static constexpr Money min() { return fromRaw(std::numeric_limits<qint64>::min()); }
    static constexpr Money max() { return fromRaw(std::numeric_limits<qint64>::max()); }
    // The nearest scaled value; an exact half goes to the even neighbour. Raises
    // EMoneyOverflow for a value outside the range (and for NaN or infinity).
    static Money fromDouble(double value);
    // Parses "-12.3456" style text in the C locale (more decimals round half to even);
    // ok false on anything else, also on a value outside the range.
    static Money fromString(const QString &text, bool *ok = nullptr);

    constexpr qint64 raw() const { return FRaw; }
    double toDouble() const { return double(FRaw) / double(Scale); }
    // The value with its significant decimals only ("12.5", "-3", "0.0001"); the exact
    // decimal text, also the one written into SQL.
    QString toString() const;

    // Rounds to the given number of decimals (0..4), half to even. Raises EMoneyOverflow
    // when the rounded value leaves the range.
    Money rounded(int decimals) const;

    // Arithmetic raises EMoneyOverflow instead of wrapping round.
    Money operator+(Money o) const { return fromRaw(checkedAdd(FRaw, o.FRaw)); }
    Money operator-(Money o) const { return fromRaw(checkedSub(FRaw, o.FRaw)); }
    Money operator-() const { return fromRaw(checkedSub(0, FRaw)); }
    Money &operator+=(Money o) { FRaw = checkedAdd(FRaw, o.FRaw); return *this; }
    Money &operator-=(Money o) { FRaw = checkedSub(FRaw, o.FRaw); return *this; }
    constexpr bool operator==(const Money &) const = default;
    constexpr auto operator<=>(const Money &) const = default;

private:
    static qint64 checkedAdd(qint64 a, qint64 b)
    {
        qint64 r;
        if (__builtin_add_overflow(a, b, &r))
            throw EMoneyOverflow("Money: amount out of range");
        return r;
    }
    static qint64 checkedSub(qint64 a, qint64 b)
    {
        qint64 r;
        if (__builtin_sub_overflow(a, b, &r))
            throw EMoneyOverflow("Money: amount out of range");
        return r;
    }

    qint64 FRaw = 0;
};

// Integer division of a by b rounded half to even; 0 when b is 0. Raises
// EMoneyOverflow when the quotient does not fit (the smallest value divided by -1).
qint64 divRoundHalfEven(qint64 a, qint64 b);
// The same for a wide numerator and divisor (a product of two amounts over a scale, for
// example); EMoneyOverflow when the quotient leaves 64 bits.
qint64 divRoundHalfEven128(__int128 a, __int128 b);

// Prices. A unit price is a real number of at most eight decimals (the price decimals, five
// for a price worked back from one with VAT). What is stored or totalled from prices is
// worked out on the price's decimal value, its nearest multiple of 10^-8, and rounded once,
// half to even: a price of 1.005 is 1.005, not the binary number just below it.
namespace prices {

constexpr int MaxDecimals = 8;
constexpr qint64 Scale = 100000000;

// The price as a count of 10^-8 (0 for NaN or infinity; EMoneyOverflow past the range).
qint64 Scaled(double Price);
// Qty x Price rounded to four decimals.
Money Mul(Money Qty, double Price);
// The price to four decimals.
Money ToMoney(double Price);
// The price to Decimals (0..8).
double Round(double Price, int Decimals);
// Price x (100 + Percent) / 100, and Price x 100 / (100 + Percent), to Decimals: a price with
// and without VAT of Percent.
double AddPercent(double Price, Money Percent, int Decimals);
double RemovePercent(double Price, Money Percent, int Decimals);
// The price of one unit of a value: Value / Qty, and with the Percent of VAT taken out,
// Value x 100 / (100 + Percent) / Qty, to Decimals; 0 for a quantity of 0.
double Of(Money Value, Money Qty, int Decimals, Money Percent = Money());
// Qty x Cost rounded to four decimals, for the costs of stock. A cost is a real number (a
// moving average: 100,000 for 30,000 is 3.3333333333333335), so it is taken at its shortest
// decimal form that reads back as the same double (about 15 to 17 significant digits: the
// decimal value a person reads), not at eight decimals: a typed 1.015 stays 1.015 and the
// average above times 30,000 stays 100,000. 0 for NaN or infinity; EMoneyOverflow past the
// range.
Money MulCost(Money Qty, double Cost);
// The price of two lots taken together, (Qty1 x Price1 + Qty2 x Price2) / (Qty1 + Qty2), to
// Decimals; 0 when the quantities add up to 0.
double Average(Money Qty1, double Price1, Money Qty2, double Price2, int Decimals);

} // namespace prices
