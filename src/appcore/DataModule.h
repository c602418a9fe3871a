#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>

#include "foundation/ScopedHook.h"
#include "foundation/db/EngineMySql.h"

// The one non-visual container the program makes before any window: it owns the database
// engine, starts the connection and the log-in through the application helper, announces
// the ready database, posts the one-second time message to every window, pings a remote
// server every 30 seconds, shows exceptions that reach the application and reads the
// window colours.
class TBaseDataModule : public QObject
{
public:
    explicit TBaseDataModule(QObject *AOwner = nullptr);
    ~TBaseDataModule() override;

    // The base steps of the constructor (so that a descendant can act before and after).
    virtual void Create();
    virtual TAbstractDbEngine *GetDbEngine();
    virtual void DoInitialization();
    virtual void LogMsg(const QString &FuncName, const QString &Msg);
    virtual QString ClassName() const { return QStringLiteral("TBaseDataModule"); }

    TEngineMySql *Engine1() const { return FEngine.get(); }
    QTimer &MyTimer() { return FMyTimer; }
    QTimer &tmrDbPing() { return FDbPing; }
    int TimerCount = 0;

    void MTimer1Timer();
    void tmrDbPingTimer();
    // Shows an exception that reached the application with the error icon; the program
    // goes on. When the server was lost on the way, the reconnection question follows.
    static void AppException(const std::exception &E);
    // The server is gone (Error: what the engine said): shows the error unless ErrorShown,
    // then makes a new connection into the working database, asking "Try Again ?" while
    // that fails; No ends the program. One at a time: true when connected again.
    bool ConnectionLost(const QString &Error, bool ErrorShown = false);
    // Whether the engine has no usable connection now.
    bool ServerLost();
    // True while timer work must wait: a message is up or the connection is being made
    // again.
    bool TimerWorkWaits() const;
    void CreateSkin();
    // A help request of the windows: the web-help address of the command and the window's
    // help number, shown in the program's web window; the classic help is never called.
    bool OnRouteHelp(int Command, const QString &Data, bool &CallHelp);
    static QString HelpAddress(int Command, const QString &Data);
    // The database image list for a screen of that width (at most 800 pixels: 16-pixel
    // pictures, else 24).
    static int ChooseDbImgList(int ScreenWidth);

protected:
    std::unique_ptr<TEngineMySql> FEngine;
    QTimer FMyTimer;
    QTimer FDbPing;
    bool FReconnecting = false;
    // The application's exception hook while this module is the program's.
    ScopedHook<std::function<void(const std::exception &)>> FAppExceptionHook;
    // The engine every business object made without one of its own works on.
    ScopedHook<TAbstractDbEngine *> FWorkEngineHook;

private:
    // A new connection into the working database; false with Error set when none.
    bool reconnect(QString &Error);
};

// The program's data module.
class TDataModule1 : public TBaseDataModule
{
public:
    explicit TDataModule1(QObject *AOwner = nullptr);
    void Create() override;
    QString ClassName() const override { return QStringLiteral("TDataModule1"); }
};

// The global data module of the program.
extern TBaseDataModule *DataModule1;

// Indices of the helper's image lists made by the data module, -1 until made.
extern int DbImgList16, DbImgList24, DbImgListIndex, DocStateImgListIndex, TreeImgListIndex;
// The path of the web help after its host, and where a help address is shown (the web
// window installs itself here).
extern QString HelpUrl;
extern std::function<void(const QString &Url)> WebMsg;

// Posts a program message to every window of the program: the top-level windows and the
// children of the main window's MDI area.
void PostToAllForms(int Msg, qint64 WParam = 0, qint64 LParam = 0);

// The program's application object: an exception thrown out of an event handler is shown
// through the data module's handler instead of ending the program.
class TDukanorApplication : public QApplication
{
public:
    TDukanorApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *Receiver, QEvent *Event) override;
};

// Runs Fn; an exception it throws goes to OnAppException and the answer is false.
bool CallGuarded(const std::function<bool()> &Fn);

// Where an exception that reached the application goes; the data module installs
// TBaseDataModule::AppException.
extern std::function<void(const std::exception &E)> OnAppException;
