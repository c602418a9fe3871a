/*
 * Checks the date helpers that read typed dates, print them, convert between Gregorian and Hijri,
 * and do calendar arithmetic. Dates are day numbers, with 45651 standing for 25 December 2024 and
 * 0 for no date. Two global switches steer the results: CanHijriDate permits conversion, and
 * IsHijriDate makes Hijri the working calendar. The fixture sets both to false, and tests turn
 * them on midway, so the order of lines within a test matters.
 */
#include <gtest/gtest.h>

#include "foundation/Errors.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"

namespace {

// Each test starts with the default formats and no Hijri calendar; the switches it sets
// get their earlier values back when it ends.
class DateUtils : public ::testing::Test
{
protected:
    // The hooks hold the earlier values, so a test may assign to the globals directly.
    ScopedHook<TFormatSettings> Formats{FormatSettings, TFormatSettings()};
    ScopedHook<bool> Hijri{IsHijriDate, false};
    ScopedHook<bool> CanHijri{CanHijriDate, false};
};

} // namespace

TEST_F(DateUtils, MyStrToDateReadsTypedDates)
{
    // Starts as true so that the first call has to clear it.
    bool hijri = true;
    // The order of the parts is worked out from their values: the four-digit part is the year, and
    // 25 cannot be a month, so 12/25 and 25/12 read alike.
    EXPECT_EQ(MyStrToDate("25/12/2024", hijri), 45651);
    EXPECT_FALSE(hijri);
    EXPECT_EQ(MyStrToDate("2024-12-25", hijri), 45651);
    EXPECT_EQ(MyStrToDate("12/25/2024", hijri), 45651);
    EXPECT_EQ(MyStrToDate("25.12.2024", hijri), 45651);
    EXPECT_EQ(MyStrToDate("2024,12,25", hijri), 45651);
    // The year 1446 marks the date as Hijri, and the flag reports it.
    EXPECT_EQ(MyStrToDate("15/3/1446", hijri), int(EncodeHijriDate(1446, 3, 15)));
    EXPECT_TRUE(hijri);
    // Text that does not split into three numbers gives 0, while three numbers that form no real
    // date raise EConvertError.
    EXPECT_EQ(MyStrToDate("25122024", hijri), 0);
    EXPECT_FALSE(hijri);
    EXPECT_EQ(MyStrToDate("25/ /2024", hijri), 0); // no month
    EXPECT_EQ(StrToDate("2024\\12\\25"), 45651);
    try {
        MyStrToDate("31/02/2024", hijri);
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
    EXPECT_THROW(MyStrToDate("31/2/1446", hijri), EConvertError);
}

TEST_F(DateUtils, DateToStrFollowsTheCalendarSwitches)
{
    const int g = 45651; // 25 December 2024 = 24 Jumada II 1446
    EXPECT_EQ(DateToStr(0, 0), "");
    EXPECT_EQ(DateToStr(0, 2), "");
    // The second argument picks the calendar: 0 follows IsHijriDate, 1 is Gregorian, and 2 is
    // Hijri but falls back to Gregorian while CanHijriDate is off.
    EXPECT_EQ(DateToStr(g, 2), "25/12/2024"); // Hijri cannot be shown
    CanHijriDate = true;
    EXPECT_EQ(DateToStr(g, 0), "25/12/2024");
    EXPECT_EQ(DateToStr(g, 2), "24/06/1446");
    IsHijriDate = true;
    EXPECT_EQ(DateToStr(g, 0), "24/06/1446");
    EXPECT_EQ(DateToStr(g, 1), "25/12/2024");

    EXPECT_EQ(Date_J2H(g), int(EncodeHijriDate(1446, 6, 24)));
    EXPECT_EQ(Date_H2J(int(EncodeHijriDate(1446, 6, 24))), g);
    EXPECT_EQ(Date_J2H(0), 0);
    EXPECT_EQ(Date_H2J(-5), 0);
    EXPECT_EQ(Date_H2J(-466419.0), 0);
    CanHijriDate = false;
    // Without Hijri support the date comes back unchanged, not as 0.
    EXPECT_EQ(Date_J2H(g), g);
}

TEST_F(DateUtils, WorkingCalendarArithmetic)
{
    // The half is noon; adding days, months or years must keep it.
    const double jan31 = EncodeDate(2024, 1, 31) + 0.5;
    // February has no 31st, so the day is cut to the month's last, the 29th in 2024.
    EXPECT_EQ(DateAdd(jan31, "month", 1), EncodeDate(2024, 2, 29) + 0.5);
    EXPECT_EQ(DateAdd(jan31, "d", 3), jan31 + 3);
    EXPECT_EQ(DateAdd(jan31, "Years", 1), EncodeDate(2025, 1, 31) + 0.5);
    // An unknown interval name leaves the date as it was.
    EXPECT_EQ(DateAdd(jan31, "week", 1), jan31);
    // DateEncode answers an impossible date with 0, where MyStrToDate raises.
    EXPECT_EQ(DateEncode(2024, 2, 30), 0);
    EXPECT_EQ(DateEncode(2024, 12, 25), 45651);

    IsHijriDate = true;
    const double h = EncodeHijriDate(1446, 3, 15);
    EXPECT_EQ(DateAdd(h, "M", 1), EncodeHijriDate(1446, 4, 15));
    EXPECT_EQ(DateEncode(1446, 3, 15), int(h));
    EXPECT_EQ(DateEncode(1446, 13, 1), 0);
    int y, m, d;
    DateDecode(h, y, m, d);
    // Packs the three parts into one number, so a single check covers them: 14460000 + 300 + 15.
    EXPECT_EQ(y * 10000 + m * 100 + d, 14460315);
    EXPECT_EQ(GetYear(h), 1446);
    EXPECT_EQ(GetMonthName(9), "Ramadan");
    IsHijriDate = false;
    EXPECT_EQ(GetMonthName(2), "February");
    EXPECT_EQ(GetDayName(45651), "Wednesday");
}

TEST_F(DateUtils, DateRanges)
{
    struct Case { bool from, to; int fds, tds, fd, td; };
    // With both ends on, the dates are put in order, so 200 and 100 become 100 to 200. An end that
    // is off gives 0, and the other is passed on as it is.
    const Case cases[] = {
        {true, true, 200, 100, 100, 200},
        {true, true, 100, 200, 100, 200},
        {false, true, 200, 100, 0, 100},
        {true, false, 200, 100, 200, 0},
        {false, false, 200, 100, 0, 0},
    };
    for (const Case &c : cases) {
        // Starting at -1 proves that the expected zeros were really written.
        int fd = -1, td = -1;
        GetDateRange(c.from, c.to, c.fds, c.tds, fd, td);
        EXPECT_EQ(fd, c.fd);
        EXPECT_EQ(td, c.td);
    }
}

TEST_F(DateUtils, ZatcaFormats)
{
    // Single-digit parts throughout, to show that each is padded to two digits.
    const double dt = EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 3, 0);
    EXPECT_EQ(ZatcaFormatDateTime(dt), "2024-03-07T09:05:03");
    EXPECT_EQ(ZatcaFormatDate(dt), "2024-03-07");
    EXPECT_EQ(ZatcaFormatTime(dt), "09:05:03");
}
