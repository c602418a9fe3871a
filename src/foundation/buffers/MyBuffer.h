#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class QIODevice;
class TMyBaseBuffer;

// Raised when a file or stream cannot be read or written.
class EStreamError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raised for deflate data that does not inflate (corrupt or cut short).
class EZlibError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A byte transform for Encode: reads Input, writes Output.
using TBytesTransform = std::function<void(const QByteArray &Input, QByteArray &Output)>;

// The general byte container of the system: a growable byte array with conversions to and
// from text encodings, files, streams and deflate data, plus a read cursor for picking
// fixed-size values out of raw data. Text is held as UTF-8 bytes: a QString goes in as its
// UTF-8 encoding and comes out decoded from it. Operations that answer the buffer itself
// answer a reference, so calls can be chained.
class IMyBuffer
{
public:
    virtual ~IMyBuffer() = default;

    virtual TMyBaseBuffer *_Object() = 0;
    virtual const QByteArray &GetBytes() const = 0;
    virtual quint32 GetSize() const = 0;
    virtual const char *GetDataPtr() const = 0;
    virtual int GetReadIndex() const = 0;
    virtual IMyBuffer &SetSize(quint32 NewSize) = 0;
    virtual IMyBuffer &Fill(quint8 B) = 0;
    virtual IMyBuffer &Fill(QChar C) = 0;
    virtual IMyBuffer &Clear() = 0;
    virtual QString AsHexStr() const = 0;
    virtual QString AsBase64() const = 0;
    virtual QString AsAnsiString() const = 0;
    virtual QString AsUtf8() const = 0;
    virtual QString AsUrlEncode() const = 0;
    virtual QString AsString() const = 0;
    virtual QString AsStringEnc(const QString &Encode) const = 0;
    virtual IMyBuffer &From(const QString &S) = 0;
    virtual IMyBuffer &From(const char *S) = 0;
    virtual IMyBuffer &From(const QString &S, const QString &Enc) = 0;
    virtual IMyBuffer &From(const void *Buf, quint32 BufferSize) = 0;
    virtual IMyBuffer &From(const QByteArray &ABytes) = 0;
    virtual IMyBuffer &From(const std::shared_ptr<IMyBuffer> &IBuffer) = 0;
    virtual IMyBuffer &From(QIODevice *Stream) = 0;
    virtual IMyBuffer &FromBase64(const QString &S) = 0;
    virtual IMyBuffer &FromHexStr(const QString &S) = 0;
    virtual IMyBuffer &FromUtf8(const QString &S) = 0;
    virtual IMyBuffer &Append(const QString &S) = 0;
    virtual IMyBuffer &Append(const char *S) = 0;
    virtual IMyBuffer &Append(const void *Buf, quint32 BufferSize) = 0;
    virtual IMyBuffer &Append(const QByteArray &ABytes) = 0;
    virtual IMyBuffer &Append(const QString &S, const QString &Enc) = 0;
    virtual IMyBuffer &Append(const std::shared_ptr<IMyBuffer> &IBuffer) = 0;
    virtual IMyBuffer &Append(QIODevice *Stream) = 0;
    virtual IMyBuffer &AppendBase64(const QString &S) = 0;
    virtual IMyBuffer &AppendHexStr(const QString &S) = 0;
    virtual IMyBuffer &AppendUtf8(const QString &S) = 0;
    virtual IMyBuffer &Encode(const TBytesTransform &Func) = 0;
    virtual IMyBuffer &LoadFromFile(const QString &FileName) = 0;
    virtual IMyBuffer &LoadFromStream(QIODevice *Stream) = 0;
    virtual void CopyBytes(QByteArray &Dst) const = 0;
    virtual void SaveToStream(QIODevice *Stream) const = 0;
    virtual void SaveToFile(const QString &FileName) const = 0;
    virtual bool ReadBytes(void *Dst, int BCount, int &ReadCount) = 0;
    virtual bool ReadByte(quint8 &B) = 0;
    virtual bool ReadWord(quint16 &W) = 0;
    virtual bool ReadDWord(quint32 &Dw) = 0;
    virtual bool ReadQWord(qint64 &Qw) = 0;
    virtual bool ReadString(QByteArray &S, int L) = 0;
    virtual QString MakeBasicAuth(const QString &User, const QString &Pass) = 0;
    virtual bool WriteBytes(const void *Src, int BCount, int &WriteCount) = 0;
    virtual bool SetReadIndex(int Value) = 0;
    virtual IMyBuffer &FromZip(const void *Buf, quint32 BufferSize, bool ZipHeader) = 0;
    virtual IMyBuffer &FromZip(QIODevice *Stream, bool ZipHeader) = 0;
    virtual IMyBuffer &AppendZip(const void *Buf, quint32 BufferSize, bool ZipHeader) = 0;
    virtual IMyBuffer &AppendZip(QIODevice *Stream, bool ZipHeader) = 0;
    // The content deflated at level 6: zlib format with ZipHeader, raw deflate without.
    virtual QByteArray AsZipStream(bool ZipHeader) = 0;
};

using IMyBufferPtr = std::shared_ptr<IMyBuffer>;

class TMyBaseBuffer : public IMyBuffer
{
public:
    TMyBaseBuffer() = default;

    TMyBaseBuffer *_Object() override { return this; }
    const QByteArray &GetBytes() const override { return FBytes; }
    quint32 GetSize() const override { return quint32(FBytes.size()); }
    const char *GetDataPtr() const override { return FBytes.isEmpty() ? nullptr : FBytes.constData(); }
    int GetReadIndex() const override { return FReadIndex; }
    IMyBuffer &SetSize(quint32 NewSize) override;
    IMyBuffer &Fill(quint8 B) override;
    IMyBuffer &Fill(QChar C) override;
    IMyBuffer &Clear() override;
    QString AsHexStr() const override;
    QString AsBase64() const override;
    QString AsAnsiString() const override;
    QString AsUtf8() const override;
    QString AsUrlEncode() const override;
    QString AsString() const override;
    QString AsStringEnc(const QString &Encode) const override;
    IMyBuffer &From(const QString &S) override;
    IMyBuffer &From(const char *S) override;
    IMyBuffer &From(const QString &S, const QString &Enc) override;
    IMyBuffer &From(const void *Buf, quint32 BufferSize) override;
    IMyBuffer &From(const QByteArray &ABytes) override;
    IMyBuffer &From(const std::shared_ptr<IMyBuffer> &IBuffer) override;
    IMyBuffer &From(QIODevice *Stream) override;
    IMyBuffer &FromBase64(const QString &S) override;
    IMyBuffer &FromHexStr(const QString &S) override;
    IMyBuffer &FromUtf8(const QString &S) override;
    IMyBuffer &Append(const QString &S) override;
    IMyBuffer &Append(const char *S) override;
    IMyBuffer &Append(const void *Buf, quint32 BufferSize) override;
    IMyBuffer &Append(const QByteArray &ABytes) override;
    IMyBuffer &Append(const QString &S, const QString &Enc) override;
    IMyBuffer &Append(const std::shared_ptr<IMyBuffer> &IBuffer) override;
    IMyBuffer &Append(QIODevice *Stream) override;
    IMyBuffer &AppendBase64(const QString &S) override;
    IMyBuffer &AppendHexStr(const QString &S) override;
    IMyBuffer &AppendUtf8(const QString &S) override;
    IMyBuffer &Encode(const TBytesTransform &Func) override;
    IMyBuffer &LoadFromFile(const QString &FileName) override;
    IMyBuffer &LoadFromStream(QIODevice *Stream) override;
    void CopyBytes(QByteArray &Dst) const override;
    void SaveToStream(QIODevice *Stream) const override;
    void SaveToFile(const QString &FileName) const override;
    bool ReadBytes(void *Dst, int BCount, int &ReadCount) override;
    bool ReadByte(quint8 &B) override;
    bool ReadWord(quint16 &W) override;
    bool ReadDWord(quint32 &Dw) override;
    bool ReadQWord(qint64 &Qw) override;
    bool ReadString(QByteArray &S, int L) override;
    QString MakeBasicAuth(const QString &User, const QString &Pass) override;
    bool WriteBytes(const void *Src, int BCount, int &WriteCount) override;
    bool SetReadIndex(int Value) override;
    IMyBuffer &FromZip(const void *Buf, quint32 BufferSize, bool ZipHeader) override;
    IMyBuffer &FromZip(QIODevice *Stream, bool ZipHeader) override;
    IMyBuffer &AppendZip(const void *Buf, quint32 BufferSize, bool ZipHeader) override;
    IMyBuffer &AppendZip(QIODevice *Stream, bool ZipHeader) override;
    QByteArray AsZipStream(bool ZipHeader) override;

    // Strict Base64 (RFC 4648, "=" fill only at the end): false, and Bytes emptied, for a
    // text of another length or with a character outside the alphabet.
    static bool Decode_b64(const QString &Text, QByteArray &Bytes);
    static QString Encode_b64(const QByteArray &Bytes);
    // Two lowercase hexadecimal digits per byte, high nibble first.
    static QString BytesToHex(const void *Data, int Count);
    // Hexadecimal text to bytes; an odd length gets a leading "0"; upper and lower case.
    static QByteArray HexToBytes(const QString &S);
    // Deflate helpers of the zip operations (level 6); Inflate raises EZlibError.
    static QByteArray Deflate(const QByteArray &Data, bool ZipHeader);
    // A piece of a raw deflate stream (no header), compressed on its own: pieces made in
    // order and joined are one stream that inflates to their data joined. Every piece but
    // the Last ends flushed to a whole byte; the last ends the stream. Fast: level 1 (about
    // twice as fast, some tenth larger), for data compressed while others wait for it.
    static QByteArray DeflateRawPiece(const QByteArray &Data, bool Last, bool Fast = false);
    // Pieces each compressed as DeflateRawPiece makes one not last, with one stream for all
    // (none refers to another's data): between any two of them, and after the last, other
    // pieces of the stream may go, such as those of AppendStoredPiece.
    static QList<QByteArray> DeflateRawPieces(const QList<QByteArray> &Data, bool Fast = false);
    // Appends to a raw deflate stream, where a piece flushed to a whole byte ended, Size bytes
    // of Data as they are (not compressed, five bytes more a 64 KiB): no compressor runs.
    static void AppendStoredPiece(QByteArray &To, const char *Data, qsizetype Size);
    static QByteArray Inflate(const QByteArray &Data, bool ZipHeader);

protected:
    // The bytes a text stands for under an encoding name ("utf8", "hex", "base64", raw).
    static QByteArray DecodeText(const QString &S, const QString &Enc);
    static QByteArray ReadWholeStream(QIODevice *Stream);

    QByteArray FBytes;
    int FReadIndex = 0;
};

// A new empty buffer: the way the rest of the system makes buffers.
IMyBufferPtr Buffer();

// The keyless scramble of the scrambled local configuration: output byte i takes the bits
// of a fixed mask from input byte n-1-i and the other bits from input byte i. Applied
// twice it gives the input back.
QByteArray SimpleCipher(const QByteArray &Bytes);
void SimpleCipherTransform(const QByteArray &Input, QByteArray &Output);

QByteArray StringToUtf8(const QString &S);
QString Utf8ToString(const QByteArray &S);
