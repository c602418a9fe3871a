/*
 * Turns a date-time into text by walking a format string from left to right, each letter run or
 * marker adding a piece to the output. FormatDateTime decodes the number into parts, collects the
 * names from the settings and passes both to FormatDateTimeParts, which callers with their own
 * parts and names can use directly. That runs a Formatter once, and letters that stand for a whole
 * date or time format send it back into its own walk with a string from the settings. The names
 * start as those of the C locale and change only where a complete system set replaces them.
 */
#include "foundation/dates/DateTimeFormatter.h"

#include <QLocale>

#include "foundation/dates/Gregorian.h"

// The settings behind the two-argument FormatDateTime, so a change here alters the output of every
// later call to it.
TFormatSettings FormatSettings;

namespace {

// Index 0 is January or Sunday, which is why lookups subtract 1 from the month and the weekday.
QStringList namesOf(const QLocale &loc, bool months, QLocale::FormatType type)
{
    QStringList out;
    const int count = months ? 12 : 7;
    for (int i = 0; i < count; ++i) {
        // QLocale numbers weekdays from Monday (1) to Sunday (7); ours start with Sunday.
        const QString n = months ? loc.monthName(i + 1, type) : loc.dayName(i == 0 ? 7 : i, type);
        out << n;
    }
    return out;
}

// One empty name is enough to refuse the list, and so is a list with no entries.
bool allSet(const QStringList &l)
{
    for (const QString &s : l)
        if (s.isEmpty())
            return false;
    return !l.isEmpty();
}

// Pads with zeros but never cuts, and the sign does not count as a digit: (5, 2) gives "05", (-5,
// 2) gives "-05" and (2024, 2) gives "2024".
QString number(int value, int digits)
{
    QString s = QString::number(value < 0 ? -value : value);
    if (s.size() < digits)
        s = QString(digits - s.size(), QLatin1Char('0')) + s;
    return value < 0 ? QLatin1Char('-') + s : s;
}

// An index outside the list prints as nothing instead of failing.
QString nameAt(const QStringList &names, int index)
{
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

// Holds references only, so the parts, settings and names must outlive it. Out is not cleared
// between runs, so each object serves one run.
class Formatter
{
public:
    Formatter(const TDateTimeParts &p, const TFormatSettings &s, const TCalendarNames &n) : P(p), S(s), N(n) {}

    QString run(const QString &format)
    {
        append(format.isEmpty() ? QStringLiteral("c") : format);
        return Out;
    }

private:
    const TDateTimeParts &P;
    const TFormatSettings &S;
    const TCalendarNames &N;
    QString Out;
    int Level = 0;

    static bool startsWithCI(const QString &f, qsizetype at, QLatin1StringView what)
    {
        return f.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
    }

    void append(const QString &f)
    {
        // Allows the caller's format and one format nested in it. A settings format that refers to
        // itself, such as a short date containing "ddddd", therefore adds nothing at that point
        // instead of recursing forever.
        if (Level >= 2)
            return;
        ++Level;
        // Only letters update this, so in "h:mm" the colon leaves it at H and "mm" becomes
        // minutes. After that it holds N, so a further "m" is a month again.
        QChar lastToken = QLatin1Char(' ');
        bool use12Hour = false;
        qsizetype i = 0;
        const qsizetype len = f.size();
        while (i < len) {
            const QChar starter = f.at(i);
            QChar token = starter.toUpper();
            if (token >= QLatin1Char('A') && token <= QLatin1Char('Z')) {
                if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
                    token = QLatin1Char('N');
                lastToken = token;
            }
            ++i;
            // Consumes the rest of the run and returns its full length. The comparison is
            // case-sensitive, so "Mm" is two runs of one.
            auto count = [&]() {
                int c = 1;
                while (i < len && f.at(i) == starter) {
                    ++c;
                    ++i;
                }
                return c;
            };
            switch (token.unicode()) {
            case 'Y': {
                const int c = count();
                // For 2005, "yy" gives "05" and "yyyy" gives "2005".
                Out += c <= 2 ? number(P.Year % 100, 2) : number(P.Year, 4);
                break;
            }
            case 'G': {
                const int c = count();
                Out += c == 1 ? N.EraShort : N.EraLong;
                break;
            }
            case 'E': {
                const int c = count();
                Out += c == 1 ? QString::number(P.Year) : number(P.Year % 100, 2);
                break;
            }
            case 'M': {
                const int c = count();
                if (c <= 2)
                    Out += number(P.Month, c);
                else
                    Out += nameAt(c == 3 ? N.ShortMonthNames : N.LongMonthNames, P.Month - 1);
                break;
            }
            case 'D': {
                const int c = count();
                switch (c) {
                case 1:
                case 2: Out += number(P.Day, c); break;
                case 3: Out += nameAt(N.ShortDayNames, P.DayOfWeek - 1); break;
                case 4: Out += nameAt(N.LongDayNames, P.DayOfWeek - 1); break;
                case 5: append(S.ShortDateFormat); break;
                default: append(S.LongDateFormat); break;
                }
                break;
            }
            case 'H': {
                // The whole run is consumed although the width stops at two, so "hhh" prints the
                // hour once.
                const int c = qMin(count(), 2);
                // A following am/pm marker (before the next hour) switches to the 12-hour clock.
                bool inQuotes = false;
                // Looks ahead without moving i. The first unquoted "a" ends the search, whether or
                // not it begins a marker.
                for (qsizetype p = i; p < len; ++p) {
                    const QChar ch = f.at(p);
                    if ((ch == QLatin1Char('a') || ch == QLatin1Char('A')) && !inQuotes) {
                        if (startsWithCI(f, p, QLatin1StringView("am/pm")) || startsWithCI(f, p, QLatin1StringView("a/p"))
                            || startsWithCI(f, p, QLatin1StringView("ampm")))
                            use12Hour = true;
                        break;
                    }
                    if (ch == QLatin1Char('h') || ch == QLatin1Char('H'))
                        break;
                    if (ch == QLatin1Char('\'') || ch == QLatin1Char('"'))
                        inQuotes = !inQuotes;
                }
                int h = P.Hour;
                // Hour 0 becomes 12, 12 stays and 15 becomes 3.
                if (use12Hour) {
                    if (h == 0)
                        h = 12;
                    else if (h > 12)
                        h -= 12;
                }
                Out += number(h, c);
                break;
            }
            case 'N': Out += number(P.Min, qMin(count(), 2)); break;
            case 'S': Out += number(P.Sec, qMin(count(), 2)); break;
            // The value is padded, not scaled: 7 milliseconds give "7" for "z" and "007" for
            // "zzz".
            case 'Z': Out += number(P.MSec, qMin(count(), 3)); break;
            case 'T': {
                const int c = count();
                append(c == 1 ? S.ShortTimeFormat : S.LongTimeFormat);
                break;
            }
            case 'C': {
                // The length is ignored; the call only swallows repeats, so "cc" prints the same
                // as "c".
                count();
                append(S.ShortDateFormat);
                // Milliseconds are not looked at, so half a second past midnight still prints the
                // date alone.
                if (P.Hour != 0 || P.Min != 0 || P.Sec != 0) {
                    Out += QLatin1Char(' ');
                    append(S.LongTimeFormat);
                }
                break;
            }
            case 'A': {
                // i is already past the starter, so step back to match the marker from its first
                // letter.
                const qsizetype at = i - 1;
                if (startsWithCI(f, at, QLatin1StringView("am/pm"))) {
                    // The text is copied from the format and keeps its case: at hour 15 "AM/PM"
                    // gives "PM" and "am/pm" gives "pm".
                    Out += P.Hour >= 12 ? f.mid(at + 3, 2) : f.mid(at, 2);
                    i = at + 5;
                    use12Hour = true;
                } else if (startsWithCI(f, at, QLatin1StringView("a/p"))) {
                    Out += P.Hour >= 12 ? f.mid(at + 2, 1) : f.mid(at, 1);
                    i = at + 3;
                    use12Hour = true;
                } else if (startsWithCI(f, at, QLatin1StringView("ampm"))) {
                    Out += P.Hour < 12 ? S.TimeAMString : S.TimePMString;
                    i = at + 4;
                    use12Hour = true;
                } else if (startsWithCI(f, at, QLatin1StringView("aaaa"))) {
                    Out += nameAt(N.LongDayNames, P.DayOfWeek - 1);
                    i = at + 4;
                } else if (startsWithCI(f, at, QLatin1StringView("aaa"))) {
                    Out += nameAt(N.ShortDayNames, P.DayOfWeek - 1);
                    i = at + 3;
                } else {
                    Out += starter;
                }
                break;
            }
            case '/':
                if (!S.DateSeparator.isNull())
                    Out += S.DateSeparator;
                break;
            case ':':
                if (!S.TimeSeparator.isNull())
                    Out += S.TimeSeparator;
                break;
            case '\'':
            case '"': {
                // Only the same kind of quote closes the text, so the other kind can appear inside
                // it. Without a closing quote the rest of the format is literal.
                const qsizetype close = f.indexOf(starter, i);
                if (close < 0) {
                    Out += f.mid(i);
                    i = len;
                } else {
                    Out += f.mid(i, close - i);
                    i = close + 1;
                }
                break;
            }
            default: Out += starter; break;
            }
        }
        // Restored so that a second nested format in the same string, as in "ddddd t", is expanded
        // too.
        --Level;
    }
};

} // namespace

TFormatSettings::TFormatSettings()
{
    const QLocale c = QLocale::c();
    ShortMonthNames = namesOf(c, true, QLocale::ShortFormat);
    LongMonthNames = namesOf(c, true, QLocale::LongFormat);
    ShortDayNames = namesOf(c, false, QLocale::ShortFormat);
    LongDayNames = namesOf(c, false, QLocale::LongFormat);
}

void TFormatSettings::LoadNamesFromSystemLocale()
{
    const QLocale sys = QLocale::system();
    const QStringList sm = namesOf(sys, true, QLocale::ShortFormat);
    const QStringList lm = namesOf(sys, true, QLocale::LongFormat);
    const QStringList sd = namesOf(sys, false, QLocale::ShortFormat);
    const QStringList ld = namesOf(sys, false, QLocale::LongFormat);
    // Short and long names are replaced together or not at all, so they never come from different
    // locales. Months and days are decided separately.
    if (allSet(sm) && allSet(lm)) {
        ShortMonthNames = sm;
        LongMonthNames = lm;
    }
    if (allSet(sd) && allSet(ld)) {
        ShortDayNames = sd;
        LongDayNames = ld;
    }
}

// Month, day and era names come from Names; Settings supplies only the nested formats, the
// separators and the AM/PM strings.
QString FormatDateTimeParts(const QString &Format, const TDateTimeParts &Parts, const TFormatSettings &Settings,
                            const TCalendarNames &Names)
{
    return Formatter(Parts, Settings, Names).run(Format);
}

QString FormatDateTime(const QString &Format, double DateTime, const TFormatSettings &Settings)
{
    TDateTimeParts p;
    DecodeDate(DateTime, p.Year, p.Month, p.Day);
    DecodeTime(DateTime, p.Hour, p.Min, p.Sec, p.MSec);
    p.DayOfWeek = DayOfWeek(DateTime);
    TCalendarNames n;
    n.ShortMonthNames = Settings.ShortMonthNames;
    n.LongMonthNames = Settings.LongMonthNames;
    n.ShortDayNames = Settings.ShortDayNames;
    n.LongDayNames = Settings.LongDayNames;
    // The era texts are fixed and do not depend on the date or the settings.
    n.EraShort = QStringLiteral("AD");
    n.EraLong = QStringLiteral("A.D.");
    return FormatDateTimeParts(Format, p, Settings, n);
}

QString FormatDateTime(const QString &Format, double DateTime)
{
    return FormatDateTime(Format, DateTime, FormatSettings);
}
