// The account tree panel and the dialogs through which windows choose an account or a cost
// centre, driven offscreen with the keyboard and the mouse.

#include <QPointer>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QListWidget>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "EntryTestDb.h"
#include "accounts/AccForward.h"
#include "accounts/AccSearch.h"
#include "accounts/RegisterAccounts.h"
#include "accounts/SafeOtherSideAccount.h"
#include "accounts/forms/AccPanelTree.h"
#include "foundation/DbObject.h"
#include "documents/CacheLists.h"

namespace acctest {
namespace {

class AccTreeTest : public EntryDbTest
{
protected:
    // Adds the special accounts on top of the chart from EntryDbTest, once the base SetUp has a
    // working database. The order code places each row: 0101006 lies under 0101, with its last
    // three digits (CodeLen 3) as its number there.
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        EntryDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // Below 0101 beside the leaves A..E: a parent G with one child, a goods-at-end
        // account, the goods in stock and a system account, all at level 2.
        G = AddRow(QStringLiteral("G"), QStringLiteral("0101006"), 3, 1);
        // 0101006001 is G's order code plus 001. AddRow does not adjust the parent, which is why G
        // itself was inserted with a SubCount of 1.
        G1 = AddRow(QStringLiteral("G1"), QStringLiteral("0101006001"), 3);
        // The last argument is the stored nature: -30 is goods at end, -10 goods in stock and -1 a
        // structure account.
        GoodsEnd = AddRow(QStringLiteral("GE"), QStringLiteral("0101007"), 3, 0, -30);
        Stock = AddRow(QStringLiteral("GS"), QStringLiteral("0101008"), 3, 0, -10);
        SysLeaf = AddRow(QStringLiteral("S2"), QStringLiteral("0101009"), 3, 0, -1);
        Helper->LoadDbStrings();
    }

    // The expected refusal text is looked up under its key, so the tests hold whatever the wording
    // in the database.
    QString CantUse() const { return Helper->GlobalTexts_(QStringLiteral("CntUseAcc")); }

    // Sends a click and then a double-click to the node, as a real mouse would. Its ASSERT leaves
    // just this helper, so the calling test goes on after a failure.
    static void DblClick(TAccPanelTree *P, quint32 Id)
    {
        QTreeWidgetItem *n = P->NodeOf(Id);
        ASSERT_TRUE(n);
        // visualItemRect gives viewport coordinates, so the node must be scrolled into view first
        // or the click would land outside the visible part.
        P->Tree()->scrollToItem(n);
        const QPoint at = P->Tree()->visualItemRect(n).center();
        QTest::mouseClick(P->Tree()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(P->Tree()->viewport(), Qt::LeftButton, {}, at);
    }

    quint32 G = 0, G1 = 0, GoodsEnd = 0, Stock = 0, SysLeaf = 0;
};

// Method 0 compares the start of the name and 1 any part of it, both minding case. Method 2
// ignores case and matches word beginnings in order: "ma ca" fits "Main cash box", but "ca" fails
// because the first word must fit too. Method 3 takes "*" as a wildcard and ignores case, so
// "*CASH" fits "Main Cash" while "cash" does not. Method 4 wants the whole name, case included.
TEST(AccNameSearch, EachMethodComparesAsItSays)
{
    struct Case
    {
        const char *name, *text;
        int method;
        bool found;
    } cases[] = {
        {"Cash box", "Cash", 0, true},       {"Main cash", "cash", 0, false},
        {"Cash box", "cash", 0, false},      {"Main cash", "cash", 1, true},
        {"Main Cash", "cash", 1, false},     {"Main cash box", "ma ca", 2, true},
        {"Main cash box", "ca", 2, false},   {"Main Cash", "*CASH", 3, true},
        {"Main Cash", "cash", 3, false},     {"Main Cash", "Main Cash", 4, true},
        {"Main Cash", "main cash", 4, false}, {"Main Cash", "Main", 4, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AccNameMatches(QString::fromUtf8(c.name), QString::fromUtf8(c.text), c.method), c.found)
            << c.name << " / " << c.text << " / " << c.method;
}

// The tree follows the order codes; each panel keeps its own nodes, so closing one leaves
// the other whole, and no cached account points into a window.
TEST_F(AccTreeTest, TwoPanelsEachShowTheChartAndOneOutlivesTheOther)
{
    // Each window owns its panel as a Qt child, so resetting the window deletes the panel and its
    // nodes.
    auto w1 = std::make_unique<QWidget>();
    auto w2 = std::make_unique<QWidget>();
    auto *p1 = new TAccPanelTree(w1.get());
    auto *p2 = new TAccPanelTree(w2.get());
    p1->LoadTree();
    p2->LoadTree();
    QTreeWidget *t = p2->Tree();
    ASSERT_EQ(t->topLevelItemCount(), 1);
    EXPECT_EQ(t->topLevelItem(0)->childCount(), 4); // 0101 .. 0104
    // Levels count from 0 at the top: 01 is level 0, 0101 level 1, and A below it level 2.
    EXPECT_EQ(TAccPanelTree::NodeLevel(p2->NodeOf(A)), 2);
    EXPECT_EQ(TAccPanelTree::NodeLevel(p2->NodeOf(G1)), 3);
    EXPECT_EQ(p2->NodeOf(G1)->parent(), p2->NodeOf(G));
    EXPECT_EQ(p2->NodeOf(Parent)->childCount(), 1);
    EXPECT_NE(p1->NodeOf(A), p2->NodeOf(A));
    // The cached account is shared by both panels. A node pointer kept in it would dangle as soon
    // as the panel that made the node is closed.
    EXPECT_EQ(AccountsList()->AccById(A)->TreeNode(), nullptr);

    // From here p1 and its nodes are gone; the rest of the test works on p2 alone.
    w1.reset();
    w2->show();
    // FindAccount moves the current node and fills the code edit as well, and the lines below
    // check both. For an unknown code it returns false.
    ASSERT_TRUE(p2->FindAccount(QStringLiteral("B")));
    EXPECT_EQ(t->currentItem()->text(0), QStringLiteral("Acc B"));
    ASSERT_TRUE(p2->SelectedItem());
    EXPECT_EQ(p2->SelectedItem()->GetId(), B);
    EXPECT_EQ(p2->EdtAccCode->text(), QStringLiteral("B"));
    EXPECT_FALSE(p2->FindAccount(QStringLiteral("NOPE")));
}

// "AccNameSrcType" is read by the panel itself; Arabic typed into both edits.
TEST_F(AccTreeTest, TypingANameListsTheMatchesAndAClickFocusesTheAccount)
{
    // Stored before the panel is made, and the panel reports method 1 even before its tree is
    // loaded.
    SetSetting(QStringLiteral("AccNameSrcType"), QStringLiteral("1"));
    QWidget w;
    w.resize(600, 400);
    auto *p = new TAccPanelTree(&w);
    p->resize(600, 400);
    EXPECT_EQ(p->NameSrchType(), 1);
    p->LoadTree();
    w.show();

    guitest::typeText(p->EdtAccCode, QStringLiteral("صن"));
    // No account code fits these letters, so the tree is left without a current node.
    EXPECT_EQ(p->Tree()->currentItem(), nullptr);
    // These three letters are the second to fourth of "صندوق", so the match needs method 1, which
    // looks inside the name; a comparison from the start would list nothing.
    guitest::typeText(p->EdtAccName, QStringLiteral("ندو"));
    ASSERT_EQ(p->LstAccName->count(), 1);
    EXPECT_EQ(p->LstAccName->item(0)->text(), QStringLiteral("صندوق"));
    QListWidgetItem *li = p->LstAccName->item(0);
    // The click goes to the viewport, because visualItemRect is given in its coordinates.
    QTest::mouseClick(p->LstAccName->viewport(), Qt::LeftButton, {}, p->LstAccName->visualItemRect(li).center());
    ASSERT_TRUE(p->Tree()->currentItem());
    EXPECT_EQ(p->SelectedItem()->GetId(), A);
    EXPECT_EQ(p->EdtAccCode->text(), QStringLiteral("A"));

    p->EdtAccName->clear();
    guitest::typeText(p->EdtAccName, QStringLiteral("acc"));
    EXPECT_EQ(p->LstAccName->count(), 0); // method 1 compares letters exactly
    p->EdtAccCode->clear();
    // Typing the code is enough to move the selection; no Enter key is sent.
    QTest::keyClicks(p->EdtAccCode, QStringLiteral("C"));
    EXPECT_EQ(p->SelectedItem()->GetId(), C);
}

// OK in the account dialog: which accounts each permission lets through.
TEST_F(AccTreeTest, TheAccountDialogRefusesWhatItsPermissionsForbid)
{
    // The first three rows are refused with all permissions granted, since accounts at levels 0
    // and 1 can't be chosen. Each later pair changes one flag: folders lets parent G through,
    // stocks lets GE, system lets S2. GS passes with no flag at all, so the stocks permission does
    // not concern goods in stock.
    struct Case
    {
        const char *code;
        bool stocks, folders, system, accepted;
    } cases[] = {
        {"01", true, true, true, false},   // level 0
        {"0101", true, true, true, false}, // level 1
        {"P", true, true, true, false},    // level 1 parent
        {"G", false, false, false, false}, {"G", false, true, false, true},
        {"GE", false, false, false, false}, {"GE", true, false, false, true},
        {"S2", false, false, false, false}, {"S2", false, false, true, true},
        {"B", false, false, false, true},  {"GS", false, false, false, true},
    };
    for (const Case &c : cases) {
        Shown.clear();
        QString chosen;
        // Set before the dialog is opened, because DoSelectTreeAccount does not return until the
        // dialog is closed.
        guitest::onNextModal([&](QWidget *w) {
            // An accepted OK may close and delete the dialog while this handler still runs. The
            // QPointer turns null then, which the check before Cancel relies on.
            QPointer<TAcc_FrmSelTreeAccount> f = static_cast<TAcc_FrmSelTreeAccount *>(w);
            QTest::keyClicks(f->Tree->EdtAccCode, QString::fromLatin1(c.code));
            QTest::mouseClick(f->BtnOk, Qt::LeftButton);
            // A refused choice leaves the dialog open, and without Cancel the modal loop would not
            // end.
            if (f && f->isVisible())
                QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
        });
        // The result is true for refused and cancelled choices too, so it does not tell whether an
        // account was chosen; the callback does.
        ASSERT_TRUE(DoSelectTreeAccount(c.stocks, c.folders, c.system,
                                        [&](quint32, const QString &Code, const QString &, bool &) { chosen = Code; }));
        EXPECT_EQ(chosen, c.accepted ? QString::fromLatin1(c.code) : QString()) << c.code;
        // A refusal shows its message exactly once, and an accepted choice shows none.
        EXPECT_EQ(Shown, c.accepted ? QStringList() : QStringList{CantUse()}) << c.code;
    }
}

// A double-click on a parent does nothing; the keep-open flag lets one opening choose
// several accounts.
TEST_F(AccTreeTest, DoubleClicksChooseLeavesAndKeepOpenChoosesSeveral)
{
    QPointer<TAcc_FrmSelTreeAccount> f = MakeForm<TAcc_FrmSelTreeAccount>();
    QStringList chosen;
    // The callback decides through its last parameter whether the window stays. Set to true on
    // each call, it lets B and C be chosen in one opening.
    f->FCallBack = [&](quint32 Id, const QString &Code, const QString &Name, bool &KeepOpen) {
        chosen << Code + QLatin1Char('=') + QString::number(Id) + QLatin1Char(' ') + Name;
        KeepOpen = true;
    };
    f->show();
    DblClick(f->Tree, G);
    DblClick(f->Tree, B);
    DblClick(f->Tree, C);
    // G is missing although it was double-clicked first, and the empty Shown below proves it was
    // passed over without a message.
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("B=%1 Acc B").arg(B), QStringLiteral("C=%1 Acc C").arg(C)}));
    EXPECT_TRUE(Shown.isEmpty());
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    f->close();
}

// The search dialog checks the natures and leaf-or-parent of its parameters and hands the
// account on as a search result.
TEST_F(AccTreeTest, TheSearchDialogFollowsItsConditions)
{
    // AllowedNat is a set of bits, one for each nature, here holding normal alone. With IsParent
    // at nbFalse a parent is refused even when its nature fits.
    TAccItemSearchParams params;
    params.AllowedNat = AccNatBit(anNormal);
    params.IsParent = nbFalse;
    quint32 gotId = 0;
    QString gotCode;
    params.CallBack = [&](TBaseSearchResult *Item, bool &) {
        gotId = Item->GetId();
        gotCode = Item->GetCode();
    };
    ASSERT_TRUE(FDoSearchForAcc);
    // G has the right nature but is a parent, GS is a leaf of the wrong nature, and D meets both
    // conditions. So each condition is seen to refuse by itself.
    for (const char *code : {"G", "GS", "D"}) {
        Shown.clear();
        guitest::onNextModal([&](QWidget *w) {
            QPointer<TAcc_FrmSearchAccount> f = static_cast<TAcc_FrmSearchAccount *>(w);
            QTest::keyClicks(f->Tree->EdtAccCode, QString::fromLatin1(code));
            QTest::mouseClick(f->BtnOk, Qt::LeftButton);
            if (f && f->isVisible())
                QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
        });
        FDoSearchForAcc(nullptr, params);
        // One message for G and for GS, none for D.
        EXPECT_EQ(Shown.size(), qstrcmp(code, "D") == 0 ? 0 : 1) << code;
    }
    EXPECT_EQ(gotId, D);
    EXPECT_EQ(gotCode, QStringLiteral("D"));
}

TEST_F(AccTreeTest, TheCostCentreDialogShowsTheCentres)
{
    quint32 got = 0;
    guitest::onNextModal([&](QWidget *w) {
        auto *f = static_cast<TAcc_FrmSelCostAccount *>(w);
        // The two centres both stand at the top level, and unlike accounts they can be chosen
        // there.
        EXPECT_EQ(f->Tree->Tree()->topLevelItemCount(), 2);
        QTest::keyClicks(f->Tree->EdtAccCode, QStringLiteral("2"));
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    });
    SelectTreeCostCenter([&](quint32 Id, const QString &, const QString &, bool &) { got = Id; });
    EXPECT_EQ(got, CC2);
}

// With the server gone the dialog opens on an empty tree and OK chooses nothing.
TEST_F(AccTreeTest, WithTheServerStoppedTheDialogShowsAnEmptyTree)
{
    // This engine is never connected, and port 1 is expected to have no server. It is declared
    // before the hooks, so the hooks put the old values back before the engine and its helper are
    // destroyed.
    TEngineMySql dead;
    dead.SetServerName(QStringLiteral("127.0.0.1"));
    dead.SetPort(1);
    TDocHelper deadHelper(&dead);
    ScopedHook<TDocHelper *> helper(FDocHelper, &deadHelper);
    ScopedHook<TAbstractDbEngine *> work(WorkDbEngine, &dead);
    // Drops the lists already read from the live database; otherwise the dialog could show the
    // cached chart and not the empty tree under test.
    CacheManager().Reset();
    registerAccounts();
    bool called = false;
    guitest::onNextModal([&](QWidget *w) {
        auto *f = static_cast<TAcc_FrmSelTreeAccount *>(w);
        EXPECT_EQ(f->Tree->Tree()->topLevelItemCount(), 0);
        guitest::typeText(f->Tree->EdtAccName, QStringLiteral("حساب"));
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        // OK with nothing selected leaves the dialog open, so Cancel has to end it.
        QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
    });
    SelectTreeAccount(false, false, false, [&](quint32, const QString &, const QString &, bool &) { called = true; });
    EXPECT_FALSE(called);
}

// Quotes, backslashes and "%" typed into the account search reach the statement as text.
TEST_F(AccTreeTest, TypedTextInTheAccountSearchIsEscaped)
{
    // The name holds a quote, a backslash and a percent sign, the characters that mean something
    // in an SQL literal or a LIKE pattern.
    const quint32 odd = AddRow(QStringLiteral("Q"), QStringLiteral("0101010"), 3, 0, 0, QStringLiteral("O'Br\\en 50%"));
    TAccountsSearchList list;
    list.Params().NameSearchType = nsmStartWith;
    // The typed text stops inside "50%", so the row is found as a name that starts with it, not as
    // an equal one.
    EXPECT_EQ(list.Load(QStringLiteral("O'Br\\en 5")), 1);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItems(0)->GetId(), odd);
    // Taken as a wildcard, "%" would match every name; as plain text no name begins with it.
    EXPECT_EQ(list.Load(QStringLiteral("%")), 0);
    // If the quote ended the literal, the OR condition would be true for every row, so a count of
    // 0 shows that it stayed text.
    EXPECT_EQ(list.Load(QStringLiteral("x' OR '1'='1")), 0);
}

// Kind 5 finds a leaf of nature normal or other by its code (never by its name, never a main
// or system account); the list proposed while typing holds normal leaves only.
TEST_F(AccTreeTest, ALedgerAccountAsVoucherCounterParty)
{
    // Nature 1 is "other": found by its code below, yet absent from the list proposed while
    // typing.
    const quint32 other = AddRow(QStringLiteral("O1"), QStringLiteral("0101011"), 3, 0, 1);
    ASSERT_TRUE(SafeOtherSideTypeClassList().ClassById(TSafeOtherSideTypeAccount::ClassKindId));
    TSafeOtherSideTypeAccount kind;
    kind.Initialize();
    // " O1 " is found, so blanks around a code are ignored. P, G and 01 fail as main accounts and
    // S2 as a system account, "Acc B" is a name and no code, and the empty text finds nothing.
    struct Case
    {
        const char *code;
        quint32 found;
    } cases[] = {{"B", B}, {" O1 ", other}, {"P", 0}, {"G", 0}, {"01", 0}, {"S2", 0},
                 {"Acc B", 0}, {"", 0}, {"B' OR '1'='1", 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(kind.SearchByCode(QString::fromLatin1(c.code)), c.found != 0) << c.code;
        // Run after B and O1 were found, the failing cases also show that a search without a hit
        // does not keep the previous result.
        EXPECT_EQ(kind.SearchResult() ? kind.SearchResult()->GetId() : 0, c.found) << c.code;
    }
    EXPECT_FALSE(kind.LoadItem(0));
    EXPECT_FALSE(kind.LoadItem(Parent));

    ASSERT_TRUE(kind.SearchList());
    // The names are asked for in Latin, matching the "Acc" prefix that AddRow gives to the Latin
    // name.
    kind.SearchList()->SetLang(loLatin);
    kind.SearchList()->Load(QStringLiteral("Acc"));
    QList<quint32> ids;
    for (int i = 0; i < kind.SearchList()->Count(); ++i)
        ids << kind.SearchList()->GetItems(i)->GetId();
    EXPECT_TRUE(ids.contains(B));
    EXPECT_FALSE(ids.contains(other));
    EXPECT_FALSE(ids.contains(G));
    EXPECT_EQ(kind.SearchList()->Load(QStringLiteral("%")), 0);

    guitest::onNextModal([](QWidget *w) {
        auto *f = static_cast<TAcc_FrmSelTreeAccount *>(w);
        QTest::keyClicks(f->Tree->EdtAccCode, QStringLiteral("C"));
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    });
    ASSERT_TRUE(kind.SearchDlg());
    EXPECT_EQ(kind.SafeOtherSide()->GetId(), C);
    EXPECT_EQ(kind.SafeOtherSide()->GetCode(), QStringLiteral("C"));
    // Choosing an account sets no fund; it stays at the default amount.
    EXPECT_EQ(kind.GetFund(), Money());
}

} // namespace
} // namespace acctest
