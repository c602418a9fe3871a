// Item search, the type-ahead list and the id navigator.

#include <gtest/gtest.h>

#include "StoresTestDb.h"
#include "foundation/ScopedHook.h"
#include "stores/ItemSearch.h"
#include "stores/StoreItem.h"

namespace {

using storetest::StoresDbTest;

// Fixture for the search tests. A search object keeps its criteria between runs, so the tests
// clear each one before setting the next.
class ItemSearch : public StoresDbTest
{
protected:
    std::unique_ptr<TStoreItemSearch> Search() { return MakeSearch<TStoreItemSearch>(Engine.get()); }
    // Runs the search anew and lists the codes in result order, so comparing the list checks the
    // order as well as the matches.
    QStringList Codes(TStoreItemSearch &s)
    {
        QStringList l;
        s.DoSearch();
        for (int i = 0; i < s.Results()->Count(); ++i)
            l << s.Results()->GetItems(i)->Code();
        return l;
    }
    // DoSearch answers the number of matches; used where listing 1000 codes would say nothing
    // more.
    int Found(TStoreItemSearch &s) { return s.DoSearch(); }
};

class CatalogueSearch : public ItemSearch
{
protected:
    QStringList SchemaFiles() const override
    {
        return ItemSearch::SchemaFiles() << QStringLiteral("tests/stores/data/catalogue.sql");
    }
    void SetUp() override
    {
        ItemSearch::SetUp();
        // The expected counts below follow from exactly 20000 items, so a catalogue loaded only in
        // part stops the test here.
        ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items")), QStringLiteral("20000"));
        Set(QStringLiteral("ItemSearchName"), QStringLiteral("1"));
        Set(QStringLiteral("ItemSearchType"), QStringLiteral("2"));
    }
};

TEST_F(CatalogueSearch, FindsByCodeBarcodeAndWordsOfEitherName)
{
    auto s = Search();
    // A code matches from its start: 1234 itself and 12340 to 12349, eleven of the 20000 items.
    // With sistCode only the whole code counts.
    s->SetItemCode(QStringLiteral("1234"));
    EXPECT_EQ(Codes(*s), (QStringList{"1234", "12340", "12341", "12342", "12343", "12344", "12345", "12346", "12347",
                                      "12348", "12349"}));

    s->SetSearchType(sistCode);
    EXPECT_EQ(Codes(*s), (QStringList{"1234"}));
    s->SetSearchType(sistNornal);
    s->SetItemCode(QString());

    s->FNationalCode = QStringLiteral("6280000012345");
    EXPECT_EQ(Codes(*s), (QStringList{"12345"}));
    s->FNationalCode.clear();

    // k % 5 == 2 and (k / 5) % 4 == 2: one item in twenty, in either language.
    for (const QString &words : {QStringLiteral("زيت كبير"), QStringLiteral("oil LARGE")}) {
        // The first such item is k = 12 (12 % 5 = 2, 12 / 5 = 2), then 32, 52 and so on, which
        // gives 20000 / 20 = 1000.
        s->SetItemName(words);
        EXPECT_EQ(Found(*s), 1000) << words.toStdString();
    }
    // Of the numbers beginning with 1999, only 1999 and 19999 have the same remainders (4 and 3).
    // 11999 has them too but is not expected: the digits must begin the number.
    s->SetItemName(QStringLiteral("حليب صغير 1999"));
    EXPECT_EQ(Codes(*s), (QStringList{"1999", "19999"}));

    // When both are not searched, a name typed in the working language's letters looks at
    // that language's names only; one typed in the other language's letters (Arabic in an
    // English session) finds the names of that language too.
    Set(QStringLiteral("ItemSearchName"), QStringLiteral("0"));
    const TLangOption kept = WorkLang;
    const struct
    {
        TLangOption Lang;
        const char *Typed;
        int Found;
    } cases[] = {
        {loLatin, "زيت كبير", 1000},
        {loArabic, "oil LARGE", 1000},
        {loArabic, "زيت كبير", 1000},
        {loLatin, "oil LARGE", 1000},
        {loLatin, "1999", 0},
    };
    // Digits are not letters of the other language, so 1999 in a Latin session looks at the Latin
    // names only and finds nothing. The checks are EXPECT, so a failed case still reaches the line
    // that restores WorkLang.
    for (const auto &c : cases) {
        WorkLang = c.Lang;
        s->SetItemName(QString::fromUtf8(c.Typed));
        EXPECT_EQ(Found(*s), c.Found) << c.Typed << " " << c.Lang;
    }
    WorkLang = kept;
}

TEST_F(CatalogueSearch, TypedQuotesAndWildCardsCannotBreakTheSearch)
{
    const quint32 id = SaveItem(QStringLiteral("Q1"), QStringLiteral("زيت 'ممتاز' 100%"));
    ASSERT_GT(id, 0u);
    // The doubled quote is SQL's way to write one quote, so the stored name is O'Neil 100% pure.
    // arg() replaces only a % followed by a digit and leaves this one alone.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL='O''Neil 100% pure' WHERE ItemId=%1").arg(id)), 1);
    auto s = Search();
    s->SetItemName(QStringLiteral("O'Neil"));
    EXPECT_EQ(Codes(*s), (QStringList{"Q1"}));
    Set(QStringLiteral("ItemSearchType"), QStringLiteral("1"));
    // A new search object also starts without the name typed above.
    s = Search();
    s->SetItemName(QStringLiteral("'ممتاز'"));
    EXPECT_EQ(Codes(*s), (QStringList{"Q1"}));
    // A typed "%" is the user's wild card, inside quotes that stay quoted.
    s->SetItemName(QStringLiteral("O'Neil 100%"));
    EXPECT_EQ(Codes(*s), (QStringList{"Q1"}));
    // Were the quote to end the SQL string, OR 1=1 would match every item; 0 shows that the whole
    // text is compared as a name.
    s->SetItemName(QStringLiteral("x') OR 1=1 OR ('"));
    EXPECT_EQ(Found(*s), 0);
    s->SetItemName(QString());
    s->SetItemCode(QStringLiteral("'; DROP TABLE stor_items; --"));
    EXPECT_EQ(Found(*s), 0);
    s->SetItemCode(QStringLiteral("1999_"));
    EXPECT_EQ(Found(*s), 0); // "_" matches itself when no "%" was typed
    // 1999 itself and 19990 to 19999 make eleven.
    s->SetItemCode(QStringLiteral("1999%"));
    EXPECT_EQ(Found(*s), 11);
    // The 20000 items of the catalogue plus Q1: the table is still there and no row was lost.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items")), QStringLiteral("20001"));

    TItemsSearchList list(qoNo, deDecrease);
    // If "%" acted as a wild card here, the list would hold far more than the one item expected
    // below.
    list.SetMaxRecords(50);
    EXPECT_EQ(list.Load(QStringLiteral("O'Neil")), 1);
    EXPECT_EQ(list.Load(QStringLiteral("%")), 1); // a literal "%" in a name, not every item
}

TEST_F(ItemSearch, GroupsModelStockAndPrices)
{
    Set(QStringLiteral("ItemSearchQty"), QStringLiteral("1"));
    Set(QStringLiteral("ItemSearchHideZeroQ"), QStringLiteral("1"));
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA) VALUES (2, '2', 'ثاني')")), 1);
    const quint32 a = SaveItem(QStringLiteral("1"), QStringLiteral("قلم أزرق"), 8, 10);
    const quint32 b = SaveItem(QStringLiteral("2"), QStringLiteral("قلم بني"), 8, 10);
    const quint32 c = SaveItem(QStringLiteral("3"), QStringLiteral("قلم جاف"), 8, 10);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemGroups=0x5 WHERE ItemId=%1").arg(a)), 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemGroups=0x1 WHERE ItemId=%1").arg(b)), 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemGroups=0xF WHERE ItemId=%1").arg(c)), 1);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_items_props (ItemId, Model) VALUES (%1, 'XR-7')").arg(b)), 1);
    // Item 1 has 5 in store 1 and 7 in store 2, item 2 has a row with zero stock, and item 3 has
    // no stock row at all, so both kinds of "nothing in stock" are covered.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Stock) VALUES (1, %1, 5), (2, %1, 7), "
                                  "(1, %2, 0)")
                       .arg(a)
                       .arg(b)),
              3);

    auto s = Search();
    s->FWorkStoreId = 1;
    // Groups are bits, and an item must have all the bits asked for: 5 is bits 0 and 2, which 0x5
    // and 0xF contain, while 0x1 has only bit 0.
    s->FGroups = QStringLiteral("5");
    EXPECT_EQ(Codes(*s), (QStringList{"1", "3"}));
    s->FGroups.clear();

    // Part of the model is enough: XR finds XR-7.
    s->ItemProps()->SetItemModel(QStringLiteral("XR"));
    EXPECT_EQ(Codes(*s), (QStringList{"2"}));
    s->ItemProps()->SetItemModel(QString());

    s->FEffect = deDecrease; // an issue: items without stock in the working store are left out
    EXPECT_EQ(Codes(*s), (QStringList{"1"}));
    EXPECT_FLOAT_EQ(static_cast<TStoreItemSearchResult *>(s->Results()->GetItems(0))->FItemQty, 5);
    // For a receipt the items without stock stay listed, although ItemSearchHideZeroQ is still on.
    s->FEffect = deIncrease;
    EXPECT_EQ(Found(*s), 3);
    // Without a working store the column shows what the stores hold together.
    s->FWorkStoreId = 0;
    ASSERT_EQ(Codes(*s), (QStringList{"1", "2", "3"}));
    // 5 in store 1 plus 7 in store 2.
    EXPECT_FLOAT_EQ(static_cast<TStoreItemSearchResult *>(s->Results()->GetItems(0))->FItemQty, 12);

    // Type-ahead: sale price for sales, purchase price for purchases, stock over the
    // chosen store or all stores.
    Set(QStringLiteral("ItemSearchType"), QStringLiteral("0"));
    struct Case
    {
        TItemsSearchQtyOptions opt;
        int effect, store;
        double price, qty;
        int count;
    };
    // Each case gives option, effect, store, then price, stock and count expected. Store 0 means
    // all stores: 5 + 7 = 12. Store 2 alone gives 7. qoNoZero in store 1 leaves only item 1, with
    // 5. qoNo with effect 0 fills in neither price nor stock.
    const std::vector<Case> cases = {{qoAll, -1, 0, 10, 12, 3}, {qoAll, 1, 2, 8, 7, 3}, {qoNoZero, -1, 1, 10, 5, 1},
                                     {qoNo, 0, 0, 0, 0, 3}};
    for (const Case &k : cases) {
        TItemsSearchList list(k.opt, TDocEffect(k.effect), k.store);
        list.SetLang(loArabic);
        // ASSERT, because the lines below read the first entry without checking that there is one.
        ASSERT_EQ(list.Load(QStringLiteral("قلم")), k.count) << k.opt << " " << k.effect;
        auto *r = static_cast<TStoreItemSearchResult *>(list.GetItems(0));
        EXPECT_EQ(r->Code(), QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(r->FPrice, k.price) << k.opt << " " << k.effect;
        EXPECT_FLOAT_EQ(r->FItemQty, k.qty) << k.opt << " " << k.effect;
    }
}

TEST_F(ItemSearch, NavigatorStepsThroughIds)
{
    const quint32 a = SaveItem(QStringLiteral("1"), QStringLiteral("أ"));
    const quint32 b = SaveItem(QStringLiteral("2"), QStringLiteral("ب"));
    const quint32 c = SaveItem(QStringLiteral("3"), QStringLiteral("ج"));
    auto item = NewItem();
    // The navigator works on the item through a plain pointer, so the item is declared first and
    // outlives it.
    TItemIdsList nav(item.get());
    int loads = 0;
    nav.FOnLoadItem = [&](TItemIdsList *) { ++loads; };
    EXPECT_EQ(nav.Count(), 3);
    ASSERT_TRUE(nav.Last());
    EXPECT_EQ(item->ItemId(), c);
    // A step past either end answers false, leaves the loaded item as it is and does not call
    // FOnLoadItem.
    EXPECT_FALSE(nav.Next());
    EXPECT_EQ(item->ItemId(), c);
    ASSERT_TRUE(nav.Previous());
    EXPECT_EQ(item->ItemId(), b);
    EXPECT_EQ(nav.GetCurrentIndex(), 1);
    ASSERT_TRUE(nav.First());
    EXPECT_FALSE(nav.Previous());
    EXPECT_EQ(item->ItemId(), a);
    // Positions count from 0, so 2 is the third id.
    ASSERT_TRUE(nav.MoveTo(2));
    EXPECT_EQ(item->ItemId(), c);
    EXPECT_EQ(nav.IndexOfId(b), 1);
    EXPECT_EQ(nav.IndexOfId(c + 10), -1);
    // Last, Previous, First and MoveTo each loaded once; the two refused steps and the IndexOfId
    // look-ups add nothing.
    EXPECT_EQ(loads, 4);
    // Starting a new item calls FOnLoadItem too, hence the fifth call.
    nav.DoNew();
    EXPECT_TRUE(item->IsNew());
    EXPECT_EQ(loads, 5);
}

TEST(ItemSearchEntryPoints, RaiseWithoutASearchWindow)
{
    // With no window installed, SearchForItems has to throw rather than answer false, which a
    // caller could take for a cancelled search.
    ScopedHook<decltype(FDoSearchForItems2)> window(FDoSearchForItems2, nullptr);
    EXPECT_THROW(SearchForItems(nullptr, false, {}), std::runtime_error);
    bool called = false;
    window.Install(FDoSearchForItems2, [&](QWidget *, TStoreItemSearchParams *p) {
        // The second argument of SearchForItems must arrive as AllowSelection, and the hook's own
        // answer must come back as the result.
        called = !p->ConditionOnly && p->AllowSelection;
        return true;
    });
    EXPECT_TRUE(SearchForItems(nullptr, true, {}));
    EXPECT_TRUE(called);
}

} // namespace
