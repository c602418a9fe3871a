#include "einvoice/SimpleSSL.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <cstring>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/conf.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

const TPEM_Id PemIds[5] = {
    {"-----BEGIN EC PRIVATE KEY-----", "-----END EC PRIVATE KEY-----"},
    {"-----BEGIN CERTIFICATE-----", "-----END CERTIFICATE-----"},
    {"-----BEGIN PUBLIC KEY-----", "-----END PUBLIC KEY-----"},
    {"-----BEGIN CERTIFICATE REQUEST-----", "-----END CERTIFICATE REQUEST-----"},
    {"-----BEGIN PRIVATE KEY-----", "-----END PRIVATE KEY-----"},
};

void EvpPKeyFree::operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }

namespace {

struct BioFree
{
    void operator()(BIO *b) const { BIO_free_all(b); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

BioPtr memBio() { return BioPtr(BIO_new(BIO_s_mem())); }

BioPtr memBio(const QByteArray &Bytes)
{
    BioPtr bio = memBio();
    if (bio && !Bytes.isEmpty())
        BIO_write(bio.get(), Bytes.constData(), int(Bytes.size()));
    return bio;
}

QByteArray bioBytes(BIO *Bio)
{
    char *data = nullptr;
    const long n = BIO_get_mem_data(Bio, &data);
    return n > 0 ? QByteArray(data, int(n)) : QByteArray();
}

// Hands the pass phrase to the PEM reader; never asks on a terminal.
int passPhrase(char *Buf, int Size, int, void *User)
{
    const QByteArray *pass = static_cast<const QByteArray *>(User);
    const int n = pass ? qMin(int(pass->size()), Size) : 0;
    if (n > 0)
        memcpy(Buf, pass->constData(), size_t(n));
    return n;
}

QString asn1Utf8(const ASN1_STRING *S)
{
    unsigned char *out = nullptr;
    const int n = ASN1_STRING_to_UTF8(&out, S);
    if (n < 0)
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(out), n);
    OPENSSL_free(out);
    return text;
}

QString objectName(const ASN1_OBJECT *Obj)
{
    const int nid = OBJ_obj2nid(Obj);
    if (nid != NID_undef)
        if (const char *sn = OBJ_nid2sn(nid))
            return QString::fromLatin1(sn);
    char buf[128];
    OBJ_obj2txt(buf, sizeof buf, Obj, 1);
    return QString::fromLatin1(buf);
}

} // namespace

QString StripPEM(const QString &Text, int Index)
{
    if (Index < 0 || Index > 4)
        return Text;
    const QString begin = QString::fromLatin1(PemIds[Index].CBs);
    if (!Text.contains(begin))
        return Text;
    QString s = Text.trimmed();
    s.remove(0, begin.size());
    s.chop(int(strlen(PemIds[Index].CBe)));
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

QString AddPEM(const QString &Text, int Index)
{
    if (Index < 0 || Index > 4)
        return Text;
    return QString::fromLatin1(PemIds[Index].CBs) + QLatin1Char('\n') + StripPEM(Text, Index) + QLatin1Char('\n') +
           QString::fromLatin1(PemIds[Index].CBe);
}

void TCertParams::FillNameProps(int Index, const QString &Field, const QString &Value)
{
    if (Index >= 0 && size_t(Index) < NameProps.size())
        NameProps[size_t(Index)] = {Field, Value};
}

void TCertParams::FillExtProps(int Index, int NID, const QString &Data, int Crit)
{
    if (Index >= 0 && size_t(Index) < ExtProps.size())
        ExtProps[size_t(Index)] = {NID, Data, Crit};
}

// ---------------------------------------------------------------------------------------

TSimpleSSL::TSimpleSSL() = default;

TSimpleSSL::~TSimpleSSL()
{
    FreeCertData();
    FreePrivateKeyData();
}

bool TSimpleSSL::CheckError()
{
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (e == 0)
        return false;
    char buf[512];
    ERR_error_string_n(e, buf, sizeof buf);
    FErrorCode = quint32(e);
    FErrorMsg = QString::fromLatin1(buf);
    return true;
}

void TSimpleSSL::FreePrivateKeyData()
{
    FAhead.Drop();
    EVP_PKEY_free(FPrivateKeyData);
    FPrivateKeyData = nullptr;
    FLoadedKeyText.clear();
}

void TSimpleSSL::FreeCertData()
{
    EVP_PKEY_free(FPublicKeyData);
    FPublicKeyData = nullptr;
    X509_free(FCertData);
    FCertData = nullptr;
    // The facts of one certificate never outlive it.
    FPublicKeyBase64.clear();
    FPublicKeyBytes.clear();
    FRawSigBytes.clear();
    FIssuer.clear();
    FSerialDecimal.clear();
    FLoadedCertText.clear();
}

TEvpPKeyPtr TSimpleSSL::GenerateEccKey(const QString &CurveName)
{
    ERR_clear_error();
    TEvpPKeyPtr key(EVP_EC_gen(CurveName.toLatin1().constData()));
    if (!key)
        CheckError();
    return key;
}

QString TSimpleSSL::GenerateEccPrivateKey(EVP_PKEY *Key)
{
    if (!Key)
        return QString();
    ERR_clear_error();
    BioPtr bio = memBio();
    if (!bio || !PEM_write_bio_PrivateKey_traditional(bio.get(), Key, nullptr, nullptr, 0, nullptr, nullptr)) {
        CheckError();
        return QString();
    }
    return QString::fromLatin1(bioBytes(bio.get())).trimmed();
}

int TSimpleSSL::AddCsrCustomExt(const QString &Oid)
{
    const int kept = FCustomExtOids.indexOf(Oid);
    if (kept >= 0)
        return FCustomExtNids[size_t(kept)];
    const QByteArray oid = Oid.left(79).toLatin1();
    ERR_clear_error();
    // Registered once per process: a second object (or another module) may have made the
    // identifier known already.
    int nid = OBJ_txt2nid(oid.constData());
    if (nid == NID_undef) {
        nid = OBJ_create(oid.constData(), "MS_ENROLL_CERTTYPE_EXTENSION", "MS_ENROLL_CERTTYPE_EXTENSION");
        if (nid <= 0) {
            CheckError();
            return 0;
        }
        X509V3_EXT_add_alias(nid, NID_netscape_comment);
    }
    ERR_clear_error();
    FCustomExtOids.append(Oid);
    FCustomExtNids.push_back(nid);
    return nid;
}

bool TSimpleSSL::addExtensions(X509_REQ *Req, const QString &Config)
{
    CONF *conf = NCONF_new(nullptr);
    const QByteArray text = Config.toUtf8();
    BioPtr bio = memBio(text);
    long errLine = 0;
    bool ok = conf && bio && NCONF_load_bio(conf, bio.get(), &errLine) > 0;
    STACK_OF(X509_EXTENSION) *exts = ok ? sk_X509_EXTENSION_new_null() : nullptr;
    const char *section = ok ? NCONF_get_string(conf, "req", "req_extensions") : nullptr;
    if (ok && !section)
        ERR_clear_error(); // no extension section: the request carries none
    STACK_OF(CONF_VALUE) *values = section ? NCONF_get_section(conf, section) : nullptr;
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, nullptr, nullptr, Req, nullptr, 0);
    if (ok)
        X509V3_set_nconf(&ctx, conf);
    for (int i = 0; ok && values && i < sk_CONF_VALUE_num(values); ++i) {
        const CONF_VALUE *cv = sk_CONF_VALUE_value(values, i);
        X509_EXTENSION *ext = nullptr;
        QByteArray value(cv->value);
        const bool isAltName = OBJ_txt2nid(cv->name) == NID_subject_alt_name;
        if (isAltName && value.trimmed().startsWith("dirName:")) {
            // OpenSSL reads the values of a directory-name section as single-byte text, so
            // Arabic would be encoded twice: the entries are added here as UTF-8.
            const QByteArray dirSect = value.trimmed().mid(8).trimmed();
            STACK_OF(CONF_VALUE) *entries = NCONF_get_section(conf, dirSect.constData());
            X509_NAME *dn = entries ? X509_NAME_new() : nullptr;
            for (int j = 0; dn && j < sk_CONF_VALUE_num(entries); ++j) {
                const CONF_VALUE *e = sk_CONF_VALUE_value(entries, j);
                if (!e->value || !*e->value)
                    continue; // an empty value is left out, as in the subject
                // As OpenSSL reads such sections: "1.SN" names a repeated field, "+" joins
                // the entry to the previous one.
                const char *type = e->name;
                for (const char *p = e->name; *p; ++p)
                    if (*p == ':' || *p == ',' || *p == '.')
                        type = p + 1;
                int mval = 0;
                if (*type == '+') {
                    ++type;
                    mval = -1;
                }
                if (!X509_NAME_add_entry_by_txt(dn, type, MBSTRING_UTF8,
                                                reinterpret_cast<const unsigned char *>(e->value), -1, -1, mval)) {
                    X509_NAME_free(dn);
                    dn = nullptr;
                }
            }
            if (dn) {
                GENERAL_NAMES *names = sk_GENERAL_NAME_new_null();
                GENERAL_NAME *gen = GENERAL_NAME_new();
                gen->type = GEN_DIRNAME;
                gen->d.directoryName = dn;
                sk_GENERAL_NAME_push(names, gen);
                ext = X509V3_EXT_i2d(NID_subject_alt_name, 0, names);
                GENERAL_NAMES_free(names);
            }
        } else {
            ext = X509V3_EXT_nconf(conf, &ctx, cv->name, cv->value);
        }
        if (!ext || !sk_X509_EXTENSION_push(exts, ext)) {
            X509_EXTENSION_free(ext);
            ok = false;
        }
    }
    if (ok && sk_X509_EXTENSION_num(exts) > 0)
        ok = X509_REQ_add_extensions(Req, exts) > 0;
    sk_X509_EXTENSION_pop_free(exts, X509_EXTENSION_free);
    NCONF_free(conf);
    if (!ok && !CheckError()) {
        FErrorCode = 0;
        FErrorMsg = QStringLiteral("The request extensions cannot be read");
    }
    return ok;
}

bool TSimpleSSL::CreateCertificateRequest(QString &Csr, const TCertParams &Params)
{
    Csr.clear();
    ERR_clear_error();
    if (!Params.PrivateKey) {
        FErrorCode = 0;
        FErrorMsg = QStringLiteral("No key signs the request");
        return false;
    }
    std::unique_ptr<X509_REQ, void (*)(X509_REQ *)> req(X509_REQ_new(), X509_REQ_free);
    if (!req || !X509_REQ_set_version(req.get(), long(Params.Ver)) ||
        !X509_REQ_set_pubkey(req.get(), Params.PrivateKey)) {
        CheckError();
        return false;
    }
    X509_NAME *subject = X509_REQ_get_subject_name(req.get());
    for (const TCertNameProp &p : Params.NameProps) {
        if (p.Value.isEmpty())
            continue;
        const QByteArray value = p.Value.toUtf8();
        if (!X509_NAME_add_entry_by_txt(subject, p.Field.toLatin1().constData(), MBSTRING_UTF8,
                                        reinterpret_cast<const unsigned char *>(value.constData()), -1, -1, 0)) {
            CheckError();
            return false;
        }
    }
    if (!Params.Config.isEmpty() && !addExtensions(req.get(), Params.Config))
        return false;
    const EVP_MD *md = EVP_get_digestbyname(Params.DigestName.toLatin1().constData());
    if (!md || X509_REQ_sign(req.get(), Params.PrivateKey, md) <= 0) {
        CheckError();
        return false;
    }
    BioPtr bio = memBio();
    if (!bio || !PEM_write_bio_X509_REQ(bio.get(), req.get())) {
        CheckError();
        return false;
    }
    Csr = QString::fromLatin1(bioBytes(bio.get())).trimmed();
    return true;
}

EVP_PKEY *TSimpleSSL::readPrivateKey(const QString &Pem)
{
    BioPtr bio = memBio(AddPEM(FPrivateKeyBase64 = StripPEM(Pem, pemEcPrivateKey), pemEcPrivateKey).toLatin1());
    QByteArray pass = CertPassword.toUtf8();
    EVP_PKEY *key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, passPhrase, &pass) : nullptr;
    if (!key)
        CheckError();
    return key;
}

X509 *TSimpleSSL::readCertificate(const QString &Pem)
{
    BioPtr bio = memBio(AddPEM(FCertDataBase64 = StripPEM(Pem, pemCertificate), pemCertificate).toLatin1());
    QByteArray pass = CertPassword.toUtf8();
    X509 *cert = bio ? PEM_read_bio_X509(bio.get(), nullptr, passPhrase, &pass) : nullptr;
    if (!cert)
        CheckError();
    return cert;
}

void TSimpleSSL::SetSignData(const QString &PrivateKey, const QString &Certificate, const QString &PassPhrase)
{
    ERR_clear_error();
    // The key and certificate already loaded from the same texts are kept: reading them
    // again costs more than the signature they serve.
    const bool samePass = PassPhrase == CertPassword;
    CertPassword = PassPhrase;
    if (!(FPrivateKeyData && samePass && !PrivateKey.isEmpty() && PrivateKey == FLoadedKeyText)) {
        FreePrivateKeyData();
        FPrivateKeyBase64.clear();
        if (!PrivateKey.isEmpty())
            FPrivateKeyData = readPrivateKey(PrivateKey);
        if (FPrivateKeyData)
            FLoadedKeyText = PrivateKey;
    }
    if (!(FCertData && samePass && !Certificate.isEmpty() && Certificate == FLoadedCertText)) {
        FreeCertData();
        FCertDataBase64.clear();
        if (!Certificate.isEmpty())
            FCertData = readCertificate(Certificate);
        if (FCertData)
            FLoadedCertText = Certificate;
    }
}

namespace {

// The text of a key or certificate file; false with the class's own code when the file is
// missing or cannot be read.
bool readPemFile(const QString &FileName, quint32 MissingCode, QString &Text, quint32 &ErrorCode, QString &ErrorMsg)
{
    QFile f(FileName);
    if (FileName.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        ErrorCode = MissingCode;
        ErrorMsg.clear();
        return false;
    }
    Text = QString::fromLatin1(f.readAll());
    return true;
}

} // namespace

bool TSimpleSSL::LoadPrivateKeyData()
{
    // A key given as text that did not load keeps the library's reason.
    if (!FPrivateKeyData && PrivateKeyFile.isEmpty() && !FPrivateKeyBase64.isEmpty())
        return false;
    QString text;
    if (!FPrivateKeyData && readPemFile(PrivateKeyFile, 101, text, FErrorCode, FErrorMsg))
        FPrivateKeyData = readPrivateKey(text);
    return FPrivateKeyData != nullptr;
}

bool TSimpleSSL::LoadCertificateData()
{
    if (!FCertData && CertificateFile.isEmpty() && !FCertDataBase64.isEmpty())
        return false;
    QString text;
    if (!FCertData && readPemFile(CertificateFile, 102, text, FErrorCode, FErrorMsg))
        FCertData = readCertificate(text);
    return FCertData != nullptr;
}

bool TSimpleSSL::PrepareSignature()
{
    return LoadPrivateKeyData() && FAhead.Prepare(FPrivateKeyData);
}

void TSimpleSSL::PrepareNextSignatureInBackground()
{
    if (LoadPrivateKeyData())
        TEcdsaAhead::MakeNextInBackground(FPrivateKeyData);
}

bool TSimpleSSL::SignData(const void *Data, int Size, const QString &FileName)
{
    if (!LoadPrivateKeyData())
        return false;
    ERR_clear_error();
    QByteArray ahead = FAhead.Ready() ? FAhead.Sign(FPrivateKeyData, Data, size_t(qMax(Size, 0))) : QByteArray();
    if (!ahead.isEmpty())
        return keepSignature(ahead, FileName);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t len = 0;
    const auto *bytes = static_cast<const unsigned char *>(Data);
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, FPrivateKeyData) <= 0 ||
        EVP_DigestSign(ctx.get(), nullptr, &len, bytes, size_t(qMax(Size, 0))) <= 0) {
        CheckError();
        return false;
    }
    QByteArray sig(int(len), '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(sig.data()), &len, bytes,
                       size_t(qMax(Size, 0))) <= 0) {
        CheckError();
        return false;
    }
    sig.resize(int(len));
    return keepSignature(sig, FileName);
}

bool TSimpleSSL::keepSignature(const QByteArray &Signature, const QString &FileName)
{
    FSignedData = Signature;
    if (!FileName.isEmpty()) {
        QFile f(FileName);
        if (f.open(QIODevice::WriteOnly))
            f.write(FSignedData);
    }
    return true;
}

QString TSimpleSSL::GetCerificteBase64() { return LoadCertificateData() ? FCertDataBase64 : QString(); }

QString TSimpleSSL::GetCerificteIssure()
{
    if (!LoadCertificateData())
        return QString();
    if (!FIssuer.isEmpty())
        return FIssuer;
    const X509_NAME *issuer = X509_get_issuer_name(FCertData);
    QStringList parts;
    for (int i = X509_NAME_entry_count(issuer) - 1; i >= 0; --i) {
        const X509_NAME_ENTRY *e = X509_NAME_get_entry(issuer, i);
        parts.append(objectName(X509_NAME_ENTRY_get_object(e)) + QLatin1Char('=') +
                     asn1Utf8(X509_NAME_ENTRY_get_data(e)));
    }
    FIssuer = parts.join(QStringLiteral(", "));
    return FIssuer;
}

QString TSimpleSSL::GetCerificteSerial()
{
    if (!LoadCertificateData())
        return QString();
    const ASN1_INTEGER *serial = X509_get0_serialNumber(FCertData);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(ASN1_STRING_get0_data(serial)), ASN1_STRING_length(serial)).toHex());
}

QString TSimpleSSL::GetCerificteSerialDecimal()
{
    if (!LoadCertificateData())
        return QString();
    if (!FSerialDecimal.isEmpty())
        return FSerialDecimal;
    BIGNUM *bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(FCertData), nullptr);
    char *dec = bn ? BN_bn2dec(bn) : nullptr;
    const QString text = dec ? QString::fromLatin1(dec) : QString();
    OPENSSL_free(dec);
    BN_free(bn);
    FSerialDecimal = text;
    return text;
}

QDateTime TSimpleSSL::GetCerificteNotAfter()
{
    if (!LoadCertificateData())
        return QDateTime();
    tm t{};
    if (ASN1_TIME_to_tm(X509_get0_notAfter(FCertData), &t) != 1)
        return QDateTime();
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec),
                     QTimeZone::utc());
}

QString TSimpleSSL::GetPublicKeyBase64()
{
    if (!FPublicKeyBase64.isEmpty() && FPublicKeyData)
        return FPublicKeyBase64;
    if (!LoadCertificateData())
        return QString();
    if (!FPublicKeyData)
        FPublicKeyData = X509_get_pubkey(FCertData);
    unsigned char *der = nullptr;
    const int n = FPublicKeyData ? i2d_PUBKEY(FPublicKeyData, &der) : -1;
    if (n <= 0) {
        CheckError();
        return QString();
    }
    FPublicKeyBase64 = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(der), n).toBase64());
    OPENSSL_free(der);
    return FPublicKeyBase64;
}

QByteArray TSimpleSSL::ReadPublicKey()
{
    if (FPublicKeyBytes.isEmpty())
        FPublicKeyBytes = QByteArray::fromBase64(GetPublicKeyBase64().toLatin1());
    return FPublicKeyBytes;
}

QByteArray TSimpleSSL::GetSignatureP1363Bytes()
{
    if (!FRawSigBytes.isEmpty())
        return FRawSigBytes;
    if (!LoadCertificateData())
        return QByteArray();
    const ASN1_BIT_STRING *sig = nullptr;
    const X509_ALGOR *alg = nullptr;
    X509_get0_signature(&sig, &alg, FCertData);
    if (sig)
        FRawSigBytes = QByteArray(reinterpret_cast<const char *>(ASN1_STRING_get0_data(sig)), ASN1_STRING_length(sig));
    return FRawSigBytes;
}
