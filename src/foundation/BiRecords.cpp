/*
 * Loads id, code and two-language name records from record sets into lists, looks them up, copies
 * and saves them, and keeps shared lists in one process-wide manager. A record hands its names to
 * a holder object made on first use, and the holder's class decides whether an empty name falls
 * back on the other language and whether a change is reported. Loading goes from a list's record
 * set through one new record per row into the item array. A cached list instead matches rows to
 * the records it already has, so pointers held elsewhere survive a reload. The manager creates a
 * list when its key is first asked for, and the list reads its rows when first accessed.
 */
#include "foundation/BiRecords.h"

#include <atomic>

#include <QHash>

#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"
#include "foundation/db/AbstractRecordSet.h"


TLangOption WorkLang = loArabic;

QString UserDataTypeName(TUserDataType Id)
{
    // The order must follow the numbers of TUserDataType, since the value is used as the index: 1
    // gives "udtSafes". A value outside the table is returned as its number, so a message still
    // identifies it.
    static const char *const names[] = {"udtNone", "udtSafes", "udtBanks", "udtStores", "udtDocs",
                                        "udtSalesmen", "udtCashier", "udtFlags", "udtPurchase",
                                        "udtItemsGroups", "udtCustom1", "udtCustom2", "udtCustom3",
                                        "udtCustom4"};
    const int i = int(Id);
    return (i >= 0 && i < int(std::size(names))) ? QString::fromLatin1(names[i]) : QString::number(i);
}

// ---- Name holders ------------------------------------------------------------------

QString TAbstractBiNames::GetAL(TLangOption) const
{
    return QString();
}

void TAbstractBiNames::SetAL(TLangOption, const QString &) {}

QString TAbstractBiNames::ShownAL(TLangOption Lang) const
{
    // A name of blanks only counts as empty. When neither language has a name, the result is
    // whatever the other one holds, blank or not.
    const QString own = GetAL(Lang);
    return own.trimmed().isEmpty() ? GetAL(LangInvers[Lang]) : own;
}
void TAbstractBiNames::SetNamesModified(bool) {}
void TAbstractBiNames::SetOnNamesModified(TNamesModifiedEvent) {}

void TAbstractBiNames::DoCopy(const TAbstractBiNames *Src, TAbstractBiNames *Dst)
{
    if (!Src || !Dst)
        return;
    // GivenAL rather than GetAL, because a holder with a fallback would otherwise have its
    // substitute text written into Dst as a real name.
    Dst->SetAL(loArabic, Src->GivenAL(loArabic));
    Dst->SetAL(loLatin, Src->GivenAL(loLatin));
    Dst->CopyFields(Src);
}

QString TCachBiNames::GetAL(TLangOption) const
{
    return F;
}

void TCachBiNames::SetAL(TLangOption Lang, const QString &Value)
{
    // Loaders set both languages one after the other; only the name of the language that is
    // current at that moment is kept.
    if (Lang == WorkLang)
        F = Value;
}

QString TBiNames::GetAL(TLangOption Lang) const
{
    return F[Lang == loLatin ? 1 : 0];
}

QString TShownBiNames::GetAL(TLangOption Lang) const
{
    // Reads the stored pair directly. The fallback exists in reading only, so an empty name stays
    // empty in F and GivenAL can still report it.
    const QString &own = F[Lang == loLatin ? 1 : 0];
    return own.trimmed().isEmpty() ? F[Lang == loLatin ? 0 : 1] : own;
}

void TBiNames::SetAL(TLangOption Lang, const QString &Value)
{
    F[Lang == loLatin ? 1 : 0] = Value;
}

void TBiNames::Clear()
{
    F[0].clear();
    F[1].clear();
}

void TBiNamesEdit::SetAL(TLangOption Lang, const QString &Value)
{
    // Setting the same text again neither marks the names modified nor calls the handler.
    if (GetAL(Lang) == Value)
        return;
    TBiNames::SetAL(Lang, Value);
    SetNamesModified(true);
}

void TBiNamesEdit::SetNamesModified(bool Value)
{
    // The flag is set before the call, so a handler that asks GetNamesModified sees true. The
    // handler runs at every call with true, even when the flag was already set; clearing the flag
    // is silent.
    FModified = Value;
    if (Value && FOnNamesModified)
        FOnNamesModified(this);
}

// ---- Records -----------------------------------------------------------------------

TAbstractBiNames *TAbstractRecord::Names() const
{
    // Made here and not in a constructor, because CreateNames is virtual and a base constructor
    // would not reach the subclass's version. The member is mutable so that const getters can
    // trigger this.
    if (!FBiNames)
        FBiNames = CreateNames();
    return FBiNames.get();
}

QString TAbstractRecord::GetAL(TLangOption Lang) const
{
    return Names()->GetAL(Lang);
}

void TAbstractRecord::SetAL(TLangOption Lang, const QString &Value)
{
    Names()->SetAL(Lang, Value);
}

bool TAbstractRecord::GetNamesModified() const
{
    return Names()->GetNamesModified();
}

void TAbstractRecord::SetNamesModified(bool Value)
{
    Names()->SetNamesModified(Value);
}

TAbstractBiNames::TNamesModifiedEvent TAbstractRecord::GetOnNamesModified() const
{
    return Names()->GetOnNamesModified();
}

void TAbstractRecord::SetOnNamesModified(TNamesModifiedEvent Value)
{
    Names()->SetOnNamesModified(std::move(Value));
}

// Writes the fields directly instead of through the virtual setters, so clearing an editable
// record does not mark it modified.
void TBiRecord::Clear()
{
    FId = 0;
    FCode.clear();
    Names()->Clear();
}

QString TBiRecord::CellText(TAbstractRecordSet *Rs, int Col)
{
    const QVariant v = Rs->GetFieldValue(Col);
    return v.isValid() ? v.toString() : QString();
}

quint32 TBiRecord::CellId(TAbstractRecordSet *Rs, int Col)
{
    // The raw integer is tried first to avoid building a text for each row; the text path serves
    // record sets that cannot give one. There " 12 " reads as 12, while "12.5" or "abc" raises
    // EVariantError.
    qint64 fast = 0;
    if (Rs->RawInt(Col, fast))
        return quint32(fast);
    const QString text = CellText(Rs, Col).trimmed();
    if (text.isEmpty())
        return 0; // a NULL id loads as no id rather than stopping the whole list
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok)
        throw EVariantError(QStringLiteral("Could not convert variant of type (String) into type (Integer): ") + text);
    return quint32(v);
}

void TBiRecord::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    // These setters are virtual: an editable record marks itself modified here, which its
    // DoLoadFromRecordSet undoes afterwards.
    SetId(CellId(Rs, 0));
    SetCode(CellText(Rs, 1));
    SetAL(loArabic, CellText(Rs, 2));
    SetAL(loLatin, CellText(Rs, 3));
}

QString TBiRecord::GetStrPropByIdx(int Idx) const
{
    switch (Idx) {
    case 1: return GetCode();
    case 2: return GetAL(loArabic);
    case 3: return GetAL(loLatin);
    default: return QString();
    }
}

void TBiRecord::SetStrPropByIdx(int Idx, const QString &Value)
{
    switch (Idx) {
    case 1: SetCode(Value); break;
    case 2: SetAL(loArabic, Value); break;
    case 3: SetAL(loLatin, Value); break;
    default: break;
    }
}

std::unique_ptr<TBiRecord> TBiRecord::Clone() const
{
    // NewInstance picks the class, so a subclass that does not override it is cloned as its parent
    // class. An editable clone is filled through its setters and therefore ends up modified when
    // it received any value unlike an empty record's; the source's own flag and handler are not
    // copied.
    std::unique_ptr<TBiRecord> r = NewInstance();
    DoCopy(this, r.get());
    return r;
}

void TBiRecord::CopyFields(const TAbstractBiNames *Src)
{
    // A source that is only a name holder has no id or code, and the target then keeps its own.
    if (auto *rec = dynamic_cast<const TBiRecord *>(Src)) {
        SetId(rec->GetId());
        SetCode(rec->GetCode());
    }
}

void TBiRecordEdit::SetId(quint32 Value)
{
    if (Value == FId)
        return;
    FId = Value;
    SetModified(true);
}

void TBiRecordEdit::SetCode(const QString &Value)
{
    if (Value == FCode)
        return;
    FCode = Value;
    SetModified(true);
}

void TBiRecordEdit::DoLoadFromRecordSet(TAbstractRecordSet *Rs)
{
    // The flag must be cleared after loading, since the setters raise it for each value that
    // differs. A handler already attached is still called during the load.
    LoadFromRecordSet(Rs);
    SetModified(false);
}

bool TBiRecordEdit::Save()
{
    // False here means that nothing needed saving, not that saving failed; callers that must tell
    // the two apart check GetModified first.
    if (!GetModified())
        return false;
    const bool ok = DoSave();
    if (ok)
        SetModified(false);
    return ok;
}

void TCacheListItemBranch::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    // The base part fills columns 0 to 3 first. The branch id follows the rules of CellId, so a
    // NULL branch loads as 0.
    TCacheListItem::LoadFromRecordSet(Rs);
    FBranchId = CellId(Rs, 4);
}

void TCacheListItemBranch::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *b = dynamic_cast<const TCacheListItemBranch *>(Src)) {
        FBranchId = b->FBranchId;
        // Both records then point to the same branch record, which neither of them owns.
        FBranch = b->FBranch;
    }
}

// ---- Lists -------------------------------------------------------------------------

TBiRecordList::~TBiRecordList()
{
    // A virtual call in a destructor would not reach a subclass, so the call names this class. It
    // frees the records still listed; those a TCacheList has retired are freed by its own member,
    // and no record is in both places.
    TBiRecordList::Clear();
}

void TBiRecordList::Clear()
{
    if (FOwnsObjects)
        qDeleteAll(FItems);
    FItems.clear();
}

void TBiRecordList::Add(TBiRecord *Rec)
{
    FItems.append(Rec);
}

TBiRecord *TBiRecordList::MyGetItems(int Index)
{
    // Must come before the range check, because a cached list may still be empty and fill itself
    // here.
    CheckCount();
    return (Index >= 0 && Index < FItems.size()) ? FItems.at(Index) : nullptr;
}

bool TBiRecordList::ReadRecords(std::vector<std::unique_ptr<TBiRecord>> &Records)
{
    std::unique_ptr<TAbstractRecordSet> rs;
    // Only making the record set is guarded. An error while reading a row, such as an id that is
    // no number, passes on to the caller, and Records frees what was read up to then.
    try {
        rs = CreateLoadRecSet();
    } catch (...) {
        rs.reset(); // a list whose query cannot run stays empty
    }
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            break;
        std::unique_ptr<TBiRecord> child = DoCreateChild();
        child->DoLoadFromRecordSet(rs.get());
        Records.push_back(std::move(child));
    }
    return true;
}

int TBiRecordList::Load()
{
    Clear();
    // Records are collected under ownership first and released into the list only when all rows
    // have been read, so a failing row leaks nothing. The list was emptied before and then stays
    // empty.
    std::vector<std::unique_ptr<TBiRecord>> records;
    ReadRecords(records);
    for (auto &r : records)
        Add(r.release());
    return Count();
}

void TBiRecordList::EnsureLoaded()
{
    // Emptiness stands for "not loaded", so a list whose query gives no rows runs it again at each
    // call.
    if (FItems.isEmpty())
        Load();
}

TBiRecord *TBiRecordList::GetItemById(quint32 Id)
{
    return ItemById(Id);
}

TBiRecord *TBiRecordList::ItemById(quint32 AId)
{
    const int i = IndexOfId(AId);
    return i >= 0 ? FItems.at(i) : nullptr;
}

TBiRecord *TBiRecordList::ItemByCode(const QString &Code)
{
    const int i = IndexOfCode(Code);
    return i >= 0 ? FItems.at(i) : nullptr;
}

int TBiRecordList::IndexOfId(quint32 AId)
{
    CheckCount();
    // A linear scan; with duplicate ids the first record in load order is found.
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems.at(i)->GetId() == AId)
            return i;
    return -1;
}

int TBiRecordList::IndexOfCode(const QString &Code)
{
    CheckCount();
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems.at(i)->GetCode() == Code)
            return i;
    return -1;
}

int TBiRecordList::IndexOfName(const QString &AName, TLangOption Lang)
{
    CheckCount();
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems.at(i)->GetAL(Lang) == AName)
            return i;
    return -1;
}

int TBiRecordList::FillStrings(TBiRecordStrings &List, TLangOption Lang, const TFilterFunc &Func)
{
    List.clear();
    CheckCount();
    for (TBiRecord *r : std::as_const(FItems))
        if (!Func || Func(r))
            List.append({r->GetAL(Lang), r});
    return int(List.size());
}

int TBiRecordList::FillStrings(TBiRecordStrings &List, int ACol, const TFilterFunc &Func)
{
    List.clear();
    CheckCount();
    for (TBiRecord *r : std::as_const(FItems)) {
        if (Func && !Func(r))
            continue;
        // Columns count from 0 here (0 code, 1 Arabic, 2 Latin), one less than in GetStrPropByIdx.
        // Another column still adds an entry per record, with an empty text.
        const QString text = ACol == 0 ? r->GetCode() : ACol == 1 ? r->GetAL(loArabic) : ACol == 2 ? r->GetAL(loLatin) : QString();
        List.append({text, r});
    }
    return int(List.size());
}

int TBiRecordList::FillStringsOld(TSimpleStringList &List, TLangOption Lang, const TFilterFunc &Func)
{
    List.Clear();
    CheckCount();
    for (TBiRecord *r : std::as_const(FItems)) {
        if (Func && !Func(r))
            continue;
        // Code "12" and name "Main" give "12 - Main" when codes are included.
        const QString text = FIncludeCode ? r->GetCode() + QStringLiteral(" - ") + r->GetAL(Lang) : r->GetAL(Lang);
        List.AddData(text, qint64(r->GetId()));
    }
    return List.Count();
}

int TBiRecordList::FillList(QList<TBiRecord *> &List, const TFilterFunc &Func)
{
    List.clear();
    CheckCount();
    for (TBiRecord *r : std::as_const(FItems))
        if (!Func || Func(r))
            List.append(r);
    return int(List.size());
}

int TBiRecordList::Search(QList<TBiRecord *> &List, const QString &Srch, TLangOption Lang, bool CaseSensitive)
{
    List.clear();
    CheckCount();
    for (TBiRecord *r : std::as_const(FItems))
        if (MyStringComp(r->GetAL(Lang), Srch, CaseSensitive))
            List.append(r);
    return int(List.size());
}

int TBiRecordList::Search(TBiRecordStrings &List, const QString &Srch, TLangOption Lang, bool CaseSensitive)
{
    List.clear();
    CheckCount();
    for (TBiRecord *r : std::as_const(FItems))
        if (MyStringComp(r->GetAL(Lang), Srch, CaseSensitive))
            List.append({r->GetAL(Lang), r});
    return int(List.size());
}

void TBiRecordList::DoCopy(TBiRecordList *Src, TBiRecordList *Dst)
{
    // Copying a list onto itself must stop here, since emptying the target would empty the source
    // too.
    if (!Src || !Dst || Src == Dst)
        return;
    // Clear runs under the target's old ownership, so borrowed records are dropped and not
    // deleted. Only then does the target become an owner, because it receives clones.
    Dst->Clear();
    Dst->SetOwnsObjects(true);
    Src->CheckCount();
    for (TBiRecord *r : std::as_const(Src->FItems))
        Dst->Add(r->Clone().release());
}

std::unique_ptr<TBiRecordList> TBiRecordList::Clone()
{
    std::unique_ptr<TBiRecordList> l = NewList();
    DoCopy(this, l.get());
    return l;
}

bool TEditableRecordList::GetModified()
{
    for (TBiRecord *r : std::as_const(FItems))
        if (auto *e = dynamic_cast<TBiRecordEdit *>(r); e && e->GetModified())
            return true;
    return false;
}

bool TEditableRecordList::DoSave()
{
    if (!GetModified())
        return true;
    for (TBiRecord *r : std::as_const(FItems)) {
        auto *e = dynamic_cast<TBiRecordEdit *>(r);
        if (!e)
            return false;
        // An unchanged record passes only with a nonzero id, without calling Save, which would
        // return false for it. An unchanged record with id 0 fails the whole save. The loop stops
        // at the first failure, and records saved before it stay saved.
        const bool passes = (!e->GetModified() && e->GetId() != 0) || e->Save();
        if (!passes)
            return false;
    }
    return true;
}

TCacheList::~TCacheList() = default;

namespace {
// Generations are counted for the whole process, so that a list made anew (after a reset)
// never takes up the number of the list it replaced: whoever compares generations sees the
// change.
quint64 nextGeneration()
{
    // The first number handed out is 1, so generation 0 belongs to a list that was never loaded or
    // cleared.
    static std::atomic<quint64> counter{0};
    return ++counter;
}
} // namespace

void TCacheList::Clear()
{
    // Owned records move to the retired ones, where the next Load can find them by id. A list that
    // does not own its records just forgets the pointers.
    if (FOwnsObjects)
        for (TBiRecord *r : std::as_const(FItems))
            FRetired.emplace_back(r);
    FItems.clear();
    FGeneration = nextGeneration();
}

int TCacheList::Load()
{
    if (!FOwnsObjects)
        return TBiRecordList::Load();
    std::vector<std::unique_ptr<TBiRecord>> fresh;
    // Rows are read before the current records are touched, so an error in a row leaves the list
    // as it was. If the record set cannot be made, fresh is empty: the list becomes empty and all
    // its records retire.
    ReadRecords(fresh);
    // Every record made so far, listed or retired, by id: a row with a known id updates
    // that record instead of replacing it.
    std::vector<std::unique_ptr<TBiRecord>> pool = std::move(FRetired);
    FRetired.clear();
    // Listed records go in after the retired ones, and the index below depends on that order: with
    // id 7 retired at position 0 and listed at position 3, byId ends up with 3.
    for (TBiRecord *r : std::as_const(FItems))
        pool.emplace_back(r);
    FItems.clear();
    QHash<quint32, size_t> byId;
    for (size_t i = 0; i < pool.size(); ++i)
        byId.insert(pool[i]->GetId(), i); // the last one made wins: it was listed
    for (std::unique_ptr<TBiRecord> &rec : fresh) {
        const auto it = byId.constFind(rec->GetId());
        // The second test handles an id that occurs twice in the rows: the first row took the
        // record out of the pool and left a null, so the second row gets a record of its own.
        if (it != byId.constEnd() && pool[it.value()]) {
            std::unique_ptr<TBiRecord> kept = std::move(pool[it.value()]);
            // Values are written into the existing object, so whoever holds its pointer sees the
            // new name and code without asking again.
            TAbstractBiNames::DoCopy(rec.get(), kept.get());
            Add(kept.release());
        } else {
            Add(rec.release());
        }
    }
    // What no row claimed stays alive here, out of the list but ready to return if its id does.
    for (std::unique_ptr<TBiRecord> &r : pool)
        if (r)
            FRetired.push_back(std::move(r));
    FGeneration = nextGeneration();
    return Count();
}

void TCacheList::CheckCount()
{
    // With LoadOnDemand false the list stays empty until Load or EnsureLoaded is called. Otherwise
    // each access to an empty list queries again.
    if (FItems.isEmpty() && LoadOnDemand())
        Load();
}

TFakeCacheList::TFakeCacheList(TBiRecordList *Src) : FSourceList(Src)
{
    FOwnsObjects = false;
}

bool TFakeCacheList::AddById(quint32 Id)
{
    // Looking up an id can make a cached source load itself first.
    TBiRecord *r = FSourceList ? FSourceList->ItemById(Id) : nullptr;
    if (!r)
        return false;
    Add(r);
    return true;
}

int TFakeCacheList::Load()
{
    // A list filled by DoCopy owns its clones, so Clear has to free them before ownership is
    // switched off; from then on only the source's records are listed.
    Clear();
    FOwnsObjects = false;
    std::unique_ptr<TAbstractRecordSet> rs;
    try {
        rs = CreateLoadRecSet();
    } catch (...) {
        rs.reset();
    }
    if (!rs)
        return 0;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            break;
        // Ids the source does not know are skipped, so the count can be lower than the number of
        // rows.
        AddById(TBiRecord::CellId(rs.get(), 0));
    }
    return Count();
}

TBiRecordSearchList::TBiRecordSearchList() : FLang(WorkLang == loArabic ? loArabic : loLatin) {}

int TBiRecordSearchList::Load(const QString &SearchValue)
{
    FSearchValue = SearchValue;
    return DoLoad();
}

QString TBiRecordSearchList::LimitedSql(const QString &SearchValue)
{
    QString sql = GetSql(SearchValue).trimmed();
    // LIMIT has to stand inside the statement, so one final semicolon is blanked: "SELECT 1;" with
    // a maximum of 10 becomes "SELECT 1  LIMIT 10". GetSql must therefore not end with a LIMIT of
    // its own.
    if (sql.endsWith(QLatin1Char(';')))
        sql[sql.size() - 1] = QLatin1Char(' ');
    return sql + QStringLiteral(" LIMIT %1").arg(FMaxRecords);
}

std::unique_ptr<TAbstractRecordSet> TBiRecordSearchList::CreateLoadRecSet()
{
    return CreateRecSet(LimitedSql(FSearchValue));
}

// ---- The cache manager -------------------------------------------------------------

void TCacheManager::RegisterClass(const TCacheListClass &Cls)
{
    for (const TCacheListClass &c : FClassList)
        if (c.Name == Cls.Name)
            return;
    FClassList.push_back(Cls);
}

bool TCacheManager::IsRegisteredListType(TUserDataType Id) const
{
    for (const TCacheListClass &c : FClassList)
        if (c.UserDataType == Id)
            return true;
    return false;
}

TCacheList *TCacheManager::MakeList(const TCacheListClass &Cls)
{
    std::unique_ptr<TCacheList> l = Cls.Factory();
    l->SetOwnsObjects(true);
    FLists.push_back(std::move(l));
    // The pointer stays valid as FLists grows, because the vector moves the owning pointers and
    // not the lists. It ends with Reset.
    return FLists.back().get();
}

int TCacheManager::IndexOfKey(quint32 Key) const
{
    for (size_t i = 0; i < FLists.size(); ++i)
        if (FLists[i]->CacheKey() == Key)
            return int(i);
    return -1;
}

int TCacheManager::IndexOfKey(TUserDataType Id) const
{
    for (size_t i = 0; i < FLists.size(); ++i)
        if (FLists[i]->UserDataType() == Id)
            return int(i);
    return -1;
}

TCacheList *TCacheManager::FindListByKey(quint32 Key)
{
    // Lists already made are searched before the classes, so a key is given the same list each
    // time. When two classes share a key, the first one registered is used.
    const int i = IndexOfKey(Key);
    if (i >= 0)
        return FLists[size_t(i)].get();
    for (const TCacheListClass &c : FClassList)
        if (c.CacheKey == Key)
            return MakeList(c);
    return nullptr;
}

TCacheList *TCacheManager::GetListByKey(quint32 Key)
{
    if (TCacheList *l = FindListByKey(Key))
        return l;
    throw ECacheError(QStringLiteral("No Registered class for type : %1").arg(Key));
}

TCacheList *TCacheManager::GetListByDbId(TUserDataType Id)
{
    const int i = IndexOfKey(Id);
    if (i >= 0)
        return FLists[size_t(i)].get();
    for (const TCacheListClass &c : FClassList)
        if (c.UserDataType == Id)
            return MakeList(c);
    throw ECacheError(QStringLiteral("No Registered class for type : %1").arg(UserDataTypeName(Id)));
}

int TCacheManager::FillStrings(quint32 Key, TBiRecordStrings &List, TLangOption Lang)
{
    TCacheList *l = GetListByKey(Key);
    // EnsureLoaded also fills a list that does not load on demand, which FillStrings alone would
    // leave empty.
    l->EnsureLoaded();
    return l->FillStrings(List, Lang);
}

int TCacheManager::FillStringsOld(quint32 Key, TSimpleStringList &List, TLangOption Lang)
{
    TCacheList *l = GetListByKey(Key);
    l->EnsureLoaded();
    return l->FillStringsOld(List, Lang);
}

void TCacheManager::OnCacheModifyEvent(quint32 MsgId)
{
    if (MsgId == 0)
        return; // 0 is "no reload message"
    for (const std::unique_ptr<TCacheList> &l : FLists) {
        if (l->NotifyMsgId() == MsgId) {
            // Clear retires the records and Load takes them back by id, so pointers survive. The
            // generation changes at both steps, so holders should compare it for inequality and
            // not count reloads.
            l->Clear();
            l->Load();
            return;
        }
    }
}

void TCacheManager::ClearAll()
{
    for (const std::unique_ptr<TCacheList> &l : FLists)
        l->Clear();
}

void TCacheManager::Reset()
{
    // Destroys the lists with their listed and retired records, so no pointer to either may be
    // used afterwards; ClearAll is the call that keeps them.
    FLists.clear();
    FClassList.clear();
}

TCacheManager &CacheManager()
{
    // Created at the first call, so a registration that runs during static initialisation of
    // another source file already finds it ready.
    static TCacheManager manager;
    return manager;
}
