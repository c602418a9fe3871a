#pragma once

#include <QString>

// User passwords are kept as salted slow hashes: PBKDF2-HMAC-SHA256 with a random salt of
// the user's own. admn_users.UserSalt holds the salt as lower-case hex and UserPassword the
// hash text "pbkdf2-sha256$<iterations>$<hex>", so that a hash made with fewer iterations
// is recognised and made again at the next log-in. Hashes of the first releases are plain
// hex made with 100,000 iterations; they are read as such. The typed password is never
// stored, logged or put into a statement.
class TUserPassword
{
public:
    // Today's guidance for PBKDF2-HMAC-SHA256.
    static constexpr int DefaultIterations = 600000;
    // The count of the plain hex hashes of the first releases.
    static constexpr int LegacyIterations = 100000;
    // The lowest count SetIterations accepts.
    static constexpr int MinIterations = 1000;

    // The count new hashes are made with.
    static int Iterations();
    // Changes the count new hashes are made with (tests lower it to stay fast); values
    // below MinIterations are raised to it.
    static void SetIterations(int Count);

    // A new random salt (16 bytes as hex).
    static QString NewSalt();
    // The hash text of Password with SaltHex, made with Iterations(); empty when the salt is
    // not hex.
    static QString Hash(const QString &Password, const QString &SaltHex);
    // The hash text of Password with SaltHex in the form and with the count of Stored, so
    // that it equals Stored exactly when the password is right; made with Iterations() when
    // Stored is no hash text.
    static QString HashLike(const QString &Password, const QString &SaltHex, const QString &Stored);
    // The iteration count of a stored hash text; 0 when it is none.
    static int IterationsOf(const QString &Stored);
    // Whether a stored hash text was made with fewer iterations than new hashes get.
    static bool NeedsRehash(const QString &Stored);
    // Whether Password hashes to Stored with SaltHex (compared in constant time).
    static bool Verify(const QString &Password, const QString &SaltHex, const QString &Stored);

    // A self-contained secret for settings: "pbkdf2-sha256$<iterations>$<salt hex>$<hex>".
    static QString MakeSecret(const QString &Password);
    // Whether Password matches a secret made by MakeSecret (constant-time comparison).
    static bool VerifySecret(const QString &Password, const QString &Secret);
};
