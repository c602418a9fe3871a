// Units of an item: flags, price completion, renumbering, barcodes and GTIN.

#include <gtest/gtest.h>

#include "StoresTestDb.h"
#include "stores/StoreItem.h"

namespace {

using storetest::StoresDbTest;

// Fixture that adds a box and a carton to the unit the base schema already has (id 1, Piece), so
// an item can have three different units.
class ItemUnits : public StoresDbTest
{
protected:
    void SetUp() override
    {
        StoresDbTest::SetUp();
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_units (UnitId, UnitCode, UnitNameA, UnitNameL) VALUES "
                                      "(2, '2', 'علبة', 'Box'), (3, '3', 'كرتون', 'Carton')")),
                  2);
    }
    // An item with units of factors 1, 12 and 24 (unit ids 1, 2, 3).
    std::unique_ptr<TStoreItem> ThreeUnits()
    {
        // NewItem already brings the base unit with factor 1, so the loop adds only the other two.
        // The item is not saved; a test that needs its rows saves it itself.
        auto item = NewItem();
        item->SetCode(QStringLiteral("1"));
        item->SetNameA(QStringLiteral("ماء"));
        for (int i = 0; i < 2; ++i) {
            TStoreItemUnit *u = item->Units()->AddUnit();
            u->SetUnitId(quint8(i + 2));
            u->SetUnitFactor(i == 0 ? 12 : 24);
        }
        return item;
    }
};

TEST_F(ItemUnits, NewItemHasOneBaseUnitWithEveryFlag)
{
    auto item = NewItem();
    ASSERT_EQ(item->Units()->Count(), 1);
    TStoreItemUnit *u = item->Units()->Items(0);
    EXPECT_EQ(u->UnitId(), 1);
    EXPECT_EQ(u->UnitNo(), 1);
    EXPECT_EQ(u->UnitFactor(), 1);
    EXPECT_EQ(u->GetAL(loLatin), QStringLiteral("Piece"));
    const quint32 id = SaveItem(QStringLiteral("1"), QStringLiteral("قلم"));
    // 7 is 1 + 2 + 4: the only unit of an item carries all three flags.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UnitFlag FROM stor_it_units WHERE ItemId=%1").arg(id)), QStringLiteral("7"));
    // No WHERE is needed because only the item from SaveItem is in the table; the one from NewItem
    // above was never saved.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(UnitIdSale, UnitIdPurchase, UnitsCount) FROM stor_items")),
              QStringLiteral("111"));
}

TEST_F(ItemUnits, FlagsMoveAndUnitsRenumber)
{
    auto item = ThreeUnits();
    TStoreUnits *units = item->Units();
    // A flag belongs to one unit at a time: giving the sale flag to index 1 takes it from index 0,
    // while the purchase flag stays where it was.
    units->ApplyFlag(1, ufSale);
    EXPECT_FALSE(units->Items(0)->HasFlag(ufSale));
    EXPECT_TRUE(units->Items(0)->HasFlag(ufPurch));
    EXPECT_TRUE(units->Items(1)->HasFlag(ufSale));
    EXPECT_EQ(units->IndexOfFlag(ufSale), 1);

    // Indexes count from 0 and UnitNo from 1. Removing the unit of factor 12 moves the one of
    // factor 24 from number 3 to 2, leaving no gap.
    units->RemoveUnit(1);
    ASSERT_EQ(units->Count(), 2);
    EXPECT_EQ(units->Items(0)->UnitNo(), 1);
    EXPECT_EQ(units->Items(1)->UnitNo(), 2);
    EXPECT_EQ(units->Items(1)->UnitFactor(), 24);
}

TEST_F(ItemUnits, MissingPricesAreCompletedPerBaseUnit)
{
    auto item = ThreeUnits();
    TStoreUnits *units = item->Units();
    // The purchase price is entered on the box, so it is the source for the others: 120 / 12 = 10
    // per piece, and 24 * 10 = 240 for the carton. The sale flag is still on the base unit, whose
    // 2 gives 24 and 48.
    units->ApplyFlag(1, ufPurch);
    units->Items(1)->SetPPrice(Money::fromDouble(120));
    units->Items(0)->SetPrices(0, Money::fromDouble(2));
    item->SetProfitPrc(0, Money::fromDouble(12.5));
    // A profit percentage does not fill a blank price: level 1 has 10 percent here and is still
    // expected blank below.
    item->SetProfitPrc(1, Money::fromDouble(10));
    // Save completes the prices in this same object, so the loop below reads them without loading
    // the item again.
    ASSERT_TRUE(item->Save()) << item->ErrCode;

    const double pprice[3] = {10, 120, 240};
    const double price[3] = {2, 24, 48};
    for (int i = 0; i < 3; ++i) {
        TStoreItemUnit *u = units->Items(i);
        EXPECT_EQ(u->PPrice(), Money::fromDouble(pprice[i])) << i;
        EXPECT_EQ(u->Prices(0), Money::fromDouble(price[i])) << i;
        // Prices 2 to 5 were left blank: they stay blank on every unit.
        for (int l = 1; l < 5; ++l)
            EXPECT_EQ(u->Prices(l), Money()) << i << " level " << l;
        // A completed unit also gets its cost from the purchase price; the unit whose price was
        // typed keeps cost 0, as checked after the loop.
        if (i != 1) {
            EXPECT_EQ(u->UnitCost(), pprice[i]) << i;
        }
    }
    EXPECT_EQ(units->Items(1)->UnitCost(), 0.0);
    // Price1 and Price5 are the columns of levels 0 and 4.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ROUND(PPrice), '/', ROUND(Price1), '/', ROUND(Price5)) ORDER BY "
                                    "UnitNo) FROM stor_it_units")),
              QStringLiteral("10/2/0,120/24/0,240/48/0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ProfitPercent FROM stor_items")), QStringLiteral("[12.5,10,0,0,0]"));

    // Entered prices stay as they are on the next validation.
    units->Items(2)->SetPrices(0, Money::fromDouble(45));
    int code = 0;
    ASSERT_TRUE(units->Validate(code));
    EXPECT_EQ(units->Items(2)->Prices(0), Money::fromDouble(45));
}

// A completed price is the unit's factor times the price per base unit, rounded once to four
// decimals on the decimal values: a box of 4 bought at 1.015 makes a piece of 0.25375, a pack
// of 8 sold at 19.99 a piece of 2.49875, whose binary values lie below the half; a pack of 6
// at 0.5001 and 1.9999 spreads a third (3 of it at 0.99995).
TEST_F(ItemUnits, CompletedPricesAreRoundedOnceOnDecimalValues)
{
    struct Case {
        // Factors are those of the two units added after the base unit. Purch and Sale are unit
        // indexes, 0 being the base unit, and name the unit the price is typed on.
        int Factors[2], Purch, Sale;
        double PPrice, Price;
        const char *PPrices, *Prices;
    };
    // Each price comes from the unrounded price per piece: 19.99 / 8 * 4 is 9.995, whereas 4 times
    // the rounded 2.4988 would be 9.9952. An exact half goes to the even fourth decimal: 0.5001 /
    // 6 * 3 = 0.25005 becomes 0.25, but 1.9999 / 6 * 3 = 0.99995 becomes 1.
    const Case cases[] = {
        {{4, 8}, 1, 2, 1.015, 19.99, "0.2538,1.015,2.03", "2.4988,9.995,19.99"},
        {{6, 3}, 1, 1, 0.5001, 1.9999, "0.0834,0.5001,0.25", "0.3333,1.9999,1"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        auto item = NewItem();
        // Both cases save into the same database, so each item gets its own code, U1 and U2.
        item->SetCode(QStringLiteral("U%1").arg(++n));
        item->SetNameA(QStringLiteral("علب"));
        TStoreUnits *units = item->Units();
        for (int i = 0; i < 2; ++i) {
            TStoreItemUnit *u = units->AddUnit();
            u->SetUnitId(quint8(i + 2));
            u->SetUnitFactor(c.Factors[i]);
        }
        units->ApplyFlag(c.Purch, ufPurch);
        units->ApplyFlag(c.Sale, ufSale);
        units->Items(c.Purch)->SetPPrice(Money::fromDouble(c.PPrice));
        units->Items(c.Sale)->SetPrices(0, Money::fromDouble(c.Price));
        ASSERT_TRUE(item->Save()) << item->ErrCode;
        // The cast to DOUBLE drops trailing zeros, so 1.0150 reads as 1.015 in the expected text.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CAST(PPrice AS DOUBLE) ORDER BY UnitNo) FROM stor_it_units "
                                        "WHERE ItemId=%1")
                             .arg(item->ItemId())),
                  QString::fromLatin1(c.PPrices));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CAST(Price1 AS DOUBLE) ORDER BY UnitNo) FROM stor_it_units "
                                        "WHERE ItemId=%1")
                             .arg(item->ItemId())),
                  QString::fromLatin1(c.Prices));
    }
}

TEST_F(ItemUnits, BarcodesAreUniqueAcrossItems)
{
    const quint32 other = SaveItem(QStringLiteral("9"), QStringLiteral("آخر"));
    {
        // The inner block saves 111 and lets its item go, so the clash below can only be found in
        // the database.
        auto o = NewItem();
        ASSERT_TRUE(o->Load(other));
        ASSERT_TRUE(o->Units()->Items(0)->AddBarcode(QStringLiteral("111")));
        ASSERT_TRUE(o->Save());
    }
    auto item = ThreeUnits();
    QList<int> errors;
    item->FOnValidateError = [&](int e) { errors << e; };
    TStoreItemUnit *u = item->Units()->Items(0);
    // Spaces around the text are ignored, so this is the 111 of the other item.
    EXPECT_FALSE(u->AddBarcode(QStringLiteral(" 111 ")));
    EXPECT_TRUE(u->AddBarcode(QStringLiteral("222")));
    // 222 is not saved yet; the clash is with another unit of the same item in memory.
    EXPECT_FALSE(item->Units()->Items(1)->AddBarcode(QStringLiteral("222")));
    // A blank barcode is refused without reporting an error, which is why only two errors are
    // expected.
    EXPECT_FALSE(u->AddBarcode(QStringLiteral("   ")));
    EXPECT_EQ(errors, (QList<int>{ieDupBarcode, ieDupBarcode}));
    EXPECT_EQ(u->GetBarCode(), QStringLiteral("222"));
}

TEST_F(ItemUnits, SingleBarcodeFieldAndGtin)
{
    auto item = NewItem();
    TStoreItemUnit *u = item->Units()->Items(0);
    u->SetBarCode(QString()); // nothing to remove, nothing added
    EXPECT_EQ(u->Barcodes().Count(), 0);
    EXPECT_EQ(u->GetGTIN(), QStringLiteral("Invalid GTIN"));
    u->SetBarCode(QStringLiteral("628100000001"));
    EXPECT_EQ(u->GetGTIN(), QStringLiteral("Invalid GTIN")); // 12 digits
    // With a single barcode present, SetBarCode replaces it, so the count stays 1. The 13 digits
    // are then filled up to the 14 of a GTIN with a leading zero.
    u->SetBarCode(QStringLiteral("6281000000017"));
    EXPECT_EQ(u->Barcodes().Count(), 1);
    EXPECT_EQ(u->GetGTIN(), QStringLiteral("06281000000017"));
    u->AddBarcode(QStringLiteral("123"));
    EXPECT_EQ(u->GetGTIN(), QStringLiteral("06281000000017")); // the first counts
    u->SetBarCode(QStringLiteral("999")); // two barcodes: the single field changes nothing
    EXPECT_EQ(u->GetBarCode(), QStringLiteral("6281000000017\n123"));
    // Back to one barcode, so the single field works again, and an empty text removes the last
    // one.
    u->RemoveBarcode(QStringLiteral("123"));
    u->SetBarCode(QString());
    EXPECT_EQ(u->Barcodes().Count(), 0);

    QString serial;
    double expiry = 0;
    // In GS1 codes (01) is the GTIN, (17) the expiry date as YYMMDD, (10) the batch and (21) the
    // serial number. The GTIN becomes the unit's barcode with its leading zero kept.
    EXPECT_TRUE(u->DecodeMedicineQR(QStringLiteral("(01)09506000134352(17)240200(10)ABC123(21)XYZ98765"), serial, expiry));
    EXPECT_EQ(u->GetBarCode(), QStringLiteral("09506000134352"));
    EXPECT_EQ(serial, QStringLiteral("XYZ98765"));
    EXPECT_GT(expiry, 0);
}

TEST_F(ItemUnits, ReplacedBarcodeKeepsItsRow)
{
    auto item = NewItem();
    item->SetCode(QStringLiteral("1"));
    item->SetNameA(QStringLiteral("قلم"));
    TStoreItemUnit *u = item->Units()->Items(0);
    u->SetPPrice(Money::fromDouble(1));
    u->SetPrices(0, Money::fromDouble(2));
    u->AddBarcode(QStringLiteral("AAA"));
    u->AddBarcode(QStringLiteral("BBB"));
    ASSERT_TRUE(item->Save());
    // The row number before the change, to be compared after the replacement is saved.
    const QString idx = Scalar(QStringLiteral("SELECT Idx FROM stor_items_barcode WHERE Barcode='AAA'"));

    auto again = NewItem();
    ASSERT_TRUE(again->Load(item->ItemId()));
    TStoreItemUnit *v = again->Units()->Items(0);
    ASSERT_EQ(v->GetBarCode(), QStringLiteral("AAA\nBBB"));
    // Refused because the unit already has BBB; AAA stays and can be replaced by the next call.
    EXPECT_FALSE(v->ReplaceBarcode(QStringLiteral("AAA"), QStringLiteral("BBB")));
    // The new text goes in as typed, a quote or a "%2" in it included.
    EXPECT_TRUE(v->ReplaceBarcode(QStringLiteral("AAA"), QStringLiteral("O'Brien AB%2CD")));
    EXPECT_TRUE(v->RemoveBarcode(QStringLiteral("BBB")));
    ASSERT_TRUE(again->Save());
    // One row is left: the old number of AAA with the new text. The replacement changed the row
    // instead of deleting and inserting, and the row of BBB is gone.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Idx, '=', Barcode)) FROM stor_items_barcode")),
              idx + QStringLiteral("=O'Brien AB%2CD"));
}

TEST_F(ItemUnits, FactorOfAUsedUnitStays)
{
    Set(QStringLiteral("NoModifyUsedItemUnit"), QStringLiteral("1"));
    auto item = ThreeUnits();
    item->Units()->Items(0)->SetPPrice(Money::fromDouble(1));
    item->Units()->Items(0)->SetPrices(0, Money::fromDouble(2));
    ASSERT_TRUE(item->Save());
    // A document line with unit 2 is what makes that unit used; the carton, unit 3, appears in no
    // document.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO doc_det (ItemId, UnitId, UnitFactor, UnitQty) VALUES (%1, 2, 12, 1)")
                       .arg(item->ItemId())),
              1);
    QList<int> errors;
    item->FOnValidateError = [&](int e) { errors << e; };
    // The used unit keeps 12 and reports ieUsedUnit, while the unused carton takes its new factor.
    item->Units()->Items(1)->SetUnitFactor(10);
    item->Units()->Items(2)->SetUnitFactor(30);
    EXPECT_EQ(item->Units()->Items(1)->UnitFactor(), 12);
    EXPECT_EQ(item->Units()->Items(2)->UnitFactor(), 30);
    EXPECT_EQ(errors, (QList<int>{ieUsedUnit}));
    // Unit 2 is already in the item, so adding it again is refused with ieDupUnit; 9 is not and
    // passes silently. A factor of 0 is refused with ieUnitFactor.
    EXPECT_FALSE(item->_ValidateNewUnit(2));
    EXPECT_TRUE(item->_ValidateNewUnit(9));
    EXPECT_FALSE(item->_ValidateUnitFactor(1, 0));
    EXPECT_EQ(errors, (QList<int>{ieUsedUnit, ieDupUnit, ieUnitFactor}));
}

} // namespace
