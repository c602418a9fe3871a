/*
 * Loads the data limits of one user and answers which cached records of a kind that user may work
 * with. DoLoad runs three steps in a fixed order: the user's row with branch and role, the rows of
 * admn_users_data, then their grouping into one holder per kind, each naming a run of FDataItems
 * by index. GetData and GetChoosable later refill a holder when the cached list's generation
 * differs from the one noted at its last fill. FLoadFailed overrides all of this: once it is set,
 * both answer the shared empty list.
 */
#include "appcore/HelperUser.h"

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppRecordSets.h"
#include "controls/MsgBox.h"

TBiRecord *TUserItems::GetByKey(TUserDataType Key) const
{
    const int i = IndexOfKey(Key);
    if (i < 0 || !FItems[size_t(i)].FSet || !CacheManager().IsRegisteredListType(Key))
        return nullptr;
    return CacheManager().GetListByDbId(Key)->ItemById(FItems[size_t(i)].FId);
}

void TUserItems::SetByKey(TUserDataType Key, TBiRecord *Value)
{
    // A null Value overwrites the entry with FSet off instead of erasing it, so Count() still
    // includes a kind whose pick was taken back.
    const TUserItem item{Value ? Value->GetId() : 0, Value != nullptr, Key};
    const int i = IndexOfKey(Key);
    if (i >= 0)
        FItems[size_t(i)] = item;
    else
        FItems.push_back(item);
}

int TUserItems::IndexOfKey(TUserDataType Key) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].FKey == Key)
            return int(i);
    return -1;
}

THelperUser::THelperUser(int UserId)
{
    DoLoad(UserId, true);
}

void THelperUser::Load(int UserId)
{
    DoLoad(UserId, false);
}

void THelperUser::DoLoad(int UserId, bool OwnSteps)
{
    // Limits that cannot be read allow nothing: falling back to the whole lists would hand
    // a limited user every store, safe and bank account.
    QString why;
    FChoosableLists.clear();
    try {
        if (OwnSteps) {
            THelperUser::LoadUser(UserId);
            THelperUser::LoadUserData(UserId);
            THelperUser::ProcessUserData();
        } else {
            LoadUser(UserId);
            LoadUserData(UserId);
            ProcessUserData();
        }
    } catch (const std::exception &e) {
        FLoadFailed = true;
        why = QString::fromUtf8(e.what());
    }
    // Reached after an exception or after a step that set the flag and returned; in the second
    // case why is empty. The steps may have left half a result, which is dropped here.
    if (FLoadFailed) {
        FUserDataLists.clear();
        FDataItems.clear();
        if (AppBaseHelper)
            AppBaseHelper->LogMsg(
                QStringLiteral("THelperUser"),
                QStringLiteral("data limits of user %1 not read: %2").arg(QString::number(UserId), why));
        const bool latin = AppBaseHelper && AppBaseHelper->Lang() == loLatin;
        MsgError(latin ? QStringLiteral("The data limits of your user cannot be read.\\nNo store, safe or bank "
                                        "account can be used until you log in again.")
                       : QStringLiteral("تعذرت قراءة صلاحيات البيانات للمستخدم.\\nلن يمكن استخدام أي مستودع أو "
                                        "صندوق أو حساب بنكي حتى تسجل الدخول من جديد."));
    }
}

THelperUser::~THelperUser() = default;

void THelperUser::LoadUser(int UserId)
{
    if (!AppEngine) {
        FLoadFailed = true;
        return;
    }
    // The id serves as the code too, and the one real name fills both languages, hence the doubled
    // columns; the indexes 0 to 5 below follow this list.
    auto rs = AppEngine->CreateRecordSet(QStringLiteral("SELECT UserId, UserId, UserRealName, UserRealName, BranchId, "
                                                        "RuleId FROM admn_users WHERE (UserId=%1)")
                                             .arg(UserId));
    // Without the user's row the branch the user is bound to is unknown.
    if (!rs || RowCountOf(*rs) < 1) {
        // Returning stops only this step: DoLoad still runs the next two and then drops their
        // result because the flag is set.
        FLoadFailed = true;
        return;
    }
    SetId(quint32(RsInt(*rs, 0, 0)));
    SetCode(RsText(*rs, 0, 1));
    SetAL(loArabic, RsText(*rs, 0, 2));
    SetAL(loLatin, RsText(*rs, 0, 3));
    FBranchId = quint32(RsInt(*rs, 0, 4));
    FRuleId = RsInt(*rs, 0, 5);
}

void THelperUser::LoadUserData(int UserId)
{
    FDataItems.clear();
    if (!AppEngine) {
        FLoadFailed = true;
        return;
    }
    // GroupUserData joins only neighbouring rows of one kind, so this order is what gives each
    // kind a single holder.
    auto rs = AppEngine->CreateRecordSet(QStringLiteral("SELECT DataTypeId, DataId FROM admn_users_data WHERE "
                                                        "(UserId=%1)  ORDER BY DataTypeId")
                                             .arg(UserId));
    if (!rs) {
        FLoadFailed = true;
        return;
    }
    for (qint64 r = 0; r < RowCountOf(*rs); ++r) {
        const auto type = TUserDataType(RsInt(*rs, r, 0));
        if (!CacheManager().IsRegisteredListType(type))
            continue;
        FDataItems.push_back({type, quint32(RsInt(*rs, r, 1))});
    }
}

void THelperUser::GroupUserData(bool LoadEachRun)
{
    // The data items are ordered by type; each run of one type becomes one holder.
    FUserDataLists.clear();
    // Rows of kinds A, A, B give two holders, 0..1 and 2..2; i then moves to j + 1, past the run.
    for (size_t i = 0; i < FDataItems.size();) {
        size_t j = i;
        while (j + 1 < FDataItems.size() && FDataItems[j + 1].FKey == FDataItems[i].FKey)
            ++j;
        auto h = std::make_unique<TUserDataListHolder>();
        h->FTypeId = FDataItems[i].FKey;
        h->StartIdx = int(i);
        h->EndIdx = int(j);
        if (LoadEachRun)
            LoadHolder(*h);
        FUserDataLists.push_back(std::move(h));
        i = j + 1;
    }
}

void THelperUser::ProcessUserData()
{
    GroupUserData(false);
    for (auto &h : FUserDataLists)
        LoadHolder(*h);
}

void THelperUser::ProcessUserData2()
{
    GroupUserData(true);
}

void THelperUser::LoadHolder(TUserDataListHolder &H)
{
    H.FList->Clear();
    TCacheList *cache = CacheManager().GetListByDbId(H.FTypeId);
    if (H.FAllRecords) {
        cache->EnsureLoaded();
        const bool byBranch = FBranchId != 0 && cache->DependesOnBranch() && !H.FEveryBranch;
        for (int i = 0; i < cache->Count(); ++i) {
            TBiRecord *rec = cache->GetItems(i);
            if (byBranch) {
                // In a list kept per branch, a record that carries no branch is left out too.
                auto *b = dynamic_cast<TCacheListItemBranch *>(rec);
                if (!b || b->BranchId() != FBranchId)
                    continue;
            }
            H.FList->Add(rec);
        }
    } else {
        // An id the cached list does not have is skipped, so FList may be shorter than the run,
        // even empty. The holder still limits the user, as only FAllRecords opens the whole kind.
        for (int i = H.StartIdx; i <= H.EndIdx; ++i)
            if (TBiRecord *rec = cache->ItemById(FDataItems[size_t(i)].DataId))
                H.FList->Add(rec);
    }
    // Noted after the fill, because EnsureLoaded above may itself load the list.
    H.FGeneration = cache->Generation();
    H.FLoaded = true;
}

TUserDataListHolder *THelperUser::HolderOf(TUserDataType DataType)
{
    for (auto &h : FUserDataLists)
        if (h->FTypeId == DataType)
            return h.get();
    return nullptr;
}

TUserDataList *THelperUser::GetData(TUserDataType DataType)
{
    if (FLoadFailed)
        return &FEmptyDataList;
    if (TUserDataListHolder *h = HolderOf(DataType)) {
        // A list reloaded since (a salesman or safe saved meanwhile) gives the user's list
        // again: what the user may use follows the save without a new log-in.
        TCacheList *cache = h->FLoaded ? CacheManager().GetListByDbId(DataType) : nullptr;
        // Refresh comes before the comparison, so that a reload it makes already shows in
        // Generation().
        if (cache)
            cache->Refresh();
        if (!h->FLoaded || !cache || h->FGeneration != cache->Generation())
            LoadHolder(*h);
        // The list is refilled in place: the pointer handed out stays the same until the next
        // Load, while its contents may change at a later call.
        return h->FList.get();
    }
    if (!CacheManager().IsRegisteredListType(DataType))
        return &FEmptyDataList;
    // No holder means no rows for the kind. The one made here joins FUserDataLists, where later
    // calls find it through HolderOf; its run stays 0..-1, which is empty.
    auto h = std::make_unique<TUserDataListHolder>();
    h->FTypeId = DataType;
    h->FAllRecords = true;
    LoadHolder(*h);
    FUserDataLists.push_back(std::move(h));
    return FUserDataLists.back()->FList.get();
}

TBiRecord *THelperUser::GetCurrentOrDefault(TUserDataType DataType)
{
    if (TBiRecord *r = FUserSelected.GetByKey(DataType))
        return r;
    TUserDataList *l = GetData(DataType);
    return l && l->Count() == 1 ? l->GetItems(0) : nullptr;
}

TUserDataList *THelperUser::GetChoosable(TUserDataType DataType)
{
    const bool anyMan = FRuleId == AdminRuleId && (DataType == udtSalesmen || DataType == udtCashier);
    // After a failed load an administrator gets no wider list either: GetData answers the empty
    // one.
    if (!anyMan || FLoadFailed)
        return GetData(DataType);
    if (!CacheManager().IsRegisteredListType(DataType))
        return &FEmptyDataList;
    TCacheList *cache = CacheManager().GetListByDbId(DataType);
    for (auto &h : FChoosableLists)
        if (h->FTypeId == DataType) {
            // Filled again once the list was reloaded (a salesman saved meanwhile).
            if (cache)
                cache->Refresh();
            if (!cache || h->FGeneration != cache->Generation())
                LoadHolder(*h);
            return h->FList.get();
        }
    // Kept apart from FUserDataLists: there HolderOf would hand this every-branch list to GetData,
    // which must keep to the user's own limits.
    auto h = std::make_unique<TUserDataListHolder>();
    h->FTypeId = DataType;
    h->FAllRecords = true;
    h->FEveryBranch = true;
    LoadHolder(*h);
    FChoosableLists.push_back(std::move(h));
    return FChoosableLists.back()->FList.get();
}

void THelperUser::DataAdded(TUserDataType DataType, quint32 Id)
{
    TUserDataListHolder *h = FLoadFailed ? nullptr : HolderOf(DataType);
    if (!h || h->FAllRecords)
        return;
    for (int i = h->StartIdx; i <= h->EndIdx; ++i)
        if (FDataItems[size_t(i)].DataId == Id)
            return;
    // The items stay in kind order: the kind's run grows by one, the runs after it move on.
    const int at = h->EndIdx + 1;
    FDataItems.insert(FDataItems.begin() + at, {DataType, Id});
    // With runs 0..1 and 2..4, an id added to the first goes in at index 2; the second run becomes
    // 3..5 and the first 0..2. Every-record holders are passed over, as their indexes name no
    // rows.
    for (auto &o : FUserDataLists)
        if (o.get() != h && !o->FAllRecords && o->StartIdx >= at) {
            ++o->StartIdx;
            ++o->EndIdx;
        }
    ++h->EndIdx;
    LoadHolder(*h);
}
