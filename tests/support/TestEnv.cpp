#include "support/TestEnv.h"

#include <QDir>
#include <memory>

namespace testenv {

namespace {
std::unique_ptr<QTemporaryDir> gScratch;

QString envDir(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}
} // namespace

QString sharedDir() { return envDir("DUKANOR_SHARED_DIR", QStringLiteral(DUKANOR_DEFAULT_SHARED_DIR)); }
QString buildDir() { return envDir("DUKANOR_BUILD_DIR", QStringLiteral(DUKANOR_DEFAULT_BUILD_DIR)); }
QString sourceDir() { return envDir("DUKANOR_SOURCE_DIR", QStringLiteral(DUKANOR_DEFAULT_SOURCE_DIR)); }
QString sqlLibraryFile() { return QStringLiteral(DUKANOR_SQL_LIB); }

void prepareScratchArea()
{
    if (gScratch)
        return;
    gScratch = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/dukanor-test-XXXXXX"));
    QDir(gScratch->path()).mkpath(QStringLiteral("home"));
    QDir(gScratch->path()).mkpath(QStringLiteral("config"));
    qputenv("DUKANOR_HOME", (gScratch->path() + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (gScratch->path() + QStringLiteral("/config")).toUtf8());
}

QString scratchDir() { return gScratch ? gScratch->path() : QDir::tempPath(); }

} // namespace testenv
