// The ledger's cached lists and the account search: what they hold, when they reload and
// the conditions searches make from their parameters and typed text.

#include <gtest/gtest.h>

#include "AccountsTestDb.h"
#include "accounts/AccCacheLists.h"
#include "accounts/AccSearch.h"
#include "appcore/AppBaseEngine.h"

namespace {

using acctest::AccountsDbTest;

// Checks the ledger's cached lists and the account search against rows written by plain SQL, and a
// few free functions without a database. The fixture adds nothing to AccountsDbTest. List tests
// write their rows before they first ask for the list, because a loaded list keeps its content
// until the change message reaches the cache manager. Search tests keep one search object, change
// its parameters between calls and compare the number of hits.
class AccCache : public AccountsDbTest
{
};

TEST_F(AccCache, TheAccountsListHoldsTheChartInTreeOrderAndReloadsOnItsMessage)
{
    // The rows go in out of order, 02 before 01, so finding 01 at index 0 shows that the list
    // sorts by order code and not by insertion.
    AddRow(QStringLiteral("2"), QStringLiteral("02"), 2, 0, -30);
    AddRow(QStringLiteral("1"), QStringLiteral("01"), 2, 1, -1);
    const quint32 leaf = AddRow(QStringLiteral("11"), QStringLiteral("0101"), 2, 0, 7);
    // CurId and Used are set before the first AccountsList() call, so the first load already sees
    // them.
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET CurId=3, Used=1 WHERE AccountId=%1").arg(leaf)), 1);

    TCacheListAccounts *list = AccountsList();
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetItems(0)->OrdCode(), QStringLiteral("01"));
    EXPECT_EQ(list->GetItems(0)->Nature(), anStructure);
    EXPECT_EQ(list->GetItems(2)->Nature(), anGoodsEnd);
    TCustomAccount *a = list->AccById(leaf);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Nature(), anNormal); // a stored 7 is no nature of its own
    EXPECT_EQ(a->CurrencyId(), 3u);
    EXPECT_TRUE(a->IsUsed());
    EXPECT_EQ(a->CodeLen(), 2);
    EXPECT_EQ(a->FullName(), QStringLiteral("Acc 11"));
    // Sorted, the order codes are 01, 0101, 02, which puts 0101 at index 1. An empty or unknown
    // code answers -1.
    EXPECT_EQ(list->IndexOfOrderCode(QStringLiteral("0101")), 1);
    EXPECT_EQ(list->IndexOfOrderCode(QString()), -1);
    EXPECT_EQ(list->IndexOfOrderCode(QStringLiteral("09")), -1);

    // The row is in the table at once, but the loaded list still counts 3 until the message below
    // is handled.
    AddRow(QStringLiteral("3"), QStringLiteral("03"), 2);
    EXPECT_EQ(list->Count(), 3);
    CacheManager().OnCacheModifyEvent(MsgAccountsChanged);
    EXPECT_EQ(list->Count(), 4);
    // This compares pointers: the reload has to keep the record object of an account that still
    // exists, because callers may hold it.
    EXPECT_EQ(list->AccById(leaf), a); // the record survives the reload
}

TEST(AccListSql, ALeadingWhereOfAnyCaseIsDropped)
{
    TCacheListAccounts l;
    // The function puts its own WHERE before the filter, so a "where" left in the text would give
    // "WHERE where (SubCount=0)". The search for the lower-case word is case-sensitive and so does
    // not hit the function's own keyword.
    const QString sql = l.GetListSql(QStringLiteral("  where (SubCount=0)"), QStringLiteral("OrderCode"));
    EXPECT_TRUE(sql.contains(QLatin1String("WHERE (SubCount=0)"))) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QLatin1String("where"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QLatin1String("ORDER BY OrderCode")));
    EXPECT_FALSE(l.GetListSql(QString(), QString()).contains(QLatin1String("WHERE")));
}

TEST(AccSearchConds, ParametersGiveTheirConditionsInOrder)
{
    TAccItemSearchParams p;
    QStringList conds;
    FillCondsList(p, conds);
    EXPECT_EQ(conds, QStringList{QStringLiteral("(SubCount=0)")}); // leaves by default

    p.AllowedNat = AccNatBit(anGoodsStock) | AccNatBit(anNormal);
    p.OrderCode = QStringLiteral("01_%");
    p.CurrencyId = 2;
    p.IsParent = nbTrue;
    p.IsUsed = nbFalse;
    // The same list is passed again and must come back holding only the new conditions; the
    // "(SubCount=0)" of the first call is gone.
    FillCondsList(p, conds);
    // In the SQL text each typed wild card has two backslashes before it. MySQL reads the literal
    // as 01\_\%%, so LIKE takes "_" and the first "%" as plain characters and only the last "%"
    // matches any ending.
    EXPECT_EQ(conds, (QStringList{QStringLiteral("(Nature IN (-10,0 ))"), QStringLiteral("(OrderCode LIKE '01\\\\_\\\\%%')"),
                                  QStringLiteral("(CurId=2)"), QStringLiteral("(SubCount>0)"), QStringLiteral("(Used=0)")}));
    // nbNull, 0 and an empty text each mean "no condition", so nothing is left to filter by, not
    // even the default for leaves.
    p.IsParent = nbNull;
    p.IsUsed = nbNull;
    p.AllowedNat = 0;
    p.OrderCode.clear();
    p.CurrencyId = 0;
    FillCondsList(p, conds);
    EXPECT_TRUE(conds.isEmpty());
}

TEST_F(AccCache, SearchesFindLeavesByDefaultAndTakeTypedTextLiterally)
{
    AddRow(QStringLiteral("1"), QStringLiteral("01"), 2, 2, -1, QStringLiteral("Assets"));
    AddRow(QStringLiteral("11"), QStringLiteral("0101"), 2, 0, 0, QStringLiteral("O'Neil 50%"));
    AddRow(QStringLiteral("12"), QStringLiteral("0102"), 2, 0, 0, QStringLiteral("Oxford 500"));

    auto s = MakeSearch<TAccItemSearch>(Engine.get());
    s->SetItemName(QStringLiteral("O"));
    EXPECT_EQ(s->DoSearch(), 2);
    // With nbNull the main account "Assets" counts too, which makes three rows instead of the two
    // leaves.
    s->AccParams()->IsParent = nbNull;
    s->SetItemName(QString());
    EXPECT_EQ(s->DoSearch(), 3);
    // A quote and a wild card are only text.
    s->SetItemName(QStringLiteral("O'Neil 50%"));
    ASSERT_EQ(s->DoSearch(), 1);
    EXPECT_EQ(s->Results()->GetItems(0)->Code(), QStringLiteral("11"));
    // As a wild card, "O%5" would match both "O'Neil 50%" and "Oxford 500"; no hit shows that it
    // is escaped.
    s->SetItemName(QStringLiteral("O%5"));
    EXPECT_EQ(s->DoSearch(), 0);
    // The name is emptied first so that only the code condition decides. An unescaped "1_" would
    // find 11 and 12.
    s->SetItemName(QString());
    s->SetItemCode(QStringLiteral("1_"));
    EXPECT_EQ(s->DoSearch(), 0);

    TBaseSearchResult *found = nullptr;
    ASSERT_TRUE(s->SearchByCode(QStringLiteral("12"), found));
    EXPECT_EQ(static_cast<TAccSearchResult *>(found)->OrdCode(), QStringLiteral("0102"));

    TAccountsSearchList typed;
    EXPECT_EQ(typed.Load(QStringLiteral("O'")), 1);
    EXPECT_EQ(typed.Load(QStringLiteral("Ass")), 0); // a main account is not proposed
}

TEST(AccSearchDialog, WithoutAnInstalledDialogTheSearchRaises)
{
    TDoSearchForAcc none;
    // Swapping with an empty hook removes the installed dialog, and the second swap puts it back
    // for later tests. The check between them is an EXPECT, which does not leave the test, so the
    // second swap is still reached.
    std::swap(none, FDoSearchForAcc);
    EXPECT_THROW(SearchForAccount(nullptr, {}), ESearchForAccError);
    std::swap(none, FDoSearchForAcc);
}

TEST_F(AccCache, TemplatesAreSplitIntoLocalAndForeignViews)
{
    // Creating a table affects no rows, so 0 already counts as success here.
    ASSERT_GE(Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS acc_templates (eTmpId INT UNSIGNED NOT NULL AUTO_INCREMENT "
                                  "PRIMARY KEY, eTmpCode VARCHAR(30), eTmpNameA VARCHAR(100), eTmpNameL VARCHAR(100), "
                                  "EntryTypeId TINYINT UNSIGNED NOT NULL DEFAULT 2, CurrencyId INT UNSIGNED NOT NULL "
                                  "DEFAULT 1, Factor DECIMAL(19,4) NOT NULL DEFAULT 1)")),
              0);
    // Currency 1 belongs in the local view and currency 3 in the foreign one. The factor has four
    // decimals, so 0.25 is the raw value 2500.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_templates (eTmpCode, eTmpNameA, eTmpNameL, EntryTypeId, CurrencyId, "
                                  "Factor) VALUES ('1','محلي','Local',2,1,1), ('2','أجنبي','Foreign',2,3,0.25)")),
              2);
    TEntryTemplateList *list = EntryTemplatesList();
    ASSERT_EQ(list->Loc_List()->Count(), 1);
    EXPECT_EQ(list->Loc_List()->GetItems(0)->Code(), QStringLiteral("1"));
    ASSERT_EQ(list->For_List()->Count(), 1);
    EXPECT_EQ(static_cast<TEntryTemplate *>(list->For_List()->GetItems(0))->Factor(), Money::fromRaw(2500));

    TEntryTemplate t;
    t.SetCode(QStringLiteral("3"));
    // The quote in the name would end an SQL string early if it were written unescaped, so the
    // insert would fail.
    t.SetAL(loLatin, QStringLiteral("It's new"));
    t.SetCurrencyId(1);
    t.SetFactor(Money::fromRaw(10000));
    t.SetEntryTypeId(2);
    ASSERT_TRUE(list->AddNewTemplate(t));
    EXPECT_GT(t.Id(), 0u);
    // The views follow the reloaded list.
    EXPECT_EQ(list->Loc_List()->Count(), 2);
    // The new template has currency 1, so only the local view grows and the foreign one stays at
    // 1.
    EXPECT_EQ(list->SubList(true)->Count(), 1);
}

TEST_F(AccCache, FinancialStatementsAreListedFromTheirTable)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_statements (StatementCode, StatementNameA, StatementNameL, IsSystem) "
                                  "VALUES ('1', 'قائمة الدخل', 'Income statement', 1)")),
              1);
    TCacheListFinancialStatement *list = FinStatementsList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 1);
    // A cached record keeps the name of the working language.
    EXPECT_EQ(list->GetItems(0)->GetAL(WorkLang),
              WorkLang == loArabic ? QStringLiteral("قائمة الدخل") : QStringLiteral("Income statement"));
    EXPECT_EQ(list->GetItems(0)->Code(), QString::number(list->GetItems(0)->Id())); // the id is the code
}

TEST(FinanStatementItems, ACopyHasItsOwnEmptyAccountList)
{
    auto a = NewFinanStatementItem(7);
    EXPECT_EQ(a->ValueSgn, 1);
    a->AccList->push_back(11);
    a->ItemNames.SetAL(loLatin, QStringLiteral("Sales"));
    a->ItemValue = Money::fromRaw(12345);
    auto b = NewFinanStatementItem(0);
    // The target starts with an account of its own, so the empty list after the copy shows that
    // the old content is dropped and that 11 is not taken over from the source.
    b->AccList->push_back(99);
    CopyFinanStatementItem(*a, *b);
    EXPECT_EQ(b->ItemId, 7u);
    EXPECT_EQ(b->ItemNames.L(), QStringLiteral("Sales"));
    EXPECT_EQ(b->ItemValue, Money::fromRaw(12345));
    ASSERT_TRUE(b->AccList);
    EXPECT_TRUE(b->AccList->empty());
    EXPECT_EQ(a->AccList->size(), 1u);
    // Freeing also clears the caller's variable, which the next check relies on.
    FreeFinanStatementItem(a);
    EXPECT_FALSE(a);
}

} // namespace
