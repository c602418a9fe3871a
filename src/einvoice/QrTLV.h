#pragma once

// The QR payload of the tax authority: tag-length-value fields (one tag byte, one length
// byte, the value bytes) in Base64. Tags are the fields' positions: the first field added
// is tag 1, and callers add them in tag order without gaps.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

#include "reportengine/QrPayload.h"

// A field whose value does not fit the one length byte (more than 255 bytes), or a list
// with more fields than one tag byte can number. The payload would no longer say what it
// should, so it is refused.
class EQrFieldTooLong : public std::runtime_error
{
public:
    explicit EQrFieldTooLong(const QString &Msg) : std::runtime_error(Msg.toStdString()) {}
};

class TQrFieldTLV
{
public:
    explicit TQrFieldTLV(quint8 Index) : FIndex(Index) {}
    virtual ~TQrFieldTLV() = default;

    // The value's bytes.
    virtual QByteArray ValueBytes() const = 0;
    // The field as lower-case hexadecimal text: tag, length, value.
    QString GetFieldHex() const;
    QString FieldHex() const { return GetFieldHex(); }
    quint8 Index() const { return FIndex; }

protected:
    quint8 FIndex;
};

// A text field. With ConvertUTF the text is trimmed of blanks and control characters;
// the value is the text's UTF-8 bytes in either case (for the ASCII fields the two are
// the same bytes).
class TQrFieldStr : public TQrFieldTLV
{
public:
    TQrFieldStr(quint8 Index, const QString &Text, bool ConvertUTF);
    QByteArray ValueBytes() const override { return FBytes; }

    bool FConvertUTF;
    QString FOrgText;

private:
    QByteArray FBytes;
};

// A field of raw bytes (a public key, a signature), copied.
class TQrFieldBlob : public TQrFieldTLV
{
public:
    TQrFieldBlob(quint8 Index, const QByteArray &Bytes) : TQrFieldTLV(Index), FBuffer(Bytes) {}
    QByteArray ValueBytes() const override { return FBuffer; }

private:
    QByteArray FBuffer;
};

class TQrTLVList
{
public:
    // Append a field with the next tag. Raise EQrFieldTooLong for a value of more than
    // 255 bytes or a 256th field.
    TQrFieldTLV *AddItem(const QString &Text, bool ConvertUTF);
    TQrFieldTLV *AddItem(const QByteArray &Bytes);
    TQrFieldTLV *AddItem(const void *Data, int Size);

    int Count() const { return int(FItems.size()); }
    TQrFieldTLV *GetItems(int Index) const { return FItems.at(size_t(Index)).get(); }
    TQrFieldTLV *Items(int Index) const { return GetItems(Index); }
    void Clear() { FItems.clear(); }

    // The fields' hexadecimal texts in order.
    QString GetText() const;
    QString Text() const { return GetText(); }
    // The payload: the fields' bytes in Base64 (standard alphabet, "=" fill, one line).
    QString GetEncodedText() const;
    QString EncodedText() const { return GetEncodedText(); }
    QByteArray Bytes() const;

private:
    TQrFieldTLV *append(std::unique_ptr<TQrFieldTLV> Field);
    quint8 nextTag() const;

    std::vector<std::unique_ptr<TQrFieldTLV>> FItems;
};

// The payload of the QR code of a signed invoice: seller's name (UTF-8), VAT number, time
// stamp, total with VAT and VAT total, then, when the invoice hash is not empty, the hash,
// the signature value, the public key and the certificate's signature.
QString MakeQR(const QString &SellerName, const QString &VatNumber, const QString &TimeStamp,
               const QString &TotalWithVat, const QString &VatTotal, const QString &InvoiceHash,
               const QString &Signature, const QByteArray &PublicKey, const QByteArray &CertSignature);

// The QR symbol of a payload as the report engine prints it (error correction M, a quiet
// zone of four modules), one pixel per module; a null image when it cannot be encoded.
QImage QrSymbolImage(const QString &Payload);

// The encoder of the printed QR code: the fields in tag order; a field the list refuses
// gives an empty payload, so no code is printed rather than a wrong one.
report::TQrPayloadEncoder QrPayloadEncoder();
// Installs it into report::QrPayloadEncoderSlot (at start).
void InstallQrPayloadEncoder();
