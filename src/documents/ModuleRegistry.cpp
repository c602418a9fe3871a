/*
 * Keeps two process-wide registries, error codes with their message keys and module classes by
 * main type, and uses the second to open a stored document as the source for another. A document
 * id leads to its type id, the type id to a main type, and that to the registered class whose
 * CreateByType makes the module. Classes must therefore be registered before a source document is
 * asked for. A source module is either kept in FSrcModule or lives just for the length of one
 * load.
 */
#include "documents/Module.h"

#include "documents/Doc.h"
#include "foundation/SimpleStringList.h"

// The module's error codes, the module classes known to the program, and the steps through
// which a module finds and uses source documents.

// ---------------------------------------------------------------- error codes

bool TMyErrorList::Add(int Code, const QString &MsgKey)
{
    if (IndexOfCode(Code) >= 0)
        return false;
    FItems.push_back({Code, MsgKey});
    return true;
}

int TMyErrorList::IndexOfCode(int Code) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].FErrorCode == Code)
            return int(i);
    return -1;
}

QString TMyErrorList::GetMsgById(const QString &MsgKey)
{
    // Three cases fall back to the key: no general texts, no entry of that name, and an entry with
    // an empty text.
    if (GeneralTexts) {
        const int i = GeneralTexts->IndexOfName(MsgKey);
        if (i >= 0) {
            const QString text = GeneralTexts->ValueFromIndex(i);
            if (!text.isEmpty())
                return text;
        }
    }
    return MsgKey;
}

QString TMyErrorList::KeyOfCode(int Code) const
{
    const int i = IndexOfCode(Code);
    return i < 0 ? QString() : FItems[size_t(i)].FErrorMsgId;
}

void TMyErrorList::SetNoFirst(int Code)
{
    // A code that is not registered is passed over without a trace, so Add has to come before this
    // call.
    if (const int i = IndexOfCode(Code); i >= 0)
        FItems[size_t(i)].FNoFirst = true;
}

bool TMyErrorList::NoFirst(int Code) const
{
    const int i = IndexOfCode(Code);
    return i >= 0 && FItems[size_t(i)].FNoFirst;
}

QString TMyErrorList::GetMsgByCode(int Code) const
{
    const int i = IndexOfCode(Code);
    if (i < 0)
        return QStringLiteral("Error Code : %1").arg(Code);
    return GetMsgById(FItems[size_t(i)].FErrorMsgId);
}

// ---------------------------------------------------------------- registries

namespace {

std::vector<TModuleClassInfo> &moduleClasses()
{
    // Built at the first call, so a class can be registered from another file's static
    // initialiser, whatever order those run in.
    static std::vector<TModuleClassInfo> list;
    return list;
}

} // namespace

TMyErrorList &TModule::AppErrorList()
{
    static TMyErrorList list;
    return list;
}

void TModule::RegisterModuleError(int Code, const QString &MsgKey)
{
    AppErrorList().Add(Code, MsgKey);
}

void RegisterError(int Code, const QString &MsgKey)
{
    TModule::RegisterModuleError(Code, MsgKey);
}

void TModule::RegisterCoreModule(const TModuleClassInfo &ModuleClass)
{
    for (const auto &c : moduleClasses())
        if (c.ClassName == ModuleClass.ClassName)
            return;
    moduleClasses().push_back(ModuleClass);
}

void RegisterMyModule(const TModuleClassInfo &ModuleClass)
{
    TModule::RegisterCoreModule(ModuleClass);
}

const TModuleClassInfo *TModule::GetModuleClassByMainType(int MainType)
{
    // Two classes may share a main type, as only names are kept unique; the earlier registered one
    // is found. The pointer aims into the vector, so a later registration or ClearModuleClasses
    // can make it invalid.
    for (const auto &c : moduleClasses())
        if (c.MainType == MainType)
            return &c;
    return nullptr;
}

const TModuleClassInfo *TModule::GetModuleClassByDocType(int DocTypeId)
{
    // Integer division towards zero, as the type numbers are laid out (305 -> 3).
    return GetModuleClassByMainType(DocTypeId / 100);
}

void TModule::ClearModuleClasses()
{
    moduleClasses().clear();
}

// ---------------------------------------------------------------- set-up and source documents

void TModule::Initialize()
{
    FIsSourceModule = false;
    FIsReady = false;
    // Notifications raised during registration are dropped by DocNotifyAction, since the module is
    // not ready yet.
    RegisterModuleErrors();
    FIsReady = true;
}

void TModule::ModuleNotifyError(const QString &Msg, int MsgCode, const QVariantList &Values)
{
    // The user's side gets the code and values; Msg goes to the log alone.
    NotifyUser(this, MsgCode, Values);
    LogError(Msg, MsgCode);
}

std::unique_ptr<TModule> TModule::GetMouleByDocId(qint64 DocId)
{
    const int typeId = GetDocTypeByDocId(DocId);
    if (typeId == 0)
        return nullptr;
    const TModuleClassInfo *cls = GetModuleClassByDocType(typeId);
    // For type 305 this is the class of main type 3; a class registered without a maker counts as
    // none.
    if (!cls || !cls->CreateByType)
        return nullptr;
    std::unique_ptr<TModule> m = cls->CreateByType(typeId);
    if (m)
        m->DocLoad(DocId);
    return m;
}

bool TModule::DocReload()
{
    return FDoc && FDoc->ReLoad();
}

bool TModule::SetSourceDoc(qint64 DocId)
{
    // The former source goes first, so a failed lookup leaves no source at all.
    FSrcModule.reset();
    FSrcModule = GetMouleByDocId(DocId);
    if (!FSrcModule)
        return false;
    // Set after creation, because Initialize puts the flag back to false.
    FSrcModule->FIsSourceModule = true;
    if (FDoc)
        FDoc->LoadFromDoc(FSrcModule->Doc(), true);
    return true;
}

bool TModule::DocLoadFromDoc()
{
    std::unique_ptr<TModule> src = FindDocToBeSource();
    if (!src)
        return false;
    // The source module is a local here and is destroyed on return, unlike the one SetSourceDoc
    // keeps.
    src->FIsSourceModule = true;
    return FDoc && FDoc->LoadFromDoc(src->Doc(), false);
}

void TModule::DocLoadFromDoc(qint64 DocId)
{
    std::unique_ptr<TModule> src = GetMouleByDocId(DocId);
    if (!src)
        return;
    src->FIsSourceModule = true;
    if (FDoc)
        FDoc->LoadFromDoc(src->Doc(), false);
}

bool TModule::DocNewFromDoc()
{
    // The source is looked for only once New has succeeded. When none is chosen the result is
    // false, yet the document has already been made new.
    return FDoc && FDoc->New() && DocLoadFromDoc();
}
