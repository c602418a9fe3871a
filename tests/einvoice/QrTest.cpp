/*
 * Checks the QR text of an e-invoice from single fields up to the drawn symbol. Values go into a
 * tag-length-value list, whose base64 text is decoded again to compare tags, byte counts and
 * contents. MakeQR fills such a payload from an invoice's values, and the report engine reaches
 * the same encoding only through a hook slot. The tests therefore cover the byte layout, the
 * refusal of values too long for it, and printing with and without an encoder installed.
 */
#include <gtest/gtest.h>

#include "EinvoiceFixtures.h"
#include "einvoice/QrTLV.h"
#include "einvoice/SimpleSSL.h"
#include "foundation/ScopedHook.h"
#include "reportengine/QrPayload.h"

using namespace einv_test;


TEST(QrPayload, TheSimplifiedSampleQrIsRebuiltByteForByte)
{
    const QString xml = QString::fromUtf8(referenceFile(QStringLiteral("samples/simplified-invoice.xml")));
    // The search starts at the QR reference because the previous invoice hash (PIH) sits in an
    // element of the same name.
    const int qrAt = int(xml.indexOf(QStringLiteral("<cbc:ID>QR</cbc:ID>")));
    const QString sampleQr = firstElementText(xml.mid(qrAt), QStringLiteral("cbc:EmbeddedDocumentBinaryObject"));
    ASSERT_FALSE(sampleQr.isEmpty());

    TSimpleSSL ssl;
    // Only the certificate is set, so the public key and the signature bytes passed to MakeQR
    // below both come from it.
    ssl.SetSignData(QString(), firstElementText(xml, QStringLiteral("ds:X509Certificate")), QString());
    const QString qr = MakeQR(firstElementText(xml, QStringLiteral("cbc:RegistrationName")),
                              firstElementText(xml, QStringLiteral("cbc:CompanyID")),
                              QStringLiteral("2022-08-17T17:41:08Z"), QStringLiteral("231.15"), QStringLiteral("30.15"),
                              QStringLiteral("r/2si60BEew0NQCHNHNejowLDLjVNV/VTT/P8QSLxMk="),
                              firstElementText(xml, QStringLiteral("ds:SignatureValue")), ssl.ReadPublicKey(),
                              ssl.GetSignatureP1363Bytes());
    EXPECT_EQ(qr, sampleQr);

    const auto fields = decodeQr(qr);
    ASSERT_EQ(fields.size(), 9);
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i].first, i + 1);
    // The curly apostrophe takes three bytes in UTF-8, so a payload written in a one-byte encoding
    // would fail here.
    EXPECT_EQ(QString::fromUtf8(fields[0].second), QStringLiteral("Acme Widget’s LTD"));
    EXPECT_EQ(fields[7].second.size(), 88); // the DER public key of a secp256k1 key
}

TEST(QrPayload, FieldsTakeTheirTagsFromTheirPlaceAndCountTheirBytes)
{
    TQrTLVList empty;
    EXPECT_EQ(empty.GetEncodedText(), QString());

    TQrTLVList list;
    const QString arabic = QStringLiteral("مؤسسة النور"); // 11 letters and a blank
    list.AddItem(QStringLiteral("  ") + arabic + QStringLiteral("\t"), true); // trimmed when converted
    list.AddItem(QStringLiteral("300000000000003"), false);
    // The size is given because the value starts with a zero byte, which would otherwise end it at
    // length 0.
    list.AddItem(QByteArray("\x00\xff", 2));
    // Index 2 is the third item: tag 03, length 02, then the bytes 00 ff unchanged.
    EXPECT_EQ(list.GetItems(2)->FieldHex(), QStringLiteral("030200ff"));
    const auto fields = decodeQr(list.GetEncodedText());
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0].first, 1);
    // Ten Arabic letters of two bytes each and a one-byte blank make 21; the outer blanks and the
    // tab are gone.
    EXPECT_EQ(fields[0].second.size(), 2 * 10 + 1);
    EXPECT_EQ(QString::fromUtf8(fields[0].second), arabic);
    EXPECT_EQ(fields[1].first, 2);
    EXPECT_EQ(fields[2].first, 3);
    // GetText gives the bytes as hex: tag 01, length 0x15 = 21, and d9, the first byte of the
    // first letter.
    EXPECT_EQ(list.GetText().left(6), QStringLiteral("0115d9"));
}

TEST(QrPayload, AValueOfMoreThan255BytesIsRefused)
{
    TQrTLVList list;
    list.AddItem(QString(255, QLatin1Char('x')), false);
    // The length must fit one byte, and it counts UTF-8 bytes: 128 letters of two bytes are one
    // too many.
    EXPECT_THROW(list.AddItem(QString(128, QChar(0x0627)), true), EQrFieldTooLong); // 256 bytes
    EXPECT_THROW(list.AddItem(QByteArray(256, 'x')), EQrFieldTooLong);
    // A refused value leaves the list as it was, with just the first item.
    EXPECT_EQ(list.Count(), 1);
    // The printed QR of a document whose seller name is too long prints no code instead
    // of a payload that says something else.
    ScopedHook<report::TQrPayloadEncoder> encoder(report::QrPayloadEncoderSlot(), QrPayloadEncoder());
    EXPECT_EQ(report::EncodeQrPayload({{QString(300, QLatin1Char('n')), true}}), QString());
}

TEST(QrPayload, ThePrintedQrOfASalesDocumentComesThroughTheHook)
{
    ScopedHook<report::TQrPayloadEncoder> encoder(report::QrPayloadEncoderSlot(), nullptr);
    const QList<report::TQrTextField> fields = {{QStringLiteral("شركة"), true},
                                                {QStringLiteral("300000000000003"), false},
                                                {QStringLiteral("2024-01-14T10:26:08"), false},
                                                {QStringLiteral("115.00"), false},
                                                {QStringLiteral("15.00"), false}};
    // With no encoder in the slot the result is an empty text, not an error.
    EXPECT_EQ(report::EncodeQrPayload(fields), QString());
    encoder.Install(report::QrPayloadEncoderSlot(), QrPayloadEncoder());
    const QString printed = report::EncodeQrPayload(fields);
    // The empty hash, signature, key and certificate signature add no fields, so tags 1 to 5
    // remain.
    EXPECT_EQ(printed, MakeQR(QStringLiteral("شركة"), QStringLiteral("300000000000003"),
                              QStringLiteral("2024-01-14T10:26:08"), QStringLiteral("115.00"),
                              QStringLiteral("15.00"), QString(), QString(), QByteArray(), QByteArray()));
    EXPECT_EQ(decodeQr(printed).size(), 5);
    // The report engine draws it: a symbol of at least version 3 with its quiet zone.
    const QImage symbol = QrSymbolImage(printed);
    ASSERT_FALSE(symbol.isNull());
    // A version 3 symbol has 17 + 4 * 3 = 29 modules a side, plus a quiet zone of 4 on both sides:
    // at least 37 pixels.
    EXPECT_GE(symbol.width(), 29 + 8);
    EXPECT_EQ(symbol.width(), symbol.height());
}
