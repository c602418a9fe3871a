// The item window's road for a scanned barcode, kept apart from the document headers.

#include "ItemObjectLoad.h"

#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "stores/StoreItem.h"

namespace bench {

// One Item object serves every Load, so a repeated call reuses it instead of making a new one.
struct TItemObjectLoader::TImpl
{
    explicit TImpl(TAbstractDbEngine *Engine) : Db(Engine), Item(TStoreItem::Make<TStoreItem>()) {}
    TDbObject Db;
    std::unique_ptr<TStoreItem> Item;
};

TItemObjectLoader::TItemObjectLoader(TAbstractDbEngine *Engine) : FImpl(std::make_unique<TImpl>(Engine)) {}

// Defaulted here, where TImpl is complete, because the unique_ptr must see the whole type to
// delete it.
TItemObjectLoader::~TItemObjectLoader() = default;

quint32 TItemObjectLoader::Load(const QByteArray &Barcode)
{
    // The barcode stands inside quotes in the statement, so its text is escaped first.
    const QVariant id = FImpl->Db.GetValue(QStringLiteral("SELECT ItemId FROM stor_items_barcode WHERE Barcode='%1'")
                                               .arg(EscapeSqlText(QString::fromLatin1(Barcode))));
    if (!FImpl->Item->Load(TCustomStoreItem::VarToDetId(id)))
        return 0;
    return FImpl->Item->ItemId();
}

} // namespace bench
