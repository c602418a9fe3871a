#pragma once

// The certificate signing request of an e-invoicing unit as the tax authority wants it:
// the subject from the unit's name values, and the request extensions from an OpenSSL
// configuration text: the certificate template name of the environment (extension
// 1.3.6.1.4.1.311.20.2, a UTF8String) and a directory-name subject alternative name with
// the unit's serial, organisation identifier, invoice type, address and business category.

#include <QString>
#include <QStringList>

#include <openssl/types.h>

class TSimpleStringList;
class TSimpleSSL;

// The authority's environments.
enum TZatcaPhaseIndex { zpDeveloperPortal = 0, zpSimulation = 1, zpProduction = 2 };

struct TZatcaPhase
{
    const char *Name;
    const char *Path;         // base path on the authority's gateway
    const char *TemplateName; // certificate template name of its CSRs
};
extern const TZatcaPhase ZatcaPhases[3];

// The local configuration key naming the authority's gateway host (with ":port" when it
// is not 443), and the host used when the key is not set.
extern const char *const ZatcaHostKey;
extern const char *const ZatcaDefaultHost;
// "https://", the gateway host, then the environment's base path; an index outside the
// three environments counts as the developer portal.
QString ZatcaBaseUrl(int Phase);

// The CSR keys of a unit's name=value list, in their fixed order.
extern const QStringList ZatcaCsrKeys;

// The request configuration text with the list's values (and the template name for
// "$CustomExts") in place. Values are escaped for the configuration syntax, so a value can
// neither end its line nor add entries, and reads back exactly as given.
QString EgsDataToOpenSSL_Cfg_def(const TSimpleStringList &CsrKeys, const QString &CustomExts);

// The request in PEM form, signed with Key (SHA-256); empty on failure, with the library's
// error kept in Ssl.
QString ZatcaGenerateCSR(TSimpleSSL &Ssl, EVP_PKEY *Key, const TSimpleStringList &CsrKeys,
                         const QString &CustomExts);
