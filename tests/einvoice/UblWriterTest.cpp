#include <QLocale>
#include <QRegularExpression>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "EinvoiceFixtures.h"
#include "einvoice/InvoiceHash.h"
#include "einvoice/UblInvoiceBase.h"
#include "support/TestEnv.h"

using namespace einv_test;

namespace {

int count(const QString &Xml, const QString &What) { return int(Xml.count(What)); }

// The children of the first element named Tag, as written between its tags.
QString elementBlock(const QString &Xml, const QString &Tag, int Nth = 0)
{
    int from = 0;
    for (int i = 0; i <= Nth; ++i) {
        from = int(Xml.indexOf(QLatin1Char('<') + Tag + QLatin1Char('>'), from));
        if (from < 0)
            return QString();
        if (i < Nth)
            ++from;
    }
    const int to = int(Xml.indexOf(QStringLiteral("</") + Tag + QLatin1Char('>'), from));
    return to < 0 ? QString() : Xml.mid(from, to - from);
}

// The text as libxml2 writes the tree it reads from it (formatted, as the invoice was
// written before it was written as text): the same text when the writer writes as it does.
QByteArray libxmlRewrites(const QByteArray &Text)
{
    xmlDoc *doc = xmlReadMemory(Text.constData(), int(Text.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return QByteArray();
    // As the tree was written: an element without children holds an empty text.
    std::function<void(xmlNode *)> giveText = [&](xmlNode *N) {
        for (; N; N = N->next)
            if (N->type == XML_ELEMENT_NODE) {
                if (!N->children)
                    xmlAddChild(N, xmlNewDocText(doc, reinterpret_cast<const xmlChar *>("")));
                else
                    giveText(N->children);
            }
    };
    giveText(xmlDocGetRootElement(doc));
    xmlChar *mem = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &mem, &size, "UTF-8", 1);
    const QByteArray out(reinterpret_cast<const char *>(mem), size);
    xmlFree(mem);
    xmlFreeDoc(doc);
    return out;
}

} // namespace

TEST(UblWriter, StandardInvoiceOfOneLineIsWrittenAsTheGoldenText)
{
    TUBlInvoiceBase inv;
    fillStandardInvoice(inv);
    const QString xml = writeInvoice(inv);
    EXPECT_EQ(xml, goldenFile(QStringLiteral("standard-one-line.xml")));
}

TEST(UblWriter, SimplifiedInvoiceHasAnEmptyBuyerAndNoDelivery)
{
    TUBlInvoiceBase inv;
    fillSimplifiedInvoice(inv);
    const QString xml = writeInvoice(inv);
    EXPECT_EQ(xml, goldenFile(QStringLiteral("simplified-one-line.xml")));
    EXPECT_TRUE(xml.contains(QStringLiteral("name=\"0200000\">388<")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cac:AccountingCustomerParty></cac:AccountingCustomerParty>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("cac:Delivery")));

    // An invoice object that names simplified buyers writes their identification and name.
    struct NamedBuyer : TUBlInvoiceBase
    {
        bool UseSimpleBuyerName() override { return true; }
    } named;
    fillSimplifiedInvoice(named);
    named.Data().FCustomer->SetVAT_name(QStringLiteral("عميل نقدي"));
    const QString buyer = elementBlock(writeInvoice(named), QStringLiteral("cac:AccountingCustomerParty"));
    EXPECT_TRUE(buyer.contains(QStringLiteral("<cbc:ID schemeID=\"OTH\">0</cbc:ID>")));
    EXPECT_TRUE(buyer.contains(QStringLiteral("<cbc:RegistrationName>عميل نقدي</cbc:RegistrationName>")));
    EXPECT_FALSE(buyer.contains(QStringLiteral("PostalAddress")));
}

TEST(UblWriter, BuyerWithoutNumbersIsOtherAndDeliveryFallsBackToTheIssueDate)
{
    TUBlInvoiceBase inv;
    fillStandardInvoice(inv);
    inv.Data().FCustomer->SetVAT_number(QString());
    QString xml = writeInvoice(inv);
    const QString buyer = elementBlock(xml, QStringLiteral("cac:AccountingCustomerParty"));
    EXPECT_TRUE(buyer.contains(QStringLiteral("<cbc:ID schemeID=\"OTH\">0</cbc:ID>")));
    EXPECT_TRUE(buyer.contains(QStringLiteral("<cbc:CompanyID></cbc:CompanyID>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:ActualDeliveryDate>2024-01-14</cbc:ActualDeliveryDate>")));

    inv.Data().FCustomer->IdentityNo = QStringLiteral("1010101010");
    inv.Data().FInvData->FDeliveryDate = QStringLiteral("2024-01-20");
    xml = writeInvoice(inv);
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:ID schemeID=\"NAT\">1010101010</cbc:ID>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:ActualDeliveryDate>2024-01-20</cbc:ActualDeliveryDate>")));
}

TEST(UblWriter, ExemptReasonInItsSubtotalOnlyAndEveryCategoryHasItsSubtotal)
{
    TUBlInvoiceBase inv;
    fillStandardInvoice(inv);
    TUblInvoiceData &data = inv.Data();
    data.FInvData->FSupportedVatItems->AddItem(QStringLiteral("E"), QStringLiteral("VATEX-SA-29"), Money(),
                                               QStringLiteral("Financial services"));
    data.FInvData->FSupportedVatItems->AddItem(QStringLiteral("O"), QStringLiteral("VATEX-SA-OOS"), Money(),
                                               QStringLiteral("Not subject to VAT"));
    TUblInvoiceLine *exempt = data.FInvLines->AddItem();
    exempt->FLineId = 2;
    exempt->FInvoicedQty = 1;
    exempt->FUnitCode = QStringLiteral("PCE");
    exempt->FGrossPrice = money("10");
    exempt->FVAT_Type = QStringLiteral("E");
    TUblInvoiceLine *outOfScope = data.FInvLines->AddItem();
    outOfScope->FLineId = 3;
    outOfScope->FInvoicedQty = 1;
    outOfScope->FUnitCode = QStringLiteral("PCE");
    outOfScope->FGrossPrice = money("5");
    outOfScope->FVAT_Type = QStringLiteral("O");
    const QString xml = writeInvoice(inv);

    const QString taxTotal = elementBlock(xml, QStringLiteral("cac:TaxTotal"));
    // One breakdown per category used, "not subject to VAT" too: every line's amount is in
    // one of them.
    EXPECT_EQ(count(taxTotal, QStringLiteral("<cac:TaxSubtotal>")), 3);
    EXPECT_TRUE(taxTotal.contains(QStringLiteral("<cbc:TaxExemptionReasonCode>VATEX-SA-29</cbc:TaxExemptionReasonCode>")));
    EXPECT_TRUE(taxTotal.contains(QStringLiteral("<cbc:TaxExemptionReason>Financial services</cbc:TaxExemptionReason>")));
    EXPECT_TRUE(taxTotal.contains(QStringLiteral("<cbc:ID>O</cbc:ID>")));
    // The reasons are in the breakdown, not in the lines: two elements, start and end tags.
    EXPECT_EQ(count(xml, QStringLiteral("TaxExemptionReasonCode>")), 4);
    // Both tax totals carry the same amount (as do the "S" subtotal and line); the
    // out-of-scope line still counts, with 0.
    EXPECT_EQ(count(xml, QStringLiteral("<cbc:TaxAmount currencyID=\"SAR\">0.05</cbc:TaxAmount>")), 4);
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:TaxableAmount currencyID=\"SAR\">5.00</cbc:TaxableAmount>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:TaxExclusiveAmount currencyID=\"SAR\">15.31</cbc:TaxExclusiveAmount>")));
    EXPECT_EQ(authorityRuleErrors(xml), QStringList());
    EXPECT_TRUE(elementBlock(xml, QStringLiteral("cac:InvoiceLine"), 2).contains(QStringLiteral("<cbc:ID>O</cbc:ID>")));
    EXPECT_TRUE(schemaErrors(xml).isEmpty()) << schemaErrors(xml).join(QLatin1Char('\n')).toStdString();
}

TEST(UblWriter, AllowancesChargesPaymentsAndReferenceFollowTheSchema)
{
    TUBlInvoiceBase inv;
    fillStandardInvoice(inv);
    TUblInvoiceData &data = inv.Data();
    TUblInvoicBasicData &head = *data.FInvData;
    head.FInvType = uitCreditNote;
    head.FPrevInvRefrence->SetSourceInvData(QStringLiteral("SME00000"), QStringLiteral("aGFzaA=="), QString(),
                                            QString(), QStringLiteral("Returned items"));
    head.FPrevInvRefrence->SetActive(true);
    head.FPayments->SetPaymentsCount(2);
    head.FPayments->SetPayment(0, QStringLiteral("10"));
    head.FPayments->SetPayment(1, QStringLiteral("48"));
    head.FPayments->SetCancelationReason(QStringLiteral("Returned items"));
    // Every allowance and charge is written with its category, also one whose category is
    // not among the supported ones and one that comes after it.
    head.FInvAllowances->AddItem(QStringLiteral("95"), QStringLiteral("Discount"), money("1"), money("0.1"), money("0.1"));
    head.FInvAllowances->AddSimpleItem(money("0.05"))->SetVAT_Type(QStringLiteral("Z"));
    head.FInvAllowances->AddSimpleItem(money("0.02"));
    head.FInvCharges->AddSimpleItem(money("0.10"));
    TUblInvoiceLine *line = data.FInvLines->Items(0);
    line->GetLineDiscounts().AddSimpleItem(money("0.01"));
    const QString xml = writeInvoice(inv);

    EXPECT_TRUE(xml.contains(QStringLiteral("name=\"0100000\">381<")));
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "<cac:BillingReference>\n    <cac:InvoiceDocumentReference>\n      <cbc:ID>SME00000</cbc:ID>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("LineCountNumeric")));
    EXPECT_EQ(count(xml, QStringLiteral("<cbc:InstructionNote>Returned items</cbc:InstructionNote>")), 2);
    EXPECT_TRUE(xml.contains(QStringLiteral("listID=\"UNCL4461\">48<")));
    EXPECT_EQ(count(xml, QStringLiteral("<cbc:ChargeIndicator>false</cbc:ChargeIndicator>")), 4);
    EXPECT_EQ(count(xml, QStringLiteral("<cbc:ChargeIndicator>true</cbc:ChargeIndicator>")), 1);
    // The four document-level items each carry a tax category; the line allowance none.
    int categories = 0;
    for (int i = 0; i < 4; ++i)
        categories += count(elementBlock(xml, QStringLiteral("cac:AllowanceCharge"), i), QStringLiteral("<cac:TaxCategory>"));
    EXPECT_EQ(categories, 4);
    EXPECT_TRUE(elementBlock(xml, QStringLiteral("cac:AllowanceCharge"), 1).contains(QStringLiteral("<cbc:ID>Z</cbc:ID>")));
    EXPECT_TRUE(elementBlock(xml, QStringLiteral("cac:AllowanceCharge"), 0)
                    .contains(QStringLiteral("<cbc:MultiplierFactorNumeric>0.10</cbc:MultiplierFactorNumeric>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:AllowanceTotalAmount currencyID=\"SAR\">0.17</cbc:AllowanceTotalAmount>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:ChargeTotalAmount currencyID=\"SAR\">0.10</cbc:ChargeTotalAmount>")));
    EXPECT_TRUE(schemaErrors(xml).isEmpty()) << schemaErrors(xml).join(QLatin1Char('\n')).toStdString();
}

TEST(UblWriter, PriceDiscountIsWrittenWithItsGrossPriceInSchemaOrder)
{
    TUBlInvoiceBase inv;
    fillStandardInvoice(inv);
    inv.Data().FInvData->FDiscountOnItem = true;
    inv.Data().FInvLines->Clear();
    TUblInvoiceLine *line = inv.Data().FInvLines->AddItem();
    line->FLineId = 1;
    line->FInvoicedQty = 3;
    line->FGrossPrice = money("10");
    line->FVAT_Type = QStringLiteral("S");
    ASSERT_NE(line->PriceDiscounts(), nullptr);
    line->PriceDiscounts()->AddSimpleItem(money("1.5"));
    const QString xml = writeInvoice(inv);
    const QString price = elementBlock(xml, QStringLiteral("cac:Price"));
    EXPECT_TRUE(price.contains(QStringLiteral("<cbc:PriceAmount currencyID=\"SAR\">8.50</cbc:PriceAmount>")));
    EXPECT_LT(price.indexOf(QStringLiteral("<cbc:Amount currencyID=\"SAR\">1.50</cbc:Amount>")),
              price.indexOf(QStringLiteral("<cbc:BaseAmount currencyID=\"SAR\">10.00</cbc:BaseAmount>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:LineExtensionAmount currencyID=\"SAR\">25.50</cbc:LineExtensionAmount>")));
    EXPECT_TRUE(schemaErrors(xml).isEmpty()) << schemaErrors(xml).join(QLatin1Char('\n')).toStdString();
}

TEST(UblWriter, CommaLocaleStillWritesPoints)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // where the machine has it
    TUBlInvoiceBase inv;
    fillStandardInvoice(inv);
    const QString xml = writeInvoice(inv);
    std::setlocale(LC_ALL, savedC.c_str());
    QLocale::setDefault(saved);
    EXPECT_EQ(xml, goldenFile(QStringLiteral("standard-one-line.xml")));
}

TEST(UblWriter, ItsOwnTextHashesWithoutTheGaps)
{
    // The unsigned text (empty extension, "$QR") hashes as it will once signed.
    TUBlInvoiceBase inv;
    fillSimplifiedInvoice(inv);
    const QString xml = writeInvoice(inv);
    QString signedLike = xml;
    signedLike.replace(QStringLiteral("$QR"), QStringLiteral("ARNBY21lIFdpZGdldA=="));
    signedLike.replace(QStringLiteral("<ext:UBLExtension></ext:UBLExtension>"),
                       QStringLiteral("<ext:UBLExtension>\n<ext:ExtensionURI>x</ext:ExtensionURI></ext:UBLExtension>"));
    EXPECT_EQ(CalcInvoiceHashBase64Encode(xml), CalcInvoiceHashBase64Encode(signedLike));
    EXPECT_EQ(CalcInvoiceHashBase64Encode(xml).size(), 44);
}

// Names, addresses and unit codes of any characters: the text escapes them as libxml2's
// output does, and the invoice hash taken on the text as it stands (when it is already its
// canonical form) is the hash of the text read and canonicalised.
TEST(UblWriter, ValuesOfAnyCharactersAreEscapedAndHashedAsTheirCanonicalForm)
{
    const struct Case
    {
        const char *Name;
        QString Text;     // an item's name, the buyer's name and street
        QString Unit;     // a unit code (an attribute)
        bool Canonical;   // the text is its own canonical form
    } cases[] = {
        {"markup characters", QStringLiteral("قلم & <ممحاة> \"x\" 'y' ]]>"), QStringLiteral("PCE"), true},
        {"tab and line feed in a text", QStringLiteral("two\tcolumns\nand lines"), QStringLiteral("PCE"), true},
        {"beyond the basic plane", QStringLiteral("قهوة \U0001F600 \uFDFC"), QStringLiteral("PCE"), true},
        {"arabic unit, quote and ampersand in an attribute", QStringLiteral("قلم"), QStringLiteral("حبة \"1\" & <2>"), false},
        {"arabic unit", QStringLiteral("قلم"), QStringLiteral("حبة"), true},
        {"quote, ampersand and less-than in an attribute", QStringLiteral("قلم"), QStringLiteral("a\"b&c<d"), true},
        {"tab in an attribute", QStringLiteral("قلم"), QStringLiteral("a\tb"), false},
        {"line feed in an attribute", QStringLiteral("قلم"), QStringLiteral("a\nb"), false},
        {"carriage return in a text", QStringLiteral("one\r\ntwo"), QStringLiteral("PCE"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TUBlInvoiceBase inv;
        fillStandardInvoice(inv);
        // An invoice names no other: the previous hash decides nothing but its own value.
        inv.Data().FInvData->FPrevInvRefrence->FBillingMode = TUblPrevInvoiceRefrence::bmNever;
        inv.Data().FInvLines->Items(0)->FItemName = c.Text;
        inv.Data().FInvLines->Items(0)->FUnitCode = c.Unit;
        inv.Data().FCustomer->SetVAT_name(c.Text);
        inv.Data().FCustomer->Location().Street = c.Text;
        inv.Data().CalcTotals();
        TUblInvoiceText text;
        ASSERT_TRUE(inv.WriteInvoiceText(text));
        EXPECT_EQ(text.Canonical, c.Canonical);
        EXPECT_EQ(QString::fromUtf8(libxmlRewrites(text.Text)), QString::fromUtf8(text.Text));
        const QByteArray signedText = inv.SignText(text, inv.PrepareSigning());
        EXPECT_EQ(inv.InvoiceHashBase64(), CalcInvoiceHashBase64Encode(text.Text));
        EXPECT_EQ(CalcInvoiceHashBase64Encode(signedText), inv.InvoiceHashBase64());
        // The counter and previous hash put in later are hashed as if written at once.
        text.Replace(text.Icv, QStringLiteral("4711"));
        text.Replace(text.Pih, QStringLiteral("a+b/c&<d>=="));
        inv.SignText(text, inv.PrepareSigning());
        inv.Data().FInvData->FInvCounter = 4711;
        inv.Data().FInvData->FPrevInvRefrence->FPrevInvHash = QStringLiteral("a+b/c&<d>==");
        TUblInvoiceText again;
        ASSERT_TRUE(inv.WriteInvoiceText(again));
        EXPECT_EQ(QString::fromUtf8(text.Text), QString::fromUtf8(again.Text));
        EXPECT_EQ(inv.InvoiceHashBase64(), CalcInvoiceHashBase64Encode(again.Text));
    }

    // A character XML does not allow leaves a text no reader takes: no hash, as before.
    TUBlInvoiceBase inv;
    fillStandardInvoice(inv);
    inv.Data().FInvLines->Items(0)->FItemName = QStringLiteral("bell\x07");
    inv.Data().CalcTotals();
    TUblInvoiceText text;
    ASSERT_TRUE(inv.WriteInvoiceText(text));
    EXPECT_FALSE(text.Canonical);
    EXPECT_THROW(inv.SignText(text, inv.PrepareSigning()), EInvoiceHashError);
}
