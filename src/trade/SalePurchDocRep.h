#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "stores/docs/StoreDocReader.h"

class TSalePurchDoc;

// What a sales document's print shows of its e-invoice. The e-invoicing library, which this
// one cannot link, installs the slot that tells it; without it nothing is marked and the
// plain QR names the company.
struct TInvoicePrintFacts
{
    // The document's branch issues e-invoices (it has a unit), or the document has one.
    bool EInvoiced = false;
    // The state of its stored e-invoice: -1 none, 0 pending, 1 accepted, 2 refused.
    int State = -1;
    // A standard (tax) invoice, valid once the authority cleared it; else a simplified one.
    bool Standard = false;
    // The signed invoice's QR (its e-invoice pending or accepted); empty otherwise.
    QString SignedQr;
    // The seller the plain QR names, as the unit's e-invoices name it (its tax name and VAT
    // number); empty: the company's.
    QString SellerName;
    QString SellerVat;
};
using TInvoicePrintFactsFn = std::function<TInvoicePrintFacts(TSalePurchDoc *Doc)>;
TInvoicePrintFactsFn &InvoicePrintFactsSlot();

// The line reader of sale and purchase documents: the store line columns, and the prices
// and values with and without VAT, the consumer price and the reserved and received
// quantities.
class TSalePurchDocDetReader : public TStoreDocReader
{
public:
    using TStoreDocReader::TStoreDocReader;
    using TStoreDocReader::GetTableData;
    using TStoreDocReader::GetTableText;
    void GetTableText(int Field, int Row, QString &Text) override;
    void GetTableData(int Field, int Row, QVariant &Data) override;
    // The line value a print shows beside the price: as typed (with VAT where the prices
    // include it), so that a printed line adds up; a null text for a line without it.
    QString PrintedNetValue(int Row);
    // A unit price as the paper shows it (the price as typed, with VAT or before it): at the
    // decimals of prices or of the money; a null text for another field or a line without one.
    QString PrintedPrice(int Field, int Row);
};

// The printing object of sale and purchase documents: the header's totals, payments, VAT,
// salesman and party fields, and the QR text of simplified invoices.
class TSalePurchDocRep : public TStoreDocRep
{
public:
    using TStoreDocRep::TStoreDocRep;

    TSalePurchDoc *Doc() const;
    void ModifyReportDesign() override;
    // Makes the roll's payment lines as high as the document's payments need.
    void FitPaymentLines();
    void RepReadTextField(int FieldCode, QString &Text) override;
    void GetLineText(int Row, int LocalCode, QString &Text) override;
    // The tag-length-value text of the printed QR code: a sales document with an e-invoice
    // prints the invoice's own (nine tags, as signed); else the five tags of the seller,
    // VAT number, time, total and VAT; empty when no encoder is installed.
    virtual QString MakeQR();
    // The document's e-invoice as its print shows it (nothing without the slot).
    TInvoicePrintFacts PrintFacts();
    // The mark a print carries, in the document's language and then the other, when the
    // document may not be handed over as a valid tax invoice: its e-invoice refused, or a
    // standard invoice the authority has not cleared; empty otherwise.
    QStringList InvalidInvoiceMark();

protected:
    // Puts the mark at the top of every page, above what the layout prints there.
    void AddInvalidInvoiceMark();
};

// The layouts sales and purchase documents print when their type has none stored.
void RegisterSalePurchLayouts();
