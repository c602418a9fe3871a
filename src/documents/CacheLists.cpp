/*
 * Fills the lists of master records that the cache manager holds and builds smaller lists from
 * them. A list's SELECT runs through DocListRecSet, and the items then read the row by column
 * position: the base item takes the common columns, id, code and two names (0 to 3), and the
 * derived classes go on from column 4, so a SELECT and its LoadFromRecordSet must change together.
 * The lists for one worker type, user document types or one main type of names hold pointers to
 * records owned by a cached list. After a save, CacheListsChanged empties the lists concerned and
 * tells the windows.
 */
#include "documents/CacheLists.h"

#include "appcore/AppBaseEngine.h"
#include "controls/AppMessage.h"
#include "documents/DocHelper.h"
#include "documents/RecSetCells.h"
#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"

std::unique_ptr<TAbstractRecordSet> DocListRecSet(const QString &Sql)
{
    return FDocHelper ? FDocHelper->CreateRecordSet(Sql) : nullptr;
}

using reccells::cellBool;
using reccells::cellInt;
using reccells::cellMoney;

// ---- branch-bound lists ----------------------------------------------------------------

TBiRecord *TCacheListBranchItem::GetBranch() const
{
    // The branch is looked up on each call instead of being kept as a pointer, and the result is
    // null when the branches list is not available.
    TCacheList *branches = CacheManager().GetListByKey(ckBranches);
    return branches ? branches->ItemById(BranchId()) : nullptr;
}

// The cast is unchecked, so a derived list that overrides CreateChild must make items descending
// from TCacheListBranchItem, as the workers list does with TCacheSalesMan.
TCacheListBranchItem *TCustomCacheListBranchData::GetItems(int Index)
{
    return static_cast<TCacheListBranchItem *>(TCacheList::GetItems(Index));
}

TCacheListBranchItem *TCustomCacheListBranchData::GetItemsByIds(quint32 Id)
{
    CheckCount();
    return static_cast<TCacheListBranchItem *>(ItemById(Id));
}

// Users supply no separate code or second name here, so the id and the real name are each selected
// twice. This keeps BranchId at column 4, where a branch-bound item expects it.
QString TCacheListUsers::GetSql() const
{
    return QStringLiteral("SELECT UserId, UserId, UserRealName, UserRealName, BranchId FROM admn_users ");
}

// ---- branches ----------------------------------------------------------------------------

void TCacheBranch::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    // Loading can also write: a branch whose stored default is 0 gets one chosen and saved during
    // the read. A branch with a default, or with id 0, leaves before any further query.
    FDefCustId = quint32(cellInt(Rs, 4));
    if (FDefCustId != 0 || GetId() == 0 || !FDocHelper)
        return;
    // The branch's first customer that is not also a supplier becomes its default; a
    // customer of every branch (0) when the branch has none of its own.
    const QVariant v = FDocHelper->GetValue(
        QStringLiteral("SELECT CustId FROM sal_customers WHERE ((BranchId=0) OR (BranchId=%1))  AND IsCustomer=1 AND "
                       "IsSupplier=0 ORDER BY (BranchId=%1) DESC, CustId LIMIT 1")
            .arg(GetId()));
    // The sort puts the branch's own customers ahead of the shared ones, then the lowest id. For
    // branch 3 with customer 10 in branch 0 and customer 25 in branch 3, 25 is chosen; without
    // customer 25 it would be 10. With neither, the default stays 0 and the search runs again at
    // the next load.
    const quint32 cust = VarToIdx(v);
    if (cust == 0)
        return;
    // The choice is kept in memory only when the UPDATE did not fail (a negative result), so the
    // cached default does not run ahead of the table.
    if (FDocHelper->ExecuteSimpleQuery(
            QStringLiteral("UPDATE admn_branches SET DefCustomer=%1 WHERE BranchId=%2").arg(QString::number(cust),
                                                                                             QString::number(GetId())))
        >= 0)
        FDefCustId = cust;
}

// A source that is not a TCacheBranch hands over only the common fields, and the default customer
// here keeps its value.
void TCacheBranch::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *b = dynamic_cast<const TCacheBranch *>(Src))
        FDefCustId = b->FDefCustId;
}

// Writes only to the table. TCacheBranch holds no sales region, so there is no cached field to
// update with it.
void TCacheBranch::SetBranchSaleRegion(quint32 BranchId, quint32 RegionId)
{
    if (FDocHelper)
        FDocHelper->ExecuteSimpleQuery(
            QStringLiteral("UPDATE admn_branches SET SalRegionId=%1 WHERE BranchId=%2").arg(QString::number(RegionId), QString::number(BranchId)));
}

std::unique_ptr<TAbstractRecordSet> TCacheListBranches::CreateLoadRecSet()
{
    return DocListRecSet(
        QStringLiteral("SELECT BranchId, BranchCode, BranchNameA, BranchNameL, DefCustomer FROM admn_branches "));
}

// ---- workers -----------------------------------------------------------------------------

std::unique_ptr<TAbstractRecordSet> TCacheListWorkerType::CreateLoadRecSet()
{
    return DocListRecSet(QStringLiteral("SELECT WtypeId, WtypeCode, WtypeNameA, WtypeNameL FROM glob_wtypes"));
}

// The branch-bound base takes the columns up to 4. Positions 5 to 13 follow the SELECT in
// TCacheListWorkers::GetSql, so a column inserted in the middle there shifts every number after it
// here.
void TCacheWorker::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListBranchItem::LoadFromRecordSet(Rs);
    FWorkerType = quint32(cellInt(Rs, 5));
    FPListId = cellInt(Rs, 6);
    FPListIdMin = cellInt(Rs, 7);
    FDiscountPerc = cellMoney(Rs, 8);
    FDeptLimit = cellMoney(Rs, 9);
    FAllowanceDays = cellInt(Rs, 10);
    FSupervisorId = cellInt(Rs, 11);
    FIsSupervisor = cellBool(Rs, 12);
    FIsSystem = cellBool(Rs, 13);
}

// A new worker field has to be added here as well as in LoadFromRecordSet, or copies of a worker
// would lack it.
void TCacheWorker::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListBranchItem::CopyFields(Src);
    if (auto *w = dynamic_cast<const TCacheWorker *>(Src)) {
        FWorkerType = w->FWorkerType;
        FPListId = w->FPListId;
        FPListIdMin = w->FPListIdMin;
        FDiscountPerc = w->FDiscountPerc;
        FDeptLimit = w->FDeptLimit;
        FAllowanceDays = w->FAllowanceDays;
        FSupervisorId = w->FSupervisorId;
        FIsSupervisor = w->FIsSupervisor;
        FIsSystem = w->FIsSystem;
    }
}

QString TCacheListWorkers::GetSql() const
{
    return QStringLiteral("SELECT WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, WtypeId, PListId, "
                          "PListIdMin, DiscountPerc, DeptLimit, AllowanceDays, SupervisorId, IsSupervisor, IsSystem "
                          "FROM glob_workers ");
}

void TCacheListWorkers::LoadSubList(std::unique_ptr<TBiRecordList> &List, quint32 WorkerType, quint32 BranchId)
{
    List = std::make_unique<TBiRecordList>();
    // The workers stay the property of the cached list, so this list must not delete them, and its
    // pointers are good only as long as the cache keeps those records.
    List->SetOwnsObjects(false);
    // Has the workers read first if the cache was emptied; otherwise the loop could count nothing
    // and give an empty list. For branch 2, workers of branches 2 and 0 are taken and one of
    // branch 3 is passed over.
    CheckCount();
    for (int i = 0; i < Count(); ++i) {
        TCacheWorker *w = GetItems2(i);
        // A worker of every branch (0) works in each of them.
        if (w && w->WorkerType() == WorkerType && (w->BranchId() == BranchId || w->BranchId() == 0))
            List->Add(w);
    }
}

void TCacheListWorkers::FillSubList(TBiRecordList &List, quint32 WorkerType)
{
    // Emptied before ownership is switched off, so that records the list owned until now are still
    // dropped under its old setting.
    List.Clear();
    List.SetOwnsObjects(false);
    CheckCount();
    for (int i = 0; i < Count(); ++i) {
        TCacheWorker *w = GetItems2(i);
        if (w && w->WorkerType() == WorkerType)
            List.Add(w);
    }
}

TWorkersSearchList::TWorkersSearchList()
{
    SetOwnsObjects(false);
}

int TWorkersSearchList::DoLoad()
{
    // The cached list is looked up once and remembered; while it is not found, each load tries
    // again and gives an empty result.
    if (!FList)
        FList = CacheManager().GetListByKey(ckWorkers);
    Clear();
    SetOwnsObjects(false);
    if (!FList)
        return 0;
    QList<TBiRecord *> found;
    FList->Search(found, FSearchValue, FLang, true);
    for (TBiRecord *r : std::as_const(found))
        Add(r);
    return Count();
}

// ---- document types and flags ------------------------------------------------------------

void TCacheListDocType::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    // Columns 4 to 7 match the SELECT of TCacheListDocTypes. The effect is stored as a number and
    // turned into a TDocEffect here.
    TCacheListItem::LoadFromRecordSet(Rs);
    FMainType = cellInt(Rs, 4);
    FCustEffect = IntToDocEffect(cellInt(Rs, 5));
    FIsSystem = cellBool(Rs, 6);
    FMoreData = CellText(Rs, 7);
}

void TCacheListDocType::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *t = dynamic_cast<const TCacheListDocType *>(Src)) {
        FMainType = t->FMainType;
        FCustEffect = t->FCustEffect;
        FIsSystem = t->FIsSystem;
        FMoreData = t->FMoreData;
    }
}

// Hidden types are not read at all, so a document of a hidden type finds no record in this list.
// The order by code within a main type is also the order in which FillStrings offers the names.
std::unique_ptr<TAbstractRecordSet> TCacheListDocTypes::CreateLoadRecSet()
{
    return DocListRecSet(QStringLiteral("SELECT DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                                        "CustEffect, IsSystem, MoreData FROM admn_doc_types WHERE Hidden=0 ORDER BY "
                                        "MainType, DocTypeCode"));
}

// Each entry carries a pointer to the cached type record, so the strings should be filled again
// after the types list is reloaded.
int TCacheListDocTypes::FillStrings(TBiRecordStrings &List, TLangOption Lang, int MainType)
{
    List.clear();
    CheckCount();
    for (int i = 0; i < Count(); ++i) {
        TCacheListDocType *t = GetItems(i);
        if (t && t->MainType() == MainType)
            List.append({t->GetAL(Lang), t});
    }
    return int(List.size());
}

TCacheListUserDocTypes::~TCacheListUserDocTypes()
{
    // The types belong to the document types list.
    SetOwnsObjects(false);
    // Drops the borrowed pointers before the base destructors run, so they find no records left to
    // handle.
    FItems.clear();
}

// Replaces the database read with a selection from the cached document types. Without that list
// the result is empty, and pointers from an earlier load are gone too.
int TCacheListUserDocTypes::Load()
{
    SetOwnsObjects(false);
    FItems.clear();
    TCacheList *all = CacheManager().GetListByKey(ckDocTypes);
    if (!all)
        return 0;
    QList<TBiRecord *> types;
    all->FillList(types, [](TBiRecord *r) {
        auto *t = dynamic_cast<TCacheListDocType *>(r);
        return t && !t->IsSystem();
    });
    for (TBiRecord *r : std::as_const(types))
        Add(r);
    return Count();
}

std::unique_ptr<TAbstractRecordSet> TCacheListDocFlags::CreateLoadRecSet()
{
    return DocListRecSet(QStringLiteral("SELECT FlagId, FlagCode, FlagNameA, FlagNameL FROM glob_flags "));
}

// ---- modules, windows, global names, report designs -----------------------------------------

std::unique_ptr<TAbstractRecordSet> TCacheListModules::CreateLoadRecSet()
{
    // The id stands in for the code column as well. Modules that may not be shown are left out
    // here, while the windows list reads every row and keeps CanShow as a field.
    return DocListRecSet(
        QStringLiteral("SELECT ModuleId, ModuleId, ModuleNameA, ModuleNameL  FROM admn_modules WHERE CanShow=1"));
}

void TCacheListForm::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    FModuleId = quint32(cellInt(Rs, 4));
    FFormClassName = CellText(Rs, 5);
    FCanShow = cellBool(Rs, 6);
}

void TCacheListForm::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *f = dynamic_cast<const TCacheListForm *>(Src)) {
        FModuleId = f->FModuleId;
        FFormClassName = f->FFormClassName;
        FCanShow = f->FCanShow;
    }
}

std::unique_ptr<TAbstractRecordSet> TCacheListForms::CreateLoadRecSet()
{
    return DocListRecSet(QStringLiteral("SELECT FormId, FormId, FormNameA, FormNameL, ModuleId, FormClass, CanShow "
                                        "FROM admn_forms ORDER BY ModuleId, FormId"));
}

// The index is a position in the list as it stands now, read by module and then form id, so it
// should not be kept across a reload.
int TCacheListForms::IndexOfClassName(const QString &ClassName)
{
    CheckCount();
    for (int i = 0; i < Count(); ++i)
        if (TCacheListForm *f = GetItems(i); f && f->FormClassName() == ClassName)
            return i;
    return -1;
}

void TCacheListGlobNamesItem::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    FMainType = cellInt(Rs, 4);
}

void TCacheListGlobNamesItem::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *g = dynamic_cast<const TCacheListGlobNamesItem *>(Src))
        FMainType = g->FMainType;
}

std::unique_ptr<TAbstractRecordSet> TCacheListMainGlobNames::CreateLoadRecSet()
{
    return DocListRecSet(QStringLiteral("SELECT Id, Id, NameA, NameL, MainType FROM admn_names  ORDER BY MainType, Id"));
}

// TCacheListGlobNames::Load passes itself as List, so the clearing, the ownership switch and the
// adding then work on that list.
int TCacheListMainGlobNames::FillGlobNamesList(TBiRecordList &List, int MainType)
{
    List.Clear();
    List.SetOwnsObjects(false);
    CheckCount();
    for (int i = 0; i < Count(); ++i)
        if (TCacheListGlobNamesItem *g = GetItems(i); g && g->MainType() == MainType)
            List.Add(g);
    return List.Count();
}

// Stores the name text and the id instead of a record pointer, so the filled list does not depend
// on the cached records staying alive.
int TCacheListMainGlobNames::FillGlobNamesList(TSimpleStringList &List, TLangOption Lang, int MainType)
{
    List.Clear();
    CheckCount();
    for (int i = 0; i < Count(); ++i)
        if (TCacheListGlobNamesItem *g = GetItems(i); g && g->MainType() == MainType)
            List.AddData(g->GetAL(Lang), qint64(g->GetId()));
    return List.Count();
}

// Both values must match: an id 5 stored under main type 2 is not found when asked for under main
// type 3, and the result is null.
TCacheListGlobNamesItem *TCacheListMainGlobNames::ItemByIdX(int MainType, quint32 Id)
{
    CheckCount();
    for (int i = 0; i < Count(); ++i)
        if (TCacheListGlobNamesItem *g = GetItems(i); g && g->MainType() == MainType && g->GetId() == Id)
            return g;
    return nullptr;
}

TCacheListGlobNames::~TCacheListGlobNames()
{
    SetOwnsObjects(false);
    FItems.clear();
}

int TCacheListGlobNames::Load()
{
    auto *names = dynamic_cast<TCacheListMainGlobNames *>(CacheManager().GetListByKey(ckGlobNames));
    if (!names) {
        FItems.clear();
        return 0;
    }
    // GetMainType is pure virtual in this class, so its own constructor cannot load.
    // TCacheListFreeGlobNames calls Load from its constructor, after FMainType is set.
    return names->FillGlobNamesList(*this, GetMainType());
}

void TCacheDocRepListItem::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    FMainType = cellInt(Rs, 4);
}

void TCacheDocRepListItem::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *r = dynamic_cast<const TCacheDocRepListItem *>(Src))
        FMainType = r->FMainType;
}

// Adding 0 makes the database compare the codes as numbers within a report type, so code 9 comes
// before code 10; as text, 10 would come first.
std::unique_ptr<TAbstractRecordSet> TCacheDocRepList::CreateLoadRecSet()
{
    return DocListRecSet(QStringLiteral(
        "SELECT RepId, RepCode, RepNameA, RepNameL, RepTypeId FROM admn_rep ORDER By RepTypeId, 0+RepCode"));
}

std::unique_ptr<TAbstractRecordSet> TCacheRepTypeList::CreateLoadRecSet()
{
    return DocListRecSet(QStringLiteral(
        "SELECT RepTypeId, RepTypeId, RepTypeNameA, RepTypeNameL  FROM admn_rep_types ORDER By RepTypeId"));
}

// Lists of one main type of global names are absent because they are built directly with their
// type, and TCacheListGlobNames itself is abstract.
void RegisterDocCacheLists()
{
    RegisterCacheList<TCacheListUsers>(QStringLiteral("TCacheListUsers"));
    RegisterCacheList<TCacheListWorkerType>(QStringLiteral("TCacheListWorkerType"));
    RegisterCacheList<TCacheListWorkers>(QStringLiteral("TCacheListWorkers"));
    RegisterCacheList<TCacheListBranches>(QStringLiteral("TCacheListBranches"));
    RegisterCacheList<TCacheListDocFlags>(QStringLiteral("TCacheListDocFlags"));
    RegisterCacheList<TCacheListDocTypes>(QStringLiteral("TCacheListDocTypes"));
    RegisterCacheList<TCacheListUserDocTypes>(QStringLiteral("TCacheListUserDocTypes"));
    RegisterCacheList<TCacheDocRepList>(QStringLiteral("TCacheDocRepList"));
    RegisterCacheList<TCacheRepTypeList>(QStringLiteral("TCacheRepTypeList"));
    RegisterCacheList<TCacheListMainGlobNames>(QStringLiteral("TCacheListMainGlobNames"));
    RegisterCacheList<TCacheListModules>(QStringLiteral("TCacheListModules"));
    RegisterCacheList<TCacheListForms>(QStringLiteral("TCacheListForms"));
}

void CacheListsChanged(const QList<quint32> &Keys)
{
    // The keys are captured by value because the call may run after this function has returned,
    // when the caller's list may no longer exist.
    auto tell = [Keys] {
        for (quint32 key : Keys)
            if (TCacheList *l = CacheManager().FindListByKey(key))
                l->Clear();
        // Messages go out only after all the lists are emptied. With the keys of branches and
        // workers, a window that reads both on the first message does not meet old workers beside
        // new branches.
        for (quint32 key : Keys)
            TAppBaseEngine::SendAppMsg(AppMsg::ListsChanged, qint64(key), 0);
    };
    // Inside a save's transaction the lists and the windows hear of it once it is committed.
    static const char owner = 0;
    // Without a working database engine there is no commit to wait for, so the lists are emptied
    // and the windows told at once.
    if (WorkDbEngine)
        WorkDbEngine->AfterCommit(&owner, tell);
    else
        tell();
}
