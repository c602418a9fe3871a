#include "einvoice/ZatcaDocAmounts.h"

#include <algorithm>

#include "documents/CacheLists.h"
#include "documents/SalesCacheLists.h"
#include "stores/StoreConsts.h"
#include "trade/PurchSalesData.h"
#include "trade/SalePurchDoc.h"

namespace zatcaamounts {

namespace {

constexpr qint64 CentRaw = Money::Scale / 100;

Money Cents(Money Value) { return Value.rounded(2); }

// Total (to the cent) shared by the weights: each share cut to the cent, the cents left
// going to the largest remainders, so that the shares add up to the total exactly. Without
// any weight the first share takes it all.
std::vector<Money> Share(Money Total, const std::vector<Money> &Weights)
{
    std::vector<Money> shares(Weights.size());
    if (Weights.empty())
        return shares;
    const qint64 total = Cents(Total).raw() / CentRaw;
    const bool negative = total < 0;
    const __int128 t = negative ? -__int128(total) : __int128(total);
    __int128 sum = 0;
    for (Money w : Weights)
        sum += std::max<qint64>(w.raw(), 0);
    if (sum == 0) {
        shares[0] = Cents(Total);
        return shares;
    }
    std::vector<std::pair<__int128, size_t>> rest;
    __int128 given = 0;
    for (size_t i = 0; i < Weights.size(); ++i) {
        const __int128 n = t * std::max<qint64>(Weights[i].raw(), 0);
        const __int128 q = n / sum;
        shares[i] = Money::fromRaw(qint64(q) * CentRaw);
        given += q;
        rest.push_back({n % sum, i});
    }
    std::stable_sort(rest.begin(), rest.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (size_t k = 0; given < t && k < rest.size(); ++k, ++given)
        shares[rest[k].second] += Money::fromRaw(CentRaw);
    if (negative)
        for (Money &m : shares)
            m = -m;
    return shares;
}

TCacheListVAT *VatList()
{
    TCacheList *l = CacheManager().GetListByKey(ckVat);
    if (l)
        l->EnsureLoaded();
    return dynamic_cast<TCacheListVAT *>(l);
}

// The index of the category of that VAT record (or, without one, of that code and
// percent), added when missing.
int CategoryOf(std::vector<TCategory> &Categories, const TCacheVAT *Vat, Money Percent)
{
    const QString code = CategoryCode(Vat ? Vat->Code() : QString(), Percent);
    for (size_t i = 0; i < Categories.size(); ++i)
        if (Categories[i].Code == code && Categories[i].Percent == Percent)
            return int(i);
    TCategory c;
    c.Record = Vat;
    c.Code = code;
    c.Percent = Percent;
    if (Vat && Percent == Money()) {
        c.ReasonCode = Vat->ReasonCode().trimmed();
        c.ReasonText = Vat->ReasonText().trimmed();
    }
    Categories.push_back(c);
    return int(Categories.size()) - 1;
}

// The sales category of a line: the line's own when it has that percent, else the first of
// that percent; none when no sales category has it.
const TCacheVAT *LineVat(TCacheListVAT *List, TSalePurchDetItem *Line, Money Percent)
{
    if (!List)
        return nullptr;
    const TCacheVAT *first = nullptr;
    for (int i = 0; i < List->Count(); ++i) {
        const TCacheVAT *v = List->GetItems(i);
        if (!v || !v->UsedInSales() || v->Percent() != Percent)
            continue;
        if (int(v->Id()) == Line->VatSlicId())
            return v;
        if (!first)
            first = v;
    }
    return first;
}

// The category that takes what is not shared by weight: the largest one (of a positive
// percent when Taxed and there is one).
size_t Largest(const std::vector<TCategory> &Categories, bool Taxed)
{
    size_t best = 0;
    bool found = false;
    for (size_t i = 0; i < Categories.size(); ++i) {
        if (Taxed && Categories[i].Percent <= Money())
            continue;
        if (!found || Categories[i].Weight > Categories[best].Weight) {
            best = i;
            found = true;
        }
    }
    return best;
}

} // namespace

QString CategoryCode(const QString &StoredCode, Money Percent)
{
    // A taxed category is standard rated whatever it is called; a 0 % one is zero rated,
    // exempt or out of scope, as the user set it, and zero rated when it says none of these.
    if (Percent > Money())
        return QStringLiteral("S");
    const QString code = StoredCode.trimmed().toUpper();
    if (code == QLatin1String("E") || code == QLatin1String("O") || code == QLatin1String("Z"))
        return code;
    return QStringLiteral("Z");
}

TDocAmounts LoadDocAmounts(TSalePurchDoc *Doc)
{
    TDocAmounts r;
    TPurchSalesData *h = Doc ? Doc->SalesData() : nullptr;
    TSalePurchDocDetails *items = Doc ? Doc->Items() : nullptr;
    if (!h || !items)
        return r;
    TCacheListVAT *vats = VatList();
    const TCacheVAT *exportVat = nullptr;
    Money exportPercent;
    const bool isExport = Doc->IsExport();
    if (isExport && vats) {
        quint32 id = 0;
        vats->GetDataExport(id, exportPercent);
        exportVat = dynamic_cast<const TCacheVAT *>(vats->ItemById(id));
    }
    const bool onTotal = Doc->DiscountOnTotal();
    std::vector<Money> lineVat;
    for (int i = 0; i < items->Count(); ++i) {
        TSalePurchDetItem *d = items->Items(i);
        if (d->Nature() == inNote || !d->IsReal())
            continue;
        TLine l;
        l.Line = d;
        l.Position = i;
        if (isExport) {
            l.Percent = exportPercent < Money() ? Money() : exportPercent;
            l.Category = CategoryOf(r.Categories, exportVat, l.Percent);
        } else {
            l.Percent = d->MyUseVat() ? d->VatPercent() : Money();
            if (l.Percent < Money())
                l.Percent = Money();
            l.Category = CategoryOf(r.Categories, LineVat(vats, d, l.Percent), l.Percent);
        }
        // The line states its value and, on a type with discount columns, its discounts; a
        // discount on the total is the document's, below.
        l.Amount = Cents(d->QtyValue());
        l.Net = onTotal ? l.Amount : Cents(d->QtyValue() - d->DirDiscTot());
        l.Allowance = l.Amount - l.Net;
        if (l.Allowance < Money()) {
            l.Amount = l.Net;
            l.Allowance = Money();
        }
        TCategory &c = r.Categories[size_t(l.Category)];
        c.Weight += d->QtyValue();
        c.LinesNet += l.Net;
        if (onTotal)
            c.Discount += d->DirDiscTot();
        c.Vat += d->VatValue();
        r.Lines.push_back(l);
    }
    if (r.Categories.empty())
        return r;

    std::vector<Money> weights;
    for (TCategory &c : r.Categories) {
        c.Discount = Cents(c.Discount);
        c.Vat = Cents(c.Vat);
        weights.push_back(c.Weight);
    }
    // What the document holds on its total, by the categories' shares of the lines' value
    // (the document spreads it over its lines the same way).
    const std::vector<Money> cuts = Share(h->OtherDeductions(), weights);
    const std::vector<Money> fraction = Share(h->FractionDiscount(), weights);
    const std::vector<Money> adds = Share(h->EffectedAdds(), weights);
    const std::vector<Money> salesTax = Share(h->DocAllTaxes() - h->DocVAT(), weights);
    for (size_t i = 0; i < r.Categories.size(); ++i) {
        TCategory &c = r.Categories[i];
        c.Deductions = cuts[i];
        c.Rounding = -fraction[i];
        c.Additions = adds[i];
        c.SalesTax = salesTax[i];
    }

    r.Payable = Cents(h->GetDocNet());
    r.Vat = Cents(h->DocVAT());
    // The VAT the lines booked against the document's: the difference (a VAT worked out on
    // the whole invoice) goes to the largest taxed category.
    Money vatSum;
    for (const TCategory &c : r.Categories)
        vatSum += c.Vat;
    if (vatSum != r.Vat)
        r.Categories[Largest(r.Categories, true)].Vat += r.Vat - vatSum;
    // The amount without VAT is the document's: what the lines' cents leave of it is one
    // rounding amount of the largest category.
    Money taxable;
    for (const TCategory &c : r.Categories)
        taxable += c.Taxable();
    r.Categories[Largest(r.Categories, false)].Rounding += r.Payable - r.Vat - taxable;
    return r;
}

} // namespace zatcaamounts
