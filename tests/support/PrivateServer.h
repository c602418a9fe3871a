#pragma once

// A MariaDB server of a test's own, for tests that stop and start a server: the shared
// server of the test run is never stopped, since other test programs use it at the same
// time. Started through the fixture script in a folder of the build tree, stopped and
// removed when the object ends.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "foundation/db/EngineMySql.h"
#include "support/TestDb.h"
#include "support/TestEnv.h"

namespace testdb {

class PrivateServer
{
public:
    // Options: the server's own options for this server, blank-separated (a setting the
    // shared server does not have, such as one read only at the server's start).
    explicit PrivateServer(const QString &Name, const QString &Options = QString())
        : Dir(testenv::buildDir() + QStringLiteral("/%1-%2").arg(Name).arg(QCoreApplication::applicationPid())),
          FOptions(Options)
    {
        Ok = run(QStringLiteral("tests/dbfixture"), {QStringLiteral("start"), Dir});
        QFile f(Dir + QStringLiteral("/port"));
        if (f.open(QIODevice::ReadOnly))
            Port = QString::fromLatin1(f.readAll()).trimmed().toInt();
        QFile c(Dir + QStringLiteral("/client.cnf"));
        if (c.open(QIODevice::ReadOnly))
            for (const QByteArray &line : c.readAll().split('\n'))
                if (line.startsWith("password="))
                    Password = QString::fromUtf8(line.mid(9)).trimmed();
        Ok = Ok && Port > 0 && !Password.isEmpty();
    }
    ~PrivateServer() { run(QStringLiteral("tests/dbfixture"), {QStringLiteral("stop"), Dir}); }
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    bool Stop() { return run(QStringLiteral("scripts/db-server"), {QStringLiteral("stop"), Dir}); }
    bool Start()
    {
        return run(QStringLiteral("scripts/db-server"), {QStringLiteral("start"), Dir, QString::number(Port)});
    }
    bool Restart() { return Stop() && Start(); }
    // Starts the server again without naming a port, as the README tells a person to; what
    // the script said in Said.
    bool StartWithoutPort(QString &Said)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(testenv::sourceDir() + QStringLiteral("/scripts/db-server"), {QStringLiteral("start"), Dir});
        const bool ok = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        Said = QString::fromUtf8(p.readAll());
        return ok;
    }

    // Connects E to this server as root; whether it is connected.
    bool ConnectAsRoot(TEngineMySql &E) const
    {
        E.Iniate(host(), QStringLiteral("root"), Password, QString());
        E.SetPort(Port);
        E.Connect();
        return E.Connected();
    }
    // Connects E as root in a new database of the name, one statement per call as the
    // program connects.
    bool ConnectInNewDatabase(TEngineMySql &E, const QString &Db) const
    {
        if (!ConnectAsRoot(E))
            return false;
        return E.ExecuteSimpleQuery(QStringLiteral("CREATE DATABASE `%1`").arg(Db)) >= 0 && E.UseDatabase(Db);
    }

    QString Dir;
    int Port = 0;
    QString Password;
    bool Ok = false;

private:
    QString FOptions;
    bool run(const QString &Script, const QStringList &Args) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        if (!FOptions.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DUKANOR_DB_SERVER_OPTIONS"), FOptions);
            p.setProcessEnvironment(env);
        }
        p.start(testenv::sourceDir() + QLatin1Char('/') + Script, Args);
        return p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

} // namespace testdb
