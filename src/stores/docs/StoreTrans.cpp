/*
 * Moves stock between two stores through a pair of documents, a transfer-out (205) and a
 * transfer-in (203), whose shared state sits in TransState on the transfer-out's docs_stores row.
 * The row starts at 1, becomes 2 when a transfer-in is saved against it, and goes to 3 or 4 after
 * CheckDocTransfare has compared both documents. A receiving window lists the pending rows, copies
 * the picked document's lines, and keeps its id as OtherDocId, which saving and deleting later use
 * to find the row. Because several workstations work on the same rows, the deciding checks are
 * made in the database at save time and not on the loaded fields.
 */
#include "stores/docs/StoreTrans.h"

#include <cmath>

#include "documents/DocBasicData.h"
#include "foundation/SqlTemplates.h"
#include "documents/UserPrompts.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreConsts.h"
#include "stores/StoreDetSerials.h"
#include "stores/docs/StoreDetItem.h"

namespace {

// Gives null for an unloaded list and for 0, the value that stands for "no other store chosen".
// The test on StoreId comes before the cast, since a negative number would turn into a large
// unsigned id.
TCacheListBranchItem *StoreById(int StoreId)
{
    TCacheListStores *stores = StoresList();
    if (!stores || StoreId <= 0)
        return nullptr;
    stores->EnsureLoaded();
    return stores->GetItemsByIds(quint32(StoreId));
}

// Needs a store that is not null. DocId stays 0 here, which is how UseDocStore tells a plain store
// entry from a pending transfer-out.
TTransDocListItem StoreEntry(TCacheListBranchItem *Store, TLangOption Lang)
{
    TTransDocListItem e;
    e.StoreId = int(Store->GetId());
    e.Code = Store->GetCode();
    e.Name = Store->GetAL(Lang);
    return e;
}

// The pending transfer-outs towards a store (the same rows are counted and listed).
const char *const PendingTransfersFrom =
    " FROM docs AS d INNER JOIN docs_stores AS ss ON (ss.DocId=d.DocId) WHERE (d.Deleted=0) AND (d.DocTypeId=205) "
    "AND (ss.Store2=$StoreId) AND (ss.TransState=1)";

// A line's quantity in its item's smallest unit.
qint64 QtyInBaseUnits(TStoreDetItem *Line)
{
    // Rounded and not cut, because the product is a double: 0.29 of a unit of 100 comes out as
    // 28.999..., which a plain cast would make 28 instead of 29.
    return std::llround(Line->TotalQty().toDouble() * Line->UnitFactor());
}

// Integer division drops the rest: 30 base units at a factor of 12 give 2. A factor of 0 or less
// counts as 1, so there is no division by zero.
int WholeUnits(qint64 BaseQty, int Factor)
{
    return int(BaseQty / (Factor > 0 ? Factor : 1));
}

} // namespace

// ---------------------------------------------------------------- pending transfer-outs

int TTransDocList::Load()
{
    // Cleared before the query, so a failed read leaves an empty list and not the entries of an
    // earlier one.
    FItems.clear();
    TTransStoreDoc *doc = FOwner->Doc();
    const int store = doc ? doc->CurrentStoreId() : 0;
    std::unique_ptr<TAbstractRecordSet> rs = FOwner->CreateRecordSet(
        SFormat(QStringLiteral("SELECT d.DocId, d.DocCode, ss.Store1") + QLatin1String(PendingTransfersFrom)
                    + QStringLiteral(" ORDER BY d.DocDate, d.DocId"),
                QStringLiteral("$StoreId"), {store}));
    if (!rs)
        return 0;
    const TLangOption lang = doc ? doc->Lang() : loArabic;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        // The entry carries the sending store, which becomes the transfer-in's other store. A
        // sender that the store cache doesn't hold is skipped, so this list can be shorter than
        // the count from PendingTransfersTo, which counts rows.
        TCacheListBranchItem *sender = StoreById(rs->GetValue(r, 2).toInt());
        if (!sender)
            continue;
        TTransDocListItem e = StoreEntry(sender, lang);
        e.DocId = rs->GetValue(r, 0).toLongLong();
        e.DocCode = rs->GetValue(r, 1).toString();
        // The number goes in front because one store may have several transfers waiting: number 15
        // from Main reads "[15] Main".
        e.Name = QStringLiteral("[%1] %2").arg(e.DocCode, e.Name);
        FItems.push_back(e);
    }
    return Count();
}

// ---------------------------------------------------------------- transfer data

TTransStoreDoc *TTransData::Doc() const
{
    return dynamic_cast<TTransStoreDoc *>(FDoc);
}

void TTransData::SetStore2(int Id)
{
    // Choosing the same store again must not mark the document as modified.
    if (Id == FStore2)
        return;
    FStore2 = Id;
    SetModified();
}

// The fields are set before the list is filled, since FillOtherStoresList decides by FTransState
// or FOriginalStore2. A transfer-in starts with the pending state too; its DoSave replaces it.
bool TTransData::DoNew()
{
    TTransStoreDoc *doc = Doc();
    FStore1 = doc ? doc->CurrentStoreId() : 0;
    FStore2 = 0;
    FOriginalStore2 = 0;
    FTransState = tsNotReceived;
    FillOtherStoresList();
    return true;
}

bool TTransData::DoLoad(qint64 DocId)
{
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        MakeSelectSql(QStringLiteral("docs_stores"), QStringLiteral("Store1, Store2, TransState"),
                      QStringLiteral("DocId=%1").arg(DocId), QString()));
    if (!rs) {
        LogError(QStringLiteral("DoLoadTransData"), ErrorNo());
        FillOtherStoresList();
        return false;
    }
    if (rs->RowCount() > 0 && rs->MoveTo(0)) {
        FStore1 = rs->GetValue(0, 0).toInt();
        FStore2 = rs->GetValue(0, 1).toInt();
        FTransState = TTransfareState(rs->GetValue(0, 2).toInt());
        // Must be set before FillOtherStoresList: a transfer-in with an original store offers just
        // that one and doesn't look for pending transfers.
        FOriginalStore2 = FStore2;
    }
    FillOtherStoresList();
    return true;
}

bool TTransData::DoSave()
{
    TDoc *doc = FDoc;
    // The linked document's id goes into DocId2; 0 when nothing is linked.
    const qint64 other = doc->Data() ? doc->Data()->OtherDocId() : 0;
    QString sql;
    if (IsNew())
        sql = MakeInsertSql(QStringLiteral("docs_stores"), QStringLiteral("DocId, Store1, DocId2, Store2, TransState"),
                            QStringLiteral("0,0,0,0,0"), {doc->DocId(), FStore1, other, FStore2, int(FTransState)});
    else
        sql = MakeUpdateSql(QStringLiteral("docs_stores"), QStringLiteral("DocId, Store1, DocId2, Store2, TransState"),
                            QStringLiteral("0,0,0,0,0"), QStringLiteral("DocId=%1").arg(doc->DocId()),
                            {doc->DocId(), FStore1, other, FStore2, int(FTransState)});
    if (ExecuteSimpleQuery(sql) < 0)
        return false;
    // From here on the saved store is the original one, as it would be after loading the document
    // again.
    FOriginalStore2 = FStore2;
    return ErrorNo() == 0;
}

// Store2 must be set, differ from Store1 and be among the stores offered, so FOtherStores has to
// be filled before validating. A missing own store refuses without a message; a bad other store is
// told to the user.
bool TTransData::DoValidate()
{
    if (FStore1 == 0)
        return false;
    if (FStore2 != 0 && FStore2 != FStore1)
        for (const TTransDocListItem &s : FOtherStores)
            if (s.StoreId == FStore2)
                return true;
    // Said in words: the other store is a field of the window to fill in.
    FDoc->OnCompNotify(FDoc, seTransNoOtherStore, {});
    return false;
}

// Keeps one snapshot, so a second call overwrites the first. The list of offered stores isn't part
// of it and stays as it is on a restore.
void TTransData::StateSave()
{
    TDocComponent::StateSave();
    FSaved.Store1 = FStore1;
    FSaved.Store2 = FStore2;
    FSaved.OriginalStore2 = FOriginalStore2;
    FSaved.TransState = FTransState;
}

void TTransData::StateRestore()
{
    TDocComponent::StateRestore();
    FStore1 = FSaved.Store1;
    FStore2 = FSaved.Store2;
    FOriginalStore2 = FSaved.OriginalStore2;
    FTransState = FSaved.TransState;
}

// ---- transfer-out

bool TTransDataOut::DoValidate()
{
    if (!TTransData::DoValidate())
        return false;
    // A new transfer-out has no row yet whose state could be read.
    if (IsNew())
        return true;
    // Asks the database and not FTransState, since the receiving store may have taken the transfer
    // after it was loaded here. No lock is held, so DoSave checks again. A missing row reads as 0
    // and is refused.
    return GetValue(QStringLiteral("SELECT TransState FROM docs_stores WHERE DocId=%1").arg(FDoc->DocId())).toInt()
           == tsNotReceived;
}

bool TTransDataOut::DoSave()
{
    // A stored transfer-out changes only while it is pending; the row stays locked until
    // the save ends, so a transfer-in that picks it waits and then sees what was saved.
    if (!IsNew()) {
        const QVariant state = GetValue(
            QStringLiteral("SELECT TransState FROM docs_stores WHERE DocId=%1 FOR UPDATE").arg(FDoc->DocId()));
        // A stored document without its row is refused as well; DoDelete, in contrast, lets that
        // case pass.
        if (!state.isValid() || state.toInt() != tsNotReceived)
            return false;
    }
    return TTransData::DoSave();
}

bool TTransDataOut::DoDelete()
{
    // Its stock has reached the other store once it was received: only a pending
    // transfer-out goes.
    const QVariant state =
        GetValue(QStringLiteral("SELECT TransState FROM docs_stores WHERE DocId=%1 FOR UPDATE").arg(FDoc->DocId()));
    return !state.isValid() || state.toInt() == tsNotReceived;
}

// While the transfer is new or pending, the stores other than the document's own are offered. Once
// it has been received, the list holds just the store it went to.
void TTransDataOut::FillOtherStoresList()
{
    FOtherStores.clear();
    TTransStoreDoc *doc = Doc();
    if (!doc)
        return;
    const TLangOption lang = doc->Lang();
    if (FDoc->DocId() == 0 || FTransState == tsNotReceived) {
        TCacheListStores *stores = StoresList();
        if (!stores)
            return;
        stores->EnsureLoaded();
        const int own = doc->CurrentStoreId();
        for (int i = 0; i < stores->Count(); ++i) {
            TCacheListBranchItem *s = stores->GetItems(i);
            if (s && int(s->GetId()) != own)
                FOtherStores.push_back(StoreEntry(s, lang));
        }
    } else if (TCacheListBranchItem *s = StoreById(FStore2)) {
        FOtherStores.push_back(StoreEntry(s, lang));
    }
}

// ---- transfer-in

bool TTransDataIn::DoNew()
{
    // What is pending is read again for every new transfer-in.
    FDocList.Clear();
    // The base fills the list of stores, and that reads the pending transfers only when FDocList
    // is empty, hence the clearing first.
    return TTransData::DoNew();
}

bool TTransDataIn::DoSave()
{
    // Set before the base writes the row, so the transfer-in's own row holds 0 and the state is
    // kept in one place, on the transfer-out's row.
    FTransState = tsDummy;
    if (!TTransData::DoSave())
        return false;
    const qint64 outId = FDoc->Data() ? FDoc->Data()->OtherDocId() : 0;
    // The transfer-out is taken only while it is still pending: a second transfer-in of the
    // same transfer-out changes no row and fails, so its stock is never received twice.
    const int changed = ExecuteSimpleQuery(
        QStringLiteral("UPDATE docs_stores SET DocId2=%1, TransState=2 WHERE (DocId=%2) AND (TransState=1)")
            .arg(QString::number(FDoc->DocId()), QString::number(outId)));
    // Covers both a failed statement (negative) and a transfer-out that is no longer pending (0
    // rows).
    if (changed != 1)
        return false;
    // Read again so that the transfer just received drops out of the list.
    FDocList.Load();
    return ErrorNo() == 0;
}

bool TTransDataIn::DoDelete()
{
    // The transfer-out it received waits again; one that was reviewed since keeps its
    // transfer-in.
    const qint64 outId = FDoc->Data() ? FDoc->Data()->OtherDocId() : 0;
    // The test on DocId2 lets only the transfer-in that holds the transfer-out release it. If no
    // row matches, the result is 0 and the delete is refused.
    return ExecuteSimpleQuery(QStringLiteral("UPDATE docs_stores SET DocId2=0, TransState=1 WHERE (DocId=%1) AND "
                                             "(DocId2=%2) AND (TransState=2)")
                                  .arg(QString::number(outId), QString::number(FDoc->DocId())))
           == 1;
}

void TTransDataIn::FillOtherStoresList()
{
    FOtherStores.clear();
    TTransStoreDoc *doc = Doc();
    if (!doc)
        return;
    // A stored transfer-in is bound to its sender, so no other choice is offered.
    if (FOriginalStore2 != 0) {
        if (TCacheListBranchItem *s = StoreById(FOriginalStore2))
            FOtherStores.push_back(StoreEntry(s, doc->Lang()));
        return;
    }
    if (FDocList.Count() == 0)
        FDocList.Load();
    // One entry for each transfer-out, not for each store: a sender with two pending transfers
    // stands here twice with the same StoreId and different DocIds.
    for (int i = 0; i < FDocList.Count(); ++i)
        FOtherStores.push_back(FDocList.Items(i));
}

// Works only on a transfer-in that isn't stored yet and an entry that names a transfer-out.
// Nothing is marked as received here; the transfer-out stays pending until DoSave.
bool TTransDataIn::UseDocStore(const TTransDocListItem &Item)
{
    TTransStoreDoc *doc = Doc();
    if (!doc || Item.DocId == 0 || doc->DocId() != 0)
        return false;
    TModule *m = doc->GetModule();
    if (!m)
        return false;
    // Lines taken from an earlier pick go: the document holds one transfer-out's lines.
    if (TStoreDocDetails *lines = doc->Items())
        lines->Clear();
    m->DocLoadFromDoc(Item.DocId);
    // The copies come into this document's store.
    if (TStoreDocDetails *lines = doc->Items())
        for (int i = 0; i < lines->Count(); ++i)
            lines->Items(i)->SetStoreId(doc->DocStoreId());
    // This link is what DoSave and DoDelete use to find the transfer-out's row.
    if (auto *basic = doc->Data())
        basic->SetOtherDocId(Item.DocId);
    SetStore2(Item.StoreId);
    return true;
}

// ---------------------------------------------------------------- transfer document

TCacheListBranchItem *TTransStoreDoc::OtherStore() const
{
    return FTrans ? StoreById(FTrans->Store2()) : nullptr;
}

void TTransStoreDoc::SetOtherStore(int StoreId)
{
    if (!FTrans || StoreId == 0)
        return;
    if (StoreId == FTrans->Store1()) {
        OnError(QStringLiteral("SetOtherStore"), seDocDetNotify);
        // The document passes itself as the sender, because DoNotifyUser tells this use of 2015
        // from the "no lines" one by the sender.
        if (TModule *m = GetModule())
            m->NotifyUser(this, seDocDetNotify, {});
        return;
    }
    FTrans->SetStore2(StoreId);
}

bool TTransStoreDoc::DoLoadFromDoc(TDoc *Source, bool AsSource)
{
    if (!IsTransIn())
        return TStoreDoc::DoLoadFromDoc(Source, AsSource);
    // An earlier selection of rows must not limit the copy. TStoreDoc's own step is passed over by
    // calling TCustomDoc directly.
    FSelSourceRows.clear();
    return TCustomDoc::DoLoadFromDoc(Source, AsSource);
}

// The document type decides the component here, so it has to be known before this runs. FTrans
// only points to the component.
void TTransStoreDoc::CreateComponents()
{
    TStoreDoc::CreateComponents();
    if (IsTransIn())
        FTrans = AddComponent<TTransDataIn>();
    else
        FTrans = AddComponent<TTransDataOut>();
}

bool TTransStoreDoc::GetUpdatable()
{
    if (!TStoreDoc::GetUpdatable())
        return false;
    // Until the document and its row are stored there is no state that could forbid a change.
    if (!FTrans || FTrans->IsNew() || DocId() == 0)
        return true;
    // A stored transfer-in can't be changed, only deleted. The state used here is the loaded one;
    // the save checks the row again.
    return !IsTransIn() && FTrans->TransState() == tsNotReceived;
}

// ---------------------------------------------------------------- module

TTransStoreDoc *TStoreTransModule::Doc() const
{
    return dynamic_cast<TTransStoreDoc *>(TModule::Doc());
}

void TStoreTransModule::RegisterModuleErrors()
{
    TStoreModuleGrid::RegisterModuleErrors();
    // 2015 is taken by the store module's "no lines" text; this module words its own.
    RegisterError(seDocDetNotify, QStringLiteral("DocRepeatedItemMerge"));
    RegisterError(seTransNoOtherStore, QStringLiteral("TransNoOtherStore"));
    RegisterError(seTransNotPending, QStringLiteral("TransNotPending"));
}

void TStoreTransModule::DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values)
{
    // The same store on both sides: said plainly (the general error table keeps the store
    // module's text for this number).
    if (MsgCode == seDocDetNotify && Sender == static_cast<void *>(TModule::Doc())) {
        Handled = true;
        UserNotify(unWarning, TMyErrorList::GetMsgById(QStringLiteral("TransSameStore")));
        return;
    }
    // The other store missing, in the words of the window's field: "To store" of a
    // transfer-out, "From store" of a transfer-in.
    if (MsgCode == seTransNoOtherStore || MsgCode == seTransNotPending) {
        Handled = true;
        TTransStoreDoc *doc = Doc();
        const bool in = doc && doc->IsTransIn();
        UserNotify(unWarning, TMyErrorList::GetMsgById(MsgCode == seTransNotPending ? QStringLiteral("TransNotPending")
                                                       : in                         ? QStringLiteral("TransInNoOtherStore")
                                                                                    : QStringLiteral("TransNoOtherStore")));
        return;
    }
    TStoreModuleGrid::DoNotifyUser(Handled, Sender, MsgCode, Values);
}

std::unique_ptr<TDoc> TStoreTransModule::GetDocClass(qint16 DocType)
{
    return TDoc::Make<TTransStoreDoc>(this, DocType);
}

bool TStoreTransModule::SetSourceDoc(qint64 DocId)
{
    // The base's result is returned whatever happens below: preselecting the other store is only a
    // help.
    const bool ok = TStoreModuleGrid::SetSourceDoc(DocId);
    TTransStoreDoc *doc = Doc();
    TTransData *trans = doc ? doc->TransData() : nullptr;
    if (!trans || trans->OtherStores().empty())
        return ok;
    // The source document's store is proposed as the other store if it is offered. The document's
    // own store isn't in a transfer-out's list, so it is not preselected.
    const qint64 store = GetDocStore(DocId);
    for (const TTransDocListItem &s : trans->OtherStores())
        if (s.StoreId == store) {
            trans->SetStore2(int(store));
            break;
        }
    return ok;
}

bool TStoreTransModule::DocLoadFromDoc()
{
    TTransStoreDoc *doc = Doc();
    if (!doc || !doc->IsTransIn())
        return TStoreModuleGrid::DocLoadFromDoc();
    qint64 id = 0;
    // Without an installed picker, or when it gives no id, nothing is changed.
    if (!FGetOtherDocId || !FGetOtherDocId(this, mpNone, 0, id) || id == 0)
        return false;
    return ReceiveTransfer(id);
}

bool TStoreTransModule::ReceiveTransfer(qint64 DocId)
{
    TTransStoreDoc *doc = Doc();
    auto *in = doc && doc->IsTransIn() ? dynamic_cast<TTransDataIn *>(doc->TransData()) : nullptr;
    if (!in || doc->DocId() != 0)
        return false;
    // What waits for this store is read again: another workstation may have received it.
    in->DocList().Load();
    for (int i = 0; i < in->DocList().Count(); ++i)
        if (in->DocList().Items(i).DocId == DocId) {
            // A copy, because Items returns a reference into the list's vector, which a later Load
            // or Clear would leave dangling.
            const TTransDocListItem item = in->DocList().Items(i);
            // Rebuilds the offered stores from the list just read; DoValidate looks for the sender
            // there and would refuse one missing from an older list.
            in->FillOtherStoresList();
            return in->UseDocStore(item);
        }
    // Reached for another document type, another receiving store or a transfer already received;
    // the user gets the same text for all of these.
    NotifyUser(doc, seTransNotPending, {});
    return false;
}

int TStoreTransModule::PendingTransfersTo(int StoreId, TDbObject *Db)
{
    if (!Db)
        return 0;
    return Db->GetValue(SFormat(QStringLiteral("SELECT COUNT(*)") + QLatin1String(PendingTransfersFrom),
                                QStringLiteral("$StoreId"), {StoreId}))
        .toInt();
}

bool TStoreTransModule::CanDocNew(TDocCheckStates &Refusals)
{
    // The result can be ignored, as the base's refusals are collected in the set that decides at
    // the end.
    TStoreModuleGrid::CanDocNew(Refusals);
    // A transfer-in needs a work store and at least one transfer waiting for it. The store is
    // tested first, so no count is run without one.
    if (FDocType == 203 && (!GetWorkStore() || PendingTransfersTo(WorkStoreId(), this) == 0))
        Refusals.Include(dprmCustom);
    return Refusals.Empty();
}

void TStoreTransModule::TranslateError(TDocCheckStates Refusals, QString &Text)
{
    TStoreModuleGrid::TranslateError(Refusals, Text);
    if (Refusals.Contains(dprmCustom))
        Text += QStringLiteral("\\n") + TMyErrorList::GetMsgById(QStringLiteral("NoTransfareDocs"));
}

// Index 1 is the document's own store and 2 the other one, for both directions; other indexes give
// 0.
int TStoreTransModule::StoreIdxToStoreId(int Index)
{
    TTransStoreDoc *doc = Doc();
    TTransData *trans = doc ? doc->TransData() : nullptr;
    if (!trans)
        return TStoreModuleGrid::StoreIdxToStoreId(Index);
    if (Index == 1)
        return trans->Store1();
    if (Index == 2)
        return trans->Store2();
    return 0;
}

// ---------------------------------------------------------------- review

TStoreTransDefList CompareTransferLines(TStoreDocDetails *Sent, TStoreDocDetails *Received)
{
    TStoreTransDefList diffs;
    std::vector<TStoreDetItem *> left;
    for (int i = 0; Received && i < Received->Count(); ++i)
        if (Received->Items(i)->ItemIdValue() != 0)
            left.push_back(Received->Items(i));
    for (int i = 0; Sent && i < Sent->Count(); ++i) {
        TStoreDetItem *s = Sent->Items(i);
        if (s->ItemIdValue() == 0)
            continue;
        const qint64 sent = QtyInBaseUnits(s);
        // The received lines are searched from the last one back; a line alike with the
        // same quantity is taken first, so that documents that agree line for line show no
        // difference where an item stands on several lines.
        auto match = left.end();
        // With 5 and then 3 received of an item, a sent 5 would meet the 3 first when searching
        // from the end. The first pass wants equal quantities and finds the 5; the second takes
        // any line alike.
        for (const bool sameQty : {true, false}) {
            // Advancing the reverse iterator by one before base() gives the forward iterator to
            // the same element, which erase needs.
            for (auto it = left.rbegin(); it != left.rend() && match == left.end(); ++it)
                if (s->CompareWith(*it, false) && (!sameQty || QtyInBaseUnits(*it) == sent))
                    match = std::next(it).base();
            if (match != left.end())
                break;
        }
        if (match == left.end()) {
            diffs.push_back({s->ItemIdValue(), s->UnitId(), WholeUnits(sent, s->UnitFactor()), 0});
            continue;
        }
        const qint64 got = QtyInBaseUnits(*match);
        if (got != sent)
            diffs.push_back(
                {s->ItemIdValue(), s->UnitId(), WholeUnits(sent, s->UnitFactor()), WholeUnits(got, s->UnitFactor())});
        // A received line answers for one sent line only. Its quantity is read before this, since
        // erasing invalidates the iterator.
        left.erase(match);
    }
    // What is left was received without a sent line to match, so the sent quantity is 0 and the
    // unit is the received line's.
    for (TStoreDetItem *r : left)
        diffs.push_back({r->ItemIdValue(), r->UnitId(), 0, WholeUnits(QtyInBaseUnits(r), r->UnitFactor())});
    return diffs;
}

bool CheckDocTransfare(qint64 OutDocId, qint64 InDocId, TAbstractDbEngine *Engine)
{
    TAbstractDbEngine *engine = Engine ? Engine : StoresDbEngine();
    auto sent = MakeModule<TStoreModule>(qint16(205), engine);
    auto received = MakeModule<TStoreModule>(qint16(203), engine);
    if (!sent->DocLoad(OutDocId) || !received->DocLoad(InDocId))
        return false;
    // Both documents are read and compared before the transaction starts, which keeps it down to
    // the writes.
    const TStoreTransDefList diffs = CompareTransferLines(sent->Doc()->Items(), received->Doc()->Items());
    TDbObject db(engine);
    TTransactionGuard trans(engine);
    if (!trans.Ok())
        return false;
    // The differences are written before the state is changed; they stay only if the update below
    // takes the row and the commit succeeds.
    for (const TStoreTransDef &d : diffs) {
        const QString sql =
            MakeInsertSql(QStringLiteral("doc_trans_deviance"), QStringLiteral("DocId, ItemId, UnitId, SrcQty, DstQty, Notes"),
                          QStringLiteral("0,0,0,0,0,1"), {OutDocId, d.ItemId, d.UnitId, d.SrcQty, d.DstQty, QString()});
        if (db.ExecuteSimpleQuery(sql) < 0)
            return false;
    }
    // The review takes the transfer only while it is received and not reviewed yet: a
    // second review of the same transfer changes nothing.
    const int changed = db.ExecuteSimpleQuery(
        QStringLiteral("UPDATE docs_stores SET TransState = %1 WHERE (DocId=%2) AND (TransState=2)")
            .arg(QString::number(diffs.empty() ? int(tsIdentical) : int(tsDifference)), QString::number(OutDocId)));
    // No row changed means the transfer was reviewed meanwhile or isn't received any more. Leaving
    // without Commit also drops the differences inserted above.
    if (changed != 1)
        return false;
    return trans.Commit();
}

bool UpgradeStoreTransfers(TDbObject *Db)
{
    if (!Db || !Db->GetDbEngine())
        return false;
    // The order matters: the schema part runs before the seed part. The first failure ends the
    // step.
    for (const char *part : {"schema/06_stores_transfers.sql", "seed/06_stores_transfers.sql"}) {
        // A script: its statements one by one.
        QString sql = MakeDbPartSql(QLatin1String(part));
        // An empty text means the script wasn't found and counts as a failure, so the step doesn't
        // report success without having run it.
        if (sql.isEmpty() || Db->GetDbEngine()->ExecuteMultiQuery(sql) < 0)
            return false;
    }
    return true;
}
