// The chart of accounts: natures, order codes, accounts added and renamed in the database.

#include <gtest/gtest.h>

#include "AccountsTestDb.h"
#include "accounts/AccCacheLists.h"
#include "accounts/AccConsts.h"
#include "accounts/AccountsEngine.h"
#include "accounts/DalilTree.h"
#include "foundation/SimpleStringList.h"

#include <atomic>
#include <latch>
#include <thread>

namespace {

using acctest::AccountsDbTest;

// Checks the mapping both ways for the six stored values, so a nature survives being saved and
// read again.
TEST(AccNature, StoredValuesReadBackAndUnknownValuesAreNormal)
{
    const struct {
        int Stored;
        TAccountNature Nature;
    } cases[] = {{-30, anGoodsEnd}, {-20, anGoodsStart}, {-10, anGoodsStock}, {-1, anStructure},
                 {0, anNormal},     {1, anOther}};
    for (const auto &c : cases) {
        EXPECT_EQ(IntToAccNature(c.Stored), c.Nature) << c.Stored;
        EXPECT_EQ(AccNatureToInt(c.Nature), c.Stored) << c.Stored;
    }
    // Values next to the valid ones, such as -2, -11 and -31, show that the match is exact and not
    // by range.
    for (int odd : {7, -2, -11, 2, -31})
        EXPECT_EQ(IntToAccNature(odd), anNormal) << odd;
}

class Chart : public AccountsDbTest
{
};

TEST_F(Chart, NewAccountRowTakesLocalCurrencyAndNormalNature)
{
    const quint32 id = AddRow(QStringLiteral("1"), QStringLiteral("01"), 2);
    ASSERT_GT(id, 0u);
    // AddRow does not name CurId or Used, so the 1 and the first 0 but one come from the table's
    // defaults. CONCAT gives NULL if any part is NULL, so the comparison also proves that all four
    // are set.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CurId, ',', Nature, ',', Used, ',', SubCount) FROM acc_dalil "
                                    "WHERE AccountId=%1")
                         .arg(id)),
              QStringLiteral("1,0,0,0"));
}

// The width is a minimum: 7 in width 3 becomes 007, while 123 in width 2 stays whole. Cutting
// digits would give two accounts the same code.
TEST(IdFmt, PadsToTheWidthAndKeepsLongerNumbers)
{
    EXPECT_EQ(IdFmt(3, 7), QStringLiteral("007"));
    EXPECT_EQ(IdFmt(2, 123), QStringLiteral("123"));
    EXPECT_EQ(IdFmt(9, 1), QStringLiteral("000000001"));
    EXPECT_EQ(IdFmt(1, 0), QStringLiteral("0"));
}

TEST_F(Chart, AddAccountNumbersChildrenUnderTheParentWithNineDigitsAtMost)
{
    const quint32 top = AddRow(QStringLiteral("2"), QStringLiteral("02"), 2, 1);
    const quint32 parent = AddRow(QStringLiteral("201"), QStringLiteral("0201"), 2, 0);
    Q_UNUSED(top);
    TAccountsEngine e;
    // The last argument asks for the parent's code in front of the given one: 201 and 7 make 2017.
    const quint32 a = e.AddAccount(QStringLiteral("7"), QStringLiteral("عميل"), QStringLiteral("Client"), parent, true);
    ASSERT_GT(a, 0u);
    // The order code is the parent's 0201 plus the child number 1 in nine digits, 13 characters in
    // all, and CodeLen keeps the nine.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(OrderCode,'|',CodeLen,'|',AccountCode,'|',AccountNameA,'|',CurId,'|',"
                                    "Nature) FROM acc_dalil WHERE AccountId=%1").arg(a)),
              QStringLiteral("0201000000001|9|2017|عميل|1|0"));
    // The second child takes the next number, and without the flag its code is stored as given.
    const quint32 b = e.AddAccount(QStringLiteral("X"), QStringLiteral("ب"), QStringLiteral("B"), parent, false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(OrderCode,'|',AccountCode) FROM acc_dalil WHERE AccountId=%1").arg(b)),
              QStringLiteral("0201000000002|X"));
    // The parent was inserted with 0, so each AddAccount has raised its SubCount by one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SubCount FROM acc_dalil WHERE AccountId=%1").arg(parent)), QStringLiteral("2"));

    // A long order code leaves fewer digits: 25 characters give 5.
    const quint32 deep = AddRow(QStringLiteral("D"), QStringLiteral("0201000000003000000000001"), 12);
    const quint32 c = e.AddAccount(QStringLiteral("C"), QStringLiteral("ج"), QStringLiteral("C"), deep, false);
    // The 25 characters of the parent and the 5 digits of the child make 30, and CodeLen records
    // the shorter length.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(OrderCode,'|',CodeLen) FROM acc_dalil WHERE AccountId=%1").arg(c)),
              QStringLiteral("020100000000300000000000100001|5"));

    // No parent: nothing is written.
    const QString before = Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_dalil"));
    // An id without a row gives 0, and the equal counts show that no orphan was inserted.
    EXPECT_EQ(e.AddAccount(QStringLiteral("Z"), QString(), QString(), 99999, false), 0u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_dalil")), before);
}

TEST_F(Chart, UpdateAccountPutsTheParentCodeInFrontWhenAsked)
{
    AddRow(QStringLiteral("12"), QStringLiteral("0102"), 2, 1);
    const quint32 a = AddRow(QStringLiteral("old"), QStringLiteral("0102001"), 3);
    TAccountsEngine e;
    // The row 0102001 lies under 0102, whose code is 12, so 5 is stored as 125. The quote in
    // O'Hara must come back unchanged.
    ASSERT_TRUE(e.UpdateAccount(a, QStringLiteral("5"), QStringLiteral("اسم"), QStringLiteral("O'Hara"), true));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(AccountCode,'|',AccountNameL) FROM acc_dalil WHERE AccountId=%1").arg(a)),
              QStringLiteral("125|O'Hara"));
    // Without the flag the code is stored as 5; the prefix from the first update does not linger.
    ASSERT_TRUE(e.UpdateAccount(a, QStringLiteral("5"), QStringLiteral("اسم"), QStringLiteral("N"), false));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AccountCode FROM acc_dalil WHERE AccountId=%1").arg(a)), QStringLiteral("5"));
}

// A small chart in memory: 01 > 0101 > (010101, 010102, 010103), 0102 (leaf), 02.
TDalilItems SmallChart()
{
    // The two top accounts get nature -1, which makes them system accounts in the edit rules, and
    // every account has currency 1. Tests address accounts by the ids given here.
    TDalilItems items;
    auto add = [&](quint32 id, const char *code, const char *oc, int len, int nature = 0) {
        auto a = std::make_unique<TDalilItem>();
        a->Id = id;
        a->SetCode(QString::fromLatin1(code));
        a->SetOrdCode(QString::fromLatin1(oc));
        a->CodeLen = quint8(len);
        a->Nature = nature;
        a->CurrencyId = 1;
        items.push_back(std::move(a));
    };
    add(1, "1", "01", 2, -1);
    add(2, "11", "0101", 2);
    add(3, "111", "010101", 2);
    add(4, "112", "010102", 2);
    add(5, "113", "010103", 2);
    add(6, "12", "0102", 2);
    add(7, "2", "02", 2, -1);
    for (auto &a : items) {
        a->Count = 0;
    }
    // Indexes, not ids: items[0] is 01 with two children, items[1] is 0101 with three. The loop
    // above sets the others to 0, so Count agrees with the order codes.
    items[0]->Count = 2;
    items[1]->Count = 3;
    return items;
}

TEST(DalilTree, BuildsTheTreeAndCodesNewAccounts)
{
    TDalilTree t;
    t.Build(SmallChart());
    ASSERT_EQ(t.TopCount(), 2);
    TDalilNode *n0101 = t.FindById(2);
    ASSERT_EQ(n0101->ChildCount(), 3);
    // Levels start at 0: 01 is 0, 0101 is 1 and 010101 is 2.
    EXPECT_EQ(t.FindById(3)->Level(), 2);
    EXPECT_EQ(t.FindById(6)->Parent(), t.FindById(1));

    // A leaf that is not used: the user chooses the digits (here 3).
    TDalilNode *leaf = t.FindById(6);
    // 0 means that no length is fixed yet, as the leaf has no child to take it from.
    EXPECT_EQ(t.ChildCodeLen(leaf), 0);
    EXPECT_EQ(t.CanAddChild(leaf, 0), derBadCodeLen);
    // 27 digits after the four characters of 0102 would make an order code of 31.
    EXPECT_EQ(t.CanAddChild(leaf, 27), derBadCodeLen);
    TDalilEditResult r;
    TDalilNode *first = t.AddChild(leaf, 3, r);
    ASSERT_TRUE(first);
    // The child's number 1 in three digits follows the parent's order code, 0102 and 001, and
    // likewise the parent's account code: 12 and 001 give 12001.
    EXPECT_EQ(first->Item.OrdCode, QStringLiteral("0102001"));
    EXPECT_EQ(first->Item.Code, QStringLiteral("12001"));
    // A new account has id 0 until it is saved.
    EXPECT_EQ(first->Item.Id, 0u);
    EXPECT_EQ(first->Item.CurrencyId, 1u);
    // The 9 is ignored, because siblings share one length: with 9 digits 0102000000002 would stand
    // beside 0102001.
    TDalilNode *second = t.AddChild(leaf, 9, r); // the first child's length wins now
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Item.OrdCode, QStringLiteral("0102002"));
    EXPECT_EQ(second->Item.Code, QStringLiteral("12002"));

    // A used leaf takes no children.
    t.FindById(3)->Item.IsUsed = 1;
    // An account with ledger lines must stay a leaf. The refusal gives a null node, with the
    // reason in r.
    EXPECT_EQ(t.AddChild(t.FindById(3), 2, r), nullptr);
    EXPECT_EQ(r, derUsedLeaf);
}

// With two digits the numbers run from 01 to 99, so the limit is 10^2 - 1 = 99 children.
TEST(DalilTree, AParentTakesAtMostTenToTheDigitsMinusOneChildren)
{
    TDalilTree t;
    t.Build(SmallChart());
    TDalilNode *leaf = t.FindById(6);
    TDalilEditResult r;
    QStringList names;
    for (int i = 0; i < 98; ++i)
        names << QStringLiteral("n%1").arg(i);
    // Fills 98 places in one call, so the next child takes the last number, 99, and the one after
    // it is refused.
    ASSERT_EQ(t.AddChildren(leaf, names, 2), derOk);
    ASSERT_EQ(leaf->ChildCount(), 98);
    TDalilNode *last = t.AddChild(leaf, 2, r);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Item.OrdCode, QStringLiteral("010299"));
    EXPECT_EQ(t.AddChild(leaf, 2, r), nullptr);
    EXPECT_EQ(r, derMaxCount);
    // One name from the list fills both languages.
    EXPECT_EQ(leaf->Child(0)->Item.AccName.A(), QStringLiteral("n0"));
    EXPECT_EQ(leaf->Child(0)->Item.AccName.L(), QStringLiteral("n0"));
}

TEST(DalilTree, MovingRenumbersTheOldAndNewSiblings)
{
    TDalilTree t;
    t.Build(SmallChart());
    TDalilNode *second = t.FindById(4); // 010102
    TDalilNode *target = t.FindById(6); // 0102, a leaf
    TDalilEditResult r;
    // Gives the moved account a child, so the test can see whether a whole branch is renumbered.
    TDalilNode *branch = t.AddChild(second, 2, r); // 01010201, code 11201
    ASSERT_TRUE(branch);
    // Only accounts at level 2 or deeper move; system targets at the top take nothing.
    EXPECT_FALSE(t.CanDrag(t.FindById(2)));
    EXPECT_FALSE(t.CanDrop(second, t.FindById(7), dpOnto));
    // Refused on two grounds: account 2 stands at level 1, and the target is its own child.
    EXPECT_FALSE(t.CanDrop(t.FindById(2), t.FindById(3), dpOnto));
    // The target is a leaf without used lines, so it may become a parent, and the moved account is
    // its first child.
    ASSERT_TRUE(t.Move(second, target, dpOnto));
    EXPECT_EQ(second->Parent(), target);
    EXPECT_EQ(second->Item.OrdCode, QStringLiteral("010201"));
    // A move replaces the account code by the new order code: 112 becomes 010201. The child below
    // changes in the same way, from 11201 to 01020101.
    EXPECT_EQ(second->Item.Code, QStringLiteral("010201"));
    EXPECT_EQ(branch->Item.OrdCode, QStringLiteral("01020101"));
    EXPECT_EQ(branch->Item.Code, QStringLiteral("01020101"));
    TDalilNode *third = t.FindById(5);
    // 010103 moves up to close the gap left by 010102, and its code 113 is replaced as well.
    EXPECT_EQ(third->Item.OrdCode, QStringLiteral("010102"));
    EXPECT_EQ(third->Item.Code, QStringLiteral("010102"));
    EXPECT_TRUE(third->Item.Modified);
    // 010101 stands before the gap and keeps its number, so it isn't marked and need not be
    // written.
    EXPECT_FALSE(t.FindById(3)->Item.Modified);
}

TEST(DalilTree, DropRulesOfSystemTargets)
{
    // 01 structure > 0101 goods stock (-10) and 0102 structure (-1) at level 1; 010101 a
    // normal leaf under the goods account, 010201 a goods account at level 2.
    TDalilItems items;
    // Code and order code are the same here, since the drop rules under test depend on nature and
    // level.
    auto add = [&](quint32 id, const char *oc, int nature) {
        auto a = std::make_unique<TDalilItem>();
        a->Id = id;
        a->SetCode(QString::fromLatin1(oc));
        a->SetOrdCode(QString::fromLatin1(oc));
        a->CodeLen = 2;
        a->Nature = nature;
        items.push_back(std::move(a));
    };
    add(1, "01", -1);
    add(2, "0101", -10);
    add(3, "010101", 0);
    add(4, "0102", -1);
    add(5, "010201", -10);
    add(6, "010202", 0);
    TDalilTree t;
    t.Build(std::move(items));
    // The dragged account is a normal leaf at level 2, deep enough to be moved, so each refusal
    // below comes from the target and the position.
    TDalilNode *src = t.FindById(3);
    const struct {
        quint32 Target;
        TDalilDropPos Pos;
        bool Ok;
    } cases[] = {
        {2, dpAbove, false}, {2, dpOnto, false}, {2, dpBelow, false}, // goods at level 1: nothing
        {4, dpOnto, true},   {4, dpAbove, false}, {4, dpBelow, false}, // structure at level 1: onto only
        {5, dpBelow, true},  {5, dpOnto, false},  {5, dpAbove, false}, // goods deeper: below only
        {6, dpAbove, true},  {6, dpOnto, true},   {6, dpBelow, true},  // normal: anything
        {1, dpOnto, false},                                            // top level: nothing
    };
    for (const auto &c : cases)
        EXPECT_EQ(t.CanDrop(src, t.FindById(c.Target), c.Pos), c.Ok) << c.Target << " " << int(c.Pos);
    // A used leaf has ledger lines: accounts go beside it, never under it.
    t.FindById(6)->Item.IsUsed = 1;
    EXPECT_FALSE(t.CanDrop(src, t.FindById(6), dpOnto));
    // Move checks the same rule itself, so a caller that skips CanDrop still can't put an account
    // under a used one.
    EXPECT_FALSE(t.Move(src, t.FindById(6), dpOnto));
    EXPECT_TRUE(t.CanDrop(src, t.FindById(6), dpBelow));
}

TEST(DalilTree, ANewAccountIsSavedUnderTheNameTheTreeShowed)
{
    TDalilTree t;
    t.Build(SmallChart());
    TDalilEditResult r;
    TDalilNode *n = t.AddChild(t.FindById(6), 2, r);
    ASSERT_TRUE(n);
    // Cleared so that the flag checked below can come from ShownName alone.
    n->Item.Modified = false;
    // Not a plain getter: for an account without a name it stores the given default in that
    // language and marks the account as modified. Otherwise the user would see a name that is not
    // saved.
    EXPECT_EQ(t.ShownName(n, loArabic, QStringLiteral("حساب جديد")), QStringLiteral("حساب جديد"));
    EXPECT_EQ(n->Item.AccName.A(), QStringLiteral("حساب جديد"));
    EXPECT_TRUE(n->Item.Modified);
    // Just the language shown is filled; the other name stays empty.
    EXPECT_TRUE(n->Item.AccName.L().isEmpty());
    // A named account keeps its name and its state.
    TDalilNode *named = t.FindById(3);
    // Written straight into the item, past SetName, so Modified stays false and the check below
    // tests ShownName by itself.
    named->Item.AccName.SetAL(loLatin, QStringLiteral("Cash"));
    EXPECT_EQ(t.ShownName(named, loLatin, QStringLiteral("New account")), QStringLiteral("Cash"));
    EXPECT_FALSE(named->Item.Modified);

    // Results without a text of their own, derMaxCount and derOk here, give an empty string, so a
    // caller can't take every result to have a message.
    const struct {
        TDalilEditResult Result;
        TLangOption Lang;
        const char *Text;
    } texts[] = {
        {derCodeExists, loLatin, "Account Code Exists"},
        {derCurrencyUsed, loLatin, "This account is used in entries with foreign currency"},
        {derCurrencyUsed, loArabic, "هذا الحساب مستخدم في قيود بعملة أجنبية"},
        {derMaxCount, loLatin, ""},
        {derOk, loArabic, ""},
    };
    for (const auto &c : texts)
        EXPECT_EQ(DalilEditErrorText(c.Result, c.Lang), QString::fromUtf8(c.Text)) << int(c.Result);
}

TEST(DalilTree, CodeLengthOfABranchAndEditRules)
{
    TDalilTree t;
    t.Build(SmallChart());
    TDalilNode *p = t.FindById(6);
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names << QStringLiteral("x");
    // Twelve equal names are accepted; unlike codes, names need not differ.
    ASSERT_EQ(t.AddChildren(p, names, 2), derOk);
    EXPECT_EQ(t.ChangeBranchCodeLen(p, 1), derNoChange); // 12 children need two digits
    // The branch has two digits already, so asking for 2 gives derNoChange as well, the same
    // result as a length that is too short.
    EXPECT_EQ(t.ChangeBranchCodeLen(p, 2), derNoChange);
    // All children are renumbered with the new length: the twelfth becomes 0102 and 0012. Its
    // account code is replaced by the order code too, so codes typed earlier under this branch are
    // lost.
    ASSERT_EQ(t.ChangeBranchCodeLen(p, 4), derOk);
    EXPECT_EQ(p->Child(11)->Item.OrdCode, QStringLiteral("01020012"));
    EXPECT_EQ(p->Child(11)->Item.Code, QStringLiteral("01020012"));
    EXPECT_EQ(t.ChangeBranchCodeLen(t.FindById(1), 3), derNotAllowed); // a system account

    // 112 belongs to account 4. The refused change leaves the old code in place, as the next line
    // checks.
    EXPECT_EQ(t.SetCode(t.FindById(3), QStringLiteral("112")), derCodeExists);
    EXPECT_EQ(t.FindById(3)->Item.Code, QStringLiteral("111"));
    EXPECT_EQ(t.SetCode(t.FindById(3), QStringLiteral("119")), derOk);
    EXPECT_FALSE(t.Delete(t.FindById(2))); // has sub-accounts
    t.FindById(4)->Item.IsUsed = 1;
    // A used account can be neither deleted nor renamed, even as a leaf.
    EXPECT_FALSE(t.Delete(t.FindById(4)));
    EXPECT_FALSE(t.CanEditName(t.FindById(4)));
    EXPECT_TRUE(t.Delete(t.FindById(5)));
    // The deleted id is kept, since the node is gone from the tree and Save still has to remove
    // its row.
    EXPECT_EQ(t.DelIds(), QList<quint32>{5});
}

TEST_F(Chart, SaveWritesChangesAndTheTreeReadsBackAsSaved)
{
    AddRow(QStringLiteral("1"), QStringLiteral("01"), 2, 1, -1);
    AddRow(QStringLiteral("11"), QStringLiteral("0101"), 2, 0);
    const quint32 gone = AddRow(QStringLiteral("2"), QStringLiteral("02"), 2, 0);
    TAccountsEngine e;
    TDalilTree t;
    ASSERT_TRUE(t.Load(e));
    // Checked before the edits, so that the count of 4 after saving shows the cached list really
    // changed.
    ASSERT_EQ(AccountsList()->Count(), 3);
    TDalilEditResult r;
    TDalilNode *a = t.AddChild(t.FindByCode(QStringLiteral("11")), 3, r);
    t.SetName(a, loArabic, QStringLiteral("صندوق"));
    TDalilNode *b = t.AddChild(t.FindByCode(QStringLiteral("11")), 3, r);
    b->Item.Code.clear(); // an emptied code is saved as the order code
    // Removes the account from the tree; its row goes with the Save below.
    ASSERT_TRUE(t.Delete(t.FindById(gone)));
    // Starts as true, so Save has to clear it to report that there was something to write.
    bool nothing = true;
    ASSERT_TRUE(t.Save(e, &nothing));
    EXPECT_FALSE(nothing);
    // Save writes the new row's id back into the node, and the queries below depend on it.
    EXPECT_GT(a->Item.Id, 0u);
    EXPECT_FALSE(t.Modified());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(AccountCode,'|',AccountNameA) FROM acc_dalil WHERE AccountId=%1")
                         .arg(a->Item.Id)),
              QStringLiteral("11001|صندوق"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AccountCode FROM acc_dalil WHERE AccountId=%1").arg(b->Item.Id)),
              QStringLiteral("0101002"));
    // The parent was inserted with 0, and Save writes its new number of children too.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SubCount FROM acc_dalil WHERE OrderCode='0101'")), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_dalil WHERE AccountId=%1").arg(gone)), QStringLiteral("0"));
    // The cached chart was reloaded.
    EXPECT_EQ(AccountsList()->Count(), 4);
    EXPECT_TRUE(AccountsList()->AccById(a->Item.Id));

    TDalilTree back;
    ASSERT_TRUE(back.Load(e));
    ASSERT_EQ(back.FindByCode(QStringLiteral("11"))->ChildCount(), 2);
    // Saving an unchanged tree is a success and not an error; the flag tells the caller that
    // nothing was written.
    ASSERT_TRUE(back.Save(e, &nothing));
    EXPECT_TRUE(nothing);
}

TEST_F(Chart, AFailedSaveLeavesTheTableAndGivesNewAccountsIdZeroAgain)
{
    AddRow(QStringLiteral("1"), QStringLiteral("01"), 2, 0);
    // The constraint makes the server refuse one particular name, so Save fails inside the
    // database and not in the tree's own checks.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE acc_dalil ADD CONSTRAINT acc_dalil_refuse CHECK (AccountNameL <> 'bad')")),
              0);
    TAccountsEngine e;
    TDalilTree t;
    ASSERT_TRUE(t.Load(e));
    TDalilNode *top = t.Top(0);
    QList<TDalilNode *> added;
    ASSERT_EQ(t.AddChildren(top, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 2, &added), derOk);
    // The third of three new accounts is the bad one, so the save has good rows and a refused one
    // together.
    t.SetName(added[2], loLatin, QStringLiteral("bad"));
    EXPECT_FALSE(t.Save(e));
    for (TDalilNode *n : added)
        EXPECT_EQ(n->Item.Id, 0u);
    // The top account alone is left; none of the three new rows remains.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_dalil")), QStringLiteral("1"));
    EXPECT_TRUE(t.Modified());
    // Mended, the same tree saves.
    t.SetName(added[2], loLatin, QStringLiteral("good"));
    ASSERT_TRUE(t.Save(e));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_dalil")), QStringLiteral("4"));
}

// Workstations with the chart open add an account under one parent, which gives each the
// same code: the first save stores it; a later one is refused with the code and the account
// that holds it and writes nothing; saving at the same moment, one of them stores it.
TEST_F(Chart, AnAccountCodeSavedByAnotherWorkstationIsRefusedByName)
{
    AddRow(QStringLiteral("1"), QStringLiteral("01"), 2, 1, -1);
    AddRow(QStringLiteral("11"), QStringLiteral("0101"), 2, 0);
    // The loop below makes one workstation more than this. Number 0 saves first, then 1 to 4 save
    // at the same moment.
    constexpr int Workers = 4;
    std::vector<std::unique_ptr<TEngineMySql>> engines;
    std::vector<std::unique_ptr<TAccountsEngine>> accs;
    std::vector<std::unique_ptr<TDalilTree>> trees;
    std::vector<TDalilNode *> added;
    for (int i = 0; i <= Workers; ++i) {
        // Each workstation has its own connection, so the server sees separate sessions as it
        // would in use.
        auto c = testdb::serverEngine();
        c->Connect();
        ASSERT_TRUE(c->OpenDatabase(DbName));
        accs.push_back(std::make_unique<TAccountsEngine>(c.get()));
        trees.push_back(std::make_unique<TDalilTree>());
        // All trees are loaded before any is saved, so each counts no child under 11 and gives the
        // new one the code 11001.
        ASSERT_TRUE(trees.back()->Load(*accs.back()));
        TDalilEditResult r;
        added.push_back(trees.back()->AddChild(trees.back()->FindByCode(QStringLiteral("11")), 3, r));
        ASSERT_NE(added.back(), nullptr);
        trees.back()->SetName(added.back(), loLatin, QStringLiteral("Safe %1").arg(i));
        // Moving the unique_ptr leaves the engine where it is, so the raw pointer given to
        // TAccountsEngine stays valid.
        engines.push_back(std::move(c));
    }
    ASSERT_EQ(added[0]->Item.Code, QStringLiteral("11001"));
    ASSERT_EQ(added[1]->Item.Code, QStringLiteral("11001"));

    // One after the other.
    ASSERT_TRUE(trees[0]->Save(*accs[0]));
    EXPECT_FALSE(trees[1]->Save(*accs[1]));
    // The refused save leaves the code and the name of its holder in the engine object, from which
    // a message can be made.
    EXPECT_EQ(accs[1]->UsedCode, QStringLiteral("11001"));
    EXPECT_EQ(accs[1]->UsedCodeOwner, QStringLiteral("Safe 0"));
    EXPECT_EQ(added[1]->Item.Id, 0u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_dalil WHERE AccountCode='11001'")), QStringLiteral("1"));

    // At the same moment, under another code.
    for (int i = 1; i <= Workers; ++i)
        added[size_t(i)]->Item.SetCode(QStringLiteral("11999"));
    // Holds every thread until all four have arrived, so that the saves overlap and do not simply
    // follow one another.
    std::latch start(Workers);
    std::atomic<int> saved{0};
    std::vector<std::thread> threads;
    for (int i = 1; i <= Workers; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            if (trees[size_t(i)]->Save(*accs[size_t(i)]))
                ++saved;
        });
    // Joined before the counter is read and before the trees and engines that the threads use are
    // destroyed.
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(saved.load(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_dalil WHERE AccountCode='11999'")), QStringLiteral("1"));
    // Trees and account engines go before the connections, to which the account engines hold plain
    // pointers.
    trees.clear();
    accs.clear();
}

TEST_F(Chart, LookUpsReadTheLedgerLinesAndTheUsedFlagsFollowThem)
{
    AddRow(QStringLiteral("1"), QStringLiteral("01"), 2, 3, -1);
    const quint32 a = AddRow(QStringLiteral("11"), QStringLiteral("0101"), 2, 0, 0, QStringLiteral("Cash"));
    const quint32 b = AddRow(QStringLiteral("12"), QStringLiteral("0102"), 2);
    const quint32 c = AddRow(QStringLiteral("13"), QStringLiteral("0103"), 2);
    // Account c gets an opening amount but no ledger line, which tells the two sources of the used
    // flag apart further down.
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET PrevFund=5 WHERE AccountId=%1").arg(c)), 1);
    // One foreign entry with two lines, and a deleted document whose line does not count.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocDate, Deleted) VALUES "
                                  "(5, 101, 1, 46030, 0), (6, 101, 1, 46030, 1)")),
              2);
    // Entry 7 is in foreign currency and belongs to the valid document 5; entry 8 belongs to the
    // deleted document 6.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_acc_entry (EntryId, EntryTypeId, IsForegin, CurrencyId, Factor, "
                                  "DocId) VALUES (7, 2, 1, 3, 3.75, 5), (8, 2, 0, 1, 1, 6)")),
              2);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_entry_det (EntryId, AccountId, Discrip, ValueL, OrderIdx, DocId) "
                                  "VALUES (7, %1, 'x', -100, 0, 5), (7, %2, 'y', 100, 1, 5), (8, %1, 'z', -40, 0, 6)")
                       .arg(a)
                       .arg(b)),
              3);
    TAccountsEngine e;
    // With the deleted document's line of -40 it would be -140.
    EXPECT_EQ(e.AccGetBalance(a), -100);
    // PrevFund is 5, yet the balance is 0: AccGetBalance sums ledger lines and leaves the opening
    // amount out.
    EXPECT_EQ(e.AccGetBalance(c), 0);
    EXPECT_TRUE(e.IsAccountCurrencyUsed(a));
    EXPECT_FALSE(e.IsAccountCurrencyUsed(c));
    QString code = QStringLiteral("keep"), name = QStringLiteral("keep");
    // An unknown id leaves both strings as they were, whereas id 0 empties them. A caller has to
    // set them beforehand to notice an account that does not exist.
    e.GetAccNameCodeById(9999, code, name);
    EXPECT_EQ(code, QStringLiteral("keep"));
    e.GetAccNameCodeById(a, code, name);
    EXPECT_EQ(name, QStringLiteral("Cash"));
    e.GetAccNameCodeById(0, code, name);
    EXPECT_TRUE(code.isEmpty() && name.isEmpty());
    QString oc;
    e.AccGetOrderCode(b, oc);
    EXPECT_EQ(oc, QStringLiteral("0102"));
    TSimpleStringList leaves;
    // The three accounts without children; the top one, with a SubCount of 3, is left out.
    EXPECT_EQ(e.LoadList_AccCodes(leaves), 3);

    ASSERT_TRUE(e.UpdateDalilUsedFlag());
    // In the order of the codes: 01 has neither lines nor an opening amount, 0101 and 0102 have
    // lines, and 0103 counts as used through PrevFund alone.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Used ORDER BY OrderCode) FROM acc_dalil")),
              QStringLiteral("0,1,1,1"));
    TDalilTree t;
    ASSERT_TRUE(t.Load(e));
    // Account a has a line in a foreign entry, so its currency is fixed. Account c is flagged as
    // used too, but has no such line and may change, so the used flag alone does not block it.
    EXPECT_EQ(t.SetCurrency(t.FindById(a), 2, e), derCurrencyUsed);
    EXPECT_EQ(t.SetCurrency(t.FindById(c), 2, e), derOk);
}

} // namespace
