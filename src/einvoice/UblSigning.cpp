// The signing of an e-invoice: the invoice hash of the unsigned text, its ECDSA signature,
// the XAdES signed properties from two fixed templates (one hashed, one embedded), the
// signature extension in place of the empty "ext:UBLExtension" and the QR payload in place
// of "$QR". The templates are texts of fixed lines: verifiers see their white space.

#include <QBuffer>
#include <algorithm>

#include <openssl/evp.h>

#include "einvoice/DataSigner.h"
#include "einvoice/InvoiceHash.h"
#include "einvoice/QrTLV.h"
#include "einvoice/UblInvoiceBase.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"

namespace {

// These identifiers are macros so that they join neighbouring string literals inside the templates
// at compile time. DSIG_NS is also used as a prefix: the Type of the second reference is made by
// putting "SignatureProperties" straight after its closing "#".
#define XADES_NS "http://uri.etsi.org/01903/v1.3.2#"
#define DSIG_NS "http://www.w3.org/2000/09/xmldsig#"
#define SHA256_ID "http://www.w3.org/2001/04/xmlenc#sha256"
#define C14N11_ID "http://www.w3.org/2006/12/xml-c14n11"
#define ECDSA256_ID "http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256"
#define XPATH_ID "http://www.w3.org/TR/1999/REC-xpath-19991116"

// Each template line is built from its exact indent, with no line end; the callers join the lines
// with a single "\n", so no break follows the last one. The text is read as Latin-1, so template
// lines must keep to that range.
QString line(int Spaces, const char *Text) { return QString(Spaces, QLatin1Char(' ')) + QString::fromLatin1(Text); }

// The signed properties: Hashed gives the form whose digest is referenced (its four "ds"
// elements declare their namespace, the digest method closes itself), else the form that
// is embedded.
QString signedPropertiesTemplate(bool Hashed)
{
    // The first line has no indent because the place that takes the embedded form,
    // "$SET_SIGNED_PROPERTIES_XML", is already indented by 32 spaces; the closing tag brings its
    // own 32. A change of spacing in the hashed form changes the digest, so both forms must be
    // edited together.
    QStringList l;
    l << line(0, "<xades:SignedProperties xmlns:xades=\"" XADES_NS "\" Id=\"xadesSignedProperties\">")
      << line(36, "<xades:SignedSignatureProperties>")
      << line(40, "<xades:SigningTime>$SET_SIGN_TIMESTAMP</xades:SigningTime>")
      << line(40, "<xades:SigningCertificate>") << line(44, "<xades:Cert>") << line(48, "<xades:CertDigest>");
    // Both branches keep the same line count, indents and "$SET_" names, which lets
    // FillSignedProperties fill either form with the same values.
    if (Hashed)
        l << line(52, "<ds:DigestMethod xmlns:ds=\"" DSIG_NS "\" Algorithm=\"" SHA256_ID "\"/>")
          << line(52, "<ds:DigestValue xmlns:ds=\"" DSIG_NS "\">$SET_CERTIFICATE_HASH</ds:DigestValue>");
    else
        l << line(52, "<ds:DigestMethod Algorithm=\"" SHA256_ID "\"></ds:DigestMethod>")
          << line(52, "<ds:DigestValue>$SET_CERTIFICATE_HASH</ds:DigestValue>");
    l << line(48, "</xades:CertDigest>") << line(48, "<xades:IssuerSerial>");
    if (Hashed)
        l << line(52, "<ds:X509IssuerName xmlns:ds=\"" DSIG_NS "\">$SET_CERTIFICATE_ISSUER</ds:X509IssuerName>")
          << line(52, "<ds:X509SerialNumber xmlns:ds=\"" DSIG_NS
                      "\">$SET_CERTIFICATE_SERIAL_NUMBER</ds:X509SerialNumber>");
    else
        l << line(52, "<ds:X509IssuerName>$SET_CERTIFICATE_ISSUER</ds:X509IssuerName>")
          << line(52, "<ds:X509SerialNumber>$SET_CERTIFICATE_SERIAL_NUMBER</ds:X509SerialNumber>");
    l << line(48, "</xades:IssuerSerial>") << line(44, "</xades:Cert>") << line(40, "</xades:SigningCertificate>")
      << line(36, "</xades:SignedSignatureProperties>") << line(32, "</xades:SignedProperties>");
    return l.join(QLatin1Char('\n'));
}

QString extensionTemplate()
{
    // The first reference leaves out ext:UBLExtensions, cac:Signature and the QR document
    // reference through its three XPath transforms. That is why the signature and the QR payload
    // can be put into the invoice after its hash is taken without changing that hash. The first
    // line has no indent since the block takes the place of an element whose indent stays in the
    // invoice text.
    const QStringList l = {
        line(0, "<ext:UBLExtension>"),
        line(8, "<ext:ExtensionURI>urn:oasis:names:specification:ubl:dsig:enveloped:xades</ext:ExtensionURI>"),
        line(8, "<ext:ExtensionContent>"),
        line(12, "<sig:UBLDocumentSignatures"),
        line(20, "xmlns:sac=\"urn:oasis:names:specification:ubl:schema:xsd:SignatureAggregateComponents-2\""),
        line(20, "xmlns:sbc=\"urn:oasis:names:specification:ubl:schema:xsd:SignatureBasicComponents-2\""),
        line(20, "xmlns:sig=\"urn:oasis:names:specification:ubl:schema:xsd:CommonSignatureComponents-2\">"),
        line(16, "<sac:SignatureInformation>"),
        line(20, "<cbc:ID>urn:oasis:names:specification:ubl:signature:1</cbc:ID>"),
        line(20, "<sbc:ReferencedSignatureID>urn:oasis:names:specification:ubl:signature:Invoice</sbc:ReferencedSignatureID>"),
        line(20, "<ds:Signature Id=\"signature\" xmlns:ds=\"" DSIG_NS "\">"),
        line(24, "<ds:SignedInfo>"),
        line(28, "<ds:CanonicalizationMethod"),
        line(36, "Algorithm=\"" C14N11_ID "\"/>"),
        line(28, "<ds:SignatureMethod"),
        line(36, "Algorithm=\"" ECDSA256_ID "\"/>"),
        line(28, "<ds:Reference Id=\"invoiceSignedData\" URI=\"\">"),
        line(32, "<ds:Transforms>"),
        line(36, "<ds:Transform"),
        line(44, "Algorithm=\"" XPATH_ID "\">"),
        line(40, "<ds:XPath>not(//ancestor-or-self::ext:UBLExtensions)</ds:XPath>"),
        line(36, "</ds:Transform>"),
        line(36, "<ds:Transform"),
        line(44, "Algorithm=\"" XPATH_ID "\">"),
        line(40, "<ds:XPath>not(//ancestor-or-self::cac:Signature)</ds:XPath>"),
        line(36, "</ds:Transform>"),
        line(36, "<ds:Transform"),
        line(44, "Algorithm=\"" XPATH_ID "\">"),
        line(40, "<ds:XPath>not(//ancestor-or-self::cac:AdditionalDocumentReference[cbc:ID='QR'])</ds:XPath>"),
        line(36, "</ds:Transform>"),
        line(36, "<ds:Transform"),
        line(44, "Algorithm=\"" C14N11_ID "\"/>"),
        line(32, "</ds:Transforms>"),
        line(32, "<ds:DigestMethod"),
        line(40, "Algorithm=\"" SHA256_ID "\"/>"),
        line(32, "<ds:DigestValue>$SET_INVOICE_HASH</ds:DigestValue>"),
        line(28, "</ds:Reference>"),
        line(28, "<ds:Reference"),
        line(36, "Type=\"" DSIG_NS "SignatureProperties\""),
        line(36, "URI=\"#xadesSignedProperties\">"),
        line(32, "<ds:DigestMethod"),
        line(40, "Algorithm=\"" SHA256_ID "\"/>"),
        line(32, "<ds:DigestValue>$SET_SIGNED_PROPERTIES_HASH</ds:DigestValue>"),
        line(28, "</ds:Reference>"),
        line(24, "</ds:SignedInfo>"),
        line(24, "<ds:SignatureValue>$SET_DIGITAL_SIGNATURE</ds:SignatureValue>"),
        line(24, "<ds:KeyInfo>"),
        line(28, "<ds:X509Data>"),
        line(32, "<ds:X509Certificate>$SET_CERTIFICATE</ds:X509Certificate>"),
        line(28, "</ds:X509Data>"),
        line(24, "</ds:KeyInfo>"),
        line(24, "<ds:Object>"),
        line(28, "<xades:QualifyingProperties Target=\"signature\""),
        line(56, "xmlns:xades=\"" XADES_NS "\">"),
        line(32, "$SET_SIGNED_PROPERTIES_XML"),
        line(28, "</xades:QualifyingProperties>"),
        line(24, "</ds:Object>"),
        line(20, "</ds:Signature>"),
        line(16, "</sac:SignatureInformation>"),
        line(12, "</sig:UBLDocumentSignatures>"),
        line(8, "</ext:ExtensionContent>"),
        line(4, "</ext:UBLExtension>"),
    };
    return l.join(QLatin1Char('\n'));
}

// Replaces the first occurrence of each name, in the order given.
QString fillFirst(QString Text, const QList<QPair<QString, QString>> &Values)
{
    // Text is a copy, so the shared template stays as it was. A name that is not found is skipped
    // without an error.
    for (const auto &v : Values) {
        const qsizetype at = Text.indexOf(v.first);
        if (at >= 0)
            Text.replace(at, v.first.size(), v.second);
    }
    return Text;
}

// The extension template cut at its five names, in their order: invoice hash, signed
// properties digest, signature value, certificate, signed properties. Filling each name's
// first place in that order is filling these places.
const QList<QByteArray> &extensionPieces()
{
    // Cut once, on the first call, into six pieces: five names leave one piece before each and one
    // after the last. Callers pick the pieces by fixed index, 0 to 5, so a name added to or moved
    // in the template needs this list and those indexes changed with it.
    static const QList<QByteArray> pieces = [] {
        const QByteArray t = SignatureExtensionTemplate().toUtf8();
        QList<QByteArray> out;
        qsizetype at = 0;
        for (const char *name : {"$SET_INVOICE_HASH", "$SET_SIGNED_PROPERTIES_HASH", "$SET_DIGITAL_SIGNATURE",
                                 "$SET_CERTIFICATE", "$SET_SIGNED_PROPERTIES_XML"}) {
            // The search goes on from the end of the previous name, so the names must stand in the
            // template in the order of this list.
            const qsizetype p = t.indexOf(name, at);
            out.append(t.mid(at, p - at));
            at = p + qsizetype(qstrlen(name));
        }
        out.append(t.mid(at));
        return out;
    }();
    return pieces;
}

// A part of a text to put other bytes in place of.
struct TTextPiece
{
    // Offsets are in bytes of the UTF-8 text; From is the first byte replaced and To the first
    // byte kept after it.
    TTextSpan Span;
    // Written one after another with nothing between them, so a long replacement need not be
    // joined beforehand.
    QList<QByteArray> With;
};

// The text with each part replaced (parts that do not overlap, in any order).
QByteArray replacePieces(const QByteArray &Text, QList<TTextPiece> Pieces)
{
    // The copying below only moves forward through Text, so the parts must come in rising order.
    // An overlap would make the length From - at negative, which is why callers have to rule it
    // out.
    std::sort(Pieces.begin(), Pieces.end(),
              [](const TTextPiece &A, const TTextPiece &B) { return A.Span.From < B.Span.From; });
    // The final size is worked out first so that the result is allocated once. For "ab$QRcd" with
    // the span 2 to 5 replaced by "WXYZ" it is 7 - 3 + 4 = 8: two bytes are copied, four put in,
    // and the copy resumes at 5 for the last two.
    qsizetype size = Text.size();
    for (const TTextPiece &p : Pieces) {
        size -= p.Span.Size();
        for (const QByteArray &w : p.With)
            size += w.size();
    }
    QByteArray out;
    out.reserve(size);
    qsizetype at = 0;
    for (const TTextPiece &p : Pieces) {
        out.append(Text.constData() + at, p.Span.From - at);
        for (const QByteArray &w : p.With)
            out.append(w);
        at = p.Span.To;
    }
    // The rest after the last part; with no parts at all, at is still 0 and the whole text is
    // copied.
    out.append(Text.constData() + at, Text.size() - at);
    return out;
}

} // namespace

// The form to be digested. It is built on the first call and kept for the life of the program, so
// the reference stays valid.
const QString &SignedPropertiesTemplateA()
{
    static const QString text = signedPropertiesTemplate(true);
    return text;
}

// The form to be embedded in the extension; the digest is not taken from this text but from the
// other form, filled with the same values.
const QString &SignedPropertiesTemplateB()
{
    static const QString text = signedPropertiesTemplate(false);
    return text;
}

const QString &SignatureExtensionTemplate()
{
    static const QString text = extensionTemplate();
    return text;
}

// Works on either form, as both carry the same four names. The values go in as they stand;
// PrepareSigning passes a marker for the signing time to find where the time belongs.
QString FillSignedProperties(const QString &Template, const QString &SigningTime, const QString &CertHash,
                             const QString &Issuer, const QString &Serial)
{
    return fillFirst(Template, {{QStringLiteral("$SET_SIGN_TIMESTAMP"), SigningTime},
                                {QStringLiteral("$SET_CERTIFICATE_HASH"), CertHash},
                                {QStringLiteral("$SET_CERTIFICATE_ISSUER"), Issuer},
                                {QStringLiteral("$SET_CERTIFICATE_SERIAL_NUMBER"), Serial}});
}

// ---------------------------------------------------------------------------------------

void TUBlInvoiceBase::FillSigningData()
{
    // Cleared first so that a certificate from an earlier call cannot pass for a current one when
    // GetSigningData supplies none. An empty FSd_Cert is the sign for "no certificate" here and in
    // PrepareSigning.
    FSd_Cert.clear();
    GetSigningData(FSd_Key, FSd_Cert, Fsd_Secret);
    if (!FSd_Cert.isEmpty())
        FDataSigner->SetSignData(FSd_Key, FSd_Cert, Fsd_Secret);
}

QString TUBlInvoiceBase::SigningTimeStamp() const { return ZatcaFormatDateTime(NowDateTime()); }

// Gathers what signing needs apart from the invoice itself, so it must run before SignText. The
// extension comes back in three parts, with gaps for the invoice hash and the signature value,
// which SignText alone can know.
TUblSigningParts TUBlInvoiceBase::PrepareSigning()
{
    FillSigningData();
    TUblSigningParts parts;
    parts.WithCertificate = !FSd_Cert.isEmpty();
    // Everything but the signing time depends on the certificate alone: made once for it,
    // around the time's place (the first name each template fills, so filling the rest
    // first changes nothing).
    const QString c = FDataSigner->GetCertificateBase64();
    TSigningCache &k = *FSigningCache;
    // Ready is tested as well as the certificate, because an empty certificate would otherwise
    // match a cache that was never filled.
    if (!k.Ready || k.Certificate != c) {
        const QString ch = FDataSigner->GetCertificateHash();
        const QString ci = FDataSigner->GetCertificateIssuer();
        const QString cs = FDataSigner->GetCertificateSerialNo();
        // A control character that XML 1.0 does not allow and the templates do not contain. It
        // takes one byte in UTF-8, so the text after the time starts at at + 1.
        const QString mark = QStringLiteral("\x01");
        const auto split = [&](const QString &Template, QByteArray &Before, QByteArray &After) {
            const QByteArray filled = FillSignedProperties(Template, mark, ch, ci, cs).toUtf8();
            const qsizetype at = filled.indexOf('\x01');
            Before = filled.left(at);
            After = filled.mid(at + 1);
        };
        QByteArray blockBefore, blockAfter;
        split(SignedPropertiesTemplateA(), k.HashedBefore, k.HashedAfter);
        split(SignedPropertiesTemplateB(), blockBefore, blockAfter);
        const QList<QByteArray> &e = extensionPieces();
        // Everything from the signature value to the signing time is joined here: piece 3, the
        // certificate, piece 4 and the start of the embedded block. TailAfter runs from the time
        // to the end of the extension, so a later call only has to put the time between the two.
        k.TailBefore = e.at(3) + c.toUtf8() + e.at(4) + blockBefore;
        k.TailAfter = blockAfter + e.at(5);
        k.PublicKey = FDataSigner->ReadPublicKey();
        k.CertSignature = FDataSigner->GetSignatureP1363Bytes();
        // The key and the flag are set last, so if a call above throws, the half-made entry is not
        // taken as the one for this certificate.
        k.Certificate = c;
        k.Ready = true;
    }
    // The time is read once and used in both the hashed and the embedded form. Two readings could
    // differ, and the referenced digest would then not match the embedded properties.
    const QByteArray t = SigningTimeStamp().toUtf8();
    // The digest of the signed properties as the signature references it: Base64 of its
    // lower-case hexadecimal SHA-256.
    const QByteArray hashed = k.HashedBefore + t + k.HashedAfter;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // EVP_Digest returns 0 on failure; the exception then leaves the method before any parts are
    // handed out.
    if (!EVP_Digest(hashed.constData(), size_t(hashed.size()), md, &len, EVP_sha256(), nullptr))
        throw EInvoiceHashError(QStringLiteral("The digest cannot be taken"));
    // The 32 digest bytes become 64 hexadecimal characters and then 88 of Base64, not the 44 that
    // Base64 of the raw digest would give.
    const QByteArray p = QByteArray(reinterpret_cast<const char *>(md), int(len)).toHex().toBase64();
    const QList<QByteArray> &e = extensionPieces();
    parts.ExtensionHead = e.at(0);
    parts.ExtensionMiddle = e.at(1) + p + e.at(2);
    parts.ExtensionTail = k.TailBefore + t + k.TailAfter;
    parts.PublicKey = k.PublicKey;
    parts.CertSignature = k.CertSignature;
    return parts;
}

// The order is fixed by what depends on what: the hash comes first, the signature is made over it,
// the QR payload carries both, and only then are the gaps filled. Text itself is not changed.
QByteArray TUBlInvoiceBase::SignText(const TUblInvoiceText &Text, const TUblSigningParts &Parts)
{
    // A text already canonical is hashed as it stands, less its cut parts; any other is
    // read and canonicalised.
    const bool direct = Text.Canonical && Text.Root.Valid() && Text.Cuts[0].Valid() && Text.Cuts[1].Valid() &&
                        Text.Cuts[2].Valid();
    // The four ranges are what lies between the cuts, so the cuts must be in rising order and
    // inside the root. With the root at 40 to 1000 and cuts at 100 to 200, 300 to 350 and 600 to
    // 700, the hash covers 40 to 100, 200 to 300, 350 to 600 and 700 to 1000.
    const QString h = direct ? CanonicalTextHashBase64(Text.Text, {{Text.Root.From, Text.Cuts[0].From},
                                                                   {Text.Cuts[0].To, Text.Cuts[1].From},
                                                                   {Text.Cuts[1].To, Text.Cuts[2].From},
                                                                   {Text.Cuts[2].To, Text.Root.To}})
                             : CalcInvoiceHashBase64Encode(Text.Text);
    // The hash is kept as Base64 for the invoice and the QR payload, but the signer is given the
    // raw digest bytes, so it is decoded again.
    const QByteArray digest = QByteArray::fromBase64(h.toLatin1());
    QByteArray s;
    // Without a certificate, or when SignData returns false, s stays empty; the text is still put
    // together, with nothing inside ds:SignatureValue.
    if (Parts.WithCertificate && FDataSigner->SignData(digest.constData(), int(digest.size())))
        s = FDataSigner->Bytes().GetBytes().toBase64();
    const TUblInvTotals &tot = *FData->FInvTot;
    // The payload gets the same h and s that go into the extension, so the two agree. The amounts
    // come from the stored totals, which must be up to date by now; GetInvXML calls CalcTotals for
    // that.
    const QString qr = MakeQR(FEgs_info->VAT_name(), FEgs_info->VAT_number(), FData->FInvData->IssueTimeStamp(),
                              UblAmountText(tot.DueAmount()), UblAmountText(tot.SumVatValue()), h,
                              QString::fromLatin1(s), Parts.PublicKey, Parts.CertSignature);
    const QByteArray hash = h.toLatin1();
    QList<TTextPiece> pieces;
    // The five parts follow the template's order: head, invoice hash, middle, signature value,
    // tail. A gap that is not valid is left out, and the text there stays as it was.
    if (Text.Extension.Valid())
        pieces.append({Text.Extension, {Parts.ExtensionHead, hash, Parts.ExtensionMiddle, s, Parts.ExtensionTail}});
    if (Text.Qr.Valid())
        pieces.append({Text.Qr, {qr.toLatin1()}});
    FInvoiceHashBase64 = h;
    FLastQr = qr;
    // Both spans are offsets into the original text, so they are replaced in one pass; filling one
    // first would shift the other.
    return replacePieces(Text.Text, pieces);
}

QString TUBlInvoiceBase::GenerateSignedInvoice(const QString &Xml)
{
    // A text from elsewhere: its gaps found by their names, its hash taken on the text read.
    TUblInvoiceText t;
    // Converted before the searches because spans count bytes: a letter outside ASCII takes more
    // than one byte in UTF-8, and offsets in the QString would be off after it.
    t.Text = Xml.toUtf8();
    const qsizetype qr = t.Text.indexOf("$QR");
    if (qr >= 0)
        t.Qr = {qr, qr + 3};
    const QByteArray close = "</ext:UBLExtension>";
    // The closing ">" keeps this from matching the outer "<ext:UBLExtensions>". The end is looked
    // for only after the start, and the span takes in both tags, since the extension template
    // brings its own.
    const qsizetype from = t.Text.indexOf("<ext:UBLExtension>");
    const qsizetype to = from < 0 ? -1 : t.Text.indexOf(close, from);
    if (to >= 0)
        t.Extension = {from, to + close.size()};
    // replacePieces needs parts that do not overlap, so a "$QR" inside the extension is dropped
    // and goes away with the replaced element. For an extension at 100 to 300 and a QR at 150 to
    // 153, 150 < 300 and 100 < 153 both hold, so the QR span is reset.
    if (t.Extension.Valid() && t.Qr.Valid() && t.Qr.From < t.Extension.To && t.Extension.From < t.Qr.To)
        t.Qr = TTextSpan();
    const TUblSigningParts parts = PrepareSigning();
    return QString::fromUtf8(SignText(t, parts));
}

// An empty string means failure: the check did not pass or no text was written. Signing data is
// fetched only once there is a text to sign.
QString TUBlInvoiceBase::GetInvXML()
{
    if (!CheckEgsInfo())
        return QString();
    // Must come before the text is written and signed, as SignText reads the totals for the QR
    // payload.
    FData->CalcTotals();
    TUblInvoiceText text;
    if (!WriteInvoiceText(text) || text.Text.isEmpty())
        return QString();
    const TUblSigningParts parts = PrepareSigning();
    return QString::fromUtf8(SignText(text, parts));
}

bool TUBlInvoiceBase::WriteToStream(QIODevice *Stream)
{
    // Each call makes and signs the invoice anew, with a new signing time, so its bytes can differ
    // from those of an earlier SignInvoice. This happens even for a null Stream, which is tested
    // only afterwards.
    const QByteArray bytes = GetInvXML().toUtf8();
    if (bytes.isEmpty() || !Stream)
        return false;
    Stream->write(bytes);
    return Stream->size() > 0;
}

bool TUBlInvoiceBase::SignInvoice(QString &Text)
{
    // Both results are emptied first, so after a failure neither the caller's text nor
    // FLastSignedInvoice still holds an earlier invoice.
    Text.clear();
    FLastSignedInvoice.clear();
    if (!CheckEgsInfo())
        return false;
    Text = GetInvXML();
    FLastSignedInvoice = Text;
    return !Text.isEmpty();
}
