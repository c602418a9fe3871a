// The UBL 2.1 text of the invoice model, written on a libxml2 document: namespaces declared
// on the root only, every element on its own line indented by two spaces, an element
// without children written with a start and an end tag, numbers with a point.

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include "einvoice/UblInvoiceBase.h"
#include "einvoice/UblModel.h"

namespace {

const char *const kNsInvoice = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
const char *const kUblNsCac = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
const char *const kUblNsCbc = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";
const char *const kUblNsExt = "urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2";

const xmlChar *X(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

void declareNamespaces(xmlNode *Root)
{
    xmlNewNs(Root, X(kUblNsCac), X("cac"));
    xmlNewNs(Root, X(kUblNsCbc), X("cbc"));
    xmlNewNs(Root, X(kUblNsExt), X("ext"));
}

// A child element "prefix:name" in the namespace its prefix is declared for.
xmlNode *_MyCreateElem(xmlNode *Parent, const char *Name)
{
    const char *colon = strchr(Name, ':');
    xmlNs *ns = nullptr;
    const char *local = Name;
    if (colon) {
        const QByteArray prefix(Name, int(colon - Name));
        ns = xmlSearchNs(Parent->doc, Parent, X(prefix.constData()));
        local = colon + 1;
    }
    xmlNode *node = xmlNewDocNode(Parent->doc, ns, X(local), nullptr);
    return xmlAddChild(Parent, node);
}

// A child element holding a text (possibly empty).
xmlNode *_MyCreateNode(xmlNode *Parent, const char *Name, const QString &Text)
{
    xmlNode *node = _MyCreateElem(Parent, Name);
    const QByteArray utf8 = Text.toUtf8();
    xmlAddChild(node, xmlNewDocText(Parent->doc, X(utf8.constData())));
    return node;
}

void setAttr(xmlNode *Node, const char *Name, const QString &Value)
{
    xmlNewProp(Node, X(Name), X(Value.toUtf8().constData()));
}

// An amount element: two decimals, currency "SAR" whatever the invoice currency.
xmlNode *_MyCreateNodeCurr(xmlNode *Parent, const char *Name, Money Amount)
{
    xmlNode *node = _MyCreateNode(Parent, Name, UblAmountText(Amount));
    setAttr(node, "currencyID", QStringLiteral("SAR"));
    return node;
}

// A price element: the price with its own decimals, currency "SAR".
xmlNode *_MyCreatePrice(xmlNode *Parent, const char *Name, TUblPrice Price)
{
    xmlNode *node = _MyCreateNode(Parent, Name, Price.Text());
    setAttr(node, "currencyID", QStringLiteral("SAR"));
    return node;
}

const char *boolText(bool b) { return b ? "true" : "false"; }

// Every element without children gets an empty text, so it is written with start and end
// tags.
void giveEmptyElementsText(xmlNode *n)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (!n->children)
            xmlAddChild(n, xmlNewDocText(n->doc, X("")));
        else
            giveEmptyElementsText(n->children);
    }
}

QString serialise(xmlDoc *Doc)
{
    xmlChar *mem = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(Doc, &mem, &size, "UTF-8", 1);
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(mem), size);
    xmlFree(mem);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// The category of that code among the used ones written under Parent as ElementName.
xmlNode *_WriteTaxCategory(xmlNode *Parent, const TUblVatCatItems *Used, const QString &Code, const char *ElementName)
{
    const TUblVatCatItem *item = Used ? Used->Find(Code) : nullptr;
    return item ? item->WriteCategoryXML(Parent, ElementName, false) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Base

_xmlNode *TUblBaseClass::WriteXML(_xmlNode *) { return nullptr; }

_xmlDoc *TUblBaseClass::CreatXMLDoc()
{
    xmlDoc *doc = xmlNewDoc(X("1.0"));
    xmlNode *root = xmlNewDocNode(doc, nullptr, X("DummyNode"), nullptr);
    xmlDocSetRootElement(doc, root);
    declareNamespaces(root);
    return doc;
}

QString TUblBaseClass::XMLAsString()
{
    xmlDoc *doc = CreatXMLDoc();
    xmlNode *root = xmlDocGetRootElement(doc);
    WriteXML(root);
    giveEmptyElementsText(root->children);
    QString text;
    for (xmlNode *n = root->children; n; n = n->next) {
        xmlBuffer *buf = xmlBufferCreate();
        xmlNodeDump(buf, doc, n, 0, 1);
        text += QString::fromUtf8(reinterpret_cast<const char *>(xmlBufferContent(buf)), xmlBufferLength(buf));
        xmlBufferFree(buf);
    }
    xmlFreeDoc(doc);
    return text;
}

// ---------------------------------------------------------------------------------------
// Parties

_xmlNode *TUblLocation::WriteXML(_xmlNode *Parent)
{
    xmlNode *addr = _MyCreateElem(Parent, "cac:PostalAddress");
    _MyCreateNode(addr, "cbc:StreetName", Street);
    _MyCreateNode(addr, "cbc:BuildingNumber", Building);
    _MyCreateNode(addr, "cbc:PlotIdentification", Plot_identification);
    _MyCreateNode(addr, "cbc:CitySubdivisionName", city_subdivision);
    _MyCreateNode(addr, "cbc:CityName", city);
    _MyCreateNode(addr, "cbc:PostalZone", Postal_zone);
    const QString country = CountryId.trimmed();
    _MyCreateNode(_MyCreateElem(addr, "cac:Country"), "cbc:IdentificationCode",
                  country.isEmpty() ? QStringLiteral("SA") : country);
    return addr;
}

_xmlNode *TUblBaseCustomerInfo::WritePartyIdentification(_xmlNode *Party) const
{
    QString id, scheme;
    if (!GetIdTypeData(id, scheme))
        GetIdTypeDataNone(id, scheme);
    xmlNode *ident = _MyCreateElem(Party, "cac:PartyIdentification");
    setAttr(_MyCreateNode(ident, "cbc:ID", id), "schemeID", scheme);
    return ident;
}

_xmlNode *TUblBaseCustomerInfo::WriteXML(_xmlNode *Parent)
{
    xmlNode *container = _MyCreateElem(Parent, GetContainerString().toLatin1().constData());
    if (FIsEmpty)
        return container;
    xmlNode *party = _MyCreateElem(container, "cac:Party");
    WritePartyIdentification(party);
    FLocation->WriteXML(party);
    xmlNode *tax = _MyCreateElem(party, "cac:PartyTaxScheme");
    _MyCreateNode(tax, "cbc:CompanyID", FVAT_number);
    _MyCreateNode(_MyCreateElem(tax, "cac:TaxScheme"), "cbc:ID", QStringLiteral("VAT"));
    _MyCreateNode(_MyCreateElem(party, "cac:PartyLegalEntity"), "cbc:RegistrationName", FVAT_name);
    return container;
}

_xmlNode *TUblBaseCustomerInfo::WriteNameXML(_xmlNode *Parent)
{
    xmlNode *container = _MyCreateElem(Parent, GetContainerString().toLatin1().constData());
    if (FIsEmpty)
        return container;
    xmlNode *party = _MyCreateElem(container, "cac:Party");
    WritePartyIdentification(party);
    _MyCreateNode(_MyCreateElem(party, "cac:PartyLegalEntity"), "cbc:RegistrationName", FVAT_name);
    return container;
}

_xmlNode *TUblBaseCustomerInfo::WriteEmptyXML(_xmlNode *Parent)
{
    return _MyCreateElem(Parent, GetContainerString().toLatin1().constData());
}

// ---------------------------------------------------------------------------------------
// Allowances, charges and categories

_xmlNode *TUblAllowanceCharge::WriteItemXML(_xmlNode *Parent, const TUblVatCatItems *Supported,
                                             const TUblVatCatItems *Used) const
{
    // The elements in the order of the UBL schema: the factor before the amount and the
    // base amount after it.
    xmlNode *node = _MyCreateElem(Parent, "cac:AllowanceCharge");
    _MyCreateNode(node, "cbc:ChargeIndicator", QString::fromLatin1(boolText(IsCharge)));
    if (!FReasonCode.isEmpty())
        _MyCreateNode(node, "cbc:AllowanceChargeReasonCode", FReasonCode);
    if (!FReason.isEmpty())
        _MyCreateNode(node, "cbc:AllowanceChargeReason", FReason);
    if (FFactor > Money())
        _MyCreateNode(node, "cbc:MultiplierFactorNumeric", UblAmountText(FFactor));
    _MyCreateNodeCurr(node, "cbc:Amount", FAmount);
    if (FBaseAmount > Money())
        _MyCreateNodeCurr(node, "cbc:BaseAmount", FBaseAmount);
    const TUblVatCatItem *category = Supported ? Supported->Find(FVAT_Type) : nullptr;
    if (!category && Used)
        category = Used->Find(FVAT_Type);
    if (category) {
        xmlNode *tc = _MyCreateElem(node, "cac:TaxCategory");
        _MyCreateNode(tc, "cbc:ID", category->VatType);
        _MyCreateNode(tc, "cbc:Percent", UblAmountText(category->Percentage()));
        _MyCreateNode(_MyCreateElem(tc, "cac:TaxScheme"), "cbc:ID", QStringLiteral("VAT"));
    }
    return node;
}

_xmlNode *TUblAllowanceCharges::WriteXML(_xmlNode *Parent)
{
    xmlNode *last = nullptr;
    for (const auto &item : FItems)
        last = item->WriteItemXML(Parent, FSupportedVatItems, FUsedVatItems);
    return last;
}

_xmlNode *TUblVatCatItem::WriteCategoryXML(_xmlNode *Parent, const char *ElementName, bool WithReasons) const
{
    xmlNode *node = _MyCreateElem(Parent, ElementName);
    _MyCreateNode(node, "cbc:ID", VatType);
    _MyCreateNode(node, "cbc:Percent", UblAmountText(Percentage()));
    if (WithReasons && Percentage() == Money()) {
        if (!FReasonCode.isEmpty())
            _MyCreateNode(node, "cbc:TaxExemptionReasonCode", FReasonCode);
        if (!FReasonText.isEmpty())
            _MyCreateNode(node, "cbc:TaxExemptionReason", FReasonText);
    }
    _MyCreateNode(_MyCreateElem(node, "cac:TaxScheme"), "cbc:ID", QStringLiteral("VAT"));
    return node;
}

_xmlNode *TUblVatCatItem::WriteXML(_xmlNode *Parent)
{
    return WriteCategoryXML(Parent, IsItemTax ? "cac:ClassifiedTaxCategory" : "cac:TaxCategory", false);
}

_xmlNode *TUblVatCatItem::WriteTaxSubTotalXML(_xmlNode *Parent) const
{
    // Every category used has its breakdown, "not subject to VAT" too: its lines' amounts
    // belong to the invoice's amount without VAT and must be accounted for.
    xmlNode *sub = _MyCreateElem(Parent, "cac:TaxSubtotal");
    _MyCreateNodeCurr(sub, "cbc:TaxableAmount", TaxableAmount());
    _MyCreateNodeCurr(sub, "cbc:TaxAmount", VatAmount());
    WriteCategoryXML(sub, "cac:TaxCategory", true);
    return sub;
}

_xmlNode *TUblVatCatItems::WriteXML(_xmlNode *Parent)
{
    xmlNode *last = nullptr;
    for (const auto &item : FItems)
        last = item->WriteXML(Parent);
    return last;
}

void TUblVatCatItems::WriteTaxTotalsXML(_xmlNode *Parent) const
{
    const Money sum = SumVatAmount();
    xmlNode *first = _MyCreateElem(Parent, "cac:TaxTotal");
    _MyCreateNodeCurr(first, "cbc:TaxAmount", sum);
    for (const auto &item : FItems)
        item->WriteTaxSubTotalXML(first);
    _MyCreateNodeCurr(_MyCreateElem(Parent, "cac:TaxTotal"), "cbc:TaxAmount", sum);
}

// ---------------------------------------------------------------------------------------
// Lines

_xmlNode *TUblInvoiceLine::WriteXML(_xmlNode *Parent)
{
    xmlNode *line = _MyCreateElem(Parent, "cac:InvoiceLine");
    _MyCreateNode(line, "cbc:ID", QString::number(FLineId));
    if (!FLineNote.trimmed().isEmpty())
        _MyCreateNode(line, "cbc:Note", FLineNote);
    setAttr(_MyCreateNode(line, "cbc:InvoicedQuantity", UblQuantityText(FInvoicedQty)), "unitCode", FUnitCode);
    _MyCreateNodeCurr(line, "cbc:LineExtensionAmount", LineExtAmount());
    // Line charges are part of the line amount; only the allowance is written.
    const Money allowance = LineAllowance();
    if (allowance > Money()) {
        // One allowance for the line, with the reason of its first one: every allowance
        // says why it is given.
        const TUblAllowanceCharge *first = FLineDiscounts && FLineDiscounts->Count() > 0 ? FLineDiscounts->Items(0) : nullptr;
        xmlNode *ac = _MyCreateElem(line, "cac:AllowanceCharge");
        _MyCreateNode(ac, "cbc:ChargeIndicator", QStringLiteral("false"));
        if (first && !first->FReasonCode.isEmpty())
            _MyCreateNode(ac, "cbc:AllowanceChargeReasonCode", first->FReasonCode);
        if (first && !first->FReason.isEmpty())
            _MyCreateNode(ac, "cbc:AllowanceChargeReason", first->FReason);
        _MyCreateNodeCurr(ac, "cbc:Amount", allowance);
    }
    xmlNode *tax = _MyCreateElem(line, "cac:TaxTotal");
    _MyCreateNodeCurr(tax, "cbc:TaxAmount", LineVatAmount());
    _MyCreateNodeCurr(tax, "cbc:RoundingAmount", AmountWithVAT());
    xmlNode *item = _MyCreateElem(line, "cac:Item");
    _MyCreateNode(item, "cbc:Name", FItemName);
    const TUblVatCatItems *used = FOwner && FOwner->FInvProps ? FOwner->FInvProps->FVatItems.get() : nullptr;
    _WriteTaxCategory(item, used, VAT_Type(), "cac:ClassifiedTaxCategory");
    xmlNode *price = _MyCreateElem(line, "cac:Price");
    _MyCreatePrice(price, "cbc:PriceAmount", NetPrice());
    const Money discount = PriceDiscount();
    if (discount > Money()) {
        xmlNode *ac = _MyCreateElem(price, "cac:AllowanceCharge");
        _MyCreateNode(ac, "cbc:ChargeIndicator", QStringLiteral("false"));
        _MyCreateNodeCurr(ac, "cbc:Amount", discount);
        _MyCreatePrice(ac, "cbc:BaseAmount", GrossPrice());
    }
    return line;
}

_xmlNode *TUblInvoiceLines::WriteXML(_xmlNode *Parent)
{
    xmlNode *last = nullptr;
    for (const auto &line : FItems)
        last = line->WriteXML(Parent);
    return last;
}

// ---------------------------------------------------------------------------------------
// The invoice

bool TUBlInvoiceBase::GenerateInvoice(QString &Xml)
{
    TUblInvoicBasicData &head = *FData->FInvData;
    TUblPrevInvoiceRefrence &prev = *head.FPrevInvRefrence;

    std::unique_ptr<xmlDoc, void (*)(xmlDoc *)> doc(xmlNewDoc(X("1.0")), xmlFreeDoc);
    xmlNode *root = xmlNewDocNode(doc.get(), nullptr, X("Invoice"), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    xmlSetNs(root, xmlNewNs(root, X(kNsInvoice), nullptr));
    declareNamespaces(root);

    _MyCreateElem(_MyCreateElem(root, "ext:UBLExtensions"), "ext:UBLExtension");
    _MyCreateNode(root, "cbc:ProfileID", QStringLiteral("reporting:1.0"));
    _MyCreateNode(root, "cbc:ID", head.FInvSerial);
    _MyCreateNode(root, "cbc:UUID", FEgs_info->uuid);
    _MyCreateNode(root, "cbc:IssueDate", head.FIssueDate);
    _MyCreateNode(root, "cbc:IssueTime", head.FIssueTime);
    setAttr(_MyCreateNode(root, "cbc:InvoiceTypeCode", head.InvTypeStr()), "name", head.InvSubTypeStr());
    _MyCreateNode(root, "cbc:DocumentCurrencyCode", head.FCurrencyId);
    _MyCreateNode(root, "cbc:TaxCurrencyCode", head.FCurrencyId);
    // The line count goes before the billing reference, as the UBL schema orders them.
    if (!prev.Active())
        _MyCreateNode(root, "cbc:LineCountNumeric", QString::number(FData->FInvLines->Count()));
    const bool billing = prev.FBillingMode == TUblPrevInvoiceRefrence::bmAlways
                         || (prev.FBillingMode == TUblPrevInvoiceRefrence::bmByHash && !prev.FPrevInvHash.isEmpty()
                             && prev.FPrevInvHash != QLatin1String("0"));
    if (billing)
        _MyCreateNode(_MyCreateElem(_MyCreateElem(root, "cac:BillingReference"), "cac:InvoiceDocumentReference"),
                      "cbc:ID", prev.FInvoiceNumber);

    xmlNode *icv = _MyCreateElem(root, "cac:AdditionalDocumentReference");
    _MyCreateNode(icv, "cbc:ID", QStringLiteral("ICV"));
    _MyCreateNode(icv, "cbc:UUID", QString::number(head.FInvCounter));
    xmlNode *pih = _MyCreateElem(root, "cac:AdditionalDocumentReference");
    _MyCreateNode(pih, "cbc:ID", QStringLiteral("PIH"));
    setAttr(_MyCreateNode(_MyCreateElem(pih, "cac:Attachment"), "cbc:EmbeddedDocumentBinaryObject", prev.GetPrevInvHash()),
            "mimeCode", QStringLiteral("text/plain"));
    xmlNode *qr = _MyCreateElem(root, "cac:AdditionalDocumentReference");
    _MyCreateNode(qr, "cbc:ID", QStringLiteral("QR"));
    setAttr(_MyCreateNode(_MyCreateElem(qr, "cac:Attachment"), "cbc:EmbeddedDocumentBinaryObject", QStringLiteral("$QR")),
            "mimeCode", QStringLiteral("text/plain"));
    xmlNode *sig = _MyCreateElem(root, "cac:Signature");
    _MyCreateNode(sig, "cbc:ID", QStringLiteral("urn:oasis:names:specification:ubl:signature:Invoice"));
    _MyCreateNode(sig, "cbc:SignatureMethod", QStringLiteral("urn:oasis:names:specification:ubl:dsig:enveloped:xades"));

    FEgs_info->WriteXML(root);
    if (!head.IsSimpleInvoice())
        FData->FCustomer->WriteXML(root);
    else if (UseSimpleBuyerName())
        FData->FCustomer->WriteNameXML(root);
    else
        FData->FCustomer->WriteEmptyXML(root);
    if (!head.IsSimpleInvoice())
        _MyCreateNode(_MyCreateElem(root, "cac:Delivery"), "cbc:ActualDeliveryDate",
                      head.FDeliveryDate.isEmpty() ? head.FIssueDate : head.FDeliveryDate);

    TUblPayments &payments = *head.FPayments;
    if (payments.FPayments.isEmpty()) {
        payments.SetPaymentsCount(1);
        payments.SetPayment(0, QStringLiteral("1"));
    }
    for (const QString &code : std::as_const(payments.FPayments)) {
        xmlNode *means = _MyCreateElem(root, "cac:PaymentMeans");
        setAttr(_MyCreateNode(means, "cbc:PaymentMeansCode", code), "listID", QStringLiteral("UNCL4461"));
        if (!payments.FCancelationReason.isEmpty())
            _MyCreateNode(means, "cbc:InstructionNote", payments.FCancelationReason);
    }

    head.FInvAllowances->WriteXML(root);
    head.FInvCharges->WriteXML(root);
    FData->FVatItems->WriteTaxTotalsXML(root);

    TUblInvTotals &tot = *FData->FInvTot;
    tot.BuildVatTotals(*FData->FVatItems);
    xmlNode *legal = _MyCreateElem(root, "cac:LegalMonetaryTotal");
    _MyCreateNodeCurr(legal, "cbc:LineExtensionAmount", tot.SumLineNetAmount());
    _MyCreateNodeCurr(legal, "cbc:TaxExclusiveAmount", tot.SumTaxableAmount());
    _MyCreateNodeCurr(legal, "cbc:TaxInclusiveAmount", tot.TotalAmountWithVat());
    if (tot.SumDocAllowance() > Money())
        _MyCreateNodeCurr(legal, "cbc:AllowanceTotalAmount", tot.SumDocAllowance());
    if (tot.SumDocCharge() > Money())
        _MyCreateNodeCurr(legal, "cbc:ChargeTotalAmount", tot.SumDocCharge());
    if (tot.PrepaidAmount() > Money())
        _MyCreateNodeCurr(legal, "cbc:PrepaidAmount", tot.PrepaidAmount());
    if (tot.RoundingAmount() > Money())
        _MyCreateNodeCurr(legal, "cbc:PayableRoundingAmount", tot.RoundingAmount());
    _MyCreateNodeCurr(legal, "cbc:PayableAmount", tot.DueAmount());

    FData->FInvLines->WriteXML(root);

    giveEmptyElementsText(root->children);
    Xml = serialise(doc.get());
    return !Xml.isEmpty();
}
