// The sales structure on the trade database: the active type and its levels, the tree of
// each type with workers of every branch, nodes added in turn with their codes and names,
// the lock that keeps two workstations from taking one code, saving a node, and the bulk
// terms of salesmen.

#include <gtest/gtest.h>

#include "TradeTestDb.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "trade/SalesStructure.h"

using namespace tradetest;

namespace {

// Runs the sales structure engine against a test database that also holds the structure tables and
// their seed. A test picks the active type with UseType, loads its nodes with Tree, looks one up
// with Find and puts new ones under it with Add, then reads the tables by SQL to see what was
// really written. Parentage is carried by OrdCode: a node's code begins with its parent's code.
// The engine remembers the active type between calls, so the fixture clears it before and after
// each test.
class SalesStructureTest : public TradeDbTest
{
protected:
    // The schema is listed ahead of the seed because the seed rows need its tables.
    QStringList ExtraFiles() const override
    {
        return {QStringLiteral("sql/schema/08_trade_structure.sql"), QStringLiteral("sql/seed/08_trade_structure.sql")};
    }
    void SetUp() override
    {
        TradeDbTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // lines below would run on a database that never came up.
        if (HasFatalFailure())
            return;
        // Starts each test as a user of all branches; the test about a one-branch user installs
        // true over it.
        OneBranch.Install(OneBranchUser, false);
        SalesEngine::ResetStructureTypeCache();
    }
    void TearDown() override
    {
        // Forgets the type this test made active, which would otherwise outlive its database and
        // be taken for the next test's.
        SalesEngine::ResetStructureTypeCache();
        OneBranch.Reset();
        TradeDbTest::TearDown();
    }
    // Returns void because ASSERT_TRUE needs it. A failure ends only this helper: the calling test
    // is marked failed but runs on.
    void UseType(int Type)
    {
        ASSERT_TRUE(SalesEngine::SetCurrentStructureType(Type));
    }
    // Supervisors and salesmen are both workers of kind 2; the IsSupervisor flag alone makes the
    // difference. Branch 0 means every branch.
    quint32 Supervisor(const QString &Code, int Branch)
    {
        const quint32 id = Worker(Code, 2, Branch);
        Exec(QStringLiteral("UPDATE glob_workers SET IsSupervisor=1 WHERE WorkerId=%1").arg(id));
        return id;
    }
    // Super 0 leaves the salesman without a supervisor.
    quint32 Salesman(const QString &Code, int Branch, quint32 Super = 0)
    {
        const quint32 id = Worker(Code, 2, Branch);
        // Both numbers are turned to text so that one arg call fills %1 and %2. Given as plain
        // integers, the second would be taken as the field width of the first and %2 would stay
        // unfilled.
        Exec(QStringLiteral("UPDATE glob_workers SET SupervisorId=%1 WHERE WorkerId=%2").arg(QString::number(Super), QString::number(id)));
        return id;
    }
    // The list owns its nodes, so pointers taken from it die when it is reloaded or goes out of
    // scope. A failed load is reported by EXPECT, since ASSERT cannot be used in a function that
    // returns a value.
    TSalesStructureList Tree()
    {
        TSalesStructureList l;
        EXPECT_TRUE(SalesEngine::LoadSalesStructure(l));
        return l;
    }
    // Returns the first node of this level and id whose OrdCode starts with Under, or null. The
    // level is needed because a branch and a worker can share an id, and Under because a worker of
    // every branch can stand in several places. The default empty Under matches every code.
    static const TSalesStructureItem *Find(const TSalesStructureList &L, int Job, int Id, const QString &Under = {})
    {
        for (const auto &n : L)
            if (n->JobId == Job && n->ItemId == Id && n->OrdCode.startsWith(Under))
                return n.get();
        return nullptr;
    }
    // Adds under Parent and checks that something came back.
    std::unique_ptr<TSalesStructureItem> Add(const TSalesStructureItem *Parent)
    {
        // Stays null when the engine refuses, so callers assert on the result before they use it.
        std::unique_ptr<TSalesStructureItem> n;
        EXPECT_TRUE(SalesEngine::AddNewStructureItem(Parent, n)) << SalesEngine::LastStructureError().toStdString();
        EXPECT_NE(n, nullptr);
        return n;
    }
    ScopedHook<bool> OneBranch;
};

TEST_F(SalesStructureTest, TheActiveTypeIsKeptAndWithoutOneTheTypeIsFlat)
{
    Exec(QStringLiteral("UPDATE sale_structure_types SET IsActive=0"));
    // SetUp has cleared the kept type and no row is active now, so the answer is the fallback,
    // type 1.
    EXPECT_EQ(SalesEngine::GetCurrentStructureType(), 1);

    UseType(4);
    // GROUP_CONCAT lists all active ids, so "4" also proves that the type active before was
    // switched off; two active rows would read like "2,4".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Id) FROM sale_structure_types WHERE IsActive=1")), "4");
    // Kept: a change behind the engine's back is not seen.
    Exec(QStringLiteral("UPDATE sale_structure_types SET IsActive=(Id=2)"));
    EXPECT_EQ(SalesEngine::GetCurrentStructureType(), 4);
    // 0 applies the kept type again; a type that does not exist changes nothing.
    EXPECT_TRUE(SalesEngine::SetCurrentStructureType(0));
    // The table was on type 2 just before, so reading 4 shows that the call with 0 wrote the kept
    // type back.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Id) FROM sale_structure_types WHERE IsActive=1")), "4");
    EXPECT_FALSE(SalesEngine::SetCurrentStructureType(9));
    EXPECT_EQ(SalesEngine::GetCurrentStructureType(), 4);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Id) FROM sale_structure_types WHERE IsActive=1")), "4");

    QString text;
    SalesEngine::LoadStructureTreeSample(4, text);
    // One line per level, indented by one tab more than the level above. Type 1 has only the two
    // outer levels.
    EXPECT_EQ(text, "Company\n\tRegion\n\t\tBranch\n\t\t\tSupervisor\n\t\t\t\tSalesman");
    SalesEngine::LoadStructureTreeSample(1, text);
    EXPECT_EQ(text, "Company\n\tSalesman");
}

TEST_F(SalesStructureTest, TypeFourAddsRegionBranchSupervisorSalesmanInTurn)
{
    UseType(4);
    // Loaded once: each node that Add returns serves as the parent of the next one without reading
    // the tree again.
    const TSalesStructureList tree = Tree();
    ASSERT_FALSE(tree.empty());
    const TSalesStructureItem *root = tree.front().get();
    ASSERT_EQ(root->JobId, sjCompany);
    ASSERT_EQ(root->OrdCode, "01");

    // The company has its main region; the new one is the second, numbered as such.
    auto region = Add(root);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->JobId, sjRegion);
    EXPECT_EQ(region->Data.Code, "2");
    EXPECT_EQ(region->ItemName.L(), "Region 2");
    EXPECT_TRUE(region->OrdCode.startsWith(root->OrdCode));

    // The branch counts the branches there were (with "every branch"), takes the next id.
    auto branch = Add(region.get());
    ASSERT_TRUE(branch);
    EXPECT_EQ(branch->JobId, sjBranch);
    EXPECT_EQ(branch->ItemId, 2);
    EXPECT_EQ(branch->ItemName.A(), "فرع 2");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SalRegionId FROM admn_branches WHERE BranchId=2")),
              QString::number(region->ItemId));
    EXPECT_TRUE(branch->OrdCode.startsWith(region->OrdCode));

    auto super = Add(branch.get());
    ASSERT_TRUE(super);
    EXPECT_EQ(super->JobId, sjSupervisor);
    EXPECT_TRUE(super->IsReal);
    // Reads as branch 2, supervisor flag 1, worker kind 2. The branch is the id of the parent
    // node.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(BranchId, '/', IsSupervisor, '/', WtypeId) FROM glob_workers "
                                    "WHERE WorkerId=%1")
                         .arg(super->ItemId)),
              "2/1/2");

    auto man = Add(super.get());
    ASSERT_TRUE(man);
    EXPECT_EQ(man->JobId, sjSalesman);
    EXPECT_EQ(man->Data.SupervisorId, super->ItemId);
    EXPECT_TRUE(man->OrdCode.startsWith(super->OrdCode));
    // Branch 2 again, though the parent is now a supervisor: the branch is handed down through the
    // supervisor's node, whose own id goes to SupervisorId.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(BranchId, '/', IsSupervisor, '/', SupervisorId) FROM glob_workers "
                                    "WHERE WorkerId=%1")
                         .arg(man->ItemId)),
              QStringLiteral("2/0/%1").arg(super->ItemId));

    // Nothing goes under a salesman.
    std::unique_ptr<TSalesStructureItem> none;
    // Both refusals, a parent with no level below it and a null parent, must leave the output
    // pointer empty.
    EXPECT_FALSE(SalesEngine::AddNewStructureItem(man.get(), none));
    EXPECT_FALSE(SalesEngine::AddNewStructureItem(nullptr, none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(SalesStructureTest, ChildLevelsOfEachType)
{
    struct Case
    {
        // Levels run from 1, the company, through region, branch and supervisor to 5, the
        // salesman. Child 0 means nothing can be added there: below a salesman, or in type 7,
        // which does not exist. Some rows ask about a parent the type does not use, such as a
        // region in type 3, and still expect a level.
        int Type, Parent, Child;
    } cases[] = {{1, 1, 5}, {1, 4, 5}, {2, 1, 4}, {2, 4, 5}, {3, 1, 3}, {3, 2, 5}, {3, 3, 4},
                 {3, 4, 5}, {4, 1, 2}, {4, 2, 3}, {4, 3, 4}, {4, 4, 5}, {4, 5, 0}, {7, 1, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(SalesEngine::ChildJobOf(c.Type, c.Parent), c.Child) << c.Type << " " << c.Parent;
}

TEST_F(SalesStructureTest, NewCodesAreTheNumericMaximumPlusOne)
{
    // Text order would make "9" the largest and give "10" again; an empty table starts at 1.
    Exec(QStringLiteral("DELETE FROM sale_sal_regions"));
    Exec(QStringLiteral("UPDATE sale_structure_types SET IsActive=0"));
    UseType(4);
    TSalesStructureList tree = Tree();
    auto first = Add(tree.front().get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Data.Code, "1");
    EXPECT_EQ(first->ItemName.L(), "Region 1");
    Exec(QStringLiteral("INSERT INTO sale_sal_regions (SalRegionCode, SalRegionNameA) VALUES ('9', 'a'), ('10', 'b')"));
    auto next = Add(tree.front().get());
    ASSERT_TRUE(next);
    // The tree was loaded before 9 and 10 were inserted, so 11 can only come from the table as it
    // is at the moment of adding.
    EXPECT_EQ(next->Data.Code, "11");

    // Worker codes are one column for every kind: a cashier's 350 is passed too.
    UseType(1);
    Worker(QStringLiteral("350"), 5, 1);
    // The type has changed, so the list must be loaded again before its company node is used as a
    // parent.
    tree = Tree();
    auto man = Add(tree.front().get());
    ASSERT_TRUE(man);
    EXPECT_EQ(man->Data.Code, "351");
    // Named after its level and the salesmen there were before it (the system one).
    EXPECT_EQ(man->ItemName.L(), "Salesman 1");
}

TEST_F(SalesStructureTest, ASecondWorkstationWaitsForTheCodeBeingTaken)
{
    UseType(1);
    TSalesStructureList tree = Tree();
    // Another workstation is adding a worker: its transaction holds the rows.
    auto other = SecondEngine();
    // The locks last only as long as the transaction, so it is left open until the ROLLBACK below.
    ASSERT_GE(other->ExecuteSimpleQuery(QStringLiteral("BEGIN")), 0);
    ASSERT_GE(other->ExecuteSimpleQuery(QStringLiteral("SELECT MAX(WorkerCode) FROM glob_workers FOR UPDATE")), 0);
    // InnoDB waits 50 seconds for a lock by default; with 1 the blocked add fails quickly.
    ASSERT_GE(Exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout=1")), 0);
    std::unique_ptr<TSalesStructureItem> n;
    EXPECT_FALSE(SalesEngine::AddNewStructureItem(tree.front().get(), n));
    // The two workers that were there before: the add that timed out left no row behind.
    EXPECT_EQ(Count(QStringLiteral("glob_workers")), 2);
    // Releases the locks. The other transaction changed nothing, so the same call now succeeds and
    // the third worker appears.
    other->ExecuteSimpleQuery(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(SalesEngine::AddNewStructureItem(tree.front().get(), n));
    EXPECT_EQ(Count(QStringLiteral("glob_workers")), 3);
}

TEST_F(SalesStructureTest, NodesUnderEveryBranchGoToTheFirstBranch)
{
    UseType(2);
    // Branch 0 is no branch a new worker can be filed under, so the salesman added below this
    // supervisor is expected in branch 1.
    const quint32 s0 = Supervisor(QStringLiteral("40"), 0);
    TSalesStructureList tree = Tree();
    const TSalesStructureItem *super = Find(tree, sjSupervisor, int(s0));
    ASSERT_NE(super, nullptr);
    auto man = Add(super);
    ASSERT_TRUE(man);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BranchId FROM glob_workers WHERE WorkerId=%1").arg(man->ItemId)), "1");
    // A new supervisor under the company (of every branch) too.
    auto super2 = Add(tree.front().get());
    ASSERT_TRUE(super2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BranchId FROM glob_workers WHERE WorkerId=%1").arg(super2->ItemId)), "1");
}

TEST_F(SalesStructureTest, TreesOfTheTypesPlaceEveryWorker)
{
    // Branch 3 belongs to the seeded region 1; branch 4 points to region 99, which has no row.
    Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, SalRegionId, "
                        "FullAddress, CustomFlds) VALUES (3, '3', 'فرع 3', 'Branch 3', 1, '', ''), "
                        "(4, '4', 'فرع 4', 'Branch 4', 99, '', '')"));
    // The cast: a supervisor of every branch with his man mAll, a supervisor of branch 3 with his
    // man m3, and lone in branch 3 with no supervisor.
    const quint32 sAll = Supervisor(QStringLiteral("40"), 0);
    const quint32 s3 = Supervisor(QStringLiteral("41"), 3);
    const quint32 m3 = Salesman(QStringLiteral("301"), 3, s3);
    const quint32 mAll = Salesman(QStringLiteral("50"), 0, sAll);
    const quint32 lone = Salesman(QStringLiteral("302"), 3);

    // Flat: every salesman and supervisor under the company.
    UseType(1);
    TSalesStructureList t = Tree();
    // In the flat type the supervisors are looked up at the salesman level too; "01" limits the
    // search to the company's own nodes.
    for (quint32 id : {sAll, s3, m3, mAll, lone})
        EXPECT_NE(Find(t, sjSalesman, int(id), QStringLiteral("01")), nullptr) << id;

    // Supervisors and salesmen; the salesman without a supervisor has no place.
    UseType(2);
    t = Tree();
    const TSalesStructureItem *sup = Find(t, sjSupervisor, int(s3));
    ASSERT_NE(sup, nullptr);
    EXPECT_NE(Find(t, sjSalesman, int(m3), sup->OrdCode), nullptr);
    // Nodes without a place are gathered under a second top node with the code "02", itself of
    // company level with id 0.
    EXPECT_NE(Find(t, sjSalesman, int(lone), QStringLiteral("02")), nullptr);
    EXPECT_NE(Find(t, sjCompany, 0, QStringLiteral("02")), nullptr);

    // Branches: the supervisor of every branch stands under each branch with his men.
    UseType(3);
    t = Tree();
    for (int b : {1, 3, 4}) {
        const TSalesStructureItem *br = Find(t, sjBranch, b);
        ASSERT_NE(br, nullptr) << b;
        // The same supervisor occurs once per branch, so the branch's code is needed to get the
        // right copy.
        const TSalesStructureItem *s = Find(t, sjSupervisor, int(sAll), br->OrdCode);
        ASSERT_NE(s, nullptr) << b;
        // The copy carries the branch it stands under, not the 0 stored with the worker.
        EXPECT_EQ(s->BranchId, b);
        EXPECT_NE(Find(t, sjSalesman, int(mAll), s->OrdCode), nullptr) << b;
    }
    // The inner Find is used unchecked because the loop above has already asserted that branches 1
    // and 3 are in this tree.
    EXPECT_NE(Find(t, sjSupervisor, int(s3), Find(t, sjBranch, 3)->OrdCode), nullptr);
    EXPECT_EQ(Find(t, sjSupervisor, int(s3), Find(t, sjBranch, 1)->OrdCode), nullptr);

    // Regions: branch 4 names a region that does not exist.
    UseType(4);
    t = Tree();
    const TSalesStructureItem *rg = Find(t, sjRegion, 1);
    ASSERT_NE(rg, nullptr);
    EXPECT_NE(Find(t, sjBranch, 3, rg->OrdCode), nullptr);
    EXPECT_NE(Find(t, sjBranch, 4, QStringLiteral("02")), nullptr);
    // Each node follows its parent; no code is longer than a node holds.
    for (size_t i = 1; i < t.size(); ++i) {
        EXPECT_LE(t[i]->OrdCode.size(), SalesEngine::OrdCodeLen);
        bool parentBefore = false;
        // Looks for an earlier node whose code is a true prefix of this one; the second test keeps
        // a node with an equal code from counting as a parent. Only the "02" node may lack one,
        // and the first node is skipped by starting at 1.
        for (size_t j = 0; j < i && !parentBefore; ++j)
            parentBefore = t[i]->OrdCode.startsWith(t[j]->OrdCode) && t[i]->OrdCode != t[j]->OrdCode;
        EXPECT_TRUE(parentBefore || t[i]->OrdCode == "02") << t[i]->OrdCode.toStdString();
    }
}

TEST_F(SalesStructureTest, AUserOfOneBranchSeesItAndEveryBranch)
{
    Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, SalRegionId, "
                        "FullAddress, CustomFlds) VALUES (3, '3', 'فرع 3', 'Branch 3', 1, '', '')"));
    const quint32 m1 = Salesman(QStringLiteral("101"), 1);
    const quint32 m3 = Salesman(QStringLiteral("301"), 3);
    const quint32 m0 = Salesman(QStringLiteral("50"), 0);
    OneBranch.Install(OneBranchUser, true);
    // Must be set before the tree is loaded, as the load filters by this branch.
    Helper->WorkUser().UserBranch = 3;
    UseType(1);
    TSalesStructureList t = Tree();
    EXPECT_NE(Find(t, sjSalesman, int(m3)), nullptr);
    EXPECT_NE(Find(t, sjSalesman, int(m0)), nullptr);
    EXPECT_EQ(Find(t, sjSalesman, int(m1)), nullptr);
    // What the user adds goes to the user's branch.
    EXPECT_EQ(t.front()->BranchId, 3);
    auto man = Add(t.front().get());
    ASSERT_TRUE(man);
    // Branch 3, where a user of all branches adding under the company would get branch 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BranchId FROM glob_workers WHERE WorkerId=%1").arg(man->ItemId)), "3");
    UseType(3);
    t = Tree();
    EXPECT_EQ(Find(t, sjBranch, 1), nullptr);
    EXPECT_NE(Find(t, sjBranch, 3), nullptr);
}

TEST_F(SalesStructureTest, SavingANodeWritesItsOwnTable)
{
    const quint32 m = Salesman(QStringLiteral("301"), 1);
    UseType(1);
    TSalesStructureList t = Tree();
    ASSERT_NE(Find(t, sjSalesman, int(m)), nullptr);
    // A copy, so the edits do not reach the loaded tree, which is used again further down.
    TSalesStructureItem man = *Find(t, sjSalesman, int(m));
    man.Data.Code = QStringLiteral("305");
    man.ItemName.SetAL(loArabic, QStringLiteral("مندوب الشمال"));
    man.ItemName.SetAL(loLatin, QStringLiteral("North's man"));
    man.Data.DeptLimit = M("1234.5");
    man.Data.DiscountPerc = M("2.75");
    man.Data.AllowanceDays = 30;
    man.Data.PListId = 2;
    man.Data.PListIdMin = 3;
    ASSERT_TRUE(SalesEngine::SaveStructureItem(&man));
    // The amounts come back with the four decimals of their columns: 1234.5 reads 1234.5000.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', WorkerCode, WorkerNameA, WorkerNameL, DeptLimit, "
                                    "DiscountPerc, AllowanceDays, PListId, PListIdMin) FROM glob_workers WHERE "
                                    "WorkerId=%1")
                         .arg(m)),
              "305|مندوب الشمال|North's man|1234.5000|2.7500|30|2|3");

    // A region: code and names only.
    TSalesStructureItem region;
    // A node built by hand is enough for saving: JobId chooses the table and ItemId the row.
    region.JobId = sjRegion;
    region.ItemId = 1;
    region.Data.Code = QStringLiteral("R1");
    region.ItemName.SetAL(loArabic, QStringLiteral("الوسطى"));
    region.ItemName.SetAL(loLatin, QStringLiteral("Central"));
    ASSERT_TRUE(SalesEngine::SaveStructureItem(&region));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', SalRegionCode, SalRegionNameA, SalRegionNameL) FROM "
                                    "sale_sal_regions WHERE SalRegionId=1")),
              "R1|الوسطى|Central");

    // Refused: the company node, an empty code, a name longer than the worker's column (30).
    const QString before = Scalar(QStringLiteral("SELECT CONCAT_WS('|', WorkerCode, WorkerNameL) FROM glob_workers "
                                                 "WHERE WorkerId=%1")
                                      .arg(m));
    EXPECT_FALSE(SalesEngine::SaveStructureItem(t.front().get()));
    EXPECT_FALSE(SalesEngine::SaveStructureItem(nullptr));
    // Each bad node starts from the valid one and gets a single fault, so the refusal can only
    // come from that fault. Here the code is two blanks, which count as empty.
    TSalesStructureItem bad = man;
    bad.Data.Code = QStringLiteral("  ");
    EXPECT_FALSE(SalesEngine::SaveStructureItem(&bad));
    bad = man;
    bad.ItemName.SetAL(loLatin, QString(35, QLatin1Char('x')));
    EXPECT_FALSE(SalesEngine::SaveStructureItem(&bad));
    // The name of 35 characters is refused rather than cut, and the message tells the user the
    // limit.
    EXPECT_TRUE(SalesEngine::LastStructureError().contains(QStringLiteral("30")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', WorkerCode, WorkerNameL) FROM glob_workers WHERE "
                                    "WorkerId=%1")
                         .arg(m)),
              before);
}

TEST_F(SalesStructureTest, BulkTermsOfSalesmen)
{
    const quint32 a = Salesman(QStringLiteral("301"), 3), b = Salesman(QStringLiteral("302"), 3);
    const quint32 all = Salesman(QStringLiteral("50"), 0), other = Salesman(QStringLiteral("101"), 1);
    auto rs = Engine->CreateRecordSet(QString(), SalesEngine::GetSalesMenSettingsSql(3));
    ASSERT_TRUE(rs);
    QStringList ids;
    // Column 8 of the statement holds the worker's id; a failing MoveTo ends the loop and leaves
    // the list short, which the comparison below catches.
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        ids << rs->GetFieldValue(8).toString();
    // The man of every branch is included and the one of branch 1 is not. Code 50 comes before 301
    // although it was added later and would sort after it as text.
    EXPECT_EQ(ids, (QStringList{QString::number(all), QString::number(a), QString::number(b)}));
    Q_UNUSED(other);

    ASSERT_TRUE(SalesEngine::UpdateSalesMenSettings(QStringLiteral("%1, %2").arg(QString::number(a), QString::number(b)), 2, 1, M("5.5"), M("900.25"),
                                                    45));
    // All four terms are matched together, so a row that took only some of them would not be
    // counted.
    EXPECT_EQ(Count(QStringLiteral("glob_workers"), QStringLiteral("DiscountPerc=5.5 AND DeptLimit=900.25 AND "
                                                                   "AllowanceDays=45 AND PListId=2")),
              2);
    // No rows chosen, or anything but ids, changes nothing.
    for (const char *ids : {"", " ", "1) OR (1=1", "1;DELETE FROM glob_workers"})
        EXPECT_FALSE(SalesEngine::UpdateSalesMenSettings(QString::fromLatin1(ids), 1, 1, M("0"), M("0"), 0)) << ids;
    // The refused calls carried PListId 1, so one that reached either salesman would have lowered
    // this count.
    EXPECT_EQ(Count(QStringLiteral("glob_workers"), QStringLiteral("PListId=2")), 2);

    // A supervisor's salesmen lose him.
    const quint32 s = Supervisor(QStringLiteral("40"), 3);
    Exec(QStringLiteral("UPDATE glob_workers SET SupervisorId=%1 WHERE WorkerId IN (%2, %3)").arg(QString::number(s), QString::number(a), QString::number(b)));
    ASSERT_TRUE(SalesEngine::RemoveSalesSuperVisor(int(s)));
    // 0 stands for no supervisor. The two salesmen were the only workers linked to one, so the
    // whole table can be counted.
    EXPECT_EQ(Count(QStringLiteral("glob_workers"), QStringLiteral("SupervisorId<>0")), 0);
}

} // namespace
