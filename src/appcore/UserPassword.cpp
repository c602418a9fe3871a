#include "appcore/UserPassword.h"

#include <QByteArray>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

QString TUserPassword::NewSalt()
{
    QByteArray salt(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
        return QString();
    return QString::fromLatin1(salt.toHex());
}

QString TUserPassword::Hash(const QString &Password, const QString &SaltHex)
{
    const QByteArray salt = QByteArray::fromHex(SaltHex.toLatin1());
    if (salt.isEmpty() || salt.toHex() != SaltHex.toLower().toLatin1())
        return QString();
    const QByteArray pass = Password.toUtf8();
    QByteArray out(32, '\0');
    if (PKCS5_PBKDF2_HMAC(pass.constData(), int(pass.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), Iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        return QString();
    return QString::fromLatin1(out.toHex());
}

bool TUserPassword::Verify(const QString &Password, const QString &SaltHex, const QString &HashHex)
{
    const QByteArray want = HashHex.trimmed().toLower().toLatin1();
    const QByteArray got = Hash(Password, SaltHex).toLatin1();
    if (got.isEmpty() || want.size() != got.size())
        return false;
    return CRYPTO_memcmp(want.constData(), got.constData(), size_t(got.size())) == 0;
}
