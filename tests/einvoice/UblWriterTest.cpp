#include <QLocale>
#include <QRegularExpression>
#include <clocale>
#include <gtest/gtest.h>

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
    exempt->FGrossPrice = money("10");
    exempt->FVAT_Type = QStringLiteral("E");
    TUblInvoiceLine *outOfScope = data.FInvLines->AddItem();
    outOfScope->FLineId = 3;
    outOfScope->FInvoicedQty = 1;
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
