#pragma once

// A company database for the document framework's tests: a database on the test server
// with the core and document tables as they were made, a connected engine, a TAppHelper bound to it
// and the document helper on the same engine.

#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/EngineMySql.h"
#include "support/TestDbEngine.h"

namespace doctest {

// Every right on a module: open, add, change, delete and print.
constexpr int AllRights = 1 | 2 | 4 | 8 | 16;

using testdb::RunSqlFile;

class DocDbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The files of sql/ the database is made of (once per test process; each case gets it
    // back as these files left it). A derived fixture adds its own.
    virtual QStringList SchemaFiles() const;
    // Statements run after the files, once with the database: tables and document types of
    // the tests' own that every case of the fixture starts from.
    virtual QStringList RecipeSql() const { return {}; }

    QString Scalar(const QString &Sql);
    int Exec(const QString &Sql) { return Engine->ExecuteSimpleQuery(Sql); }
    // Sets a company setting in memory (and in admn_settings).
    void SetSetting(const QString &Name, const QString &Value);

    QString DbName;
    std::unique_ptr<TEngineMySql> Engine;
    std::unique_ptr<TAppHelper> Helper;
    std::unique_ptr<TDocHelper> DocHelper;

private:
    // The process-wide slots the fixture fills, put back when the case ends.
    ScopedHook<TLangOption> FLangHook;
    ScopedHook<TDocHelper *> FDocHelperHook;
};

} // namespace doctest
