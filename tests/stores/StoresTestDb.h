#pragma once

// A company database with the stores tables for the item tests: a database on the test
// server with the application-core and stores schema and their seed rows as they were made, the engine
// installed as the work engine, the store cached lists registered anew, and settings the
// test can change.

#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "foundation/BiRecords.h"
#include "foundation/Money.h"
#include "foundation/ScopedHook.h"
#include "foundation/SimpleStringList.h"
#include "foundation/db/EngineMySql.h"
#include "support/TestDbEngine.h"

class TStoreItem;
#include "documents/DocHelper.h"

namespace storetest {

using testdb::RunSqlFile;

// An amount, for short expectations.
inline Money M(double V) { return Money::fromDouble(V); }

class StoresDbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The files of sql/ the database is made of (once per test process; each case gets it
    // back as these files left it). A derived fixture adds its own.
    virtual QStringList SchemaFiles() const;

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
    // The process-wide slots the fixture fills, put back when the case ends.
    ScopedHook<TAbstractDbEngine *> FWorkHook;
    ScopedHook<TSettingsList *> FSettingsHook;
    ScopedHook<TLangOption> FLangHook;
    ScopedHook<TDocHelper *> FDocHelperHook;
};

} // namespace storetest
