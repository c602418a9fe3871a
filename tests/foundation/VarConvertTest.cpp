/*
 * Runs one table of variants through the int, 64-bit and floating-point readers, all with -1 as
 * the default, then checks a 64-bit value turned into a variant and the bounds of a range.
 */
#include <gtest/gtest.h>

#include "foundation/VarConvert.h"

TEST(VarConvert, ReadersGiveTheDefaultForAnythingNotANumber)
{
    const struct
    {
        // A -1 below means refused: "12.5" only by the whole-number readers, "9000000000" only by
        // the 32-bit one.
        QVariant v;
        int i;
        qint64 i64;
        double f;
    } cases[] = {
        {QVariant(QStringLiteral(" 7")), 7, 7, 7.0},
        {QVariant(QStringLiteral("12.5")), -1, -1, 12.5},
        {QVariant(), -1, -1, -1.0},
        {QVariant(QString()), -1, -1, -1.0},
        {QVariant(true), -1, -1, -1.0},
        {QVariant(QStringLiteral("9000000000")), -1, Q_INT64_C(9000000000), 9e9},
        {QVariant(QStringLiteral("1,5")), -1, -1, -1.0},
        {QVariant(QStringLiteral("inf")), -1, -1, -1.0},
        {QVariant(42), 42, 42, 42.0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VarToInt(c.v, -1), c.i) << c.v.toString().toStdString();
        EXPECT_EQ(VarToInt64(c.v, -1), c.i64) << c.v.toString().toStdString();
        EXPECT_EQ(VarToFloat(c.v, -1), c.f) << c.v.toString().toStdString();
    }
    EXPECT_EQ(Int64ToVar(Q_INT64_C(-9000000000)), QVariant(QStringLiteral("-9000000000")));
    // The upper bound itself is inside.
    EXPECT_TRUE(InRange(3, 0, 3));
    EXPECT_FALSE(InRange(-1, 0, 3));
}
