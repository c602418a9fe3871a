/*
 * Builds a company database in the shape of an older version, runs the upgrade steps of
 * TSafesModule on it, and reads information_schema and the rows back to see what changed. Both
 * tests connect through the same recipe, wrap the engine in a TDbObject and hand that to the
 * static steps. Each step is run twice, because a start-up may meet a database that already has
 * the change: the second run must succeed and leave the result as it was.
 */
#include <gtest/gtest.h>

#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/resources/ResEngine.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "safes/RegisterSafes.h"
#include "safes/SafeDoc.h"
#include "safes/SafesModule.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"
#include "trade/TradeSql.h"

namespace {

// A company database of an older version: no cheques, no VAT records of vouchers, no VAT
// number of expense clients, no internal flag of documents.
testdb::Recipe oldRecipe()
{
    testdb::Recipe r(QStringLiteral("safesold"),
                     {QStringLiteral("sql/schema/03_appcore.sql"), QStringLiteral("sql/schema/03_appcore_company.sql"),
                      QStringLiteral("sql/schema/03_appcore_masterdata.sql"), QStringLiteral("sql/schema/05_documents.sql"),
                      QStringLiteral("sql/schema/05_documents_money.sql"),
                      QStringLiteral("sql/schema/05_documents_posting.sql")});
    r.MakeKey = QStringLiteral("safes-old-1");
    // The schema scripts create both columns, so they are dropped afterwards to reach the older
    // shape. The test is >= 0 because a statement that reports no affected rows still counts as
    // done; a failed first ALTER skips the second and makes the recipe fail.
    r.Make = [](TEngineMySql &E, const QString &) {
        return E.ExecuteSimpleQuery(QStringLiteral("ALTER TABLE saf_clients DROP COLUMN VatNo")) >= 0
               && E.ExecuteSimpleQuery(QStringLiteral("ALTER TABLE docs DROP COLUMN InternalFlag")) >= 0;
    };
    return r;
}

TEST(SafesUpgradeTest, AnOlderDatabaseGainsTheSafesTablesOnce)
{
    ASSERT_TRUE(testdb::available());
    QString name;
    auto engine = testdb::connectRecipeDb(oldRecipe(), &name);
    ASSERT_TRUE(engine && engine->Connected());
    TResEngine lib(testenv::sqlLibraryFile());
    ASSERT_TRUE(lib.IsLoaded());
    // The lambda holds lib by reference. lib is declared before the hook and so is destroyed after
    // it, which keeps the reference valid for as long as the hook exists.
    ScopedHook<std::function<QString(const QString &)>> reader(FTradeSqlReader,
                                                               [&](const QString &N) { return lib.GetRawSql(N); });
    ScopedHook<bool> upgraded(VatDocIsUpgraded, false);
    TDbObject db(engine.get());
    // Counts matching columns in this database by its name, as information_schema covers the whole
    // server. A missing table gives 0 just like a missing column, so one call checks both.
    auto has = [&](const QString &Table, const QString &Column) {
        return engine
                   ->GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA='%1' "
                                             "AND TABLE_NAME='%2' AND COLUMN_NAME='%3'")
                                  .arg(name, Table, Column))
                   .toInt()
               > 0;
    };
    ASSERT_TRUE(TSafesModule::UpgradeVatSafeDoc(&db));
    EXPECT_TRUE(has(QStringLiteral("saf_clients"), QStringLiteral("VatNo")));
    EXPECT_TRUE(has(QStringLiteral("docs"), QStringLiteral("InternalFlag")));
    EXPECT_TRUE(has(QStringLiteral("docs_safes_vat"), QStringLiteral("SupplierTaxNo")));
    EXPECT_FALSE(VatDocIsUpgraded) << "what this run made counts at the next start";
    // The second call plays the next start: it finds the columns and the VAT table in place and
    // now sets the flag that the first call left false.
    ASSERT_TRUE(TSafesModule::UpgradeVatSafeDoc(&db));
    EXPECT_TRUE(VatDocIsUpgraded);

    // The tables and first rows; a first row deleted by the company does not come back.
    ASSERT_TRUE(TSafesModule::UpgradeTables(&db));
    EXPECT_TRUE(has(QStringLiteral("bnk_checks"), QStringLiteral("CheckDueDate")));
    EXPECT_EQ(engine->GetValue(QStringLiteral("SELECT DocNoFormat FROM admn_doc_types WHERE DocTypeId=501")).toString(),
              QStringLiteral("{S}/#####"));
    // Needs at least one deleted row, which proves that the first run put Id 2 there. One row is
    // then left; were it added again by the second run, the count below would be 2.
    ASSERT_GE(engine->ExecuteSimpleQuery(QStringLiteral("DELETE FROM bnk_bacc_types WHERE Id=2")), 1);
    ASSERT_TRUE(TSafesModule::UpgradeTables(&db));
    EXPECT_EQ(engine->GetValue(QStringLiteral("SELECT COUNT(*) FROM bnk_bacc_types")).toInt(), 1);
}

// A database made before the index by safe and document gets it, in place of the one by safe
// alone, from the step the start-up runs by name; a second run changes nothing.
TEST(SafesUpgradeTest, TheVoucherLinesGainTheirIndexBySafeAndDocument)
{
    ASSERT_TRUE(testdb::available());
    QString name;
    auto engine = testdb::connectRecipeDb(oldRecipe(), &name);
    ASSERT_TRUE(engine && engine->Connected());
    // The scripts already create the newer index, so it is exchanged for the one on SafeId alone
    // to give the step something to do.
    ASSERT_GE(engine->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE docs_safes DROP INDEX IX_docs_safes_safe_doc, ADD "
                                                        "INDEX IX_docs_safes_safe (SafeId)")),
              0);
    // Yields one string of index:column pairs in column order. The LIKE pattern matches the old
    // index name as well as the new, so an old index left behind would show up in the comparison.
    const QString indexes = QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT(INDEX_NAME, ':', COLUMN_NAME) ORDER BY INDEX_NAME, SEQ_IN_INDEX) FROM "
        "information_schema.STATISTICS WHERE TABLE_SCHEMA='%1' AND TABLE_NAME='docs_safes' AND INDEX_NAME LIKE "
        "'IX_docs_safes_safe%'")
                                .arg(name);
    registerSafes();
    EXPECT_TRUE(UpgradeSteps::IsRegistered(QStringLiteral("TSafesModule.UpgradeSafeIndexes")));
    TDbObject db(engine.get());
    for (int run = 1; run <= 2; ++run) {
        ASSERT_TRUE(TSafesModule::UpgradeSafeIndexes(&db)) << run;
        EXPECT_EQ(engine->GetValue(indexes).toString(),
                  QStringLiteral("IX_docs_safes_safe_doc:SafeId,IX_docs_safes_safe_doc:DocId"))
            << run;
    }
}

} // namespace
