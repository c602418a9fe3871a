// A save while the database server is away: the edit stays in the window, one message in
// the user's language says what happened, the question to try again is asked in that
// language, and once the server is back the save goes through and open windows read their
// data again. Run against a server of the test's own, stopped and started.

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "../controls/GuiFixture.h"
#include "AppcoreTestDb.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/DataModule.h"
#include "appcore/masterdata/MasterForms.h"
#include "controls/AppMessage.h"
#include "controls/MyEdit.h"
#include "foundation/BiRecords.h"
#include "foundation/db/ColumnSizes.h"
#include "support/PrivateServer.h"
#include "support/TestDb.h"

namespace {

bool hasLatinWord(const QString &s)
{
    for (QChar c : s)
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return true;
    return false;
}

// A company database on a server of the test's own, the application helper answering the
// engine's errors in Arabic. Messages are recorded; a question, once the server is stopped,
// starts it again and is answered Yes.
class ServerLoss : public ::testing::Test
{
protected:
    // One server for the cases of the program (making one costs more than a case); a case
    // finds it running, whatever the case before it left.
    static std::unique_ptr<testdb::PrivateServer> &shared()
    {
        static std::unique_ptr<testdb::PrivateServer> s;
        return s;
    }
    static void SetUpTestSuite() { shared() = std::make_unique<testdb::PrivateServer>(QStringLiteral("server-loss")); }
    static void TearDownTestSuite() { shared().reset(); }

    testdb::PrivateServer &server = *shared();
    QList<apptest::ShownMsg> shown;
    bool serverStopped = false, restarted = false;
    ScopedHook<TMsgBox> hook;
    TDataModule1 dm;
    TEngineMySql *e = nullptr;
    const QString db = QStringLiteral("dukanor1_loss");
    TAppHelper helper;

    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        ASSERT_TRUE(server.Ok && server.Start());
        hook.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon Icon, const QString &,
                                              TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            shown.append({Msg, Icon});
            if (Icon == msiQuestion && serverStopped && !restarted)
                restarted = server.Start();
            return Icon == msiQuestion ? msbYes : msbOk;
        });
        e = dm.Engine1();
        e->Iniate(testdb::host(), QStringLiteral("root"), server.Password, QString());
        e->SetPort(server.Port);
        e->Connect();
        ASSERT_TRUE(e->Connected());
        // A case that ended early may have left its database behind.
        ASSERT_GE(e->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS ") + db), 0);
        ASSERT_GE(e->ExecuteSimpleQuery(QStringLiteral("CREATE DATABASE ") + db), 0);
        ASSERT_TRUE(e->OpenDatabase(db));
        for (const char *f : {"sql/schema/03_appcore.sql", "sql/seed/03_appcore.sql",
                              "sql/schema/03_appcore_masterdata.sql", "sql/seed/03_appcore_masterdata.sql"})
            ASSERT_TRUE(apptest::RunSqlFile(*e, QLatin1String(f))) << f;
        helper.SetDbEngine(e);
        helper.SetWorkDb(db);
        e->OnError = [this](QObject *s, int no, const QString &m, bool &c) { helper.OnEngineError(s, no, m, c); };
        helper.SetLang(loArabic);
        WorkLang = loArabic;
        helper.GetSettings();
        helper.LoadDbStrings();
        OnAppException = &TBaseDataModule::AppException;
        CacheManager().Reset();
        registerMasterData();
    }

    void TearDown() override
    {
        OnAppException = nullptr;
        if (e && e->Connected())
            e->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE ") + db);
        helper.SetDbEngine(nullptr);
        WorkLang = loLatin;
        CacheManager().Reset();
    }

    template <class F>
    std::unique_ptr<F> OpenWindow()
    {
        std::unique_ptr<F> f(MakeForm<F>());
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->SetPremissions(31);
        f->show();
        return f;
    }
};

TEST_F(ServerLoss, AnEditSavedWhileTheServerIsAwayStaysAndIsSavedOnceItIsBack)
{
    // Another window open meanwhile: the connection made again closes its table too.
    std::unique_ptr<TGnrl_FrmWorkerTypes> types(MakeForm<TGnrl_FrmWorkerTypes>());
    types->setAttribute(Qt::WA_DeleteOnClose, false);
    types->show();
    const QString typesStatus = types->StatusPanelText(2);
    ASSERT_EQ(typesStatus, QStringLiteral("4 / 4"));
    std::unique_ptr<TGnrl_FrmCurrency> f(MakeForm<TGnrl_FrmCurrency>());
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->SetPremissions(31);
    f->show();
    f->DoCtrlKey('N');
    guitest::typeText(f->EdtCode, QStringLiteral("2"));
    guitest::typeText(f->EdtNameA, QStringLiteral("دولار"));
    guitest::typeText(f->EdtNameL, QStringLiteral("Dollar"));
    f->EdtValue->selectAll();
    guitest::typeText(f->EdtValue, QStringLiteral("3.75"));

    // The server goes away; the save meets it gone, the question comes, the server is
    // started while it is up, and Yes connects again.
    ASSERT_TRUE(server.Stop());
    serverStopped = true;
    QTest::mouseClick(f->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    ASSERT_TRUE(restarted);
    QStringList texts;
    for (const auto &m : shown)
        texts << m.Text;
    ASSERT_FALSE(texts.isEmpty());
    for (const QString &t : texts) {
        EXPECT_FALSE(t.contains(QStringLiteral("Fatal Error")) || t.contains(QStringLiteral("===="))) << t.toStdString();
        EXPECT_NE(t.trimmed(), QStringLiteral("0"));
        // The Arabic sentence comes first; the server's own text may follow below it.
        EXPECT_FALSE(hasLatinWord(t.section(QStringLiteral("\\n"), 0, 0))) << t.toStdString();
    }
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("لم يتم الحفظ"))) << texts.last().toStdString();
    // The typed record is still there, still new, and nothing was written.
    EXPECT_TRUE(f->IsNewRecord());
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("2"));
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Dollar"));
    EXPECT_EQ(f->EdtValue->text(), QStringLiteral("3.75"));
    EXPECT_EQ(e->GetValue(QStringLiteral("SELECT COUNT(*) FROM glob_currency")).toString(), QStringLiteral("1"));
    // The other window reads its rows again instead of staying empty.
    QCoreApplication::sendPostedEvents(nullptr, AppMessageEvent::eventType());
    EXPECT_EQ(types->StatusPanelText(2), typesStatus);
    EXPECT_FALSE(types->findChild<TMyEdit *>(QStringLiteral("EdtNameL"))->text().isEmpty());

    // Saved again, it goes in; the window shows it among the rows it reads.
    shown.clear();
    QTest::mouseClick(f->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    QStringList again;
    for (const auto &m : shown)
        again << m.Text;
    EXPECT_EQ(e->GetValue(QStringLiteral("SELECT Factor FROM glob_currency WHERE CurCode='2'")).toString(),
              QStringLiteral("37500"))
        << again.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(f->IsNewRecord());
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("2 / 2"));

    // An open window reads its rows again when the connection is made again.
    ASSERT_GE(e->ExecuteSimpleQuery(QStringLiteral(
                  "INSERT INTO glob_currency (CurId, CurCode, CurNameA, CurNameL, Factor) VALUES (3,'3','يورو','Euro',40000)")),
              0);
    PostToAllForms(AppMsg::DbReconnected);
    QCoreApplication::sendPostedEvents(nullptr, AppMessageEvent::eventType());
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("2 / 3"));
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Dollar")) << "the window stays on its record";

    // The server goes away while the save is still reading (here the column limits, not
    // known yet): making the connection again closes the table and empties the row being
    // saved. What is left of it must not be written as if the user had typed it.
    QCoreApplication::sendPostedEvents(nullptr, AppMessageEvent::eventType());
    f->DoCtrlKey('N');
    guitest::typeText(f->EdtCode, QStringLiteral("4"));
    guitest::typeText(f->EdtNameA, QStringLiteral("جنيه"));
    guitest::typeText(f->EdtNameL, QStringLiteral("Pound"));
    f->EdtValue->selectAll();
    guitest::typeText(f->EdtValue, QStringLiteral("4.5"));
    ColumnSizes::Forget();
    shown.clear();
    restarted = false;
    ASSERT_TRUE(server.Stop());
    QTest::mouseClick(f->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    ASSERT_TRUE(restarted);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().Text.startsWith(QStringLiteral("لم يتم الحفظ"))) << shown.last().Text.toStdString();
    EXPECT_EQ(e->GetValue(QStringLiteral("SELECT COUNT(*) FROM glob_currency WHERE CurCode='4'")).toString(),
              QStringLiteral("0"));

    f.reset();
    types.reset();
}

// What is typed into one window and not saved yet outlives a connection made again for
// another window's statement, and its own Save then writes it.
TEST_F(ServerLoss, AnUnsavedEditOutlivesAConnectionMadeAgainForAnotherWindow)
{
    auto types = OpenWindow<TGnrl_FrmWorkerTypes>();
    auto *nameL = types->findChild<TMyEdit *>(QStringLiteral("EdtNameL"));
    ASSERT_TRUE(nameL);
    const QString code = types->findChild<QLineEdit *>(QStringLiteral("EdtCode"))->text();
    nameL->selectAll();
    guitest::typeText(nameL, QStringLiteral("Driver"));
    auto cur = OpenWindow<TGnrl_FrmCurrency>();
    cur->DoCtrlKey('N');
    guitest::typeText(cur->EdtCode, QStringLiteral("2"));
    guitest::typeText(cur->EdtNameA, QStringLiteral("دولار"));
    guitest::typeText(cur->EdtNameL, QStringLiteral("Dollar"));

    ASSERT_TRUE(server.Stop());
    serverStopped = true;
    QTest::mouseClick(cur->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    ASSERT_TRUE(restarted);
    QCoreApplication::sendPostedEvents(nullptr, AppMessageEvent::eventType());
    EXPECT_EQ(nameL->text(), QStringLiteral("Driver"));
    EXPECT_EQ(types->findChild<QLineEdit *>(QStringLiteral("EdtCode"))->text(), code);

    shown.clear();
    QTest::mouseClick(types->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    QStringList texts;
    for (const auto &m : shown)
        texts << m.Text;
    EXPECT_EQ(e->GetValue(QStringLiteral("SELECT COUNT(*) FROM glob_wtypes WHERE WtypeNameL='Driver'")).toString(),
              QStringLiteral("1"))
        << texts.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

// Stopped and started again without a port, the server takes the port it last ran on,
// says so, and the program connects to it there as before.
TEST_F(ServerLoss, AServerStartedAgainWithoutAPortTakesItsLastPort)
{
    ASSERT_TRUE(server.Stop());
    QString said;
    ASSERT_TRUE(server.StartWithoutPort(said)) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("using %1").arg(server.Port))) << said.toStdString();
    TEngineMySql again;
    EXPECT_TRUE(server.ConnectAsRoot(again));
}
