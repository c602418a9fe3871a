#pragma once

// A company database with the ledger tables for the accounts tests: a database on the test
// server with every schema file of the source tree and the seed rows the ledger reads,
// the engine installed as the work engine, an application helper bound to it (settings, named
// SQL library), the document helper on it and the cached lists registered anew.

#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/ScopedHook.h"
#include "foundation/SimpleStringList.h"
#include "foundation/db/EngineMySql.h"
#include "support/TestDbEngine.h"

namespace acctest {

using testdb::RunSqlFile;

class AccountsDbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The files of sql/ the database is made of (once per test process; each case gets it
    // back as these files left it): every schema file in order and the seed rows of the
    // ledger. A derived fixture adds its own.
    virtual QStringList SchemaFiles() const;

    QString Scalar(const QString &Sql);
    int Exec(const QString &Sql) { return Engine->ExecuteSimpleQuery(Sql); }
    // Sets a company setting in memory and in admn_settings.
    void SetSetting(const QString &Name, const QString &Value);
    // Inserts an account row as it stands; its id.
    quint32 AddRow(const QString &Code, const QString &OrderCode, int CodeLen, int SubCount = 0, int Nature = 0,
                   const QString &NameL = QString());

    QString DbName;
    std::unique_ptr<TEngineMySql> Engine;
    std::unique_ptr<TAppHelper> Helper;
    std::unique_ptr<TDocHelper> DocHelper;

private:
    // The process-wide slots the fixture fills, put back when the case ends.
    ScopedHook<TAbstractDbEngine *> FWorkHook;
    ScopedHook<TLangOption> FLangHook;
    ScopedHook<TDocHelper *> FDocHelperHook;
};

} // namespace acctest
