// Connection and log-in against a company database made by the new-database script:
// users and hashes, the database's identity and version, hostile names, the clock check,
// the database list and the reconnection after a lost connection.

#include <QCoreApplication>
#include <QDateTime>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "KeyboardTyping.h"
#include "AppcoreTestDb.h"
#include "appcore/AppConsts.h"
#include "appcore/DataModule.h"
#include "foundation/DbObject.h"
#include "foundation/config/RegistrySettings.h"
#include "appcore/UserPassword.h"
#include "appcore/login/Login.h"
#include "appcore/login/LoginForm.h"
#include "appcore/login/ServerNameForm.h"
#include "controls/AppMessage.h"
#include "controls/KeyListener.h"
#include "controls/MyEdit.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "support/PrivateServer.h"
#include "support/TestEnv.h"
#include "foundation/resources/ResEngine.h"
#include "foundation/SqlTemplates.h"
#include "foundation/ScopedHook.h"

#include <map>
#include <zip.h>

namespace {

// A company database "dukanor1_<unique>" made by the library's "makeDb_Dukanor" (once
// per test process, given back to each case as it was made), with a helper logged to
// nobody, messages recorded and the clock of the workstation.
class LoginDbTest : public ::testing::Test
{
protected:
    static testdb::Recipe CompanyDb()
    {
        testdb::Recipe r{QStringLiteral("lg"), {}};
        r.Prefix = AppConsts::DbId;
        r.MakeKey = QStringLiteral("makeDb_Dukanor");
        r.Make = [](TEngineMySql &e, const QString &Name) {
            const QString script = TResEngine(testenv::sqlLibraryFile()).LoadSql(QStringLiteral("makeDb_Dukanor"));
            return !script.isEmpty()
                   && e.ExecuteScript(SFormat(script, QStringLiteral("$DbName"), {Name})) >= 0;
        };
        return r;
    }

    void SetUp() override
    {
        ASSERT_TRUE(testdb::available());
        // Few iterations keep the many hashes of these tests fast.
        TUserPassword::SetIterations(TUserPassword::MinIterations);
        Msgs = std::make_unique<apptest::MsgRecorder>();
        Engine = testdb::serverEngine();
        Engine->Connect();
        ASSERT_TRUE(Engine->Connected());
        Helper = std::make_unique<TAppHelper>();
        Helper->SetCheckDbVer(true);
        Helper->SetDbEngine(Engine.get());
        ASSERT_TRUE(QFile::exists(testenv::sqlLibraryFile()));
        Helper->MyAppEngine()->SetQueryDll(testenv::sqlLibraryFile());
        Helper->SetLang(loLatin);
        DbName = testdb::recipeDatabase(CompanyDb());
        ASSERT_FALSE(DbName.isEmpty());
        Suffix = DbName.mid(AppConsts::DbId.size());
        AddUser(2, QStringLiteral("clerk"), QStringLiteral("s3cret"), 2, 1);
        Exec(QStringLiteral("UPDATE admn_users SET UserPassword='%1', UserSalt='%2' WHERE UserId=1")
                 .arg(TUserPassword::Hash(QStringLiteral("adminpw"), QStringLiteral("0a0b0c0d")),
                      QStringLiteral("0a0b0c0d")));
        Exec(QStringLiteral("INSERT INTO admn_forms (FormId, ModuleId, FormClass, Rules) VALUES (117, 1, "
                            "'TAcc_FrmTest', '_A')"));
        WorkstationClock = [] { return QDateTime::currentDateTime(); };
        AppTerminateRequested = false;
    }

    void TearDown() override
    {
        Helper.reset();
        Engine.reset();
        Msgs.reset();
        WorkstationClock = [] { return QDateTime::currentDateTime(); };
    }

    int Exec(const QString &Sql) { return Engine->ExecuteSimpleQueryX(Sql, DbName); }
    void AddUser(int Id, const QString &Name, const QString &Password, int Rule, int Branch)
    {
        const QString salt = TUserPassword::NewSalt();
        Exec(QStringLiteral("INSERT INTO admn_users (UserId, UserName, UserPassword, UserSalt, RuleId, BranchId) "
                            "VALUES (%1, '%2', '%3', '%4', %5, %6)")
                 .arg(Id)
                 .arg(Engine->EscapeString(Name), TUserPassword::Hash(Password, salt), salt)
                 .arg(Rule)
                 .arg(Branch));
    }

    std::unique_ptr<apptest::MsgRecorder> Msgs;
    std::unique_ptr<TEngineMySql> Engine;
    std::unique_ptr<TAppHelper> Helper;
    QString Suffix;
    QString DbName;
};

} // namespace

TEST_F(LoginDbTest, NewDatabaseHoldsIdentityRoleAdministratorAndBranches)
{
    // A database of its own, made here by the helper (the fixture's is kept between cases).
    const QString db = DbName + QStringLiteral("_new");
    ASSERT_TRUE(Helper->CreateCompanyDb(db));
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT DbVer FROM %1.admn_db_info").arg(db)).toString(),
              QStringLiteral("1.0"));
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT ProductId FROM %1.admn_db_info").arg(db)).toString(),
              QStringLiteral("Dukanor"));
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT RuleId FROM %1.admn_users WHERE UserName='admin'").arg(db))
                  .toString(),
              QStringLiteral("1"));
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT COUNT(*) FROM %1.admn_branches").arg(db)).toString(),
              QStringLiteral("2"));
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("INSERT INTO %1.admn_users (UserId, UserName, RuleId) VALUES "
                                                        "(2, 'clerk', 2)")
                                             .arg(db)),
              0);
    // Running the script again completes the database without losing what is there.
    EXPECT_TRUE(Helper->CreateCompanyDb(db));
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT COUNT(*) FROM %1.admn_users").arg(db)).toString(),
              QStringLiteral("2"));
    Engine->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE %1").arg(db));
}

TEST_F(LoginDbTest, RightNameAndPasswordLogInWithTheRolesRights)
{
    ASSERT_TRUE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("s3cret")));
    EXPECT_EQ(Helper->WorkUser().UserId, 2);
    EXPECT_EQ(Helper->WorkUser().UserBranch, 1);
    EXPECT_EQ(Helper->WorkUser().UserName, QStringLiteral("clerk"));
    EXPECT_EQ(Helper->WorkUser().Premissions->Values(QStringLiteral("TAcc_FrmTest")), QStringLiteral("A"));
    EXPECT_EQ(Helper->WorkUser().Premissions->Values(QStringLiteral("TFrm_LogIn")), QStringLiteral("_"));
    EXPECT_EQ(Helper->WorkDb(), DbName);
    EXPECT_EQ(Engine->CurrentDb(), DbName);
    EXPECT_TRUE(Msgs->Shown.isEmpty()) << Msgs->LastText().toStdString();

    ASSERT_TRUE(Helper->ChkUser(DbName, QStringLiteral("admin"), QStringLiteral("adminpw")));
    EXPECT_EQ(Helper->WorkUser().Premissions->Values(QStringLiteral("TAcc_FrmTest")), QStringLiteral("_"));
}

TEST_F(LoginDbTest, WrongOrHostileCredentialsAreRefused)
{
    AddUser(3, QStringLiteral("o'ne\\il"), QStringLiteral("p'w\\\"x"), 2, 1);
    struct Case
    {
        QString Name, Password;
        bool Ok;
    } cases[] = {
        {QStringLiteral("clerk"), QStringLiteral("wrong"), false},
        {QStringLiteral("nobody"), QStringLiteral("s3cret"), false},
        {QStringLiteral("o'ne\\il"), QStringLiteral("p'w\\\"x"), true},
        {QStringLiteral("clerk' OR '1'='1"), QStringLiteral("x"), false},
        {QStringLiteral("clerk'-- "), QStringLiteral("x"), false},
        {QStringLiteral("clerk"), QStringLiteral("' OR '1'='1"), false},
        {QStringLiteral("\\"), QStringLiteral("\\"), false},
        // The seed's administrator has no password yet: nothing logs in with it.
        {QStringLiteral("admin"), QString(), false},
    };
    Exec(QStringLiteral("UPDATE admn_users SET UserPassword='', UserSalt='' WHERE UserId=1"));
    for (const Case &c : cases) {
        Msgs->Shown.clear();
        EXPECT_EQ(Helper->ChkUser(DbName, c.Name, c.Password), c.Ok) << c.Name.toStdString();
        if (!c.Ok) {
            EXPECT_EQ(Msgs->LastText(), QStringLiteral("Invalid user id/password")) << c.Name.toStdString();
            EXPECT_EQ(Helper->WorkUser().UserId, 0);
        }
    }
    // Nothing in the table was changed by the hostile names.
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT COUNT(*) FROM %1.admn_users").arg(DbName)).toString(),
              QStringLiteral("3"));
}

TEST_F(LoginDbTest, DatabaseOfAnotherProductOrVersion)
{
    Exec(QStringLiteral("UPDATE admn_db_info SET ProductId='OtherShop'"));
    EXPECT_FALSE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("s3cret")));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("This database is not suitable for this application"));

    Exec(QStringLiteral("UPDATE admn_db_info SET ProductId='Dukanor', DbVer='0.9'"));
    Msgs->Answer = msbNo;
    EXPECT_FALSE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("s3cret")));
    EXPECT_TRUE(Msgs->LastText().startsWith(
        QStringLiteral("Database Ver. is not compatible with this application\\nCurrent is : 0.9\\nRequired is : 1.0")))
        << Msgs->LastText().toStdString();
    EXPECT_EQ(Helper->WorkUser().UserId, 0);

    Msgs->Answer = msbYes;
    EXPECT_TRUE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("s3cret")));

    Exec(QStringLiteral("DROP TABLE admn_db_info"));
    EXPECT_FALSE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("s3cret")));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("Can not identify database"));
}

TEST_F(LoginDbTest, RoleWithoutRightsIsRefused)
{
    AddUser(4, QStringLiteral("norights"), QStringLiteral("pw"), 7, 1);
    EXPECT_FALSE(Helper->ChkUser(DbName, QStringLiteral("norights"), QStringLiteral("pw")));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("This user has no rights on any window"));
}

TEST_F(LoginDbTest, ClockCheckHonoursMaxServerDiff)
{
    Helper->LocalConfig()->SetValue(QStringLiteral("MaxServerDiff"), QStringLiteral("60"));
    Helper->SetWorkDb(DbName);
    // Both clocks are read at one moment: the server's stands still on the connection the check
    // reads it on (a quarter past a second, the check counting whole seconds), and the
    // workstation's is that moment moved by Offset. Read against a running server at another
    // moment, the two could fall a second apart, a clock 61 s ahead then counting 60.
    ASSERT_GE(Engine->ExecuteSimpleQuery(
                  QStringLiteral("SET @@timestamp = UNIX_TIMESTAMP(CONCAT(CURDATE(), ' 12:00:00.250'))")),
              0);
    const QDateTime serverNow = QDateTime::fromString(Engine->GetValue(QStringLiteral("SELECT NOW(3)")).toString(),
                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    ASSERT_EQ(serverNow.time(), QTime(12, 0, 0, 250));
    auto clockOff = [serverNow](int Offset) { return [serverNow, Offset] { return serverNow.addSecs(Offset); }; };
    int dif = 0;
    WorkstationClock = clockOff(61);
    EXPECT_FALSE(Helper->CheckServerTime(dif));
    EXPECT_EQ(dif, 61);
    WorkstationClock = clockOff(60);
    EXPECT_TRUE(Helper->CheckServerTime(dif));
    WorkstationClock = clockOff(-60);
    EXPECT_TRUE(Helper->CheckServerTime(dif));
    WorkstationClock = clockOff(2 * 86400);
    EXPECT_FALSE(Helper->CheckServerTime(dif));
    EXPECT_EQ(dif, 2 * 86400);

    // In the log-in window a clock 61 s off keeps OK from logging in, 60 s does not.
    WorkstationClock = clockOff(61);
    std::unique_ptr<TFrm_LogIn> f(MakeForm<TFrm_LogIn>());
    f->CmDbs->setCurrentIndex(f->CmDbs->findText(Suffix));
    f->Edt_Name->setText(QStringLiteral("clerk"));
    f->Edt_Password->setText(QStringLiteral("s3cret"));
    f->DoTimeUpdate();
    EXPECT_TRUE(f->HasTimeDiff);
    EXPECT_TRUE(f->LblTimeLoc->isVisibleTo(f.get()));
    Msgs->Shown.clear();
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("Machine/Server time synchronize error"));
    EXPECT_NE(f->MyResult, 1);

    WorkstationClock = clockOff(60);
    f->DoTimeUpdate();
    EXPECT_FALSE(f->HasTimeDiff);
    EXPECT_FALSE(f->LblTimeLoc->isVisibleTo(f.get()));
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    EXPECT_EQ(f->MyResult, 1) << Msgs->LastText().toStdString();
}

TEST_F(LoginDbTest, DatabaseListShowsPrefixedNamesOnly)
{
    const QString other = AppConsts::DbId + QStringLiteral("_tmp") + Suffix;
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("CREATE DATABASE %1").arg(other)), 0);
    QStringList list;
    Helper->LoadDbList(list, AppConsts::DbId);
    Engine->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE %1").arg(other));
    EXPECT_TRUE(list.contains(Suffix));
    for (const QString &n : list)
        EXPECT_FALSE(n.startsWith(QLatin1Char('_'))) << n.toStdString();
}

TEST_F(LoginDbTest, BuiltInAdministratorNeedsItsPasswordTyped)
{
    std::unique_ptr<TFrm_LogIn> f(MakeForm<TFrm_LogIn>());
    f->CmDbs->setCurrentIndex(f->CmDbs->findText(Suffix));
    Helper->LocalConfig()->SetValue(QStringLiteral("NoServerTime"), QStringLiteral("1"));
    f->CheckTime();
    auto tryLogIn = [&](const QString &Password) {
        Msgs->Shown.clear();
        f->Edt_Name->clear();
        f->Edt_Password->setText(Password);
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        return f->MyResult == 1;
    };
    // Without the setting an empty name logs nobody in.
    EXPECT_FALSE(tryLogIn(QString()));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("Invalid user id/password"));

    // A hash copied into the setting (or typed) is never taken as a password.
    const QString hash =
        Engine->GetValue(QStringLiteral("SELECT UserPassword FROM %1.admn_users WHERE UserId=1").arg(DbName)).toString();
    Helper->LocalConfig()->SetValue(QStringLiteral("BuiltInAdmin"), QStringLiteral("admin:") + hash);
    EXPECT_FALSE(tryLogIn(QString()));
    EXPECT_FALSE(tryLogIn(hash));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("Invalid user id/password"));

    // The setting holds a secret made from the password; the typed password must match it.
    // It opens a new company too, whose administrator has no password yet.
    Exec(QStringLiteral("UPDATE admn_users SET UserPassword='', UserSalt='' WHERE UserId=1"));
    Helper->LocalConfig()->SetValue(QStringLiteral("BuiltInAdmin"),
                                    QStringLiteral("admin:") + TUserPassword::MakeSecret(QStringLiteral("كلمة-1")));
    EXPECT_FALSE(Helper->LocalConfig()->GetValue(QStringLiteral("BuiltInAdmin")).contains(QStringLiteral("كلمة")));
    EXPECT_FALSE(tryLogIn(QString()));
    EXPECT_FALSE(tryLogIn(QStringLiteral("كلمة-2")));
    EXPECT_FALSE(tryLogIn(Helper->LocalConfig()->GetValue(QStringLiteral("BuiltInAdmin")).mid(6)));
    EXPECT_TRUE(tryLogIn(QStringLiteral("كلمة-1"))) << Msgs->LastText().toStdString();
    EXPECT_EQ(Helper->WorkUser().UserId, 1);
    EXPECT_TRUE(Msgs->Shown.isEmpty());
    Helper->LocalConfig()->SetValue(QStringLiteral("BuiltInAdmin"), QString());
    Helper->LocalConfig()->SetValue(QStringLiteral("NoServerTime"), QString());
}

TEST_F(LoginDbTest, OlderPasswordHashesAreRenewedAtLogIn)
{
    // A plain hex hash of the first releases (100,000 iterations) still logs in and is
    // made again with today's count; so is a hash made with a lower count.
    const QString salt = TUserPassword::NewSalt();
    const QString legacy = TUserPassword::HashLike(QStringLiteral("old pw"), salt, QString(64, QLatin1Char('0')));
    ASSERT_EQ(legacy.size(), 64);
    EXPECT_EQ(TUserPassword::IterationsOf(legacy), TUserPassword::LegacyIterations);
    Exec(QStringLiteral("UPDATE admn_users SET UserPassword='%1', UserSalt='%2' WHERE UserId=2").arg(legacy, salt));
    auto stored = [this] {
        return Engine->GetValue(QStringLiteral("SELECT UserPassword FROM %1.admn_users WHERE UserId=2").arg(DbName))
            .toString();
    };

    EXPECT_FALSE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("wrong")));
    EXPECT_EQ(stored(), legacy); // a refused log-in changes nothing
    Msgs->Shown.clear();
    ASSERT_TRUE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("old pw")));
    const QString renewed = stored();
    EXPECT_TRUE(renewed.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(TUserPassword::MinIterations)))
        << renewed.toStdString();
    EXPECT_TRUE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("old pw")));
    EXPECT_EQ(stored(), renewed); // already at today's count

    TUserPassword::SetIterations(2 * TUserPassword::MinIterations);
    ASSERT_TRUE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("old pw")));
    EXPECT_TRUE(stored().startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(2 * TUserPassword::MinIterations)));
    EXPECT_TRUE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("old pw")));
    EXPECT_TRUE(Msgs->Shown.isEmpty()) << Msgs->LastText().toStdString();
}

TEST_F(LoginDbTest, UserIdBeyondSixteenBitsIsRefusedNotCutDown)
{
    // 65537 cut to 16 bits would be the administrator's id 1.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE admn_users MODIFY UserId INT UNSIGNED NOT NULL AUTO_INCREMENT")), 0);
    AddUser(65537, QStringLiteral("wide"), QStringLiteral("pw"), 1, 1);
    EXPECT_FALSE(Helper->ChkUser(DbName, QStringLiteral("wide"), QStringLiteral("pw")));
    EXPECT_EQ(Helper->WorkUser().UserId, 0);
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("Invalid user id/password"));
}

TEST_F(LoginDbTest, FailedUpgradeScriptRefusesTheLogIn)
{
    // A library holding the log-in scripts and an upgrade series whose second script fails.
    auto file = [](const char *name) {
        QFile f(testenv::sourceDir() + QStringLiteral("/sql/Query/") + QLatin1String(name) + QStringLiteral(".sql"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const std::map<std::string, QByteArray> entries = {
        {"QUERY/Help_Check", file("Help_Check")},
        {"QUERY/Help_UserForms", file("Help_UserForms")},
        {"QUERY/SqlDbUpgrades", QByteArray("CREATE TABLE up_a (x INT);")},
        {"QUERY/SqlDbUpgrades1", QByteArray("INSERT INTO no_such_table VALUES (1);")},
        {"QUERY/SqlDbUpgrades2", QByteArray("CREATE TABLE up_c (x INT);")},
    };
    const QString lib = testenv::scratchDir() + QStringLiteral("/upgrades-") + Suffix + QStringLiteral(".dll");
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(lib).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto &[entry, data] : entries)
        zip_file_add(za, entry.c_str(), zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0),
                     ZIP_FL_ENC_UTF_8);
    ASSERT_EQ(zip_close(za), 0);
    Helper->MyAppEngine()->SetQueryDll(lib);
    Helper->LocalConfig()->SetValue(QStringLiteral("DoUpgrades"), QStringLiteral("1"));

    EXPECT_FALSE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("s3cret")));
    Helper->LocalConfig()->SetValue(QStringLiteral("DoUpgrades"), QString());
    EXPECT_EQ(Helper->WorkUser().UserId, 0);
    EXPECT_TRUE(Msgs->LastText().startsWith(QStringLiteral("The database upgrade script SqlDbUpgrades1 failed:")))
        << Msgs->LastText().toStdString();
    auto tables = [this](const char *t) {
        return Engine->GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema='%1' "
                                               "AND table_name='%2'")
                                    .arg(DbName, QLatin1String(t)))
            .toString();
    };
    EXPECT_EQ(tables("up_a"), QStringLiteral("1"));
    EXPECT_EQ(tables("up_c"), QStringLiteral("0")); // the series stops at the failure
}

TEST_F(LoginDbTest, LostConnectionIsReconnectedIntoTheWorkingDatabase)
{
    ASSERT_TRUE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("s3cret")));
    Engine->OnError = [this](QObject *s, int no, const QString &m, bool &c) { Helper->OnEngineError(s, no, m, c); };
    QList<int> seen;
    auto inner = Engine->OnError;
    Engine->OnError = [&seen, inner](QObject *s, int no, const QString &m, bool &c) {
        seen.append(no);
        inner(s, no, m, c);
    };
    const QString before = Engine->GetValue(QStringLiteral("SELECT CONNECTION_ID()")).toString();
    // Outside a transaction the engine makes the connection again by itself; inside one
    // the lost connection reaches the helper, which makes it again (the transaction stays
    // failed and is rolled back).
    ASSERT_TRUE(Engine->BeginTrans());
    auto killer = testdb::serverEngine();
    killer->Connect();
    ASSERT_GE(killer->ExecuteSimpleQuery(QStringLiteral("KILL %1").arg(before)), 0);
    Engine->UseDatabase(QStringLiteral("information_schema"));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.first() == 2006 || seen.first() == 2013) << seen.first();
    EXPECT_TRUE(Engine->TransFailed());
    EXPECT_TRUE(Engine->RollBack());
    const QString after = Engine->GetValue(QStringLiteral("SELECT CONNECTION_ID()")).toString();
    EXPECT_NE(after, before);
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT DATABASE()")).toString(), DbName);
    EXPECT_FALSE(AppTerminateRequested);

    // A reconnection that fails asks to try again; No ends the program.
    Msgs->Answer = msbNo;
    Engine->SetPort(1);
    bool cancel = true;
    Helper->OnEngineError(Engine.get(), 2006, QStringLiteral("gone"), cancel);
    EXPECT_TRUE(Msgs->LastText().endsWith(QStringLiteral("answer Yes to try again, or No to end the program."))) << Msgs->LastText().toStdString();
    EXPECT_TRUE(AppTerminateRequested);
}

TEST_F(LoginDbTest, PasswordChangeStoresAHashNeverTheText)
{
    ASSERT_TRUE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("s3cret")));
    EXPECT_TRUE(Helper->ChkUserLogin(QStringLiteral("s3cret")));
    EXPECT_FALSE(Helper->ChkUserLogin(QStringLiteral("' OR '1'='1")));
    ASSERT_TRUE(Helper->ChangeUserLogin(QStringLiteral("clerk"), QStringLiteral("n'ew")));
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT COUNT(*) FROM %1.admn_users WHERE UserPassword LIKE '%%n%%ew%%'")
                                   .arg(DbName))
                  .toString(),
              QStringLiteral("0"));
    EXPECT_TRUE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("n'ew")));

    // A change that reaches no row is a failure: the user's row was removed meanwhile.
    Exec(QStringLiteral("DELETE FROM admn_users WHERE UserId=2"));
    EXPECT_FALSE(Helper->ChangeUserLogin(QStringLiteral("clerk"), QStringLiteral("x")));
}

TEST_F(LoginDbTest, PercentSignsInNamesAndServerTextsStayAsTyped)
{
    // A new name holding argument markers is stored as typed, and the change still reaches
    // the current user's row.
    ASSERT_TRUE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("s3cret")));
    const QString name = QStringLiteral("cl%1er%4k");
    ASSERT_TRUE(Helper->ChangeUserLogin(name, QStringLiteral("pw")));
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT UserName FROM %1.admn_users WHERE UserId=2").arg(DbName)).toString(),
              name);
    EXPECT_TRUE(Helper->ChkUser(DbName, name, QStringLiteral("pw")));

    // A server message holding a marker is shown as the server wrote it, with its number.
    Msgs->Answer = msbYes;
    bool cancel = false;
    Helper->OnEngineError(Engine.get(), 1062, QStringLiteral("Duplicate entry '%1' for key 'PRIMARY'"), cancel);
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("The database server reported an error:\\n1062 - Duplicate entry '%1' for "
                                               "key 'PRIMARY'\\n\\nContinue anyway?"));
    EXPECT_TRUE(cancel);
}

TEST_F(LoginDbTest, LogInWindowShowsTheDatabasesInBothLanguages)
{
    std::unique_ptr<TFrm_LogIn> f(MakeForm<TFrm_LogIn>());
    EXPECT_GE(f->CmDbs->findText(Suffix), 0);
    EXPECT_EQ(f->FormId(), 2);
    EXPECT_EQ(f->GroupBox1->title(), QStringLiteral("User Login"));
    EXPECT_EQ(f->BtnOk->text(), QStringLiteral("Ok"));
    f->CmDbs->setCurrentIndex(f->CmDbs->findText(Suffix));
    EXPECT_EQ(f->Label3->text(), QStringLiteral("Password"));
    f->show();
    QCoreApplication::processEvents();
    f->grab().save(testenv::buildDir() + QStringLiteral("/screenshots-login-en.png"));

    f->SetLang(loArabic);
    EXPECT_EQ(f->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(f->GroupBox1->title(), QStringLiteral("تسجيل الدخول"));
    EXPECT_EQ(f->Label3->text(), QStringLiteral("كلمة المرور"));
    QCoreApplication::processEvents();
    f->grab().save(testenv::buildDir() + QStringLiteral("/screenshots-login-ar.png"));
}

namespace {
// Local keys of the test set for one test and cleared again.
struct LocalKeys
{
    TLocalConfig *Cfg;
    QStringList Names;
    void Set(const QString &Name, const QString &Value)
    {
        Cfg->SetValue(Name, Value);
        Names.append(Name);
    }
    ~LocalKeys()
    {
        for (const QString &n : Names)
            Cfg->SetValue(n, QString());
    }
};
} // namespace

TEST_F(LoginDbTest, DataModuleConnectsLogsInSilentlyAndAnnouncesTheDatabase)
{
    LocalKeys keys{Helper->LocalConfig(), {}};
    keys.Set(QStringLiteral("SERVER"), testdb::host());
    keys.Set(QStringLiteral("Port"), QString::number(testdb::port()));
    keys.Set(QStringLiteral("DbUser"), testdb::user());
    keys.Set(QStringLiteral("DbPass"), testdb::password());
    keys.Set(QStringLiteral("LastDb"), DbName);
    keys.Set(QStringLiteral("Silent"), QStringLiteral("1"));
    keys.Set(QStringLiteral("u"), QStringLiteral("clerk"));
    keys.Set(QStringLiteral("p"), QStringLiteral("s3cret"));
    // The helper reads the silent mode when it is made.
    Helper = std::make_unique<TAppHelper>();
    Helper->MyAppEngine()->SetQueryDll(testenv::sqlLibraryFile());
    Helper->SetCheckDbVer(true);
    static int ready = 0;
    ready = 0;
    DbReadyNotifier().RegisterListner([] { ++ready; });

    const QString globalMode = Engine->GetValue(QStringLiteral("SELECT @@GLOBAL.sql_mode")).toString();
    {
        TDataModule1 dm;
        dm.Create();
        EXPECT_TRUE(Helper->WorkUser().LogedIn) << Msgs->LastText().toStdString();
        EXPECT_EQ(Helper->WorkUser().UserName, QStringLiteral("clerk"));
        EXPECT_EQ(dm.Engine1()->CurrentDb(), DbName);
        EXPECT_EQ(ready, 1);
        EXPECT_FALSE(AppTerminateRequested);
        // The mode is the session's: empty after connecting, the server's own untouched.
        EXPECT_EQ(dm.Engine1()->GetValue(QStringLiteral("SELECT @@SESSION.sql_mode")).toString(), QString());
        EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT @@GLOBAL.sql_mode")).toString(), globalMode);
    }
    ready = 0;

}

TEST_F(LoginDbTest, UnreachableServerIsReportedAndEndsTheProgram)
{
    LocalKeys keys{Helper->LocalConfig(), {}};
    keys.Set(QStringLiteral("SERVER"), QStringLiteral("127.0.0.1"));
    keys.Set(QStringLiteral("Port"), QStringLiteral("1"));
    TDataModule1 dm;
    dm.Create();
    EXPECT_EQ(Msgs->LastText(),
              QStringLiteral("Error connecting to server 127.0.0.1:1.\\nStart the database server and try again "
                             "(scripts/run starts its private server); otherwise contact the system administrator."));
    EXPECT_FALSE(Helper->WorkUser().LogedIn);
    EXPECT_TRUE(AppTerminateRequested);
}

TEST_F(LoginDbTest, ServerValuesAreStoredScrambledAndEmptyReadsEmpty)
{
    Helper->SetServerName(QStringLiteral("db.branch.local"));
    Helper->SetServerPassword(QString());
    TAbsRegistryReg reg;
    const QByteArray stored = reg.GetSetting(Helper->AppRegKey(), QStringLiteral("Databases"), QStringLiteral("SERVER"),
                                             QByteArray(), 200);
    EXPECT_TRUE(stored.startsWith("#..#"));
    EXPECT_FALSE(stored.contains("branch"));
    EXPECT_EQ(Helper->GetServerName(), QStringLiteral("db.branch.local"));
    EXPECT_EQ(Helper->GetServerPassword(), QString());

    // A plain value is read as it is and written back scrambled.
    reg.SaveSetting(Helper->AppRegKey(), QStringLiteral("Databases"), QStringLiteral("DbUser"), QStringLiteral("clerk"));
    EXPECT_EQ(Helper->GetServerUser(), QStringLiteral("clerk"));
    EXPECT_TRUE(reg.GetSetting(Helper->AppRegKey(), QStringLiteral("Databases"), QStringLiteral("DbUser"), QByteArray(), 200)
                    .startsWith("#..#"));
}

TEST_F(LoginDbTest, LogOffClosesTheWindowsAndLogsInAgain)
{
    ASSERT_TRUE(Helper->ChkUser(DbName, QStringLiteral("clerk"), QStringLiteral("s3cret")));
    Helper->WorkUser().LogedIn = true;
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto *child = new QWidget;
    area->addSubWindow(child)->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> guard(child);
    int asked = 0;
    ScopedHook<decltype(FLoginDialogFunc)> dialog(FLoginDialogFunc, [this, &asked](TAppBaseHelper *) {
        ++asked;
        return Helper->ChkUser(DbName, QStringLiteral("admin"), QStringLiteral("adminpw"));
    });
    EXPECT_TRUE(Helper->DoLogOff(&main));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Helper->WorkUser().UserId, 1);
    EXPECT_TRUE(Helper->WorkUser().LogedIn);

    // A refused log-in after log-off ends the program.
    dialog.Install(FLoginDialogFunc, [](TAppBaseHelper *) { return false; });
    EXPECT_FALSE(Helper->DoLogOff(&main));
    EXPECT_TRUE(AppTerminateRequested);
}

TEST_F(LoginDbTest, ServerDialogStoresTheServerItReached)
{
    TFrm_ServerName f;
    f.PrepareShow();
    f.RadioButton2->setChecked(true);
    f.Edt_ServerName->setText(testdb::host());
    f.Edt_UserName->setText(testdb::user());
    f.Edt_UserPass->setText(testdb::password());
    f.EditPort->setValue(testdb::port());
    f.BtnOkClick();
    EXPECT_TRUE(f.FoundServer);
    EXPECT_EQ(Helper->GetServerName(), testdb::host());
    EXPECT_EQ(Helper->GetServerPort(), testdb::port());
    EXPECT_EQ(Helper->GetServerUser(), testdb::user());

    // A server that does not answer stores nothing.
    f.Edt_ServerName->setText(QStringLiteral("127.0.0.1"));
    f.EditPort->setValue(1);
    f.BtnOkClick();
    EXPECT_FALSE(f.FoundServer);
    EXPECT_EQ(Helper->GetServerPort(), testdb::port());
}

namespace {
using apptest::CommitText;
using apptest::TypeText;
} // namespace

TEST_F(LoginDbTest, ArabicNameAndPasswordAreTypedAndLogIn)
{
    TKeyListener *listener = StartKeyListener();
    AddUser(5, QStringLiteral("محمد علي"), QStringLiteral("سر١٢٣"), 2, 1);
    Helper->SetLastDb(DbName);
    std::unique_ptr<TFrm_LogIn> f(MakeForm<TFrm_LogIn>());
    f->show();
    QApplication::setActiveWindow(f.get());
    // The database is chosen: the name field has the focus.
    EXPECT_EQ(f->CmDbs->currentText(), Suffix);
    EXPECT_EQ(f->focusWidget(), f->Edt_Name);

    // A wrong password typed with the layout's key codes: refused, typed again.
    TypeText(f->Edt_Name, QStringLiteral("محمد علي"), true);
    EXPECT_EQ(f->Edt_Name->text(), QStringLiteral("محمد علي"));
    QTest::keyClick(f->Edt_Name, Qt::Key_Return);
    EXPECT_TRUE(f->Edt_Password->hasFocus());
    TypeText(f->Edt_Password, QStringLiteral("خطأ"), false);
    EXPECT_EQ(f->Edt_Password->text(), QStringLiteral("خطأ"));
    f->grab().save(testenv::buildDir() + QStringLiteral("/screenshots-login-arabic-typed.png"));
    QTest::keyClick(f->Edt_Password, Qt::Key_Return);
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("Invalid user id/password"));
    EXPECT_NE(f->MyResult, 1);
    EXPECT_EQ(f->Edt_Password->text(), QString());
    EXPECT_TRUE(f->Edt_Password->hasFocus());
    EXPECT_EQ(f->Edt_Name->text(), QStringLiteral("محمد علي"));

    // The right one, committed by an input method, logs in with Enter.
    CommitText(f->Edt_Password, QStringLiteral("سر١٢٣"));
    EXPECT_EQ(f->Edt_Password->text(), QStringLiteral("سر١٢٣"));
    QTest::keyClick(f->Edt_Password, Qt::Key_Return);
    EXPECT_EQ(f->MyResult, 1) << Msgs->LastText().toStdString();
    EXPECT_EQ(Helper->WorkUser().UserId, 5);
    listener->StopListening();
}

namespace {
// The data module's engine working in the test's company database as after a log-in,
// with the helper's error handler; the server can be made unreachable and back.
class BoundDataModule
{
public:
    BoundDataModule(TAppHelper &Helper, const QString &Db)
    {
        TEngineMySql *e = Dm.Engine1();
        e->Iniate(testdb::host(), testdb::user(), testdb::password(), QString());
        e->SetPort(testdb::port());
        e->Connect();
        e->OnError = [&Helper](QObject *s, int no, const QString &m, bool &c) { Helper.OnEngineError(s, no, m, c); };
        Helper.SetDbEngine(e);
        Helper.SetWorkDb(Db);
        FExceptions.Install(OnAppException, &TBaseDataModule::AppException);
    }
    TEngineMySql *Engine() { return Dm.Engine1(); }
    QString ConnectionId() { return Engine()->GetValue(QStringLiteral("SELECT CONNECTION_ID()")).toString(); }
    // The server ends the connection (as when it stops or restarts).
    void Drop()
    {
        auto killer = testdb::serverEngine();
        killer->Connect();
        killer->ExecuteSimpleQuery(QStringLiteral("KILL %1").arg(ConnectionId()));
    }
    void ServerDown() { Engine()->SetPort(1); }
    void ServerBack() { Engine()->SetPort(testdb::port()); }
    TDataModule1 Dm;

private:
    // The program's exception handler, in place while the module is bound.
    ScopedHook<decltype(OnAppException)> FExceptions;
};

// Message boxes as the user meets them: each one stays up for Seconds seconds of the
// data module's clock (its timer slots run meanwhile, as in a real box's event loop);
// questions are answered Yes, and the server comes back once BackAt seconds have passed.
struct SlowUser
{
    BoundDataModule &Bound;
    int Seconds = 3;
    int BackAt = 10;
    int Clock = 0;
    int Depth = 0;
    int MaxDepth = 0;
    QList<apptest::ShownMsg> Shown;
    TMsgBoxButton Answer = msbYes;
    TMsgBox Previous;

    explicit SlowUser(BoundDataModule &B) : Bound(B)
    {
        Previous = SetMsgBoxHook([this](const QString &Msg, TMsgBoxButtons Buttons, TMsgBoxIcon Icon, const QString &,
                                        TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            ++Depth;
            MaxDepth = std::max(MaxDepth, Depth);
            Shown.append({Msg, Icon});
            for (int i = 0; i < Seconds; ++i)
                Tick();
            --Depth;
            return Buttons.contains(msbYes) ? Answer : msbOk;
        });
    }
    ~SlowUser() { SetMsgBoxHook(Previous); }
    // One second passes: the clock timer fires and its messages are delivered.
    void Tick()
    {
        if (++Clock >= BackAt)
            Bound.ServerBack();
        Bound.Dm.MTimer1Timer();
        QCoreApplication::sendPostedEvents(nullptr, AppMessageEvent::eventType());
    }
};
} // namespace

TEST_F(LoginDbTest, ServerGoneWhileTheLogInWindowIsOpenAsksOneQuestionAtATime)
{
    BoundDataModule bound(*Helper, DbName);
    Helper->SetLastDb(DbName);
    std::unique_ptr<TFrm_LogIn> f(MakeForm<TFrm_LogIn>());
    f->show();
    f->Edt_Name->setText(QStringLiteral("clerk"));
    ASSERT_FALSE(f->HasTimeDiff);

    bound.Drop();
    bound.ServerDown();
    SlowUser user(bound);
    while (user.Clock < 15)
        user.Tick();

    EXPECT_EQ(user.MaxDepth, 1);
    ASSERT_FALSE(user.Shown.isEmpty());
    int errors = 0;
    for (const apptest::ShownMsg &m : user.Shown) {
        EXPECT_NE(m.Icon, msiNone) << m.Text.toStdString();
        EXPECT_NE(m.Icon, msiInformation) << m.Text.toStdString();
        errors += m.Icon == msiError;
        if (m.Icon == msiQuestion) {
            EXPECT_TRUE(m.Text.endsWith(QStringLiteral("answer Yes to try again, or No to end the program."))) << m.Text.toStdString();
        }
    }
    EXPECT_LE(errors, 1);
    EXPECT_EQ(user.Shown.last().Icon, msiQuestion);
    // About one message per three seconds of the ten the server was away, not one a second.
    EXPECT_LE(user.Shown.size(), 5);

    // Back: connected in the working database, the typed name still there.
    EXPECT_FALSE(AppTerminateRequested);
    EXPECT_EQ(bound.Engine()->GetValue(QStringLiteral("SELECT DATABASE()")).toString(), DbName);
    EXPECT_EQ(f->Edt_Name->text(), QStringLiteral("clerk"));
    EXPECT_FALSE(f->HasTimeDiff);
}

TEST_F(LoginDbTest, IdlePingNoticesALostServerAndReconnects)
{
    BoundDataModule bound(*Helper, DbName);
    bound.Dm.tmrDbPing().start();

    // Restarted while idle: the ping notices and connects again, nobody is asked.
    const QString before = bound.ConnectionId();
    bound.Drop();
    bound.Dm.tmrDbPingTimer();
    EXPECT_TRUE(Msgs->Shown.isEmpty()) << Msgs->LastText().toStdString();
    EXPECT_NE(bound.ConnectionId(), before);
    EXPECT_EQ(bound.Engine()->GetValue(QStringLiteral("SELECT DATABASE()")).toString(), DbName);
    EXPECT_TRUE(bound.Dm.tmrDbPing().isActive());

    // Stopped for a while: the error once, then the question to try again until the server is back.
    bound.Drop();
    bound.ServerDown();
    {
        SlowUser user(bound);
        user.BackAt = 7;
        bound.Dm.tmrDbPingTimer();
        EXPECT_EQ(user.MaxDepth, 1);
        ASSERT_GE(user.Shown.size(), 2);
        EXPECT_EQ(user.Shown.first().Icon, msiError);
        EXPECT_EQ(user.Shown.last().Icon, msiQuestion);
        EXPECT_TRUE(user.Shown.last().Text.endsWith(QStringLiteral("answer Yes to try again, or No to end the program.")));
    }
    EXPECT_FALSE(AppTerminateRequested);
    EXPECT_EQ(bound.Engine()->GetValue(QStringLiteral("SELECT DATABASE()")).toString(), DbName);
    EXPECT_EQ(bound.Engine()->ExecuteSimpleQuery(QStringLiteral("UPDATE admn_users SET UserRealName='x' WHERE UserId=2")), 1);

    // No ends the program.
    bound.Drop();
    bound.ServerDown();
    {
        SlowUser user(bound);
        user.BackAt = 1000;
        user.Answer = msbNo;
        bound.Dm.tmrDbPingTimer();
        EXPECT_EQ(user.MaxDepth, 1);
    }
    EXPECT_TRUE(AppTerminateRequested);
}

using testdb::PrivateServer;

TEST_F(LoginDbTest, StoppedAndRestartedServerIsNoticedAndTheNextStatementWorks)
{
    PrivateServer server(QStringLiteral("private-server"));
    ASSERT_TRUE(server.Ok);
    TDataModule1 dm;
    TEngineMySql *e = dm.Engine1();
    ASSERT_TRUE(server.ConnectAsRoot(*e));
    ASSERT_GE(e->ExecuteSimpleQuery(QStringLiteral("CREATE DATABASE dukanor1_restart")), 0);
    e->OnError = [this](QObject *s, int no, const QString &m, bool &c) { Helper->OnEngineError(s, no, m, c); };
    Helper->SetDbEngine(e);
    Helper->SetWorkDb(QStringLiteral("dukanor1_restart"));
    ASSERT_EQ(e->CurrentDb(), QStringLiteral("dukanor1_restart"));
    ScopedHook<decltype(OnAppException)> exceptions(OnAppException, &TBaseDataModule::AppException);

    // Stopped and started again while the program was idle: the ping notices, connects
    // again, and nobody is asked.
    ASSERT_TRUE(server.Stop());
    ASSERT_TRUE(server.Start());
    dm.tmrDbPingTimer();
    EXPECT_TRUE(Msgs->Shown.isEmpty()) << Msgs->LastText().toStdString();
    EXPECT_GE(e->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE t (id INT)")), 0);
    EXPECT_EQ(e->GetValue(QStringLiteral("SELECT DATABASE()")).toString(), QStringLiteral("dukanor1_restart"));

    // Stopped: the ping shows the error, then asks; the server is started while the
    // question is up, and Yes connects again.
    ASSERT_TRUE(server.Stop());
    bool restarted = false;
    QList<apptest::ShownMsg> shown;
    auto previous = SetMsgBoxHook([&](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon Icon, const QString &,
                                      TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        shown.append({Msg, Icon});
        if (Icon == msiQuestion && !restarted)
            restarted = server.Start();
        return Icon == msiQuestion ? msbYes : msbOk;
    });
    dm.tmrDbPingTimer();
    SetMsgBoxHook(previous);
    ASSERT_TRUE(restarted);
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown.first().Icon, msiError);
    EXPECT_TRUE(shown.last().Text.endsWith(QStringLiteral("\\n\\nStart the server, then answer Yes to try again, or No "
                                                          "to end the program.")))
        << shown.last().Text.toStdString();
    EXPECT_FALSE(AppTerminateRequested);
    EXPECT_GE(e->ExecuteSimpleQuery(QStringLiteral("INSERT INTO t VALUES (1)")), 0);
    EXPECT_EQ(e->GetValue(QStringLiteral("SELECT COUNT(*) FROM t")).toString(), QStringLiteral("1"));
    Helper->SetDbEngine(nullptr);
}
