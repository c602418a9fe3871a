#include "foundation/db/AbstractRecordSet.h"

#include <QIODevice>
#include <charconv>
#include <cmath>

#include "foundation/db/AbstractDbEngine.h"

TAbstractRecordSet::~TAbstractRecordSet()
{
    if (FDbEngine)
        FDbEngine->RemoveRecordSet(this);
}

void TAbstractRecordSet::SetFieldsCount(int) {}
void TAbstractRecordSet::SetRowCount(qint64) {}
bool TAbstractRecordSet::GetChanged(qint64) const { return false; }
void TAbstractRecordSet::SetChanged(qint64, bool) {}

const TFlagsArray &TAbstractRecordSet::GetNumericFlags()
{
    if (!FFlagsBuilt) {
        FFlagsBuilt = true;
        FFlags.Clear();
        if (FDbEngine)
            for (int i = 0; i < FFieldsCount && i < 63; ++i)
                FFlags.SetFlags(i, FDbEngine->IsNumericField(this, i));
    }
    return FFlags;
}

QVariant TAbstractRecordSet::GetFieldValue(int) { return QVariant(); }
bool TAbstractRecordSet::MoveTo(qint64) { return false; }

QVariant TAbstractRecordSet::GetValue(qint64 Row, int FieldIndex)
{
    if (Row != FRecordNo) {
        if (FForwardOnly || !MoveTo(Row))
            return QVariant();
    }
    return GetFieldValue(FieldIndex);
}

void TAbstractRecordSet::SetValue(qint64, int, const QVariant &) {}
void TAbstractRecordSet::ClearRows() {}
const char *TAbstractRecordSet::GetRawData(int) { return nullptr; }
int TAbstractRecordSet::GetRawDataLength(int) { return 0; }

namespace {

// Digits from P up to End, at most MaxDigits of them, added to V; false when there are none,
// too many, or something else comes.
bool readDigits(const char *&P, const char *End, int MaxDigits, qint64 &V)
{
    const char *start = P;
    for (; P < End && *P >= '0' && *P <= '9'; ++P) {
        if (P - start == MaxDigits)
            return false;
        V = V * 10 + (*P - '0');
    }
    return P > start;
}

// The bytes of a cell from P to End with a leading "-" taken off into Neg; false for a NULL
// cell or a set without bytes.
bool signedCell(TAbstractRecordSet &Set, int FieldIndex, const char *&P, const char *&End, bool &Neg)
{
    P = Set.GetRawData(FieldIndex);
    if (!P)
        return false;
    End = P + Set.GetRawDataLength(FieldIndex);
    Neg = P < End && *P == '-';
    if (Neg)
        ++P;
    return true;
}

} // namespace

bool TAbstractRecordSet::RawInt(int FieldIndex, qint64 &Value)
{
    const char *p = nullptr, *end = nullptr;
    bool neg = false;
    if (!signedCell(*this, FieldIndex, p, end, neg))
        return false;
    qint64 v = 0;
    if (!readDigits(p, end, 18, v) || p != end)
        return false;
    Value = neg ? -v : v;
    return true;
}

bool TAbstractRecordSet::RawAmount(int FieldIndex, qint64 &Value)
{
    const char *p = nullptr, *end = nullptr;
    bool neg = false;
    if (!signedCell(*this, FieldIndex, p, end, neg))
        return false;
    qint64 v = 0;
    // 14 whole digits and 4 decimals stay inside 18 digits.
    if (!readDigits(p, end, 14, v))
        return false;
    int decimals = 0;
    if (p < end && *p == '.') {
        ++p;
        const char *frac = p;
        if (p < end && !readDigits(p, end, 4, v))
            return false;
        decimals = int(p - frac);
    }
    if (p != end)
        return false;
    for (; decimals < 4; ++decimals)
        v *= 10;
    Value = neg ? -v : v;
    return true;
}

bool TAbstractRecordSet::RawDouble(int FieldIndex, double &Value)
{
    const char *p = GetRawData(FieldIndex);
    if (!p)
        return false;
    const char *end = p + GetRawDataLength(FieldIndex);
    double v = 0;
    const auto r = std::from_chars(p, end, v);
    if (p == end || r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return false;
    Value = v;
    return true;
}

bool TAbstractRecordSet::GetRawData(int FieldIndex, QIODevice *Stream)
{
    if (!Stream)
        return false;
    const int len = GetRawDataLength(FieldIndex);
    const char *p = GetRawData(FieldIndex);
    if (len > 0 && !p)
        return false;
    return len <= 0 || Stream->write(p, len) == len;
}

double TAbstractRecordSet::SumCol(int FieldIndex)
{
    if (!FDbEngine)
        return 0;
    const TMyFieldType t = FDbEngine->GetFieldData(this, FieldIndex).fType;
    if (t != ftInteger && t != ftNumeric && t != ftInt64)
        return 0;
    double sum = 0;
    for (qint64 r = 0; r < FRowCount; ++r)
        sum += VarToFloat(GetValue(r, FieldIndex), 0);
    return sum;
}

namespace {

// The sum of a column's cells kept exactly in decimal: the digits of each cell's text added
// at the most decimals seen so far; a cell that is no plain decimal (an exponent, more than
// 18 decimals) is added as a binary number instead.
class TDecimalSum
{
public:
    void Add(const char *P, int Len)
    {
        if (!P || Len <= 0)
            return;
        const char *end = P + Len;
        const char *q = P;
        bool negative = false;
        if (q < end && (*q == '-' || *q == '+'))
            negative = *q++ == '-';
        __int128 digits = 0;
        int decimals = 0, count = 0;
        bool point = false, plain = q < end;
        for (; q < end; ++q) {
            if (*q == '.' && !point) {
                point = true;
            } else if (*q >= '0' && *q <= '9') {
                digits = digits * 10 + (*q - '0');
                if (point)
                    ++decimals;
                if (++count > 36)
                    plain = false;
            } else {
                plain = false;
                break;
            }
        }
        if (!plain || decimals > 18) {
            double v = 0;
            const auto r = std::from_chars(P, end, v);
            if (r.ec == std::errc() && std::isfinite(v))
                FOther += v;
            return;
        }
        if (negative)
            digits = -digits;
        while (FDecimals < decimals) {
            FSum *= 10;
            ++FDecimals;
        }
        for (int i = decimals; i < FDecimals; ++i)
            digits *= 10;
        FSum += digits;
    }
    double Value() const
    {
        long double scale = 1;
        for (int i = 0; i < FDecimals; ++i)
            scale *= 10;
        return double((long double)FSum / scale + FOther);
    }

private:
    __int128 FSum = 0;
    int FDecimals = 0;
    long double FOther = 0;
};

} // namespace

bool TAbstractRecordSet::SumCols(std::vector<double> &Sums, qint64 FlagsValue)
{
    Sums.assign(size_t(FFieldsCount), 0.0);
    if (!FDbEngine)
        return false;
    TFlagsArray flags;
    flags.SetFlagsValue(FlagsValue == 0 ? GetNumericFields() : FlagsValue);
    // The sums come from the rows the set holds, from each cell's text and exactly: the
    // set's statement is not run again (a statement whose last "select" is a sub-query, or
    // that is a script of several statements, cannot be turned into a table of its own).
    if (!FForwardOnly) {
        std::vector<TDecimalSum> sums(static_cast<size_t>(FFieldsCount));
        const qint64 kept = FRecordNo;
        for (qint64 r = 0; r < FRowCount; ++r) {
            if (!MoveTo(r))
                return false;
            for (int i = 0; i < FFieldsCount; ++i)
                if (flags.GetFlags(i))
                    sums[size_t(i)].Add(GetRawData(i), GetRawDataLength(i));
        }
        if (kept >= 0 && kept < FRowCount)
            MoveTo(kept);
        for (int i = 0; i < FFieldsCount; ++i)
            if (flags.GetFlags(i))
                Sums[size_t(i)] = sums[size_t(i)].Value();
        return true;
    }
    // A set read forward only holds its rows no more: its statement is summed by the server.
    QString list;
    for (int i = 0; i < FFieldsCount; ++i) {
        if (flags.GetFlags(i)) {
            QString name = FDbEngine->GetFieldData(this, i).fName;
            name.replace(QLatin1Char('`'), QLatin1String("``"));
            list += QStringLiteral("SUM(`%1`),").arg(name);
        } else {
            list += QStringLiteral("0,");
        }
    }
    if (list.endsWith(QLatin1Char(',')))
        list[list.size() - 1] = QLatin1Char(' ');
    static const QString tmp = QStringLiteral("abstract_recordSet_xxx");
    QString sql = QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1; ").arg(tmp)
                  + InjectTempTable(FSql, QStringLiteral("CREATE TEMPORARY TABLE %1 ").arg(tmp));
    sql = sql.trimmed();
    if (!sql.endsWith(QLatin1Char(';')))
        sql += QLatin1Char(';');
    sql += QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ") + tmp;
    // A script of the set's own statement, run in the set's database.
    TScriptScope script(FDbEngine);
    std::unique_ptr<TAbstractRecordSet> rs = FDbEngine->CreateRecordSet(FDbName, sql, false);
    if (!rs || rs->RowCount() < 1 || !rs->MoveTo(0))
        return false;
    for (int i = 0; i < FFieldsCount; ++i)
        if (flags.GetFlags(i))
            Sums[size_t(i)] = VarToFloat(rs->GetFieldValue(i), 0);
    return true;
}

void TAbstractRecordSet::LastColValue(int FieldIndex, QVariant &v)
{
    if (FRowCount <= 0 || FieldIndex < 0 || FieldIndex >= FFieldsCount)
        v = QVariant();
    else
        v = GetValue(FRowCount - 1, FieldIndex);
}

double TAbstractRecordSet::LastColValue(int FieldIndex)
{
    QVariant v;
    LastColValue(FieldIndex, v);
    return VarToFloat(v, 0);
}

void TAbstractRecordSet::DeleteRow(qint64) {}
void TAbstractRecordSet::DeleteCol(int) {}
bool TAbstractRecordSet::InsertRowFrom(qint64, TAbstractRecordSet *) { return false; }
bool TAbstractRecordSet::ReplaceRowFrom(qint64, TAbstractRecordSet *) { return false; }
bool TAbstractRecordSet::MoveRow(qint64, qint64) { return false; }
TAbstractRecordSet::TTextOrder TAbstractRecordSet::TextOrder(int) { return toUnknown; }

int LastSelectPos(const QString &Sql)
{
    for (qsizetype p = Sql.size() - 6; p >= 0; --p)
        if (QStringView(Sql).mid(p, 6).compare(QLatin1String("select"), Qt::CaseInsensitive) == 0)
            return int(p + 1);
    return 0;
}

QString InjectTempTable(const QString &Sql, const QString &Prefix)
{
    const int p = LastSelectPos(Sql);
    if (p == 0)
        return Sql;
    return Sql.left(p - 1) + QLatin1Char(' ') + Prefix + QLatin1Char(' ') + Sql.mid(p - 1).trimmed();
}
