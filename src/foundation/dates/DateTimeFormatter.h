#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The process's date and time formats (the Delphi format strings of the settings) and
// the names the formatter writes. The application helper replaces the formats from the
// settings "DateFormat" and "TimeFormat".
struct TFormatSettings
{
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, d mmmm yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    // Index 0 = January / Sunday.
    QStringList ShortMonthNames;
    QStringList LongMonthNames;
    QStringList ShortDayNames;
    QStringList LongDayNames;

    TFormatSettings();
    // Month and weekday names of the system locale (English where it has none).
    void LoadNamesFromSystemLocale();
};

extern TFormatSettings FormatSettings;

// The calendar-independent parts the formatter writes.
struct TDateTimeParts
{
    int Year = 0, Month = 0, Day = 0;
    int DayOfWeek = 1; // 1 = Sunday
    int Hour = 0, Min = 0, Sec = 0, MSec = 0;
};

// The names a calendar gives to the formatter.
struct TCalendarNames
{
    QStringList ShortMonthNames, LongMonthNames; // index 0 = month 1
    QStringList ShortDayNames, LongDayNames;     // index 0 = Sunday
    QString EraShort, EraLong;
};

// Writes Parts by a Delphi date-time format: c, d, dd, ddd, dddd, ddddd, dddddd, e, ee,
// g, gg, m, mm, mmm, mmmm, y, yy, yyyy, h, hh, n, nn, s, ss, z, zzz, t, tt, am/pm, a/p,
// ampm, aaa, aaaa, quoted text, "/" and ":" (the separators of Settings); "m" right after
// an "h" means minutes. An empty format means "c". Nested formats expand two levels deep.
QString FormatDateTimeParts(const QString &Format, const TDateTimeParts &Parts, const TFormatSettings &Settings,
                            const TCalendarNames &Names);

// A Gregorian date-time value formatted with the process settings.
QString FormatDateTime(const QString &Format, double DateTime);
QString FormatDateTime(const QString &Format, double DateTime, const TFormatSettings &Settings);
