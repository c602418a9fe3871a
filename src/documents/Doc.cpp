#include "documents/Doc.h"

#include "appcore/AppBaseHelper.h"
#include "documents/DocBasicData.h"
#include "documents/DocHelper.h"
#include "documents/DocType.h"
#include "documents/Module.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/TransactionGuard.h"

#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace DocSaveHooks {
int FRetryBudgetMs = 2000;
std::function<void(int Attempt)> FRetryPause;

int RetryPauseMs(int Attempt)
{
    // At most 20, 40, 80, 160 ms, then 400 ms, a random share of the upper half off: two
    // workstations that clashed draw different pauses and do not meet again at once, and a
    // save that keeps clashing waits longer each time.
    const int top = Attempt >= 5 ? 400 : 20 << std::max(Attempt - 1, 0);
    return top / 2 + int(QRandomGenerator::global()->bounded(top / 2 + 1));
}
} // namespace DocSaveHooks

// ---- TConstArrayObject -----------------------------------------------------------------

QString TConstArrayObject::AsString(int i) const
{
    if (i < 0 || i >= FArr.size())
        return QString();
    const QVariant &v = FArr.at(i);
    switch (v.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::Char:
    case QMetaType::QByteArray:
        return v.toString();
    default:
        return QString();
    }
}

int TConstArrayObject::AsInteger(int i) const
{
    return int(AsCardinal(i));
}

quint32 TConstArrayObject::AsCardinal(int i) const
{
    if (i < 0 || i >= FArr.size())
        return 0;
    const QVariant &v = FArr.at(i);
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Bool:
        return quint32(v.toLongLong());
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return quint32(quint64(v.toLongLong()) & 0xFFFFFFFFu);
    default:
        return 0;
    }
}

// ---- TDoc ------------------------------------------------------------------------------

TDoc::TDoc(TModule *Module, qint16 DocType)
    : TDbObject(Module ? Module->GetDbEngine() : nullptr), FModule(Module), FDocType(DocType)
{
    FIsLoading = true;
    FLang = FAppLang;
    if (AppLocalConfig && AppLocalConfig->UseLogFile())
        TDbObject::SetLoggerEnabled(true);
}

TDoc::~TDoc()
{
    // Notices of a save still waiting for the outer COMMIT go with the document.
    if (TAbstractDbEngine *e = GetDbEngine())
        e->DropAfterCommit(this);
    // Components go first: they may still read the document or its type while they go.
    FCompList.Clear();
}

void TDoc::Initialize()
{
    FIsLoading = true;
    FTypeData = GetDocTypeClass(FDocType);
    if (FTypeData)
        FTypeData->Initialize(FDocType);
    {
        std::unique_ptr<TDocBasic> basic = CreateBasicData();
        FBsicComp = basic.get();
        FCompList.Add(std::move(basic));
    }
    if (std::unique_ptr<TDocTracking> t = CreateDocTracking()) {
        FTracking = t.get();
        FCompList.Add(std::move(t));
    }
    if (std::unique_ptr<TDocComponent> c = CreateCustomFields()) {
        FCustomFields = c.get();
        FCompList.Add(std::move(c));
    }
    if (UseAttachments())
        CreateAttachments();
    CreateComponents();
    CreateInjectedComponents();
    FIsLoading = false;
}

void TDoc::SetLoggerEnabled(bool Value)
{
    TDbObject::SetLoggerEnabled(Value);
    for (const auto &c : FCompList)
        c->SetLoggerEnabled(Value);
}

std::unique_ptr<TBaseImportExport> TDoc::GetImportExportClass()
{
    return std::make_unique<TDummyDocImportExport>(this);
}

void TDoc::OnDbError(const QString &Caller, int ErrorNo, const QString &Msg, const QString &Sql)
{
    if (FModule)
        FModule->OnDbError(Caller, ErrorNo, Msg, Sql);
}

void TDoc::OnError(const QString &Caller, int ErrorNo)
{
    if (FModule)
        FModule->OnError(Caller, ErrorNo);
}

bool TDoc::GetUpdatable()
{
    // Until it is known whether its last save was committed, the document is not changed
    // (its windows show it read-only); its next Save asks first.
    if (!FPendingCommitToken.isEmpty())
        return false;
    if (FBsicComp && (FBsicComp->GetPosted() || FBsicComp->IsSystem()))
        return false;
    if (FModule && FModule->IsSourceModule())
        return false;
    for (const auto &c : FCompList)
        if (!c->GetCanModify())
            return false;
    return true;
}

void TDoc::OnCompNotifyAction(void *Comp, TDocCompAction Action)
{
    if (FIsLoading)
        return;
    if (Action == dcaModify || Action == dcaChildAdd || Action == dcaChildRemove || Action == dcaChildModify)
        FModified = true;
    if (FModule)
        FModule->DocNotifyAction(Comp, Action);
}

TConfirmResult TDoc::OnCompConfirm(void *Sender, int MsgCode, bool WithCancel, const QVariantList &Values)
{
    return FModule ? FModule->ConfirmUser(Sender, MsgCode, WithCancel, Values) : crYes;
}

void TDoc::OnCompNotify(void *Sender, int MsgCode, const QVariantList &Values)
{
    FLastNotifyCode = MsgCode;
    FLastNotifyValues = Values;
    if (FModule)
        FModule->NotifyUser(Sender, MsgCode, Values);
}

std::unique_ptr<TDocBasic> TDoc::CreateBasicData()
{
    return GetBasicDataClass();
}

bool TDoc::CanAddNew()
{
    return FModule ? FModule->CanDoAction(this, dcaNew) : true;
}

bool TDoc::DoNew()
{
    for (const auto &c : FCompList)
        if (!c->New())
            return false;
    return true;
}

bool TDoc::DoLoad(qint64 DocId)
{
    for (const auto &c : FCompList)
        if (!c->Load(DocId))
            return false;
    return true;
}

bool TDoc::DoSave()
{
    if (FBsicComp && (FBsicComp->GetPosted() || FBsicComp->Deleted()))
        return false;
    const bool wasNew = FDocId == 0;
    for (const auto &c : FCompList) {
        if (!c->Save()) {
            // A statement the server refused (a lock wait or deadlock among tills, a trigger's
            // refusal) stops the save right there: the document keeps the server's number and
            // words, in the user's language, so whoever asked for the save can say why.
            // Otherwise the component refused by a rule of its own, which it told already.
            TAbstractDbEngine *engine = GetDbEngine();
            const int no = engine ? engine->ErrorNo() : 0;
            if (no != 0) {
                LogErrorText(c->ClassName() + QStringLiteral(".Save()"), no, FailureText(no, engine->ErrorMsg()));
            } else {
                LogError2(c->ClassName() + QStringLiteral(".Save()"), 2);
            }
            return false;
        }
    }
    if (wasNew && FModule) {
        if (FInSave)
            FNewDocSavedPending = true;
        else
            AfterCommit([this] { FModule->OnNewDocSaved(this); });
    }
    return true;
}

bool TDoc::DoDelete()
{
    if (FBsicComp && (FBsicComp->GetPosted() || FBsicComp->Deleted()))
        return false;
    for (const auto &c : FCompList)
        if (!c->Delete())
            return false;
    return true;
}

bool TDoc::DoValidate()
{
    for (const auto &c : FCompList) {
        if (!c->DoValidate()) {
            LogError2(c->ClassName() + QStringLiteral(".DoValidate()"), 1);
            return false;
        }
    }
    return true;
}

bool TDoc::DoLoadFromDoc(TDoc *Source, bool AsSource)
{
    for (const auto &c : FCompList)
        if (!c->LoadFromDoc(Source, AsSource))
            return false;
    return true;
}

void TDoc::StateSave()
{
    FSavedDocId = FDocId;
    for (const auto &c : FCompList)
        c->StateSave();
}

void TDoc::StateRestore()
{
    // The id a new document received inside the rolled-back transaction no longer exists.
    FDocId = FSavedDocId;
    for (const auto &c : FCompList)
        c->StateRestore();
}

void TDoc::StatePurge()
{
    for (const auto &c : FCompList)
        c->StatePurge();
}

void TDoc::AfterNew()
{
    if (FModule)
        FModule->DocNotifyAction(this, dcaNew);
}

void TDoc::AfterSave(bool Success)
{
    if (Success && FModule)
        FModule->DocNotifyAction(this, dcaSave);
}

void TDoc::AfterLoad(bool Success)
{
    if (Success && FModule)
        FModule->DocNotifyAction(this, dcaLoad);
}

void TDoc::AfterDelete(bool Success)
{
    if (Success && FModule)
        FModule->DocNotifyAction(this, dcaDelete);
}

bool TDoc::GetModified()
{
    if (FBsicComp && FBsicComp->GetPosted())
        return false;
    if (FModified)
        return true;
    for (const auto &c : FCompList)
        if (c->GetModified())
            return true;
    return false;
}

bool TDoc::New()
{
    if (!CanAddNew())
        return false;
    DropPendingCommit();
    const bool ok = DoNew();
    FModified = !ok;
    if (ok) {
        FDocId = 0;
        AfterNew();
    }
    return ok;
}

bool TDoc::Load(qint64 DocId)
{
    if (FModule && !FModule->CanDoAction(this, dcaLoad))
        return false;
    DropPendingCommit();
    bool ok = false;
    FIsLoading = true;
    try {
        ok = DoLoad(DocId);
    } catch (...) {
        FIsLoading = false;
        throw;
    }
    FIsLoading = false;
    if (ok) {
        FDocId = DocId;
        FModified = false;
        AfterLoad(true);
        return true;
    }
    AfterLoad(false);
    New();
    return false;
}

bool TDoc::LoadFromDoc(TDoc *Source, bool AsSource)
{
    FSourceDoc = nullptr;
    FSourceAlive.reset();
    FSourceDocId = 0;
    FSourceDocType = 0;
    // A source document fills the document being made (its party, its lines after those
    // typed): nothing of it is dropped, so nothing is asked about saving it first.
    if (FModule && !AsSource && !FModule->CanDoAction(this, dcaLoad))
        return false;
    DropPendingCommit();
    bool ok = false;
    FIsLoading = true;
    try {
        ok = DoLoadFromDoc(Source, AsSource);
    } catch (...) {
        FIsLoading = false;
        throw;
    }
    FIsLoading = false;
    if (ok) {
        if (AsSource && Source) {
            FSourceDoc = Source;
            FSourceAlive = Source->FAlive;
            FSourceDocId = Source->DocId();
            FSourceDocType = Source->DocType();
            if (FBsicComp && Source->Data()) {
                FBsicComp->FOtherDocId = Source->DocId();
                FBsicComp->FOtherDocType = Source->DocType();
                FBsicComp->FOtherDocCode = Source->Data()->DocCode();
            }
        }
        FModified = true;
        AfterLoad(true);
        return true;
    }
    AfterLoad(false);
    // A source refused or given up leaves the document being made as it was; a copy that
    // failed starts afresh.
    if (!AsSource)
        New();
    return false;
}

bool TDoc::RunInTransaction(bool (TDoc::*Step)(), bool WithLastCheck)
{
    TAbstractDbEngine *engine = GetDbEngine();
    // Only a save that owns its transaction is tried again: one that joined an outer
    // transaction failed that one too, and its owner decides.
    const bool own = engine && !engine->InTransaction() && WithLastCheck;
    // Tried again while the pauses between the tries stay within the budget (about two
    // seconds), not a number of tries: under a burst of clashes the pauses grow and the
    // cashier hears of it only when the clashes outlast the budget.
    int paused = 0;
    int nextPause = DocSaveHooks::RetryPauseMs(1);
    // A lock held past the server's lock wait (a long time already) is waited for once more,
    // not for the whole budget.
    bool waitedAgain = false;
    for (int attempt = 1;; ++attempt) {
        const bool mayRetry = own && paused + nextPause <= DocSaveHooks::FRetryBudgetMs;
        TClash clash = clNone;
        bool result = false;
        // What a refused attempt had to say is dropped when another follows; the last
        // attempt's messages go out as they always did.
        if (mayRetry)
            engine->HoldAfterTransaction(true);
        try {
            result = RunOnceInTransaction(Step, WithLastCheck, mayRetry ? &clash : nullptr);
        } catch (...) {
            if (mayRetry)
                engine->ReleaseAfterTransaction(true);
            throw;
        }
        const bool again = clash == clRolledBack || (clash == clLockWait && !waitedAgain);
        if (mayRetry)
            engine->ReleaseAfterTransaction(!again);
        if (!again)
            return result;
        if (clash == clLockWait)
            waitedAgain = true;
        if (DocSaveHooks::FRetryPause)
            DocSaveHooks::FRetryPause(attempt);
        else
            QThread::msleep(unsigned(nextPause));
        paused += nextPause;
        nextPause = DocSaveHooks::RetryPauseMs(attempt + 1);
    }
}

bool TDoc::RunOnceInTransaction(bool (TDoc::*Step)(), bool WithLastCheck, TClash *Clash)
{
    TAbstractDbEngine *engine = GetDbEngine();
    const bool outermost = engine && !engine->InTransaction();
    StateSave();
    bool result = false;
    bool committing = false;
    // A COMMIT whose answer was lost and whose outcome could not be found out: the objects
    // keep both what they were and what they would be once saved, until it is known.
    auto unknownOutcome = [&] {
        return committing && outermost && engine->LastCommitOutcome() == coUnknown
               && !engine->LastCommitToken().isEmpty();
    };
    FErrorTold = false;
    bool lockWait = false;
    const QString stepName = WithLastCheck ? QStringLiteral(".Save()") : QStringLiteral(".Delete()");
    try {
        TTransactionGuard trans(engine);
        trans.MarkCommit(QLatin1String(DocCommitMarksTable));
        // The document's last write may end the transaction itself (the e-invoice's call
        // that stores it in its unit's chain): nothing is written after the components.
        if (outermost && WithLastCheck)
            engine->AllowCommitAhead();
        const bool began = trans.Ok();
        result = began && (this->*Step)();
        if (result && WithLastCheck)
            result = DoSaveLastCheck();
        // A statement that waited for another's lock past the server's lock wait fails
        // alone, the transaction staying open: the step stopped at it, its error the
        // connection's last.
        if (!result && engine && !engine->TransFailed() && engine->ErrorNo() == 1205)
            lockWait = true;
        // A step that stopped without saying why (a late statement of its own refused, the
        // transaction that could not begin or had failed): the error that failed the
        // transaction, else the connection's last one, is the reason, read before the
        // rollback clears it.
        if (!result && !FErrorTold && engine && !(outermost && engine->CommittedAhead())) {
            if ((!began || engine->TransFailed()) && engine->FailureNo() != 0)
                TellTransactionFailure(stepName, engine->FailureNo(), engine->FailureMsg());
            else if (const int no = engine->ErrorNo(); no != 0)
                TellTransactionFailure(stepName, no, engine->ErrorMsg());
        }
        // A lost connection or a transaction the server ended fails here: the work is
        // saved only when COMMIT answered, or when the commit mark shows it was saved.
        // Work that its last statement committed is saved whatever came after: it is
        // told as saved, never taken back in memory and saved a second time.
        if (result || (outermost && engine->CommittedAhead())) {
            committing = true;
            result = trans.Commit();
            // Refused at COMMIT (a lock wait, a deadlock, the server gone), or the transaction
            // failed on the way: the work is not saved (or not known to be) for that reason.
            if (!result && engine)
                TellTransactionFailure(QStringLiteral(".Commit()"), engine->FailureNo(), engine->FailureMsg());
        } else {
            trans.RollBack();
        }
    } catch (...) {
        // Whatever raised between BEGIN and COMMIT: the guard has rolled back; the objects
        // go back to what they were before the save, then the error goes on.
        if (unknownOutcome()) {
            FPendingCommitToken = engine->LastCommitToken();
            FPendingCommitTable = engine->LastCommitTable();
        } else {
            StateRestore();
        }
        throw;
    }
    if (result) {
        StatePurge();
    } else if (unknownOutcome()) {
        FPendingCommitToken = engine->LastCommitToken();
        FPendingCommitTable = engine->LastCommitTable();
        OnCompNotify(this, DocErrCommitUnknown, {});
    } else {
        StateRestore();
        // The server rolled the whole of it back (the document is as before the save, its
        // number and ids given back): safe to try again. Never after a COMMIT whose answer
        // was lost: that failure is the lost connection, and the mark has spoken.
        if (Clash && outermost && engine->TransDepth() == 0) {
            if (engine->FailedOnConflict())
                *Clash = clRolledBack;
            else if (lockWait)
                // Rolled back whole by this save: nothing of it is kept either.
                *Clash = clLockWait;
        }
    }
    return result;
}

bool TDoc::ResolvePendingCommit()
{
    if (FPendingCommitToken.isEmpty())
        return true;
    TAbstractDbEngine *engine = GetDbEngine();
    const TCommitOutcome outcome =
        engine ? engine->CheckCommitMark(FPendingCommitTable, FPendingCommitToken) : coUnknown;
    if (outcome == coUnknown) {
        OnCompNotify(this, DocErrCommitUnknown, {});
        return false;
    }
    FPendingCommitToken.clear();
    FPendingCommitTable.clear();
    if (outcome == coCommitted)
        StatePurge();
    else
        StateRestore();
    return true;
}

void TDoc::DropPendingCommit()
{
    if (FPendingCommitToken.isEmpty())
        return;
    FPendingCommitToken.clear();
    FPendingCommitTable.clear();
    StatePurge();
}

void TDoc::AfterCommit(std::function<void()> Notices)
{
    if (TAbstractDbEngine *e = GetDbEngine())
        e->AfterCommit(this, std::move(Notices));
    else
        Notices();
}

bool TDoc::Save()
{
    if (!ResolvePendingCommit())
        return false;
    if (FModule && !FModule->CanDoAction(this, dcaSave))
        return false;
    if (auto *header = dynamic_cast<TDocBasicData *>(FBsicComp); header && DocId() == 0)
        header->TakeIssueTime();
    if (!Validate())
        return false;
    RefreshExeVer();
    FInSave = true;
    FNewDocSavedPending = false;
    bool result = false;
    try {
        result = RunInTransaction(&TDoc::DoSave, true);
    } catch (...) {
        FInSave = false;
        FNewDocSavedPending = false;
        throw;
    }
    FInSave = false;
    const bool newDoc = FNewDocSavedPending;
    FNewDocSavedPending = false;
    if (!result) {
        AfterSave(false);
        return false;
    }
    FModified = false;
    // A save that joined an outer transaction (posting makes its entries so) is announced
    // only when that one commits, and never when it rolls back.
    AfterCommit([this, newDoc] {
        if (newDoc && FModule)
            FModule->OnNewDocSaved(this);
        AfterSave(true);
    });
    return true;
}

bool TDoc::SaveSimple()
{
    return DoSave() && DoSaveLastCheck();
}

bool TDoc::Delete()
{
    if (!ResolvePendingCommit())
        return false;
    if (FModule && !FModule->CanDoAction(this, dcaDelete))
        return false;
    const bool result = RunInTransaction(&TDoc::DoDelete, false);
    if (result)
        AfterCommit([this] { AfterDelete(true); });
    else
        AfterDelete(false);
    return result;
}

bool TDoc::UpgradeCommitMarks(TDbObject *Db)
{
    if (!Db)
        return false;
    if (Db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE IF NOT EXISTS docs_commit_marks (Token CHAR(36) NOT NULL, "
                                              "MarkTime DATETIME NOT NULL, PRIMARY KEY (Token), KEY "
                                              "IX_docs_commit_marks_time (MarkTime)) ENGINE=InnoDB DEFAULT CHARSET=ascii"))
        < 0)
        return false;
    return DeleteOldCommitMarks(Db);
}

bool TDoc::DeleteOldCommitMarks(TDbObject *Db)
{
    if (!Db || !Db->DbEngine())
        return false;
    TTransactionGuard trans(Db->DbEngine());
    return trans.Ok()
           && Db->ExecuteSimpleQuery(
                  QStringLiteral("DELETE FROM docs_commit_marks WHERE MarkTime < NOW() - INTERVAL 7 DAY"))
                  >= 0
           && trans.Commit();
}

int TDoc::GetMainType() const
{
    return FTypeData ? FTypeData->MainType() : 0;
}

void TDoc::TellTransactionFailure(const QString &Caller, int ErrNo, const QString &ErrMsg)
{
    if (ErrNo == 0)
        return;
    LogErrorText(ClassName() + Caller, ErrNo, FailureText(ErrNo, ErrMsg));
}

QString TDoc::FailureText(int ErrNo, const QString &ErrMsg)
{
    if (!AppBaseHelper)
        return ErrMsg;
    // A clash with another workstation's work is said in the cashier's words first.
    const TAbstractDbEngine *engine = GetDbEngine();
    if (engine && engine->FailureNo() == ErrNo && engine->FailedOnConflict())
        return AppBaseHelper->ConflictErrorText(ErrNo, ErrMsg);
    return AppBaseHelper->ServerErrorText(ErrNo, ErrMsg);
}

void TDoc::NotifyError(bool IsDbError)
{
    FErrorTold = true;
    if (!FModule)
        return;
    if (IsDbError)
        FModule->OnDbError(ErrorCaller(), ErrorNo(), ErrorMsg(), ErrorSql());
    else
        FModule->OnError(ErrorCaller(), ErrorNo());
}
