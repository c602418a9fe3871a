#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <vector>

#include "foundation/FlagsArray.h"

class QIODevice;
class TAbstractDbEngine;

// Whoever holds a record set opened on an engine (a query) and must hear when that
// engine's connection goes away.
class IRecordSetOwner
{
public:
    virtual ~IRecordSetOwner() = default;
    virtual void EngineDisconnected() = 0;
};

// The rows and columns of one query result with a current row. SQL NULL is the invalid
// QVariant(). A set belongs to whoever asked for it; while it lives, the engine that made
// it keeps it in its list, and freeing the set takes it out.
class TAbstractRecordSet
{
public:
    TAbstractRecordSet() = default;
    virtual ~TAbstractRecordSet();
    TAbstractRecordSet(const TAbstractRecordSet &) = delete;
    TAbstractRecordSet &operator=(const TAbstractRecordSet &) = delete;

    const QString &Sql() const { return FSql; }
    void SetSql(const QString &Value) { FSql = Value; }
    const QString &DbName() const { return FDbName; }
    void SetDbName(const QString &Value) { FDbName = Value; }
    bool ForwardOnly() const { return FForwardOnly; }
    void SetForwardOnly(bool Value) { FForwardOnly = Value; }
    TAbstractDbEngine *DbEngine() const { return FDbEngine; }
    IRecordSetOwner *Owner() const { return FOwner; }
    void SetOwner(IRecordSetOwner *Value) { FOwner = Value; }
    qint64 RecordNo() const { return FRecordNo; }
    int FieldsCount() const { return FFieldsCount; }
    qint64 RowCount() const { return FRowCount; }

    virtual void SetFieldsCount(int Value);
    virtual void SetRowCount(qint64 Value);
    virtual bool GetChanged(qint64 ARow) const;
    virtual void SetChanged(qint64 ARow, bool Value);
    // Numeric-column flags (the first 63 columns), built on first use.
    virtual const TFlagsArray &GetNumericFlags();
    qint64 GetNumericFields() { return GetNumericFlags().FlagsValue(); }
    virtual QVariant GetFieldValue(int FieldIndex);
    QVariant FieldVal(int FieldIndex) { return GetFieldValue(FieldIndex); }
    virtual bool MoveTo(qint64 RowNo);
    // Moves to Row when needed (not possible for a forward-only set) and reads the cell.
    virtual QVariant GetValue(qint64 Row, int FieldIndex);
    virtual void SetValue(qint64 Row, int FieldIndex, const QVariant &V);
    virtual void ClearRows();
    // The bytes of a cell of the current row; nullptr when there are none.
    virtual const char *GetRawData(int FieldIndex);
    virtual int GetRawDataLength(int FieldIndex);
    virtual bool GetRawData(int FieldIndex, QIODevice *Stream);
    // A number cell of the current row read straight from its bytes, without a variant or
    // a text: plain digits with an optional "-" (RawInt; at most 18 digits), the same with
    // at most four decimals after a "." (RawAmount, in ten-thousandths) or any finite number
    // text (RawDouble). False, with Value untouched, for NULL, other text or a set that holds
    // no bytes: the caller then reads the variant, which gives the same number for the texts
    // these accept.
    bool RawInt(int FieldIndex, qint64 &Value);
    bool RawAmount(int FieldIndex, qint64 &Value);
    bool RawDouble(int FieldIndex, double &Value);
    virtual double SumCol(int FieldIndex);
    // Sums per column of the flagged columns (FlagsValue 0: the numeric columns).
    virtual bool SumCols(std::vector<double> &Sums, qint64 FlagsValue);
    virtual void LastColValue(int FieldIndex, QVariant &v);
    virtual double LastColValue(int FieldIndex);
    virtual void DeleteRow(qint64 ARow);
    virtual void DeleteCol(int ACol);

    // A table view puts a row it wrote into its open set instead of reading the whole
    // result again. Each takes a copy of Src's current row (same columns) and answers
    // false when this kind of set cannot hold it; the current row is then undefined
    // until the next move.
    // Inserts the row at Row (RowCount appends).
    virtual bool InsertRowFrom(qint64 Row, TAbstractRecordSet *Src);
    // Replaces the cells of Row.
    virtual bool ReplaceRowFrom(qint64 Row, TAbstractRecordSet *Src);
    // Takes the row at From out and puts it back at To (counted without it).
    virtual bool MoveRow(qint64 From, qint64 To);
    // How the server orders a text column: byte by byte (a binary collation), without
    // regard to case, or in a way not known here (enumerations, bit fields, no column).
    enum TTextOrder { toUnknown = 0, toCaseless, toBytes };
    virtual TTextOrder TextOrder(int FieldIndex);

protected:
    friend class TAbstractDbEngine;

    QString FSql;
    QString FDbName;
    bool FForwardOnly = false;
    TAbstractDbEngine *FDbEngine = nullptr;
    IRecordSetOwner *FOwner = nullptr;
    qint64 FRecordNo = -1;
    int FFieldsCount = 0;
    qint64 FRowCount = 0;
    TFlagsArray FFlags;
    bool FFlagsBuilt = false;
};

// 1-based position of the last "select" (any case) that starts at most at length - 5; 0
// when there is none.
int LastSelectPos(const QString &Sql);
// The text before that "select", a blank, Prefix, a blank and the trimmed rest.
QString InjectTempTable(const QString &Sql, const QString &Prefix);
