#pragma once

// A company database for the application core's tests: a database on the test server
// with the core tables and seed rows, as they were made, a connected engine, and a
// TAppHelper bound to it. Message boxes are answered by a scripted hook that records what was shown.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "appcore/AppBaseHelper.h"
#include "controls/MsgBox.h"
#include "foundation/BiRecords.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/EngineMySql.h"
#include "support/TestDbEngine.h"

namespace apptest {

// Every message shown, and the answer the next question gets (Yes unless changed).
struct ShownMsg
{
    QString Text;
    TMsgBoxIcon Icon;
};
struct MsgRecorder
{
    QList<ShownMsg> Shown;
    TMsgBoxButton Answer = msbYes;
    ScopedHook<TMsgBox> Hook;

    MsgRecorder();
    ~MsgRecorder();
    QString LastText() const { return Shown.isEmpty() ? QString() : Shown.last().Text; }
};

using testdb::RunSqlFile;

class AppDbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The files of sql/ the database is made of (once per test process; each case gets it
    // back as these files left it). A derived fixture adds its own.
    virtual QStringList SchemaFiles() const;
    // Statements run after the files, once with the database: tables of the tests' own that
    // every case of the fixture starts from.
    virtual QStringList RecipeSql() const { return {}; }

    // Value of the first column of the first row, as text.
    QString Scalar(const QString &Sql);
    int Exec(const QString &Sql) { return Engine->ExecuteSimpleQuery(Sql); }

    QString DbName;
    std::unique_ptr<TEngineMySql> Engine;
    std::unique_ptr<TAppHelper> Helper;
    std::unique_ptr<MsgRecorder> Msgs;

private:
    // The process-wide language the fixture sets, put back when the case ends.
    ScopedHook<TLangOption> FLangHook;
};

} // namespace apptest
