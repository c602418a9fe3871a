#include "controls/ThemeIcons.h"

#include <QStandardPaths>
#include <QStringList>

QIcon ThemeIcon(const QString &Name)
{
    // Set once, on first use: the desktop's theme stays the first one asked.
    static const bool ready = [] {
        // A platform without a desktop (a bare X server, the offscreen one) searches only the
        // program's resources: the themes installed on the machine are added after them.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString &p : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                          QStandardPaths::LocateDirectory))
            if (!paths.contains(p))
                paths << p;
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
            QIcon::setFallbackThemeName(QString::fromLatin1(FallbackIconTheme));
        // Without a desktop there is no theme at all, and no theme is no search of the fallback.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QString::fromLatin1(FallbackIconTheme));
        return true;
    }();
    Q_UNUSED(ready)
    return QIcon::fromTheme(Name);
}
