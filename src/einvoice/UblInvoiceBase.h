#pragma once

// One e-invoice: its model, the unit (seller) data, and the writing of its unsigned UBL
// text. The text carries two gaps that signing fills: an empty "ext:UBLExtension" where
// the signature extension goes and the placeholder "$QR" where the QR payload goes.

#include <QString>
#include <memory>

#include "einvoice/UblModel.h"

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

protected:
    std::unique_ptr<TUblInvoiceData> FData;
    std::unique_ptr<TUblEGSUnitInfo> FEgs_info;
    QString FSd_Key;
    QString FSd_Cert;
    QString Fsd_Secret;
    Money FVatPercentStandard;
    qint64 FLastDocId = 0;
    QString FInvoiceHashBase64;
    bool FSimplefied = false;
    QString FLastSignedInvoice;
};
