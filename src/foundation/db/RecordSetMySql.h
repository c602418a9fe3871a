#pragma once

#include "foundation/db/AbstractDbEngine.h"

struct st_mysql_res;
struct st_mysql_field;

// The record set of a server result. Every cell is text (bytes for binary string
// columns); SQL NULL is the invalid QVariant().
class TRecordSetMySql : public TAbstractRecordSet
{
public:
    TRecordSetMySql() = default;
    ~TRecordSetMySql() override;

    // Takes over a client result (none gives a set without columns and rows) and moves to
    // the first row. CharSet is the connection's character set, for reading text cells.
    void Initiate(st_mysql_res *SQL_Result, const QString &CharSet);
    QVariant GetFieldValue(int FieldIndex) override;
    bool MoveTo(qint64 RowNo) override;
    const char *GetRawData(int FieldIndex) override;
    int GetRawDataLength(int FieldIndex) override;

    // The client's description of a column; nullptr outside the columns.
    const st_mysql_field *Field(int FieldIndex) const;
    // Frees the client result now (a streamed result cannot outlive its connection).
    void ReleaseResult();
    bool Streaming() const { return FStreaming; }
    void SetStreaming(bool Value) { FStreaming = Value; }

private:
    char **RowData = nullptr;
    st_mysql_res *FSQL_Result = nullptr;
    st_mysql_field *Flds = nullptr;
    unsigned long *FLengths = nullptr;
    QString FCharSet;
    bool FStreaming = false;
};

// The column kind of a MySQL type code; blob types are binary only with character set 63.
TMyFieldType MySqlFieldType(int TypeCode, unsigned CharSetNr);
