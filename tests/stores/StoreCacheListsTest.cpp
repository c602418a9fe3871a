// The cached lists of the stores: what each holds and when it reloads.

#include <gtest/gtest.h>

#include "StoresTestDb.h"
#include "documents/CacheLists.h"
#include "stores/StoreCacheLists.h"

namespace {

using storetest::StoresDbTest;

// The tests put rows into the fixture's database with plain SQL and then look at the cached lists
// built from them. A list reads its table when it is first used and keeps that state until a
// window message or a reset makes it load again. Rows a test wants in the first load therefore
// have to be inserted before the list is touched.
class StoreCacheLists : public StoresDbTest
{
};

TEST_F(StoreCacheLists, EachListHoldsItsRows)
{
    // With the store that the fixture already has, the table now holds three rows. The list is
    // expected to hold two, because the row with id -1 is left out.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId) VALUES "
                                  "(-1, 'X', 'وهمي', 'None', 1), (2, '2', 'فرعي', 'Second', 4)")),
              2);
    // Group 2 is marked as deleted, so of these two rows one reaches the list.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_it_groups (GroupId, GroupCode, GroupNameA, GroupNameL, Deleted) "
                                  "VALUES (1, '1', 'أ', 'A', 0), (2, '2', 'ب', 'B', 1)")),
              2);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_cats SET Vat=15, MoreData='x=1' WHERE ItemCatId=1")), 1);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_items_cc (CostCenterCode, CostCenterNameA, CostCenterNameL) VALUES "
                                  "('1', 'مركز', 'Centre')")),
              1);

    TCacheListStores *stores = StoresList();
    ASSERT_EQ(stores->Count(), 2);
    EXPECT_EQ(stores->ItemById(quint32(-1)), nullptr);
    EXPECT_EQ(static_cast<TCacheListItemBranch *>(stores->ItemById(2))->BranchId(), 4u);
    EXPECT_EQ(CacheManager().GetListByDbId(udtStores), stores);

    TCacheListItmGroups *groups = ItemGroupsList();
    EXPECT_EQ(groups->Count(), 1);
    EXPECT_EQ(CacheManager().GetListByDbId(udtItemsGroups), groups);

    TCacheCatsItem *cat = ItemCatsList()->CatById(1);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->VatPercent(), Money::fromDouble(15));
    EXPECT_EQ(cat->MoreData(), QStringLiteral("x=1"));
    EXPECT_EQ(UnitsList()->ItemById(1)->GetAL(loLatin), QStringLiteral("Piece"));
    EXPECT_EQ(CacheManager().GetListByKey(206)->ItemById(3)->GetAL(loLatin), QStringLiteral("Item name"));
    TCacheList *costCentres = CacheManager().GetListByKey(207);
    // This list is fetched by its key, so it is loaded explicitly before its rows are counted.
    costCentres->EnsureLoaded();
    EXPECT_EQ(costCentres->Count(), 1);
    EXPECT_EQ(PropsList()->Count(), 0);
}

TEST_F(StoreCacheLists, CategoriesTableGainsTheMissingColumn)
{
    // Loading the list is what puts the column back, so the count has to be read before the table
    // is inspected.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE stor_cats DROP COLUMN MoreData")), 0);
    EXPECT_EQ(ItemCatsList()->Count(), 1);
    EXPECT_NE(Scalar(QStringLiteral("SHOW COLUMNS FROM stor_cats LIKE 'MoreData'")), QString());

    // Another failure alters nothing and leaves the list empty.
    CacheManager().Reset();
    // After the reset both registrations run again before a list is asked for. Without the reset,
    // the list loaded above would still answer with its one row.
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE stor_cats DROP COLUMN Vat")), 0);
    EXPECT_EQ(ItemCatsList()->Count(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SHOW COLUMNS FROM stor_cats LIKE 'Vat'")), QString());
}

TEST_F(StoreCacheLists, OnlyUnitsAndCategoriesReloadOnTheirWindowsMessages)
{
    TCacheListUnits *units = UnitsList();
    TCacheListStores *stores = StoresList();
    TBiRecord *piece = units->ItemById(1);
    // These counts also load the three lists before new rows are inserted. A list first loaded
    // afterwards would hold the new row at once and prove nothing about the messages.
    ASSERT_EQ(units->Count(), 1);
    ASSERT_EQ(stores->Count(), 1);
    ASSERT_EQ(ItemCatsList()->Count(), 1);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_units (UnitCode, UnitNameA, UnitNameL) VALUES ('2', 'علبة', 'Box')")), 1);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_stores (StoreCode, StoreNameA) VALUES ('2', 'ثاني')")), 1);
    CacheManager().OnCacheModifyEvent(1035); // stores window: no list answers
    EXPECT_EQ(stores->Count(), 1);
    CacheManager().OnCacheModifyEvent(1036);
    EXPECT_EQ(units->Count(), 2);
    EXPECT_EQ(units->ItemById(1), piece); // records held elsewhere stay valid
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_cats (ItemCatCode, ItemCatNameA) VALUES ('2', 'أدوية')")), 1);
    // The insert alone does not change a loaded list; the count goes from 1 to 2 after message
    // 1045.
    EXPECT_EQ(ItemCatsList()->Count(), 1);
    CacheManager().OnCacheModifyEvent(1045);
    EXPECT_EQ(ItemCatsList()->Count(), 2);
}

} // namespace
