/*
 * Keeps the header figures of a sale or purchase document: party, salesman, VAT terms, totals, and
 * the side lists of additions, deductions, taxes and payments. A changed line arrives in
 * OnFriendNotify, which sums the lines again and lets DoRecalcTotal spread deductions, additions
 * and the discount back into them before the VAT is booked. The nets and the paid amounts are
 * worked out on request from those fields and lists. A return of invoice lines takes another path
 * and adopts shares of the invoice's amounts. Initialize has to run first, and a load reads the
 * lines before this header. StateSave and StateRestore bring the keys back when a save is rolled
 * back.
 */
#include "trade/PurchSalesData.h"

#include <QVariant>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/PaymentData.h"
#include "documents/SalesCacheLists.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/ColumnSizes.h"
#include "trade/Customer.h"
#include "trade/SalePurchDoc.h"
#include "trade/SalePurchModule.h"
#include "trade/TradeMoney.h"
#include "trade/TradeSql.h"

using namespace trademoney;

namespace {

const Money Hundred = Whole(100);

} // namespace

// The list owns the new entry. The returned pointer stays good while further entries are added,
// because the vector moves the unique_ptr and not the object behind it; it ends when that entry is
// deleted or the list goes.
TPurchSalesDataCat *TPurchSalesDataCatList::Add()
{
    FItems.push_back(std::make_unique<TPurchSalesDataCat>());
    return FItems.back().get();
}

// ---- creation --------------------------------------------------------------------------------

TPurchSalesData::TPurchSalesData(TDoc *Doc) : TDocComponent(Doc) {}

TPurchSalesData::~TPurchSalesData() = default;

TSalePurchDoc *TPurchSalesData::Doc() const
{
    // The cast gives null when the owner is another kind of document or there is none, so the
    // methods below test the result before they use it and fall back to zero, null or Arabic.
    return dynamic_cast<TSalePurchDoc *>(FDoc);
}

TSalePurchModule *TPurchSalesData::Module() const
{
    TSalePurchDoc *d = Doc();
    return d ? d->Module() : nullptr;
}

TSalePurchDocDetails *TPurchSalesData::Lines() const
{
    TSalePurchDoc *d = Doc();
    return d ? d->Items() : nullptr;
}

// The module's own list comes first and is loaded on demand. A key the switch does not know, a
// module without that list, or a document without a module falls through to the shared cached
// list, so callers still test the result for null.
TCacheList *TPurchSalesData::ModuleList(quint32 Key) const
{
    if (TSalePurchModule *m = Module()) {
        TCacheList *l = nullptr;
        switch (Key) {
        case ckPayments: l = m->CacheLstPayment(); break;
        case ckTaxes: l = m->CacheLstTaxes(); break;
        case ckAdds: l = m->CacheLstAdds(); break;
        case ckCuts: l = m->CacheLstCuts(); break;
        case ckVat: l = m->CacheLstVAT(); break;
        case ckPayTypes: l = m->CacheLstPayType(); break;
        case ckWorkers: l = m->CacheLstWorkers(); break;
        default: break;
        }
        if (l) {
            l->EnsureLoaded();
            return l;
        }
    }
    return TradeCachedList(Key, true);
}

void TPurchSalesData::Initialize()
{
    // The four lists have to exist before their master lists are handed to them, and much of the
    // class (DoNew, DoLoad, DoSave, StateSave) uses them without a null test. The header starts
    // without VAT and with currency, price list and region 1 until DoNew or a load fills it.
    FDocAdds = std::make_unique<TDocAdditions>(this);
    FDocCuts = std::make_unique<TDocDeductions>(this);
    FDocTaxes = std::make_unique<TDocTaxList>(this);
    FPayments = std::make_unique<TDocPayments>(this);
    FPayments->SetCacheList(ModuleList(ckPayments));
    FDocTaxes->SetCacheList(ModuleList(ckTaxes));
    FDocAdds->SetCacheList(ModuleList(ckAdds));
    FDocCuts->SetCacheList(ModuleList(ckCuts));
    FCustomer = CreateCustomer();
    FVatId = VatIdNoVat;
    FRegionId = 1;
    FPListId = 1;
    FCurrencyId = 1;
    FCurrencyFactor = Whole(1);
}

std::unique_ptr<TBaseCustomer> TPurchSalesData::CreateCustomer()
{
    // A customer class set from outside goes first, but it may decline by returning null; then the
    // plain TCustomer is made, so the header does not stay without a party for that reason.
    if (FWorkCustomerClass)
        if (std::unique_ptr<TBaseCustomer> c = FWorkCustomerClass(this))
            return c;
    return TBaseCustomer::Make<TCustomer>(this);
}

// ---- modified state --------------------------------------------------------------------------

bool TPurchSalesData::GetModified() const
{
    // A change in a side list counts as a change of the header even when no header field moved.
    // The pointers are tested because this may be asked before Initialize has made the lists.
    return FModified || (FDocAdds && FDocAdds->Modified()) || (FDocCuts && FDocCuts->Modified())
           || (FDocTaxes && FDocTaxes->Modified()) || (FPayments && FPayments->Modified());
}

void TPurchSalesData::ResetModified()
{
    TDocComponent::ResetModified();
    // GetModified also asks the four lists, so clearing the header's flag alone would leave the
    // document modified. The casts give the lists one common pointer type for the loop.
    for (TSalePurchDocList *l : {static_cast<TSalePurchDocList *>(FDocAdds.get()),
                                 static_cast<TSalePurchDocList *>(FDocCuts.get()),
                                 static_cast<TSalePurchDocList *>(FDocTaxes.get()),
                                 static_cast<TSalePurchDocList *>(FPayments.get())})
        if (l)
            l->SetModified(false);
}

// ---- derived values --------------------------------------------------------------------------

Money TPurchSalesData::ItemsNet() const
{
    // First step of the chain of nets. For example, items 1000 less a discount of 50 give 950;
    // deductions of 30 leave 920; additions of 20 charged to the customer make 940; a fraction
    // discount of 0.40 leaves 939.60; taxes of 140.94 make GetDocNet 1080.54.
    return FItemsTotal - FItemsDisount;
}

Money TPurchSalesData::OtherDeductions() const
{
    return FDocCuts ? FDocCuts->Sum() : Money();
}

Money TPurchSalesData::GetNetAfterDeductions() const
{
    return ItemsNet() - OtherDeductions();
}

Money TPurchSalesData::EffectedAdds() const
{
    // Counts the additions that enter the document's net. TotalAdds counts all entries of the
    // list, so the two differ by the additions that stay outside the invoice.
    return FDocAdds ? FDocAdds->GetSumSupplier() : Money();
}

Money TPurchSalesData::TotalAdds() const
{
    return FDocAdds ? FDocAdds->Sum() : Money();
}

Money TPurchSalesData::GetNetAfterAdditions() const
{
    return NetAfterDeductions() + EffectedAdds();
}

Money TPurchSalesData::GetNetAfterRoundFraction() const
{
    return NetAfterAdds() - FFractionDiscount;
}

Money TPurchSalesData::DocAllTaxes() const
{
    return FDocTaxes ? FDocTaxes->Sum() : Money();
}

Money TPurchSalesData::GetDocVAT() const
{
    // The VAT has no field of its own: it is the entry with this id in the tax list, written by
    // SetDocVAT. This is the booked amount, while CalcVAT sums the lines afresh. DocAllTaxes
    // already includes it, so it must not be added to that sum again.
    return FDocTaxes ? FDocTaxes->ItemValueById(VatValueId) : Money();
}

Money TPurchSalesData::DocTax() const
{
    return FDocTaxes ? FDocTaxes->ItemValueById(SaleTaxValueId) : Money();
}

Money TPurchSalesData::GetDocNet() const
{
    return NetAfterRoundFraction() + DocAllTaxes();
}

Money TPurchSalesData::TotalDiscount() const
{
    return FItemsDisount + OtherDeductions() + FFractionDiscount;
}

Money TPurchSalesData::Paid() const
{
    return FPayments ? FPayments->Sum() : Money();
}

Money TPurchSalesData::PaidCash() const
{
    return FPayments ? FPayments->GetPaidCash() : Money();
}

Money TPurchSalesData::PaidCheck() const
{
    return FPayments ? FPayments->GetPaidCheck() : Money();
}

Money TPurchSalesData::PaidTransfare() const
{
    return FPayments ? FPayments->GetPaidTransfare() : Money();
}

Money TPurchSalesData::PaidNet() const
{
    return FPayments ? FPayments->GetPaidNet() : Money();
}

Money TPurchSalesData::PaidOther() const
{
    return FPayments ? FPayments->GetPaidOther() : Money();
}

Money TPurchSalesData::CashReturned() const
{
    // Change against the cash actually booked: 100 received with 80 booked gives 20. When nothing
    // was entered as received the difference is negative, and 0 is returned instead.
    const Money r = FCashRecived - PaidCash();
    return r < Money() ? Money() : r;
}

Money TPurchSalesData::TillPaid() const
{
    // Replaces the booked cash by TillPaidCash, so the till can show a sale as paid while the cash
    // is handed over but not booked yet. Once cash is booked the result equals Paid().
    return Paid() - PaidCash() + TillPaidCash();
}

Money TPurchSalesData::TillPaidCash() const
{
    // Booked cash wins. Without it, the cash received stands in, limited to the part that is still
    // due in cash. With a net of 80, a card payment of 30 and 100 received, the rest is 50: this
    // returns 50, TillPaid gives 80 and TillChange 50. If just 20 were received, 20 is returned
    // and no change.
    const Money cash = PaidCash();
    if (cash != Money() || FCashRecived <= Money())
        return cash;
    const Money rest = CashPartDue();
    return FCashRecived < rest ? FCashRecived : rest;
}

Money TPurchSalesData::TillChange() const
{
    const Money r = FCashRecived - TillPaidCash();
    return r < Money() ? Money() : r;
}

Money TPurchSalesData::ItemsTotalAsTyped() const
{
    TSalePurchDocDetails *l = Lines();
    TSalePurchDoc *d = Doc();
    // The typed value can differ from the items total only where prices include VAT; in other
    // cases the stored total is already what was typed. Lines without an item and memo lines are
    // left out of the sum.
    if (!l || !d || !d->GetUseVat() || !d->GetVatInPrice())
        return FItemsTotal;
    Money sum;
    for (int i = 0; i < l->Count(); ++i)
        if (TSalePurchDetItem *line = l->Items(i); line->ItemIdValue() != 0 && !line->IsMemo())
            sum += line->ValueB4DiscountAsTyped();
    return sum;
}

Money TPurchSalesData::DiscountPercent() const
{
    // A percent that was typed or set is returned as it stands, since working it back from a
    // rounded amount could give a slightly different one. Otherwise it comes from the amounts: a
    // discount of 50 on 1000 gives 5.
    if (FDiscountPercent != Money())
        return FDiscountPercent;
    return Div(Mul(FItemsDisount, Hundred), FItemsTotal);
}

Money TPurchSalesData::OwnerDiscountPercent() const
{
    // Held as a single-precision number: its four-decimal value is the percent typed.
    const float p = FCustomer ? FCustomer->DiscountPercent() : 0.0f;
    // A value that is not a finite number would have no meaning as money, so it counts as no
    // discount, as does a missing party.
    return std::isfinite(p) ? Money::fromDouble(double(p)) : Money();
}

Money TPurchSalesData::DiscountOver() const
{
    // Tells how far the discount goes beyond what the party is entitled to. On a total of 1000
    // with a party percent of 5, a discount of 80 is 30 over, while one of 40 stays within the 50
    // allowed and gives 0.
    if (FItemsTotal == Money())
        return Money();
    // The given discount less the party's percent of the total: the same as the difference of
    // the two percents applied to the total, without a percent rounded on the way.
    const Money over = CurRound(FItemsDisount - Percent(FItemsTotal, OwnerDiscountPercent()));
    return over < Money() ? Money() : over;
}

Money TPurchSalesData::V_ItemsTotal() const
{
    // The V_ methods repeat the chain of nets above from another starting sum, the lines'
    // ItemsVal_Vat. A step added to one chain has to be added to the other, or the two stop
    // matching.
    TSalePurchDocDetails *l = Lines();
    return l ? l->ItemsVal_Vat() : Money();
}

Money TPurchSalesData::V_ItemsNet() const
{
    return V_ItemsTotal() - FItemsDisount;
}

Money TPurchSalesData::V_NetAfterDeductions() const
{
    return V_ItemsNet() - OtherDeductions();
}

Money TPurchSalesData::V_NetAfterAdds() const
{
    return V_NetAfterDeductions() + EffectedAdds();
}

Money TPurchSalesData::V_NetAfterRoundFraction() const
{
    return V_NetAfterAdds() - FFractionDiscount;
}

Money TPurchSalesData::ItemsTotalServices() const
{
    TSalePurchDocDetails *l = Lines();
    return l ? l->ValueByNature(inService, false) : Money();
}

int TPurchSalesData::ItemsCountServices() const
{
    TSalePurchDocDetails *l = Lines();
    return l ? l->CountByNature(inService, false) : 0;
}

Money TPurchSalesData::ItemsTotalNotServices() const
{
    // Taken by subtraction, so services and the rest add up exactly to the items total. The count
    // below works likewise from the number of lines in the list, whatever their kind.
    return FItemsTotal - ItemsTotalServices();
}

int TPurchSalesData::ItemsCountNotServices() const
{
    TSalePurchDocDetails *l = Lines();
    return (l ? l->Count() : 0) - ItemsCountServices();
}

Money TPurchSalesData::LineVatValue(TSalePurchDetItem *Line) const
{
    return Line ? Line->VatValue() : Money();
}

Money TPurchSalesData::SalesHasVAT() const
{
    Money s;
    TSalePurchDocDetails *l = Lines();
    // The split between this method and SalesNoVAT goes by the line's VAT amount, not its percent.
    // A line that has a percent but whose VAT comes to 0 is therefore counted in SalesNoVAT.
    for (int i = 0; l && i < l->Count(); ++i)
        if (l->Items(i)->IsReal() && LineVatValue(l->Items(i)) > Money())
            s += l->Items(i)->NetB4VAT();
    return s;
}

Money TPurchSalesData::SalesNoVAT() const
{
    Money s;
    TSalePurchDocDetails *l = Lines();
    for (int i = 0; l && i < l->Count(); ++i)
        if (l->Items(i)->IsReal() && LineVatValue(l->Items(i)) == Money())
            s += l->Items(i)->NetB4VAT();
    return s;
}

int TPurchSalesData::PayTypeId() const
{
    // The order of the tests matters. A document without effect gives 0 whatever was paid; one
    // with nothing paid gives 2 even if nothing is owed; after that a remaining debt gives 3 and a
    // settled document 1. DoSave writes the result to the PayType column.
    if (FEffect == deNone)
        return 0;
    if (Paid() == Money())
        return 2;
    return DebtValue() > Money() ? 3 : 1;
}

TBiRecord *TPurchSalesData::PayType()
{
    TCacheList *types = ModuleList(ckPayTypes);
    return types ? types->ItemById(quint32(PayTypeId())) : nullptr;
}

QString TPurchSalesData::PaymentNames(TLangOption Lang) const
{
    const TSalePurchDocListItem *only = nullptr;
    int n = 0;
    // Entries with a zero amount do not count as used. A name is returned just when one payment
    // carries money; with none, or with two or more, the dashes stand for it.
    for (int i = 0; FPayments && i < FPayments->Count(); ++i)
        if (FPayments->Items(i)->Value() != Money()) {
            only = FPayments->Items(i);
            ++n;
        }
    if (n != 1)
        return QStringLiteral("---");
    return only->Name(Lang);
}

QString TPurchSalesData::PaymentName() const
{
    TSalePurchDoc *d = Doc();
    return PaymentNames(d ? d->Lang() : loArabic);
}

bool TPurchSalesData::HasMixedVat() const
{
    TSalePurchDocDetails *l = Lines();
    // The flag is needed because 0 is a valid percent: comparing the first real line with the
    // empty p would report a document with one taxed line as mixed. Without real lines the answer
    // is false.
    bool first = true;
    Money p;
    for (int i = 0; l && i < l->Count(); ++i) {
        TSalePurchDetItem *line = l->Items(i);
        if (!line->IsReal())
            continue;
        if (first) {
            p = line->VatPercent();
            first = false;
        } else if (line->VatPercent() != p) {
            return true;
        }
    }
    return false;
}

Money TPurchSalesData::MaxUsedVat() const
{
    // Starts from 0, so a document whose lines carry zero or negative percents, or no lines, gives
    // 0. DoSave uses that to tell a taxed document from an untaxed one.
    Money m;
    TSalePurchDocDetails *l = Lines();
    for (int i = 0; l && i < l->Count(); ++i)
        if (l->Items(i)->IsReal() && l->Items(i)->VatPercent() > m)
            m = l->Items(i)->VatPercent();
    return m;
}

Money TPurchSalesData::VatPercentRep() const
{
    // A negative percent means the header states none. Then the percent shared by the real lines
    // is used, taken from the first of them; with mixed percents or no real line the negative
    // value goes back to the caller.
    if (FVatPercent >= Money())
        return FVatPercent;
    TSalePurchDocDetails *l = Lines();
    if (!l || HasMixedVat())
        return FVatPercent;
    for (int i = 0; i < l->Count(); ++i)
        if (l->Items(i)->IsReal())
            return l->Items(i)->VatPercent();
    return FVatPercent;
}

quint32 TPurchSalesData::DefCustId()
{
    // The answer is kept once found, so later calls, among them each IsDefaultOwner, do no lookup.
    // Main type 3 takes the branch's own default customer, or DefCustomerId when the branch names
    // none; 4 takes DefSupplierId. For other types it stays 0.
    if (FDefOwnerId != 0)
        return FDefOwnerId;
    TSalePurchDoc *d = Doc();
    const int mt = d ? d->MainType() : 0;
    if (mt == 3) {
        quint32 id = 0;
        TBiRecord *branch = nullptr;
        if (TSalePurchModule *m = Module())
            branch = m->GetWorkBranch();
        if (!branch && d)
            if (TCacheList *branches = TradeCachedList(ckBranches, true))
                branch = branches->ItemById(d->CurrentBranchId());
        if (auto *b = dynamic_cast<TCacheBranch *>(branch))
            id = b->DefCustId();
        FDefOwnerId = id == 0 ? DefCustomerId : id;
    } else if (mt == 4) {
        FDefOwnerId = DefSupplierId;
    }
    return FDefOwnerId;
}

bool TPurchSalesData::IsDefaultOwner()
{
    return FCustId == DefCustId();
}

QString TPurchSalesData::GetCustName()
{
    // The default owner stands for parties without a record, so the name held in the header counts
    // for it. Any other party is shown under the name in its own record, whatever the header
    // holds. Validation and DoSave use this result, not FCustName.
    if (IsDefaultOwner())
        return FCustName;
    TSalePurchDoc *d = Doc();
    return FCustomer ? FCustomer->ShownAL(d ? d->Lang() : loArabic) : QString();
}

QString TPurchSalesData::GetCustCode() const
{
    return FCustomer ? FCustomer->GetCode() : QString();
}

TAddress *TPurchSalesData::CustAddressKSA() const
{
    return FCustomer ? FCustomer->AddressJSON_Obj() : nullptr;
}

TCacheSalesMan *TPurchSalesData::Man() const
{
    if (FManId == 0)
        return nullptr;
    TCacheList *men = ModuleList(ckWorkers);
    return men ? dynamic_cast<TCacheSalesMan *>(men->ItemById(FManId)) : nullptr;
}

Money TPurchSalesData::Deductions(int i) const
{
    // An index outside the list gives 0 (and an empty name below), so a caller may ask for a fixed
    // number of rows without checking how many the document has.
    return FDocCuts && i >= 0 && i < FDocCuts->Count() ? FDocCuts->Items(i)->Value() : Money();
}

QString TPurchSalesData::DeductionName(int i, TLangOption Lang) const
{
    return FDocCuts && i >= 0 && i < FDocCuts->Count() ? FDocCuts->Items(i)->Name(Lang) : QString();
}

QString TPurchSalesData::DeductionName(int i) const
{
    TSalePurchDoc *d = Doc();
    return DeductionName(i, d ? d->Lang() : loArabic);
}

Money TPurchSalesData::Additions(int i) const
{
    return FDocAdds && i >= 0 && i < FDocAdds->Count() ? FDocAdds->Items(i)->Value() : Money();
}

// ---- setters ---------------------------------------------------------------------------------

void TPurchSalesData::SetSalesDocParams(TDocEffect Effect, int CurrencyId, Money CurrencyFactor)
{
    FEffect = Effect;
    FCurrencyId = CurrencyId;
    FCurrencyFactor = CurrencyFactor;
}

void TPurchSalesData::SetCustId(quint32 Id)
{
    // The party is loaded before anything is changed: if that fails, the old id, name and salesman
    // stay together. The name is copied before SetCustMan runs, and during a load the change is
    // not reported as an edit.
    if (Id == FCustId || !FCustomer || !FCustomer->Load(Id))
        return;
    FCustId = Id;
    TSalePurchDoc *d = Doc();
    FCustName = FCustomer->ShownAL(d ? d->Lang() : loArabic);
    SetCustMan();
    if (!FIsLoading)
        InternalModified(true);
}

void TPurchSalesData::SetCustName(const QString &Value)
{
    if (Value == FCustName)
        return;
    FCustName = Value;
    FModified = true;
}

void TPurchSalesData::LangChanged(TLangOption Was)
{
    TSalePurchDoc *d = Doc();
    // Only an unsaved document with the default owner is renamed. A saved one keeps the name it
    // was written with, and other parties are named from their record in GetCustName.
    if (!d || d->DocId() != 0 || !FCustomer || FCustId == 0 || !IsDefaultOwner())
        return;
    // The name the document started with, not one the cashier typed: it is no change of
    // the sale, so the document stays as modified as it was.
    if (FCustName == FCustomer->ShownAL(Was))
        FCustName = FCustomer->ShownAL(d->Lang());
}

void TPurchSalesData::SetDeliveryDate(int Value)
{
    if (Value == FDeliveryDate)
        return;
    FDeliveryDate = Value;
    FModified = true;
}

void TPurchSalesData::SetPayDate(int Value)
{
    if (Value == FPayDate)
        return;
    FPayDate = Value;
    FModified = true;
}

void TPurchSalesData::SetPListId(quint8 Value)
{
    if (Value == FPListId)
        return;
    FPListId = Value;
    FModified = true;
}

void TPurchSalesData::SetCashRecived(Money Value)
{
    if (Value == FCashRecived)
        return;
    FCashRecived = Value;
    InternalModified(true);
}

void TPurchSalesData::SetSalesMan(TCacheSalesMan *Man)
{
    const quint32 id = Man ? Man->GetId() : 0;
    if (id == FManId)
        return;
    FManId = id;
    TSalePurchDoc *d = Doc();
    // The salesman's terms go to the customer only when the document's options say that they
    // depend on the man. The price list is read after that, so it reflects the customer as the
    // copy left it.
    FDependsOnMan = d && d->DocOptions().DependsOnMan;
    if (FDependsOnMan)
        if (auto *c = dynamic_cast<TCustomer *>(FCustomer.get()))
            c->CopySalesmanTerms(Man);
    if (FCustomer)
        FPListId = FCustomer->PriceList();
    FModified = true;
}

// Unlike SetSalesMan, this leaves the price list alone. DoLoadFromRecordSet and LoadFromDoc set
// the list themselves afterwards, from the stored row or the source document.
void TPurchSalesData::SetDocMan(quint32 Id)
{
    if (Id == FManId)
        return;
    FManId = Id;
    TSalePurchDoc *d = Doc();
    FDependsOnMan = d && d->DocOptions().DependsOnMan;
    if (FDependsOnMan)
        if (auto *c = dynamic_cast<TCustomer *>(FCustomer.get()))
            c->CopySalesmanTerms(Man());
    InternalModified(true);
}

void TPurchSalesData::SetDocVAT(Money Value)
{
    if (FDocTaxes)
        FDocTaxes->SetValueById(VatValueId, Value);
}

void TPurchSalesData::SetItemsData(Money Cost, Money Total, Money Discount)
{
    FItemsCost = Cost;
    FItemsTotal = Total;
    FItemsDisount = Discount;
}

// ---- payments ------------------------------------------------------------------------------

void TPurchSalesData::DoSimplePaymentCash(Money Value)
{
    // A zero or negative amount does not reach the list, so such a call leaves the payments
    // already booked as they are; it does not clear them.
    if (Value > Money() && FPayments)
        FPayments->DoSimplePaymentCash(Value);
}

void TPurchSalesData::DoSimplePaymentNet(Money Value)
{
    if (Value > Money() && FPayments)
        FPayments->DoSimplePaymentNet(Value);
}

void TPurchSalesData::DoSimplePayment2(Money Cash, Money Net)
{
    // The sum is tested, not the parts, so a payment wholly in cash or wholly by Net passes with
    // the other part 0.
    if (Cash + Net > Money() && FPayments)
        FPayments->DoSimplePayment2(Cash, Net);
}

bool TPurchSalesData::CashBeyondDueAsChange()
{
    if (!FPayments)
        return false;
    // Turns cash booked above the amount due into change. With a net of 80, a card payment of 30
    // and cash of 100, the cash part is 50: the cash received is raised to 100, the cash entry is
    // cut to 50, and CashReturned gives 50. A received amount that is already higher is kept.
    // False means nothing was changed.
    const Money cash = PaidCash(), paid = Paid();
    Money rest = GetDocNet() - (paid - cash);
    if (rest < Money())
        rest = Money();
    if (cash <= rest)
        return false;
    // The cash booked was what was handed over: the change is what it holds beyond the cash
    // part.
    if (FCashRecived < cash)
        SetCashRecived(cash);
    FPayments->SetValueById(pmtCash, rest);
    return true;
}

Money TPurchSalesData::CashPartDue() const
{
    // The payments other than cash are taken off first, and cash covers what they leave. If they
    // already exceed the net, the cash part is 0, not negative.
    const Money rest = GetDocNet() - (Paid() - PaidCash());
    return rest < Money() ? Money() : rest;
}

void TPurchSalesData::PayRestInCash()
{
    if (!FPayments)
        return;
    // Equal sums mean that nothing but cash is booked, if anything. Otherwise the other payments
    // are kept and the cash entry alone is set to what they leave, replacing its former amount.
    if (Paid() == PaidCash()) {
        SimplePaymentCash();
        return;
    }
    FPayments->SetValueById(pmtCash, CashPartDue());
}

// ---- totals --------------------------------------------------------------------------------

void TPurchSalesData::OnFriendNotify(TDocComponent *Sender, int Value)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Value);
    // The line that raised the notice is taken out and the field cleared at once, so an ignored
    // notice leaves no old line behind. Ignored are notices without a line or item, those under
    // DontNotifyDoc, and those raised while the recalculation itself changes the lines, which
    // would otherwise call this method again without end.
    TSalePurchDetItem *line = FModifiedDet;
    FModifiedDet = nullptr;
    if (!line || line->ItemIdValue() == 0 || DontNotifyDoc || FInsideOnFriendNotify)
        return;
    FInsideOnFriendNotify = true;
    FModifiedDet = line;
    try {
        RecalcFromLines();
    } catch (...) {
        // The flag has to come down on a failure as well; left up, later line changes would be
        // ignored and the totals would stop following the lines.
        FInsideOnFriendNotify = false;
        FModifiedDet = nullptr;
        throw;
    }
    FInsideOnFriendNotify = false;
    // The line may go right after (a removed line): it is not kept.
    FModifiedDet = nullptr;
}

void TPurchSalesData::RecalcFromLines()
{
    TSalePurchDocDetails *l = Lines();
    if (!l)
        return;
    // The former total is kept first, because DoRecalcTotal compares against it to find out
    // whether the line change moved anything. The new total must be in place before the two lists
    // are told, since they may depend on it.
    Old_FItemsTotal = FItemsTotal;
    FItemsTotal = l->ItemsVal();
    if (FDocAdds)
        FDocAdds->OnDocTotalChange();
    if (FDocCuts)
        FDocCuts->OnDocTotalChange();
    FFromLineChange = true;
    try {
        DoRecalcTotal();
    } catch (...) {
        FFromLineChange = false;
        throw;
    }
    FFromLineChange = false;
}

namespace {

// The list's entries become the invoice's: the entry of each of its masters takes its part
// of Total (its share of the invoice's amounts, the last one what is left), every other entry
// 0; all of them fixed amounts, set without telling the header.
void takeSourceEntries(TSalePurchDocList *List, Money Total, const std::vector<TPurchSalesData::TSourceEntry> &Source,
                       bool Additions)
{
    if (!List)
        return;
    // With telling switched on, each amount set here would notify the header and start a
    // recalculation in the middle of this one. The former setting is put back at the end, whatever
    // it was.
    const bool tell = List->TellParentOnChildNotify;
    List->TellParentOnChildNotify = false;
    Money all;
    for (const auto &e : Source)
        all += e.Value;
    for (int i = 0; i < List->Count(); ++i) {
        auto *item = dynamic_cast<TDocTaxAddCutItem *>(List->Items(i));
        // An entry whose id is not among the source's masters has no part in what is returned, so
        // it goes to 0. With an empty source that holds for the whole list.
        const bool named = std::any_of(Source.begin(), Source.end(), [item](const auto &e) { return item && e.Id == item->Id(); });
        if (item && !named)
            item->SetFixedAmount(Money());
    }
    Money upTo, given;
    // Shares are differences of a rounded running total, so the roundings cannot add up to a wrong
    // sum. With three source amounts of 10 and a Total of 10, the running total reaches 3.33, 6.67
    // and 10, which gives 3.33, 3.34 and 3.33. When an entry cannot be had, given does not move,
    // and its part passes to the next one.
    for (size_t i = 0; i < Source.size(); ++i) {
        upTo += Source[i].Value;
        const Money reached = i + 1 == Source.size() ? Total : CurRound(MulDiv(Total, upTo, all));
        auto *item = dynamic_cast<TDocTaxAddCutItem *>(List->FindItemById(Source[i].Id, true));
        if (!item)
            continue;
        if (auto *a = dynamic_cast<TDocAddItem *>(item); a && Additions)
            a->SetOwnerType(aot_Supplier);
        item->SetFixedAmount(reached - given);
        given = reached;
    }
    List->TellParentOnChildNotify = tell;
}

} // namespace

void TPurchSalesData::DoRecalcTotal()
{
    TSalePurchDoc *d = Doc();
    TSalePurchDocDetails *l = Lines();
    if (!d || !l)
        return;
    if (d->IsReturnDoc())
        for (int i = 0; i < l->Count(); ++i)
            if (TSalePurchDetItem *line = l->Items(i); line->IsReal() && line->ReturnsSourceLine())
                line->SourceLine();
    if (TakesSourceShares()) {
        RecalcFromSourceShares();
        return;
    }
    if (FSharesTaken) {
        // The lines of the invoice are gone from the return: so are its deductions, additions
        // and fraction discount, which only they carried.
        FSharesTaken = false;
        takeSourceEntries(FDocCuts.get(), Money(), {}, false);
        takeSourceEntries(FDocAdds.get(), Money(), {}, true);
        FFractionDiscount = Money();
    }
    // With a discount on the total the header's amount leads and is spread over the lines.
    // Otherwise the lines hold their own discounts and the header only adds them up.
    const bool onTotal = d->GetDiscountOnTotal();
    // From a line change the items value was summed just before, over the same lines.
    const Money v = FFromLineChange ? FItemsTotal : l->ItemsVal();
    const Money disc = onTotal ? FItemsDisount : l->GetDirctDiscount();
    // A line change that left the items value as it was changes none of the totals (a
    // change of a deduction or an addition still spreads it into the lines).
    if (FFromLineChange && v == Old_FItemsTotal && disc == Money()) {
        // Nothing of the totals changed; a line's VAT alone may have (its percent).
        const Money vat = CurRound(CalcVAT());
        if (vat != GetDocVAT()) {
            SetDocVAT(vat);
            InternalModified(true);
        }
        return;
    }
    FItemsTotal = v;
    // Deductions, additions and discount have to be in the lines before CalcVAT runs below,
    // because the VAT of a line rests on its value after they are applied. The items total is
    // passed along as the base for each line's share.
    l->SetItemsCuts(OtherDeductions(), FItemsTotal);
    // A purchase's lines carry every addition: the cost of the stock includes what was paid
    // to others for it. A sale's lines carry only the additions the customer pays: one owned
    // by an account is a cost outside the invoice, and its lines' VAT would charge the
    // customer VAT on it.
    l->SetItemsAdds(d->MainType() == dmtPurchases ? TotalAdds() : EffectedAdds(), FItemsTotal);
    Money discount;
    if (onTotal && disc != Money()) {
        // The whole discount goes into the first discount of the lines and the second is emptied,
        // so that an earlier second discount is not counted on top of it.
        l->SetDirctDiscount1(FItemsDisount, FItemsTotal);
        l->SetDirctDiscount2(Money(), FItemsTotal);
        discount = FItemsDisount;
    } else {
        discount = l->GetDirctDiscount();
    }
    // The shares above were made from the unrounded sum; only the total kept in the header is
    // rounded to the currency's digits.
    const Money total = CurRound(v);
    SetItemsData(l->ItemsCost(), total, discount);
    SetDocVAT(CurRound(CalcVAT()));
    DoTruncate(Money());
    // For a purchase the cost is what was paid in all: a total of 1000 with additions of 20 and
    // discounts of 50 gives 970. It comes after DoTruncate because TotalDiscount includes the
    // fraction discount.
    if (d->MainType() == 4)
        FItemsCost = TotalAdds() + total - TotalDiscount();
    InternalModified(true);
}

bool TPurchSalesData::TakesSourceShares() const
{
    TSalePurchDoc *d = Doc();
    TSalePurchDocDetails *l = Lines();
    if (!d || !l || !d->IsReturnDoc())
        return false;
    // One real line tied to an invoice line is enough to put the whole return on the path of
    // shares. ApplyDiscountPercent and SetItemsDiscount ask this as well and then refuse a typed
    // discount.
    for (int i = 0; i < l->Count(); ++i)
        if (l->Items(i)->IsReal() && l->Items(i)->ReturnsSourceLine())
            return true;
    return false;
}

void TPurchSalesData::ReadSourceEntries()
{
    TSalePurchDoc *d = Doc();
    // The id set by LoadFromDoc goes before the one in the document's data. The entries are kept
    // under the id they were read for, so the recalculations that follow do not query again;
    // DoNew, DoLoad and LoadFromDoc set that id to -1 to force a new read.
    const qint64 src = FSourceDocId > 0 ? FSourceDocId : (d && d->Data() ? d->Data()->OtherDocId() : 0);
    if (src == FSourceEntriesOf)
        return;
    FSourceEntriesOf = src;
    FSourceCuts.clear();
    FSourceAdds.clear();
    if (src <= 0)
        return;
    const auto read = [this](const QString &Sql, std::vector<TSourceEntry> &To) {
        std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(Sql);
        for (qint64 i = 0; rs && i < rs->RowCount() && rs->MoveTo(i); ++i)
            To.push_back({quint32(TradeCellInt(rs.get(), 0)), TradeCellMoney(rs.get(), 1)});
    };
    // The order by Idx matters: takeSourceEntries gives the rounding rest to the last entry, so a
    // fixed order makes the same return come out the same way each time.
    read(QStringLiteral("SELECT CutId, ItemValue FROM docs_sales_cuts WHERE DocId=%1 ORDER BY Idx").arg(src), FSourceCuts);
    // A sale's lines carry only the additions charged to the customer (owner type 1).
    read(QStringLiteral("SELECT AddId, ItemValue FROM docs_sales_adds WHERE (DocId=%1) AND (OwnerType=1) ORDER BY Idx")
             .arg(src),
         FSourceAdds);
}

void TPurchSalesData::RecalcFromSourceShares()
{
    TSalePurchDocDetails *l = Lines();
    Money cuts, adds, round;
    // Lines tied to an invoice line first take over their share of it. The others keep their own
    // amounts, yet they are added too, so the header's lists match what all the real lines carry.
    for (int i = 0; i < l->Count(); ++i) {
        TSalePurchDetItem *line = l->Items(i);
        if (!line->IsReal())
            continue;
        if (line->ReturnsSourceLine())
            line->TakeSourceShare();
        cuts += line->ItemCuts();
        adds += line->ItemAdds();
        round += line->RoundDisc();
    }
    ReadSourceEntries();
    takeSourceEntries(FDocCuts.get(), cuts, FSourceCuts, false);
    takeSourceEntries(FDocAdds.get(), adds, FSourceAdds, true);
    FItemsTotal = l->ItemsVal();
    SetItemsData(l->ItemsCost(), CurRound(FItemsTotal), l->GetDirctDiscount());
    // The discount is now a sum of shares, and a percent held from before would no longer fit it.
    // With 0 here DiscountPercent works it out from the amounts.
    FDiscountPercent = Money();
    FFractionDiscount = round;
    SetDocVAT(CurRound(CalcVAT()));
    // Remembered so that DoRecalcTotal can clear the amounts taken from the invoice once the last
    // line tied to it has been removed.
    FSharesTaken = true;
    InternalModified(true);
}

Money TPurchSalesData::CalcVAT()
{
    if (!FUseVat)
        return Money();
    TSalePurchDoc *d = Doc();
    TSalePurchDocDetails *l = Lines();
    if (!d || !l)
        return Money();
    // A saved document whose VAT is not fixed for the whole invoice counts as mixed. That keeps
    // the block below from writing the header's percent over the percents the lines were saved
    // with.
    if (d->DocId() > 0 && !IsFixedInvoiceVat())
        FVatId = VatIdMixed;
    if (!d->IsPOSDoc() && (FVatId == 1 || FVatId == 4 || FVatId == 5)) {
        // The "no VAT" category holds -1: its lines carry no VAT, not a negative one.
        const Money p = FVatPercent < Money() ? Money() : FVatPercent;
        for (int i = 0; i < l->Count(); ++i)
            l->Items(i)->QuietSetVat(p, FVatId);
    }
    if (GetDocVAT() == Money() && (FVatId == 4 || FVatId == 5))
        return Money();
    // Summing must not raise change notices from the lines, as they would lead back into the
    // recalculation that called this. The earlier value is restored rather than false, because a
    // caller may have set it already.
    const bool stop = DontNotifyDoc;
    DontNotifyDoc = true;
    Money sum;
    for (int i = 0; i < l->Count(); ++i)
        sum += LineVatValue(l->Items(i));
    DontNotifyDoc = stop;
    return sum;
}

bool TPurchSalesData::IsFixedInvoiceVat()
{
    TSalePurchDoc *d = Doc();
    if (!d || !d->VatFixedForInvoice())
        return false;
    TSalePurchDocDetails *l = Lines();
    // On a POS document one line with another percent than its neighbour ends the fixed VAT.
    // Comparing neighbours is enough: if no pair differs, all lines are equal.
    if (d->IsPOSDoc() && l)
        for (int i = 1; i < l->Count(); ++i)
            if (l->Items(i)->VatPercent() != l->Items(i - 1)->VatPercent())
                return false;
    // The question has a side effect: a header without a percent takes the one of the first line,
    // so that CalcVAT has a percent to hand to the lines.
    if (FVatPercent < Money() && l && l->Count() > 0)
        FVatPercent = l->Items(0)->VatPercent();
    return true;
}

void TPurchSalesData::SetNewVAT(int Id, Money Percent)
{
    // A header that already has its row keeps the VAT it was saved with. DoNew therefore sets FIdx
    // to 0 before it asks for the VAT of a new document.
    if (FIdx != 0)
        return;
    if (Id == FVatId && Percent == FVatPercent)
        return;
    FVatId = Id;
    TSalePurchDoc *d = Doc();
    FVatInPrice = d && d->GetVatInPrice();
    FVatPercent = Percent;
    FUseVat = Id != VatIdNoVat;
    FModified = true;
}

void TPurchSalesData::OtherDocGetVAT(qint64 DocId)
{
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        QStringLiteral("SELECT UseVat, VatInPrice, VatSlicPercent, VatSlicId FROM docs_sales WHERE DocId=%1").arg(DocId));
    // If the other document has no row, the four fields stay as they were; nothing is reset to "no
    // VAT" here.
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return;
    FUseVat = TradeCellInt(rs.get(), 0) > 0;
    FVatInPrice = TradeCellInt(rs.get(), 1) > 0;
    FVatPercent = TradeCellMoney(rs.get(), 2);
    FVatId = int(TradeCellInt(rs.get(), 3));
}

void TPurchSalesData::GetNewDocVat()
{
    // Starts as "no VAT" with -1, which marks that no percent applies, unlike a true rate of 0.
    // The module's answer goes first; without a module the program's UseVat setting brings in the
    // standard VAT. SetNewVAT then derives FUseVat from the id.
    quint32 id = VatIdNoVat;
    Money percent = Whole(-1);
    if (TSalePurchModule *m = Module()) {
        m->GetNewInvoiceVAT(id, percent);
    } else if (TradeIsSet(QStringLiteral("UseVat"))) {
        if (auto *vat = dynamic_cast<TCacheListVAT *>(TradeCachedList(ckVat, true)))
            vat->GetDataStandardVat(id, percent);
    }
    SetNewVAT(int(id), percent);
}

// ---- the discount on the total ---------------------------------------------------------------

void TPurchSalesData::ApplyDiscountPercent(Money Percent)
{
    TSalePurchDoc *d = Doc();
    TSalePurchDocDetails *l = Lines();
    if (!d || !l || !d->GetDiscountOnTotal() || TakesSourceShares())
        return;
    // More than a hundred percent is refused and the old discount stays. The percent already held
    // is skipped, so setting it again does not mark the document as changed.
    if (Percent > Hundred || Percent == FDiscountPercent)
        return;
    FDiscountPercent = Percent;
    // The flag is up while the amounts are half set, and goes back to its former value, since this
    // may itself be called during a load. SetItemsDiscount does the same.
    const bool loading = FIsLoading;
    FIsLoading = true;
    // The discount is an amount of money, to the currency's digits as the lines carry it:
    // a net of fractions of a cent would be booked and paid while the invoice shows and
    // states it rounded.
    FItemsDisount = CurRound(trademoney::Percent(FItemsTotal, Percent));
    l->SetDirctDiscount1(FItemsDisount, FItemsTotal);
    l->SetDirctDiscount2(Money(), FItemsTotal);
    SetItemsData(FItemsCost, FItemsTotal, FItemsDisount);
    DoRecalcTotal();
    FIsLoading = loading;
    InternalModified(true);
}

void TPurchSalesData::SetItemsDiscount(Money Value)
{
    TSalePurchDoc *d = Doc();
    TSalePurchDocDetails *l = Lines();
    // Money, as the lines carry it (above).
    Value = CurRound(Value);
    if (!d || !l || !d->GetDiscountOnTotal() || Value == FItemsDisount || TakesSourceShares())
        return;
    // Without a total the percent of a discount is 0.
    FDiscountPercent = Div(Mul(Value, Hundred), FItemsTotal);
    const bool loading = FIsLoading;
    FIsLoading = true;
    FItemsDisount = Value;
    l->SetDirctDiscount1(FItemsDisount, FItemsTotal);
    l->SetDirctDiscount2(Money(), FItemsTotal);
    SetItemsData(FItemsCost, FItemsTotal, FItemsDisount);
    DoRecalcTotal();
    FIsLoading = loading;
    InternalModified(true);
}

// ---- new, load ---------------------------------------------------------------------------------

void TPurchSalesData::GetDocDefinedAddsCuts()
{
    TSalePurchDoc *d = Doc();
    TSalePurchDocType *t = d ? d->TypeData() : nullptr;
    if (!t)
        return;
    auto take = [](TSalePurchDocList *List, const std::vector<quint32> &Ids, TCacheList *Masters) {
        if (!List || !Masters)
            return;
        for (quint32 id : Ids) {
            auto *m = dynamic_cast<TAddCutCacheItem *>(Masters->ItemById(id));
            if (!m)
                continue;
            // The entry is made if the document lacks it. Its defaults are taken before the value
            // is set, and an id without a master is passed over, so a type that still names a
            // deleted master does not stop a new document.
            TSalePurchDocListItem *e = List->FindItemById(id, true);
            e->TakeDefaults(m);
            e->SetValue(m->DefValue());
        }
    };
    take(FDocCuts.get(), t->Cuts(), ModuleList(ckCuts));
    take(FDocAdds.get(), t->Adds(), ModuleList(ckAdds));
}

void TPurchSalesData::RefreshParties()
{
    if (FCustId == 0 || !FCustomer)
        return;
    // A party loads again only under another id: emptied first, it reads its row anew.
    FCustomer->Clear();
    FCustomer->Load(FCustId);
}

bool TPurchSalesData::DoNew()
{
    TSalePurchDoc *d = Doc();
    FVatInPrice = d && d->GetVatInPrice();
    FIdx = 0;
    FDeliveryDate = 0;
    FPayDate = Date();
    FDiscountPercent = Money();
    FFractionDiscount = Money();
    FCashRecived = Money();
    FCashReturned = Money();
    FItemsCost = Money();
    FItemsTotal = Money();
    FItemsDisount = Money();
    Old_FItemsTotal = Money();
    FCustName.clear();
    FCustIdOld = 0;
    FVatCatList.reset();
    FSourceDocId = 0;
    FSourceEntriesOf = -1;
    FSharesTaken = false;
    FManChosen = false;
    for (TSalePurchDocList *l : {static_cast<TSalePurchDocList *>(FDocAdds.get()),
                                 static_cast<TSalePurchDocList *>(FDocCuts.get()),
                                 static_cast<TSalePurchDocList *>(FDocTaxes.get()),
                                 static_cast<TSalePurchDocList *>(FPayments.get())}) {
        // The lists are emptied before GetDocDefinedAddsCuts fills in the type's own entries; done
        // later, it would wipe them.
        l->Reset();
        l->Clear();
    }
    const bool loading = FIsLoading;
    FIsLoading = true;
    GetDocDefinedAddsCuts();
    TSalePurchDocType *t = d ? d->TypeData() : nullptr;
    const qint64 other = d && d->Data() ? d->Data()->OtherDocId() : 0;
    if (other > 0)
        OtherDocGetVAT(other);
    else
        GetNewDocVat();
    // The type's effect also for a document made from another: a header used before keeps
    // no effect of the document it held.
    SetSalesDocParams(t ? t->CustEffect() : deNone, 1, Whole(1));
    GetNewDocMan();
    FCustName = FCustomer && FCustId != 0 ? FCustomer->ShownAL(d ? d->Lang() : loArabic) : QString();
    FIsLoading = loading;
    // The steps above raise the flag (SetNewVAT does, for one), so it is cleared last: a new
    // document starts unmodified.
    FModified = false;
    return true;
}

bool TPurchSalesData::DoLoad(qint64 DocId)
{
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(SFormat(
        QStringLiteral("SELECT $Flds FROM $Table WHERE DocId=$Id"), QStringLiteral("$Flds,$Table,$Id"),
        {SqlRaw(QStringLiteral("Idx, DocTotal, DocDiscount, DocCost, Effect, CustId, CustName, ManId, PListId, "
                               "OtherDate, PayDate, UseVat, VatInPrice, VatSlicPercent, VatSlicId,TruncDiscount, "
                               "CashRecived, CashReturned")),
         SqlIdent(QStringLiteral("docs_sales")), DocId}));
    if (!rs)
        return false;
    // A document without a header row is no failure: the header starts as new, and the side lists
    // are then still read below. Only a query that gives no record set fails at this point.
    if (rs->RowCount() > 0 && rs->MoveTo(0))
        DoLoadFromRecordSet(rs.get());
    else
        DoNew();
    FCustIdOld = FCustId;
    FVatCatList.reset();
    FSourceDocId = 0;
    FSourceEntriesOf = -1;
    // A return made from an invoice was saved with the invoice's shares (the lines are read
    // before the header).
    FSharesTaken = TakesSourceShares();
    // A side list that cannot be read fails the load: saved again, it would write its rows
    // a second time.
    bool ok = true;
    for (TSalePurchDocList *l : {static_cast<TSalePurchDocList *>(FDocAdds.get()),
                                 static_cast<TSalePurchDocList *>(FDocCuts.get()),
                                 static_cast<TSalePurchDocList *>(FDocTaxes.get()),
                                 static_cast<TSalePurchDocList *>(FPayments.get())})
        ok = l->Load(DocId) && ok;
    return ok;
}

void TPurchSalesData::DoLoadFromRecordSet(TAbstractRecordSet *Rs)
{
    if (TSalePurchDoc *d = Doc())
        d->ClearDocMan();
    FManChosen = false;
    FIdx = quint32(TradeCellInt(Rs, 0));
    const Money total = TradeCellMoney(Rs, 1);
    const Money discount = TradeCellMoney(Rs, 2);
    const Money cost = TradeCellMoney(Rs, 3);
    FEffect = IntToDocEffect(int(TradeCellInt(Rs, 4)));
    // SetCustId ignores an id equal to the present one, so the field is emptied to make it load
    // the party anew. The id is assigned again afterwards because a party that cannot be loaded
    // would leave 0, and the next save would lose the stored owner.
    FCustId = 0;
    SetCustId(quint32(TradeCellInt(Rs, 5)));
    FCustId = quint32(TradeCellInt(Rs, 5));
    // The stored name replaces the one SetCustId took from the party's record, so a name typed for
    // the default owner survives the load.
    FCustName = TBiRecord::CellText(Rs, 6);
    FManId = 0;
    SetDocMan(quint32(TradeCellInt(Rs, 7)));
    FPListId = quint8(TradeCellInt(Rs, 8));
    FDeliveryDate = int(TradeCellInt(Rs, 9));
    FPayDate = int(TradeCellInt(Rs, 10));
    FUseVat = TradeCellInt(Rs, 11) > 0;
    FVatInPrice = TradeCellInt(Rs, 12) > 0;
    FVatPercent = TradeCellMoney(Rs, 13);
    FVatId = int(TradeCellInt(Rs, 14));
    FFractionDiscount = TradeCellMoney(Rs, 15);
    FCashRecived = TradeCellMoney(Rs, 16);
    FCashReturned = TradeCellMoney(Rs, 17);
    SetSalesDocParams(FEffect, 1, Whole(1));
    SetItemsData(cost, total, discount);
    // Set equal to the total, so that a line change which leaves the value as loaded is seen as no
    // change of the totals.
    Old_FItemsTotal = total;
}

bool TPurchSalesData::LoadFromDoc(TDoc *Source, bool AsSource)
{
    Q_UNUSED(AsSource);
    auto *src = dynamic_cast<TSalePurchDoc *>(Source);
    TSalePurchDocDetails *l = Lines();
    // The lines must have been copied from the source before this is called; without them there is
    // nothing to total, and the call reports failure before any field is touched.
    if (!l || l->Count() == 0 || !src || !src->SalesData())
        return false;
    TPurchSalesData *s = src->SalesData();
    FCustId = s->FCustId;
    FCustName = s->FCustName;
    FCurrencyFactor = s->FCurrencyFactor;
    FCurrencyId = s->FCurrencyId;
    if (FCustomer && s->FCustomer)
        FCustomer->CopyFrom(s->FCustomer.get());
    if (CanCopyVatFromSrcDoc())
        FVatPercent = s->FVatPercent;
    TSalePurchDoc *d = Doc();
    // What comes back is the invoice's salesman's (his approval of the day and his sales
    // count it against him) at the invoice's prices; a till's return stays with the cashier
    // who pays it out.
    if (d && s->FManId != 0 && !d->IsPOSDoc()) {
        d->ClearDocMan();
        // Emptied so that SetDocMan does not take the same id for no change and skip the
        // salesman's terms.
        FManId = 0;
        SetDocMan(s->FManId);
    }
    if (s->FPListId != 0)
        FPListId = s->FPListId;
    FSourceDocId = src->DocId();
    FSourceEntriesOf = -1;
    // The header's percent is written to the lines while their own category ids stay. A mixed
    // document is left out, since its lines rightly differ.
    if (d && d->VatFixedForInvoice() && FVatId != VatIdMixed)
        for (int i = 0; i < l->Count(); ++i)
            l->Items(i)->QuietSetVat(FVatPercent, l->Items(i)->VatSlicId());
    FItemsTotal = l->ItemsVal();
    FDocAdds->OnDocTotalChange();
    FDocCuts->OnDocTotalChange();
    DoRecalcTotal();
    return true;
}

// ---- validation --------------------------------------------------------------------------------

bool TPurchSalesData::DoValidate()
{
    // A text longer than its column is refused here rather than cut when it is written.
    TSalePurchDoc *d = Doc();
    const bool ar = !d || d->Lang() == loArabic;
    QString caption;
    int limit = 0;
    if (FirstTooLongText(GetDbEngine(), QStringLiteral("docs_sales"),
                         {{QStringLiteral("CustName"), GetCustName(),
                           ar ? QStringLiteral("اسم العميل") : QStringLiteral("Customer name")}},
                         &caption, &limit)
        >= 0) {
        NotifyParentDoc(DocErrTextTooLong, {caption, limit});
        return false;
    }
    for (int i = 0; FPayments && i < FPayments->Count(); ++i) {
        auto *p = static_cast<TDocPaymentItem *>(FPayments->Items(i));
        if (p->Value() == Money())
            continue;
        if (FirstTooLongText(GetDbEngine(), QStringLiteral("docs_sales_payments"),
                             {{QStringLiteral("Discrip"), p->Explain(),
                               ar ? QStringLiteral("بيان الدفع") : QStringLiteral("Payment details")}},
                             &caption, &limit)
            >= 0) {
            NotifyParentDoc(DocErrTextTooLong, {caption, limit});
            return false;
        }
    }
    // The checks stop at the first refusal, so the user gets one reason at a time. Their order is
    // the order in which the reasons are shown; the limit, discount and payment date come after
    // the party and the prices have passed.
    if (!CheckDocMan() || !CheckDocOwner() || !CheckDocOwnerDebt() || !ValidateItemsZeroPrice()
        || !ValidateItemsPrices())
        return false;
    if (d && d->MustPayCash() && !CheckDocPayment())
        return false;
    return CheckCustDeptLimit() && ValidateDiscount() && ValidateDiscountPercent() && CheckPaymentDate();
}

bool TPurchSalesData::ValidateItemsZeroPrice()
{
    TSalePurchDocDetails *l = Lines();
    TSalePurchDoc *d = Doc();
    for (int i = 0; l && i < l->Count(); ++i) {
        TSalePurchDetItem *line = l->Items(i);
        // A real line with unit price 0 has three outcomes: refused when SPrice still holds a
        // price, refused when the whole document has no value, and otherwise put to the user, once
        // per such line.
        if (!line->IsReal() || line->UnitPrice() != 0)
            continue;
        const QString name = line->GetItemNameX(d ? d->Lang() : loArabic);
        if (line->SPrice() != Money()) {
            NotifyParentDoc(spDocNoPrice, {name});
            return false;
        }
        if (FItemsTotal == Money()) {
            NotifyParentDoc(spDocNoPrice2, {name});
            return false;
        }
        // The user may keep a free line among priced ones; a refusal stops the save.
        if (ConfirmParentDoc(spDocNoPrice2, false, {name}) != crYes)
            return false;
    }
    return true;
}

bool TPurchSalesData::ValidateDiscount()
{
    // The first test is strict: a discount of 100 on a total of 100 is refused, and so is a
    // document with a total of 0. The net may come down to 0 but not below.
    return FItemsTotal > FItemsDisount && GetDocNet() >= Money();
}

bool TPurchSalesData::CanCopyVatFromSrcDoc()
{
    TSalePurchDoc *d = Doc();
    return d && d->IsReturnDoc();
}

// ---- save ----------------------------------------------------------------------------------------

bool TPurchSalesData::DoSave()
{
    TSalePurchDoc *d = Doc();
    if (!d)
        return false;
    try {
        const int payType = PayTypeId();
        // A mixed invoice whose lines all have one percent is an invoice of that percent.
        TSalePurchDocDetails *l = Lines();
        bool hasLines = false;
        for (int i = 0; l && i < l->Count() && !hasLines; ++i)
            hasLines = l->Items(i)->IsReal();
        // This can change the VAT id and percent in the header during the save, which is why
        // StateSave keeps both. A document without real lines stays mixed, as there is no percent
        // to take.
        if (FVatId == VatIdMixed && hasLines && !HasMixedVat()) {
            const Money p = MaxUsedVat();
            if (p > Money()) {
                FVatId = VatIdStandard;
                FVatPercent = p;
            } else {
                FVatId = 5;
                FVatPercent = Money();
            }
        }
        // The percent really in use: the highest one among the lines for a mixed document, the
        // header's for the standard category, and 0 for the rest.
        const Money actual = FVatId == VatIdMixed ? MaxUsedVat() : (FVatId == VatIdStandard ? FVatPercent : Money());
        // Fields, flags and values are matched by position, so a column has to be added at the
        // same place in all three. The last flag differs from the others and belongs to CustName,
        // the text column.
        const QString fields = QStringLiteral(
            "Idx, DocId, DocTotal, SalesTax, DocDiscount, OtherDiscounts, DocCost, DocNet, Paied, Effect, CustId, ManId, "
            "PListId, OtherDate, PayDate, PayType, DiscountOver, VatValue, DocAddition, EffectedAddition, "
            "DocTotalAdditions, CurrFactor, UseVat, VatInPrice, VatSlicPercent, VatSlicId, ActualVatPercent, "
            "TruncDiscount, TotalDiscount, CashRecived, CashReturned, CustomerDue, CustName");
        const QString flags =
            QStringLiteral("0,0,0,0,0,0, 0,0,0,0,0,0,0, 0,0,0,0,0, 0,0,0,0, 0,0,0,0,0, 0,0,0,0,0, 1");
        // The DocNet column receives ItemsNet(), the items less their own discount. The net that
        // the party owes, with deductions, additions and taxes, goes to CustomerDue from
        // GetDocNet().
        const TConstArray values = {FIdx,
                                    d->DocId(),
                                    FItemsTotal,
                                    DocTax(),
                                    FItemsDisount,
                                    OtherDeductions(),
                                    FItemsCost,
                                    ItemsNet(),
                                    Paid(),
                                    int(FEffect),
                                    FCustId,
                                    FManId,
                                    int(FPListId),
                                    FDeliveryDate,
                                    FPayDate,
                                    payType,
                                    DiscountOver(),
                                    DocVAT(),
                                    NonEffectedAdds(),
                                    EffectedAdds(),
                                    TotalAdds(),
                                    FCurrencyFactor,
                                    FUseVat,
                                    FVatInPrice,
                                    FVatPercent,
                                    FVatId,
                                    actual,
                                    FFractionDiscount,
                                    TotalDiscount(),
                                    FCashRecived,
                                    CashReturned(),
                                    GetDocNet(),
                                    GetCustName()};
        // FIdx 0 means that the header has no row yet. The key of the inserted row is kept at
        // once, so a second save updates that row instead of adding another.
        if (FIdx == 0) {
            bool ok = false;
            quint32 newId = 0;
            CheckInsertResult(MakeInsertSql(QStringLiteral("docs_sales"), fields, flags, values), ok, newId);
            if (!ok || newId == 0)
                return false;
            FIdx = newId;
        } else {
            ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("docs_sales"), fields, flags,
                                             QStringLiteral("(Idx=%1)").arg(FIdx), values));
            if (ErrorNo() != 0)
                return false;
        }
        FCashReturned = CashReturned();
        // The side lists follow the header and the first failure ends the save. Rows written up to
        // then are for the caller's rollback; StateRestore brings the keys in memory back to
        // match.
        if (!FDocAdds->Save(d->DocId()) || !FDocCuts->Save(d->DocId()) || !FDocTaxes->Save(d->DocId())
            || !FPayments->Save(d->DocId()))
            return false;
        FCustIdOld = FCustId;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// ---- the rolled-back save ---------------------------------------------------------------------

void TPurchSalesData::StateSave()
{
    TDocComponent::StateSave();
    // Holds just what a save may change: the header's key, the former party, the VAT terms and
    // copies of the lists. The totals are not in it, since DoSave does not alter them.
    FSnapshot = std::make_unique<TSnapshot>();
    FSnapshot->Idx = FIdx;
    FSnapshot->CustIdOld = FCustIdOld;
    FSnapshot->VatId = FVatId;
    FSnapshot->VatPercent = FVatPercent;
    auto keep = [](TSalePurchDocList *L) {
        // A separate list of the same kind is filled, because saving writes keys into the entries
        // themselves; keeping pointers to them would keep nothing of their former state.
        std::unique_ptr<TSalePurchDocList> c = L->NewList();
        c->SetCacheList(L->CacheList());
        TSalePurchDocList::DoCopy(L, c.get());
        return c;
    };
    FSnapshot->Adds = keep(FDocAdds.get());
    FSnapshot->Cuts = keep(FDocCuts.get());
    FSnapshot->Taxes = keep(FDocTaxes.get());
    FSnapshot->Payments = keep(FPayments.get());
}

void TPurchSalesData::StateRestore()
{
    TDocComponent::StateRestore();
    if (!FSnapshot)
        return;
    // The rows written in the rolled-back transaction do not exist: the header and its
    // entries go back to the keys they had, so the next save writes them again.
    FIdx = FSnapshot->Idx;
    FCustIdOld = FSnapshot->CustIdOld;
    FVatId = FSnapshot->VatId;
    FVatPercent = FSnapshot->VatPercent;
    TSalePurchDocList::DoCopy(FSnapshot->Adds.get(), FDocAdds.get());
    TSalePurchDocList::DoCopy(FSnapshot->Cuts.get(), FDocCuts.get());
    TSalePurchDocList::DoCopy(FSnapshot->Taxes.get(), FDocTaxes.get());
    TSalePurchDocList::DoCopy(FSnapshot->Payments.get(), FPayments.get());
    // A snapshot serves one restore. A second call finds none and leaves the header alone, so it
    // cannot bring back an older state.
    FSnapshot.reset();
}

void TPurchSalesData::StatePurge()
{
    TDocComponent::StatePurge();
    FSnapshot.reset();
}

// ---- VAT category summary ------------------------------------------------------------------------

TPurchSalesDataCatList *TPurchSalesData::GetVatCatList()
{
    if (!FVatCatList)
        FVatCatList = std::make_unique<TPurchSalesDataCatList>();
    // A filled summary is returned as it is; DoNew and DoLoad drop it. An empty one is worked out
    // again on the next call. The categories point at items of the cached VAT list and do not own
    // them.
    if (FVatCatList->Count() > 0)
        return FVatCatList.get();
    TSalePurchDoc *d = Doc();
    auto *vats = dynamic_cast<TCacheListVAT *>(ModuleList(ckVat));
    const int mt = d ? d->MainType() : 0;
    if (!vats || (mt != 3 && mt != 4))
        return FVatCatList.get();
    for (int i = 0; i < vats->Count(); ++i) {
        TCacheVAT *v = vats->GetItems(i);
        if (v && v->UsedInMainType(mt))
            FVatCatList->Add()->FVatItem = v;
    }
    TSalePurchDocDetails *l = Lines();
    for (int i = 0; l && i < l->Count(); ++i) {
        TSalePurchDetItem *line = l->Items(i);
        for (int c = 0; c < FVatCatList->Count(); ++c) {
            TPurchSalesDataCat *cat = FVatCatList->Items(c);
            // Lines are matched by percent, not by category id, so a line whose percent fits none
            // of the categories used for this main type adds to no row.
            if (cat->FVatItem->Percent() != line->VatPercent())
                continue;
            cat->FNetAmount += line->ValueBeforeVat();
            cat->FTotalAmount += line->QtyValue();
            cat->FDiscount += line->DirDiscTot() + line->RoundDisc();
            cat->FVatValue += LineVatValue(line);
            cat->FItemAdds += line->ItemAdds();
            cat->FItemCuts += line->ItemCuts();
        }
    }
    // Goes from the end because Delete moves the later entries down; counting up would skip the
    // entry after a deleted one. Categories that gathered no amount are not shown.
    for (int c = FVatCatList->Count() - 1; c >= 0; --c)
        if (FVatCatList->Items(c)->FTotalAmount == Money())
            FVatCatList->Delete(c);
    return FVatCatList.get();
}
