#pragma once

// The cryptography of an e-invoice alone, straight through OpenSSL, with the e-invoicing
// tests' reference key: one SHA-256 of a text and one ECDSA signature (SHA-256 with ECDSA on
// secp256k1) over its digest. The raw baseline of the e-invoice benchmarks.

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "BenchSupport.h"

namespace bench {

class TRawCrypto
{
public:
    TRawCrypto()
    {
        const QByteArray pem = "-----BEGIN EC PRIVATE KEY-----\n" +
                               SharedEinvoiceFile(QStringLiteral("certificates/ec-secp256k1-priv-key.pem")).toLatin1() +
                               "\n-----END EC PRIVATE KEY-----\n";
        BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
        FKey = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
    }
    ~TRawCrypto() { EVP_PKEY_free(FKey); }
    TRawCrypto(const TRawCrypto &) = delete;
    TRawCrypto &operator=(const TRawCrypto &) = delete;

    bool Ready() const { return FKey != nullptr; }
    // The digest of Text in Base64; the signature is made and dropped.
    QByteArray HashAndSign(const QByteArray &Text) const
    {
        unsigned char md[32];
        unsigned int mdLen = 0;
        EVP_Digest(Text.constData(), size_t(Text.size()), md, &mdLen, EVP_sha256(), nullptr);
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        unsigned char sig[80];
        size_t sigLen = sizeof sig;
        EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, FKey);
        EVP_DigestSign(ctx, sig, &sigLen, md, mdLen);
        EVP_MD_CTX_free(ctx);
        benchmark::DoNotOptimize(sigLen);
        return QByteArray(reinterpret_cast<const char *>(md), int(mdLen)).toBase64();
    }

private:
    EVP_PKEY *FKey = nullptr;
};

} // namespace bench
