#pragma once

#include <QRegularExpression>
#include <QString>

// Database and table names that come from outside go into SQL text only when they are
// plain names: letters, digits and "_".
inline bool IsSafeIdentifier(const QString &Name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
    return re.match(Name).hasMatch();
}
