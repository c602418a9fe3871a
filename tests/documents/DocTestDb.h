#pragma once

// A company database for the document framework's tests: a fresh database on the test
// server with the core and document tables, a connected engine, a TAppHelper bound to it
// and the document helper on the same engine.

#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "foundation/db/EngineMySql.h"

namespace doctest {

// Runs the statements of a file of the source tree's sql/ folder.
bool RunSqlFile(TAbstractDbEngine &e, const QString &RelPath);

class DocDbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString Scalar(const QString &Sql);
    int Exec(const QString &Sql) { return Engine->ExecuteSimpleQuery(Sql); }
    // Sets a company setting in memory (and in admn_settings).
    void SetSetting(const QString &Name, const QString &Value);

    QString DbName;
    std::unique_ptr<TEngineMySql> Engine;
    std::unique_ptr<TAppHelper> Helper;
    std::unique_ptr<TDocHelper> DocHelper;
};

} // namespace doctest
