#include "foundation/db/RecordSetMySql.h"

#include "foundation/db/MySqlClient.h"

namespace {
constexpr unsigned kBinaryCharSet = 63;

bool isStringType(int t)
{
    return t == MYSQL_TYPE_VARCHAR || t == MYSQL_TYPE_VAR_STRING || t == MYSQL_TYPE_STRING
           || (t >= MYSQL_TYPE_TINY_BLOB && t <= MYSQL_TYPE_BLOB);
}
} // namespace

TMyFieldType MySqlFieldType(int TypeCode, unsigned CharSetNr)
{
    switch (TypeCode) {
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_NEWDECIMAL:
        return ftNumeric;
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_BIT:
        return ftInteger;
    case MYSQL_TYPE_LONGLONG:
        return ftInt64;
    case MYSQL_TYPE_DATE:
        return ftDate;
    case MYSQL_TYPE_TIME:
        return ftTime;
    case MYSQL_TYPE_DATETIME:
        return ftDateTime;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
        return CharSetNr == kBinaryCharSet ? ftBinary : ftString;
    default:
        return ftString;
    }
}

TRecordSetMySql::~TRecordSetMySql()
{
    ReleaseResult();
}

void TRecordSetMySql::ReleaseResult()
{
    if (FSQL_Result)
        mysqlclient::api().free_result(FSQL_Result);
    FSQL_Result = nullptr;
    Flds = nullptr;
    RowData = nullptr;
    FLengths = nullptr;
}

void TRecordSetMySql::Initiate(st_mysql_res *SQL_Result, const QString &CharSet)
{
    ReleaseResult();
    FCharSet = CharSet;
    FSQL_Result = SQL_Result;
    FRecordNo = -1;
    if (!FSQL_Result) {
        FFieldsCount = 0;
        FRowCount = 0;
        return;
    }
    const auto &a = mysqlclient::api();
    FFieldsCount = int(a.num_fields(FSQL_Result));
    Flds = a.fetch_fields(FSQL_Result);
    if (FForwardOnly)
        FRowCount = FFieldsCount > 0 ? 1 : 0;
    else
        FRowCount = qint64(a.num_rows(FSQL_Result));
    MoveTo(0);
}

bool TRecordSetMySql::MoveTo(qint64 RowNo)
{
    if (RowNo < 0 || RowNo >= FRowCount || !FSQL_Result)
        return false;
    const auto &a = mysqlclient::api();
    if (!FForwardOnly)
        a.data_seek(FSQL_Result, my_ulonglong(RowNo));
    FLengths = nullptr;
    RowData = a.fetch_row(FSQL_Result);
    if (!RowData) {
        // A forward-only set has now read all its rows.
        if (FForwardOnly)
            FRowCount = FRecordNo + 1;
        return false;
    }
    FRecordNo = RowNo;
    if (FForwardOnly)
        FRowCount = FRecordNo + 2;
    return true;
}

const st_mysql_field *TRecordSetMySql::Field(int FieldIndex) const
{
    if (!Flds || FieldIndex < 0 || FieldIndex >= FFieldsCount)
        return nullptr;
    return &Flds[FieldIndex];
}

QVariant TRecordSetMySql::GetFieldValue(int FieldIndex)
{
    if (!RowData || FieldIndex < 0 || FieldIndex >= FFieldsCount || !RowData[FieldIndex])
        return QVariant();
    const int len = GetRawDataLength(FieldIndex);
    const MYSQL_FIELD &f = Flds[FieldIndex];
    if (f.charsetnr == kBinaryCharSet && isStringType(int(f.type)))
        return QVariant(QByteArray(RowData[FieldIndex], len));
    return QVariant(mysqlclient::decode(FCharSet, RowData[FieldIndex], len));
}

const char *TRecordSetMySql::GetRawData(int FieldIndex)
{
    if (!RowData || FieldIndex < 0 || FieldIndex >= FFieldsCount)
        return nullptr;
    return RowData[FieldIndex];
}

int TRecordSetMySql::GetRawDataLength(int FieldIndex)
{
    if (!RowData || FieldIndex < 0 || FieldIndex >= FFieldsCount)
        return 0;
    if (!FLengths)
        FLengths = mysqlclient::api().fetch_lengths(FSQL_Result);
    return FLengths ? int(FLengths[FieldIndex]) : 0;
}
