#pragma once

#include <QString>

#include "foundation/dates/DateTimeFormatter.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/dates/HijriCalendar.h"

// Date functions of the working calendar (Hijri when IsHijriDate). Stored dates are
// Gregorian day numbers; Hijri day numbers appear only while dates are shown or typed.

// The day the program works on (WorkDayNumber) in the working calendar.
int Date();
void DateDecode(double dt, int &y, int &m, int &d);
// 0 when the date is invalid.
int DateEncode(int y, int m, int d);
// dt of 0 or less means today.
int GetYear(double dt = 0);
int GetMonth(double dt = 0);
QString GetMonthName(int Month);
// The long weekday name of a Gregorian day.
QString GetDayName(double Dt);

// Gregorian -> Hijri day number (d itself when Hijri dates cannot be shown); 0 for d <= 0
// or when the conversion fails.
double Date_J2H(double d);
int Date_J2H(int d);
// Hijri -> Gregorian day number; 0 for d <= 0 or when the conversion fails.
double Date_H2J(double d);
int Date_H2J(int d);

// The text of a stored (Gregorian) date: CalType 0 follows the working calendar, 1 is
// always Gregorian, any other value is Hijri when Hijri dates can be shown. Empty for 0.
QString DateToStr(int Date, int CalType = 0);
QString DateStr();
QString HijriDateStr();

// Reads a typed date ("25/12/2024", "2024-12-25", "12/25/2024", "15/3/1446"). StrIsHjri
// tells that the text was a Hijri date: the result is then a Hijri day number. 0 when
// the text holds no separator or no day or month; raises EConvertError for an
// impossible date.
int MyStrToDate(const QString &DateString, bool &StrIsHjri);
int StrToDate(const QString &DateString);

double IncMonth(double Dt, int value = 1);
// atype's first letter: "D" days, "M" months, "Y" years (any case); else wDate unchanged.
double DateAdd(double wDate, const QString &atype, int Value);
void GetDateRange(bool ChkFrom, bool ChkTo, int Fds, int Tds, int &Fd, int &Td);
void ChkDateRang(int &Fd, int &Td);

QString ZatcaFormatDateTime(double DateTime);
QString ZatcaFormatDate(double DateTime);
QString ZatcaFormatTime(double DateTime);
