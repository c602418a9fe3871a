/*
 * Supplies the business layer of a document on top of TDoc: its branch, user and flag records, its
 * print and posted state, and the effect its type gives it. Branch and user ids come from the
 * document header first, then from the working session, and are looked up in the module's cached
 * lists. Resolved ids are kept behind flags, which loading and successful saving clear for the
 * document's own branch and user. The print and posted state go through SQL on the docs table,
 * with the loaded header as a shortcut or a copy to keep in step.
 */
#include "documents/BaseDoc.h"

#include "appcore/AppBaseHelper.h"
#include "documents/BaseDocRep.h"
#include "documents/BaseDocType.h"
#include "documents/BaseModule.h"
#include "documents/DocBasicData.h"
#include "documents/DocHelper.h"
#include "documents/DocTracking.h"
#include "foundation/BiRecords.h"
#include "foundation/SqlTemplates.h"

EOldExeVersion::EOldExeVersion() : std::runtime_error("This is an old version.\\n Please use the new version.") {}

TBaseDoc::TBaseDoc(TModule *Module, qint16 DocType) : TDoc(Module, DocType) {}

TBaseDoc::~TBaseDoc() = default;

void TBaseDoc::Initialize()
{
    TDoc::Initialize();
    const bool wasLoading = FIsLoading;
    // Type data loads with the loading flag raised. The earlier value is put back afterwards, so a
    // call made during an outer load does not end that load's state.
    FIsLoading = true;
    FZeroFlag = std::make_unique<TBiRecord>();
    if (FModule)
        LoadTypeDataProps();
    FIsLoading = wasLoading;
}

TBaseModule *TBaseDoc::Module() const
{
    // Null when the module is of another kind, so callers have to test the result.
    return dynamic_cast<TBaseModule *>(GetModule());
}

TBaseDocType *TBaseDoc::TypeData() const
{
    return dynamic_cast<TBaseDocType *>(GetTypeData());
}

std::unique_ptr<TDocTracking> TBaseDoc::CreateDocTracking()
{
    return std::make_unique<TBaseDocTracking>(this);
}

void TBaseDoc::AfterSave(bool Success)
{
    // The flags drop before the base step runs, so whatever asks for the branch or user from there
    // on reads the new header. A failed save keeps the resolved ids.
    if (Success) {
        // A new document now has its branch and user in the header: resolve them again.
        FOrginalBranchResolved = false;
        FOrginalUserResolved = false;
    }
    TDoc::AfterSave(Success);
}

void TBaseDoc::AfterLoad(bool Success)
{
    FOrginalBranchResolved = false;
    FOrginalUserResolved = false;
    TDoc::AfterLoad(Success);
}

std::unique_ptr<TDocType> TBaseDoc::GetDocTypeClass(qint16 DocType)
{
    return TDocType::MakeLoaded<TBaseDocType>(this, DocType);
}

std::unique_ptr<TDocBasic> TBaseDoc::GetBasicDataClass()
{
    return std::make_unique<TDocBasicData>(this);
}

void TBaseDoc::RefreshExeVer()
{
    TBaseModule::GetExeVerId(this);
}

// The main type decides which of the type's effects counts; a missing type or any other main type
// gives deNone.
TDocEffect TBaseDoc::GetDocEffect()
{
    TDocType *t = GetTypeData();
    if (!t)
        return deNone;
    switch (t->MainType()) {
    case dmtStores:
        return t->StoreEffect();
    case dmtSales:
    case dmtPurchases:
    case dmtSettlements:
        return t->CustEffect();
    case dmtSafes:
        return t->SafeEffect();
    default:
        return deNone;
    }
}

// An empty DocCode addresses this document by id, otherwise the code is matched within this
// document type. A negative query result stops before tracking and header are touched. False can
// also mean that the update ran but its tracking failed; the header is still updated then.
bool TBaseDoc::SetDocPrintState(bool Printed, const QString &DocCode)
{
    QString cond;
    if (DocCode.isEmpty())
        cond = QStringLiteral("(DocId=%1)").arg(FDocId);
    else
        cond =
            QStringLiteral("(DocTypeId=%1) AND (DocCode='%2')").arg(QString::number(FDocType), EscapeSqlText(DocCode));
    // The two-string form of arg fills both places in one pass, so a "%1" inside a document code
    // stays literal text.
    if (ExecuteSimpleQuery(
            QStringLiteral("UPDATE docs SET Printed=%1 WHERE %2").arg(QString::number(Printed ? 1 : 0), cond))
        < 0)
        return false;
    bool result = true;
    if (auto *tracking = dynamic_cast<TBaseDocTracking *>(FTracking))
        result = tracking->DoSaveTracking(Printed ? duaPrint : duaUnPrint);
    // The loaded header follows only when the statement was about this document.
    auto *header = dynamic_cast<TDocBasicData *>(FBsicComp);
    if (header && (DocCode.isEmpty() || DocCode == header->DocCode()))
        header->SetPrintedFlag(Printed);
    return result;
}

int TBaseDoc::CurrentUserId() const
{
    if (auto *m = dynamic_cast<TBaseModule *>(GetModule()))
        return m->GetWorkUserId();
    if (FDocHelper && FDocHelper->User())
        return FDocHelper->User()->UserId;
    return AppBaseHelper ? AppBaseHelper->WorkUser().UserId : 0;
}

quint32 TBaseDoc::CurrentBranchId()
{
    if (!FCurrentBranchResolved) {
        // Set before the lookup, so a result of 0 is remembered too and not searched again.
        FCurrentBranchResolved = true;
        FCurrentBranchId = 0;
        if (TBaseModule *m = Module())
            FCurrentBranchId = m->GetWorkBranchId();
        if (FCurrentBranchId == 0) {
            // A negative UserBranch becomes 0; cast directly, -1 would turn into 4294967295. A
            // helper user without a branch ends the search at 0, without asking AppBaseHelper.
            if (FDocHelper && FDocHelper->User())
                FCurrentBranchId = quint32(qMax(0, FDocHelper->User()->UserBranch));
            else if (AppBaseHelper)
                FCurrentBranchId = quint32(qMax(0, AppBaseHelper->WorkUser().UserBranch));
        }
    }
    return FCurrentBranchId;
}

quint32 TBaseDoc::DocBranchId()
{
    if (!FOrginalBranchResolved) {
        FOrginalBranchResolved = true;
        const quint32 headerBranch = FBsicComp ? FBsicComp->DocBranchId() : 0;
        // With current branch 3, a header branch of 5 gives 5 and a header branch of 0 gives 3.
        FOrginalBranchId = headerBranch ? headerBranch : CurrentBranchId();
    }
    return FOrginalBranchId;
}

namespace {

TBiRecord *recordById(TCacheList *List, quint32 Id)
{
    if (!List || Id == 0)
        return nullptr;
    return List->ItemById(Id);
}

} // namespace

TBiRecord *TBaseDoc::GetCurrentUser()
{
    TBaseModule *m = Module();
    return m ? m->GetWorkUser() : nullptr;
}

TBiRecord *TBaseDoc::GetCurrentBranch()
{
    TBaseModule *m = Module();
    return m ? recordById(m->CacheLstBranches(), CurrentBranchId()) : nullptr;
}

TBiRecord *TBaseDoc::GetDocBranch()
{
    TBaseModule *m = Module();
    return m ? recordById(m->CacheLstBranches(), DocBranchId()) : nullptr;
}

TBiRecord *TBaseDoc::GetDocUser()
{
    TBaseModule *m = Module();
    // Leaves before the resolved flag is set, so a later call with a module still resolves the
    // user.
    if (!m)
        return nullptr;
    if (!FOrginalUserResolved) {
        FOrginalUserResolved = true;
        const int headerUser = FBsicComp ? FBsicComp->DocUserId() : 0;
        FOrginalUserId = headerUser > 0 ? headerUser : CurrentUserId();
    }
    return recordById(m->CacheLstUsers(), quint32(FOrginalUserId));
}

// Flag 0, an unknown id or a missing module all yield the blank record made in Initialize, so
// callers get a record rather than null once that has run. The document owns that blank record.
TBiRecord *TBaseDoc::GetDocFlag()
{
    const quint32 flag = FBsicComp ? FBsicComp->FlagId() : 0;
    if (flag == 0)
        return FZeroFlag.get();
    TBaseModule *m = Module();
    TBiRecord *r = m ? recordById(m->CacheLstDocFlags(), flag) : nullptr;
    return r ? r : FZeroFlag.get();
}

bool TBaseDoc::DocIsPosted()
{
    if (FDocId <= 0)
        return false;
    // Only a posted header is taken at its word; an unposted or absent one leads to a query of the
    // stored row.
    if (FBsicComp && FBsicComp->Posted())
        return true;
    return GetValue(QStringLiteral("SELECT Posted FROM docs WHERE DocId=%1").arg(FDocId)).toLongLong() != 0;
}

int TBaseDoc::GetDocTypeCount()
{
    return GetValue(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=%1").arg(FDocType)).toInt();
}

bool TBaseDoc::GetDependOnOther() const
{
    TDocType *t = GetTypeData();
    return t && t->DependentOnId() != 0;
}

