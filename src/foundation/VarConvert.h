#pragma once

#include <QString>
#include <QVariant>

// Readers of values that come back from the database as variants. They read the
// variant's text (NULL as empty text) and give Def when it is not such a number; they
// never raise. Leading and trailing blanks are ignored.
double VarToFloat(const QVariant &V, double Def);
int VarToInt(const QVariant &V, int Def);
qint64 VarToInt64(const QVariant &V, qint64 Def);
// A variant holding the decimal text of a 64-bit integer.
QVariant Int64ToVar(qint64 I);

template <typename T>
constexpr bool InRange(T Value, T MinVal, T MaxVal)
{
    return MinVal <= Value && Value <= MaxVal;
}
