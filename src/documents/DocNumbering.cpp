/*
 * Turns a number format and a counter into a document number in a fixed order: date markers, the
 * cut to MaxDocCodeLen, the counter, then the branch code. Since the branch code goes in last, a
 * "#" inside it is never taken for the counter's place, and its length is not part of the cut.
 */
#include "documents/DocNumbering.h"

#include "foundation/dates/DateUtils.h"

namespace {

// The value is a function so that it is worked out only when the marker is present.
void replaceFirstMarker(QString &s, const QString &marker, const std::function<QString()> &value)
{
    const qsizetype p = s.indexOf(marker, 0, Qt::CaseInsensitive);
    if (p >= 0)
        s.replace(p, marker.size(), value());
}

} // namespace

QString FormatDocNumber(const QString &DocFmt, qint64 Counter, const std::function<QString()> &BranchCode, int Today)
{
    const QString number = QString::number(Counter);
    if (DocFmt.isEmpty())
        return number;

    const int gregorian = Today > 0 ? Today : TodayDayNumber();
    // Month and year are those of the working calendar (Hijri when the program shows Hijri).
    const double working = IsHijriDate ? Date_J2H(double(gregorian)) : double(gregorian);
    int y = 0, m = 0, d = 0;
    DateDecode(working, y, m, d);

    QString s = DocFmt;
    replaceFirstMarker(s, QStringLiteral("{M}"), [&] { return QString::number(m); });
    replaceFirstMarker(s, QStringLiteral("{Y}"), [&] { return QString::number(y); });
    replaceFirstMarker(s, QStringLiteral("{DT}"), [&] { return DateToStr(gregorian, 0); });
    s.truncate(MaxDocCodeLen);

    QString prefix, suffix, digits = number;
    const qsizetype start = s.indexOf(QLatin1Char('#'));
    if (start < 0) {
        suffix = s;
    } else {
        qsizetype len = 0;
        while (start + len < s.size() && s.at(start + len) == QLatin1Char('#'))
            ++len;
        prefix = s.left(start);
        suffix = s.mid(start + len);
        // With counter 27, "A-####" gives "A-0027" and "A-#" gives "A-27". The sign is kept out of
        // the padding, so -5 in "###" gives "-005", and a counter longer than the run is not
        // shortened.
        if (len >= 3) {
            const bool negative = Counter < 0;
            QString abs = QString::number(negative ? -Counter : Counter);
            if (abs.size() < len)
                abs.prepend(QString(len - abs.size(), QLatin1Char('0')));
            digits = negative ? QLatin1Char('-') + abs : abs;
        }
    }

    const QString branchMarker = QStringLiteral("{B}");
    if (prefix.contains(branchMarker, Qt::CaseInsensitive) || suffix.contains(branchMarker, Qt::CaseInsensitive)) {
        const QString code = BranchCode ? BranchCode() : QString();
        prefix.replace(branchMarker, code, Qt::CaseInsensitive);
        suffix.replace(branchMarker, code, Qt::CaseInsensitive);
    }
    return prefix + digits + suffix;
}
