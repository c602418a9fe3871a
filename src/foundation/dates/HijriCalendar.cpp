#include "foundation/dates/HijriCalendar.h"

#include <QLocale>
#include <cmath>

#include "foundation/Errors.h"
#include "foundation/dates/DateTimeFormatter.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/dates/UmmAlQuraData.h"

bool IsHijriDate = false;
bool CanHijriDate = false;
QStringList ShortHijriDayNames;
QStringList LongHijriDayNames;

namespace {

// Offset between the Hijri day count from 1/1/1 (the first day being 1) and the Hijri day number.
constexpr qint64 HijriOrigin = 466419;
// The Hijri day number runs in step with the Gregorian day number, 18 days behind it:
// where the Hijri year count (354 days and a leap day in every fourth year, counted from
// the origin above) puts 1 Muharram 1445, on 45108 for Gregorian 45126. Counting every
// day of the calendar one by one keeps each Hijri date on a number of its own; a count
// by the year rule cannot, as the lunar years drift from it and some years' last days
// would share a number with the next year's first days.
constexpr qint64 HijriToGregOffset = 18;
// Month 12 has 30 days in the years whose (year mod 30) is a set bit.
constexpr quint32 HijriLeapMask = 0x29292524u;

[[noreturn]] void encodeError()
{
    throw EConvertError(QStringLiteral("Invalid argument to date encode"));
}

int uqLastYear()
{
    return UmmAlQuraFirstYear + (UmmAlQuraMonthCount - 1) / 12 - 1;
}

bool inTable(int year)
{
    return year >= UmmAlQuraFirstYear && year <= uqLastYear();
}

// Gregorian day number of the first day of month (year, month) of the table; year may be
// the year after the last one for month 1 (the table's closing entry).
int uqMonthStart(int year, int month)
{
    return UmmAlQuraMonthStarts[(year - UmmAlQuraFirstYear) * 12 + (month - 1)];
}

bool tabularLeap(int year)
{
    return (HijriLeapMask >> (year % 30)) & 1u;
}

// Days of the tabular calendar before 1 Muharram of year (counted from year 1).
qint64 tabularDaysBefore(int year)
{
    const qint64 i = year - 1;
    qint64 leaps = (i / 30) * 11;
    for (int y = 1; y <= int(i % 30); ++y)
        leaps += tabularLeap(y) ? 1 : 0;
    return i * 354 + leaps;
}

// Gregorian day number of 1 Muharram of year. Outside the table the tabular calendar is
// joined to the table's first and last days, so the two meet without a seam.
qint64 hijriYearStartGreg(int year)
{
    const int first = UmmAlQuraFirstYear;
    const int after = uqLastYear() + 1;
    if (year >= first && year <= after)
        return uqMonthStart(year, 1);
    if (year < first)
        return uqMonthStart(first, 1) - (tabularDaysBefore(first) - tabularDaysBefore(year));
    return uqMonthStart(after, 1) + (tabularDaysBefore(year) - tabularDaysBefore(after));
}

qint64 hijriMonthStartGreg(int year, int month)
{
    if (inTable(year))
        return uqMonthStart(year, month);
    qint64 g = hijriYearStartGreg(year);
    for (int m = 1; m < month; ++m)
        g += HijriMonthDays(quint16(m), quint16(year));
    return g;
}

void hijriOfGreg(qint64 g, int &year, int &month, int &day)
{
    const qint64 tableFirst = uqMonthStart(UmmAlQuraFirstYear, 1);
    const qint64 tableEnd = UmmAlQuraMonthStarts[UmmAlQuraMonthCount - 1];
    if (g >= tableFirst && g < tableEnd) {
        // The last month start not after g.
        int lo = 0, hi = UmmAlQuraMonthCount - 2;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (UmmAlQuraMonthStarts[mid] <= g)
                lo = mid;
            else
                hi = mid - 1;
        }
        year = UmmAlQuraFirstYear + lo / 12;
        month = lo % 12 + 1;
        day = int(g - UmmAlQuraMonthStarts[lo]) + 1;
        return;
    }
    qint64 y = UmmAlQuraFirstYear + qint64(std::floor(double(g - tableFirst) / 354.36667));
    if (y < 1)
        y = 1;
    if (y > 10000)
        y = 10000;
    while (y > 1 && hijriYearStartGreg(int(y)) > g)
        --y;
    while (y < 10000 && hijriYearStartGreg(int(y + 1)) <= g)
        ++y;
    if (hijriYearStartGreg(int(y)) > g || y > 9999)
        encodeError();
    qint64 rest = g - hijriYearStartGreg(int(y));
    int m = 1;
    while (m < 12 && rest >= HijriMonthDays(quint16(m), quint16(y))) {
        rest -= HijriMonthDays(quint16(m), quint16(y));
        ++m;
    }
    year = int(y);
    month = m;
    day = int(rest) + 1;
}

int weekdayOfHijri(double DateTime, quint16 fallbackDow)
{
    try {
        return DayOfWeek(HijriToGreg(DateTime));
    } catch (const EConvertError &) {
        return fallbackDow;
    }
}

void fillHijriDayNames()
{
    if (ShortHijriDayNames.size() == 7 && LongHijriDayNames.size() == 7)
        return;
    const QLocale sys = QLocale::system();
    QStringList s, l;
    for (int i = 0; i < 7; ++i) {
        const int qtDay = i == 0 ? 7 : i; // Qt counts Monday = 1 .. Sunday = 7
        s << sys.dayName(qtDay, QLocale::ShortFormat);
        l << sys.dayName(qtDay, QLocale::LongFormat);
    }
    bool ok = true;
    for (int i = 0; i < 7; ++i)
        ok = ok && !s.at(i).isEmpty() && !l.at(i).isEmpty();
    if (!ok) {
        s = QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        l = QStringList{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    }
    ShortHijriDayNames = s;
    LongHijriDayNames = l;
}

} // namespace

const QStringList &HijriMonthNamesA()
{
    static const QStringList names{
        QStringLiteral("محرم"),       QStringLiteral("صفر"),         QStringLiteral("ربيع اول"),
        QStringLiteral("ربيع ثاني"),  QStringLiteral("جمادى الأول"), QStringLiteral("جمادى الثاني"),
        QStringLiteral("رجب"),        QStringLiteral("شعبان"),       QStringLiteral("رمضان"),
        QStringLiteral("شوال"),       QStringLiteral("ذو القعدة"),   QStringLiteral("ذو الحجة")};
    return names;
}

const QStringList &HijriMonthNamesL()
{
    static const QStringList names{"Muharram", "Safar",   "Rabii'a I", "Rabii'a II", "Jumada I",      "Jumada II",
                                   "Rajab",    "Sha'aban", "Ramadan",  "Shawwal",    "Dhu al-Qa'ada", "Dhu al-Hijja"};
    return names;
}

const QStringList &HijriMonthNames()
{
    const QLocale::Language l = QLocale().language();
    return l == QLocale::English || l == QLocale::C ? HijriMonthNamesL() : HijriMonthNamesA();
}

int UmmAlQuraFirstHijriYear()
{
    return UmmAlQuraFirstYear;
}

int UmmAlQuraLastHijriYear()
{
    return uqLastYear();
}

quint16 HijriMonthDays(quint16 Month, quint16 Year)
{
    if (Month < 1 || Month > 12)
        return 0;
    if (inTable(Year)) {
        const int next = Month == 12 ? uqMonthStart(Year + 1, 1) : uqMonthStart(Year, Month + 1);
        return quint16(next - uqMonthStart(Year, Month));
    }
    if (Month == 12 && tabularLeap(Year))
        return 30;
    return Month % 2 ? 30 : 29;
}

bool TryEncodeHijriDate(quint16 Year, quint16 Month, quint16 Day, double &Date)
{
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > HijriMonthDays(Month, Year))
        return false;
    Date = double(hijriMonthStartGreg(Year, Month) + Day - 1 - HijriToGregOffset);
    return true;
}

double EncodeHijriDate(quint16 Year, quint16 Month, quint16 Day)
{
    double d = 0;
    if (!TryEncodeHijriDate(Year, Month, Day, d))
        encodeError();
    return d;
}

void DecodeHijriDateFully(double DateTime, quint16 &Year, quint16 &Month, quint16 &Day, quint16 &DOW)
{
    const qint64 n = qint64(std::trunc(DateTime));
    Year = Month = Day = DOW = 0;
    int y = 0, m = 0, day = 0;
    try {
        hijriOfGreg(n + HijriToGregOffset, y, m, day);
    } catch (const EConvertError &) {
        return; // before 1 Muharram 1 or after the year 9999
    }
    const qint64 d = ((n + HijriOrigin) % 7 + 7) % 7;
    DOW = quint16(d == 0 ? 7 : d);
    Year = quint16(y);
    Month = quint16(m);
    Day = quint16(day);
}

void DecodeHijriDate(double DateTime, quint16 &Year, quint16 &Month, quint16 &Day)
{
    quint16 dow = 0;
    DecodeHijriDateFully(DateTime, Year, Month, Day, dow);
}

void DecodeHijriTime(double DateTime, quint16 &Hour, quint16 &Min, quint16 &Sec, quint16 &MSec)
{
    int h, m, s, ms;
    DecodeTime(DateTime, h, m, s, ms);
    Hour = quint16(h);
    Min = quint16(m);
    Sec = quint16(s);
    MSec = quint16(ms);
}

double GregToHijri(double Date)
{
    const qint64 g = qint64(std::floor(Date));
    int y = 0, m = 0, d = 0;
    hijriOfGreg(g, y, m, d); // raises outside Hijri years 1 to 9999
    return double(g - HijriToGregOffset);
}

double HijriToGreg(double Date)
{
    quint16 y, m, d;
    DecodeHijriDate(Date, y, m, d);
    if (y == 0)
        encodeError();
    return std::trunc(Date) + HijriToGregOffset;
}

double DateHijri()
{
    return GregToHijri(TodayDayNumber());
}

int DayOfHijriWeek(double DateTime)
{
    qint64 n = qint64(HijriToGreg(DateTime)) % 7;
    return int(n < 0 ? n + 7 : n);
}

void IncAHijriMonth(quint16 &Year, quint16 &Month, quint16 &Day, int NumberOfMonths)
{
    int y = Year + NumberOfMonths / 12;
    int m = Month + NumberOfMonths % 12;
    const int sign = NumberOfMonths < 0 ? -1 : 1;
    if (m < 1 || m > 12) {
        y += sign;
        m -= 12 * sign;
    }
    Year = quint16(y);
    Month = quint16(m);
    const quint16 len = HijriMonthDays(Month, Year);
    if (Day > len)
        Day = len;
}

double IncHijriMonth(double DateTime, int NumberOfMonths)
{
    quint16 y, m, d;
    DecodeHijriDate(DateTime, y, m, d);
    IncAHijriMonth(y, m, d, NumberOfMonths);
    double result = EncodeHijriDate(y, m, d);
    ReplaceHijriTime(result, DateTime);
    return result;
}

void ReplaceHijriTime(double &DateTime, double NewTime)
{
    const double day = std::trunc(DateTime);
    const double frac = std::fabs(NewTime - std::trunc(NewTime));
    DateTime = day >= 0 ? day + frac : day - frac;
}

QString HijriDateTimeToString(const QString &Format, double DateTime)
{
    fillHijriDayNames();
    TDateTimeParts p;
    quint16 y, m, d, dow;
    DecodeHijriDateFully(DateTime, y, m, d, dow);
    p.Year = y;
    p.Month = m;
    p.Day = d;
    p.DayOfWeek = y ? weekdayOfHijri(DateTime, dow) : 1;
    DecodeTime(DateTime, p.Hour, p.Min, p.Sec, p.MSec);
    const bool english = &HijriMonthNames() == &HijriMonthNamesL();
    TCalendarNames n;
    n.ShortMonthNames = n.LongMonthNames = HijriMonthNames();
    n.ShortDayNames = ShortHijriDayNames;
    n.LongDayNames = LongHijriDayNames;
    n.EraShort = english ? QStringLiteral("AH") : QStringLiteral("هـ");
    n.EraLong = n.EraShort;
    return FormatDateTimeParts(Format, p, FormatSettings, n);
}

QString HijriDateToStr(double DateTime)
{
    return HijriDateTimeToString(FormatSettings.ShortDateFormat, DateTime);
}

TTimeStamp HDateTimeToTimeStamp(double DateTime)
{
    TTimeStamp t;
    t.Time = TimeOfDayMSecs(DateTime);
    t.Date = int(qint64(std::trunc(DateTime)) + HijriOrigin);
    return t;
}
