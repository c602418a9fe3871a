#include "DocTestDb.h"

#include <QDir>
#include <QFile>

#include "foundation/SqlTemplates.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"

namespace doctest {

bool RunSqlFile(TAbstractDbEngine &e, const QString &RelPath)
{
    QFile f(QDir(testenv::sourceDir()).filePath(RelPath));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    RemoveRemarks(lines);
    return e.ExecuteQuery(lines.join(QLatin1Char('\n'))) >= 0;
}

void DocDbTest::SetUp()
{
    ASSERT_TRUE(testdb::available()) << "the test database server is not running";
    Engine = testdb::connectEngine(QStringLiteral("documents"), &DbName);
    ASSERT_TRUE(Engine && Engine->Connected());
    Engine->SetMltiStatements(true);
    for (const char *f : {"sql/schema/03_appcore.sql", "sql/schema/03_appcore_company.sql",
                          "sql/schema/03_appcore_masterdata.sql", "sql/schema/05_documents.sql",
                          "sql/seed/03_appcore.sql"})
        ASSERT_TRUE(RunSqlFile(*Engine, QString::fromLatin1(f))) << f;
    Helper = std::make_unique<TAppHelper>();
    Helper->SetDbEngine(Engine.get());
    if (AppEngine && QFile::exists(testenv::sqlLibraryFile()))
        AppEngine->SetQueryDll(testenv::sqlLibraryFile());
    Helper->SetLang(loLatin);
    WorkLang = loLatin;
    Helper->GetSettings();
    DocHelper = std::make_unique<TDocHelper>(Engine.get());
    FDocHelper = DocHelper.get();
}

void DocDbTest::TearDown()
{
    DocHelper.reset();
    Helper.reset();
    if (Engine) {
        Engine->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(DbName));
        Engine.reset();
    }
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
