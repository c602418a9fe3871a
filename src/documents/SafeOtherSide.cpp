/*
 * Finds the other party of a cash or bank voucher and works out its balance, with one class for
 * each kind of party. RegisterSafeOtherSideTypes must run before list 510 loads, since Load binds
 * each table row to the class registered at that moment. LoadItem, SearchByCode and SearchDlg call
 * the kind's own Do method, which points FSrchResult at a record held by a cached list; that
 * record is then copied into the kind's current counter-party. GetFund takes its id from that
 * copy, so a load or search has to come before it.
 */
#include "documents/SafeOtherSide.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "documents/RecSetCells.h"
#include "foundation/SqlTemplates.h"

TDlgSelectSafeByType *FSelectSafeByType = nullptr;
TDlgSelectBiRecord *FSelectExpense = nullptr;
TDlgSelectBiRecord *FSelectWorker = nullptr;
std::function<bool(quint32 DayCounter, int DocDate, TAbstractRecordSet *Rows, const QString &Notes)> FMakeSafeDocSales;

namespace {

// Instances made through NewInstance get their search list here, just as RegisterSafeType gives
// one to registered kinds. They start with no found record and no current counter-party.
template <class T>
std::unique_ptr<TBiRecord> newKind()
{
    auto k = std::make_unique<T>();
    k->Initialize();
    return k;
}

// A JSON string literal of a text.
QString jsonText(const QString &Text)
{
    // QJsonDocument takes an array or object as its root, so the text is wrapped in an array of
    // one and the brackets are cut off again. For a"b the array is ["a\"b"], 8 bytes, and mid(1,
    // 6) leaves "a\"b" with its quotes and escape.
    const QByteArray a = QJsonDocument(QJsonArray{Text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

} // namespace

// ---- kinds ----------------------------------------------------------------------------------------

TSafeOtherSideType::~TSafeOtherSideType() = default;

void TSafeOtherSideType::Initialize()
{
    // A second call keeps the existing list, so pointers handed out by SearchList() stay valid.
    if (!FSrchList)
        FSrchList = CreateSearchList();
}

void TSafeOtherSideType::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    FDontUse = reccells::cellBool(Rs, 4);
}

void TSafeOtherSideType::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    // A source that is not a kind leaves DontUse unchanged. The found record and the current
    // counter-party are not copied; they belong to the instance that did the search.
    if (auto *k = dynamic_cast<const TSafeOtherSideType *>(Src))
        FDontUse = k->FDontUse;
}

TBiRecord *TSafeOtherSideType::GetSafeOtherSide()
{
    // The record is made once and later finds are copied into it, so callers may keep the pointer
    // as long as the kind lives.
    if (!FSafeOtherSide) {
        FSafeOtherSide = CreateSafeOtherSideItem();
        FSafeOtherSide->Clear();
    }
    return FSafeOtherSide.get();
}

void TSafeOtherSideType::CopySearchResult()
{
    if (FSrchResult)
        TAbstractBiNames::DoCopy(FSrchResult, GetSafeOtherSide());
}

void TSafeOtherSideType::SearchDone()
{
    if (OnSearchDone)
        OnSearchDone(this, GetSafeOtherSide());
}

// A failed load returns before the copy, so the previous counter-party stays. OnSearchDone is not
// told of a load, only of the two searches.
bool TSafeOtherSideType::LoadItem(quint32 Id)
{
    if (!DoLoadItem(Id))
        return false;
    CopySearchResult();
    return true;
}

bool TSafeOtherSideType::SearchByCode(const QString &Code)
{
    if (!DoSearchByCode(Code))
        return false;
    // The copy must come before SearchDone, which hands the current counter-party to the handler;
    // the other way round it would receive the previous one.
    CopySearchResult();
    SearchDone();
    return true;
}

bool TSafeOtherSideType::SearchDlg()
{
    if (!DoSearchDlg())
        return false;
    CopySearchResult();
    SearchDone();
    return true;
}

Money TSafeOtherSideType::GetFund()
{
    return DoGetFund();
}

// The value is parsed from its text, so the decimals do not pass through a double. A missing
// helper, an invalid value or text that does not parse all end as 0, because ok stays false;
// callers cannot tell these from a true zero balance.
Money TSafeOtherSideType::FundOf(const QString &Sql)
{
    if (!FDocHelper)
        return Money();
    const QVariant v = FDocHelper->GetValue(Sql);
    bool ok = false;
    const Money m = v.isValid() ? Money::fromString(v.toString().trimmed(), &ok) : Money();
    return ok ? m : Money();
}

// ---- the unknown kind ------------------------------------------------------------------------------

std::unique_ptr<TBiRecord> TSafeUnknownOtherSideType::NewInstance() const
{
    return newKind<TSafeUnknownOtherSideType>();
}

std::unique_ptr<TBiRecordSearchList> TSafeUnknownOtherSideType::CreateSearchList()
{
    return std::make_unique<TDummyBiRecordSearchList>();
}

// Any id succeeds. LoadItem then calls this class's empty CopySearchResult, so the current
// counter-party stays as it was.
bool TSafeUnknownOtherSideType::DoLoadItem(quint32 Id)
{
    Q_UNUSED(Id);
    SetCode(QStringLiteral("-"));
    return true;
}

// ---- safes and bank accounts --------------------------------------------------------------------------

std::unique_ptr<TBiRecordSearchList> TSafeOtherSideSafeBase::CreateSearchList()
{
    // SafeType() is pure virtual in this class, so this works only because Initialize runs after
    // the whole object is built.
    return std::make_unique<TSafesSearchList>(SafeType());
}

bool TSafeOtherSideSafeBase::DoLoadItem(quint32 Id)
{
    FSrchResult = nullptr;
    auto *all = CacheManager().FindList<TAllSafesBankCacheList>(ckAllSafesBank);
    TCacheSafe *s = all ? all->SafeById(Id) : nullptr;
    // List 501 mixes all safe types, so an id alone is not enough: the id of a bank account asked
    // of the petty cash kind is refused.
    if (!s || s->SafeType() != SafeType())
        return false;
    FSrchResult = s;
    return true;
}

bool TSafeOtherSideSafeBase::DoSearchByCode(const QString &Code)
{
    FSrchResult = nullptr;
    auto *all = CacheManager().FindList<TAllSafesBankCacheList>(ckAllSafesBank);
    if (!all)
        return false;
    all->EnsureLoaded();
    for (int i = 0; i < all->Count(); ++i) {
        TCacheSafe *s = all->GetItems(i);
        // Type and code must both match, so a bank account with code 5 is passed over when the
        // safe kind looks for code 5. The comparison is exact, and the first match in cache order
        // wins.
        if (s && s->SafeType() == SafeType() && s->Code() == Code) {
            FSrchResult = s;
            return true;
        }
    }
    return false;
}

bool TSafeOtherSideSafeBase::DoSearchDlg()
{
    if (!FSelectSafeByType)
        return false;
    // The safe kinds share one picker, so the type has to be set before each run or the dialog
    // would still offer the type of the previous caller.
    FSelectSafeByType->SetSafeType(SafeType());
    if (!FSelectSafeByType->Execute() || !FSelectSafeByType->Result)
        return false;
    FSrchResult = FSelectSafeByType->Result;
    return true;
}

// Sums the lines booked on the safe itself (SafeId), not those naming it as other side. The join
// drops lines of deleted documents. Effect carries the sign: 500 with effect 1 and 200 with effect
// -1 give 300.
Money TSafeOtherSideSafeBase::DoGetFund()
{
    return FundOf(SFormat(QStringLiteral("SELECT SUM(ds.ValueL*ds.Effect) FROM docs_safes AS ds INNER JOIN docs AS d ON "
                                         "d.DocId=ds.DocId WHERE (d.Deleted=0) AND (ds.SafeId=$Id)"),
                          QStringLiteral("$Id"), {GetSafeOtherSide()->Id()}));
}

std::unique_ptr<TBiRecord> TSafeOtherSideTypeSafe::NewInstance() const
{
    return newKind<TSafeOtherSideTypeSafe>();
}

// This class derives from the plain safe kind, so without its own NewInstance it would produce
// safe kinds; the same holds for the sales treasury and petty cash below.
std::unique_ptr<TBiRecord> TSafeOtherSideTypeBankAcc::NewInstance() const
{
    return newKind<TSafeOtherSideTypeBankAcc>();
}

std::unique_ptr<TBiRecord> TSafeOtherSideTypeSalesTreasury::NewInstance() const
{
    return newKind<TSafeOtherSideTypeSalesTreasury>();
}

std::unique_ptr<TBiRecord> TSafeOtherSideTypePettyCash::NewInstance() const
{
    return newKind<TSafeOtherSideTypePettyCash>();
}

// ---- expense clients ------------------------------------------------------------------------------

std::unique_ptr<TBiRecord> TSafeOtherSideTypeExpenses::NewInstance() const
{
    return newKind<TSafeOtherSideTypeExpenses>();
}

TCacheExpensesList *TSafeOtherSideTypeExpenses::SrcList()
{
    return CacheManager().FindList<TCacheExpensesList>(ckExpenses);
}

std::unique_ptr<TBiRecordSearchList> TSafeOtherSideTypeExpenses::CreateSearchList()
{
    return std::make_unique<TExpenseSearchList>();
}

// List 512 holds nothing but expense clients, so the id needs no type check as it does for safes.
bool TSafeOtherSideTypeExpenses::DoLoadItem(quint32 Id)
{
    FSrchResult = nullptr;
    TCacheExpensesList *src = SrcList();
    FSrchResult = src ? src->ItemById(Id) : nullptr;
    return FSrchResult != nullptr;
}

bool TSafeOtherSideTypeExpenses::DoSearchByCode(const QString &Code)
{
    FSrchResult = nullptr;
    TCacheExpensesList *src = SrcList();
    FSrchResult = src ? src->ItemByCode(Code) : nullptr;
    return FSrchResult != nullptr;
}

bool TSafeOtherSideTypeExpenses::DoSearchDlg()
{
    if (!FSelectExpense || !FSelectExpense->Execute() || !FSelectExpense->Result)
        return false;
    FSrchResult = FSelectExpense->Result;
    return true;
}

// SUM over no lines is NULL and would make the whole addition NULL, hence the IFNULL. An opening
// balance of 1000 with lines of 300 (effect 1) and 50 (effect -1) gives 1250; without lines it
// stays 1000. The values follow the order of the names in "$Id,$TypId", not their order in the
// statement.
Money TSafeOtherSideTypeExpenses::DoGetFund()
{
    // One statement: the opening balance counts also without vouchers, and a client that
    // is gone gives no row, so 0.
    return FundOf(SFormat(QStringLiteral("SELECT c.PrevFund + IFNULL((SELECT SUM(ds.ValueL*ds.Effect) FROM docs_safes "
                                         "AS ds INNER JOIN docs AS d ON d.DocId=ds.DocId WHERE (d.Deleted=0) AND "
                                         "(ds.OtherSideType=$TypId) AND (ds.OtherSideId=$Id)), 0) FROM saf_clients AS "
                                         "c WHERE (c.ClientId=$Id)"),
                          QStringLiteral("$Id,$TypId"), {GetSafeOtherSide()->Id(), KindId()}));
}

// ---- workers -------------------------------------------------------------------------------------

std::unique_ptr<TBiRecord> TSafeOtherSideTypeWorkers::NewInstance() const
{
    return newKind<TSafeOtherSideTypeWorkers>();
}

std::unique_ptr<TBiRecordSearchList> TSafeOtherSideTypeWorkers::CreateSearchList()
{
    return std::make_unique<TWorkersSearchList>();
}

bool TSafeOtherSideTypeWorkers::DoLoadItem(quint32 Id)
{
    auto *workers = CacheManager().FindList<TCacheListWorkers>(ckWorkers);
    FSrchResult = workers ? workers->GetByIds(Id) : nullptr;
    return FSrchResult != nullptr;
}

bool TSafeOtherSideTypeWorkers::DoSearchByCode(const QString &Code)
{
    auto *workers = CacheManager().FindList<TCacheListWorkers>(ckWorkers);
    FSrchResult = workers ? workers->ItemByCode(Code) : nullptr;
    return FSrchResult != nullptr;
}

bool TSafeOtherSideTypeWorkers::DoSearchDlg()
{
    if (!FSelectWorker || !FSelectWorker->Execute() || !FSelectWorker->Result)
        return false;
    FSrchResult = FSelectWorker->Result;
    return true;
}

// The kind is part of the filter because ids are counted per kind: worker 5 and expense client 5
// may both exist, and the id alone would add up the lines of both.
Money TSafeOtherSideTypeWorkers::DoGetFund()
{
    return FundOf(SFormat(QStringLiteral("SELECT SUM(ds.ValueL*ds.Effect) FROM docs_safes AS ds INNER JOIN docs AS d ON "
                                         "d.DocId=ds.DocId WHERE (d.Deleted=0) AND (ds.OtherSideType=$TypId) AND "
                                         "(ds.OtherSideId=$Id)"),
                          QStringLiteral("$Id,$TypId"), {GetSafeOtherSide()->Id(), KindId()}));
}

// ---- search lists -------------------------------------------------------------------------------------

TSafesSearchList::TSafesSearchList(TSafeType SafeType) : FSafeType(SafeType)
{
    // The results are records of list 501; if this list owned them, its Clear would delete them
    // from the cache.
    SetOwnsObjects(false);
}

int TSafesSearchList::DoLoad()
{
    Clear();
    SetOwnsObjects(false);
    if (!TempList) {
        auto *all = CacheManager().FindList<TAllSafesBankCacheList>(ckAllSafesBank);
        // TempList is still null here, so the next search looks for list 501 again.
        if (!all)
            return 0;
        TempList = std::make_unique<TBiRecordList>();
        all->FillSubList(*TempList, FSafeType);
    }
    QList<TBiRecord *> found;
    TempList->Search(found, FSearchValue, FLang, true);
    for (TBiRecord *r : std::as_const(found))
        Add(r);
    return Count();
}

TExpenseSearchList::TExpenseSearchList()
{
    SetOwnsObjects(false);
}

int TExpenseSearchList::DoLoad()
{
    Clear();
    SetOwnsObjects(false);
    if (!TempList)
        TempList = CacheManager().FindList<TCacheExpensesList>(ckExpenses);
    if (!TempList)
        return 0;
    // This searches the cached list itself, not a sub-list, so it is checked before each search
    // and loaded again if it has been emptied.
    TempList->EnsureLoaded();
    QList<TBiRecord *> found;
    TempList->Search(found, FSearchValue, FLang, true);
    for (TBiRecord *r : std::as_const(found))
        Add(r);
    return Count();
}

int TDummyBiRecordSearchList::DoLoad()
{
    Clear();
    return 0;
}

// ---- the registry -------------------------------------------------------------------------------------

void TSafeOtherSideTypeClassList::Add(const TSafeOtherSideTypeClass &Cls)
{
    for (TSafeOtherSideTypeClass &c : FClasses)
        if (c.KindId == Cls.KindId) {
            // Replacing in place keeps one entry per id, which lets ClassById stop at the first
            // match.
            c = Cls;
            return;
        }
    // Growing the vector may move its entries, so a pointer from ClassById must not be kept across
    // a later registration.
    FClasses.push_back(Cls);
}

const TSafeOtherSideTypeClass *TSafeOtherSideTypeClassList::ClassById(quint32 Id) const
{
    for (const TSafeOtherSideTypeClass &c : FClasses)
        if (c.KindId == Id)
            return &c;
    return nullptr;
}

TSafeOtherSideTypeClassList &SafeOtherSideTypeClassList()
{
    // Built on the first call, so units may register during static initialisation whatever their
    // order.
    static TSafeOtherSideTypeClassList list;
    return list;
}

void RegisterSafeOtherSideType(const TSafeOtherSideTypeClass &Cls)
{
    SafeOtherSideTypeClassList().Add(Cls);
}

int TSafeOtherSideTypeList::Load()
{
    // The old kinds go before the query runs, so a query that gives no record set leaves the list
    // empty.
    Clear();
    std::unique_ptr<TAbstractRecordSet> rs = DocListRecSet(QStringLiteral(
        "SELECT OtherSideTypeId, OtherSideTypeCode, OtherSideTypeNameA, OtherSideTypeNameL, DontUse FROM "
        "saf_otherside_types"));
    if (!rs)
        return 0;
    std::vector<std::unique_ptr<TSafeOtherSideType>> unknown;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        const TSafeOtherSideTypeClass *cls = SafeOtherSideTypeClassList().ClassById(TBiRecord::CellId(rs.get(), 0));
        std::unique_ptr<TSafeOtherSideType> kind;
        if (cls)
            kind = cls->Create();
        else {
            // KindId() answers 0 for such a kind, while its Id(), code and names come from the
            // row.
            auto k = std::make_unique<TSafeUnknownOtherSideType>();
            k->Initialize();
            kind = std::move(k);
        }
        kind->LoadFromRecordSet(rs.get());
        // Kinds without a class are held back until the loop ends: rows 6, 99, 4 with no class for
        // 99 give the order 6, 4, 99.
        if (cls)
            Add(kind.release());
        else
            unknown.push_back(std::move(kind));
    }
    for (auto &k : unknown) {
        // The id is turned into a QString so that arg takes all three texts in one pass; a percent
        // sign followed by a digit in a code or name is then not taken for a placeholder.
        if (AppBaseHelper)
            AppBaseHelper->LogMsg(
                QStringLiteral("{\"t\":\"0\", \"s\":\"TSafeOtherSideTypeList.Load\", \"Msg\":%1}")
                    .arg(jsonText(QStringLiteral("Item not supported : %1 - %2 - %3").arg(QString::number(k->Id()), k->Code(), k->A()))));
        // The kind is added even when there is no helper to log it, so its row still has an entry
        // in the list.
        Add(k.release());
    }
    return Count();
}

void RegisterSafeOtherSideTypes()
{
    RegisterCacheList<TSafeOtherSideTypeList>(QStringLiteral("TSafeOtherSideTypeList"));
    RegisterSafeType<TSafeOtherSideTypeSafe>(QStringLiteral("TSafeOtherSideTypeSafe"));
    RegisterSafeType<TSafeOtherSideTypeBankAcc>(QStringLiteral("TSafeOtherSideTypeBankAcc"));
    RegisterSafeType<TSafeOtherSideTypeSalesTreasury>(QStringLiteral("TSafeOtherSideTypeSalesTreasury"));
    RegisterSafeType<TSafeOtherSideTypePettyCash>(QStringLiteral("TSafeOtherSideTypePettyCash"));
    RegisterSafeType<TSafeOtherSideTypeExpenses>(QStringLiteral("TSafeOtherSideTypeExpenses"));
    RegisterSafeType<TSafeOtherSideTypeWorkers>(QStringLiteral("TSafeOtherSideTypeWorkers"));
}
