#include "foundation/VarRec.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// The text of v as the general form below writes it, from the shortest exact digits of
// the standard library (the locale's converter is several times slower on the save road).
// Only where both agree for certain: 1 <= |v| < 1e15, not a whole number ending in 0 (the
// general form may write those as a power of ten), and at most 15 significant digits
// (then the value lies far closer to them than half a step of the 15th digit, so that
// rounding to 15 digits gives them back). A value of 17 or more shortest digits (a moving
// average cost, a share of a discount) is rounded to 15 by the standard library: both
// round exactly, and such a value is never half-way between two 15-digit texts (that would
// take an exact 16-digit value, where the locale rounds up and the library to even), so
// they give the same digits; a result written with an exponent is left to the locale.
bool fastFloatText(double v, QString &Out)
{
    if (v == 0.0 && !std::signbit(v)) {
        Out = QStringLiteral("0");
        return true;
    }
    const double a = std::fabs(v);
    if (!(a >= 1.0 && a < 1e15))
        return false;
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc())
        return false;
    const std::string_view text(buf, size_t(r.ptr - buf));
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos && text.back() == '0')
        return false;
    const size_t digits = text.size() - (v < 0 ? 1 : 0) - (dot == std::string_view::npos ? 0 : 1);
    if (digits <= 15) {
        Out = QString::fromLatin1(text.data(), qsizetype(text.size()));
        return true;
    }
    if (digits == 16)
        return false;
    const auto g = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    if (g.ec != std::errc())
        return false;
    const std::string_view rounded(buf, size_t(g.ptr - buf));
    if (rounded.find('e') != std::string_view::npos)
        return false;
    Out = QString::fromLatin1(rounded.data(), qsizetype(rounded.size()));
    return true;
}

} // namespace

QString FloatToStrC(double v)
{
    QString fast;
    if (fastFloatText(v, fast))
        return fast;
    QString s = QLocale::c().toString(v, 'g', 15);
    // Delphi-style exponent: "1E20" rather than "1e+20".
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        bool neg = exp.startsWith(QLatin1Char('-'));
        if (exp.startsWith(QLatin1Char('+')) || neg)
            exp.remove(0, 1);
        while (exp.size() > 1 && exp.startsWith(QLatin1Char('0')))
            exp.remove(0, 1);
        s = mant + QLatin1Char('E') + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    return s;
}

QString VariantToText(const QVariant &v)
{
    if (!v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStrC(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString TVarRec::toText() const
{
    switch (FKind) {
    case vkInteger:
    case vkInt64:
        return QString::number(FInt);
    case vkBoolean:
        return FInt ? QStringLiteral("1") : QStringLiteral("0");
    case vkChar:
    case vkString:
    case vkRawSql:
        return FText;
    case vkIdentifier:
        return SqlIdentText(FText);
    case vkBytes:
        return QString::fromUtf8(FBytes);
    case vkExtended:
        return FloatToStrC(FFloat);
    case vkCurrency:
        // The exact decimal: a double would round 99999999999999.9999 up to 10^14.
        return Money::fromRaw(FInt).toString();
    case vkVariant:
        return VariantToText(FVariant);
    case vkOther:
        break;
    }
    return QString();
}

QString SqlIdentText(const QString &Name)
{
    bool plain = !Name.isEmpty();
    for (QChar c : Name)
        plain = plain && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                          || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_') || c == QLatin1Char('.'));
    if (plain && !Name.startsWith(QLatin1Char('.')) && !Name.endsWith(QLatin1Char('.')) && !Name.contains(QLatin1String("..")))
        return Name;
    QString q = Name;
    q.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + q + QLatin1Char('`');
}
