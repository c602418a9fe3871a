#pragma once

// Digests and canonical XML of the e-invoices. Every digest of the subsystem is taken
// through TMyHashesClass (OpenSSL's EVP digests by name); the invoice hash is the SHA-256
// of the inclusive canonical form (C14N 1.1, no comments) of the invoice without its
// signature extension, its "cac:Signature" and its QR reference, in Base64.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <stdexcept>
#include <utility>

class QIODevice;
struct evp_md_st;

// A digest that cannot be taken (unknown hash name, library failure) or XML that cannot
// be read or canonicalised.
class EInvoiceHashError : public std::runtime_error
{
public:
    explicit EInvoiceHashError(const QString &Msg) : std::runtime_error(Msg.toStdString()) {}
};

enum TMainHash { htSha0 = 0, htSha1 = 1, htSha2 = 2, htSha3 = 3 };

// The digests the subsystem knows, by their names ("SHA-256", "SHA3-512", ...), each
// mapped to the library's digest. Only "SHA-256" is asked for by the program.
class THashCLassRegisterar
{
public:
    // Adds a name and the library's name of its digest.
    void RegisterClass(const QString &Name, const QString &LibraryName);
    // The library's digest of the first registered name equal to Name (exact case), or
    // none when the name is unknown or the library lacks the digest.
    const evp_md_st *ClassByName(const QString &Name) const;
    QStringList Names() const;

private:
    QStringList FNames;
    QStringList FLibraryNames;
};

// The process-wide registrar, filled on first use.
THashCLassRegisterar &HashClassRegisterar();

// One running digest. The Hash* operations digest their whole input and answer the
// object itself, so calls chain: TMyHashesClass("SHA-256").HashString(s).GetBase64Encode().
class TMyHashesClass
{
public:
    explicit TMyHashesClass(const QString &HashName);

    // Chooses the digest by name; false (and no digest) when the name is unknown.
    bool ByHashName(const QString &Name);
    const evp_md_st *Hash() const { return FHash; }

    TMyHashesClass &HashStream(QIODevice *Stream);
    TMyHashesClass &HashFile(const QString &FileName);
    // The text's UTF-8 bytes.
    TMyHashesClass &HashString(const QString &Text);
    TMyHashesClass &HashAnsiString(const QByteArray &Bytes);
    // The text's UTF-16 (little-endian) bytes.
    TMyHashesClass &HashWideString(const QString &Text);

    QByteArray AsTBytes() const { return FDigest; }
    QString AsString() const { return QString::fromLatin1(FDigest); }
    QString GetBase64Encode() const { return EncodeBase64(FDigest); }
    QString AsBase64Encode() const { return GetBase64Encode(); }
    QString GetAsHexString() const;
    QString AsHexString() const { return GetAsHexString(); }
    // Base64 of the characters of the hexadecimal text (a SHA-256 digest gives 88).
    QString GetAsHexToBase64() const { return EncodeBase64(GetAsHexString().toLatin1()); }
    QString AsHexToBase64() const { return GetAsHexToBase64(); }

    bool LowerHexCase = true;
    TMainHash MainType = htSha2;

    // RFC 4648 Base64, standard alphabet, "=" fill, no line breaks.
    static QString EncodeBase64(const QByteArray &Bytes);
    static QString EncodeBase64(const QString &Text) { return EncodeBase64(Text.toUtf8()); }

private:
    void Digest(const QByteArray &Bytes);

    const evp_md_st *FHash = nullptr;
    QByteArray FDigest;
};

// The canonical form of an XML text: inclusive C14N 1.1 of the whole document, or with
// Exclusive the exclusive form of the first element named StartElementName ("prefix:name"
// or the local name alone) with its content, keeping InclusivePrefixes. The text is read
// without network access and with its white space. Raises EInvoiceHashError when the
// text is not well-formed or cannot be canonicalised.
QByteArray CanonicalXML(const QByteArray &Xml, bool Exclusive, bool WithComments,
                        const QString &StartElementName = QString(),
                        const QStringList &InclusivePrefixes = QStringList());

// The invoice hash of an invoice XML text: the children of "Invoice" that are the
// signature extension ("ext:UBLExtensions"), the "cac:Signature" and the
// "cac:AdditionalDocumentReference" whose "cbc:ID" is "QR" are left out (the white space
// around them stays), the rest is canonicalised inclusively without comments, and the
// SHA-256 of that is given in Base64 (44 characters). Raises EInvoiceHashError.
QString CalcInvoiceHashBase64Encode(const QByteArray &Xml);
// The SHA-256 in Base64 of the given parts of a text, in their order: the invoice hash of a
// text that is its own canonical form once the cut parts are left out.
QString CanonicalTextHashBase64(const QByteArray &Text, std::initializer_list<std::pair<qsizetype, qsizetype>> Parts);
inline QString CalcInvoiceHashBase64Encode(const QString &Xml) { return CalcInvoiceHashBase64Encode(Xml.toUtf8()); }
