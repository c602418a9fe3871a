// A database of an earlier version gains the tables of the money and party lists at start,
// with their first rows once.

#include <gtest/gtest.h>

#include "DocTestDb.h"
#include "documents/MoneyLists.h"

namespace {

using MoneyTablesUpgrade = doctest::DocDbTest;

TEST_F(MoneyTablesUpgrade, TablesAreMadeAndTheFirstRowsWrittenOnce)
{
    ASSERT_EQ(Scalar(QStringLiteral("SHOW TABLES LIKE 'saf_safes'")), QString());
    TDbObject db(Engine.get());
    ASSERT_TRUE(UpgradeMoneyTables(&db)) << db.ErrorMsg().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM saf_otherside_types")), QStringLiteral("10"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(PmId ORDER BY PmId) FROM saf_pay_methods")),
              QStringLiteral("1,2,3,4"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM saf_clients_types WHERE CTypeId IN (0, 1)")),
              QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VatSlicPercent FROM glob_vat_slices WHERE VatSlicCode='S'")),
              QStringLiteral("15.0000"));

    // A method the company deleted stays deleted at the next start.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM saf_pay_methods WHERE PmId=3")), 1);
    ASSERT_TRUE(UpgradeMoneyTables(&db));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(PmId ORDER BY PmId) FROM saf_pay_methods")),
              QStringLiteral("1,2,4"));
}

} // namespace
