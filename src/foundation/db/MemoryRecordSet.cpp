/*
 * Holds a whole table in memory, stored by column: one vector of cells and one type per column,
 * plus a changed mark per row. Assign fills it from another record set, turning each cell into a
 * value of its column's type. After that, cells are read and edited by row and column, or read
 * through the current row that MoveTo sets. Methods that add or remove rows must touch each
 * column, the marks and the row count together, because validCell checks against the counts and
 * not the vectors themselves.
 */
#include "foundation/db/MemoryRecordSet.h"

#include <cmath>

#include "foundation/Errors.h"
#include "foundation/db/RecordSetMySql.h"
#include "foundation/VarRec.h"

namespace {
bool isNumericType(TMyFieldType t)
{
    return t == ftInteger || t == ftNumeric || t == ftInt64;
}

// Goes by the type the variant holds, not by its content: the text "12" is not numeric here, the
// int 12 is.
bool isNumericVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Variant comparison: NULL equals only NULL, numbers compare as numbers, the rest as text.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // One numeric side is enough, so the int 7 equals the text "7.0". Two texts are compared as
    // written, so "7" and "7.0" differ. When either side does not read as a number, the comparison
    // falls through to text.
    if (isNumericVariant(a) || isNumericVariant(b)) {
        bool okA = false, okB = false;
        const double x = VariantToText(a).trimmed().toDouble(&okA);
        const double y = VariantToText(b).trimmed().toDouble(&okB);
        if (okA && okB)
            return x == y;
    }
    return VariantToText(a) == VariantToText(b);
}
} // namespace

// The bounds check shared by the cell accessors: a write outside the table is dropped silently, a
// read gives an empty result. A current row of -1 fails it too.
bool TMemoryRecordSet::validCell(qint64 r, int c) const
{
    return c >= 0 && c < FFieldsCount && r >= 0 && r < FRowCount;
}

// An empty cell is a typed zero or empty value, not an invalid variant, so NULL from the source is
// not kept apart from 0 or empty text.
QVariant TMemoryRecordSet::emptyCell(TMyFieldType t)
{
    switch (t) {
    case ftInteger:
        return QVariant(0);
    case ftNumeric:
        return QVariant(0.0);
    case ftInt64:
        return QVariant(qint64(0));
    case ftBinary:
        return QVariant(QByteArray());
    default:
        return QVariant(QString());
    }
}

// The cell a copied value becomes: numbers that do not read give 0, NULL text is empty.
QVariant TMemoryRecordSet::convertCell(TMyFieldType t, const QVariant &v)
{
    switch (t) {
    case ftInteger:
        return QVariant(VarToInt(v, 0));
    case ftNumeric:
        return QVariant(VarToFloat(v, 0));
    case ftInt64:
        return QVariant(VarToInt64(v, 0));
    case ftBinary:
        return QVariant(v.toByteArray());
    default:
        return QVariant(VariantToText(v));
    }
}

// The same cell convertCell gives for the cell's text, read from the bytes themselves.
QVariant TMemoryRecordSet::rawNumber(TMyFieldType t, const char *p, int len)
{
    // A null pointer is the NULL of the server set and gives the empty cell.
    if (!p)
        return emptyCell(t);
    // The view is bounded by the length, so the bytes need no terminating zero and are not copied.
    const QByteArrayView text = QByteArrayView(p, std::max(0, len)).trimmed();
    bool ok = false;
    switch (t) {
    case ftInteger: {
        // The whole text must be an integer that fits: " 42 " gives 42, while "12.5" and
        // "3000000000" give 0.
        const int i = text.toInt(&ok, 10);
        return QVariant(ok ? i : 0);
    }
    case ftInt64: {
        const qint64 i = text.toLongLong(&ok, 10);
        return QVariant(ok ? i : qint64(0));
    }
    default: {
        const double d = text.toDouble(&ok);
        // The texts "nan" and "inf" read as valid doubles. They are turned into 0 here, since one
        // such cell would spoil a column's sum.
        return QVariant(ok && std::isfinite(d) ? d : 0.0);
    }
    }
}

void TMemoryRecordSet::SetFieldsCount(int Value)
{
    if (Value == FFieldsCount || Value < 0)
        return;
    // Columns are added or cut at the right end and the others keep their cells. Going from 2 to 4
    // columns with 10 rows adds two text columns of 10 empty cells each.
    FData.resize(size_t(Value), std::vector<QVariant>(size_t(FRowCount), QVariant(QString())));
    DataType.resize(size_t(Value), ftString);
    FFieldsCount = Value;
}

void TMemoryRecordSet::SetRowCount(qint64 Value)
{
    if (Value == FRowCount || Value < 0)
        return;
    // A new row count does not keep the content: all cells become empty text, the column types go
    // back to ftString and the changed marks are cleared. To add or remove single rows and keep
    // the rest, use InsertRow and DeleteRow.
    FRowCount = Value;
    for (size_t c = 0; c < FData.size(); ++c) {
        DataType[c] = ftString;
        FData[c].assign(size_t(Value), QVariant(QString()));
    }
    FChanged.assign(size_t(Value), 0);
    if (FRecordNo >= FRowCount)
        FRecordNo = -1;
}

bool TMemoryRecordSet::GetChanged(qint64 ARow) const
{
    return ARow >= 0 && ARow < qint64(FChanged.size()) && FChanged[size_t(ARow)] == 1;
}

void TMemoryRecordSet::SetChanged(qint64 ARow, bool Value)
{
    if (ARow >= 0 && ARow < qint64(FChanged.size()))
        FChanged[size_t(ARow)] = Value ? 1 : 0;
}

const TFlagsArray &TMemoryRecordSet::GetNumericFlags()
{
    FFlags.Clear();
    // Stops after 63 columns: SumCols takes its flags as a signed 64-bit number and refuses one
    // that is not positive.
    for (int i = 0; i < FFieldsCount && i < 63; ++i)
        if (isNumericType(DataType[size_t(i)]))
            FFlags.SetFlage(i);
    return FFlags;
}

QVariant TMemoryRecordSet::GetFieldValue(int FieldIndex)
{
    // With no current row (-1, as after Assign) this gives an invalid variant.
    return GetValue(FRecordNo, FieldIndex);
}

bool TMemoryRecordSet::MoveTo(qint64 RowNo)
{
    if (RowNo <= FRowCount - 1)
        FRecordNo = RowNo;
    return true;
}

QVariant TMemoryRecordSet::GetValue(qint64 Row, int FieldIndex)
{
    if (!validCell(Row, FieldIndex))
        return QVariant();
    const QVariant &cell = FData[size_t(FieldIndex)][size_t(Row)];
    // A 64-bit cell is handed out as decimal text, so 5 comes back as "5"; GetInt64Value gives the
    // number itself.
    if (DataType[size_t(FieldIndex)] == ftInt64)
        return QVariant(QString::number(cell.toLongLong()));
    return cell;
}

void TMemoryRecordSet::SetValue(qint64 Row, int FieldIndex, const QVariant &V)
{
    if (!validCell(Row, FieldIndex))
        return;
    // Writing an equal value leaves the row unmarked, so changed marks stand for real edits. NULL
    // does not equal an empty cell: it goes on, stores the empty value and marks the row.
    if (sameValue(GetValue(Row, FieldIndex), V))
        return;
    const TMyFieldType t = DataType[size_t(FieldIndex)];
    QVariant cell;
    switch (t) {
    case ftInteger:
    case ftNumeric: {
        if (!V.isValid()) {
            cell = emptyCell(t);
            break;
        }
        const QString s = VariantToText(V).trimmed();
        bool ok = false;
        if (t == ftInteger) {
            const int i = s.toInt(&ok);
            cell = QVariant(i);
        } else {
            const double d = s.toDouble(&ok);
            cell = QVariant(d);
        }
        // Thrown before the cell or the mark is touched, so a refused entry such as "abc" leaves
        // the row as it was. Blank text is refused as well; only NULL gives 0 in these columns.
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid number").arg(s));
        break;
    }
    case ftInt64:
        cell = QVariant(VarToInt64(V, 0));
        break;
    case ftBinary:
        FChanged[size_t(Row)] = 1;
        return;
    default:
        cell = QVariant(VariantToText(V));
        break;
    }
    FData[size_t(FieldIndex)][size_t(Row)] = cell;
    FChanged[size_t(Row)] = 1;
}

void TMemoryRecordSet::ClearRows()
{
    // Empties the columns but keeps them and their types, where FreeData removes the columns too.
    for (auto &col : FData)
        col.clear();
    FChanged.clear();
    FRowCount = 0;
    FRecordNo = -1;
}

double TMemoryRecordSet::SumCol(int FieldIndex)
{
    if (FieldIndex < 0 || FieldIndex >= FFieldsCount || !isNumericType(DataType[size_t(FieldIndex)]))
        return 0;
    double sum = 0;
    for (const QVariant &v : FData[size_t(FieldIndex)])
        sum += v.toDouble();
    return sum;
}

bool TMemoryRecordSet::SumCols(std::vector<double> &Sums, qint64 FlagsValue)
{
    Sums.assign(size_t(FFieldsCount), 0.0);
    // Zero asks for the numeric columns. Sums already has one zero per column by now, so the
    // caller can index it even when false is returned.
    const qint64 value = FlagsValue == 0 ? GetNumericFields() : FlagsValue;
    if (value <= 0)
        return false;
    TFlagsArray flags;
    flags.SetFlagsValue(value);
    for (int c = 0; c < FFieldsCount; ++c) {
        if (!flags.GetFlags(c))
            continue;
        // A flagged column is summed whatever its type, unlike in SumCol, which gives 0 for a
        // column that is not numeric; cells that do not read as numbers add 0.
        for (qint64 r = 0; r < FRowCount; ++r)
            Sums[size_t(c)] += VarToFloat(FData[size_t(c)][size_t(r)], 0);
    }
    return true;
}

void TMemoryRecordSet::DeleteRow(qint64 ARow)
{
    if (ARow < 0 || ARow >= FRowCount)
        return;
    for (auto &col : FData)
        col.erase(col.begin() + ARow);
    FChanged.erase(FChanged.begin() + ARow);
    --FRowCount;
    // When the last row goes while it is current, the row before it becomes current; removing the
    // only row gives 0 - 1 = -1, no current row.
    if (FRecordNo >= FRowCount)
        FRecordNo = FRowCount - 1;
}

void TMemoryRecordSet::DeleteCol(int ACol)
{
    if (ACol < 0 || ACol >= FFieldsCount)
        return;
    FData.erase(FData.begin() + ACol);
    DataType.erase(DataType.begin() + ACol);
    --FFieldsCount;
}

void TMemoryRecordSet::Assign(TAbstractRecordSet *RSet)
{
    // The old content goes first, so a null source leaves an empty set without columns.
    FreeData();
    if (!RSet)
        return;
    TAbstractDbEngine *engine = RSet->DbEngine();
    if (engine)
        engine->AddRecordSet(this);
    FFieldsCount = RSet->FieldsCount();
    FData.assign(size_t(FFieldsCount), {});
    DataType.assign(size_t(FFieldsCount), ftString);
    // Types must be known before the first row is read, as they decide how each cell is fetched;
    // without an engine each column is text.
    for (int c = 0; c < FFieldsCount; ++c)
        DataType[size_t(c)] = engine ? engine->GetFieldData(RSet, c).fType : ftString;
    // Room for every row at once: growing cell by cell would leave up to half of each
    // column unused.
    const qint64 known = std::max<qint64>(0, RSet->RowCount());
    for (auto &col : FData)
        col.reserve(size_t(known));
    FChanged.reserve(size_t(known));
    // Numbers of a server set are read from the client's bytes, without a text between.
    const bool rawCells = dynamic_cast<TRecordSetMySql *>(RSet) != nullptr;
    // True only with an engine, which is what lets the decoding below use the pointer unchecked.
    const bool decodeText = engine && engine->CodePageDecode;
    // Rows are read forward; a forward-only server set knows its rows only as it reads them.
    for (qint64 r = 0; r < RSet->RowCount(); ++r) {
        // Moves only when the source is not on row r already. If the move fails the copy ends
        // there, keeping the rows read so far.
        if (RSet->RecordNo() != r && !RSet->MoveTo(r))
            break;
        for (int c = 0; c < FFieldsCount; ++c) {
            const TMyFieldType t = DataType[size_t(c)];
            QVariant cell = emptyCell(t);
            try {
                if (t == ftBinary) {
                    const int len = engine ? engine->GetFieldLength(RSet, c) : 0;
                    const char *p = RSet->GetRawData(c);
                    // The bytes are copied, so the cell does not depend on the source's buffer
                    // once the source moves on.
                    if (len > 0 && p)
                        cell = QVariant(QByteArray(p, len));
                } else if (t == ftInteger || t == ftNumeric || t == ftInt64) {
                    if (rawCells)
                        cell = rawNumber(t, RSet->GetRawData(c), RSet->GetRawDataLength(c));
                    else
                        cell = convertCell(t, RSet->GetFieldValue(c));
                } else {
                    const QString s = VariantToText(RSet->GetFieldValue(c));
                    cell = QVariant(decodeText ? engine->DoCodePageDecode(s) : s);
                }
            } catch (...) {
                // A cell that cannot be read becomes empty instead of ending the copy. The push
                // below still runs, which keeps the columns equally long.
                cell = emptyCell(t);
            }
            FData[size_t(c)].push_back(std::move(cell));
        }
        FChanged.push_back(0);
        ++FRowCount;
    }
    FRecordNo = -1;
}

void TMemoryRecordSet::InsertRow(qint64 ARow)
{
    // A position outside the table is pulled to its nearest end: with 3 rows, 10 becomes 3 and
    // appends, -5 becomes 0. The new row starts unmarked.
    if (FRowCount > 0)
        ARow = std::clamp<qint64>(ARow, 0, FRowCount);
    else
        ARow = 0;
    for (int c = 0; c < FFieldsCount; ++c)
        FData[size_t(c)].insert(FData[size_t(c)].begin() + ARow, emptyCell(DataType[size_t(c)]));
    FChanged.insert(FChanged.begin() + ARow, 0);
    ++FRowCount;
}

TMyFieldType TMemoryRecordSet::GetFieldType(int Index) const
{
    return (Index >= 0 && Index < FFieldsCount) ? DataType[size_t(Index)] : ftString;
}

void TMemoryRecordSet::SetFieldType(int Index, TMyFieldType Value)
{
    if (Index < 0 || Index >= FFieldsCount || DataType[size_t(Index)] == Value)
        return;
    DataType[size_t(Index)] = Value;
    // Cells are converted in place and can lose content: "abc" turned to ftInteger becomes 0, and
    // turning the column back to text gives "0". Rows are not marked as changed.
    for (QVariant &cell : FData[size_t(Index)])
        cell = convertCell(Value, cell);
}

void TMemoryRecordSet::FreeData()
{
    FData.clear();
    DataType.clear();
    FChanged.clear();
    FRowCount = 0;
    FFieldsCount = 0;
    FRecordNo = -1;
}

// Stores the value as given, without converting it to the column's type or marking the row, unlike
// SetValue. The integer, 64-bit, float and binary setters below work the same way, so a caller
// that wants the mark must call SetChanged.
void TMemoryRecordSet::SetStringValue(qint64 r, int c, const QString &Value)
{
    if (validCell(r, c))
        FData[size_t(c)][size_t(r)] = QVariant(Value);
}

QString TMemoryRecordSet::GetStringValue(qint64 r, int c) const
{
    return validCell(r, c) ? VariantToText(FData[size_t(c)][size_t(r)]) : QString();
}

void TMemoryRecordSet::SetIntegerValue(qint64 r, int c, int Value)
{
    if (validCell(r, c))
        FData[size_t(c)][size_t(r)] = QVariant(Value);
}

int TMemoryRecordSet::GetIntegerValue(qint64 r, int c) const
{
    // Converts from whatever the cell holds; text that is not a number gives 0, the same as a cell
    // outside the table.
    return validCell(r, c) ? FData[size_t(c)][size_t(r)].toInt() : 0;
}

void TMemoryRecordSet::SetInt64Value(qint64 r, int c, qint64 Value)
{
    if (validCell(r, c))
        FData[size_t(c)][size_t(r)] = QVariant(Value);
}

qint64 TMemoryRecordSet::GetInt64Value(qint64 r, int c) const
{
    return validCell(r, c) ? FData[size_t(c)][size_t(r)].toLongLong() : 0;
}

void TMemoryRecordSet::SetFloatValue(qint64 r, int c, double Value)
{
    if (validCell(r, c))
        FData[size_t(c)][size_t(r)] = QVariant(Value);
}

double TMemoryRecordSet::GetFloatValue(qint64 r, int c) const
{
    return validCell(r, c) ? FData[size_t(c)][size_t(r)].toDouble() : 0.0;
}

void TMemoryRecordSet::SetBinaryValue(qint64 r, int c, const QByteArray &Value)
{
    if (validCell(r, c))
        FData[size_t(c)][size_t(r)] = QVariant(Value);
}

QByteArray TMemoryRecordSet::GetBinaryValue(qint64 r, int c) const
{
    // A text cell comes back as its UTF-8 bytes.
    return validCell(r, c) ? FData[size_t(c)][size_t(r)].toByteArray() : QByteArray();
}
