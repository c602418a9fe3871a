/*
 * Checks FormatDateTime against Delphi-style format letters, using one fixed moment and a local
 * TFormatSettings, so global settings play no part.
 */
#include <gtest/gtest.h>

#include "foundation/dates/DateTimeFormatter.h"
#include "foundation/dates/Gregorian.h"

TEST(DateTimeFormatter, DelphiFormatLetters)
{
    TFormatSettings s;
    s.ShortDateFormat = "d/m/yyyy";
    s.LongTimeFormat = "hh:nn:ss";
    s.DateSeparator = '-';
    const double dt = EncodeDate(2024, 3, 7) + EncodeTime(14, 5, 9, 45); // a Thursday
    struct Case { const char *fmt; const char *out; };
    // A slash prints the DateSeparator, while a hyphen is copied. In "m h m" the first m is the
    // month, 3, and the one after h the minutes, 5. An empty format acts like "c".
    const Case cases[] = {
        {"dd/mm/yyyy", "07-03-2024"},
        {"d/m/yy", "7-3-24"},
        {"ddd dddd", "Thu Thursday"},
        {"mmm mmmm", "Mar March"},
        {"hh:mm", "14:05"},       // m right after h is minutes
        {"h:nn:ss.zzz", "14:05:09.045"},
        {"h:mm am/pm", "2:05 pm"},
        {"h:mm AM/PM", "2:05 PM"},
        {"h a/p", "2 p"},
        {"hh ampm", "02 PM"},
        {"'dd' \"mm\" dd", "dd mm 07"},
        {"ddddd", "7-3-2024"},
        {"c", "7-3-2024 14:05:09"},
        {"", "7-3-2024 14:05:09"},
        {"t", "14:05"},
        {"yyyy-mm-dd'T'hh:nn", "2024-03-07T14:05"},
        {"m h m", "3 14 5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatDateTime(c.fmt, dt, s), c.out) << c.fmt;

    // At exactly midnight "c" leaves the time out, while an explicit hour prints as 12 am.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 7), s), "7-3-2024");
    EXPECT_EQ(FormatDateTime("h am/pm", EncodeDate(2024, 3, 7), s), "12 am");
    // A format that names itself stops after two levels instead of looping.
    s.ShortDateFormat = "ddddd";
    EXPECT_EQ(FormatDateTime("ddddd", dt, s), "");
}
