#pragma once

// Invoices and reference files shared by the e-invoicing tests.

#include <QByteArray>
#include <QString>

#include "einvoice/UblInvoiceBase.h"

namespace einv_test {

// A file of the tax authority's reference data (../shared/testdata/einvoice/...), read in
// place; the test fails when it is missing.
QByteArray referenceFile(const QString &RelativePath);
// The expected text of a golden file of these tests (tests/einvoice/golden/...).
QString goldenFile(const QString &Name);
// The text of the first element named Tag ("ds:SignatureValue") in Xml.
QString firstElementText(const QString &Xml, const QString &Tag);

Money money(const char *Text);

// A standard tax invoice of one "S" line: 2.5 units at 0.125, 15 %, sold by a seller with
// an Arabic name to a buyer with a VAT number.
void fillStandardInvoice(TUBlInvoiceBase &Inv);
// The same sale as a simplified invoice.
void fillSimplifiedInvoice(TUBlInvoiceBase &Inv);
// The unsigned UBL text after CalcTotals.
QString writeInvoice(TUBlInvoiceBase &Inv);

} // namespace einv_test
