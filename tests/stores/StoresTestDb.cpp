#include "StoresTestDb.h"

#include <QDir>
#include <QFile>

#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreItem.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"

namespace storetest {

bool RunSqlFile(TAbstractDbEngine &e, const QString &RelPath)
{
    QFile f(QDir(testenv::sourceDir()).filePath(RelPath));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    RemoveRemarks(lines);
    return e.ExecuteQuery(lines.join(QLatin1Char('\n'))) >= 0;
}

bool MakeStoresDb(TAbstractDbEngine &e)
{
    for (const char *f : {"sql/schema/03_appcore.sql", "sql/schema/03_appcore_company.sql", "sql/schema/06_stores.sql",
                          "sql/seed/03_appcore.sql", "sql/seed/06_stores.sql"})
        if (!RunSqlFile(e, QString::fromLatin1(f)))
            return false;
    return true;
}

void StoresDbTest::SetUp()
{
    ASSERT_TRUE(testdb::available()) << "the test database server is not running";
    Engine = testdb::connectEngine(QStringLiteral("stores"), &DbName);
    ASSERT_TRUE(Engine && Engine->Connected());
    Engine->SetMltiStatements(true);
    ASSERT_TRUE(MakeStoresDb(*Engine));
    FOldWork = WorkDbEngine;
    WorkDbEngine = Engine.get();
    FOldSettings = AppSettings;
    AppSettings = &Settings;
    WorkLang = loLatin;
    DocHelper = std::make_unique<TDocHelper>(Engine.get());
    FDocHelper = DocHelper.get();
    CacheManager().Reset();
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
}

void StoresDbTest::TearDown()
{
    CacheManager().Reset();
    FDocHelper = nullptr;
    DocHelper.reset();
    WorkDbEngine = FOldWork;
    AppSettings = FOldSettings;
    if (Engine) {
        Engine->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(DbName));
        Engine.reset();
    }
}

QString StoresDbTest::Scalar(const QString &Sql)
{
    const QVariant v = Engine->GetValue(Sql, 0);
    return v.isValid() ? v.toString() : QString();
}

std::unique_ptr<TStoreItem> StoresDbTest::NewItem()
{
    return TStoreItem::Make<TStoreItem>();
}

quint32 StoresDbTest::SaveItem(const QString &Code, const QString &NameA, double PPrice, double Price1, int Nature)
{
    auto item = NewItem();
    item->SetCode(Code);
    item->SetNameA(NameA);
    item->SetItemNature(TItemNature(Nature));
    item->Units()->Items(0)->SetPPrice(Money::fromDouble(PPrice));
    item->Units()->Items(0)->SetPrices(0, Money::fromDouble(Price1));
    EXPECT_TRUE(item->Save()) << Code.toStdString() << " " << item->ErrCode;
    return item->ItemId();
}

} // namespace storetest
