/*
 * Connects a test database that holds the trade schema and points the application's global
 * helpers, caches and registrations at it for the length of one test. Engine comes first in SetUp
 * because the helpers, modules and row writers all work through it, and TearDown lets go of it
 * last. The row writers insert with SQL and return the new id, which a test passes on to build
 * lines in a document taken from Module. They return values, so they report trouble with EXPECT,
 * and the test runs on after a failure.
 */
#include "TradeTestDb.h"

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
#include "trade/TradeSql.h"

namespace tradetest {

namespace {

// Every library up to sales and purchases, with their first rows, and the document types
// of the tests: sales invoices with the discount on the total, with the first discount
// column, a point-of-sale invoice, a purchase invoice, and store receipts.
testdb::Recipe tradeRecipe(const QStringList &Extra)
{
    // Schema scripts stand before the seed scripts because the seeds fill the tables those create;
    // a new library needs its entries in both groups.
    testdb::Recipe r(QStringLiteral("trade"),
                     {QStringLiteral("sql/schema/03_appcore.sql"), QStringLiteral("sql/schema/03_appcore_company.sql"),
                      QStringLiteral("sql/schema/03_appcore_masterdata.sql"), QStringLiteral("sql/schema/05_documents.sql"),
                      QStringLiteral("sql/schema/05_documents_money.sql"), QStringLiteral("sql/schema/06_stores.sql"),
                      QStringLiteral("sql/schema/06_stores_docs.sql"),
                      QStringLiteral("sql/schema/06_stores_docs_costing.sql"), QStringLiteral("sql/schema/08_trade.sql"),
                      QStringLiteral("sql/seed/03_appcore.sql"), QStringLiteral("sql/seed/03_appcore_company.sql"),
                      QStringLiteral("sql/seed/03_appcore_masterdata.sql"), QStringLiteral("sql/seed/05_documents_money.sql"),
                      QStringLiteral("sql/seed/06_stores.sql"), QStringLiteral("sql/seed/06_stores_docs.sql"),
                      QStringLiteral("sql/seed/08_trade.sql"), QStringLiteral("sql/seed/08_trade_sales_masters.sql")});
    // Appended last, so a fixture's own files can build on the tables and first rows above.
    r.Files << Extra;
    r.MakeKey = QStringLiteral("trade-doc-types-user");
    r.Make = [](TEngineMySql &E, const QString &) {
        // The UPDATE may report 0, as MySQL can count only rows that really changed and the store
        // may already have this code. The other two must report rows; REPLACE counts a replaced
        // row twice, hence a test for more than 0 and not for 5. The type ids must match the enum
        // in the header.
        return E.ExecuteSimpleQuery(QStringLiteral("UPDATE stor_stores SET StoreCode='M1' WHERE StoreId=1")) >= 0
               && E.ExecuteSimpleQuery(QStringLiteral(
                      "REPLACE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                      "StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter) VALUES "
                      "(301, '301', 'فاتورة مبيعات', 'Sales invoice', 3, -1, -1, '#####', 4, 393222, 0), "
                      "(302, '302', 'فاتورة بخصم', 'Invoice with discounts', 3, -1, -1, '#####', 4, 393230, 0), "
                      "(304, '304', 'فاتورة نقطة بيع', 'POS invoice', 3, -1, -1, '#####', 4, 393222, 0), "
                      "(401, '401', 'فاتورة مشتريات', 'Purchase invoice', 4, 1, 1, '#####', 0, 393222, 0), "
                      "(201, '201', 'إذن إضافة', 'Receipt', 2, 1, 0, '{S}/#####', 0, 393222, 0)"))
                      > 0
               && E.ExecuteSimpleQuery(QStringLiteral("INSERT INTO admn_users (UserId, UserName, RuleId, BranchId, "
                                                      "UserRealName) VALUES (50, 'clerk', 1, 1, 'Clerk')"))
                      > 0;
    };
    return r;
}

} // namespace

// A failed ASSERT leaves only this function, so a derived SetUp has to check HasFatalFailure
// before it goes on. TearDown still runs then, with the later pointers null.
void TradeDbTest::SetUp()
{
    ASSERT_TRUE(testdb::available()) << "the test database server is not running";
    Engine = testdb::connectRecipeDb(tradeRecipe(ExtraFiles()), &DbName);
    ASSERT_TRUE(Engine && Engine->Connected());
    Helper = std::make_unique<TAppHelper>();
    Helper->SetDbEngine(Engine.get());
    if (AppEngine && QFile::exists(testenv::sqlLibraryFile()))
        AppEngine->SetQueryDll(testenv::sqlLibraryFile());
    Helper->SetLang(loLatin);
    WorkLang = loLatin;
    // Settings are loaded before the Set calls below, so that the tests' own values are the last
    // ones written.
    Helper->GetSettings();
    // A user of branch 1.
    Helper->WorkUser().UserId = 50;
    // Id 50 and branch 1 repeat the clerk row inserted by the recipe; change them together.
    Helper->WorkUser().UserBranch = 1;
    Set(QStringLiteral("CurrencyDigits"), QStringLiteral("2"));
    Set(QStringLiteral("UseVat"), QStringLiteral("1"));
    DocHelper = std::make_unique<TDocHelper>(Engine.get());
    // The global only borrows the helper that the fixture owns, so TearDown clears it before the
    // reset.
    FDocHelper = DocHelper.get();
    CacheManager().Reset();
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    RegisterMoneyLists();
    TBaseModule::ResetExeVerId();
    RegisterStoreDocs();
    Lib = std::make_unique<TResEngine>(testenv::sqlLibraryFile());
    ASSERT_TRUE(Lib->IsLoaded());
    // The installed function captures this and reads Lib. SqlReader is declared after Lib in the
    // class and is therefore destroyed first, while the library still exists.
    SqlReader.Install(FTradeSqlReader, [this](const QString &Name) { return Lib->GetRawSql(Name); });
}

void TradeDbTest::TearDown()
{
    // Modules go first because they were built on an engine pointer; the helpers that were given
    // Engine follow, and Engine itself is released last.
    Modules.clear();
    TBaseModule::ResetExeVerId();
    CacheManager().Reset();
    FDocHelper = nullptr;
    DocHelper.reset();
    Helper.reset();
    Engine.reset();
}

// An invalid value becomes an empty string, which Count then turns into 0.
QString TradeDbTest::Scalar(const QString &Sql)
{
    const QVariant v = Engine->GetValue(Sql, 0);
    return v.isValid() ? v.toString() : QString();
}

int TradeDbTest::Count(const QString &Table, const QString &Where)
{
    // Both texts go in through one arg call, so a percent sign followed by a digit in Table or
    // Where is not taken for a placeholder.
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Table, Where)).toInt();
}

// A null E means the fixture's Engine. The returned pointer stays valid while Modules grows, since
// the vector moves only the owning pointers, and it ends in TearDown.
TTestSaleModule *TradeDbTest::Module(int Type, TAbstractDbEngine *E)
{
    auto m = MakeModule<TTestSaleModule>(qint16(Type), E ? E : Engine.get());
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    m->UseStore(1);
    EXPECT_TRUE(m->Doc() && m->Doc()->New());
    Modules.push_back(std::move(m));
    return Modules.back().get();
}

quint32 TradeDbTest::Item(const QString &Code, double Price, double Vat, int Nature)
{
    EXPECT_EQ(Exec(QStringLiteral("INSERT INTO stor_items (ItemCode, ItemNameA, ItemNameL, Nature, Vat) VALUES "
                                  "('%1', 'صنف %1', 'Item %1', %2, %3)")
                       .arg(Code, QString::number(Nature), QString::number(Vat))),
              1);
    // Read before the unit row is inserted, since an insert that generates an id of its own would
    // replace this one.
    const quint32 id = Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toUInt();
    EXPECT_EQ(Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag, PPrice, "
                                  "Price1) VALUES (%1, 1, 1, 1, 7, %2, %2)")
                       .arg(QString::number(id), QString::number(Price))),
              1);
    return id;
}

TSalePurchDetItem *TradeDbTest::Line(TSalePurchDoc *Doc, quint32 ItemId, double Qty, double Price)
{
    auto *l = dynamic_cast<TSalePurchDetItem *>(Doc->Items()->Add(ItemId));
    EXPECT_NE(l, nullptr);
    // Null comes back when Add gives no line or one of another class, with the failure already
    // recorded.
    if (!l)
        return nullptr;
    l->SetUnitQty(Money::fromDouble(Qty));
    l->SetItemPrice(Price);
    return l;
}

TSalePurchDetItem *TradeDbTest::MemoLine(TSalePurchDoc *Doc, const QString &Text)
{
    // The counter lasts for the whole process, so note items are coded N1, N2 and so on without
    // repeating, even within one document.
    static int n = 0;
    const quint32 id = Item(QStringLiteral("N%1").arg(++n), 0, 0, int(inNote));
    auto *l = dynamic_cast<TSalePurchDetItem *>(Doc->Items()->Add(id));
    EXPECT_NE(l, nullptr);
    if (l)
        l->SetMemo(Text);
    return l;
}

// Without a positive TypeId the main type serves as the type too. Party("5", 2, 0) stores type 2,
// IsCustomer 0, IsSupplier 1 and PrevFund 0; a MainType other than 1 or 2 sets neither flag.
quint32 TradeDbTest::Party(const QString &Code, int MainType, int BranchId, double PrevFund, int TypeId)
{
    EXPECT_EQ(Exec(QStringLiteral("INSERT INTO sal_customers (CustCode, CustNameA, CustNameL, CustTypeId, "
                                  "CustMainType, BranchId, IsCustomer, IsSupplier, PrevFund) VALUES ('%1', 'طرف %1', "
                                  "'Party %1', %2, %3, %4, %5, %6, %7)")
                       .arg(Code, QString::number(TypeId > 0 ? TypeId : MainType), QString::number(MainType),
                            QString::number(BranchId), QString::number(MainType == 1 ? 1 : 0),
                            QString::number(MainType == 2 ? 1 : 0), QString::number(PrevFund))),
              1);
    return Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toUInt();
}

quint32 TradeDbTest::Worker(const QString &Code, int Kind, int BranchId)
{
    EXPECT_EQ(Exec(QStringLiteral("INSERT INTO glob_workers (WorkerCode, WorkerNameA, WorkerNameL, BranchId, WtypeId) "
                                  "VALUES ('%1', 'موظف %1', 'Worker %1', %2, %3)")
                       .arg(Code, QString::number(BranchId), QString::number(Kind))),
              1);
    return Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toUInt();
}

// Needs the DbName that SetUp filled in. The caller owns the engine, whose session has its own
// transactions and LAST_INSERT_ID.
std::unique_ptr<TEngineMySql> TradeDbTest::SecondEngine()
{
    auto e = testdb::serverEngine();
    e->Connect();
    e->OpenDatabase(DbName);
    return e;
}

} // namespace tradetest
