/*
 * Checks fixed-point money held as a 64-bit raw integer, where 10000 raw is 1, together with its
 * text, SQL and price helpers. Most tests run a table of inputs through a function and compare raw
 * integers or exact text, so an error of one raw unit shows. Two rules run through them: ties go
 * to the even neighbour, and a result outside the 64-bit range raises EMoneyOverflow instead of
 * wrapping. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "foundation/Money.h"

#include <cmath>
#include <limits>

TEST(Money, RoundsHalfToEvenOnTheScaledInteger)
{
    struct Case { qint64 raw; int decimals; qint64 expected; };
    // At two decimals the step is 100 raw. 12350 is 123.5 steps, a tie that goes to the even 124;
    // 12250 is 122.5 steps and goes to 122. 12251 is just past the tie, so it goes up to 123.
    const Case cases[] = {
        {12500, 0, 10000}, {15000, 0, 20000}, {-12500, 0, -10000}, {-15000, 0, -20000},
        {12345, 2, 12300}, {12350, 2, 12400}, {12250, 2, 12200}, {12251, 2, 12300}, {-12251, 2, -12300},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Money::fromRaw(c.raw).rounded(c.decimals).raw(), c.expected) << c.raw << " to " << c.decimals;
}

TEST(Money, TextRoundTrip)
{
    bool ok = false;
    // The fifth decimal makes this -123456.5 raw, a tie that goes to the even -123456.
    EXPECT_EQ(Money::fromString("-12.34565", &ok).raw(), -123456);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Money::fromString("0.00005").raw(), 0);
    EXPECT_EQ(Money::fromString("0.00015").raw(), 2);
    Money::fromString("1,5", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Money::fromRaw(-123400).toString(), "-12.34");
    EXPECT_EQ(Money::fromRaw(50000).toString(), "5");
    // The binary sum is slightly above 0.3, so the conversion has to round to the nearest raw unit
    // to give 3000.
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).raw(), 3000);
}

#include "foundation/SqlTemplates.h"

TEST(Money, OverflowRaisesInsteadOfWrapping)
{
    const Money one = Money::fromRaw(1);
    EXPECT_THROW(Money::max() + one, EMoneyOverflow);
    EXPECT_THROW(Money::min() - one, EMoneyOverflow);
    // The 64-bit minimum has no positive counterpart, so negating it must raise.
    EXPECT_THROW(-Money::min(), EMoneyOverflow);
    Money m = Money::max();
    EXPECT_THROW(m += one, EMoneyOverflow);
    EXPECT_EQ(m, Money::max()); // unchanged after the refusal
    // Subtracting -1 adds 1, so subtraction needs its check at the upper end too.
    EXPECT_THROW(m -= Money::fromRaw(-1), EMoneyOverflow);
    EXPECT_EQ((Money::max() - Money::max()).raw(), 0);
    EXPECT_EQ((Money::min() + Money::max()).raw(), -1);
    // Rounding the largest value up passes the range; rounding down stays inside.
    EXPECT_THROW(Money::max().rounded(0), EMoneyOverflow);
    // The minimum is -922337203685477.5808. Rounding to whole units would need -922337203685478,
    // which is below the range; at two decimals the result moves towards zero and fits.
    EXPECT_THROW(Money::min().rounded(0), EMoneyOverflow);
    EXPECT_EQ(Money::min().rounded(2).raw(), -9223372036854775800);
    EXPECT_EQ(Money::fromRaw(9223372036854770000).rounded(0).raw(), 9223372036854770000);
    // The largest amount is about 9.22e14, so 9.3e14 is only just too large. Infinity and NaN
    // raise as well.
    for (double d : {1e15, -1e15, 9.3e14, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_THROW(Money::fromDouble(d), EMoneyOverflow) << d;
    EXPECT_EQ(Money::fromDouble(-1e14).raw(), -1000000000000000000);
    // The quotient would be 2^63, one above the 64-bit maximum.
    EXPECT_THROW(divRoundHalfEven(std::numeric_limits<qint64>::min(), -1), EMoneyOverflow);
    // Adding half the divisor before dividing would overflow here, so rounding has to work without
    // that sum.
    EXPECT_EQ(divRoundHalfEven(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max() - 1), 1);
    EXPECT_EQ(divRoundHalfEven(std::numeric_limits<qint64>::min(), 2), std::numeric_limits<qint64>::min() / 2);
    EXPECT_EQ(divRoundHalfEven(std::numeric_limits<qint64>::max(), 2), 4611686018427387904); // .5 to even
    EXPECT_EQ(divRoundHalfEven(-7, 2), -4);
    EXPECT_EQ(divRoundHalfEven(7, -2), -4);
    EXPECT_EQ(divRoundHalfEven(-5, -2), 2);
    // A zero divisor gives 0 and does not raise.
    EXPECT_EQ(divRoundHalfEven(5, 0), 0);
    // The wide form: a product past 64 bits comes back in range, ties go to even on both
    // signs, and a quotient past 64 bits is refused rather than cut.
    const __int128 big = __int128(std::numeric_limits<qint64>::max()) * 10000;
    EXPECT_EQ(divRoundHalfEven128(big, 10000), std::numeric_limits<qint64>::max());
    // This is the maximum plus a half, negated. The maximum is odd, so the tie goes to the even
    // neighbour, the 64-bit minimum, which still fits.
    EXPECT_EQ(divRoundHalfEven128(-big - 5000, 10000), -std::numeric_limits<qint64>::max() - 1);
    EXPECT_THROW(divRoundHalfEven128(big, 9999), EMoneyOverflow);
    const struct { int a, b; qint64 q; } ties[] = {{5, 2, 2},   {7, 2, 4},   {-5, 2, -2}, {-7, 2, -4},
                                                   {5, -2, -2}, {-7, -2, 4}, {5, 0, 0}};
    for (const auto &t : ties)
        EXPECT_EQ(divRoundHalfEven128(t.a, t.b), t.q) << t.a << "/" << t.b;
}

TEST(Money, TextRoundTripsTheWholeRange)
{
    struct Case { qint64 raw; const char *text; };
    // The minimum cannot be formatted by negating it first, and the eighteen nines would become
    // 1e18 if they passed through a double.
    const Case cases[] = {
        {std::numeric_limits<qint64>::min(), "-922337203685477.5808"},
        {std::numeric_limits<qint64>::max(), "922337203685477.5807"},
        {999999999999999999, "99999999999999.9999"},
        {-1, "-0.0001"},
        {0, "0"},
        {-100000, "-10"},
    };
    for (const Case &c : cases) {
        const Money m = Money::fromRaw(c.raw);
        EXPECT_EQ(m.toString(), QString::fromLatin1(c.text));
        bool ok = false;
        EXPECT_EQ(Money::fromString(m.toString(), &ok), m) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
    bool ok = true;
    // 922337203685477.58075 is half a raw unit above the maximum, and the tie rounds out of range,
    // so it is refused. The text ending in 58069 further down rounds to the maximum itself and is
    // accepted.
    for (const char *bad : {"922337203685477.5808", "-922337203685477.5809", "922337203685477.58075",
                            "1000000000000000", "-", ".", "1e5", "12.3.4", ""}) {
        // Set again for each text, so that a false left by the one before cannot hide a text that
        // was accepted.
        ok = true;
        Money::fromString(QString::fromLatin1(bad), &ok);
        EXPECT_FALSE(ok) << bad;
    }
    EXPECT_EQ(Money::fromString("922337203685477.58069", &ok).raw(), std::numeric_limits<qint64>::max());
    EXPECT_TRUE(ok);
    EXPECT_EQ(Money::fromString("+.5").raw(), 5000);
}

TEST(Money, SqlTextIsTheExactDecimal)
{
    const Money big = Money::fromRaw(999999999999999999);
    EXPECT_EQ(SFormat("$a", "$a", {big}), "99999999999999.9999");
    EXPECT_EQ(MakeInsertSql("t", "a,b", "0,0", {big, Money::min()}),
              "INSERT INTO t (a,b) VALUES (99999999999999.9999,-922337203685477.5808); ");
    EXPECT_EQ(StrConstArrayItem({Money::fromRaw(-5)}, 0), "-0.0005");
}

// Prices are taken at their decimal value: a half at the last digit goes to the even
// neighbour even where the binary number lies a hair below or above it.
TEST(Money, PricesRoundOnTheirDecimalValue)
{
    struct Case {
        double Got, Expected;
    };
    // Percentages are Money too: raw 150000 is 15 %. RemovePercent divides, 9 / 1.15 = 7.826087,
    // and the optional last argument of Of does the same: 0.0212 / 0.125 = 0.1696, then / 1.15 =
    // 0.147478.
    const Case cases[] = {
        {prices::Round(1.015, 2), 1.02},          // 1.015 is 1.01499999... in binary
        {prices::Round(0.545, 2), 0.54},          // 0.545 is 0.54500000...1 in binary
        {prices::Round(-2.675, 2), -2.68},
        {prices::Round(7.826086956, 5), 7.82609},
        {prices::AddPercent(1.005, Money::fromRaw(150000), 4), 1.1558},   // 1.15575
        {prices::AddPercent(0.5, Money::fromRaw(150000), 2), 0.58},       // 0.575
        {prices::RemovePercent(9, Money::fromRaw(150000), 5), 7.82609},
        {prices::RemovePercent(9, Money::fromRaw(-1000000), 5), 0},       // 100 % off: nothing to divide by
        {prices::Of(Money::fromRaw(1000000), Money::fromRaw(30000), 4), 33.3333},
        {prices::Of(Money::fromRaw(212), Money::fromRaw(1250), 6, Money::fromRaw(150000)), 0.147478},
        {prices::Of(Money::fromRaw(10000), Money(), 4), 0},
        {prices::Average(Money::fromRaw(1000), 1.0002, Money::fromRaw(1000), 1.0003, 4), 1.0002}, // 1.00025
        {prices::Average(Money::fromRaw(10000), 1, Money::fromRaw(20000), 1.0001, 4), 1.0001},    // 1.0000667
        {prices::Average(Money::fromRaw(10000), 1, Money::fromRaw(-10000), 2, 4), 0},             // no quantity
    };
    // The doubles are compared exactly, so each result must be the very double its literal reads
    // as.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].Got, cases[i].Expected) << "case " << i;
    EXPECT_EQ(prices::Mul(Money::fromRaw(5000), 7.82609).raw(), 39130);   // 3.913045
    EXPECT_EQ(prices::Mul(Money::fromRaw(1250), 0.17).raw(), 212);        // 0.02125
    EXPECT_EQ(prices::Mul(Money::fromRaw(30000), 0.1).raw(), 3000);
    EXPECT_EQ(prices::ToMoney(1.00005).raw(), 10000);
    EXPECT_EQ(prices::ToMoney(1.00015).raw(), 10002);
    // NaN counts as 0 here, while Money::fromDouble raises on it.
    EXPECT_EQ(prices::Scaled(std::nan("")), 0);
    EXPECT_THROW(prices::Scaled(1e12), EMoneyOverflow);
}

// A cost is taken at the decimal value its double reads as, however many digits that takes,
// and the product is rounded once: typed costs at their halves, repeating averages whole.
TEST(Money, CostsMultiplyOnTheDecimalValueTheyReadAs)
{
    struct Case {
        const char *Qty;
        double Cost;
        const char *Expected;
    };
    // Quantities are text, so they reach Money exactly. In the first row 0.25375 is 2537.5 raw, a
    // tie that goes to the even 2538.
    const Case cases[] = {
        {"0.25", 1.015, "0.2538"},                  // 0.25375: the double product is 0.2537
        {"-0.25", 1.015, "-0.2538"},
        {"0.25", -1.015, "-0.2538"},
        {"10000.25", 2.675, "26750.6688"},          // 26750.66875
        {"50000.75", 1.005, "50250.7538"},          // 50250.75375
        {"12345.5", 4.3215, "53351.0782"},          // 53351.07825: the double product is ...0783
        {"30000", 100000.0 / 30000, "100000"},      // at eight decimals 99999.9999
        {"7", 3.0 / 7, "3"},
        {"3", 1.015, "3.045"},
        {"1", 0.00005, "0"},                        // 0.00005, half to even
        {"1", 0.00015, "0.0002"},
        {"0.0001", 1e-300, "0"},
        {"0.0001", 1.5e6, "150"},
        {"2", 0, "0"},
        {"2", std::nan(""), "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(prices::MulCost(Money::fromString(QString::fromLatin1(c.Qty)), c.Cost).toString(),
                  QString::fromLatin1(c.Expected))
            << c.Qty << " x " << c.Cost;
    EXPECT_THROW(prices::MulCost(Money::fromRaw(10000), 1e20), EMoneyOverflow);
    EXPECT_THROW(prices::MulCost(Money::max(), 2), EMoneyOverflow);
}
