/*
 * Turns Gregorian dates and times into day numbers and back, going through the Julian day of
 * QDate. The whole part of a number is the day and the size of its fraction the time, also below
 * zero, so -1.25 is 06:00 on day -1. Encoding checks its input first; month steps decode, shift
 * and encode again.
 */
#include "foundation/dates/Gregorian.h"

#include <QDateTime>
#include <cmath>

#include "foundation/Errors.h"

bool TryEncodeDate(int Year, int Month, int Day, double &Date)
{
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month))
        return false;
    Date = double(QDate(Year, Month, Day).toJulianDay() - DayNumberJulianOffset);
    return true;
}

double EncodeDate(int Year, int Month, int Day)
{
    double d = 0;
    if (!TryEncodeDate(Year, Month, Day, d))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return d;
}

QDate DayNumberToQDate(double Date)
{
    return QDate::fromJulianDay(qint64(std::trunc(Date)) + DayNumberJulianOffset);
}

int QDateToDayNumber(const QDate &d)
{
    return int(d.toJulianDay() - DayNumberJulianOffset);
}

void DecodeDate(double Date, int &Year, int &Month, int &Day)
{
    const QDate d = DayNumberToQDate(Date);
    Year = d.year();
    Month = d.month();
    Day = d.day();
}

int TimeOfDayMSecs(double DateTime)
{
    const double frac = std::fabs(DateTime - std::trunc(DateTime));
    qint64 ms = qint64(std::nearbyint(frac * double(MSecsPerDay)));
    // Rounding can reach a full day; the cap keeps DecodeTime from giving hour 24.
    if (ms >= MSecsPerDay)
        ms = MSecsPerDay - 1;
    return int(ms);
}

void DecodeTime(double DateTime, int &Hour, int &Min, int &Sec, int &MSec)
{
    int ms = TimeOfDayMSecs(DateTime);
    Hour = ms / 3600000;
    ms %= 3600000;
    Min = ms / 60000;
    ms %= 60000;
    Sec = ms / 1000;
    MSec = ms % 1000;
}

double EncodeTime(int Hour, int Min, int Sec, int MSec)
{
    return double(((qint64(Hour) * 60 + Min) * 60 + Sec) * 1000 + MSec) / double(MSecsPerDay);
}

int DayOfWeek(double Date)
{
    // Day 0 was a Saturday.
    qint64 n = qint64(std::trunc(Date)) % 7;
    // The remainder keeps its sign in C++: day -1 gives -1, is lifted to 6, and the result is 6, a
    // Friday.
    if (n < 0)
        n += 7;
    return int((n + 6) % 7) + 1;
}

bool IsLeapYear(int Year)
{
    return (Year % 4 == 0) && (Year % 100 != 0 || Year % 400 == 0);
}

int DaysInAMonth(int Year, int Month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12)
        return 0;
    return Month == 2 && IsLeapYear(Year) ? 29 : days[Month - 1];
}

double IncGregMonth(double DateTime, int NumberOfMonths)
{
    int y, m, d;
    DecodeDate(DateTime, y, m, d);
    // Months are counted from 0 across the years: January 2024 plus 1 is 24289, which splits into
    // 2024 and remainder 1, February. A 31st is then cut to the 29th.
    qint64 months = qint64(y) * 12 + (m - 1) + NumberOfMonths;
    y = int(months / 12);
    m = int(months % 12) + 1;
    d = qMin(d, DaysInAMonth(y, m));
    const double day = EncodeDate(y, m, d);
    const double frac = std::fabs(DateTime - std::trunc(DateTime));
    // Below zero the time is subtracted, since the size of the fraction holds it.
    return day >= 0 ? day + frac : day - frac;
}

int TodayDayNumber()
{
    return QDateToDayNumber(QDate::currentDate());
}

std::function<int()> FWorkPeriodStart;

int WorkDayNumber()
{
    const int today = TodayDayNumber();
    const int start = FWorkPeriodStart ? FWorkPeriodStart() : 0;
    // With no function installed start is 0, so today wins.
    return start > today ? start : today;
}

double NowDateTime()
{
    // One clock reading serves both parts, so midnight cannot fall between the date and the time.
    const QDateTime now = QDateTime::currentDateTime();
    return double(QDateToDayNumber(now.date())) + double(now.time().msecsSinceStartOfDay()) / double(MSecsPerDay);
}
