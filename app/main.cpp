#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMenuBar>
#include <QTimer>
#include <memory>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>

#include "DemoCompany.h"
#include "ProgramStart.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "appcore/DataModule.h"
#include "appcore/RegisterAppcore.h"
#include "appcore/StartUp.h"
#include "appcore/WebHelper.h"
#include "appcore/UserPassword.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "appcore/login/Login.h"
#include "appcore/masterdata/UserPickers.h"
#include "controls/MsgBox.h"
#include "controls/RegisterControls.h"
#include "foundation/RegisterFoundation.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/db/EngineMySql.h"
#include "reportengine/RegisterReportEngine.h"
#include "documents/RegisterDocuments.h"
#include "stores/RegisterStores.h"
#include "stores/forms/UserStores.h"
#include "accounts/RegisterAccounts.h"
#include "trade/RegisterTrade.h"
#include "safes/RegisterSafes.h"
#include "einvoice/RegisterEinvoice.h"
#include "admin/RegisterAdmin.h"
#include "reports/RegisterReports.h"
#include "variants/RegisterVariants.h"
#include "foundation/files/FileUtils.h"
#include "foundation/ValueHelpers.h"
#include "foundation/resources/ResEngine.h"

namespace {

void print(const QString &s)
{
    std::fputs((s + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// The demo company: its database and user, then the owner's first set-up, made as the demo
// user would make it in the program's own windows. Answers the process exit code.
int createDemo(const QString &Server, int Port, const QString &User, const QString &Password,
               const QString &Name)
{
    QString db, pw, message;
    const TDemoDbResult made = MakeDemoDatabase({Server, Port, User, Password}, Name, db, pw, message);
    if (!message.isEmpty())
        print(message);
    if (made != ddMade)
        return made == ddExists ? 0 : 1;
    TDemoCompanyIds ids;
    QString why;
    if (!SetUpDemoCompany(db, pw, ids, why)) {
        print(QStringLiteral("Made the demo company database %1, but %2").arg(db, why));
        print(QStringLiteral("Log-in name: demo"));
        print(QStringLiteral("Password:    %1").arg(pw));
        return 1;
    }
    print(QStringLiteral("Made the demo company database %1: VAT at 15 %, a point of sale, the ledger with its "
                         "chart, a cash safe and a bank account, %2 items, a cash and a credit customer, a "
                         "supplier.")
              .arg(db, QString::number(ids.Items.size())));
    print(QStringLiteral("Log-in name: demo"));
    print(QStringLiteral("Password:    %1").arg(pw));
    return 0;
}

// The password of a MariaDB client option file ("password=" of its [client] section), as
// scripts/db-server keeps it beside the server's data.
QString passwordFromFile(const QString &FileName, bool &Ok)
{
    Ok = false;
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    bool inClient = false;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inClient = line == QLatin1String("[client]");
        else if (inClient && line.startsWith(QLatin1String("password="))) {
            Ok = true;
            return line.mid(9);
        }
    }
    return QString();
}


// Unattended runs (tests and scripted checks), switched on by the environment variable
// DUKANOR_AUTOMATION=1: every message is printed as a line "MSG: <text>" and answered with
// its first button instead of waiting for a person, and once the main window is up its
// title and menu are printed (with a picture of it to DUKANOR_SCREENSHOT when set) and the
// program is closed. Nothing else is scripted: log-in still goes through the local
// configuration's own silent log-in.
bool installAutomation()
{
    if (qEnvironmentVariable("DUKANOR_AUTOMATION") != QLatin1String("1"))
        return false;
    static ScopedHook<TMsgBox> hook;
    hook.Install(MsgBoxHookSlot(), [](const QString &Msg, TMsgBoxButtons Buttons, TMsgBoxIcon, const QString &,
                                      TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        print(QStringLiteral("MSG: ") + Msg);
        for (TMsgBoxButton b : {msbOk, msbYes, msbRetry, msbNo, msbCancel})
            if (Buttons.contains(b))
                return b;
        return msbOk;
    });
    // A refused silent log-in would wait in the log-in window: it is cancelled instead.
    static ScopedHook<std::function<bool(TAppBaseHelper *)>> login;
    login.Install(FLoginDialogFunc, [](TAppBaseHelper *) {
        print(QStringLiteral("LOGIN WINDOW: cancelled"));
        return false;
    });
    return true;
}

void reportAndClose(TGnrl_FrmBaseMain *Main)
{
    print(QStringLiteral("MAINWINDOW: %1").arg(FormClassNameOf(Main)));
    print(QStringLiteral("TITLE: %1").arg(Main->windowTitle()));
    QStringList tops;
    if (QMenuBar *bar = Main->ShownMenu())
        for (QAction *a : bar->actions())
            if (a->isVisible())
                tops << a->text();
    print(QStringLiteral("MENU: %1").arg(tops.join(QStringLiteral(" | "))));
    const QString shot = qEnvironmentVariable("DUKANOR_SCREENSHOT");
    if (!shot.isEmpty())
        Main->grab().save(shot);
    Main->close();
}

// A mode that is a window of its own (the local configuration editor of "CFG"): once it is
// up its class is printed and it is closed, so that the unattended run ends.
void reportAndCloseShownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            print(QStringLiteral("WINDOW: %1").arg(FormClassNameOf(w)));
            w->close();
            return;
        }
}

} // namespace

int main(int argc, char *argv[])
{
    // Printing the options or the version and making the demo database need no screen.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if ((a == "--help" || a == "-h" || a == "--help-all" || a == "--version" || a == "-v"
             || a == "--create-demo")
            && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
            && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TDukanorApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Qorvex"));
    QApplication::setApplicationName(QStringLiteral("Dukanor 1.0"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    RegisterProgramSubsystems();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Dukanor trading system"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption demo(QStringLiteral("create-demo"),
                                  QStringLiteral("Create the demo company database when it is missing, print its "
                                                 "log-in name and password, and end."));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("Database server for --create-demo."),
                                    QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Server port for --create-demo."),
                                  QStringLiteral("port"), QStringLiteral("3306"));
    const QCommandLineOption user(QStringLiteral("db-user"), QStringLiteral("Database account for --create-demo."),
                                  QStringLiteral("name"), QStringLiteral("root"));
    const QCommandLineOption passwordFile(
        QStringLiteral("password-file"),
        QStringLiteral("MariaDB client option file holding the password of the database account for --create-demo "
                       "(scripts/db-server keeps one as client.cnf beside the server's data); without it the "
                       "password comes from the environment variable DUKANOR_DB_PASSWORD."),
        QStringLiteral("file"));
    const QCommandLineOption demoName(QStringLiteral("demo-name"),
                                      QStringLiteral("Name of the demo company database after its prefix for "
                                                     "--create-demo (letters, digits and \"_\")."),
                                      QStringLiteral("name"), QStringLiteral("demo"));
    parser.addOption(demo);
    parser.addOption(demoName);
    parser.addOption(server);
    parser.addOption(port);
    parser.addOption(user);
    parser.addOption(passwordFile);
    // The program's own modes ("CFG", "POS", "MANAGE" ...) are passed through as they are.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.parse(QCoreApplication::arguments());
    // The program's own switches stay free (parse, not process), so the standard options
    // are answered here; each prints and ends.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        print(parser.helpText());
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(ProductMain + QLatin1Char(' ') + QCoreApplication::applicationVersion());
        return 0;
    }

    if (!AppLocalConfig) {
        AppLocalConfig = new TLocalConfig();
        try {
            AppLocalConfig->LoadDefaultFile();
        } catch (...) {
        }
    }
    // The shared HTTP manager exists before anything that sends requests.
    InstallWebHelper();
    HttpManager();
    // Damaged parts of the local configuration were left out; say so before going on.
    const QString configProblems = AppLocalConfig->LoadProblems().join(QLatin1Char('\n'));
    if (parser.isSet(demo)) {
        if (!configProblems.isEmpty())
            print(configProblems);
        QString password = qEnvironmentVariable("DUKANOR_DB_PASSWORD");
        if (parser.isSet(passwordFile)) {
            bool ok = false;
            password = passwordFromFile(parser.value(passwordFile), ok);
            if (!ok) {
                print(QStringLiteral("No password in %1").arg(parser.value(passwordFile)));
                return 1;
            }
        }
        const QString name = parser.value(demoName);
        static const QRegularExpression nameRule(QStringLiteral("^[A-Za-z0-9_]{1,40}$"));
        if (!nameRule.match(name).hasMatch()) {
            print(QStringLiteral("The demo database name may hold only letters, digits and \"_\""));
            return 1;
        }
        return createDemo(parser.value(server), parser.value(port).toInt(), parser.value(user), password, name);
    }
    InstallDefaultMsgBoxHook();
    const bool automated = installAutomation();
    if (!configProblems.isEmpty())
        MsgBox(configProblems, {msbOk}, msiWarning);

    // The named-SQL library beside the program: without it nothing can run.
    QString err;
    if (!CheckQueryDll(ProgQueryDllPath(), err)) {
        if (!QFileInfo::exists(ProgQueryDllPath()))
            err = QStringLiteral("File %1 not found").arg(QString::fromLatin1(ProgQueryDll));
        MsgBox(err, {msbOk}, msiNone);
        return 1;
    }

    TProgramSession session;
    const QStringList args = QCoreApplication::arguments().mid(1);
    SetStartUpArgs(args);
    if (automated && IsSwitchOrCommand(args, QStringLiteral("CFG")))
        QTimer::singleShot(0, [] { reportAndCloseShownWindow(); });
    bool ended = false;
    if (!session.Start(args, ended))
        return 0;
    TGnrl_FrmBaseMain *mainForm = session.ShowMainWindow();
    // The message loop runs until the main window closes.
    QObject::connect(mainForm, &QObject::destroyed, &app, [] { QCoreApplication::quit(); });
    if (automated)
        QTimer::singleShot(0, mainForm, [mainForm] { reportAndClose(mainForm); });
    return app.exec();
}
