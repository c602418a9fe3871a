/*
 * Reads the test server's port, user and password from files in one folder and builds database
 * names. Each of the three is read at its first request and kept for the life of the process, so a
 * server that starts after port() has returned 0 stays unavailable to it.
 */
#include "support/TestDb.h"

#include "support/TestDirs.h"

#include <QCoreApplication>
#include <QFile>
#include <atomic>

namespace testdb {

namespace {
QString serverDir()
{
    const QString dir = qEnvironmentVariable("DUKANOR_TEST_DB_DIR");
    return dir.isEmpty() ? QString::fromUtf8(testdirs::testDbDir()) : dir;
}

int readPort()
{
    QFile f(serverDir() + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Text that is not a number gives 0, the same answer as a missing file.
    return QString::fromLatin1(f.readAll()).trimmed().toInt();
}

// A key of the [client] section of the server's password file (scripts/db-server).
QString clientOption(const QString &Key, const QString &Default)
{
    QFile f(serverDir() + QStringLiteral("/client.cnf"));
    if (!f.open(QIODevice::ReadOnly))
        return Default;
    bool inClient = false;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Keys count only below [client], with no blank before the equals sign; the first match
        // wins.
        if (line.startsWith(QLatin1Char('[')))
            inClient = line == QLatin1String("[client]");
        else if (inClient && line.startsWith(Key + QLatin1Char('=')))
            return line.mid(Key.size() + 1);
    }
    return Default;
}
} // namespace

bool available() { return port() > 0; }
QString dataDir() { return serverDir() + QStringLiteral("/data"); }
QString host() { return QStringLiteral("127.0.0.1"); }
int port()
{
    static const int p = readPort();
    return p;
}
QString user()
{
    static const QString u = clientOption(QStringLiteral("user"), QStringLiteral("root"));
    return u;
}
QString password()
{
    static const QString p = clientOption(QStringLiteral("password"), QString());
    return p;
}

QString uniqueName(const QString &stem)
{
    static std::atomic<int> counter{0};
    // The first call with stem "orders" in process 412 gives "t_orders_412_1".
    return QStringLiteral("t_%1_%2_%3").arg(stem).arg(QCoreApplication::applicationPid()).arg(++counter);
}

} // namespace testdb
