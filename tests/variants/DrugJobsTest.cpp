// The pharmacy's item class and start-up jobs on a real database: the medicine nature and
// starter data, items made of the national drug list, and the batch and serial numbers of
// stock lines read again from the packs' rebuilt codes.

#include <QDate>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

#include "StoreDocsTestDb.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/config/LocalConfig.h"
#include "stores/PharmacyQrExtractor.h"
#include "variants/RegisterVariants.h"
#include "variants/pharma/StoreItemDrug.h"

namespace {

using namespace storetest;

class DrugJobsTest : public StoreDocsTest
{
protected:
    TDbObject Db{nullptr};
    void SetUp() override
    {
        StoreDocsTest::SetUp();
        Db.SetDbEngine(Engine.get());
    }
};

TEST_F(DrugJobsTest, ANewItemIsAMedicineSoldByExpiry)
{
    auto item = TCustomStoreItem::Make<TStoreItemDrug>(Engine.get());
    EXPECT_EQ(item->ItemType(), itExpireDate);
    EXPECT_EQ(item->ItemNature(), inMedicine);
    EXPECT_EQ(item->StoreMethod(), iwExpire);
}

TEST_F(DrugJobsTest, TheMedicineNatureIsAddedOnceAndTheStarterDataOnlyToAFewCategories)
{
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_names WHERE MainType=5 AND Id=13")), 0);
    QStringList asked;
    const auto scripts = [&asked](const QString &Name) {
        asked << Name;
        return QStringLiteral("INSERT INTO stor_cats (ItemCatCode, ItemCatNameA) VALUES ('P1', 'أدوية');\n"
                              "INSERT INTO stor_cats (ItemCatCode, ItemCatNameA) VALUES ('P2', 'مستحضرات');");
    };
    TStoreItemDrug::AddDrugType(&Db, scripts);
    TStoreItemDrug::AddDrugType(&Db, scripts);
    EXPECT_EQ(Count(QStringLiteral("admn_names"), QStringLiteral("MainType=5 AND Id=13 AND NameL='Medicine'")), 1);
    // One category at first: the script runs each time while fewer than 8 exist.
    EXPECT_EQ(asked, QStringList({QStringLiteral("PharmaData"), QStringLiteral("PharmaData")}));
    EXPECT_EQ(Count(QStringLiteral("stor_cats")), 5);

    // From 8 categories on the script is not even fetched.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_cats (ItemCatCode) VALUES ('X%1')").arg(i)), 1);
    asked.clear();
    TStoreItemDrug::AddDrugType(&Db, scripts);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("stor_cats")), 8);
}

TEST_F(DrugJobsTest, TheDrugListMakesMedicineItemsOnceWithPricesAndBarcodes)
{
    // The category and unit the list's items take (the pharmacy's starter data has them).
    ASSERT_GE(Exec(QStringLiteral("INSERT IGNORE INTO stor_cats (ItemCatId, ItemCatCode) VALUES (3, '3')")), 0);
    ASSERT_GE(Exec(QStringLiteral("INSERT IGNORE INTO stor_units (UnitId, UnitCode, UnitNameA) VALUES (3, '3', 'علبة')")),
              0);
    if (TBiRecordList *units = CacheManager().GetListByKey(204))
        units->Clear();
    ASSERT_GE(Exec(QStringLiteral("CREATE TABLE rsd_drug_list (DrugName VARCHAR(200), Price DECIMAL(12,4), "
                                  "GenericName VARCHAR(200), GTIN VARCHAR(20))")),
              0);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO rsd_drug_list VALUES ('بنادول 500', 12.5, 'Paracetamol', "
                                  "' 06281000000011 '), ('Augmentin', 33.3333, 'Amoxicillin', '06281000000028'), "
                                  "('Zyrtec', 7, 'Cetirizine', '')")),
              3);
    // A name longer than the item's name column makes no item (nothing is cut).
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE rsd_drug_list MODIFY DrugName VARCHAR(300)")), 0);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO rsd_drug_list VALUES ('%1', 1, 'Long', '')").arg(QString(201, QChar(u'د')))),
              1);
    EXPECT_EQ(TStoreItemDrug::AddRsdDrugs(&Db), 3);
    EXPECT_EQ(Count(QStringLiteral("stor_items"), QStringLiteral("ItemCode='10000003'")), 0);
    const QString made =
        Scalar(QStringLiteral(
            "SELECT GROUP_CONCAT(CONCAT_WS('|', i.ItemCode, i.ItemNameA, i.ItemNameL, i.Nature, i.ItemType, u.UnitId, "
            "u.Price1, u.PPrice, IFNULL(b.Barcode, '-'), p.Model) ORDER BY i.ItemCode SEPARATOR ';') FROM stor_items AS "
            "i JOIN stor_it_units AS u ON u.ItemId=i.ItemId LEFT JOIN stor_items_barcode AS b ON b.ItemId=i.ItemId "
            "LEFT JOIN stor_items_props AS p ON p.ItemId=i.ItemId WHERE i.ItemCode LIKE '1000000_'"));
    EXPECT_EQ(made, QStringLiteral("10000000|بنادول 500|بنادول 500|13|4|3|12.5000|10.0000|06281000000011|Paracetamol;"
                       "10000001|Augmentin|Augmentin|13|4|3|33.3333|26.6666|06281000000028|Amoxicillin;"
                       "10000002|Zyrtec|Zyrtec|13|4|3|7.0000|5.6000|-|Cetirizine"))
        << made.toStdString();
    // A second run finds every code taken and makes nothing.
    EXPECT_EQ(TStoreItemDrug::AddRsdDrugs(&Db), 0);
    EXPECT_EQ(Count(QStringLiteral("stor_items"), QStringLiteral("ItemCode LIKE '1000000_'")), 3);
}

TEST_F(DrugJobsTest, StockLinesAreReadAgainOnceFromTheirUnitsFirstValidGtin)
{
    const QString gtin13 = QStringLiteral("0628100000004");
    const QString gtin = gtin13 + TPharmacyQrExtractor::CalcGTIN14(gtin13);
    const QString other13 = QStringLiteral("0628100000005");
    const QString other = other13 + TPharmacyQrExtractor::CalcGTIN14(other13);
    const QString third13 = QStringLiteral("0628100000006");
    const QString third = third13 + TPharmacyQrExtractor::CalcGTIN14(third13);
    const quint32 a = Item(QStringLiteral("D1"));
    const quint32 b = Item(QStringLiteral("D2"));
    const quint32 c = Item(QStringLiteral("D3"));
    const qint64 doc = SaveDoc(TypeReceipt, {{a, 1, 5}, {b, 1, 5}, {c, 1, 5}});
    ASSERT_NE(doc, 0);
    const int expire = int(QDate(1899, 12, 30).daysTo(QDate(2027, 6, 30)));
    // The old reading kept the serial inside the batch text; the second line has no
    // barcode the reader accepts; the third line's numbers read back as they are.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE doc_det SET Expire=%1, BatchNo=IF(ItemId=%3, 'LONGBATCH1', "
                                  "'ABC12321XYZ98765'), SrNo=IF(ItemId=%3, 'S1', '') WHERE DocId=%2")
                       .arg(QString::number(expire), QString::number(doc), QString::number(c))),
              3);
    // A's unit: a short code first, then two GTINs; B's unit only a short code (a barcode is
    // one item's).
    for (const auto &[item, code] : std::vector<std::pair<quint32, QString>>{
             {a, QStringLiteral("123")}, {a, gtin}, {a, other}, {b, QStringLiteral("124")}, {c, third}})
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_items_barcode (ItemId, UnitId, UnitIdx, Barcode) SELECT u.ItemId, "
                                      "u.UnitId, u.Idx, '%1' FROM stor_it_units AS u JOIN doc_det AS d ON "
                                      "d.ItemId=u.ItemId AND d.UnitId=u.UnitId WHERE d.DocId=%2 AND u.ItemId=%3")
                           .arg(code, QString::number(doc), QString::number(item))),
                  1);
    TPharmacyQrExtractor expected;
    ASSERT_TRUE(expected.SetQR(QStringLiteral("01") + gtin + QStringLiteral("17270630") +
                               QStringLiteral("10ABC12321XYZ98765") + QStringLiteral("21")));
    ASSERT_NE(expected.LotNo() + QLatin1Char('|') + expected.SerialNo(), QStringLiteral("ABC12321XYZ98765|"));

    // One statement for the one line that changes: not one per GTIN of its unit, and none
    // for the line that would stay as it is.
    EXPECT_EQ(TStoreItemDrug::FixDocDrugQR(&Db), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(BatchNo, '|', SrNo) ORDER BY ItemId SEPARATOR ';') "
                                    "FROM doc_det WHERE DocId=%1")
                         .arg(doc)),
              expected.LotNo() + QLatin1Char('|') + expected.SerialNo() + QStringLiteral(";ABC12321XYZ98765|;LONGBATCH1|S1"));
    // Read again, the mended line would not change: nothing is written.
    EXPECT_EQ(TStoreItemDrug::FixDocDrugQR(&Db), 0);
}

TEST_F(DrugJobsTest, ThePharmacyRegistersItsJobsByName)
{
    const QStringList names = {QStringLiteral("TStoreItemDrug.AddDrugType"), QStringLiteral("TStoreItemDrug.AddRsdDrugs"),
                               QStringLiteral("TStoreItemDrug.FixDocDrugQR")};
    for (const QString &n : names)
        UpgradeSteps::Unregister(n);
    auto helper = std::make_unique<TAppHelper>();
    AppLocalConfig->SetValue(QStringLiteral("IsPharma"), QStringLiteral("yes"));
    registerVariants();
    for (const QString &n : names)
        EXPECT_FALSE(UpgradeSteps::IsRegistered(n)) << n.toStdString();
    AppLocalConfig->SetValue(QStringLiteral("IsPharma"), QStringLiteral("1"));
    registerVariants();
    AppLocalConfig->SetValue(QStringLiteral("IsPharma"), QString());
    for (const QString &n : names) {
        EXPECT_TRUE(UpgradeSteps::IsRegistered(n)) << n.toStdString();
        UpgradeSteps::Unregister(n);
    }
}

} // namespace
