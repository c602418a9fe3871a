/*
 * Checks the web helpers against process-wide state: the HttpComp setting, the shared HTTP
 * manager, the WebMsg opener and the AppSettings pointer. The fixture clears HttpComp and frees
 * the HTTP objects around each test, so none inherits a manager built under another test's
 * setting. Browser launches are diverted to a Qt URL handler that records the addresses.
 */
#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "appcore/DataModule.h"
#include "appcore/WebHelper.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/SimpleStringList.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/http/IndyHttp.h"
#include "foundation/http/WinIntHttp.h"

namespace {

// Takes the place of the desktop's browser for http and https addresses.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    // Qt calls this by the name "open" given to setUrlHandler, so it has to stay a slot taking one
    // QUrl.
    void open(const QUrl &Url) { Urls << Url; }
};

class WebHelper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerHttp();
        if (!AppLocalConfig)
            AppLocalConfig = new TLocalConfig;
        AppLocalConfig->SetValues(QStringLiteral("HttpComp"), QString());
        FreeHttpObjects();
    }
    void TearDown() override
    {
        AppLocalConfig->SetValues(QStringLiteral("HttpComp"), QString());
        FreeHttpObjects();
    }
};

} // namespace

TEST_F(WebHelper, SharedManagerFollowsTheConfiguration)
{
    IHttpManagerPtr m = HttpManager();
    ASSERT_TRUE(m);
    EXPECT_NE(dynamic_cast<TIndyHttpManager *>(m.get()), nullptr);
    EXPECT_EQ(HttpManager(), m);
    // Unlike the shared manager, two calls here give two different objects.
    EXPECT_NE(HttpConnectManager(), HttpConnectManager());

    // The manager made above is dropped first, so the next call has to build one from the new
    // setting.
    FreeHttpObjects();
    AppLocalConfig->SetValues(QStringLiteral("HttpComp"), QStringLiteral("1"));
    EXPECT_NE(dynamic_cast<TWinIntHttpManager *>(HttpManager().get()), nullptr);

    // A kind without a back end gives nothing, and is tried again on the next call.
    FreeHttpObjects();
    AppLocalConfig->SetValues(QStringLiteral("HttpComp"), QStringLiteral("7"));
    EXPECT_EQ(HttpManager(), nullptr);
    AppLocalConfig->SetValues(QStringLiteral("HttpComp"), QStringLiteral("0"));
    EXPECT_NE(HttpManager(), nullptr);
}

TEST_F(WebHelper, HelpPagesOpenInTheBrowser)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    // The installed opener goes when the test ends.
    ScopedHook<decltype(WebMsg)> opener(WebMsg, nullptr);
    InstallWebHelper();
    ASSERT_TRUE(WebMsg);
    // Blank text is ignored and a file address is refused with false, so the catcher's list stays
    // empty.
    WebMsg(QStringLiteral("   "));
    EXPECT_FALSE(OpenWebPage(QStringLiteral("file:///etc/passwd")));
    EXPECT_TRUE(catcher.Urls.isEmpty());
    // The blanks around the address are trimmed; the query with its & arrives unchanged.
    WebMsg(QStringLiteral(" https://help.example/brisol/amber?o=page&id=12 "));
    ASSERT_EQ(catcher.Urls.size(), 1);
    EXPECT_EQ(catcher.Urls.first().toString(), QStringLiteral("https://help.example/brisol/amber?o=page&id=12"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

TEST_F(WebHelper, DefaultUserAgentFromTheCompanySettings)
{
    if (AppBaseHelper)
        GTEST_SKIP() << "an application helper is running";
    TSettingsList settings;
    // Declared after settings, so it is destroyed first and AppSettings stops pointing at the list
    // before the list goes.
    ScopedHook<TSettingsList *> useSettings(AppSettings, &settings);
    EXPECT_EQ(GetDefUserAgent(), QString());
    settings.SetValues(QStringLiteral("DefUserAgent"), QStringLiteral("Dukanor/1.0 (ZATCA)"));
    EXPECT_EQ(GetDefUserAgent(), QStringLiteral("Dukanor/1.0 (ZATCA)"));
}

#include "WebHelperTest.moc"
