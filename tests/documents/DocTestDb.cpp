/*
 * Builds and tears down the database that each case of the derived fixtures works on. SetUp turns
 * the schema files and the fixture's own statements into one recipe, connects an engine to the
 * resulting database, then binds the application helper and the document helper to that engine.
 * Both helpers keep using the engine, so TearDown first puts the process-wide slots back and then
 * frees the objects in the reverse order of their making.
 */
#include "DocTestDb.h"

#include <QDir>
#include <QFile>

#include "foundation/SqlTemplates.h"
#include "support/TestDb.h"
#include "support/RecipeSteps.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"

namespace doctest {

QStringList DocDbTest::SchemaFiles() const
{
    return {QStringLiteral("sql/schema/03_appcore.sql"), QStringLiteral("sql/schema/03_appcore_company.sql"),
            QStringLiteral("sql/schema/03_appcore_masterdata.sql"), QStringLiteral("sql/schema/05_documents.sql"),
            QStringLiteral("sql/seed/03_appcore.sql")};
}

void DocDbTest::SetUp()
{
    // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, possibly
    // with empty pointers.
    ASSERT_TRUE(testdb::available()) << "the test database server is not running";
    testdb::Recipe recipe(QStringLiteral("documents"), SchemaFiles());
    testdb::addStatements(recipe, RecipeSql());
    Engine = testdb::connectRecipeDb(recipe, &DbName);
    ASSERT_TRUE(Engine && Engine->Connected());
    Helper = std::make_unique<TAppHelper>();
    Helper->SetDbEngine(Engine.get());
    if (AppEngine && QFile::exists(testenv::sqlLibraryFile()))
        AppEngine->SetQueryDll(testenv::sqlLibraryFile());
    Helper->SetLang(loLatin);
    FLangHook.Install(WorkLang, loLatin);
    Helper->GetSettings();
    DocHelper = std::make_unique<TDocHelper>(Engine.get());
    FDocHelperHook.Install(FDocHelper, DocHelper.get());
}

void DocDbTest::TearDown()
{
    FDocHelperHook.Reset();
    FLangHook.Reset();
    DocHelper.reset();
    Helper.reset();
    Engine.reset();
}

QString DocDbTest::Scalar(const QString &Sql)
{
    const QVariant v = Engine->GetValue(Sql, 0);
    return v.isValid() ? v.toString() : QString();
}

void DocDbTest::SetSetting(const QString &Name, const QString &Value)
{
    ASSERT_TRUE(DocHelper->SetAppSettings(Name, Value));
}

} // namespace doctest
