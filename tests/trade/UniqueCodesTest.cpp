// A company of an older version gets the unique keys of its item codes, barcodes, customer
// and supplier codes at start; codes stored twice are listed to the user first, their rows
// left as they are and their keys added only once they are mended.

#include <gtest/gtest.h>

#include "TradeTestDb.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/MsgBox.h"
#include "foundation/DbObject.h"
#include "stores/StoreItem.h"
#include "trade/UniqueCodes.h"

using namespace tradetest;

namespace {

class UniqueCodesUpgrade : public TradeDbTest
{
protected:
    QString Keys()
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT CONCAT(TABLE_NAME, '.', INDEX_NAME, ':', NON_UNIQUE) "
                                     "ORDER BY CONCAT(TABLE_NAME, '.', INDEX_NAME, ':', NON_UNIQUE)) FROM "
                                     "information_schema.STATISTICS WHERE "
                                     "TABLE_SCHEMA=DATABASE() AND (INDEX_NAME LIKE '%\\_code' OR INDEX_NAME LIKE "
                                     "'%\\_barcode') AND TABLE_NAME IN ('stor_items', 'stor_items_barcode', "
                                     "'sal_customers')"));
    }
    // Runs the start-up step as the start-up does; the messages it showed, each with whether
    // the work connection was inside a transaction then.
    QStringList RunStep(bool *InTransaction)
    {
        QStringList shown;
        *InTransaction = false;
        ScopedHook<TAbstractDbEngine *> work(WorkDbEngine, Engine.get());
        ScopedHook<TMsgBox> answers(MsgBoxHookSlot(), [&](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                          TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            shown << Msg;
            *InTransaction = *InTransaction || Engine->InTransaction();
            return msbOk;
        });
        RegisterUniqueCodes();
        EXPECT_TRUE(UpgradeSteps::Run(QStringLiteral("TSalePurchModule.UpgradeUniqueCodes")));
        return shown;
    }
};

TEST_F(UniqueCodesUpgrade, DuplicatesAreListedAndKeptTheKeysComeOnceTheyAreMended)
{
    const QString made = Keys();
    EXPECT_EQ(made, QStringLiteral("sal_customers.IX_sal_customers_code:1,sal_customers.UX_sal_customers_code:0,"
                                   "stor_items.UX_stor_items_code:0,stor_items_barcode.UX_stor_items_barcode:0"));
    // The tables as an older version made them, with codes its saves stored twice.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE stor_items DROP INDEX UX_stor_items_code, ADD KEY IX_stor_items_code (ItemCode)")), 0);
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE stor_items_barcode DROP INDEX UX_stor_items_barcode, "
                                  "ADD KEY IX_stor_items_barcode_code (Barcode)")),
              0);
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE sal_customers DROP INDEX UX_sal_customers_code")), 0);
    const quint32 tea = Item(QStringLiteral("D1"));
    const quint32 coffee = Item(QStringLiteral("d1"));
    Item(QStringLiteral("E1"));
    for (const quint32 id : {tea, coffee})
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_items_barcode (ItemId, UnitId, UnitIdx, Barcode) SELECT ItemId, 1, "
                                      "Idx, '900' FROM stor_it_units WHERE ItemId=%1")
                           .arg(id)),
                  1);
    Party(QStringLiteral("5"), 2, 0);
    Party(QStringLiteral("5"), 2, 0);
    Party(QStringLiteral("5"), 1, 0); // a customer may have a supplier's code
    const QString rows = Scalar(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM stor_items), (SELECT COUNT(*) FROM "
                                               "stor_items_barcode), (SELECT COUNT(*) FROM sal_customers))"));

    bool inTransaction = false;
    QStringList shown = RunStep(&inTransaction);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(inTransaction);
    const QStringList lines = shown[0].split(QLatin1Char('\n'));
    EXPECT_EQ(lines.mid(1), (QStringList{QStringLiteral("Item code \"D1\": Item D1 / Item d1"),
                                         QStringLiteral("Barcode \"900\": Item D1 / Item d1"),
                                         QStringLiteral("Supplier code \"5\": Party 5 / Party 5")}))
        << shown[0].toStdString();
    // Nothing dropped or renamed, no key added over the duplicates.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM stor_items), (SELECT COUNT(*) FROM "
                                    "stor_items_barcode), (SELECT COUNT(*) FROM sal_customers))")),
              rows);
    EXPECT_EQ(Keys(), QStringLiteral("sal_customers.IX_sal_customers_code:1,stor_items.IX_stor_items_code:1,"
                                     "stor_items_barcode.IX_stor_items_barcode_code:1"));

    // The user mends the item code and the barcode in the item window's saver; the suppliers
    // stay: the next start lists them alone and adds the other keys.
    auto item = TStoreItem::Make<TStoreItem>(Engine.get());
    ASSERT_TRUE(item->Load(coffee));
    item->SetCode(QStringLiteral("D2"));
    item->Units()->Items(0)->RemoveBarcode(QStringLiteral("900"));
    ASSERT_TRUE(item->Save()) << item->ErrCode;
    shown = RunStep(&inTransaction);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("\nSupplier code \"5\": Party 5 / Party 5"))) << shown[0].toStdString();
    EXPECT_EQ(Keys(), QStringLiteral("sal_customers.IX_sal_customers_code:1,stor_items.UX_stor_items_code:0,"
                                     "stor_items_barcode.UX_stor_items_barcode:0"));

    ASSERT_EQ(Exec(QStringLiteral("UPDATE sal_customers SET CustCode='6' WHERE CustMainType=2 AND CustCode='5' LIMIT 1")), 1);
    shown = RunStep(&inTransaction);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Keys(), made);
    // The keys hold: a second row with a stored code is refused by the server.
    EXPECT_LT(Exec(QStringLiteral("INSERT INTO stor_items (ItemCode, ItemNameA) VALUES ('e1', 'x')")), 0);
    EXPECT_LT(Exec(QStringLiteral("INSERT INTO sal_customers (CustCode, CustNameA, CustMainType) VALUES ('6', 'x', 2)")), 0);
    // A further start finds nothing to do.
    EXPECT_TRUE(RunStep(&inTransaction).isEmpty());
}

} // namespace
