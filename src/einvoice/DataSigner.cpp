/*
 * Digests and signs for an e-invoice, leaving each result in the object's own byte buffer, so a
 * later digest or signature replaces the earlier one; the invoice digest is also kept apart.
 */
#include "einvoice/DataSigner.h"

TDataSigner::TDataSigner() : FMyHashes(QStringLiteral("SHA-256")) {}

void TDataSigner::SetSignData(const QString &PrivateKey, const QString &Certificate, const QString &)
{
    FSimpleSSL.SetSignData(PrivateKey, Certificate, QString());
}

bool TDataSigner::SignData(const void *Data, int Size)
{
    if (FSimpleSSL.SignData(Data, Size)) {
        From(FSimpleSSL.GetSignedData());
        return true;
    }
    Clear();
    return false;
}

QString TDataSigner::GetCertificateHash()
{
    return FMyHashes.HashString(GetCertificateBase64()).GetAsHexToBase64();
}

IMyBuffer &TDataSigner::HashString(const QString &Text)
{
    return From(FMyHashes.HashString(Text).AsTBytes());
}

IMyBuffer &TDataSigner::HashInvoice(const QString &Text)
{
    HashString(Text);
    // Kept apart, since a later signature overwrites the buffer.
    FInvoiceHash = GetBytes();
    return *this;
}
