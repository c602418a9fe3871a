// The signing of an e-invoice: the invoice hash of the unsigned text, its ECDSA signature,
// the XAdES signed properties from two fixed templates (one hashed, one embedded), the
// signature extension in place of the empty "ext:UBLExtension" and the QR payload in place
// of "$QR". The templates are texts of fixed lines: verifiers see their white space.

#include <QBuffer>

#include "einvoice/DataSigner.h"
#include "einvoice/InvoiceHash.h"
#include "einvoice/QrTLV.h"
#include "einvoice/UblInvoiceBase.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"

namespace {

#define XADES_NS "http://uri.etsi.org/01903/v1.3.2#"
#define DSIG_NS "http://www.w3.org/2000/09/xmldsig#"
#define SHA256_ID "http://www.w3.org/2001/04/xmlenc#sha256"
#define C14N11_ID "http://www.w3.org/2006/12/xml-c14n11"
#define ECDSA256_ID "http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256"
#define XPATH_ID "http://www.w3.org/TR/1999/REC-xpath-19991116"

QString line(int Spaces, const char *Text) { return QString(Spaces, QLatin1Char(' ')) + QString::fromLatin1(Text); }

// The signed properties: Hashed gives the form whose digest is referenced (its four "ds"
// elements declare their namespace, the digest method closes itself), else the form that
// is embedded.
QString signedPropertiesTemplate(bool Hashed)
{
    QStringList l;
    l << line(0, "<xades:SignedProperties xmlns:xades=\"" XADES_NS "\" Id=\"xadesSignedProperties\">")
      << line(36, "<xades:SignedSignatureProperties>")
      << line(40, "<xades:SigningTime>$SET_SIGN_TIMESTAMP</xades:SigningTime>")
      << line(40, "<xades:SigningCertificate>") << line(44, "<xades:Cert>") << line(48, "<xades:CertDigest>");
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
    for (const auto &v : Values) {
        const qsizetype at = Text.indexOf(v.first);
        if (at >= 0)
            Text.replace(at, v.first.size(), v.second);
    }
    return Text;
}

} // namespace

const QString &SignedPropertiesTemplateA()
{
    static const QString text = signedPropertiesTemplate(true);
    return text;
}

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
    FSd_Cert.clear();
    GetSigningData(FSd_Key, FSd_Cert, Fsd_Secret);
    if (!FSd_Cert.isEmpty())
        FDataSigner->SetSignData(FSd_Key, FSd_Cert, Fsd_Secret);
}

QString TUBlInvoiceBase::SigningTimeStamp() const { return ZatcaFormatDateTime(NowDateTime()); }

QString TUBlInvoiceBase::GenerateSignedInvoice(const QString &Xml)
{
    FillSigningData();
    const QString h = CalcInvoiceHashBase64Encode(Xml);
    const QByteArray digest = QByteArray::fromBase64(h.toLatin1());
    QString s;
    if (!FSd_Cert.isEmpty() && FDataSigner->SignData(digest.constData(), int(digest.size())))
        s = TMyHashesClass::EncodeBase64(FDataSigner->Bytes().GetBytes());
    const QString c = FDataSigner->GetCertificateBase64();
    const QString ch = FDataSigner->GetCertificateHash();
    const QString ci = FDataSigner->GetCertificateIssuer();
    const QString cs = FDataSigner->GetCertificateSerialNo();
    const QString t = SigningTimeStamp();
    const QString p =
        FDataSigner->HashString2(FillSignedProperties(SignedPropertiesTemplateA(), t, ch, ci, cs)).GetAsHexToBase64();
    const QString block = FillSignedProperties(SignedPropertiesTemplateB(), t, ch, ci, cs);
    const QString extension = fillFirst(SignatureExtensionTemplate(), {{QStringLiteral("$SET_INVOICE_HASH"), h},
                                                                       {QStringLiteral("$SET_SIGNED_PROPERTIES_HASH"), p},
                                                                       {QStringLiteral("$SET_DIGITAL_SIGNATURE"), s},
                                                                       {QStringLiteral("$SET_CERTIFICATE"), c},
                                                                       {QStringLiteral("$SET_SIGNED_PROPERTIES_XML"), block}});
    const TUblInvTotals &tot = *FData->FInvTot;
    const QString qr = MakeQR(FEgs_info->VAT_name(), FEgs_info->VAT_number(), FData->FInvData->IssueTimeStamp(),
                              UblAmountText(tot.DueAmount()), UblAmountText(tot.SumVatValue()), h, s,
                              FDataSigner->ReadPublicKey(), FDataSigner->GetSignatureP1363Bytes());
    QString text = fillFirst(Xml, {{QStringLiteral("$QR"), qr}});
    const QString open = QStringLiteral("<ext:UBLExtension>");
    const QString close = QStringLiteral("</ext:UBLExtension>");
    const qsizetype from = text.indexOf(open);
    const qsizetype to = from < 0 ? -1 : text.indexOf(close, from);
    if (to >= 0)
        text.replace(from, to + close.size() - from, extension);
    FInvoiceHashBase64 = h;
    return text;
}

QString TUBlInvoiceBase::GetInvXML()
{
    if (!CheckEgsInfo())
        return QString();
    FData->CalcTotals();
    QString xml;
    if (!GenerateInvoice(xml) || xml.isEmpty())
        return QString();
    return GenerateSignedInvoice(xml);
}

bool TUBlInvoiceBase::WriteToStream(QIODevice *Stream)
{
    const QByteArray bytes = GetInvXML().toUtf8();
    if (bytes.isEmpty() || !Stream)
        return false;
    Stream->write(bytes);
    return Stream->size() > 0;
}

bool TUBlInvoiceBase::SignInvoice(QString &Text)
{
    Text.clear();
    FLastSignedInvoice.clear();
    if (!CheckEgsInfo())
        return false;
    QBuffer work;
    work.open(QIODevice::ReadWrite);
    if (WriteToStream(&work))
        Text = QString::fromUtf8(work.data());
    FLastSignedInvoice = Text;
    return !Text.isEmpty();
}
