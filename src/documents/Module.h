#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "documents/DocActions.h"
#include "foundation/DbObject.h"
#include "foundation/VarRec.h"

class TDoc;
class TDocComponent;
class TModule;

// One registration of a listener of a module: who registered, what it wants to hear and
// the handler. An empty action set means every action; no component means every
// component and the document itself.
struct TTDocNotifyListnerItem
{
    const void *Owner = nullptr;
    std::function<void(TDbObject *Comp, TDocCompAction Action)> Event;
    TDocCompActions Actions;
    const TDbObject *Component = nullptr;
};

// The listeners of a module, in the order they registered.
class TTDocNotifyListner
{
public:
    void Add(const void *Owner, const TDbObject *Component,
             std::function<void(TDbObject *Comp, TDocCompAction Action)> Event, TDocCompActions Actions = {});
    // Drops every registration of this owner.
    void RemoveListner(const void *Owner);
    int Count() const { return int(FItems.size()); }
    // Calls every matching handler in registration order; a handler that raises does not
    // stop the others. Registrations added or removed by a handler take effect afterwards.
    void Notify(TDbObject *Comp, TDocCompAction Action);

private:
    std::vector<std::shared_ptr<TTDocNotifyListnerItem>> FItems;
};

// The process-wide table of module error codes and their message keys.
struct TMyErrorListItem
{
    int FErrorCode = 0;
    QString FErrorMsgId;
};

class TMyErrorList
{
public:
    // The first registration of a code wins; false when the code was already there.
    bool Add(int Code, const QString &MsgKey);
    int IndexOfCode(int Code) const;
    // The key's text in the general texts; the key itself when it has none.
    static QString GetMsgById(const QString &MsgKey);
    // The text of the code's key; "Error Code : <n>" for a code nobody registered.
    QString GetMsgByCode(int Code) const;
    QString KeyOfCode(int Code) const;
    int Count() const { return int(FItems.size()); }
    const TMyErrorListItem &Item(int i) const { return FItems.at(size_t(i)); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TMyErrorListItem> FItems;
};

// What the program knows of a module class without an instance: its name, its main type
// and how to make one for a document type (a made module is initialised).
struct TModuleClassInfo
{
    QString ClassName;
    int MainType = 0;
    std::function<std::unique_ptr<TModule>(int DocTypeId)> CreateByType;
};

// The controller of one kind of document: owns the current document, decides whether the
// actions New, Load, Modify, Save and Delete may run, shows the reasons of a refusal,
// relays the document's messages and questions, and tells its listeners about every
// action that completed.
//
// Made in two steps: construct, then Initialize() (or MakeModule<T>), because the set-up
// calls the module's own overridable steps.
class TModule : public TDbObject
{
public:
    using TCanActionFunc = std::function<void(TDoc *Doc, TDocCompAction Action, bool &Allowed,
                                              TDocCheckStates &Refusals)>;
    using TValidateConfirmEvent = std::function<void(TConfirmResult &Answer, TDbObject *Sender, int MsgCode,
                                                     bool WithCancel, const TConstArray &Values)>;
    using TValidateNotifyEvent = std::function<void(TDbObject *Sender, int MsgCode, const TConstArray &Values)>;

    explicit TModule(TAbstractDbEngine *Engine = nullptr);
    ~TModule() override;
    // Second construction step: the module's error codes, then ready for notifications.
    virtual void Initialize();
    QString ClassName() const override { return QStringLiteral("TModule"); }

    // --- overridable steps ---
    virtual void OnNewDocSaved(TDoc *Doc);
    virtual void OnDbError(const QString &Caller, int ErrorNo, const QString &Msg, const QString &Sql);
    virtual void OnError(const QString &Caller, int ErrorNo);
    virtual bool MyCanDoAction(TDoc *Doc, TDocCompAction Action, TDocCheckStates &Refusals) = 0;
    virtual bool CanDoAction(TDoc *Doc, TDocCompAction Action);
    virtual void DoNotifyCanDocAction(TDocCheckStates Refusals);
    virtual void DocNotifyAction(TDbObject *Comp, TDocCompAction Action);
    virtual TConfirmResult DoConfirmUser(bool &Handled, TDbObject *Sender, int MsgCode, bool WithCancel,
                                         const TConstArray &Values);
    virtual void DoNotifyUser(bool &Handled, TDbObject *Sender, int MsgCode, const TConstArray &Values);
    virtual void RegisterModuleErrors() {}
    // The main type of the module's documents (0 here; each area answers 1 to 6).
    virtual int ModuleMainType() const { return 0; }
    // The type id of a stored document; 0 when there is none.
    virtual int GetDocTypeByDocId(qint64 DocId) = 0;
    // A module of the stored document's class that has loaded it; none when the document's
    // type has no registered module class. The caller owns it.
    virtual std::unique_ptr<TModule> GetMouleByDocId(qint64 DocId);
    virtual std::unique_ptr<TModule> FindDocToBeSource() = 0;
    virtual bool DocLoad(qint64 DocId) = 0;
    virtual bool DocSearch(const TConstArray &Values)
    {
        (void)Values;
        return false;
    }
    virtual bool DocReload();
    virtual bool SetSourceDoc(qint64 DocId);
    virtual bool DocLoadFromDoc();
    virtual void DocLoadFromDoc(qint64 DocId);
    virtual bool DocNewFromDoc();
    virtual void ModuleNotifyError(const QString &Msg, int MsgCode, const TConstArray &Values);

    // --- messages, questions and listeners ---
    void NotifyUser(TDbObject *Sender, int MsgCode, const TConstArray &Values);
    TConfirmResult ConfirmUser(TDbObject *Sender, int MsgCode, bool WithCancel, const TConstArray &Values);
    void NotifyCanDocAction(TDocCheckStates Refusals);
    void NotifyListenrs(TDbObject *Comp, TDocCompAction Action);

    // --- process-wide registries ---
    static void RegisterModuleError(int Code, const QString &MsgKey);
    static TMyErrorList &AppErrorList();
    static void RegisterCoreModule(const TModuleClassInfo &ModuleClass);
    static const TModuleClassInfo *GetModuleClassByMainType(int MainType);
    // The class of main type DocTypeId div 100.
    static const TModuleClassInfo *GetModuleClassByDocType(int DocTypeId);
    // Empties the module class registry (tests).
    static void ClearModuleClasses();

    // --- state ---
    TDoc *Doc() const { return FDoc.get(); }
    bool IsReady() const { return FIsReady; }
    bool IsSourceModule() const { return FIsSourceModule; }
    void SetIsSourceModule(bool Value) { FIsSourceModule = Value; }
    TModule *SrcModule() const { return FSrcModule.get(); }
    TTDocNotifyListner &NotifyListner() { return FNotifyListner; }

    TCanActionFunc FCanAction;
    TValidateConfirmEvent FOnValidateConfirm;
    TValidateNotifyEvent FOnValidateNotify;
    std::function<void(TDoc *Doc)> FOnSaveNewDoc;

protected:
    std::unique_ptr<TDoc> FDoc;
    bool FIsReady = false;
    TTDocNotifyListner FNotifyListner;
    std::unique_ptr<TModule> FSrcModule;
    bool FIsSourceModule = false;
};

// Adds a module class to the registry unless a class of that name is already there.
void RegisterMyModule(const TModuleClassInfo &ModuleClass);
// Adds an error code unless it is already registered.
void RegisterError(int Code, const QString &MsgKey);

// Makes a module and runs its second construction step.
template <class T, class... Args>
std::unique_ptr<T> MakeModule(Args &&...args)
{
    auto m = std::make_unique<T>(std::forward<Args>(args)...);
    m->Initialize();
    return m;
}
