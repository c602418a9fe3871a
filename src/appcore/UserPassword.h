#pragma once

#include <QString>

// User passwords are kept as salted slow hashes: PBKDF2-HMAC-SHA256 with a random salt of
// the user's own (both as lower-case hex in admn_users.UserPassword and UserSalt). The
// typed password is never stored, logged or put into a statement.
class TUserPassword
{
public:
    static constexpr int Iterations = 100000;

    // A new random salt (16 bytes as hex).
    static QString NewSalt();
    // The hex hash of Password with SaltHex; empty when the salt is not hex.
    static QString Hash(const QString &Password, const QString &SaltHex);
    // Whether Password hashes to HashHex with SaltHex (compared in constant time).
    static bool Verify(const QString &Password, const QString &SaltHex, const QString &HashHex);
};
