#pragma once

#include <QDate>
#include <QtGlobal>
#include <functional>

// Gregorian day numbers: days since 30 December 1899 (day 0), the time of day as the
// fraction. The proleptic Gregorian calendar is used for every year.

// The Julian day of day number 0.
constexpr qint64 DayNumberJulianOffset = 2415019;
// Days in one day, in milliseconds.
constexpr qint64 MSecsPerDay = 86400000;

bool TryEncodeDate(int Year, int Month, int Day, double &Date);
// Raises EConvertError "Invalid argument to date encode" for an impossible date.
double EncodeDate(int Year, int Month, int Day);
void DecodeDate(double Date, int &Year, int &Month, int &Day);
// Milliseconds since midnight of the fraction (rounded to the millisecond).
int TimeOfDayMSecs(double DateTime);
void DecodeTime(double DateTime, int &Hour, int &Min, int &Sec, int &MSec);
double EncodeTime(int Hour, int Min, int Sec, int MSec);
// 1 (Sunday) to 7 (Saturday).
int DayOfWeek(double Date);
bool IsLeapYear(int Year);
int DaysInAMonth(int Year, int Month);
// Moves a Gregorian date-time by whole months; a day beyond the new month's end becomes
// its last day; the time of day is kept.
double IncGregMonth(double DateTime, int NumberOfMonths);
QDate DayNumberToQDate(double Date);
int QDateToDayNumber(const QDate &d);
// Today's Gregorian day number and the current date-time.
int TodayDayNumber();
double NowDateTime();
// The day the program works on: today, or the first day of the open period while today is
// still before it (a year closed ahead of the calendar opens its next period in the future).
// The dates the program proposes (a new document's, the dates a window starts with, the
// "up to" of a list asked for without one) are this day; the times things happen at stay
// today's. FWorkPeriodStart names that first day (0: none), installed by the documents
// subsystem.
int WorkDayNumber();
extern std::function<int()> FWorkPeriodStart;
