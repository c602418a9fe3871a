/*
 * Rows are loaded through a temporary table of item ids, changed in memory by setters, and written
 * back with separate UPDATE statements for item data and unit prices. The list gives itself to
 * each row it creates, and the row relies on it for the language, the category and unit caches,
 * and the switches that link prices to profit percents. Loading fills fields by column position
 * and bypasses the setters, so a fresh row counts as unmodified. After that the setters raise one
 * flag for item data and another for prices, and DoSave uses these to choose what to write. Bulk
 * operations on the list act on selected rows in memory; Save then walks the modified ones.
 */
#include "stores/ListStoreItems.h"

#include <QRegularExpression>
#include <cmath>

#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreItem.h"

namespace {

const QString kZeroGroups = QStringLiteral("0000000000000000");
// One hundred as a raw scaled value: a raw difference times this, divided by a raw base, gives a
// percent already in Money's own scale.
constexpr qint64 Hundred = 100 * Money::Scale;

// A decimal text of the server as an amount of four decimals (a float in exponent form is
// read as a number first).
Money MoneyOf(const QString &Text)
{
    bool ok = false;
    const Money m = Money::fromString(Text, &ok);
    if (ok)
        return m;
    // Reached only when the text is no plain decimal, for example 1.5E3, which becomes 1500. Text
    // that is no number either way gives 0.
    const double d = Text.trimmed().toDouble(&ok);
    return ok ? ToMoney4(d) : Money();
}

// a x b / c of scaled values, rounded half to even; 0 for c = 0.
qint64 MulDiv(qint64 a, qint64 b, qint64 c)
{
    if (c == 0)
        return 0;
    // The product of two scaled amounts can exceed 64 bits even when the quotient fits, so the
    // work is done in 128 bits and the range is checked only at the end.
    const __int128 n = __int128(a) * b;
    __int128 q = n / c;
    const __int128 r = n % c;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const __int128 absC = c < 0 ? -c : c;
    // The division truncates towards zero, so the remainder decides whether to step one away from
    // it. A tie moves only an odd quotient: 5 x 1 / 2 stays 2, 7 x 1 / 2 goes from 3 to 4, and -7
    // x 1 / 2 goes from -3 to -4.
    if (twice > absC || (twice == absC && (q % 2) != 0))
        q += ((n < 0) != (c < 0)) ? -1 : 1;
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        throw EMoneyOverflow("Amount out of range");
    return qint64(q);
}

// Only the digits 0-9 and A-F (an empty text too): a group set as the list writes it.
bool IsHexDigits(const QString &S)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
    return hex.match(S).hasMatch();
}

} // namespace

// ---------------------------------------------------------------- a row

TListStoreItem::TListStoreItem()
{
    FGroups = kZeroGroups;
}

// The cell numbers follow the column order of the SELECT in CreateLoadRecSet, from 4 for the
// groups to 17 for the unit factor. Adding or moving a column there means renumbering here.
void TListStoreItem::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TBiRecordEdit::LoadFromRecordSet(Rs);
    QString groups = CellText(Rs, 4).trimmed();
    // Anything but 1 to 16 hex digits is replaced by the zero set, because DoSave puts this text
    // into its statement as an unquoted number literal.
    if (groups.isEmpty() || groups.size() > 16 || !IsHexDigits(groups))
        groups = kZeroGroups;
    FGroups = groups;
    FItemCat = CellId(Rs, 5);
    FUnitId = quint8(CellId(Rs, 6));
    FItemModel = CellText(Rs, 7);
    TCustomStoreItem::StringToProfitPcent(CellText(Rs, 8), FProfitPrc);
    for (int i = 0; i < 5; ++i)
        FPrices[i] = MoneyOf(CellText(Rs, 9 + i));
    FPPrice = MoneyOf(CellText(Rs, 14));
    FCost = MoneyOf(CellText(Rs, 15));
    FUnitDbId = CellId(Rs, 16);
    // Empty or non-numeric text converts to 0, so the factor is raised to at least 1.
    FUnitFactor = qMax(1, CellText(Rs, 17).toInt());
    if (FOwnerList) {
        // Positions in the caches are looked up once per load, so the name getters need no search;
        // -1 stands for an unknown id or a missing cache.
        FCatListIdx = FOwnerList->FCacheLstItmCats ? FOwnerList->FCacheLstItmCats->IndexOfId(FItemCat) : -1;
        FUnitListIdx = FOwnerList->FCacheLstUnits ? FOwnerList->FCacheLstUnits->IndexOfId(FUnitId) : -1;
    }
    FPriceModified = false;
    FDataModified = false;
    SetModified(false);
}

// The base class has its own modified state, which also makes DoSave write the item data, so all
// three sources have to be asked.
bool TListStoreItem::GetModified() const
{
    return FDataModified || FPriceModified || TBiRecordEdit::GetModified();
}

QString TListStoreItem::ItemCatName() const
{
    TCacheListItmCats *cats = FOwnerList ? FOwnerList->FCacheLstItmCats : nullptr;
    // The position was taken earlier, so it is checked against the present size of the cache;
    // outside it the name is empty.
    TBiRecord *c = cats && FCatListIdx >= 0 && FCatListIdx < cats->Count() ? cats->GetItems(FCatListIdx) : nullptr;
    return c ? c->GetAL(FOwnerList->FLang) : QString();
}

QString TListStoreItem::UnitName() const
{
    TCacheListUnits *units = FOwnerList ? FOwnerList->FCacheLstUnits : nullptr;
    TBiRecord *u = units && FUnitListIdx >= 0 && FUnitListIdx < units->Count() ? units->GetItems(FUnitListIdx) : nullptr;
    return u ? u->GetAL(FOwnerList->FLang) : QString();
}

// A text that is too long or not hex is ignored without notice and the old set stays. An empty
// text is accepted, and DoSave writes it as the zero set.
void TListStoreItem::SetGroups(const QString &V)
{
    if (V == FGroups || V.size() > 16 || !IsHexDigits(V))
        return;
    FGroups = V;
    FDataModified = true;
}

Money TListStoreItem::ProfitBase() const
{
    return FPPrice > Money() ? FPPrice : FCost;
}

// Gives the percent by which the price lies above the base: with a base of 80 and a price of 100,
// 20 x 100 / 80 = 25. A price below the base gives a negative percent, and a zero base leaves the
// old percent alone.
void TListStoreItem::PriceToProfit(int Index)
{
    if (!FOwnerList || !FOwnerList->FPriceModifyProfite || FOwnerList->FInternalModify)
        return;
    const Money base = ProfitBase();
    if (base == Money())
        return;
    // SetProfitPrc calls ProfitToPrice, which would recalculate the price just entered from a
    // rounded percent. This flag makes that call return at once; ProfitToPrice uses it the same
    // way in the other direction.
    FOwnerList->FInternalModify = true;
    SetProfitPrc(Index, Money::fromRaw(MulDiv((FPrices[Index] - base).raw(), Hundred, base.raw())));
    FOwnerList->FInternalModify = false;
}

void TListStoreItem::ProfitToPrice(int Index)
{
    if (!FOwnerList || !FOwnerList->FProfiteModifyPrice || FOwnerList->FInternalModify)
        return;
    const Money base = ProfitBase();
    if (base == Money())
        return;
    FOwnerList->FInternalModify = true;
    SetPrices(Index, TCustomStoreItem::ProfitPrice(base.toDouble(), FProfitPrc[Index]));
    FOwnerList->FInternalModify = false;
}

void TListStoreItem::SetPrices(int Index, Money V)
{
    if (Index < 0 || Index > 4 || FPrices[Index] == V)
        return;
    // The new price must be stored before PriceToProfit runs, since that reads it from the field.
    FPrices[Index] = V;
    FPriceModified = true;
    PriceToProfit(Index);
}

// Changing the base of the percents recalculates neither sale prices nor percents; they follow
// only when a price or percent is itself set.
void TListStoreItem::SetPPrice(Money V)
{
    if (V == FPPrice)
        return;
    FPPrice = V;
    FPriceModified = true;
}

void TListStoreItem::SetUnitCost(Money V)
{
    if (V == FCost)
        return;
    FCost = V;
    FPriceModified = true;
}

void TListStoreItem::SetProfitPrc(int Index, Money V)
{
    if (Index < 0 || Index > 4 || FProfitPrc[Index] == V)
        return;
    FProfitPrc[Index] = V;
    FDataModified = true;
    ProfitToPrice(Index);
}

// The id is taken without checking it against the cache; an unknown one gives position -1 and so
// an empty category name. ModifyItemsCat does check first.
void TListStoreItem::SetCatId(quint32 V)
{
    if (V == FItemCat)
        return;
    FItemCat = V;
    FDataModified = true;
    FCatListIdx = FOwnerList && FOwnerList->FCacheLstItmCats ? FOwnerList->FCacheLstItmCats->IndexOfId(V) : -1;
}

Money TListStoreItem::Column(int Index) const
{
    if (Index >= 0 && Index <= 4)
        return FPrices[Index];
    return Index == 5 ? FPPrice : Index == 6 ? FCost : Money();
}

void TListStoreItem::SetColumn(int Index, Money V)
{
    if (Index >= 0 && Index <= 4)
        SetPrices(Index, V);
    else if (Index == 5)
        SetPPrice(V);
    else if (Index == 6)
        SetUnitCost(V);
}

bool TListStoreItem::ModifyPrices(int Source, int Target, Money C, Money F)
{
    // Both factors are scaled, so one scale is divided out: C = 2, F = 1.5 and a source of 10 give
    // 17. The source is read before the target is written, so both may be the same column.
    SetColumn(Target, C + Money::fromRaw(MulDiv(F.raw(), Column(Source).raw(), Money::Scale)));
    return true;
}

bool TListStoreItem::ModifyProfits(int Source, int Target, Money C, Money F)
{
    SetProfitPrc(Target, C + Money::fromRaw(MulDiv(F.raw(), ProfitPrc(Source).raw(), Money::Scale)));
    return true;
}

bool TListStoreItem::DoSave()
{
    if (!FOwnerList)
        return false;
    TDbObject db(StoresDbEngine());
    TTransactionGuard trans(db.GetDbEngine());
    bool ok = true;
    if (FDataModified || TBiRecordEdit::GetModified()) {
        // Whole bytes: an odd count of digits gets a leading 0. Written as a number literal
        // (0x...), which the integer column takes as the number it is.
        QString groups = FGroups.isEmpty() ? kZeroGroups : FGroups;
        // With an odd count the set ABC is written as 0x0ABC, which has the same value.
        if (groups.size() % 2 != 0)
            groups.prepend(QLatin1Char('0'));
        const QString lang = FOwnerList->FLang == loArabic ? QStringLiteral("A") : QStringLiteral("L");
        // Only the name in the list's language is written; the other one stays as stored. The
        // many-argument form of arg fills all places in one pass, so a name that contains %1 is
        // not itself filled in. An UPDATE that changes no row returns 0 and still counts as
        // success.
        ok = db.ExecuteSimpleQuery(QStringLiteral("UPDATE stor_items SET ItemName%1='%2', ItemGroups=0x%3, ItemCatId=%4, "
                                                  "ProfitPercent='%5' WHERE ItemId=%6")
                                       .arg(lang, EscapeSqlText(GetAL(FOwnerList->FLang)), groups,
                                            QString::number(FItemCat),
                                            EscapeSqlText(TCustomStoreItem::ProfitPcentToString(FProfitPrc)),
                                            QString::number(ItemId())))
             >= 0;
    }
    if (ok && FPriceModified) {
        // Prices keep their four decimals, written with "." whatever the locale.
        ok = db.ExecuteSimpleQuery(QStringLiteral("UPDATE stor_it_units SET Price1=%1, Price2=%2, Price3=%3, Price4=%4, "
                                                  "Price5=%5, PPrice=%6 WHERE Idx=%7")
                                       .arg(FPrices[0].toString(), FPrices[1].toString(), FPrices[2].toString(),
                                            FPrices[3].toString(), FPrices[4].toString(), FPPrice.toString(),
                                            QString::number(FUnitDbId)))
             >= 0;
    }
    // The flags are cleared only after the commit, so a row that failed stays modified and can be
    // saved again.
    if (!ok || !trans.Commit())
        return false;
    FPriceModified = false;
    FDataModified = false;
    SetModified(false);
    return true;
}

// ---------------------------------------------------------------- the list

TListStoreItems::TListStoreItems(TLangOption Lang, TUnitUseFlag UnitUseFlag) : FLang(Lang), FUnitUseFlag(UnitUseFlag)
{
    // The caches are fetched through functions and kept as plain pointers that the destructor does
    // not delete. They are loaded here because rows look up their positions in them while loading.
    FCacheLstUnits = UnitsList();
    FCacheLstItmCats = ItemCatsList();
    if (FCacheLstUnits)
        FCacheLstUnits->EnsureLoaded();
    if (FCacheLstItmCats)
        FCacheLstItmCats->EnsureLoaded();
}

TListStoreItems::~TListStoreItems() = default;

std::unique_ptr<TBiRecord> TListStoreItems::CreateChild() const
{
    auto r = std::make_unique<TListStoreItem>();
    // The owner has to be set before the row is loaded, or the category and unit positions would
    // stay at -1.
    r->FOwnerList = const_cast<TListStoreItems *>(this);
    return r;
}

std::unique_ptr<TAbstractRecordSet> TListStoreItems::CreateLoadRecSet()
{
    TDbObject db(StoresDbEngine());
    // A given condition is run as it stands as the source of the temporary table, so it must be a
    // whole SELECT whose result has a column named ItemId, which the index needs.
    const QString cond = FSqlCond.trimmed().isEmpty()
                             ? QStringLiteral("SELECT ItemId FROM stor_items ORDER BY ItemCatId, ")
                                   + TCustomStoreItem::GetItemSort(QString())
                             : FSqlCond;
    // A temporary table lives as long as its connection, so one left by an earlier load is dropped
    // before the new one is made.
    if (db.ExecuteSimpleQuery(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS stor_items_flter")) < 0
        || db.ExecuteSimpleQuery(QStringLiteral("CREATE TEMPORARY TABLE stor_items_flter (Index(ItemId)) ") + cond) < 0)
        return nullptr;
    const QString flag = QString::number(UnitFlagBit(FUnitUseFlag));
    // The inner join on the flag leaves out items with no unit holding it, and an item with
    // several such units gives a row for each. Missing properties only leave the model empty.
    return db.CreateRecordSet(
        QStringLiteral("SELECT si.ItemId, ItemCode, ItemNameA, ItemNameL, HEX(si.ItemGroups), si.ItemCatId, siu.UnitId, "
                       "IFNULL(sip.Model, '') AS Model, si.ProfitPercent,siu.Price1, siu.Price2, siu.Price3,siu.Price4, "
                       "siu.Price5,siu.PPrice, siu.Cost, siu.Idx, siu.UnitFactor FROM stor_items AS si   INNER JOIN "
                       "stor_items_flter AS f ON si.ItemId=f.ItemId  INNER JOIN stor_it_units AS siu ON "
                       "(si.ItemId=siu.ItemId)               AND (siu.UnitFlag & %1 = %1)   LEFT JOIN stor_items_props "
                       "AS sip ON si.ItemId=sip.ItemId ")
            .arg(flag));
}

int TListStoreItems::LoadList(const QString &Condition)
{
    FSqlCond = Condition;
    return Load();
}

// Adding 0 makes the server compare codes as numbers, so code 0012 counts as 12 and 9 comes before
// 10. Both ends are included.
int TListStoreItems::LoadList(quint32 From, quint32 To)
{
    return LoadList(QStringLiteral("SELECT ItemId FROM stor_items WHERE ((0+ItemCode) >= %1) AND ((0+ItemCode) <= %2)")
                        .arg(QString::number(From), QString::number(To)));
}

bool TListStoreItems::ModifyPrices(int Source, int Target, Money C, Money F)
{
    bool ok = true;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Selected())
            ok = Items(i)->ModifyPrices(Source, Target, C, F) && ok;
    return ok;
}

bool TListStoreItems::ModifyProfits(int Source, int Target, Money C, Money F)
{
    bool ok = true;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Selected())
            ok = Items(i)->ModifyProfits(Source, Target, C, F) && ok;
    return ok;
}

bool TListStoreItems::ModifyItemsCat(quint32 Category)
{
    // An unknown category is refused before any row is touched. With nothing selected the result
    // is still true.
    if (!FCacheLstItmCats || FCacheLstItmCats->IndexOfId(Category) < 0)
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Selected())
            Items(i)->SetCatId(Category);
    return true;
}

bool TListStoreItems::CopyProfits(int RowIndex)
{
    if (RowIndex < 0 || RowIndex >= Count())
        return false;
    Money from[5];
    for (int k = 0; k < 5; ++k)
        from[k] = Items(RowIndex)->FProfitPrc[k];
    for (int i = 0; i < Count(); ++i) {
        TListStoreItem *r = Items(i);
        if (!r->Selected())
            continue;
        // Copied as they are: the prices stay.
        for (int k = 0; k < 5; ++k)
            r->FProfitPrc[k] = from[k];
        // The setter is bypassed, so the flag is raised by hand, also for rows whose percents were
        // already the same.
        r->FDataModified = true;
    }
    return true;
}

bool TListStoreItems::RemoveRow(int RowIndex)
{
    if (RowIndex < 0 || RowIndex >= Count())
        return false;
    // Taking the row out of the list does not free it, so it is deleted here when the list owns
    // its records. Unsaved changes in it are lost.
    TBiRecord *r = FItems.takeAt(RowIndex);
    if (FOwnsObjects)
        delete r;
    return true;
}

void TListStoreItems::ClearSelected()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetSelected(false);
}

void TListStoreItems::SellectAll()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetSelected(true);
}

void TListStoreItems::TogalSelected()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetSelected(!Items(i)->Selected());
}

int TListStoreItems::SelectedCount() const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (const_cast<TListStoreItems *>(this)->Items(i)->Selected())
            ++n;
    return n;
}

bool TListStoreItems::GetModified()
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->GetModified())
            return true;
    return false;
}

// Each row commits by itself, so rows saved before a failure stay saved and unmodified, and
// another call carries on from the row that failed.
bool TListStoreItems::Save()
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->GetModified() && !Items(i)->DoSave())
            return false;
    return true;
}
