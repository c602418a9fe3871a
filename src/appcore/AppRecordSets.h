/*
 * Passes row, column and cell queries on to the record set and reads cells as text or numbers.
 * Both number readers go through RsText, so they parse the cell's trimmed text.
 */
#pragma once

#include <QString>
#include <QVariant>

#include "foundation/db/AbstractRecordSet.h"

// Small readers of record-set cells used across the application core. A NULL cell reads
// as the empty text.
inline qint64 RowCountOf(TAbstractRecordSet &rs) { return rs.RowCount(); }
inline int ColCountOf(TAbstractRecordSet &rs) { return rs.FieldsCount(); }
inline QVariant RsValue(TAbstractRecordSet &rs, qint64 row, int col) { return rs.GetValue(row, col); }
inline QString RsText(TAbstractRecordSet &rs, qint64 row, int col)
{
    const QVariant v = rs.GetValue(row, col);
    return v.isValid() ? v.toString() : QString();
}
// NULL, blank or non-integer text gives def: "12.5" yields def, not 12, while " 7 " yields 7.
inline qint64 RsInt(TAbstractRecordSet &rs, qint64 row, int col, qint64 def = 0)
{
    bool ok = false;
    const qint64 v = RsText(rs, row, col).trimmed().toLongLong(&ok);
    return ok ? v : def;
}
inline double RsFloat(TAbstractRecordSet &rs, qint64 row, int col, double def = 0)
{
    bool ok = false;
    const double v = RsText(rs, row, col).trimmed().toDouble(&ok);
    return ok ? v : def;
}
