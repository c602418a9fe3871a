#include "foundation/buffers/MyBuffer.h"

#include <algorithm>

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <cstring>
#include <zlib.h>

namespace {

const char HexChars[] = "0123456789abcdef";
const char Base64EncodeChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The bits that SimpleCipher exchanges between mirrored positions.
constexpr quint8 SimpleCipherMask = 0xA5;

int base64Value(QChar c)
{
    const ushort u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return u - 'A';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 26;
    if (u >= '0' && u <= '9')
        return u - '0' + 52;
    if (u == '+')
        return 62;
    if (u == '/')
        return 63;
    return -1;
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool readFrom(const QByteArray &bytes, int &index, void *dst, int count, int &done)
{
    if (count <= 0) {
        done = 0;
        return false;
    }
    // In 64 bits: a position plus a count near the integer limit must not wrap around. A
    // position past the end (the buffer shrank since) leaves nothing to read.
    done = int(std::clamp<qint64>(qint64(bytes.size()) - index, 0, count));
    if (done > 0) {
        std::memcpy(dst, bytes.constData() + index, size_t(done));
        index += done;
    } else {
        done = 0;
    }
    return done == count;
}

} // namespace

IMyBuffer &TMyBaseBuffer::SetSize(quint32 NewSize)
{
    if (quint32(FBytes.size()) != NewSize) {
        const qsizetype old = FBytes.size();
        FBytes.resize(qsizetype(NewSize));
        if (qsizetype(NewSize) > old)
            std::memset(FBytes.data() + old, 0, size_t(qsizetype(NewSize) - old));
    }
    return *this;
}

IMyBuffer &TMyBaseBuffer::Fill(quint8 B)
{
    FBytes.fill(char(B));
    return *this;
}

IMyBuffer &TMyBaseBuffer::Fill(QChar C)
{
    return Fill(quint8(C.unicode() & 0xFF));
}

IMyBuffer &TMyBaseBuffer::Clear()
{
    FBytes.clear();
    FReadIndex = 0;
    return *this;
}

QString TMyBaseBuffer::AsHexStr() const { return BytesToHex(FBytes.constData(), int(FBytes.size())); }

QString TMyBaseBuffer::AsBase64() const { return Encode_b64(FBytes); }

QString TMyBaseBuffer::AsAnsiString() const { return AsString(); }

// The content is already UTF-8, so its text form is the decoded text itself.
QString TMyBaseBuffer::AsUtf8() const { return AsString(); }

QString TMyBaseBuffer::AsString() const { return QString::fromUtf8(FBytes); }

QString TMyBaseBuffer::AsUrlEncode() const
{
    QString out;
    for (const char ch : FBytes) {
        const auto b = quint8(ch);
        if (b == 0)
            break;
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')
            || std::strchr("@!$'()*-._", b) != nullptr) {
            out += QChar(b);
        } else if (b == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(HexChars[b >> 4]);
            out += QLatin1Char(HexChars[b & 0x0F]);
        }
    }
    return out;
}

QString TMyBaseBuffer::AsStringEnc(const QString &Encode) const
{
    if (Encode.compare(QLatin1String("hex"), Qt::CaseInsensitive) == 0)
        return AsHexStr();
    if (Encode.compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0)
        return AsBase64();
    if (Encode.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0)
        return AsUtf8();
    return AsString();
}

QByteArray TMyBaseBuffer::DecodeText(const QString &S, const QString &Enc)
{
    if (Enc.compare(QLatin1String("hex"), Qt::CaseInsensitive) == 0)
        return HexToBytes(S);
    if (Enc.compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0) {
        QByteArray out;
        Decode_b64(S, out);
        return out;
    }
    return S.toUtf8();
}

IMyBuffer &TMyBaseBuffer::From(const QString &S)
{
    FBytes = S.toUtf8();
    return *this;
}

IMyBuffer &TMyBaseBuffer::From(const char *S) { return From(QString::fromUtf8(S)); }

IMyBuffer &TMyBaseBuffer::From(const QString &S, const QString &Enc)
{
    FBytes = DecodeText(S, Enc);
    return *this;
}

IMyBuffer &TMyBaseBuffer::From(const void *Buf, quint32 BufferSize)
{
    SetSize(BufferSize);
    if (BufferSize != 0 && Buf != nullptr)
        std::memcpy(FBytes.data(), Buf, BufferSize);
    return *this;
}

IMyBuffer &TMyBaseBuffer::From(const QByteArray &ABytes)
{
    FBytes = ABytes;
    FBytes.detach();
    return *this;
}

IMyBuffer &TMyBaseBuffer::From(const std::shared_ptr<IMyBuffer> &IBuffer)
{
    if (IBuffer)
        From(IBuffer->GetBytes());
    else
        FBytes.clear();
    return *this;
}

IMyBuffer &TMyBaseBuffer::From(QIODevice *Stream) { return LoadFromStream(Stream); }

IMyBuffer &TMyBaseBuffer::FromBase64(const QString &S)
{
    Decode_b64(S, FBytes);
    return *this;
}

IMyBuffer &TMyBaseBuffer::FromHexStr(const QString &S)
{
    FBytes = HexToBytes(S);
    return *this;
}

// Texts are held as UTF-8 already; the UTF-8 form of a text is the text itself.
IMyBuffer &TMyBaseBuffer::FromUtf8(const QString &S) { return From(S); }

IMyBuffer &TMyBaseBuffer::Append(const QString &S)
{
    if (!S.isEmpty())
        FBytes.append(S.toUtf8());
    return *this;
}

IMyBuffer &TMyBaseBuffer::Append(const char *S) { return Append(QString::fromUtf8(S)); }

IMyBuffer &TMyBaseBuffer::Append(const void *Buf, quint32 BufferSize)
{
    if (BufferSize != 0 && Buf != nullptr)
        FBytes.append(static_cast<const char *>(Buf), qsizetype(BufferSize));
    return *this;
}

IMyBuffer &TMyBaseBuffer::Append(const QByteArray &ABytes)
{
    // A copy first: appending the buffer's own bytes must double them.
    const QByteArray src = ABytes;
    FBytes.append(src);
    return *this;
}

IMyBuffer &TMyBaseBuffer::Append(const QString &S, const QString &Enc)
{
    if (!S.isEmpty())
        FBytes.append(DecodeText(S, Enc));
    return *this;
}

IMyBuffer &TMyBaseBuffer::Append(const std::shared_ptr<IMyBuffer> &IBuffer)
{
    if (IBuffer && IBuffer->GetSize() > 0)
        Append(IBuffer->GetBytes());
    return *this;
}

IMyBuffer &TMyBaseBuffer::Append(QIODevice *Stream)
{
    const QByteArray data = ReadWholeStream(Stream);
    FBytes.append(data);
    return *this;
}

IMyBuffer &TMyBaseBuffer::AppendBase64(const QString &S)
{
    QByteArray out;
    if (Decode_b64(S, out))
        FBytes.append(out);
    return *this;
}

IMyBuffer &TMyBaseBuffer::AppendHexStr(const QString &S)
{
    FBytes.append(HexToBytes(S));
    return *this;
}

IMyBuffer &TMyBaseBuffer::AppendUtf8(const QString &S) { return Append(S); }

IMyBuffer &TMyBaseBuffer::Encode(const TBytesTransform &Func)
{
    QByteArray out;
    Func(FBytes, out);
    FBytes = out;
    return *this;
}

IMyBuffer &TMyBaseBuffer::LoadFromFile(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, f.errorString()).toStdString());
    FBytes = f.readAll();
    return *this;
}

QByteArray TMyBaseBuffer::ReadWholeStream(QIODevice *Stream)
{
    if (Stream == nullptr)
        return {};
    if (!Stream->isSequential())
        Stream->seek(0);
    return Stream->readAll();
}

IMyBuffer &TMyBaseBuffer::LoadFromStream(QIODevice *Stream)
{
    FBytes = ReadWholeStream(Stream);
    return *this;
}

void TMyBaseBuffer::CopyBytes(QByteArray &Dst) const
{
    Dst = FBytes;
    Dst.detach();
}

void TMyBaseBuffer::SaveToStream(QIODevice *Stream) const
{
    if (Stream == nullptr)
        return;
    if (Stream->write(FBytes) != FBytes.size())
        throw EStreamError("Stream write error");
}

void TMyBaseBuffer::SaveToFile(const QString &FileName) const
{
    QSaveFile f(FileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(FBytes) != FBytes.size() || !f.commit())
        throw EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, f.errorString()).toStdString());
}

bool TMyBaseBuffer::ReadBytes(void *Dst, int BCount, int &ReadCount)
{
    return readFrom(FBytes, FReadIndex, Dst, BCount, ReadCount);
}

bool TMyBaseBuffer::ReadByte(quint8 &B)
{
    int n = 0;
    return ReadBytes(&B, 1, n);
}

bool TMyBaseBuffer::ReadWord(quint16 &W)
{
    quint8 b[2] = {0, 0};
    int n = 0;
    const bool ok = ReadBytes(b, 2, n);
    if (n > 0)
        W = quint16(b[0] | (b[1] << 8));
    return ok;
}

bool TMyBaseBuffer::ReadDWord(quint32 &Dw)
{
    quint8 b[4] = {0, 0, 0, 0};
    int n = 0;
    const bool ok = ReadBytes(b, 4, n);
    if (n > 0)
        Dw = quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
    return ok;
}

bool TMyBaseBuffer::ReadQWord(qint64 &Qw)
{
    quint8 b[8] = {};
    int n = 0;
    const bool ok = ReadBytes(b, 8, n);
    if (n > 0) {
        quint64 v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | b[i];
        Qw = qint64(v);
    }
    return ok;
}

bool TMyBaseBuffer::ReadString(QByteArray &S, int L)
{
    S = QByteArray(qMax(L, 0), '\0');
    int n = 0;
    return ReadBytes(S.data(), L, n);
}

QString TMyBaseBuffer::MakeBasicAuth(const QString &User, const QString &Pass)
{
    if (User.isEmpty() || Pass.isEmpty())
        return {};
    From(User + QLatin1Char(':') + Pass);
    return QStringLiteral("Basic ") + AsBase64();
}

bool TMyBaseBuffer::WriteBytes(const void *Src, int BCount, int &WriteCount)
{
    if (BCount <= 0) {
        WriteCount = 0;
        return false;
    }
    WriteCount = int(std::clamp<qint64>(qint64(FBytes.size()) - FReadIndex, 0, BCount));
    if (WriteCount > 0)
        std::memcpy(FBytes.data() + FReadIndex, Src, size_t(WriteCount));
    else
        WriteCount = 0;
    return WriteCount == BCount;
}

bool TMyBaseBuffer::SetReadIndex(int Value)
{
    if (Value < 0 || Value >= FBytes.size())
        return false;
    FReadIndex = Value;
    return true;
}

IMyBuffer &TMyBaseBuffer::FromZip(const void *Buf, quint32 BufferSize, bool ZipHeader)
{
    FBytes = Inflate(QByteArray(static_cast<const char *>(Buf), Buf ? qsizetype(BufferSize) : 0), ZipHeader);
    return *this;
}

IMyBuffer &TMyBaseBuffer::FromZip(QIODevice *Stream, bool ZipHeader)
{
    FBytes = Inflate(ReadWholeStream(Stream), ZipHeader);
    return *this;
}

IMyBuffer &TMyBaseBuffer::AppendZip(const void *Buf, quint32 BufferSize, bool ZipHeader)
{
    FBytes.append(Inflate(QByteArray(static_cast<const char *>(Buf), Buf ? qsizetype(BufferSize) : 0), ZipHeader));
    return *this;
}

IMyBuffer &TMyBaseBuffer::AppendZip(QIODevice *Stream, bool ZipHeader)
{
    FBytes.append(Inflate(ReadWholeStream(Stream), ZipHeader));
    return *this;
}

QByteArray TMyBaseBuffer::AsZipStream(bool ZipHeader) { return Deflate(FBytes, ZipHeader); }

bool TMyBaseBuffer::Decode_b64(const QString &Text, QByteArray &Bytes)
{
    Bytes.clear();
    const qsizetype len = Text.size();
    if (len == 0 || len % 4 != 0)
        return false;
    int fill = 0;
    if (Text.at(len - 1) == QLatin1Char('='))
        fill = Text.at(len - 2) == QLatin1Char('=') ? 2 : 1;
    QByteArray out;
    out.reserve(len / 4 * 3);
    for (qsizetype i = 0; i < len; i += 4) {
        int v[4];
        const bool last = i + 4 == len;
        for (int k = 0; k < 4; ++k) {
            const bool isFill = last && k >= 4 - fill;
            v[k] = isFill ? 0 : base64Value(Text.at(i + k));
            if (v[k] < 0)
                return false; // a stray character: refuse the whole text
        }
        const quint32 triple = (quint32(v[0]) << 18) | (quint32(v[1]) << 12) | (quint32(v[2]) << 6) | quint32(v[3]);
        out.append(char((triple >> 16) & 0xFF));
        if (!(last && fill == 2))
            out.append(char((triple >> 8) & 0xFF));
        if (!(last && fill >= 1))
            out.append(char(triple & 0xFF));
    }
    Bytes = out;
    return true;
}

QString TMyBaseBuffer::Encode_b64(const QByteArray &Bytes)
{
    QString out;
    out.reserve((Bytes.size() + 2) / 3 * 4);
    const auto *p = reinterpret_cast<const quint8 *>(Bytes.constData());
    const qsizetype n = Bytes.size();
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const quint32 t = (quint32(p[i]) << 16) | (quint32(p[i + 1]) << 8) | p[i + 2];
        out += QLatin1Char(Base64EncodeChars[(t >> 18) & 63]);
        out += QLatin1Char(Base64EncodeChars[(t >> 12) & 63]);
        out += QLatin1Char(Base64EncodeChars[(t >> 6) & 63]);
        out += QLatin1Char(Base64EncodeChars[t & 63]);
    }
    if (n - i == 1) {
        const quint32 t = quint32(p[i]) << 16;
        out += QLatin1Char(Base64EncodeChars[(t >> 18) & 63]);
        out += QLatin1Char(Base64EncodeChars[(t >> 12) & 63]);
        out += QLatin1String("==");
    } else if (n - i == 2) {
        const quint32 t = (quint32(p[i]) << 16) | (quint32(p[i + 1]) << 8);
        out += QLatin1Char(Base64EncodeChars[(t >> 18) & 63]);
        out += QLatin1Char(Base64EncodeChars[(t >> 12) & 63]);
        out += QLatin1Char(Base64EncodeChars[(t >> 6) & 63]);
        out += QLatin1Char('=');
    }
    return out;
}

QString TMyBaseBuffer::BytesToHex(const void *Data, int Count)
{
    QString out;
    if (Data == nullptr || Count <= 0)
        return out;
    out.reserve(qsizetype(Count) * 2);
    const auto *p = static_cast<const quint8 *>(Data);
    for (int i = 0; i < Count; ++i) {
        out += QLatin1Char(HexChars[p[i] >> 4]);
        out += QLatin1Char(HexChars[p[i] & 0x0F]);
    }
    return out;
}

QByteArray TMyBaseBuffer::HexToBytes(const QString &S)
{
    const QString text = S.size() % 2 == 1 ? QStringLiteral("0") + S : S;
    QByteArray out;
    out.reserve(text.size() / 2);
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        // A character that is no hexadecimal digit counts as -1, as the stored formats
        // written by older versions expect (high nibble all ones, or the whole byte 255).
        const int hi = hexValue(text.at(i));
        const int lo = hexValue(text.at(i + 1));
        out.append(char(((hi * 16) | lo) & 0xFF));
    }
    return out;
}

namespace {

// A deflate stream (level 6) kept by a thread and reset for each use. Starting a stream
// takes about 256 KB of tables that ending it gives back to the system, so every new one
// paid for those pages again: far more than compressing an invoice of a few pages.
class TDeflater
{
public:
    explicit TDeflater(int WindowBits)
    {
        FReady = deflateInit2(&FStream, 6, Z_DEFLATED, WindowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~TDeflater()
    {
        if (FReady)
            deflateEnd(&FStream);
    }
    TDeflater(const TDeflater &) = delete;
    TDeflater &operator=(const TDeflater &) = delete;
    // The stream as new, at that level; null when it could not be made.
    z_stream *Fresh(int Level)
    {
        return FReady && deflateReset(&FStream) == Z_OK && deflateParams(&FStream, Level, Z_DEFAULT_STRATEGY) == Z_OK
                   ? &FStream
                   : nullptr;
    }

private:
    z_stream FStream{};
    bool FReady = false;
};

z_stream *freshDeflater(int WindowBits, int Level)
{
    if (WindowBits < 0) {
        thread_local TDeflater raw(-15);
        return raw.Fresh(Level);
    }
    thread_local TDeflater wrapped(15);
    return wrapped.Fresh(Level);
}

// Data deflated in one call: to its end (Z_FINISH) or flushed to a whole byte with the
// stream left open (Z_SYNC_FLUSH), the next use starting a new stream.
QByteArray deflateOnce(const QByteArray &Data, int WindowBits, int Flush, int Level = 6)
{
    z_stream *zs = freshDeflater(WindowBits, Level);
    if (!zs)
        throw EZlibError("Compression error: could not start deflate");
    QByteArray out;
    // The bound is that of a finished stream; a flush adds an empty block of a few bytes.
    out.resize(qsizetype(deflateBound(zs, uLong(Data.size()))) + 16);
    zs->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Data.constData()));
    zs->avail_in = uInt(Data.size());
    zs->next_out = reinterpret_cast<Bytef *>(out.data());
    zs->avail_out = uInt(out.size());
    const int rc = deflate(zs, Flush);
    const bool whole = Flush == Z_FINISH ? rc == Z_STREAM_END : (rc == Z_OK && zs->avail_in == 0 && zs->avail_out > 0);
    const qsizetype produced = qsizetype(zs->total_out);
    if (!whole)
        throw EZlibError("Compression error");
    out.resize(produced);
    return out;
}

} // namespace

QByteArray TMyBaseBuffer::Deflate(const QByteArray &Data, bool ZipHeader)
{
    return deflateOnce(Data, ZipHeader ? 15 : -15, Z_FINISH);
}

QByteArray TMyBaseBuffer::DeflateRawPiece(const QByteArray &Data, bool Last, bool Fast)
{
    return deflateOnce(Data, -15, Last ? Z_FINISH : Z_SYNC_FLUSH, Fast ? 1 : 6);
}

QList<QByteArray> TMyBaseBuffer::DeflateRawPieces(const QList<QByteArray> &Data, bool Fast)
{
    z_stream *zs = freshDeflater(-15, Fast ? 1 : 6);
    if (!zs)
        throw EZlibError("Compression error: could not start deflate");
    QList<QByteArray> pieces;
    pieces.reserve(Data.size());
    for (const QByteArray &d : Data) {
        // Nothing to add: no bytes (zlib refuses a second flush with nothing between).
        if (d.isEmpty()) {
            pieces.append(QByteArray());
            continue;
        }
        QByteArray out;
        out.resize(qsizetype(deflateBound(zs, uLong(d.size()))) + 16);
        const uLong before = zs->total_out;
        zs->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(d.constData()));
        zs->avail_in = uInt(d.size());
        zs->next_out = reinterpret_cast<Bytef *>(out.data());
        zs->avail_out = uInt(out.size());
        // A full flush forgets the data before it: no piece refers to another.
        if (deflate(zs, Z_FULL_FLUSH) != Z_OK || zs->avail_in != 0 || zs->avail_out == 0)
            throw EZlibError("Compression error");
        out.resize(qsizetype(zs->total_out - before));
        pieces.append(out);
    }
    return pieces;
}

void TMyBaseBuffer::AppendStoredPiece(QByteArray &To, const char *Data, qsizetype Size)
{
    while (Size > 0) {
        const auto n = quint16(std::min<qsizetype>(Size, 0xFFFF));
        // A stored block, not the last: its three header bits, then the byte's rest, zero;
        // its length and the length's complement, low byte first.
        const char head[5] = {0, char(n & 0xFF), char(n >> 8), char(~n & 0xFF), char((~n >> 8) & 0xFF)};
        To.append(head, 5).append(Data, n);
        Data += n;
        Size -= n;
    }
}

QByteArray TMyBaseBuffer::Inflate(const QByteArray &Data, bool ZipHeader)
{
    z_stream zs{};
    if (inflateInit2(&zs, ZipHeader ? 15 : -15) != Z_OK)
        throw EZlibError("Decompression error: could not start inflate");
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Data.constData()));
    zs.avail_in = uInt(Data.size());
    QByteArray out;
    char chunk[16384];
    int rc = Z_OK;
    do {
        zs.next_out = reinterpret_cast<Bytef *>(chunk);
        zs.avail_out = sizeof(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.append(chunk, qsizetype(sizeof(chunk) - zs.avail_out));
    } while (rc != Z_STREAM_END && (zs.avail_in > 0 || zs.avail_out == 0));
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw EZlibError("Decompression error: the data is corrupt or incomplete");
    return out;
}

IMyBufferPtr Buffer() { return std::make_shared<TMyBaseBuffer>(); }

QByteArray SimpleCipher(const QByteArray &Bytes)
{
    const qsizetype n = Bytes.size();
    QByteArray out(n, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        const auto mine = quint8(Bytes.at(i));
        const auto mirror = quint8(Bytes.at(n - 1 - i));
        out[i] = char((mirror & SimpleCipherMask) | (mine & quint8(~SimpleCipherMask)));
    }
    return out;
}

void SimpleCipherTransform(const QByteArray &Input, QByteArray &Output) { Output = SimpleCipher(Input); }

QByteArray StringToUtf8(const QString &S) { return S.toUtf8(); }

QString Utf8ToString(const QByteArray &S) { return QString::fromUtf8(S); }
