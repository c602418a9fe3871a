/*
 * Connects each safes case to its database, builds the application environment on that connection
 * and hands out modules with a new voucher open. SetUp has to succeed first, because the helper
 * pointers, the default engine of Module and the name SecondEngine connects to are set up around
 * it. Module's document is then passed to Fill.
 */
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

// A failed ASSERT leaves only this function, so a derived SetUp must check HasFatalFailure before
// it touches Helper.
void SafesDbTest::SetUp()
{
    ASSERT_TRUE(testdb::available()) << "the test database server is not running";
    guitest::ensureControlsRegistered();
    Engine = testfx::connectCaseDb(DbRecipe(), SharedDbVariable, DbName);
    ASSERT_TRUE(Engine && Engine->Connected());
    // The user works in branch 1 with the rights the cases give; no point of sale or day's end.
    Env = std::make_unique<testfx::TAppEnv>(Engine.get(), testfx::TAppEnvOptions{.User = 50,
                                                                                 .Branch = 1,
                                                                                 .AllRights = false,
                                                                                 .TwoDecimalsVat = true,
                                                                                 .DayHooks = false,
                                                                                 .Cashier = nullptr});
    Helper = Env->Helper();
    DocHelper = Env->DocHelper();
    Lib = Env->Lib();
    ASSERT_TRUE(Env->Ok());
}

void SafesDbTest::TearDown()
{
    // Users go before what they use: modules and Env hold raw pointers to Engine, so it is
    // released last.
    Modules.clear();
    Helper = nullptr;
    DocHelper = nullptr;
    Lib = nullptr;
    Env.reset();
    Engine.reset();
}

testdb::Recipe SafesDbTest::DbRecipe() const
{
    return companyfx::safesRecipe();
}

// The fixture owns the module; the pointer stays valid until TearDown, even as Modules grows. A
// failed EXPECT still returns it, possibly without a usable voucher.
TTestSafesModule *SafesDbTest::Module(int Type, quint32 SafeId, TAbstractDbEngine *E, bool Bank)
{
    auto m = MakeModule<TTestSafesModule>(qint16(Type), E ? E : Engine.get(), Bank);
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    EXPECT_TRUE(m->UseSafe(SafeId));
    EXPECT_TRUE(m->Doc() && m->Doc()->New());
    Modules.push_back(std::move(m));
    return Modules.back().get();
}

// Party 0 sets the kind and amount but chooses no other side.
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
    return testfx::connectDb(DbName);
}

} // namespace safestest
