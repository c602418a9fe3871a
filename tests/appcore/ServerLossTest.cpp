// A save while the database server is away: the edit stays in the window, one message in
// the user's language says what happened, the question to try again is asked in that
// language, and once the server is back the save goes through and open windows read their
// data again. Run against a server of the test's own, stopped and started.

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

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

TEST(ServerLoss, AnEditSavedWhileTheServerIsAwayStaysAndIsSavedOnceItIsBack)
{
    guitest::ensureControlsRegistered();
    testdb::PrivateServer server(QStringLiteral("server-loss"));
    ASSERT_TRUE(server.Ok);
    // Messages are recorded; a question, once the server is stopped, starts it again and
    // is answered Yes.
    QList<apptest::ShownMsg> shown;
    bool serverStopped = false, restarted = false;
    ScopedHook<TMsgBox> hook;
    hook.Install(MsgBoxHookSlot(), [&](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon Icon, const QString &,
                                       TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        shown.append({Msg, Icon});
        if (Icon == msiQuestion && serverStopped && !restarted)
            restarted = server.Start();
        return Icon == msiQuestion ? msbYes : msbOk;
    });
    TDataModule1 dm;
    TEngineMySql *e = dm.Engine1();
    e->Iniate(testdb::host(), QStringLiteral("root"), server.Password, QString());
    e->SetPort(server.Port);
    e->SetMltiStatements(true);
    e->Connect();
    ASSERT_TRUE(e->Connected());
    const QString db = QStringLiteral("dukanor1_loss");
    ASSERT_GE(e->ExecuteSimpleQuery(QStringLiteral("CREATE DATABASE ") + db), 0);
    ASSERT_TRUE(e->OpenDatabase(db));
    for (const char *f : {"sql/schema/03_appcore.sql", "sql/seed/03_appcore.sql", "sql/schema/03_appcore_masterdata.sql",
                          "sql/seed/03_appcore_masterdata.sql"})
        ASSERT_TRUE(apptest::RunSqlFile(*e, QLatin1String(f))) << f;
    TAppHelper helper;
    helper.SetDbEngine(e);
    helper.SetWorkDb(db);
    e->OnError = [&helper](QObject *s, int no, const QString &m, bool &c) { helper.OnEngineError(s, no, m, c); };
    helper.SetLang(loArabic);
    WorkLang = loArabic;
    helper.GetSettings();
    helper.LoadDbStrings();
    OnAppException = &TBaseDataModule::AppException;
    CacheManager().Reset();
    registerMasterData();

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
    OnAppException = nullptr;
    e->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE ") + db);
    helper.SetDbEngine(nullptr);
    WorkLang = loLatin;
    CacheManager().Reset();
}

} // namespace
