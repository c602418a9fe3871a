#pragma once

#include "documents/attach/Attachments.h"

class TCustomStoreItem;
class TItemImages;

// A picture of an item: an attachment of the item-pictures kind whose owner is the item
// and whose name is the item's code.
class TItemImage : public TAttachmentItem
{
public:
    explicit TItemImage(TItemImages *Parent);
    QString GetAttachName() override;
    qint64 GetAttachOwner() override;

private:
    TItemImages *FImages = nullptr;
};

// The pictures of one item, loaded, saved and deleted with the item inside its
// transaction; their files are settled once the item's transaction has ended
// (FinishSave). An item window shows and edits one picture, the first.
class TItemImages : public TAttachmentItems
{
public:
    explicit TItemImages(TCustomStoreItem *Item, TAbstractDbEngine *Engine = nullptr);
    QString ClassName() const override { return QStringLiteral("TItemImages"); }

    TCustomStoreItem *Item() const { return FOwner; }
    std::unique_ptr<TAttachmentItem> GetItemClass() override { return std::make_unique<TItemImage>(this); }
    QString GetLoadCond() override;
    // Also forgets removed pictures: they belonged to the item shown before.
    void Clear() override;

    // The first picture, made when there is none.
    TAttachmentItem *GetWorkItem();
    // Removes the first picture when there is one.
    void RemoveWorkItem();
    // Inside the item's save: the pictures take the item's id and code, then the rows are
    // written and the files uploaded.
    bool SaveWithItem();
    // Inside the item's delete: every picture's row goes; the files go after COMMIT.
    bool DeleteWithItem();

private:
    TCustomStoreItem *FOwner = nullptr;
};

// The pictures object of an item made through attachments.
std::unique_ptr<TItemImages> MakeItemImages(TCustomStoreItem *Item);
