#include <gtest/gtest.h>

#include "foundation/Money.h"

TEST(Money, RoundsHalfToEvenOnTheScaledInteger)
{
    struct Case { qint64 raw; int decimals; qint64 expected; };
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
    EXPECT_EQ(Money::fromString("-12.34565", &ok).raw(), -123456);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Money::fromString("0.00005").raw(), 0);
    EXPECT_EQ(Money::fromString("0.00015").raw(), 2);
    Money::fromString("1,5", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Money::fromRaw(-123400).toString(), "-12.34");
    EXPECT_EQ(Money::fromRaw(50000).toString(), "5");
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).raw(), 3000);
}
