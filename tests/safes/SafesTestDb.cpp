#include "SafesTestDb.h"

#include <QFile>

#include "appcore/AppBaseEngine.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/MoneyLists.h"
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

namespace {

testdb::Recipe safesRecipe()
{
    testdb::Recipe r(QStringLiteral("safes"),
                     {QStringLiteral("sql/schema/03_appcore.sql"), QStringLiteral("sql/schema/03_appcore_company.sql"),
                      QStringLiteral("sql/schema/03_appcore_masterdata.sql"), QStringLiteral("sql/schema/05_documents.sql"),
                      QStringLiteral("sql/schema/05_documents_money.sql"),
                      QStringLiteral("sql/schema/05_documents_posting.sql"), QStringLiteral("sql/schema/06_stores.sql"),
                      QStringLiteral("sql/schema/06_stores_docs.sql"), QStringLiteral("sql/schema/07_accounts.sql"),
                      QStringLiteral("sql/schema/08_trade.sql"), QStringLiteral("sql/schema/09_safes.sql"),
                      QStringLiteral("sql/seed/03_appcore.sql"), QStringLiteral("sql/seed/03_appcore_company.sql"),
                      QStringLiteral("sql/seed/03_appcore_masterdata.sql"), QStringLiteral("sql/seed/05_documents_money.sql"),
                      QStringLiteral("sql/seed/06_stores.sql"), QStringLiteral("sql/seed/08_trade.sql"),
                      QStringLiteral("sql/seed/08_trade_dayend.sql"),
                      QStringLiteral("sql/seed/09_safes.sql")});
    r.MakeKey = QStringLiteral("safes-rows-1");
    r.Make = [](TEngineMySql &E, const QString &) {
        const char *const rows[] = {
            "INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES (3, '3', 'فرع 3', "
            "'Branch 3')",
            "INSERT INTO saf_safes (SafeId, SafeCode, SafeNameA, SafeNameL, SafeType, BranchId, InDocCounter) VALUES "
            "(1, '01', 'الخزينة الرئيسية', 'Main safe', 0, 1, 41), (2, '02', 'خزينة 2', 'Safe 2', 0, 1, 0), "
            "(7, 'B7', 'بنك 7', 'Bank 7', 1, 1, 0), (9, '09', 'خزينة فرع 3', 'Safe of branch 3', 0, 3, 0)",
            "INSERT INTO sal_customers (CustId, CustCode, CustNameA, CustNameL, CustTypeId, CustMainType, BranchId, "
            "IsCustomer, IsSupplier, CustPhone) VALUES (101, 'C101', 'عميل عام', 'Customer of all', 1, 1, 0, 1, 0, "
            "'0551112222'), (102, 'C102', 'عميل فرع 3', 'Customer of 3', 1, 1, 3, 1, 0, ''), (103, 'S103', 'مورد', "
            "'Supplier', 2, 2, 0, 0, 1, '0553334444')",
            "INSERT INTO saf_clients (ClientId, ClientCode, ClientNameA, ClientNameL, CTypeId) VALUES (5, 'E5', 'كهرباء', "
            "'Electricity', 2)",
            "INSERT INTO admn_users (UserId, UserName, RuleId, BranchId, UserRealName) VALUES (50, 'clerk', 1, 1, "
            "'Clerk')",
            "INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('StartDate', '45000') ON DUPLICATE KEY "
            "UPDATE SettingValue='45000'",
        };
        for (const char *sql : rows)
            if (E.ExecuteSimpleQuery(QString::fromUtf8(sql)) <= 0)
                return false;
        return true;
    };
    return r;
}

} // namespace

void SafesDbTest::SetUp()
{
    ASSERT_TRUE(testdb::available()) << "the test database server is not running";
    guitest::ensureControlsRegistered();
    // A process started by a test to play a second workstation works in that test's database.
    const QString shared = qEnvironmentVariable(SharedDbVariable);
    if (shared.isEmpty()) {
        Engine = testdb::connectRecipeDb(safesRecipe(), &DbName);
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
    e->SetMltiStatements(true);
    return e;
}

} // namespace safestest
