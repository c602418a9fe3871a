/*
 * Checks the document helper's rounding, its settings-driven decimals and default VAT, its
 * plausibility checks and the way it shows a balance. The fixture supplies a test database, so a
 * test stores settings first and then asks the helper for the result. The default VAT is cached
 * and needs a reset before a new slice counts.
 */
#include <QLabel>
#include <gtest/gtest.h>

#include "DocTestDb.h"
#include "documents/DocHelper.h"

using doctest::DocDbTest;

namespace {

Money M(const char *Text)
{
    bool ok = false;
    const Money m = Money::fromString(QString::fromLatin1(Text), &ok);
    EXPECT_TRUE(ok) << Text;
    return m;
}

} // namespace

class DocHelperTest : public DocDbTest
{
};

TEST_F(DocHelperTest, RoundsExactHalvesToTheEvenNeighbour)
{
    // Exact halves go to the even last digit: 0.125 lies between 0.12 and 0.13 and becomes 0.12,
    // 0.375 becomes 0.38. 1.0051 is past the half and rounds up to 1.01.
    struct Case
    {
        const char *In, *Out;
    } cases[] = {{"0.125", "0.12"}, {"0.375", "0.38"}, {"-0.125", "-0.12"}, {"2.005", "2"}, {"1.0051", "1.01"}};
    for (const Case &c : cases)
        EXPECT_EQ(DocHelper->MyRound(M(c.In)), M(c.Out)) << c.In;
}

TEST_F(DocHelperTest, DecimalsFollowTheSettings)
{
    // A currency setting that is no number gives 2 decimals, and a price setting that is empty or
    // no number follows the currency. With VAT included in prices the price has 6 decimals, even
    // though the last case sets 1.
    struct Case
    {
        const char *CurrencyDigits, *PriceDigits, *VatInPrice;
        int Decimals, DecimalsPrice;
    } cases[] = {
        {"abc", "", "0", 2, 2},
        {"3", "", "0", 3, 3},
        {"3", "5", "0", 3, 5},
        {"3", "x", "0", 3, 3},
        {"2", "1", "1", 2, 6},
    };
    for (const Case &c : cases) {
        SetSetting(QStringLiteral("CurrencyDigits"), QString::fromLatin1(c.CurrencyDigits));
        SetSetting(QStringLiteral("PriceCurrencyDigits"), QString::fromLatin1(c.PriceDigits));
        SetSetting(QStringLiteral("SalesVatInPrice"), QString::fromLatin1(c.VatInPrice));
        EXPECT_EQ(DocHelper->Decimals(), c.Decimals) << c.CurrencyDigits;
        EXPECT_EQ(DocHelper->DecimalsPrice(), c.DecimalsPrice) << c.PriceDigits << " " << c.VatInPrice;
    }
    // "system" takes the workstation's currency format, whatever it is: a small count.
    SetSetting(QStringLiteral("CurrencyDigits"), QStringLiteral("system"));
    EXPECT_GE(DocHelper->Decimals(), 0);
    EXPECT_LE(DocHelper->Decimals(), 4);
}

TEST_F(DocHelperTest, StandardVatSliceBeatsTheSetting)
{
    SetSetting(QStringLiteral("VatPercentage"), QStringLiteral("5"));
    EXPECT_EQ(DocHelper->DefaultVat(), M("5")) << "without a slice the setting is used";

    ASSERT_GE(Exec(QStringLiteral("INSERT INTO glob_vat_slices (VatSlicCode, VatSlicNameA, VatSlicNameL, "
                                  "VatSlicPercent) VALUES ('S', 'أساسية', 'Standard', 15)")),
              0);
    // The slice is read once per run: a new run (a fresh cache) sees it.
    DocHelper->ResetDefaultVat();
    EXPECT_EQ(DocHelper->DefaultVat(), M("15"));
    SetSetting(QStringLiteral("VatPercentage"), QStringLiteral("7"));
    EXPECT_EQ(DocHelper->DefaultVat(), M("15"));
}

TEST_F(DocHelperTest, SettingWithApostropheIsStoredUnchanged)
{
    // Apostrophe, double quote and backslash all have a meaning inside an SQL string; reading the
    // row directly shows that no quoting ends up in the stored text.
    const QString v = QStringLiteral("it's \"quoted\" \\ عربي");
    ASSERT_TRUE(DocHelper->SetAppSettings(QStringLiteral("SomeText"), v));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='SomeText'")), v);
    EXPECT_EQ(DocHelper->SettingValue(QStringLiteral("SomeText")), v);
}

TEST_F(DocHelperTest, PlausibilityChecksCountTrimmedCharacters)
{
    // The first number has 15 characters with its blanks but 13 without, one short of the 14 that
    // pass; for phone numbers 9 fail and 10 pass.
    EXPECT_FALSE(DocHelper->ValidateIdenty(QStringLiteral(" 1234567890123 ")));
    EXPECT_TRUE(DocHelper->ValidateIdenty(QStringLiteral("12345678901234")));
    EXPECT_FALSE(DocHelper->ValidatePhone(QStringLiteral("  050123456  ")));
    EXPECT_TRUE(DocHelper->ValidatePhone(QStringLiteral("0501234567")));
}

TEST_F(DocHelperTest, TinyBalanceIsWrittenAsZeroButShownRed)
{
    QString t;
    DocHelper->FormatCustFund(t, -0.0000005);
    EXPECT_EQ(t, QStringLiteral("0.00 0"));
    DocHelper->FormatCustFund(t, -12.5);
    EXPECT_TRUE(t.startsWith(QStringLiteral("12.50 "))) << t.toStdString();
    QLabel label;
    // The text rounds the amount away, but the colour follows the sign of the unrounded one.
    DocHelper->DisplayCustFund(&label, -0.0000005);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::red));
    DocHelper->DisplayCustFund(&label, 0.0);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::black));
}
