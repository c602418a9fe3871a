/*
 * Converts and stores the measures of the report engine: pixels to millimetres and back, points,
 * rectangles and flags to text and back, and paper sizes to dimensions. The StrTo functions do not
 * fail on bad text but fall back to a default, and those for bounds, rectangles and points do so
 * number by number through readNumbers.
 */
#include "reportengine/ReportUnits.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>

#include <cmath>

namespace report {

// Both directions keep the lowest four bits, so a stored number with other bits set cannot bring
// them into a style.
int IntToFontStyle(int v) { return v & 0x0F; }
int FontStyleToInt(int style) { return style & 0x0F; }

TVR_Point VPoint(double x, double y) { return {x, y}; }

// Sorts the sides, so the result has left <= right and top <= bottom: 30, 5, 10, 20 becomes 10, 5,
// 30, 20.
TVR_Rect VRect(double left, double top, double right, double bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return {left, top, right, bottom};
}

TVR_Bounds RectBounds(double left, double top, double width, double height) { return {left, top, width, height}; }

double Pix2mm(double pixels) { return pixels * 25.4 / _PixelsPerInch; }

// Rounds to whole pixels, so a length taken to pixels and back by Pix2mm can differ slightly from
// the first one.
int mm2Pix(double mm) { return static_cast<int>(std::nearbyint(mm / 25.4 * _PixelsPerInch)); }

QList<QPoint> VrPointArr2PointArr(const TVR_PointArray &points, double scale)
{
    QList<QPoint> out;
    out.reserve(points.size());
    for (const TVR_Point &p : points)
        out.append(QPoint(static_cast<int>(std::nearbyint(scale * p.x)), static_cast<int>(std::nearbyint(scale * p.y))));
    return out;
}

// Without a GUI application, or without a screen, the fixed resolution is the answer, so the
// callers get a usable value in a console program too.
static int screenDpi(bool horizontal)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return _PixelsPerInch;
    QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return _PixelsPerInch;
    return static_cast<int>(std::lround(horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()));
}

int GetHorizontalDPI() { return screenDpi(true); }
int GetVerticalDPI() { return screenDpi(false); }

// QString::number ignores the locale and writes a point for decimals, which leaves the comma free
// to separate the numbers.
static QString f4(double v) { return QString::number(v, 'f', 4); }

QString BoundsToStr(const TVR_Bounds &b)
{
    return f4(b.Left) + ", " + f4(b.Top) + ", " + f4(b.Width) + ", " + f4(b.Height);
}

QString RectToStr(const TVR_Rect &r)
{
    return f4(r.Left) + ", " + f4(r.Top) + ", " + f4(r.Right) + ", " + f4(r.Bottom);
}

QString PointToStr(const TVR_Point &p) { return f4(p.x) + ", " + f4(p.y); }

QString FloatToStr(double v) { return QString::number(v, 'g', 15); }

// Takes the first item off text and leaves the rest in it: "10, 20, 30" returns "10" and leaves
// "20, 30". Without a separator the whole text is the item and text ends up empty, which is how
// the callers' loops come to an end.
QString GetBoundValue(QString &text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0) {
        QString item = text;
        text.clear();
        return item;
    }
    QString item = text.left(at);
    text = text.mid(at + 1).trimmed();
    return item;
}

double StrToFloatDef(const QString &text, double def)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : def;
}

int StrToIntDef(const QString &text, int def)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : def;
}

// The caller fills out with the defaults first; a missing or unreadable item keeps its own. Over
// 1, 2, 3, 4 the text "5,,7" gives 5, 2, 7, 4.
static void readNumbers(const QString &text, double *out, int n)
{
    QString rest = text.trimmed();
    for (int i = 0; i < n; ++i) {
        const QString item = GetBoundValue(rest, QLatin1Char(','));
        out[i] = StrToFloatDef(item, out[i]);
    }
}

TVR_Bounds StrToBoundsDef(const QString &text, const TVR_Bounds &def)
{
    TVR_Bounds b = def;
    if (text.trimmed().isEmpty())
        return b;
    double a[4] = {b.Left, b.Top, b.Width, b.Height};
    readNumbers(text, a, 4);
    return {a[0], a[1], a[2], a[3]};
}

TVR_Rect StrToRectDef(const QString &text, const TVR_Rect &def)
{
    if (text.trimmed().isEmpty())
        return def;
    double a[4] = {def.Left, def.Top, def.Right, def.Bottom};
    readNumbers(text, a, 4);
    // The sides are returned as read, without the sorting that VRect does.
    return {a[0], a[1], a[2], a[3]};
}

TVR_Point StrToPointDef(const QString &text, const TVR_Point &def)
{
    if (text.trimmed().isEmpty())
        return def;
    double a[2] = {def.x, def.y};
    readNumbers(text, a, 2);
    return {a[0], a[1]};
}

QString PointArrayToStr(const TVR_PointArray &points)
{
    QStringList parts;
    for (const TVR_Point &p : points)
        parts << PointToStr(p);
    return parts.join(", ");
}

TVR_PointArray StrToPointArray(const QString &text)
{
    TVR_PointArray out;
    QString rest = text.trimmed();
    // Each pass takes two numbers, and a missing or unreadable one becomes 0: "1, 2, 3" gives the
    // points (1, 2) and (3, 0).
    while (!rest.isEmpty()) {
        const double x = StrToFloatDef(GetBoundValue(rest, QLatin1Char(',')), 0);
        const double y = StrToFloatDef(GetBoundValue(rest, QLatin1Char(',')), 0);
        out.append({x, y});
    }
    return out;
}

QString BooleanToStr(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

// Numbers are tried before words, so "0.0" is false and "2" is true; a text that is neither a
// number nor true or false gives the default.
bool StrToBooleanDef(const QString &text, bool def)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return def;
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (ok)
        return n != 0;
    if (t.compare("true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare("false", Qt::CaseInsensitive) == 0)
        return false;
    return def;
}

// The order of the names matters: each series fills 11 places, the same layout that GetPaperDim
// divides by. The numbers in objects run parallel to the names and are one higher than their
// index.
void GetPaperSizeNames(QStringList &names, QList<int> *objects)
{
    names.clear();
    if (objects)
        objects->clear();
    const char *series = "ABC";
    for (int s = 0; s < 3; ++s)
        for (int n = 0; n <= 10; ++n)
            names << QLatin1Char(series[s]) + QString::number(n);
    names << "Custom" << "Letter" << "Legal" << "Ledger" << "Tabloid" << "Executive";
    if (objects)
        for (int i = 0; i < names.size(); ++i)
            objects->append(i + 1); // ordinal plus one, so 0 never stands for a size
}

void GetPaperDim(int size, double &width, double &height)
{
    // An unknown size leaves width and height as the caller set them.
    if (size < 0 || size > vrpsExecutive)
        return;
    if (size == vrpsCustom)
        size = vrpsA4;
    if (size <= vrpsC10) {
        const int series = size / 11;
        const int n = size % 11;
        // Each step of n divides the width by the square root of 2. Size 4 is series 0 and n = 4:
        // 1000 * 2^-2.25 = 210.2, so 210 wide, and 297.3 gives 297 high, computed from the width
        // before rounding.
        const double k = series == 0 ? -0.25 : (series == 1 ? 0.0 : -0.125);
        const double w = 1000.0 * std::pow(2.0, k - n / 2.0);
        width = std::round(w);
        height = std::round(w * std::sqrt(2.0));
        return;
    }
    switch (size) {
    case vrpsLetter: width = 216; height = 279; break;
    case vrpsLegal: width = 216; height = 356; break;
    case vrpsLedger: width = 279; height = 432; break;
    case vrpsTabloid: width = 432; height = 279; break;
    case vrpsExecutive: width = 184; height = 267; break;
    default: break;
    }
}

// Puts the numbers in place of each %d in order and turns %% into a percent sign. Numbers that run
// out count as 0, so "%d of %d" with only 3 gives "3 of 0"; a % before anything else, or at the
// end, is copied as it stands.
QString FormatNumbers(const QString &format, const QList<long long> &numbers)
{
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar d = format.at(i + 1);
            if (d == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            if (d == QLatin1Char('d')) {
                out += QString::number(next < numbers.size() ? numbers.at(next) : 0);
                ++next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace report
