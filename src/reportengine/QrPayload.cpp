/*
 * Keeps one process-wide encoder, built on first use, and turns payload fields into text through
 * it.
 */
#include "reportengine/QrPayload.h"

namespace report {

TQrPayloadEncoder &QrPayloadEncoderSlot()
{
    static TQrPayloadEncoder encoder;
    return encoder;
}

QString EncodeQrPayload(const QList<TQrTextField> &Fields)
{
    const TQrPayloadEncoder &encoder = QrPayloadEncoderSlot();
    return encoder ? encoder(Fields) : QString();
}

} // namespace report
