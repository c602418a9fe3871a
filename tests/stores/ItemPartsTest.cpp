// Components, locations, reorder levels and properties of an item.

#include <gtest/gtest.h>

#include "StoresTestDb.h"
#include "stores/StoreItem.h"

namespace {

using storetest::StoresDbTest;

// Drives an item's parts through memory, tables and back: components, store locations, reorder
// levels and properties. The database cases build items with NewItem or SaveItem, change the part
// objects the item hands out, save, then read the tables with Scalar and in several places load
// the item again. The fixture adds nothing to StoresDbTest, and several checks count a whole
// table, so they rely on the case's own items being the sole source of rows there. The ceramic
// case at the end works on a property object alone, without a database.
class ItemParts : public StoresDbTest
{
};

TEST_F(ItemParts, ComponentsPriceTheCompoundItem)
{
    // The third figure is the purchase price and is the one the components are summed by. The
    // fourth differs on purpose of the sum: with 3 and 12 the total below would be 18 instead of
    // 15.
    SaveItem(QStringLiteral("C1"), QStringLiteral("برغي"), 2.5, 3);
    SaveItem(QStringLiteral("C2"), QStringLiteral("صامولة"), 10, 12);
    SaveItem(QStringLiteral("S1"), QStringLiteral("تركيب"), 1, 5, inService);

    auto item = NewItem();
    item->SetCode(QStringLiteral("K1"));
    item->SetNameA(QStringLiteral("طقم"));
    item->SetItemNature(inProduct);
    // This 40 is not the PPrice checked below; that one follows from the components.
    item->Units()->Items(0)->SetPrices(0, Money::fromDouble(40));
    TItemCompList *comps = item->Components();
    // An unknown code gives nullptr rather than an empty entry, so callers must test the result
    // before using it.
    EXPECT_EQ(comps->AddItem(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(comps->AddItem(QStringLiteral("S1")), nullptr); // a service holds no stock
    // The code is found despite the spaces around it, and the entry reports the stored code. A
    // fresh entry starts as one piece of unit 1.
    TItemComp *a = comps->AddItem(QStringLiteral(" C1 "));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Qty(), 1);
    EXPECT_EQ(a->UnitQty(), Money::fromDouble(1));
    EXPECT_EQ(a->UnitId(), 1);
    EXPECT_EQ(a->ItemCode(), QStringLiteral("C1"));
    TItemComp *b = comps->AddItem(QStringLiteral("C2"));
    a->SetUnitQty(Money::fromDouble(4));
    b->SetUnitQty(Money::fromDouble(0.5));
    // 2.5 x 4 + 10 x 0.5 = 15. The item's first unit carries the same figure before Save is
    // called.
    EXPECT_EQ(comps->GetUnitCost(), Money::fromDouble(15));
    EXPECT_EQ(item->Units()->Items(0)->PPrice(), Money::fromDouble(15));
    ASSERT_TRUE(item->Save()) << item->ErrCode;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_comp WHERE ItemId=%1").arg(item->ItemId())),
              QStringLiteral("2"));

    auto again = NewItem();
    ASSERT_TRUE(again->Load(item->ItemId()));
    ASSERT_EQ(again->Components()->Count(), 2);
    EXPECT_EQ(again->Components()->Items(0)->UnitQty(), Money::fromDouble(4));
    // Taking the last entry out first keeps index 0 valid for the second call.
    again->Components()->RemoveItem(1);
    again->Components()->RemoveItem(0);
    ASSERT_TRUE(again->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_comp")), QStringLiteral("0"));
}

// A component costs its unit's price times its quantity, to four decimals, half to even on
// the decimal values: the binary products of 1.015 x 0.25 and 0.0105 x 0.1 lie below their
// half, that of 4.3215 x 0.3 above it. The compound item is saved at its components' cost.
TEST_F(ItemParts, AComponentCostsItsPriceTimesItsQuantityToFourDecimals)
{
    // Figures are kept as text so that the quantity and the expected cost reach Money in decimal
    // form. The price alone passes through a double, as SaveItem is given one.
    struct Comp {
        const char *PPrice, *Qty;
    };
    struct Case {
        std::vector<Comp> Comps;
        const char *Cost;
    };
    // Exact products and their rounding: 0.25375 goes up to 0.2538 because 7 is odd, 0.00105 stays
    // at 0.0010 and 1.29645 at 1.2964 because the digit kept is even. Case four shows that each
    // component is rounded before the sum: 0.2538 + 3.5018 = 3.7556, whereas the unrounded sum is
    // 3.7555. Case five shows that nothing is cut to two decimals on the way: 1.005 + 1.005 =
    // 2.0100.
    const Case cases[] = {
        {{{"1.015", "0.25"}}, "0.2538"},
        {{{"0.0105", "0.1"}}, "0.0010"},
        {{{"4.3215", "0.3"}}, "1.2964"},
        {{{"1.015", "0.25"}, {"2.3345", "1.5"}}, "3.7556"},
        {{{"0.335", "3"}, {"1.005", "1"}}, "2.0100"},
    };
    int n = 0;
    for (const Case &c : cases) {
        auto item = NewItem();
        const QString code = QStringLiteral("K%1").arg(++n);
        SCOPED_TRACE(code.toStdString());
        item->SetCode(code);
        item->SetNameA(QStringLiteral("طقم ") + code);
        item->SetItemNature(inProduct);
        item->Units()->Items(0)->SetPrices(0, Money::fromDouble(40));
        int k = 0;
        for (const Comp &x : c.Comps) {
            // Codes are built from the item's own, such as K4C1 and K4C2, because the cases share
            // one database and would otherwise meet each other's components.
            const QString comp = QStringLiteral("%1C%2").arg(code).arg(++k);
            SaveItem(comp, QStringLiteral("مكون"), QString::fromLatin1(x.PPrice).toDouble(), 50);
            TItemComp *added = item->Components()->AddItem(comp);
            ASSERT_NE(added, nullptr);
            added->SetUnitQty(Money::fromString(QString::fromLatin1(x.Qty)));
        }
        ASSERT_TRUE(item->Save()) << item->ErrCode;
        // Compared as text, so the four stored decimals count too: 0.0010, not 0.001.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT PPrice FROM stor_it_units WHERE ItemId=%1").arg(item->ItemId())),
                  QString::fromLatin1(c.Cost));
        auto again = NewItem();
        ASSERT_TRUE(again->Load(item->ItemId()));
        EXPECT_EQ(again->Components()->GetUnitCost(), Money::fromString(QString::fromLatin1(c.Cost)))
            << again->Components()->GetUnitCost().toString().toStdString();
    }
}

TEST_F(ItemParts, LocationsAndReorderLevelsWriteOnlyWhatChanged)
{
    // Must come before the load, since the location and reorder lists are filled with one entry
    // per store at that time. Store 1 is already there, which makes two.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL) VALUES "
                                  "(2, '2', 'فرعي', 'Branch store')")),
              1);
    const quint32 id = SaveItem(QStringLiteral("1"), QStringLiteral("قلم"));
    auto item = NewItem();
    ASSERT_TRUE(item->Load(id));
    // Both pointers stay in use after the item is loaded again, so the case relies on Load
    // refilling the same list objects.
    TItemLocations *locs = item->StoreLocations();
    TItemReorders *reorders = item->ReOrders();
    ASSERT_EQ(locs->Count(), 2);
    // The first argument is a position in the list, not a store id: position 0 is store 1 and
    // position 1 is store 2, as the rows read back show.
    locs->SetStoreLocation(0, QStringLiteral("رف ٣"));
    reorders->SetStoreQty(1, 20);
    ASSERT_TRUE(item->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(StoreId, ':', Location) FROM stor_it_locations")), QStringLiteral("1:رف ٣"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(StoreId, ':', Reorder) FROM stor_items_reorders")), QStringLiteral("2:20"));

    ASSERT_TRUE(item->Load(id));
    // Both lists come back with their own values, each store on its own entry.
    EXPECT_EQ(locs->Location(0), QStringLiteral("رف ٣"));
    EXPECT_EQ(locs->Location(1), QString());
    EXPECT_EQ(reorders->Reorder(0), 0);
    EXPECT_EQ(reorders->Reorder(1), 20);
    // FDbId is 0 for an entry without a row. Each list now has one entry with a row and one
    // without, and the four edits below clear both kinds.
    EXPECT_NE(locs->Entry(0)->FDbId, 0u);
    EXPECT_EQ(reorders->Entry(0)->FDbId, 0u);
    locs->SetStoreLocation(0, QString()); // a row: deleted
    locs->SetStoreLocation(1, QString()); // no row: nothing
    reorders->SetStoreQty(0, 0);          // no row: nothing
    reorders->SetStoreQty(1, 0);          // a row: deleted
    ASSERT_TRUE(item->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_locations")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items_reorders")), QStringLiteral("0"));

    // A store made later is listed for the item on the next load, in store-code order.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA) VALUES (3, '0', 'جديد')")), 1);
    ASSERT_TRUE(item->Load(id));
    ASSERT_EQ(locs->Count(), 3);
    // Code '0' sorts before '1' and '2', so the new store takes position 0 and moves the others
    // along. A position kept from before a load may therefore mean another store afterwards.
    EXPECT_EQ(locs->Entry(0)->FStoreId, 3);
}

TEST_F(ItemParts, PropertiesRowOnlyWhenThereIsSomethingToKeep)
{
    const quint32 id = SaveItem(QStringLiteral("1"), QStringLiteral("قميص"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items_props")), QStringLiteral("0"));
    auto item = NewItem();
    ASSERT_TRUE(item->Load(id));
    // An item without a properties row loads with empty values instead of failing.
    EXPECT_TRUE(item->ItemModel().isEmpty());
    EXPECT_FALSE(item->PropsValues()->HaveValues());

    QList<int> changes;
    item->FOnDataChange = [&](int c) { changes << c; };
    item->PropsValues()->SetValues(QStringLiteral("1"), QStringLiteral("أحمر"));
    EXPECT_EQ(changes, (QList<int>{11}));
    // Cleared so that the next call starts from an unmodified state. Setting the value already
    // held must neither raise the event nor turn the flag on again.
    item->PropsValues()->SetModified(false);
    int events = 0;
    item->PropsValues()->OnPropModify = [&](TBaseItemProps *, int) { ++events; };
    item->PropsValues()->SetValues(QStringLiteral("1"), QStringLiteral("أحمر"));
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(item->PropsValues()->Modified());

    item->SetItemModel(QStringLiteral("X-1"));
    item->PropsValues()->SetSpecifications(QStringLiteral("قطن"));
    ASSERT_TRUE(item->Save());
    // The colour is in the row although the flag was cleared after it was set: the row takes the
    // current values, not just the latest edits. Properties are written as key=value.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(Model, '|', Specifications, '|', Props) FROM stor_items_props")),
              QStringLiteral("X-1|قطن|1=أحمر"));

    // The nature is set first because the setters depend on it. A service drops the model but
    // keeps specifications, while a note drops specifications as well.
    auto service = NewItem();
    service->SetItemNature(inService);
    service->SetItemModel(QStringLiteral("ignored"));
    service->PropsValues()->SetSpecifications(QStringLiteral("kept"));
    EXPECT_TRUE(service->ItemModel().isEmpty());
    EXPECT_EQ(service->PropsValues()->Specifications(), QStringLiteral("kept"));
    auto note = NewItem();
    note->SetItemNature(inNote);
    note->PropsValues()->SetSpecifications(QStringLiteral("ignored"));
    EXPECT_TRUE(note->PropsValues()->Specifications().isEmpty());
}

TEST(ItemPropsCeramic, CartonAndPackageFigures)
{
    TCustomProps props;
    TPropsCeramic *c = props.Ceramic();
    // The figures follow from each other: 0.6 x 0.6 = 0.36 for a slab, x 4 = 1.44 for a carton, x
    // 50 = 72 for a package. The weight is 30 x 50 / 1000 = 1.5, and the sale factor is the
    // inverse of the carton's 1.44.
    c->SetValueF(0, 0.6);
    c->SetValueF(1, 0.6);
    c->SetValueI(2, 4);
    c->SetValueF(3, 30);
    c->SetValueI(5, 50);
    EXPECT_DOUBLE_EQ(c->SlabArea(), 0.36);
    EXPECT_DOUBLE_EQ(c->CartonMeters(), 1.44);
    EXPECT_DOUBLE_EQ(c->PackageMeters(), 72);
    EXPECT_DOUBLE_EQ(c->PackageWeight(), 1.5);
    EXPECT_DOUBLE_EQ(props.SaleUntFactor(), 1 / 1.44);
    // The numbered setters and the text keys reach the same values: what was set at index 2 is
    // read here by key.
    EXPECT_EQ(props.GetValues(QStringLiteral("cr.csc")), QStringLiteral("4"));

    // Without ceramic figures the factor falls back to 1, unless one is stored as text under its
    // own key.
    TCustomProps plain;
    EXPECT_DOUBLE_EQ(plain.SaleUntFactor(), 1);
    plain.SetValues(QStringLiteral("SaleUntFactor"), QStringLiteral("0.25"));
    EXPECT_DOUBLE_EQ(plain.SaleUntFactor(), 0.25);
}

} // namespace
