#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "documents/DocComponent.h"
#include "documents/DocConsts.h"
#include "foundation/DbObject.h"

class TModule;
class TDocType;
class TDoc;

// Where a format of exporting or importing a document would be plugged in; no document of
// this system has one, so every answer is false.
class TBaseImportExport
{
public:
    virtual ~TBaseImportExport() = default;
    virtual bool CanExport() { return false; }
    virtual bool CanImport() { return false; }
    virtual bool DoExportDoc(const QString &FileName)
    {
        Q_UNUSED(FileName);
        return false;
    }
    virtual bool DoImportDoc(const QString &FileName)
    {
        Q_UNUSED(FileName);
        return false;
    }
};

class TDocImportExport : public TBaseImportExport
{
public:
    explicit TDocImportExport(TDoc *Doc) : FDoc(Doc) {}
    bool ExportDoc(const QString &FileName) { return DoExportDoc(FileName); }
    bool ImportDoc(const QString &FileName) { return DoImportDoc(FileName); }

protected:
    TDoc *FDoc;
};

class TDummyDocImportExport : public TDocImportExport
{
public:
    using TDocImportExport::TDocImportExport;
};

// A copy of an argument list of mixed values that outlives the call that gave it.
class TConstArrayObject
{
public:
    TConstArrayObject() = default;
    explicit TConstArrayObject(const QVariantList &Values) : FArr(Values) {}
    const QVariantList &Values() const { return FArr; }
    void AddConstArray(const QVariantList &Values) { FArr.append(Values); }
    // Text of a text, character or variant value; empty for others.
    QString AsString(int i) const;
    // An integer value (the low 32 bits of a 64-bit one); 0 for others.
    int AsInteger(int i) const;
    quint32 AsCardinal(int i) const;
    void Clear() { FArr.clear(); }

private:
    QVariantList FArr;
};

// The document: its id, its type and the ordered list of its components. It carries out
// the actions New, Load, LoadFromDoc, Validate, Save and Delete; Save and Delete run in one
// transaction around every component, with a snapshot that keeps the objects in step with
// what was committed or rolled back. The owning module allows or refuses each action and
// hears of each completed one.
//
// Made in two steps: construct, then Initialize() (it creates the type object and the
// components through the document's own overridable steps). Make<T>(...) does both.
class TDoc : public TDbObject
{
public:
    TDoc(TModule *Module, qint16 DocType);
    ~TDoc() override;
    QString ClassName() const override { return QStringLiteral("TDoc"); }

    template <class T, class... A>
    static std::unique_ptr<T> Make(A &&...Args)
    {
        auto d = std::make_unique<T>(std::forward<A>(Args)...);
        d->Initialize();
        return d;
    }
    // The creation steps that call the document's own overridable operations.
    void Initialize();

    // --- properties ---
    qint64 DocId() const { return FDocId; }
    void SetDocId(qint64 Value) { FDocId = Value; }
    int MainType() const { return GetMainType(); }
    bool Modified() { return GetModified(); }
    TDocType *TypeData() const { return GetTypeData(); }
    TModule *Module() const { return GetModule(); }
    TDocBasic *Data() const { return FBsicComp; }
    TDocTracking *Tracking() const { return FTracking; }
    TDocComponent *CustomFields() const { return FCustomFields; }
    bool Updatable() { return GetUpdatable(); }
    bool IsLoading() const { return FIsLoading; }
    // The document this one was loaded from as its source; none once that document is gone
    // (its module closed). Its id and type stay known.
    TDoc *SourceDoc() const { return FSourceAlive.expired() ? nullptr : FSourceDoc; }
    qint64 SourceDocId() const { return FSourceDocId; }
    qint16 SourceDocType() const { return FSourceDocType; }
    TLangOption Lang() const { return FLang; }
    // The language the document names its lines and prints in: the program's when it was
    // made, the new one when the language changes with its window open (no change of data).
    virtual void SetLang(TLangOption Value) { FLang = Value; }
    QString LangChar() const { return FLang == loArabic ? QStringLiteral("A") : QStringLiteral("L"); }
    qint16 DocType() const { return FDocType; }
    TDocComponentList &CompList() { return FCompList; }
    int ComponentCount() const { return FCompList.Count(); }
    TDocComponent *Component(int i) const { return FCompList.Items(i); }

    void SetLoggerEnabled(bool Value) override;

    // --- overridable steps ---
    virtual std::unique_ptr<TBaseImportExport> GetImportExportClass();
    virtual void OnDbError(const QString &Caller, int ErrorNo, const QString &Msg, const QString &Sql);
    virtual void OnError(const QString &Caller, int ErrorNo);
    virtual bool GetUpdatable();
    // Comp is the component or row the action is about, or the document itself.
    virtual void OnCompNotifyAction(void *Comp, TDocCompAction Action);
    virtual TConfirmResult OnCompConfirm(void *Sender, int MsgCode, bool WithCancel, const QVariantList &Values);
    virtual void OnCompNotify(void *Sender, int MsgCode, const QVariantList &Values);
    // The last refusal a component told (its code and values; 0 when none): a document
    // saved without a module to tell the user still has the reason to give.
    int LastNotifyCode() const { return FLastNotifyCode; }
    const QVariantList &LastNotifyValues() const { return FLastNotifyValues; }
    virtual std::unique_ptr<TDocBasic> CreateBasicData();
    virtual std::unique_ptr<TDocTracking> CreateDocTracking() { return nullptr; }
    virtual bool CanAddNew();
    virtual bool DoNew();
    virtual bool DoLoad(qint64 DocId);
    virtual bool DoSave();
    // A last check inside the transaction, after every component saved.
    virtual bool DoSaveLastCheck() { return true; }
    virtual bool DoDelete();
    virtual bool DoValidate();
    virtual bool DoLoadFromDoc(TDoc *Source, bool AsSource);
    virtual void StateSave();
    virtual void StateRestore();
    virtual void StatePurge();
    virtual void AfterNew();
    virtual void AfterSave(bool Success);
    virtual void AfterLoad(bool Success);
    virtual void AfterDelete(bool Success);
    virtual bool GetModified();
    virtual std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) = 0;
    virtual std::unique_ptr<TDocBasic> GetBasicDataClass() = 0;
    virtual std::unique_ptr<TDocComponent> CreateCustomFields() { return nullptr; }
    virtual void CreateComponents() {}
    virtual void CreateAttachments() {}
    virtual void CreateInjectedComponents() {}
    // The program-version guard; stops a save only by raising.
    virtual void RefreshExeVer() {}
    virtual TDocComponent *GetDetails() { return nullptr; }
    virtual std::unique_ptr<TBaseImportExport> CreateExporter() { return GetImportExportClass(); }
    virtual bool UseAttachments() { return false; }
    virtual bool UseCustomFields() { return false; }

    // --- actions ---
    bool New();
    bool Load(qint64 DocId);
    bool ReLoad() { return Load(FDocId); }
    bool LoadFromDoc(TDoc *Source, bool AsSource);
    bool Validate() { return DoValidate(); }
    bool Save();
    // The components' save without module check, validation, transaction or snapshot, for
    // callers that already hold a transaction.
    bool SaveSimple();
    bool Delete();
    int GetMainType() const;
    TModule *GetModule() const { return FModule; }
    TDocType *GetTypeData() const { return FTypeData.get(); }
    // Makes the table of commit marks on a database that lacks it and clears out marks
    // older than a week; false when a statement failed.
    static bool UpgradeCommitMarks(TDbObject *Db);
    // Deletes the commit marks older than a week (one statement by the marks' time index);
    // every start does, as every save adds one.
    static bool DeleteOldCommitMarks(TDbObject *Db);

    // Adds a component at the end of the save order (areas call it from CreateComponents).
    template <class T, class... A>
    T *AddComponent(A &&...Args)
    {
        auto c = std::make_unique<T>(this, std::forward<A>(Args)...);
        T *p = c.get();
        FCompList.Add(std::move(c));
        return p;
    }
    TDocComponent *AddComponent(std::unique_ptr<TDocComponent> Comp) { return FCompList.Add(std::move(Comp)); }

protected:
    void NotifyError(bool IsDbError) override;

    // Not owned: held together with the source's life token, so it never dangles.
    TDoc *FSourceDoc = nullptr;
    std::weak_ptr<void> FSourceAlive;
    qint64 FSourceDocId = 0;
    qint16 FSourceDocType = 0;
    bool FIsLoading = false;
    qint64 FDocId = 0;
    bool FModified = false;
    TModule *FModule = nullptr;
    qint16 FDocType = 0;
    std::unique_ptr<TDocType> FTypeData;
    // Destroyed before the type object: components may read it while they go.
    TDocComponentList FCompList;
    TDocBasic *FBsicComp = nullptr;
    TDocTracking *FTracking = nullptr;
    TDocComponent *FCustomFields = nullptr;
    TLangOption FLang = loArabic;
    int FLastNotifyCode = 0;
    QVariantList FLastNotifyValues;

private:
    // Expires when the document goes: documents loaded from it see it gone.
    std::shared_ptr<void> FAlive = std::make_shared<char>(0);
    // Runs the save or delete step inside one transaction with the snapshot around it. A
    // save that owns its transaction and that the server refused over a clash with another
    // workstation's work (FailedOnConflict) is tried again after growing random pauses,
    // within a budget of time, from the state it had before (see DocSaveHooks). One that
    // waited for another's lock past the server's lock wait is tried once more.
    bool RunInTransaction(bool (TDoc::*Step)(), bool WithLastCheck);
    // How an attempt failed over another workstation's work: the server rolled it back (a
    // deadlock), or one of its statements waited for a lock past the server's lock wait.
    enum TClash { clNone, clRolledBack, clLockWait };
    // One attempt; Clash (when given) tells whether it failed over such a clash, with
    // nothing saved and the objects back as they were before it.
    bool RunOnceInTransaction(bool (TDoc::*Step)(), bool WithLastCheck, TClash *Clash);
    // A save or delete whose COMMIT lost its answer and whose outcome is not known yet:
    // asks again. True when it is known now (the objects then show it: saved, or back to
    // what they were); false, said to the user, while it is still unknown.
    bool ResolvePendingCommit();
    // Forgets an unresolved outcome (the objects are read or made anew).
    void DropPendingCommit();
    // Runs Notices once the outermost transaction is committed (at once outside one);
    // they are dropped when it rolls back or the document goes first.
    void AfterCommit(std::function<void()> Notices);
    qint64 FSavedDocId = 0;
    // Inside Save the module hears of a new document only after COMMIT.
    bool FInSave = false;
    bool FNewDocSavedPending = false;
    // The commit mark of a save or delete whose outcome is not known yet.
    QString FPendingCommitToken;
    QString FPendingCommitTable;
    // The document recorded an error of its own since the transaction began.
    bool FErrorTold = false;
    // Records why the transaction's work was not saved, as the server (or the engine)
    // gave it, under a heading in the user's language.
    void TellTransactionFailure(const QString &Caller, int ErrNo, const QString &ErrMsg);
    // A server's error as the document keeps it: under a heading in the user's language (a
    // clash with another workstation under the words that say so).
    QString FailureText(int ErrNo, const QString &ErrMsg);
};

namespace DocSaveHooks {
// A save refused over a clash with another workstation (a deadlock, a write another node
// of a cluster certified first, a lock wait the server ended the transaction for) is tried
// again after a pause (RetryPauseMs) as long as its pauses add up to no more than this many
// milliseconds; then its error is told. 0: never tried again.
extern int FRetryBudgetMs;
// The pause before try number Attempt + 1, in place of the wait of RetryPauseMs(Attempt)
// (the budget is still counted in those).
extern std::function<void(int Attempt)> FRetryPause;
// The wait before try number Attempt + 1: random, growing with Attempt up to a bound.
int RetryPauseMs(int Attempt);
} // namespace DocSaveHooks
