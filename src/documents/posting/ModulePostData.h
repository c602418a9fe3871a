#pragma once

// The posting engine: the registry of post types (one TModulePostData subclass per area),
// the documents to post with their selection, the validation of the rows that an area's
// preparation script writes, and the loop that hands each group of rows to the ledger's
// entry maker (the FMakeModuleEntry hook) and marks the documents posted.
//
// A run works in tables of its own connection: the preparation script inserts into a
// temporary entry_records that the engine makes empty before the script, the rows are
// checked in the temporary acc_module_details, and the rows of a failed run are kept in a
// temporary post_err for the errors window. Preparation, checks, entries and the posted
// marks share one transaction; the listed documents are locked and documents posted
// meanwhile by another workstation are left out.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

#include "documents/posting/LinkErr.h"
#include "foundation/BiRecords.h"
#include "foundation/SimpleStringList.h"

class TAbstractDbEngine;
class TDbObject;
class TModulePostData;
class TModulePostDataList;

// The ledger's entry maker: makes one entry from the rows that Sql selects. Arguments:
// the rows' query, the entry description, the entry date (day number), 0, the flag the
// maker sets when it has already told the user of a problem, the number of the entry
// made, the second id (0) and the entry type id. True when the entry was made. It runs
// inside the posting run's transaction, on the run's connection.
using TMakeModuleEntryFunc = std::function<bool(const QString &Sql, const QString &Description, int EntryDate,
                                                int Reserved, bool &ErrNotified, QString &EntryNo,
                                                quint32 SecondId, quint32 EntryTypeId)>;
extern TMakeModuleEntryFunc FMakeModuleEntry;
// Opens a run of the entry maker for Entries entries, to be made in the transaction now
// open: the run lasts as long as the answer is held, and is let go before the transaction
// ends. Within a run the maker may keep what every entry of it needs alike (the entry
// document and its type) from one entry to the next instead of making it again an entry,
// and take the entries' numbers at once; it forgets all of it when the run ends. The engine
// holds a run around the entries of one posting; none installed: every entry is made on its
// own.
using TModuleEntryRunFunc = std::function<std::shared_ptr<void>(int Entries)>;
extern TModuleEntryRunFunc FModuleEntryRun;
// The errors window of the accounts area.
extern TShowLinkErrClass FShowLinkErrClass;

// Settings of the entries of one run: grouping, condensed rows and dating.
class TModuleEntryData
{
public:
    explicit TModuleEntryData(TModulePostData *Owner);
    virtual ~TModuleEntryData() = default;
    TModuleEntryData(const TModuleEntryData &) = delete;
    TModuleEntryData &operator=(const TModuleEntryData &) = delete;

    // The date of the entry of a document (0: an entry without one document).
    virtual int GetDocDate(qint64 DocId);
    virtual int GetMaxDocDate();

    TMakeEntryType EntryType() const { return FEntryType; }
    // Sets the grouping and whether rows are condensed per currency and account.
    void SetEntryType(TMakeEntryType Value, bool Short = false);
    TEntryDateType DateType() const { return FDateType; }
    // Also forgets the custom date.
    void SetDateType(TEntryDateType Value);
    int ToDate() const { return FToDate; }
    void SetToDate(int Value) { FToDate = Value; }
    int CustomDate() const { return FCustomDate; }
    // Taken only while the date type is edt_Custom.
    void SetCustomDate(int Value);
    bool IsOne() const { return FEntryType == met_One; }
    bool IsShort() const { return FShortEntry; }
    TModulePostData *Owner() const { return FOwner; }

protected:
    TModulePostData *FOwner;
    bool FShortEntry = false;
    TEntryDateType FDateType = edt_Doc;
    TMakeEntryType FEntryType = met_Doc;
    int FToDate = 0;
    int FCustomDate = 0;
};

// Validates the rows of one run and makes its entries.
class TModuleEntryMaker
{
public:
    // Rows come from FillSql into the working table "acc_module_details".
    TModuleEntryMaker(TAbstractDbEngine *Engine, TModuleEntryData *EntryData, const QString &FillSql);
    virtual ~TModuleEntryMaker();
    TModuleEntryMaker(const TModuleEntryMaker &) = delete;
    TModuleEntryMaker &operator=(const TModuleEntryMaker &) = delete;

    static QString WorkTable() { return QStringLiteral("acc_module_details"); }

    // Fills the working table and runs the checks; true when no check failed.
    bool Validate(TLangOption Lang = loLatin);
    // Validates, then makes the entries; answers the error set (empty: done).
    TValidErrStates MakeEntry(quint32 EntryTypeId, quint32 SecondId, TLangOption Lang, const QString &Prefix);
    // Keeps a failing statement with the engine's error (state esDbError).
    void IncludeDbErr(const QString &Sql);
    // Shows the errors through a display made by the class; nothing when there are none
    // (or only esOtherEntryErr, already told to the user) or no class is given.
    void ShowErrors(const TShowLinkErrClass &ShowClass);
    void ShowErrors() { ShowErrors(FShowLinkErrClass); }

    TValidErrStates Error() const { return FErr; }
    bool HasError(TValidErrState s) const { return FErr & ValidErrBit(s); }
    const TLinkErrorHoldList &ErrorList() const { return FErrorList; }
    // Every error row of the run (owned by the holders of ErrorList).
    const std::vector<TLinkErr *> &AllErrorList() const { return FAllErrorList; }
    // The holder of a state; none when the state did not occur.
    const TLinkErrorHold *Holder(TValidErrState s) const;
    bool ErrNotified() const { return FErrNotified; }
    // Entry numbers the entry maker handed back, in call order.
    const QStringList &EntryNumbers() const { return FEntryNumbers; }
    // Decimals at which a document's amounts must add up to zero.
    int MoneyDigits() const { return FMoneyDigits; }
    void SetMoneyDigits(int Value) { FMoneyDigits = Value; }

protected:
    // Makes the entries and marks the documents posted, in one transaction.
    virtual bool DoMakeEntry(quint32 EntryTypeId, quint32 SecondId, TLangOption Lang, const QString &Prefix);

    QString Fmt(const QString &Sql) const;
    void AddSqlError(const QString &Sql, quint32 ErrNo, const QString &ErrMsg);
    // Runs one check; rows found become a holder of the state.
    void RunCheck(TValidErrState State, const QString &Sql);
    // Locks the documents of the working table and drops the rows of documents that
    // another run posted meanwhile. False when the lock could not be taken.
    bool LockDocuments();
    bool CallEntryMaker(const QString &Sql, const QString &Description, int EntryDate, quint32 SecondId,
                        quint32 EntryTypeId);

    TAbstractDbEngine *FDbe;
    QString FSql;
    TValidErrStates FErr = 0;
    bool FIsReady = false;
    TModuleEntryData *FEntryData;
    TLinkErrorHoldList FErrorList;
    std::vector<TLinkErr *> FAllErrorList;
    bool FErrNotified = false;
    TLangOption FLang = loLatin;
    QStringList FEntryNumbers;
    int FMoneyDigits = 2;
};

// One post type of an area: the documents that wait for posting, the area's scripts and
// filters, and the run.
class TModulePostData
{
public:
    TModulePostData();
    virtual ~TModulePostData();
    TModulePostData(const TModulePostData &) = delete;
    TModulePostData &operator=(const TModulePostData &) = delete;

    // What an area gives.
    virtual quint32 GetPostTypeId() const = 0;
    virtual std::unique_ptr<TDbObject> CreateDbe() = 0;
    // The preparation script; "$DocFltrIds" stands for the selected document ids.
    virtual void GetPrepareSql(QString &Sql) = 0;
    // The documents that wait for posting (columns as TLinkErrList::AddFromRecordSet).
    virtual void GetRepSql(QString &Sql) = 0;
    // True when Value changes filter Index.
    virtual bool CheckFilterValue(int Index, const QVariant &Value) = 0;
    virtual quint32 GetEntryTypeId() const { return FEntryTypeId; }
    virtual void DoLoadFilter(int Index, const QVariant &Value) { (void)Index; (void)Value; }
    virtual void RefreshFilters(int Index) { (void)Index; }
    virtual void DoBranchChanged() {}
    // The rows that the preparation script wrote.
    virtual void GetRecToPostSql(QString &Sql);
    // A statement that marks posted, with the run's documents, the documents whose entry one
    // of them carries ("$ATable" stands for the work table of the run's rows); empty: none.
    virtual void GetPostedWithSql(QString &Sql) { Sql.clear(); }
    virtual std::unique_ptr<TModuleEntryData> CreateEntryData();
    // The date of a listed document (0 when it is not listed).
    virtual int GetDocDate(qint64 DocId);
    // The latest date of the listed documents (0 when none is listed).
    virtual int GetMaxDocDate();
    virtual bool CanLoadReport() { return true; }
    // The start of every entry description.
    virtual void GetPostMsg(QString &Msg) { (void)Msg; }
    // The detail of an entry description by date type and language ("%1": the name).
    virtual void GetDetPostMsg(TLangOption Lang, QString &Msg);

    // Clears the list and loads the documents of GetRepSql; raises with the engine's
    // error text when the query cannot run. Answers the may-load check.
    bool LoadReport();
    // Runs the preparation for the selected documents, checks the rows and makes the
    // entries; true when the run posted. A failed run keeps its rows in post_err and
    // shows its errors.
    bool PostTrans(TLangOption Lang);

    // The branch the window's branch control shows. The window binds its control (see
    // BindPostBranchControl in documents/forms) with a source that reads it, and tells of
    // each change through BranchChanged(); binding clears OnBranch. No source: branch 0.
    struct TBranch
    {
        qint64 Id = 0;
        QString Name;
    };
    void SetBranchSource(std::function<TBranch()> Source);
    void BranchChanged();
    qint64 GetBranchId() const;
    QString GetBranchName() const;
    void SetFilterValue(int Index, const QVariant &Value);
    void ReLoadFilterList(int Index, const QVariant &Value);
    void NotifyDoLoadFilter(int Index, const QVariant &Value);

    TModuleEntryData *GetEntryData();
    TModuleEntryData *EntryData() { return GetEntryData(); }
    TDbObject *Dbe();
    int GetFilterCount() const { return int(FFilters.size()); }
    int FilterCount() const { return GetFilterCount(); }
    QString GetFilterName(int Index) const { return FFilters.value(Index); }
    QString FilterName(int Index) const { return GetFilterName(Index); }
    // The values offered by filter Index (owned by the post data).
    TSimpleStringList *FilterValues(int Index) const;
    // The post type's name; the first call loads the names of every registered post type.
    QString GetItemName();
    QString ItemName() { return GetItemName(); }
    QString PostMsg() { QString s; GetPostMsg(s); return s; }
    TLinkErrList &RepList() { return FRepList; }
    // The entry maker of the last run (kept for the errors window until the next run).
    TModuleEntryMaker *LastEntryMaker() const { return FLastMaker.get(); }

    qint64 BranchId() const { return GetBranchId(); }
    QString BranchName() const { return GetBranchName(); }

    std::function<void(int Index, const QVariant &Value)> OnFilterNeedLoad;
    std::function<void()> OnBranch;
    // The connection of the bound control's change signal (made and broken by the binding).
    QMetaObject::Connection BranchConnection;

protected:
    friend class TModulePostDataList;

    void SetPostTypeRow(const QString &Name, const QString &Filters, quint32 EntryTypeId);

    TModulePostDataList *FOwner = nullptr;
    std::unique_ptr<TDbObject> FDbe;
    quint32 FPostTypeId = 0;
    quint32 FEntryTypeId = 0;
    QString FItemName;
    TLinkErrList FRepList;
    QStringList FFilters;
    std::vector<std::unique_ptr<TSimpleStringList>> FFilterValues;
    QStringList FSqls;
    std::unique_ptr<TModuleEntryData> FEntryData;
    std::function<TBranch()> FBranchSource;
    std::unique_ptr<TModuleEntryMaker> FLastMaker;
    bool FNamesLoaded = false;
};

// The registered post types (owns them).
class TModulePostDataList
{
public:
    int Count() const { return int(FItems.size()); }
    TModulePostData *Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    TModulePostData *Add(std::unique_ptr<TModulePostData> Item);
    // The post type with that id; none when not registered.
    TModulePostData *ByPostTypeId(quint32 Id) const;
    // Names, filters and entry types of the registered post types from acc_post_type.
    void LoadPostTypeList(TLangOption Lang);

private:
    std::vector<std::unique_ptr<TModulePostData>> FItems;
};

// Registers a post type of an area (made by the factory); the list is made on first use.
TModulePostData *RegisterModulePostData(const std::function<std::unique_ptr<TModulePostData>()> &Factory);
TModulePostDataList *GetModulePostDataList();
void FreeModulePostDataList();
