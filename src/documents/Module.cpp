/*
 * Decides whether a document action may go ahead, carries messages and questions to the user, and
 * tells listeners about actions. A refusal, whether from the module's own check or from the
 * outside callback, ends in the same notification step. Messages and questions go to an
 * overridable step first and reach the assigned callback when that step leaves them unhandled.
 * Listeners hear an action through DocNotifyAction while the module is ready.
 */
#include "documents/Module.h"

#include "documents/Doc.h"

// ---- TTDocNotifyListner ----------------------------------------------------------------

void TTDocNotifyListner::Add(const void *Owner, const void *Component, TDocNotifyEvent Event,
                             TDocCompActions Actions)
{
    FItems.push_back(TTDocNotifyListnerItem{Owner, std::move(Event), Actions, Component});
}

void TTDocNotifyListner::RemoveListner(const void *Owner)
{
    // Walks from the end, so an erase shifts only entries that were already checked.
    for (int i = int(FItems.size()) - 1; i >= 0; --i)
        if (FItems[size_t(i)].Owner == Owner)
            FItems.erase(FItems.begin() + i);
}

void TTDocNotifyListner::Notify(void *Comp, TDocCompAction Action)
{
    // A handler may register or remove listeners: walk a copy.
    const std::vector<TTDocNotifyListnerItem> items = FItems;
    // Because of the copy, a listener removed by an earlier handler is still called in this round,
    // and one added now first hears the next action.
    for (const TTDocNotifyListnerItem &it : items) {
        if (!it.Event)
            continue;
        if (!it.Actions.Empty() && !it.Actions.Contains(Action))
            continue;
        if (it.Component && it.Component != Comp)
            continue;
        try {
            it.Event(Comp, Action);
        } catch (...) {
            // One listener's failure does not keep the others from hearing.
        }
    }
}

// ---- TModule ---------------------------------------------------------------------------

TModule::TModule(TAbstractDbEngine *Engine) : TDbObject(Engine)
{
}

TModule::~TModule()
{
    // Order matters: with the flag down, DocNotifyAction drops whatever the dying document
    // announces. The document goes here, while the listener list still exists; as the first
    // declared member it would otherwise outlive that list.
    FIsReady = false;
    FDoc.reset();
}

void TModule::SetDoc(std::unique_ptr<TDoc> Doc)
{
    FDoc = std::move(Doc);
}

void TModule::OnNewDocSaved(TDoc *Doc)
{
    if (OnSaveNewDoc)
        OnSaveNewDoc(Doc);
}

void TModule::OnDbError(const QString &Caller, int ErrorNo, const QString &Msg, const QString &Sql)
{
    Q_UNUSED(Caller);
    Q_UNUSED(ErrorNo);
    Q_UNUSED(Msg);
    Q_UNUSED(Sql);
}

void TModule::OnError(const QString &Caller, int ErrorNo)
{
    Q_UNUSED(Caller);
    Q_UNUSED(ErrorNo);
}

bool TModule::CanDoAction(TDoc *Doc, TDocCompAction Action)
{
    TDocCheckStates refusals;
    bool allowed = MyCanDoAction(Doc, Action, refusals);
    if (!allowed) {
        NotifyCanDocAction(refusals);
        return false;
    }
    // Runs only after the module itself agreed, so the callback can forbid an action but cannot
    // allow one already refused. It starts with allowed = true and the set that MyCanDoAction
    // filled.
    if (FCanAction) {
        FCanAction(Doc, Action, allowed, refusals);
        if (!allowed) {
            NotifyCanDocAction(refusals);
            return false;
        }
    }
    return true;
}

void TModule::DocNotifyAction(void *Comp, TDocCompAction Action)
{
    if (FIsReady)
        NotifyListenrs(Comp, Action);
}

TConfirmResult TModule::DoConfirmUser(bool &Handled, void *Sender, int MsgCode, bool WithCancel,
                                      const QVariantList &Values)
{
    Q_UNUSED(Sender);
    Q_UNUSED(MsgCode);
    Q_UNUSED(WithCancel);
    Q_UNUSED(Values);
    Handled = false;
    return crNoAction;
}

void TModule::DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values)
{
    Q_UNUSED(Sender);
    Q_UNUSED(MsgCode);
    Q_UNUSED(Values);
    Handled = false;
}

void TModule::NotifyUser(void *Sender, int MsgCode, const QVariantList &Values)
{
    bool handled = false;
    DoNotifyUser(handled, Sender, MsgCode, Values);
    if (!handled && FOnValidateNotify)
        FOnValidateNotify(Sender, MsgCode, Values);
}

TConfirmResult TModule::ConfirmUser(void *Sender, int MsgCode, bool WithCancel, const QVariantList &Values)
{
    // The answer of DoConfirmUser is also the starting value handed to the callback; with no
    // override and no callback the caller gets crNoAction.
    bool handled = false;
    TConfirmResult answer = DoConfirmUser(handled, Sender, MsgCode, WithCancel, Values);
    if (!handled && FOnValidateConfirm)
        FOnValidateConfirm(answer, Sender, MsgCode, WithCancel, Values);
    return answer;
}

void TModule::NotifyCanDocAction(TDocCheckStates Refusals)
{
    // A set holding dprmDontNotify still refuses the action, but without a message.
    if (!Refusals.Contains(dprmDontNotify))
        DoNotifyCanDocAction(Refusals);
}

void TModule::NotifyListenrs(void *Comp, TDocCompAction Action)
{
    FNotifyListner.Notify(Comp, Action);
}
