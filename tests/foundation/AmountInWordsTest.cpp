#include <gtest/gtest.h>

#include "foundation/AmountInWords.h"
#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"

namespace {
Money m(const char *s)
{
    return Money::fromString(s);
}
} // namespace

TEST(AmountInWords, English)
{
    struct Case { const char *amount; const char *words; };
    const Case cases[] = {
        {"1250.50", "One thousand two hundred fifty dollars and fifty cents only"},
        {"1", "one dollar only"},
        {"0", "zero dollars only"},
        {"0.01", "Zero dollars and one cent only"},
        {"19", "nineteen dollars only"},
        {"125", "one hundred twenty-five dollars only"},
        {"110", "one hundred ten dollars only"},
        {"2000005", "two million five dollars only"},
        {"1000000000000", "one trillion dollars only"},
        {"7.9999", "eight dollars only"}, // a fraction that rounds to a whole unit is carried
    };
    for (const Case &c : cases)
        EXPECT_EQ(SayMoneyValue(m(c.amount), 2, 100, false, "", ""), c.words) << c.amount;
    EXPECT_EQ(SayMoneyValue(m("3.5"), 2, 100, false, "pound", "penny"), "Three pounds and fifty pennys only");
    EXPECT_EQ(SayMoneyValue(m("10.6"), 0, 100, false, "", ""), "eleven dollars only");
    EXPECT_EQ(SayMoneyValue(m("1.005"), 3, 1000, false, "", "fils"), "One dollar and five filss only");
    EXPECT_EQ(SayMoneyValue(m("1.05"), 2, 10, false, "", ""), "One dollar and five cents only"); // 10 -> 100
    EXPECT_EQ(TEnglishNumToWords::NumberWords(-5), "");
}

TEST(AmountInWords, Arabic)
{
    struct Case { const char *amount; QString words; };
    const Case cases[] = {
        {"2", QStringLiteral("اثنان ريالان")},
        {"3", QStringLiteral("ثلاثة ريالات")},
        {"11", QStringLiteral("أحد عشر ريالً")},
        {"1000", QStringLiteral("ألف ريالً")},
        {"2000", QStringLiteral("ألفان ريالً")},
        {"3000", QStringLiteral("ثلاثة آلاف ريالً")},
        {"25", QStringLiteral("خمسة وعشرون ريالً")},
        {"10.25", QStringLiteral("عشرة ريالً وخمسة وعشرون هللةً")},
        {"1", QStringLiteral("واحد ريال")},
        {"0", QStringLiteral("صفر ريال")},
        {"0.5", QStringLiteral("صفر ريال وخمسون هللةً")},
        {"1.02", QStringLiteral("واحد ريال واثنان هللتان")},
        {"1.03", QStringLiteral("واحد ريال وثلاثة هللتات")},
        {"125", QStringLiteral("مائة وخمسة وعشرون ريالً")},
        {"15000", QStringLiteral("خمسة عشر ألفًا ريالً")},
        {"1002003", QStringLiteral("مليون وألفان وثلاثة ريالً")}, // the suffix follows the whole number
        {"3000000", QStringLiteral("ثلاثة ملايين ريالً")},
        {"2000000000", QStringLiteral("ملياران ريالً")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SayMoneyValue(m(c.amount), 2, 100, true, "", ""), c.words) << c.amount;
    EXPECT_EQ(TArabicNumToWords::GetArabicNumName(13), QStringLiteral("ثلاثة عشر"));
    EXPECT_EQ(TArabicNumToWords::GetArabicNumName(1000000, 3), QStringLiteral("ملايين"));
    EXPECT_EQ(TArabicNumToWords::GetArabicNumName(21), "");
    EXPECT_EQ(SayMoneyValue(m("2"), 2, 100, true, QStringLiteral("ليرة"), ""), QStringLiteral("اثنان ليرتان"));
}

TEST(AmountInWords, NamesFromTheCompanySettings)
{
    TSettingsList settings;
    settings.SetValues("CurrNameL", "pound");
    settings.SetValues("FractCurrNameL", "penny");
    settings.SetValues("CurrencyName", QStringLiteral("جنيه"));
    TSettingsList *saved = AppSettings;
    AppSettings = &settings;
    EXPECT_EQ(SayMoneyValue(m("2.5"), 2, 100, false), "Two pounds and fifty pennys only");
    // The fraction name is missing from the settings: the default applies.
    EXPECT_EQ(SayMoneyValue(m("2.5"), 2, 100, true), QStringLiteral("اثنان جنيهان وخمسون هللةً"));
    EXPECT_EQ(SayMoneyValue(m("1"), 2, 100), "one pound only"); // a left-to-right interface
    AppSettings = nullptr;
    EXPECT_EQ(SayMoneyValue(m("1"), 2, 100, false), "one dollar only");
    AppSettings = saved;
}
