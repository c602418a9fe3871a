#include "trade/SalePurchDoc.h"

#include <QRegularExpression>
#include <cmath>
#include <set>
#include <stdexcept>

#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/SalesCacheLists.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/VarConvert.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/ItemProps.h"
#include "trade/Customer.h"
#include "trade/SalePurchModule.h"
#include "trade/TradeMoney.h"
#include "trade/TradeSql.h"

using namespace trademoney;

namespace {

// Reads up to Max ids from the front of a comma-separated list.
void readIds(QString Text, std::vector<quint32> &Ids, int Max)
{
    Ids.clear();
    while (!Text.trimmed().isEmpty() && int(Ids.size()) < Max) {
        const int v = GetBoundValueI(Text, QStringLiteral(","), 0);
        if (v > 0)
            Ids.push_back(quint32(v));
    }
}

} // namespace

// ---- TSalePurchDocType -----------------------------------------------------------------------

void TSalePurchDocType::LoadExternalOptions()
{
    TStoreDocType::LoadExternalOptions();
    TSimpleStringList &data = GetMoreDataList();
    readIds(data.Values(QStringLiteral("adds")), FAdds, MaxAddsCuts);
    readIds(data.Values(QStringLiteral("cuts")), FCuts, MaxAddsCuts);
}

void TSalePurchDocType::GetNewDocCode(QString &Code)
{
    if (DocCounterType() == dctBranch)
        GetNewDocCode_DocType_Branch(Code);
    else
        GetNewDocCode_DocType(Code);
}

bool TSalePurchDocType::UpdateDocCounter()
{
    return DocCounterType() == dctBranch ? UpdateDocCounter_DocType_Branch() : UpdateDocCounter_DocType();
}

bool TSalePurchDocType::CounterRowToRaise(int &Kind, qint64 &TypeId, qint64 &BranchId)
{
    TAbstractDbEngine *e = GetDbEngine();
    if (!e || !e->InTransaction() || NumbersReserved())
        return TStoreDocType::CounterRowToRaise(Kind, TypeId, BranchId);
    // The rows GetNewDocCode raises.
    const bool branch = DocCounterType() == dctBranch;
    Kind = branch ? 2 : 1;
    TypeId = TypeCounter();
    BranchId = branch ? qint64(CounterBranchId()) : 0;
    return true;
}

// ---- TSalePurchDetItem -----------------------------------------------------------------------

TSalePurchDoc *TSalePurchDetItem::Doc() const
{
    return dynamic_cast<TSalePurchDoc *>(TStoreDetItem::Doc());
}

TSalePurchDocDetails *TSalePurchDetItem::Owner() const
{
    return static_cast<TSalePurchDocDetails *>(Details());
}

TSalePurchDocType *TSalePurchDetItem::MyTypeData() const
{
    TSalePurchDoc *d = Doc();
    return d ? d->TypeData() : nullptr;
}

bool TSalePurchDetItem::MyUseVat() const
{
    TSalePurchDoc *d = Doc();
    return d ? d->GetUseVat() : TStoreDetItem::MyUseVat();
}

Money TSalePurchDetItem::GetQtyValue() const
{
    // A line read to the cent and computed to the fourth place stood apart by a cent where
    // its value ends in a half or more of a cent: the lines of an invoice did not add up to
    // its total (139.965 and 87.7914 show 139.96 and 87.79, 227.75, beside 227.76 rounded
    // once), a discount spread over the lines left one of them a cent off, and a line's VAT
    // was taken from a net it does not show (13.9039 gave 2.09 where 13.90 gives 2.08). The
    // e-invoice, which states each line to the cent, bridged the difference with a rounding
    // allowance the printed invoice does not show.
    return CurRound(TStoreDetItem::GetQtyValue());
}

Money TSalePurchDetItem::GetNetDisplayValue() const
{
    const Money v = GetQtyValue();
    TSalePurchDoc *d = Doc();
    return d && d->GetDiscountOnTotal() ? v : v - GetDirDiscTot();
}

Money TSalePurchDetItem::ValueAsTyped() const
{
    if (!PriceIncludesVat())
        return GetNetDisplayValue();
    TSalePurchDoc *d = Doc();
    return d && d->GetDiscountOnTotal() ? ValueB4DiscountAsTyped() : GetValueAfterVat();
}

Money TSalePurchDetItem::ValueB4DiscountAsTyped() const
{
    if (!PriceIncludesVat())
        return GetQtyValue();
    return CurRound(prices::Mul(GetUnitQty(), GetUnitPriceVAT()));
}

bool TSalePurchDetItem::LoadCharacteristics()
{
    const bool ok = TStoreDetItem::LoadCharacteristics();
    if (FVat > Money()) {
        // The category of exactly that percent; the standard one when none has it.
        TCacheVAT *vat = nullptr;
        if (TSalePurchDoc *d = Doc())
            if (TCacheListVAT *list = d->GetCacheLstVAT())
                vat = list->ItemByPercent(FVat);
        FVatSlicId = qint16(vat ? int(vat->GetId()) : VatIdStandard);
    }
    return ok;
}

namespace {

// Whether the grid of the line's document shows a first discount column.
bool showsDiscount1(TStoreDoc *Doc)
{
    return Doc && (Doc->GridVisibleCols().Discount1 || Doc->GridVisibleCols().Discount1P);
}

} // namespace

void TSalePurchDetItem::SetItemValue(Money Value)
{
    // A value typed on a line without a quantity has nothing to divide by.
    if (GetUnitQty() == Money())
        return;
    TSalePurchDoc *d = Doc();
    // A line without VAT takes the value as it is, also where prices include VAT.
    if (d && d->GetVatInPrice() && GetVat() != 0) {
        SetItemValueAfterVat(Value);
        return;
    }
    if (showsDiscount1(d)) {
        // Quantity and price stay; the discount takes the difference.
        SetDirDisc1(GetQtyValue() - Value);
        return;
    }
    // The price is the value typed plus the discounts as they are: they must stay so.
    KeepDiscountAmounts();
    SetItemPrice(prices::Of(GetDirDiscTot() + Value, GetUnitQty(), PriceDecimals()));
}

void TSalePurchDetItem::SetItemValueAfterVat(Money Value)
{
    if (GetUnitQty() == Money())
        return;
    TSalePurchDoc *d = Doc();
    const Money p = MyUseVat() ? FVat : Money();
    if (p == Money()) {
        // No VAT on the line: the value before VAT is the value.
        if (showsDiscount1(d)) {
            SetDirDisc1(GetQtyValue() - Value);
        } else {
            KeepDiscountAmounts();
            SetItemPrice(prices::Of(GetDirDiscTot() + Value, GetUnitQty(), PriceDecimals()));
        }
        return;
    }
    Money a = Value;
    if (d && d->GetVatInPrice()) {
        const Money factor = Money::fromRaw(Money::Scale) + Div(p, Whole(100));
        a = CurRound(Div(Value, factor));
    }
    if (showsDiscount1(d)) {
        SetDirDisc2(Money());
        SetDirDisc1(GetQtyValue() - a);
    } else {
        KeepDiscountAmounts();
        SetItemPrice(prices::Of(GetDirDiscTot() + a, GetUnitQty(), PriceDecimals()));
    }
    // The line's VAT is what the typed value holds beyond its value before VAT.
    const Money n = GetQtyValue() - GetDirDiscTot();
    SetVatValue(Value - n);
}

Money TSalePurchDetItem::GetValueBeforeVat() const
{
    return GetNetValue();
}

Money TSalePurchDetItem::GetValueAfterVat() const
{
    return GetValueBeforeVat() + VatValue();
}

Money TSalePurchDetItem::GetValueBeforeDiscount() const
{
    return GetQtyValue();
}

void TSalePurchDetItem::SetConsumerPrice(Money Value)
{
    if (Value == FSPrice)
        return;
    FSPrice = Value;
    if (!FIsLoading)
        FModified = true;
}

// ---- a return's line of an invoice line -------------------------------------------------------

namespace {

// The columns of a doc_det row that SourceLine reads, in its order.
const char *const ReturnedLineColumns = "dd.UnitQty, dd.BonusQty, dd.UnitFactor, dd.UnitPrice, dd.Discount1, "
                                        "dd.Discount2, dd.ItemCuts, dd.ItemAdds, dd.TruncDiscount, dd.VatValue";

// A row read with ReturnedLineColumns: its quantity (and with its bonus) in the item's
// smallest unit, and its amounts; its value is the quantity times the price to the money's
// digits, its net that value less its discounts, deductions and fraction discount, with its
// additions.
void readReturnedRow(TAbstractRecordSet *Rs, Money &Qty, Money &QtyAll, TReturnedLine::TAmounts &A)
{
    const Money factor = Whole(qMax<qint64>(1, TradeCellInt(Rs, 2)));
    const Money qty = TradeCellMoney(Rs, 0);
    Qty = Mul(qty, factor);
    QtyAll = Mul(qty + TradeCellMoney(Rs, 1), factor);
    const QVariant price = Rs->GetFieldValue(3);
    A.Value = CurRound(prices::Mul(qty, price.isValid() ? price.toString().toDouble() : 0.0));
    A.Disc1 = TradeCellMoney(Rs, 4);
    A.Disc2 = TradeCellMoney(Rs, 5);
    A.Cuts = TradeCellMoney(Rs, 6);
    A.Adds = TradeCellMoney(Rs, 7);
    A.Vat = TradeCellMoney(Rs, 9);
    A.Net = A.Value - A.Disc1 - A.Disc2 - A.Cuts + A.Adds - TradeCellMoney(Rs, 8);
}

// The rows SourceLine reads: a line with its document, its document's type and its item.
const char *const ReturnedLineFrom = "doc_det AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId INNER JOIN admn_doc_types AS t "
                                     "ON t.DocTypeId=d.DocTypeId INNER JOIN stor_items AS si ON si.ItemId=dd.ItemId";

// A line (of ReturnedLineFrom) of a document, not deleted, that moves stock by Effect: its
// row carries that effect, or it is a service line, whose row carries none (a service moves
// no stock), of a document whose type moves stock so.
QString movesStockBy(int Effect)
{
    return QStringLiteral("((dd.Effect=%1) OR ((dd.Effect=0) AND (si.Nature=%2) AND (d.Deleted=0) AND (t.StoreEffect=%1)))")
        .arg(QString::number(Effect), QString::number(int(inService)));
}

} // namespace

bool TSalePurchDetItem::ReturnsSourceLine() const
{
    // A line copied from one that is no invoice's (another return's) is the return's own.
    if (FSrcDetId == 0 || (FSourceLine && !FSourceLine->Found))
        return false;
    TSalePurchDoc *d = Doc();
    return d && d->IsReturnDoc();
}

const TReturnedLine &TSalePurchDetItem::SourceLine(bool Fresh)
{
    if (FSourceLine && !Fresh)
        return *FSourceLine;
    FSourceLine = std::make_unique<TReturnedLine>();
    TReturnedLine &r = *FSourceLine;
    TSalePurchDoc *d = Doc();
    TDbObject *db = Db();
    if (!d || !db || FSrcDetId == 0)
        return r;
    // The invoice line moved the stock the other way (a service line: its invoice would); the
    // earlier returns of it as this one.
    const int e = int(d->StoreEffect());
    std::unique_ptr<TAbstractRecordSet> rs = db->CreateRecordSet(
        QStringLiteral("SELECT %1 FROM %2 WHERE (dd.DetId=%3) AND %4")
            .arg(QLatin1String(ReturnedLineColumns), QLatin1String(ReturnedLineFrom), QString::number(FSrcDetId),
                 movesStockBy(-e)));
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return r;
    readReturnedRow(rs.get(), r.Sold, r.SoldAll, r.Line);
    // Its percents as a loaded line has them: the amounts' share of the quantity's value.
    r.Disc1P = MulDiv(r.Line.Disc1, Whole(100), r.Line.Value);
    r.Disc2P = MulDiv(r.Line.Disc2, Whole(100), r.Line.Value);
    r.Found = true;
    rs = db->CreateRecordSet(
        QStringLiteral("SELECT %1 FROM %2 WHERE (d.Deleted=0) AND (dd.SrcDetId=%3) AND (dd.DetId<>%4) AND %5")
            .arg(QLatin1String(ReturnedLineColumns), QLatin1String(ReturnedLineFrom), QString::number(FSrcDetId),
                 QString::number(FDetId), movesStockBy(e)));
    for (qint64 i = 0; rs && i < rs->RowCount() && rs->MoveTo(i); ++i) {
        Money qty, all;
        TReturnedLine::TAmounts a;
        readReturnedRow(rs.get(), qty, all, a);
        r.Returned += qty;
        r.ReturnedAll += all;
        r.Taken.Net += a.Net;
        r.Taken.Disc1 += a.Disc1;
        r.Taken.Disc2 += a.Disc2;
        r.Taken.Cuts += a.Cuts;
        r.Taken.Adds += a.Adds;
        r.Taken.Vat += a.Vat;
    }
    return r;
}

void TSalePurchDetItem::TakeSourceShare()
{
    const TReturnedLine &s = SourceLine();
    if (!s.Found)
        return;
    const Money qty = Mul(GetUnitQty(), Whole(qMax(1, UnitFactor())));
    // The return that brings the rest of the line takes what the earlier ones left.
    const bool rest = qty + s.Returned >= s.Sold;
    const auto share = [&](Money All, Money Taken) {
        return rest ? All - Taken : CurRound(MulDiv(All, qty, s.Sold));
    };
    FDirDisc1 = share(s.Line.Disc1, s.Taken.Disc1);
    FDirDisc2 = share(s.Line.Disc2, s.Taken.Disc2);
    FDirDisc1P = s.Disc1P;
    FDirDisc2P = s.Disc2P;
    KeepDiscountAmounts();
    FItemCuts = share(s.Line.Cuts, s.Taken.Cuts);
    FItemAdds = share(s.Line.Adds, s.Taken.Adds);
    const Money net = share(s.Line.Net, s.Taken.Net);
    FRoundDisc = GetQtyValue() - FDirDisc1 - FDirDisc2 - FItemCuts + FItemAdds - net;
    FShareVat = share(s.Line.Vat, s.Taken.Vat);
    FShareTaken = true;
}

bool TSalePurchDetItem::SourceCapped()
{
    TSalePurchDoc *d = Doc();
    if (!d || !d->Data() || d->Data()->OtherDocId() <= 0 || FSrcDetId == 0 || !d->LimitsToSource())
        return false;
    // A sale's return holds every line it made from its invoice; another document only the
    // lines whose source gave the stock it gives back (an invoice's, not an order's).
    return d->IsReturnDoc() || SourceLine().Found;
}

Money TSalePurchDetItem::LeftToReturn(bool Locked)
{
    const Money factor = Whole(qMax(1, UnitFactor()));
    if (!Locked) {
        const TReturnedLine &s = SourceLine(true);
        return Div(s.SoldAll - s.ReturnedAll, factor);
    }
    return Div(HeldLeftOfSource(false), factor);
}

Money TSalePurchDetItem::HeldLeftOfSource(bool OtherDocsOnly)
{
    TSalePurchDoc *d = Doc();
    TDbObject *db = Db();
    if (!d || !db)
        return Money();
    // The invoice line as stored now, its row held to COMMIT (the save holds it already);
    // then its other returns, read as stored now and held so: a read of this transaction's
    // first view of the database would miss a return another workstation saved meanwhile.
    Money sold;
    {
        std::unique_ptr<TAbstractRecordSet> rs = db->CreateRecordSet(
            QStringLiteral("SELECT %1 FROM doc_det AS dd WHERE dd.DetId=%2 FOR UPDATE")
                .arg(QLatin1String(ReturnedLineColumns), QString::number(FSrcDetId)));
        if (rs && rs->RowCount() > 0 && rs->MoveTo(0)) {
            Money qty;
            TReturnedLine::TAmounts a;
            readReturnedRow(rs.get(), qty, sold, a);
        }
    }
    const int e = int(d->StoreEffect());
    QString moves = QStringLiteral("(dd.Effect=%1)").arg(QString::number(e));
    if (IsService()) {
        // A service moves no stock: its returns are the service lines of the documents whose
        // type would move it so (the types read apart, the read that holds rows holds none of
        // theirs).
        const QString types =
            db->GetValue(QStringLiteral("SELECT GROUP_CONCAT(DocTypeId) FROM admn_doc_types WHERE StoreEffect=%1")
                             .arg(QString::number(e)))
                .toString();
        static const QRegularExpression ids(QStringLiteral("^[0-9]+(,[0-9]+)*$"));
        if (ids.match(types).hasMatch())
            moves = QStringLiteral("((dd.Effect=%1) OR ((dd.Effect=0) AND (d.DocTypeId IN (%2))))")
                        .arg(QString::number(e), types);
    }
    Money returned;
    // The line's own stored row is what is being changed; with OtherDocsOnly every stored row
    // of this document is, its lines being counted as they stand now by the caller.
    const QString own = OtherDocsOnly ? QStringLiteral("(dd.DocId<>%1)").arg(QString::number(d->DocId()))
                                      : QStringLiteral("(dd.DetId<>%1)").arg(QString::number(FDetId));
    std::unique_ptr<TAbstractRecordSet> rs = db->CreateRecordSet(
        QStringLiteral("SELECT %1 FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId WHERE (d.Deleted=0) AND "
                       "(dd.SrcDetId=%2) AND %3 AND %4 LOCK IN SHARE MODE")
            .arg(QLatin1String(ReturnedLineColumns), QString::number(FSrcDetId), own, moves));
    for (qint64 i = 0; rs && i < rs->RowCount() && rs->MoveTo(i); ++i) {
        Money qty, all;
        TReturnedLine::TAmounts a;
        readReturnedRow(rs.get(), qty, all, a);
        returned += all;
    }
    return sold - returned;
}

bool TSalePurchDetItem::CheckLeftToReturn(bool Locked)
{
    const Money left = LeftToReturn(Locked);
    if (TotalQty() <= left)
        return true;
    Notify(seNoItemSorceQty, {left.toDouble()});
    return false;
}

bool TSalePurchDetItem::ValidateQty(Money &Allowed, Money Qty)
{
    if (!TStoreDetItem::ValidateQty(Allowed, Qty))
        return false;
    if (!SourceCapped())
        return true;
    // What the source line gave, less every earlier return of it (this line's own stored
    // row excepted: it is what is being changed), in the line's unit; read as it is now.
    Allowed = LeftToReturn();
    return Allowed >= Qty;
}

bool TSalePurchDetItem::CheckQty()
{
    if (!TStoreDetItem::CheckQty())
        return false;
    // A return's lines were held to their source above; another document that limits its
    // lines so is held here.
    TSalePurchDoc *d = Doc();
    if (d && !d->IsReturn() && SourceCapped())
        return CheckLeftToReturn();
    return true;
}

Money TSalePurchDetItem::GetVatValue() const
{
    if (!ReturnsSourceLine())
        return TStoreDetItem::GetVatValue();
    if (!MyUseVat())
        return Money();
    // Until its share is taken the line states what it was copied or saved with.
    return FShareTaken ? FShareVat : FVatValue;
}

bool TSalePurchDetItem::CanEditField(int FieldId)
{
    if (ReturnsSourceLine())
        switch (FieldId) {
        case 2:  // the item's code and name
        case 3:
        case 5:  // the unit
        case 6:  // the price, the consumer price, the price with VAT
        case 16:
        case 28:
        case 7:  // the value, with VAT
        case 29:
        case 17: // the discounts
        case 18:
        case 37:
        case 26: // the VAT
        case 27:
            return false;
        default:
            break;
        }
    return TStoreDetItem::CanEditField(FieldId);
}

void TSalePurchDetItem::QuietSetVat(Money Percent, int VatSlicId)
{
    FVat = Percent;
    FVatSlicId = qint16(VatSlicId);
    FVatValue = Money();
}

// ---- TSalePurchDocDetails --------------------------------------------------------------------

TSalePurchDoc *TSalePurchDocDetails::Doc() const
{
    return dynamic_cast<TSalePurchDoc *>(StoreDoc());
}

std::unique_ptr<TCollectionDocChild> TSalePurchDocDetails::GetItemClass(const QVariantList &Values)
{
    return std::make_unique<TSalePurchDetItem>(this, Values);
}

void TSalePurchDocDetails::OnChildModified(TDocChild *Child, bool Notify)
{
    TStoreDocDetails::OnChildModified(Child, Notify);
    if (!Notify || IsLoading() || FStopNotify)
        return;
    TSalePurchDoc *d = Doc();
    if (!d)
        return;
    auto *line = dynamic_cast<TSalePurchDetItem *>(Child);
    if (TPurchSalesData *h = d->SalesData()) {
        h->SetModifiedDet(line);
        NotifyFriend(h, dcaChildModify);
    }
    if (TCeramicData *c = d->CeramicData())
        NotifyFriend(c, dcaChildModify);
}

TStoreDetItem *TSalePurchDocDetails::DoCopyItem(TStoreDetItem *Source)
{
    TStoreDetItem *copy = TStoreDocDetails::DoCopyItem(Source);
    auto *line = dynamic_cast<TSalePurchDetItem *>(copy);
    if (!line || !Source)
        return copy;
    line->QuietSetVatValue(Source->VatValue());
    TSalePurchDoc *d = Doc();
    if (d && d->LimitsToSource()) {
        const double qty = (Source->UnitQty() + Source->BonusQty()).toDouble() * Source->UnitFactor();
        line->SetSourceLine(Source->DetId(), int(std::llround(qty)));
        // What the earlier returns of the line took does not come back again: the copy holds
        // what is left, none when nothing is (the free quantity is kept before the paid: a
        // return of all that was paid for has credited the whole line).
        const TReturnedLine &s = line->SourceLine(true);
        if (s.Found) {
            Money left = Div(s.SoldAll - s.ReturnedAll, Whole(qMax(1, line->UnitFactor())));
            if (left < Money())
                left = Money();
            if (line->TotalQty() > left) {
                const Money bonus = qMin(line->BonusQty(), left);
                line->SetBonusQty(bonus);
                line->SetUnitQty(left - bonus);
            }
        }
    }
    return copy;
}

bool TSalePurchDocDetails::HoldSourceLines()
{
    std::vector<TSalePurchDetItem *> lines;
    std::set<quint32> sources;
    for (int i = 0; i < Count(); ++i) {
        TSalePurchDetItem *l = Items(i);
        // A line the save does not change was counted by every return saved after it.
        if (l->IsReal() && l->GetModified() && l->SourceCapped()) {
            lines.push_back(l);
            sources.insert(l->SrcDetId());
        }
    }
    if (sources.empty())
        return true;
    QStringList ids;
    for (quint32 id : sources)
        ids << QString::number(id);
    // Held in key order from here to COMMIT: another return of these lines saved at the same
    // moment waits here for this one's end, then finds what it took.
    std::unique_ptr<TAbstractRecordSet> held = CreateRecordSet(
        QStringLiteral("SELECT DetId FROM doc_det WHERE DetId IN (%1) ORDER BY DetId FOR UPDATE").arg(ids.join(QLatin1Char(','))));
    if (!held || GetErrorNo() != 0)
        return false;
    std::set<quint32> checked;
    for (TSalePurchDetItem *l : lines) {
        // Every line of this document made from the same invoice line counts together: two
        // copies of one line, each within what is left, may together give back more.
        std::vector<TSalePurchDetItem *> same;
        for (int i = 0; i < Count(); ++i) {
            TSalePurchDetItem *o = Items(i);
            if (o->IsReal() && o->SrcDetId() == l->SrcDetId() && o->SourceCapped())
                same.push_back(o);
        }
        if (same.size() < 2) {
            if (!l->CheckLeftToReturn(true))
                return false;
            continue;
        }
        if (!checked.insert(l->SrcDetId()).second)
            continue; // checked with another of them
        Money taken;
        for (TSalePurchDetItem *o : same)
            taken += Mul(o->TotalQty(), Whole(qMax(1, o->UnitFactor())));
        const Money left = l->HeldLeftOfSource(true);
        if (taken <= left)
            continue;
        const Money factor = Whole(qMax(1, l->UnitFactor()));
        const QString name = l->GetItemName();
        l->Notify(seReturnLineShort, {l->GetItemCode(), name.trimmed().isEmpty() ? l->GetItemCode() : name,
                                      QString::number(int(same.size())),
                                      Div(qMax(left, Money()), factor).toString(), Div(taken, factor).toString()});
        return false;
    }
    return true;
}

void TSalePurchDocDetails::AfterAddItem(TStoreDetItem *Line)
{
    TSalePurchDoc *d = Doc();
    if (!d || !Line || Count() != 1 || !d->VatFixedForInvoice())
        return;
    if (TPurchSalesData *h = d->SalesData())
        if (h->VatPercent() < Money())
            h->SetVatPercentValue(Line->VatPercent());
}

Money TSalePurchDocDetails::GetItemsVal() const
{
    Money sum;
    for (int i = 0; i < Count(); ++i) {
        TSalePurchDetItem *l = Items(i);
        if (l->ItemIdValue() != 0 && !l->IsMemo())
            sum += l->QtyValue();
    }
    return sum;
}

Money TSalePurchDocDetails::GetDirctDiscount() const
{
    Money s;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->IsReal())
            s += Items(i)->DirDiscTot();
    return s;
}

Money TSalePurchDocDetails::GetDirctDiscount1() const
{
    Money s;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->IsReal())
            s += Items(i)->DirDisc1();
    return s;
}

Money TSalePurchDocDetails::GetDirctDiscount2() const
{
    Money s;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->IsReal())
            s += Items(i)->DirDisc2();
    return s;
}

Money TSalePurchDocDetails::Share(Money Amount, Money Value, Money Total)
{
    return Total > Money() ? MulDiv(Amount, Value, Total) : Money();
}

void TSalePurchDocDetails::SetDirctDiscount1(Money Discount, Money Total)
{
    const Money discount = CurRound(Discount);
    const bool stop = FStopNotify;
    FStopNotify = true;
    Money given;
    TSalePurchDetItem *last = nullptr;
    for (int i = 0; i < Count(); ++i) {
        TSalePurchDetItem *l = Items(i);
        if (!l->IsReal())
            continue;
        l->SetDirDisc1(Share(discount, l->QtyValue(), Total));
        given += l->DirDisc1();
        last = l;
    }
    // What rounding left goes to the last real line (a note line after it has no value to
    // carry it); with nothing to share by there is no remainder to give.
    if (last && Total > Money() && given != discount)
        last->SetDirDisc1(last->DirDisc1() + discount - given);
    FStopNotify = stop;
}

void TSalePurchDocDetails::SetDirctDiscount2(Money Amount, Money Total)
{
    const bool stop = FStopNotify;
    FStopNotify = true;
    for (int i = 0; i < Count(); ++i)
        if (TSalePurchDetItem *l = Items(i); l->IsReal())
            l->SetDirDisc2(Share(Amount, l->QtyValue(), Total));
    FStopNotify = stop;
}

void TSalePurchDocDetails::SetItemsCuts(Money Amount, Money Total)
{
    for (int i = 0; i < Count(); ++i)
        if (TSalePurchDetItem *l = Items(i); l->IsReal())
            l->QuietSetItemCuts(Share(Amount, l->QtyValue(), Total));
}

void TSalePurchDocDetails::SetItemsAdds(Money Amount, Money Total)
{
    const bool stop = FStopNotify;
    FStopNotify = true;
    for (int i = 0; i < Count(); ++i)
        if (TSalePurchDetItem *l = Items(i); l->IsReal())
            l->SetItemAdds(Share(Amount, l->QtyValue(), Total));
    FStopNotify = stop;
}

void TSalePurchDocDetails::SetRoundDiscount(Money Amount, Money Total)
{
    for (int i = 0; i < Count(); ++i)
        if (TSalePurchDetItem *l = Items(i); l->IsReal())
            l->QuietSetRoundDisc(Share(Amount, l->QtyValue(), Total));
}

void TSalePurchDocDetails::SetItemsVAT(Money Amount, Money Total)
{
    for (int i = 0; i < Count(); ++i)
        if (TSalePurchDetItem *l = Items(i); l->IsReal())
            l->QuietSetVatValue(Share(Amount, l->NetValue(), Total));
}

// ---- TCeramicData ----------------------------------------------------------------------------

void TCeramicData::OnFriendNotify(TDocComponent *Sender, int Value)
{
    Q_UNUSED(Value);
    if (DontNotifyDoc || FInsideOnFriendNotify || !dynamic_cast<TSalePurchDocDetails *>(Sender))
        return;
    FInsideOnFriendNotify = true;
    try {
        Recount();
    } catch (...) {
        FInsideOnFriendNotify = false;
        throw;
    }
    FInsideOnFriendNotify = false;
}

void TCeramicData::Recount()
{
    FItemCount = 0;
    FCartonCount = 0;
    double weight = 0;
    auto *doc = dynamic_cast<TSalePurchDoc *>(Doc());
    TSalePurchDocDetails *lines = doc ? doc->Items() : nullptr;
    for (int i = 0; lines && i < lines->Count(); ++i) {
        TSalePurchDetItem *l = lines->Items(i);
        if (!l->IsCeramic() || !l->Props() || !l->Props()->Ceramic())
            continue;
        const double m = l->Props()->Ceramic()->CartonMeters();
        if (m == 0)
            continue;
        ++FItemCount;
        const int c = int(std::llround(l->UnitQty().toDouble() / m));
        FCartonCount += c;
        weight += c * l->Props()->Ceramic()->GetValueF(3);
    }
    FWeight = float(weight / 1000.0);
}

// ---- TSalePurchDoc ---------------------------------------------------------------------------

TSalePurchDoc::TSalePurchDoc(TModule *Module, qint16 DocType) : TStoreDoc(Module, DocType) {}

TSalePurchDoc::~TSalePurchDoc() = default;

TSalePurchModule *TSalePurchDoc::Module() const
{
    return dynamic_cast<TSalePurchModule *>(GetModule());
}

TSalePurchDocType *TSalePurchDoc::TypeData() const
{
    return dynamic_cast<TSalePurchDocType *>(GetTypeData());
}

std::unique_ptr<TDocType> TSalePurchDoc::GetDocTypeClass(qint16 DocType)
{
    Q_UNUSED(DocType);
    return std::make_unique<TSalePurchDocType>(this, nullptr);
}

std::unique_ptr<TStoreDocDetails> TSalePurchDoc::CreateDetails()
{
    return std::make_unique<TSalePurchDocDetails>(this);
}

std::unique_ptr<TPurchSalesData> TSalePurchDoc::CreateSalesData()
{
    return std::make_unique<TPurchSalesData>(this);
}

void TSalePurchDoc::CreateComponents()
{
    TStoreDoc::CreateComponents();
    std::unique_ptr<TPurchSalesData> header = CreateSalesData();
    header->Initialize();
    FSalesData = header.get();
    AddComponent(std::move(header));
    if (TradeLocalSet(QStringLiteral("IsCeramic")))
        FCeramicData = AddComponent<TCeramicData>();
}

bool TSalePurchDoc::DoNew()
{
    // The components of a new document ask whether it is stored (its id); the old id of a
    // document loaded before would give them the stored document's answers.
    FDocId = 0;
    return TStoreDoc::DoNew();
}

bool TSalePurchDoc::DoLoad(qint64 DocId)
{
    FDocId = DocId;
    return TStoreDoc::DoLoad(DocId);
}

void TSalePurchDoc::SetLang(TLangOption Value)
{
    const TLangOption was = Lang();
    TStoreDoc::SetLang(Value);
    if (was != Value && FSalesData)
        FSalesData->LangChanged(was);
}

TBaseCustomer *TSalePurchDoc::Customer() const
{
    return FSalesData ? FSalesData->Customer() : nullptr;
}

bool TSalePurchDoc::GetVatInPrice()
{
    if (FDocId > 0 && FSalesData)
        return FSalesData->VatInPrice();
    return TStoreDoc::GetVatInPrice();
}

bool TSalePurchDoc::CanUseField(int FieldId)
{
    if (FieldId >= 26 && FieldId <= 30)
        return CanEditField(FieldId);
    return TStoreDoc::CanUseField(FieldId);
}

bool TSalePurchDoc::CanEditField(int FieldId)
{
    if (FieldId < 26 || FieldId > 30)
        return TStoreDoc::CanEditField(FieldId);
    TSalePurchModule *m = Module();
    if (!(m && m->UseVAT()))
        return false;
    const TVisibleGridCols &c = FGridVisibleCols;
    switch (FieldId) {
    case 26: return c.VAT;
    case 27: return c.VATP;
    case 28: return c.PriceVat && GetVatInPrice();
    case 29: return c.VATTotal;
    default: return GetVatInPrice();
    }
}

bool TSalePurchDoc::GetDiscountOnTotal()
{
    const TVisibleGridCols &c = FGridVisibleCols;
    return !(c.Discount1 || c.Discount1P || c.Discount2 || c.Discount2P);
}

TCacheSalesMan *TSalePurchDoc::ManById(quint32 Id) const
{
    if (Id == 0)
        return nullptr;
    TCacheList *men = nullptr;
    if (TSalePurchModule *m = Module())
        men = m->CacheLstWorkers();
    if (!men)
        men = TradeCachedList(ckWorkers);
    return men ? dynamic_cast<TCacheSalesMan *>(men->ItemById(Id)) : nullptr;
}

TCacheSalesMan *TSalePurchDoc::GetCurrentMan()
{
    if (FCurrentManId == 0)
        if (TSalePurchModule *m = Module())
            if (TCacheSalesMan *man = m->GetWorkMan())
                FCurrentManId = man->GetId();
    return ManById(FCurrentManId);
}

TCacheSalesMan *TSalePurchDoc::GetDocMan()
{
    const quint32 id = FSalesData ? FSalesData->ManId() : 0;
    if (id > 0 && FOrginalManId == 0)
        FOrginalManId = id;
    if (FOrginalManId == 0)
        if (TCacheSalesMan *cur = GetCurrentMan())
            FOrginalManId = cur->GetId();
    return ManById(FOrginalManId);
}

void TSalePurchDoc::UseMan(TCacheSalesMan *Man)
{
    FOrginalManId = Man ? Man->GetId() : 0;
    if (FSalesData)
        FSalesData->SetSalesMan(Man);
}

void TSalePurchDoc::SetOwnerId(quint32 Id)
{
    if (FSalesData)
        FSalesData->SetCustId(Id);
}

bool TSalePurchDoc::GetUseVat()
{
    if (FDocId > 0 && FSalesData)
        return FSalesData->UseVat();
    TSalePurchModule *m = Module();
    return m ? m->GetUseVat() : TradeIsSet(QStringLiteral("UseVat"));
}

bool TSalePurchDoc::MustPayCash()
{
    TSalePurchDocType *t = TypeData();
    return t && t->GetOtherOptions().MustPayCash() && t->CustEffect() != deNone;
}

int TSalePurchDoc::GetManType()
{
    return IsPOSDoc() ? int(WorkerTypeCashier) : int(WorkerTypeSalesMan);
}

QString TSalePurchDoc::RepGetInvPayType(TLangOption Lang)
{
    TBiRecord *t = FSalesData ? FSalesData->PayType() : nullptr;
    return t ? t->GetAL(Lang) : QString();
}

bool TSalePurchDoc::DependsOnSourceDoc()
{
    TSalePurchDocType *t = TypeData();
    return (t && t->DependentOnId() > 0) || IsReturnDoc();
}

Money TSalePurchDoc::PrevBalance()
{
    TBaseCustomer *c = Customer();
    if (!c || c->GetId() == 0)
        return Money();
    return FDocId > 0 ? c->GetPrevBalanceToDoc(FDocId) : c->CustomerFund();
}

Money TSalePurchDoc::AfterBalance()
{
    TBaseCustomer *c = Customer();
    if (!c || c->GetId() == 0)
        return Money();
    return FDocId > 0 ? c->GetPrevBalanceToDoc(FDocId + 1) : c->CustomerFund();
}

bool TSalePurchDoc::CanEditItemValue()
{
    return FDocOptions.CanEditItemValue;
}

bool TSalePurchDoc::VatFixedForInvoice()
{
    return TradeIsSet(QStringLiteral("VatOptionsInv"));
}

namespace {

QString moneyText(Money Value)
{
    return FDocHelper ? FDocHelper->MoneyFmt(-1, Value) : Value.toString();
}

} // namespace

QString TSalePurchDoc::RepGetDocTotal() const
{
    return FSalesData ? moneyText(FSalesData->ItemsTotal()) : QString();
}

QString TSalePurchDoc::RepGetDocSalesHasVAT() const
{
    return FSalesData ? moneyText(FSalesData->SalesHasVAT()) : QString();
}

QString TSalePurchDoc::RepGetDocSalesNoVAT() const
{
    return FSalesData ? moneyText(FSalesData->SalesNoVAT()) : QString();
}

TCacheListVAT *TSalePurchDoc::GetCacheLstVAT()
{
    if (TSalePurchModule *m = Module())
        if (TCacheListVAT *l = m->CacheLstVAT())
            return l;
    return dynamic_cast<TCacheListVAT *>(TradeCachedList(ckVat, true));
}

quint32 VarToCustId(const QVariant &V)
{
    return quint32(qMax(0, VarToInt(V, 0)));
}
