/*
 * Prices and costs the lines of a purchase, fills the header of a new one and, on saving, writes
 * the paid prices back to the items' units. A change to a line or to the header's additions sets a
 * flag on the TPurchCost component. Its DoSave runs the price updates only when a flag is set and
 * the document brings stock in. Those updates read the document's stored rows, so the component
 * has to save after the lines and the header. The Doc() methods cast the shared base's document
 * and can give null, which the callers test.
 */
#include "trade/PurchaseDoc.h"

#include <cmath>

#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "trade/Customer.h"
#include "trade/PurchaseModule.h"
#include "trade/TradeMoney.h"
#include "trade/TradeSql.h"

using namespace trademoney;

namespace PurchHooks {
// Both hooks start empty, and calling an empty std::function throws, so a caller tests the hook
// first, as TAddDocSupplierDialog does.
std::function<bool(quint32 &Id, QString &Code, QString &Name)> FuncAddSupplier;
std::function<void(quint32 Id, const QString &Code, const QString &Name, int Fd, int Td)> FuncShowSupplierStatment;
} // namespace PurchHooks

// ---- the purchase man ------------------------------------------------------------------------

TCachePurchaseMan::TCachePurchaseMan()
{
    SetId(3);
    SetWorkerType(WorkerTypePurchaseMan);
}

// ---- lines -----------------------------------------------------------------------------------

TPurchDetItem::TPurchDetItem(TDocComponent *Owner, const QVariantList &Values) : TSalePurchDetItem(Owner, Values)
{
    // Zero stands for "no cost typed": GetUnitCost then works the cost out from the line's value.
    FUnitManualCost = 0;
}

TPurchaseDoc *TPurchDetItem::Doc() const
{
    return dynamic_cast<TPurchaseDoc *>(TSalePurchDetItem::Doc());
}

bool TPurchDetItem::LoadFromRecordSet(TAbstractRecordSet *RecordSet)
{
    const bool ok = TSalePurchDetItem::LoadFromRecordSet(RecordSet);
    // The line's stored unit cost (the last column) is what the user typed when the manual
    // cost column was used.
    bool isNumber = false;
    const double cost = TBiRecord::CellText(RecordSet, RecordSet->FieldsCount() - 1).trimmed().toDouble(&isNumber);
    FUnitManualCost = isNumber && std::isfinite(cost) ? cost : 0;
    return ok;
}

double TPurchDetItem::GetUnitCost() const
{
    // Bonus units cost nothing but do come in, so they belong in the divisor. With no units at all
    // the division below would be by zero, and the line's price stands in for the cost.
    const Money q = GetUnitQty() + BonusQty();
    if (q == Money())
        return GetUnitPrice();
    TPurchaseDoc *d = Doc();
    // A typed cost wins over the calculated one only when it is above zero and the document uses
    // manual costs.
    if (d && d->UseManualCost() && FUnitManualCost > 0)
        return FUnitManualCost;
    // The line's value to the fourth place (the cent it is billed and totalled to would
    // make the cost of a small quantity a price apart), spread over every unit that comes in
    // (a real number, as costs are).
    const Money net = prices::Mul(GetUnitQty(), GetUnitPrice()) - GetDirDisc1() - GetDirDisc2() - RoundDisc()
                      - ItemCuts() + ItemAdds();
    // Both raw values carry the same scale, so it cancels out. Ten units at 5.00 with 2 bonus
    // units and a discount of 2.00 cost (50 - 2) / 12 = 4.00 each.
    return double(net.raw()) / double(q.raw());
}

void TPurchDetItem::GetDefUnitPrice()
{
    Money price;
    TPurchaseDoc *d = Doc();
    // The query for the supplier's last price runs only when the setting asks for it.
    if (d && d->SalesData() && TradeIsSet(QStringLiteral("PurchaseUseSuppPrice")))
        price = CurRound(d->SalesData()->LastSuppPrice(this));
    // Zero means that no supplier price was asked for or found, so the purchase price of the
    // line's unit takes over.
    if (price == Money()) {
        FPPrice = FWorkUnit->PPrice();
        FSPrice = Money();
        price = FWorkUnit->PPrice();
    }
    SetUnitPrice(price.toDouble());
}

bool TPurchDetItem::CanEditCost() const
{
    TPurchaseDoc *d = Doc();
    return d && d->UseManualCost();
}

TPurchaseDoc *TPurchDocDetails::Doc() const
{
    return dynamic_cast<TPurchaseDoc *>(TSalePurchDocDetails::Doc());
}

std::unique_ptr<TCollectionDocChild> TPurchDocDetails::GetItemClass(const QVariantList &Values)
{
    return std::make_unique<TPurchDetItem>(this, Values);
}

void TPurchDocDetails::OnChildModified(TDocChild *Child, bool Notify)
{
    TSalePurchDocDetails::OnChildModified(Child, Notify);
    // Changes made while loading, or without notification, must not set the flag: saving a
    // document that was merely opened would then rewrite the items' prices.
    if (!Notify || IsLoading())
        return;
    if (TPurchaseDoc *d = Doc())
        if (TPurchCost *c = d->PurchaseCost())
            c->SetItemsModified();
}

// ---- header ----------------------------------------------------------------------------------

TPurchaseDoc *TPurchaseData::Doc() const
{
    return dynamic_cast<TPurchaseDoc *>(TPurchSalesData::Doc());
}

void TPurchaseData::GetNewDocMan()
{
    SetCustId(2);
    if (TSalePurchModule *m = Module())
        m->UseMan(3);
    if (TPurchaseDoc *d = Doc())
        SetSalesMan(d->MyMan());
}

void TPurchaseData::OnDocAdditionsChange()
{
    // Additions and deductions of the header reach the lines' unit costs through ItemCuts and
    // ItemAdds without a line being edited, so they have a flag of their own.
    TPurchSalesData::OnDocAdditionsChange();
    if (TPurchaseDoc *d = Doc())
        if (TPurchCost *c = d->PurchaseCost())
            c->SetAddsModified();
}

std::unique_ptr<TBaseCustomer> TPurchaseData::CreateCustomer()
{
    // The sales header's customer class would look among the customers only.
    return TBaseCustomer::Make<TSupplier>(this);
}

Money TPurchaseData::LastSuppPrice(TPurchDetItem *Line)
{
    if (!Line)
        return Money();
    // The highest DetId is the latest stock-in line of this item from this supplier, deleted
    // documents left out. Its price is divided by its unit factor, so the answer is per base unit
    // whatever unit was bought.
    const Money perBase = TradeMoneyValue(
        this, QStringLiteral("SELECT dd.UnitPrice/dd.UnitFactor FROM docs AS d INNER JOIN doc_det AS dd ON "
                             "d.DocId=dd.DocId INNER JOIN docs_sales AS ds ON d.DocId=ds.DocId WHERE (d.Deleted=0) AND "
                             "(d.MainType=4) and (dd.Effect=1) AND (ds.CustId=%1) AND (dd.ItemId=%2) ORDER BY "
                             "dd.DetId DESC LIMIT 1")
                  .arg(QString::number(CustId()), QString::number(Line->ItemIdValue())));
    // Turns the base price into the price of this line's unit. If a carton of 12 last cost 60, the
    // base price is 5, and a line in a pack of 6 is offered 30.
    return Mul(perBase, Whole(Line->UnitFactor()));
}

// ---- cost and price update -------------------------------------------------------------------

TPurchaseDoc *TPurchCost::Doc() const
{
    return dynamic_cast<TPurchaseDoc *>(TDocComponent::Doc());
}

// A new or freshly loaded document starts with both flags down, so saving it without an edit
// leaves the items' prices alone.
bool TPurchCost::DoNew()
{
    FItemsModified = false;
    FAddsModified = false;
    return true;
}

bool TPurchCost::DoLoad(qint64 DocId)
{
    Q_UNUSED(DocId);
    FItemsModified = false;
    FAddsModified = false;
    return true;
}

// The join to stor_it_units is by item alone, so units that were not bought are priced as well. A
// carton of factor 12 bought at 60 sets the single piece to 5 and the pack of 6 to 30.
QString TPurchCost::PurchPriceSql(qint64 DocId)
{
    // Each item takes the price of its last line in the document (a document may hold an
    // item twice, at two prices); note lines and lines without a factor give nothing.
    return QStringLiteral("UPDATE stor_it_units AS siu INNER JOIN (SELECT ItemId, MAX(DetId) AS DetId FROM doc_det "
                          "WHERE DocId=$DocId AND UnitFactor>0 GROUP BY ItemId) AS l ON siu.ItemId=l.ItemId INNER "
                          "JOIN doc_det AS dd ON dd.DetId=l.DetId SET siu.PPrice = siu.UnitFactor * (dd.UnitPrice / "
                          "dd.UnitFactor)")
        .replace(QStringLiteral("$DocId"), QString::number(DocId));
}

bool TPurchCost::DoSave()
{
    TPurchaseDoc *d = Doc();
    // Nothing to do counts as success, because a false result fails the whole save. Returns and
    // orders that add no stock leave here, as do documents whose lines and additions did not
    // change.
    if (!d || d->StoreEffect() != deIncrease || !(FItemsModified || FAddsModified))
        return true;
    const bool salePrices = TradeIsSet(QStringLiteral("PurchaseModifySalePrices"));
    bool ok = true;
    // The sale prices may be based on PPrice, so the purchase prices are written first, even when
    // only the setting for sale prices is on.
    if (salePrices || TradeIsSet(QStringLiteral("PurchaseModifyPrices"))) {
        ok = ExecuteSimpleQuery(PurchPriceSql(d->DocId())) >= 0 && ErrorNo() == 0;
        if (ok) {
            FItemsModified = false;
            FAddsModified = false;
        }
    }
    if (!ok || !salePrices)
        return ok;
    // The base of the sale prices is a fixed column name, never a typed text.
    const int idx = TradeSettingInt(QStringLiteral("PurchaseModifySPriceIdx"), 1);
    // Only the value 2 selects PPrice; the default 1 and every other number give Cost.
    const QString base = idx == 2 ? QStringLiteral("PPrice") : QStringLiteral("Cost");
    QString sql = TradeNamedSql(QStringLiteral("PurchModifySalePrices"));
    // Without the script the sale prices cannot follow the purchase, so the save fails and the log
    // says why.
    if (sql.trimmed().isEmpty()) {
        LogErrorText(QStringLiteral("TPurchCost.DoSave"), 0, QStringLiteral("no script PurchModifySalePrices"));
        return false;
    }
    sql.replace(QStringLiteral("$DocId"), QString::number(d->DocId()));
    sql.replace(QStringLiteral("$BaseFld"), base);
    return ExecuteScript(sql) >= 0 && ErrorNo() == 0;
}

// ---- document --------------------------------------------------------------------------------

TPurchaseDoc::TPurchaseDoc(TModule *Module, qint16 DocType)
    : TSalePurchDoc(Module, DocType), FMyMan(std::make_unique<TCachePurchaseMan>())
{
}

TPurchaseDoc::~TPurchaseDoc() = default;

TPurchaseModule *TPurchaseDoc::Module() const
{
    return dynamic_cast<TPurchaseModule *>(TSalePurchDoc::Module());
}

void TPurchaseDoc::CreateComponents()
{
    TSalePurchDoc::CreateComponents();
    // Added last: it saves after the lines and the header were written.
    FPurchaseCost = AddComponent<TPurchCost>();
}

void TPurchaseDoc::LoadTypeDataProps()
{
    // The base call comes first, so that the values below win over those it sets.
    TSalePurchDoc::LoadTypeDataProps();
    TDocRecOptions &o = DocOptionsRef();
    o.DependsOnMan = false;
    o.ShowMan = false;
    o.ShowPriceList = false;
    o.ShowOtherDate = false;
    o.ShowPayDate = false;
}

std::unique_ptr<TStoreDocDetails> TPurchaseDoc::CreateDetails()
{
    return std::make_unique<TPurchDocDetails>(this);
}

bool TPurchaseDoc::GetLimitsToSource()
{
    TStoreDocType *t = TypeData();
    return TSalePurchDoc::GetLimitsToSource() || (GetStoreEffect() == deDecrease && t && t->DependentOnId() > 0);
}

bool TPurchaseDoc::GetVatInPrice()
{
    // A stored document keeps the way its prices were entered. The setting decides for new ones
    // only, so changing it later does not give old prices another meaning.
    if (DocId() > 0 && FSalesData)
        return FSalesData->VatInPrice();
    return TradeIsSet(QStringLiteral("VatInPurchPrice"));
}

bool TPurchaseDoc::GetDocUseUnitManualCost()
{
    TSalePurchDocType *t = TypeData();
    return t && t->GetGridOptions().GetData(29);
}

std::unique_ptr<TPurchSalesData> TPurchaseDoc::CreateSalesData()
{
    return std::make_unique<TPurchaseData>(this);
}

// ---- add-supplier step -----------------------------------------------------------------------

bool TAddDocSupplierDialog::Execute()
{
    // With no window registered, or when the user adds nobody, the step answers false and the
    // document keeps its supplier.
    if (!PurchHooks::FuncAddSupplier)
        return false;
    quint32 id = 0;
    QString code;
    QString name;
    if (!PurchHooks::FuncAddSupplier(id, code, name))
        return false;
    if (FOwnerDoc && FOwnerDoc->SalesData())
        FOwnerDoc->SalesData()->SetCustId(id);
    return true;
}
