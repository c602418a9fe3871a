#include "support/TestDbEngine.h"

#include <QStringList>
#include <stdexcept>

#include "support/TestDb.h"

namespace testdb {

namespace {
// Drops the databases made by this program when it ends.
struct Dropper
{
    QStringList names;
    ~Dropper()
    {
        if (names.isEmpty())
            return;
        try {
            auto engine = serverEngine();
            engine->Connect();
            for (const QString &n : std::as_const(names))
                engine->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(n));
        } catch (...) {
        }
    }
};

Dropper &dropper()
{
    static Dropper d;
    return d;
}
} // namespace

std::unique_ptr<TEngineMySql> serverEngine()
{
    auto engine = std::make_unique<TEngineMySql>();
    engine->Iniate(host(), user(), password(), QString());
    engine->SetPort(port());
    return engine;
}

std::unique_ptr<TEngineMySql> connectEngine(const QString &stem, QString *dbName)
{
    if (!available())
        throw std::runtime_error("the test database server is not running");
    auto engine = serverEngine();
    engine->Connect();
    // Made after the client library is loaded, so that it ends before the library does.
    Dropper &d = dropper();
    const QString name = uniqueName(stem);
    if (engine->ExecuteSimpleQuery(
            QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(name))
        < 0)
        throw std::runtime_error("cannot create the test database");
    d.names << name;
    if (!engine->OpenDatabase(name))
        throw std::runtime_error("cannot select the test database");
    if (dbName)
        *dbName = name;
    return engine;
}

} // namespace testdb
