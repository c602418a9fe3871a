#include "foundation/db/RecordSetMySql.h"

#include "foundation/db/MySqlClient.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr unsigned kBinaryCharSetNr = 63;
// Text cells up to this many bytes share their row's block of text.
constexpr qsizetype kRowTextCellMax = 256;

// Collations that compare bytes: binary, and the "_bin" ones of the character sets the
// program meets (utf8mb4, utf8, latin1, ascii, cp1256; MySQL's utf8mb4_0900_bin).
bool isBinaryCollation(unsigned nr)
{
    switch (nr) {
    case 63: case 46: case 83: case 47: case 65: case 67: case 309:
        return true;
    default:
        return false;
    }
}

quint64 cellWord64(const char *P)
{
    quint64 w;
    std::memcpy(&w, P, sizeof w);
    return w;
}

quint32 cellWord32(const char *P)
{
    quint32 w;
    std::memcpy(&w, P, sizeof w);
    return w;
}

// Whether no byte has its top bit set. Words overlap at the end rather than finish byte
// by byte: short cells are the common ones.
bool isAsciiCell(const char *P, qsizetype Len)
{
    if (Len >= 8) {
        quint64 any = cellWord64(P + Len - 8);
        for (qsizetype i = 0; i + 8 <= Len; i += 8)
            any |= cellWord64(P + i);
        return (any & 0x8080808080808080ULL) == 0;
    }
    if (Len >= 4)
        return ((cellWord32(P) | cellWord32(P + Len - 4)) & 0x80808080U) == 0;
    // One to three bytes: the first, middle and last cover them all.
    return ((static_cast<uchar>(P[0]) | static_cast<uchar>(P[Len / 2]) | static_cast<uchar>(P[Len - 1])) & 0x80) == 0;
}

// ASCII bytes to UTF-16 units, eight at a time where the processor allows.
void widenAsciiCell(char16_t *D, const char *P, qsizetype Len)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    if (Len >= 8) {
        auto eight = [&](qsizetype i) {
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(P + i));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(D + i), _mm_unpacklo_epi8(bytes, zero));
        };
        qsizetype i = 0;
        for (; i + 8 <= Len; i += 8)
            eight(i);
        // The last eight again, overlapping what is done: the same units are written twice.
        if (i < Len)
            eight(Len - 8);
        return;
    }
    if (Len >= 4) {
        auto four = [&](qsizetype i) {
            const __m128i bytes = _mm_cvtsi32_si128(int(cellWord32(P + i)));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(D + i), _mm_unpacklo_epi8(bytes, zero));
        };
        four(0);
        four(Len - 4);
        return;
    }
#endif
    for (qsizetype k = 0; k < Len; ++k)
        D[k] = static_cast<uchar>(P[k]);
}

bool isStringType(int t)
{
    return t == MYSQL_TYPE_VARCHAR || t == MYSQL_TYPE_VAR_STRING || t == MYSQL_TYPE_STRING
           || (t >= MYSQL_TYPE_TINY_BLOB && t <= MYSQL_TYPE_BLOB);
}
} // namespace

qsizetype Utf8CellDecode(char16_t *Out, const char *P, qsizetype Len)
{
    const uchar *s = reinterpret_cast<const uchar *>(P);
    const uchar *const e = s + Len;
    char16_t *d = Out;
    // fromUtf8 drops a byte order mark at the start.
    if (Len >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF)
        return -1;
    auto follows = [](uchar c) { return (c & 0xC0) == 0x80; };
    while (s < e) {
        const uchar c = *s;
        if (c < 0x80) {
            *d++ = c;
            ++s;
        } else if (c < 0xC2) { // a continuation byte, or the start of an overlong form
            return -1;
        } else if (c < 0xE0) {
            if (e - s < 2 || !follows(s[1]))
                return -1;
            *d++ = char16_t(((c & 0x1F) << 6) | (s[1] & 0x3F));
            s += 2;
        } else if (c < 0xF0) {
            if (e - s < 3 || !follows(s[1]) || !follows(s[2]))
                return -1;
            const char32_t u = char32_t((c & 0x0F) << 12) | char32_t((s[1] & 0x3F) << 6) | char32_t(s[2] & 0x3F);
            // Overlong forms, surrogates and noncharacters are left to fromUtf8.
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) || (u >= 0xFDD0 && u <= 0xFDEF) || (u & 0xFFFE) == 0xFFFE)
                return -1;
            *d++ = char16_t(u);
            s += 3;
        } else if (c < 0xF5) {
            if (e - s < 4 || !follows(s[1]) || !follows(s[2]) || !follows(s[3]))
                return -1;
            const char32_t u = char32_t((c & 0x07) << 18) | char32_t((s[1] & 0x3F) << 12)
                               | char32_t((s[2] & 0x3F) << 6) | char32_t(s[3] & 0x3F);
            if (u < 0x10000 || u > 0x10FFFF || (u & 0xFFFE) == 0xFFFE)
                return -1;
            *d++ = QChar::highSurrogate(u);
            *d++ = QChar::lowSurrogate(u);
            s += 4;
        } else {
            return -1;
        }
    }
    return d - Out;
}

QString Utf8CellText(const char *P, qsizetype Len)
{
    if (Len <= 0 || !isAsciiCell(P, Len))
        return QString::fromUtf8(P, Len);
    QString s(Len, Qt::Uninitialized);
    widenAsciiCell(reinterpret_cast<char16_t *>(s.data()), P, Len);
    return s;
}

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
        return CharSetNr == kBinaryCharSetNr ? ftBinary : ftString;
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
    FRowTextReady = false;
    FRows.clear();
    FLocalRows.clear();
    FCursorRow = -1;
    FReordered = false;
}

void TRecordSetMySql::Initiate(st_mysql_res *SQL_Result, const QString &CharSet)
{
    ReleaseResult();
    FCharSet = CharSet;
    // Decided once per result, not per cell.
    FUtf8 = mysqlclient::isUtf8(CharSet);
    FDecoder = FUtf8 ? QStringDecoder() : mysqlclient::decoder(CharSet);
    FSQL_Result = SQL_Result;
    FRecordNo = -1;
    FBinaryCol.clear();
    if (!FSQL_Result) {
        FFieldsCount = 0;
        FRowCount = 0;
        return;
    }
    const auto &a = mysqlclient::api();
    FFieldsCount = int(a.num_fields(FSQL_Result));
    Flds = a.fetch_fields(FSQL_Result);
    FBinaryCol.resize(size_t(FFieldsCount));
    for (int i = 0; i < FFieldsCount; ++i)
        FBinaryCol[size_t(i)] = Flds[i].charsetnr == kBinaryCharSetNr && isStringType(int(Flds[i].type));
    if (FForwardOnly) {
        FRowCount = FFieldsCount > 0 ? 1 : 0;
    } else {
        FRowCount = qint64(a.num_rows(FSQL_Result));
        FRows.reserve(size_t(FRowCount));
        FCursorRow = 0;
    }
    MoveTo(0);
}

bool TRecordSetMySql::indexUpTo(qint64 RowNo)
{
    const auto &a = mysqlclient::api();
    while (qint64(FRows.size()) <= RowNo) {
        // Only a set in the client's own order grows here (a reordered one is complete).
        const qint64 next = qint64(FRows.size());
        if (FCursorRow != next) {
            if (next == 0) {
                a.data_seek(FSQL_Result, 0);
            } else {
                a.row_seek(FSQL_Result, offsetOf(FRows.back()));
                a.fetch_row(FSQL_Result);
            }
            FCursorRow = next;
        }
        st_mysql_rows *off = a.row_tell(FSQL_Result);
        if (!off)
            return false;
        FRows.push_back(refOf(off));
        if (next < RowNo) {
            a.fetch_row(FSQL_Result);
            ++FCursorRow;
        }
    }
    return true;
}

bool TRecordSetMySql::indexAll()
{
    if (FForwardOnly || !FSQL_Result)
        return false;
    if (!FReordered && FRowCount > 0 && !indexUpTo(FRowCount - 1))
        return false;
    return qint64(FRows.size()) == FRowCount;
}

bool TRecordSetMySql::MoveTo(qint64 RowNo)
{
    if (RowNo < 0 || RowNo >= FRowCount || !FSQL_Result)
        return false;
    const auto &a = mysqlclient::api();
    FLengths = nullptr;
    FRowTextReady = false;
    if (FForwardOnly) {
        RowData = a.fetch_row(FSQL_Result);
        if (!RowData) {
            // A forward-only set has now read all its rows.
            FRowCount = FRecordNo + 1;
            return false;
        }
        FRecordNo = RowNo;
        FRowCount = FRecordNo + 2;
        return true;
    }
    if (!indexUpTo(RowNo))
        return false;
    const TRowRef ref = FRows[size_t(RowNo)];
    if (TLocalRow *local = localOf(ref)) {
        RowData = local->Cells.data();
        FLengths = local->Lengths.data();
        FRecordNo = RowNo;
        FCursorRow = -1;
        return true;
    }
    if (FCursorRow != RowNo)
        a.row_seek(FSQL_Result, offsetOf(ref));
    RowData = a.fetch_row(FSQL_Result);
    FCursorRow = FReordered ? -1 : RowNo + 1;
    if (!RowData)
        return false;
    FRecordNo = RowNo;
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
    // Every return gives its variant straight to the caller (no move and no destruction of
    // a moved-from one per cell).
    if (!RowData || FieldIndex < 0 || FieldIndex >= FFieldsCount || !RowData[FieldIndex])
        return QVariant();
    if (!FLengths)
        FLengths = mysqlclient::api().fetch_lengths(FSQL_Result);
    const qsizetype len = FLengths ? qsizetype(FLengths[FieldIndex]) : 0;
    const char *p = RowData[FieldIndex];
    if (FBinaryCol[size_t(FieldIndex)])
        return QVariant(QByteArray(p, len));
    return textCell(FieldIndex, p, len);
}

QVariant TRecordSetMySql::textCell(int FieldIndex, const char *P, qsizetype Len)
{
    // The text is made inside the variant: wrapping a finished QString would copy it (a
    // reference count up and down per cell, which a walk of a large result feels). A
    // QString is held in the variant itself, so the variant owns a non-const string here.
    QVariant v{QString()};
    QString &text = *static_cast<QString *>(const_cast<void *>(v.constData()));
    if (!FUtf8)
        text = FDecoder(QByteArrayView(P, Len));
    else if (Len <= 0 || !rowText(FieldIndex, P, Len, text))
        text = Utf8CellText(P, Len);
    return v;
}

bool TRecordSetMySql::rowText(int FieldIndex, const char *P, qsizetype Len, QString &Text)
{
    if (!FRowTextReady) {
        // A slot for every short text cell of the row: its bytes and a NUL, as UTF-16 of
        // UTF-8 never takes more units than the text has bytes. Long texts and bytes take
        // room only when they are read, each in its own string.
        FSlots.resize(size_t(FFieldsCount));
        qsizetype *slot = FSlots.data();
        char *const *row = RowData;
        const unsigned long *lengths = FLengths;
        const char *binary = FBinaryCol.data();
        qsizetype total = 0;
        for (int i = 0; i < FFieldsCount; ++i) {
            const qsizetype len = row[i] ? qsizetype(lengths[i]) : 0;
            if (len > 0 && len <= kRowTextCellMax && !binary[i]) {
                slot[i] = total;
                total += len + 1;
            } else {
                slot[i] = -1;
            }
        }
        FRowText = total > 0 ? QString(total, Qt::Uninitialized) : QString();
        FRowTextReady = true;
    }
    const qsizetype at = FSlots[size_t(FieldIndex)];
    if (at < 0)
        return false;
    // The cell's string is a view of its slot holding one more reference to the block. A
    // string that is changed later copies itself first while the block is shared (by the
    // set on this row, or by other cells).
    QString::DataPointer cell = FRowText.data_ptr();
    char16_t *d = cell.data() + at;
    qsizetype n = Len;
    if (isAsciiCell(P, Len))
        widenAsciiCell(d, P, Len);
    else if ((n = Utf8CellDecode(d, P, Len)) < 0)
        return false;
    d[n] = u'\0';
    cell.ptr = d;
    cell.size = n;
    // Text takes the view; what it held goes with cell.
    Text.data_ptr().swap(cell);
    return true;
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

TAbstractRecordSet::TTextOrder TRecordSetMySql::TextOrder(int FieldIndex)
{
    const st_mysql_field *f = Field(FieldIndex);
    // Enumerations and sets sort by their member numbers, bit fields by value.
    if (!f || (f->flags & (ENUM_FLAG | SET_FLAG)) || f->type == MYSQL_TYPE_BIT)
        return toUnknown;
    return isBinaryCollation(f->charsetnr) ? toBytes : toCaseless;
}

std::unique_ptr<TRecordSetMySql::TLocalRow> TRecordSetMySql::copyRow(TAbstractRecordSet *Src) const
{
    if (!Src || Src->FieldsCount() != FFieldsCount || FFieldsCount <= 0)
        return nullptr;
    const size_t n = size_t(FFieldsCount);
    std::vector<const char *> from(n);
    auto row = std::make_unique<TLocalRow>();
    row->Lengths.assign(n + 1, 0);
    row->Cells.assign(n + 1, nullptr);
    size_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        from[i] = Src->GetRawData(int(i));
        row->Lengths[i] = from[i] ? (unsigned long)std::max(0, Src->GetRawDataLength(int(i))) : 0;
        total += row->Lengths[i] + 1;
    }
    row->Bytes = std::make_unique<char[]>(total + 1);
    char *p = row->Bytes.get();
    for (size_t i = 0; i < n; ++i) {
        if (!from[i])
            continue;
        std::memcpy(p, from[i], row->Lengths[i]);
        p[row->Lengths[i]] = '\0';
        row->Cells[i] = p;
        p += row->Lengths[i] + 1;
    }
    return row;
}

void TRecordSetMySql::dropLocal(TLocalRow *Row)
{
    if (!Row)
        return;
    if (RowData == Row->Cells.data()) {
        RowData = nullptr;
        FLengths = nullptr;
        FRowTextReady = false;
    }
    for (auto it = FLocalRows.begin(); it != FLocalRows.end(); ++it)
        if (it->get() == Row) {
            FLocalRows.erase(it);
            return;
        }
}

bool TRecordSetMySql::InsertRowFrom(qint64 Row, TAbstractRecordSet *Src)
{
    if (Row < 0 || Row > FRowCount || !indexAll())
        return false;
    std::unique_ptr<TLocalRow> row = copyRow(Src);
    if (!row)
        return false;
    FRows.insert(size_t(Row), refOf(row.get()));
    FLocalRows.push_back(std::move(row));
    ++FRowCount;
    FReordered = true;
    FCursorRow = -1;
    if (FRecordNo >= Row)
        ++FRecordNo;
    return true;
}

bool TRecordSetMySql::ReplaceRowFrom(qint64 Row, TAbstractRecordSet *Src)
{
    if (Row < 0 || Row >= FRowCount || !indexAll())
        return false;
    std::unique_ptr<TLocalRow> row = copyRow(Src);
    if (!row)
        return false;
    TRowRef &ref = FRows[size_t(Row)];
    dropLocal(localOf(ref));
    ref = refOf(row.get());
    if (Row == FRecordNo) {
        RowData = row->Cells.data();
        FLengths = row->Lengths.data();
        FRowTextReady = false;
    }
    FLocalRows.push_back(std::move(row));
    FReordered = true;
    FCursorRow = -1;
    return true;
}

bool TRecordSetMySql::MoveRow(qint64 From, qint64 To)
{
    if (From < 0 || From >= FRowCount || To < 0 || To >= FRowCount || !indexAll())
        return false;
    if (From == To)
        return true;
    // Only the rows between the two places shift.
    FRows.move(size_t(From), size_t(To));
    FReordered = true;
    FCursorRow = -1;
    if (FRecordNo == From)
        FRecordNo = To;
    else if (From < FRecordNo && FRecordNo <= To)
        --FRecordNo;
    else if (To <= FRecordNo && FRecordNo < From)
        ++FRecordNo;
    return true;
}
