#include "foundation/Money.h"

#include <QRegularExpression>
#include <cmath>

qint64 divRoundHalfEven(qint64 a, qint64 b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    qint64 q = a / b;
    qint64 r = a % b;
    if (r < 0) {
        r = -r;
        const qint64 twice = 2 * r;
        if (twice > b || (twice == b && (q & 1)))
            --q;
    } else {
        const qint64 twice = 2 * r;
        if (twice > b || (twice == b && (q & 1)))
            ++q;
    }
    return q;
}

Money Money::fromDouble(double value)
{
    const double scaled = value * double(Scale);
    return fromRaw(qint64(std::nearbyint(scaled))); // the default rounding mode is to even
}

Money Money::fromString(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    bool neg = false;
    if (t.startsWith(QLatin1Char('-'))) {
        neg = true;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    auto digitsOnly = [](const QString &s) {
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    if ((whole.isEmpty() && frac.isEmpty()) || !digitsOnly(whole) || !digitsOnly(frac) || whole.size() > 14) {
        if (ok)
            *ok = false;
        return Money();
    }
    qint64 raw = whole.isEmpty() ? 0 : whole.toLongLong() * Scale;
    // Digits past the fourth decimal round half to even.
    const QString four = (frac + QStringLiteral("0000")).left(4);
    raw += four.toLongLong();
    if (frac.size() > 4) {
        const QString rest = frac.mid(4);
        const int first = rest.at(0).digitValue();
        const bool moreThanHalf = first > 5 || (first == 5 && rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]"))));
        const bool half = first == 5 && !moreThanHalf;
        if (moreThanHalf || (half && (raw & 1)))
            ++raw;
    }
    if (ok)
        *ok = true;
    return fromRaw(neg ? -raw : raw);
}

QString Money::toString() const
{
    const qint64 a = FRaw < 0 ? -FRaw : FRaw;
    QString s = QString::number(a / Scale);
    qint64 frac = a % Scale;
    if (frac) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return FRaw < 0 ? QLatin1Char('-') + s : s;
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    qint64 unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    return fromRaw(divRoundHalfEven(FRaw, unit) * unit);
}
