/*
 * Runs the sales documents: MakeSaleDoc picks a class by type number, and that class makes the
 * header and lines that set prices, parties, dates and discounts. The order in the header matters:
 * the salesman is settled first, then the terms are copied onto the customer, and only then are
 * the price list and pay date read from it. The Check and Validate methods answer false to stop a
 * save, as a rule after notifying the user. A workstation that must e-invoice also needs its
 * component, which DoValidate makes sure of before the save.
 */
#include "trade/SaleDoc.h"

#include <QRegularExpression>

#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "appcore/admin/CompanyData.h"
#include "documents/CacheLists.h"
#include "documents/CustomDocType.h"
#include "documents/DocBasicData.h"
#include "documents/DocHelper.h"
#include "documents/SalesCacheLists.h"
#include "foundation/SqlTemplates.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/QtyCalculators.h"
#include "trade/Customer.h"
#include "trade/SaleModule.h"
#include "trade/SalesEngine.h"
#include "trade/TradeConsts.h"
#include "trade/TradeMoney.h"
#include "trade/TradeSql.h"

using namespace trademoney;

namespace SaleZatcaHooks {
// While this hook is empty the workstation counts as one that need not e-invoice, and no component
// is made.
std::function<bool()> FMachineCanUseZatca;
std::function<std::unique_ptr<TZatcaDocIntegration>(TSaleDoc *Doc)> FCreateZatcaIntegration;
} // namespace SaleZatcaHooks

namespace {

// A price list number of a header or customer; one outside 1..5 reads as the first list.
int priceIndex(int ListNo)
{
    // Price lists are numbered from 1 and the unit's prices from 0, so list 3 gives index 2.
    return ListNo >= 1 && ListNo <= 5 ? ListNo - 1 : 0;
}

TCacheBranch *cachedBranch(quint32 Id)
{
    // Null when the list or the branch is missing, so callers have to test the answer.
    TCacheList *l = TradeCachedList(ckBranches, true);
    return l ? dynamic_cast<TCacheBranch *>(l->ItemById(Id)) : nullptr;
}

} // namespace

// ---- unit ------------------------------------------------------------------------------------

QString TSaleDetItemUnit::GetSqlTemplate() const
{
    if (!TradeIsSet(QStringLiteral("SalGlobalItemCost")))
        return TStoreDetItemUnit::GetSqlTemplate();
    return SalesEngine::GlobalCostUnitSqlTemplate();
}

bool TSaleDetItemUnit::UsesItemRows() const
{
    // Has to stay the exact opposite of the test in GetSqlTemplate: the two together decide where
    // the unit's cost comes from.
    return !TradeIsSet(QStringLiteral("SalGlobalItemCost"));
}

// ---- line ------------------------------------------------------------------------------------

TSaleDoc *TSaleDetItem::Doc() const
{
    return dynamic_cast<TSaleDoc *>(TSalePurchDetItem::Doc());
}

std::unique_ptr<TStoreDetItemUnit> TSaleDetItem::CreateWorkUnit()
{
    return std::make_unique<TSaleDetItemUnit>(this);
}

QString TSaleDetItem::GetCustomProps(int Index) const
{
    if (Index != 0)
        return QString();
    // The quantity is written with four decimals and loses its trailing zeros: 3 pieces of 12.5000
    // in all read "3 / 12.5", and 12.0000 reads "12". The fixed decimals also protect whole
    // numbers, so 10 does not shrink to 1.
    return QString::number(FTotalItemCount) + QStringLiteral(" / ")
           + QString::number(FTotalItemsQty.toDouble(), 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

void TSaleDetItem::SetUnitQty(Money Value)
{
    TSalePurchDetItem::SetUnitQty(Value);
    // The totals cover all lines of the same item, so a new quantity on one of them has to refresh
    // the others too.
    if (IsMeasuredNature(Nature()))
        SetItemGroupQty();
}

void TSaleDetItem::SetItemGroupQty()
{
    auto *det = dynamic_cast<TSaleDocDetails *>(Owner());
    if (!det)
        return;
    // The first pass adds up the lines of this item and the second writes the totals to each of
    // them. Lines of 2 pieces with 5.5 and 3 pieces with 4 both end up with 5 and 9.5. A piece
    // count that is not a whole number adds nothing.
    Money qty;
    int count = 0;
    for (int i = 0; i < det->Count(); ++i) {
        TSaleDetItem *l = det->Items(i);
        if (l->ItemIdValue() != ItemIdValue())
            continue;
        qty += l->UnitQty();
        bool ok = false;
        const int n = l->GetPropValue(0).trimmed().toInt(&ok);
        count += ok ? n : 0;
    }
    for (int i = 0; i < det->Count(); ++i) {
        TSaleDetItem *l = det->Items(i);
        if (l->ItemIdValue() != ItemIdValue())
            continue;
        l->FTotalItemsQty = qty;
        l->FTotalItemCount = count;
    }
}

double TSaleDetItem::GetUnitCost() const
{
    return FWorkUnit ? FWorkUnit->GoodCost() : 0;
}

void TSaleDetItem::GetDefUnitPrice()
{
    TSaleDoc *d = Doc();
    TPurchSalesData *h = d ? d->SalesData() : nullptr;
    // A line without a header is priced from list 1.
    const Money list = FWorkUnit->SalePriceOfList(priceIndex(h ? h->PListId() : 1));
    Money price = list;
    TBaseCustomer *c = h ? h->Customer() : nullptr;
    bool cashCustomer = false;
    // A customer of every branch (0) is the cash customer of the branch it sells in.
    if (c && h->CustId() != 0)
        if (TCacheBranch *b = cachedBranch(c->BranchId() != 0 ? c->BranchId() : d->CurrentBranchId()))
            cashCustomer = b->DefCustId() == h->CustId();
    // The cash customer keeps the list price: its last price would be that of whichever sale was
    // last made under it. For the others a last price of zero, meaning no earlier sale, changes
    // nothing.
    if (!cashCustomer && TSaleModule::UseLastCustomerPrice()) {
        const Money last = GetCustLastPrice();
        if (last > Money())
            price = last;
    }
    FSPrice = price;
    FPPrice = FWorkUnit->PPrice();
    SetUnitPrice(price.toDouble());
}

Money TSaleDetItem::GetCustLastPrice()
{
    TSaleDoc *d = Doc();
    TPurchSalesData *h = d ? d->SalesData() : nullptr;
    if (!h || !Db())
        return Money();
    // Takes the latest line that sold this item to this customer, leaving out deleted documents
    // and, through Effect=-1, lines that did not take stock out.
    const Money perBase = TradeMoneyValue(
        Db(), QStringLiteral("SELECT dd.UnitPrice/dd.UnitFactor FROM docs AS d INNER JOIN doc_det AS dd ON "
                             "d.DocId=dd.DocId INNER JOIN docs_sales AS ds ON d.DocId=ds.DocId WHERE (d.Deleted=0) AND "
                             "(d.MainType=3) and (dd.Effect=-1) AND (ds.CustId=%1) AND (dd.ItemId=%2) ORDER BY "
                             "dd.DetId DESC LIMIT 1")
                  .arg(QString::number(h->CustId()), QString::number(ItemIdValue())));
    // The query answers per base unit. If a box of 12 was last sold at 24, the base price is 2,
    // and a line in a pack of 6 gets 12.
    return Mul(perBase, Whole(UnitFactor()));
}

bool TSaleDetItem::CanEditPrice() const
{
    TSaleDoc *d = Doc();
    // Needs both the document's permission and a quantity above zero.
    return d && d->CanEditPrice() && GetUnitQty() > Money();
}

Money TSaleDetItem::MinimumPrice() const
{
    TSaleDoc *d = Doc();
    TPurchSalesData *h = d ? d->SalesData() : nullptr;
    TBaseCustomer *c = h ? h->Customer() : nullptr;
    // The customer's minimum list; a type that depends on the salesman has copied the
    // salesman's terms onto the customer. A list the item was given no price on sets no
    // floor of the sale price.
    const int list = c ? c->PriceListMin() : 1;
    return FWorkUnit ? FWorkUnit->LowestPriceOfList(priceIndex(list)) : Money();
}

bool TSaleDetItem::CheckAgainstMinimum(Money Price)
{
    const Money minimum = MinimumPrice();
    // The difference is rounded before the test, so a gap smaller than the currency can show does
    // not refuse the price. With two decimals 9.996 passes against 10.00, while 9.99 does not.
    if (CurRound(Price - minimum) >= Money() || TSaleModule::AllowPriceBelowMinimum())
        return true;
    // Both as money, to the currency's decimals: a net unit price of 411.40 / 3 reads
    // "137.13", not "137.1333".
    const auto money = [](Money V) { return FDocHelper ? FDocHelper->MoneyFmt(-1, V) : V.toString(); };
    Notify(sePricLimit, {money(Price), money(minimum)});
    return false;
}

bool TSaleDetItem::IsValidPrice()
{
    // A line without quantity has no unit price to hold against the minimum.
    if (GetUnitQty() == Money())
        return true;
    // Where prices are typed with VAT the price lists hold prices with VAT: the line is held
    // against them at the price with VAT it charges (an item sold at its own price is never
    // below it), not at a net rounded to the halala with the VAT put back on.
    Money net = CurRound(NetValue());
    if (PriceIncludesVat())
        net = WithVatAsCharged(net);
    return CheckAgainstMinimum(Div(net, GetUnitQty()));
}

bool TSaleDetItem::ValidatePrice(Money Price)
{
    return CheckAgainstMinimum(Price);
}

bool TSaleDetItem::ValidatePrice() const
{
    // The shared check is not const because it may notify; it does not change the line.
    return const_cast<TSaleDetItem *>(this)->ValidatePrice(prices::ToMoney(TypedPrice()));
}

bool TSaleDetItem::ShowQtyDialog()
{
    return ExecuteQtyCalcDialog(this);
}

Money TSaleNoteDetItem::GetNetB4VAT() const
{
    // A note line is worth its quantity times its price and nothing else.
    // TSaleNoteDetails::DoCopyItem clears the discounts and additions of copied lines to match.
    return CurRound(QtyValue());
}

// ---- lines -----------------------------------------------------------------------------------

std::unique_ptr<TCollectionDocChild> TSaleDocDetails::GetItemClass(const QVariantList &Values)
{
    return std::make_unique<TSaleDetItem>(this, Values);
}

bool TSaleDocDetails::DoLoad(qint64 DocId)
{
    const bool ok = TSalePurchDocDetails::DoLoad(DocId);
    for (int i = 0; i < Count(); ++i) {
        TSaleDetItem *l = Items(i);
        // The first line of an item fills the totals of all its lines, so the later ones usually
        // no longer show zero and the group is not added up again.
        if (TSaleDetItem::IsMeasuredNature(l->Nature()) && l->TotalItemsQty() == Money())
            l->SetItemGroupQty();
    }
    return ok;
}

bool TSaleDocDetails::ValidateCanUseFreez()
{
    // A sale has no case in which a frozen item may go through, so the answer is a refusal every
    // time.
    NotifyParentDoc(seItemFrozen, {});
    return false;
}

std::vector<std::unique_ptr<TCollectionDocChild>> TSaleDocDetails::TakeLines()
{
    std::vector<std::unique_ptr<TCollectionDocChild>> lines;
    // The swap moves the lines out without destroying them, and the caller owns them from here on:
    // those not given back through PutLines are destroyed with the caller's vector. The current
    // index is reset because it would point into an empty list.
    lines.swap(FList);
    FItemIndex = -1;
    InternalModified(true);
    return lines;
}

void TSaleDocDetails::PutLines(std::vector<std::unique_ptr<TCollectionDocChild>> &Lines)
{
    // Lines are appended, so any line added in the meantime stands before them. The caller's
    // vector is left empty.
    for (auto &l : Lines)
        FList.push_back(std::move(l));
    Lines.clear();
    InternalModified(true);
}

std::unique_ptr<TCollectionDocChild> TSaleNoteDetails::GetItemClass(const QVariantList &Values)
{
    return std::make_unique<TSaleNoteDetItem>(this, Values);
}

TStoreDetItem *TSaleNoteDetails::DoCopyItem(TStoreDetItem *Source)
{
    TStoreDetItem *copy = TSaleDocDetails::DoCopyItem(Source);
    if (auto *l = dynamic_cast<TSaleDetItem *>(copy)) {
        // The copied line brings the invoice line's discounts, deductions and additions along. A
        // note charges quantity times price only, so they are set to zero.
        l->FDirDisc1 = l->FDirDisc1P = l->FDirDisc2 = l->FDirDisc2P = Money();
        l->FItemCuts = l->FItemAdds = l->FRoundDisc = Money();
    }
    return copy;
}

// ---- header ----------------------------------------------------------------------------------

TSaleDoc *TDocSalesData::Doc() const
{
    return dynamic_cast<TSaleDoc *>(TPurchSalesData::Doc());
}

TSaleModule *TDocSalesData::Module() const
{
    return dynamic_cast<TSaleModule *>(TPurchSalesData::Module());
}

bool TDocSalesData::IsReturn() const
{
    TSaleDoc *d = Doc();
    return d && d->IsReturnDoc();
}

void TDocSalesData::ApplyManTerms()
{
    TSaleDoc *d = Doc();
    auto *c = dynamic_cast<TCustomer *>(FCustomer.get());
    // Copying the terms can change the customer's price list, so this has to happen before
    // PriceList() is read below. Without a customer the header keeps the list it has.
    if (d && c && FCustId != 0 && d->DocOptions().DependsOnMan)
        if (TCacheSalesMan *man = Man())
            c->CopySalesmanTerms(man);
    if (FCustomer && FCustId != 0)
        FPListId = FCustomer->PriceList();
}

void TDocSalesData::ProposePayDate()
{
    // A new credit document proposes the last day the terms in force allow (the customer's
    // days, or the salesman's where the type takes them): its own date would be refused. A
    // date chosen stays until the customer changes; then the new customer's terms propose
    // it again, also when they allow no credit (due on the invoice's date, which the save
    // refuses naming those terms), never the date of the customer chosen before.
    TSaleDoc *d = Doc();
    const int days = FCustomer && FCustId != 0 ? FCustomer->AllowanceDays() : 0;
    if (d && !d->IsLoading() && d->DocId() == 0 && d->Data() && FCustId != 0 && HasCreditTerms())
        FPayDate = d->Data()->DocDate() + days;
}

bool TDocSalesData::HasCreditTerms() const
{
    TSaleDoc *d = Doc();
    TSalePurchDocType *t = d ? d->TypeData() : nullptr;
    // Returns, documents without an effect on the customer and types that hide the pay date have
    // no credit terms. ProposePayDate and CheckPaymentDate both ask here, so a date is proposed in
    // the same cases in which it is checked.
    return !IsReturn() && FEffect != deNone && t && t->GetShowOptions().ShowPayDate();
}

void TDocSalesData::RefreshParties()
{
    TPurchSalesData::RefreshParties();
    // The salesman's record is the cached one, read again in place when the workers were.
    ApplyManTerms();
}

void TDocSalesData::SetCustMan()
{
    TSaleDoc *d = Doc();
    // The customer's salesman is proposed for the invoice, but never in place of one the
    // user picked on it.
    const int own = FCustomer ? FCustomer->SalesmanId() : 0;
    if (d && d->LinkCustToMan() && own > 0 && !FManChosen)
        if (auto *men = dynamic_cast<TCacheListWorkers *>(TradeCachedList(ckWorkers, true)))
            if (auto *man = dynamic_cast<TCacheSalesMan *>(men->ItemById(quint32(own))))
                d->UseMan(man);
    // The terms follow the possible change of salesman, and the pay date comes last because it is
    // counted from the days those terms give.
    ApplyManTerms();
    ProposePayDate();
}

void TDocSalesData::GetNewDocMan()
{
    TSaleDoc *d = Doc();
    TSaleModule *m = Module();
    if (!d || !m)
        return;
    auto *branch = dynamic_cast<TCacheBranch *>(m->GetWorkBranch());
    quint32 cust = branch ? branch->DefCustId() : 0;
    // A branch without a default customer falls back on the first customer of that branch. When
    // the work branch is not known either, the branch of the work store is used.
    if (cust == 0) {
        quint32 bid = branch ? branch->GetId() : m->GetWorkBranchId();
        if (bid == 0)
            if (TCacheListBranchItem *store = m->WorkStore())
                if (TBiRecord *b = store->GetBranch())
                    bid = b->GetId();
        cust = m->GetFirstBranchCustomerId(bid);
    }
    SetCustId(cust);
    TUserDataList *mine = m->UserLstSalesMen();
    TCacheSalesMan *found = nullptr;
    // Where customers are not tied to salesmen, the module's present man is kept, else the first
    // of the user's own list is taken. Otherwise the customer's salesman is used, but only if the
    // user's list contains that salesman.
    if (TSaleDoc::FreeBranchCustomer() || TSaleDoc::DontLinkCustomerToMan()) {
        found = m->WorkMan();
        if (!found && mine && mine->Count() > 0)
            found = dynamic_cast<TCacheSalesMan *>(mine->GetItems(0));
    } else if (FCustId > 0 && FCustomer && mine) {
        found = dynamic_cast<TCacheSalesMan *>(mine->GetItemById(quint32(FCustomer->SalesmanId())));
    }
    // The module is switched first, since the document takes its man from the module below. If the
    // module ends up with none, the document's current man is used.
    if (found)
        m->UseMan(found->GetId());
    // The document's salesman is the one the module now works with.
    if (TCacheSalesMan *cur = m->WorkMan())
        d->UseMan(cur);
    else
        d->UseMan(d->CurrentMan());
    // The salesman is settled only at this point, so the terms, and the pay date that depends on
    // them, are worked out now.
    ApplyManTerms();
    ProposePayDate();
}

void TDocSalesDataPOS::GetNewDocMan()
{
    TSaleDoc *d = Doc();
    TSaleModule *m = Module();
    if (!d || !m)
        return;
    // A cashier already working in the module is kept from sale to sale. The selection runs only
    // when there is none, and if it brings nobody the sale goes on without a man until CheckDocMan
    // refuses it.
    if (!m->WorkMan())
        if (TCacheSalesMan *cashier = SalePurchHooks::FSelectWorkMan ? SalePurchHooks::FSelectWorkMan(udtCashier)
                                                                     : m->SelectWorkMan())
            m->UseMan(cashier->GetId());
    d->UseMan(m->WorkMan());
    auto *branch = dynamic_cast<TCacheBranch *>(m->GetWorkBranch());
    // Only the default customer of the branch is tried here. Without one the customer is 0, which
    // CheckDocOwner refuses where the type shows a customer.
    SetCustId(branch ? branch->DefCustId() : 0);
    ApplyManTerms();
}

void TDocSalesDataPOS::SetCustMan()
{
    TSaleDoc *d = Doc();
    auto *c = dynamic_cast<TCustomer *>(FCustomer.get());
    // Only the terms are taken over: the cashier is not replaced by the customer's salesman, and
    // neither the price list nor the pay date is set here.
    if (d && c && FCustId != 0 && d->DocOptions().DependsOnMan)
        if (TCacheSalesMan *man = Man())
            c->CopySalesmanTerms(man);
}

bool TDocSalesData::CheckDocMan()
{
    if (FManId > 0)
        return true;
    // Said, with where the user gets one: the sale cannot go on without it.
    TSaleModule *m = Module();
    NotifyParentDoc(m && m->ManDataType() == udtCashier ? seNoDocCashier : seNoDocSalesman, {});
    return false;
}

bool TDocSalesData::CheckDocOwner()
{
    TSaleDoc *d = Doc();
    TSalePurchDocType *t = d ? d->TypeData() : nullptr;
    // A type that does not show the customer cannot ask for one, so a missing or frozen customer
    // does not stop it.
    if (!t || !t->GetShowOptions().ShowCust())
        return true;
    if (FCustId == 0) {
        NotifyParentDoc(seCustNotify, {});
        return false;
    }
    if (FCustomer && FCustomer->DontUse()) {
        NotifyParentDoc(seCustomerFrozen, {});
        return false;
    }
    return true;
}

bool TDocSalesData::CheckDocOwnerDebt()
{
    if (IsPaidDoc() || FEffect == deNone || !TradeIsSet(QStringLiteral("ValidateDeptCust")))
        return true;
    TSaleModule *m = Module();
    auto *branch = m ? dynamic_cast<TCacheBranch *>(m->GetWorkBranch()) : nullptr;
    // With the setting on, the branch's default customer may not owe anything: a sale to it that
    // is not fully paid is refused.
    if (branch && FCustId == branch->DefCustId()) {
        NotifyParentDoc(seNoDebtCust, {});
        return false;
    }
    return true;
}

bool TDocSalesData::ValidateItemsZeroPrice()
{
    TSalePurchDocDetails *l = Lines();
    // The setting allows single lines at price zero, not a document worth nothing: with an items'
    // value of zero the base check still decides.
    if (l && l->ItemsVal() > Money() && TradeIsSet(QStringLiteral("SalZeroPrice")))
        return true;
    return TPurchSalesData::ValidateItemsZeroPrice();
}

bool TDocSalesData::ValidateItemsPrices()
{
    TSaleDoc *d = Doc();
    TSalePurchDocType *t = d ? d->TypeData() : nullptr;
    // Returns and types without an effect on the customer are not held to the minimum prices.
    if (IsReturn() || !t || t->CustEffect() == deNone)
        return true;
    TSaleDocDetails *l = d->Items();
    for (int i = 0; l && i < l->Count(); ++i) {
        TSaleDetItem *line = l->Items(i);
        // Memo lines carry no price to check. The first line below its minimum stops the loop, and
        // IsValidPrice has by then told the user about it.
        if (!line->IsMemo() && !line->IsValidPrice())
            return false;
    }
    return true;
}

bool TDocSalesData::CheckDocPayment()
{
    TSaleDoc *d = Doc();
    if (d && d->MustPayCash()) {
        // Where cash is a must, a document without any payment gets one through SimplePaymentCash,
        // while one paid in part is refused: 60 paid on a net of 100 leaves a debt of 40. This
        // runs before the test for overpayment, which then sees the payment just made.
        if (Paid() == Money()) {
            SimplePaymentCash();
        } else if (FEffect != deNone && DebtValue() > Money()) {
            NotifyParentDoc(sePmNotify, {});
            return false;
        }
    }
    if (TradeIsSet(QStringLiteral("SalesNoPaymentMore")) && Paid() > GetDocNet()) {
        NotifyParentDoc(seNotifySalePymentExceeded, {});
        return false;
    }
    return true;
}

bool TDocSalesData::CheckCustDeptLimit()
{
    // A limit of zero means that the customer has none. Paid documents, returns and documents
    // without an effect on the customer are not tested, as they do not add to the debt.
    if (FCustId == 0 || !FCustomer || FCustomer->DeptLimit() == Money() || IsPaidDoc() || FEffect == deNone
        || IsReturn())
        return true;
    TSaleModule *m = Module();
    return !m || m->CheckCustDeptLimit();
}

bool TDocSalesData::ValidateDiscountPercent()
{
    if (IsReturn() || FEffect == deNone || !FCustomer || FCustomer->DiscountPercent() == 0)
        return true;
    const Money excess = DiscountOver();
    if (excess <= Money())
        return true;
    TSaleDoc *d = Doc();
    TSalePurchDocType *t = d ? d->TypeData() : nullptr;
    if (t && t->GetOtherOptions().AllowOverDiscount()) {
        if (ConfirmParentDoc(seInvDiscountLimit2, false, {}) == crYes)
            return true;
        // When the user declines, the discount is cut back to what is allowed: 15 given with 5 too
        // much becomes 10. The answer is still false, so the save stops and the changed totals can
        // be seen first.
        if (TSalePurchDocDetails *l = Lines())
            l->SetDirctDiscount1(FItemsDisount - excess, FItemsTotal);
        return false;
    }
    NotifyParentDoc(seInvDiscountLimit1, {});
    return false;
}

bool TDocSalesData::CheckPaymentDate()
{
    TSaleDoc *d = Doc();
    if (!HasCreditTerms())
        return true;
    if (IsPaidDoc()) {
        // A paid document has nothing falling due, so a date left from before is removed.
        FPayDate = 0;
        return true;
    }
    const int a = FCustomer ? FCustomer->AllowanceDays() : 0;
    const int docDate = d->Data() ? d->Data()->DocDate() : 0;
    // The days are the customer's own, or the salesman's where the document type gives the
    // customer the salesman's terms: the refusal names whose days they are, how many, and
    // the window where they are changed.
    TCacheSalesMan *man = d->DocOptions().DependsOnMan ? Man() : nullptr;
    // The default salesman counts as no salesman, so the message then names the customer.
    if (man && man->GetId() == DefSalesmanId)
        man = nullptr;
    const QString party = man ? man->GetAL(d->Lang()) : GetCustName();
    // With 30 days and a document of day 100, day 130 is the last one accepted and 131 is refused.
    // The next test refuses day 100 and earlier, so with zero days no date passes at all.
    if (FPayDate - docDate > a) {
        NotifyParentDoc(man ? seNotAllowPeriodMan : seNotAllowPeriod,
                        {DateToStr(FPayDate), DateToStr(docDate + a), party, a});
        return false;
    }
    if (FPayDate <= docDate) {
        NotifyParentDoc(man ? sePmDayMan : sePmDay, {party, a});
        return false;
    }
    return true;
}

void TDocSalesData::SetFractionDiscount(Money Value)
{
    // Setting the same value again must not report the document as changed.
    if (Value == FFractionDiscount)
        return;
    FFractionDiscount = Value;
    TSaleModule *m = Module();
    InternalModified(m && m->FrcDiscSettings().UseManual);
}

bool TDocSalesData::DoTruncate(Money Value)
{
    TSaleModule *m = Module();
    // A return made from an invoice takes back its share of the invoice's own fraction
    // discount: it is not rounded off again.
    if (!m || !m->FrcDiscSettings().IsAllowed || TakesSourceShares())
        return false;
    const TFrcationsDiscountSettings &s = m->FrcDiscSettings();
    // A fraction discount from an earlier call is taken off and the VAT counted again, so that the
    // rounding starts from the full net. Otherwise a net that was already cut would look whole and
    // the discount would be lost.
    if (FFractionDiscount != Money()) {
        FFractionDiscount = Money();
        SetDocVAT(CurRound(CalcVAT()));
    }
    const Money net = CurRound(GetDocNet());
    // Integer division drops the decimals: a net of 57.35 gives 57. A net that is already whole
    // has nothing to cut off.
    const qint64 whole = net.raw() / Money::Scale;
    if (whole * Money::Scale == net.raw())
        return false;
    Money target;
    if (s.UseManual) {
        // A typed total has to be below the net by at most one whole unit: for 57.35 anything from
        // 56.35 up to just under 57.35 is accepted, and 58 or 50 is not.
        if (Value == Money() || Value >= net || net - Value > Whole(1))
            return false;
        target = Value;
    }
    if (s.Method == dntInteger) {
        target = Whole(whole);
    } else if (s.Method == dntFraction) {
        const int dec = FDocHelper ? FDocHelper->GetDecimals() : 2;
        Money step = Money::fromDouble(s.TruncateTo);
        if (step == Money()) {
            qint64 p = 1;
            for (int i = 0; i < dec; ++i)
                p *= 10;
            // Without a step in the settings, half of the last but one decimal is used: 0.05 with
            // two decimals and 0.005 with three.
            step = Money::fromRaw(5 * Money::Scale / p);
        }
        target = TruncDigit(net.toDouble(), step, dec);
    }
    // A net below one whole unit, such as 0.35, would be cut to zero and the goods given away, so
    // no discount is made.
    if (target == Money())
        return false;
    Money fraction;
    if (IsFixedInvoiceVat()) {
        const Money p = FVatPercent < Money() ? Money() : FVatPercent;
        // The VAT falls along with the net, so the discount is found backwards from the wanted
        // total. At 15 percent, 40.20 plus 6.03 makes 46.23 with a target of 46. The net must then
        // be 46 * 100 / 115 = 40.00, the discount is 0.20 and the new VAT 6.00. Taking the 0.23
        // off the net would miss the target.
        const Money before = MulDiv(target, Whole(100), Whole(100) + p);
        fraction = FDocHelper ? FDocHelper->MyRound(GetNetAfterAdditions() - before)
                              : CurRound(GetNetAfterAdditions() - before);
        SetFractionDiscount(fraction);
        const Money vat = Percent(GetNetAfterRoundFraction(), p);
        SetDocVAT(FDocHelper ? FDocHelper->MyRound(vat) : CurRound(vat));
    } else {
        // Without a fixed invoice VAT the discount is simply the gap: 57.35 cut to 57 gives 0.35.
        fraction = CurRound(net - target);
        SetFractionDiscount(fraction);
    }
    if (TSalePurchDocDetails *l = Lines())
        l->SetRoundDiscount(FFractionDiscount, GetNetAfterAdditions());
    return true;
}

void TDocSalesData::UseCustomerDiscount()
{
    // A customer without a discount leaves the items' discount as it stands; it is not set to
    // zero.
    if (!FCustomer || FCustomer->DiscountPercent() == 0)
        return;
    SetItemsDiscount(CurRound(Percent(FItemsTotal, OwnerDiscountPercent())));
}

void TDocExportSalesData::GetNewDocVat()
{
    // Three sources are tried in turn: the VAT code named in the settings, the export rate of the
    // cached VAT list and, when there is no such list, the VAT of an ordinary sale.
    TCacheListVAT *vat = dynamic_cast<TCacheListVAT *>(TradeCachedList(ckVat, true));
    bool ok = false;
    const int code = TradeSetting(QStringLiteral("ExportVatCode")).trimmed().toInt(&ok);
    // A setting that is empty, not a number or not the id of a known VAT record falls through to
    // the list's own export rate.
    if (auto *v = vat && ok && code > 0 ? dynamic_cast<TCacheVAT *>(vat->ItemById(quint32(code))) : nullptr) {
        SetNewVAT(int(v->GetId()), v->Percent());
        return;
    }
    if (!vat) {
        TDocSalesData::GetNewDocVat();
        return;
    }
    quint32 id = 0;
    Money percent;
    vat->GetDataExport(id, percent);
    SetNewVAT(int(id), percent);
}

// ---- type ------------------------------------------------------------------------------------

bool TSaleDocType::LoadFromRecordSet(TAbstractRecordSet *RecordSet)
{
    const bool ok = TSalePurchDocType::LoadFromRecordSet(RecordSet);
    auto *d = dynamic_cast<TSaleDoc *>(FOwnerDoc);
    // With the setting on, the document date is locked, and all types that decrease the customer's
    // side are numbered in the series of type 301, the others in that of 305. Type 300 and types
    // without an effect on the customer keep their own numbering.
    if (ok && d && d->UseZakatSpec() && Id() != 300 && GetCustEffect() != deNone) {
        if (TMyBits *b = OptionBits(4))
            b->SetBit(TOtherOptions::ooNoDocDateChange, true);
        FNumDocId = GetCustEffect() == deDecrease ? 301 : 305;
    }
    return ok;
}

// ---- documents -------------------------------------------------------------------------------

TSaleDoc::TSaleDoc(TModule *Module, qint16 DocType) : TSalePurchDoc(Module, DocType), FRoundVatPrice(-1)
{
}

TSaleModule *TSaleDoc::Module() const
{
    return dynamic_cast<TSaleModule *>(TSalePurchDoc::Module());
}

bool TSaleDoc::UseZakatSpec()
{
    if (!TradeIsSet(QStringLiteral("UseVat")) || !TradeIsSet(QStringLiteral("UseZakatSpec1")))
        return false;
    TSalePurchDocType *t = TypeData();
    // Missing type data counts as yes. TSaleDocType::LoadFromRecordSet asks this while a type is
    // being loaded and tests the effect of the loaded type itself.
    return !t || t->GetCustEffect() != deNone;
}

bool TSaleDoc::GetUpdatable()
{
    // Under this setting a stored sale is final; only a document that has no id yet can be
    // changed.
    if (DocId() > 0 && UseZakatSpec())
        return false;
    return TSalePurchDoc::GetUpdatable();
}

bool TSaleDoc::GetModified()
{
    // Has to agree with GetUpdatable: a stored sale that may not be saved again must not report
    // changes waiting to be saved.
    if (DocId() > 0 && UseZakatSpec())
        return false;
    return TSalePurchDoc::GetModified();
}

std::unique_ptr<TDocType> TSaleDoc::GetDocTypeClass(qint16 DocType)
{
    Q_UNUSED(DocType);
    return std::make_unique<TSaleDocType>(this, nullptr);
}

void TSaleDoc::CreateComponents()
{
    // The base components are added first, so the e-invoice component stands behind the header and
    // the lines in the list.
    TSalePurchDoc::CreateComponents();
    CreateZatcaIntegration();
}

void TSaleDoc::CreateZatcaIntegration()
{
    FZatcaIntegration = nullptr;
    FZatcaFailed = false;
    // Declared outside the try block so that its value survives an exception. If making the
    // component throws, the flag is already true and the sale is blocked below; if the question
    // itself throws, it stays false and the document goes on without a component.
    bool must = false;
    try {
        must = SaleZatcaHooks::FMachineCanUseZatca && SaleZatcaHooks::FMachineCanUseZatca();
        if (!must)
            return;
        std::unique_ptr<TZatcaDocIntegration> z;
        if (SaleZatcaHooks::FCreateZatcaIntegration)
            z = SaleZatcaHooks::FCreateZatcaIntegration(this);
        if (z) {
            // The plain pointer is taken before the component is moved into the document's list,
            // which owns it from then on.
            FZatcaIntegration = z.get();
            AddComponent(std::move(z));
            return;
        }
    } catch (const std::exception &e) {
        LogErrorText(QStringLiteral("TSaleDoc.CreateZatcaIntegration"), seNoZatcaComponent, QString::fromUtf8(e.what()));
    } catch (...) {
    }
    if (must) {
        // A sale this workstation must report would go unreported: it is not saved.
        FZatcaFailed = true;
        LogErrorText(QStringLiteral("TSaleDoc.CreateZatcaIntegration"), seNoZatcaComponent,
                     QStringLiteral("the e-invoice component could not be made"));
    }
}

bool TSaleDoc::DoSave()
{
    // The header row goes in without its number and the e-invoice component numbers the sale
    // right before it takes the unit's chain row: the type's counter row, which every till
    // selling in the series waits for, is held from there to COMMIT instead of for the whole
    // save, and the signed invoice carries the number the document is stored with.
    auto *header = dynamic_cast<TDocBasicData *>(Data());
    if (header)
        header->SetNumberLate(FZatcaIntegration && FZatcaIntegration->TakesNumberLate());
    const bool saved = TSalePurchDoc::DoSave();
    if (!header)
        return saved;
    // Reset after a failed save too, so that late numbering does not carry over into another
    // attempt.
    header->SetNumberLate(false);
    // A number still owed (the chain step did not run) is taken before the transaction ends:
    // no document is stored without its number.
    return saved && header->TakeLateNumber();
}

void TSaleDoc::CatchUpZatcaIntegration()
{
    // The answer of the machine may have changed since the document was made, so it is asked again
    // before each save until a component exists. A failure already recorded is not tried again for
    // this document.
    if (FZatcaIntegration || FZatcaFailed || !SaleZatcaHooks::FMachineCanUseZatca)
        return;
    try {
        if (!SaleZatcaHooks::FMachineCanUseZatca())
            return;
    } catch (...) {
        return;
    }
    CreateZatcaIntegration();
    // A component added now has missed the New or Load the others went through, so the matching
    // one is run here.
    if (FZatcaIntegration)
        DocId() == 0 ? FZatcaIntegration->New() : FZatcaIntegration->Load(DocId());
}

bool TSaleDoc::DoValidate()
{
    // Comes first because it may still make the component, or set the failure flag that is tested
    // next.
    CatchUpZatcaIntegration();
    if (FZatcaFailed) {
        LogErrorText(QStringLiteral("TSaleDoc.Save"), seNoZatcaComponent,
                     QStringLiteral("refused: this workstation must e-invoice and has no e-invoice component"));
        OnCompNotify(this, seNoZatcaComponent, {});
        return false;
    }
    return ValidateSellerVatNumber() && TSalePurchDoc::DoValidate();
}

bool TSaleDoc::ValidateSellerVatNumber()
{
    TSalePurchDocType *t = TypeData();
    // Types without an effect on the customer, and documents without VAT, need no seller's VAT
    // number.
    if ((t && t->GetCustEffect() == deNone) || !GetUseVat())
        return true;
    // Without a log-in there is no company whose invoice this is.
    const TCompany *company = AppBaseHelper ? AppBaseHelper->Company() : nullptr;
    if (!company || company->Id() <= 0 || TBaseCustomer::ValidateTaxNo(company->TaxFile()))
        return true;
    OnCompNotify(this, seNoSellerVatNumber, {});
    return false;
}

bool TSaleDoc::CanUseField(int FieldId)
{
    if (FieldId == 91)
        return TradeLocalSet(QStringLiteral("Use2DQtyInfo"));
    return TSalePurchDoc::CanUseField(FieldId);
}

bool TSaleDoc::UseGlobCost()
{
    return TradeIsSet(QStringLiteral("SalGlobalItemCost"));
}

bool TSaleDoc::GetRoundVatPrice()
{
    // The value -1 means "not read yet". The setting is read once for each document, so its lines
    // are all rounded the same way even if the setting changes meanwhile.
    if (FRoundVatPrice < 0)
        FRoundVatPrice = TradeSettingInt(QStringLiteral("SaleRoundVatPrice"));
    return FRoundVatPrice == 1;
}

std::unique_ptr<TStoreDocDetails> TSaleDoc::CreateDetails()
{
    return std::make_unique<TSaleDocDetails>(this);
}

bool TSaleDoc::GetUseSpecifications()
{
    return TradeIsSet(QStringLiteral("UseItemSpec"));
}

bool TSaleDoc::CanUseProp(int Index)
{
    // Stays at -1 when none of the settings below is on, and the base class then decides. The
    // first setting that is on wins. When item properties are on but their list is missing, the
    // count is 0, which leaves only index 0.
    int count = -1;
    if (TradeIsSet(QStringLiteral("InvUseItemProps"))) {
        TCacheList *props = TradeCachedList(205, true);
        count = props ? props->Count() : 0;
    } else if (TradeIsSet(QStringLiteral("InvUseItem2DPrm"))) {
        count = 3;
    } else if (TradeIsSet(QStringLiteral("InvUseItem3D"))) {
        count = 4;
    } else if (TradeIsSet(QStringLiteral("InvUseItem2D"))) {
        count = 3;
    } else if (TradeIsSet(QStringLiteral("InvUseItemCeramic")) || TradeIsSet(QStringLiteral("InvUseItemRebar"))) {
        count = 1;
    }
    if (count < 0)
        return TSalePurchDoc::CanUseProp(Index);
    return count >= Index;
}

std::unique_ptr<TPurchSalesData> TSaleDoc::CreateSalesData()
{
    return std::make_unique<TDocSalesData>(this);
}

bool TSaleDoc::LinkCustToMan()
{
    if (FreeBranchCustomer())
        return false;
    return !DontLinkCustomerToMan();
}

bool TSaleDoc::CanEditPrice()
{
    return !TradeIsSet(QStringLiteral("SalFixedPrice"));
}

bool TSaleDoc::FreeBranchCustomer()
{
    return TradeIsSet(QStringLiteral("FreeBranchCustomer"));
}

bool TSaleDoc::DontLinkCustomerToMan()
{
    return TradeIsSet(QStringLiteral("DontLinkCustAndSalesMan"));
}

quint32 TSaleDoc::GetDefaultCustId()
{
    TCacheBranch *b = cachedBranch(CurrentBranchId());
    return b ? b->DefCustId() : 0;
}

std::unique_ptr<TPurchSalesData> TSaleDocPOS::CreateSalesData()
{
    return std::make_unique<TDocSalesDataPOS>(this);
}

std::unique_ptr<TPurchSalesData> TSaleReturnPOSDoc::CreateSalesData()
{
    return std::make_unique<TDocSalesDataPOS>(this);
}

std::unique_ptr<TPurchSalesData> TSaleNoteDoc::CreateSalesData()
{
    return std::make_unique<TDocSalesNoteData>(this);
}

std::unique_ptr<TStoreDocDetails> TSaleNoteDoc::CreateDetails()
{
    return std::make_unique<TSaleNoteDetails>(this);
}

bool TSaleNoteDoc::DoValidate()
{
    // The general checks run first; the text is asked for only once the note is otherwise valid.
    if (!TSaleDoc::DoValidate())
        return false;
    // Spaces alone do not count as a text: a note has to say why it was made.
    if (!Data() || Data()->DocNotes().trimmed().isEmpty()) {
        OnCompNotify(this, seNoteWithoutText, {});
        return false;
    }
    return true;
}

std::unique_ptr<TPurchSalesData> TSaleExportDoc::CreateSalesData()
{
    return std::make_unique<TDocExportSalesData>(this);
}

namespace {

// The tables below fill these fields by position. AddNewType takes some of them in another order,
// the customer effect before the store effect and the numbering before the dependence, so moving a
// field here means checking both places.
struct TPairType
{
    quint32 Id;
    const char *NameA;
    const char *NameL;
    qint16 DependsOn;
    qint16 NumberingOf;
    TDocEffect Store;
    TDocEffect Cust;
};

// Makes the pair of types when Type is not among the cached document types.
bool checkTypePair(qint16 Type, const TPairType (&Pair)[2], TAbstractDbEngine *Engine)
{
    TCacheList *types = TradeCachedList(ckDocTypes, true);
    if (types && types->ItemById(quint32(Type)))
        return true;
    bool ok = true;
    for (const TPairType &t : Pair) {
        // One of the pair may exist already (made by another workstation meanwhile).
        if (types && types->ItemById(t.Id))
            continue;
        // The call stands before "&& ok" on purpose: in the other order a failure of the first
        // type would keep the second from being made.
        ok = TDocTypeEdit::AddNewType(t.Id, QString::fromUtf8(t.NameA), QString::fromUtf8(t.NameL),
                                      QStringLiteral("{B}/#####"), t.Cust, t.Store, t.NumberingOf, t.DependsOn, Engine)
             && ok;
    }
    if (types) {
        // The cached list was read before the new types existed, so it is read again to make them
        // known at once.
        types->Clear();
        types->Load();
    }
    // A failed insert does no harm when the wanted type is there after all, for instance because
    // another workstation has just made it.
    return ok || (types && types->ItemById(quint32(Type)));
}

} // namespace

bool TSaleNoteDoc::CheckMyDataType(qint16 Type, TAbstractDbEngine *Engine)
{
    // Both notes are made from type 301 and move no stock. The debit note is numbered with the
    // sales (301) and the credit note with the returns (305).
    static const TPairType pair[2] = {
        {321, "اشعار مدين", "Debt Note", 301, 301, deNone, deDecrease},
        {322, "اشعار دائن", "Credit Note", 301, 305, deNone, deIncrease},
    };
    return checkTypePair(Type, pair, Engine);
}

bool TSaleExportDoc::CheckMyDataType(qint16 Type, TAbstractDbEngine *Engine)
{
    // Unlike the notes, these two move stock and depend on no other type, but they share the same
    // two number series.
    static const TPairType pair[2] = {
        {323, "مبيعات تصدير", "Export Invoice", 0, 301, deDecrease, deDecrease},
        {324, "مرتجع مبيعات تصدير", "Return Export Invoice", 0, 305, deIncrease, deIncrease},
    };
    return checkTypePair(Type, pair, Engine);
}

std::unique_ptr<TDoc> MakeSaleDoc(TModule *Module, qint16 DocType)
{
    TAbstractDbEngine *e = Module ? Module->GetDbEngine() : nullptr;
    // Types 321 to 324 may not exist yet in a company, so they are looked for and added before the
    // document that uses them is made. A number not listed here gives a plain TSaleDoc.
    switch (DocType) {
    case 304: return TDoc::Make<TSaleDocPOS>(Module, DocType);
    case 305:
    case 306:
    case 307: return TDoc::Make<TSaleReturnDoc>(Module, DocType);
    case 308: return TDoc::Make<TSaleReturnPOSDoc>(Module, DocType);
    case 321: TSaleNoteDoc::CheckMyDataType(DocType, e); return TDoc::Make<TSaleDebtNoteDoc>(Module, DocType);
    case 322: TSaleNoteDoc::CheckMyDataType(DocType, e); return TDoc::Make<TSaleCreditNoteDoc>(Module, DocType);
    case 323: TSaleExportDoc::CheckMyDataType(DocType, e); return TDoc::Make<TSaleExportDoc>(Module, DocType);
    case 324: TSaleExportDoc::CheckMyDataType(DocType, e); return TDoc::Make<TSaleExportDocRet>(Module, DocType);
    default: break;
    }
    return TDoc::Make<TSaleDoc>(Module, DocType);
}
