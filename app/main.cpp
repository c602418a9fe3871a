#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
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
#include "appcore/WebHelper.h"
#include "appcore/UserPassword.h"
#include "appcore/forms/FormClasses.h"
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
    QString dllErr;
    if (!CheckQueryDll(dll, dllErr)) {
        print(dllErr);
        return 1;
    }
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

    registerFoundation();
    registerControls();
    registerAppcore();
    registerReportEngine();
    registerDocuments();
    registerStores();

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
    parser.addOption(demo);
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
        return createDemo(parser.value(server), parser.value(port).toInt(), parser.value(user), password);
    }
    if (!configProblems.isEmpty())
        MsgBox(configProblems, {msbOk}, msiWarning);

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
    registerUserPickers();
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
    // The window system puts the program's name (the display name) after every window's
    // title, so the main window names only the user.
    mainWindow.setWindowTitle(helper.WorkUser().UserName);
    mainWindow.setCentralWidget(new QMdiArea(&mainWindow));
    mainWindow.resize(1024, 700);
    SetApplicationMainForm(&mainWindow);
    mainWindow.show();
    return app.exec();
}
