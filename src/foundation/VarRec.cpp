#include "foundation/VarRec.h"

#include <QLocale>

QString FloatToStrC(double v)
{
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
