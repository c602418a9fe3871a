/*
 * Checks that an invoice's hash depends on the right bytes of its XML, and checks the two steps
 * under it: the canonical form and the digest. Sample invoices run through the whole path and must
 * give their known Base64 values. Edited copies then show which changes leave the hash alone and
 * which move it. The later cases take canonicalization and the digest class separately, so a
 * failure there points to the step at fault.
 */
#include <gtest/gtest.h>

#include "EinvoiceFixtures.h"
#include "einvoice/InvoiceHash.h"

using namespace einv_test;

namespace {

struct Sample
{
    const char *file;
    const char *hash;
};
// The order matters: the test of cut parts loads the simplified invoice by name but takes its hash
// from entry 0.
const Sample kSamples[] = {
    {"samples/simplified-invoice.xml", "r/2si60BEew0NQCHNHNejowLDLjVNV/VTT/P8QSLxMk="},
    {"samples/standard-credit-note.xml", "82YsA1b2AhT8UT/lanYish5J8cy/794+yxROkE7kDmk="},
    {"samples/standard-invoice.xml", "WI6GNwty4XrTc3P1WrRM1xlhqz9TimXdCLH9sgmj0Sg="},
};

// Works on its own copy, so one loaded sample can serve several edits. Each occurrence of From is
// replaced.
QByteArray replaced(QByteArray Xml, const char *From, const char *To)
{
    // Without this check, a text no longer in the sample would leave the XML as it was, and an
    // "unchanged" case would pass having tested nothing.
    EXPECT_TRUE(Xml.contains(From)) << From;
    return Xml.replace(From, To);
}

} // namespace

TEST(InvoiceHash, TheAuthoritysSamplesHashToTheirKnownValues)
{
    for (const Sample &s : kSamples) {
        const QByteArray xml = referenceFile(QString::fromLatin1(s.file));
        const QString hash = CalcInvoiceHashBase64Encode(xml);
        EXPECT_EQ(hash, QString::fromLatin1(s.hash)) << s.file;
        // The first digest of each sample is that of its "invoiceSignedData" reference.
        EXPECT_EQ(hash, firstElementText(QString::fromUtf8(xml), QStringLiteral("ds:DigestValue"))) << s.file;
    }
}

TEST(InvoiceHash, CutPartsDoNotCountButTheCountersAndPreviousHashDo)
{
    const QByteArray xml = referenceFile(QStringLiteral("samples/simplified-invoice.xml"));
    const QString hash = QString::fromLatin1(kSamples[0].hash);
    const int qrAt = int(xml.indexOf("<cbc:ID>QR</cbc:ID>"));
    ASSERT_GT(qrAt, 0);
    QByteArray otherQr = xml;
    // Searching from the QR reference on keeps the edit out of earlier parts of the document.
    // Eight characters replace eight, so the length stays the same.
    otherQr.replace(xml.indexOf("ARNBY21l", qrAt), 8, "ZZZZZZZZ");
    const QByteArray unchanged[] = {
        otherQr,
        replaced(xml, "<ds:SignatureValue>MEUCIQCojlvo", "<ds:SignatureValue>AAAAAAAAAAAA"),
        replaced(xml, "<!-- Please note that the signature values are sample values only -->", ""),
        replaced(xml, "<cbc:SignatureMethod>urn:oasis:names:specification:ubl:dsig:enveloped:xades",
                 "<cbc:SignatureMethod>changed"),
    };
    for (const QByteArray &x : unchanged)
        EXPECT_EQ(CalcInvoiceHashBase64Encode(x), hash);

    const QByteArray moved[] = {
        replaced(xml, "<cbc:UUID>10</cbc:UUID>", "<cbc:UUID>11</cbc:UUID>"),
        replaced(xml, "mimeCode=\"text/plain\">NWZlY2Vi", "mimeCode=\"text/plain\">NWZlY2Vj"),
        // White space outside the cut parts counts too.
        replaced(xml, "</ext:UBLExtensions>\n    \n", "</ext:UBLExtensions>\n"),
    };
    for (const QByteArray &x : moved)
        EXPECT_NE(CalcInvoiceHashBase64Encode(x), hash);
}

TEST(InvoiceHash, MissingPartsAreNotCutAndBrokenTextRaises)
{
    const QByteArray bare = "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\">\n"
                            "  <a>1</a>\n</Invoice>";
    // With nothing to cut, the hash is simply SHA-256 over the inclusive canonical form without
    // comments, as Base64.
    EXPECT_EQ(CalcInvoiceHashBase64Encode(bare),
              TMyHashesClass(QStringLiteral("SHA-256")).HashAnsiString(CanonicalXML(bare, false, false)).GetBase64Encode());
    EXPECT_THROW(CalcInvoiceHashBase64Encode(QByteArray("<Invoice><a></Invoice>")), EInvoiceHashError);
    EXPECT_THROW(CalcInvoiceHashBase64Encode(QByteArray()), EInvoiceHashError);
}

TEST(InvoiceHash, CanonicalFormOfTheDocumentOrOfOneElement)
{
    const QByteArray xml = "<?xml version=\"1.0\"?>\n<r xmlns:a=\"urn:a\" xmlns:b=\"urn:b\"><!-- c -->"
                           "<a:x z=\"1\" y='2'/><b:y/></r>";
    // Canonical form drops the XML declaration, sorts attributes (z, y becomes y, z), uses double
    // quotes and writes empty elements as a start and end tag.
    EXPECT_EQ(CanonicalXML(xml, false, false), QByteArray("<r xmlns:a=\"urn:a\" xmlns:b=\"urn:b\">"
                                                           "<a:x y=\"2\" z=\"1\"></a:x><b:y></b:y></r>"));
    EXPECT_EQ(CanonicalXML(xml, false, true), QByteArray("<r xmlns:a=\"urn:a\" xmlns:b=\"urn:b\"><!-- c -->"
                                                          "<a:x y=\"2\" z=\"1\"></a:x><b:y></b:y></r>"));
    // The exclusive form of one element declares only the namespaces it uses: a comes down from
    // the root, b is left out.
    EXPECT_EQ(CanonicalXML(xml, true, false, QStringLiteral("a:x")), QByteArray("<a:x xmlns:a=\"urn:a\" y=\"2\" z=\"1\"></a:x>"));
    EXPECT_EQ(CanonicalXML(xml, true, false, QStringLiteral("nowhere")), QByteArray());
}

TEST(InvoiceHash, DigestsByNameAndTheirTexts)
{
    TMyHashesClass sha(QStringLiteral("SHA-256"));
    sha.HashString(QStringLiteral("0"));
    EXPECT_EQ(sha.GetAsHexString(), QStringLiteral("5feceb66ffc86f38d952786c6d696c79c2dbc239dd4e91b46729d73a27fb57e9"));
    // A SHA-256 digest is 32 bytes: its 64 hex characters encode to 88 Base64 characters, the raw
    // bytes to 44.
    EXPECT_EQ(sha.GetAsHexToBase64().size(), 88);
    EXPECT_EQ(sha.GetBase64Encode().size(), 44);
    // Set after hashing, yet it still applies: the hex text is formed when asked for.
    sha.LowerHexCase = false;
    EXPECT_EQ(sha.GetAsHexString().left(8), QStringLiteral("5FECEB66"));
    EXPECT_EQ(TMyHashesClass(QStringLiteral("SHA-1")).HashString(QStringLiteral("abc")).GetAsHexString(),
              QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    // A null string is hashed as an empty message, not refused.
    EXPECT_EQ(TMyHashesClass(QStringLiteral("SHA3-256")).HashString(QString()).GetAsHexString().left(16),
              QStringLiteral("a7ffc6f8bf1ed766"));
    // Names are exact; an unknown one leaves no digest to take.
    TMyHashesClass unknown(QStringLiteral("sha-256"));
    EXPECT_EQ(unknown.Hash(), nullptr);
    EXPECT_THROW(unknown.HashString(QStringLiteral("x")), EInvoiceHashError);
    EXPECT_EQ(TMyHashesClass::EncodeBase64(QByteArray()), QString());
    EXPECT_EQ(TMyHashesClass::EncodeBase64(QStringLiteral("ab")), QStringLiteral("YWI="));
}
