/*
 * Seals short secrets with AES-256-GCM under a 32-byte key kept in a file on the workstation, and
 * opens them again. Seal gets the key through keyForSealing, which makes the file when there is
 * none; Open goes through readKey and never makes one, since a fresh key could not open what
 * another had sealed. The stored text is a prefix and the Base64 of nonce, ciphertext and tag. The
 * label is authenticated but not stored, so opening needs the very label used for sealing. A
 * failure comes back as a text, or as a function that builds the text when it is called.
 */
#include "einvoice/EgsSecrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "einvoice/ZatcaSettings.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/files/FileUtils.h"

namespace {

// Sizes in bytes that Seal, Open and the key file share: with another value, existing key files or
// stored secrets would no longer be readable.
constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;
// IsSealed goes by this prefix alone, and Open skips its five characters before decoding.
const QLatin1String SealPrefix("enc1:");

// What failed, the file, and what to do, each in the user's language.
QString keyFileMessage(const char *Key, const char *Latin, const QString &Path, const QString &Next)
{
    return ZatcaUserText(Key, Latin) + QLatin1Char(' ') + QDir::toNativeSeparators(Path) + QLatin1Char('\n') + Next;
}

QString copyKeyFile()
{
    return ZatcaUserText("ZatcaKeyFileCopy", "Copy the key file of the workstation that set the unit up to this place.");
}

QString noKeyMessage(const QString &Path)
{
    return keyFileMessage("ZatcaKeyFileMissing",
                          "This workstation has no e-invoicing key file, so it cannot read the unit's private key and "
                          "secrets and cannot sign:",
                          Path, copyKeyFile());
}

// A key file that other users of the computer can read is no secret any more: it is not
// used until its owner alone can read it. The message says how to mend it.
QString openKeyFileMessage(const QString &Path)
{
    const QString path = QDir::toNativeSeparators(Path);
    return keyFileMessage("ZatcaKeyFileOpen",
                          "Other users of this computer can read the e-invoicing key file, so it is not used:", Path,
                          ZatcaUserText("ZatcaKeyFileMend", "Make it readable by its owner alone with the command:") +
                              QStringLiteral(" chmod 600 \"") + path + QLatin1Char('"'));
}

// The key of the file; false when the file is missing, open to other users or damaged. Why
// makes the message when it is shown, in the user's language of that moment.
bool readKey(const QString &Path, QByteArray &Key, EgsSecrets::TWhy &Why)
{
    QFile f(Path);
    if (!f.exists()) {
        // The path is captured by value because the message may be built after this call has
        // returned.
        Why = [Path] { return noKeyMessage(Path); };
        return false;
    }
    // Mode 0640 or 0644 is refused, 0600 passes. Tested before the open, so nothing is read from a
    // refused file.
    if (f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        Why = [Path] { return openKeyFileMessage(Path); };
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        Why = [Path] {
            return keyFileMessage("ZatcaKeyFileUnreadable", "The e-invoicing key file cannot be read:", Path,
                                  ZatcaUserText("ZatcaKeyFileOwner", "Check that the program's user owns the file and "
                                                                     "may read it."));
        };
        return false;
    }
    // The trim drops the newline that keyForSealing writes after the Base64. Strict decoding gives
    // an empty array on a stray character, so the size test below catches that as well as a cut
    // file; a whole key is 44 characters for 32 bytes.
    Key = QByteArray::fromBase64(f.readAll().trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (Key.size() != KeySize) {
        Key.clear();
        Why = [Path] {
            return keyFileMessage("ZatcaKeyFileDamaged", "The e-invoicing key file is damaged:", Path, copyKeyFile());
        };
        return false;
    }
    return true;
}

// For callers that want the text at once: the message is built here, in the language of this
// moment.
bool readKey(const QString &Path, QByteArray &Key, QString &Error)
{
    EgsSecrets::TWhy why;
    if (readKey(Path, Key, why))
        return true;
    Error = why();
    return false;
}

// The key of the file, made first when there is none.
bool keyForSealing(QByteArray &Key, QString &Error)
{
    const QString path = EgsSecrets::KeyFilePath();
    // An existing file is used or refused, never replaced: a new key would leave everything sealed
    // with the old one unopenable.
    if (QFile::exists(path))
        return readKey(path, Key, Error);
    QByteArray fresh(KeySize, '\0');
    // Anything but 1 means the buffer may still hold its zeros, which must not become a key.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(fresh.data()), KeySize) != 1) {
        Error = ZatcaUserText("ZatcaNoRandom", "The system gave no random numbers, so the unit's secrets were not "
                                               "saved. Save again.");
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // New only: a key file that another program run made meanwhile is the one to use.
    // Owner-only from the moment it exists, never readable by others in between.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return readKey(path, Key, Error);
    // The flush pushes the buffered bytes out, so a full disk shows here, before a secret is
    // sealed with a key that was not written.
    const bool ok = f.write(fresh.toBase64() + '\n') > 0 && f.flush();
    f.close();
    if (!ok) {
        // A half-written file left behind would be found by the next call and refused as damaged.
        QFile::remove(path);
        Error = keyFileMessage("ZatcaKeyFileNotWritten",
                               "The e-invoicing key file cannot be written, so the unit's secrets were not saved:", path,
                               ZatcaUserText("ZatcaKeyFolderWritable", "Check that the program's user may write in that "
                                                                       "folder, then save again."));
        return false;
    }
    Key = fresh;
    return true;
}

// Frees the cipher context on every way out. The pointer is null when the allocation failed, so
// Seal and Open test it first.
struct CipherCtx
{
    EVP_CIPHER_CTX *p = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(p); }
};

const unsigned char *u(const QByteArray &B) { return reinterpret_cast<const unsigned char *>(B.constData()); }
unsigned char *u(QByteArray &B) { return reinterpret_cast<unsigned char *>(B.data()); }

} // namespace

namespace EgsSecrets {

// Beside the local configuration's work file when one is set, else in the program's data folder.
// Sealing and opening both ask here, so they look in the same place.
QString KeyFilePath()
{
    QString folder;
    if (AppLocalConfig && !AppLocalConfig->WorkFile().isEmpty())
        folder = QFileInfo(AppLocalConfig->WorkFile()).absolutePath();
    if (folder.isEmpty())
        folder = ProgramDataDir();
    return QDir(folder).filePath(ProgramBaseName() + QStringLiteral("-einvoice.key"));
}

bool IsSealed(const QString &Stored) { return Stored.startsWith(SealPrefix); }

bool Seal(const QByteArray &Plain, const QString &Label, QString &Out, QString &Error)
{
    // Set again only at the very end, so a failed sealing leaves no text that could be stored.
    Out.clear();
    QByteArray key;
    if (!keyForSealing(key, Error))
        return false;
    // A fresh nonce for each sealing: GCM loses its protection when a nonce repeats under one key.
    // The same secret sealed twice therefore gives two different texts.
    QByteArray nonce(NonceSize, '\0');
    if (RAND_bytes(u(nonce), NonceSize) != 1) {
        Error = ZatcaUserText("ZatcaNoRandom", "The system gave no random numbers, so the unit's secrets were not "
                                               "saved. Save again.");
        return false;
    }
    const QByteArray aad = Label.toUtf8();
    QByteArray cipher(Plain.size() + 16, '\0');
    QByteArray tag(TagSize, '\0');
    CipherCtx ctx;
    int len = 0, total = 0;
    // The order matters: cipher, nonce length, then key and nonce. The update with a null output
    // feeds in the label as authenticated data and must come before the text.
    bool ok = ctx.p && EVP_EncryptInit_ex(ctx.p, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.p, nullptr, nullptr, u(key), u(nonce)) == 1 &&
              EVP_EncryptUpdate(ctx.p, nullptr, &len, u(aad), int(aad.size())) == 1 &&
              EVP_EncryptUpdate(ctx.p, u(cipher), &len, u(Plain), int(Plain.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.p, u(cipher) + total, &len) == 1;
    total += len;
    // The tag exists only after the final step, as it covers the label and the whole ciphertext.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_GET_TAG, TagSize, u(tag)) == 1;
    if (!ok) {
        Error = ZatcaUserText("ZatcaSealFailed", "The unit's secrets could not be sealed, so they were not saved. "
                                                 "Save again.");
        return false;
    }
    cipher.resize(total);
    // GCM keeps the length of the text: a 32-byte secret gives 12 + 32 + 16 = 60 bytes, 80
    // characters of Base64, 85 with the prefix.
    Out = SealPrefix + QString::fromLatin1((nonce + cipher + tag).toBase64());
    return true;
}

bool Open(const QString &Stored, const QString &Label, QByteArray &Plain, QString &Error)
{
    TWhy why;
    if (Open(Stored, Label, Plain, why))
        return true;
    Error = why();
    return false;
}

bool Open(const QString &Stored, const QString &Label, QByteArray &Plain, TWhy &Why)
{
    Plain.clear();
    const QByteArray all =
        QByteArray::fromBase64(Stored.mid(SealPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The shortest valid value is 28 bytes, nonce and tag around an empty secret. Shorter input
    // would give the cuts below a negative length.
    if (!IsSealed(Stored) || all.size() < NonceSize + TagSize) {
        Why = [] {
            return ZatcaUserText("ZatcaSealedDamaged", "A sealed secret of the e-invoicing unit is damaged, so this "
                                                       "workstation cannot sign for it: restore the company from a "
                                                       "backup or set the unit up again.");
        };
        return false;
    }
    QByteArray key;
    if (!readKey(KeyFilePath(), key, Why))
        return false;
    // Cut as Seal joined them: of 60 bytes, 0 to 11 are the nonce, 12 to 43 the ciphertext and 44
    // to 59 the tag.
    const QByteArray nonce = all.left(NonceSize);
    const QByteArray cipher = all.mid(NonceSize, all.size() - NonceSize - TagSize);
    QByteArray tag = all.right(TagSize);
    const QByteArray aad = Label.toUtf8();
    QByteArray plain(cipher.size() + 16, '\0');
    CipherCtx ctx;
    int len = 0, total = 0;
    bool ok = ctx.p && EVP_DecryptInit_ex(ctx.p, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.p, nullptr, nullptr, u(key), u(nonce)) == 1 &&
              EVP_DecryptUpdate(ctx.p, nullptr, &len, u(aad), int(aad.size())) == 1 &&
              EVP_DecryptUpdate(ctx.p, u(plain), &len, u(cipher), int(cipher.size())) == 1;
    total = len;
    // The text decrypted so far is unverified. The tag must be set before the final step, which
    // compares it and fails on a mismatch.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_TAG, TagSize, u(tag)) == 1 &&
         EVP_DecryptFinal_ex(ctx.p, u(plain) + total, &len) == 1;
    // Another key, another label or altered bytes all end here alike, and the unverified text is
    // dropped without reaching Plain.
    if (!ok) {
        Why = [Path = KeyFilePath()] {
            return keyFileMessage("ZatcaKeyFileOther",
                                  "The e-invoicing key file is not the one the unit's private key and secrets were "
                                  "sealed with, so this workstation cannot sign for it:",
                                  Path, copyKeyFile());
        };
        return false;
    }
    total += len;
    plain.resize(total);
    Plain = plain;
    return true;
}

} // namespace EgsSecrets
