/*
 * Checks an array of values that are kept as text: when a write counts as a change, and how typed
 * reads and writes convert. The first test takes one object through writing, clearing, locking and
 * copying, so its steps build on each other; the second reuses a single cell for every conversion.
 */
#include <gtest/gtest.h>

#include "EinvoiceFixtures.h"
#include "einvoice/StringArrayDataObj.h"

using namespace einv_test;

TEST(StringArrayDataObj, ValuesChangeOnlyWhenTheyDifferAndWhileWritable)
{
    TStringArrayDataObj obj(3);
    QList<int> changed;
    obj.OnValueChange = [&changed](TStringArrayDataObj *, int Index) { changed << Index; };
    obj.SetValueS(1, QStringLiteral("x"));
    obj.SetValueS(1, QStringLiteral("x"));
    EXPECT_TRUE(obj.Modified());
    EXPECT_EQ(changed, QList<int>({1}));
    obj.SetValueB(2, true);
    obj.SetValueI(0, 7);
    // Indexes come in the order of the writes, and writing "x" again added no second 1.
    EXPECT_EQ(changed, QList<int>({1, 2, 0}));

    obj.ClearData();
    EXPECT_FALSE(obj.Modified());
    EXPECT_EQ(obj.GetValueS(1), QString());
    EXPECT_EQ(changed.size(), 3); // clearing raises nothing

    obj.SetCanModify(false);
    obj.SetValueS(0, QStringLiteral("locked"));
    EXPECT_EQ(obj.GetValueS(0), QString());
    EXPECT_FALSE(obj.Modified());
    TStringArrayDataObj source(3);
    source.SetValueS(0, QStringLiteral("copied"));
    obj.CopyFrom(&source); // a copy passes the lock and raises nothing
    EXPECT_EQ(obj.GetValueS(0), QStringLiteral("copied"));
    EXPECT_EQ(changed.size(), 3);
    TStringArrayDataObj other(2);
    other.SetValueS(0, QStringLiteral("two"));
    obj.CopyFrom(&other);
    // The two-cell source does not fit the three cells here, so nothing of it is taken.
    EXPECT_EQ(obj.GetValueS(0), QStringLiteral("copied"));
}

TEST(StringArrayDataObj, TypedReadersAndWriters)
{
    TStringArrayDataObj obj(1);
    struct Case
    {
        const char *text;
        bool b;
        int i;
        const char *c;
    } cases[] = {{"2", true, 2, "2"},     {"0", false, 0, "0"},       {"", false, 0, "0"},
                 {"-1", false, -1, "-1"}, {"word", false, 0, "0"},    {"12.34567", false, 0, "12.3457"}};
    // "12.34567" reads as the integer 0, not 12, while as money it is rounded to 12.3457. "-1" is
    // false as a boolean.
    for (const Case &c : cases) {
        obj.SetValueS(0, QString::fromLatin1(c.text));
        EXPECT_EQ(obj.GetValueB(0), c.b) << c.text;
        EXPECT_EQ(obj.GetValueI(0), c.i) << c.text;
        EXPECT_EQ(obj.GetValueC(0), money(c.c)) << c.text;
    }
    obj.SetValueC(0, money("15"));
    EXPECT_EQ(obj.GetValueS(0), QStringLiteral("15.00"));
    obj.SetValueD(0, 2.5);
    EXPECT_EQ(obj.GetValueS(0), QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(obj.GetValueD(0), 2.5);
    // Above 2147483647, the largest signed 32-bit number, so the id has to be written as unsigned.
    obj.SetValueId(0, 4000000000u);
    EXPECT_EQ(obj.GetValueS(0), QStringLiteral("4000000000"));
    obj.SetValueB(0, false);
    EXPECT_EQ(obj.GetValueS(0), QStringLiteral("0"));
}
