// A second computer of the shop joins the private server of the first one, as the steps of
// docs/workstations.md say: the first computer made its company (scripts/run's demo set-up) and
// shares its server with `scripts/db-server share`; the second starts the program for the
// first time, answers its server window with what the share printed and logs in. The first
// computer is a network namespace of its own joined to this machine by a veth pair
// (tests/shop-server), so the workstation reaches the server from another address, as over
// the shop's network. Without root (no namespace) the case is skipped.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "../controls/GuiFixture.h"
#include "ProgramStart.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/mainwin/BaseMainForm.h"
#include "appcore/StartUp.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/login/LoginForm.h"
#include "appcore/login/ServerNameForm.h"
#include "controls/MyEdit.h"
#include "appcore/UserPassword.h"
#include "documents/DocHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/EngineMySql.h"
#include "support/TestEnv.h"

namespace {

// The shop's first computer with its private server (tests/shop-server), gone with the object.
class ShopComputer
{
public:
    ShopComputer()
        : Dir(testenv::buildDir() + QStringLiteral("/shop-%1").arg(QCoreApplication::applicationPid()))
    {
        // The computers of test processes that were killed before they stopped theirs.
        for (const QFileInfo &old : QDir(testenv::buildDir()).entryInfoList({QStringLiteral("shop-*")}, QDir::Dirs)) {
            bool isPid = false;
            const qint64 pid = old.fileName().mid(5).toLongLong(&isPid);
            if (isPid && pid != QCoreApplication::applicationPid() && !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)))
                QProcess::execute(script(), {QStringLiteral("stop"), old.absoluteFilePath()});
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(script(), {QStringLiteral("start"), Dir});
        const bool ended = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit;
        Possible = !(ended && p.exitCode() == 77);
        Ok = ended && p.exitCode() == 0;
        Address = readFile(QStringLiteral("address"));
        Peer = readFile(QStringLiteral("peer"));
        Port = readFile(QStringLiteral("db/port")).toInt();
    }
    ~ShopComputer() { QProcess::execute(script(), {QStringLiteral("stop"), Dir}); }
    ShopComputer(const ShopComputer &) = delete;
    ShopComputer &operator=(const ShopComputer &) = delete;

    // Runs a command on the shop's computer; its output (both channels) and whether it ended
    // with 0.
    bool Run(const QStringList &Command, QString &Output, const QProcessEnvironment &Env = {}) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (!Env.isEmpty())
            p.setProcessEnvironment(Env);
        p.start(script(), QStringList{QStringLiteral("run"), Dir} + Command);
        const bool ok = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        Output = QString::fromUtf8(p.readAll());
        return ok;
    }

    QString readFile(const QString &Name) const
    {
        QFile f(Dir + QLatin1Char('/') + Name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }
    // The value of "password=" in a client option file of the server's folder.
    QString PasswordIn(const QString &File) const
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("(?m)^password=(.*)$")).match(readFile(QStringLiteral("db/") + File));
        return m.hasMatch() ? m.captured(1).trimmed() : QString();
    }

    QString Dir, Address, Peer;
    int Port = 0;
    bool Possible = true, Ok = false;

private:
    static QString script() { return testenv::sourceDir() + QStringLiteral("/tests/shop-server"); }
};

// The value printed on a line "Password: ..." (empty when none), and how many such lines.
QString printedPassword(const QString &Output, int *Count = nullptr)
{
    QString pw;
    int n = 0;
    for (const QString &line : Output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Password:"))) {
            pw = line.mid(9).trimmed();
            ++n;
        }
    if (Count)
        *Count = n;
    return pw;
}

// Runs Action on the modal window of class W once it is the one shown (the program shows
// it with exec(), whose own event loop runs the action). When another window stays instead,
// the test fails and that window is cancelled, so that the program's start ends.
template <class W>
void onModal(std::function<void(W *)> Action, int TriesLeft = 100)
{
    QTimer::singleShot(0, qApp, [Action = std::move(Action), TriesLeft]() mutable {
        QWidget *shown = QApplication::activeModalWidget();
        if (auto *w = qobject_cast<W *>(shown); w && w->isVisible()) {
            Action(w);
        } else if (TriesLeft > 0) {
            onModal<W>(std::move(Action), TriesLeft - 1);
        } else {
            ADD_FAILURE() << "no " << W::staticMetaObject.className() << " was shown";
            if (auto *s = qobject_cast<TFrm_ServerName *>(shown))
                s->BtnCancel->click();
            else if (shown)
                shown->close();
        }
    });
}

// Replaces what a box holds by typing, as a person selects it all and types over it.
void typeOver(QWidget *W, const QString &Text)
{
    W->setFocus();
    QTest::keyClick(W, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(W, Qt::Key_Delete);
    guitest::typeText(W, Text);
}

// The per-user settings file of the program (the "registry"): where the server window keeps
// the server and the account.
QString settingsFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Qorvex"), QStringLiteral("Dukanor 1.0"))
        .fileName();
}

// A workstation that never ran the program: no server, account or language stored.
void forgetWorkstation()
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Qorvex"), QStringLiteral("Dukanor 1.0"));
    s.remove(QStringLiteral("Databases"));
    s.remove(QStringLiteral("AppLng"));
    s.sync();
    if (!AppLocalConfig)
        AppLocalConfig = new TLocalConfig();
    for (const char *k : {"SERVER", "Port", "DbUser", "DbPass", "LastDb", "u", "p"})
        AppLocalConfig->SetValue(QLatin1String(k), QString());
    AppLocalConfig->SetValue(QStringLiteral("Silent"), QStringLiteral("0"));
    AppLocalConfig->SetValue(QStringLiteral("NoBackImg"), QStringLiteral("1"));
}

class SecondWorkstationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TUserPassword::SetIterations(TUserPassword::MinIterations);
        static bool registered = false;
        if (!registered) {
            RegisterProgramSubsystems();
            registered = true;
        }
        FDirection = QGuiApplication::layoutDirection();
        forgetWorkstation();
        FMessages.Install(MsgBoxHookSlot(), [this](const QString &Text, TMsgBoxButtons Buttons, TMsgBoxIcon,
                                                   const QString &, TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang,
                                                   TMsgBoxTextAlign) {
            Shown << Text;
            // A question asked again and again (a reconnection that never succeeds) is
            // declined, so that the program's start ends rather than the test waiting.
            if (Shown.size() > 20) {
                if (Shown.size() == 21)
                    ADD_FAILURE() << "the same question again and again: " << Text.toStdString();
                return Buttons.contains(msbNo) ? msbNo : msbCancel;
            }
            for (TMsgBoxButton b : {msbOk, msbYes})
                if (Buttons.contains(b))
                    return b;
            return msbOk;
        });
    }

    void TearDown() override
    {
        if (FMain)
            delete FMain.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetApplicationMainForm(nullptr);
        FSession.reset();
        FreeDocHelper();
        for (int i = 0; i < CacheManager().Count(); ++i)
            CacheManager().Items(i)->Clear();
        ResetStartUpValues();
        FMessages.Reset();
        forgetWorkstation();
        QGuiApplication::setLayoutDirection(FDirection);
    }

    // The program's first start on this computer, as main() runs it; whether a user logged in
    // (the main window is then up).
    bool StartProgram()
    {
        FSession = std::make_unique<TProgramSession>();
        bool ended = false;
        if (!FSession->Start(QStringList(), ended))
            return false;
        FMain = FSession->ShowMainWindow();
        return FMain != nullptr;
    }

    QStringList Shown;

private:
    std::unique_ptr<TProgramSession> FSession;
    QPointer<TGnrl_FrmBaseMain> FMain;
    ScopedHook<TMsgBox> FMessages;
    Qt::LayoutDirection FDirection = Qt::RightToLeft;
};

} // namespace

TEST_F(SecondWorkstationTest, JoinsTheSharedServerUnderItsOwnAccountInTheLanguageChosen)
{
    ShopComputer shop;
    if (!shop.Possible)
        GTEST_SKIP() << "no network namespace here (needs root): the shop's second computer cannot be made";
    ASSERT_TRUE(shop.Ok && shop.Port > 0 && !shop.Address.isEmpty());

    // The first computer: scripts/run's demo company, made with the server's root account.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUKANOR_HOME"), shop.Dir + QStringLiteral("/first"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), shop.Dir + QStringLiteral("/first/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QString made;
    ASSERT_TRUE(shop.Run({testenv::buildDir() + QStringLiteral("/app/dukanor"), QStringLiteral("--create-demo"),
                          QStringLiteral("--server"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                          QString::number(shop.Port), QStringLiteral("--password-file"),
                          shop.Dir + QStringLiteral("/db/client.cnf")},
                         made, env))
        << made.toStdString();
    const QString demoPassword = printedPassword(made);
    ASSERT_FALSE(demoPassword.isEmpty()) << made.toStdString();

    // Before the share the server listens on its own computer only.
    const QString rootPassword = shop.PasswordIn(QStringLiteral("client.cnf"));
    {
        TEngineMySql e;
        e.Iniate(shop.Address, QStringLiteral("root"), rootPassword, QString());
        e.SetPort(shop.Port);
        QString why;
        try {
            e.Connect();
        } catch (const std::exception &x) {
            why = QString::fromUtf8(x.what());
        }
        EXPECT_FALSE(e.Connected());
        EXPECT_TRUE(why.contains(QLatin1String("Can't connect"))) << why.toStdString();
    }

    // The share: the workstations' password printed once, on its own line, and kept in a file
    // only the owner reads; shared again, it is kept and not shown.
    QString said;
    ASSERT_TRUE(shop.Run({testenv::sourceDir() + QStringLiteral("/scripts/db-server"), QStringLiteral("share"),
                          shop.Dir + QStringLiteral("/db")},
                         said));
    int printed = 0;
    const QString password = printedPassword(said, &printed);
    EXPECT_EQ(printed, 1);
    ASSERT_EQ(password.size(), 23) << "a password of 20 letters and digits in groups of five";
    EXPECT_EQ(said.count(password), 1);
    EXPECT_TRUE(said.contains(shop.Address) && said.contains(QString::number(shop.Port))) << said.toStdString();
    EXPECT_EQ(shop.PasswordIn(QStringLiteral("workstations.cnf")), password);
    EXPECT_EQ(QFileInfo(shop.Dir + QStringLiteral("/db/workstations.cnf")).permissions()
                  & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString again;
    ASSERT_TRUE(shop.Run({testenv::sourceDir() + QStringLiteral("/scripts/db-server"), QStringLiteral("share"),
                          shop.Dir + QStringLiteral("/db")},
                         again));
    EXPECT_FALSE(again.contains(password)) << again.toStdString();
    EXPECT_EQ(shop.PasswordIn(QStringLiteral("workstations.cnf")), password);

    // The first computer's stored routines, as it made them, can be read from a workstation:
    // a year close and a backup copy them.
    std::vector<TDbStoredObject> objects;
    {
        TEngineMySql w;
        w.Iniate(shop.Address, QStringLiteral("dukanor"), password, QString());
        w.SetPort(shop.Port);
        w.Connect();
        ASSERT_TRUE(w.Connected());
        EXPECT_TRUE(w.ListStoredObjects(QStringLiteral("dukanor1_demo"), objects)) << w.LastErrorMsg().toStdString();
        EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [](const TDbStoredObject &o) {
            return o.Kind == TDbStoredObject::okProcedure;
        }));
    }

    // The second computer's first start: the server window, in the program's first language
    // (Arabic). Root's password is refused from another computer, in words; then English is
    // chosen and the workstations' account typed.
    QString arabicTitle, englishTitle, keptServer;
    bool loginEnglish = false;
    Qt::LayoutDirection arabicDirection = Qt::LeftToRight, englishDirection = Qt::RightToLeft;
    onModal<TFrm_ServerName>([&](TFrm_ServerName *w) {
        arabicTitle = w->windowTitle();
        arabicDirection = w->layoutDirection();
        EXPECT_TRUE(w->RadArabic->isChecked());
        QApplication::processEvents();
        guitest::saveScreenshot(w, QStringLiteral("server-window-ar"));
        QTest::mouseClick(w->RadioButton2, Qt::LeftButton);
        typeOver(w->Edt_ServerName, shop.Address);
        typeOver(w->EditPort, QString::number(shop.Port));
        typeOver(w->Edt_UserName, QStringLiteral("root"));
        typeOver(w->Edt_UserPass, rootPassword);
        QTest::mouseClick(w->BtnOk, Qt::LeftButton);
        onModal<TFrm_ServerName>([&](TFrm_ServerName *w) {
            keptServer = w->Edt_ServerName->text();
            QTest::mouseClick(w->RadEnglish, Qt::LeftButton);
            englishTitle = w->windowTitle();
            englishDirection = w->layoutDirection();
            EXPECT_EQ(w->RadioButton2->text(), QStringLiteral("Another Computer"));
            EXPECT_TRUE(w->RadEnglish->isChecked() && !w->RadArabic->isChecked());
            typeOver(w->Edt_UserName, QStringLiteral("dukanor"));
            typeOver(w->Edt_UserPass, password);
            // Laid out again in the new direction, as a person sees it.
            QApplication::processEvents();
            guitest::saveScreenshot(w, QStringLiteral("server-window-en"));
            QTest::mouseClick(w->BtnOk, Qt::LeftButton);
            // Then the log-in window, in the language chosen, on the first computer's company.
            onModal<TFrm_LogIn>([&](TFrm_LogIn *w) {
                loginEnglish = w->RadEnglish->isChecked() && w->layoutDirection() == Qt::LeftToRight;
                const int i = w->CmDbs->findText(QStringLiteral("demo"));
                EXPECT_GE(i, 0) << "the company is not offered";
                w->CmDbs->setCurrentIndex(i);
                typeOver(w->Edt_Name, QStringLiteral("demo"));
                typeOver(w->Edt_Password, demoPassword);
                QTest::keyClick(w->Edt_Password, Qt::Key_Return);
            });
        });
    });
    ASSERT_TRUE(StartProgram()) << Shown.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(arabicTitle, QStringLiteral("بيانات الخادم"));
    EXPECT_EQ(arabicDirection, Qt::RightToLeft);
    EXPECT_EQ(englishTitle, QStringLiteral("Server Informations"));
    EXPECT_EQ(englishDirection, Qt::LeftToRight);
    EXPECT_EQ(keptServer, shop.Address) << "the address typed is kept when the window comes again";
    EXPECT_TRUE(loginEnglish);
    // The one message: root refused, in Arabic, with the server's own reason.
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("تعذر الاتصال بالخادم %1:%2:\\nAccess denied for user 'root'")
                                        .arg(shop.Address, QString::number(shop.Port))))
        << Shown[0].toStdString();

    // Logged in through the workstations' account, from this computer's address.
    TAbstractDbEngine *e = AppBaseHelper->WorkEngine();
    ASSERT_TRUE(e && e->Connected());
    EXPECT_EQ(e->GetValue(QStringLiteral("SELECT CURRENT_USER()")).toString(), QStringLiteral("dukanor@%"));
    EXPECT_EQ(e->GetValue(QStringLiteral("SELECT USER()")).toString(), QStringLiteral("dukanor@") + shop.Peer);
    EXPECT_EQ(AppBaseHelper->WorkUser().LogedIn, true);
    // The server and the account are kept for the next start, in a file only the user reads.
    EXPECT_EQ(AppBaseHelper->GetServerName(), shop.Address);
    EXPECT_EQ(AppBaseHelper->GetServerUser(), QStringLiteral("dukanor"));
    EXPECT_EQ(AppBaseHelper->GetServerPort(), shop.Port);
    QFile kept(settingsFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_FALSE(kept.readAll().contains(password.toUtf8()));
    EXPECT_EQ(kept.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // What the program does from a workstation beyond the day's work: a new company (New
    // Database), and the first computer's routines made in a database made as the year close
    // makes the next year's.
    EXPECT_TRUE(AppBaseHelper->CreateCompanyDb(QStringLiteral("dukanor1_branch2")));
    ASSERT_GE(e->ExecuteSimpleQuery(
                  QStringLiteral("CREATE DATABASE dukanor1_2026 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")),
              0);
    for (const TDbStoredObject &o : objects) {
        if (o.Kind != TDbStoredObject::okTrigger && o.Kind != TDbStoredObject::okView) {
            EXPECT_TRUE(e->CreateStoredObject(QStringLiteral("dukanor1_2026"), o)) << o.Name.toStdString();
        }
    }

    // The account has no more than that: no other database, no server accounts.
    TEngineMySql other;
    other.Iniate(shop.Address, QStringLiteral("dukanor"), password, QString());
    other.SetPort(shop.Port);
    other.Connect();
    ASSERT_TRUE(other.Connected());
    EXPECT_LT(other.ExecuteSimpleQuery(QStringLiteral("CREATE DATABASE shop_books")), 0);
    EXPECT_LT(other.ExecuteSimpleQuery(QStringLiteral("SELECT COUNT(*) FROM mysql.user")), 0);
    EXPECT_LT(other.ExecuteSimpleQuery(QStringLiteral("CREATE USER spare IDENTIFIED BY 'x'")), 0);
    EXPECT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('\n')).toStdString();
}

// The server shared again with other addresses: the workstations the new addresses cover go on
// logging in, those they leave out are refused. The server matches a computer to the narrowest
// account of its address, so an account of earlier, narrower addresses that a wider share
// locked refused the very computers the wider one lets in. The shop's computer logs in from its
// own loopback address (127.0.0.1, with the client and the password file share wrote); this
// computer from its address on the shop's network.
TEST_F(SecondWorkstationTest, SharedAgainTheWorkstationsTheNewAddressesCoverStayIn)
{
    ShopComputer shop;
    if (!shop.Possible)
        GTEST_SKIP() << "no network namespace here (needs root): the shop's second computer cannot be made";
    ASSERT_TRUE(shop.Ok && shop.Port > 0 && !shop.Address.isEmpty());
    const QString db = shop.Dir + QStringLiteral("/db");

    // The account the shop's own computer logs in as over 127.0.0.1, or the server's refusal.
    auto fromLoopback = [&] {
        QString out;
        shop.Run({QStringLiteral("mariadb"), QStringLiteral("--defaults-file=") + db + QStringLiteral("/workstations.cnf"),
                  QStringLiteral("--protocol=tcp"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                  QStringLiteral("-P"), QString::number(shop.Port), QStringLiteral("-N"), QStringLiteral("-B"),
                  QStringLiteral("-e"), QStringLiteral("SELECT CURRENT_USER()")},
                 out);
        return out.trimmed();
    };
    // The account this computer logs in as, as the program connects, or the server's refusal.
    auto fromShopNetwork = [&] {
        TEngineMySql w;
        w.Iniate(shop.Address, QStringLiteral("dukanor"), shop.PasswordIn(QStringLiteral("workstations.cnf")), QString());
        w.SetPort(shop.Port);
        try {
            w.Connect();
        } catch (const std::exception &x) {
            return QString::fromUtf8(x.what());
        }
        return w.Connected() ? w.GetValue(QStringLiteral("SELECT CURRENT_USER()")).toString() : w.LastErrorMsg();
    };

    const struct
    {
        const char *Hosts;     // what share is given (empty: every address)
        const char *Loopback;  // the account 127.0.0.1 logs in as, or a piece of the refusal
        const char *Network;   // the same for this computer
    } steps[] = {
        {"127.0.0.%", "dukanor@127.0.0.%", "is not allowed to connect"},
        // Wider: the narrower account stays open, and this computer comes in too.
        {"", "dukanor@127.0.0.%", "dukanor@%"},
        // Narrower: the wider accounts are left out and locked.
        {"127.0.0.1", "dukanor@127.0.0.1", "this account is locked"},
        // Every address again: the accounts it covers are opened again.
        {"%", "dukanor@127.0.0.1", "dukanor@%"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.Hosts);
        QStringList command{testenv::sourceDir() + QStringLiteral("/scripts/db-server"), QStringLiteral("share"), db};
        if (*s.Hosts)
            command << QString::fromLatin1(s.Hosts);
        QString said;
        ASSERT_TRUE(shop.Run(command, said)) << said.toStdString();
        const QString loopback = fromLoopback();
        EXPECT_TRUE(loopback.contains(QString::fromLatin1(s.Loopback))) << loopback.toStdString();
        const QString network = fromShopNetwork();
        EXPECT_TRUE(network.contains(QString::fromLatin1(s.Network))) << network.toStdString();
    }
    // A new password (the password file removed): every account the share keeps open takes it.
    const QString old = shop.PasswordIn(QStringLiteral("workstations.cnf"));
    ASSERT_TRUE(QFile::remove(db + QStringLiteral("/workstations.cnf")));
    QString said;
    ASSERT_TRUE(shop.Run({testenv::sourceDir() + QStringLiteral("/scripts/db-server"), QStringLiteral("share"), db},
                         said))
        << said.toStdString();
    const QString renewed = printedPassword(said);
    ASSERT_EQ(renewed.size(), 23) << said.toStdString();
    EXPECT_NE(renewed, old);
    EXPECT_EQ(fromLoopback(), QStringLiteral("dukanor@127.0.0.1"));
    EXPECT_EQ(fromShopNetwork(), QStringLiteral("dukanor@%"));
}
