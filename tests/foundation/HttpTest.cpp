/*
 * Checks the URL and text helpers directly, then drives both kinds of HTTP manager against small
 * local servers. A test gets a manager by its index, makes a helper from it, fills the request
 * data, sends, and reads the outcome from the helper's response data; the server's record shows
 * what really arrived. Tests with a kind parameter run once for each kind and branch where the two
 * differ. The threaded tests get their outcome through a callback, which has to be attached before
 * the request starts.
 */
#include <QBuffer>
#include <QElapsedTimer>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>

#include "LocalServers.h"
#include "foundation/http/HttpIntf.h"
#include "foundation/http/HttpUtils.h"
#include "foundation/http/IndyHttp.h"
#include "foundation/http/WinIntHttp.h"

namespace {

// Registration has to come first, as managers are created by their index among the registered
// classes. Calling it for every manager does no harm: a repeated call adds no class.
IHttpManagerPtr manager(int Kind)
{
    registerHttp();
    return CreateHttpConnectManager()->CreateHttpManager(Kind);
}

// Sends the method and target back as the body, so a test can see from the response alone which
// request line the server received, for example "GET /p?a=1&b=2".
TestHttpResponse echo(const TestHttpRequest &R)
{
    TestHttpResponse resp;
    resp.Body = R.Method + ' ' + R.Target;
    resp.Headers << qMakePair(QByteArray("Content-Type"), QByteArray("text/plain"));
    return resp;
}

// The caller owns B and must keep it alive until the request has been sent. The data is set before
// opening because QBuffer ignores setData while it is open.
QBuffer *bodyOf(const QByteArray &Data, QBuffer &B)
{
    B.setData(Data);
    B.open(QIODevice::ReadOnly);
    return &B;
}

} // namespace

TEST(HttpUtils, UrlParsing)
{
    THttpURI u(QStringLiteral("http://usr:pw@host:8080/a/b/c.php?x=1#top"));
    EXPECT_EQ(u.Username(), QStringLiteral("usr"));
    EXPECT_EQ(u.Password(), QStringLiteral("pw"));
    EXPECT_EQ(u.Host(), QStringLiteral("host"));
    EXPECT_EQ(u.Port(), 8080);
    EXPECT_EQ(u.Path(), QStringLiteral("/a/b/"));
    EXPECT_EQ(u.Document(), QStringLiteral("c.php"));
    // After a question mark the rest stays in one piece, "#top" included, so the bookmark is
    // empty. The last case below has no query, and there the fragment does go to the bookmark.
    EXPECT_EQ(u.Params(), QStringLiteral("x=1#top"));
    EXPECT_EQ(u.Bookmark(), QString());

    // The brackets only part the address from the port and are not in the host. A missing path
    // becomes "/".
    THttpURI v6(QStringLiteral("http://[::1]:81"));
    EXPECT_EQ(v6.Host(), QStringLiteral("::1"));
    EXPECT_EQ(v6.Port(), 81);
    EXPECT_EQ(v6.IPVersion(), ivIP6);
    EXPECT_EQ(v6.Path(), QStringLiteral("/"));

    // Without a scheme nothing is taken as a host, and the port stays 0 instead of getting a
    // default.
    THttpURI rel(QStringLiteral("a/b/c.htm?q"));
    EXPECT_EQ(rel.Path(), QStringLiteral("a/b/"));
    EXPECT_EQ(rel.Document(), QStringLiteral("c.htm"));
    EXPECT_EQ(rel.Params(), QStringLiteral("q"));
    EXPECT_EQ(rel.Port(), 0);

    // The scheme is matched without regard to case, otherwise the default port 443 would not be
    // found.
    THttpURI s(QStringLiteral("HTTPS://x.example/p#frag"));
    EXPECT_EQ(s.Port(), 443);
    EXPECT_EQ(s.Document(), QStringLiteral("p"));
    EXPECT_EQ(s.Bookmark(), QStringLiteral("frag"));
}

TEST(HttpUtils, EncodingTextsAndTypes)
{
    // A space becomes %20 and never a plus, so a real plus must be escaped as %2B. The signs = and
    // & pass through, which lets whole parameter lists be encoded; other letters are escaped by
    // their UTF-8 bytes.
    EXPECT_EQ(PathEncode(QStringLiteral("a b+c")), QStringLiteral("a%20b%2Bc"));
    EXPECT_EQ(PathEncode(QStringLiteral("x=1&y=2")), QStringLiteral("x=1&y=2"));
    EXPECT_EQ(PathEncode(QStringLiteral("ب")), QStringLiteral("%D8%A8"));
    // Positions count from 1: the last slash of "a/b/c" is the fourth character.
    EXPECT_EQ(RPos(QStringLiteral("/"), QStringLiteral("a/b/c")), 4);
    QString in = QStringLiteral("k:v:w");
    // Fetch cuts at the first delimiter only and removes the part and the delimiter from its
    // input.
    EXPECT_EQ(Fetch(in, QStringLiteral(":")), QStringLiteral("k"));
    EXPECT_EQ(in, QStringLiteral("v:w"));
    EXPECT_EQ(GetErrorDescription(12029), QStringLiteral("The attempt to connect to the server failed."));
    EXPECT_EQ(GetErrorDescription(12002), QStringLiteral("The request has timed out."));
    EXPECT_EQ(GetMimeType(QByteArray("%PDF-1.4 ...")), QStringLiteral("application/pdf"));
    // The explicit length covers the eight signature bytes and four dots. In the binary case below
    // it is essential, since the text would otherwise end at its leading zero byte.
    EXPECT_EQ(GetMimeType(QByteArray("\x89PNG\r\n\x1a\n....", 12)), QStringLiteral("image/png"));
    EXPECT_EQ(GetMimeType(QByteArray("<?xml version=\"1.0\"?><a/>")), QStringLiteral("text/xml"));
    EXPECT_EQ(GetMimeType(QByteArray("{\"a\": 1}")), QStringLiteral("text/plain"));
    EXPECT_EQ(GetMimeType(QByteArray("\x00\x01\x02", 3)), QStringLiteral("application/octet-stream"));

    THttpRequestData d;
    // A header lacking its name or its value is dropped silently; a complete one is stored as
    // "name=value".
    d.AddHeader(QStringLiteral("X-A"), QString());
    d.AddHeader(QString(), QStringLiteral("v"));
    EXPECT_TRUE(d.Headers().isEmpty());
    d.AddHeader(QStringLiteral("X-A"), QStringLiteral("v"));
    EXPECT_EQ(d.Headers(), QStringList{QStringLiteral("X-A=v")});
    EXPECT_EQ(d.RetryCount(), 1);
    EXPECT_FALSE(d.AllowRedirect());
}

TEST(HttpManagers, KindsByIndex)
{
    registerHttp();
    // The second call must not register the classes again, or the count would be 4 and the indexes
    // would no longer be unique.
    registerHttp();
    EXPECT_EQ(THttpManager::Classes().size(), 2u);
    IHttpConnectManagerPtr cm = CreateHttpConnectManager();
    IHttpManagerPtr k0 = cm->CreateHttpManager(0);
    IHttpManagerPtr k1 = cm->CreateHttpManager(1);
    ASSERT_TRUE(k0 && k1);
    EXPECT_NE(dynamic_cast<TIndyHttpManager *>(k0.get()), nullptr);
    EXPECT_NE(dynamic_cast<TWinIntHttpManager *>(k1.get()), nullptr);
    // An index past the last class gives null, not an exception.
    EXPECT_EQ(cm->CreateHttpManager(2), nullptr);
    EXPECT_NE(cm->CreateFileStorageManager(), nullptr);

    IHttpHelperPtr h = k0->CreateHelper();
    EXPECT_TRUE(h->IsHttps(QStringLiteral("HTTPS://x")));
    EXPECT_FALSE(h->IsHttps(QStringLiteral("http")));
    EXPECT_NE(h->RequestData(), nullptr);
    // The simple helper has no request data, so callers must not set options on it without
    // checking for null.
    IHttpHelperPtr simple = k1->CreateHelperSimple();
    EXPECT_EQ(simple->RequestData(), nullptr);
    // A helper without data objects answers false and does not raise.
    EXPECT_FALSE(simple->Get(QStringLiteral("http://127.0.0.1:1/"), {}));
}

// The parameter is the manager's index: 0 for the Indy kind, 1 for the WinInt kind.
class HttpBothKinds : public ::testing::TestWithParam<int>
{
};

TEST_P(HttpBothKinds, ParamsStatusesAndFailures)
{
    TestHttpServer server([](const TestHttpRequest &R) {
        if (R.Target.startsWith("/missing")) {
            TestHttpResponse r;
            r.Status = 404;
            r.Reason = "Not Found";
            r.Body = "no such page";
            return r;
        }
        return echo(R);
    });
    IHttpHelperPtr h = manager(GetParam())->CreateHelper();
    ASSERT_TRUE(h->Get(server.Url(QStringLiteral("/p")), {QStringLiteral("a=1"), QStringLiteral("b=2")}));
    EXPECT_EQ(h->ResponseData()->HttpCode(), 200);
    EXPECT_FALSE(h->ResponseData()->HasException());
    EXPECT_EQ(h->ResponseData()->ResponseString(), QStringLiteral("GET /p?a=1&b=2"));
    EXPECT_TRUE(h->ResponseData()->Headers().contains(QStringLiteral("Content-Type=text/plain")));

    // An error status makes Get return false but is no exception: the server did answer, and its
    // body stays readable. HasException is kept for failures of the transport.
    EXPECT_FALSE(h->Get(server.Url(QStringLiteral("/missing")), {}));
    EXPECT_EQ(h->ResponseData()->HttpCode(), 404);
    EXPECT_FALSE(h->ResponseData()->HasException());
    EXPECT_EQ(h->ResponseData()->ResponseString(), QStringLiteral("no such page"));

    // Nothing listens on this port, so the connection itself fails and no status arrives.
    const QString dead = QStringLiteral("http://127.0.0.1:%1/x").arg(ClosedLocalPort());
    EXPECT_FALSE(h->Get(dead, {}));
    EXPECT_TRUE(h->ResponseData()->HasException());
    if (GetParam() == 0) {
        // Kind 0 clears the 404 of the request before, although the same helper is used.
        EXPECT_EQ(h->ResponseData()->HttpCode(), -1);
        EXPECT_TRUE(h->ResponseData()->ResponseString().isEmpty());
    } else {
        // The status of the previous response stays; the body is the WinINet text.
        EXPECT_EQ(h->ResponseData()->HttpCode(), 404);
        EXPECT_EQ(h->ResponseData()->ResponseString(), QStringLiteral("The attempt to connect to the server failed."));
    }
}

TEST_P(HttpBothKinds, PostBodyAndParams)
{
    TestHttpServer server(echo);
    IHttpHelperPtr h = manager(GetParam())->CreateHelper();
    h->RequestData()->SetContentType(QStringLiteral("application/json"));
    QBuffer b;
    ASSERT_TRUE(h->Post(server.Url(QStringLiteral("/inv")), {QStringLiteral("x=1")}, bodyOf("{\"n\":1}", b)));
    const TestHttpRequest r = server.Requests().value(0);
    EXPECT_EQ(r.Method, QByteArray("POST"));
    // With a body present, kind 0 puts the parameters in the query, while kind 1 sends them
    // neither in the address nor in the body.
    EXPECT_EQ(r.Target, GetParam() == 0 ? QByteArray("/inv?x=1") : QByteArray("/inv"));
    EXPECT_EQ(r.Body, QByteArray("{\"n\":1}"));
    EXPECT_EQ(r.Header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(r.Header("User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
}

TEST_P(HttpBothKinds, HttpsNeedsATrustedCertificate)
{
    // Declared before the server, which holds its address, so that it is destroyed after it.
    TestCertificate cert;
    TestHttpServer server(echo, &cert);
    IHttpHelperPtr h = manager(GetParam())->CreateHelper();
    EXPECT_FALSE(h->Get(server.Url(QStringLiteral("/s")), {}));
    EXPECT_TRUE(h->ResponseData()->HasException());
    if (GetParam() == 1) {
        EXPECT_EQ(h->ResponseData()->ResponseString(), GetErrorDescription(12045));
    }

    // The CA file is a global setting. The result is kept in a variable so that the setting is
    // reset before any check and cannot reach other tests.
    SetHttpCaFile(cert.PemFile);
    const bool ok = h->Get(server.Url(QStringLiteral("/s")), {});
    SetHttpCaFile(QString());
    EXPECT_TRUE(ok) << h->ResponseData()->ResponseString().toStdString();
    EXPECT_EQ(h->ResponseData()->ResponseString(), QStringLiteral("GET /s"));
}

TEST_P(HttpBothKinds, OldTlsVersionsAreRefused)
{
    TestCertificate cert;
    TestHttpServer server(echo, &cert);
    server.LimitToTls11();
    // The certificate is trusted here, so the failure can only come from the protocol version.
    SetHttpCaFile(cert.PemFile);
    IHttpHelperPtr h = manager(GetParam())->CreateHelper();
    const bool ok = h->Get(server.Url(QStringLiteral("/old")), {});
    SetHttpCaFile(QString());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(h->ResponseData()->HasException());
    // The handshake has to fail before any HTTP data is passed on.
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_P(HttpBothKinds, ATricklingAnswerEndsAtTheCapOnTheWholeRequest)
{
    TestHttpServer server([](const TestHttpRequest &) {
        TestHttpResponse r;
        r.Body = QByteArray(200, 'x');
        r.TrickleMs = 50;
        return r;
    });
    IHttpHelperPtr h = manager(GetParam())->CreateHelper();
    // The read time-out only bounds a silence: this peer is never silent for long.
    h->RequestData()->SetTimeoutRead(2000);
    // The pauses of 50 ms never reach the 2000 ms read limit, so only this cap can end the
    // request. The bound of 5000 ms below leaves room for a slow machine.
    h->RequestData()->SetTimeoutTotal(400);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(h->Get(server.Url(QStringLiteral("/slow")), {}));
    EXPECT_TRUE(h->ResponseData()->HasException());
    EXPECT_LT(clock.elapsed(), 5000);
}

// A request whose abort check answers true is given up at once as a failure of the
// transport (what ended it told), long before the peer's hang or the request's limits end.
TEST_P(HttpBothKinds, ARequestIsGivenUpWhenItsAbortCheckSaysSo)
{
    // Set by the server's handler while Get is still blocking, hence atomic. The abort check turns
    // true only once the request has arrived, so it is the wait for an answer that gets broken
    // off, not the connecting.
    std::atomic<bool> arrived{false};
    TestHttpServer server([&](const TestHttpRequest &) {
        arrived = true;
        TestHttpResponse r;
        r.Body = "late";
        r.HangMs = 20000;
        return r;
    });
    IHttpHelperPtr h = manager(GetParam())->CreateHelper();
    // Both limits lie above the server's hang of 20 seconds, so neither can end the request in
    // place of the abort check.
    h->RequestData()->SetTimeoutRead(30000);
    h->RequestData()->SetTimeoutTotal(30000);
    h->RequestData()->SetAbortCheck([&] { return arrived.load(); });
    EXPECT_FALSE(h->Get(server.Url(QStringLiteral("/hang")), {}));
    EXPECT_TRUE(h->ResponseData()->HasException());
    EXPECT_FALSE(h->ResponseData()->ErrorText().isEmpty());
    // The server knows whether its client left early only when the hang has ended, so this wait
    // must come before the count.
    ASSERT_TRUE(server.WaitHangsOver(1, 60000));
    EXPECT_EQ(server.LeftWhileHanging(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HttpBothKinds, ::testing::Values(0, 1));

TEST(HttpKind1, CookiesSniffingAndBasicAuth)
{
    TestHttpServer server([](const TestHttpRequest &R) {
        TestHttpResponse r = echo(R);
        if (R.Target == "/login")
            r.Headers << qMakePair(QByteArray("Set-Cookie"), QByteArray("sid=abc; Path=/"));
        return r;
    });
    IHttpHelperPtr h = manager(1)->CreateHelper();
    ASSERT_TRUE(h->Get(server.Url(QStringLiteral("/login")), {}));
    // The same helper is used again, since it has to carry the cookie from the first answer into
    // this request.
    ASSERT_TRUE(h->Get(server.Url(QStringLiteral("/next")), {}));
    EXPECT_EQ(server.Requests().value(1).Header("Cookie"), QByteArray("sid=abc; Path=/"));

    // A body without a content type is named from its bytes.
    QBuffer b;
    ASSERT_TRUE(h->Request(rtPut, server.Url(QStringLiteral("/doc")), {}, bodyOf("%PDF-1.7 body", b)));
    // Index 2 counts on the two requests above having been recorded first.
    EXPECT_EQ(server.Requests().value(2).Header("Content-Type"), QByteArray("application/pdf"));

    h->RequestData()->SetBasicAuth(true);
    h->RequestData()->SetUserName(QStringLiteral("me"));
    // The colon in the password must survive: Basic authentication splits at the first colon, so
    // "me:p:w" still means user "me".
    h->RequestData()->SetPassword(QStringLiteral("p:w"));
    ASSERT_TRUE(h->Get(server.Url(QStringLiteral("/auth")), {}));
    EXPECT_EQ(server.Requests().value(3).Header("Authorization"), QByteArray("Basic ") + QByteArray("me:p:w").toBase64());
}

TEST(HttpKind0, RedirectsFormsAndAuth)
{
    TestHttpServer server([](const TestHttpRequest &R) {
        if (R.Target == "/old") {
            TestHttpResponse r;
            r.Status = 302;
            r.Reason = "Found";
            r.Headers << qMakePair(QByteArray("Location"), QByteArray("/new"));
            return r;
        }
        return echo(R);
    });
    IHttpHelperPtr h = manager(0)->CreateHelper();
    // Redirects are off by default: the 302 is handed back as a failed request with its code, and
    // /new is not fetched until they are allowed.
    EXPECT_FALSE(h->Get(server.Url(QStringLiteral("/old")), {}));
    EXPECT_EQ(h->ResponseData()->HttpCode(), 302);
    h->RequestData()->SetAllowRedirect(true);
    ASSERT_TRUE(h->Get(server.Url(QStringLiteral("/old")), {}));
    EXPECT_EQ(h->ResponseData()->ResponseString(), QStringLiteral("GET /new"));

    // Without a body the parameters are posted as form fields to the bare address.
    ASSERT_TRUE(h->Request(rtPost, server.Url(QStringLiteral("/form")), {QStringLiteral("a=1"), QStringLiteral("b=x y")},
                           nullptr));
    const TestHttpRequest form = server.Requests().last();
    EXPECT_EQ(form.Target, QByteArray("/form"));
    EXPECT_EQ(form.Body, QByteArray("a=1&b=x%20y"));
    EXPECT_EQ(form.Header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));

    h->RequestData()->SetBasicAuth(true);
    h->RequestData()->SetUserName(QStringLiteral("me"));
    h->RequestData()->SetPassword(QStringLiteral("secret"));
    h->RequestData()->AddHeader(QStringLiteral("X-Key"), QStringLiteral("k1"));
    ASSERT_TRUE(h->Get(server.Url(QStringLiteral("/auth")), {}));
    // Takes the newest request, because the followed redirect makes the server's record longer
    // than the number of calls here.
    const TestHttpRequest auth = server.Requests().last();
    EXPECT_EQ(auth.Header("Authorization"), QByteArray("Basic ") + QByteArray("me:secret").toBase64());
    EXPECT_EQ(auth.Header("X-Key"), QByteArray("k1"));
}

namespace {

// Waits (bounded) for the threaded helper's callback.
struct CallbackWaiter
{
    // Guards the fields below, which the callback writes on the worker's thread while the test
    // waits.
    std::mutex M;
    std::condition_variable C;
    int Calls = 0;
    bool HasException = false;
    int HttpCode = 0;

    // The handler captures this, so the waiter must outlive the callback. The results are copied
    // out under the lock, so the test never touches the response object itself.
    void Attach(THttpCallback *Cb)
    {
        Cb->SetNotifyEvent([this](THttpResponseData *R) {
            std::lock_guard<std::mutex> lock(M);
            ++Calls;
            HasException = R->HasException();
            HttpCode = R->HttpCode();
            C.notify_all();
        });
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(M);
        // The condition also covers a callback that came before the wait began: Calls is then
        // already above 0 and the wait returns at once. After 60 seconds without one the result is
        // false.
        return C.wait_for(lock, std::chrono::seconds(60), [this] { return Calls > 0; });
    }
};

} // namespace

TEST(HttpThreaded, RetriesWhileTheSenderRaises)
{
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        TestHttpServer dropping(nullptr, nullptr, true);
        IHttpThreadHelperPtr t = manager(kind)->CreateThreadHelper();
        t->RequestData()->SetRetryCount(3);
        CallbackWaiter w;
        w.Attach(t->Callback());
        // True means only that the request was started; this server drops its connections, and the
        // failure arrives through the callback.
        EXPECT_TRUE(t->Get(dropping.Url(QStringLiteral("/x")), {QStringLiteral("a=1")}));
        t.reset(); // the worker keeps what it needs
        ASSERT_TRUE(w.Wait());
        EXPECT_EQ(w.Calls, 1);
        EXPECT_TRUE(w.HasException);
        // The retry count is the total number of tries, not extra ones: 3 gives three connections
        // with kind 0. Kind 1 stops after its first. Either way the callback comes once, after the
        // last try.
        EXPECT_EQ(dropping.Connections(), kind == 0 ? 3 : 1);
    }
}

TEST(HttpThreaded, ReportsTheAnswer)
{
    TestHttpServer server(echo);
    IHttpThreadHelperPtr t = manager(0)->CreateThreadHelper();
    CallbackWaiter w;
    w.Attach(t->Callback());
    QBuffer b;
    EXPECT_TRUE(t->Post(server.Url(QStringLiteral("/t")), {}, bodyOf("body", b)));
    // The answer must be awaited before the test ends, as the waiter and the body buffer are
    // locals here.
    ASSERT_TRUE(w.Wait());
    EXPECT_FALSE(w.HasException);
    EXPECT_EQ(w.HttpCode, 200);
    EXPECT_EQ(server.Requests().value(0).Body, QByteArray("body"));
}
