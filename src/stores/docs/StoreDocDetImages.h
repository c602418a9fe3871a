#pragma once

#include "documents/DocConsts.h"
#include "documents/attach/DocAttachments.h"

class TStoreDetItem;
class TStoreDoc;

// The pictures of the items on a store document's lines, for the grid's picture column and
// the picture panel. They are read with the document (one statement for all its items) and
// fetched one item at a time as lines are loaded or changed; the document never writes them.
class TStoreDocDetImages : public TDocDetImages
{
public:
    using TDocDetImages::TDocDetImages;
    QString ClassName() const override { return QStringLiteral("TStoreDocDetImages"); }

    quint32 GetAttachTypeId() override { return AttachTypeItemImage; }
    void OnLoadList(QString &Sql) override;
    // The item of the line whose DetId is given (0 when no line has it).
    quint32 GetDetItemId(int DetId) override;
    quint32 GetRowItemId(int Row) override;

    // A line of the document was loaded or changed: its item's picture is fetched when none
    // is held yet.
    void OnFriendNotify(TDocComponent *Sender, TDocCompAction Action, TStoreDetItem *Line);

private:
    TStoreDoc *StoreDoc() const;
};
