/*
 * Ties a list of attachments to the life of a document: a new document clears the list, loading
 * fills it by type and owner, and saving writes it within the document's own transaction.
 * StatePurge or StateRestore must follow that save, since only they tell the list how the
 * transaction ended. The list exists only after Initialize.
 */
#include "documents/attach/DocAttachments.h"

#include "appcore/mainwin/NeighbourServices.h"
#include "documents/CustomDoc.h"
#include "documents/attach/MyStorageHelper.h"
#include "foundation/BiRecords.h"

TBaseDocAttachments::TBaseDocAttachments(TDoc *Doc) : TDocComponent(Doc) {}

TBaseDocAttachments::~TBaseDocAttachments() = default;

// Has to run before loading or saving: without a list those steps do nothing and still return
// true.
void TBaseDocAttachments::Initialize()
{
    FList = std::make_unique<TAttachmentItems>(GetAttachTypeId(), GetDbEngine());
}

TCustomDoc *TBaseDocAttachments::CustomDoc() const
{
    return dynamic_cast<TCustomDoc *>(FDoc);
}

bool TBaseDocAttachments::DoNew()
{
    if (FList)
        FList->Clear();
    return true;
}

bool TBaseDocAttachments::DoLoad(qint64 DocId)
{
    if (!FList)
        return true;
    // Type 3 and document 57 give "(AttachTypeId=3) and (AttachOwner=57)".
    FList->SetLoadCond(QStringLiteral("(AttachTypeId=%1) and (AttachOwner=%2)")
                           .arg(QString::number(GetAttachTypeId()), QString::number(DocId)));
    // The row count is ignored, as a document with no attachments is a normal result.
    FList->Load();
    return true;
}

// ---------------------------------------------------------------------------------

bool TDocAttachments::GetModified() const
{
    return FList && FList->GetModified();
}

bool TDocAttachments::DoNew()
{
    if (FList)
        FList->Clear();
    return true;
}

bool TDocAttachments::DoLoad(qint64 DocId)
{
    return TBaseDocAttachments::DoLoad(DocId);
}

bool TDocAttachments::DoValidate()
{
    return !FList || FList->Validate();
}

bool TDocAttachments::DoSave()
{
    if (!GetModified())
        return true;
    // The header saved first, so a new document has its id by now.
    FList->SetAttachmentsOwner(FDoc ? FDoc->DocId() : 0);
    // Leaves the save open; FinishSave comes from StatePurge or StateRestore.
    return FList->SaveInTransaction();
}

void TDocAttachments::StateRestore()
{
    TBaseDocAttachments::StateRestore();
    if (FList)
        FList->FinishSave(false);
}

void TDocAttachments::StatePurge()
{
    TBaseDocAttachments::StatePurge();
    if (FList)
        FList->FinishSave(true);
}

// The owner is 0 while the document has no id; DoSave sets it again before writing. A refused file
// gives null and leaves the document unmodified.
TAttachmentItem *TDocAttachments::AddItem(const QString &FileName)
{
    if (!FList)
        return nullptr;
    TAttachmentItem *p = FList->AddItem(FileName);
    if (p) {
        p->SetAttachOwner(FDoc ? FDoc->DocId() : 0);
        SetModified();
    }
    return p;
}

// ---------------------------------------------------------------------------------

bool TDocDetImages::DoLoad(qint64 DocId)
{
    FId = DocId;
    if (!FList)
        return true;
    // Set before Load so that the handler can change the query text, which it gets by reference.
    // It captures this, so the list must not load once the component is gone.
    FList->OnLoadList = [this](QString &Sql) { OnLoadList(Sql); };
    FList->Load();
    return true;
}

TAttachmentItem *TDocDetImages::GetItemImage(quint32 ItemId)
{
    if (!FList)
        return nullptr;
    // The owner here is an item's id, not the document's. The list keeps ownership of the image
    // returned.
    const int i = FList->IndexOfOwner(ItemId);
    return i >= 0 && i < FList->Count() ? FList->Items(i) : nullptr;
}

// ---------------------------------------------------------------------------------

void RegisterDocAttachments()
{
    RegisterCacheList<TAttachmentTypes>(QStringLiteral("TAttachmentTypes"));
    TCustomDoc::FCreateAttachments = [](TCustomDoc *Doc) -> TDocComponent * {
        auto c = std::make_unique<TDocAttachments>(Doc);
        // The list is created before the document takes ownership of the component.
        c->Initialize();
        return Doc->AddComponent(std::move(c));
    };
    UpgradeSteps::Register(QStringLiteral("TAttachmentItems.UpgradeTables"), [] {
        TDbObject db(nullptr);
        return TAttachmentItems::UpgradeTables(&db);
    });
    FFtpIntailizeSettings = [] { FtpIntailizeSettings(); };
}
