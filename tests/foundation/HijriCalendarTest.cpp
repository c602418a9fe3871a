#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTextStream>
#include <map>
#include <set>

#include "foundation/Errors.h"
#include "foundation/dates/DateUtils.h"
#include "support/TestEnv.h"

namespace {

// The reference table read from the shared data folder, independently of the copy that
// is compiled into the program: (year, month) -> Gregorian day of the month's first day.
std::map<std::pair<int, int>, int> readUmmAlQura()
{
    std::map<std::pair<int, int>, int> starts;
    QFile f(testenv::sharedDir() + QStringLiteral("/data/ummalqura-month-starts.csv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList p = line.split(QLatin1Char(','));
        starts[{p[0].toInt(), p[1].toInt()}] = p[2].toInt();
    }
    return starts;
}

struct HDate
{
    quint16 y, m, d;
};

HDate decode(double h)
{
    HDate r{};
    DecodeHijriDate(h, r.y, r.m, r.d);
    return r;
}

} // namespace

TEST(HijriCalendar, EncodingAndDecodingAreInverse)
{
    double d = 0;
    ASSERT_TRUE(TryEncodeHijriDate(1445, 1, 1, d));
    EXPECT_EQ(d, 45108);
    EXPECT_EQ(HijriToGreg(45108), 45126); // 19 July 2023
    EXPECT_EQ(DayOfHijriWeek(45108), 4);  // a Wednesday (0 = Saturday)
    // The day before is the last day of 1444, the Gregorian day before.
    const HDate eve = decode(45107);
    EXPECT_EQ(eve.y * 10000 + eve.m * 100 + eve.d, 14441200 + HijriMonthDays(12, 1444));
    EXPECT_EQ(HijriToGreg(45107), 45125);
    EXPECT_FALSE(TryEncodeHijriDate(0, 1, 1, d));
    EXPECT_FALSE(TryEncodeHijriDate(10000, 1, 1, d));
    EXPECT_FALSE(TryEncodeHijriDate(1445, 13, 1, d));
    EXPECT_FALSE(TryEncodeHijriDate(1445, 1, 0, d));
    EXPECT_THROW(EncodeHijriDate(1445, 2, 31), EConvertError);

    // Decoding inverts encoding over whole centuries, across the 4-, 100- and 400-year steps.
    for (int y : {1, 2, 4, 5, 99, 100, 101, 399, 400, 401, 1000, 1342, 1343, 1444, 1500, 1501, 2000, 9999})
        for (int m : {1, 6, 12}) {
            const quint16 len = HijriMonthDays(quint16(m), quint16(y));
            for (int day : {1, int(len)}) {
                const double h = EncodeHijriDate(quint16(y), quint16(m), quint16(day));
                const HDate back = decode(h);
                EXPECT_EQ(back.y, y);
                EXPECT_EQ(back.m, m);
                EXPECT_EQ(back.d, day) << y << "/" << m;
            }
        }

    // Before the first Hijri day every part is 0.
    quint16 y, m, dd, dow;
    const double first = EncodeHijriDate(1, 1, 1);
    DecodeHijriDateFully(first - 1, y, m, dd, dow);
    EXPECT_EQ(y + m + dd + dow, 0);
    DecodeHijriDateFully(first, y, m, dd, dow);
    EXPECT_EQ(y * 10000 + m * 100 + dd, 10101);
    EXPECT_THROW(HijriToGreg(first - 1), EConvertError);
}

TEST(HijriCalendar, TabularMonthLengthsOutsideTheTable)
{
    // Day 30 of month 12 exists only in the leap years of the 30-year rule.
    const std::set<int> leap{2, 5, 8, 10, 13, 16, 19, 21, 24, 27, 29};
    for (int y = 1501; y < 1531; ++y) {
        double d;
        EXPECT_EQ(TryEncodeHijriDate(quint16(y), 12, 30, d), leap.count(y % 30) == 1) << y;
        EXPECT_EQ(HijriMonthDays(1, quint16(y)), 30);
        EXPECT_EQ(HijriMonthDays(2, quint16(y)), 29);
    }
    EXPECT_EQ(HijriMonthDays(12, 1300), 30); // 1300 mod 30 = 10: leap
    EXPECT_EQ(HijriMonthDays(12, 1310), 30 - 1 + (leap.count(1310 % 30)));
}

TEST(HijriCalendar, GregToHijriFollowsTheUmmAlQuraTable)
{
    const auto starts = readUmmAlQura();
    ASSERT_EQ(starts.size(), 158u * 12 + 1);
    EXPECT_EQ(UmmAlQuraFirstHijriYear(), 1343);
    EXPECT_EQ(UmmAlQuraLastHijriYear(), 1500);
    for (auto it = starts.begin(); std::next(it) != starts.end(); ++it) {
        const auto [y, m] = it->first;
        const int first = it->second;
        const int last = std::next(it)->second - 1;
        // The table is taken as it is, also its few months of 28 and 31 days: a 30th day
        // stays the 30th.
        EXPECT_EQ(HijriMonthDays(quint16(m), quint16(y)), last - first + 1);
        for (int g : {first, first + 14, last}) {
            const int day = g - first + 1;
            const double h = GregToHijri(g);
            const HDate got = decode(h);
            EXPECT_EQ(got.y, y) << g;
            EXPECT_EQ(got.m, m) << g;
            EXPECT_EQ(got.d, day) << g;
            EXPECT_EQ(HijriToGreg(h), g) << y << "/" << m << "/" << day;
            EXPECT_EQ(h, EncodeHijriDate(quint16(y), quint16(m), quint16(day)));
        }
    }
}

TEST(HijriCalendar, ConversionBeyondTheTableUsesTheTabularRule)
{
    // The tabular calendar joins the table's ends without a gap or an overlap.
    HDate b = decode(GregToHijri(64971));
    EXPECT_EQ(b.y, 1501);
    EXPECT_EQ(b.m, 1);
    EXPECT_EQ(b.d, 1);
    b = decode(GregToHijri(64971 + 30));
    EXPECT_EQ(b.m, 2);
    EXPECT_EQ(b.d, 1);
    HDate c = decode(GregToHijri(8979));
    EXPECT_EQ(c.y, 1342);
    EXPECT_EQ(c.m, 12);
    EXPECT_EQ(c.d, HijriMonthDays(12, 1342));

    // Every day from 1800 to 2300 has a Hijri day number of its own, one after the other,
    // and comes back (no year limit in the conversion layer).
    const int from = int(EncodeDate(1800, 1, 1)), to = int(EncodeDate(2300, 1, 1));
    double previous = GregToHijri(from - 1);
    for (int g = from; g < to; ++g) {
        const double h = GregToHijri(g);
        ASSERT_EQ(h, previous + 1) << g;
        ASSERT_EQ(HijriToGreg(h), g) << g;
        const HDate d = decode(h);
        ASSERT_EQ(EncodeHijriDate(d.y, d.m, d.d), h) << g;
        previous = h;
    }
}

TEST(HijriCalendar, MonthArithmetic)
{
    quint16 y = 1501, m = 1, d = 30;
    IncAHijriMonth(y, m, d, 1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 29);
    y = 1446, m = 11, d = 5;
    IncAHijriMonth(y, m, d, 3);
    EXPECT_EQ(y, 1447);
    EXPECT_EQ(m, 2);
    IncAHijriMonth(y, m, d, -2);
    EXPECT_EQ(y, 1446);
    EXPECT_EQ(m, 12);
    IncAHijriMonth(y, m, d, -25);
    EXPECT_EQ(y, 1444);
    EXPECT_EQ(m, 11);

    const double h = EncodeHijriDate(1446, 3, 15) + 0.5;
    const double moved = IncHijriMonth(h, 2);
    EXPECT_EQ(moved, EncodeHijriDate(1446, 5, 15) + 0.5);
    double r = EncodeHijriDate(1446, 3, 15) + 0.25;
    ReplaceHijriTime(r, 7.75);
    EXPECT_EQ(r, EncodeHijriDate(1446, 3, 15) + 0.75);
    const TTimeStamp ts = HDateTimeToTimeStamp(45108.5);
    EXPECT_EQ(ts.Date, 45108 + 466419);
    EXPECT_EQ(ts.Time, 43200000);
}

TEST(HijriCalendar, Formatting)
{
    const TFormatSettings saved = FormatSettings;
    FormatSettings.ShortDateFormat = "dd/mm/yyyy";
    QLocale::setDefault(QLocale(QLocale::English));
    const double h = EncodeHijriDate(1446, 3, 5) + EncodeTime(14, 7, 9, 0);
    EXPECT_EQ(HijriDateToStr(h), "05/03/1446");
    EXPECT_EQ(HijriDateTimeToString("d mmmm yyyy h:mm am/pm", h), "5 Rabii'a I 1446 2:07 pm");
    EXPECT_EQ(HijriDateTimeToString("", EncodeHijriDate(1446, 3, 5)), "05/03/1446");
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    EXPECT_EQ(HijriDateTimeToString("mmm", h), QStringLiteral("ربيع اول"));
    QLocale::setDefault(QLocale::c());
    // 5 Rabi' I 1446 is 8 September 2024, a Sunday.
    EXPECT_EQ(HijriDateTimeToString("dddd", h), LongHijriDayNames.at(0));
    FormatSettings = saved;
}
