// Medicine pack codes as different readers deliver them.

#include <QDate>
#include <gtest/gtest.h>

#include "stores/PharmacyQrExtractor.h"

namespace {

const QChar GS(0x1D); // group separator a reader may deliver

double SerialDay(int y, int m, int d)
{
    // Counts days from 30 December 1899, so 31 December 1899 gives 1. Expiries are compared as
    // these day numbers, which leaves 0 free to mean that no expiry is held.
    return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

struct Expect
{
    const char *name;
    QString code;
    QString gtin, lot, serial;
    double expiry;
};

TEST(PharmacyQr, ReadersAndElementOrdersGiveTheSameValues)
{
    const QString gtin = QStringLiteral("09506000134352");
    // The codes write this expiry as 240200: a day of 00 stands for the last day of the month,
    // which is the 29th in February 2024.
    const double feb29 = SerialDay(2024, 2, 29);
    // Batch and serial vary in length, so in the bare code only GS shows where ABC123 ends and the
    // element 21 begins. The GTIN and the date have fixed lengths and need no such mark.
    const std::vector<Expect> cases = {
        {"parentheses", QStringLiteral("(01)09506000134352(17)240200(10)ABC123(21)XYZ98765"), gtin, "ABC123", "XYZ98765", feb29},
        {"bare with separator", QStringLiteral("01095060001343521724020010ABC123") + GS + QStringLiteral("21XYZ98765"), gtin,
         "ABC123", "XYZ98765", feb29},
        {"blanks", QStringLiteral("01 09506000134352 17 240200 10 ABC123 21 XYZ98765"), gtin, "ABC123", "XYZ98765", feb29},
        {"serial before batch", QStringLiteral("(01)09506000134352(17)240200(21)XYZ98765(10)ABC123"), gtin, "ABC123",
         "XYZ98765", feb29},
        {"batch first", QStringLiteral("(10)ABC123(01)09506000134352(17)240200(21)XYZ98765"), gtin, "ABC123", "XYZ98765",
         feb29},
        {"serial first", QStringLiteral("(21)XYZ98765(01)09506000134352(17)240200(10)ABC123"), gtin, "ABC123", "XYZ98765",
         feb29},
        {"expiry first, batch between", QStringLiteral("(17)261231(10)LOT77(01)09506000134352(21)SN1"), gtin, "LOT77",
         "SN1", SerialDay(2026, 12, 31)},
        {"no batch or serial", QStringLiteral("(01)09506000134352(17)251015"), gtin, "", "", SerialDay(2025, 10, 15)},
    };
    for (const Expect &c : cases) {
        // A new extractor for each code, so a value left by the previous code cannot make this one
        // pass.
        TPharmacyQrExtractor qr;
        ASSERT_TRUE(qr.SetQR(c.code)) << c.name;
        EXPECT_EQ(qr.GTIN(), c.gtin) << c.name;
        EXPECT_EQ(qr.LotNo(), c.lot) << c.name;
        EXPECT_EQ(qr.SerialNo(), c.serial) << c.name;
        EXPECT_EQ(qr.Expiry(), c.expiry) << c.name;
    }
}

TEST(PharmacyQr, RefusesWhatIsNotACompleteCode)
{
    struct Bad
    {
        const char *name;
        QString code;
    };
    // Apart from the first and the empty one, the codes are long enough and differ from a good one
    // in a single element: a check digit of 3 where 2 is due, no element 17, or month 13 with day
    // 32.
    const std::vector<Bad> cases = {
        // 23 characters holding a valid GTIN and expiry date.
        {"under 24 characters", QStringLiteral("0109506000134352172402")},
        {"wrong check digit", QStringLiteral("(01)09506000134353(17)240200(10)ABC123(21)XYZ98765")},
        {"no expiry", QStringLiteral("(01)09506000134352(10)ABC123456(21)XYZ98765")},
        {"impossible date", QStringLiteral("(01)09506000134352(17)241332(10)ABC123(21)XYZ")},
        {"empty", QString()},
    };
    for (const Bad &c : cases) {
        TPharmacyQrExtractor qr;
        EXPECT_FALSE(qr.SetQR(c.code)) << c.name;
        EXPECT_EQ(qr.Expiry(), 0.0) << c.name;
    }
}

TEST(PharmacyQr, ExpiryInsideTheGtinDigitsIsNotTaken)
{
    // The GTIN 01712345678905... holds "17" followed by six digits inside its own digits.
    const QString gtin13 = QStringLiteral("0171234567890");
    // Weighted 3 and 1 in turn from the left, the thirteen digits sum to 107, so the check digit
    // is 3, which brings the sum to 110.
    const QString gtin = gtin13 + TPharmacyQrExtractor::CalcGTIN14(gtin13);
    TPharmacyQrExtractor qr;
    ASSERT_TRUE(qr.SetQR(QStringLiteral("(01)") + gtin + QStringLiteral("(17)300600(10)BATCH9(21)SN42")));
    EXPECT_EQ(qr.GTIN(), gtin);
    EXPECT_EQ(qr.Expiry(), SerialDay(2030, 6, 30));
    EXPECT_EQ(qr.LotNo(), QStringLiteral("BATCH9"));
    EXPECT_EQ(qr.SerialNo(), QStringLiteral("SN42"));
}

TEST(PharmacyQr, CheckDigitsAndDates)
{
    // The weighted sum is 78, so 2 completes it to 80. In the next check the sum is 0, already a
    // multiple of ten, and the digit must be 0 rather than 10.
    EXPECT_EQ(TPharmacyQrExtractor::CalcGTIN14(QStringLiteral("0950600013435")), QLatin1Char('2'));
    EXPECT_EQ(TPharmacyQrExtractor::CalcGTIN14(QStringLiteral("0000000000000")), QLatin1Char('0'));
    TPharmacyQrExtractor qr;
    // IsValidDate also stores the date it accepts, here 28 February 2023 for day 00. A refusal
    // sets the expiry back to 0, so the date accepted before does not linger.
    EXPECT_TRUE(qr.IsValidDate(QStringLiteral("230200")));
    EXPECT_EQ(qr.Expiry(), SerialDay(2023, 2, 28));
    EXPECT_FALSE(qr.IsValidDate(QStringLiteral("230230")));
    EXPECT_EQ(qr.Expiry(), 0.0);
}

} // namespace
