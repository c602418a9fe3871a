// The windows of the sales force on the trade database: each opens by its class name with
// its stored window row; salesmen's codes per branch, supervisors and the every-branch
// workers; the structure type and the structure tree; the two lists that assign customers;
// Arabic typed into the text fields, both languages on screen, and the server stopped.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "SaleWinFixture.h"
#include "appcore/HelperUser.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/ComboValues.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/AbstractRecordSet.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "trade/SalesStructure.h"
#include "trade/forms/SalesForceForms.h"

using namespace tradetest;

namespace {

// Fixture for the sales force windows. It adds the structure schema and seed to the base's
// database, registers the forms and offers helpers that write rows straight to the tables. Most
// tests drive a form, then read the database back with SQL, so they judge what was stored and not
// only what the form displays.
class SalesForceWinTest : public SaleWinTest
{
protected:
    QStringList ExtraFiles() const override
    {
        return {QStringLiteral("sql/schema/08_trade_structure.sql"), QStringLiteral("sql/seed/08_trade_structure.sql")};
    }
    void SetUp() override
    {
        SaleWinTest::SetUp();
        // An ASSERT that fails inside the base's SetUp returns from that function only. Without
        // this test the lines below would go on to use a Helper and a database that may not be
        // there.
        if (HasFatalFailure())
            return;
        Answer = msbOk;
        Multi.Install(MultiBranch, true);
        OneBranch.Install(OneBranchUser, false);
        // A manager of every branch, with branch 3 beside the main one.
        Helper->WorkUser().UserBranch = 0;
        // The second branch lets the tests tell a branch's own workers from those of another
        // branch and from those stored with branch 0, which belong to every branch.
        Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, SalRegionId, "
                            "FullAddress, CustomFlds) VALUES (3, '3', 'فرع 3', 'Branch 3', 1, '', '')"));
        // The structure type is cached in the engine and not in the fixture, so it would outlive a
        // test. It is dropped here and again in TearDown, because each test sets its own active
        // type in the table.
        SalesEngine::ResetStructureTypeCache();
        RegisterSalesForceForms();
    }
    void TearDown() override
    {
        SalesEngine::ResetStructureTypeCache();
        // The server has to be back before the base's TearDown runs, even when a failed assertion
        // ended a test between ServerDown and ServerBack. In the usual case this call returns at
        // once.
        ServerBack();
        OneBranch.Reset();
        Multi.Reset();
        SaleWinTest::TearDown();
    }
    // Opens a window by class name and casts it to its form type. ASSERT can't be used in a
    // function that returns a value, so a wrong class or a failed open is recorded by EXPECT and
    // null is returned; callers must test the pointer before using it.
    template <class T>
    T *OpenAs(const char *Name)
    {
        auto *f = dynamic_cast<T *>(OpenByName(QLatin1String(Name)));
        EXPECT_NE(f, nullptr) << Name;
        return f;
    }
    // Adds a worker of kind 2, the kind the salesmen window stores, and then sets the two
    // supervisor columns with a second statement. Super is the WorkerId of his supervisor, 0 for
    // none; Branch 0 makes him a worker of every branch. Returns the new WorkerId.
    quint32 Salesman(const QString &Code, int Branch, quint32 Super = 0, bool IsSuper = false)
    {
        const quint32 id = Worker(Code, 2, Branch);
        Exec(QStringLiteral("UPDATE glob_workers SET SupervisorId=%1, IsSupervisor=%2 WHERE WorkerId=%3")
                 .arg(QString::number(Super), QString::number(IsSuper ? 1 : 0), QString::number(id)));
        return id;
    }
    // Reads one value of a worker's row as text. Field is put into the SELECT as it stands, so a
    // whole SQL expression works too: the tree test passes a CONCAT_WS over five columns and
    // compares them in one go.
    QString WorkerField(quint32 Id, const char *Field)
    {
        return Scalar(QStringLiteral("SELECT %1 FROM glob_workers WHERE WorkerId=%2")
                          .arg(QLatin1String(Field), QString::number(Id)));
    }
    // Takes the server away and notes it in Down, so that TearDown can bring it back if the test
    // doesn't get that far.
    void ServerDown()
    {
        testdb::takeServerAway(*Engine);
        Down = true;
    }
    // Undoes ServerDown and does nothing when the server is up, so a test may call it and TearDown
    // may call it again. The new connection has no database chosen, hence the USE before further
    // statements.
    void ServerBack()
    {
        if (!Down || !Engine)
            return;
        Down = false;
        testdb::bringServerBack(*Engine);
        Engine->Connect();
        Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName);
    }
    // Flattens a tree to one string per node, parents before their children, with one '>' for each
    // ancestor. A branch under a region under the company has two ancestors and gives ">>Branch",
    // so comparing two lists compares both the texts and the nesting.
    static QStringList NodeTexts(QTreeWidget *T)
    {
        QStringList l;
        for (QTreeWidgetItemIterator it(T); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                ++depth;
            l << QString(depth, QLatin1Char('>')) + (*it)->text(0);
        }
        return l;
    }
    ScopedHook<bool> Multi;
    ScopedHook<bool> OneBranch;
    // True from ServerDown until ServerBack.
    bool Down = false;
};

// Checks three things for each class: its place in the menu, its seeded row, and the window that
// opens. The row is compared as one string, such as "TSale_FrmCashiers|3|11": module 3, then two
// ones, which are the results of "Arabic name not empty" and "Latin name not empty" set side by
// side.
TEST_F(SalesForceWinTest, EveryWindowOpensByItsClassNameWithItsStoredRow)
{
    struct Case
    {
        const char *Class;
        int FormId;
    } cases[] = {{"TSale_FrmSalesMen", 3013},       {"TSale_FrmCashiers", 3017},
                 {"TSale_FrmPurchaseMan", 403},     {"TSale_FrmSaleRegions", 3116},
                 {"TSale_FrmStructureType", 3101},  {"TSale_FrmSalesStructure", 3102},
                 {"TSale_FrmCustsMen", 3114},       {"TSale_FrmApplyDiscountSlices", 3113}};
    // The menu names every one of them but the purchase men's.
    QStringList inMenu;
    // Each menu line is split by '|' and its fourth field is the class name. A class is added once
    // for every line that names it, so a repeated entry would also push the count away from 7,
    // which is the eight cases less one.
    for (const QString &line : QString::fromUtf8(MainMenuDesign).split(QLatin1Char('\n')))
        for (const Case &c : cases)
            if (line.section(QLatin1Char('|'), 3, 3) == QLatin1String(c.Class))
                inMenu << QLatin1String(c.Class);
    EXPECT_EQ(inMenu.size(), 7) << inMenu.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(inMenu.contains(QStringLiteral("TSale_FrmPurchaseMan")));
    // The stored rows as seeded (opening a window may learn its caption into its row).
    for (const Case &c : cases)
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(FormClass, '|', ModuleId, '|', FormNameA <> '', FormNameL <> '') "
                                        "FROM admn_forms WHERE FormId=%1")
                             .arg(c.FormId)),
                  QLatin1String(c.Class) + QStringLiteral("|3|11"));
    for (const Case &c : cases) {
        // As the menu opens it: the class looked up, the user's right tested, the window shown.
        QWidget *w = Helper->ShowFormX(QLatin1String(c.Class), nullptr);
        ASSERT_NE(w, nullptr) << c.Class;
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), QLatin1String(c.Class));
        auto *f = dynamic_cast<TSimpleBaseForm *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FormId(), c.FormId) << c.Class;
        EXPECT_FALSE(w->windowTitle().isEmpty()) << c.Class;
    }
    // Shown gathers the texts of the messages; empty here means that no window complained while
    // opening.
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
}

// Dropping the two tables and the two form rows makes the database look like one from before the
// structure existed. The step, run by its name, must restore all of them, with type 1 as the
// single active type.
TEST_F(SalesForceWinTest, TheStartUpStepGivesAnOlderDatabaseTheStructure)
{
    Exec(QStringLiteral("DROP TABLE sale_jobs"));
    Exec(QStringLiteral("DROP TABLE sale_structure_types"));
    Exec(QStringLiteral("DELETE FROM admn_forms WHERE FormId IN (3101, 3102)"));
    UpgradeSteps::Run(QStringLiteral("TSale_FrmSalesStructure.UpgradeTables"));
    EXPECT_EQ(Count(QStringLiteral("sale_jobs")), 5);
    // GROUP_CONCAT joins the ids of all active types, so "1" proves both which type is active and
    // that no second one is; two would read like "1,4".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Id) FROM sale_structure_types WHERE IsActive=1")), "1");
    EXPECT_EQ(Count(QStringLiteral("admn_forms"), QStringLiteral("FormId IN (3101, 3102)")), 2);
    // Run again, it keeps what the company changed.
    Exec(QStringLiteral("UPDATE sale_jobs SET JobNameL='Area' WHERE JobId=2"));
    // The step has to be repeatable: a second run may not put the seeded name back over the edited
    // one.
    UpgradeSteps::Run(QStringLiteral("TSale_FrmSalesStructure.UpgradeTables"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT JobNameL FROM sale_jobs WHERE JobId=2")), "Area");
}

// With AutoCodeSalesmen on, the code is left empty and the save fills it in. For branch 3 the
// first code is 3 x 100 + 1 = 301; the second pass finds that one stored and gets 302.
TEST_F(SalesForceWinTest, SalesmenOfABranchAreNumberedFromItsHundred)
{
    Set(QStringLiteral("AutoCodeSalesmen"), QStringLiteral("1"));
    auto *f = OpenAs<TSale_FrmSalesMen>("TSale_FrmSalesMen");
    ASSERT_TRUE(f);
    for (const char *expected : {"301", "302"}) {
        ASSERT_TRUE(f->DoNew());
        SetComboValue(f->CmbBranches, 3);
        f->EdtNameA->setFocus();
        guitest::typeText(f->EdtNameA, QStringLiteral("مندوب الشرق"));
        f->EdtNameL->setText(QStringLiteral("East"));
        ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f->EdtCode->text(), QLatin1String(expected));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(BranchId, '|', WtypeId, '|', WorkerNameA) FROM glob_workers "
                                        "WHERE WorkerCode='%1'")
                             .arg(QLatin1String(expected))),
                  QStringLiteral("3|2|مندوب الشرق"));
    }
    // The entry of every branch stores 0; the code passes over the general purchase man's "3".
    ASSERT_TRUE(f->DoNew());
    f->CmbBranches->setCurrentIndex(0);
    f->EdtNameA->setText(QStringLiteral("مندوب عام"));
    ASSERT_TRUE(f->DoSave());
    // The row is looked up by name because the code is the value under test.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(BranchId, '|', WorkerCode) FROM glob_workers WHERE "
                                    "WorkerNameA='مندوب عام'")),
              "0|4");
}

// Turning a supervisor into a plain salesman must also clear SupervisorId on those he led, or they
// would point at a man who no longer supervises. The test starts with supervisor 40 over salesmen
// 101 and 102.
TEST_F(SalesForceWinTest, ASupervisorMadeSalesmanFreesHisSalesmen)
{
    const quint32 s = Salesman(QStringLiteral("40"), 1, 0, true);
    const quint32 a = Salesman(QStringLiteral("101"), 1, s), b = Salesman(QStringLiteral("102"), 1, s);
    auto *f = OpenAs<TSale_FrmSalesMen>("TSale_FrmSalesMen");
    ASSERT_TRUE(f);
    // IndexOfData gives a negative index when the id is not in the list, so "at least 0" means he
    // is offered as a supervisor and "below 0", after the save, that he is not.
    EXPECT_GE(f->ListSuperVisors.IndexOfData(int(s)), 0);

    // A salesman shows his supervisor; the supervisor's own list is off for a supervisor.
    f->GotoRecord(f->Table1->FindKey(a));
    EXPECT_EQ(GetComboValue(f->cmbSupervisor), qint64(s));
    EXPECT_TRUE(f->cmbSupervisor->isEnabled());
    f->GotoRecord(f->Table1->FindKey(s));
    EXPECT_TRUE(f->rbSupervisor->isChecked());
    EXPECT_FALSE(f->cmbSupervisor->isEnabled());

    // The form still stands on the supervisor's record from the GotoRecord above. The click alone
    // must enable the supervisor list, before anything is saved.
    f->rbSalesman->click();
    EXPECT_TRUE(f->cmbSupervisor->isEnabled());
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(WorkerField(s, "IsSupervisor"), "0");
    EXPECT_EQ(WorkerField(a, "SupervisorId"), "0");
    EXPECT_EQ(WorkerField(b, "SupervisorId"), "0");
    // The form's own list has to follow the save without the window being opened again.
    EXPECT_LT(f->ListSuperVisors.IndexOfData(int(s)), 0);

    // Made a supervisor again, he is offered to salesmen of his branch.
    f->rbSupervisor->click();
    ASSERT_TRUE(f->DoSave());
    EXPECT_EQ(WorkerField(s, "IsSupervisor"), "1");
    f->GotoRecord(f->Table1->FindKey(a));
    EXPECT_GE(f->cmbSupervisor->findData(s), 0);
}

// Branch 0 on a worker's row means every branch. A user of branch 3 must therefore find workers of
// branches 0 and 3 but not of branch 1, and the same rule applies to the supervisors he can choose
// and to cashiers.
TEST_F(SalesForceWinTest, AWorkerOfEveryBranchShowsInEachBranch)
{
    const quint32 all = Salesman(QStringLiteral("50"), 0), m3 = Salesman(QStringLiteral("301"), 3);
    const quint32 m1 = Salesman(QStringLiteral("101"), 1);
    const quint32 s0 = Salesman(QStringLiteral("40"), 0, 0, true);
    Helper->WorkUser().UserBranch = 3;
    auto *f = OpenAs<TSale_FrmSalesMen>("TSale_FrmSalesMen");
    ASSERT_TRUE(f);
    // A user bound to one branch gets that branch as his single choice, without the entry for
    // every branch.
    EXPECT_EQ(f->CmbBranches->count(), 1);
    EXPECT_GE(f->Table1->FindKey(all), 0);
    EXPECT_GE(f->Table1->FindKey(m3), 0);
    EXPECT_LT(f->Table1->FindKey(m1), 0);
    // The supervisor of every branch leads branch 3's salesmen too.
    f->GotoRecord(f->Table1->FindKey(m3));
    EXPECT_GE(f->cmbSupervisor->findData(s0), 0);

    auto *c = OpenAs<TSale_FrmCashiers>("TSale_FrmCashiers");
    ASSERT_TRUE(c);
    // This cashier (kind 5) is written past the open window, so the window is closed and opened
    // again to read him.
    const quint32 cashAll = Worker(QStringLiteral("55"), 5, 0);
    c->close();
    // No event loop runs inside a test, so a deletion put off by close() would stay in the queue.
    // Sending the deferred deletes removes the old window before the next one is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    c = OpenAs<TSale_FrmCashiers>("TSale_FrmCashiers");
    ASSERT_TRUE(c);
    EXPECT_GE(c->Table1->FindKey(cashAll), 0);
}

// A salesman made in the salesmen window by a user whom the users window limits to certain
// salesmen joins his list in the same save, and is his to choose at once; a user without such
// a list has every salesman of his branch already, and one of the administrator role chooses
// any without a row (his list only proposes his own).
TEST_F(SalesForceWinTest, ANewSalesmanJoinsTheListOfTheUserWhoMadeHim)
{
    const quint32 own = Salesman(QStringLiteral("101"), 1);
    struct Case
    {
        const char *What;
        int Rule;
        bool Listed;
        const char *Code;
        bool Joins;
    };
    // The three cases differ in role and in whether a limiting row is stored. Only the first, a
    // clerk with a list, expects a new row; the administrator has a list as well but gains none,
    // and the last clerk has no list to join.
    for (const Case &c : {Case{"a clerk limited to his salesman", 2, true, "111", true},
                          Case{"the administrator role", AdminRuleId, true, "112", false},
                          Case{"a clerk without a list", 2, false, "113", false}}) {
        SCOPED_TRACE(c.What);
        Exec(QStringLiteral("UPDATE admn_users SET RuleId=%1 WHERE UserId=50").arg(c.Rule));
        Exec(QStringLiteral("DELETE FROM admn_users_data WHERE UserId=50"));
        if (c.Listed)
            Exec(QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) VALUES (50, 5, %1)").arg(own));
        // Logged in anew: the role and the limits as stored.
        Helper->LogOffDone();
        // The role is set in two places, the stored user above and the working user here. Both
        // come before GetHelperUser, so the lists fetched next belong to this round's role and
        // limits.
        Helper->WorkUser().RuleId = c.Rule;
        THelperUser *user = Helper->GetHelperUser();
        TUserDataList *mine = user->GetData(udtSalesmen);
        auto *f = OpenAs<TSale_FrmSalesMen>("TSale_FrmSalesMen");
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->DoNew());
        SetComboValue(f->CmbBranches, 1);
        f->EdtCode->setText(QLatin1String(c.Code));
        guitest::typeText(f->EdtNameA, QStringLiteral("يوسف"));
        ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
        const quint32 id = Scalar(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerCode='%1'")
                                      .arg(QLatin1String(c.Code)))
                               .toUInt();
        // An empty result turns into 0 through toUInt, so this also catches a save that left no
        // row with the expected code.
        ASSERT_GT(id, 0u);
        EXPECT_EQ(Count(QStringLiteral("admn_users_data"), QStringLiteral("UserId=50 AND DataTypeId=5 AND DataId=%1").arg(id)),
                  c.Joins ? 1 : 0);
        // The user's list as the documents hold it, read again after the save.
        ASSERT_EQ(user->GetData(udtSalesmen), mine);
        // Expected in the list when he joined it or when the user has no limits. Traced: clerk
        // with a list, yes; administrator, no, because his list stays as stored; clerk without a
        // list, yes, because he sees every salesman.
        EXPECT_EQ(mine->GetItemById(id) != nullptr, c.Joins || !c.Listed) << "in the list new documents propose from";
        EXPECT_NE(user->GetChoosable(udtSalesmen)->GetItemById(id), nullptr) << "not his to choose";
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Cashiers and purchase men share glob_workers with the salesmen and differ by WtypeId: 5 and 3.
// Each window has to write its own kind without the user choosing it.
TEST_F(SalesForceWinTest, CashiersAndPurchaseMenKeepTheirKindAndRefuseSystemRows)
{
    auto *c = OpenAs<TSale_FrmCashiers>("TSale_FrmCashiers");
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->DoNew());
    c->EdtCode->setText(QStringLiteral("C1"));
    guitest::typeText(c->EdtNameA, QStringLiteral("كاشير أول"));
    c->EdtDiscount->setText(QStringLiteral("2.5"));
    ASSERT_TRUE(c->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    // DiscountPerc comes back with four decimals, so the typed 2.5 reads "2.5000".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(WtypeId, '|', WorkerNameA, '|', DiscountPerc) FROM glob_workers "
                                    "WHERE WorkerCode='C1'")),
              "5|كاشير أول|2.5000");

    auto *p = OpenAs<TSale_FrmPurchaseMan>("TSale_FrmPurchaseMan");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->cmbPriceList->isVisible());
    // A child of a hidden window counts as not visible too. The name field being visible shows
    // that the window is on screen, which gives the check on the price list its meaning.
    EXPECT_TRUE(p->EdtNameA->isVisible());
    ASSERT_TRUE(p->DoNew());
    p->EdtCode->setText(QStringLiteral("P1"));
    guitest::typeText(p->EdtNameA, QStringLiteral("مندوب مشتريات"));
    ASSERT_TRUE(p->DoSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WtypeId FROM glob_workers WHERE WorkerCode='P1'")), "3");

    // A name longer than its column is refused, not cut.
    ASSERT_TRUE(c->DoNew());
    c->EdtCode->setText(QStringLiteral("C2"));
    // The field would cut the text to its own maximum length. Raising that lets all 35 letters
    // reach the save, so that the refusal comes from there and not from the edit.
    c->EdtNameA->setMaxLength(100);
    c->EdtNameA->setText(QString(35, QChar(0x0628)));
    EXPECT_FALSE(c->DoSave());
    EXPECT_EQ(Count(QStringLiteral("glob_workers"), QStringLiteral("WorkerCode='C2'")), 0);

    // A system row is not deleted.
    c->ChkSystem->setChecked(true);
    // Emptied so that a message found below can come only from the delete and not from the refused
    // save before it.
    Shown.clear();
    EXPECT_FALSE(c->DoDelete());
    EXPECT_FALSE(Shown.isEmpty());
}

// No code is typed, so the save takes the next one, "2", after the seeded region. That region,
// with id 1, is a system row: its delete must return false and leave the row in the table.
TEST_F(SalesForceWinTest, RegionsTakeTheNextCodeAndKeepTheSystemRow)
{
    auto *f = OpenAs<TSale_FrmSaleRegions>("TSale_FrmSaleRegions");
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->DoNew());
    guitest::typeText(f->EdtNameA, QStringLiteral("المنطقة الشمالية"));
    guitest::typeText(f->EdtNameL, QStringLiteral("North"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SalRegionCode FROM sale_sal_regions WHERE SalRegionNameA='المنطقة الشمالية'")),
              "2");
    f->GotoRecord(f->Table1->FindKey(1));
    Shown.clear();
    EXPECT_FALSE(f->DoDelete());
    EXPECT_EQ(Count(QStringLiteral("sale_sal_regions"), QStringLiteral("SalRegionId=1")), 1);
}

TEST_F(SalesForceWinTest, TheStructureTypeWindowShowsAndAppliesATypesLevels)
{
    // With no type active the window must fall back to type 1, the flat one with salesmen straight
    // under the company.
    Exec(QStringLiteral("UPDATE sale_structure_types SET IsActive=0"));
    auto *f = OpenAs<TSale_FrmStructureType>("TSale_FrmStructureType");
    ASSERT_TRUE(f);
    EXPECT_EQ(GetComboValue(f->cmbStructure), 1);
    EXPECT_EQ(NodeTexts(f->tvTree), (QStringList{"Company", ">Salesman"}));
    // Choosing a type only redraws the preview, one node per level in a single chain. Nothing is
    // stored until Apply, which has to leave type 4 as the only active one.
    SetComboValue(f->cmbStructure, 4);
    EXPECT_EQ(NodeTexts(f->tvTree),
              (QStringList{"Company", ">Region", ">>Branch", ">>>Supervisor", ">>>>Salesman"}));
    f->btnApply->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Id) FROM sale_structure_types WHERE IsActive=1")), "4");
    EXPECT_EQ(f->CurrentType(), 4);
    EXPECT_EQ(Shown.size(), 1);
}

// Opening the tree window is not read-only here: when no type is active it shows type 1 and also
// stores it as active, which the query below confirms.
TEST_F(SalesForceWinTest, WithNoActiveTypeTheTreeShowsAndAppliesTheFlatType)
{
    Exec(QStringLiteral("UPDATE sale_structure_types SET IsActive=0"));
    auto *f = OpenAs<TSale_FrmSalesStructure>("TSale_FrmSalesStructure");
    ASSERT_TRUE(f);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Id) FROM sale_structure_types WHERE IsActive=1")), "1");
    // Every salesman straight under the company.
    QTreeWidgetItem *root = f->Tree1->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(f->Tree1->topLevelItemCount(), 1);
    // Guards the loop below, which would pass without checking anything if the company had no
    // children.
    ASSERT_GT(root->childCount(), 0);
    for (int i = 0; i < root->childCount(); ++i)
        EXPECT_EQ(f->NodeItem(root->child(i))->JobId, sjSalesman);
}

TEST_F(SalesForceWinTest, ArabicTypedIntoEveryTextFieldStaysAsTyped)
{
    // Short enough for a worker's code too.
    const QString arabic = QStringLiteral("شمال ١");
    for (const char *cls : {"TSale_FrmSalesMen", "TSale_FrmCashiers", "TSale_FrmPurchaseMan", "TSale_FrmSaleRegions",
                            "TSale_FrmSalesStructure"}) {
        QWidget *w = OpenByName(QLatin1String(cls));
        ASSERT_NE(w, nullptr) << cls;
        // The tree's fields are open on a worker's node.
        if (auto *t = dynamic_cast<TSale_FrmSalesStructure *>(w)) {
            ASSERT_GT(t->Tree1->topLevelItem(0)->childCount(), 0);
            t->Tree1->setCurrentItem(t->Tree1->topLevelItem(0)->child(0));
        }
        int typed = 0;
        for (TMyEdit *e : w->findChildren<TMyEdit *>()) {
            // Fields the user can't reach are passed over. isVisibleTo asks whether the field
            // would be seen if the window were shown, so it doesn't depend on the window's own
            // state.
            if (!e->isVisibleTo(w) || !e->isEnabled())
                continue;
            e->clear();
            e->setFocus();
            guitest::typeText(e, arabic);
            EXPECT_EQ(e->text(), arabic) << cls << " " << e->objectName().toStdString();
            ++typed;
        }
        // Without this count the test would also pass when every field had been skipped.
        EXPECT_EQ(typed, 3) << cls; // code, Arabic name, Latin name
    }
}

// Builds one full branch of the tree under type 4, edits the salesman at its end, has an overlong
// name refused, and finally loads the tree from the database to compare it with the one on screen.
TEST_F(SalesForceWinTest, TheStructureTreeAddsAndSavesNodes)
{
    ASSERT_TRUE(SalesEngine::SetCurrentStructureType(4));
    auto *f = OpenAs<TSale_FrmSalesStructure>("TSale_FrmSalesStructure");
    ASSERT_TRUE(f);
    QTreeWidgetItem *root = f->Tree1->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "Company");
    // The company is not saved.
    EXPECT_FALSE(f->btnSaveItem->isEnabled());

    // Region, branch, supervisor, salesman, each under the one before.
    QTreeWidgetItem *node = root;
    for (int job : {sjRegion, sjBranch, sjSupervisor, sjSalesman}) {
        f->Tree1->setCurrentItem(node);
        const int before = node->childCount();
        f->BtnAdd->click();
        ASSERT_EQ(node->childCount(), before + 1) << job;
        // Adding makes the new node the current one, so it becomes the parent for the next round.
        // The job of each new node follows from its parent's level; nothing else tells the form
        // what to add.
        node = f->Tree1->currentItem();
        ASSERT_NE(f->FocusedItem(), nullptr);
        EXPECT_EQ(f->FocusedItem()->JobId, job);
    }
    // Nothing goes under a salesman.
    EXPECT_FALSE(f->BtnAdd->isEnabled());
    const int workers = Count(QStringLiteral("glob_workers"));
    // The handler is called directly because click() on a disabled button does nothing. This shows
    // that the handler itself refuses, whatever state the button is in.
    f->BtnAddClick();
    EXPECT_EQ(Count(QStringLiteral("glob_workers")), workers);

    // The salesman's own terms, typed in Arabic where a person would.
    const int id = f->FocusedItem()->ItemId;
    f->EdtNameA->clear();
    f->EdtNameA->setFocus();
    guitest::typeText(f->EdtNameA, QStringLiteral("مندوب الجنوب"));
    f->EdtNameL->setText(QStringLiteral("South"));
    f->EdtDeptLimit->setText(QStringLiteral("5000.25"));
    f->EdtAllowanceDays->clear();
    // Typed in Arabic-Indic digits; the number field must store them as the plain number 30,
    // unlike the text fields, which keep what was typed.
    guitest::typeText(f->EdtAllowanceDays, QStringLiteral("٣٠"));
    SetComboValue(f->cmbPriceList, 2);
    Shown.clear();
    f->btnSaveItem->click();
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(WorkerField(quint32(id), "CONCAT_WS('|', WorkerNameA, WorkerNameL, DeptLimit, AllowanceDays, PListId)"),
              "مندوب الجنوب|South|5000.2500|30|2");
    // The node's caption follows the save at once, and takes the Latin name because the window is
    // running in Latin.
    EXPECT_EQ(f->Tree1->currentItem()->text(0), "South");

    // A worker's name over its column is refused and named.
    f->EdtNameL->setText(QString(35, QLatin1Char('x')));
    Shown.clear();
    f->btnSaveItem->click();
    ASSERT_EQ(Shown.size(), 1);
    // The message has to name the limit of 30 characters; the name tried here has 35.
    EXPECT_TRUE(Shown.front().contains(QStringLiteral("30")));
    EXPECT_EQ(WorkerField(quint32(id), "WorkerNameL"), "South");

    // Opened again, the window shows the same tree.
    const QStringList nodes = NodeTexts(f->Tree1);
    f->LoadTree();
    EXPECT_EQ(NodeTexts(f->Tree1), nodes);
}

// Under type 2 the salesmen without a supervisor hang under a group node that stands for no
// record. A new worker there would have no supervisor to belong to, so adding must do nothing.
TEST_F(SalesForceWinTest, NodesWithoutAPlaceGetNoChildren)
{
    ASSERT_TRUE(SalesEngine::SetCurrentStructureType(2));
    const quint32 lone = Salesman(QStringLiteral("101"), 1);
    auto *f = OpenAs<TSale_FrmSalesStructure>("TSale_FrmSalesStructure");
    ASSERT_TRUE(f);
    QTreeWidgetItem *group = nullptr;
    // The group is found by its order code among the top-level nodes, not by its caption, which
    // changes with the language.
    for (int i = 0; i < f->Tree1->topLevelItemCount(); ++i)
        if (f->NodeItem(f->Tree1->topLevelItem(i))->OrdCode == "02")
            group = f->Tree1->topLevelItem(i);
    ASSERT_NE(group, nullptr);
    // The salesmen without a supervisor: the new one, the general one and the fixture's.
    ASSERT_EQ(group->childCount(), 3);
    bool found = false;
    for (int i = 0; i < group->childCount(); ++i)
        found = found || f->NodeItem(group->child(i))->ItemId == int(lone);
    EXPECT_TRUE(found);
    f->Tree1->setCurrentItem(group);
    const int workers = Count(QStringLiteral("glob_workers"));
    f->BtnAddClick();
    EXPECT_EQ(Count(QStringLiteral("glob_workers")), workers);
}

TEST_F(SalesForceWinTest, SelectedCustomersGetTheChosenSalesman)
{
    const quint32 man = Salesman(QStringLiteral("107"), 1);
    // The cached salesmen are read again with him.
    if (TBiRecordList *l = CacheManager().GetListByKey(ckWorkers)) {
        l->Clear();
        l->Load();
    }
    const quint32 a = Party(QStringLiteral("11"), 1, 1, 0, 1), b = Party(QStringLiteral("12"), 1, 1, 0, 1);
    const quint32 c = Party(QStringLiteral("13"), 1, 1, 0, 1);
    auto *f = OpenAs<TSale_FrmCustsMen>("TSale_FrmCustsMen");
    ASSERT_TRUE(f);
    SetComboValue(f->CmbCustType, 1);
    SetComboValue(f->CmbBranches, 1);
    // The list of men depends on the type and branch chosen above, and must be filled before
    // CmbMan can be set to the new salesman.
    f->FillMen();
    f->BtnDisplay->click();
    ASSERT_NE(f->GetData(), nullptr);
    ASSERT_EQ(f->GetData()->RowCount(), 3);

    // Nothing selected: nothing is written.
    SetComboValue(f->CmbMan, man);
    Shown.clear();
    f->BtnApply->click();
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("SalesmanId=%1").arg(man)), 0);

    // ToggleRow counts grid rows, headers included, while GetData counts data rows from 0. With
    // one header row the two calls would mark grid rows 1 and 3, which are customers a and c; b
    // between them has to stay as it was.
    const int fixed = f->Grid1->FixedRows();
    f->ToggleRow(fixed);
    f->ToggleRow(fixed + 2);
    ASSERT_EQ(f->SelectedCount(), 2);
    f->BtnApply->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CustId ORDER BY CustId) FROM sal_customers WHERE "
                                    "SalesmanId=%1")
                         .arg(man)),
              QStringLiteral("%1,%2").arg(QString::number(a), QString::number(c)));
    EXPECT_NE(Scalar(QStringLiteral("SELECT SalesmanId FROM sal_customers WHERE CustId=%1").arg(b)),
              QString::number(man));
    // Shown again, unselected, grouped by salesman with his name.
    EXPECT_EQ(f->SelectedCount(), 0);
    // Applying reloads the list in order of salesman, which puts his two customers at the end:
    // rows 1 and 2 of three. Column 4 holds his id, and GetGridColText turns that into the name.
    const int last = f->GetData()->RowCount() - 1;
    EXPECT_EQ(f->GetGridColText(4, last, f->GetData()->GetValue(last, 4)), "Worker 107");
    EXPECT_EQ(f->GetData()->GetValue(last - 1, 4).toString(), QString::number(man));
}

// A customer is on slices when he has a row in sal_custs_disc. Discount type 1 adds that row and
// type 0 takes it away, which returns him to his fixed percent.
TEST_F(SalesForceWinTest, CustomersGoOnSlicesOnceAndBackToTheirPercent)
{
    const quint32 a = Party(QStringLiteral("11"), 1, 1, 0, 1), b = Party(QStringLiteral("12"), 1, 1, 0, 1);
    auto *f = OpenAs<TSale_FrmApplyDiscountSlices>("TSale_FrmApplyDiscountSlices");
    ASSERT_TRUE(f);
    SetComboValue(f->CmbBranches, 1);
    f->BtnDisplay->click();
    ASSERT_NE(f->GetData(), nullptr);
    ASSERT_EQ(f->GetData()->RowCount(), 2);
    // Column 0 is the running number, counted from 1, so data row 1 shows "2".
    EXPECT_EQ(f->GetGridColText(0, 1, f->GetData()->GetValue(1, 0)), "2");
    EXPECT_EQ(f->GetGridColText(3, 0, f->GetData()->GetValue(0, 3)), "Fixed percent");

    SetComboValue(f->CmbDiscountType, 1);
    // The second round applies slices to customers who already have them; the count must stay at
    // 2, with no duplicate rows.
    for (int round = 0; round < 2; ++round) {
        f->SelectAll();
        f->BtnApply->click();
        EXPECT_EQ(Count(QStringLiteral("sal_custs_disc")), 2) << round;
    }
    EXPECT_EQ(f->GetGridColText(3, 0, f->GetData()->GetValue(0, 3)), "Discount slices");
    SetComboValue(f->CmbDiscountType, 0);
    // The first data row is customer a, so b's row is the one that remains.
    f->ToggleRow(f->Grid1->FixedRows());
    f->BtnApply->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CustId) FROM sal_custs_disc")), QString::number(b));
    Q_UNUSED(a);
    // Nothing selected: nothing changes.
    f->SelectNone();
    Shown.clear();
    f->BtnApply->click();
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Count(QStringLiteral("sal_custs_disc")), 1);
}

// The windows are opened, and a new salesman begun, while the server still answers, so there is
// something to keep. After it stops, each action must fail without changing the tree or crashing,
// and nothing may turn up in the database later.
TEST_F(SalesForceWinTest, WithTheServerStoppedTheWindowsKeepWhatTheyShow)
{
    guitest::ScriptedMsgBox msgs({msbNo, msbNo, msbNo, msbNo, msbNo, msbNo, msbNo, msbNo});
    ASSERT_TRUE(SalesEngine::SetCurrentStructureType(1));
    Salesman(QStringLiteral("101"), 1);
    auto *tree = OpenAs<TSale_FrmSalesStructure>("TSale_FrmSalesStructure");
    auto *men = OpenAs<TSale_FrmSalesMen>("TSale_FrmSalesMen");
    auto *custs = OpenAs<TSale_FrmCustsMen>("TSale_FrmCustsMen");
    ASSERT_TRUE(tree && men && custs);
    const QStringList nodes = NodeTexts(tree->Tree1);
    ASSERT_TRUE(men->DoNew());
    men->EdtCode->setText(QStringLiteral("999"));
    guitest::typeText(men->EdtNameA, QStringLiteral("مندوب"));
    ServerDown();

    tree->Tree1->setCurrentItem(tree->Tree1->topLevelItem(0));
    tree->BtnAddClick();
    EXPECT_EQ(NodeTexts(tree->Tree1), nodes);
    tree->Tree1->setCurrentItem(tree->Tree1->topLevelItem(0)->child(0));
    tree->EdtNameL->setText(QStringLiteral("Lost"));
    tree->btnSaveItemClick();
    // The node keeps its old name: the edit may not reach the tree's data when the write failed.
    EXPECT_NE(tree->FocusedItem()->ItemName.L(), "Lost");

    EXPECT_FALSE(men->DoSave());

    // No result is checked for these three calls; the test is that they return with the server
    // gone.
    SetComboValue(custs->CmbCustType, 1);
    custs->BtnDisplay->click();
    custs->BtnApply->click();

    // Opened while the server is away, the windows open empty.
    for (const char *cls : {"TSale_FrmStructureType", "TSale_FrmSaleRegions", "TSale_FrmApplyDiscountSlices"})
        EXPECT_NE(OpenByName(QLatin1String(cls)), nullptr) << cls;
    // The count below needs a working connection, so the server comes back first and not only in
    // TearDown.
    ServerBack();
    EXPECT_EQ(Count(QStringLiteral("glob_workers"), QStringLiteral("WorkerCode='999' OR WorkerNameL='Lost'")), 0);
}

// Opens the tree once per language, with the same salesman selected, and checks his name and a
// button's caption before saving the picture. Supervisor 40 leads one salesman in his own branch
// and one in branch 3, so the pictured tree has more than one line.
TEST_F(SalesForceWinTest, ScreenshotsOfTheStructureTreeInBothLanguages)
{
    ASSERT_TRUE(SalesEngine::SetCurrentStructureType(4));
    const quint32 s = Salesman(QStringLiteral("40"), 1, 0, true);
    Exec(QStringLiteral("UPDATE glob_workers SET WorkerNameA='مشرف الرياض', WorkerNameL='Riyadh supervisor' WHERE "
                        "WorkerId=%1")
             .arg(s));
    const quint32 m = Salesman(QStringLiteral("101"), 1, s);
    Exec(QStringLiteral("UPDATE glob_workers SET WorkerNameA='أحمد سالم', WorkerNameL='Ahmad Salem', DeptLimit=15000, "
                        "AllowanceDays=30, PListId=1, PListIdMin=1, DiscountPerc=2.5 WHERE WorkerId=%1")
             .arg(m));
    Salesman(QStringLiteral("102"), 3, s);
    for (TLangOption lang : {loLatin, loArabic}) {
        const QString suffix = lang == loArabic ? QStringLiteral("ar") : QStringLiteral("en");
        guitest::LayoutDirectionScope dir(lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        // The language is kept in the helper, in WorkLang and in the form itself. The first two
        // are set before the window is opened, the form's own after.
        Helper->SetLang(lang);
        WorkLang = lang;
        auto *f = OpenAs<TSale_FrmSalesStructure>("TSale_FrmSalesStructure");
        ASSERT_TRUE(f);
        f->SetLang(lang);
        f->resize(820, 520);
        // The iterator goes before its tree does.
        for (QTreeWidgetItemIterator it(f->Tree1); *it; ++it)
            if (f->NodeItem(*it)->ItemId == int(m) && f->NodeItem(*it)->JobId == sjSalesman)
                f->Tree1->setCurrentItem(*it);
        // The loop above matches ItemId together with JobId, because regions, branches and workers
        // are numbered in separate tables and the same id can stand on nodes of different kinds.
        EXPECT_EQ(f->Tree1->currentItem()->text(0),
                  lang == loArabic ? QStringLiteral("أحمد سالم") : QStringLiteral("Ahmad Salem"));
        EXPECT_EQ(f->BtnAdd->text(), lang == loArabic ? QStringLiteral("اضافة") : QStringLiteral("Add"));
        EXPECT_FALSE(guitest::saveScreenshot(f, QStringLiteral("sales-structure-") + suffix).isEmpty());
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The language set in the loop lives outside the windows, so it is put back to Latin, which
    // the other tests expect in captions such as "Company".
    Helper->SetLang(loLatin);
    WorkLang = loLatin;
}

} // namespace
