#include "stores/docs/StoreDocDetails.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "foundation/SqlLexer.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/RowInserts.h"
#include "stores/BatchStock.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetImages.h"
#include "stores/docs/StoreDocsParts.h"
#include "stores/docs/StoreModule.h"

namespace {

// Now as a day number with the time of day as fraction (day 0 = 1899-12-30).
double StoreNowDays()
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(now.date());
    return double(days) + double(now.time().msecsSinceStartOfDay()) / 86400000.0;
}

QString StoreDaysText(double Days)
{
    return QString::number(Days, 'f', 8);
}

} // namespace

const QString &TStoreDocDetails::DocDetColumns()
{
    static const QString cols = QStringLiteral(
        "DetId, DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, BonusQty, Effect, IsDirty, UnitPrice, Discount, "
        "Price, PPrice, SPrice, Vat, VatValue, VatSlicId, UnitCost, Specifications, Notes, Memo, BatchNo, SrcDetId, "
        "CostCenterId, Expire, InvintQty, ActualQty, Discount1, Discount2, ItemCuts, ItemAdds, TruncDiscount, "
        "UnitPriceVAT, LineProps, SrNo, Dose, IntegrationResults");
    return cols;
}

TStoreDocDetails::TStoreDocDetails(TDoc *Doc) : TCollectionDocComponent(Doc) {}

TStoreDocDetails::~TStoreDocDetails() = default;

TStoreDoc *TStoreDocDetails::StoreDoc() const
{
    return static_cast<TStoreDoc *>(FDoc);
}

std::unique_ptr<TCollectionDocChild> TStoreDocDetails::GetItemClass(const QVariantList &Values)
{
    return std::make_unique<TStoreDetItem>(this, Values);
}

bool TStoreDocDetails::GetLoadSql(QString &Sql, qint64 DocId)
{
    Sql = QStringLiteral(
              " SELECT DISTINCT   dd.DetId, dd.StoreId, dd.ItemId, dd.UnitId, dd.UnitQty,   dd.UnitFactor, dd.UnitPrice, "
              "dd.UnitCost, dd.PPrice, dd.SPrice,   si.StoreMethod, si.Nature, si.ItemType, si.BarcodeType,   "
              "si.ItemCode, si.ItemNameA, si.ItemNameL,   IFNULL(ssi.Qty,0), ssi.Stock, dd.SrcDetId, dd.ActualQty, "
              "dd.Effect,   dd.BonusQty, dd.CostCenterId, HEX(si.ItemGroups),   dd.Expire, dd.BatchNo, dd.SrNo, "
              "dd.Dose,      IFNULL(dd.InvintQty,0) AS StoreQty,   IFNULL(dd.Memo, ''), IFNULL(sil.Location, ''), "
              "dd.Specifications, dd.Notes,   dd.Vat, dd.VatValue, dd.VatSlicId,    dd.Discount1, dd.Discount2, "
              "dd.ItemCuts, dd.ItemAdds, dd.TruncDiscount, dd.UnitPriceVAT,   IFNULL(sid.HasUserPrice,0),   "
              "IFNULL((dds.UnitQty+dds.BonusQty) * dds.UnitFactor,0) AS SrcQty,   sip.Idx, sip.Model, "
              "sip.Specifications, IFNULL(dd.LineProps, ''), dd.UnitCost FROM   doc_det AS dd   INNER JOIN stor_items "
              "AS si         ON (dd.ItemId = si.ItemId)   LEFT  JOIN stor_items_props AS sip  ON (dd.ItemId = "
              "sip.ItemId)   LEFT  JOIN stor_it_discount AS sid  ON dd.ItemId = sid.ItemId   LEFT  JOIN "
              "stor_store_items AS ssi  ON (dd.StoreId = ssi.StoreId) AND (dd.ItemId = ssi.ItemId)   LEFT  JOIN "
              "stor_it_locations AS sil ON (dd.ItemId= sil.ItemId) AND (dd.StoreId= sil.StoreId)   LEFT  JOIN doc_det "
              "AS dds ON dd.SrcDetId = dds.DetId WHERE   (dd.DocId=$DocId) ORDER BY   dd.DetId")
              .replace(QStringLiteral("$DocId"), QString::number(DocId));
    // The item discounts table belongs to the sales; without it the lines read no user price.
    if (!FHasItDiscount) {
        const QVariant t = GetValue(QStringLiteral("SHOW TABLES LIKE 'stor\\_it\\_discount'"));
        FHasItDiscount = t.isValid() && !t.toString().isEmpty() ? 1 : -1;
    }
    if (FHasItDiscount < 0)
        Sql.replace(QStringLiteral("IFNULL(sid.HasUserPrice,0)"), QStringLiteral("0"))
            .replace(QStringLiteral("LEFT  JOIN stor_it_discount AS sid  ON dd.ItemId = sid.ItemId"), QString());
    return true;
}

// ---- totals ------------------------------------------------------------------------

Money TStoreDocDetails::GetItemsVal() const
{
    Money sum;
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (l->ItemIdValue() != 0 && !l->IsMemo())
            sum += prices::Mul(l->UnitQty(), l->UnitPrice());
    }
    return sum;
}

Money TStoreDocDetails::GetItemsVal_Vat() const
{
    Money sum;
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (l->ItemIdValue() != 0 && !l->IsMemo())
            sum += prices::Mul(l->UnitQty(), l->UnitPriceVAT());
    }
    return sum;
}

Money TStoreDocDetails::GetItemsCost() const
{
    Money sum;
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        // A unit cost is a real number (an average), not a price of a few decimals.
        sum += prices::MulCost(l->TotalQty(), l->GetUnitCost());
    }
    return sum;
}

Money TStoreDocDetails::QtySumFloat() const
{
    Money sum;
    for (int i = 0; i < Count(); ++i)
        sum += Items(i)->UnitQty();
    return sum;
}

qint64 TStoreDocDetails::QtySum() const
{
    return QtySumFloat().raw() / Money::Scale;
}

qint64 TStoreDocDetails::StoreQtySum() const
{
    qint64 sum = 0;
    for (int i = 0; i < Count(); ++i)
        sum += Items(i)->StoreQty();
    return sum;
}

Money TStoreDocDetails::TotalValue() const
{
    Money sum;
    for (int i = 0; i < Count(); ++i)
        sum += Items(i)->NetValue();
    return sum;
}

int TStoreDocDetails::CountByNature(TItemNature Nature, bool Others) const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if ((Items(i)->Nature() == Nature) != Others)
            ++n;
    return n;
}

Money TStoreDocDetails::ValueByNature(TItemNature Nature, bool Others) const
{
    Money sum;
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (!l->IsMemo() && (l->Nature() == Nature) != Others)
            sum += l->QtyValue();
    }
    return sum;
}

// ---- state -------------------------------------------------------------------------

bool TStoreDocDetails::GetModified() const
{
    return FModified || TCollectionDocComponent::GetModified();
}

void TStoreDocDetails::OnChildModified(TDocChild *Child, bool Notify)
{
    (void)Notify;
    FModified = true;
    if (TStoreDoc *doc = StoreDoc())
        if (TStoreDocDetImages *images = doc->ItemsImages())
            images->OnFriendNotify(this, Child->LastAction(), dynamic_cast<TStoreDetItem *>(Child));
}

void TStoreDocDetails::DoClear()
{
    TCollectionDocComponent::DoClear();
    FDeletedList.ClearAll();
    FModified = false;
}

void TStoreDocDetails::StateSave()
{
    TCollectionDocComponent::StateSave();
    FDeletedLinesSnapshot = FDeletedList.Lines();
#if STORE_DOCS_HAVE_SERIALS
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->HasSerialsList())
            Items(i)->SerialsList()->StateSave();
#endif
}

void TStoreDocDetails::StateRestore()
{
    TCollectionDocComponent::StateRestore();
#if STORE_DOCS_HAVE_SERIALS
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->HasSerialsList())
            Items(i)->SerialsList()->StateRestore();
#endif
    // A second attempt repeats the removals.
    FDeletedList.Lines() = FDeletedLinesSnapshot;
    FDeletedLinesSnapshot.clear();
}

void TStoreDocDetails::StatePurge()
{
    TCollectionDocComponent::StatePurge();
#if STORE_DOCS_HAVE_SERIALS
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->HasSerialsList())
            Items(i)->SerialsList()->StatePurge();
#endif
    FDeletedList.ClearAll();
    FDeletedLinesSnapshot.clear();
    FModified = false;
}

void TStoreDocDetails::NotifyParentDocNoChildrenInCollection()
{
    NotifyParentDoc(seDocDetNotify, {});
}

void TStoreDocDetails::NotifyItemNotFound(const QString &Code)
{
    if (FQuietNotFound)
        return;
    if (FDocHelper && FDocHelper->SettingValue(QStringLiteral("ItemNotifyNotExists")) == QLatin1String("1")) {
        if (AppBaseHelper) {
            AppBaseHelper->PlayErrorSound();
            AppBaseHelper->PlayErrorSound();
        }
    }
    NotifyParentDoc(seItemCodeNotExists, {Code});
}

bool TStoreDocDetails::ValidateCanUseService()
{
    return FDoc && FDoc->MainType() != dmtStores;
}

bool TStoreDocDetails::ValidateSerialOut(quint32 ItemId, const QString &SerialText, const TStoreDetItem *Except)
{
#if STORE_DOCS_HAVE_SERIALS
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (l == Except || l->ItemIdValue() != ItemId || !l->HasSerialsList())
            continue;
        if (l->SerialsList()->IndexOfSerial(SerialText) >= 0)
            return false;
    }
#else
    (void)ItemId;
    (void)SerialText;
    (void)Except;
#endif
    return true;
}

bool TStoreDocDetails::ItemExistsInSrcDoc(quint32 ItemId, TDoc *SrcDoc)
{
    if (!SrcDoc)
        return true;
    return GetValue(QStringLiteral("SELECT COUNT(*) FROM doc_det WHERE (DocId=%1) AND (ItemId=%2)")
                        .arg(QString::number(SrcDoc->DocId()), QString::number(ItemId)))
               .toLongLong()
           > 0;
}

// ---- checks before a save ----------------------------------------------------------

bool TStoreDocDetails::MyValidateBefore()
{
    return CheckRepeatedItems() && CheckItemsQty() && CheckItemsBatches() && CheckItemsExpire()
           && ConfirmExpiredBatches();
}

bool TStoreDocDetails::CheckItemsQty()
{
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (l->IsMemo() || !l->GetModified())
            continue;
        if (!l->CheckQty())
            return false;
    }
    return true;
}

bool TStoreDocDetails::CheckItemsExpire()
{
    TStoreDoc *doc = StoreDoc();
    TStoreDocType *t = doc ? doc->TypeData() : nullptr;
    if (!doc || !t)
        return true;
    const TDocEffect effect = doc->StoreEffect();
    if (doc->CanUseExpireDate() && t->GetOtherOptions().AutoExpireDate() && effect == deNone)
        return true;
    const int date = doc->Data() ? doc->Data()->DocDate() : 0;
    for (int i = 0; i < Count(); ++i)
        if (!Items(i)->CheckExpire(effect, date))
            return false;
    return true;
}

namespace {

// A medicine line of the pharmacy: it moves by batch.
bool movesByBatch(const TStoreDetItem *L)
{
    return L->IsMedicine() && !L->IsService() && !L->IsMemo() && L->ItemIdValue() != 0;
}

// A quantity of base units as a person reads it: no trailing zeros.
QString qtyWords(double Qty)
{
    QString t = QString::number(Qty, 'f', 3);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

} // namespace

bool TStoreDocDetails::BatchExpiries(quint32 ItemId, int StoreId, const QString &Batch, std::map<int, double> &Held)
{
    Held.clear();
    TStoreDoc *doc = StoreDoc();
    std::vector<batchstock::THeldBatch> rows;
    if (!batchstock::ReadItemBatches(this, ItemId, StoreId, doc ? doc->DocId() : 0, false, rows))
        return false;
    // The expiries the batch came in with; a batch the store never received has none.
    for (const batchstock::THeldBatch &b : rows)
        if (b.CameIn && !b.BatchNo.isEmpty() && b.BatchNo == Batch)
            Held[b.Expire] = b.Qty;
    return true;
}

bool TStoreDocDetails::BatchesInStock(TStoreDetItem *Line, std::vector<TStoreBatchStock> &Batches)
{
    Batches.clear();
    TStoreDoc *doc = StoreDoc();
    if (!Line || Line->ItemIdValue() == 0)
        return false;
    const qint64 docId = doc ? doc->DocId() : 0;
    // Batches the store received (not stock carried in without one), by what the other
    // documents moved of them, as the save's own check counts them.
    std::vector<batchstock::THeldBatch> rows;
    if (!batchstock::ReadItemBatches(this, Line->ItemIdValue(), Line->StoreId(), docId, false, rows))
        return false;
    for (const batchstock::THeldBatch &h : rows) {
        if (h.BatchNo.isEmpty() || !h.CameIn || h.Qty <= 0)
            continue;
        TStoreBatchStock b{h.BatchNo, h.Expire, h.Qty};
        // What this document's other lines take of it already (a line of the batch without
        // its expiry yet takes it at the save).
        for (int i = 0; i < Count(); ++i) {
            TStoreDetItem *o = Items(i);
            if (o != Line && o->ItemIdValue() == Line->ItemIdValue() && o->StoreId() == Line->StoreId()
                && o->BatchNo() == b.BatchNo && (o->ExpireDate() == b.Expire || o->ExpireDate() == 0))
                b.Qty -= o->UnitFactor() * o->TotalQty().toDouble();
        }
        if (b.Qty > 1e-9)
            Batches.push_back(std::move(b));
    }
    return true;
}

bool TStoreDocDetails::TakeBatchExpiry(TStoreDetItem *Line, const std::map<int, double> &Held)
{
    const int expire = Line->ExpireDate();
    if (Held.find(expire) != Held.end())
        return true;
    if (expire != 0 || Held.size() != 1) {
        QStringList dates;
        for (const auto &h : Held)
            dates << DateToStr(h.first);
        Line->Notify(seBatchOtherExpiry, {Line->BatchNo(), Line->GetItemCode(), dates.join(QStringLiteral(", "))});
        return false;
    }
    // A line without an expiry takes its batch's: the date the pack came in with.
    const int taken = Held.begin()->first;
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *o = Items(i);
        if (o->ItemIdValue() == Line->ItemIdValue() && o->StoreId() == Line->StoreId()
            && o->BatchNo() == Line->BatchNo() && o->ExpireDate() == 0)
            o->SetExpireDate(taken);
    }
    return true;
}

bool TStoreDocDetails::CheckItemsBatches()
{
    TStoreDoc *doc = StoreDoc();
    // Only the pharmacy's stock moves by batch: other documents ask the server nothing here.
    if (!doc || !TStoreDoc::IsPharma())
        return true;
    const TDocEffect effect = doc->StoreEffect();
    if (effect == deNone)
        return true;
    std::set<std::tuple<quint32, int, QString>> batches;
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (!movesByBatch(l))
            continue;
        if (l->BatchNo().trimmed().isEmpty()) {
            if (!doc->MovesStockWithoutBatch()) {
                l->Notify(seBadItemBatch, {l->GetItemCode()});
                return false;
            }
            // It moves the stock without a batch: it takes no more than that stock holds
            // (asked inside the save), and gives back to it without an expiry.
            if (effect == deDecrease)
                batches.insert({l->ItemIdValue(), l->StoreId(), l->BatchNo()});
            continue;
        }
        // A batch comes in with the expiry on its packs; none is made up for it (a line
        // stored before, left as it was, is not asked again).
        if (effect == deIncrease && l->ExpireDate() <= 0 && l->GetModified()) {
            l->Notify(seBatchNoExpiry, {l->BatchNo(), l->GetItemCode()});
            return false;
        }
        if (effect == deDecrease)
            batches.insert({l->ItemIdValue(), l->StoreId(), l->BatchNo()});
    }
    // A batch leaving the store is one it received, with its expiry; how much of it is left
    // is asked inside the save, under the lock of the item's stock (CheckBatchesHeld).
    FCarriedBatches.clear();
    for (const auto &[itemId, storeId, batch] : batches) {
        if (batch.trimmed().isEmpty()) {
            FCarriedBatches.insert({itemId, storeId, batch});
            continue;
        }
        std::map<int, double> held;
        if (!BatchExpiries(itemId, storeId, batch, held))
            return false;
        // Stock carried into the period without batches (a year closed before batches were
        // carried, an item made a medicine after its stock came in) is sold by the batch on
        // the pack as long as it lasts.
        if (held.empty() && StockWithoutBatch(itemId, storeId, doc->DocId()) > 1e-9) {
            FCarriedBatches.insert({itemId, storeId, batch});
            continue;
        }
        for (int i = 0; i < Count(); ++i) {
            TStoreDetItem *l = Items(i);
            if (!movesByBatch(l) || l->ItemIdValue() != itemId || l->StoreId() != storeId || l->BatchNo() != batch)
                continue;
            if (held.empty()) {
                l->Notify(seBatchNotInStore, {batch, l->GetItemCode()});
                return false;
            }
            if (!TakeBatchExpiry(l, held))
                return false;
        }
    }
    return true;
}

bool TStoreDocDetails::CheckBatchesHeld()
{
    TStoreDoc *doc = StoreDoc();
    if (!doc || !TStoreDoc::IsPharma() || doc->StoreEffect() != deDecrease)
        return true;
    // What the document takes of each batch (item, store, batch, expiry), in base units.
    struct TTake
    {
        TStoreDetItem *Line;
        double Qty;
    };
    std::map<std::tuple<quint32, int, QString, int>, TTake> takes;
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (!movesByBatch(l))
            continue;
        const auto key = std::make_tuple(l->ItemIdValue(), l->StoreId(), l->BatchNo(), l->ExpireDate());
        TTake &t = takes.try_emplace(key, TTake{l, 0}).first->second;
        t.Qty += l->UnitFactor() * l->TotalQty().toDouble();
    }
    const int date = doc->Data() ? doc->Data()->DocDate() : 0;
    const qint64 docId = doc->DocId();
    // What the lines take of each item's stock without batches, held against it as it stands.
    std::map<std::pair<quint32, int>, TTake> fromCarried;
    for (const auto &[key, take] : takes) {
        const auto &[itemId, storeId, batch, expire] = key;
        (void)expire;
        if (!FCarriedBatches.count({itemId, storeId, batch}))
            continue;
        TTake &t = fromCarried.try_emplace({itemId, storeId}, TTake{take.Line, 0}).first->second;
        t.Qty += take.Qty;
    }
    for (const auto &[key, take] : fromCarried) {
        const double left = StockWithoutBatch(key.first, key.second, docId);
        if (take.Qty > left + 1e-9) {
            take.Line->Notify(seCarriedStockShort, {take.Line->GetItemCode(), qtyWords(std::max(left, 0.0))});
            return false;
        }
    }
    for (const auto &[key, take] : takes) {
        const auto &[itemId, storeId, batch, expire] = key;
        if (FCarriedBatches.count({itemId, storeId, batch}))
            continue;
        // The batch's movements by the other documents, in the order stock is costed in
        // (date, then document), read under lock: the rows another till committed since
        // this transaction began are counted too. The item's stock row is locked already,
        // so no other save of the item can add to them before this one ends.
        std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
            QStringLiteral("SELECT IFNULL(d.DocDate, 0) AS DD, dd.DocId, SUM((dd.UnitQty + dd.BonusQty) * "
                           "dd.UnitFactor * dd.Effect) FROM doc_det AS dd LEFT JOIN docs AS d ON d.DocId=dd.DocId "
                           "WHERE (dd.StoreId=%1) AND (dd.ItemId=%2) AND (dd.BatchNo='%3') AND (dd.Expire=%4) AND "
                           "(dd.Effect<>0) AND (dd.DocId<>%5) GROUP BY IFNULL(d.DocDate, 0), dd.DocId ORDER BY DD, "
                           "dd.DocId LOCK IN SHARE MODE")
                .arg(QString::number(storeId), QString::number(itemId), EscapeSqlText(batch), QString::number(expire),
                     QString::number(docId)));
        if (!rs)
            return false;
        // What the batch holds on the document's date, and never less afterwards: a line
        // dated back may not take what a later document has taken already.
        double running = 0, held = 0;
        bool placed = false;
        for (qint64 r = 0; r < rs->RowCount(); ++r) {
            rs->MoveTo(r);
            const int d = rs->GetFieldValue(0).toInt();
            const qint64 id = rs->GetFieldValue(1).toLongLong();
            if (!placed && (d > date || (d == date && id > docId))) {
                placed = true;
                held = running;
            }
            running += rs->GetFieldValue(2).toDouble();
            if (placed)
                held = std::min(held, running);
        }
        if (!placed)
            held = running;
        if (take.Qty > held + 1e-9) {
            take.Line->Notify(seBatchShort,
                              {batch, take.Line->GetItemCode(), qtyWords(std::max(held, 0.0)), qtyWords(take.Qty)});
            return false;
        }
    }
    return true;
}

double TStoreDocDetails::StockWithoutBatch(quint32 ItemId, int StoreId, qint64 DocId)
{
    // Read under lock: a save checks what it takes of it against this.
    std::vector<batchstock::THeldBatch> rows;
    batchstock::ReadItemBatches(this, ItemId, StoreId, DocId, true, rows);
    return batchstock::StockWithoutBatch(rows);
}

double TStoreDocDetails::BatchBookStock(quint32 ItemId, int StoreId, const QString &Batch)
{
    TStoreDoc *doc = StoreDoc();
    const qint64 docId = doc ? doc->DocId() : 0;
    std::vector<batchstock::THeldBatch> rows;
    if (!batchstock::ReadItemBatches(this, ItemId, StoreId, docId, Batch.trimmed().isEmpty(), rows))
        return 0;
    return batchstock::HeldOfBatch(rows, Batch.trimmed().isEmpty() ? QString() : Batch);
}

bool TStoreDocDetails::ConfirmExpiredBatches()
{
    TStoreDoc *doc = StoreDoc();
    if (!doc || doc->StoreEffect() == deNone || !doc->Data())
        return true;
    const int date = doc->Data()->DocDate();
    QStringList expired;
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (!l->IsMedicine() || !l->GetModified() || l->ExpireDate() <= 0 || l->ExpireDate() >= date)
            continue;
        expired << QStringLiteral("%1 %2 (%3)").arg(l->GetItemCode(), l->BatchNo(), DateToStr(l->ExpireDate()));
    }
    if (expired.isEmpty())
        return true;
    // Asked before the save's transaction begins. Where nobody can be asked (a save made by
    // the program itself), the expired batch is refused and said so.
    const TConfirmResult answer = ConfirmParentDoc(seExpiredBatches, false, {expired.join(QStringLiteral(", "))});
    if (answer == crNoAction)
        NotifyParentDoc(seBadItemExpire, {});
    return answer == crYes;
}

int TStoreDocDetails::CheckRepeatedMethode() const
{
    return FDocHelper ? FDocHelper->SettingValue(QStringLiteral("ChkRepeatedItemsMethod")).toInt() : 0;
}

int TStoreDocDetails::RepeatedItemAction() const
{
    return FDocHelper ? FDocHelper->SettingValue(QStringLiteral("ChkRepeatedItemsAction")).toInt() : 0;
}

bool TStoreDocDetails::CheckRepeatedItems()
{
    if (CheckRepeatedMethode() == 0)
        return true;
    const int action = RepeatedItemAction();
    bool yesAll = action != 0;
    bool noAll = false;
    for (int i = 0; i < Count() - 1; ++i) {
        TStoreDetItem *first = Items(i);
        if (first->ItemIdValue() == 0 || first->IsMemo())
            continue;
        TStoreDocDetailsSimple list{first};
        QString rows = QString::number(i + 1) + QLatin1Char(',');
        for (int j = i + 1; j < Count(); ++j) {
            TStoreDetItem *other = Items(j);
            // Lines of two batches are two lines, whatever their expiry.
            if (other->ItemIdValue() != first->ItemIdValue() || other->ExpireDate() != first->ExpireDate()
                || other->BatchNo() != first->BatchNo())
                continue;
            if (action == 2 && other->UnitId() != first->UnitId())
                continue;
            list.push_back(other);
            rows += QString::number(j + 1) + QLatin1Char(',');
        }
        if (list.size() < 2)
            continue;
        rows.chop(1);
        rows += QLatin1Char(' ');
        bool merge = yesAll;
        if (!yesAll && !noAll) {
            const QString what = first->GetItemCode() + QStringLiteral(" - ") + first->GetItemName();
            switch (ConfirmParentDoc(seDocRepeatedItemMerge, true, {what, rows})) {
            case crYes: merge = true; break;
            case crYesAll: merge = yesAll = true; break;
            case crNoAll: noAll = true; break;
            case crCancel: return false;
            default: break;
            }
        }
        if (merge)
            MergeItemsList(list);
    }
    return true;
}

void TStoreDocDetails::MergeItemsList(TStoreDocDetailsSimple &List)
{
    if (List.size() < 2)
        return;
    TStoreDetItem *first = List.front();
    const int f = qMax(1, first->UnitFactor());
    Money qty = first->UnitQty();
    Money bonus = first->BonusQty();
    FInMerge = true;
    for (size_t k = 1; k < List.size(); ++k) {
        TStoreDetItem *l = List[k];
        const qint64 q = std::llround(l->UnitFactor() * l->UnitQty().toDouble() * Money::Scale);
        const qint64 b = std::llround(l->UnitFactor() * l->BonusQty().toDouble() * Money::Scale);
        qty += Money::fromRaw(std::llround(double(q) / f));
        bonus += Money::fromRaw(std::llround(double(b) / f));
#if STORE_DOCS_HAVE_SERIALS
        if (l->HasSerialsList())
            first->SerialsList()->Merg(*l->SerialsList());
#endif
        Remove(l);
    }
    FInMerge = false;
    first->SetUnitQty(qty);
    first->SetBonusQty(bonus);
    first->SetsModified(true);
}

// ---- saving ------------------------------------------------------------------------

bool TStoreDocDetails::LockStockRows()
{
    TStoreDoc *doc = StoreDoc();
    if (!doc)
        return false;
    // A document that moves no stock touches no stock row.
    if (doc->StoreEffect() == deNone)
        return true;
    std::set<std::pair<int, quint32>> pairs;
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (l->ItemIdValue() == 0 || l->IsMemo() || l->IsService() || l->StoreId() <= 0)
            continue;
        pairs.insert({l->StoreId(), l->ItemIdValue()});
    }
    for (const TDocDetItemDeleted &d : FDeletedList.Lines())
        if (d.StoreId > 0 && d.ItemId != 0)
            pairs.insert({d.StoreId, d.ItemId});
    if (pairs.empty())
        return true;
    QStringList values;
    for (const auto &[store, item] : pairs)
        values << QStringLiteral("(%1,%2,0,0)").arg(QString::number(store), QString::number(item));
    // In key order, so that two savers of the same items never hold them the other way
    // round. A row that is there is locked for writing at once (an ignored duplicate would
    // take a shared lock first, and two savers upgrading theirs wait on each other for
    // ever); a missing one is made, locked the same.
    return ExecuteSimpleQuery(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock) VALUES %1 "
                                             "ON DUPLICATE KEY UPDATE Stock=Stock")
                                  .arg(values.join(QLatin1Char(','))))
           >= 0;
}

#if STORE_DOCS_HAVE_SERIALS
namespace {

// A removed stored line as its serial numbers see it.
class TRemovedSerialLine : public TSerialLine
{
public:
    TRemovedSerialLine(const TDocDetItemDeleted &Line, qint64 DocId) : FLine(Line), FDocId(DocId) {}
    quint32 SerialDetId() const override { return FLine.DetId; }
    quint32 SerialItemId() const override { return FLine.ItemId; }
    int SerialStoreId() const override { return FLine.StoreId; }
    qint64 SerialDocId() const override { return FDocId; }
    TDocEffect SerialDocEffect() const override { return FLine.SerialEffect; }
    TDocEffect SerialStoredEffect() const override { return FLine.SerialEffect; }
    bool SerialSavedBefore() const override { return true; }
    void SerialCountChanged(int Count) override { (void)Count; }

private:
    TDocDetItemDeleted FLine;
    qint64 FDocId;
};

} // namespace
#endif

bool TStoreDocDetails::SaveDeletedLines()
{
    if (FDeletedList.Count() == 0 && FDeletedList.Lines().empty())
        return true;
    QStringList ids;
    for (const TDeletedChild &d : FDeletedList.Items())
        if (d.DbId != 0 && !ids.contains(QString::number(d.DbId)))
            ids << QString::number(d.DbId);
    for (const TDocDetItemDeleted &d : FDeletedList.Lines())
        if (d.DetId != 0 && !ids.contains(QString::number(d.DetId)))
            ids << QString::number(d.DetId);
    if (ids.isEmpty())
        return true;
    TStoreDoc *doc = StoreDoc();
    const QString cond = QStringLiteral(" (DetId IN (%1)) AND (DocId=%2) ")
                             .arg(ids.join(QLatin1Char(',')), QString::number(doc->DocId()));
    const QString cols = DocDetColumns();
    if (ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc_det_deleted (%1, DeletedDate, DeletedBy) SELECT %1, %2, %3 "
                                          "FROM doc_det AS dd WHERE (dd.Effect<>0) AND %4")
                               .arg(cols, StoreDaysText(StoreNowDays()), QString::number(doc->CurrentUserId()), cond))
            < 0
        || ExecuteSimpleQuery(QStringLiteral("UPDATE doc_det_deleted SET IsDirty=1 WHERE ") + cond) < 0
        || ExecuteSimpleQuery(QStringLiteral("DELETE FROM doc_det WHERE ") + cond) < 0)
        return false;
#if STORE_DOCS_HAVE_SERIALS
    // The line objects are gone by now: the serial movements of each removed stored line are
    // taken back from what was kept when it was removed, in this save's transaction.
    std::set<quint32> done;
    for (const TDocDetItemDeleted &d : FDeletedList.Lines()) {
        if (!d.Serial || d.DetId == 0 || !done.insert(d.DetId).second)
            continue;
        TRemovedSerialLine line(d, doc->DocId());
        TStoreDetItemSerials serials(&line, GetDbEngine());
        if (!serials.Delete())
            return false;
    }
#endif
    return true;
}

void TStoreDocDetails::LoadItemDetails()
{
    // The waiting lines by store, the items of each store in one statement.
    std::map<int, std::vector<TStoreDetItem *>> waiting;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ItemDetailsPending() && Items(i)->ItemIdValue() != 0)
            waiting[Items(i)->StoreId()].push_back(Items(i));
    for (const auto &[store, lines] : waiting) {
        std::set<quint32> items;
        for (TStoreDetItem *l : lines)
            items.insert(l->ItemIdValue());
        QStringList ids;
        for (quint32 item : items)
            ids << QString::number(item);
        std::unique_ptr<TAbstractRecordSet> rs =
            CreateRecordSet(TStoreDetItem::ItemDetailsSql(ids.join(QLatin1Char(',')), store));
        if (!rs)
            return;
        std::map<quint32, qint64> rowOf;
        for (qint64 r = 0; r < rs->RowCount(); ++r)
            if (rs->MoveTo(r))
                rowOf[TBiRecord::CellId(rs.get(), 0)] = r;
        for (TStoreDetItem *l : lines) {
            const auto it = rowOf.find(l->ItemIdValue());
            l->TakeItemDetails(it != rowOf.end() && rs->MoveTo(it->second) ? rs.get() : nullptr);
        }
    }
}

namespace {

// A value the server would write by itself in a line's column that defaults to 0 or ''.
bool isColumnDefault(const TVarRec &V)
{
    switch (V.kind()) {
    case TVarRec::vkInteger:
    case TVarRec::vkInt64:
    case TVarRec::vkBoolean:
    case TVarRec::vkCurrency:
        return V.asInt64() == 0;
    case TVarRec::vkExtended:
        return V.asFloat() == 0;
    case TVarRec::vkString:
        return V.asString().isEmpty();
    default:
        return false;
    }
}

} // namespace

bool TStoreDocDetails::InsertNewRows()
{
    std::vector<TStoreDetItem *> lines;
    std::vector<TConstArray> values;
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (l->ItemIdValue() == 0 || l->DetId() != 0 || !l->GetModified() || !l->InsertsWithOthers())
            continue;
        lines.push_back(l);
        values.push_back(l->DocDetInsertValues(l->RowEffect()));
    }
    // One line gains nothing from the statement for many.
    if (lines.size() < 2)
        return true;
    // The columns that every line leaves at the column's default (0 or '': discounts, VAT,
    // batch, expiry, serial ...) are left out, for the server to fill: most lines of a
    // document use few of them, and the statement is a good deal shorter to write and to
    // read. Texts whose column defaults to NULL are always written.
    static const QStringList columns = [] {
        QStringList c = TStoreDetItem::DocDetInsertColumns().split(QLatin1Char(','));
        for (QString &n : c)
            n = n.trimmed();
        return c;
    }();
    static const QStringList formats = TStoreDetItem::DocDetInsertFormats().split(QLatin1Char(','));
    static const QSet<QString> mayLeaveOut{
        QStringLiteral("Discount"),     QStringLiteral("SPrice"),        QStringLiteral("Vat"),
        QStringLiteral("VatValue"),     QStringLiteral("VatSlicId"),     QStringLiteral("BatchNo"),
        QStringLiteral("SrcDetId"),     QStringLiteral("BonusQty"),      QStringLiteral("CostCenterId"),
        QStringLiteral("Expire"),       QStringLiteral("InvintQty"),     QStringLiteral("ActualQty"),
        QStringLiteral("Discount1"),    QStringLiteral("Discount2"),     QStringLiteral("ItemCuts"),
        QStringLiteral("ItemAdds"),     QStringLiteral("TruncDiscount"), QStringLiteral("LineProps"),
        QStringLiteral("SrNo"),         QStringLiteral("Dose"),          QStringLiteral("IntegrationResults")};
    std::vector<size_t> kept;
    for (size_t c = 0; c < size_t(columns.size()); ++c) {
        bool allDefault = mayLeaveOut.contains(columns[qsizetype(c)]);
        for (size_t r = 0; r < values.size() && allDefault; ++r)
            allDefault = c < values[r].size() && isColumnDefault(values[r][c]);
        if (!allDefault)
            kept.push_back(c);
    }
    QStringList names, fmts;
    for (size_t c : kept) {
        names << columns[qsizetype(c)];
        fmts << formats.value(qsizetype(c), QStringLiteral("0")).trimmed();
    }
    const QString fmt = fmts.join(QLatin1Char(','));
    QStringList rows;
    for (const TConstArray &v : values) {
        TConstArray row;
        row.reserve(kept.size());
        for (size_t c : kept)
            row.push_back(c < v.size() ? v[c] : TVarRec());
        rows << MakeInsertValues(fmt, row);
    }
    std::vector<qint64> ids;
    if (!InsertRowsReturning(*this, QStringLiteral("doc_det"), names.join(QStringLiteral(", ")), rows,
                             QStringLiteral("DetId"), ids))
        return false;
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i]->SetRowInserted(quint32(ids[i]));
    return true;
}

bool TStoreDocDetails::SaveBasicDetData()
{
    LoadItemDetails();
    try {
        if (!InsertNewRows())
            return false;
    } catch (const EMoneyOverflow &) {
        return false;
    }
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (l->ItemIdValue() == 0)
            continue;
        try {
            if (!l->Save())
                return false;
        }
#if STORE_DOCS_HAVE_SERIALS
        catch (const EStoreSerialError &e) {
            // A serial that cannot move: the save stops and the framework rolls it back.
            const QString text = QString::fromUtf8(e.what());
            LogError(QStringLiteral("TStoreDocDetails.SaveBasicDetData: ") + text, 0);
            if (TStoreModule *m = StoreDoc()->Module())
                m->NotifyStoreError(text);
            return false;
        }
#endif
        catch (const EMoneyOverflow &) {
            return false;
        }
    }
    return true;
}

bool TStoreDocDetails::DoModifyDocStock(bool AllowNegative, bool NewRowsOnly)
{
    TStoreDoc *doc = StoreDoc();
    QString sql;
    if (FDocHelper)
        FDocHelper->GetRawSql(QStringLiteral("RebuildDocstock"), sql);
    if (sql.trimmed().isEmpty())
        sql = QStringLiteral("CALL RebuildDocstock($DocId, $AllowNegativeStock, $NewRowsOnly);");
    sql = SFormat(sql, QStringLiteral("$DocId,$AllowNegativeStock,$NewRowsOnly"),
                  {doc->DocId(), AllowNegative ? 1 : 0, NewRowsOnly ? 1 : 0});
    QVariant n;
    const QStringList statements = SqlStatements(RemoveRemarks(sql), true, false);
    if (!AllowNegative && statements.size() == 1
        && statements.first().startsWith(QLatin1String("CALL RebuildDocstock("), Qt::CaseInsensitive)) {
        // The procedure itself answers how many items would go below zero, in the same
        // round trip.
        std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(statements.first());
        if (!rs || !rs->MoveTo(0))
            return false;
        n = rs->GetFieldValue(0);
    } else {
        if (ExecuteScript(sql) < 0)
            return false;
        if (AllowNegative)
            return true;
        // Stock is summed in doubles: a remainder within the fourth decimal of zero is zero.
        n = GetValue(QStringLiteral("SELECT COUNT(*) FROM tmp_avg_summary WHERE RemainQty < -0.00005"));
    }
    if (!n.isValid())
        return false;
    if (n.toLongLong() != 0) {
        LogError(QStringLiteral("DoModifyDocStock"), seMinusStock);
        NotifyParentDoc(seMinusStock, {});
        return false;
    }
    return true;
}

bool TStoreDocDetails::DoSave()
{
    if (!GetModified())
        return true;
    TStoreDoc *doc = StoreDoc();
    if (!doc)
        return false;
    const bool quick = doc->CanUseDetQuickSave();
    const TDocEffect effect = doc->StoreEffect();
    FNewRowsDirty = quick || effect == deNone ? 1 : 0;
    const auto dirtyBack = qScopeGuard([this] { FNewRowsDirty = 1; });
    // Lines that are all new are added at the end of their items' costing order when the
    // stock finds no other line waiting or standing after them; it reads that as of this
    // transaction's first read, which a save of its own makes after it holds the stock
    // rows. A save joined to an outer transaction may have read before, and costs its items
    // again from its lines on instead.
    TAbstractDbEngine *engine = GetDbEngine();
    bool newRowsOnly = FDeletedList.Count() == 0 && FDeletedList.Lines().empty() && engine
                       && engine->TransDepth() == 1;
    for (int i = 0; i < Count() && newRowsOnly; ++i)
        newRowsOnly = Items(i)->DetId() == 0;
    if (!LockStockRows())
        return false;
    if (!HoldSourceLines())
        return false;
    if (!CheckBatchesHeld())
        return false;
    if (!SaveDeletedLines())
        return false;
    if (!SaveBasicDetData())
        return false;
    // Every line with an item has its row now and every removed one is gone: the lines
    // tell whether the document keeps any, without asking the server.
    bool anyLine = false;
    for (int i = 0; i < Count() && !anyLine; ++i)
        anyLine = Items(i)->ItemIdValue() != 0 && Items(i)->DetId() != 0;
    if (!anyLine) {
        NotifyParentDoc(seDocDetNotify, {});
        return false;
    }
    if (!quick && effect != deNone) {
        const bool allowNegative = effect == deIncrease || doc->CanOutOfStock();
        if (!DoModifyDocStock(allowNegative, newRowsOnly))
            return false;
    }
    if (effect == deIncrease && !CheckAfterInDocSave())
        return false;
    // The framework's list is emptied after COMMIT (a rollback keeps it for a new attempt).
    return true;
}

bool TStoreDocDetails::DoDelete()
{
    TStoreDoc *doc = StoreDoc();
    if (!doc)
        return false;
    if (doc->StoreEffect() == deNone)
        return true;
    // The stock rows first, as a save takes them: a save of the same item waits here
    // instead of the two locking the rows of each other the other way round.
    if (!LockStockRows())
        return false;
    const qint64 id = doc->DocId();
    const QString cols = DocDetColumns();
    const QString docId = QString::number(id);
    if (ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc_det_deleted (%1, DeletedDate, DeletedBy) SELECT %1, %2, %3 "
                                          "FROM doc_det AS dd WHERE DocId=%4")
                               .arg(cols, StoreDaysText(StoreNowDays()), QString::number(doc->CurrentUserId()), docId))
            < 0
        || ExecuteSimpleQuery(QStringLiteral("UPDATE doc_det SET Effect=0 WHERE DocId=") + docId) < 0
        || ExecuteSimpleQuery(QStringLiteral("UPDATE doc_det_deleted SET IsDirty=1 WHERE DocId=") + docId) < 0)
        return false;
#if STORE_DOCS_HAVE_SERIALS
    for (int i = 0; i < Count(); ++i) {
        TStoreDetItem *l = Items(i);
        if (l->IsSerial() && l->DetId() != 0 && !l->SerialsList()->Delete())
            return false;
    }
#endif
    // The stock and cost of the document's items follow at once, in this transaction.
    return DoModifyDocStock(true);
}

// ---- copying -----------------------------------------------------------------------

TStoreDetItem *TStoreDocDetails::DoCopyItem(TStoreDetItem *Source)
{
    TStoreDetItem *line = Add();
    if (!line)
        return nullptr;
    line->DoCopy(Source);
    line->FSrcDetId = Source->DetId();
    line->FDetId = 0;
    line->FSourceQty = Source->UnitQty();
    line->FModified = true;
    return line;
}

bool TStoreDocDetails::LoadFromDoc(TDoc *Source, bool AsSource)
{
    (void)AsSource;
    auto *src = dynamic_cast<TStoreDoc *>(Source);
    if (!src || !src->Items())
        return true;
    TStoreDocDetails *from = src->Items();
    const std::vector<bool> &sel = StoreDoc()->SelSourceRows();
    // The copies come after the lines the document already has.
    FMySrcDoc = Source;
    for (int i = 0; i < from->Count(); ++i) {
        if (!sel.empty() && (size_t(i) >= sel.size() || !sel[size_t(i)]))
            continue;
        if (from->Items(i)->ItemIdValue() != 0)
            DoCopyItem(from->Items(i));
    }
    FMySrcDoc = nullptr;
    if (Count() > 0)
        FModified = true;
    return true;
}
