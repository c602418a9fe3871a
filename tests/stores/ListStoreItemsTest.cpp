// The bulk price list and the items importer on a real server.

#include "StoresTestDb.h"

#include "stores/ItemsDataImporterCSV.h"
#include "stores/ListStoreItems.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreItem.h"

using namespace storetest;

namespace {

class ListStoreItemsTest : public StoresDbTest
{
protected:
    // An item with purchase price PPrice, sale price 1 Price1 and cost Cost; its id.
    quint32 Priced(const QString &Code, double PPrice, double Price1, double Cost = 0)
    {
        const quint32 id = SaveItem(Code, QStringLiteral("صنف ") + Code, 1, Price1);
        EXPECT_EQ(Exec(QStringLiteral("UPDATE stor_it_units SET PPrice=%1, Cost=%2 WHERE ItemId=%3")
                           .arg(QString::number(PPrice), QString::number(Cost), QString::number(id))),
                  1);
        return id;
    }
    static Money M(double V) { return Money::fromDouble(V); }
};

// Prices and profit percents follow each other from the purchase price, or from the cost
// where there is no purchase price.
TEST_F(ListStoreItemsTest, PricesAndProfitsFollowEachOther)
{
    Priced(QStringLiteral("1"), 80, 90);
    Priced(QStringLiteral("2"), 0, 55, 50);
    Priced(QStringLiteral("3"), 0, 10, 0);
    TListStoreItems list(loArabic);
    ASSERT_EQ(list.LoadList(1, 3), 3);
    TListStoreItem *a = list.Items(0), *b = list.Items(1), *c = list.Items(2);
    EXPECT_EQ(b->Cost(), M(50));

    list.FPriceModifyProfite = true;
    a->SetPrices(0, M(100));
    EXPECT_EQ(a->ProfitPrc(0), M(25));
    b->SetPrices(0, M(60));
    EXPECT_EQ(b->ProfitPrc(0), M(20));
    c->SetPrices(0, M(12));
    EXPECT_EQ(c->ProfitPrc(0), Money()) << "no base: nothing recomputed";

    list.FPriceModifyProfite = false;
    list.FProfiteModifyPrice = true;
    b->SetProfitPrc(1, M(10));
    EXPECT_EQ(b->Prices(1), M(55));

    // Both ways on: the recomputed profit does not change the price again.
    list.FPriceModifyProfite = true;
    a->SetPrices(2, M(99.99));
    EXPECT_EQ(a->Prices(2), M(99.99));
    EXPECT_EQ(a->ProfitPrc(2), M(24.9875));
}

TEST_F(ListStoreItemsTest, FormulasApplyToTheSelectedRows)
{
    Priced(QStringLiteral("1"), 80, 90);
    Priced(QStringLiteral("2"), 40, 50);
    Priced(QStringLiteral("3"), 10, 20);
    TListStoreItems list(loArabic);
    ASSERT_EQ(list.LoadList(QString()), 3);
    list.SellectAll();
    list.Items(2)->SetSelected(false);
    EXPECT_EQ(list.SelectedCount(), 2);
    EXPECT_TRUE(list.ModifyPrices(5, 0, Money(), M(1.25)));
    EXPECT_EQ(list.Items(0)->Prices(0), M(100));
    EXPECT_EQ(list.Items(1)->Prices(0), M(50));
    EXPECT_EQ(list.Items(2)->Prices(0), M(20)) << "not selected";

    const Money price4 = list.Items(0)->Prices(3);
    list.Items(2)->SetProfitPrc(3, M(7));
    EXPECT_FALSE(list.CopyProfits(3));
    EXPECT_FALSE(list.CopyProfits(-1));
    EXPECT_EQ(list.Items(0)->ProfitPrc(3), Money());
    EXPECT_TRUE(list.CopyProfits(2));
    EXPECT_EQ(list.Items(0)->ProfitPrc(3), M(7));
    EXPECT_EQ(list.Items(0)->Prices(3), price4) << "copied profits leave the prices";
    list.TogalSelected();
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_FALSE(list.ModifyItemsCat(999));
}

// A saved row keeps four decimals of its prices, its name as typed and its groups as whole
// bytes; the cost is never written.
TEST_F(ListStoreItemsTest, SavedRowsKeepTheirValuesExactly)
{
    const quint32 id = Priced(QStringLiteral("1"), 80, 90, 33);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_cats (ItemCatId, ItemCatCode, ItemCatNameA) VALUES (2, '2', 'ب')")), 1);
    ItemCatsList()->Load();
    TListStoreItems list(loLatin);
    ASSERT_EQ(list.LoadList(QStringLiteral("SELECT ItemId FROM stor_items")), 1);
    TListStoreItem *r = list.Items(0);
    EXPECT_EQ(r->Groups(), QStringLiteral("0"));
    r->SetPrices(0, M(10.1267));
    r->SetPPrice(M(7.5));
    r->SetUnitCost(M(1));
    r->SetGroups(QStringLiteral("5"));
    r->SetAL(loLatin, QStringLiteral("Bob's \"best\" \\ tea"));
    r->SetProfitPrc(4, M(12.5));
    list.SellectAll();
    EXPECT_TRUE(list.ModifyItemsCat(2));
    EXPECT_EQ(r->ItemCat(), 2u);
    ASSERT_TRUE(list.GetModified());
    ASSERT_TRUE(list.Save());
    EXPECT_FALSE(list.GetModified());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(Price1, ' ', PPrice, ' ', Cost) FROM stor_it_units WHERE ItemId=%1").arg(id)),
              QStringLiteral("10.1267 7.5000 33"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ItemNameL, '|', ItemGroups, '|', ItemCatId) FROM stor_items WHERE "
                                    "ItemId=%1")
                         .arg(id)),
              QStringLiteral("Bob's \"best\" \\ tea|5|2"));
    auto item = NewItem();
    ASSERT_TRUE(item->Load(id));
    EXPECT_EQ(item->ProfitPrc(4), M(12.5));
}

// ---- the items importer --------------------------------------------------------------

class ItemsImporterTest : public StoresDbTest
{
protected:
    std::unique_ptr<TItemsDataImporterCSV> Importer(const QByteArray &Csv)
    {
        auto imp = NewImporter<TItemsDataImporterCSV>(cstComma, QChar());
        imp->SetIsUtf8(true);
        imp->LoadFromBytes(Csv);
        // code 1, Arabic name 2, unit 3, purchase 4, sale 5, barcode 6.
        const int cols[11] = {1, 2, 0, 0, 4, 5, 3, 0, 6, 0, 0};
        for (int f = 0; f < 11; ++f)
            imp->SetMyFieldsCols(f, cols[f]);
        return imp;
    }
};

// Every figure is kept as the file writes it or the row is refused, with its line and its
// reason: a price that is not plainly one amount ("12,50" where "," groups thousands) is
// never read 100 times larger, a negative price is not stored, and an item whose barcode
// another item holds is not stored without it.
TEST_F(ItemsImporterTest, UnitsAreMadeOnceAndEveryFigureIsKeptOrTheRowRefused)
{
    auto imp = Importer(QStringLiteral("T,قديم,,1,2,6281\n"
                                       "I1,شاي,Carton,\"1,250.5\",1500,\n"
                                       "I2,قهوة,carton,10,12,6281\n"
                                       "I3,,Carton,1,2,\n"
                                       "I4,هيل,Carton,\"12,50\",20,\n"
                                       "I5,بن,Box,-3,20,\n"
                                       "I6,سكر,Carton,1.5,\"1,2,3\",")
                            .toUtf8());
    imp->SetQuoteCharType(qctDouble);
    imp->Import(1);
    const QString log = imp->Log().join(QLatin1Char('|'));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_units WHERE UnitNameA='Carton'")), QStringLiteral("1"));
    const QString unit = Scalar(QStringLiteral("SELECT UnitId FROM stor_units WHERE UnitNameA='Carton'"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UnitCode FROM stor_units WHERE UnitId=%1").arg(unit)), unit)
        << "a made unit's code is its id";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(u.UnitId, ' ', PPrice, ' ', Price1) FROM stor_it_units AS u INNER JOIN "
                                    "stor_items AS i ON i.ItemId=u.ItemId WHERE i.ItemCode='I1'")),
              unit + QStringLiteral(" 1250.5000 1500.0000"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ItemCode ORDER BY ItemCode) FROM stor_items")),
              QStringLiteral("I1,T"));
    // No unit is made for a refused row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_units WHERE UnitNameA='Box'")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Barcode) FROM stor_items_barcode")), QStringLiteral("6281"));
    struct Refusal
    {
        const char *Text;
    } refusals[] = {
        {"Line 3: Invalid Data :Duplicate Unit Barcode I2"},
        {"Line 3: I2 : the barcode \"6281\" is already used; the row was not stored"},
        {"Line 4: Invalid Data :NoNameA I3"},
        {"Line 5: I4 : \"Purchase price\" is not one amount in \"12,50\" (decimal separator \".\")"},
        {"Line 6: I5 : \"Purchase price\" may not be below zero (-3)"},
        {"Line 7: I6 : \"Sale price 1\" is not one amount in \"1,2,3\" (decimal separator \".\")"},
    };
    for (const Refusal &r : refusals)
        EXPECT_TRUE(imp->Log().contains(QString::fromUtf8(r.Text))) << r.Text << "\n" << log.toStdString();
    EXPECT_EQ(imp->CountsText(), QStringLiteral("Lines read: 7, stored: 2, refused: 5"));

    // A file whose amounts are written with a decimal comma reads "12,50" as 12.50.
    auto comma = Importer(QStringLiteral("C1;هيل;Carton;12,50;1.234,5;").toUtf8());
    comma->SetColSeparatorType(cstSemiColon);
    comma->SetDecimalSep(QLatin1Char(','));
    comma->Import(1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(PPrice, ' ', Price1) FROM stor_it_units AS u INNER JOIN stor_items AS i "
                                    "ON i.ItemId=u.ItemId WHERE i.ItemCode='C1'")),
              QStringLiteral("12.5000 1234.5000"))
        << comma->Log().join(QLatin1Char('|')).toStdString();
}

// The amounts of a file, read by its own decimal separator: one amount or nothing.
TEST(ImportAmounts, OneAmountByTheFilesDecimalSeparatorOrNone)
{
    struct Case
    {
        const char *Text;
        char Sep;
        bool Ok;
        const char *Value;
    } cases[] = {
        {"1250.5", '.', true, "1250.5"},   {"1,250.5", '.', true, "1250.5"},
        {"1,234,567.25", '.', true, "1234567.25"}, {"12,50", '.', false, "0"},
        {"1,2,3", '.', false, "0"},      {"1.2.3", '.', false, "0"},
        {"12a", '.', false, "0"},        {"", '.', true, "0"},
        {"-3", '.', true, "-3"},         {" 7 ", '.', true, "7"},
        {"12,50", ',', true, "12.5"},      {"1.234,5", ',', true, "1234.5"},
        {"1,250.5", ',', false, "0"},    {"12.50", ',', false, "0"},
        {".5", '.', false, "0"},         {"5.", '.', false, "0"},
    };
    for (const Case &c : cases) {
        Money v = Money::fromRaw(1);
        EXPECT_EQ(TDataImporterCSV::ReadAmount(QString::fromUtf8(c.Text), QLatin1Char(c.Sep), v), c.Ok) << c.Text;
        EXPECT_EQ(v.toString(), QString::fromUtf8(c.Value)) << c.Text;
    }
}

// A file imported again stores nothing twice: a row whose code is stored already is skipped,
// its item and its barcode left as they are, and the log names the item that holds the code.
TEST_F(ItemsImporterTest, AFileImportedTwiceStoresItsItemsOnce)
{
    const QByteArray csv = QStringLiteral("K1,شاي,Carton,1,2,7001\nK2,قهوة,Carton,3,4,7002").toUtf8();
    auto first = Importer(csv);
    first->Import(1);
    EXPECT_EQ(first->SkippedCount(), 0);
    ASSERT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ItemCode ORDER BY ItemCode) FROM stor_items")),
              QStringLiteral("K1,K2"));
    // The second run has other prices and a row the first lacked.
    auto second = Importer(QStringLiteral("k1,شاي جديد,Carton,9,9,7001\nK2,قهوة,Carton,9,9,7002\nK3,هيل,Carton,5,6,7003")
                               .toUtf8());
    second->Import(1);
    EXPECT_EQ(second->SkippedCount(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ItemCode ORDER BY ItemCode) FROM stor_items")),
              QStringLiteral("K1,K2,K3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Barcode ORDER BY Barcode) FROM stor_items_barcode")),
              QStringLiteral("7001,7002,7003"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(i.ItemNameA, ' ', u.Price1) FROM stor_items AS i INNER JOIN "
                                    "stor_it_units AS u ON u.ItemId=i.ItemId WHERE i.ItemCode='K1'")),
              QStringLiteral("شاي 2.0000"));
    const QString log = second->Log().join(QLatin1Char('|'));
    EXPECT_TRUE(log.contains(QStringLiteral("k1 : the code is already used by the item \"شاي\"; the row was skipped")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("K2 : the code is already used by the item \"قهوة\"")))
        << log.toStdString();
}

TEST_F(ItemsImporterTest, AutomaticCodesIgnoreTheCodeColumn)
{
    Set(QStringLiteral("ItemAutoCode"), QStringLiteral("1"));
    SaveItem(QString(), QStringLiteral("أول"));
    auto imp = Importer(QStringLiteral("X9,شاي,,1,2,\nX9,قهوة,,1,2,").toUtf8());
    imp->Import(1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ItemCode ORDER BY ItemId) FROM stor_items")), QStringLiteral("1,2,3"));
}

} // namespace
