#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "documents/DocConsts.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"

class TSimpleStringList;

// The company's master lists that modules, documents and windows read many times a
// minute, each held once per process by the cache manager: branches, users, workers,
// document types, flags, modules, windows, global names and report designs. Every list
// reads through the document helper's database object and loads itself when empty.

// Keys by which the cache manager finds the lists.
enum TDocCacheKey : quint32 {
    ckUsers = 1,
    ckBranches = 2,
    ckWorkerTypes = 3,
    ckWorkers = 4,
    ckDocTypes = 6,
    ckDocFlags = 7,
    ckModules = 8,
    ckForms = 9,
    ckGlobNames = 13,
    ckDocReps = 14,
    ckRepTypes = 15,
};

// A record set of a list statement run through the document helper; none without it or
// when the statement fails (the list then stays empty and is tried again on next access).
std::unique_ptr<TAbstractRecordSet> DocListRecSet(const QString &Sql);

// ---- branch-bound lists ----------------------------------------------------------------

// An item of a branch-bound list: column 4 is its branch.
class TCacheListBranchItem : public TCacheListItemBranch
{
public:
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheListBranchItem>(); }
    // The item's branch in the branches list; looked up by id, so it survives a reload.
    TBiRecord *GetBranch() const;
};

class TCustomCacheListBranchData : public TCacheList
{
public:
    TCacheListBranchItem *GetItems(int Index) override;
    TCacheListBranchItem *GetItemsByIds(quint32 Id);

protected:
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheListBranchItem>(); }
};

class TCacheListBranchData : public TCustomCacheListBranchData
{
public:
    bool DependesOnBranch() const override { return true; }
    virtual QString GetSql() const = 0;

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override { return DocListRecSet(GetSql()); }
};

class TCacheListUsers : public TCacheListBranchData
{
public:
    quint32 CacheKey() const override { return ckUsers; }
    QString GetSql() const override;
};

// ---- branches ----------------------------------------------------------------------------

class TCacheBranch : public TCacheListItem
{
public:
    // After the common columns, the branch's default customer; a branch without one is
    // given the first customer of the branch that is not also a supplier, at once.
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheBranch>(); }
    quint32 DefCustId() const { return FDefCustId; }
    void SetDefCustId(quint32 Value) { FDefCustId = Value; }
    static void SetBranchSaleRegion(quint32 BranchId, quint32 RegionId);

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    quint32 FDefCustId = 0;
};

class TCacheListBranches : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckBranches; }
    TCacheBranch *GetItems(int Index) override { return static_cast<TCacheBranch *>(TCacheList::GetItems(Index)); }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheBranch>(); }
};

// ---- workers -----------------------------------------------------------------------------

class TCacheListWorkerType : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckWorkerTypes; }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
};

class TCacheWorker : public TCacheListBranchItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheWorker>(); }
    quint32 WorkerType() const { return FWorkerType; }
    int PListId() const { return FPListId; }
    int PListIdMin() const { return FPListIdMin; }
    Money DiscountPerc() const { return FDiscountPerc; }
    Money DeptLimit() const { return FDeptLimit; }
    int AllowanceDays() const { return FAllowanceDays; }
    int SupervisorId() const { return FSupervisorId; }
    bool IsSupervisor() const { return FIsSupervisor; }
    bool IsSystem() const { return FIsSystem; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;
    // A worker made in memory (a document's fixed man) names its type here.
    void SetWorkerType(quint32 Value) { FWorkerType = Value; }

private:
    quint32 FWorkerType = 0;
    int FPListId = 0;
    int FPListIdMin = 0;
    Money FDiscountPerc;
    Money FDeptLimit;
    int FAllowanceDays = 0;
    int FSupervisorId = 0;
    bool FIsSupervisor = false;
    bool FIsSystem = false;
};

// A worker as the sales documents see it: a salesman, cashier or purchase man with the
// terms it gives its documents. The workers list holds its workers as these.
class TCacheSalesMan : public TCacheWorker
{
public:
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheSalesMan>(); }
};

class TCacheListWorkers : public TCacheListBranchData
{
public:
    quint32 CacheKey() const override { return ckWorkers; }
    QString GetSql() const override;
    TCacheWorker *GetByIds(quint32 Id) { return static_cast<TCacheWorker *>(GetItemsByIds(Id)); }
    TCacheWorker *GetItems2(int Index) { return static_cast<TCacheWorker *>(GetItems(Index)); }
    // A new list, not owning its items, of the cached workers of that type working in that
    // branch (its own and those of every branch, 0), in cache order; the list passed in goes.
    void LoadSubList(std::unique_ptr<TBiRecordList> &List, quint32 WorkerType, quint32 BranchId);
    // Empties List and adds the cached workers of that type of every branch.
    void FillSubList(TBiRecordList &List, quint32 WorkerType);

protected:
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheSalesMan>(); }
};

// Workers whose name in the search language matches the search text (the cache is
// searched, not the database).
class TWorkersSearchList : public TBiRecordSearchList
{
public:
    TWorkersSearchList();

protected:
    int DoLoad() override;
    QString GetSql(const QString &SearchValue) override
    {
        Q_UNUSED(SearchValue);
        return QString();
    }
    std::unique_ptr<TAbstractRecordSet> CreateRecSet(const QString &Sql) override
    {
        Q_UNUSED(Sql);
        return nullptr;
    }

private:
    TCacheList *FList = nullptr;
};

// ---- document types and flags ------------------------------------------------------------

class TCacheListDocType : public TCacheListItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheListDocType>(); }
    int MainType() const { return FMainType; }
    TDocEffect CustEffect() const { return FCustEffect; }
    bool IsSystem() const { return FIsSystem; }
    QString MoreData() const { return FMoreData; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    int FMainType = 0;
    TDocEffect FCustEffect = deNone;
    bool FIsSystem = false;
    QString FMoreData;
};

class TCacheListDocTypes : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckDocTypes; }
    TCacheListDocType *GetItems(int Index) override
    {
        return static_cast<TCacheListDocType *>(TCacheList::GetItems(Index));
    }
    // The names of the types of one main type, in that language, with the type record.
    int FillStrings(TBiRecordStrings &List, TLangOption Lang, int MainType);
    using TCacheList::FillStrings;

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheListDocType>(); }
};

// The document types a user may be limited to: every type not made by the system, held
// from the document types list (which keeps owning them).
class TCacheListUserDocTypes : public TCacheListDocTypes
{
public:
    TCacheListUserDocTypes() { SetOwnsObjects(false); }
    ~TCacheListUserDocTypes() override;
    quint32 CacheKey() const override { return 0; }
    TUserDataType UserDataType() const override { return udtDocs; }
    int Load() override;
};

class TCacheListDocFlags : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckDocFlags; }
    TUserDataType UserDataType() const override { return udtFlags; }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
};

// ---- modules, windows, global names, report designs -----------------------------------------

class TCacheListModules : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckModules; }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
};

class TCacheListForm : public TCacheListItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheListForm>(); }
    quint32 ModuleId() const { return FModuleId; }
    QString FormClassName() const { return FFormClassName; }
    bool CanShow() const { return FCanShow; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    quint32 FModuleId = 0;
    QString FFormClassName;
    bool FCanShow = false;
};

class TCacheListForms : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckForms; }
    TCacheListForm *GetItems(int Index) override { return static_cast<TCacheListForm *>(TCacheList::GetItems(Index)); }
    // The first window whose class name is exactly this one (letter case counts); -1.
    int IndexOfClassName(const QString &ClassName);

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheListForm>(); }
};

class TCacheListGlobNamesItem : public TCacheListItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheListGlobNamesItem>(); }
    int MainType() const { return FMainType; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    int FMainType = 0;
};

class TCacheListMainGlobNames : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckGlobNames; }
    TCacheListGlobNamesItem *GetItems(int Index) override
    {
        return static_cast<TCacheListGlobNamesItem *>(TCacheList::GetItems(Index));
    }
    // The names of one main type into a list that does not own them; the count.
    int FillGlobNamesList(TBiRecordList &List, int MainType);
    // The names of one main type in that language with their ids as data; the count.
    int FillGlobNamesList(TSimpleStringList &List, TLangOption Lang, int MainType);
    TCacheListGlobNamesItem *ItemByIdX(int MainType, quint32 Id);

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheListGlobNamesItem>(); }
};

// The global names of one main type, held from the global names list.
class TCacheListGlobNames : public TCacheList
{
public:
    TCacheListGlobNames() { SetOwnsObjects(false); }
    ~TCacheListGlobNames() override;
    virtual int GetMainType() const = 0;
    int Load() override;
};

class TCacheListFreeGlobNames : public TCacheListGlobNames
{
public:
    // Loads at once.
    explicit TCacheListFreeGlobNames(int MainType) : FMainType(MainType) { Load(); }
    int GetMainType() const override { return FMainType; }
    int MainType() const { return FMainType; }

private:
    int FMainType;
};

class TCacheDocRepListItem : public TCacheListItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheDocRepListItem>(); }
    int MainType() const { return FMainType; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    int FMainType = 0;
};

class TCacheDocRepList : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckDocReps; }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheDocRepListItem>(); }
};

class TCacheRepTypeList : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckRepTypes; }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
};

// Registers the list classes with the cache manager (program start).
void RegisterDocCacheLists();

// A save changed the records of these cached lists (by key): each is read again when next
// used (the lists built on it follow), and every open window is told (AppMsg::ListsChanged
// with the key), so that what it shows of them is read again. Call it after the COMMIT.
void CacheListsChanged(const QList<quint32> &Keys);
