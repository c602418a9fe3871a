#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>

#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "appcore/DataModule.h"
#include "appcore/RegisterAppcore.h"
#include "appcore/StartUp.h"
#include "appcore/UserPassword.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/login/Login.h"
#include "controls/MsgBox.h"
#include "controls/RegisterControls.h"
#include "foundation/RegisterFoundation.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/files/FileUtils.h"
#include "foundation/resources/ResEngine.h"

namespace {

void print(const QString &s)
{
    std::fputs((s + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// Makes the demo company database on a server when it is missing, with a user of the main
// branch and a random password, and points the local configuration at it. Answers the
// process exit code.
int createDemo(const QString &Server, int Port, const QString &User, const QString &Password)
{
    const QString dll = ProgQueryDllPath();
    TEngineMySql engine;
    engine.SetServerName(Server);
    engine.SetPort(Port);
    engine.SetUserName(User);
    engine.SetPassward(Password);
    engine.SetMltiStatements(true);
    try {
        engine.Connect();
    } catch (const std::exception &e) {
        print(QStringLiteral("Cannot connect to %1:%2: %3")
                  .arg(Server, QString::number(Port), QString::fromStdString(e.what()).trimmed()));
        return 1;
    }
    TAppHelper helper;
    helper.SetDbEngine(&engine);
    helper.MyAppEngine()->SetQueryDll(dll);
    const QString db = helper.GetDatabaseId() + QStringLiteral("demo");

    AppLocalConfig->SetValue(QStringLiteral("SERVER"), Server);
    AppLocalConfig->SetValue(QStringLiteral("Port"), QString::number(Port));
    AppLocalConfig->SetValue(QStringLiteral("DbUser"), User);
    AppLocalConfig->SetValue(QStringLiteral("DbPass"), Password);
    AppLocalConfig->SetValue(QStringLiteral("LastDb"), db);
    const QString cfgFile = AppLocalConfig->WorkFile().isEmpty()
                                ? ProgramDataDir() + QLatin1Char('/') + ProgramBaseName() + QStringLiteral(".txt")
                                : AppLocalConfig->WorkFile();
    if (!AppLocalConfig->Save(cfgFile))
        print(QStringLiteral("Cannot write the local configuration"));

    if (engine.GetValue(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(db)).isValid()) {
        print(QStringLiteral("The demo company database %1 exists; log in as \"demo\" with the password shown when it "
                             "was made.")
                  .arg(db));
        return 0;
    }
    if (!helper.CreateCompanyDb(db)) {
        print(QStringLiteral("Cannot create the demo company database %1: %2").arg(db, engine.LastErrorMsg()));
        return 1;
    }
    // A readable random password: eight characters without look-alikes.
    const QString chars = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    QString pw;
    for (int i = 0; i < 8; ++i)
        pw += chars.at(int(QRandomGenerator::system()->bounded(chars.size())));
    const QString salt = TUserPassword::NewSalt();
    const int n = engine.ExecuteSimpleQueryX(
        QStringLiteral("INSERT INTO admn_users (UserName, UserPassword, UserSalt, RuleId, BranchId, UserRealName) "
                       "VALUES ('demo', '%1', '%2', 1, 1, 'Demo user')")
            .arg(TUserPassword::Hash(pw, salt), salt),
        db);
    if (n < 0) {
        print(QStringLiteral("Cannot add the demo user: %1").arg(engine.LastErrorMsg()));
        return 1;
    }
    print(QStringLiteral("Made the demo company database %1.").arg(db));
    print(QStringLiteral("Log-in name: demo"));
    print(QStringLiteral("Password:    %1").arg(pw));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Printing the options and making the demo database need no screen.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if ((a == "--help" || a == "-h" || a == "--create-demo") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
            && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TDukanorApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Qorvex"));
    QApplication::setApplicationName(QStringLiteral("Dukanor 1.0"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    registerFoundation();
    registerControls();
    registerAppcore();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Dukanor trading system"));
    parser.addHelpOption();
    const QCommandLineOption demo(QStringLiteral("create-demo"),
                                  QStringLiteral("Create the demo company database when it is missing, print its "
                                                 "log-in name and password, and end."));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("Database server for --create-demo."),
                                    QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Server port for --create-demo."),
                                  QStringLiteral("port"), QStringLiteral("3306"));
    const QCommandLineOption user(QStringLiteral("db-user"), QStringLiteral("Database account for --create-demo."),
                                  QStringLiteral("name"), QStringLiteral("root"));
    parser.addOption(demo);
    parser.addOption(server);
    parser.addOption(port);
    parser.addOption(user);
    // The program's own modes ("CFG", "POS", "MANAGE" ...) are passed through as they are.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("help"))) {
        print(parser.helpText());
        return 0;
    }

    if (!AppLocalConfig) {
        AppLocalConfig = new TLocalConfig();
        try {
            AppLocalConfig->LoadDefaultFile();
        } catch (...) {
        }
    }
    if (parser.isSet(demo))
        return createDemo(parser.value(server), parser.value(port).toInt(), parser.value(user),
                          qEnvironmentVariable("DUKANOR_DB_PASSWORD"));

    QString err;
    if (!CheckQueryDll(ProgQueryDllPath(), err)) {
        MsgBox(err);
        return 1;
    }

    InstallDefaultMsgBoxHook();
    const QStringList args = QCoreApplication::arguments().mid(1);
    Command = args.isEmpty() ? QString() : args.first().toUpper();

    TAppHelper helper;
    helper.OnLoginDoneFunc = OnLoginDone;
    helper.FShowServerDialog = ShowServerDialog;
    helper.SetCheckDbVer(true);
    AppTitle += QCoreApplication::applicationVersion();

    TDataModule1 dataModule;
    dataModule.Create();
    if (!helper.WorkUser().LogedIn)
        return 0;

    QApplication::setApplicationDisplayName(AppTitle);
    // The back-office main window is not built yet: an empty frame with the MDI area in
    // which the windows open.
    QMainWindow mainWindow;
    mainWindow.setObjectName(QStringLiteral("Frm_Main"));
    mainWindow.setWindowTitle(AppTitle + QStringLiteral(" - ") + helper.WorkUser().UserName);
    mainWindow.setCentralWidget(new QMdiArea(&mainWindow));
    mainWindow.resize(1024, 700);
    SetApplicationMainForm(&mainWindow);
    mainWindow.show();
    return app.exec();
}
