/*
 * Builds and takes down the database environment that the application core's tests run in. SetUp
 * names the SQL files and extra statements as a recipe, connects an engine to the database made
 * from it, and binds a helper to that engine. The virtual SchemaFiles and RecipeSql let derived
 * fixtures extend the recipe. Messages are recorded from before the connection until after
 * everything else is gone.
 */
#include "AppcoreTestDb.h"

#include "appcore/UserPassword.h"

#include <QDir>
#include <QFile>

#include "foundation/SqlTemplates.h"
#include "support/TestDb.h"
#include "support/RecipeSteps.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"

namespace apptest {

MsgRecorder::MsgRecorder()
{
    Hook.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon Icon, const QString &,
                                    TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        // Answer is read at each call, so a test can change it between two questions.
        Shown.append({Msg, Icon});
        return Answer;
    });
}

MsgRecorder::~MsgRecorder() = default;

QStringList AppDbTest::SchemaFiles() const
{
    return {QStringLiteral("sql/schema/03_appcore.sql"), QStringLiteral("sql/seed/03_appcore.sql")};
}

void AppDbTest::SetUp()
{
    ASSERT_TRUE(testdb::available()) << "the test database server is not running";
    // Few iterations keep the password hashes of the tests fast.
    TUserPassword::SetIterations(TUserPassword::MinIterations);
    Msgs = std::make_unique<MsgRecorder>();
    testdb::Recipe recipe(QStringLiteral("appcore"), SchemaFiles());
    testdb::addStatements(recipe, RecipeSql());
    Engine = testdb::connectRecipeDb(recipe, &DbName);
    ASSERT_TRUE(Engine && Engine->Connected());
    Helper = std::make_unique<TAppHelper>();
    Helper->SetDbEngine(Engine.get());
    if (AppEngine && QFile::exists(testenv::sqlLibraryFile()))
        AppEngine->SetQueryDll(testenv::sqlLibraryFile());
    Helper->SetLang(loLatin);
    // Set through a hook because the language is process-wide; TearDown puts the old one back.
    FLangHook.Install(WorkLang, loLatin);
    Helper->GetSettings();
    Helper->LoadDbStrings();
}

void AppDbTest::TearDown()
{
    FLangHook.Reset();
    // The helper holds a plain pointer to the engine, so it has to go first. The recorder goes
    // last and still catches messages shown on the way.
    Helper.reset();
    Engine.reset();
    Msgs.reset();
}

QString AppDbTest::Scalar(const QString &Sql)
{
    const QVariant v = Engine->GetValue(Sql, 0);
    // A missing value gives an empty string, so a test cannot tell it from a stored empty text.
    return v.isValid() ? v.toString() : QString();
}

} // namespace apptest
