#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

#include "documents/DocConsts.h"
#include "foundation/DbObject.h"

class TDoc;
class TModule;

// Handler of a document notification: Comp is the document, a component or a row.
using TDocNotifyEvent = std::function<void(void *Comp, TDocCompAction Action)>;

struct TTDocNotifyListnerItem
{
    const void *Owner = nullptr;     // who registered
    TDocNotifyEvent Event;
    TDocCompActions Actions;         // empty: every action
    const void *Component = nullptr; // none: every component and the document itself
};

// The listeners of a module, in the order they registered.
class TTDocNotifyListner
{
public:
    void Add(const void *Owner, const void *Component, TDocNotifyEvent Event, TDocCompActions Actions = {});
    // Removes every registration of that owner.
    void RemoveListner(const void *Owner);
    int Count() const { return int(FItems.size()); }
    // Calls every handler that wants the action about Comp; a handler that raises is
    // skipped and the walk goes on.
    void Notify(void *Comp, TDocCompAction Action);

private:
    std::vector<TTDocNotifyListnerItem> FItems;
};

// The process-wide table of module error codes and their message keys.
struct TMyErrorListItem
{
    int FErrorCode = 0;
    QString FErrorMsgId;
    // A question whose safe answer is no: no is offered first, so Enter answers it.
    bool FNoFirst = false;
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
    // Marks the registered question of the code as one whose first answer is no.
    void SetNoFirst(int Code);
    bool NoFirst(int Code) const;
    int Count() const { return int(FItems.size()); }
    const TMyErrorListItem &Item(int i) const { return FItems.at(size_t(i)); }

private:
    std::vector<TMyErrorListItem> FItems;
};

// What the program knows of a module class without an instance: its name, its main type
// and how to make one for a document type (the module made is initialised).
struct TModuleClassInfo
{
    QString ClassName;
    int MainType = 0;
    std::function<std::unique_ptr<TModule>(int DocTypeId)> CreateByType;
};

// The controller of one kind of document: owns the current document, allows or refuses
// its actions, relays its messages and questions to the user and announces each completed
// action to its listeners.
//
// Made in two steps: construct, then Initialize() (MakeModule<T> does both), because the
// set-up runs the module's own overridable steps (its error codes first).
class TModule : public TDbObject
{
public:
    using TCanActionProc = std::function<void(TDoc *Doc, TDocCompAction Action, bool &Allowed,
                                              TDocCheckStates &Refusals)>;
    using TValidateConfirmEvent = std::function<void(TConfirmResult &Answer, void *Sender, int MsgCode,
                                                     bool WithCancel, const QVariantList &Values)>;
    using TValidateNotifyEvent = std::function<void(void *Sender, int MsgCode, const QVariantList &Values)>;

    explicit TModule(TAbstractDbEngine *Engine = nullptr);
    ~TModule() override;
    QString ClassName() const override { return QStringLiteral("TModule"); }
    // Second construction step: registers the module's error codes, then the module is ready.
    virtual void Initialize();

    TDoc *Doc() const { return FDoc.get(); }
    // Takes the module's current document (the old one goes).
    void SetDoc(std::unique_ptr<TDoc> Doc);
    bool IsReady() const { return FIsReady; }
    void SetIsReady(bool Value) { FIsReady = Value; }
    bool IsSourceModule() const { return FIsSourceModule; }
    void SetIsSourceModule(bool Value) { FIsSourceModule = Value; }
    TTDocNotifyListner &NotifyListner() { return FNotifyListner; }

    TCanActionProc FCanAction;
    TValidateConfirmEvent FOnValidateConfirm;
    TValidateNotifyEvent FOnValidateNotify;
    std::function<void(TDoc *Doc)> OnSaveNewDoc;

    // --- overridable steps ---
    virtual void OnNewDocSaved(TDoc *Doc);
    virtual void OnDbError(const QString &Caller, int ErrorNo, const QString &Msg, const QString &Sql);
    virtual void OnError(const QString &Caller, int ErrorNo);
    // The module's own check of an action; false with the reasons in Refusals.
    virtual bool MyCanDoAction(TDoc *Doc, TDocCompAction Action, TDocCheckStates &Refusals) = 0;
    virtual bool CanDoAction(TDoc *Doc, TDocCompAction Action);
    virtual void DoNotifyCanDocAction(TDocCheckStates Refusals) { Q_UNUSED(Refusals); }
    virtual void DocNotifyAction(void *Comp, TDocCompAction Action);
    virtual TConfirmResult DoConfirmUser(bool &Handled, void *Sender, int MsgCode, bool WithCancel,
                                         const QVariantList &Values);
    virtual void DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values);
    virtual void RegisterModuleErrors() {}
    // The main type of the module's documents (0 here; each area answers 1 to 6).
    virtual int ModuleMainType() const { return 0; }
    // The type id of a stored document; 0 when there is none.
    virtual int GetDocTypeByDocId(qint64 DocId) = 0;
    // A module of the stored document's class that has loaded it; none when the document's
    // type has no registered module class. The caller owns it.
    virtual std::unique_ptr<TModule> GetMouleByDocId(qint64 DocId);
    // A module holding the document the user chose as source; none when nothing was chosen.
    virtual std::unique_ptr<TModule> FindDocToBeSource() = 0;
    virtual bool DocLoad(qint64 DocId) = 0;
    virtual bool DocSearch(const QVariantList &Values)
    {
        Q_UNUSED(Values);
        return false;
    }
    virtual bool DocReload();
    virtual bool SetSourceDoc(qint64 DocId);
    virtual bool DocLoadFromDoc();
    virtual void DocLoadFromDoc(qint64 DocId);
    virtual bool DocNewFromDoc();
    virtual void ModuleNotifyError(const QString &Msg, int MsgCode, const QVariantList &Values);

    // --- relays ---
    void NotifyUser(void *Sender, int MsgCode, const QVariantList &Values);
    TConfirmResult ConfirmUser(void *Sender, int MsgCode, bool WithCancel, const QVariantList &Values);
    void NotifyCanDocAction(TDocCheckStates Refusals);
    void NotifyListenrs(void *Comp, TDocCompAction Action);

    // --- process-wide registries ---
    static void RegisterModuleError(int Code, const QString &MsgKey);
    static TMyErrorList &AppErrorList();
    // Adds the class unless one of that name is registered.
    static void RegisterCoreModule(const TModuleClassInfo &ModuleClass);
    static const TModuleClassInfo *GetModuleClassByMainType(int MainType);
    // The class of main type DocTypeId div 100.
    static const TModuleClassInfo *GetModuleClassByDocType(int DocTypeId);
    // Empties the class registry (tests).
    static void ClearModuleClasses();
    TModule *SrcModule() const { return FSrcModule.get(); }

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
