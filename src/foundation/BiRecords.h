#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/db/AbstractRecordSet.h"

class TSimpleStringList;

// Every master record (branch, store, safe, currency, document type ...) has an id, a
// code and a name in Arabic and in Latin letters. These classes give those records one
// shape and one loading path, and the cache manager keeps one loaded list per kind of
// master data for the whole program.

enum TLangOption { loArabic = 0, loLatin = 1 };
inline constexpr char LangChars[2] = {'A', 'L'};
inline constexpr TLangOption LangInvers[2] = {loLatin, loArabic};

enum TUserDataType {
    udtNone = 0, udtSafes = 1, udtBanks = 2, udtStores = 3, udtDocs = 4, udtSalesmen = 5, udtCashier = 6,
    udtFlags = 7, udtPurchase = 8, udtItemsGroups = 9, udtCustom1 = 10, udtCustom2 = 11, udtCustom3 = 12,
    udtCustom4 = 13
};
// The enumeration name ("udtSafes"), used in messages.
QString UserDataTypeName(TUserDataType Id);

// Fixed-size name records kept in stored structures: names cut to N characters.
template <int N>
struct TNamesRecN
{
    bool comp = false;
    QString AL[2];
    QString A() const { return AL[loArabic]; }
    QString L() const { return AL[loLatin]; }
    void SetAL(TLangOption Lang, const QString &V) { AL[Lang] = V.left(N); }
};
using TBaseNamesRec = TNamesRecN<40>;
using TLongNamesRec = TNamesRecN<60>;
using TBiNamesRec = TNamesRecN<200>;

// The working language; the program sets it at start.
extern TLangOption WorkLang;
inline int SrchListItemxCount = 10; // the application helper sets it from the settings

// A record value that is not the number asked for (the id column of a bilingual record).
class EVariantError : public std::runtime_error
{
public:
    explicit EVariantError(const QString &msg) : std::runtime_error(msg.toStdString()) {}
};

// ---- Name holders ------------------------------------------------------------------

class TAbstractBiNames
{
public:
    using TNamesModifiedEvent = std::function<void(TAbstractBiNames *)>;

    TAbstractBiNames() = default;
    virtual ~TAbstractBiNames() = default;
    TAbstractBiNames(const TAbstractBiNames &) = delete;
    TAbstractBiNames &operator=(const TAbstractBiNames &) = delete;

    virtual QString GetAL(TLangOption Lang) const;
    virtual void SetAL(TLangOption Lang, const QString &Value);
    // The name as it was given, without the other language's standing in for an empty one:
    // what a copy takes, so that a record copied for saving never stores one language's
    // name as the other's.
    virtual QString GivenAL(TLangOption Lang) const { return GetAL(Lang); }
    virtual TAbstractBiNames *GetNames() { return this; }
    virtual bool GetNamesModified() const { return false; }
    virtual void SetNamesModified(bool Value);
    virtual TNamesModifiedEvent GetOnNamesModified() const { return {}; }
    virtual void SetOnNamesModified(TNamesModifiedEvent Value);
    virtual void Clear() {}
    // Copies what both objects hold: the names, and for records also id and code.
    static void DoCopy(const TAbstractBiNames *Src, TAbstractBiNames *Dst);
    // True when Src and Dst are both of class T.
    template <class T>
    static bool CheckClass(const TAbstractBiNames *Src, const TAbstractBiNames *Dst)
    {
        return dynamic_cast<const T *>(Src) && dynamic_cast<const T *>(Dst);
    }

    QString AL(TLangOption Lang) const { return GetAL(Lang); }
    QString A() const { return GetAL(loArabic); }
    QString L() const { return GetAL(loLatin); }
    void SetA(const QString &V) { SetAL(loArabic, V); }
    void SetL(const QString &V) { SetAL(loLatin, V); }
    // The name in the other language.
    QString LA(TLangOption Lang) const { return GetAL(LangInvers[Lang]); }
    // The name a window of that language shows: the other language's where none was given in
    // its own (a party named in Arabic only is not a blank in an English window). For showing
    // only; what is stored takes GetAL or GivenAL.
    QString ShownAL(TLangOption Lang) const;

protected:
    // Record-level part of DoCopy; names are copied by DoCopy itself.
    virtual void CopyFields(const TAbstractBiNames *) {}
};

// One name only, the one of the working language.
class TCachBiNames : public TAbstractBiNames
{
public:
    QString GetAL(TLangOption Lang) const override;
    void SetAL(TLangOption Lang, const QString &Value) override;

private:
    QString F;
};

class TBiNames : public TAbstractBiNames
{
public:
    QString GetAL(TLangOption Lang) const override;
    void SetAL(TLangOption Lang, const QString &Value) override;
    void Clear() override;

protected:
    QString F[2];
};

// Both names of a record kept for showing (the records of the cached lists): a window names
// the record in its own language whatever the language was when the list was read, and a
// name kept in one language only reads the same in the other rather than as an empty text.
class TShownBiNames : public TBiNames
{
public:
    QString GetAL(TLangOption Lang) const override;
    QString GivenAL(TLangOption Lang) const override { return TBiNames::GetAL(Lang); }
};

// Names that report a change (editors of master data).
class TBiNamesEdit : public TBiNames
{
public:
    void SetAL(TLangOption Lang, const QString &Value) override;
    bool GetNamesModified() const override { return FModified; }
    void SetNamesModified(bool Value) override;
    TNamesModifiedEvent GetOnNamesModified() const override { return FOnNamesModified; }
    void SetOnNamesModified(TNamesModifiedEvent Value) override { FOnNamesModified = std::move(Value); }

private:
    TNamesModifiedEvent FOnNamesModified;
    bool FModified = false;
};

// ---- Records -----------------------------------------------------------------------

class TAbstractRecord : public TAbstractBiNames
{
public:
    QString GetAL(TLangOption Lang) const override;
    void SetAL(TLangOption Lang, const QString &Value) override;
    QString GivenAL(TLangOption Lang) const override { return Names()->GivenAL(Lang); }
    TAbstractBiNames *GetNames() override { return Names(); }
    bool GetNamesModified() const override;
    void SetNamesModified(bool Value) override;
    TNamesModifiedEvent GetOnNamesModified() const override;
    void SetOnNamesModified(TNamesModifiedEvent Value) override;

protected:
    // The name holder of this kind of record, made on first use.
    virtual std::unique_ptr<TAbstractBiNames> CreateNames() const = 0;
    TAbstractBiNames *Names() const;

private:
    mutable std::unique_ptr<TAbstractBiNames> FBiNames;
};

class TBiRecord : public TAbstractRecord
{
public:
    void Clear() override;
    // Id from column 0, code from 1, Arabic name from 2, Latin name from 3 (NULL as "").
    virtual void LoadFromRecordSet(TAbstractRecordSet *Rs);
    virtual quint32 GetId() const { return FId; }
    virtual QString GetCode() const { return FCode; }
    virtual void SetId(quint32 Value) { FId = Value; }
    virtual void SetCode(const QString &Value) { FCode = Value; }
    // 1 code, 2 Arabic name, 3 Latin name.
    virtual QString GetStrPropByIdx(int Idx) const;
    virtual void SetStrPropByIdx(int Idx, const QString &Value);
    // A record of the same class holding the same values.
    virtual std::unique_ptr<TBiRecord> Clone() const;
    virtual void DoLoadFromRecordSet(TAbstractRecordSet *Rs) { LoadFromRecordSet(Rs); }
    // An empty record of this record's class.
    virtual std::unique_ptr<TBiRecord> NewInstance() const { return std::make_unique<TBiRecord>(); }

    quint32 Id() const { return GetId(); }
    QString Code() const { return GetCode(); }

    // Cell helpers of the loaders: NULL reads as "", the id must be a whole number.
    static QString CellText(TAbstractRecordSet *Rs, int Col);
    static quint32 CellId(TAbstractRecordSet *Rs, int Col);

protected:
    std::unique_ptr<TAbstractBiNames> CreateNames() const override { return std::make_unique<TBiNames>(); }
    void CopyFields(const TAbstractBiNames *Src) override;

    QString FCode;
    quint32 FId = 0;
};

class TBiRecordEdit : public TBiRecord
{
public:
    void SetId(quint32 Value) override;
    void SetCode(const QString &Value) override;
    virtual bool GetModified() const { return GetNamesModified(); }
    virtual void SetModified(bool Value) { SetNamesModified(Value); }
    virtual bool DoSave() { return false; }
    void DoLoadFromRecordSet(TAbstractRecordSet *Rs) override;
    bool Save();
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TBiRecordEdit>(); }

protected:
    std::unique_ptr<TAbstractBiNames> CreateNames() const override { return std::make_unique<TBiNamesEdit>(); }
};

// The editable bilingual record of an object the program keeps by id, code and names (an
// item, a document type, the account last searched): one class for all of them.
class TMyBiRecord : public TBiRecordEdit
{
public:
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TMyBiRecord>(); }
};

// A record of a cached list: both names, each falling back on the other (see TShownBiNames).
class TCacheListItem : public TBiRecord
{
public:
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheListItem>(); }

protected:
    std::unique_ptr<TAbstractBiNames> CreateNames() const override { return std::make_unique<TShownBiNames>(); }
};

class TCacheListItemBranch : public TCacheListItem
{
public:
    // Also reads the branch id from column 4.
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCacheListItemBranch>(); }
    quint32 BranchId() const { return FBranchId; }
    void SetBranchId(quint32 Value) { FBranchId = Value; }
    TBiRecord *Branch() const { return FBranch; }
    void SetBranch(TBiRecord *Value) { FBranch = Value; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    quint32 FBranchId = 0;
    TBiRecord *FBranch = nullptr; // not owned
};

// ---- Lists -------------------------------------------------------------------------

// Entries of a list filled with records: the text shown and the record behind it.
struct TBiRecordEntry
{
    QString Text;
    TBiRecord *Record = nullptr;
};
using TBiRecordStrings = QList<TBiRecordEntry>;

class TBiRecordList
{
public:
    using TFilterFunc = std::function<bool(TBiRecord *)>;

    TBiRecordList() = default;
    virtual ~TBiRecordList();
    TBiRecordList(const TBiRecordList &) = delete;
    TBiRecordList &operator=(const TBiRecordList &) = delete;

    // Records
    int Count() const { return int(FItems.size()); }
    TBiRecord *MyGetItems(int Index);
    virtual TBiRecord *GetItems(int Index) { return MyGetItems(Index); }
    TBiRecord *operator[](int Index) { return GetItems(Index); }
    void Add(TBiRecord *Rec); // taken over when the list owns its records
    virtual void Clear();
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

    // Loading: emptied, then one record per row of CreateLoadRecSet; the count.
    virtual int Load();
    void EnsureLoaded();

    TBiRecord *GetItemById(quint32 Id);
    virtual TBiRecord *ItemById(quint32 AId);
    virtual TBiRecord *ItemByCode(const QString &Code);
    TBiRecord *ByIds(quint32 Id) { return GetItemById(Id); }
    int IndexOfId(quint32 AId);
    int IndexOfCode(const QString &Code);
    int IndexOfName(const QString &AName, TLangOption Lang);

    // Fills (each empties the target first).
    virtual int FillStrings(TBiRecordStrings &List, TLangOption Lang, const TFilterFunc &Func = {});
    virtual int FillStrings(TBiRecordStrings &List, int ACol, const TFilterFunc &Func = {});
    // Names (with the code in front when IncludeCode) carrying the record's id as data.
    virtual int FillStringsOld(TSimpleStringList &List, TLangOption Lang, const TFilterFunc &Func = {});
    virtual int FillList(QList<TBiRecord *> &List, const TFilterFunc &Func = {});
    virtual int Search(QList<TBiRecord *> &List, const QString &Srch, TLangOption Lang, bool CaseSensitive);
    virtual int Search(TBiRecordStrings &List, const QString &Srch, TLangOption Lang, bool CaseSensitive);

    // Copies: records of the source's classes with the source's values.
    static void DoCopy(TBiRecordList *Src, TBiRecordList *Dst);
    virtual std::unique_ptr<TBiRecordList> NewList() const { return std::make_unique<TBiRecordList>(); }
    std::unique_ptr<TBiRecordList> Clone();
    void CopyFrom(TBiRecordList *Src) { DoCopy(Src, this); }
    void CopyTo(TBiRecordList *Dst) { DoCopy(this, Dst); }

    bool IncludeCode() const { return FIncludeCode; }
    void SetIncludeCode(bool Value) { FIncludeCode = Value; }

protected:
    // Called before every access; cached lists load themselves here.
    virtual void CheckCount() {}
    // The record set to load from (owned by the caller); none leaves the list empty.
    virtual std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() { return nullptr; }
    // A new empty record of the list's record class.
    virtual std::unique_ptr<TBiRecord> CreateChild() const { return std::make_unique<TBiRecord>(); }
    std::unique_ptr<TBiRecord> DoCreateChild() const { return CreateChild(); }
    // One new record per row of CreateLoadRecSet into Records; false when the record set
    // could not be made.
    bool ReadRecords(std::vector<std::unique_ptr<TBiRecord>> &Records);

    QList<TBiRecord *> FItems;
    bool FOwnsObjects = true;
    bool FIncludeCode = false;
};

class TEditableRecordList : public TBiRecordList
{
public:
    bool GetModified();
    bool Modified() { return GetModified(); }
    // True when nothing changed or every record passes (saved, or unchanged with an id).
    virtual bool DoSave();
    bool Save() { return DoSave(); }
    std::unique_ptr<TBiRecordList> NewList() const override { return std::make_unique<TEditableRecordList>(); }

protected:
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TBiRecordEdit>(); }
};

// A list of one kind of master data kept by the cache manager. Subclasses give the key,
// the reload message, the record class and the query.
//
// Windows, pickers and the user's lists hold records of a cached list, so a reload never
// frees one: a record whose id comes back is updated in place, a record whose id is gone
// leaves the list but stays alive (and comes back, updated, if its id returns) until the
// list itself ends. Holders that build on the list compare Generation() to know that it
// was reloaded since.
class TCacheList : public TBiRecordList
{
public:
    ~TCacheList() override;
    virtual bool LoadOnDemand() const { return true; }
    virtual quint32 NotifyMsgId() const { return 0; }
    virtual quint32 CacheKey() const { return 0; }
    virtual TUserDataType UserDataType() const { return udtNone; }
    virtual bool DependesOnBranch() const { return false; }

    int Load() override;
    // Empties the list; its records stay alive for whoever holds them.
    void Clear() override;
    // Changes at every reload; never the same for two lists of the process.
    quint64 Generation() const { return FGeneration; }
    // Brings the list up to date: an emptied list, or one built on another list that was
    // reloaded since, reads again now.
    void Refresh() { CheckCount(); }

protected:
    void CheckCount() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheListItem>(); }

private:
    std::vector<std::unique_ptr<TBiRecord>> FRetired; // records out of the list, kept alive
    quint64 FGeneration = 0;
};

// Records of another list, not owned: Load reads ids and picks the source's records.
class TFakeCacheList : public TBiRecordList
{
public:
    explicit TFakeCacheList(TBiRecordList *Src);
    int Load() override;
    // Appends the source's record with this id; false when the source has none.
    bool AddById(quint32 Id);
    TBiRecordList *SourceList() const { return FSourceList; }

private:
    TBiRecordList *FSourceList;
};

// Records found by a search text, at most MaxRecords of them.
class TBiRecordSearchList : public TBiRecordList
{
public:
    TBiRecordSearchList();
    using TBiRecordList::Load;
    int Load(const QString &SearchValue);
    quint32 MaxRecords() const { return FMaxRecords; }
    void SetMaxRecords(quint32 Value) { FMaxRecords = Value; }
    TLangOption Lang() const { return FLang; }
    void SetLang(TLangOption Value) { FLang = Value; }
    QChar LangChar() const { return QLatin1Char(LangChars[FLang]); }
    QString SearchValue() const { return FSearchValue; }
    void *OwnerSearchObj() const { return FOwnerSearchObj; }
    void SetOwnerSearchObj(void *Value) { FOwnerSearchObj = Value; }

    // The statement actually run for a search value (trimmed, final ";" dropped, LIMIT added).
    QString LimitedSql(const QString &SearchValue);

protected:
    virtual QString GetSql(const QString &SearchValue) = 0;
    virtual std::unique_ptr<TAbstractRecordSet> CreateRecSet(const QString &Sql) = 0;
    virtual int DoLoad() { return TBiRecordList::Load(); }
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;

    quint32 FMaxRecords = SrchListItemxCount;
    QString FSearchValue;
    TLangOption FLang;
    void *FOwnerSearchObj = nullptr;
};

// ---- The cache manager -------------------------------------------------------------

// A registered list class: its keys (read from a probe instance) and its factory.
struct TCacheListClass
{
    QString Name;
    quint32 CacheKey = 0;
    quint32 NotifyMsgId = 0;
    TUserDataType UserDataType = udtNone;
    std::function<std::unique_ptr<TCacheList>()> Factory;
};

class TCacheManager
{
public:
    TCacheManager() = default;
    TCacheManager(const TCacheManager &) = delete;
    TCacheManager &operator=(const TCacheManager &) = delete;

    // Registers a list class under its name; a name already registered is not added again.
    void RegisterClass(const TCacheListClass &Cls);
    template <class T>
    void RegisterClass(const QString &Name)
    {
        T probe;
        RegisterClass(TCacheListClass{Name, probe.CacheKey(), probe.NotifyMsgId(), probe.UserDataType(),
                                      [] { return std::unique_ptr<TCacheList>(new T); }});
    }
    int RegisteredCount() const { return int(FClassList.size()); }
    bool IsRegisteredListType(TUserDataType Id) const;

    // The list of that key, made (empty; it loads on first access) the first time.
    // Raises "No Registered class for type : <key>" for a key nobody registered.
    TCacheList *GetListByKey(quint32 Key);
    // The same, or null for a key nobody registered (a program without that list).
    TCacheList *FindListByKey(quint32 Key);
    // The list of that key as a T; null when none is registered or it is no T.
    template <class T>
    T *FindList(quint32 Key)
    {
        return dynamic_cast<T *>(FindListByKey(Key));
    }
    TCacheList *GetListByDbId(TUserDataType Id);
    int IndexOfKey(quint32 Key) const;
    int IndexOfKey(TUserDataType Id) const;
    int Count() const { return int(FLists.size()); }
    TCacheList *Items(int Index) const { return FLists.at(Index).get(); }

    int FillStrings(quint32 Key, TBiRecordStrings &List, TLangOption Lang);
    int FillStringsOld(quint32 Key, TSimpleStringList &List, TLangOption Lang);
    // Empties and reloads the first list whose class answers MsgId.
    void OnCacheModifyEvent(quint32 MsgId);

    // Forgets every list and every class (tests).
    void Reset();
    // Empties every list: each reads its rows again when next asked for (another company
    // logged in to). The lists and the handles they gave out stay.
    void ClearAll();

private:
    std::vector<TCacheListClass> FClassList;
    std::vector<std::unique_ptr<TCacheList>> FLists;

    TCacheList *MakeList(const TCacheListClass &Cls);
};

class ECacheError : public std::runtime_error
{
public:
    explicit ECacheError(const QString &msg) : std::runtime_error(msg.toStdString()) {}
};

// The one cache manager of the program.
TCacheManager &CacheManager();
template <class T>
void RegisterCacheList(const QString &Name)
{
    CacheManager().RegisterClass<T>(Name);
}
