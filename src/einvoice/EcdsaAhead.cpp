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

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <semaphore>
#include <system_error>
#include <thread>

namespace {

// The key's curve, 0 for no EC key.
int curveOf(const EC_KEY *Key)
{
    const EC_GROUP *g = Key ? EC_KEY_get0_group(Key) : nullptr;
    return g ? EC_GROUP_get_curve_name(g) : 0;
}

// A part made ahead, for the curve it was made on.
struct TPart
{
    int Curve = 0;
    BIGNUM *Kinv = nullptr;
    BIGNUM *R = nullptr;
    ~TPart()
    {
        BN_clear_free(Kinv);
        BN_clear_free(R);
    }
};

// The process's maker of the next part: one thread, started on first use, that runs only
// when a processor would otherwise be idle (the part is a spare: it must never take a
// processor from a signer or anyone else). At most one part is asked for or made at a
// time; a signer takes it without waiting, and makes its own when there is none yet.
// Nothing here waits on that thread but the process's end.
class TNextMaker
{
public:
    ~TNextMaker()
    {
        if (FWorker.joinable()) {
            // Ended at the ordinary priority, so that a busy machine does not hold the end.
            sched_param sp{};
            pthread_setschedparam(FWorker.native_handle(), SCHED_OTHER, &sp);
            FStop = true;
            FKick.release();
            FWorker.join();
        }
        delete FMade.exchange(nullptr);
        EC_KEY_free(FAsked.exchange(nullptr));
    }

    // Asks for a part on Ec's curve (Ec is taken over) unless one is asked for or made.
    void Ask(EC_KEY *Ec)
    {
        if (FBusy.exchange(true)) {
            EC_KEY_free(Ec);
            return;
        }
        std::call_once(FStart, [this] {
            try {
                FWorker = std::thread([this] { run(); });
            } catch (const std::system_error &) {
                // No thread to be had: every signer makes its own part.
            }
        });
        if (FMade.load() || !FWorker.joinable()) {
            FBusy = false;
            EC_KEY_free(Ec);
            return;
        }
        EC_KEY_free(FAsked.exchange(Ec));
        FKick.release();
    }

    TPart *Take() { return FMade.exchange(nullptr); }
    bool InHand() const { return FBusy.load() || FMade.load() != nullptr; }
    bool WaitMade()
    {
        FBusy.wait(true);
        return FMade.load() != nullptr;
    }

private:
    void run()
    {
        sched_param sp{};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &sp);
        for (;;) {
            FKick.acquire();
            if (FStop)
                return;
            EC_KEY *ec = FAsked.exchange(nullptr);
            BIGNUM *kinv = nullptr, *r = nullptr;
            TPart *part = nullptr;
            if (ec && ECDSA_sign_setup(ec, nullptr, &kinv, &r) == 1)
                part = new TPart{curveOf(ec), kinv, r};
            else {
                BN_clear_free(kinv);
                BN_clear_free(r);
                ERR_clear_error();
            }
            EC_KEY_free(ec);
            delete FMade.exchange(part);
            FBusy = false;
            FBusy.notify_all();
        }
    }

    std::atomic<bool> FBusy{false}; // asked for and not made yet
    std::atomic<bool> FStop{false};
    std::atomic<EC_KEY *> FAsked{nullptr};
    std::atomic<TPart *> FMade{nullptr};
    std::counting_semaphore<> FKick{0};
    std::once_flag FStart;
    std::thread FWorker;
};

// Made on first use, after the library is set up (which registers its own clean-up at the
// process's end first, so this one, ending the thread, runs before it).
TNextMaker &nextMaker()
{
    static TNextMaker maker;
    return maker;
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
    EC_KEY *ec = Key ? EVP_PKEY_get1_EC_KEY(Key) : nullptr;
    if (!ec) {
        Drop();
        ERR_clear_error();
        return false;
    }
    const int curve = curveOf(ec);
    // A part of this signer's own that has not signed yet serves as well as a new one.
    bool ok = Ready() && FCurve == curve && curve != 0;
    if (!ok) {
        Drop();
        BIGNUM *kinv = nullptr, *r = nullptr;
        if (curve != 0) {
            std::unique_ptr<TPart> made(nextMaker().Take());
            if (made && made->Curve == curve) {
                std::swap(kinv, made->Kinv);
                std::swap(r, made->R);
            }
        }
        ok = curve != 0 && (kinv || ECDSA_sign_setup(ec, nullptr, &kinv, &r) == 1);
        if (ok) {
            FKinv = kinv;
            FR = r;
            FCurve = curve;
        } else {
            BN_clear_free(kinv);
            BN_clear_free(r);
            ERR_clear_error();
        }
    }
    EC_KEY_free(ec);
    return ok;
}

bool TEcdsaAhead::NextInHand() { return nextMaker().InHand(); }

bool TEcdsaAhead::WaitNextMade() { return nextMaker().WaitMade(); }

void TEcdsaAhead::MakeNextInBackground(EVP_PKEY *Key)
{
    // The thread's own reference: the key's owner may free it meanwhile.
    EC_KEY *ec = Key ? EVP_PKEY_get1_EC_KEY(Key) : nullptr;
    if (!ec || curveOf(ec) == 0) {
        EC_KEY_free(ec);
        ERR_clear_error();
        return;
    }
    nextMaker().Ask(ec);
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
