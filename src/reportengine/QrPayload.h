#pragma once

// The printed QR code of a sales invoice carries the tax authority's tag-length-value
// payload. The encoder belongs to the e-invoicing library, which the printing of sales
// documents cannot link: it installs itself here at start, and printing asks through
// EncodeQrPayload.

#include <QList>
#include <QString>
#include <functional>

namespace report {

// One field of the payload, in tag order (the first field gets tag 1).
struct TQrTextField
{
    QString Text;
    bool ConvertUTF = false; // the text is trimmed and written as UTF-8
};

using TQrPayloadEncoder = std::function<QString(const QList<TQrTextField> &Fields)>;

// The installed encoder (install it with a ScopedHook or at start).
TQrPayloadEncoder &QrPayloadEncoderSlot();

// The payload text of the fields; empty when no encoder is installed or the encoder
// refuses the fields.
QString EncodeQrPayload(const QList<TQrTextField> &Fields);

} // namespace report
