/*
 * Gives a stores test case a database on the test server and points the process-wide work engine,
 * settings, language and document helper at the fixture's own objects. SetUp connects first, fills
 * the slots next and registers the cached lists last; TearDown undoes this before the objects go.
 * NewItem and SaveItem work through the item model, while Scalar reads one value straight by SQL.
 */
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

QStringList StoresDbTest::SchemaFiles() const
{
    return {QStringLiteral("sql/schema/03_appcore.sql"), QStringLiteral("sql/schema/03_appcore_company.sql"),
            QStringLiteral("sql/schema/06_stores.sql"), QStringLiteral("sql/seed/03_appcore.sql"),
            QStringLiteral("sql/seed/06_stores.sql")};
}

void StoresDbTest::SetUp()
{
    ASSERT_TRUE(testdb::available()) << "the test database server is not running";
    Engine = testdb::connectRecipeDb({QStringLiteral("stores"), SchemaFiles()}, &DbName);
    ASSERT_TRUE(Engine && Engine->Connected());
    FWorkHook.Install(WorkDbEngine, Engine.get());
    FSettingsHook.Install(AppSettings, &Settings);
    FLangHook.Install(WorkLang, loLatin);
    DocHelper = std::make_unique<TDocHelper>(Engine.get());
    FDocHelperHook.Install(FDocHelper, DocHelper.get());
    CacheManager().Reset();
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
}

void StoresDbTest::TearDown()
{
    // The lists and slots are cleared while the engine and helper still exist, so no slot is left
    // pointing at a destroyed object.
    CacheManager().Reset();
    FDocHelperHook.Reset();
    FLangHook.Reset();
    FSettingsHook.Reset();
    FWorkHook.Reset();
    DocHelper.reset();
    Engine.reset();
}

QString StoresDbTest::Scalar(const QString &Sql)
{
    // An invalid result becomes an empty string, so callers cannot tell it from stored empty text.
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
    // A failed save is recorded without stopping the case, and the item's id is returned either
    // way.
    EXPECT_TRUE(item->Save()) << Code.toStdString() << " " << item->ErrCode;
    return item->ItemId();
}

} // namespace storetest
