#include "variants/jewellery/JewelleryItem.h"

#include <QVariant>

#include "foundation/DbObject.h"
#include "stores/StoreConsts.h"

namespace {
const char *const PropNamesJewellery[] = {"G", "K", "S", "R", "B", "D"};

double number(const QString &Text)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// Round plus baguette of a property list, with two decimals.
QString diamond(const TBaseItemProps &P)
{
    return QString::number(number(P.GetValues(QStringLiteral("R"))) + number(P.GetValues(QStringLiteral("B"))), 'f',
                           2);
}

QString orZero(const QString &Text)
{
    return Text.isEmpty() ? QStringLiteral("0") : Text;
}
} // namespace

QString jewellery::PropKey(int Index)
{
    return Index >= 0 && Index <= DiamondIndex ? QLatin1String(PropNamesJewellery[Index]) : QString::number(Index);
}

QString TItemPropsJewellery::GetDiamond() const
{
    return diamond(*this);
}

QString TItemPropsJewellery::GetValue(int Index) const
{
    return orZero(Index == jewellery::DiamondIndex ? GetDiamond() : TItemProps::GetValue(Index));
}

void TItemPropsJewellery::SetValue(int Index, const QString &Text)
{
    if (Index == jewellery::DiamondIndex)
        return;
    TItemProps::SetValue(Index, orZero(Text));
}

bool TItemPropsJewellery::AddJewelleryType(TDbObject *Db)
{
    if (!Db)
        return false;
    const QVariant n = Db->GetValue(QStringLiteral("SELECT COUNT(*) FROM admn_names WHERE (MainType=5) AND (ID=15);"));
    if (!n.isValid())
        return false;
    if (n.toInt() > 0)
        return true;
    return Db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO admn_names VALUES(5, 15, 'مجوهرات', 'Jewellery')")) >= 0;
}

QString TStoreDetPropsJewellery::GetValue(int Index) const
{
    return orZero(Index == jewellery::DiamondIndex ? diamond(*this) : TStoreDetProps::GetValue(Index));
}

void TStoreDetPropsJewellery::SetValue(int Index, const QString &Text)
{
    if (Index == jewellery::DiamondIndex)
        return;
    TStoreDetProps::SetValue(Index, orZero(Text));
}

void TStoreItemJewellery::DoNew()
{
    TStoreItem::DoNew();
    SetItemNature(inJewellery);
}

bool TStoreItemJewellery::KaratExists(const QString &Karat)
{
    const QString k = Karat.trimmed();
    if (k.isEmpty())
        return true;
    bool ok = false;
    const double v = k.toDouble(&ok);
    return ok && v >= 0 && v <= 24;
}

bool TStoreItemJewellery::DoValidate()
{
    if (!TStoreItem::DoValidate())
        return false;
    const QString karat = PropsValues() ? PropsValues()->GetValues(QStringLiteral("K")) : QString();
    if (KaratExists(karat))
        return true;
    ErrCode = ieBadKarat;
    ErrValues = {karat.trimmed()};
    return false;
}

std::unique_ptr<TItemProps> TStoreItemJewellery::CreateProps()
{
    return std::make_unique<TItemPropsJewellery>(this);
}
