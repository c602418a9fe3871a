/*
 * Checks the wording that SayMoneyValue gives an amount in English and in Arabic. Each case builds
 * a Money from text and passes it on with the number of decimal places, the sub-units per unit, a
 * flag that selects Arabic, and the two currency names. Empty names give dollar and cent in
 * English, riyal and halala in Arabic. The last test leaves the names out, so they come from the
 * list that the global AppSettings points to. The number-to-words classes are also called
 * directly, to pin how numbers read without a noun.
 */
#include <gtest/gtest.h>

#include "foundation/AmountInWords.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/SimpleStringList.h"

namespace {
// Amounts are given as text, so a value such as 1.005 reaches Money without first becoming a
// binary double, which cannot hold it exactly.
Money m(const char *s)
{
    return Money::fromString(s);
}
} // namespace

// An amount in words starts with a capital letter whether or not it has a fraction.
TEST(AmountInWords, English)
{
    struct Case { const char *amount; const char *words; };
    // The whole part is spoken even when it is zero, while a zero fraction is left out: 0.01 gives
    // "Zero dollars and one cent", but 1 gives no cents. Just the count of one takes the singular,
    // so zero is followed by "dollars".
    const Case cases[] = {
        {"1250.50", "One thousand two hundred fifty dollars and fifty cents only"},
        {"1", "One dollar only"},
        {"0", "Zero dollars only"},
        {"0.01", "Zero dollars and one cent only"},
        {"19", "Nineteen dollars only"},
        {"125", "One hundred twenty-five dollars only"},
        {"110", "One hundred ten dollars only"},
        {"2000005", "Two million five dollars only"},
        {"1000000000000", "One trillion dollars only"},
        {"7.9999", "Eight dollars only"}, // a fraction that rounds to a whole unit is carried
    };
    for (const Case &c : cases)
        EXPECT_EQ(SayMoneyValue(m(c.amount), 2, 100, false, "", ""), c.words) << c.amount;
    // The English plural is the given name plus an s, with no irregular forms, so penny becomes
    // pennys here and fils becomes filss below. The fraction .5 at two places counts as 50.
    EXPECT_EQ(SayMoneyValue(m("3.5"), 2, 100, false, "pound", "penny"), "Three pounds and fifty pennys only");
    // With no decimal places the amount is rounded before it is worded: 10.6 becomes 11 and no
    // cents are spoken.
    EXPECT_EQ(SayMoneyValue(m("10.6"), 0, 100, false, "", ""), "Eleven dollars only");
    // Three places go with 1000 sub-units: .005 of a unit is 5 fils.
    EXPECT_EQ(SayMoneyValue(m("1.005"), 3, 1000, false, "", "fils"), "One dollar and five filss only");
    // Two places do not fit 10 sub-units, since .05 would be half of one; taken as 100, it is 5
    // cents.
    EXPECT_EQ(SayMoneyValue(m("1.05"), 2, 10, false, "", ""), "One dollar and five cents only"); // 10 -> 100
    // A negative number gives empty text, not an exception or a minus word.
    EXPECT_EQ(TEnglishNumToWords::NumberWords(-5), "");
}

TEST(AmountInWords, Arabic)
{
    // The counted noun follows the number's last part; riyal is masculine, halala feminine.
    struct Case { const char *amount; QString words; };
    // The last spoken part picks the noun's form, not the size of the number: 1002003 ends in
    // three and takes the plural, 125 ends in twenty-five and takes the accusative singular. The
    // fraction follows the same rule by itself, so 10.25 has a plural riyal and a singular halala.
    const Case cases[] = {
        {"0", QStringLiteral("صفر ريال")},
        {"1", QStringLiteral("واحد ريال")},
        {"2", QStringLiteral("اثنان ريالان")},
        // 3 to 10: the plural.
        {"3", QStringLiteral("ثلاثة ريالات")},
        {"10", QStringLiteral("عشرة ريالات")},
        {"1002003", QStringLiteral("مليون وألفان وثلاثة ريالات")},
        {"2005", QStringLiteral("ألفان وخمسة ريالات")},
        // 11 to 99: the accusative singular.
        {"11", QStringLiteral("أحد عشر ريالًا")},
        {"25", QStringLiteral("خمسة وعشرون ريالًا")},
        {"125", QStringLiteral("مائة وخمسة وعشرون ريالًا")},
        {"250", QStringLiteral("مائتان وخمسون ريالًا")},
        {"15005", QStringLiteral("خمسة عشر ألفًا وخمسة ريالات")},
        // Round hundreds, thousands, millions and billions: the genitive singular; a dual
        // before the noun loses its nun.
        {"100", QStringLiteral("مائة ريال")},
        {"200", QStringLiteral("مائتا ريال")},
        {"300", QStringLiteral("ثلاثمائة ريال")},
        {"1200", QStringLiteral("ألف ومائتا ريال")},
        {"1000", QStringLiteral("ألف ريال")},
        {"2000", QStringLiteral("ألفا ريال")},
        {"3000", QStringLiteral("ثلاثة آلاف ريال")},
        {"10000", QStringLiteral("عشرة آلاف ريال")},
        {"11000", QStringLiteral("أحد عشر ألف ريال")},
        {"15000", QStringLiteral("خمسة عشر ألف ريال")},
        {"100000", QStringLiteral("مائة ألف ريال")},
        {"200000", QStringLiteral("مائتا ألف ريال")},
        {"103000", QStringLiteral("مائة وثلاثة آلاف ريال")},
        {"1000000", QStringLiteral("مليون ريال")},
        {"2000000", QStringLiteral("مليونا ريال")},
        {"3000000", QStringLiteral("ثلاثة ملايين ريال")},
        {"2000000000", QStringLiteral("مليارا ريال")},
        // The feminine sub-unit: the number agrees, the plural is هللات.
        {"0.01", QStringLiteral("صفر ريال وواحدة هللة")},
        {"1.02", QStringLiteral("واحد ريال واثنتان هللتان")},
        {"1.03", QStringLiteral("واحد ريال وثلاث هللات")},
        {"0.05", QStringLiteral("صفر ريال وخمس هللات")},
        {"0.08", QStringLiteral("صفر ريال وثماني هللات")},
        {"0.1", QStringLiteral("صفر ريال وعشر هللات")},
        {"0.11", QStringLiteral("صفر ريال وإحدى عشرة هللةً")},
        {"0.12", QStringLiteral("صفر ريال واثنتا عشرة هللةً")},
        {"0.18", QStringLiteral("صفر ريال وثماني عشرة هللةً")},
        {"0.21", QStringLiteral("صفر ريال وإحدى وعشرون هللةً")},
        {"0.28", QStringLiteral("صفر ريال وثمان وعشرون هللةً")},
        {"0.5", QStringLiteral("صفر ريال وخمسون هللةً")},
        {"0.89", QStringLiteral("صفر ريال وتسع وثمانون هللةً")},
        {"10.25", QStringLiteral("عشرة ريالات وخمس وعشرون هللةً")},
        {"3.05", QStringLiteral("ثلاثة ريالات وخمس هللات")},
    };
    // With two places and 100 sub-units, 0.1 is ten halalas and takes the plural, while 0.11 is
    // eleven and takes the accusative singular.
    for (const Case &c : cases)
        EXPECT_EQ(SayMoneyValue(m(c.amount), 2, 100, true, "", ""), c.words) << c.amount;

    // A masculine currency with a masculine sub-unit, names with broken plurals, and a name
    // the system does not know (masculine, sound plural).
    const QString dollar = QStringLiteral("دولار"), cent = QStringLiteral("سنت");
    // The row 2000.02 covers both duals: the thousands lose their nun before the noun, while the
    // two cents keep it and use the masculine numeral, unlike the two halalas above.
    const Case dollars[] = {
        {"5.05", QStringLiteral("خمسة دولارات وخمسة سنتات")},
        {"11.11", QStringLiteral("أحد عشر دولارًا وأحد عشر سنتًا")},
        {"2000.02", QStringLiteral("ألفا دولار واثنان سنتان")},
        {"100.89", QStringLiteral("مائة دولار وتسعة وثمانون سنتًا")},
    };
    for (const Case &c : dollars)
        EXPECT_EQ(SayMoneyValue(m(c.amount), 2, 100, true, dollar, cent), c.words) << c.amount;
    // Dirham has a broken plural, which cannot be made by adding an ending. The amount is whole,
    // so the empty sub-unit name does not show.
    EXPECT_EQ(SayMoneyValue(m("3"), 2, 100, true, QStringLiteral("درهم"), ""), QStringLiteral("ثلاثة دراهم"));
    EXPECT_EQ(SayMoneyValue(m("4"), 2, 100, true, QStringLiteral("يورو"), ""), QStringLiteral("أربعة يوروات"));
    // Lira is feminine: the numeral two agrees with it, seven loses its final letter, and the
    // noun's closing ta marbuta becomes an ordinary ta before the dual and plural endings.
    EXPECT_EQ(SayMoneyValue(m("2"), 2, 100, true, QStringLiteral("ليرة"), ""), QStringLiteral("اثنتان ليرتان"));
    EXPECT_EQ(SayMoneyValue(m("7"), 2, 100, true, QStringLiteral("ليرة"), ""), QStringLiteral("سبع ليرات"));

    // Numbers on their own keep their free forms.
    EXPECT_EQ(TArabicNumToWords::ConvertNumberArabic(2000), QStringLiteral("ألفان"));
    // The accusative ending on the thousand stays here; the same number before riyal, in the table
    // above, drops it.
    EXPECT_EQ(TArabicNumToWords::ConvertNumberArabic(15000), QStringLiteral("خمسة عشر ألفًا"));
    EXPECT_EQ(TArabicNumToWords::ConvertNumberArabic(200), QStringLiteral("مائتان"));
    EXPECT_EQ(TArabicNumToWords::GetArabicNumName(13), QStringLiteral("ثلاثة عشر"));
    // The second argument is the count that governs the name: three of them give the plural
    // "millions".
    EXPECT_EQ(TArabicNumToWords::GetArabicNumName(1000000, 3), QStringLiteral("ملايين"));
    // 21 is put together from one and twenty and has no name of its own, so the lookup returns
    // empty text.
    EXPECT_EQ(TArabicNumToWords::GetArabicNumName(21), "");
}

TEST(AmountInWords, NamesFromTheCompanySettings)
{
    TSettingsList settings;
    // The English wording takes its names from the two keys ending in L, the Arabic unit name from
    // CurrencyName.
    settings.SetValues("CurrNameL", "pound");
    settings.SetValues("FractCurrNameL", "penny");
    settings.SetValues("CurrencyName", QStringLiteral("جنيه"));
    // Declared after the list it points to, so it is destroyed first and AppSettings does not keep
    // the address of a dead local.
    ScopedHook<TSettingsList *> companySettings(AppSettings, &settings);
    EXPECT_EQ(SayMoneyValue(m("2.5"), 2, 100, false), "Two pounds and fifty pennys only");
    // The fraction name is missing from the settings: the default applies.
    EXPECT_EQ(SayMoneyValue(m("2.5"), 2, 100, true), QStringLiteral("اثنان جنيهان وخمسون هللةً"));
    EXPECT_EQ(SayMoneyValue(m("1"), 2, 100), "One pound only"); // a left-to-right interface
    // A null settings list is a valid state: the lookup falls back to the default name.
    companySettings.Install(AppSettings, nullptr);
    EXPECT_EQ(SayMoneyValue(m("1"), 2, 100, false), "One dollar only");
}
