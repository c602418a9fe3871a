#pragma once

#include <QByteArray>
#include <vector>

#include "foundation/db/AbstractDbEngine.h"

// A record set held fully in memory: a copy of a server result, or a table built and
// edited cell by cell. A cell holds, by its column's type, an int (ftInteger), a double
// (ftNumeric), a qint64 (ftInt64), bytes (ftBinary) or text (the date/time and string
// kinds). The current row starts at -1.
class TMemoryRecordSet : public TAbstractRecordSet
{
public:
    TMemoryRecordSet() = default;

    void SetFieldsCount(int Value) override;
    void SetRowCount(qint64 Value) override;
    bool GetChanged(qint64 ARow) const override;
    void SetChanged(qint64 ARow, bool Value) override;
    const TFlagsArray &GetNumericFlags() override;
    QVariant GetFieldValue(int FieldIndex) override;
    bool MoveTo(qint64 RowNo) override;
    // ftInteger an int, ftNumeric a double, ftInt64 its decimal text, ftBinary the bytes,
    // any other kind the text; an invalid variant outside the columns or rows.
    QVariant GetValue(qint64 Row, int FieldIndex) override;
    // Sets the cell by its column's type when V differs from it and flags the row as
    // changed; a text that is not a number raises EConvertError for integer and numeric
    // columns. Binary cells are set with SetBinaryValue only.
    void SetValue(qint64 Row, int FieldIndex, const QVariant &V) override;
    void ClearRows() override;
    double SumCol(int FieldIndex) override;
    bool SumCols(std::vector<double> &Sums, qint64 FlagsValue) override;
    void DeleteRow(qint64 ARow) override;
    void DeleteCol(int ACol) override;

    // Copies every row and column of RSet, with the column types its engine reports.
    void Assign(TAbstractRecordSet *RSet);
    void InsertRow(qint64 ARow);
    TMyFieldType GetFieldType(int Index) const;
    void SetFieldType(int Index, TMyFieldType Value);
    void FreeData();

    void SetStringValue(qint64 r, int c, const QString &Value);
    QString GetStringValue(qint64 r, int c) const;
    void SetIntegerValue(qint64 r, int c, int Value);
    int GetIntegerValue(qint64 r, int c) const;
    void SetInt64Value(qint64 r, int c, qint64 Value);
    qint64 GetInt64Value(qint64 r, int c) const;
    void SetFloatValue(qint64 r, int c, double Value);
    double GetFloatValue(qint64 r, int c) const;
    void SetBinaryValue(qint64 r, int c, const QByteArray &Value);
    QByteArray GetBinaryValue(qint64 r, int c) const;

private:
    bool validCell(qint64 r, int c) const;
    static QVariant emptyCell(TMyFieldType t);
    static QVariant convertCell(TMyFieldType t, const QVariant &v);
    static QVariant rawNumber(TMyFieldType t, const char *p, int len);

    std::vector<std::vector<QVariant>> FData;
    std::vector<TMyFieldType> DataType;
    std::vector<int> FChanged;
};
