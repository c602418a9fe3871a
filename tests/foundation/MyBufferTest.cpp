#include <QBuffer>
#include <QDir>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <zlib.h>

#include "foundation/buffers/MyBuffer.h"
#include "support/TestEnv.h"

namespace {

QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

} // namespace

TEST(MyBuffer, HexDecodingAcceptsBothCasesAndPadsOddLength)
{
    struct Case
    {
        const char *text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"abc", hex("0abc")},        // odd length gets a leading 0
        {"AB", hex("ab")},           // upper case reads as hex
        {"0aFFc3", hex("0affc3")},   // mixed case
        {"", QByteArray()},
        {"zz", hex("ff")},           // not a digit at all: -1 in both places
    };
    for (const Case &c : cases) {
        auto b = Buffer();
        EXPECT_EQ(b->FromHexStr(QString::fromLatin1(c.text)).GetBytes(), c.bytes) << c.text;
    }
    auto b = Buffer();
    EXPECT_EQ(b->From(hex("00ff10ab")).AsHexStr(), QStringLiteral("00ff10ab"));
    EXPECT_EQ(b->AppendHexStr(QStringLiteral("C")).AsHexStr(), QStringLiteral("00ff10ab0c"));
}

TEST(MyBuffer, Base64RoundTripsAndRefusesMalformedText)
{
    for (int n = 0; n <= 7; ++n) {
        QByteArray data;
        for (int i = 0; i < n; ++i)
            data.append(char(0xF0 + i * 3));
        auto b = Buffer();
        const QString text = b->From(data).AsBase64();
        EXPECT_EQ(text, QString::fromLatin1(data.toBase64())) << n;
        EXPECT_EQ(Buffer()->FromBase64(text).GetBytes(), data) << n;
    }
    // A length that is not a multiple of four, a stray character, a fill character in the
    // middle: no bytes at all instead of a half-decoded result.
    for (const char *bad : {"QUJ", "Q*JD", "QU=D", "QUJD\nQUJD", "===="}) {
        auto b = Buffer();
        b->From("keep");
        EXPECT_EQ(b->FromBase64(QString::fromLatin1(bad)).GetSize(), 0u) << bad;
        b->From("keep");
        EXPECT_EQ(b->AppendBase64(QString::fromLatin1(bad)).AsString(), QStringLiteral("keep")) << bad;
        QByteArray out("x");
        EXPECT_FALSE(TMyBaseBuffer::Decode_b64(QString::fromLatin1(bad), out));
        EXPECT_TRUE(out.isEmpty());
    }
    EXPECT_EQ(Buffer()->From(QStringLiteral("QUJD"), QStringLiteral("BASE64")).AsString(), QStringLiteral("ABC"));
}

TEST(MyBuffer, UrlEncodingAndTextForms)
{
    EXPECT_EQ(Buffer()->From("a b&c").AsUrlEncode(), QStringLiteral("a+b%26c"));
    EXPECT_EQ(Buffer()->From("@!$'()*-._~/").AsUrlEncode(), QStringLiteral("@!$'()*-._%7e%2f"));
    // Non-ASCII text is encoded as its UTF-8 bytes, lowercase digits.
    EXPECT_EQ(Buffer()->From(QStringLiteral("ا")).AsUrlEncode(), QStringLiteral("%d8%a7"));
    // The text ends at the first zero byte.
    EXPECT_EQ(Buffer()->From(QByteArray("ab\0cd", 5)).AsUrlEncode(), QStringLiteral("ab"));

    const QString arabic = QStringLiteral("فاتورة ضريبية");
    auto b = Buffer();
    b->From(arabic);
    EXPECT_EQ(b->AsString(), arabic);
    EXPECT_EQ(b->AsStringEnc(QStringLiteral("UTF8")), arabic);
    EXPECT_EQ(b->AsStringEnc(QStringLiteral("Hex")), b->AsHexStr());
    EXPECT_EQ(Utf8ToString(StringToUtf8(arabic)), arabic);
}

// Pieces compressed apart and joined are one raw stream: the parts of a text that do not
// change are compressed before the rest is known. An empty piece and a piece larger than
// zlib's window are pieces too.
TEST(MyBuffer, RawPiecesJoinedInflateToTheirDataJoined)
{
    QByteArray big;
    for (int i = 0; i < 70000; ++i)
        big.append(char('a' + (i * 7919) % 26));
    const QList<QByteArray> parts = {QByteArray("<Invoice>head "), QByteArray(), big, QByteArray(" tail</Invoice>")};
    QByteArray joined, whole;
    for (int i = 0; i < parts.size(); ++i) {
        joined += TMyBaseBuffer::DeflateRawPiece(parts.at(i), i == parts.size() - 1);
        whole += parts.at(i);
    }
    EXPECT_EQ(TMyBaseBuffer::Inflate(joined, false), whole);
    // A stream that does not end with its last piece is cut short.
    const QByteArray open = TMyBaseBuffer::DeflateRawPiece(parts.at(0), false);
    EXPECT_THROW(TMyBaseBuffer::Inflate(open, false), EZlibError);
}

// Pieces compressed together before, each on its own, with stored bytes between them and a
// last piece after: one stream of the data in that order. A piece repeating the one before
// (which a compressor would refer back to) and stored runs of more than one block's length,
// and none, read back as they were.
TEST(MyBuffer, DeflatedPiecesTakeStoredBytesBetween)
{
    QByteArray big;
    for (int i = 0; i < 70000; ++i)
        big.append(char('a' + (i * 7919) % 26));
    const QByteArray tag = QByteArray("<cbc:ID>PIH</cbc:ID>").repeated(40);
    const QList<QByteArray> fixed = {tag, tag, QByteArray(), QByteArray("<cac:Signature/>")};
    const QList<QByteArray> between = {QByteArray("hash=="), big, QByteArray(), QByteArray("QR")};
    for (bool fast : {false, true}) {
        const QList<QByteArray> packed = TMyBaseBuffer::DeflateRawPieces(fixed, fast);
        ASSERT_EQ(packed.size(), fixed.size());
        QByteArray joined, whole;
        for (qsizetype i = 0; i < fixed.size(); ++i) {
            joined += packed.at(i);
            TMyBaseBuffer::AppendStoredPiece(joined, between.at(i).constData(), between.at(i).size());
            whole += fixed.at(i) + between.at(i);
        }
        joined += TMyBaseBuffer::DeflateRawPiece(QByteArray(" tail</Invoice>"), true, true);
        EXPECT_EQ(TMyBaseBuffer::Inflate(joined, false), whole + " tail</Invoice>");
    }
}

// Each call compresses on its own: a piece left open before, or a call of the other form,
// changes nothing in the bytes of the next, on this thread or another.
TEST(MyBuffer, EachDeflateStartsAsNew)
{
    const QByteArray data = QByteArray("<cbc:ID>PIH</cbc:ID>").repeated(300);
    const QByteArray first = TMyBaseBuffer::Deflate(data, false);
    const QByteArray firstWrapped = TMyBaseBuffer::Deflate(data, true);
    TMyBaseBuffer::DeflateRawPiece(QByteArray("<Invoice>").repeated(50), false, true);
    EXPECT_EQ(TMyBaseBuffer::Deflate(data, false), first);
    TMyBaseBuffer::DeflateRawPiece(data, false);
    EXPECT_EQ(TMyBaseBuffer::Deflate(data, true), firstWrapped);
    EXPECT_EQ(TMyBaseBuffer::Inflate(TMyBaseBuffer::DeflateRawPiece(data, true), false), data);
    // The fast level: read back alike.
    EXPECT_EQ(TMyBaseBuffer::Inflate(TMyBaseBuffer::DeflateRawPiece(data, true, true), false), data);
    QByteArray elsewhere;
    std::thread([&] { elsewhere = TMyBaseBuffer::Deflate(data, false); }).join();
    EXPECT_EQ(elsewhere, first);
}

TEST(MyBuffer, DeflateRoundTripsInBothFormats)
{
    QByteArray data;
    for (int i = 0; i < 5000; ++i)
        data.append(char(i % 251));
    for (bool header : {true, false}) {
        auto b = Buffer();
        const QByteArray packed = b->From(data).AsZipStream(header);
        EXPECT_LT(packed.size(), data.size());
        EXPECT_EQ(Buffer()->FromZip(packed.constData(), quint32(packed.size()), header).GetBytes(), data);
        QBuffer stream;
        stream.setData(packed);
        stream.open(QIODevice::ReadOnly);
        EXPECT_EQ(Buffer()->From("x").AppendZip(&stream, header).GetSize(), quint32(data.size() + 1));
    }
    // The zlib form is the standard one: zlib itself reads it back.
    const QByteArray packed = Buffer()->From(data).AsZipStream(true);
    QByteArray out(data.size(), '\0');
    uLongf outLen = uLongf(out.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(out.data()), &outLen,
                         reinterpret_cast<const Bytef *>(packed.constData()), uLong(packed.size())),
              Z_OK);
    EXPECT_EQ(out, data);

    // Cut short or damaged data raises instead of giving a partial result.
    const QByteArray cut = packed.left(packed.size() / 2);
    EXPECT_THROW(Buffer()->FromZip(cut.constData(), quint32(cut.size()), true), EZlibError);
    EXPECT_THROW(Buffer()->FromZip("garbage!", 8, true), EZlibError);
}

TEST(MyBuffer, BasicAuthorisation)
{
    auto b = Buffer();
    b->From("before");
    EXPECT_EQ(b->MakeBasicAuth(QStringLiteral("u"), QString()), QString());
    EXPECT_EQ(b->MakeBasicAuth(QString(), QStringLiteral("p")), QString());
    EXPECT_EQ(b->AsString(), QStringLiteral("before"));
    EXPECT_EQ(b->MakeBasicAuth(QStringLiteral("Aladdin"), QStringLiteral("open sesame")),
              QStringLiteral("Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="));
    EXPECT_EQ(b->AsString(), QStringLiteral("Aladdin:open sesame"));
}

TEST(MyBuffer, ReadCursorStopsAtTheEnd)
{
    auto b = Buffer();
    b->From(hex("0102030405060708090a"));
    quint32 dw = 0;
    EXPECT_TRUE(b->ReadDWord(dw));
    EXPECT_EQ(dw, 0x04030201u);
    quint16 w = 0;
    EXPECT_TRUE(b->ReadWord(w));
    EXPECT_EQ(w, 0x0605);
    qint64 qw = 0;
    EXPECT_FALSE(b->ReadQWord(qw)); // only four bytes were left
    EXPECT_EQ(b->GetReadIndex(), 10);
    quint8 byte = 0x77;
    EXPECT_FALSE(b->ReadByte(byte));
    EXPECT_EQ(byte, 0x77);

    EXPECT_FALSE(b->SetReadIndex(10));
    EXPECT_FALSE(b->SetReadIndex(-1));
    EXPECT_TRUE(b->SetReadIndex(8));
    int written = 0;
    const char four[4] = {'W', 'X', 'Y', 'Z'};
    EXPECT_FALSE(b->WriteBytes(four, 4, written));
    EXPECT_EQ(written, 2);
    EXPECT_EQ(b->GetSize(), 10u);
    EXPECT_EQ(b->GetReadIndex(), 8);
    EXPECT_EQ(b->AsHexStr(), QStringLiteral("01020304050607085758"));
    int read = -1;
    EXPECT_FALSE(b->ReadBytes(&byte, 0, read));
    EXPECT_EQ(read, 0);

    EXPECT_FALSE(Buffer()->SetReadIndex(0)); // an empty buffer refuses every position
    b->Clear();
    EXPECT_EQ(b->GetReadIndex(), 0);
    EXPECT_EQ(b->GetDataPtr(), nullptr);
}

TEST(MyBuffer, HugeCountsAndAShrunkBufferStayInside)
{
    // A count near the integer limit must not wrap the position arithmetic around.
    auto b = Buffer();
    b->From(hex("0102030405"));
    ASSERT_TRUE(b->SetReadIndex(3));
    char dst[8] = {};
    int n = -1;
    EXPECT_FALSE(b->ReadBytes(dst, std::numeric_limits<int>::max(), n));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(QByteArray(dst, 2), hex("0405"));
    EXPECT_EQ(b->GetReadIndex(), 5);
    ASSERT_TRUE(b->SetReadIndex(4));
    const char src[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    EXPECT_FALSE(b->WriteBytes(src, std::numeric_limits<int>::max(), n));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(b->AsHexStr(), QStringLiteral("0102030461"));
    QByteArray s;
    EXPECT_FALSE(b->ReadString(s, -1));

    // The read position left past the end by a smaller size reads and writes nothing.
    b->SetSize(2);
    EXPECT_FALSE(b->ReadBytes(dst, 4, n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(b->WriteBytes(src, std::numeric_limits<int>::max(), n));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(b->AsHexStr(), QStringLiteral("0102"));
}

TEST(MyBuffer, AppendSizeAndFill)
{
    auto b = Buffer();
    b->From("ab");
    b->Append(b);
    EXPECT_EQ(b->AsString(), QStringLiteral("abab"));
    EXPECT_EQ(&b->Append(IMyBufferPtr()), b.get());
    EXPECT_EQ(b->AsString(), QStringLiteral("abab"));
    b->Append(QStringLiteral("41"), QStringLiteral("hex")).Append("").Append(nullptr, 0);
    EXPECT_EQ(b->AsString(), QStringLiteral("ababA"));

    b->SetSize(7);
    EXPECT_EQ(b->AsHexStr(), QStringLiteral("61626162410000"));
    b->SetSize(2);
    EXPECT_EQ(b->AsString(), QStringLiteral("ab"));
    b->Fill(QChar(u'z'));
    EXPECT_EQ(b->AsString(), QStringLiteral("zz"));

    QByteArray copy;
    b->CopyBytes(copy);
    copy[0] = 'q';
    EXPECT_EQ(b->AsString(), QStringLiteral("zz"));
}

TEST(MyBuffer, SimpleCipherIsItsOwnInverse)
{
    EXPECT_EQ(SimpleCipher(QByteArray("\x5c", 1)), QByteArray("\x5c", 1));
    EXPECT_TRUE(SimpleCipher(QByteArray()).isEmpty());
    const QByteArray text = QStringLiteral("SERVER=db1\r\nDbPass=سر\r\n").toUtf8();
    const QByteArray once = SimpleCipher(text);
    EXPECT_NE(once, text);
    EXPECT_EQ(SimpleCipher(once), text);
    auto b = Buffer();
    EXPECT_EQ(b->From(text).Encode(SimpleCipherTransform).Encode(SimpleCipherTransform).GetBytes(), text);
}

TEST(MyBuffer, FilesAndStreams)
{
    const QString file = testenv::scratchDir() + QStringLiteral("/buffer.bin");
    auto b = Buffer();
    b->From(hex("00ff00ee"));
    b->SaveToFile(file);
    EXPECT_EQ(Buffer()->LoadFromFile(file).GetBytes(), hex("00ff00ee"));

    auto kept = Buffer();
    kept->From("kept");
    EXPECT_THROW(kept->LoadFromFile(file + QStringLiteral(".missing")), EStreamError);
    EXPECT_EQ(kept->AsString(), QStringLiteral("kept"));
    EXPECT_THROW(b->SaveToFile(testenv::scratchDir() + QStringLiteral("/no/such/dir/x.bin")), EStreamError);

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    stream.write("xy");
    b->SaveToStream(&stream);
    EXPECT_EQ(stream.data(), QByteArray("xy") + hex("00ff00ee"));
    EXPECT_EQ(Buffer()->LoadFromStream(&stream).GetSize(), 6u); // read from the start
}
