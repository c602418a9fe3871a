#pragma once

// One e-invoice: its model, the unit (seller) data, the writing of its unsigned UBL text
// and its signing. The unsigned text carries two gaps that signing fills: an empty
// "ext:UBLExtension" where the signature extension goes and the placeholder "$QR" where the
// QR payload goes. The invoice hash is taken on the unsigned text (both gaps are cut from
// the hashed form), so filling them does not change it.

#include <QString>
#include <memory>

#include "einvoice/UblModel.h"

class IDataSigner;
class QIODevice;

// The signed properties: template A is the form whose digest the signature references,
// template B the form embedded in the signature; 17 lines each. The signature extension has
// 62 lines. Their "$SET_..." names are filled by FillSignedProperties and the signing.
const QString &SignedPropertiesTemplateA();
const QString &SignedPropertiesTemplateB();
const QString &SignatureExtensionTemplate();
QString FillSignedProperties(const QString &Template, const QString &SigningTime, const QString &CertHash,
                             const QString &Issuer, const QString &Serial);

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
    // The unit's private key, certificate and secret used to sign (none here).
    virtual void GetSigningData(QString &Key, QString &Certificate, QString &Secret);
    // Fills the unit (seller) data; false here.
    virtual bool Fill_EgsInfo() { return false; }
    virtual Money GetVatPercentStandard() const { return FVatPercentStandard; }
    // The signed text of an unsigned one: hash, signature, signed properties, extension and
    // QR payload. Raises EInvoiceHashError when the text cannot be read.
    virtual QString GenerateSignedInvoice(const QString &Xml);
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
    IDataSigner &DataSigner() { return *FDataSigner; }

protected:
    // The signing time, "yyyy-mm-ddThh:nn:ss" of the local clock.
    virtual QString SigningTimeStamp() const;

    std::unique_ptr<TUblInvoiceData> FData;
    std::unique_ptr<TUblEGSUnitInfo> FEgs_info;
    std::shared_ptr<IDataSigner> FDataSigner;
    QString FSd_Key;
    QString FSd_Cert;
    QString Fsd_Secret;
    Money FVatPercentStandard;
    qint64 FLastDocId = 0;
    QString FInvoiceHashBase64;
    bool FSimplefied = false;
    QString FLastSignedInvoice;
};
