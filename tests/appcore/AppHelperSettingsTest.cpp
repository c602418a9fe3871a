// Settings, formats and options of the application helper (no database needed).

#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "foundation/BiRecords.h"

namespace {

// Each case has its own helper with no stored settings, so what a case does not set shows the
// built-in default.
class HelperSettings : public ::testing::Test
{
protected:
    void Set(const QString &name, const QString &value) { Helper->Settings().SetValues(name, value); }
    std::unique_ptr<TAppHelper> Helper = std::make_unique<TAppHelper>();
};

// A flag counts as set only when its text is exactly "1". Other spellings of yes, a leading zero
// or a leading blank all count as off.
TEST_F(HelperSettings, IsSetOnlyForTheTextOne)
{
    const struct {
        const char *value;
        bool set;
    } cases[] = {{"1", true}, {"true", false}, {"01", false}, {" 1", false}, {"0", false}, {"", false}};
    for (const auto &c : cases) {
        Helper->Settings().Clear();
        // Added as a whole "Name=value" line, so the last case is an entry that exists with
        // nothing after the sign, unlike the missing name checked at the end.
        Helper->Settings().Add(QStringLiteral("Flag=") + QString::fromLatin1(c.value));
        EXPECT_EQ(Helper->IsSet(QStringLiteral("Flag")), c.set) << c.value;
    }
    EXPECT_FALSE(Helper->IsSet(QStringLiteral("Missing")));
}

TEST_F(HelperSettings, MoneyFormats)
{
    EXPECT_EQ(MoneyFmt(Money::fromDouble(987.5), 2), QStringLiteral("987.50"));
    EXPECT_EQ(MoneyFmt(Money::fromDouble(1234567.5), 2), QStringLiteral("1234567.50")); // no thousands separator
    EXPECT_EQ(MoneyFmt(Money::fromDouble(-0.125), 2), QStringLiteral("-0.12"));          // half to even
    // Another exact half: 2.5 goes to the even 2, where ordinary rounding would give 3.
    EXPECT_EQ(MoneyFmt(Money::fromDouble(2.5), 0), QStringLiteral("2"));
    EXPECT_EQ(MoneyFmt(Money::fromDouble(1.5), 6), QStringLiteral("1.500000"));
    // MoneyFmtX writes a negative amount in parentheses and without a minus sign.
    EXPECT_EQ(MoneyFmtX(-5, 2), QStringLiteral("(5.00)"));
    EXPECT_EQ(MoneyFmtX(5, 2), QStringLiteral("5.00"));
}

TEST_F(HelperSettings, PricesAndWords)
{
    Set(QStringLiteral("PriceCurrencyDigits"), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(PriceRound(2.34567), 2.346);
    // PriceCurrencyDigits limits the decimals, but 2.5 is not padded to three until ItemFmtPrice
    // is switched on below.
    EXPECT_EQ(MoneyFmtPrice(2.5), QStringLiteral("2.5"));
    Set(QStringLiteral("ItemFmtPrice"), QStringLiteral("1"));
    EXPECT_EQ(MoneyFmtPrice(2.5), QStringLiteral("2.500"));
    // Amounts in words in the interface language with the company's currency names.
    Helper->SetLang(loLatin);
    Set(QStringLiteral("CurrNameL"), QStringLiteral("riyal"));
    Set(QStringLiteral("FractCurrNameL"), QStringLiteral("halala"));
    // The name comes from CurrNameL because the language is Latin, and it takes the plural for 25.
    // No fraction is named, as there is none.
    EXPECT_EQ(MySayMoneyValue(QStringLiteral("25")), QStringLiteral("Twenty-five riyals only"));
    // Text that is not a number comes back unchanged.
    EXPECT_EQ(MySayMoneyValue(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(MySayMoneyValue(QString()), QString());
}

TEST_F(HelperSettings, DecimalsFollowTheCurrencyFactor)
{
    Set(QStringLiteral("CurrencyFactor"), QStringLiteral("1000"));
    // The program's helper always works with two money decimals ...
    EXPECT_EQ(Helper->GetDecimals(), 2);
    // A count of -1 asks for the helper's own number of decimals, here 2 in spite of the factor.
    EXPECT_EQ(MoneyFmt(Money::fromDouble(987.5), -1), QStringLiteral("987.50"));
    // ... the base helper takes them from the factor.
    Helper.reset();
    // Made only after the program's helper is gone. MoneyFmt is a free function and now follows
    // this helper, as the 987.500 below shows.
    TAppBaseHelper base(false);
    base.Settings().SetValues(QStringLiteral("CurrencyFactor"), QStringLiteral("1000"));
    // The decimals are the zeros of the factor: 1000 gives 3, and the default of 100 gives 2.
    EXPECT_EQ(base.GetDecimals(), 3);
    EXPECT_EQ(MoneyFmt(Money::fromDouble(987.5), -1), QStringLiteral("987.500"));
    base.Settings().SetValues(QStringLiteral("CurrencyFactor"), QStringLiteral("abc"));
    EXPECT_EQ(base.GetDecimals(), 2); // not a number: the default 100
}

// With SalesVatInPrice on, a price has at least six decimals: 3 is raised to 6, while 7 stays 7.
// With it off the setting is used as it is, and an empty one gives 2.
TEST_F(HelperSettings, DecimalsPrice)
{
    const struct {
        const char *digits, *vatInPrice;
        int expected;
    } cases[] = {{"3", "1", 6}, {"7", "1", 7}, {"3", "0", 3}, {"", "0", 2}, {"x", "1", 6}};
    for (const auto &c : cases) {
        Set(QStringLiteral("PriceCurrencyDigits"), QString::fromLatin1(c.digits));
        Set(QStringLiteral("SalesVatInPrice"), QString::fromLatin1(c.vatInPrice));
        EXPECT_EQ(Helper->DecimalsPrice(), c.expected) << c.digits << "/" << c.vatInPrice;
    }
}

TEST_F(HelperSettings, RenewOptionsAppliesSettings)
{
    Set(QStringLiteral("SearchListCount"), QStringLiteral("5"));
    Set(QStringLiteral("Closed"), QStringLiteral("1"));
    Set(QStringLiteral("UseSerialNo"), QStringLiteral("1"));
    Set(QStringLiteral("ManualBatch"), QStringLiteral("1"));
    Set(QStringLiteral("StartDate"), QStringLiteral("45000"));
    // Stored settings reach the helper's options and the global list size only through this call.
    Helper->RenewOptions();
    // The list size has a lower limit: 5 is raised to 10, whereas 25 further down is taken as it
    // is.
    EXPECT_EQ(SrchListItemxCount, 10);
    EXPECT_TRUE(Helper->Closed());
    EXPECT_TRUE(Helper->HasUseOption(usSerialNo));
    EXPECT_TRUE(Helper->HasUseOption(usManualPatch));
    EXPECT_FALSE(Helper->HasUseOption(usExpireDate));
    EXPECT_EQ(Helper->StartDate(), 45000);
    EXPECT_EQ(Helper->EndDate(), 45000); // defaults to the start
    EXPECT_EQ(Helper->Settings().Values(QStringLiteral("TimeFormat")), QStringLiteral("system"));

    Set(QStringLiteral("SearchListCount"), QStringLiteral("25"));
    Helper->RenewOptions();
    EXPECT_EQ(SrchListItemxCount, 25);
    // The list size is a global that outlives the helper, so it is set back to 10 for the cases
    // that follow.
    Set(QStringLiteral("SearchListCount"), QStringLiteral("10"));
    Helper->RenewOptions();
}

TEST_F(HelperSettings, VatAndSafeDefaults)
{
    // With no setting the rate is 5 percent. Money keeps a scaled integer, so the expected raw
    // value is 5 times the scale.
    EXPECT_EQ(Helper->VatPerc(), Money::fromRaw(5 * Money::Scale));
    EXPECT_EQ(Helper->VatOptionsItems(), 2);
    EXPECT_EQ(Helper->GetSafeNumType(), 1);
    Set(QStringLiteral("SafeNumType"), QStringLiteral("0"));
    // A stored 0 gives the same result as no setting at all.
    EXPECT_EQ(Helper->GetSafeNumType(), 1);
    Set(QStringLiteral("VatPercentage"), QStringLiteral("15"));
    EXPECT_EQ(Helper->VatPerc(), Money::fromRaw(15 * Money::Scale));
}

TEST_F(HelperSettings, TenImageListsAtMost)
{
    // The answer of AddImgList is the index of the new list, 0 to 9 here; the eleventh is refused
    // with -1.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Helper->AddImgList(QStringLiteral("BMP_DB16"), 16, 16), i);
    EXPECT_EQ(Helper->AddImgList(QStringLiteral("BMP_DB16"), 16, 16), -1);
    EXPECT_TRUE(Helper->ImgesLists(10).isEmpty());
    // Without the agent library its resources are empty.
    EXPECT_TRUE(Helper->LoadAgentBmp().isNull());
    EXPECT_TRUE(Helper->LoadSkinRes().isEmpty());
}

TEST(HelperUtils, ControlNameToId)
{
    // (2 * position) * character code, positions from 1.
    EXPECT_EQ(TAppBaseHelper::ControlNameToId(QStringLiteral("AB")), 2 * 1 * 65 + 2 * 2 * 66);
    EXPECT_EQ(TAppBaseHelper::ControlNameToId(QString()), 0);
}

} // namespace
