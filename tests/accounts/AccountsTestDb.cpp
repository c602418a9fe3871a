/*
 * Builds the database and the process-wide state that the accounts tests run on, and takes both
 * down again. SetUp connects to a database made from the schema and seed files, then puts the
 * engine, language and document helper into their global slots before the cached lists are
 * registered, since those lists read through them. TearDown undoes this in reverse, so no slot
 * points to a destroyed object. The other methods are shortcuts for test data on the same
 * connection.
 */
#include "AccountsTestDb.h"

#include <QDir>
#include <QFile>

#include "accounts/RegisterAccounts.h"
#include "appcore/AppBaseEngine.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"

namespace acctest {

// Order matters: all schema files by name, then the three fixed seed files, then the ledger seeds
// 07_* by name. A seed needs its tables to exist first.
QStringList AccountsDbTest::SchemaFiles() const
{
    const QDir src(testenv::sourceDir());
    QStringList files;
    for (const QString &f : QDir(src.filePath(QStringLiteral("sql/schema"))).entryList({QStringLiteral("*.sql")},
                                                                                      QDir::Files, QDir::Name))
        files << QStringLiteral("sql/schema/") + f;
    files << QStringLiteral("sql/seed/03_appcore.sql") << QStringLiteral("sql/seed/03_appcore_masterdata.sql")
          << QStringLiteral("sql/seed/05_documents_modules.sql");
    for (const QString &f : QDir(src.filePath(QStringLiteral("sql/seed"))).entryList({QStringLiteral("07_*.sql")},
                                                                                    QDir::Files, QDir::Name))
        files << QStringLiteral("sql/seed/") + f;
    return files;
}

void AccountsDbTest::SetUp()
{
    ASSERT_TRUE(testdb::available()) << "the test database server is not running";
    Engine = testdb::connectRecipeDb({QStringLiteral("accounts"), SchemaFiles()}, &DbName);
    ASSERT_TRUE(Engine && Engine->Connected());
    FWorkHook.Install(WorkDbEngine, Engine.get());
    Helper = std::make_unique<TAppHelper>();
    Helper->SetDbEngine(Engine.get());
    // The library is optional: without an AppEngine or the file, the fixture goes on without named
    // statements.
    if (AppEngine && QFile::exists(testenv::sqlLibraryFile()))
        AppEngine->SetQueryDll(testenv::sqlLibraryFile());
    Helper->SetLang(loLatin);
    FLangHook.Install(WorkLang, loLatin);
    Helper->GetSettings();
    DocHelper = std::make_unique<TDocHelper>(Engine.get());
    FDocHelperHook.Install(FDocHelper, DocHelper.get());
    CacheManager().Reset();
    registerAccounts();
}

// The caches go first, while the engine they read from still exists. Each hook is reset before the
// object it points to is destroyed.
void AccountsDbTest::TearDown()
{
    CacheManager().Reset();
    FDocHelperHook.Reset();
    DocHelper.reset();
    Helper.reset();
    FLangHook.Reset();
    FWorkHook.Reset();
    Engine.reset();
}

void AccountsDbTest::SetSetting(const QString &Name, const QString &Value)
{
    ASSERT_TRUE(DocHelper->SetAppSettings(Name, Value));
}

// First column of the first row as text, and an empty string when there is no value, so a missing
// row and an empty text look alike to the caller.
QString AccountsDbTest::Scalar(const QString &Sql)
{
    const QVariant v = Engine->GetValue(Sql, 0);
    return v.isValid() ? v.toString() : QString();
}

quint32 AccountsDbTest::AddRow(const QString &Code, const QString &OrderCode, int CodeLen, int SubCount, int Nature,
                               const QString &NameL)
{
    // %2 stands twice, so both names get the same text. Without NameL it is "Acc " plus the code:
    // B becomes "Acc B". The parent's SubCount is left to the caller.
    const QString sql = QStringLiteral("INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, "
                                       "CodeLen, SubCount, Nature) VALUES ('%1', '%2', '%2', '%3', %4, %5, %6)")
                            .arg(Code, EscapeSqlText(NameL.isEmpty() ? QStringLiteral("Acc ") + Code : NameL), OrderCode)
                            .arg(CodeLen)
                            .arg(SubCount)
                            .arg(Nature);
    EXPECT_GE(Exec(sql), 1) << sql.toStdString();
    // Read straight after the insert, on the same connection, because a later insert would replace
    // the value.
    return quint32(Engine->LastInsertId());
}

} // namespace acctest
