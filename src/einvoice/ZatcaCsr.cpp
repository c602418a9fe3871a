/*
 * Builds a unit's signing request and the service address of an environment. The request is fed
 * from two sides: the subject names go in as parameters, while the extensions are described in a
 * configuration text filled from a template. Both sides read the same key list. The phase table
 * supplies the base path for the address, and its template name reaches the request through the
 * caller, as CustomExts.
 */
#include "einvoice/ZatcaCsr.h"

#include "einvoice/SimpleSSL.h"
#include "foundation/SimpleStringList.h"
#include "foundation/config/LocalConfig.h"

// Rows are found by TZatcaPhaseIndex, so their order must stay that of the enum.
const TZatcaPhase ZatcaPhases[3] = {
    {"developer portal", "/e-invoicing/developer-portal", "TSTZATCA-Code-Signing"},
    {"simulation", "/e-invoicing/simulation", "PREZATCA-Code-Signing"},
    {"production", "/e-invoicing/core", "ZATCA-Code-Signing"},
};

// Each key is also a placeholder after "$" in the template, replaced as plain text, so no key may
// be the beginning of another. The country key has no placeholder; ZatcaGenerateCSR reads it for
// the subject.
const QStringList ZatcaCsrKeys = {
    QStringLiteral("csr.country.name"),         QStringLiteral("csr.organization.unit.name"),
    QStringLiteral("csr.organization.name"),    QStringLiteral("csr.common.name"),
    QStringLiteral("csr.serial.number"),        QStringLiteral("csr.organization.identifier"),
    QStringLiteral("csr.invoice.type"),         QStringLiteral("csr.location.address"),
    QStringLiteral("csr.industry.business.category"),
};

namespace {

// The template as it is kept: one line, "\r\n" (four characters) between its lines.
const char *const kCfgTemplate =
    "oid_section = OIDs\\r\\n"
    "[ OIDs ]\\r\\n"
    "certificateTemplateName = 1.3.6.1.4.1.311.20.2\\r\\n"
    "[req]\\r\\n"
    "prompt = no\\r\\n"
    "utf8 = no\\r\\n"
    "distinguished_name = my_req_dn_prompt\\r\\n"
    "req_extensions = v3_req\\r\\n"
    "[ v3_req ]\\r\\n"
    "1.3.6.1.4.1.311.20.2 = ASN1:UTF8String:$CustomExts\\r\\n"
    "subjectAltName=dirName:dir_sect\\r\\n"
    "[ dir_sect ]\\r\\n"
    "SN = $csr.serial.number\\r\\n"
    "UID = $csr.organization.identifier\\r\\n"
    "title = $csr.invoice.type\\r\\n"
    "registeredAddress = $csr.location.address\\r\\n"
    "businessCategory = $csr.industry.business.category\\r\\n"
    "[my_req_dn_prompt]\\r\\n"
    "commonName = $csr.common.name\\r\\n"
    "organizationalUnitName = $csr.organization.unit.name\\r\\n"
    "organizationName = $csr.organization.name\\r\\n"
    "countryName = SA";

// A value as the configuration reader gives it back: its special characters escaped, line
// breaks turned into blanks.
QString cfgValue(const QString &Value)
{
    QString out;
    out.reserve(Value.size());
    for (QChar c : Value) {
        // A break would end the entry, and each break character becomes one blank: "A\r\nB" turns
        // into A and B with two blanks between.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out += QLatin1Char(' ');
            continue;
        }
        // These characters have a meaning of their own in an OpenSSL configuration: A$B#1 is
        // written as A\$B\#1.
        if (c == QLatin1Char('\\') || c == QLatin1Char('$') || c == QLatin1Char('#') || c == QLatin1Char('"') ||
            c == QLatin1Char('\''))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace

QString EgsDataToOpenSSL_Cfg_def(const TSimpleStringList &CsrKeys, const QString &CustomExts)
{
    QString cfg = QString::fromLatin1(kCfgTemplate);
    // Without real line breaks the text would be one single line. Done before the values go in, so
    // only the template's own marks are touched.
    cfg.replace(QLatin1String("\\r\\n"), QLatin1String("\r\n"));
    for (const QString &key : ZatcaCsrKeys)
        cfg.replace(QLatin1Char('$') + key, cfgValue(CsrKeys.Values(key)));
    cfg.replace(QLatin1String("$CustomExts"), cfgValue(CustomExts));
    return cfg;
}

QString ZatcaGenerateCSR(TSimpleSSL &Ssl, EVP_PKEY *Key, const TSimpleStringList &CsrKeys, const QString &CustomExts)
{
    TCertParams params;
    params.Config = EgsDataToOpenSSL_Cfg_def(CsrKeys, CustomExts);
    // The key is only lent: TZatcaAPI goes on owning it.
    params.PrivateKey = Key;
    params.DigestName = QStringLiteral("sha256");
    params.Ver = X509_V1;
    const QString country = CsrKeys.Values(QStringLiteral("csr.country.name"));
    // The count must match the indexes filled below, 0 to 3; a fifth name needs 5 here.
    params.SetNamesCount(4);
    params.FillNameProps(0, QStringLiteral("C"), country.isEmpty() ? QStringLiteral("SA") : country);
    params.FillNameProps(1, QStringLiteral("OU"), CsrKeys.Values(QStringLiteral("csr.organization.unit.name")));
    params.FillNameProps(2, QStringLiteral("O"), CsrKeys.Values(QStringLiteral("csr.organization.name")));
    params.FillNameProps(3, QStringLiteral("CN"), CsrKeys.Values(QStringLiteral("csr.common.name")));
    params.SetExtCount(1);
    // The template name goes in unescaped here; the escaped form belongs to the configuration
    // text.
    params.FillExtProps(0, Ssl.AddCsrCustomExt(QStringLiteral("1.3.6.1.4.1.311.20.2")), CustomExts, 0);
    QString csr;
    // The answer depends on the call's result, so text left in csr by a failed call is not handed
    // out.
    return Ssl.CreateCertificateRequest(csr, params) ? csr : QString();
}

const char *const ZatcaHostKey = "ZatcaHost";
const char *const ZatcaDefaultHost = "gw-fatoora.zatca.gov.sa";

QString ZatcaBaseUrl(int Phase)
{
    if (Phase < 0 || Phase > 2)
        Phase = zpDeveloperPortal;
    // Without a loaded configuration the default host is used, the same as for an empty setting.
    QString host = AppLocalConfig ? AppLocalConfig->GetValue(QString::fromLatin1(ZatcaHostKey)) : QString();
    if (host.isEmpty())
        host = QString::fromLatin1(ZatcaDefaultHost);
    // The parts are joined as they are, so the setting must hold neither a scheme nor a closing
    // slash: host:8443 with phase 1 ends as host:8443/e-invoicing/simulation.
    return QStringLiteral("https://") + host + QString::fromLatin1(ZatcaPhases[Phase].Path);
}
