/*
 * Gives the parts of a document their common behaviour: life cycle and flags, rows and collections
 * of rows, header fields, and tracking. Save, New, Load and Delete each wrap a Do method and
 * settle the modified and new flags by its result. Changes travel upward, from a row to its
 * component and on to the document, but are held back while a component loads. Around a
 * transaction, StateSave records the state beforehand; StateRestore puts it back after a rollback,
 * and StatePurge settles it after success.
 */
#include "documents/DocComponent.h"

#include <QDate>
#include <cmath>
#include <QTime>

#include "documents/Doc.h"
#include "foundation/db/AbstractRecordSet.h"

// ---- TDocComponent -------------------------------------------------------------------

TDocComponent::TDocComponent(TDoc *Doc) : TDbObject(Doc ? Doc->GetDbEngine() : nullptr), FDoc(Doc)
{
}

TDocComponent::~TDocComponent() = default;

// Sets the flag and tells the document, without the DoComponentAction call that InternalModified
// makes.
void TDocComponent::SetModified()
{
    FModified = true;
    NotifyDocForAction(this, dcaModify);
}

void TDocComponent::StateSave()
{
    FSavedModified = FModified;
    FSavedIsNew = FIsNew;
}

// Save clears both flags as soon as its own part succeeds. If the transaction is rolled back later
// they must return, or the next save would take the component as already written.
void TDocComponent::StateRestore()
{
    FModified = FSavedModified;
    FIsNew = FSavedIsNew;
}

void TDocComponent::StatePurge()
{
    ResetModified();
}

// For actions the component itself carries out on a row. It goes past ChildTakeAction, so the
// row's DoTakeAction does not run, and just the three actions that change the collection reach
// OnChildModified.
void TDocComponent::InternalChildAction(TDocCompAction Action, TDocChild *Child)
{
    Child->SetLastAction(Action);
    if (Action == dcaChildAdd || Action == dcaChildRemove || Action == dcaChildDelete)
        OnChildModified(Child, true);
}

// Without a document there is nobody to ask, and the answer is yes.
TConfirmResult TDocComponent::OnChildConfirm(TDocChild *Child, int MsgCode, bool WithCancel,
                                             const QVariantList &Values)
{
    return FDoc ? FDoc->OnCompConfirm(Child, MsgCode, WithCancel, Values) : crYes;
}

// The flags are cleared only after DoSave succeeds: TDocTracking reads FIsNew inside it, and a
// failed component must still count as unsaved.
bool TDocComponent::Save()
{
    const bool ok = DoSave();
    if (ok) {
        ResetModified();
        FIsNew = false;
    }
    return ok;
}

bool TDocComponent::New()
{
    // Set before DoNew so that the code it runs already sees a new component; a failure takes it
    // back.
    FIsNew = true;
    const bool ok = DoNew();
    FIsNew = ok;
    if (ok)
        ResetModified();
    return ok;
}

bool TDocComponent::Load(qint64 DocId)
{
    // While this is set NotifyDocForAction sends nothing, so filling the fields does not look like
    // editing.
    FIsLoading = true;
    bool ok = false;
    try {
        ok = DoLoad(DocId);
    } catch (...) {
        // Left set by an exception, the flag would keep the component silent towards its document
        // from then on.
        FIsLoading = false;
        throw;
    }
    FIsLoading = false;
    if (ok) {
        FIsNew = false;
        FModified = false;
    }
    return ok;
}

bool TDocComponent::Delete()
{
    const bool ok = DoDelete();
    if (ok)
        FModified = false;
    return ok;
}

// The component reacts first and the document after it; with Notify false the component's own
// reaction still runs.
void TDocComponent::InternalModified(bool Notify)
{
    FModified = true;
    DoComponentAction(dcaModify);
    if (Notify)
        NotifyDocForAction(this, dcaModify);
}

// Comp is the component itself or one of its rows, as OnChildAction passes the row. Nothing is
// sent while loading, under DontNotifyDoc, or without a document.
void TDocComponent::NotifyDocForAction(void *Comp, TDocCompAction Action)
{
    if (!FIsLoading && !DontNotifyDoc && FDoc)
        FDoc->OnCompNotifyAction(Comp, Action);
}

// Unlike actions, messages also pass while the component is loading, so a load can report its
// problems.
void TDocComponent::NotifyParentDoc(int MsgCode, const QVariantList &Values)
{
    if (FDoc)
        FDoc->OnCompNotify(this, MsgCode, Values);
}

TConfirmResult TDocComponent::ConfirmParentDoc(int MsgCode, bool WithCancel, const QVariantList &Values)
{
    return FDoc ? FDoc->OnCompConfirm(this, MsgCode, WithCancel, Values) : crYes;
}

void TDocComponent::NotifyFriend(TDocComponent *Friend, int Value)
{
    if (Friend)
        Friend->OnFriendNotify(this, Value);
}

// Saving, validating and selecting leave the content as it is and so skip OnChildModified. With
// Notify false the component still handles the change, but the document is not told.
void TDocComponent::OnChildAction(TDocChild *Child, TDocCompAction Action, bool Notify)
{
    if (Action == dcaChildAdd || Action == dcaChildLoad || Action == dcaChildModify || Action == dcaChildDelete)
        OnChildModified(Child, Notify);
    if (Notify && !FIsLoading)
        NotifyDocForAction(Child, Action);
}

void TDocComponent::OnChildNotify(TDocChild *Child, int MsgCode, const QVariantList &Values)
{
    if (FDoc)
        FDoc->OnCompNotify(Child, MsgCode, Values);
}

// A component without a document logs through its database base class.
void TDocComponent::DoLog(const QString &Text)
{
    if (FDoc)
        FDoc->DoLog(Text);
    else
        TDbObject::DoLog(Text);
}

// A database error carries its message and SQL statement along; another error passes on just the
// caller and the number.
void TDocComponent::NotifyError(bool IsDbError)
{
    if (!FDoc)
        return;
    if (IsDbError)
        FDoc->OnDbError(ErrorCaller(), ErrorNo(), ErrorMsg(), ErrorSql());
    else
        FDoc->OnError(ErrorCaller(), ErrorNo());
}

// ---- Rows ------------------------------------------------------------------------------

TDocChild::TDocChild(TDocComponent *Owner, const QVariantList &Values) : FOwner(Owner)
{
    Q_UNUSED(Values);
}

TDocChild::~TDocChild() = default;

// The flag is settled before DoTakeAction and the owner are called, so both see the row's final
// state. Actions not named here leave the flag as it was.
void TDocChild::ChildTakeAction(TDocCompAction Action, bool Notify)
{
    FLastAction = Action;
    if (Action == dcaChildLoad || Action == dcaChildSave || Action == dcaChildDelete)
        FModified = false;
    else if (Action == dcaChildModify)
        FModified = true;
    DoTakeAction(Action);
    if (FOwner)
        FOwner->OnChildAction(this, Action, Notify);
}

void TDocChild::ChildNotify(int MsgCode, const QVariantList &Values)
{
    if (FOwner)
        FOwner->OnChildNotify(this, MsgCode, Values);
    OnChildNotify(MsgCode, Values);
}

TCollectionDocChild::TCollectionDocChild(TDocComponent *Owner, const QVariantList &Values)
    : TDocChild(Owner, Values)
{
}

// 0 stands for a row without an item; ChkLastItem and both AddItem lookups rely on it.
quint32 TCollectionDocChild::ItemId()
{
    TBiRecord *r = GetObj();
    return r ? r->GetId() : 0;
}

QString TCollectionDocChild::ItemCode()
{
    TBiRecord *r = GetObj();
    return r ? r->GetCode() : QString();
}

QString TCollectionDocChild::ItemName()
{
    TBiRecord *r = GetObj();
    if (!r)
        return QString();
    // A row outside a document has no language of its own to follow and uses WorkLang.
    const TLangOption lang = (FOwner && FOwner->Doc()) ? FOwner->Doc()->Lang() : WorkLang;
    return r->GetAL(lang);
}

// A moved row is marked so that the next save writes its new position; nobody is notified.
void TCollectionDocChild::SetOrderIdx(int Value)
{
    if (Value == FOrderIdx)
        return;
    FOrderIdx = Value;
    FModified = true;
}

void TCollectionDocChild::ClearData()
{
    // With the id at 0 the row counts as not stored, and MySaveItems writes it even if it is
    // unmodified.
    SetDbId(0);
    FOrderIdx = 0;
    if (TBiRecord *r = GetObj())
        r->Clear();
}

void TCollectionDocChild::AfterSave(bool Success)
{
    if (Success) {
        FIsNew = false;
        // A new row may have received an id that the rollback took away. A row that was stored
        // before keeps its id, and its modified flag stays as it is.
        FModified = false;
    } else if (FIsNew) {
        SetDbId(0);
    }
}

// Copies into the row's own record, so the row does not hold on to Rec. False when either record
// is missing.
bool TCollectionDocChild::LoadByObj(TBiRecord *Rec)
{
    TBiRecord *r = GetObj();
    if (!r || !Rec)
        return false;
    TAbstractBiNames::DoCopy(Rec, r);
    return true;
}

bool TCollectionDocChild::DoNew()
{
    ClearData();
    FIsNew = true;
    // Taken as a load rather than an addition: that leaves the row unmodified, and Notify false
    // keeps the document from being told.
    ChildTakeAction(dcaChildLoad, false);
    return true;
}

void TCollectionDocDeleted::AddItem(TCollectionDocChild *Child)
{
    // Just the two ids are kept, as the row itself is destroyed soon after it leaves the
    // collection.
    FItems.push_back(TDeletedChild{Child->GetDbId(), Child->ItemId()});
}

// ---- TCollectionDocComponent -----------------------------------------------------------

TCollectionDocComponent::TCollectionDocComponent(TDoc *Doc) : TDocComponent(Doc)
{
}

TCollectionDocComponent::~TCollectionDocComponent()
{
    // Rows may call back into the collection while they go.
    while (!FList.empty())
        FList.pop_back();
}

// FModified is not consulted: the collection counts as changed when a stored row awaits deletion
// or a present row is modified.
bool TCollectionDocComponent::GetModified() const
{
    if (TCollectionDocDeleted *d = GetDeletedList(); d && d->Count() > 0)
        return true;
    for (const auto &row : FList)
        if (row->GetModified())
            return true;
    return false;
}

void TCollectionDocComponent::ResetModified()
{
    TDocComponent::ResetModified();
    for (const auto &row : FList)
        row->ResetModified();
}

bool TCollectionDocComponent::DoNew()
{
    Clear();
    const bool ok = NewItems();
    // Rows that NewItems puts in are part of the starting state and do not count as a change.
    FModified = false;
    return ok;
}

// Runs in a fixed order: the before step, the rows, the deleted rows, the after step. The first
// failure ends it, and an unchanged collection succeeds without running any of them.
bool TCollectionDocComponent::DoSave()
{
    if (!GetModified())
        return true;
    if (!MySaveBefore())
        return false;
    if (!MySaveItems())
        return false;
    TCollectionDocDeleted *d = GetDeletedList();
    if (d && d->Count() > 0) {
        if (!MySaveDeletedItems())
            return false;
        // Their rows are gone now; a rolled-back transaction brings the list back.
        d->Clear();
    }
    return MySaveAfter();
}

bool TCollectionDocComponent::MySaveItems()
{
    for (const auto &row : FList) {
        // A row is skipped only when it is both unmodified and stored. Of rows with ids 7, 8 and 0
        // where just 8 was changed, 8 and the third are saved.
        if (!row->GetModified() && row->GetDbId() != 0)
            continue;
        if (!row->Save())
            return false;
    }
    return true;
}

// CanDeleteItems is asked before the first row is touched, so a refusal leaves the rows as they
// were.
bool TCollectionDocComponent::DoDelete()
{
    if (!CanDeleteItems())
        return false;
    for (const auto &row : FList)
        if (!row->Delete())
            return false;
    return true;
}

bool TCollectionDocComponent::DoValidate()
{
    // The unfilled last row goes first; otherwise a collection holding nothing else would pass the
    // test for emptiness.
    ChkLastItem();
    if (FList.empty() && !CanBeEmpty()) {
        NotifyParentDocNoChildrenInCollection();
        return false;
    }
    // Unchanged rows are not checked again, but the test for an empty collection above applies to
    // them as well.
    if (!GetModified())
        return true;
    if (!MyValidateBefore())
        return false;
    for (const auto &row : FList)
        if (!row->Validate())
            return false;
    return MyValidateAfter();
}

// MyLoad1 runs before the rows are read and MyLoad2 once they are in the list. An empty SQL text
// counts as a failed load.
bool TCollectionDocComponent::DoLoad(qint64 DocId)
{
    Clear();
    if (!MyLoad1(DocId))
        return false;
    QString sql;
    GetLoadSql(sql, DocId);
    if (sql.isEmpty())
        return false;
    if (!DoLoadX(sql, true))
        return false;
    return MyLoad2(DocId);
}

std::unique_ptr<TAbstractRecordSet> TCollectionDocComponent::DoCreateRecset(const QString &Sql)
{
    return CreateRecordSet(Sql);
}

bool TCollectionDocComponent::DoLoadX(const QString &Sql, bool StopOnError)
{
    std::unique_ptr<TAbstractRecordSet> rs = DoCreateRecset(Sql);
    if (!rs)
        return false;
    // The earlier value is put back at the end instead of false: called from within Load, the
    // component is still loading when MyLoad2 runs.
    const bool wasLoading = FIsLoading;
    FIsLoading = true;
    bool result = true;
    try {
        const qint64 n = rs->RowCount();
        for (qint64 i = 0; i < n; ++i) {
            rs->MoveTo(i);
            TCollectionDocChild *row = CreateItem({});
            if (!row) {
                result = false;
                if (StopOnError)
                    break;
                continue;
            }
            // Ownership passes from FPending to the list; the object does not move, so row stays
            // valid.
            FList.push_back(std::move(FPending));
            result = row->LoadFromRecordSet(rs.get());
            if (!result && StopOnError)
                break;
            // Set directly, as SetOrderIdx would mark the row as modified. Positions follow the
            // order of the result, from 0.
            row->FOrderIdx = int(i);
            row->FModified = false;
        }
    } catch (...) {
        // A row created but not yet in the list is released before the exception goes on.
        FPending.reset();
        FIsLoading = wasLoading;
        throw;
    }
    FIsLoading = wasLoading;
    return result;
}

// Searches in list order and returns the first match; rows without a record are passed over.
TCollectionDocChild *TCollectionDocComponent::DoGetItemByCode(const QString &Code)
{
    for (const auto &row : FList)
        if (TBiRecord *r = row->GetObj(); r && r->GetCode() == Code)
            return row.get();
    return nullptr;
}

TCollectionDocChild *TCollectionDocComponent::DoGetItemById(quint32 Id)
{
    for (const auto &row : FList)
        if (TBiRecord *r = row->GetObj(); r && r->GetId() == Id)
            return row.get();
    return nullptr;
}

void TCollectionDocComponent::DoClear()
{
    // The snapshot holds plain pointers to rows and must go with them: a later row could be given
    // an old row's address and be mistaken for it in StateRestore.
    FItemIndex = -1;
    FRowSnapshot.clear();
    FList.clear();
    // Emptied as well, so a clear does not lead to deletions in the database; ClearItems is the
    // way to empty the list and have the stored rows deleted.
    if (TCollectionDocDeleted *d = GetDeletedList())
        d->Clear();
    NotifyDocForAction(this, dcaClear);
}

TCollectionDocChild *TCollectionDocComponent::DoInsert(int Index)
{
    TCollectionDocChild *row = CreateItem({});
    if (!row)
        return nullptr;
    // With three rows, 0 to 2 insert before that row, while -1 and 3 append.
    if (Index < 0 || Index >= Count())
        FList.push_back(std::move(FPending));
    else
        FList.insert(FList.begin() + Index, std::move(FPending));
    // Rows pushed down get a new position and are marked for saving: inserting at 1 among three
    // turns positions 1 and 2 into 2 and 3. During a load DoLoadX gives the positions itself.
    if (!FIsLoading)
        ResetItemsOrder();
    InternalChildAction(dcaChildAdd, row);
    return row;
}

// Here there is no row type, and CreateItem then returns null; a collection supplies its own rows
// by overriding this.
std::unique_ptr<TCollectionDocChild> TCollectionDocComponent::GetItemClass(const QVariantList &Values)
{
    Q_UNUSED(Values);
    return nullptr;
}

TCollectionDocChild *TCollectionDocComponent::CreateItem(const QVariantList &Values)
{
    // The row waits in FPending until the caller moves it into the list. One that is not taken is
    // destroyed by the next call.
    FPending = GetItemClass(Values);
    if (!FPending)
        return nullptr;
    // The owner is set before AfterCreate and New, because New already reports to it through
    // ChildTakeAction.
    FPending->FOwner = this;
    FPending->AfterCreate();
    FPending->New();
    FPending->FModified = false;
    return FPending.get();
}

void TCollectionDocComponent::ResetItemsOrder()
{
    for (int i = 0; i < Count(); ++i)
        FList[size_t(i)]->SetOrderIdx(i);
}

// Drops a last line that has no item. If it was stored, Remove also records it for deletion.
void TCollectionDocComponent::ChkLastItem()
{
    if (FList.empty())
        return;
    TCollectionDocChild *last = FList.back().get();
    if (last->ItemId() == 0)
        Remove(Count() - 1);
}

// Compares addresses and never reads through Child, so StateRestore can ask about a row that may
// be gone.
int TCollectionDocComponent::IndexOf(const TCollectionDocChild *Child) const
{
    for (int i = 0; i < Count(); ++i)
        if (FList[size_t(i)].get() == Child)
            return i;
    return -1;
}

// Unsaved rows share the id 0, so asking for 0 finds the first of them.
int TCollectionDocComponent::IndexOfDbId(quint32 DbId) const
{
    for (int i = 0; i < Count(); ++i)
        if (FList[size_t(i)]->GetDbId() == DbId)
            return i;
    return -1;
}

TCollectionDocChild *TCollectionDocComponent::AddItem()
{
    // An unfilled last row is dropped first, so repeated calls do not pile up empty lines.
    ChkLastItem();
    return Insert(-1);
}

TCollectionDocChild *TCollectionDocComponent::AddItem(quint32 Id)
{
    TCollectionDocChild *row = AddItem();
    if (!row)
        return nullptr;
    row->LoadById(Id);
    // No item after the lookup means the id was not found: the row is taken out again and the
    // caller gets null. Listeners have seen both the addition and the removal.
    if (row->ItemId() != 0) {
        SetItemIndex(Count() - 1);
        return row;
    }
    Remove(row);
    return nullptr;
}

TCollectionDocChild *TCollectionDocComponent::AddItem(const QString &Code)
{
    TCollectionDocChild *row = AddItem();
    if (!row)
        return nullptr;
    row->LoadByCode(Code);
    // An unknown code is handled as an unknown id is: the added row is removed and null returned.
    if (row->ItemId() != 0) {
        SetItemIndex(Count() - 1);
        return row;
    }
    Remove(row);
    return nullptr;
}

bool TCollectionDocComponent::Remove(int Index)
{
    if (Index < 0 || Index >= Count())
        return false;
    // The row is moved out before its place is erased, so it can still be passed to the deleted
    // list and to listeners.
    std::unique_ptr<TCollectionDocChild> row = std::move(FList[size_t(Index)]);
    FList.erase(FList.begin() + Index);
    if (row->GetDbId() != 0)
        if (TCollectionDocDeleted *d = GetDeletedList())
            d->AddItem(row.get());
    // Count is already one lower here. Removing 1 of three rows renumbers the one behind it;
    // removing the last leaves nothing to renumber.
    if (Index < Count())
        ResetItemsOrder();
    // The row goes when this returns, also when a listener raises.
    InternalChildAction(dcaChildRemove, row.get());
    return true;
}

// Records the stored rows so that the next save deletes them, then empties the list without
// telling the document.
void TCollectionDocComponent::ClearItems()
{
    TCollectionDocDeleted *d = GetDeletedList();
    for (const auto &row : FList)
        if (d && row->GetDbId() != 0)
            d->AddItem(row.get());
    FList.clear();
}

void TCollectionDocComponent::SetItemIndex(int i)
{
    if (i >= 0 && i < Count()) {
        FItemIndex = i;
        NotifyDocForAction(this, dcaChildSelected);
    } else {
        // An index out of range leaves FItemIndex as it was and just reports that nothing was
        // selected.
        NotifyDocForAction(this, dcaChildNotSelected);
    }
}

// Taken before the save, which clears the rows' flags and empties the deleted list; both are
// needed again if the transaction is rolled back.
void TCollectionDocComponent::StateSave()
{
    TDocComponent::StateSave();
    FRowSnapshot.clear();
    for (const auto &row : FList)
        FRowSnapshot.push_back({row.get(), row->FModified, row->FIsNew, row->FOrderIdx});
    FDeletedSnapshot.clear();
    if (TCollectionDocDeleted *d = GetDeletedList())
        FDeletedSnapshot = d->Items();
    // Tells a snapshot of an empty collection from no snapshot at all.
    FHasSnapshot = true;
}

void TCollectionDocComponent::StateRestore()
{
    TDocComponent::StateRestore();
    for (const auto &row : FList)
        row->AfterSave(false);
    // Without a snapshot, dropping the ids of rows still marked new is as far as the restore can
    // go.
    if (!FHasSnapshot)
        return;
    // Rows keep the flags they had before the transaction: a line that was new or changed
    // is written again at the next save.
    for (const TRowState &s : FRowSnapshot) {
        // A row removed since the snapshot is skipped before its pointer is followed.
        if (IndexOf(s.Row) < 0)
            continue;
        s.Row->FModified = s.Modified;
        s.Row->FIsNew = s.IsNew;
        s.Row->FOrderIdx = s.OrderIdx;
        // The id came from an insert that was rolled back; 0 makes MySaveItems write the row
        // again.
        if (s.IsNew)
            s.Row->SetDbId(0);
    }
    if (TCollectionDocDeleted *d = GetDeletedList())
        d->Items() = FDeletedSnapshot;
    FRowSnapshot.clear();
    FDeletedSnapshot.clear();
    FHasSnapshot = false;
}

// The written state now holds: rows give up their new and modified marks, and the snapshot and the
// deleted list are no longer needed.
void TCollectionDocComponent::StatePurge()
{
    for (const auto &row : FList)
        row->AfterSave(true);
    if (TCollectionDocDeleted *d = GetDeletedList())
        d->Clear();
    FRowSnapshot.clear();
    FDeletedSnapshot.clear();
    FHasSnapshot = false;
    TDocComponent::StatePurge();
}

// ---- TDocTracking ----------------------------------------------------------------------

bool TDocTracking::DoSave()
{
    // FIsNew still tells a first save from a later one here, as Save clears it only after this
    // returns.
    return DoSaveTracking(FIsNew ? duaAddNew : duaUpdate);
}

bool TDocTracking::DoDelete()
{
    return DoSaveTracking(duaDelete);
}

// ---- TDocBasic -------------------------------------------------------------------------

QString TDocBasic::CustomFldsValue()
{
    // An empty value is replaced by a JSON object with no entries, which is kept in the field
    // without marking the document as modified.
    if (FCustomFldsValue.isEmpty())
        FCustomFldsValue = QStringLiteral("{\"count\":\"0\", \"data\":[]}");
    return FCustomFldsValue;
}

QString TDocBasic::DocDateStr() const
{
    // Day 0 is 30 December 1899, so day 45292 is 1 January 2024. The day comes from FDocDate,
    // while FDocTime gives just the time of day.
    const QDate d = QDate(1899, 12, 30).addDays(FDocDate);
    double frac = FDocTime - std::floor(FDocTime);
    if (frac < 0)
        frac = 0;
    // Rounded because most seconds have no exact binary fraction, and truncating could show one
    // second less.
    int secs = int(std::llround(frac * 86400.0));
    // A fraction just under a full day can round up to 86400, which would print as 24:00:00; it is
    // held at 23:59:59.
    if (secs >= 86400)
        secs = 86399;
    auto pad = [](int Value, int Width) { return QString::number(Value).rightJustified(Width, QLatin1Char('0')); };
    // 45296 seconds come out as 12:34:56: 45296 / 3600 is 12, 754 minutes leave 34, and 56 seconds
    // remain.
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(pad(d.year(), 4), pad(d.month(), 2), pad(d.day(), 2), pad(secs / 3600, 2), pad((secs / 60) % 60, 2),
             pad(secs % 60, 2));
}

// Setting the value already held neither marks the document nor notifies it, so a window may write
// its fields back freely. The setters below keep the same rule.
void TDocBasic::SetDocDate(int Value)
{
    if (Value == FDocDate)
        return;
    FDocDate = Value;
    SetModified();
}

void TDocBasic::SetDocNotes(const QString &Value)
{
    if (Value == FDocNotes)
        return;
    FDocNotes = Value;
    SetModified();
}

void TDocBasic::SetDocPaperNo(const QString &Value)
{
    if (Value == FDocPaperNo)
        return;
    FDocPaperNo = Value;
    SetModified();
}

void TDocBasic::SetOtherDocId(qint64 Value)
{
    if (Value == FOtherDocId)
        return;
    FOtherDocId = Value;
    SetModified();
}

void TDocBasic::SetCustomFldsValue(const QString &Value)
{
    if (Value == FCustomFldsValue)
        return;
    FCustomFldsValue = Value;
    SetModified();
}

// Takes the value without a lookup; TDocBasicData overrides this to check it against the module's
// flags.
void TDocBasic::SetFlagId(quint32 Value)
{
    if (Value == FFlagId)
        return;
    FFlagId = Value;
    SetModified();
}

void TDocBasic::SetCustomData(const QString &Value)
{
    if (Value == FCustomData)
        return;
    FCustomData = Value;
    SetModified();
}

void TDocBasic::StateSave()
{
    TDocComponent::StateSave();
    // Filled by position, so this order must match the fields as TFields declares them, whereas
    // StateRestore reads them by name. A new header field that a save can change belongs in both.
    FSaved = TFields{FDocGUID,     FDocCode,      FDocPaperNo,   FDocNotes,          FOtherDocCode,
                     FIntegrationResult, FCustomData, FCustomFldsValue, FDocDate,     FDocUserId,
                     FDocStoreId,  FDocSafeId,    FOtherDocType, FDocTime,           FOtherDocId,
                     FInternalFlag, FPrinted,     FPosted,       FDeleted,           FIsSystem,
                     FDocBranchId, FFlagId,       FDayCounter};
}

// Brings back the number, GUID, branch and user that InsertNew set, and the deleted mark of a
// delete that was rolled back.
void TDocBasic::StateRestore()
{
    TDocComponent::StateRestore();
    const TFields &s = FSaved;
    FDocGUID = s.DocGUID;
    FDocCode = s.DocCode;
    FDocPaperNo = s.DocPaperNo;
    FDocNotes = s.DocNotes;
    FOtherDocCode = s.OtherDocCode;
    FIntegrationResult = s.IntegrationResult;
    FCustomData = s.CustomData;
    FCustomFldsValue = s.CustomFldsValue;
    FDocDate = s.DocDate;
    FDocUserId = s.DocUserId;
    FDocStoreId = s.DocStoreId;
    FDocSafeId = s.DocSafeId;
    FOtherDocType = s.OtherDocType;
    FDocTime = s.DocTime;
    FOtherDocId = s.OtherDocId;
    FInternalFlag = s.InternalFlag;
    FPrinted = s.Printed;
    FPosted = s.Posted;
    FDeleted = s.Deleted;
    FIsSystem = s.IsSystem;
    FDocBranchId = s.DocBranchId;
    FFlagId = s.FlagId;
    FDayCounter = s.DayCounter;
}

// ---- TDocComponentList -----------------------------------------------------------------

TDocComponent *TDocComponentList::Add(std::unique_ptr<TDocComponent> Comp)
{
    // The plain pointer is taken before ownership moves into the list. A null component is not
    // added, and null is returned.
    TDocComponent *p = Comp.get();
    if (p)
        FItems.push_back(std::move(Comp));
    return p;
}
