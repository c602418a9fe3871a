// The sales, purchases and safes steps of the year close: the parties' and safes' balances
// at the end date become the new year's opening balances and opening documents.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include "SafesTestDb.h"
#include "accounts/RegisterAccounts.h"
#include "accounts/yearclose/AccountsCloser.h"
#include "appcore/AppBaseEngine.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/MoneyLists.h"
#include "stores/StoreCacheLists.h"
#include "stores/yearclose/StoresCloser.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"
#include "trade/Customer.h"
#include "trade/SafeOtherSideCustomer.h"
#include "documents/yearclose/YearCloser.h"
#include "safes/yearclose/SafesCloser.h"
#include "support/TestDb.h"
#include "support/YearClosers.h"
#include "trade/yearclose/SalesCloser.h"

namespace safestest {
namespace {

// Closes a year on a test database and reads back what the close wrote into the new one.
// YearCloseSteps registers the steps up to the safes and fills the tables with plain rows, Sale
// and Voucher each adding their document through Doc first; Close then runs the closer and NewVal
// queries the new database. WholeYearClose instead registers the closers of the whole program over
// the full schema. The list of steps is shared by the process, so both fixtures hold a
// SavedCloserClasses. The end date is 364 days after the start, which makes a year of 365 days
// with both ends counted.
constexpr int EndDate = StartDate + 364;

// Puts the process-wide list of closing steps back as the test found it.
struct SavedCloserClasses
{
    // Copied when the fixture object is built, which is before SetUp changes the list.
    TCloserModuleClassList Saved = CloserModuleClasses();
    // Runs when the fixture object is destroyed, after TearDown, so the list is put back even when
    // SetUp stopped halfway.
    ~SavedCloserClasses() { CloserModuleClasses() = Saved; }
};

// Rows go in by plain SQL and not through the documents' own modules, so each test decides exactly
// which dates, effects and deleted marks the close finds.
class YearCloseSteps : public SafesDbTest
{
protected:
    void SetUp() override
    {
        SafesDbTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only; without this check
        // the lines below would go on with a database that may not be there.
        if (HasFatalFailure())
            return;
        // Only the steps of this library and those before it.
        CloserModuleClasses() = TCloserModuleClassList();
        RegisterCloserModule<TMYCloseDocs>(CloserModules::Documents);
        RegisterCloserModule<TMYCloseAdmin>(CloserModules::Administration);
        RegisterSalesClosers();
        RegisterSafesCloser();
        // The new database gets a name of its own per test, so that runs do not meet in one
        // database.
        New = testdb::uniqueName(QStringLiteral("ycsafes"));
        // Puts the old period in an open state: it ends at EndDate, is not closed, and its opening
        // marks are 0. The update on a duplicate key lets this work whether or not the settings
        // are there already.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('EndDate', '%1'), "
                                      "('Closed', '0'), ('StartedUp03', '0'), ('StartedUp04', '0'), ('StartedUp05', '0') "
                                      "ON DUPLICATE KEY UPDATE SettingValue=VALUES(SettingValue)")
                           .arg(EndDate)),
                  1);
    }
    void TearDown() override
    {
        // Engine is empty when the base SetUp failed early. The drop has to come before the base
        // TearDown, while the connection can still be used.
        if (Engine)
            Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(New));
        SafesDbTest::TearDown();
    }
    // A document row; its id.
    void Doc(int DocId, int Type, int MainType, int Date, int Branch = 1, int Deleted = 0)
    {
        // The document's code is its id as text. The values are passed to arg together, so they
        // are put in by one pass and a value holding a percent sign would not be taken for a place
        // marker.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, Deleted, "
                                      "DocIntegrationResult, DocCustomData) VALUES (%1, %2, %3, '%1', %4, %5, %6, '', '')")
                           .arg(QString::number(DocId), QString::number(Type), QString::number(MainType),
                                QString::number(Date), QString::number(Branch), QString::number(Deleted))),
                  1);
    }
    void Sale(int DocId, quint32 Cust, int Effect, const char *Due, const char *Paid, int Date)
    {
        // The sign of Effect picks the type: -1 gives a sale (301, main type 3) that the customer
        // owes, and 1 gives a purchase (401, main type 4) owed to the supplier.
        Doc(DocId, Effect < 0 ? 301 : 401, Effect < 0 ? 3 : 4, Date);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_sales (DocId, CustId, Effect, CustomerDue, Paied, DocTotal, DocNet) "
                                      "VALUES (%1, %2, %3, %4, %5, %4, %4)")
                           .arg(QString::number(DocId), QString::number(Cust), QString::number(Effect),
                                QString::fromLatin1(Due), QString::fromLatin1(Paid))),
                  1);
    }
    // A voucher line: safe, party kind and party, method, effect, amount.
    void Voucher(int DocId, quint32 Safe, int SideType, quint32 Side, int PmId, int Effect, const char *Value, int Date,
                 int Deleted = 0)
    {
        // Money coming in (Effect above 0) is a receipt, 501; money going out is a payment, 502.
        // The amount itself stays positive in both cases.
        Doc(DocId, Effect > 0 ? 501 : 502, 5, Date, 1, Deleted);
        // A deleted voucher is stored with effect 0, whatever effect was asked for. The one amount
        // fills both value columns, as the currency is 1 throughout.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_safes (DocId, SafeId, OtherSideType, OtherSideId, PmId, Effect, "
                                      "CurrencyId, ValueL, ValueF) VALUES (%1, %2, %3, %4, %5, %6, 1, %7, %7)")
                           .arg(QString::number(DocId), QString::number(Safe), QString::number(SideType),
                                QString::number(Side), QString::number(PmId), QString::number(Deleted ? 0 : Effect),
                                QString::fromLatin1(Value))),
                  1);
    }
    QString NewVal(const QString &Sql)
    {
        // $N stands for the new database's name in backquotes. The text is copied first because
        // replace changes the string it is called on.
        return Scalar(QString(Sql).replace(QStringLiteral("$N"), QLatin1Char('`') + New + QLatin1Char('`')));
    }
    // Returns what EndYear returned and adds each reported error to Errors, so a test can check
    // the outcome and the messages apart.
    bool Close(QStringList &Errors)
    {
        // A new closer for each call, so no state of an earlier close is carried over within the
        // object.
        TYearCloser c(Engine.get());
        c.OnNotifyError = [&](const QString &t) { Errors << t; };
        return c.EndYear(DbName, New, 0);
    }

    SavedCloserClasses Saved;
    QString New;
};

TEST_F(YearCloseSteps, PartiesAndSafesOpenTheNewYearWithTheirBalancesAtTheEnd)
{
    // The customer: an unpaid invoice of 100.00 and a receipt of 40.00 into safe 2; an
    // invoice after the end and a deleted one do not count.
    Sale(11, CustAll, -1, "100", "0", StartDate + 10);
    // This receipt brings the customer's balance from -100 to -60. It also gives safe 2 its
    // opening 40, so one voucher is seen by the sales step and by the safes step.
    Voucher(12, Safe2, 1, CustAll, 1, 1, "40", StartDate + 20);
    // Three days after the end, so it must not change the balance: -67 would mean it was counted.
    // It is still expected in the new database under its id 13.
    Sale(13, CustAll, -1, "7", "0", EndDate + 3);
    Doc(14, 301, 3, StartDate + 30, 1, 1);
    // Written by hand because Sale makes no deleted documents. The due amount of 999 is large
    // enough to stand out if the close took it in.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_sales (DocId, CustId, Effect, CustomerDue) VALUES (14, 101, 0, 999)")), 1);
    // The supplier: a purchase of 30.00 on credit.
    Sale(15, Supplier, 1, "30", "0", StartDate + 40);
    // Safe 1: cash 500.00, a cheque of 200.00 and 34.50 by card; bank 7 paid out 70.00; a
    // deleted voucher.
    Voucher(21, Safe1, 5, 0, 1, 1, "500", StartDate + 50);
    // The methods are kept apart in the opening vouchers: method 2 opens with 200 beside the 500
    // of method 1 and the 34.5 of method 4, not as one sum of 734.5.
    Voucher(22, Safe1, 5, 0, 2, 1, "200", StartDate + 51);
    Voucher(25, Safe1, 5, 0, 4, 1, "34.5", StartDate + 51);
    // A balance below zero: the opening voucher must hold 70 with effect -1, not an amount of -70.
    Voucher(23, Bank7, 5, 0, 1, -1, "70", StartDate + 52);
    // Deleted, so safe 1 must open with 500 of method 1 and not 1500.
    Voucher(24, Safe1, 5, 0, 1, 1, "1000", StartDate + 53, 1);
    // The helpers' fatal assertions end only the helper, so the test stops here itself if a row
    // could not be written.
    if (HasFatalFailure())
        return;
    QStringList errors;
    ASSERT_TRUE(Close(errors)) << errors.join(QLatin1Char('|')).toStdString();
    // A close may succeed and still have reported something, so the list of errors is checked
    // apart from the result.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();

    // Opening balances: each step writes its own kind's, and keeps the other's.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(CustId, ':', CAST(PrevFund AS DOUBLE)) ORDER BY CustId) FROM "
                                    "$N.sal_customers WHERE CustId>100")),
              QStringLiteral("101:-60,102:0,103:30"));
    // One opening document per branch and kind: customers by salesman 2, suppliers by 3.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.DocTypeId, '/', d.BranchId, '/', d.DocDate, ':', s.CustId, "
                                    "'=', s.Effect, '*', CAST(s.CustomerDue AS DOUBLE), '@', s.ManId) ORDER BY d.DocTypeId) "
                                    "FROM $N.docs AS d JOIN $N.docs_sales AS s ON s.DocId=d.DocId WHERE d.DocTypeId IN "
                                    "(300, 400)")),
              QStringLiteral("300/1/%1:101=-1*60@2,400/1/%1:103=1*30@3").arg(EndDate));
    // The document after the end came along with its id.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT COUNT(*) FROM $N.docs_sales WHERE DocId=13")), QStringLiteral("1"));

    // Opening vouchers: safe 1's cash, cheque and card apart, safe 2's receipt, bank 7 short.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(s.SafeId, '/', s.PmId, '/', s.Effect, '/', CAST(s.ValueL AS "
                                    "DOUBLE), '/', d.DocDate, '/', d.IsSystem) ORDER BY s.SafeId, s.PmId) FROM $N.docs AS d "
                                    "JOIN $N.docs_safes AS s ON s.DocId=d.DocId WHERE d.DocTypeId=500")),
              QStringLiteral("1/1/1/500/%1/1,1/2/1/200/%1/1,1/4/1/34.5/%1/1,2/1/1/40/%1/1,7/1/-1/70/%1/1").arg(EndDate));
    // SetUp left the three marks at 0 in the old database; in the new one they must be 1, which
    // shows that each module's opening was done.
    for (const char *n : {"StartedUp03", "StartedUp04", "StartedUp05"})
        EXPECT_EQ(NewVal(QStringLiteral("SELECT SettingValue FROM $N.admn_settings WHERE SettingName='%1'").arg(QLatin1String(n))),
                  QStringLiteral("1"))
            << n;
    // This one is read from the old database: the close also marks the period it has ended.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='Closed'")), QStringLiteral("1"));
}

TEST_F(YearCloseSteps, AmountsAreRoundedToTheCurrencysDecimals)
{
    // Three decimals with a currency of 1,000 fractions, two without the setting.
    struct Case
    {
        const char *Factor;
        const char *Expect;
    };
    // The factor sets the number of decimals. For a debt of 0.0123, no setting means two decimals
    // and -0.01, while 1000 fractions mean three decimals and -0.012.
    const Case cases[] = {{nullptr, "-0.01"}, {"1000", "-0.012"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Factor ? k.Factor : "none");
        // Removed in both rounds, so that the first really runs without the setting, whatever the
        // database was made with.
        Exec(QStringLiteral("DELETE FROM admn_settings WHERE SettingName='CurrencyFactor'"));
        if (k.Factor) {
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('CurrencyFactor', "
                                          "'%1')")
                               .arg(QLatin1String(k.Factor))),
                      1);
        }
        // The documents are cleared so that id 31 can be used again and the invoice of the round
        // before does not add to the balance.
        Exec(QStringLiteral("DELETE FROM docs"));
        Exec(QStringLiteral("DELETE FROM docs_sales"));
        Sale(31, CustAll, -1, "0.0123", "0", StartDate + 1);
        QStringList errors;
        // The second round closes the same old database into the same new name again, and this has
        // to succeed too.
        ASSERT_TRUE(Close(errors)) << errors.join(QLatin1Char('|')).toStdString();
        // The cast to a double drops trailing zeros, so the text compared does not depend on how
        // many decimals the column has.
        EXPECT_EQ(NewVal(QStringLiteral("SELECT CAST(PrevFund AS DOUBLE) FROM $N.sal_customers WHERE CustId=101")),
                  QString::fromLatin1(k.Expect));
    }
}

TEST_F(YearCloseSteps, AVoucherThatCannotBeSavedFailsTheStepAndLeavesNoneOfIt)
{
    // Safe 1's opening voucher could be saved; it is there to show that it does not stay behind
    // when safe 2's fails.
    Voucher(21, Safe1, 5, 0, 1, 1, "500", StartDate + 50);
    Voucher(22, Safe2, 5, 0, 1, 1, "80", StartDate + 51);
    if (HasFatalFailure())
        return;
    // The new database's vouchers cannot take safe 2's line (its table refuses it).
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE docs_safes ADD CONSTRAINT ck_test CHECK (SafeId <> 2 OR DocId < 100)")), 0);
    // The old voucher 22 of safe 2 passes the constraint because its id is below 100. With
    // numbering from 1000, the opening voucher for safe 2 gets an id above that limit and is
    // refused.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE docs AUTO_INCREMENT=1000")), 0);
    QStringList errors;
    EXPECT_FALSE(Close(errors));
    // The message must name the step that failed, so the user can tell which module stopped the
    // close.
    EXPECT_TRUE(errors.join(QLatin1Char('|')).contains(QStringLiteral("Safes/Banks"))) << errors.join(QLatin1Char('|')).toStdString();
    // Zero and not one: safe 1's voucher is gone as well, so the step is undone as a whole.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT COUNT(*) FROM $N.docs WHERE DocTypeId=500")), QStringLiteral("0"));
    // After a failed close the old period must stay open, so that work can go on and the close can
    // be tried again.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='Closed'")), QStringLiteral("0"));
}

// ---- every step together, as the program registers them, on the whole schema -----------------

class WholeYearClose : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testdb::available()) << "the test database server is not running";
        const QDir src(testenv::sourceDir());
        QStringList files;
        // The schema files are taken in the order of their names. The seed files below are listed
        // by hand instead, so a new seed file has to be added there.
        for (const QString &f : QDir(src.filePath(QStringLiteral("sql/schema")))
                                    .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            files << QStringLiteral("sql/schema/") + f;
        for (const char *f : {"sql/seed/03_appcore.sql", "sql/seed/03_appcore_company.sql",
                              "sql/seed/03_appcore_masterdata.sql", "sql/seed/05_documents_modules.sql", "sql/seed/05_documents_money.sql",
                              "sql/seed/06_stores.sql", "sql/seed/06_stores_transfers.sql", "sql/seed/07_accounts_entries.sql",
                              "sql/seed/08_trade.sql", "sql/seed/09_safes.sql"})
            files << QString::fromLatin1(f);
        Engine = testdb::connectRecipeDb({QStringLiteral("wholeclose"), files}, &DbName);
        ASSERT_TRUE(Engine && Engine->Connected());
        // The hooks give the rest of the program this engine and, below, this document helper. The
        // engine is set before the helpers are made, which work on it.
        Work.Install(WorkDbEngine, Engine.get());
        Helper = std::make_unique<TAppHelper>();
        Helper->SetDbEngine(Engine.get());
        // The query library is used only where its file exists; without it the test goes on with
        // the engine as it is.
        if (AppEngine && QFile::exists(testenv::sqlLibraryFile()))
            AppEngine->SetQueryDll(testenv::sqlLibraryFile());
        Helper->SetLang(loLatin);
        Helper->GetSettings();
        DocHelper = std::make_unique<TDocHelper>(Engine.get());
        Doc.Install(FDocHelper, DocHelper.get());
        // Lists cached by an earlier test in this process are dropped before the lists are
        // registered again.
        CacheManager().Reset();
        RegisterDocCacheLists();
        RegisterStoreCacheLists();
        RegisterMoneyLists();
        RegisterCustomers();
        RegisterCustomerSafeTypes();
        registerAccounts();
        TBaseModule::ResetExeVerId();
        // Here the list of steps is filled as the program does it, in contrast to YearCloseSteps
        // with its chosen few.
        testdb::registerEveryCloser();
        New = testdb::uniqueName(QStringLiteral("ycwhole"));
    }
    void TearDown() override
    {
        if (Engine) {
            Engine->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(New));
            // The old database is not dropped here, so the trigger the test put on it is taken off
            // by itself; otherwise its mark would be added to names in later tests on that
            // database.
            Engine->ExecuteSimpleQuery(QStringLiteral("DROP TRIGGER IF EXISTS `%1`.saf_safes_marked").arg(DbName));
        }
        TBaseModule::ResetExeVerId();
        CacheManager().Reset();
        // Taken down in reverse: each hook is reset before the object it points to is destroyed,
        // and the engine goes last because both helpers were given its bare pointer.
        Doc.Reset();
        DocHelper.reset();
        Helper.reset();
        Work.Reset();
        Engine.reset();
    }

    SavedCloserClasses Saved;
    std::unique_ptr<TEngineMySql> Engine;
    QString DbName, New;
    std::unique_ptr<TAppHelper> Helper;
    std::unique_ptr<TDocHelper> DocHelper;
    // These hold bare pointers to Engine and DocHelper and own neither, hence the order in
    // TearDown.
    ScopedHook<TAbstractDbEngine *> Work;
    ScopedHook<TDocHelper *> Doc;
};

TEST_F(WholeYearClose, EveryStepRunsOnceOnTheWholeSchema)
{
    // Gives each module something to carry over: 5 items in stock at a price of 2, an entry of -25
    // and 25 that balances, an unpaid invoice of 25 and a receipt of 25 into safe 1. The documents
    // are dated ten days into the year, well before the end.
    const QString script = QStringLiteral(
        "INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('StartDate', '%1'), ('EndDate', '%2'), "
        "('Closed', '0') ON DUPLICATE KEY UPDATE SettingValue=VALUES(SettingValue);"
        "REPLACE INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId) VALUES (1, 'M1', 'مستودع', 'Main', 1);"
        "REPLACE INTO stor_items (ItemId, ItemCode, ItemNameA, ItemNameL) VALUES (1, 'I1', 'صنف', 'Item');"
        "REPLACE INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag, PPrice) VALUES (1, 1, 1, 1, 7, 2);"
        "REPLACE INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice) VALUES (1, 1, 5, 5, 2);"
        "REPLACE INTO acc_dalil (AccountId, AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, SubCount) VALUES "
        "(1, '1', 'أصول', 'Assets', '01', 2, 1), (2, '11', 'نقدية', 'Cash', '010101', 2, 0), (3, '2', 'مبيعات', 'Sales', "
        "'02', 2, 0), (4, '12', 'أرباح', 'Profit', '010201', 2, 0);"
        "INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, DocIntegrationResult, DocCustomData) "
        "VALUES (11, 101, 1, '11', %3, 1, '', ''), (12, 301, 3, '12', %3, 1, '', ''), (13, 501, 5, '13', %3, 1, '', '');"
        "INSERT INTO docs_acc_entry (EntryId, EntryTypeId, DocId) VALUES (2, 2, 11);"
        "INSERT INTO acc_entry_det (EntryId, AccountId, ValueL, DocId) VALUES (2, 2, -25, 11), (2, 3, 25, 11);"
        "REPLACE INTO sal_customers (CustId, CustCode, CustNameA, CustNameL, CustTypeId, CustMainType, BranchId) VALUES "
        "(101, 'C1', 'عميل', 'Customer', 1, 1, 0);"
        "INSERT INTO docs_sales (DocId, CustId, Effect, CustomerDue, DocTotal, DocNet) VALUES (12, 101, -1, 25, 25, 25);"
        "REPLACE INTO saf_safes (SafeId, SafeCode, SafeNameA, SafeNameL, SafeType, BranchId) VALUES (1, '01', 'خزينة', "
        "'Safe', 0, 1);"
        "INSERT INTO docs_safes (DocId, SafeId, OtherSideType, PmId, Effect, CurrencyId, ValueL, ValueF) VALUES (13, 1, 5, "
        "1, 1, 1, 25, 25)")
                               .arg(QString::number(StartDate), QString::number(StartDate + 364),
                                    QString::number(StartDate + 10));
    // The script is cut at each semicolon, so no value in it may contain one. It also ends without
    // one, because a trailing semicolon would leave an empty statement to run.
    for (const QString &sql : script.split(QLatin1Char(';')))
        ASSERT_GE(Engine->ExecuteSimpleQuery(sql), 0) << sql.toStdString() << Engine->ErrorMsg().toStdString();
    // A trigger of the company: the new period has it too, but it never acted on the rows the
    // close copied.
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("CREATE TRIGGER saf_safes_marked BEFORE INSERT ON saf_safes FOR "
                                                        "EACH ROW SET NEW.SafeNameL=CONCAT(NEW.SafeNameL, '*')")),
              0)
        << Engine->ErrorMsg().toStdString();
    // Made after the trigger, so the close finds the trigger in the old database and has to bring
    // it along.
    TYearCloser c(Engine.get());
    QStringList errors;
    c.OnNotifyError = [&](const QString &t) { errors << t; };
    ASSERT_TRUE(c.EndYear(DbName, New, 4)) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    // Every module went through all its steps, each table was listed once.
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='CloseState'")).toString(),
              QStringLiteral("0=5\r\n9=5\r\n2=5\r\n3=5\r\n4=3\r\n1=5\r\n5=5\r\n"));
    // Every base table of the old database is in the new one, also those whose rows no step
    // carries (the commits' marks start empty), but the close's own list of the documents kept.
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT GROUP_CONCAT(TABLE_NAME) FROM information_schema.TABLES AS o WHERE "
                                              "o.TABLE_SCHEMA='%1' AND o.TABLE_TYPE='BASE TABLE' AND o.TABLE_NAME NOT IN "
                                              "('ey_docs') AND NOT EXISTS (SELECT 1 FROM "
                                              "information_schema.TABLES AS n WHERE n.TABLE_SCHEMA='%2' AND "
                                              "n.TABLE_NAME=o.TABLE_NAME)")
                                   .arg(DbName, New))
                  .toString(),
              QString());
    // The opening documents of each module are there.
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT GROUP_CONCAT(DocTypeId ORDER BY DocTypeId) FROM `%1`.docs").arg(New)).toString(),
              QStringLiteral("101,202,300,500"));
    // The check of the tables above passes over ey_docs, so its absence from the new database is
    // checked here on its own.
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='%1' AND "
                                              "TABLE_NAME='ey_docs'")
                                   .arg(New))
                  .toString(),
              QStringLiteral("0"));
    // The trigger: made once the rows were copied.
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT SafeNameL FROM `%1`.saf_safes WHERE SafeId=1").arg(New)).toString(),
              QStringLiteral("Safe"));
    // A row added after the close must meet the trigger: "Second" is stored as "Second*", while
    // the copied "Safe" kept its name. Had the trigger been made before the copy, the first would
    // read "Safe*".
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("INSERT INTO `%1`.saf_safes (SafeId, SafeCode, SafeNameA, SafeNameL, "
                                                        "SafeType, BranchId) VALUES (2, '02', 'خزينة', 'Second', 0, 1)")
                                             .arg(New)),
              0)
        << Engine->ErrorMsg().toStdString();
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT SafeNameL FROM `%1`.saf_safes WHERE SafeId=2").arg(New)).toString(),
              QStringLiteral("Second*"));
}

} // namespace
} // namespace safestest
