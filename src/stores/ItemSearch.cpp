/*
 * Builds the SQL that finds store items, and walks through the items one at a time in id order.
 * TStoreItemSearch turns its criteria into fields, joins, conditions and sorting, while
 * TItemsSearchList writes one complete statement for names typed into a combo box. Rows of both
 * full column lists are read by position into TStoreItemSearchResult, so the two lists must stay
 * in step. SearchForItems and SearchForItemsCond hand over to window functions that must be
 * installed beforehand. TItemIdsList loads neighbouring items into one item object and remembers
 * that item's place, so that stepping needs no recount.
 */
#include "stores/ItemSearch.h"

#include <stdexcept>

#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/StoreItem.h"

// Created by the first SearchForItems and used again by the later ones, so criteria left in it
// carry over from one search to the next.
std::unique_ptr<TStoreItemSearchParams> GlobItemSearchParams;
std::function<bool(QWidget *, TStoreItemSearchParams *)> FDoSearchForItems2;
std::function<bool(QWidget *, TStoreItemSearchParams *)> FDoSearchForItemCond;

namespace {

// The condition on the name of the language asked for, or on the other language's name of an
// item that has none in that language (an item named in Arabic only is found in English too).
// Cond gives the condition on the name column of a language's letter ("A" or "L").
QString OwnNameOrOther(const QString &Column, TLangOption Lang, const std::function<QString(const QString &)> &Cond)
{
    const QString own(QLatin1Char(LangChars[Lang])), other(QLatin1Char(LangChars[LangInvers[Lang]]));
    // All three texts go into one arg call, which substitutes in a single pass: a percent sign in
    // a typed pattern is not taken for a place marker. With own letter L the result reads: L
    // matches, or L is blank and A matches.
    return QStringLiteral("(%1 OR ((TRIM(%2)='') AND %3)) ").arg(Cond(own), Column + own, Cond(other));
}

// Whether a typed name is written in the other language's letters (Arabic letters in an
// English session, Latin letters without Arabic ones in an Arabic session): it is then
// looked for among the names of both languages.
bool TypedInOtherScript(const QString &Name, TLangOption Lang)
{
    // Text of digits alone sets neither flag and counts as the session's own script. Text mixing
    // both scripts counts as foreign in an English session but not in an Arabic one.
    bool arabic = false, latin = false;
    for (QChar c : Name) {
        if (c.script() == QChar::Script_Arabic)
            arabic = true;
        else if (c.script() == QChar::Script_Latin && c.isLetter())
            latin = true;
    }
    return Lang == loArabic ? (latin && !arabic) : arabic;
}

// Guards text that is pasted unquoted behind 0x in BuildConds: "3F" passes, while "0x3F" fails on
// its x and empty text fails too.
bool IsHexText(const QString &S)
{
    if (S.isEmpty())
        return false;
    for (QChar c : S)
        if (!c.isDigit() && !(c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')))
            return false;
    return true;
}

// The LIKE pattern of a typed name by the search method: 0 starts with, 1 any part,
// otherwise the words in order. The typed text matches itself.
QString NamePattern(const QString &Name, int Method)
{
    switch (Method) {
    case 0: return TBaseSearch::EscapeLikeText(Name) + QLatin1Char('%');
    case 1: return QLatin1Char('%') + TBaseSearch::EscapeLikeText(Name) + QLatin1Char('%');
    default: {
        // "red pen" becomes "red% pen%": the name must start with the first word, and the next
        // word must follow a space somewhere later.
        QStringList words = Name.split(QLatin1Char(' '));
        for (QString &w : words)
            w = TBaseSearch::EscapeLikeText(w);
        return words.join(QStringLiteral("% ")) + QLatin1Char('%');
    }
    }
}

} // namespace

// ---- parameters and results --------------------------------------------------------

TStoreItemSearchParams::TStoreItemSearchParams()
{
    // The settings are read once, when the object is built; an existing object does not notice a
    // later change of them.
    NameSearchType = TNameSearchMethode(StoreSetting(QStringLiteral("ItemSearchType")).toInt());
    if (StoreIsSet(QStringLiteral("ItemNameSensitive")))
        NameSearchParams |= NspBit(nspCaseSinstive);
}

void TStoreItemSearchParams::DoCopy(const TSearchParams &Src, TSearchParams &Dst) const
{
    // The common part is copied whatever the two classes are. The item fields follow only if both
    // sides are item search parameters.
    TSearchParams::DoCopy(Src, Dst);
    auto *s = dynamic_cast<const TStoreItemSearchParams *>(&Src);
    auto *d = dynamic_cast<TStoreItemSearchParams *>(&Dst);
    if (!s || !d)
        return;
    d->Effect = s->Effect;
    d->ItemType = s->ItemType;
    d->ItemNature = s->ItemNature;
    d->QtySearchType = s->QtySearchType;
    d->HasStock = s->HasStock;
    d->StockStore = s->StockStore;
}

TStoreItemSearchResult::TStoreItemSearchResult() : FItemProps(std::make_unique<TCustomProps>()) {}
TStoreItemSearchResult::~TStoreItemSearchResult() = default;

void TStoreItemSearchResult::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    // Columns 4 to 8 are model, price, stock, nature and type, in the order of the full lists in
    // TStoreItemSearch::GetFields and TItemsSearchList::GetSql. A column inserted in one of them
    // shifts what is read here.
    TBiRecord::LoadFromRecordSet(Rs);
    FItemProps->DoNew();
    FItemProps->SetItemModel(CellText(Rs, 4));
    // Comes after the model is set, so that a row just read does not count as edited.
    FItemProps->SetModified(false);
    // Text that is not a number, such as that of an empty cell, gives 0.
    FPrice = CellText(Rs, 5).toDouble();
    FItemQty = CellText(Rs, 6).toFloat();
    FNature = CellText(Rs, 7).toInt();
    FItemType = CellText(Rs, 8).toInt();
}

// The units object is made on the first call and kept by this result, which goes on owning it.
// Since the units are loaded again each time, unit pointers taken from an earlier call must not be
// kept.
TItemCompUnits *TStoreItemSearchResult::GetUnits()
{
    if (!FUnits) {
        FUnits = std::make_unique<TItemCompUnits>(Id());
        // With this off, a barcode is compared with the loaded units and not looked up in the
        // database (see TStoreUnits::BarcodeExists).
        FUnits->FCheckDbForBarcode = false;
    }
    // The id is set again because the result may have been loaded with another row since the units
    // object was made.
    FUnits->SetItemId(Id());
    FUnits->Load();
    return FUnits.get();
}

// ---- TStoreItemSearch --------------------------------------------------------------

TStoreItemSearch::TStoreItemSearch(TAbstractDbEngine *Engine)
    : TBaseSearch(Engine ? Engine : StoresDbEngine()), FItemProps(std::make_unique<TCustomProps>())
{
    // Decides together the stock column, its join, the grouping and the condition that hides items
    // out of stock.
    FUseQty = StoreIsSet(QStringLiteral("ItemSearchQty"));
}

TStoreItemSearch::~TStoreItemSearch() = default;

std::unique_ptr<TBaseSearchResults> TStoreItemSearch::CreatResultsList()
{
    return std::make_unique<TSearchResults>(this, true);
}

std::unique_ptr<TSearchParams> TStoreItemSearch::CreateSearchParams() const
{
    // Params() casts to this class without a check, so whatever is returned here must be this
    // class or one derived from it.
    return std::make_unique<TStoreItemSearchParams>();
}

QString TStoreItemSearch::GetFields()
{
    // In this mode GetTables leaves out the joins behind the model and stock columns, so the id is
    // the one column asked for.
    if (CondOnly())
        return QStringLiteral("si.ItemId");
    // A constant 0 takes the place of the stock when it is not wanted, which keeps nature and type
    // at columns 7 and 8.
    return QStringLiteral("si.ItemId, ItemCode, ItemNameA, ItemNameL, sip.Model, siu.Price1, %1, Nature, ItemType, DontUse")
        .arg(FUseQty ? QStringLiteral("IFNULL(ssi.Stock,0)") : QStringLiteral("0"));
}

QString TStoreItemSearch::GetTables()
{
    // MySQL binds & tighter than =, so this tests (UnitFlag & 4) = 4. Being an inner join, it
    // drops items that have no unit with that bit.
    QString t = QStringLiteral("stor_items AS si INNER JOIN stor_it_units AS siu ON (si.ItemId=siu.ItemId) AND "
                               "(siu.UnitFlag & 4 = 4) ");
    if (CondOnly())
        return t;
    // Left joins keep the items without a stock row; IFNULL in GetFields then shows them with 0.
    if (FUseQty) {
        // The stock of the working store; without one, what the stores hold together.
        if (FWorkStoreId > 0)
            t += QStringLiteral(" LEFT JOIN stor_store_items AS ssi ON (ssi.StoreId=%1) AND (ssi.ItemId=si.ItemId) ")
                     .arg(FWorkStoreId);
        else
            t += QStringLiteral(" LEFT JOIN (SELECT ItemId, SUM(Stock) AS Stock FROM stor_store_items GROUP BY ItemId) "
                                "AS ssi ON (ssi.ItemId=si.ItemId) ");
    }
    // Joined under the same test that adds the icode condition in BuildConds. Joined without need,
    // it would drop the items that have no barcode.
    if (!FNationalCode.trimmed().isEmpty())
        t += QStringLiteral(" INNER JOIN stor_items_barcode AS icode ON si.ItemId=icode.ItemId ");
    // When no property is searched for, the left join keeps items without a properties row, and
    // their model is NULL.
    if (FItemProps->HaveValues())
        t += QStringLiteral(" INNER JOIN stor_items_props AS sip ON si.ItemId=sip.ItemId ");
    else
        t += QStringLiteral(" LEFT JOIN stor_items_props AS sip ON si.ItemId=sip.ItemId ");
    if (!FLoc.trimmed().isEmpty())
        t += QStringLiteral(" INNER JOIN stor_it_locations AS iloc ON si.ItemId=iloc.ItemId ");
    return t;
}

QString TStoreItemSearch::GetSort()
{
    if (CondOnly())
        return QString();
    QString s = QStringLiteral(" ORDER BY ") + TCustomStoreItem::GetItemSort(QStringLiteral("si"));
    // Put in front because SQL wants GROUP BY before ORDER BY.
    if (FUseQty)
        s = QStringLiteral(" GROUP BY si.ItemId ") + s;
    return s;
}

QString TStoreItemSearch::LikeValue(const QString &Typed) const
{
    // A typed "%" is the user's own wild card; anything else matches itself from the start.
    if (Typed.contains(QLatin1Char('%')))
        return EscapeSqlText(Typed);
    // Typed "12" becomes "12%" and finds what starts with 12. Typed "%12" is passed on above with
    // nothing appended, so it finds what ends in 12.
    return EscapeLikeText(Typed) + QLatin1Char('%');
}

void TStoreItemSearch::BuildConds()
{
    // Conditions of an earlier run are dropped first. A search by id or by exact code then returns
    // with its one condition, and the remaining criteria are ignored.
    FConds.clear();
    if (FSearchType == sistId) {
        FConds << QStringLiteral("(si.ItemId=%1) ").arg(FSearchId);
        return;
    }
    if (FSearchType == sistCode) {
        FConds << QStringLiteral("(si.ItemCode = '%1') ").arg(EscapeSqlText(FItemCode.trimmed()));
        return;
    }
    const QString code = FItemCode.trimmed();
    if (!code.isEmpty()) {
        // A typed % makes the code a pattern as it stands, even in advanced mode. Otherwise
        // advanced mode takes it as a regular expression, and plain mode as the start of the code.
        if (code.contains(QLatin1Char('%')))
            FConds << QStringLiteral("(si.ItemCode LIKE '%1') ").arg(EscapeSqlText(code));
        else if (GetAdvanced())
            FConds << QStringLiteral("(si.ItemCode REGEXP '%1') ").arg(EscapeSqlText(code));
        else
            FConds << QStringLiteral("(si.ItemCode LIKE '%1') ").arg(EscapeLikeText(code) + QLatin1Char('%'));
    }
    const QString name = FItemName.trimmed();
    if (!name.isEmpty()) {
        const bool sensitive = StoreIsSet(QStringLiteral("ItemNameSensitive"));
        const bool both = StoreIsSet(QStringLiteral("ItemSearchName"));
        auto condFor = [&](const QString &lang) {
            // A name with a typed % is used as it is: neither the search method nor the case
            // setting applies to it.
            if (name.contains(QLatin1Char('%')))
                return QStringLiteral("(si.ItemName%1 LIKE '%2') ").arg(lang, EscapeSqlText(name));
            const QString search = NamePattern(name, int(SearchParams()->NameSearchType));
            return sensitive ? QStringLiteral("( si.ItemName%1 LIKE '%2' ) ").arg(lang, search)
                             : QStringLiteral("( UPPER(si.ItemName%1) LIKE UPPER('%2') ) ").arg(lang, search);
        };
        // One of the two names is enough here. In the other branch the second language counts only
        // for items whose own name is blank.
        if (both || TypedInOtherScript(name, WorkLang))
            FConds << QStringLiteral("(%1 OR %2) ").arg(condFor(QStringLiteral("A")), condFor(QStringLiteral("L")));
        else
            FConds << OwnNameOrOther(QStringLiteral("si.ItemName"), WorkLang, condFor);
    }
    if (FItemCat != 0)
        FConds << QStringLiteral("(si.ItemCatId = %1) ").arg(FItemCat);
    const QString groups = FGroups.trimmed();
    // All the given bits must be set: for "5" an item with groups 7 passes and one with 4 does
    // not. Text too long for 64 bits converts to 0, which adds no condition.
    if (IsHexText(groups) && groups.toULongLong(nullptr, 16) != 0)
        FConds << QStringLiteral("((si.ItemGroups & 0x%1)=0x%1) ").arg(groups);
    // The alias ssi is joined only when FUseQty is set, hence the first test. An item without a
    // stock row has NULL here and is dropped as well.
    if (FUseQty && StoreIsSet(QStringLiteral("ItemSearchHideZeroQ")) && FEffect == deDecrease)
        FConds << QStringLiteral("( ssi.Stock > 0 ) ");
    if (!FNationalCode.trimmed().isEmpty())
        FConds << QStringLiteral("(icode.BarCode LIKE '%1')").arg(LikeValue(FNationalCode.trimmed()));
    if (!FItemProps->ItemModel().trimmed().isEmpty())
        FConds << QStringLiteral("(sip.Model LIKE '%1') ").arg(LikeValue(FItemProps->ItemModel().trimmed()));
    if (!FLoc.trimmed().isEmpty())
        FConds << QStringLiteral("(iloc.Location LIKE '%1') ").arg(LikeValue(FLoc.trimmed()));
    // In nature and type, as in the category above, 0 means that the criterion is not set.
    if (FNature != 0)
        FConds << QStringLiteral("(si.Nature = %1) ").arg(FNature);
    if (FItemType != 0)
        FConds << QStringLiteral("(si.ItemType = %1) ").arg(FItemType);
}

// ---- type-ahead list ---------------------------------------------------------------

TItemsSearchList::TItemsSearchList(TItemsSearchQtyOptions QtyOptions, TDocEffect Effect, int StoreId)
    : FStoreId(StoreId), FEffect(Effect), FQtyOptions(QtyOptions)
{
    // The list takes the working language of the moment it is built.
    FLang = WorkLang;
}

QString TItemsSearchList::GetSql(const QString &SearchValue)
{
    // The price shown follows the document: sale price when stock goes out, purchase price when it
    // comes in, cost otherwise. The alias p keeps it at the same column in the three cases.
    QString price;
    if (FEffect == deDecrease)
        price = QStringLiteral("Price1");
    else if (FEffect == deIncrease)
        price = QStringLiteral("PPrice");
    else
        price = QStringLiteral("Cost");
    const bool qty = FQtyOptions != qoNo;
    QString join = QStringLiteral("INNER JOIN stor_it_units AS siu ON (si.ItemId=siu.ItemId) AND (siu.UnitFlag & 4 = 4) ");
    // Without a store the join brings one row per store holding the item; the SUM and the GROUP BY
    // below bring them back to one row per item.
    if (qty)
        join += QStringLiteral("LEFT JOIN stor_store_items AS ssi ON %1  (si.ItemId=ssi.ItemId) ")
                    .arg(FStoreId != 0 ? QStringLiteral("(ssi.StoreId=%1) AND ").arg(FStoreId) : QString());
    // The stock is shown in the joined unit: 24 in stock with a factor of 12 gives 2.
    const QString stock = qty ? QStringLiteral("SUM(IFNULL(ssi.Stock,0))/siu.UnitFactor") : QStringLiteral("0");
    const int method = StoreSetting(QStringLiteral("ItemSearchType")).toInt();
    const QString search = NamePattern(SearchValue.trimmed(), method == 0 || method == 1 ? method : 2);
    const bool sensitive = StoreIsSet(QStringLiteral("ItemNameSensitive"));
    auto condFor = [&](QChar lang) {
        return sensitive ? QStringLiteral("(BINARY ItemName%1 LIKE '%2') ").arg(lang, search)
                         : QStringLiteral("( UPPER(ItemName%1) LIKE UPPER('%2') ) ").arg(lang, search);
    };
    const QString icond = StoreIsSet(QStringLiteral("ItemSearchName")) || TypedInOtherScript(SearchValue, Lang())
                              ? condFor(QLatin1Char('A')) + QStringLiteral(" OR ") + condFor(QLatin1Char('L'))
                              : OwnNameOrOther(QStringLiteral("ItemName"), Lang(),
                                               [&](const QString &L) { return condFor(L.at(0)); });
    // The brackets round the name condition are needed: it may hold an OR, and the AND parts added
    // below would otherwise bind to its last half only.
    QString sql = QStringLiteral("SELECT si.ItemId, ItemCode, ItemNameA, ItemNameL, sip.Model, siu.%1 AS p, %2 AS q, "
                                 "Nature, ItemType, DontUse FROM stor_items AS si LEFT JOIN stor_items_props AS sip ON "
                                 "si.ItemId=sip.ItemId %3 WHERE ( %4 ) ")
                      .arg(price, stock, join, icond);
    // Relies on the stock join, which is there for every option but qoNo. Items without a stock
    // row fail the comparison and are left out.
    if (FQtyOptions == qoNoZero && FEffect == deDecrease)
        sql += QStringLiteral(" AND ( ssi.Stock > 0 )  ");
    if (FItemNature != 0)
        sql += QStringLiteral("AND (Nature=%1)").arg(FItemNature);
    sql += QStringLiteral("%1 ORDER BY si.ItemName%2 ")
               .arg(qty ? QStringLiteral(" GROUP BY si.ItemId ") : QString(), QString(TBiRecordSearchList::LangChar()));
    return sql;
}

std::unique_ptr<TAbstractRecordSet> TItemsSearchList::CreateRecSet(const QString &Sql)
{
    TDbObject db(StoresDbEngine());
    return db.CreateRecordSet(Sql);
}

TStoreItemsComboSearch::TStoreItemsComboSearch(std::function<void(TSearchResult *)> CallBack,
                                               TItemsSearchQtyOptions QtyOptions, TDocEffect Effect, int StoreId)
    : TComboBoxSearch_List(std::make_unique<TItemsSearchList>(QtyOptions, Effect, StoreId)),
      FCallBack(std::move(CallBack))
{
    // The handler keeps a plain pointer to this object and must not run after it is gone. A record
    // of another class reaches the callback as null.
    OnSearchResult = [this](TBiRecord *Item) {
        if (FCallBack)
            FCallBack(dynamic_cast<TSearchResult *>(Item));
    };
}

void TStoreItemsComboSearch::SendSearchResult(int Index)
{
    // An index outside the list, such as -1 for no choice, is ignored without calling back.
    if (!FCallBack || Index < 0 || Index >= SearchList()->Count())
        return;
    FCallBack(dynamic_cast<TSearchResult *>(SearchList()->GetItems(Index)));
}

// ---- entry points ------------------------------------------------------------------

bool SearchForItems(QWidget *Owner, bool AllowSelection, const TSearchResultEvent &CallBack)
{
    if (!FDoSearchForItems2)
        throw std::runtime_error("No FDoSearchForItems");
    if (!GlobItemSearchParams)
        GlobItemSearchParams = std::make_unique<TStoreItemSearchParams>();
    // Set on each call because the object is shared: a value left from an earlier use would
    // otherwise still apply.
    GlobItemSearchParams->ConditionOnly = false;
    GlobItemSearchParams->CallBack = CallBack;
    GlobItemSearchParams->AllowSelection = AllowSelection;
    return FDoSearchForItems2(Owner, GlobItemSearchParams.get());
}

bool SearchForItemsCond(QWidget *Owner, TStoreItemSearchParams *Params)
{
    if (!FDoSearchForItemCond)
        throw std::runtime_error("No FDoSearchForItems");
    // The caller's own parameters are passed on unchanged; the shared ones are not touched.
    return FDoSearchForItemCond(Owner, Params);
}

// ---- TItemIdsList ------------------------------------------------------------------

quint32 TItemIdsList::_GetItemId(const QString &Sql)
{
    TDbObject db(StoresDbEngine());
    // "$Id" in the statement stands for the id of the item on screen, or 0 without an item.
    const QVariant v = db.GetValue(QString(Sql).replace(QStringLiteral("$Id"), QString::number(FItem ? FItem->ItemId() : 0)));
    return TCustomStoreItem::VarToDetId(v);
}

bool TItemIdsList::LoadId(quint32 Id)
{
    // Id 0 is refused before loading, and the callback runs only after a successful load.
    if (Id == 0 || !FItem || !FItem->Load(Id))
        return false;
    if (FOnLoadItem)
        FOnLoadItem(this);
    return true;
}

bool TItemIdsList::Step(int Delta)
{
    if (!FItem)
        return false;
    // Id and place are taken before the load, since DoLoad puts the neighbour's id into the same
    // object.
    const quint32 from = FItem->ItemId();
    const bool known = FPlaceOf != 0 && from == FPlaceOf;
    const qint64 place = FPlace + Delta;
    // The neighbour's id is looked up inside the item's own read: one statement less a step.
    const QString next = Delta > 0
                             ? QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemId > %1 ORDER BY ItemId LIMIT 1")
                             : QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemId < %1 ORDER BY ItemId DESC LIMIT 1");
    // Past either end the inner SELECT finds nothing and gives NULL, which equals no id, so the
    // load fails and the remembered place stays. From a new item with id 0, Next reaches the first
    // item.
    if (!FItem->DoLoad(QStringLiteral("(i.ItemId = (%1))").arg(next.arg(from))))
        return false;
    // The item next in id order is one place on: counting the smaller ids again would read
    // the whole table at every step. Known before the window shows the item.
    if (known) {
        // If item 40 was at place 7 and 45 is loaded, 45 is now at 8. When the old place was not
        // known, nothing is stored and EnsurePlace counts on the next question.
        FPlaceOf = FItem->ItemId();
        FPlace = place;
    }
    if (FOnLoadItem)
        FOnLoadItem(this);
    return true;
}

bool TItemIdsList::First()
{
    // The jump leads to a place not worked out here, so it is left for EnsurePlace to read when
    // asked for.
    Forget();
    return LoadId(_GetItemId(QStringLiteral("SELECT ItemId FROM stor_items ORDER BY ItemId LIMIT 1")));
}

bool TItemIdsList::Last()
{
    Forget();
    return LoadId(_GetItemId(QStringLiteral("SELECT ItemId FROM stor_items ORDER BY ItemId DESC LIMIT 1")));
}

bool TItemIdsList::Next()
{
    return Step(1);
}

bool TItemIdsList::Previous()
{
    return Step(-1);
}

bool TItemIdsList::MoveTo(qint64 Position)
{
    if (Position < 0)
        return false;
    Forget();
    // Positions start at 0: LIMIT 3, 1 gives the fourth item in id order.
    return LoadId(_GetItemId(QStringLiteral("SELECT ItemId FROM stor_items ORDER BY ItemId LIMIT %1, 1").arg(Position)));
}

bool TItemIdsList::EnsurePlace()
{
    const quint32 id = FItem ? FItem->ItemId() : 0;
    if (id != 0 && id == FPlaceOf)
        return true;
    // Cleared before reading, so a failed read leaves place -1 and count 0 rather than the figures
    // of another item.
    FPlaceOf = 0;
    FPlace = -1;
    FCount = 0;
    TDbObject db(StoresDbEngine());
    // COUNT skips NULL, so the second column counts the ids up to this one. With ids 3, 5 and 9
    // and item 5 the row is 3 and 2, which makes the place 1.
    std::unique_ptr<TAbstractRecordSet> rs =
        db.CreateRecordSet(QStringLiteral("SELECT COUNT(*), COUNT(IF(ItemId <= %1, 1, NULL)) FROM stor_items").arg(id));
    qint64 count = 0, upTo = 0;
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0) || !rs->RawInt(0, count) || !rs->RawInt(1, upTo))
        return false;
    FCount = count;
    FPlace = upTo - 1;
    // For id 0 the count is right and the place is -1, but no item is noted, so the next question
    // reads them again.
    if (id != 0)
        FPlaceOf = id;
    return true;
}

qint64 TItemIdsList::Count()
{
    // With a stored item on screen the count comes with its place, which GetCurrentIndex can then
    // use without another statement.
    if (FItem && FItem->ItemId() != 0 && EnsurePlace())
        return FCount;
    TDbObject db(StoresDbEngine());
    return db.GetValue(QStringLiteral("SELECT COUNT(*) FROM stor_items")).toLongLong();
}

qint64 TItemIdsList::GetCurrentIndex()
{
    EnsurePlace();
    return FPlace;
}

qint64 TItemIdsList::IndexOfId(quint32 Id)
{
    // The position in id order is the number of smaller ids; counted directly, since
    // numbering rows with a session variable inside a derived table follows no order.
    TDbObject db(StoresDbEngine());
    // The id is checked first, since the count below gives a number for an id that does not exist
    // too. With ids 3, 5 and 9, id 9 gives 2 and id 4 gives -1.
    if (!db.GetValue(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemId=%1").arg(Id)).isValid())
        return -1;
    return db.GetValue(QStringLiteral("SELECT COUNT(*) FROM stor_items WHERE ItemId < %1").arg(Id)).toLongLong();
}

void TItemIdsList::DoNew()
{
    Forget();
    if (FItem)
        FItem->New();
    // Called once the item is empty, so that the listener shows the new item and not the old one.
    if (FOnLoadItem)
        FOnLoadItem(this);
}
