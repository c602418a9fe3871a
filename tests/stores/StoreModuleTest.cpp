// The store module: finding lines, the work store, adding items from the search window,
// and the start-up steps of the store-document tables.

#include <gtest/gtest.h>

#include "StoreDocsTestDb.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "documents/CacheLists.h"
#include "foundation/ScopedHook.h"
#include "foundation/resources/ResEngine.h"
#include "stores/ItemSearch.h"
#include "stores/StoreConsts.h"
#include "stores/StoreDetSerials.h"
#include "support/TestEnv.h"

namespace {

using namespace storetest;

// Runs the store module against a test database: each test prepares rows with SQL, drives a module
// or one of its static upgrade steps, and then checks the return values, the notifications and
// what the tables hold. The fixture adds nothing to its base, which supplies the engine and
// helpers such as Item, Exec and Scalar. Set-up goes through ASSERT, so a failed preparation ends
// the test at once, while most results are checked with EXPECT so that several can be reported.
// Order matters throughout: settings, user and store are put in place before the calls that read
// them.
class StoreModuleTest : public StoreSerialDocsTest
{
};

TEST_F(StoreModuleTest, SearchFindsLinesByCodePatternAndAnyOfTheirSerials)
{
    const quint32 ph = Item(QStringLiteral("PH"));
    // The type is set before any line is added, because the lines of this item must offer a
    // serials list for AddSerial below. ASSERT_GE with 0 asks only that the statement ran,
    // whatever number of rows it changed.
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=3 WHERE ItemId=%1").arg(ph)), 0);
    auto m = MakeModule<TSerialStoreModule>(qint16(TypeReceipt), Engine.get());
    m->UseStore(1);
    TStoreDocDetails *lines = m->Doc()->Items();
    for (const char *code : {"1200", "A12", "125"})
        ASSERT_NE(lines->Add(Item(QString::fromLatin1(code))), nullptr) << code;
    TStoreDetItem *serial = lines->Add(ph);
    ASSERT_NE(serial, nullptr);
    ASSERT_TRUE(serial->SerialsList()->AddSerial(QStringLiteral("IMEI-1")));
    ASSERT_TRUE(serial->SerialsList()->AddSerial(QStringLiteral("IMEI-2")));

    const struct
    {
        int From;
        const char *Text;
        int Found;
    } cases[] = {
        {0, "12", 0},     // the code begins with the text
        {1, "12", 2},     // from the second line on
        {0, "1*5", 2},    // a star inside is a wildcard
        {0, "a1", 1},     // without regard to case
        {0, "IMEI-2", 3}, // the second piece of a serial line (its cell shows neither)
        {0, "99", -1},
        {4, "12", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m->SearchForDetItem(c.From, QString::fromLatin1(c.Text)), c.Found) << c.Text << " from " << c.From;
}

// A serial is tied to one line of the issue. The receipt has to be saved first, since the issue
// looks up the pieces by their serial text alone.
TEST_F(StoreModuleTest, APieceScannedTwiceGoesOnOneLineOnly)
{
    const quint32 ph = Item(QStringLiteral("PH"));
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=3 WHERE ItemId=%1").arg(ph)), 0);
    auto in = MakeModule<TSerialStoreModule>(qint16(TypeReceipt), Engine.get());
    in->SetPremissions(1 | 2 | 4 | 8 | 16);
    in->UseStore(1);
    TStoreDetItem *l = in->Doc()->Items()->Add(ph);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->SerialsList()->AddSerial(QStringLiteral("IMEI-1")));
    ASSERT_TRUE(l->SerialsList()->AddSerial(QStringLiteral("IMEI-2")));
    ASSERT_TRUE(in->Doc()->Save());

    auto out = MakeModule<TSerialStoreModule>(qint16(TypeIssue), Engine.get());
    out->SetPremissions(1 | 2 | 4 | 8 | 16);
    out->UseStore(1);
    TStoreDocDetails *lines = out->Doc()->Items();
    // This Add takes text instead of an item id, and a serial text is enough to make a line for
    // its piece.
    ASSERT_NE(lines->Add(QStringLiteral("IMEI-1")), nullptr);
    // The repeated serial gives a null pointer and leaves no line behind, so three calls end with
    // a count of 2.
    EXPECT_EQ(lines->Add(QStringLiteral("IMEI-1")), nullptr);
    ASSERT_NE(lines->Add(QStringLiteral("IMEI-2")), nullptr);
    EXPECT_EQ(lines->Count(), 2);
    ASSERT_TRUE(out->Doc()->Save());
    // Saving the issue writes its document id into OutDocId of each piece it takes out; both
    // pieces of the receipt must carry it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_serials WHERE OutDocId=%1").arg(out->Doc()->DocId())),
              QStringLiteral("2"));
}

// Two stored lines of one item become one while both already own a row in stor_it_serials. The
// serial of the line that disappears has to move to the line that stays.
TEST_F(StoreModuleTest, MergedStoredSerialLinesKeepEveryPiece)
{
    const quint32 ph = Item(QStringLiteral("PH"));
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=3 WHERE ItemId=%1").arg(ph)), 0);
    auto in = MakeModule<TSerialStoreModule>(qint16(TypeReceipt), Engine.get());
    in->SetPremissions(1 | 2 | 4 | 8 | 16);
    in->UseStore(1);
    for (const char *text : {"S1", "S2"}) {
        TStoreDetItem *l = in->Doc()->Items()->Add(ph);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->SerialsList()->AddSerial(QString::fromLatin1(text)));
    }
    ASSERT_TRUE(in->Doc()->Save());
    // Read before the second save, because that save shortens the list. The later queries use this
    // id to prove that the first line survived with its own DetId.
    const quint32 kept = in->Doc()->Items()->Items(0)->DetId();

    // Saved again with repeated items merged without asking: one line, both pieces on it.
    Set(QStringLiteral("ChkRepeatedItemsMethod"), QStringLiteral("1"));
    Set(QStringLiteral("ChkRepeatedItemsAction"), QStringLiteral("1"));
    in->Doc()->Items()->Items(0)->SetUnitPrice(6);
    ASSERT_TRUE(in->Doc()->Save());
    // The merge reaches the document in memory as well as the table, so the list and doc_det must
    // both come down to one line.
    ASSERT_EQ(in->Doc()->Items()->Count(), 1);
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DocId=%1").arg(in->Doc()->DocId())), 1);
    // ORDER BY inside GROUP_CONCAT fixes the order of the joined text, which could otherwise come
    // back as S2,S1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(SerialText ORDER BY SerialText) FROM stor_it_serials WHERE "
                                    "InDetId=%1")
                         .arg(kept)),
              QStringLiteral("S1,S2"));
    // The history has to follow the merge too: one row for each of the two pieces under the kept
    // line.
    EXPECT_EQ(Count(QStringLiteral("stor_it_serials_hist"), QStringLiteral("DetId=%1").arg(kept)), 2);
    EXPECT_EQ(Stock(ph), QStringLiteral("2 2 6.0000"));
}

TEST_F(StoreModuleTest, ADocumentThatMovesStockNeedsAWorkStore)
{
    // No selected store and no choice: 2012, and no store.
    auto m = MakeModule<TTestStoreModule>(qint16(TypeIssue), Engine.get());
    // The module is still usable without a store, but WorkStore gives null, so callers have to
    // check it before use.
    EXPECT_EQ(m->WorkStore(), nullptr);
    EXPECT_TRUE(m->Notified.contains(seUserHasNoStore));
    // A chosen store becomes the work store; the document list shows its documents.
    EXPECT_EQ(m->UseStore(1), 1);
    ASSERT_NE(m->WorkStore(), nullptr);
    EXPECT_EQ(m->WorkStore()->GetId(), 1u);
    EXPECT_EQ(m->GetStoreCode(1), QStringLiteral("M1"));
    QString sql;
    // The string is filled with a ready WHERE clause built from the module's document type, 204
    // here, and the current work store. It therefore has to be asked for after the store is
    // chosen.
    m->GetLoadDocListSql(sql);
    EXPECT_EQ(sql, QStringLiteral("WHERE (DocTypeId=204) AND (StoreId=1)"));
}

TEST_F(StoreModuleTest, AUserWithOneStoreWorksInItAndMayUseNoOther)
{
    // A clerk of branch 1 limited to store 1; store 2 is the branch's too.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId) VALUES "
                                  "(2, 'M2', 'مخزن 2', 'Store 2', 1)")),
              1);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_users (UserId, UserName, RuleId, BranchId, UserRealName) VALUES "
                                  "(2, 'clerk', 1, 1, 'Clerk')")),
              1);
    // This row is what limits user 2 to store 1; the user's own row names only the branch, which
    // holds both stores.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO admn_users_data VALUES (2, 3, 1)")), 1);
    // The clerk logged in (the user's data is read through the program's engine).
    TAppEngine app(Engine.get());
    ScopedHook<TAppEngine *> appEngine(AppEngine, &app);
    TAppBaseHelper helper(false, false);
    // Must be set before the module is made, because the module settles its work store while being
    // created, from the user found through the helper.
    helper.WorkUser().UserId = 2;
    ScopedHook<TAppBaseHelper *> appHelper(AppBaseHelper, &helper);

    auto m = MakeModule<TTestStoreModule>(qint16(TypeIssue), Engine.get());
    EXPECT_EQ(m->WorkStoreId(), 1) << "the only store, without a question";
    ASSERT_NE(m->WorkStore(), nullptr);
    EXPECT_EQ(m->Doc()->CurrentStoreId(), 1);
    EXPECT_TRUE(m->Notified.isEmpty());
    QString key;
    // The static check changes no module: it answers false and leaves the key of the message in
    // its second argument.
    EXPECT_FALSE(TStoreModule::CanUserUseStore(2, key));
    EXPECT_EQ(key, QStringLiteral("NotifyNotAllowedStore"));
    // A refusal has three effects to keep together: -1 is returned, exactly one notification is
    // raised, and the earlier work store stays selected.
    EXPECT_EQ(m->UseStore(2), -1);
    EXPECT_EQ(m->Notified, QList<int>{seNotAllowedStore});
    EXPECT_EQ(m->WorkStoreId(), 1) << "unchanged";
    // Destroys the module while the helper, the engine and both hooks still exist. Being declared
    // after them it would go first anyway; the reset makes that order explicit.
    m.reset();
}

TEST_F(StoreModuleTest, TheSearchWindowAddsOneItemOrEveryTickedOne)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    // The search window hands over the items a, one that does not exist, and b.
    QList<bool> accepted;
    // Stands in for the window and calls the module back once per item before it returns, so the
    // results can be checked right after the search call. The list of accept values is captured by
    // reference and shared by both halves of the test.
    ScopedHook<std::function<bool(QWidget *, TStoreItemSearchParams *)>> window(
        FDoSearchForItems2, [&](QWidget *, TStoreItemSearchParams *P) {
            EXPECT_EQ(P->Effect, deDecrease);
            // The u suffix matters: the braced list needs a single element type, and a and b are
            // quint32.
            for (quint32 id : {a, 999999u, b}) {
                TStoreItemSearchResult r;
                r.SetId(id);
                r.SetCode(id == 999999u ? QStringLiteral("GONE") : QStringLiteral("X"));
                // accept is passed by reference. The callback clears it to ask the window to stop,
                // and the loop obeys as a real window would have to.
                bool accept = true;
                P->CallBack(&r, accept);
                accepted << accept;
                if (!accept)
                    break;
            }
            return true;
        });

    auto one = Module(TypeIssueNeg);
    // With the single-item call the callback clears accept after item a, so the loop breaks and
    // neither the missing id nor b is offered.
    ASSERT_TRUE(one->SearchAddItemToDoc());
    EXPECT_EQ(accepted, QList<bool>{false}) << "the window closes after the first item";
    ASSERT_EQ(one->Doc()->Items()->Count(), 1);
    EXPECT_EQ(one->Doc()->Items()->Items(0)->ItemIdValue(), a);

    accepted.clear();
    auto many = Module(TypeIssueNeg);
    ASSERT_TRUE(many->SearchAddItemsToDoc());
    // The missing item must not end the run: accept stays true for it, which lets b be reached.
    // Three items are offered, two lines are added, and b lands at index 1.
    EXPECT_EQ(accepted, (QList<bool>{true, true, true}));
    ASSERT_EQ(many->Doc()->Items()->Count(), 2);
    EXPECT_EQ(many->Doc()->Items()->Items(1)->ItemIdValue(), b);
    EXPECT_TRUE(many->Notified.contains(seItemCodeNotExists)) << "the item that could not be added";
}

// MySQL commits implicitly on CREATE TABLE and DROP TABLE, so a rollback cannot bring a dropped
// table back. The order of copying first and dropping last is what protects the rows, and each
// step is made to fail midway to show it.
TEST_F(StoreModuleTest, AStepDropsAnOldTableOnlyAfterItsRowsWereCopied)
{
    TDbObject db(Engine.get());
    const quint32 a = Item(QStringLiteral("P1"));
    const qint64 d = SaveDoc(TypeReceipt, {{a, 2, 5}});
    ASSERT_TRUE(d);
    const QString det = Scalar(QStringLiteral("SELECT DetId FROM doc_det WHERE DocId=%1").arg(d));
    // The line properties of an older database, in their former table.
    ASSERT_GE(Exec(QStringLiteral("CREATE TABLE doc_det_props (DetId INT PRIMARY KEY, Pv1 TEXT, Pv2 TEXT, Pv3 TEXT, "
                                  "Pv4 TEXT, Pv5 TEXT) ENGINE=InnoDB")),
              0);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO doc_det_props VALUES (%1, 'أحمر', 'L', '', '', '')").arg(det)), 1);
    // Emptied so that the text found later can only have come from the step. It has to run before
    // the trigger exists, because the trigger refuses every update of doc_det.
    ASSERT_GE(Exec(QStringLiteral("UPDATE doc_det SET LineProps=''")), 0);
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER no_copy BEFORE UPDATE ON doc_det FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'copy refused'")),
              0);
    // The step reports the failed copy by returning false, and the old table must still hold its
    // row for the next attempt.
    EXPECT_FALSE(TStoreModule::UpgradeDocDetProps(&db));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Pv1 FROM doc_det_props WHERE DetId=%1").arg(det)), QStringLiteral("أحمر"));

    // The next start finishes the step.
    ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER no_copy")), 0);
    ASSERT_TRUE(TStoreModule::UpgradeDocDetProps(&db));
    // The five columns become numbered lines, each ended by CR LF. Empty values keep their number:
    // Pv3 turns into "3=" and is not left out.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LineProps FROM doc_det WHERE DetId=%1").arg(det)),
              QStringLiteral("1=أحمر\r\n2=L\r\n3=\r\n4=\r\n5=\r\n"));
    EXPECT_EQ(Scalar(QStringLiteral("SHOW TABLES LIKE 'doc_det_props'")), QString());

    // The stock tables of the former costing: a copy that cannot be made keeps every one.
    for (const char *t : {"stor_store_items_fifo", "stor_store_items_lifo", "stor_expire_items", "stor_store_items_batch"})
        ASSERT_GE(Exec(QStringLiteral("CREATE TABLE %1 (ItemId INT, Qty DOUBLE) ENGINE=InnoDB").arg(QLatin1String(t))), 0);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_store_items_lifo VALUES (%1, 4)").arg(a)), 1);
    // The view occupies the name the backup of stor_store_items_batch needs, so that one copy
    // cannot be made while the other three names are free.
    ASSERT_GE(Exec(QStringLiteral("CREATE VIEW backup_stor_store_items_batch AS SELECT 1 AS x")), 0);
    // One failed copy holds back all the drops: the tables whose own copy was possible must still
    // be there too.
    EXPECT_FALSE(TStoreModule::UpgradeDocDetVatSlice(&db));
    for (const char *t : {"stor_store_items_fifo", "stor_store_items_lifo", "stor_expire_items", "stor_store_items_batch"})
        EXPECT_NE(Scalar(QStringLiteral("SHOW TABLES LIKE '%1'").arg(QLatin1String(t))), QString()) << t;
    ASSERT_GE(Exec(QStringLiteral("DROP VIEW backup_stor_store_items_batch")), 0);
    // With the name free again the same call completes, even though an earlier attempt had stopped
    // partway. The quantity 4 must then be readable from the backup.
    ASSERT_TRUE(TStoreModule::UpgradeDocDetVatSlice(&db));
    EXPECT_EQ(Scalar(QStringLiteral("SHOW TABLES LIKE 'stor_store_items_lifo'")), QString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Qty FROM backup_stor_store_items_lifo")), QStringLiteral("4"));
}

TEST_F(StoreModuleTest, StartUpStepsAddOnlyWhatIsMissing)
{
    TDbObject db(Engine.get());
    const quint32 a = Item(QStringLiteral("F1"));
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET StoreMethod=2 WHERE ItemId=%1").arg(a)), 0);
    const qint64 d1 = SaveDoc(TypeReceipt, {{a, 2, 5}});
    // Two receipts of the same item are needed to tell the first line, which gets marked, from a
    // later one, which does not.
    const qint64 d2 = SaveDoc(TypeReceipt, {{a, 3, 5}});
    ASSERT_TRUE(d1 && d2);
    // Each document here has a single line, so one scalar stands for the whole document.
    auto dirty = [&](qint64 Doc) {
        return Scalar(QStringLiteral("SELECT IsDirty FROM doc_det WHERE DocId=%1").arg(Doc));
    };
    ASSERT_EQ(dirty(d1), QStringLiteral("0"));

    // A line table with SrNo but without IntegrationResults gains it and keeps SrNo.
    ASSERT_GE(Exec(QStringLiteral("UPDATE doc_det SET SrNo='SN-7' WHERE DocId=%1").arg(d1)), 0);
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE doc_det DROP COLUMN IntegrationResults")), 0);
    ASSERT_TRUE(TStoreModule::UpgradeDocDetProps(&db));
    EXPECT_NE(Scalar(QStringLiteral("SHOW COLUMNS FROM doc_det LIKE 'IntegrationResults'")), QString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SrNo FROM doc_det WHERE DocId=%1").arg(d1)), QStringLiteral("SN-7"));

    // The grid options are switched on once per database.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET GridOptions=0 WHERE DocTypeId=201")), 0);
    ASSERT_TRUE(TStoreModule::UpgradeDocTypeOptions(&db));
    // 393216 is 131072 + 262144, two option bits. As the column was set to 0 just before, the
    // value shows exactly what the step adds.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GridOptions FROM admn_doc_types WHERE DocTypeId=201")),
              QStringLiteral("393216"));
    // Set back to 0, as if the options had been switched off by choice. The second run must leave
    // that alone, so the step cannot decide by the column's value.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET GridOptions=0 WHERE DocTypeId=201")), 0);
    ASSERT_TRUE(TStoreModule::UpgradeDocTypeOptions(&db));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GridOptions FROM admn_doc_types WHERE DocTypeId=201")), QStringLiteral("0"));

    // A database without the lines' dirty mark and the detail stock table gets them, with the first stock-taking line of
    // each FIFO item marked for the stock rebuilder; the old per-method stock tables are
    // kept as copies and dropped.
    ASSERT_GE(Exec(QStringLiteral("DROP TABLE stor_store_items_det")), 0);
    // Dropping the column also discards the marks stored so far, so the 1 found on the first
    // receipt afterwards was written by the step.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE doc_det DROP COLUMN IsDirty")), 0);
    for (const char *t : {"stor_store_items_fifo", "stor_store_items_lifo", "stor_expire_items", "stor_store_items_batch"})
        ASSERT_GE(Exec(QStringLiteral("CREATE TABLE %1 (ItemId INT, Qty DOUBLE) ENGINE=InnoDB").arg(QLatin1String(t))), 0);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_expire_items VALUES (%1, 4)").arg(a)), 1);
    ASSERT_TRUE(TStoreModule::UpgradeDocDetVatSlice(&db));
    EXPECT_NE(Scalar(QStringLiteral("SHOW TABLES LIKE 'stor_store_items_det'")), QString());
    EXPECT_EQ(dirty(d1), QStringLiteral("1"));
    EXPECT_EQ(dirty(d2), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SHOW TABLES LIKE 'stor_expire_items'")), QString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Qty FROM backup_stor_expire_items")), QStringLiteral("4"));
    // Run again, nothing changes.
    ASSERT_GE(Exec(QStringLiteral("UPDATE doc_det SET IsDirty=0")), 0);
    ASSERT_TRUE(TStoreModule::UpgradeDocDetVatSlice(&db));
    EXPECT_EQ(dirty(d1), QStringLiteral("0"));
}

} // namespace
