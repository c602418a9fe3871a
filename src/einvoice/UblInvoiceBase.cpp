/*
 * Builds an invoice's parts with a standard VAT rate of 15 percent, gives out empty signing data
 * unless a subclass overrides it, and fills the unit data on first need.
 */
#include "einvoice/UblInvoiceBase.h"

#include "einvoice/DataSigner.h"

TUBlInvoiceBase::TUBlInvoiceBase()
    : FData(std::make_unique<TUblInvoiceData>(this)), FEgs_info(std::make_unique<TUblEGSUnitInfo>()),
      FDataSigner(std::make_shared<TDataSigner>()), FSigningCache(std::make_unique<TSigningCache>()),
      FVatPercentStandard(Money::fromRaw(15 * Money::Scale))
{
}

TUBlInvoiceBase::~TUBlInvoiceBase() = default;

void TUBlInvoiceBase::GetSigningData(QString &Key, QString &Certificate, QString &Secret)
{
    Key.clear();
    Certificate.clear();
    Secret.clear();
}

bool TUBlInvoiceBase::CheckEgsInfo()
{
    // Only success is remembered: after a failed fill the next call tries again.
    if (!FEgs_info->IsReady)
        FEgs_info->IsReady = Fill_EgsInfo();
    return FEgs_info->IsReady;
}
