/*
 * Ties attachments to a store item as its pictures: each takes its name from the item's code and
 * its owner from the item's id, and the load condition selects by that same id. The item must have
 * its id before SaveWithItem, which hands it to the pictures and then writes them.
 */
#include "stores/ItemImages.h"

#include "stores/StoreItem.h"

TItemImage::TItemImage(TItemImages *Parent) : TAttachmentItem(Parent), FImages(Parent) {}

QString TItemImage::GetAttachName()
{
    return FImages && FImages->Item() ? FImages->Item()->Code() : TAttachmentItem::GetAttachName();
}

qint64 TItemImage::GetAttachOwner()
{
    return FImages && FImages->Item() ? qint64(FImages->Item()->ItemId()) : TAttachmentItem::GetAttachOwner();
}

TItemImages::TItemImages(TCustomStoreItem *Item, TAbstractDbEngine *Engine)
    : TAttachmentItems(AttachTypeItemImage, Engine ? Engine : (Item ? Item->GetDbEngine() : nullptr)), FOwner(Item)
{
}

QString TItemImages::GetLoadCond()
{
    return QStringLiteral("(AttachTypeId=%1) AND (AttachOwner=%2)")
        .arg(QString::number(AttachTypeItemImage), QString::number(FOwner ? FOwner->ItemId() : 0));
}

void TItemImages::Clear()
{
    FDeletedItems.clear();
    TAttachmentItems::Clear();
}

TAttachmentItem *TItemImages::GetWorkItem()
{
    return Count() > 0 ? Items(0) : AddItem();
}

void TItemImages::RemoveWorkItem()
{
    if (Count() > 0)
        Remove(0);
}

bool TItemImages::SaveWithItem()
{
    // The file's name in the storage carries the owner: a new item's pictures take the
    // id the item has just been given.
    if (FOwner)
        SetAttachmentsOwner(FOwner->ItemId());
    return SaveInTransaction();
}

// Takes from the front until the list is empty; the save that follows carries the removals out.
bool TItemImages::DeleteWithItem()
{
    while (Count() > 0)
        Remove(0);
    return SaveInTransaction();
}

std::unique_ptr<TItemImages> MakeItemImages(TCustomStoreItem *Item)
{
    return std::make_unique<TItemImages>(Item);
}
