#pragma once

// The keys of the touch tills' keypad by the characters a test writes them with: digits,
// "." the point, "<" back, "C" clear and "=" the check key.

#include <QChar>
#include <QString>

namespace touchtest {

inline QString keypadKeyName(QChar C)
{
    if (C == QLatin1Char('.'))
        return QStringLiteral("BtnNumericDot");
    if (C == QLatin1Char('<'))
        return QStringLiteral("BtnBackSpace");
    if (C == QLatin1Char('C'))
        return QStringLiteral("BtnNumericClear");
    if (C == QLatin1Char('='))
        return QStringLiteral("BtnReturn");
    return QStringLiteral("BtnNumeric") + C;
}

} // namespace touchtest
