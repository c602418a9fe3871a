/*
 * Does fixed-point money and price arithmetic on scaled integers. Money counts 10^-4, while the
 * price functions first turn a double into a count of 10^-8 through Scaled, or into its shortest
 * decimal digits in MulCost. Products are formed in 128 bits and rounded once by a half-to-even
 * division, so intermediate steps add no rounding error. Results that do not fit in 64 bits raise
 * EMoneyOverflow, except in fromString, which reports failure through its flag.
 */
#include "foundation/Money.h"

#include <charconv>
#include <cmath>

qint64 divRoundHalfEven128(__int128 a, __int128 b)
{
    if (b == 0)
        return 0;
    // The divisor is made positive so that the remainder test below needs only one case.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    // Floor division, then the remainder (0 <= r < b) decides the rounding.
    __int128 q = a / b;
    // C++ truncates toward zero, so a negative remainder is shifted to floor form: -7 / 2 gives q
    // -3, r -1, then q -4, r 1. That is a tie, and the even -4 stays.
    __int128 r = a % b;
    if (r < 0) {
        q -= 1;
        r += b;
    }
    const __int128 twice = r * 2;
    if (twice > b || (twice == b && (q % 2 != 0)))
        q += 1;
    // Checked while still 128 bits wide, because narrowing first would hide the overflow.
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        throw EMoneyOverflow("Money: amount out of range");
    return qint64(q);
}

qint64 divRoundHalfEven(qint64 a, qint64 b)
{
    if (b == 0)
        return 0; // a guarded division: nothing to share gives nothing
    // The smallest value divided by -1 is undefined in C++, so this divisor is handled before the
    // division.
    if (b == -1) {
        if (a == std::numeric_limits<qint64>::min())
            throw EMoneyOverflow("Money: amount out of range");
        return -a;
    }
    // Truncating division cannot overflow now; the remainder decides the rounding. Its
    // magnitude is compared with what is left of |b| so that nothing is doubled.
    qint64 q = a / b;
    const qint64 r = a % b;
    if (r == 0)
        return q;
    // Negating as unsigned also works for the smallest value, whose magnitude has no signed form.
    const quint64 ar = r < 0 ? quint64(0) - quint64(r) : quint64(r);
    const quint64 ab = b < 0 ? quint64(0) - quint64(b) : quint64(b);
    const quint64 rest = ab - ar;
    // Comparing the remainder with the rest of the divisor is the same as comparing it with half.
    // For 5 / 2 both are 1 and q is 2, which is even and stays; for 7 / 2 q is 3 and becomes 4.
    // With -3 / 4 q is 0 and carries no sign, so the operands' signs choose the direction.
    const bool away = ar > rest || (ar == rest && (q & 1));
    if (away) {
        // The exact quotient's sign: that of a / b.
        if ((a < 0) != (b < 0))
            --q;
        else
            ++q;
    }
    return q;
}

Money Money::fromDouble(double value)
{
    const double scaled = std::nearbyint(value * double(Scale)); // the default rounding mode is to even
    // 2^63 is the first double past the range; the smallest value is exactly -2^63.
    if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
        throw EMoneyOverflow("Money: amount out of range");
    return fromRaw(qint64(scaled));
}

Money Money::fromString(const QString &text, bool *ok)
{
    // Failure returns zero, so a caller that passes no ok pointer cannot tell it from a real zero.
    auto fail = [ok] {
        if (ok)
            *ok = false;
        return Money();
    };
    QStringView t = QStringView(text).trimmed();
    bool neg = false;
    if (t.startsWith(QLatin1Char('-'))) {
        neg = true;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t = t.mid(1);
    }
    // A second point falls into the fraction and fails the digit test. "5." and ".5" are accepted,
    // a lone "." is not.
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QStringView whole = dot < 0 ? t : t.left(dot);
    const QStringView frac = dot < 0 ? QStringView() : t.mid(dot + 1);
    auto digitsOnly = [](QStringView s) {
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    if ((whole.isEmpty() && frac.isEmpty()) || !digitsOnly(whole) || !digitsOnly(frac))
        return fail();
    // The magnitude is gathered as unsigned, so that the smallest value (whose magnitude
    // is one past the largest) reads too.
    const quint64 limit = neg ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    quint64 mag = 0;
    auto push = [&](int digit) {
        // This is mag * 10 + digit <= limit rearranged, so that the test itself cannot overflow.
        if (mag > (limit - quint64(digit)) / 10)
            return false;
        mag = mag * 10 + quint64(digit);
        return true;
    };
    for (QChar c : whole)
        if (!push(c.digitValue()))
            return fail();
    // Exactly four decimals are pushed, padded with zeros, which leaves mag scaled by 10,000:
    // "1.5" gives 15000.
    for (int k = 0; k < 4; ++k)
        if (!push(k < frac.size() ? frac.at(k).digitValue() : 0))
            return fail();
    // Digits past the fourth decimal round half to even.
    if (frac.size() > 4) {
        const QStringView rest = frac.mid(4);
        const int first = rest.at(0).digitValue();
        bool beyond = false;
        for (QChar c : rest.mid(1))
            beyond = beyond || c != QLatin1Char('0');
        // An exact half goes up only from an odd last digit: "0.00015" has mag 1 and becomes
        // 0.0002, while "0.00005" has mag 0 and becomes 0.
        const bool up = first > 5 || (first == 5 && (beyond || (mag & 1)));
        if (up) {
            // Rounding up could pass the limit that push kept, so it is tested again.
            if (mag == limit)
                return fail();
            ++mag;
        }
    }
    if (ok)
        *ok = true;
    return fromRaw(neg ? qint64(quint64(0) - mag) : qint64(mag));
}

QString Money::toString() const
{
    const quint64 a = FRaw < 0 ? quint64(0) - quint64(FRaw) : quint64(FRaw);
    QString s = QString::number(a / quint64(Scale));
    const quint64 frac = a % quint64(Scale);
    if (frac) {
        // The leading zeros matter: raw 10500 leaves 500, padded to "0500" and trimmed to "05",
        // giving "1.05".
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return FRaw < 0 ? QLatin1Char('-') + s : s;
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    // The unit is the raw size of the last decimal kept. For two decimals it is 100: raw 12350
    // divides to 123.5, rounds to the even 124 and returns as 12400.
    qint64 unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    qint64 r;
    // The division shrinks the value, but multiplying back can pass the range when an amount near
    // the limit was rounded outward.
    if (__builtin_mul_overflow(divRoundHalfEven(FRaw, unit), unit, &r))
        throw EMoneyOverflow("Money: amount out of range");
    return fromRaw(r);
}

namespace prices {

namespace {

qint64 pow10(int N)
{
    qint64 p = 1;
    for (int i = 0; i < N; ++i)
        p *= 10;
    return p;
}

int clampDecimals(int Decimals)
{
    return Decimals < 0 ? 0 : Decimals > MaxDecimals ? MaxDecimals : Decimals;
}

// A count of 10^-Decimals as a price.
double fromCount(qint64 Count, int Decimals)
{
    return double(Count) / double(pow10(Decimals));
}

// One hundred percent in Money's raw scale, 1,000,000, so a Percent's raw value can be added
// directly: 15 percent gives 1,150,000.
const __int128 Hundred = 100 * __int128(Money::Scale);

} // namespace

qint64 Scaled(double Price)
{
    if (!std::isfinite(Price))
        return 0;
    // Brings the price back to its decimal value: 1.005 becomes 100500000 even though the double
    // is not exactly 1.005.
    const double s = std::nearbyint(Price * double(Scale));
    if (!(s >= -9223372036854775808.0 && s < 9223372036854775808.0))
        throw EMoneyOverflow("Money: price out of range");
    return qint64(s);
}

Money Mul(Money Qty, double Price)
{
    // The price scale is divided out and the quantity's remains: 2 x 1.005 is 20000 x 100500000 /
    // 10^8 = 20100, or 2.01.
    return Money::fromRaw(divRoundHalfEven128(__int128(Qty.raw()) * Scaled(Price), Scale));
}

Money ToMoney(double Price)
{
    return Money::fromRaw(divRoundHalfEven(Scaled(Price), Scale / Money::Scale));
}

double Round(double Price, int Decimals)
{
    const int d = clampDecimals(Decimals);
    // Round(1.005, 2) divides 100500000 by 10^6, a tie at 100.5, and gives the even 1.00.
    return fromCount(divRoundHalfEven(Scaled(Price), pow10(MaxDecimals - d)), d);
}

double AddPercent(double Price, Money Percent, int Decimals)
{
    const int d = clampDecimals(Decimals);
    // Percentage and final decimals share one division, so there is one rounding. 10 plus 15
    // percent to two decimals gives the count 1150, or 11.5.
    return fromCount(divRoundHalfEven128(__int128(Scaled(Price)) * (Hundred + Percent.raw()),
                                         Hundred * pow10(MaxDecimals - d)),
                     d);
}

double RemovePercent(double Price, Money Percent, int Decimals)
{
    const int d = clampDecimals(Decimals);
    // A Percent of -100 makes the divisor 0, and the result is then 0.
    return fromCount(divRoundHalfEven128(__int128(Scaled(Price)) * Hundred,
                                         (Hundred + Percent.raw()) * pow10(MaxDecimals - d)),
                     d);
}

double Of(Money Value, Money Qty, int Decimals, Money Percent)
{
    const int d = clampDecimals(Decimals);
    // The raw scales of Value and Qty cancel, leaving only 10^d: 100 for 3 units to two decimals
    // gives 3333, or 33.33.
    return fromCount(divRoundHalfEven128(__int128(Value.raw()) * Hundred * pow10(d),
                                         (Hundred + Percent.raw()) * Qty.raw()),
                     d);
}

Money MulCost(Money Qty, double Cost)
{
    if (!std::isfinite(Cost) || Cost == 0 || Qty == Money())
        return Money();
    // The shortest text that reads back as Cost, in the form d.ddddde+x: at most 17 digits.
    char buf[40];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, Cost, std::chars_format::scientific);
    const char *p = buf;
    bool negative = false;
    if (p < r.ptr && *p == '-') {
        negative = true;
        ++p;
    }
    // The digits are collected as one integer, and each one after the point lowers the exponent:
    // 3.3333333333333335 becomes 33333333333333335 with exponent -16.
    __int128 digits = 0;
    int exponent = 0;
    bool afterPoint = false;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        digits = digits * 10 + (*p - '0');
        if (afterPoint)
            --exponent;
    }
    if (p < r.ptr && *p == 'e') {
        int e = 0;
        // std::from_chars accepts a minus but not a plus, so a plus is skipped.
        std::from_chars(p + 1 + (p[1] == '+'), r.ptr, e);
        exponent += e;
    }
    // Cost = digits x 10^exponent, and the result counts 10^-4: Qty.raw() x digits x 10^exponent.
    __int128 product = __int128(Qty.raw()) * (negative ? -digits : digits);
    if (exponent >= 0) {
        for (int i = 0; i < exponent; ++i)
            if (__builtin_mul_overflow(product, __int128(10), &product))
                throw EMoneyOverflow("Money: amount out of range");
        // Dividing by 1 rounds nothing; it applies the 64-bit range check.
        return Money::fromRaw(divRoundHalfEven128(product, 1));
    }
    // |product| is below 10^36 (a raw quantity below 10^19, at most 17 digits): past 10^38 it
    // is less than half a unit.
    if (-exponent > 38)
        return Money();
    __int128 divisor = 1;
    for (int i = 0; i < -exponent; ++i)
        divisor *= 10;
    // For 30,000 units at 3.3333333333333335 the quotient is just above 1,000,000,000 and rounds
    // to it, which is 100,000.
    return Money::fromRaw(divRoundHalfEven128(product, divisor));
}

double Average(Money Qty1, double Price1, Money Qty2, double Price2, int Decimals)
{
    const int d = clampDecimals(Decimals);
    // Both lots are summed unrounded. 2 at 10 and 1 at 13 give 3.3 x 10^13, divided for two
    // decimals by 30000 x 10^6 to 1100, or 11.
    const __int128 value = __int128(Qty1.raw()) * Scaled(Price1) + __int128(Qty2.raw()) * Scaled(Price2);
    return fromCount(divRoundHalfEven128(value, __int128((Qty1 + Qty2).raw()) * pow10(MaxDecimals - d)), d);
}

} // namespace prices
