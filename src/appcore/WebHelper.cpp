/*
 * Keeps one HTTP manager for the whole program and hands web addresses to the desktop's browser.
 * The manager is built on first use through a fresh connect manager, and both stay in file-level
 * pointers until FreeHttpObjects drops them; a later HttpManager call then builds a new pair.
 */
#include "appcore/WebHelper.h"

#include <QDesktopServices>
#include <QUrl>

#include "appcore/AppBaseHelper.h"
#include "appcore/DataModule.h"
#include "foundation/config/LocalConfig.h"

namespace {
IHttpConnectManagerPtr FHttpConnectManager;
IHttpManagerPtr FHttpManager;
} // namespace

IHttpConnectManagerPtr HttpConnectManager()
{
    FHttpConnectManager = CreateHttpConnectManager();
    return FHttpConnectManager;
}

IHttpManagerPtr HttpManager()
{
    if (FHttpManager)
        return FHttpManager;
    // The built-in kind stands unless the configuration holds a whole number; a missing or
    // non-numeric value leaves it as it is.
    int kind = FAppHttpCompType;
    if (AppLocalConfig) {
        bool ok = false;
        const int v = AppLocalConfig->GetValue(QStringLiteral("HttpComp")).toInt(&ok);
        if (ok)
            kind = v;
    }
    IHttpManagerPtr m = HttpConnectManager()->CreateHttpManager(kind);
    // Only a real manager is kept, so that a failed attempt does not block later ones.
    if (m)
        FHttpManager = m;
    return m;
}

QString GetDefUserAgent()
{
    if (AppBaseHelper)
        return AppBaseHelper->Settings().Values(QStringLiteral("DefUserAgent"));
    return AppSettings ? AppSettings->Values(QStringLiteral("DefUserAgent")) : QString();
}

bool OpenWebPage(const QString &PageUrl)
{
    const QString text = PageUrl.trimmed();
    if (text.isEmpty())
        return false;
    // Only web pages: an address of another scheme could start a program on the desktop.
    const QUrl url(text);
    if (!url.isValid() || (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0
                           && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0))
        return false;
    return QDesktopServices::openUrl(url);
}

void InstallWebHelper()
{
    // WebMsg has no use for the answer, so a refused address passes silently here.
    WebMsg = [](const QString &Url) { OpenWebPage(Url); };
}

void FreeHttpObjects()
{
    FHttpManager.reset();
    FHttpConnectManager.reset();
}

void WebHelperFinalization()
{
    FreeHttpObjects();
}
