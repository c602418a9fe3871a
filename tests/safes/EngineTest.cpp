/*
 * Runs the safes engine against a test database and checks its answers, mostly by reading the same
 * rows back with plain SQL. Both suites are aliases of one fixture, which supplies the connection,
 * the module and helpers such as Exec, Scalar and Count. Inside a test the steps build on each
 * other: a saved safe's new id, a changed setting or the party picked last is what later checks
 * rely on, so their order matters.
 */
#include "SafesTestDb.h"
#include "accounts/AccLinks.h"
#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "foundation/db/AbstractQuery.h"
#include "safes/SafesEngine.h"
#include "trade/SafeOtherSideCustomer.h"

namespace safestest {
namespace {

using SafesEngineTest = SafesDbTest;

TEST_F(SafesEngineTest, SafesListedSavedAndUsed)
{
    // A safe with one voucher line has moved money: it is used.
    EXPECT_FALSE(IsSafeUsed(Safe2));
    // Id 0 stands for no safe and must answer false.
    EXPECT_FALSE(IsSafeUsed(0));
    ASSERT_TRUE(TSafesModule::DoTransfare(45005, Safe1, Safe2, M("5"), QString(), Engine.get()));
    EXPECT_TRUE(IsSafeUsed(Safe2));

    TSimpleStringList list;
    // The second argument picks the kind (2 bank accounts, 1 safes) and the third the branch,
    // where 0 means all of them. The return value is the number listed.
    EXPECT_EQ(LoadList_Safes(list, 2, 1), 1) << "bank accounts of branch 1";
    EXPECT_EQ(list.Strings(0), QStringLiteral("Bank 7"));
    list.Clear();
    EXPECT_EQ(LoadList_Safes(list, 1, 0), 3) << "safes of every branch";

    // A new safe made the branch's cash and cheque safe takes those methods alone.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_branche_safes (BranchId, SafeId, PmId) VALUES (1, 1, 1), (1, 1, 2), "
                                  "(1, 1, 3)")),
              1);
    TSafe s;
    s.Code = QStringLiteral("03");
    s.Names.AL[loArabic] = QStringLiteral("خزينة ٣");
    s.Names.AL[loLatin] = QStringLiteral("Safe 3");
    s.BranchId = 1;
    ASSERT_TRUE(SaveSafe(s, true));
    ASSERT_GT(s.Id, 0);
    // The branch began with 1:1, 1:2 and 1:3. Saving the new safe replaces safe 1 for methods 1
    // and 2, while method 3 keeps it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(SafeId, ':', PmId) ORDER BY PmId) FROM "
                                    "admn_branche_safes WHERE BranchId=1")),
              QStringLiteral("%1:1,%1:2,1:3").arg(s.Id));
    // The methods above 2 are saved apart; the branch's cash safe stays.
    ASSERT_TRUE(SaveList_BranchSalePaySafes(1, {{3, Bank7}, {4, 0}}));
    // Method 3 moves from safe 1 to bank account 7. Method 4 was given safe 0, which means none,
    // so no row is written for it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(SafeId, ':', PmId) ORDER BY PmId) FROM "
                                    "admn_branche_safes WHERE BranchId=1")),
              QStringLiteral("%1:1,%1:2,7:3").arg(s.Id));
    std::vector<std::pair<int, int>> pays;
    // The table holds three rows for this branch at this point, so the result is not a plain count
    // of them.
    EXPECT_EQ(LoadList_BranchPaySafes(1, pays), 2);

    // A safe whose row cannot be written leaves nothing behind.
    TSafe bad;
    bad.Code = QString(40, QLatin1Char('9'));
    // Without strict mode MySQL would cut the overlong code short and insert the row, and the save
    // would not fail. The mode lasts for the whole session, so it is set back right after the
    // attempt.
    ASSERT_GE(Exec(QStringLiteral("SET SESSION sql_mode='STRICT_ALL_TABLES'")), 0);
    EXPECT_FALSE(SaveSafe(bad, true));
    Exec(QStringLiteral("SET SESSION sql_mode=''"));
    // A failed save must leave the id at 0, so that the caller's object does not look stored.
    EXPECT_EQ(bad.Id, 0);
    EXPECT_EQ(Count(QStringLiteral("admn_branche_safes"), QStringLiteral("BranchId=1")), 3);
}

TEST_F(SafesEngineTest, NumberFormatsAreWrittenAsText)
{
    // The apostrophe would end an SQL string early if the format were pasted in unescaped. The
    // first format goes to document type 501, the second to 502.
    ASSERT_TRUE(UpdateSafeDoscFmt(QStringLiteral("R'{S}/####"), QStringLiteral("P-####")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(DocNoFormat ORDER BY DocTypeId) FROM admn_doc_types WHERE "
                                    "DocTypeId IN (501, 502)")),
              QStringLiteral("R'{S}/####,P-####"));
    TSimpleStringList kinds;
    EXPECT_EQ(LoadList_SafesOperationTypes(kinds), 3);
    // The text starts with AND and uses the alias dsf, so it fits only behind an existing
    // condition in a query that has that alias. Choice 2 keeps effect -1; choice 0 still drops
    // lines without effect.
    EXPECT_EQ(SafeEffectCond(2), QStringLiteral(" AND (dsf.Effect=-1)"));
    EXPECT_EQ(SafeEffectCond(0), QStringLiteral(" AND (dsf.Effect<>0)"));
}

// The editing windows' table views leave out the built-in client kinds and the system rows.
TEST_F(SafesEngineTest, TableViewsLeaveOutBuiltInRows)
{
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO saf_clients_types (CTypeId, CTypeCode, CTypeNameA, CTypeNameL) VALUES "
                                  "(2, '2', 'صيانة', 'Upkeep')")),
              0);
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO saf_clients (ClientId, ClientCode, ClientNameA, ClientNameL, CTypeId, "
                                  "IsSystem) VALUES (90, 'S90', 'نظام', 'System', 1, 1)")),
              0);
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO bnk_banks (Id, Code, NameA, NameL, IsSystem) VALUES (1, '1', 'الأهلي', "
                                  "'National', 0), (2, '2', 'نظام', 'System', 1)")),
              0);
    struct View
    {
        const char *What;
        bool (*Open)(TAbstractTable *);
        const char *Expected;
    };
    const View views[] = {
        {"client kinds", OpenTable_ClientsType, "SELECT COUNT(*) FROM saf_clients_types WHERE CTypeId>1"},
        {"clients", OpenTable_Clients, "SELECT COUNT(*) FROM saf_clients WHERE IsSystem=0"},
        {"payment methods", OpenTable_Payments, "SELECT COUNT(*) FROM saf_pay_methods"},
        {"banks", OpenBanksTable, "SELECT COUNT(*) FROM bnk_banks WHERE IsSystem=0"},
    };
    // Equal counts alone would also pass for two empty results, hence the second check that rows
    // were found.
    for (const View &v : views) {
        SCOPED_TRACE(v.What);
        TAbstractTable t;
        ASSERT_TRUE(v.Open(&t));
        EXPECT_EQ(QString::number(t.GetRowCount()), Scalar(QString::fromLatin1(v.Expected)));
        EXPECT_GT(t.GetRowCount(), 0);
    }
    // The system client is still stored, so the view left it out by filtering.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM saf_clients WHERE IsSystem=1")), QStringLiteral("1"));
}

// Link 11 is the expense clients' and lists nothing else.
TEST_F(SafesEngineTest, LinkElevenListsExpenseClients)
{
    // The list of link types is shared by the whole process. It is emptied first so the count
    // below sees one registration, and again at the end so nothing leaks into other tests.
    ClearAccLinkTypes();
    RegisterSafesEngine();
    TAccLinkType *k = LinkIdToLinkObject(11);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->LinkTable, QStringLiteral("admn_acc_safe_clients"));
    TAccLinksEngine e(Engine.get());
    TSimpleStringList names;
    e.LoadListLinkNames(names, k, 1);
    EXPECT_EQ(names.Count(), Count(QStringLiteral("saf_clients")));
    EXPECT_GE(names.IndexOf(QStringLiteral("Electricity")), 0);
    int n = 0;
    // Each match adds 1, so registering link 11 twice would give 2.
    for (const auto &kind : AccLinkTypes())
        n += kind->LinkId == 11;
    EXPECT_EQ(n, 1);
    ClearAccLinkTypes();
}

using CounterPartyTest = SafesDbTest;

TEST_F(CounterPartyTest, CustomersOfTheUsersBranchAndSuppliersOfEvery)
{
    TTestSafesModule *m = Module(dtSafeReceipt);
    TSafeDocDetails *det = m->SafeDoc()->Details();
    ASSERT_TRUE(det->UseOtherSideType(1));
    TSafeOtherSideType *customers = det->SafeOtherSideType();
    ASSERT_NE(dynamic_cast<TSafeOtherSideTypeCustomer *>(customers), nullptr);
    // The user works in branch 1: a customer of every branch is found, one of branch 3 not.
    EXPECT_TRUE(customers->SearchByCode(QStringLiteral("C101")));
    // A successful search also writes the party's id into the voucher's current line.
    EXPECT_EQ(m->SafeDoc()->Line()->SafeOtherSideId(), quint32(CustAll));
    EXPECT_FALSE(customers->SearchByCode(QStringLiteral("C102")));
    EXPECT_EQ(customers->SearchResult()->GetId(), quint32(CustAll)) << "a failed search keeps the earlier pick";
    // The same customers object now finds C102, so the setting is read at search time and not kept
    // from its creation.
    Set(QStringLiteral("FreeBranchCustomer"), QStringLiteral("1"));
    EXPECT_TRUE(customers->SearchByCode(QStringLiteral("C102")));
    Set(QStringLiteral("FreeBranchCustomer"), QStringLiteral("0"));

    // The balance counts the customer's vouchers.
    ASSERT_TRUE(det->UseOtherSide(CustAll));
    // C102 was the last pick, so CustAll is chosen again above; otherwise the 60 would not count
    // towards its balance.
    m->SafeDoc()->Line()->SetLocalValue(M("60"));
    ASSERT_TRUE(m->DocSave());
    EXPECT_EQ(customers->GetFund(), M("60"));

    // A supplier is found by its phone, whatever the user's branch.
    ASSERT_TRUE(det->UseOtherSideType(2));
    // Changing the type changes the object that searches, so it has to be fetched again.
    TSafeOtherSideType *suppliers = det->SafeOtherSideType();
    EXPECT_TRUE(suppliers->SearchByCode(QStringLiteral("0553334444")));
    EXPECT_EQ(det->SafeOtherSide()->GetId(), quint32(Supplier));
    EXPECT_EQ(det->SafeOtherSide()->AL(loLatin), QStringLiteral("Supplier"));
    EXPECT_FALSE(suppliers->SearchByCode(QStringLiteral("C101"))) << "a customer is no supplier";
}

} // namespace
} // namespace safestest
