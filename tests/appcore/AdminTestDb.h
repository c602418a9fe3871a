#pragma once

// A company database for the administration tests: the core and company tables with
// their first rows, the administration services installed, the working database known
// to the application engine.

#include "../controls/GuiFixture.h"
#include "AppcoreTestDb.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/admin/AdminEngine.h"

namespace apptest {

class AdminDbTest : public AppDbTest
{
protected:
    QStringList SchemaFiles() const override
    {
        return AppDbTest::SchemaFiles()
               << QStringLiteral("sql/schema/03_appcore_company.sql")
               << QStringLiteral("sql/seed/03_appcore_company.sql");
    }
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        AppDbTest::SetUp();
        AppBaseEngine->SetWorkDb(DbName);
        Helper->GetSettings();
        Helper->LoadDbStrings();
        // The engine's settings saver, for this test only.
        Saver.Install(FSaveAppSetting, [](const QString &Name, const QString &Value, int SettingId) {
            return SaveAppSetting(Name, Value, SettingId);
        });
        RegisterCacheList<TCacheLstUserDataType>(QStringLiteral("TCacheLstUserDataType"));
    }
    void TearDown() override
    {
        Saver.Reset();
        AppDbTest::TearDown();
    }
    ScopedHook<std::function<bool(const QString &, const QString &, int)>> Saver;
    QStringList Shown() const
    {
        QStringList l;
        for (const auto &m : Msgs->Shown)
            l << m.Text;
        return l;
    }
};

} // namespace apptest
