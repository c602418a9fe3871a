/*
 * Date helpers over the Gregorian and Hijri layers. IsHijriDate picks the calendar that decoding,
 * encoding and month steps work in, while CanHijriDate governs converting to and showing Hijri
 * dates. Day numbers of both calendars are plain numbers that look alike, so the caller must pass
 * one of the calendar the function expects. Typed text goes through MyStrToDate, which sorts out
 * the order of the parts and tells the calendar by the year.
 */
#include "foundation/dates/DateUtils.h"

#include <cmath>

#include "foundation/Errors.h"

namespace {

// Reads one part of a typed date: outer blanks are allowed, anything else that is not a
// whole number gives 0.
int datePart(const QString &s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

int Date()
{
    const int day = WorkDayNumber();
    return IsHijriDate ? int(GregToHijri(day)) : day;
}

void DateDecode(double dt, int &y, int &m, int &d)
{
    if (IsHijriDate) {
        quint16 hy, hm, hd;
        DecodeHijriDate(dt, hy, hm, hd);
        y = hy;
        m = hm;
        d = hd;
    } else {
        DecodeDate(dt, y, m, d);
    }
}

int DateEncode(int y, int m, int d)
{
    double r = 0;
    if (IsHijriDate) {
        // The range test comes before the casts: quint16 would wrap 65537 to 1 and let a wrong
        // year pass.
        if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31
            || !TryEncodeHijriDate(quint16(y), quint16(m), quint16(d), r))
            return 0;
    } else if (!TryEncodeDate(y, m, d, r)) {
        return 0;
    }
    return int(r);
}

int GetYear(double dt)
{
    int y, m, d;
    DateDecode(dt <= 0 ? double(Date()) : dt, y, m, d);
    return y;
}

int GetMonth(double dt)
{
    int y, m, d;
    DateDecode(dt <= 0 ? double(Date()) : dt, y, m, d);
    return m;
}

QString GetMonthName(int Month)
{
    if (Month < 1 || Month > 12)
        Month = GetMonth(0);
    if (IsHijriDate)
        return HijriMonthNames().at(Month - 1);
    return FormatSettings.LongMonthNames.value(Month - 1);
}

QString GetDayName(double Dt)
{
    return FormatSettings.LongDayNames.value(DayOfWeek(Dt) - 1);
}

double Date_J2H(double d)
{
    if (!CanHijriDate)
        return d;
    if (d <= 0)
        return 0;
    try {
        return GregToHijri(d);
    } catch (...) {
        return 0;
    }
}

int Date_J2H(int d)
{
    // The cast picks the double overload; without it this function would call itself.
    return int(Date_J2H(double(d)));
}

double Date_H2J(double d)
{
    if (d <= 0)
        return 0;
    try {
        return HijriToGreg(d);
    } catch (...) {
        return 0;
    }
}

int Date_H2J(int d)
{
    return int(Date_H2J(double(d)));
}

QString DateToStr(int Date, int CalType)
{
    if (Date == 0)
        return QString();
    const bool hijri = CanHijriDate && ((CalType == 0 && IsHijriDate) || (CalType != 0 && CalType != 1));
    if (hijri)
        return HijriDateToStr(Date_J2H(double(Date)));
    return FormatDateTime(FormatSettings.ShortDateFormat, double(Date));
}

QString DateStr()
{
    // Takes the real current day, not the working day that Date() may move ahead to an open
    // period.
    return DateToStr(TodayDayNumber(), 0);
}

QString HijriDateStr()
{
    return CanHijriDate ? DateToStr(TodayDayNumber(), 2) : DateStr();
}

int MyStrToDate(const QString &DateString, bool &StrIsHjri)
{
    StrIsHjri = false;
    static const QChar separators[] = {QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('\\'), QLatin1Char('.'),
                                       QLatin1Char(',')};
    QChar sep;
    for (QChar s : separators)
        if (DateString.contains(s)) {
            sep = s;
            break;
        }
    if (sep.isNull())
        return 0;
    const qsizetype p1 = DateString.indexOf(sep);
    const qsizetype p2 = DateString.indexOf(sep, p1 + 1);
    const QString a = DateString.left(p1);
    const QString b = p2 < 0 ? DateString.mid(p1 + 1) : DateString.mid(p1 + 1, p2 - p1 - 1);
    const QString c = p2 < 0 ? QString() : DateString.mid(p2 + 1);
    int y = datePart(a), m = datePart(b), d = datePart(c);
    // The parts start as year, month, day. A short text such as 25/12/24 is turned round here only
    // when its last part is the working calendar's current year: in 2024 it gives y = 24, d = 25.
    if (y < 32 && GetYear(0) == d + 2000)
        std::swap(y, d);
    if (d > 31)
        std::swap(y, d);
    if (m > 100)
        std::swap(y, m);
    // Month-first text is settled here: 12/25/2024 has become d = 12, m = 25, and the swap gives
    // 25 December.
    if (d > 31 || m > 12)
        std::swap(m, d);
    if (y <= 100)
        y += 2000;
    if (m * d == 0)
        return 0;
    if (y == 0)
        y = GetYear(0);
    // The year alone decides the calendar: 1446 is read as Hijri and 2024 as Gregorian.
    StrIsHjri = y < 1500;
    if (StrIsHjri) {
        if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31)
            throw EConvertError(QStringLiteral("Invalid argument to date encode"));
        return int(EncodeHijriDate(quint16(y), quint16(m), quint16(d)));
    }
    return int(EncodeDate(y, m, d));
}

int StrToDate(const QString &DateString)
{
    bool hijri = false;
    return MyStrToDate(DateString, hijri);
}

double IncMonth(double Dt, int value)
{
    // Dt must already be a day number of the working calendar, as each branch decodes it by its
    // own.
    return IsHijriDate ? IncHijriMonth(Dt, value) : IncGregMonth(Dt, value);
}

double DateAdd(double wDate, const QString &atype, int Value)
{
    if (atype.isEmpty())
        return wDate;
    switch (atype.at(0).toUpper().unicode()) {
    case 'D': return wDate + Value;
    case 'M': return IncMonth(wDate, Value);
    // A year is twelve month steps, so in the Gregorian calendar 29 February moved by one year
    // lands on 28 February.
    case 'Y': return IncMonth(wDate, 12 * Value);
    default: return wDate;
    }
}

void ChkDateRang(int &Fd, int &Td)
{
    // A Td of 0 means no upper limit, so it must not be swapped into Fd.
    if (Td != 0 && Fd >= Td)
        std::swap(Fd, Td);
}

void GetDateRange(bool ChkFrom, bool ChkTo, int Fds, int Tds, int &Fd, int &Td)
{
    Fd = ChkFrom ? Fds : 0;
    Td = ChkTo ? Tds : 0;
    ChkDateRang(Fd, Td);
}

QString ZatcaFormatDateTime(double DateTime)
{
    return ZatcaFormatDate(DateTime) + QLatin1Char('T') + ZatcaFormatTime(DateTime);
}

QString ZatcaFormatDate(double DateTime)
{
    int y, m, d;
    DecodeDate(DateTime, y, m, d);
    // The Gregorian decoder and a fixed pattern keep the working calendar and FormatSettings out
    // of the text: 45126 gives 2023-07-19.
    return QString::asprintf("%4.4u-%2.2u-%2.2u", unsigned(y), unsigned(m), unsigned(d));
}

QString ZatcaFormatTime(double DateTime)
{
    int h, n, s, ms;
    DecodeTime(DateTime, h, n, s, ms);
    return QString::asprintf("%2.2u:%2.2u:%2.2u", unsigned(h), unsigned(n), unsigned(s));
}
