/*
 * Holds one unit's key, certificate, secret and environment, and turns them into the service's
 * POST requests. The order of use matters: the environment fixes address and template name,
 * GenerateEcKey must succeed before GenerateCSR, and SetCertData must have supplied both parts
 * before an authorised call. Each call makes a new sender, then its headers, and posts only when
 * the headers were accepted, so a null answer can mean that nothing was sent.
 */
#include "einvoice/ZatcaAPI.h"

#include "foundation/SimpleStringList.h"

TZatcaAPI::TZatcaAPI() { SetZatcaPhase(zpDeveloperPortal); }

TZatcaAPI::~TZatcaAPI() = default;

void TZatcaAPI::SetZatcaPhase(int Index)
{
    // An index such as 3 or -1 becomes 0 here because ZatcaPhases is indexed directly below.
    if (Index < zpDeveloperPortal || Index > zpProduction)
        Index = zpDeveloperPortal;
    FZatcaPhase = Index;
    // The host setting is read at this moment, so a later change of it needs another
    // SetZatcaPhase.
    SetBaseUrl(ZatcaBaseUrl(Index));
    FCecretCustomExt = QString::fromLatin1(ZatcaPhases[Index].TemplateName);
}

void TZatcaAPI::SetCertData(const QString &Cert, const QString &Secret)
{
    FCert = Cert;
    FCecret = Secret;
}

bool TZatcaAPI::MakeAuthHeader()
{
    THttpRequestData *d = RequestData();
    // Checked before anything is set, so a refusal leaves the request data as it was.
    if (!d || FCert.isEmpty() || FCecret.isEmpty())
        return false;
    d->SetBasicAuth(true);
    d->SetUserName(FCert);
    d->SetPassword(FCecret);
    return true;
}

bool TZatcaAPI::GenerateEcKey()
{
    // The earlier key goes first: after a failure there is none, and GenerateCSR answers empty
    // instead of signing with the old one.
    PvKEY.reset();
    PvKEY = SSL().GenerateEccKey(QStringLiteral("secp256k1"));
    return bool(PvKEY);
}

QString TZatcaAPI::MakePrivateKey() { return PvKEY ? SSL().GenerateEccPrivateKey(PvKEY.get()) : QString(); }

QString TZatcaAPI::EgsDataToOpenSSL_Cfg_def(const TSimpleStringList &CsrKeys) const
{
    // The leading :: is needed, as the member of the same name hides the free function here.
    return ::EgsDataToOpenSSL_Cfg_def(CsrKeys, FCecretCustomExt);
}

QString TZatcaAPI::GenerateCSR(const TSimpleStringList &CsrKeys)
{
    if (!PvKEY)
        return QString();
    return ZatcaGenerateCSR(SSL(), PvKEY.get(), CsrKeys, FCecretCustomExt);
}

QString TZatcaAPI::FormatCert(const TObjectJSON &Envelope)
{
    const TJsonDoc &env = Envelope.AsVarDoc();
    const TJsonDoc *code = JsonMemberCI(env, QStringLiteral("httpCode"));
    // A code held as text, such as "200", is not a number and gives an empty result.
    if (!code || !code->is_number() || code->get<int>() != 200)
        return QString();
    const TJsonDoc *res = JsonMemberCI(env, QStringLiteral("res"));
    const QString token = res ? JsonMemberTextCI(*res, QStringLiteral("binarySecurityToken")) : QString();
    // Decoded once only: the result is taken as text, the body to be armoured, not as binary data.
    return Crt_AddPEM(QString::fromLatin1(QByteArray::fromBase64(token.toLatin1())));
}

// The one call without basic authorisation: the one-time password goes in its place, so no
// certificate is needed yet.
std::unique_ptr<TObjectJSON> TZatcaAPI::Compliance_IssueCert(const QString &Csr, const QString &Otp)
{
    CreateSender();
    // The password is sent as it was checked: six characters, without blanks around them.
    if (!MakeRequestHeaders(false, {QStringLiteral("Accept-Version"), API_Ver, QStringLiteral("OTP"), Otp.trimmed()}))
        return nullptr;
    // The whole CSR text is encoded, its PEM header and footer lines included.
    const std::string csr = Csr.toUtf8().toBase64().toStdString();
    return MakeRequestJSON(rtPost, FBaseUrl + QStringLiteral("/compliance"), {"csr", csr});
}

std::unique_ptr<TObjectJSON> TZatcaAPI::Production_IssueCert(const QString &ComplianceRequestId)
{
    CreateSender();
    if (!MakeRequestHeaders(true, {QStringLiteral("Accept-Version"), API_Ver}))
        return nullptr;
    return MakeRequestJSON(rtPost, FBaseUrl + QStringLiteral("/production/csids"),
                           {"compliance_request_id", ComplianceRequestId.toStdString()});
}

// The common path of the three invoice calls, which differ in address and headers. The hash is
// sent as given and not worked out here, so it must belong to this very XML.
std::unique_ptr<TObjectJSON> TZatcaAPI::invoiceCall(const QString &Path, const QStringList &Headers,
                                                    const QString &InvoiceXml, const QString &InvoiceHash)
{
    CreateSender();
    if (!MakeRequestHeaders(true, Headers))
        return nullptr;
    return MakeRequestJSON(rtPost, FBaseUrl + Path,
                           {"invoiceHash", InvoiceHash.toStdString(), "uuid", FEgsUuid.toStdString(), "invoice",
                            InvoiceXml.toUtf8().toBase64().toStdString()});
}

std::unique_ptr<TObjectJSON> TZatcaAPI::Compliance_CheckInvoice(const QString &InvoiceXml, const QString &InvoiceHash)
{
    return invoiceCall(QStringLiteral("/compliance/invoices"),
                       {QStringLiteral("Accept-Version"), API_Ver, QStringLiteral("Accept-Language"), QStringLiteral("en")},
                       InvoiceXml, InvoiceHash);
}

std::unique_ptr<TObjectJSON> TZatcaAPI::Reporting(const QString &InvoiceXml, const QString &InvoiceHash)
{
    return invoiceCall(QStringLiteral("/invoices/reporting/single"),
                       {QStringLiteral("Accept-Version"), API_Ver, QStringLiteral("Accept-Language"), QStringLiteral("en"),
                        QStringLiteral("Clearance-Status"), QStringLiteral("0")},
                       InvoiceXml, InvoiceHash);
}

std::unique_ptr<TObjectJSON> TZatcaAPI::Clearance(const QString &InvoiceXml, const QString &InvoiceHash)
{
    // Path and Clearance-Status change together: "1" here, "0" for reporting.
    return invoiceCall(QStringLiteral("/invoices/clearance/single"),
                       {QStringLiteral("Accept-Version"), API_Ver, QStringLiteral("Accept-Language"), QStringLiteral("en"),
                        QStringLiteral("Clearance-Status"), QStringLiteral("1")},
                       InvoiceXml, InvoiceHash);
}
