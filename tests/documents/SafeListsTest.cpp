// Safes, bank accounts and expense clients as cached lists, the user's data limits on them,
// and the opening balances of safes and expense clients.

#include <gtest/gtest.h>

#include "MoneyTestDb.h"
#include "appcore/HelperUser.h"
#include "documents/SafeCacheLists.h"

namespace {

using doctest::M;
using SafeListsTest = doctest::MoneySafesDbTest;

// Compares each sub-list with the kinds of safe it holds, then changes one safe's kind and checks
// that the sub-lists move it.
TEST_F(SafeListsTest, EachSubListHoldsItsKindsOfSafe)
{
    EXPECT_EQ(Codes(List<TAllSafesBankCacheList>(ckAllSafesBank)),
              (QStringList{"S1", "B1", "T1", "P1", "S2", "B2"}))
        << "system safes are never listed";
    EXPECT_EQ(Codes(List<TCacheListAllSafes>(ckAllSafes)), (QStringList{"S1", "T1", "P1", "S2"}));
    EXPECT_EQ(Codes(List<TCacheListSafes>(ckSafes)), (QStringList{"S1", "S2"}));
    EXPECT_EQ(Codes(List<TCacheListBankAccounts>(ckBankAccounts)), (QStringList{"B1", "B2"}));

    // The sub-lists hold the records of list 501 and follow its reload.
    auto *all = List<TAllSafesBankCacheList>(ckAllSafesBank);
    auto *safes = List<TCacheListSafes>(ckSafes);
    // Compares pointers, not values: the sub-list hands out the very record of the main list, so a
    // record must not be kept across a reload.
    EXPECT_EQ(safes->GetItems(0), all->SafeById(1));
    // Safe 6 is S2, which becomes a bank account here. Only the main list is reloaded, yet S2
    // leaves the plain safes and appears among the bank accounts, between B1 and B2.
    ASSERT_GE(Exec(QStringLiteral("UPDATE saf_safes SET SafeType=1 WHERE SafeId=6")), 1);
    all->Load();
    EXPECT_EQ(Codes(safes), (QStringList{"S1"}));
    EXPECT_EQ(Codes(List<TCacheListBankAccounts>(ckBankAccounts)), (QStringList{"B1", "S2", "B2"}));
}

TEST_F(SafeListsTest, ABranchBoundUserSeesOnlyItsBranchsPlainSafes)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_users (UserId, UserName, RuleId, BranchId, UserRealName) VALUES "
                                  "(50, 'clerk1', 1, 1, 'Clerk')")),
              1);
    struct Case
    {
        quint32 FirstList;
        QStringList Safes;
    };
    // The safes of a user come from the first list of the kind the program made: the
    // plain safes are bound to the branch, the list of every kind of safe is not.
    const Case cases[] = {{ckSafes, {"S1"}}, {ckAllSafes, {"S1", "T1", "P1", "S2"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.FirstList);
        // The first list asked for decides which safes the user gets, so the cache is emptied and
        // the lists registered anew for each case. The request for FirstList must come after that
        // and before the user is made.
        CacheManager().Reset();
        RegisterDocCacheLists();
        RegisterMoneyLists();
        CacheManager().GetListByKey(c.FirstList);
        THelperUser clerk(50);
        ASSERT_FALSE(clerk.LoadFailed());
        EXPECT_EQ(Codes(clerk.GetData(udtSafes)), c.Safes);
        EXPECT_EQ(Codes(clerk.GetData(udtBanks)), (QStringList{"B1", "B2"})) << "bank accounts are not bound";
    }
}

TEST_F(SafeListsTest, StartupListOfABranchByTypeAndCode)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO saf_safes (SafeId, SafeCode, SafeNameA, SafeNameL, SafeType, BranchId, "
                                  "PrevFund) VALUES (8, 'A0', 'خزينة أ', 'Safe A', 0, 1, 12.5)")),
              1);
    TSafeStartupList l;
    // The arguments are branch and kind of safe, where -1 takes any kind. Order goes by kind first
    // and then by code, so the new A0 leads although its id, 8, is the highest.
    EXPECT_EQ(l.Load(1, -1), 5);
    QStringList codes;
    for (int i = 0; i < l.Count(); ++i)
        codes << l.GetItems(i)->Code();
    EXPECT_EQ(codes, (QStringList{"A0", "S1", "B1", "T1", "P1"}));
    EXPECT_EQ(l.GetItems(0)->PrevFund(), M("12.5"));
    EXPECT_FALSE(l.Modified());
    EXPECT_EQ(l.Load(1, stBank), 1);
    EXPECT_EQ(l.GetItems(0)->Code(), QStringLiteral("B1"));

    // Branch 2 has S2 and B2. The plain safe comes first, so index 1 is B2 with id 7, the row read
    // back after saving.
    l.Load(2, -1);
    l.GetItems(1)->SetPrevFund(M("1000.25"));
    EXPECT_TRUE(l.Modified());
    ASSERT_TRUE(l.Save());
    EXPECT_FALSE(l.Modified());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PrevFund FROM saf_safes WHERE SafeId=7")), QStringLiteral("1000.2500"));

    TSafeStartupList none;
    EXPECT_EQ(none.Load(9, -1), 0);
    EXPECT_TRUE(none.Save()) << "nothing to write is no failure";
}

TEST_F(SafeListsTest, ExpenseBalancesAreSavedAllOrNone)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO saf_clients_types (CTypeId, CTypeCode, CTypeNameA, CTypeNameL) VALUES "
                                  "(2, '2', 'إيجارات', 'Rents')")),
              1);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO saf_clients (ClientId, ClientCode, ClientNameA, ClientNameL, CTypeId, "
                                  "VatNo, PrevFund) VALUES (1, 'R1', 'إيجار المعرض', 'Shop rent', 2, '300111', 10), (2, "
                                  "'R2', 'إيجار المستودع', 'Store rent', 2, '', 0), (3, 'E1', 'كهرباء', 'Power', 1, '', 0)")),
              3);
    auto *expenses = List<TCacheExpensesList>(ckExpenses);
    expenses->EnsureLoaded();
    TBiRecordStrings rents;
    // Clients R1 and R2 have type 2 and E1 has type 1, so asking for type 2 gives two of the
    // three.
    EXPECT_EQ(expenses->FillSubList(rents, loLatin, 2), 2);
    EXPECT_EQ(rents.first().Text, QStringLiteral("Shop rent"));
    auto *shop = static_cast<TExpense *>(expenses->ItemById(1));
    EXPECT_EQ(shop->VATNo(), QStringLiteral("300111"));
    EXPECT_EQ(shop->ExpenseType()->Code(), QStringLiteral("2"));

    // The reset drops the cached lists, so the next load starts from nothing. Pointers taken from
    // them before, such as shop, must not be used any more; shop is fetched again below.
    CacheManager().Reset();
    RegisterDocCacheLists();
    RegisterMoneyLists();
    TSubExpensesList l;
    ASSERT_EQ(l.DoLoad(2), 2) << "the expense clients are read when the list is first used";
    shop = static_cast<TExpense *>(List<TCacheExpensesList>(ckExpenses)->ItemById(1));
    EXPECT_FALSE(l.Modified());
    // The new balances are held by the sub-list until it is saved. The cached record keeps 10
    // meanwhile, which the check after the refused save relies on.
    l.GetItems(0)->SetPrevFund(M("111"));
    l.GetItems(1)->SetPrevFund(M("222"));
    EXPECT_TRUE(l.Modified());

    // The second row is refused: nothing is written and the cache keeps its balances.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE saf_clients ADD CONSTRAINT c_refuse CHECK ((ClientCode<>'R2') OR "
                                  "(PrevFund<200))")),
              0);
    // The first row, 111, satisfies the constraint because its code is not R2. The second fails
    // since 222 is not below 200. The first row must therefore be undone in the database, and the
    // cached balance must not change either.
    EXPECT_FALSE(l.DoSave()) << Engine->ErrorMsg().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(PrevFund ORDER BY ClientId) FROM saf_clients")),
              QStringLiteral("10.0000,0.0000,0.0000"));
    EXPECT_EQ(shop->PrevFund(), M("10"));

    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE saf_clients DROP CONSTRAINT c_refuse")), 0);
    // The refused edits are still pending, so the same list can be saved again once the constraint
    // is gone. Now the rows and the cached record both take the new balances.
    ASSERT_TRUE(l.DoSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(PrevFund ORDER BY ClientId) FROM saf_clients")),
              QStringLiteral("111.0000,222.0000,0.0000"));
    EXPECT_EQ(shop->PrevFund(), M("111"));
}

TEST_F(SafeListsTest, ExpensesOfAnOlderDatabaseGainTheirBalanceColumn)
{
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE saf_clients DROP COLUMN PrevFund")), 0);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO saf_clients (ClientId, ClientCode, ClientNameA, ClientNameL, CTypeId) "
                                  "VALUES (1, 'E1', 'كهرباء', 'Power', 1)")),
              1);
    // The column has just been dropped. Loading the list must add it again and still read the one
    // client, so no separate upgrade call is needed here.
    auto *expenses = List<TCacheExpensesList>(ckExpenses);
    EXPECT_EQ(expenses->Load(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                                    "AND TABLE_NAME='saf_clients' AND COLUMN_NAME='PrevFund'")),
              QStringLiteral("1"));
}

} // namespace
