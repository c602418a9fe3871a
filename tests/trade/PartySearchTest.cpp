// The party search: its conditions on a real table (typed quotes and backslashes, the
// every-branch customers, wild cards, groups, order), and the search windows of customers
// and suppliers driven as a person would.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "TradeTestDb.h"
#include "controls/MyCheckListBox.h"
#include "controls/MyEdit.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/login/Login.h"
#include "foundation/DbObject.h"
#include "trade/Customer.h"
#include "trade/PartySearch.h"
#include "trade/forms/CustSearchForms.h"

using namespace tradetest;

namespace {

// Tests the party search at two levels: first the search object and its SQL on real rows, then the
// customer and supplier windows opened through their hooks. The first fixture holds one search
// object, and Codes runs it and lists what it found in order; Clear replaces it so that conditions
// do not pile up. The second fixture switches to Arabic, registers the windows on emptied hooks,
// and lets scripts fill the filters while the modal call waits. What the caller's callback or
// condition text receives is compared after the window has closed.
class PartySearchTest : public TradeDbTest
{
protected:
    void SetUp() override
    {
        TradeDbTest::SetUp();
        Search = MakeSearch<TCustomerSearch>();
    }

    // The codes the search finds, in its order.
    QStringList Codes()
    {
        // DoSearch gives the number found, and the results are read by index. They are left
        // unsorted on purpose, because the order is part of what the tests check.
        QStringList l;
        const int n = Search->DoSearch();
        for (int i = 0; i < n; ++i)
            l << Search->Results()->GetItems(i)->GetCode();
        return l;
    }
    // Swaps in a new search instead of resetting fields one by one; the old one is destroyed with
    // the local pointer when the function ends.
    void Clear()
    {
        auto s = MakeSearch<TCustomerSearch>();
        Search.swap(s);
    }

    std::unique_ptr<TCustomerSearch> Search;
};

TEST_F(PartySearchTest, TypedQuotesAndBackslashesAreMatchedNotExecuted)
{
    Party(QStringLiteral("Q1"), 1, 1);
    Exec(QStringLiteral("UPDATE sal_customers SET CustNameL='O''Brien \\\\ Sons', CustPhone='05''5', "
                        "IdentityNo='A\\\\1', CustFax='9%9' WHERE CustCode='Q1'"));
    // With Q2 and Q_3 next to Q1, typing "Q_" tells a literal underscore from a wildcard, which
    // would find Q2 as well. A typed percent sign stays a wildcard in the code, so "Q%" finds the
    // three.
    Party(QStringLiteral("Q2"), 1, 1);
    Party(QStringLiteral("Q_3"), 1, 1);

    // Says where the typed text goes: through a setter, straight into a field, or, for Exact, to
    // SearchByCode.
    enum Field { Code, Name, Identity, Phone, Fax, Exact };
    // Found holds the expected codes joined by commas in search order; an empty text means that
    // nothing may be found. A single backslash finds no identity although A\1 contains one,
    // because identities are matched from their beginning.
    struct Case
    {
        Field F;
        const char *Typed;
        const char *Found;
    } cases[] = {
        {Name, "O'Brien", "Q1"},          {Name, "\\ Sons", "Q1"},          {Name, "x' OR '1'='1", ""},
        {Name, "' OR 1=1 -- ", ""},       {Phone, "5'5", "Q1"},             {Identity, "A\\1", "Q1"},
        {Identity, "\\", ""},             {Code, "Q_", "Q_3"},              {Code, "Q%", "Q1,Q2,Q_3"},
        {Code, "'", ""},                  {Fax, "9%9", "Q1"},               {Exact, "05'5", "Q1"},
        {Exact, "Q1' OR '1'='1", ""},     {Exact, "\\", ""},
    };
    for (const Case &c : cases) {
        Clear();
        Search->FIsCustomer = true;
        const QString t = QString::fromLatin1(c.Typed);
        switch (c.F) {
        case Code: Search->SetCustCode(t); break;
        case Name: Search->SetCustName(t); break;
        case Identity: Search->FIdentityNo = t; break;
        case Phone: Search->FCustPhone = t; break;
        case Fax: Search->FCustFax = t; break;
        case Exact: {
            TBaseSearchResult *r = nullptr;
            // Looks beyond the code: 05'5 is the phone number of Q1 and still finds it.
            const bool found = Search->SearchByCode(t, r);
            EXPECT_EQ(found ? r->GetCode() : QString(), QString::fromLatin1(c.Found)) << c.Typed;
            EXPECT_EQ(Engine->ErrorNo(), 0u) << c.Typed;
            // Goes on with the next case of the loop, so the list search below is not run for an
            // exact lookup.
            continue;
        }
        }
        EXPECT_EQ(Codes().join(QLatin1Char(',')), QString::fromLatin1(c.Found)) << c.F << " " << c.Typed;
        // A statement broken by the typed text would also find nothing, so the error number tells
        // a true empty result from a failed query.
        EXPECT_EQ(Engine->ErrorNo(), 0u) << c.Typed;
    }
}

TEST_F(PartySearchTest, BranchesTypesGroupsAndOrder)
{
    // The second argument is 1 for a customer and 2 for a supplier, the third is the branch, with
    // 0 standing for every branch.
    Party(QStringLiteral("100"), 1, 3);
    Party(QStringLiteral("9"), 1, 0);
    Party(QStringLiteral("10"), 1, 3);
    Party(QStringLiteral("20"), 1, 2);
    Party(QStringLiteral("S1"), 2, 0);
    // The groups are kept as bits: 3 means groups 1 and 2 together, while customer 100 below has
    // group 1 alone. The personal code is set to 0 for the lookup of "abc" further down.
    Exec(QStringLiteral("UPDATE sal_customers SET CustGroups=3, IdentityNo='7712', PersonalCode=0 WHERE CustCode='10'"));
    Exec(QStringLiteral("UPDATE sal_customers SET CustGroups=1, IdentityNo='1277', PersonalCode=0 WHERE CustCode='100'"));
    Exec(QStringLiteral("UPDATE sal_customers SET PersonalCode=44 WHERE CustCode='9'"));
    const QString seeded = QStringLiteral("1"); // the cash customer of every branch

    // Every customer the user may see (no branch chosen), short codes first.
    Search->FIsCustomer = true;
    Search->FMainTypeId = 1;
    // Shorter codes come first, giving 1, 9, 10, 20, 100; plain text order would give 1, 10, 100,
    // 20, 9. S1 is a supplier and stays out.
    EXPECT_EQ(Codes(), (QStringList{seeded, QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("20"),
                                    QStringLiteral("100")}));
    // A branch-0 customer is found by its code from branch 3.
    Search->FBranchId = 3;
    TBaseSearchResult *r = nullptr;
    // A failed lookup must stop the test, since the result is read on the next line.
    ASSERT_TRUE(Search->SearchByCode(QStringLiteral("9"), r));
    EXPECT_EQ(r->GetCode(), "9");
    // Only a number matches the grouping code; a text does not match every code 0.
    EXPECT_TRUE(Search->SearchByCode(QStringLiteral("44"), r));
    // MySQL turns "abc" into 0 when it compares it with a number, which would match customers 10
    // and 100 of this branch, whose personal code is 0.
    EXPECT_FALSE(Search->SearchByCode(QStringLiteral("abc"), r));
    EXPECT_FALSE(Search->SearchByCode(QStringLiteral("20"), r)); // another branch's

    // One condition added to a customer search in branch 3. Without any addition that search finds
    // 10 and 100, so a shorter list is the work of the added condition.
    struct Case
    {
        const char *What;
        std::function<void(TCustomerSearch &)> Set;
        QStringList Found;
    } cases[] = {
        // The chosen branch alone (the every-branch customers drop out).
        {"branch", [](TCustomerSearch &) {}, {QStringLiteral("10"), QStringLiteral("100")}},
        {"identity starts", [](TCustomerSearch &s) { s.FIdentityNo = QStringLiteral("77"); }, {QStringLiteral("10")}},
        {"identity pattern", [](TCustomerSearch &s) { s.FIdentityNo = QStringLiteral("%77"); }, {QStringLiteral("100")}},
        {"both groups", [](TCustomerSearch &s) { s.FGroups = QStringLiteral("3"); }, {QStringLiteral("10")}},
        {"no group", [](TCustomerSearch &s) { s.FGroups = QStringLiteral("0"); },
         {QStringLiteral("10"), QStringLiteral("100")}},
        {"code contains", [](TCustomerSearch &s) { s.SetCustCode(QStringLiteral("0")); },
         {QStringLiteral("10"), QStringLiteral("100")}},
        {"code pattern", [](TCustomerSearch &s) { s.SetCustCode(QStringLiteral("10%")); },
         {QStringLiteral("10"), QStringLiteral("100")}},
        {"regexp", [](TCustomerSearch &s) {
             // The pattern asks for a 1 and exactly one more character, so 10 fits and 100 does
             // not.
             s.SetCustCode(QStringLiteral("^1.$"));
             s.SetAdvanced(true);
         },
         {QStringLiteral("10")}},
    };
    for (const Case &c : cases) {
        // The flags and the branch must be set again after Clear, because the new object knows
        // nothing of the old one's conditions.
        Clear();
        Search->FIsCustomer = true;
        Search->FBranchId = 3;
        c.Set(*Search);
        EXPECT_EQ(Codes(), c.Found) << c.What;
    }

    // Customers shared by all branches: the branch has no effect.
    Set(QStringLiteral("FreeBranchCustomer"), QStringLiteral("1"));
    Clear();
    Search->FIsCustomer = true;
    Search->FBranchId = 3;
    // The five are 1, 9, 10, 20 and 100, the same as without a branch.
    EXPECT_EQ(Codes().size(), 5);
    // A supplier search has no branch condition.
    Set(QStringLiteral("FreeBranchCustomer"), QStringLiteral("0"));
    Clear();
    Search->FIsSupplier = true;
    Search->FBranchId = 3;
    // S1 belongs to branch 0 and the search is set to 3, so a branch condition like that of the
    // customers would have dropped it.
    EXPECT_TRUE(Codes().contains(QStringLiteral("S1")));
    EXPECT_FALSE(Search->GetCond().contains(QStringLiteral("BranchId")));
}

TEST_F(PartySearchTest, TheIncrementalListFindsEveryBranchsCustomers)
{
    Party(QStringLiteral("E0"), 1, 0);
    Party(QStringLiteral("E2"), 1, 2);
    // The user works in branch 3, while the two customers belong to branch 0 and branch 2.
    Helper->WorkUser().UserBranch = 3;
    auto gui = TOwnerSearchGUI::Make<TCustomerSearchGUI>(nullptr, 3);
    ASSERT_TRUE(gui->ComboList() && gui->ComboList()->List());
    TBaseOwnerSearchList *l = gui->ComboList()->List();
    EXPECT_TRUE(l->GetIsCustomer());
    EXPECT_FALSE(l->GetIsSupplier());
    std::unique_ptr<TAbstractRecordSet> rs = FDocHelper->CreateRecordSet(l->SqlOf(QStringLiteral("Party E")));
    ASSERT_TRUE(rs);
    // Both customers have names starting with the typed text, so the single row shows that the one
    // of branch 2 is left out.
    ASSERT_EQ(rs->RowCount(), 1);
    // The code field of the helper: a branch-0 customer's code.
    QString got;
    EXPECT_TRUE(gui->SearchObj()->SearchByCode(QStringLiteral("E0"), [&](TBaseSearchResult *r, bool &Accept) {
        // The code is copied inside the callback, so the check below does not depend on how long
        // the result object lives.
        got = r->GetCode();
        Accept = true;
    }));
    EXPECT_EQ(got, "E0");
    auto supp = TOwnerSearchGUI::Make<TSupplierSearchGUI>(nullptr, 3);
    EXPECT_TRUE(supp->PartySearch()->FIsSupplier);
    // The helper was made with branch 3 as well, but its supplier search keeps 0, in line with
    // suppliers having no branch condition.
    EXPECT_EQ(supp->PartySearch()->FBranchId, 0);
}

// ---- the windows -----------------------------------------------------------------------

class PartySearchWindow : public TradeDbTest
{
protected:
    // The order matters: the hooks are emptied before the windows are registered into them, and
    // the salesman is stored before the customer row that refers to him.
    void SetUp() override
    {
        TradeDbTest::SetUp();
        guitest::ensureControlsRegistered();
        // Names are searched in the working language: Arabic here.
        Helper->SetLang(loArabic);
        WorkLang = loArabic;
        Hooks.emplace_back(FDoSearchForCustomer, nullptr);
        HooksCond.emplace_back(FDoSearchForCustomerCond, nullptr);
        Hooks.emplace_back(FDoSearchForSupplier, nullptr);
        HooksCond.emplace_back(FDoSearchForSupplierCond, nullptr);
        RegisterCustSearchForms();
        // The windows list these two groups in their check list, so the tests cannot go on without
        // both rows.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO sal_custs_groups (GroupId, GroupCode, GroupNameA, GroupNameL) "
                                      "VALUES (1, '1', 'جملة', 'Wholesale'), (2, '2', 'تجزئة', 'Retail')")),
                  2);
        Man = Worker(QStringLiteral("101"), 2, 1);
        Ahmad = Party(QStringLiteral("11"), 1, 1);
        // Gives this customer a distinct Arabic value in the fields that the window can filter by.
        // CustGroups=2 is the bit of the second group alone.
        Exec(QStringLiteral("UPDATE sal_customers SET CustNameA='أحمد علي', CustPhone='٠٥٥', IdentityNo='هوية١', "
                            "CustFax='فاكس', SalesmanId=%1, CustGroups=2, PersonalCode=12 WHERE CustId=%2")
                 .arg(Man)
                 .arg(Ahmad));
        Party(QStringLiteral("12"), 1, 1);
        Supp = Party(QStringLiteral("S7"), 2, 0);
    }
    void TearDown() override
    {
        // Windows closed by a test may still be waiting for their deferred deletion; they are
        // destroyed here while the database is still up. The hooks then go before the base fixture
        // does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        HooksCond.clear();
        Hooks.clear();
        TradeDbTest::TearDown();
    }
    static QStringList Column(QTableWidget *g, int Col)
    {
        QStringList l;
        // A cell without an item is read as an empty text, so a blank row shows up in the list and
        // is not skipped.
        for (int r = 0; r < g->rowCount(); ++r)
            l << (g->item(r, Col) ? g->item(r, Col)->text() : QString());
        return l;
    }

    quint32 Man = 0, Ahmad = 0, Supp = 0;
    // A list keeps its elements where they were built while others are added, so the hook guards
    // are never moved.
    std::list<ScopedHook<TDoSearchForCustomer>> Hooks;
    std::list<ScopedHook<TDoSearchForCustomerCond>> HooksCond;
};

TEST_F(PartySearchWindow, ArabicFiltersFindTheCustomerAndOkHandsItOver)
{
    guitest::ScriptedMsgBox msgs;
    std::vector<quint32> picked;
    bool shown = false;
    guitest::onNextModal([&](QWidget *w) {
        auto *f = qobject_cast<TSale_FrmCustSearch *>(w);
        shown = f != nullptr;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FormId(), 9038);
        EXPECT_EQ(f->ModuleId(), 9);
        EXPECT_TRUE(f->CmbBranch->isHidden()); // one branch only
        // An index of 1 or more means that the salesman is listed, and not as the first entry.
        ASSERT_GE(f->CmbSalesman->findData(Man), 1);
        EXPECT_EQ(f->LstGroups->count(), 2);
        // Arabic typed into every text field, each alone narrowing to the one customer.
        const std::pair<QLineEdit *, QString> typed[] = {{f->EdtName, QStringLiteral("أحمد")},
                                                         {f->EdtPhone, QStringLiteral("٠٥")},
                                                         {f->EdtIdentityNo, QStringLiteral("هوية")},
                                                         {f->EdtFax, QStringLiteral("فاك")},
                                                         {f->EdtCode, QStringLiteral("١١")}};
        for (const auto &[edit, text] : typed) {
            // The five edits are cleared before each round, so the customer is found by the one
            // field under test.
            for (QLineEdit *e : {f->EdtName, f->EdtPhone, f->EdtIdentityNo, f->EdtFax, f->EdtCode})
                e->clear();
            guitest::typeText(edit, text);
            EXPECT_EQ(edit->text(), text) << edit->objectName().toStdString();
            f->BtnDisplay->click();
            // (Arabic-Indic digits match their Latin digits under the table's collation.)
            EXPECT_EQ(f->Search()->Results()->Count() == 0 ? QStringList() : Column(f->GridCusts, 0),
                      QStringList{QStringLiteral("11")})
                << edit->objectName().toStdString();
        }
        f->EdtCode->clear();
        // The grouping code and a group, then a salesman: the grid names the salesman.
        guitest::typeText(f->EdtPersonalCode, QStringLiteral("12"));
        f->ShowPage(2);
        // Entry 1 is the second group, the one this customer has.
        f->LstGroups->SetChecked(1, true);
        f->CmbSalesman->setCurrentIndex(f->CmbSalesman->findData(Man));
        f->BtnDisplay->click();
        ASSERT_EQ(Column(f->GridCusts, 0), QStringList{QStringLiteral("11")});
        // The customer row stores the salesman's id, so the grid must have looked up his name,
        // here the Arabic one.
        EXPECT_EQ(f->GridCusts->item(0, 5)->text(), QStringLiteral("موظف 101"));
        // With both entries ticked bits 1 and 2 are asked for, and this customer holds just 2.
        f->LstGroups->SetChecked(0, true); // wholesale too: no longer in every checked group
        f->BtnDisplay->click();
        EXPECT_EQ(f->Search()->Results()->Count(), 0);
        // Taken off again so that the customer is back in the grid and OK has something to hand
        // over.
        f->LstGroups->SetChecked(0, false);
        f->BtnDisplay->click();
        f->GridCusts->setCurrentCell(0, 0);
        f->BtnOk->click();
        EXPECT_FALSE(f->isVisible());
    });
    // Waits until the window is closed; the chosen result reaches the caller through this
    // callback, which accepts it.
    SearchForCustomer(nullptr, false, [&](TBaseSearchResult *r, bool &Accept) {
        picked.push_back(r->GetId());
        Accept = true;
    });
    // The checks in the script count only if it ran, so this fails the test when no window or a
    // wrong one was opened.
    EXPECT_TRUE(shown);
    EXPECT_EQ(picked, std::vector<quint32>{Ahmad});
    ASSERT_FALSE(msgs.calls.empty()); // the counts and the "none found" warning
}

TEST_F(PartySearchWindow, SuppliersAndConditionOnly)
{
    guitest::ScriptedMsgBox msgs;
    bool shown = false;
    guitest::onNextModal([&](QWidget *w) {
        auto *f = qobject_cast<TPurch_FrmSuppSearch *>(w);
        shown = f != nullptr;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FormId(), 9040);
        f->BtnDisplay->click();
        // Supplier 2 is not made by this test, so it comes with the base data; the customers 11
        // and 12 must not appear.
        EXPECT_EQ(Column(f->GridCusts, 0), QStringList{QStringLiteral("2")} << QStringLiteral("S7"));
        w->close();
    });
    SearchForSupplier(nullptr, false, [](TBaseSearchResult *, bool &) {});
    EXPECT_TRUE(shown);

    // Starts with a text that is no SQL, so the query further down could not run if the window
    // left it untouched.
    QString cond = QStringLiteral("stale");
    bool hidden = false;
    guitest::onNextModal([&](QWidget *w) {
        auto *f = qobject_cast<TSale_FrmCustSearch *>(w);
        ASSERT_NE(f, nullptr);
        // A caller that wants just the condition gets the window without its results panel.
        hidden = f->PnlResults->isHidden();
        guitest::typeText(f->EdtName, QStringLiteral("أحمد"));
        f->BtnDisplay->click();
        // Display may already have closed the window in this mode, so it is closed here only if
        // still open.
        if (f->isVisible())
            w->close();
    });
    ASSERT_TRUE(FDoSearchForCustomerCond);
    FDoSearchForCustomerCond(nullptr, cond);
    EXPECT_TRUE(hidden);
    // The text handed back is a complete SELECT that can stand as a subquery; joining its ids
    // gives one number when one customer matches.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CustId) FROM (%1) AS c").arg(cond)), QString::number(Ahmad));
    // The parameters are global, so the mode must be off again after the call or the next plain
    // search would run in it.
    EXPECT_FALSE(GlobCustomerSearchParams->ConditionOnly);

    // A caller that limits the search to a type: no type chosen in the window keeps it.
    GlobCustomerSearchParams->CustType = 77;
    // Starts at -1, so a window that never opened is not mistaken for a search that found 0.
    int found = -1;
    guitest::onNextModal([&](QWidget *w) {
        auto *f = qobject_cast<TSale_FrmCustSearch *>(w);
        ASSERT_NE(f, nullptr);
        f->BtnDisplay->click();
        found = f->Search()->Results()->Count();
        w->close();
    });
    SearchForCustomer(nullptr, false, [](TBaseSearchResult *, bool &) {});
    // Put back before the check, as the shared parameter would limit the searches of later tests
    // too.
    GlobCustomerSearchParams->CustType = 0;
    EXPECT_EQ(found, 0);
}

TEST_F(PartySearchWindow, ALostServerShowsNothingFoundAndKeepsTheWindow)
{
    guitest::ScriptedMsgBox msgs({msbNo, msbNo, msbNo, msbNo}); // do not try to connect again
    bool shown = false;
    guitest::onNextModal([&](QWidget *w) {
        auto *f = qobject_cast<TSale_FrmCustSearch *>(w);
        shown = f != nullptr;
        ASSERT_NE(f, nullptr);
        guitest::typeText(f->EdtName, QStringLiteral("أحمد"));
        // The server is gone: the connection drops and cannot be made again.
        Engine->DisConnect();
        // With the port set to 1 a new connection fails as well, so the search really runs without
        // a server.
        Engine->SetPort(1);
        f->BtnDisplay->click();
        EXPECT_EQ(f->Search()->Results()->Count(), 0);
        // The failed search must not close the window, so that the user keeps what was typed.
        EXPECT_TRUE(f->isVisible());
        w->close();
    });
    SearchForCustomer(nullptr, false, [](TBaseSearchResult *, bool &) {});
    // This global flag outlives the test, so it is reset before another one can see it.
    AppTerminateRequested = false;
    EXPECT_TRUE(shown);
    // Finding nothing is not enough here: the loss of the server must also have been reported in a
    // message.
    EXPECT_FALSE(msgs.calls.empty());
}

TEST_F(PartySearchWindow, ScreenshotsInBothLanguages)
{
    // Takes the messages that a search shows, such as the count of customers found, so that none
    // of them waits for a click.
    guitest::ScriptedMsgBox msgs;
    for (TLangOption lang : {loLatin, loArabic}) {
        const QString suffix = lang == loArabic ? QStringLiteral("ar") : QStringLiteral("en");
        guitest::LayoutDirectionScope dir(lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        auto *c = MakeForm<TSale_FrmCustSearch>(nullptr);
        c->SetLang(lang);
        guitest::typeText(c->EdtName, lang == loArabic ? QStringLiteral("أحمد") : QStringLiteral("Party"));
        c->BtnDisplay->click();
        c->show();
        EXPECT_FALSE(guitest::saveScreenshot(c, QStringLiteral("customer-search-") + suffix).isEmpty());
        // The window is shown without a modal call and not owned by anything here, so it is
        // deleted by hand before the next one is made and before the layout direction scope ends.
        delete c;
        auto *s = MakeForm<TPurch_FrmSuppSearch>(nullptr);
        s->SetLang(lang);
        s->BtnDisplay->click();
        s->show();
        EXPECT_FALSE(guitest::saveScreenshot(s, QStringLiteral("supplier-search-") + suffix).isEmpty());
        delete s;
    }
}

} // namespace
