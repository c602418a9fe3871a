// The store engine's codes and ids, lists, frozen items, property values and notices on a
// real server.

#include "ItemMasterTestDb.h"

#include "foundation/DbObject.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/MemoryRecordSet.h"
#include "foundation/resources/ResEngine.h"
#include "stores/StoreEngine.h"

using namespace storetest;
namespace SE = StoreEngine;

namespace {

class StoreEngineTest : public ItemMasterTest
{
protected:
    // Adds the row by plain SQL, past the engine's own numbering, so that a test can choose ids
    // and codes freely and leave gaps. With the default CustId of 1 the store counts as an own
    // store; another value, such as 7, puts it among the consigned ones.
    void Store(int Id, const QString &Code, int Branch, int CustId = 1)
    {
        // One arg call with four strings replaces the markers in a single pass, so a percent sign
        // inside Code cannot be taken for a later marker.
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId, "
                                      "CustId) VALUES (%1, '%2', 'م', 'S', %3, %4)")
                           .arg(QString::number(Id), Code, QString::number(Branch), QString::number(CustId))),
                  1);
    }
};

TEST_F(StoreEngineTest, StoreIdsAndCodesFollowTheirBranch)
{
    // An empty branch: its first id and code.
    EXPECT_EQ(SE::NewStoreId(3), 10301);
    // The first code is the branch number followed by 01, so branch 3 gives 301 and branch 12
    // gives 1201.
    EXPECT_EQ(SE::NewStoreCode(3), QStringLiteral("301"));
    EXPECT_EQ(SE::NewStoreCode(12), QStringLiteral("1201"));
    // The next id is never the one just handed out, whether or not it was used yet.
    EXPECT_EQ(SE::NewStoreId(3), 10302);
    // Ids 10301 and 10302 were handed out above, but the table now holds 10301 and 10305. The gap
    // is not filled: the next code follows 305 and the next id follows 10305.
    Store(10301, QStringLiteral("301"), 3);
    Store(10305, QStringLiteral("305"), 3);
    EXPECT_EQ(SE::NewStoreCode(3), QStringLiteral("306"));
    EXPECT_EQ(SE::NewStoreId(3), 10306) << "past the largest id the table holds";
    // Another branch's codes do not count.
    EXPECT_EQ(SE::NewStoreCode(4), QStringLiteral("401"));
}

TEST_F(StoreEngineTest, NewCodesAreOneMoreThanTheLargestNumericCode)
{
    EXPECT_EQ(SE::NewBasicCode(QStringLiteral("stor_items_cc"), QStringLiteral("CostCenterCode")), QStringLiteral("1"))
        << "an empty table";
    // The largest code has to be found by number: as text '9' would sort after '10', and 'x12' is
    // no number and is passed over. That leaves 10, so the next unit code is 11.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_units (UnitCode, UnitNameA) VALUES ('9', 'ك'), ('x12', 'ل'), "
                                  "('10', 'م')")),
              3);
    EXPECT_EQ(SE::NewUnitCode(), QStringLiteral("11"));
    EXPECT_EQ(SE::NewItemTypeCode(), QStringLiteral("2"));
    // A table name is placed in the statement as an identifier, not as a quoted value, so a name
    // that is more than an identifier gets an empty code back.
    EXPECT_TRUE(SE::NewBasicCode(QStringLiteral("stor_units; DROP"), QStringLiteral("UnitCode")).isEmpty());
}

TEST_F(StoreEngineTest, StoreListsByKindAndTheStoresTableShowOwnStoresOfTheUsersBranch)
{
    // Together with the fixture's store 1 this makes two own stores, in branches 1 and 2, and one
    // consigned store in branch 1. The lists by kind ignore the branch, while the table opened
    // below depends on the user's branch.
    Store(10201, QStringLiteral("201"), 2);
    Store(10101, QStringLiteral("102"), 1, 7); // held at customer 7
    TSimpleStringList own, consigned;
    EXPECT_EQ(SE::LoadList_Stores(own, 0), 2);
    // Fatal on purpose, because the next check reads row 0 of this list.
    ASSERT_EQ(SE::LoadList_Stores(consigned, 1), 1);
    EXPECT_EQ(consigned.GetData(0), 10101);

    TAbstractTable t;
    ASSERT_TRUE(SE::OpenTable_Stores(&t));
    EXPECT_EQ(t.GetRowCount(), 1) << "branch 1's own store only";
    t.First();
    EXPECT_EQ(t.GetFieldValue(0).toInt(), 1);
    // Branch 0 stands for every branch. The same table object is opened again, so a count of 2
    // also shows that the earlier row was replaced and not added to.
    Helper->WorkUser().UserBranch = 0;
    ASSERT_TRUE(SE::OpenTable_Stores(&t));
    EXPECT_EQ(t.GetRowCount(), 2) << "a user of every branch sees every own store";
}

TEST_F(StoreEngineTest, ItemLookUpsTakeTypedTextAsText)
{
    const quint32 id = SaveItem(QStringLiteral("A'1"), QStringLiteral("صنف واحد"));
    EXPECT_EQ(SE::ItemGetId(QStringLiteral("A'1")), id);
    EXPECT_EQ(SE::ItemGetId(QStringLiteral("x' OR '1'='1")), 0u);
    // The backslashes pass through two layers of escaping: C++ halves the four to two, SQL halves
    // them again, and the doubled quote becomes one. The stored serial is S\1', the same text that
    // the successful look-up passes.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_it_serials (SerialText, ItemId) VALUES ('S\\\\1''', %1)").arg(id)),
              1);
    // The code starts with a value of its own, so a failed look-up that cleared or overwrote it
    // would be noticed.
    QString code = QStringLiteral("kept"), name;
    EXPECT_EQ(SE::FindItemBySerialNo(QStringLiteral("nope"), code, name), 0u);
    EXPECT_EQ(code, QStringLiteral("kept"));
    EXPECT_EQ(SE::FindItemBySerialNo(QStringLiteral("S\\1'"), code, name), id);
    EXPECT_EQ(code, QStringLiteral("A'1"));
    EXPECT_EQ(name, QStringLiteral("صنف واحد"));
}

TEST_F(StoreEngineTest, FrozenItemsAreFrozenAndUnfrozenByTheirIds)
{
    const quint32 a = SaveItem(QStringLiteral("1"), QStringLiteral("أ"));
    const quint32 b = SaveItem(QStringLiteral("2"), QStringLiteral("ب"));
    const quint32 c = SaveItem(QStringLiteral("3"), QStringLiteral("ج"));
    for (quint32 id : {a, b, c})
        EXPECT_TRUE(SE::ItemFreez(id));
    EXPECT_FALSE(SE::ItemFreez(999999)) << "no such item";
    // The list names the first and third items and ends in a space, which is accepted. Only the
    // item with code 2 stays frozen.
    EXPECT_TRUE(SE::ItemUnFreez(QStringLiteral("%1,%2 ").arg(a).arg(c)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ItemCode ORDER BY ItemCode) FROM stor_items WHERE DontUse=1")),
              QStringLiteral("2"));
    // The text starts with a real id, then tries to close the list and add a condition true for
    // every row. It is refused as a whole, so even the item it names stays frozen and the count
    // below is still 1.
    EXPECT_FALSE(SE::ItemUnFreez(QStringLiteral("%1) OR (1=1").arg(b))) << "only a list of ids is taken";
    EXPECT_FALSE(SE::ItemUnFreez(QString()));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items WHERE DontUse=1")), QStringLiteral("1"));
}

TEST_F(StoreEngineTest, ACategorysVatReachesItsItems)
{
    const quint32 id = SaveItem(QStringLiteral("1"), QStringLiteral("أ"));
    // Plain SQL changes only the category, so the item can get its 15 only from the call that
    // follows.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_cats SET Vat=15 WHERE ItemCatId=1")), 1);
    EXPECT_TRUE(SE::ApplayItemsVat(1));
    // The comparison is made in SQL, so the answer is 1 however many decimals the column would
    // print.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Vat=15 FROM stor_items WHERE ItemId=%1").arg(id)), QStringLiteral("1"));
}

// Three changed values; the second cannot be stored, so none is and the third is not tried.
TEST_F(StoreEngineTest, PropertyValuesAreSavedAllOrNone)
{
    const quint32 red = SE::AddPropValue(4, QStringLiteral("أحمر"), QStringLiteral("Red's"));
    ASSERT_GT(red, 0u);
    // In this record set column 0 is the code, 1 the Arabic name, 2 the second name and 3 the
    // row's id. A new row is given id 0 until it is saved.
    auto rs = SE::LoadPValuesData(4);
    ASSERT_EQ(rs->RowCount(), 1);
    EXPECT_EQ(rs->GetValue(0, 2).toString(), QStringLiteral("Red's"));
    EXPECT_TRUE(rs->GetValue(0, 0).toString().isEmpty()) << "a value added from the item window has no code";

    // Row 0 is a valid change to a stored value, row 1 is a new value whose name of 101 characters
    // does not fit, and row 2 is a valid new value. The failure therefore falls between two rows
    // that could be stored.
    rs->SetValue(0, 1, QStringLiteral("أحمر غامق"));
    rs->InsertRow(1);
    rs->SetValue(1, 0, QStringLiteral("2"));
    rs->SetValue(1, 1, QString(101, QChar(0x0623))); // longer than its column
    rs->SetValue(1, 3, 0);
    rs->InsertRow(2);
    rs->SetValue(2, 0, QStringLiteral("3"));
    rs->SetValue(2, 1, QStringLiteral("أزرق"));
    rs->SetValue(2, 3, 0);
    QString tooLong;
    EXPECT_FALSE(SE::SavePValuesData(rs.get(), 4, &tooLong));
    // The last argument receives the name of the column whose value did not fit.
    EXPECT_EQ(tooLong, QStringLiteral("PropValueA"));
    // The valid change of row 0 came before the failing row, yet the table still shows the old
    // name, so that change was undone too.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(PropValueA) FROM stor_props_values")), QStringLiteral("أحمر"));
    EXPECT_TRUE(rs->GetChanged(0) && rs->GetChanged(2)) << "the rows stay as edited";

    // Only the faulty cell is corrected. The other two rows are stored by the next save because
    // their changed marks survived the failed one.
    rs->SetValue(1, 1, QStringLiteral("أخضر"));
    EXPECT_TRUE(SE::SavePValuesData(rs.get(), 4));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(PropValueA ORDER BY PropValueId) FROM stor_props_values")),
              QStringLiteral("أحمر غامق,أخضر,أزرق"));
    EXPECT_GT(rs->GetValue(2, 3).toInt(), 0) << "a new row learns its id";
    EXPECT_FALSE(rs->GetChanged(1));
    // False also means that there was nothing to save, so a caller cannot read it as an error by
    // itself.
    EXPECT_FALSE(SE::SavePValuesData(rs.get(), 4)) << "nothing changed";
    EXPECT_TRUE(SE::DeletePValue(red));
    EXPECT_EQ(SE::LoadPValuesData(4)->RowCount(), 2);
}

// A lot with stock expiring within the notice period is counted; the period is read from
// the setting, 20 days when it is no number.
TEST_F(StoreEngineTest, TheExpiryNoticeLooksAheadByTheSettingOrTwentyDays)
{
    const quint32 item = SaveItem(QStringLiteral("1"), QStringLiteral("دواء"));
    const int today = TodayDayNumber();
    // Two movements of one lot, 5 in and 2 out, leave 3 in stock that expire 15 days from today.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO doc_det (StoreId, ItemId, UnitQty, UnitFactor, Effect, Expire) VALUES "
                                  "(1, %1, 5, 1, 1, %2), (1, %1, 2, 1, -1, %2)")
                       .arg(item)
                       .arg(today + 15)),
              2);
    // With 20 days the lot at day 15 is inside the period, with 10 it is outside, and with 15 it
    // falls on the last day, which still counts.
    const struct {
        const char *Setting;
        int Days;
        int Count;
    } cases[] = {{"abc", 20, 1}, {"", 20, 1}, {"10", 10, 0}, {"15", 15, 1}};
    for (const auto &c : cases) {
        Setting(QStringLiteral("ExpireNotifyPeriod"), QLatin1String(c.Setting));
        // The day number of the period's end must appear in the text, which proves the period
        // itself; the count alone could not tell 15 days from 20.
        EXPECT_TRUE(SE::GetItemsExpireNotify().contains(QString::number(today + c.Days))) << c.Setting;
        EXPECT_EQ(SE::GetExpireCount(), c.Count) << c.Setting;
    }
}

TEST_F(StoreEngineTest, AStoreBelowItsReorderLevelIsNoticed)
{
    const quint32 item = SaveItem(QStringLiteral("1"), QStringLiteral("أ"));
    // Store 0 asks about all stores; without a reorder level there is nothing to notice.
    EXPECT_FALSE(SE::GetReorderCount(0));
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_items_reorders (ItemId, StoreId, Reorder) VALUES (%1, 1, 4)").arg(item)),
              1);
    // Stock equal to the level is already noticed: 4 against 4 counts, while 5 against 4 at the
    // end does not. Store 2 has neither a level nor stock, so it stays quiet.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Stock) VALUES (1, %1, 4)").arg(item)), 1);
    EXPECT_TRUE(SE::GetReorderCount(1));
    EXPECT_FALSE(SE::GetReorderCount(2));
    ASSERT_TRUE(Engine->GetValue(SE::GetReorderSql(0), 0).isValid());
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_store_items SET Stock=5")), 1);
    EXPECT_FALSE(SE::GetReorderCount(1));
}

// The movement card's conditions: one day is one condition; a card without dates has none.
TEST_F(StoreEngineTest, TheMovementCardFillsItsConditions)
{
    // The script holds every marker once as a condition or as a plain value. The values stand
    // after the SQL comment sign, so the result shows both kinds of replacement.
    const QString script = QStringLiteral("SELECT 1 FROM doc_det AS dd INNER JOIN docs AS d WHERE (1=1) $DateCond "
                                          "$FlagCond SCond $ICond -- $FromDate $ToDate $StoreId $ItemId $FlagId");
    // Item 7 and store 2 with both dates 100 give one equality on the date. Flag 0 adds no
    // condition, and its emptied marker leaves the double space.
    EXPECT_EQ(SE::MakeStoresSqlX(script, 7, 2, 100, 100, 0, false),
              QStringLiteral("SELECT 1 FROM doc_det AS dd INNER JOIN docs AS d WHERE (1=1) AND (d.DocDate = 100)  "
                             "AND (dd.StoreId=2) AND (dd.ItemId=7) -- 100 100 2 7 0"));
    // Zero for item, store and dates drops those conditions, but the plain values are still
    // written as 0.
    EXPECT_EQ(SE::MakeStoresSqlX(script, 0, 0, 0, 0, 3, false),
              QStringLiteral("SELECT 1 FROM doc_det AS dd INNER JOIN docs AS d WHERE (1=1)  AND (d.FlagId=3)   -- 0 0 "
                             "0 0 3"));
    EXPECT_TRUE(SE::MakeStoresSqlX(script, 0, 0, 10, 20, 0, false)
                    .contains(QStringLiteral("AND (d.DocDate >= 10) AND (d.DocDate <= 20)")));
}

} // namespace

// ---- the start-up step ---------------------------------------------------------------

namespace {

// A database of an older version, without the master-data columns and label designs.
class StoresMasterUpgradeTest : public StoresDbTest
{
};

TEST_F(StoresMasterUpgradeTest, TheStartUpStepAddsWhatAnOlderDatabaseLacks)
{
    TResEngine lib(testenv::sqlLibraryFile());
    ASSERT_TRUE(lib.IsLoaded());
    // Declared after lib, so it is destroyed first and the hook never outlives the library it
    // reads.
    ScopedHook<std::function<QString(const QString &)>> reader;
    reader.Install(FStoreSqlReader, [&lib](const QString &Name) { return lib.GetRawSql(Name); });
    // Confirms that the column is absent at the start; otherwise the checks after the upgrade
    // would prove nothing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND "
                                    "TABLE_NAME='stor_stores' AND COLUMN_NAME='CustId'")),
              QStringLiteral("0"));
    TDbObject db(Engine.get());
    // The second run meets a database that is already upgraded. It must succeed as well and must
    // not add the 64 groups again.
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(UpgradeStoresMasterData(&db)) << "run " << run << ": " << db.ErrorMsg().toStdString();
    // The digits are IsSystem 1, CustId 1 and Service 0, so the existing store has become a system
    // store.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(IsSystem, CustId, Service) FROM stor_stores WHERE StoreId=1")),
              QStringLiteral("110"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_groups")), QStringLiteral("64"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_labels")), QStringLiteral("0"));
}

} // namespace
