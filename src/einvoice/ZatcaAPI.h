#pragma once

// The tax authority's e-invoicing service for one e-invoicing unit: its three
// environments, the unit's key pair and certificate signing request, the compliance and
// production certificates (CSIDs), and the compliance check, reporting and clearance of
// invoices. Every call sends a fresh POST with a JSON body and answers the envelope of
// TJsonApiRequest (or nothing when its authorisation cannot be made); an answer other than
// 200 is no failure here: the caller reads the envelope.
//
// Authorised calls use basic authorisation with the unit's certificate (Base64 of its
// body) as the user name and its secret as the password; both go to the transfer library
// as options, never into a header list or an envelope.

#include <QString>

#include "einvoice/JsonApiRequest.h"
#include "einvoice/SimpleSSL.h"
#include "einvoice/ZatcaCsr.h"

class TSimpleStringList;

class TZatcaAPI : public TJsonApiRequest
{
public:
    TZatcaAPI();
    ~TZatcaAPI() override;

    // The environment: the base address and the certificate template name of the next CSR
    // and request follow it.
    void SetZatcaPhase(int Index);
    int ZatcaPhase() const { return FZatcaPhase; }
    QString CecretCustomExt() const { return FCecretCustomExt; }

    void SetEgs_uuid(const QString &Value) { FEgsUuid = Value; }
    QString egs_uuid() const { return FEgsUuid; }
    void SetCertData(const QString &Cert, const QString &Secret);
    bool HasCertificate() const { return !FCert.isEmpty(); }
    QString GetBase64Cert() const { return FCert; }
    QString GetSecret() const { return FCecret; }

    // Keys and requests
    // A new secp256k1 key pair (any earlier one is freed); false when none was made.
    bool GenerateEcKey();
    bool HasKey() const { return bool(PvKEY); }
    // The key as an "EC PRIVATE KEY" PEM block; empty without a key.
    QString MakePrivateKey();
    // The request configuration text for the CSR key list and this environment.
    QString EgsDataToOpenSSL_Cfg_def(const TSimpleStringList &CsrKeys) const;
    // The CSR of the key made last, as PEM; empty on failure (the library's error stays in
    // SSL()).
    QString GenerateCSR(const TSimpleStringList &CsrKeys);
    static QString Crt_StripPEM(const QString &Text) { return StripPEM(Text, pemCertificate); }
    static QString Crt_AddPEM(const QString &Text) { return AddPEM(Text, pemCertificate); }
    // The certificate of a 200 answer as PEM ("res"."binarySecurityToken" Base64-decoded
    // and armoured); empty for any other answer.
    static QString FormatCert(const TObjectJSON &Envelope);

    // Service calls
    std::unique_ptr<TObjectJSON> Compliance_IssueCert(const QString &Csr, const QString &Otp);
    std::unique_ptr<TObjectJSON> Production_IssueCert(const QString &ComplianceRequestId);
    std::unique_ptr<TObjectJSON> Compliance_CheckInvoice(const QString &InvoiceXml, const QString &InvoiceHash);
    std::unique_ptr<TObjectJSON> Reporting(const QString &InvoiceXml, const QString &InvoiceHash);
    std::unique_ptr<TObjectJSON> Clearance(const QString &InvoiceXml, const QString &InvoiceHash);

protected:
    // Basic authorisation from the certificate and the secret; false when either is empty.
    bool MakeAuthHeader() override;

private:
    std::unique_ptr<TObjectJSON> invoiceCall(const QString &Path, const QStringList &Headers,
                                             const QString &InvoiceXml, const QString &InvoiceHash);

    int FZatcaPhase = zpDeveloperPortal;
    QString FEgsUuid;
    TEvpPKeyPtr PvKEY;
    QString FCert;
    QString FCecret;
    QString FCecretCustomExt;
};
