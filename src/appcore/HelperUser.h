#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"

// The records of one kind a user may work with; the records belong to the cached list.
class TUserDataList : public TBiRecordList
{
public:
    TUserDataList() { SetOwnsObjects(false); }
};

// One row of admn_users_data.
struct TUserDataItem
{
    TUserDataType FKey = udtNone;
    quint32 DataId = 0;
};

// The allowed records of one kind: rows StartIdx..EndIdx of the user's data items.
struct TUserDataListHolder
{
    TUserDataType FTypeId = udtNone;
    std::unique_ptr<TUserDataList> FList = std::make_unique<TUserDataList>();
    bool FLoaded = false;
    bool FAllRecords = false;   // no rows for the kind: every record (of the user's branch)
    bool FEveryBranch = false;  // with FAllRecords: of every branch, whichever the user's is
    quint64 FGeneration = 0;    // of the cached list when FList was filled
    int StartIdx = 0;
    int EndIdx = -1;
};

class THelperUser;

// The records the user picked last, one per kind. They are kept by id and looked up in the
// kind's cached list, so a reload of the list never leaves a stale record here; a record
// whose id left the list reads as none.
class TUserItems
{
public:
    explicit TUserItems(THelperUser *Owner) : FOwner(Owner) {}
    TBiRecord *GetByKey(TUserDataType Key) const;
    void SetByKey(TUserDataType Key, TBiRecord *Value);
    int IndexOfKey(TUserDataType Key) const;
    int Count() const { return int(FItems.size()); }

private:
    struct TUserItem
    {
        quint32 FId = 0;
        bool FSet = false;
        TUserDataType FKey = udtNone;
    };
    THelperUser *FOwner;
    std::vector<TUserItem> FItems;
};

// The data limits of the logged-in user: which stores, safes, bank accounts, salesmen,
// cashiers, document types, flags, purchase types and item groups the user may use. A
// kind without rows in admn_users_data allows every record (of the user's branch when the
// list is kept per branch).
class THelperUser : public TBiRecord
{
public:
    // Loads the user with this class's own steps. A descendant that overrides them is made
    // in two steps, construct (no user), then Load, or both with Make<T>(UserId): a
    // constructor cannot reach a descendant's overrides.
    explicit THelperUser(int UserId);
    THelperUser() = default;
    ~THelperUser() override;
    // The user, the data rows and the lists, with the overridden steps.
    void Load(int UserId);
    template <class T>
    static std::unique_ptr<T> Make(int UserId)
    {
        auto u = std::make_unique<T>();
        u->Load(UserId);
        return u;
    }

    virtual void LoadUser(int UserId);
    virtual void LoadUserData(int UserId);
    virtual void ProcessUserData();
    // The same grouping, each holder made and loaded as soon as its run ends.
    virtual void ProcessUserData2();

    // The records of that kind the user may use; refilled when the kind's cached list was
    // reloaded since.
    TUserDataList *GetData(TUserDataType DataType);
    // The remembered record, else the only allowed one, else nullptr.
    TBiRecord *GetCurrentOrDefault(TUserDataType DataType);
    // The records of that kind the user may choose himself. A user of the administrator role
    // chooses among every salesman and every cashier of the company, whatever his own list
    // in the users window says: for him that list names only the one proposed
    // (GetCurrentOrDefault). Every other kind and user: GetData.
    TUserDataList *GetChoosable(TUserDataType DataType);
    // A row of that kind was added for the user (a salesman he made joins the list that
    // limits him): a list that limits him takes the record at once; without one he has every
    // record already.
    void DataAdded(TUserDataType DataType, quint32 Id);

    quint32 Branch() const { return FBranchId; }
    int RuleId() const { return FRuleId; }
    // The user's row or limits could not be read: every kind then allows nothing.
    bool LoadFailed() const { return FLoadFailed; }
    TUserItems &Selected() { return FUserSelected; }
    const std::vector<TUserDataItem> &DataItems() const { return FDataItems; }

private:
    void GroupUserData(bool LoadEachRun);
    TUserItems FUserSelected{this};
    std::vector<TUserDataItem> FDataItems;
    std::vector<std::unique_ptr<TUserDataListHolder>> FUserDataLists;
    // The every-record lists GetChoosable answers an administrator with.
    std::vector<std::unique_ptr<TUserDataListHolder>> FChoosableLists;
    quint32 FBranchId = 0;
    int FRuleId = 0;
    bool FLoadFailed = false;
    TUserDataList FEmptyDataList;

    void LoadHolder(TUserDataListHolder &H);
    // OwnSteps: this class's steps (while being made), else the overridable ones.
    void DoLoad(int UserId, bool OwnSteps);
    TUserDataListHolder *HolderOf(TUserDataType DataType);
};

// Whether a user picks cashiers (false) or salesmen (true).
constexpr TUserDataType SalesUserDataType[2] = {udtCashier, udtSalesmen};
