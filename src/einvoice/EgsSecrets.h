#pragma once

// The seal of an e-invoicing unit's private keys and service secrets. They are stored in
// the database sealed with AES-256-GCM under a key that never enters the database: a file
// of its own beside the workstation's local configuration, readable by its owner alone
// (0600). A workstation that signs for a unit set up on another one needs a copy of that
// workstation's key file; without it the sealed values cannot be read, and it cannot sign.
//
// A sealed value is "enc1:" followed by Base64 of the 12-byte nonce, the cipher text and the
// 16-byte tag; the label (the value's name) is bound to it, so a sealed value cannot be
// moved to another field.

#include <QByteArray>
#include <QString>
#include <functional>

namespace EgsSecrets {

// The key file of this workstation: in the folder of the local configuration file (the
// program data folder when there is none), named "<program>-einvoice.key".
QString KeyFilePath();
// Whether a stored text is a sealed value.
bool IsSealed(const QString &Stored);
// Seals Plain under this workstation's key, making the key file (random, owner-only from
// the moment it exists) when there is none. False, with Error, when no key can be had (a
// key file that other users can read is refused).
bool Seal(const QByteArray &Plain, const QString &Label, QString &Out, QString &Error);
// Opens a sealed value. False, with Error saying why (no key file here, a key file that
// other users can read (refused, with how to mend it, in the user's language), not the key
// the value was sealed with, or a damaged value).
bool Open(const QString &Stored, const QString &Label, QByteArray &Plain, QString &Error);
// Why a value could not be opened, made into a text each time it is asked for: a message
// kept for later is shown in the user's language of then, not of the moment it was read.
using TWhy = std::function<QString()>;
bool Open(const QString &Stored, const QString &Label, QByteArray &Plain, TWhy &Why);

} // namespace EgsSecrets
