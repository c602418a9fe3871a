/*
 * Supplies item pictures to a store document by two routes. On load, one statement joins the
 * stored lines to their attachments; later, TStoreDocDetails::OnChildModified hands line changes
 * to OnFriendNotify, which adds what is missing. Pictures belong to items, not lines, so the
 * lookups turn a DetId or a row into an item id.
 */
#include "stores/docs/StoreDocDetImages.h"

#include <QStringList>

#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"

TStoreDoc *TStoreDocDetImages::StoreDoc() const
{
    return dynamic_cast<TStoreDoc *>(Doc());
}

void TStoreDocDetImages::OnLoadList(QString &Sql)
{
    // The join brings doc_det's columns in too: every attachment column is named by its table.
    QStringList cols = TAttachmentItems::TableFields().split(QLatin1Char(','));
    for (QString &c : cols)
        c = QStringLiteral("a.") + c.trimmed();
    // DISTINCT keeps an item standing on several lines from bringing its picture once per line.
    Sql = QStringLiteral("SELECT DISTINCT %1 FROM  doc_det AS dd INNER JOIN glob_attachments AS a  ON dd.ItemId = "
                         "a.AttachOwner AND a.AttachTypeId=2 WHERE\tdd.DocId = %2")
              .arg(cols.join(QStringLiteral(", ")), QString::number(FId));
}

quint32 TStoreDocDetImages::GetDetItemId(int DetId)
{
    TStoreDoc *doc = StoreDoc();
    TStoreDocDetails *lines = doc ? doc->Items() : nullptr;
    // Lines not yet stored all have DetId 0, so 0 must not reach the search: it would match the
    // first new line.
    if (!lines || DetId <= 0)
        return 0;
    for (int i = 0; i < lines->Count(); ++i)
        if (lines->Items(i)->DetId() == quint32(DetId))
            return lines->Items(i)->ItemIdValue();
    return 0;
}

quint32 TStoreDocDetImages::GetRowItemId(int Row)
{
    TStoreDoc *doc = StoreDoc();
    TStoreDocDetails *lines = doc ? doc->Items() : nullptr;
    if (!lines || Row < 0 || Row >= lines->Count())
        return 0;
    return lines->Items(Row)->ItemIdValue();
}

void TStoreDocDetImages::OnFriendNotify(TDocComponent *Sender, TDocCompAction Action, TStoreDetItem *Line)
{
    TStoreDoc *doc = StoreDoc();
    if (!FList || !Line || !doc || Sender != doc->Items())
        return;
    // Other actions fetch nothing and drop nothing here.
    if (Action != dcaChildLoad && Action != dcaChildModify)
        return;
    // While the document itself loads, its own statement reads every picture right after.
    if (doc->IsLoading() || Sender->IsLoading())
        return;
    const quint32 item = Line->ItemIdValue();
    // A second line of the same item finds the picture already held and asks the server nothing.
    if (item == 0 || GetItemImage(item))
        return;
    TAttachmentItem *p = FList->AddItem();
    p->SetAttachmentTypeId(AttachTypeItemImage);
    // Without a picture the entry just added goes again, so the item's next change tries anew.
    if (!p->LoadAttachData(AttachTypeItemImage, item))
        p->RemoveMe();
}
