/*
 * Makes and checks salted password hashes. Each derivation runs through digestHex, which reports
 * failure as an empty array; hashText and sameText carry that on, so a failure ends as an empty
 * text or a refused password, never as a match. IterationsOf reads the form and count of a stored
 * text, and HashLike repeats the hash on those terms for Verify. MakeSecret and VerifySecret do
 * the same for texts that carry their own salt.
 */
#include "appcore/UserPassword.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Counts above this are refused when read, so that a damaged or hostile hash text cannot
// keep the log-in busy for minutes.
constexpr int kMaxIterations = 10000000;

// Shared by all callers. Only SetIterations changes it, and its clamp keeps new hashes within the
// range digestHex accepts.
int gIterations = TUserPassword::DefaultIterations;

// Two digits make one byte, so an odd length is refused: "0a" passes, while "0a1", "0A" and an
// empty text do not.
bool isLowerHex(const QString &S)
{
    if (S.isEmpty() || S.size() % 2 != 0)
        return false;
    for (QChar c : S)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

// The raw hex digest; empty when the salt is not hex or the count is out of range.
QByteArray digestHex(const QString &Password, const QString &SaltHex, int Count)
{
    const QString saltText = SaltHex.trimmed().toLower();
    if (!isLowerHex(saltText) || Count < 1 || Count > kMaxIterations)
        return QByteArray();
    const QByteArray salt = QByteArray::fromHex(saltText.toLatin1());
    const QByteArray pass = Password.toUtf8();
    // A SHA-256 digest has 32 bytes, hence the 64 hex digits by which IterationsOf knows a legacy
    // hash.
    QByteArray out(32, '\0');
    if (PKCS5_PBKDF2_HMAC(pass.constData(), int(pass.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), Count, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        return QByteArray();
    return out.toHex();
}

QString hashText(int Count, const QByteArray &Hex)
{
    return Hex.isEmpty() ? QString() : kScheme + QLatin1Char('$') + QString::number(Count) + QLatin1Char('$')
                                           + QString::fromLatin1(Hex);
}

bool sameText(const QString &A, const QString &B)
{
    // Two empty texts must not count as equal, since empty means a failed derivation. The sizes
    // are compared first because CRYPTO_memcmp reads the same number of bytes from both.
    const QByteArray a = A.toLatin1(), b = B.toLatin1();
    return !a.isEmpty() && a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}
} // namespace

int TUserPassword::Iterations() { return gIterations; }

void TUserPassword::SetIterations(int Count) { gIterations = std::clamp(Count, MinIterations, kMaxIterations); }

QString TUserPassword::NewSalt()
{
    QByteArray salt(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
        return QString();
    return QString::fromLatin1(salt.toHex());
}

QString TUserPassword::Hash(const QString &Password, const QString &SaltHex)
{
    return hashText(gIterations, digestHex(Password, SaltHex, gIterations));
}

int TUserPassword::IterationsOf(const QString &Stored)
{
    const QString s = Stored.trimmed();
    if (s.size() == 64 && isLowerHex(s.toLower()))
        return LegacyIterations;
    const QStringList parts = s.split(QLatin1Char('$'));
    if (parts.size() != 3 || parts[0] != kScheme || !isLowerHex(parts[2]))
        return 0;
    bool ok = false;
    const int n = parts[1].toInt(&ok);
    return ok && n >= 1 && n <= kMaxIterations ? n : 0;
}

QString TUserPassword::HashLike(const QString &Password, const QString &SaltHex, const QString &Stored)
{
    const int n = IterationsOf(Stored);
    if (n == 0)
        return Hash(Password, SaltHex);
    // A plain hex hash of the first releases is answered in its own form.
    if (!Stored.trimmed().contains(QLatin1Char('$')))
        return QString::fromLatin1(digestHex(Password, SaltHex, n));
    return hashText(n, digestHex(Password, SaltHex, n));
}

bool TUserPassword::NeedsRehash(const QString &Stored)
{
    const QString s = Stored.trimmed();
    // An unreadable text has count 0 and so asks for a new hash too. The '$' test catches legacy
    // hashes even when gIterations was lowered to 100000 or less.
    return IterationsOf(s) < gIterations || !s.contains(QLatin1Char('$'));
}

bool TUserPassword::Verify(const QString &Password, const QString &SaltHex, const QString &Stored)
{
    if (IterationsOf(Stored) == 0)
        return false;
    // HashLike answers in lower case, so a legacy hash stored with upper-case digits matches only
    // after lowering.
    return sameText(HashLike(Password, SaltHex, Stored), Stored.trimmed().toLower());
}

QString TUserPassword::MakeSecret(const QString &Password)
{
    const QString salt = NewSalt();
    // When NewSalt fails, its empty text is no valid hex, so this comes back empty as well.
    const QByteArray hex = digestHex(Password, salt, gIterations);
    if (hex.isEmpty())
        return QString();
    return kScheme + QLatin1Char('$') + QString::number(gIterations) + QLatin1Char('$') + salt + QLatin1Char('$')
           + QString::fromLatin1(hex);
}

bool TUserPassword::VerifySecret(const QString &Password, const QString &Secret)
{
    const QStringList parts = Secret.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme || !isLowerHex(parts[3]))
        return false;
    bool ok = false;
    const int n = parts[1].toInt(&ok);
    if (!ok)
        return false;
    // The range of n is left to digestHex: a count of 0 gives an empty digest, which sameText
    // refuses.
    return sameText(QString::fromLatin1(digestHex(Password, parts[2], n)), parts[3]);
}
