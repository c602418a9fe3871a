#pragma once

// An ECDSA signature in two steps. The part that does not depend on what is signed (a fresh
// random nonce, its inverse and the x of its point: the point multiplication, nearly all of
// the work) is made ahead; the signature of a text is then a few multiplications. For a
// signer whose signature others wait for: the first step runs before they wait, the second
// while they do. A part made ahead signs once and is wiped; none is ever used twice.

#include <QByteArray>
#include <cstddef>

#include <openssl/types.h>

class TEcdsaAhead
{
public:
    TEcdsaAhead() = default;
    ~TEcdsaAhead();
    TEcdsaAhead(const TEcdsaAhead &) = delete;
    TEcdsaAhead &operator=(const TEcdsaAhead &) = delete;

    // Made for the curve of Key (an EC private key; one made before is dropped); false when
    // Key is no EC key or the library failed.
    bool Prepare(EVP_PKEY *Key);
    bool Ready() const { return FKinv != nullptr; }
    // The DER signature of the SHA-256 of Data with Key (what EVP_DigestSign with SHA-256
    // gives) from the part made ahead, which is gone after; empty when none was made for
    // Key's curve or the library failed (the caller signs in one step then).
    QByteArray Sign(EVP_PKEY *Key, const void *Data, std::size_t Size);
    void Drop();

private:
    int FCurve = 0;
    BIGNUM *FKinv = nullptr;
    BIGNUM *FR = nullptr;
};
