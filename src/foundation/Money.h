#pragma once

#include <QString>
#include <QtGlobal>

// A fixed-point amount with four decimals held as a 64-bit integer scaled by 10,000.
// Amounts are stored and added as integers; rounding works on the scaled integer
// (half to even), never on a binary double.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw) { Money m; m.FRaw = raw; return m; }
    // The nearest scaled value; an exact half goes to the even neighbour.
    static Money fromDouble(double value);
    // Parses "-12.3456" style text in the C locale; ok false on anything else.
    static Money fromString(const QString &text, bool *ok = nullptr);

    constexpr qint64 raw() const { return FRaw; }
    double toDouble() const { return double(FRaw) / double(Scale); }
    // The value with its significant decimals only ("12.5", "-3", "0.0001").
    QString toString() const;

    // Rounds to the given number of decimals (0..4), half to even.
    Money rounded(int decimals) const;

    constexpr Money operator+(Money o) const { return fromRaw(FRaw + o.FRaw); }
    constexpr Money operator-(Money o) const { return fromRaw(FRaw - o.FRaw); }
    constexpr Money operator-() const { return fromRaw(-FRaw); }
    Money &operator+=(Money o) { FRaw += o.FRaw; return *this; }
    Money &operator-=(Money o) { FRaw -= o.FRaw; return *this; }
    constexpr bool operator==(const Money &) const = default;
    constexpr auto operator<=>(const Money &) const = default;

private:
    qint64 FRaw = 0;
};

// Integer division of a by b rounded half to even; b must not be 0.
qint64 divRoundHalfEven(qint64 a, qint64 b);
