// The EC key's own calls split a signature in two (ECDSA_sign_setup, ECDSA_do_sign_ex);
// OpenSSL 3 keeps them but marks them deprecated, and its EVP interface has no such split.
// This file is compiled on its own (not in a batch) so that the mark is lifted here only.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "einvoice/EcdsaAhead.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/ecdsa.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace {

// The key's curve, 0 for no EC key.
int curveOf(const EC_KEY *Key)
{
    const EC_GROUP *g = Key ? EC_KEY_get0_group(Key) : nullptr;
    return g ? EC_GROUP_get_curve_name(g) : 0;
}

} // namespace

TEcdsaAhead::~TEcdsaAhead() { Drop(); }

void TEcdsaAhead::Drop()
{
    BN_clear_free(FKinv);
    BN_clear_free(FR);
    FKinv = nullptr;
    FR = nullptr;
    FCurve = 0;
}

bool TEcdsaAhead::Prepare(EVP_PKEY *Key)
{
    Drop();
    EC_KEY *ec = Key ? EVP_PKEY_get1_EC_KEY(Key) : nullptr;
    if (!ec) {
        ERR_clear_error();
        return false;
    }
    BIGNUM *kinv = nullptr, *r = nullptr;
    const bool ok = ECDSA_sign_setup(ec, nullptr, &kinv, &r) == 1;
    if (ok) {
        FKinv = kinv;
        FR = r;
        FCurve = curveOf(ec);
    } else {
        BN_clear_free(kinv);
        BN_clear_free(r);
        ERR_clear_error();
    }
    EC_KEY_free(ec);
    return ok;
}

QByteArray TEcdsaAhead::Sign(EVP_PKEY *Key, const void *Data, std::size_t Size)
{
    if (!FKinv)
        return QByteArray();
    EC_KEY *ec = Key ? EVP_PKEY_get1_EC_KEY(Key) : nullptr;
    QByteArray der;
    if (ec && curveOf(ec) == FCurve && FCurve != 0) {
        unsigned char md[SHA256_DIGEST_LENGTH];
        SHA256(static_cast<const unsigned char *>(Data), Size, md);
        if (ECDSA_SIG *sig = ECDSA_do_sign_ex(md, int(sizeof md), FKinv, FR, ec)) {
            const int n = i2d_ECDSA_SIG(sig, nullptr);
            if (n > 0) {
                der.resize(n);
                auto *p = reinterpret_cast<unsigned char *>(der.data());
                if (i2d_ECDSA_SIG(sig, &p) != n)
                    der.clear();
            }
            ECDSA_SIG_free(sig);
        }
    }
    if (der.isEmpty())
        ERR_clear_error();
    EC_KEY_free(ec);
    // Used or not, never again.
    Drop();
    return der;
}
