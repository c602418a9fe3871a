/*
 * Checks the figures and defaults of an invoice held in memory, without writing any XML. The tests
 * fill the lines, allowances and charges of a TUBlInvoiceBase, call CalcTotals where totals are
 * wanted, and compare the results with amounts worked out by hand. Line amounts can be read
 * straight from a line, while the VAT categories come from CalcTotals and the document totals from
 * BuildVatTotals, in that order. The remaining tests cover the header codes, the previous invoice
 * hash, the reset between two documents and the reading of an address.
 */
#include <gtest/gtest.h>

#include "EinvoiceFixtures.h"
#include "einvoice/UblInvoiceBase.h"

using namespace einv_test;

namespace {

// Appends a line to the invoice and returns it for further changes. Figures come as text so that
// prices and percentages reach money() as exact decimals, and an empty Code stands for a line
// without a category.
TUblInvoiceLine *addLine(TUBlInvoiceBase &Inv, const char *Qty, const char *Price, const char *Percent,
                         const QString &Code)
{
    TUblInvoiceLine *line = Inv.Data().FInvLines->AddItem();
    line->FInvoicedQty = QString::fromLatin1(Qty).toDouble();
    line->FGrossPrice = money(Price);
    line->FVAT_percent = money(Percent);
    line->FVAT_Type = Code;
    return line;
}

} // namespace

// Ties go to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38. The case 2.675 shows that
// decimals are rounded, since as a binary double it lies just below the tie and would give 2.67.
TEST(UblModel, AmountsRoundHalfToEvenOnTheirExactValue)
{
    struct Case
    {
        const char *value, *rounded;
    } cases[] = {{"0.125", "0.12"}, {"0.375", "0.38"}, {"1.005", "1"},     {"2.675", "2.68"},
                 {"-0.125", "-0.12"}, {"-0.135", "-0.14"}, {"0.0049", "0"}, {"1234567.8951", "1234567.9"}};
    for (const Case &c : cases)
        EXPECT_EQ(RoundTo2Digit(money(c.value)), money(c.rounded)) << c.value;
    // Amounts are written with two decimals, quantities with only the digits they need and without
    // an exponent, so a million is not 1e+06.
    EXPECT_EQ(UblAmountText(money("-0.5")), QStringLiteral("-0.50"));
    EXPECT_EQ(UblAmountText(money("15")), QStringLiteral("15.00"));
    EXPECT_EQ(UblQuantityText(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(UblQuantityText(1000000), QStringLiteral("1000000"));
    EXPECT_EQ(UblQuantityText(0.1), QStringLiteral("0.1"));
}

// A unit price keeps the decimals it was computed with: the line amount is the price times
// the quantity rounded once (0.125 x 2.5 is 0.3125, not 0.12 x 2.5), or the document's own
// amount when it gives one; the VAT of the line is rounded from that.
TEST(UblModel, LineAmountsRoundOnceFromTheExactPrice)
{
    // One invoice collects the lines of every case. That is harmless because each line is read on
    // its own and no totals are built.
    TUBlInvoiceBase inv;
    struct Case
    {
        const char *qty, *price, *percent, *net, *vat, *withVat;
    } cases[] = {
        {"2.5", "0.125", "15", "0.31", "0.05", "0.36"},     // 0.3125; VAT 0.0465
        {"3", "0.375", "15", "1.12", "0.17", "1.29"},       // 1.125 goes to even
        {"0.333", "10", "15", "3.33", "0.5", "3.83"},       // 3.33 x 15 % = 0.4995
        {"1", "99999.995", "5", "100000", "5000", "105000"},
        {"1.333", "12.345", "15", "16.46", "2.47", "18.93"}, // 16.455885
        {"2", "10.73478", "15", "21.47", "3.22", "24.69"},   // a net price of 12.345 with VAT
    };
    for (const Case &c : cases) {
        TUblInvoiceLine *line = addLine(inv, c.qty, c.price, c.percent, QStringLiteral("S"));
        // Replaces the price addLine set from money() by one that went through a double, so the
        // case also shows that the conversion brings back the decimals as typed.
        line->FGrossPrice = TUblPrice::fromDouble(QString::fromLatin1(c.price).toDouble());
        EXPECT_EQ(line->LineExtAmount(), money(c.net)) << c.qty << " x " << c.price;
        // VAT is taken from the rounded net amount and rounded again: 2 x 10.73478 is 21.46956, so
        // 21.47 net, then 15 % is 3.2205, so 3.22, together 24.69.
        EXPECT_EQ(line->LineVatAmount(), money(c.vat)) << c.qty << " x " << c.price;
        EXPECT_EQ(line->AmountWithVAT(), money(c.withVat)) << c.qty << " x " << c.price;
        // The price text keeps extra decimals but shows at least two, so "10" is expected as
        // "10.00" and "0.125" unchanged.
        EXPECT_EQ(line->NetPrice().Text(), QString::fromLatin1(c.price).contains(QLatin1Char('.'))
                                                ? QString::fromLatin1(c.price)
                                                : QString::fromLatin1(c.price) + QStringLiteral(".00"));
    }
    // The document's own amount of the line wins over the product, and its allowance comes off.
    TUblInvoiceLine *given = addLine(inv, "2.5", "7.125", "15", QStringLiteral("S"));
    given->FLineAmount = money("17.8125");
    EXPECT_EQ(given->LineExtAmount(), money("17.81"));
    // The allowance lowers the net amount of the line: 17.8125 less 1.5 is 16.3125, rounded to
    // 16.31.
    given->GetLineDiscounts().AddSimpleItem(money("1.5"));
    EXPECT_EQ(given->LineExtAmount(), money("16.31"));
    // The sum is 0.30000000000000004 as a double; fromDouble drops that binary remainder.
    EXPECT_EQ(TUblPrice::fromDouble(0.1 + 0.2).Text(), QStringLiteral("0.30"));
    EXPECT_EQ(TUblPrice(money("-1.5")).Text(), QStringLiteral("-1.50"));
}

// VAT_percent() and VAT_Type() answer with a default where the stored field is zero or blank, so
// they can differ from FVAT_percent and FVAT_Type.
TEST(UblModel, LineCategoryAndPercentageDefaults)
{
    TUBlInvoiceBase inv;
    TUblInvoiceData &data = inv.Data();
    data.FInvData->FSupportedVatItems->AddItem(QStringLiteral("Z"), QStringLiteral("VATEX-SA-32"), Money(),
                                               QStringLiteral("Export of goods"));
    // "S" at 0 % is taxed at the standard percentage.
    TUblInvoiceLine *standard = addLine(inv, "1", "100", "0", QStringLiteral("S"));
    EXPECT_EQ(standard->VAT_percent(), money("15"));
    EXPECT_EQ(standard->LineVatAmount(), money("15"));
    // The standard percentage belongs to the invoice, so the next "S" line at 0 % answers with 5
    // instead of 15.
    inv.SetVatPercentStandard(money("5"));
    EXPECT_EQ(addLine(inv, "1", "100", "0", QStringLiteral("S"))->VAT_percent(), money("5"));
    // Without a code: the supported category of the same percentage, else "S".
    EXPECT_EQ(addLine(inv, "1", "100", "0", QString())->VAT_Type(), QStringLiteral("Z"));
    // A code of spaces counts as no code. No supported category has 7 %, hence "S".
    EXPECT_EQ(addLine(inv, "1", "100", "7", QStringLiteral("  "))->VAT_Type(), QStringLiteral("S"));
    // A new line without code is category "Z" at 0 % unless told otherwise.
    TUblInvoiceLine fresh(false, false, false);
    EXPECT_EQ(fresh.VAT_Type(), QStringLiteral("Z"));
    EXPECT_EQ(fresh.VAT_percent(), Money());
}

// By hand: the lines give 100 + 10 + 20 = 130. The allowance names no category and comes off "S",
// leaving 120, with 18 VAT at 15 %. The charge of 4 stands alone in "E" at 0 %.
TEST(UblModel, CalcTotalsBuildsTheUsedCategories)
{
    TUBlInvoiceBase inv;
    TUblInvoiceData &data = inv.Data();
    TUblInvoicBasicData &head = *data.FInvData;
    head.FSupportedVatItems->AddItem(QStringLiteral("S"), money("15"));
    addLine(inv, "2", "50", "15", QStringLiteral("S"));
    addLine(inv, "1", "10", "5", QStringLiteral("S")); // shares "S" at the first line's 15 %
    // No code and a percentage no supported category has: category "S", then taxed at the
    // standard percentage, while the category keeps the 15 % it already had.
    TUblInvoiceLine *uncoded = addLine(inv, "1", "20", "0", QString());
    head.FInvAllowances->AddSimpleItem(money("10"));
    head.FInvCharges->AddSimpleItem(money("4"))->SetVAT_Type(QStringLiteral("E"));
    // A zero amount adds no item and returns null, so callers must check the result before
    // chaining a setter as the line above does.
    EXPECT_EQ(head.FInvAllowances->AddSimpleItem(Money()), nullptr);
    data.CalcTotals();

    // No currency was set above, so this is the default.
    EXPECT_EQ(head.FCurrencyId, QStringLiteral("SAR"));
    // Must be an ASSERT, because both items are dereferenced below. "S" comes first and "E", used
    // by the charge alone, second.
    ASSERT_EQ(data.FVatItems->Count(), 2);
    const TUblVatCatItem *s = data.FVatItems->Items(0);
    EXPECT_EQ(s->VatType, QStringLiteral("S"));
    EXPECT_EQ(s->Percentage(), money("15"));
    EXPECT_EQ(s->LineNetAmount(), money("130"));
    EXPECT_EQ(s->TaxableAmount(), money("120"));
    EXPECT_EQ(s->VatAmount(), money("18"));
    const TUblVatCatItem *e = data.FVatItems->Items(1);
    EXPECT_EQ(e->VatType, QStringLiteral("E"));
    EXPECT_EQ(e->Percentage(), Money());
    EXPECT_EQ(e->TaxableAmount(), money("4"));
    EXPECT_EQ(uncoded->VAT_Type(), QStringLiteral("S"));
    EXPECT_EQ(uncoded->VAT_percent(), money("15"));

    TUblInvTotals &tot = *data.FInvTot;
    // Sums the categories CalcTotals has just filled, so it has to come after that call.
    tot.BuildVatTotals(*data.FVatItems);
    EXPECT_EQ(tot.SumLineNetAmount(), money("130"));
    EXPECT_EQ(tot.SumDocAllowance(), money("10"));
    EXPECT_EQ(tot.SumDocCharge(), money("4"));
    EXPECT_EQ(tot.SumTaxableAmount(), money("124"));
    EXPECT_EQ(tot.SumVatValue(), money("18"));
    // The part at 0 %, here the "E" charge. It is also contained in the 124 above: 130 - 10 + 4.
    EXPECT_EQ(tot.UnTaxableAmount(), money("4"));
    // Set after the totals were built, yet DueAmount takes it into account: 124 + 18 = 142, less
    // 100 leaves 42.
    tot.FPrepaidAmount = money("100");
    EXPECT_EQ(tot.TotalAmountWithVat(), money("142"));
    EXPECT_EQ(tot.DueAmount(), money("42"));
}

// The subtype becomes a seven-digit name that begins with 01 for a tax invoice or 02 for a
// simplified one, followed by a digit for each flag. Exports is the fifth digit. Self-billed is
// left out when combined with exports, so the fourth case has the same name as the third.
TEST(UblModel, HeaderTypesAndPreviousInvoiceHash)
{
    TUblInvoicBasicData head;
    struct Case
    {
        TUblInvSubType sub;
        const char *name;
    } cases[] = {{{uistTax}, "0100000"},
                 {{uistSimplefied}, "0200000"},
                 {{uistTax, uistExports}, "0100100"},
                 {{uistTax, uistExports, uistSelfBilled}, "0100100"},
                 {{uistSimplefied, uist3rdParty, uistNominal, uistSummary, uistSelfBilled}, "0211011"}};
    for (const Case &c : cases) {
        head.FInvSubType = c.sub;
        EXPECT_EQ(head.InvSubTypeStr(), QString::fromLatin1(c.name));
    }
    head.FInvType = uitDebitNote;
    EXPECT_EQ(head.InvTypeStr(), QStringLiteral("383"));
    head.FInvType = uitCreditNote;
    EXPECT_EQ(head.InvTypeStr(), QStringLiteral("381"));

    TUblPrevInvoiceRefrence &prev = *head.FPrevInvRefrence;
    // An empty hash and "0" both mean that there is no previous invoice, and the fixed initial
    // hash takes their place.
    for (const char *empty : {"", "0"}) {
        prev.SetSourceInvData(QString(), QString::fromLatin1(empty), QString(), QString(), QString());
        EXPECT_EQ(prev.GetPrevInvHash(), ZatcaInitialPIH);
    }
    prev.SetSourceInvData(QString(), QStringLiteral("abc="), QString(), QString(), QString());
    EXPECT_EQ(prev.GetPrevInvHash(), QStringLiteral("abc="));
    // Ties the constant to the reference file; trimmed() removes white space around the file's
    // text.
    EXPECT_EQ(QString::fromLatin1(referenceFile(QStringLiteral("pih.txt"))).trimmed(), ZatcaInitialPIH);
}

TEST(UblModel, RefillingForAnotherDocumentLeavesNothingOfTheFirst)
{
    TUBlInvoiceBase inv;
    fillStandardInvoice(inv);
    // Taken before the reset and read after it, so PrepareNewInvoice must empty this object in
    // place and not replace it.
    TUblInvoicBasicData &head = *inv.Data().FInvData;
    head.FInvAllowances->AddSimpleItem(money("1"));
    head.FInvCharges->AddSimpleItem(money("1"));
    head.FPayments->SetPaymentsCount(1);
    head.FPrevInvRefrence->SetActive(true);
    // Fills FVatItems first, otherwise the check that the reset empties it would prove nothing.
    inv.Data().CalcTotals();
    inv.Data().PrepareNewInvoice();
    EXPECT_EQ(inv.Data().FInvLines->Count(), 0);
    EXPECT_EQ(inv.Data().FVatItems->Count(), 0);
    EXPECT_EQ(head.FSupportedVatItems->Count(), 0);
    EXPECT_EQ(head.FInvAllowances->Count(), 0);
    EXPECT_EQ(head.FInvCharges->Count(), 0);
    EXPECT_TRUE(head.FPayments->FPayments.isEmpty());
    EXPECT_FALSE(head.FPrevInvRefrence->Active());
    EXPECT_TRUE(head.FInvSubType.IsEmpty());
    EXPECT_TRUE(head.FInvSerial.isEmpty());
}

TEST(UblModel, AddressIsReadFromTheNationalAddress)
{
    TUblLocation loc;
    loc.LoadFromJson(TJsonDoc::parse(R"({"CityName":"الرياض","StreetName":"العليا","BuildingNumber":"1234",
        "PostalZone":"12345","CountryId":"SA","CountrySubentity":"Riyadh"})"));
    EXPECT_EQ(loc.city, QStringLiteral("الرياض"));
    EXPECT_EQ(loc.Street, QStringLiteral("العليا"));
    EXPECT_EQ(loc.Building, QStringLiteral("1234"));
    EXPECT_EQ(loc.Country_Subentity, QStringLiteral("Riyadh"));
    // The JSON has no key for the plot, and a missing key leaves an empty text.
    EXPECT_TRUE(loc.Plot_identification.isEmpty());
    // Loading a document without fields clears what the first load stored, so a reused location
    // keeps no old address.
    loc.LoadFromJson(TJsonDoc());
    EXPECT_TRUE(loc.CountryId.isEmpty());
}
