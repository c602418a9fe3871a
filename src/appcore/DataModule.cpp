#include "appcore/DataModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "appcore/StartUp.h"
#include "appcore/forms/BaseForm.h"
#include "appcore/login/Login.h"
#include "controls/AppMessage.h"
#include "controls/MsgBox.h"
#include "foundation/DbObject.h"

TBaseDataModule *DataModule1 = nullptr;
int DbImgList16 = -1, DbImgList24 = -1, DbImgListIndex = -1, DocStateImgListIndex = -1, TreeImgListIndex = -1;
QString HelpUrl = QStringLiteral("brisol/amber");
std::function<void(const QString &)> WebMsg;
std::function<void(const std::exception &)> OnAppException;

void PostToAllForms(int Msg, qint64 WParam, qint64 LParam)
{
    for (QWidget *w : TAppBaseEngine::AppWindows())
        PostAppMessage(w, Msg, WParam, LParam);
}

bool TDukanorApplication::notify(QObject *Receiver, QEvent *Event)
{
    return CallGuarded([&] { return QApplication::notify(Receiver, Event); });
}

bool CallGuarded(const std::function<bool()> &Fn)
{
    try {
        return Fn();
    } catch (const std::exception &e) {
        if (OnAppException)
            OnAppException(e);
        else
            qWarning("Unhandled exception: %s", e.what());
    } catch (...) {
        if (OnAppException)
            OnAppException(std::runtime_error("Unknown error"));
        else
            qWarning("Unhandled exception of an unknown kind");
    }
    return false;
}

TBaseDataModule::TBaseDataModule(QObject *AOwner) : QObject(AOwner)
{
    FEngine = std::make_unique<TEngineMySql>();
    FEngine->SetServerName(QStringLiteral("LocalHost"));
    FEngine->SetServerType(QStringLiteral("MySql"));
    FEngine->SetUserName(QStringLiteral("root"));
    FEngine->SetPort(3306);
    FEngine->OnLogNotify = [](QObject *, TSqlCommands Kind, const QString &Sql) {
        if (AppBaseHelper && AppBaseHelper->MyAppEngine())
            AppBaseHelper->MyAppEngine()->LogSqlCommand(int(Kind), Sql);
    };
    FMyTimer.setInterval(1000);
    QObject::connect(&FMyTimer, &QTimer::timeout, this, [this] { MTimer1Timer(); });
    FDbPing.setInterval(30000);
    QObject::connect(&FDbPing, &QTimer::timeout, this, [this] { tmrDbPingTimer(); });
    if (!DataModule1)
        DataModule1 = this;
}

TBaseDataModule::~TBaseDataModule()
{
    FMyTimer.stop();
    FDbPing.stop();
    if (AppBaseHelper && AppBaseHelper->WorkEngine() == FEngine.get())
        AppBaseHelper->SetDbEngine(nullptr);
    if (DataModule1 == this)
        DataModule1 = nullptr;
}

void TBaseDataModule::Create()
{
    TimerCount = 0;
    LogMsg(QStringLiteral("Create"), QStringLiteral("inherited Create() - 1"));
    FMyTimer.start();
    FDbPing.start();
    LogMsg(QStringLiteral("Create"), QStringLiteral("inherited Create() - 2"));
    if (AppBaseHelper) {
        DbImgList16 = AppBaseHelper->AddImgList(QStringLiteral("BMP_DB16"), 16, 16);
        DbImgList24 = AppBaseHelper->AddImgList(QStringLiteral("BMP_DB24"), 24, 24);
        const QScreen *scr = QGuiApplication::primaryScreen();
        DbImgListIndex = ChooseDbImgList(scr ? scr->size().width() : 1024) == 16 ? DbImgList16 : DbImgList24;
    }
    FAppExceptionHook.Install(OnAppException, &TBaseDataModule::AppException);
    CreateSkin();
    if (AppBaseHelper)
        AppBaseHelper->SetWorkEngine(FEngine.get());
    // Documents, modules and the windows' objects are made without an engine and take the
    // program's one.
    FWorkEngineHook.Install(WorkDbEngine, FEngine.get());
    FEngine->SetHostApplication(QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QLatin1Char(' ')
                                + QCoreApplication::applicationVersion());
    if (!FEngine->ServerName().isEmpty() && FEngine->Connected()) {
        DoInitialization();
        FEngine->SetLogCommands(false);
    } else {
        AppTerminate();
    }
}

TAbstractDbEngine *TBaseDataModule::GetDbEngine()
{
    LogMsg(QStringLiteral("GetDbEngine"), QStringLiteral("GetDbEngine"));
    return FEngine.get();
}

void TBaseDataModule::DoInitialization()
{
    DbReadyNotifier().Signal(FEngine.get());
}

void TBaseDataModule::LogMsg(const QString &FuncName, const QString &Msg)
{
    if (!AppBaseHelper)
        return;
    // One JSON line named after the data module's own class; the writer escapes the texts.
    auto json = [](const QString &v) {
        const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(a.mid(1, a.size() - 2));
    };
    AppBaseHelper->LogMsg(QStringLiteral("{\"t\":\"0\", \"s\":%1, \"Msg\":%2}")
                              .arg(json(ClassName() + QLatin1Char('.') + FuncName), json(Msg)));
}

bool TBaseDataModule::TimerWorkWaits() const
{
    return FReconnecting || MsgBoxesShowing() > 0;
}

void TBaseDataModule::MTimer1Timer()
{
    // A message waits in its own event loop, where this timer goes on firing: the windows'
    // one-second work (which may meet a lost server and show a message of its own) waits
    // until the message is answered.
    if (TimerWorkWaits())
        return;
    ++TimerCount;
    PostToAllForms(AppMsg::TimeTick);
}

void TBaseDataModule::tmrDbPingTimer()
{
    if (FEngine->ServerName().toUpper() == QLatin1String("LOCALHOST")) {
        // A local server does not drop idle connections.
        FDbPing.stop();
        return;
    }
    // Inside a transaction the statements of its owner meet a lost server themselves (and
    // fail the transaction); a new connection is made only outside one.
    if (TimerWorkWaits() || FEngine->InTransaction())
        return;
    // The engine makes a lost connection again by itself when the server is back; only
    // when that fails is the user told and asked.
    if (FEngine->Ping())
        return;
    ConnectionLost(FEngine->ErrorMsg().trimmed());
}

bool TBaseDataModule::ServerLost()
{
    return !FEngine->Connected() || !FEngine->Ping();
}

bool TBaseDataModule::reconnect(QString &Error)
{
    const QString db = AppBaseHelper && !AppBaseHelper->WorkDb().isEmpty() ? AppBaseHelper->WorkDb() : FEngine->CurrentDb();
    // The engine's error event would start the helper's own reconnection loop.
    auto onError = std::move(FEngine->OnError);
    FEngine->OnError = nullptr;
    Error.clear();
    try {
        FEngine->ReConnect();
    } catch (const std::exception &e) {
        Error = QString::fromStdString(e.what()).trimmed();
    }
    bool ok = Error.isEmpty() && FEngine->Connected() && FEngine->Ping();
    if (ok && !db.isEmpty() && FEngine->CurrentDb() != db)
        ok = FEngine->OpenDatabase(db);
    if (!ok && Error.isEmpty())
        Error = FEngine->ErrorMsg().trimmed();
    FEngine->OnError = std::move(onError);
    return ok;
}

bool TBaseDataModule::ConnectionLost(const QString &Error, bool ErrorShown)
{
    if (FReconnecting)
        return false;
    FReconnecting = true;
    if (!ErrorShown)
        MsgBox(AppBaseHelper ? AppBaseHelper->ServerErrorText(0, Error) : Error, {msbOk}, msiError);
    if (FEngine->InTransaction()) {
        // A new connection would lose the open transaction's place: its owner fails the
        // save and closes it; the next ping or statement outside it connects again.
        FReconnecting = false;
        return false;
    }
    QString error = Error;
    bool ok = false;
    while (!(ok = reconnect(error))) {
        const QString question = AppBaseHelper ? AppBaseHelper->ServerLostQuestion(error)
                                               : error + QStringLiteral("\\n\\nTry again?");
        if (MsgBox(question, {msbYes, msbNo}, msiQuestion) != msbYes) {
            AppTerminate();
            break;
        }
    }
    FReconnecting = false;
    if (ok)
        PostToAllForms(AppMsg::DbReconnected);
    return ok;
}

int TBaseDataModule::ChooseDbImgList(int ScreenWidth)
{
    return ScreenWidth <= 800 ? 16 : 24;
}

QString TBaseDataModule::HelpAddress(int Command, const QString &Data)
{
    // The host is the installation's (local key "HelpHost").
    QString url = AppLocalConfig ? AppLocalConfig->GetValue(QStringLiteral("HelpHost")) : QString();
    if (HelpUrl.isEmpty())
        return url;
    url += QLatin1Char('/') + HelpUrl + QStringLiteral("/index.php");
    switch (Command) {
    case 1:
    case 8:
        url += QStringLiteral("?o=page&id=") + Data;
        break;
    case 257:
        url += QStringLiteral("?o=keywords");
        break;
    default:
        break;
    }
    return url;
}

bool TBaseDataModule::OnRouteHelp(int Command, const QString &Data, bool &CallHelp)
{
    CallHelp = false;
    if (WebMsg)
        WebMsg(HelpAddress(Command, Data));
    return true;
}

void TBaseDataModule::AppException(const std::exception &E)
{
    const QString msg = QString::fromStdString(E.what());
    // A database error is said in the working language, the server's text below it.
    MsgBox(dynamic_cast<const EDbFatalError *>(&E) && AppBaseHelper ? AppBaseHelper->ServerErrorText(0, msg) : msg,
           {msbOk}, msiError);
    // A statement that met a lost server raised: the user is asked to try again here, once,
    // not by every timer tick that meets the server gone.
    if (DataModule1 && DataModule1->Engine1() && AppBaseHelper && AppBaseHelper->WorkEngine() == DataModule1->Engine1()
        && DataModule1->ServerLost())
        DataModule1->ConnectionLost(msg.trimmed(), true);
}

void TBaseDataModule::CreateSkin()
{
    LogMsg(QStringLiteral("CreateSkin"), QStringLiteral("Start"));
    // Skins are not supported; the colours of the "WINDOW" section still apply.
    const QString ini = ProgramDataDir() + QLatin1Char('/') + ProgramBaseName() + QStringLiteral(".ini");
    if (QFileInfo::exists(ini)) {
        QSettings s(ini, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("WINDOW"));
        // Colours are Windows colour numbers (0x00BBGGRR).
        auto read = [&s](const char *key, QColor &c) {
            bool ok = false;
            const uint v = s.value(QLatin1String(key)).toString().toUInt(&ok, 0);
            if (ok)
                c = QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
        };
        read("Color", AppWindowColor);
        read("GFixedColor", GFixedColor);
        read("GFixedFontColor", GFixedFontColor);
        read("GActiveColor", GActiveColor);
        read("GActiveFontColor", GActiveFontColor);
        read("GRowSpanColor1", GRowSpanColor1);
        read("GRowSpanFColor1", GRowSpanFColor1);
        read("GRowSpanColor2", GRowSpanColor2);
        read("GRowSpanFColor2", GRowSpanFColor2);
    }
    LogMsg(QStringLiteral("CreateSkin"), QStringLiteral("End"));
}

TDataModule1::TDataModule1(QObject *AOwner) : TBaseDataModule(AOwner) {}

void TDataModule1::Create()
{
    QApplication::setApplicationDisplayName(AppTitle);
    TBaseDataModule::Create();
    if (AppBaseHelper) {
        DocStateImgListIndex = AppBaseHelper->AddImgList(QStringLiteral("BMP_DOC_STATE"), 24, 24);
        TreeImgListIndex = AppBaseHelper->AddImgList(QStringLiteral("BMP_TREE_ICONS"), 16, 16);
    }
}
