/*
 * Checks two ways of keeping bits in a 64-bit value: flags that use bits 0 to 62, and a bit set
 * that reads and writes hex text and reports changes to itself and its list.
 */
#include <gtest/gtest.h>

#include "foundation/Errors.h"
#include "foundation/FlagsArray.h"
#include "foundation/MyBits.h"

TEST(FlagsArray, FlagsMapToBitsOfOneValue)
{
    TFlagsArray f;
    f.SetFlage(3);
    f.SetFlags(40, true);
    // Flag 3 adds 8, flag 40 adds 2 to the power of 40.
    EXPECT_EQ(f.FlagsValue(), (qint64(1) << 40) + 8);
    EXPECT_TRUE(f.GetFlags(40));
    EXPECT_FALSE(f.GetFlags(8));
    f.SetFlags(40, false);
    EXPECT_EQ(f.FlagsValue(), 8);
}

TEST(FlagsArray, AllFlagsLeaveBit63Clear)
{
    TFlagsArray f;
    f.SetAllFlags(true);
    EXPECT_EQ(f.FlagsValue(), Q_INT64_C(0x7FFFFFFFFFFFFFFF));
    f.SetFlage(63); // outside the flags: no effect, value stays positive
    EXPECT_GT(f.FlagsValue(), 0);
    EXPECT_FALSE(f.GetFlags(63));
    f.ClearFlage(62);
    // With 62 cleared, bits 0 to 61 remain, which is 2 to the power of 62 less one.
    EXPECT_EQ(f.FlagsValue(), (qint64(1) << 62) - 1);
    EXPECT_TRUE(f.Modified());
    f.Clear();
    EXPECT_FALSE(f.Modified());
}

TEST(MyBits, HexTextSplitsIntoHighAndLowWord)
{
    TMyBits b;
    b.SetHexStr(QStringLiteral("1a"));
    EXPECT_EQ(b.Value(), 26);
    // The last eight digits fill the low word, the "01" before them the high word.
    b.SetHexStr(QStringLiteral("0100000002"));
    EXPECT_EQ(quint64(b.Value()) >> 32, 1u);
    EXPECT_EQ(quint32(b.Value()), 2u);
    EXPECT_TRUE(b.GetBit(32));
    EXPECT_TRUE(b.GetBit(1));
    TMyBits back;
    back.SetHexStr(b.HexStr());
    EXPECT_EQ(back.Value(), b.Value());
    // Must not be sign-extended to -1.
    b.SetHexStr(QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(b.Value(), Q_INT64_C(0xFFFFFFFF));
}

TEST(MyBits, InvalidHexRaisesAndKeepsValue)
{
    TMyBits b;
    b.SetValue(5);
    // "12g4" starts with valid digits, yet nothing of it may be stored.
    for (const char *bad : {"", "xyz", "12g4", "1 2"})
        EXPECT_THROW(b.SetHexStr(QString::fromLatin1(bad)), EConvertError) << bad;
    EXPECT_EQ(b.Value(), 5);
}

TEST(MyBits, ChangeFiresOnceAndReachesTheList)
{
    TMyBitsList list;
    int listChanges = 0;
    list.OnChange = [&](TMyBits *) { ++listChanges; };
    TMyBits *b = list.Add();
    int changes = 0;
    b->OnChange = [&](TMyBits *) { ++changes; };
    b->SetBit(33, true);
    EXPECT_EQ(b->Value(), qint64(1) << 33);
    // Setting a bit that is already set changes nothing, so neither handler fires again.
    b->SetBit(33, true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(listChanges, 1);
    b->SetBit(33, false);
    EXPECT_EQ(b->Value(), 0);
}
