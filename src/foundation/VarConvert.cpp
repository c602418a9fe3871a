#include "foundation/VarConvert.h"

#include <cmath>

#include "foundation/VarRec.h"

double VarToFloat(const QVariant &V, double Def)
{
    const QString s = VariantToText(V).trimmed();
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok && std::isfinite(d) ? d : Def;
}

int VarToInt(const QVariant &V, int Def)
{
    bool ok = false;
    const int i = VariantToText(V).trimmed().toInt(&ok, 10);
    return ok ? i : Def;
}

qint64 VarToInt64(const QVariant &V, qint64 Def)
{
    bool ok = false;
    const qint64 i = VariantToText(V).trimmed().toLongLong(&ok, 10);
    return ok ? i : Def;
}

QVariant Int64ToVar(qint64 I)
{
    return QVariant(QString::number(I));
}
