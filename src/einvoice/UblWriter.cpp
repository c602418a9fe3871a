// The UBL 2.1 text of the invoice model: namespaces declared on the root only, every element
// on its own line indented by two spaces, an element without children written with a start
// and an end tag, numbers with a point. Written straight as text (TUblXmlWriter), with the
// places of the parts that signing fills and that the invoice hash leaves out.

#include "einvoice/UblInvoiceBase.h"
#include "einvoice/UblModel.h"
#include "einvoice/UblXmlWriter.h"

namespace {

// Open writes this as given after one blank, so the quotes belong to the text and nothing is
// escaped. The default namespace comes first and the prefixes follow in alphabetical order, as the
// canonical form sorts them. The writer's Canonical() does not check that order, so keep it when
// adding one.
const char *const kRootNamespaces =
    "xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
    "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
    "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\" "
    "xmlns:ext=\"urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2\"";

// An amount element: two decimals, currency "SAR" whatever the invoice currency.
void leafCurr(TUblXmlWriter &W, const char *Name, Money Amount)
{
    // LeafPlain escapes nothing, which suits digits and a point. The characters are used up within
    // this statement, so no view of them outlives the number.
    W.LeafPlain(Name, UblAmountChars(Amount).View(), "currencyID", "SAR");
}

// A price element: the price with its own decimals, currency "SAR".
void leafPrice(TUblXmlWriter &W, const char *Name, TUblPrice Price)
{
    W.LeafPlain(Name, Price.Chars().View(), "currencyID", "SAR");
}

// The tax scheme of every category: "cac:TaxScheme" holding the ID "VAT".
void taxScheme(TUblXmlWriter &W)
{
    W.Open("cac:TaxScheme");
    W.LeafPlain("cbc:ID", "VAT");
    W.Close();
}

// The category of that code among the used ones written as ElementName.
void writeTaxCategory(TUblXmlWriter &W, const TUblVatCatItems *Used, const QString &Code, const char *ElementName)
{
    // Without a list, or with a code the list does not hold, nothing is written and the caller's
    // element goes without a category.
    if (const TUblVatCatItem *item = Used ? Used->Find(Code) : nullptr)
        item->WriteCategoryXML(W, ElementName, false);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Base

void TUblBaseClass::WriteXML(TUblXmlWriter &) {}

// Gives the part alone, without the XML declaration and indented from the left edge, since the
// writer starts with no open element. A class that does not override WriteXML gives an empty text.
QString TUblBaseClass::XMLAsString()
{
    TUblXmlWriter w;
    WriteXML(w);
    return QString::fromUtf8(w.Text());
}

// ---------------------------------------------------------------------------------------
// Parties

void TUblLocation::WriteXML(TUblXmlWriter &W)
{
    // Address fields are written even when empty, as a start and an end tag; only the country has
    // a fallback.
    W.Open("cac:PostalAddress");
    W.Leaf("cbc:StreetName", Street);
    W.Leaf("cbc:BuildingNumber", Building);
    W.Leaf("cbc:PlotIdentification", Plot_identification);
    W.Leaf("cbc:CitySubdivisionName", city_subdivision);
    W.Leaf("cbc:CityName", city);
    W.Leaf("cbc:PostalZone", Postal_zone);
    const QString country = CountryId.trimmed();
    W.Open("cac:Country");
    W.Leaf("cbc:IdentificationCode", country.isEmpty() ? QStringLiteral("SA") : country);
    W.Close();
    W.Close();
}

// The element is written in either case: when GetIdTypeData returns false, GetIdTypeDataNone is
// asked for the ID and scheme instead.
void TUblBaseCustomerInfo::WritePartyIdentification(TUblXmlWriter &W) const
{
    QString id, scheme;
    if (!GetIdTypeData(id, scheme))
        GetIdTypeDataNone(id, scheme);
    W.Open("cac:PartyIdentification");
    W.Leaf("cbc:ID", id, "schemeID", scheme);
    W.Close();
}

// An empty party still gets its container element, only without children. Otherwise the parts
// follow the order of the UBL schema: identification, address, tax scheme, legal entity. FLocation
// is used without a null check, so it must be set for a party that is not empty.
void TUblBaseCustomerInfo::WriteXML(TUblXmlWriter &W)
{
    // The Latin-1 name is a temporary. Open copies it into the output and Close reads it back from
    // there, so it need not live longer than this call.
    W.Open(GetContainerString().toLatin1());
    if (!FIsEmpty) {
        W.Open("cac:Party");
        WritePartyIdentification(W);
        FLocation->WriteXML(W);
        W.Open("cac:PartyTaxScheme");
        W.Leaf("cbc:CompanyID", FVAT_number);
        taxScheme(W);
        W.Close();
        W.Open("cac:PartyLegalEntity");
        W.Leaf("cbc:RegistrationName", FVAT_name);
        W.Close();
        W.Close();
    }
    W.Close();
}

// The short form of WriteXML: identification and name, without address and tax scheme.
void TUblBaseCustomerInfo::WriteNameXML(TUblXmlWriter &W)
{
    W.Open(GetContainerString().toLatin1());
    if (!FIsEmpty) {
        W.Open("cac:Party");
        WritePartyIdentification(W);
        W.Open("cac:PartyLegalEntity");
        W.Leaf("cbc:RegistrationName", FVAT_name);
        W.Close();
        W.Close();
    }
    W.Close();
}

void TUblBaseCustomerInfo::WriteEmptyXML(TUblXmlWriter &W)
{
    W.Open(GetContainerString().toLatin1());
    W.Close();
}

// ---------------------------------------------------------------------------------------
// Allowances, charges and categories

void TUblAllowanceCharge::WriteItemXML(TUblXmlWriter &W, const TUblVatCatItems *Supported,
                                       const TUblVatCatItems *Used) const
{
    // The elements in the order of the UBL schema: the factor before the amount and the
    // base amount after it.
    W.Open("cac:AllowanceCharge");
    W.LeafPlain("cbc:ChargeIndicator", IsCharge ? "true" : "false");
    if (!FReasonCode.isEmpty())
        W.Leaf("cbc:AllowanceChargeReasonCode", FReasonCode);
    if (!FReason.isEmpty())
        W.Leaf("cbc:AllowanceChargeReason", FReason);
    // A factor or base amount of zero means there is none, and its element is left out; the amount
    // itself is written even when zero.
    if (FFactor > Money())
        W.LeafPlain("cbc:MultiplierFactorNumeric", UblAmountChars(FFactor).View());
    leafCurr(W, "cbc:Amount", FAmount);
    if (FBaseAmount > Money())
        leafCurr(W, "cbc:BaseAmount", FBaseAmount);
    // The supported categories are asked first and the used ones only when the code is not found
    // there. If neither list has it, the allowance is written without a tax category.
    const TUblVatCatItem *category = Supported ? Supported->Find(FVAT_Type) : nullptr;
    if (!category && Used)
        category = Used->Find(FVAT_Type);
    if (category) {
        W.Open("cac:TaxCategory");
        W.Leaf("cbc:ID", category->VatType);
        W.LeafPlain("cbc:Percent", UblAmountChars(category->Percentage()).View());
        taxScheme(W);
        W.Close();
    }
    W.Close();
}

// Both category lists are handed to each item, which looks up its own VAT code in them.
void TUblAllowanceCharges::WriteXML(TUblXmlWriter &W)
{
    for (const auto &item : FItems)
        item->WriteItemXML(W, FSupportedVatItems, FUsedVatItems);
}

void TUblVatCatItem::WriteCategoryXML(TUblXmlWriter &W, const char *ElementName, bool WithReasons) const
{
    W.Open(ElementName);
    W.Leaf("cbc:ID", VatType);
    W.LeafPlain("cbc:Percent", UblAmountChars(Percentage()).View());
    // Reasons need both the caller's wish and a rate of zero: a category at 15 percent writes none
    // even if a reason text is set.
    if (WithReasons && Percentage() == Money()) {
        if (!FReasonCode.isEmpty())
            W.Leaf("cbc:TaxExemptionReasonCode", FReasonCode);
        if (!FReasonText.isEmpty())
            W.Leaf("cbc:TaxExemptionReason", FReasonText);
    }
    taxScheme(W);
    W.Close();
}

void TUblVatCatItem::WriteXML(TUblXmlWriter &W)
{
    WriteCategoryXML(W, IsItemTax ? "cac:ClassifiedTaxCategory" : "cac:TaxCategory", false);
}

void TUblVatCatItem::WriteTaxSubTotalXML(TUblXmlWriter &W) const
{
    // Every category used has its breakdown, "not subject to VAT" too: its lines' amounts
    // belong to the invoice's amount without VAT and must be accounted for.
    W.Open("cac:TaxSubtotal");
    leafCurr(W, "cbc:TaxableAmount", TaxableAmount());
    leafCurr(W, "cbc:TaxAmount", VatAmount());
    // The breakdown asks for the exemption reasons, unlike WriteXML, which leaves them out.
    WriteCategoryXML(W, "cac:TaxCategory", true);
    W.Close();
}

void TUblVatCatItems::WriteXML(TUblXmlWriter &W)
{
    for (const auto &item : FItems)
        item->WriteXML(W);
}

void TUblVatCatItems::WriteTaxTotalsXML(TUblXmlWriter &W) const
{
    // Read once and written in both totals, so they agree: the first carries the breakdown by
    // category, the second only the amount.
    const Money sum = SumVatAmount();
    W.Open("cac:TaxTotal");
    leafCurr(W, "cbc:TaxAmount", sum);
    for (const auto &item : FItems)
        item->WriteTaxSubTotalXML(W);
    W.Close();
    W.Open("cac:TaxTotal");
    leafCurr(W, "cbc:TaxAmount", sum);
    W.Close();
}

// ---------------------------------------------------------------------------------------
// Lines

void TUblInvoiceLine::WriteXML(TUblXmlWriter &W)
{
    W.Open("cac:InvoiceLine");
    W.Leaf("cbc:ID", QString::number(FLineId));
    // The trimmed note only decides whether there is one; the note itself is written with its
    // blanks.
    if (!FLineNote.trimmed().isEmpty())
        W.Leaf("cbc:Note", FLineNote);
    W.Leaf("cbc:InvoicedQuantity", UblQuantityText(FInvoicedQty), "unitCode", FUnitCode);
    leafCurr(W, "cbc:LineExtensionAmount", LineExtAmount());
    // Line charges are part of the line amount; only the allowance is written.
    const Money allowance = LineAllowance();
    // An allowance of zero writes no element. When the line has an allowance but no discount
    // entries, first is null and the amount goes out without a reason.
    if (allowance > Money()) {
        // One allowance for the line, with the reason of its first one: every allowance
        // says why it is given.
        const TUblAllowanceCharge *first = FLineDiscounts && FLineDiscounts->Count() > 0 ? FLineDiscounts->Items(0) : nullptr;
        W.Open("cac:AllowanceCharge");
        W.LeafPlain("cbc:ChargeIndicator", "false");
        if (first && !first->FReasonCode.isEmpty())
            W.Leaf("cbc:AllowanceChargeReasonCode", first->FReasonCode);
        if (first && !first->FReason.isEmpty())
            W.Leaf("cbc:AllowanceChargeReason", first->FReason);
        leafCurr(W, "cbc:Amount", allowance);
        W.Close();
    }
    W.Open("cac:TaxTotal");
    leafCurr(W, "cbc:TaxAmount", LineVatAmount());
    // In a line's tax total this element carries the line's amount with VAT, not a rounding
    // difference.
    leafCurr(W, "cbc:RoundingAmount", AmountWithVAT());
    W.Close();
    W.Open("cac:Item");
    W.Leaf("cbc:Name", FItemName);
    // Each link may be missing: a line without an owner, or an owner without invoice properties,
    // writes its item without a tax category.
    const TUblVatCatItems *used = FOwner && FOwner->FInvProps ? FOwner->FInvProps->FVatItems.get() : nullptr;
    writeTaxCategory(W, used, VAT_Type(), "cac:ClassifiedTaxCategory");
    W.Close();
    W.Open("cac:Price");
    // The main price is the net one. When there is a price discount, the gross price follows as
    // the base amount of the allowance below. The prices keep their own decimals, while the
    // discount is written as an amount with two.
    leafPrice(W, "cbc:PriceAmount", NetPrice());
    const Money discount = PriceDiscount();
    if (discount > Money()) {
        W.Open("cac:AllowanceCharge");
        W.LeafPlain("cbc:ChargeIndicator", "false");
        leafCurr(W, "cbc:Amount", discount);
        leafPrice(W, "cbc:BaseAmount", GrossPrice());
        W.Close();
    }
    W.Close();
    W.Close();
}

void TUblInvoiceLines::WriteXML(TUblXmlWriter &W)
{
    for (const auto &line : FItems)
        line->WriteXML(W);
}

// ---------------------------------------------------------------------------------------
// The invoice

bool TUBlInvoiceBase::WriteInvoiceText(TUblInvoiceText &Out)
{
    // The invoice data and its previous-invoice reference are used without null checks, so both
    // must be set before writing.
    TUblInvoicBasicData &head = *FData->FInvData;
    TUblPrevInvoiceRefrence &prev = *head.FPrevInvRefrence;

    // Everything is gathered in a local text and moved to Out at the end, so Out keeps its old
    // content until the new one is complete.
    TUblInvoiceText t;
    TUblXmlWriter w;
    w.Declaration();
    // Only the start of the root is known here; Root is not a valid span until its end is set
    // after the last line.
    t.Root.From = w.Open("Invoice", kRootNamespaces);

    w.Open("ext:UBLExtensions");
    w.Open("ext:UBLExtension");
    // Close gives the span of the whole element, tags included, while Leaf gives only the text
    // between the tags. So Extension is the empty inner element, and Cuts[0] is the outer element
    // around it.
    t.Extension = w.Close();
    t.Cuts[0] = w.Close();
    w.LeafPlain("cbc:ProfileID", "reporting:1.0");
    t.Id = w.Leaf("cbc:ID", head.FInvSerial);
    w.Leaf("cbc:UUID", FEgs_info->uuid);
    w.Leaf("cbc:IssueDate", head.FIssueDate);
    w.Leaf("cbc:IssueTime", head.FIssueTime);
    w.Leaf("cbc:InvoiceTypeCode", head.InvTypeStr(), "name", head.InvSubTypeStr());
    w.Leaf("cbc:DocumentCurrencyCode", head.FCurrencyId);
    w.Leaf("cbc:TaxCurrencyCode", head.FCurrencyId);
    // The line count goes before the billing reference, as the UBL schema orders them.
    if (!prev.Active())
        w.Leaf("cbc:LineCountNumeric", QString::number(FData->FInvLines->Count()));
    if (BillingReferenceWritten()) {
        w.Open("cac:BillingReference");
        w.Open("cac:InvoiceDocumentReference");
        w.Leaf("cbc:ID", prev.FInvoiceNumber);
        w.Close();
        w.Close();
    }

    w.Open("cac:AdditionalDocumentReference");
    w.LeafPlain("cbc:ID", "ICV");
    t.Icv = w.Leaf("cbc:UUID", QString::number(head.FInvCounter));
    w.Close();
    w.Open("cac:AdditionalDocumentReference");
    w.LeafPlain("cbc:ID", "PIH");
    w.Open("cac:Attachment");
    t.Pih = w.Leaf("cbc:EmbeddedDocumentBinaryObject", prev.GetPrevInvHash(), "mimeCode", QStringLiteral("text/plain"));
    w.Close();
    w.Close();
    w.Open("cac:AdditionalDocumentReference");
    w.LeafPlain("cbc:ID", "QR");
    w.Open("cac:Attachment");
    // Qr spans just the characters between the tags, so Replace can put another value there
    // without touching the element. Cuts[1] below takes in the whole QR reference around it.
    t.Qr = w.LeafPlain("cbc:EmbeddedDocumentBinaryObject", "$QR", "mimeCode", "text/plain");
    w.Close();
    t.Cuts[1] = w.Close();
    w.Open("cac:Signature");
    w.LeafPlain("cbc:ID", "urn:oasis:names:specification:ubl:signature:Invoice");
    w.LeafPlain("cbc:SignatureMethod", "urn:oasis:names:specification:ubl:dsig:enveloped:xades");
    t.Cuts[2] = w.Close();

    FEgs_info->WriteXML(w);
    // A standard invoice writes the buyer in full. A simple one writes identification and name if
    // UseSimpleBuyerName() says so, else an empty container, so the customer element is there in
    // all three cases.
    if (!head.IsSimpleInvoice())
        FData->FCustomer->WriteXML(w);
    else if (UseSimpleBuyerName())
        FData->FCustomer->WriteNameXML(w);
    else
        FData->FCustomer->WriteEmptyXML(w);
    if (!head.IsSimpleInvoice()) {
        w.Open("cac:Delivery");
        // Without a delivery date the issue date stands in, so a standard invoice does not write
        // an empty one.
        w.Leaf("cbc:ActualDeliveryDate", head.FDeliveryDate.isEmpty() ? head.FIssueDate : head.FDeliveryDate);
        w.Close();
    }

    TUblPayments &payments = *head.FPayments;
    // An invoice without payments is given one with code "1". This is set in the invoice's own
    // data, not only in the text, so writing has a lasting effect on the model.
    if (payments.FPayments.isEmpty()) {
        payments.SetPaymentsCount(1);
        payments.SetPayment(0, QStringLiteral("1"));
    }
    // Each payment code gets a PaymentMeans element of its own, and a cancellation reason is
    // repeated in every one.
    for (const QString &code : std::as_const(payments.FPayments)) {
        w.Open("cac:PaymentMeans");
        w.Leaf("cbc:PaymentMeansCode", code, "listID", QStringLiteral("UNCL4461"));
        if (!payments.FCancelationReason.isEmpty())
            w.Leaf("cbc:InstructionNote", payments.FCancelationReason);
        w.Close();
    }

    head.FInvAllowances->WriteXML(w);
    head.FInvCharges->WriteXML(w);
    FData->FVatItems->WriteTaxTotalsXML(w);

    TUblInvTotals &tot = *FData->FInvTot;
    // The totals are built from the VAT categories here, before the first sum is read from them;
    // keep this call ahead of the elements below.
    tot.BuildVatTotals(*FData->FVatItems);
    w.Open("cac:LegalMonetaryTotal");
    leafCurr(w, "cbc:LineExtensionAmount", tot.SumLineNetAmount());
    leafCurr(w, "cbc:TaxExclusiveAmount", tot.SumTaxableAmount());
    leafCurr(w, "cbc:TaxInclusiveAmount", tot.TotalAmountWithVat());
    // A document allowance or charge of zero leaves its element out, while the net, taxable,
    // with-VAT and due amounts are written whatever their value.
    if (tot.SumDocAllowance() > Money())
        leafCurr(w, "cbc:AllowanceTotalAmount", tot.SumDocAllowance());
    if (tot.SumDocCharge() > Money())
        leafCurr(w, "cbc:ChargeTotalAmount", tot.SumDocCharge());
    if (tot.PrepaidAmount() > Money())
        leafCurr(w, "cbc:PrepaidAmount", tot.PrepaidAmount());
    if (tot.RoundingAmount() > Money())
        leafCurr(w, "cbc:PayableRoundingAmount", tot.RoundingAmount());
    leafCurr(w, "cbc:PayableAmount", tot.DueAmount());
    w.Close();

    FData->FInvLines->WriteXML(w);

    // With the root closed no element is open, so Close adds no line end and the span stops right
    // after the end tag. The line end from EndDocument lies outside Root.
    t.Root.To = w.Close().To;
    w.EndDocument();
    t.Canonical = w.Canonical();
    // TakeText empties the writer. The spans are byte offsets into this very text, declaration
    // included, so it must not be changed except through Replace or with the same care for the
    // spans.
    t.Text = w.TakeText();
    Out = std::move(t);
    return true;
}

bool TUBlInvoiceBase::BillingReferenceWritten() const
{
    const TUblPrevInvoiceRefrence &prev = *FData->FInvData->FPrevInvRefrence;
    // In the by-hash mode a previous hash that is empty or "0" counts as no previous invoice, and
    // the reference is left out. Any mode other than these two writes none.
    return prev.FBillingMode == TUblPrevInvoiceRefrence::bmAlways
           || (prev.FBillingMode == TUblPrevInvoiceRefrence::bmByHash && !prev.FPrevInvHash.isEmpty()
               && prev.FPrevInvHash != QLatin1String("0"));
}

// For callers that need only the text: the spans and the canonical flag are dropped. Xml is left
// as it was when writing fails.
bool TUBlInvoiceBase::GenerateInvoice(QString &Xml)
{
    TUblInvoiceText t;
    if (!WriteInvoiceText(t))
        return false;
    Xml = QString::fromUtf8(t.Text);
    return !Xml.isEmpty();
}

// Puts Value in the place of Span and keeps the other spans pointing at their parts. Value is
// escaped as text, so markup in it would appear as characters, not elements. A span that is not
// valid changes nothing.
void TUblInvoiceText::Replace(TTextSpan &Span, const QString &Value)
{
    if (!Span.Valid())
        return;
    QByteArray with;
    // The escaping stands on the left of && so that it runs even when Canonical is already false;
    // the other way round, the new value would stay empty. Once false, the flag does not return to
    // true.
    Canonical = TUblXmlWriter::AppendEscaped(with, Value, false) && Canonical;
    const qsizetype from = Span.From, to = Span.To;
    // Counted in escaped UTF-8 bytes, and negative when the new value is shorter.
    const qsizetype moved = with.size() - (to - from);
    Text.replace(from, to - from, with);
    // Offsets are compared with the old end. Say Qr is 100 to 103 and gets 10 bytes, so moved is
    // 7: a span 60 to 140 around it becomes 60 to 147, one at 150 to 200 becomes 157 to 207, and
    // one at 20 to 30 stays.
    for (TTextSpan *s : {&Root, &Extension, &Qr, &Id, &Icv, &Pih, &Cuts[0], &Cuts[1], &Cuts[2]}) {
        if (s == &Span || !s->Valid())
            continue;
        if (s->From >= to)
            s->From += moved;
        if (s->To >= to)
            s->To += moved;
    }
    Span.To = from + with.size();
}
