#pragma once

#include <QString>
#include <QStringDecoder>
#include <QVariant>
#include <memory>
#include <vector>

#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/RowIndex.h"

struct st_mysql_res;
struct st_mysql_field;
struct st_mysql_rows;

// The record set of a server result. Every cell is text (bytes for binary string
// columns); SQL NULL is the invalid QVariant().
//
// Rows are reached through an index of the client's row offsets, taken as each row is
// first reached: moving to the next row only fetches it, any other move seeks straight to
// its offset. Rows a table view wrote are held here beside the client result and stand in
// the index at their place.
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
    bool InsertRowFrom(qint64 Row, TAbstractRecordSet *Src) override;
    bool ReplaceRowFrom(qint64 Row, TAbstractRecordSet *Src) override;
    bool MoveRow(qint64 From, qint64 To) override;
    TTextOrder TextOrder(int FieldIndex) override;

    // The client's description of a column; nullptr outside the columns.
    const st_mysql_field *Field(int FieldIndex) const;
    // Frees the client result now (a streamed result cannot outlive its connection).
    void ReleaseResult();
    bool Streaming() const { return FStreaming; }
    void SetStreaming(bool Value) { FStreaming = Value; }

private:
    // A row written through a table view: the cells' bytes, each followed by a NUL as the
    // client keeps them, with their pointers (nullptr for SQL NULL) and lengths.
    struct TLocalRow
    {
        std::unique_ptr<char[]> Bytes;
        std::vector<char *> Cells;
        std::vector<unsigned long> Lengths;
    };
    // One row of the set in order: the client's offset of a result row, or a local row
    // with the lowest bit set (both are aligned). One word each keeps inserts short.
    using TRowRef = TRowIndex::value_type;
    static TRowRef refOf(st_mysql_rows *Offset) { return reinterpret_cast<TRowRef>(Offset); }
    static TRowRef refOf(TLocalRow *Row) { return reinterpret_cast<TRowRef>(Row) | 1u; }
    static TLocalRow *localOf(TRowRef Ref)
    {
        return (Ref & 1u) ? reinterpret_cast<TLocalRow *>(Ref & ~TRowRef(1)) : nullptr;
    }
    static st_mysql_rows *offsetOf(TRowRef Ref) { return reinterpret_cast<st_mysql_rows *>(Ref); }

    // Takes offsets until the index covers RowNo; false when the result has no such row.
    bool indexUpTo(qint64 RowNo);
    // The index covers every row, ready to be reordered.
    bool indexAll();
    std::unique_ptr<TLocalRow> copyRow(TAbstractRecordSet *Src) const;
    // A text cell of the current row decoded in the connection's character set.
    QVariant textCell(int FieldIndex, const char *P, qsizetype Len);
    // A UTF-8 text cell of the current row (Len > 0) as a string sharing the row's block of
    // text; false for a cell without a slot (long, bytes) and for bytes that are not UTF-8.
    bool rowText(int FieldIndex, const char *P, qsizetype Len, QString &Text);
    void dropLocal(TLocalRow *Row);

    char **RowData = nullptr;
    st_mysql_res *FSQL_Result = nullptr;
    st_mysql_field *Flds = nullptr;
    unsigned long *FLengths = nullptr;
    QString FCharSet;
    bool FStreaming = false;
    bool FUtf8 = true;
    QStringDecoder FDecoder;
    std::vector<char> FBinaryCol;
    // The current row's text cells as UTF-16 in one block, each in a slot of its own followed
    // by a NUL: the cells' strings share it instead of taking one allocation each. Made at
    // the row's first text cell; a slot is written when its cell is read.
    QString FRowText;
    std::vector<qsizetype> FSlots;
    bool FRowTextReady = false;
    TRowIndex FRows;
    std::vector<std::unique_ptr<TLocalRow>> FLocalRows;
    // The row the client's next fetch gives (-1: not known).
    qint64 FCursorRow = -1;
    // The index no longer follows the client result's own order.
    bool FReordered = false;
};

// UTF-8 bytes as text, the same as QString::fromUtf8 gives. Most cells of a result are
// digits, dates and codes: a text of ASCII bytes only is widened straight into its string,
// without the general decoder; any other goes through fromUtf8 whole.
QString Utf8CellText(const char *P, qsizetype Len);
// UTF-8 bytes written to Out as UTF-16 (at most Len units), the same units fromUtf8 gives;
// -1, with Out undefined, for what fromUtf8 treats in its own way: bytes that are not
// UTF-8, noncharacters, and a byte order mark at the start.
qsizetype Utf8CellDecode(char16_t *Out, const char *P, qsizetype Len);

// The column kind of a MySQL type code; blob types are binary only with character set 63.
TMyFieldType MySqlFieldType(int TypeCode, unsigned CharSetNr);
