/*
 * Checks key handling, ECDSA signing, certificate reading and certificate requests by comparing
 * TSimpleSSL's results with sample invoices, fixed expectations and OpenSSL called directly. Key
 * and certificate text mostly goes in through SetSignData, results come out through the getters,
 * and signatures are checked against a public key by the fixture's verifies. Requests take a
 * second road: property values go through ZatcaGenerateCSR, and readCsr parses the result back
 * into plain lists to compare. The tests of signatures prepared ahead depend on call order and on
 * a process-wide part, reached through TEcdsaAhead, that one signer starts and another may take.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "EinvoiceFixtures.h"
#include "einvoice/InvoiceHash.h"
#include "einvoice/SimpleSSL.h"
#include "einvoice/ZatcaCsr.h"
#include "foundation/SimpleStringList.h"
#include "support/TestEnv.h"

using namespace einv_test;

namespace {

// The first entry has a second role: the certificate test reads it alone and expects literals that
// belong to its certificate, so reordering the list breaks that test.
const char *const kSampleFiles[] = {"samples/simplified-invoice.xml", "samples/standard-credit-note.xml",
                                "samples/standard-invoice.xml"};

// Runs the command line tool with Input on its standard input. ExitCode becomes -1 when the
// process crashed, which keeps a crash apart from the tool's own exit codes.
QString runOpenssl(const QStringList &Args, const QByteArray &Input, int &ExitCode)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), Args);
    p.write(Input);
    // Ends the tool's standard input. A command that reads its request from there would otherwise
    // keep waiting for more until the 30 seconds ran out.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Standard output comes first, so anything the tool writes to standard error lands after a PEM
    // block and not inside it.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Converts from whatever ASN.1 string type the value has. OpenSSL allocates the buffer, so it is
// released here; a failed conversion gives a null string, and freeing the null pointer is
// harmless.
QString utf8(const ASN1_STRING *S)
{
    unsigned char *out = nullptr;
    const int n = ASN1_STRING_to_UTF8(&out, S);
    const QString s = n >= 0 ? QString::fromUtf8(reinterpret_cast<char *>(out), n) : QString();
    OPENSSL_free(out);
    return s;
}

// What a request says: its subject and directory name as "name=value" in order (with the
// value's ASN.1 type for the directory name), and the raw value of the template extension.
struct CsrFacts
{
    QStringList subject;
    QStringList dirName;
    QByteArray templateExt;
};

// Returns empty facts when the PEM does not parse, so the caller's comparisons fail instead of a
// null request being read. Everything is copied into Qt types before the OpenSSL objects are
// freed.
CsrFacts readCsr(const QString &Pem)
{
    CsrFacts facts;
    // The memory BIO reads these bytes in place without copying them, so they need a name and must
    // outlive it.
    const QByteArray pem = Pem.toLatin1();
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    X509_REQ *req = PEM_read_bio_X509_REQ(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!req)
        return facts;
    // Borrowed from the request: not freed here, and valid only until X509_REQ_free.
    const X509_NAME *subject = X509_REQ_get_subject_name(req);
    for (int i = 0; i < X509_NAME_entry_count(subject); ++i) {
        const X509_NAME_ENTRY *e = X509_NAME_get_entry(subject, i);
        facts.subject << QString::fromLatin1(OBJ_nid2sn(OBJ_obj2nid(X509_NAME_ENTRY_get_object(e)))) +
                             QLatin1Char('=') + utf8(X509_NAME_ENTRY_get_data(e));
    }
    // Unlike the subject, this stack is the caller's to free. For a request without extensions it
    // is null; OpenSSL then counts -1 entries and the loops do not run.
    STACK_OF(X509_EXTENSION) *exts = X509_REQ_get_extensions(req);
    for (int i = 0; i < sk_X509_EXTENSION_num(exts); ++i) {
        X509_EXTENSION *ext = sk_X509_EXTENSION_value(exts, i);
        char oid[80];
        // The final 1 asks for the dotted number. Without it a name registered for the identifier,
        // as AddCsrCustomExt may do, could be returned and the comparison below would not match.
        OBJ_obj2txt(oid, sizeof oid, X509_EXTENSION_get_object(ext), 1);
        const ASN1_OCTET_STRING *data = X509_EXTENSION_get_data(ext);
        if (qstrcmp(oid, "1.3.6.1.4.1.311.20.2") == 0)
            facts.templateExt = QByteArray(reinterpret_cast<const char *>(ASN1_STRING_get0_data(data)),
                                           ASN1_STRING_length(data));
    }
    // Decodes the alternative names into a structure of their own, which is why they are freed
    // separately from the extension stack.
    auto *names = static_cast<GENERAL_NAMES *>(X509V3_get_d2i(exts, NID_subject_alt_name, nullptr, nullptr));
    for (int i = 0; i < sk_GENERAL_NAME_num(names); ++i) {
        const GENERAL_NAME *gen = sk_GENERAL_NAME_value(names, i);
        // The value is a union, so directoryName may be read only when the type says it is a
        // directory name.
        if (gen->type != GEN_DIRNAME)
            continue;
        const X509_NAME *dn = gen->d.directoryName;
        for (int j = 0; j < X509_NAME_entry_count(dn); ++j) {
            const X509_NAME_ENTRY *e = X509_NAME_get_entry(dn, j);
            const ASN1_STRING *v = X509_NAME_ENTRY_get_data(e);
            // The suffix makes a value with the right text but another string type, such as
            // PrintableString, differ from the expected entry.
            facts.dirName << QString::fromLatin1(OBJ_nid2sn(OBJ_obj2nid(X509_NAME_ENTRY_get_object(e)))) +
                                 QLatin1Char('=') + utf8(v) +
                                 (ASN1_STRING_type(v) == V_ASN1_UTF8STRING ? QString() : QStringLiteral(" (not UTF-8)"));
        }
    }
    GENERAL_NAMES_free(names);
    sk_X509_EXTENSION_pop_free(exts, X509_EXTENSION_free);
    X509_REQ_free(req);
    return facts;
}

} // namespace

// The getters must reproduce the exact spelling the signed invoice carries: the issuer with a
// comma and a space between its parts, the serial in decimal. The literals next to them pin the
// same facts independently of the XML lookup.
TEST(SimpleSSL, CertificateFactsMatchWhatTheSamplesCarry)
{
    const QString xml = QString::fromUtf8(referenceFile(QString::fromLatin1(kSampleFiles[0])));
    TSimpleSSL ssl;
    ssl.SetSignData(QString(), firstElementText(xml, QStringLiteral("ds:X509Certificate")), QString());
    EXPECT_EQ(ssl.GetCerificteIssure(), firstElementText(xml, QStringLiteral("ds:X509IssuerName")));
    EXPECT_EQ(ssl.GetCerificteIssure(), QStringLiteral("CN=TSZEINVOICE-SubCA-1, DC=extgazt, DC=gov, DC=local"));
    EXPECT_EQ(ssl.GetCerificteSerialDecimal(), firstElementText(xml, QStringLiteral("ds:X509SerialNumber")));
    EXPECT_EQ(ssl.GetCerificteSerial(), QStringLiteral("6f00007fcb5e9ba8e782bd7a0f000100007fcb"));
    // The digest is encoded as base64 of its hexadecimal text: 32 bytes make 64 hex characters and
    // so 88 of base64. Encoding the raw bytes would give 44 and would not match the invoice.
    const QString certHash = TMyHashesClass(QStringLiteral("SHA-256")).HashString(ssl.GetCerificteBase64()).GetAsHexToBase64();
    EXPECT_EQ(certHash,
              QStringLiteral("YTJkM2JhYTcwZTBhZTAxOGYwODMyNzY3NTdkZDM3YzhjY2IxOTIyZDZhM2RlZGJiMGY0NDUzZWJhYWI4MDhmYg=="));
    EXPECT_TRUE(xml.contains(QStringLiteral("<ds:DigestValue>") + certHash + QStringLiteral("</ds:DigestValue>")));

    TSimpleSSL own;
    // Here the certificate goes in with its PEM armour, above it went in as the bare body from the
    // XML; both forms have to load.
    own.SetSignData(QString(), AddPEM(certPem(), pemCertificate), QString());
    EXPECT_EQ(TMyHashesClass(QStringLiteral("SHA-256")).HashString(own.GetCerificteBase64()).GetAsHexToBase64(),
              QStringLiteral("Y2U5MzY5MTFiOTA4NTc0YmI2NjExNDFlMzBkNmM2YTljZWMxYjRlZDFmYWE3NjE1NjVlNDQzNjA3ODdkYzZjZQ=="));
    EXPECT_EQ(own.GetPublicKeyBase64(), QString::fromLatin1(own.ReadPublicKey().toBase64()));
    // Both certificates are of the same key.
    EXPECT_EQ(own.ReadPublicKey(), ssl.ReadPublicKey());
}

TEST(SimpleSSL, TheSamplesSignaturesVerifyOverTheirHashBytes)
{
    const QByteArray publicKey = certPublicKey();
    // 88 bytes is a DER SubjectPublicKeyInfo with an uncompressed secp256k1 point: 23 bytes of
    // header and 65 of point. A key on prime256v1 would take 91.
    ASSERT_EQ(publicKey.size(), 88);
    for (const char *file : kSampleFiles) {
        const QString xml = QString::fromUtf8(referenceFile(QString::fromLatin1(file)));
        // The signature covers the decoded 32 bytes, not the base64 text the hash function
        // returns.
        const QByteArray hash = QByteArray::fromBase64(CalcInvoiceHashBase64Encode(xml).toLatin1());
        const QByteArray signature = QByteArray::fromBase64(firstElementText(xml, QStringLiteral("ds:SignatureValue")).toLatin1());
        EXPECT_EQ(hash.size(), 32);
        EXPECT_TRUE(verifies(publicKey, hash, signature)) << file;
    }
}

TEST(SimpleSSL, SignsWithTheKeyInEveryArmourAndEverySignatureDiffers)
{
    const QByteArray publicKey = certPublicKey();
    const QByteArray hash = QByteArray::fromBase64("r/2si60BEew0NQCHNHNejowLDLjVNV/VTT/P8QSLxMk=");
    QString pem = AddPEM(keyBody(), pemEcPrivateKey);
    // A body broken into lines of 64 with CR LF, as files from elsewhere come.
    QString crlf = QString::fromLatin1(PemIds[pemEcPrivateKey].CBs) + QStringLiteral("\r\n");
    // The last piece may be shorter than 64, since mid stops at the end of the body.
    for (int i = 0; i < keyBody().size(); i += 64)
        crlf += keyBody().mid(i, 64) + QStringLiteral("\r\n");
    crlf += QString::fromLatin1(PemIds[pemEcPrivateKey].CBe) + QStringLiteral("\r\n");
    QList<QByteArray> signatures;
    // The same key three ways: bare body, armoured, and armoured with CR LF line ends.
    for (const QString &key : {keyBody(), pem, crlf}) {
        TSimpleSSL ssl;
        ssl.SetSignData(key, certPem(), QString());
        ASSERT_TRUE(ssl.SignData(hash)) << ssl.ErrorMsg().toStdString();
        EXPECT_TRUE(verifies(publicKey, hash, ssl.GetSignedData()));
        // Key and hash are the same on each pass, so equal bytes here would mean that a nonce was
        // used again.
        EXPECT_FALSE(signatures.contains(ssl.GetSignedData()));
        signatures << ssl.GetSignedData();
        // Signing again replaces the signer's stored signature; the first one was copied into the
        // list above and is what the next line compares with.
        ASSERT_TRUE(ssl.SignData(hash));
        EXPECT_NE(ssl.GetSignedData(), signatures.last()); // ECDSA is randomised
    }
}

namespace {

// The r of a DER ECDSA signature, in hexadecimal (empty when it does not read).
QByteArray signatureR(const QByteArray &Der)
{
    // The decoder moves the pointer it is given, so it gets a local one and the byte array stays
    // as it was.
    const auto *p = reinterpret_cast<const unsigned char *>(Der.constData());
    ECDSA_SIG *sig = d2i_ECDSA_SIG(nullptr, &p, long(Der.size()));
    if (!sig)
        return QByteArray();
    // The number is borrowed from the signature and goes with it, while the hex text is a separate
    // allocation that has to be freed.
    char *hex = BN_bn2hex(ECDSA_SIG_get0_r(sig));
    const QByteArray r(hex);
    OPENSSL_free(hex);
    ECDSA_SIG_free(sig);
    return r;
}

} // namespace

// A signature whose nonce was made ahead verifies as one made in one step, and the nonce
// serves once: the next signature (none made ahead) and the one after a second part made
// ahead each have an r of their own. A signer without its key makes nothing ahead.
TEST(SimpleSSL, ASignatureMadeAheadVerifiesAndItsNonceServesOnce)
{
    const QByteArray publicKey = certPublicKey();
    const QByteArray hash = QByteArray::fromBase64("r/2si60BEew0NQCHNHNejowLDLjVNV/VTT/P8QSLxMk=");
    TSimpleSSL ssl;
    ssl.SetSignData(keyBody(), certPem(), QString());
    // One signer goes through all three passes, so a prepared part left over from the first would
    // show in the second as a repeated r.
    QList<QByteArray> rs;
    for (const bool ahead : {true, false, true}) {
        SCOPED_TRACE(ahead ? "made ahead" : "in one step");
        if (ahead) {
            ASSERT_TRUE(ssl.PrepareSignature());
        }
        ASSERT_TRUE(ssl.SignData(hash)) << ssl.ErrorMsg().toStdString();
        EXPECT_TRUE(verifies(publicKey, hash, ssl.GetSignedData()));
        const QByteArray r = signatureR(ssl.GetSignedData());
        ASSERT_FALSE(r.isEmpty());
        // In ECDSA r is derived from the nonce alone, not from the key or the hash. Comparing r
        // therefore finds a reused nonce even where the signatures as a whole differ.
        EXPECT_FALSE(rs.contains(r));
        rs << r;
    }
    TSimpleSSL none;
    EXPECT_FALSE(none.PrepareSignature());
}

// A part made on the process's thread serves the next signer that prepares a signature,
// whatever its key on the curve, and that signer alone: the one preparing after it makes
// its own. Every signature verifies with its signer's key, each with an r of its own.
TEST(SimpleSSL, APartMadeOnItsThreadServesOneNextSignerWhateverItsKey)
{
    TSimpleSSL maker;
    TEvpPKeyPtr key = maker.GenerateEccKey(QStringLiteral("secp256k1"));
    ASSERT_TRUE(key);
    unsigned char *der = nullptr;
    // With a null pointer to start from, OpenSSL allocates the buffer itself. The DER form written
    // is the one verifies takes, the same as certPublicKey gives.
    const int n = i2d_PUBKEY(key.get(), &der);
    const QByteArray otherPublicKey(reinterpret_cast<const char *>(der), n);
    OPENSSL_free(der);
    TSimpleSSL unit, other;
    unit.SetSignData(keyBody(), certPem(), QString());
    // No certificate is given: signing needs the private key only.
    other.SetSignData(StripPEM(maker.GenerateEccPrivateKey(key.get()), pemEcPrivateKey), QString(), QString());
    const QByteArray unitPublicKey = certPublicKey();
    const QByteArray hash = QByteArray::fromBase64("r/2si60BEew0NQCHNHNejowLDLjVNV/VTT/P8QSLxMk=");
    struct Signer
    {
        TSimpleSSL *ssl;
        const QByteArray *publicKey;
    };
    const Signer u{&unit, &unitPublicKey}, o{&other, &otherPublicKey};
    const struct
    {
        const char *name;
        Signer starts, takes, after;
    } cases[] = {
        {"started and taken by one signer", u, u, o},
        {"taken by a signer of another key", u, o, u},
        {"started by that signer, taken back", o, u, o},
    };
    QList<QByteArray> rs;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.starts.ssl->PrepareNextSignatureInBackground();
        // True already before the wait, so a part still being made counts as in hand.
        EXPECT_TRUE(TEcdsaAhead::NextInHand());
        // Waiting here takes the timing of the thread out of the case: the part is finished before
        // the taker asks for it.
        ASSERT_TRUE(TEcdsaAhead::WaitNextMade());
        ASSERT_TRUE(c.takes.ssl->PrepareSignature());
        EXPECT_FALSE(TEcdsaAhead::NextInHand());
        ASSERT_TRUE(c.after.ssl->PrepareSignature());
        // Both signers prepared before either signs, so two parts are held at once. Over the three
        // cases the list collects six values of r, each checked against those before it.
        for (const Signer &s : {c.takes, c.after}) {
            ASSERT_TRUE(s.ssl->SignData(hash)) << s.ssl->ErrorMsg().toStdString();
            // In the second case the part was started by unit but used by other, and it must
            // verify with other's key: the part is not bound to the signer that started it.
            EXPECT_TRUE(verifies(*s.publicKey, hash, s.ssl->GetSignedData()));
            const QByteArray r = signatureR(s.ssl->GetSignedData());
            ASSERT_FALSE(r.isEmpty());
            EXPECT_FALSE(rs.contains(r));
            rs << r;
        }
    }
    // A signer without a key starts nothing.
    TSimpleSSL none;
    // Each case above took the part it started, so nothing is in hand at this point and the result
    // below reflects this call alone.
    none.PrepareNextSignatureInBackground();
    EXPECT_FALSE(TEcdsaAhead::NextInHand());
}

TEST(SimpleSSL, WhatCannotBeLoadedCannotSign)
{
    // A PKCS#8 key is not the traditional EC form the units keep.
    EVP_PKEY *key = EVP_EC_gen("secp256k1");
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const QString pkcs8 = QString::fromLatin1(data, int(BIO_get_mem_data(bio, &data)));
    BIO_free(bio);
    EVP_PKEY_free(key);
    ASSERT_TRUE(pkcs8.startsWith(QString::fromLatin1(PemIds[pemPrivateKey].CBs)));
    TSimpleSSL ssl;
    ssl.SetSignData(pkcs8, QString(), QString());
    EXPECT_FALSE(ssl.SignData(QByteArray("x")));
    EXPECT_NE(ssl.ErrorCode(), 0u);
    EXPECT_FALSE(ssl.ErrorMsg().isEmpty()); // the library's reason

    TSimpleSSL none;
    EXPECT_FALSE(none.SignData(QByteArray("x")));
    EXPECT_EQ(none.ErrorCode(), 101u);
    EXPECT_TRUE(none.GetSignatureP1363Bytes().isEmpty());
    // The newer failure replaces the older code: 101 came from signing without a key, 102 from
    // asking for certificate data without a certificate.
    EXPECT_EQ(none.ErrorCode(), 102u);
    EXPECT_TRUE(none.GetCerificteIssure().isEmpty());
    // Nothing empty was kept: a certificate loaded later gives its facts.
    none.SetSignData(QString(), certPem(), QString());
    // The value comes from the certificate, as no key is loaded. An odd length such as 71 cannot
    // be two halves of equal width, so despite the name this is not a fixed-width pair of r and s.
    EXPECT_EQ(none.GetSignatureP1363Bytes().size(), 71);
    EXPECT_EQ(none.ReadPublicKey().size(), 88);
    // The certificate also loads from a file; a missing file is error 102.
    const QString file = testenv::scratchDir() + QStringLiteral("/cert.pem");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AddPEM(certPem(), pemCertificate).toLatin1());
    // Closing flushes the text to disk before another object opens the file.
    f.close();
    TSimpleSSL fromFile;
    // Setting the path is enough: the getter loads the certificate by itself on first use.
    fromFile.CertificateFile = file;
    EXPECT_EQ(fromFile.GetCerificteSerialDecimal(), none.GetCerificteSerialDecimal());
    fromFile.CertificateFile = file + QStringLiteral(".missing");
    // Drops the certificate already loaded, so that the next load has to go to the new path.
    fromFile.FreeCertData();
    EXPECT_FALSE(fromFile.LoadCertificateData());
    EXPECT_EQ(fromFile.ErrorCode(), 102u);
}

TEST(SimpleSSL, IssuerOfASingleAttributeHasNoSeparator)
{
    int rc = 0;
    // A self-signed certificate has its subject as issuer, so a subject of one CN gives the
    // one-part issuer needed. The key is thrown away, and -nodes keeps the tool from asking for a
    // passphrase.
    const QString pem = runOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                    QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                                    QStringLiteral("-keyout"), QStringLiteral("/dev/null"), QStringLiteral("-subj"),
                                    QStringLiteral("/CN=Solo Issuer"), QStringLiteral("-days"), QStringLiteral("1")},
                                   {}, rc);
    ASSERT_EQ(rc, 0) << pem.toStdString();
    TSimpleSSL ssl;
    // Cuts off whatever precedes the certificate block. Text the tool wrote to standard error may
    // still follow it.
    ssl.SetSignData(QString(), pem.mid(pem.indexOf(QString::fromLatin1(PemIds[pemCertificate].CBs))), QString());
    EXPECT_EQ(ssl.GetCerificteIssure(), QStringLiteral("CN=Solo Issuer"));
}

TEST(SimpleSSL, NewKeysAreTraditionalEcBlocksThatSign)
{
    TSimpleSSL ssl;
    TEvpPKeyPtr key = ssl.GenerateEccKey(QStringLiteral("secp256k1"));
    ASSERT_TRUE(key);
    const QString pem = ssl.GenerateEccPrivateKey(key.get());
    EXPECT_TRUE(pem.startsWith(QString::fromLatin1(PemIds[pemEcPrivateKey].CBs)));
    // The text ends with the END line itself, with no line break after it.
    EXPECT_TRUE(pem.endsWith(QString::fromLatin1(PemIds[pemEcPrivateKey].CBe)));
    TSimpleSSL signer;
    signer.SetSignData(StripPEM(pem, pemEcPrivateKey), QString(), QString());
    // Four bytes of input, where other tests pass 32: SignData is not limited to the length of a
    // hash.
    ASSERT_TRUE(signer.SignData(QByteArray("data")));
    unsigned char *der = nullptr;
    const int n = i2d_PUBKEY(key.get(), &der);
    const QByteArray publicKey(reinterpret_cast<const char *>(der), n);
    OPENSSL_free(der);
    // Checking with the public half of the generated key object proves that the exported text
    // holds that same key.
    EXPECT_TRUE(verifies(publicKey, QByteArray("data"), signer.GetSignedData()));
    EXPECT_FALSE(ssl.GenerateEccKey(QStringLiteral("no-such-curve")));
    EXPECT_NE(ssl.ErrorCode(), 0u);
}

TEST(SimpleSSL, CertificateRequestsFromTheAuthoritysInputs)
{
    const QDir dir(testenv::sharedDir() + QStringLiteral("/testdata/einvoice/csr"));
    const QStringList files = dir.entryList({QStringLiteral("*.properties")}, QDir::Files, QDir::Name);
    // The exact count stops the loop below from passing over an empty or incomplete directory; it
    // has to change when an input is added.
    ASSERT_EQ(files.size(), 5);
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        TSimpleStringList keys;
        ASSERT_TRUE(keys.LoadFromFile(dir.filePath(name)));
        TSimpleSSL ssl;
        TEvpPKeyPtr key = ssl.GenerateEccKey(QStringLiteral("secp256k1"));
        const QString csr = ZatcaGenerateCSR(ssl, key.get(), keys, QString::fromLatin1(ZatcaPhases[zpDeveloperPortal].TemplateName));
        ASSERT_FALSE(csr.isEmpty()) << ssl.ErrorMsg().toStdString();
        EXPECT_TRUE(csr.startsWith(QString::fromLatin1(PemIds[pemCertRequest].CBs)));

        int rc = 0;
        // The request is piped in, and -verify checks its signature with the public key it
        // contains, in a process apart from the code under test.
        const QString out = runOpenssl({QStringLiteral("req"), QStringLiteral("-verify"), QStringLiteral("-noout")},
                                       csr.toLatin1(), rc);
        EXPECT_EQ(rc, 0) << out.toStdString();

        const CsrFacts facts = readCsr(csr);
        QStringList subject;
        // An empty country property falls back to SA, so the subject starts with a country in
        // either case.
        subject << QStringLiteral("C=") + (keys.Values(QStringLiteral("csr.country.name")).isEmpty()
                                              ? QStringLiteral("SA")
                                              : keys.Values(QStringLiteral("csr.country.name")));
        // The lists are compared in order, so this table fixes the sequence OU, O, CN. A property
        // without a value must leave no attribute at all, not an empty one.
        const struct
        {
            const char *field, *key;
        } rest[] = {{"OU", "csr.organization.unit.name"}, {"O", "csr.organization.name"}, {"CN", "csr.common.name"}};
        for (const auto &r : rest)
            if (!keys.Values(QString::fromLatin1(r.key)).isEmpty())
                subject << QString::fromLatin1(r.field) + QLatin1Char('=') + keys.Values(QString::fromLatin1(r.key));
        EXPECT_EQ(facts.subject, subject);
        // The raw value is DER: 0x0c is the tag of a UTF8String and 0x15 its length, 21, for
        // TSTZATCA-Code-Signing.
        EXPECT_EQ(facts.templateExt, QByteArray("\x0c\x15TSTZATCA-Code-Signing"));
        QStringList dirName;
        const struct
        {
            // SN is OpenSSL's short name for the surname attribute; the attribute serialNumber
            // would read back under its full name and fail the comparison.
            const char *field, *key;
        } dn[] = {{"SN", "csr.serial.number"},
                  {"UID", "csr.organization.identifier"},
                  {"title", "csr.invoice.type"},
                  {"registeredAddress", "csr.location.address"},
                  {"businessCategory", "csr.industry.business.category"}};
        for (const auto &d : dn)
            if (!keys.Values(QString::fromLatin1(d.key)).isEmpty())
                dirName << QString::fromLatin1(d.field) + QLatin1Char('=') + keys.Values(QString::fromLatin1(d.key));
        EXPECT_EQ(facts.dirName, dirName);
        // The expected lists come from the same loaded properties as the request, so a misread
        // encoding could agree with itself. The literal Arabic text rules that out.
        if (name.contains(QLatin1String("-AR"))) {
            EXPECT_TRUE(facts.dirName.contains(QStringLiteral("businessCategory=الأنشطة العقارية")));
        }
    }
}

TEST(SimpleSSL, RequestValuesAreTakenAsTheyAreWhateverTheyHold)
{
    TSimpleStringList keys;
    keys.SetValues(QStringLiteral("csr.common.name"), QStringLiteral("TST-1-399999999900003"));
    // Dollar, hash, quotes and backslash all have a meaning in OpenSSL's configuration syntax;
    // here they must arrive as plain characters.
    keys.SetValues(QStringLiteral("csr.organization.name"), QStringLiteral("A$B #1 \"quoted\" 'x' \\ end"));
    // Line breaks followed by a section header would open a new section if the value were pasted
    // into configuration text. It must stay one address value and add no extension.
    keys.SetValues(QStringLiteral("csr.location.address"),
                   QStringLiteral("Street 1\r\n[ v3_req ]\r\nbasicConstraints=CA:TRUE"));
    keys.SetValues(QStringLiteral("csr.serial.number"), QStringLiteral("1-TST|2-TST|3-$csr.common.name"));
    TSimpleSSL ssl;
    TEvpPKeyPtr key = ssl.GenerateEccKey(QStringLiteral("secp256k1"));
    const QString csr = ZatcaGenerateCSR(ssl, key.get(), keys, QString::fromLatin1(ZatcaPhases[zpProduction].TemplateName));
    ASSERT_FALSE(csr.isEmpty()) << ssl.ErrorMsg().toStdString();
    const CsrFacts facts = readCsr(csr);
    // O precedes CN although the common name was set first: the order comes from the generator,
    // not from the property list.
    EXPECT_EQ(facts.subject, QStringList({QStringLiteral("C=SA"), QStringLiteral("O=A$B #1 \"quoted\" 'x' \\ end"),
                                          QStringLiteral("CN=TST-1-399999999900003")}));
    // CR and LF each become one space, hence the two spaces around the bracketed part, and the $
    // reference is kept as written, not expanded.
    EXPECT_EQ(facts.dirName, QStringList({QStringLiteral("SN=1-TST|2-TST|3-$csr.common.name"),
                                          QStringLiteral("registeredAddress=Street 1  [ v3_req ]  basicConstraints=CA:TRUE")}));
    EXPECT_EQ(facts.templateExt, QByteArray("\x0c\x12ZATCA-Code-Signing"));

    // The template extension's identifier is registered once.
    const int nid = ssl.AddCsrCustomExt(QStringLiteral("1.3.6.1.4.1.311.20.2"));
    EXPECT_GT(nid, 0);
    EXPECT_EQ(ssl.AddCsrCustomExt(QStringLiteral("1.3.6.1.4.1.311.20.2")), nid);
    // A fresh object gets the same number, because OpenSSL's table of identifiers belongs to the
    // process and not to one TSimpleSSL.
    EXPECT_EQ(TSimpleSSL().AddCsrCustomExt(QStringLiteral("1.3.6.1.4.1.311.20.2")), nid);
}

TEST(SimpleSSL, PemArmour)
{
    const QString body = QStringLiteral("QUJD");
    const QString pem = AddPEM(body, pemCertificate);
    EXPECT_EQ(pem, QStringLiteral("-----BEGIN CERTIFICATE-----\nQUJD\n-----END CERTIFICATE-----"));
    // Text that already has the armour comes back unchanged, so callers may add it without
    // checking first.
    EXPECT_EQ(AddPEM(pem, pemCertificate), pem);
    // Stripping also removes the leading blanks and the line breaks inside the body, which leaves
    // one unbroken run of base64.
    EXPECT_EQ(StripPEM(QStringLiteral("  -----BEGIN CERTIFICATE-----\r\nQU\r\nJD\r\n-----END CERTIFICATE-----\r\n"),
                       pemCertificate),
              body);
    EXPECT_EQ(StripPEM(pem, pemEcPrivateKey), pem); // another kind of block is left alone
}
