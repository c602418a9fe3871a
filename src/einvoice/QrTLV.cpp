/*
 * Builds the tag-length-value payload of the invoice QR code and renders it as a symbol.
 * TQrTLVList numbers each field by its position and checks its length before taking ownership, so
 * the output methods can write tag and length as single bytes. MakeQR fills a list for a signed
 * invoice, while the report engine reaches the same list through the installed encoder.
 */
#include "einvoice/QrTLV.h"

#include <QRect>

#include "reportengine/BarCodeFields.h"
#include "reportengine/QrPayload.h"

namespace {

bool isBlankOrControl(QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7F; }

// Trims the ends only; blanks and control characters inside the text stay.
QString trimmedOfControls(const QString &s)
{
    qsizetype a = 0, e = s.size();
    while (a < e && isBlankOrControl(s.at(a)))
        ++a;
    while (e > a && isBlankOrControl(s.at(e - 1)))
        --e;
    return s.mid(a, e - a);
}

} // namespace

// Tag 1 with the text "Bob" gives "0103426f62": tag 01, length 03, then the three bytes.
QString TQrFieldTLV::GetFieldHex() const
{
    const QByteArray value = ValueBytes();
    QByteArray field;
    field.append(char(FIndex));
    field.append(char(quint8(value.size())));
    field.append(value);
    return QString::fromLatin1(field.toHex());
}

TQrFieldStr::TQrFieldStr(quint8 Index, const QString &Text, bool ConvertUTF)
    : TQrFieldTLV(Index), FConvertUTF(ConvertUTF), FOrgText(Text),
      FBytes((ConvertUTF ? trimmedOfControls(Text) : Text).toUtf8())
{
}

quint8 TQrTLVList::nextTag() const
{
    // Tag 256 would wrap to 0 in one byte, so a full list refuses before the field is made.
    if (FItems.size() >= 255)
        throw EQrFieldTooLong(QStringLiteral("A QR payload holds at most 255 fields"));
    return quint8(FItems.size() + 1);
}

TQrFieldTLV *TQrTLVList::append(std::unique_ptr<TQrFieldTLV> Field)
{
    // The limit counts UTF-8 bytes, not characters: 128 two-byte letters make 256 and are refused.
    // The check precedes the push, so a refused field uses up no tag.
    const qsizetype n = Field->ValueBytes().size();
    if (n > 255)
        throw EQrFieldTooLong(
            QStringLiteral("QR field %1 holds %2 bytes; at most 255 fit").arg(QString::number(Field->Index()), QString::number(n)));
    FItems.push_back(std::move(Field));
    return FItems.back().get();
}

TQrFieldTLV *TQrTLVList::AddItem(const QString &Text, bool ConvertUTF)
{
    return append(std::make_unique<TQrFieldStr>(nextTag(), Text, ConvertUTF));
}

TQrFieldTLV *TQrTLVList::AddItem(const QByteArray &Bytes)
{
    return append(std::make_unique<TQrFieldBlob>(nextTag(), Bytes));
}

// Null data or a negative size gives an empty field, which still takes a tag.
TQrFieldTLV *TQrTLVList::AddItem(const void *Data, int Size)
{
    return AddItem(QByteArray(static_cast<const char *>(Data), Data ? qMax(Size, 0) : 0));
}

QString TQrTLVList::GetText() const
{
    QString text;
    for (const auto &field : FItems)
        text += field->GetFieldHex();
    return text;
}

// These are raw bytes, unlike GetText. The field 01 03 "Bob" becomes "AQNCb2I=" in GetEncodedText.
QByteArray TQrTLVList::Bytes() const
{
    QByteArray out;
    for (const auto &field : FItems) {
        const QByteArray value = field->ValueBytes();
        out.append(char(field->Index()));
        out.append(char(quint8(value.size())));
        out.append(value);
    }
    return out;
}

QString TQrTLVList::GetEncodedText() const { return QString::fromLatin1(Bytes().toBase64()); }

QString MakeQR(const QString &SellerName, const QString &VatNumber, const QString &TimeStamp,
               const QString &TotalWithVat, const QString &VatTotal, const QString &InvoiceHash,
               const QString &Signature, const QByteArray &PublicKey, const QByteArray &CertSignature)
{
    TQrTLVList list;
    list.AddItem(SellerName, true);
    list.AddItem(VatNumber, false);
    list.AddItem(TimeStamp, false);
    list.AddItem(TotalWithVat, false);
    list.AddItem(VatTotal, false);
    // Gives five fields or nine. An empty signature or key is still added, so the later tags don't
    // shift. EQrFieldTooLong passes to the caller.
    if (!InvoiceHash.isEmpty()) {
        list.AddItem(InvoiceHash, false);
        list.AddItem(Signature, false);
        list.AddItem(PublicKey);
        list.AddItem(CertSignature);
    }
    return list.GetEncodedText();
}

QImage QrSymbolImage(const QString &Payload)
{
    QRect box(0, 0, 1, 1);
    return report::TVR_FQRCode::ConvertTextToBitmap(Payload, box, report::vqrAuto);
}

report::TQrPayloadEncoder QrPayloadEncoder()
{
    return [](const QList<report::TQrTextField> &Fields) -> QString {
        // The exception stops here, and the report engine sees an empty text instead.
        try {
            TQrTLVList list;
            for (const report::TQrTextField &f : Fields)
                list.AddItem(f.Text, f.ConvertUTF);
            return list.GetEncodedText();
        } catch (const EQrFieldTooLong &) {
            return QString();
        }
    };
}

void InstallQrPayloadEncoder() { report::QrPayloadEncoderSlot() = QrPayloadEncoder(); }
