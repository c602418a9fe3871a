/*
 * Keeps the jewellery measures as keyed properties and decides which karats a piece may have. Item
 * and document line properties follow the same rules: an index maps to a key through PropKey,
 * empty reads and writes become "0", and the diamond weight is computed, never stored through
 * SetValue. TStoreItemJewellery creates such properties for itself, and DoValidate reads them back
 * by key to check karat against gold weight.
 */
#include "variants/jewellery/JewelleryItem.h"

#include <QVariant>
#include <algorithm>
#include <iterator>

#include "foundation/DbObject.h"
#include "stores/StoreConsts.h"

namespace {
// The position is the property index, and PropKey reads up to DiamondIndex, so "D" must stay at 5
// and the order must match the edit boxes of the item window.
const char *const PropNamesJewellery[] = {"G", "K", "S", "R", "B", "D"};

// Text that is not a number counts as 0, so one bad measure does not spoil the sum.
double number(const QString &Text)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// Round plus baguette of a property list, with two decimals.
QString diamond(const TBaseItemProps &P)
{
    // With round "0.5" and baguette "0.25" this gives "0.75"; with both empty it gives "0.00", not
    // "0".
    return QString::number(number(P.GetValues(QStringLiteral("R"))) + number(P.GetValues(QStringLiteral("B"))), 'f',
                           2);
}

QString orZero(const QString &Text)
{
    return Text.isEmpty() ? QStringLiteral("0") : Text;
}
} // namespace

// Index 1 gives "K", while 7 gives "7".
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

// A write to the diamond index is dropped silently, so callers may loop over the indexes without
// harm.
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
    // An invalid value means the count could not be read; nothing is inserted then. The insert
    // names no columns, so it depends on the table having these four in this order.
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
    // The base goes first so that the jewellery nature is the one that stands.
    TStoreItem::DoNew();
    SetItemNature(inJewellery);
}

// Checks the range only: "21.5" passes here although IsGoldKarat refuses it; "24.5", "-1" and
// "abc" fail.
bool TStoreItemJewellery::KaratExists(const QString &Karat)
{
    const QString k = Karat.trimmed();
    if (k.isEmpty())
        return true;
    bool ok = false;
    const double v = k.toDouble(&ok);
    return ok && v >= 0 && v <= 24;
}

bool TStoreItemJewellery::IsGoldKarat(const QString &Karat)
{
    static const int karats[] = {24, 23, 22, 21, 20, 18, 15, 14, 12, 10, 9, 8};
    bool ok = false;
    const double v = Karat.trimmed().toDouble(&ok);
    // The comparison is by number, so "21.0" matches 21. Empty text is no number and gives false.
    return ok && std::find(std::begin(karats), std::end(karats), v) != std::end(karats);
}

bool TStoreItemJewellery::DoValidate()
{
    if (!TStoreItem::DoValidate())
        return false;
    const QString karat = PropsValues() ? PropsValues()->GetValues(QStringLiteral("K")) : QString();
    if (!KaratExists(karat)) {
        ErrCode = ieBadKarat;
        ErrValues = {karat.trimmed()};
        return false;
    }
    // Gold is sold by its weight at its karat's price: a piece that has gold has a karat of
    // gold (0, or none, is refused).
    const double gold = PropsValues() ? number(PropsValues()->GetValues(QStringLiteral("G"))) : 0;
    // The range was checked first, so with gold present "30" ends as ieBadKarat and "19" as
    // ieKaratOfGold. The item window puts ErrValues into its message.
    if (gold > 0 && !IsGoldKarat(karat)) {
        ErrCode = ieKaratOfGold;
        ErrValues = {karat.trimmed().isEmpty() ? QStringLiteral("0") : karat.trimmed()};
        return false;
    }
    return true;
}

std::unique_ptr<TItemProps> TStoreItemJewellery::CreateProps()
{
    return std::make_unique<TItemPropsJewellery>(this);
}
