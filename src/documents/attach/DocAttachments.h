#pragma once

#include <QString>
#include <memory>

#include "documents/DocComponent.h"
#include "documents/attach/Attachments.h"

class TCustomDoc;

// The attached files of a document as one of its components: cleared with New, read with
// Load and written with the document's save, inside its transaction.
class TBaseDocAttachments : public TDocComponent
{
public:
    // Construct, then Initialize (the list's type comes from GetAttachTypeId).
    explicit TBaseDocAttachments(TDoc *Doc);
    ~TBaseDocAttachments() override;
    QString ClassName() const override { return QStringLiteral("TBaseDocAttachments"); }
    virtual void Initialize();

    TCustomDoc *CustomDoc() const;
    TAttachmentItems *Items() const { return FList.get(); }
    int Count() const { return FList ? FList->Count() : 0; }

    bool DoNew() override;
    bool DoLoad(qint64 DocId) override;
    virtual quint32 GetAttachTypeId() { return AttachTypeDocument; }

protected:
    std::unique_ptr<TAttachmentItems> FList;
};

// The component documents use. The files of a save are settled after the document's
// transaction: removed files go only after COMMIT, uploaded files of new attachments are
// deleted again after a rollback.
class TDocAttachments : public TBaseDocAttachments
{
public:
    using TBaseDocAttachments::TBaseDocAttachments;
    QString ClassName() const override { return QStringLiteral("TDocAttachments"); }

    bool GetModified() const override;
    bool DoNew() override;
    bool DoSave() override;
    bool DoValidate() override;
    bool DoLoad(qint64 DocId) override;
    void StateRestore() override;
    void StatePurge() override;

    // Adds the file as a new attachment owned by the document; none when the file is
    // empty, unreadable or not allowed.
    TAttachmentItem *AddItem(const QString &FileName);
};

// The pictures of the items on a document's lines (shown, never written through the
// document). A derived class supplies the load statement and the item ids.
class TDocDetImages : public TBaseDocAttachments
{
public:
    using TBaseDocAttachments::TBaseDocAttachments;
    QString ClassName() const override { return QStringLiteral("TDocDetImages"); }

    bool DoLoad(qint64 DocId) override;
    virtual void OnLoadList(QString &Sql) { Q_UNUSED(Sql); }
    virtual quint32 GetDetItemId(int LineIndex)
    {
        Q_UNUSED(LineIndex);
        return 0;
    }
    virtual quint32 GetRowItemId(int Row)
    {
        Q_UNUSED(Row);
        return 0;
    }

    TAttachmentItem *GetItemImage(quint32 ItemId);
    TAttachmentItem *GetRowImage(int Row) { return GetItemImage(GetRowItemId(Row)); }
    TAttachmentItem *RowImage(int Row) { return GetRowImage(Row); }
    TAttachmentItem *ItemImage(quint32 ItemId) { return GetItemImage(ItemId); }
    qint64 Id() const { return FId; }

protected:
    qint64 FId = 0;
};

// Makes the attachments component of documents whose type uses attachments (program
// start); the accounts area may install its own class instead.
void RegisterDocAttachments();
