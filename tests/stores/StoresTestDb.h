#pragma once

// A company database with the stores tables for the item tests: a fresh database on the
// test server, the application-core and stores schema with their seed rows, the engine
// installed as the work engine, the store cached lists registered anew, and settings the
// test can change.

#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "foundation/SimpleStringList.h"
#include "foundation/db/EngineMySql.h"

class TStoreItem;
#include "documents/DocHelper.h"

namespace storetest {

// Runs the statements of a file of the source tree's sql/ folder.
bool RunSqlFile(TAbstractDbEngine &e, const QString &RelPath);
// Makes the stores tables and seed rows in the engine's database.
bool MakeStoresDb(TAbstractDbEngine &e);

class StoresDbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString Scalar(const QString &Sql);
    int Exec(const QString &Sql) { return Engine->ExecuteSimpleQuery(Sql); }
    void Set(const QString &Name, const QString &Value) { Settings.SetValues(Name, Value); }
    // A new item object (made in two steps).
    std::unique_ptr<TStoreItem> NewItem();
    // Saves an item with a code, an Arabic name and base-unit prices; its id.
    quint32 SaveItem(const QString &Code, const QString &NameA, double PPrice = 1, double Price1 = 2,
                     int Nature = 1);

    QString DbName;
    std::unique_ptr<TEngineMySql> Engine;
    TSettingsList Settings;
    std::unique_ptr<TDocHelper> DocHelper;

private:
    TAbstractDbEngine *FOldWork = nullptr;
    TSettingsList *FOldSettings = nullptr;
};

} // namespace storetest
