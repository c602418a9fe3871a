/*
 * Carries one business document through its life in a window: it builds the document with its
 * report, line adaptor and import/export, checks what the user may do, and passes new, load, save,
 * delete and print on to those parts. Initialize has to run before the actions, as the constructor
 * only stores the type. The action checks collect their reasons in a refusal set, which
 * TranslateError turns into one message. A navigation list, made on demand, can rest on a database
 * table of document ids for one type and one branch, store or safe. The id of the running program
 * version is shared by all modules and looked up under a lock.
 */
#include <QScopedValueRollback>
#include "documents/BaseModule.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QMainWindow>
#include <QMdiArea>
#include <mutex>

#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "controls/MsgBox.h"
#include "documents/BaseDoc.h"
#include "documents/BaseDocRep.h"
#include "documents/BaseDocType.h"
#include "documents/DocBasicData.h"
#include "documents/DocDetAdaptor.h"
#include "documents/DocHelper.h"
#include "documents/DocIdsList.h"
#include "documents/UserPrompts.h"
#include "foundation/BiRecords.h"
#include "foundation/SqlTemplates.h"
#include "foundation/ValueHelpers.h"

// Shared by all modules. While it is empty, DocShowHistory answers false and opens nothing.
std::function<bool(QWidget *Owner, TBaseModule *Module)> TBaseModule::FShowDocHistory2;

// The parts are left to Initialize, because virtual calls made from a constructor do not reach the
// overrides of a derived class.
TBaseModule::TBaseModule(qint16 DocType, TAbstractDbEngine *Engine) : TModule(Engine), FDocType(DocType) {}

// Takes the parts down before the document they were made from. The report lets go of the document
// first, and listeners are told while the document still exists.
TBaseModule::~TBaseModule()
{
    FIsReady = false;
    // Detached first, so that a close event cannot call into a module that is half taken down.
    if (FForm && FCloseQuery)
        FForm->removeEventFilter(FCloseQuery.get());
    if (FDocRep)
        FDocRep->SetDoc(nullptr);
    FImportExport.reset();
    FDetAdaptor.reset();
    FDocRep.reset();
    FDocIdsList.reset();
    // Whoever still listens hears that the document goes.
    if (FDoc)
        NotifyListenrs(FDoc.get(), dcaFree);
    FDoc.reset();
    // Goes last, so it still exists while the document is being destroyed.
    FSrcModule.reset();
}

// The order matters: the cached lists are there before the document is made, the report, adaptor
// and import/export are made from the document, and the report gets its reader once the adaptor
// exists. FIsReady turns true at the very end, so an exception on the way leaves it false.
void TBaseModule::Initialize()
{
    TModule::Initialize();
    FIsReady = false;
    FUseEditor = GetUseEditor();
    FPremissions = 0;
    SetCacheLists();
    FDoc = GetDocClass(FDocType);
    FDocRep = GetDocRepClass();
    if (FDocRep)
        FDocRep->Initialize();
    FDetAdaptor = CreateAdaptor();
    FImportExport = CreateImportExport();
    SetRepReader();
    SetRepProperties();
    AfterModuleCreate();
    FIsReady = true;
}

// Null before Initialize, and also when the document is of a class outside TBaseDoc, so test the
// result before using it.
TBaseDoc *TBaseModule::Doc() const
{
    return dynamic_cast<TBaseDoc *>(FDoc.get());
}

// ---------------------------------------------------------------- set-up

namespace {

// Turns the exception for an unknown list into null, so users of the cached lists have to test
// them, as GetWorkUser and GetWorkBranch do.
TCacheList *sharedList(quint32 Key)
{
    try {
        return CacheManager().GetListByKey(Key);
    } catch (const std::exception &) {
        // A list nobody registered (a tool without the cached lists): the module works
        // with ids alone.
        return nullptr;
    }
}

} // namespace

void TBaseModule::SetCacheLists()
{
    FCacheLstUsers = sharedList(CacheKeyUsers);
    FCacheLstWorkers = sharedList(CacheKeyWorkers);
    FCacheLstBranches = sharedList(CacheKeyBranches);
    FCacheLstDocFlags = sharedList(CacheKeyDocFlags);
    FCacheLstDocTypes = sharedList(CacheKeyDocTypes);
}

std::unique_ptr<TDoc> TBaseModule::GetDocClass(qint16 DocType)
{
    return TDoc::Make<TBaseDoc>(this, DocType);
}

std::unique_ptr<TBaseDocRep> TBaseModule::GetDocRepClass()
{
    return std::make_unique<TBaseDocRep>(Doc());
}

std::unique_ptr<TBaseDocDetAdaptor> TBaseModule::CreateAdaptor()
{
    return TBaseDocDetAdaptor::Make(Doc(), nullptr);
}

std::unique_ptr<TDocImportExport> TBaseModule::CreateImportExport()
{
    return std::make_unique<TDocImportExport>(FDoc.get());
}

// Has to run after CreateAdaptor, or the report would be given a null reader.
void TBaseModule::SetRepReader()
{
    if (FDocRep)
        FDocRep->SetDocDetReader(FDetAdaptor ? FDetAdaptor->Reader() : nullptr);
}

// The control goes to the adaptor and, when one is passed, to the reader as well. Without an
// adaptor the reader is not told either.
void TBaseModule::SetAdapterWorkControl(QWidget *Control, TBaseDocDetReader *Reader)
{
    if (!FDetAdaptor)
        return;
    FDetAdaptor->SetWorkControl(Control);
    if (Reader)
        Reader->SetWorkControl(Control, nullptr);
}

void TBaseModule::RegisterModuleErrors()
{
    RegisterModuleError(ModuleErrColEditor, QStringLiteral("NotifyColEditorError"));
    RegisterModuleError(ModuleErrDocChanged, QStringLiteral("DocChangedMeanwhile"));
    RegisterModuleError(DocErrCommitUnknown, QStringLiteral("DocCommitUnknown"));
    RegisterModuleError(DocErrTextTooLong, QStringLiteral("ErrTextTooLong"));
    RegisterModuleError(DocErrBeforePeriod, QStringLiteral("ErrDateBeforePeriod"));
}

TDocHelper *TBaseModule::GetDocHelper()
{
    return FDocHelper;
}

// ---------------------------------------------------------------- working user and branch

int TBaseModule::GetWorkUserId()
{
    return AppBaseHelper ? AppBaseHelper->WorkUser().UserId : 0;
}

TBiRecord *TBaseModule::GetWorkUser()
{
    const int id = GetWorkUserId();
    // An id of 0 or below means no user and is not looked up, which also keeps the cast to
    // unsigned from making a huge id out of a negative one.
    return FCacheLstUsers && id > 0 ? FCacheLstUsers->ItemById(quint32(id)) : nullptr;
}

quint32 TBaseModule::GetWorkBranchId()
{
    // A negative branch becomes 0, which GetWorkBranch treats as no branch.
    return AppBaseHelper ? quint32(qMax(0, AppBaseHelper->WorkUser().UserBranch)) : 0;
}

TBiRecord *TBaseModule::GetWorkBranch()
{
    const quint32 id = GetWorkBranchId();
    return FCacheLstBranches && id ? FCacheLstBranches->ItemById(id) : nullptr;
}

// ---------------------------------------------------------------- action checks

bool TBaseModule::CanDoAction(TDoc *ADoc, TDocCompAction Action)
{
    // A window without a navigation list loads its first document without questions.
    if (!FUseDocList && FDoc && FDoc->DocId() == 0 && Action == dcaLoad)
        return true;
    return TModule::CanDoAction(ADoc, Action);
}

// The checks called here clear the refusal set and fill it anew. An action with no case of its own
// passes and leaves the set as it came in.
bool TBaseModule::MyCanDoAction(TDoc *, TDocCompAction Action, TDocCheckStates &Refusals)
{
    switch (Action) {
    case dcaNew:
        return CanDocNew(Refusals);
    case dcaLoad:
        return CanDocLoad(Refusals);
    case dcaModify:
        return CanDocModify(Refusals);
    case dcaSave:
        return CanDocSave(Refusals);
    case dcaDelete:
        return CanDocDelete(Refusals);
    default:
        return true;
    }
}

bool TBaseModule::IsDocModified()
{
    return FDoc && FDoc->Modified();
}

// Answers whether printing blocks changes, not just whether the document was printed: where the
// options allow changing printed documents it is false, and modify, save and delete are not
// refused for that reason.
bool TBaseModule::IsDocPrinted()
{
    TBaseDoc *d = Doc();
    if (!d || !d->Data() || !d->Data()->Printed())
        return false;
    return !d->DocOptions().CanModifyPrinted;
}

bool TBaseModule::IsDocPosted()
{
    return FDoc && FDoc->Data() && FDoc->Data()->Posted();
}

bool TBaseModule::IsDocSystem()
{
    return FDoc && FDoc->Data() && FDoc->Data()->IsSystem();
}

// An id of 0 marks a document not saved yet. A missing document counts as new too, so
// CheckModifyReasons asks for the right to add.
bool TBaseModule::IsDocNew()
{
    return !FDoc || FDoc->DocId() == 0;
}

// Returns whether unsaved changes still stand in the way. No gives false and the action goes on
// without them, Cancel gives true, and Yes saves at once, so that only a failed save blocks.
bool TBaseModule::IsDocModifiedWithSave(TDocCheckStates &Refusals)
{
    // DocUndo sets FDiscarding because it gives the changes up on purpose; without this test
    // undoing would ask whether to save them.
    if (FDiscarding || !IsDocModified())
        return false;
    switch (ConfirmSaveModified()) {
    case 0:
        return false;
    case 2:
        // Added for Cancel but not for a failed save, so a refusal the user chose can be told from
        // the other.
        Refusals.Include(dprmDontNotify);
        return true;
    default:
        return !(FDoc && FDoc->Save());
    }
}

bool TBaseModule::CanDocNew(TDocCheckStates &Refusals)
{
    Refusals.Clear();
    if (IsDbClosed())
        Refusals.Include(dprmClosed);
    if (!IsPremAdd())
        Refusals.Include(dprmAdd);
    if (IsDocModifiedWithSave(Refusals))
        Refusals.Include(dprmNotChanged);
    return Refusals.Empty();
}

// Loading is checked for pending changes alone; neither a closed database nor the user's rights
// are looked at here.
bool TBaseModule::CanDocLoad(TDocCheckStates &Refusals)
{
    Refusals.Clear();
    if (IsDocModifiedWithSave(Refusals))
        Refusals.Include(dprmNotChanged);
    return Refusals.Empty();
}

// Shared by the checks for modify and save. It adds to the set without clearing it, which is the
// caller's task, and goes on after the first reason so that the user can be told all of them.
// NotChanged is true for a save: an unchanged document may be edited but has nothing to save.
void TBaseModule::CheckModifyReasons(TDocCheckStates &Refusals, bool NotChanged)
{
    if (IsDbClosed())
        Refusals.Include(dprmClosed);
    // A stored document needs the right to modify, a new one the right to add.
    if (!IsDocNew()) {
        if (!IsPremModify())
            Refusals.Include(dprmModify);
    } else if (!IsPremAdd()) {
        Refusals.Include(dprmAdd);
    }
    if (NotChanged && !IsDocModified())
        Refusals.Include(dprmNotChanged);
    if (IsDocSystem())
        Refusals.Include(dprmSys);
    if (IsDocLocked())
        Refusals.Include(dprmLocked);
    if (IsDocPosted())
        Refusals.Include(dprmPosted);
    if (IsDocPrinted())
        Refusals.Include(dprmPrinted);
}

bool TBaseModule::CanDocModify(TDocCheckStates &Refusals)
{
    Refusals.Clear();
    CheckModifyReasons(Refusals, false);
    return Refusals.Empty();
}

bool TBaseModule::CanDocSave(TDocCheckStates &Refusals)
{
    Refusals.Clear();
    CheckModifyReasons(Refusals, true);
    return Refusals.Empty();
}

// Does not use CheckModifyReasons, because an unchanged document may be deleted and the right
// needed is the one to delete, not to modify or add.
bool TBaseModule::CanDocDelete(TDocCheckStates &Refusals)
{
    Refusals.Clear();
    if (IsDbClosed())
        Refusals.Include(dprmClosed);
    if (IsDocSystem())
        Refusals.Include(dprmSys);
    if (IsDocLocked())
        Refusals.Include(dprmLocked);
    if (IsDocPosted())
        Refusals.Include(dprmPosted);
    if (IsDocPrinted())
        Refusals.Include(dprmPrinted);
    if (!IsPremDelete())
        Refusals.Include(dprmDelete);
    return Refusals.Empty();
}

// Looks at the remainder by 128, so 130 asks the same as 2. The value 7 needs all three low bits:
// rights of 6 fail it, though they pass 2 and 4. The value 32 tests no bit but whether the
// database is open, and a value without a case gives true.
bool TBaseModule::CheckPrem(int Right)
{
    const int p = FPremissions;
    switch (Right % 128) {
    case 0:
        return p == 0;
    case 2:
        return p & 2;
    case 4:
        return p & 4;
    case 7:
        return (p & 7) == 7;
    case 8:
        return p & 8;
    case 16:
        return p & 16;
    case 32:
        return !IsDbClosed();
    default:
        return true;
    }
}

// A closed database is told alone, whatever else was refused. The other reasons are joined in the
// order of the table below, with a line break before each, the first included.
void TBaseModule::TranslateError(TDocCheckStates Refusals, QString &Text)
{
    Text.clear();
    if (Refusals.Contains(dprmClosed)) {
        Text = TMyErrorList::GetMsgById(QStringLiteral("NoPremClosedDb"));
        return;
    }
    // dprmDontNotify has no entry here, so it adds no text.
    static const struct
    {
        TDocCheckState State;
        const char *Key;
    } order[] = {
        {dprmSys, "DocBySystem"},       {dprmLocked, "DocLocked"},  {dprmPosted, "DocPosted"},
        {dprmPrinted, "DocPrinted"},    {dprmNotChanged, "DocNotModified"}, {dprmAdd, "NoPremAdd"},
        {dprmModify, "NoPremModify"},   {dprmDelete, "NoPremDelete"}, {dprmPrint, "NoPremPrint"},
    };
    // The message box shows the two characters backslash and n as a line break.
    for (const auto &o : order)
        if (Refusals.Contains(o.State))
            Text += QStringLiteral("\\n") + TMyErrorList::GetMsgById(QLatin1String(o.Key));
}

// ---------------------------------------------------------------- questions

bool TBaseModule::ConfirmDelete()
{
    // Any answer but Yes keeps the document.
    return UserConfirm(TMyErrorList::GetMsgById(QStringLiteral("MsgDel")), false) == crYes;
}

// Gives 1 to save, 0 to go on without saving and 2 to stay. An answer other than Yes or Cancel
// counts as No here, while ConfirmSaveModified counts an answer other than No or Cancel as Yes.
int TBaseModule::ConfirmSave()
{
    switch (UserConfirm(TMyErrorList::GetMsgById(QStringLiteral("SaveMsg")), true)) {
    case crCancel:
        return 2;
    case crYes:
        return 1;
    default:
        return 0;
    }
}

int TBaseModule::ConfirmSaveModified()
{
    switch (UserConfirm(TMyErrorList::GetMsgById(QStringLiteral("SaveMsg")), true)) {
    case crCancel:
        return 2;
    case crNo:
        return 0;
    default:
        return 1;
    }
}

// The window may close when nothing changed, when the user declines to save, or when the save
// succeeds. Cancel and a failed save keep it open.
bool TBaseModule::FormCloseQuery()
{
    if (!IsDocModified())
        return true;
    switch (ConfirmSave()) {
    case 0:
        return true;
    case 1:
        return DocSave();
    default:
        return false;
    }
}

namespace {

// Puts the module's question between the window and its closing; once the window may
// close, the question is taken away so that it is not asked a second time.
class TModuleCloseQuery : public QObject
{
public:
    explicit TModuleCloseQuery(TBaseModule *Module) : FModule(Module) {}
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::Close)
            return false;
        if (!FModule->FormCloseQuery()) {
            // Ignoring the event tells Qt that the close is refused, and returning true keeps it
            // from the window's own handler.
            Event->ignore();
            return true;
        }
        Watched->removeEventFilter(this);
        return false;
    }

private:
    // Not owned: the module owns this filter and so outlives it.
    TBaseModule *FModule;
};

} // namespace

// Moves the close question from the old window to the new one. A null Form just detaches it, and
// the same filter object serves the windows the module is given one after another.
void TBaseModule::SetForm(QWidget *Form)
{
    if (FForm && FCloseQuery)
        FForm->removeEventFilter(FCloseQuery.get());
    FForm = Form;
    if (!FForm)
        return;
    if (!FCloseQuery)
        FCloseQuery = std::make_unique<TModuleCloseQuery>(this);
    FForm->installEventFilter(FCloseQuery.get());
}

// No main window is passed in, so the top-level windows are searched for a QMainWindow with a
// QMdiArea in its centre. A program without a QApplication has no widgets to search and gets
// false.
bool TBaseModule::IsMainFormMdi()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return false;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *mw = qobject_cast<QMainWindow *>(w))
            if (qobject_cast<QMdiArea *>(mw->centralWidget()))
                return true;
    return false;
}

// ---------------------------------------------------------------- user actions

bool TBaseModule::DocModified()
{
    return IsDocModified();
}

// For a source module DocNew, DocSave and DocDelete do nothing and answer true, while DocUndo
// answers false.
bool TBaseModule::DocNew()
{
    if (FIsSourceModule)
        return true;
    return FDoc && FDoc->New();
}

bool TBaseModule::DocUndo()
{
    if (FIsSourceModule || !FDoc)
        return false;
    // Restored on any way out, an exception included, so that later actions ask about unsaved
    // changes again.
    const QScopedValueRollback<bool> discarding(FDiscarding, true);
    // A stored document is read again from the database; one never saved has nothing to read and
    // starts afresh.
    return FDoc->DocId() != 0 ? FDoc->ReLoad() : FDoc->New();
}

bool TBaseModule::DocLoad(qint64 DocId)
{
    if (!FDoc)
        return false;
    // Moving the list to the entry loads the document and keeps the list's position in step with
    // it. The id is compared afterwards because a move alone does not prove that this document was
    // loaded. An id the list lacks, or a move that fails, ends in the direct load below.
    if (FUseDocList) {
        if (TBaseDocIdsList *list = GetDocIdsList()) {
            const int idx = list->IndexOfId(DocId);
            if (idx >= 0 && list->MoveTo(idx) && FDoc->DocId() == DocId)
                return true;
        }
    }
    return FDoc->Load(DocId);
}

bool TBaseModule::DocSave()
{
    if (FIsSourceModule)
        return true;
    if (!FDoc)
        return false;
    // Has to be read before Save, since a saved document no longer has the id 0.
    const bool wasNew = FDoc->DocId() == 0;
    const bool result = FDoc->Save();
    // The new document has the highest id of its list, so it stands last.
    if (result && wasNew && FDocIdsList)
        FDocIdsList->SetCurrent(int(FDocIdsList->Db_Count()));
    return result;
}

bool TBaseModule::DocDelete()
{
    if (FIsSourceModule)
        return true;
    // A refusal (no right, a posted document) is told before anything is asked.
    if (!FDoc || !CanDoAction(FDoc.get(), dcaDelete) || !ConfirmDelete())
        return false;
    return FDoc->Delete();
}

// True means that a history window is installed; what the window itself returned is not passed on.
bool TBaseModule::DocShowHistory(QWidget *Owner)
{
    if (!FShowDocHistory2)
        return false;
    FShowDocHistory2(Owner, this);
    return true;
}

// Called after a print with its result, so listeners hear of successful jobs alone. A preview is
// not announced.
void TBaseModule::AnnouncePrint(bool Printed)
{
    if (Printed)
        DocNotifyAction(FDoc.get(), dcaPrint);
}

namespace {

// After a print or preview that did nothing and said nothing since ShownBefore (the count of
// messages shown): tells the user why, when it is something they can change (the document
// not saved, no right to print, no layout for its type). A job that failed on its own (no
// printer, cancelled) has said so, or needs nothing said.
void sayWhyNotPrinted(TBaseModule &M, int ShownBefore, bool Preview)
{
    TBaseDoc *doc = M.Doc();
    TBaseDocRep *rep = M.Report();
    if (MsgBoxesShown() != ShownBefore || !doc || !rep || !AppBaseHelper)
        return;
    // The reasons are tried in the order the user has to settle them: save first, then the right
    // to print, then the layout. A preview skips the right to print.
    QString key;
    // Filled by the third test below and used again for the layout's name in the message.
    quint32 layout = 0;
    if (doc->DocId() == 0 || M.IsDocModified())
        key = QStringLiteral("DocSaveBeforePrint");
    else if (!Preview && !M.IsPremPrint())
        key = QStringLiteral("NoPremPrint");
    else if (layout = rep->GetChosenRepId(); layout == 0)
        key = QStringLiteral("NoDocLayout");
    else if (!rep->HasDesign(layout))
        key = QStringLiteral("DocLayoutEmpty");
    if (key.isEmpty())
        return;
    QString text = AppBaseHelper->GlobalTexts_(key);
    // Limited to the text that names a layout, as arg() on a text without a place marker makes Qt
    // print a warning.
    if (key == QLatin1String("DocLayoutEmpty"))
        text = text.arg(rep->LayoutName(layout));
    UserNotify(unWarning, text);
}

} // namespace

bool TBaseModule::DocPrintPreview()
{
    // Taken before the attempt, so that sayWhyNotPrinted can tell whether a message came up during
    // it.
    const int shown = MsgBoxesShown();
    const bool r = FDocRep && FDocRep->PrintReportDefault();
    if (!r)
        sayWhyNotPrinted(*this, shown, true);
    return r;
}

bool TBaseModule::DocPrint()
{
    const int shown = MsgBoxesShown();
    const bool r = FDocRep && FDocRep->Print();
    AnnouncePrint(r);
    if (!r)
        sayWhyNotPrinted(*this, shown, false);
    return r;
}

// The variants that take a layout report a failure through the result alone, whereas DocPrint
// without arguments also tells the user why.
bool TBaseModule::DocPrint(quint32 RepId)
{
    const bool r = FDocRep && FDocRep->SilentPrintReport(RepId, QString());
    AnnouncePrint(r);
    return r;
}

bool TBaseModule::DocPrint(quint32 RepId, const QString &PrinterName)
{
    const bool r = FDocRep && FDocRep->SilentPrintReport(RepId, PrinterName);
    AnnouncePrint(r);
    return r;
}

bool TBaseModule::DocPrint2()
{
    const bool r = FDocRep && FDocRep->PrintToPrinter2();
    AnnouncePrint(r);
    return r;
}

// Showing a report needs a stored document without pending changes. CanUserPrint asks for the same
// and adds the right to print and the consent of ChkCanUserPrint.
bool TBaseModule::CanUserDisplayRep()
{
    return FDoc && FDoc->DocId() != 0 && !IsDocModified();
}

bool TBaseModule::CanUserPrint()
{
    if (!IsPremPrint() || !FDoc || FDoc->DocId() == 0 || IsDocModified())
        return false;
    // Starts as refused, so printing needs an explicit go-ahead from ChkCanUserPrint.
    bool refuse = true;
    ChkCanUserPrint(refuse);
    return !refuse;
}

void TBaseModule::ChkCanUserPrint(bool &Refuse)
{
    // The document is marked printed by the printing object once a job went out, not here:
    // a refused, cancelled or failed job leaves it unmarked.
    Refuse = true;
    TBaseDoc *d = Doc();
    // A missing document or one marked deleted stays refused; a document without data passes.
    if (!d || (d->Data() && d->Data()->Deleted()))
        return;
    Refuse = false;
}

// ---------------------------------------------------------------- navigation and fast tables

TBaseDocIdsList *TBaseModule::GetDocIdsList()
{
    // Made on first use, and the fast table is checked at that moment alone, so later calls run no
    // query. The list stays the module's: SetUseDocList(false) destroys it, and callers must not
    // keep the pointer beyond that.
    if (!FDocIdsList) {
        FDocIdsList = CreateDocIdsList();
        if (GetFastDocLoad())
            CheckFastLoadTable();
    }
    return FDocIdsList.get();
}

// Setting the present value again does nothing. Switching on loads a list unless GetDocIdsList has
// made one already.
void TBaseModule::SetUseDocList(bool Value)
{
    if (Value == FUseDocList)
        return;
    FUseDocList = Value;
    if (Value) {
        if (!FDocIdsList)
            LoadDocList();
    } else {
        FDocIdsList.reset();
    }
}

std::unique_ptr<TBaseDocIdsList> TBaseModule::CreateDocIdsList()
{
    return std::make_unique<TDocIdsList>(this);
}

// The type comes from the document when there is one, else from the constructor. The condition
// always goes by the working branch, even for types whose fast table goes by store or safe.
void TBaseModule::GetLoadDocListSql(QString &Sql)
{
    Sql = QStringLiteral("WHERE (DocTypeId=%1) AND (BranchId=%2)")
              .arg(QString::number(FDoc ? FDoc->DocType() : FDocType), QString::number(GetWorkBranchId()));
}

QString TBaseModule::FastLoadTable()
{
    QString name;
    GetFastLoadTable(name);
    return name;
}

namespace {

// The column that scopes a fast table and the scope id, by main type.
QString fastScopeColumn(int MainType)
{
    // Has to agree with the scope chosen in GetFastLoadTable and CheckFastLoadTable, or a table
    // would be filled by another column than its name stands for.
    switch (MainType) {
    case dmtStores:
        return QStringLiteral("StoreId");
    case dmtSafes:
        return QStringLiteral("SafeId");
    default:
        return QStringLiteral("BranchId");
    }
}

} // namespace

void TBaseModule::GetFastLoadTable(QString &Name)
{
    // Built once and kept, so the module stays with one table. Type 305 with scope 4 gives
    // docs_305_4.
    if (FFastLoadTable.isEmpty()) {
        // Without a document the main type is the hundreds part of the type: 305 / 100 gives 3 in
        // whole numbers.
        const int mainType = FDoc ? FDoc->MainType() : FDocType / 100;
        qint64 scope = GetWorkBranchId();
        if (FDoc && FDoc->Data()) {
            if (mainType == dmtStores)
                scope = FDoc->Data()->DocStoreId();
            else if (mainType == dmtSafes)
                scope = FDoc->Data()->DocSafeId();
        }
        // A negative scope becomes 0, because a minus sign cannot stand in a table name written
        // without quotes.
        FFastLoadTable =
            QStringLiteral("docs_%1_%2")
                .arg(QString::number(FDoc ? FDoc->DocType() : FDocType), QString::number(qMax<qint64>(0, scope)));
    }
    Name = FFastLoadTable;
}

// Creates and fills the table when it is not there; one already found is taken as it is, with no
// second fill. False means that a statement failed.
bool TBaseModule::CheckFastLoadTable()
{
    // The name is made of two numbers only, so it can stand in the statements as it is.
    const QString tbl = FastLoadTable();
    const QVariant found = GetValue(QStringLiteral("SHOW TABLES LIKE '%1'").arg(tbl));
    if (found.isValid() && !found.toString().isEmpty())
        return true;
    const int mainType = FDoc ? FDoc->MainType() : FDocType / 100;
    qint64 scope = GetWorkBranchId();
    if (FDoc && FDoc->Data()) {
        if (mainType == dmtStores)
            scope = FDoc->Data()->DocStoreId();
        else if (mainType == dmtSafes)
            scope = FDoc->Data()->DocSafeId();
    }
    // DocId takes the type of docs.DocId, which a foreign key needs.
    const QString create =
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (DocId BIGINT(20) UNSIGNED NOT NULL DEFAULT '0', "
                       "UNIQUE KEY DocId (DocId), CONSTRAINT FK_%1 FOREIGN KEY (DocId) REFERENCES docs (DocId) "
                       "ON DELETE CASCADE ON UPDATE CASCADE) ENGINE=InnoDB DEFAULT CHARSET=latin1")
            .arg(tbl);
    // IF NOT EXISTS covers another workstation creating the same table between the check above and
    // this statement.
    if (ExecuteSimpleQuery(create) < 0)
        return false;
    // IGNORE skips ids already in the table, which the unique key would otherwise turn into an
    // error. Documents deleted later leave the table through the cascading foreign key.
    const QString fill = QStringLiteral("INSERT IGNORE INTO %1 SELECT DocId FROM docs WHERE (DocTypeId=%2) AND (%3=%4)")
                             .arg(tbl, QString::number(FDoc ? FDoc->DocType() : FDocType), fastScopeColumn(mainType),
                                  QString::number(scope));
    return ExecuteSimpleQuery(fill) >= 0;
}

int TBaseModule::GetDocTypeByDocId(qint64 DocId)
{
    // A document that is not found gives 0, as an invalid value converts to 0.
    return GetValue(QStringLiteral("SELECT DocTypeId FROM docs WHERE DocId=%1").arg(DocId)).toInt();
}

// ---------------------------------------------------------------- program-version guard

namespace {

// Built on first use, which the language makes safe between threads, so it does not depend on the
// order in which global objects are set up.
std::mutex &exeVerMutex()
{
    static std::mutex m;
    return m;
}
// The id of this program's row in admn_exe, or 0 while it has not been looked up.
quint32 gExeVerId = 0;

} // namespace

// Returned by reference, so a program can put its own name in. Do that before the first lookup or
// call ResetExeVerId afterwards, since a cached id belongs to the old name.
QString &TBaseModule::ExeName()
{
    static QString name = AppConsts::PackageId;
    return name;
}

// Padded because SQL compares the versions as texts: without padding '10' would sort before '9'.
QString &TBaseModule::ExeVersion()
{
    static QString ver = GetExeVersionPaded(QString());
    return ver;
}

// The next GetExeVerId with a database looks the version up again. The id holds only for the
// admn_exe table it was read from.
void TBaseModule::ResetExeVerId()
{
    std::lock_guard lock(exeVerMutex());
    gExeVerId = 0;
}

// Takes no lock itself: GetExeVerId calls it with the mutex held, and a std::mutex must not be
// locked twice by one thread. When a newer version is registered it throws EOldExeVersion and
// leaves the cached id as it was.
void TBaseModule::RefreshExeVerId(TDbObject *Db)
{
    const QString name = EscapeSqlText(ExeName());
    const QString ver = EscapeSqlText(ExeVersion());
    auto lookup = [&]() -> quint32 {
        // The versions are zero-padded digits of one length: as texts they compare as numbers.
        const qint64 newer = Db->GetValue(QStringLiteral("SELECT COUNT(*) FROM admn_exe WHERE (ExeName='%1') AND "
                                                         "(ExeVer > '%2')")
                                              .arg(name, ver))
                                 .toLongLong();
        if (newer > 0)
            throw EOldExeVersion();
        const quint32 id = quint32(Db->GetValue(QStringLiteral("SELECT ExeVerId FROM admn_exe WHERE (ExeName='%1') AND "
                                                               "(ExeVer='%2') ORDER BY ExeVerId LIMIT 1")
                                                    .arg(name, ver))
                                       .toLongLong());
        // Still returns 0 after the insert, which tells the code below to look again.
        if (id == 0)
            Db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO admn_exe (ExeVerId, ExeName, ExeVer) VALUES (NULL, '%1', '%2')")
                                       .arg(name, ver));
        return id;
    };
    // The first run of a version inserts its row, and the second pass reads the id back. As the
    // lookup takes the lowest id, two programs that both inserted a row settle on the same one,
    // and a newer version registered in between is noticed too.
    quint32 id = lookup();
    if (id == 0)
        id = lookup();
    gExeVerId = id;
}

quint32 TBaseModule::GetExeVerId(TDbObject *Db)
{
    // Held during the queries as well, so a second thread waits for the id and does not register
    // the version again. With nothing cached and no database given, the answer is 0.
    std::lock_guard lock(exeVerMutex());
    if (gExeVerId == 0 && Db)
        RefreshExeVerId(Db);
    return gExeVerId;
}
