#pragma once

// One e-invoice: its model, the unit (seller) data, the writing of its unsigned UBL text
// and its signing. The unsigned text carries two gaps that signing fills: an empty
// "ext:UBLExtension" where the signature extension goes and the placeholder "$QR" where the
// QR payload goes. The invoice hash is taken on the unsigned text (both gaps are cut from
// the hashed form), so filling them does not change it.

#include <QString>
#include <memory>

#include "einvoice/UblModel.h"
#include "einvoice/UblXmlWriter.h"

class IDataSigner;
class QIODevice;

// The unsigned text of an invoice and where its parts are: the empty signature extension
// and the "$QR" placeholder that signing fills, the counter and the previous hash (which an
// invoice's place in its chain gives last), the three parts the invoice hash leaves out and
// the invoice element itself.
struct TUblInvoiceText
{
    QByteArray Text; // UTF-8
    TTextSpan Root;
    TTextSpan Extension;
    TTextSpan Qr;
    TTextSpan Id; // the invoice's number
    TTextSpan Icv;
    TTextSpan Pih;
    // "ext:UBLExtensions", the QR reference and "cac:Signature", in the order of the text.
    TTextSpan Cuts[3];
    // Whether the invoice element less the cut parts is its canonical form as it stands
    // (else the invoice hash reads the text again).
    bool Canonical = false;

    // Puts Value (escaped) in place of the text of Span; the parts after it move with it.
    void Replace(TTextSpan &Span, const QString &Value);
};

// What signing needs besides the invoice hash, made before the hash is known: the signature
// extension around the invoice hash and the signature value (the certificate, the signed
// properties at the signing time and their digest filled in), and the public key and the
// certificate's own signature for the QR.
struct TUblSigningParts
{
    bool WithCertificate = false;
    QByteArray ExtensionHead;   // up to the invoice hash
    QByteArray ExtensionMiddle; // from the invoice hash to the signature value
    QByteArray ExtensionTail;   // after the signature value
    QByteArray PublicKey;
    QByteArray CertSignature;
};

// The signed properties: template A is the form whose digest the signature references,
// template B the form embedded in the signature; 17 lines each. The signature extension has
// 62 lines. Their "$SET_..." names are filled by FillSignedProperties and the signing.
const QString &SignedPropertiesTemplateA();
const QString &SignedPropertiesTemplateB();
const QString &SignatureExtensionTemplate();
QString FillSignedProperties(const QString &Template, const QString &SigningTime, const QString &CertHash,
                             const QString &Issuer, const QString &Serial);

// What signing makes of one certificate, kept for the invoices signed with it: the signed
// properties (hashed form) and the extension after the signature value, each cut at the
// signing time, and the public key and certificate signature of the QR.
struct TSigningCache
{
    bool Ready = false;
    QString Certificate;
    QByteArray HashedBefore;
    QByteArray HashedAfter;
    QByteArray TailBefore;
    QByteArray TailAfter;
    QByteArray PublicKey;
    QByteArray CertSignature;
};

class TUBlInvoiceBase
{
public:
    TUBlInvoiceBase();
    virtual ~TUBlInvoiceBase();
    TUBlInvoiceBase(const TUBlInvoiceBase &) = delete;
    TUBlInvoiceBase &operator=(const TUBlInvoiceBase &) = delete;

    // A simplified invoice names its buyer (identification and name only) instead of
    // leaving the buyer empty.
    virtual bool UseSimpleBuyerName() { return false; }
    // The unsigned UBL text of the model. The caller runs CalcTotals first. Raises
    // EMoneyOverflow when an amount leaves the range.
    virtual bool GenerateInvoice(QString &Xml);
    // The same text with the places of its parts (GenerateInvoice and the signing write
    // it here).
    virtual bool WriteInvoiceText(TUblInvoiceText &Text);
    // Whether the text names the invoice a note corrects ("cac:BillingReference"): by the
    // previous hash when the mode says so, which then decides more than its own value.
    bool BillingReferenceWritten() const;
    // The unit's private key, certificate and secret used to sign (none here).
    virtual void GetSigningData(QString &Key, QString &Certificate, QString &Secret);
    // Fills the unit (seller) data; false here.
    virtual bool Fill_EgsInfo() { return false; }
    virtual Money GetVatPercentStandard() const { return FVatPercentStandard; }
    // The signed text of an unsigned one: hash, signature, signed properties, extension and
    // QR payload. Raises EInvoiceHashError when the text cannot be read.
    virtual QString GenerateSignedInvoice(const QString &Xml);
    // What signing needs besides the invoice hash, at this moment's signing time.
    TUblSigningParts PrepareSigning();
    // The signed UTF-8 text: the invoice hash of Text (its canonical form as it stands when
    // it is one, else read again; raises EInvoiceHashError when it cannot be read), its
    // signature, the extension and the QR payload in their places. The hash and the QR
    // payload are kept (InvoiceHashBase64, LastQr).
    QByteArray SignText(const TUblInvoiceText &Text, const TUblSigningParts &Parts);
    // The signed invoice of the model (totals computed first); empty when the unit data
    // cannot be filled.
    virtual QString GetInvXML();

    // The signing key, certificate and secret handed to the signer (when there is a
    // certificate).
    void FillSigningData();
    // The UTF-8 bytes of GetInvXML into the stream; false when there is nothing to write.
    bool WriteToStream(QIODevice *Stream);
    // The signed invoice, also kept as LastSignInvoice; false when nothing was signed.
    bool SignInvoice(QString &Text);

    // The unit data are filled at most once per invoice object.
    bool CheckEgsInfo();

    TUblInvoiceData &Data() { return *FData; }
    TUblEGSUnitInfo &Egs_info() { return *FEgs_info; }
    Money VatPercentStandard() const { return FVatPercentStandard; }
    void SetVatPercentStandard(Money Value) { FVatPercentStandard = Value; }
    bool Simplefied() const { return FSimplefied; }
    void SetSimplefied(bool Value) { FSimplefied = Value; }
    QString LastSignInvoice() const { return FLastSignedInvoice; }
    QString InvoiceHashBase64() const { return FInvoiceHashBase64; }
    QString LastQr() const { return FLastQr; }
    IDataSigner &DataSigner() { return *FDataSigner; }

protected:
    // The signing time, "yyyy-mm-ddThh:nn:ss" of the local clock.
    virtual QString SigningTimeStamp() const;

    std::unique_ptr<TUblInvoiceData> FData;
    std::unique_ptr<TUblEGSUnitInfo> FEgs_info;
    std::shared_ptr<IDataSigner> FDataSigner;
    std::unique_ptr<TSigningCache> FSigningCache;
    QString FSd_Key;
    QString FSd_Cert;
    QString Fsd_Secret;
    Money FVatPercentStandard;
    qint64 FLastDocId = 0;
    QString FInvoiceHashBase64;
    QString FLastQr;
    bool FSimplefied = false;
    QString FLastSignedInvoice;
};
