#pragma once

// The first day (Gregorian day number) of every Umm al-Qura month, month by month from
// 1 Muharram of UmmAlQuraFirstYear; the last entry is the day after the table's last month.
// The data and its licence notice live beside this header (ummalqura-month-starts.csv,
// ummalqura-LICENSE.txt); the build turns the CSV into the array.
extern const int UmmAlQuraFirstYear;
extern const int UmmAlQuraMonthCount;
extern const int UmmAlQuraMonthStarts[];
