/*
 * Turns a report grid's page style and columns into a flat byte array and back. Both directions
 * use the same fixed offsets through put and get, so a field moved in one must move in the other.
 * The layout functions place the style record first and append one slot per column, so the column
 * count follows from the total size.
 */
#include "appcore/RepStyle.h"

#include <QtEndian>
#include <cstring>

namespace {

// Callers name T explicitly because it fixes how many bytes are written; the offset is not
// checked, so the buffer must already be full size.
template <typename T>
void put(QByteArray &b, int off, T v)
{
    qToLittleEndian(v, b.data() + off);
}

template <typename T>
T get(const QByteArray &b, int off)
{
    return qFromLittleEndian<T>(b.constData() + off);
}

} // namespace

QByteArray TRepStyle::ToBytes() const
{
    // Zero filling gives the gaps between fields, such as bytes 13 to 15, a fixed value.
    QByteArray b(StoredSize, '\0');
    put<qint32>(b, 0, FormStyle);
    put<float>(b, 4, PaperWidth);
    put<float>(b, 8, PaperHeight);
    b[12] = char(PaperOrient);
    put<float>(b, 16, HeaderHeight);
    put<float>(b, 20, FooterHeight);
    put<float>(b, 24, DetHeaderHeight);
    put<float>(b, 28, DetFooterHeight);
    b[32] = char(DetLineStyle);
    b[33] = char(MultyRowPages ? 1 : 0);
    b[34] = char(Initialized ? 1 : 0);
    for (int i = 0; i < 4; ++i)
        put<float>(b, 36 + 4 * i, Marg[i]);
    // 52 Maps and 56 DetailsWidth stay 0: they are not stored.
    put<qint32>(b, 60, ColsCount);
    put<qint32>(b, 64, ExpandColIndex);
    b[68] = char(ExpandToFitPage ? 1 : 0);
    b[69] = char(SetupForm ? 1 : 0);
    b[70] = char(LoadFromDb ? 1 : 0);
    put<double>(b, 72, MoreData);
    return b;
}

bool TRepStyle::FromBytes(const QByteArray &b)
{
    if (b.size() < StoredSize)
        return false;
    FormStyle = get<qint32>(b, 0);
    PaperWidth = get<float>(b, 4);
    PaperHeight = get<float>(b, 8);
    // The cast undoes a signed char: 200 is stored as -56 and reads back as 200.
    PaperOrient = quint8(b[12]);
    HeaderHeight = get<float>(b, 16);
    FooterHeight = get<float>(b, 20);
    DetHeaderHeight = get<float>(b, 24);
    DetFooterHeight = get<float>(b, 28);
    DetLineStyle = quint8(b[32]);
    MultyRowPages = b[33] != 0;
    Initialized = b[34] != 0;
    for (int i = 0; i < 4; ++i)
        Marg[i] = get<float>(b, 36 + 4 * i);
    ColsCount = get<qint32>(b, 60);
    ExpandColIndex = get<qint32>(b, 64);
    ExpandToFitPage = b[68] != 0;
    SetupForm = b[69] != 0;
    LoadFromDb = b[70] != 0;
    MoreData = get<double>(b, 72);
    return true;
}

QByteArray RepLayoutToBytes(const TRepStyle &RS, const std::vector<TGridCol> &Cols)
{
    QByteArray b = RS.ToBytes();
    for (const TGridCol &c : Cols) {
        QByteArray cb(TGridCol::StoredSize, '\0');
        put<float>(cb, 0, c.mmWidth);
        cb[4] = char(c.Visible ? 1 : 0);
        cb[5] = char(c.Position);
        b += cb;
    }
    return b;
}

bool RepLayoutFromBytes(const QByteArray &Bytes, TRepStyle &RS, std::vector<TGridCol> &Cols)
{
    // 96 bytes pass as 80 plus two columns; 84 fail, leaving half a slot.
    if (Bytes.size() < TRepStyle::StoredSize || (Bytes.size() - TRepStyle::StoredSize) % TGridCol::StoredSize != 0)
        return false;
    // Working on a copy keeps the caller's Maps and DetailsWidth, which FromBytes does not touch.
    TRepStyle rs = RS;
    if (!rs.FromBytes(Bytes))
        return false;
    std::vector<TGridCol> cols;
    for (int off = TRepStyle::StoredSize; off < Bytes.size(); off += TGridCol::StoredSize) {
        TGridCol c;
        c.mmWidth = get<float>(Bytes, off);
        c.Visible = Bytes[off + 4] != 0;
        c.Position = quint8(Bytes[off + 5]);
        cols.push_back(c);
    }
    // Both outputs are replaced only here, so a rejected input leaves them unchanged.
    RS = rs;
    Cols = std::move(cols);
    return true;
}
