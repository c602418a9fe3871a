#pragma once

// An ECDSA signature in two steps. The part that does not depend on what is signed (a fresh
// random nonce, its inverse and the x of its point: the point multiplication, nearly all of
// the work) is made ahead; the signature of a text is then a few multiplications. For a
// signer whose signature others wait for: the first step runs before they wait, the second
// while they do. A part made ahead signs once and is wiped; none is ever used twice.
//
// The part depends on the curve alone, not on the key, so one can also be made on a thread
// of its own after a signature, for the next signature of any signer of the process on that
// curve (a till's next sale finds it made while the cashier scanned). The thread runs only
// on a processor that would be idle; the process keeps at most one such part, handed to one
// signer only, never waited for: a signer that finds none makes its own.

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

    // Ready for the curve of Key: a part of this signer's own not used yet stays; else the
    // process's part made on its thread is taken when it is made, for that curve; else one
    // is made here. False when Key is no EC key or the library failed.
    bool Prepare(EVP_PKEY *Key);
    bool Ready() const { return FKinv != nullptr; }
    // The DER signature of the SHA-256 of Data with Key (what EVP_DigestSign with SHA-256
    // gives) from the part made ahead, which is gone after; empty when none was made for
    // Key's curve or the library failed (the caller signs in one step then).
    QByteArray Sign(EVP_PKEY *Key, const void *Data, std::size_t Size);
    void Drop();

    // Asks the process's thread for a part on the curve of Key, unless one is made or being
    // made already. The thread holds a reference of its own to the key and touches nothing
    // of any signer; it ends with the process.
    static void MakeNextInBackground(EVP_PKEY *Key);
    // For checks: whether the process's part is made or being made; the wait until the part
    // being made is made, and whether one is.
    static bool NextInHand();
    static bool WaitNextMade();

private:
    int FCurve = 0;
    BIGNUM *FKinv = nullptr;
    BIGNUM *FR = nullptr;
};
