#pragma once

// Invoices and reference files shared by the e-invoicing tests.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "einvoice/UblInvoiceBase.h"

class TLocalConfig;

namespace einv_test {

// A file of the tax authority's reference data (../shared/testdata/einvoice/...), read in
// place; the test fails when it is missing.
QByteArray referenceFile(const QString &RelativePath);
// The expected text of a golden file of these tests (tests/einvoice/golden/...).
QString goldenFile(const QString &Name);
// The text of the first element named Tag ("ds:SignatureValue") in Xml.
QString firstElementText(const QString &Xml, const QString &Tag);

Money money(const char *Text);

// Errors of an invoice text against the UBL 2.1 schema. An unsigned text's gaps are dealt
// with first: its empty extension (which the schema does not allow) is taken out and "$QR"
// becomes a Base64 text. libxml2 cannot hold a certificate serial number as an integer, so
// its message on "X509SerialNumber" is left out.
QStringList schemaErrors(const QString &Xml);
// The tax authority's business rules an invoice text breaks, each named by its rule: the ICV
// is digits, the PIH is the initial value or a 44-character Base64 hash, the seller's VAT
// number has 15 digits beginning and ending with 3; every amount has at most two decimals and
// none is negative (BR-DEC); the totals add up (BR-CO-10 to BR-CO-16); there is one
// breakdown group per category, each the sum of its lines, allowances and charges, its VAT
// the product within the authority's tolerance (S) or 0 with the exemption reason (Z, E,
// O); every category used has its group; each line's VAT, amount with VAT and net from
// quantity and price add up; every document allowance and charge says why.
QStringList authorityRuleErrors(const QString &Xml);

// ECDSA over SHA-256 of Data checked with a DER public key.
bool verifies(const QByteArray &PublicKeyDer, const QByteArray &Data, const QByteArray &Signature);
// The public key of cert.pem (DER).
QByteArray certPublicKey();
// The reference certificate and the shared private key (bare Base64 bodies).
QString certPem();
QString keyBody();

// The payload read back as (tag, value) pairs; empty when a field is cut short.
QList<QPair<int, QByteArray>> decodeQr(const QString &Payload);

// A standard tax invoice of one "S" line: 2.5 units at 0.125, 15 %, sold by a seller with
// an Arabic name to a buyer with a VAT number.
void fillStandardInvoice(TUBlInvoiceBase &Inv);
// The same sale as a simplified invoice.
void fillSimplifiedInvoice(TUBlInvoiceBase &Inv);
// The unsigned UBL text after CalcTotals.
QString writeInvoice(TUBlInvoiceBase &Inv);

// A local configuration of the workstation for one test: a file in a folder of its own
// (the e-invoicing key file goes beside it), made the program's configuration while the
// object lives; the one before is put back afterwards. The HTTP objects made under it are
// released on both ends.
class ScopedLocalConfig
{
public:
    explicit ScopedLocalConfig(const QStringList &Lines = {});
    ~ScopedLocalConfig();
    TLocalConfig &Config() { return *FConfig; }
    QString Folder() const { return FDir.path(); }
    void Set(const QString &Key, const QString &Value);

private:
    QTemporaryDir FDir;
    std::unique_ptr<TLocalConfig> FConfig;
    TLocalConfig *FPrevious = nullptr;
};

} // namespace einv_test
