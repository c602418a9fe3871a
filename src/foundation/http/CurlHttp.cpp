/*
 * Runs one HTTP request at a time on a libcurl easy handle that the session creates, reuses and
 * frees. Perform resets the handle, sets each option again from the request, and blocks while
 * libcurl calls the small callbacks above it to deliver body and headers, fetch the upload and ask
 * about giving up. Those callbacks write straight into the result and read from the request, so
 * both must stay alive until the transfer ends. Transfer errors come back in the result's Code and
 * Error, the server's answer in Status.
 */
#include "foundation/http/CurlHttp.h"

#include <curl/curl.h>

#include "foundation/http/HttpIntf.h"

namespace {

// libcurl takes any returned count other than the one it passed in as a write error and ends the
// transfer, so the full size is answered.
size_t appendBody(char *buf, size_t size, size_t n, void *ud)
{
    static_cast<QByteArray *>(ud)->append(buf, qsizetype(size * n));
    return size * n;
}

// Keeps the header lines of the last response: a new status line starts over (after a
// redirection or an interim "100 Continue").
size_t appendHeader(char *buf, size_t size, size_t n, void *ud)
{
    auto *h = static_cast<QByteArray *>(ud);
    const QByteArray line(buf, qsizetype(size * n));
    if (line.startsWith("HTTP/"))
        h->clear();
    h->append(line);
    return size * n;
}

struct TReadSrc
{
    const QByteArray *Data;
    qint64 Pos;
};

// Hands out the next piece of the upload, at most what the buffer holds. A body of 100,000 bytes
// with a buffer of 65,536 goes out as 65,536 and then 34,464; a further call gets 0, which means
// the end.
size_t readBody(char *buf, size_t size, size_t n, void *ud)
{
    auto *s = static_cast<TReadSrc *>(ud);
    const qint64 k = std::min<qint64>(s->Data->size() - s->Pos, qint64(size * n));
    memcpy(buf, s->Data->constData() + s->Pos, size_t(k));
    s->Pos += k;
    return size_t(k);
}

// Non-zero gives the transfer up (the library then answers "aborted by callback").
int checkAbort(void *ud, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *abort = static_cast<const std::function<bool()> *>(ud);
    return (*abort)() ? 1 : 0;
}

} // namespace

TCurlSession::TCurlSession()
{
    // The library's global start runs once per process, at the first session; a static local is
    // initialised only once even when threads arrive together.
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialised;
    FHandle = curl_easy_init();
}

TCurlSession::~TCurlSession()
{
    if (FHandle)
        curl_easy_cleanup(static_cast<CURL *>(FHandle));
}

TCurlResult TCurlSession::Perform(const TCurlRequest &R)
{
    TCurlResult res;
    auto *h = static_cast<CURL *>(FHandle);
    if (!h) {
        res.Code = CURLE_FAILED_INIT;
        res.Error = QStringLiteral("The transfer library cannot start");
        return res;
    }
    // The reset drops all options of the previous request, including its pointers to locals that
    // are gone, but keeps open connections and cookies for reuse. An option not set below is
    // therefore at its default.
    curl_easy_reset(h);
    char err[CURL_ERROR_SIZE] = {0};
    const QByteArray url = R.Url.toUtf8();
    const QByteArray agent = R.UserAgent.toUtf8();
    const QByteArray user = R.UserName.toUtf8();
    const QByteArray pass = R.Password.toUtf8();
    const QByteArray ca = HttpCaFile().toLocal8Bit();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // Redirects get the same limit as the first address, so a server cannot lead the transfer to
    // another scheme such as file.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, err);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Certificates are checked and old protocol versions refused, whatever a caller asks.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!ca.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    if (!agent.isEmpty())
        curl_easy_setopt(h, CURLOPT_USERAGENT, agent.constData());
    if (R.ConnectTimeoutMs > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, R.ConnectTimeoutMs);
    // The read timeout is a stall limit: the transfer fails when it stays below one byte a second
    // for this long. libcurl wants whole seconds here, so the value is rounded up: 1500 ms gives
    // 2.
    if (R.ReadTimeoutMs > 0) {
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, std::max(1L, (R.ReadTimeoutMs + 999) / 1000));
    }
    if (R.TotalTimeoutMs > 0)
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, R.TotalTimeoutMs);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, R.FollowRedirects ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, R.MaxRedirects);
    if (R.CookieEngine)
        curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
    if (R.Abort) {
        // libcurl calls the progress function only when NOPROGRESS is off.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &R.Abort);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &checkAbort);
    }
    if (R.BasicAuth) {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, pass.constData());
    }

    // The list is not copied by libcurl, so it may be freed only after the transfer.
    curl_slist *headers = nullptr;
    for (const QByteArray &line : R.Headers)
        headers = curl_slist_append(headers, line.constData());
    // The library's own "Expect: 100-continue" would delay bodies on servers that ignore it.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);

    TReadSrc src{&R.Body, 0};
    // HEAD comes first, so a body set on such a request is not sent. NOBODY also tells libcurl not
    // to wait for a body that the response will not have.
    if (R.Method == "HEAD") {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (R.HasBody) {
        // Upload mode alone would send PUT; CUSTOMREQUEST puts the wanted verb, such as POST, in
        // its place while the body still comes from readBody.
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(R.Body.size()));
        curl_easy_setopt(h, CURLOPT_READDATA, &src);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, &readBody);
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, R.Method.constData());
    } else if (R.Method != "GET") {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, R.Method.constData());
    }
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &res.Body);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &res.RawHeaders);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &appendHeader);

    const CURLcode rc = curl_easy_perform(h);
    curl_slist_free_all(headers);
    res.Code = int(rc);
    // Read after a failure too: Status is 0 when no response arrived. An answer such as 404 is no
    // transfer error, so Code is then CURLE_OK and the caller has to look at Status.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &res.Status);
    if (rc != CURLE_OK) {
        // The error buffer has the more exact text but can be empty; the general text for the code
        // then stands in.
        res.Error = QString::fromUtf8(err).trimmed();
        if (res.Error.isEmpty())
            res.Error = QString::fromUtf8(curl_easy_strerror(rc));
    }
    return res;
}
