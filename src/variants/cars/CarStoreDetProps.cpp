/*
 * Fills the gaps in a car line's property columns from the stored item. GetValue takes the line's
 * own value first, then the item's value under the same column's key, then the item's "C"; lines
 * without an item and service lines stop at the first step.
 */
#include "variants/cars/CarStoreDetProps.h"

#include <QVariant>

#include "foundation/DbObject.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDoc.h"

QString TCarStoreDetProps::GetValue(int Index) const
{
    const QString own = TStoreDetProps::GetValue(Index);
    TStoreDetItem *line = Owner();
    if (!own.isEmpty() || !line || line->ItemIdValue() == 0 || line->IsService())
        return own;
    const TSimpleStringList &item = ItemProps(line->ItemIdValue());
    const QString value = item.Values(MapIndexToKey(Index));
    return value.isEmpty() ? item.Values(QStringLiteral("C")) : value;
}

bool TCarStoreDetProps::OnePiece() const
{
    TStoreDetItem *line = Owner();
    return line && !line->IsService() && !line->IsMemo();
}

QString TCarStoreDetProps::ColumnCaption(int Index, TLangOption Lang)
{
    if (Index != 1)
        return QString();
    return Lang == loArabic ? QStringLiteral("رقم الشاسيه") : QStringLiteral("Chassis number");
}

const TSimpleStringList &TCarStoreDetProps::ItemProps(quint32 ItemId) const
{
    // Only the last item is remembered: another item id reads again, while a later change to the
    // same item's stored properties is not seen by this line.
    if (FItemPropsRead && FItemPropsId == ItemId)
        return FItemProps;
    FItemProps.Clear();
    TDbObject *db = Owner() ? Owner()->Doc() : nullptr;
    TDbObject fallback(StoresDbEngine());
    if (!db)
        db = &fallback;
    const QVariant v =
        db->GetValue(QStringLiteral("SELECT Props FROM stor_items_props WHERE ItemId=%1").arg(QString::number(ItemId)));
    // Without a valid value the list stays empty but still counts as read, so the query is not
    // repeated.
    if (v.isValid())
        FItemProps.SetText(v.toString());
    FItemPropsId = ItemId;
    FItemPropsRead = true;
    return FItemProps;
}
