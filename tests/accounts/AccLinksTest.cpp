// Account links: the kinds' registry, link rows per branch, the check of unlinked items
// and the linking of new customers and suppliers to their default accounts.

#include <algorithm>
#include <gtest/gtest.h>

#include "AccountsTestDb.h"
#include "accounts/AccLinks.h"
#include "accounts/RegisterAccounts.h"
#include "foundation/SimpleStringList.h"

namespace {

using acctest::AccountsDbTest;

// Checks the registry of link kinds, the engine that reads and writes link rows, and the functions
// that link a saved customer or supplier to a default account. The first test works on the global
// registry, so it ends by clearing it and registering the ledger's own kinds again, which the
// later tests look up by number. Those use a fixture with customers of two branches and a
// supplier, change links through the engine or through settings, and read the link table to see
// the effect.
TEST(AccLinkRegistry, KindsStaySortedAndEqualNumbersKeepTheirOrder)
{
    // The registry is emptied first so that the count of 4 and the positions below depend only on
    // the kinds made here.
    ClearAccLinkTypes();
    // Number 2 is registered before number 1, so finding "One" first shows that the registry sorts
    // by number.
    RegisterAccLink(2, QStringLiteral("ب"), QStringLiteral("Two"), QStringLiteral("t2"), QStringLiteral("AccountId"),
                    QStringLiteral("Id"), QStringLiteral("m2"), QStringLiteral("Id"), QStringLiteral("NameA"),
                    QString(), QString(), QString(), false, false, QString());
    RegisterAccLink(1, QStringLiteral("أ"), QStringLiteral("One"), QStringLiteral("t1"), QStringLiteral("AccountId"),
                    QStringLiteral("Id"), QStringLiteral("m1"), QStringLiteral("Id"), QStringLiteral("NameA"),
                    QStringLiteral("NameL"), QStringLiteral("(x=1)"), QStringLiteral("Code"), true, false,
                    QStringLiteral(" CUST "));
    // The key is given with blanks around it, yet the setting key checked below is "CUST/1$", so
    // it is trimmed.
    RegisterAccLink(11, QStringLiteral("ج"), QStringLiteral("First eleven"), QStringLiteral("t3"),
                    QStringLiteral("AccountId"), QStringLiteral("Id"), QStringLiteral("m3"), QStringLiteral("Id"),
                    QStringLiteral("NameA"), QString(), QString(), QString(), false, false, QString());
    RegisterAccLink(11, QStringLiteral("د"), QStringLiteral("Second eleven"), QStringLiteral("t4"),
                    QStringLiteral("AccountId"), QStringLiteral("Id"), QStringLiteral("m4"), QStringLiteral("Id"),
                    QStringLiteral("NameA"), QString(), QString(), QString(), false, false, QString());
    const auto &k = AccLinkTypes();
    ASSERT_EQ(k.size(), 4u);
    EXPECT_EQ(k[0]->LinkNames.L(), QStringLiteral("One"));
    EXPECT_EQ(k[1]->LinkNames.L(), QStringLiteral("Two"));
    EXPECT_EQ(k[2]->LinkNames.L(), QStringLiteral("First eleven"));
    EXPECT_EQ(k[3]->LinkNames.L(), QStringLiteral("Second eleven"));
    // Two kinds have the number 11, and the lookup answers the one registered first. An unknown
    // number gives null.
    EXPECT_EQ(LinkIdToLinkObject(11), k[2].get());
    EXPECT_EQ(LinkIdToLinkObject(3), nullptr);
    // No filter selects everything and orders by the name column; no Latin column is the
    // Arabic one.
    EXPECT_EQ(k[1]->OtherFilter, QStringLiteral("1"));
    EXPECT_EQ(k[1]->OrderFlds, QStringLiteral("$FldName"));
    EXPECT_EQ(k[1]->OtherName.L(), QStringLiteral("NameA"));
    EXPECT_EQ(GetLinkDefSettingKey(k[0].get(), 1), QStringLiteral("CUST/1$"));
    // A kind without a key has no default-account settings, and the empty result says so.
    EXPECT_EQ(GetLinkDefSettingKey(k[1].get(), 1), QString());
    QList<TAccLinkEntry> names;
    EXPECT_EQ(LoadList_AccountLinks(names), 4);
    // Puts the usual kinds back; otherwise number 1 would still be "One" with its made-up tables
    // for the tests that follow.
    ClearAccLinkTypes();
    registerAccounts();
}

// Provides three customers and a supplier in one table, told apart by CustMainType (1 and 2).
// Ahmad, Bakr and the supplier belong to branch 1 and Jamal to branch 2. The ledger gets a main
// account "1" and below it the leaf "12", which the tests link to.
class AccLinks : public AccountsDbTest
{
protected:
    void SetUp() override
    {
        AccountsDbTest::SetUp();
        // The customers' table as the sales side keeps it (the columns read here).
        ASSERT_GE(Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sal_customers (CustId INT UNSIGNED NOT NULL PRIMARY KEY, "
                                      "CustCode VARCHAR(30), CustNameA VARCHAR(100), CustNameL VARCHAR(100), "
                                      "CustMainType TINYINT NOT NULL DEFAULT 1, BranchId INT UNSIGNED NOT NULL DEFAULT 1)")),
                  0);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO sal_customers (CustId, CustCode, CustNameA, CustNameL, CustMainType, "
                                      "BranchId) VALUES (1,'C1','أحمد','Ahmad',1,1), (2,'C2','بكر','Bakr',1,1), "
                                      "(3,'C3','جمال','Jamal',1,2), (4,'S1','مورد','Supplier',2,1)")),
                  4);
        // CheckCustLink is called without a branch. The tests expect it to read the settings
        // "CUST/1$" and to write rows of branch 1, in line with this user's branch.
        Helper->WorkUser().UserBranch = 1;
        AddRow(QStringLiteral("1"), QStringLiteral("01"), 2, 1, -1);
        Receivables = AddRow(QStringLiteral("12"), QStringLiteral("0102"), 2, 0);
    }
    quint32 Receivables = 0;
};

TEST_F(AccLinks, LinkRowsAreKeptPerBranchAndStaleOnesAreDropped)
{
    TAccLinksEngine e;
    const TAccLinkType *cust = LinkIdToLinkObject(1);
    ASSERT_TRUE(cust);
    EXPECT_TRUE(e.TableHaveBranch(QStringLiteral("admn_acc_customer")));
    EXPECT_FALSE(e.TableHaveBranch(QStringLiteral("acc_dalil")));

    TSimpleStringList names;
    // Only Ahmad and Bakr count: Jamal is in branch 2, and the supplier is left out by its type
    // although it is in branch 1.
    EXPECT_EQ(e.LoadListLinkNames(names, cust, 1), 2);
    EXPECT_EQ(names.Strings(0), QStringLiteral("Ahmad"));
    EXPECT_EQ(e.LoadListLinkNames(names, cust, 0), 3); // branch 0: every customer

    // The arguments are the kind, the account, the branch and the item: customer 2 gets the
    // account in branch 1.
    ASSERT_TRUE(e.SetLinkItemAccount(1, int(Receivables), 1, 2));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(AccountId,'|',BranchId) FROM admn_acc_customer WHERE CustId=2")),
              QStringLiteral("%1|1").arg(Receivables));
    TAccLinks links;
    // Items without a link are listed too. Ahmad comes with IsNew set, meaning that no row exists
    // yet, while Bakr carries the id and code of his account.
    ASSERT_EQ(e.LoadListLinkIds(links, cust, 1), 2);
    EXPECT_EQ(links[0].OtherId, 1);
    EXPECT_TRUE(links[0].IsNew);
    EXPECT_EQ(links[1].AccId, int(Receivables));
    EXPECT_EQ(links[1].AccCode, QStringLiteral("12"));
    EXPECT_EQ(e.LoadListLinkIds(links, cust, 0), 0); // branch 0 on per-branch tables

    // Unlinked customers, and those linked to a main account, are reported.
    QList<qint64> ids;
    // True means that some item still needs a link, not that all is well. Branch 0 reports nothing
    // for a kind kept per branch.
    EXPECT_FALSE(e.CheckAccountLinkItem(ids, cust, 0));
    EXPECT_TRUE(e.CheckAccountLinkItem(ids, cust, 1));
    EXPECT_EQ(ids, QList<qint64>{1});

    // Save an item: insert, update, delete.
    TAccLink item;
    item.OtherId = 1;
    item.AccId = int(Receivables);
    // IsNew tells the save whether a link row exists. It goes false after the insert and true
    // again once account 0 has deleted the row, so the same object can be saved repeatedly.
    item.IsNew = true;
    ASSERT_TRUE(e.SaveAccountLinkItem(item, cust, 1));
    EXPECT_FALSE(item.IsNew);
    EXPECT_FALSE(e.CheckAccountLinkItem(ids, cust, 1));
    item.AccId = 0;
    ASSERT_TRUE(e.SaveAccountLinkItem(item, cust, 1));
    EXPECT_TRUE(item.IsNew);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_acc_customer WHERE CustId=1")), QStringLiteral("0"));

    // The account goes: the link answers 0 once and its row is removed.
    EXPECT_EQ(e.GetLinkItemAccount(1, 1, 2), int(Receivables));
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM acc_dalil WHERE AccountId=%1").arg(Receivables)), 1);
    // This lookup also writes: finding that the account is gone, it deletes the link row, as the
    // next check shows.
    EXPECT_EQ(e.GetLinkItemAccount(1, 1, 2), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_acc_customer WHERE CustId=2")), QStringLiteral("0"));
}

// A customer of every branch (0) is linked per branch like the branch's own customers: it is
// in each branch's list and in each branch's check of unlinked customers.
TEST_F(AccLinks, ACustomerOfEveryBranchIsLinkedInEachBranch)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_customers (CustId, CustCode, CustNameA, CustNameL, CustMainType, "
                                  "BranchId) VALUES (5,'C5','دائم','Everywhere',1,0)")),
              1);
    TAccLinksEngine e;
    const TAccLinkType *cust = LinkIdToLinkObject(1);
    ASSERT_TRUE(cust);
    TSimpleStringList names;
    // Branch 2 has Jamal as its own customer, and the customer of branch 0 joins him.
    EXPECT_EQ(e.LoadListLinkNames(names, cust, 2), 2);
    EXPECT_GE(names.IndexOf(QStringLiteral("Everywhere")), 0);
    TAccLinks links;
    ASSERT_EQ(e.LoadListLinkIds(links, cust, 2), 2);
    EXPECT_TRUE(links[0].OtherId == 5 || links[1].OtherId == 5);
    QList<qint64> ids;
    EXPECT_TRUE(e.CheckAccountLinkItem(ids, cust, 2));
    // The order of the reported ids is not part of what is checked, so they are sorted before the
    // comparison.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<qint64>{3, 5}));
    ASSERT_TRUE(e.SetLinkItemAccount(1, int(Receivables), 2, 5));
    EXPECT_TRUE(e.CheckAccountLinkItem(ids, cust, 2));
    // The list is filled afresh by each call: 5 has left it after being linked in branch 2, and 3
    // is not there twice.
    EXPECT_EQ(ids, QList<qint64>{3});
    // Branch 1 has its link of its own still to make.
    EXPECT_TRUE(e.CheckAccountLinkItem(ids, cust, 1));
    EXPECT_TRUE(ids.contains(5));
}

TEST_F(AccLinks, ANewCustomerGetsASubAccountOfTheDefaultAndIsRenamedLater)
{
    // Default linking off: nothing happens.
    SetSetting(QStringLiteral("CUST/1$1"), QString::number(Receivables));
    // The account and the mode are already set while setting 0 is missing, which shows that
    // setting 0 alone switches the linking on.
    SetSetting(QStringLiteral("CUST/1$4"), QStringLiteral("2"));
    EXPECT_FALSE(CheckCustLink(1, QStringLiteral("C1"), QStringLiteral("أحمد"), QStringLiteral("Ahmad")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_acc_customer")), QStringLiteral("0"));

    SetSetting(QStringLiteral("CUST/1$0"), QStringLiteral("1"));
    EXPECT_TRUE(CheckCustLink(1, QStringLiteral("C1"), QStringLiteral("أحمد"), QStringLiteral("Ahmad")));
    const QString acc = Scalar(QStringLiteral("SELECT AccountId FROM admn_acc_customer WHERE CustId=1 AND BranchId=1"));
    ASSERT_FALSE(acc.isEmpty());
    // The new account's code is the default account's code followed by the customer's, "12" and
    // "C1". Its order code is the parent's "0102" followed by the number 1 padded to nine digits,
    // "000000001".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(AccountCode,'|',AccountNameA,'|',OrderCode) FROM acc_dalil WHERE "
                                    "AccountId=%1").arg(acc)),
              QStringLiteral("12C1|أحمد|0102000000001"));
    // The default account was a leaf and now counts one sub-account, so it has become a main
    // account.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SubCount FROM acc_dalil WHERE AccountId=%1").arg(Receivables)),
              QStringLiteral("1"));

    // Saved again: the account follows the customer's new code and name; the answer is false.
    EXPECT_FALSE(CheckCustLink(1, QStringLiteral("C9"), QStringLiteral("أحمد علي"), QStringLiteral("Ahmad Ali")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(AccountCode,'|',AccountNameL) FROM acc_dalil WHERE AccountId=%1").arg(acc)),
              QStringLiteral("12C9|Ahmad Ali"));
    // The main account, the default account and the one sub-account: saving the customer again
    // changed that account and added none.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_dalil")), QStringLiteral("3"));

    // Mode 1 links to the default account itself; kind 2 has no link.
    SetSetting(QStringLiteral("CUST/1$4"), QStringLiteral("1"));
    EXPECT_TRUE(CheckCustLink(2, QStringLiteral("C2"), QString(), QString()));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AccountId FROM admn_acc_customer WHERE CustId=2")),
              QString::number(Receivables));
    EXPECT_FALSE(CheckCustLink(2, QStringLiteral("C2"), QString(), QString(), 2));
}

TEST_F(AccLinks, SuppliersAnswerTrueUnlessANewLinkFailed)
{
    // Unlike CheckCustLink, which answers false when linking is off, this one answers true, so
    // false is left to mean a failed link.
    EXPECT_TRUE(CheckSuppLink(4, QStringLiteral("S1"), QString(), QString())); // linking off
    SetSetting(QStringLiteral("SUPP/1$0"), QStringLiteral("1"));
    SetSetting(QStringLiteral("SUPP/1$4"), QStringLiteral("2"));
    // Linking is on but its account does not exist, so the call has to fail and must leave no link
    // row behind.
    SetSetting(QStringLiteral("SUPP/1$1"), QStringLiteral("987654")); // no such account
    EXPECT_FALSE(CheckSuppLink(4, QStringLiteral("S1"), QString(), QString()));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_acc_customer")), QStringLiteral("0"));
    SetSetting(QStringLiteral("SUPP/1$1"), QString::number(Receivables));
    EXPECT_TRUE(CheckSuppLink(4, QStringLiteral("S1"), QString(), QStringLiteral("Supplier")));
    // Suppliers are not kept per branch: the row has branch 0.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BranchId FROM admn_acc_customer WHERE CustId=4")), QStringLiteral("0"));
    // The supplier is linked already, so there is nothing new to make and the answer is still
    // true.
    EXPECT_TRUE(CheckSuppLink(4, QStringLiteral("S1"), QString(), QString()));
}

} // namespace
