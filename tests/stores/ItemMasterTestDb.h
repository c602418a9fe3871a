#pragma once

// The item and store master-data windows over the store-window database with the
// master-data columns, the label designs and their texts, the application engine reading
// the built named-SQL library, and the item windows registered.

#include <QFile>

#include "StoreWinFixture.h"
#include "appcore/AppBaseEngine.h"
#include "support/TestEnv.h"

namespace storetest {

class ItemMasterTest : public StoreWinTest
{
protected:
    QStringList SchemaFiles() const override
    {
        return StoreWinTest::SchemaFiles() << QStringLiteral("sql/schema/06_stores_serials.sql")
                                           << QStringLiteral("sql/schema/06_stores_master.sql")
                                           << QStringLiteral("sql/seed/06_stores_master.sql");
    }
    void SetUp() override
    {
        StoreWinTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(AppEngine);
        ASSERT_TRUE(QFile::exists(testenv::sqlLibraryFile()));
        AppEngine->SetQueryDll(testenv::sqlLibraryFile());
    }
};

} // namespace storetest
