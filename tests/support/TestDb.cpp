#include "support/TestDb.h"

#include <QCoreApplication>
#include <QFile>
#include <atomic>

namespace testdb {

namespace {
int readPort()
{
    QString dir = qEnvironmentVariable("DUKANOR_TEST_DB_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(DUKANOR_DEFAULT_TEST_DB_DIR);
    QFile f(dir + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromLatin1(f.readAll()).trimmed().toInt();
}
} // namespace

bool available() { return port() > 0; }
QString host() { return QStringLiteral("127.0.0.1"); }
int port()
{
    static const int p = readPort();
    return p;
}
QString user() { return QStringLiteral("root"); }
QString password() { return QString(); }

QString uniqueName(const QString &stem)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("t_%1_%2_%3").arg(stem).arg(QCoreApplication::applicationPid()).arg(++counter);
}

} // namespace testdb
