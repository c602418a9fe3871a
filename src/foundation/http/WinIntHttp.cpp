/*
 * Carries out requests with curl while reporting failures as WinINet error numbers.
 * TWinIntHttpSender::_DoRequest copies the request data into the fields of its long-lived FHTTP
 * object, calls the method for the verb and moves the answer into ResponseData.
 * THttpRequest::Request builds the curl request from those fields, keeps the answer in FResponse
 * and throws EHttpError when the transfer fails. Unlike the sender of kind 0, _DoRequest catches
 * that exception and puts the error's description into the response body.
 */
#include "foundation/http/WinIntHttp.h"

#include <QIODevice>
#include <curl/curl.h>

#include "foundation/http/IndyHttp.h"

const char *const HTTP_VERSION[2] = {"HTTP/1.0", "HTTP/1.1"};

// Several curl codes share one result, so the mapping cannot be reversed. GetErrorDescription
// turns the result into text, so a number added here should be one it can describe.
int WinInetErrorFromCurl(int CurlCode, const QString &ErrorText)
{
    switch (CurlCode) {
    case CURLE_OK:
        return 0;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return 12006;
    case CURLE_URL_MALFORMAT:
        return 12005;
    case CURLE_COULDNT_RESOLVE_HOST:
        return 12007;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return 12165;
    case CURLE_COULDNT_CONNECT:
        return 12029;
    case CURLE_OPERATION_TIMEDOUT:
        return 12002;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return 12030;
    case CURLE_TOO_MANY_REDIRECTS:
        return 12156;
    case CURLE_WEIRD_SERVER_REPLY:
        return 12152;
    case CURLE_BAD_CONTENT_ENCODING:
        return 12175;
    // Curl has a single code for a failed certificate check, so the message text decides.
    // "certificate has expired" gives 12037, a message with "subject" or "does not match" gives
    // 12038, and other wording ends at 12045. The expiry test comes first and wins when both
    // match.
    case CURLE_PEER_FAILED_VERIFICATION:
        if (ErrorText.contains(QLatin1String("expired"), Qt::CaseInsensitive))
            return 12037;
        if (ErrorText.contains(QLatin1String("subject"), Qt::CaseInsensitive)
            || ErrorText.contains(QLatin1String("does not match"), Qt::CaseInsensitive))
            return 12038;
        return 12045;
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
        return 12157;
    case CURLE_SSL_CONNECT_ERROR:
        return 12157;
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return 12169;
    // Codes without a case of their own end here, CURLE_ABORTED_BY_CALLBACK among them.
    default:
        return 12004;
    }
}

// Returns the first match when the header is repeated, and an empty string when there is none.
QString THttpResponse::ContentType() const
{
    for (int i = 0; i < FHeaders.Count(); ++i)
        if (FHeaders.GetItems(i).first.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0)
            return FHeaders.GetItems(i).second;
    return QString();
}

// Writes at the stream's current position and leaves it after the data, so the caller has to
// rewind before reading. A null stream is ignored.
void THttpResponse::SaveToStream(QIODevice *Stream) const
{
    if (Stream)
        Stream->write(FData);
}

// Switching cookies off also forgets those collected so far; switching them on again starts with
// an empty list.
void THttpRequest::SetUseCookies(bool Value)
{
    FUseCookies = Value;
    if (!Value)
        FCookies.clear();
}

// The enum value is the index into RequestTypes, so the two must keep the same order.
bool THttpRequest::Request(TRequestType AMethod, const QString &AUrl, TBody *ABody)
{
    return Request(QString::fromLatin1(RequestTypes[AMethod]), AUrl, ABody);
}

// Returns true for status 200 only. An empty address or one without a host gives false before
// anything is sent, while a failed transfer throws EHttpError with a WinINet number.
bool THttpRequest::Request(const QString &AVerb, const QString &AUrl, TBody *ABody)
{
    if (AUrl.isEmpty())
        return false;
    FIdURI.SetURI(AUrl);
    // Any protocol other than HTTPS, an empty one included, goes out as plain http.
    const bool secure = FIdURI.Protocol().compare(QLatin1String("HTTPS"), Qt::CaseInsensitive) == 0;
    // Without a host there is no connection to open.
    if (FIdURI.Host().isEmpty())
        return false;
    QString host = FIdURI.Host();
    // An IPv6 address needs brackets, or its colons would run into the one before the port: ::1 on
    // port 80 becomes [::1]:80.
    if (FIdURI.IPVersion() == ivIP6 || host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const int port = FIdURI.Port() > 0 ? FIdURI.Port() : (secure ? 443 : 80);
    QString path = FIdURI.GetPathAndParams();
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    // Credentials written into the address are not used; only the component's own are.
    TCurlRequest r;
    r.Url = (secure ? QStringLiteral("https://") : QStringLiteral("http://")) + host + QLatin1Char(':')
            + QString::number(port) + path;
    r.Method = AVerb.toLatin1();
    r.UserAgent = UserAgent;
    // What WinINet does by default: redirections followed.
    r.FollowRedirects = true;
    r.MaxRedirects = 10;
    r.ConnectTimeoutMs = ConnectTimeoutMs;
    r.ReadTimeoutMs = ReadTimeoutMs;
    r.TotalTimeoutMs = TotalTimeoutMs;
    r.Abort = AbortCheck;
    // A password without a user name is not sent.
    if (HandelAuthorization && !UserName.isEmpty()) {
        r.BasicAuth = true;
        r.UserName = UserName;
        r.Password = Password;
    }
    auto line = [](const QString &n, const QString &v) { return (n + QStringLiteral(": ") + v).toUtf8(); };
    if (FUseCookies)
        for (const QString &c : FCookies)
            r.Headers << line(QStringLiteral("Cookie"), c);
    if (!Referer.isEmpty())
        r.Headers << line(QStringLiteral("Referer"), Referer);
    if (!CacheControl.isEmpty())
        r.Headers << line(QStringLiteral("Cache-Control"), CacheControl);
    r.Headers << (Accept.isEmpty() ? QByteArray("Accept:") : line(QStringLiteral("Accept"), Accept));
    if (!AcceptCharSet.isEmpty())
        r.Headers << line(QStringLiteral("Accept-Charset"), AcceptCharSet);
    if (!AcceptEncoding.isEmpty())
        r.Headers << line(QStringLiteral("Accept-Encoding"), AcceptEncoding);
    if (!AcceptLanguage.isEmpty())
        r.Headers << line(QStringLiteral("Accept-Language"), AcceptLanguage);
    for (int i = 0; i < FHeaders.Count(); ++i)
        r.Headers << line(FHeaders.GetItems(i).first, FHeaders.GetItems(i).second);
    if (ABody) {
        // The request's own ContentType wins over the body's. Only when both are empty and there
        // is data is the type judged from the bytes, and the result is stored in the body, so a
        // later send of it finds a type.
        QString type = ContentType;
        if (type.isEmpty()) {
            if (ABody->ContentType().isEmpty() && ABody->GetSize() > 0)
                ABody->SetContentType(GetMimeType(ABody->GetBytes()));
            type = ABody->ContentType();
        }
        if (type.isEmpty())
            type = QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        r.Headers << line(QStringLiteral("Content-Type"), type);
        r.HasBody = true;
        r.Body = ABody->GetBytes();
    } else if (r.Method == "POST" || r.Method == "PUT" || r.Method == "PATCH") {
        r.HasBody = true;
    }

    const TCurlResult res = FSession.Perform(r);
    // Done before the error check so that a throw does not leak the body; r.Body already holds the
    // bytes. A caller that keeps ownership, as _DoRequest does with its unique_ptr, must leave
    // ReleaseAfterSend off, or the body would be deleted twice.
    if (ABody && ABody->ReleaseAfterSend())
        delete ABody;
    if (res.Code != 0) {
        const int code = WinInetErrorFromCurl(res.Code, res.Error);
        throw EHttpError(GetErrorDescription(code), code);
    }
    FResponse.FStatusCode = quint32(res.Status);
    FResponse.FHeaders.FromRawString(QString::fromUtf8(res.RawHeaders));
    FResponse.FData = res.Body;
    if (FUseCookies)
        FCookies << FResponse.FHeaders.GetAll(QStringLiteral("Set-Cookie"));
    return FResponse.FStatusCode == 200;
}

// FHTTP outlives a single request, so each setting is assigned even when empty; a skipped one
// would carry over from the request before. Cookies already collected are kept, since
// SetUseCookies(true) does not clear them.
void TWinIntHttpSender::PrepareRequest()
{
    const THttpRequestData *d = RequestData;
    FHTTP.SetUseCookies(true);
    FHTTP.UserAgent = d->UserAgent();
    FHTTP.Accept = d->Accept();
    FHTTP.AcceptCharSet = d->AcceptCharSet();
    FHTTP.AcceptEncoding = d->AcceptEncoding();
    FHTTP.AcceptLanguage = d->AcceptLanguage();
    FHTTP.ContentType = d->ContentType();
    FHTTP.CacheControl = d->CacheControl();
    FHTTP.Referer = d->Referer();
    FHTTP.UserName = d->UserName();
    FHTTP.Password = d->Password();
    FHTTP.HandelAuthorization = d->BasicAuth();
    // Time-outs the caller set replace WinINet's defaults for this request.
    FHTTP.ConnectTimeoutMs = d->TimeOutConnect() > 0 ? long(d->TimeOutConnect()) : THttpRequest::DefConnectTimeoutMs;
    FHTTP.ReadTimeoutMs = d->TimeoutRead() > 0 ? long(d->TimeoutRead()) : THttpRequest::DefReadTimeoutMs;
    // No default stands in here: a total of 0 is passed on as 0.
    FHTTP.TotalTimeoutMs = long(d->TimeoutTotal());
    FHTTP.AbortCheck = d->AbortCheck();
    ResponseData->ClearContent();
    ResponseData->SetHttpCode(-1);
    ResponseData->SetErrorText(QString());
    // AddHeader only appends, so without this the previous request's extra headers would be sent
    // again.
    FHTTP.Headers().Clear();
    for (const QString &l : d->Headers()) {
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        if (eq > 0)
            FHTTP.Headers().AddHeader(l.left(eq), l.mid(eq + 1));
    }
}

bool TWinIntHttpSender::_DoRequest(TMyRequestType Method, const QString &AURL, const QStringList &Params,
                                   QIODevice *Stream)
{
    if (!RequestData || !ResponseData)
        return false;
    ResponseData->SetHasException(true);
    QString url = AURL;
    // A request with a body goes to the bare address: its parameters are not sent.
    if (!Stream) {
        // If the full address cannot be built, the request still goes out to the address as given,
        // without Params.
        try {
            url = GetFullUrl(AURL, Params);
        } catch (...) {
            url = AURL;
        }
    }
    PrepareRequest();
    std::unique_ptr<TBody> body;
    if (Stream) {
        if (!Stream->isSequential())
            Stream->seek(0);
        body = std::make_unique<TBody>();
        body->From(Stream->readAll());
    }
    try {
        switch (Method) {
        case rtHead:
            // HEAD takes the address as given, so Params are left out even though url may contain
            // them.
            FHTTP.Head(AURL);
            break;
        case rtGet:
            FHTTP.Get(url);
            break;
        case rtPost:
            if (body)
                FHTTP.Post(url, body.get());
            else
                FHTTP.Post(url);
            break;
        case rtOptions:
            FHTTP.Options(url);
            break;
        case rtTrace:
            FHTTP.Trace(url);
            break;
        case rtPut:
            // Without a stream body is null; Request accepts that and sends PUT or PATCH with an
            // empty body.
            FHTTP.Put(url, body.get());
            break;
        case rtDelete:
            FHTTP.Delete(url);
            break;
        case rtPatch:
            FHTTP.Patch(url, body.get());
            break;
        case rtConnect:
            break;
        }
        FHTTP.Response().SaveToStream(ResponseData->GetResponse());
        // Rewinds after the write so that the caller reads the content from its first byte.
        ResponseData->GetResponse()->seek(0);
        FHTTP.Response().Headers().FillStrings(ResponseData->Headers());
        ResponseData->SetHttpCode(int(FHTTP.Response().StatusCode()));
        ResponseData->SetHasException(false);
    } catch (const EHttpError &e) {
        ResponseData->SetHasException(true);
        ResponseData->SetErrorText(GetErrorDescription(e.Code()));
        ResponseData->SetHttpCode(int(FHTTP.Response().StatusCode()));
        ResponseData->ClearContent();
        ResponseData->GetResponse()->write(GetErrorDescription(e.Code()).toUtf8());
        // ErrorText keeps the exception's own message, while the body gets the general text for
        // 12004.
        ResponseData->GetResponse()->seek(0);
    } catch (const std::exception &e) {
        ResponseData->SetHasException(true);
        ResponseData->SetErrorText(QString::fromUtf8(e.what()));
        ResponseData->SetHttpCode(int(FHTTP.Response().StatusCode()));
        ResponseData->ClearContent();
        ResponseData->GetResponse()->write(GetErrorDescription(12004).toUtf8());
        ResponseData->GetResponse()->seek(0);
    }
    return ResponseData->HttpCode() == 200;
}

// The numbers are the kinds by which the managers are told apart; 0 must stay equal to what
// TIndyHttpManager::GetClassTag returns. The lambdas create a new manager on each call, so
// registering alone creates none.
void registerHttp()
{
    THttpManager::RegisterClass(
        {1, QStringLiteral("TWinIntHttpManager"), [] { return std::make_shared<TWinIntHttpManager>(); }});
    THttpManager::RegisterClass(
        {0, QStringLiteral("TIndyHttpManager"), [] { return std::make_shared<TIndyHttpManager>(); }});
}
