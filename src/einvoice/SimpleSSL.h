#pragma once

// The e-invoicing subsystem's door to OpenSSL's libcrypto: elliptic-curve keys written as
// PEM, certificate signing requests whose extensions come from an OpenSSL configuration
// text, keys and certificates read from PEM text (armour optional), ECDSA signatures over
// SHA-256 in DER form, and what a signed invoice needs of a certificate (issuer, serial
// number, Base64 body, public key, the certificate's own signature).
//
// Library failures never raise: the first queued error is kept in ErrorCode/ErrorMsg and
// the operation answers false, none or an empty text.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include <openssl/types.h>

#include "einvoice/EcdsaAhead.h"

struct TPEM_Id
{
    const char *CBs; // begin line
    const char *CBe; // end line
};

// The PEM armour lines: 0 EC private key (traditional form), 1 certificate, 2 public key,
// 3 certificate request, 4 private key (PKCS#8).
enum { pemEcPrivateKey = 0, pemCertificate = 1, pemPublicKey = 2, pemCertRequest = 3, pemPrivateKey = 4 };
extern const TPEM_Id PemIds[5];

// The Base64 body of a PEM block on one line; a text without the block's begin line comes
// back unchanged.
QString StripPEM(const QString &Text, int Index);
// The body (armoured or not) as a PEM block: begin line, the body on one line, end line.
QString AddPEM(const QString &Text, int Index);

struct EvpPKeyFree
{
    void operator()(EVP_PKEY *k) const;
};
using TEvpPKeyPtr = std::unique_ptr<EVP_PKEY, EvpPKeyFree>;

struct TCertNameProp
{
    QString Field; // short attribute name ("C", "CN", ...)
    QString Value;
};

struct TCertExtProp
{
    int NID = 0;
    QString Data;
    int Crit = 0;
};

enum TX509_VERSION { X509_V1 = 0, X509_v2 = 1, X509_v3 = 2 };

// The input of one certificate signing request.
class TCertParams
{
public:
    void SetNamesCount(int Count) { NameProps.resize(size_t(qMax(Count, 0))); }
    void SetExtCount(int Count) { ExtProps.resize(size_t(qMax(Count, 0))); }
    void FillNameProps(int Index, const QString &Field, const QString &Value);
    void FillExtProps(int Index, int NID, const QString &Data, int Crit);

    EVP_PKEY *PrivateKey = nullptr; // borrowed: signs the request
    std::vector<TCertNameProp> NameProps; // the subject, in order; empty values left out
    // Kept for the callers; the request's extensions come from Config.
    std::vector<TCertExtProp> ExtProps;
    QString DigestName = QStringLiteral("sha256");
    TX509_VERSION Ver = X509_V1;
    // The OpenSSL configuration text whose "req_extensions" section holds the extensions.
    QString Config;
};

class TSimpleSSL
{
public:
    TSimpleSSL();
    ~TSimpleSSL();
    TSimpleSSL(const TSimpleSSL &) = delete;
    TSimpleSSL &operator=(const TSimpleSSL &) = delete;

    // Keys
    // A new key pair on the named curve (the program asks for "secp256k1"); none on failure.
    TEvpPKeyPtr GenerateEccKey(const QString &CurveName);
    // The private key as a traditional EC PEM block ("EC PRIVATE KEY"), trimmed.
    QString GenerateEccPrivateKey(EVP_PKEY *Key);

    // Certificate requests
    // Makes an object identifier known to the library (once); its NID, 0 on failure.
    int AddCsrCustomExt(const QString &Oid);
    bool CreateCertificateRequest(QString &Csr, const TCertParams &Params);

    // Signing
    // Loads the private key and the certificate from PEM text (armour and line breaks
    // optional); an empty text loads nothing. A key or certificate already loaded from the
    // same text stays loaded.
    void SetSignData(const QString &PrivateKey, const QString &Certificate, const QString &PassPhrase);
    // ECDSA with SHA-256 over the data; the DER signature is then SignedData (and written to
    // FileName when one is given).
    bool SignData(const void *Data, int Size, const QString &FileName = QString());
    bool SignData(const QByteArray &Data) { return SignData(Data.constData(), int(Data.size())); }
    // Makes the part of the next signature that does not depend on the data ahead (see
    // TEcdsaAhead): the next SignData is then a few multiplications. False when the key is
    // not loaded or not an EC key; SignData then signs in one step, as always.
    bool PrepareSignature();
    // Starts making such a part on a thread of its own for the next signature made with a key
    // on this key's curve, by this signer or another (see TEcdsaAhead); nothing without a key.
    void PrepareNextSignatureInBackground();
    QByteArray GetSignedData() const { return FSignedData; }
    QByteArray SignedData() const { return FSignedData; }

    // Certificate facts (empty without a certificate)
    QString GetCerificteBase64();
    // The issuer's entries from last to first as "name=value", joined by ", ".
    QString GetCerificteIssure();
    // The serial number's bytes as hexadecimal text, and as decimal digits.
    QString GetCerificteSerial();
    QString GetCerificteSerialDecimal();
    // The end of the certificate's validity (UTC); invalid without a certificate.
    QDateTime GetCerificteNotAfter();
    // Base64 of the public key's DER SubjectPublicKeyInfo, and its bytes.
    QString GetPublicKeyBase64();
    QByteArray ReadPublicKey();
    // The certificate's own signature value (the issuer's signature) exactly as stored.
    QByteArray GetSignatureP1363Bytes();

    bool LoadPrivateKeyData();
    bool LoadCertificateData();
    void FreePrivateKeyData();
    void FreeCertData();

    // The library's oldest queued error (the queue is cleared); true when there was one.
    bool CheckError();

    quint32 ErrorCode() const { return FErrorCode; }
    QString ErrorMsg() const { return FErrorMsg; }
    QString CertificateFile;
    QString PrivateKeyFile;
    QString CertPassword;

private:
    EVP_PKEY *readPrivateKey(const QString &Pem);
    X509 *readCertificate(const QString &Pem);
    bool addExtensions(struct X509_req_st *Req, const QString &Config);
    // Keeps a signature made, written to FileName as well when one is named.
    bool keepSignature(const QByteArray &Signature, const QString &FileName);

    quint32 FErrorCode = 0;
    QString FErrorMsg;
    QByteArray FSignedData;
    QStringList FCustomExtOids;
    std::vector<int> FCustomExtNids;
    QByteArray FRawSigBytes;
    QByteArray FPublicKeyBytes;
    EVP_PKEY *FPrivateKeyData = nullptr;
    EVP_PKEY *FPublicKeyData = nullptr;
    QString FPrivateKeyBase64;
    QString FPublicKeyBase64;
    X509 *FCertData = nullptr;
    QString FCertDataBase64;
    // The texts the loaded key and certificate were read from, and the certificate's facts.
    QString FLoadedKeyText;
    QString FLoadedCertText;
    QString FIssuer;
    QString FSerialDecimal;
    TEcdsaAhead FAhead;
};
