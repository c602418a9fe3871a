// Rights of the logged-in user on windows, authorisation by another user, the
// registration of windows, and the user's data limits.

#include <gtest/gtest.h>

#include "AppcoreTestDb.h"
#include "appcore/AppRecordSets.h"
#include "appcore/HelperUser.h"
#include "appcore/UserPassword.h"
#include "foundation/ScopedHook.h"

using apptest::AppDbTest;

namespace {

class Rights : public AppDbTest
{
protected:
    void GiveRights(std::initializer_list<const char *> lines)
    {
        TSimpleStringList &p = *Helper->WorkUser().Premissions;
        p.Clear();
        for (const char *l : lines)
            p.Add(QString::fromLatin1(l));
    }
    QString Text(const char *key) { return Helper->GlobalTexts_(QString::fromLatin1(key)); }
};

TEST_F(Rights, RightsCharactersOfWindows)
{
    GiveRights({"TFrmNone=@", "TFrmOpen=A", "TFrmAll=_", "TFrmShared=C"});
    ASSERT_NE(Text("NoPrem"), QStringLiteral("NoPrem")); // the seed texts are loaded

    EXPECT_FALSE(Helper->CanUseForm(QStringLiteral("TFrmNone")));
    EXPECT_EQ(Msgs->LastText(), Text("NoPrem"));
    EXPECT_EQ(Msgs->Shown.last().Icon, msiError);

    EXPECT_TRUE(Helper->CanUseForm(QStringLiteral("TFrmOpen")));
    EXPECT_EQ(Helper->WorkUser().Premission, 1);
    EXPECT_FALSE(Helper->IsPremAdd(Helper->WorkUser().Premission));
    EXPECT_EQ(Msgs->LastText(), Text("NoAdd"));

    EXPECT_TRUE(Helper->CanUseForm(QStringLiteral("TFrmAll")));
    EXPECT_EQ(Helper->WorkUser().Premission, 31);

    // A window id without its own line uses the class's line.
    bool isNew = false;
    QString name;
    EXPECT_TRUE(Helper->CanUseFormX(QStringLiteral("TFrmShared"), isNew, name, 301));
    EXPECT_EQ(name, QStringLiteral("TFrmShared301"));
    EXPECT_FALSE(isNew);
    EXPECT_EQ(Helper->WorkUser().Premission, 3);

    // An unknown window is remembered as new: the administrator role gets all rights on
    // it, any other role none.
    Helper->WorkUser().RuleId = 2;
    EXPECT_FALSE(Helper->CanUseFormX(QStringLiteral("TFrmUnseen"), isNew, name, 0));
    EXPECT_TRUE(isNew);
    EXPECT_EQ(Helper->WorkUser().Premissions->Values(QStringLiteral("TFrmUnseen")), QStringLiteral("@"));
    Helper->WorkUser().RuleId = AdminRuleId;
    EXPECT_TRUE(Helper->CanUseFormX(QStringLiteral("TFrmBrandNew"), isNew, name, 0));
    EXPECT_TRUE(isNew);
    EXPECT_EQ(Helper->WorkUser().Premissions->Values(QStringLiteral("TFrmBrandNew")), QStringLiteral("_"));
}

TEST_F(Rights, CheckPremKinds)
{
    const struct {
        TPremOption kind;
        int value;
        bool closed;
        bool granted;
        const char *key;
    } cases[] = {
        {poWrite, 3, false, false, "NoWritPrem"}, {poWrite, 7, false, true, ""},   {poWrite, 15, false, true, ""},
        {poDelete, 7, false, false, "NoDelte"},   {poPrint, 15, false, false, "NoPrintPrem"},
        {poModify, 4, false, true, ""},           {poOpenOnly, 1, false, false, "NoPrem"},
        {poOpenOnly, 0, false, true, ""},         {poClosedDb, 31, true, false, "NoPremClosedDb"},
        {poClosedDb, 0, false, true, ""},         {99, 0, true, true, ""},
    };
    for (const auto &c : cases) {
        Helper->Settings().SetValues(QStringLiteral("Closed"), c.closed ? QStringLiteral("1") : QStringLiteral("0"));
        Helper->RenewOptions();
        Msgs->Shown.clear();
        EXPECT_EQ(Helper->CheckPrem(c.kind, c.value), c.granted) << int(c.kind) << "/" << c.value;
        if (c.granted)
            EXPECT_TRUE(Msgs->Shown.isEmpty());
        else
            EXPECT_EQ(Msgs->LastText(), Text(c.key));
    }
}

TEST_F(Rights, AnotherUserAuthorises)
{
    const QString salt = TUserPassword::NewSalt();
    Exec(QStringLiteral("INSERT INTO admn_users (UserId, UserName, UserPassword, UserSalt, RuleId) VALUES "
                        "(5, 'boss', '%1', '%2', 2)")
             .arg(TUserPassword::Hash(QStringLiteral("s3cret'x"), salt), salt));
    Exec(QStringLiteral("INSERT INTO admn_forms (FormId, FormClass, Rules) VALUES (77, 'TFrmSecret', '@_')"));
    GiveRights({"TFrmSecret=A"});

    QStringList tried;
    QList<std::pair<QString, QString>> answers = {{"boss", "wrong"}, {"boss", "s3cret'x"}};
    ScopedHook<decltype(FGetLoginAsAdminFunc)> ask(FGetLoginAsAdminFunc, [&](QString &u, QString &p) {
        if (answers.isEmpty())
            return false;
        std::tie(u, p) = answers.takeFirst();
        tried << p;
        return true;
    });
    EXPECT_TRUE(Helper->CanUseFormAskAdmin(QStringLiteral("TFrmSecret")));
    EXPECT_EQ(tried.size(), 2); // the wrong password was asked again

    // Role 1 has no rights on the window: asked until cancelled.
    Exec(QStringLiteral("UPDATE admn_users SET RuleId=1 WHERE UserId=5"));
    answers = {{"boss", "s3cret'x"}};
    EXPECT_FALSE(Helper->CanUseFormAskAdmin(QStringLiteral("TFrmSecret")));
}

TEST_F(Rights, PasswordsAreSaltedHashesThatNameTheirIterations)
{
    // New hashes get today's count unless lowered (as these tests do).
    EXPECT_EQ(TUserPassword::DefaultIterations, 600000);
    const QString s1 = TUserPassword::NewSalt(), s2 = TUserPassword::NewSalt();
    EXPECT_NE(s1, s2);
    const QString h = TUserPassword::Hash(QStringLiteral("كلمة"), s1);
    EXPECT_TRUE(h.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(TUserPassword::Iterations()))) << h.toStdString();
    EXPECT_EQ(TUserPassword::IterationsOf(h), TUserPassword::Iterations());
    EXPECT_FALSE(TUserPassword::NeedsRehash(h));
    EXPECT_NE(h, TUserPassword::Hash(QStringLiteral("كلمة"), s2));
    EXPECT_TRUE(TUserPassword::Verify(QStringLiteral("كلمة"), s1, h));
    EXPECT_FALSE(TUserPassword::Verify(QStringLiteral("كلمه"), s1, h));
    EXPECT_FALSE(TUserPassword::Verify(QStringLiteral("x"), QStringLiteral("not hex"), h));

    // Stored texts that are no hash of ours are never matched; a count beyond reason is
    // refused rather than run.
    struct Case { QString Stored; int Iterations; };
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("plain"), 0},
        {QString(64, QLatin1Char('a')), TUserPassword::LegacyIterations},
        {QStringLiteral("pbkdf2-sha256$1000$") + QString(64, QLatin1Char('b')), 1000},
        {QStringLiteral("pbkdf2-sha256$2000000000$") + QString(64, QLatin1Char('b')), 0},
        {QStringLiteral("pbkdf2-sha256$-5$") + QString(64, QLatin1Char('b')), 0},
        {QStringLiteral("md5$1000$") + QString(64, QLatin1Char('b')), 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TUserPassword::IterationsOf(c.Stored), c.Iterations) << c.Stored.toStdString();
        EXPECT_FALSE(TUserPassword::Verify(QString(), s1, c.Stored)) << c.Stored.toStdString();
    }
    EXPECT_TRUE(TUserPassword::NeedsRehash(QString(64, QLatin1Char('a'))));

    // Secrets of settings carry their own salt; two secrets of one password differ.
    const QString secret = TUserPassword::MakeSecret(QStringLiteral("1234"));
    EXPECT_NE(secret, TUserPassword::MakeSecret(QStringLiteral("1234")));
    EXPECT_TRUE(TUserPassword::VerifySecret(QStringLiteral("1234"), secret));
    EXPECT_FALSE(TUserPassword::VerifySecret(QStringLiteral("1235"), secret));
    EXPECT_FALSE(TUserPassword::VerifySecret(secret, secret));
    EXPECT_FALSE(TUserPassword::VerifySecret(QStringLiteral("1234"), secret.section(QLatin1Char('$'), 3)));
}

TEST_F(Rights, WindowsAreRegistered)
{
    Helper->AppendFormPrem(3, 301, QStringLiteral("TFrmItems"), QStringLiteral("It's items"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ModuleId,'|',FormClass,'|',FormNameA,'|',FormNameL) FROM admn_forms "
                                    "WHERE FormId=301")),
              QStringLiteral("3|TFrmItems||It's items"));
    Helper->AppendFormPrem(4, 301, QStringLiteral("TFrmItems"), QStringLiteral("Items"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(COUNT(*),'|',MAX(ModuleId)) FROM admn_forms WHERE FormId=301")),
              QStringLiteral("1|4"));
    // A window known in both languages keeps both names; a name missing in this language is
    // filled with the caption.
    Exec(QStringLiteral("INSERT INTO admn_forms (ModuleId, FormId, FormClass, FormNameA, FormNameL) VALUES "
                        "(2, 263, 'TFrmBoth', 'تحويلات', 'Transfers'), (2, 264, 'TFrmHalf', 'نصف', '')"));
    Helper->AppendFormPrem(2, 263, QStringLiteral("TFrmBoth"), QStringLiteral("Caption shown"));
    Helper->AppendFormPrem(2, 264, QStringLiteral("TFrmHalf"), QStringLiteral("Half"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(FormNameA, '|', FormNameL ORDER BY FormId) FROM admn_forms "
                                    "WHERE FormId IN (263, 264)")),
              QStringLiteral("تحويلات|Transfers,نصف|Half"));
    // A class moved to another id follows it.
    Exec(QStringLiteral("INSERT INTO admn_msgs (MsgId, FormId, MsgTextL) VALUES ('Kept', 302, 'x'), ('Stray', 400, 'y')"));
    Helper->CheckFormClass(QStringLiteral("TFrmItems"), 302);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FormId FROM admn_forms WHERE FormClass='TFrmItems'")), QStringLiteral("302"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FormId FROM admn_msgs WHERE MsgId='Kept'")), QStringLiteral("302"));
    // A class without a row: messages filed under its id belonged to another window.
    Helper->CheckFormClass(QStringLiteral("TFrmO'Brien"), 400);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FormId FROM admn_msgs WHERE MsgId='Stray'")), QStringLiteral("0"));

    // A refused update is reported, not committed over.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER t_refuse_forms BEFORE UPDATE ON admn_forms FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'")),
              0);
    Helper->AppendFormPrem(3, 409, QStringLiteral("TFrmMoved"), QStringLiteral("Moved"));
    EXPECT_FALSE(Helper->CheckFormClass(QStringLiteral("TFrmMoved"), 410));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FormId FROM admn_forms WHERE FormClass='TFrmMoved'")), QStringLiteral("409"));
    EXPECT_EQ(Engine->TransDepth(), 0);
}

// A cached list of stores kept per branch, read from a table of the test database.
class TestStores : public TCacheList
{
public:
    quint32 CacheKey() const override { return 9001; }
    quint32 NotifyMsgId() const override { return 9101; }
    TUserDataType UserDataType() const override { return udtStores; }
    bool DependesOnBranch() const override { return true; }

protected:
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheListItemBranch>(); }
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override
    {
        return AppEngine->CreateRecordSet(
            QStringLiteral("SELECT StoreId, StoreCode, StoreNameA, StoreNameL, BranchId FROM t_stores ORDER BY StoreId"));
    }
};

// Salesmen and cashiers of every branch (0) or of one, from the test's own table.
template <TUserDataType Kind, quint32 Key>
class TestMen : public TCacheList
{
public:
    quint32 CacheKey() const override { return Key; }
    quint32 NotifyMsgId() const override { return Key + 100; }
    TUserDataType UserDataType() const override { return Kind; }
    bool DependesOnBranch() const override { return true; }

protected:
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCacheListItemBranch>(); }
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override
    {
        return AppEngine->CreateRecordSet(QStringLiteral("SELECT ManId, ManCode, ManName, ManName, BranchId FROM t_men "
                                                         "WHERE Kind=%1 ORDER BY ManId")
                                              .arg(int(Kind)));
    }
};

class DataLimits : public AppDbTest
{
protected:
    QStringList RecipeSql() const override
    {
        return AppDbTest::RecipeSql() << QStringLiteral("CREATE TABLE t_stores (StoreId INT PRIMARY KEY, StoreCode "
                                                        "VARCHAR(5), StoreNameA VARCHAR(20), StoreNameL VARCHAR(20), "
                                                        "BranchId INT)")
                                      << QStringLiteral("CREATE TABLE t_men (ManId INT PRIMARY KEY, Kind INT, ManCode "
                                                        "VARCHAR(5), ManName VARCHAR(20), BranchId INT)");
    }
    void SetUp() override
    {
        AppDbTest::SetUp();
        if (HasFatalFailure())
            return;
        CacheManager().Reset();
        RegisterCacheList<TestStores>(QStringLiteral("TestStores"));
        Exec(QStringLiteral("INSERT INTO t_stores VALUES (1,'1','م1','Main',1),(2,'2','م2','North',1),"
                            "(3,'3','م3','South',2),(4,'4','م4','East',1)"));
        Exec(QStringLiteral("INSERT INTO admn_users (UserId, UserName, RuleId, BranchId, UserRealName) VALUES "
                            "(1,'admin',1,0,'Admin'),(2,'clerk',1,1,'Clerk')"));
    }
    void TearDown() override
    {
        CacheManager().Reset();
        AppDbTest::TearDown();
    }
    static QStringList Names(TUserDataList *l)
    {
        QStringList n;
        for (int i = 0; i < l->Count(); ++i)
            n << l->GetItems(i)->L();
        return n;
    }
};

TEST_F(DataLimits, RowsLimitTheStores)
{
    Exec(QStringLiteral("INSERT INTO admn_users_data VALUES (1,3,2),(1,3,4),(1,99,1)"));
    THelperUser u(1);
    EXPECT_EQ(Names(u.GetData(udtStores)), (QStringList{QStringLiteral("North"), QStringLiteral("East")}));
    EXPECT_EQ(u.GetData(udtSafes)->Count(), 0); // no list of that kind registered
    EXPECT_EQ(u.GetCurrentOrDefault(udtStores), nullptr);
    TBiRecord *east = u.GetData(udtStores)->GetItems(1);
    u.Selected().SetByKey(udtStores, east);
    EXPECT_EQ(u.GetCurrentOrDefault(udtStores), east);

    // Loading each run as it ends gives the same lists.
    u.ProcessUserData2();
    EXPECT_EQ(Names(u.GetData(udtStores)), (QStringList{QStringLiteral("North"), QStringLiteral("East")}));
}

TEST_F(DataLimits, NoRowsMeansEveryStoreOfTheBranch)
{
    THelperUser admin(1);
    EXPECT_EQ(admin.GetData(udtStores)->Count(), 4);
    THelperUser clerk(2);
    EXPECT_EQ(Names(clerk.GetData(udtStores)),
              (QStringList{QStringLiteral("Main"), QStringLiteral("North"), QStringLiteral("East")}));
    EXPECT_EQ(clerk.Branch(), 1u);

    Exec(QStringLiteral("INSERT INTO admn_users_data VALUES (2,3,3)"));
    THelperUser clerk2(2);
    EXPECT_EQ(clerk2.GetCurrentOrDefault(udtStores)->L(), QStringLiteral("South"));
}

TEST_F(DataLimits, LimitsThatCannotBeReadAllowNothing)
{
    // Unreadable rows, or a user without a row, give no store, safe or bank account at all
    // (never the whole lists), and the user is told once.
    struct Case { const char *Break; const char *Mend; int UserId; };
    for (const Case &c : {Case{"RENAME TABLE admn_users_data TO x_data", "RENAME TABLE x_data TO admn_users_data", 2},
                          Case{"RENAME TABLE admn_users TO x_users", "RENAME TABLE x_users TO admn_users", 2},
                          Case{nullptr, nullptr, 77}}) {
        if (c.Break) {
            ASSERT_GE(Exec(QString::fromLatin1(c.Break)), 0);
        }
        Msgs->Shown.clear();
        {
            THelperUser u(c.UserId);
            EXPECT_TRUE(u.LoadFailed());
            for (TUserDataType t : {udtStores, udtSafes, udtBanks})
                EXPECT_EQ(u.GetData(t)->Count(), 0) << c.UserId << " kind " << int(t);
            EXPECT_EQ(u.GetCurrentOrDefault(udtStores), nullptr);
        }
        ASSERT_EQ(Msgs->Shown.size(), 1) << (c.Break ? c.Break : "no row");
        EXPECT_TRUE(Msgs->LastText().startsWith(QStringLiteral("The data limits of your user cannot be read.")));
        if (c.Mend) {
            ASSERT_GE(Exec(QString::fromLatin1(c.Mend)), 0);
        }
    }
    // Readable again: the limits apply as before.
    THelperUser clerk(2);
    EXPECT_FALSE(clerk.LoadFailed());
    EXPECT_EQ(clerk.GetData(udtStores)->Count(), 3);
}

// The men a user may choose: a user of the administrator role (the owner of a company made
// in the program, bound to its branch) chooses any salesman or cashier, of every branch,
// whatever his own list, which proposes his own man; his stores stay as his list limits
// them. Any other role chooses from his list. A man added to a list that limits the user is
// his at once, and the lists of the kinds read after it stay whole.
TEST_F(DataLimits, AnAdministratorChoosesAnyManHisListProposingHisOwn)
{
    RegisterCacheList<TestMen<udtSalesmen, 9002>>(QStringLiteral("TestSalesmen"));
    RegisterCacheList<TestMen<udtCashier, 9003>>(QStringLiteral("TestCashiers"));
    Exec(QStringLiteral("INSERT INTO t_men VALUES (1,5,'1','Owner',1),(2,5,'2','General',0),(3,5,'12','Yousef',0),"
                        "(4,5,'13','Far',2),(5,6,'5','Till',1),(6,6,'6','Other till',1)"));
    Exec(QStringLiteral("INSERT INTO admn_users (UserId, UserName, RuleId, BranchId, UserRealName) VALUES "
                        "(3,'sara',2,1,'Sara')"));
    Exec(QStringLiteral("INSERT INTO admn_users_data VALUES (2,3,2),(2,5,1),(2,6,5),(3,3,2),(3,5,1),(3,6,5)"));
    const QStringList everyMan{QStringLiteral("Owner"), QStringLiteral("General"), QStringLiteral("Yousef"),
                               QStringLiteral("Far")};
    struct Case
    {
        int User;
        QStringList Salesmen, Cashiers;
    };
    for (const Case &c : {Case{2, everyMan, {QStringLiteral("Till"), QStringLiteral("Other till")}},
                          Case{3, {QStringLiteral("Owner")}, {QStringLiteral("Till")}}}) {
        SCOPED_TRACE(c.User);
        THelperUser u(c.User);
        EXPECT_EQ(Names(u.GetChoosable(udtSalesmen)), c.Salesmen);
        EXPECT_EQ(Names(u.GetChoosable(udtCashier)), c.Cashiers);
        EXPECT_EQ(Names(u.GetChoosable(udtStores)), QStringList{QStringLiteral("North")});
        // His own list proposes his man.
        ASSERT_NE(u.GetCurrentOrDefault(udtSalesmen), nullptr);
        EXPECT_EQ(u.GetCurrentOrDefault(udtSalesmen)->L(), QStringLiteral("Owner"));
    }

    THelperUser sara(3);
    TUserDataList *men = sara.GetData(udtSalesmen);
    sara.DataAdded(udtSalesmen, 3);
    sara.DataAdded(udtSalesmen, 3); // once only
    EXPECT_EQ(sara.GetData(udtSalesmen), men);
    EXPECT_EQ(Names(men), (QStringList{QStringLiteral("Owner"), QStringLiteral("Yousef")}));
    EXPECT_EQ(Names(sara.GetChoosable(udtSalesmen)), (QStringList{QStringLiteral("Owner"), QStringLiteral("Yousef")}));
    // The lists of the other kinds, read again after their records were, keep their rows.
    CacheManager().OnCacheModifyEvent(9103);
    CacheManager().OnCacheModifyEvent(9101);
    EXPECT_EQ(Names(sara.GetData(udtCashier)), QStringList{QStringLiteral("Till")});
    EXPECT_EQ(Names(sara.GetData(udtStores)), QStringList{QStringLiteral("North")});
    // Grouped again from the rows it holds: the same lists.
    sara.ProcessUserData();
    EXPECT_EQ(Names(sara.GetData(udtSalesmen)), (QStringList{QStringLiteral("Owner"), QStringLiteral("Yousef")}));
    EXPECT_EQ(Names(sara.GetData(udtCashier)), QStringList{QStringLiteral("Till")});
    EXPECT_EQ(Names(sara.GetData(udtStores)), QStringList{QStringLiteral("North")});
    // A kind without rows allows every record already: nothing is added to it.
    Exec(QStringLiteral("DELETE FROM admn_users_data WHERE UserId=2 AND DataTypeId=3"));
    THelperUser unlimited(2);
    unlimited.DataAdded(udtStores, 3);
    EXPECT_EQ(Names(unlimited.GetData(udtStores)),
              (QStringList{QStringLiteral("Main"), QStringLiteral("North"), QStringLiteral("East")}));
}

TEST_F(DataLimits, AReloadOfTheStoresKeepsEveryHolderValid)
{
    Exec(QStringLiteral("INSERT INTO admn_users_data VALUES (1,3,2),(1,3,4)"));
    THelperUser limited(1);
    THelperUser clerk(2); // no rows: every store of branch 1
    TUserDataList *list = limited.GetData(udtStores);
    ASSERT_EQ(Names(list), (QStringList{QStringLiteral("North"), QStringLiteral("East")}));
    ASSERT_EQ(Names(clerk.GetData(udtStores)),
              (QStringList{QStringLiteral("Main"), QStringLiteral("North"), QStringLiteral("East")}));
    TBiRecord *north = list->GetItems(0);
    TBiRecord *east = list->GetItems(1);
    limited.Selected().SetByKey(udtStores, east);
    TFakeCacheList picked(CacheManager().GetListByDbId(udtStores));
    picked.AddById(4);

    // Another window changes the stores and posts the reload message.
    Exec(QStringLiteral("UPDATE t_stores SET StoreNameL='East 2' WHERE StoreId=4"));
    Exec(QStringLiteral("DELETE FROM t_stores WHERE StoreId=2"));
    Exec(QStringLiteral("INSERT INTO t_stores VALUES (5,'5','م5','West',1)"));
    CacheManager().OnCacheModifyEvent(9101);

    // Records held across the reload are still there; a kept id shows the new data.
    EXPECT_EQ(east->L(), QStringLiteral("East 2"));
    EXPECT_EQ(picked.GetItems(0)->L(), QStringLiteral("East 2"));
    EXPECT_EQ(north->L(), QStringLiteral("North")); // out of the list, still readable
    EXPECT_EQ(limited.GetCurrentOrDefault(udtStores), east);
    // The user's lists follow the reloaded list.
    EXPECT_EQ(limited.GetData(udtStores), list);
    EXPECT_EQ(Names(list), (QStringList{QStringLiteral("East 2")}));
    EXPECT_EQ(Names(clerk.GetData(udtStores)),
              (QStringList{QStringLiteral("Main"), QStringLiteral("East 2"), QStringLiteral("West")}));
    // A remembered record whose id left the list reads as none.
    limited.Selected().SetByKey(udtStores, north);
    EXPECT_EQ(limited.Selected().GetByKey(udtStores), nullptr);

    // A store that comes back is the same record again.
    Exec(QStringLiteral("INSERT INTO t_stores VALUES (2,'2','م2','North again',1)"));
    CacheManager().OnCacheModifyEvent(9101);
    EXPECT_EQ(CacheManager().GetListByDbId(udtStores)->ItemById(2), north);
    EXPECT_EQ(north->L(), QStringLiteral("North again"));
}

// A user whose loading steps are its own: they run when it is made in two steps.
class TCountingUser : public THelperUser
{
public:
    int Steps = 0;
    void LoadUser(int UserId) override
    {
        ++Steps;
        THelperUser::LoadUser(UserId);
    }
    void ProcessUserData() override { ++Steps; }
};

TEST_F(DataLimits, ADescendantsLoadingStepsRun)
{
    auto u = THelperUser::Make<TCountingUser>(2);
    EXPECT_EQ(u->Steps, 2);
    EXPECT_EQ(u->Id(), 2u);
    EXPECT_EQ(u->Branch(), 1u);
}

TEST_F(DataLimits, HelperListsTheUsersStores)
{
    Exec(QStringLiteral("INSERT INTO admn_users_data VALUES (2,3,1),(2,3,2)"));
    Helper->WorkUser().UserId = 2;
    TBiRecordStrings l;
    EXPECT_EQ(Helper->PutUserStoresToList(l), 2);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].Record->Id(), 2u);
    Helper->LogOffDone();
}

} // namespace

namespace {

TEST_F(DataLimits, BranchAndWorkerListsForWindows)
{
    Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS admn_branches (BranchId INT PRIMARY KEY, BranchCode VARCHAR(10), "
                        "BranchNameA VARCHAR(30), BranchNameL VARCHAR(30))"));
    Exec(QStringLiteral("DELETE FROM admn_branches"));
    Exec(QStringLiteral("INSERT INTO admn_branches VALUES (1,'1','أ','Head'),(2,'2','ب','Port')"));
    Exec(QStringLiteral("CREATE TABLE glob_workers (WorkerId INT PRIMARY KEY, WorkerCode VARCHAR(10), WorkerNameA "
                        "VARCHAR(30), WorkerNameL VARCHAR(30), BranchId INT, WtypeId INT)"));
    Exec(QStringLiteral("INSERT INTO glob_workers VALUES (1,'1','س','Sami',1,1),(2,'2','ع','Ali',2,1),(3,'3','ك','Kamal',1,2)"));
    Exec(QStringLiteral("INSERT INTO admn_users_data VALUES (2,5,2),(2,6,3)"));

    TSimpleStringList l;
    EXPECT_EQ(Helper->DoLoadUserBranches(l, 2, false), 1); // the clerk is bound to branch 1
    EXPECT_EQ(l.Strings(0), QStringLiteral("Head"));
    EXPECT_EQ(Helper->DoLoadUserBranches(l, 2, true), 2);
    EXPECT_EQ(Helper->DoLoadUserBranches(l, 99, false), 0); // no such user
    EXPECT_EQ(Helper->LoadBranchWorkers(l, 1, 1), 1);
    EXPECT_EQ(l.Strings(0), QStringLiteral("Sami"));
    EXPECT_EQ(Helper->LoadBranchWorkers(l, 0, 1), 2);
    EXPECT_EQ(Helper->DoLoadUserWorkers(l, 2, 1), 1);
    EXPECT_EQ(l.GetData(0), 2);
}

} // namespace
