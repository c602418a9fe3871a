#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The Hijri calendar layer.
//
// A Hijri day number is a count of Hijri days held like a Gregorian date-time value (the
// fraction is the time of day); 1 Muharram 1445 is 45108. Months follow the Umm al-Qura
// calendar for the years its table covers and the 30-year tabular rule before and after,
// joined to the table's ends. The count runs beside the Gregorian day number but is a
// different count: convert only with GregToHijri and HijriToGreg.

// The working calendar is Hijri (company setting "DateType" = "1").
extern bool IsHijriDate;
// Hijri dates can be shown at all.
extern bool CanHijriDate;

// Weekday names used by Hijri formatting, Sunday first; filled from the system locale at
// first use (English names when the locale gives none).
extern QStringList ShortHijriDayNames;
extern QStringList LongHijriDayNames;

// The Hijri month names by language (index 0 = month 1).
const QStringList &HijriMonthNamesA();
const QStringList &HijriMonthNamesL();
// The names in the language of the workstation's locale: English when it is English,
// Arabic otherwise.
const QStringList &HijriMonthNames();

// The Umm al-Qura years the built-in table covers.
int UmmAlQuraFirstHijriYear();
int UmmAlQuraLastHijriYear();

quint16 HijriMonthDays(quint16 Month, quint16 Year);
bool TryEncodeHijriDate(quint16 Year, quint16 Month, quint16 Day, double &Date);
// Raises EConvertError "Invalid argument to date encode" for an impossible date.
double EncodeHijriDate(quint16 Year, quint16 Month, quint16 Day);
void DecodeHijriDate(double DateTime, quint16 &Year, quint16 &Month, quint16 &Day);
// DOW runs 1 to 7 on the Hijri count itself; it is not the weekday of the Gregorian day.
void DecodeHijriDateFully(double DateTime, quint16 &Year, quint16 &Month, quint16 &Day, quint16 &DOW);
void DecodeHijriTime(double DateTime, quint16 &Hour, quint16 &Min, quint16 &Sec, quint16 &MSec);

// Gregorian day number -> Hijri day number of the same day (whole days). Raises
// EConvertError when the day has no Hijri date that can be encoded.
double GregToHijri(double Date);
// Hijri day number -> Gregorian day number of the same day (whole days). Raises
// EConvertError for a Hijri day number before the first Hijri day.
double HijriToGreg(double Date);
double DateHijri();
// 0 (Saturday) to 6 (Friday).
int DayOfHijriWeek(double DateTime);

void IncAHijriMonth(quint16 &Year, quint16 &Month, quint16 &Day, int NumberOfMonths = 1);
double IncHijriMonth(double DateTime, int NumberOfMonths = 1);
void ReplaceHijriTime(double &DateTime, double NewTime);

QString HijriDateTimeToString(const QString &Format, double DateTime);
QString HijriDateToStr(double DateTime);

struct TTimeStamp
{
    int Time = 0; // milliseconds since midnight
    int Date = 0; // days
};
TTimeStamp HDateTimeToTimeStamp(double DateTime);
