#pragma once

// The signer of an e-invoice: a byte buffer that, after a digest, holds the digest and,
// after signing, the signature; with the SHA-256 digest object and the key object that
// hold the unit's private key and certificate.

#include <QByteArray>
#include <QString>
#include <memory>

#include "einvoice/InvoiceHash.h"
#include "einvoice/SimpleSSL.h"
#include "foundation/buffers/MyBuffer.h"

class IDataSigner
{
public:
    virtual ~IDataSigner() = default;

    // The signer's own bytes (the last digest or signature).
    virtual IMyBuffer &Bytes() = 0;
    // Private key and certificate as PEM text (armour optional).
    virtual void SetSignData(const QString &PrivateKey, const QString &Certificate, const QString &Secret) = 0;
    // ECDSA with SHA-256 (DER); on success the bytes are the signature, else empty.
    virtual bool SignData(const void *Data, int Size) = 0;
    virtual QString GetCertificateBase64() = 0;
    virtual QString GetCertificateIssuer() = 0;
    virtual QString GetCertificateSerialNo() = 0;
    // Base64 of the lower-case hexadecimal SHA-256 of the certificate's Base64 text.
    virtual QString GetCertificateHash() = 0;
    virtual QByteArray ReadPublicKey() = 0;
    virtual QByteArray GetSignatureP1363Bytes() = 0;
    // The bytes become the SHA-256 of the text's UTF-8 bytes.
    virtual IMyBuffer &HashString(const QString &Text) = 0;
    // The digest object after digesting the text.
    virtual TMyHashesClass &HashString2(const QString &Text) = 0;
    // As HashString; the digest is also kept as the last invoice digest.
    virtual IMyBuffer &HashInvoice(const QString &Text) = 0;
    virtual TMyHashesClass &Hashes() = 0;
    virtual TSimpleSSL &SimpleSSL() = 0;
    virtual QByteArray InvoiceHash() const = 0;
};

class TDataSigner : public TMyBaseBuffer, public IDataSigner
{
public:
    TDataSigner();

    IMyBuffer &Bytes() override { return *this; }
    void SetSignData(const QString &PrivateKey, const QString &Certificate, const QString &Secret) override;
    bool SignData(const void *Data, int Size) override;
    QString GetCertificateBase64() override { return FSimpleSSL.GetCerificteBase64(); }
    QString GetCertificateIssuer() override { return FSimpleSSL.GetCerificteIssure(); }
    QString GetCertificateSerialNo() override { return FSimpleSSL.GetCerificteSerialDecimal(); }
    QString GetCertificateHash() override;
    QByteArray ReadPublicKey() override { return FSimpleSSL.ReadPublicKey(); }
    QByteArray GetSignatureP1363Bytes() override { return FSimpleSSL.GetSignatureP1363Bytes(); }
    IMyBuffer &HashString(const QString &Text) override;
    TMyHashesClass &HashString2(const QString &Text) override { return FMyHashes.HashString(Text); }
    IMyBuffer &HashInvoice(const QString &Text) override;
    TMyHashesClass &Hashes() override { return FMyHashes; }
    TSimpleSSL &SimpleSSL() override { return FSimpleSSL; }
    QByteArray InvoiceHash() const override { return FInvoiceHash; }

private:
    TMyHashesClass FMyHashes;
    TSimpleSSL FSimpleSSL;
    QByteArray FInvoiceHash;
};
