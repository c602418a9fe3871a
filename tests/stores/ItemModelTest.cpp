// The item object: codes, sort, field rules, validation, saving and deleting.

#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

#include "StoresTestDb.h"
#include "documents/DocType.h"
#include "stores/StoreItem.h"

namespace {

// The names record of an item and of a document type are one class: both headers go into
// one file, and a copy made through the record keeps its class.
TEST(ItemNames, ItemAndDocumentTypeShareOneNamesRecord)
{
    // Settled at compile time: declval names an object of each class without constructing one, and
    // the return types of both Names() must be identical, including reference and const.
    static_assert(std::is_same_v<decltype(std::declval<TCustomStoreItem &>().Names()),
                                 decltype(std::declval<TDocType &>().Names())>);
    TMyBiRecord names;
    names.SetId(7);
    names.SetCode(QStringLiteral("A-7"));
    // The copy comes back as a pointer to the base TBiRecord, so its real class shows only through
    // the dynamic_cast.
    const std::unique_ptr<TBiRecord> copy = names.NewInstance();
    EXPECT_NE(dynamic_cast<TMyBiRecord *>(copy.get()), nullptr);
}

using storetest::StoresDbTest;

// Adds nothing to the database fixture but the suite name. Several tests count the rows of a whole
// table, so they depend on starting without stored items.
class ItemModel : public StoresDbTest
{
};

TEST_F(ItemModel, AutomaticCodesFollowTheLargestNumericCode)
{
    Set(QStringLiteral("ItemAutoCode"), QStringLiteral("1"));
    struct Case
    {
        QStringList existing;
        QString next;
    };
    // An empty table starts at 1. With 7, 10 and A5 the largest number is 10, so 11 follows;
    // compared as text, 7 would be the largest and give 8. A5 is not a number and does not count.
    const std::vector<Case> cases = {{{}, QStringLiteral("1")},
                                     {{QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("A5")}, QStringLiteral("11")}};
    for (const Case &c : cases) {
        // Exec gives the number of rows touched, so 0 is a good result for the first case, where
        // the table is already empty; a negative value is a failure.
        ASSERT_GE(Exec(QStringLiteral("DELETE FROM stor_items")), 0);
        for (const QString &code : c.existing)
            ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_items (ItemCode, ItemNameA) VALUES ('%1', 'x')").arg(code)), 1);
        auto item = NewItem();
        item->SetCode(QStringLiteral("999")); // ignored while codes are automatic
        item->SetNameA(QStringLiteral("صنف جديد"));
        item->Units()->Items(0)->SetPPrice(Money::fromDouble(1));
        item->Units()->Items(0)->SetPrices(0, Money::fromDouble(2));
        ASSERT_TRUE(item->Save()) << item->ErrCode;
        // The code is given out during Save, and the object must show the same one as the stored
        // row.
        EXPECT_EQ(item->Code(), c.next);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemCode FROM stor_items WHERE ItemId=%1").arg(item->ItemId())), c.next);
    }
}

TEST_F(ItemModel, ItemSortPutsNumericCodesInNumericOrder)
{
    // Inserted in neither numeric nor text order, so that the order of insertion cannot pass for a
    // sorted result.
    for (const char *code : {"100", "9", "10"})
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_items (ItemCode) VALUES ('%1')").arg(QLatin1String(code))), 1);
    // Shorter codes come first and codes of equal length compare as text, which gives 9, 10, 100;
    // text order alone would give 10, 100, 9. The alias prefixes both uses of the column, and the
    // query below passes none because it names no alias.
    EXPECT_EQ(TCustomStoreItem::GetItemSort(QStringLiteral("si")), QStringLiteral("LENGTH(si.ItemCode), si.ItemCode"));
    QStringList order;
    std::unique_ptr<TAbstractRecordSet> rs = Engine->CreateRecordSet(
        QString(), QStringLiteral("SELECT ItemCode FROM stor_items ORDER BY ") + TCustomStoreItem::GetItemSort(QString()));
    ASSERT_TRUE(rs);
    // The loop also ends when MoveTo fails; the list is then too short and the comparison below
    // reports it.
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        order << rs->GetFieldValue(0).toString();
    EXPECT_EQ(order, (QStringList{"9", "10", "100"}));
}

TEST_F(ItemModel, NatureOfNoStockKeepsOneUnitAndANoteLosesItsPrices)
{
    auto item = NewItem();
    QList<int> changes;
    item->FOnDataChange = [&](int c) { changes << c; };
    item->SetVat(Money::fromDouble(15));
    // With the base unit this makes three units, so the switch to a service has two to drop. The
    // base unit gets its own price, 2, to show which one is kept.
    for (int f : {12, 24}) {
        TStoreItemUnit *u = item->Units()->AddUnit();
        u->SetUnitFactor(f);
        u->SetPrices(0, Money::fromDouble(f * 2));
    }
    item->Units()->Items(0)->SetPrices(0, Money::fromDouble(2));
    item->Units()->Items(0)->SetPPrice(Money::fromDouble(1));

    item->SetItemNature(inService);
    EXPECT_EQ(item->Units()->Count(), 1);
    EXPECT_EQ(item->Units()->Items(0)->Prices(0), Money::fromDouble(2));
    EXPECT_EQ(item->StoreMethod(), iwNone);
    EXPECT_EQ(item->ItemType(), itFake);
    // The whole sequence is compared, so a notice that is added, dropped or moved inside
    // SetItemNature fails here.
    EXPECT_EQ(changes, (QList<int>{9, 8, 7, 10, 12, 11}));

    changes.clear();
    item->SetItemNature(inNote);
    // A note sends the same six notices as a service and then 5. It also clears the VAT and both
    // prices of the remaining unit, whereas the service kept its sale price of 2.
    EXPECT_EQ(changes, (QList<int>{9, 8, 7, 10, 12, 11, 5}));
    EXPECT_EQ(item->Vat(), Money());
    EXPECT_EQ(item->Units()->Items(0)->Prices(0), Money());
    EXPECT_EQ(item->Units()->Items(0)->PPrice(), Money());

    // Back to a stocked good: a real type and method again; a medicine is kept by expiry.
    item->SetItemNature(inMedicine);
    EXPECT_EQ(item->ItemType(), itExpireDate);
    EXPECT_EQ(item->StoreMethod(), iwExpire);
}

TEST_F(ItemModel, TypeScaleAndMethodRules)
{
    auto item = NewItem();
    QList<int> changes;
    item->FOnDataChange = [&](int c) { changes << c; };

    item->SetStoreMethod(iwExpire); // type is itNormal
    EXPECT_EQ(item->StoreMethod(), iwAvg);
    item->SetScaleType(isBalanceQty); // not a scale item
    EXPECT_EQ(item->ScaleType(), isNone);
    // Both values were refused and the old ones kept, yet a notice was sent for each of them.
    EXPECT_EQ(changes, (QList<int>{8, 9}));

    changes.clear();
    // The type leads and the other fields follow: itExpireDate brings iwExpire, and itBalance
    // brings isBalanceMoney as its first scale type. After that isBalanceQty is accepted, which
    // was refused above while the item was no scale item.
    item->SetItemType(itExpireDate);
    EXPECT_EQ(item->StoreMethod(), iwExpire);
    item->SetItemType(itBalance);
    EXPECT_EQ(item->ScaleType(), isBalanceMoney);
    item->SetScaleType(isBalanceQty);
    EXPECT_EQ(item->ScaleType(), isBalanceQty);
    // Three calls that took effect leave two notices, so a listener cannot count on one notice for
    // every setter call.
    EXPECT_EQ(changes, (QList<int>{8, 9}));

    item->SetItemNature(inService);
    // Cleared after the nature is set, because SetItemNature sends notices of its own. What
    // remains is the 7 of the refused type: a service stays itFake whatever type is asked for.
    changes.clear();
    item->SetItemType(itNormal);
    EXPECT_EQ(item->ItemType(), itFake);
    EXPECT_EQ(changes, (QList<int>{7}));
}

TEST_F(ItemModel, ValidationFailuresWriteNothing)
{
    struct Case
    {
        const char *name;
        QString code, nameA;
        double pprice, price1;
        int err;
    };
    // Each row breaks one rule and keeps the others, so the reported error can come from that rule
    // alone. A price of 0 counts as missing.
    const std::vector<Case> cases = {
        {"no code", QString(), QStringLiteral("اسم"), 1, 2, ieNoCode},
        {"no Arabic name", QStringLiteral("1"), QString(), 1, 2, ieNoNameA},
        {"no purchase price", QStringLiteral("1"), QStringLiteral("اسم"), 0, 2, ieNoPurchPrice},
        {"no sale price", QStringLiteral("1"), QStringLiteral("اسم"), 1, 0, ieNoSalePrice},
    };
    for (const Case &c : cases) {
        auto item = NewItem();
        int reported = 0;
        item->FOnValidateError = [&](int e) { reported = e; };
        item->SetCode(c.code);
        item->SetNameA(c.nameA);
        item->Units()->Items(0)->SetPPrice(Money::fromDouble(c.pprice));
        item->Units()->Items(0)->SetPrices(0, Money::fromDouble(c.price1));
        EXPECT_FALSE(item->Save()) << c.name;
        EXPECT_EQ(reported, c.err) << c.name;
        // The whole table can be counted because no case before this one may have stored an item.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items")), QStringLiteral("0")) << c.name;
    }
    // Without price checks the same item saves.
    Set(QStringLiteral("NoPriceValidate"), QStringLiteral("1"));
    // Neither price is set on this item, so a single save shows that the setting turns off both
    // price rules of the table above.
    auto item = NewItem();
    item->SetCode(QStringLiteral("1"));
    item->SetNameA(QStringLiteral("اسم"));
    EXPECT_TRUE(item->Save());
}

TEST_F(ItemModel, UnitsWithoutASaleOrPurchaseUnitAreReportedNotCompleted)
{
    for (TUnitUseFlag flag : {ufSale, ufPurch}) {
        auto item = NewItem();
        item->SetCode(QStringLiteral("5"));
        item->SetNameA(QStringLiteral("صنف"));
        item->Units()->Items(0)->SetPPrice(Money::fromDouble(1));
        item->Units()->Items(0)->SetPrices(0, Money::fromDouble(2));
        TStoreItemUnit *second = item->Units()->AddUnit();
        second->SetUnitFactor(6);
        // The flag moves from the base unit to the second one and leaves with it when that unit is
        // removed. Save must not hand it back to the base unit: although that unit has the prices
        // 1 and 2, the item is refused because no unit is marked for sale, or for purchase in the
        // second round.
        item->Units()->ApplyFlag(second, flag);
        item->Units()->RemoveUnit(second);
        EXPECT_FALSE(item->Save());
        EXPECT_EQ(item->ErrCode, flag == ufSale ? ieNoSalePrice : ieNoPurchPrice);
    }
}

TEST_F(ItemModel, UnchangedItemWritesNothingAndAProfitChangeWritesItsText)
{
    const quint32 id = SaveItem(QStringLiteral("1"), QStringLiteral("قلم"));
    auto item = NewItem();
    ASSERT_TRUE(item->Load(id));
    EXPECT_FALSE(item->GetModified());
    // A row changed behind the object's back stays as it is when nothing was edited.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL='elsewhere' WHERE ItemId=%1").arg(id)), 1);
    EXPECT_TRUE(item->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemNameL FROM stor_items WHERE ItemId=%1").arg(id)), QStringLiteral("elsewhere"));

    EXPECT_EQ(item->ProfitPrc(0), Money()); // a NULL column reads as five zeros
    item->SetProfitPrc(0, Money::fromDouble(12.5));
    item->SetProfitPrc(1, Money::fromDouble(10));
    ASSERT_TRUE(item->Save());
    // All five percents are written, the unset ones as 0, and without trailing zeros: 12.5 and not
    // 12.5000.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ProfitPercent FROM stor_items WHERE ItemId=%1").arg(id)),
              QStringLiteral("[12.5,10,0,0,0]"));
    // A second object reads the values back, so they come from the column and not from the memory
    // of the item that wrote them.
    auto again = NewItem();
    ASSERT_TRUE(again->Load(id));
    EXPECT_EQ(again->ProfitPrc(0), Money::fromDouble(12.5));
    EXPECT_EQ(again->ProfitPrc(1), Money::fromDouble(10));
    EXPECT_EQ(again->ProfitPrc(4), Money());
}

TEST_F(ItemModel, ProfitPercentPricesTheSaleUnit)
{
    auto item = NewItem();
    item->Units()->Items(0)->SetPPrice(Money::fromDouble(80));
    item->SetProfitPrc(0, Money::fromDouble(25)); // mode 0: no price changes
    EXPECT_EQ(item->Units()->Items(0)->Prices(0), Money());
    // Choosing the mode is not enough here: the price is worked out when a percent is set. The
    // same 25 is set again and must still take effect, giving 80 + 25 % = 100.
    item->SetProfitToPriceM(1);
    item->SetProfitPrc(0, Money::fromDouble(25));
    EXPECT_EQ(item->Units()->Items(0)->Prices(0), Money::fromDouble(100));
    // Mode 2 starts from the unit's cost: 40 + 50 % = 60, where the purchase price of 80 would
    // give 120. Percent 1 fills price 1 and leaves price 0 alone.
    item->Units()->Items(0)->SetUnitCost(40);
    item->SetProfitToPriceM(2);
    item->SetProfitPrc(1, Money::fromDouble(50));
    EXPECT_EQ(item->Units()->Items(0)->Prices(1), Money::fromDouble(60));
}

// The price a profit percent gives is worked out on the decimal values and rounded once to
// four decimals, half to even: 1.005 at 15 % is 1.15575 (the binary product lies below the
// half), 0.335 at 3 % is 0.34505 (it lies above). From the purchase price or from the cost;
// the saved unit holds it.
TEST_F(ItemModel, AProfitPercentPricesOnDecimalValues)
{
    struct Case {
        int Mode;
        double Base; // the purchase price (mode 1) or the unit's cost (mode 2)
        const char *Percent, *Price;
    };
    // 2.675 at 1 % is 2.70175, and the half goes to the even 2.7018. 0.335 at 3 % is 0.34505,
    // where the even neighbour is 0.3450, shown as 0.345; rounding halves up would give 0.3451. In
    // the last case the cost 160/17 must not be rounded first: 9.4118 at 15 % would end in 10.8236
    // instead of 10.8235.
    const Case cases[] = {
        {1, 1.005, "15", "1.1558"},  {1, 2.675, "1", "2.7018"},   {1, 19.99, "2.5", "20.4898"},
        {1, 0.335, "3", "0.345"},    {1, 80, "25", "100"},        {2, 2.675, "1", "2.7018"},
        {2, 160.0 / 17, "15", "10.8235"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.Base) + " at " + c.Percent + " %");
        auto item = NewItem();
        // The items of earlier cases stay stored, so each one needs a code of its own; a repeated
        // code would be refused.
        item->SetCode(QStringLiteral("PP%1").arg(++n));
        item->SetNameA(QStringLiteral("ربح"));
        TStoreItemUnit *u = item->Units()->Items(0);
        // In mode 2 the purchase price plays no part in the result; 1 is there to satisfy the
        // price check of Save.
        u->SetPPrice(c.Mode == 1 ? Money::fromDouble(c.Base) : Money::fromDouble(1));
        if (c.Mode == 2)
            u->SetUnitCost(c.Base);
        // The mode has to be set before the percent, since SetProfitPrc works out the price with
        // the mode in force at that moment.
        item->SetProfitToPriceM(c.Mode);
        item->SetProfitPrc(0, Money::fromString(QString::fromLatin1(c.Percent)));
        EXPECT_EQ(u->Prices(0).toString(), QString::fromLatin1(c.Price));
        ASSERT_TRUE(item->Save()) << item->ErrCode;
        // The cast drops the trailing zeros of a decimal column, so the stored value can be
        // compared as text with 0.345 or 100.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(Price1 AS DOUBLE) FROM stor_it_units WHERE ItemId=%1")
                             .arg(item->ItemId())),
                  QString::fromLatin1(c.Price));
    }
}

TEST_F(ItemModel, UsedItemsCannotBeDeleted)
{
    const quint32 used = SaveItem(QStringLiteral("1"), QStringLiteral("مستخدم"));
    const quint32 comp = SaveItem(QStringLiteral("2"), QStringLiteral("مكون"));
    const quint32 free = SaveItem(QStringLiteral("3"), QStringLiteral("حر"));
    const quint32 compound = SaveItem(QStringLiteral("4"), QStringLiteral("مركب"), 1, 2, inProduct);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitQty) VALUES (1, 1, %1, 3)").arg(used)), 1);
    // The second way to be in use: the item is a component of another one. It is the CompId side
    // that blocks the delete, with no document line involved.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_it_comp (ItemId, CompId, UnitId, UnitQty, Qty) VALUES (%1, %2, 1, 1, 1)")
                       .arg(compound)
                       .arg(comp)),
              1);
    for (quint32 id : {used, comp}) {
        auto item = NewItem();
        ASSERT_TRUE(item->Load(id) || item->ItemId() == id);
        int reported = 0;
        item->FOnValidateError = [&](int e) { reported = e; };
        EXPECT_FALSE(item->Delete());
        EXPECT_EQ(reported, ieItemUsed);
        // A refused delete leaves the object on its item, so the user can go on working with it.
        EXPECT_EQ(item->ItemId(), id);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items WHERE ItemId=%1").arg(id)), QStringLiteral("1"));
    }
    // The document line that made the item used must survive the attempt as well.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM doc_det")), QStringLiteral("1"));

    auto item = NewItem();
    item->Load(free);
    EXPECT_TRUE(item->Delete());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_units WHERE ItemId=%1").arg(free)), QStringLiteral("0"));
    auto fresh = NewItem();
    EXPECT_TRUE(fresh->Delete()); // never saved: nothing to delete
}

// A save that fails part-way leaves no rows behind and no ids in the object, so the next
// save writes everything again, including deletes and name changes of that save.
TEST_F(ItemModel, RolledBackSaveForgetsItsIdsAndKeepsItsWork)
{
    // The trigger makes the server refuse any new reorder row, which fails a save that is
    // otherwise valid. It fires because a reorder quantity is set below.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER no_reorders BEFORE INSERT ON stor_items_reorders FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'")),
              0);
    auto item = NewItem();
    item->SetCode(QStringLiteral("77"));
    item->SetNameA(QStringLiteral("صنف"));
    TStoreItemUnit *base = item->Units()->Items(0);
    base->SetPPrice(Money::fromDouble(1));
    base->SetPrices(0, Money::fromDouble(2));
    // The item gets something for each of the six tables checked after the retry, so that every
    // part has an id it could wrongly keep.
    ASSERT_TRUE(base->AddBarcode(QStringLiteral("6281000000017")));
    item->SetItemModel(QStringLiteral("M1"));
    item->StoreLocations()->SetStoreLocation(0, QStringLiteral("A-1"));
    item->ReOrders()->SetStoreQty(0, 5);

    EXPECT_FALSE(item->Save());
    // An id kept from a row that was rolled back would make the next save take that part for
    // stored and try to change a row that is not there. So the item, its unit, barcode, properties
    // and location must all be back at 0.
    EXPECT_EQ(item->ItemId(), 0u);
    EXPECT_TRUE(item->IsNew());
    EXPECT_EQ(base->DbId(), 0u);
    EXPECT_EQ(base->Barcodes().At(0).Idx, 0u);
    EXPECT_EQ(item->PropsValues()->DbId(), 0u);
    EXPECT_EQ(item->StoreLocations()->Entry(0)->FDbId, 0u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items")), QStringLiteral("0"));

    ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER no_reorders")), 0);
    ASSERT_TRUE(item->Save());
    const QString id = QString::number(item->ItemId());
    // Exactly one row in each table: 0 would mean a part was taken for already stored, 2 that the
    // failed save left something behind.
    for (const char *table : {"stor_items", "stor_it_units", "stor_items_barcode", "stor_items_props", "stor_it_locations",
                              "stor_items_reorders"}) {
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ItemId=%2").arg(QLatin1String(table), id)),
                  QStringLiteral("1"))
            << table;
    }

    // A stored item: a removed unit and a name change inside a failed save are not lost.
    TStoreItemUnit *box = item->Units()->AddUnit();
    box->SetUnitFactor(12);
    ASSERT_TRUE(item->Save());
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_units WHERE ItemId=") + id), QStringLiteral("2"));
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER no_reorders BEFORE INSERT ON stor_items_reorders FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'")),
              0);
    // Index 1 is the box added above; the base unit stays at 0.
    item->Units()->RemoveUnit(1);
    item->SetNameL(QStringLiteral("Pen"));
    // The trigger guards inserts only, so changing the stored quantity in place could pass it.
    // Clearing the quantity first forces a new row, and with it the failure this part needs.
    item->ReOrders()->SetStoreQty(0, 0);
    item->ReOrders()->SetStoreQty(0, 9); // cleared and set again: a new row
    EXPECT_FALSE(item->Save());
    // The rollback brings the removed unit's row back, so the object has to remember the removal
    // for the next save to carry it out.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_units WHERE ItemId=") + id), QStringLiteral("2"));
    ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER no_reorders")), 0);
    ASSERT_TRUE(item->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_units WHERE ItemId=") + id), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemNameL FROM stor_items WHERE ItemId=") + id), QStringLiteral("Pen"));
    // GROUP_CONCAT joins the quantities of all rows, so a leftover row with the old 5 would show
    // up next to the 9.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Reorder) FROM stor_items_reorders WHERE ItemId=") + id),
              QStringLiteral("9"));
}

// An item whose save raises after the item row was written (a picture store gone, say).
class TRaisingItem : public TStoreItem
{
public:
    using TStoreItem::TStoreItem;
    bool DoSave() override
    {
        // The item row is written first, so that the exception leaves something to roll back; a
        // refusal by the basic save is passed on as it is.
        if (!DoSaveBasic())
            return false;
        throw std::runtime_error("picture store unreachable");
    }
};

TEST_F(ItemModel, ASaveThatRaisesRollsBackAndSaysWhy)
{
    auto item = TStoreItem::Make<TRaisingItem>();
    int reported = 0;
    item->FOnValidateError = [&](int e) { reported = e; };
    item->SetCode(QStringLiteral("88"));
    item->SetNameA(QStringLiteral("صنف"));
    item->Units()->Items(0)->SetPPrice(Money::fromDouble(1));
    item->Units()->Items(0)->SetPrices(0, Money::fromDouble(2));
    // The exception must not leave Save: it becomes a false result with ieNotSaved, and its text
    // is handed on through ErrorMsg.
    EXPECT_FALSE(item->Save());
    EXPECT_EQ(reported, ieNotSaved);
    EXPECT_EQ(item->ErrorNo(), int(ieNotSaved));
    EXPECT_EQ(item->ErrorMsg(), QStringLiteral("picture store unreachable"));
    EXPECT_EQ(item->ItemId(), 0u);
    EXPECT_TRUE(item->IsNew());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items")), QStringLiteral("0"));
}

TEST_F(ItemModel, TextsLongerThanTheirColumnsAreRefusedWithTheFieldAndItsLimit)
{
    struct Case
    {
        const char *name;
        QString code, nameA, barcode;
        int limit; // 0: saved as typed
    };
    const QString ar = QStringLiteral("صنف");
    // Limits count characters, not bytes: 200 Arabic letters take 400 bytes in UTF-8 and are still
    // accepted, while 201 are refused. The case that saves has to stay last, because the refused
    // ones check that the table is empty.
    const std::vector<Case> cases = {
        {"code of 5000 characters", QString(5000, QLatin1Char('7')), ar, QString(), 50},
        {"Arabic name one over", QStringLiteral("1"), QStringLiteral("ص").repeated(201), QString(), 200},
        {"barcode one over", QStringLiteral("2"), ar, QString(101, QLatin1Char('9')), 100},
        {"all at their limits", QStringLiteral("ك").repeated(50), QStringLiteral("ص").repeated(200),
         QString(100, QLatin1Char('9')), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto item = NewItem();
        int reported = 0;
        item->FOnValidateError = [&](int e) { reported = e; };
        item->SetCode(c.code);
        item->SetNameA(c.nameA);
        item->Units()->Items(0)->SetPPrice(Money::fromDouble(1));
        item->Units()->Items(0)->SetPrices(0, Money::fromDouble(2));
        if (!c.barcode.isEmpty()) {
            ASSERT_TRUE(item->Units()->Items(0)->AddBarcode(c.barcode));
        }
        if (c.limit == 0) {
            ASSERT_TRUE(item->Save());
            // Found again by exactly what was typed.
            const QString id = QString::number(item->ItemId());
            // A code cut to fit its column would no longer match the typed text, so finding the
            // row by it shows that nothing was shortened.
            EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='%1'").arg(c.code)), id);
            EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemNameA FROM stor_items WHERE ItemId=") + id), c.nameA);
            EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemId FROM stor_items_barcode WHERE Barcode='%1'").arg(c.barcode)), id);
            continue;
        }
        EXPECT_FALSE(item->Save());
        EXPECT_EQ(reported, ieTextTooLong);
        ASSERT_EQ(item->ErrValues.size(), 2);
        // The first value names the field and the second gives its limit, which is what a message
        // to the user needs.
        EXPECT_FALSE(item->ErrValues.at(0).toString().isEmpty());
        EXPECT_EQ(item->ErrValues.at(1).toInt(), c.limit);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items")), QStringLiteral("0"));
    }
}

TEST_F(ItemModel, LoadReadsEveryPart)
{
    const quint32 id = SaveItem(QStringLiteral("12"), QStringLiteral("دفتر"));
    // Written by SQL, so that Load has to fetch these values from the row. The group bits 0x5 come
    // back as the text 5, and DontUse comes back as Deleted().
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_items SET ItemGroups=0x5, Vat=15, DontUse=1 WHERE ItemId=%1").arg(id)), 1);
    auto item = NewItem();
    ASSERT_TRUE(item->Load(id));
    EXPECT_EQ(item->Code(), QStringLiteral("12"));
    EXPECT_EQ(item->NameA(), QStringLiteral("دفتر"));
    EXPECT_EQ(item->Groups(), QStringLiteral("5"));
    EXPECT_EQ(item->Vat(), Money::fromDouble(15));
    EXPECT_TRUE(item->Deleted());
    EXPECT_EQ(item->Units()->Count(), 1);
    EXPECT_EQ(item->StoreLocations()->Count(), 1);
    // The table holds one item, so id + 100 does not exist, and Load has to answer false.
    EXPECT_FALSE(item->Load(id + 100));
}

} // namespace

namespace {

class ItemUpgrades : public storetest::StoresDbTest
{
};

TEST_F(ItemUpgrades, OlderItemTablesGainTheUnitAndProfitColumns)
{
    // The box below refers to unit 2, so that unit is stored first.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_units (UnitId, UnitCode, UnitNameA) VALUES (2, '2', 'علبة')")), 1);
    auto item = NewItem();
    item->SetCode(QStringLiteral("1"));
    item->SetNameA(QStringLiteral("قلم"));
    item->Units()->Items(0)->SetPPrice(Money::fromDouble(1));
    TStoreItemUnit *box = item->Units()->AddUnit();
    box->SetUnitId(2);
    box->SetUnitFactor(12);
    box->SetPrices(0, Money::fromDouble(30));
    item->Units()->ApplyFlag(box, ufSale);
    ASSERT_TRUE(item->Save());
    // The item is saved while the table is complete and the columns are dropped afterwards. That
    // gives the older layout with an item in it, whose unit data can now come only from its unit
    // rows.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE stor_items DROP COLUMN UnitsCount, DROP COLUMN UnitIdSale, "
                                  "DROP COLUMN UnitIdPurchase, DROP COLUMN ProfitPercent, DROP COLUMN DiscountPercent")),
              0);

    EXPECT_TRUE(TCustomStoreItem::UpgradeItemUnitsData(Engine.get()));
    // Sale unit 2 is the box that got ufSale, purchase unit 1 is the base unit, and the item has 2
    // units.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(UnitIdSale, ',', UnitIdPurchase, ',', UnitsCount) FROM stor_items")),
              QStringLiteral("2,1,2"));
    EXPECT_TRUE(TCustomStoreItem::UpgradeProfitPcent(Engine.get()));
    // SHOW COLUMNS returns a row only for a column that exists, so a result that is not empty
    // shows the dropped column is back.
    EXPECT_NE(Scalar(QStringLiteral("SHOW COLUMNS FROM stor_items LIKE 'DiscountPercent'")), QString());
    // A second start changes nothing.
    EXPECT_TRUE(TCustomStoreItem::UpgradeItemUnitsData(Engine.get()));
    EXPECT_TRUE(TCustomStoreItem::UpgradeProfitPcent(Engine.get()));
    // The upgraded table must still serve a normal load, with both units in place.
    auto again = NewItem();
    ASSERT_TRUE(again->Load(item->ItemId()));
    EXPECT_EQ(again->Units()->Count(), 2);
}

} // namespace
