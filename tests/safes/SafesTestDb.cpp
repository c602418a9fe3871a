#include "SafesTestDb.h"

#include <QFile>

#include "appcore/AppBaseEngine.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/MoneyLists.h"
#include "fixture/CompanyDb.h"
#include "foundation/DbObject.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreModule.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"
#include "trade/Customer.h"
#include "trade/SafeOtherSideCustomer.h"
#include "trade/TradeSql.h"

namespace safestest {

void SafesDbTest::SetUp()
{
    ASSERT_TRUE(testdb::available()) << "the test database server is not running";
    guitest::ensureControlsRegistered();
    // A process started by a test to play a second workstation works in that test's database.
    const QString shared = qEnvironmentVariable(SharedDbVariable);
    if (shared.isEmpty()) {
        Engine = testdb::connectRecipeDb(DbRecipe(), &DbName);
    } else {
        DbName = shared;
        Engine = SecondEngine();
    }
    ASSERT_TRUE(Engine && Engine->Connected());
    Helper = std::make_unique<TAppHelper>();
    Helper->SetDbEngine(Engine.get());
    if (AppEngine && QFile::exists(testenv::sqlLibraryFile()))
        AppEngine->SetQueryDll(testenv::sqlLibraryFile());
    Helper->SetLang(loLatin);
    WorkLang = loLatin;
    Helper->GetSettings();
    Helper->WorkUser().UserId = 50;
    Helper->WorkUser().UserBranch = 1;
    Set(QStringLiteral("CurrencyDigits"), QStringLiteral("2"));
    Set(QStringLiteral("UseVat"), QStringLiteral("1"));
    DocHelper = std::make_unique<TDocHelper>(Engine.get());
    FDocHelper = DocHelper.get();
    CacheManager().Reset();
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    RegisterMoneyLists();
    RegisterCustomers();
    RegisterCustomerSafeTypes();
    TBaseModule::ResetExeVerId();
    Lib = std::make_unique<TResEngine>(testenv::sqlLibraryFile());
    ASSERT_TRUE(Lib->IsLoaded());
    SqlReader.Install(FTradeSqlReader, [this](const QString &Name) { return Lib->GetRawSql(Name); });
}

void SafesDbTest::TearDown()
{
    Modules.clear();
    TBaseModule::ResetExeVerId();
    CacheManager().Reset();
    FDocHelper = nullptr;
    DocHelper.reset();
    Helper.reset();
    Engine.reset();
}

testdb::Recipe SafesDbTest::DbRecipe() const
{
    return companyfx::safesRecipe();
}

QString SafesDbTest::Scalar(const QString &Sql)
{
    const QVariant v = Engine->GetValue(Sql, 0);
    return v.isValid() ? v.toString() : QString();
}

int SafesDbTest::Count(const QString &Table, const QString &Where)
{
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Table, Where)).toInt();
}

TTestSafesModule *SafesDbTest::Module(int Type, quint32 SafeId, TAbstractDbEngine *E, bool Bank)
{
    auto m = MakeModule<TTestSafesModule>(qint16(Type), E ? E : Engine.get(), Bank);
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    EXPECT_TRUE(m->UseSafe(SafeId));
    EXPECT_TRUE(m->Doc() && m->Doc()->New());
    Modules.push_back(std::move(m));
    return Modules.back().get();
}

void SafesDbTest::Fill(TSafeDoc *Doc, quint32 Kind, quint32 Party, const char *Amount)
{
    ASSERT_TRUE(Doc->Details()->UseOtherSideType(Kind));
    if (Party != 0) {
        ASSERT_TRUE(Doc->Details()->UseOtherSide(Party));
    }
    Doc->Line()->SetLocalValue(M(Amount));
}

std::unique_ptr<TEngineMySql> SafesDbTest::SecondEngine()
{
    auto e = testdb::serverEngine();
    e->Connect();
    e->OpenDatabase(DbName);
    return e;
}

} // namespace safestest
