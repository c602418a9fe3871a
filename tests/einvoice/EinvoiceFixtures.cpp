/*
 * Builds sample invoices for the e-invoicing tests, turns them into UBL text and checks that text,
 * signatures and QR payloads independently of the program's own calculations. A test fills a
 * TUBlInvoiceBase, may change fields, and calls writeInvoice, whose text then goes to
 * authorityRuleErrors and schemaErrors; both return an empty list for a text that passes. The rule
 * checks read the text through one XPath wrapper and compare amounts as integers of 1e-8 units, so
 * no binary rounding enters the comparisons. ScopedLocalConfig is the part with global effect: it
 * swaps the program's configuration pointer for its lifetime, so its objects must end in the
 * reverse order of their creation.
 */
#include "EinvoiceFixtures.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <QSet>
#include <cmath>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "appcore/WebHelper.h"
#include "einvoice/SimpleSSL.h"
#include "einvoice/UblModel.h"
#include "foundation/config/LocalConfig.h"

#include "support/TestEnv.h"

namespace einv_test {

QByteArray referenceFile(const QString &RelativePath)
{
    // The path is relative to the shared reference folder, not to this source tree. EXPECT_TRUE
    // records a failure but does not stop the test, so a missing file still gives the caller an
    // empty array to work with.
    QFile f(testenv::sharedDir() + QStringLiteral("/testdata/einvoice/") + RelativePath);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return f.readAll();
}

QString goldenFile(const QString &Name)
{
    QFile f(testenv::sourceDir() + QStringLiteral("/tests/einvoice/golden/") + Name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    // Golden files are read as UTF-8 with nothing trimmed, so line ends and a closing newline take
    // part in a comparison.
    return QString::fromUtf8(f.readAll());
}

QString firstElementText(const QString &Xml, const QString &Tag)
{
    // Attributes are allowed only after a space, which keeps a search for "cbc:ID" from stopping
    // at a longer name that begins the same way. The content may hold no "<", so an element with
    // children is passed over. For example, a cbc:ID element with a schemeID attribute and the
    // content 1010010000 gives "1010010000".
    const QRegularExpression re(QLatin1Char('<') + QRegularExpression::escape(Tag) + QStringLiteral("(?: [^>]*)?>([^<]*)</") +
                                QRegularExpression::escape(Tag) + QLatin1Char('>'));
    // With no match the capture is an empty string, the same result as for an element that is
    // present but empty. The text is returned as written, with entities left undecoded.
    return re.match(Xml).captured(1);
}

Money money(const char *Text) { return Money::fromString(QString::fromLatin1(Text)); }

namespace {

// An XPath view of an invoice text with the UBL prefixes bound.
class TInvoiceXPath
{
public:
    // Parses the text and prepares the XPath context. When parsing fails both pointers stay null,
    // so callers must ask Ok() before any query: Nodes() uses the context without a check.
    explicit TInvoiceXPath(const QString &Xml)
    {
        const QByteArray bytes = Xml.toUtf8();
        // The options forbid network access during parsing and keep libxml2 from printing parse
        // errors; a malformed text shows itself only through the null document.
        FDoc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
        if (!FDoc)
            return;
        FCtx = xmlXPathNewContext(FDoc);
        // XPath has no default namespace, so even the root, which an invoice may write without a
        // prefix, needs one here. The prefixes belong to the expressions in this file; the invoice
        // may use others, since only the URIs are compared.
        xmlXPathRegisterNs(FCtx, BAD_CAST "inv", BAD_CAST "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
        xmlXPathRegisterNs(FCtx, BAD_CAST "cac",
                           BAD_CAST "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2");
        xmlXPathRegisterNs(FCtx, BAD_CAST "cbc",
                           BAD_CAST "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2");
    }
    ~TInvoiceXPath()
    {
        // The context refers to the document and is therefore released first.
        if (FCtx)
            xmlXPathFreeContext(FCtx);
        if (FDoc)
            xmlFreeDoc(FDoc);
    }
    // The object owns two raw libxml2 pointers; a copy would release them twice.
    TInvoiceXPath(const TInvoiceXPath &) = delete;
    TInvoiceXPath &operator=(const TInvoiceXPath &) = delete;
    bool Ok() const { return FCtx != nullptr; }

    // The nodes of Expr (under Node when one is given).
    QList<xmlNodePtr> Nodes(const char *Expr, xmlNodePtr Node = nullptr) const
    {
        QList<xmlNodePtr> r;
        // The context node is set on each call because the previous query may have left it on
        // another node. It matters for relative expressions such as "cbc:ID"; those beginning with
        // "/" search from the document's root whichever node is given.
        FCtx->node = Node ? Node : xmlDocGetRootElement(FDoc);
        xmlXPathObjectPtr o = xmlXPathEvalExpression(BAD_CAST Expr, FCtx);
        if (o && o->nodesetval)
            for (int i = 0; i < o->nodesetval->nodeNr; ++i)
                r << o->nodesetval->nodeTab[i];
        // This releases the result set, not the nodes in it. The nodes belong to the document, so
        // the returned pointers are valid only while this object lives.
        xmlXPathFreeObject(o);
        return r;
    }
    QStringList Texts(const char *Expr, xmlNodePtr Node = nullptr) const
    {
        QStringList r;
        for (xmlNodePtr n : Nodes(Expr, Node))
            r << Text(n);
        return r;
    }
    QString First(const char *Expr, xmlNodePtr Node = nullptr) const
    {
        const QStringList t = Texts(Expr, Node);
        // No node and an empty node both give an empty string, so a check for presence alone has
        // to count Nodes() instead.
        return t.isEmpty() ? QString() : t.first();
    }
    static QString Text(xmlNodePtr N)
    {
        // The content is a fresh copy that must go back through xmlFree. It joins the text of all
        // descendants and also works for attribute nodes, which is how expressions ending in
        // "/@schemeID" are read.
        xmlChar *c = xmlNodeGetContent(N);
        const QString t = QString::fromUtf8(reinterpret_cast<const char *>(c)).trimmed();
        xmlFree(c);
        return t;
    }

private:
    xmlDocPtr FDoc = nullptr;
    xmlXPathContextPtr FCtx = nullptr;
};

// A decimal text as an integer of 1e-8 units (exact for what invoices hold).
qint64 units(const QString &Text)
{
    // raw() is taken as counting 1e-4 units, and the factor 10000 brings it to 1e-8: "0.31" gives
    // 3100 and then 31000000. Text that needs more than four decimals goes through priceUnits
    // instead.
    return qint64(std::llround(Money::fromString(Text).raw())) * 10000;
}

// Reads a decimal text into 1e-8 units digit by digit, without Money or double, for prices and
// percentages. "0.125" splits into "0" and "125", the latter padded to "12500000", which gives
// 12500000; "15" gives 1500000000. Decimals after the eighth are cut off, not rounded.
qint64 priceUnits(const QString &Text)
{
    const QString t = Text.trimmed();
    const int dot = t.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    frac = frac.leftJustified(8, QLatin1Char('0')).left(8);
    // The sign is taken from the text before it is removed: for "-0.5" the whole part is zero, and
    // a sign read from the number would be lost.
    const bool negative = whole.startsWith(QLatin1Char('-'));
    const qint64 v = whole.remove(QLatin1Char('-')).toLongLong() * 100000000 + frac.toLongLong();
    return negative ? -v : v;
}

// Units of 1e-8 rounded to the cent, half away from zero as the authority's rules do.
qint64 roundCent(__int128 Units)
{
    const __int128 c = 1000000;
    // Integer division cuts towards zero, so half a cent is added with the sign of the value.
    // 500000 becomes 1 cent and -500000 becomes -1 cent, while 4650000 (0.0465) becomes 5 cents,
    // returned as 5000000.
    const __int128 q = (Units >= 0 ? Units + c / 2 : Units - c / 2) / c;
    return qint64(q * c);
}

// For messages only; the comparisons use the integers. Two different values can therefore print
// alike when they differ by less than a cent.
QString show(qint64 Units) { return QString::number(double(Units) / 1e8, 'f', 2); }

// Codes of UN/ECE Recommendation 20 (and of Recommendation 21 with their "X") that a shop's
// invoices may carry: the reference list of these tests, kept apart from the program's.
const QSet<QString> &rec20UnitCodes()
{
    // Built once, on the first call. The lookup is exact, including case, so a fixture that uses
    // another unit needs its code added here or its line is reported under BR-CL-23.
    static const QSet<QString> codes{
        QStringLiteral("PCE"), QStringLiteral("H87"), QStringLiteral("C62"), QStringLiteral("EA"),  QStringLiteral("NAR"),
        QStringLiteral("NMP"), QStringLiteral("KGM"), QStringLiteral("GRM"), QStringLiteral("MGM"), QStringLiteral("TNE"),
        QStringLiteral("LTR"), QStringLiteral("MLT"), QStringLiteral("MTR"), QStringLiteral("CMT"), QStringLiteral("MMT"),
        QStringLiteral("KMT"), QStringLiteral("MTK"), QStringLiteral("MTQ"), QStringLiteral("DZN"), QStringLiteral("PR"),
        QStringLiteral("SET"), QStringLiteral("HUR"), QStringLiteral("DAY"), QStringLiteral("WEE"), QStringLiteral("MON"),
        QStringLiteral("ANN"), QStringLiteral("MIN"), QStringLiteral("SEC"), QStringLiteral("KWH"), QStringLiteral("MWH"),
        QStringLiteral("XBX"), QStringLiteral("XCT"), QStringLiteral("XPK"), QStringLiteral("XBO"), QStringLiteral("XBG"),
        QStringLiteral("XRO"), QStringLiteral("XCA"), QStringLiteral("XTU"), QStringLiteral("XSA"), QStringLiteral("XBE"),
        QStringLiteral("XDR"), QStringLiteral("XCR")};
    return codes;
}

// The rules on the seller and the buyer. The seller: its other identifier (BR-KSA-08), its
// whole address (BR-KSA-09) with a building number of four digits (BR-KSA-37) and a postal
// code of five. The buyer: an identifier of a listed scheme (BR-KSA-14), a VAT number of 15
// digits beginning and ending with 3 (BR-KSA-39); on a standard invoice its name
// (BR-KSA-42), its VAT number or another identifier, street, city and country (BR-KSA-10)
// and, in the Kingdom, building number, postal code (five digits) and district
// (BR-KSA-63), and the supply date (BR-KSA-15).
QStringList partyRuleErrors(const TInvoiceXPath &X)
{
    // Errors are collected rather than returned at the first one, so one run shows all the party
    // rules the text breaks. The scheme lists of seller and buyer differ: "700" is in both, for
    // example, while "TIN" is in the buyer's alone.
    QStringList errors;
    const QRegularExpression digits4(QStringLiteral("^[0-9]{4}$")), digits5(QStringLiteral("^[0-9]{5}$"));
    const char *const seller = "/inv:Invoice/cac:AccountingSupplierParty/cac:Party/";
    // The text (or, with Nodes, the nodes) at Path under Base.
    const auto first = [&X](const char *Base, const QByteArray &Path) { return X.First((Base + Path).constData()); };
    const QString sellerId = first(seller, "cac:PartyIdentification/cbc:ID");
    const QString sellerScheme = first(seller, "cac:PartyIdentification/cbc:ID/@schemeID");
    if (sellerId.isEmpty() || !QRegularExpression(QStringLiteral("^[A-Za-z0-9]+$")).match(sellerId).hasMatch()
        || !QStringList({QStringLiteral("CRN"), QStringLiteral("MOM"), QStringLiteral("MLS"), QStringLiteral("SAG"),
                         QStringLiteral("OTH"), QStringLiteral("700")})
                .contains(sellerScheme))
        errors << QStringLiteral("BR-KSA-08: seller identifier \"%1\" of scheme \"%2\"").arg(sellerId, sellerScheme);
    const char *const address[] = {"cbc:StreetName", "cbc:BuildingNumber", "cbc:PostalZone", "cbc:CityName",
                                   "cbc:CitySubdivisionName", "cac:Country/cbc:IdentificationCode"};
    for (const char *a : address)
        if (first(seller, QByteArray("cac:PostalAddress/") + a).isEmpty())
            errors << QStringLiteral("BR-KSA-09: seller address without ") + QLatin1String(a);
    const QString sellerBuilding = first(seller, "cac:PostalAddress/cbc:BuildingNumber");
    // An empty number is skipped here because the address loop above has already reported it; the
    // postal code below is treated the same way.
    if (!sellerBuilding.isEmpty() && !digits4.match(sellerBuilding).hasMatch())
        errors << QStringLiteral("BR-KSA-37: seller building number ") + sellerBuilding;
    const QString sellerPostal = first(seller, "cac:PostalAddress/cbc:PostalZone");
    if (!sellerPostal.isEmpty() && !digits5.match(sellerPostal).hasMatch())
        errors << QStringLiteral("seller postal code ") + sellerPostal;

    const char *const buyer = "/inv:Invoice/cac:AccountingCustomerParty/cac:Party/";
    const QString buyerScheme = first(buyer, "cac:PartyIdentification/cbc:ID/@schemeID");
    const QString buyerId = first(buyer, "cac:PartyIdentification/cbc:ID");
    // Asks for the element, not its text: a buyer without any identification is allowed at this
    // point, but one that has the element and no schemeID is reported, because the empty scheme is
    // not in the list.
    if (!X.Nodes((QByteArray(buyer) + "cac:PartyIdentification").constData()).isEmpty()
        && !QStringList({QStringLiteral("TIN"), QStringLiteral("CRN"), QStringLiteral("MOM"), QStringLiteral("MLS"),
                         QStringLiteral("700"), QStringLiteral("SAG"), QStringLiteral("NAT"), QStringLiteral("GCC"),
                         QStringLiteral("IQA"), QStringLiteral("PAS"), QStringLiteral("OTH")})
                .contains(buyerScheme))
        errors << QStringLiteral("BR-KSA-14: buyer identifier scheme \"%1\"").arg(buyerScheme);
    const QString buyerVat = first(buyer, "cac:PartyTaxScheme/cbc:CompanyID");
    if (!buyerVat.isEmpty() && !QRegularExpression(QStringLiteral("^3[0-9]{13}3$")).match(buyerVat).hasMatch())
        errors << QStringLiteral("BR-KSA-39: buyer VAT number ") + buyerVat;

    // The first two characters of the type code's name decide whether the rest applies. Any name
    // not starting with "01" ends here, so the rules below may assume a standard invoice.
    if (!X.First("/inv:Invoice/cbc:InvoiceTypeCode/@name").startsWith(QLatin1String("01")))
        return errors;
    if (first(buyer, "cac:PartyLegalEntity/cbc:RegistrationName").isEmpty())
        errors << QStringLiteral("BR-KSA-42: a standard invoice's buyer without a name");
    if (buyerVat.isEmpty() && buyerId.isEmpty())
        errors << QStringLiteral("a standard invoice's buyer without VAT number or other identifier");
    // A missing country is reported by the loop below and then does not count as "SA", so the
    // extra rules for an address in the Kingdom are not added on top.
    const QString country = first(buyer, "cac:PostalAddress/cac:Country/cbc:IdentificationCode");
    for (const char *a : {"cbc:StreetName", "cbc:CityName", "cac:Country/cbc:IdentificationCode"})
        if (first(buyer, QByteArray("cac:PostalAddress/") + a).isEmpty())
            errors << QStringLiteral("BR-KSA-10: buyer address without ") + QLatin1String(a);
    if (country == QLatin1String("SA")) {
        for (const char *a : {"cbc:BuildingNumber", "cbc:PostalZone", "cbc:CitySubdivisionName"})
            if (first(buyer, QByteArray("cac:PostalAddress/") + a).isEmpty())
                errors << QStringLiteral("BR-KSA-63: buyer address in the Kingdom without ") + QLatin1String(a);
        const QString postal = first(buyer, "cac:PostalAddress/cbc:PostalZone");
        if (!postal.isEmpty() && !digits5.match(postal).hasMatch())
            errors << QStringLiteral("buyer postal code in the Kingdom ") + postal;
    }
    if (X.First("/inv:Invoice/cac:Delivery/cbc:ActualDeliveryDate").isEmpty())
        errors << QStringLiteral("BR-KSA-15: a standard invoice without its supply date");
    return errors;
}

} // namespace

// Runs the document checks first, then the breakdown, the lines and finally the parties. Except
// for a text that cannot be parsed, no failure stops the later checks, so one wrong amount can
// appear under several rules.
QStringList authorityRuleErrors(const QString &Xml)
{
    QStringList errors;
    TInvoiceXPath x(Xml);
    if (!x.Ok())
        return {QStringLiteral("not well formed")};
    // Adds up the matching amounts; no match gives 0. An optional total that is left out therefore
    // agrees with an invoice that has no such allowances or charges.
    auto sum = [&x](const char *Expr, xmlNodePtr Node = nullptr) {
        qint64 s = 0;
        for (const QString &t : x.Texts(Expr, Node))
            s += units(t);
        return s;
    };
    // The comparison is exact to the 1e-8 unit. Rules with a tolerance do their own comparison
    // below.
    auto expect = [&errors](const char *Rule, qint64 Got, qint64 Want) {
        if (Got != Want)
            errors << QStringLiteral("%1: %2 against %3").arg(QLatin1String(Rule), show(Got), show(Want));
    };

    const QString icv = x.First("/inv:Invoice/cac:AdditionalDocumentReference[cbc:ID='ICV']/cbc:UUID");
    // Counting the nodes catches a repeated counter, which the text of the first one alone would
    // hide.
    if (x.Nodes("/inv:Invoice/cac:AdditionalDocumentReference[cbc:ID='ICV']").size() != 1
        || !QRegularExpression(QStringLiteral("^[0-9]+$")).match(icv).hasMatch())
        errors << QStringLiteral("ICV not digits: ") + icv;
    const QString pih =
        x.First("/inv:Invoice/cac:AdditionalDocumentReference[cbc:ID='PIH']/cac:Attachment/cbc:EmbeddedDocumentBinaryObject");
    // A SHA-256 digest has 32 bytes: ten groups of three make 40 Base64 characters, and the last
    // two bytes make three more and one "=", hence 43 characters and the sign.
    if (pih != ZatcaInitialPIH && !QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]{43}=$")).match(pih).hasMatch())
        errors << QStringLiteral("PIH neither the initial value nor a hash: ") + pih;
    const QString sellerVat =
        x.First("/inv:Invoice/cac:AccountingSupplierParty/cac:Party/cac:PartyTaxScheme/cbc:CompanyID");
    if (!QRegularExpression(QStringLiteral("^3[0-9]{13}3$")).match(sellerVat).hasMatch())
        errors << QStringLiteral("seller VAT number: ") + sellerVat;

    // BR-DEC and no negative amount: every amount has at most two decimals (prices are no
    // amounts of the invoice and keep theirs).
    for (xmlNodePtr n : x.Nodes("//*[@currencyID][not(parent::cac:Price)][not(parent::cac:AllowanceCharge/parent::cac:Price)]")) {
        const QString t = TInvoiceXPath::Text(n);
        // The pattern has no place for a sign, which is how negative amounts are rejected. "12",
        // "12.5" and "12.50" pass; "12.505", "-1.00" and an empty amount do not.
        if (!QRegularExpression(QStringLiteral("^[0-9]+(\\.[0-9]{1,2})?$")).match(t).hasMatch())
            errors << QStringLiteral("BR-DEC: %1 %2").arg(QString::fromUtf8(reinterpret_cast<const char *>(n->name)), t);
    }

    const char *const lmt = "/inv:Invoice/cac:LegalMonetaryTotal/";
    auto total = [&](const char *Name) { return sum((QByteArray(lmt) + Name).constData()); };
    const qint64 lineExt = total("cbc:LineExtensionAmount"), exclusive = total("cbc:TaxExclusiveAmount"),
                 inclusive = total("cbc:TaxInclusiveAmount"), allowances = total("cbc:AllowanceTotalAmount"),
                 charges = total("cbc:ChargeTotalAmount"), payable = total("cbc:PayableAmount");
    expect("BR-CO-10", lineExt, sum("/inv:Invoice/cac:InvoiceLine/cbc:LineExtensionAmount"));
    expect("BR-CO-11", allowances, sum("/inv:Invoice/cac:AllowanceCharge[cbc:ChargeIndicator='false']/cbc:Amount"));
    expect("BR-CO-12", charges, sum("/inv:Invoice/cac:AllowanceCharge[cbc:ChargeIndicator='true']/cbc:Amount"));
    expect("BR-CO-13", exclusive, lineExt - allowances + charges);
    const QStringList taxTotals = x.Texts("/inv:Invoice/cac:TaxTotal/cbc:TaxAmount");
    // With no tax total the value is -1 unit, which cannot equal a breakdown sum of 0, so BR-CO-14
    // is reported as well.
    const qint64 tax = taxTotals.isEmpty() ? -1 : units(taxTotals.first());
    // The size is tested first, which keeps at(0) and at(1) within the list. The two are compared
    // as text, so "0.5" and "0.50" count as different.
    if (taxTotals.size() != 2 || taxTotals.at(0) != taxTotals.at(1))
        errors << QStringLiteral("two equal tax totals: ") + taxTotals.join(QLatin1Char(','));
    // The sum runs over the subtotals of both document tax totals. With a tax other than 0 the
    // rule therefore holds only when the breakdown stands in one of them.
    expect("BR-CO-14", tax, sum("/inv:Invoice/cac:TaxTotal/cac:TaxSubtotal/cbc:TaxAmount"));
    expect("BR-CO-15", inclusive, exclusive + tax);
    expect("BR-CO-16", payable, inclusive - total("cbc:PrepaidAmount") + total("cbc:PayableRoundingAmount"));
    for (xmlNodePtr a : x.Nodes("/inv:Invoice/cac:AllowanceCharge"))
        if (x.First("cbc:AllowanceChargeReason", a).isEmpty() && x.First("cbc:AllowanceChargeReasonCode", a).isEmpty())
            errors << QStringLiteral("BR-33/38: an allowance or charge without a reason");

    // The breakdown: one group per category, each the sum of what its lines, allowances and
    // charges say (BR-S-08 and its kin), its VAT the taxable amount times the rate within
    // the authority's tolerance of one riyal (BR-S-09), none for 0 % categories, which
    // give their exemption reason.
    QSet<QString> groups;
    for (xmlNodePtr g : x.Nodes("/inv:Invoice/cac:TaxTotal/cac:TaxSubtotal")) {
        const QString code = x.First("cac:TaxCategory/cbc:ID", g);
        const QString percent = x.First("cac:TaxCategory/cbc:Percent", g);
        // Groups are told apart by the category code alone, so two groups of one category with
        // different rates are reported too.
        if (groups.contains(code))
            errors << QStringLiteral("two breakdown groups of category ") + code;
        groups << code;
        const QByteArray c = code.toUtf8();
        const qint64 taxable = units(x.First("cbc:TaxableAmount", g)), vat = units(x.First("cbc:TaxAmount", g));
        // Line amounts less allowances plus charges of this category. Each expression is a
        // temporary QByteArray that lives until the end of the full statement, so the pointer
        // handed to sum stays valid during the call.
        const qint64 expected =
            sum(("/inv:Invoice/cac:InvoiceLine[cac:Item/cac:ClassifiedTaxCategory/cbc:ID='" + c + "']/cbc:LineExtensionAmount").constData())
            - sum(("/inv:Invoice/cac:AllowanceCharge[cbc:ChargeIndicator='false'][cac:TaxCategory/cbc:ID='" + c + "']/cbc:Amount").constData())
            + sum(("/inv:Invoice/cac:AllowanceCharge[cbc:ChargeIndicator='true'][cac:TaxCategory/cbc:ID='" + c + "']/cbc:Amount").constData());
        expect(("BR-" + c + "-08").constData(), taxable, expected);
        if (code == QLatin1String("S")) {
            // Both factors are in 1e-8 units, so the product is divided by 1e8 for the extra scale
            // and by 100 for the percentage. For 0.31 at 15 %, 31000000 times 1500000000 divided
            // by 1e10 is 4650000, rounded to 5000000 or 0.05. The product needs 128 bits: at 15 %
            // it passes the range of qint64 from about 61.5 riyals.
            const qint64 product = roundCent(__int128(taxable) * priceUnits(percent) / 10000000000LL);
            // 100000000 units are one riyal, and the difference must stay below it: 0.99 passes,
            // 1.00 is reported.
            if (vat - product >= 100000000 || product - vat >= 100000000)
                errors << QStringLiteral("BR-S-09: %1 against %2").arg(show(vat), show(product));
        } else {
            expect(("BR-" + c + "-09").constData(), vat, 0);
            if (x.First("cac:TaxCategory/cbc:TaxExemptionReasonCode", g).isEmpty()
                || x.First("cac:TaxCategory/cbc:TaxExemptionReason", g).isEmpty())
                errors << QStringLiteral("category %1 without its exemption reason code and text").arg(code);
        }
    }
    // Runs after the loop above because it needs the complete set of groups. That loop checks
    // groups against their lines; this one finds categories that lines, allowances or charges use
    // without any group.
    for (const QString &code : x.Texts("//cac:ClassifiedTaxCategory/cbc:ID | /inv:Invoice/cac:AllowanceCharge/cac:TaxCategory/cbc:ID"))
        if (!groups.contains(code))
            errors << QStringLiteral("category %1 without its breakdown").arg(code);

    // The lines: amount with VAT (BR-KSA-51), the line's VAT (BR-KSA-50, to the cent) and
    // its net from quantity and price (BR-KSA-EN16931-11, to the cent).
    for (xmlNodePtr l : x.Nodes("/inv:Invoice/cac:InvoiceLine")) {
        const QString id = x.First("cbc:ID", l);
        const qint64 net = units(x.First("cbc:LineExtensionAmount", l)), vat = units(x.First("cac:TaxTotal/cbc:TaxAmount", l));
        // An exact comparison: a net of 0.31 and a VAT of 0.05 require 0.36.
        if (units(x.First("cac:TaxTotal/cbc:RoundingAmount", l)) != net + vat)
            errors << QStringLiteral("BR-KSA-51 on line ") + id;
        const qint64 lineVat =
            roundCent(__int128(net) * priceUnits(x.First("cac:Item/cac:ClassifiedTaxCategory/cbc:Percent", l)) / 10000000000LL);
        // Unlike the document's breakdown, a line has no tolerance; its VAT must be its own net
        // times the rate, rounded to the cent.
        if (vat != lineVat)
            errors << QStringLiteral("BR-KSA-50 on line %1: %2 against %3").arg(id, show(vat), show(lineVat));
        const double qty = x.First("cbc:InvoicedQuantity", l).toDouble();
        // The quantity becomes an integer of 1e-4 units, so it counts to four decimals. For 2.5 at
        // 0.125, 12500000 times 25000 divided by 10000 is 31250000 (0.3125), which rounds to 0.31.
        // Multiplying before dividing keeps the digits, and __int128 gives the product room.
        const qint64 gross = roundCent(__int128(priceUnits(x.First("cac:Price/cbc:PriceAmount", l))) * std::llround(qty * 10000) / 10000);
        const qint64 fromPrice = gross - sum("cac:AllowanceCharge[cbc:ChargeIndicator='false']/cbc:Amount", l)
                                 + sum("cac:AllowanceCharge[cbc:ChargeIndicator='true']/cbc:Amount", l);
        // 1000000 units are one cent: a line worked out as 0.31 may state 0.30, 0.31 or 0.32.
        if (fromPrice - net > 1000000 || net - fromPrice > 1000000)
            errors << QStringLiteral("BR-KSA-EN16931-11 on line %1: %2 against %3").arg(id, show(net), show(fromPrice));
        // BR-CL-23: the unit is a code of UN/ECE Recommendation 20 (or 21, written "X" and
        // the package code).
        const QString unit = x.First("cbc:InvoicedQuantity/@unitCode", l);
        if (!rec20UnitCodes().contains(unit))
            errors << QStringLiteral("BR-CL-23 on line %1: unit code \"%2\"").arg(id, unit);
    }
    errors << partyRuleErrors(x);
    return errors;
}

QStringList schemaErrors(const QString &Xml)
{
    // Works on a copy, so the caller's text keeps its "$QR" mark and its empty extension. A text
    // that has neither passes through unchanged.
    QString text = Xml;
    text.replace(QStringLiteral("$QR"), QStringLiteral("AQNBQkM="));
    text.remove(QRegularExpression(
        QStringLiteral("<ext:UBLExtensions>\\s*<ext:UBLExtension></ext:UBLExtension>\\s*</ext:UBLExtensions>\\s*")));
    QStringList errors;
    const QByteArray xsd =
        (testenv::sharedDir() + QStringLiteral("/testdata/einvoice/ubl21-xsd/maindoc/UBL-Invoice-2.1.xsd")).toUtf8();
    // The schema is given by its path, not as a text in memory, so that libxml2 can find the
    // schemas it includes relative to that file.
    xmlSchemaParserCtxtPtr pctxt = xmlSchemaNewParserCtxt(xsd.constData());
    xmlSchemaPtr schema = xmlSchemaParse(pctxt);
    // The parser context is needed only for loading; the schema stands on its own afterwards.
    // Releasing it before the check covers the early return as well.
    xmlSchemaFreeParserCtxt(pctxt);
    if (!schema)
        return {QStringLiteral("the schema does not load")};
    const QByteArray bytes = text.toUtf8();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlSchemaValidCtxtPtr vctxt = xmlSchemaNewValidCtxt(schema);
    // libxml2 takes a plain function pointer, so the lambda captures nothing and reaches the list
    // through the user pointer. The list must outlive the validation context, which holds its
    // address.
    xmlSchemaSetValidStructuredErrors(
        vctxt,
        [](void *user, xmlErrorPtr e) {
            const QString msg = QString::fromUtf8(e->message).trimmed();
            if (!msg.contains(QLatin1String("X509SerialNumber")))
                static_cast<QStringList *>(user)->append(msg);
        },
        &errors);
    if (!doc)
        errors.append(QStringLiteral("not well-formed"));
    else
        xmlSchemaValidateDoc(vctxt, doc);
    // The validation context refers to the schema and goes before it. A document that did not
    // parse is null here, which xmlFreeDoc accepts.
    xmlSchemaFreeValidCtxt(vctxt);
    xmlFreeDoc(doc);
    xmlSchemaFree(schema);
    return errors;
}

// Data is the message itself, not its digest: the SHA-256 step happens inside. For an ECDSA key,
// OpenSSL expects the signature in DER form.
bool verifies(const QByteArray &PublicKeyDer, const QByteArray &Data, const QByteArray &Signature)
{
    // d2i_PUBKEY moves the pointer it is given past the bytes it reads, so it gets a copy and the
    // array's own pointer is left alone.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(PublicKeyDer.constData());
    EVP_PKEY *key = d2i_PUBKEY(nullptr, &p, long(PublicKeyDer.size()));
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // A key that cannot be read ends the chain before it is used and gives false. OpenSSL may
    // answer 0 or a negative number on failure, so each result is compared with 1.
    const bool ok = key && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
                    EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(Signature.constData()),
                                     size_t(Signature.size()), reinterpret_cast<const unsigned char *>(Data.constData()),
                                     size_t(Data.size())) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

QString certPem() { return QString::fromLatin1(referenceFile(QStringLiteral("certificates/cert.pem"))).trimmed(); }

QString keyBody()
{
    return QString::fromLatin1(referenceFile(QStringLiteral("certificates/ec-secp256k1-priv-key.pem"))).trimmed();
}

QByteArray certPublicKey()
{
    TSimpleSSL ssl;
    // Only the certificate is handed over, and the public key is read back from it. The result
    // serves as PublicKeyDer for verifies().
    ssl.SetSignData(QString(), certPem(), QString());
    return ssl.ReadPublicKey();
}

// Each field is a tag byte, a length byte and that many bytes of value. The bytes 01 02 41 42 give
// the pair (1, "AB") and end the loop at 4; with a length of 3 the field would reach to 5 and the
// whole result is empty. Fields keep their order and repeated tags are kept. An empty payload also
// gives an empty list.
QList<QPair<int, QByteArray>> decodeQr(const QString &Payload)
{
    const QByteArray bytes = QByteArray::fromBase64(Payload.toLatin1());
    QList<QPair<int, QByteArray>> fields;
    for (int i = 0; i < bytes.size();) {
        if (i + 2 > bytes.size())
            return {};
        // The bytes go through quint8 because char may be signed: a length of 200 would otherwise
        // turn negative and pass the bounds check below.
        const int tag = quint8(bytes[i]), len = quint8(bytes[i + 1]);
        if (i + 2 + len > bytes.size())
            return {};
        fields.append({tag, bytes.mid(i + 2, len)});
        i += 2 + len;
    }
    return fields;
}

namespace {

// Writes one address in place for either party. The city is the same for both; building and postal
// code are passed as text and should have four and five digits, the forms partyRuleErrors asks
// for.
void fillAddress(TUblLocation &Loc, const QString &Street, const char *Building, const char *Plot,
                 const QString &District, const char *Postal)
{
    Loc.Street = Street;
    Loc.Building = QString::fromLatin1(Building);
    Loc.Plot_identification = QString::fromLatin1(Plot);
    Loc.city_subdivision = District;
    Loc.city = QStringLiteral("الرياض");
    Loc.Postal_zone = QString::fromLatin1(Postal);
}

void fillSeller(TUBlInvoiceBase &Inv)
{
    TUblEGSUnitInfo &egs = Inv.Egs_info();
    egs.uuid = QStringLiteral("3cf5ee18-ee25-44ea-a444-2c37ba7f28be");
    egs.CRN_number = QStringLiteral("1010010000");
    egs.SetVAT_name(QStringLiteral("شركة التوريد المحدودة"));
    // Fifteen digits beginning and ending with 3, as authorityRuleErrors requires of a seller.
    egs.SetVAT_number(QStringLiteral("399999999900003"));
    fillAddress(egs.Location(), QStringLiteral("الامير سلطان"), "2322", "2223", QStringLiteral("المربع"), "23333");
}

// The sale common to both kinds of invoice; the subtype is the only difference made here. Totals
// are left uncalculated, so a test can still change lines or parties before writeInvoice.
void fillSale(TUBlInvoiceBase &Inv, TUblInvSubTypeId SubType)
{
    TUblInvoiceData &data = Inv.Data();
    // Comes before every other assignment, since all that follows is written into the data it
    // prepares.
    data.PrepareNewInvoice();
    fillSeller(Inv);
    TUblInvoicBasicData &head = *data.FInvData;
    head.FInvSerial = QStringLiteral("SME00001");
    head.FInvCounter = 1;
    head.FIssueDate = QStringLiteral("2024-01-14");
    head.FIssueTime = QStringLiteral("10:26:08");
    head.FInvSubType = {SubType};
    // The category and rate match those given to the line below; a test that changes one should
    // change the other too.
    head.FSupportedVatItems->AddItem(QStringLiteral("S"), money("15"));
    TUblInvoiceLine *line = data.FInvLines->AddItem();
    line->FLineId = 1;
    // 2.5 times 0.125 is 0.3125, not a whole number of cents, so the line needs rounding: by the
    // rules checked above, net 0.31, VAT 0.05 and 0.36 together.
    line->FInvoicedQty = 2.5;
    line->FUnitCode = QStringLiteral("PCE");
    line->FItemName = QStringLiteral("قلم رصاص");
    line->FGrossPrice = money("0.125");
    line->FVAT_percent = money("15");
    line->FVAT_Type = QStringLiteral("S");
}

} // namespace

void fillStandardInvoice(TUBlInvoiceBase &Inv)
{
    // The buyer is filled after this call because it prepares a new invoice.
    fillSale(Inv, uistTax);
    TUblCustomerInfo &buyer = *Inv.Data().FCustomer;
    // The ampersand has to be escaped in the XML, or the text would not parse and
    // authorityRuleErrors would answer "not well formed".
    buyer.SetVAT_name(QStringLiteral("Fatoora Samples & Co."));
    buyer.SetVAT_number(QStringLiteral("399999999800003"));
    fillAddress(buyer.Location(), QStringLiteral("صلاح الدين"), "1111", "1223", QStringLiteral("المروج"), "12222");
}

// Sets no buyer field, so a test that needs a named buyer on a simplified invoice must fill it in
// itself.
void fillSimplifiedInvoice(TUBlInvoiceBase &Inv) { fillSale(Inv, uistSimplefied); }

QString writeInvoice(TUBlInvoiceBase &Inv)
{
    // The totals are worked out from the lines as they stand now, so changes to the invoice belong
    // before this call. If generating fails, the test is marked as failed but goes on with
    // whatever xml then holds.
    Inv.Data().CalcTotals();
    QString xml;
    EXPECT_TRUE(Inv.GenerateInvoice(xml));
    return xml;
}

// The order matters: the file is written, loaded and only then made the program's configuration,
// so nothing sees a half-loaded one. The pointer does not own the object; FConfig does.
ScopedLocalConfig::ScopedLocalConfig(const QStringList &Lines) : FConfig(std::make_unique<TLocalConfig>())
{
    const QString file = FDir.filePath(QStringLiteral("dukanor.txt"));
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(Lines.join(QLatin1Char('\n')).toUtf8());
    // Closing writes out buffered bytes, so that LoadFromFile reads the full text.
    f.close();
    FConfig->LoadFromFile(file);
    FPrevious = AppLocalConfig;
    AppLocalConfig = FConfig.get();
    // Released after the swap, so that HTTP objects made under the earlier configuration are not
    // used again and new ones are made under this one.
    FreeHttpObjects();
}

ScopedLocalConfig::~ScopedLocalConfig()
{
    // Released while this configuration is still installed and alive, because FConfig is destroyed
    // only after this body. The temporary folder goes last, as FDir is declared first.
    FreeHttpObjects();
    AppLocalConfig = FPrevious;
}

void ScopedLocalConfig::Set(const QString &Key, const QString &Value)
{
    // Changes the installed configuration and saves it at once. HTTP objects are not released
    // here, so those that already exist stay as they are.
    FConfig->SetValue(Key, Value);
    FConfig->Save();
}

} // namespace einv_test
