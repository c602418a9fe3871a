/*
 * Checks how an invoice is signed: the digests, the signature, the certificate and the QR fields
 * that end up in its XML. Fixture helpers fill a small invoice class which supplies the shared key
 * and certificate, GetInvXML or SignInvoice produces the signed text, and the tests pick values
 * back out of that text. Expected digests are computed again from the values the text itself
 * carries, so a mismatch means that the text and its digests disagree. The last test drives the
 * signer directly, without an invoice.
 */
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "EinvoiceFixtures.h"
#include "einvoice/DataSigner.h"
#include "einvoice/InvoiceHash.h"
#include "einvoice/UblInvoiceBase.h"

using namespace einv_test;

namespace {

// An invoice object whose unit signs with the shared key and cert.pem.
class TSignedInvoice : public TUBlInvoiceBase
{
public:
    bool Fill_EgsInfo() override { return FillOk; }
    // The key is handed out in either case; only the certificate depends on WithCertificate. That
    // lets a test take the certificate away and put it back between signings of one object.
    void GetSigningData(QString &Key, QString &Certificate, QString &Secret) override
    {
        Key = keyBody();
        Certificate = WithCertificate ? certPem() : QString();
        Secret.clear();
    }
    // False makes Fill_EgsInfo fail, which stands for an invoice without a unit to sign it.
    bool FillOk = true;
    bool WithCertificate = true;
};

// The n-th (from 0) text of an element in Xml.
QString nthText(const QString &Xml, const QString &Tag, int N)
{
    // Attributes must follow a space, so asking for "ds:Digest" does not match "ds:DigestValue".
    // The text may not contain "<": an element with children is not counted, while an empty one is
    // counted and yields an empty text.
    const QRegularExpression re(QLatin1Char('<') + QRegularExpression::escape(Tag) + QStringLiteral("(?: [^>]*)?>([^<]*)</") +
                                QRegularExpression::escape(Tag) + QLatin1Char('>'));
    auto it = re.globalMatch(Xml);
    for (int i = 0; it.hasNext(); ++i) {
        const auto m = it.next();
        if (i == N)
            return m.captured(1);
    }
    // Too few matches give an empty string, the same as an empty element, so a caller cannot tell
    // the two apart.
    return QString();
}

// Template A filled from the values a signed text carries.
QString signedPropertiesDigest(const QString &Xml)
{
    // The digests are told apart by their order in the document: 0 is the invoice hash, 1 the
    // digest of the signed properties, and 2 goes into the template here. If the signature layout
    // gains or loses a ds:DigestValue, these indexes must move with it.
    const QString a = FillSignedProperties(SignedPropertiesTemplateA(), firstElementText(Xml, QStringLiteral("xades:SigningTime")),
                                           nthText(Xml, QStringLiteral("ds:DigestValue"), 2),
                                           firstElementText(Xml, QStringLiteral("ds:X509IssuerName")),
                                           firstElementText(Xml, QStringLiteral("ds:X509SerialNumber")));
    return TMyHashesClass(QStringLiteral("SHA-256")).HashString(a).GetAsHexToBase64();
}

} // namespace

TEST(Signing, TheSamplesSignedPropertiesDigestIsThatOfTemplateA)
{
    for (const char *file : {"samples/simplified-invoice.xml", "samples/standard-credit-note.xml",
                             "samples/standard-invoice.xml"}) {
        const QString xml = QString::fromUtf8(referenceFile(QString::fromLatin1(file)));
        EXPECT_EQ(signedPropertiesDigest(xml), nthText(xml, QStringLiteral("ds:DigestValue"), 1)) << file;
    }
    // The two forms differ in the four "ds" lines only.
    const QStringList a = SignedPropertiesTemplateA().split(QLatin1Char('\n'));
    const QStringList b = SignedPropertiesTemplateB().split(QLatin1Char('\n'));
    // The loop below reads indexes 0 to 16 of both lists, so the sizes must hold before it runs.
    ASSERT_EQ(a.size(), 17);
    ASSERT_EQ(b.size(), 17);
    QList<int> differ;
    for (int i = 0; i < 17; ++i)
        if (a[i] != b[i])
            differ << i + 1;
    EXPECT_EQ(differ, QList<int>({7, 8, 11, 12}));
    EXPECT_EQ(SignatureExtensionTemplate().count(QLatin1Char('\n')), 61);
}

TEST(Signing, SignedFixturesAreValidAndEveryDigestAndSignatureHolds)
{
    for (bool simplified : {false, true}) {
        SCOPED_TRACE(simplified ? "simplified" : "standard");
        TSignedInvoice inv;
        simplified ? fillSimplifiedInvoice(inv) : fillStandardInvoice(inv);
        // Written before signing, as the reference for the hash and for the text restored at the
        // end.
        const QString unsignedXml = writeInvoice(inv);
        const QString xml = inv.GetInvXML();
        ASSERT_FALSE(xml.isEmpty());
        EXPECT_TRUE(schemaErrors(xml).isEmpty()) << schemaErrors(xml).join(QLatin1Char('\n')).toStdString();

        const QString hash = CalcInvoiceHashBase64Encode(unsignedXml);
        // Signing must not change the hash: the signed text, with its extension and QR filled in,
        // hashes to the same value as the unsigned one.
        EXPECT_EQ(CalcInvoiceHashBase64Encode(xml), hash);
        EXPECT_EQ(nthText(xml, QStringLiteral("ds:DigestValue"), 0), hash);
        EXPECT_EQ(inv.InvoiceHashBase64(), hash);
        EXPECT_EQ(nthText(xml, QStringLiteral("ds:DigestValue"), 1), signedPropertiesDigest(xml));
        const QByteArray signature =
            QByteArray::fromBase64(firstElementText(xml, QStringLiteral("ds:SignatureValue")).toLatin1());
        // The signature covers the decoded digest bytes, not their base64 text.
        EXPECT_TRUE(verifies(certPublicKey(), QByteArray::fromBase64(hash.toLatin1()), signature));
        EXPECT_EQ(firstElementText(xml, QStringLiteral("ds:X509Certificate")), certPem());
        // The time comes from the class's own stamp here, so only its shape can be checked:
        // seconds without a fraction, and no zone suffix.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"))
                        .match(firstElementText(xml, QStringLiteral("xades:SigningTime")))
                        .hasMatch());

        // The search starts at the QR reference's ID, so the same element in an earlier reference
        // is not taken for the QR.
        const int qrAt = int(xml.indexOf(QStringLiteral("<cbc:ID>QR</cbc:ID>")));
        const auto qr = decodeQr(firstElementText(xml.mid(qrAt), QStringLiteral("cbc:EmbeddedDocumentBinaryObject")));
        ASSERT_EQ(qr.size(), 9);
        EXPECT_EQ(QString::fromUtf8(qr[0].second), QStringLiteral("شركة التوريد المحدودة"));
        EXPECT_EQ(qr[2].second, QByteArray("2024-01-14T10:26:08"));
        EXPECT_EQ(qr[3].second, QByteArray("0.36"));
        EXPECT_EQ(qr[4].second, QByteArray("0.05"));
        // The hash and the signature stand in the QR as base64 text, whereas the public key and
        // the certificate's signature after them are raw bytes.
        EXPECT_EQ(QString::fromLatin1(qr[5].second), hash);
        EXPECT_EQ(qr[6].second, firstElementText(xml, QStringLiteral("ds:SignatureValue")).toLatin1());
        EXPECT_EQ(qr[7].second, certPublicKey());
        // The last field is compared with the signature read from the certificate itself, so no
        // private key is given.
        TSimpleSSL cert;
        cert.SetSignData(QString(), certPem(), QString());
        EXPECT_EQ(qr[8].second, cert.GetSignatureP1363Bytes());

        // The extension takes the place of the empty one, and the QR that of "$QR": with
        // both put back the text is the unsigned text again.
        const qsizetype from = xml.indexOf(QStringLiteral("<ext:UBLExtension>"));
        // 19 is the length of the closing tag, so the cut includes it.
        const qsizetype to = xml.indexOf(QStringLiteral("</ext:UBLExtension>")) + 19;
        // The extension template has 61 line breaks, and the 17 lines of the signed properties set
        // into it add 16, which makes 77.
        EXPECT_EQ(xml.mid(from, to - from).count(QLatin1Char('\n')), 61 + 16);
        QString back = xml;
        // Both positions were measured in xml, so the extension is put back while the copy still
        // equals it. The QR is then looked up afresh, because the shorter text has moved it.
        back.replace(from, to - from, QStringLiteral("<ext:UBLExtension></ext:UBLExtension>"));
        back.replace(firstElementText(back.mid(back.indexOf(QStringLiteral("<cbc:ID>QR</cbc:ID>"))),
                                      QStringLiteral("cbc:EmbeddedDocumentBinaryObject")),
                     QStringLiteral("$QR"));
        EXPECT_EQ(back, unsignedXml);
    }
}

TEST(Signing, SigningAgainKeepsTheHashAndMakesANewSignature)
{
    TSignedInvoice inv;
    fillStandardInvoice(inv);
    QString first, second;
    ASSERT_TRUE(inv.SignInvoice(first));
    EXPECT_EQ(inv.LastSignInvoice(), first);
    ASSERT_TRUE(inv.SignInvoice(second));
    EXPECT_EQ(nthText(first, QStringLiteral("ds:DigestValue"), 0), nthText(second, QStringLiteral("ds:DigestValue"), 0));
    // The signed digest is the same both times, so the difference comes from the signing itself. A
    // signature can therefore be verified, but not compared with a fixed value.
    EXPECT_NE(firstElementText(first, QStringLiteral("ds:SignatureValue")),
              firstElementText(second, QStringLiteral("ds:SignatureValue")));
}

// One invoice object signs many invoices: each carries its own signing time and the digest
// of its own signed properties, an invoice signed without a certificate between them too.
TEST(Signing, OneObjectSignsEachInvoiceWithItsOwnTimeAndCertificate)
{
    class TClockedInvoice : public TSignedInvoice
    {
    public:
        QString Time;

    protected:
        // Replaces the clock, so each round knows the exact time to expect.
        QString SigningTimeStamp() const override { return Time; }
    };
    TClockedInvoice inv;
    fillSimplifiedInvoice(inv);
    const struct
    {
        const char *Time;
        bool WithCertificate;
    } rounds[] = {{"2024-01-14T10:26:08", true},
                  {"2024-01-14T10:26:09", true},
                  {"2024-01-14T10:26:10", false},
                  {"2024-01-15T00:00:00", true}};
    for (const auto &r : rounds) {
        SCOPED_TRACE(r.Time);
        inv.Time = QString::fromLatin1(r.Time);
        inv.WithCertificate = r.WithCertificate;
        const QString xml = inv.GetInvXML();
        ASSERT_FALSE(xml.isEmpty());
        EXPECT_EQ(firstElementText(xml, QStringLiteral("xades:SigningTime")), inv.Time);
        EXPECT_EQ(nthText(xml, QStringLiteral("ds:DigestValue"), 1), signedPropertiesDigest(xml));
        // Expected in the third round too, although GetSigningData then returns an empty
        // certificate; only the signature is missing from that text.
        EXPECT_EQ(firstElementText(xml, QStringLiteral("ds:X509Certificate")), certPem());
        EXPECT_EQ(firstElementText(xml, QStringLiteral("ds:SignatureValue")).isEmpty(), !r.WithCertificate);
        const int qrAt = int(xml.indexOf(QStringLiteral("<cbc:ID>QR</cbc:ID>")));
        const auto qr = decodeQr(firstElementText(xml.mid(qrAt), QStringLiteral("cbc:EmbeddedDocumentBinaryObject")));
        ASSERT_EQ(qr.size(), 9);
        EXPECT_EQ(qr[7].second, certPublicKey());
    }
}

// A missing certificate still gives a complete text with an empty signature, whereas a failing
// Fill_EgsInfo makes the signing itself fail and gives no text.
TEST(Signing, WithoutCertificateOrUnitNothingIsSignedBy)
{
    TSignedInvoice noCert;
    noCert.WithCertificate = false;
    fillSimplifiedInvoice(noCert);
    const QString xml = noCert.GetInvXML();
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_TRUE(xml.contains(QStringLiteral("<ds:SignatureValue></ds:SignatureValue>")));
    const int qrAt = int(xml.indexOf(QStringLiteral("<cbc:ID>QR</cbc:ID>")));
    const auto qr = decodeQr(firstElementText(xml.mid(qrAt), QStringLiteral("cbc:EmbeddedDocumentBinaryObject")));
    // The empty signature keeps its place among the nine fields, so the later ones do not shift.
    ASSERT_EQ(qr.size(), 9);
    EXPECT_TRUE(qr[6].second.isEmpty());

    TSignedInvoice noUnit;
    noUnit.FillOk = false;
    fillSimplifiedInvoice(noUnit);
    // Starts non-empty, so the check below shows that a failed signing clears the caller's text
    // and does not merely leave it alone.
    QString text = QStringLiteral("old");
    EXPECT_FALSE(noUnit.SignInvoice(text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(noUnit.LastSignInvoice().isEmpty());
}

TEST(Signing, TheSignerHashesAndKeepsTheInvoiceDigest)
{
    TDataSigner signer;
    signer.HashInvoice(QStringLiteral("0"));
    EXPECT_EQ(signer.InvoiceHash().toHex(), QByteArray("5feceb66ffc86f38d952786c6d696c79c2dbc239dd4e91b46729d73a27fb57e9"));
    // GetBytes holds the result of the latest operation: the digest here, the signature after
    // SignData. InvoiceHash keeps the digest apart from it.
    EXPECT_EQ(signer.GetBytes(), signer.InvoiceHash());
    signer.SetSignData(keyBody(), certPem(), QString());
    EXPECT_EQ(signer.GetCertificateHash(),
              QStringLiteral("Y2U5MzY5MTFiOTA4NTc0YmI2NjExNDFlMzBkNmM2YTljZWMxYjRlZDFmYWE3NjE1NjVlNDQzNjA3ODdkYzZjZQ=="));
    ASSERT_TRUE(signer.SignData("abc", 3));
    EXPECT_TRUE(verifies(certPublicKey(), QByteArray("abc"), signer.GetBytes()));
    EXPECT_EQ(signer.InvoiceHash().size(), 32); // signing leaves the kept digest alone
    signer.SetSignData(QStringLiteral("not a key"), QString(), QString());
    EXPECT_FALSE(signer.SignData("abc", 3));
    // The earlier signature must not remain readable after a failed signing.
    EXPECT_EQ(signer.GetSize(), 0u);
}
